/*
 * Builds the deposit dialog for one table's order and takes a deposit from a tapped tile through
 * to a closed dialog. A cash or custom tap collects a confirmation and then sends one submit call
 * that records the deposit. An online tap submits an order first, then pays it, and lets the
 * poller ask for the status until it ends. The flag busy_ marks a payment under way, and
 * depositOrderId_ names the order the poller asks about. An attempt with an unknown outcome is
 * kept in the desk detail repository rather than in the dialog, so a dialog opened later for the
 * same order still finds it before sending anything.
 */
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/settlement/widgets/pay_dialog_parts.h"
#include "pages/settlement/widgets/pay_res_widget.h"
#include "pages/settlement/widgets/qrcode_pay_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/cash_box/cash_box.h"
#include "utils/crash/sentry.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcDeskDeposit, "kelo.desk.deposit")

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The left column takes 360 of the 780 width. After 20 of margin on both sides and 20 between the
// columns, 360 remain for the tiles: three of 88 with gaps of 12 take 288, while a fourth would
// need 388.
constexpr int kDepositWidth = 780;
constexpr int kDepositHeight = 438;
constexpr int kDepositLeftWidth = 380;
constexpr int kDepositTile = 88;

// Does nothing when there is no navigator. Callers that switch the loading on switch it off first
// thing in the callback of the call they waited for, so a new exit path placed before that point
// would leave it up.
void depositLoading(bool on) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    if (on) nav->showLoading(t().deposit.common.pleaseWait);
    else nav->hideLoading();
}

// The deposit the table's order holds that is new since `attempt` was sent
// and like it in every field; none when there is none. It is no proof that
// this attempt made it: the deposit record names nothing of the terminal
// that took it, and another terminal taking the same deposit makes the very
// same record.
const DepositInfo* depositLikeAttempt(const DeskOrderDetail& held, const DeskDetailRepository::DepositAttempt& attempt) {
    const DeskDepositSubmitReq& sent = attempt.sent;
    if (held.deskOrderId != sent.deskOrderId || !held.depositInfo) return nullptr;
    const DepositInfo& d = *held.depositInfo;
    // An order id equal to the one held before the attempt is the old deposit seen again. With 41
    // held before, a read showing 41 gives none, while 42 goes on to the field comparison.
    if (!d.has || d.orderId <= 0 || d.orderId == attempt.depositBefore) return nullptr;
    // Amounts are doubles, so they are matched to within half a hundredth: 50.00 and 50.004 are
    // the same, 50.00 and 50.01 are not. Pay type 4 has to go together with a cash request, so a
    // cash deposit never matches a custom attempt.
    const bool same = std::abs(d.deposit - sent.price) < 0.005 && d.contact == sent.contact &&
                      d.contactMobile == sent.contactMobile && d.remark == sent.remark && d.sex == sent.sex &&
                      (d.payType == 4) == sent.cash;
    return same ? &d : nullptr;
}

}  // namespace

// An empty query falls back to the desk console API; passing one lets a caller supply the answers
// itself.
DeskDepositPayPoller::DeskDepositPayPoller(TimerSource& clock, Query query, QObject* parent)
    : QObject(parent), clock_(clock), query_(std::move(query)) {
    if (!query_) query_ = [](const DeskDepositPaymentQueryReq& r) { return DeskConsoleApi().deskDepositPaymentQuery(r); };
}

// Starting over cancels the running timer and raises run_, so answers still on their way for the
// former order cannot touch the new counters or call the new callback. Both counters begin at zero
// for each run.
void DeskDepositPayPoller::start(qint64 orderId, bool isQuery, std::function<void(const PayResult&)> done) {
    stop();
    ++run_;
    unfinished_ = 0;
    failures_ = 0;
    req_ = {.orderId = orderId, .isQuery = isQuery};
    done_ = std::move(done);
    timer_ = clock_.repeat(kPeriodMs, this, [this] { tick(); });
}

// May be called at any time, also when nothing runs. It leaves run_ and done_ as they are; the
// zero timer_ alone makes late answers ignored.
void DeskDepositPayPoller::stop() {
    if (timer_) clock_.cancel(timer_);
    timer_ = 0;
}

