// The open-item dialog over a sale state of its own: the keypad's rules for
// price and quantity, the subtotal, the excluded amount, Add and Edit into
// the local cart (numbers of 100 and more kept), desk mode, the entry button,
// Pay Now to settlement, and screenshots.
#include "../../goods_add/tests/goods_dialog_test_support.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/open_item/open_item_keypad.h"
#include "pages/checkstand/menu/components/open_item/unnumbered_goods_add_dialog.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_field.h"

namespace goods_dialog_test {
namespace {

// Types `keys` (space separated) one after another into a field holding
// `start` with the caret at its end (or the whole text selected).
QString typed(std::optional<KeypadResult> (*insert)(const KeypadEdit&, const QString&), const QString& start,
              bool selected, const QString& keys) {
    // The selection given here reaches only the first keys. Once a key is accepted the edit
    // collapses to the caret it returned, so later keys append: a selected "1" with the keys "1 2"
    // becomes "1", then "12".
    KeypadEdit edit{start, selected ? 0 : -1, int(start.size())};
    for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts)) {
        // A refused key returns nothing and leaves text and selection as they were, so the rest of
        // the sequence still counts: "1.2" with ". 5" ignores the point and ends as "1.25".
        if (auto r = insert(edit, k)) edit = {r->text, r->caret, r->caret};
    }
    return edit.text;
}

