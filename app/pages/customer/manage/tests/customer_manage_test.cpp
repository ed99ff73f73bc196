// The customer page against the fixture back-end: the page buttons and record
// tabs by permission, the page opened for one member in a scope of its own,
// the search view (the 11-digit pad, one match, several, none, the scanner
// and the camera), the member detail with Switch Customer, a member's goods
// order with its log, refund and delivery drawers, and screenshots of every
// view in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/member_record_panels.h"
#include "pages/customer/customer_info/member_select.h"
#include "pages/customer/manage/customer_manage_page.h"
#include "pages/customer/manage/member_detail.h"
#include "pages/customer/customer_info/widgets/customer_record_tabs.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/state/order_list_state.h"
#include "widgets/common/kelo_tap_area.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/order/widgets/detail/tests/order_detail_test_support.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Asked by the keyword search; the reply lists possible matches in a short form.
const QString kListPath = u"api/store/v1/assistant/member/assistantMemberList"_s;
// Asked for one whole member, by memberId once a match is picked or by qrToken after a scan, so a
// test can tell from the path and the query which way a member was found.
const QString kLookupPath = u"api/store/v1/assistant/member/assistantMember"_s;

// The id, mobile and name are what the tests tell members apart by; the rest is filled in so that
// cards and rows have something to show. The empty fromStoreName is on purpose: it is what makes
// the store row show its dash.
MemberSearchModel pageMember(qint64 id, const QString& mobile, const QString& name) {
    MemberSearchModel m = pureMemberInfo();
    m.id = id;
    m.mobile = mobile;
    m.name = name;
    m.levelName = u"金卡会员"_s;
    m.balance = 128.5;
    m.credit = 320;
    m.couponNum = 3;
    m.cardNum = 1;
    m.giftCardAllNum = 2;
    m.canBalance = true;
    m.createTime = u"2026-03-02 10:00:00"_s;
    m.fromStoreName = QString();
    m.fromChannelText = u"小程序"_s;
    m.birthday = u"1990-05-01"_s;
    m.sex = 1;
    return m;
}

// The tests use code 0 for an answer that succeeds and code 1 for one that fails; this helper
// builds the first kind, with `data` moved in.
Json pageEnvelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

// A match carries few fields, without balance, birthday or level details. That is why a test that
// goes on to the detail also needs a rule for kLookupPath, which answers with the whole member.
Json pageMatches(const QList<MemberSearchModel>& members) {
    Json::Array list;
    for (const MemberSearchModel& m : members)
        list.push_back(Json::object({{"name", m.name}, {"avatar", ""}, {"id", m.id}, {"levelName", m.levelName},
                                     {"mobile", m.mobile}, {"nickname", ""}, {"joinBlacklist", m.joinBlacklist}}));
    return pageEnvelope(Json::object({{"list", Json(std::move(list))}}));
}

// With this list a single store shows five page buttons and nine record tabs. SetUp grants it, so
// a test about a missing permission sets its own shorter list.
const QStringList kAllPermissions{
    u"CheckstandCustomer.search"_s,          u"CheckstandCustomer.register"_s,     u"CheckstandCustomer.edit"_s,
    u"CheckstandCustomer.viewGoodsOrder"_s,  u"CheckstandCustomer.storedOrder"_s,  u"CheckstandCustomer.memberCardOrder"_s,
    u"CheckstandCustomer.giftCardOrder"_s,   u"CheckstandCustomerBalance.view"_s,  u"CheckstandCustomerPayCode.view"_s,
    u"CheckstandOrderMemberCard.view"_s,     u"CheckstandOrderGiftCard.view"_s,    u"CheckstandCustomer.stored"_s,
    u"CheckstandCustomer.memberCard"_s};

// Base of the page's tests: a window of fixed size, full permissions in a single store, and empty
// answers for the lists. Tests then override a rule or a provider and call open(), which can be
// called repeatedly in one test.
class CustomerManageTest : public bag_test::BagScreenTest {
protected:
    // The base class goes first, because the lines below work on the navigator, scope and backend
    // that come from it. Permissions, the store flag and the rules are in place before any page is
    // opened, so a page's first requests already meet them.
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        scope.read(accountPermRpProvider)->setState(kAllPermissions);
        scope.read(isSingleStoreRpProvider)->setState(true);
        // Every list the record tabs and the 360 panel ask for answers empty.
        backend.addRule({.path = u"api/member/v1/operation/customerOperationDetail"_s,
                         .body = Json::object({{"code", 1}, {"msg", "none"}})});
        // Like the analysis above, the member's tags answer with code 1 rather than an empty
        // object, so by default the 360 panel has neither. The screenshot test replaces both rules
        // with real data.
        backend.addRule({.path = u"api/member/v1/member/detail"_s, .body = Json::object({{"code", 1}, {"msg", "none"}})});
        // These five lists share one empty form, a count of 0 and an empty list; the order,
        // balance order and level requests below differ in their keys and so have rules of their
        // own.
        for (const char* path : {"api/member/v1/balance/log", "api/member/v1/member/coupon-log", "api/member/v1/credit/log",
                                 "api/application/v1/memberCard/orderList", "api/application/v1/giftCard/orderList"})
            backend.addRule({.path = QString::fromLatin1(path),
                             .body = pageEnvelope(Json::object({{"count", 0}, {"list", Json(Json::Array{})}}))});
        backend.addRule({.path = u"api/order/v1/order/list"_s,
                         .body = pageEnvelope(Json::object({{"count", 0}, {"list", Json(Json::Array{})},
                                                            {"payList", Json(Json::Array{})},
                                                            {"deliverList", Json(Json::Array{})}}))});
        backend.addRule({.path = u"api/member/v1/balance/order"_s,
                         .body = pageEnvelope(Json::object({{"count", 0}, {"customPaymentList", Json(Json::Array{})},
                                                            {"list", Json(Json::Array{})}}))});
        // The data here is a null Json, not an empty object.
        backend.addRule({.path = u"api/sale/v1/collectionPoint/member/current"_s, .body = pageEnvelope(Json())});
        backend.addRule({.path = u"api/member/v1/level/list"_s, .body = pageEnvelope(Json::object({{"list", Json(Json::Array{})}}))});
    }
    // Without a navigation the entry starts on the search and works on the application's member;
    // with one it opens that member's detail on the given tab, in a scope of its own. A second
    // call replaces the first page, so pointers taken from the earlier entry must not be used
    // afterwards.
    CustomerManageEntry* open(std::optional<CustomerManageNavigation> navigation = std::nullopt) {
        // The dialogs of the view before go with it.
        for (int i = 0; i < 4 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            // One dialog is closed per round, with time for its closing and for the deferred
            // deletes, before the next top route is looked at. The loop is bounded at four so that
            // a dialog that will not go cannot hang the test.
            navigator->pop();
            test::spin(std::chrono::milliseconds(250));
            test::flushDeletes();
        }
        // The old entry goes before the new one is built, so two customer pages never stand side
        // by side on the same scope. current_ is a QPointer: it is null on the first call or if
        // the entry has already been destroyed, and deleting null does nothing.
        delete current_;
        auto* entry = new CustomerManageEntry(navigation, host);
        current_ = entry;
        place(entry, true);
        entry->setFixedSize(1024, 768);
        test::spin(std::chrono::milliseconds(350));
        return entry;
    }
    // Goes through pressKey digit by digit instead of setting the text, so the pad's own limit on
    // length applies as it does for a cashier.
    void type(MemberSelect* s, const QString& digits) {
        for (QChar c : digits) s->pressKey(QString(c));
    }
    // Reads the application's scope, not the entry's. A page opened with a navigation leaves this
    // member alone; a page opened without one puts the member it finds here.
    CustomerInfoRp* rootMember() { return scope.read(customerInfoRpProvider); }
    // Answers the keyword search with `matches`.
    void answerMatches() {
        fixture::FixtureRule rule;
        rule.path = kListPath;
        // The lambda reads `matches` when a request arrives, not when the rule is added. A test
        // can therefore register the rule once and then change the list between searches.
        rule.respond = [this](const fixture::RecordedRequest&) { return fixture::FixtureReply{.body = pageMatches(matches)}; };
        backend.addRule(std::move(rule));
    }
    // The reply to the next keyword search, once answerMatches() has been called; empty stands for
    // no member found.
    QList<MemberSearchModel> matches;
    QPointer<CustomerManageEntry> current_;
};

}  // namespace

