/*
 * Decides when a store discount may be given and which goods an order discount reaches, builds the
 * two values for "none applied" and lists the records' JSON fields. A time check goes from the
 * outside in: first the overall window, then the weekly rules slot by slot until one matches.
 * Unreadable texts become invalid moments, which never grant a discount. The moment to test is
 * passed in, so nothing here reads the clock.
 */
#include "pages/checkstand/models/cashier_discount_models.h"

#include "utils/json/model_def.h"

#include <QTime>

namespace kelo {

namespace {

// "2024-05-01T10:00:00", "2024-05-01 10:00:00.000", with or without an offset.
QDateTime discountMoment(const QString& text) {
    QString iso = text.trimmed();
    // Index 10 is the place right after yyyy-MM-dd, so only the blank between date and time is
    // replaced; the size test protects shorter texts.
    if (iso.size() > 10 && iso[10] == u' ') iso[10] = u'T';
    QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid()) at = QDateTime::fromString(iso, Qt::ISODate);
    return at;
}

// "11:30" on the date of `day`, seconds 0; invalid when unreadable.
QDateTime slotMoment(const QDateTime& day, const QString& hhmm) {
    const QTime t = QTime::fromString(hhmm.trimmed(), u"H:mm");
    if (!t.isValid()) return {};
    // Starting from a copy of `day` keeps its time zone, so both slot ends compare with `now` on
    // the same clock.
    QDateTime at = day;
    at.setTime(t);
    return at;
}

// A slot whose end is before its start (22:00 to 02:00) runs past midnight:
// its evening belongs to the listed weekday, its small hours to the day after.
bool inWeeklyRule(const StoreCashierDiscountSaleTimeDetail& rule, const QDateTime& now) {
    const bool today = rule.weeks.contains(now.date().dayOfWeek());
    const bool yesterday = rule.weeks.contains(now.date().addDays(-1).dayOfWeek());
    for (const QList<QString>& slot : rule.timeSlot) {
        if (slot.size() < 2) continue;
        const QDateTime start = slotMoment(now, slot[0]);
        const QDateTime end = slotMoment(now, slot[1]);
        if (!start.isValid() || !end.isValid()) continue;
        // Slot 22:00 to 02:00 on weekday 5: Saturday 01:00 matches through `yesterday`, while
        // Friday 01:00 does not, being before 22:00 with Thursday unlisted. Equal ends take the
        // first branch and match that single instant.
        if (start <= end) {
            if (today && start <= now && now <= end) return true;
        } else if ((today && start <= now) || (yesterday && now <= end)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool StoreCashierDiscountItem::isValidAt(const QDateTime& now) const {
    if (saleTime != 1) return true;
    if (!saleTimeArr || saleTimeArr->size() < 2) return false;
    const QDateTime first = discountMoment(saleTimeArr->at(0));
    const QDateTime last = discountMoment(saleTimeArr->at(1));
    if (!first.isValid() || !last.isValid() || now < first || last < now) return false;
    // The window alone is not enough: with no weekly rule in the list the item is not valid.
    for (const StoreCashierDiscountSaleTimeDetail& rule : saleTimeDetail)
        if (inWeeklyRule(rule, now)) return true;
    return false;
}

// Type and value stay 0, which is also the code of a rate, so only the id tells this value from a
// real discount.
AssistantCashierDiscountJoinOrder AssistantCashierDiscountJoinOrder::none() {
    AssistantCashierDiscountJoinOrder out;
    out.name = QString();
    out.color = QString();
    out.cashierDiscountId = -1;
    out.goodsType = 1;
    out.goodsIds = QList<qint64>();
    return out;
}

// Looks at the scope only, not at the id, so none() covers all goods too. With goodsIds 5 and 7,
// goods 5 is covered under code 2 and left out under code 3.
bool AssistantCashierDiscountJoinOrder::coversGoods(qint64 goodsId) const {
    if (!goodsIds || goodsIds->isEmpty()) return true;
    switch (goodsType.value_or(2)) {
        case 2:
            return goodsIds->contains(goodsId);
        case 3:
            return !goodsIds->contains(goodsId);
        default:
            return true;
    }
}

AssistantCashierDiscountJoinGoods AssistantCashierDiscountJoinGoods::none() {
    AssistantCashierDiscountJoinGoods out;
    out.cashierDiscountId = -1;
    out.discountType = -1;
    out.discountValue = -1;
    out.goodsNum = -1;
    return out;
}

KELO_JSON_FIELDS(StoreCashierDiscountSaleTimeDetail, timeSlot, weeks)
KELO_JSON_FIELDS(StoreCashierDiscountItem, color, discountRange, discountType, discountValue, goodsIds, goodsType, id,
                 name, reason, reasonOpen, saleTime, saleTimeArr, saleTimeDetail, writeReason)
KELO_JSON_FIELDS(StoreCashierDiscountCustom, discountOpen, discountReason, reduceOpen, shortcutReason)
KELO_JSON_FIELDS(StoreCashierReduceSetting, open)
KELO_JSON_FIELDS(CashDiscountModel, customSetting, goodsDiscountList, orderDiscountList, reduceSetting)
KELO_JSON_FIELDS(AssistantCashierDiscountJoinOrder, name, color, cashierDiscountId, discountType, discountValue, reason,
                 goodsType, goodsIds)

KELO_JSON_DEFINE(AssistantCashierDiscountJoinGoods) {
    KELO_BASE(AssistantCashierDiscountJoinOrder);
    KELO_FIELDS(md5, goodsNum, selectedDiscount);
}

KELO_JSON_FIELDS(UnNumberedGoodsConfig, name, open, orderUnit)

}  // namespace kelo
