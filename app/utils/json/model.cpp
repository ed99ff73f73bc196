/*
 * Moves models between memory, Json trees and JSON text, driven by a ModelInfo table that gives
 * each field's key, byte offset and operations. Fields are added with addField(), then finish()
 * builds the key texts, the hash table and the read order that the other functions use. Reading
 * goes either through a tree (readInto) or straight from text (readTextInto), which can also reuse
 * values from the record read before. Writing walks the fields in declared order, and copyInto()
 * joins writing and reading to copy a model.
 */
#include "utils/json/model_def.h"
#include "utils/json/text_reader.h"
#include "utils/thread_word.h"

#include <QHash>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kelo::json {

namespace {

// Stands for a member that is absent, so that a nullable field is read the same way whether its
// key is left out or holds null.
const Json kNull;

// Gives a prefix such as "User.name: ". Each level puts its own in front of the error on the way
// out, so the finished message reads as a path from the outermost model to the bad value.
QString fieldContext(const ModelInfo& info, const QString& key) {
    return QLatin1StringView(info.name) + u'.' + key + u": ";
}

}  // namespace

// The result is false in every case, so a reader can fail with "return mismatch(...)" in one step.
bool mismatch(const Json& value, const char* expected, Error& error) {
    error = Error::type(QLatin1StringView("expected ") + QLatin1StringView(expected) + QLatin1StringView(", found ") +
                        QLatin1StringView(Json::typeName(value.type())));
    return false;
}

void atIndex(Error& error, qsizetype index) {
    error.message = u'[' + QString::number(index) + QLatin1StringView("]: ") + error.message;
}

void addField(ModelInfo& info, const char* key, std::ptrdiff_t offset, const FieldOps* ops, ModelInfo::Kind kind) {
    info.fields.push_back({QString::fromUtf8(key), offset, ops, kind});
}

void atKey(Error& error, const QString& key) {
    error.message = QLatin1StringView("[\"") + key + QLatin1StringView("\"]: ") + error.message;
}

bool Codec<bool>::read(const Json& v, bool& out, Error& error) {
    if (!v.isBool()) return mismatch(v, "bool", error);
    out = v.toBool();
    return true;
}

void Codec<double>::writeText(QByteArray& out, double v) {
    if (std::isfinite(v))
        appendNumberText(out, v);
    else
        appendRawBytes(out, "null", 4);  // as Json::write: JSON has no NaN or infinity
}

void Codec<Json::Object>::writeText(QByteArray& out, const Json::Object& v) {
    out.append('{');
    bool first = true;
    for (const Json::Member& m : v) {
        if (!first) out.append(',');
        first = false;
        Json::writeText(out, m.first);
        out.append(':');
        m.second.writeTo(out);
    }
    out.append('}');
}

bool Codec<double>::read(const Json& v, double& out, Error& error) {
    if (!v.isNumber()) return mismatch(v, "double", error);
    out = v.toReal();
    return true;
}

bool Codec<QString>::read(const Json& v, QString& out, Error& error) {
    if (!v.isString()) return mismatch(v, "String", error);
    const QString& text = v.toString();
    // While an OwnTexts is alive on this thread, the text is built from its characters and gets a
    // buffer of its own. Otherwise the copy shares the buffer of the Json's string, as QString
    // copies do. An empty text has no characters worth separating.
    if (OwnTexts::active() && !text.isEmpty()) out = QString(text.constData(), text.size());
    else out = QString(text);  // (the inline copy; assignment is a call)
    return true;
}

// The depth is a word of each thread's own (utils/thread_word.h says why not
// a thread_local).
namespace {
// Being static inside the function, the word is constructed at its first use, whichever thread or
// static initializer comes first.
const ThreadWord& ownTextsDepth() {
    static const ThreadWord depth;
    return depth;
}
}  // namespace

// A count and not a flag, so scopes can nest: with two alive the depth is 2, and ending the inner
// one leaves 1, still active. An OwnTexts must end on the thread that began it, since the count
// belongs to the thread.
OwnTexts::OwnTexts() { ownTextsDepth().set(ownTextsDepth().get() + 1); }
OwnTexts::~OwnTexts() { ownTextsDepth().set(ownTextsDepth().get() - 1); }
bool OwnTexts::active() { return ownTextsDepth().get() > 0; }

bool Codec<Number>::read(const Json& v, Number& out, Error& error) {
    if (!v.isNumber()) return mismatch(v, "num", error);
    out = v.toNumber();
    return true;
}

