// The redemption flow on screen against the fixture back-end: scanned codes
// routed from the waiting dialog and the camera page, the code input dialog,
// the coupon goods lists and the member coupon and points-mall panels; every
// screen saved in both languages at 1024 × 768 and checked for clipping.
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/third_party_coupon/coupon_goods_lists.h"
#include "pages/checkstand/third_party_coupon/qr_camera_view.h"
#include "pages/checkstand/third_party_coupon/qr_decoder.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "support/cashier.h"
#include "router/routes/kelo_page_navigator.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "utils/qr_code.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QHBoxLayout>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using fixture::FixtureReply;
using fixture::FixtureRule;
using fixture::RecordedRequest;

// Sends scanned and typed codes through the redemption screens and checks what reaches the fixture
// back-end and which left panel opens. These request paths are the link: a test registers replies
// under a path, then counts and reads the requests recorded under it. A code passes from the
// dialog or camera page to a router, which asks a detail or prepare path. The member coupon and
// points-mall panels then read the fetched record from a holder in the provider scope and send the
// confirm request. The fixture rebuilds that scope for each test, so holders, settings and the
// panel key do not carry over.
const QString kCouponDetail = u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail"_s;
const QString kCouponConfirm = u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"_s;
const QString kMallDetail = u"api/application/v1/creditShop/verify-detail"_s;
const QString kMallConfirm = u"api/application/v1/creditShop/confirm-verify"_s;
const QString kDouyinPrepare = u"api/sale/v1/douyinVerify/saleCertificatePrepare"_s;
const QString kMeituanPrepare = u"api/sale/v1/meituan/tuangou/meituanCouponPrepare"_s;

// A successful reply has code 0 and carries its payload under "data". A refused one has a non-zero
// code and no "data" at all, so the tests that use it also cover a reply without a payload.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }
Json refusal() { return Json::object({{"code", 50001}, {"msg", "券码无效"}}); }

Json memberCoupon() {
    // The tests rely on two of these values: verifyCode is what the detail request must ask for,
    // and id 7 is the only thing the confirm request may send back.
    return Json::object({{"couponName", "满30减5元优惠券"}, {"couponNum", 2}, {"id", 7}, {"memberId", 3},
                         {"memberMobile", "13912345678"}, {"verifyCode", "88990011"}});
}

// A recommend of 1 marks the value that a group falls back to when its default id is 0 or -1. Only
// full sugar (11) is given it below.
Json optionValue(qint64 id, const char* name, qint64 recommend = 0) {
    return Json::object({{"id", id}, {"name", name}, {"price", 0.0}, {"recommend", recommend}, {"stock", 10},
                         {"stockType", 0}, {"thumb", ""}});
}

Json mallOrder(qint64 stock = 5, qint64 sugarDefault = 0, qint64 iceDefault = 23) {
    // Group 1 holds the values 11 to 13 and group 2 the values 21 to 23, so an id alone tells
    // which group a choice came from. With the default arguments the sugar group names no default
    // and falls back to 11, while the temperature group names 23.
    const Json groups = Json::array(
        {Json::object({{"defaultId", sugarDefault}, {"id", 1}, {"name", "甜度"},
                       {"values", Json::array({optionValue(11, "全糖", 1), optionValue(12, "半糖"), optionValue(13, "无糖")})}}),
         Json::object({{"defaultId", iceDefault}, {"id", 2}, {"name", "温度"},
                       {"values", Json::array({optionValue(21, "热"), optionValue(22, "温"), optionValue(23, "少冰")})}})});
    // The stock sits on the inner goods object, and 0 there makes the panel sold out. The confirm
    // body is built from three ids found here: order 9001, goods 101 and spec 5.
    return Json::object({{"goods", Json::object({{"attributeList", groups}, {"id", 101}, {"name", "积分兑换·珍珠奶茶"},
                                                 {"specId", 5}, {"specName", "大杯"}, {"stock", stock}, {"thumb", ""}})},
                         {"goodsName", "积分兑换·珍珠奶茶"}, {"goodsThumb", ""}, {"id", 9001}, {"memberId", 3},
                         {"memberMobile", "13912345678"}, {"memberNickname", "小王"}, {"orderNo", "JF202412190001"},
                         {"payCredit", 300}, {"payTime", "2024-12-19 10:20:30"}, {"verifyCode", "0012345678"}});
}

Json douyinCombo(qint64 goodsId) {
    // Both certificates point at the same goods, so the coupon can be used twice but applies to
    // one item. The goods list test expects exactly these two numbers on its card.
    return Json::object({{"couponNum", 2}, {"couponNo", ""}, {"title", "双人奶茶套餐"}, {"verifyToken", "vt-1"},
                         {"encryptedCode", Json::array({"e-1", "e-2"})}, {"certificateId", 11},
                         {"goodsIds", Json::array()}, {"couponType", 0},
                         {"goodsMap", Json::array({Json::object({{"encryptedCode", "e-1"}, {"goodsId", goodsId}, {"skuId", "s-1"}, {"certificateId", 11}}),
                                                   Json::object({{"encryptedCode", "e-2"}, {"goodsId", goodsId}, {"skuId", "s-1"}, {"certificateId", 12}})})}});
}

// A camera's 640 × 480 frame of a grey counter with `code` as a QR code in
// its middle, as a phone's screen shows it (libqrencode through the
// application's encoder).
QVideoFrame qrFrame(const QString& code) {
    // The frame is composed as a picture first and copied into video memory at the end, so the QR
    // code can be drawn with QPainter.
    QImage picture(640, 480, QImage::Format_ARGB32);
    picture.fill(QColor(0x88, 0x88, 0x88));
    // A failed encoding is reported without ending the function, which must return a frame. The
    // caller then gets the plain grey counter and fails on its own checks as well.
    const Result<QrMatrix> matrix = encodeQrCode(code.toUtf8(), QrErrorLevel::Medium);
    EXPECT_TRUE(matrix) << code.toStdString();
    if (matrix) {
        QPainter p(&picture);
        const int cell = 8;
        // The quiet zone is four cells on each side, hence the 8 added here and the 4 added to x
        // and y below. A 21-cell matrix gives (21 + 8) * 8 = 232 pixels with its corner at (204,
        // 124). Up to 52 cells fit the 480-pixel height; larger codes would need a smaller cell.
        const int side = (matrix->size() + 8) * cell;  // with its white quiet zone
        const QPoint origin((picture.width() - side) / 2, (picture.height() - side) / 2);
        p.fillRect(QRect(origin, QSize(side, side)), Qt::white);
        for (int y = 0; y < matrix->size(); ++y)
            for (int x = 0; x < matrix->size(); ++x)
                if (matrix->dark(x, y)) p.fillRect(origin.x() + (x + 4) * cell, origin.y() + (y + 4) * cell, cell, cell, Qt::black);
    }
    // ARGB32 lies in memory as the camera's BGRA bytes.
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    // A frame that cannot be mapped comes back as a default, invalid one, which a caller can
    // detect with isValid().
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    // Rows are copied one at a time because the frame may pad its lines: bytesPerLine can be more
    // than width * 4, and a single copy of the whole picture would then skew it.
    for (int y = 0; y < picture.height(); ++y)
        memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), picture.constScanLine(y), size_t(picture.width()) * 4);
    // The mapping must end before the frame is handed on, since a reader has to map it again for
    // its own access.
    frame.unmap();
    return frame;
}