void DeskDepositPayPoller::tick() {
    // The run number is taken when the question is sent and compared when the answer comes.
    const quint64 run = run_;
    // A tick does not wait for the one before: answers may overlap.
    query_(req_).then(this, [this, run](const ApiOutcome<BaseApiModelEx<DeskDepositPaymentQueryResp>>& r) {
        // Drops an answer from an earlier run, and one that arrives after the polling stopped.
        // Because answers may overlap, two of them could both say paid; without this test the
        // second would report success again.
        if (run != run_ || !timer_) return;
        if (const Unknown* lost = r.unknown()) {
            // An answer that never came or could not be read: tried again
            // until the tenth, then the polling ends without a word.
            if (++failures_ < kMaxFailures) return;
            stop();
            unfinished_ = 0;
            sentryCaptureError(t().deposit.settlement.payStatusPollingError, Error::io(lost->told),
                               Json::object({{u"orderId"_s, req_.orderId}}));
            return;
        }
        // A refusal ends the polling at the first one, unlike a lost answer, which is allowed
        // several tries.
        if (const Refusal* no = r.refusal()) {
            stop();
            if (!no->message.isEmpty()) KeloNavigator::showToast(nullptr, no->message);
            if (done_) done_({PayStatus::failed, no->message});
            return;
        }
        // Neither unknown nor refused leaves only a taken answer, so the pointer is set here.
        // Missing data or a missing payFinish counts as not paid yet.
        if (const auto* a = r.taken(); a->data && a->data->payFinish.value_or(false)) {
            stop();
            // The callback hears the success before the signal goes out. The signal starts the
            // dialog's own completion, which ends by closing the pay dialog and then the
            // settlement dialog.
            if (done_) done_({PayStatus::succeed, std::nullopt});
            emit succeeded();
            return;
        }
        // The first 30 unfinished answers pass and the 31st ends the run, which at one question
        // every 3 s is about 93 s. Lost answers do not count here, and an unfinished answer does
        // not set the failure count back: nine lost ones spread over the run still leave room for
        // no more than one.
        if (++unfinished_ > kMaxUnfinished) {
            stop();
            const QString text = t().deposit.settlement.checkPayTimeout;
            KeloNavigator::showToast(nullptr, text);
            unfinished_ = 0;
            if (done_) done_({PayStatus::failed, text});
        }
    });
}

// Lays out the header, the deposit's details and an empty tile area. The ways are still at their
// defaults here, with no payment way and no custom method, so the closing buildTiles() shows no
// tile until setWays() brings the store's settings. Without a clock passed in, the shared Qt
// timers are used.
DeskDepositSettlementDialog::DeskDepositSettlementDialog(const DeskDepositArgs& args, TimerSource* clock, QWidget* parent)
    : KeloDialogLayout(kDepositWidth, kDepositHeight, nullptr, parent), args_(args),
      clock_(clock ? *clock : QtTimerSource::shared()) {
    setObjectName(u"deskDepositSettlementDialog"_s);
    setPadding({});
    poller_ = new DeskDepositPayPoller(clock_, {}, this);
    connect(poller_, &DeskDepositPayPoller::succeeded, this, &DeskDepositSettlementDialog::completeOnlineSuccess);
    const auto& tr = t();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = tr.deposit.common.depositSettlement, .hideClose = true,
                                         .textAlign = Qt::AlignHCenter},
                                        body);
    auto* back = new KeloTapArea(header);
    back->setObjectName(u"depositBack"_s);
    auto* backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->setSpacing(4);
    auto* chevron = new KeloIconView(KeloIcon::chevronLeft, 16, KeloColor::text, back);
    // The icon and the text let the mouse through, so that a press on either reaches the tap area
    // around them.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    backRow->addWidget(chevron);
    QLabel* backText = keloLabel(tr.deposit.common.back, 14, 400, KeloColor::text, back);
    backText->setAttribute(Qt::WA_TransparentForMouseEvents);
    backRow->addWidget(backText);
    // The back button sits on the header outside any layout, so its place and size are set by
    // hand. It is at least 80 by 28 and grows when the translated word needs more.
    back->move(16, 18);
    back->resize(back->sizeHint().expandedTo({80, 28}));
    connect(back, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(header);

    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(20, 0, 20, 20);
    panels->setSpacing(20);
    auto* left = new QVBoxLayout;
    left->setSpacing(14);
    auto addRow = [&](const QString& label, QWidget* value) {
        auto* row = new QHBoxLayout;
        row->addWidget(keloLabel(label, 14, 400, KeloColor::secondaryText, body));
        row->addStretch(1);
        row->addWidget(value);
        left->addLayout(row);
    };
    QLabel* amount = keloLabel(CurrencyFormat::formatByRef(nullptr, args_.amount), 24, 700, KeloColor::danger, body);
    amount->setObjectName(u"depositAmount"_s);
    // Only the amount, the contact and the mobile are collected for rowTexts(); the remark is
    // shown but not listed there.
    rowValues_ << amount;
    addRow(tr.deposit.fields.depositAmount, amount);
    QLabel* contact = keloLabel(args_.contact + u"   "_s + (args_.sex == 1 ? tr.deposit.common.female : tr.deposit.common.male),
                                14, 600, KeloColor::text, body);
    rowValues_ << contact;
    addRow(tr.deposit.fields.contact, contact);
    QLabel* mobile = keloLabel(args_.mobile, 14, 600, KeloColor::text, body);
    rowValues_ << mobile;
    addRow(tr.deposit.fields.mobile, mobile);
    auto* remark = new KeloElidedLabel(args_.remark.isEmpty() ? tr.deposit.common.noRemark : args_.remark,
                                       KeloTheme::font(14, args_.remark.isEmpty() ? 400 : 600),
                                       args_.remark.isEmpty() ? KeloColor::placeholder : KeloColor::text, body);
    remark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remark->setFixedWidth(200);
    addRow(tr.deposit.fields.depositRemark, remark);
    // The switch starts on because print_ starts true. The two are brought together only in
    // setPrintChoice(), so a change to one starting value needs the same change to the other.
    printSwitch_ = new KeloSwitch({.value = true}, body);
    printSwitch_->setObjectName(u"depositPrint"_s);
    connect(printSwitch_, &KeloSwitch::changed, this, [this](bool v) { setPrintChoice(v); });
    addRow(tr.deposit.fields.printDepositTicket, printSwitch_);
    left->addStretch(1);
    auto* leftBox = new QWidget(body);
    leftBox->setFixedWidth(kDepositLeftWidth - 20);
    leftBox->setLayout(left);
    panels->addWidget(leftBox);
    tileBox_ = new QWidget(body);
    tileBox_->setObjectName(u"depositTiles"_s);
    auto* tileFlow = new KeloFlowLayout(tileBox_, 12, 12);
    tileFlow->setContentsMargins(0, 0, 0, 0);
    tiles_ = new KeloKeyedChildren(tileFlow, this);
    panels->addWidget(tileBox_, 1);
    column->addLayout(panels, 1);
    setChild(body);
    buildTiles();
}

