#include "widgets/common/kelo_qr_code_view.h"

#include <QPainter>

#include <algorithm>

namespace kelo {

KeloQrCodeView::KeloQrCodeView(QWidget* parent) : QWidget(parent) {}

void KeloQrCodeView::setData(const QByteArray& data) {
    if (data == data_) return;
    data_ = data;
    auto encoded = data_.isEmpty() ? Result<QrMatrix>(QrMatrix()) : encodeQrCode(data_);
    matrix_ = encoded ? std::move(*encoded) : QrMatrix();
    update();
}

QRect KeloQrCodeView::codeRect() const {
    if (matrix_.isEmpty()) return {};
    const int side = std::min(width(), height());
    // Whole pixels per module keep the edges sharp for a camera; a box smaller
    // than the matrix still draws one pixel per module.
    const int module = std::max(1, side / matrix_.size());
    const int drawn = module * matrix_.size();
    return QRect((width() - drawn) / 2, (height() - drawn) / 2, drawn, drawn);
}

void KeloQrCodeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect code = codeRect();
    if (code.isEmpty()) return;
    const int module = code.width() / matrix_.size();
    for (int y = 0; y < matrix_.size(); ++y) {
        for (int x = 0; x < matrix_.size(); ++x) {
            if (matrix_.dark(x, y)) p.fillRect(code.x() + x * module, code.y() + y * module, module, module, Qt::black);
        }
    }
}

}  // namespace kelo

#include "moc_kelo_qr_code_view.cpp"
