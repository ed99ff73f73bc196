#include "widgets/common/kelo_code_scanner.h"

#include "i18n/translations.h"
#include "utils/text_input_binding.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

void KeloCodeScannerController::requestFocus() {
    if (scanner_) scanner_->setFocus(Qt::OtherFocusReason);
}

KeloCodeScanner::KeloCodeScanner(const KeloCodeScannerSpec& spec, QWidget* parent)
    : QWidget(parent),
      spec_(spec),
      minFastKeys_(spec.minFastKeys.value_or(10)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }),
      idle_(new QTimer(this)),
      timeout_(new QTimer(this)),
      unlock_(new QTimer(this)) {
    setFixedSize(0, 0);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A scanner types like a keyboard, but no on-screen keyboard may open for it.
    KeloTextInputFocusNode::mark(this);
    setController(spec.controller);
    if (spec.keepFocus) qApp->installEventFilter(this);

    idle_->setSingleShot(true);
    idle_->setInterval(spec_.timings.idleResetMs);
    connect(idle_, &QTimer::timeout, this, [this] {
        resetCounters();
        clearBurst();
    });
    timeout_->setSingleShot(true);
    timeout_->setInterval(spec_.timings.scanTimeoutMs);
    connect(timeout_, &QTimer::timeout, this, [this] {
        const bool pending = !buffer_.trimmed().isEmpty() || unfinished_;
        buffer_.clear();
        resetCounters();
        dropBurst_ = false;
        unfinished_ = false;
        if (pending && spec_.onScanTimeout) spec_.onScanTimeout();
    });
    unlock_->setSingleShot(true);
    unlock_->setInterval(spec_.timings.submitLockMs);
    connect(unlock_, &QTimer::timeout, this, [this] { submitLocked_ = false; });
    // A burst that is already running when the screen opens is not ours.
    QTimer::singleShot(spec_.timings.warmUpMs, this, [this] { ready_ = true; });
}

KeloCodeScanner::~KeloCodeScanner() { setController(nullptr); }

void KeloCodeScanner::setController(KeloCodeScannerController* controller) {
    if (controller_ && controller_->scanner_ == this) controller_->scanner_ = nullptr;
    controller_ = controller;
    if (controller) controller->scanner_ = this;
}

void KeloCodeScanner::setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

QString KeloCodeScanner::repairUrl(const QString& code) {
    if (!code.startsWith(u"http;//") && !code.startsWith(u"https;//")) return code;
    QString fixed = code;
    const qsizetype at = fixed.indexOf(u";//");
    fixed.replace(at, 1, u':');
    return fixed;
}

void KeloCodeScanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focusedOnce_) return;
    focusedOnce_ = true;
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

bool KeloCodeScanner::eventFilter(QObject* watched, QEvent* event) {
    // A tap in the scanner's window on what takes no typing (a dialog's
    // dimmed surround, its frame) gave the focus to one of the scanner's
    // own surroundings: it comes back, so the next code is read.
    if (event->type() == QEvent::MouseButtonRelease && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window()) {
            QPointer<KeloCodeScanner> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self || !self->isVisible()) return;
                QWidget* now = self->window()->focusWidget();
                if (!now || (now != self && now->isAncestorOf(self))) self->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeloCodeScanner::resetCounters() {
    lastKeyMs_ = 0;
    fastCount_ = 0;
    slowCount_ = 0;
}

void KeloCodeScanner::clearBurst() {
    if (!buffer_.trimmed().isEmpty()) unfinished_ = true;
    buffer_.clear();
}

void KeloCodeScanner::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!ready_ && fastCount_ > 2) dropBurst_ = true;
    idle_->start();

    const qint64 now = clock_();
    if (now - lastKeyMs_ >= spec_.timings.fastGapMs) {
        ++slowCount_;
        // After a pause a new burst begins: what came before is not part of it.
        clearBurst();
        if (ready_) dropBurst_ = false;
        if (slowCount_ >= spec_.timings.slowKeysReset) resetCounters();
    } else {
        ++fastCount_;
    }
    lastKeyMs_ = now;

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (!enter && printable) {
        buffer_ += text;
        if (spec_.onInput) spec_.onInput(buffer_);
        if (spec_.onScanTimeout) timeout_->start();
    }
    if (!enter) return;

    timeout_->stop();
    const QString code = buffer_.trimmed();
    const bool dropped = dropBurst_;
    const bool fast = fastCount_ > minFastKeys_;
    buffer_.clear();
    resetCounters();
    dropBurst_ = false;
    unfinished_ = false;
    if (dropped) return;
    if (fast) {
        if (!code.isEmpty()) submit(code);
        return;
    }
    // Typed by a person (or as many fast keys as the minimum): not a scan.
    failed();
}

void KeloCodeScanner::failed() {
    KeloNavigator::showToast(this, t().feedback.scanFailedRetry);
    if (spec_.onScanTimeout) spec_.onScanTimeout();
}

void KeloCodeScanner::submit(const QString& code) {
    if (submitLocked_) return;
    submitLocked_ = true;
    unlock_->start();
    if (spec_.onScan) spec_.onScan(repairUrl(code));
}

CameraEmpty::CameraEmpty(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addSpacing(40);
    auto* picture = new KeloImage({.thumb = QStringLiteral("assets/images/order/empty.order.png"), .width = 115, .height = 128});
    auto* shifted = new QHBoxLayout;
    shifted->setContentsMargins(26, 0, 0, 0);
    shifted->addStretch();
    shifted->addWidget(picture);
    shifted->addStretch();
    col->addLayout(shifted);
    col->addSpacing(40);
    auto* text = new QLabel(this);
    text->setFont(KeloTheme::font(14));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::message.name()));
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    col->addSpacing(20);
    bindTexts(this, [text](const Translations& tr) { text->setText(tr.widgets.scanner.cameraUnsupported); });
}

}  // namespace kelo

#include "moc_kelo_code_scanner.cpp"
