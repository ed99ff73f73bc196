#pragma once
// The texts of the desk codes, one small function per code table. Functions
// given a text root (`tr`, the screen's bound texts) follow that screen's
// language; the others read the current language at the call, so a text kept
// in state stays in the language it was made in until it is made again.
// A code outside a table gives the table's last row.
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

namespace kelo {

class Translations;

// Tells the cashier that the outcome of a change is unknown: an alert with
// only its Confirm, its title and content by key (`contentKey` with `args`),
// so it reads them again on a language switch; nothing without a navigator.
void showDeskOutcomeUnknown(const QString& titleKey, const QString& contentKey, QVariantMap args = {});

// An area label: "All" below 0, "Unassigned" for 0, else floor and name.
QString deskAreaNameValueText(qint64 areaId, qint64 floorName, const QString& areaName);
// A desk's full name in the detail header; the desk name alone below floor 1.
QString deskDetailFullNameText(const Translations& tr, const QString& areaName, const QString& deskName,
                               qint64 floorName);
// Desk state 0 to 4; empty for any other.
QString deskDetailStatusText(const Translations& tr, qint64 state);
// The reason sent when clearing a desk, by the state of its open order.
QString deskClearReasonText(qint64 orderState);
// Who placed an add-order: 0 the cashier, any other the customer.
QString deskOrderOperatorText(const Translations& tr, qint64 orderMemberType);
// Whole minutes as "59 min" or "1h 0m".
QString deskDurationText(qint64 minutes);
// The timed fee's charging state: 1 running, 2 paused, 3 stopped, else not started.
QString deskServiceFeeChargingStateText(std::optional<qint64> chargingState);
// When the timed fee starts: 0 on opening, 1 after `delayMinutes`, 2 by hand.
QString deskServiceFeeTimeRuleText(qint64 delayMinutes, qint64 timeRule);
// One line per ladder step (minutes, price), "First ..." then "Next ...",
// the prices through `money`.
QString deskServiceFeeLadderRuleText(const QList<std::pair<qint64, double>>& steps,
                                     const std::function<QString(double)>& money);
// The same for any list of steps with `unitTime` and `unitPrice`.
template <typename Steps>
QString deskServiceFeeLadderRuleText(const Steps& steps, const std::function<QString(double)>& money) {
    QList<std::pair<qint64, double>> plain;
    plain.reserve(qsizetype(steps.size()));
    for (const auto& step : steps) plain.append({qint64(step.unitTime), double(step.unitPrice)});
    return deskServiceFeeLadderRuleText(plain, money);
}
// The kind of a full-reduction promotion, 1 to 4; absent counts as 0.
QString deskDiscountFullTypeText(std::optional<qint64> fullReduceType);
// A booking contact's form of address: 1 "Mr.", any other "Ms.".
QString deskConflictGenderText(const Translations& tr, qint64 sex);
// A booking's party size.
QString deskConflictGuestCountText(const Translations& tr, qint64 seats);
// A tile's booking mark from "yyyy-MM-dd HH:mm:ss"; a time that does not read
// gives an empty text (the tile shows no mark rather than a wrong date).
QString deskReserveBookedText(const Translations& tr, const QString& reserveTime);
QString deskSelectorTitleText(const Translations& tr);
QString deskSelectorConfirmText(const Translations& tr);
QString deskSelectorCancelText(const Translations& tr);
// The notice shown for a desk push event of `type`; empty for types without one.
QString deskStatusUpdaterTipText(qint64 type);

}  // namespace kelo
