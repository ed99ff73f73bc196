#pragma once
// What the checkout and its pay dialogs tell each other: the outcome of a
// payment step, the result record of pay functions and status checkers, and
// the small enumerations of where a checkout started and how codes are read.
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

enum class PayStatus {
    succeed,  // paid
    failed,   // refused by the back-end, or a failure was left
    timeout,  // polling ended unpaid, or a status check was refused
    loading,  // under way: the customer still has to pay
    cancel,   // stopped before it completed
    again,    // submit and pay the same checkout once more
    ended,    // closed by the close-up or the auto-return: nothing left to do
};

struct PayResult {
    PayStatus status = PayStatus::failed;
    std::optional<QString> msg;
    bool operator==(const PayResult&) const = default;
};

// Where a checkout was started; absent counts as normalPay.
enum class PaySituation { normalPay, quickPay };

// The payment components the cashier can remove one by one.
enum class PaymentWay { balance, cash, custom, iccard, meituan, tiktok, onaccount, reserve };

// Who owns the payment a pay dialog shows.
enum class PaySource { order };

enum class ScanGunType { camera, scanGun };

// "PayStatus.succeed", "PaySituation.quickPay" ...: the names breadcrumbs carry.
QString enumName(PayStatus v);
QString enumName(PaySituation v);
QString enumName(PaymentWay v);
QString enumName(PaySource v);
QString enumName(ScanGunType v);

// The pay-code reader a cash setting asks for: a scanner gun unless it is 0.
ScanGunType scanGunTypeOf(qint64 scanPayCodeType);

// A pay code as breadcrumbs may show it: the first four characters, "***"
// and the last two; up to six characters only the first and "***".
QString maskPayCode(const QString& code);

// The status checker's callback: called once with the poll's final result.
using PayCheckCallback = std::function<void(const PayResult&)>;

}  // namespace kelo
