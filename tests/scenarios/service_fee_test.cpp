// A table's service fees, chosen on the menu that serves it: the fee
// selector lists the store's five fees, among them the private room's rate
// fee (10 % of the dishes' original price, at most 20) and minimum spend
// (topped up to 100); the timed fee's timer is started from its row;
// the rate fee and the minimum spend are chosen and saved: the first save is
// refused by the back-end and said so, the selector stays with the choice,
// and Confirm again saves it to the table.
#include "demo_seed.h"
#include "desk_number_steps.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "i18n/translations.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/desk/widgets/svc_fee_timer_time_editor.h"
#include "widgets/common/kelo_navigator.h"

#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"

#include <QLabel>
#include <QScrollArea>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kSavePath = u"api/store/v1/assistant/desk/saveServiceFee"_s;
const QString kTimerPath = u"api/store/v1/assistant/desk/startTimer"_s;

class ServiceFees : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The texts of a fee row, top to bottom.
    static QStringList rowTexts(const DeskServiceFeeItem* row) {
        QStringList texts;
        for (const QLabel* label : row->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts << label->text();
        return texts;
    }
    // The selector's row of the fee `name`.
    static DeskServiceFeeItem* feeRow(const DeskServiceFeeSelector* selector, const QString& name) {
        for (DeskServiceFeeItem* row : selector->items())
            if (rowTexts(row).contains(name)) return row;
        return nullptr;
    }
};

