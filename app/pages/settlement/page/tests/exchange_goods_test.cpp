// Add-on deals: the limits and texts of an offer, the count keypad, and the
// offer and add dialogs working on copies until Confirm.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_dialog.h"

using namespace kelo;

namespace {

// Builds add-on offers in memory and runs them through the limit and text functions, then through
// the two exchange dialogs on the page stack. Each dialog test opens a dialog on the current page,
// takes it back as the stack's top route, drives it by keys or taps, and reads the outcome. The
// offer dialog writes to the held offers in side, while the add dialog hands its offer to a
// callback. Spins between steps let queued events run before a value is read.
SaleExchangeGoodsListItem offer(qint64 limit, qint64 stock, bool attributes = false) {
    SaleExchangeGoodsListItem o;
    o.goodsId = 9;
    o.goodsName = QStringLiteral("招牌奶茶");
    o.specId = 1;
    o.specName = QStringLiteral("大杯");
    o.exchangePrice = 9.9;
    o.price = 16;
    o.limitNum = limit;
    o.stock = stock;
    o.num = 0;
    // One attribute group with two values: 31 is selected and 32 has no stock. The choice is held
    // twice, as the selected flag inside attributeList and as a copy in selectedAttrs, so a change
    // of value has to update both.
    if (attributes) {
        GoodsExtraList sugar;
        sugar.id = 3;
        sugar.name = QStringLiteral("甜度");
        GoodsExtraStruct a, b;
        a.id = 31;
        a.name = QStringLiteral("少糖");
        a.selected = true;
        b.id = 32;
        b.name = QStringLiteral("无糖");
        b.stock = 0;
        b.stockType = 1;  // sold out, still choosable
        sugar.values = {a, b};
        o.attributeList = {sugar};
        o.selectedAttrs = QList<GoodsExtraStruct>{a};
    }
    return o;
}

// Adds nothing to the shared settlement fixture; it gives these tests a suite name of their own.
class ExchangeGoodsTest : public test::SettlementScreenTest {};

}  // namespace

TEST_F(ExchangeGoodsTest, limits_texts_and_the_count_keypad) {
    struct LimitCase {
        qint64 limit, stock, expected;
    };
    // A limit of 0 means the offer sets none, so the stock decides: 0/5 gives 5. Otherwise the
    // smaller number wins: 3/2 gives 2 and 3/10 gives 3. With 0/0 the result is 0, so an empty
    // stock is not read as unlimited.
    for (const LimitCase& c : {LimitCase{0, 5, 5}, LimitCase{3, 2, 2}, LimitCase{3, 10, 3}, LimitCase{0, 0, 0}})
        EXPECT_EQ(exchangeLimit(offer(c.limit, c.stock)), c.expected) << c.limit << '/' << c.stock;

    SaleExchangeGoodsListItem o = offer(0, 5, true);
    // Without a spec name the attribute is the sole part left, which makes the leading slash
    // visible.
    o.specName.clear();
    EXPECT_EQ(exchangeSelectedText(o), QStringLiteral("/少糖")) << "the footer keeps the leading /";
    EXPECT_EQ(exchangeTileSpecText(o), QString()) << "the values show on the tile only once chosen";
    // Nothing but the count changes between the two tile checks, so the count alone decides
    // whether the values show.
    o.num = 1;
    EXPECT_EQ(exchangeTileSpecText(o), QStringLiteral("少糖"));
}

