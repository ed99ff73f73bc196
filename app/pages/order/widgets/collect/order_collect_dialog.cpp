/*
 * Collects what an existing order still owes: it loads the amount and the usable pay methods,
 * gathers payments in entries_ and posts them to the back-end. Offline tiles add an entry through
 * upsertPayEntry; online tiles post the entries first and take the rest through a QR or scan
 * dialog backed by a status poll. Proven success passes markPaymentSucceeded, which announces it
 * once, and ends in completeCollectSuccess, which pops with kSuccess. submitting_ locks the screen
 * during a collect, while payAttempt_, pollGeneration_ and readFirst_ keep late or lost answers
 * from being taken for the present state.
 */
#include "pages/order/widgets/collect/order_collect_dialog.h"

#include "pages/on_account/api/on_account_apis.h"

#include "i18n/label_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/order/api/order_api.h"
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/order/widgets/collect/order_collect_screen_data.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "pages/settlement/widgets/on_account_dialogs.h"
#include "pages/settlement/widgets/pay_dialog_parts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/cash_box/cash_box.h"
#include "utils/crash/sentry.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcCollect, "kelo.order_collect")

const QColor kCollectBody{0xF2, 0xF3, 0xF5};
// fromRgba reads 0xAARRGGBB, so the leading FF is full opacity.
const QColor kCollectTileBlue = QColor::fromRgba(0xFF4787F0);
const QColor kCollectCustomFill = QColor::fromRgba(0xFFDADEFF);
constexpr int kCollectPanelGap = 20;
constexpr int kCollectErrorCode = 400000;  // the pay call's "cancelled"

// The two modes of the online payment. onlineAttempt tests only for kCollectQr; the other value
// falls through to the scan dialog.
const QString kCollectScan = u"wechatScanned"_s;
const QString kCollectQr = u"wechatPrimaryScan"_s;
const QString kCollectOnAccountPermission = u"CheckstandPay.onAccount"_s;

// A rounded fill: the light-grey body under the white frame, and its white panels.
class CollectFill : public QWidget {
public:
    explicit CollectFill(QColor fill, QWidget* parent = nullptr) : QWidget(parent), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        p.drawRoundedRect(rect(), 8, 8);
    }

private:
    QColor fill_;
};

class CollectTapLabel : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;
};

bool collectHas(const QList<qint64>& list, qint64 v) { return list.contains(v); }

}  // namespace

// The result this dialog pops with when the order needs no more collecting, both after a proven
// collect and from closeAsPaidUnproven. Cancel pops without it.
const QString OrderCollectDialog::kSuccess = u"success"_s;

// --- Environment ----------------------------------------------------------------

OrderCollectEnv orderCollectEnvOf(ProviderScope* scope) {
    // Wraps the app-wide providers in callbacks. They are held by QPointer because the callbacks
    // may outlive the scope; once a provider is gone, or without a scope, its reads give empty
    // lists or default settings and its sends do nothing. The settings are read at each call, so a
    // change made while the dialog is open takes effect.
    OrderCollectEnv env;
    QPointer<GlobalNotifier> global;
    QPointer<SecondScreenUtils> screen;
    QPointer<AccountPermRp> perms;
    QPointer<PaySettingsRp> pay;
    if (scope) {
        global = scope->read(globalNotifierRiver);
        screen = scope->read(secondScreenUtils);
        perms = scope->read(accountPermRpProvider);
        pay = scope->read(paySettingsRpProvider);
        env.customPayments = scope->read(customPaymentListRpProvider);
    }
    env.services.display = [screen](const QString& key, const QVariantMap& value) {
        if (screen) screen->sendDataToSecondScreen(key, value);
    };
    env.services.cashSettings = [global] { return global ? global->cashSettings : CashSettings{}; };
    QPointer<ProviderScope> ref(scope);
    env.services.openCashBox = [ref] { openCashBox(ref.data()); };
    env.services.insertCashOkNotice = [global](const QString& price) {
        if (global) global->mqttInsertCashOkNotice(price);
    };
    env.services.reportError = [](const QString& message, const Json& hint) { sentryCaptureError(message, QString(), hint); };
    env.reportError = [](const QString& message, const QString& error, const Json& hint) {
        sentryCaptureError(message, error, hint);
    };
    env.permissions = [perms] { return perms ? QStringList(perms->state()) : QStringList{}; };
    env.paySettings = [pay] { return pay ? pay->state() : PaySettings{}; };
    QPointer<IcCardReaderSettingsRp> reader(scope ? scope->read(icCardReaderSettingsRpProvider) : nullptr);
    env.icCardReader = [reader] { return reader ? reader->state() : IcCardReaderSettings{}; };
    return env;
}

// --- Opening --------------------------------------------------------------------

OrderCollectDialog::OrderCollectDialog(OrderDetailModel order, OrderCollectEnv env, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), order_(std::move(order)), env_(std::move(env)) {
    // Provisional: applyCollectInfo replaces it with the price the back-end reports.
    entries_.setPayPrice(order_.shouldPrice);
    // Without a shared list from the caller the dialog keeps its own. ownCustomPayments_ owns it
    // and env_ only points to it, so later code reads one pointer in both cases.
    if (!env_.customPayments) {
        ownCustomPayments_ = std::make_unique<PaymentCustomRp>();
        env_.customPayments = ownCustomPayments_.get();
    }
    // Has to come before the connection and the fetch, whose answers call rebuildTiles and need
    // the tile layout. The connection in turn stands before fetch, so an answer that comes at once
    // is not missed.
    buildScreen();
    connect(env_.customPayments.data(), &Notifier::changed, this, [this] { rebuildTiles(); });
    env_.customPayments->fetch();
    const QStringList perms = env_.permissions ? env_.permissions() : QStringList{};
    const PaySettings pay = env_.paySettings ? env_.paySettings() : PaySettings{};
    if (perms.contains(kCollectOnAccountPermission) && pay.isOnAccountEnabled) {
        // Asked only with both the permission and the setting. Until the answer is 1 the
        // on-account tile stays away; the rebuild then adds it beside the tiles already shown.
        OnAccountApi().personOnAccountGet().then(this, [this](qint64 personOnAccount) {
            if (!mounted()) return;
            personOnAccount_ = personOnAccount;
            rebuildTiles();
        });
    }
    // After the dialog is on the screen: the reader's server, the display, the load.
    QTimer::singleShot(0, this, [this] {
        if (!mounted()) return;
        // Looked up here and not in the constructor, because the dialog is constructed before the
        // navigator puts it on a route.
        stack_ = KeloRouteStack::of(this);
        const IcCardReaderSettings reader = env_.icCardReader ? env_.icCardReader() : IcCardReaderSettings{};
        if (!icCardServer_) {
            auto address = env_.icCardServerAddress ? env_.icCardServerAddress : std::function<QString()>([] {
                return TcpServer::lanAddress();
            });
            // The server passes card reads to icCardRelay_, the same relay icCardPaymentPay hands
            // to its dialog. That is how a read made at the reader arrives in the open card
            // dialog.
            icCardServer_ = std::make_unique<IcCardReaderServer>(icCardRelay_, env_.icCardServer, std::move(address));
        }
        icCardServer_->init(reader);
        // Sent now with the order's own price, so the customer display does not wait for the load;
        // applyCollectInfo sends both messages again with the loaded price.
        sendSettlementToSecondScreen();
        fetchCollectInfo();
    });
}

// deactivate returns at once if the dialog was hidden before, so the poll is stopped again here
// for one started since.
OrderCollectDialog::~OrderCollectDialog() {
    deactivate();
    stopPayStatusCheck();
}

