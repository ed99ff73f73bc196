#include "provider/provider_scope.h"

#include "utils/future.h"

#include <QLoggingCategory>
#include <QVariant>

#include <vector>

Q_LOGGING_CATEGORY(lcProvider, "kelo.provider")

namespace kelo {

namespace {
constexpr const char* kScopeProperty = "_kelo_provider_scope";
ProviderScope* g_root = nullptr;
}  // namespace

ProviderScope::ProviderScope(QObject* parent) : QObject(parent) {}

ProviderScope* ProviderScope::nested(ProviderScope* outer, QObject* parent) {
    auto* scope = new ProviderScope(parent);
    scope->outer_ = outer;
    return scope;
}

ProviderScope::~ProviderScope() {
    if (g_root == this) g_root = nullptr;
    // Widgets of the object it was attached to that go later find the outer
    // scope, not this one.
    if (root_ && root_->property(kScopeProperty).value<QObject*>() == this) root_->setProperty(kScopeProperty, QVariant());
    // A value may read the scope while it goes (to unhook itself from another
    // value): it must find a whole map, not one half torn down. What such a
    // read builds goes in the next round.
    while (!values_.empty()) {
        auto going = std::move(values_);
        values_.clear();
        going.clear();
    }
}

void ProviderScope::reset() {
    std::vector<std::shared_ptr<void>> dropped;
    for (auto it = values_.begin(); it != values_.end();) {
        if (it->second.overridden || kept(it->first)) {
            ++it;
        } else {
            dropped.push_back(std::move(it->second.value));
            it = values_.erase(it);
        }
    }
    ++generation_;
    qCInfo(lcProvider) << "scope reset:" << dropped.size() << "values dropped";
    // Released after the current task: a caller in the middle of a call on
    // one of them (a notifier that signs out) returns into a live object.
    if (!dropped.empty()) detail::postToEventLoop([values = std::move(dropped)]() mutable { values.clear(); });
}

void ProviderScope::invalidate(const ProviderBase& p) {
    auto it = values_.find(&p);
    // A nested scope holds only its overrides: the value to drop is the outer's.
    if (it == values_.end() && outer_) {
        outer_->invalidate(p);
        return;
    }
    if (it == values_.end() || it->second.overridden) return;
    std::shared_ptr<void> dropped = std::move(it->second.value);
    values_.erase(it);
    detail::postToEventLoop([value = std::move(dropped)]() mutable { value.reset(); });
}

void ProviderScope::keepOnReset(const ProviderBase& p) { kept_.insert(&p); }

bool ProviderScope::kept(const ProviderBase* p) const {
    return p->life == ProviderLife::process || kept_.count(p) > 0;
}

// A nested scope is attached to a page, which is no root view: it answers
// with its outer's root when that has one.
QObject* ProviderScope::rootObject() const {
    if (outer_)
        if (QObject* outerRoot = outer_->rootObject()) return outerRoot;
    return root_.data();
}

void ProviderScope::attachTo(QObject* root) {
    root->setProperty(kScopeProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    if (!root_) root_ = root;
    if (!g_root) g_root = this;
}

ProviderScope* ProviderScope::of(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant v = o->property(kScopeProperty);
        if (v.isValid()) return qobject_cast<ProviderScope*>(v.value<QObject*>());
    }
    return g_root;
}

ProviderScope* ProviderScope::root() { return g_root; }

void ProviderScope::warnMissing(const char* name) {
    qCWarning(lcProvider) << "provider" << name << "has no value: it must be overridden in the scope";
}

}  // namespace kelo

#include "moc_provider_scope.cpp"
// The notifiers' base has no source of its own; its moc output compiles here.
#include "moc_notifier.cpp"