GoodsListStruct tile(qint64 id, const QString& name, double price) {
    // Both price fields get the same value, so a tile shows one price whichever field is read. The
    // stock of 99 keeps it from counting as sold out.
    GoodsListStruct g;
    g.id = id;
    g.name = name;
    g.minPrice = price;
    g.realPrice = price;
    g.stock = Number(99);
    return g;
}

// Puts the screens on a real page navigator in a 1024 × 768 window, with a provider scope of its
// own. The host page stands in for the menu page: dialogs open from it and left panels are placed
// in its row. Tests change settings through global(), read the outcome through sale() and find the
// open dialog with top().
class RedemptionScreens : public ApiTest {
protected:
    void SetUp() override {
        // The base fixture comes first, because the fixture back-end and the request recording
        // that everything below relies on belong to it.
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        // The store is overridden before anything else is read from the scope, so no provider can
        // be built on another preference store. It lives in the temporary directory, so no
        // settings leak between tests.
        scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>(std::move(opened.value())));
        KeloScale::setScreenSize({1024, 768});
        // Whatever route name is asked for, the navigator builds the host page, so pushing "/host"
        // below is what fills host and hostRow.
        navigator = std::make_unique<KeloPageNavigator>([this](const QString&, const QVariant&) { return makeHost(); });
        scope.attachTo(navigator.get());
        navigator->install();
        // The notifier is replaced by one with a notify time of 5 ms, which keeps the waits on
        // panel changes short. The override has to come before the first call of sale().
        scope.overrideWith(checkStandNotifierRiver,
                           std::make_shared<CheckStandNotifier>(scope.read(keloMenuDatabaseProvider),
                                                                CheckStandTimings{.notify = 5ms}));
        global()->cashSettings.thirdCouponVerify = true;
        // The value 1 makes the entry open the waiting dialog for the scan gun, and 0 makes it
        // open the camera page. Tests that need the camera change it before they click.
        global()->cashSettings.scanPayCodeType = 1;
        bind(true, true);
        // The window is shown before the host is pushed, so the host page gets its real size at
        // once. Panels and screenshots depend on that size.
        showWindow(navigator.get(), {1024, 768});
        navigator->pushNamed(QStringLiteral("/host"));
        flushDeletes();
    }
    void TearDown() override {
        // The locale belongs to a process-wide instance, so a test that ended in English would
        // otherwise change the texts expected by the next one.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        // The navigator is attached to the scope and owns the open pages, so it goes first, while
        // the scope and the base fixture are still whole.
        navigator.reset();
        ApiTest::TearDown();
    }
    QWidget* makeHost() {
        // host is a guarded pointer but hostRow is a plain one, so hostRow may be used only while
        // the host page exists.
        host = new QWidget;
        host->setObjectName(QStringLiteral("redemptionHost"));
        hostRow = new QHBoxLayout(host);
        hostRow->setContentsMargins(360, 0, 0, 0);  // the bag's place on the menu page
        return host;
    }
    void bind(bool douyin, bool meituan) {
        // Each call starts from a new initial store, so an earlier binding never survives. An
        // empty store id means that platform is not bound.
        Store store = StoreInfoRp::initialStore();
        store.douyinStoreId = douyin ? u"dy-1"_s : QString();
        store.meituanStoreId = meituan ? u"mt-1"_s : QString();
        scope.read(storeInfoRpProvider)->setState(store);
    }
    // A rule with the default -1 keeps answering, while a positive number limits how many answers
    // it gives. Since the latest rule wins, a lasting rule followed by one with times 1 gives that
    // one answer first and then the lasting one.
    void answer(const QString& path, Json body, int times = -1) {
        FixtureRule r;
        r.path = path;
        r.body = std::move(body);
        r.times = times;
        backend.addRule(std::move(r));
    }
    // The count covers the requests made so far in the test, not those since the last check. Loops
    // therefore take a count beforehand and compare with that count plus one.
    int sent(const QString& path) const { return int(backend.requestsTo(path).size()); }
    GlobalNotifier* global() { return scope.read(globalNotifierRiver); }
    CheckStandNotifier* sale() { return scope.read(checkStandNotifierRiver); }
    // Gives null when the top route is of another type, so a single call both checks which dialog
    // is open and hands it over.
    template <typename W>
    W* top() const { return qobject_cast<W*>(navigator->topRoute()); }
    // An empty string means that no toast is showing now; a toast that has already faded is not
    // reported.
    QString toast() const { return navigator->overlay()->isToastVisible() ? navigator->overlay()->toastText() : QString(); }
    // Shows `panel` where the menu shows its left panel.
    template <typename P>
    P* showPanel(P* panel) {
        // Adding the panel to the layout makes the host its parent, so a panel left in place goes
        // with the page. Tests that show several in turn delete each one first, or they would
        // share the row.
        hostRow->addWidget(panel);
        panel->show();
        // Panels start their own refresh when they open. This short run of the event loop lets
        // that start and the layout settle before the test looks at them.
        spin(30ms);
        return panel;
    }
    void saveShot(const QString& name) {
        // The event loop runs for a while so that pending layout, replies and repaints are done
        // before the clipping check and the picture, which then both see the same state.
        spin(250ms);
        expectLayoutClean(navigator.get(), name);
        // A failed save marks the test as failed but leaves only this helper, so the calling test
        // goes on to its remaining screens.
        ASSERT_TRUE(navigator->grab().save(screenshotDir(QStringLiteral(KELO_REDEMPTION_SCREENSHOTS)) + u'/' + name + u".png"));
    }
    static QString lang(AppLocale l) { return l == AppLocale::zh ? u"zh"_s : u"en"_s; }

    QTemporaryDir dir;
    // Declared before the navigator and so destroyed after it, which keeps the providers alive for
    // as long as any page could read them.
    ProviderScope scope;
    std::unique_ptr<KeloPageNavigator> navigator;
    // Turns null by itself when the navigator deletes the page.
    QPointer<QWidget> host;
    QHBoxLayout* hostRow = nullptr;
};

// ---- the entry ----

TEST_F(RedemptionScreens, the_entry_follows_the_switch_and_opens_the_waiting_dialog_or_the_camera_page) {
    EXPECT_TRUE(ThirdPartyCouponVerifyWidget::shownFor(&scope));
    bind(false, false);
    EXPECT_TRUE(ThirdPartyCouponVerifyWidget::shownFor(&scope)) << "bindings do not hide it";
    global()->cashSettings.thirdCouponVerify = false;
    EXPECT_FALSE(ThirdPartyCouponVerifyWidget::shownFor(&scope));
    // The host serves as the parent from the start, because the entry looks for its surroundings
    // through its parent widget when tapped.
    auto* entry = new ThirdPartyCouponVerifyWidget(host);
    EXPECT_EQ(entry->type(), u"light"_s);
    EXPECT_EQ(entry->caption(), u"核销"_s);
    hostRow->addWidget(entry);
    tap(entry);
    ASSERT_NE(top<ThirdPartyCouponVerifyDialog>(), nullptr);
    navigator->pop();
    // The setting is read at each click, so changing it between two clicks is enough to switch
    // from the waiting dialog to the camera page.
    global()->cashSettings.scanPayCodeType = 0;
    thirdPartyCouponVerifyButtonClick(host);
    ASSERT_NE(top<ThirdCouponVerifyScanner>(), nullptr);
}

