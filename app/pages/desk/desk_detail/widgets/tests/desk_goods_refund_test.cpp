// Returning a dish of the table's order: the request it starts from (whole
// count, type by the store's rule, discount and coupon flags), the stepper's
// bounds, the quantity and note checks, presets appended to the note, the
// print choice, a weighed dish returned whole, the body sent through the
// desk detail and a refused return that keeps the dialog; screenshots in
// both languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_clear_reason_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/order/refund/refund_add_minus.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_goods_refund_test {

// One constant serves both the stubbed answer and the search through the recorded requests, so the
// two can't drift apart when the path changes.
const QString kRefund = u"api/store/v1/assistant/desk/refund-goods"_s;

// The default type 0 is a dish counted in pieces; the weighed cases pass 2 and set the weight
// themselves. Id 31 has to come back in the request body.
AssistantAddGoodsItem dish(qint64 num, qint64 goodsType = 0) {
    AssistantAddGoodsItem d;
    d.id = 31;
    d.num = num;
    d.goodsType = goodsType;
    d.goodsName = u"宫保鸡丁"_s;
    d.specName = u"大份"_s;
    return d;
}

TEST(GoodsRefundStart, whole_count_type_by_rule_and_flags) {
    // Pairs of store rule and expected starting type. Rule 1 starts at type 1; 2, 3 and the unset
    // 0 start at type 0, although under rule 3 the dialog lets the user change it afterwards.
    const std::pair<qint64, qint64> rules[] = {{1, 1}, {2, 0}, {3, 0}, {0, 0}};
    for (auto [rule, type] : rules) {
        const DeskGoodsRefundReq r = deskGoodsRefundStart(dish(3), rule);
        EXPECT_EQ(r.refundType, type) << "rule " << rule;
        EXPECT_EQ(r.refundTotal, 3);
        EXPECT_EQ(r.id, 31);
        EXPECT_TRUE(r.print);
    }
    AssistantAddGoodsItem discounted = dish(1);
    // An empty discount object is enough: the flag follows from the discount being there, not from
    // its content.
    discounted.cashierDiscount = AssistantOrderCashierDiscountJoinGoods{};
    const Json body = deskGoodsRefundStart(discounted, 2).toJson();
    EXPECT_EQ(body[u"refundGoodsDiscount"].toBool(), true);
    // A flag with nothing behind it is sent as null, not as false, so a body can tell "no coupon"
    // from "coupon not returned".
    EXPECT_TRUE(body[u"refundGoodsDouyinCoupon"].isNull());
    EXPECT_TRUE(body[u"refundGoodsMeituanCoupon"].isNull());
    AssistantAddGoodsItem coupons = dish(1);
    coupons.tiktokDiscount = AssistantSaleDouyinVerifyReqSelectedCouponInfo{};
    coupons.meituanDiscount = AssistantSaleMeituanVerifyReqSelectedCouponInfo{};
    const DeskGoodsRefundReq c = deskGoodsRefundStart(coupons, 2);
    EXPECT_FALSE(c.refundGoodsDiscount.has_value());
    EXPECT_EQ(c.refundGoodsDouyinCoupon, true);
    EXPECT_EQ(c.refundGoodsMeituanCoupon, true);
}

// Code 0 is the success envelope the return needs to close the dialog; the refusal further down
// uses code 1 instead. Without an argument the data is null.
Json okBody(const Json& data = Json()) {
    return Json(Json::Object{{u"code"_s, Json(0)}, {u"msg"_s, Json(u"ok"_s)}, {u"data"_s, data}});
}

