// The service-fee button, selector, fee rows and applicable-goods dialog on
// the fee holders against the fixture back-end: when the button shows and
// loads, the rows' actions by fee, charging state, desk state and situation,
// Cancel, Confirm (saved, failed, reverse checkout) and the close icon, the
// timer details opened live and read-only, the start editor sending its
// change, the goods dialog's count, total and lines, the opening line; pixel
// checks and screenshots in both languages.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "pages/desk/widgets/desk_service_fee_suitable_goods_dialog.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/desk/widgets/svc_fee_timer_time_editor.h"
#include "pages/settlement/flow/timer_source.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace fee_selector_test {

namespace sit = service_fee_situation;

// One fee of each service type from 0 to 4, with ids 1 to 5. All are joined except the minimum
// charge (type 3), and the timed fee (type 4) has charging state 0; the tests rely on this start.
const char* kFiveFees =
    R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":1,"creditDiscount":0,"id":1,"join":true,"name":"Table charge","serviceDiscount":0},)"
    R"("serviceType1":{"autoAddOrder":0,"basePrice":2.35,"cashierDiscount":0,"creditDiscount":0,"id":2,"join":true,"name":"Per guest","serviceDiscount":0},)"
    R"("serviceType2":{"autoAddOrder":0,"baseRate":10,"cashierDiscount":1,"creditDiscount":0,"goodsIds":[],"goodsType":0,"id":3,"join":true,"name":"Service rate","serviceDiscount":0,"serviceLimit":20,"serviceLimitHas":1},)"
    R"("serviceType3":{"autoAddOrder":0,"basePrice":100,"cashierDiscount":0,"creditDiscount":0,"goodsType":0,"id":4,"join":false,"name":"Minimum spend","serviceDiscount":0},)"
    R"("serviceType4":{"autoAddOrder":0,"cashierDiscount":0,"chargingState":0,"chargingTime":0,"creditDiscount":0,"id":5,"join":true,"name":"Room time","serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":0,"price":3}})";

// An answer that succeeds but names no fee.
const char* kNoFees = R"({})";

// The timer's answer for the same fee id 5, with the charging state put in for %1. Its start,
// 2025-03-03 09:10:00, is what the edit test expects to be sent back, and its end is a zero date.
QByteArray timerAnswer(qint64 state) {
    return QStringLiteral(
               R"({"autoAddOrder":0,"cashierDiscount":0,"chargingEndTime":"0000-00-00 00:00:00","chargingStartTime":"2025-03-03 09:10:00",)"
               R"("chargingState":%1,"chargingTime":65,"creditDiscount":0,"id":5,"name":"Room time","openTime":"2025-03-03 09:05:00",)"
               R"("price":12,"priceDetail":["09:10-10:15||¥12"],"serviceDiscount":0,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":2,"timeRuleOpenAfter":0,"timeStartCharging":0,)"
               R"("chargingRule":[{"chargingRule":0,"endTime":"23","exceedPrice":0,"exceedRule":0,"exceedTime":0,"fixedPrice":0,)"
               R"("ladderRule":[],"startTime":"00","unitPrice":6,"unitTime":30}]})")
        .arg(state)
        .toUtf8();
}

// Wraps `data` in the back-end's envelope; a code other than 0 carries the message "refused". Data
// that does not parse fails the test at once and yields an empty Json so that the run goes on.
Json answer(const QByteArray& data, int code = 0) {
    QByteArray text = QStringLiteral(R"({"code":%1,"msg":"%2","data":)").arg(code).arg(code ? u"refused"_s : u"ok"_s).toUtf8();
    text.append(data).append('}');
    Result<Json> j = Json::parse(text);
    EXPECT_TRUE(j) << text.toStdString();
    return j ? *j : Json();
}

// The id follows from the number, so lines with equal numbers share one: both parts of the lunch
// set get 101. `weight` matters for goods sold by weight, such as the beef.
GoodsCartStruct cartLine(const QString& name, qint64 goodsType, qint64 num, double total, double weight = 0) {
    GoodsCartStruct l;
    l.goodsId = 100 + num;
    l.goodsName = name;
    l.goodsType = goodsType;
    l.number = num;
    l.totalPrice = total;
    l.weightValue = weight;
    return l;
}

// Two decimals whatever the locale, so expected amounts can be written out: 3.3 gives "¥3.30".
QString yuan(double v) { return u"¥"_s + QString::number(v, 'f', 2); }

