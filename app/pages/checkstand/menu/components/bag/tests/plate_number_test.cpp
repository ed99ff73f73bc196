/*
 * Checks how an order's tag is counted, typed, stored and displayed, and what a change of order
 * type sets off. The helpers getAutoCode and plateKeyInsert are run over tables of inputs and
 * wanted results; the other tests build an OrderTypeAndCode header and drive it through
 * switchOrderType and editCode. The header and the tests share the sale, the cash settings, the
 * preference store and a scripted back-end, so a test prepares these first and reads the outcome
 * back from them. Several steps finish later on the event loop, hence the await and waitFor calls
 * ahead of the checks.
 */
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/clock_guard.h"
#include "pages/checkstand/menu/components/bag/code_plate_dialog.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class TagTest : public bag_test::BagScreenTest {
protected:
    // Brand 37 and store 102 join into the suffix 37102, which ends the counters' preference keys
    // and is the third part of their stored values. Changing either id here means changing those
    // literals in the tests too.
    void SetUp() override {
        BagScreenTest::SetUp();
        (void)prefs->setInt(u"KELO_BRAND_ID"_s, 37);
        (void)prefs->setInt(u"KELO_STORE_ID"_s, 102);
    }
    // Returns a reference, so a test's assignment changes the settings the header itself reads,
    // not a copy.
    CashSettings& cash() { return scope.read(globalNotifierRiver)->cashSettings; }
    // A fixed day handed to getAutoCode, so that the counter table gives the same results whatever
    // the machine's date.
    const QDate day{2026, 3, 5};
    // A menu goods and a plan that wants two of it.
    static GoodsListStruct riceTile() {
        GoodsListStruct tile;
        tile.id = 1;
        tile.name = u"Rice"_s;
        tile.stock = Number(qint64(9));
        return tile;
    }
    // goodsId 1 is the id riceTile gives its goods; the two must stay equal for the plan to name
    // something that is on the menu. With an empty bag both of the two wanted units are missing.
    static GetStoreMustPlanResp ricePlan() {
        GetStoreMustPlanGoodsItem item;
        item.goodsId = 1;
        item.specId = 10;
        item.mustNum = 2;
        item.mustType = 1;
        GetStoreMustPlanResp plan;
        plan.planId = 7;
        plan.goods = QList<GetStoreMustPlanGoodsItem>{item};
        return plan;
    }
};

