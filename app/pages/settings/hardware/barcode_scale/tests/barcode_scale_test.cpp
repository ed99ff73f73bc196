// The store's LAN barcode scales against the fixture back-end and a
// loopback scale: the 13 calls and their strict readers, the label commands
// byte for byte, the goods and hotkeys lists with their pages and uploads
// (stopping at the first refused line), uploads to one scale side by side
// with a mark that holds no tap, the editor's checks, the devices page, and
// screenshots in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_notifiers.h"
#include "pages/settings/hardware/barcode_scale/state/kelo_barcode_scale_api.h"
#include "pages/settings/widgets/settings_cards.h"
#include "scale_sink/scale_sink.h"
#include "support/cashier.h"
#include "utils/area_code.h"
#include "utils/validators.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include <functional>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Spelled out here rather than taken from KeloBarcodeScaleApi::kBase, so that a prefix changed in
// the API no longer matches the rules and the tests notice.
const QString kBase = u"api/application/v1/barcodeScale/"_s;

// Wraps a payload as the back-end does, with code 0 for success. Without an argument `data` is
// null, which is enough for the calls that answer no more than a BaseApiModel.
Json envelope(Json data = nullptr) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Carries every key the device reader requires, so a test that wants a malformed record starts
// from this one and spoils a single key. info() builds on it too.
Json device(qint64 id, const QString& name, const QString& address) {
    return Json::object({{"connectStatus", 1}, {"deviceType", "大华-TM-30F"}, {"id", id}, {"ipAddress", address}, {"name", name}});
}

// A device record with the three upload times added, as the goods and hotkeys lists carry it in
// `deviceInfo`. One of the times is all zeros, so the readers and dialogs meet that text as well
// as real dates.
Json info(qint64 id, const QString& address) {
    Json d = device(id, u"前台"_s, address);
    d.set(u"lastUploadGoodsTime"_s, Json(u"2026-12-18 09:30:00"_s));
    d.set(u"lastUploadHotkeysTime"_s, Json(u"0000-00-00 00:00:00"_s));
    d.set(u"lastUploadLabelTime"_s, Json(u"2026-12-18 09:00:00"_s));
    return d;
}

// Answers one page of `total` goods, 20 to a page whatever page size was asked. `goodsIds` names
// the goods of every page while `list` holds the chosen page alone: page 3 of 45 has 45 ids but
// only the rows for i = 41 to 45, with record ids 341 to 345.
Json goodsPage(qint64 page, qint64 total) {
    Json list = Json::array();
    Json ids = Json::array();
    for (qint64 i = 1; i <= total; ++i) {
        ids.append(Json(9000 + i));
        // The rows differ on purpose by their number. Every ninth has an empty pluCode, every
        // seventh an empty productSn, and the price is the integer 12 on odd rows and 12.5 on even
        // ones, so the reader has to take both kinds of number.
        if (i > (page - 1) * 20 && i <= page * 20)
            list.append(Json::object({{"goodsId", 9000 + i}, {"id", 300 + i}, {"name", u"散装红茶 %1"_s.arg(i)},
                                      {"pluCode", i % 9 ? QString::number(100 + i) : QString()},
                                      {"price", i % 2 ? Json(qint64(12)) : Json(12.5)},
                                      {"productSn", i % 7 ? u"69%1"_s.arg(i) : QString()}, {"unit", "kg"}}));
    }
    return Json::object({{"count", total}, {"deviceInfo", info(1, u"127.0.0.1"_s)}, {"goodsIds", ids}, {"list", list}});
}