// May be called again while the dialog is open, each time a setting arrives; the tiles are then
// updated rather than all made anew.
void DeskDepositSettlementDialog::setWays(const DeskDepositWays& ways) {
    ways_ = ways;
    buildTiles();
}

void DeskDepositSettlementDialog::buildTiles() {
    // Keyed by what a tile pays with: a tile that stays is kept (a press on
    // it across the store's ways arriving ends as its tap) and takes its
    // caption in place; its tap reads the ways as they are at the tap.
    struct Tile {
        QString key;
        std::optional<KeloGlyph> icon;
        QString label;
    };
    const auto& tr = t();
    QList<Tile> shown;
    // Scanning and the QR code need both the payment way and the terminal's switch, while cash
    // needs only its way. With ways 1 and 2, the QR code enabled and one custom method of id 7,
    // the keys are cash, qr and custom:7, in that order.
    if (ways_.paymentWay.contains(1)) shown.append({u"cash"_s, KeloIcon::payBalance, tr.deposit.common.cashPay});
    if (ways_.paymentWay.contains(3) && ways_.scanEnabled) shown.append({u"scan"_s, KeloIcon::scanPay, tr.deposit.common.scanPay});
    if (ways_.paymentWay.contains(2) && ways_.qrEnabled) shown.append({u"qr"_s, KeloIcon::payQr, tr.deposit.common.showQrPay});
    for (qsizetype i = 0; i < ways_.customPayments.size(); ++i)
        shown.append({customTileKey(i), std::nullopt, ways_.customPayments[i].name});
    QStringList keys;
    for (const Tile& tile : std::as_const(shown)) keys << tile.key;
    // The first function makes a tile for a new key, the second refreshes one that stays. Both
    // hold the local list by reference, so they may run only while update() is running and must
    // not be kept for later.
    tiles_->update(
        keys,
        [this, &shown](int i) -> QWidget* {
            const Tile& spec = shown[i];
            // A custom method has no icon, so the first two characters of its name stand in for
            // one: "Voucher" shows "Vo". The refresh below has to cut the name the same way.
            QLabel* mark = spec.icon ? nullptr : keloLabel(spec.label.left(2), 16, 600, KeloColor::accent, nullptr);
            if (mark) mark->setObjectName(u"depositTileMark"_s);
            auto* iconView = spec.icon ? static_cast<QWidget*>(new KeloIconView(*spec.icon, 28, KeloColor::accent)) : mark;
            QLabel* caption = keloLabel(spec.label, 12, 400, KeloColor::text, nullptr);
            caption->setObjectName(u"depositTileCaption"_s);
            caption->setAlignment(Qt::AlignHCenter);
            auto* tile = new KeloIconButton(kDepositTile, kDepositTile, KeloColor::accentLight, iconView, caption, tileBox_);
            tile->setObjectName(u"depositTile:"_s + spec.key);
            // The key is copied into the tap handler because the list it comes from is gone once
            // buildTiles() returns.
            connect(tile, &KeloTapArea::tapped, this, [this, key = spec.key] { tapTile(key); });
            return tile;
        },
        [&shown](QWidget* tile, int i) {
            const Tile& spec = shown[i];
            if (auto* caption = tile->findChild<QLabel*>(u"depositTileCaption"_s); caption && caption->text() != spec.label)
                caption->setText(spec.label);
            if (auto* mark = tile->findChild<QLabel*>(u"depositTileMark"_s); mark && mark->text() != spec.label.left(2))
                mark->setText(spec.label.left(2));
        });
}

