// The order filter bar, the search sheet, the pickup-code filter and the
// new-order notice, on the order list page.
#include "order_list_test_support.h"

#include "support/cashier.h"

#include "pages/order/list/order_search.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_text_field.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace kelo;
using namespace order_list_test;

namespace {

// Drives the order list's filter bar, search sheet, pickup-code filter and new-order notice
// through the page that hosts them. They share the query behind holders()->req(): a tap or a
// direct set changes it, the list is requested again, and the bar shows the new state. Tests
// therefore watch two ends, the parameters of the last list request and the widgets. Since answers
// arrive asynchronously, the usual order is to note the request count, act, wait for the count to
// grow, settle and then read. QPointers are held where a test must prove that a widget survived
// the update.
class OrderFilterTest : public OrderPageTest {
protected:
    // The reply carries one payment method and two delivery methods, which fill the matching
    // selects. The entry for all delivery methods comes in the reply with key -999, while the
    // payment list holds just one method and the select adds its own entry for all.
    OrderLs* openList() {
        answerList(listReply({orderRow(1)}, 1, 0, Json::array({Json::object({{"name", "现金"}, {"payType", 4}})}),
                             Json::array({Json::object({{"name", "全部"}, {"key", -999}}),
                                          Json::object({{"name", "商家配送"}, {"key", 2}})})));
        return open<OrderLs>(QStringLiteral("/order-list"));
    }
    static QStringList tabTexts(OrderFilter* f) {
        QStringList out;
        for (KeloButton* b : f->tabs()) out << b->text();
        return out;
    }
    // The current tab is recognised by its primary button style. An empty string means that no tab
    // is highlighted.
    static QString currentTab(OrderFilter* f) {
        for (KeloButton* b : f->tabs())
            if (b->spec().type == KeloButtonType::primary) return b->text();
        return {};
    }
    // Taps the tab with this text and waits for the list request it causes; a tab that sends no
    // request would time out here. A failed ASSERT leaves this helper but not the calling test,
    // which carries on with its own checks.
    void tapTab(OrderFilter* f, const QString& text) {
        for (KeloButton* b : f->tabs())
            if (b->text() == text) {
                // The count is read before the tap, so a request sent at once by the tap is still
                // seen as new.
                const qsizetype before = listRequests().size();
                // The tab row scrolls sideways; the tab may lie out of view.
                emit b->tapped();
                ASSERT_TRUE(test::waitFor([&] { return listRequests().size() > before; }));
                settle();
                return;
            }
        ADD_FAILURE() << "no tab " << text.toStdString();
    }
    // The texts are read while the menu is open, and it is closed again so that the next step
    // finds the page uncovered. A missing control or one of another type gives an empty list, so
    // the caller's comparison fails instead of crashing.
    static QStringList optionTexts(QWidget* select) {
        auto* s = qobject_cast<KeloFormSelect*>(select);
        if (!s) return {};
        s->openMenu();
        QStringList texts = s->menuTexts();
        s->closeMenu();
        return texts;
    }
};

TEST_F(OrderFilterTest, tabs_follow_permissions_and_the_mall_and_platform_views_change_the_row) {
    OrderLs* page = openList();
    OrderFilter* f = page->filter();
    EXPECT_EQ(tabTexts(f), (QStringList{"全部", "自提", "外卖", "堂食", "商城订单", "平台外卖"}));
    EXPECT_EQ(currentTab(f), QStringLiteral("全部"));
    EXPECT_EQ(f->tabs()[0]->size(), QSize(115, 40));
    // The set of keys tells which view is shown. The store and platform views use orderStatus0,
    // while the mall view swaps in orderStatus1 with its own list of states.
    EXPECT_EQ(f->controlKeys(), (QStringList{"areaPickupCode", "orderStatus0", "abnormalType", "orderSource", "takeType",
                                             "deliveryMethod", "payMethod", "calendar"}));
    EXPECT_EQ(optionTexts(f->control(QStringLiteral("deliveryMethod"))), (QStringList{"全部", "商家配送"}));
    EXPECT_EQ(optionTexts(f->control(QStringLiteral("payMethod"))), (QStringList{"全部", "现金"}));

    tapTab(f, QStringLiteral("商城订单"));
    EXPECT_EQ(lastParam("isShop"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("timeType"), QStringLiteral("1"));
    EXPECT_EQ(f->controlKeys(), (QStringList{"orderStatus1", "abnormalType", "calendar"}));
    EXPECT_EQ(optionTexts(f->control(QStringLiteral("orderStatus1"))),
              (QStringList{"全部", "待支付", "待发货", "待收货", "已完成", "已关闭"}));
    EXPECT_EQ(f->notice(), nullptr) << "no new-order notice on mall orders";
    auto* calendar = qobject_cast<KeloCalendarFilter*>(f->control(QStringLiteral("calendar")));
    ASSERT_NE(calendar, nullptr);
    // On mall orders the calendar offers three time types, without the booking time and business
    // date that the batch print banner can name.
    EXPECT_EQ(optionTexts(calendar->timeTypeSelect()), (QStringList{"下单时间", "支付时间", "退款时间"}));

    tapTab(f, QStringLiteral("平台外卖"));
    // Platform takeout is sent as order type -2. The isShop value must fall back to 0 here, since
    // the mall tab tapped just before had set it to 1.
    EXPECT_EQ(lastParam("orderType"), QStringLiteral("-2"));
    EXPECT_EQ(lastParam("isShop"), QStringLiteral("0"));
    ASSERT_NE(f->refundRequestButton(), nullptr);
    EXPECT_EQ(f->refundRequestButton()->size(), QSize(100, 38));
    EXPECT_EQ(f->controlKeys(), (QStringList{"orderStatus0", "abnormalType", "vazovevSource", "calendar"}));
    EXPECT_EQ(optionTexts(f->control(QStringLiteral("vazovevSource"))), (QStringList{"全部", "美团", "淘宝闪购", "京东"}));

    tapTab(f, QStringLiteral("自提"));
    // The refund request button belongs to the platform view, so its accessor gives null once
    // another tab is current.
    EXPECT_EQ(f->refundRequestButton(), nullptr);
    EXPECT_EQ(f->resetButton()->size(), QSize(80, 38));
    EXPECT_EQ(f->searchButton()->size(), QSize(38, 38));
}

// The row of selects scrolls sideways at 1024 wide; the search and the
// reset stay whole in view wherever it is scrolled, in either language.
TEST_F(OrderFilterTest, the_search_and_the_reset_stay_in_view_while_the_row_scrolls) {
    // Label widths differ between the languages, so the layout is checked in both, each time on a
    // newly opened page.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        SCOPED_TRACE(locale == AppLocale::en ? "en" : "zh");
        LocaleSettings::instance().setLocale(locale);
        OrderFilter* f = openList()->filter();
        settle();
        QScrollArea* row = nullptr;
        // The bar can hold more than one scroll area, as the tab row scrolls too. The wanted one
        // is found by the payment select inside it.
        for (QScrollArea* area : f->findChildren<QScrollArea*>())
            if (area->widget() && area->widget()->isAncestorOf(f->control(QStringLiteral("payMethod")))) row = area;
        ASSERT_NE(row, nullptr);
        // If everything fitted, nothing could be pushed out of view and the checks below would
        // prove nothing.
        ASSERT_GT(row->horizontalScrollBar()->maximum(), 0) << "the selects are wider than the bar";
        // Both ends of the scroll range are tried, because a button that moved with the row would
        // be cut off at one of them.
        for (int at : {0, row->horizontalScrollBar()->maximum()}) {
            row->horizontalScrollBar()->setValue(at);
            settle();
            // The cast gives both pointers the same type, which the braced list needs.
            for (QWidget* w : {f->searchButton(), static_cast<QWidget*>(f->resetButton())}) {
                ASSERT_NE(w, nullptr);
                EXPECT_TRUE(w->isVisibleTo(navigator.get()));
                // The visible region is what remains after clipping by the parents. When its
                // bounds equal the whole rectangle, no edge of the button is cut off.
                EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect()) << w->objectName().toStdString() << " at " << at;
                const QRect inWindow(w->mapTo(navigator.get(), QPoint()), w->size());
                EXPECT_TRUE(navigator->rect().contains(inWindow)) << w->objectName().toStdString();
            }
        }
        // The old page is popped and its pending deletes are run before the next language opens a
        // page of its own.
        navigator->pop();
        test::flushDeletes();
    }
    // The locale lives in a shared singleton, and other tests compare Chinese texts, so it is set
    // back.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OrderFilterTest, without_the_store_permission_only_the_platform_tab_shows) {
    // Set before the page opens. Whatever the permission's name suggests, it yields the platform
    // takeout tab and not the mall one.
    setPermissions({QStringLiteral("CheckstandOrderMall.view")});
    OrderLs* page = openList();
    EXPECT_EQ(tabTexts(page->filter()), QStringList{QStringLiteral("平台外卖")});
}