// A hide of the dialog alone, with its parent still visible, does not tear anything down.
void OrderCollectDialog::hideEvent(QHideEvent* event) {
    KeloDialogLayout::hideEvent(event);
    // The route's surface was hidden: the dialog has left the screen.
    if (parentWidget() && !parentWidget()->isVisible()) deactivate();
}

// Runs its body once, whether the hide or the destructor comes first, and releases what reaches
// beyond the dialog: the reader's server, the customer display, the timers and the loading
// overlay.
void OrderCollectDialog::deactivate() {
    if (deactivated_) return;
    deactivated_ = true;
    // The reader's port is freed and no card read reaches a closed dialog.
    if (icCardServer_) {
        icCardServer_->stop();
        icCardServer_.reset();
    }
    display(u"closeBusy"_s);
    timers().cancel(autoBackTimer_);
    autoBackTimer_ = 0;
    stopPayStatusCheck();
    if (loadingShown_) {
        // The overlay is taken down in the next event-loop turn, so the route stack is not changed
        // from inside a hide event or the destructor. The dialog may be gone by then, so the
        // lambda holds only the stack and not `this`.
        QPointer<KeloRouteStack> stack = stack_;
        loadingShown_ = false;
        QTimer::singleShot(0, stack.data(), [stack] {
            if (stack) stack->hideLoading();
        });
    }
}

// A timer has to be cancelled at the source that started it, so starting and cancelling both go
// through here.
TimerSource& OrderCollectDialog::timers() const { return env_.timers ? *env_.timers : QtTimerSource::shared(); }

// The built-in dialogs are made on first use, with this dialog as their context; ones given in the
// environment win and stay owned by the caller.
PayDialogs& OrderCollectDialog::payDialogs() {
    if (env_.payDialogs) return *env_.payDialogs;
    if (!ownDialogs_) {
        ownDialogs_ = std::make_unique<NavigatorPayDialogs>(env_.services, timers());
        ownDialogs_->setContext(this);
    }
    return *ownDialogs_;
}

CashSettings OrderCollectDialog::cashSettings() const {
    return env_.services.cashSettings ? env_.services.cashSettings() : CashSettings{};
}

QList<CustomPayment> OrderCollectDialog::customMethods() const {
    return env_.customPayments ? env_.customPayments->state() : QList<CustomPayment>{};
}

// Puts the symbol before a fixed two decimals: 1288.5 becomes the symbol and "1288.50".
QString OrderCollectDialog::money(double amount) const {
    return CurrencyFormat::symbolByRef(ProviderScope::of(this)) + QString::number(amount, 'f', 2);
}

Json OrderCollectDialog::orderHint() const { return Json::object({{u"orderId"_s, Json(order_.id)}}); }

void OrderCollectDialog::display(const QString& key, const QVariantMap& value) const {
    if (env_.services.display) env_.services.display(key, value);
}

// stack_ is empty until the first event-loop turn after construction; before that the toast finds
// its place through this widget.
void OrderCollectDialog::toast(const QString& text) const {
    if (stack_) stack_->showToast(text);
    else KeloNavigator::showToast(this, text);
}

// Remembers that the overlay is up, so deactivate can remove it when the dialog closes in the
// middle of a request.
void OrderCollectDialog::showLoading() {
    if (!stack_) stack_ = KeloRouteStack::of(this);
    loadingShown_ = true;
    if (stack_) stack_->showLoading(t().deposit.common.pleaseWait);
}

void OrderCollectDialog::hideLoading() {
    loadingShown_ = false;
    if (stack_) stack_->hideLoading();
}

// Logs and reports the error with the order id and shows the general network toast while the
// dialog is still up. It leaves the overlay and the submitting_ lock alone; the caller has to
// release those.
void OrderCollectDialog::reportPaymentError(const QString& error, const QString& message) {
    qCWarning(lcCollect) << "collect error" << error;
    if (env_.reportError) env_.reportError(message.isEmpty() ? u"订单收款异常"_s : message, error, orderHint());
    if (mounted()) toast(t().settlement.runtime.networkError);
}

void OrderCollectDialog::sendSettlementToSecondScreen() {
    display(u"settlementGoods"_s, orderCollectGoodsMessage(order_));
    display(u"settlementPrice"_s, orderCollectPriceMessage(order_, entries_.payPrice()));
}

// --- Screen ---------------------------------------------------------------------

void OrderCollectDialog::buildScreen() {
    // Creates the fixed widgets once, with empty texts. The amount rows and the tiles are not made
    // here but by rebuildRows and rebuildTiles, through the two keyed-children helpers set up on
    // the way.
    auto* body = new CollectFill(kCollectBody);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 0, 20, 16);
    column->setSpacing(0);

    title_ = keloLabel(QString(), 18, 600, KeloColor::text, nullptr);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFixedHeight(60);
    column->addWidget(title_);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(kCollectPanelGap);
    // Left: the amount rows over the fixed remainder strip.
    left_ = new CollectFill(KeloColor::white);
    left_->setFixedSize(kPanelSize);
    auto* leftColumn = new QVBoxLayout(left_);
    leftColumn->setContentsMargins(16, 12, 16, 12);
    leftColumn->setSpacing(8);
    auto* rowsScroll = new QScrollArea;
    rowsScroll->setFrameShape(QFrame::NoFrame);
    rowsScroll->setWidgetResizable(true);
    // Without a background of its own the viewport lets the panel's rounded white fill show
    // through.
    rowsScroll->viewport()->setAutoFillBackground(false);
    auto* rowsHost = new QWidget;
    rowsHost->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(rowsHost);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(12);
    rows_->addStretch(1);
    rowChildren_ = new KeloKeyedChildren(rows_, this);
    rowsScroll->setWidget(rowsHost);
    keloTouchScroll(rowsScroll);
    // The stretch gives the rows all spare height, so the remainder strip stays at the bottom
    // however long the list grows.
    leftColumn->addWidget(rowsScroll, 1);
    auto* strip = new QHBoxLayout;
    remainingLabel_ = keloLabel(QString(), 16, 600, KeloColor::text, nullptr);
    remaining_ = keloLabel(QString(), 28, 700, KeloColor::danger, nullptr);
    remaining_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strip->addWidget(remainingLabel_);
    strip->addStretch(1);
    strip->addWidget(remaining_);
    leftColumn->addLayout(strip);
    panels->addWidget(left_);

    // Right: the pay-method tiles, wrapped and scrolling.
    right_ = new CollectFill(KeloColor::white);
    right_->setFixedSize(kPanelSize);
    auto* rightColumn = new QVBoxLayout(right_);
    // 12 at the sides: four 60-wide tiles 32 apart fill the 336 left.
    rightColumn->setContentsMargins(12, 16, 12, 16);
    auto* tilesScroll = new QScrollArea;
    tilesScroll->setFrameShape(QFrame::NoFrame);
    tilesScroll->setWidgetResizable(true);
    tilesScroll->viewport()->setAutoFillBackground(false);
    auto* tilesHost = new QWidget;
    tilesHost->setAutoFillBackground(false);
    flow_ = new KeloFlowLayout(tilesHost, 32, 12);
    tilesKeyed_ = new KeloKeyedChildren(flow_, this);
    tilesScroll->setWidget(tilesHost);
    keloTouchScroll(tilesScroll);
    rightColumn->addWidget(tilesScroll);
    panels->addWidget(right_);
    column->addLayout(panels);
    column->addSpacing(16);

    // Bottom bar.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(12);
    printBox_ = new KeloCheckbox({.checked = printReceipt_});
    // printReceipt_ is the one truth: the signal's value is ignored, the flag is flipped and
    // written back to the box. A tap on the label beside it does the same, so the two cannot drift
    // apart.
    connect(printBox_, &KeloCheckbox::changed, this, [this](bool) {
        printReceipt_ = !printReceipt_;
        printBox_->setChecked(printReceipt_);
    });
    bar->addWidget(printBox_);
    auto* printTap = new CollectTapLabel;
    auto* printTapLayout = new QHBoxLayout(printTap);
    printTapLayout->setContentsMargins(0, 0, 0, 0);
    printLabel_ = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
    printTapLayout->addWidget(printLabel_);
    connect(printTap, &KeloTapArea::tapped, this, [this] {
        printReceipt_ = !printReceipt_;
        printBox_->setChecked(printReceipt_);
    });
    bar->addWidget(printTap);
    bar->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .size = kCancelSize});
    // Ignored while a collect is running, so the dialog does not go away before its outcome is
    // known.
    connect(cancel_, &KeloButton::tapped, this, [this] {
        if (!submitting_) KeloNavigator::pop(this);
    });
    bar->addWidget(cancel_);
    pay_ = new KeloButton({.type = KeloButtonType::primary, .size = kPaySize});
    // Doubles as the retry button: after a failed load loaded_ is still false and a tap loads the
    // collect information again instead of settling.
    connect(pay_, &KeloButton::tapped, this, [this] {
        if (submitting_) return;
        if (loaded_) handleSettle();
        else fetchCollectInfo();
    });
    bar->addWidget(pay_);
    column->addLayout(bar);

    setPadding(QMargins(0, 0, 0, 0));
    setChild(body);
    // Comes last because the callback writes to widgets made above. Rows and tiles carry
    // translated text too, so a language switch rebuilds both.
    bindTexts(this, [this](const Translations& tr) {
        title_->setText(tr.order.operator_.collectTitle);
        remainingLabel_->setText(tr.settlement.orderInfo.remainingPay);
        printLabel_->setText(tr.order.operator_.printReceipt);
        cancel_->setText(tr.order.operator_.cancel);
        pay_->setText(tr.settlement.cashDialog.settle);
        rebuildRows();
        rebuildTiles();
    });
}