// These rules are plain functions of a permission check and the store flag, so they are tested
// without a window, a scope or the back-end.
TEST(CustomerPageRules, buttons_and_record_tabs_follow_permissions_and_the_store) {
    // Turns a list of keys into the permission check the functions take: a key in the list is
    // granted, any other is refused. The list is captured by value, so the check may outlive the
    // temporary it was made from.
    auto only = [](QStringList keys) { return [keys](const QString& k) { return keys.contains(k); }; };
    using P = CustomerManagerPage;
    struct ButtonCase {
        QStringList keys;
        bool single;
        QList<P> buttons;
    };
    // Customer Info is there even with no permission. The second and third rows differ in the
    // store flag alone, and the two card pages drop out; the last shows that one card permission
    // brings one card button.
    const ButtonCase buttons[] = {
        {{}, true, {P::select}},
        {kAllPermissions, true, {P::select, P::storedOrder, P::payCodeOrder, P::memberCardOrder, P::giftCardOrder}},
        {kAllPermissions, false, {P::select, P::storedOrder, P::payCodeOrder}},
        {{u"CheckstandOrderGiftCard.view"_s}, true, {P::select, P::giftCardOrder}},
    };
    for (const ButtonCase& c : buttons) EXPECT_EQ(customerPageButtons(only(c.keys), c.single), c.buttons) << c.keys.join(u',').toStdString();
    // The first card page falls back because the store is not single, the second because its
    // permission is missing. The stored order page is returned as asked although nothing is
    // granted here, so this function does not guard it.
    EXPECT_EQ(customerPageShown(P::memberCardOrder, only(kAllPermissions), false), P::detail);
    EXPECT_EQ(customerPageShown(P::giftCardOrder, only({}), true), P::detail);
    EXPECT_EQ(customerPageShown(P::storedOrder, only({}), true), P::storedOrder) << "only card pages fall back";

    using T = CustomerOrderType;
    // `wanted` is the tab asked for, `shown` the one that takes its place under `keys`.
    struct TabCase {
        QStringList keys;
        T wanted;
        T shown;
    };
    const QString gift = u"CheckstandCustomer.giftCardOrder"_s;
    // Goods asked for with the gift card permission alone ends on giftCard. With no permission at
    // all it runs on to payCode, which needs none. Balance needs none either, so it stays where it
    // is.
    const TabCase tabs[] = {
        {{gift}, T::goods, T::giftCard},     {{}, T::goods, T::payCode},        {{}, T::stored, T::payCode},
        {kAllPermissions, T::goods, T::goods}, {{}, T::balance, T::balance}, {{u"CheckstandCustomer.storedOrder"_s}, T::goods, T::stored},
    };
    for (const TabCase& c : tabs) EXPECT_EQ(customerRecordTabShown(c.wanted, only(c.keys)), c.shown) << int(c.wanted);
    // Five tabs are there without any permission; the other four, goods, stored, memberCard and
    // giftCard, each wait for their own, which makes the nine below.
    EXPECT_EQ(customerRecordTabs(only({})),
              (QList<T>{T::customer360, T::payCode, T::couponRecord, T::balance, T::credits}));
    EXPECT_EQ(customerRecordTabs(only(kAllPermissions)).size(), 9);
}

// Follows one member through a page opened by navigation: the scope keeps the page's member apart
// from the application's, edits show in the detail, and giving the member up leads back to the
// search.
TEST_F(CustomerManageTest, opened_for_a_member_it_shows_that_detail_and_tab_in_a_scope_of_its_own) {
    const MemberSearchModel wang = pageMember(5, u"13800000005"_s, u"王小明"_s);
    CustomerManageEntry* entry = open(CustomerManageNavigation{wang, CustomerOrderType::balance});
    CustomerManage* page = entry->page();
    // Asserted because the rest of the test reads the page's member through this scope.
    ASSERT_NE(entry->ownScope(), nullptr);
    ASSERT_NE(page->detail(), nullptr) << "the search view is not shown";
    EXPECT_EQ(page->detail()->records()->shown(), CustomerOrderType::balance);
    EXPECT_EQ(page->detail()->overview()->mobileText(), u"13800000005"_s);
    // Id 0 is the empty member the application started with; finding 5 here would mean the page
    // had written into the shared scope.
    EXPECT_EQ(rootMember()->member().id, 0) << "the application's customer member is untouched";
    EXPECT_EQ(page->button(CustomerManagerPage::select)->spec().type, KeloButtonType::primary);
    // The panel's request goes out through the event loop, so it is waited for rather than checked
    // at once.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/member/v1/balance/log"_s).isEmpty(); }));
    // The balance log is asked for by mobile number, not by member id.
    EXPECT_EQ(backend.requestsTo(u"api/member/v1/balance/log"_s).first().queryValue(u"memberKeyword"),
              u"13800000005"_s);

    // The page's member changes inside; the argument's member stays as it came.
    entry->ownScope()->read(customerInfoRpProvider)->handleSelectedMemberInfoUpdate(u"name"_s, u"王大明"_s);
    EXPECT_EQ(wang.name, u"王小明"_s);
    // No wait stands between the update and this check: the detail has to be rebuilt by the time
    // the update call returns.
    EXPECT_EQ(page->detail()->rowValue(MemberEditField::name), u"王大明"_s);

    // Switch Customer: the empty member and the search.
    page->detail()->switchCustomer();
    // The change from detail to search is not complete when switchCustomer() returns, hence the
    // wait.
    ASSERT_TRUE(test::waitFor([&] { return page->search() != nullptr; }));
    page->tapButton(CustomerManagerPage::select);
    EXPECT_NE(page->search(), nullptr) << "with no member Customer Info stays on the search";
}