// The keypad types into the count at its caret: the count is selected at the
// opening (the first key replaces it), a digit goes in where the caret is, a
// count above the limit ends at the limit, and deleting the last digit gives
// 1. Once the count has lost the focus, no key does anything.
TEST_F(ExchangeGoodsTest, the_count_keypad_types_at_the_caret_of_the_focused_count) {
    struct Case {
        const char* name;
        qint64 received;                       // the offer's count (0: not chosen)
        std::optional<KeloTextSelection> caret;  // placed before the keys; none: as the dialog opens
        QStringList keys;
        qint64 expected;
    };
    // An unchosen offer opens with a count of 1, so a 2 typed at caret 0 makes 21. A 0 typed
    // inside 25 makes 205, which is cut to 50. From 4, the first 9 makes 49, still allowed, and
    // the second makes 499, which ends at 50.
    const Case cases[] = {
        {"the selected count is replaced, then digits follow", 0, std::nullopt, {"3", "2"}, 32},
        {"a digit at the start of the count", 0, KeloTextSelection::collapsed(0), {"2"}, 21},
        {"a digit between two", 25, KeloTextSelection::collapsed(1), {"0"}, 50},
        {"a digit after the count", 2, KeloTextSelection::collapsed(1), {"4"}, 24},
        {"deleting before the caret", 24, KeloTextSelection::collapsed(1), {"del"}, 4},
        {"deleting the last digit gives 1", 7, KeloTextSelection::collapsed(1), {"del"}, 1},
        {"nothing before the caret to delete", 7, KeloTextSelection::collapsed(0), {"del"}, 7},
        {"above the limit ends at the limit", 4, KeloTextSelection::collapsed(1), {"9", "9"}, 50},
        {"the point does nothing", 4, KeloTextSelection::collapsed(1), {"."}, 4},
        {"a lone 0 becomes 1", 0, std::nullopt, {"0"}, 1},
    };
    for (const Case& c : cases) {
        // Limit 0 with stock 50 makes 50 the highest count in each case.
        SaleExchangeGoodsListItem o = offer(0, 50);
        o.num = c.received;
        showExchangeGoodsAddDialog(stack.currentPage(), o, {});
        auto* dialog = qobject_cast<ExchangeGoodsAddDialog*>(stack.topRoute());
        ASSERT_NE(dialog, nullptr) << c.name;
        ASSERT_TRUE(dialog->countKeypad()) << c.name << ": the keypad feeds the count at the opening";
        test::spin(std::chrono::milliseconds(20));
        // The caret is set after the spin, since the opening selects the count and could otherwise
        // replace this position.
        if (c.caret) dialog->stepper()->controller()->setSelection(*c.caret);
        // The keys follow each other without a spin, so the second one depends on the caret the
        // first one left: 3 then 2 must read 32.
        for (const QString& k : c.keys) dialog->key(k);
        test::spin(std::chrono::milliseconds(5));
        EXPECT_EQ(dialog->count(), c.expected) << c.name;
        // The count and the text in the field are checked apart, because a clamped count must also
        // be written back to the field.
        EXPECT_EQ(dialog->stepper()->controller()->text(), QString::number(c.expected)) << c.name;
        stack.pop();
        test::spin(std::chrono::milliseconds(5));
    }

    showExchangeGoodsAddDialog(stack.currentPage(), offer(0, 50), {});
    auto* dialog = qobject_cast<ExchangeGoodsAddDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    test::spin(std::chrono::milliseconds(20));
    dialog->key(QStringLiteral("5"));
    // Waits out kKeyWindow with 20 ms to spare, so the focus moves when the last key press no
    // longer counts as recent.
    test::spin(ExchangeGoodsAddDialog::kKeyWindow + std::chrono::milliseconds(20));
    dialog->setFocus();  // elsewhere in the dialog
    ASSERT_TRUE(test::waitFor([&] { return !dialog->countKeypad(); })) << "the keypad ends with the count's focus";
    // A 7 that still got through would change the 5, either to 7 or to 57 cut to 50.
    dialog->key(QStringLiteral("7"));
    EXPECT_EQ(dialog->count(), 5) << "no key does anything then";
    stack.pop();
}

