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
//
// One pointer wide, its count beside the value: a std::shared_ptr took two
// words in every record for each such block, most of them empty (fifteen in
// a goods detail, eight in a menu tile, times 50,000 goods).
#include <atomic>
#include <cstddef>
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
    SharedOptional(const T& v) : p_(new Box(v)) {}
    SharedOptional(T&& v) : p_(new Box(std::move(v))) {}
    SharedOptional(const std::optional<T>& o) {
        if (o) p_ = new Box(*o);
    }
    SharedOptional(std::optional<T>&& o) {
        if (o) p_ = new Box(std::move(*o));
    }
    SharedOptional(const SharedOptional& other) : p_(other.p_) {
        if (p_) p_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedOptional(SharedOptional&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~SharedOptional() { release(); }

    SharedOptional& operator=(const SharedOptional& other) {
        if (other.p_) other.p_->refs.fetch_add(1, std::memory_order_relaxed);
        release();
        p_ = other.p_;
        return *this;
    }
    SharedOptional& operator=(SharedOptional&& other) noexcept {
        if (this != &other) {
            release();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    SharedOptional& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    SharedOptional& operator=(const T& v) { return *this = SharedOptional(v); }
    SharedOptional& operator=(T&& v) { return *this = SharedOptional(std::move(v)); }
    SharedOptional& operator=(const std::optional<T>& o) { return *this = SharedOptional(o); }
    SharedOptional& operator=(std::optional<T>&& o) { return *this = SharedOptional(std::move(o)); }

    operator std::optional<T>() const { return p_ ? std::optional<T>(p_->value) : std::nullopt; }

    bool has_value() const { return p_ != nullptr; }
    explicit operator bool() const { return p_ != nullptr; }

    const T& operator*() const { return p_->value; }
    T& operator*() { return own(); }
    const T* operator->() const { return p_ ? &p_->value : nullptr; }
    T* operator->() { return &own(); }
    const T& value() const {
        if (!p_) throw std::bad_optional_access();
        return p_->value;
    }
    T& value() {
        if (!p_) throw std::bad_optional_access();
        return own();
    }
    template <typename U>
    T value_or(U&& fallback) const {
        return p_ ? p_->value : static_cast<T>(std::forward<U>(fallback));
    }

    void reset() {
        release();
        p_ = nullptr;
    }
    template <typename... A>
    T& emplace(A&&... args) {
        Box* made = new Box(std::in_place, std::forward<A>(args)...);
        release();
        p_ = made;
        return p_->value;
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
        return a.p_ && a.p_->value == v;
    }
    friend bool operator==(const SharedOptional& a, const std::optional<T>& b) {
        return a.p_ ? b && a.p_->value == *b : !b;
    }
    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        return a.p_ ? b.p_ && (a.p_ == b.p_ || a.p_->value == b.p_->value) : !b.p_;
    }

private:
    // The value and how many records hold it. Made only where the value's
    // type is whole: a record may hold a block of its own type's list.
    struct Box {
        template <typename... A>
        explicit Box(std::in_place_t, A&&... args) : value(std::forward<A>(args)...) {}
        explicit Box(const T& v) : value(v) {}
        explicit Box(T&& v) : value(std::move(v)) {}
        std::atomic<std::size_t> refs{1};
        T value;
    };
    // Lets go of the value; the last holder frees it.
    void release() {
        if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p_;
    }
    // The value to change: copied first while another record shares it.
    T& own() {
        if (p_ && p_->refs.load(std::memory_order_acquire) > 1) {
            Box* mine = new Box(std::as_const(p_->value));
            release();
            p_ = mine;
        }
        return p_->value;
    }
    Box* p_ = nullptr;
};

// A value of a record that is most often its type's empty value, held apart
// and shared as SharedOptional holds its block: an empty one is no block at
// all (one pointer), and reads as T{}. Unlike SharedOptional it is never
// absent: it reads, writes and converts as the T it holds. Changed only
// through edit(), which copies a shared block first.
//
//   SharedValue<Mark> mark;                 // T{}: nothing held
//   if (mark->name.isEmpty()) ...           // reads as a const T
//   mark.edit().name = u"new"_s;            // a block of its own, then changed
//   const Mark& plain = mark;               // converts to const T&
template <typename T>
class SharedValue {
public:
    using value_type = T;

    SharedValue() = default;
    SharedValue(const T& v) : p_(new Box(v)) {}
    SharedValue(T&& v) : p_(new Box(std::move(v))) {}
    SharedValue(const SharedValue& other) : p_(other.p_) {
        if (p_) p_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedValue(SharedValue&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~SharedValue() { release(); }

    SharedValue& operator=(const SharedValue& other) {
        if (other.p_) other.p_->refs.fetch_add(1, std::memory_order_relaxed);
        release();
        p_ = other.p_;
        return *this;
    }
    SharedValue& operator=(SharedValue&& other) noexcept {
        if (this != &other) {
            release();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    SharedValue& operator=(const T& v) { return *this = SharedValue(v); }
    SharedValue& operator=(T&& v) { return *this = SharedValue(std::move(v)); }

    const T& get() const { return p_ ? p_->value : empty(); }
    operator const T&() const { return get(); }
    const T& operator*() const { return get(); }
    const T* operator->() const { return &get(); }

    // The value to change: a block of its own (copied first while another
    // record shares it, made when none is held).
    T& edit() {
        if (!p_) {
            p_ = new Box(T{});
        } else if (p_->refs.load(std::memory_order_acquire) > 1) {
            Box* mine = new Box(std::as_const(p_->value));
            release();
            p_ = mine;
        }
        return p_->value;
    }
    // Back to T{}, nothing held.
    void clear() {
        release();
        p_ = nullptr;
    }
    // Whether a block is held (the value may still equal T{}).
    bool held() const { return p_ != nullptr; }
    // Whether two hold the very same block (not a comparison of values).
    bool sharesWith(const SharedValue& other) const { return p_ && p_ == other.p_; }

    friend bool operator==(const SharedValue& a, const SharedValue& b)
        requires requires(const T& x) { x == x; }
    {
        return a.p_ == b.p_ || a.get() == b.get();
    }

private:
    struct Box {
        explicit Box(const T& v) : value(v) {}
        explicit Box(T&& v) : value(std::move(v)) {}
        std::atomic<std::size_t> refs{1};
        T value;
    };
    static const T& empty() {
        static const T none{};
        return none;
    }
    void release() {
        if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete p_;
    }
    Box* p_ = nullptr;
};

}  // namespace kelo
