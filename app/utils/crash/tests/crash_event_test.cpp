/*
 * Runs the event filter, the secret scrubber, the stack parser and the DSN parser directly on
 * hand-built values, with no reporter started. Two small builders make events in the nested shape
 * the filter reads, and tables of cases pair inputs with expected results. The stack and DSN tests
 * go from raw text to the parsed form, so they also fix the frame order and the upload URL.
 */
#include "utils/crash/crash_event.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::crash;

namespace {

// The text sits at exception.values[0].value. The type is a fixed "Error", so what the filter
// decides on an event built here comes from the text, including its exception prefix.
Json errorEvent(const QString& text) {
    return Json::object(
        {{QStringLiteral("exception"),
          Json::object({{QStringLiteral("values"), Json::array({Json::object({{QStringLiteral("type"), "Error"},
                                                                              {QStringLiteral("value"), text}})})}})}});
}

// Has no exception at all, so the filter has to fall back to message.formatted.
Json messageEvent(const QString& text) {
    return Json::object({{QStringLiteral("message"), Json::object({{QStringLiteral("formatted"), text}})}});
}

}  // namespace

TEST(CrashBeforeSend, drops_only_socket_exceptions_of_cut_connections) {
    struct Case {
        Json event;
        bool sent;
    } cases[] = {
        {errorEvent(QStringLiteral("SocketException: Broken pipe")), false},
        {errorEvent(QStringLiteral("SocketException: Software caused connection abort (OS Error, errno = 103)")),
         false},
        {errorEvent(QStringLiteral("SocketException: Bad file descriptor")), false},
        {errorEvent(QStringLiteral("SocketException: An existing connection was forcibly closed by the remote host")),
         false},
        {errorEvent(QStringLiteral("SocketException: An established connection was aborted by the software")), false},
        {messageEvent(QStringLiteral("SocketException: Broken pipe")),
         false},  // the message counts when there is no error
        {errorEvent(QStringLiteral("SocketException: Connection refused")), true},
        {errorEvent(QStringLiteral("HttpException: Broken pipe")), true},
        {errorEvent(QStringLiteral("socketexception: broken pipe")), true},  // the match is case-sensitive
        {messageEvent(QStringLiteral("print failed")), true},
        {Json::object(), true},  // neither error nor message: the text is empty
    };
    for (const Case& c : cases) EXPECT_EQ(beforeSend(c.event), c.sent) << eventText(c.event).toStdString();

    // The error's text wins over the message.
    Json both = errorEvent(QStringLiteral("SocketException: Connection refused"));
    // On its own this message would be dropped, as the Broken pipe row above shows. The event is
    // still sent, because the error's "Connection refused" is the text that is matched.
    both.set(QStringLiteral("message"), Json::object({{QStringLiteral("formatted"), "SocketException: Broken pipe"}}));
    EXPECT_TRUE(beforeSend(both));
}

TEST(CrashScrub, secret_keys_are_filtered_at_any_depth_and_other_values_kept) {
    // The first five keys contain a filtered word in different cases and positions: aesKey ends in
    // "key", KELO_USR_TOKEN in "token". storeId and X-Store contain none and must survive.
    const Json data = Json::object({
        {QStringLiteral("KELO_USR_TOKEN"), "abc"},
        {QStringLiteral("password"), "hunter2"},
        {QStringLiteral("Authorization"), "Bearer abc"},
        {QStringLiteral("clientSecret"), "s"},
        {QStringLiteral("aesKey"), "0123"},
        {QStringLiteral("storeId"), qint64(12)},
        {QStringLiteral("request"),
         Json::object({{QStringLiteral("headers"),
                        Json::object({{QStringLiteral("AUTHORIZATION"), "x"}, {QStringLiteral("X-Store"), "12"}})}})},
        {QStringLiteral("list"), Json::array({Json::object({{QStringLiteral("accessToken"), "t"}})})},
    });
    const Json filtered(QStringLiteral("[Filtered]"));
    const Json out = scrubSecrets(data);
    for (const char* key : {"KELO_USR_TOKEN", "password", "Authorization", "clientSecret", "aesKey"})
        EXPECT_EQ(*out.find(QString::fromLatin1(key)), filtered) << key;
    // Compared as a number: scrubbing must not turn a kept value into text.
    EXPECT_EQ(*out.find(u"storeId"), Json(qint64(12)));
    const Json* headers = out.find(u"request")->find(u"headers");
    EXPECT_EQ(*headers->find(u"AUTHORIZATION"), filtered);
    EXPECT_EQ(*headers->find(u"X-Store"), Json("12"));
    EXPECT_EQ(*out.find(u"list")->toArray()[0].find(u"accessToken"), filtered);
    EXPECT_FALSE(Json::write(out).contains("hunter2"));
}