// Each row runs one key sequence through the amount rules or the quantity rules and compares only
// the final text. Limits are applied after every key, so a row also covers the steps in between.
TEST(OpenItemKeypad, amount_and_quantity_keys_keep_their_fields_within_limits) {
    struct Case {
        const char* name;
        bool amount;
        const char* start;
        bool selected;
        const char* keys;
        const char* expected;
    };
    // The amount's cap replaces the text instead of refusing the key: the eighth 9 would make
    // 99999999 and the field is put back to 9999999. A quantity may not be empty or 0, so both
    // deleting its last digit and typing 0 over it give 1.
    const Case cases[] = {
        {"price typed", true, "", false, "1 2 . 5", "12.5"},
        {"second point ignored", true, "1.2", false, ". 5", "1.25"},
        {"third decimal ignored", true, "1.25", false, "3", "1.25"},
        {"delete still works after two decimals", true, "1.25", false, "del 9", "1.29"},
        {"selected text is replaced even with two decimals", true, "1.25", true, "7", "7"},
        {"reaching the cap leaves the cap", true, "", false, "9 9 9 9 9 9 9 9", "9999999"},
        {"above the cap in one step", true, "999999", false, "9", "9999999"},
        {"delete at the start does nothing", true, "", false, "del", ""},
        {"quantity zero on a selected count", false, "5", true, "0", "1"},
        {"deleting the last digit gives one", false, "7", false, "del", "1"},
        {"quantity above the cap", false, "99999", false, "9", "99999"},
        {"no point in a quantity", false, "2", false, ". 3", "23"},
        {"typed quantity", false, "1", true, "1 2", "12"},
    };
    for (const Case& c : cases) {
        // Both functions have the same signature, which lets one pointer choose between them and
        // one helper drive either field.
        const auto fn = c.amount ? &openItemAmountKeyInsert : &openItemCountKeyInsert;
        EXPECT_EQ(typed(fn, QString::fromUtf8(c.start), c.selected, QString::fromUtf8(c.keys)),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

// Feeds both fields the same 300 runs of 30 pseudo-random keys and checks the limits after every
// key, to reach mixtures of deletes, points and selections that the table above doesn't list.
TEST(OpenItemKeypad, any_key_sequence_stays_within_the_limits) {
    const QStringList keys{"0", "1", "5", "9", ".", "del"};
    // The fixed seed makes each execution produce the same keys, so a failure can be repeated.
    quint32 seed = 7;
    // The unsigned product wraps at 32 bits by design, and the shift keeps the upper half because
    // the low bits of such a generator repeat quickly. From seed 7 the first value is 52332, and
    // 52332 % 6 is 0, so the first key is "0".
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int run = 0; run < 300; ++run) {
        KeypadEdit amount{QString(), -1, -1};
        // The quantity starts at "1" because its check below rejects empty text, while an amount
        // may start empty.
        KeypadEdit count{QStringLiteral("1"), -1, -1};
        for (int i = 0; i < 30; ++i) {
            const QString& k = keys[next() % keys.size()];
            const bool selectAll = next() % 7 == 0;
            // About one key in seven meets a fully selected amount. If that key is refused, the
            // selection stays for the next one; the quantity is never selected here.
            if (selectAll) amount = {amount.text, 0, int(amount.text.size())};
            if (auto r = openItemAmountKeyInsert(amount, k)) amount = {r->text, r->caret, r->caret};
            if (auto r = openItemCountKeyInsert(count, k)) count = {r->text, r->caret, r->caret};
            ASSERT_LE(keypadNumber(amount.text), kOpenItemMaxAmount) << amount.text.toStdString();
            const qsizetype dot = amount.text.indexOf(u'.');
            // Counts the digits after the point: "1.25" has its point at index 1, so 4 - 1 - 1 = 2
            // passes. Text without a point passes through the first half of the condition.
            ASSERT_TRUE(dot < 0 || amount.text.size() - dot - 1 <= 2) << amount.text.toStdString();
            ASSERT_LE(amount.text.count(u'.'), 1);
            bool ok = false;
            const qint64 n = count.text.toLongLong(&ok);
            // Empty text or a stray point makes the conversion fail, so `ok` also proves that the
            // field always holds a whole number.
            ASSERT_TRUE(ok && n >= 1 && n <= kOpenItemMaxCount) << count.text.toStdString();
        }
    }
}

class OpenItemDialogTest : public GoodsDialogTest {
protected:
    void SetUp() override {
        // The override replaces the base fixture's setup, so it has to be called explicitly,
        // before the rule is added.
        GoodsDialogTest::SetUp();
        // The cart's remove answer; without a member the local cart decides.
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/remove"), .body = business_test::envelope(Json())});
    }
    // Opens the dialog the way the page does and returns the topmost one. The default store
    // setting is filled in only when the caller gave no name, so a test can pass its own. A
    // missing dialog is recorded as a failure but doesn't stop the test, and null comes back.
    UnNumberedGoodsAddDialog* open(UnNumberedGoodsDialogArgs args = {}) {
        if (args.config.name.isEmpty()) args.config = {.name = QStringLiteral("临时菜"), .open = true, .orderUnit = false};
        openUnNumberedGoodsAddDialog(page(), args);
        auto* d = topDialog<UnNumberedGoodsAddDialog>();
        EXPECT_NE(d, nullptr);
        test::spin(20ms);
        return d;
    }
    // The keys go to whichever field is active, as on the real keypad, so a test must choose the
    // field first; right after opening it is the unit price.
    static void keys(UnNumberedGoodsAddDialog* d, const QString& sequence) {
        for (const QString& k : sequence.split(u' ', Qt::SkipEmptyParts)) d->pressKey(k);
    }
    // Looked up again at each call, so a waitFor condition that uses it sees lines that arrived in
    // the meantime.
    const QList<GoodsCartStruct>& lines() const { return menu.cartInfo().list; }
};

TEST_F(OpenItemDialogTest, opens_at_its_size_with_the_unit_price_active_and_computes_the_subtotal) {
    UnNumberedGoodsAddDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(780, 438));
    EXPECT_EQ(d->activeField(), UnNumberedGoodsAddDialog::unitPriceField);
    // An empty price counts as invalid, which is why both buttons start disabled.
    EXPECT_TRUE(d->priceInvalid());
    EXPECT_TRUE(d->confirmButton()->isButtonDisabled());
    EXPECT_TRUE(d->payNowButton()->isButtonDisabled());
    EXPECT_TRUE(d->minusButton()->isButtonDisabled()) << "minus is off at quantity 1";

    keys(d, QStringLiteral("1 2 . 5"));
    d->setCount(3);
    EXPECT_EQ(d->unitPriceText(), u"12.5");
    // 12.5 times 3. Changing the quantity recomputes the subtotal without another price key.
    EXPECT_EQ(d->subtotalText(), u"37.5");
    EXPECT_FALSE(d->confirmButton()->isButtonDisabled());

    // A price of 0 disables both buttons and keeps the last subtotal.
    d->unitPriceInput()->controller()->setText(QStringLiteral("0"));
    EXPECT_TRUE(d->priceInvalid());
    EXPECT_TRUE(d->confirmButton()->isButtonDisabled());
    EXPECT_EQ(d->subtotalText(), u"37.5");
    d->unitPriceInput()->controller()->clear();
    EXPECT_TRUE(d->payNowButton()->isButtonDisabled());

    d->setCount(99999);
    EXPECT_TRUE(d->plusButton()->isButtonDisabled());
    // A quantity set from code is clamped to the cap as well, not only one typed on the keypad.
    d->setCount(200000);
    EXPECT_EQ(d->count(), 99999);
}

TEST_F(OpenItemDialogTest, the_quantity_field_takes_the_keypad_and_refuses_the_point) {
    UnNumberedGoodsAddDialog* d = open();
    // Selecting the quantity makes the next digit replace it instead of being appended.
    d->selectCountInput();
    test::spin(30ms);
    EXPECT_EQ(d->activeField(), UnNumberedGoodsAddDialog::countField);
    // The refused point leaves the "1" selected, so the 0 replaces it and is raised to 1. The
    // selection is then gone, and the 4 below is appended to give 14.
    keys(d, QStringLiteral(". 0"));
    EXPECT_EQ(d->count(), 1) << "0 on a selected quantity gives 1, the point does nothing";
    keys(d, QStringLiteral("4"));
    EXPECT_EQ(d->count(), 14);
    // The first delete turns 14 into 1; the second would empty the field and gives 1 again.
    keys(d, QStringLiteral("del del"));
    EXPECT_EQ(d->count(), 1);
    // The keypad keeps its field through the late focus loss.
    test::spin(250ms);
    EXPECT_EQ(d->activeField(), UnNumberedGoodsAddDialog::countField);
}

TEST_F(OpenItemDialogTest, the_excluded_amount_may_equal_the_unit_price_but_not_exceed_it) {
    struct Case {
        const char* excluded;
        bool added;
    };
    // Both sides of the limit for a unit price of 10: the same amount is accepted, one cent more
    // is refused.
    for (const Case& c : {Case{"10", true}, Case{"10.01", false}}) {
        UnNumberedGoodsAddDialog* d = open();
        keys(d, QStringLiteral("1 0"));
        d->setNotJoinDiscount();
        EXPECT_TRUE(d->excludeOn());
        EXPECT_TRUE(d->excludedInput()->isEnabled());
        d->excludedInput()->controller()->setText(QString::fromLatin1(c.excluded));
        // The first case leaves its line in the cart, so the second compares with the size before
        // its own confirm, not with zero.
        const qsizetype before = lines().size();
        // Cleared so that the text checked below can only come from this confirm.
        clearToast();
        d->confirm();
        if (c.added) {
            ASSERT_TRUE(test::waitFor([&] { return lines().size() == before + 1; })) << c.excluded;
            EXPECT_DOUBLE_EQ(lines().first().notJoinDiscountPrice, 10);
            ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; })) << "the sale state closes it";
        } else {
            EXPECT_EQ(toastShown(), t().checkstand.unnumberedGoods.notJoinDiscountPriceLimit);
            // Adding a line takes time, so the cart is given a moment before the test concludes
            // that nothing was added.
            test::spin(50ms);
            EXPECT_EQ(lines().size(), before) << c.excluded;
            // A refused confirm leaves the dialog open, so the test closes it itself.
            navigator->pop();
            test::flushDeletes();
        }
    }
}

