/*
 * Follows KeloImage from a thumb path to painted pixels: the path is resolved to a source, the
 * picture is read and scaled for its box on a worker, and the widget moves from loading to shown
 * or fallback. The backend, the picture caches and the count of decodes in flight are static state
 * shared by the images, so a test installs its backend before it builds a widget and uses files in
 * its own temporary folder. Results come back through the event loop, which is why tests wait on
 * state() or decodesInFlight() before they look at pixels. Fit arithmetic and the previewer's
 * dialog are checked apart from that fixture.
 */
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_route_stack.h"

#include "support/picture_bytes.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {
class ImageTest : public ::testing::Test {
protected:
    // Only the base address is set and no fetch, so a network picture in a test that installs
    // nothing more ends in the fallback.
    void SetUp() override { KeloImage::setBackend({.attachBase = QStringLiteral("https://files.example")}); }
    // The empty backend also replaces a fetch lambda that a test installed, which refers to locals
    // of a test body that has returned by now.
    void TearDown() override { KeloImage::setBackend({}); }
};
}  // namespace

TEST_F(ImageTest, paths_are_resolved_by_their_kind) {
    struct Case {
        QString path;
        QString resolved;
        // The kind expected for the resolved path, not for the path as given.
        KeloImageSource source;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath(QStringLiteral("pick.png"));
    QFile picked(local);
    // Opening for writing creates the file. It stays empty: to count as local, a path needs an
    // existing file, not a readable picture.
    ASSERT_TRUE(picked.open(QIODevice::WriteOnly));
    picked.close();
    const QString tmpMissing = dir.filePath(QStringLiteral("gone.png"));
    // The base and the path are joined by exactly one slash: "goods/2024/a.png" gets one added,
    // "/upload/x.png" keeps its own. An absolute path stays local only if a file is there, so the
    // missing file and the folder itself, which exists but is no file, both go to the base
    // address. Under assets, the images folder gives an asset, while "assets/other/x.png" is left
    // as it is and counts as a file.
    const Case cases[] = {
        {"goods/2024/a.png", "https://files.example/goods/2024/a.png", KeloImageSource::network},
        {"https://cdn.example/x.png", "https://cdn.example/x.png", KeloImageSource::network},
        {"http://127.0.0.1/x.png", "http://127.0.0.1/x.png", KeloImageSource::network},
        {"assets/images/common/default.usr.png", "assets/images/common/default.usr.png", KeloImageSource::asset},
        {"assets/other/x.png", "assets/other/x.png", KeloImageSource::file},
        {local, local, KeloImageSource::file},
        // A folder named tmp inside an attachment path is still an attachment.
        {"brand/tmp/logo.png", "https://files.example/brand/tmp/logo.png", KeloImageSource::network},
        {"upload/x/tmp/", "https://files.example/upload/x/tmp/", KeloImageSource::network},
        // Attachment paths with a leading slash, and absolute paths of no local file.
        {"/upload/x.png", "https://files.example/upload/x.png", KeloImageSource::network},
        {"/tmp/upload/x.png", "https://files.example/tmp/upload/x.png", KeloImageSource::network},
        {tmpMissing, "https://files.example" + tmpMissing, KeloImageSource::network},
        {dir.path(), "https://files.example" + dir.path(), KeloImageSource::network},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeloImage::getOssImgPath(c.path), c.resolved) << c.path.toStdString();
        // The two functions are chained in the order that gives the right kind: a relative
        // attachment path has no scheme to go by until the base is in front of it.
        EXPECT_EQ(KeloImage::sourceOf(KeloImage::getOssImgPath(c.path)), c.source) << c.path.toStdString();
    }
}

TEST_F(ImageTest, an_empty_or_absent_thumb_shows_the_default) {
    // The first value holds nothing, the second holds a null QString. Both must take the default
    // path, so callers need not tell them apart.
    for (const std::optional<QString>& thumb : {std::optional<QString>(), std::optional<QString>(QString())}) {
        KeloImage img({.thumb = thumb});
        // With neither width nor height in the spec, the box is 60 by 60.
        EXPECT_EQ(img.size(), QSize(60, 60));
        EXPECT_EQ(img.state(), KeloImage::State::fallback);
        EXPECT_EQ(img.resolvedPath(), "assets/images/common/default.image.png");
        EXPECT_FALSE(img.image().isNull());
    }
    KeloImage person({.defaultImg = QStringLiteral("assets/images/common/default.usr.png"), .width = 40, .height = 30});
    EXPECT_EQ(person.resolvedPath(), "assets/images/common/default.usr.png");
    EXPECT_EQ(person.size(), QSize(40, 30));
    // A missing file falls back too.
    KeloImage missing({.thumb = QStringLiteral("/nonexistent/x.png")});
    // No such file exists, so the path resolves to the base address, and without a fetch the
    // fallback is there straight after construction.
    EXPECT_EQ(missing.state(), KeloImage::State::fallback);
    EXPECT_FALSE(missing.image().isNull());
    // Without a backend a network picture shows the fallback at once.
    KeloImage::setBackend({});
    KeloImage offline({.thumb = QStringLiteral("https://cdn.example/x.png")});
    EXPECT_EQ(offline.state(), KeloImage::State::fallback);
}