// ---- routing scanned codes ----

TEST_F(RedemptionScreens, scanned_codes_take_their_road_and_the_dialog_closes_except_for_a_refused_meituan_code) {
    // Only the member coupon and the points-mall order are accepted. The two platforms refuse, so
    // their cases show what happens to the dialog when no coupon is taken.
    answer(kCouponDetail, envelope(memberCoupon()));
    answer(kMallDetail, envelope(mallOrder()));
    answer(kMeituanPrepare, refusal());
    answer(kDouyinPrepare, refusal());
    struct Case {
        const char* what;
        QString code;
        bool meituanBound;
        QString path;      // the request it makes, empty: none
        QString query;     // what the query holds
        QString panelKey;  // the left panel afterwards
        bool stays;        // the dialog is still open
        QString toastText;
    };
    // The prefix picks the road and is cut from the request: "HX88990011" asks for 88990011, and
    // "JF0012345678" asks for 0012345678 with its leading zeros kept. Bare digits count as a
    // Meituan code, and a link goes to Douyin. With the Meituan binding missing, the same digits
    // never reach the back-end.
    const Case cases[] = {
        {"a member coupon, its prefix cut", u"HX88990011"_s, true, kCouponDetail, u"verifyCode=88990011"_s,
         u"couponVerifyDetail"_s, false, {}},
        {"a points-mall order", u"JF0012345678"_s, true, kMallDetail, u"verifyCode=0012345678"_s,
         u"integralMallVerifyDetail"_s, false, {}},
        {"a Meituan code the back-end refuses still closes", u"5566778899001"_s, true, kMeituanPrepare, {},
         u"goodsList"_s, false, {}},
        {"a Meituan code without the binding: toast, stays open", u"5566778899001"_s, false, {}, {}, u"goodsList"_s, true,
         u"无效的二维码"_s},
        {"a Douyin link the back-end refuses closes", u"https://v.douyin.com/x1/"_s, true, kDouyinPrepare,
         u"shortUrl="_s, u"goodsList"_s, false, {}},
    };
    for (const Case& c : cases) {
        // The panel key is put back for each case, since a case that expects "goodsList" would
        // otherwise meet the panel opened by the one before.
        sale()->setGoodsPanelKey(u"goodsList"_s);
        bind(true, c.meituanBound);
        thirdPartyCouponVerifyButtonClick(host);
        auto* dialog = top<ThirdPartyCouponVerifyDialog>();
        ASSERT_NE(dialog, nullptr) << c.what;
        // Taken before the code is handled, so the check below sees one new request for this case
        // whatever earlier cases have sent.
        const int before = c.path.isEmpty() ? 0 : sent(c.path);
        dialog->router()->handle(c.code);
        if (!c.path.isEmpty()) {
            ASSERT_TRUE(waitFor([&] { return sent(c.path) == before + 1; })) << c.what;
            // A case that leaves its query empty passes here with any query, because every string
            // contains the empty one. For that case only the path is checked.
            EXPECT_TRUE(backend.requestsTo(c.path).last().query.contains(c.query)) << c.what;
        }
        if (c.stays) {
            // A dialog that stays open gives no event to wait for, so the test allows 50 ms in
            // which a wrong close would show.
            spin(50ms);
            EXPECT_EQ(top<ThirdPartyCouponVerifyDialog>(), dialog) << c.what;
            EXPECT_FALSE(dialog->router()->busy()) << c.what << ": ready for the next scan";
            EXPECT_EQ(toast(), c.toastText) << c.what;
            navigator->pop();
        } else {
            EXPECT_TRUE(waitFor([&] { return navigator->dialogCount() == 0; })) << c.what;
        }
        // The dialog may be gone before the panel key changes, so the key is waited for and not
        // read at once.
        EXPECT_TRUE(waitFor([&] { return sale()->goodsPanelKey == c.panelKey; })) << c.what << ": " << sale()->goodsPanelKey.toStdString();
        // Both holders keep the code and record they fetched. Dropping them lets each case start
        // as the first one did.
        scope.invalidate(couponVerifyConfigProvider);
        scope.invalidate(integralMallConfigProvider);
    }
}

TEST_F(RedemptionScreens, the_scan_gun_types_into_the_waiting_dialog_and_a_second_code_is_ignored_while_busy) {
    FixtureRule slow;
    slow.path = kCouponDetail;
    slow.body = envelope(memberCoupon());
    // The late reply holds the router in its busy state long enough for the test to look at it and
    // send a second code.
    slow.delay = 200ms;
    backend.addRule(slow);
    thirdPartyCouponVerifyButtonClick(host);
    auto* dialog = top<ThirdPartyCouponVerifyDialog>();
    ASSERT_NE(dialog, nullptr);
    // Blanks alone are nothing to redeem.
    dialog->router()->handle(u"   "_s);
    EXPECT_FALSE(dialog->router()->busy());
    KeloCodeScanner* scanner = dialog->scanner();
    // The keys go to the scanner widget, which takes them only once it is ready and has the focus;
    // sent earlier, the burst would be lost.
    ASSERT_TRUE(waitFor([&] { return scanner->isReady() && dialog->window()->focusWidget() == scanner; }));
    spin(350ms);  // a burst that began as the dialog opened is dropped
    // The blanks around the code test the trimming: the request checked at the end holds 88990011
    // with neither blanks nor prefix.
    QTest::keyClicks(scanner, u" HX88990011 "_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return sent(kCouponDetail) == 1; }));
    EXPECT_TRUE(dialog->router()->busy());
    // This code is valid in form, so only the busy state can stop it. It is dropped, not queued,
    // and the first code still decides the panel.
    dialog->router()->handle(u"HX11112222"_s);
    EXPECT_TRUE(waitFor([&] { return navigator->dialogCount() == 0; }));
    // The dialog is already closed here. The extra time would let a late request for the second
    // code arrive and spoil the count.
    spin(50ms);
    EXPECT_EQ(sent(kCouponDetail), 1) << "the code that came while busy was dropped";
    EXPECT_TRUE(backend.requestsTo(kCouponDetail).last().query.contains(u"verifyCode=88990011"));
    EXPECT_EQ(sale()->goodsPanelKey, u"couponVerifyDetail"_s);
}

