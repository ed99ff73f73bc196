// Pictures of print items fetched from loopback peers: a good picture is
// decoded; a refusal, a page that is no picture, a cut-off file, a file over
// the size cap and a server that never answers fail with the picture texts
// within the caps; a ticket's picture comes over plain http from its host,
// but a redirect is followed only to https or this machine, never to a file.
// The network access ends with the engine, whatever copies of the fetch the
// jobs hold, and a job whose picture never comes keeps nothing alive.
#include "fixture_backend/fixture_backend.h"
#include "services/printer/kelo_printer_image_fetcher.h"
#include "support/redirect_server.h"
#include "support/test_support.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using printer_image::Use;

namespace {

QByteArray fetchPng(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Result<QImage> fetched(const PrintPictureFetch& fetch, const QString& url, Use use) {
    std::optional<Result<QImage>> out;
    QObject receiver;
    fetch(url, use).then(&receiver, [&](const Result<QImage>& r) { out = r; });
    EXPECT_TRUE(test::waitFor([&] { return out.has_value(); }, 15s)) << url.toStdString();
    return out.value_or(Result<QImage>(Error::io(u"never answered"_s)));
}

class PrinterImageFetchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.listen().ok()); }
    QString url(const char* path) const { return backend.baseUrl() + u"/"_s + QLatin1String(path); }
    int requestsTo(const char* path) const {
        int n = 0;
        for (const auto& r : backend.requests()) n += r.path.endsWith(QLatin1String(path)) ? 1 : 0;
        return n;
    }

    fixture::FixtureBackend backend;
    QObject engine;  // the print engine the fetcher's network belongs to
};

TEST_F(PrinterImageFetchTest, failures_end_with_the_picture_texts_within_the_caps) {
    const QByteArray picture = fetchPng(QSize(40, 30));
    backend.addRule({.method = "GET", .path = u"img/good.png"_s, .rawBody = picture, .contentType = "image/png"});
    backend.addRule({.method = "GET", .path = u"img/missing.png"_s, .status = 404, .rawBody = QByteArray("no")});
    backend.addRule({.method = "GET", .path = u"img/page.png"_s, .rawBody = QByteArray("<html>hello</html>"),
                     .contentType = "text/html"});
    backend.addRule({.method = "GET", .path = u"img/cut.png"_s, .rawBody = picture, .contentType = "image/png",
                     .action = fixture::FixtureAction::Truncate});
    backend.addRule({.method = "GET", .path = u"img/huge.png"_s, .rawBody = QByteArray(300 * 1024, 'x'),
                     .contentType = "image/png"});
    backend.addRule({.method = "GET", .path = u"img/never.png"_s, .action = fixture::FixtureAction::Stall});
    // Small caps, so the oversized and the endless download are quick to show.
    const PrintPictureFetch fetch = printerImageFetcher(&engine, {.maxBytes = 64 * 1024, .timeout = 500ms});

    Result<QImage> good = fetched(fetch, url("img/good.png"), Use::receipt);
    ASSERT_TRUE(good.ok()) << good.error().message.toStdString();
    EXPECT_EQ(good->size(), QSize(40, 30));

    struct Case {
        const char* path;
        Use use;
        const char* text;  // how the message begins
    };
    const Case cases[] = {
        {"img/missing.png", Use::receipt, "Failed to load image: HTTP 404"},
        {"img/missing.png", Use::label, "Failed to load image"},
        {"img/page.png", Use::receipt, "Unsupported or invalid printer image"},
        {"img/page.png", Use::label, "Failed to decode image"},
        {"img/cut.png", Use::receipt, "Failed to load image"},
        {"img/huge.png", Use::receipt, "Failed to load image"},
        {"img/never.png", Use::label, "Failed to load image"},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        Result<QImage> r = fetched(fetch, url(c.path), c.use);
        ASSERT_FALSE(r.ok()) << c.path;
        EXPECT_TRUE(r.error().message.startsWith(QString::fromUtf8(c.text)))
            << c.path << ": " << r.error().message.toStdString();
        EXPECT_LT(clock.elapsed(), 3000) << c.path;
    }
}

TEST_F(PrinterImageFetchTest, a_redirect_is_followed_only_to_a_loopback_address) {
    backend.addRule({.method = "GET", .path = u"img/here.png"_s, .rawBody = fetchPng(QSize(8, 8)), .contentType = "image/png"});
    const PrintPictureFetch fetch = printerImageFetcher(&engine);

    test::RedirectServer toLoopback(url("img/here.png"));
    Result<QImage> followed = fetched(fetch, toLoopback.url(), Use::label);
    ASSERT_TRUE(followed.ok()) << followed.error().message.toStdString();
    EXPECT_EQ(followed->size(), QSize(8, 8));
    EXPECT_EQ(requestsTo("img/here.png"), 1);

    // 0.0.0.0 is no loopback address, so the plain download may not go
    // there (on this machine it would reach the same back-end).
    test::RedirectServer elsewhere(u"http://0.0.0.0:%1/img/here.png"_s.arg(QUrl(backend.baseUrl()).port()));
    Result<QImage> refused = fetched(fetch, elsewhere.url(), Use::receipt);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.startsWith(u"Failed to load image"_s)) << refused.error().message.toStdString();
    EXPECT_EQ(elsewhere.requests, 1);
    EXPECT_EQ(requestsTo("img/here.png"), 1) << "the redirect was not followed";

    // Nor to a file of this machine, under any picture use.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"secret.png"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fetchPng(QSize(4, 4)));
    }
    test::RedirectServer toFile(QUrl::fromLocalFile(file).toString());
    for (Use use : {Use::receipt, Use::label}) {
        Result<QImage> local = fetched(fetch, toFile.url(), use);
        ASSERT_FALSE(local.ok());
        EXPECT_TRUE(local.error().message.startsWith(u"Failed to load image"_s)) << local.error().message.toStdString();
    }
    EXPECT_EQ(toFile.requests, 2);
}