// Gives each test a fixture back-end that answers the barcode-scale paths, a loopback scale that
// records the lines it is sent, and helpers to wait for futures and find widgets. A test changes
// an answer by adding another rule for the same path, which then takes the place of the one set
// here.
class BarcodeScaleTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
        // picked is then handed to the sender through KELO_SCALE_PORT, which must be set before a
        // test uploads anything.
        ASSERT_TRUE(sink.listen(0).ok());
        qputenv("KELO_SCALE_PORT", QByteArray::number(sink.port()));
        backend.addRule({.path = kBase + u"deviceList"_s,
                         .body = envelope(Json::object({{"count", 2}, {"list", Json::array({device(1, u"前台条码秤"_s, u"127.0.0.1"_s),
                                                                                             device(2, u"后厨条码秤"_s, u"127.0.0.2"_s)})}}))});
        // The reply is worked out per request from its `page` query value, 1 when there is none,
        // so the paging tests get the rows of the page they really asked for.
        backend.addRule({.path = kBase + u"goodsList"_s, .respond = [](const fixture::RecordedRequest& r) {
                             return fixture::FixtureReply{.body = envelope(goodsPage(r.queryValue(u"page").value_or(u"1"_s).toLongLong(), 45))};
                         }});
        Json hotkeys = Json::array();
        // A1 and A2 are bound to goods; A3 and A4 are free, which the record shows by goodsId 0
        // and empty texts rather than by missing keys.
        for (int i = 1; i <= 4; ++i)
            hotkeys.append(Json::object({{"goodsId", i <= 2 ? 9000 + i : 0}, {"goodsName", i <= 2 ? u"红茶"_s : QString()},
                                         {"hotKey", u"A%1"_s.arg(i)}, {"id", 700 + i},
                                         {"pluCode", i <= 2 ? u"10%1"_s.arg(i) : QString()}}));
        backend.addRule({.path = kBase + u"hotkeysList"_s,
                         .body = envelope(Json::object({{"deviceInfo", info(1, u"127.0.0.1"_s)}, {"list", hotkeys}}))});
        backend.addRule({.path = kBase + u"uploadGoods"_s,
                         .body = envelope(Json::object({{"ok", true}, {"pushGoods", Json::array({"G1", "G2", "G3"})}}))});
        backend.addRule({.path = kBase + u"uploadHotkeys"_s,
                         .body = envelope(Json::object({{"ok", true}, {"pushHotkeys", Json::array({"H1"})}}))});
        backend.addRule({.path = kBase + u"uploadLabel"_s,
                         .body = envelope(Json::object({{"ok", true}, {"pushLabel", Json::array({"L1", "L2"})}}))});
        // The id 3 answered here is the one the devices-page test later looks for in the label
        // upload, as proof that the new scale's own id is used.
        backend.addRule({.path = kBase + u"addDevice"_s, .body = envelope(Json::object({{"ok", true}, {"id", 3}}))});
        for (const char* p : {"editDevice", "deviceDelete", "addGoods", "goodsDelete", "addHotkey", "hotkeyDelete"})
            backend.addRule({.path = kBase + QString::fromLatin1(p), .body = envelope()});
        // Answers code 1 and no data, so no store record comes from this path.
        backend.addRule({.path = u"api/store/v1/store/get"_s, .body = Json::object({{"code", 1}, {"msg", "x"}})});
    }
    // The environment belongs to the whole process, so the port is taken out again; otherwise a
    // later test would send to a port whose sink is gone.
    void TearDown() override {
        qunsetenv("KELO_SCALE_PORT");
        BagScreenTest::TearDown();
    }

    // Runs the event loop until the future answers, for 20 seconds at most. Running out of time
    // fails the test but does not stop it, so a value still has to be returned.
    template <typename T>
    T await(const Future<T>& f) {
        // `out` is declared before `guard` and so outlives it: the callback's context object is
        // destroyed before the optional the callback writes to.
        std::optional<T> out;
        QObject guard;
        f.then(&guard, [&](const T& v) { out = v; });
        EXPECT_TRUE(test::waitFor([&] { return out.has_value(); }, std::chrono::seconds(20)));
        // Picks the stand-by value for a future that did not answer, by what the type can be made
        // from: T{} where it has a default, so false for a bool; unknown for an API outcome; an
        // I/O error for the rest. The check is made at compile time, since the other branches
        // would not compile for the type.
        if constexpr (std::is_default_constructible_v<T>)
            return out.value_or(T{});
        else if constexpr (requires { T::unknown(Unknown{}); })
            return out ? std::move(*out) : T::unknown({QStringLiteral("no answer")});
        else
            return out ? std::move(*out) : T(Error::io(QStringLiteral("no answer")));
    }

    // The rows of `table` on screen and their widgets.
    static QList<QPointer<QWidget>> rowsShown(const KeloTable* table) {
        // QPointer turns null when its widget is deleted, so a test can keep this list across a
        // reload and see whether a row was kept or made anew. Rows without a widget or out of
        // sight are left out.
        QList<QPointer<QWidget>> out;
        for (int r = 0; r < table->rowCount(); ++r)
            if (QWidget* w = table->rowWidget(r); w && w->isVisible()) out << w;
        return out;
    }
    // The button named `name` of the first row wholly in view below the top one.
    static KeloButton* buttonInView(const KeloTable* table, const QString& name) {
        // Row positions are compared in viewport coordinates, which move with the scroll. A row
        // that has no button of this name is passed over, so on the hotkeys table a search for the
        // choose button goes on past the bound keys. Null when nothing fits, which the caller has
        // to check.
        const QRect view = table->body()->viewport()->rect();
        for (int r = 0; r < table->rowCount(); ++r) {
            QWidget* row = table->rowWidget(r);
            if (!row) continue;
            const QRect at(row->mapTo(table->body()->viewport(), QPoint(0, 0)), row->size());
            // A top of exactly 0 is refused too, so the row picked lies below the edge even when
            // the table is scrolled to a row boundary.
            if (at.top() <= 0 || !view.contains(at)) continue;
            if (auto* b = row->findChild<KeloButton*>(name)) return b;
        }
        return nullptr;
    }
    // `made` shown, once its list of `rows` is in.
    template <typename D>
    D* openDialog(D* made, qsizetype rows) {
        // Waits for the row count and for the notifier to be idle, because a fetch asked while
        // another runs is dropped: a test that went on too early could lose its own first fetch.
        KeloNavigator::showDialog(nullptr, made);
        EXPECT_EQ(dialog<D>(), made);
        EXPECT_TRUE(test::waitFor([&] { return made->notifier()->state().size() == rows && !made->notifier()->busy(); }));
        test::settleInput();
        return made;
    }
    // Counts the requests to a path so far. Taken before a reload and compared after, it shows
    // that the list was asked again even where the answer is the same and the state gives no sign.
    qsizetype asked(const char* path) { return backend.requestsTo(QString(kBase + QString::fromLatin1(path))).size(); }

    // Behaviours that go by number count lines from 1, and clear() starts both the record and the
    // count afresh.
    loopback::ScaleSink sink;
};

}  // namespace

// Six calls are checked one by one for their bodies or queries and the other seven, which take
// nothing but an id, in the loop at the end. Bodies are compared as written bytes, so the order of
// the keys is held as well as their values.
TEST_F(BarcodeScaleTest, the_thirteen_calls_send_their_paths_and_bodies) {
    KeloBarcodeScaleApi api;
    (void)await(api.barcodeScaleDeviceListGet(107));
    EXPECT_EQ(backend.requestsTo(QString(kBase + u"deviceList"_s)).last().queryValue(u"storeId"), u"107"_s);
    (void)await(api.barcodeScaleAddDevice({.deviceType = kBarcodeScaleTm30f, .ipAddress = u"10.0.0.9"_s, .name = u"秤"_s, .id = 5}));
    // The request is given id 5 and the body must still say null: an add never names an existing
    // scale. The edit right after sends the same request and keeps the 5.
    EXPECT_EQ(Json::write(backend.requestsTo(QString(kBase + u"addDevice"_s)).last().bodyJson().value()),
              QByteArray(R"({"deviceType":"大华-TM-30F","ipAddress":"10.0.0.9","name":"秤","id":null})"));
    (void)await(api.barcodeScaleEditDevice({.deviceType = kBarcodeScaleTm30f, .ipAddress = u"10.0.0.9"_s, .name = u"秤"_s, .id = 5}));
    EXPECT_EQ(backend.requestsTo(QString(kBase + u"editDevice"_s)).last().bodyJson().value()[u"id"], Json(qint64(5)));
    const auto goodsOutcome = await(api.barcodeScaleGoodsListGet({.id = 1, .page = 3, .pageSize = 20}));
    const auto* goods = goodsOutcome.taken();
    ASSERT_TRUE(goods && goods->data);
    EXPECT_EQ(goods->data->list.size(), 5) << "45 goods: page 3 holds 5";
    const auto req = backend.requestsTo(QString(kBase + u"goodsList"_s)).last();
    EXPECT_EQ(req.queryValue(u"id"), u"1"_s);
    EXPECT_EQ(req.queryValue(u"page"), u"3"_s);
    EXPECT_EQ(req.queryValue(u"pageSize"), u"20"_s);
    const auto firstOutcome = await(api.barcodeScaleGoodsListGet({.id = 1, .page = 1, .pageSize = 20}));
    const auto* first = firstOutcome.taken();
    ASSERT_TRUE(first && first->data);
    // The fixture writes this price as the integer 12. The model reads it into a double and writes
    // it back as 12.0, so the number survives but its text changes.
    EXPECT_EQ(first->data->list[0].price, 12.0);
    EXPECT_EQ(QString::fromUtf8(Json::write(first->data->list[0].toJson()[u"price"])), u"12.0"_s);
    (void)await(api.barcodeScaleAddGoods({9001, 9002}, 1));
    EXPECT_EQ(Json::write(backend.requestsTo(QString(kBase + u"addGoods"_s)).last().bodyJson().value()),
              QByteArray(R"({"id":1,"goodsIds":[9001,9002]})"));
    (void)await(api.barcodeScaleAddHotkey(9003, u"A3"_s, 1));
    EXPECT_EQ(Json::write(backend.requestsTo(QString(kBase + u"addHotkey"_s)).last().bodyJson().value()),
              QByteArray(R"({"id":1,"hotKey":"A3","goodsId":9003})"));
    // Each entry pairs a path with the call that should reach it. None of these paths was asked
    // earlier in the test, so exactly one request per path also proves that a call does not send
    // twice.
    for (auto [path, call] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"deviceDelete", [&] { (void)await(api.barcodeScaleDeviceDelete(4)); }},
             {"uploadLabel", [&] { (void)await(api.barcodeScaleUploadLabel(4)); }},
             {"goodsDelete", [&] { (void)await(api.barcodeScaleGoodsDelete(4)); }},
             {"uploadGoods", [&] { (void)await(api.barcodeScaleUploadGoods(4)); }},
             {"hotkeysList", [&] { (void)await(api.barcodeScaleHotkeysListGet(4)); }},
             {"hotkeyDelete", [&] { (void)await(api.barcodeScaleHotkeyDelete(4)); }},
             {"uploadHotkeys", [&] { (void)await(api.barcodeScaleUploadHotkeys(4)); }}}) {
        call();
        const auto sent = backend.requestsTo(QString(kBase + QString::fromLatin1(path)));
        ASSERT_EQ(sent.size(), 1) << path;
        // The hotkeys list is the only read among the seven, so its id is looked for in the query;
        // the others are changes and carry it in the body.
        if (QByteArray(path) == "hotkeysList")
            EXPECT_EQ(sent.last().queryValue(u"id"), u"4"_s);
        else
            EXPECT_EQ(Json::write(sent.last().bodyJson().value()), QByteArray(R"({"id":4})")) << path;
    }
}