// Runs the real fee holders against the fixture back-end, with the rest of the app replaced by the
// callbacks of a DeskServiceFeeEnv. Dialogs open on a real route stack over a plain page.
class FeeSelectorTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        KeloScale::setScreenSize({1024, 700});
        auto e = std::make_shared<DeskServiceFeeEnv>();
        desk.id = 7;
        desk.state = 1;
        desk.diningNum = 3;
        // These callbacks read the fixture's members when called, so a test can change desk,
        // cartType or menuLines after SetUp.
        e->deskInService = [this] { return desk; };
        e->settleCartType = [this] { return cartType; };
        e->onDeskChanged = [](QObject*, std::function<void()>) {};
        // The three sources of cart lines share one list, so a test fills menuLines whatever the
        // situation.
        e->menuCartLines = [this] { return menuLines; };
        e->deskOrderLines = [this] { return menuLines; };
        e->orderReverseLines = [this] { return menuLines; };
        e->setCalculator = [](std::function<ServiceFeeMap()>) {};
        e->cartPriceInfoUpdate = [] {};
        e->shoppingBagListGet = [this] { ++bagRefreshes; };
        e->money = yuan;
        // Toasts are collected as texts instead of being shown.
        e->toast = [this](const QString& text) { toasts << text; };
        e->timers = &timers;
        // The override goes in before the test first reads a fee holder through the scope.
        scope.overrideWith(deskServiceFeeEnvProvider, e);
        scope.attachTo(&stack);
        page = new QWidget;
        stack.pushPage(page, u"/checkstand/menu"_s);
        test::showWindow(&stack, {1024, 700});
    }
    // Closes the dialogs first, then deletes the button and flushes pending deletions, so that no
    // widget of the test outlives the back-end torn down at the end.
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        // A QPointer: if the test has already deleted the button this is null, and deleting null
        // does nothing.
        delete button;
        test::flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Serves the fee list and the timer together. timerState is read here, so set it before the
    // call.
    void serveFees(const char* data = kFiveFees, int code = 0) {
        backend.addRule({.path = u"api/store/v1/assistant/desk/getServiceFee"_s, .body = answer(data, code)});
        backend.addRule({.path = u"api/store/v1/assistant/desk/getTimerInfo"_s, .body = answer(timerAnswer(timerState))});
    }
    void serveSave(int code) {
        backend.addRule({.path = u"api/store/v1/assistant/desk/saveServiceFee"_s, .body = answer("null", code)});
    }
    int requestsTo(const QString& path) const { return int(backend.requestsTo(path).size()); }
    // The body of the last request to the path, or an empty string when none was sent.
    std::string bodyTo(const QString& path) const {
        const auto sent = backend.requestsTo(path);
        return sent.isEmpty() ? std::string() : sent.last().body.toStdString();
    }
    SelectedDeskServiceFeeRp* selected() { return scope.read(selectedDeskServiceFeeRpProvider); }
    // Loads the fees as the bag's button does and waits for the timer answer.
    void loadFees(const QString& situation = sit::menu, std::optional<qint64> afterOrderId = std::nullopt) {
        // A fetch counts as done when the fee list is in; the timer's request is waited for
        // separately below.
        Future<bool> f = scope.read(deskServiceFeeInfoRpProvider)->fetch({.reverseAfterPayOrderId = afterOrderId, .situation = situation});
        EXPECT_TRUE(await(f));
        test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s) > 0; });
        // The request has been seen but its answer may still be on the way; this gives it time to
        // reach the holder.
        test::spin(std::chrono::milliseconds(50));
    }
    // Puts the button on the page and remembers it for TearDown; a test that places several
    // deletes each one itself.
    DeskServiceFeeBtn* place(DeskServiceFeeBtnSpec spec) {
        button = new DeskServiceFeeBtn(std::move(spec), page);
        button->move(20, 20);
        test::spin(std::chrono::milliseconds(20));
        return button;
    }
    // The result and the flag are shared pointers because the closing callback keeps its own copy
    // and may run after the caller's Opened is gone.
    struct Opened {
        DeskServiceFeeSelector* selector;
        std::shared_ptr<DialogResult> result;
        std::shared_ptr<bool> closed;
    };
    Opened openSelector(const QString& situation) {
        auto* s = new DeskServiceFeeSelector(situation, &scope);
        Opened o{s, std::make_shared<DialogResult>(), std::make_shared<bool>(false)};
        toDialogResult(KeloNavigator::showDialog(page, s)).then(&receiver, [o](DialogResult r) {
            *o.result = r;
            *o.closed = true;
        });
        // Lets the dialog finish opening before a test taps in it.
        test::spin(std::chrono::milliseconds(250));
        return o;
    }
    // The marks as "type:0" or "type:1" in row order; with the five fees just loaded the minimum
    // charge reads "3:0".
    QStringList tempJoins() {
        QStringList out;
        for (const auto& i : selected()->state()) out << u"%1:%2"_s.arg(i.serviceType).arg(i.tempJoin ? 1 : 0);
        return out;
    }
    // The row, scrolled into view as the cashier would drag it.
    DeskServiceFeeItem* rowOf(DeskServiceFeeSelector* s, int index) {
        // Lets a pending rebuild or layout finish before the row is looked up, so the row returned
        // is the current one.
        test::spin(std::chrono::milliseconds(20));
        // An index out of range gives null rather than a crash here.
        DeskServiceFeeItem* item = s->items().value(index);
        // The five rows overflow the list, and a tap needs the row inside the visible part.
        if (auto* scroll = s->findChild<QScrollArea*>(); scroll && item) scroll->ensureWidgetVisible(item, 0, 0);
        test::spin(std::chrono::milliseconds(20));
        return item;
    }

    AssistantDeskItem desk;
    // The reverse-checkout tests set this to 0 before they load.
    qint64 cartType = 2;
    qint64 timerState = 0;
    QList<GoodsCartStruct> menuLines;
    int bagRefreshes = 0;
    QStringList toasts;
    ManualTimerSource timers;
    KeloRouteStack stack;
    QWidget* page = nullptr;
    QPointer<DeskServiceFeeBtn> button;
    ProviderScope scope;
};

