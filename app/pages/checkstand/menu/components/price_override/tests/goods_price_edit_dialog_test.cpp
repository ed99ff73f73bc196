// The price override: the keypad's two-decimal entry into the selected
// price, the save of the store prices (only the chosen spec takes the new
// price, the channel of the sale), the repricing after it, and the refusals
// of 0, an empty field and a save before the store prices are loaded.
#include "../../goods_add/tests/goods_dialog_test_support.h"
#include "pages/checkstand/menu/components/price_override/goods_price_edit_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_field.h"

#include <QUrlQuery>

namespace goods_dialog_test {
namespace {

// Both paths serve twice: as the rules the fake backend answers by, and as the keys by which the
// tests look up what was sent.
const QString kGetPrice = QStringLiteral("api/goods/v1/store/goods/get-price");
const QString kSetPrice = QStringLiteral("api/goods/v1/store/goods/set-price");

// Goods 4 has specs 41 at 12.5 and 42 at 30. The tests expect 41 to be the chosen one when the
// dialog opens.
GoodsDetailModel seafood() {
    GoodsDetailModel g = plainGoods(4, QStringLiteral("时价海鲜"), 12.5);
    g.isTimePriceGoods = 1;
    g.hasSpec = 1;
    g.spec = QList<GoodsDetailSpecData>{spec(41, 12.5, QStringLiteral("小份")), spec(42, 30, QStringLiteral("大份"))};
    return g;
}

// Each storePrice differs from its price (11 against 12.5, 28 against 30), so a saved value shows
// which of the two it came from. Entry 43 matches no spec of seafood().
Json storeSpecs() {
    return Json::parse(R"({"code":0,"msg":"ok","data":{"data":{"channel":0,"goodsId":4,"openStorePrice":1,"storeId":5,
        "storeSpec":[{"name":"小份","openStorePrice":1,"price":12.5,"priceGroup":-1,"sellOff":0,"specId":41,"storePrice":11},
                     {"name":"大份","openStorePrice":1,"price":30,"priceGroup":-1,"sellOff":0,"specId":42,"storePrice":28},
                     {"name":"旧份","openStorePrice":1,"price":9,"priceGroup":-1,"sellOff":0,"specId":43,"storePrice":8}]}}})")
        .value();
}

class PriceOverrideTest : public GoodsDialogTest {
protected:
    void SetUp() override {
        GoodsDialogTest::SetUp();
        scope.read(globalNotifierRiver)->storeId = 5;
        backend.addRule({.path = kGetPrice, .body = storeSpecs()});
        backend.addRule({.path = kSetPrice, .body = business_test::envelope(Json())});
        configure(seafood());
    }
    // Returns once the store prices have loaded, because Confirm is refused before that. It may
    // return null, so callers assert on the pointer before using it.
    GoodsPriceEditDialog* open() {
        openGoodsPriceEditDialog(page()).then(&receiver, [this](DialogResult r) { result = r; });
        auto* d = topDialog<GoodsPriceEditDialog>();
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_TRUE(test::waitFor([&] { return d->specsLoaded(); }));
        }
        return d;
    }
    // Keys as the keypad reports them.
    void press(GoodsPriceEditDialog* d, const char* keys) {
        // Keys are separated by spaces, so "1 8 . 8" sends four signals. Only "del" goes out as a
        // delete; the point is sent as singleNum like the digits.
        for (const QString& k : QString::fromLatin1(keys).split(u' '))
            emit d->key(k, k == u"del" ? KeloKeyboardKeyType::delete_ : KeloKeyboardKeyType::singleNum);
    }
    // The body of the latest save, or a null Json when none was sent.
    Json lastSetPrice() const {
        const auto sent = backend.requestsTo(kSetPrice);
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body).value();
    }
    // Stays empty until the dialog closes, so has_value() tells a finished dialog from one still
    // open.
    std::optional<DialogResult> result;
};

TEST_F(PriceOverrideTest, the_first_key_replaces_the_price_and_the_decimals_stop_at_two) {
    GoodsPriceEditDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->amountField()->text(), u"12.5");
    press(d, "9");
    EXPECT_EQ(d->amountField()->text(), u"9");
    // The field already holds 9, so the point and two nines make 9.99; the third nine and the
    // second point are dropped.
    press(d, ". 9 9 9 .");
    EXPECT_EQ(d->amountField()->text(), u"9.99");
}

