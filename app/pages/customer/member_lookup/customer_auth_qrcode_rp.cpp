/*
 * Runs one member authorisation from the request for a QR code to the final status. fetch() stores
 * the code with its key, mirrors it to the second screen, starts the poll and opens the dialog. A
 * check that brings a mobile, a check that fails and a tap on the close icon each pop that dialog
 * with a status, and the continuation in fetch() passes the status to the caller. The dialog and
 * the asking widget are held by guarded pointers, which turn null once the widget is destroyed.
 */
#include "pages/customer/member_lookup/customer_auth_qrcode_rp.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/graphical_code_rep_rq.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Title, 60 of space, the 200-pixel code and 20 more between paddings of 44;
// wide enough that the centred title clears the close icon at the top left.
constexpr int kAuthDialogWidth = 480;
// The terms add up to 396. The code's side comes from kPicture, so a change to the picture size
// carries the dialog's height with it.
constexpr int kAuthDialogHeight = 44 + 28 + 60 + QrcodeAuthDialog::kPicture + 20 + 44;

QVariant payStatusResult(PayStatus s) { return QVariant(int(s)); }

// Reverses payStatusResult(). A value that does not convert, such as an invalid QVariant, leaves
// ok false and counts as failed, so a missing result can never read as a success.
PayStatus payStatusOf(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? PayStatus(n) : PayStatus::failed;
}

}  // namespace

CustomerAuthQrcodeRp::CustomerAuthQrcodeRp(QObject* parent) : Notifier(parent), poll_(new QTimer(this)) {
    poll_->setInterval(kPollMs);
}

CustomerAuthQrcodeRp::~CustomerAuthQrcodeRp() { stopPoll(); }

bool CustomerAuthQrcodeRp::polling() const { return poll_->isActive(); }

void CustomerAuthQrcodeRp::setPollInterval(int ms) { poll_->setInterval(ms); }

// The disconnect matters as much as the stop: handleAuthorizationCheck() connects a new lambda on
// every call, and with the old one still attached a restarted poll would send two checks per tick.
void CustomerAuthQrcodeRp::stopPoll() {
    poll_->stop();
    poll_->disconnect(this);
}

void CustomerAuthQrcodeRp::send(const QString& key, const QVariantMap& value) {
    // The second screen is reached through the asking widget's scope. Without a scope the message
    // is dropped and the authorisation goes on at the terminal alone.
    ProviderScope* scope = ProviderScope::of(context_);
    if (!scope) return;
    scope->read(secondScreenUtils)->sendDataToSecondScreen(key, value);
}

Future<PayStatus> CustomerAuthQrcodeRp::fetch(QWidget* context) {
    context_ = context;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    Promise<PayStatus> done;
    QPointer<CustomerAuthQrcodeRp> self(this);
    CustomerApi().assistantMemberAuthQrcodeGet().then(
        this, [self, done, nav](const ApiOutcome<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>& r) {
            // Done before the outcome is looked at, so a refusal also takes the loading sign away.
            // The captured pointer is only compared with the current navigator, and used when it
            // is still the same one.
            if (nav && Global::navigator() == nav) nav->hideLoading();
            // The client has shown the refusal, or the lost answer.
            const auto* a = r.taken();
            if (!a || !self || !self->context_) return done.resolve(PayStatus::failed);
            // An answer without data becomes a default state instead of a failure, and the dialog
            // opens all the same.
            self->state_ = a->data.value_or(AssistantMemberAuthQrcodeResp{});
            emit self->changed();
            self->send(u"userAuthorization"_s, {{u"authQrCodeUrl"_s, self->state_.qrcode}});
            // The poll may start before dialog_ is set, because its first tick comes from the
            // event loop one full interval later.
            self->handleAuthorizationCheck(self->context_);
            auto* dialog = new QrcodeAuthDialog(self);
            self->dialog_ = dialog;
            KeloNavigator::showDialog(self->context_, dialog).then(self, [self, done](const QVariant& result) {
                const PayStatus status = payStatusOf(result);
                self->send(u"userAuthorizationClose"_s);
                // When the cashier closes the dialog, this is the place that ends the checks.
                // After a check has closed it the poll is stopped already, and a second stop does
                // no harm.
                if (status != PayStatus::ended) self->stopPoll();
                done.resolve(status);
            });
        });
    return done.future();
}