TEST_F(OrderFilterTest, a_pay_code_query_has_no_refund_status_select) {
    OrderLs* page = openList();
    page->holders()->req()->set(QStringLiteral("orderType"), 3);
    // Two requests are expected: one from opening the page and one from the changed order type.
    ASSERT_TRUE(test::waitFor([&] { return listRequests().size() == 2; }));
    settle();
    EXPECT_EQ(page->filter()->control(QStringLiteral("abnormalType")), nullptr);
    // The parameter is still sent with its select gone, and it carries -1.
    EXPECT_EQ(lastParam("abnormalType"), QStringLiteral("-1"));
}

TEST_F(OrderFilterTest, an_open_select_and_the_tabs_stay_while_the_first_page_arrives) {
    // The first page comes late: the cashier opens a select meanwhile, and
    // the answer (with its pay and delivery options) republishes the query.
    answerList(listReply({orderRow(1)}, 1, 0, Json::array({Json::object({{"name", "现金"}, {"payType", 4}})})),
               std::chrono::milliseconds(1500));
    auto* page = open<OrderLs>(QStringLiteral("/order-list"));
    ASSERT_NE(page, nullptr);
    // Makes sure that the delayed reply has not arrived yet; otherwise the select would be opened
    // after the update and the test would miss its case.
    ASSERT_TRUE(page->holders()->req()->payList().isEmpty()) << "the first page is still on its way";
    OrderFilter* f = page->filter();
    QPointer<KeloButton> tab = f->tabs().value(0);
    // A rebuilt bar would delete this select and null the pointer, so the open check tests the
    // pointer before using it.
    QPointer<KeloFormSelect> select = qobject_cast<KeloFormSelect*>(f->control(QStringLiteral("abnormalType")));
    ASSERT_NE(select, nullptr);
    // The third argument is empty because nothing needs to be triggered: the late reply is already
    // on its way. The last argument ends the wait once the payment list has been filled.
    EXPECT_TRUE(test::selectStaysOpen(
        select, [&] { return select && select->isOpen(); }, {},
        [&] { return !page->holders()->req()->payList().isEmpty(); }));
    EXPECT_EQ(f->control(QStringLiteral("abnormalType")), select.data());
    EXPECT_EQ(f->tabs().value(0), tab.data()) << "the tabs are kept";
    // The payment options still reach their select, so keeping the widgets does not leave them
    // with stale contents.
    EXPECT_EQ(optionTexts(f->control(QStringLiteral("payMethod"))), (QStringList{"全部", "现金"}));
}

