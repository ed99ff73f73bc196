/*
 * Turns a calc answer into one cap per tender and holds the typed amounts within those caps.
 * takeCalc fills caps_ and amounts_ with the same keys, type changes one amount at a time, and
 * rows, amounts and enteredTotal read the result back. takeCalc has to come first: until then no
 * key has a cap and type answers 0.
 */
#include "pages/order/refund/partial/partial_refund_tenders.h"

#include "i18n/translations.h"
#include "utils/decimal.h"

#include <algorithm>
#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// These strings are the keys of both caps_ and amounts_ and reach the caller through the rows, so
// type must be given the same spelling. Custom tenders use kCustomPrefix and their pay type
// instead.
const QString kBalance = QStringLiteral("refundBalance");
const QString kWechat = QStringLiteral("refundWechat");
const QString kAlipay = QStringLiteral("refundAlipay");
const QString kDouyin = QStringLiteral("refundDouyin");
const QString kUnion = QStringLiteral("refundUnion");
const QString kIccard = QStringLiteral("refundIccard");
const QString kCash = QStringLiteral("refundCash");
const QString kOnAccount = QStringLiteral("refundOnAccount");
const QString kDeposit = QStringLiteral("refundReserveDeskDepositDeduct");

// Adding through Decimal keeps running totals free of binary residue such as 0.1 + 0.2 =
// 0.30000000000000004, which would upset the comparison with the remaining amount in type.
double sum(double a, double b) { return Decimal::add(a, b, 2); }

}  // namespace

double PartialRefundAmounts::customTotal() const {
    double total = 0;
    for (const RefundCustomPayItem& c : custom) total += c.refundCustomPayPrice;
    return total;
}

// "12.349" gives 12.34, cut and not rounded. A negative number passes through here; type is what
// lifts it to 0.
double PartialRefundTenders::readAmount(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 0;
    return Decimal::truncate(v, 2).toReal();
}

// Collects what takeCalc compares to tell a new calc answer from a repeated one; a field counts as
// a change there only if it is gathered here.
PartialRefundTenders::Figures PartialRefundTenders::figuresOf(const OrderRefundDataCalcModel& c) {
    Figures f{.refundPrice = c.refundPrice,
              .refundBalance = c.refundBalance,
              .refundWechat = c.refundWechat,
              .refundAlipay = c.refundAlipay,
              .refundCash = c.refundCash,
              .refundIccard = c.refundIccard,
              .refundOnAccount = c.refundOnAccount,
              .refundDeposit = c.refundReserveDeskDepositDeduct,
              .refundDouyin = c.refundDouyin,
              .refundUnion = c.refundUnion};
    // Keyed by pay type, so the order of the list does not matter; if a type occurs twice, the
    // later price stands.
    if (c.refundCustomPayData)
        for (const CustomPayItem& p : *c.refundCustomPayData) f.customProposal.insert(p.customPayType, p.customPayPrice);
    // One string stands for all custom rows, for example "3:Voucher:12.5|5:Card:8". Order, label
    // and limit all count, and rows with nothing to refund are left out just as in customRows.
    QStringList rows;
    if (c.canRefundCustomPayData)
        for (const RefundCustomPayItem& r : *c.canRefundCustomPayData)
            if (r.canRefundPrice > 0)
                rows << QString::number(r.customPayType) + u':' + r.payTypeText + u':' + QString::number(r.canRefundPrice, 'g', 15);
    f.customRows = rows.join(u'|');
    return f;
}

bool PartialRefundTenders::takeCalc(const OrderRefundDataCalcModel& calc) {
    Figures f = figuresOf(calc);
    // taken_ lets the first answer through even if all its figures are 0, since it would otherwise
    // equal the default figures_.
    if (taken_ && f == figures_) return false;
    taken_ = true;
    figures_ = std::move(f);
    calc_ = calc;
    // With 100 to refund and 30 of it from the balance, 70 is left for the other tenders. A
    // balance part above the whole gives 0, not a negative limit.
    distributable_ = std::max(0.0, Decimal::subt(calc.refundPrice, calc.refundBalance, 2));
    // With 70 to spread, a tender that can refund 90 is capped at 70 and one that can refund 50
    // stays at 50.
    auto capped = [this](double canRefund) { return std::max(0.0, std::min(distributable_, canRefund)); };
    caps_.clear();
    // The balance is not held to distributable_, because its share was already taken out of that
    // figure.
    caps_.insert(kBalance, std::max(0.0, calc.refundBalance));
    caps_.insert(kWechat, capped(calc.canRefundWechatPrice));
    caps_.insert(kAlipay, capped(calc.canRefundAlipayPrice));
    caps_.insert(kDouyin, capped(calc.canRefundDouyinPrice));
    caps_.insert(kUnion, capped(calc.canRefundUnionPrice));
    caps_.insert(kIccard, capped(calc.canRefundIccardPrice));
    caps_.insert(kCash, capped(calc.canRefundCashPrice));
    caps_.insert(kOnAccount, capped(calc.canRefundOnAccountPrice));
    caps_.insert(kDeposit, capped(calc.canRefundReserveDeskDepositDeductPrice));
    // customRows reads calc_, so calc_ must be assigned before this loop, or the caps would come
    // from the previous answer.
    for (const RefundCustomPayItem& r : customRows())
        caps_.insert(kCustomPrefix + QString::number(r.customPayType), capped(r.canRefundPrice));
    amounts_.clear();
    for (auto it = caps_.begin(); it != caps_.end(); ++it) amounts_.insert(it.key(), 0);
    return true;
}

