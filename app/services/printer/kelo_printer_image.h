#pragma once
// Pictures of print items reduced to one bit per dot with a fixed luminance
// threshold (182 prints, 183 does not): the ESC/POS raster of receipts, the
// TSC BITMAP data of labels and the preview that shows which dots a label
// prints. Pure functions over decoded pictures; downloading lives in
// KeloPrinterImageFetcher.
#include "utils/result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelo {

struct TscBitmapData {
    int bitmapHeight = 0;
    int widthBytes = 0;
    QByteArray bitmapData;  // rows × widthBytes; a 0 bit prints
};

namespace printer_image {

inline constexpr int kDarkLuminance = 182;
inline constexpr qint64 kMaxPixels = 25'000'000;

// Dots of a printable width: truncate(mm × 203 / 25.4); 48 mm → 383, 72 mm → 575.
int dotsForMillimetres(int widthMm);
bool isDark(QRgb pixel);

// GS v 0 header and data of a w × h raster; `dark(x, y)` says which dots print.
template <typename Dark>
QByteArray escRaster(int w, int h, Dark dark) {
    const int xBytes = (w + 7) / 8;
    QByteArray out;
    out.reserve(8 + xBytes * h);
    out.append("\x1d\x76\x30\x00", 4);
    out.append(char(xBytes & 0xff)).append(char((xBytes >> 8) & 0xff));
    out.append(char(h & 0xff)).append(char((h >> 8) & 0xff));
    for (int y = 0; y < h; ++y) {
        for (int bx = 0; bx < xBytes; ++bx) {
            unsigned char byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = bx * 8 + bit;
                if (x < w && dark(x, y)) byte |= (0x80 >> bit);
            }
            out.append(char(byte));
        }
    }
    return out;
}

enum class Use { receipt, label };
// Decodes a downloaded picture (its stored orientation applied), refusing
// more than kMaxPixels before decoding. Errors carry the texts the print
// results show: "Unsupported or invalid printer image" for receipts,
// "Failed to decode image" for labels.
Result<QImage> decode(const QByteArray& bytes, Use use);

// The receipt raster: reduced to the printable width (never enlarged) over
// white, so transparent parts stay blank.
QByteArray escRasterOf(const QImage& image, int widthMm);
// The size a label picture is reduced to within maxWidth × maxHeight.
QSize labelSize(QSize source, int maxHeight, int maxWidth);
TscBitmapData tscBitmapOf(const QImage& image, int maxHeight, int maxWidth);
// Black or white pixels with the source's alpha: what the label prints.
QImage thresholdPreviewOf(const QImage& image, int maxHeight, int maxWidth);

}  // namespace printer_image
}  // namespace kelo
