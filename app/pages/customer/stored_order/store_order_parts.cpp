#include "pages/customer/stored_order/store_order_parts.h"

#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace kelo {

using namespace Qt::StringLiterals;

QString storeOrderCompactTime(const QString& time) { return time.size() >= 16 ? time.mid(5, 11) : time; }

QString storeOrderShortNo(const QString& orderNo) { return orderNo.size() <= 6 ? orderNo : orderNo.right(6); }

QString storeOrderOperatorText(const QString& name, const QString& mobile) {
    if (!name.isEmpty() && !mobile.isEmpty()) return name + u'(' + mobile + u')';
    return name.isEmpty() ? mobile : name;
}

StoreOrderChannelTag storeOrderChannelTag(qint64 channel, bool posPal) {
    const QColor blue(0x53, 0x69, 0xF8);
    switch (channel) {
    case 1: return {KeloIcon::wxApp, QColor(155, 77, 255)};
    case 3: return {KeloIcon::checkStand, blue};
    case 4: return posPal ? StoreOrderChannelTag{KeloIcon::posPal, blue} : StoreOrderChannelTag{KeloIcon::assistant, blue};
    case 5: return {KeloIcon::alipay, QColor(0x3C, 0x8C, 0xFC)};
    case 13: return {KeloIcon::douyin, QColor(Qt::black)};
    default: return {KeloIcon::assistant, blue};  // 2, and any channel this terminal does not know
    }
}

QWidget* storeOrderChannelTagView(qint64 channel, QWidget* parent, bool posPal) {
    const StoreOrderChannelTag tag = storeOrderChannelTag(channel, posPal);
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

QFont storeOrderFont(int px, int weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QColor storeOrderStateColor(bool done) { return done ? KeloColor::finished : KeloColor::danger; }

QScrollArea* storeOrderScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    scroll->setWidget(content);
    return scroll;
}

QWidget* storeOrderSection(const QString& title, QWidget* parent) {
    auto* header = keloLabel(title, 14, 600, KeloColor::text, parent);
    header->setObjectName(u"storeOrderSection"_s);
    header->setFixedHeight(40);
    header->setContentsMargins(12, 0, 12, 0);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF5, 0xF8));
    header->setPalette(pal);
    return header;
}

QWidget* storeOrderRewardRow(const QString& tag, const QString& name, const QString& trailing, const QColor& color,
                             QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(u"storeOrderRewardRow"_s);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(8);
    QColor white(Qt::white);
    white.setAlphaF(0.9);
    auto* box = keloLabel(tag, 12, 700, white, row);
    box->setObjectName(u"storeOrderRewardTag"_s);
    // 48 wide, or as wide as a longer tag needs ("Member Card").
    box->setFixedSize(std::max(48, box->fontMetrics().horizontalAdvance(tag) + 8), 20);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(u"#storeOrderRewardTag{background:%1;border-radius:4px;}"_s.arg(color.name()));
    h->addWidget(box);
    h->addWidget(new KeloElidedLabel(name, storeOrderFont(14, 400), KeloColor::text, row), 1);
    h->addWidget(keloLabel(trailing, 14, 400, KeloColor::text, row));
    return row;
}

int storeOrderLabelWidth(const QStringList& labels) {
    QStringList out;
    for (const QString& l : labels) out << l + u"："_s;
    return OrderInfoItem::labelColumnWidth(out, 72);
}

QWidget* storeOrderInfoRow(const QString& label, const QString& value, int labelWidth, QWidget* parent) {
    auto* row = new OrderInfoItem({.label = label, .labelWidth = labelWidth, .labelAlignment = Qt::AlignLeft, .value = value}, parent);
    row->setContentsMargins(0, 4, 0, 4);
    return row;
}

QWidget* storeOrderCopyRow(const QString& label, const QString& value, int labelWidth, const QString& copied,
                           QWidget* parent) {
    auto* copy = new KeloTapArea(parent);
    copy->setObjectName(u"storeOrderCopy"_s);
    auto* ch = new QHBoxLayout(copy);
    ch->setContentsMargins(0, 4, 0, 4);
    ch->setSpacing(0);
    auto* name = keloLabel(label + u"："_s, 14, 400, KeloColor::secondaryText, copy);
    name->setFixedWidth(labelWidth);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ch->addWidget(name, 0, Qt::AlignTop);
    auto* text = keloLabel(value, 14, 400, KeloColor::text, copy);
    text->setWordWrap(true);
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);  // two lines at most
    ch->addWidget(text, 1);
    ch->addWidget(new KeloIconView(KeloIcon::copy, 20, KeloColor::accent, copy), 0, Qt::AlignTop);
    QObject::connect(copy, &KeloTapArea::tapped, copy, [copy, value, copied] { KeloClipboard::copy(copy, value, copied); });
    return copy;
}

QWidget* storeOrderAmountRow(const QString& title, double amount, ProviderScope* ref, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(keloLabel(title, 16, 600, KeloColor::text, row), 1);
    auto* value = keloLabel(CurrencyFormat::formatByRef(ref, Number(amount), false), 20, 600, KeloColor::danger, row);
    value->setObjectName(u"storeOrderAmount"_s);
    h->addWidget(value);
    return row;
}

void storeOrderAddPayBlock(QVBoxLayout* column, const StoreOrderPayBlock& block, ProviderScope* ref, QWidget* parent) {
    column->addWidget(storeOrderSection(block.header, parent));
    column->addSpacing(8);
    if (block.payRowAtZero || block.payPrice > 0)
        column->addWidget(new SettlementInfoItem({.title = block.payTypeText, .value = block.payPrice, .showWhenZero = true}, parent));
    column->addWidget(storeOrderAmountRow(block.amountTitle, block.payPrice, ref, parent));
}

QVBoxLayout* storeOrderPanelColumn(QWidget* panel, int spacing) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    return column;
}

QWidget* storeOrderTitleRow(const QString& title, int weight, const QString& state, int statePx, bool done, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* name = keloLabel(title, 18, weight, KeloColor::text, box);
    name->setWordWrap(true);
    line->addWidget(name, 1);
    line->addWidget(keloLabel(state, statePx, weight, storeOrderStateColor(done), box), 0, Qt::AlignTop);
    return box;
}

void storeOrderAddTitle(QVBoxLayout* column, const QString& title, int weight, const QString& state, int statePx, bool done,
                        QWidget* parent) {
    column->addWidget(storeOrderTitleRow(title, weight, state, statePx, done, parent));
    column->addSpacing(8);
}

void storeOrderAddPanels(QHBoxLayout* columns, QWidget* left, QWidget* right, QWidget* body) {
    auto* leftScroll = storeOrderScroll(left, body);
    leftScroll->setFixedWidth(304);
    columns->addWidget(leftScroll);
    auto* rightScroll = storeOrderScroll(right, body);
    rightScroll->setObjectName(u"storeOrderInfoScroll"_s);
    rightScroll->setStyleSheet(u"#storeOrderInfoScroll{border-left:1px solid #E9ECF0;}"_s);
    columns->addWidget(rightScroll, 1);
}

}  // namespace kelo
