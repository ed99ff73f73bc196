/*
 * Assembles weights from stream chunks by keeping unfinished text in a member between calls, so
 * one weight may span several chunks. ScaleLineReader starts its text at a marker and finishes it
 * at "kg"; DahuaScaleReader walks byte by byte through frames opened by a carriage return. Text
 * that outgrows the bound is discarded whole rather than trimmed, and decoding picks up again at a
 * later marker.
 */
#include "services/scale/scale_frame_reader.h"

#include <cmath>

namespace kelo {

namespace {

// One character per byte, as the scales send plain 8-bit text.
QString chunkText(const QByteArray& chunk) {
    return QString::fromLatin1(chunk);
}

// The text from the marker's first occurrence (excluded) to its next one or
// the end.
QString partAfter(const QString& t, QStringView marker) {
    // The marker must occur in t, which callers check first: a failed search gives -1 and would
    // put start in the wrong place.
    const qsizetype start = t.indexOf(marker) + marker.size();
    const qsizetype next = t.indexOf(marker, start);
    return next < 0 ? t.mid(start) : t.mid(start, next - start);
}

QString partBefore(const QString& t, QStringView marker) {
    return t.left(t.indexOf(marker));
}

}  // namespace

double ScaleLineReader::parseWeight(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void ScaleLineReader::keepBounded() {
    if (buffer_.size() > kScaleMaxBuffer) buffer_.clear();
}

std::optional<double> ScaleLineReader::feed(const QByteArray& chunk) {
    const QString t = chunkText(chunk);
    const QString kg = QStringLiteral("kg");
    std::optional<double> weight;
    // For "S   1.234kg" the first chunk "S   1.23" leaves "   1.23"; the second begins with "4kg",
    // adds "4" and yields 1.234.
    if (kind_ == Kind::statusLetter) {
        bool letter = false;
        for (const char16_t* l : {u"S", u"U", u"F"}) {
            if (t.contains(QStringView(l))) {
                buffer_ = partAfter(t, l);
                letter = true;
                break;
            }
        }
        if (t.contains(kg)) {
            buffer_ += partBefore(t, kg);
            weight = parseWeight(buffer_);
        } else if (!letter) {
            buffer_ += t;
        }
    } else {
        if (t.contains(QLatin1Char('+'))) {
            buffer_ = partAfter(t, u"+");
        } else if (t.contains(QLatin1Char('-'))) {
            // The minus goes back in front because partAfter cuts it off: "-0.250  " is kept
            // whole, and a "kg" opening the next chunk yields -0.25.
            buffer_ = QLatin1Char('-') + partAfter(t, u"-");
        } else if (t.contains(kg)) {
            buffer_ += partBefore(t, kg);
            weight = parseWeight(buffer_);
        } else {
            buffer_ += t;
        }
    }
    keepBounded();
    return weight;
}

std::optional<double> DahuaScaleReader::feed(const QByteArray& chunk) {
    for (const char byte : chunk) {
        if (byte == '\r') {
            // A carriage return restarts the frame even inside an open one.
            buffer_.clear();
            inFrame_ = true;
            continue;
        }
        if (!inFrame_) continue;
        buffer_ += QLatin1Char(byte);
        // The count includes leading blanks and the closing byte. In "\r  1234 " the two blanks
        // come at counts 1 and 2 and do not close; the blank after 1234 is the seventh character,
        // closes the frame and gives 1.234.
        if (buffer_.size() >= 4 && (byte == ' ' || byte == '\n')) {
            inFrame_ = false;
            bool ok = false;
            const double grams = buffer_.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(grams)) return std::nullopt;
            return grams / 1000.0;
        }
        if (buffer_.size() > kScaleMaxBuffer) {
            // No closing blank in sight: give the frame up and wait for the next.
            buffer_.clear();
            inFrame_ = false;
        }
    }
    return std::nullopt;
}

}  // namespace kelo