TEST(CrashStack, backtrace_lines_become_frames_outermost_first) {
    const QStringList innermostFirst = {
        QStringLiteral("/usr/bin/kelo-pos(_ZN4kelo5crashEv+0x1a) [0x5555555551aa]"),
        QStringLiteral("/lib/x86_64-linux-gnu/libc.so.6(+0x271ca) [0x7ffff7c271ca]"),
        QStringLiteral("/usr/bin/kelo-pos() [0x400123]"),
        QStringLiteral("not a backtrace line"),
    };
    const Json frames = stackFrames(innermostFirst);
    ASSERT_EQ(frames.toArray().size(), 4u);
    // A line that does not parse is kept whole as the function name.
    EXPECT_EQ(*frames.toArray()[0].find(u"function"), Json("not a backtrace line"));
    // Empty parentheses leave no symbol, yet the address in brackets is still read.
    EXPECT_EQ(*frames.toArray()[1].find(u"instruction_addr"), Json("0x400123"));
    EXPECT_EQ(*frames.toArray()[2].find(u"package"), Json("/lib/x86_64-linux-gnu/libc.so.6"));
    // The mangled _ZN4kelo5crashEv comes out demangled and without its +0x1a offset; the address
    // is the absolute one in the brackets.
    EXPECT_EQ(*frames.toArray()[3].find(u"function"), Json("kelo::crash()"));
    EXPECT_EQ(*frames.toArray()[3].find(u"instruction_addr"), Json("0x5555555551aa"));
}

// The last path segment is the project and anything before it stays in front of /api/: /prefix/7
// becomes /prefix/api/7/envelope/. The key is taken out of the URL.
TEST(CrashDsn, only_https_or_loopback_http_dsns_are_used) {
    struct Case {
        const char* dsn;
        const char* endpoint;  // nullptr: refused
    } cases[] = {
        {"https://0123456789abcdef0123456789abcdef@o1.ingest.sentry.io/42",
         "https://o1.ingest.sentry.io/api/42/envelope/"},
        {"https://key@reports.example.com/prefix/7", "https://reports.example.com/prefix/api/7/envelope/"},
        {"http://key@127.0.0.1:8123/3", "http://127.0.0.1:8123/api/3/envelope/"},
        {"http://key@[::1]:8123/3", "http://[::1]:8123/api/3/envelope/"},
        {"http://key@reports.example.com/3", nullptr},  // clear text to another machine
        {"https://reports.example.com/3", nullptr},     // no key
        {"https://key@reports.example.com/", nullptr},  // no project
        {"ftp://key@127.0.0.1/3", nullptr},
        {"not a dsn", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<Dsn> dsn = parseDsn(QString::fromLatin1(c.dsn));
        if (!c.endpoint) {
            EXPECT_FALSE(dsn) << c.dsn;
            continue;
        }
        // Ends the test before an empty optional could be dereferenced on the next line.
        ASSERT_TRUE(dsn) << c.dsn;
        EXPECT_EQ(dsn->envelopeUrl.toString(), QString::fromLatin1(c.endpoint));
    }
    EXPECT_EQ(parseDsn(QStringLiteral("https://abc@h/1"))->publicKey, QStringLiteral("abc"));
}