TEST_F(ServiceFees, the_room_fees_are_chosen_and_the_timer_started_on_the_table_menu) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();

    // A01 opened for two: the menu serving it.
    DeskItem* tile = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (tile = deskPanelTile(u"A01"_s)) != nullptr; }, kPatience)) << shown().toStdString();
    const qint64 deskId = tile->desk()->id;
    terminal().tap(tile, u"the tile of A01"_s);
    OpenDeskDialog* open = nullptr;
    const QString walkIn = u"非预订客户开台"_s;
    ASSERT_TRUE(test::waitFor([&] {
        return (open = terminal().findShown<OpenDeskDialog>()) != nullptr || terminal().shownTexts().contains(walkIn);
    }, kPatience)) << shown().toStdString();
    if (!open) {
        terminal().tapText(walkIn);
        ASSERT_TRUE(test::waitFor([&] { return (open = terminal().findShown<OpenDeskDialog>()) != nullptr; }, kPatience));
    }
    terminal().tap(open->plusButton(), u"the party size's plus"_s);
    terminal().tap(open->confirmButton(), u"the dialog's Open"_s);
    terminal().expectNotLoading(u"after opening A01"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu serving A01"_s);

    // The bag of the new table shows its opening time and, its fees
    // fetched, the service fee button.
    ASSERT_TRUE(terminal().waitUntil([&] {
        DeskOpenTime* openLine = terminal().findShown<DeskOpenTime>();
        DeskServiceFeeBtn* fees = terminal().findShown<DeskServiceFeeBtn>();
        return openLine && !openLine->openTimeText().isEmpty() && fees && fees->isShownFlag() && fees->button() &&
               CashierTerminal::shownAndReachable(fees->button()) &&
               !store().sent(u"api/store/v1/assistant/desk/getServiceFee"_s).isEmpty();
    }, u"the table's bag"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"with the table's bag"_s);

    // Two pearl milk teas in the bag: 24.00 of dishes. (The bag's first
    // refresh after the opening can still take back a dish tapped at once:
    // the cashier taps it again.)
    const auto teas = [&](int n) { return terminal().bagLines().contains(u"珍珠奶茶 |  | x "_s + QString::number(n)); };
    terminal().tapGoods(u"珍珠奶茶"_s);
    if (!test::waitFor([&] { return teas(1); }, std::chrono::seconds(3))) terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return teas(1); }, kPatience)) << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return teas(2); }, kPatience)) << terminal().bagLines().join(u'\n').toStdString();

    // The selector: the five fees, the room's priced from the bag.
    DeskServiceFeeBtn* button = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (button = terminal().findShown<DeskServiceFeeBtn>()) && button->button(); },
                                     u"the service fee button"_s)) << shown().toStdString();
    terminal().tap(button->button(), u"Service Fee"_s);
    DeskServiceFeeSelector* selector = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (selector = terminal().findShown<DeskServiceFeeSelector>()) &&
                                                  selector->items().size() == 5; },
                                     u"the fee selector"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"in the fee selector"_s);
    // The rows are made anew whenever the fees change: each is found again.
    const auto row = [&](const QString& name) { return feeRow(selector, name); };
    const auto texts = [&](const QString& name) {
        DeskServiceFeeItem* r = row(name);
        return r ? rowTexts(r).join(u" | ") : QString();
    };
    ASSERT_TRUE(row(u"包间服务费"_s) && row(u"包间低消"_s) && row(u"计时费"_s)) << shown().toStdString();
    EXPECT_TRUE(texts(u"包间服务费"_s).contains(u"10%服务费-商品原价"_s)) << texts(u"包间服务费"_s).toStdString();
    EXPECT_TRUE(texts(u"包间服务费"_s).contains(u"最多￥20"_s)) << texts(u"包间服务费"_s).toStdString();
    EXPECT_TRUE(texts(u"包间低消"_s).contains(u"补齐金额￥100-商品原价"_s)) << texts(u"包间低消"_s).toStdString();
    // Priced from the bag's 24.00: 2.40, and 76.00 to reach the minimum spend.
    EXPECT_TRUE(terminal().waitUntil([&] {
        const QStringList rate = texts(u"包间服务费"_s).split(u" | "_s);
        const QStringList minimum = texts(u"包间低消"_s).split(u" | "_s);
        return rate.contains(u"￥2.4"_s) && rate.contains(u"商品原价 ￥24"_s) && minimum.contains(u"￥76"_s);
    }, u"the room fees priced"_s)) << texts(u"包间服务费"_s).toStdString() << " / " << texts(u"包间低消"_s).toStdString();
    EXPECT_FALSE(row(u"包间服务费"_s)->radio()->isChecked());
    EXPECT_FALSE(row(u"包间低消"_s)->radio()->isChecked());
    EXPECT_TRUE(row(u"包间服务费"_s)->actions().contains(u"details"_s));
    terminal().screenshot(u"service_fee_selector"_s);

    // The timed fee's timer, started from its row.
    ASSERT_TRUE(row(u"计时费"_s)->actions().contains(u"startTimer"_s)) << row(u"计时费"_s)->actions().join(u", ").toStdString();
    EXPECT_EQ(row(u"计时费"_s)->actionLineText(), u"计时开始：待计时"_s);
    // The timed fee is the last row, below the fold: the list is scrolled to it.
    const auto scrollTo = [&](const QString& name) {
        for (QWidget* w = row(name); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(row(name));
                break;
            }
    };
    // Scrolled to again until it shows: a priced answer may make the row anew,
    // or lay the list out after the scroll, and leave it below the fold.
    ASSERT_TRUE(terminal().waitUntil([&] {
        scrollTo(u"计时费"_s);
        QWidget* start = row(u"计时费"_s)->action(u"startTimer"_s);
        return start && CashierTerminal::shownAndReachable(start);
    }, u"the timed fee's Start Timer scrolled into view"_s));
    terminal().tap(row(u"计时费"_s)->action(u"startTimer"_s), u"Start Timer"_s);
    ASSERT_TRUE(terminal().waitText(u"确定现在开始计时吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kTimerPath).size() == 1; }, u"the timer start"_s));
    EXPECT_EQ(bodyOf(store().sent(kTimerPath).first())[u"deskId"].toInt(), deskId);
    ASSERT_TRUE(terminal().waitUntil([&] {
        DeskServiceFeeItem* timed = row(u"计时费"_s);
        return timed && !timed->actions().contains(u"startTimer"_s) && timed->actionLineText().startsWith(u"计时开始："_s) &&
               timed->actionLineText() != u"计时开始：待计时"_s;
    }, u"the timer running"_s)) << shown().toStdString();
    EXPECT_TRUE((*store().demo().findDesk(deskId))[u"timerStart"].isString());

    // The room fees chosen; the first save is refused and the selector stays.
    scrollTo(u"包间服务费"_s);
    terminal().tap(row(u"包间服务费"_s)->toggleArea(), u"the rate fee"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return row(u"包间服务费"_s) && row(u"包间服务费"_s)->radio()->isChecked(); },
                                     u"the rate fee ticked"_s));
    scrollTo(u"包间低消"_s);
    terminal().tap(row(u"包间低消"_s)->toggleArea(), u"the minimum spend"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        DeskServiceFeeItem* r = row(u"包间服务费"_s);
        DeskServiceFeeItem* m = row(u"包间低消"_s);
        return r && m && r->radio()->isChecked() && m->radio()->isChecked();
    }, u"both ticked"_s));
    injectFault(store(), "POST", kSavePath, StoreFault::refusal);
    terminal().tap(selector->footer()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kSavePath).size() == 1; }, u"the refused save"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused save"_s);
    ASSERT_EQ(terminal().findShown<DeskServiceFeeSelector>(), selector) << "the selector stays";
    EXPECT_TRUE(row(u"包间服务费"_s) && row(u"包间服务费"_s)->radio()->isChecked());
    EXPECT_TRUE(row(u"包间低消"_s) && row(u"包间低消"_s)->radio()->isChecked());
    EXPECT_FALSE((*store().demo().findDesk(deskId))[u"serviceJoin"][u"2"].toBool());

    // Confirm again, once it is no longer greyed: saved to the table.
    ASSERT_TRUE(terminal().waitUntil([&] { return !selector->footer()->confirmButton()->isButtonDisabled(); },
                                     u"Confirm ready again"_s));
    terminal().tap(selector->footer()->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskServiceFeeSelector>() == nullptr; },
                                     u"the selector closes"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the save"_s);
    const Json saved = bodyOf(store().sent(kSavePath).last());
    EXPECT_EQ(saved[u"deskId"].toInt(), deskId);
    EXPECT_TRUE(saved[u"serviceType2"][u"join"].toBool());
    EXPECT_TRUE(saved[u"serviceType3"][u"join"].toBool());
    EXPECT_TRUE(saved[u"serviceType0"][u"join"].toBool()) << "the per-order fee stays chosen";
    const Json& join = (*store().demo().findDesk(deskId))[u"serviceJoin"];
    EXPECT_TRUE(join[u"2"].toBool());
    EXPECT_TRUE(join[u"3"].toBool());
}