TEST_F(RedemptionScreens, a_douyin_code_runs_the_callback_whatever_the_answer_and_the_camera_routes_as_the_scan_gun) {
    answer(kDouyinPrepare, refusal());
    // The callback below holds this counter by reference and runs from the event loop, so the
    // counter must outlive the page. Counting shows more than a flag would: a second call would be
    // noticed.
    int called = 0;
    global()->cashSettings.scanPayCodeType = 0;
    thirdPartyCouponVerifyButtonClick(host, {.couponType = ThirdPartyCouponType::tiktokAll,
                                             .trace = u"settlement"_s,
                                             .callback = [&] { ++called; }});
    auto* page = top<ThirdCouponVerifyScanner>();
    ASSERT_NE(page, nullptr);
    QrCameraView* camera = page->camera();
    ASSERT_NE(camera, nullptr);
    // The camera's frame, as the capture session hands it to the view.
    camera->videoSink()->setVideoFrame(qrFrame(u"https://v.douyin.com/abc/ "_s));
    // The prepare request is refused and the callback still runs. The typed path in the checkout's
    // input dialog differs: there a refusal leaves the callback uncalled.
    ASSERT_TRUE(waitFor([&] { return called == 1; }));
    // The check stops at "https" because the rest of a link may be percent-encoded in a query.
    EXPECT_TRUE(backend.requestsTo(kDouyinPrepare).last().query.contains(u"shortUrl=https"));
    // The all-types choice passed in by the checkout travels to the back-end as -1.
    EXPECT_TRUE(backend.requestsTo(kDouyinPrepare).last().query.contains(u"couponType=-1"));
    EXPECT_TRUE(waitFor([&] { return navigator->dialogCount() == 0; }));
}

TEST_F(RedemptionScreens, the_camera_reads_a_qr_frame_once_and_a_frame_without_a_code_sends_nothing) {
    const QVideoFrame coupon = qrFrame(u"HX88990011"_s);
    // An invalid frame would mean that mapping failed in the helper. Stopping here keeps that
    // apart from a fault in reading the code.
    ASSERT_TRUE(coupon.isValid());
    // The decoder is tried on its own before the page is involved, so a failure further down
    // points at the camera view or the routing.
    EXPECT_EQ(decodeQrCodes(coupon.toImage()), QStringList{u"HX88990011"_s});
    EXPECT_TRUE(decodeQrCodes(QImage()).isEmpty());

    answer(kCouponDetail, envelope(memberCoupon()));
    global()->cashSettings.scanPayCodeType = 0;
    thirdPartyCouponVerifyButtonClick(host);
    auto* page = top<ThirdCouponVerifyScanner>();
    ASSERT_NE(page, nullptr);
    QVideoSink* sink = page->camera()->videoSink();
    // A grey counter without a code.
    QVideoFrame empty(QVideoFrameFormat(QSize(640, 480), QVideoFrameFormat::Format_BGRA8888));
    ASSERT_TRUE(empty.map(QVideoFrame::WriteOnly));
    // The whole plane is filled, line padding included, which gives the same grey as the counter
    // behind the QR code.
    memset(empty.bits(0), 0x88, size_t(empty.mappedBytes(0)));
    empty.unmap();
    sink->setVideoFrame(empty);
    // The view reads frames with a gap between them. Waiting for two gaps gives the grey frame
    // time to be read, so the zero count below is not just a matter of having looked too early.
    spin(QrCameraView::readGapMs * 2ms);
    EXPECT_EQ(sent(kCouponDetail), 0) << "nothing read, nothing asked";
    // The same code in frame after frame is routed once: the member coupon's
    // panel opens and the page closes.
    for (int i = 0; i < 5; ++i) sink->setVideoFrame(coupon);
    // The changed panel key shows that the reply has arrived and been handled. The request count
    // is checked only after that, when the five frames have had their effect.
    ASSERT_TRUE(waitFor([&] { return sale()->goodsPanelKey == u"couponVerifyDetail"_s; }));
    EXPECT_EQ(sent(kCouponDetail), 1);
    EXPECT_TRUE(backend.requestsTo(kCouponDetail).last().query.contains(u"verifyCode=88990011"));
    EXPECT_TRUE(waitFor([&] { return navigator->dialogCount() == 0; }));
}

TEST_F(RedemptionScreens, without_a_camera_the_page_says_so_and_enter_code_redeems_the_typed_code) {
    answer(kCouponDetail, envelope(memberCoupon()));
    global()->cashSettings.scanPayCodeType = 0;
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        thirdPartyCouponVerifyButtonClick(host);
        auto* page = top<ThirdCouponVerifyScanner>();
        ASSERT_NE(page, nullptr);
        QrCameraView* camera = page->camera();
        // This machine has no camera.
        EXPECT_EQ(camera->state(), QrCameraView::State::unavailable);
        // With no camera the view stays idle and shows a notice in place of the picture. The
        // notice follows the current language.
        EXPECT_FALSE(camera->reading());
        EXPECT_TRUE(camera->noticeLabel()->isVisible());
        EXPECT_EQ(camera->noticeLabel()->text(),
                  locale == AppLocale::zh ? u"当前设备没有可用的摄像头"_s : u"No camera available on this device"_s);
        saveShot(u"camera_page_no_camera_"_s + lang(locale));
        // The page is closed in each round so that the next one is built from the start in the
        // other language.
        navigator->pop();
        spin(30ms);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
    thirdPartyCouponVerifyButtonClick(host);
    auto* page = top<ThirdCouponVerifyScanner>();
    ASSERT_NE(page, nullptr);
    auto* enter = page->findChild<KeloButton*>(u"enterCodeButton"_s);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->text(), u"输入券码"_s);
    tap(enter);
    auto* input = top<ThirdPartyCouponCodeInputDialog>();
    ASSERT_NE(input, nullptr);
    // The input dialog opens on the Meituan tab, so the member coupon tab has to be chosen before
    // typing or the digits would go to the other platform.
    input->selectTab(RedemptionKind::couponVerify);
    // Each digit goes through the dialog's own key handler, as a tap on its keyboard would, and
    // not straight into the text field.
    for (QChar c : u"88990011"_s) input->pressKey(QString(c), KeloKeyboardKeyType::singleNum);
    input->confirm();
    ASSERT_TRUE(waitFor([&] { return sale()->goodsPanelKey == u"couponVerifyDetail"_s; }));
    EXPECT_TRUE(backend.requestsTo(kCouponDetail).last().query.contains(u"verifyCode=88990011"));
    // A count of zero means that neither the input dialog nor the camera page behind it is left
    // open.
    EXPECT_TRUE(waitFor([&] { return navigator->dialogCount() == 0; }));
}

// ---- the code input dialog ----

