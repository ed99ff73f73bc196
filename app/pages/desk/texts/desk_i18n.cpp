/*
 * Turns the numeric codes and raw values of the desk pages into translated text, and shows one
 * alert for an outcome that is not known. Some functions take the translations from the caller,
 * while others fetch them through t() on each call; no text is cached here, so a returned string
 * stays as it was when built. Most code lookups give an empty string for a code they don't know,
 * but a few fall back to a fixed label, so an empty result can't be relied on as the sign of an
 * unknown code.
 */
#include "pages/desk/texts/desk_i18n.h"

#include "i18n/translations.h"
#include "router/navigator.h"

#include <QDateTime>

namespace kelo {

// Does nothing when there is no navigator. The loading indicator is hidden first, so it doesn't
// stay up along with the alert. The alert receives keys and arguments instead of finished text,
// and its result is dropped, so callers learn nothing about how it was closed.
void showDeskOutcomeUnknown(const QString& titleKey, const QString& contentKey, QVariantMap args) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    nav->hideLoading();
    // Tall enough for the English words of each of them.
    (void)nav->showAlert({.height = 236,
                          .hideCancel = true,
                          .titleKey = {titleKey},
                          .contentKey = {contentKey, std::move(args)}});
}

// Negative ids stand for all areas and 0 for desks without an area; floor and area name are used
// for positive ids only.
QString deskAreaNameValueText(qint64 areaId, qint64 floorName, const QString& areaName) {
    const Translations& tr = t();
    if (areaId < 0) return tr.desk.common.all;
    if (areaId == 0) return tr.desk.common.unassignedArea;
    return tr.desk.common.floorArea(floorName, areaName);
}

QString deskDetailFullNameText(const Translations& tr, const QString& areaName, const QString& deskName,
                               qint64 floorName) {
    // Without a floor of 1 or higher the area name is left out too, not just the floor.
    if (floorName < 1) return deskName;
    return tr.desk.detail.header.deskFullName(floorName, areaName, deskName);
}

QString deskDetailStatusText(const Translations& tr, qint64 state) {
    const auto& s = tr.desk.detail.status;
    switch (state) {
    case 0: return s.empty;
    case 1: return s.waitOrder;
    case 2: return s.waitPay;
    case 3: return s.preCheckout;
    case 4: return s.waitClear;
    default: return {};
    }
}

QString deskClearReasonText(qint64 orderState) {
    const auto& r = t().desk.detail.clearReason;
    // Every state other than 1 gets the after-checkout reason.
    return orderState == 1 ? r.emptyDesk : r.afterCheckout;
}

QString deskOrderOperatorText(const Translations& tr, qint64 orderMemberType) {
    const auto& o = tr.desk.detail.order.orderOperator;
    return orderMemberType == 0 ? o.cashier : o.customer;
}

QString deskDurationText(qint64 minutes) {
    // Floor division, so the rest stays within 0..59 for any input.
    qint64 hours = minutes / 60;
    qint64 rest = minutes % 60;
    // C++ division truncates toward zero, so -5 minutes first gives 0 hours and a rest of -5; the
    // correction makes that -1 hours and 55.
    if (rest < 0) {
        rest += 60;
        hours -= 1;
    }
    const auto& d = t().desk.detail.duration;
    // Tested after the correction, on the final hour count: 45 shows minutes only, 60 shows 1 hour
    // and 0 minutes, 125 shows 2 hours and 5.
    if (hours < 1) return d.minutesOnly(rest);
    return d.hoursMinutes(hours, rest);
}

QString deskServiceFeeChargingStateText(std::optional<qint64> chargingState) {
    const auto& s = t().desk.serviceFee.state;
    // A missing state becomes 0, which has no case of its own and so reads as pending, as does any
    // unknown number.
    switch (chargingState.value_or(0)) {
    case 1: return s.running;
    case 2: return s.paused;
    case 3: return s.stopped;
    default: return s.pending;
    }
}

