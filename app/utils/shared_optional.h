#pragma once
// An optional value held apart from its record and shared by the record's
// copies until one of them changes it (then that copy gets its own). For the
// large blocks a record rarely carries: a std::optional keeps their whole
// size inline in every record, set or not, which in a list of 50,000 goods
// is most of the list's memory.
//
//   SharedOptional<Coupon> coupon;           // none: one pointer, nothing held
//   coupon = Coupon{...};                    // set
//   if (coupon) use(coupon->id);             // reads as a std::optional reads
//   coupon->count = 2;                       // a change copies it first when shared
//   std::optional<Coupon> plain = coupon;    // converts both ways
//
// Reads and writes as the std::optional of its value (utils/json/model_def.h).
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelo {

template <typename T>
class SharedOptional {
public:
    using value_type = T;

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(const T& v) : p_(std::make_shared<T>(v)) {}
    SharedOptional(T&& v) : p_(std::make_shared<T>(std::move(v))) {}
    SharedOptional(const std::optional<T>& o) {
        if (o) p_ = std::make_shared<T>(*o);
    }
    SharedOptional(std::optional<T>&& o) {
        if (o) p_ = std::make_shared<T>(std::move(*o));
    }

    SharedOptional& operator=(std::nullopt_t) {
        p_.reset();
        return *this;
    }
    SharedOptional& operator=(const T& v) { return *this = SharedOptional(v); }
    SharedOptional& operator=(T&& v) { return *this = SharedOptional(std::move(v)); }
    SharedOptional& operator=(const std::optional<T>& o) { return *this = SharedOptional(o); }
    SharedOptional& operator=(std::optional<T>&& o) { return *this = SharedOptional(std::move(o)); }

    operator std::optional<T>() const { return p_ ? std::optional<T>(*p_) : std::nullopt; }

    bool has_value() const { return bool(p_); }
    explicit operator bool() const { return bool(p_); }

    const T& operator*() const { return *p_; }
    T& operator*() { return own(); }
    const T* operator->() const { return p_.get(); }
    T* operator->() { return &own(); }
    const T& value() const {
        if (!p_) throw std::bad_optional_access();
        return *p_;
    }
    T& value() {
        if (!p_) throw std::bad_optional_access();
        return own();
    }
    template <typename U>
    T value_or(U&& fallback) const {
        return p_ ? *p_ : static_cast<T>(std::forward<U>(fallback));
    }

    void reset() { p_.reset(); }
    template <typename... A>
    T& emplace(A&&... args) {
        p_ = std::make_shared<T>(std::forward<A>(args)...);
        return *p_;
    }

    // Whether two hold the very same value (not a comparison of values).
    bool sharesWith(const SharedOptional& other) const { return p_ && p_ == other.p_; }

    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.p_; }
    // Compared as a std::optional compares: against a value, equal when set
    // to an equal one; against another optional, both unset or both equal.
    template <typename U>
        requires(!std::is_same_v<U, SharedOptional> && !std::is_same_v<U, std::nullopt_t> &&
                 !std::is_same_v<U, std::optional<T>>)
    friend bool operator==(const SharedOptional& a, const U& v) {
        return a.p_ && *a.p_ == v;
    }
    friend bool operator==(const SharedOptional& a, const std::optional<T>& b) {
        return a.p_ ? b && *a.p_ == *b : !b;
    }
    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        return a.p_ ? b.p_ && (a.p_ == b.p_ || *a.p_ == *b.p_) : !b.p_;
    }

private:
    // The value to change: copied first while another record shares it.
    T& own() {
        if (p_ && p_.use_count() > 1) p_ = std::make_shared<T>(*p_);
        return *p_;
    }
    std::shared_ptr<T> p_;
};

}  // namespace kelo