// Looks the key up in the ways held at this moment. A custom key whose method has meanwhile been
// removed matches nothing, and the tap does nothing.
void DeskDepositSettlementDialog::tapTile(const QString& key) {
    if (key == u"cash") return cashPaymentPay();
    if (key == u"scan") return thirdPaymentPay(u"wechatScanned"_s);
    if (key == u"qr") return thirdPaymentPay(u"wechatPrimaryScan"_s);
    for (qsizetype i = 0; i < ways_.customPayments.size(); ++i)
        if (customTileKey(i) == key) return customPaymentPay(ways_.customPayments[i]);
}

// A custom method's tile is keyed by the method itself, not its pay type
// nor its place: two methods may share a pay type, and a held tile keeps
// paying with the method it shows when the store's methods come again in
// another order or without one before it.
QString DeskDepositSettlementDialog::customTileKey(qsizetype index) const {
    return u"custom:"_s + QString::number(ways_.customPayments[index].id);
}

QStringList DeskDepositSettlementDialog::tileKeys() const { return tiles_->keys(); }

KeloTapArea* DeskDepositSettlementDialog::tile(const QString& key) const {
    return qobject_cast<KeloTapArea*>(tiles_->child(key));
}

// Serves both the cashier's switch and calls from code, keeping the stored choice and the switch
// alike. The choice is read when the deposit is submitted, so it can change until then.
void DeskDepositSettlementDialog::setPrintChoice(bool on) {
    print_ = on;
    printSwitch_->setValue(on);
}

QStringList DeskDepositSettlementDialog::rowTexts() const {
    QStringList out;
    for (QLabel* l : rowValues_) out << l->text();
    return out;
}

// Answers false without asking when there is no scope or the dialog is hidden. For a lost submit
// this counts as an unread order, so the outcome is then held as unknown and not taken for a
// failure.
Future<bool> DeskDepositSettlementDialog::refreshDeskDetail() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !isVisible()) return Future<bool>::ready(false);
    return scope->read(deskDetailRepositoryProvider)->fetch();
}

// The three kinds of deposit are told apart by two fields: cash set, a custom pay type given, or
// neither, which means online. The same request is kept with an unknown attempt and later compared
// with the deposit found.
DeskDepositSubmitReq DeskDepositSettlementDialog::depositRequest(bool cash, std::optional<qint64> customPayType) const {
    return {.cash = cash,
            .contact = args_.contact,
            .contactMobile = args_.mobile,
            .customPayType = customPayType,
            .deskOrderId = args_.deskOrderId,
            .needPrint = print_,
            .price = args_.amount,
            .remark = args_.remark,
            .sex = args_.sex};
}

// Resolves with a positive order id, 0 for no order, or kOutcomeUnknown. The promise has to be
// resolved on every path, because the callers keep busy_ set and the loading up until it is.
Future<qint64> DeskDepositSettlementDialog::submitDepositOrder(bool cash, std::optional<qint64> customPayType) {
    const DeskDepositSubmitReq req = depositRequest(cash, customPayType);
    Promise<qint64> promise;
    Future<qint64> answer = promise.future();
    // The deposit order held now is noted before the call goes out. Read any later, a deposit made
    // by this very call could pass for an old one.
    const DeskDetailRepository::DepositAttempt attempt{.sent = req, .depositBefore = heldDepositOrderId()};
    DeskConsoleApi().deskDepositSubmit(req).then(this, [this, promise, attempt](const auto& r) mutable {
        if (const Unknown* lost = r.unknown()) {
            sentryCaptureError(t().deposit.settlement.submitOrderError, Error::io(lost->told));
            // No answer: the store may have taken the deposit all the same,
            // and taken again it would be collected twice. The table's order,
            // read again, shows it if so. An online deposit's order is paid
            // by a later call: none was taken, and a new try makes another.
            // The lost answer's failure is told only once it is known the
            // deposit was not taken.
            const QString failure = lost->told;
            refreshDeskDetail().then(this, [this, promise, attempt, failure](bool read) mutable {
                const bool online = !attempt.sent.cash && !attempt.sent.customPayType;
                // An online order on its own collects no money, so whether it was made need not be
                // found out: 0 sends the caller back to a state where the tap can be repeated.
                if (online) {
                    KeloNavigator::showToast(this, failure);
                    return promise.resolve(0);
                }
                if (!read) {
                    // Held in the repository so that the next tap on a pay tile for this order
                    // reads the order again before it sends a second deposit.
                    if (ProviderScope* scope = ProviderScope::of(this))
                        scope->read(deskDetailRepositoryProvider)->depositUnknown = attempt;
                    tellOutcomeUnknown(false);
                    return promise.resolve(kOutcomeUnknown);
                }
                ProviderScope* scope = ProviderScope::of(this);
                const DepositInfo* like =
                    scope ? depositLikeAttempt(scope->read(deskDetailRepositoryProvider)->state(), attempt) : nullptr;
                if (like) {
                    // The match may be another terminal's deposit, so it is shown to the cashier
                    // and not reported as this attempt's success. Nothing is stored for the next
                    // tap, which therefore sends anew.
                    tellHeldDeposit(*like);
                    return promise.resolve(kOutcomeUnknown);
                }
                KeloNavigator::showToast(this, failure);
                promise.resolve(0);
            });
            return;
        }
        const auto* taken = r.taken();
        if (!taken) return promise.resolve(0);
        // A taken answer without an order id also gives 0, which the callers treat as no order
        // made.
        const qint64 id = taken->data ? taken->data->orderId.value_or(0) : 0;
        // The result waits for the table's detail to be read again, and is passed on even when
        // that read fails.
        refreshDeskDetail().then(this, [promise, id](bool) mutable { promise.resolve(id); });
    });
    return answer;
}