TEST_F(OpenItemDialogTest, a_new_price_resets_the_excluded_amount_and_switching_off_empties_it) {
    UnNumberedGoodsAddDialog* d = open();
    keys(d, QStringLiteral("8"));
    d->setNotJoinDiscount();
    d->excludedInput()->controller()->setText(QStringLiteral("3"));
    // Any new price resets the excluded amount to 0, even though the old 3 would still fit under
    // 9.
    d->unitPriceInput()->controller()->setText(QStringLiteral("9"));
    EXPECT_EQ(d->excludedText(), u"0");
    d->excludedInput()->controller()->setText(QStringLiteral("2"));
    // The same call switches the exclusion off again; the 2 just entered is dropped and must not
    // reach the cart line.
    d->setNotJoinDiscount();
    EXPECT_TRUE(d->excludedText().isEmpty());
    EXPECT_FALSE(d->excludedInput()->isEnabled());
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1; }));
    EXPECT_DOUBLE_EQ(lines().first().notJoinDiscountPrice, 0);
    EXPECT_DOUBLE_EQ(lines().first().unitPrice, 9);
}

TEST_F(OpenItemDialogTest, editing_a_line_keeps_its_number_even_from_100_up) {
    BagGoodsList::setEditLine(&editUnNumberedGoodsLine);
    // The two numbers stand on either side of the padding: 3 is written as "03" in front of the
    // name, 100 keeps its three digits. A rule that assumed a two-digit prefix would fail on the
    // second.
    for (qint64 number : {3, 100}) {
        // Set before the add, because the new line takes its number from here.
        sale->unNumberedGoodsIdx = number;
        bool added = false;
        (void)sale->handleUnNumberedGoodsAddToShoppingBag(QStringLiteral("汤"), 2, 0, 6,
                                                          [&](const BaseApiModel&) { added = true; });
        ASSERT_TRUE(test::waitFor([&] { return added; }));
        ASSERT_TRUE(test::waitFor([&] { return !sale->shoppingBagList.isEmpty(); }));
        // A copy, since confirming the edit changes the list it was taken from.
        const GoodsCartStruct line = sale->shoppingBagList.first();
        const QString prefix = number < 10 ? QStringLiteral("03") : QStringLiteral("100");
        ASSERT_EQ(line.goodsName, prefix + u"汤");

        editUnNumberedGoodsLine(page(), 0, line);
        auto* d = topDialog<UnNumberedGoodsAddDialog>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->confirmButton()->text(), t().checkstand.unnumberedGoods.edit);
        EXPECT_EQ(d->unitPriceText(), u"6");
        EXPECT_EQ(d->count(), 2);
        EXPECT_EQ(d->subtotalText(), u"12");
        d->setCount(5);
        d->confirm();
        ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; })) << number;
        // Waits for one line with quantity 5, which shows that the edit replaced the old line and
        // didn't add a second.
        ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1 && lines().first().number == 5; })) << number;
        EXPECT_EQ(lines().first().goodsName, prefix + u"汤") << "the name keeps the number " << number;
        EXPECT_EQ(lines().first().specId, number);
        bool emptied = false;
        // Emptied between rounds so that the size check and first() refer to the current round's
        // line.
        sale->cartGoodsEmpty().then(&receiver, [&](const Result<BaseApiModel>&) { emptied = true; });
        ASSERT_TRUE(test::waitFor([&] { return emptied && lines().isEmpty(); }));
        test::spin(30ms);
    }
}

