#include "services/printer/gbk_encoder.h"

#include <QLoggingCategory>
#include <QString>

#include <unicode/ucnv.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcPrinter)

namespace kelo {

namespace {

struct GbkConverter {
    UConverter* converter = nullptr;
    std::mutex mutex;  // a converter keeps state between calls
    GbkConverter() {
        UErrorCode status = U_ZERO_ERROR;
        converter = ucnv_open("GBK", &status);
        if (U_FAILURE(status)) {
            qCCritical(lcPrinter) << "no GBK converter:" << u_errorName(status);
            converter = nullptr;
            return;
        }
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(converter, "?", 1, &status);
    }
    ~GbkConverter() {
        if (converter) ucnv_close(converter);
    }
};

GbkConverter& gbk() {
    static GbkConverter instance;
    return instance;
}

// The GBK codes of 256 consecutive characters of the basic plane: one byte
// (len 1) or two, high byte first.
struct GbkBlock {
    std::array<quint16, 256> code{};
    std::array<quint8, 256> len{};
};

class GbkTable {
public:
    static GbkTable& instance() {
        static GbkTable table;
        return table;
    }
    // The block of character c (not a surrogate), or nullptr when the
    // converter could not give it.
    const GbkBlock* block(char16_t c) {
        const int b = c >> 8;
        if (const GbkBlock* done = blocks_[size_t(b)].load(std::memory_order_acquire)) return done;
        return make(b);
    }

private:
    // The block's first use: filled from the converter.
    [[gnu::noinline]] const GbkBlock* make(int b) {
        GbkConverter& conv = gbk();
        if (!conv.converter) return nullptr;
        std::lock_guard lock(conv.mutex);
        if (const GbkBlock* done = blocks_[size_t(b)].load(std::memory_order_relaxed)) return done;
        if (failed_[size_t(b)]) return nullptr;
        auto made = std::make_unique<GbkBlock>();
        if (!fill(conv.converter, b, *made)) {
            failed_[size_t(b)] = true;
            return nullptr;
        }
        const GbkBlock* done = made.get();
        owned_[size_t(b)] = std::move(made);
        blocks_[size_t(b)].store(done, std::memory_order_release);
        return done;
    }

    // One conversion of the block's 256 characters; the offsets tell which
    // character each byte came from.
    static bool fill(UConverter* converter, int b, GbkBlock& out) {
        std::array<UChar, 256> source;
        for (int i = 0; i < 256; ++i) source[size_t(i)] = UChar((b << 8) | i);
        std::array<char, 256 * 4> bytes;
        std::array<int32_t, 256 * 4> offsets;
        char* target = bytes.data();
        const UChar* from = source.data();
        int32_t* offset = offsets.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(converter);
        ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &from, source.data() + source.size(),
                         offset, true, &status);
        ucnv_resetFromUnicode(converter);
        if (U_FAILURE(status) || from != source.data() + source.size()) return false;
        const qsizetype n = target - bytes.data();
        std::array<quint8, 256> count{};
        for (qsizetype k = 0; k < n; ++k) {
            const int32_t i = offsets[size_t(k)];
            if (i < 0 || i > 255) return false;
            if (++count[size_t(i)] <= 2)
                out.code[size_t(i)] = quint16((out.code[size_t(i)] << 8) | quint8(bytes[size_t(k)]));
        }
        // A character of no or more than two bytes stays 0: its text is
        // converted the slow way.
        for (size_t i = 0; i < 256; ++i) out.len[i] = count[i] == 1 || count[i] == 2 ? count[i] : 0;
        return true;
    }

    std::array<std::atomic<const GbkBlock*>, 256> blocks_{};
    std::array<std::unique_ptr<GbkBlock>, 256> owned_;
    std::array<bool, 256> failed_{};
};

}  // namespace

qsizetype writeGbk(char* out, QStringView text) {
    char* w = out;
    GbkTable& table = GbkTable::instance();
    // The characters of a line mostly share a block or two.
    int lastBlock = -1;
    const GbkBlock* block = nullptr;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            if (c >= 0x20 && c != 0x7f) *w++ = char(c);
            continue;
        }
        // Surrogates (a pair, or a lone one) and a block the converter did
        // not give: the whole text the slow way.
        if (QChar::isSurrogate(c)) return -1;
        if (int(c >> 8) != lastBlock) {
            lastBlock = c >> 8;
            block = table.block(c);
        }
        if (!block || block->len[c & 0xff] == 0) return -1;
        const quint16 code = block->code[c & 0xff];
        if (block->len[c & 0xff] == 2) *w++ = char(code >> 8);
        *w++ = char(code & 0xff);
    }
    return w - out;
}

void appendGbk(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size() * 2);
    const qsizetype n = writeGbk(out.data() + start, text);
    if (n < 0) {
        out.truncate(start);
        out.append(toGbk(withoutControlCharacters(text)));
        return;
    }
    out.truncate(start + n);
}

QByteArray toGbk(QStringView text) {
    if (text.isEmpty()) return {};
    GbkConverter& c = gbk();
    if (!c.converter) return text.toLatin1();
    std::lock_guard lock(c.mutex);
    QByteArray out(text.size() * 2 + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(c.converter);
    const int32_t n = ucnv_fromUChars(c.converter, out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return QByteArray(text.size(), '?');
    out.truncate(n);
    return out;
}

QString withoutControlCharacters(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f) out.append(ch);
    return out;
}

}  // namespace kelo