// Returns copies, in the order of the calc answer, and an empty list when that has no custom data.
QList<RefundCustomPayItem> PartialRefundTenders::customRows() const {
    QList<RefundCustomPayItem> rows;
    if (calc_.canRefundCustomPayData)
        for (const RefundCustomPayItem& r : *calc_.canRefundCustomPayData)
            if (r.canRefundPrice > 0) rows << r;
    return rows;
}

// The calls below set the table's order; the maps are sorted by key and cannot give it. Labels are
// read at each call, so a new language needs a fresh call.
QList<PartialRefundTenderRow> PartialRefundTenders::rows() const {
    const auto& tr = t().order.common.paymentTypes;
    QList<PartialRefundTenderRow> all;
    auto fixed = [&](const QString& key, const QString& label) {
        all << PartialRefundTenderRow{.key = key, .label = label, .refundable = cap(key), .amount = amount(key)};
    };
    fixed(kBalance, tr.balance);
    fixed(kWechat, tr.wechat);
    fixed(kAlipay, tr.alipay);
    fixed(kDouyin, tr.douyin);
    fixed(kUnion, tr.unionPay);
    fixed(kIccard, tr.iccard);
    fixed(kCash, tr.cash);
    for (const RefundCustomPayItem& r : customRows()) {
        const QString key = kCustomPrefix + QString::number(r.customPayType);
        all << PartialRefundTenderRow{
            .key = key, .label = r.payTypeText, .refundable = cap(key), .amount = amount(key), .customPayType = r.customPayType};
    }
    fixed(kOnAccount, tr.onAccount);
    fixed(kDeposit, tr.deposit);
    QList<PartialRefundTenderRow> shown;
    for (const PartialRefundTenderRow& r : all)
        if (r.refundable > 0) shown << r;
    return shown;
}

double PartialRefundTenders::cap(const QString& key) const { return caps_.value(key, 0); }

double PartialRefundTenders::amount(const QString& key) const { return amounts_.value(key, 0); }

// Example: 70 to spread, cash already holds 40, and "50" is typed for a tender capped at 60. The
// clamp leaves 50, the others leave 30, so 30 is stored and returned. A key without a cap stores
// nothing.
double PartialRefundTenders::type(const QString& key, const QString& text) {
    if (!caps_.contains(key)) return 0;
    const double cap = caps_.value(key);
    // std::clamp needs its upper bound not below the lower one; takeCalc guarantees that by never
    // storing a negative cap.
    double v = std::clamp(readAmount(text), 0.0, cap);
    if (key != kBalance) {
        double others = 0;
        for (auto it = amounts_.begin(); it != amounts_.end(); ++it)
            if (it.key() != kBalance && it.key() != key) others = sum(others, it.value());
        const double remaining = Decimal::subt(distributable_, others, 2);
        if (v > remaining) v = std::max(0.0, std::min(remaining, cap));
    }
    amounts_.insert(key, v);
    return v;
}

PartialRefundAmounts PartialRefundTenders::amounts() const {
    PartialRefundAmounts a{.balance = amount(kBalance),
                           .wechat = amount(kWechat),
                           .alipay = amount(kAlipay),
                           .iccard = amount(kIccard),
                           .cash = amount(kCash),
                           .onAccount = amount(kOnAccount),
                           .depositDeduct = amount(kDeposit),
                           .douyin = amount(kDouyin),
                           .unionPay = amount(kUnion)};
    // Each row is a copy, so clearing payPrice and writing the typed amount leaves calc_ as it
    // was. Rows with amount 0 are reported too.
    for (RefundCustomPayItem r : customRows()) {
        r.payPrice = 0;
        r.refundCustomPayPrice = amount(kCustomPrefix + QString::number(r.customPayType));
        a.custom << r;
    }
    a.total = enteredTotal();
    return a;
}

// Includes the balance: 30 from the balance and 70 over the other tenders give 100.
double PartialRefundTenders::enteredTotal() const {
    double customTotal = 0;
    for (const RefundCustomPayItem& r : customRows())
        customTotal = sum(customTotal, amount(kCustomPrefix + QString::number(r.customPayType)));
    double total = 0;
    for (double v : {amount(kBalance), amount(kWechat), amount(kAlipay), customTotal, amount(kCash), amount(kIccard),
                     amount(kOnAccount), amount(kDouyin), amount(kUnion), amount(kDeposit)})
        total = sum(total, v);
    return total;
}

}  // namespace kelo
