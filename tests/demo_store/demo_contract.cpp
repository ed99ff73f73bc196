/*
 * Checks incoming requests against declarations kept as short text. Parsing is recursive: a
 * notation is split into words, each word becomes a key, and a bracketed or @ type sends its
 * inside through the same parser. The parsed declarations and an index over them are built at
 * first use and kept. For a request, refusalOf finds the declaration by method and path,
 * checkRequest picks the query or the JSON body, and the first mismatch ends the check and becomes
 * the refusal's message.
 */
#include "demo_contract.h"

#include "demo_store.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

Error contractNotationError(QStringView word) {
    return Error::parse(u"cannot read the key declaration \""_s + word.toString() + u'"');
}

// The words of a notation at the top level: brackets keep their inside whole.
QStringList contractWords(QStringView text) {
    QStringList words;
    QString word;
    int depth = 0;
    for (QChar c : text) {
        // One counter serves all three kinds of bracket. `id:int order:{id:int n:num}` gives two
        // words, as the space inside the braces is met at depth 1. The brackets stay in the word
        // for contractKey to strip, and an unclosed one pulls the rest of the text into the same
        // word.
        if (c == u'[' || c == u'{' || c == u'<') ++depth;
        if (c == u']' || c == u'}' || c == u'>') --depth;
        if (c.isSpace() && depth == 0) {
            if (!word.isEmpty()) words << std::exchange(word, QString());
            continue;
        }
        word += c;
    }
    if (!word.isEmpty()) words << word;
    return words;
}

// An unknown name gives nullopt, so a misspelt type becomes a notation error instead of passing as
// `any`.
std::optional<WireType> contractBaseType(QStringView name) {
    if (name == u"int") return WireType::Integer;
    if (name == u"num") return WireType::Number;
    if (name == u"text") return WireType::Text;
    if (name == u"bool") return WireType::Boolean;
    if (name == u"list") return WireType::List;
    if (name == u"obj") return WireType::Object;
    if (name == u"any") return WireType::Any;
    return std::nullopt;
}

Result<QList<WireKey>> contractModelKeys(QStringView name) {
    // A record that named itself, through others or not, would never end.
    static int depth = 0;
    // Counts the records being read one inside another. Nine may nest and the tenth is refused,
    // which also ends a cycle such as A naming B and B naming A.
    if (depth > 8) return Error::parse(u"the record @"_s + name.toString() + u" names itself"_s);
    for (const ContractModel& model : contractModels()) {
        if (QStringView(model.name) != name) continue;
        ++depth;
        auto keys = parseWireKeys(QStringView(model.keys));
        // Parse failures come back as values, so this runs for them too; otherwise the count would
        // carry over into later declarations.
        --depth;
        return keys;
    }
    return Error::parse(u"no record @"_s + name.toString());
}

