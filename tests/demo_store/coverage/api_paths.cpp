/*
 * Finds back-end paths by matching regular expressions and counting brackets over source text,
 * without a real C++ parser. appSources loads the files, and apiPathsIn strips their comments and
 * goes through them one by one, collecting whole-path literals and the functions that append a
 * parameter to a prefix. That set of helpers grows until no further function of the file passes a
 * parameter on to a known one. A last pass over all files joins each helper's prefix with the
 * literal endpoints in its calls. Paths gather in one set, so a path found in several ways appears
 * once.
 */
#include "api_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace kelo::test {

namespace {

// A string literal of any prefix, its content in group 1.
const QRegularExpression kLiteral(uR"re((?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)")re"_s);
// Needs at least one segment after "api/" and allows no slash at the end, so a bare prefix such as
// "/api/store/" is not reported as a path.
const QRegularExpression kWholePath(uR"re(^/*api/[A-Za-z0-9_.\-]+(?:/[A-Za-z0-9_.\-]+)*$)re"_s);
// No slash at either end and no empty text: the endpoint is glued directly to a prefix that
// already ends with a slash.
const QRegularExpression kEndpoint(uR"re(^[A-Za-z0-9_.\-]+(?:/[A-Za-z0-9_.\-]+)*$)re"_s);
// A prefix literal in any spelling.
const QString kPrefixExpr =
    uR"re((?:QStringLiteral\s*\(\s*"(/*api/[^"\n]*/)"\s*\)|(?:u8|u)?"(/*api/[^"\n]*/)"(?:_s|_L1)?))re"_s;
// A constant initialised with a prefix: name = prefix, or name{prefix}.
const QRegularExpression kPrefixConstant(uR"re((\w+)\s*(?:=|\{)\s*)re"_s + kPrefixExpr);
// The head of a function definition: name(params) [const] [-> type] {
const QRegularExpression kDefinition(uR"re(((?:\w+::)?)(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[^{;()]+)?\{)re"_s);
// The wrappers an endpoint literal or parameter may sit in.
const QString kWrap = uR"re((?:QLatin1StringView|QLatin1String|QString::fromUtf16|QString::fromLatin1|QString::fromUtf8|QString|QStringView|QStringLiteral)\s*\(\s*)re"_s;

// kDefinition also matches "if (x) {" and the like, since they have the shape of a function head;
// definitionsIn drops those names.
const QSet<QString> kKeywords{u"if"_s, u"for"_s, u"while"_s, u"switch"_s, u"catch"_s, u"return"_s, u"sizeof"_s,
                              u"decltype"_s, u"alignof"_s, u"static_assert"_s};

// "/api/x" and "//api/x" both become "api/x", so different spellings of a path fall together in
// the set.
QString normalized(QString path) {
    while (path.startsWith(u'/')) path.remove(0, 1);
    return path;
}

// The text from `open` (an opening bracket) to its closing one, brackets in
// literals not counted; -1 when it does not close.
qsizetype closing(const QString& text, qsizetype open, QChar left, QChar right) {
    // The count starts at zero because the loop begins on the opening bracket itself. For "(a(b))"
    // it goes 1, 2, 1, 0 and the result is index 5.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // Skips the character after a backslash, so an escaped quote does not end the literal.
            // The loop stops on the closing quote, and the outer loop then steps past it.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == u'\\') ++i;
            continue;
        }
        if (c == left) ++depth;
        else if (c == right && --depth == 0) return i;
    }
    return -1;
}

// The top-level parts of a bracket's content, split at commas.
QStringList arguments(const QString& inner) {
    QStringList out;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < inner.size() && inner[i] != c; ++i)
                if (inner[i] == u'\\') ++i;
            continue;
        }
        // Angle brackets count too, so "QMap<int, int> m, int n" splits into two parts and not
        // three.
        if (c == u'(' || c == u'{' || c == u'[' || c == u'<') ++depth;
        else if (c == u')' || c == u'}' || c == u']' || c == u'>') --depth;
        else if (c == u',' && depth == 0) {
            out << inner.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The last part has no comma behind it and is added here. Blank content gives an empty list,
    // so a call "f()" has no arguments at all rather than one empty one.
    if (!inner.trimmed().isEmpty()) out << inner.mid(start).trimmed();
    return out;
}

