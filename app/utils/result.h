#pragma once
// Errors travel as values. A Result<T> holds either a value or an Error; no
// exception is used for expected failures (bad input, a failed request).
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace kelo {

struct Error {
    enum class Kind { Type, Argument, Parse, Io, Range, Other };
    Kind kind = Kind::Other;
    QString message;
    // A platform failure's code, such as the customer-display plugin's
    // "SUBSCREEN_NOT_READY"; empty for every other error.
    QString code;

    static Error type(QString m) { return {Kind::Type, std::move(m)}; }
    static Error argument(QString m) { return {Kind::Argument, std::move(m)}; }
    static Error parse(QString m) { return {Kind::Parse, std::move(m)}; }
    static Error io(QString m) { return {Kind::Io, std::move(m)}; }
    static Error range(QString m) { return {Kind::Range, std::move(m)}; }
    static Error platform(QString code, QString m) { return {Kind::Other, std::move(m), std::move(code)}; }
    bool isPlatform() const { return !code.isEmpty(); }
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}            // NOLINT: implicit by design
    Result(Error error) : v_(std::move(error)) {}         // NOLINT
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const Error& error() const { return std::get<1>(v_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : e_(std::move(error)) {}  // NOLINT
    bool ok() const { return !e_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *e_; }

private:
    std::optional<Error> e_;
};

}  // namespace kelo