TEST_F(OpenItemDialogTest, desk_mode_has_no_pay_now_and_sends_the_hold_flag) {
    // Set before opening, so that the dialog is built for desk mode.
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    sale->deskInService.id = 5;  // a desk is served: the hold flag goes with the line
    UnNumberedGoodsAddDialog* d = open();
    EXPECT_FALSE(d->payNowButton()->isVisible());
    ASSERT_TRUE(d->holdBox()->isVisible());
    test::tap(d->holdBox());
    EXPECT_EQ(d->holdFlag(), 1);
    keys(d, QStringLiteral("5"));
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1; }));
    // A line without the flag reads as 0 and fails here.
    EXPECT_EQ(lines().first().waitCall.value_or(0), 1);
}

TEST_F(OpenItemDialogTest, the_entry_button_follows_the_store_setting) {
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    global->unNumberedGoodsConfig.open = false;
    UnNumberedGoodsAddWidget entry(page());
    entry.refresh();
    // Asks whether the button would show if the page did, so the result doesn't depend on the page
    // being on screen.
    EXPECT_FALSE(entry.isVisibleTo(page()));
    global->unNumberedGoodsConfig = {.name = QStringLiteral("无码"), .open = true, .orderUnit = false};
    // The setting is changed after the button was made, and refresh() is what makes the button
    // follow it.
    entry.refresh();
    EXPECT_TRUE(entry.isVisibleTo(page()));
    test::tap(&entry);
    auto* d = topDialog<UnNumberedGoodsAddDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->payNowShown());
}

TEST_F(OpenItemDialogTest, pay_now_adds_the_item_alone_and_opens_settlement) {
    // Paying clears the cart and adds the item through these two calls, so both need a successful
    // answer.
    for (const char* path : {"api/store/v1/assistant/cart/empty-cart", "api/store/v1/assistant/cart/batch-add"})
        backend.addRule({.path = QString::fromLatin1(path), .body = business_test::envelope(Json())});
    UnNumberedGoodsAddDialog* d = open();
    keys(d, QStringLiteral("7"));
    test::tap(d->payNowButton());
    // Called directly while the first payment is still running; the single cart line below shows
    // that it added nothing more.
    d->payNow();  // a second tap while paying starts nothing
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == u"/settlement"; }));
    EXPECT_EQ(navigator->dialogCount(), 0);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines().first().goodsId, -100);
}

TEST_F(OpenItemDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("open_item_add"), [&] {
        UnNumberedGoodsAddDialog* d = open();
        keys(d, QStringLiteral("1 2 . 5"));
        d->setCount(3);
    });
    shootBothLanguages(QStringLiteral("open_item_edit_desk"), [&] {
        scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
        // Opened with an excluded amount and the hold flag already set, so the picture shows an
        // edited line with both in use.
        UnNumberedGoodsAddDialog* d = open({.unitPrice = QStringLiteral("8"),
                                            .count = 2,
                                            .notJoinDiscountPrice = 1.5,
                                            .mode = QStringLiteral("edit"),
                                            .waitCall = 1});
        (void)d;
    });
    // The desk type set inside the lambda would otherwise remain in the scope after the pictures.
    scope.read(settleCartTypeProvider)->setState(0);
}

}  // namespace
}  // namespace goods_dialog_test
