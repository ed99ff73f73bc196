/*
 * Builds the bytes a printer is sent for one print job: ESC/POS commands when the job's type is 0,
 * TSPL commands otherwise. printByteDataGet drives the work: the body is parsed and its picture
 * paths collected off the UI thread, the pictures are fetched one at a time, and build then runs
 * off the UI thread on copies of what it needs. The builders look a picture up under its resolved
 * path, the same key the fetch loop stores it by. An error from parsing, fetching or building
 * resolves the job's promise in place of the bytes.
 */
#include "services/printer/kelo_print_data_processor.h"

#include "request/kelo_env_config.h"
#include "services/printer/gbk_encoder.h"
#include "services/printer/print_items_reader.h"
#include "utils/background_work.h"
#include "utils/qr_code.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcPrinter)

using namespace Qt::StringLiterals;

namespace kelo {

namespace esc_printer {

namespace {

// The stream written through a cursor into room made ahead: its commands are
// a few bytes each, and an append of each was a fifth of a receipt's time.
class EscStream {
public:
    // The first size is only a guess, but at least 64 bytes are made, so base_ is set before the
    // first write.
    explicit EscStream(qsizetype expected) { grow(std::max<qsizetype>(expected, 64)); }

    void add(std::initializer_list<unsigned char> bytes) {
        put(reinterpret_cast<const char*>(bytes.begin()), qsizetype(bytes.size()));
    }
    void put(const char* data, qsizetype n) {
        // room() may move the buffer, so its pointer is used at once and not kept across writes.
        std::memcpy(room(n), data, size_t(n));
        at_ += n;
    }
    void append(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    void spacing(int n) { add({0x1b, 0x33, static_cast<unsigned char>(n)}); }
    void align(std::optional<qint64> center) {
        // ESC a takes 0 for left, 1 for centre and 2 for right; an absent or other value prints
        // left.
        add({0x1b, 0x61, static_cast<unsigned char>(center == 1 ? 1 : center == 2 ? 2 : 0)});
    }
    void gbk(QStringView text) {
        // Two bytes a character is the most writeGbk writes. at_ moves only on success, so what a
        // failed attempt left in the buffer is overwritten by the slower conversion below.
        const qsizetype n = writeGbk(room(text.size() * 2), text);
        if (n >= 0) {
            at_ += n;
            return;
        }
        append(toGbk(withoutControlCharacters(text)));
    }
    QByteArray take() && {
        // The buffer is usually longer than the stream; at_ marks where the written bytes end.
        bytes_.truncate(at_);
        return std::move(bytes_);
    }

private:
    char* room(qsizetype n) {
        // Doubling keeps moves rare, and at_ + n covers a single large write: 64 bytes with 60
        // used and 200 more to come grow to 260, not 128.
        if (bytes_.size() - at_ < n) grow(std::max(bytes_.size() * 2, at_ + n));
        return base_ + at_;
    }
    void grow(qsizetype size) {
        bytes_.resize(size);
        // resize can move the bytes, so the cursor's base has to be read again after it.
        base_ = bytes_.data();
    }
    QByteArray bytes_;
    char* base_ = nullptr;
    qsizetype at_ = 0;
};

unsigned char sizeByte(const PrintInfoItemFromMqtt& item) {
    // GS ! holds the extra width in its high half and the extra height in its low half: 0x01 is
    // double height only, 0x11 double both ways, 0x22 triple both ways. hb is tested first, so it
    // wins over fontSize.
    if (item.hb == 1 || item.fontSize == 2) return 0x01;
    if (item.fontSize == 1) return 0x11;
    if (item.fontSize == 3) return 0x22;
    return 0x00;
}

}  // namespace

// The length is given because the sequence holds a zero byte, at which a constructor without it
// would stop. ESC @ resets the printer and ESC p sends the drawer pulse.
QByteArray openCashDrawer() { return QByteArray("\x1b\x40\x1b\x70\x00\x32\xfa", 7); }

Result<QByteArray> qrCodeData(const QString& value, int size) {
    Result<QrMatrix> qr = encodeQrCode(value.toUtf8(), QrErrorLevel::Low);
    if (!qr) return qr.error();
    const int m = qr->size();
    const QrMatrix& code = *qr;
    return printer_image::escRaster(size, size, [&code, m, size](int x, int y) {
        // Each dot takes the module it falls in, so the code fills the size exactly though modules
        // may differ by a dot: with 25 modules on 182 dots, dot 181 reads module 24 and modules
        // are 7 or 8 dots wide.
        return code.dark(x * m / size, y * m / size);
    });
}

Result<QByteArray> printDataGet(qint64 num, qint64 paperType, const QString& printerName,
                                std::optional<int> letterSpacing, const QList<PrintInfoItemFromMqtt>& items,
                                const PrintPictures& pictures) {
    // The spacing is sent as a single byte, hence the range.
    const int n = std::clamp(letterSpacing.value_or(kDefaultLetterSpacing), 0, 255);
    const bool innerPrinter = printerName.compare(u"innerprinter"_s, Qt::CaseInsensitive) == 0;
    // About the commands and the text of every line, so the bytes are not
    // moved again as they grow.
    qsizetype estimate = 64;
    for (const PrintInfoItemFromMqtt& item : items) estimate += 32 + item.value.size() * 2;
    // The factor stops at 16 so that a large num does not claim a huge buffer up front; further
    // copies and pictures make the stream grow.
    EscStream out(estimate * std::clamp<qint64>(num, 1, 16));
    out.add({0x1b, 0x40});
    out.spacing(n);
    qCDebug(lcPrinter) << "letter spacing::" << n;
    // With num at 0 or below, the result is only the reset and the spacing.
    for (qint64 copy = 0; copy < num; ++copy) {
        out.add({0x1d, 0x42, 0x00});
        out.spacing(n);
        for (const PrintInfoItemFromMqtt& item : items) {
            if (!item.open || item.value.isEmpty()) continue;
            // Normal size is set first, so the blank line does not take the height of the item
            // before.
            if (item.advanceBr == true) out.add({0x1d, 0x21, 0x00, 0x0a});
            if (item.isQR == true) {
                out.add({0x1b, 0x61, 0x01, 0x1d, 0x21, 0x00, 0x1b, 0x45, 0x00});
                Result<QByteArray> qr = qrCodeData(item.value, paperType == 0 ? 182 : 220);
                if (!qr) return qr.error();
                out.append(*qr);
            } else if (item.isIMG == true) {
                out.add({0x1b, 0x40});
                // ESC @ also puts the line spacing back to the printer's default, so the job's
                // spacing is sent again after each reset around a picture.
                out.spacing(n);
                out.align(item.center);
                const auto picture = pictures.constFind(print_data::resolvedPicturePath(item.value));
                // One picture absent from the map fails the whole job. That is also how a job with
                // a picture ends when it was started without a fetch function.
                if (picture == pictures.cend()) return Error::io(u"Unsupported or invalid printer image"_s);
                out.append(printer_image::escRasterOf(*picture, paperType == 0 ? 48 : 72));
                out.add({0x1b, 0x40});
                out.spacing(n);
            } else {
                // 0 keeps the job's spacing and each step up to 3 adds 8: with n 30, a lineSpace
                // of 2 gives 46 and 5 counts as 3, giving 54. The outer clamp keeps the sum in one
                // byte, so n 250 with 3 gives 255.
                const qint64 s = std::clamp<qint64>(item.lineSpace, 0, 3);
                const int center = item.center == 1 ? 1 : item.center == 2 ? 2 : 0;
                // Spacing, reverse, alignment, size and emphasis in one go.
                out.add({0x1b, 0x33, static_cast<unsigned char>(s == 0 ? n : std::clamp<int>(n + 8 * int(s), 0, 255)),
                         0x1d, 0x42, static_cast<unsigned char>(item.invertPrint == 1 ? 1 : 0),
                         0x1b, 0x61, static_cast<unsigned char>(center),
                         0x1d, 0x21, sizeByte(item),
                         0x1b, 0x45, static_cast<unsigned char>(item.bold == 1 ? 1 : 0)});
                out.gbk(item.value);
            }
            // The line feed comes first, so the line advances by its own spacing. Reverse and
            // spacing are then put back, because the QR branch sets neither and would inherit
            // them.
            out.add({0x0a, 0x1d, 0x42, 0x00, 0x1b, 0x33, static_cast<unsigned char>(n)});
        }
        // Normal size again before the closing feeds, so their length does not depend on the last
        // item.
        out.add({0x1d, 0x21, 0x00, 0x0a, 0x0a, 0x0a});
        if (innerPrinter) out.add({0x0a, 0x0a, 0x0a});
        // Inside the copy loop, so each copy is cut off on its own.
        out.add({0x1d, 0x56, 0x42, 0x00, 0x1b, 0x42, 0x04, 0x02});
    }
    return std::move(out).take();
}

}  // namespace esc_printer

namespace tsc_printer {

namespace {

// A value between double quotes: quotes the TSPL way, no line ends or other
// control characters (they would end the parameter and run the rest).
QString quoted(const QString& value) {
    QString v = withoutControlCharacters(value);
    // The text 5" becomes 5\["]. The outer quotes are added afterwards, as they would otherwise be
    // escaped too.
    v.replace(u'"', u"\\[\"]"_s);
    return u'"' + v + u'"';
}

// Characters outside this range, full-width punctuation included, count as one column.
bool isWideCharacter(QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fa5; }

}  // namespace

// Breaks a label text into at most three lines, 30 dots apart. An item that lacks a coordinate, or
// has both a positive width and height, stays one line.
QList<TextLine> splitString(const PrintInfoItemFromMqtt& item) {
    const bool box = item.w && item.h && *item.w > 0 && *item.h > 0;
    const QString value = withoutControlCharacters(item.value);
    if (!item.x || !item.y || box) return {TextLine{value, item.x.value_or(0), item.y.value_or(0)}};
    QList<TextLine> lines;
    QString current;
    int sum = 0;
    for (QChar c : value) {
        current.append(c);
        sum += isWideCharacter(c) ? 2 : 1;
        // Tested after the character is added, so a line holds 24 columns, or 25 when a wide
        // character follows 23 narrow ones. Once three lines are full, the remaining text gathers
        // in current and is not printed.
        if (sum >= 24 && lines.size() < 3) {
            // The line count before the append gives the offset: with y 10 the lines stand at 10,
            // 40 and 70.
            lines.append(TextLine{current, *item.x, *item.y + 30 * lines.size()});
            current.clear();
            sum = 0;
        }
    }
    if (!current.isEmpty() && lines.size() < 3) lines.append(TextLine{current, *item.x, *item.y + 30 * lines.size()});
    return lines;
}

int barcodeNarrowWidth(const PrintInfoItemFromMqtt& item) {
    if (!item.w || *item.w <= 0) return 2;
    // Code 128 takes 11 modules a character, and 35 more for start, check and stop. Ten characters
    // need 145 modules, so a width of 300 gives floor(2.07) = 2. Rounding down keeps the bars
    // within w, unless even a width of 1 is too much.
    const double modules = 11.0 * double(item.value.size()) + 35.0;
    return int(std::clamp<double>(std::floor(*item.w / modules), 1, 8));
}

int qrCodeCellWidth(std::optional<double> w, const QString& value) {
    if (!w || *w <= 0) return 4;
    // The printer draws the symbol itself; it is encoded here only to learn its module count. The
    // GBK bytes are used because command() sends the value in that form, and the count depends on
    // the bytes.
    const Result<QrMatrix> qr = encodeQrCode(toGbk(value), QrErrorLevel::Low);
    if (!qr) return 4;
    const int m = qr->size();
    // Picks the cell width from 1 to 10 whose symbol comes nearest to w: 25 modules and w 120 give
    // 5, as 125 is closer than 100. On a tie the smaller width stays.
    int best = 1;
    for (int i = 2; i <= 10; ++i)
        if (std::abs(m * i - *w) < std::abs(m * best - *w)) best = i;
    return best;
}

Result<QByteArray> printDataGet(qint64 direction, qint64 num, qint64 paperType,
                                const QList<PrintInfoItemFromMqtt>& items, const PrintPictures& pictures) {
    QByteArray out;
    const auto command = [&out](const QString& text) { out.append(toGbk(text)).append('\n'); };
    command(u"DIRECTION "_s + QString::number(direction));
    command(paperType == 11 ? u"SIZE 40mm, 60mm"_s : u"SIZE 40mm, 30mm"_s);
    command(u"GAP 2mm"_s);
    // Pictures go first because BITMAP mode 0 overwrites what lies beneath it, so texts and codes
    // must be drawn later. The list holds addresses into items, so contains() tells two items with
    // equal content apart and both are printed.
    QList<const PrintInfoItemFromMqtt*> ordered;
    for (const auto& item : items)
        if (item.open && !item.value.isEmpty() && item.isIMG == true && item.isQR != true && item.isBar != true)
            ordered.append(&item);
    for (const auto& item : items)
        if (!ordered.contains(&item)) ordered.append(&item);
    for (qint64 copy = 0; copy < num; ++copy) {
        // Empties the printer's image buffer, so a copy is not drawn over the one before.
        command(u"CLS"_s);
        for (const PrintInfoItemFromMqtt* item : ordered) {
            if (!item->open || item->value.isEmpty()) continue;
            const QString x = QString::number(item->x.value_or(0));
            const QString y = QString::number(item->y.value_or(0));
            if (item->isQR == true) {
                // The value is joined after the arg calls, so a %1 inside it is not taken for a
                // placeholder.
                command(u"QRCODE %1,%2,L,%3,A,0,"_s.arg(x, y).arg(qrCodeCellWidth(item->w, item->value)) +
                        quoted(item->value));
            } else if (item->isBar == true) {
                const int height = int(std::clamp<long>(std::lround(item->h.value_or(60)), 24, 240));
                const int narrow = barcodeNarrowWidth(*item);
                // Twice the narrow bar, but no more than 12: narrow 3 gives 6 and narrow 8 gives
                // 12.
                const int wide = std::clamp(2 * narrow, narrow + 1, 12);
                command(u"BARCODE %1,%2,\"128\",%3,0,0,%4,%5,"_s.arg(x, y).arg(height).arg(narrow).arg(wide) +
                        quoted(item->value));
            } else if (item->isIMG == true) {
                const int maxW = int(std::clamp<long>(std::lround(item->w.value_or(120)), 1, 320));
                const int maxH = int(std::clamp<long>(std::lround(item->h.value_or(60)), 1, 480));
                const auto picture = pictures.constFind(print_data::resolvedPicturePath(item->value));
                if (picture == pictures.cend()) return Error::io(u"Failed to load image"_s);
                // The height limit is passed before the width limit.
                const TscBitmapData bitmap = printer_image::tscBitmapOf(*picture, maxH, maxW);
                out.append(u"BITMAP %1,%2,%3,%4,0,"_s.arg(x, y).arg(bitmap.widthBytes).arg(bitmap.bitmapHeight).toLatin1());
                // The raw rows go straight into the stream; command() would run them through the
                // GBK conversion and change them.
                out.append(bitmap.bitmapData).append('\n');
            } else {
                // fontSize counts from 0, while TSPL magnification starts at 1.
                const QString magnification = QString::number(item->fontSize.value_or(0) + 1);
                for (const TextLine& line : splitString(*item))
                    command(u"TEXT %1,%2,\"TSS24.BF2\",0,1,%3,"_s.arg(line.x).arg(line.y).arg(magnification) +
                            quoted(line.lineText));
            }
        }
        command(u"PRINT 1"_s);
    }
    return out;
}

}  // namespace tsc_printer

namespace print_data {

namespace {

QString& attachmentBaseOverride() {
    static QString base;
    return base;
}

// Has to agree with the order of branches in the two builders: the receipt builder does not look
// at isBar, while the label builder takes a barcode before a picture. A picture the builder draws
// but this skips would fail the job.
bool printsPicture(const PrintInfoFromMqtt& job, const PrintInfoItemFromMqtt& item) {
    if (!item.open || item.value.isEmpty() || item.isIMG != true || item.isQR == true) return false;
    return job.type == 0 || item.isBar != true;
}

}  // namespace

// The base is read without a lock, also by jobs off the UI thread, so it should be set before the
// first job starts.
void setAttachmentBase(const QString& base) { attachmentBaseOverride() = base; }

QString resolvedPicturePath(const QString& path) {
    if (path.startsWith(u"http") || path.startsWith(u"assets/")) return path;
    // A path starting with two slashes is not taken as a local file but joined to the base like a
    // relative one: with base B, a/b.png becomes B/a/b.png.
    if (QDir::isAbsolutePath(path) && !path.startsWith(u"//")) return path;
    const QString& base = attachmentBaseOverride();
    return (base.isEmpty() ? KeloEnvConfig::instance().getEnvConfig().attachBase : base) + u'/' + path;
}

Result<QList<PrintInfoItemFromMqtt>> itemsOf(const QString& body) {
    {
        // Lives in its own block, so whatever the direct reader put in before giving up is dropped
        // and the full parse starts with an empty list.
        QList<PrintInfoItemFromMqtt> items;
        if (readItemsDirectly(body, items)) return items;
    }
    Result<Json> parsed = Json::parse(body.toUtf8());
    if (!parsed) return parsed.error();
    if (!parsed->isArray()) return Error::type(u"the print body is not a list"_s);
    QList<PrintInfoItemFromMqtt> items;
    items.reserve(parsed->size());
    for (const Json& element : parsed->toArray()) {
        Result<PrintInfoItemFromMqtt> item = PrintInfoItemFromMqtt::fromJson(element);
        // One unreadable element fails the whole body, so a job is not printed with lines left
        // out.
        if (!item) return item.error();
        items.append(std::move(*item));
    }
    return items;
}

QStringList picturePaths(const PrintInfoFromMqtt& job, const QList<PrintInfoItemFromMqtt>& items) {
    QStringList paths;
    // The builders draw no copy in this case, so nothing needs fetching.
    if (job.num <= 0) return paths;
    for (const auto& item : items) {
        if (!printsPicture(job, item)) continue;
        const QString path = resolvedPicturePath(item.value);
        // Paths must be unique: the fetch loop compares the size of the picture map with the
        // number of paths, and a repeated path would keep the map from ever reaching it.
        if (!paths.contains(path)) paths.append(path);
    }
    return paths;
}

Result<QByteArray> build(const PrintInfoFromMqtt& job, const QList<PrintInfoItemFromMqtt>& items,
                         const QString& printerName, std::optional<int> letterSpacing, const PrintPictures& pictures) {
    if (job.type == 0)
        return esc_printer::printDataGet(job.num, job.paperType, printerName, letterSpacing, items, pictures);
    return tsc_printer::printDataGet(job.direction, job.num, job.paperType, items, pictures);
}

namespace {

struct JobItems {
    QList<PrintInfoItemFromMqtt> items;
    QStringList paths;
};

}  // namespace

Future<Result<QByteArray>> printByteDataGet(const PrintInfoFromMqtt& job, const QString& printerName,
                                            std::optional<int> letterSpacing, const PrintPictureFetch& fetch) {
    // Pictures one after the other, on the UI thread (they are fetched
    // asynchronously); the items are read and the stream built off it.
    struct State {
        PrintInfoFromMqtt job;
        QList<PrintInfoItemFromMqtt> items;
        QString printerName;
        std::optional<int> letterSpacing;
        PrintPictureFetch fetch;
        QStringList paths;
        PrintPictures pictures;
        Promise<Result<QByteArray>> done;
    };
    auto state = std::make_shared<State>(State{job, {}, printerName, letterSpacing, fetch, {}, {}, {}});
    Future<Result<QByteArray>> result = state->done.future();
    auto buildAll = [state] {
        // The worker gets copies of the members and not the state itself, so it shares no changing
        // object with the UI thread.
        offUiThread<QByteArray>([job = state->job, items = state->items, name = state->printerName,
                                 spacing = state->letterSpacing, pictures = state->pictures] {
            return build(job, items, name, spacing, pictures);
        }).map([state](const Result<QByteArray>& bytes) { return state->done.resolve(bytes), 0; });
    };
    offUiThread<JobItems>([job] () -> Result<JobItems> {
        Result<QList<PrintInfoItemFromMqtt>> items = itemsOf(job.body);
        if (!items) return items.error();
        const QStringList paths = picturePaths(job, *items);
        return JobItems{std::move(*items), paths};
    }).map([state, buildAll](const Result<JobItems>& read) {
        if (!read) return state->done.resolve(read.error()), 0;
        state->items = read->items;
        // Without a fetch function the build starts at once, and a job with no pictures takes the
        // same way.
        state->paths = state->fetch ? read->paths : QStringList();
        if (state->paths.isEmpty()) return buildAll(), 0;
        const printer_image::Use use = state->job.type == 0 ? printer_image::Use::receipt : printer_image::Use::label;
        // Each step knows itself only weakly; the fetch's answer holds the
        // next step. A fetch that never answers (its network gone) so leaves
        // nothing behind: no step keeps itself, the job and its fetch alive.
        auto next = std::make_shared<std::function<void()>>();
        *next = [state, self = std::weak_ptr<std::function<void()>>(next), use, buildAll] {
            // The number of pictures stored is also the index of the next path, so no separate
            // counter is kept.
            if (state->pictures.size() == state->paths.size()) return buildAll();
            const QString path = state->paths.at(state->pictures.size());
            qCDebug(lcPrinter).noquote() << "imagePath:" << path;
            // lock() succeeds here because whoever runs the step holds it: the first call below,
            // or the answer of the fetch before.
            state->fetch(path, use).map([state, step = self.lock(), path](const Result<QImage>& image) {
                // The first picture that fails ends the job; the paths after it are not asked for.
                if (!image) return state->done.resolve(image.error()), 0;
                state->pictures.insert(path, *image);
                if (step) (*step)();
                return 0;
            });
        };
        (*next)();
        return 0;
    });
    return result;
}

}  // namespace print_data
}  // namespace kelo