// The page buttons are kept across every change of what they show: a press
// begun on one while the member's answer and the permissions arrive lands
// on the button the cashier pressed, and the tap, a language switch and the
// store's flag set the buttons there are.
TEST_F(CustomerManageTest, the_page_buttons_outlive_answers_a_tap_and_a_language_switch) {
    const MemberSearchModel wang = pageMember(5, u"13800000005"_s, u"王小明"_s);
    CustomerManageEntry* entry = open(CustomerManageNavigation{wang, CustomerOrderType::balance});
    CustomerManage* page = entry->page();
    ASSERT_EQ(page->buttons().size(), 5);
    // QPointers, because a button that is deleted and made again then reads as null here and fails
    // the comparison. A raw pointer could equal a new button placed at the same address.
    QList<QPointer<KeloButton>> before;
    for (KeloButton* b : page->buttons()) before << b;
    const QPointer<KeloButton> stored = page->button(CustomerManagerPage::storedOrder);
    ASSERT_TRUE(stored);

    // Top-Up Orders pressed while the member changes and the permissions come again.
    const auto pressed = test::pressAcross(stored.data(), [&] {
        // The two changes arrive by different ways: the member through the page's own scope, the
        // permissions through the application's. Setting the same permissions again still counts
        // as an arrival, and neither may replace the button.
        entry->ownScope()->read(customerInfoRpProvider)->handleSelectedMemberInfoUpdate(u"name"_s, u"王大明"_s);
        scope.read(accountPermRpProvider)->setState(kAllPermissions);
    });
    EXPECT_TRUE(pressed.kept) << "the page button was made anew under the finger";
    // Exactly one tap: the changes must neither swallow the press nor make it count twice.
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(test::waitFor([&] { return page->shown() == CustomerManagerPage::storedOrder; }));
    // Compares identity and position, so a reordered row fails as well as a rebuilt one.
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(page->buttons().value(i), before[i].data()) << i;
    // The type marks the page shown: primary moves to the button tapped and Customer Info drops
    // back to outline.
    EXPECT_EQ(stored->spec().type, KeloButtonType::primary);
    EXPECT_EQ(page->button(CustomerManagerPage::select)->spec().type, KeloButtonType::outline);

    // English: the same buttons with their English texts.
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The texts are set again once events have run, so the checks wait for the input to settle.
    test::settleInput();
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(page->buttons().value(i), before[i].data()) << i;
    EXPECT_EQ(stored->text(), u"Top-Up Orders"_s);
    EXPECT_EQ(page->button(CustomerManagerPage::select)->text(), u"Customer Info"_s);
    // The locale is shared by the whole process; left in English, it would carry over into
    // whatever runs next.
    LocaleSettings::instance().setLocale(AppLocale::zh);

    // A chain store has no card buttons: only those go, the others stay.
    scope.read(isSingleStoreRpProvider)->setState(false);
    test::settleInput();
    // Select, stored and pay code orders come first in the row, so the three that stay are entries
    // 0 to 2 of `before`.
    ASSERT_EQ(page->buttons().size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(page->buttons().value(i), before[i].data()) << i;
    // button() answers null for a page whose button is not shown, which is how the tests ask
    // whether it is there.
    EXPECT_EQ(page->button(CustomerManagerPage::memberCardOrder), nullptr);
}

TEST_F(CustomerManageTest, each_store_order_button_shows_its_own_page) {
    CustomerManageEntry* entry = open();
    CustomerManage* page = entry->page();
    // The pages are named by their class as the meta object reports it, namespace included, so the
    // test needs none of their headers.
    const struct {
        CustomerManagerPage button;
        const char* page;
    } cases[] = {{CustomerManagerPage::storedOrder, "kelo::StoredOrder"},
                 {CustomerManagerPage::payCodeOrder, "kelo::PayCodeOrder"},
                 {CustomerManagerPage::memberCardOrder, "kelo::MemberCardOrder"},
                 {CustomerManagerPage::giftCardOrder, "kelo::GiftCardOrder"}};
    for (const auto& c : cases) {
        // Asserted before the tap, which needs a button to press.
        ASSERT_NE(page->button(c.button), nullptr) << c.page;
        test::tap(page->button(c.button));
        // The class name must match exactly, so a page derived from the expected one would not do.
        // body() is tested for null first, as the wait may look while the page is changing.
        ASSERT_TRUE(test::waitFor([&] { return page->body() && QByteArray(page->body()->metaObject()->className()) == c.page; }))
            << c.page;
        EXPECT_EQ(page->shown(), c.button);
    }
}

TEST_F(CustomerManageTest, a_record_tab_without_permission_moves_to_the_next_after_the_frame) {
    // Replaces the full list from SetUp, and does so before open(), so the page is built with the
    // goods tab already forbidden.
    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.giftCardOrder"_s});
    CustomerManageEntry* entry =
        open(CustomerManageNavigation{pageMember(5, u"13800000005"_s, u"王小明"_s), CustomerOrderType::goods});
    CustomerRecordArea* records = entry->page()->detail()->records();
    // The area shows the permitted tab at once, while the provider still holds the tab asked for.
    // The key is corrected later, which is why it is waited for below and this is not.
    EXPECT_EQ(records->shown(), CustomerOrderType::giftCard);
    EXPECT_EQ(records->tab(CustomerOrderType::goods), nullptr);
    ASSERT_TRUE(test::waitFor([&] {
        return entry->ownScope()->read(customerOrderTypeKeyProvider)->state() == CustomerOrderType::giftCard;
    })) << "the key follows once the frame is over";
    // Without any card-order permission the store's card pages are hidden and fall back to the detail.
    entry->ownScope()->read(customerTabKeyProvider)->set(CustomerManagerPage::memberCardOrder);
    EXPECT_NE(entry->page()->detail(), nullptr);
    EXPECT_EQ(entry->page()->button(CustomerManagerPage::memberCardOrder), nullptr);
}

TEST_F(CustomerManageTest, the_pad_holds_eleven_digits_and_a_single_match_opens_its_detail) {
    const MemberSearchModel wang = pageMember(88, u"13800001111"_s, u"王小明"_s);
    // A single match takes two requests: the list gives the id 88, then the lookup gives the whole
    // member. Both rules are needed for the detail to appear.
    backend.addRule({.path = kListPath, .body = pageMatches({wang})});
    backend.addRule({.path = kLookupPath, .body = pageEnvelope(wang.toJson())});
    CustomerManage* page = open()->page();
    MemberSelect* search = page->search();
    ASSERT_NE(search, nullptr);
    // Twelve presses of 1; the controller keeps eleven.
    type(search, u"111111111111"_s);
    EXPECT_EQ(search->controller()->text(), u"11111111111"_s) << "the twelfth digit is refused";
    search->pressKey(KeloKeyText::del);
    EXPECT_EQ(search->keyword().size(), 10) << "del always works";
    // Ten digits are left at this point, so without clearing the new number would be cut off after
    // its first digit.
    search->controller()->clear();
    type(search, u"13800001111"_s);
    // The key named "confirm" starts the search with what has been typed; digits alone ask for
    // nothing.
    search->pressKey(u"confirm"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->detail() != nullptr; }));
    // The page was opened without a navigation, so the member found lands in the application's
    // scope.
    EXPECT_EQ(rootMember()->member().id, 88);
    // One lookup and no more: a second would mean the chosen match is loaded twice.
    ASSERT_EQ(backend.requestsTo(kLookupPath).size(), 1);
    EXPECT_EQ(backend.requestsTo(kLookupPath).first().queryValue(u"memberId"), u"88"_s);
    EXPECT_EQ(page->detail()->rowValue(MemberEditField::store), u"-"_s) << "an empty store shows a dash";
    EXPECT_TRUE(page->detail()->rowHasArrow(MemberEditField::name));
    // The row has no arrow even though the edit permission is granted, so the arrow depends on the
    // field as well as on the permission.
    EXPECT_FALSE(page->detail()->rowHasArrow(MemberEditField::registerTime));
}