// The delay matters for rule 1 alone; the other rules ignore it.
QString deskServiceFeeTimeRuleText(qint64 delayMinutes, qint64 timeRule) {
    const auto& r = t().desk.serviceFee.timerDetail.timeRule;
    switch (timeRule) {
    case 0: return r.openImmediately;
    case 1: return r.openAfter(delayMinutes);
    case 2: return r.manual;
    default: return {};
    }
}

// Gives one line per step, in the order passed in, with no line break at the end; an empty list
// gives an empty string. The steps are not sorted here, so the caller must put the opening step
// first.
QString deskServiceFeeLadderRuleText(const QList<std::pair<qint64, double>>& steps,
                                     const std::function<QString(double)>& money) {
    const auto& d = t().desk.serviceFee.timerDetail;
    QStringList lines;
    lines.reserve(steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // An empty std::function would throw when called, hence the test. The plain fallback keeps
        // six significant digits, so 12.5 gives "12.5" but 1234567.5 gives "1.23457e+06".
        const QString price = money ? money(steps[i].second) : QString::number(steps[i].second);
        // The first step has its own wording, which is why the loop runs by index.
        lines.append(i == 0 ? d.ladderFirst(steps[i].first, price) : d.ladderNext(steps[i].first, price));
    }
    return lines.join(u'\n');
}

QString deskDiscountFullTypeText(std::optional<qint64> fullReduceType) {
    const auto& f = t().desk.discount.detail.fullType;
    // Null is treated as 0, which matches no case, so it gives an empty text like any unknown
    // type.
    switch (fullReduceType.value_or(0)) {
    case 1: return f.fullAmountReduce;
    case 2: return f.fullAmountDiscount;
    case 3: return f.fullCountReduce;
    case 4: return f.fullCountDiscount;
    default: return {};
    }
}

QString deskConflictGenderText(const Translations& tr, qint64 sex) {
    const auto& g = tr.desk.conflict.customerGender;
    return sex == 1 ? g.male : g.female;
}

QString deskConflictGuestCountText(const Translations& tr, qint64 seats) { return tr.desk.conflict.guestCount(seats); }

QString deskReserveBookedText(const Translations& tr, const QString& reserveTime) {
    // The fixed format is tried first and ISO 8601 second; if neither parses, the text is empty.
    // For "2030-05-03 18:30:00" the parts passed on are month 5, day 3 and "18:30". Year and
    // seconds are dropped, and no time zone conversion is made.
    QDateTime at = QDateTime::fromString(reserveTime.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) at = QDateTime::fromString(reserveTime.trimmed(), Qt::ISODate);
    if (!at.isValid()) return {};
    const QString time = at.time().toString(QStringLiteral("HH:mm"));
    return tr.desk.panel.bookedAt(at.date().month(), at.date().day(), time);
}

QString deskSelectorTitleText(const Translations& tr) { return tr.desk.selector.transformDishTitle; }
QString deskSelectorConfirmText(const Translations& tr) { return tr.desk.selector.confirmTransformDish; }
QString deskSelectorCancelText(const Translations& tr) { return tr.desk.selector.previousStep; }

QString deskStatusUpdaterTipText(qint64 type) {
    const auto& tips = t().desk.statusUpdater.tips;
    // Types 2 and 3 share one tip. Numbers without a case, such as 9 and 11, give an empty string,
    // so a caller should check for that before showing a tip.
    switch (type) {
    case 2:
    case 3: return tips.newOrder;
    case 4: return tips.preCheckout;
    case 5: return tips.waitClear;
    case 6: return tips.cleared;
    case 7: return tips.checkoutCancelled;
    case 8: return tips.billCancelled;
    case 10: return tips.discountChanged;
    case 12: return tips.deskChanged;
    case 13: return tips.dishTransferred;
    case 14: return tips.dishRefunded;
    case 15: return tips.memberChanged;
    default: return {};
    }
}

}  // namespace kelo