TEST_F(OrderFilterTest, the_refund_request_button_toggles_and_clears_its_counter) {
    OrderLs* page = openList();
    tapTab(page->filter(), QStringLiteral("平台外卖"));
    global()->refundRequestCount = 3;
    // The count is a plain field, so the signal has to be emitted by hand for the badge to follow
    // it.
    emit global()->changed();
    EXPECT_EQ(page->filter()->refundRequestButton()->badgeText(), QStringLiteral("3"));
    // The first tap turns the refund filter on and sends 1, the second turns it off and sends 0.
    // The counter must read 0 after each of them.
    for (const char* expected : {"1", "0"}) {
        const qsizetype before = listRequests().size();
        tapNow(page->filter()->refundRequestButton());
        ASSERT_TRUE(test::waitFor([&] { return listRequests().size() == before + 1; }));
        settle();
        EXPECT_EQ(lastParam("vazovevOrderApplyRefund"), QLatin1StringView(expected));
        EXPECT_EQ(global()->refundRequestCount, 0);
    }
    EXPECT_EQ(page->filter()->refundRequestButton()->spec().type, KeloButtonType::outline);
}

TEST_F(OrderFilterTest, reset_returns_to_all_types_and_keeps_the_mall_view) {
    OrderLs* page = openList();
    tapTab(page->filter(), QStringLiteral("商城订单"));
    // Moves the state away from its default so that the reset has something to undo. The wait
    // makes sure this value was sent before the button is tapped.
    page->holders()->req()->set(QStringLiteral("state"), 40);
    ASSERT_TRUE(test::waitFor([&] { return lastParam("state") == u"40"; }));
    settle();
    tapNow(page->filter()->resetButton());
    ASSERT_TRUE(test::waitFor([&] { return lastParam("state") == u"-999"; }));
    // The reset puts the state back to -999 but must leave isShop at 1, or the cashier would be
    // thrown out of the mall view.
    EXPECT_EQ(lastParam("isShop"), QStringLiteral("1"));
    EXPECT_EQ(page->holders()->req()->resetCount(), 1);
}