TEST_F(CustomerManageTest, searches_without_one_match_list_offer_registration_or_toast) {
    const QList<MemberSearchModel> two{pageMember(1, u"13800000001"_s, u"甲"_s), pageMember(2, u"13900000001"_s, u"乙"_s)};
    // The rule is added once and serves every search below; the test steers it through `matches`.
    answerMatches();
    CustomerManage* page = open()->page();
    MemberSelect* search = page->search();
    ASSERT_NE(search, nullptr);

    matches = two;
    // The result is true for the searches without a match below too, so it says that the search
    // ran, not that it found someone.
    EXPECT_TRUE(await(search->keywordSearch(u"0001"_s)));
    auto* results = dialog<KeloDialogLayout>();
    ASSERT_NE(results, nullptr) << "several matches are listed";
    EXPECT_EQ(results->objectName(), u"customerSearchResultDialog"_s);
    // Each match takes 78 pixels and the rest of the dialog 76, so two matches make 232.
    EXPECT_EQ(results->height(), 78 * 2 + 76);
    // Ten matches would need 78 * 10 + 76 = 856; the height stops at 500.
    EXPECT_EQ(MemberSelect::resultDialogHeight(10), 500);
    navigator->pop();

    struct Case {
        QString text;
        bool mayRegister;
        bool alert;
        QString toast;
    };
    const auto& tx = t().customer.customerSelect;
    // With no match, a whole 11-digit number offers registration if the cashier may register and
    // otherwise shows the no-result toast. The four digits 1370 cannot be registered, so they
    // bring the retry toast even with the permission.
    const Case cases[] = {{u"13700000000"_s, true, true, {}},
                          {u"13700000000"_s, false, false, tx.searchNoResultToast},
                          {u"1370"_s, true, false, tx.retryToast}};
    matches.clear();
    for (const Case& c : cases) {
        QStringList perms{u"CheckstandCustomer.search"_s};
        if (c.mayRegister) perms << u"CheckstandCustomer.register"_s;
        // Changed while the search is open: the permission has to be read at the time of the
        // search, not when the view was built.
        scope.read(accountPermRpProvider)->setState(perms);
        EXPECT_TRUE(await(search->keywordSearch(c.text)));
        // The alert may appear after the search has returned, and its absence can be checked only
        // after giving it time.
        test::spin(std::chrono::milliseconds(50));
        KeloAlertCustom* alert = dialog<KeloAlertCustom>();
        EXPECT_EQ(alert != nullptr, c.alert) << c.text.toStdString();
        // The result 1 is the alert's confirmation. What it sets off is checked after the loop,
        // and the screenshot test closes the same alert with 0.
        if (alert) navigator->pop(1);
        if (!c.toast.isEmpty()) {
            EXPECT_EQ(toast(), c.toast) << c.text.toStdString();
        }
    }
    // Confirming the alert turns to the registration drawer with the number.
    ASSERT_TRUE(test::waitFor([&] { return scope.read(orderChildPageDrawerProvider)->state() == u"addMember"; }));
    // The drawer key and the open drawer are two things: the key picks the content, the scaffold
    // has to slide it in.
    EXPECT_TRUE(page->scaffold()->isEndDrawerOpen());
    EXPECT_EQ(sale->memberAddMobile, u"13700000000"_s);
}

TEST_F(CustomerManageTest, without_search_permission_nothing_searches_and_the_camera_is_refused) {
    scope.read(accountPermRpProvider)->setState({});
    CustomerManage* page = open()->page();
    MemberSelect* search = page->search();
    // The three ways in are tried in turn: confirming typed digits, starting a scan and submitting
    // a code. Each must stop at the missing permission.
    type(search, u"13800001111"_s);
    search->pressKey(u"confirm"_s);
    search->startScan();
    search->submit(u"13800001111"_s);
    // A fixed wait, because a request that must not come gives nothing to wait for.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(backend.requestsTo(kListPath).isEmpty());
    EXPECT_FALSE(search->scanning());

    scope.read(accountPermRpProvider)->setState({u"CheckstandCustomer.search"_s});
    // With scanPayCodeType 0 startScan() takes the camera, which is refused with a toast and
    // leaves the view not scanning; with 1 it takes the scanner gun.
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 0;
    search->startScan();
    EXPECT_EQ(toast(), t().customer.memberDrawer.scan.cameraUnsupportedOnWindows);
    EXPECT_FALSE(search->scanning());

    // With the scanner gun a submitted code is a QR token, not a keyword.
    backend.addRule({.path = kLookupPath, .body = pageEnvelope(pageMember(7, u"13800000007"_s, u"扫码"_s).toJson())});
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;
    // Starting the scan changes what submit() does: while scanning, the text goes to the lookup as
    // qrToken instead of to the keyword search.
    search->startScan();
    EXPECT_TRUE(search->scanning());
    EXPECT_NE(search->scanWaiting(), nullptr);
    search->submit(u"QR-TOKEN-1"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->detail() != nullptr; }));
    EXPECT_EQ(backend.requestsTo(kLookupPath).first().queryValue(u"qrToken"), u"QR-TOKEN-1"_s);
    // The list was never asked in this whole test, neither by the refused attempts nor by the
    // scan.
    EXPECT_TRUE(backend.requestsTo(kListPath).isEmpty());
}

