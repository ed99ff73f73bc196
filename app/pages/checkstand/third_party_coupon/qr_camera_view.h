#pragma once
// The camera preview that reads QR codes: the terminal's default camera
// through Qt Multimedia, its frames drawn into a square under the framed
// scan window and read with the QR decoder (qr_decoder.h). On a terminal
// without a camera, or whose camera does not start, the window stands over a
// dark square that says so; the page around it offers typing the code.
//
// A frame is read at most every 200 ms, and for 1 s after a code was
// delivered nothing is read, so a code held before the camera is delivered
// once, not once a frame.
//
//   auto* view = new QrCameraView(300, page);
//   connect(view, &QrCameraView::decoded, page, [](const QString& code) { route(code); });
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace kelo {

class QrCameraView : public QWidget {
    Q_OBJECT
public:
    static constexpr int readGapMs = 200;
    static constexpr int repeatGapMs = 1000;
    enum class State { starting, reading, unavailable };

    explicit QrCameraView(int side, QWidget* parent = nullptr);
    ~QrCameraView() override;

    State state() const { return state_; }
    // Whether a camera is reading.
    bool reading() const { return state_ == State::reading; }
    // The text over the preview: the missing camera's, else empty.
    QString notice() const;
    QLabel* noticeLabel() const { return notice_; }
    // Where the camera's frames arrive; each is drawn and, between the gaps,
    // read for codes.
    QVideoSink* videoSink() const { return sink_; }

signals:
    // A code read from a frame, trimmed.
    void decoded(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void readFrame(const QVideoFrame& frame);
    void setState(State state);

    State state_ = State::unavailable;
    QVideoSink* sink_;
    QMediaCaptureSession* session_ = nullptr;
    QCamera* camera_ = nullptr;
    QLabel* notice_;
    QImage shown_;
    QTimer readGap_;
    QTimer repeatGap_;
};

}  // namespace kelo