TEST_F(OrderFilterTest, the_search_sheet_searches_by_type_and_refuses_an_empty_search) {
    OrderLs* page = openList();
    page->filter()->openSearch();
    auto* sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->hint(), QStringLiteral("请输入订单编号"));
    EXPECT_EQ(sheet->typeSelect()->size(), QSize(98, 38));
    // An empty search shows the hint as a toast and keeps the sheet open, so the cashier can go on
    // typing.
    sheet->search(QString());
    EXPECT_EQ(navigator->overlay()->toastText(), QStringLiteral("请输入订单编号"));
    EXPECT_EQ(navigator->topRoute(), sheet) << "the sheet stays";
    // A new type clears the keyword and refetches before anything is typed.
    const qsizetype before = listRequests().size();
    // The argument is the position in the menu, counted from 0, and not the type's value. Position
    // 4 is the goods name; position 2, chosen further down, is the pickup number and goes out as
    // orderKeywordType 3.
    sheet->typeSelect()->choose(4);
    ASSERT_TRUE(test::waitFor([&] { return listRequests().size() == before + 1; }));
    settle();
    // The sheet is looked up again after each change of type, so the checks apply to whatever is
    // on top now.
    sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->hint(), QStringLiteral("请输入商品名称"));
    // The outer keyboard() is the input widget and the inner one its on-screen keys. The inner
    // pointer is null when the type relies on the system keyboard.
    EXPECT_EQ(sheet->keyboard()->keyboard(), nullptr) << "goods names: the system keyboard types, no on-screen keys";
    sheet->typeSelect()->choose(2);
    settle();
    sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->keyboard()->keyboard(), nullptr) << "pickup numbers: only the on-screen keys";
    sheet->search(QStringLiteral("A12"));
    ASSERT_TRUE(test::waitFor([&] { return lastParam("orderKeyword") == u"A12"; }));
    EXPECT_EQ(lastParam("orderKeywordType"), QStringLiteral("3"));
    settle();
    EXPECT_NE(qobject_cast<OrderSearchKeyboard*>(navigator->topRoute()), sheet) << "closed after the search";
    // The keyword stays in the query after the sheet has closed.
    EXPECT_EQ(page->holders()->req()->searchKeyword(), QStringLiteral("A12"));
}