TEST_F(ImageTest, a_local_file_is_read_and_sized_exactly) {
    QTemporaryDir dir;
    // The sides differ so that a swapped width and height would show.
    QImage red(30, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("pick.png"));
    ASSERT_TRUE(red.save(file));
    // Read on a worker the first time; the box has the picture's size at once.
    KeloImage own({.thumb = file, .exactSize = true});
    EXPECT_EQ(own.state(), KeloImage::State::loading);
    EXPECT_TRUE(own.image().isNull());
    EXPECT_EQ(own.size(), QSize(30, 20));
    // A given width wins over the picture's own, and the height still comes from the file: 50 by
    // 20, not the 50 by 33 that keeping the proportions would give.
    KeloImage wide({.thumb = file, .width = 50, .exactSize = true});
    EXPECT_EQ(wide.size(), QSize(50, 20));
    ASSERT_TRUE(test::waitFor([&] { return own.state() == KeloImage::State::shown && wide.state() == KeloImage::State::shown; }));
    EXPECT_EQ(own.size(), QSize(30, 20));
    EXPECT_EQ(own.image().size(), QSize(30, 20));
    // Checked without a further wait: the count must be back at 0 by the time the images are
    // shown.
    EXPECT_EQ(KeloImage::decodesInFlight(), 0);
    // Read once: a later image of it is shown at once, from the cache.
    KeloImage again({.thumb = file, .exactSize = true});
    EXPECT_EQ(again.state(), KeloImage::State::shown);
    EXPECT_EQ(KeloImage::decodesInFlight(), 0);
    // A picture that is no picture falls back once read.
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile bad(junk);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    KeloImage broken({.thumb = junk});
    // Waits for any end of loading rather than for the fallback, so a wrong final state fails in
    // the next check and not by a timeout.
    ASSERT_TRUE(test::waitFor([&] { return broken.state() != KeloImage::State::loading; }));
    EXPECT_EQ(broken.state(), KeloImage::State::fallback);
    EXPECT_FALSE(broken.image().isNull());
}

