// The custom item dialog against the fixture back-end: the weight rules
// (unit conversion, continuous weighing, overtyped readings), the checks of
// Confirm in their order, the creation of the goods, its id remembered, its
// detail cached and one line added with the note and the hold flag, printers
// offered, quick notes, and screenshots.
#include "../../goods_add/tests/goods_dialog_test_support.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "services/printer/kelo_printer_manager.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/checkstand/menu/components/custom_item/temporary_goods_add_dialog.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_text_controller.h"
#include "support/cashier.h"

namespace goods_dialog_test {
namespace {

// Conversion goes through grams: the weight times the ratio of the source code, divided by that of
// the target. So 1.5 at code 3 is 1500 g, and over 500 g per jin that gives 3.
TEST(TemporaryGoodsRules, weights_convert_between_units_in_three_decimals) {
    struct Case {
        double weight;
        qint64 from, to;
        double expected;
    };
    // Codes 1 and 3 share the 1000 gram ratio, so 3 jin comes out as 1.5 at code 1 just as it
    // would at code 3. The pair 1 to 1 holds the identity: 2.5 must come back unchanged. 1 g to
    // jin is 1 / 500 = 0.002, which still fits in three decimals.
    const Case cases[] = {
        {1.25, 3, 0, 1250}, {1.5, 3, 2, 3}, {3, 2, 1, 1.5}, {1234, 0, 3, 1.234}, {1, 0, 2, 0.002},
        {2.5, 1, 1, 2.5},   {1, 9, 0, 1000},  // an unknown code counts 1000 grams
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TemporaryGoodsAddDialog::convertWeightByUnit(c.weight, c.from, c.to), c.expected)
            << c.weight << " " << c.from << "->" << c.to;
}

// Two CJK characters give 24 + 2 * 14 = 52. The space in the second note counts as a character of
// 7, and a note without characters keeps the fixed 24.
TEST(TemporaryGoodsRules, quick_note_widths_count_chinese_characters_double) {
    EXPECT_EQ(TemporaryGoodsAddDialog::quickNoteWidth(QStringLiteral("少辣")), 52);
    EXPECT_EQ(TemporaryGoodsAddDialog::quickNoteWidth(QStringLiteral("no ice")), 24 + 6 * 7);
    EXPECT_EQ(TemporaryGoodsAddDialog::quickNoteWidth(QString()), 24);
}

// A created goods as the back-end's detail call answers it.
Json createdGoodsDetail(qint64 id, qint64 type) {
    // The helper builds an ordinary goods, so the type is set afterwards; 2 is the weighed type
    // that the dialog also puts on its template.
    GoodsDetailModel g = plainGoods(id, QStringLiteral("临时菜"), 0);
    g.type = type;
    return g.toJson();
}

// Each test runs the real dialog against canned answers for the three calls it depends on: unit
// names, creation and detail. Creation answers id 501 and the detail answers the same id, so the
// line that reaches the bag can be traced back to the goods created.
class TemporaryGoodsDialogTest : public GoodsDialogTest {
protected:
    void SetUp() override {
        GoodsDialogTest::SetUp();
        backend.addRule({.path = QStringLiteral("api/goods/v1/goods/unit-list"),
                         .body = business_test::envelope(Json::object({{"list", Json::array({"份", "杯"})}}))});
        backend.addRule({.path = QStringLiteral("api/goods/v1/goods/create"),
                         .body = business_test::envelope(Json::object({{"id", 501}}))});
        // The reply is built when the request arrives, not here, so a test can set weighedDetail
        // after SetUp and still change what the dialog loads.
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-one"),
                         .respond = [this](const fixture::RecordedRequest&) {
                             return fixture::FixtureReply{business_test::envelope(createdGoodsDetail(501, weighedDetail ? 2 : 0))};
                         }});
    }
    // Waits for the unit names before handing the dialog out, then lets the event loop run briefly
    // so the form has taken them. Without the wait a test could choose from a unit menu that is
    // still empty.
    TemporaryGoodsAddDialog* open() {
        openTemporaryGoodsAddDialog(page());
        auto* d = topDialog<TemporaryGoodsAddDialog>();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(test::waitFor([&] { return !editor()->unitLs.isEmpty(); })) << "the unit names";
        test::spin(20ms);
        return d;
    }
    StoreGoodsEditorNotifier* editor() { return scope.read(storeGoodsEditorNotifierProvider); }
    const QList<GoodsCartStruct>& lines() const { return menu.cartInfo().list; }
    // The old toast is cleared first, so a message left by an earlier Confirm can't pass for the
    // result of this one.
    QString confirmToast(TemporaryGoodsAddDialog* d) {
        clearToast();
        d->confirm();
        return toastShown();
    }
    bool weighedDetail = false;
};