TEST_F(RedemptionScreens, the_code_input_dialog_keeps_fifteen_characters_and_cuts_the_points_mall_prefix) {
    answer(kCouponDetail, envelope(memberCoupon()));
    answer(kCouponDetail, refusal(), 1);  // the latest rule answers first
    thirdPartyCouponVerifyButtonClick(host);
    top<ThirdPartyCouponVerifyDialog>()->enterCode();
    auto* input = top<ThirdPartyCouponCodeInputDialog>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->tab(), RedemptionKind::meituan);
    ASSERT_NE(input->tabBar(), nullptr);
    // Both platforms are bound here, and the row has four tabs.
    EXPECT_EQ(input->tabBar()->items().size(), 4);
    input->confirm();
    spin(30ms);
    // The count covers every path, so the empty code is shown to reach none of them.
    EXPECT_EQ(backend.requests().size(), 0) << "an empty code sends nothing";
    // Sixteen keys type 0 to 9 and then 0 to 5. The text stops at fifteen characters, ending in 4,
    // and the last key is lost.
    for (int i = 0; i < 16; ++i) input->pressKey(QString::number(i % 10), KeloKeyboardKeyType::singleNum);
    EXPECT_EQ(input->controller()->text(), u"012345678901234"_s) << "a 16th key does nothing";
    input->pressKey(KeloKeyText::del, KeloKeyboardKeyType::delete_);
    EXPECT_EQ(input->controller()->text(), u"01234567890123"_s) << "delete still works when full";
    // A key lands at the cursor.
    input->controller()->setValue({.text = u"1290"_s, .selection = KeloTextSelection::collapsed(2)});
    // The cursor stands after "12" in "1290", so the 5 goes between the 2 and the 9 and gives
    // "12590", not "12905".
    input->pressKey(u"5"_s, KeloKeyboardKeyType::singleNum);
    EXPECT_EQ(input->controller()->text(), u"12590"_s);
    // "JF" and ten more stay on the Meituan tab and are cut on the points-mall tab.
    input->controller()->setText(u"JF0012345678"_s);
    // The cut comes about 100 ms after the text changes. Waiting twice that long shows that the
    // Meituan tab does not cut at all.
    spin(200ms);
    EXPECT_EQ(input->controller()->text(), u"JF0012345678"_s);
    input->selectTab(RedemptionKind::creditShop);
    // The field is emptied first, so the code below arrives as new input on this tab and starts
    // the delayed cut.
    input->controller()->clear();
    input->controller()->setText(u"JF0012345678"_s);
    EXPECT_EQ(input->controller()->text(), u"JF0012345678"_s) << "not before 100 ms";
    // Twelve characters become ten: only "JF" goes, and the leading zeros stay because the code is
    // handled as text.
    EXPECT_TRUE(waitFor([&] { return input->controller()->text() == u"0012345678"; }));
    // A refused member coupon keeps the dialog as typed; the next try opens the panel.
    input->selectTab(RedemptionKind::couponVerify);
    input->controller()->setText(u"HX12"_s);
    input->confirm();
    ASSERT_TRUE(waitFor([&] { return sent(kCouponDetail) == 1; }));
    spin(50ms);
    // The pointer is compared too, so a dialog closed and opened again would not pass for the one
    // that stayed.
    EXPECT_EQ(top<ThirdPartyCouponCodeInputDialog>(), input);
    EXPECT_EQ(input->controller()->text(), u"HX12"_s);
    EXPECT_TRUE(backend.requestsTo(kCouponDetail).last().query.contains(u"verifyCode=HX12"))
        << "typed codes keep their prefix";
    // The single refusal is used up, so the same text now meets the lasting rule below it and is
    // accepted.
    input->confirm();
    EXPECT_TRUE(waitFor([&] { return navigator->dialogCount() == 0; }));
    EXPECT_EQ(sale()->goodsPanelKey, u"couponVerifyDetail"_s);
}

TEST_F(RedemptionScreens, the_checkouts_code_input_has_no_tab_row_and_prepares_douyin) {
    answer(kDouyinPrepare, refusal());
    bool called = false;
    showThirdPartyCouponCodeInputDialog(host, {.couponType = ThirdPartyCouponType::tiktokAll,
                                               .trace = u"settlement"_s,
                                               .callback = [&] { called = true; }});
    auto* input = top<ThirdPartyCouponCodeInputDialog>();
    ASSERT_NE(input, nullptr);
    // The checkout redeems one platform's coupons only, so the dialog starts on that kind and
    // offers no way to change it.
    EXPECT_EQ(input->tabBar(), nullptr);
    EXPECT_EQ(input->tab(), RedemptionKind::tiktok);
    for (const char* k : {"8", "0", "2", "1"}) input->pressKey(QString::fromLatin1(k), KeloKeyboardKeyType::singleNum);
    input->confirm();
    ASSERT_TRUE(waitFor([&] { return sent(kDouyinPrepare) == 1; }));
    // A typed code goes out as "code", whereas a scanned link goes out as "shortUrl" on the same
    // path.
    EXPECT_TRUE(backend.requestsTo(kDouyinPrepare).last().query.contains(u"code=8021"));
    spin(50ms);
    EXPECT_EQ(top<ThirdPartyCouponCodeInputDialog>(), input) << "a refused code keeps the dialog";
    EXPECT_FALSE(called) << "the typed path calls back only on success";
}

// ---- the member coupon panel ----

TEST_F(RedemptionScreens, the_member_coupon_panel_redeems_once_and_goes_back) {
    answer(kCouponDetail, envelope(memberCoupon()));
    FixtureRule slow;
    slow.path = kCouponConfirm;
    slow.body = Json::object({{"code", 0}, {"msg", "ok"}});
    // The confirmation stays under way for 150 ms, so the second confirm and the busy checks below
    // happen before its reply.
    slow.delay = 150ms;
    backend.addRule(slow);
    // The holder must have a record before the panel is made, since the panel takes its code and
    // first contents from there. This fetch is request one, and the panel's own refresh is request
    // two.
    ASSERT_TRUE(await(scope.read(couponVerifyConfigProvider)->fetch(u"88990011"_s)));
    sale()->setGoodsPanelKey(u"couponVerifyDetail"_s);
    auto* panel = showPanel(new CouponVerifyDetail);
    ASSERT_TRUE(waitFor([&] { return sent(kCouponDetail) == 2; })) << "the panel refreshes when it opens";
    EXPECT_TRUE(backend.requestsTo(kCouponDetail).last().query.contains(u"verifyCode=88990011"));
    EXPECT_TRUE(panel->findChild<QLabel*>(u"couponName"_s)->text() == u"满30减5元优惠券");
    panel->confirm();
    // Called with the first confirmation still open. The busy footer swallows it, which the count
    // of one further down confirms.
    panel->confirm();
    EXPECT_TRUE(panel->footer()->busy());
    EXPECT_EQ(panel->footer()->confirmButton()->spec().fillColor, KeloColor::primaryDisabledFill);
    ASSERT_TRUE(waitFor([&] { return sale()->goodsPanelKey == u"goodsList"; }));
    EXPECT_EQ(sent(kCouponConfirm), 1) << "two quick taps redeem once";
    // Only the coupon's id is sent; the verify code has done its work once the detail is fetched.
    EXPECT_EQ(backend.requestsTo(kCouponConfirm).last().bodyJson().value(), Json::object({{"id", 7}}));
    // The toast may have been recorded or may still be on screen, depending on timing, so either
    // counts.
    EXPECT_TRUE(nav.toasts.contains(u"核销成功"_s) || toast() == u"核销成功"_s);
    flushDeletes();
    // Leaving the panel must empty the holder, or the next panel could open with a coupon that is
    // already redeemed.
    EXPECT_EQ(scope.read(couponVerifyConfigProvider)->code(), QString()) << "the next code starts from an empty holder";
}