TEST_F(ImageTest, corners_are_clipped_and_opacity_applies) {
    QTemporaryDir dir;
    QImage blue(50, 50, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(blue.save(file));
    // Paints onto a transparent image and passes DrawChildren alone: with the window background
    // drawn as well, clipped corners would come out opaque. The wait comes first, since an image
    // still loading has no picture to paint.
    auto render = [](KeloImage& w) {
        test::waitFor([&] { return w.state() != KeloImage::State::loading; });
        QImage out(w.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        w.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
        return out;
    };
    KeloImage round({.thumb = file, .width = 50, .height = 50, .radius = 4});
    QImage r = render(round);
    // With radius 4 the arc's centre is at (4, 4). The nearest point of pixel (0, 0) to it is (1,
    // 1), about 4.24 away, so the whole pixel lies outside and its alpha is 0 even with smoothed
    // edges.
    for (QPoint corner : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 49), QPoint(49, 49)}) EXPECT_EQ(qAlpha(r.pixel(corner)), 0);
    EXPECT_EQ(qAlpha(r.pixel(25, 25)), 255);

    // Radii given for single corners leave the others square, so the right-hand corners stay
    // opaque.
    KeloImage left({.thumb = file, .width = 50, .height = 50, .topLeftRadius = 4, .bottomLeftRadius = 4});
    QImage l = render(left);
    EXPECT_EQ(qAlpha(l.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(l.pixel(0, 49)), 0);
    EXPECT_EQ(qAlpha(l.pixel(49, 0)), 255);
    EXPECT_EQ(qAlpha(l.pixel(49, 49)), 255);

    KeloImage faded({.thumb = file, .width = 50, .height = 50, .opacity = 0.6});
    // 0.6 of 255 is 153; the margin of 2 allows for rounding while blending.
    EXPECT_NEAR(qAlpha(render(faded).pixel(25, 25)), 153, 2);
    KeloImage full({.thumb = file, .width = 50, .height = 50, .opacity = 1});
    EXPECT_EQ(qAlpha(render(full).pixel(25, 25)), 255);
}

// A goods tile's picture is scaled for its box once: a repaint draws the kept
// copy, another image of the same picture at that size shares it, and a new
// size or picture scales again.
TEST_F(ImageTest, a_repaint_draws_the_picture_scaled_once) {
    QTemporaryDir dir;
    QImage picture(240, 240, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    const QString file = dir.filePath(QStringLiteral("tea.png"));
    ASSERT_TRUE(picture.save(file));
    QImage other(240, 120, QImage::Format_ARGB32);
    other.fill(Qt::blue);
    const QString otherFile = dir.filePath(QStringLiteral("cake.png"));
    ASSERT_TRUE(other.save(otherFile));
    auto render = [](KeloImage& w) {
        test::waitFor([&] { return w.state() != KeloImage::State::loading; });
        QImage out(w.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        w.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
        return out;
    };
    KeloImage tile({.thumb = file, .width = 84, .height = 84, .radius = 6});
    // Nothing is decoded yet, so there is no scaled copy either.
    EXPECT_TRUE(tile.scaledPicture().isNull());
    // Read and scaled for its box on a worker, before its first paint.
    ASSERT_TRUE(test::waitFor([&] { return tile.state() == KeloImage::State::shown; }));
    EXPECT_EQ(tile.scaledPicture().size(), QSize(84, 84));
    const QImage first = render(tile);
    ASSERT_FALSE(tile.scaledPicture().isNull());
    EXPECT_EQ(tile.scaledPicture().size(), QSize(84, 84));
    // QImage's cache key stands for its pixel data: copies that share the data have the same key,
    // and a newly scaled image gets another. Comparing keys therefore shows whether scaling ran
    // again, which equal pixels could not.
    const qint64 scaled = tile.scaledPicture().cacheKey();
    EXPECT_EQ(first.pixel(42, 42), QColor(Qt::green).rgba());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(render(tile), first);
        EXPECT_EQ(tile.scaledPicture().cacheKey(), scaled) << "repaint " << i << " scaled again";
    }
    // This one has no radius, yet shares the tile's copy: rounding is no part of what the copy is
    // kept by, only the picture and the size are.
    KeloImage neighbour({.thumb = file, .width = 84, .height = 84});
    render(neighbour);
    EXPECT_EQ(neighbour.scaledPicture().cacheKey(), scaled);

    struct Case {
        const char* what;
        QString thumb;
        QSize box;
        QSize pixels;
    };
    // The second row's picture is 240 by 120. To cover 84 by 84 it is scaled by the larger ratio,
    // 84 / 120 = 0.7, which gives 168 by 84; the overhang is kept in the scaled copy and cut off
    // by the box when painted.
    const Case cases[] = {
        {"a larger box", file, {120, 120}, {120, 120}},
        {"another picture", otherFile, {84, 84}, {168, 84}},  // covered: wider than its box
    };
    for (const Case& c : cases) {
        // The casts are needed because brace initialisation does not allow an int variable to
        // narrow to qreal.
        KeloImage img({.thumb = c.thumb, .width = qreal(c.box.width()), .height = qreal(c.box.height())});
        const QImage out = render(img);
        EXPECT_NE(img.scaledPicture().cacheKey(), scaled) << c.what;
        EXPECT_EQ(img.scaledPicture().size(), c.pixels) << c.what;
        // Covering keeps the picture centred, so the middle of the box shows the middle of the
        // source picture.
        EXPECT_EQ(out.pixel(c.box.width() / 2, c.box.height() / 2), img.image().pixel(img.image().width() / 2, img.image().height() / 2))
            << c.what;
    }
}

TEST(KeloImageFit, boxes_for_each_fit) {
    const QRectF box(0, 0, 100, 50);
    const QSizeF pic(200, 200);
    // Cover takes the larger ratio, 100 / 200 = 0.5, so the picture becomes 100 by 100 and is
    // centred at y = (50 - 100) / 2 = -25. Contain takes the smaller, 50 / 200 = 0.25, giving 50
    // by 50 at x = 25. In a box wider than the picture's proportions, fitWidth equals cover and
    // fitHeight equals contain.
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::cover, pic, box), QRectF(0, -25, 100, 100));
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::contain, pic, box), QRectF(25, 0, 50, 50));
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::fill, pic, box), box);
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::fitWidth, pic, box), QRectF(0, -25, 100, 100));
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::fitHeight, pic, box), QRectF(25, 0, 50, 50));
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::none, QSizeF(20, 10), box), QRectF(40, 20, 20, 10));
    // A picture smaller than the box is not enlarged, so it lands where none puts it: x = (100 -
    // 20) / 2 = 40, y = (50 - 10) / 2 = 20.
    EXPECT_EQ(KeloImage::fitRect(KeloBoxFit::scaleDown, QSizeF(20, 10), box), QRectF(40, 20, 20, 10));
}