// A stored counter reads count&date&brand-and-store. Without update the current count is returned,
// with update the next one: 12 read gives 0012 and stays 12, while 1 advanced gives 0002 and is
// stored as 2. Four digits are a minimum width, so 9999 advances to 10000 and is not cut or
// wrapped.
TEST_F(TagTest, daily_counter_rules) {
    const QString key = u"KELO_SELF_FETCH_AUTO_CODE37102"_s;
    struct Case {
        QString stored;  // "" : none
        bool update;
        QString tag;
        QString after;
    };
    const QList<Case> cases{
        {u""_s, false, u"0001"_s, u"1&2026-03-05&37102"_s},                   // first use of the day
        {u""_s, true, u"0001"_s, u"1&2026-03-05&37102"_s},                    // the first tag is 0001 either way
        {u"1&2026-03-05&37102"_s, true, u"0002"_s, u"2&2026-03-05&37102"_s},  // advancing
        {u"12&2026-03-05&37102"_s, false, u"0012"_s, u"12&2026-03-05&37102"_s},
        {u"5&2026-03-04&37102"_s, true, u"0001"_s, u"1&2026-03-05&37102"_s},  // yesterday's
        // Tomorrow's (the clock set back over midnight): its tags go on in that day.
        {u"6&2026-03-06&37102"_s, true, u"0007"_s, u"7&2026-03-06&37102"_s},
        {u"6&2026-03-06&37102"_s, false, u"0006"_s, u"6&2026-03-06&37102"_s},
        {u"9999&2026-03-05&37102"_s, true, u"10000"_s, u"10000&2026-03-05&37102"_s},
        {u"7&2026-03-05&11"_s, true, u"0001"_s, u"1&2026-03-05&37102"_s},     // another store
        {u"8&2026-03-05"_s, true, u"0009"_s, u"9&2026-03-05&37102"_s},        // two parts: no store to compare
        // Garbage restarts: a single part, a first part that is no number, a zero.
        {u"garbage"_s, true, u"0001"_s, u"1&2026-03-05&37102"_s},
        {u"x&2026-03-05&37102"_s, true, u"0001"_s, u"1&2026-03-05&37102"_s},
        {u"0&2026-03-05&37102"_s, false, u"0001"_s, u"1&2026-03-05&37102"_s},
        {u"&&"_s, false, u"0001"_s, u"1&2026-03-05&37102"_s},
    };
    for (const Case& c : cases) {
        // An empty entry removes the key, so the case meets a missing counter, not an empty
        // string, and nothing the case before stored carries over.
        if (c.stored.isEmpty()) (void)prefs->remove(key);
        else (void)prefs->setString(key, c.stored);
        // The call both returns the tag and rewrites the stored value, so the returned tag is
        // checked first and the store afterwards.
        EXPECT_EQ(getAutoCode(QLatin1StringView(kSelfFetchAutoCode), prefs.get(), c.update, day), c.tag) << c.stored.toStdString();
        EXPECT_EQ(prefs->getString(key).value_or(QString()), c.after) << c.stored.toStdString();
    }
    // The two order types count apart.
    (void)prefs->setString(u"KELO_EAT_IN_AUTO_CODE37102"_s, u"4&2026-03-05&37102"_s);
    // The last table row left this counter at 1, so this call moves it to 2. The dine-in counter
    // still reads 4 next, and the takeout one then advances to 3, which shows that neither touched
    // the other.
    getAutoCode(QLatin1StringView(kSelfFetchAutoCode), prefs.get(), true, day);
    EXPECT_EQ(getAutoCode(QLatin1StringView(kEatInAutoCode), prefs.get(), false, day), u"0004"_s);
    // Written off the UI thread, the advanced counter is on the disk after a flush.
    EXPECT_EQ(getAutoCode(QLatin1StringView(kSelfFetchAutoCode), prefs.get(), true, day), u"0003"_s);
    ASSERT_TRUE(prefs->flush().ok());
    // A second store opened on the same file reads what was written to disk; asking prefs again
    // would pass even if the write had never got there.
    auto reopened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
    ASSERT_TRUE(reopened.ok());
    EXPECT_EQ(reopened.value()->getString(key).value_or(QString()), u"3&2026-03-05&37102"_s);
}

// Needs no fixture: plateKeyInsert takes a text with its selection and returns a new one, without
// a widget or a sale.
TEST(TagKeys, key_sequences_keep_four_digits_and_the_cursor) {
    struct Case {
        QString start;
        int cursor;  // -1: the whole text selected
        QStringList keys;
        QString want;
    };
    const QList<Case> cases{
        {u""_s, 0, {u"7"_s}, u"7"_s},
        {u""_s, 0, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}, u"1234"_s},  // a fifth digit is refused
        {u"1234"_s, 4, {u"del"_s, u"9"_s}, u"1239"_s},
        {u"12"_s, 0, {u"del"_s}, u"12"_s},                                // del at the start does nothing
        {u"12"_s, 1, {u"del"_s}, u"2"_s},
        {u"12"_s, 1, {u"5"_s}, u"152"_s},                                 // typed at the cursor
        {u"0012"_s, -1, {u"3"_s}, u"0012"_s},                             // four characters: only del works
        {u"12"_s, -1, {u"3"_s}, u"3"_s},                                  // a selection is replaced
        {u""_s, 0, {u"del"_s, u"del"_s, u"0"_s}, u"0"_s},
        {u""_s, 0, {u"."_s, u"a"_s, u"clear"_s}, u""_s},                  // no other keys
    };
    for (const Case& c : cases) {
        // A negative cursor selects from 0 to the text's end, otherwise the selection is collapsed
        // at the cursor. For an empty text the two come to the same position.
        KeloTextEditingValue v{c.start, c.cursor < 0 ? KeloTextSelection::range(0, int(c.start.size()))
                                                      : KeloTextSelection::collapsed(c.cursor)};
        // The result, cursor included, is the input of the next key. From 1234 with the cursor at
        // 4, del leaves 123 with the cursor at 3, and 9 then lands at the end: 1239.
        for (const QString& k : c.keys) v = plateKeyInsert(v, k);
        EXPECT_EQ(v.text, c.want) << c.start.toStdString() << " " << c.keys.join(u',').toStdString();
        EXPECT_LE(v.text.size(), 4);
    }
    // Any key sequence stays within four digits.
    std::srand(7);
    // The full stop is in the list as a key that must be refused; the digit check in the loop
    // would catch it if it got into the text.
    const QStringList keys{u"0"_s, u"1"_s, u"5"_s, u"9"_s, u"del"_s, u"."_s};
    KeloTextEditingValue v{QString(), KeloTextSelection::collapsed(0)};
    for (int i = 0; i < 2000; ++i) {
        v = plateKeyInsert(v, keys[std::rand() % keys.size()]);
        // ASSERT, not EXPECT, so that a broken rule stops at the first bad step and does not
        // report up to 2000 times.
        ASSERT_LE(v.text.size(), 4);
        for (QChar ch : v.text) ASSERT_TRUE(ch.isDigit());
    }
}