TEST_F(ExchangeGoodsTest, the_offer_dialog_changes_the_held_offers_only_on_confirm) {
    side.exchangeOffers = {offer(2, 10), offer(0, 3)};
    showExchangeGoodsDialog(stack.currentPage(), &side);
    auto* dialog = qobject_cast<ExchangeGoodsDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(860, 590));
    ASSERT_EQ(dialog->items().size(), 2);
    // Three steps against a limit of 2, so the last one must have no effect. The item is fetched
    // again on each round, which holds even if the list is rebuilt after a step.
    for (int i = 0; i < 3; ++i) {
        dialog->items()[0]->plus();
        test::spin(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(dialog->working()[0].num.value_or(0), 2) << "the stepper stops at the limit";
    EXPECT_EQ(side.exchangeOffers[0].num.value_or(0), 0) << "nothing held changes before Confirm";
    clickLockRelease();
    test::tap(dialog->footer()->confirmButton());
    EXPECT_EQ(side.exchangeOffers[0].num.value_or(0), 2);

    // The second dialog starts from the confirmed count of 2. The pointer is taken anew, as the
    // earlier dialog ended with Confirm.
    showExchangeGoodsDialog(stack.currentPage(), &side);
    dialog = qobject_cast<ExchangeGoodsDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    // If this step reached the held offer, its count would be 1 after Cancel.
    dialog->items()[0]->minus();
    test::spin(std::chrono::milliseconds(5));
    clickLockRelease();
    test::tap(dialog->footer()->cancelButton());
    EXPECT_EQ(side.exchangeOffers[0].num.value_or(0), 2) << "Cancel keeps the held offers";
}

TEST_F(ExchangeGoodsTest, the_add_dialog_takes_values_and_a_count_and_delete_sets_it_to_zero) {
    std::optional<SaleExchangeGoodsListItem> result;
    // The callback fills result, so an empty optional means that no offer was handed back.
    showExchangeGoodsAddDialog(stack.currentPage(), offer(3, 10, true), [&](const auto& o) { result = o; });
    auto* dialog = qobject_cast<ExchangeGoodsAddDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->count(), 1) << "an offer not yet chosen starts at 1";
    EXPECT_EQ(dialog->deleteButton(), nullptr);
    dialog->key(QStringLiteral("9"));
    test::spin(std::chrono::milliseconds(5));
    EXPECT_EQ(dialog->count(), 3) << "clamped to the limit";
    // Three times the exchange price of 9.9 is 29.7; the ordinary price of 16 would give 48.
    EXPECT_DOUBLE_EQ(dialog->total(), 29.7);
    ASSERT_GE(dialog->chips().size(), 3);
    ASSERT_EQ(dialog->findChild<ExchangeGoodsOptionsWrapper*>(), dialog->options()) << "the chips are the options'";
    test::tap(dialog->chips()[2]);  // the sold-out value
    test::spin(std::chrono::milliseconds(5));
    clickLockRelease();
    test::tap(dialog->confirmButton());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->num.value_or(0), 3);
    // The group holds one choice: taking value 32 replaces value 31 instead of joining it, and the
    // selected flag of 31 is cleared in attributeList as well.
    ASSERT_EQ(result->selectedAttrs->size(), 1);
    EXPECT_EQ(result->selectedAttrs->first().id, 32);
    EXPECT_FALSE(*result->attributeList[0].values[0].selected);

    // Cleared so that the offer from the first Confirm cannot pass for the answer of Delete.
    result.reset();
    SaleExchangeGoodsListItem chosen = offer(3, 10, true);
    chosen.num = 2;
    showExchangeGoodsAddDialog(stack.currentPage(), chosen, [&](const auto& o) { result = o; });
    dialog = qobject_cast<ExchangeGoodsAddDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->count(), 2);
    ASSERT_NE(dialog->deleteButton(), nullptr);
    clickLockRelease();
    test::tap(dialog->deleteButton());
    ASSERT_TRUE(result.has_value());
    // The fallback is -1, so a missing count fails here: Delete must hand back an explicit 0.
    EXPECT_EQ(result->num.value_or(-1), 0);
}

TEST_F(ExchangeGoodsTest, screenshots_of_the_exchange_dialogs) {
    // The three offers differ in what bounds them: a limit of 2, a stock of 3 with attributes, and
    // a limit and stock of 1. The last gets a long name to show how the row copes with it.
    side.exchangeOffers = {offer(2, 10), offer(0, 3, true), offer(1, 1)};
    side.exchangeOffers[2].goodsName = QStringLiteral("Brown sugar pearl milk tea with extra cream cheese foam");
    shootBothLanguages(QStringLiteral("exchange_goods_dialog"), [&] { showExchangeGoodsDialog(stack.currentPage(), &side); });
    shootBothLanguages(QStringLiteral("exchange_goods_add_dialog"),
                       [&] { showExchangeGoodsAddDialog(stack.currentPage(), offer(3, 10, true), {}); });
}