// Covers when the button asks for the fees and when it appears. In the bag, a desk in state 2 or 3
// sends no request; elsewhere the request goes out, and the button shows only if it brings fees.
TEST_F(FeeSelectorTest, the_button_shows_only_where_the_desk_has_fees_and_the_situation_allows) {
    struct Case {
        const char* what;
        QString situation;
        qint64 deskState;
        const char* fees;
        int code;
        bool shown;
        int feeRequests;
    } cases[] = {
        {"bag of an open desk with fees", sit::menu, 1, kFiveFees, 0, true, 1},
        {"bag of a desk with an order", sit::menu, 2, kFiveFees, 0, false, 0},
        {"bag of a pre-billed desk", sit::menu, 3, kFiveFees, 0, false, 0},
        {"settlement of a desk without fees", sit::settlement, 2, kNoFees, 0, false, 1},
        {"settlement when the load fails", sit::settlement, 2, kFiveFees, 1, false, 1},
        {"desk discount with fees", sit::deskDiscount, 2, kFiveFees, 0, true, 1},
    };
    for (const Case& c : cases) {
        // Counts are per case, so earlier requests must be forgotten.
        backend.clearRequests();
        desk.state = c.deskState;
        serveFees(c.fees, c.code);
        bool loaded = false;
        DeskServiceFeeBtn* b = place({.situation = c.situation, .onLoaded = [&] { loaded = true; }});
        // The condition also holds when no request has gone out, so a case that expects none does
        // not wait for a load that never comes. place() has already spun for 20 ms at this point.
        test::waitFor([&] { return loaded || requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s) == 0; },
                      std::chrono::milliseconds(c.feeRequests ? 5000 : 100));
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(b->isVisible(), c.shown) << c.what;
        EXPECT_EQ(b->isShownFlag() && b->isVisible(), c.shown) << c.what;
        EXPECT_EQ(requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s), c.feeRequests) << c.what;
        if (c.feeRequests) {
            // onLoaded fires after a failed load and after an empty one too, not only when there
            // are fees to show.
            EXPECT_TRUE(loaded) << c.what;
        }
        delete b;
        test::flushDeletes();
    }
}

// Loads five fees first so that there are rows to empty; starting from nothing would prove
// nothing.
TEST_F(FeeSelectorTest, in_a_reverse_checkout_without_fees_the_rows_are_emptied) {
    cartType = 0;
    serveFees();
    loadFees(sit::orderReverse, 88);
    ASSERT_EQ(selected()->state().size(), 5);
    // Drops the answers with five fees so that the next load gets the empty one.
    backend.clearRules();
    serveFees(kNoFees);
    bool loaded = false;
    DeskServiceFeeBtn* b = place({.situation = sit::orderReverse, .onLoaded = [&] { loaded = true; },
                                  .reverseAfterPayOrderId = 88, .diningNum = 2});
    ASSERT_TRUE(test::waitFor([&] { return loaded; }));
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(selected()->state().isEmpty());
    const auto loads = backend.requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s);
    ASSERT_FALSE(loads.isEmpty());
    // The paid order's id travels with the load as the query value afterOrderId.
    EXPECT_EQ(loads.last().queryValue(u"afterOrderId"), std::optional<QString>(u"88"_s));
}

// Runs the same tap twice, with a guard that refuses and one that agrees.
TEST_F(FeeSelectorTest, a_guard_that_says_no_opens_nothing_and_a_yes_opens_the_selector) {
    serveFees();
    for (bool allow : {false, true}) {
        bool loaded = false;
        DeskServiceFeeBtn* b = place({.situation = sit::settlement, .guard = [allow] { return allow; },
                                      .onLoaded = [&] { loaded = true; }});
        desk.state = 2;
        ASSERT_TRUE(test::waitFor([&] { return loaded; }));
        test::tap(b->button());
        test::spin(std::chrono::milliseconds(100));
        EXPECT_EQ(stack.dialogCount(), allow ? 1 : 0) << allow;
        while (stack.dialogCount() > 0) stack.pop();
        delete b;
        test::flushDeletes();
    }
}

// Builds single rows without a selector or a load. Start is offered for a timed fee whose state is
// 0 or absent, on a desk in state 1 or 2, and not in a reverse checkout; details appear for types
// 2, 3 and 4, and edit in each case.
TEST_F(FeeSelectorTest, row_actions_follow_the_fee_its_charging_state_the_desk_and_the_situation) {
    struct Case {
        const char* what;
        qint64 type;
        // An absent state must act like 0, not started.
        std::optional<qint64> charging;
        qint64 deskState;
        QString situation;
        QStringList actions;
        QString start;  // the timed fee's action line
    } cases[] = {
        {"per order", 0, std::nullopt, 1, sit::menu, {u"edit"_s}, {}},
        {"per guest", 1, std::nullopt, 1, sit::menu, {u"edit"_s}, {}},
        {"rate", 2, std::nullopt, 1, sit::menu, {u"details"_s, u"edit"_s}, {}},
        {"minimum charge", 3, std::nullopt, 2, sit::settlement, {u"details"_s, u"edit"_s}, {}},
        {"timed, not started, open desk", 4, 0, 1, sit::menu, {u"startTimer"_s, u"details"_s, u"edit"_s}, u"Start: Not Started"_s},
        {"timed, absent state, desk to pay", 4, std::nullopt, 2, sit::settlement, {u"startTimer"_s, u"details"_s, u"edit"_s}, u"Start: Not Started"_s},
        {"timed, not started, pre-billed", 4, 0, 3, sit::settlement, {u"details"_s, u"edit"_s}, u"Start: Not Started"_s},
        {"timed, not started, to clear", 4, 0, 4, sit::settlement, {u"details"_s, u"edit"_s}, u"Start: Not Started"_s},
        {"timed, not started, reverse checkout", 4, 0, 0, sit::orderReverse, {u"details"_s, u"edit"_s}, u"Start: Not Started"_s},
        {"timed, running", 4, 1, 1, sit::menu, {u"details"_s, u"edit"_s}, u"Start: 2025-03-03 09:10:00"_s},
        {"timed, paused", 4, 2, 2, sit::settlement, {u"details"_s, u"edit"_s}, u"Start: 2025-03-03 09:10:00"_s},
    };
    LocaleSettings::instance().setLocale(AppLocale::en);
    for (const Case& c : cases) {
        ServiceFeeForRender fee{.id = 9, .name = u"Fee"_s, .ruleText = u"rule"_s, .serviceType = c.type, .price = 3};
        fee.chargingState = c.charging;
        // A fee that has not started has no start time; the row then says "Not Started".
        if (c.charging.value_or(0) != 0) fee.chargingStartTime = u"2025-03-03 09:10:00"_s;
        DeskServiceFeeItem item(fee, {}, c.situation, c.deskState, yuan);
        EXPECT_EQ(item.actions(), c.actions) << c.what;
        EXPECT_EQ(item.actionLineText(), c.start) << c.what;
        auto* rule = item.findChild<QLabel*>(u"feeRule"_s);
        ASSERT_TRUE(rule);
        // Only the timed fee shows its rule text bare; the others put "Rule: " before it.
        EXPECT_EQ(rule->text(), c.type == 4 ? u"rule"_s : u"Rule: rule"_s) << c.what;
    }
}

