/*
 * Takes a coupon code from a scanner, the camera or a keypad and starts the lookup for its kind.
 * The entry button opens either the waiting dialog or the camera page, and both pass their codes
 * to a ScannedCodeRouter, which works out the kind from the code. In the code input dialog the
 * chosen tab names the kind instead. When one view replaces another, the flow and the context it
 * was opened with are handed on. Lookups finish later, so their handlers check that the object
 * still exists, and a view is closed before the flow's callback runs.
 */
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/third_party_coupon/qr_camera_view.h"
#include "pages/checkstand/third_party_coupon/redemption_holders.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QString kMallPanel = QStringLiteral("integralMallVerifyDetail");
const QString kCouponPanel = QStringLiteral("couponVerifyDetail");

// Finds the scope nearest to the widget and falls back to the root scope. A null widget also leads
// to the root. The result can still be null, which is why callers check it.
ProviderScope* flowScope(const QWidget* w) {
    ProviderScope* scope = w ? ProviderScope::of(w) : nullptr;
    return scope ? scope : ProviderScope::root();
}

// A type set in the flow wins; the platform's plain type is used when the flow names none.
ThirdPartyCouponType tiktokTypeOf(const ThirdPartyCouponFlow& flow) {
    return flow.couponType.value_or(ThirdPartyCouponType::tiktok);
}

ThirdPartyCouponType meituanTypeOf(const ThirdPartyCouponFlow& flow) {
    return flow.couponType.value_or(ThirdPartyCouponType::meituan);
}

QString tabLabel(RedemptionKind kind, const Translations& tr) {
    const auto& cv = tr.checkstand.couponVerify;
    switch (kind) {
    case RedemptionKind::meituan: return cv.meituanGroupCoupon;
    case RedemptionKind::tiktok: return cv.tiktokGroupCoupon;
    case RedemptionKind::creditShop: return cv.integralMall;
    case RedemptionKind::couponVerify: return cv.couponVerification;
    }
    // Reached for a value that has no case above; the label is then empty.
    return {};
}

// Loads a points-mall order or a member coupon by its code and turns the
// left panel to it when it was found.
Future<bool> loadRedemptionPanel(ProviderScope* scope, RedemptionKind kind, const QString& code) {
    // Without a scope the answer is a finished false, so callers go through the same handler as
    // for a code that was not found.
    if (!scope) return Future<bool>::ready(false);
    // Held weakly because the fetch ends later and the notifier may be gone by then.
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    const bool mall = kind == RedemptionKind::creditShop;
    Future<bool> fetched = mall ? scope->read(integralMallConfigProvider)->fetch(code)
                                : scope->read(couponVerifyConfigProvider)->fetch(code);
    // The panel is turned before the result reaches the caller, so it already shows the loaded
    // order or coupon when the dialog closes. A failed fetch leaves the panel as it was.
    return fetched.map([sale, mall](bool ok) {
        if (ok && sale) sale->setGoodsPanelKey(mall ? kMallPanel : kCouponPanel);
        return ok;
    });
}