TEST_F(PriceOverrideTest, confirm_saves_the_chosen_spec_and_reprices_the_goods) {
    GoodsPriceEditDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->channel(), 0);
    press(d, "1 8 . 8");
    test::tap(d->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 1);
    const Json data = lastSetPrice()[u"data"];
    EXPECT_EQ(data[u"channel"], Json(0));
    EXPECT_EQ(data[u"goodsId"], Json(4));
    EXPECT_EQ(data[u"openStorePrice"], Json(1));
    EXPECT_EQ(data[u"storeId"], Json(5));
    EXPECT_EQ(data[u"channels"], Json::array({0}));
    const Json::Array specs = data[u"storeSpec"].toArray();
    // The save sends all three loaded entries, not just the changed one.
    ASSERT_EQ(specs.size(), 3);
    EXPECT_EQ(specs[0][u"storePrice"].toReal(), 18.8) << "the chosen spec";
    EXPECT_EQ(specs[1][u"storePrice"].toReal(), 30) << "the other spec at the price the goods shows";
    // 30 is the price in seafood(), not the 28 the backend gave as this spec's store price.
    EXPECT_EQ(specs[2][u"storePrice"].toReal(), 8) << "an entry of no spec of the goods keeps its own";
    // The selected spec and the spec list are checked separately, as both must carry the new
    // price.
    EXPECT_DOUBLE_EQ(sale->goodsDetail.selectedSpecs->price, 18.8);
    EXPECT_DOUBLE_EQ(sale->goodsDetail.spec->at(0).price, 18.8);
    EXPECT_DOUBLE_EQ(sale->goodsPrice.originPrice, 18.8) << "repriced";
}

TEST_F(PriceOverrideTest, a_desk_or_an_eat_in_sale_saves_for_channel_two) {
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 0) sale->orderType = 1;
        else {
            // Back to 0, so that in the second pass only the desk cart type can lead to channel 2.
            sale->orderType = 0;
            scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
        }
        GoodsPriceEditDialog* d = open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->channel(), 2) << mode;
        // The earlier pass sent a request too; the last one belongs to the dialog just opened.
        const QUrlQuery query(backend.requestsTo(kGetPrice).last().query);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("channel")), u"2") << mode;
        navigator->pop();
        test::flushDeletes();
    }
}

TEST_F(PriceOverrideTest, zero_an_empty_price_and_unloaded_prices_are_refused) {
    GoodsPriceEditDialog* d = open();
    ASSERT_NE(d, nullptr);
    // The keys build on each other: "0" replaces 12.5, then "del" removes that 0 and leaves the
    // field empty. Both refusals show the same text, so the toast is cleared before each.
    for (const char* keys : {"0", "del"}) {
        clearToast();
        press(d, keys);
        test::tap(d->confirmButton());
        EXPECT_EQ(toastShown(), u"请输入大于0的价格") << keys;
    }
    EXPECT_TRUE(backend.requestsTo(kSetPrice).isEmpty());
    navigator->pop();
    test::flushDeletes();
    // The store prices do not load: nothing is saved (it would send none).
    backend.clearRules();
    backend.addRule({.path = kGetPrice, .body = Json::object({{"code", 5000}, {"msg", "busy"}})});
    // Opened directly, since open() would wait for a load that never succeeds here.
    openGoodsPriceEditDialog(page());
    auto* failed = topDialog<GoodsPriceEditDialog>();
    ASSERT_NE(failed, nullptr);
    // A load that must not happen cannot be waited for, so the error answer gets a set time to
    // arrive.
    test::spin(200ms);
    EXPECT_FALSE(failed->specsLoaded());
    clearToast();
    // With a valid price of 9 in the field, the refusal can only come from the store prices not
    // being loaded.
    press(failed, "9");
    test::tap(failed->confirmButton());
    EXPECT_EQ(toastShown(), u"价格信息尚未加载，请重试");
    EXPECT_TRUE(backend.requestsTo(kSetPrice).isEmpty());
    // The refusal leaves the dialog open.
    EXPECT_EQ(navigator->dialogCount(), 1);
}

TEST_F(PriceOverrideTest, screenshots) {
    shootBothLanguages(QStringLiteral("price_override"), [&] { open(); });
}

}  // namespace
}  // namespace goods_dialog_test