TEST_F(TagTest, tag_box_by_mode_stash_and_page) {
    // The wanted texts below, No Tag and Enter, are the English ones, so the language is set
    // before any header is built.
    LocaleSettings::instance().setLocale(AppLocale::en);
    const QColor accent(0x53, 0x69, 0xF8), grey(0xC9, 0xCD, 0xD4), normal(0x27, 0x2E, 0x3B);
    struct Case {
        // Mode 0 gives orders no tag, 1 draws it from the daily counter and 2 has the cashier type
        // it. A tag of -1 means that none is set.
        qint64 mode;
        QString tag;
        bool fromStash;
        QString page;
        QString text;
        QColor color;
    };
    const QList<Case> cases{
        {0, u"-1"_s, false, {}, u"No Tag"_s, normal},
        {0, u"0012"_s, true, {}, u"0012"_s, accent},  // a recalled order keeps its tag under "No Tag"
        {1, u"0003"_s, false, {}, u"0003"_s, accent},
        {2, u"-1"_s, false, {}, u"Enter"_s, grey},
        {2, u"-1"_s, false, u"settlement"_s, u""_s, grey},
        {2, u"0007"_s, false, {}, u"0007"_s, accent},
    };
    for (const Case& c : cases) {
        cash().selfFetchOrderCodeType = c.mode;
        sale->orderType = 0;
        sale->selfFetchPlateNumber = c.tag;
        sale->selfFetchPlateFromStash = c.fromStash;
        auto* header = place(new OrderTypeAndCode(c.page, host));
        // Switching to the type the sale already has still brings the box up to date; awaiting it
        // makes sure that text and colour are read after that.
        await(header->switchOrderType(0));
        EXPECT_EQ(header->codeText(), c.text) << c.mode << " " << c.tag.toStdString();
        EXPECT_EQ(header->codeColor(), c.color) << c.mode << " " << c.tag.toStdString();
        // The header goes before the next case rewrites the sale and the settings, so no old
        // header is left to react to them.
        delete header;
    }
}

TEST_F(TagTest, start_up_assigns_counter_tags_and_the_default_order_type) {
    cash().selfFetchOrderCodeType = 1;
    cash().eatInOrderCodeType = 1;
    cash().defaultOrderType = 1;
    // Just after midnight: the counter drawn this new day is read on, not started again.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    (void)prefs->setString(u"KELO_EAT_IN_AUTO_CODE37102"_s, u"6&2026-03-01&37102"_s);
    // Building the header is enough to start the work: no switch is called here. It finishes
    // later, so the test waits for the default order type before it reads the tags. Takeout has no
    // stored counter and so begins at 0001, although dine-in is the type chosen.
    auto* header = place(new OrderTypeAndCode({}, host));
    ASSERT_TRUE(test::waitFor([&] { return sale->orderType == 1; }));
    EXPECT_EQ(sale->eatInPlateNumber, u"0006"_s);  // read, not advanced
    EXPECT_EQ(sale->selfFetchPlateNumber, u"0001"_s);
    EXPECT_EQ(menu->orderType(), 1);
    EXPECT_EQ(header->codeText(), u"0006"_s);
}