// A tall light-blue button with a caption of several lines.
class RedemptionTallButton : public KeloTapArea {
public:
    RedemptionTallButton(const QString& caption, QWidget* parent) : KeloTapArea(parent) {
        auto* column = new QVBoxLayout(this);
        QLabel* label = keloLabel(caption, 18, 500, KeloColor::accent, this);
        label->setAlignment(Qt::AlignCenter);
        // The label lies over the button and would otherwise be the widget under the pointer; this
        // lets presses reach the tap area beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::accent, 1));
        p.setBrush(KeloColor::accentLight);
        // A pen 1 wide is centred on the path, so the half-pixel inset keeps the whole border
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

}  // namespace

// A platform counts as bound when the store has an id for it. The result is a copy of the settings
// at this moment and does not follow later changes; without a scope it holds the defaults.
RedemptionStoreState redemptionStoreState(ProviderScope* scope) {
    if (!scope) return {};
    const Store& store = scope->read(storeInfoRpProvider)->state();
    return {.douyinBound = !store.douyinStoreId.isEmpty(),
            .meituanBound = !store.meituanStoreId.isEmpty(),
            .scene = scope->read(globalNotifierRiver)->cashSettings.thirdPartyCouponVerifyScene};
}

// Picks the view by the cashier's reader setting: 1 opens the dialog that waits for a scanner, any
// other value opens the camera page. With no scope to read the setting from, 1 is assumed.
Future<QVariant> thirdPartyCouponVerifyButtonClick(const QWidget* context, ThirdPartyCouponFlow flow) {
    ProviderScope* scope = flowScope(context);
    const qint64 reader = scope ? scope->read(globalNotifierRiver)->cashSettings.scanPayCodeType : 1;
    if (reader == 1)
        return KeloNavigator::showDialog(context, new ThirdPartyCouponVerifyDialog([] {}, std::move(flow), context),
                                         {.barrierDismissible = true});
    // The barrier is transparent because the camera page paints its own dark background over the
    // whole screen.
    return KeloNavigator::showDialog(context, new ThirdCouponVerifyScanner(std::move(flow), context),
                                     {.barrierColor = QColor(Qt::transparent)});
}

// ---- the entry ----

ThirdPartyCouponVerifyWidget::ThirdPartyCouponVerifyWidget(QWidget* parent)
    : CsInletButton(KeloIcon::qrCode, QStringLiteral("light"), t().widgets.inletButtons.verify, parent) {
    setObjectName(QStringLiteral("ThirdPartyCouponVerifyWidget"));
    // The caption given to the base class is plain text in the language of that moment, so it is
    // set again whenever the locale changes.
    onLocaleChanged(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.verify); });
    connect(this, &KeloTapArea::tapped, this, [this] { thirdPartyCouponVerifyButtonClick(this); });
}

bool ThirdPartyCouponVerifyWidget::shownFor(ProviderScope* scope) {
    return scope && scope->read(globalNotifierRiver)->cashSettings.thirdCouponVerify;
}

// ---- routing a scanned code ----

ScannedCodeRouter::ScannedCodeRouter(ThirdPartyCouponFlow flow, QWidget* host)
    : QObject(host), flow_(std::move(flow)), host_(host) {}

// Routes one code at a time: while a lookup runs, busy_ makes further codes drop out without a
// message. Each branch has to clear busy_ and emit finished, either through finish() or by hand,
// or the view would take no more codes.
void ScannedCodeRouter::handle(const QString& code) {
    // A scanner that sends nothing but blanks or control keys delivers nothing to redeem.
    if (busy_ || code.trimmed().isEmpty()) return;
    busy_ = true;
    ProviderScope* scope = flowScope(host_);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    const RedemptionStoreState store = redemptionStoreState(scope);
    const ScannedCodeRoute route = routeScannedCode(code, flow_, store);
    // The router belongs to its host view and can be destroyed while a lookup is still running, so
    // the handlers below test this pointer before they call finish().
    QPointer<ScannedCodeRouter> self(this);
    auto invalid = [this] { KeloNavigator::showToast(host_, t().checkstand.couponVerify.invalidQr); };
    switch (route.kind) {
    case RedemptionKind::tiktok:
        // A refused Douyin code, or a missing notifier, shows the toast and also closes the view.
        // The callback is not run, as nothing was looked up.
        if (route.refused || !sale) {
            invalid();
            return finish(true, false);
        }
        // The outcome itself is not read here: once the lookup completes, the view closes and the
        // callback runs. The code input dialog differs, as it stays open when the lookup fails.
        sale->tiktokVerifyGoodsSearch(route.code, tiktokTypeOf(flow_), store.scene)
            .then(this, [self](const ApiOutcome<TiktokVerifyGoodsLsInterface>&) {
                if (self) self->finish(true, true);
            });
        return;
    case RedemptionKind::meituan:
        // Unlike the branch above, a refused Meituan code leaves the view open. finished(false)
        // tells it not to close, and with busy_ cleared the next scan is taken at once.
        if (route.refused || !sale) {
            invalid();
            busy_ = false;
            emit finished(false);
            return;
        }
        sale->meituanVerifyGoodsSearch(route.code, meituanTypeOf(flow_), store.scene)
            .then(this, [self](const Result<MeituanVerifyPrepareResp>&) {
                if (self) self->finish(true, true);
            });
        return;
    case RedemptionKind::creditShop:
    case RedemptionKind::couponVerify:
        // The view closes whether or not the code was found. The flow's callback is not run for
        // these two kinds, since turning the left panel is their result.
        loadRedemptionPanel(scope, route.kind, route.code).then(this, [self](bool) {
            if (self) self->finish(true, false);
        });
        return;
    }
}

