// The coupon-sending page against the fixture back-end: the cells' texts by
// kind, validity, scope and stock; marking and select-all with the footer
// counting what Confirm sends; quantities typed, emptied and refused; the
// send sent once and the page's result; the filter bar (a typed name loads
// nothing, Enter and Search do, Reset clears it); the window held while the
// page lives; screenshots in both languages with the layout check.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/send_coupon/send_coupon_page.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"
#include "support/cashier.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// The rules below answer on these paths and the recorded requests are looked up by the same ones.
const QString kCouponList = u"api/member/v1/coupon/list"_s;
const QString kCouponSend = u"api/member/v1/member/coupon-send"_s;
const QString kStoreList = u"api/store/v1/store/get-list"_s;

// Wraps data as an accepted answer, code 0. Tests that want a refusal build their own object with
// another code.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", data}}); }

// Coupon `id` of kind (id % 8): every kind, and 0, which the terminal does not know.
AssistantCouponListItem pageCoupon(qint64 id) {
    AssistantCouponListItem c;
    c.id = id;
    c.name = u"优惠券"_s + QString::number(id);
    // Coupon 1 is kind 1, coupon 8 wraps to kind 0 and coupon 9 is kind 1 again.
    c.couponType = id % 8;
    // The same text on every coupon, so a kind cell that shows it can only have fallen back to the
    // server's text.
    c.couponTypeText = u"服务端类型"_s;
    c.remark = id % 2 ? u"新客专享"_s : QString();
    c.content = c.couponType == 2 ? u"8.5折"_s : u"满30减5元"_s;
    // Odd ids are valid for days after the claim, even ids between dates. Both sets of fields are
    // filled on every coupon, so the type alone decides which the cell shows.
    c.effectiveTimeType = id % 2 ? 1 : 2;
    c.effectiveDayStart = 0;
    c.effectiveDayEnd = 30;
    c.effectiveTimeStart = u"2026-12-01 00:00:00"_s;
    c.effectiveTimeEnd = u"2027-01-31 23:59:59"_s;
    // Runs 2, 3, 1 from coupon 1 on: coupon 1 gets 2, coupon 2 gets 3 and coupon 9 gets 1, which
    // reads as all stores.
    c.storeType = id % 3 + 1;
    c.stock = 50 + id;
    // Every fourth coupon is unlimited yet keeps a number in stock: coupon 4 has 54, and its cell
    // must not show it.
    c.stockUnlimited = id % 4 == 0 ? 1 : 0;
    return c;
}

// Ids run on from firstId. The count is the total the server reports, apart from the rows on this
// page: couponPage(21, 5, 25) is the second page of 25.
Json couponPage(qint64 firstId, int rows, qint64 count) {
    CouponInfoResp page;
    for (int i = 0; i < rows; ++i) page.list << pageCoupon(firstId + i);
    page.count = count;
    return envelope(page.toJson());
}

Json storeList() {
    AllStoreListModel m;
    AllStoreListItem a;
    a.id = 107;
    a.name = u"旗舰店"_s;
    AllStoreListItem b;
    b.id = 108;
    b.name = u"大学城店"_s;
    m.storeList = {a, b};
    Json data = m.toJson();
    // The count is set on the JSON itself, next to what the model writes.
    data.set(u"count"_s, 2);
    return envelope(data);
}

