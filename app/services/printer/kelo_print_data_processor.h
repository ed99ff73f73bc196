#pragma once
// A print job turned into the bytes of its printer: ESC/POS for tickets
// (type 0), TSPL for labels (any other type). The generators are synchronous
// over pictures that were fetched before; printByteDataGet fetches them first
// (one after the other, in item order) and then builds the stream. It reads
// the items and builds the stream on a pool thread, so a job of thousands of
// lines never holds the UI thread; its answer comes on the UI thread.
//
//   printByteDataGet(job, printerName, letterSpacing, fetcher).then(this, [](const Result<QByteArray>& bytes) {...});
#include "services/printer/kelo_printer_image.h"
#include "services/printer/model/kelo_printer_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>

namespace kelo {

// The pictures of one job by their resolved address.
using PrintPictures = QHash<QString, QImage>;
// Downloads and decodes one picture (the address already resolved).
using PrintPictureFetch = std::function<Future<Result<QImage>>(const QString& url, printer_image::Use use)>;

namespace esc_printer {

inline constexpr int kDefaultLetterSpacing = 32;

QByteArray openCashDrawer();
// GS v 0 of the QR code of `value` (level L, smallest version) filling a
// size × size square.
Result<QByteArray> qrCodeData(const QString& value, int size);
Result<QByteArray> printDataGet(qint64 num, qint64 paperType, const QString& printerName,
                                std::optional<int> letterSpacing, const QList<PrintInfoItemFromMqtt>& items,
                                const PrintPictures& pictures);

}  // namespace esc_printer

namespace tsc_printer {

struct TextLine {
    QString lineText;
    qint64 x = 0;
    qint64 y = 0;
};

QList<TextLine> splitString(const PrintInfoItemFromMqtt& item);
int barcodeNarrowWidth(const PrintInfoItemFromMqtt& item);
int qrCodeCellWidth(std::optional<double> w, const QString& value);
Result<QByteArray> printDataGet(qint64 direction, qint64 num, qint64 paperType,
                                const QList<PrintInfoItemFromMqtt>& items, const PrintPictures& pictures);

}  // namespace tsc_printer

namespace print_data {

// The items of a job's body, which must be a JSON array: read straight from
// its text where it can be (print_items_reader.h), else through the tree.
Result<QList<PrintInfoItemFromMqtt>> itemsOf(const QString& body);
// The resolved addresses of the pictures a job prints, in item order.
QStringList picturePaths(const PrintInfoFromMqtt& job, const QList<PrintInfoItemFromMqtt>& items);
// The item's picture path as an address: unchanged when it starts with
// "http" or "assets/" or is an absolute local path, else under the
// attachment base of the configured environment.
QString resolvedPicturePath(const QString& path);
void setAttachmentBase(const QString& base);

// The bytes of a job with its pictures already at hand.
Result<QByteArray> build(const PrintInfoFromMqtt& job, const QList<PrintInfoItemFromMqtt>& items,
                         const QString& printerName, std::optional<int> letterSpacing, const PrintPictures& pictures);

Future<Result<QByteArray>> printByteDataGet(const PrintInfoFromMqtt& job, const QString& printerName,
                                            std::optional<int> letterSpacing, const PrintPictureFetch& fetch);

}  // namespace print_data
}  // namespace kelo