// Checks the drawn colours by pixel: grey for an absent or 0 state, green for 1, orange for 2 and
// red for 3.
TEST_F(FeeSelectorTest, charging_states_colour_the_second_line_and_edit_is_pale) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    struct Case {
        std::optional<qint64> state;
        QColor colour;
    } cases[] = {{std::nullopt, QColor(0x86, 0x90, 0x9C)}, {0, QColor(0x86, 0x90, 0x9C)}, {1, QColor(0x00, 0xA8, 0x70)},
                 {2, QColor(0xED, 0x7B, 0x2F)},         {3, QColor(0xE3, 0x4D, 0x59)}};
    for (const Case& c : cases) {
        // The detail is made of full-block characters, so a point inside the text is solid colour
        // and not the gap between strokes.
        ServiceFeeForRender fee{.id = 5, .name = u"Room time"_s, .ruleText = u"Elapsed 1h 5m"_s, .serviceType = 4,
                                .detailText = u"██████"_s, .price = 12};
        fee.chargingState = c.state;
        DeskServiceFeeItem item(fee, {}, sit::menu, 1, yuan);
        item.setFixedWidth(440);
        test::showWindow(&item, {440, 120});
        auto* detail = item.findChild<QLabel*>(u"feeDetail"_s);
        ASSERT_TRUE(detail);
        // Four pixels in from the right edge, at mid-height, which falls on the last block.
        const QPoint at = detail->mapTo(&item, QPoint(detail->width() - 4, detail->height() / 2));
        EXPECT_EQ(test::pixel(&item, at), c.colour) << c.state.value_or(-1);
        QWidget* edit = item.action(u"edit"_s);
        ASSERT_TRUE(edit);
        bool pale = false;
        const QImage shot = edit->grab().toImage();
        for (int x = 0; x < shot.width() && !pale; ++x)
            for (int y = 0; y < shot.height() && !pale; ++y) pale = shot.pixelColor(x, y) == QColor(0xBA, 0xC3, 0xFC);
        // One pixel of the exact pale colour anywhere in the action is enough, so the test does
        // not depend on where the glyphs fall.
        EXPECT_TRUE(pale);
    }
}

// Tells the two ways out apart: Cancel undoes the marks and returns 0, the close icon leaves them
// and returns no value. Neither saves.
TEST_F(FeeSelectorTest, cancel_puts_the_marks_back_and_closes_with_0_and_the_close_icon_keeps_them) {
    serveFees();
    loadFees();
    // Taken before the selector opens; this is the state Cancel has to restore.
    const QStringList saved = tempJoins();
    Opened o = openSelector(sit::menu);
    EXPECT_EQ(o.selector->size(), QSize(480, 600));
    ASSERT_EQ(o.selector->items().size(), 5);
    // Turns a joined fee off ("0:1" to "0:0"), and the next tap turns an unjoined one on ("3:0" to
    // "3:1"), so Cancel has both directions to undo.
    test::tap(rowOf(o.selector, 0)->toggleArea());
    test::tap(rowOf(o.selector, 3)->toggleArea());
    EXPECT_NE(tempJoins(), saved);
    EXPECT_FALSE(rowOf(o.selector, 0)->radio()->isChecked());
    EXPECT_TRUE(rowOf(o.selector, 3)->radio()->isChecked());
    test::tap(o.selector->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return *o.closed; }));
    EXPECT_EQ(*o.result, DialogResult(0));
    EXPECT_EQ(tempJoins(), saved);

    Opened again = openSelector(sit::menu);
    test::tap(rowOf(again.selector, 1)->toggleArea());
    const QStringList toggled = tempJoins();
    auto* header = again.selector->findChild<KeloDialogHeader*>();
    ASSERT_TRUE(header);
    test::tap(reinterpret_cast<QWidget*>(header->closeButton()));
    ASSERT_TRUE(test::waitFor([&] { return *again.closed; }));
    // An empty result, which a caller can tell from Cancel's 0.
    EXPECT_FALSE(again.result->has_value());
    EXPECT_EQ(tempJoins(), toggled);
    EXPECT_EQ(requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s), 0);
}

