/*
 * Checks the choice of back-end addresses by environment name, the overrides laid on them, and the
 * rule on which addresses may carry requests. The development configuration is run against that
 * same rule, so a base moved off loopback without https would fail here. No request is sent; the
 * checks compare strings, object addresses and results.
 */
#include "request/kelo_env_config.h"

#include <gtest/gtest.h>

using kelo::EnvConfig;
using kelo::KeloEnvConfig;

TEST(KeloEnvConfig, names_select_their_environment_and_anything_else_release) {
    // Comparing addresses shows that configFor() hands out the shared object itself, not a copy
    // with equal text.
    EXPECT_EQ(&KeloEnvConfig::configFor(u"test"), &KeloEnvConfig::testConfig());
    EXPECT_EQ(&KeloEnvConfig::configFor(u"development"), &KeloEnvConfig::devConfig());
    EXPECT_EQ(&KeloEnvConfig::configFor(u"pre_release"), &KeloEnvConfig::preReleaseConfig());
    // Names match exactly, case included: "Test" and the short "dev" both fall back to release.
    for (QStringView other : {u"release", u"", u"Test", u"dev", u"production"})
        EXPECT_EQ(&KeloEnvConfig::configFor(other), &KeloEnvConfig::releaseConfig()) << other.toString().toStdString();
}

TEST(KeloEnvConfig, shipped_environments_use_https_except_development_on_loopback) {
    for (const EnvConfig* c : {&KeloEnvConfig::releaseConfig(), &KeloEnvConfig::preReleaseConfig(), &KeloEnvConfig::testConfig()}) {
        EXPECT_TRUE(c->apiBase.startsWith("https://")) << c->apiBase.toStdString();
        EXPECT_TRUE(c->attachBase.startsWith("https://")) << c->attachBase.toStdString();
        // No slash at the end, as requestAddress() puts its own between base and path.
        EXPECT_FALSE(c->apiBase.endsWith('/'));
    }
    EXPECT_EQ(KeloEnvConfig::preReleaseConfig().attachBase, KeloEnvConfig::releaseConfig().attachBase);
    EXPECT_TRUE(kelo::checkTransportAllowed(QUrl(KeloEnvConfig::devConfig().apiBase)).ok());
    EXPECT_TRUE(KeloEnvConfig::devConfig().attachBase.startsWith("https://"));
}

TEST(KeloEnvConfig, api_base_override_replaces_only_the_api_base) {
    const EnvConfig base{QStringLiteral("https://a.example"), QStringLiteral("https://b.example")};
    const EnvConfig o = KeloEnvConfig::withApiBaseOverride(base, QStringLiteral("http://127.0.0.1:9/"));
    // The closing slash is dropped. An empty or blank override counts as none and leaves the base
    // as it was.
    EXPECT_EQ(o.apiBase, "http://127.0.0.1:9");
    EXPECT_EQ(o.attachBase, "https://b.example");
    EXPECT_EQ(KeloEnvConfig::withApiBaseOverride(base, QString()).apiBase, "https://a.example");
    EXPECT_EQ(KeloEnvConfig::withApiBaseOverride(base, QStringLiteral("  ")).apiBase, "https://a.example");
    const EnvConfig a = KeloEnvConfig::withAttachBaseOverride(base, QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(a.attachBase, "http://127.0.0.1:9");
    EXPECT_EQ(a.apiBase, "https://a.example");
    EXPECT_EQ(KeloEnvConfig::withAttachBaseOverride(base, QStringLiteral(" ")).attachBase, "https://b.example");
}

TEST(Transport, loopback_hosts) {
    for (QStringView h : {u"127.0.0.1", u"127.8.9.10", u"::1", u"[::1]", u"localhost", u"LocalHost", u"::ffff:127.0.0.1"})
        EXPECT_TRUE(kelo::isLoopbackHost(h)) << h.toString().toStdString();
    for (QStringView h : {u"10.0.0.1", u"0.0.0.0", u"::", u"128.0.0.1", u"example.com", u"localhost.example.com",
                          u"127.0.0.1.example.com", u""})
        EXPECT_FALSE(kelo::isLoopbackHost(h)) << h.toString().toStdString();
}

TEST(Transport, plain_http_only_to_loopback_and_no_other_scheme) {
    for (const char* ok : {"https://api.example/x", "http://127.0.0.1:18080/api", "http://localhost/api", "http://[::1]:8/x"})
        EXPECT_TRUE(kelo::checkTransportAllowed(QUrl(QString::fromLatin1(ok))).ok()) << ok;
    // The ftp case is on loopback and still refused; "api/x" and the empty text have no scheme at
    // all.
    for (const char* refused : {"http://api.example/x", "http://0.0.0.0:1/x", "http://192.168.1.5/x", "ftp://127.0.0.1/x",
                                "file:///etc/passwd", "data:text/plain,x", "api/x", ""})
        EXPECT_FALSE(kelo::checkTransportAllowed(QUrl(QString::fromLatin1(refused))).ok()) << refused;
}
