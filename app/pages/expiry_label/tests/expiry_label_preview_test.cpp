// The label preview: what each element shows (its content, the samples per
// key and language, labels and names), where it lands at either size, the
// half turn, the bar pattern, and the template pictures: fetched once per
// address and size, black and white, multiplied onto the label, and an
// empty box for a picture that is missing or damaged.
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "pages/expiry_label/expiry_label_preview.h"
#include "services/printer/kelo_print_data_processor.h"
#include "services/printer/kelo_printer_manager.h"
#include "api_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// The parse result is dereferenced without a check, so the literal must be valid JSON. The key is
// passed apart from it because a template maps each key to its element's settings.
ExpiryLabelTemplateStyle element(const QString& key, const char* json) {
    return ExpiryLabelTemplateStyle::read(key, *Json::parse(QByteArray(json)));
}

// A template of one size from its elements' JSON.
ExpiryLabelPrintState stateOf(qint64 paperType, const char* printLabelInfo) {
    ExpiryLabelPrintState s;
    s.paperType = paperType;
    // The elements' JSON is spliced in as the printLabelInfo of a minimal template, so the tests
    // also cover how fromJson reads loose values, such as "open" given as 1 or as "1".
    s.templ = *ExpiryLabelTemplateResp::fromJson(
        *Json::parse(QByteArray(QByteArray(R"({"id":1,"printLabelInfo":)") + printLabelInfo + QByteArray("}"))));
    return s;
}