bool Codec<Json::Object>::read(const Json& v, Json::Object& out, Error& error) {
    if (!v.isObject()) return mismatch(v, "Map", error);
    out = v.toObject();
    return true;
}

// Reads a whole number within [min, max], both included. Reals are cut toward zero before the
// range is tested, so 3.9 gives 3 and -3.9 gives -3. On failure out is left untouched.
bool readInteger(const Json& v, qint64 min, qint64 max, qint64& out, Error& error) {
    qint64 x;
    if (v.isInt()) {
        x = v.toInt();
    } else if (v.isReal()) {
        const double d = std::trunc(v.toReal());
        // [-2^63, 2^63) is exactly the doubles that fit 64 bits.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            error = Error::type(QLatin1StringView("integer out of range: ") + numberText(v.toReal()));
            return false;
        }
        x = static_cast<qint64>(d);
    } else {
        return mismatch(v, "int", error);
    }
    if (x < min || x > max) {
        error = Error::type(QLatin1StringView("integer out of range: ") + numberText(x));
        return false;
    }
    out = x;
    return true;
}

namespace {
inline bool sameKey(const QString& a, QStringView b) {
    return a.size() == b.size() && std::memcmp(a.constData(), b.data(), size_t(b.size()) * sizeof(QChar)) == 0;
}
}  // namespace

// Returns the field's index, or -1 for an unknown key. Callers pass the index after the last match
// as the hint, so keys in declared order are found without hashing. The hint must not be negative,
// but may be one past the last field.
int ModelInfo::find(QStringView key, int hint) const {
    // The next field, or the one after it when an optional key is left out.
    const int n = int(fields.size());
    if (hint < n && sameKey(fields[size_t(hint)].key, key)) return hint;
    if (hint + 1 < n && sameKey(fields[size_t(hint) + 1].key, key)) return hint + 1;
    if (slots_.empty()) return -1;
    // qHash gives equal values for a QString and a QStringView of the same text, so the table
    // filled from the field keys can be searched with a view.
    const size_t h = qHash(key);
    // Linear probing, wrapping round through the mask. It ends because finish() keeps the table at
    // most half full, so an empty slot is always met. A slot holds the field index plus one,
    // leaving 0 to mean empty.
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
        const int slot = slots_[i];
        if (slot == 0) return -1;
        if (hashes_[i] == h && sameKey(fields[size_t(slot - 1)].key, key)) return slot - 1;
    }
}

// The same search for a key still in its UTF-8 bytes, which saves decoding it. When the hint
// misses, it compares the fields one by one instead of using the table, whose hashes are of UTF-16
// text.
int ModelInfo::findUtf8(QByteArrayView key, int hint) const {
    const int n = int(fields.size());
    auto same = [&](int f) {
        const QByteArray& k = fields[size_t(f)].keyUtf8;
        return k.size() == key.size() && std::memcmp(k.constData(), key.data(), size_t(key.size())) == 0;
    };
    if (hint < n && same(hint)) return hint;
    if (hint + 1 < n && same(hint + 1)) return hint + 1;
    for (int f = 0; f < n; ++f)
        if (same(f)) return f;
    return -1;
}