// Gives the mark against which a later read is compared. It is 0 without a scope, for another
// table's order and for an order without a deposit; any positive id found later is then new.
qint64 DeskDepositSettlementDialog::heldDepositOrderId() const {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return 0;
    const DeskOrderDetail& held = scope->read(deskDetailRepositoryProvider)->state();
    // Only the order of the table the deposit is for says anything of it.
    if (held.deskOrderId != args_.deskOrderId || !held.depositInfo || !held.depositInfo->has) return 0;
    return held.depositInfo->orderId;
}

void DeskDepositSettlementDialog::tellOutcomeUnknown(bool online) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    // A lost submit gets here with the loading still up, as its caller removes it only after the
    // promise resolves. It is taken away first so that the alert can be read and answered.
    nav->hideLoading();
    // Tall enough for the English words.
    nav->showAlert({.height = 236,
                    .hideCancel = true,
                    .titleKey = {u"deposit.settlement.outcomeUnknownTitle"_s},
                    .contentKey = {online ? u"deposit.settlement.payOutcomeUnknown"_s
                                          : u"deposit.settlement.outcomeUnknown"_s}});
}

void DeskDepositSettlementDialog::tellHeldDeposit(const DepositInfo& held) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    nav->hideLoading();
    const QString amount = CurrencyFormat::formatByRef(nullptr, held.deposit);
    // Tall enough for the English words.
    nav->showAlert({.content = t().deposit.settlement.outcomeUnknownHeld(amount, held.payTypeText, held.contact,
                                                                         held.contactMobile, held.payTime),
                    .height = 276,
                    .hideCancel = true,
                    .titleKey = {u"deposit.settlement.outcomeUnknownTitle"_s}});
}

// Marks the attempt by its own deposit order. The positive payOrderId is what later sends
// readUnknownFirst() to the payment status and not to the table's order. The request is kept along
// with it because its desk order id ties the attempt to this table.
void DeskDepositSettlementDialog::holdPayUnknown(qint64 orderId) {
    if (ProviderScope* scope = ProviderScope::of(this))
        scope->read(deskDetailRepositoryProvider)->depositUnknown =
            DeskDetailRepository::DepositAttempt{.sent = depositRequest(false, std::nullopt), .payOrderId = orderId};
}

