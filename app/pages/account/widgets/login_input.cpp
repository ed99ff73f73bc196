/*
 * Builds a rounded input box from a text field, a clear button and, for SMS codes, a send-code
 * link, and draws the border itself. Edits run from the text controller to updateClear() and out
 * through changed(). Focus runs from the field to onFocus(), which animates focusLevel_, the value
 * paintEvent() draws from. A tap on the link passes the number check and the picture dialog before
 * it reaches the SMS sender, whose text comes back to the link through updateSendLink().
 */
#include "pages/account/widgets/login_input.h"

#include "i18n/translations.h"
#include "pages/account/account_notifier.h"
#include "pages/account/session/account_session.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/account/widgets/account_parts.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace kelo {

namespace {

constexpr int kLoginInputRadius = 8;
constexpr int kLoginInputInset = 24;
constexpr int kLoginInputFocusMs = 200;

// Passwords use the plain text keyboard; their hiding is set apart from this, through obscureText.
KeloInputType keyboardOf(LoginInputType type) {
    switch (type) {
    case LoginInputType::phone: return KeloInputType::phone;
    case LoginInputType::sms: return KeloInputType::number;
    case LoginInputType::password:
    case LoginInputType::text: break;
    }
    return KeloInputType::text;
}

}  // namespace

LoginInput::LoginInput(const LoginInputSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), focusAnim_(new QVariantAnimation(this)) {
    setFixedSize(spec_.width, spec_.height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLoginInputInset, 0, kLoginInputInset, 0);
    row->setSpacing(12);

    KeloTextFieldSpec fs;
    fs.controller = new KeloTextController(spec_.value, this);
    fs.decoration.hintText = spec_.hint;
    fs.decoration.hintColor = KeloColor::placeholder;
    fs.keyboardType = keyboardOf(spec_.type);
    fs.textInputAction = KeloInputAction::done;
    fs.fontSize = 20;
    fs.textColor = KeloColor::text;
    fs.obscureText = spec_.type == LoginInputType::password;
    fs.maxLength = spec_.maxLength;
    // controller(), text() and updateClear() all go through field_, so it is set before the
    // signals below are connected.
    field_ = new KeloTextField(fs, this);
    row->addWidget(field_, 1);

    clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 20, KeloColor::secondaryText, this);
    clear_->setObjectName(QStringLiteral("clearButton"));
    clear_->setFixedSize(24, 24);
    row->addWidget(clear_);
    connect(clear_, &KeloTapArea::tapped, this, [this] { controller()->clear(); });

    if (spec_.type == LoginInputType::sms) {
        sendLink_ = new AccountLink(QString(), 16, this);
        sendLink_->setObjectName(QStringLiteral("sendCodeLink"));
        row->addWidget(sendLink_);
        // The countdown's clock is looked up when the first countdown starts,
        // by then the input is on its page.
        CountdownTickerFactory ticker = [guard = QPointer<LoginInput>(this)]() -> std::unique_ptr<CountdownTicker> {
            // The factory can run long after this constructor, so it holds a guarded pointer. A
            // ticker from the session hooks comes first; makeSecondTicker() serves when the hook
            // is empty or the input is gone.
            if (guard) {
                if (const CountdownTickerFactory& f = accountSessionHooks(guard).smsTicker) return f();
            }
            return makeSecondTicker();
        };
        smsSend_ = new KeloSmsCodeSend([this](const QString& text) { updateSendLink(text); }, spec_.smsScene,
                                       std::move(ticker), this);
        // smsSend_ is still null while the sender is being constructed, so the link takes its
        // first text here, from the finished object.
        updateSendLink(smsSend_->text());
        connect(sendLink_, &KeloTapArea::tapped, this, &LoginInput::sendCode);
    }

    focusAnim_->setDuration(kLoginInputFocusMs);
    connect(focusAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        focusLevel_ = v.toReal();
        update();
    });
    connect(controller(), &KeloTextController::changed, this, [this] {
        updateClear();
        emit changed(controller()->text());
    });
    connect(field_, &KeloTextField::focusChanged, this, &LoginInput::onFocus);
    connect(field_, &KeloTextField::submitted, this, [this](const QString& text) {
        // A blank text keeps the focus where it is.
        if (!text.trimmed().isEmpty()) emit submitted(text);
    });
    // The initial text went in before changed was connected, so the button's first visibility is
    // set by hand.
    updateClear();
}

