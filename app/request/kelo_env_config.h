#pragma once
// Which back-end the application talks to.
//
// Four environments are built in; the build picks one by name (the CMake cache
// variable KELO_ENV: "release", "pre_release", "test" or "development"; empty
// or any other name selects "release"). Their host names are build settings
// too (KELO_RELEASE_API_BASE, KELO_DEV_API_BASE ...; see app/request/CMakeLists.txt).
//
// At run time the environment variable KELO_API_BASE, when set and not empty,
// replaces the chosen environment's API base (scheme, host and port, no
// trailing slash). The demo run and end-to-end tests use it to point the
// application at the fixture back-end on loopback; KELO_ATTACH_BASE likewise
// replaces the attachment base, so the demo's pictures come from loopback
// too and no picture is asked of another host.
//
// Plain HTTP is allowed only to loopback hosts (127.0.0.0/8, ::1, localhost):
// every request carries the sign-in token, which must never cross a network in
// the clear. The HTTP client refuses any other http:// address.
//
//   const kelo::EnvConfig& env = kelo::KeloEnvConfig::instance().getEnvConfig();
//   QString image = env.attachBase + u'/' + relativePath;
#include "utils/result.h"

#include <QString>
#include <QStringView>
#include <QUrl>

namespace kelo {

struct EnvConfig {
    QString apiBase;     // scheme and host of the back-end API, no trailing slash
    QString attachBase;  // scheme and host of the attachment (image) storage
};

class KeloEnvConfig {
public:
    static constexpr QStringView defaultEnvName = u"release";

    static KeloEnvConfig& instance();

    // The environment name fixed when the application was built ("" selects
    // the default).
    QString buildEnvName() const;
    // The chosen environment, with the KELO_API_BASE and KELO_ATTACH_BASE
    // overrides applied. Read
    // once, on first use.
    const EnvConfig& getEnvConfig() const;

    // The environment that a name selects: "test", "development" and
    // "pre_release" their own, every other name (and "") release. Exact,
    // case-sensitive comparison.
    static const EnvConfig& configFor(QStringView name);
    static const EnvConfig& releaseConfig();
    static const EnvConfig& preReleaseConfig();
    static const EnvConfig& testConfig();
    static const EnvConfig& devConfig();

    // `config` with its API base replaced by `override` when that is not empty
    // (a trailing slash is dropped).
    static EnvConfig withApiBaseOverride(EnvConfig config, const QString& override);
    // The same for the attachment base.
    static EnvConfig withAttachBaseOverride(EnvConfig config, const QString& override);
    // The default goods picture, on the release storage whatever the build's
    // environment (KELO_ATTACH_BASE, when set, moves it as it moves the rest).
    static QString defaultGoodsThumb();

private:
    KeloEnvConfig();
    EnvConfig chosen_;
};

// 127.0.0.0/8, ::1 (also as an IPv4-mapped address) and "localhost".
bool isLoopbackHost(QStringView host);
// Whether a request may be sent to `url`: https to any host, http only to a
// loopback host, nothing else (no file:, no ftp:, no address without a host).
Result<void> checkTransportAllowed(const QUrl& url);

}  // namespace kelo