// Puts one page on the base class's navigator and back-end. A test may add rules after SetUp to
// change an answer, then open() the page, act on its widgets and read the recorded requests.
class SendCouponPageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        KeloWindowService::install(navigator.get());
        // 25 coupons make one full page of 20 and a second of 5, so there is always more to load
        // after open().
        answerCoupons(25);
        backend.addRule({.path = kStoreList, .body = storeList()});
        answerSend(Json::object({{"code", 0}, {"msg", u"ok"_s}}));
    }
    // `count` coupons, 20 a page, whatever the filter.
    void answerCoupons(int count, std::chrono::milliseconds delay = {}) {
        fixture::FixtureRule rule;
        rule.method = "GET";
        rule.path = kCouponList;
        rule.delay = delay;
        // The count is captured by value because the rule outlives this call.
        rule.respond = [count](const fixture::RecordedRequest& r) {
            const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
            const int from = (page - 1) * 20;
            // For 25 coupons page 2 starts after 20 and gets min(20, 5) = 5 rows, ids 21 to 25.
            // Page 3 would come to -15 rows, which max turns into an empty page.
            return fixture::FixtureReply{.body = couponPage(from + 1, std::max(0, std::min(20, count - from)), count)};
        };
        backend.addRule(std::move(rule));
    }
    // Tests call this again to change the answer halfway; they count on the newest rule for the
    // path being the one that replies.
    void answerSend(const Json& body, std::chrono::milliseconds delay = {}) {
        backend.addRule({.method = "POST", .path = kCouponSend, .body = body, .delay = delay});
    }
    // Returns once the first 20 coupons, both stores and the first row's box are there. A test
    // with fewer coupons, or with a late or refused store list, must push the page itself, or
    // these waits run out.
    SendCoupon* open() {
        page = new SendCoupon(1001);
        // Cleared because a test may open the page more than once, as the screenshots do.
        result.reset();
        // Any closing fills result, even with an invalid QVariant. So has_value() says that the
        // page closed, and isValid() whether it gave a result.
        navigator->pushPage(page, sendCouponRoute()).then(&receiver, [this](const QVariant& r) { result = r; });
        EXPECT_TRUE(test::waitFor([&] { return page->list()->state().size() == 20 && !page->list()->loading(); }));
        EXPECT_TRUE(test::waitFor([&] { return page->stores().size() == 2; }));
        // The taps in the tests need the row's widgets, not just the list's state.
        EXPECT_TRUE(test::waitFor([&] { return page->rowBox(1) != nullptr; }));
        return page;
    }
    QList<fixture::RecordedRequest> lists() const { return backend.requestsTo(kCouponList); }
    QList<fixture::RecordedRequest> sends() const { return backend.requestsTo(kCouponSend); }
    QString toast() const { return navigator->overlay()->toastText(); }
    // An ASSERT in here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test too.
    void tapConfirmDialog() {
        ASSERT_TRUE(test::waitFor([&] { return page->confirmDialog() && page->confirmDialog()->isVisible(); }));
        // The cast is unchecked and holds as long as the page's confirmation is a KeloAlertCustom.
        auto* alert = static_cast<KeloAlertCustom*>(page->confirmDialog());
        test::tap(alert->footer()->confirmButton());
    }
    void shot(const QString& name) {
        const QString dir = test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS));
        // Lets the event loop run for 200 ms so that the window has settled before it is grabbed.
        test::spin(std::chrono::milliseconds(200));
        ASSERT_TRUE(navigator->grab().save(dir + u'/' + name + u".png"));
        test::expectLayoutClean(navigator.get(), name);
    }

    // Turns null when the page is deleted, which is how a test sees that it is really gone.
    QPointer<SendCoupon> page;
    std::optional<QVariant> result;
};

}  // namespace

