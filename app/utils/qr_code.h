#pragma once
// QR symbols in byte mode, the smallest version that holds the data, over
// libqrencode: the pay and contact dialogs' pictures, the receipt printers'
// rasters and the label command's cell width all use this one encoder.
//
//   Result<QrMatrix> m = encodeQrCode(url.toUtf8(), QrErrorLevel::Low);
//   for (int y = 0; y < m->size(); ++y) ... m->dark(x, y) ...
#include "utils/result.h"

#include <QByteArray>

#include <vector>

namespace kelo {

enum class QrErrorLevel { Low, Medium, Quartile, High };

// The modules of one symbol, size() per side (17 + 4 × version).
class QrMatrix {
public:
    QrMatrix() = default;
    QrMatrix(int size, std::vector<unsigned char> modules) : size_(size), modules_(std::move(modules)) {}

    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    // False outside the symbol.
    bool dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return false;
        return modules_[std::size_t(y) * std::size_t(size_) + std::size_t(x)] != 0;
    }

private:
    int size_ = 0;
    std::vector<unsigned char> modules_;
};

// Empty data is an Error::Kind::Argument; data that no symbol of the level
// holds an Error::Kind::Range.
Result<QrMatrix> encodeQrCode(const QByteArray& data, QrErrorLevel level = QrErrorLevel::Low);

}  // namespace kelo