TEST_F(RedemptionScreens, a_failed_refresh_says_the_coupon_shown_is_the_one_fetched_before) {
    answer(kCouponDetail, refusal());
    answer(kCouponDetail, envelope(memberCoupon()), 1);  // the latest rule answers first
    // This fetch uses up the one good answer, so the panel's own refresh meets the refusal and has
    // only the earlier record to show.
    ASSERT_TRUE(await(scope.read(couponVerifyConfigProvider)->fetch(u"88990011"_s)));
    auto* panel = showPanel(new CouponVerifyDetail);
    auto* stale = panel->findChild<QLabel*>(u"redemptionStale"_s);
    ASSERT_NE(stale, nullptr);
    EXPECT_TRUE(waitFor([&] { return stale->isVisible(); }));
    EXPECT_EQ(stale->text(), u"刷新失败，当前显示的是之前获取的信息"_s);
    tap(panel->footer()->cancelButton());
    EXPECT_TRUE(waitFor([&] { return sale()->goodsPanelKey == u"goodsList"; }));
    EXPECT_EQ(sent(kCouponConfirm), 0) << "cancelling sends nothing";
}

// ---- the points-mall panel ----

TEST_F(RedemptionScreens, the_points_mall_defaults_choices_and_confirmation_body) {
    struct Defaults {
        qint64 sugar, ice;
        qint64 sugarChosen, iceChosen;
    };
    // The first two numbers are the defaults in the order and the last two the expected picks. A
    // sugar default of 0 or -1 falls back to the recommended 11, while 13 names a value and wins
    // over the recommendation. The temperature group has no recommended value, so its default is
    // always given.
    for (const Defaults& d : {Defaults{0, 23, 11, 23}, Defaults{-1, 22, 11, 22}, Defaults{13, 21, 13, 21}}) {
        const CreditShopVerifyDetailResp order = CreditShopVerifyDetailResp::fromJson(mallOrder(5, d.sugar, d.ice)).value();
        const MallChosenValues chosen = IntegralMallConfig::defaultChoices(order);
        // Stops the test here if a group is missing, because the lines below index both entries.
        ASSERT_EQ(chosen.size(), 2);
        EXPECT_EQ(chosen[0]->id, d.sugarChosen);
        EXPECT_EQ(chosen[1]->id, d.iceChosen);
    }
    // A group whose default names no value of it has none.
    const CreditShopVerifyDetailResp odd = CreditShopVerifyDetailResp::fromJson(mallOrder(5, 99, 23)).value();
    // The id 99 matches nothing, and unlike 0 or -1 it does not fall back to the recommended
    // value: the group is left without a choice.
    EXPECT_FALSE(IntegralMallConfig::defaultChoices(odd)[0].has_value());

    answer(kMallDetail, envelope(mallOrder()));
    answer(kMallConfirm, Json::object({{"code", 0}, {"msg", "ok"}}));
    ASSERT_TRUE(await(scope.read(integralMallConfigProvider)->fetch(u"0012345678"_s)));
    sale()->setGoodsPanelKey(u"integralMallVerifyDetail"_s);
    auto* panel = showPanel(new IntegralMallVerifyDetail);
    // The panel's own fetch sets the defaults when it answers, so the pick
    // waits for that answer, not only for the request.
    ASSERT_TRUE(waitFor([&] {
        return sent(kMallDetail) == 2 && panel->valueButton(1, 2) &&
               scope.read(integralMallGoodsSelectedAttrsProvider)->state().size() == 2;
    }));
    // Guarded pointers turn null when their widget is deleted, so after the tap they tell a kept
    // button from one rebuilt in the same place.
    QList<QPointer<QWidget>> buttons;
    // valueButton gives null past the last value of a group, which ends the inner loop without the
    // count being known here.
    for (int g = 0; g < 2; ++g)
        for (int v = 0; panel->valueButton(g, v); ++v) buttons << panel->valueButton(g, v);
    // Choosing half sugar leaves the temperature as it was, and every value
    // button stays the one under the finger (a press on the next one lands).
    tap(panel->valueButton(0, 1));
    auto* attrs = scope.read(integralMallGoodsSelectedAttrsProvider);
    ASSERT_TRUE(waitFor([&] { return attrs->state().size() == 2 && attrs->state()[0]->id == 12; }));
    EXPECT_EQ(attrs->state()[1]->id, 23);
    spin(30ms);
    for (const QPointer<QWidget>& b : buttons) EXPECT_TRUE(b) << "a value button was made anew on a pick";
    panel->confirm();
    ASSERT_TRUE(waitFor([&] { return sent(kMallConfirm) == 1; }));
    // The order's ids come back with the two picks: half sugar (12), just tapped, and less ice
    // (23), left at its default. Each has num 1 and follows the order of the groups.
    const Json expected = Json::object(
        {{"creditShopOrderId", 9001},
         {"goods", Json::array({Json::object({{"attrStruct", Json::array({Json::object({{"id", 12}, {"name", "半糖"}, {"num", 1}}),
                                                                           Json::object({{"id", 23}, {"name", "少冰"}, {"num", 1}})})},
                                              {"goodsId", 101}, {"goodsType", 0}, {"num", 1}, {"specId", 5}})})}});
    // Both bodies are written out as text, so a mismatch prints them in full.
    EXPECT_EQ(Json::write(backend.requestsTo(kMallConfirm).last().bodyJson().value()), Json::write(expected));
    EXPECT_TRUE(waitFor([&] { return sale()->goodsPanelKey == u"goodsList"; }));
}

