// The table's screen against the fixture back-end: a loading phase until
// shortly after the first load, then what each table state shows (the Order
// button and note row of a table just opened, the order list with its marks
// and the panel's actions otherwise), Back handing the state below, leaving
// dropping the discount cart, the kitchen reprint's choices; screenshots of
// every state and the print dialog in both languages.
#include "api_test_support.h"
#include "desk_detail_scope.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/page/desk_detail_actions.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/page/desk_detail_parts.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/desk/desk_detail/page/desk_order_discount_page.h"
#include "utils/clock.h"
#include "pages/desk/desk_detail/page/desk_order_print_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_info_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_setmeal_goods.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/business/small_business_widgets.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/tests/recording_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <map>

#include "pages/goods/remark/goods_remark.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_detail_page_test {

// Ends in a slash so an endpoint's name is appended as it stands. kDetail below and kSave further
// down are built from it while the program starts, in the order they are defined in this file, so
// it has to stay above both.
const QString kDesk = u"api/store/v1/assistant/desk/"_s;
const QString kDetail = kDesk + u"desk-order"_s;

// The reply wrapper the fixture back-end answers with. Code 0 pairs with "ok" and another code
// with "refused", so envelope(500) is the short way to have the store turn a request down.
Json envelope(int code, Json data = Json()) {
    return Json::object({{"code", code}, {"msg", code ? "refused" : "ok"}, {"data", std::move(data)}});
}

// The price goes into totalPrice as given, for the whole line and not per unit: two teas at 24 are
// a line of 24. The md5 and uuid come from the id (id 4 gives "m4" and "1:4"), which is how a
// discount in tableOrder names its dish. State -1 makes a returned line.
AssistantAddGoodsItem dish(qint64 id, const QString& name, qint64 num, double price, qint64 state = 0) {
    AssistantAddGoodsItem d;
    d.id = id;
    d.goodsName = name;
    d.num = num;
    d.totalPrice = price;
    d.state = state;
    d.md5 = u"m%1"_s.arg(id);
    d.uuid = u"1:%1"_s.arg(id);
    return d;
}

// A table of four with two add-orders: a held dish, a returned one, a
// discounted one with its attributes and a note, and a deposit.
DeskOrderDetail tableOrder(qint64 state) {
    // Starts from empty() and sets what the tests read back: the texts here appear in their
    // expectations, so changing one of them changes what several tests look for. The creation time
    // is one hour before the fixture's clock.
    DeskOrderDetail d = DeskOrderDetail::empty();
    d.state = state;
    d.deskInfo.id = 6;
    d.deskInfo.name = u"A6"_s;
    d.deskInfo.holdNum = 6;
    d.areaInfo.name = u"Hall"_s;
    d.areaInfo.floorName = 1;
    d.deskOrderId = 906;
    d.diningNum = 4;
    d.createTime = u"2026-12-18 11:02:00"_s;
    d.remark = u"window seat"_s;
    // State 1 is a table opened without an order, so from here on its order number, add-orders,
    // discount and deposit stay as empty() leaves them. States 2 to 4 share one order and differ
    // by the state number alone.
    if (state >= 2) {
        d.orderId = 5501;
        // The linked-order line is expected to show the last six digits of this number, 110200.
        d.orderNo = u"20261218110200"_s;
        // The counts agree with the lines below: tea 2, fish 1, cola 1 and rice 2 make 6; the
        // returned cola is the 1 refunded, which leaves 5 ordered; the fish is the 1 still held.
        d.allGoodsNum = 6;
        d.orderGoodsNum = 5;
        d.refundGoodsNum = 1;
        d.waitCallNum = 1;
        // The amounts agree as well: tea 24, fish 68 and rice 28 make goods of 120, without the
        // returned cola's 6. With the fee of 8 that is 128, and less the discount of 12 the table
        // pays 116.
        d.sellPrice = 128;
        d.goodsPrice = 120;
        d.servicePrice = 8;
        d.discountPrice = 12;
        d.payPrice = 116;
        AssistantAddGoodsOrder first;
        first.id = 71;
        first.createTime = u"2026-12-18 11:05:00"_s;
        AssistantAddGoodsItem tea = dish(1, u"Jasmine Tea"_s, 2, 24);
        // The attributes and the ingredient with its number make up the dish's specification text,
        // "Hot/Large/Pearl  x2". The remark is kept apart from it.
        tea.attrStruct = {GoodsCartExtra{.name = u"Hot"_s}, GoodsCartExtra{.name = u"Large"_s}};
        tea.ingredientStruct = {GoodsCartExtra{.name = u"Pearl"_s, .number = 2}};
        tea.remark = u"less sugar"_s;
        AssistantAddGoodsItem fish = dish(2, u"Steamed Fish"_s, 1, 68);
        // The one held dish of the order; its row carries the hold badge the tests count and later
        // switch to another language.
        fish.waitCall = 1;
        first.addGoods = {tea, fish, dish(3, u"Cola"_s, 1, 6, -1)};
        AssistantAddGoodsOrder second;
        second.id = 72;
        second.createTime = u"2026-12-18 11:20:00"_s;
        second.orderMemberType = 1;
        second.remark = u"quickly please"_s;
        second.addGoods = {dish(4, u"Fried Rice"_s, 2, 28)};
        d.addGoodsOrder = {first, second};
        // Joined to the rice by md5 "m4" and covering one of its two units, so the order list has
        // to split the rice into a discounted line and an ordinary one. Type 0 with 8.5 is a rate
        // rather than an amount off.
        AssistantOrderCashierDiscountJoinGoods off;
        off.md5 = u"m4"_s;
        off.cashierDiscountId = 3;
        off.discountType = 0;
        off.discountValue = 8.5;
        off.goodsNum = 1;
        off.color = u"5369F8"_s;
        d.cashierDiscountGoods = {off};
        // Present from state 2 on. It blocks merging the table and puts the deposit line in the
        // summary; a test that needs a table without a deposit resets the optional.
        DepositInfo deposit;
        deposit.has = true;
        deposit.deposit = 50;
        d.depositInfo = deposit;
    }
    return d;
}

// The fixture ties a fake back-end, a provider scope and a recording navigator together. A test
// serves an order, pushes a page, waits until the page stops loading, then checks widgets by
// object name, the requests the back-end recorded and the routes the navigator holds. The
// back-end's rules and the scope's state outlive a page, so loops over several cases clear
// requests and invalidate providers themselves.
class DeskDetailPageTest : public test::ApiTest {
protected:
    // The base class goes first, as the rules below are added to its back-end. The scope is filled
    // before the navigator is attached and the first page is pushed.
    void SetUp() override {
        ApiTest::SetUp();
        // An hour after the fixture's tables were opened: the elapsed time
        // the header shows is the same at every run.
        kelo::Clock::startAt(QDateTime(QDate(2026, 12, 18), QTime(12, 2)));
        // The same size as the window shown at the end, so scaled layouts match what is on screen.
        // The discount tile test also works out its tile width from this 1024.
        KeloScale::setScreenSize({1024, 768});
        // Preferences go to a file in the temporary directory, so a run leaves no settings for the
        // next. The callback collects the marks the app reports, which the discount tests compare.
        // A failure here ends SetUp and the test's body is not run.
        ASSERT_TRUE(app.fill(scope, dir.filePath(u"prefs.json"_s), u"Hall"_s, [this](const QString& m) { marks << m; }));
        prefs = app.prefs;
        menu = app.menu;
        sale = app.sale;
        // A store without service fees.
        backend.addRule({.path = kDesk + u"getServiceFee"_s, .body = envelope(0, Json::object({}))});
        // Whatever name and arguments the factory is given, it returns a bare widget. Pages the
        // tests care about are pushed as widgets or checked through the current route.
        nav = std::make_unique<test::RecordingNavigator>([](const QString&, const QVariant&) { return new QWidget; });
        scope.attachTo(nav.get());
        // A route under the page being tested, so that popping the page leaves something to return
        // to. The clear tests expect to end on this route by its name.
        auto* below = new QWidget;
        nav->pushPage(below, u"/desk/panel"_s);
        test::showWindow(nav.get(), {1024, 768});
    }
    void TearDown() override {
        while (nav->dialogCount() > 0) nav->pop();
        // The navigator goes before the language and the clock are put back, and the flush runs
        // the deletions still pending, so the test's pages are gone when those two change.
        nav.reset();
        test::flushDeletes();
        // The language and the clock belong to the whole process. Without putting them back, a
        // test that ended in English or at a fixed time would pass that on to the next one.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        kelo::Clock::set(std::nullopt);
        ApiTest::TearDown();
    }
    // Called again in the middle of a test to change what the next load finds. The tests count on
    // the newer rule for a path answering before the older one.
    void serve(const DeskOrderDetail& d) { backend.addRule({.path = kDetail, .body = envelope(0, d.toJson())}); }
    // Opens the page and waits for its loading phase to end.
    DeskDetailPage* open(qint64 state, Future<QVariant>* closed = nullptr) {
        // Table 6 is the id tableOrder gives its table. The checks here are EXPECT because the
        // ASSERT macros cannot be used in a function that returns a value, so a load that does not
        // end is reported and the page is still handed back. Pass closed to get the future that
        // completes when the page is popped.
        serve(tableOrder(state));
        auto* page = new DeskDetailPage(6);
        Future<QVariant> f = nav->pushPage(page, u"/desk/detail"_s, 6);
        if (closed) *closed = f;
        EXPECT_TRUE(page->isLoading());
        EXPECT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        // A short turn of the event loop after loading ended, for what the page still lays out or
        // builds afterwards.
        test::spin(std::chrono::milliseconds(20));
        return page;
    }
    // Looks among the descendants at any depth, not at root itself, and gives null when none has
    // the name and type. Names such as deskDishName occur once per row, so this returns one of
    // them; use findChildren to go through the rows.
    template <typename T = QWidget>
    T* find(QWidget* root, const QString& name) const { return root->findChild<T*>(name); }
    // Every item of the order list once, in order, each while it is built:
    // the list builds only what shows, so it is scrolled from top to bottom.
    void eachOrderItem(DeskDetailPage* page, const std::function<void(QWidget*)>& visit) {
        // The visitor gets a live widget that may be gone after the next scroll step, so callers
        // copy texts and flags out of it and keep no pointer.
        auto* list = find<KeloListview>(page, u"deskOrderList"_s);
        ASSERT_TRUE(list);
        QScrollBar* bar = list->scrollController();
        // The index of the first item not visited yet. Steps of half a view overlap, so an item is
        // seen built several times: if items 0 to 3 were visited and the next step has 2 to 6
        // built, 2 and 3 are passed over and 4, 5 and 6 are visited.
        int next = 0;
        // The step is at least 1, so a viewport without height still moves on. The loop has no end
        // condition of its own; it leaves at the bottom of the list, after the items there were
        // visited. A list too short to scroll takes one round.
        for (int at = 0;; at += std::max(1, list->viewport()->height() / 2)) {
            bar->setValue(std::min(at, bar->maximum()));
            test::spin(std::chrono::milliseconds(20));
            // Sorted by index, because the matching below moves forward one index at a time and
            // would pass over an item handed out of order.
            std::map<int, QWidget*> built;
            list->forEachBuiltItem([&](int i, QWidget* w) { built[i] = w; });
            for (auto [i, w] : built)
                if (i == next) {
                    visit(w);
                    ++next;
                }
            if (bar->value() >= bar->maximum()) break;
        }
        // An item that was not built at its turn stops the count there, so the total falls short
        // and the gap is reported here.
        EXPECT_EQ(next, list->spec().itemCount) << "every item visited";
        // Back to the top, so lookups after the walk find the first rows built.
        bar->setValue(0);
    }

    QTemporaryDir dir;
    test::DeskDetailScope app;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;
    ProviderScope scope;
    std::unique_ptr<test::RecordingNavigator> nav;
    QStringList marks;
};

