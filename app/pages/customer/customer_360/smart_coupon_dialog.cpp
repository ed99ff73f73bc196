/*
 * Offers a member the recommended coupon and sends it, or hands over to manual selection.
 * showCustomerSmartCouponDialog fetches a preview first and opens the dialog only for a usable
 * coupon; the popped result then picks the toast, the member refresh or the manual path. Inside
 * the dialog, loadPreview, send and finish share the flags loading_, sending_, resultUnknown_ and
 * closed_, and redraw rebuilds the body from the current state. serial_ numbers that state, so a
 * late answer carrying an older number is dropped. Brand and store are recorded at the start and
 * compared again before an answer is acted on.
 */
#include "pages/customer/customer_360/smart_coupon_dialog.h"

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

const auto& txCoupon() { return t().customer.customerDetail.smartCoupon; }

const QColor kCouponGrey(0x86909C);
const QColor kCouponRed(0xE34D59);

// A missing scope, store or key reads as 0, so callers can compare plain numbers without handling
// absence.
qint64 prefInt(ProviderScope* scope, const char* key) {
    PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
    return prefs ? prefs->getInt(QString::fromLatin1(key)).value_or(0) : 0;
}

// Shows the refusal toast itself, so callers just return on false. Having no scope counts as
// having no permission.
bool hasCouponPermission(const QWidget* context) {
    ProviderScope* scope = ProviderScope::of(context);
    if (scope && scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandCustomer.addCoupon"))) return true;
    KeloNavigator::showToast(context, txCoupon().noPermission);
    return false;
}

// Falls back to 1024 x 768 when the scope has no screen size, so the frame can still be measured.
QSize screenOf(const QWidget* context) {
    auto s = screenSize(ProviderScope::of(context));
    return s ? *s : QSize(1024, 768);
}

// A preview whose coupon could not be read at all is an unusable
// recommendation, not a failed request.
bool isUnreadableCoupon(const Error& e) {
    // The match rests on the type name appearing in the error text. Renaming the type without
    // changing this string would turn an unreadable coupon into an ordinary preview failure.
    return e.kind == Error::Kind::Type && e.message.contains(QStringLiteral("CustomerOperationCoupon"));
}

// A block on a light tinted panel with rounded corners.
QWidget* section(QWidget* content, QWidget* parent) {
    return new Customer360Card(content, 12, QColor(0xF6F7FF), QColor(0xF6F7FF), parent);
}

}  // namespace

// True when there is nothing to send in one tap, which leads to manual selection rather than to an
// error. Callers run it before smartCouponIsValid, and the order matters: a price of exactly 0
// goes manual here, while a price of -5 passes and is then reported as an invalid coupon.
bool smartCouponRequiresManual(const CustomerOperationCouponPreview& p) {
    return !p.enabled || !p.hasRecommendation || !p.coupon || !p.coupon->enabled || p.coupon->couponPrice == 0;
}

// The action code must not be blank because send() passes it to the back-end. isfinite turns away
// NaN and infinity. A threshold of 0 is accepted and shown as "no threshold", but 0 valid days is
// not.
bool smartCouponIsValid(const std::optional<CustomerOperationCoupon>& c) {
    if (!c) return false;
    auto price = [](double v) { return std::isfinite(v) && v >= 0; };
    return !c->actionCode.trimmed().isEmpty() && !c->title.trimmed().isEmpty() && price(c->couponPrice) &&
           price(c->thresholdPrice) && c->validDays > 0;
}

// Adds 40 to the base height for each closed notice channel and stays 80 below the screen height.
// With both channels closed that is 369 + 40 + 40 = 449; a 768-high screen allows up to 688 and
// leaves it alone, while a 500-high one cuts it to 420.
int SmartCouponDialog::heightFor(const std::optional<CustomerOperationCouponPreview>& preview, int screenHeight) {
    int h = 369;
    if (preview && !preview->subscribeNoticeOpen) h += 40;
    if (preview && !preview->smsNoticeOpen) h += 40;
    return std::min(h, screenHeight - 80);
}