TEST_F(CustomerManageTest, screenshots_of_the_search_the_result_dialog_the_alert_and_every_record_tab) {
    QList<MemberSearchModel> two{pageMember(1, u"13800000001"_s, u"甲"_s), pageMember(2, u"13900000001"_s, u"乙"_s)};
    // Not const above for the sake of this line: one listed match must carry the blacklist tag for
    // the dialog's picture.
    two[1].joinBlacklist = 1;  // its tag reads whole over the avatar in either language
    matches = two;
    answerMatches();
    // The body runs for each language and calls open() itself, so each picture starts from a fresh
    // page instead of one that has been translated in place.
    inBothLanguages(u"customer_manage_search"_s, [&] {
        auto* entry = open();
        type(entry->page()->search(), u"1380000"_s);
        EXPECT_TRUE(test::showsText(entry, u"1380000"_s)) << "the typed mobile";
    });
    inBothLanguages(u"customer_manage_result_dialog"_s, [&] {
        auto* entry = open();
        (void)await(entry->page()->search()->keywordSearch(u"0001"_s));
        // The dialog left by the other language is closed in open(), so the one found here belongs
        // to the present search.
        auto* results = dialog<KeloDialogLayout>();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->objectName(), u"customerSearchResultDialog"_s);
        for (const MemberSearchModel& m : two) EXPECT_TRUE(test::showsText(results, m.mobile)) << m.mobile.toStdString();
        EXPECT_TRUE(test::showsText(results, t().customer.memberInfoCard.blacklistTag));
    });
    navigator->pop();
    // The rule stays as it is; from here on it answers with an empty list.
    matches.clear();
    inBothLanguages(u"customer_manage_no_result"_s, [&] {
        auto* entry = open();
        (void)await(entry->page()->search()->keywordSearch(u"13700000000"_s));
        EXPECT_TRUE(test::waitFor([&] { return dialog<KeloAlertCustom>() != nullptr; })) << "no member: the alert offers to register";
    });
    // Closes the alert without confirming, so no registration drawer opens over the pictures that
    // follow.
    navigator->pop(0);

    // The figures agree with each other, as they would in a real row: 100.0 of balance and 28.5 of
    // reward make the 128.5 after the top-up.
    Json balanceRow = Json::object({{"afterBalance", 100.0}, {"afterPrice", 128.5}, {"afterRewardBalance", 28.5},
                                    {"balance", 100.0}, {"consumeText", "储值充值"}, {"consumeType", 1},
                                    {"createTime", "2026-12-17 10:30:00"}, {"id", 1}, {"price", 128.5},
                                    {"remark", ""}, {"rewardBalance", 28.5},
                                    {"storeBalanceData", Json::object({{"cardNo", ""}, {"id", 0}, {"name", ""}})}});
    // Added for a path SetUp already answers; the later rule takes over, so the balance tab has a
    // row to show.
    backend.addRule({.path = u"api/member/v1/balance/log"_s,
                     .body = pageEnvelope(Json::object({{"count", 1}, {"list", Json(Json::Array{balanceRow})}}))});
    const MemberSearchModel wang = pageMember(5, u"13800000005"_s, u"王小明"_s);
    // The Customer 360 tab with the member's analysis and tags.
    CustomerOperationDetail analysis;
    // The same id as the member opened below.
    analysis.memberId = 5;
    analysis.lifeCycle = 3;
    analysis.lifeCycleLabel = u"活跃客"_s;
    analysis.lifeCycleRatio = 23.5;
    analysis.rDays = 3, analysis.fCount = 6, analysis.mAmount = 368.5;
    analysis.rLevel = 2, analysis.fLevel = 3, analysis.mLevel = 4;
    analysis.rScore = 80, analysis.fScore = 60, analysis.mScore = 70, analysis.rfmScore = 72;
    analysis.rfmGradeLabel = u"重要客户"_s;
    analysis.rfmPercentile = 18;
    // The total is the sum of the other two: 1280 + 960 = 2240.
    analysis.historyClv = 1280, analysis.predictedClv = 960, analysis.totalClv = 2240;
    analysis.orderIncome90 = 368.5, analysis.orderCount90 = 6, analysis.retentionMonths = 8;
    analysis.matrixFeature = u"高价值活跃客户"_s;
    analysis.matrixStrategy = u"保持互动，推荐新品"_s;
    analysis.firstVisitTime = u"2026-06-01 10:00:00"_s;
    analysis.calculatedAt = u"2026-12-17 00:00:00"_s;
    analysis.operationReady = true;
    // Newest first, and the first stage, 3, is the same as lifeCycle above, so the history agrees
    // with the present stage.
    for (const auto& [stage, time] : {std::pair{3, "2026-12-05 10:00:00"}, std::pair{1, "2026-10-01 10:00:00"}}) {
        CustomerLifecycleLog log;
        log.toLifeCycle = stage;
        log.changeTime = QString::fromLatin1(time);
        analysis.lifecycleLogs << log;
    }
    // Marked after the loop, when the list has its entries; the newest change is the first one
    // added.
    analysis.lifecycleLogs.first().isLatest = true;
    // Replaces the failing answer from SetUp, as does the tags rule below; without them the 360
    // picture would lack the member's analysis and tags.
    backend.addRule({.path = u"api/member/v1/operation/customerOperationDetail"_s, .body = pageEnvelope(analysis.toJson())});
    const Json tags = Json::object(
        {{"registrationMonths", 7},
         {"behaviorDiyLacels", Json(Json::Array{Json::object({{"id", 1}, {"name", "消费偏好"},
                                                             {"label", Json(Json::Array{Json::object({{"id", 11}, {"name", "少糖"}}),
                                                                                        Json::object({{"id", 12}, {"name", "常点珍珠"}})})}})})}});
    backend.addRule({.path = u"api/member/v1/member/detail"_s, .body = pageEnvelope(tags)});
    for (CustomerOrderType type : {CustomerOrderType::customer360, CustomerOrderType::goods, CustomerOrderType::stored,
                                   CustomerOrderType::memberCard, CustomerOrderType::giftCard, CustomerOrderType::payCode,
                                   CustomerOrderType::couponRecord, CustomerOrderType::balance, CustomerOrderType::credits}) {
        // The tab's object name without its prefix names the picture: "customerRecordTab-" has 18
        // characters, and what follows them is kept.
        const QString name = customerRecordTabName(type).mid(QStringLiteral("customerRecordTab-").size());
        inBothLanguages(u"customer_manage_detail_"_s + name, [&] {
            CustomerManageEntry* entry = open(CustomerManageNavigation{wang, type});
            CustomerRecordArea* records = entry->page()->detail()->records();
            // Every permission is granted, so no tab may give way and the one asked for is the one
            // shown.
            EXPECT_EQ(records->shown(), type) << name.toStdString();
            ASSERT_NE(records->tab(type), nullptr) << name.toStdString();
            // In Qt a widget scrolled out of its viewport still counts as visible, so this does
            // not prove that the tab is in sight; the_chosen_record_tab_is_scrolled_into_sight
            // checks that.
            EXPECT_TRUE(records->tab(type)->isVisible()) << name.toStdString();
        });
    }
}