// Opens the same table in states 1 to 4 and checks which buttons exist at all, not whether they
// are enabled. A dish is returnable in state 2, for example, and neither in 3 nor in 4.
TEST_F(DeskDetailPageTest, loads_the_routes_table_and_shows_what_its_state_allows) {
    struct Case {
        qint64 state;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {1, {u"deskDetailAddOrder"_s, u"deskNoteRow"_s}, {u"deskOrderList"_s, u"deskOperatorPanel"_s}},
        {2, {u"deskOrderList"_s, u"deskDiscount"_s, u"deskAddDish"_s, u"deskBill"_s, u"deskPrintBill"_s, u"deskDishReturn"_s,
             u"deskHeldDishes"_s, u"deskDepositShown"_s},
         {u"deskDetailAddOrder"_s, u"deskCheckout"_s, u"deskPrintPrebill"_s}},
        {3, {u"deskUndoBill"_s, u"deskCheckout"_s, u"deskAddDish"_s, u"deskPrintPrebill"_s},
         {u"deskBill"_s, u"deskPrintBill"_s, u"deskDishReturn"_s}},
        {4, {u"deskAddDishAndOrder"_s, u"deskUndoCheckout"_s, u"deskClear"_s}, {u"deskBill"_s, u"deskDiscount"_s, u"deskDishReturn"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Clears the previous state's load, so the count of one below belongs to this page. More
        // than one would mean that opening the screen loads the order twice.
        backend.clearRequests();
        DeskDetailPage* page = open(c.state);
        ASSERT_EQ(backend.requestsTo(kDetail).size(), 1);
        // The id travels from the page's constructor into the query as text.
        EXPECT_EQ(backend.requestsTo(kDetail).last().queryValue(u"deskId"), std::optional<QString>(u"6"_s));
        for (const QString& name : c.shown) EXPECT_TRUE(find(page, name)) << name.toStdString();
        for (const QString& name : c.absent) EXPECT_FALSE(find(page, name)) << name.toStdString();
        EXPECT_EQ(find<QLabel>(page, u"deskDetailStatus"_s)->text(), deskDetailStatusText(t(), c.state));
        // The popped page is deleted later, so the flush makes that happen now and the next state
        // starts with the previous screen gone.
        nav->pop();
        test::flushDeletes();
    }
}

TEST_F(DeskDetailPageTest, the_order_list_spreads_discounts_and_marks_each_line) {
    DeskDetailPage* page = open(2);
    // Texts are gathered while the list is walked, as its items are built on demand and a single
    // search over the page would miss those out of view.
    QStringList names, specs;
    qsizetype held = 0, returns = 0;
    eachOrderItem(page, [&](QWidget* item) {
        for (QLabel* l : item->findChildren<QLabel*>(u"deskDishName"_s)) names << l->text();
        for (QLabel* l : item->findChildren<QLabel*>(u"deskDishSpec"_s)) specs << l->text();
        held += item->findChildren<QWidget*>(u"deskDishHeld"_s).size();
        returns += item->findChildren<QWidget*>(u"deskDishReturn"_s).size();
    });
    // The discounted unit of the rice is a line of its own, before the rest.
    EXPECT_EQ(names, (QStringList{u"Jasmine Tea"_s, u"Steamed Fish"_s, u"Cola"_s, u"Fried Rice"_s, u"Fried Rice"_s}));
    // The tea is the one dish with attributes and an ingredient; the others make no specification
    // label, so the list has a single entry. Its remark "less sugar" is not part of the text.
    EXPECT_EQ(specs, QStringList{u"Hot/Large/Pearl  x2"_s});
    EXPECT_EQ(held, 1);
    // The returned cola offers no return; the others do.
    EXPECT_EQ(returns, 4);
    // Order number 20261218110200 shows as its last six digits, 110200.
    EXPECT_EQ(find<QLabel>(page, u"deskLinkedOrder"_s)->text(), t().desk.detail.summary.linkedOrder(u"110200"_s));
}

// A line without a unit falls back to a general one, 份 in Chinese and "ea" in English, while the
// unit given with the dish, 杯, is shown as it is in either language. The weighed crab keeps its
// weight and kg, and the set meal its bare count, whatever the switch says.
TEST_F(DeskDetailPageTest, quantities_carry_the_sales_unit_only_when_the_store_shows_units_and_only_on_ordinary_lines) {
    DeskOrderDetail d = tableOrder(2);
    AssistantAddGoodsItem plain = dish(21, u"Plain Bun"_s, 2, 6);
    AssistantAddGoodsItem cup = dish(22, u"Cup Tea"_s, 3, 9);
    cup.unit = u"杯"_s;
    AssistantAddGoodsItem weighed = dish(23, u"Crab"_s, 1, 80);
    weighed.goodsType = 2;
    weighed.weightValue = 1.5;
    weighed.weightUnitText = u"kg"_s;
    AssistantAddGoodsItem meal = dish(24, u"Lunch Box"_s, 1, 30);
    meal.goodsType = 1;
    meal.subCartItem = QList<AssistantAddGoodsItem>{dish(25, u"Rice"_s, 1, 0)};
    // One add-order is enough: its goods are replaced by the four kinds of line, and the second
    // add-order goes.
    d.addGoodsOrder = {d.addGoodsOrder[0]};
    d.addGoodsOrder[0].addGoods = {plain, cup, weighed, meal};
    // The fixture's discount names md5 "m4", which none of these dishes has.
    d.cashierDiscountGoods.clear();
    struct Case {
        bool orderUnit;
        AppLocale locale;
        QStringList counts;  // Plain Bun, Cup Tea, Crab, Lunch Box
    } cases[] = {
        {false, AppLocale::zh, {u"x 2"_s, u"x 3"_s, u"x1.5kg"_s, u"x 1"_s}},
        {true, AppLocale::zh, {u"x 2份"_s, u"x 3杯"_s, u"x1.5kg"_s, u"x 1"_s}},
        {true, AppLocale::en, {u"x 2ea"_s, u"x 3杯"_s, u"x1.5kg"_s, u"x 1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orderUnit ? "units" : "no units") + (c.locale == AppLocale::zh ? " zh" : " en"));
        LocaleSettings::instance().setLocale(c.locale);
        // Set before the page is built, so that its first rows are made with the switch in place.
        scope.read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit = c.orderUnit;
        serve(d);
        auto* page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        // Keyed by dish name, so the comparison does not depend on the order of the rows. A dish
        // that was not shown reads as an empty string and fails the comparison below with the
        // others listed beside it.
        std::map<QString, QString> shown;
        eachOrderItem(page, [&](QWidget* item) {
            for (QWidget* r : item->findChildren<QWidget*>(u"deskDishRow"_s)) {
                auto* n = r->findChild<QLabel*>(u"deskDishName"_s);
                auto* count = r->findChild<QLabel*>(u"deskDishCount"_s);
                if (n && count) shown[n->text()] = count->text();
            }
        });
        EXPECT_EQ((QStringList{shown[u"Plain Bun"_s], shown[u"Cup Tea"_s], shown[u"Crab"_s], shown[u"Lunch Box"_s]}), c.counts);
        nav->pop();
        test::flushDeletes();
    }
    scope.read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit = false;
}

// Two set meals, one served and one returned, each shown as a row with a block of part rows under
// it. What a part has of its own (count, specification, remark) has to appear in its part row.
TEST_F(DeskDetailPageTest, a_set_meals_parts_show_as_its_own_part_rows_and_a_returned_ones_as_returned) {
    DeskOrderDetail d = tableOrder(2);
    // The type 1 makes the dish a set meal and the sub-items are its parts. The state is the
    // meal's own: the returned Tea Set holds a scone whose state stays 0.
    auto setMeal = [](qint64 id, const QString& name, qint64 state, QList<AssistantAddGoodsItem> parts) {
        AssistantAddGoodsItem m = dish(id, name, 1, 38, state);
        m.goodsType = 1;
        m.subCartItem = std::move(parts);
        return m;
    };
    // The soup's specification and its remark are told apart: "Small" has to appear among the
    // options and "no salt" in the remark label.
    AssistantAddGoodsItem soup = dish(11, u"Corn Soup"_s, 1, 0);
    soup.specName = u"Small"_s;
    soup.remark = u"no salt"_s;
    // Replaces the second add-order and leaves the first, whose Jasmine Tea serves at the end as
    // the plain dish without part rows.
    d.addGoodsOrder[1].addGoods = {setMeal(8, u"Lunch Set"_s, 0, {dish(10, u"Rice"_s, 2, 0), soup}),
                                   setMeal(9, u"Tea Set"_s, -1, {dish(12, u"Scone"_s, 3, 0)})};
    d.cashierDiscountGoods.clear();
    serve(d);
    auto* page = new DeskDetailPage(6);
    nav->pushPage(page, u"/desk/detail"_s, 6);
    ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
    struct Case {
        QString meal;
        QStringList names, counts, options, remarks;
        bool returned;
    } cases[] = {
        {u"Lunch Set"_s, {u"Rice"_s, u"Corn Soup"_s}, {u"x 2"_s, u"x 1"_s}, {u"Small"_s}, {u"no salt"_s}, false},
        {u"Tea Set"_s, {u"Scone"_s}, {u"x 3"_s}, {}, {}, true},
    };
    // What each dish row shows, read while the list has it built.
    struct Seen {
        bool returned = false;
        int blocks = 0;
        QStringList names, counts, options, remarks, texts;
    };
    std::map<QString, Seen> seen;
    eachOrderItem(page, [&](QWidget* item) {
        for (QWidget* r : item->findChildren<QWidget*>(u"deskDishRow"_s)) {
            auto* n = r->findChild<QLabel*>(u"deskDishName"_s);
            if (!n) continue;
            Seen& v = seen[n->text()];
            v.returned = r->property("returned").toBool();
            const auto blocks = r->findChildren<DeskDetailSetmealGoods*>();
            v.blocks = int(blocks.size());
            // Every label of the row, to check below that the parts are not also written out as a
            // line of text such as "Rice x 2".
            for (QLabel* l : r->findChildren<QLabel*>()) v.texts << l->text();
            // A plain dish has no block, so its lists stay empty and its block count 0.
            if (blocks.isEmpty()) continue;
            for (auto* l : blocks[0]->findChildren<KeloElidedLabel*>(u"setmealPartName"_s)) v.names << l->text();
            for (auto* l : blocks[0]->findChildren<QLabel*>(u"setmealPartCount"_s)) v.counts << l->text();
            for (auto* l : blocks[0]->findChildren<KeloElidedLabel*>(u"setmealPartOptions"_s)) v.options << l->text();
            for (auto* l : blocks[0]->findChildren<GoodsRemark*>(u"setmealPartRemark"_s)) v.remarks << l->shownText();
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meal.toStdString());
        ASSERT_TRUE(seen.count(c.meal));
        const Seen& v = seen[c.meal];
        EXPECT_EQ(v.returned, c.returned);
        // The parts are the set meal's part rows under its own row, and no loose text line.
        ASSERT_EQ(v.blocks, 1);
        EXPECT_EQ(v.names, c.names);
        EXPECT_EQ(v.counts, c.counts);
        EXPECT_EQ(v.options, c.options);
        EXPECT_EQ(v.remarks, c.remarks);
        // Built from the first part's name, so for the Lunch Set no label of the row may start
        // with "Rice x".
        for (const QString& text : v.texts) EXPECT_FALSE(text.startsWith(c.names.first() + u" x"_s)) << text.toStdString();
    }
    // A plain dish has no part rows.
    EXPECT_EQ(seen[u"Jasmine Tea"_s].blocks, 0);
}

// Back closes the page with the table's state as the route's result, 3 here, which the page below
// receives. Leaving also has to let go of the cart that the discount page prices.
TEST_F(DeskDetailPageTest, back_hands_the_tables_state_below_and_leaving_drops_the_discount_cart) {
    Future<QVariant> closed;
    DeskDetailPage* page = open(3, &closed);
    DeskOrderCartLsRepo* cart = scope.read(deskOrderCartLsRepoProvider);
    // The guarded pointer turns null when the cart is deleted. The check below looks at it first,
    // so the old address is compared with the provider's current cart only while the old one still
    // exists.
    QPointer<DeskOrderCartLsRepo> cartRef(cart);
    test::tap(find(page, u"deskDetailBack"_s));
    EXPECT_EQ(await(closed).toLongLong(), 3);
    test::flushDeletes();
    EXPECT_TRUE(test::waitFor([&] { return !cartRef || scope.read(deskOrderCartLsRepoProvider) != cart; }));
}

TEST_F(DeskDetailPageTest, the_kitchen_reprint_sends_the_ticked_tickets_and_stays_open_with_none) {
    const QString path = kDesk + u"order-print"_s;
    backend.addRule({.path = path, .body = envelope(0)});
    DeskDetailPage* page = open(2);
    test::tap(find(page, u"deskReprintKitchen"_s));
    ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
    auto* dialog = nav->findChild<DeskOrderPrintDialog*>();
    ASSERT_TRUE(dialog);
    // Both boxes are ticked when the dialog opens, so one tap on each leaves nothing ticked.
    test::tap(dialog->splitBox());
    test::tap(dialog->summaryBox());
    dialog->confirm();
    // Time for a request to go out if Confirm sent one; without it the count of 0 would say
    // little.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(backend.requestsTo(path).size(), 0);
    EXPECT_EQ(nav->dialogCount(), 1) << "nothing ticked: the dialog stays";
    // The summary ticket is ticked again and the split one is not. The body then carries
    // kitchenAllPrint 1 for the summary and kitchenPrint 0 for the split tickets.
    test::tap(dialog->summaryBox());
    dialog->confirm();
    ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 0; }));
    const Json body = *backend.requestsTo(path).last().bodyJson();
    EXPECT_EQ(body[u"kitchenAllPrint"].toInt(), 1);
    EXPECT_EQ(body[u"kitchenPrint"].toInt(), 0);
}

// The notices of a send to the table whose outcome is unknown (its answer
// lost, the table's order unread) and of the read that then finds it taken
// while the bag changed, as the table's screen shows them.
TEST_F(DeskDetailPageTest, screenshots_of_an_order_whose_outcome_is_unknown) {
    // The folder comes from a macro set for the build; the pictures of the two languages differ by
    // the suffix in their file name.
    const QString shots = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString lang = QLatin1StringView(suffix);
        open(2);
        // The bag holds one tea under md5 "m-tea". The same md5 appears later in the order read
        // back, which is how the send can be found to have been taken.
        CartListModel cart = CartListModel::empty();
        GoodsCartStruct tea;
        tea.goodsId = 1;
        tea.md5 = u"m-tea"_s;
        tea.number = 1;
        cart.list = {tea};
        menu->setCartInfo(cart);
        // Drops the answer to the send once, so whether the store took the order stays open. The
        // rule after it drops the next read of the table as well, otherwise that read would settle
        // the question. Both are added after open(), whose own load would use up the second one.
        backend.addRule({.path = u"api/store/v1/assistant/order/add-desk-order"_s,
                         .action = fixture::FixtureAction::Drop,
                         .times = 1});
        backend.addRule({.path = kDetail, .action = fixture::FixtureAction::Drop, .times = 1});
        // The notice as shown, then closed, once the send's hold is over.
        auto shootNotice = [&](const QString& name) {
            // A failed ASSERT leaves just this lambda, which is why the calls below are wrapped in
            // ASSERT_NO_FATAL_FAILURE to end the test as well.
            ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
            test::spin(std::chrono::milliseconds(300));
            const QString shot = name + u'_' + lang;
            EXPECT_TRUE(nav->grab().save(shots + u'/' + shot + u".png"));
            test::expectLayoutClean(nav.get(), shot);
            nav->pop();
            // The repository still counts the send as running for a while after the notice, so the
            // wait is longer than usual. Going on earlier would start the next step while
            // deskOrderAdding is set.
            ASSERT_TRUE(test::waitFor([&] { return !repo->deskOrderAdding; }, std::chrono::seconds(20)));
        };
        (void)repo->deskOrderAdd(0, {});
        ASSERT_NO_FATAL_FAILURE(shootNotice(u"order_outcome_unknown"_s));
        // Found taken at the next read, the bag changed since.
        DeskOrderDetail taken = tableOrder(2);
        // The order as the store now has it: the fixture's two add-orders and a third that holds
        // the tea that was sent, with the bag line's md5 and number.
        AssistantAddGoodsOrder batch;
        batch.id = 77;
        AssistantAddGoodsItem sent = dish(71, u"Tea"_s, 1, 12);
        sent.md5 = u"m-tea"_s;
        batch.addGoods = {sent};
        taken.addGoodsOrder.append(batch);
        serve(taken);
        // The bag gets a second line with an md5 of its own, "m-more", so it no longer equals what
        // was sent. The table's order holds "m-tea" and nothing of the new line.
        cart.list.append(tea);
        cart.list.last().md5 = u"m-more"_s;
        menu->setCartInfo(cart);
        // Reads the table again, this time answered, and has to conclude that the send was taken.
        // The notice about the changed bag is then photographed.
        ASSERT_EQ(await(repo->deskOrderAddSettle()), DeskDetailRepository::AddOutcome::taken);
        ASSERT_NO_FATAL_FAILURE(shootNotice(u"order_found_taken_bag_changed"_s));
        // Emptied for the next language, whose run starts with a bag of one tea again.
        menu->setCartInfo(CartListModel::empty());
        nav->pop();
        test::flushDeletes();
    }
}

TEST_F(DeskDetailPageTest, screenshots_of_every_state_and_the_print_dialog) {
    const QString shots = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString lang = QLatin1StringView(suffix);
        // The loading phase: the answer held back.
        backend.addRule({.path = kDetail, .body = envelope(0, tableOrder(2).toJson()), .delay = std::chrono::milliseconds(400)});
        auto* loading = new DeskDetailPage(6);
        nav->pushPage(loading, u"/desk/detail"_s, 6);
        test::spin(std::chrono::milliseconds(50));
        ASSERT_TRUE(loading->isLoading());
        EXPECT_TRUE(nav->grab().save(shots + u"/detail_loading_"_s + lang + u".png"));
        ASSERT_TRUE(test::waitFor([&] { return !loading->isLoading(); }));
        nav->pop();
        test::flushDeletes();
        // The names go into the picture files, such as detail_billed_en.png for state 3 in
        // English.
        for (auto [state, name] : {std::pair{1, "open"}, std::pair{2, "ordered"}, std::pair{3, "billed"}, std::pair{4, "paid"}}) {
            open(state);
            const QString shot = u"detail_"_s + QLatin1StringView(name) + u'_' + lang;
            EXPECT_TRUE(nav->grab().save(shots + u'/' + shot + u".png"));
            test::expectLayoutClean(nav.get(), shot);
            // The dialogs are photographed over the ordered table alone, the state whose order can
            // be reprinted and whose deposit stands in the way of a merge.
            if (state == 2) {
                (void)showDeskOrderPrintDialog(nav->currentPage());
                ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
                // The picture waits 300 ms so that the dialog has settled; the same pause follows
                // when it closes, before the next one is opened.
                test::spin(std::chrono::milliseconds(300));
                const QString print = u"order_print_"_s + lang;
                EXPECT_TRUE(nav->grab().save(shots + u'/' + print + u".png"));
                test::expectLayoutClean(nav.get(), print);
                nav->pop();
                test::spin(std::chrono::milliseconds(300));
                // The table actions under the header, then the notice a
                // deposit gives a merge.
                test::tap(find(nav->currentPage(), u"deskOperationMenu"_s));
                ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
                test::spin(std::chrono::milliseconds(300));
                const QString menu = u"table_actions_"_s + lang;
                EXPECT_TRUE(nav->grab().save(shots + u'/' + menu + u".png"));
                test::expectLayoutClean(nav.get(), menu);
                test::tap(nav->findChild<QWidget*>(u"deskOperation:mergeDesk"_s));
                // The fixture's deposit makes the merge entry answer with a notice instead of the
                // table chooser. The label is waited for by name, as the menu dialog is on the
                // navigator already.
                ASSERT_TRUE(test::waitFor([&] { return nav->findChild<QLabel*>(u"deskDepositExists"_s) != nullptr; }));
                test::spin(std::chrono::milliseconds(300));
                const QString notice = u"table_actions_deposit_notice_"_s + lang;
                EXPECT_TRUE(nav->grab().save(shots + u'/' + notice + u".png"));
                test::expectLayoutClean(nav.get(), notice);
                while (nav->dialogCount() > 0) nav->pop();
                test::spin(std::chrono::milliseconds(300));
            }
            nav->pop();
            test::flushDeletes();
        }
    }
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

// Merging is offered on an open or ordered table, but not once the table is part of a merge
// (isMerge 1) or paid (state 4). A deposit does not remove the entry: it stays and leads to a
// notice.
TEST_F(DeskDetailPageTest, the_table_actions_follow_the_tables_state_and_a_deposit_blocks_merging) {
    struct Case {
        qint64 state;
        bool deposit;
        bool merged;
        QStringList entries;
    } cases[] = {
        {1, false, false, {u"changeDesk"_s, u"clearDesk"_s, u"mergeDesk"_s}},
        {2, true, false, {u"changeDesk"_s, u"clearDesk"_s, u"mergeDesk"_s}},
        {2, false, true, {u"changeDesk"_s, u"clearDesk"_s}},
        {4, true, false, {u"changeDesk"_s, u"clearDesk"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        DeskOrderDetail order = tableOrder(c.state);
        if (!c.deposit) order.depositInfo.reset();
        if (c.merged) order.isMerge = 1;
        serve(order);
        auto* page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        auto* menuButton = find<KeloButton>(page, u"deskOperationMenu"_s);
        // The arrow is the button's last label. Its text is noted before the tap, so the check
        // needs to know that it changes and not which sign it is.
        const QString closedArrow = menuButton->findChildren<QLabel*>().last()->text();
        test::tap(menuButton);
        ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
        EXPECT_NE(menuButton->findChildren<QLabel*>().last()->text(), closedArrow) << "the arrow turns up while open";
        QStringList entries;
        // The entries carry their key in the object name. "deskOperation:" has 14 characters, so
        // cutting at 14 turns "deskOperation:mergeDesk" into "mergeDesk". The list is compared
        // with its order.
        for (QWidget* w : nav->findChildren<QWidget*>())
            if (w->objectName().startsWith(u"deskOperation:"_s)) entries << w->objectName().mid(14);
        EXPECT_EQ(entries, c.entries);
        // Runs for the ordered table with a deposit. The paid one has a deposit too, but no merge
        // entry to tap.
        if (c.deposit && entries.contains(u"mergeDesk"_s)) {
            test::tap(nav->findChild<QWidget*>(u"deskOperation:mergeDesk"_s));
            EXPECT_TRUE(test::waitFor([&] { return nav->findChild<QLabel*>(u"deskDepositExists"_s) != nullptr; }));
            // Deposit Info leads on to the deposit.
            auto* notice = nav->findChild<KeloAlertCustom*>();
            ASSERT_TRUE(notice);
            test::tap(notice->footer()->confirmButton());
            EXPECT_TRUE(test::waitFor([&] { return nav->findChild<DeskDepositInfoDialog*>() != nullptr; }));
        }
        while (nav->dialogCount() > 0) nav->pop();
        nav->pop();
        test::flushDeletes();
    }
}

// The panel's Merge has no table in service: the detail the state holds is
// the table viewed last (A6 here, with a deposit), which says nothing of the
// two tables the cashier will choose. The dialog opens; the store judges them.
TEST_F(DeskDetailPageTest, the_panels_merge_opens_the_dialog_after_a_table_with_a_deposit_was_viewed) {
    // Viewing the table is the set-up: it leaves A6 with its deposit in the repository's state.
    DeskDetailPage* page = open(2);
    ASSERT_TRUE(page);
    // Confirms that the state really holds a deposit. If the fixture lost it, the merge below
    // would open for another reason and the test would prove nothing.
    ASSERT_TRUE(scope.read(deskDetailRepositoryProvider)->state().depositInfo);
    ASSERT_TRUE(scope.read(deskDetailRepositoryProvider)->state().depositInfo->has);
    nav->pop();
    test::flushDeletes();
    auto* panel = new QWidget;
    // The same button the table's screen uses, made here for a panel with no table chosen.
    KeloButton* actions = deskOperationMenuButton(panel, panel, true);
    nav->pushPage(panel, u"/desk/panel"_s);
    test::spin(std::chrono::milliseconds(20));
    test::tap(actions);
    ASSERT_TRUE(test::waitFor([&] { return nav->findChild<QWidget*>(u"deskOperation:mergeDesk"_s) != nullptr; }));
    test::tap(nav->findChild<QWidget*>(u"deskOperation:mergeDesk"_s));
    ASSERT_TRUE(test::waitFor([&] { return nav->findChild<DeskDoubleSelectorDialog*>() != nullptr; }));
    // The dialog opened and no deposit notice with it, so the deposit of the table viewed before
    // was left out of the decision.
    EXPECT_EQ(nav->findChild<QLabel*>(u"deskDepositExists"_s), nullptr) << "refused by the table viewed last";
    EXPECT_EQ(nav->findChild<DeskDoubleSelectorDialog*>()->source().id, 0) << "no table chosen yet";
    while (nav->dialogCount() > 0) nav->pop();
    nav->pop();
    test::flushDeletes();
}

TEST_F(DeskDetailPageTest, clearing_an_open_table_empties_the_cart_only_once_the_clear_was_taken) {
    const QString clearPath = kDesk + u"order-clear"_s;
    const QString emptyPath = u"api/store/v1/assistant/cart/empty-cart"_s;
    backend.addRule({.path = emptyPath, .body = envelope(0)});
    // The refused clear comes first and the accepted one second, on a newly pushed page. After the
    // 500 neither the cart nor the screen may have changed.
    for (int code : {500, 0}) {
        SCOPED_TRACE(code);
        backend.addRule({.path = clearPath, .body = envelope(code)});
        // State 1 is a table opened without an order, which decides the reason that is sent with
        // the clear.
        DeskOrderDetail order = tableOrder(1);
        serve(order);
        auto* page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        // Drops the requests of the opening load, so the counts below start with the tap.
        backend.clearRequests();
        test::tap(find(page, u"deskOperationMenu"_s));
        ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
        test::tap(nav->findChild<QWidget*>(u"deskOperation:clearDesk"_s));
        KeloAlertCustom* alert = nullptr;
        // The menu dialog came first, so waiting for a dialog count would not tell the question
        // apart; the alert is waited for by type. The assignment inside the condition keeps the
        // pointer for the tap.
        ASSERT_TRUE(test::waitFor([&] { return (alert = nav->findChild<KeloAlertCustom*>()) != nullptr; }));
        test::tap(alert->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(clearPath).size() == 1; }));
        // No reason is asked for on a table without an order: the remark is the fixed text for an
        // empty table, in the current language.
        EXPECT_EQ((*backend.requestsTo(clearPath).last().bodyJson())[u"remark"].toString(), t().desk.detail.clearReason.emptyDesk);
        // Leaves time for the request that empties the cart. For the refused clear this is what
        // gives the count of 0 its meaning.
        test::spin(std::chrono::milliseconds(100));
        EXPECT_EQ(backend.requestsTo(emptyPath).size(), code == 0 ? 1 : 0) << "the cart goes only after the clear";
        if (code == 0) {
            EXPECT_TRUE(test::waitFor([&] { return nav->currentRouteName() == u"/desk/panel"; }));
        } else {
            // The refused clear leaves the page on top, so the test has to pop it itself; after
            // the accepted one it is gone already.
            EXPECT_EQ(nav->currentPage(), page);
            nav->pop();
        }
        test::flushDeletes();
    }
}

// A clear from the table's screen closes the screen and the page it was
// opened over (an order's "Go Table"), as long as a route stays under them.
TEST_F(DeskDetailPageTest, a_clear_from_the_screen_closes_it_and_the_page_under_it_while_one_stays) {
    const QString clearPath = kDesk + u"order-clear"_s;
    backend.addRule({.path = u"api/store/v1/assistant/cart/empty-cart"_s, .body = envelope(0)});
    backend.addRule({.path = clearPath, .body = envelope(0)});
    serve(tableOrder(1));
    // The page the table was opened over. The routes are now the panel, the order's detail and the
    // table's screen, 3 in all, and the clear has to take the upper two.
    nav->pushPage(new QWidget, u"/order/detail"_s);
    auto* page = new DeskDetailPage(6);
    nav->pushPage(page, u"/desk/detail"_s, 6);
    ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
    ASSERT_EQ(nav->routeCount(), 3);
    test::tap(find(page, u"deskOperationMenu"_s));
    ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 1; }));
    test::tap(nav->findChild<QWidget*>(u"deskOperation:clearDesk"_s));
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (alert = nav->findChild<KeloAlertCustom*>()) != nullptr; }));
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(clearPath).size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return nav->currentRouteName() == u"/desk/panel"; })) << nav->currentRouteName().toStdString();
    // One route is left, the panel SetUp pushed. In the test before, with just the panel below,
    // the screen closes alone and the panel stays in the same way.
    EXPECT_EQ(nav->routeCount(), 1) << "the panel stays";
    test::flushDeletes();
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