// Lists the price to pay first, then one row with a minus for each entry, then the change when
// there is some, and refreshes the remainder and the pay button. Call it after each change to
// entries_, since nothing here watches them.
void OrderCollectDialog::rebuildRows() {
    // A row shows its record and removes exactly that entry: keyed by all of
    // it, so the rows that stay keep their widgets (a press on a remove
    // button outlives a payment added meanwhile).
    struct Row {
        QString label, amount;
        bool head = false;
        std::optional<CollectPayEntry> entry;
    };
    const auto& tr = t();
    QList<Row> rows;
    rows.append({tr.settlement.orderInfo.needPay, money(entries_.payPrice()), true, std::nullopt});
    for (const CollectPayEntry& e : entries_.entries()) rows.append({e.name, u'-' + money(e.amount), false, e});
    if (entries_.giveChangePrice() > 0)
        rows.append({tr.settlement.cashDialog.change, money(entries_.giveChangePrice()), false, std::nullopt});
    QStringList keys;
    rowTexts_.clear();
    for (const Row& r : std::as_const(rows)) {
        QString key = r.label + u'\n' + r.amount + u'\n' + QString::number(r.head);
        // 17 significant digits tell any two doubles apart. Amounts of 10.001 and 10.002 both read
        // "10.00" on screen but get different keys, so a kept row cannot hold a remove button for
        // another entry.
        if (r.entry)
            key += u'\n' + QStringList{QString::number(int(r.entry->kind)), QString::number(r.entry->amount, 'g', 17),
                                        QString::number(r.entry->payType), QString::number(r.entry->received, 'g', 17),
                                        QString::number(r.entry->onAccountPersonId), r.entry->onAccountRemark,
                                        QString::number(r.entry->iccardId)}
                                  .join(u'\n');
        keys << key;
        rowTexts_ << r.label + u'=' + r.amount;
    }
    // The builder reads `rows` by reference, so it may run only during this update. What a row
    // needs later, its entry above all, is copied into the button's closure.
    rowChildren_->update(keys, [this, &rows](int i) {
        const Row& r = rows[i];
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        QLabel* name = keloLabel(r.label, 14, r.head ? 600 : 400, KeloColor::text, nullptr);
        // Names can come from the back-end, as those of custom methods do; plain text keeps markup
        // in them from being interpreted.
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        h->addWidget(name, 1);
        QLabel* value = keloLabel(r.amount, 14, r.head ? 600 : 400, r.head ? KeloColor::danger : KeloColor::text, nullptr);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(value);
        if (r.entry) {
            auto* remove = new KeloGlyphButton(KeloIcon::close, 16, KeloColor::secondaryText);
            // The name by which the loop below finds the button again, also in rows kept from an
            // earlier update, for which the builder did not run.
            remove->setObjectName(QStringLiteral("collectEntryRemove"));
            remove->setFixedSize(24, 24);
            const CollectPayEntry e = *r.entry;
            connect(remove, &KeloTapArea::tapped, this, [this, e] { removePayEntry(e); });
            h->addWidget(remove);
        }
        return row;
    });
    // Collected from the rows as they stand now. Rows without an entry have no button and are
    // skipped, so index 0 is the first payment and not the price row.
    removeButtons_.clear();
    for (QWidget* row : rowChildren_->children())
        if (QWidget* remove = row->findChild<QWidget*>(QStringLiteral("collectEntryRemove"))) removeButtons_ << remove;
    // An overpaid order shows 0.00 here and not a negative remainder.
    remaining_->setText(money(std::max(0.0, entries_.remainingPrice())));
    refreshPayButton();
}

// Grey is only a colour: with a rest to pay the button can still be tapped, and handleSettle then
// tells what is missing. Only a running collect disables it, together with Cancel.
void OrderCollectDialog::refreshPayButton() {
    KeloButtonSpec spec = pay_->spec();
    spec.fillColor = payButtonGrey() ? KeloColor::placeholder : QColor();
    spec.disabled = submitting_;
    pay_->setSpec(spec);
    cancel_->setButtonDisabled(submitting_);
}

bool OrderCollectDialog::payButtonGrey() const { return entries_.remainingPrice() > 0; }