// With every permission the nine tabs are wider than the strip: the tab
// chosen, by the argument or a tap, is scrolled into sight.
// A member's goods order, shown in the page's end drawer as its record tab
// opens it: the paid and refunded takeout order of the order models' data.
class CustomerManageOrderDrawers : public CustomerManageTest {
protected:
    // The rules go in before openPage(), and openPage() comes last, so the page is ready on the
    // goods tab when a test body begins.
    void SetUp() override {
        CustomerManageTest::SetUp();
        // These edits give one order that carries the log, the refund and the delivery links
        // together, so a single order serves all three drawers.
        const test::JsonEdits refunded = {
            {u"orderType"_s, Json(1)}, {u"isSpliceOrder"_s, Json(0)}, {u"state"_s, Json(-10)},
            {u"refundState"_s, Json(2)}, {u"closeType"_s, Json(5)}, {u"refundTime"_s, Json("2026-12-17 11:00:00")},
            {u"vazovevOrder.vazovevSource"_s, Json(0)}};
        backend.addRule({.path = u"api/order/v1/order/detail"_s, .body = pageEnvelope(test::orderDetailJson(refunded))});
        backend.addRule({.path = u"api/brand/v1/printer/store/brandPrinterTimesLogList"_s,
                         .body = pageEnvelope(Json::object({{"list", Json(Json::Array{})}}))});
        openPage();
    }
    // The page for the member on the goods orders tab, made anew.
    void openPage() {
        // open() deletes the page before, so frame and pageScope, which are plain pointers into
        // it, are fetched again here. Calling open() directly from a test of this class would
        // leave them dangling.
        entry = open(CustomerManageNavigation{pageMember(5, u"13800001111"_s, u"王五"_s), CustomerOrderType::goods});
        frame = entry->page()->scaffold();
        pageScope = ProviderScope::of(entry->page());
    }
    // The order as the record tab's order number opens it: loaded, then the
    // page's end drawer on it.
    void openOrder() {
        // Read from the page's scope, where the drawer looks for its order; the application's
        // scope would give a different holder.
        OrderDetailRp* order = pageScope->read(orderDetailRpProvider);
        // Loaded before the key is set, because the drawer has nothing to show until an order is
        // there.
        ASSERT_TRUE(await(order->fetch(70001, {.notCheckStoreId = true})));
        pageScope->read(orderChildPageDrawerProvider)->open(memberOrderDrawer::goods);
        frame->openEndDrawer();
        // Slid in, under the finger.
        ASSERT_TRUE(test::waitFor([&] {
            // QRect::right() is the left edge plus the width minus 1, so a drawer resting against
            // the right edge of a 1024 wide frame has 1023. Waiting for that keeps the next tap
            // from aiming at a link that is still moving.
            return link(t().order.detail.operationLog) != nullptr && frame->endDrawer()->geometry().right() == frame->width() - 1;
        }));
    }
    // Finds a link by its text in the language shown, and only while the member's order drawer is
    // the one in place: null means no drawer, another drawer, or no visible link of that text.
    ChildPageInlet* link(const QString& text) const {
        QWidget* drawer = frame->endDrawer();
        if (!drawer || drawer->objectName() != u"memberOrderDrawer"_s) return nullptr;
        for (ChildPageInlet* l : drawer->findChildren<ChildPageInlet*>())
            if (l->text() == text && l->isVisible()) return l;
        return nullptr;
    }
    QPointer<CustomerManageEntry> entry;
    KeloScaffold* frame = nullptr;
    ProviderScope* pageScope = nullptr;
};

TEST_F(CustomerManageOrderDrawers, the_order_links_open_the_log_refund_and_delivery_drawers_in_the_page) {
    struct Case {
        QString link;
        const char* drawer;
    };
    const auto& tr = t().order.detail;
    // Each round loads the order and opens its drawer anew, because the link tapped replaces the
    // order drawer with its own.
    for (const Case& c : {Case{tr.operationLog, "kelo::OrderOperateLogDrawer"}, Case{tr.aftersaleDetails, "kelo::RefundInfoDrawer"},
                          Case{tr.deliveryInfo, "kelo::DeliveryInfoDrawer"}}) {
        // An ASSERT inside a helper ends the helper alone; this wrapper makes a failure in
        // openOrder() end the test too, before link() is used on a drawer that never came.
        ASSERT_NO_FATAL_FAILURE(openOrder());
        ChildPageInlet* l = link(c.link);
        ASSERT_NE(l, nullptr) << c.drawer;
        test::tap(l);
        // inherits() takes the class name as a string, so the drawers' headers are not needed, and
        // a class derived from the named one would pass.
        ASSERT_TRUE(test::waitFor([&] { return frame->endDrawer() && frame->endDrawer()->inherits(c.drawer); })) << c.drawer;
        EXPECT_TRUE(frame->isEndDrawerOpen()) << c.drawer;
        frame->closeEndDrawer();
        // Lets the closed drawer slide out before the next round opens one in the same place.
        test::spin(std::chrono::milliseconds(350));
    }
}

