/*
 * Finds text rows by dotted key and fills text templates with their arguments. A KeyTable turns a
 * key into a row, lookup() wraps the row in a TextValue, and calling that value sorts the named
 * arguments into the template's parameter order before formatText() joins the pieces.
 * TextTemplate::format() enters the same formatter with arguments that are already in order. Rows,
 * keys and templates are pointed at and not copied, so they must outlive the tables and values
 * made from them.
 */
#include "i18n/text_value.h"

#include <QLocale>
#include <QMetaType>

#include <cstring>

namespace kelo {

// A whole number loses its fraction, so 2.0 goes in as "2"; a caller that needs fixed decimals
// passes a finished string.
TextArg::TextArg(double value) : text_(QString::number(value, 'g', QLocale::FloatingPointShortest)) {}

namespace detail {

// Each param is an index into args, so args must hold a non-null pointer for every index that the
// pieces use; nothing is checked here.
QString formatText(const TextTemplateData& tpl, const TextArg* const* args) {
    // A template that is nothing but its parameter returns the argument's own QString, which
    // shares its data instead of building a new text.
    if (tpl.pieceCount == 1 && tpl.pieces[0].param >= 0) return args[tpl.pieces[0].param]->text();
    // Measures first so that the appends below need no regrowth: "Certificate error (", "x" and
    // ")..." make 19 + 1 + 4 = 24 code units.
    qsizetype length = 0;
    for (int i = 0; i < tpl.pieceCount; ++i) {
        const TextPiece& p = tpl.pieces[i];
        length += p.param < 0 ? qsizetype(p.literal.size()) : args[p.param]->text().size();
    }
    QString out;
    out.reserve(length);
    for (int i = 0; i < tpl.pieceCount; ++i) {
        const TextPiece& p = tpl.pieces[i];
        if (p.param < 0)
            out.append(view(p.literal));
        else
            out.append(args[p.param]->text());
    }
    return out;
}

namespace {

// FNV-1a over the UTF-16 code units; gen_texts.py computes the same.
quint32 keyHash(QStringView key) {
    // Relies on unsigned wrap-around at 32 bits and mixes in whole code units, not bytes. A change
    // here alone would make find() miss keys in the generated slots.
    quint32 h = 2166136261u;
    const char16_t* p = key.utf16();
    for (qsizetype i = 0, n = key.size(); i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

qsizetype rowCount(std::span<const TextRowSpan> parts) {
    qsizetype total = 0;
    for (const TextRowSpan& part : parts) total += part.size;
    return total;
}

}  // namespace

KeyTable::KeyTable(std::span<const TextRowSpan> parts, std::span<const quint32> index)
    : parts_(parts), slots_(index), size_(rowCount(parts)) {
    // A power of two lets find() use a bit mask in place of a remainder: 16 slots give the mask
    // 15.
    Q_ASSERT(!index.empty() && (index.size() & (index.size() - 1)) == 0);
}

KeyTable::KeyTable(std::span<const TextRowSpan> parts) : parts_(parts), size_(rowCount(parts)) {
    // At least two slots per row: 8 rows fit in 16 slots, 9 rows need 18 and get 32. The empty
    // slots left over are what ends a search for an unknown key.
    size_t capacity = 16;
    while (capacity < size_t(size_) * 2) capacity *= 2;
    owned_.assign(capacity, kEmptySlot);
    for (size_t p = 0; p < parts.size(); ++p) {
        for (qsizetype r = 0; r < parts[p].size; ++r) {
            size_t at = keyHash(view(parts[p].rows[r].key)) & (capacity - 1);
            while (owned_[at] != kEmptySlot) at = (at + 1) & (capacity - 1);
            // Row 5 of part 3 is stored as 0x00030005, so a row index has to fit in 16 bits.
            owned_[at] = quint32(p) << 16 | quint32(r);
        }
    }
    // The view points into this object's own vector; a copied table would still look into the
    // first one's, hence the deleted copy operations.
    slots_ = owned_;
}

const TextRow* KeyTable::find(QStringView key) const {
    // Plain pointers and memcmp: this runs for every lookup, in debug builds too.
    const quint32* table = slots_.data();
    const TextRowSpan* parts = parts_.data();
    const char16_t* text = key.utf16();
    const size_t length = size_t(key.size());
    const size_t mask = slots_.size() - 1;
    // Starts at the key's home slot and steps on, wrapping at the end, until the key or an empty
    // slot turns up. This must mirror how the slots were filled.
    for (size_t at = keyHash(key) & mask;; at = (at + 1) & mask) {
        const quint32 slot = table[at];
        if (slot == kEmptySlot) return nullptr;
        const TextRow& row = parts[slot >> 16].rows[slot & 0xFFFFu];
        // Comparing lengths first rejects most rows cheaply and keeps memcmp within both strings.
        if (row.key.size() == length && std::memcmp(row.key.data(), text, length * sizeof(char16_t)) == 0)
            return &row;
    }
}

std::optional<TextValue> lookup(const KeyTable& own, const KeyTable* fallback, QStringView key) {
    const TextRow* row = own.find(key);
    if (!row && fallback) row = fallback->find(key);
    if (!row) return std::nullopt;
    return TextValue::fromRow(*row);
}

}  // namespace detail

QString TextTemplate::format(std::initializer_list<const TextArg*> args) const {
    Q_ASSERT(data && qsizetype(args.size()) == data->paramCount);
    // An initializer list is contiguous, so begin() serves as the argument array.
    return detail::formatText(*data, args.begin());
}

TextValue TextValue::fromRow(const detail::TextRow& row) {
    TextValue v;
    v.key_ = detail::view(row.key);
    v.tpl_ = row.tpl;
    // For a text function text_ stays empty, and tpl_ alone tells the two kinds apart.
    if (!row.tpl) v.text_ = detail::staticText(row.text);
    return v;
}

QStringList TextValue::parameterNames() const {
    QStringList names;
    if (!tpl_) return names;
    names.reserve(tpl_->paramCount);
    for (int i = 0; i < tpl_->paramCount; ++i) names.append(detail::view(tpl_->params[i]).toString());
    return names;
}

Result<QString> TextValue::operator()(Arguments args) const {
    QList<std::pair<QStringView, const TextArg*>> given;
    given.reserve(qsizetype(args.size()));
    // The binding is by reference, so the pointer leads into the caller's list, which lives until
    // the call is over.
    for (const auto& [name, value] : args) given.append({name, &value});
    return finish(given);
}

Result<QString> TextValue::call(const QVariantMap& args) const {
    std::vector<TextArg> values;
    values.reserve(size_t(args.size()));
    for (auto it = args.cbegin(); it != args.cend(); ++it) {
        const QVariant& v = it.value();
        if (!v.isValid() || !v.canConvert<QString>())
            return Error::type(QStringLiteral("text \"%1\": parameter \"%2\" has no text form")
                                   .arg(key_.toString(), it.key()));
        values.emplace_back(v.toString());
    }
    // Pointers are taken only after all values are stored, and the second walk visits the map in
    // the same order, so values[i] belongs to it.key().
    QList<std::pair<QStringView, const TextArg*>> given;
    given.reserve(args.size());
    size_t i = 0;
    for (auto it = args.cbegin(); it != args.cend(); ++it) given.append({it.key(), &values[i++]});
    return finish(given);
}

Result<QString> TextValue::finish(const QList<std::pair<QStringView, const TextArg*>>& given) const {
    const int count = tpl_ ? tpl_->paramCount : 0;
    // Parameters are few (at most five), so plain scans beat any index.
    const TextArg* ordered[8] = {};
    Q_ASSERT(count <= 8);
    for (const auto& [name, value] : given) {
        int at = -1;
        for (int i = 0; i < count; ++i)
            if (detail::view(tpl_->params[i]) == name) at = i;
        if (at < 0)
            return Error::argument(QStringLiteral("text \"%1\" has no parameter \"%2\"").arg(key_.toString(), name.toString()));
        if (ordered[at])
            return Error::argument(QStringLiteral("text \"%1\": parameter \"%2\" is given twice").arg(key_.toString(), name.toString()));
        ordered[at] = value;
    }
    // Reports the first gap in declared order; past this loop, every pointer that formatText() may
    // read is set.
    for (int i = 0; i < count; ++i)
        if (!ordered[i])
            return Error::argument(QStringLiteral("text \"%1\": parameter \"%2\" is missing")
                                       .arg(key_.toString(), detail::view(tpl_->params[i]).toString()));
    if (!tpl_) return text_;
    return detail::formatText(*tpl_, ordered);
}

}  // namespace kelo