TEST_F(BarcodeScaleTest, a_malformed_answer_changes_nothing) {
    BarcodeScaleGoodsLsRp rp;
    ASSERT_TRUE(await(rp.fetch(1)));
    ASSERT_EQ(rp.state().size(), 20);
    Json bad = goodsPage(1, 45);
    Json list = bad[u"list"];
    // `list` and `first` are values taken out of `bad`, not views into it. The spoiled row is
    // therefore written back into the list, and the list into the page, or the answer would go out
    // unspoiled.
    Json first = list.at(0);
    first.set(u"price"_s, Json(u"12"_s));  // a price as text
    list.toArray()[0] = first;
    bad.set(u"list"_s, list);
    backend.addRule({.path = kBase + u"goodsList"_s, .body = envelope(bad)});
    // One price of the wrong kind fails the whole answer, not just its row. The fetch reports
    // false, the rows and the count of the first read stay, and busy is cleared, without which
    // later fetches would be dropped.
    EXPECT_FALSE(await(rp.fetch(1, 2)));
    EXPECT_EQ(rp.state().size(), 20);
    EXPECT_EQ(rp.count(), 45);
    EXPECT_FALSE(rp.busy());
}

// Every key of the scale records is required: a missing key, a null or a
// value of another kind is a malformed answer, an empty list is a value.
TEST(BarcodeScaleModels, every_key_is_required) {
    // Each lambda reduces a reader's result to whether it succeeded, which gives readers of
    // different types the one signature the table needs.
    auto readsUpload = [](const Json& j) { return bool(BarcodeScaleUploadGoodsResp::fromJson(j)); };
    auto readsLabel = [](const Json& j) { return bool(BarcodeScaleUploadLabelResp::fromJson(j)); };
    auto readsHotkeys = [](const Json& j) { return bool(BarcodeScaleUploadHotkeysResp::fromJson(j)); };
    auto readsDevice = [](const Json& j) { return bool(BarcodeScaleDeviceListItem::fromJson(j)); };
    const Json lines = Json::array({"G1", "G2"});
    const Json scale = device(3, u"前台秤"_s, u"192.168.1.30"_s);
    struct Case {
        const char* what;
        std::function<bool(const Json&)> read;
        Json json;
        bool reads;
    };
    // The cases come as good records beside ones with a single fault. `ok` set to false still
    // reads, because the reader checks the kind and not the value, while 1 in its place does not:
    // no number is taken for a bool. The broken devices are copies of `scale` made in a lambda
    // called on the spot, so `scale` itself stays whole for the other case.
    const Case cases[] = {
        {"goods lines", readsUpload, Json::object({{"ok", true}, {"pushGoods", lines}}), true},
        {"no goods lines", readsUpload, Json::object({{"ok", true}, {"pushGoods", Json::array()}}), true},
        {"goods lines missing", readsUpload, Json::object({{"ok", true}}), false},
        {"goods lines null", readsUpload, Json::object({{"ok", true}, {"pushGoods", nullptr}}), false},
        {"a goods line a number", readsUpload, Json::object({{"ok", true}, {"pushGoods", Json::array({1})}}), false},
        {"ok missing", readsUpload, Json::object({{"pushGoods", lines}}), false},
        {"label lines", readsLabel, Json::object({{"ok", false}, {"pushLabel", lines}}), true},
        {"label lines missing", readsLabel, Json::object({{"ok", true}}), false},
        {"hotkey lines", readsHotkeys, Json::object({{"ok", true}, {"pushHotkeys", lines}}), true},
        {"hotkey lines missing", readsHotkeys, Json::object({{"ok", true}}), false},
        {"ok as a number", readsHotkeys, Json::object({{"ok", 1}, {"pushHotkeys", lines}}), false},
        {"a device", readsDevice, scale, true},
        {"a device without its address", readsDevice, [&] { Json d = scale; d.remove(u"ipAddress"_s); return d; }(), false},
        {"a device id as text", readsDevice, [&] { Json d = scale; d.set(u"id"_s, Json(u"3"_s)); return d; }(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.json), c.reads) << c.what;
}

// Holds the command text and the close flags first on the built list and then on what the loopback
// scale receives, since a fault in the sending would not show in the list.
TEST_F(BarcodeScaleTest, the_label_commands_hold_byte_for_byte) {
    // The date caption is translated text and becomes part of a command, so the expected bytes
    // hold for one language only. `date` is a copy and keeps the Chinese caption after the locale
    // is switched further down.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    const QString date = t().settings.hardware.barcodeScale.labelDate;
    EXPECT_EQ(barcodeScaleLabelCommands(QString(), date, {u"L1"_s, u"L2"_s}),
              (QList<BarcodeScaleLine>{{u"!0Z01A0000B"_s, false}, {u"!0Z14A405338580000B"_s, false},
                                       {u"L1"_s, false}, {u"L2"_s, true}}))
        << "only the last label line closes";
    EXPECT_EQ(barcodeScaleLabelCommands(QString(), date, {}),
              (QList<BarcodeScaleLine>{{u"!0Z01A0000B"_s, false}, {u"!0Z14A405338580000B"_s, false}}))
        << "without label lines nothing closes";
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Index 1 is the date caption, which follows the store name. The English caption gives a
    // different command from the Chinese one above.
    EXPECT_EQ(barcodeScaleLabelCommands(u"Kelo"_s, t().settings.hardware.barcodeScale.labelDate, {})[1].text,
              u"!0Z14A03360365038403690000B"_s);
    // The upload below takes its caption from the language in force, so Chinese is set again
    // before the lines are compared.
    LocaleSettings::instance().setLocale(AppLocale::zh);

    // The future tells whether the back-end's call succeeded and does not speak for the lines, so
    // the sink is waited on separately. Four lines are due: the store name, the date caption, L1
    // and L2.
    ASSERT_TRUE(await(handleBarcodeScaleUploadLabel(1, u"127.0.0.1"_s, u"茶"_s)));
    ASSERT_TRUE(test::waitFor([&] { return sink.lines().size() == 4; }));
    EXPECT_EQ(sink.lines(), (QList<QByteArray>{"!0Z01A" + ToAreaCode::getAreaCodes(u"茶").toLatin1() + "0000B",
                                               "!0Z14A405338580000B", "L1", "L2"}));
    // On the wire a command is followed by CR, LF and the byte 3. lines() gives the command
    // without that ending, so the ending is checked on the raw frame.
    EXPECT_EQ(sink.frames().first().right(3), QByteArray("\r\n\x03"));
    EXPECT_EQ(Json::write(backend.requestsTo(QString(kBase + u"uploadLabel"_s)).last().bodyJson().value()),
              QByteArray(R"({"id":1})"));
    // An emoji in the store name has no code: it adds nothing.
    sink.clear();
    // The name command is still sent, with nothing between its fixed parts, so the scale gets four
    // lines as before and not three.
    ASSERT_TRUE(await(handleBarcodeScaleUploadLabel(1, u"127.0.0.1"_s, u"\U0001F375"_s)));
    ASSERT_TRUE(test::waitFor([&] { return sink.lines().size() == 4; }));
    EXPECT_EQ(sink.lines().first(), QByteArray("!0Z01A0000B"));

    // A scale that answers no line: the sender ends its side of the last
    // label line alone, so that line ends without waiting for the scale.
    sink.clear();
    sink.setBehaviour([](int line) { return line == 4 ? loopback::ScaleSink::Hang : loopback::ScaleSink::Answer; });
    ASSERT_TRUE(await(handleBarcodeScaleUploadLabel(1, u"127.0.0.1"_s, u"茶"_s)));
    ASSERT_TRUE(test::waitFor([&] { return sink.endedBySender() == QList<int>{4}; }))
        << sink.endedBySender().size();
}

TEST_F(BarcodeScaleTest, goods_upload_stops_at_the_first_refused_line_and_two_uploads_to_one_scale_go_side_by_side) {
    BarcodeScaleGoodsLsRp rp;
    // The scale takes G1 and refuses G2. Goods uploads stop at the first failure, so G3 must not
    // arrive and the cashier gets the failure message.
    sink.setBehaviour([](int line) { return line == 2 ? loopback::ScaleSink::Refuse : loopback::ScaleSink::Answer; });
    EXPECT_FALSE(await(rp.handleBarcodeScaleUploadGoods(1, u"127.0.0.1"_s)));
    EXPECT_EQ(sink.lines(), (QList<QByteArray>{"G1", "G2"})) << "the third line is not sent";
    EXPECT_EQ(toast(), u"上传失败"_s);

    sink.clear();
    sink.setBehaviour({});
    // 300 is no valid part of an IPv4 address. The upload ends with a message of its own for this,
    // apart from the one for a failed sending, and nothing reaches the scale.
    EXPECT_FALSE(await(rp.handleBarcodeScaleUploadGoods(1, u"192.168.1.300"_s)));
    EXPECT_EQ(toast(), u"条码秤 IP 格式错误"_s);
    EXPECT_TRUE(sink.lines().isEmpty());

    // The label upload of an added scale and a goods upload right after it,
    // the scale holding the label's first line unanswered: the goods go in
    // meanwhile, each line on its own connection, and the label goes on
    // once the scale answers.
    sink.clear();
    // Two uploads are about to share the sink, so a line's number no longer tells whose it is and
    // the held line is chosen by its text. The date caption starts differently, so only the
    // store-name line hangs.
    sink.setBehaviourByText([](const QByteArray& line) {
        return line.startsWith("!0Z01A") ? loopback::ScaleSink::Hang : loopback::ScaleSink::Answer;
    });
    // The future is kept and awaited later. Waiting for one held line makes sure the label upload
    // is already on its way, with its connection open, when the goods upload starts.
    auto label = handleBarcodeScaleUploadLabel(1, u"127.0.0.1"_s, u"A"_s);
    ASSERT_TRUE(test::waitFor([&] { return sink.held() == 1; }));
    EXPECT_TRUE(await(rp.handleBarcodeScaleUploadGoods(1, u"127.0.0.1"_s)));
    EXPECT_EQ(toast(), u"上传成功"_s);
    // The first line recorded is the held store name, so the goods are expected from index 1 on.
    EXPECT_EQ(sink.lines().mid(1), (QList<QByteArray>{"G1", "G2", "G3"})) << "the goods wait for no other upload";
    EXPECT_EQ(sink.answerHeld(), 1);
    EXPECT_TRUE(await(label));
    // Four label lines and three goods lines make seven. The first label line and the goods fill
    // indexes 0 to 3, so the rest of the label starts at 4, which shows that the lines of one
    // upload keep their order even after a wait.
    ASSERT_TRUE(test::waitFor([&] { return sink.lines().size() == 7; }));
    EXPECT_EQ(sink.lines().mid(4), (QList<QByteArray>{"!0Z14A405338580000B", "L1", "L2"}));
    sink.setBehaviour({});

    // No scale listens at the address: the upload ends failed.
    EXPECT_FALSE(await(BarcodeScaleHotkeysLsRp().handleBarcodeScaleUploadHotkeys(1, u"127.0.0.3"_s)));
    EXPECT_EQ(toast(), u"上传失败"_s);
}

TEST_F(BarcodeScaleTest, the_goods_list_pages_drops_a_fetch_during_a_fetch_and_returns_to_page_1) {
    BarcodeScaleGoodsLsRp rp;
    // Not awaited yet, so this read is still running when the next fetch is asked. That one ends
    // false without touching the request: the page stays 1, not 2.
    auto firstFetch = rp.fetch(1);
    EXPECT_FALSE(await(rp.fetch(1, 2))) << "a fetch while one runs is dropped";
    EXPECT_TRUE(await(firstFetch));
    EXPECT_EQ(rp.request().page, 1);
    // The ids cover the goods of every page, although the state holds just the 20 rows of page 1.
    EXPECT_EQ(rp.goodsIds().size(), 45);
    ASSERT_TRUE(await(rp.fetch(1, 3)));
    EXPECT_EQ(rp.state().size(), 5);
    // 303 is the record id of the entry, not its goods id 9003, and 1 is the scale whose list is
    // read again.
    EXPECT_TRUE(await(rp.handleBarcodeScaleGoodsDelete(303, 1)));
    // The delete's future can be true before the reload is in, so the reload counter and the busy
    // flag are waited for before the page is looked at.
    ASSERT_TRUE(test::waitFor([&] { return rp.reloadCounter() == 1 && !rp.busy(); }));
    EXPECT_EQ(rp.request().page, 1);
    EXPECT_EQ(toast(), u"删除成功"_s);
    EXPECT_EQ(Json::write(backend.requestsTo(QString(kBase + u"goodsDelete"_s)).last().bodyJson().value()),
              QByteArray(R"({"id":303})"));
}

TEST_F(BarcodeScaleTest, the_editor_checks_name_then_address_then_its_form) {
    struct Case {
        QString name, address, message;
    };
    // The cases follow the order of the checks: with both fields empty the name is asked for
    // first. An address with a space in front is refused, not trimmed. The last case shows what
    // passes: a name of blanks only and an address with leading zeros; its empty message marks
    // that the confirm callback is expected to run.
    const Case cases[] = {{"", "", u"请输入设备备注名称"_s},
                          {"秤", "", u"请输入ip地址"_s},
                          {"秤", "192.168.1.300", u"请输入正确ip地址"_s},
                          {"秤", "1.2.3", u"请输入正确ip地址"_s},
                          {"秤", " 10.0.0.1", u"请输入正确ip地址"_s},
                          {"  ", "010.001.000.009", QString()}};
    for (const Case& c : cases) {
        int confirmed = 0;
        BarcodeScaleEditor editor({.deviceType = kBarcodeScaleTm30f}, [&](const BarcodeScaleAddDeviceReq&, BarcodeScaleEditor*) {
            ++confirmed;
        });
        place(&editor);
        editor.nameInput()->controller()->setText(c.name);
        editor.addressInput()->controller()->setText(c.address);
        // Three cases in a row expect the same message. Hiding the toast first makes sure the one
        // read below was raised by this confirm and not left by the case before.
        navigator->overlay()->hideToast();
        editor.confirm();
        if (c.message.isEmpty())
            EXPECT_EQ(confirmed, 1) << c.address.toStdString();
        else
            EXPECT_EQ(toast(), c.message) << c.name.toStdString() << " " << c.address.toStdString();
        // The editor is a local object, so it is taken from whatever parent place() gave it before
        // it is destroyed at the end of the pass.
        editor.setParent(nullptr);
    }
    EXPECT_TRUE(ipValidator(u"010.001.000.009"));
    EXPECT_FALSE(ipValidator(u""));
}

TEST_F(BarcodeScaleTest, the_devices_page_lists_the_scales_and_an_add_uploads_the_label) {
    auto* page = new BarcodeScaleManage;
    navigator->pushPage(page, u"/hardware/barcode-scale"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->cards().size() == 2; }));
    // Guarded pointers to the two cards, taken before the add, so that a card deleted by the
    // list's reload shows as null afterwards.
    QList<QPointer<QWidget>> cards;
    for (QWidget* card : page->cards()) cards << card;
    // The count of list reads so far. The fixture answers the same two scales after the add, so a
    // growing count is the sign that the list was read again.
    const qsizetype listed = backend.requestsTo(QString(kBase + u"deviceList"_s)).size();
    page->openAdd();
    auto* editor = dialog<BarcodeScaleEditor>();
    ASSERT_TRUE(editor);
    editor->nameInput()->controller()->setText(u"新秤"_s);
    editor->addressInput()->controller()->setText(u"127.0.0.1"_s);
    editor->confirm();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(QString(kBase + u"addDevice"_s)).size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return !dialog<BarcodeScaleEditor>(); })) << "closed after the add";
    ASSERT_TRUE(test::waitFor([&] { return sink.lines().size() == 4; })) << "the label goes in without being waited for";
    // The label goes up for id 3, the id from the answer to the add, not for one of the scales
    // already listed.
    EXPECT_EQ(Json::write(backend.requestsTo(QString(kBase + u"uploadLabel"_s)).last().bodyJson().value()),
              QByteArray(R"({"id":3})"));
    // The list read again after the add keeps the cards of the scales that read the same.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(QString(kBase + u"deviceList"_s)).size() > listed; }));
    // Widgets dropped with deleteLater() live on until their deletion is handled. Running those
    // deletions first keeps a card that was only waiting to be deleted from passing as kept.
    test::flushDeletes();
    for (int i = 0; i < cards.size(); ++i) {
        EXPECT_TRUE(cards[i]) << "card " << i << " stays";
        // A card may still exist without being shown, so it must also be among the page's current
        // cards.
        EXPECT_TRUE(page->cards().contains(cards[i].data())) << "card " << i;
    }
}