// The name a parameter declares ("const char* endpoint = nullptr" -> "endpoint").
QString parameterName(QString parameter) {
    // The default value must go first, because the pattern takes the last word and would otherwise
    // find "nullptr" in the example above.
    if (const qsizetype eq = parameter.indexOf(u'='); eq >= 0) parameter.truncate(eq);
    static const QRegularExpression last(uR"re((\w+)\s*$)re"_s);
    const auto m = last.match(parameter.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The content of an argument that is one literal in one of its spellings.
std::optional<QString> literalArgument(const QString& argument) {
    // Anchored at both ends: an argument that joins, chooses or computes its text does not match
    // and gives nullopt. Escapes stay as written in the source.
    static const QRegularExpression one(
        uR"re(^(?:(?:QStringLiteral|QLatin1StringView|QLatin1String|QString::fromLatin1|QString::fromUtf8|QString)\s*\(\s*)?(?:u8|u)?"((?:[^"\\\n]|\\.)*)"(?:_s|_L1)?\s*\)?$)re"_s);
    const auto m = one.match(argument.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

// A function that builds a path from one of its arguments. It is identified by name and file
// together, and the first entry found for that pair is the one kept. The prefix is stored without
// leading slashes.
struct Helper {
    QString name;
    QString prefix;
    int parameter = 0;  // which argument is the endpoint
    bool member = false;
    QString file;
};

// A function found in the source; the body includes its braces. An entry in parameters is empty
// when no name could be read, which keeps the positions in line with the arguments of a call.
struct Definition {
    QString name;
    bool member = false;
    QStringList parameters;
    QString body;
};

QList<Definition> definitionsIn(const QString& code) {
    QList<Definition> out;
    auto it = kDefinition.globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        if (kKeywords.contains(m.captured(2))) continue;
        // The pattern ends with the opening brace, so the last matched character is where the body
        // starts.
        const qsizetype open = m.capturedEnd() - 1;
        const qsizetype close = closing(code, open, u'{', u'}');
        if (close < 0) continue;
        Definition d{.name = m.captured(2), .member = !m.captured(1).isEmpty(), .parameters = {}, .body = {}};
        for (const QString& p : arguments(m.captured(3))) d.parameters << parameterName(p);
        d.body = code.mid(open, close - open + 1);
        out << d;
    }
    return out;
}

// Each call `name(...)` or `name<...>(...)` in the code: its arguments.
QList<QStringList> callsOf(const QString& code, const QString& name, bool memberOnly) {
    QList<QStringList> out;
    // The lookbehind rejects longer names and qualified ones such as "Class::name", and the word
    // boundary keeps "post" from matching "postAll".
    const QRegularExpression head(uR"re((?<![\w:]))re"_s + QRegularExpression::escape(name) + uR"re(\b)re"_s);
    auto it = head.globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        if (memberOnly) {
            // For a helper from another file, the name must follow "." or "->", with spaces
            // allowed between, so an unrelated free function of the same name is not taken for it.
            qsizetype b = m.capturedStart() - 1;
            while (b >= 0 && code[b].isSpace()) --b;
            const bool dot = b >= 0 && code[b] == u'.';
            const bool arrow = b >= 1 && code[b] == u'>' && code[b - 1] == u'-';
            if (!dot && !arrow) continue;
        }
        qsizetype i = m.capturedEnd();
        while (i < code.size() && code[i].isSpace()) ++i;
        // Steps over explicit template arguments, so "get<Foo>(x)" is read like "get(x)".
        if (i < code.size() && code[i] == u'<') {
            const qsizetype end = closing(code, i, u'<', u'>');
            if (end < 0) continue;
            i = end + 1;
            while (i < code.size() && code[i].isSpace()) ++i;
        }
        // A name without a parenthesis after it is a mere mention, not a call.
        if (i >= code.size() || code[i] != u'(') continue;
        const qsizetype end = closing(code, i, u'(', u')');
        if (end < 0) continue;
        out << arguments(code.mid(i + 1, end - i - 1));
    }
    return out;
}

}  // namespace

// Copies the text in one pass. Literals are recognised as whole units, so slashes inside an
// ordinary string do not start a comment and quotes inside a comment do not start a string.
QString withoutComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            while (i < text.size() && text[i] != u'\n') ++i;
            // The loop has consumed the line break, so it is put back to keep the next line
            // separate.
            out += u'\n';
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = text.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? text.size() : end + 1;
            out += u' ';
        } else if (c == u'R' && next == u'"' && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == u'_'))) {
            // A raw literal R"delim( ... )delim": kept whole.
            const qsizetype paren = text.indexOf(u'(', i + 2);
            const QString delimiter = paren < 0 ? QString() : text.mid(i + 2, paren - i - 2);
            const qsizetype end = paren < 0 ? -1 : text.indexOf(u')' + delimiter + u'"', paren);
            // The end is a parenthesis, the delimiter and a quote, hence the delimiter's size plus
            // 2. For R"re(ab)re" the closing parenthesis is at 7 and stop is 7 + 2 + 2 = 11, one
            // past the quote.
            const qsizetype stop = end < 0 ? text.size() : end + delimiter.size() + 2;
            out += text.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            // A line break also ends the literal, so a lone quote affects no more than the rest of
            // its line.
            for (; j < text.size() && text[j] != c && text[j] != u'\n'; ++j)
                if (text[j] == u'\\') ++j;
            out += text.mid(i, j - i + 1);
            i = j;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList apiPathsIn(const QList<SourceFile>& files) {
    QSet<QString> paths;
    QList<Helper> helpers;
    // Checked before each addition, so a name gets one entry per file and the growing loop below
    // can come to an end.
    auto isHelper = [&](const QString& name, const QString& file) {
        for (const Helper& h : helpers)
            if (h.name == name && h.file == file) return true;
        return false;
    };
    QList<QPair<QString, QString>> codes;  // file, code
    for (const SourceFile& f : files) codes << qMakePair(f.name, withoutComments(f.text));

    for (const auto& [file, code] : codes) {
        auto it = kLiteral.globalMatch(code);
        while (it.hasNext()) {
            const QString content = it.next().captured(1);
            if (kWholePath.match(content).hasMatch()) paths.insert(normalized(content));
        }
        // The prefixes of this file: by literal and by the constants that hold them.
        QList<QPair<QString, QString>> prefixRefs;  // pattern, prefix
        auto pc = kPrefixConstant.globalMatch(code);
        while (pc.hasNext()) {
            const auto m = pc.next();
            // The constant's name is group 1 here, so the two spellings of the prefix are groups 2
            // and 3; without the name, as further down, they are 1 and 2.
            const QString prefix = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            // The name must match as a whole word, so a constant kBase is not found inside
            // kBaseUrl.
            prefixRefs << qMakePair(uR"re(\b)re"_s + QRegularExpression::escape(m.captured(1)) + uR"re(\b)re"_s, prefix);
        }
        auto pl = QRegularExpression(kPrefixExpr).globalMatch(code);
        while (pl.hasNext()) {
            const auto m = pl.next();
            const QString prefix = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            prefixRefs << qMakePair(QRegularExpression::escape(m.captured(0)), prefix);
        }
        const QList<Definition> definitions = definitionsIn(code);
        // prefix + parameter
        for (const Definition& d : definitions) {
            for (const auto& [pattern, prefix] : prefixRefs) {
                // Matches the prefix, a plus sign and a word, which may sit in a string wrapper:
                // both "kBase + path" and "kBase + QString(path)" yield "path".
                const QRegularExpression joined(pattern + uR"re(\s*\+\s*(?:)re"_s + kWrap + uR"re()?(\w+))re"_s);
                auto jm = joined.globalMatch(d.body);
                while (jm.hasNext()) {
                    // The index is -1 when the word is not one of the function's parameters, such
                    // as a local variable; then the function is no helper by this match.
                    const int index = int(d.parameters.indexOf(jm.next().captured(1)));
                    if (index >= 0 && !isHelper(d.name, file))
                        helpers << Helper{d.name, normalized(prefix), index, d.member, file};
                }
            }
        }
        // A function handing a parameter on to a helper is one too.
        for (bool grew = true; grew;) {
            // Each round adds at most one helper and then starts over, because the new one may
            // turn its own callers into helpers. It ends when a round adds nothing, which must
            // come since the file has finitely many definitions.
            grew = false;
            for (const Definition& d : definitions) {
                if (isHelper(d.name, file)) continue;
                // Runs over a copy because the body appends to helpers.
                for (const Helper& h : QList<Helper>(helpers)) {
                    if (h.file != file && !h.member) continue;
                    for (const QStringList& args : callsOf(d.body, h.name, h.file != file)) {
                        if (h.parameter >= args.size()) continue;
                        static const QRegularExpression unwrap(uR"re(^(?:)re"_s + kWrap + uR"re()?(\w+)\s*\)?$)re"_s);
                        const auto um = unwrap.match(args[h.parameter]);
                        const int index = um.hasMatch() ? int(d.parameters.indexOf(um.captured(1))) : -1;
                        if (index < 0) continue;
                        // The prefix is inherited, but the index is the caller's own. If get(path)
                        // is a helper and list(int n, QString p) calls get(p), list becomes one
                        // with index 1.
                        helpers << Helper{d.name, h.prefix, index, d.member, file};
                        grew = true;
                        break;
                    }
                    if (grew) break;
                }
                if (grew) break;
            }
        }
    }
    // Each literal endpoint handed to a helper.
    for (const Helper& h : helpers) {
        for (const auto& [file, code] : codes) {
            if (file != h.file && !h.member) continue;
            // This also finds the head of a free helper's own definition, but its parameters are
            // no literals and so add nothing.
            for (const QStringList& args : callsOf(code, h.name, file != h.file)) {
                if (h.parameter >= args.size()) continue;
                const std::optional<QString> endpoint = literalArgument(args[h.parameter]);
                // With the prefix "api/store/v1/", a call get("goods/list") adds
                // "api/store/v1/goods/list". The prefix was normalized when the helper was
                // recorded, so the result needs no further change.
                if (endpoint && kEndpoint.match(*endpoint).hasMatch()) paths.insert(h.prefix + *endpoint);
            }
        }
    }
    // A QSet has no fixed order; sorting makes the result the same on each run.
    QStringList out(paths.begin(), paths.end());
    out.sort();
    return out;
}

QList<SourceFile> appSources(const QString& folder) {
    QList<SourceFile> out;
    QDirIterator it(folder, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Removes the folder and one separator, so folder must be passed without a slash at its
        // end.
        const QString name = path.mid(folder.size() + 1);
        // The startsWith checks are for folders at the top level, where the relative name has no
        // slash in front of "tests" or "bench".
        if (name.contains(u"/tests/"_s) || name.startsWith(u"tests/"_s) || name.contains(u"/bench/"_s) ||
            name.startsWith(u"bench/"_s))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        out << SourceFile{name, QString::fromUtf8(file.readAll())};
    }
    // Directory iteration promises no order, so sorting by name fixes the order in which the
    // sources are later read.
    std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
    return out;
}

}  // namespace kelo::test
