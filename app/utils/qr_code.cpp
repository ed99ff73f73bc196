/*
 * Encodes bytes with libqrencode and copies the symbol's modules into a QrMatrix.
 */
#include "utils/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace kelo {

Result<QrMatrix> encodeQrCode(const QByteArray& data, QrErrorLevel level) {
    if (data.isEmpty()) return Error::argument(QStringLiteral("no data for the QR code"));
    // Indexed by the QrErrorLevel value, so the order must match that enum.
    static constexpr QRecLevel levels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          levels[int(level)]),
        &QRcode_free);
    if (!code) return Error::range(QStringLiteral("the data do not fit a QR code (%1 bytes)").arg(data.size()));
    const std::size_t n = std::size_t(code->width) * std::size_t(code->width);
    std::vector<unsigned char> modules(n);
    // Only the lowest bit says dark; libqrencode keeps flags in the others, and dark() takes any
    // nonzero byte as dark, so 0xc0 must become 0.
    for (std::size_t i = 0; i < n; ++i) modules[i] = code->data[i] & 1;
    return QrMatrix(code->width, std::move(modules));
}

}  // namespace kelo
