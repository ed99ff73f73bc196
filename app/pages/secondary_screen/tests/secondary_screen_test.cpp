// The customer display: each message against each starting view, payloads
// that do not fit, the views as drawn, the carousel, and a scripted sale from
// the cashier's controller through the plugin to the display on the second
// screen and back.
#include "pages/secondary_screen/secondary_screen_app.h"

#include "dualview_plugin.h"
#include "i18n/app_locale_service.h"
#include "i18n/translations.h"
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/secondary_screen/display_carousel.h"
#include "support/test_support.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_qr_code_view.h"
#include "widgets/common/tests/qr_decode_util.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using View = SecondaryScreenState::View;

// Leaves the "value" entry out when no value is given, so msg("closeBusy") also exercises a
// message that has no value at all.
QVariantMap msg(const char* key, const QVariant& value = {}) {
    QVariantMap m{{QStringLiteral("key"), QString::fromLatin1(key)}};
    if (value.isValid()) m.insert(QStringLiteral("value"), value);
    return m;
}

// The first line bears the plain name and later ones a number, such as " 1" for the second. Two
// pieces at 12.5 make the total of 25.0.
QString cartText(int lines, const char* name = "拿铁咖啡") {
    Json::Array list;
    for (int i = 0; i < lines; ++i) {
        GoodsCartStruct line;
        line.goodsId = 100 + i;
        line.goodsName = QString::fromUtf8(name) + (i ? QStringLiteral(" %1").arg(i) : QString());
        line.specName = QStringLiteral("大杯");
        line.number = 2;
        line.unitPrice = 12.5;
        line.totalPrice = 25.0;
        list.push_back(line.toJson());
    }
    return QString::fromUtf8(Json::write(Json(std::move(list))));
}

