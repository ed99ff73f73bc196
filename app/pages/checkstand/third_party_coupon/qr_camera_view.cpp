/*
 * Shows the default camera's picture in a square and emits the QR texts found in it. The
 * constructor joins a video sink to readFrame and then starts the camera, if there is one; the
 * camera's own signals move the state, and setState keeps the notice in step with it. Every usable
 * frame is drawn, while two timers decide whether it is decoded as well.
 */
#include "pages/checkstand/third_party_coupon/qr_camera_view.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/third_party_coupon/qr_decoder.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QCamera>
#include <QLabel>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace kelo {

namespace {
Q_LOGGING_CATEGORY(lcQrCamera, "kelo.checkstand.camera")
}  // namespace

QrCameraView::QrCameraView(int side, QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this)) {
    setObjectName(QStringLiteral("qrCameraView"));
    setFixedSize(side, side);
    // Both timers serve as flags: nothing is connected to their timeouts, and readFrame just asks
    // whether one is still running.
    readGap_.setSingleShot(true);
    readGap_.setInterval(readGapMs);
    repeatGap_.setSingleShot(true);
    repeatGap_.setInterval(repeatGapMs);
    // Connected before the camera is looked up, so frames put into the sink are drawn and read on
    // a terminal without a camera too.
    connect(sink_, &QVideoSink::videoFrameChanged, this, &QrCameraView::readFrame);
    // Inside the scan window, where the cashier looks for the picture.
    notice_ = keloLabel(QString(), 14, 400, KeloColor::white, this);
    notice_->setObjectName(QStringLiteral("cameraNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setGeometry(rect().adjusted(40, 40, -40, -40));
    bindTexts(this, [this](const Translations&) { notice_->setText(notice()); });

    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        qCInfo(lcQrCamera) << "no camera on this terminal";
        return;
    }
    session_ = new QMediaCaptureSession(this);
    camera_ = new QCamera(device, this);
    session_->setCamera(camera_);
    session_->setVideoSink(sink_);
    connect(camera_, &QCamera::activeChanged, this, [this](bool active) {
        // Stopping a failed camera can report it as inactive; without this check that would turn
        // unavailable back into starting and hide the notice.
        if (state_ != State::unavailable) setState(active ? State::reading : State::starting);
    });
    connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error == QCamera::NoError) return;
        qCWarning(lcQrCamera) << "the camera failed:" << text;
        setState(State::unavailable);
    });
    // Set before start(): the state begins as unavailable, in which the handler above ignores the
    // camera becoming active.
    setState(State::starting);
    camera_->start();
}

QrCameraView::~QrCameraView() {
    if (camera_) camera_->stop();
}

QString QrCameraView::notice() const {
    return state_ == State::unavailable ? t().widgets.scanner.cameraUnavailable : QString();
}

void QrCameraView::setState(State state) {
    if (state == state_) return;
    state_ = state;
    // state_ already holds the new value here, so a signal sent from within stop() meets the right
    // state.
    if (state == State::unavailable && camera_) camera_->stop();
    notice_->setText(notice());
    notice_->setVisible(!notice_->text().isEmpty());
    update();
}

void QrCameraView::readFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    QImage picture = frame.toImage();
    if (picture.isNull()) return;
    // The middle square of the frame, as the preview shows it.
    const int edge = std::min(picture.width(), picture.height());
    // A 640 × 480 frame has an edge of 480 and is cut from x = 80, y = 0. Decoding below takes the
    // whole picture, so a code beside the visible square is read too.
    shown_ = picture.copy((picture.width() - edge) / 2, (picture.height() - edge) / 2, edge, edge)
                 .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
    if (readGap_.isActive() || repeatGap_.isActive()) return;
    // Started before decoding, so a frame without a code also uses up its gap.
    readGap_.start();
    for (const QString& code : decodeQrCodes(picture)) {
        const QString trimmed = code.trimmed();
        if (trimmed.isEmpty()) continue;
        // One code is delivered per frame, the first that is not blank; the longer gap starts
        // before the slots run.
        repeatGap_.start();
        emit decoded(trimmed);
        return;
    }
}

void QrCameraView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x1D, 0x21, 0x29));
    if (!shown_.isNull()) p.drawImage(rect(), shown_);
    // The scan window's four corner marks.
    const QRectF frame = QRectF(rect()).adjusted(24, 24, -24, -24);
    const qreal arm = 28;
    p.setPen(QPen(KeloColor::accent, 4, Qt::SolidLine, Qt::SquareCap));
    const QPointF corners[4] = {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()};
    for (const QPointF& c : corners) {
        // The arms point inward: +28 from the left or top edge, -28 from the right or bottom one.
        const qreal dx = c.x() == frame.left() ? arm : -arm;
        const qreal dy = c.y() == frame.top() ? arm : -arm;
        p.drawLine(c, c + QPointF(dx, 0));
        p.drawLine(c, c + QPointF(0, dy));
    }
}

}  // namespace kelo

#include "moc_qr_camera_view.cpp"