void CustomerAuthQrcodeRp::handleAuthorizationCheck(QWidget* context) {
    context_ = context;
    stopPoll();
    checks_ = 0;
    QPointer<CustomerAuthQrcodeRp> self(this);
    connect(poll_, &QTimer::timeout, this, [self] {
        ++self->checks_;
        const QString key = self->state_.uniqueKey;
        CustomerApi().assistantMemberCheckLoginInfo(key).then(
            self, [self](const ApiOutcome<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>& r) {
                // A check that answers after the poll ended (the dialog closed,
                // or another check succeeded) changes nothing.
                if (!self->poll_->isActive()) return;
                const auto* a = r.taken();
                if (!a) {
                    self->stopPoll();
                    // An outcome that was not taken is either a refusal, with the back-end's
                    // message, or an unknown one, with its own text. Both end the authorisation.
                    const QString msg = r.refusal() ? r.refusal()->message : r.unknown()->told;
                    if (!msg.isEmpty()) KeloNavigator::showToast(self->context_, msg);
                    return self->closeDialog(PayStatus::failed);
                }
                const QString mobile = a->data ? a->data->mobile : QString();
                if (mobile.isEmpty()) return;  // not yet: the next tick asks again
                // Stored before the dialog is popped, since the caller reads authorizedMobile() as
                // soon as it is told succeed.
                self->mobile_ = mobile;
                self->stopPoll();
                self->closeDialog(PayStatus::succeed);
            });
    });
    poll_->start();
}

void CustomerAuthQrcodeRp::closeDialog(PayStatus status) {
    // Only the QR dialog is closed, and only while the asking screen is shown.
    if (!context_ || !dialog_) return;
    // The status travels as the dialog's result, and the continuation in fetch() does the rest: it
    // tells the second screen and resolves the caller's future.
    KeloNavigator::pop(dialog_, payStatusResult(status));
}

// --- The QR dialog -----------------------------------------------------------

QrcodeAuthDialog::QrcodeAuthDialog(CustomerAuthQrcodeRp* auth, QWidget* parent) : QWidget(parent), auth_(auth) {
    setObjectName(u"qrcodeAuthDialog"_s);
    auto* frame = new KeloDialogLayout(kAuthDialogWidth, kAuthDialogHeight, nullptr, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* body = new QWidget(frame);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 44, 0, 44);
    column->setSpacing(0);
    title_ = keloLabel(QString(), 20, 600, KeloColor::text, body);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    column->addWidget(title_);
    column->addSpacing(60);
    qr_ = new QLabel(body);
    qr_->setObjectName(u"qrcodeAuthPicture"_s);
    qr_->setFixedSize(kPicture, kPicture);
    qr_->setAlignment(Qt::AlignCenter);
    column->addWidget(qr_, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addStretch(1);
    frame->setChild(body);
    // The 30-pixel icon at the panel's top left (20 in, 44 down), in a target big enough for a finger.
    auto* close = new KeloTapArea(frame);
    close->setObjectName(u"qrcodeAuthClose"_s);
    close->setFixedSize(44, 44);
    // The 30-pixel icon sits centred in the 44-pixel target with 7 pixels around it, so the target
    // starts at 13 and 37 to put the icon itself at 20 and 44.
    close->move(20 - 7, 44 - 7);
    auto* closeRow = new QHBoxLayout(close);
    closeRow->setContentsMargins(0, 0, 0, 0);
    closeRow->addWidget(new KeloIconView(KeloIcon::close, 30, KeloColor::secondaryText, close), 0, Qt::AlignCenter);
    connect(close, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this, payStatusResult(PayStatus::failed)); });
    // The target overlaps the body, which would otherwise be able to cover it and take the taps.
    close->raise();
    close_ = close;
    if (auth_) connect(auth_, &Notifier::changed, this, &QrcodeAuthDialog::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Runs again on a language change and whenever the notifier reports a new state, so it must give
// the same result when nothing has changed.
void QrcodeAuthDialog::rebuild() {
    title_->setText(t().customer.authQrCode.title);
    // auth_ may be gone while the dialog still stands. Empty bytes give a null image, and the
    // label is then cleared instead of keeping an old code.
    const QByteArray bytes = auth_ ? GraphicalCodeRepRq::pictureBytes(auth_->state().qrcode) : QByteArray();
    picture_ = QImage::fromData(bytes);
    // Within 200 × 200, keeping the picture's own proportions.
    qr_->setPixmap(picture_.isNull() ? QPixmap()
                                     : QPixmap::fromImage(picture_.scaled(kPicture, kPicture, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation)));
}

}  // namespace kelo

#include "moc_customer_auth_qrcode_rp.cpp"