// The points-mall order read again while a finger holds a value button (a
// new stock, once or in a flood of 200 answers, the last one sold out): the
// value buttons stay, the release picks the held value, and the new stock
// shows on the goods.
TEST_F(RedemptionScreens, a_points_mall_order_read_again_keeps_a_held_value_button_and_its_tap) {
    // The rule below reads this variable at the moment it answers, so changing it changes the next
    // reply without a new rule.
    int stock = 5;
    FixtureRule rule;
    rule.path = kMallDetail;
    rule.respond = [&stock](const RecordedRequest&) { return FixtureReply{.body = envelope(mallOrder(stock))}; };
    backend.addRule(std::move(rule));
    IntegralMallConfig* config = scope.read(integralMallConfigProvider);
    // The panel makes the chosen values anew as it opens.
    const auto picks = [&] { return scope.read(integralMallGoodsSelectedAttrsProvider)->state(); };
    struct Case {
        const char* name;
        int answers;
    } cases[] = {{"one answer", 1}, {"a flood of answers", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock = 5;
        ASSERT_TRUE(await(config->fetch(u"0012345678"_s)));
        sale()->setGoodsPanelKey(u"integralMallVerifyDetail"_s);
        // Taken after the test's own fetch, so the wait below looks for the panel's refresh alone.
        const int before = sent(kMallDetail);
        auto* panel = showPanel(new IntegralMallVerifyDetail);
        ASSERT_TRUE(waitFor([&] { return sent(kMallDetail) == before + 1 && picks().size() == 2; }));
        QList<QPointer<QWidget>> buttons;
        for (int g = 0; g < 2; ++g)
            for (int v = 0; panel->valueButton(g, v); ++v) buttons << panel->valueButton(g, v);
        // Two groups of three values. A smaller number would mean the loop ran before the panel
        // was complete.
        ASSERT_EQ(buttons.size(), 6);
        // With a stock of 5 there is no sold-out band yet, so finding one at the end proves that
        // the refresh reached the panel.
        EXPECT_EQ(panel->findChild<QLabel*>(u"soldOutBand"_s), nullptr);
        // The second value of the temperature group, with id 22. It is not the default 23, so the
        // pick checked below can only come from this press.
        auto* warm = static_cast<KeloTapArea*>(panel->valueButton(1, 1));
        // The callback runs between the press and the release, which puts every new answer under a
        // held finger.
        const Pressed pressed = pressAcross(warm, [&] {
            for (int i = 0; i < c.answers; ++i) {
                // The last answer always has stock 0. With one answer that is the only reply; with
                // 200 the stocks run from 100 to 298 before the final 0, so each reply differs
                // from the one before.
                stock = i + 1 == c.answers ? 0 : 100 + i;
                // Called without a code, fetch asks again for the one the holder already has. A
                // failed assertion here leaves only the callback, not the test.
                ASSERT_TRUE(await(config->fetch()));
            }
        });
        EXPECT_TRUE(pressed.kept) << "the held value button was made anew";
        EXPECT_EQ(pressed.taps, 1);
        for (const QPointer<QWidget>& b : buttons) EXPECT_TRUE(b) << "a value button was made anew on a new stock";
        ASSERT_EQ(picks().size(), 2);
        ASSERT_TRUE(picks()[1].has_value());
        EXPECT_EQ(picks()[1]->id, 22) << "the release picks the held value";
        flushDeletes();
        EXPECT_NE(panel->findChild<QLabel*>(u"soldOutBand"_s), nullptr) << "the sold-out stock shows";
        // The panel goes before the next round, so that round measures its own buttons and its own
        // refresh.
        delete panel;
        flushDeletes();
    }
}

TEST_F(RedemptionScreens, the_points_mall_refuses_sold_out_goods_and_sends_what_is_chosen_after_a_failed_refresh) {
    // Sold out: the confirm button is grey and sends nothing.
    answer(kMallDetail, envelope(mallOrder(0)), 2);
    // The rule above answers twice: once for this fetch and once for the panel's refresh, so both
    // see the sold-out order.
    ASSERT_TRUE(await(scope.read(integralMallConfigProvider)->fetch(u"0012345678"_s)));
    auto* panel = showPanel(new IntegralMallVerifyDetail);
    ASSERT_TRUE(waitFor([&] { return sent(kMallDetail) == 2; }));
    spin(30ms);
    EXPECT_EQ(panel->footer()->confirmButton()->spec().fillColor, QColor(0xC9, 0xCD, 0xD4));
    EXPECT_NE(panel->findChild<QLabel*>(u"soldOutBand"_s), nullptr);
    // The handler is called directly and not through the button, so it is the panel itself that
    // must refuse, whatever the button looks like.
    panel->confirm();
    spin(50ms);
    EXPECT_EQ(sent(kMallConfirm), 0);
    delete panel;
    flushDeletes();

    // The refresh fails: the panel keeps the order with nothing chosen, and
    // Confirm sends no option value; the back-end decides.
    backend.clearRules();
    answer(kMallDetail, refusal());
    answer(kMallDetail, envelope(mallOrder()), 1);  // the latest rule answers first
    answer(kMallConfirm, Json::object({{"code", 0}, {"msg", "ok"}}));
    // The sold-out order is dropped from the holder, and the panel below starts from the order
    // with stock.
    scope.invalidate(integralMallConfigProvider);
    flushDeletes();
    ASSERT_TRUE(await(scope.read(integralMallConfigProvider)->fetch(u"0012345678"_s)));
    auto* second = showPanel(new IntegralMallVerifyDetail);
    ASSERT_TRUE(waitFor([&] { return second->findChild<QLabel*>(u"redemptionStale"_s)->isVisible(); }));
    // This later rule hides the accepting one, so the first confirmation is refused and the panel
    // stays open for a second try.
    answer(kMallConfirm, refusal());
    second->confirm();
    ASSERT_TRUE(waitFor([&] { return sent(kMallConfirm) == 1; }));
    EXPECT_EQ(backend.requestsTo(kMallConfirm).last().bodyJson().value()[u"goods"].at(0)[u"attrStruct"], Json::array());
    // A confirm during a busy footer is ignored, so the second try has to wait until the refused
    // one has released it.
    ASSERT_TRUE(waitFor([&] { return !second->footer()->busy(); }));
    // A tap then starts from the defaults, so every group has a value.
    answer(kMallConfirm, Json::object({{"code", 0}, {"msg", "ok"}}));
    tap(second->valueButton(1, 0));
    auto* attrs = scope.read(integralMallGoodsSelectedAttrsProvider);
    ASSERT_TRUE(waitFor([&] { return attrs->state().size() == 2; }));
    // Only the temperature was tapped, so 11 comes from the sugar group's recommended default,
    // while 21 replaces the default 23.
    EXPECT_EQ(attrs->state()[0]->id, 11);
    EXPECT_EQ(attrs->state()[1]->id, 21);
    second->confirm();
    EXPECT_TRUE(waitFor([&] { return sent(kMallConfirm) == 2; }));
}

// ---- the coupon goods lists ----

TEST_F(RedemptionScreens, the_coupon_goods_list_card_counts_and_the_back_arrow_drops_the_coupon) {
    answer(kDouyinPrepare, envelope(douyinCombo(1)));
    // The menu has goods 1 and 2 and the coupon names only goods 1, so one tile must be left in
    // the list.
    sale()->allGoodsList = {tile(1, u"珍珠奶茶"_s, 12), tile(2, u"茉莉奶绿"_s, 13)};
    ASSERT_TRUE(await(sale()->tiktokVerifyGoodsSearch(u"8021"_s, ThirdPartyCouponType::tiktok, 0)).taken());
    EXPECT_EQ(sale()->goodsPanelKey, u"tiktokVerifyList"_s);
    auto* list = showPanel(new TiktokCouponVerifyGoodsLs);
    ASSERT_TRUE(waitFor([&] { return list->grid()->goodsCount() == 1; }));
    EXPECT_FALSE(list->showsEmptyState());
    EXPECT_EQ(list->card()->titleText(), u"双人奶茶套餐"_s);
    EXPECT_EQ(list->card()->countText(), u"可用2张，已使用0张"_s);
    EXPECT_EQ(list->card()->goodsText(), u"适用于1件商品"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The card is asked to write its texts again, as nothing else here would tell it that the
    // language has changed.
    list->card()->refresh(*sale());
    EXPECT_EQ(list->card()->countText(), u"Available2, used0"_s);
    EXPECT_EQ(list->card()->goodsText(), u"Applies to 1 items"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    tap(list->card()->backButton());
    EXPECT_EQ(sale()->goodsPanelKey, u"goodsList"_s);
    // The back arrow must clear the coupon and not only change the panel, or it would still apply
    // to goods picked later.
    EXPECT_EQ(sale()->tiktokVerifyInfo.title, QString());
    EXPECT_EQ(sale()->tiktokVerifyInfo.couponNum, 0);

    // A Meituan coupon none of whose goods is on the menu: the empty list.
    auto* meituan = showPanel(new MeituanCouponVerifyGoodsLs);
    MeituanVerifyPrepareResp m = CheckStandNotifier::emptyMeituanCoupon();
    m.title = u"美团代金套餐"_s;
    m.couponNum = 1;
    // The coupon is put into the state directly, without a request, because the list shows
    // whatever the notifier holds.
    sale()->meituanVerifyInfo = m;
    sale()->meituanVerifyGoodsList = {};
    sale()->setGoodsPanelKey(u"meituanVerifyList"_s);
    ASSERT_TRUE(waitFor([&] { return meituan->showsEmptyState(); }));
    EXPECT_EQ(meituan->card()->goodsText(), u"适用于0件商品"_s);
    tap(meituan->card()->backButton());
    EXPECT_EQ(sale()->goodsPanelKey, u"goodsList"_s);
    // A coupon type of -1 is the mark of no coupon, the same value the empty coupon starts with.
    EXPECT_EQ(sale()->meituanVerifyInfo.couponType, -1);
}

TEST(ThirdPartyCouponTagTest, sizes_colours_and_notches) {
    struct Case {
        QString text;
        int maxWidth;
        int width;
    };
    // Long texts are held to their maximum width: thirty characters stop at 180 and ten stop at
    // 140. Three characters need only 56, so the tag shrinks to its text.
    for (const Case& c : {Case{QString(30, u'券'), 180, 180}, Case{u"双人餐"_s, 180, 56}, Case{QString(), 180, 0},
                          Case{u"美团双人下午茶套餐券"_s, 140, 140}}) {
        ThirdPartyCouponTag tag({.text = c.text, .maxWidth = c.maxWidth});
        EXPECT_EQ(tag.width(), c.width) << c.text.toStdString();
        EXPECT_EQ(tag.height(), c.text.isEmpty() ? 0 : 22) << "an empty tag takes no space";
    }
    ThirdPartyCouponTag douyin({.text = u"抖音券"_s, .maxWidth = 180});
    EXPECT_EQ(douyin.background(), QColor::fromRgba(0xFF1C0B1B));
    EXPECT_EQ(douyin.notchColor(), QColor(Qt::white));
    ThirdPartyCouponTag selected({.text = u"美团券"_s, .maxWidth = 180, .bgColor = ThirdPartyCouponTag::meituanBackground,
                                  .selected = true});
    EXPECT_EQ(selected.background(), QColor::fromRgba(0xFFFFC300));
    EXPECT_EQ(selected.notchColor(), QColor::fromRgba(0xFFEEF0FE));
    // The notch at the left edge, 8 below the top, shows the row's colour.
    const QImage drawn = selected.grab().toImage();
    // The point (1, 11) lies in the notch halfway down the 22-pixel tag, and (8, 3) lies on the
    // plain background. Together they show that the notch is drawn and does not spread.
    EXPECT_EQ(drawn.pixelColor(1, 11), QColor::fromRgba(0xFFEEF0FE));
    EXPECT_EQ(drawn.pixelColor(8, 3), QColor::fromRgba(0xFFFFC300));
}

// ---- the screens ----

TEST_F(RedemptionScreens, screenshots_of_the_dialogs_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        global()->cashSettings.scanPayCodeType = 1;
        thirdPartyCouponVerifyButtonClick(host);
        ASSERT_NE(top<ThirdPartyCouponVerifyDialog>(), nullptr);
        saveShot(u"waiting_dialog_"_s + lang(locale));
        navigator->pop();
        global()->cashSettings.scanPayCodeType = 0;
        thirdPartyCouponVerifyButtonClick(host);
        ASSERT_NE(top<ThirdCouponVerifyScanner>(), nullptr);
        saveShot(u"camera_page_"_s + lang(locale));
        top<ThirdCouponVerifyScanner>()->enterCode();
        auto* input = top<ThirdPartyCouponCodeInputDialog>();
        ASSERT_NE(input, nullptr);
        // The dialog itself says which tabs it shows, so the pictures follow the bindings and need
        // no list here.
        for (RedemptionKind kind : input->shownTabs()) {
            input->selectTab(kind);
            // Only the Meituan tab gets a code. The other pictures show the empty field, and the
            // text is set each time so none carries over from the tab before.
            input->controller()->setText(kind == RedemptionKind::meituan ? u"556677889900"_s : QString());
            saveShot(u"code_input_"_s + redemptionKindName(kind) + u'_' + lang(locale));
        }
        navigator->pop();
        spin(30ms);
    }
}

TEST_F(RedemptionScreens, screenshots_of_the_lists_and_panels_in_both_languages) {
    answer(kCouponDetail, envelope(memberCoupon()));
    answer(kMallDetail, envelope(mallOrder()));
    // Three tiles, while the Douyin coupon names only the first: its list shows one tile and the
    // Meituan list below shows all three.
    sale()->allGoodsList = {tile(1, u"珍珠奶茶"_s, 12), tile(2, u"茉莉奶绿"_s, 13), tile(3, u"黑糖波波鲜奶"_s, 16)};
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        // Good for one answer, which the search on the next line uses up. Each language therefore
        // registers its own.
        answer(kDouyinPrepare, envelope(douyinCombo(1)), 1);
        ASSERT_TRUE(await(sale()->tiktokVerifyGoodsSearch(u"8021"_s, ThirdPartyCouponType::tiktok, 0)).taken());
        QPointer<QWidget> tiktok = showPanel(new TiktokCouponVerifyGoodsLs);
        saveShot(u"tiktok_goods_list_"_s + lang(locale));
        // Each panel is deleted before the next is shown, so it does not share the row and the
        // picture holds one panel only.
        delete tiktok;

        MeituanVerifyPrepareResp m = CheckStandNotifier::emptyMeituanCoupon();
        m.title = u"美团双人下午茶套餐券"_s;
        m.couponNum = 3;
        m.couponType = 1;
        sale()->meituanVerifyInfo = m;
        sale()->meituanVerifyGoodsList = sale()->allGoodsList;
        QPointer<QWidget> meituan = showPanel(new MeituanCouponVerifyGoodsLs);
        saveShot(u"meituan_goods_list_"_s + lang(locale));
        delete meituan;
        // With the coupon kept and its goods removed, the next panel shows the card above an empty
        // list.
        sale()->meituanVerifyGoodsList = {};
        QPointer<QWidget> empty = showPanel(new MeituanCouponVerifyGoodsLs);
        saveShot(u"meituan_goods_list_empty_"_s + lang(locale));
        delete empty;

        ASSERT_TRUE(await(scope.read(couponVerifyConfigProvider)->fetch(u"88990011"_s)));
        QPointer<QWidget> coupon = showPanel(new CouponVerifyDetail);
        // Leaves time for the panel's own refresh to answer, so the picture shows its settled
        // contents.
        spin(100ms);
        saveShot(u"coupon_verify_panel_"_s + lang(locale));
        delete coupon;

        ASSERT_TRUE(await(scope.read(integralMallConfigProvider)->fetch(u"0012345678"_s)));
        auto* mall = showPanel(new IntegralMallVerifyDetail);
        // The last temperature button exists only once the option groups are built, so the picture
        // is not taken of a half-filled panel.
        ASSERT_TRUE(waitFor([&] { return mall->valueButton(1, 2) != nullptr; }));
        spin(100ms);
        saveShot(u"points_mall_panel_"_s + lang(locale));
        delete mall;
        flushDeletes();
    }
}

}  // namespace
}  // namespace kelo::test