TEST_F(SendCouponPageTest, cells_show_each_kind_validity_scope_and_stock) {
    open();
    struct Case {
        qint64 id;
        QString kind, validity, scope, stock;
    };
    // Coupons 1 and 9 differ in scope but not in kind; 2 and 8 share dates and scope but differ in
    // kind and stock.
    const Case cases[] = {
        {1, u"代金券"_s, u"领取后\n0~30天有效"_s, u"指定门店适用"_s, u"51"_s},
        {2, u"折扣券"_s, u"2026-12-01\n2027-01-31"_s, u"指定门店不适用"_s, u"52"_s},
        {4, u"商品券"_s, u"2026-12-01\n2027-01-31"_s, u"指定门店适用"_s, u"不限制"_s},
        {7, u"核销券"_s, u"领取后\n0~30天有效"_s, u"指定门店适用"_s, u"57"_s},
        {8, u"服务端类型"_s, u"2026-12-01\n2027-01-31"_s, u"指定门店不适用"_s, u"不限制"_s},  // kind 0: the server's text
        {9, u"代金券"_s, u"领取后\n0~30天有效"_s, u"全部"_s, u"59"_s},
    };
    for (const Case& c : cases) {
        // Ids count from 1 and rows from 0, which holds because the first page starts at coupon 1.
        const int row = int(c.id - 1);
        EXPECT_EQ(page->cellText(row, u"couponTypeText"_s), c.kind) << c.id;
        EXPECT_EQ(page->cellText(row, u"effectiveTimeType"_s), c.validity) << c.id;
        EXPECT_EQ(page->cellText(row, u"storeType"_s), c.scope) << c.id;
        EXPECT_EQ(page->cellText(row, u"stock"_s), c.stock) << c.id;
    }
    // 9 is outside the scopes 1 to 3 that the fixture uses, and reads as a dash.
    EXPECT_EQ(SendCoupon::storeScopeText(9), u"-"_s);
    AssistantCouponListItem timed = pageCoupon(2);
    // From 00:00:00 to 23:59:59 the cells above show dates alone. A start at 08:00:00 brings the
    // time back on both lines, though the end has not changed.
    timed.effectiveTimeStart = u"2026-12-01 08:00:00"_s;
    EXPECT_EQ(SendCoupon::validityLines(timed), (QStringList{u"2026-12-01 08:00:00"_s, u"2027-01-31 23:59:59"_s}));
    // The lines are made in the language set at the time of the call, so the switch shows without
    // a new page. It is set back before the page is read again.
    LocaleSettings::instance().setLocale(AppLocale::en);
    AssistantCouponListItem relative = pageCoupon(1);
    EXPECT_EQ(SendCoupon::validityLines(relative), (QStringList{u"After claim"_s, u"0~30 days valid"_s}));
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // Every quantity starts at 1; the footer at 0.
    EXPECT_EQ(page->rowQuantity(1)->text(), u"1"_s);
    EXPECT_EQ(page->selectedCountText(), u"0"_s);
}

TEST_F(SendCouponPageTest, the_window_is_held_while_the_page_lives) {
    open();
    // Kept apart from the page because it is asked again after the page is gone.
    QWidget* window = navigator.get();
    EXPECT_FALSE(KeloWindowService::isResizable(window));
    test::tap(page->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->isValid());  // left without a result
    // Closing the page does not delete it at once. The pending deletes run here, and the window is
    // asked only when the pointer has turned null, since the hold ends with the page's life.
    test::flushDeletes();
    ASSERT_TRUE(test::waitFor([&] { return page.isNull(); }));
    EXPECT_TRUE(KeloWindowService::isResizable(window));
}