// The locale is one shared setting. The destructor puts back zh, not the locale found at
// construction, so later tests start from zh, but an inner guard would not restore an outer one.
struct LocaleGuard {
    explicit LocaleGuard(AppLocale l) { LocaleSettings::instance().setLocale(l); }
    ~LocaleGuard() { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

}  // namespace

TEST(ExpiryLabelPreviewText, elements_show_their_content_or_the_sample_behind_their_label) {
    struct Case {
        AppLocale locale;
        const char* key;
        const char* json;
        const char16_t* shown;
    };
    // The label goes before the content, the name stands in when there is no label, and hideLabel
    // drops both. A value replaces the sample with what follows its first colon: label "L" and
    // value "a:b:c" give "Lb:c". An empty rest still counts as content, so "_value" is not
    // consulted then. timeFormat picks the parts of the sample moment 2025-08-05 10:28: 0 is the
    // whole, 2 the date, 3 month and day, 7 month, day and time.
    const Case cases[] = {
        {AppLocale::zh, "goodsName", R"({"label":"品名:"})", u"品名:厚顶芋泥奶茶"},
        {AppLocale::zh, "goodsName", R"({"label":"品名:","hideLabel":1})", u"厚顶芋泥奶茶"},
        {AppLocale::en, "goodsName", R"({"name":"Name "})", u"Name Taro Milk Tea"},
        {AppLocale::zh, "expiryReminder", R"({"name":"提醒"})", u"提醒2小时"},
        {AppLocale::en, "expiryReminder", R"({})", u"2 hr"},
        {AppLocale::zh, "goodsName", R"({"label":"L","value":"a:b:c"})", u"Lb:c"},
        {AppLocale::zh, "goodsName", R"({"value":"品名:","_value":"x"})", u""},  // after the colon, even empty
        {AppLocale::zh, "saveType", R"({"_value":"常温"})", u"常温"},
        {AppLocale::zh, "shelfLift", R"({})", u"24小时"},
        {AppLocale::zh, "shelfLife", R"({"name":"保质期"})", u"保质期保质期"},  // no sample: the name, twice
        {AppLocale::zh, "labelName", R"({"label":"不显示"})", u"效期标签"},
        {AppLocale::en, "customText", R"({"label":"x"})", u"Custom text content"},
        {AppLocale::zh, "barCode", R"({})", u"6901234567890"},
        {AppLocale::zh, "expireDate", R"({"timeFormat":2})", u"2025-08-05"},
        {AppLocale::zh, "expireDate", R"({"timeFormat":7,"label":"到期:","name":"n"})", u"到期:08-05 10:28"},
        {AppLocale::zh, "printTime", R"({"timeFormat":0,"name":"制作"})", u"2025-08-05 10:28"},
        {AppLocale::zh, "printTime", R"({"timeFormat":3,"label":"制作:","hideLabel":1})", u"08-05"},
        {AppLocale::en, "operator", R"({"hideLabel":1})", u"Li Ming"},
    };
    for (const Case& c : cases) {
        // The guard lives for one pass of the loop, so each case sets its own locale before
        // displayText() picks the sample's language.
        LocaleGuard locale(c.locale);
        SCOPED_TRACE(std::string(c.key) + " " + c.json);
        EXPECT_EQ(element(QString::fromLatin1(c.key), c.json).displayText(), QString::fromUtf16(c.shown));
    }
}

TEST(ExpiryLabelPreviewLayout, elements_land_in_their_boxes_in_order_and_turn_with_the_print_setting) {
    // The picture loader is empty, which is enough because the templates in the layout tests have
    // no picture element.
    ExpiryLabelPreview preview({});
    preview.setState(stateOf(11, R"({"printerSet":{"open":1,"value":"2"},
        "goodsName":{"open":1,"x":16,"y":240,"w":160,"h":30,"zIndex":3},
        "saveType":{"open":0,"zIndex":0},
        "labelName":{"open":"1","zIndex":2},
        "customText":{"open":1,"value":"a\r\nb\rc","zIndex":2}})"));
    EXPECT_EQ(preview.size(), QSize(180, 264));
    EXPECT_TRUE(preview.turned());
    ASSERT_EQ(preview.placed().size(), 3);  // the setting and the closed element are not drawn
    EXPECT_EQ(preview.placed()[0].style.key, u"labelName"_s);
    EXPECT_EQ(preview.placed()[1].style.key, u"customText"_s);  // equal zIndex: the template's order
    EXPECT_EQ(preview.placed()[1].text, u"a\nb\nc"_s);
    // The large size is scaled separately per axis: 180/320 = 0.5625 across and 264/480 = 0.55
    // down. So x 16 becomes 9, y 240 becomes 132, w 160 becomes 90 and h 30 becomes 16.5.
    EXPECT_EQ(preview.placed()[2].box, QRectF(9, 132, 90, 16.5));

    // The same preview takes a second state, which must replace the size, the turn and the placed
    // elements of the first. The printerSet value "1" leaves the label upright where "2" turned
    // it.
    preview.setState(stateOf(10, R"({"printSet":{"value":""},"printerSet":{"value":"1"},"goodsName":{"open":1,"y":120}})"));
    EXPECT_EQ(preview.size(), QSize(180, 135));
    EXPECT_FALSE(preview.turned());
    // At the small size both axes use 0.5625, so y 120 becomes 67.5. The element gives no x, w or
    // h: it starts at the left edge and its default box of 180 by 16.875 corresponds to 320 by 30
    // in template units.
    EXPECT_EQ(preview.placed()[0].box, QRectF(0, 67.5, 180, 16.875));
}

TEST(ExpiryLabelPreviewLayout, the_bar_pattern_repeats_and_may_end_past_the_box) {
    const QList<QRectF> bars = expiryLabelBars(QRectF(10, 5, 20, 8));
    // Each left edge is the previous one plus that bar's width and gap: 10 + 1 + 2 = 13, then 13 +
    // 2 + 1 = 16, up to 29. The box ends at 30, so the bar at 29 is still drawn in its full width
    // of 4.
    const QList<qreal> lefts{10, 13, 16, 19, 23, 27, 29};  // widths 1 2 1 3 2 1 4, gaps 2 1 2 1 ...
    ASSERT_EQ(bars.size(), lefts.size());
    for (int i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].left(), lefts[i]) << i;
        EXPECT_EQ(bars[i].height(), 8);
    }
    EXPECT_EQ(bars.last().right(), 33);  // starts inside the box, ends past it
    EXPECT_EQ(expiryLabelBars(QRectF(0, 0, 200, 10)).size(), 59);
    // The picture keeps its proportions: the smaller of 40/100 and 40/50 is 0.4, which gives 40 by
    // 20, centred with 10 free above and below. A box without width gives an empty rectangle.
    EXPECT_EQ(expiryLabelPictureRect(QSizeF(100, 50), QRectF(0, 0, 40, 40)), QRectF(0, 10, 40, 20));
    EXPECT_TRUE(expiryLabelPictureRect(QSizeF(100, 50), QRectF(0, 0, 0, 40)).isEmpty());
}

