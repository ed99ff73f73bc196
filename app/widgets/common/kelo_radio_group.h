#pragma once
// One-of-many selectors, both stateless (the parent keeps the value and
// answers a tap with setValue()):
// - KeloRadioGroup: a row of joined boxes, each with a label, an optional
//   second line and an optional red count bubble;
// - KeloButtonRadioGroup: a segmented bar whose accent frame slides to the
//   chosen segment.
//
//   auto* days = new KeloRadioGroup({.options = {{"今天", "", 5, 80, 0}, {"明天", "", 120, 80, 1}},
//                                    .value = 0, .fontSize = 14}, this);
//   connect(days, &KeloRadioGroup::changed, this, [=](const QVariant& v) { days->setValue(v); });
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kelo {

struct KeloRadioOption {
    QString label;
    QString subLabel;          // "" for none
    std::optional<int> count;  // a bubble when above 0
    int width = 80;
    QVariant value;
};

struct KeloRadioGroupSpec {
    QList<KeloRadioOption> options;
    QVariant value;
    qreal fontSize = 14;
};

class KeloRadioGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxHeight = 38;
    // Room above the boxes for the bubbles, which stand 8 above them.
    static constexpr int bubbleRise = 8;

    explicit KeloRadioGroup(const KeloRadioGroupSpec& spec, QWidget* parent = nullptr);
    void setValue(const QVariant& value);
    // New options (new days, counts, labels, a tab that comes or goes) on
    // the group that stays: options are told apart by their value, so a
    // press begun on one that stays in its place ends as its tap.
    void setOptions(const QList<KeloRadioOption>& options);
    const QList<KeloRadioOption>& options() const { return spec_.options; }
    const QVariant& value() const { return spec_.value; }
    // The box of option `index`, in this widget's coordinates.
    QRect boxRect(int index) const;
    // The bubble of option `index` (empty when it has none) and its text.
    QRect bubbleRect(int index) const;
    static QString bubbleText(int count);  // "99+" from 100 on

    QSize sizeHint() const override;

signals:
    // Also when the tapped option is already selected.
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    KeloRadioGroupSpec spec_;
    int pressed_ = -1;
};

struct KeloButtonRadioGroupOption {
    QString label;
    QVariant value;
    QList<KeloButtonRadioGroupOption> children;  // not used by the bar
};

struct KeloButtonRadioGroupSpec {
    QList<KeloButtonRadioGroupOption> options;
    QVariant value;
    QFont font;                       // invalid family: 14 of the theme
    QColor textColor = KeloColor::text;
    QSize itemSize{80, 36};
    std::function<int(const KeloButtonRadioGroupOption&)> widthOf;  // none: the itemSize width
};

class KeloButtonRadioGroup : public QWidget {
    Q_OBJECT
public:
    // A widthOf for labels that may not fit the given width (the English ones):
    // `minWidth`, or the label's width in `font` with `padding` on each side.
    static std::function<int(const KeloButtonRadioGroupOption&)> fitLabels(int minWidth, int padding, const QFont& font);

    explicit KeloButtonRadioGroup(const KeloButtonRadioGroupSpec& spec, QWidget* parent = nullptr);
    void setValue(const QVariant& value);  // the frame slides there over 200 ms
    // New options (new labels after a language switch, say) on the bar that
    // stays: the chosen value and a press in progress are kept by value, so a
    // press begun before ends as the tap of the option it began on, even
    // where the new widths moved that segment from under a finger that did
    // not move.
    void setOptions(const QList<KeloButtonRadioGroupOption>& options);
    const QList<KeloButtonRadioGroupOption>& options() const { return spec_.options; }
    int selectedIndex() const;
    int segmentWidth(int index) const;
    // The segment's box inside the border, and the accent frame as it ends up
    // for the selected segment (empty when no option matches).
    QRect segmentRect(int index) const;
    QRect frameRect() const;

    QSize sizeHint() const override;

signals:
    void changed(const kelo::KeloButtonRadioGroupOption& option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect frameFor(int index) const;
    int indexAt(QPoint pos) const;
    int indexOf(const QVariant& value) const;

    KeloButtonRadioGroupSpec spec_;
    QVariant pressed_;  // the value of the option a press began on
    QPoint pressedAt_;
    QVariantAnimation* slide_;
    qreal progress_ = 1;  // of the slide from previous_ to the selected segment
    int previous_ = -1;
};

}  // namespace kelo
