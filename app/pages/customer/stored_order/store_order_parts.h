#pragma once
// The small pieces the store's member order pages share: the texts of a
// card row (compact time, short order number, operator) and the channel tag.
//
//   row->addWidget(storeOrderChannelTag(order.channel, row));
//   label->setText(storeOrderShortNo(order.orderNo));   // the last 6 characters
#include <QColor>
#include <QString>

class QWidget;

namespace kelo {

// Characters 6 to 16 of "YYYY-MM-DD HH:mm:ss" ("MM-DD HH:mm"); a shorter
// text unchanged.
QString storeOrderCompactTime(const QString& time);
// The last 6 characters; a number of 6 or fewer whole.
QString storeOrderShortNo(const QString& orderNo);
// "name(mobile)" when both are given, else the one given.
QString storeOrderOperatorText(const QString& name, const QString& mobile);

struct StoreOrderChannelTag {
    char32_t glyph = 0;  // a KeloIcon code point
    QColor color;
};
// The channel's icon and colour; a channel outside the table shows the
// assistant icon in blue.
StoreOrderChannelTag storeOrderChannelTag(qint64 channel);
// The 24 × 24 square in the channel's colour with its white icon.
QWidget* storeOrderChannelTagView(qint64 channel, QWidget* parent);

}  // namespace kelo
