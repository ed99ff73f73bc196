/*
 * Settles which API and attachment bases the application uses, and judges whether a request
 * address may be used at all. Compile-time strings become one lazily built constant per
 * environment; the singleton copies the one its build name selects and lays the run-time overrides
 * over that copy, so the shared constants stay unchanged. The transport check is independent of
 * that choice: it looks only at the URL it is given, so an override is not checked when it is
 * read.
 */
#include "request/kelo_env_config.h"

#include <QHostAddress>

namespace kelo {

namespace {

// The host names are build settings (compile definitions from CMake); these
// fallbacks only serve a build that does not pass them.
#ifndef KELO_ENV_NAME
#define KELO_ENV_NAME ""
#endif
#ifndef KELO_RELEASE_API_BASE
#define KELO_RELEASE_API_BASE "https://api.kelo-pos.example"
#endif
#ifndef KELO_RELEASE_ATTACH_BASE
#define KELO_RELEASE_ATTACH_BASE "https://attach.kelo-pos.example"
#endif
#ifndef KELO_PRE_RELEASE_API_BASE
#define KELO_PRE_RELEASE_API_BASE "https://api-pre.kelo-pos.example"
#endif
#ifndef KELO_TEST_API_BASE
#define KELO_TEST_API_BASE "https://api-test.kelo-pos.example"
#endif
#ifndef KELO_TEST_ATTACH_BASE
#define KELO_TEST_ATTACH_BASE "https://attach-test.kelo-pos.example"
#endif
#ifndef KELO_DEV_API_BASE
#define KELO_DEV_API_BASE "http://127.0.0.1:18080"
#endif
#ifndef KELO_DEV_ATTACH_BASE
#define KELO_DEV_ATTACH_BASE "https://kelo-dev.storage.kelo-pos.example"
#endif

QString withoutTrailingSlash(QString s) {
    while (s.endsWith(u'/')) s.chop(1);
    return s;
}

EnvConfig makeConfig(const char* api, const char* attach) {
    return {withoutTrailingSlash(QString::fromUtf8(api)), withoutTrailingSlash(QString::fromUtf8(attach))};
}

}  // namespace

const EnvConfig& KeloEnvConfig::releaseConfig() {
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held.
    static const EnvConfig c = makeConfig(KELO_RELEASE_API_BASE, KELO_RELEASE_ATTACH_BASE);
    return c;
}

const EnvConfig& KeloEnvConfig::preReleaseConfig() {
    // The pre-release back-end shares the production attachment storage.
    static const EnvConfig c = makeConfig(KELO_PRE_RELEASE_API_BASE, KELO_RELEASE_ATTACH_BASE);
    return c;
}

const EnvConfig& KeloEnvConfig::testConfig() {
    static const EnvConfig c = makeConfig(KELO_TEST_API_BASE, KELO_TEST_ATTACH_BASE);
    return c;
}

const EnvConfig& KeloEnvConfig::devConfig() {
    static const EnvConfig c = makeConfig(KELO_DEV_API_BASE, KELO_DEV_ATTACH_BASE);
    return c;
}

const EnvConfig& KeloEnvConfig::configFor(QStringView name) {
    if (name == u"test") return testConfig();
    if (name == u"development") return devConfig();
    if (name == u"pre_release") return preReleaseConfig();
    return releaseConfig();
}

EnvConfig KeloEnvConfig::withApiBaseOverride(EnvConfig config, const QString& override) {
    // Trimmed before the slashes go, since a space after the last slash would hide it. An override
    // of " / " ends up empty here and so leaves the base as it was.
    const QString base = withoutTrailingSlash(override.trimmed());
    if (!base.isEmpty()) config.apiBase = base;
    return config;
}

EnvConfig KeloEnvConfig::withAttachBaseOverride(EnvConfig config, const QString& override) {
    const QString base = withoutTrailingSlash(override.trimmed());
    if (!base.isEmpty()) config.attachBase = base;
    return config;
}

QString KeloEnvConfig::defaultGoodsThumb() {
    // Reads the variable anew on each call and does not go through the singleton's stored choice.
    return withAttachBaseOverride(releaseConfig(), qEnvironmentVariable("KELO_ATTACH_BASE")).attachBase +
           QStringLiteral("/tea/images/sam_default/default.goods_thumb.png");
}

KeloEnvConfig::KeloEnvConfig() {
    const QString name = buildEnvName().isEmpty() ? defaultEnvName.toString() : buildEnvName();
    // An unset variable reads as an empty string, which leaves that base alone.
    chosen_ = withAttachBaseOverride(withApiBaseOverride(configFor(name), qEnvironmentVariable("KELO_API_BASE")),
                                     qEnvironmentVariable("KELO_ATTACH_BASE"));
}

KeloEnvConfig& KeloEnvConfig::instance() {
    static KeloEnvConfig config;
    return config;
}

QString KeloEnvConfig::buildEnvName() const { return QStringLiteral(KELO_ENV_NAME); }

const EnvConfig& KeloEnvConfig::getEnvConfig() const { return chosen_; }

bool isLoopbackHost(QStringView host) {
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    QString bare = host.toString();
    // An IPv6 host may come in URL brackets, which the address parser does not accept: "[::1]"
    // becomes "::1".
    if (bare.startsWith(u'[') && bare.endsWith(u']')) bare = bare.mid(1, bare.size() - 2);
    QHostAddress address;
    // Only literal addresses parse and no name is looked up, so a name other than localhost is
    // refused even if it resolves to 127.0.0.1.
    if (!address.setAddress(bare)) return false;
    if (address.isLoopback()) return true;
    // ::ffff:127.0.0.1 and the like.
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped && (v4 >> 24) == 127;
}

Result<void> checkTransportAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return Error::argument(u"not a valid back-end address: " + url.toDisplayString(QUrl::RemoveUserInfo));
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return {};
    if (scheme == u"http") {
        if (isLoopbackHost(url.host())) return {};
        return Error::argument(u"plain HTTP is allowed only to loopback hosts, not to " + url.host());
    }
    // An address with a host but no scheme, such as "//host/x", also ends here.
    return Error::argument(u"unsupported scheme \"" + scheme + u"\" for the back-end");
}

}  // namespace kelo
