/*
 * Builds the confirmation for voiding one order and sends the void request when the cashier
 * confirms. The constructor fills every label and tender row once from the list item; afterwards
 * only the id is needed. Confirm runs through handleOrderNullify, where busy_ holds back a second
 * request until the first is answered. A refusal leaves the dialog open, while any other answer
 * closes it and puts a toast on the route stack.
 */
#include "pages/order/dialogs/order_nullify_dialog.h"

#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kNullifyTitleRow{0xF7, 0xF8, 0xFA};

}  // namespace

OrderNullifyDialog::OrderNullifyDialog(const OrderListItem& order, ProviderScope* ref, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), id_(order.id) {
    const auto& tr = t().order.nullifyDialog;
    const auto& pay = t().order.common.paymentTypes;
    // The fallback must come before the money lambda, which copies the pointer as it stands at
    // that moment.
    if (!ref) ref = ProviderScope::of(parent);
    auto money = [ref](double v) { return CurrencyFormat::formatByRef(ref, Number(v)); };

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins()}, column));

    QString amount = money(order.shouldPrice);
    // The fees are notes beside the total and are not added to it. With shouldPrice 50,
    // deliveryPrice 5 and the other fees 0, the label reads the formatted 50, a space and the
    // delivery note for 5.
    if (order.deliveryPrice > 0) amount += QStringLiteral(" ") + tr.includedDeliveryFee(money(order.deliveryPrice));
    if (order.packPrice > 0) amount += QStringLiteral(" ") + tr.includedPackFee(money(order.packPrice));
    if (order.servicePrice > 0) amount += QStringLiteral(" ") + tr.includedServiceFee(money(order.servicePrice));
    const QString& colon = t().widgets.calendarFilter.labelColon;  // "：" in Chinese, ": " in English
    auto* amountRow = new QWidget(column);
    auto* ah = new QHBoxLayout(amountRow);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->setSpacing(0);
    ah->addWidget(keloLabel(tr.payAmount + colon, 14, 400, KeloColor::text, amountRow), 0, Qt::AlignTop);
    amount_ = keloLabel(amount, 14, 400, KeloColor::danger, amountRow);
    amount_->setWordWrap(true);
    ah->addWidget(amount_, 1);
    v->addWidget(amountRow);
    v->addSpacing(10);

    auto* countRow = new QWidget(column);
    auto* ch = new QHBoxLayout(countRow);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(0);
    ch->addWidget(keloLabel(tr.goodsCount + colon, 14, 400, KeloColor::text, countRow));
    // An order without a goods count shows 0.
    count_ = keloLabel(QString::number(order.goodsCount.value_or(0)), 14, 400, KeloColor::danger, countRow);
    ch->addWidget(count_, 1);
    v->addWidget(countRow);
    v->addSpacing(12);

    auto* title = new QWidget(column);
    title->setFixedHeight(40);
    // A plain QWidget does not paint its palette's window colour over its parent by itself;
    // without this the title row would have no background.
    title->setAutoFillBackground(true);
    QPalette pal = title->palette();
    pal.setColor(QPalette::Window, kNullifyTitleRow);
    title->setPalette(pal);
    auto* th = new QHBoxLayout(title);
    th->setContentsMargins(12, 0, 12, 0);
    th->addWidget(keloLabel(tr.paymentDetails, 14, 500, KeloColor::text, title));
    th->addStretch(1);
    th->addWidget(keloLabel(CurrencyFormat::runtimeCurrencyTextByRef(ref, tr.amountDetails), 14, 400, KeloColor::danger,
                            title));
    v->addWidget(title);
    v->addSpacing(10);

    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the viewport's width, so the amounts stay at the right edge.
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(12, 0, 12, 0);
    lv->setSpacing(0);
    // Adds one tender row, or nothing when the value is zero, negative or not a number. With cash
    // 30, change 5 and all else 0, two rows appear: cash, then change.
    auto addRow = [&](const QString& rowTitle, double value) {
        if (!(value > 0)) return;
        auto* amountLabel = keloLabel(money(value), 14, 400, KeloColor::text, nullptr);
        auto* row = new SettlementInfoItem({.title = rowTitle, .value = value, .valueWidget = amountLabel}, list);
        lv->addWidget(row);
        // Both lists grow together here, so the same index means the same row in rows_ and
        // tenderTexts_. The text is taken from the label and therefore matches what is on screen.
        rows_ << row;
        tenderTexts_ << QString(rowTitle + u'=' + amountLabel->text());
    };
    addRow(pay.wechat, order.wechatPrice);
    addRow(pay.alipay, order.alipayPrice);
    addRow(pay.unionPay, order.unionPrice);
    addRow(pay.cash, order.cashPrice);
    // Change given is a row of its own under cash; the cash amount above is not reduced by it.
    addRow(tr.change, order.giveChangePrice);
    addRow(pay.balance, order.balancePrice);
    // The three custom pay fields of the order are turned into separate items, each passing the
    // same check for a positive value.
    for (const CustomPayItem& custom : customPayItems(order.customPayData, order.customPayName, order.customPayPrice))
        addRow(custom.customPayName, custom.customPayPrice);
    addRow(pay.iccard, order.iccardPrice);
    addRow(pay.onAccount, order.onAccountPrice);
    lv->addStretch(1);
    scroll->setWidget(list);
    // Only the tender list stretches, so a long list scrolls while the warning and the buttons
    // keep their place.
    v->addWidget(scroll, 1);
    v->addSpacing(8);

    QFont warnFont;
    warnFont.setPixelSize(12);
    v->addWidget(new KeloParagraph(tr.warning, warnFont, KeloColor::danger, 18, column));

    footer_ = new KeloDialogFooter(
        {.onConfirm = [this] { handleOrderNullify(); }, .onCancel = [this] { KeloNavigator::pop(this); }}, column);
    v->addWidget(footer_);
    setChild(column);
}

