#pragma once
// Reads the QR codes in a picture with zbar, so tests check what a customer's
// phone would read rather than the widget's own idea of its modules.
#include <QImage>
#include <QStringList>

#include <zbar.h>

namespace kelo::test {

// The texts of every QR code found in `picture` (white padding is added
// around it, so a code filling the whole picture still has its quiet zone).
inline QStringList decodeQrCodes(const QImage& picture) {
    using namespace zbar;  // in C++ the C interface lives in this namespace
    const int pad = 16;
    QImage gray(picture.width() + 2 * pad, picture.height() + 2 * pad, QImage::Format_Grayscale8);
    gray.fill(255);
    const QImage source = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        memcpy(gray.scanLine(y + pad) + pad, source.constScanLine(y), size_t(source.width()));
    }
    QByteArray raw;
    raw.reserve(gray.width() * gray.height());
    for (int y = 0; y < gray.height(); ++y) raw.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(image, raw.constData(), unsigned(raw.size()), nullptr);
    QStringList found;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s)) {
            found << QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

}  // namespace kelo::test