// The cashier names a scale in the editor while the devices list is read
// again behind it (an edit elsewhere, another terminal's add): every key
// lands in the focused field, which keeps its focus to the last key.
TEST_F(BarcodeScaleTest, the_editor_keeps_every_key_typed_while_the_devices_list_answers) {
    auto* page = new BarcodeScaleManage;
    navigator->pushPage(page, u"/hardware/barcode-scale"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->cards().size() == 2; }));
    page->openAdd();
    auto* editor = dialog<BarcodeScaleEditor>();
    ASSERT_TRUE(editor);
    // The notifier of the page itself, so that its fetches rebuild the very list that lies behind
    // the editor.
    BarcodeScaleLsRp* rp = page->notifier();
    for (KeloFormInput* field : {editor->nameInput(), editor->addressInput()}) {
        const QString text = field == editor->nameInput() ? u"scale3"_s : u"10.0.0.7"_s;
        // The callback runs a whole list read during the typing and returns once the request was
        // made and the loading layer is gone. A rebuild that takes the focus or replaces the field
        // would then lose the next keys.
        const test::Typed typed = test::typeWhileBusy(field, text, [&](int) {
            const qsizetype lists = asked("deviceList");
            rp->fetch();
            EXPECT_TRUE(test::waitFor([&] { return asked("deviceList") > lists && !navigator->overlay()->isLoading(); }));
        });
        EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
        EXPECT_EQ(field->text(), text);
    }
    // The request built by the editor is checked besides the fields, since it is what a confirm
    // would hand on.
    EXPECT_EQ(editor->info().name, u"scale3"_s);
    EXPECT_EQ(editor->info().ipAddress, u"10.0.0.7"_s);
}

