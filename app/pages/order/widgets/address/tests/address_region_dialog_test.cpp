// The region dialog: the preselection from a code padded to six digits, the
// lists loaded one after the other, late answers of an earlier province
// dropped, lists without data disabled, and Confirm only with a full choice.
#include "pages/order/widgets/address/address_region_dialog.h"
#include "order_widgets_test_support.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_form_select.h"

#include <QUrlQuery>

namespace kelo::test {
namespace {

const QString kRegionBase = QStringLiteral("api/common/v1/address/");

// The list sits two levels down, under data.data. No items gives a list that is present but empty,
// which differs from the city answer below that has no data at all.
Json regionAnswer(const QList<std::pair<qint64, const char*>>& items) {
    Json::Array list;
    for (const auto& [code, name] : items) list.push_back(Json::object({{"code", code}, {"name", name}}));
    return Json::object({{"code", 0}, {"msg", ""}, {"data", Json::object({{"data", Json(std::move(list))}})}});
}

// `got` alone can't tell an open dialog from a dismissed one, as both leave it empty; `closed`
// marks that the dialog's future has been answered.
class RegionDialogTest : public OrderWidgetTest {
protected:
    void SetUp() override {
        OrderWidgetTest::SetUp();
        serveRegions();
    }
    // Provinces 浙江 and 江苏 with their cities, the cities' districts; the
    // level and code of each request are kept in `asked`.
    void serveRegions(std::chrono::milliseconds zhejiangDelay = {}) {
        // Clearing first lets a test call this again with a delay and replace the rules SetUp
        // installed.
        backend.clearRules();
        // Beijing is served as 10000, the province part of the five-digit code 12345, so the
        // padded case finds its province in the list.
        backend.addRule({.method = "GET", .path = kRegionBase + u"province",
                         .body = regionAnswer({{330000, "浙江省"}, {320000, "江苏省"}, {10000, "北京市"}})});
        backend.addRule({.method = "GET", .path = kRegionBase + u"city", .respond = [](const fixture::RecordedRequest& r) {
                             const QString code = QUrlQuery(r.query).queryItemValue(QStringLiteral("code"));
                             fixture::FixtureReply reply;
                             if (code == u"330000") reply.body = regionAnswer({{330100, "杭州市"}, {330200, "宁波市"}});
                             else if (code == u"320000") reply.body = regionAnswer({{320100, "南京市"}});
                             else if (code == u"10000") reply.body = regionAnswer({{12300, "市辖区"}});
                             else reply.body = Json::object({{"code", 0}, {"msg", ""}});  // no list at all
                             return reply;
                         }});
        // Only 330100 and 12300 have districts; another city, such as 320100, gets an empty list.
        backend.addRule({.method = "GET", .path = kRegionBase + u"area", .respond = [](const fixture::RecordedRequest& r) {
                             const QString code = QUrlQuery(r.query).queryItemValue(QStringLiteral("code"));
                             fixture::FixtureReply reply;
                             if (code == u"330100") reply.body = regionAnswer({{330106, "西湖区"}, {330108, "滨江区"}});
                             else if (code == u"12300") reply.body = regionAnswer({{12345, "东城区"}});
                             else reply.body = regionAnswer({});
                             return reply;
                         }});
        // This rule matches the path alone and serves one request, so the first city request after
        // a delayed setup has to be the one for 330000. It answers with a single city where the
        // normal rule gives two.
        if (zhejiangDelay.count() > 0)
            backend.addRule({.method = "GET", .path = kRegionBase + u"city", .delay = zhejiangDelay, .times = 1,
                             .respond = [](const fixture::RecordedRequest&) {
                                 return fixture::FixtureReply{.body = regionAnswer({{330100, "杭州市"}})};
                             }});
    }
    QStringList asked() {
        QStringList out;
        // Keeps the last path segment and the query in request order: a request for the cities of
        // 330000 becomes "city?code=330000".
        for (const auto& r : backend.requests())
            if (r.path.contains(kRegionBase)) out << r.path.section(u'/', -1) + (r.query.isEmpty() ? QString() : u'?' + r.query);
        return out;
    }
    AddressRegionDialog* open(qint64 code) {
        // Requests and results of an earlier dialog are dropped, so asked(), `got` and `closed`
        // speak only of the one opened here.
        backend.clearRequests();
        got.reset();
        closed = false;
        showAddressRegionDialog(stack.currentPage(), code).then(&receiver, [this](const std::optional<AddressRegionResult>& r) {
            got = r;
            closed = true;
        });
        spin(std::chrono::milliseconds(30));
        auto* d = top<AddressRegionDialog>();
        EXPECT_NE(d, nullptr);
        if (d) {
            // Returning only after loading ends means the preselected lists are in place. The
            // dialog may still be null, so callers assert on it before use.
            EXPECT_TRUE(waitFor([&] { return !d->loading(); }));
        }
        return d;
    }
    std::optional<AddressRegionResult> got;
    bool closed = false;
};

// Each level keeps two more digits and fills the rest with zeros: 330106 gives 330000, 330100 and
// 330106. 12345 is read as 012345, giving 010000 and 012300, that is 10000 and 12300; cut without
// padding it would start with 12 instead of 01. Zero and negative codes give no result.
TEST(AddressRegionCodes, the_code_is_padded_to_six_digits_before_it_is_cut) {
    struct Case {
        qint64 code;
        std::optional<std::array<qint64, 3>> codes;
    };
    const QList<Case> cases{
        {330106, std::array<qint64, 3>{330000, 330100, 330106}},
        {12345, std::array<qint64, 3>{10000, 12300, 12345}},  // "012345"
        {110101, std::array<qint64, 3>{110000, 110100, 110101}},
        {0, std::nullopt},
        {-5, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = addressRegionCodesOf(c.code);
        // Presence is asserted first, because dereferencing an empty optional below would be
        // undefined.
        ASSERT_EQ(got.has_value(), c.codes.has_value()) << c.code;
        if (!got) continue;
        // The extra parentheses keep the comma in the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((std::array<qint64, 3>{got->province, got->city, got->district}), *c.codes) << c.code;
    }
}

TEST_F(RegionDialogTest, opening_preselects_and_loads_the_lists_in_turn) {
    struct Case {
        qint64 code;
        QStringList requests;
        QString province, city, district;
        bool cityEnabled;
    };
    const QList<Case> cases{
        {330106, {QStringLiteral("province"), QStringLiteral("city?code=330000"), QStringLiteral("area?code=330100")},
         QStringLiteral("浙江省"), QStringLiteral("杭州市"), QStringLiteral("西湖区"), true},
        {12345, {QStringLiteral("province"), QStringLiteral("city?code=10000"), QStringLiteral("area?code=12300")},
         QStringLiteral("北京市"), QStringLiteral("市辖区"), QStringLiteral("东城区"), true},
        {0, {QStringLiteral("province")}, QStringLiteral("省"), QStringLiteral("市"), QStringLiteral("区/县"), false},
    };
    for (const Case& c : cases) {
        auto* d = open(c.code);
        ASSERT_NE(d, nullptr);
        // Comparing the whole list checks the order as well: each level is requested with the code
        // chosen one level above. Code 0 stops after the provinces, and all three selects show
        // their hints.
        EXPECT_EQ(asked(), c.requests) << c.code;
        EXPECT_EQ(d->provinceSelect()->layoutField()->shownText(), c.province) << c.code;
        EXPECT_EQ(d->citySelect()->layoutField()->shownText(), c.city) << c.code;
        EXPECT_EQ(d->districtSelect()->layoutField()->shownText(), c.district) << c.code;
        EXPECT_EQ(!d->citySelect()->layoutField()->spec().disabled, c.cityEnabled) << c.code;
        stack.pop();
        // Popping the page without confirming still answers the future, with an empty result.
        ASSERT_TRUE(waitFor([&] { return closed; }));
        EXPECT_FALSE(got.has_value());
        // The popped dialog is deleted before the next case opens its own.
        flushDeletes();
    }
}

TEST_F(RegionDialogTest, another_province_clears_the_rest_and_confirm_needs_all_three) {
    auto* d = open(330106);
    d->selectProvince(320000);
    // Checked without waiting: selectProvince has to clear the city and districts itself, before
    // any answer arrives.
    EXPECT_FALSE(d->chosenCity().has_value());
    EXPECT_TRUE(d->districts().isEmpty());
    ASSERT_TRUE(waitFor([&] { return d->cities().size() == 1; }));
    clearToast();
    d->confirm();
    EXPECT_EQ(toast(), QStringLiteral("请选择所在地区"));
    EXPECT_FALSE(closed);
    d->selectCity(320100);
    ASSERT_TRUE(waitFor([&] { return asked().contains(QStringLiteral("area?code=320100")); }));
    // An empty answer changes nothing a condition could wait for, so once the request is seen a
    // fixed pause gives the reply time to arrive.
    spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(d->districts().isEmpty());
    EXPECT_TRUE(d->districtSelect()->layoutField()->spec().disabled) << "an empty list is disabled";
    d->selectDistrict(320102);  // not in its (empty) list
    clearToast();
    d->confirm();
    // The same refusal as before shows that a district outside the list was not taken as the
    // choice.
    EXPECT_EQ(toast(), QStringLiteral("请选择所在地区"));

    d->selectProvince(330000);
    ASSERT_TRUE(waitFor([&] { return d->cities().size() == 2; }));
    d->selectCity(330100);
    ASSERT_TRUE(waitFor([&] { return d->districts().size() == 2; }));
    d->selectDistrict(330108);
    // The accepted choice goes through the real button, while the refusals above call confirm()
    // directly.
    tapNow(d->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    ASSERT_TRUE(got.has_value());
    // The result carries the district's code alone, and the text joins the three names with
    // spaces.
    EXPECT_EQ(got->code, 330108);
    EXPECT_EQ(got->text, QStringLiteral("浙江省 杭州市 滨江区"));
}

TEST_F(RegionDialogTest, a_late_answer_for_an_earlier_province_is_dropped) {
    serveRegions(std::chrono::milliseconds(400));
    auto* d = open(0);
    d->selectProvince(330000);  // answered late
    spin(std::chrono::milliseconds(50));
    d->selectProvince(320000);
    // Three requests are the provinces and the cities of 330000 and 320000, so both city answers
    // are under way or done.
    ASSERT_TRUE(waitFor([&] { return asked().size() == 3; }));
    // 700 ms outlasts the 400 ms delay, so the late answer has had time to arrive before the
    // checks.
    spin(std::chrono::milliseconds(700));
    ASSERT_EQ(d->cities().size(), 1);
    // The size can't tell the answers apart, as the delayed one also holds a single city; the name
    // does.
    EXPECT_EQ(d->cities().first().name, QStringLiteral("南京市"));
    EXPECT_EQ(d->chosenProvince(), 320000);

    // A province whose answer has no list: the city selector stays empty and disabled.
    d->selectProvince(999999);
    // 999999 is not among the provinces, yet its cities are requested, and the fixture replies
    // without any data.
    ASSERT_TRUE(waitFor([&] { return asked().contains(QStringLiteral("city?code=999999")); }));
    spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(d->cities().isEmpty());
    EXPECT_TRUE(d->citySelect()->layoutField()->spec().disabled);
}

// The cities of a province just picked arrive while the cashier has opened a
// select again: the selects are kept, so the open menu stays open, and the
// city select takes its list in place.
TEST_F(RegionDialogTest, an_answer_leaves_an_open_select_open) {
    // The delay leaves time to open the province menu before the cities arrive.
    serveRegions(std::chrono::milliseconds(400));
    auto* d = open(0);
    ASSERT_NE(d, nullptr);
    d->selectProvince(330000);  // its cities come late
    // A QPointer turns null when its widget is deleted, so a select that was replaced shows up as
    // a failed check rather than a read of freed memory.
    QPointer<KeloFormSelect> province = d->provinceSelect();
    QPointer<KeloFormSelect> city = d->citySelect();
    EXPECT_TRUE(selectStaysOpen(
        province.data(), [&] { return province && province->isOpen(); }, {},
        [&] { return d->cities().size() == 1; }));
    ASSERT_TRUE(province && city) << "the selects were made anew";
    EXPECT_EQ(d->provinceSelect(), province.data());
    EXPECT_EQ(d->citySelect(), city.data());
    EXPECT_FALSE(city->layoutField()->spec().disabled) << "the kept select takes the cities";
    EXPECT_EQ(province->layoutField()->shownText(), QStringLiteral("浙江省"));
    // The cities have arrived but none is chosen, so the select still shows its hint.
    EXPECT_EQ(city->layoutField()->shownText(), QStringLiteral("市"));
}

// A language switch while the dialog shows, a province chosen and the city
// list open: the title and the hints read in English at once on the selects
// there are, the open list stays open and the names from the back-end stay
// as they came.
TEST_F(RegionDialogTest, a_language_switch_reads_the_new_language_and_keeps_the_choice_and_the_open_list) {
    auto* d = open(0);
    ASSERT_NE(d, nullptr);
    d->selectProvince(330000);
    // Both cities are in before the switch, so the language change is the only thing that can
    // disturb the open list.
    ASSERT_TRUE(waitFor([&] { return d->cities().size() == 2; }));
    QPointer<KeloFormSelect> city = d->citySelect();
    EXPECT_TRUE(selectStaysOpen(
        city.data(), [&] { return city && city->isOpen(); },
        [] { LocaleSettings::instance().setLocale(AppLocale::en); }));
    ASSERT_TRUE(city) << "the select was made anew";
    EXPECT_EQ(d->citySelect(), city.data());
    EXPECT_EQ(d->chosenProvince(), 330000);
    // Any hint or title left in Chinese would add a second entry here; the province name is the
    // only one expected.
    EXPECT_EQ(chineseOf(paintedTexts(d)), QStringList{QStringLiteral("浙江省")})
        << "only the back-end's name is Chinese";
    // The expected texts come from the English table itself, so rewording a translation does not
    // break the test.
    const auto& en = AppLocale::en.translations().order.addressEditor.regionDialog;
    EXPECT_TRUE(showsText(d, en.title));
    EXPECT_EQ(city->layoutField()->shownText(), en.city);
    EXPECT_EQ(d->districtSelect()->layoutField()->shownText(), en.area);
    // The open list is closed first, so the layout check looks at the dialog without it.
    city->closeMenu();
    expectLayoutClean(d, QStringLiteral("region dialog en"));
}

TEST_F(RegionDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("address_region_dialog"), [&] {
        auto* d = open(330106);
        ASSERT_NE(d, nullptr);
        // The size is compared exactly, so texts of another length must fit without growing the
        // dialog.
        EXPECT_EQ(d->size(), QSize(660, 260));
    });
}

}  // namespace
}  // namespace kelo::test
