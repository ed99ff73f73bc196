/*
 * Turns numeric order codes into display text: the map functions build code-and-text pairs from
 * t(), and most text functions search such a list through orderCodeText. State text takes two
 * steps, since the order type first settles what states 30 and 35 say. The platform name, badge
 * colour and list tag come from a switch instead, each with its own answer for a code it does not
 * list.
 */
#include "pages/order/models/order_code_tables.h"

#include "i18n/translations.h"

namespace kelo {

QString orderCodeText(const OrderCodeTexts& table, qint64 code) {
    // A linear scan in which the first match wins, so a code entered twice would show only its
    // earlier text.
    for (const auto& [key, text] : table)
        if (key == code) return text;
    return {};
}

OrderCodeTexts orderTypeText30Map() {
    const auto& s = t().order.common.orderStates;
    return {{5, s.served}, {4, s.pendingShipment}, {1, s.pendingDelivery}};
}

OrderCodeTexts getOrderStateMap(qint64 orderType) {
    const auto& s = t().order.common.orderStates;
    QString ready = orderCodeText(orderTypeText30Map(), orderType);
    // Empty here means the type has no state-30 text of its own: type 4 keeps pendingShipment,
    // while type 2 falls back to pendingPickup.
    if (ready.isEmpty()) ready = s.pendingPickup;
    return {{0, s.pendingPayment},
            {10, s.pendingAcceptance},
            {20, s.preparing},
            {30, ready},
            {35, orderType == 4 ? s.pendingReceipt : s.inDelivery},
            {40, s.completed},
            {-10, s.closed}};
}

QString orderStateText(qint64 orderType, qint64 state) {
    return orderCodeText(getOrderStateMap(orderType), state);
}

OrderCodeTexts orderTypeMap() {
    const auto& o = t().order.common.orderTypes;
    return {{0, o.pickup}, {1, o.delivery}, {2, o.dineIn}, {3, o.payCode},
            {4, o.mall},   {5, o.delivery}, {6, o.pickup}};
}

QString orderTypeText(qint64 orderType) { return orderCodeText(orderTypeMap(), orderType); }

OrderCodeTexts takeTypeMap() {
    const auto& k = t().order.common.takeTypes;
    return {{0, k.instant}, {1, k.scheduled}};
}

QString orderTakeTypeText(qint64 takeType) { return orderCodeText(takeTypeMap(), takeType); }

OrderCodeTexts fullTypeMap() {
    const auto& f = t().order.common.fullTypes;
    return {{1, f.fullAmountReduce}, {2, f.fullAmountDiscount}, {3, f.fullCountReduce}, {4, f.fullCountDiscount}};
}

QString orderFullTypeText(qint64 kind) { return orderCodeText(fullTypeMap(), kind); }

OrderCodeTexts refundStateMap() {
    const auto& r = t().order.common.refundStates;
    return {{1, r.inProgress}, {2, r.completed}, {3, r.closed}};
}

OrderCodeTexts vazovevTakeoutTextMap() {
    const auto& p = t().order.common.platforms;
    return {{-1, p.self}, {9, p.meituan}, {10, p.eleme}, {31, p.jingdong}};
}

// Source 0 gives self here, whereas searching vazovevTakeoutTextMap for 0 gives an empty text, as
// self is listed there under -1 alone.
QString orderTakeoutPlatformText(qint64 source) {
    const auto& p = t().order.common.platforms;
    switch (source) {
    case 9: return p.meituan;
    case 10: return p.eleme;
    case 31: return p.jingdong;
    default: return p.self;
    }
}

std::optional<quint32> vazovevTakeoutTheme(qint64 source) {
    switch (source) {
    case 9: return 0xFFF5C91Du;
    case 10: return 0xFF58A4F5u;
    case 31: return 0xFFEB4A4Au;
    default: return std::nullopt;
    }
}

// Codes 99, 999 and -1 have a tag but no entry in orderTypeMap, so a tagged order can still have
// an empty orderTypeText.
QString orderTypeTagText(qint64 orderType) {
    const auto& g = t().order.list.typeTags;
    switch (orderType) {
    case 0:
    case 6: return g.pickup;
    case 1:
    case 5: return g.delivery;
    case 2: return g.dineIn;
    case 3: return g.payCode;
    case 4: return g.mall;
    case 99: return g.splice;
    case 999: return g.group;
    case -1: return g.desk;
    default: return {};
    }
}

}  // namespace kelo