// Six scales: the cashier scrolls the devices list halfway and holds a
// scale's Edit while the list is read again (another terminal renamed the
// last scale). The list stays where it was scrolled, the held card and its
// button stay, and letting go opens that scale's editor.
TEST_F(BarcodeScaleTest, the_devices_list_keeps_its_scroll_and_a_held_edit_across_the_list_read_again) {
    // Builds six scales of which the last alone takes its name from the argument. A new name is a
    // change that can be seen in the state, while the other five records stay equal and their
    // cards should be kept.
    const auto devices = [](const QString& lastName) {
        Json list = Json::array();
        for (qint64 id = 1; id <= 6; ++id)
            list.append(device(id, id == 6 ? lastName : u"条码秤%1"_s.arg(id), u"127.0.0.%1"_s.arg(id)));
        return envelope(Json::object({{"count", 6}, {"list", list}}));
    };
    backend.addRule({.path = kBase + u"deviceList"_s, .body = devices(u"条码秤6"_s)});
    auto* page = new BarcodeScaleManage;
    navigator->pushPage(page, u"/hardware/barcode-scale"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->cards().size() == 6 && !navigator->overlay()->isLoading(); }));
    auto* column = page->findChild<SettingsScrollColumn*>();
    ASSERT_TRUE(column);
    QScrollBar* bar = column->area()->verticalScrollBar();
    test::settleInput();
    // Without enough to scroll, half of the maximum would be near 0 and the scroll check below
    // would pass without proving anything.
    ASSERT_GT(bar->maximum(), 200) << "six cards of 180 scroll";
    BarcodeScaleLsRp* rp = page->notifier();
    // Returns a condition to wait on. `name` is caught by copy because the condition is run after
    // this lambda has returned, when a reference to its argument would no longer hold.
    const auto renamed = [&](const QString& name) {
        return [&, name] { return rp->state().size() == 6 && rp->state().last().name == name && !navigator->overlay()->isLoading(); };
    };

    backend.addRule({.path = kBase + u"deviceList"_s, .body = devices(u"后厨新秤"_s)});
    const test::Scrolled scrolled = test::scrollThenReload(bar, bar->maximum() / 2, [&] { rp->fetch(); }, renamed(u"后厨新秤"_s));
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before) << "the list read again keeps its place";

    // The first card wholly in view, its Edit held across another read.
    QWidget* viewport = column->area()->viewport();
    KeloButton* edit = nullptr;
    QString name;
    for (QWidget* card : page->cards()) {
        const QRect at(card->mapTo(viewport, QPoint(0, 0)), card->size());
        // Cards partly out of view are skipped, because the press has to land on a button that is
        // fully visible. Unlike in buttonInView, a card exactly at the top edge will do.
        if (at.top() < 0 || !viewport->rect().contains(at)) continue;
        edit = card->findChild<KeloButton*>(u"BarcodeScaleEdit"_s);
        name = card->property("deviceName").toString();
        break;
    }
    ASSERT_TRUE(edit);
    // The editor must open with the name noted before the press. That comparison holds only if the
    // reload does not rename this card's scale.
    ASSERT_NE(name, u"后厨新秤"_s) << "the held card is not the one renamed";
    backend.addRule({.path = kBase + u"deviceList"_s, .body = devices(u"收银新秤"_s)});
    // The reload runs between press and release. If the card were made anew, the release would
    // find another button, and the tap would be lost.
    const test::Pressed pressed = test::pressAcross(edit, [&] { rp->fetch(); }, renamed(u"收银新秤"_s));
    EXPECT_TRUE(pressed.kept) << "the held Edit was made anew";
    EXPECT_EQ(pressed.taps, 1);
    auto* editor = dialog<BarcodeScaleEditor>();
    ASSERT_TRUE(editor) << "the held Edit opens its scale's editor";
    EXPECT_EQ(editor->nameInput()->text(), name);
    KeloNavigator::popAnywhere(0);
}

