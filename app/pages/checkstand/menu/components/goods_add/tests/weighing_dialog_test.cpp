// Weighing in the add-goods dialog: a serial scale on a socat pseudo-terminal
// pair, named by the weighing settings in the preference file. Readings come
// in kilograms and show in the goods' unit, continuous weighing subtracts
// what the bag already weighs, and the scale is freed when the dialog goes.
#include "goods_dialog_test_support.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_price_and_count.h"
#include "services/scale/kelo_serialport.h"
#include "services/weighing/tests/pty_scale.h"
#include "services/weighing/weighing_scale.h"
#include "widgets/common/kelo_text_field.h"

namespace goods_dialog_test {
namespace {

GoodsDetailModel weighed(qint64 unit) {
    GoodsDetailModel g = plainGoods(3, QStringLiteral("称重水果"), 30);
    g.type = 2;
    (*g.spec)[0].weightUnit = unit;
    return g;
}

class WeighingDialogTest : public GoodsDialogTest {
protected:
    void SetUp() override {
        GoodsDialogTest::SetUp();
        ASSERT_TRUE(scale.start(prefsDir.path()));
        ASSERT_TRUE(prefs->setString(weighingSettingKey,
                                     QStringLiteral(R"({"weightDevice":1,"weightPort":"%1"})").arg(scale.portPath)));
    }
    void TearDown() override {
        GoodsDialogTest::TearDown();
        scale.stop();
    }
    // One OS2-series reading of `kg` kilograms.
    void weigh(const char* kg) { scale.play(QByteArray("S   ") + QByteArray(kg).rightJustified(5, ' ') + "kg     "); }
    GoodsPriceAndCount* openWeighed(const GoodsDetailModel& g) {
        configure(g);
        openGoodsAddDialog(page(), {});
        auto* d = topDialog<GoodsAddDialog>();
        return d ? d->panel() : nullptr;
    }

    test::PtyScale scale;
};

TEST_F(WeighingDialogTest, readings_show_in_the_goods_unit_and_reach_the_sale_state) {
    const struct {
        qint64 unit;
        const char* reading;
        const char* shown;
        double weight;
    } cases[] = {{0, "0.250", "250", 250}, {2, "0.250", "0.5", 0.5}, {1, "1.234", "1.234", 1.234}};
    for (const auto& c : cases) {
        GoodsPriceAndCount* panel = openWeighed(weighed(c.unit));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->canWeight());
        EXPECT_TRUE(KeloSerialPort::isOpen());
        weigh(c.reading);
        ASSERT_TRUE(test::waitFor([&] { return panel->weightInput()->text() == QString::fromLatin1(c.shown); }, 3s))
            << c.unit << " shows " << panel->weightInput()->text().toStdString();
        ASSERT_TRUE(test::waitFor([&] { return sale->goodsWeight == c.weight; })) << c.unit;
        navigator->pop();
        test::flushDeletes();
        EXPECT_FALSE(KeloSerialPort::isOpen()) << "the scale is freed with the dialog";
    }
}

TEST_F(WeighingDialogTest, continuous_weighing_subtracts_the_weighed_lines_of_the_bag) {
    scope.read(globalNotifierRiver)->cashSettings.continuousWeighing = true;
    GoodsCartStruct inBag;
    inBag.goodsId = 8;
    inBag.weightValue = 0.5;
    inBag.weightUnit = 1;
    sale->shoppingBagList = {inBag};
    GoodsPriceAndCount* panel = openWeighed(weighed(1));
    ASSERT_NE(panel, nullptr);
    weigh("0.800");
    ASSERT_TRUE(test::waitFor([&] { return panel->weightInput()->text() == u"0.3"; }, 3s));
    weigh("0.400");
    ASSERT_TRUE(test::waitFor([&] { return panel->weightInput()->text() == u"0"; }, 3s));
    // A reading that repeats the last one changes nothing, even a typed weight.
    panel->weightInput()->controller()->setText(QStringLiteral("7"));
    weigh("0.400");
    test::spin(200ms);
    EXPECT_EQ(panel->weightInput()->text(), u"7");
}

// The sale state tells the dialog of a weight after a debounce, so a reading
// can land while the notice of the one before is still on its way. That late
// notice must not put the older weight back (the field and the state would
// then chase each other for as long as the dialog is open).
TEST_F(WeighingDialogTest, a_late_notice_of_an_older_weight_leaves_the_newer_reading) {
    GoodsPriceAndCount* panel = openWeighed(weighed(1));
    ASSERT_NE(panel, nullptr);
    // Two readings, and the notice of the first, before the event loop has
    // handed either on.
    PriceAndCountValues stale = panel->values();
    stale.weight = 0.8;
    panel->onScaleWeight(0.8);
    panel->onScaleWeight(0.4);
    panel->setValues(stale);
    EXPECT_EQ(panel->weightInput()->text(), u"0.4");
    ASSERT_TRUE(test::waitFor([&] { return sale->goodsWeight == 0.4; }));
    test::spin(100ms);  // the state's notices of 0.4 come and go
    EXPECT_EQ(panel->weightInput()->text(), u"0.4");
    EXPECT_EQ(sale->goodsWeight, 0.4);
}

TEST_F(WeighingDialogTest, without_a_weighing_device_the_weight_is_typed) {
    ASSERT_TRUE(prefs->setString(weighingSettingKey, QStringLiteral(R"({"weightDevice":-1})")));
    GoodsPriceAndCount* panel = openWeighed(weighed(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->canWeight());
    EXPECT_FALSE(KeloSerialPort::isOpen());
    EXPECT_EQ(panel->activeField(), GoodsPriceAndCount::weightField);
    for (const char* k : {"1", ".", "2", "5", "6", "7"}) panel->pressKey(QString::fromLatin1(k));
    EXPECT_EQ(panel->weightInput()->text(), u"1.256");
    ASSERT_TRUE(test::waitFor([&] { return sale->goodsWeight == 1.256; }));
}

}  // namespace
}  // namespace goods_dialog_test