void ScannedCodeRouter::finish(bool close, bool runCallback) {
    busy_ = false;
    // The dialog goes first, so that what the callback opens comes over the page.
    const std::function<void()> callback = runCallback ? flow_.callback : nullptr;
    // The callback was copied beforehand because this signal makes the host close, which may end
    // the router and its flow_ too. Nothing after this line may touch a member.
    emit finished(close);
    if (callback) callback();
}

// ---- the waiting dialog ----

ThirdPartyCouponVerifyDialog::ThirdPartyCouponVerifyDialog(std::function<void()> onClose, ThirdPartyCouponFlow flow,
                                                           const QWidget* context, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), flow_(std::move(flow)), context_(context) {
    setObjectName(QStringLiteral("ThirdPartyCouponVerifyDialog"));
    const auto& cv = t().checkstand.couponVerify;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = cv.waitingScan,
                                            .padding = QMargins(0, 0, 0, 0),
                                            .onClose = [this, onClose] {
                                                // onClose belongs to the header's close button
                                                // alone; cancelling, entering a code by hand or
                                                // finishing a scan does not call it.
                                                if (onClose) onClose();
                                                KeloNavigator::pop(this);
                                            }}));
    auto* picture = new QLabel(body);
    picture->setObjectName(QStringLiteral("scanWaitPicture"));
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/settlement/cash_scan_wait.png")));
    picture->setFixedSize(200, 200);
    picture->setScaledContents(true);
    column->addStretch(1);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The router keeps its own copy of the flow and has the dialog as its parent, so it ends
    // together with it.
    router_ = new ScannedCodeRouter(flow_, this);
    scanner_ = new KeloCodeScanner({.onScan = [this](const QString& code) { router_->handle(code); },
                                    .minFastKeys = minFastKeys},
                                   body);
    // The scanner takes no room in the layout; it is there for the codes it reports, not to be
    // seen.
    scanner_->setFixedSize(0, 0);
    column->addWidget(scanner_);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { enterCode(); },
                                         .onCancel = [this] { KeloNavigator::pop(this); },
                                         .cancelText = cv.cancel,
                                         .confirmText = cv.inputCode,
                                         .cancelWidth = 120,
                                         .confirmWidth = 120});
    column->addWidget(footer);
    setChild(body);
    // finished(false) keeps the dialog up for another scan. The visibility check covers a lookup
    // that ends after the cashier has already closed the dialog, so it is not popped a second
    // time.
    connect(router_, &ScannedCodeRouter::finished, this, [this](bool close) {
        if (close && isVisible()) KeloNavigator::pop(this);
    });
}

// Swaps this dialog for the code input dialog. Context and flow are copied to locals before the
// pop, because the members may be gone once the dialog is closed.
void ThirdPartyCouponVerifyDialog::enterCode() {
    const QPointer<const QWidget> context = context_;
    const ThirdPartyCouponFlow flow = flow_;
    KeloNavigator::pop(this);
    showThirdPartyCouponCodeInputDialog(context, flow);
}

// ---- the camera page ----

