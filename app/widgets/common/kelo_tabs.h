#pragma once
// The flat tab bar at the top of pages, drawers and dialogs: a row of labels,
// the selected one coloured and underlined. The bar keeps no selection of its
// own: the owner passes the selected value and answers changed() with
// setValue().
//
//   auto* tabs = new KeloTabs({.options = {{"基础设置", 1}, {"打印设置", 2}}, .value = 1}, this);
//   connect(tabs, &KeloTabs::changed, this, [tabs](const QVariant& v) { tabs->setValue(v); });
#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "widgets/common/kelo_tap_area.h"

#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace kelo {

class KeloKeyedChildren;

struct KeloTabsOption {
    QString label;
    QVariant value;                       // compared by equality
    QColor activeColor;                   // invalid: the accent
    std::optional<qreal> indicatorWidth;  // the selected tab's underline; absent: 2
};

struct KeloTabsSpec {
    QList<KeloTabsOption> options;
    QVariant value;                       // the selected option's value
    qreal height = 64;                    // the bar's and each tab's height
    std::optional<qreal> width;           // absent: as wide as its tabs
    std::optional<qreal> itemWidth;       // absent: each tab's natural width
    qreal fontSize = 16;
    std::optional<QMargins> padding;      // absent: 12 at the start and the end
    QMargins itemPadding;
    QColor color;                         // invalid: white
    qreal itemGap = 32;                   // the space after each tab
    bool noBorder = false;                // true: no bottom line
};

// One tab: the label over its underline, animating between the two looks
// over 200 ms. The bar builds them; a tap emits tapped().
class KeloTabItem : public KeloTapArea {
    Q_OBJECT
public:
    struct Look {
        bool selected = false;
        QString label;
        qreal fontSize = 16;
        qreal height = 64;
        std::optional<qreal> width;
        QMargins padding;
        QColor activeColor;
        qreal indicatorWidth = 2;
    };
    explicit KeloTabItem(const Look& look, QWidget* parent = nullptr);
    // A new label or look in place; the selection animates as setSelected does.
    void setLook(const Look& look);
    void setSelected(bool selected);
    bool isSelected() const { return look_.selected; }
    QString label() const { return look_.label; }
    // The label colour and underline as drawn at the end of the animation.
    QColor labelColor() const;
    qreal indicatorWidth() const { return look_.indicatorWidth; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QVariantAnimation* anim_;
    qreal progress_;  // 0 unselected look, 1 selected look
};

class KeloTabs : public QWidget {
    Q_OBJECT
public:
    explicit KeloTabs(const KeloTabsSpec& spec, QWidget* parent = nullptr);

    void setValue(const QVariant& value);
    QVariant value() const { return spec_.value; }
    void setOptions(const QList<KeloTabsOption>& options);
    QList<KeloTabItem*> items() const { return items_; }

signals:
    // Also when the selected tab is tapped again.
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    KeloTabItem::Look lookOf(const KeloTabsOption& option) const;

    KeloTabsSpec spec_;
    QHBoxLayout* row_;
    KeloKeyedChildren* keyed_ = nullptr;
    QList<KeloTabItem*> items_;
};

}  // namespace kelo
