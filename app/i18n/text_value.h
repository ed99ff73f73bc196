#pragma once
// The leaves of the text tree and the answer of a lookup by key.
//
// A parameterised text takes kelo::TextArg values, built implicitly from a
// QString, a string literal, an integer or a double; each is inserted as its
// plain text form (integers in decimal digits without grouping, doubles in the
// shortest form that reads back the same). Money, dates and durations are
// formatted by the caller before the call.
//
// A lookup by key gives a TextValue: a fixed text, or a text function that is
// called with its parameters by name:
//
//   auto v = kelo::t()[u"settings.devLogs.unlockProgress"];
//   if (v) { Result<QString> s = (*v)({{u"count", 3}}); }
//
// A missing, unknown or repeated parameter gives an Error (Kind::Argument).
#include "utils/result.h"

#include <QString>
#include <QStringBuilder>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelo {

// One parameter value of a text, held as the text that is inserted.
class TextArg {
public:
    TextArg(QString text) : text_(std::move(text)) {}  // NOLINT: implicit by design
    TextArg(QStringView text) : text_(text.toString()) {}
    TextArg(QLatin1StringView text) : text_(text) {}
    TextArg(const char* utf8) : text_(QString::fromUtf8(utf8)) {}
    template <typename A, typename B>
    TextArg(const QStringBuilder<A, B>& b) : text_(b) {}
    template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                               !std::is_same_v<I, char> && !std::is_same_v<I, char16_t>,
                                           int> = 0>
    TextArg(I value) : text_(fromInteger(value)) {}
    TextArg(double value);

    const QString& text() const { return text_; }

private:
    template <typename I>
    static QString fromInteger(I value) {
        if constexpr (std::is_signed_v<I>)
            return QString::number(static_cast<qlonglong>(value));
        else
            return QString::number(static_cast<qulonglong>(value));
    }
    QString text_;
};

namespace detail {

// Static data written by the generator: nothing here allocates or needs
// construction at run time.
struct TextPiece {
    std::u16string_view literal;  // the literal text, when param < 0
    int param = -1;               // else the index of the parameter inserted here
};

struct TextTemplateData {
    const TextPiece* pieces;
    int pieceCount;
    const std::u16string_view* params;  // the parameter names, in the order of the leaf's signature
    int paramCount;
};

struct TextRow {
    std::u16string_view key;
    std::u16string_view text;     // a fixed text (when tpl is null)
    const TextTemplateData* tpl;  // a parameterised text
};

struct TextRowSpan {
    std::u16string_view ns;
    const TextRow* rows;
    qsizetype size;
};

inline QStringView view(std::u16string_view s) {
    return QStringView(s.data(), qsizetype(s.size()));
}

// A QString over static text: no allocation, no copy.
inline QString staticText(std::u16string_view s) {
    return QString(QString::DataPointer(nullptr, const_cast<char16_t*>(s.data()), qsizetype(s.size())));
}

QString formatText(const TextTemplateData& tpl, const TextArg* const* args);

}  // namespace detail

// The template of one parameterised leaf in one locale.
struct TextTemplate {
    const detail::TextTemplateData* data = nullptr;
    // `args` in the order of the leaf's parameters.
    QString format(std::initializer_list<const TextArg*> args) const;
};

// What a lookup by key gives: a fixed text or a text function.
class TextValue {
public:
    using Arguments = std::initializer_list<std::pair<QStringView, TextArg>>;

    static TextValue fromRow(const detail::TextRow& row);

    bool isFunction() const { return tpl_ != nullptr; }
    bool isText() const { return tpl_ == nullptr; }
    QStringView key() const { return key_; }
    // The fixed text; empty for a text function.
    const QString& text() const { return text_; }
    // The parameter names of a text function, in order; empty for a fixed text.
    QStringList parameterNames() const;

    // The finished text. A fixed text takes no parameters; a text function
    // takes every one of its parameters, each once, by name.
    Result<QString> operator()(Arguments args = {}) const;
    // The same with the values in a map; a value that has no text form (a
    // list, an invalid QVariant) is an Error (Kind::Type).
    Result<QString> call(const QVariantMap& args) const;

private:
    TextValue() = default;
    Result<QString> finish(const QList<std::pair<QStringView, const TextArg*>>& given) const;

    QStringView key_;
    QString text_;
    const detail::TextTemplateData* tpl_ = nullptr;
};

namespace detail {

// The key index of one table: an open-addressing hash table of slots, each
// the namespace index (high 16 bits) and row index (low 16 bits) of a row,
// kEmptySlot for none. The generator writes the slots of the application's
// tables, so they cost nothing at run time; other tables build theirs.
inline constexpr quint32 kEmptySlot = 0xFFFFFFFFu;

class KeyTable {
public:
    // Over slots that the generator wrote (a power of two in size).
    KeyTable(std::span<const TextRowSpan> parts, std::span<const quint32> index);
    // Builds the slots.
    explicit KeyTable(std::span<const TextRowSpan> parts);
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;

    const TextRow* find(QStringView key) const;
    qsizetype size() const { return size_; }
    std::span<const TextRowSpan> parts() const { return parts_; }

private:
    std::span<const TextRowSpan> parts_;
    std::vector<quint32> owned_;
    std::span<const quint32> slots_;
    qsizetype size_ = 0;
};

// Asks `own`; when it holds nothing for the key, asks `fallback` (if any).
// An empty fixed text is an answer and stops the fallback.
std::optional<TextValue> lookup(const KeyTable& own, const KeyTable* fallback, QStringView key);

}  // namespace detail
}  // namespace kelo