TEST_F(DeskDetailPageTest, the_bags_opening_line_built_before_the_order_shows_it_once_loaded) {
    auto* host = new QWidget;
    nav->pushPage(host, u"/checkstand/menu"_s);
    // Starts from no order, so the line is built with nothing to show and has to follow the
    // repository when the order comes.
    scope.read(deskDetailRepositoryProvider)->setState(DeskOrderDetail::empty());
    // The line gets its own clock, fixed at 12:02, one hour after the order's 11:02. The elapsed
    // text is then "1小时0分钟", in the Chinese the fixture starts with.
    auto* line = new DeskOpenTime({}, host, [] { return QDateTime(QDate(2026, 12, 18), QTime(12, 2)); });
    EXPECT_EQ(line->openTimeText(), QString());
    serve(tableOrder(1));
    // No detail page is opened here, so the repository is told the table's id by hand before it
    // loads.
    scope.read(deskDetailRepositoryProvider)->deskId = 6;
    ASSERT_TRUE(await(scope.read(deskDetailRepositoryProvider)->fetch({.notClearMember = true})));
    // The creation time 2026-12-18 11:02:00 shows without its year.
    EXPECT_EQ(line->openTimeText(), u"12-18 11:02:00"_s);
    EXPECT_EQ(line->elapsedText(), u"1小时0分钟"_s);
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

const QString kCart = u"api/store/v1/assistant/cart/get-list-post"_s;
const QString kSave = kDesk + u"order-discount-save"_s;

// The row's total is worked out from unit price and number: 2 at 10 give 20. The tests use goods
// id -100 for an open item and type 2 for a weighed one, the two kinds that take no item discount
// here.
GoodsCartStruct cartRow(const QString& md5, qint64 goodsId, qint64 num, double unitPrice, qint64 goodsType = 0) {
    GoodsCartStruct l;
    l.md5 = md5;
    l.goodsId = goodsId;
    l.goodsName = u"Dish "_s + md5;
    l.number = num;
    l.unitPrice = unitPrice;
    l.totalPrice = unitPrice * double(num);
    l.goodsType = goodsType;
    return l;
}

// Type 1 with value 2 is an amount off, shown as ￥2 on its tile. The goods ids decide which edited
// row is offered the discount; an order discount is made with an empty list.
StoreCashierDiscountItem storeDiscount(qint64 id, const QString& name, QList<qint64> goodsIds) {
    StoreCashierDiscountItem d;
    d.id = id;
    d.name = name;
    d.color = u"F53F3F"_s;
    d.discountType = 1;
    d.discountValue = 2;
    d.goodsIds = goodsIds;
    d.goodsType = 2;
    return d;
}

// Adds a cart to the table's fixture. The discount page is mostly opened directly, without the
// table's screen under it.
class DeskOrderDiscountTest : public DeskDetailPageTest {
protected:
    // A cart of `rows` that echoes the discounts it is sent.
    void serveCart(QList<GoodsCartStruct> rows) {
        // The goods request that goes with editing a row is answered with goods 7, whichever row
        // it is for.
        GoodsDetailModel goods;
        goods.id = 7;
        backend.addRule({.path = u"api/store/v1/assistant/goods/get-one"_s, .body = envelope(0, goods.toJson())});
        // The rows are captured by value, as the rule goes on answering after this function has
        // returned.
        backend.addRule({.path = kCart, .respond = [rows](const fixture::RecordedRequest& r) {
                             CartListModel c = CartListModel::empty();
                             c.list = rows;
                             c.totalPrice = 0;
                             // Total and count are summed from the rows, then a fixed 4 is taken
                             // off as the preferential amount. Rows of 5, 20 and 6 make 31, so the
                             // cart says 27, with a count of 4 for numbers 1, 2 and 1.
                             for (const auto& l : rows) c.totalPrice += l.totalPrice, c.count += l.number;
                             c.preferentialAmount = 4;
                             c.totalPrice -= 4;
                             Json data = c.toJson();
                             // Hands the item discounts of the request back under the name the
                             // page reads them from, so a discount just tapped is still on the
                             // cart after repricing.
                             for (auto& member : data.toObject())
                                 if (member.first == u"oldCashierDiscountJoinGoods") member.second = (*r.bodyJson())[u"cashierDiscountJoinGoods"];
                             return fixture::FixtureReply{.body = envelope(0, data)};
                         }});
    }
    // The table's id goes in as the route's argument, as text; the page's constructor takes none.
    // The extra 50 ms let the first row be chosen for editing.
    DeskOrderDiscount* openDiscount() {
        auto* page = new DeskOrderDiscount;
        nav->pushPage(page, u"/desk/order-discount"_s, u"6"_s);
        EXPECT_TRUE(page->isLoading());
        EXPECT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        test::spin(std::chrono::milliseconds(50));
        return page;
    }
    GlobalNotifier* global() { return scope.read(globalNotifierRiver); }
};

// The expected widths follow (screen - 376) / n - 8 with a whole number of tiles n: 1024 leaves
// 648 for 4 tiles, so 162 - 8 = 154; 1280 leaves 904 for 6; 1920 leaves 1544 for 10; 500 leaves
// 124 for a single one, 116 wide.
TEST(DeskOrderDiscountTiles, share_the_room_right_of_the_column_in_tiles_of_about_151) {
    struct Case {
        int screen;
        double width;
    } cases[] = {{1024, 154}, {1280, 904.0 / 6 - 8}, {1920, 1544.0 / 10 - 8}, {500, 116}};
    for (const Case& c : cases) EXPECT_NEAR(deskDiscountTileWidth(c.screen), c.width, 1e-9) << c.screen;
}

TEST_F(DeskOrderDiscountTest, the_first_editable_row_offers_its_discounts_and_a_tap_reprices_the_cart_once) {
    // An open item cannot take item discounts: the second row is the edited one.
    serveCart({cartRow(u"a"_s, -100, 1, 5), cartRow(u"b"_s, 7, 2, 10), cartRow(u"c"_s, 8, 1, 6)});
    // One discount for goods 7 and one for goods 8. The edited row "b" is goods 7, so 31 has to be
    // offered and 32 must not be.
    global()->goodsDiscountList = {storeDiscount(31, u"Tea off"_s, {7}), storeDiscount(32, u"Rice off"_s, {8})};
    DeskOrderDiscount* page = openDiscount();
    ASSERT_TRUE(test::waitFor([&] { return page->editedIndex() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return page->findChild<QWidget*>(u"deskDiscountItem:31"_s) != nullptr; }));
    EXPECT_EQ(page->findChild<QWidget*>(u"deskDiscountItem:32"_s), nullptr) << "only the edited goods' discounts";
    // 4 is the sum of the rows' numbers, 1 + 2 + 1, and not the number of rows.
    EXPECT_EQ(find(page, u"deskDiscountCount"_s)->property("text").toString(), t().desk.discount.summary.totalCount(u"4"_s));
    // The page's own load priced the cart already; cleared, the requests below come from the tap.
    backend.clearRequests();
    test::tap(find(page, u"deskDiscountItem:31"_s));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kCart).size() >= 1; }));
    // Waits on after the first request, so a second repricing for the same tap would be counted.
    test::spin(std::chrono::milliseconds(100));
    ASSERT_EQ(backend.requestsTo(kCart).size(), 1);
    const Json sent = (*backend.requestsTo(kCart).first().bodyJson())[u"cashierDiscountJoinGoods"];
    ASSERT_EQ(sent.toArray().size(), 1);
    EXPECT_EQ(sent.toArray()[0][u"cashierDiscountId"].toInt(), 31);
    EXPECT_EQ(sent.toArray()[0][u"md5"].toString(), u"b"_s);
    // The row has 2 units and the discount is joined to both, found by the row's md5 "b".
    EXPECT_EQ(sent.toArray()[0][u"goodsNum"].toInt(), 2) << "every unit of the row";
    // The rows rebuilt and the first editable row is edited again.
    EXPECT_TRUE(test::waitFor([&] { return page->editedIndex() == 1; }));
    // A tap stages the discount: the cart is priced anew, but neither the change mark nor the save
    // goes out.
    EXPECT_TRUE(marks.isEmpty()) << "nothing is saved before Confirm";
    EXPECT_TRUE(backend.requestsTo(kSave).isEmpty());
}