void DeskDepositSettlementDialog::readUnknownFirst(std::function<void()> tap) {
    ProviderScope* scope = ProviderScope::of(this);
    DeskDetailRepository* repo = scope ? scope->read(deskDetailRepositoryProvider) : nullptr;
    // An unknown attempt of another table does not hold up this one, and is left where it is.
    if (!repo || !repo->depositUnknown || repo->depositUnknown->sent.deskOrderId != args_.deskOrderId) return tap();
    if (busy_) return;
    busy_ = true;
    depositLoading(true);
    // Copied, because the repository's own entry is cleared in the callbacks while the attempt is
    // still needed. The repository itself is watched by a guarded pointer, as it may be gone when
    // the answer comes.
    const DeskDetailRepository::DepositAttempt attempt = *repo->depositUnknown;
    QPointer<DeskDetailRepository> held(repo);
    if (attempt.payOrderId > 0) {
        // An online attempt is settled by its own deposit order's payment
        // alone: another deposit of the same amount and contact on the
        // table's order may be another terminal's. Unread, the unknown
        // outcome alone is told.
        DeskConsoleApi()
            .deskDepositPaymentQuery({.orderId = attempt.payOrderId, .isQuery = true}, false)
            .then(this, [this, held, attempt, tap](const ApiOutcome<BaseApiModelEx<DeskDepositPaymentQueryResp>>& r) {
                depositLoading(false);
                const auto* read = r.taken();
                // A refusal counts as unread too. The entry stays in the repository, so the
                // following tap asks once more and no new deposit is sent in between.
                if (!held || !read) {
                    busy_ = false;
                    return tellOutcomeUnknown(true);
                }
                held->depositUnknown.reset();
                if (read->data && read->data->payFinish.value_or(false)) {
                    // The paid order may come from an earlier dialog, so its id is set here before
                    // completing. The flag busy_ stays set until the completion has read the table
                    // again.
                    depositOrderId_ = attempt.payOrderId;
                    return completeOnlineSuccess();
                }
                // Has to be cleared before the tap runs: onlinePay() returns at once while it is
                // set, and the tap would be lost.
                busy_ = false;
                tap();
            });
        return;
    }
    refreshDeskDetail().then(this, [this, held, attempt, tap](bool read) {
        depositLoading(false);
        if (!read || !held) {
            busy_ = false;
            return tellOutcomeUnknown(false);
        }
        // The order could be read, so the question is answered either way. Clearing it before the
        // alert is what lets the next tap send a new deposit.
        held->depositUnknown.reset();
        busy_ = false;
        // Told with the store's deposit, nothing sent on this tap: the
        // cashier, who knows what was handed over, decides on the next.
        if (const DepositInfo* like = depositLikeAttempt(held->state(), attempt)) return tellHeldDeposit(*like);
        tap();
    });
}

void DeskDepositSettlementDialog::recordedPaid(qint64 id, bool openDrawer) {
    // Covers both 0 and kOutcomeUnknown; only the flag is freed, and the dialog stays open for
    // another try. On success the flag stays set, since the dialog closes.
    if (id <= 0) {
        busy_ = false;
        return;
    }
    KeloNavigator::showToast(this, t().deposit.common.paySuccess);
    if (openDrawer) openCashBox(ProviderScope::of(this));
    closeWith(u"success"_s);
}

// The amount sent is the deposit's own. The sum entered in the cash dialog only counts as a
// confirmation here, and a dialog closed without one sends nothing. The cash drawer is opened
// after the deposit is recorded, never before.
void DeskDepositSettlementDialog::cashPaymentPay() {
    readUnknownFirst([this] {
        showDeskDepositCashPayDialog(this, args_.amount).then(this, [this](const std::optional<double>& received) {
            if (!received) return;
            busy_ = true;
            depositLoading(true);
            submitDepositOrder(true, std::nullopt).then(this, [this](qint64 id) {
                depositLoading(false);
                recordedPaid(id, true);
            });
        });
    });
}

void DeskDepositSettlementDialog::customPaymentPay(const CustomPayment& payment) {
    // The method is captured by value: it comes from the list in ways_, which setWays() may
    // replace while the custom dialog is open.
    readUnknownFirst([this, payment] {
        showDeskDepositCustomPayDialog(this, payment, args_.amount)
            .then(this, [this, payment](const std::optional<double>& paid) {
                if (!paid) return;
                busy_ = true;
                depositLoading(true);
                submitDepositOrder(false, payment.payType).then(this, [this](qint64 id) {
                    depositLoading(false);
                    if (id > 0) depositOrderId_ = id;
                    recordedPaid(id, false);
                });
            });
    });
}

// Makes one pay call for an order that already exists and turns its answer into a result for the
// pay dialogs. The answer may come after the dialog is gone, so the callback goes through a
// guarded pointer and then reports a plain failure.
Future<PayResult> DeskDepositSettlementDialog::depositOrderPay(const Json::Object& request) {
    QPointer<DeskDepositSettlementDialog> self(this);
    return DeskConsoleApi().deskDepositPayment(request).map([self, request](const ApiOutcome<OrderPayInterface>& r) -> PayResult {
        if (!self) return {PayStatus::failed, std::nullopt};
        if (const Unknown* lost = r.unknown()) {
            sentryCaptureError(t().deposit.settlement.payOrderError, Error::io(lost->told));
            // The request built in onlinePay() has no authCode, so its presence as a string means
            // that a customer's code was scanned. For the QR code the customer has seen nothing
            // yet, and the lost answer falls through to a plain failure.
            if (Json(request)[u"authCode"].isString() && self->depositOrderId_ > 0) {
                // The scanned code's payment may have gone through: its own
                // order's status is polled, as for a customer still paying,
                // and until it is read the next tap asks it first.
                self->holdPayUnknown(self->depositOrderId_);
                self->clock_.singleShot(1000, self, [self] {
                    if (self) self->busy_ = false;
                });
                // Reported as loading although the call failed, so that the status goes on being
                // asked. Reporting a failure would invite a second scan for a deposit that may
                // already be paid.
                return {PayStatus::loading, std::nullopt};
            }
            // No code was shown: nothing can have been paid.
            self->busy_ = false;
            KeloNavigator::showToast(self, lost->told);
            return {PayStatus::failed, t().deposit.settlement.payError};
        }
        if (const Refusal* no = r.refusal()) {
            self->busy_ = false;
            // Only this code's message is shown as a toast here; for other refusals the message
            // goes back in the result alone.
            if (no->code == 400000) KeloNavigator::showToast(self, no->message);
            return {PayStatus::failed, no->message};
        }
        const OrderPayModel data = r.taken()->data.value_or(OrderPayModel{});
        // Kept before the result is returned, because a PayResult carries no QR link and
        // onlinePay() takes it from here to open the QR dialog.
        self->lastPay_ = {data.codeUrl.value_or(QString()), data.needQuery, data.payFinish};
        if (data.payFinish) {
            self->completeOnlineSuccess();
            return {PayStatus::succeed, std::nullopt};
        }
        // The flag is held for one more second after the answer, so a second tap straight after it
        // does not start another payment.
        self->clock_.singleShot(1000, self, [self] {
            if (self) self->busy_ = false;
        });
        return {PayStatus::loading, std::nullopt};
    });
}

