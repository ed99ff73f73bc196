#pragma once
// KeloQrCodeView: a QR code drawn in black on white, centred in the widget and
// as large as fits in whole pixels per module. Without data (or with data
// that cannot be encoded) it paints only its white box, so the layout keeps
// its size:
//
//   auto* qr = new KeloQrCodeView(this);
//   qr->setFixedSize(200, 200);
//   qr->setData(payInfo.qrCodeUrl.toUtf8());
#include "utils/qr_code.h"

#include <QWidget>

namespace kelo {

class KeloQrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit KeloQrCodeView(QWidget* parent = nullptr);

    void setData(const QByteArray& data);
    const QByteArray& data() const { return data_; }
    // The encoded matrix; empty when there is no data or it does not encode.
    const QrMatrix& matrix() const { return matrix_; }
    // Where the modules are drawn inside the widget; empty without a matrix.
    QRect codeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray data_;
    QrMatrix matrix_;
};

}  // namespace kelo