QString OrderNullifyDialog::amountText() const { return amount_->text(); }
QString OrderNullifyDialog::goodsCountText() const { return count_->text(); }
QList<SettlementInfoItem*> OrderNullifyDialog::tenderRows() const { return rows_; }

void OrderNullifyDialog::handleOrderNullify() {
    if (busy_) return;
    busy_ = true;
    OrderApi().orderNullify(id_).then(this, [this](const ApiOutcome<BaseApiModel>& answer) {
        // Released before the answer is examined, so that after a refusal the cashier can confirm
        // again in the same dialog.
        busy_ = false;
        if (answer.refusal()) return;  // the HTTP client has shown why
        // Lost on the way back, it may have voided the order: the dialog
        // closes without marking the row, and the cashier is told to check.
        QPointer<KeloRouteStack> stack = KeloRouteStack::of(this);
        // Only a reply with a taken body counts as voided and closes with 1. Otherwise the pop
        // carries no such result and the toast says the outcome is unknown.
        const bool voided = answer.taken() != nullptr;
        if (voided) KeloNavigator::pop(this, 1);
        else KeloNavigator::pop(this);
        // The stack was looked up before the pop, while this dialog was still on it. The QPointer
        // turns null if the stack is destroyed meanwhile, and the toast is then skipped.
        if (stack) stack->showToast(voided ? t().order.nullifyDialog.operationSuccess : t().order.nullifyDialog.outcomeUnknown);
    });
}

// The dialog is created without a parent, so its own fallback would have nothing to search from;
// the scope has to be taken from the context here.
Future<DialogResult> showOrderNullifyDialog(const QWidget* context, const OrderListItem& order) {
    return toDialogResult(KeloNavigator::showDialog(context, new OrderNullifyDialog(order, ProviderScope::of(context))));
}

}  // namespace kelo

#include "moc_order_nullify_dialog.cpp"