// A toggle redraws only the row it changed: the other rows stay the same
// widgets, and a press held on one while another fee is toggled still taps.
TEST_F(FeeSelectorTest, a_toggle_keeps_the_other_rows_and_a_press_held_on_one_lands) {
    serveFees();
    loadFees();
    Opened o = openSelector(sit::menu);
    ASSERT_EQ(o.selector->items().size(), 5);
    // Guarded pointers turn null when a row is deleted, so a replaced row is noticed.
    QList<QPointer<DeskServiceFeeItem>> before;
    for (DeskServiceFeeItem* item : o.selector->items()) before << item;
    test::tap(rowOf(o.selector, 0)->toggleArea());
    // Carries out any deferred deletions now; a row merely waiting to be deleted would otherwise
    // still look alive.
    test::flushDeletes();
    ASSERT_EQ(o.selector->items().size(), 5);
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(before[i]) << "row " << i << " stays";
        // Compares the widgets themselves: an equal row made anew would fail.
        EXPECT_EQ(o.selector->items()[i], before[i].data()) << "row " << i << " keeps its place";
    }
    EXPECT_FALSE(rowOf(o.selector, 0)->radio()->isChecked());

    DeskServiceFeeItem* held = rowOf(o.selector, 2);
    const bool was = held->radio()->isChecked();
    QWidget* area = held->toggleArea();
    // Press and release are sent apart, so that the holder can change between them.
    QTest::mousePress(area, Qt::LeftButton, {}, area->rect().center());
    selected()->selectToggle(selected()->state().at(0).id);  // another fee toggled while the finger is down
    test::spin(std::chrono::milliseconds(20));
    ASSERT_TRUE(before[2]) << "the pressed row stays";
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->rect().center());
    test::spin(std::chrono::milliseconds(20));
    // The press began before the other fee changed, and its release must still flip this one.
    EXPECT_EQ(rowOf(o.selector, 2)->radio()->isChecked(), !was) << "the held press toggled its fee";
    // Its first toggle turned it off and the one under the held press turned it on again.
    EXPECT_TRUE(rowOf(o.selector, 0)->radio()->isChecked());
}

// A row's own fee changing under a held press (its toggle answered, a flood
// of holder changes) keeps the row and lands the press as one tap; a language
// switch sets the texts of the rows there are and the list's scroll stays.
TEST_F(FeeSelectorTest, a_changed_fee_and_a_language_switch_keep_every_row_a_held_press_and_the_scroll) {
    struct Case {
        const char* name;
        // Both counts are odd, so the fee has flipped once by the time the finger lifts.
        int changes;  // holder changes under the finger
    } cases[] = {{"its fee toggled", 1}, {"a flood of changes", 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRules();
        serveFees();
        loadFees();
        Opened o = openSelector(sit::menu);
        ASSERT_EQ(o.selector->items().size(), 5);
        // Remembers the widgets the selector has now; gone() counts those that have since been
        // deleted.
        const test::HeldWidgets held(o.selector);
        DeskServiceFeeItem* row = rowOf(o.selector, 0);
        const bool was = row->radio()->isChecked();
        // Holds a press on the row's toggle area while the changes run, then lets go and reports
        // the taps that landed.
        const auto pressed = test::pressAcross(static_cast<KeloTapArea*>(row->toggleArea()), [&] {
            for (int i = 0; i < c.changes; ++i) selected()->selectToggle(selected()->state().at(0).id);
        });
        EXPECT_TRUE(pressed.kept);
        EXPECT_EQ(pressed.taps, 1);
        // With 1 or 201 changes the mark goes from `was` to its opposite, and the tap then brings
        // it back to `was`. An even count would leave the opposite.
        EXPECT_EQ(row->radio()->isChecked(), c.changes % 2 == 1 ? was : !was) << "the changes and the tap both counted";
        EXPECT_EQ(held.gone(), 0) << "a row was made anew for its changed fee";

        QScrollBar* bar = o.selector->findChild<QScrollArea*>()->verticalScrollBar();
        // The list has to be scrollable beyond 40, or it could not be put there and the next check
        // would mean nothing.
        ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 40; }));
        const auto switched = test::scrollThenReload(bar, 40, [&] { LocaleSettings::instance().setLocale(AppLocale::en); });
        EXPECT_EQ(switched.after, 40) << "the language switch moved the list";
        EXPECT_EQ(held.gone(), 0) << "the language switch made the body anew";
        EXPECT_EQ(rowOf(o.selector, 0)->findChild<QLabel*>(u"feeRule"_s)->text().startsWith(u"Rule: "_s), true);
        // The unstarted timer's action has to survive the switch as well.
        EXPECT_TRUE(rowOf(o.selector, 4)->action(u"startTimer"_s));
        // Back to Chinese so that the next round's switch to English is a real change.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

// Goes through a refused save and an accepted one, each confirmed twice before its first answer.
// Each tap sends its own request, and only a success may close the selector.
TEST_F(FeeSelectorTest, each_confirm_saves_to_the_desk_a_refusal_keeps_it_open_and_the_first_success_closes_it_with_1) {
    serveFees();
    loadFees();
    int changed = 0;
    DeskServiceFeeBtn* b = place({.situation = sit::menu, .onChanged = [&] { ++changed; }});
    ASSERT_TRUE(test::waitFor([&] { return b->isVisible(); }));
    test::tap(b->button());
    test::spin(std::chrono::milliseconds(250));
    auto* selector = qobject_cast<DeskServiceFeeSelector*>(stack.topRoute());
    ASSERT_TRUE(selector);
    test::tap(rowOf(selector, 3)->toggleArea());  // the minimum charge on
    // Refused slowly: a second Confirm while the first save is out saves again.
    backend.addRule({.path = u"api/store/v1/assistant/desk/saveServiceFee"_s,
                     .body = answer("null", 1),
                     .delay = std::chrono::milliseconds(400)});
    // The refusal takes 400 ms, so the second tap below falls while the first save is still out.
    test::tap(selector->footer()->confirmButton());
    EXPECT_FALSE(selector->footer()->confirmButton()->isButtonDisabled()) << "Confirm stays as it is while saving";
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s) == 2; }));
    // Longer than the 400 ms delay, so both refusals are in before the dialog is checked.
    test::spin(std::chrono::milliseconds(600));
    EXPECT_EQ(stack.dialogCount(), 1);
    // A refusal keeps the mark the user set, so Confirm can simply be tried again.
    EXPECT_TRUE(rowOf(selector, 3)->radio()->isChecked());
    EXPECT_EQ(changed, 0);

    // Only the rules are cleared, not the recorded requests, so the two saves below bring the
    // count from 2 to 4.
    backend.clearRules();
    serveFees();
    backend.addRule({.path = u"api/store/v1/assistant/desk/saveServiceFee"_s,
                     .body = answer("null", 0),
                     .delay = std::chrono::milliseconds(300)});
    // The routes that must remain once the selector itself is gone.
    const int routesUnder = stack.routeCount() - 1;
    test::tap(selector->footer()->confirmButton());
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s) == 4; }));
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0 && changed > 0; }));
    // The second success arrives with the selector closed already; it must not call onChanged
    // again or pop the page beneath.
    test::spin(std::chrono::milliseconds(500));  // the second answer comes too
    EXPECT_EQ(changed, 1) << "two saves taken close the selector once";
    EXPECT_EQ(stack.routeCount(), routesUnder) << "the second save's answer closed nothing under it";
    // All five fees are sent, not just the changed one: type 3 is true because of the tap above,
    // the others as they were loaded. The desk's id 7 comes from SetUp.
    EXPECT_EQ(bodyTo(u"api/store/v1/assistant/desk/saveServiceFee"_s),
              R"({"deskId":7,"serviceType0":{"join":true},"serviceType1":{"join":true},"serviceType2":{"join":true},)"
              R"("serviceType3":{"join":true},"serviceType4":{"join":true}})");
    EXPECT_TRUE(toasts.contains(t().desk.serviceFee.feedback.saveSuccess));
}

