/*
 * Takes the cash handed over, works out the change, and either settles the order or records the
 * cash as part of the payment. The constructor fixes due_ once; after that keypad keys and quick
 * buttons alike go through priceChangeInsert, which updates received_ and change_ and has refresh
 * display them. confirm reads the same two fields. Reservation mode passes the amount to the
 * deposit flow, while the other modes write it into the request, re-price, and start the payment
 * once a good answer arrives and the cash covers due_.
 */
#include "pages/settlement/widgets/cash_pay_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/guards.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kContentWidth = KeypadDialogLayout::keypadSize.width();
constexpr int kBoxGap = 12;
constexpr QSize kQuickButton{140, 44};

// Cash carried over from earlier in this checkout (none in quick pay).
double carriedCash(const CheckoutNotifiers& checkout, bool quickPay) {
    // Quick pay ignores cash already in the request, so due_ is just the remaining price there. A
    // missing request also counts as no cash.
    if (quickPay || !checkout.request) return 0;
    const OrderConfirmReq& req = checkout.request->state();
    // The flag decides, not the amount: cash false with a cashPrice of 20 still carries 0.
    return req.cash.value_or(false) ? req.cashPrice.value_or(0) : 0;
}

}  // namespace

CashPayDialog::CashPayDialog(CheckoutNotifiers checkout, CashPayDialogArgs args, QWidget* parent)
    // The confirm starts a re-confirm and maybe the payment: one per tap window.
    : KeypadDialogLayout({.title = t().settlement.cashDialog.title,
                          .height = dialogHeight,
                          .onConfirm = [this] { clickLock([this] { confirm(); }); }},
                         parent),
      checkout_(std::move(checkout)),
      args_(args) {
    const double carried = carriedCash(checkout_, args_.isQuickPay);
    // confirm overwrites the recorded cash instead of adding to it, so the earlier amount has to
    // be added back here. With 30 remaining and 20 carried, due_ is 50 and the field opens at 20.
    due_ = addMoney(checkout_.remainPayPrice(), carried);
    received_ = carried > 0 ? carried : due_;

    auto* content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(12);

    const int boxWidth = (kContentWidth - kBoxGap) / 2;
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(kBoxGap);
    amount_ = new KeypadAmountField({.initial = received_});
    boxes->addWidget(new TextInputLayout({.label = t().settlement.cashDialog.cash, .width = boxWidth}, amount_));
    change_label_ = keloLabel(QString(), 20, 600, KeloColor::text, nullptr);
    change_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* changeBox = new TextInputLayout({.label = t().settlement.cashDialog.change, .width = boxWidth}, change_label_);
    changeBox->setObjectName(QStringLiteral("cashChange"));
    boxes->addWidget(changeBox);
    column->addLayout(boxes);

    auto* quickRow = new QHBoxLayout;
    quickRow->setSpacing((kContentWidth - 3 * kQuickButton.width()) / 2);
    for (double value : quickAmounts) {
        auto* button = new KeloButton({.type = KeloButtonType::outline, .size = kQuickButton, .fontSize = 16});
        // The plain number is what the button sends as its key; the text on the button is the
        // formatted currency set in refresh.
        const QString key = Decimal::dropZero(Number(value));
        connect(button, &KeloButton::tapped, this,
                [this, key] { priceChangeInsert(key, KeloKeyboardKeyType::wholeNum); });
        quick_ << button;
        quickRow->addWidget(button);
    }
    column->addLayout(quickRow);
    setContent(content);

    connect(this, &KeypadDialogLayout::key, this, &CashPayDialog::priceChangeInsert);
    keepFocusOn(amount_->field()->editor());
    // Bound last, because refresh writes to the change label and the quick buttons created above.
    bindTexts(this, [this](const Translations&) { refresh(); });
}

QString CashPayDialog::changeText() const { return change_label_->text(); }

void CashPayDialog::priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType) {
    amount_->applyKey(keyText, keyType);
    received_ = amount_->amount();
    // Change never goes below zero: 50 received on 37.5 due gives 12.5, and 20 on 37.5 gives 0.
    // Both fields must be up to date before refresh, which only displays them.
    change_ = received_ > due_ ? subtractMoney(received_, due_) : 0;
    refresh();
}

void CashPayDialog::refresh() {
    change_label_->setText(Decimal::dropZero(Number(change_)));
    // An exact amount counts as covering, the same comparison confirm uses to decide on payment.
    confirmButton()->setText(received_ >= due_ ? t().settlement.cashDialog.settle : t().common.confirm);
    ProviderScope* scope = ProviderScope::of(this);
    // quick_ was filled by looping over quickAmounts, so one index fits both; keep the two in the
    // same order.
    for (int i = 0; i < quick_.size(); ++i) quick_[i]->setText(CurrencyFormat::formatByRef(scope, Number(quickAmounts[i])));
}

void CashPayDialog::confirm() {
    // These two modes take no part payment. Short cash shows a message and leaves the dialog open
    // with nothing recorded.
    if ((args_.isQuickPay || args_.isReserveOrder) && received_ < due_) {
        KeloNavigator::showToast(this, args_.isReserveOrder ? t().settlement.cashDialog.singleCashMinError
                                                             : t().settlement.cashDialog.quickCashMinError,
                                 2000);
        return;
    }
    if (args_.isReserveOrder) {
        // Reservation mode returns before the request is touched. Without a reserve notifier the
        // dialog just closes.
        if (checkout_.reserve)
            checkout_.reserve->handleOrderSubmitSuccess(
                {.direct = true, .payments = {}, .cashPrice = received_, .payType = 4});
        KeloNavigator::pop(this);
        return;
    }
    if (!checkout_.request || !checkout_.confirm) {
        KeloNavigator::pop(this);
        return;
    }
    OrderConfirmReq& req = checkout_.request->state();
    // Zero cash clears the flag, so carriedCash finds nothing next time and the dialog proposes
    // the full amount due again.
    req.cash = received_ > 0;
    req.cashPrice = received_;
    req.giveChangePrice = change_;
    // Decided now and captured by value, so keys pressed while the re-confirm is running cannot
    // change whether the payment starts. When nothing is due, zero cash covers it too.
    const bool covers = received_ >= due_;
    const PaySituation situation = args_.isQuickPay ? PaySituation::quickPay : PaySituation::normalPay;
    // Guarded by the dialog: one closed meanwhile does nothing further.
    checkout_.confirm->orderConfirm().then(this, [this, covers, situation](const OrderConfirmInterface& answer) {
        // The payment runs on after the dialog has closed.
        if (covers && answer.code == 0 && checkout_.submit) checkout_.submit->startOrderPay(situation);
        // Runs after a failed answer as well; a non-zero code only keeps the payment from
        // starting.
        KeloNavigator::pop(this);
    });
}

Future<QVariant> showCashPayDialog(const QWidget* context, CheckoutNotifiers checkout, CashPayDialogArgs args) {
    return KeloNavigator::showDialog(context, new CashPayDialog(std::move(checkout), args));
}

}  // namespace kelo

#include "moc_cash_pay_dialog.cpp"