TEST_F(DeskOrderDiscountTest, the_tabs_show_their_empty_views_and_the_custom_tiles_by_the_stores_switches) {
    // Each case opens the page on its own cart and switches, then looks at one tab. The empty view
    // and the custom tile exclude each other in all five.
    struct Case {
        QString what;
        QList<GoodsCartStruct> rows;
        bool reduceOpen;
        QString tab;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {u"no editable row"_s, {cartRow(u"a"_s, -100, 1, 5)}, true, u"single"_s, {u"deskDiscountEmpty"_s}, {u"deskDiscountCustomItem"_s}},
        {u"a weighed row"_s, {cartRow(u"w"_s, 7, 1, 5, 2)}, true, u"single"_s, {u"deskDiscountEmpty"_s}, {u"deskDiscountCustomItem"_s}},
        {u"reduce switch on"_s, {cartRow(u"b"_s, 7, 1, 5)}, true, u"single"_s, {u"deskDiscountCustomItem"_s}, {u"deskDiscountEmpty"_s}},
        {u"no custom order discount"_s, {cartRow(u"b"_s, 7, 1, 5)}, false, u"whole"_s, {u"deskDiscountEmpty"_s}, {u"deskDiscountCustomWhole"_s}},
        {u"custom amount off"_s, {cartRow(u"b"_s, 7, 1, 5)}, true, u"whole"_s, {u"deskDiscountCustomWhole"_s}, {u"deskDiscountEmpty"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        serveCart(c.rows);
        // The custom tiles hang on these switches, and the lists of store discounts are cleared so
        // that no store tile fills the tab and hides the empty view.
        global()->cashReduceOpen = c.reduceOpen;
        global()->cashDiscountCustom.reduceOpen = c.reduceOpen;
        global()->goodsDiscountList.clear();
        global()->orderDiscountList.clear();
        DeskOrderDiscount* page = openDiscount();
        EXPECT_EQ(page->currentTab(), u"single"_s);
        test::spin(std::chrono::milliseconds(100));
        // The page opens on the single tab, so just the whole-order cases have to switch.
        if (c.tab != page->currentTab()) page->selectTab(c.tab);
        for (const QString& name : c.shown) EXPECT_NE(find(page, name), nullptr) << name.toStdString();
        for (const QString& name : c.absent) EXPECT_EQ(find(page, name), nullptr) << name.toStdString();
        nav->pop();
        test::flushDeletes();
        // The cart lives in the scope and would outlast the page; invalidated, the next case
        // starts from its own rows.
        scope.invalidate(deskOrderCartLsRepoProvider);
    }
}

TEST_F(DeskOrderDiscountTest, the_panels_discount_opens_the_page_on_a_fresh_cart_and_points_the_updater_back_on_closing) {
    serveCart({cartRow(u"b"_s, 7, 2, 10)});
    DeskDetailPage* detail = open(2);
    // Remembered to show that the tap replaced the cart, so discounts staged earlier and not saved
    // do not reappear on the page.
    DeskOrderCartLsRepo* before = scope.read(deskOrderCartLsRepoProvider);
    test::tap(find(detail, u"deskDiscount"_s));
    ASSERT_TRUE(test::waitFor([&] { return nav->currentRouteName() == u"/desk/order-discount"; }));
    EXPECT_NE(scope.read(deskOrderCartLsRepoProvider), before) << "the cart was invalidated";
    auto* page = qobject_cast<DeskOrderDiscount*>(nav->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
    DeskStatusUpdater* updater = scope.read(deskStatusUpdater);
    // The updater has to know which page is in front. Opening the discount page points it there,
    // and Back has to point it at the table's screen again.
    EXPECT_EQ(updater->pageRoute, u"/desk/order-discount"_s);
    test::tap(find(page, u"deskDiscountBack"_s));
    ASSERT_TRUE(test::waitFor([&] { return nav->currentPage() == detail; }));
    EXPECT_EQ(updater->pageRoute, u"/desk/detail"_s);
    EXPECT_TRUE(backend.requestsTo(kSave).isEmpty()) << "back leaves without saving";
}

TEST_F(DeskOrderDiscountTest, confirm_marks_the_change_saves_and_closes_only_when_the_save_was_taken) {
    serveCart({cartRow(u"b"_s, 7, 2, 10)});
    // Confirm sends the save in both rounds. Refused, the page stays with what was staged;
    // accepted, it closes.
    for (int code : {500, 0}) {
        SCOPED_TRACE(code);
        backend.addRule({.path = kSave, .body = envelope(code)});
        marks.clear();
        DeskOrderDiscount* page = openDiscount();
        test::tap(find(page, u"deskDiscountConfirm"_s));
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSave).size() == 1; }));
        // The mark is made once per Confirm and does not wait for the answer: it is there for the
        // refused save too.
        EXPECT_EQ(marks, QStringList{u"selfDiscountChange"_s});
        if (code == 0) {
            EXPECT_TRUE(test::waitFor([&] { return nav->currentRouteName() != u"/desk/order-discount"; }));
        } else {
            test::spin(std::chrono::milliseconds(200));
            EXPECT_EQ(nav->currentPage(), page);
            nav->pop();
        }
        test::flushDeletes();
        // The next round again waits for exactly one save, so the recorded requests start from
        // nothing.
        backend.clearRequests();
        scope.invalidate(deskOrderCartLsRepoProvider);
    }
}