PayDialogEnv DeskDepositSettlementDialog::payDialogEnv() {
    PayDialogEnv env{.timers = &clock_};
    // The pay dialogs read the codes as this terminal is set to (the scan gun
    // or the camera), as at the checkout.
    QPointer<GlobalNotifier> global;
    if (ProviderScope* scope = ProviderScope::of(this)) global = scope->read(globalNotifierRiver);
    // The settings are looked up at each call, not copied once, so a change made while a pay
    // dialog is open is seen. Defaults serve when the notifier is gone.
    env.services.cashSettings = [global] { return global ? global->cashSettings : CashSettings{}; };
    return env;
}

void DeskDepositSettlementDialog::thirdPaymentPay(const QString& mode) {
    if (busy_) return;
    // An online payment uses the first of these pay types, so an empty list has to be stopped
    // here, before an order is made.
    if (ways_.payments.isEmpty()) {
        KeloNavigator::showToast(this, t().deposit.settlement.paymentNotConfigured);
        return;
    }
    readUnknownFirst([this, mode] { onlinePay(mode); });
}

// Creates the deposit order, then splits. For a scan the dialog opens at once and makes the pay
// call itself for a code it reads. For the QR code the pay call comes first, since the dialog
// needs the link from its answer.
void DeskDepositSettlementDialog::onlinePay(const QString& mode) {
    if (busy_) return;
    busy_ = true;
    depositLoading(true);
    submitDepositOrder(false, std::nullopt).then(this, [this, mode](qint64 id) {
        depositLoading(false);
        if (id <= 0) {
            busy_ = false;
            return;
        }
        depositOrderId_ = id;
        const bool scan = mode == u"wechatScanned";
        // 0: the customer scans the store's QR code; 1: the customer's code is scanned.
        Json::Object request{{u"orderId"_s, Json(id)}, {u"payMethod"_s, Json(scan ? 1 : 0)},
                             {u"payType"_s, Json(ways_.payments.first())}};
        // The parameters handed in by the pay dialog are ignored; the order id and the scan flag
        // come from here. They have to agree with the checkParams given below, where isQuery is
        // true for a scan and false for the QR code.
        auto checker = [this, scan](const Json::Object&, PayCheckCallback cb) {
            poller_->start(depositOrderId_, scan, [cb](const PayResult& r) {
                if (cb) cb(r);
            });
        };
        auto closed = [this](const std::optional<PayStatus>& status) {
            payDialogOpen_ = false;
            payDialog_.clear();
            // A dialog dismissed without a status, or one that ended in failure, stops the polling
            // and frees the tiles. After a success the state is left alone, because the completion
            // is still using it.
            if (!status || (*status != PayStatus::succeed && *status != PayStatus::ended)) resetPayState();
        };
        if (scan) {
            payDialogOpen_ = true;
            ScanPayRequest scanReq{.payFn = [this](const Json::Object& p) { return depositOrderPay(p); },
                                   .payParams = request,
                                   .checkFn = checker,
                                   .checkParams = {{u"orderId"_s, Json(id)}, {u"isQuery"_s, Json(true)}},
                                   .payPrice = args_.amount,
                                   .settlementPrice = args_.amount};
            showScanPayDialog(this, payDialogEnv(), std::move(scanReq)).then(this, closed);
            return;
        }
        depositOrderPay(request).then(this, [this, id, checker, closed](const PayResult& r) {
            // Only a pending payment needs the QR dialog. A finished one is already being
            // completed by depositOrderPay(), and a failed one has already freed busy_ there.
            if (r.status != PayStatus::loading) return;
            payDialogOpen_ = true;
            QrPayRequest qr{.payPrice = args_.amount,
                            .settlementPrice = args_.amount,
                            .codeUrl = lastPay_.codeUrl,
                            .checkFn = checker,
                            .checkParams = {{u"orderId"_s, Json(id)}, {u"isQuery"_s, Json(false)}},
                            .orderId = id,
                            .payments = ways_.payments,
                            .payType = ways_.payments.first()};
            showQrcodePayDialog(this, payDialogEnv(), std::move(qr)).then(this, closed);
        });
    });
}