// Decides which methods are offered, in the order they appear on screen. With payment ways 1, 2
// and 3, payments 4 and 2, no member and both online settings on, it shows scan, QR, IC card and
// cash, then the custom methods. The guard covers a call that comes before the layout exists.
void OrderCollectDialog::rebuildTiles() {
    if (!flow_) return;
    const auto& tr = t().settlement.payment;
    const PaySettings pay = env_.paySettings ? env_.paySettings() : PaySettings{};
    const QStringList perms = env_.permissions ? env_.permissions() : QStringList{};
    // The tiles are keyed by what they pay with: the answers that come after
    // the dialog shows (the custom methods, the on-account persons, the
    // collect information) keep the tiles there are, so a press on one lands;
    // a language switch sets their captions.
    QStringList keys;
    QList<SettlementOperatorBtnSpec> specs;
    // Appends to both lists at once; the key and the spec of a tile must share an index.
    auto iconTile = [&](const QString& key, KeloGlyph icon, const QString& label, std::function<void()> onTap) {
        keys << key;
        specs << SettlementOperatorBtnSpec{.icon = icon, .iconColor = KeloColor::onPrimary, .label = label,
                                           .backgroundColor = kCollectTileBlue, .onTap = std::move(onTap)};
    };
    if (collectHas(paymentWay_, 3) && !payments_.isEmpty() && pay.isScanPayEnabled)
        iconTile(u"scan"_s, KeloIcon::scanPay, tr.scanPay, [this] { thirdPaymentPay(kCollectScan); });
    if (collectHas(paymentWay_, 2) && !payments_.isEmpty() && pay.isPaymentCodeEnabled)
        iconTile(u"qr"_s, KeloIcon::payQr, tr.showPayCode, [this] { thirdPaymentPay(kCollectQr); });
    // Any member gets this tile, even when the balance cannot be used: the tap then tells the
    // reason, which a missing tile could not.
    if (memberId_ > 0) iconTile(u"balance"_s, KeloIcon::wallet, tr.balancePay, [this] { balancePaymentPay(); });
    iconTile(u"icCard"_s, KeloIcon::icCard, tr.icCardPay, [this] { icCardPaymentPay(); });
    if (collectHas(paymentWay_, 1)) iconTile(u"cash"_s, KeloIcon::payBalance, tr.cashPay, [this] { cashPaymentPay(); });
    if (perms.contains(kCollectOnAccountPermission) && pay.isOnAccountEnabled && personOnAccount_ == 1)
        iconTile(u"onAccount"_s, KeloIcon::onAccount, tr.onAccountPay, [this] { onAccountPay(); });
    for (const CustomPayment& m : customMethods()) {
        // A method is its record: another record, another tile.
        keys << u"custom|"_s + QString::fromUtf8(json::toText(m));
        specs << SettlementOperatorBtnSpec{.label = m.name, .backgroundColor = kCollectCustomFill,
                                           .onTap = [this, m] { customPaymentPay(m); }};
    }
    // tiles_ is taken anew after each update, so the lookups by label see only the present tiles.
    tiles_ = SettlementOperatorBtn::showTiles(*tilesKeyed_, keys, specs);
}

QStringList OrderCollectDialog::rowTexts() const { return rowTexts_; }
QWidget* OrderCollectDialog::printLabel() const { return printLabel_; }
QString OrderCollectDialog::remainingText() const { return remaining_->text(); }

QStringList OrderCollectDialog::tileLabels() const {
    QStringList out;
    for (SettlementOperatorBtn* b : tiles_) out << b->label();
    return out;
}

// The first tile with this caption, or null. Captions follow the language, so a lookup has to use
// the current one.
SettlementOperatorBtn* OrderCollectDialog::tile(const QString& label) const {
    for (SettlementOperatorBtn* b : tiles_)
        if (b->label() == label) return b;
    return nullptr;
}

QWidget* OrderCollectDialog::entryRemoveButton(int index) const {
    return index >= 0 && index < removeButtons_.size() ? removeButtons_[index] : nullptr;
}

// Locks the whole content against the mouse, besides the state of the two buttons. A path that
// sets it has to reach setSubmitting(false) on each of its ends, or the dialog stays dead.
void OrderCollectDialog::setSubmitting(bool submitting) {
    submitting_ = submitting;
    if (child()) child()->setAttribute(Qt::WA_TransparentForMouseEvents, submitting);
    refreshPayButton();
}

// --- Loading --------------------------------------------------------------------

Future<bool> OrderCollectDialog::fetchCollectInfo() {
    // Resolves to true once the information is applied and to false for a failed load, a closed
    // dialog or an order that cannot be collected. loaded_ is false meanwhile, which blocks
    // entries and settling and turns the pay button into a retry.
    if (!mounted()) return Future<bool>::ready(false);
    Promise<bool> out;
    loaded_ = false;
    showLoading();
    OrderApi().orderAfterPayInfoGet(order_.id).then(this, [this, out](const ApiOutcome<BaseApiModelEx<OrderAfterPayInfoResp>>& outcome) {
        // The dialog left the screen during the request: the overlay still has to go, but nothing
        // may be applied.
        if (!mounted()) {
            hideLoading();
            return out.resolve(false);
        }
        if (const Unknown* u = outcome.unknown(); u && u->answerUnread) {
            // An unreadable answer is the load's failure as a throw would be.
            reportPaymentError(u->told);
            hideLoading();
            return out.resolve(false);
        }
        // Covers a refusal, an answer without data and a lost answer. The text comes from the
        // answer if there is one, else from the lost outcome, and an empty text becomes the
        // general network message.
        const auto* r = outcome.answer();
        if (!outcome.taken() || !r->data) {
            const QString msg = r ? r->msg : outcome.unknown()->told;
            toast(msg.isEmpty() ? t().settlement.runtime.networkError : msg);
            hideLoading();
            return out.resolve(false);
        }
        // The order has just been read, so a collect with an unknown outcome no longer needs its
        // own read first.
        readFirst_ = false;
        const OrderAfterPayInfoResp info = *r->data;
        // Nothing can be collected on this order, so the dialog closes, without kSuccess because
        // nothing was paid here.
        if (!info.canCollect) {
            toast(t().settlement.runtime.payFailed);
            hideLoading();
            KeloNavigator::pop(this);
            return out.resolve(false);
        }
        // The member search only tells whether a pay password is set, so it is skipped when there
        // is no member or the balance is not open. The flag then stays empty and canBalancePay
        // refuses.
        const bool lookUp = info.memberId > 0 && info.balanceData && info.balanceData->balanceOpen;
        if (!lookUp) {
            applyCollectInfo(info, std::nullopt);
            return out.resolve(true);
        }
        AssistantMemberReq req;
        req.memberId = info.memberId;
        CustomerApi().memberSearch(req, false).then(this, [this, out, info](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& m) {
            if (!mounted()) {
                hideLoading();
                return out.resolve(false);
            }
            // A failed search does not fail the load. The flag stays empty, a toast tells the
            // reason, balance pay is refused and the other methods work.
            std::optional<qint64> flag;
            const auto* found = m.taken();
            if (found && found->data) flag = found->data->openPayPassword;
            else if (const Unknown* lost = m.unknown()) toast(lost->told.isEmpty() ? t().settlement.runtime.networkError : lost->told);
            else toast(m.answer() && !m.answer()->msg.isEmpty() ? m.answer()->msg : t().settlement.runtime.networkError);
            applyCollectInfo(info, flag);
            out.resolve(true);
        });
    });
    return out.future();
}

// Takes over the loaded state as a whole before anything is redrawn, since the rows and tiles read
// these fields. The customer display gets the loaded price at the end.
void OrderCollectDialog::applyCollectInfo(const OrderAfterPayInfoResp& info, std::optional<qint64> openPayPassword) {
    entries_.setPayPrice(info.payPrice);
    memberId_ = info.memberId;
    openPayPassword_ = openPayPassword;
    balanceData_ = info.balanceData;
    paymentWay_ = info.paymentWay;
    payments_ = info.payments;
    // Sorted so that front() is the lowest code, which onlineAttempt sends as the pay type:
    // payments 4 and 2 become 2 and 4, and 2 is sent.
    std::sort(payments_.begin(), payments_.end());
    loaded_ = true;
    rebuildRows();
    rebuildTiles();
    sendSettlementToSecondScreen();
    hideLoading();
}

// --- Entries and settling ---------------------------------------------------------

void OrderCollectDialog::upsertPayEntry(const CollectPayEntry& entry) {
    // Refused during a load or a submit, so the entries cannot change while a request that carries
    // them is under way. A late callback from a pay dialog therefore has no effect.
    if (!mounted() || !loaded_ || submitting_) return;
    entries_.upsert(entry);
    rebuildRows();
}

void OrderCollectDialog::removePayEntry(const CollectPayEntry& entry) {
    if (submitting_ || !loaded_) return;
    entries_.remove(entry);
    rebuildRows();
}