// Each step repairs just the entry that was refused last, so the next message shows which check
// follows: name, quantity above zero, whole quantity, price.
TEST_F(TemporaryGoodsDialogTest, confirm_checks_its_entries_in_order) {
    TemporaryGoodsAddDialog* d = open();
    ASSERT_NE(d, nullptr);
    const auto& tr = t().checkstand.tempGoods;
    EXPECT_EQ(confirmToast(d), tr.nameRequired) << "the name comes first, even with no price";
    d->nameInput()->controller()->setText(QStringLiteral("鱼"));
    // No unit was picked, yet the template already carries the default one, which is why Confirm
    // has no missing unit to report here.
    EXPECT_EQ(editor()->goodsInfo.unit, t().checkstand.goodsItem.defaultUnit);
    d->quantityInput()->controller()->setText(QStringLiteral("0"));
    EXPECT_EQ(confirmToast(d), tr.quantityRequired);
    // The text decides, not its value: 2.0 equals 2 but is refused for a goods sold by count.
    d->quantityInput()->controller()->setText(QStringLiteral("2.0"));
    EXPECT_EQ(confirmToast(d), tr.integerQuantityOnly);
    d->quantityInput()->controller()->setText(QStringLiteral("2"));
    EXPECT_EQ(confirmToast(d), tr.priceRequired(QString()));
    // A price typed and erased is asked for again, never saved as 0.
    d->priceInput()->controller()->setText(QStringLiteral("5"));
    d->priceInput()->controller()->clear();
    EXPECT_EQ(confirmToast(d), tr.priceRequired(QString()));
    // The refused attempts must stop before the back-end is called, or each would leave a goods
    // behind in the store.
    EXPECT_TRUE(backend.requestsTo(u"/api/goods/v1/goods/create").isEmpty());
}

// The store's unit names are Chinese; an English terminal's default "ea" is
// not among them and must still be the unit shown and saved.
TEST_F(TemporaryGoodsDialogTest, the_default_unit_shows_in_both_languages) {
    // The locale is set before the dialog opens, because the default unit is a translated text and
    // the dialog must pick it up in that language.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        TemporaryGoodsAddDialog* d = open();
        ASSERT_NE(d, nullptr);
        const QString unit = t().checkstand.goodsItem.defaultUnit;
        EXPECT_EQ(d->unitSelect()->selected().label, unit);
        EXPECT_EQ(editor()->goodsInfo.unit, unit);
        d->unitSelect()->openMenu();
        // A count of 1 covers both failures: 0 if a default outside the store's list were left out
        // of the menu, 2 if one already in the list were added again.
        EXPECT_EQ(d->unitSelect()->menuTexts().count(unit), 1) << "offered once";
        d->unitSelect()->closeMenu();
        while (navigator->dialogCount() > 0) navigator->pop();
        // Destroys the closed dialog now. Its destructor resets the template shared through the
        // editor, and that must happen before the next round opens a dialog on the same template.
        test::flushDeletes();
    }
    // The locale lives in a singleton that outlasts this test, so it is put back for those that
    // follow.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Follows one count item from the form to the bag: the choices offered, the body sent to create