// The goods dialog's list part is made once and answers show in it. On page
// 1 a delete's reload (back at page 1) keeps the table scrolled where it was
// and a press held on another row's Delete across it opens the question; on
// page 2 the upload's read of the same page keeps the pager's page, the rows
// and the scroll; a delete from page 2 shows page 1 from its top.
// An upload whose scale holds a line shows "上传中..." and takes no tap
// from the dialog: a page is chosen meanwhile; closed meanwhile, the mark
// goes with the dialog, and the upload's end leaves a layer shown since up.
TEST_F(BarcodeScaleTest, an_upload_held_by_its_scale_shows_its_mark_and_the_dialog_takes_taps_meanwhile) {
    // Holding G1 keeps the upload running for as long as the test needs, until answerHeld() lets
    // it go on.
    sink.setBehaviourByText([](const QByteArray& line) {
        return line == "G1" ? loopback::ScaleSink::Hang : loopback::ScaleSink::Answer;
    });
    auto* box = openDialog(new BarcodeScaleGoodsDialog(1, u"127.0.0.1"_s), 20);
    BarcodeScaleGoodsLsRp* rp = box->notifier();
    test::tap(box->uploadButton());
    // The notifier is idle although the upload still runs: busy does not cover the sending of
    // lines. That is why the page chosen next is read and not dropped.
    ASSERT_TRUE(test::waitFor([&] { return sink.held() == 1 && !rp->busy(); }));
    EXPECT_EQ(navigator->overlay()->loadingText(), u"上传中..."_s);
    // Index 1 is the button of page 2, whose first row is the 21st of the goods and so has record
    // id 321.
    test::tap(box->pager()->pageButtons().at(1));
    ASSERT_TRUE(test::waitFor([&] { return !rp->busy() && !rp->state().isEmpty() && rp->state().first().id == 321; }))
        << "the page chosen under the mark is read";
    EXPECT_EQ(navigator->overlay()->loadingText(), u"上传中..."_s) << "the upload still runs";
    EXPECT_EQ(sink.answerHeld(), 1);
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"上传成功"_s; }));
    EXPECT_FALSE(navigator->overlay()->isLoading());
    // Choosing a page neither ended nor repeated the upload: the three lines arrived once each and
    // in order.
    EXPECT_EQ(sink.lines(), (QList<QByteArray>{"G1", "G2", "G3"}));

    sink.clear();
    // The second upload ends with the same message as the first, so the old toast is hidden to
    // make the later wait mean the new one.
    navigator->overlay()->hideToast();
    test::tap(box->uploadButton());
    ASSERT_TRUE(test::waitFor([&] { return sink.held() == 1; }));
    auto* header = box->findChild<KeloDialogHeader*>();
    ASSERT_TRUE(header && header->closeButton());
    test::tap(header->closeButton());
    ASSERT_TRUE(test::waitFor([&] { return !dialog<BarcodeScaleGoodsDialog>(); })) << "closed under the mark";
    EXPECT_FALSE(navigator->overlay()->isLoading()) << "the mark goes with its dialog";
    // Another part of the app could show its loading layer while the upload is still held. It is
    // put up after the dialog has gone, so the end of the upload could take it down only by hiding
    // a layer that is not its own.
    navigator->showLoading(u"请稍后..."_s);
    EXPECT_EQ(sink.answerHeld(), 1);
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"上传成功"_s; }));
    EXPECT_EQ(navigator->overlay()->loadingText(), u"请稍后..."_s) << "another's layer stays up";
    navigator->hideLoading();
}

