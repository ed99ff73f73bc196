/*
 * Turns a Json tree into compact UTF-8 text, with no spaces or line breaks between tokens. write()
 * starts an empty buffer and passes it to writeTo(), which picks the form by type and calls itself
 * for array items and member values. Strings and member keys both go through writeText(), so they
 * are escaped alike. All of them append to the one buffer, so a caller may already have text in
 * it.
 */
#include "utils/json/json.h"

#include <charconv>
#include <cstring>

namespace kelo {

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

// Raw UTF-8, escaping only the quote, the backslash, control characters and
// lone surrogates.
void Json::writeText(QByteArray& out, const QString& s) {
    const qsizetype n = s.size();
    const qsizetype old = out.size();
    // Worst case: six bytes ("\u001f") per unit, plus the quotes.
    out.resize(old + 6 * n + 2);
    // The buffer already has its worst-case size, so d needs no bounds checks. Nothing may resize
    // out before the last line, as that could move the data under d.
    char* d = out.data() + old;
    *d++ = '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* end = p + n;
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *d++ = char(c);
                continue;
            }
            *d++ = '\\';
            switch (c) {
            case '"': *d++ = '"'; break;
            case '\\': *d++ = '\\'; break;
            case '\b': *d++ = 'b'; break;
            case '\f': *d++ = 'f'; break;
            case '\n': *d++ = 'n'; break;
            case '\r': *d++ = 'r'; break;
            case '\t': *d++ = 't'; break;
            default:
                *d++ = 'u';
                *d++ = '0';
                *d++ = '0';
                *d++ = kHex[c >> 4];
                *d++ = kHex[c & 15];
                break;
            }
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
                // Joins the pair into one code point and consumes the second unit. For D83D DE00:
                // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
                const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                *d++ = char(0xF0 | (cp >> 18));
                *d++ = char(0x80 | ((cp >> 12) & 0x3F));
                *d++ = char(0x80 | ((cp >> 6) & 0x3F));
                *d++ = char(0x80 | (cp & 0x3F));
            } else {
                *d++ = '\\';
                *d++ = 'u';
                for (int shift = 12; shift >= 0; shift -= 4) *d++ = kHex[(c >> shift) & 15];
            }
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    *d++ = '"';
    // Cuts off the unused part of the worst-case size. For "ab" after an empty buffer, 14 bytes
    // were reserved and 4 stay.
    out.resize(d - out.constData());
}

void Json::writeTo(QByteArray& out) const {
    switch (type_) {
    case Type::Null: appendRawBytes(out, "null", 4); break;
    case Type::Bool: b_ ? appendRawBytes(out, "true", 4) : appendRawBytes(out, "false", 5); break;
    case Type::Int: {
        char buf[kNumberTextMax];
        appendRawBytes(out, buf, writeNumberText(i_, buf));
        break;
    }
    case Type::Real:
        if (std::isfinite(d_))
            appendNumberText(out, d_);
        else
            appendRawBytes(out, "null", 4);  // JSON has no NaN or infinity
        break;
    case Type::String: writeText(out, s_); break;
    case Type::Array: {
        out.append('[');
        bool first = true;
        for (const Json& v : a_) {
            // The comma goes before each item but the first, so an empty array comes out as [] and
            // no comma trails.
            if (!first) out.append(',');
            first = false;
            v.writeTo(out);
        }
        out.append(']');
        break;
    }
    case Type::Object: {
        out.append('{');
        bool first = true;
        for (const Member& m : o_) {
            if (!first) out.append(',');
            first = false;
            writeText(out, m.first);
            out.append(':');
            m.second.writeTo(out);
        }
        out.append('}');
        break;
    }
    }
}

QByteArray Json::write(const Json& value) {
    QByteArray out;
    out.reserve(256);
    value.writeTo(out);
    return out;
}

}  // namespace kelo