ThirdCouponVerifyScanner::ThirdCouponVerifyScanner(ThirdPartyCouponFlow flow, const QWidget* context, QWidget* parent)
    : QWidget(parent), flow_(std::move(flow)), context_(context) {
    setObjectName(QStringLiteral("ThirdCouponVerifyScanner"));
    // The page covers the whole screen, so its own background can dim everything behind it.
    setFixedSize(KeloScale::screenSize());
    const auto& cv = t().checkstand.couponVerify;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(0);
    auto* close = new KeloGlyphButton(KeloIcon::close, 28, KeloColor::white, this);
    close->setObjectName(QStringLiteral("scannerClose"));
    close->setFixedSize(48, 48);
    connect(close, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(close, 0, Qt::AlignRight);
    column->addStretch(1);
    QLabel* hint = keloLabel(cv.scanHint, 18, 500, KeloColor::white, this);
    hint->setObjectName(QStringLiteral("scanHint"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    camera_ = new QrCameraView(previewSide, this);
    column->addWidget(camera_, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    buttons->addStretch(1);
    // The camera reads on its own: the button is there as the cashier knows it.
    auto* scan = new KeloButton({.type = KeloButtonType::primary, .text = cv.scanVerify, .size = {160, 48}}, this);
    scan->setObjectName(QStringLiteral("scanVerifyButton"));
    buttons->addWidget(scan);
    auto* enter = new KeloButton({.type = KeloButtonType::outline, .text = cv.inputCode, .size = {160, 48}}, this);
    enter->setObjectName(QStringLiteral("enterCodeButton"));
    connect(enter, &KeloTapArea::tapped, this, &ThirdCouponVerifyScanner::enterCode);
    buttons->addWidget(enter);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    router_ = new ScannedCodeRouter(flow_, this);
    // The camera may report the same code again and again while it stays in view; the router's
    // busy_ flag drops the repeats during a lookup.
    connect(camera_, &QrCameraView::decoded, router_, &ScannedCodeRouter::handle);
    // As in the waiting dialog, a refused code that leaves the router with finished(false) keeps
    // the camera page open, and a page already closed is not popped again.
    connect(router_, &ScannedCodeRouter::finished, this, [this](bool close) {
        if (close && isVisible()) KeloNavigator::pop(this);
    });
}

// The locals must be filled before the pop, since the page that owns the members may not outlive
// it.
void ThirdCouponVerifyScanner::enterCode() {
    const QPointer<const QWidget> context = context_;
    const ThirdPartyCouponFlow flow = flow_;
    KeloNavigator::pop(this);
    showThirdPartyCouponCodeInputDialog(context, flow);
}

void ThirdCouponVerifyScanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The alpha 0xB3 is 179 of 255, so black covers the page behind at about 70 %.
    p.fillRect(rect(), QColor::fromRgba(0xB3000000));
}

// ---- the code input dialog ----

ThirdPartyCouponCodeInputDialog::ThirdPartyCouponCodeInputDialog(ThirdPartyCouponFlow flow, const QWidget* context,
                                                                 QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), flow_(std::move(flow)), context_(context) {
    setObjectName(QStringLiteral("ThirdPartyCouponCodeInputDialog"));
    const Translations& tr = t();
    const auto& cv = tr.checkstand.couponVerify;
    // The scope comes from the opening context, as this dialog is not yet placed in the page while
    // it is being built. The state is read once, and confirm() later uses the scene stored here.
    store_ = redemptionStoreState(flowScope(context ? context : this));
    tabs_ = codeInputTabs(flow_, store_);
    // Set even when there are no tabs to show, because confirm() chooses the lookup by tab_ and
    // not by the tab bar.
    tab_ = tabs_.start;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = cv.inputCode, .padding = QMargins(0, 0, 0, 0)}));
    if (!tabs_.shown.isEmpty()) {
        QList<KeloTabsOption> options;
        // The kind travels through the tab bar as an int and is cast back in the changed handler,
        // so label and lookup stay tied to the same enum value.
        for (RedemptionKind kind : tabs_.shown) options << KeloTabsOption{.label = tabLabel(kind, tr), .value = int(kind)};
        tabBar_ = new KeloTabs({.options = options,
                                .value = int(tab_),
                                .height = 44,
                                .fontSize = 14,
                                .padding = QMargins(0, 0, 0, 0),
                                .itemGap = 24},
                               body);
        tabBar_->setObjectName(QStringLiteral("codeInputTabs"));
        connect(tabBar_, &KeloTabs::changed, this, [this](const QVariant& v) { selectTab(RedemptionKind(v.toInt())); });
        column->addWidget(tabBar_);
        column->addSpacing(12);
    } else {
        column->addSpacing(4);
    }
    controller_ = new KeloTextController(QString(), this);
    KeloInputDecoration decoration;
    decoration.hintText = cv.inputPlaceholder;
    field_ = new KeloTextField({.controller = controller_, .keypadField = true, .decoration = decoration,
                                .fontSize = 20, .autofocus = true, .maxLength = maxCodeLength},
                               body);
    field_->setObjectName(QStringLiteral("couponCodeField"));
    field_->setFixedHeight(48);
    column->addWidget(field_);
    column->addSpacing(12);

    auto* pad = new QHBoxLayout;
    pad->setSpacing(12);
    const int padHeight = 280;
    keypad_ = new KeloNumericKeypad({.width = 420, .height = padHeight, .noDot = true}, body);
    keypad_->setObjectName(QStringLiteral("couponCodeKeypad"));
    pad->addWidget(keypad_);
    // The tall button beside the keypad; its caption is two lines.
    auto* scan = new RedemptionTallButton(cv.scanVerifyVertical, body);
    // The button gets what remains of the dialog's width after the keypad's 420, the gap of 12 and
    // a further 40. A change to the keypad's width or the spacing has to be repeated here.
    scan->setFixedSize(dialogWidth - 40 - 420 - 12, padHeight);
    scan->setObjectName(QStringLiteral("scanAgainButton"));
    connect(scan, &KeloTapArea::tapped, this, &ThirdPartyCouponCodeInputDialog::scanAgain);
    pad->addWidget(scan);
    column->addLayout(pad);
    column->addStretch(1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this); }});
    column->addWidget(footer_);
    setChild(body);

    // The keypad does not write into the field itself; each key passes through pressKey(), which
    // applies the length limit and places the caret.
    connect(keypad_, &KeloNumericKeypad::key, this, &ThirdPartyCouponCodeInputDialog::pressKey);
    // A points-mall code typed or scanned with its prefix keeps the ten characters after it.
    mallPrefix_.setSingleShot(true);
    mallPrefix_.setInterval(mallPrefixDelayMs);
    // Tab and text are tested again because either may have changed during the delay.
    // "JF0123456789" has 12 characters and becomes "0123456789" with the caret at 10. Setting that
    // value does not start the timer again, as 10 characters no longer match.
    connect(&mallPrefix_, &QTimer::timeout, this, [this] {
        const QString text = controller_->text();
        if (tab_ != RedemptionKind::creditShop || text.size() != 12 || !text.startsWith(QStringLiteral("JF"))) return;
        const QString cut = text.mid(2);
        controller_->setValue({.text = cut, .selection = {int(cut.size()), int(cut.size())}});
    });
    // Starting a running single-shot timer restarts it, so the delay counts from the latest
    // matching change. A change that no longer matches does not stop the timer; the test at its
    // end handles that.
    connect(controller_, &KeloTextController::textChanged, this, [this](const QString& text) {
        if (tab_ == RedemptionKind::creditShop && text.size() == 12 && text.startsWith(QStringLiteral("JF")))
            mallPrefix_.start();
    });
    field_->setFocus();
}