// it, the cached detail, the cart line and the remembered note.
TEST_F(TemporaryGoodsDialogTest, a_count_item_is_created_remembered_and_added_with_its_note) {
    // The settings are written before the dialog opens, so the form it builds already has the note
    // input and the one quick note.
    auto* temp = scope.read(temporaryGoodsSettingRpProvider);
    CheckstandTemporaryGoodsSettingSetReq setting = temp->state();
    setting.remarkOpen = true;
    setting.defaultRemarkArr = {QStringLiteral("少辣")};
    temp->setState(setting);
    // The engine's list, as the printer list state mirrors it.
    scope.read(keloPrinterManager)->printerList() = {
        // One printer passes and two are near misses: id 8 has the right type but status 0, id 9
        // has status 1 but type 1. The menu check below therefore covers both conditions
        // separately.
        BrandPrinterList{.id = 7, .name = QStringLiteral("厨房"), .status = 1, .type = 0},
        BrandPrinterList{.id = 8, .name = QStringLiteral("停用"), .status = 0, .type = 0},
        BrandPrinterList{.id = 9, .name = QStringLiteral("标签"), .status = 1, .type = 1}};
    scope.read(printerLsRpProvider)->update();
    TemporaryGoodsAddDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->height(), 500);
    d->printerSelect()->openMenu();
    EXPECT_EQ(d->printerSelect()->menuTexts(), QStringList{QStringLiteral("厨房")}) << "working kitchen printers only";
    d->printerSelect()->closeMenu();
    d->nameInput()->controller()->setText(QStringLiteral("酸菜鱼"));
    d->unitSelect()->setValue(QStringLiteral("杯"));
    // Index 1 is the second unit of the fixture's list; the create request below confirms that
    // this choice is what gets sent.
    d->unitSelect()->choose(1);
    d->priceInput()->controller()->setText(QStringLiteral("18.5"));
    d->quantityInput()->controller()->setText(QStringLiteral("2"));
    d->printerSelect()->choose(0);
    ASSERT_EQ(d->quickNoteButtons().size(), 1);
    EXPECT_EQ(d->quickNoteButtons().first()->width(), 52);
    // 49 characters plus the two of the quick note make at least 51, so the tap has to run into
    // the limit of 50.
    d->noteInput()->setText(QString(49, u'x'));
    test::tap(d->quickNoteButtons().first());
    EXPECT_EQ(d->note().size(), 50) << "the note is cut to 50 characters";

    d->confirm();
    d->confirm();  // a second Confirm while saving does nothing
    // The line appears in the bag after the create and detail answers have come in, so both it and
    // the closing of the dialog are waited for.
    ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
    // One request for two Confirm calls shows that the saving flag was already up when the second
    // one ran; otherwise the store would hold two goods.
    EXPECT_EQ(backend.requestsTo(u"/api/goods/v1/goods/create").size(), 1);
    const Json body = *Json::parse(backend.requestsTo(u"/api/goods/v1/goods/create").first().body);
    EXPECT_EQ(body[u"data"][u"name"].toString(), u"酸菜鱼");
    EXPECT_EQ(body[u"data"][u"unit"].toString(), u"杯") << "the chosen unit survives the rebuilds";
    EXPECT_TRUE(body[u"data"][u"isTempGoods"].toBool());
    EXPECT_EQ(body[u"isSync"].toInt(), 1);
    EXPECT_EQ(body[u"isStoreAddBrand"], Json(false));
    EXPECT_EQ(body[u"syncChannel"], Json::object({{"selffetch", 1}, {"takeout", 0}, {"eatIn", 1}, {"booking", 0}}));
    // The price is kept in the first spec row of the goods, not on the goods itself.
    EXPECT_DOUBLE_EQ(body[u"data"][u"spec"].at(0)[u"price"].toReal(), 18.5);
    // The same detail has to be found under both keys, 0 and 2, so a lookup with either one finds
    // the new goods.
    EXPECT_NE(menu.goodsDetail(0, 501), nullptr) << "the detail is cached";
    EXPECT_NE(menu.goodsDetail(2, 501), nullptr);
    const GoodsCartStruct& line = lines().first();
    EXPECT_EQ(line.goodsId, 501);
    EXPECT_EQ(line.number, 2);
    EXPECT_DOUBLE_EQ(line.unitPrice, 18.5);
    // The printer chosen at index 0 arrives as its id 7; value_or turns a missing printer into 0,
    // which fails the check.
    EXPECT_EQ(line.printerId.value_or(0), 7);
    const auto remarks = scope.read(orderRemarkConfigRpProvider)->state();
    ASSERT_EQ(remarks.size(), 1u);
    // The note stored among the order remarks is the cut one, the same 50 characters the dialog
    // reported.
    EXPECT_EQ(remarks.front().second.size(), 50);
    // The dialog resets it as it is destroyed, a moment after it closed.
    EXPECT_TRUE(test::waitFor([&] {
        test::flushDeletes();
        return editor()->goodsInfo.name.isEmpty();
    }))
        << "the template is reset when the dialog goes";
}