TEST_F(DeskOrderDiscountTest, screenshots_of_both_tabs) {
    const QString shots = QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS);
    QDir().mkpath(shots);
    serveCart({cartRow(u"b"_s, 7, 2, 10), cartRow(u"c"_s, 8, 1, 6)});
    // With the switches on and one store discount for each tab, both tabs show a custom tile
    // beside a store tile.
    global()->cashReduceOpen = true;
    global()->cashDiscountCustom.reduceOpen = true;
    global()->goodsDiscountList = {storeDiscount(31, u"Tea off"_s, {7})};
    global()->orderDiscountList = {storeDiscount(41, u"Lunch"_s, {})};
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString lang = locale == AppLocale::zh ? u"zh"_s : u"en"_s;
        DeskOrderDiscount* page = openDiscount();
        ASSERT_TRUE(test::waitFor([&] { return page->findChild<QWidget*>(u"deskDiscountItem:31"_s) != nullptr; }));
        for (const QString& tab : {u"single"_s, u"whole"_s}) {
            page->selectTab(tab);
            test::spin(std::chrono::milliseconds(100));
            const QString shot = u"order_discount_"_s + tab + u'_' + lang;
            EXPECT_TRUE(nav->grab().save(shots + u'/' + shot + u".png"));
            test::expectLayoutClean(nav.get(), shot);
        }
        nav->pop();
        test::flushDeletes();
        scope.invalidate(deskOrderCartLsRepoProvider);
    }
}

TEST_F(DeskOrderDiscountTest, the_rows_scroll_by_a_finger_without_a_desktop_bar_and_a_drag_edits_no_row) {
    QList<GoodsCartStruct> rows;
    // Twenty rows of the same goods, more than the column can show, so there is something to
    // scroll.
    for (int i = 0; i < 20; ++i) rows << cartRow(u"r%1"_s.arg(i), 7, 1, 5);
    serveCart(rows);
    DeskOrderDiscount* page = openDiscount();
    ASSERT_TRUE(test::waitFor([&] { return page->editedIndex() == 0 && find(page, u"deskDiscountRow:19"_s); }));
    // In a QScrollArea the content widget's parent is the viewport and the viewport's parent is
    // the area itself, hence the two steps up from the rows.
    auto* scroll = qobject_cast<QScrollArea*>(find(page, u"deskDiscountRows"_s)->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(test::waitFor([&] { return scroll->verticalScrollBar()->maximum() > 200; }))
        << scroll->verticalScrollBar()->maximum();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "no desktop scroll bar";
    const QRect view = scroll->viewport()->rect();
    backend.clearRequests();
    // From near the bottom edge to near the top, staying 10 pixels inside the view, so the press
    // and the release both land on rows.
    test::drag(scroll->viewport(), {view.center().x(), view.bottom() - 10}, {view.center().x(), view.top() + 10});
    EXPECT_TRUE(test::waitFor([&] { return scroll->verticalScrollBar()->value() > 100; }))
        << scroll->verticalScrollBar()->value();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "no desktop scroll bar";
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(page->editedIndex(), 0) << "a drag is no tap on a row";
    // Editing a row asks for its goods, so no such request means that the drag was not taken for a
    // tap.
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/goods/get-one"_s).isEmpty());
}

TEST_F(DeskOrderDiscountTest, a_repricing_while_a_tile_is_pressed_keeps_the_rows_the_scroll_and_the_tile) {
    QList<GoodsCartStruct> rows;
    for (int i = 0; i < 20; ++i) rows << cartRow(u"r%1"_s.arg(i), 7, 1, 5);
    serveCart(rows);
    global()->goodsDiscountList = {storeDiscount(31, u"Tea off"_s, {7})};
    DeskOrderDiscount* page = openDiscount();
    ASSERT_TRUE(test::waitFor([&] { return page->findChild<QWidget*>(u"deskDiscountItem:31"_s) != nullptr; }));
    auto* scroll = qobject_cast<QScrollArea*>(find(page, u"deskDiscountRows"_s)->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(test::waitFor([&] { return scroll->verticalScrollBar()->maximum() > 200; }));
    scroll->verticalScrollBar()->setValue(150);
    // Guarded pointers turn null once their widget is deleted, so they show whether a row was kept
    // or replaced by another with the same name.
    QList<QPointer<QWidget>> rowWidgets;
    for (int i = 0; i < 20; ++i) rowWidgets << find(page, u"deskDiscountRow:"_s + QString::number(i));
    QPointer<QWidget> tabs = find(page, u"deskDiscountTabs"_s);
    QPointer<QWidget> tile = find(page, u"deskDiscountItem:31"_s);
    QPointer<QWidget> whole = find(page, u"deskDiscountWhole"_s);

    // The finger goes down on the tile, then the cart is priced again.
    QWidget* top = tile->window();
    // The press is sent to the top-level window at the tile's centre, so it takes the same way to
    // the tile as a finger's, and the release below can use the same point.
    const QPoint at = tile->mapTo(top, tile->rect().center());
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    // Cleared between press and repricing, so the waits below count the answer to this fetch and
    // not the page's first load.
    backend.clearRequests();
    (void)scope.read(deskOrderCartLsRepoProvider)->fetch(false);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kCart).size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/store/v1/assistant/goods/get-one"_s).size() == 1; }))
        << "the answer was shown and the first row edited again";
    test::spin(std::chrono::milliseconds(50));

    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(rowWidgets[i]) << "row " << i << " was made anew";
        EXPECT_EQ(find(page, u"deskDiscountRow:"_s + QString::number(i)), rowWidgets[i].data()) << i;
    }
    // 150 was set by hand before the repricing. Rebuilding the rows, or scrolling to the edited
    // first row, would move it.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 150) << "the rows stay where they were scrolled";
    EXPECT_TRUE(tabs) << "the tabs were made anew";
    EXPECT_TRUE(whole) << "the whole-order chip was made anew";
    ASSERT_TRUE(tile) << "the pressed tile was made anew";
    EXPECT_EQ(find(page, u"deskDiscountItem:31"_s), tile.data());

    // The finger lifts: the press that spanned the answer applies the discount.
    backend.clearRequests();
    // The release completes a tap only because the tile that got the press is still there. Had it
    // been replaced, the discount would not be sent.
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kCart).size() >= 1; }));
    const Json sent = (*backend.requestsTo(kCart).first().bodyJson())[u"cashierDiscountJoinGoods"];
    ASSERT_EQ(sent.toArray().size(), 1);
    EXPECT_EQ(sent.toArray()[0][u"cashierDiscountId"].toInt(), 31);
}

// The tiles of both tabs are the shared coloured discount buttons: the
// discount's text over its name in its colour, 50 high and one width; one
// out of its time is left out. A language switch re-words the kept tiles,
// and an order tile stages its discount on the table's cart, not the counter's.
TEST_F(DeskOrderDiscountTest, the_tiles_show_text_and_name_in_the_discounts_colour_and_follow_the_language) {
    serveCart({cartRow(u"b"_s, 7, 2, 10)});
    // Resets the clock in its destructor, so that it also happens when an ASSERT ends the test
    // early. The date, 17 December, matters for the discount limited to November.
    struct ClockGuard {
        ClockGuard() { kelo::Clock::set(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); }
        ~ClockGuard() { kelo::Clock::set(std::nullopt); }
    } clock;
    // Type 0 is a rate: 8.5 reads "8.5折" in Chinese and "Pay 8.5/10" in English, while the amount
    // discounts read ￥2.
    StoreCashierDiscountItem rate = storeDiscount(31, u"Tea 8.5"_s, {7});
    rate.discountType = 0;
    rate.discountValue = 8.5;
    rate.color = u"00B42A"_s;
    // Valid from 1 to 30 November, so at the guard's date it is out of its time. It is put in both
    // lists, as both tabs have to leave it out.
    StoreCashierDiscountItem over = storeDiscount(33, u"November"_s, {7});
    over.saleTime = 1;
    over.saleTimeArr = QList<QString>{u"2026-11-01"_s, u"2026-11-30 23:59:59"_s};
    global()->goodsDiscountList = {rate, storeDiscount(32, u"Two off"_s, {7}), over};
    StoreCashierDiscountItem lunch = storeDiscount(41, u"Lunch"_s, {});
    lunch.goodsType = 1;
    lunch.color = u"FF7D00"_s;
    global()->orderDiscountList = {lunch, over};
    // The custom tiles are switched off, so the tabs show store discounts alone.
    global()->cashReduceOpen = false;
    global()->cashDiscountCustom.reduceOpen = false;
    global()->cashDiscountCustom.discountOpen = false;
    LocaleSettings::instance().setLocale(AppLocale::zh);
    DeskOrderDiscount* page = openDiscount();
    ASSERT_TRUE(test::waitFor([&] { return page->findChild<CashDiscountItem*>(u"deskDiscountItem:32"_s) != nullptr; }));
    // The tile's width may have a fraction and a widget's may not, so it is rounded down; at 1024
    // it is 154, which gives 154 by 50.
    const QSize size(int(std::floor(deskDiscountTileWidth(1024))), 50);
    struct Shown {
        QString key, option, name;
        // With the alpha byte: the discount's colour text "00B42A" has to come out as the opaque
        // 0xFF00B42A.
        QRgb color;
    };
    const Shown items[] = {{u"deskDiscountItem:31"_s, u"8.5折"_s, u"Tea 8.5"_s, 0xFF00B42A},
                           {u"deskDiscountItem:32"_s, u"￥2"_s, u"Two off"_s, 0xFFF53F3F}};
    QList<QPointer<CashDiscountItem>> kept;
    for (const Shown& e : items) {
        auto* tile = page->findChild<CashDiscountItem*>(e.key);
        ASSERT_NE(tile, nullptr) << e.key.toStdString();
        EXPECT_EQ(tile->spec().optionText, e.option);
        EXPECT_EQ(tile->spec().name, e.name);
        EXPECT_EQ(tile->spec().color.rgba(), e.color);
        EXPECT_EQ(tile->size(), size);
        kept << tile;
    }
    EXPECT_EQ(page->findChild<QWidget*>(u"deskDiscountItem:33"_s), nullptr) << "out of its time";

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::spin(std::chrono::milliseconds(50));
    // The guarded pointer shows that the tile survived the switch; its text changes while the
    // discount's name, which is the store's own data, stays.
    ASSERT_TRUE(kept[0]) << "the tile was made anew";
    EXPECT_EQ(page->findChild<CashDiscountItem*>(u"deskDiscountItem:31"_s), kept[0].data());
    EXPECT_EQ(kept[0]->spec().optionText, u"Pay 8.5/10"_s);
    EXPECT_EQ(kept[0]->spec().name, u"Tea 8.5"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::spin(std::chrono::milliseconds(50));

    page->selectTab(u"whole"_s);
    test::spin(std::chrono::milliseconds(50));
    // Order tiles are named by the discount's name and not its id. findChildren with a count of 1
    // also rules out a second tile left behind by the language switches.
    const QList<CashDiscountItem*> orderTiles = page->findChildren<CashDiscountItem*>(u"deskDiscountOrder:Lunch"_s);
    ASSERT_EQ(orderTiles.size(), 1);
    CashDiscountItem* order = orderTiles.first();
    EXPECT_EQ(order->spec().optionText, u"￥2"_s);
    EXPECT_EQ(order->spec().color.rgba(), 0xFFFF7D00u);
    EXPECT_EQ(order->size(), size);
    EXPECT_EQ(page->findChild<QWidget*>(u"deskDiscountOrder:November"_s), nullptr) << "out of its time";
    backend.clearRequests();
    test::tap(order);
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(kCart).isEmpty(); }));
    const Json staged = (*backend.requestsTo(kCart).first().bodyJson())[u"cashierDiscountJoinOrder"];
    EXPECT_EQ(staged[u"cashierDiscountId"].toInt(), 41) << "staged on the table's cart";
    // -1 is the id of a cart without an order discount. The table and the counter keep separate
    // carts, and the tap must reach the table's.
    EXPECT_EQ(scope.read(checkStandNotifierRiver)->menuDatabase->cashierDiscountJoinOrder.cashierDiscountId, -1)
        << "the counter's cart keeps no order discount";
    EXPECT_TRUE(backend.requestsTo(kSave).isEmpty()) << "nothing is saved before Confirm";
}

