#pragma once
// What the online pay dialogs share: what they reach of the checkout (the
// customer display, the cash settings, the crash reporter's trail, the cancel
// and close-up of the sale, the Meituan lines of the bag), the status line
// and the amount bar they show, and the PayStatus a dialog closes with.
//
//   PayDialogEnv env{services, submit, &timers};
//   auto* line = new PayStatusLine;
//   line->setStatus(PayStatusTextType::warning, t().settlement.payDialog.requesting);
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/order_submit_rp.h"
#include "pages/settlement/flow/timer_source.h"
#include "utils/future.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class QLabel;

namespace kelo {

class KeloIconView;
class KeloParagraph;

struct PayDialogEnv {
    CheckoutServices services;
    QPointer<OrderSubmitRp> submit;
    TimerSource* timers = nullptr;  // none: the application's timers

    TimerSource& clock() const;
    CashSettings cashSettings() const;
    void display(const QString& key, const QVariantMap& value = {}) const;
    void breadcrumb(const QString& category, const QString& message, const Json& data, bool warning = false) const;
    // The bag's lines that carry a Meituan coupon; none in desk mode.
    QList<GoodsCartStruct> meituanLines() const;
    // Removes `lines` from the cart one after another, each removal finished
    // before the next starts (the cart engine refuses overlapping ones). The
    // bag is refreshed after each line, or once at the end (also without
    // lines) unless `refreshEach`.
    Future<bool> removeMeituanLines(QList<GoodsCartStruct> lines, bool refreshEach) const;
    void meituanVerifyReset() const;
    // The sale's order cancel and close-up; true at once without a checkout.
    Future<bool> orderCancel() const;
    Future<bool> closeUp(PayStatus status, PaySituation situation) const;
};

// A dialog's PayStatus as the route's result, and back.
QVariant payStatusResult(PayStatus status);
std::optional<PayStatus> payStatusOf(const QVariant& result);

// The store's currency symbol, a blank and the amount without trailing zeros.
QString payAmountText(const QWidget* context, double amount);

enum class PayStatusTextType { info, warning, success, error };

// One centred status line: the type's icon and at most two lines of text.
class PayStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit PayStatusLine(QWidget* parent = nullptr);
    void setStatus(PayStatusTextType type, const QString& text);
    PayStatusTextType type() const { return type_; }
    QString text() const;
    static QColor iconColor(PayStatusTextType type);
    static QColor textColor(PayStatusTextType type);

private:
    PayStatusTextType type_ = PayStatusTextType::info;
    QWidget* iconBox_ = nullptr;
    KeloIconView* icon_ = nullptr;
    QLabel* text_;
};

// "支付金额" on the left, the amount in the store's currency on the right.
class PayAmountBar : public QWidget {
    Q_OBJECT
public:
    explicit PayAmountBar(double amount, QWidget* parent = nullptr);
    QString amountText() const;

private:
    double amount_;
    QLabel* label_;
    QLabel* amountLabel_;
};

// The red lines of a cancel question, as its content.
QWidget* payAlertLines(const QStringList& lines, const QList<bool>& red);

// The question before a cancel that gives up the sale's Meituan coupons:
// true when the cashier confirmed (the close icon or "关闭" keeps them).
Future<bool> askMeituanCancel(const QWidget* context, const QString& firstLine);

}  // namespace kelo