class GoodsRefundTest : public test::ApiTest {
protected:
    // The base is set up before the backend gets its rule, and the presets' answer is registered
    // before a dialog opens and asks for it. Desk id 5 is set here because open() copies it into
    // the detail.
    void SetUp() override {
        ApiTest::SetUp();
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
        backend.addRule({.path = u"api/store/v1/assistant/desk/getSettings"_s,
                         .body = okBody(Json(Json::Object{{u"openDeskRemark"_s, Json(Json::Array{})},
                                                          {u"deskClearRemark"_s, Json(Json::Array{})},
                                                          {u"refundGoodsRemark"_s, Json(Json::Array{Json(u"上错菜"_s), Json(u"abc"_s)})}}))});
        repo()->deskId = 5;
    }
    // The widgets go before the base is torn down. The locale is shared by the whole process, so
    // the language left by the screenshot test is put back for the tests that follow.
    void TearDown() override {
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    DeskDetailRepository* repo() { return scope.read(deskDetailRepositoryProvider); }
    // Stores the rule and the order in the desk detail before showing the dialog, which takes the
    // rule from there. Gives null when the top route is some other widget, hence the ASSERT after
    // each call.
    DeskGoodsRefundDialog* open(const AssistantAddGoodsItem& d, qint64 rule) {
        DeskOrderDetail detail = repo()->state();
        // Works on a copy of the current detail and puts it back whole, so fields not set here
        // keep their values.
        detail.refundRuleEatinRefundDishes = rule;
        detail.deskOrderId = 41;
        detail.deskInfo.id = repo()->deskId;  // the table's order, as read
        repo()->setState(detail);
        closed = false;
        // The answer's value is dropped: `closed` turns true after a successful return and after a
        // plain pop alike, so a test must check the requests to tell which happened.
        showDeskGoodsRefundDialog(scene->page, d).then(&receiver, [this](const QVariant&) { closed = true; });
        test::spin(std::chrono::milliseconds(150));
        return qobject_cast<DeskGoodsRefundDialog*>(nav->topRoute());
    }
    QString toast() const { return nav->overlay()->toastText(); }

    // Declared before the scene built on it, so that it is destroyed after it.
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    // Borrowed from the scene; not to be used once TearDown has reset it.
    test::RecordingNavigator* nav = nullptr;
    bool closed = false;
};

// Walks one dialog through both refusals to a sent return. At the first confirm the quantity is 0
// and the note is empty, so the quantity toast also proves that the quantity is checked first.
TEST_F(GoodsRefundTest, quantity_and_note_checks_then_the_return_is_sent) {
    backend.addRule({.path = kRefund, .body = okBody()});
    AssistantAddGoodsItem d = dish(3);
    d.cashierDiscount = AssistantOrderCashierDiscountJoinGoods{};
    DeskGoodsRefundDialog* dialog = open(d, 2);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->stepper());
    EXPECT_EQ(dialog->request().refundTotal, 3) << "the whole count proposed";
    EXPECT_FALSE(dialog->stepper()->canAdd()) << "never beyond the count";
    EXPECT_EQ(dialog->refundType()->choices(), nullptr) << "rule 2 fixes the type";
    // Three taps bring 3 down to 0; the fourth must change nothing.
    for (int i = 0; i < 4; ++i) test::tap(dialog->stepper()->minusButton());
    EXPECT_EQ(dialog->request().refundTotal, 0) << "down to 0, not below";
    // The trailing blanks belong to the text and are compared exactly.
    EXPECT_EQ(dialog->refundQuantityText(), u"0件        "_s);
    test::tap(dialog->footer()->confirmButton());
    EXPECT_EQ(toast(), u"请设置退菜数量"_s);
    // Two steps up from 0 give 2, a valid quantity, which leaves the empty note as the sole reason
    // for the next refusal.
    test::tap(dialog->stepper()->plusButton());
    test::tap(dialog->stepper()->plusButton());
    EXPECT_EQ(dialog->request().refundTotal, 2);
    test::tap(dialog->footer()->confirmButton());
    EXPECT_EQ(toast(), u"请填写退菜备注"_s);
    // Both refusals happen before anything reaches the backend.
    EXPECT_TRUE(backend.requestsTo(kRefund).isEmpty());

    // The chips come with the settings answer, after the dialog is already open; indexing them
    // earlier would run past the end of the list.
    ASSERT_TRUE(test::waitFor([&] { return dialog->note()->chips().size() == 2; }));
    dialog->note()->setText(u"客人"_s);
    test::tap(dialog->note()->chips()[0]);
    test::tap(dialog->note()->chips()[1]);
    EXPECT_EQ(dialog->request().refundRemark, u"客人上错菜abc"_s) << "presets appended after the typed text, nothing between";
    // 24 plus 14 for each of the preset's three characters, 66 in all.
    EXPECT_EQ(dialog->note()->chips()[0]->width(), 24 + 3 * 14);
    EXPECT_EQ(dialog->note()->chips()[1]->width(), 48);
    // The print choice starts on, so a single tap must send false.
    test::tap(dialog->printBox());
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    const auto sent = backend.requestsTo(kRefund);
    ASSERT_EQ(sent.size(), 1);
    const Json body = *sent.last().bodyJson();
    EXPECT_EQ(body[u"id"].toInt(), 31);
    EXPECT_EQ(body[u"refundTotal"].toInt(), 2);
    EXPECT_EQ(body[u"refundType"].toInt(), 0);
    EXPECT_EQ(body[u"print"].toBool(), false);
    EXPECT_EQ(body[u"refundRemark"].toString(), u"客人上错菜abc"_s);
    // The discount flag set at the start is still sent when just 2 of the 3 are returned.
    EXPECT_EQ(body[u"refundGoodsDiscount"].toBool(), true);
    EXPECT_TRUE(body[u"refundGoodsDouyinCoupon"].isNull());
}

