#pragma once
// The camera preview that reads QR codes, behind a small interface: the
// platform's view shows the camera with its framed scan window and reports
// each code it decodes. This build has no camera reading, so the view it
// makes is the null one: the framed window over a dark square saying that
// camera scanning is not supported; tests hand it decoded codes.
//
//   QrCameraView* view = createQrCameraView(260, page);
//   connect(view, &QrCameraView::decoded, page, [](const QString& code) { route(code); });
#include <QString>
#include <QWidget>

namespace kelo {

class QrCameraView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Whether a camera is reading.
    virtual bool reading() const = 0;

signals:
    // A code read from the camera, trimmed.
    void decoded(const QString& code);
};

class NullQrCameraView : public QrCameraView {
    Q_OBJECT
public:
    explicit NullQrCameraView(int side, QWidget* parent = nullptr);
    bool reading() const override { return false; }
    // As a camera's decoder would deliver a code.
    void deliver(const QString& code) { emit decoded(code.trimmed()); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The platform's view, `side` pixels square.
QrCameraView* createQrCameraView(int side, QWidget* parent = nullptr);

}  // namespace kelo
