#pragma once
// The small rows the order detail screens share:
// - OrderInfoItem: a label column ("Label：" in grey) and a value column,
//   aligned at the top, with an optional trailing component;
// - ChildPageInlet: a link text with a forward arrow that opens a drawer;
// - OrderCountTag: the customer's order count in a small bordered chip.
//
//   new OrderInfoItem({.label = tr.orderTime, .labelWidth = 72, .labelAlignment = Qt::AlignLeft,
//                      .value = order.createTime});
#include "pages/order/ui/order_clamped_text.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

struct OrderInfoItemSpec {
    QString label;
    int labelWidth = 84;
    Qt::Alignment labelAlignment = Qt::AlignRight;
    QString value;
    std::optional<QColor> valueColor;
    int maxLines = 2;
    QWidget* valueWidget = nullptr;     // shown in place of the value text; the row owns it
    bool bold = false;
    QWidget* trailingWidget = nullptr;  // after the value column; the row owns it
    bool noEndGap = false;              // false: 36 between the value and the trailing component
};

class OrderInfoItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int endGap = 36;
    static constexpr int kMaxLabelWidth = 160;
    explicit OrderInfoItem(const OrderInfoItemSpec& spec, QWidget* parent = nullptr);
    // The label column that fits the widest of `labels` (their colon
    // included), at least `atLeast` and at most kMaxLabelWidth: rows given
    // it start their values in one line.
    static int labelColumnWidth(const QStringList& labels, int atLeast, bool bold = false);
    QString labelText() const;
    QString valueText() const { return spec_.value; }
    // In place (a language switch, an answer): the label with its column
    // width as the constructor sets them, and the value text (a row with a
    // value widget of its own sets that widget itself).
    void setLabel(const QString& label, int labelWidth);
    // A new label on the row there is, its column width as it was set.
    void setLabel(const QString& label) { setLabel(label, spec_.labelWidth); }
    void setValue(const QString& value);
    QWidget* valueColumn() const { return value_; }

private:
    OrderInfoItemSpec spec_;
    class QLabel* label_;
    QWidget* value_;
};

class ChildPageInlet : public QWidget {
    Q_OBJECT
public:
    static const QColor linkColor;  // #5369F8
    ChildPageInlet(const QString& text, std::function<void()> onTap, const QColor& color = linkColor,
                   QWidget* parent = nullptr);
    QString text() const { return text_; }
    void tap();

protected:
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    QString text_;
    std::function<void()> onTap_;
};

class OrderCountTag : public QWidget {
    Q_OBJECT
public:
    explicit OrderCountTag(qint64 count, QWidget* parent = nullptr);
    QString text() const;

private:
    class QLabel* label_;
};

}  // namespace kelo
