#pragma once
// The app-wide state scope.
//
// A Provider<T> names one piece of app-wide state (a notifier, a repository, the
// preference store) and says how to create it. A ProviderScope holds the values:
// each is created on first read and kept until the scope is reset or destroyed.
// Tests and start-up replace a provider's value with overrideWith(); that value
// survives reset(). The root view owns the root scope; widgets find it with
// ProviderScope::of(widget), which walks up the parent chain, and code without a
// widget uses ProviderScope::root().
//
//   inline const kelo::Provider<StoreInfoRp> storeInfoRpProvider{
//       "storeInfoRp", [](kelo::ProviderScope& s) { return std::make_shared<StoreInfoRp>(s); }};
//   StoreInfoRp* store = kelo::ProviderScope::of(this)->read(storeInfoRpProvider);
#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>

namespace kelo {

class ProviderScope;

struct ProviderBase {
    const char* name;
};

template <typename T>
struct Provider : ProviderBase {
    using Factory = std::function<std::shared_ptr<T>(ProviderScope&)>;
    Provider(const char* n, Factory f) : ProviderBase{n}, factory(std::move(f)) {}
    Factory factory;  // may return nullptr for providers that must be overridden
};

class ProviderScope : public QObject {
    Q_OBJECT
public:
    explicit ProviderScope(QObject* parent = nullptr);
    ~ProviderScope() override;

    // The value of `p`, created on first read; nullptr only when the provider has
    // no default and was not overridden.
    template <typename T>
    T* read(const Provider<T>& p) {
        auto it = values_.find(&p);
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

    // Drops every value that was not overridden, so the next read builds it anew
    // (sign-out: the next account inherits nothing of the last one).
    void reset();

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
    std::unordered_map<const ProviderBase*, Slot> values_;
};

}  // namespace kelo