TEST_F(DeskOrderDiscountTest, a_language_switch_retitles_the_kept_selector) {
    serveCart({cartRow(u"b"_s, 7, 2, 10)});
    // No order discount and no custom tile, so the whole-order tab has its empty view, the text
    // that has to follow the language.
    global()->orderDiscountList.clear();
    global()->cashDiscountCustom.reduceOpen = false;
    global()->cashDiscountCustom.discountOpen = false;
    LocaleSettings::instance().setLocale(AppLocale::zh);
    DeskOrderDiscount* page = openDiscount();
    test::spin(std::chrono::milliseconds(100));
    page->selectTab(u"whole"_s);
    QPointer<QWidget> tabs = find(page, u"deskDiscountTabs"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(tabs);
    EXPECT_EQ(find(page, u"deskDiscountTitle"_s)->property("text").toString(), t().desk.discount.selector.drawerTitle);
    // Looked up again after the switch: the title bar has to be the same widget, while for the
    // empty view its text is what counts.
    auto* none = page->findChild<KeloNoData*>(u"deskDiscountEmpty"_s);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), t().desk.discount.selector.emptyWhole);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

// Each entry is tapped on a page of its own, and the check is the type of the dialog that opens.
// The predicates search from the navigator, where the dialogs are.
TEST_F(DeskDetailPageTest, a_batchs_move_a_dishs_return_and_the_deposit_line_open_their_dialogs) {
    struct Case {
        const char* entry;
        std::function<bool(QWidget*)> opened;
    } cases[] = {
        {"deskTransformDish", [](QWidget* top) { return top->findChild<DeskDishTransformDialog*>() != nullptr; }},
        {"deskDishReturn", [](QWidget* top) { return top->findChild<DeskGoodsRefundDialog*>() != nullptr; }},
        {"deskDepositView", [](QWidget* top) { return top->findChild<DeskDepositInfoDialog*>() != nullptr; }},
        {"deskCollectDeposit", [](QWidget* top) { return top->findChild<OpenDeskDepositDialog*>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Collecting is offered on a table without a deposit in a store that takes them.
        const bool collect = QLatin1StringView(c.entry) == "deskCollectDeposit";
        // The store is copied, changed and set as a whole, so that those who watch the provider
        // hear of it; the page is built afterwards.
        Store store = scope.read(storeInfoRpProvider)->state();
        store.depositOpen = collect;
        scope.read(storeInfoRpProvider)->setState(store);
        DeskOrderDetail order = tableOrder(2);
        // With a deposit on the table the summary would offer to view it instead of collecting
        // one.
        if (collect) order.depositInfo.reset();
        serve(order);
        auto* page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        test::spin(std::chrono::milliseconds(20));
        QWidget* entry = find(page, QString::fromLatin1(c.entry));
        ASSERT_NE(entry, nullptr);
        test::tap(entry);
        EXPECT_TRUE(test::waitFor([&] { return c.opened(nav.get()); }));
        while (nav->dialogCount() > 0) nav->pop();
        nav->pop();
        test::flushDeletes();
    }
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

TEST_F(DeskOrderDiscountTest, the_service_total_edits_the_fees_while_unpaid_and_bill_asks_first_with_a_timed_fee) {
    // The store charges a fee by time, joined to the table.
    DeskServiceFeeResp fees;
    // A fee that runs by time, already joined to the table. Joined, it appears in the selection,
    // and its running timer is why Bill has to ask.
    AssistantDeskServiceType4 timed;
    timed.id = 5;
    timed.join = true;
    timed.name = u"Room time"_s;
    timed.price = 30;
    fees.serviceType4 = timed;
    backend.addRule({.path = kDesk + u"getServiceFee"_s, .body = envelope(0, fees.toJson())});
    backend.addRule({.path = kDesk + u"order-set-willCheckout"_s, .body = envelope(0)});
    // The fee selector prices the table's cart when it opens, so the cart has to be served even
    // though no discount page is opened.
    serveCart({cartRow(u"a"_s, 7, 2, 10)});
    DeskDetailPage* page = open(2);
    ASSERT_TRUE(test::waitFor([&] {
        QWidget* line = find(page, u"deskServicePrice"_s);
        return line && line->isVisible();
    }));
    test::tap(find(page, u"deskServiceFeeEdit"_s));
    ASSERT_TRUE(test::waitFor([&] { return nav->findChild<DeskServiceFeeSelector*>() != nullptr; }));
    EXPECT_FALSE(backend.requestsTo(kCart).isEmpty()) << "the selector prices the table's cart";
    nav->pop();
    ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 0; }));

    // Bill stops the timer: asked first, Cancel bills nothing, Confirm bills.
    ASSERT_TRUE(test::waitFor([&] {
        SelectedDeskServiceFeeRp* selected = scope.peek(selectedDeskServiceFeeRpProvider);
        return selected && !selected->state().isEmpty();
    }));
    // Cancel comes first and the requests are not cleared in between: 0 after Cancel, then 1 after
    // Confirm.
    for (bool confirmed : {false, true}) {
        test::tap(find(page, u"deskBill"_s));
        KeloAlertCustom* ask = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (ask = nav->findChild<KeloAlertCustom*>()) != nullptr; }));
        test::tap(confirmed ? ask->footer()->confirmButton() : ask->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 0; }));
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(backend.requestsTo(QString(kDesk + u"order-set-willCheckout"_s)).size(), confirmed ? 1 : 0);
    }
    nav->pop();
    test::flushDeletes();

    // Paid: the line shows without its edit icon and its tap opens nothing.
    page = open(4);
    ASSERT_TRUE(test::waitFor([&] { return find(page, u"deskServicePrice"_s) != nullptr; }));
    auto* edit = find(page, u"deskServiceFeeEdit"_s);
    EXPECT_EQ(edit->findChildren<QLabel*>().size(), 1) << "no edit icon";
    // Earlier requests are still recorded, so the number before the tap is kept and compared with
    // the one after it.
    const auto cartLoads = backend.requestsTo(kCart).size();
    test::tap(edit);
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(nav->dialogCount(), 0);
    EXPECT_EQ(backend.requestsTo(kCart).size(), cartLoads);
}

TEST_F(DeskDetailPageTest, a_store_without_service_fees_shows_no_service_total) {
    DeskDetailPage* page = open(2);
    // Waits until the fees have been answered; before that the line would be missing simply
    // because nothing is known yet.
    ASSERT_TRUE(test::waitFor([&] { return scope.read(deskServiceFeeInfoRpProvider)->loaded; }));
    test::spin(std::chrono::milliseconds(20));
    QWidget* line = find(page, u"deskServicePrice"_s);
    // Either way of not showing it will do: the line was not made, or it is there and hidden.
    EXPECT_TRUE(!line || !line->isVisible());
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

// A store fee charged by time, joined to the table.
DeskServiceFeeResp timedFee() {
    // The same fee as in the test above, id 5, which gives the fee's row on the discount page its
    // name, "deskDiscountFee:5".
    DeskServiceFeeResp fees;
    AssistantDeskServiceType4 timed;
    timed.id = 5;
    timed.join = true;
    timed.name = u"Room time"_s;
    timed.price = 30;
    fees.serviceType4 = timed;
    return fees;
}

TEST_F(DeskOrderDiscountTest, the_member_card_opens_the_drawer_from_the_left_and_a_confirmed_fee_change_reprices_and_reloads) {
    backend.addRule({.path = kDesk + u"getServiceFee"_s, .body = envelope(0, timedFee().toJson())});
    backend.addRule({.path = kDesk + u"saveServiceFee"_s, .body = envelope(0)});
    serve(tableOrder(2));
    // The discount page is opened without the table's screen before it, which would have told the
    // repository its table.
    scope.read(deskDetailRepositoryProvider)->deskId = 6;
    serveCart({cartRow(u"b"_s, 7, 2, 10)});
    DeskOrderDiscount* page = openDiscount();

    // The sale's member card, under the table's header, as wide as the column.
    auto* card = find<MemberInfoCard>(page, u"deskDiscountMemberCard"_s);
    ASSERT_NE(card, nullptr);
    // The drawer opens from the left, the side the cart's column is on, unlike a fixed choice that
    // the card would make for itself.
    EXPECT_EQ(card->spec().from, MemberDrawerFrom::left);
    EXPECT_TRUE(card->spec().followHolder);
    EXPECT_EQ(card->width(), 360);
    // Positions are mapped into the page, as the card and the rows have different parents: the
    // card has to sit above the rows.
    EXPECT_LT(card->mapTo(page, QPoint()).y(), find(page, u"deskDiscountRows"_s)->mapTo(page, QPoint()).y());
    auto* scaffold = find<KeloScaffold>(page, u"deskDiscountScaffold"_s);
    ASSERT_NE(scaffold, nullptr);
    EXPECT_NE(qobject_cast<MemberDrawer*>(scaffold->drawer()), nullptr);
    test::tap(card);
    EXPECT_TRUE(test::waitFor([&] { return scaffold->isDrawerOpen(); }));
    scaffold->closeDrawer();
    // The drawer has to be gone from view before the fee button is tapped, otherwise it could
    // cover the page.
    ASSERT_TRUE(test::waitFor([&] { return !scaffold->drawer()->isVisible(); }));

    // The joined fee is listed under the goods, and the button beside the order chip opens the selector.
    ASSERT_TRUE(test::waitFor([&] { return find(page, u"deskDiscountFee:5"_s) != nullptr; }));
    auto* button = find<DeskServiceFeeBtn>(page, u"deskDiscountServiceFee"_s);
    ASSERT_NE(button, nullptr);
    // The button shows once the store's fees are known, so it exists before it can be tapped.
    ASSERT_TRUE(test::waitFor([&] { return button->isVisible(); }));
    EXPECT_GT(button->mapTo(page, QPoint()).x(), find(page, u"deskDiscountWhole"_s)->mapTo(page, QPoint()).x());
    for (bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        backend.clearRequests();
        test::tap(button->button());
        DeskServiceFeeSelector* selector = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (selector = nav->findChild<DeskServiceFeeSelector*>()) != nullptr; }));
        test::tap(confirmed ? selector->footer()->confirmButton() : selector->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 0; }));
        // Deletes the closed selector now; the next round finds the selector by type and would
        // otherwise pick up the old one.
        test::flushDeletes();
        if (confirmed) {
            // Saved fees change the table's order and the cart's price, so both are loaded again.
            // The save of the discounts stays out of it.
            EXPECT_TRUE(test::waitFor([&] { return !backend.requestsTo(kDetail).isEmpty() && !backend.requestsTo(kCart).isEmpty(); }));
        } else {
            test::spin(std::chrono::milliseconds(100));
            EXPECT_TRUE(backend.requestsTo(kDetail).isEmpty()) << "a cancelled selector reloads no table";
        }
    }
    EXPECT_TRUE(backend.requestsTo(kSave).isEmpty()) << "nothing of the discounts is saved";
}

TEST_F(DeskOrderDiscountTest, screenshots_with_the_member_card_and_the_service_fee) {
    const QString shots = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    backend.addRule({.path = kDesk + u"getServiceFee"_s, .body = envelope(0, timedFee().toJson())});
    // A timed fee asks for its timer; the answer here is one with default values.
    backend.addRule({.path = kDesk + u"getTimerInfo"_s, .body = envelope(0, DeskServiceFeeTimerInfo{}.toJson())});
    serveCart({cartRow(u"b"_s, 7, 2, 10), cartRow(u"c"_s, 8, 1, 6)});
    global()->goodsDiscountList = {storeDiscount(31, u"Tea off"_s, {7})};
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString shot = u"order_discount_member_fee_"_s + (locale == AppLocale::zh ? u"zh"_s : u"en"_s);
        DeskOrderDiscount* page = openDiscount();
        ASSERT_TRUE(test::waitFor([&] {
            auto* b = find(page, u"deskDiscountServiceFee"_s);
            return b && b->isVisible() && find(page, u"deskDiscountFee:5"_s);
        }));
        // A little longer than the other pauses, so the picture shows the page with the card, the
        // fee row and the button settled.
        test::spin(std::chrono::milliseconds(350));
        EXPECT_TRUE(nav->grab().save(shots + u'/' + shot + u".png"));
        test::expectLayoutClean(nav.get(), shot);
        nav->pop();
        test::flushDeletes();
        scope.invalidate(deskOrderCartLsRepoProvider);
    }
}