// Call it once all fields are added: the table and the read order hold indexes into fields, and a
// later field would be in neither. The keys in first are read before the others, in the order
// given.
void ModelInfo::finish(const std::vector<QString>& first) {
    for (Field& f : fields) {
        if (!f.keyText.isEmpty()) continue;  // a base model's field
        // The comma is stored with the key, giving for example ,"id": as one piece to append.
        // Writers skip the first byte for the first member.
        f.keyText.append(',');
        Json::writeText(f.keyText, f.key);
        f.keyText.append(':');
        f.keyUtf8 = f.key.toUtf8();
        // A plain key is printable ASCII with nothing to escape, so its bytes in JSON text can be
        // compared directly with keyUtf8.
        f.keyPlain = std::all_of(f.keyUtf8.begin(), f.keyUtf8.end(),
                                 [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    }
    // The size is a power of two so that a mask can replace the remainder, and at least twice the
    // field count. Four fields get 8 slots, five get 16.
    size_t size = 8;
    while (size < fields.size() * 2) size *= 2;
    slots_.assign(size, 0);
    hashes_.assign(size, 0);
    mask_ = size - 1;
    for (size_t f = 0; f < fields.size(); ++f) {
        const size_t h = qHash(fields[f].key);
        size_t i = h & mask_;
        bool repeated = false;
        // Steps to the next free slot. An equal key would hash alike and lie on this same path, so
        // every earlier copy of it is met here.
        while (slots_[i] != 0) {
            repeated = repeated || fields[size_t(slots_[i] - 1)].key == fields[f].key;
            i = (i + 1) & mask_;
        }
        Q_ASSERT_X(!repeated, name, "a key is declared twice");
        slots_[i] = int(f) + 1;
        hashes_[i] = h;
    }
    readOrder.clear();
    // Makes readOrder a permutation of the field indexes: with fields a, b, c and first = {c}, it
    // is 2, 0, 1. The taken marks keep a key listed twice from being read twice.
    std::vector<bool> taken(fields.size(), false);
    for (const QString& key : first) {
        const int f = find(key, 0);
        Q_ASSERT_X(f >= 0, name, "a key read first is not declared");
        // Q_ASSERT_X does nothing in release builds, so an undeclared key is also skipped here and
        // cannot put -1 in the order.
        if (f >= 0 && !taken[size_t(f)]) {
            readOrder.push_back(f);
            taken[size_t(f)] = true;
        }
    }
    for (size_t f = 0; f < fields.size(); ++f)
        if (!taken[f]) readOrder.push_back(int(f));
}

// Fills the model at the given address, which must be of the type info describes. On failure,
// fields read before the bad one keep their new values.
bool readInto(const ModelInfo& info, const Json& json, void* model, Error& error) {
    if (!json.isObject()) {
        mismatch(json, "Map", error);
        error.message = QLatin1StringView(info.name) + QLatin1StringView(": ") + error.message;
        return false;
    }
    // Pair each member with its field first, then read in the read order: a
    // linear pass however the keys are ordered.
    const size_t n = info.fields.size();
    // Up to 64 fields the table lives on the stack; only larger models cost an allocation.
    const Json* local[64];
    std::unique_ptr<const Json*[]> heap;
    const Json** matched = local;
    if (n > 64) {
        heap.reset(new const Json*[n]);
        matched = heap.get();
    }
    std::fill(matched, matched + n, nullptr);
    int hint = 0;
    for (const Json::Member& m : json.toObject()) {
        const int f = info.find(m.first, hint);
        if (f < 0) continue;  // unknown keys are ignored
        // Only the first match for a field is kept, whatever follows it in the object.
        if (!matched[f]) matched[f] = &m.second;
        hint = f + 1;
    }
    char* base = static_cast<char*>(model);
    for (const int f : info.readOrder) {
        const ModelInfo::Field& field = info.fields[size_t(f)];
        const Json* v = matched[f];
        // A Default field treats null and absent alike: readDefault sets it, or, where there is
        // none, the model keeps the value it had. Other kinds pass an explicit null on to their
        // own read or check, which decides whether to accept it.
        if (!v || v->isNull()) {
            if (field.kind == ModelInfo::Kind::Default) {
                if (field.readDefault) field.readDefault(base + field.offset);
                continue;
            }
            if (!v) {
                if (!field.ops->nullable) {
                    error = Error::type(fieldContext(info, field.key) + QLatin1StringView("missing"));
                    return false;
                }
                v = &kNull;
            }
        }
        // A Check field only tests the value and stores nothing in the model.
        const bool ok = field.kind == ModelInfo::Kind::Check ? field.ops->check(*v, error)
                                                             : field.ops->read(*v, base + field.offset, error);
        if (!ok) {
            error.message = fieldContext(info, field.key) + error.message;
            return false;
        }
    }
    return true;
}

// Reads one object straight from the text, without a tree for the whole. False comes without a
// reason and may leave the model partly filled. It also covers a repeated key, so it does not
// prove the text malformed. Fields are stored as their members come, not in readOrder.
bool readTextInto(const ModelInfo& info, TextReader& in, void* model, const void* previous) {
    // The outermost record of a read keeps where its members were written,
    // for the next record; it goes by the last record's where this one is
    // written alike (nested models go without, their text being compared
    // whole as their parent's member).
    ReadMemo* memo = in.memo();
    // A nested call finds the memo busy and neither records nor repeats, so the members of the
    // outermost record are not mixed with those of its parts.
    const bool recording = memo && !memo->busy;
    // The memo may be used only if it describes this same kind of model and its values are those
    // held at previous, since they are copied from there.
    const bool repeating = recording && previous && memo->info == &info && memo->model == previous;
    if (recording) {
        memo->busy = true;
        memo->model = nullptr;  // until this record is read whole
        memo->next.clear();
    }
    // Clears busy on every way out, including the many early returns below. Were it left set, no
    // later record could use the memo.
    struct Release {
        ReadMemo* memo;
        ~Release() {
            if (memo) memo->busy = false;
        }
    } release{recording ? memo : nullptr};
    if (!in.enterObject()) return false;
    // Each field as its member comes, then those that did not come as the
    // tree read takes them: 0 absent, 1 read, 2 null.
    const size_t n = info.fields.size();
    quint8 local[64];
    std::unique_ptr<quint8[]> heap;
    quint8* seen = local;
    if (n > 64) {
        heap.reset(new quint8[n]);
        seen = heap.get();
    }
    std::fill(seen, seen + n, quint8(0));
    char* base = static_cast<char*>(model);
    const char* before = static_cast<const char*>(previous);
    if (!in.emptyObject()) {
        int hint = 0;
        size_t place = 0;  // the member's place in the record
        for (bool closed = false;; ++place) {
            // Marks where the member starts, before its key is consumed, so that the recorded span
            // covers key and value.
            const char* at = in.cursor();
            // A member written as the last record's at its place has its value.
            if (repeating && place < memo->members.size()) {
                const ReadMemo::Member& m = memo->members[place];
                if (in.takeRepeat(m.at, m.length)) {
                    // An unknown key was recorded with field -1: its text is passed over again and
                    // there is nothing to copy.
                    if (m.field >= 0) {
                        if (seen[m.field]) return false;  // a repeated key, as below
                        seen[m.field] = m.seen;
                        const ModelInfo::Field& field = info.fields[size_t(m.field)];
                        // Only state 1 has a value to copy. A null member is settled in the
                        // closing loop, as when first read, and a Check field holds no value; its
                        // equal text passed the check last time.
                        if (m.seen == 1 && field.kind != ModelInfo::Kind::Check)
                            field.ops->copy(base + field.offset, before + field.offset);
                        hint = m.field + 1;
                    }
                    memo->next.emplace_back(at, m.length, m.field, m.seen);
                    // nextMember() returns false both at the end of the object and on an error;
                    // closed tells the two apart.
                    if (!in.nextMember(closed)) {
                        if (!closed) return false;
                        break;
                    }
                    continue;
                }
            }
            // Members mostly come in the declared order: the next field's
            // key is tried first, as the bytes it is written in.
            int f = hint;
            // The bounds test must come first, as hint is n after the last field. When this
            // shortcut fails, the key is read in full and looked up, as raw bytes if plain and as
            // decoded text otherwise.
            if (hint >= int(n) || !info.fields[size_t(hint)].keyPlain || !in.keyIs(info.fields[size_t(hint)].keyUtf8)) {
                QByteArrayView raw;
                QString decoded;
                bool plain = false;
                if (!in.key(raw, decoded, plain)) return false;
                f = plain ? info.findUtf8(raw, hint) : info.find(decoded, hint);
            }
            quint8 state = 0;
            if (f < 0) {
                if (!in.skipValue()) return false;  // unknown keys are ignored
            } else {
                // A repeated key: the tree keeps its last value in the first one's place.
                if (seen[f]) return false;
                const ModelInfo::Field& field = info.fields[size_t(f)];
                if (in.peek() == TextReader::Token::Null) {
                    if (!in.readNull()) return false;
                    state = 2;
                } else {
                    state = 1;
                    if (field.kind == ModelInfo::Kind::Check) {
                        // A check works on a Json, so this one value is read as a tree. Its error
                        // is dropped, as this function reports only true or false.
                        Json v;
                        Error error;
                        if (!in.readValue(v) || !field.ops->check(v, error)) return false;
                    } else if (!field.ops->readText(in, base + field.offset)) {
                        return false;
                    }
                }
                seen[f] = state;
                hint = f + 1;
            }
            // Recorded before nextMember() moves on, so the span ends with the value and does not
            // depend on what follows it.
            if (recording) memo->next.emplace_back(at, in.cursor() - at, f, state);
            if (!in.nextMember(closed)) {
                if (!closed) return false;
                break;
            }
        }
    }
    // Settles fields that were absent or null, by the same rules as readInto(): defaults first,
    // then failure for an absent field that is not nullable, and otherwise a read or check of
    // null.
    for (size_t f = 0; f < n; ++f) {
        if (seen[f] == 1) continue;
        const ModelInfo::Field& field = info.fields[f];
        if (field.kind == ModelInfo::Kind::Default) {
            if (field.readDefault) field.readDefault(base + field.offset);
            continue;
        }
        if (seen[f] == 0 && !field.ops->nullable) return false;  // missing
        Error error;
        const bool ok = field.kind == ModelInfo::Kind::Check ? field.ops->check(kNull, error)
                                                             : field.ops->read(kNull, base + field.offset, error);
        if (!ok) return false;
    }
    // Reached only when the whole record was read, so the memo never describes a partly filled
    // model. The swap keeps the storage of both lists for the next record. The memo holds just the
    // model's address, so the model must stay in place to serve as previous.
    if (recording) {
        std::swap(memo->members, memo->next);
        memo->info = &info;
        memo->model = model;
    }
    return true;
}

bool readTextInto(const ModelInfo& info, QByteArrayView text, void* model) {
    TextReader in(text);
    // The atEnd() test refuses text with something left over after the object.
    return readTextInto(info, in, model) && in.atEnd();
}

Json writeFrom(const ModelInfo& info, const void* model) {
    const char* base = static_cast<const char*>(model);
    Json::Object out;
    out.reserve(info.fields.size());
    for (const ModelInfo::Field& field : info.fields)
        if (field.kind != ModelInfo::Kind::Check) out.emplace_back(field.key, field.ops->write(base + field.offset));
    return Json(std::move(out));
}

void writeTextFrom(const ModelInfo& info, const void* model, QByteArray& out) {
    const char* base = static_cast<const char*>(model);
    out.append('{');
    bool first = true;
    for (const ModelInfo::Field& field : info.fields) {
        if (field.kind == ModelInfo::Kind::Check) continue;
        // Turns ,"id": into "id": for the first member written. Since first changes only after a
        // key is written, a Check field at the front does not upset the commas.
        const qsizetype skip = first ? 1 : 0;  // no comma before the first key
        appendRawBytes(out, field.keyText.constData() + skip, field.keyText.size() - skip);
        first = false;
        field.ops->writeText(base + field.offset, out);
    }
    out.append('}');
}

// Compares field by field and stops at the first difference. Check fields have nothing to compare.
bool sameFields(const ModelInfo& info, const void* a, const void* b) {
    const char* x = static_cast<const char*>(a);
    const char* y = static_cast<const char*>(b);
    for (const ModelInfo::Field& field : info.fields)
        if (field.kind != ModelInfo::Kind::Check && !field.ops->same(x + field.offset, y + field.offset)) return false;
    return true;
}

// Copies by writing the model as text, parsing it and reading it into the target. Lists with a
// copyItems operation are written as [] and copied afterwards, so their items never add to this
// text or its tree. On failure the target may be partly filled.
bool copyInto(const ModelInfo& info, const void* from, void* to, Error& error) {
    // The model's own text holds its lists of models empty; their items
    // follow one by one.
    const char* base = static_cast<const char*>(from);
    QByteArray text;
    text.reserve(4096);
    text.append('{');
    bool first = true;
    for (const ModelInfo::Field& field : info.fields) {
        if (field.kind == ModelInfo::Kind::Check) continue;
        const qsizetype skip = first ? 1 : 0;
        appendRawBytes(text, field.keyText.constData() + skip, field.keyText.size() - skip);
        first = false;
        if (field.ops->copyItems)
            appendRawBytes(text, "[]", 2);
        else
            field.ops->writeText(base + field.offset, text);
    }
    text.append('}');
    {
        // The inner block ends the parsed tree's life before the lists are copied, so the two do
        // not take up memory together.
        Result<Json> parsed = Json::parse(text);
        if (!parsed) {
            error = parsed.error();
            return false;
        }
        if (!readInto(info, *parsed, to, error)) return false;
    }
    char* into = static_cast<char*>(to);
    for (const ModelInfo::Field& field : info.fields) {
        if (field.kind == ModelInfo::Kind::Check || !field.ops->copyItems) continue;
        if (!field.ops->copyItems(base + field.offset, into + field.offset, error)) {
            error.message = fieldContext(info, field.key) + error.message;
            return false;
        }
    }
    return true;
}

}  // namespace kelo::json