// The order is already paid, so the choice goes into the fee holder's state and not to the desk.
TEST_F(FeeSelectorTest, in_a_reverse_checkout_confirm_keeps_the_choice_locally_and_sends_nothing) {
    cartType = 0;
    serveFees();
    ASSERT_TRUE(await(scope.read(deskServiceFeeInfoRpProvider)->fetch({.reverseAfterPayOrderId = 88, .situation = sit::orderReverse})));
    Opened o = openSelector(sit::orderReverse);
    test::tap(rowOf(o.selector, 0)->toggleArea());  // the order fee off
    test::tap(o.selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return *o.closed; }));
    // The same result as after a saved choice, so the caller handles both alike.
    EXPECT_EQ(*o.result, DialogResult(1));
    EXPECT_EQ(requestsTo(u"api/store/v1/assistant/desk/saveServiceFee"_s), 0);
    const DeskServiceFeeResp& set = scope.read(deskServiceFeeInfoRpProvider)->state();
    ASSERT_TRUE(set.serviceType0);
    // The tap's mark became the fee's own join flag on Confirm.
    EXPECT_FALSE(set.serviceType0->join);
}

// The start goes out only after the alert is confirmed.
TEST_F(FeeSelectorTest, start_timer_asks_first_and_then_starts_the_desk_timer) {
    serveFees();
    loadFees();
    backend.addRule({.path = u"api/store/v1/assistant/desk/startTimer"_s, .body = answer("null")});
    Opened o = openSelector(sit::menu);
    QWidget* start = rowOf(o.selector, 4)->action(u"startTimer"_s);
    ASSERT_TRUE(start);
    // Cancels first, then confirms, through the same action widget: the row has to be still there
    // after a cancelled alert.
    for (bool confirm : {false, true}) {
        test::tap(start);
        test::spin(std::chrono::milliseconds(250));
        auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->height(), 152);
        test::tap(confirm ? alert->footer()->confirmButton() : alert->footer()->cancelButton());
        test::spin(std::chrono::milliseconds(200));
        if (confirm) {
            // Exactly one request, which also shows that the cancelled round added none.
            ASSERT_TRUE(test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/startTimer"_s) == 1; }));
        } else {
            EXPECT_EQ(requestsTo(u"api/store/v1/assistant/desk/startTimer"_s), 0);
        }
    }
    // No time is sent with the start, only the desk's id.
    EXPECT_EQ(bodyTo(u"api/store/v1/assistant/desk/startTimer"_s), R"({"deskId":7})");
}