// The unit names and the printer list answering while the cashier types the
// price and the quantity keep the fields: the focus, every digit and an open
// printer menu stay; the kept selects take what came.
TEST_F(TemporaryGoodsDialogTest, answers_while_the_cashier_types_keep_the_fields) {
    TemporaryGoodsAddDialog* d = open();
    ASSERT_NE(d, nullptr);
    auto* printers = scope.read(printerLsRpProvider);
    // Counts change signals from both sources. The dialog is the context object of the
    // connections, so they end with it and the lambda can't outlive this test's locals through
    // them.
    int answers = 0;
    QObject::connect(editor(), &Notifier::changed, d, [&] { ++answers; });
    QObject::connect(printers, &Notifier::changed, d, [&] { ++answers; });
    // Makes one back-end or printer answer arrive per key typed: even keys ask for the units
    // again, odd keys replace the printer list. Key 3, for instance, leaves a single printer with
    // id 10.
    const auto answer = [&](int key) {
        // Taken before the trigger, so a change signalled synchronously inside update() is counted
        // as well.
        const int before = answers;
        if (key % 2 == 0) {
            editor()->goodsUnitListGet();
        } else {
            scope.read(keloPrinterManager)->printerList() = {
                BrandPrinterList{.id = 7 + key, .name = QStringLiteral("厨房%1").arg(key), .status = 1, .type = 0}};
            printers->update();
        }
        EXPECT_TRUE(test::waitFor([&] { return answers > before; })) << key;
    };
    // A QPointer turns null if a rebuild deletes the input, so the assertion after the typing
    // tells a kept field from a recreated one without touching freed memory.
    const QPointer<KeloFormInput> price = d->priceInput();
    const auto typed = test::typeWhileBusy(price->field(), QStringLiteral("12.5"), answer);
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(price);
    EXPECT_EQ(price->text(), QStringLiteral("12.5"));
    const QPointer<KeloFormInput> quantity = d->quantityInput();
    // Cleared first so that the digits typed afterwards are the whole text.
    quantity->controller()->clear();
    const auto counted = test::typeWhileBusy(quantity->field(), QStringLiteral("24"), answer);
    EXPECT_TRUE(counted.focusKept) << "lost after key " << counted.lostAt;
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->text(), QStringLiteral("24"));
    const QPointer<KeloFormSelect> printer = d->printerSelect();
    // Key 3 is odd, so it is the printer list that changes under the open menu; the menu texts
    // below must then show the new printer.
    EXPECT_TRUE(test::selectStaysOpen(
        printer.data(), [&] { return printer && printer->isOpen(); }, [&] { answer(3); }));
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->menuTexts(), QStringList{QStringLiteral("厨房3")});
    EXPECT_EQ(d->unitSelect()->selected().label, t().checkstand.goodsItem.defaultUnit);
}

// Readings come in kilograms and are shown in the chosen unit. The test follows them through unit
// changes, overtyping and the continuous weighing deduction, and finally into the cart line.
TEST_F(TemporaryGoodsDialogTest, a_weighed_item_takes_scale_readings_in_its_unit) {
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    TemporaryGoodsAddDialog* d = open();
    // Switching to weighed turns the template into type 2, which the scale steps below rely on.
    d->handleWeightGoodsSwitchChange();
    ASSERT_EQ(editor()->goodsInfo.type, 2);
    d->handleWeightUnitChange(0);  // grams
    d->weightChange(1.25);
    EXPECT_EQ(d->quantityInput()->text(), u"1250");
    EXPECT_EQ(d->quantityInput()->controller()->selection().base, 0) << "the reading is selected, so typing replaces it";
    // Changing the unit converts the weight already shown, with no new reading: 1250 g becomes
    // 1.25, and the next change makes that 1.25 * 1000 / 500 = 2.5 jin.
    d->handleWeightUnitChange(3);
    EXPECT_EQ(d->quantityInput()->text(), u"1.25");
    d->handleWeightUnitChange(2);
    EXPECT_EQ(d->quantityInput()->text(), u"2.5") << "jin";
    d->handleWeightUnitChange(3);

    // The cashier overtypes 1.2 with 1.1: the same reading again is ignored, a new one applies.
    d->weightChange(1.2);
    d->quantityInput()->controller()->setText(QStringLiteral("1.1"));
    // A scale repeats its value while the goods lies on it. Without the suppression this repeat
    // would wipe out what the cashier just typed.
    d->weightChange(1.2);
    EXPECT_EQ(d->quantityInput()->text(), u"1.1");
    d->weightChange(1.25);
    EXPECT_EQ(d->quantityInput()->text(), u"1.25");

    // Continuous weighing takes the bag's weighed lines off the reading.
    global->cashSettings.continuousWeighing = true;
    // 800 g already in the bag, given in grams although the readings below are at code 3, so the
    // deduction has to convert units too.
    GoodsCartStruct inBag;
    inBag.weightValue = 800;
    inBag.weightUnit = 0;
    sale->shoppingBagList = {inBag};
    // 1.3 kg on the scale less 0.8 kg in the bag leaves 0.5.
    EXPECT_DOUBLE_EQ(d->continuousWeighingValue(3, 1.3), 0.5);
    // 0.7 less 0.8 would be negative; the result stops at 0.
    EXPECT_DOUBLE_EQ(d->continuousWeighingValue(3, 0.7), 0);
    // Switched off and the bag emptied again, so the line counted and weighed below is the
    // dialog's own.
    global->cashSettings.continuousWeighing = false;
    sale->shoppingBagList.clear();

    d->nameInput()->controller()->setText(QStringLiteral("散装糖"));
    d->priceInput()->controller()->setText(QStringLiteral("30"));
    // Set before Confirm, so the detail loaded after the creation has type 2 like the template.
    weighedDetail = true;
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1; }));
    EXPECT_EQ(lines().first().number, 1) << "a weighed item is added once";
    // The reading 1.25 travels as the weight of the line, while its number stays 1.
    EXPECT_DOUBLE_EQ(lines().first().weightValue, 1.25);
}