TEST_F(TagTest, typed_tag_is_padded_and_an_empty_one_refused) {
    cash().selfFetchOrderCodeType = 2;
    sale->orderType = 0;
    auto* header = place(new OrderTypeAndCode({}, host));
    await(header->switchOrderType(0));
    header->editCode();
    auto* plate = dialog<CodePlateDialog>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->size(), QSize(368, 520));
    plate->confirm();
    EXPECT_EQ(toast(), t().checkstand.plate.inputRequired);
    // Comparing the pointer shows that the very same dialog stayed, not that a new one took its
    // place.
    EXPECT_EQ(this->dialog<CodePlateDialog>(), plate);  // still open
    test::tap(plate->findChild<QWidget*>(u"plateKey_7"_s));
    plate->confirm();
    ASSERT_TRUE(test::waitFor([&] { return sale->selfFetchPlateNumber == u"0007"; }));
    EXPECT_EQ(header->codeText(), u"0007"_s);
    // On the settlement page the box takes no taps.
    auto* settlement = place(new OrderTypeAndCode(u"settlement"_s, host));
    await(settlement->switchOrderType(0));
    settlement->editCode();
    // This also needs the first dialog to have closed after its confirm, as one still open would
    // be found here.
    EXPECT_EQ(this->dialog<CodePlateDialog>(), nullptr);
}

TEST_F(TagTest, screenshot_of_tag_dialog_and_header) {
    cash().selfFetchOrderCodeType = 2;
    sale->orderType = 0;
    auto* header = place(new OrderTypeAndCode({}, host));
    header->setFixedWidth(360);
    inBothLanguages(u"tag_dialog"_s, [&] {
        // The block runs again for the other language, so the dialog left from the run before is
        // popped and its deletion flushed; otherwise the lookup below could return the old one.
        // The typed 12 is never confirmed, so the sale's tag stays as it was.
        if (auto* open = dialog<CodePlateDialog>()) KeloNavigator::pop(open);
        test::flushDeletes();
        await(header->switchOrderType(0));
        header->editCode();
        auto* d = dialog<CodePlateDialog>();
        ASSERT_NE(d, nullptr);
        d->pressKey(u"1"_s);
        d->pressKey(u"2"_s);
    });
}


TEST_F(TagTest, the_order_type_labels_keep_clear_of_their_borders_in_both_languages) {
    sale->orderType = 0;
    auto* header = place(new OrderTypeAndCode({}, host));
    header->setFixedWidth(360);
    inBothLanguages(u"order_type_switch"_s, [&] {
        auto* takeout = header->findChild<KeloButton*>(u"orderTypeTakeout"_s);
        auto* eatIn = header->findChild<KeloButton*>(u"orderTypeEatIn"_s);
        ASSERT_TRUE(takeout && eatIn);
        EXPECT_EQ(takeout->width(), eatIn->width()) << "the joined buttons stay alike";
        EXPECT_GE(takeout->width(), 59);
        // Must be the font the buttons draw with, or the measured text widths say nothing about
        // the room left. A label 50 wide needs a button of at least 66.
        const QFontMetrics metrics(KeloTheme::font(14));
        for (KeloButton* button : {takeout, eatIn})
            EXPECT_GE(button->width() - metrics.horizontalAdvance(button->text()), 16)
                << button->text().toStdString() << " keeps 8 clear of each border";
    });
    // The exact width holds for Chinese alone, so the language is set here and not left to
    // whatever the block above ended with. By the rule of 16 spare, a button of 59 has room for a
    // label of up to 43.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(header->findChild<KeloButton*>(u"orderTypeTakeout"_s)->width(), 59) << "打包 fits the designed 59";
}