// The timer started, its start moved and the fees saved, each answer lost
// after the store took it: never a failure; the selector reads the table's
// fees again and shows them as the store holds them, saying so, and each
// change stands once at the store.
KELO_LOSES_ANSWERS(ServiceFees, a_timer_started_moved_and_fees_saved_with_their_answers_lost_show_the_stores_fees,
                   {"POST", u"api/store/v1/assistant/desk/startTimer"},
                   {"POST", u"api/store/v1/assistant/desk/modifyTimer"},
                   {"POST", u"api/store/v1/assistant/desk/saveServiceFee"});
TEST_F(ServiceFees, a_timer_started_moved_and_fees_saved_with_their_answers_lost_show_the_stores_fees) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    OpenDeskDialog* open = openDialogOfTable(terminal(), u"A01"_s);
    ASSERT_TRUE(open) << shown().toStdString();
    terminal().tap(open->confirmButton(), u"the dialog's Open"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu serving A01"_s);
    DeskServiceFeeBtn* button = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        return (button = terminal().findShown<DeskServiceFeeBtn>()) && button->button() &&
               CashierTerminal::shownAndReachable(button->button());
    }, u"the service fee button"_s))
        << shown().toStdString();
    terminal().tap(button->button(), u"Service Fee"_s);
    DeskServiceFeeSelector* selector = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (selector = terminal().findShown<DeskServiceFeeSelector>()) && selector->items().size() == 5; },
        u"the fee selector"_s))
        << shown().toStdString();
    const auto row = [&](const QString& name) { return feeRow(selector, name); };
    const auto into = [&](const QString& name, const QString& action) {
        QWidget* w = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] {
            DeskServiceFeeItem* r = row(name);
            for (QWidget* p = r; p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) {
                    area->ensureWidgetVisible(r);
                    break;
                }
            w = r ? (action.isEmpty() ? r->toggleArea() : r->action(action)) : nullptr;
            return w && CashierTerminal::shownAndReachable(w);
        }, name + u' ' + action))
            << shown().toStdString();
        return w;
    };
    const qint64 deskId = kHallTable;
    const QString unknown = t().desk.serviceFee.feedback.outcomeUnknown;
    // The request sent once, its lost answer told (after the notice of the step before has gone).
    const auto toldUnknown = [&](const QString& path, const QString& what) {
        const QStringList toasts = toastsUntil(
            terminal(), [&] { return sentFromHere(store(), path) == 1 && terminal().toast() == unknown; }, what);
        EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
        terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the notice gone"_s);
    };

    // Start Timer, lost: the timer runs at the store and the row shows it running.
    injectFault(store(), "POST", kTimerPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(into(u"计时费"_s, u"startTimer"_s), u"Start Timer"_s);
    ASSERT_TRUE(terminal().waitText(u"确定现在开始计时吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_NO_FATAL_FAILURE(toldUnknown(kTimerPath, u"the start told unknown"_s));
    EXPECT_TRUE(terminal().waitUntil([&] {
        DeskServiceFeeItem* timed = row(u"计时费"_s);
        return timed && !timed->actions().contains(u"startTimer"_s);
    }, u"the timer running on its row"_s));
    const QString started = (*store().demo().findDesk(deskId))[u"timerStart"].toString();
    EXPECT_FALSE(started.isEmpty());
    EXPECT_EQ(sentFromHere(store(), kTimerPath), 1);

    // Its start moved, lost: the store holds the start sent; the editor stays for Cancel.
    terminal().tap(into(u"计时费"_s, u"details"_s), u"the timed fee's details"_s);
    auto* info = waitShownOf<DeskServiceFeeTimerInfoDialog>(terminal(), u"the timer's details"_s);
    ASSERT_TRUE(info && info->editAction());
    terminal().tap(info->editAction(), u"the start's Edit"_s);
    auto* editor = waitShownOf<SvcFeeWithTimerTimeEditor>(terminal(), u"the start's editor"_s);
    ASSERT_TRUE(editor);
    const QString modify = u"api/store/v1/assistant/desk/modifyTimer"_s;
    injectFault(store(), "POST", modify, StoreFault::dropped, {.storeActs = true});
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_NO_FATAL_FAILURE(toldUnknown(modify, u"the move told unknown"_s));
    ASSERT_EQ(sentFromHere(store(), modify), 1);
    EXPECT_EQ((*store().demo().findDesk(deskId))[u"timerStart"].toString(), bodyOf(store().sent(modify).last())[u"time"].toString());
    while (terminal().findShown<SvcFeeWithTimerTimeEditor>() || terminal().findShown<DeskServiceFeeTimerInfoDialog>()) {
        QWidget* top = terminal().findShown<SvcFeeWithTimerTimeEditor>();
        if (!top) top = terminal().findShown<DeskServiceFeeTimerInfoDialog>();
        KeloNavigator::pop(top);
        ASSERT_TRUE(terminal().waitUntil([&] { return !top->isVisible(); }, u"a dialog closed"_s));
    }

    // The rate fee chosen and saved, lost: the selector stays, its rows as
    // the store holds them (the fee chosen); Confirm again closes it.
    terminal().tap(into(u"包间服务费"_s, QString()), u"the rate fee"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return row(u"包间服务费"_s) && row(u"包间服务费"_s)->radio()->isChecked(); },
                                     u"the rate fee ticked"_s));
    injectFault(store(), "POST", kSavePath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(selector->footer()->confirmButton(), u"Confirm"_s);
    ASSERT_NO_FATAL_FAILURE(toldUnknown(kSavePath, u"the save told unknown"_s));
    EXPECT_TRUE((*store().demo().findDesk(deskId))[u"serviceJoin"][u"2"].toBool());
    ASSERT_EQ(terminal().findShown<DeskServiceFeeSelector>(), selector) << "the selector stays";
    EXPECT_TRUE(terminal().waitUntil([&] { return row(u"包间服务费"_s) && row(u"包间服务费"_s)->radio()->isChecked(); },
                                     u"the store's choice shown"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !selector->footer()->confirmButton()->isButtonDisabled(); },
                                     u"Confirm ready again"_s));
    terminal().tap(selector->footer()->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DeskServiceFeeSelector>() == nullptr; },
                                     u"the selector closes"_s));
    EXPECT_TRUE((*store().demo().findDesk(deskId))[u"serviceJoin"][u"2"].toBool());
    terminal().expectSettled(u"on the menu serving A01"_s);
}

}  // namespace
}  // namespace kelo::scenario