// Opens the details for a running timer, one not started, and one running in a reverse checkout.
// Only the first has the edit action, and the test follows it through to the changed start.
TEST_F(FeeSelectorTest, timer_details_are_read_only_unless_running_outside_a_reverse_checkout_and_edit_sends_the_new_start) {
    struct Case {
        qint64 state;
        QString situation;
        bool editable;
    } cases[] = {{1, sit::menu, true}, {0, sit::menu, false}, {1, sit::orderReverse, false}};
    for (const Case& c : cases) {
        backend.clearRules();
        backend.clearRequests();
        // Goes before serveFees(), which builds the timer's answer from it.
        timerState = c.state;
        cartType = c.situation == sit::orderReverse ? 0 : 2;
        serveFees();
        if (c.situation == sit::orderReverse) {
            ASSERT_TRUE(await(scope.read(deskServiceFeeInfoRpProvider)->fetch({.reverseAfterPayOrderId = 88, .situation = c.situation})));
            test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/getTimerInfo"_s) > 0; });
            test::spin(std::chrono::milliseconds(50));
        } else {
            loadFees(c.situation);
        }
        Opened o = openSelector(c.situation);
        test::tap(rowOf(o.selector, 4)->action(u"details"_s));
        test::spin(std::chrono::milliseconds(250));
        auto* details = qobject_cast<DeskServiceFeeTimerInfoDialog*>(stack.topRoute());
        ASSERT_TRUE(details) << c.state;
        // editAction() is null in a read-only dialog, so the pointer itself tells whether Edit is
        // offered.
        EXPECT_EQ(details->editAction() != nullptr, c.editable) << c.state << c.situation.toStdString();
        // The label may end in either kind of colon; the last alternative accepts the opening time
        // under any label.
        EXPECT_TRUE(details->rowTexts().contains(u"开台时间:|2025-03-03 09:05:00"_s) ||
                    details->rowTexts().contains(u"开台时间：|2025-03-03 09:05:00"_s) ||
                    details->rowTexts().join(u',').contains(u"2025-03-03 09:05:00"_s));
        if (c.editable) {
            // Without this rule the start change would have no answer and the editor would not
            // close.
            backend.addRule({.path = u"api/store/v1/assistant/desk/modifyTimer"_s, .body = answer("null")});
            test::tap(details->editAction());
            test::spin(std::chrono::milliseconds(250));
            auto* editor = qobject_cast<SvcFeeWithTimerTimeEditor*>(stack.topRoute());
            ASSERT_TRUE(editor);
            // Nothing is picked, so the editor sends the start it was given, the one in
            // timerAnswer().
            test::tap(editor->footer()->confirmButton());
            ASSERT_TRUE(test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/modifyTimer"_s) == 1; }));
            EXPECT_EQ(bodyTo(u"api/store/v1/assistant/desk/modifyTimer"_s), R"({"deskId":7,"time":"2025-03-03 09:10:00"})");
            // The fees load anew and the details follow the new timer answer.
            ASSERT_TRUE(test::waitFor([&] { return requestsTo(u"api/store/v1/assistant/desk/getServiceFee"_s) == 2; }));
            // The editor has closed by itself and left the same details dialog on top, not a new
            // one.
            ASSERT_TRUE(test::waitFor([&] { return stack.topRoute() == details; }));
        }
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
}

// The count is 3 + 1 + 2 = 6 and the total 3.30 + 13.97 + 40.10 = 57.37. Beef shows its weight,
// x1.5, but counts as 1, and the parts of the set are listed without money and left out of the
// count.
TEST_F(FeeSelectorTest, applicable_goods_count_total_and_lines) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    GoodsCartStruct tea = cartLine(u"Jasmine tea"_s, 0, 3, 3.30);
    tea.specName = u"Large"_s;
    tea.attrStruct = QList<GoodsCartExtra>{GoodsCartExtra{.name = u"Less ice"_s}};
    GoodsCartStruct meat = cartLine(u"Beef"_s, 2, 1, 13.97, 1.5);
    GoodsCartStruct set = cartLine(u"Lunch set"_s, 1, 2, 40.10);
    set.subCartItem = QList<GoodsCartStruct>{cartLine(u"Rice"_s, 0, 1, 0), cartLine(u"Soup"_s, 0, 1, 0)};
    // Puts the goods straight into the holder, so no load or pricing is needed.
    selected()->rateSuitableGoods = {tea, meat, set};
    selected()->minChargeSuitableGoods = {};
    DeskServiceFeeSuitableGoodsDialog rate(2, &scope);
    EXPECT_EQ(rate.size(), QSize(480, 354));
    EXPECT_EQ(rate.countText(), u"6 applicable items"_s);
    EXPECT_EQ(rate.totalText(), u"Original: ¥57.37"_s);
    const QStringList lines = {u"Jasmine tea|x3|¥3.30"_s, u"Beef|x1.5|¥13.97"_s, u"Lunch set|x2|¥40.10"_s,
                               u"Rice|x1|"_s, u"Soup|x1|"_s};
    EXPECT_EQ(rate.lineTexts(), lines);
    // The spec comes first, then the attribute; this line has no add-ons.
    EXPECT_EQ(deskSuitableGoodsOptions(tea), u"Large/Less ice"_s);

    // A language switch sets the texts on the widgets there are: the list and its scroll stay.
    test::showWindow(&rate, {480, 354});
    // Starts holding once the dialog is shown, so each widget present before the switch is
    // watched.
    const test::HeldWidgets held(&rate);
    const QPointer<QScrollArea> list = rate.findChild<QScrollArea*>();
    ASSERT_TRUE(list);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();
    EXPECT_EQ(held.gone(), 0) << "the language switch made the dialog's body anew";
    EXPECT_TRUE(list);
    // The count is text in the new language, while the lines below hold names and figures that
    // must not change.
    EXPECT_EQ(rate.countText(), t().desk.serviceFee.suitableGoods.totalCount(6));
    EXPECT_EQ(rate.lineTexts(), lines);
    // The dialog made next is checked against English texts.
    LocaleSettings::instance().setLocale(AppLocale::en);

    // Type 3 reads the other list, which is empty: it must not show the rate fee's goods, and its
    // total is a formatted zero.
    DeskServiceFeeSuitableGoodsDialog none(3, &scope);
    EXPECT_EQ(none.countText(), u"0 applicable items"_s);
    EXPECT_EQ(none.totalText(), u"Original: ¥0.00"_s);
    EXPECT_TRUE(none.lineTexts().isEmpty());
}

// The second case has a creation time that cannot be read: the labels stay, with an empty date and
// an empty duration after them.
TEST_F(FeeSelectorTest, the_opening_line_drops_the_year_and_shows_the_served_time) {
    DeskOrderDetail order = DeskOrderDetail::empty();
    struct Case {
        QString createTime;
        QString zh, en;
    } cases[] = {
        {u"2025-03-03 09:05:00"_s, u"开台时间：03-03 09:05:00   已耗时 1小时0分钟"_s, u"Opened: 03-03 09:05:00   Elapsed: 1h 0m"_s},
        {u"2025-"_s, u"开台时间：   已耗时 "_s, u"Opened:    Elapsed: "_s},
    };
    // A fixed clock one hour after the opening makes the elapsed time exactly 1h 0m.
    const QDateTime now = QDateTime::fromString(u"2025-03-03 10:05:00"_s, u"yyyy-MM-dd HH:mm:ss"_s);
    for (const Case& c : cases) {
        order.createTime = c.createTime;
        // The line takes the creation time from the detail repository, so the order goes in before
        // each widget is made.
        scope.read(deskDetailRepositoryProvider)->setState(order);
        LocaleSettings::instance().setLocale(AppLocale::zh);
        DeskOpenTime zh({}, page, [now] { return now; });
        EXPECT_EQ(zh.lineText(), c.zh);
        LocaleSettings::instance().setLocale(AppLocale::en);
        DeskOpenTime en(u"settlement"_s, page, [now] { return now; });
        EXPECT_EQ(en.lineText(), c.en);
    }
}

// Walks through the button, the selector, the goods dialog and the start alert in each language,
// saving a picture and checking the layout at each stop.
TEST_F(FeeSelectorTest, screenshots_in_both_languages) {
    // A plain line with options, a weighed one and a set with two parts, so the goods picture
    // shows each kind of line.
    menuLines = {cartLine(u"Jasmine tea"_s, 0, 3, 3.30), cartLine(u"Beef"_s, 2, 1, 13.97, 1.5)};
    menuLines[0].specName = u"Large"_s;
    menuLines[0].attrStruct = QList<GoodsCartExtra>{GoodsCartExtra{.name = u"Less ice"_s}};
    GoodsCartStruct set = cartLine(u"Lunch set"_s, 1, 2, 40.10);
    set.subCartItem = QList<GoodsCartStruct>{cartLine(u"Rice"_s, 0, 1, 0), cartLine(u"Soup"_s, 0, 1, 0)};
    menuLines << set;
    DeskOrderDetail order = DeskOrderDetail::empty();
    order.createTime = u"2025-03-03 09:05:00"_s;
    scope.read(deskDetailRepositoryProvider)->setState(order);
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        backend.clearRules();
        // A running timer for the first three pictures.
        timerState = 1;
        serveFees();
        loadFees();
        const QString tag = QLatin1StringView(suffix);
        // Names the file after the picture and the language, for example
        // service_fee_button_zh.png.
        auto shoot = [&](const QString& name) {
            // Waits for opening movements to end, so that the picture shows the settled state.
            test::spin(std::chrono::milliseconds(300));
            EXPECT_TRUE(stack.grab().save(dir + u'/' + name + u'_' + tag + u".png"));
            test::expectLayoutClean(&stack, name + u'_' + tag);
        };
        // The bag's opening line and the fee button under it.
        auto* line = new DeskOpenTime({}, page, [] { return QDateTime(QDate(2025, 3, 3), QTime(10, 10)); });
        line->setGeometry(20, 80, 336, 50);
        line->show();
        DeskServiceFeeBtn* b = place({.situation = sit::menu});
        ASSERT_TRUE(test::waitFor([&] { return b->isVisible(); }));
        // Lets the button take the size of its text in this language before the picture is taken.
        b->adjustSize();
        shoot(u"service_fee_button"_s);
        Opened o = openSelector(sit::menu);
        shoot(u"service_fee_selector"_s);
        // Row 2 is the rate fee, whose details are the applicable goods.
        test::tap(rowOf(o.selector, 2)->action(u"details"_s));
        auto* goods = qobject_cast<DeskServiceFeeSuitableGoodsDialog*>(stack.topRoute());
        ASSERT_TRUE(goods);
        shoot(u"service_fee_goods"_s);
        // Closes the goods dialog alone; the loop below then closes the selector under it.
        stack.pop();
        test::spin(std::chrono::milliseconds(250));
        while (stack.dialogCount() > 0) stack.pop();
        test::spin(std::chrono::milliseconds(250));
        // The Start Timer alert over a selector whose timed fee has not started.
        backend.clearRules();
        // The start action is offered only while the timer has not started, so the fees are served
        // and loaded again in that state.
        timerState = 0;
        serveFees(QByteArray(kFiveFees).constData());
        loadFees();
        Opened pending = openSelector(sit::menu);
        test::tap(rowOf(pending.selector, 4)->action(u"startTimer"_s));
        shoot(u"service_fee_start_timer"_s);
        while (stack.dialogCount() > 0) stack.pop();
        // The page lives on through both languages, so the line and the button must go or the
        // first language's would show in the second's pictures.
        delete line;
        delete b;
        test::flushDeletes();
    }
}