TEST_F(PrinterImageFetchTest, a_ticket_picture_is_fetched_over_plain_http_from_any_host) {
    // The back-end's picture links are plain http on hosts of their own;
    // 0.0.0.0 stands for such a host (it is no loopback address, and on this
    // machine it reaches the local back-end).
    backend.addRule({.method = "GET", .path = u"img/logo.png"_s, .rawBody = fetchPng(QSize(12, 6)), .contentType = "image/png"});
    const QString address = u"http://0.0.0.0:%1/img/logo.png"_s.arg(QUrl(backend.baseUrl()).port());
    for (Use use : {Use::receipt, Use::label}) {
        Result<QImage> picture = fetched(printerImageFetcher(&engine), address, use);
        ASSERT_TRUE(picture.ok()) << picture.error().message.toStdString();
        EXPECT_EQ(picture->size(), QSize(12, 6));
    }
    EXPECT_EQ(requestsTo("img/logo.png"), 2);
    // Other schemes stay refused without a request.
    EXPECT_FALSE(fetched(printerImageFetcher(&engine), u"ftp://127.0.0.1/img/logo.png"_s, Use::receipt).ok());
    EXPECT_FALSE(fetched(printerImageFetcher(&engine), u"file:///etc/hostname"_s, Use::receipt).ok());
}

// A job keeps its copy of the fetch while its picture downloads; the engine
// goes meanwhile (the application ends). The network access goes with the
// engine, the download ends as a failed picture, and the copy fails at once
// afterwards without making a network access of its own.
TEST_F(PrinterImageFetchTest, the_network_access_ends_with_its_engine_whatever_copies_the_jobs_hold) {
    backend.addRule({.method = "GET", .path = u"img/slow.png"_s, .action = fixture::FixtureAction::Stall});
    auto owner = std::make_unique<QObject>();
    PrintPictureFetch copy = printerImageFetcher(owner.get());
    std::optional<Result<QImage>> out;
    QObject receiver;
    copy(url("img/slow.png"), Use::receipt).then(&receiver, [&](const Result<QImage>& r) { out = r; });
    ASSERT_TRUE(test::waitFor([&] { return requestsTo("img/slow.png") == 1; }));
    QPointer<QNetworkAccessManager> network = owner->findChild<QNetworkAccessManager*>();
    ASSERT_TRUE(network) << "made under its engine";

    owner.reset();
    EXPECT_FALSE(network) << "kept alive by the job's copy of the fetch";
    ASSERT_TRUE(test::waitFor([&] { return out.has_value(); }, 5s)) << "the download's job never heard";
    ASSERT_FALSE(out->ok());
    EXPECT_TRUE(out->error().message.startsWith(u"Failed to load image"_s)) << out->error().message.toStdString();

    Result<QImage> after = fetched(copy, url("img/slow.png"), Use::label);
    ASSERT_FALSE(after.ok());
    EXPECT_EQ(after.error().message, u"Failed to load image"_s);
    EXPECT_EQ(requestsTo("img/slow.png"), 1) << "nothing is downloaded once the engine is gone";
}

// A job with a picture whose fetch never answers: once nobody waits for the
// job, nothing of it is left (its steps held themselves, and with them the
// job and the fetch with its network access).
TEST_F(PrinterImageFetchTest, a_job_whose_picture_never_comes_keeps_nothing_alive) {
    auto held = std::make_shared<int>(0);  // stands for what the fetch owns
    const std::weak_ptr<int> alive = held;
    int asked = 0;
    PrintPictureFetch never = [held, &asked](const QString&, Use) {
        ++asked;
        return Promise<Result<QImage>>().future();  // its answer never comes
    };
    held.reset();
    PrintInfoFromMqtt job;
    job.type = 0;
    job.num = 1;
    job.paperType = 1;
    job.body = QString::fromUtf8(Json::write(Json::array(
        {Json::object({{"open", true}, {"value", "https://img.example/logo.png"}, {"isIMG", true}}),
         Json::object({{"open", true}, {"value", "Thank you"}})})));
    {
        std::optional<Result<QByteArray>> bytes;
        QObject waiting;
        print_data::printByteDataGet(job, u"前台打印机"_s, std::nullopt, never)
            .then(&waiting, [&](const Result<QByteArray>& r) { bytes = r; });
        never = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return asked == 1; })) << "the picture was asked for";
        test::spin(50ms);
        EXPECT_FALSE(bytes.has_value());
    }
    test::spin(50ms);
    EXPECT_TRUE(alive.expired()) << "the job and its fetch are kept by the job's own picture steps";
}

}  // namespace