// The cashier types a goods name while the list answers a filter and the
// language changes: the keyboard is kept with its focus and every letter,
// and only its texts change.
TEST_F(OrderFilterTest, the_search_sheet_keeps_what_is_typed_across_an_answer_and_a_new_language) {
    OrderLs* page = openList();
    page->filter()->openSearch();
    settle();
    auto* sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    sheet->typeSelect()->choose(4);  // goods names: typed on the system keyboard
    settle();
    sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    // Held as QPointers, so a widget that was replaced shows up as null and not as a dangling
    // pointer.
    const QPointer<KeloKeyboard> keyboard = sheet->keyboard();
    const QPointer<KeloFormSelect> select = sheet->typeSelect();
    // The callback receives the index of the letter. The word has four, so the list answer at 0
    // and the language change at 2 both leave letters to type afterwards, and lost focus would
    // lose them.
    const test::Typed typed = test::typeWhileBusy(keyboard->field(), QStringLiteral("beef"), [&](int key) {
        if (key == 0) {
            const qsizetype before = listRequests().size();
            page->holders()->req()->set(QStringLiteral("areaCodeId"), QVariantList{3});
            // Waits until the answer has been taken in, not merely until the request has gone out,
            // so the remaining letters are typed after the list has updated.
            ASSERT_TRUE(test::waitFor([&] { return listRequests().size() > before && !page->holders()->list()->loading(); }));
        }
        if (key == 2) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_FALSE(keyboard.isNull()) << "the keyboard was made anew";
    ASSERT_FALSE(select.isNull()) << "the type select was made anew";
    EXPECT_EQ(sheet->keyboard(), keyboard.data());
    EXPECT_EQ(keyboard->text(), QStringLiteral("beef"));
    // The same widgets now show English texts, which proves that they were retitled in place.
    EXPECT_EQ(keyboard->field()->lineEdit()->placeholderText(), QStringLiteral("Enter Product"));
    EXPECT_EQ(select->selected().label, QStringLiteral("Product"));
    select->openMenu();
    EXPECT_EQ(select->menuTexts(), (QStringList{"Order No.", "Desk No.", "Pickup No.", "Mobile", "Product"}));
    select->closeMenu();
    // The type menu, opened as another answer comes, stays open.
    const qsizetype before = listRequests().size();
    EXPECT_TRUE(test::selectStaysOpen(
        select, [&] { return select && select->isOpen(); },
        [&] { page->holders()->req()->set(QStringLiteral("areaCodeId"), QVariantList{5}); },
        [&] { return listRequests().size() > before && !page->holders()->list()->loading(); }));
    EXPECT_EQ(keyboard->text(), QStringLiteral("beef"));
}

// The pickup points come late: a tap on the box meanwhile waits for them and
// opens the picker with them, and a list answer while it is open keeps the
// box, so the choice still reaches the query.
TEST_F(OrderFilterTest, a_tap_while_the_pickup_points_load_opens_them_and_a_list_answer_keeps_the_box) {
    // The rule is added before the page opens because the filter asks for its points on its own.
    // The delay leaves time for the tap to land while that request is still running.
    backend.addRule({.method = "GET", .path = kAreaPath,
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 2},
                                                                  {"list", Json::array({Json::object({{"id", 3}, {"name", "东门"}, {"status", 1}, {"address", ""}}),
                                                                                        Json::object({{"id", 5}, {"name", "西门"}, {"status", 1}, {"address", ""}})})}})}}),
                     .delay = std::chrono::milliseconds(800)});
    OrderLs* page = openList();
    const QPointer<OrderAreaPickupCodeFilter> box =
        qobject_cast<OrderAreaPickupCodeFilter*>(page->filter()->control(QStringLiteral("areaPickupCode")));
    ASSERT_NE(box, nullptr);
    test::tapThroughWindow(box);
    KeloMultiPickerDialog* picker = nullptr;
    // The picker sits somewhere inside the top route, so it is searched for as a child. Null means
    // that it has not opened yet.
    const auto openPicker = [&]() -> KeloMultiPickerDialog* {
        QWidget* top = navigator->topRoute();
        return top ? top->findChild<KeloMultiPickerDialog*>() : nullptr;
    };
    ASSERT_TRUE(test::waitFor([&] { return (picker = openPicker()) != nullptr; }));
    EXPECT_EQ(picker->rowTexts(), (QStringList{"东门", "西门"})) << "opened with the points, not before them";
    EXPECT_EQ(backend.requestsTo(kAreaPath).size(), 1) << "the running load is not sent twice";

    const qsizetype before = listRequests().size();
    // Changes a different filter, so a list answer arrives while the picker is open and the box
    // behind it has every chance to be replaced.
    page->holders()->req()->set(QStringLiteral("orderType"), 1);
    ASSERT_TRUE(test::waitFor([&] { return listRequests().size() > before && !page->holders()->list()->loading(); }));
    settle();
    EXPECT_EQ(openPicker(), picker) << "the picker stays open";
    ASSERT_FALSE(box.isNull()) << "the answer made the box anew";
    EXPECT_EQ(page->filter()->control(QStringLiteral("areaPickupCode")), box.data());
    // The picker reports to the box that opened it, so the choice reaches the query as long as
    // that box is still alive.
    picker->toggleLeaf(QVariant(qint64(5)));
    picker->confirm();
    ASSERT_TRUE(test::waitFor([&] { return lastParam("areaCodeId") == u"5"; }));
    settle();
    EXPECT_EQ(box->boxText(), QStringLiteral("西门"));
}

