#pragma once
// Cuts weights out of the text streams of serial weighing scales. A reader
// is fed the stream in the chunks the port delivers (8 bytes) and answers the
// weight in kilograms when a chunk completes one.
//
//   ScaleLineReader os2(ScaleLineReader::Kind::statusLetter);
//   if (auto kg = os2.feed(chunk)) callBack(*kg);
//
// Both readers keep at most kMaxBuffer characters: a stream without markers
// cannot grow them.
#include <QByteArray>
#include <QString>

#include <optional>

namespace kelo {

inline constexpr qsizetype kScaleMaxBuffer = 64;

// OS2-series (a status letter S, U or F before the weight, "kg" after it) and
// Qihua (a sign + or - before the weight, "kg" after it) scales.
class ScaleLineReader {
public:
    enum class Kind { statusLetter, sign };
    explicit ScaleLineReader(Kind kind) : kind_(kind) {}

    // The weight this chunk completes, if any; a weight text that is not a
    // number reads as 0.
    std::optional<double> feed(const QByteArray& chunk);
    const QString& buffer() const { return buffer_; }

    // The buffer as a number, blanks around it ignored; 0 when it is none.
    static double parseWeight(const QString& text);

private:
    void keepBounded();
    Kind kind_;
    QString buffer_;
};

// Dahua scales: a frame starts at a carriage return and ends at a space or
// line feed once it holds four characters; its number is in grams.
class DahuaScaleReader {
public:
    // The weight in kilograms of the frame this chunk closes, if any. The rest
    // of a chunk after a closed frame is dropped. A closed frame whose text is
    // no number gives nothing, and reading goes on with the next frame.
    std::optional<double> feed(const QByteArray& chunk);
    const QString& buffer() const { return buffer_; }
    bool inFrame() const { return inFrame_; }

private:
    QString buffer_;
    bool inFrame_ = false;
};

}  // namespace kelo
