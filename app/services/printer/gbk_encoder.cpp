#include "services/printer/gbk_encoder.h"

#include <QLoggingCategory>
#include <QString>

#include <unicode/ucnv.h>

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

}  // namespace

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