// The gate in front of each pay method: true only while something is left to pay. With nothing
// left it offers to settle at once and still returns false, so the caller just stops; the answer
// to the alert carries on by itself.
bool OrderCollectDialog::checkZeroRemaining() {
    if (!loaded_ || submitting_ || paymentSucceeded_) return false;
    if (entries_.remainingPrice() > 0) return true;
    const auto& tr = t();
    auto* alert = new KeloAlertCustom({.height = 180,
                                       .cancelKey = {QStringLiteral("common.back")},
                                       .confirmKey = {QStringLiteral("settlement.payment.payNow")}});
    auto* line = new QLabel;
    line->setTextFormat(Qt::RichText);
    line->setWordWrap(true);
    line->setFont(KeloAlertCustom::contentFont());
    const QString amount = CurrencyFormat::formatByRef(ProviderScope::of(this), Number(entries_.remainingPrice()));
    const QString& prefix = tr.settlement.payment.zeroAmountPrefix;
    // The line is rich text only for the coloured amount, so the translated parts and the amount
    // are escaped before they are joined.
    line->setText(prefix.toHtmlEscaped() + labelGap(prefix) + u"<span style=\"color:#E34D59\">"_s +
                  amount.toHtmlEscaped() + u"</span>"_s + tr.settlement.payment.zeroAmountSuffix.toHtmlEscaped());
    line->setObjectName(u"collectZeroLine"_s);
    alert->setContentWidget(line);
    KeloNavigator::showDialog(this, alert).then(this, [this](const QVariant& r) {
        if (toDialogResult(r) == 1) handleSettle();
    });
    return false;
}

// For an order of 30: no entries asks for a method, entries of 20 name the missing 10, and entries
// of 30 are submitted. An order of price 0 passes without entries, because the first check applies
// only above zero.
void OrderCollectDialog::handleSettle() {
    if (submitting_ || !loaded_) return;
    if (readFirst_) {
        // A collect whose outcome is not known and whose order was not read
        // since: read first, sent on only while the order still owes.
        setSubmitting(true);
        readAfterUnknown(std::nullopt).then(this, [this](bool owes) {
            // The lock has to go before handleSettle is called again, which returns at once while
            // submitting_ is set. There is no endless round: `owes` is true only after
            // readAfterUnknown has cleared readFirst_.
            setSubmitting(false);
            if (owes) handleSettle();
        });
        return;
    }
    if (entries_.isEmpty() && entries_.payPrice() > 0) {
        toast(t().order.operator_.pleaseSelectCollectMethod);
        return;
    }
    if (entries_.remainingPrice() > 0) {
        toast(t().settlement.orderInfo.remainingPay + u' ' +
              CurrencyFormat::formatByRef(ProviderScope::of(this), Number(entries_.remainingPrice())));
        return;
    }
    submitCollect();
}

Json::Object OrderCollectDialog::collectBody() const {
    return {{u"orderId"_s, Json(order_.id)},
            {u"payData"_s, Json(entries_.buildPayData())},
            {u"printReceipt"_s, Json(printReceipt_)}};
}

// The purely offline way, reached when the entries cover the price. An answer that the order still
// needs an online payment contradicts that and is shown as a failure.
void OrderCollectDialog::submitCollect() {
    setSubmitting(true);
    submitOffline().then(this, [this](CollectOfflineResult result) {
        if (mounted() && !paymentSucceeded_) {
            if (result == CollectOfflineResult::finished) showCollectSuccess();
            else if (result == CollectOfflineResult::needOnline) toast(t().settlement.runtime.payFailed);
        }
        setSubmitting(false);
    });
}

// Posts the present entries and sorts the answer into three results: finished, needOnline when the
// store took them but the order is not paid off, and failed. The online way calls it too, possibly
// with no entries at all. Messages of a failure are shown here, so callers need not tell it again.
Future<CollectOfflineResult> OrderCollectDialog::submitOffline() {
    if (!mounted()) return Future<CollectOfflineResult>::ready(CollectOfflineResult::failed);
    Promise<CollectOfflineResult> out;
    showLoading();
    // Entries that pay the whole order finish it when the store takes them.
    const bool paysAll = entries_.remainingPrice() <= 0;
    OrderApi().orderCollect(Json(collectBody())).then(this, [this, out, paysAll](const ApiOutcome<BaseApiModelEx<OrderCollectResp>>& outcome) {
        if (const Unknown* lost = outcome.unknown()) {
            // It may have been taken: never read as unpaid. The collect
            // information read again tells what the store holds.
            const QString told = lost->told;
            // The lost answer's text goes along only when the entries covered the whole price,
            // since only then does a still owing order prove that they were not taken. The result
            // is failed in either case, so no caller goes on to charge more.
            readAfterUnknown(paysAll ? std::optional<QString>(told) : std::nullopt).then(this, [out](bool) {
                out.resolve(CollectOfflineResult::failed);
            });
            return;
        }
        const auto* r = outcome.answer();
        if (outcome.taken() && r->data) {
            hideLoading();
            return out.resolve(r->data->payFinish ? CollectOfflineResult::finished : CollectOfflineResult::needOnline);
        }
        const QString msg = r ? r->msg : outcome.refusal()->message;
        if (mounted()) toast(msg.isEmpty() ? t().settlement.runtime.payFailed : msg);
        hideLoading();
        out.resolve(CollectOfflineResult::failed);
    });
    return out.future();
}

// Reads the order again after a collect whose outcome is unknown. It resolves to true only when
// the order was read and still owes; false means it is paid, could not be read, or the dialog is
// gone, and a caller must not send a payment then.
Future<bool> OrderCollectDialog::readAfterUnknown(std::optional<QString> notMadeTold) {
    Promise<bool> owes;
    showLoading();
    OrderApi().orderAfterPayInfoGet(order_.id).then(this, [this, owes, notMadeTold](const ApiOutcome<BaseApiModelEx<OrderAfterPayInfoResp>>& r) {
        hideLoading();
        if (!mounted()) return owes.resolve(false);
        const auto* read = r.taken();
        const auto& tx = t().order.operator_;
        if (!read || !read->data) {
            // Still not known what the store holds. The flag makes the next settle or online
            // payment begin with this read instead of sending the entries blindly.
            readFirst_ = true;
            tellCollect(tx.collectUnknownUnread);
            return owes.resolve(false);
        }
        readFirst_ = false;
        if (!read->data->canCollect) {
            // Paid, by this collect or by another checkstand's: the order
            // needs nothing more, and nothing is claimed as collected here.
            closeAsPaidUnproven();
            return owes.resolve(false);
        }
        // Still owing after entries that pay it all: the store did not take
        // them, and the failure of the lost answer is told now. Entries that
        // pay a part leave it owing either way: sent again they replace
        // those the store may hold.
        if (notMadeTold) toast(*notMadeTold);
        else tellCollect(tx.collectUnknownOwing);
        owes.resolve(true);
    });
    return owes.future();
}

void OrderCollectDialog::tellCollect(const QString& content) {
    (void)showKeloAlert(this, {.title = t().order.operator_.collectUnknownTitle, .content = content, .height = 200,
                               .width = 480, .hideCancel = true});
}

// Leaves markPaymentSucceeded out on purpose of the result: no success on the customer display, no
// cash notice and no cash box, since this dialog cannot tell that its own collect paid the order.
void OrderCollectDialog::closeAsPaidUnproven() {
    stopPayStatusCheck();
    setSubmitting(false);
    // Fetched before the pop, because the alert is shown after this dialog has left its route and
    // cannot serve as the context any more.
    Navigator* nav = Global::navigator();
    // The opener reads the paid order again, as after a collection.
    KeloNavigator::pop(this, kSuccess);
    if (nav)
        (void)nav->showAlert({.title = t().order.operator_.collectUnknownTitle,
                              .content = t().order.operator_.collectUnknownPaid,
                              .height = 200,
                              .width = 480,
                              .hideCancel = true});
}