TEST_F(BarcodeScaleTest, the_goods_dialog_keeps_its_table_scroll_press_and_page_across_answers) {
    auto* box = openDialog(new BarcodeScaleGoodsDialog(1, u"127.0.0.1"_s), 20);
    BarcodeScaleGoodsLsRp* rp = box->notifier();
    // The table and the pager are held by guarded pointers and compared with the dialog's current
    // ones after each answer, which tells a widget kept from one replaced.
    const QPointer<KeloTable> table = box->table();
    const QPointer<KeloPagination> pager = box->pager();
    ASSERT_TRUE(table && pager && table->isVisible());
    EXPECT_EQ(pager->pageButtons().size(), 3) << "45 goods: three pages";

    // Page 1, scrolled; a delete's reload arrives while a Delete is held.
    table->scrollController()->setValue(300);
    test::settleInput();
    // Noted while scrolled to 300, so these are the rows the cashier would see jump or flicker if
    // the reload rebuilt them.
    const QList<QPointer<QWidget>> shown = rowsShown(table);
    ASSERT_FALSE(shown.isEmpty());
    KeloButton* held = buttonInView(table, u"BarcodeScaleGoodsDelete"_s);
    ASSERT_NE(held, nullptr);
    // The delete is asked on the notifier while the button is held. The fixture goes on answering
    // the same 45 goods, so the page read again equals the page shown and there is no reason for a
    // row to be replaced.
    const test::Pressed pressed = test::pressAcross(
        held, [&] { rp->handleBarcodeScaleGoodsDelete(305, 1); },
        [&] { return rp->reloadCounter() == 1 && !rp->busy(); });
    EXPECT_TRUE(pressed.kept) << "the Delete under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(this->dialog<KeloAlertCustom>()) << "the held Delete asks its question";
    // The question is closed unanswered and the goods dialog has to be on top again before the
    // test goes on, as the pager is tapped next.
    KeloNavigator::popAnywhere(0);
    ASSERT_TRUE(test::waitFor([&] { return this->dialog<BarcodeScaleGoodsDialog>() == box; }));
    EXPECT_EQ(box->table(), table.data());
    EXPECT_EQ(table->scrollController()->value(), 300) << "the reload of the page shown keeps its scroll";
    for (const QPointer<QWidget>& row : shown) EXPECT_TRUE(row) << "a row of the page shown was made anew";

    // Page 2, scrolled; the upload reads page 2 again.
    test::tap(pager->pageButtons().at(1));
    ASSERT_TRUE(test::waitFor([&] { return !rp->busy() && !rp->state().isEmpty() && rp->state().first().id == 321; }));
    test::settleInput();
    EXPECT_EQ(table->scrollController()->value(), 0) << "another page starts at its top";
    // The upload reads page 2 again and gets equal rows, so the number of list requests is what
    // shows that this read took place.
    const qsizetype lists = asked("goodsList");
    const test::Scrolled scrolled = test::scrollThenReload(
        table->scrollController(), 200, [&] { box->upload(); },
        [&] { return asked("goodsList") > lists && !rp->busy() && toast() == u"上传成功"_s; });
    ASSERT_TRUE(scrolled.arrived);
    // The read after an upload asks for the page on show, unlike the one after a delete, which
    // goes back to page 1.
    EXPECT_EQ(backend.requestsTo(QString(kBase + u"goodsList"_s)).last().queryValue(u"page"), u"2"_s);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(box->pager(), pager.data());
    EXPECT_EQ(pager->currentPage(), 2) << "the page chosen stays across the upload's read";

    // A delete from page 2: page 1, from its top, the pager back at 1.
    ASSERT_TRUE(test::waitFor([&] { return !rp->busy(); }));
    rp->handleBarcodeScaleGoodsDelete(330, 1);
    // The counter stands at 2 after the two deletes. Neither the page change nor the upload's read
    // raised it, so it tells a reload to the first page from other reads.
    ASSERT_TRUE(test::waitFor([&] { return rp->reloadCounter() == 2 && !rp->busy(); }));
    test::settleInput();
    EXPECT_EQ(rp->state().first().id, 301);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(table->scrollController()->value(), 0);
    EXPECT_EQ(box->table(), table.data());

    // A page without goods shows the placeholder and hides the list part.
    backend.addRule({.path = kBase + u"goodsList"_s, .body = envelope(Json::object({{"count", 0}, {"deviceInfo", info(1, u"127.0.0.1"_s)},
                                                                                      {"goodsIds", Json::array()}, {"list", Json::array()}}))});
    rp->fetch(1);
    // The old rows stay in the state until the answer is in, so an empty state that is also idle
    // means the empty page was taken and the widgets can be checked.
    ASSERT_TRUE(test::waitFor([&] { return rp->state().isEmpty() && !rp->busy(); }));
    test::settleInput();
    EXPECT_FALSE(box->listArea()->isVisible()) << "no pager, no footer, no upload button";
    EXPECT_FALSE(box->uploadButton()->isVisible());
}

