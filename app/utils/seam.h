#pragma once
// The hooks that one module offers for another (or start-up) to fill, declared
// through one type so that the running application can say which of them are
// still empty, and the stand-ins that hold a place until their subsystem lands.
//
//   struct DeskOpenFlowHooks {
//       Seam<Future<bool>(qint64 deskId), "DeskOpenFlowHooks.deskOpen", "desk panel"> deskOpen;
//   };
//   hooks.deskOpen = [](qint64 id) { ... };     // filled as a std::function is
//   if (hooks.deskOpen) hooks.deskOpen(id);     // and called as one
//
// The name and the owner are part of the type, so a hook given by designated
// initialiser, copied or moved keeps them. Each hook that the program can make
// is recorded as the program starts; every live instance is counted by
// name: how many are there and how many have been filled; an instance
// destroyed without ever being filled is remembered as unfilled. A call costs
// what the std::function's call costs; the counting happens when an instance
// is made, filled or destroyed.
//
//   inline const seam::StandIn saveLiquorSwitchStandIn{"standin::saveLiquorSwitchProvider", "business widgets",
//                                                      "store settings"};
//
// A stand-in is recorded as standing in for the subsystem named last, until
// that subsystem replaces it and its declaration goes.
#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace kelo {

namespace seam {

// A name given as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    consteval Name(const char (&s)[N]) { std::copy_n(s, N, text); }  // NOLINT: implicit on purpose
};

struct Entry;

// The entry of `name`, made on first use; `owner` is kept from the first call.
Entry* entryOf(const char* name, const char* owner);
void born(Entry* e, bool filled);
void filled(Entry* e);
void died(Entry* e, bool filled);
// An instance whose function was moved into another: it no longer counts.
void retired(Entry* e, bool filled);

struct StandIn {
    StandIn(const char* name, const char* owner, const char* replacedBy);
};

struct Record {
    QString name;
    QString owner;
    QString replacedBy;  // for a stand-in: the subsystem that replaces it
    bool standIn = false;
    int live = 0;          // instances alive now
    int liveUnfilled = 0;  // of them, never filled
    int diedUnfilled = 0;  // destroyed without ever being filled
    bool everFilled = false;
    // A stand-in, or a hook with an instance that was never filled.
    bool waiting() const { return standIn || liveUnfilled > 0 || diedUnfilled > 0; }
    // A hook the program can make of which no instance was made yet.
    bool neverMade() const { return !standIn && live == 0 && diedUnfilled == 0 && !everFilled; }
};

// Every hook and stand-in met so far, sorted by name.
QList<Record> records();

}  // namespace seam

template <typename Signature, seam::Name Hook, seam::Name Owner>
class Seam;

template <typename R, typename... Args, seam::Name Hook, seam::Name Owner>
class Seam<R(Args...), Hook, Owner> {
public:
    using Function = std::function<R(Args...)>;

    Seam() {
        (void)declared;
        seam::born(entry(), false);
    }
    Seam(std::nullptr_t) : Seam() {}  // NOLINT: as std::function takes nullptr
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Seam> && std::is_constructible_v<Function, F>)
    Seam(F&& f) : fn_(std::forward<F>(f)), filled_(static_cast<bool>(fn_)) {  // NOLINT: filled like a std::function
        (void)declared;
        seam::born(entry(), filled_);
    }
    Seam(const Seam& o) : fn_(o.fn_), filled_(o.filled_) { seam::born(entry(), filled_); }
    Seam(Seam&& o) noexcept : fn_(std::move(o.fn_)), filled_(o.filled_) {
        seam::born(entry(), filled_);
        o.retire();
    }
    ~Seam() {
        if (live_) seam::died(entry(), filled_);
    }

    Seam& operator=(const Seam& o) {
        if (this != &o) assign(o.fn_, o.filled_);
        return *this;
    }
    Seam& operator=(Seam&& o) noexcept {
        if (this != &o) {
            assign(std::move(o.fn_), o.filled_);
            o.retire();
        }
        return *this;
    }
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Seam> && std::is_assignable_v<Function&, F>)
    Seam& operator=(F&& f) {
        Function next(std::forward<F>(f));
        const bool given = static_cast<bool>(next);
        assign(std::move(next), given);
        return *this;
    }
    void set(Function f) { *this = std::move(f); }

    explicit operator bool() const noexcept { return static_cast<bool>(fn_); }
    friend bool operator==(const Seam& s, std::nullptr_t) noexcept { return !s.fn_; }
    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    // For code that keeps or passes the plain function.
    const Function& function() const noexcept { return fn_; }
    operator const Function&() const noexcept { return fn_; }  // NOLINT: passes where a std::function is taken

    static constexpr const char* name() { return Hook.text; }
    static constexpr const char* owner() { return Owner.text; }

private:
    static seam::Entry* entry() {
        static seam::Entry* const e = seam::entryOf(Hook.text, Owner.text);
        return e;
    }
    // Made as the program starts for every hook the program can make, so a
    // hook is listed (with no instances) before the first one is made.
    static inline const bool declared = (entry(), true);
    template <typename G>
    void assign(G&& fn, bool given) {
        fn_ = std::forward<G>(fn);
        if (!live_) {
            live_ = true;
            filled_ = given;
            seam::born(entry(), filled_);
        } else if (given && !filled_) {
            filled_ = true;
            seam::filled(entry());
        }
    }
    void retire() noexcept {
        fn_ = nullptr;
        if (live_) seam::retired(entry(), filled_);
        live_ = false;
        filled_ = false;
    }

    Function fn_;
    bool filled_ = false;  // given a function once; stays so when emptied again
    bool live_ = true;
};

}  // namespace kelo