LoginInput::~LoginInput() = default;

KeloTextController* LoginInput::controller() const { return field_->controller(); }
QWidget* LoginInput::focusNode() const { return field_->editor(); }
QString LoginInput::text() const { return controller()->text(); }
void LoginInput::setHint(const QString& hint) { field_->setHintText(hint); }

void LoginInput::updateClear() { clear_->setVisible(!controller()->text().isEmpty()); }

void LoginInput::updateSendLink(const QString& text) {
    if (!sendLink_) return;
    sendLink_->setText(text);
    // The sender reports its text before it sets or clears its busy flag:
    // the colour is taken once the report is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // With this as the context object, Qt drops the queued call if the input is destroyed
            // first. The busy flag is read when the call runs, not when it was queued.
            sendLink_->setColor(smsSend_ && smsSend_->sending() ? KeloColor::primaryDisabledFill : KeloColor::accent);
        },
        Qt::QueuedConnection);
}

void LoginInput::sendCode() {
    if (!smsSend_ || smsSend_->sending()) return;
    // Read once and copied into the dialog's callback: the code goes to the number that was
    // checked, even if the source field changes while the dialog is open.
    const QString mobile = spec_.mobile ? spec_.mobile() : QString();
    if (!isAccountMobile(mobile)) {
        KeloNavigator::showToast(this, t().feedback.invalidPhone);
        return;
    }
    // The callback runs when the picture is answered, perhaps after this input and its child
    // sender are gone; closeWith() without a value then ends the dialog.
    QPointer<KeloSmsCodeSend> sender = smsSend_;
    showGraphicalCodeDialog(this, [sender, mobile](const QString& id, const QString& code) {
        if (!sender) return Future<GraphicalCodeVerdict>::ready(GraphicalCodeVerdict::closeWith());
        // A send not answered may have sent the code: the picture goes, and
        // the cashier looks for the message or taps Resend.
        return sender->smsCodeSend(mobile, id, code).map([](KeloSmsCodeSend::Sent sent) {
            // Only a refusal asks for another picture; the other outcomes close the dialog with 1.
            return sent == KeloSmsCodeSend::Sent::refused ? GraphicalCodeVerdict::newPicture()
                                                          : GraphicalCodeVerdict::closeWith(1);
        });
    });
}

void LoginInput::onFocus(bool focused) {
    // Without focusBorder, focused_ stays false too, so hasInputFocus(), borderColor() and
    // borderWidth() keep reporting the unfocused state.
    if (!spec_.focusBorder) return;
    focused_ = focused;
    focusAnim_->stop();
    // Starting from the current level avoids a jump when the focus changes in mid-fade: lost at
    // 0.4, the level runs from 0.4 to 0, again over the full 200 ms.
    focusAnim_->setStartValue(focusLevel_);
    focusAnim_->setEndValue(focused ? 1.0 : 0.0);
    focusAnim_->start();
}

// This and borderWidth() give the look the fade is heading for: just after focus arrives the width
// reads 2 while paintEvent() still draws about 1.
QColor LoginInput::borderColor() const { return focused_ ? KeloColor::accent : KeloColor::fieldBorder; }
int LoginInput::borderWidth() const { return focused_ ? 2 : 1; }

void LoginInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the rectangle shrinks by half the width to keep the
    // stroke inside the widget: level 0.5 gives a width of 1.5 and an inset of 0.75.
    const qreal width = 1 + focusLevel_;
    const QColor border = KeloTheme::blend(KeloColor::fieldBorder, KeloColor::accent, focusLevel_);
    QPen pen(border, width);
    p.setPen(pen);
    p.setBrush(KeloColor::white);
    const qreal half = width / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kLoginInputRadius, kLoginInputRadius);
}

}  // namespace kelo

#include "moc_login_input.cpp"