TEST_F(OrderFilterTest, the_search_sheet_rises_above_the_system_keyboard_and_comes_down_after) {
    OrderLs* page = openList();
    page->filter()->openSearch();
    settle();
    auto* sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    sheet->typeSelect()->choose(4);  // goods names: the system keyboard types
    settle();
    sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    QWidget* window = sheet->window();
    // Measures the bottom edge of the keyboard in window coordinates. The sheet's own bottom edge
    // would not show the lift, since it stays at the window's edge.
    const auto contentBottom = [&] { return sheet->keyboard()->mapTo(window, QPoint(0, sheet->keyboard()->height())).y(); };
    // The resting position is taken after the change of type, because a keyboard with other
    // contents may have another layout.
    const int low = contentBottom();
    sheet->setKeyboardInset(260);
    settle();
    EXPECT_EQ(sheet->mapTo(window, QPoint(0, sheet->height())).y(), window->height()) << "still anchored below";
    // Window y grows downwards, so a positive difference of 260 means that the keyboard moved up
    // by exactly the inset.
    EXPECT_EQ(low - contentBottom(), 260);
    sheet->setKeyboardInset(0);
    settle();
    EXPECT_EQ(contentBottom(), low);
}

TEST_F(OrderFilterTest, the_pickup_code_box_names_one_point_or_counts_several) {
    backend.addRule({.method = "GET", .path = kAreaPath,
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 2},
                                                                  {"list", Json::array({Json::object({{"id", 3}, {"name", "东门"}, {"status", 1}, {"address", ""}}),
                                                                                        Json::object({{"id", 5}, {"name", "西门"}, {"status", 1}, {"address", ""}})})}})}})});
    OrderLs* page = openList();
    auto* box = qobject_cast<OrderAreaPickupCodeFilter*>(page->filter()->control(QStringLiteral("areaPickupCode")));
    ASSERT_NE(box, nullptr);
    // The names come from the loaded points, so both have to be there before the box text can be
    // judged.
    ASSERT_TRUE(test::waitFor([&] { return box->options().size() == 2; }));
    // With no point chosen the box shows its title.
    EXPECT_EQ(box->boxText(), QStringLiteral("自提码"));
    const auto areaQuery = backend.requestsTo(kAreaPath);
    ASSERT_FALSE(areaQuery.isEmpty());
    EXPECT_EQ(areaQuery.last().queryValue(u"pageSize"), QStringLiteral("999"));
    struct Case {
        QVariantList ids;
        const char* text;
    };
    // One known point shows its name and several show their number. Id 9 is not among the loaded
    // points, so it has no name to show and is counted as one chosen.
    for (const Case& c : {Case{{3}, "东门"}, Case{{3, 5}, "已选2个"}, Case{{9}, "已选1个"}}) {
        page->holders()->req()->set(QStringLiteral("areaCodeId"), c.ids);
        ASSERT_TRUE(test::waitFor([&] { return !page->holders()->list()->loading(); }));
        settle();
        // Looked up again after each change, and its points awaited, so the check holds whether
        // the box was kept or made anew.
        box = qobject_cast<OrderAreaPickupCodeFilter*>(page->filter()->control(QStringLiteral("areaPickupCode")));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(test::waitFor([&] { return box->options().size() == 2; }));
        EXPECT_EQ(box->boxText(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(listRequests().last().queryValue(u"areaCodeId"), QStringLiteral("9")) << "a gone point still filters";
}

TEST_F(OrderFilterTest, the_new_order_notice_counts_while_it_shows_and_a_tap_clears_it) {
    global()->isLogin = true;
    OrderLs* page = openList();
    OrderNewOrderNotice* notice = page->filter()->notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->size(), QSize(120, 40));
    EXPECT_TRUE(global()->orderNoticeActive);
    // No signal is emitted here, so the dot has to follow the shared counter itself and not a copy
    // taken earlier.
    global()->noticeNewOrderCount = 5;
    EXPECT_TRUE(notice->showsDot());
    const qsizetype before = listRequests().size();
    tapNow(notice);
    EXPECT_EQ(notice->count(), 0);
    EXPECT_FALSE(notice->showsDot());
    // The angle works as a toggle: the first tap sets 1.5 and the second returns it to 0.
    EXPECT_EQ(notice->rotation(), 1.5);
    ASSERT_TRUE(test::waitFor([&] { return listRequests().size() > before; })) << "the list restarts";
    tapNow(notice);
    EXPECT_EQ(notice->rotation(), 0) << "spins back";
    // Three different counters are filled, so that it shows which of them are cleared when the
    // page goes away.
    global()->noticeNewOrderCount = 3;
    global()->goodsBookingCount = 2;
    global()->refundRequestCount = 4;
    navigator->pop();
    // The counters are checked after the pending deletes have run, so that clean-up done by a
    // destructor is included.
    test::flushDeletes();
    EXPECT_FALSE(global()->orderNoticeActive);
    EXPECT_EQ(global()->noticeNewOrderCount, 0);
    EXPECT_EQ(global()->refundRequestCount, 0);
    EXPECT_EQ(global()->goodsBookingCount, 2) << "the booking count stays";
}

TEST_F(OrderFilterTest, screenshots_of_the_mall_and_platform_views_and_the_search_sheet) {
    // Declared outside the lambdas because each run of the steps opens a new page and stores it
    // here.
    OrderLs* page = nullptr;
    shootBothLanguages(QStringLiteral("order_filter_mall"), [&] {
        page = openList();
        // The view is switched through the query instead of a tab tap, so the row of controls must
        // follow the query alone.
        page->holders()->req()->set(QStringLiteral("isShop"), 1);
        settle();
        EXPECT_EQ(page->filter()->controlKeys(), (QStringList{"orderStatus1", "abnormalType", "calendar"}));
        EXPECT_EQ(lastParam("isShop"), QStringLiteral("1"));
    }, [&] { navigator->pop(); });
    shootBothLanguages(QStringLiteral("order_filter_platform"), [&] {
        page = openList();
        page->holders()->req()->set(QStringLiteral("orderType"), -2);
        settle();
        EXPECT_EQ(page->filter()->controlKeys(), (QStringList{"orderStatus0", "abnormalType", "vazovevSource", "calendar"}));
        ASSERT_NE(page->filter()->refundRequestButton(), nullptr);
        EXPECT_TRUE(page->filter()->refundRequestButton()->isVisible());
    }, [&] { navigator->pop(); });
    shootBothLanguages(QStringLiteral("order_search_sheet"), [&] {
        page = openList();
        page->filter()->openSearch();
        auto* sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->hint().isEmpty());
        // The sheet opens on the order number type, which uses the on-screen keys.
        EXPECT_NE(sheet->keyboard()->keyboard(), nullptr) << "order numbers: the on-screen keys";
    }, [&] {
        // Two routes are open, the sheet above the page. The sheet goes first and is deleted
        // before the page beneath it is popped.
        navigator->pop();
        test::flushDeletes();
        navigator->pop();
    });
}

}  // namespace