// A goods order the record tab opens is the page's selected order: the
// drawer shows the order tapped, an order page left underneath keeps its
// own, and the next visit starts with none.
TEST_F(CustomerManageOrderDrawers, a_tapped_goods_order_is_the_pages_own_and_an_order_page_keeps_its_order) {
    QFile rows(QStringLiteral(KELO_ORDER_MODEL_FIXTURES "/OrderListInterface.json"));
    ASSERT_TRUE(rows.open(QIODevice::ReadOnly));
    // SetUp's page has already been given an empty order list, so this rule takes effect for the
    // page opened further down.
    backend.addRule({.path = u"api/order/v1/order/list"_s, .body = Json::parse(rows.readAll()).value()});
    fixture::FixtureRule detail;
    detail.path = u"api/order/v1/order/detail"_s;
    // Answers for whichever order is asked, with a time that gives it away: the minute is id % 100
    // padded to two digits, so 70001 reads 09:01 and 70009 reads 09:09. The drawer's text then
    // proves which order it shows.
    detail.respond = [](const fixture::RecordedRequest& r) {
        // A request without an id counts as order 0 instead of failing here.
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        return fixture::FixtureReply{
            .body = pageEnvelope(test::orderDetailJson(
                {{u"id"_s, Json(id)}, {u"createTime"_s, Json(u"2026-12-17 09:%1:00"_s.arg(id % 100, 2, 10, QChar(u'0')))}}))};
    };
    backend.addRule(std::move(detail));
    // The order centre underneath, on its order 70009.
    QWidget orderCentre;
    auto* centre = new OrderListHolders(&scope, &orderCentre);
    // The second order must be loaded before the page is opened: the test is about the page not
    // reaching it.
    ASSERT_TRUE(await(centre->detail()->fetch(70009)));
    // The count catches even a change that ends on the same order, which comparing ids would miss.
    const int centreChanges = centre->detail()->changeCount();
    openPage();

    // This local hides the fixture's link(), which looks in the drawer; here the order number in
    // the list's row is wanted.
    KeloTapArea* link = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        for (KeloTapArea* l : entry->findChildren<KeloTapArea*>(u"memberRecordOrderLink"_s))
            for (QLabel* text : l->findChildren<QLabel*>())
                if (text->text() == u"202612171002130001"_s && l->isVisible()) link = l;
        return link != nullptr;
    }));
    test::tap(link);
    ASSERT_TRUE(test::waitFor([&] {
        QWidget* drawer = frame->endDrawer();
        if (!drawer || drawer->objectName() != u"memberOrderDrawer"_s || !frame->isEndDrawerOpen()) return false;
        // The row's time is compared and not the drawer alone, since the drawer may be open before
        // its order has arrived.
        for (OrderInfoItem* row : drawer->findChildren<OrderInfoItem*>())
            if (row->valueText() == u"2026-12-17 09:01:00"_s && row->isVisible()) return true;
        return false;
    })) << "the drawer shows order 70001, made at 09:01";
    const auto asked = backend.requestsTo(u"api/order/v1/order/detail"_s);
    ASSERT_FALSE(asked.isEmpty());
    // The last request is taken because the order centre's fetch of 70009 went to the same path
    // earlier.
    EXPECT_EQ(asked.last().queryValue(u"id"), u"70001"_s);
    EXPECT_EQ(asked.last().queryValue(u"notCheckStoreId"), u"true"_s);
    OrderDetailRp* shown = pageScope->read(orderDetailRpProvider);
    ASSERT_NE(shown, nullptr);
    // Two holders, one in the page's scope and one in the order centre; were they the same object,
    // the tap would have changed both.
    EXPECT_NE(shown, centre->detail());
    EXPECT_EQ(shown->orderId(), 70001);
    EXPECT_EQ(centre->detail()->orderId(), 70009);
    ASSERT_TRUE(centre->detail()->orderDetail());
    EXPECT_EQ(centre->detail()->orderDetail()->id, 70009);
    EXPECT_EQ(centre->detail()->changeCount(), centreChanges) << "the order centre's order was not touched";

    // Replaces the page, so pageScope now points to a new scope and `shown` must not be used any
    // more.
    openPage();
    ASSERT_NE(pageScope->read(orderDetailRpProvider), nullptr);
    EXPECT_EQ(pageScope->read(orderDetailRpProvider)->orderId(), 0) << "a new visit starts with no order";
}

TEST_F(CustomerManageOrderDrawers, an_order_key_opens_nothing_before_an_order_was_loaded) {
    // Sets the key without openOrder(), so no order has been fetched in this page's scope; the key
    // alone must not bring up a drawer.
    pageScope->read(orderChildPageDrawerProvider)->open(orderDrawerKey::log);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(frame->endDrawer(), nullptr);
    EXPECT_FALSE(frame->isEndDrawerOpen());
}

TEST_F(CustomerManageOrderDrawers, screenshots_of_the_goods_orders_log_drawer) {
    inBothLanguages(u"customer_manage_goods_order_log"_s, [&] {
        // Opened inside the body, so that the page and the link's text are both in the language of
        // the picture.
        openPage();
        ASSERT_NO_FATAL_FAILURE(openOrder());
        test::tap(link(t().order.detail.operationLog));
        ASSERT_TRUE(test::waitFor([&] { return frame->endDrawer() && frame->endDrawer()->inherits("kelo::OrderOperateLogDrawer"); }));
        // The drawer exists before it has finished sliding in; the wait lets it come to rest for
        // the picture.
        test::spin(std::chrono::milliseconds(350));
    });
}

// Credits is the last tab in the strip, so opening on it needs the strip scrolled from the start.
TEST_F(CustomerManageTest, the_chosen_record_tab_is_scrolled_into_sight) {
    CustomerManageEntry* entry =
        open(CustomerManageNavigation{pageMember(5, u"13800000005"_s, u"王小明"_s), CustomerOrderType::credits});
    CustomerRecordArea* records = entry->page()->detail()->records();
    auto* strip = records->findChild<QScrollArea*>(u"customerRecordTabs"_s);
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->horizontalScrollBar()->maximum(), 0) << "the tabs fit: nothing to scroll";
    // A tab is in sight when it lies whole within the scrolled window. With the bar at 200 and a
    // viewport 600 wide, a tab from 650 to 750 counts and one from 750 to 850 does not, since its
    // right edge passes 800.
    auto inSight = [&](CustomerOrderType type) {
        // The local name hides the text function t() inside this lambda.
        KeloTapArea* t = records->tab(type);
        const int from = strip->horizontalScrollBar()->value();
        return t && t->geometry().left() >= from && t->geometry().right() <= from + strip->viewport()->width();
    };
    // The steps go from the last tab to the first, near the end again and back to the second, so
    // the strip has to scroll in both directions.
    const CustomerOrderType steps[] = {CustomerOrderType::credits, CustomerOrderType::customer360,
                                       CustomerOrderType::balance, CustomerOrderType::goods};
    for (CustomerOrderType type : steps) {
        // The first step is already shown through the argument and is not tapped. The others call
        // tapped() directly, because a tab still out of sight could not be reached by a finger at
        // its place.
        if (records->shown() != type) records->tab(type)->tapped();
        EXPECT_TRUE(test::waitFor([&] { return records->shown() == type && inSight(type); }))
            << int(type) << " at " << strip->horizontalScrollBar()->value();
    }
}