// The fee list scrolled down while the fees are read again and another fee
// is toggled: the list stays where it was, on the same scroll bar.
TEST_F(FeeSelectorTest, the_fee_list_keeps_its_place_across_a_reload_and_a_toggle) {
    serveFees();
    loadFees();
    Opened o = openSelector(sit::menu);
    ASSERT_EQ(o.selector->items().size(), 5);
    auto* scroll = o.selector->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // If everything fitted there would be no scrolling, and the checks below would pass without
    // testing anything.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 40; })) << "the five fees do not overflow the list";
    // Near the end but not at it, so a list that jumps to either end is noticed.
    const int to = bar->maximum() - 10;
    bool answered = false;
    const test::Scrolled reloaded = test::scrollThenReload(
        bar, to,
        [&] {
            // The answer only sets a flag; the condition passed after it makes the helper wait for
            // that flag before it reads the position again.
            scope.read(deskServiceFeeInfoRpProvider)->fetch({.situation = sit::menu}).then(&receiver, [&](bool) { answered = true; });
        },
        [&] { return answered; });
    // Without an answer the reload has not happened, and an unchanged position would say nothing.
    ASSERT_TRUE(reloaded.arrived);
    EXPECT_EQ(reloaded.after, reloaded.before) << "the reload moved the list";
    // The toggled fee is the first row, above the visible part, where a change in height would
    // push the list.
    const test::Scrolled toggled = test::scrollThenReload(bar, to, [&] { selected()->selectToggle(selected()->state().at(0).id); });
    EXPECT_EQ(toggled.after, toggled.before) << "a toggle moved the list";
}

}  // namespace fee_selector_test
