#include "provider/provider_scope.h"

#include <QLoggingCategory>
#include <QVariant>

Q_LOGGING_CATEGORY(lcProvider, "kelo.provider")

namespace kelo {

namespace {
constexpr const char* kScopeProperty = "_kelo_provider_scope";
ProviderScope* g_root = nullptr;
}  // namespace

ProviderScope::ProviderScope(QObject* parent) : QObject(parent) {}

ProviderScope::~ProviderScope() {
    if (g_root == this) g_root = nullptr;
}

void ProviderScope::reset() {
    for (auto it = values_.begin(); it != values_.end();) {
        if (it->second.overridden) {
            ++it;
        } else {
            it = values_.erase(it);
        }
    }
}

void ProviderScope::attachTo(QObject* root) {
    root->setProperty(kScopeProperty, QVariant::fromValue(static_cast<QObject*>(this)));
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