TEST_F(TagTest, the_menu_button_leads_a_quick_pay_sale_back_and_the_row_still_fits_the_bag) {
    sale->orderType = 0;
    cash().orderTypeSwitcher = true;
    SettleCartType* type = scope.read(settleCartTypeProvider);
    type->set(2);
    auto* header = place(new OrderTypeAndCode({}, host));
    header->setFixedWidth(360);
    QWidget* button = header->menuButton();
    ASSERT_NE(button, nullptr);
    struct Mode {
        const char* name;
        std::function<void()> enter;
        bool shown;
    };
    // Quick Pay and the counter terminal both use type 0; the second argument, passed right after
    // desk type 2, is what tells them apart. The order of the rows therefore matters: Quick Pay
    // has to be entered from the desk.
    const QList<Mode> modes{
        {"desk terminal at the desk", [type] { type->set(2); }, false},
        {"desk terminal in Quick Pay", [type] { type->set(0, true); }, true},
        {"counter terminal", [type] { type->set(0); }, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        m.enter();
        test::flushDeletes();
        // isVisibleTo asks whether the button would show if the header did, so the answer does not
        // depend on the header's own ancestors being visible.
        EXPECT_EQ(button->isVisibleTo(header), m.shown);
    }
    // The loop ended as a counter terminal, so the desk type is set again before Quick Pay is
    // entered.
    type->set(2);
    type->set(0, true);
    inBothLanguages(u"order_type_row_quick_pay"_s, [&] {
        test::spin(std::chrono::milliseconds(20));
        ASSERT_TRUE(button->isVisibleTo(header));
        auto* box = header->findChild<QWidget*>(u"plateBox"_s);
        auto* eatIn = header->findChild<KeloButton*>(u"orderTypeEatIn"_s);
        ASSERT_TRUE(box && eatIn);
        EXPECT_EQ(button->mapTo(header, QPoint(0, 0)).x(), 12);
        // QRect's right() is left plus width minus 1: a box at 200 that is 149 wide gives 348, the
        // largest value allowed here.
        EXPECT_LE(box->geometry().right(), 360 - 12) << "the tag box keeps inside the row";
        // The point at x equal to the width is the first one past the dine-in button, so the
        // difference is the free gap between button and box.
        EXPECT_GE(box->geometry().left() - eatIn->mapTo(header, QPoint(eatIn->width(), 0)).x(), 8);
        test::expectLayoutClean(header, u"order type row in Quick Pay"_s);
    });
}

TEST_F(TagTest, switching_the_order_type_loads_its_required_items_plan_and_shows_what_is_missing) {
    const GoodsListStruct tile = riceTile();
    const GetStoreMustPlanResp plan = ricePlan();
    const QString path = u"api/store/v1/assistant/cart/get-store-must-plan"_s;
    backend.addRule({.path = path, .body = Json::object({{"code", 0}, {"msg", ""}, {"data", plan.toJson()}})});
    // The request numbers order types differently from the sale: dine-in is 1 in the sale and goes
    // out as 2, takeout is 0 in both.
    const struct {
        QString page;
        int type;
        const char* sentType;
        bool listShown;
    } cases[] = {
        {QString(), 1, "2", true},         // dine-in asks for the dine-in plan; the list opens
        {QString(), 0, "0", true},
    };
    for (const auto& c : cases) {
        // The menu's goods as the category load leaves them (this test serves
        // no menu, so each switch's reload empties them).
        sale->allGoodsList = {tile};
        auto* header = place(new OrderTypeAndCode(c.page, host));
        // Counted just before the switch, so requests from earlier cases do not matter and the
        // difference is what the switch itself asked.
        const qsizetype before = backend.requestsTo(path).size();
        EXPECT_TRUE(await(header->switchOrderType(c.type)));
        ASSERT_EQ(backend.requestsTo(path).size(), before + 1);
        EXPECT_EQ(backend.requestsTo(path).last().queryValue(u"orderType"), QString::fromLatin1(c.sentType));
        EXPECT_EQ(menu->orderType(), c.type);
        auto* list = dialog<MustGoodsListDialog>();
        EXPECT_EQ(list != nullptr, c.listShown) << c.page.toStdString() << " " << c.type;
        // A list left open would be found by the next case and make its check pass without a new
        // one having opened.
        if (list) KeloNavigator::pop(list);
        test::flushDeletes();
        delete header;
    }
    // A desk order that already holds goods keeps its plan: nothing is asked.
    sale->deskInService.id = 5;
    sale->deskInService.orderGoodsNum = 3;
    auto* header = place(new OrderTypeAndCode({}, host));
    const qsizetype before = backend.requestsTo(path).size();
    EXPECT_TRUE(await(header->switchOrderType(1)));
    EXPECT_EQ(backend.requestsTo(path).size(), before);
}

// On the settlement page the plan's own load never opens the list; a switch
// there confirms the order again with the new type, or, with required goods
// missing, closes the page so that the cashier adds them on the menu.
TEST_F(TagTest, a_switch_on_the_settlement_page_confirms_again_or_goes_back_for_required_goods) {
    const GoodsListStruct tile = riceTile();
    const GetStoreMustPlanResp plan = ricePlan();
    const QString path = u"api/store/v1/assistant/cart/get-store-must-plan"_s;
    // Still a successful answer with code 0, but its plan is a default one that names no goods; it
    // stands for a store that requires nothing, not for a failed load.
    const Json noPlan = Json::object({{"code", 0}, {"msg", ""}, {"data", GetStoreMustPlanResp{}.toJson()}});
    const Json missing = Json::object({{"code", 0}, {"msg", ""}, {"data", plan.toJson()}});

    int reloads = 0;
    QList<qint64> confirmed;
    // Builds a page with a settlement header, sets its hooks before any switch can call them, and
    // pushes it. The callbacks hold closed, reloads and confirmed by reference, so these must
    // outlive the page. closed gets a value once the page is popped, even if the page's result is
    // an empty QVariant.
    const auto settlementPage = [&](std::optional<QVariant>& closed) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* header = new OrderTypeAndCode(u"settlement"_s, page);
        v->addWidget(header);
        v->addStretch(1);
        header->setSettlementHooks({.reloadExchangeOffers = [&] {
                                        ++reloads;
                                        return Future<bool>::ready(true);
                                    },
                                    .confirmAgain = [&](qint64 t) { confirmed << t; }});
        navigator->pushPage(page, u"/settlement"_s).then(host, [&closed](const QVariant& r) { closed = r; });
        QCoreApplication::processEvents();
        return header;
    };

    // Nothing required: offers reloaded, the order confirmed as dine-in (2); the page stays.
    backend.addRule({.path = path, .body = noPlan});
    std::optional<QVariant> closed;
    OrderTypeAndCode* header = settlementPage(closed);
    EXPECT_TRUE(await(header->switchOrderType(1)));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(confirmed, QList<qint64>{2});
    EXPECT_FALSE(closed.has_value());
    EXPECT_EQ(navigator->currentRouteName(), u"/settlement"_s);

    // The plan's own load from the settlement page opens no list.
    backend.addRule({.path = path, .body = missing});
    sale->allGoodsList = {tile};
    EXPECT_TRUE(await(getMustPlan(header, u"settlement"_s)));
    EXPECT_EQ(dialog<MustGoodsListDialog>(), nullptr);
    EXPECT_TRUE(scope.read(mustPlanRequireProvider)->state());

    // Required goods missing after a switch to takeout: the page closes and nothing is confirmed.
    sale->allGoodsList = {tile};
    (void)await(header->switchOrderType(0));
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); })) << "back to the menu";
    // An absence is checked next, so a late confirmation gets 50 ms to show up first. The list
    // must still hold just the 2 from the earlier switch to dine-in.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(confirmed, QList<qint64>{2}) << "the settlement row is gone";
    // Ties the dialog to the provider's state in both directions: a list without missing goods
    // fails as well as missing goods without a list.
    EXPECT_EQ(dialog<MustGoodsListDialog>() != nullptr, scope.read(mustPlanRequireProvider)->state())
        << "the list when goods are still missing";
}

}  // namespace