// --- Offline methods --------------------------------------------------------------

void OrderCollectDialog::cashPaymentPay() {
    // Both the limit and the entry belong to the cash kind, so opening the tile again edits the
    // cash payment instead of adding a second one.
    if (!checkZeroRemaining()) return;
    const auto isCash = CollectEntries::ofKind(CollectPayKind::cash);
    const double rest = entries_.restPriceOf(isCash);
    if (rest <= 0) return;
    double init = rest;
    for (const CollectPayEntry& e : entries_.entries())
        if (isCash(e)) {
            // Starts from what the customer handed over, not from the capped amount: an entry of
            // 30 with 50 received opens at 50 again.
            if (e.received > 0) init = e.received;
            break;
        }
    // With 30 left, 50 is stored as amount 30 and received 50 and settles at once; 20 is stored as
    // it is and the dialog stays for another method.
    showOrderCollectCashPayDialog(this, {.payPrice = rest, .initPrice = init, .onConfirm = [this, rest](double v) {
        upsertPayEntry({.kind = CollectPayKind::cash, .name = t().order.operator_.cash, .amount = std::min(v, rest),
                        .payType = kCollectCashPayType, .received = v});
        if (v >= rest) handleSettle();
    }});
}

void OrderCollectDialog::icCardPaymentPay() {
    if (!checkZeroRemaining()) return;
    const auto isCard = CollectEntries::ofKind(CollectPayKind::icCard);
    const double rest = entries_.restPriceOf(isCard);
    if (rest <= 0) return;
    const double used = entries_.usedPriceOf(isCard);
    CheckoutNotifiers checkout;
    // Connects the card dialog to the relay that this dialog's reader server feeds.
    checkout.icCardReader = &icCardRelay_;
    const IcCardReaderSettings reader = env_.icCardReader ? env_.icCardReader() : IcCardReaderSettings{};
    // The callback is handed over bare, not tied to this dialog as the then calls are, so it
    // checks for itself whether the dialog still exists.
    QPointer<OrderCollectDialog> self(this);
    showIcCardPayDialog(this, checkout,
                        {.price = rest, .usedPrice = used,
                         .onConfirm = [self, rest](qint64 cardId, double amount) {
                             if (!self) return;
                             self->upsertPayEntry({.kind = CollectPayKind::icCard, .name = t().settlement.payment.icCardPay,
                                                   .amount = std::min(amount, rest), .iccardId = cardId});
                             if (amount >= rest) self->handleSettle();
                         },
                         .keyboardInputType = reader.keyboardInputType});
}

void OrderCollectDialog::customPaymentPay(const CustomPayment& method) {
    if (!checkZeroRemaining()) return;
    // Matched by pay type and not just by the custom kind, so two custom methods can stand side by
    // side as separate entries.
    const auto isMethod = CollectEntries::ofCustomType(method.payType);
    const double rest = entries_.restPriceOf(isMethod);
    if (rest <= 0) return;
    const double used = entries_.usedPriceOf(isMethod);
    showOrderCollectCustomPayDialog(this, {.title = method.name, .maxPrice = rest, .initPrice = used > 0 ? used : rest,
                                           .onConfirm = [this, method, rest](double v) {
                                               upsertPayEntry({.kind = CollectPayKind::custom, .name = method.name,
                                                               .amount = v, .payType = method.payType});
                                               // Equality is enough here: the amount dialog refuses
                                               // more than maxPrice, so the full rest is the
                                               // largest value that arrives.
                                               if (v == rest) handleSettle();
                                           }});
}

// openPayPassword_ has a value only after a member search that worked; without it nobody knows
// whether a password has to be asked, so the balance is refused. balanceData_ is tested before its
// fields are read.
bool OrderCollectDialog::canBalancePay() const {
    return loaded_ && openPayPassword_.has_value() && memberId_ > 0 && balanceData_ && balanceData_->balanceOpen &&
           balanceData_->canDiscount && balanceData_->canDiscountPrice > 0;
}

void OrderCollectDialog::balancePaymentPay() {
    if (!checkZeroRemaining()) return;
    if (!canBalancePay()) {
        // The back-end's own reason is shown when it gave one, else a general text.
        toast(balanceData_ && !balanceData_->reason.isEmpty() ? balanceData_->reason
                                                               : t().settlement.payment.balanceUnavailable);
        return;
    }
    const auto isBalance = CollectEntries::ofKind(CollectPayKind::balance);
    const double rest = entries_.restPriceOf(isBalance);
    if (rest <= 0) return;
    const double used = entries_.usedPriceOf(isBalance);
    // The smaller of the two limits: with 30 left and 12 allowed from the balance, the dialog
    // accepts up to 12.
    const double max = std::min(rest, balanceData_->canDiscountPrice);
    // Confirming only adds the entry, even when it covers the whole rest; unlike cash, the settle
    // is left to the pay button. A password is asked only when the member's flag is 1.
    showOrderCollectBalancePayDialog(
        this, {.memberId = memberId_, .needPassword = openPayPassword_ == 1, .balance = balanceData_->price, .maxPrice = max,
               .initPrice = used > 0 ? used : max,
               .onConfirm = [this](double v) {
                   upsertPayEntry({.kind = CollectPayKind::balance, .name = t().settlement.orderInfo.balance, .amount = v,
                                   .payType = kCollectBalancePayType});
               },
               .askPassword = env_.askBalancePassword});
}

void OrderCollectDialog::onAccountPay() {
    // Three dialogs in a row: search, selection if needed, then the charge with its remark.
    // Leaving any of them ends the chain without an entry, and like the balance it does not settle
    // by itself.
    if (!checkZeroRemaining()) return;
    QPointer<OrderCollectDialog> self(this);
    showOnAccountSearchDialog(this).then(this, [this](const std::optional<QList<OnAccountPerson>>& found) {
        if (!found || found->isEmpty() || !mounted()) return;
        // Captured by copy in the selection's callback, since this handler has returned by the
        // time a person is chosen. The limit is worked out when the confirm dialog opens.
        auto confirm = [this](const OnAccountPerson& person) {
            showOnAccountConfirmDialog(this, person, entries_.restPriceOf(CollectEntries::ofKind(CollectPayKind::onAccount)))
                .then(this, [this, person](const std::optional<OnAccountCharge>& charge) {
                    if (!charge || !mounted()) return;
                    upsertPayEntry({.kind = CollectPayKind::onAccount, .name = t().settlement.payment.onAccountPay,
                                    .amount = charge->price, .onAccountPersonId = person.id,
                                    .onAccountRemark = charge->remark});
                });
        };
        const OnAccountPerson first = found->front();
        // A single person goes straight to the confirm dialog, unless the surplus amount is 0;
        // that person is shown in the selection first.
        if (found->size() > 1 || first.surplusAmount == 0) {
            showOnAccountSelectDialog(this, *found).then(this, [this, confirm](const std::optional<OnAccountPerson>& p) {
                if (!p || !mounted()) return;
                confirm(*p);
            });
            return;
        }
        confirm(first);
    });
}

// --- Online payment ---------------------------------------------------------------

