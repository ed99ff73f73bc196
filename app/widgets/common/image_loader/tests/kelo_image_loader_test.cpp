/*
 * Runs the loader against a local fixture server and checks both the answers and the number of
 * requests that arrived. Each test gets its own server, empty cache folder and loader from the
 * fixture; fetchNow() turns the asynchronous fetch into a plain call by waiting for the answer.
 * The request count is what tells a cache hit from a second download.
 */
#include "widgets/common/image_loader/kelo_image_loader.h"
#include "widgets/common/kelo_image.h"

#include "fixture_backend/fixture_backend.h"
#include "support/picture_bytes.h"
#include "support/redirect_server.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::fixture;
using namespace std::chrono_literals;

namespace {

QByteArray png(QColor color, QSize size = {8, 8}) { return test::pngBytes(color, size); }

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend_.listen().ok());
        backend_.addRule({.method = "GET", .path = "img/ok.png", .rawBody = png(Qt::green), .contentType = "image/png"});
        backend_.addRule({.method = "GET", .path = "img/missing.png", .status = 404, .rawBody = QByteArray("not found"),
                          .contentType = "text/plain"});
        // A picture cut off in the middle, sent as a whole answer.
        backend_.addRule({.method = "GET", .path = "img/broken.png", .rawBody = png(Qt::red, {64, 64}).left(40),
                          .contentType = "image/png"});
        backend_.addRule({.method = "GET", .path = "img/slow.png", .rawBody = png(Qt::blue), .contentType = "image/png",
                          .delay = 200ms});
        loader_ = std::make_unique<KeloImageLoader>(KeloImageLoaderOptions{.cacheFolder = cache_.path()});
    }
    QUrl url(const QString& path) const { return QUrl(backend_.baseUrl() + u'/' + path); }
    // Waits up to 5 seconds for the answer. A timeout fails the test through EXPECT_TRUE and
    // yields a "no answer" error, so the caller still has a value to look at. EXPECT is used
    // because a gtest ASSERT cannot return from a function with a result.
    Result<QByteArray> fetchNow(const QUrl& u) {
        std::optional<Result<QByteArray>> out;
        QObject receiver;
        loader_->fetch(u).then(&receiver, [&](const Result<QByteArray>& r) { out = r; });
        EXPECT_TRUE(test::waitFor([&] { return out.has_value(); }, 5s));
        return out.value_or(Result<QByteArray>(Error::io("no answer")));
    }

    // Members are destroyed in reverse order, so the loader goes first, while its cache folder and
    // the server still exist.
    FixtureBackend backend_;
    QTemporaryDir cache_;
    std::unique_ptr<KeloImageLoader> loader_;
};

}  // namespace

TEST_F(ImageLoaderTest, a_picture_is_downloaded_once_then_read_from_the_cache) {
    const Result<QByteArray> first = fetchNow(url("img/ok.png"));
    ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
    EXPECT_TRUE(loader_->isCached(url("img/ok.png")));
    const Result<QByteArray> second = fetchNow(url("img/ok.png"));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value(), first.value());
    // Still one request after two fetches: the second answer came from the disk.
    EXPECT_EQ(backend_.requestsTo(u"img/ok.png").size(), 1);
}

TEST_F(ImageLoaderTest, a_404_and_a_broken_picture_are_errors_and_never_cached) {
    const Result<QByteArray> missing = fetchNow(url("img/missing.png"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "HTTP 404");
    // The 40 bytes hold the PNG signature (8) and the complete header chunk (25), so the format is
    // recognised and only the full decode in keloIsPicture() fails. Hence the error kind is Parse
    // and not Io.
    const Result<QByteArray> broken = fetchNow(url("img/broken.png"));
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().kind, Error::Kind::Parse);
    EXPECT_FALSE(loader_->isCached(url("img/missing.png")));
    EXPECT_FALSE(loader_->isCached(url("img/broken.png")));
    EXPECT_FALSE(fetchNow(url("img/broken.png")).ok());
    EXPECT_EQ(backend_.requestsTo(u"img/broken.png").size(), 2);  // asked again, not served from a cache
}