// The record tabs run past the screen in both languages: the strip shows
// its scroll bar at rest, and a finger dragging it brings the last tab whole
// into view and chooses no tab.
TEST_F(CustomerManageTest, a_drag_along_the_record_tabs_brings_the_last_one_whole_into_view) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        SCOPED_TRACE(locale == AppLocale::zh ? "zh" : "en");
        LocaleSettings::instance().setLocale(locale);
        // Opened on the first tab, so the strip starts at 0 and the drag has its whole way to go.
        CustomerManageEntry* entry = open(
            CustomerManageNavigation{pageMember(5, u"13800000005"_s, u"王小明"_s), CustomerOrderType::customer360});
        CustomerRecordArea* records = entry->page()->detail()->records();
        auto* strip = records->findChild<QScrollArea*>(u"customerRecordTabs"_s);
        ASSERT_NE(strip, nullptr);
        QScrollBar* bar = strip->horizontalScrollBar();
        ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 0 && bar->value() == 0; }))
            << "the tabs fit: nothing to scroll";
        // At rest the strip shows its scroll bar: more tabs lie past the edge.
        auto* position = strip->findChild<QWidget*>(u"customerRecordTabsPosition"_s);
        ASSERT_NE(position, nullptr);
        EXPECT_TRUE(position->isVisible());
        // Both rectangles are relative to the strip, so equal bottoms mean that the bar lies along
        // the lower edge of the tabs.
        EXPECT_EQ(position->geometry().bottom(), strip->viewport()->geometry().bottom());
        KeloTapArea* last = records->tab(CustomerOrderType::credits);
        ASSERT_NE(last, nullptr);
        // The drag runs from 40 pixels inside the right edge to 40 inside the left: in a viewport
        // 600 wide, from 560 to 40. It is long enough to count as a drag and stays inside the
        // strip.
        const QPoint from(strip->viewport()->width() - 40, strip->viewport()->height() / 2);
        test::drag(strip->viewport(), from, from - QPoint(strip->viewport()->width() - 80, 0));
        EXPECT_TRUE(test::waitFor([&] { return bar->value() == bar->maximum(); })) << "at " << bar->value();
        // mapTo() gives the tab's place in the viewport after scrolling, so it can be compared
        // with the viewport's own rectangle without adding the bar's value.
        const QRect at(last->mapTo(strip->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(strip->viewport()->rect().contains(at)) << "the last tab at " << at.x() << "-" << at.right();
        EXPECT_EQ(records->shown(), CustomerOrderType::customer360) << "a drag is no tap";
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

namespace {

// The customer page writes a gender it does not know as nothing (the drawer
// says "Prefer not to say" for it).
TEST_F(CustomerManageTest, the_gender_row_shows_nothing_for_a_value_it_does_not_know) {
    const auto& tr = t().customer.sexEdit;
    // 0, 1 and 2 have a text; 3 and -1 stand for values above and below the known ones and give an
    // empty string.
    const QList<std::pair<qint64, QString>> cases{{0, tr.male}, {1, tr.female}, {2, tr.secret}, {3, QString()}, {-1, QString()}};
    for (const auto& [sex, text] : cases) {
        // The function is checked by itself first and then through the row, so a failure tells
        // whether the text or the row is wrong.
        EXPECT_EQ(customerPageSexText(sex), text) << sex;
        MemberSearchModel m = pageMember(5, u"13800000005"_s, u"王小明"_s);
        m.sex = sex;
        CustomerManage* page = open(CustomerManageNavigation{m, CustomerOrderType::customer360})->page();
        ASSERT_NE(page->detail(), nullptr);
        EXPECT_EQ(page->detail()->rowValue(MemberEditField::sex), text) << sex;
    }
}

}  // namespace

// Every basic row keeps its label, its value and its arrow apart in both
// languages: the English "Blacklisted Member" leaves its value less room, and
// the value gives way (ending in "…") instead of running over the arrow.
TEST_F(CustomerManageTest, a_basic_row_keeps_its_label_value_and_arrow_apart) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        SCOPED_TRACE(locale == AppLocale::zh ? "zh" : "en");
        LocaleSettings::instance().setLocale(locale);
        MemberSearchModel m = pageMember(5, u"13800000005"_s, u"王小明"_s);
        m.joinBlacklist = 1;
        // Too long for its row on purpose, to force the value to be shortened.
        m.fromChannelText = u"Mini Program Self-Service Ordering Channel"_s;
        CustomerManage* page = open(CustomerManageNavigation{m, CustomerOrderType::customer360})->page();
        ASSERT_NE(page->detail(), nullptr);
        // The three rows strain different parts: blacklist has the long English label, source the
        // long value, and name is an ordinary short row.
        for (const QString& key : {u"blacklist"_s, u"source"_s, u"name"_s}) {
            SCOPED_TRACE(key.toStdString());
            auto* row = page->findChild<KeloTapArea*>(u"customerDetailRow-"_s + key);
            ASSERT_TRUE(row);
            ASSERT_TRUE(test::waitFor([&] { return row->isVisible(); }));
            // Direct children only, so texts nested deeper do not count. The order matters: the
            // label is expected first and the value second.
            const QList<QLabel*> labels = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            auto* arrow = row->findChild<KeloIconView*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_EQ(labels.size(), 2);
            ASSERT_TRUE(arrow);
            // Where the texts are drawn: the label from its left, the value from its right.
            const auto drawn = [](const QLabel* l) {
                // Measures the text itself, since the widget's box may be wider than what is
                // written in it.
                const qreal w = QFontMetricsF(l->font()).horizontalAdvance(l->text());
                // For a right-aligned value the text ends at the box's right side; the + 1 makes
                // up for QRect::right() being one less than x plus width. A box at 100, 200 wide,
                // with a text of 50: 299 + 1 - 50 = 250.
                const qreal x = l->alignment() & Qt::AlignRight ? l->geometry().right() + 1 - w : l->x();
                return QRectF(x, l->y(), w, l->height());
            };
            const QRectF label = drawn(labels[0]);
            const QRectF value = drawn(labels[1]);
            // The text's width is fractional and the box's is whole, so half a pixel is allowed.
            // More than that means the text is cut off instead of shortened.
            EXPECT_LE(label.width(), labels[0]->width() + 0.5) << labels[0]->text().toStdString();
            EXPECT_LE(value.width(), labels[1]->width() + 0.5) << labels[1]->text().toStdString();
            EXPECT_LE(label.right(), value.left()) << labels[0]->text().toStdString();
            // A hidden arrow sets no limit, so the value may then reach further right.
            if (!arrow->isHidden()) {
                EXPECT_LE(value.right(), arrow->x()) << labels[1]->text().toStdString();
            }
            // The value's box, not just its text, ends at least 12 pixels before the row's right
            // edge, with or without an arrow.
            EXPECT_LE(labels[1]->x() + labels[1]->width(), row->width() - 12);
        }
    }
}