// The typed text is kept, so a code can be tried under another kind without entering it again. The
// tab bar exists only when there are tabs to show, hence the check, and the focus goes back to the
// field.
void ThirdPartyCouponCodeInputDialog::selectTab(RedemptionKind kind) {
    tab_ = kind;
    if (tabBar_) tabBar_->setValue(int(kind));
    field_->setFocus();
}

// Applies one keypad key to the text and caret together. The limit is checked here because the
// keypad writes to the controller directly. A negative selection base means there is no caret:
// with "123" in the field it is put at 3, so the key is appended.
void ThirdPartyCouponCodeInputDialog::pressKey(const QString& keyText, KeloKeyboardKeyType keyType) {
    KeloTextEditingValue value = controller_->value();
    // With the field full only delete acts.
    if (keyType != KeloKeyboardKeyType::delete_ && value.text.size() >= maxCodeLength) return;
    // A key with no caret in the field lands at the end.
    if (value.selection.base < 0) value.selection = {int(value.text.size()), int(value.text.size())};
    controller_->setValue(keloKeypadApply(value, keyText, {.keyType = keyType}));
}

// Starts the lookup for the current tab and leaves the dialog open until the answer comes. An
// empty field does nothing.
void ThirdPartyCouponCodeInputDialog::confirm() {
    // The code goes as typed, blanks and all, to the kind the tab names.
    const QString code = controller_->text();
    if (code.isEmpty()) return;
    ProviderScope* scope = flowScope(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    QPointer<ThirdPartyCouponCodeInputDialog> self(this);
    switch (tab_) {
    case RedemptionKind::meituan:
        // Without the notifier there is nothing to search with; the dialog stays as it is.
        if (!sale) return;
        sale->meituanVerifyGoodsSearch(code, meituanTypeOf(flow_), store_.scene)
            .then(this, [self](const Result<MeituanVerifyPrepareResp>& r) {
                // Only a successful result closes the dialog, so after a failure the code is still
                // in the field to be corrected.
                if (self) self->closeAfter(bool(r), true);
            });
        return;
    case RedemptionKind::tiktok:
        if (!sale) return;
        sale->tiktokVerifyGoodsSearch(code, tiktokTypeOf(flow_), store_.scene)
            .then(this, [self](const ApiOutcome<TiktokVerifyGoodsLsInterface>& r) {
                // A non-null taken() is what counts as success for this kind of outcome.
                if (self) self->closeAfter(r.taken() != nullptr, true);
            });
        return;
    case RedemptionKind::creditShop:
    case RedemptionKind::couponVerify:
        // Success turns the left panel inside the loader, so the dialog just closes and the flow's
        // callback is left out.
        loadRedemptionPanel(scope, tab_, code).then(this, [self](bool ok) {
            if (self) self->closeAfter(ok, false);
        });
        return;
    }
}

// If the dialog was closed while the lookup ran, nothing more happens and the callback is skipped
// as well. Otherwise the callback is copied before the pop, which may end flow_, and runs after it
// so that whatever it opens is not under this dialog.
void ThirdPartyCouponCodeInputDialog::closeAfter(bool ok, bool runCallback) {
    if (!ok || !isVisible()) return;
    const std::function<void()> callback = runCallback ? flow_.callback : nullptr;
    KeloNavigator::pop(this);
    if (callback) callback();
}

// Goes back through the entry button's function, so the reader setting is read afresh and decides
// again between scanner dialog and camera page. Context and flow are copied before the pop for the
// same reason as in closeAfter().
void ThirdPartyCouponCodeInputDialog::scanAgain() {
    const QPointer<const QWidget> context = context_;
    const ThirdPartyCouponFlow flow = flow_;
    KeloNavigator::pop(this);
    thirdPartyCouponVerifyButtonClick(context, flow);
}

// Used by both scanning views when the cashier chooses to type the code. A tap outside the dialog
// dismisses it.
Future<QVariant> showThirdPartyCouponCodeInputDialog(const QWidget* context, ThirdPartyCouponFlow flow) {
    return KeloNavigator::showDialog(context, new ThirdPartyCouponCodeInputDialog(std::move(flow), context),
                                     {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_third_party_coupon_verify.cpp"