TEST_F(ImageLoaderTest, a_picture_beyond_the_download_bound_is_an_error_and_never_cached) {
    EXPECT_EQ(KeloImageLoaderOptions{}.maxDownloadBytes, 20ll * 1024 * 1024);
    // One flat colour compresses well, so the 307200 bytes of padding alone lift the body over the
    // bound of 262144.
    const QByteArray big = png(Qt::yellow, {1024, 1024}) + QByteArray(300 * 1024, '\0');
    ASSERT_GT(big.size(), 256 * 1024);
    backend_.addRule({.method = "GET", .path = "img/big.png", .rawBody = big, .contentType = "image/png"});
    // The limits are fixed at construction, so a test with other options replaces the fixture's
    // loader and keeps the cache folder.
    loader_ = std::make_unique<KeloImageLoader>(
        KeloImageLoaderOptions{.cacheFolder = cache_.path(), .maxDownloadBytes = 256 * 1024});
    const Result<QByteArray> r = fetchNow(url("img/big.png"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "the picture is larger than 262144 bytes");
    EXPECT_FALSE(loader_->isCached(url("img/big.png")));
    // A picture within the bound still comes.
    EXPECT_TRUE(fetchNow(url("img/ok.png")).ok());
}

// The three fetches run before the event loop turns again, and the server holds its answer for 200
// ms, so the second and third find the key in waiting_ and only add a promise.
TEST_F(ImageLoaderTest, overlapping_fetches_share_one_download) {
    int answers = 0;
    QObject receiver;
    for (int i = 0; i < 3; ++i)
        loader_->fetch(url("img/slow.png")).then(&receiver, [&](const Result<QByteArray>& r) { answers += r.ok(); });
    EXPECT_EQ(loader_->downloadsInFlight(), 1);
    ASSERT_TRUE(test::waitFor([&] { return answers == 3; }, 5s));
    EXPECT_EQ(backend_.requestsTo(u"img/slow.png").size(), 1);
}

TEST_F(ImageLoaderTest, refuses_addresses_outside_the_transport_rules) {
    // Plain http to a host that is not loopback, then two schemes that are neither http nor https,
    // one of them with a loopback host.
    for (const char* address : {"http://files.example/a.png", "ftp://127.0.0.1/a.png", "file:///etc/passwd"}) {
        const Result<QByteArray> r = fetchNow(QUrl(QString::fromLatin1(address)));
        EXPECT_FALSE(r.ok()) << address;
    }
    // fetch() returned before it put anything into waiting_.
    EXPECT_EQ(loader_->downloadsInFlight(), 0);
}

TEST_F(ImageLoaderTest, a_redirect_is_followed_only_where_the_first_address_may_go) {
    test::RedirectServer toLoopback(url(QStringLiteral("img/ok.png")).toString());
    ASSERT_TRUE(fetchNow(QUrl(toLoopback.url())).ok());
    // The one request arrived through the redirect; the second half of the test relies on this
    // count staying at 1.
    EXPECT_EQ(backend_.requestsTo(u"img/ok.png").size(), 1);

    // 0.0.0.0 is no loopback address, so plain http may not go there (on
    // this machine it would reach the same back-end).
    test::RedirectServer elsewhere(QStringLiteral("http://0.0.0.0:%1/img/ok.png").arg(url({}).port()));
    const Result<QByteArray> refused = fetchNow(QUrl(elsewhere.url()));
    EXPECT_FALSE(refused.ok());
    // The first server was asked, so the refusal came at the redirect and not at the first
    // address.
    EXPECT_EQ(elsewhere.requests, 1);
    EXPECT_EQ(backend_.requestsTo(u"img/ok.png").size(), 1) << "the redirect was followed";
    EXPECT_FALSE(loader_->isCached(QUrl(elsewhere.url())));
}

TEST_F(ImageLoaderTest, the_cache_keeps_to_its_size) {
    loader_ = std::make_unique<KeloImageLoader>(KeloImageLoaderOptions{.cacheFolder = cache_.path(), .maxCacheBytes = 1});
    ASSERT_TRUE(fetchNow(url("img/ok.png")).ok());
    ASSERT_TRUE(fetchNow(url("img/slow.png")).ok());
    // With a limit of 1 byte, the trim target is 1 * 3 / 4 = 0, so each store removes every file
    // it can, the new one included. Both fetches still succeed because their bytes are passed on
    // from memory.
    EXPECT_LE(QDir(cache_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ImageLoaderTest, a_kelo_image_shows_the_download_or_its_fallback_in_the_same_box) {
    // The back-end is set for the whole class and its lambda holds this fixture, so the last line
    // of the test clears it again.
    KeloImage::setBackend({.fetch = [this](const QUrl& u) { return loader_->fetch(u); }, .attachBase = backend_.baseUrl()});
    struct Case {
        const char* thumb;
        KeloImage::State state;
    };
    for (const Case& c : {Case{"img/ok.png", KeloImage::State::shown}, Case{"img/missing.png", KeloImage::State::fallback},
                          Case{"img/broken.png", KeloImage::State::fallback}}) {
        KeloImage image({.thumb = QString::fromLatin1(c.thumb), .width = 50, .height = 40, .opacity = 0.5});
        // The answer comes through the event loop, so a new image is still loading here, with no
        // picture but already a state to show.
        EXPECT_EQ(image.state(), KeloImage::State::loading) << c.thumb;
        EXPECT_TRUE(image.image().isNull());
        ASSERT_TRUE(test::waitFor([&] { return image.state() != KeloImage::State::loading; }, 5s)) << c.thumb;
        EXPECT_EQ(image.state(), c.state) << c.thumb;
        // The box keeps its size whether the download or the fallback fills it.
        EXPECT_EQ(image.size(), QSize(50, 40));
        EXPECT_FALSE(image.image().isNull());
        if (c.state == KeloImage::State::shown) {
            // The pixel is pure green despite the opacity of 0.5: image() gives the picture
            // without the fading.
            EXPECT_EQ(image.image().pixelColor(0, 0), QColor(Qt::green));
        }
    }
    KeloImage::setBackend({});
}