void OrderCollectDialog::thirdPaymentPay(const QString& mode) {
    if (!checkZeroRemaining()) return;
    // Locked from here through the whole online attempt. Apart from the early end below, endOnline
    // releases it.
    setSubmitting(true);
    if (readFirst_) {
        readAfterUnknown(std::nullopt).then(this, [this, mode](bool owes) {
            if (owes && mounted()) return onlineAttempt(mode);
            setSubmitting(false);
        });
        return;
    }
    onlineAttempt(mode);
}

// One round of the online payment: post the entries, then charge what they leave. For an order of
// 100 with 40 in cash the 40 are posted first and the pay dialog gets a price of 60 and a
// settlement price of 100. Entries that finish the order skip the online part, and a failed post
// ends the round before anything is charged.
void OrderCollectDialog::onlineAttempt(const QString& mode) {
    // A new number makes the answer of a pay call from an earlier round count as stale in
    // orderPay.
    ++payAttempt_;
    submitOffline().then(this, [this, mode](CollectOfflineResult result) {
        try {
            if (!mounted() || paymentSucceeded_ || result == CollectOfflineResult::failed) return endOnline();
            if (result == CollectOfflineResult::finished) {
                showCollectSuccess();
                return endOnline();
            }
            const double rest = collectCut(entries_.payPrice() - entries_.paidPrice());
            if (rest <= 0) {
                toast(t().settlement.runtime.payFailed);
                return endOnline();
            }
            const qint64 payType = payments_.isEmpty() ? 0 : payments_.front();
            // The scan branch below overwrites payMethod by its position, so it has to stay the
            // second member.
            Json::Object request{{u"orderId"_s, Json(order_.id)}, {u"payMethod"_s, Json(qint64(0))},
                                 {u"payType"_s, Json(payType)}};
            // The pay dialogs keep these functions, so they hold the dialog by QPointer and do
            // nothing once it is gone.
            QPointer<OrderCollectDialog> self(this);
            const StatusChecker checker = [self](const Json::Object& params, PayCheckCallback cb) {
                if (self) self->payStatusCheck(params, std::move(cb));
            };
            const AutoBackFunction autoBack = [self](PayStatus s, PaySituation) {
                if (!self) return false;
                // Passes null when the collect dialog itself is on top, so the auto-back timer is
                // never set to close it; only a pay dialog above it may be closed that way.
                QWidget* top = self->stack_ ? self->stack_->topRoute() : nullptr;
                return self->payFinishAutoBack(top == self.data() ? nullptr : top, s);
            };
            if (mode == kCollectQr) {
                // The QR way needs the pay call first, because its answer carries the code to
                // show. The scan way is the reverse: its dialog opens first and makes the call
                // through payFn.
                orderPay(request).then(this, [this, mode, rest, payType, checker, autoBack](const PayResult& paid) {
                    if (!mounted()) return endOnline();
                    if (paid.status == PayStatus::succeed) {
                        showCollectSuccess();
                        return endOnline();
                    }
                    if (paid.status != PayStatus::loading) return endOnline();
                    const QString codeUrl = payModel_.codeUrl.value_or(QString());
                    // Without a code there is nothing the customer could scan, so the round ends
                    // here rather than in an empty dialog.
                    if (codeUrl.isEmpty()) {
                        toast(t().settlement.runtime.payFailed);
                        return endOnline();
                    }
                    QrPayRequest qr;
                    qr.payPrice = rest;
                    qr.settlementPrice = entries_.payPrice();
                    qr.codeUrl = codeUrl;
                    qr.checkFn = checker;
                    qr.checkParams = {{u"memberId"_s, Json(memberId_)}, {u"orderId"_s, Json(order_.id)},
                                      {u"isQuery"_s, Json(false)}};
                    qr.orderId = order_.id;
                    qr.payments = payments_;
                    qr.payType = payType;
                    qr.autoBackFn = autoBack;
                    qr.switchPayFn = SettlementApi::orderPayFunction();
                    payDialogs().qrPay(std::move(qr)).then(this, [this, mode](const std::optional<PayStatus>& s) {
                        afterPayDialog(mode, s);
                    });
                });
                return;
            }
            request[1].second = Json(qint64(1));
            ScanPayRequest scan;
            QPointer<OrderCollectDialog> me(this);
            scan.payFn = [me](const Json::Object& params) {
                return me ? me->orderPay(params) : Future<PayResult>::ready({PayStatus::ended, std::nullopt});
            };
            scan.payParams = request;
            scan.checkFn = checker;
            scan.checkParams = {{u"memberId"_s, Json(memberId_)}, {u"orderId"_s, Json(order_.id)}, {u"isQuery"_s, Json(true)}};
            scan.payPrice = rest;
            scan.settlementPrice = entries_.payPrice();
            scan.autoBackFn = autoBack;
            payDialogs().scanPay(std::move(scan)).then(this, [this, mode](const std::optional<PayStatus>& s) {
                afterPayDialog(mode, s);
            });
        } catch (const std::exception& e) {
            // Catches what is thrown while this handler itself runs, not in the later then
            // callbacks. endOnline has to follow, or the screen would stay locked.
            reportPaymentError(QString::fromUtf8(e.what()));
            endOnline();
        }
    });
}

// paymentSucceeded_ counts as much as the dialog's result, since the poll or the pay call may have
// seen the success while the dialog closed with something else. `again` repeats the whole round,
// including the post of the entries, with the lock still held.
void OrderCollectDialog::afterPayDialog(const QString& mode, std::optional<PayStatus> status) {
    ++payAttempt_;
    if (!mounted()) return endOnline();
    stopPayStatusCheck();
    if (status == PayStatus::succeed || paymentSucceeded_) {
        completeCollectSuccess();
        return endOnline();
    }
    if (status == PayStatus::again) return onlineAttempt(mode);
    endOnline();
}

// The common end of an online round: it makes open pay answers stale, stops the poll and unlocks
// the screen. Calling it after a success is harmless to the result, which has been popped by then.
void OrderCollectDialog::endOnline() {
    ++payAttempt_;
    stopPayStatusCheck();
    setSubmitting(false);
}

Future<PayResult> OrderCollectDialog::orderPay(const Json::Object& request) {
    // One pay call at a time; a second one is answered as failed with a request to wait and never
    // reaches the back-end.
    if (orderPaying_ || !mounted())
        return Future<PayResult>::ready({PayStatus::failed, t().deposit.common.pleaseWait});
    orderPaying_ = true;
    const int attempt = payAttempt_;
    Promise<PayResult> out;
    SettlementApi().orderPay(request).then(this, [this, out, attempt](const ApiOutcome<OrderPayInterface>& outcome) {
        // Cleared before the stale check, so an answer from an abandoned round still frees the way
        // for the next call.
        orderPaying_ = false;
        if (!mounted() || payAttempt_ != attempt) return out.resolve({PayStatus::ended, std::nullopt});
        if (const Unknown* lost = outcome.unknown()) {
            // No answer read: the customer's code may have been charged. The
            // pay status, polled as for a payment still running, tells.
            qCWarning(lcCollect).noquote() << "order pay answer not read; polling its status:" << lost->told;
            return out.resolve({PayStatus::loading, std::nullopt});
        }
        const OrderPayInterface* r = outcome.answer();
        const qint64 code = outcome.refusal() ? outcome.refusal()->code : 0;
        const QString msg = outcome.refusal() ? outcome.refusal()->message : r->msg;
        if (code == 0 && r && r->data) {
            // Kept for the QR branch, which takes the code from it after the future resolves.
            payModel_ = *r->data;
            if (payModel_.payFinish) {
                markPaymentSucceeded();
                return out.resolve({PayStatus::succeed, std::nullopt});
            }
            return out.resolve({PayStatus::loading, std::nullopt});
        }
        if (!msg.isEmpty()) toast(msg);
        // kCollectErrorCode becomes cancel and other refusals failed; the message has been shown
        // already and goes along for the pay dialog.
        out.resolve({code == kCollectErrorCode ? PayStatus::cancel : PayStatus::failed, msg});
    });
    return out.future();
}