// The backend refuses each return with code 1, so the dialog stays open after the request and the
// body can be checked for each rule in turn.
TEST_F(GoodsRefundTest, types_by_rule_a_weighed_dish_and_a_refusal) {
    backend.addRule({.path = kRefund, .body = Json(Json::Object{{u"code"_s, Json(1)}, {u"msg"_s, Json(u"不可退"_s)}})});
    // Rule 3 appears twice: left alone it sends type 0, and after a tap on the second choice it
    // sends 1. Rules 1 and 2 offer no choice.
    struct Case {
        qint64 rule;
        bool chooseRestock;
        qint64 sentType;
    } cases[] = {{1, false, 1}, {2, false, 0}, {3, false, 0}, {3, true, 1}};
    for (const Case& c : cases) {
        AssistantAddGoodsItem weighed = dish(1, 2);
        weighed.weightValue = 1.5;
        weighed.weightUnitText = u"斤"_s;
        DeskGoodsRefundDialog* dialog = open(weighed, c.rule);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->stepper(), nullptr) << "a weighed dish goes back whole";
        // Counting the matching labels, instead of finding one, catches a weight missing from
        // either column.
        int weightCells = 0;
        for (QLabel* l : dialog->table()->findChildren<QLabel*>())
            if (l->text() == u"1.5斤"_s) ++weightCells;
        EXPECT_EQ(weightCells, 2) << "the weight in both quantity columns";
        EXPECT_EQ(dialog->refundQuantityText(), u"1.5斤        "_s);
        EXPECT_EQ(dialog->refundType()->choices() != nullptr, c.rule == 3);
        // `chooseRestock` is set in a rule 3 case alone, where choices() is not null.
        if (c.chooseRestock) test::tap(dialog->refundType()->choices()->buttons()[1]);
        // Two blanks are enough for the note check, which stopped the empty note in the test
        // before.
        dialog->note()->setText(u"  "_s);
        // Requests pile up over the cases, so each one is measured against the count before its
        // own tap: the fourth goes from 3 to 4.
        const qsizetype before = backend.requestsTo(kRefund).size();
        test::tap(dialog->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kRefund).size() == before + 1; })) << "a note of blanks passes";
        // The request is recorded before its answer is handled; this leaves time for a wrong close
        // to show.
        test::spin(std::chrono::milliseconds(150));
        EXPECT_FALSE(closed) << "a refused return keeps the dialog";
        const Json body = *backend.requestsTo(kRefund).last().bodyJson();
        EXPECT_EQ(body[u"refundType"].toInt(), c.sentType) << "rule " << c.rule;
        // The count sent for a weighed dish is its `num` of 1, not the weight of 1.5.
        EXPECT_EQ(body[u"refundTotal"].toInt(), 1);
        // Closed by hand and waited for, since a late callback would set `closed` for the next
        // case's dialog.
        nav->pop();
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        test::flushDeletes();
    }
}

TEST_F(GoodsRefundTest, screenshots_in_both_languages) {
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        // Rule 3 shows the choice of type and rule 1 the fixed type, so both layouts are captured
        // in each language.
        for (qint64 rule : {3, 1}) {
            DeskGoodsRefundDialog* dialog = open(dish(3), rule);
            ASSERT_TRUE(dialog);
            // Without this wait the picture could be taken before the presets are in it.
            ASSERT_TRUE(test::waitFor([&] { return dialog->note()->chips().size() == 2; }));
            const QString name = u"return_dish_rule"_s + QString::number(rule) + u'_' + tag;
            test::spin(std::chrono::milliseconds(150));
            EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u".png"));
            test::expectLayoutClean(nav, name);
            nav->pop();
            ASSERT_TRUE(test::waitFor([&] { return closed; }));
            test::flushDeletes();
        }
    }
}

// The note typed through its field while the presets and the table's detail
// answer between the keys: it keeps its focus and every key, and the
// quantity set on the stepper stays.
TEST_F(GoodsRefundTest, the_note_keeps_every_key_while_the_presets_and_the_detail_answer) {
    DeskGoodsRefundDialog* dialog = open(dish(3), 2);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(test::waitFor([&] { return dialog->note()->chips().size() == 2; }));
    // Moves the quantity off the proposed 3, so a dialog that starts over on an answer would be
    // noticed.
    test::tap(dialog->stepper()->minusButton());
    ASSERT_EQ(dialog->request().refundTotal, 2);
    // Turns null if the stepper is deleted, so the comparison at the end fails when an answer has
    // rebuilt it, even if the quantity was carried over.
    const QPointer<RefundAddMinus> stepper(dialog->stepper());
    // Alternates the two disturbances by key: on odd keys the unchanged detail is set again, on
    // even keys the presets arrive.
    const test::Typed typed = test::typeWhileBusy(dialog->note()->field(), u"oops"_s, [&](int key) {
        if (key % 2 == 1) repo()->setState(repo()->state());
        else EXPECT_TRUE(test::deskPresetsArrive(dialog->note(), [](const DeskRemarkConfig& c) { return c.refundGoodsRemark; }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(dialog->note()->text(), u"oops"_s);
    EXPECT_EQ(dialog->request().refundRemark, u"oops"_s);
    EXPECT_EQ(dialog->stepper(), stepper.data());
    EXPECT_EQ(dialog->request().refundTotal, 2);
}

}  // namespace desk_goods_refund_test
