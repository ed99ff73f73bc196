#pragma once
// A cursor over JSON text for reading records straight into their fields,
// with no tree between: a 50,000-goods list's tree was most of its read.
// It checks the text as strictly as Json::parse does and builds no value but
// the ones asked for. A read that cannot go on (a malformed text, a type its
// field does not take, a repeated key) says only that: the caller reads the
// same text through Json::parse and the tree reader, whose value or error
// is then the result, so both ways always agree.
#include "utils/json/json.h"

#include <QByteArrayView>

namespace kelo::json {

struct TextReaderAccess;

class TextReader {
public:
    enum class Token : std::uint8_t { Object, Array, String, Number, True, False, Null, Bad };

    // Reads `text` (a leading byte order mark is skipped).
    explicit TextReader(QByteArrayView text);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The next value's kind, after any white space.
    Token peek();
    // Each reads the value of its kind at the cursor and steps past it.
    bool readBool(bool& out);
    bool readNull();
    bool readNumber(Json& out);  // an integer or a real, as parse() makes it
    bool readReal(double& out);  // any number, as the value parse() makes of it reads as a real
    // Any number cut toward zero, as the tree's integer read takes it; false
    // also when it is outside [min, max].
    bool readInteger(qint64 min, qint64 max, qint64& out);
    bool readString(QString& out);
    bool readValue(Json& out);  // any value, as parse() makes it
    bool skipValue();

    // An object: enter() at its '{', then key() for each member (false at
    // its '}' or on bad text; `done` tells which) and the member's value is
    // read or skipped; next() after each value.
    bool enterObject() { return enter(Token::Object); }
    // The member's key and its ':': its bytes in `raw` when it is written
    // plainly in ASCII (`plain`), else decoded into `decoded`.
    bool key(QByteArrayView& raw, QString& decoded, bool& plain);
    // Whether the member's key is written plainly as `key` (printable ASCII
    // without quote or backslash); if so, it and its ':' are taken.
    bool keyIs(QByteArrayView key);
    // After a member's value: true when another member follows (its key is
    // next), false at the closing '}' (`closed`) or on bad text.
    bool nextMember(bool& closed) { return step('}', closed); }
    // Whether the object entered has no members (its '}' taken).
    bool emptyObject() { return closeEmpty('}'); }

    // An array: enterArray() at its '[', emptyArray() for [], and
    // nextItem() after each item as nextMember() after a member.
    bool enterArray() { return enter(Token::Array); }
    bool emptyArray() { return closeEmpty(']'); }
    bool nextItem(bool& closed) { return step(']', closed); }

    // After the last value: only white space is left.
    bool atEnd();

    qsizetype position() const;
    // The text from `start` (a position() of this reader) to the cursor.
    QByteArrayView textSince(qsizetype start) const;

private:
    friend struct TextReaderAccess;
    explicit TextReader(void* parser, int depth);
    bool enter(Token kind);          // at its '{' or '['
    bool closeEmpty(char close);     // the container entered closes at once
    bool step(char close, bool& closed);  // after a member or an item
    void* parser_;
    bool own_;
    int depth_ = 0;
};

}  // namespace kelo::json