// Takes the word apart from its ends. For `cartType:int=2|4?` the `?` goes first, then the name up
// to the first colon, then the values after `=`, which leaves `int`. With the `?` still on, the
// last value would read `4?`.
Result<WireKey> contractKey(QStringView word) {
    WireKey key;
    QStringView rest = word;
    if (rest.endsWith(u'?')) {
        key.required = false;
        rest.chop(1);
    }
    const qsizetype colon = rest.indexOf(u':');
    key.name = (colon < 0 ? rest : rest.left(colon)).toString();
    if (key.name.isEmpty()) return contractNotationError(word);
    // A name without a type is accepted and keeps the default, Any.
    if (colon < 0) return key;
    QStringView type = rest.mid(colon + 1);
    // Has to come before the plain bracket case, since `[@Goods]` also starts with `[`. Dropping
    // `[@` and `]` takes three of its 8 characters and leaves `Goods`.
    if (type.startsWith(u'@') || type.startsWith(u"[@")) {
        const bool list = type.startsWith(u'[');
        if (list && !type.endsWith(u']')) return contractNotationError(word);
        auto fields = contractModelKeys(list ? type.sliced(2, type.size() - 3) : type.sliced(1));
        if (!fields) return fields.error();
        key.type = list ? WireType::List : WireType::Object;
        key.entryType = WireType::Object;
        key.fields = std::move(*fields);
        return key;
    }
    if (type.startsWith(u'[') || type.startsWith(u'{')) {
        const QChar close = type.startsWith(u'[') ? u']' : u'}';
        if (!type.endsWith(close)) return contractNotationError(word);
        key.type = close == u']' ? WireType::List : WireType::Object;
        key.entryType = WireType::Object;
        // Empty brackets yield no fields, and then the keys inside such an object are not checked,
        // as with `obj`.
        auto fields = parseWireKeys(type.sliced(1, type.size() - 2));
        if (!fields) return fields.error();
        key.fields = std::move(*fields);
        return key;
    }
    // Bracketed types have returned by now, so an `=` found here belongs to this key and not to a
    // nested one.
    if (const qsizetype eq = type.indexOf(u'='); eq >= 0) {
        for (QStringView v : type.mid(eq + 1).split(u'|')) key.allowed << v.toString();
        type = type.left(eq);
    }
    // `list<int>` has 9 characters; without the 5 of `list<` and the closing `>`, `int` is left. A
    // bare `list` goes on to the base types and keeps entryType Any.
    if (type.startsWith(u"list<") && type.endsWith(u'>')) {
        const auto entry = contractBaseType(type.sliced(5, type.size() - 6));
        if (!entry) return contractNotationError(word);
        key.type = WireType::List;
        key.entryType = *entry;
        return key;
    }
    const auto base = contractBaseType(type);
    if (!base) return contractNotationError(word);
    key.type = *base;
    return key;
}

QString contractTypeText(WireType type) {
    switch (type) {
    case WireType::Integer: return u"整数"_s;
    case WireType::Number: return u"数字"_s;
    case WireType::Text: return u"文本"_s;
    case WireType::Boolean: return u"布尔值"_s;
    case WireType::List: return u"列表"_s;
    case WireType::Object: return u"对象"_s;
    case WireType::Any: break;
    }
    return u"值"_s;
}

Error contractRefusal(const QString& text) { return Error::argument(u"参数错误："_s + text); }

bool jsonHasType(const Json& value, WireType type) {
    switch (type) {
    case WireType::Integer: return value.isInt();
    case WireType::Number: return value.isNumber();
    case WireType::Text: return value.isString();
    case WireType::Boolean: return value.isBool();
    case WireType::List: return value.isArray();
    case WireType::Object: return value.isObject();
    case WireType::Any: return true;
    }
    return true;
}

// A value as the enumerated values are written: numbers and booleans in their JSON text.
QString jsonWireText(const Json& value) {
    // Text is taken without the quotes that JSON puts round it, so that it compares with the
    // values as the notation spells them.
    if (value.isString()) return value.toString();
    return QString::fromUtf8(Json::write(value));
}

// Declared ahead because checkJsonValue and checkJsonKeys call each other, going one level deeper
// into the body each time.
Result<void> checkJsonKeys(const QList<WireKey>& keys, const Json& object, const QString& prefix,
                          UndeclaredKeys undeclared);

// The type is checked first: a key declared `int=2|4` refuses the text "2" for its type, though
// its spelling would match. `name` carries the whole path, so a message can point at
// goodsList[1].specId.
Result<void> checkJsonValue(const WireKey& key, const Json& value, const QString& name, UndeclaredKeys undeclared) {
    if (!jsonHasType(value, key.type))
        return contractRefusal(name + u" 应为"_s + contractTypeText(key.type));
    if (!key.allowed.isEmpty() && !key.allowed.contains(jsonWireText(value)))
        return contractRefusal(name + u" 的值 "_s + jsonWireText(value) + u" 无效"_s);
    // An "obj" names none of its keys: nothing inside it is read.
    if (key.type == WireType::Object)
        return key.fields.isEmpty() ? Result<void>() : checkJsonKeys(key.fields, value, name + u'.', undeclared);
    if (key.type != WireType::List) return {};
    const Json::Array& entries = value.toArray();
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString at = name + u'[' + QString::number(i) + u']';
        if (!jsonHasType(entries[i], key.entryType))
            return contractRefusal(at + u" 应为"_s + contractTypeText(key.entryType));
        if (key.entryType == WireType::Object && !key.fields.isEmpty())
            if (auto inner = checkJsonKeys(key.fields, entries[i], at + u'.', undeclared); !inner) return inner;
    }
    return {};
}