TEST_F(SendCouponPageTest, the_count_is_what_confirm_sends_and_the_page_closes_with_one) {
    open();
    // With nothing marked there is a message instead of the dialog. The single send counted at the
    // end shows that this call sent nothing.
    page->confirm();
    EXPECT_EQ(toast(), u"没有选中的优惠券"_s);
    test::tap(page->rowBox(2));
    test::tap(page->rowBox(5));
    EXPECT_EQ(page->selectedCountText(), u"2"_s);
    EXPECT_TRUE(page->rowBox(2)->isChecked());
    // A quantity typed into coupon 5's field.
    KeloFormInput* qty = page->rowQuantity(5);
    // The field already holds 1. Selecting it makes the typed 3 replace it instead of joining it.
    qty->field()->lineEdit()->selectAll();
    QTest::keyClicks(qty->field()->editor(), u"3"_s);
    EXPECT_EQ(page->list()->totalOf(5), 3);
    // Select all marks the loaded 20; the count follows them, not the 25 of the brand.
    test::tap(page->headerBox());
    EXPECT_EQ(page->selectedCountText(), u"20"_s);
    EXPECT_TRUE(page->headerBox()->isChecked());
    // Clears all 20 marks, the two made by hand among them, so 2 and 5 are marked again below. The
    // 3 typed for coupon 5 outlives this, as the sent body shows.
    test::tap(page->headerBox());
    EXPECT_EQ(page->selectedCountText(), u"0"_s);
    test::tap(page->rowBox(2));
    test::tap(page->rowBox(5));
    // Two quick taps on the confirmation send once.
    answerSend(Json::object({{"code", 0}, {"msg", u"ok"_s}}), std::chrono::milliseconds(300));
    test::tap(page->confirmButton());
    ASSERT_NO_FATAL_FAILURE(tapConfirmDialog());
    auto* alert = static_cast<KeloAlertCustom*>(page->confirmDialog());
    EXPECT_EQ(alert->width(), 412);
    EXPECT_EQ(alert->height(), 162);
    // The answer takes 300 ms, so this second tap lands while the first send is still under way.
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    // 1 is the page's result for a send the store accepted.
    EXPECT_EQ(result->toInt(), 1);
    ASSERT_EQ(sends().size(), 1);
    const Json body = *Json::parse(sends().first().body);
    EXPECT_EQ(body[u"memberId"].toInt(), 1001);
    ASSERT_EQ(body[u"coupons"].size(), 2);
    // Coupon 2 goes out with the untouched quantity 1, coupon 5 with the typed 3.
    EXPECT_EQ(body[u"coupons"].at(0)[u"couponId"].toInt(), 2);
    EXPECT_EQ(body[u"coupons"].at(0)[u"total"].toInt(), 1);
    EXPECT_EQ(body[u"coupons"].at(1)[u"couponId"].toInt(), 5);
    EXPECT_EQ(body[u"coupons"].at(1)[u"total"].toInt(), 3);
}

