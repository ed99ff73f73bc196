#pragma once
// The app-wide state scope.
//
// A Provider<T> names one piece of app-wide state (a notifier, a repository, the
// preference store) and says how to create it. A ProviderScope holds the values:
// each is created on first read and kept until the scope is reset or destroyed.
// Tests and start-up replace a provider's value with overrideWith(); that value
// survives reset(). So do the values of the process-wide singletons (the push
// client, the print engine, the menu cache, the global state, the database):
// their providers are made with ProviderLife::process, or the root scope is
// told with keepOnReset(). The root view owns the root scope; widgets find it
// with ProviderScope::of(widget), which walks up the parent chain, and code
// without a widget uses ProviderScope::root().
//
// A reset (sign-out) releases the dropped values after the current task, so
// code in the middle of a call on one of them finishes safely; whoever keeps
// a value longer than that holds it by QPointer or reads it again. Answers
// that arrive later for a dropped notifier find no receiver.
//
//   inline const kelo::Provider<StoreInfoRp> storeInfoRpProvider{
//       "storeInfoRp", [](kelo::ProviderScope& s) { return std::make_shared<StoreInfoRp>(s); }};
//   StoreInfoRp* store = kelo::ProviderScope::of(this)->read(storeInfoRpProvider);
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kelo {

class ProviderScope;

// How long a provider's value lives: until the scope is reset (the signed-in
// account's state), or for the life of the scope (process-wide singletons).
enum class ProviderLife { account, process };

struct ProviderBase {
    const char* name;
    ProviderLife life = ProviderLife::account;
};

template <typename T>
struct Provider : ProviderBase {
    using Factory = std::function<std::shared_ptr<T>(ProviderScope&)>;
    Provider(const char* n, Factory f, ProviderLife l = ProviderLife::account)
        : ProviderBase{n, l}, factory(std::move(f)) {}
    Factory factory;  // may return nullptr for providers that must be overridden
};

class ProviderScope : public QObject {
    Q_OBJECT
public:
    explicit ProviderScope(QObject* parent = nullptr);
    ~ProviderScope() override;
    // A scope inside `outer`: it holds only what is overridden in it and reads
    // every other provider from `outer`, so a page gives its own values of a
    // few providers to everything inside it (attachTo the page's widget).
    static ProviderScope* nested(ProviderScope* outer, QObject* parent);
    ProviderScope* outer() const { return outer_; }

    // The value of `p`, created on first read; nullptr only when the provider has
    // no default and was not overridden.
    template <typename T>
    T* read(const Provider<T>& p) {
        auto it = values_.find(&p);
        if (it == values_.end() && outer_) return outer_->read(p);
        if (it == values_.end()) {
            std::shared_ptr<T> v = p.factory ? p.factory(*this) : nullptr;
            if (!v) {
                warnMissing(p.name);
                return nullptr;
            }
            it = values_.emplace(&p, Slot{std::static_pointer_cast<void>(v), false}).first;
        }
        return static_cast<T*>(it->second.value.get());
    }

    template <typename T>
    void overrideWith(const Provider<T>& p, std::shared_ptr<T> value) {
        values_[&p] = Slot{std::static_pointer_cast<void>(std::move(value)), true};
    }

    // The value of `p` when it has one, without creating it.
    template <typename T>
    T* peek(const Provider<T>& p) const {
        auto it = values_.find(&p);
        if (it == values_.end()) return outer_ ? outer_->peek(p) : nullptr;
        return static_cast<T*>(it->second.value.get());
    }

    // Drops the value of one provider (unless overridden), so the next read
    // builds it anew; released after the current task, as reset() does.
    void invalidate(const ProviderBase& p);
    // Drops every value that was not overridden or kept, so the next read
    // builds it anew (sign-out: the next account inherits nothing of the last
    // one). The dropped values are released after the current task.
    void reset();
    // Keeps the values of `p` through resets, for a process-wide singleton
    // whose provider is declared for an account's life.
    void keepOnReset(const ProviderBase& p);
    // Counts the resets: a value built in an earlier generation belongs to an
    // account that has signed out.
    quint64 generation() const { return generation_; }

    // The root object the scope was attached to (the root view), if any.
    QObject* rootObject() const;
    // Makes this scope the one that ProviderScope::of finds for `root` and its
    // children, and the process-wide root scope when none is set.
    void attachTo(QObject* root);
    static ProviderScope* of(const QObject* object);
    static ProviderScope* root();

private:
    struct Slot {
        std::shared_ptr<void> value;
        bool overridden;
    };
    static void warnMissing(const char* name);
    bool kept(const ProviderBase* p) const;
    std::unordered_map<const ProviderBase*, Slot> values_;
    std::unordered_set<const ProviderBase*> kept_;
    quint64 generation_ = 0;
    QPointer<QObject> root_;
    QPointer<ProviderScope> outer_;
};

}  // namespace kelo