TEST(ExpiryLabelPreviewLayout, an_error_without_a_template_shows_alone) {
    // With no template set there are no elements to place, so the message is the state's sole
    // content.
    ExpiryLabelPrintState s;
    s.templateErrorMessage = u"该尺寸暂无效期贴模板"_s;
    ExpiryLabelPreview preview({});
    preview.setState(s);
    EXPECT_TRUE(preview.placed().isEmpty());
    QImage image(preview.size(), QImage::Format_ARGB32);
    QPainter p(&image);
    preview.paintContent(p);
    p.end();
    bool inked = false;
    for (int x = 20; x < 160 && !inked; ++x) inked = qGray(image.pixel(x, 67)) < 200;
    EXPECT_TRUE(inked) << "the message is drawn";
}

// Runs the preview against the demo store's backend through the real printer manager. The loader
// in between records what the preview asks for and counts the answers, so a test can tell a
// picture that was not requested from one that failed.
class ExpiryLabelPreviewPictures : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        ASSERT_TRUE(store->install().ok());
        // The templates hold relative addresses such as "demo/images/...", which the printer
        // manager resolves against this base. It is shared state, so TearDown replaces it after
        // the test.
        print_data::setAttachmentBase(backend.baseUrl());
        // The height comes before the width in this callback, in Ask and in
        // loadThresholdPreviewImage. Swapping them would still compile, since both are int.
        preview = std::make_unique<ExpiryLabelPreview>([this](const QString& address, int h, int w) {
            asked.append({address, h, w});
            return printer.loadThresholdPreviewImage(address, h, w).map([this](const Result<QImage>& r) {
                ++answered;
                return r;
            });
        });
    }
    void TearDown() override {
        // The preview goes first because its loader captures this fixture and uses printer, asked
        // and answered. The last two are declared after it and would otherwise be destroyed before
        // it.
        preview.reset();
        print_data::setAttachmentBase(QString());
        ApiTest::TearDown();
    }
    // Counts the requests that reached the backend, whereas asked counts the calls the preview
    // made to its loader.
    int served(const QString& path) const { return int(backend.requestsTo(path).size()); }
    struct Ask {
        QString address;
        int h, w;
    };
    std::unique_ptr<demo::DemoStore> store;
    KeloPrinterManager printer;
    std::unique_ptr<ExpiryLabelPreview> preview;
    QList<Ask> asked;
    int answered = 0;
};

const QString kMark = u"demo/images/expiry-label/brand-mark.png"_s;

TEST_F(ExpiryLabelPreviewPictures, a_picture_is_fetched_once_per_address_and_size_and_drawn_black_and_white) {
    // The spaces around the address, the fraction in 320.4 and the height of 600 are there to be
    // cleaned up: the loader must receive the trimmed address, 320 and 480.
    const char* oversized = R"({"customImg":{"open":1,"value":" demo/images/expiry-label/brand-mark.png ",
        "x":0,"y":0,"w":320.4,"h":600,"zIndex":2}})";
    preview->setState(stateOf(10, oversized));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].address, kMark);  // trimmed
    EXPECT_EQ(asked[0].h, 480);          // bounded to the label's dots
    EXPECT_EQ(asked[0].w, 320);
    // Loading is asynchronous, so the request count is read after the picture has arrived.
    ASSERT_TRUE(test::waitFor([&] { return preview->pictureShown(u"customImg"_s); }));
    EXPECT_EQ(served(kMark), 1);

    // Another state with the same address and size keeps the picture.
    ExpiryLabelPrintState again = stateOf(10, oversized);
    // The changed print count makes this a different state, while the address and size that
    // identify the picture stay the same.
    again.printCount = 5;
    preview->setState(again);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(preview->pictureShown(u"customImg"_s));

    // A new size fetches again.
    preview->setState(stateOf(10, R"({"customImg":{"open":1,"value":"demo/images/expiry-label/brand-mark.png","w":320,"h":240}})"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].h, 240);
    ASSERT_TRUE(test::waitFor([&] { return preview->pictureShown(u"customImg"_s); }));

    // The brown mark shows only as black and white multiplied onto white.
    QImage image(preview->size(), QImage::Format_ARGB32);
    // Multiplying onto white leaves the picture's own values: black stays black and white stays
    // white.
    image.fill(Qt::white);
    QPainter p(&image);
    preview->paintContent(p);
    p.end();
    int black = 0;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x) {
            const QRgb px = image.pixel(x, y);
            // Equal channels show that no brown is left. Greys pass here, unlike in the engine's
            // own test below, which demands pure black or white.
            ASSERT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px)) << x << "," << y;
            if (qGray(px) < 40) ++black;
        }
    EXPECT_GT(black, 1000);
    // The 320 by 240 box covers the whole 180 by 135 label. The square mark fits as 135 by 135,
    // from x 22.5 to 157.5, so x 90 and x 60 lie inside it and x 5 outside.
    EXPECT_LT(qGray(image.pixel(90, 67)), 40);   // the mark's dark bar, at the box's centre
    EXPECT_GT(qGray(image.pixel(60, 67)), 215);  // its pale disc stays white
    EXPECT_GT(qGray(image.pixel(5, 67)), 215);   // beside the picture: the white label
}

