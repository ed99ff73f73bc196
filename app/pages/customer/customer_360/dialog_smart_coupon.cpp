/*
 * Runs the recommended coupon from the first preview request to the closing toast.
 * showCustomerSmartCouponDialog fetches a preview, sorts it into failed, manual, invalid or
 * sendable, and builds DialogSmartCoupon just for a sendable one. Inside the dialog, loadPreview
 * and send change the state fields and redraw shows them on widgets that buildBody made once.
 * Answers are matched by a shared serial number and by the brand and store noted at the start, so
 * a late one is dropped. The dialog closes with a SmartCouponResult packed in a QVariant, or an
 * empty one, which the opening function turns into the manual dialog, a toast and a member
 * refresh.
 */
#include "pages/customer/customer_360/dialog_smart_coupon.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/customer_360/customer_360_cards.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "utils/format/currency_format.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kelo {

namespace {

// The texts are looked up on each call rather than kept in a constant, so a redraw after a
// language change reads the current ones.
const auto& txCoupon() { return t().customer.customerDetail.smartCoupon; }

const QColor kCouponGrey(0x86909C);
const QColor kCouponRed(0xE34D59);

// A missing scope, a missing store and an absent key all read as 0, so callers can compare ids
// without a separate failure case.
qint64 prefInt(ProviderScope* scope, const char* key) {
    PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
    return prefs ? prefs->getInt(QString::fromLatin1(key)).value_or(0) : 0;
}

// Not a pure question: on refusal it also shows the toast, so a caller just returns and must not
// report the refusal a second time. Without a scope the answer is no.
bool hasCouponPermission(const QWidget* context) {
    ProviderScope* scope = ProviderScope::of(context);
    if (scope && scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandCustomer.addCoupon"))) return true;
    KeloNavigator::showToast(context, txCoupon().noPermission);
    return false;
}

// When no size is known, 1024 by 768 stands in, which gives the dialog its full width: min(1024 -
// 80, 376) is 376.
QSize screenOf(const QWidget* context) {
    auto s = screenSize(ProviderScope::of(context));
    return s ? *s : QSize(1024, 768);
}

// A preview whose coupon could not be read at all is an unusable
// recommendation, not a failed request.
// The back-end's answer came and its recommendation does not read (a
// coupon without a required key, say): an invalid coupon, not a failed ask.
bool isUnreadableCoupon(const ApiOutcome<BaseApiModelEx<CustomerOperationCouponPreview>>& r) {
    // The flag lives on the unknown outcome, so a refusal or a taken answer gives false here.
    // Callers use this to choose the invalid coupon text over the one for a failed request.
    return r.unknown() && r.unknown()->answerUnread;
}

// A block on a light tinted panel with rounded corners.
QWidget* section(QWidget* content, QWidget* parent) {
    return new Customer360Card(content, 12, QColor(0xF6F7FF), QColor(0xF6F7FF), parent);
}

void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    // Setting a palette makes the widget handle a palette change, so the call is skipped when the
    // colour already fits; redraw runs this on every state change.
    if (pal.color(QPalette::WindowText) == colour) return;
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

// To be asked before smartCouponIsValid, as both callers do. A price of exactly 0 goes to the
// manual dialog here, although the validity check would accept it. A price of -5 or NaN is not
// equal to 0, so it passes on and is then turned down as invalid.
bool smartCouponRequiresManual(const CustomerOperationCouponPreview& p) {
    return !p.enabled || !p.hasRecommendation || !p.coupon || !p.coupon->enabled || p.coupon->couponPrice == 0;
}

bool smartCouponIsValid(const std::optional<CustomerOperationCoupon>& c) {
    if (!c) return false;
    // The finite test is needed beside the sign test because positive infinity is also >= 0; NaN
    // fails both.
    auto price = [](double v) { return std::isfinite(v) && v >= 0; };
    return !c->actionCode.trimmed().isEmpty() && !c->title.trimmed().isEmpty() && price(c->couponPrice) &&
           price(c->thresholdPrice) && c->validDays > 0;
}

// The base height grows by 40 for each notice that is closed, since each closed one adds a line to
// the body. With both closed it is 369 + 40 + 40 = 449, which fits a 768 high screen (limit 688),
// while a 500 high screen caps it at 420. Without a preview no notice lines are counted.
int DialogSmartCoupon::heightFor(const std::optional<CustomerOperationCouponPreview>& preview, int screenHeight) {
    int h = 369;
    if (preview && !preview->subscribeNoticeOpen) h += 40;
    if (preview && !preview->smsNoticeOpen) h += 40;
    return std::min(h, screenHeight - 80);
}

// Expects a preview that has already passed both coupon checks, because nothing here tests it
// again. The frame size given to the base is just a start; redraw sets the real one from the
// screen and the notices.
DialogSmartCoupon::DialogSmartCoupon(qint64 memberId, QList<CustomerRecommendedAction> actions,
                                     CustomerOperationCouponPreview preview, QWidget* parent)
    : KeloDialogLayout(376, 369, nullptr, parent), memberId_(memberId), actions_(std::move(actions)),
      preview_(std::move(preview)) {
    setObjectName(QStringLiteral("smartCouponDialog"));
    // The dialog may be made without a parent, as the opening function does, so the root scope is
    // the fallback for reading the brand and store.
    ProviderScope* scope = ProviderScope::of(parent) ? ProviderScope::of(parent) : ProviderScope::root();
    brandId_ = prefInt(scope, "KELO_BRAND_ID");
    storeId_ = scope ? scope->read(storeIdProvider)->state() : 0;
    // Another store: the dialog goes without a result, even while sending,
    // and no late answer acts on it.
    if (scope) {
        StoreId* store = scope->read(storeIdProvider);
        connect(store, &Notifier::changed, this, [this, store] {
            // The notifier can fire without the store being another one, so the ids are compared;
            // closed_ keeps the dialog from being popped twice.
            if (closed_ || store->state() == storeId_) return;
            // The closing is done by hand because finish() returns at once while a send is
            // running. Raising the serial first makes the answer to that send miss its match.
            ++serial_;
            closed_ = true;
            sending_ = false;
            KeloNavigator::pop(this);
        });
    }
    rotation_ = new QVariantAnimation(this);
    rotation_->setDuration(2400);
    rotation_->setStartValue(0.0);
    rotation_->setEndValue(720.0);
    rotation_->setEasingCurve(QEasingCurve::InOutCubic);
    setPadding(QMargins(0, 0, 0, 0));
    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({.title = txCoupon().title, .fontSize = 16, .onClose = [this] { finish(std::nullopt); }},
                                   frame);
    column->addWidget(header_);
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the scroll area and can become taller than it, so on a low
    // screen the content scrolls between a fixed header and footer.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    body_ = new QWidget(scroll);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(20, 0, 20, 0);
    bodyLayout_->setSpacing(10);
    scroll->setWidget(body_);
    column->addWidget(scroll, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { send(); },
                                    .onCancel = [this] { if (!sending_) finish(std::nullopt); },
                                    .confirmText = txCoupon().send},
                                   frame);
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(20, 0, 20, 0);
    footerRow->addWidget(footer_);
    column->addLayout(footerRow);
    setChild(frame);
    buildBody();
    // Every text is set by redraw, on the widgets there are.
    bindTexts(this, [this](const Translations& tr) {
        header_->setTitle(tr.customer.customerDetail.smartCoupon.title);
        redraw();
    });
}

// Any answer still on its way carries an older serial and no longer matches.
DialogSmartCoupon::~DialogSmartCoupon() { ++serial_; }

// Tells whether brand and store are still those read in the constructor. The store is checked in
// two places, the provider and the saved preference, and both must agree with storeId_; a switch
// that has reached just one of them already counts as a change.
bool DialogSmartCoupon::identityMatches() const {
    ProviderScope* scope = ProviderScope::of(this) ? ProviderScope::of(this) : ProviderScope::root();
    if (!scope) return false;
    return prefInt(scope, "KELO_BRAND_ID") == brandId_ && scope->read(storeIdProvider)->state() == storeId_ &&
           prefInt(scope, "KELO_STORE_ID") == storeId_;
}

// The result points into actions_, which is not changed after construction, so it stays good as
// long as the dialog lives. The codes must be equal to the letter, without trimming, and with
// duplicates the first action wins. Null means the preview has no coupon or no action matches.
const CustomerRecommendedAction* DialogSmartCoupon::couponAction() const {
    if (!preview_ || !preview_->coupon) return nullptr;
    for (const CustomerRecommendedAction& a : actions_)
        if (a.actionCode == preview_->coupon->actionCode) return &a;
    return nullptr;
}

// Prefers the headline part of the matching action's content. Without an action, or with an empty
// headline, it builds a title from the coupon's own.
QString DialogSmartCoupon::headline() const {
    const std::optional<CustomerOperationCoupon> coupon = preview_ ? preview_->coupon : std::nullopt;
    const CustomerRecommendedAction* action = couponAction();
    const RecommendationContent split = action ? splitRecommendationContent(action->content) : RecommendationContent{};
    if (!split.headline.isEmpty()) return split.headline;
    return txCoupon().recommendationTitle(coupon ? coupon->title : QString());
}

// Tries three sources in turn: the detail part of the action's content, the action's purpose, then
// the coupon's purpose. Both purposes are wrapped in the intent text. An empty result means there
// is nothing to say, and redraw then hides the label.
QString DialogSmartCoupon::detail() const {
    const std::optional<CustomerOperationCoupon> coupon = preview_ ? preview_->coupon : std::nullopt;
    const CustomerRecommendedAction* action = couponAction();
    const RecommendationContent split = action ? splitRecommendationContent(action->content) : RecommendationContent{};
    if (!split.detail.isEmpty()) return split.detail;
    QString purpose = action ? action->purpose.trimmed() : QString();
    if (purpose.isEmpty() && coupon) purpose = coupon->purpose;
    return purpose.isEmpty() ? QString() : txCoupon().intent(purpose);
}

// Makes each widget once with empty text, in the order they stand from top to bottom. Nothing here
// depends on the state: redraw fills in the texts and decides what is visible, so a new widget
// needs its text set there as well.
void DialogSmartCoupon::buildBody() {
    auto line = [this](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        return std::pair{w, l};
    };
    loadingLabel_ = keloLabel(QString(), 12, 400, kCouponGrey, body_);
    bodyLayout_->addWidget(loadingLabel_, 0, Qt::AlignHCenter);

    auto* intro = new QWidget;
    auto* c = new QVBoxLayout(intro);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    head_ = keloLabel(QString(), 14, 600, KeloColor::text, intro);
    head_->setWordWrap(true);
    c->addWidget(head_);
    rest_ = keloLabel(QString(), 12, 400, kCouponGrey, intro);
    rest_->setWordWrap(true);
    c->addWidget(rest_);
    intro_ = section(intro, body_);
    bodyLayout_->addWidget(intro_);

    auto [row, r] = line(body_);
    r->setSpacing(8);
    recommended_ = keloLabel(QString(), 14, 600, KeloColor::text, row);
    r->addWidget(recommended_);
    r->addStretch(1);
    manual_ = new KeloTapArea(row);
    manual_->setObjectName(QStringLiteral("smartCouponManual"));
    manual_->setMinimumHeight(32);
    auto* mr = new QHBoxLayout(manual_);
    mr->setContentsMargins(0, 0, 0, 0);
    mr->setSpacing(2);
    manualText_ = keloLabel(QString(), 12, 400, KeloColor::accent, manual_);
    mr->addWidget(manualText_);
    manualIcon_ = new KeloIconView(KeloIcon::chevronRight, 16, KeloColor::accent, manual_);
    mr->addWidget(manualIcon_);
    // The label and icon let the mouse through, so a press on them lands on the tap area around
    // them. The loop reaches just the children that exist by now, so anything added to the link
    // later needs the attribute too. The refresh icon gets the same below.
    for (QWidget* w : manual_->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(manual_, &KeloTapArea::tapped, this, &DialogSmartCoupon::selectManually);
    r->addWidget(manual_);
    refresh_ = new KeloTapArea(row);
    refresh_->setObjectName(QStringLiteral("smart-coupon-refresh"));
    refresh_->setFixedSize(32, 32);
    auto* rr = new QVBoxLayout(refresh_);
    rr->setContentsMargins(0, 0, 0, 0);
    refreshIcon_ = new KeloIconView(KeloIcon::refresh, 20, KeloColor::secondaryText, refresh_);
    refreshIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    rr->addWidget(refreshIcon_, 0, Qt::AlignCenter);
    connect(refresh_, &KeloTapArea::tapped, this, &DialogSmartCoupon::refresh);
    r->addWidget(refresh_);
    bodyLayout_->addWidget(row);

    auto* coupon = new QWidget;
    auto* cc = new QVBoxLayout(coupon);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(0);
    auto [top, tr] = line(coupon);
    couponTitle_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, top);
    tr->addWidget(couponTitle_, 1);
    couponPrice_ = keloLabel(QString(), 22, 700, KeloColor::danger, top);
    tr->addWidget(couponPrice_);
    cc->addWidget(top);
    cc->addWidget(customer360DottedDivider(coupon));
    auto [bottom, br] = line(coupon);
    validDays_ = keloLabel(QString(), 12, 400, kCouponGrey, bottom);
    br->addWidget(validDays_);
    br->addStretch(1);
    threshold_ = keloLabel(QString(), 12, 400, kCouponGrey, bottom);
    br->addWidget(threshold_);
    cc->addWidget(bottom);
    couponCard_ = section(coupon, body_);
    bodyLayout_->addWidget(couponCard_);

    notices_ = keloLabel(QString(), 14, 600, KeloColor::text, body_);
    bodyLayout_->addWidget(notices_);
    // Both notice lines are built by one loop into the member structs, sharing the width 2 to 5
    // between name and text. Pointers are used so that the members themselves are filled, not
    // copies.
    for (NoticeLine* n : {&subscribe_, &sms_}) {
        auto [w, l] = line(body_);
        w->setFixedHeight(28);
        n->line = w;
        n->name = keloLabel(QString(), 12, 400, KeloColor::text, w);
        n->text = keloLabel(QString(), 12, 400, kCouponGrey, w);
        l->addWidget(n->name, 2);
        l->addWidget(n->text, 5);
        bodyLayout_->addWidget(w);
    }
    messageLabel_ = keloLabel(QString(), 12, 400, kCouponRed, body_);
    messageLabel_->setObjectName(QStringLiteral("smartCouponMessage"));
    messageLabel_->setWordWrap(true);
    bodyLayout_->addWidget(messageLabel_);
    bodyLayout_->addStretch(1);
}

// Must follow every change of the state fields, since no setter does it. It reads the state and
// writes to the widgets without changing any state, so calling it again is harmless.
void DialogSmartCoupon::redraw() {
    // What the state says, on the widgets made once: a press on a link or
    // the scroll place outlives an answer.
    const QSize screen = screenOf(this);
    setFrameSize(widthFor(screen.width()), heightFor(preview_, screen.height()));
    if (header_->closeButton()) header_->closeButton()->setVisible(!sending_);
    const auto& tx = txCoupon();
    const std::optional<CustomerOperationCoupon> coupon = preview_ ? preview_->coupon : std::nullopt;
    loadingLabel_->setText(t().common.pleaseWait);
    loadingLabel_->setVisible(loading_);
    intro_->setVisible(coupon.has_value());
    couponCard_->setVisible(coupon.has_value());
    // Without a coupon the texts keep their old values, which is not seen because both panels were
    // hidden just above.
    if (coupon) {
        head_->setText(headline());
        const QString d = detail();
        rest_->setText(d);
        rest_->setVisible(!d.isEmpty());
        ProviderScope* ref = ProviderScope::of(this);
        couponTitle_->setText(coupon->title);
        couponPrice_->setText(CurrencyFormat::formatByRef(ref, coupon->couponPrice));
        validDays_->setText(tx.validDays(coupon->validDays));
        // A threshold of 0 means the coupon has no minimum spend, so it gets its own wording
        // instead of a formatted zero amount.
        threshold_->setText(coupon->thresholdPrice > 0
                                ? tx.threshold(CurrencyFormat::formatByRef(ref, coupon->thresholdPrice))
                                : tx.noThreshold);
    }
    recommended_->setText(tx.recommendedCoupon);
    manualText_->setText(tx.manualSelect);
    const QColor linkColour = sending_ ? KeloColor::placeholder : KeloColor::accent;
    setLabelColour(manualText_, linkColour);
    manualIcon_->setColor(linkColour);
    // The same three conditions under which refresh() does nothing, so the grey icon and the
    // behaviour must be changed together.
    const bool refreshOff = loading_ || sending_ || resultUnknown_;
    refreshIcon_->setColor(refreshOff ? KeloColor::placeholder : KeloColor::secondaryText);
    refresh_->setToolTip(tx.refresh);
    const bool subscribeClosed = preview_ && !preview_->subscribeNoticeOpen;
    const bool smsClosed = preview_ && !preview_->smsNoticeOpen;
    notices_->setText(tx.notifications);
    notices_->setVisible(subscribeClosed || smsClosed);
    subscribe_.name->setText(tx.subscribe);
    subscribe_.text->setText(tx.subscribeClosed);
    subscribe_.line->setVisible(subscribeClosed);
    sms_.name->setText(tx.sms);
    sms_.text->setText(tx.smsClosed);
    sms_.line->setVisible(smsClosed);
    messageLabel_->setText(message_);
    messageLabel_->setVisible(!message_.isEmpty());
    // Sending is tested first. After an unknown result the button stays usable but is named for
    // manual sending, as a press then leads send() to the manual dialog.
    footer_->confirmButton()->setText(sending_ ? tx.sending : resultUnknown_ ? tx.manualSend : tx.send);
    // No coupon means nothing to send, so a failed preview leaves the button off until a refresh
    // brings a new one.
    footer_->setConfirmDisabled(loading_ || sending_ || !coupon);
    footer_->setCancelDisabled(sending_);
}

// Completes with true just when a new sendable preview is in place. It is refused while a send
// runs, since that send belongs to the present preview, and after an unknown result, since a fresh
// preview would make the coupon sendable again.
Future<bool> DialogSmartCoupon::loadPreview() {
    if (!mounted() || sending_ || resultUnknown_ || !identityMatches()) return Future<bool>::ready(false);
    // Each load takes a new number, so an answer to an earlier request finds a different serial
    // and is dropped without touching loading_ or the message.
    const quint64 serial = ++serial_;
    loading_ = true;
    // The old coupon goes before the new one is asked for. The confirm button is therefore off
    // meanwhile, and if the load fails no outdated coupon remains to be sent.
    preview_.reset();
    message_.clear();
    redraw();
    Promise<bool> done;
    QPointer<DialogSmartCoupon> self(this);
    CustomerApi().customerOperationCouponPreviewGet(memberId_).then(
        this, [self, serial, done](const ApiOutcome<BaseApiModelEx<CustomerOperationCouponPreview>>& r) {
            if (!self || serial != self->serial_) return done.resolve(false);
            self->loading_ = false;
            if (!self->identityMatches()) {
                self->redraw();
                return done.resolve(false);
            }
            const auto* a = r.taken();
            if (r.unknown()) {
                const QString& told = r.unknown()->told;
                self->message_ = isUnreadableCoupon(r) ? txCoupon().invalidCoupon
                                 : told.isEmpty()      ? txCoupon().previewFailed
                                                       : told;
            } else if (!a || !a->data) {
                // The unknown case is already dealt with, so what is left is a refusal or a taken
                // answer without data; a->msg is read only when there is no refusal, and relies on
                // that.
                const QString msg = r.refusal() ? r.refusal()->message : a->msg;
                self->message_ = msg.isEmpty() ? txCoupon().previewFailed : msg;
            } else if (smartCouponRequiresManual(*a->data)) {
                self->finish(SmartCouponResult::manual);
                return done.resolve(false);
            } else if (!smartCouponIsValid(a->data->coupon)) {
                self->message_ = txCoupon().invalidCoupon;
            } else {
                self->preview_ = *a->data;
                self->redraw();
                return done.resolve(true);
            }
            self->redraw();
            done.resolve(false);
        });
    return done.future();
}

void DialogSmartCoupon::refresh() {
    if (loading_ || sending_ || resultUnknown_) return;
    rotation_->stop();
    rotation_->start();
    QPointer<DialogSmartCoupon> self(this);
    // The toast is for a refresh the cashier asked for; the reload that send() starts calls
    // loadPreview directly and stays silent.
    loadPreview().then(this, [self](bool ok) {
        if (ok && self && self->mounted() && self->identityMatches())
            KeloNavigator::showToast(self, txCoupon().refreshSuccess);
    });
}

// Allowed while a preview is loading: finish() raises the serial, so the pending answer no longer
// matters.
void DialogSmartCoupon::selectManually() {
    if (sending_) return;
    finish(SmartCouponResult::manual);
}

// Nothing in the dialog clears resultUnknown_ again. The preview is kept on purpose of the button:
// without a coupon redraw would disable it and the way to manual sending through it would be
// closed.
void DialogSmartCoupon::markUnknownResult() {
    resultUnknown_ = true;
    message_ = txCoupon().unknownResult;
}

void DialogSmartCoupon::send() {
    const bool hasCoupon = preview_ && preview_->coupon;
    if (loading_ || sending_ || !hasCoupon || !identityMatches()) return;
    // Stands before the request so that a second press after an unknown result can't send the same
    // coupon twice. The permission is not asked here because the manual path asks it itself.
    if (resultUnknown_) return finish(SmartCouponResult::manual);
    if (!hasCouponPermission(this)) return;
    // The number is read, not raised: loadPreview and finish() are both held off while sending_ is
    // set, so a different number at the answer means the dialog was closed by a store change or
    // destroyed.
    const quint64 serial = serial_;
    sending_ = true;
    message_.clear();
    redraw();
    QPointer<DialogSmartCoupon> self(this);
    CustomerApi().customerOperationCouponSend(memberId_, preview_->coupon->actionCode)
        .then(this, [self, serial](const ApiOutcome<BaseApiModelEx<CustomerOperationCouponSendResult>>& r) {
            if (!self || serial != self->serial_) return;
            // Cleared before anything else, because finish() and loadPreview() below both refuse
            // to work while it is set.
            self->sending_ = false;
            if (!self->identityMatches()) return self->redraw();
            bool reload = false;
            const auto* a = r.taken();
            if (a && a->data && a->data->ok) {
                return self->finish(a->data->notificationWarning ? SmartCouponResult::notificationWarning
                                                                 : SmartCouponResult::sent);
            }
            // Only codes from 100000 up count as a definite no. A refusal with code 500, say,
            // skips this branch, has no taken answer for the next one, and ends as an unknown
            // result.
            if (const Refusal* no = r.refusal(); no && no->code >= 100000) {
                self->message_ = no->message;
                // The toast repeats the message because for 100002 the reload at the end clears
                // message_ at once; the label alone would not be read.
                KeloNavigator::showToast(self, no->message);
                reload = no->code == 100002;
            } else if (a && a->data && !a->data->ok) {
                // A clear failure, so the result is not marked unknown and the same coupon may be
                // sent again.
                self->message_ = txCoupon().sendFailed;
            } else {
                // Lost, or an answer that does not say: the coupon may be the
                // member's. Never sent again from here: only the manual
                // coupon dialog, which reads the member's coupons, is offered.
                self->markUnknownResult();
            }
            self->redraw();
            if (reload) (void)self->loadPreview();
        });
}

// The one way out for the controls, and it works once: a second call, or one during a send, does
// nothing. The result travels as its enum number, for example sent as 1, and no result as an
// invalid QVariant, which the opening function tells apart from manual, whose number is 0.
void DialogSmartCoupon::finish(std::optional<SmartCouponResult> result) {
    if (sending_ || closed_) return;
    ++serial_;
    closed_ = true;
    KeloNavigator::pop(this, result ? QVariant(int(*result)) : QVariant());
}

// The future gives true once a coupon was sent or the manual dialog has ended, whatever was done
// there. It gives false when permission is missing, the preview can't be used or the dialog was
// closed without a result.
Future<bool> showCustomerSmartCouponDialog(const QWidget* context, const QList<CustomerRecommendedAction>& actions,
                                           qint64 memberId, std::function<Future<bool>()> refresh) {
    if (!hasCouponPermission(context) || memberId <= 0) return Future<bool>::ready(false);
    ProviderScope* scope = ProviderScope::of(context);
    if (!scope) return Future<bool>::ready(false);
    // The page and the scope may be gone by the time an answer comes, so the callbacks hold
    // pointers that turn null instead of plain ones.
    QPointer<const QWidget> ctx(context);
    QPointer<ProviderScope> scopeRef(scope);
    const qint64 brandId = prefInt(scope, "KELO_BRAND_ID");
    const qint64 storeId = scope->read(storeIdProvider)->state();
    const CustomerMemberHolder page = customerMemberHolderFor(scope, QStringLiteral("/customer/manage"));
    const qint64 pageMember = page ? page.current().id : memberId;
    // Asked after each wait before going on. The null checks come first because the later ones use
    // the scope. If there is a member page, it must also still show the member it showed at the
    // start, so a coupon dialog does not open over someone else's record.
    auto current = [ctx, scopeRef, brandId, storeId, page, pageMember] {
        if (!ctx || !scopeRef) return false;
        if (page && page.current().id != pageMember) return false;
        return prefInt(scopeRef, "KELO_BRAND_ID") == brandId && prefInt(scopeRef, "KELO_STORE_ID") == storeId &&
               scopeRef->read(storeIdProvider)->state() == storeId;
    };
    Promise<bool> done;
    // Uses scopeRef unchecked, so it may be called only right after current() gave true, as both
    // callers do. The permission is asked again since it may have changed during the wait.
    auto openManual = [ctx, scopeRef, memberId, refresh, done] {
        const CustomerCouponHooks hooks = scopeRef->read(customerCouponHooksProvider)->state();
        if (!hasCouponPermission(ctx) || !hooks.couponManage) return done.resolve(false);
        hooks.couponManage(ctx, memberId, refresh).then(scopeRef, [done](const DialogResult&) { done.resolve(true); });
    };
    CustomerApi().customerOperationCouponPreviewGet(memberId).then(
        scope, [ctx, scopeRef, current, actions, memberId, refresh, done, openManual](
                   const ApiOutcome<BaseApiModelEx<CustomerOperationCouponPreview>>& r) {
            // A lost request ends here, with a toast only if the page is still the same. An
            // unreadable coupon passes on and gets its own text after the check of the page.
            if (r.unknown() && !isUnreadableCoupon(r)) {
                const QString& told = r.unknown()->told;
                if (current()) KeloNavigator::showToast(ctx, told.isEmpty() ? txCoupon().previewFailed : told);
                return done.resolve(false);
            }
            if (!current()) return done.resolve(false);
            if (r.unknown()) {
                KeloNavigator::showToast(ctx, txCoupon().invalidCoupon);
                return done.resolve(false);
            }
            const auto* a = r.taken();
            if (!a || !a->data) {
                const QString msg = r.refusal() ? r.refusal()->message : a->msg;
                KeloNavigator::showToast(ctx, msg.isEmpty() ? txCoupon().previewFailed : msg);
                return done.resolve(false);
            }
            // This order decides the outcome: a preview without a coupon, or with one priced 0,
            // opens the manual dialog, and only a coupon that claims to be sendable is then
            // checked for broken values.
            if (smartCouponRequiresManual(*a->data)) return openManual();
            if (!smartCouponIsValid(a->data->coupon)) {
                KeloNavigator::showToast(ctx, txCoupon().invalidCoupon);
                return done.resolve(false);
            }
            auto* dialog = new DialogSmartCoupon(memberId, actions, *a->data);
            KeloNavigator::showDialog(ctx, dialog).then(scopeRef, [ctx, scopeRef, current, refresh, done, openManual](const QVariant& v) {
                // An invalid value is a cancel, a close by the header or a change of store. It
                // must be sorted out before the conversion, as toInt() would turn it into 0, which
                // is manual.
                if (!current() || !v.isValid()) return done.resolve(false);
                const auto result = SmartCouponResult(v.toInt());
                if (result == SmartCouponResult::manual) return openManual();
                KeloNavigator::showToast(ctx, result == SmartCouponResult::notificationWarning ? txCoupon().notificationWarning
                                                                                               : txCoupon().sendSuccess);
                // The refresh function may be empty. When it runs and fails, the cashier is told,
                // yet the future still gives true because the coupon itself was sent.
                if (!refresh) return done.resolve(true);
                refresh().then(scopeRef, [ctx, done](bool ok) {
                    if (!ok && ctx) KeloNavigator::showToast(ctx, txCoupon().refreshMemberFailed);
                    done.resolve(true);
                });
            });
        });
    return done.future();
}

}  // namespace kelo

#include "moc_dialog_smart_coupon.cpp"