QVariantMap cartGoods(int lines) { return msg("cardGoods", QVariantMap{{QStringLiteral("data"), cartText(lines)}}); }
// The parameters are doubles so that the map holds doubles even for whole amounts; the display
// rejects an integer price. `key` lets the same prices go out as settlementPrice.
QVariantMap prices(double goods, double discount, double due, const char* key = "cardPrice") {
    return msg(key, QVariantMap{{QStringLiteral("goodsPrice"), goods},
                                {QStringLiteral("discountPrice"), discount},
                                {QStringLiteral("needPayPrice"), due}});
}
// The amount is a text, "12.0", because pay information is accepted only as texts. The payment
// view must later show it unchanged.
QVariantMap paying(const char* type, const char* url = "weixin://wxpay/bizpayurl?pr=Ab12Cd3") {
    return msg("settlementPaying", QVariantMap{{QStringLiteral("qrType"), QString::fromLatin1(type)},
                                               {QStringLiteral("qrCodeUrl"), QString::fromLatin1(url)},
                                               {QStringLiteral("payPrice"), QStringLiteral("12.0")}});
}
QVariantMap settings(const char* json) {
    return msg("screenSetting", QVariantMap{{QStringLiteral("data"), QString::fromUtf8(json)}});
}
// The authorisation picture: a QR code drawn to PNG, as Base64 like the back-end's "qrcode".
QString authPicture(const QString& text) {
    // The widget is never shown; grab() renders it all the same, so the picture needs no window on
    // screen.
    KeloQrCodeView view;
    view.setFixedSize(200, 200);
    view.setData(text.toUtf8());
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    view.grab().toImage().save(&out, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Reaches a view by sending the messages that lead there, not by setting flags. The steps build on
// one another: payment still holds the two lines and the 25.0 due, and authorisation lies over
// that payment, which is why closing it leads to payment and not to idle.
SecondaryScreenState stateAt(View view) {
    SecondaryScreenState s;
    // ASSERT_TRUE returns without a value and so cannot stand directly in a function that returns
    // a state; the lambda gives it a void body.
    const auto apply = [&s](const QVariantMap& m) { ASSERT_TRUE(applyDisplayMessage(s, m).applied); };
    if (view == View::idle) return s;
    apply(cartGoods(2));
    apply(prices(30.0, 5.0, 25.0));
    if (view == View::cart) return s;
    apply(paying("wechat"));
    if (view == View::payment) return s;
    apply(msg("userAuthorization", QVariantMap{{QStringLiteral("authQrCodeUrl"), QStringLiteral("AAAA")}}));
    return s;
}

// The display engine is told by the plugin's argument or by a host's initial
// route "subMain"; anything that only looks like either is the cashier's.
TEST(DisplayStart, the_plugins_argument_or_the_route_submain_marks_the_display_engine) {
    // The flag and the route must match exactly, including case: "--dualview=1" and "submain" do
    // not count, and neither does a bare "subMain" without "--route=". The other arguments around
    // the flag do not matter.
    const struct {
        QStringList args;
        bool display;
    } cases[] = {
        {{u"kelo-pos"_s, u"--dualview"_s}, true},
        {{u"kelo-pos"_s, u"--route=subMain"_s}, true},
        {{u"kelo-pos"_s, u"--route=/checkstand/menu"_s, u"--dualview"_s}, true},
        {{u"kelo-pos"_s}, false},
        {{}, false},
        {{u"kelo-pos"_s, u"--dualview=1"_s}, false},
        {{u"kelo-pos"_s, u"--dualviews"_s}, false},
        {{u"kelo-pos"_s, u"--route=subMainX"_s}, false},
        {{u"kelo-pos"_s, u"--route=submain"_s}, false},
        {{u"kelo-pos"_s, u"--route=/checkstand/menu"_s}, false},
        {{u"kelo-pos"_s, u"subMain"_s}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DualviewClient::isSecondaryScreen(c.args), c.display) << c.args.join(u' ').toStdString();
    // Without a route argument the name is "/", so the main engine still starts with a route.
    EXPECT_EQ(DualviewClient::defaultRouteName({u"kelo-pos"_s}), u"/"_s);
    EXPECT_EQ(DualviewClient::defaultRouteName({u"kelo-pos"_s, u"--route=subMain"_s}), u"subMain"_s);
}

TEST(DisplayMessages, each_key_moves_each_view_as_the_table_says) {
    // Zero is a real expectation for a cleared cart, so "unchanged" needs the negative value.
    struct Case {
        View from;
        QVariantMap message;
        View to;
        int lines;      // -1: unchanged
        double due;     // -1: unchanged
    };
    // Each row starts from a state of its own. Some change what lies under the view:
    // settlementPaySuccess during authorisation empties the cart while authorisation stays up.
    // Others change the view alone: depositPayStop goes to idle and leaves the two lines in the
    // state. The depositPaying row sends just "qrType", which shows that pay information may be
    // incomplete.
    const Case cases[] = {
        {View::idle, cartGoods(3), View::cart, 3, -1},
        {View::cart, msg("closeBusy"), View::idle, 0, 0},
        {View::payment, msg("closeBusy"), View::idle, 0, 0},
        {View::cart, prices(10.0, 0.0, 10.0), View::cart, -1, 10},
        {View::payment, prices(10.0, 0.0, 10.0), View::cart, -1, 10},  // a new cart price leaves the payment
        {View::payment, prices(10.0, 0.0, 8.0, "settlementPrice"), View::payment, -1, 8},
        {View::payment, msg("settlementGoods", QVariantMap{{QStringLiteral("data"), cartText(1)}}), View::cart, 1, -1},
        {View::cart, paying("alipay"), View::payment, -1, -1},
        {View::payment, msg("settlementPaySuccess"), View::idle, 0, 0},
        {View::payment, msg("settlementPayError"), View::cart, -1, -1},
        {View::cart, msg("depositPaying", QVariantMap{{QStringLiteral("qrType"), QStringLiteral("wechat")}}), View::payment, 0, 0},
        {View::payment, msg("depositPayStop"), View::idle, -1, -1},
        {View::payment, msg("depositPayError"), View::idle, -1, -1},
        {View::cart, msg("depositPaySuccess"), View::idle, 0, 0},
        {View::cart, msg("userAuthorization", QVariantMap{{QStringLiteral("authQrCodeUrl"), QStringLiteral("x")}}),
         View::authorization, -1, -1},
        {View::authorization, msg("userAuthorizationClose"), View::payment, -1, -1},
        {View::authorization, msg("settlementPaySuccess"), View::authorization, 0, 0},
        {View::cart, msg("runtimeSettingsChanged", QVariantMap{{QStringLiteral("currencySymbol"), QStringLiteral(" $ ")}}),
         View::cart, -1, -1},
    };
    for (const Case& c : cases) {
        SecondaryScreenState s = stateAt(c.from);
        // Taken before the message is applied, as the figures for rows that say "unchanged". From
        // cart, for example, these are 2 lines and 25.0 due.
        const int linesBefore = int(s.goodsList.size());
        const double dueBefore = s.priceInfo.value(QStringLiteral("needPayPrice"));
        ASSERT_TRUE(applyDisplayMessage(s, c.message).applied) << c.message.value("key").toString().toStdString();
        // Idempotent: the same message again changes nothing more.
        SecondaryScreenState twice = s;
        ASSERT_TRUE(applyDisplayMessage(twice, c.message).applied);
        // The starting view appears as its number in the enum: 0 idle, 1 cart, 2 payment, 3
        // authorisation.
        const std::string what = c.message.value("key").toString().toStdString() + " from " + std::to_string(int(c.from));
        EXPECT_EQ(s.view(), c.to) << what;
        EXPECT_EQ(twice.view(), c.to) << what;
        EXPECT_EQ(s.goodsList.size(), c.lines < 0 ? linesBefore : c.lines) << what;
        // Plain equality suffices for these doubles, since the amounts are stored and read back
        // without any calculation.
        EXPECT_EQ(s.priceInfo.value(QStringLiteral("needPayPrice")), c.due < 0 ? dueBefore : c.due) << what;
        EXPECT_EQ(twice.goodsList.size(), s.goodsList.size()) << what;
    }
}

TEST(DisplayMessages, copies_bring_the_sale_back_and_symbols_are_trimmed) {
    SecondaryScreenState s = stateAt(View::cart);
    // closeBusy empties the live goods and prices but not their copies, so the restore below finds
    // the 2 lines and the 25.0 again.
    ASSERT_TRUE(applyDisplayMessage(s, msg("closeBusy")).applied);
    EXPECT_TRUE(s.goodsList.isEmpty());
    ASSERT_TRUE(applyDisplayMessage(s, msg("restoreGoodsData")).applied);
    EXPECT_EQ(s.view(), View::cart);
    EXPECT_EQ(s.goodsList.size(), 2);
    EXPECT_EQ(s.priceInfo.value(QStringLiteral("needPayPrice")), 25.0);
    // An invalid variant stands for a message without the symbol. One state runs through all rows,
    // so the yen sign after "$" shows that a blank symbol resets the former one instead of keeping
    // it.
    const struct {
        QVariant symbol;
        const char* expected;
    } symbols[] = {{QStringLiteral(" $ "), "$"}, {QStringLiteral("   "), "￥"}, {QVariant(), "￥"}, {QStringLiteral("HK$"), "HK$"}};
    for (const auto& c : symbols) {
        QVariantMap value;
        if (c.symbol.isValid()) value.insert(QStringLiteral("currencySymbol"), c.symbol);
        ASSERT_TRUE(applyDisplayMessage(s, msg("runtimeSettingsChanged", value)).applied);
        EXPECT_EQ(s.currencySymbol, QString::fromUtf8(c.expected));
    }
    // The settings replace the first-use defaults.
    ASSERT_TRUE(applyDisplayMessage(s, settings(R"({"busyShowPayQrcode": 1, "busyShowShoppingList": 0, "busyStyle": 2,
        "buysImages": null, "buysImagesSwitchTime": 0, "idleImages": ["a.png"], "idleImagesSwitchTime": 5,
        "isDefault": 0, "isFirst": false, "storeType": 1, "storeTypeStoreId": null})")).applied);
    EXPECT_EQ(s.settings.busyStyle, 2);
    // A list that was sent is present even with one picture, and it is kept apart from the absent
    // list that null gives on the next line.
    EXPECT_EQ(s.settings.idleImages, std::optional<QList<QString>>(QList<QString>{QStringLiteral("a.png")}));
    EXPECT_FALSE(s.settings.buysImages.has_value());  // null stays absent
    const DisplayMessageResult locale =
        applyDisplayMessage(s, msg("localeChanged", QVariantMap{{QStringLiteral("locale"), QStringLiteral("en")},
                                                               {QStringLiteral("mode"), QStringLiteral("zh")}}));
    // The language is handed back in the result because the state has no field for it; both texts
    // arrive as they were sent.
    ASSERT_TRUE(locale.locale.has_value());
    EXPECT_EQ(locale.locale->locale, QStringLiteral("en"));
    EXPECT_EQ(locale.locale->mode, QStringLiteral("zh"));
}

TEST(DisplayMessages, payloads_of_the_wrong_shape_change_nothing) {
    // The rows fail at different depths: the envelope, the type of the value, the JSON text, and
    // the fields inside it. The settings row is valid JSON but lacks the other fields, so settings
    // are not taken over in part.
    const QVariant bad[] = {
        QVariant(QStringLiteral("cardGoods")),                                     // not a map
        QVariantMap{{QStringLiteral("key"), 7}},                                    // a key that is no text
        msg("cardPrice", QVariantMap{{QStringLiteral("goodsPrice"), 12}}),          // an integer price
        msg("cardGoods", QVariantMap{{QStringLiteral("data"), QStringLiteral("[{")}}),  // no JSON
        msg("cardGoods", QVariantMap{{QStringLiteral("data"), QStringLiteral("{}")}}),  // no list
        msg("cardGoods", QVariantMap{{QStringLiteral("data"), QStringLiteral("[{\"goodsName\": 3}]")}}),
        msg("cardGoods", QVariantMap{{QStringLiteral("data"), 5}}),
        msg("screenSetting", QVariantMap{{QStringLiteral("data"), QStringLiteral("{\"busyStyle\": 2}")}}),
        msg("settlementPaying", QVariantMap{{QStringLiteral("payPrice"), 12.0}}),    // pay info is text
        msg("userAuthorization", QVariantMap{}),
        msg("cardGoods", QStringLiteral("not a map")),
        msg("noSuchKey"),
    };
    for (const QVariant& m : bad) {
        // Payment is the fullest start for this: goods, prices and pay information are all set, so
        // a message that clears or overwrites any of them before it is rejected would show up.
        SecondaryScreenState s = stateAt(View::payment);
        const SecondaryScreenState before = s;
        // The first row is no map, so its key prints as an empty text in a failure.
        EXPECT_FALSE(applyDisplayMessage(s, m).applied) << m.toMap().value("key").toString().toStdString();
        EXPECT_EQ(s.view(), before.view());
        EXPECT_EQ(s.goodsList.size(), before.goodsList.size());
        EXPECT_EQ(s.priceInfo, before.priceInfo);
        EXPECT_EQ(s.payInfo, before.payInfo);
        EXPECT_EQ(s.settings.busyStyle, before.settings.busyStyle);
    }
}

// The display screen alone, its texts in settings of its own, at 1024 × 768.
class DisplayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // There is no client here; the tests hand messages straight to handleCall. The texts are
        // the fixture's own, so changing the language leaves the application's shared settings
        // alone.
        screen = std::make_unique<SecondaryScreenApp>(SecondaryScreenEnv{nullptr, &texts, &locale});
        screen->resize(1024, 768);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        (void)locale.initSecondaryScreen();
    }
    // handleCall redraws before it returns. The layout requests are then delivered at once, so
    // sizes and positions can be checked without waiting.
    void send(const QVariantMap& m) {
        screen->handleCall(m);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    template <typename T = QWidget>
    T* part(const char* name) const {
        // Null when the current view has no such part, which the tests use to prove that a view is
        // gone. A message may replace the widgets, so ask again after each send instead of keeping
        // the pointer.
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    QImage shot() const { return screen->grab().toImage(); }
    // Writes the current display as a PNG for people to look at; nothing is compared with it. The
    // macro must be a string literal, because it is joined to the "/" next to it.
    void save(const QString& name) {
        QDir().mkpath(QStringLiteral(KELO_DISPLAY_SCREENSHOTS));
        // Gives events 300 ms to run before the picture is taken.
        test::spin(300ms);
        ASSERT_TRUE(shot().save(QStringLiteral(KELO_DISPLAY_SCREENSHOTS "/") + name + u".png"));
    }

    // The order of these three matters: `locale` takes the address of `texts`, and `screen` uses
    // both, so it is declared last and destroyed first.
    LocaleSettings texts;
    AppLocaleService locale{&texts};
    std::unique_ptr<SecondaryScreenApp> screen;
};

TEST_F(DisplayScreenTest, idle_shows_the_default_picture_and_one_picture_stands_still) {
    ASSERT_NE(screen->carousel(), nullptr);
    // One page has nothing to change to, so the carousel must not move.
    EXPECT_EQ(screen->carousel()->pageCount(), 1);
    EXPECT_FALSE(screen->carousel()->isMoving());
    // Without a cart column beside it, the picture fills the whole display.
    EXPECT_EQ(screen->carousel()->size(), QSize(1024, 768));
    EXPECT_EQ(shot().pixelColor(20, 20), QColor(0xEE, 0xF0, 0xFE));  // the idle default picture
    EXPECT_EQ(part("cartColumn"), nullptr);
    save(QStringLiteral("idle"));
}

TEST_F(DisplayScreenTest, the_cart_column_sits_left_or_right_by_busy_style) {
    // Goods and prices come as two messages, as in a sale; the goods alone already bring up the
    // cart.
    send(cartGoods(6));
    send(prices(80.0, 5.5, 74.5));
    QWidget* column = part("cartColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->size(), QSize(360, 768));
    // The first-use settings put the column on the left, as no settings have been sent yet.
    EXPECT_EQ(column->mapTo(screen.get(), QPoint(0, 0)).x(), 0);
    EXPECT_EQ(part("cartTitle")->size(), QSize(360 - 1, 62));
    EXPECT_EQ(part("cartTotals")->height(), 50);
    EXPECT_EQ(part("cartDue")->height(), 64);
    // Amounts in the cart are formatted from doubles: 74.5 keeps its decimal, while 12.0 further
    // down appears as "12".
    EXPECT_EQ(part<QLabel>("amountDue")->text(), QStringLiteral("74.5"));
    EXPECT_EQ(shot().pixelColor(100, 768 - 10), QColor(0x53, 0x69, 0xF8));  // the accent band
    // The carousel gets what the column leaves: 1024 - 360 = 664 pixels at full height.
    EXPECT_EQ(screen->carousel()->size(), QSize(1024 - 360, 768));
    save(QStringLiteral("cart_style_1"));

    // Style 2 alone moves the column to the right, to x = 664. It comes last so that the picture
    // saved after the loop shows that side; 0 and 3 fall back to the left.
    for (const char* style : {"0", "3", "2"}) {
        // The picture lists and the store are left out of this text, which the display must accept
        // as well.
        const QByteArray json = QByteArray(R"({"busyShowPayQrcode": 1, "busyShowShoppingList": 0, "busyStyle": )") + style +
                                R"(, "buysImagesSwitchTime": 3, "idleImagesSwitchTime": 3, "isDefault": 1,
                                   "isFirst": false, "storeType": 1})";
        send(settings(json.constData()));
        const int x = part("cartColumn")->mapTo(screen.get(), QPoint(0, 0)).x();
        EXPECT_EQ(x, QByteArray(style) == "2" ? 1024 - 360 : 0) << style;  // "busyShowShoppingList" 0 still shows it
    }
    send(prices(12.0, 0.0, 12.0));
    EXPECT_EQ(part<QLabel>("amountDue")->text(), QStringLiteral("12"));
    save(QStringLiteral("cart_style_2"));
}

TEST_F(DisplayScreenTest, payment_shows_the_amount_as_sent_and_a_code_a_phone_reads) {
    send(cartGoods(2));
    struct Case {
        const char* type;
        QColor color;
        QString hint;
    };
    const auto& tr = texts.currentTranslations().secondaryScreen;
    // An empty type is treated like "alipay" in both colour and hint. "wechat" stands last, so the
    // picture saved below shows that variant.
    const Case cases[] = {{"alipay", QColor(0x0B, 0x7B, 0xFF), tr.payByAlipay},
                          {"", QColor(0x0B, 0x7B, 0xFF), tr.payByAlipay},
                          {"unionpay", QColor(0x0B, 0x7B, 0xFF), tr.payByUnionpay},
                          {"wechat", QColor(0x00, 0xA8, 0x70), tr.payByWechat}};
    for (const Case& c : cases) {
        send(paying(c.type));
        // Looked up inside the loop, since each message may have rebuilt the payment view.
        auto* hint = part<QLabel>("payInstruction");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->text(), c.hint) << c.type;
        EXPECT_EQ(hint->palette().color(QPalette::WindowText), c.color) << c.type;
    }
    // The amount is shown as the text that was sent, so "12.0" keeps its zero, unlike the amounts
    // in the cart.
    EXPECT_EQ(part<QLabel>("payPrice")->text(), QStringLiteral("12.0"));
    auto* qr = part<KeloQrCodeView>("payQrCode");
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->size(), QSize(200, 200));
    EXPECT_EQ(test::decodeQrCodes(qr->grab().toImage()), QStringList{QStringLiteral("weixin://wxpay/bizpayurl?pr=Ab12Cd3")});
    // The code's place: 0.156 + 0.078 + 0.052 of the height and the two texts above it.
    EXPECT_GT(qr->mapTo(screen.get(), QPoint(0, 0)).y(), int((0.156 + 0.078 + 0.052) * 768));
    save(QStringLiteral("payment_wechat"));
    // Without a code text: no code, the box stays.
    send(msg("settlementPaying", QVariantMap{{QStringLiteral("qrType"), QStringLiteral("wechat")},
                                             {QStringLiteral("payPrice"), QStringLiteral("3")}}));
    // The new pay information replaces the old as a whole, so the code from the message before
    // does not linger when "qrCodeUrl" is missing.
    EXPECT_TRUE(part<KeloQrCodeView>("payQrCode")->matrix().isEmpty());
}

TEST_F(DisplayScreenTest, authorisation_covers_the_payment_until_it_closes) {
    send(cartGoods(3));
    send(paying("wechat"));
    // A real picture is sent here, so that decoding the label proves the Base64 text was turned
    // back into an image.
    send(msg("userAuthorization", QVariantMap{{QStringLiteral("authQrCodeUrl"), authPicture(QStringLiteral("member:8848"))}}));
    ASSERT_NE(part("authorizationView"), nullptr);
    // The payment is not drawn underneath; its widgets are gone while the state keeps isPay set.
    EXPECT_EQ(part("paymentView"), nullptr);
    auto* code = part<QLabel>("authorizationCode");
    EXPECT_EQ(code->size(), QSize(200, 200));
    EXPECT_EQ(test::decodeQrCodes(code->grab().toImage()), QStringList{QStringLiteral("member:8848")});
    save(QStringLiteral("authorization_over_payment"));
    // The state takes any text as the picture, so the message is applied and replaces the first
    // code. It is the drawing that has to cope with a text that yields no image.
    send(msg("userAuthorization", QVariantMap{{QStringLiteral("authQrCodeUrl"), QStringLiteral("%%not base64%%")}}));
    EXPECT_TRUE(part<QLabel>("authorizationCode")->pixmap().isNull());  // an empty box
    send(msg("userAuthorizationClose"));
    // No new payment message was sent: the view comes back from what the state kept.
    EXPECT_NE(part("paymentView"), nullptr);
}

TEST_F(DisplayScreenTest, english_cart_follows_the_display_language_only) {
    // The language is changed before the cart is sent, so the column is built with English texts
    // from the start.
    send(msg("localeChanged", QVariantMap{{QStringLiteral("locale"), QStringLiteral("en")}, {QStringLiteral("mode"), QStringLiteral("en")}}));
    send(msg("runtimeSettingsChanged", QVariantMap{{QStringLiteral("currencySymbol"), QStringLiteral("$")}}));
    send(cartGoods(4));
    send(prices(50.0, 2.0, 48.0));
    EXPECT_EQ(texts.currentLocale(), AppLocale::en);
    // The shared settings stay Chinese, which shows that the message reached the display's own
    // texts and nothing else.
    EXPECT_EQ(LocaleSettings::instance().currentLocale(), AppLocale::zh);
    // Collected after the last message, because an earlier one could leave pointers to labels that
    // a redraw has replaced.
    const QList<QLabel*> labels = screen->findChildren<QLabel*>();
    const auto has = [&labels](const QString& text) {
        return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text().contains(text); });
    };
    EXPECT_TRUE(has(QStringLiteral("Settlement List")));
    // Joins three things: the English text, the symbol from the runtime settings, and 50.0 shown
    // without its decimals.
    EXPECT_TRUE(has(QStringLiteral("Total: $50")));
    EXPECT_TRUE(has(QStringLiteral("Amount Due")));
    save(QStringLiteral("cart_english"));
}