TEST_F(SendCouponPageTest, an_emptied_quantity_is_sent_as_0_and_a_refused_send_keeps_the_page) {
    open();
    test::tap(page->rowBox(3));
    KeloFormInput* qty = page->rowQuantity(3);
    // Select and Backspace leave the field empty. The list must then hold 0, not the 1 from
    // before.
    qty->field()->lineEdit()->selectAll();
    QTest::keyClick(qty->field()->editor(), Qt::Key_Backspace);
    EXPECT_EQ(page->list()->totalOf(3), 0);
    // The page sends 0 as it stands; the store decides.
    answerSend(Json::object({{"code", 104001}, {"msg", u"发放数量需大于0"_s}}));
    test::tap(page->confirmButton());
    ASSERT_NO_FATAL_FAILURE(tapConfirmDialog());
    // The request is recorded before its answer is handled, so the wait also asks for the dialog
    // to be gone.
    ASSERT_TRUE(test::waitFor([&] { return sends().size() == 1 && page->confirmDialog() == nullptr; }));
    // Compared as Json and not through toInt(), so the sent value itself must be 0 and not merely
    // convert to it.
    EXPECT_EQ((*Json::parse(sends().first().body))[u"coupons"].at(0)[u"total"], Json(0));
    EXPECT_TRUE(test::waitFor([&] { return toast() == u"发放数量需大于0"_s; }));
    // Typed into the same field, still empty after the refusal, so no selection is needed to get
    // 2.
    QTest::keyClicks(qty->field()->editor(), u"2"_s);
    // The store refuses: the message, the page with its marks and quantities.
    answerSend(Json::object({{"code", 104001}, {"msg", u"优惠券库存不足"_s}}));
    test::tap(page->confirmButton());
    ASSERT_NO_FATAL_FAILURE(tapConfirmDialog());
    ASSERT_TRUE(test::waitFor([&] { return sends().size() == 2 && page->confirmDialog() == nullptr; }));
    EXPECT_TRUE(test::waitFor([&] { return toast() == u"优惠券库存不足"_s; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(page->selectedCountText(), u"1"_s);
    EXPECT_EQ(page->list()->totalOf(3), 2);
    // The cashier can confirm again.
    answerSend(Json::object({{"code", 0}, {"msg", u"ok"_s}}));
    test::tap(page->confirmButton());
    ASSERT_NO_FATAL_FAILURE(tapConfirmDialog());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->toInt(), 1);
    // Two refused sends and the accepted one; the records add up across changed rules.
    EXPECT_EQ(sends().size(), 3);
}

TEST_F(SendCouponPageTest, a_mark_filtered_out_is_neither_counted_nor_sent) {
    open();
    test::tap(page->rowBox(1));
    test::tap(page->rowBox(2));
    // A kind filter whose page holds only coupons 21 on.
    backend.clearRules();
    // Clearing the rules dropped the send and store answers as well. Only the send is set again,
    // as open() has already loaded the stores.
    backend.addRule({.path = kCouponList, .body = couponPage(21, 3, 3)});
    answerSend(Json::object({{"code", 0}, {"msg", u"ok"_s}}));
    page->filter()->typeSelect()->openMenu();
    page->filter()->typeSelect()->choose(2);
    // Three rows mean that the filtered page replaced the 20 and was not added to them.
    ASSERT_TRUE(test::waitFor([&] { return page->list()->state().size() == 3 && !page->list()->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"couponType"), u"2"_s);
    // Coupons 1 and 2 were marked but are not in the loaded list, so they do not count.
    EXPECT_EQ(page->selectedCountText(), u"0"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->rowBox(22) != nullptr; }));
    test::tap(page->rowBox(22));
    EXPECT_EQ(page->selectedCountText(), u"1"_s);
    test::tap(page->confirmButton());
    ASSERT_NO_FATAL_FAILURE(tapConfirmDialog());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    const Json body = *Json::parse(sends().first().body);
    ASSERT_EQ(body[u"coupons"].size(), 1);
    // Only 22 is sent, though three coupons were marked in the course of the test.
    EXPECT_EQ(body[u"coupons"].at(0)[u"couponId"].toInt(), 22);
}

TEST_F(SendCouponPageTest, filter_bar_enter_search_and_reset) {
    open();
    // Each step below must add exactly one request to this number, so a doubled load shows up as
    // well as a missing one.
    const qsizetype loads = lists().size();
    QWidget* nameEditor = page->filter()->nameInput()->field()->editor();
    QTest::keyClicks(nameEditor, u"Tea"_s);
    EXPECT_FALSE(page->list()->loading());
    EXPECT_EQ(lists().size(), loads);  // typing loads nothing
    test::tap(page->filter()->searchButton());
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == loads + 1 && !page->list()->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"name"), u"Tea"_s);
    EXPECT_EQ(lists().last().queryValue(u"page"), u"1"_s);
    // Goes on from the name already searched for: Tea becomes Teas only if the search left the
    // text in the field.
    QTest::keyClicks(nameEditor, u"s"_s);
    QTest::keyClick(nameEditor, Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == loads + 2 && !page->list()->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"name"), u"Teas"_s);
    // The stores after All; All sends -999.
    KeloFormSelect* stores = page->filter()->storeSelect();
    stores->openMenu();
    EXPECT_EQ(stores->menuTexts(), (QStringList{u"全部"_s, u"旗舰店"_s, u"大学城店"_s}));
    // Entry 0 is All, so entry 1 is the first store, id 107.
    stores->choose(1);
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == loads + 3 && !page->list()->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"storeId"), u"107"_s);
    page->filter()->validitySelect()->openMenu();
    page->filter()->validitySelect()->choose(2);
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == loads + 4 && !page->list()->loading(); }));
    EXPECT_EQ(lists().last().queryValue(u"effective"), u"2"_s);
    // Marked before the reset, so the count at the end can show that the mark stayed.
    test::tap(page->rowBox(4));
    // Reset: the name cleared, the selects on All, page 1; the marks stay.
    test::tap(page->filter()->resetButton());
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == loads + 5 && !page->list()->loading(); }));
    test::flushDeletes();
    EXPECT_EQ(page->filter()->nameInput()->text(), QString());
    // All is -999 for the stores but 0 for validity and kind.
    EXPECT_EQ(page->filter()->storeSelect()->selected().value.toLongLong(), -999);
    EXPECT_EQ(page->filter()->validitySelect()->selected().value.toLongLong(), 0);
    EXPECT_EQ(page->filter()->typeSelect()->selected().value.toLongLong(), 0);
    // The name is sent as an empty value, not left out. A missing key would read as the question
    // mark and fail.
    for (const auto& [key, value] : QList<std::pair<QString, QString>>{{u"name"_s, u""_s}, {u"couponType"_s, u"0"_s}, {u"effective"_s, u"0"_s},
                                     {u"storeId"_s, u"-999"_s}, {u"page"_s, u"1"_s}})
        EXPECT_EQ(lists().last().queryValue(key).value_or(u"?"_s), value) << key.toStdString();
    EXPECT_EQ(page->selectedCountText(), u"1"_s);
}