// The hotkeys are read again after a binding, a delete or an upload: the
// rows of the keys that stay and the scroll are kept, and a press held on
// Choose Items across the answer opens the goods chooser.
TEST_F(BarcodeScaleTest, the_hotkeys_dialog_keeps_its_rows_scroll_and_a_press_across_a_reload) {
    // Fourteen keys are enough to scroll the table. Odd keys are bound and even ones free, so both
    // kinds of row are in view at most positions.
    Json hotkeys = Json::array();
    for (int i = 1; i <= 14; ++i)
        hotkeys.append(Json::object({{"goodsId", i % 2 ? 9000 + i : 0}, {"goodsName", i % 2 ? u"红茶"_s : QString()},
                                     {"hotKey", u"A%1"_s.arg(i)}, {"id", 700 + i}, {"pluCode", i % 2 ? u"10%1"_s.arg(i) : QString()}}));
    const auto answer = [&](const Json& list) {
        backend.addRule({.path = kBase + u"hotkeysList"_s,
                         .body = envelope(Json::object({{"deviceInfo", info(1, u"127.0.0.1"_s)}, {"list", list}}))});
    };
    answer(hotkeys);
    auto* box = openDialog(new BarcodeScaleHotkeysDialog(1, u"127.0.0.1"_s), 14);
    BarcodeScaleHotkeysLsRp* rp = box->notifier();
    const QPointer<KeloTable> table = box->table();

    // A bound key's row turns free (A5 deleted elsewhere): that row alone gets the other button.
    const test::Scrolled scrolled = test::scrollThenReload(
        table->scrollController(), 150,
        [&] {
            // A5 is at index 4 and bound in the list above. A copy is changed and served, so
            // `hotkeys` keeps its values, and goodsId 0 alone marks the key as free.
            Json changed = hotkeys;
            Json a5 = changed.at(4);
            a5.set(u"goodsId"_s, Json(qint64(0)));
            changed.toArray()[4] = a5;
            answer(changed);
            rp->fetch(1);
        },
        [&] { return !rp->busy() && rp->state().at(4).goodsId == 0; });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(box->table(), table.data());

    const QList<QPointer<QWidget>> shown = rowsShown(table);
    // The choose button is looked up after the reload, as the rows on screen then include the one
    // whose button changed.
    KeloButton* held = buttonInView(table, u"BarcodeScaleHotkeyChoose"_s);
    ASSERT_NE(held, nullptr);
    // This time the answer is the same as the last one, so only the request count can show that
    // the list was read again while the button was held.
    const qsizetype lists = asked("hotkeysList");
    const test::Pressed pressed =
        test::pressAcross(held, [&] { rp->fetch(1); }, [&] { return asked("hotkeysList") > lists && !rp->busy(); });
    EXPECT_TRUE(pressed.kept) << "the button under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(this->dialog<GoodsSelector>()) << "the held Choose Items opens the chooser";
    for (const QPointer<QWidget>& row : shown) EXPECT_TRUE(row) << "a row was made anew";
    // Compared with the position after the first reload, so neither of the two reloads may have
    // moved the table.
    EXPECT_EQ(table->scrollController()->value(), scrolled.after);
    KeloNavigator::popAnywhere();
}

TEST_F(BarcodeScaleTest, screenshots_of_the_devices_page_the_editor_and_the_two_dialogs) {
    // The page is made inside the block, so each run of it builds the page with the texts of the
    // language then set. The short spin gives the list time to arrive and be drawn before the
    // picture.
    inBothLanguages(u"barcode_scale_devices"_s, [&] {
        navigator->pushPage(new BarcodeScaleManage, u"/hardware/barcode-scale"_s);
        test::spin(std::chrono::milliseconds(300));
    });
    // From here on the devices list is empty, which is why the pictures with scales are taken
    // first.
    backend.addRule({.path = kBase + u"deviceList"_s, .body = envelope(Json::object({{"count", 0}, {"list", Json::array()}}))});
    inBothLanguages(u"barcode_scale_empty"_s, [&] {
        navigator->pushPage(new BarcodeScaleManage, u"/hardware/barcode-scale"_s);
        test::spin(std::chrono::milliseconds(300));
    });
    inBothLanguages(u"barcode_scale_editor"_s, [&] {
        // The confirm callback is left empty because the editor is only shown here and never
        // confirmed.
        KeloNavigator::showDialog(nullptr, new BarcodeScaleEditor({.deviceType = kBarcodeScaleTm30f, .ipAddress = u"192.168.1.60"_s,
                                                                    .name = u"前台条码秤"_s, .id = 1},
                                                                   {}));
        test::spin(std::chrono::milliseconds(300));
    });
    // The goods and hotkeys dialogs of scale 1, each with its list in.
    const auto shootLists = [&](const QString& suffix) {
        // The suffix keeps the pictures of the filled and the empty lists apart, so the second
        // round does not write over the first.
        inBothLanguages(u"barcode_scale_goods"_s + suffix, [&] {
            KeloNavigator::showDialog(nullptr, new BarcodeScaleGoodsDialog(1, u"127.0.0.1"_s));
            test::spin(std::chrono::milliseconds(500));
        });
        inBothLanguages(u"barcode_scale_hotkeys"_s + suffix, [&] {
            KeloNavigator::showDialog(nullptr, new BarcodeScaleHotkeysDialog(1, u"127.0.0.1"_s));
            test::spin(std::chrono::milliseconds(500));
        });
    };
    // Taken while the rules from SetUp still answer. The rules added below serve empty lists from
    // then on, so the order of the two rounds matters.
    shootLists(QString());
    // A scale without goods or hotkeys: the placeholder, no pager and no upload.
    backend.addRule({.path = kBase + u"goodsList"_s, .body = envelope(Json::object({{"count", 0}, {"deviceInfo", info(1, u"127.0.0.1"_s)},
                                                                                      {"goodsIds", Json::array()}, {"list", Json::array()}}))});
    backend.addRule({.path = kBase + u"hotkeysList"_s,
                     .body = envelope(Json::object({{"deviceInfo", info(1, u"127.0.0.1"_s)}, {"list", Json::array()}}))});
    shootLists(u"_empty"_s);
}
