// Every back-end path that the application's API classes use is answered by
// the demo store, except those waiting for a subsystem that is not built
// yet (waiting_paths.txt, each with that subsystem). The list only shrinks:
// a path on it that the demo answers, or that the sources no longer use,
// fails too. The paths are read from the application's sources as this
// test runs (api_paths.h says how), and the demo store runs in-process as
// the demo run starts it, seeded from the demo folder.
#include "api_paths.h"
#include "demo_store/demo_push.h"
#include "demo_store/demo_store.h"
#include "fixture_backend/fixture_backend.h"
#include "support/test_support.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_coverage_test {

test::SourceFile source(const char* name, const char16_t* text) { return {QString::fromLatin1(name), QString::fromUtf16(text)}; }

TEST(ApiPathsTest, paths_are_read_in_every_spelling_the_sources_use_and_comments_are_not) {
    const QStringList found = test::apiPathsIn({source("a.cpp", uR"src(
        // GET "api/comment/only" is described here, not called.
        /* "api/block/comment" */
        const QString kOne = u"api/one/v1/get"_s;
        call(QStringLiteral("//api/two/v1/list"), "not a path", "apix/v1/no");
        post(shop ? "api/three/v1/shop" : "api/three/v1/order", body);
        const char* raw = R"({"note": "// not a comment"})"; get("api/after/raw");
        QString message = u"api/with space"_s;
    )src")});
    EXPECT_EQ(found, (QStringList{u"api/after/raw"_s, u"api/one/v1/get"_s, u"api/three/v1/order"_s,
                                  u"api/three/v1/shop"_s, u"api/two/v1/list"_s}));
}

TEST(ApiPathsTest, a_prefix_and_the_endpoints_handed_to_its_helpers_make_paths) {
    const QStringList found = test::apiPathsIn({
        source("printer_api.cpp", uR"src(
            const QString kBase = u"api/printer/"_s;
            QString path(const char* name) { return kBase + QLatin1StringView(name); }
            Future<bool> submit(const QString& action, const QList<qint64>& ids) const {
                return request(kBase + action, ids);
            }
            void a() { get(path("list")); submit(u"taskReprint"_s, ids); path(variable); }
        )src"),
        source("handover_api.cpp", uR"src(
            QString handoverPath(const char* endpoint) {
                return QStringLiteral("api/handover/") + QLatin1StringView(endpoint);
            }
            template <typename T>
            Future<Result<T>> handoverCall(KeloHttpMethod method, const char* endpoint, const Json& data = {}) {
                return apiCall<T>(handoverPath(endpoint), method, data);
            }
            void b() { handoverCall<BaseApiModelEx<Resp<int>>>(KeloHttpMethod::get, "open", {}); }
        )src"),
        source("order_api.cpp", uR"src(
            Future<Result<X>> OrderApi::regions(const QString& level, std::optional<qint64> code) const {
                return apiCall<X>(QStringLiteral("api/address/") + level, KeloHttpMethod::get);
            }
        )src"),
        source("region_dialog.cpp", uR"src(
            void c() { api_.regions(QStringLiteral("province")); self->api_.regions(u"city"_s, 3); }
        )src"),
        // Another file's function of the same name is no helper of the prefix.
        source("other.cpp", uR"src( void d() { path("elsewhere"); handoverPath("elsewhere"); } )src"),
    });
    EXPECT_EQ(found, (QStringList{u"api/address/city"_s, u"api/address/province"_s, u"api/handover/open"_s,
                                  u"api/printer/list"_s, u"api/printer/taskReprint"_s}));
}

// The waiting list: each line a path and the subsystem that will answer it.
struct Waiting {
    std::map<QString, QString> subsystems;  // path -> subsystem
    QStringList problems;
};

Waiting readWaiting(const QString& fileName) {
    Waiting w;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        w.problems << u"cannot read %1"_s.arg(fileName);
        return w;
    }
    static const QRegularExpression line(uR"re(^(\S+)\s+(\S.*?)\s*$)re"_s);
    int number = 0;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++number;
        const QString text = raw.trimmed();
        if (text.isEmpty() || text.startsWith(u'#')) continue;
        const auto m = line.match(text);
        if (!m.hasMatch()) {
            w.problems << u"line %1 names no subsystem: %2"_s.arg(number).arg(text);
            continue;
        }
        if (w.subsystems.count(m.captured(1))) w.problems << u"listed twice: %1"_s.arg(m.captured(1));
        w.subsystems[m.captured(1)] = m.captured(2);
    }
    return w;
}

class DemoCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.listen().ok());
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        auto installed = store->install();
        ASSERT_TRUE(installed.ok()) << installed.error().message.toStdString();
        push = std::make_unique<demo::DemoPush>(*store);  // its rules, as the demo run has them; not connected
    }

    // Whether the demo answers the path with anything but its "no fixture"
    // 404, by GET or else by POST with an empty object.
    std::map<QString, bool> answered(const QStringList& paths) {
        std::map<QString, bool> out;
        int pending = 0;
        auto ask = [&](const QString& path, bool post) {
            QNetworkRequest request(QUrl(backend.baseUrl() + u'/' + path));
            request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
            request.setTransferTimeout(30000);
            QNetworkReply* reply = post ? network.post(request, QByteArray("{}")) : network.get(request);
            ++pending;
            QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, path, post] {
                --pending;
                reply->deleteLater();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const bool noFixture =
                    status == 404 && reply->readAll().contains(QByteArray("no fixture"));
                out[path] = out[path] || !noFixture;
                if (noFixture && !post) next.append(path);
            });
        };
        for (const QString& path : paths) ask(path, false);
        EXPECT_TRUE(test::waitFor([&] { return pending == 0; }, std::chrono::seconds(50)));
        const QStringList again = std::exchange(next, {});
        for (const QString& path : again) ask(path, true);
        EXPECT_TRUE(test::waitFor([&] { return pending == 0; }, std::chrono::seconds(50)));
        return out;
    }

    fixture::FixtureBackend backend;
    std::unique_ptr<demo::DemoStore> store;
    std::unique_ptr<demo::DemoPush> push;
    QNetworkAccessManager network;
    QStringList next;
};

TEST_F(DemoCoverageTest, the_demo_answers_every_path_of_the_api_classes_but_the_listed_waiting_ones) {
    const QStringList paths = test::apiPathsIn(test::appSources(QStringLiteral(KELO_APP_SOURCE_DIR)));
    // The reading works on the real sources: plain paths and composed ones.
    ASSERT_GT(paths.size(), 200);
    for (const QString& known : {u"api/order/v1/order/accept"_s, u"api/store/v1/assistant/handover/padCashStoreHandoverNew"_s,
                                 u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
                                 u"api/common/v1/address/province"_s, u"api/store/v1/assistant/desk/desk-area"_s})
        EXPECT_TRUE(paths.contains(known)) << known.toStdString();

    const Waiting waiting = readWaiting(QStringLiteral(KELO_WAITING_PATHS));
    for (const QString& problem : waiting.problems) ADD_FAILURE() << problem.toStdString();

    const std::map<QString, bool> answers = answered(paths);
    QStringList unanswered, nowAnswered, gone, stillWaiting;
    for (const QString& path : paths) {
        const bool listed = waiting.subsystems.count(path) > 0;
        const bool answers_ = answers.at(path);
        if (!answers_ && !listed) unanswered << path;
        if (answers_ && listed) nowAnswered << path;
        if (!answers_ && listed) stillWaiting << path;
    }
    for (const auto& [path, subsystem] : waiting.subsystems)
        if (!paths.contains(path)) gone << path;

    std::map<QString, QStringList> bySubsystem;
    for (const QString& path : stillWaiting) bySubsystem[waiting.subsystems.at(path)] << path;
    std::cout << "Paths waiting for an unbuilt subsystem: " << stillWaiting.size() << " of " << paths.size() << '\n';
    for (const auto& [subsystem, list] : bySubsystem) {
        std::cout << "  " << subsystem.toStdString() << " (" << list.size() << ")\n";
        for (const QString& path : list) std::cout << "    " << path.toStdString() << '\n';
    }

    EXPECT_TRUE(unanswered.isEmpty()) << "the demo store does not answer these (answer them, or list them with "
                                         "their subsystem in waiting_paths.txt):\n  "
                                      << unanswered.join(u"\n  "_s).toStdString();
    EXPECT_TRUE(nowAnswered.isEmpty()) << "answered now; take them off waiting_paths.txt:\n  "
                                       << nowAnswered.join(u"\n  "_s).toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "no longer used by the sources; take them off waiting_paths.txt:\n  "
                                << gone.join(u"\n  "_s).toStdString();
}

}  // namespace demo_coverage_test