TEST_F(DisplayScreenTest, two_pictures_alternate_and_a_payment_view_restarts_the_carousel) {
    // The idle side gets two pictures and 1 second, the busy side an empty list and 0 seconds, so
    // one message prepares both halves of the test.
    send(settings(R"({"busyShowPayQrcode": 1, "busyShowShoppingList": 1, "busyStyle": 1,
        "buysImages": [], "buysImagesSwitchTime": 0,
        "idleImages": ["assets/images/secondary_screen/default_welcome_busy.png", "assets/images/secondary_screen/default_welcome_idle.png"],
        "idleImagesSwitchTime": 1, "isDefault": 1, "isFirst": false, "storeType": 1})"));
    DisplayCarousel* carousel = screen->carousel();
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->pageCount(), 2);
    EXPECT_EQ(carousel->intervalMs(), 1000);
    // The limit of 3 s leaves room for the 1000 ms interval. Seeing index 1 first matters, since 0
    // is also where the carousel starts.
    ASSERT_TRUE(test::waitFor([&] { return carousel->index() == 1; }, 3s));
    ASSERT_TRUE(test::waitFor([&] { return carousel->index() == 0; }, 3s));  // wraps around
    // Busy with no busy pictures: the busy default, switch time 0 read as 3 s.
    send(cartGoods(1));
    ASSERT_NE(screen->carousel(), nullptr);
    // An empty list falls back to the default picture just as an absent one does.
    EXPECT_EQ(screen->carousel()->pageCount(), 1);
    EXPECT_EQ(screen->carousel()->intervalMs(), 3000);
    send(msg("closeBusy"));
    // The guarded pointer turns null if the carousel is deleted, so the comparison below fails for
    // a rebuilt one even at the same address.
    QPointer<DisplayCarousel> idle = screen->carousel();
    // An empty value sets the symbol it already has, so the view has no reason to start its
    // pictures again.
    send(msg("runtimeSettingsChanged", QVariantMap{}));
    EXPECT_EQ(screen->carousel(), idle.data());  // kept while it stays
    send(paying("wechat"));
    // The payment view has no carousel, so the idle one is given up here and not just hidden.
    EXPECT_EQ(screen->carousel(), nullptr);
    send(msg("settlementPaySuccess"));
    ASSERT_NE(screen->carousel(), nullptr);
    // A new carousel begins at the first picture, wherever the former one had stopped.
    EXPECT_EQ(screen->carousel()->index(), 0);
}

}  // namespace
}  // namespace kelo