// The detail page builds its header once: a reload rewrites its texts and
// leaves the member card alone.
TEST_F(DeskDetailPageTest, a_reload_updates_the_header_in_place_and_keeps_the_member_card) {
    DeskDetailPage* page = open(2);
    QPointer<QWidget> header = page->header();
    ASSERT_TRUE(header);
    QPointer<MemberInfoCard> card = find<MemberInfoCard>(page, u"deskDetailMemberCard"_s);
    ASSERT_TRUE(card);
    // The card counts how often it built its content. The pointer alone would not show a card that
    // stayed but was filled anew.
    const int builds = card->builds();
    // State, number of goods and name all change, so that each header text has something to
    // follow: "ordered" to "billed", 6 to 9 and A6 to B9.
    DeskOrderDetail billed = tableOrder(3);
    billed.allGoodsNum = 9;
    billed.deskInfo.name = u"B9"_s;
    serve(billed);
    // As a desk event's reload does.
    (void)scope.read(deskDetailRepositoryProvider)->fetch();
    ASSERT_TRUE(test::waitFor([&] { return find<QLabel>(page, u"deskDetailStatus"_s)->text() == deskDetailStatusText(t(), 3); }));
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(page->header(), header.data());
    EXPECT_TRUE(card) << "the card is the same widget";
    if (card) {
        EXPECT_EQ(card->builds(), builds);
    }
    EXPECT_EQ(find<QLabel>(page, u"deskDetailStatus"_s)->palette().color(QPalette::WindowText), deskStatusColor(3));
    // The label holds rich text with the number between tags, so ">9<" matches the count and not a
    // 9 elsewhere.
    EXPECT_TRUE(find<QLabel>(page, u"deskDetailAllGoods"_s)->text().contains(u">9<"_s));
    EXPECT_TRUE(find<QLabel>(page, u"deskDetailName"_s)->text().contains(u"B9"_s));
    EXPECT_TRUE(find(page, u"deskUndoBill"_s)) << "the body below follows the new state";
    EXPECT_EQ(page->findChildren<MemberInfoCard*>().size(), 1);
}

TEST_F(DeskDetailPageTest, a_reload_keeps_the_order_lists_rows_its_scroll_and_the_panel) {
    // A long add-order, so the list scrolls.
    DeskOrderDetail many = tableOrder(2);
    // Thirty more dishes bring the first add-order to 33 lines, long enough to scroll past 400
    // pixels.
    for (int i = 0; i < 30; ++i) many.addGoodsOrder[0].addGoods << dish(100 + i, u"Dumpling %1"_s.arg(i), 1, 12);
    serve(many);
    auto* page = new DeskDetailPage(6);
    (void)nav->pushPage(page, u"/desk/detail"_s, 6);
    ASSERT_TRUE(test::waitFor([&] { return !page->isLoading() && find<KeloListview>(page, u"deskOrderList"_s); }));
    auto* list = find<KeloListview>(page, u"deskOrderList"_s);
    QScrollBar* bar = list->scrollController();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 400; }));
    const QPointer<KeloListview> keptList = list;
    const QPointer<QWidget> bill = find(page, u"deskBill"_s);
    const QPointer<QWidget> panel = find(page, u"deskOperatorPanel"_s);
    ASSERT_TRUE(bill && panel);
    // The dish far down changes (one more), the total with it: as a desk event's reload.
    DeskOrderDetail changed = many;
    changed.addGoodsOrder[0].addGoods[25].num = 2;
    changed.payPrice = 128;
    serve(changed);
    // Filled during the scroll step below, when the list stands where the cashier left it, and
    // checked after the reload.
    QPointer<QWidget> top;
    // Scrolls to 300, runs the reload and waits for the last predicate, noting the position before
    // and after. A list that jumped to the top would come back as 0.
    const auto scrolled = test::scrollThenReload(
        bar, 300,
        [&] {
            // The row at the top of the view, as the cashier scrolled it.
            int first = -1;
            // The topmost row in view is the lowest index whose lower edge lies below the scroll
            // position: at 300, a row from 250 to 350 counts and one from 200 to 300 does not.
            // Built items above the view are passed over this way.
            list->forEachBuiltItem([&](int i, QWidget* w) {
                if (list->itemOffset(i) + w->height() > bar->value() && (first < 0 || i < first)) first = i;
            });
            top = list->itemWidget(first);
            (void)scope.read(deskDetailRepositoryProvider)->fetch();
        },
        [&] { return find<QLabel>(page, u"deskPayPriceValue"_s) && find<QLabel>(page, u"deskPayPriceValue"_s)->text().contains(u"128"_s); });
    ASSERT_TRUE(scrolled.arrived) << "the new total shows";
    ASSERT_TRUE(keptList) << "the order list was made anew";
    EXPECT_EQ(find<KeloListview>(page, u"deskOrderList"_s), keptList.data());
    EXPECT_EQ(scrolled.after, scrolled.before) << "the list stays where it was scrolled";
    ASSERT_TRUE(top) << "the row at the top of the view is the same widget";
    EXPECT_TRUE(bill && panel) << "the panel and its buttons stay under the finger";
    EXPECT_EQ(find(page, u"deskBill"_s), bill.data());
}

// A language switch sets the new texts on the screen there is: nothing of
// the old language is left, and the header, the note row, the order list
// and the panel are the widgets they were.
TEST_F(DeskDetailPageTest, a_language_switch_sets_the_texts_of_the_screen_there_is) {
    // Matches a Chinese character. The fixture's own names and notes are in Latin letters, so a
    // match on the English screen is a text the app forgot to switch.
    const QRegularExpression han(u"\\p{Han}"_s);
    for (const qint64 state : {1, 2, 4}) {
        SCOPED_TRACE(state);
        LocaleSettings::instance().setLocale(AppLocale::zh);
        backend.clearRequests();
        scope.invalidate(deskServiceFeeInfoRpProvider);  // the last table's fees answered already
        DeskDetailPage* page = open(state);
        test::flushDeletes();
        // Which parts exist depends on the state, so those missing are left out; an opened table
        // has the header, the note row, Add Order and the menu button. At least 3 must be found,
        // or the loop would check next to nothing.
        QList<QPointer<QWidget>> kept;
        for (const QString& name : {u"deskDetailHeader"_s, u"deskNoteRow"_s, u"deskOrderList"_s, u"deskOperatorPanel"_s,
                                    u"deskBill"_s, u"deskClear"_s, u"deskDetailAddOrder"_s, u"deskOperationMenu"_s})
            if (QWidget* w = find(page, name)) kept << w;
        ASSERT_GE(kept.size(), 3);
        bool chineseBefore = false;
        // First shows that the pattern finds something on the Chinese screen, so that finding
        // nothing in English means the texts changed.
        for (const QString& text : test::paintedTexts(page)) chineseBefore |= text.contains(han);
        EXPECT_TRUE(chineseBefore) << "the screen shows Chinese before the switch";
        // With an order the fees are asked for by the opening load and once
        // more by the summary's service line.
        const QString fees = kDesk + u"getServiceFee"_s;
        // In state 1 there is no summary, so the wait is over at once; with an order both requests
        // must have gone out before they are counted.
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(fees).size() >= (state == 1 ? 0 : 2); }));
        test::settleInput();
        // Counted after things have settled. A request that was merely late would otherwise be
        // blamed on the language switch.
        const qsizetype feeAsks = backend.requestsTo(fees).size();
        LocaleSettings::instance().setLocale(AppLocale::en);
        test::spin(std::chrono::milliseconds(50));
        test::flushDeletes();
        for (const QPointer<QWidget>& w : kept) EXPECT_TRUE(w) << "a part was made anew";
        EXPECT_EQ(backend.requestsTo(fees).size(), feeAsks) << "the switch asks for the fees again";
        for (const QString& text : test::paintedTexts(page)) EXPECT_FALSE(text.contains(han)) << text.toStdString();
        EXPECT_EQ(find<QLabel>(page, u"deskDetailStatus"_s)->text(), deskDetailStatusText(t(), state));
        // The next reload keeps them too: nothing of them is keyed by the language.
        (void)scope.read(deskDetailRepositoryProvider)->fetch();
        // The opening load is the first and this reload the second, as the requests were cleared
        // at the start of the round.
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDetail).size() >= 2; }));
        test::spin(std::chrono::milliseconds(50));
        test::flushDeletes();
        for (const QPointer<QWidget>& w : kept) EXPECT_TRUE(w) << "a part was made anew by the reload";
        nav->pop();
        test::flushDeletes();
        backend.clearRequests();
    }
}

// The hold badge on a held dish's picture and the discount tags beside the
// dishes take a language switch on the tags there are: "等" becomes "H"
// in the badge in the picture's corner, a rate tag reads the English rate,
// and the list stays where it was scrolled.
TEST_F(DeskDetailPageTest, the_hold_badge_and_the_discount_tags_take_a_language_switch_in_place) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    DeskDetailPage* page = open(2);
    auto* list = find<KeloListview>(page, u"deskOrderList"_s);
    ASSERT_TRUE(list);
    test::settleInput();
    QList<QPointer<CashierDiscountTag>> tags;
    QPointer<CashierDiscountTag> badge;
    list->forEachBuiltItem([&](int, QWidget* item) {
        // The hold badge and the discount tags are the same class. The list takes in both, and the
        // badge is picked out by its object name.
        for (CashierDiscountTag* tag : item->findChildren<CashierDiscountTag*>()) {
            tags << tag;
            if (tag->objectName() == u"deskDishHeld"_s) badge = tag;
        }
    });
    ASSERT_TRUE(badge) << "the held fish shows its badge";
    EXPECT_EQ(badge->label(), u"等"_s);
    QStringList before;
    // Kept for the failure text: a tag that was deleted can no longer tell its label.
    for (const auto& tag : tags) before << tag->label();
    QScrollBar* bar = list->scrollController();
    // 40 pixels, or the end of the list where it is shorter, so that the position read back can
    // equal the one set.
    const int at = std::min(40, bar->maximum());
    bar->setValue(at);
    test::settleInput();

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::spin(std::chrono::milliseconds(50));
    test::flushDeletes();
    ASSERT_TRUE(badge) << "the badge was made anew";
    EXPECT_EQ(badge->label(), u"H"_s);
    EXPECT_TRUE(badge->isVisibleTo(page));
    // The badge's geometry is in its picture's coordinates, so it has to lie inside the picture's
    // own rectangle even with the new label's width.
    EXPECT_TRUE(badge->parentWidget()->rect().contains(badge->geometry())) << "the badge stays on its picture";
    // "H" and "等" differ in width; a badge that kept its old size would be too wide or cut its
    // text.
    EXPECT_EQ(badge->size(), badge->sizeHint()) << "the badge is as wide as its label";
    for (qsizetype i = 0; i < tags.size(); ++i) {
        ASSERT_TRUE(tags[i]) << "a tag was made anew: " << before[i].toStdString();
        EXPECT_FALSE(tags[i]->label().contains(QRegularExpression(u"\\p{Han}"_s))) << tags[i]->label().toStdString();
    }
    EXPECT_EQ(bar->value(), at) << "the list stays where it was scrolled";
    test::expectLayoutClean(page, u"desk detail en"_s);
    EXPECT_TRUE(nav->grab().save(test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS)) +
                                 u"/detail_switched_en.png"_s));
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The order list switched to another language reads as the list opened in
// it: the same picture, from the same rows (their tags as wide as their
// new labels), for a table served and one waiting for its payment.
TEST_F(DeskDetailPageTest, the_order_list_switched_to_english_looks_as_one_opened_in_english) {
    for (const qint64 state : {2, 3}) {
        SCOPED_TRACE(state);
        // Takes the list without the page around it, after input and layout have settled, as a
        // picture taken earlier could differ for reasons of timing. Without a list it gives a null
        // image, which is checked below.
        const auto listPicture = [&](DeskDetailPage* page) {
            auto* list = find<KeloListview>(page, u"deskOrderList"_s);
            test::settleInput();
            test::spin(std::chrono::milliseconds(50));
            return list ? list->grab().toImage() : QImage();
        };
        LocaleSettings::instance().setLocale(AppLocale::en);
        const QImage opened = listPicture(open(state));
        nav->pop();
        test::flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        DeskDetailPage* page = open(state);
        // Noted before the switch, to show that the equal picture comes from the rows that were
        // there and not from a list built anew in English.
        QList<QPointer<QWidget>> rows;
        test::settleInput();
        find<KeloListview>(page, u"deskOrderList"_s)->forEachBuiltItem([&](int, QWidget* item) {
            for (QWidget* r : item->findChildren<QWidget*>(u"deskDishRow"_s)) rows << r;
        });
        ASSERT_FALSE(rows.isEmpty());
        LocaleSettings::instance().setLocale(AppLocale::en);
        const QImage switched = listPicture(page);
        for (const QPointer<QWidget>& r : rows) EXPECT_TRUE(r) << "a dish row was made anew";
        EXPECT_FALSE(opened.isNull());
        // Grows around the differing pixels, so a failure names the area to look at, as x, y and
        // size. It stays empty when the two pictures differ in size, as they cannot be compared
        // pixel by pixel then.
        QRect differs;
        if (switched.size() == opened.size())
            for (int y = 0; y < opened.height(); ++y)
                for (int x = 0; x < opened.width(); ++x)
                    if (switched.pixel(x, y) != opened.pixel(x, y)) differs |= QRect(x, y, 1, 1);
        EXPECT_EQ(switched, opened) << "the switched list differs from one opened in English at " << differs.x() << ","
                                    << differs.y() << " " << differs.width() << "x" << differs.height();
        // The two pictures are written out on a difference alone, side by side under the state's
        // number.
        if (switched != opened) {
            const QString shots = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
            (void)opened.save(shots + u"/order_list_opened_en_%1.png"_s.arg(state));
            (void)switched.save(shots + u"/order_list_switched_en_%1.png"_s.arg(state));
        }
        nav->pop();
        test::flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }
}