// The filter bar is made once: the store list answering while a name is
// typed keeps every key and the focus, and a Reset shows the restored
// request on the fields there are.
TEST_F(SendCouponPageTest, a_name_typed_while_the_store_list_answers_keeps_every_key) {
    // open() would wait for the stores, and this test needs them late, so it sets its own rules
    // and pushes the page itself.
    backend.clearRules();
    answerCoupons(25);
    backend.addRule({.path = kStoreList, .body = storeList(), .delay = std::chrono::milliseconds(300)});
    page = new SendCoupon(1001);
    navigator->pushPage(page, sendCouponRoute());
    ASSERT_TRUE(test::waitFor([&] { return page->list()->state().size() == 20 && !page->list()->loading(); }));
    // If the stores were already here, the typing below would not meet their answer and the test
    // would prove nothing.
    ASSERT_TRUE(page->stores().isEmpty()) << "the store list is still on its way";
    QPointer<SendCouponFilter> bar = page->filter();
    // The callback holds the typing at key 1 until the stores are in, so their answer lands before
    // the name is finished.
    const auto typed = test::typeWhileBusy(page->filter()->nameInput()->field()->editor(), u"Tea"_s, [&](int key) {
        if (key == 1) test::waitFor([&] { return page->stores().size() == 2; });
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    // A bar made anew would differ from the pointer kept before typing, or leave that pointer
    // null.
    EXPECT_EQ(page->filter(), bar.data());
    EXPECT_EQ(page->filter()->nameInput()->text(), u"Tea"_s);
    page->filter()->storeSelect()->openMenu();
    EXPECT_EQ(page->filter()->storeSelect()->menuTexts(), (QStringList{u"全部"_s, u"旗舰店"_s, u"大学城店"_s}));
    page->filter()->storeSelect()->closeMenu();
}

// A language switch keeps the grid where it was scrolled and a count being
// typed in it; the titles, the cells and the bar read the new language.
TEST_F(SendCouponPageTest, a_language_switch_keeps_the_grid_its_scroll_and_a_count_being_typed) {
    open();
    QPointer<KeloTable> grid = page->table();
    // Both pointers are guarded, so a rebuilt grid or field shows as null or as a different
    // object.
    QPointer<KeloFormInput> count = page->rowQuantity(2);
    ASSERT_TRUE(count);
    // The language changes while the key is being typed, when a rebuild would cost the focus or
    // the digit.
    const auto typed = test::typeWhileBusy(count->field()->editor(), u"3"_s,
                                           [&](int) { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(typed.focusKept) << "the count field was made anew";
    ASSERT_TRUE(count);
    EXPECT_EQ(page->rowQuantity(2), count.data());
    EXPECT_EQ(page->table(), grid.data());
    // The old 1 was not selected, so only the end of the text is checked: the key has arrived.
    EXPECT_TRUE(count->text().endsWith(u"3"_s)) << count->text().toStdString();
    QScrollBar* bar = grid->scrollController();
    // The grid must be able to scroll past 200, or the position set next would be cut short.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 200; }));
    const auto scrolled = test::scrollThenReload(bar, 200, [&] { LocaleSettings::instance().setLocale(AppLocale::zh); });
    EXPECT_EQ(scrolled.after, scrolled.before);
    // In English again, so that any Chinese text found below is left over from before the switch.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(page->filter()->resetButton()->text(), u"Reset"_s);
    EXPECT_FALSE(test::showsText(page, u"重置"_s));
    EXPECT_FALSE(test::showsText(grid, u"张"_s)) << "the count's unit follows the language";
}

TEST_F(SendCouponPageTest, the_end_row_loads_the_rest_then_reads_the_end) {
    open();
    EXPECT_TRUE(page->list()->hasMore());
    // Scrolling to the bottom brings up the end row, which loads page 2: 20 and 5 make 25.
    page->table()->scrollController()->setValue(page->table()->scrollController()->maximum());
    ASSERT_TRUE(test::waitFor([&] { return page->list()->state().size() == 25 && !page->list()->loading(); }));
    EXPECT_FALSE(page->list()->hasMore());
    EXPECT_EQ(page->table()->rowCount(), 25);
    // Nothing was marked, and the added rows must not tick the header box.
    EXPECT_FALSE(page->headerBox()->isChecked());
}

// Pushes the page without open(), whose waits for 20 coupons and two stores could not be met here.
TEST_F(SendCouponPageTest, a_failed_store_list_offers_all_alone) {
    backend.clearRules();
    answerCoupons(5);
    backend.addRule({.path = kStoreList, .body = Json::object({{"code", 500}, {"msg", u"busy"_s}})});
    page = new SendCoupon(1001);
    navigator->pushPage(page, sendCouponRoute());
    // Waits for the store request as well, so that the menu is not read before the page has asked.
    ASSERT_TRUE(test::waitFor([&] { return page->list()->state().size() == 5 && !backend.requestsTo(kStoreList).isEmpty(); }));
    page->filter()->storeSelect()->openMenu();
    EXPECT_EQ(page->filter()->storeSelect()->menuTexts(), QStringList{u"全部"_s});
    page->filter()->storeSelect()->closeMenu();
}

TEST_F(SendCouponPageTest, screenshots) {
    // The language is set before open(), so each round builds its page in it from the start.
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        open();
        test::tap(page->rowBox(1));
        test::tap(page->rowBox(3));
        shot(u"send_coupon_"_s + QLatin1StringView(suffix));
        // The kind select open: its menu is a window of its own.
        page->filter()->typeSelect()->openMenu();
        QWidget* menu = page->filter()->typeSelect()->menu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(test::waitFor([&] { return menu->isVisible(); }));
        const QString menuName = u"send_coupon_filter_type_"_s + QLatin1StringView(suffix);
        ASSERT_TRUE(menu->grab().save(test::screenshotDir(QStringLiteral(KELO_BAG_SCREENSHOTS)) + u'/' + menuName + u".png"));
        test::expectLayoutClean(menu, menuName);
        page->filter()->typeSelect()->closeMenu();
        page->table()->scrollController()->setValue(page->table()->scrollController()->maximum());
        ASSERT_TRUE(test::waitFor([&] { return page->list()->state().size() == 25 && !page->list()->loading(); }));
        // The five new rows made the grid longer, so the bottom is further down than before the
        // load.
        page->table()->scrollController()->setValue(page->table()->scrollController()->maximum());
        // Moves sideways too, so that the picture shows columns further to the right.
        page->table()->horizontalArea()->horizontalScrollBar()->setValue(200);
        shot(u"send_coupon_end_"_s + QLatin1StringView(suffix));
        // The marks on 1 and 3 are needed here: without any, Confirm gives a message and no
        // dialog.
        test::tap(page->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return page->confirmDialog() && page->confirmDialog()->isVisible(); }));
        shot(u"send_coupon_confirm_"_s + QLatin1StringView(suffix));
        // The dialog is closed unconfirmed, so nothing is sent. The pages are then popped and
        // deleted before the next round opens its own.
        KeloNavigator::pop(page->confirmDialog());
        while (navigator->canPop()) navigator->pop();
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
