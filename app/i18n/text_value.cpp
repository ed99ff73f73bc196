#include "i18n/text_value.h"

#include <QLocale>
#include <QMetaType>

namespace kelo {

TextArg::TextArg(double value) : text_(QString::number(value, 'g', QLocale::FloatingPointShortest)) {}

namespace detail {

QString formatText(const TextTemplateData& tpl, const TextArg* const* args) {
    if (tpl.pieceCount == 1 && tpl.pieces[0].param >= 0) return args[tpl.pieces[0].param]->text();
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

KeyTable::KeyTable(std::span<const TextRowSpan> parts) : parts_(parts) {
    qsizetype total = 0;
    for (const TextRowSpan& part : parts) total += part.size;
    index_.reserve(total);
    for (const TextRowSpan& part : parts)
        for (qsizetype i = 0; i < part.size; ++i) index_.insert(view(part.rows[i].key), &part.rows[i]);
}

const TextRow* KeyTable::find(QStringView key) const {
    return index_.value(key, nullptr);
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
    return detail::formatText(*data, args.begin());
}

TextValue TextValue::fromRow(const detail::TextRow& row) {
    TextValue v;
    v.key_ = detail::view(row.key);
    v.tpl_ = row.tpl;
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
    for (int i = 0; i < count; ++i)
        if (!ordered[i])
            return Error::argument(QStringLiteral("text \"%1\": parameter \"%2\" is missing")
                                       .arg(key_.toString(), detail::view(tpl_->params[i]).toString()));
    if (!tpl_) return text_;
    return detail::formatText(*tpl_, ordered);
}

}  // namespace kelo