TEST(KeloImagePreviewer, shows_its_hint_and_opens_the_picture) {
    KeloRouteStack stack;
    auto* page = new QWidget;
    stack.pushPage(page, "/goods");
    auto* previewer = new KeloImagePreviewer({.image = QStringLiteral("assets/images/common/default.brandavatar.png"),
                                              .size = {80, 80}, .position = QPoint(10, 20)},
                                             page);
    auto* bare = new KeloImagePreviewer({.image = QStringLiteral("x.png"), .size = {40, 40}, .hideIcon = true}, page);
    test::showWindow(&stack);
    EXPECT_EQ(previewer->pos(), QPoint(10, 20));
    ASSERT_NE(previewer->hint(), nullptr);
    // x = (80 - 12) / 2 = 34.
    EXPECT_EQ(previewer->hint()->geometry(), QRect(34, 0, 12, 12));  // top centre
    // hideIcon means that no hint is created, so callers must expect null from hint().
    EXPECT_EQ(bare->hint(), nullptr);

    test::tap(previewer);
    ASSERT_EQ(stack.dialogCount(), 1);
    // The dialog is itself the top route of the stack, so the opened picture is searched for below
    // it and not below the page.
    auto* picture = stack.topRoute()->findChild<KeloImage*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(240, 240));  // its own size
    test::tap(&stack, QPoint(5, 5));  // outside the dialog
    EXPECT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }, 1s));
}