// A button held while the order loads again keeps its widget when it stays
// for the order that came: Discount from ordered to pre-billed (the panel's
// actions change around it), the note line of an opened table whose note
// changed, the collect button of a table whose note changed, Serve in the
// order list's note row when one more dish is held. The press ends
// as that button's one tap; the texts show the new order.
TEST_F(DeskDetailPageTest, a_press_held_across_a_reload_lands_on_the_panel_and_the_note_row) {
    struct Case {
        const char* held;
        qint64 before, after;
        bool collect;      // the store takes deposits, the table has none
        const char* came;  // a part the new order brings
        const char* gone;  // a part it takes away
    } cases[] = {
        {"deskDiscount", 2, 3, false, "deskUndoBill", "deskBill"},
        {"deskReprintKitchen", 3, 4, false, "deskClear", "deskCheckout"},
        {"deskNoteEdit", 1, 1, false, nullptr, nullptr},
        {"deskCollectDeposit", 1, 1, true, nullptr, nullptr},
        {"deskServeDishes", 2, 2, false, nullptr, nullptr},  // the order list's note row, one more dish held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        Store store = scope.read(storeInfoRpProvider)->state();
        store.depositOpen = c.collect;
        scope.read(storeInfoRpProvider)->setState(store);
        // The order the button is pressed on; the one served afterwards differs in state, note,
        // amount and held dishes.
        DeskOrderDetail first = tableOrder(c.before);
        if (c.collect) first.depositInfo.reset();
        serve(first);
        auto* page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        test::settleInput();
        auto* held = find<KeloTapArea>(page, QString::fromLatin1(c.held));
        ASSERT_TRUE(held);
        // Noted before the reload. On an opened table the note row is what has to stay, with an
        // order it is the panel.
        const QPointer<QWidget> panel = find(page, u"deskOperatorPanel"_s);
        const QPointer<QWidget> noteRow = find(page, u"deskNoteRow"_s);
        DeskOrderDetail next = tableOrder(c.after);
        if (c.collect) next.depositInfo.reset();
        // Some cases keep their state, so the new note is also the sign by which the reload is
        // known to have arrived.
        next.remark = u"by the door"_s;
        next.payPrice = 321;
        // One more held dish than before: with an order that is 2, which the held-dishes label has
        // to show between its tags as ">2<".
        next.waitCallNum = first.waitCallNum + 1;
        serve(next);
        // Presses the button, loads the order under the finger, waits until the repository holds
        // the new one and then releases. It reports whether the button survived and how many taps
        // came of it: 0 would be a lost tap, 2 a doubled one.
        const test::Pressed pressed = test::pressAcross<KeloTapArea>(
            held, [&] { (void)scope.read(deskDetailRepositoryProvider)->fetch(); },
            [&] { return scope.read(deskDetailRepositoryProvider)->state().state == c.after &&
                         scope.read(deskDetailRepositoryProvider)->state().remark == u"by the door"; });
        EXPECT_TRUE(pressed.kept) << "the held button was made anew";
        EXPECT_EQ(pressed.taps, 1);
        // The same pointer found by name again: the button is neither replaced nor joined by a
        // second one that comes first.
        EXPECT_EQ(find<KeloTapArea>(page, QString::fromLatin1(c.held)), held);
        if (c.came) {
            EXPECT_TRUE(find(page, QString::fromLatin1(c.came)));
        }
        if (c.gone) {
            // A part that is taken away may be deleted or just hidden, so both count as gone.
            EXPECT_TRUE(test::waitFor([&] { auto* w = find(page, QString::fromLatin1(c.gone)); return !w || !w->isVisible(); }));
        }
        if (c.after >= 2) {
            EXPECT_EQ(find(page, u"deskOperatorPanel"_s), panel.data()) << "the panel stays";
            EXPECT_TRUE(find<QLabel>(page, u"deskPayPriceValue"_s)->text().contains(u"321"_s));
            EXPECT_TRUE(find<QLabel>(page, u"deskNoteText"_s)->text().contains(u"by the door"_s));
            EXPECT_TRUE(find<QLabel>(page, u"deskHeldDishes"_s)->text().contains(u">2<"_s));
        } else {
            EXPECT_EQ(find(page, u"deskNoteRow"_s), noteRow.data()) << "the note row stays";
            EXPECT_TRUE(find<QLabel>(page, u"deskNoteText"_s)->text().contains(u"by the door"_s));
        }
        // Closed again: what the tap opened, then the page.
        const QPointer<DeskDetailPage> shown(page);
        // The tap may have opened a dialog or a page, depending on the button, so routes are
        // popped until the table's screen is deleted. Four tries bound the loop, and the check
        // after it reports a page that did not close.
        for (int i = 0; i < 4 && shown; ++i) {
            nav->pop();
            test::settleInput();
        }
        ASSERT_FALSE(shown);
    }
}

// Each goods row shows its picture: faded when returned, the hold badge in
// its corner, a full-screen preview only for a dish that has a picture.
TEST_F(DeskDetailPageTest, each_goods_row_shows_its_picture_faded_when_returned_with_the_hold_badge_on_it) {
    DeskOrderDetail order = tableOrder(2);
    // Three dishes of the first add-order get a picture; the rice keeps none, which makes it the
    // case without a preview.
    order.addGoodsOrder[0].addGoods[0].goodsThumb = u"goods/tea.png"_s;   // ordered
    order.addGoodsOrder[0].addGoods[1].goodsThumb = u"goods/fish.png"_s;  // held
    order.addGoodsOrder[0].addGoods[2].goodsThumb = u"goods/cola.png"_s;  // returned
    order.addGoodsOrder[0].addGoods[2].waitCall = 0;
    serve(order);
    auto* page = new DeskDetailPage(6);
    nav->pushPage(page, u"/desk/detail"_s, 6);
    ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
    test::spin(std::chrono::milliseconds(20));
    struct Seen {
        QString thumb;
        qreal opacity = 0;
        bool held = false;
        bool preview = false;
    };
    std::map<QString, Seen> seen;
    eachOrderItem(page, [&](QWidget* item) {
        for (QWidget* row : item->findChildren<QWidget*>(u"deskDishRow"_s)) {
            auto* picture = row->findChild<KeloImage*>(u"deskDishPicture"_s);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->size(), QSize(60, 60));
            // Keyed by dish name, so the two rice lines share one entry; they look the same here,
            // as neither has a picture, a hold or a return.
            seen[row->findChild<QLabel*>(u"deskDishName"_s)->text()] = {
                picture->resolvedPath(), picture->spec().opacity,
                picture->findChild<QWidget*>(u"deskDishHeld"_s) != nullptr,
                picture->findChild<KeloImagePreviewer*>() != nullptr};
        }
    });
    struct Case {
        QString name;
        QString thumb;
        qreal opacity;
        bool held;
        bool preview;
    } cases[] = {
        {u"Jasmine Tea"_s, u"goods/tea.png"_s, 1.0, false, true},
        {u"Steamed Fish"_s, u"goods/fish.png"_s, 1.0, true, true},
        {u"Cola"_s, u"goods/cola.png"_s, 0.6, false, true},
        {u"Fried Rice"_s, QString(), 1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(seen.count(c.name));
        const Seen& s = seen[c.name];
        // Without a picture of its own the rice shows whatever stands in for one, so its path is
        // not compared.
        if (!c.thumb.isEmpty()) {
            EXPECT_EQ(s.thumb, KeloImage::getOssImgPath(c.thumb));
        }
        // 0.6 is the faded look of the returned cola; dishes that are served or held are drawn in
        // full.
        EXPECT_DOUBLE_EQ(s.opacity, c.opacity);
        EXPECT_EQ(s.held, c.held);
        EXPECT_EQ(s.preview, c.preview);
    }
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

// Print Bill asks first; a print the store refuses leaves the question open
// for another try, a printed bill closes it.
TEST_F(DeskDetailPageTest, print_bill_stays_open_while_the_print_is_refused) {
    // The question is held open by the answer to the print: the refused one shows its message over
    // it, and the second try goes through the same dialog.
    DeskDetailPage* page = open(2);
    auto* print = find<KeloButton>(page, u"deskPrintBill"_s);
    ASSERT_TRUE(print);
    const QString printPath = u"api/store/v1/assistant/desk/order-eat-in-customer-order-print"_s;
    // The lasting rule accepts and the one after it refuses a single time, so the first print
    // fails and the second succeeds without a change in between.
    backend.addRule({.path = printPath, .body = envelope(0, Json::object({}))});
    backend.addRule({.path = printPath, .body = Json::object({{"code", 500}, {"msg", u"打印机离线"_s}}), .times = 1});
    test::tap(print);
    KeloAlertCustom* ask = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (ask = qobject_cast<KeloAlertCustom*>(nav->topRoute())) != nullptr; }));
    test::tap(ask->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(printPath).size() == 1; }));
    // The toast has to carry the store's own message, so the cashier learns why the bill did not
    // print.
    ASSERT_TRUE(test::waitFor([&] { return nav->overlay()->isToastVisible() && nav->overlay()->toastText().contains(u"打印机离线"_s); }));
    EXPECT_EQ(nav->topRoute(), ask) << "the refused print closed the question";
    EXPECT_EQ(nav->dialogCount(), 1);
    const Json body = backend.requestsTo(printPath).first().bodyJson().value();
    QList<qint64> batches;
    for (const auto& b : tableOrder(2).addGoodsOrder) batches << b.id;
    // The print names an add-order of the table, 71 or 72 in the fixture; the test leaves open
    // which of them.
    EXPECT_TRUE(batches.contains(body[u"goodsOrderId"].toInt())) << body[u"goodsOrderId"].toInt();

    test::tap(ask->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return nav->dialogCount() == 0; }));
    // One request for each confirmation: the refused print was not repeated by itself.
    EXPECT_EQ(backend.requestsTo(printPath).size(), 2);
}

}  // namespace desk_detail_page_test

namespace desk_detail_page_test {

// The table goes to another form and back while the cashier holds a button
// or has scrolled the order list (desk events of two terminals arriving one
// after another): each form is made once, so the held button is the widget
// it was and the press ends as its one tap, and the list is where it was.
TEST_F(DeskDetailPageTest, a_press_and_the_scroll_span_the_table_going_to_the_other_form_and_back) {
    // Thirty more dishes make the list long enough to be scrolled to 300; the other form is the
    // table just opened, which has no list at all.
    DeskOrderDetail ordered = tableOrder(2);
    for (int i = 0; i < 30; ++i) ordered.addGoodsOrder[0].addGoods << dish(100 + i, u"Dumpling %1"_s.arg(i), 1, 12);
    const DeskOrderDetail opened = tableOrder(1);
    struct Case {
        const char* held;
        // Each form is tried as the one held, with the other as the form passed through, so both
        // directions are covered.
        DeskOrderDetail first, other;
    } cases[] = {{"deskDiscount", ordered, opened}, {"deskDetailAddOrder", opened, ordered}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        serve(c.first);
        auto* page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ASSERT_TRUE(test::waitFor([&] { return !page->isLoading(); }));
        test::settleInput();
        const QPointer<KeloTapArea> held = find<KeloTapArea>(page, QString::fromLatin1(c.held));
        ASSERT_TRUE(held);
        // To the other form and back, under the finger.
        const auto bounce = [&] {
            DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
            serve(c.other);
            (void)repo->fetch();
            // The other form must have arrived before the way back is served, otherwise the two
            // loads could run into one and no change of form would take place.
            ASSERT_TRUE(test::waitFor([&] { return repo->state().state == c.other.state; }));
            test::settleInput();
            // The held button is hidden or gone while the other form shows. The press is still
            // down at this point.
            EXPECT_FALSE(held && held->isVisible()) << "the other form shows";
            serve(c.first);
            (void)repo->fetch();
        };
        // Asks for the state and for the button in view, as the repository may hold the order
        // before the screen has changed back.
        const auto back = [&] {
            return scope.read(deskDetailRepositoryProvider)->state().state == c.first.state && held && held->isVisible();
        };
        const test::Pressed pressed = test::pressAcross<KeloTapArea>(held.data(), bounce, back);
        EXPECT_TRUE(pressed.kept) << "the held button was made anew";
        EXPECT_EQ(pressed.taps, 1);
        // The order list belongs to the ordered form, so the scroll is tried in that case alone.
        if (c.first.state == 2) {
            // What the tap opened goes; then the list, scrolled, across another bounce.
            while (nav->dialogCount() > 0 || nav->currentPage() != page) nav->pop();
            test::settleInput();
            auto* list = find<KeloListview>(page, u"deskOrderList"_s);
            ASSERT_TRUE(list);
            ASSERT_TRUE(test::waitFor([&] { return list->scrollController()->maximum() > 400; }));
            // The same round trip with the list scrolled: hidden and shown again, it has to stand
            // where it was, which a list built anew would not.
            const auto scrolled = test::scrollThenReload(list->scrollController(), 300, bounce, back);
            EXPECT_TRUE(scrolled.arrived);
            EXPECT_EQ(scrolled.after, scrolled.before) << "the list stays where it was scrolled";
            EXPECT_EQ(find<KeloListview>(page, u"deskOrderList"_s), list);
        }
        const QPointer<DeskDetailPage> shown(page);
        for (int i = 0; i < 4 && shown; ++i) {
            nav->pop();
            test::settleInput();
        }
        ASSERT_FALSE(shown);
    }
}

}  // namespace desk_detail_page_test