bool contractNames(const QList<WireKey>& keys, QStringView name) {
    return std::any_of(keys.begin(), keys.end(), [name](const WireKey& key) { return key.name == name; });
}

Result<void> contractUndeclaredRefusal(const QString& name) { return contractRefusal(u"未知参数 "_s + name); }

Result<void> checkJsonKeys(const QList<WireKey>& keys, const Json& object, const QString& prefix,
                          UndeclaredKeys undeclared) {
    for (const WireKey& key : keys) {
        const Json* value = object.find(key.name);
        if (!value || value->isNull()) {
            if (key.required) return contractRefusal(u"缺少 "_s + prefix + key.name);
            continue;
        }
        if (auto checked = checkJsonValue(key, *value, prefix + key.name, undeclared); !checked) return checked;
    }
    // Runs after the declared keys of this object, so a missing one is reported ahead of an
    // unknown one. An unknown key is refused even when its value is null.
    if (undeclared == UndeclaredKeys::refused)
        for (const auto& [name, value] : object.toObject())
            if (!contractNames(keys, name)) return contractUndeclaredRefusal(prefix + name);
    return {};
}

// A query carries only text, so types are judged by spelling: `-5` is an integer, `+5` and `1.0`
// are not, and the number of digits is not limited. Text, lists, objects and Any pass here.
bool queryHasType(const QString& text, WireType type) {
    static const QRegularExpression integer(u"^-?[0-9]+$"_s);
    bool ok = false;
    switch (type) {
    case WireType::Integer: return integer.match(text).hasMatch();
    case WireType::Number: text.toDouble(&ok); return ok;
    case WireType::Boolean: return text == u"true" || text == u"false";
    default: return true;
    }
}

Result<void> checkQueryKeys(const QList<WireKey>& keys, const QString& query, UndeclaredKeys undeclared) {
    const QUrlQuery q(query);
    for (const WireKey& key : keys) {
        // Decoded, so that a percent-encoded value compares with the plain text in `allowed`.
        const QString value = q.hasQueryItem(key.name) ? q.queryItemValue(key.name, QUrl::FullyDecoded) : QString();
        if (value.isEmpty()) {
            if (key.required) return contractRefusal(u"缺少 "_s + key.name);
            continue;
        }
        if (!queryHasType(value, key.type)) return contractRefusal(key.name + u" 应为"_s + contractTypeText(key.type));
        // A list goes as its key once for each entry.
        if (key.type == WireType::List) {
            const QStringList entries = q.allQueryItemValues(key.name, QUrl::FullyDecoded);
            for (qsizetype i = 0; i < entries.size(); ++i)
                if (!queryHasType(entries[i], key.entryType))
                    return contractRefusal(key.name + u'[' + QString::number(i) + u"] 应为"_s +
                                           contractTypeText(key.entryType));
        }
        if (!key.allowed.isEmpty() && !key.allowed.contains(value))
            return contractRefusal(key.name + u" 的值 "_s + value + u" 无效"_s);
    }
    if (undeclared == UndeclaredKeys::refused)
        for (const auto& [name, value] : q.queryItems(QUrl::FullyDecoded))
            if (!contractNames(keys, name)) return contractUndeclaredRefusal(name);
    return {};
}