// --- Pay-status poll --------------------------------------------------------------

void OrderCollectDialog::stopPayStatusCheck() {
    // A request already sent cannot be called back, so the generation is raised: its answer finds
    // another number and is dropped. A check that is still waiting is cancelled through its timer.
    ++pollGeneration_;
    if (pollTimer_) timers().cancel(pollTimer_);
    pollTimer_ = 0;
    pollTicks_ = 0;
    pollChecking_ = false;
}

// Stops any earlier poll, so only one runs, and reads the generation after that stop has raised
// it. The first check comes after one interval, not at once.
void OrderCollectDialog::payStatusCheck(const Json::Object& checkParams, PayCheckCallback checkCb) {
    stopPayStatusCheck();
    const int generation = pollGeneration_;
    pollErrors_ = 0;
    pollTimer_ = timers().singleShot(kPollIntervalMs, this, [this, generation, checkParams, checkCb] {
        pollCheck(generation, checkParams, checkCb);
    });
}

void OrderCollectDialog::pollCheck(int generation, Json::Object checkParams, PayCheckCallback checkCb) {
    // This timer has fired, so its id must not be cancelled later.
    pollTimer_ = 0;
    if (!mounted() || pollGeneration_ != generation) return;
    ++pollTicks_;
    pollChecking_ = true;
    SettlementApi().orderPayStatusCheck(checkParams).then(this, [this, generation, checkParams, checkCb](const ApiOutcome<OrderPayResult>& outcome) {
        if (!mounted() || pollGeneration_ != generation) return;
        pollChecking_ = false;
        if (const Unknown* lost = outcome.unknown()) {
            // A lost or unreadable answer is retried; ten in a row end the poll.
            ++pollErrors_;
            if (env_.reportError)
                env_.reportError(u"订单收款状态轮询异常"_s, lost->told, orderHint());
            return pollContinue(generation, checkParams, checkCb);
        }
        // Only failures in a row count: nine lost answers and one readable answer start the count
        // again.
        pollErrors_ = 0;
        const OrderPayResult* r = outcome.taken();
        // Three cases: true ends the poll as paid, false waits for the next check, and an answer
        // without a verdict or a refusal ends it as a timeout with the message given.
        const std::optional<bool> finished = r ? r->payFinish() : std::nullopt;
        if (r && finished) {
            if (*finished) return pollFinish(generation, {PayStatus::succeed, std::nullopt}, checkCb);
            return pollContinue(generation, checkParams, checkCb);
        }
        pollFinish(generation, {PayStatus::timeout, r ? r->msg : outcome.refusal()->message}, checkCb);
    });
}

// Both limits are tested after an answer and before the next timer, so at most kMaxPollChecks
// requests go out and the next one waits for the answer to the last.
void OrderCollectDialog::pollContinue(int generation, Json::Object checkParams, PayCheckCallback checkCb) {
    if (pollTicks_ >= kMaxPollChecks || pollErrors_ >= kMaxPollErrors)
        return pollFinish(generation, {PayStatus::timeout, t().settlement.runtime.orderPayTimeout}, checkCb);
    pollTimer_ = timers().singleShot(kPollIntervalMs, this, [this, generation, checkParams, checkCb] {
        pollCheck(generation, checkParams, checkCb);
    });
}

// Stopping raises the generation, so the result is delivered once. The success is marked before
// the callback, which may close the pay dialog and lead into afterPayDialog.
void OrderCollectDialog::pollFinish(int generation, const PayResult& result, const PayCheckCallback& checkCb) {
    if (!mounted() || pollGeneration_ != generation) return;
    stopPayStatusCheck();
    if (result.status == PayStatus::succeed) markPaymentSucceeded();
    if (checkCb) checkCb(result);
}

// --- Success ----------------------------------------------------------------------

void OrderCollectDialog::markPaymentSucceeded() {
    // The pay call, the poll, the auto-back and the closing steps can each report the same
    // success; the flag lets the display message, the notice and the cash box happen once. The box
    // opens only when the entries include cash.
    if (paymentSucceeded_ || !mounted()) return;
    paymentSucceeded_ = true;
    display(u"settlementPaySuccess"_s);
    if (env_.services.insertCashOkNotice) env_.services.insertCashOkNotice(Decimal::dropZero(Number(entries_.payPrice())));
    if (entries_.cashTaken() && env_.services.openCashBox) env_.services.openCashBox();
}

// Opens the result dialog over this one; when it closes, by hand or by the auto-back timer,
// completeCollectSuccess closes the collect dialog too. The top route is read after the opening so
// that it is the result dialog, and the comparison keeps the timer off this one.
void OrderCollectDialog::showCollectSuccess() {
    markPaymentSucceeded();
    stopPayStatusCheck();
    QPointer<OrderCollectDialog> self(this);
    payDialogs().payResult(entries_.payPrice(), PayStatus::succeed, PaySituation::normalPay)
        .then(this, [this](const std::optional<PayStatus>&) { completeCollectSuccess(); });
    QWidget* top = stack_ ? stack_->topRoute() : nullptr;
    if (top && top != this) payFinishAutoBack(top, PayStatus::succeed);
}

// Cancels the auto-back timer before the pop, because the dialog it was meant to close has already
// gone. Marking here again covers a success known only from the pay dialog's result.
void OrderCollectDialog::completeCollectSuccess() {
    if (!mounted()) return;
    markPaymentSucceeded();
    timers().cancel(autoBackTimer_);
    autoBackTimer_ = 0;
    stopPayStatusCheck();
    setSubmitting(false);
    KeloNavigator::pop(this, kSuccess);
}

// Announces the status and returns true only when it has scheduled the closing of `context`, which
// takes a success, the payOKAutoBack setting and a route to close. A payment still loading sends
// nothing to the customer display.
bool OrderCollectDialog::payFinishAutoBack(QWidget* context, PayStatus payStatus) {
    if (!mounted()) return false;
    if (payStatus == PayStatus::succeed) markPaymentSucceeded();
    else if (payStatus != PayStatus::loading) display(u"settlementPayError"_s);
    if (payStatus != PayStatus::succeed || !cashSettings().payOKAutoBack || !context) return false;
    timers().cancel(autoBackTimer_);
    QPointer<QWidget> ctx(context);
    autoBackTimer_ = timers().singleShot(kAutoBackMs, this, [this, ctx] {
        autoBackTimer_ = 0;
        // Checked again when the timer fires: the route may have been closed by hand or covered by
        // another meanwhile, and a pop would then hit the wrong one.
        if (!mounted() || !ctx) return;
        KeloRouteStack* stack = KeloRouteStack::of(ctx);
        if (!stack || stack->topRoute() != ctx) return;
        KeloNavigator::pop(ctx, payStatusResult(PayStatus::succeed));
    });
    return true;
}

Future<QVariant> showOrderCollectDialog(const QWidget* context, const OrderDetailModel& order,
                                        std::optional<OrderCollectEnv> env) {
    // A given environment is used as it is; otherwise it is put together from the scope around
    // `context`. The future yields kSuccess when the order was paid, which tells the opener to
    // read the order again.
    OrderCollectEnv e = env ? std::move(*env) : orderCollectEnvOf(ProviderScope::of(context));
    return KeloNavigator::showDialog(context, new OrderCollectDialog(order, std::move(e)));
}

}  // namespace kelo

#include "moc_order_collect_dialog.cpp"