TEST_F(TemporaryGoodsDialogTest, the_hold_box_is_shown_at_a_desk_only_and_reaches_the_line) {
    TemporaryGoodsAddDialog* d = open();
    EXPECT_FALSE(d->holdBox()->isVisible());
    // The first dialog is closed and destroyed before the desk is set up, since the box's
    // visibility is checked on a freshly opened one.
    navigator->pop();
    test::flushDeletes();
    // Both parts of the desk state are set before opening: the settle type and a desk in service
    // with a nonzero id.
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    sale->deskInService.id = 5;
    d = open();
    ASSERT_TRUE(d->holdBox()->isVisible());
    test::tap(d->holdBox());
    EXPECT_EQ(d->holdFlag(), 1);
    // The quantity is left at its initial 1, which passes the quantity checks, so name and price
    // are enough here.
    d->nameInput()->controller()->setText(QStringLiteral("茶位"));
    d->priceInput()->controller()->setText(QStringLiteral("2"));
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1; }));
    EXPECT_EQ(lines().first().waitCall.value_or(0), 1);
}

TEST_F(TemporaryGoodsDialogTest, a_detail_that_does_not_load_ends_the_wait_with_a_message) {
    // Added after the rule from SetUp for the same path, and it is this failing answer that the
    // dialog gets, as the message below shows.
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-one"),
                     .body = Json::object({{"code", 1}, {"msg", "goods missing"}})});
    TemporaryGoodsAddDialog* d = open();
    d->nameInput()->controller()->setText(QStringLiteral("鱼"));
    d->priceInput()->controller()->setText(QStringLiteral("9"));
    d->confirm();
    // The saving flag must fall on failure as well, otherwise Confirm would stay blocked.
    ASSERT_TRUE(test::waitFor([&] { return !d->saving(); }));
    EXPECT_FALSE(navigator->overlay()->isLoading());
    EXPECT_EQ(toastShown(), u"goods missing");
    // Creation comes before the detail is loaded, so a failed detail leaves the goods in the store
    // while the bag gets no line.
    EXPECT_EQ(backend.requestsTo(u"/api/goods/v1/goods/create").size(), 1) << "the goods exists";
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(TemporaryGoodsDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("custom_item"), [&] {
        TemporaryGoodsAddDialog* d = open();
        d->nameInput()->controller()->setText(QStringLiteral("酸菜鱼"));
    });
    // The note settings change between the two sets of shots: the first uses them as they were,
    // the second shows the note input with three quick notes.
    auto* temp = scope.read(temporaryGoodsSettingRpProvider);
    CheckstandTemporaryGoodsSettingSetReq setting = temp->state();
    setting.remarkOpen = true;
    setting.defaultRemarkArr = {QStringLiteral("少辣"), QStringLiteral("不要葱"), QStringLiteral("打包")};
    temp->setState(setting);
    shootBothLanguages(QStringLiteral("custom_item_weighed_note"), [&] {
        TemporaryGoodsAddDialog* d = open();
        // The switch comes before the reading, so the 1.5 lands in a form already made for weighed
        // goods.
        d->handleWeightGoodsSwitchChange();
        d->weightChange(1.5);
    });
}

}  // namespace
}  // namespace goods_dialog_test