// A downloaded picture is decoded and scaled off the UI thread, once for the
// images that ask for the same source and size; the box stays empty until it
// comes, and an image that has gone or shows another path by then drops it.
TEST_F(ImageTest, a_downloaded_picture_comes_decoded_and_scaled_and_a_late_one_is_dropped) {
    const QByteArray png = test::pngBytes(Qt::green, {240, 240});
    int fetches = 0;
    // The future is finished from the start, yet its answer reaches the image through the event
    // loop, so the images below are still loading after construction.
    KeloImage::setBackend({.fetch = [&](const QUrl&) {
        ++fetches;
        return Future<Result<QByteArray>>::ready(Result<QByteArray>(png));
    }});
    const QString url = QStringLiteral("https://cdn.example/tea.png");
    const KeloImageSpec tileSpec{.thumb = url, .width = 84, .height = 84, .radius = 6};
    // On the heap, because it has to be deleted while its decode is under way.
    auto* gone = new KeloImage(tileSpec);
    KeloImage changed(tileSpec), kept(tileSpec);
    KeloImage larger({.thumb = url, .width = 120, .height = 120});
    for (KeloImage* img : {gone, &changed, &kept, &larger}) EXPECT_EQ(img->state(), KeloImage::State::loading);

    QTemporaryDir dir;
    QImage red(30, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString local = dir.filePath(QStringLiteral("pick.png"));
    ASSERT_TRUE(red.save(local));
    // Runs after the downloads' answers started the decodes, before any decode
    // can answer (its answer is posted after this).
    int underWay = -1;
    QMetaObject::invokeMethod(qApp, [&] {
        // Read before setThumb, which starts a decode of the local file that must not be counted
        // here.
        underWay = KeloImage::decodesInFlight();
        delete gone;
        changed.setThumb(local);
    }, Qt::QueuedConnection);
    // The count alone would not do: it is also 0 before the first decode starts, and the wait
    // would end at once.
    ASSERT_TRUE(test::waitFor([&] { return underWay >= 0 && KeloImage::decodesInFlight() == 0; }));
    // Three images ask for 84 by 84 and share one decode; the 120 by 120 one needs its own.
    EXPECT_EQ(underWay, 2) << "one decode for each size of the one source";
    // Only decodes are shared. Each of the four images fetches for itself, although the address is
    // the same.
    EXPECT_EQ(fetches, 4);
    ASSERT_TRUE(test::waitFor(
        [&] { return kept.state() == KeloImage::State::shown && larger.state() == KeloImage::State::shown; }));

    // The late picture did not replace the path shown since.
    EXPECT_EQ(changed.state(), KeloImage::State::shown);
    EXPECT_EQ(changed.resolvedPath(), local);
    // 30 by 20 is the local file's size; the late download would have left 240 by 240.
    EXPECT_EQ(changed.image().size(), QSize(30, 20));

    // Scaled for its box before its first paint, and the paint (once faded
    // in) keeps it.
    ASSERT_TRUE(test::waitForAnimationsAtRest(&kept));
    const qint64 scaled = kept.scaledPicture().cacheKey();
    EXPECT_EQ(kept.scaledPicture().size(), QSize(84, 84));
    EXPECT_EQ(larger.scaledPicture().size(), QSize(120, 120));
    QImage out(kept.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    kept.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(kept.scaledPicture().cacheKey(), scaled);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(out.pixel(42, 42) & 0x00FFFFFF, QColor(Qt::green).rgb() & 0x00FFFFFF);
}

TEST_F(ImageTest, a_download_that_is_no_picture_shows_the_fallback) {
    // The download itself succeeds; that the bytes are no picture comes out only when they are
    // decoded.
    KeloImage::setBackend({.fetch = [](const QUrl&) {
        return Future<Result<QByteArray>>::ready(Result<QByteArray>(QByteArray("<html>not found</html>")));
    }});
    KeloImage img({.thumb = QStringLiteral("https://cdn.example/x.png"), .width = 84, .height = 84});
    ASSERT_TRUE(test::waitFor([&] { return img.state() != KeloImage::State::loading; }));
    EXPECT_EQ(img.state(), KeloImage::State::fallback);
    EXPECT_FALSE(img.image().isNull());
    EXPECT_EQ(KeloImage::decodesInFlight(), 0);
}

// A prepared local picture is decoded and scaled on a worker: the first image
// that shows it takes both from the caches (the file changed since is not
// read again).
TEST_F(ImageTest, a_prepared_picture_is_painted_from_the_caches) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prepared.png"));
    QImage green(240, 240, QImage::Format_ARGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(file));
    const KeloImageSpec spec{.thumb = file, .width = 88, .height = 88, .fit = KeloBoxFit::cover, .exactSize = true};
    KeloImage::prepare(spec);
    // prepare() counts its decode before it returns, so the number can be checked without running
    // the event loop.
    EXPECT_EQ(KeloImage::decodesInFlight(), 1);
    KeloImage::prepare(spec);
    EXPECT_EQ(KeloImage::decodesInFlight(), 1) << "one decode for one source and size";
    ASSERT_TRUE(test::waitFor([] { return KeloImage::decodesInFlight() == 0; }));
    QImage blue(240, 240, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // From here the file is blue, so green pixels below can only come from the caches.
    ASSERT_TRUE(blue.save(file));

    KeloImage img(spec);
    // No wait before this: the picture must be there as soon as the image is constructed.
    EXPECT_EQ(img.image().pixel(10, 10), QColor(Qt::green).rgba());
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    img.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(img.scaledPicture().size(), QSize(88, 88));
    EXPECT_EQ(out.pixel(44, 44), QColor(Qt::green).rgba());
}

// A picture shown first in another box is prepared again for the new one:
// its copy scaled for that box is what spares the first such image's paint.
TEST_F(ImageTest, a_picture_read_for_another_box_is_prepared_for_the_new_one) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fallback.png"));
    QImage green(240, 240, QImage::Format_ARGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(file));
    // Leaves the decoded picture in the cache together with a copy for 40 by 40 only.
    KeloImage small({.thumb = file, .width = 40, .height = 40});
    ASSERT_TRUE(test::waitFor([&] { return small.state() == KeloImage::State::shown; }));
    const KeloImageSpec tile{.thumb = file, .width = 88, .height = 88, .fit = KeloBoxFit::cover, .exactSize = true};
    KeloImage::prepare(tile);
    EXPECT_EQ(KeloImage::decodesInFlight(), 1) << "the 88 box has no scaled copy yet";
    ASSERT_TRUE(test::waitFor([] { return KeloImage::decodesInFlight() == 0; }));
    KeloImage::prepare(tile);
    // A prepare() with nothing left to do must not start a decode.
    EXPECT_EQ(KeloImage::decodesInFlight(), 0) << "both the picture and its copy for the box are kept";
    KeloImage img(tile);
    EXPECT_EQ(img.state(), KeloImage::State::shown);
    EXPECT_FALSE(img.image().isNull());
}
