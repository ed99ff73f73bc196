#include "pages/customer/stored_order/store_order_parts.h"

#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"

#include <QHBoxLayout>
#include <QWidget>

namespace kelo {

using namespace Qt::StringLiterals;

QString storeOrderCompactTime(const QString& time) { return time.size() >= 16 ? time.mid(5, 11) : time; }

QString storeOrderShortNo(const QString& orderNo) { return orderNo.size() <= 6 ? orderNo : orderNo.right(6); }

QString storeOrderOperatorText(const QString& name, const QString& mobile) {
    if (!name.isEmpty() && !mobile.isEmpty()) return name + u'(' + mobile + u')';
    return name.isEmpty() ? mobile : name;
}

StoreOrderChannelTag storeOrderChannelTag(qint64 channel) {
    const QColor blue(0x53, 0x69, 0xF8);
    switch (channel) {
    case 1: return {KeloIcon::wxApp, QColor(155, 77, 255)};
    case 3: return {KeloIcon::checkStand, blue};
    case 4: return {KeloIcon::posPal, blue};
    case 5: return {KeloIcon::alipay, QColor(0x3C, 0x8C, 0xFC)};
    case 13: return {KeloIcon::douyin, QColor(Qt::black)};
    default: return {KeloIcon::assistant, blue};  // 2, and any channel this terminal does not know
    }
}

QWidget* storeOrderChannelTagView(qint64 channel, QWidget* parent) {
    const StoreOrderChannelTag tag = storeOrderChannelTag(channel);
    auto* box = new QWidget(parent);
    box->setObjectName(u"storeOrderChannelTag"_s);
    box->setFixedSize(24, 24);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u"#storeOrderChannelTag{background:%1;border-radius:2px;}"_s.arg(tag.color.name()));
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    QColor white(Qt::white);
    white.setAlphaF(0.9);
    h->addWidget(new KeloIconView(tag.glyph, 16, white, box), 0, Qt::AlignCenter);
    box->setProperty("channelGlyph", uint(tag.glyph));
    return box;
}

}  // namespace kelo
