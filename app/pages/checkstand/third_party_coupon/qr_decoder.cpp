/*
 * Turns a picture into a tightly packed grey buffer, lets a zbar scanner set to QR alone search
 * it, and returns the texts as UTF-8 strings. Scanner and image are made anew for each call, so
 * calls share no state.
 */
#include "pages/checkstand/third_party_coupon/qr_decoder.h"

#include <zbar.h>

#include <cstring>
#include <memory>

namespace kelo {

QStringList decodeQrCodes(const QImage& picture) {
    using namespace zbar;  // in C++ the C interface lives in this namespace
    if (picture.isNull()) return {};
    // zbar reads one byte of grey per pixel, rows without padding.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    QByteArray luma(qsizetype(w) * h, Qt::Uninitialized);
    // QImage pads its rows to four bytes: at a width of 301 a row takes 304, of which 301 are
    // copied.
    for (int y = 0; y < h; ++y) memcpy(luma.data() + qsizetype(y) * w, grey.constScanLine(y), size_t(w));

    const std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> reader(zbar_image_scanner_create(),
                                                                                        zbar_image_scanner_destroy);
    // Everything is switched off before QR is switched on; the other way round QR would be off
    // too.
    zbar_image_scanner_set_config(reader.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(reader.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> frame(zbar_image_create(), zbar_image_destroy);
    zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(frame.get(), unsigned(w), unsigned(h));
    // Without a cleanup handler zbar does not free the buffer; luma owns it and, declared earlier,
    // outlives the frame.
    zbar_image_set_data(frame.get(), luma.constData(), unsigned(luma.size()), nullptr);

    QStringList codes;
    // Zero means no symbol and a negative result a failed scan; both give an empty list.
    if (zbar_scan_image(reader.get(), frame.get()) <= 0) return codes;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(frame.get()); symbol; symbol = zbar_symbol_next(symbol))
        codes << QString::fromUtf8(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol)));
    return codes;
}

}  // namespace kelo