// Takes a preview the caller has already checked and draws it without a fetch of its own. The
// frame, header, scroll area and footer are built once. redraw() comes last because it uses
// header_, bodyLayout_ and footer_, which must exist by then.
SmartCouponDialog::SmartCouponDialog(qint64 memberId, QList<CustomerRecommendedAction> actions,
                                     CustomerOperationCouponPreview preview, QWidget* parent)
    : KeloDialogLayout(376, 369, nullptr, parent), memberId_(memberId), actions_(std::move(actions)),
      preview_(std::move(preview)) {
    setObjectName(QStringLiteral("smartCouponDialog"));
    // The dialog can be built without a parent, as showCustomerSmartCouponDialog does, so the root
    // scope stands in when the parent gives none.
    ProviderScope* scope = ProviderScope::of(parent) ? ProviderScope::of(parent) : ProviderScope::root();
    brandId_ = prefInt(scope, "KELO_BRAND_ID");
    storeId_ = scope ? scope->read(storeIdProvider)->state() : 0;
    // Another store: the dialog goes without a result, even while sending,
    // and no late answer acts on it.
    if (scope) {
        StoreId* store = scope->read(storeIdProvider);
        connect(store, &Notifier::changed, this, [this, store] {
            // A notification alone is not enough: the state must differ from the recorded store,
            // and closed_ keeps the dialog from being popped twice.
            if (closed_ || store->state() == storeId_) return;
            // finish() refuses while a send is running, so this path raises the serial, sets
            // closed_ and pops by itself.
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
    redraw();
}

SmartCouponDialog::~SmartCouponDialog() { ++serial_; }

// True while brand and store are still the ones recorded at construction. The store is checked in
// both the provider and the preferences, so a switch that has reached just one of them already
// counts as a mismatch.
bool SmartCouponDialog::identityMatches() const {
    ProviderScope* scope = ProviderScope::of(this) ? ProviderScope::of(this) : ProviderScope::root();
    if (!scope) return false;
    return prefInt(scope, "KELO_BRAND_ID") == brandId_ && scope->read(storeIdProvider)->state() == storeId_ &&
           prefInt(scope, "KELO_STORE_ID") == storeId_;
}

// Finds the action that shares the coupon's action code; with duplicates the first one wins. The
// pointer leads into actions_, so it must not be kept across a change to that list.
const CustomerRecommendedAction* SmartCouponDialog::couponAction() const {
    if (!preview_ || !preview_->coupon) return nullptr;
    for (const CustomerRecommendedAction& a : actions_)
        if (a.actionCode == preview_->coupon->actionCode) return &a;
    return nullptr;
}

// Prefers the headline split from the matching action's content. Without a match, or when the
// split gives no headline, the text is built from the coupon's own title.
QString SmartCouponDialog::headline() const {
    const std::optional<CustomerOperationCoupon> coupon = preview_ ? preview_->coupon : std::nullopt;
    const CustomerRecommendedAction* action = couponAction();
    const RecommendationContent split = action ? splitRecommendationContent(action->content) : RecommendationContent{};
    if (!split.headline.isEmpty()) return split.headline;
    return txCoupon().recommendationTitle(coupon ? coupon->title : QString());
}

// Tries the detail part of the action's content, then the action's trimmed purpose, then the
// coupon's purpose; the last two are worded through intent(). The result can be empty, and
// redraw() then leaves the label out.
QString SmartCouponDialog::detail() const {
    const std::optional<CustomerOperationCoupon> coupon = preview_ ? preview_->coupon : std::nullopt;
    const CustomerRecommendedAction* action = couponAction();
    const RecommendationContent split = action ? splitRecommendationContent(action->content) : RecommendationContent{};
    if (!split.detail.isEmpty()) return split.detail;
    QString purpose = action ? action->purpose.trimmed() : QString();
    if (purpose.isEmpty() && coupon) purpose = coupon->purpose;
    return purpose.isEmpty() ? QString() : txCoupon().intent(purpose);
}

// Applies the flags, preview_ and message_ to the widgets. Nothing else updates them, so a change
// to that state shows up only after a call to this method.
void SmartCouponDialog::redraw() {
    const QSize screen = screenOf(this);
    setFrameSize(widthFor(screen.width()), heightFor(preview_, screen.height()));
    if (header_->closeButton()) header_->closeButton()->setVisible(!sending_);
    while (QLayoutItem* item = bodyLayout_->takeAt(0)) {
        // Deletion is deferred because a tap on refresh_ runs through refresh() and loadPreview()
        // back to here, and deleting at once would destroy the widget that is still emitting. The
        // layout item does not own its widget, so the two are released separately.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Both point at widgets now queued for deletion, so they are cleared before new ones are
    // assigned.
    refresh_ = nullptr;
    manual_ = nullptr;
    const std::optional<CustomerOperationCoupon> coupon = preview_ ? preview_->coupon : std::nullopt;
    if (loading_) bodyLayout_->addWidget(keloLabel(t().common.pleaseWait, 12, 400, kCouponGrey, body_), 0, Qt::AlignHCenter);
    if (coupon) {
        auto* content = new QWidget;
        auto* c = new QVBoxLayout(content);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(4);
        QLabel* head = keloLabel(headline(), 14, 600, KeloColor::text, content);
        head->setWordWrap(true);
        c->addWidget(head);
        if (const QString d = detail(); !d.isEmpty()) {
            QLabel* rest = keloLabel(d, 12, 400, kCouponGrey, content);
            rest->setWordWrap(true);
            c->addWidget(rest);
        }
        bodyLayout_->addWidget(section(content, body_));
    }
    auto* row = new QWidget(body_);
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(8);
    r->addWidget(keloLabel(txCoupon().recommendedCoupon, 14, 600, KeloColor::text, row));
    r->addStretch(1);
    manual_ = new KeloTapArea(row);
    manual_->setObjectName(QStringLiteral("smartCouponManual"));
    manual_->setMinimumHeight(32);
    auto* mr = new QHBoxLayout(manual_);
    mr->setContentsMargins(0, 0, 0, 0);
    mr->setSpacing(2);
    const QColor linkColour = sending_ ? KeloColor::placeholder : KeloColor::accent;
    mr->addWidget(keloLabel(txCoupon().manualSelect, 12, 400, linkColour, manual_));
    mr->addWidget(new KeloIconView(KeloIcon::chevronRight, 16, linkColour, manual_));
    // The label and the icon let mouse events through, so a press on either one reaches the tap
    // area around them.
    for (QWidget* w : manual_->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(manual_, &KeloTapArea::tapped, this, &SmartCouponDialog::selectManually);
    r->addWidget(manual_);
    // This changes just the colour. refresh() checks the same three flags, so a tap on the greyed
    // button does nothing.
    const bool refreshOff = loading_ || sending_ || resultUnknown_;
    refresh_ = new KeloGlyphButton(KeloIcon::refresh, 20, refreshOff ? KeloColor::placeholder : KeloColor::secondaryText, row);
    refresh_->setObjectName(QStringLiteral("smart-coupon-refresh"));
    refresh_->setToolTip(txCoupon().refresh);
    refresh_->setFixedSize(32, 32);
    connect(refresh_, &KeloTapArea::tapped, this, &SmartCouponDialog::refresh);
    r->addWidget(refresh_);
    bodyLayout_->addWidget(row);
    if (coupon) {
        ProviderScope* ref = ProviderScope::of(this);
        auto* content = new QWidget;
        auto* c = new QVBoxLayout(content);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        auto* top = new QWidget(content);
        auto* tr = new QHBoxLayout(top);
        tr->setContentsMargins(0, 0, 0, 0);
        tr->addWidget(new KeloElidedLabel(coupon->title, KeloTheme::font(14, 600), KeloColor::text, top), 1);
        tr->addWidget(keloLabel(CurrencyFormat::formatByRef(ref, coupon->couponPrice), 22, 700, KeloColor::danger, top));
        c->addWidget(top);
        c->addWidget(customer360DottedDivider(content));
        auto* bottom = new QWidget(content);
        auto* br = new QHBoxLayout(bottom);
        br->setContentsMargins(0, 0, 0, 0);
        br->addWidget(keloLabel(txCoupon().validDays(coupon->validDays), 12, 400, kCouponGrey, bottom));
        br->addStretch(1);
        br->addWidget(keloLabel(coupon->thresholdPrice > 0
                                    ? txCoupon().threshold(CurrencyFormat::formatByRef(ref, coupon->thresholdPrice))
                                    : txCoupon().noThreshold,
                                12, 400, kCouponGrey, bottom));
        c->addWidget(bottom);
        bodyLayout_->addWidget(section(content, body_));
    }
    // heightFor() adds room under these same two conditions, so the two places have to change
    // together.
    if (preview_ && (!preview_->subscribeNoticeOpen || !preview_->smsNoticeOpen)) {
        bodyLayout_->addWidget(keloLabel(txCoupon().notifications, 14, 600, KeloColor::text, body_));
        auto notice = [this](const QString& name, const QString& text) {
            auto* line = new QWidget(body_);
            line->setFixedHeight(28);
            auto* l = new QHBoxLayout(line);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(keloLabel(name, 12, 400, KeloColor::text, line), 2);
            l->addWidget(keloLabel(text, 12, 400, kCouponGrey, line), 5);
            bodyLayout_->addWidget(line);
        };
        if (!preview_->subscribeNoticeOpen) notice(txCoupon().subscribe, txCoupon().subscribeClosed);
        if (!preview_->smsNoticeOpen) notice(txCoupon().sms, txCoupon().smsClosed);
    }
    if (!message_.isEmpty()) {
        QLabel* m = keloLabel(message_, 12, 400, kCouponRed, body_);
        m->setObjectName(QStringLiteral("smartCouponMessage"));
        m->setWordWrap(true);
        bodyLayout_->addWidget(m);
    }
    bodyLayout_->addStretch(1);
    // A running send takes precedence over an unknown result. The manual wording matches send(),
    // which then finishes with the manual result instead of sending again.
    footer_->confirmButton()->setText(sending_ ? txCoupon().sending
                                      : resultUnknown_ ? txCoupon().manualSend
                                                       : txCoupon().send);
    // Without a coupon there is nothing to confirm, so after a failed preview the user is left
    // with refresh, manual selection or closing.
    footer_->setConfirmDisabled(loading_ || sending_ || !coupon);
    footer_->setCancelDisabled(sending_);
}

// Resolves true only once a valid coupon has been stored and drawn. It declines with false during
// a send, after an unknown result, when unmounted, or when brand or store no longer match. Going
// over to manual selection also resolves false.
Future<bool> SmartCouponDialog::loadPreview() {
    if (!mounted() || sending_ || resultUnknown_ || !identityMatches()) return Future<bool>::ready(false);
    // The new number makes an earlier request stale, so of two overlapping loads only the later
    // answer is applied.
    const quint64 serial = ++serial_;
    loading_ = true;
    // The old coupon goes before the request starts, so it cannot be sent while the new one is
    // loading or after the load has failed.
    preview_.reset();
    message_.clear();
    redraw();
    Promise<bool> done;
    QPointer<SmartCouponDialog> self(this);
    CustomerApi().customerOperationCouponPreviewGet(memberId_).then(
        this, [self, serial, done](const Result<BaseApiModelEx<CustomerOperationCouponPreview>>& r) {
            // self is tested before serial_ is read through it. A stale answer still resolves the
            // future, so whoever waits on it is not left hanging.
            if (!self || serial != self->serial_) return done.resolve(false);
            self->loading_ = false;
            if (!self->identityMatches()) {
                self->redraw();
                return done.resolve(false);
            }
            if (!r) {
                self->message_ = isUnreadableCoupon(r.error()) ? txCoupon().invalidCoupon : txCoupon().previewFailed;
            } else if (r->code != 0 || !r->data) {
                self->message_ = r->msg.isEmpty() ? txCoupon().previewFailed : r->msg;
            } else if (smartCouponRequiresManual(*r->data)) {
                // No redraw is needed here, as finish() pops the dialog.
                self->finish(SmartCouponResult::manual);
                return done.resolve(false);
            } else if (!smartCouponIsValid(r->data->coupon)) {
                self->message_ = txCoupon().invalidCoupon;
            } else {
                self->preview_ = *r->data;
                self->redraw();
                return done.resolve(true);
            }
            self->redraw();
            done.resolve(false);
        });
    return done.future();
}

void SmartCouponDialog::refresh() {
    if (loading_ || sending_ || resultUnknown_) return;
    rotation_->stop();
    rotation_->start();
    QPointer<SmartCouponDialog> self(this);
    // The dialog may have closed or the store changed by the time this runs, so both are checked
    // again before the toast.
    loadPreview().then(this, [self](bool ok) {
        if (ok && self && self->mounted() && self->identityMatches())
            KeloNavigator::showToast(self, txCoupon().refreshSuccess);
    });
}

void SmartCouponDialog::selectManually() {
    if (sending_) return;
    finish(SmartCouponResult::manual);
}

// For a send whose outcome is not known: the coupon may already have been issued. From here on
// send() leads to manual selection and loadPreview() declines, so this dialog does not send a
// second time. The caller does the redraw.
void SmartCouponDialog::markUnknownResult() {
    resultUnknown_ = true;
    message_ = txCoupon().unknownResult;
}

void SmartCouponDialog::send() {
    const bool hasCoupon = preview_ && preview_->coupon;
    if (loading_ || sending_ || !hasCoupon || !identityMatches()) return;
    // Comes before the permission check because no request is made here; the manual path checks
    // the permission itself in openManual.
    if (resultUnknown_) return finish(SmartCouponResult::manual);
    if (!hasCouponPermission(this)) return;
    // The serial is read, not raised. loadPreview() and finish() both decline while sending_ is
    // set, so during a send it changes through a store switch or the destructor.
    const quint64 serial = serial_;
    sending_ = true;
    message_.clear();
    redraw();
    QPointer<SmartCouponDialog> self(this);
    CustomerApi().customerOperationCouponSend(memberId_, preview_->coupon->actionCode)
        .then(this, [self, serial](const Result<BaseApiModelEx<CustomerOperationCouponSendResult>>& r) {
            if (!self || serial != self->serial_) return;
            // Must be cleared first, because finish() below returns without effect while sending_
            // is set.
            self->sending_ = false;
            if (!self->identityMatches()) return self->redraw();
            bool reload = false;
            if (r && r->code == 0 && r->data && r->data->ok) {
                return self->finish(r->data->notificationWarning ? SmartCouponResult::notificationWarning
                                                                 : SmartCouponResult::sent);
            }
            // Codes from 100000 up count as a definite refusal with a message to show, and the
            // user may send again. Another non-zero code, say 500, falls through to the unknown
            // result, as do a failed request and code 0 without data.
            if (r && r->code >= 100000) {
                self->message_ = r->msg;
                // For the code that reloads, loadPreview() clears message_ straight away, so the
                // toast is what keeps the reason visible.
                KeloNavigator::showToast(self, r->msg);
                reload = r->code == 100002;
            } else if (r && r->code == 0 && r->data && !r->data->ok) {
                self->message_ = txCoupon().sendFailed;
            } else {
                self->markUnknownResult();
            }
            self->redraw();
            if (reload) (void)self->loadPreview();
        });
}

// Closes the dialog once, and not during a send. Raising the serial drops a preview answer that is
// still on its way. No result becomes an invalid QVariant, which the opener tells apart from a
// real one with isValid().
void SmartCouponDialog::finish(std::optional<SmartCouponResult> result) {
    if (sending_ || closed_) return;
    ++serial_;
    closed_ = true;
    KeloNavigator::pop(this, result ? QVariant(int(*result)) : QVariant());
}

// Resolves true once a coupon was sent or the manual window was closed, and false when the user
// backed out, a check failed or the context changed. Explaining toasts are shown here, so the
// caller needs only the flag.
Future<bool> showCustomerSmartCouponDialog(const QWidget* context, const QList<CustomerRecommendedAction>& actions,
                                           qint64 memberId, std::function<Future<bool>()> refresh) {
    if (!hasCouponPermission(context) || memberId <= 0) return Future<bool>::ready(false);
    ProviderScope* scope = ProviderScope::of(context);
    if (!scope) return Future<bool>::ready(false);
    // The request and the dialog outlive this call, so the widget and the scope are held weakly
    // and tested before use.
    QPointer<const QWidget> ctx(context);
    QPointer<ProviderScope> scopeRef(scope);
    const qint64 brandId = prefInt(scope, "KELO_BRAND_ID");
    const qint64 storeId = scope->read(storeIdProvider)->state();
    const CustomerMemberHolder page = customerMemberHolderFor(scope, QStringLiteral("/customer/manage"));
    // When the customer page has a member holder, its member at this moment is remembered. If the
    // page moves on to another member, current() turns false and late answers are ignored.
    const qint64 pageMember = page ? page.current().id : memberId;
    auto current = [ctx, scopeRef, brandId, storeId, page, pageMember] {
        if (!ctx || !scopeRef) return false;
        if (page && page.current().id != pageMember) return false;
        return prefInt(scopeRef, "KELO_BRAND_ID") == brandId && prefInt(scopeRef, "KELO_STORE_ID") == storeId &&
               scopeRef->read(storeIdProvider)->state() == storeId;
    };
    Promise<bool> done;
    // Uses ctx and scopeRef without testing them, so call it only after current() has returned
    // true. The hooks are read at this point rather than when the dialog was requested, and a
    // missing couponManage hook resolves false.
    auto openManual = [ctx, scopeRef, memberId, refresh, done] {
        const CustomerCouponHooks hooks = scopeRef->read(customerCouponHooksProvider)->state();
        if (!hasCouponPermission(ctx) || !hooks.couponManage) return done.resolve(false);
        hooks.couponManage(ctx, memberId, refresh).then(scopeRef, [done](const DialogResult&) { done.resolve(true); });
    };
    CustomerApi().customerOperationCouponPreviewGet(memberId).then(
        scope, [ctx, scopeRef, current, actions, memberId, refresh, done, openManual](
                   const Result<BaseApiModelEx<CustomerOperationCouponPreview>>& r) {
            // An unreadable coupon is let through here and gets its own message below; other
            // request errors end with the general failure toast.
            if (!r && !isUnreadableCoupon(r.error())) {
                if (current()) KeloNavigator::showToast(ctx, txCoupon().previewFailed);
                return done.resolve(false);
            }
            if (!current()) return done.resolve(false);
            if (!r) {
                KeloNavigator::showToast(ctx, txCoupon().invalidCoupon);
                return done.resolve(false);
            }
            if (r->code != 0 || !r->data) {
                KeloNavigator::showToast(ctx, r->msg.isEmpty() ? txCoupon().previewFailed : r->msg);
                return done.resolve(false);
            }
            // The same order as in loadPreview(): the manual case is sorted out first, so a zero
            // price or a missing coupon is not reported as invalid.
            if (smartCouponRequiresManual(*r->data)) return openManual();
            if (!smartCouponIsValid(r->data->coupon)) {
                KeloNavigator::showToast(ctx, txCoupon().invalidCoupon);
                return done.resolve(false);
            }
            auto* dialog = new SmartCouponDialog(memberId, actions, *r->data);
            KeloNavigator::showDialog(ctx, dialog).then(scopeRef, [ctx, scopeRef, current, refresh, done, openManual](const QVariant& v) {
                // An invalid variant means the dialog was closed without a choice or by a store
                // switch.
                if (!current() || !v.isValid()) return done.resolve(false);
                const auto result = SmartCouponResult(v.toInt());
                if (result == SmartCouponResult::manual) return openManual();
                KeloNavigator::showToast(ctx, result == SmartCouponResult::notificationWarning ? txCoupon().notificationWarning
                                                                                               : txCoupon().sendSuccess);
                if (!refresh) return done.resolve(true);
                // The coupon is already sent by now, so a failed member refresh adds a toast but
                // still resolves true.
                refresh().then(scopeRef, [ctx, done](bool ok) {
                    if (!ok && ctx) KeloNavigator::showToast(ctx, txCoupon().refreshMemberFailed);
                    done.resolve(true);
                });
            });
        });
    return done.future();
}

}  // namespace kelo

#include "moc_smart_coupon_dialog.cpp"