TEST_F(ExpiryLabelPreviewPictures, a_missing_damaged_or_blank_picture_leaves_its_box_empty) {
    // answered rises inside the loader, before the preview receives the result, so the pending
    // events are run as well. A failed ASSERT leaves just this lambda, which is why the callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    auto settle = [&](int n) {
        ASSERT_TRUE(test::waitFor([&] { return answered == n; }));
        QCoreApplication::processEvents();
    };
    preview->setState(stateOf(10, R"({"customImg":{"open":1,"value":"demo/images/expiry-label/missing.png"}})"));
    ASSERT_NO_FATAL_FAILURE(settle(1));
    EXPECT_FALSE(preview->pictureShown(u"customImg"_s));
    EXPECT_EQ(served(u"demo/images/expiry-label/missing.png"_s), 1);
    // There is no "value" here, so the address must come from "_value".
    preview->setState(stateOf(10, R"({"customImg":{"open":1,"_value":"demo/images/expiry-label/damaged.png"}})"));
    ASSERT_NO_FATAL_FAILURE(settle(2));
    EXPECT_FALSE(preview->pictureShown(u"customImg"_s));
    EXPECT_EQ(asked.last().address, u"demo/images/expiry-label/damaged.png"_s);  // the fallback value

    // No answer is awaited because none is due: the count of asks stays at 2, and the list of
    // asked pictures no longer holds the damaged one.
    preview->setState(stateOf(10, R"({"customImg":{"open":1,"value":"   "}})"));
    EXPECT_EQ(asked.size(), 2) << "an address of spaces loads nothing";
    EXPECT_FALSE(preview->pictureShown(u"customImg"_s));
    EXPECT_TRUE(preview->picturesAsked().isEmpty());
}

TEST_F(ExpiryLabelPreviewPictures, the_engine_names_why_a_picture_failed) {
    // Turns the asynchronous load into a plain call. If the wait runs out, the "none" error is
    // returned in place of reading an empty optional, and the checks on the result then fail with
    // it.
    auto result = [&](const QString& address) {
        std::optional<Result<QImage>> r;
        printer.loadThresholdPreviewImage(address, 100, 100).then(&receiver, [&](const Result<QImage>& v) { r = v; });
        EXPECT_TRUE(test::waitFor([&] { return r.has_value(); }));
        return r ? *r : Result<QImage>(Error::io(u"none"_s));
    };
    const Result<QImage> missing = result(u"demo/images/expiry-label/missing.png"_s);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, u"Failed to load image"_s);
    // This file exists and is delivered, so the failure comes from decoding and carries a
    // different message from the missing one.
    const Result<QImage> damaged = result(u"demo/images/expiry-label/damaged.png"_s);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().message, u"Failed to decode image"_s);
    const Result<QImage> mark = result(kMark);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->size(), QSize(100, 100));  // 160 × 160 scaled into 100 × 100
    for (int y = 0; y < mark->height(); ++y)
        for (int x = 0; x < mark->width(); ++x) {
            const QRgb px = mark->pixel(x, y);
            // The mask drops the alpha byte, so the colour part must be exactly black or exactly
            // white.
            ASSERT_TRUE((px & 0xFFFFFF) == 0 || (px & 0xFFFFFF) == 0xFFFFFF) << x << "," << y;
        }
}