// The common end of the paid online paths: the poller's signal, a pay call that is finished at
// once, and an earlier attempt found paid. The desk order id is compared so that another table's
// unknown attempt is not wiped out.
void DeskDepositSettlementDialog::completeOnlineSuccess() {
    // Paid: whatever of this order's deposit was unknown is settled.
    if (ProviderScope* scope = ProviderScope::of(this))
        if (DeskDetailRepository* repo = scope->read(deskDetailRepositoryProvider);
            repo->depositUnknown && repo->depositUnknown->sent.deskOrderId == args_.deskOrderId)
            repo->depositUnknown.reset();
    KeloNavigator::showToast(this, t().deposit.common.paySuccess);
    // The dialog closes only after the table's detail has been asked for again, and it closes even
    // when that read fails.
    refreshDeskDetail().then(this, [this](bool) {
        busy_ = false;
        closeWith(u"success"_s);
    });
}

// Forgets the deposit order, so the next online tap makes a new one. An unknown attempt in the
// repository is not touched and is still asked about first.
void DeskDepositSettlementDialog::resetPayState() {
    poller_->stop();
    depositOrderId_ = 0;
    busy_ = false;
}

void DeskDepositSettlementDialog::closeWith(const QString& result) {
    // The pay dialog of an online payment goes first, then this one.
    while (KeloRouteStack* stack = KeloRouteStack::of(this)) {
        QWidget* top = stack->topRoute();
        if (!top || top == this) break;
        // A pay dialog expects a PayStatus as an int, so that its closing handler sees a success
        // and does not reset the state; other routes on top get the result string. The classes are
        // matched by name as text, so renaming one compiles without a warning but would hand it
        // the wrong kind of result.
        KeloNavigator::pop(top, top->inherits("kelo::ScanPayDialog") || top->inherits("kelo::QrcodePayDialog")
                                    ? QVariant::fromValue(int(PayStatus::succeed))
                                    : QVariant(result));
    }
    KeloNavigator::pop(this, result);
}

// Without this the poller would go on asking, and could report a payment to a dialog that is no
// longer shown.
void DeskDepositSettlementDialog::hideEvent(QHideEvent* event) {
    poller_->stop();
    KeloDialogLayout::hideEvent(event);
}

// Uses the scope of the context, else the root scope. With neither, the dialog still opens but has
// no tiles, since nothing sets its ways.
Future<QVariant> showDeskDepositSettlementDialog(const QWidget* context, const DeskDepositArgs& args) {
    auto* dialog = new DeskDepositSettlementDialog(args);
    ProviderScope* scope = context ? ProviderScope::of(context) : nullptr;
    if (!scope) scope = ProviderScope::root();
    if (scope) {
        // The tiles follow the store's custom methods (read again now) and the
        // online payments allowed (loaded on first use), as either arrives.
        SupportPaymentRp* support = scope->read(supportPaymentRpProvider);
        // Has to come before the read() below, which makes the holder when there is none and would
        // turn this test true every time. A holder that was already there is asked to load again.
        const bool held = scope->peek(customPaymentListRpProvider) != nullptr;
        CustomPaymentListRp* custom = scope->read(customPaymentListRpProvider);
        QPointer<DeskDepositSettlementDialog> ref(dialog);
        QPointer<ProviderScope> scopeRef(scope);
        // Gathers the ways from the current states on each run, so it does not matter which source
        // arrives first. The guarded pointers end it quietly when the dialog or the scope is gone.
        auto apply = [ref, scopeRef] {
            if (!ref || !scopeRef) return;
            const PaySettings pay = scopeRef->read(paySettingsRpProvider)->state();
            const SupportPaymentMethod allowed = scopeRef->read(supportPaymentRpProvider)->state();
            ref->setWays({.paymentWay = allowed.paymentWay,
                          .payments = allowed.payments,
                          .scanEnabled = pay.isScanPayEnabled,
                          .qrEnabled = pay.isPaymentCodeEnabled,
                          .customPayments = scopeRef->read(customPaymentListRpProvider)->state()});
        };
        QObject::connect(support, &Notifier::changed, dialog, apply);
        QObject::connect(custom, &Notifier::changed, dialog, apply);
        // A holder made just now is loading already.
        if (held) (void)custom->fetch();
        // Run once by hand for settings that are already loaded and may send no further change.
        apply();
    }
    return KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_desk_deposit_settlement_dialog.cpp"
