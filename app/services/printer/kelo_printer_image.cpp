/*
 * Turns downloaded picture bytes into one-bit printer data. decode yields an ARGB32 picture, which
 * then goes either to escRasterOf for receipts or through labelScaled to tscBitmapOf and
 * thresholdPreviewOf for labels. The two label functions share the scaling and the labelBlank
 * test, so the preview shows the same dots as the bitmap.
 */
#include "services/printer/kelo_printer_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace kelo::printer_image {

int dotsForMillimetres(int widthMm) { return int(widthMm * 203 / 25.4); }

// Ignores alpha: a fully transparent black pixel counts as dark, so callers must deal with
// transparency first.
bool isDark(QRgb pixel) {
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel) <= kDarkLuminance;
}

Result<QImage> decode(const QByteArray& bytes, Use use) {
    const QString failure = use == Use::receipt ? QStringLiteral("Unsupported or invalid printer image")
                                                : QStringLiteral("Failed to decode image");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Asks for the size before any pixels are decoded; a picture whose size cannot be told is
    // refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return Error::parse(failure);
    // The product is taken in 64 bits, since 65536 × 65536 would overflow an int.
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return Error::range(failure + QStringLiteral(" (%1 × %2 pixels)").arg(size.width()).arg(size.height()));
    QImage image = reader.read();
    if (image.isNull()) return Error::parse(failure);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray escRasterOf(const QImage& image, int widthMm) {
    const int maxDots = dotsForMillimetres(widthMm);
    QSize target = image.size();
    // At 48 mm (383 dots) a 1000 × 500 picture becomes 383 × 191. A 2000 × 3 one gets height 0 and
    // ends as a bare header below.
    if (maxDots < image.width()) target = QSize(maxDots, int(qint64(image.height()) * maxDots / image.width()));
    if (target.isEmpty()) return escRaster(0, 0, [](int, int) { return false; });
    QImage canvas(target, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter's scope ends before canvas is read.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), target), image);
    }
    return escRaster(target.width(), target.height(),
                     [&canvas](int x, int y) { return isDark(canvas.pixel(x, y)); });
}

// One factor for both sides keeps the proportions; a limit of 0 or less does not bind. 400 × 300
// within height 200 and width 320 gives factors 0.8 and 0.667, so 267 × 200.
QSize labelSize(QSize source, int maxHeight, int maxWidth) {
    const double sx = (maxWidth > 0 && maxWidth < source.width()) ? double(maxWidth) / source.width() : 1.0;
    const double sy = (maxHeight > 0 && maxHeight < source.height()) ? double(maxHeight) / source.height() : 1.0;
    const double factor = std::min(sx, sy);
    if (factor >= 1.0) return source;
    return QSize(std::max(1, int(std::lround(source.width() * factor))),
                 std::max(1, int(std::lround(source.height() * factor))));
}

namespace {

QImage labelScaled(const QImage& image, int maxHeight, int maxWidth) {
    const QSize size = labelSize(image.size(), maxHeight, maxWidth);
    QImage scaled = size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.convertToFormat(QImage::Format_ARGB32);
}

// Only alpha 0 is blank by transparency: a half-transparent dark pixel prints.
bool labelBlank(QRgb pixel) { return qAlpha(pixel) == 0 || !isDark(pixel); }

}  // namespace

TscBitmapData tscBitmapOf(const QImage& image, int maxHeight, int maxWidth) {
    const QImage scaled = labelScaled(image, maxHeight, maxWidth);
    TscBitmapData out;
    out.bitmapHeight = scaled.height();
    out.widthBytes = (scaled.width() + 7) / 8;
    out.bitmapData.reserve(out.widthBytes * out.bitmapHeight);
    for (int y = 0; y < scaled.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        for (int bx = 0; bx < out.widthBytes; ++bx) {
            unsigned char byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = bx * 8 + bit;
                // A set bit is blank here, so the padding past the right edge must be set too: a
                // 10-dot row takes 2 bytes, the last 6 bits all 1.
                if (x >= scaled.width() || labelBlank(row[x])) byte |= (0x80 >> bit);
            }
            out.bitmapData.append(char(byte));
        }
    }
    return out;
}

QImage thresholdPreviewOf(const QImage& image, int maxHeight, int maxWidth) {
    QImage scaled = labelScaled(image, maxHeight, maxWidth);
    for (int y = 0; y < scaled.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            const int a = qAlpha(row[x]);
            row[x] = labelBlank(row[x]) ? qRgba(255, 255, 255, a) : qRgba(0, 0, 0, a);
        }
    }
    return scaled;
}

}  // namespace kelo::printer_image
