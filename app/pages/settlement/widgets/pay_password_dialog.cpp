/*
 * Takes a pay password from the on-screen keypad or a keyboard, shows it as dots in a row of boxes
 * and has it checked through the spec's verify function. Both inputs meet in
 * PayPasswordEntry::applyKey, which changes the password, moves the cursor and emits edited. The
 * confirm key and Enter both lead to handlePwdConfirm, which allows one check at a time. A passed
 * check closes the dialog with 1; otherwise the message is shown and the entry is emptied for
 * another try.
 */
#include "pages/settlement/widgets/pay_password_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

namespace {

constexpr int kPwdBox = 56;
constexpr int kPwdDot = 12;
constexpr QSize kPwdCursor{2, 24};

// A key's digit, the numeric pad's included; none for any other key.
std::optional<QChar> pwdDigitOf(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1 && text.front().isDigit()) return text.front();
    // The key code is the fallback for events whose text is not a digit, as can happen with a
    // modifier held.
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) return QChar(u'0' + (event->key() - Qt::Key_0));
    return std::nullopt;
}

}  // namespace

// Fades in and out without end: 500 ms each way, one second for a full blink. With OutQuad the
// opacity is already 0.75 halfway through the fade-in.
PayBlinkingCursor::PayBlinkingCursor(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
    setFixedSize(kPwdCursor);
    // Clicks go through to the entry below, which takes the focus on a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setDuration(500);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::OutQuad);  // 1 - (1 - t)^2
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toReal();
        update();
    });
    // The animation has stopped when finished arrives, so turning the direction and starting again
    // plays the same curve back from its other end.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        animation_->setDirection(animation_->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                        : QAbstractAnimation::Forward);
        animation_->start();
    });
    animation_->start();
}

void PayBlinkingCursor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = KeloColor::secondaryText;
    c.setAlphaF(float(opacity_));
    p.fillRect(rect(), c);
}

PayPasswordEntry::PayPasswordEntry(QWidget* parent) : QWidget(parent), cursor_(new PayBlinkingCursor(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kPwdBox);
    // Six boxes of 56 need 336; below that the gap in boxRect would turn negative and the boxes
    // would overlap.
    setMinimumWidth(kLength * kPwdBox);
    placeCursor();
}

// Cuts the text to the entry's length and, unlike applyKey, does not emit edited.
void PayPasswordEntry::setPassword(const QString& password) {
    password_ = password.left(kLength);
    placeCursor();
    update();
}

// A digit beyond the full length and any other key return early, with no repaint and no signal.
void PayPasswordEntry::applyKey(const QString& keyText, KeloKeyboardKeyType keyType) {
    if (keyType == KeloKeyboardKeyType::delete_ || keyText == u"del") {
        if (!password_.isEmpty()) password_.chop(1);
    } else if (password_.size() < kLength && keyText.size() == 1 && keyText.front().isDigit()) {
        password_ += keyText;
    } else {
        return;
    }
    placeCursor();
    update();
    emit edited();
}

// The box the next digit goes into: with three digits entered it is 3, the fourth box. It is -1
// without focus or when full, which hides the cursor and the accent border alike.
int PayPasswordEntry::cursorBox() const { return focused_ && password_.size() < kLength ? int(password_.size()) : -1; }

QRect PayPasswordEntry::boxRect(int index) const {
    // Six boxes spread over the width.
    const qreal gap = kLength > 1 ? qreal(width() - kLength * kPwdBox) / (kLength - 1) : 0;
    // At a width of 396 the gap is (396 - 336) / 5 = 12, so box 1 starts at 68 and box 5 at 340,
    // ending flush with the right edge.
    return QRect(int(index * (kPwdBox + gap)), 0, kPwdBox, kPwdBox);
}

// Has to run after each change of password, focus or width, since the cursor is a child widget
// that a repaint of the entry does not move. For box 0 the centre is (27, 27), which puts the 2 by
// 24 cursor at (26, 15).
void PayPasswordEntry::placeCursor() {
    const int box = cursorBox();
    cursor_->setVisible(box >= 0);
    if (box >= 0) cursor_->move(boxRect(box).center() - QPoint(kPwdCursor.width() / 2, kPwdCursor.height() / 2));
}

void PayPasswordEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kLength; ++i) {
        // The half-pixel inset centres the 1 px border on whole pixels, so it stays sharp with
        // antialiasing and inside the box.
        const QRectF box = QRectF(boxRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(i == cursorBox() ? KeloColor::accent : KeloColor::fieldBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 4, 4);
        if (i < password_.size()) {
            p.setPen(Qt::NoPen);
            p.setBrush(KeloColor::text);
            p.drawEllipse(box.center(), kPwdDot / 2.0, kPwdDot / 2.0);
        }
    }
}

// Digits and Backspace are consumed even when they change nothing, so they don't travel on to the
// parent. Keys not handled here go to QWidget, which lets them pass.
void PayPasswordEntry::keyPressEvent(QKeyEvent* event) {
    if (const auto digit = pwdDigitOf(event)) {
        if (password_.size() < kLength) applyKey(QString(*digit), KeloKeyboardKeyType::singleNum);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (!password_.isEmpty()) applyKey(QStringLiteral("del"), KeloKeyboardKeyType::delete_);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit submitted();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PayPasswordEntry::focusInEvent(QFocusEvent* event) {
    // The flag is set before placeCursor, which reads it through cursorBox.
    focused_ = true;
    placeCursor();
    update();
    QWidget::focusInEvent(event);
}

void PayPasswordEntry::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    placeCursor();
    update();
    QWidget::focusOutEvent(event);
}

void PayPasswordEntry::resizeEvent(QResizeEvent* event) {
    placeCursor();
    QWidget::resizeEvent(event);
}

// Reading spec.title in the base initialiser is fine because bases are built before members, so
// spec is moved into spec_ only afterwards.
BalancePayPasswordDialog::BalancePayPasswordDialog(PayPasswordDialogSpec spec, QWidget* parent)
    : KeypadDialogLayout({.title = spec.title.isEmpty() ? t().settlement.passwordDialog.inputPassword : spec.title,
                          .height = dialogHeight,
                          .onConfirm = [this] { handlePwdConfirm(); },
                          .noDot = true},
                         parent),
      spec_(std::move(spec)) {
    auto* content = new QWidget;
    content->setFixedWidth(keypadSize.width());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    entry_ = new PayPasswordEntry;
    column->addWidget(entry_);
    error_ = keloLabel(QString(), 14, 400, KeloColor::danger, nullptr);
    error_->setTextFormat(Qt::PlainText);  // the back-end's message
    error_->setWordWrap(true);
    // Reserves one line for the message even while it is empty, so the first error doesn't shift
    // the layout.
    error_->setMinimumHeight(error_->fontMetrics().lineSpacing());
    column->addWidget(error_);
    setContent(content);
    connect(this, &KeypadDialogLayout::key, entry_, &PayPasswordEntry::applyKey);
    connect(entry_, &PayPasswordEntry::submitted, this, &BalancePayPasswordDialog::handlePwdConfirm);
    keepFocusOn(entry_);
    entry_->setFocus();
}

QString BalancePayPasswordDialog::errorText() const { return error_->text(); }

void BalancePayPasswordDialog::handlePwdConfirm() {
    if (checking_ || !spec_.verify) return;
    // Set before the call, so that an answer that is there at once still clears it; set
    // afterwards, it could block each later attempt.
    checking_ = true;
    // Whatever was entered is checked, even nothing.
    spec_.verify(entry_->password()).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
        checking_ = false;
        const bool passed = r.taken() != nullptr;
        // The outcome is read as one of three: taken, refused, or unknown. The last branch
        // dereferences unknown() without a test and so relies on one of them being set.
        error_->setText(passed                ? QString()
                        : r.refusal() ? r.refusal()->message
                                      : r.unknown()->told);
        // Emptied after a pass too, and before the pop, so no entry widget is touched once the
        // dialog closes.
        entry_->setPassword(QString());
        entry_->setFocus();
        if (passed) KeloNavigator::pop(this, 1);
    });
}

Future<DialogResult> showBalancePayPasswordDialog(const QWidget* context, PayPasswordDialogSpec spec) {
    return toDialogResult(KeloNavigator::showDialog(context, new BalancePayPasswordDialog(std::move(spec))));
}

}  // namespace kelo

#include "moc_pay_password_dialog.cpp"