// Only the start is compared, since the subtype and a boundary follow, and in lower case because
// media types ignore case.
bool isMultipartForm(const fixture::RecordedRequest& request) {
    const auto type = request.header("Content-Type");
    return type && type->trimmed().toLower().startsWith("multipart/");
}

}  // namespace

Result<QList<WireKey>> parseWireKeys(QStringView notation) {
    QList<WireKey> keys;
    for (const QString& word : contractWords(notation)) {
        auto key = contractKey(word);
        if (!key) return key.error();
        keys << std::move(*key);
    }
    return keys;
}

Result<void> checkRequest(const RequestContract& contract, const fixture::RecordedRequest& request,
                          UndeclaredKeys undeclared) {
    if (request.method == "GET") return checkQueryKeys(contract.keys, request.query, undeclared);
    // With nothing to check the body is not parsed at all, so here it may be anything. When
    // undeclared keys are refused, even an endpoint without keys has its body read.
    if (contract.keys.isEmpty() && undeclared == UndeclaredKeys::ignored) return {};
    if (isMultipartForm(request)) return {};  // a form's parts, no JSON keys
    auto body = request.bodyJson();
    if (!body || !(body->isObject() || body->isNull())) return contractRefusal(u"请求体应为 JSON 对象"_s);
    // A null body counts as an empty object: it passes if no key is required, and otherwise the
    // refusal names the first required key as missing.
    return checkJsonKeys(contract.keys, body->isNull() ? Json::object() : *body, QString(), undeclared);
}

const Result<QList<RequestContract>>& requestContracts() {
    // The first bad line ends the reading, and its error is kept as the result in place of all
    // declarations.
    static const Result<QList<RequestContract>> contracts = []() -> Result<QList<RequestContract>> {
        QList<RequestContract> out;
        for (const ContractLine& line : contractTable()) {
            auto keys = parseWireKeys(QStringView(line.keys));
            if (!keys)
                return Error::parse(QString::fromLatin1(line.method) + u' ' + QString::fromUtf16(line.path) + u": "_s +
                                    keys.error().message);
            out.append({.method = line.method, .path = fixture::normalizedPath(QString::fromUtf16(line.path)),
                        .keys = std::move(*keys), .settle = line.settle ? QByteArray(line.settle) : QByteArray(),
                        .reads = line.reads ? QString::fromUtf16(line.reads).split(u' ', Qt::SkipEmptyParts)
                                            : QStringList()});
        }
        return out;
    }();
    return contracts;
}

const RequestContract* contractFor(const QByteArray& method, QStringView path) {
    // Looked up for every request: by method and path, built once.
    static const QHash<QString, const RequestContract*> byEndpoint = [] {
        QHash<QString, const RequestContract*> index;
        // The pointers lead into the static list of requestContracts(), which never changes, so
        // they may be handed out and kept. If the table could not be read the index stays empty
        // and every lookup gives nullptr; the error shows only in requestContracts(). Of two lines
        // with the same method and path the later one wins.
        if (const auto& contracts = requestContracts())
            for (const RequestContract& c : *contracts) index.insert(QString::fromLatin1(c.method) + u' ' + c.path, &c);
        return index;
    }();
    // The stored paths went through normalizedPath as well, so both sides compare in one form. The
    // method is compared as it is spelled.
    return byEndpoint.value(QString::fromLatin1(method) + u' ' + fixture::normalizedPath(path), nullptr);
}

// An empty result stands both for a request that passed and for an endpoint without a declaration;
// contractFor tells the two apart.
std::optional<fixture::FixtureReply> refusalOf(const fixture::RecordedRequest& request, UndeclaredKeys undeclared) {
    const RequestContract* contract = contractFor(request.method, request.path);
    if (!contract) return std::nullopt;
    auto checked = checkRequest(*contract, request, undeclared);
    if (checked) return std::nullopt;
    return DemoStore::refuse(kMalformedRequestCode, checked.error().message);
}

}  // namespace kelo::demo
