// Serving held dishes: all held dishes start ticked, the options and set-meal
// parts of each, the units counted, nothing ticked refused, one request for
// two quick taps, a failed serve keeping the dialog and its ticks. Clearing a
// table: a reason needed (blanks pass), the return type by the store's rule,
// the ticket choice, presets appended whole; screenshots in both languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_clear_reason_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_rows.h"
#include "pages/desk/desk_detail/widgets/desk_dish_serve_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_serve_clear_test {

// Each path is used twice: to register the backend rule that answers it and to look up the
// requests that reached it. Sharing one constant keeps the answered path and the checked path the
// same.
const QString kHeldPath = u"api/store/v1/assistant/desk/getCallingGoods"_s;
const QString kServePath = u"api/store/v1/assistant/desk/startCook"_s;
const QString kSettingsPath = u"api/store/v1/assistant/desk/getSettings"_s;

// Wraps a payload in the reply envelope with code 0. Called without an argument it sends
// default-constructed data, which is all the serve request gets back here.
Json ok(const Json& data = Json()) {
    return Json(Json::Object{{u"code"_s, Json(0)}, {u"msg"_s, Json(u"ok"_s)}, {u"data"_s, data}});
}

// Builds one held dish. goodsId is just the length of md5, so "m1", "m2" and "p1" all get 2 and
// only goodsMd5 tells dishes apart. Any parts switch goodsType from 0 to 1. The attribute and
// specId 7 are the same for every dish, even one with no spec name.
Json held(const QString& md5, const QString& name, qint64 num, double price, const QString& spec = {},
          const Json::Array& parts = {}) {
    return Json(Json::Object{{u"attrStruct"_s, Json(Json::Array{Json(Json::Object{{u"id"_s, Json(3)}, {u"name"_s, Json(u"微辣"_s)}, {u"num"_s, Json(1)}})})},
                             {u"goodsId"_s, Json(md5.size())},
                             {u"goodsMd5"_s, Json(md5)},
                             {u"goodsName"_s, Json(name)},
                             {u"goodsNum"_s, Json(num)},
                             {u"goodsType"_s, Json(parts.empty() ? 0 : 1)},
                             {u"ingredientStruct"_s, Json(Json::Array{})},
                             {u"specId"_s, Json(7)},
                             {u"specName"_s, Json(spec)},
                             {u"subCartItem"_s, Json(parts)},
                             {u"totalPrice"_s, Json(price)}});
}

// Two rows worth three units: m1 counts 2 and m2 counts 1. The part p1 sits inside m2 and adds
// neither a row nor a unit, which the counts in the serve test rely on.
Json heldBody() {
    Json::Array parts{held(u"p1"_s, u"例汤"_s, 1, 0)};
    return ok(Json(Json::Object{{u"waitCallGoods"_s, Json(Json::Array{held(u"m1"_s, u"红烧肉"_s, 2, 76, u"大份"_s),
                                                                       held(u"m2"_s, u"双人套餐"_s, 1, 98, {}, parts)})}}));
}

// Only the clear-table list is filled. The other two remark lists stay empty, so any chips the
// clear dialog shows can only come from deskClearRemark.
Json settingsBody(const QStringList& clear) {
    Json::Array list;
    for (const QString& p : clear) list.push_back(Json(p));
    return ok(Json(Json::Object{{u"openDeskRemark"_s, Json(Json::Array{})},
                                {u"deskClearRemark"_s, Json(list)},
                                {u"refundGoodsRemark"_s, Json(Json::Array{})}}));
}

TEST(DeskDishOptions, spec_attributes_and_add_ons) {
    auto extra = [](const QString& n, qint64 c) {
        GoodsCartExtra e;
        e.name = n;
        e.number = c;
        return e;
    };
    // An attribute shows its bare name at count 1, while an add-on carries its count even then, as
    // "Pearl x1" below shows. Empty groups leave no stray slash behind.
    EXPECT_EQ(deskDishOptionText(u"Large"_s, {extra(u"Hot"_s, 1)}, {extra(u"Pearl"_s, 2)}), u"Large/Hot/Pearl x2"_s);
    EXPECT_EQ(deskDishOptionText({}, {extra(u"Hot"_s, 1)}, {}), u"Hot"_s);
    EXPECT_EQ(deskDishOptionText({}, {}, {extra(u"Pearl"_s, 1)}), u"Pearl x1"_s);
    EXPECT_EQ(deskDishOptionText({}, {}, {}), QString());
}

// Opens either dialog on a shared scene and catches its answer. The open helpers reset the stored
// answer, show the dialog and return the top route as the expected type, or null if something else
// is on top, so callers assert the pointer first. The answer arrives later through the callback,
// and closed() waits for it.
class DeskDialogTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        // Borrowed from the scene, so it must not be used once the scene is reset.
        nav = scene->nav.get();
    }
    void TearDown() override {
        // The scene goes before the base class tears down what it was set up on. The locale is
        // held by a shared instance and outlives the test, so it is put back to Chinese; otherwise
        // the screenshot test, which ends in English, would break the Chinese texts expected
        // elsewhere.
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    DeskDishServeDialog* openServe() {
        // Some tests open the dialog several times. Without this reset, closed() would return at
        // once on the previous answer.
        served.reset();
        answered = false;
        showDeskDishServeDialog(scene->page, 41).then(&receiver, [this](const QVariant& v) {
            served = v;
            answered = true;
        });
        test::spin(std::chrono::milliseconds(100));
        auto* d = qobject_cast<DeskDishServeDialog*>(nav->topRoute());
        if (d) {
            // Rows and ticks are read right after this returns, so the load must have finished,
            // whether with dishes, with none or with a failure.
            EXPECT_TRUE(test::waitFor([&] { return !d->loading(); }));
        }
        return d;
    }
    // Copies the current detail, changes only the refund rule and stores it before the dialog
    // opens. It doesn't wait for the preset reasons; tests that need the chips wait for them.
    DeskClearReasonDialog* openClear(qint64 rule) {
        DeskOrderDetail detail = scope.read(deskDetailRepositoryProvider)->state();
        detail.refundRuleEatinRefundDishes = rule;
        scope.read(deskDetailRepositoryProvider)->setState(detail);
        clear.reset();
        answered = false;
        showDeskClearDialog(scene->page).then(&receiver, [this](const std::optional<DeskClearReason>& v) {
            clear = v;
            answered = true;
        });
        test::spin(std::chrono::milliseconds(300));
        return qobject_cast<DeskClearReasonDialog*>(nav->topRoute());
    }
    // True once the dialog has answered, by confirming or by cancelling; false if two seconds pass
    // without an answer.
    bool closed() { return test::waitFor([&] { return answered; }, std::chrono::milliseconds(2000)); }

    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    test::RecordingNavigator* nav = nullptr;
    // Two levels of absence: an empty optional means no answer yet, while a cancelled dialog
    // answers with an invalid QVariant.
    std::optional<QVariant> served;
    // Here a cancel also gives an empty optional, so only the answered flag tells it from a dialog
    // still open.
    std::optional<DeskClearReason> clear;
    bool answered = false;
};

TEST_F(DeskDialogTest, serve_starts_with_every_held_dish_ticked_and_sends_the_ticked_ones) {
    backend.addRule({.path = kHeldPath, .body = heldBody()});
    // The delay keeps the first request unanswered while the second confirm comes in.
    backend.addRule({.path = kServePath, .body = ok(), .delay = std::chrono::milliseconds(150)});
    DeskDishServeDialog* d = openServe();
    ASSERT_TRUE(d);
    EXPECT_EQ(backend.requestsTo(kHeldPath).last().queryValue(u"deskOrderId"), u"41"_s);
    ASSERT_EQ(d->rows().size(), 2);
    EXPECT_TRUE(d->isAllSelected());
    // Units, not rows: 2 of m1 plus 1 of m2. Unticking m1 takes away both of its units and leaves
    // 1.
    EXPECT_EQ(d->selectedCount(), 3);
    EXPECT_EQ(d->selectedCountText(), u"已选 3 份"_s);
    test::tap(d->rows()[0]);
    EXPECT_FALSE(d->isSelected(u"m1"_s));
    EXPECT_EQ(d->selectedCount(), 1);
    // Two quick taps send one request.
    d->handleConfirm();
    d->handleConfirm();
    ASSERT_TRUE(closed());
    EXPECT_EQ(served->toInt(), 1);
    const auto sent = backend.requestsTo(kServePath);
    // Checked before last() is used, and it is what proves the second confirm sent nothing.
    ASSERT_EQ(sent.size(), 1);
    const Json body = *sent.last().bodyJson();
    EXPECT_EQ(body[u"deskOrderId"].toInt(), 41);
    ASSERT_EQ(body[u"goods"].size(), 1);
    EXPECT_EQ(body[u"goods"].at(0)[u"goodsMd5"].toString(), u"m2"_s);
    // m2 has an empty spec name, yet its specId must still go back to the store.
    EXPECT_EQ(body[u"goods"].at(0)[u"specId"].toInt(), 7);
}

TEST_F(DeskDialogTest, serve_refuses_nothing_ticked_and_a_failed_serve_keeps_the_ticks) {
    backend.addRule({.path = kHeldPath, .body = heldBody()});
    // The refusal is carried by the non-zero code in the reply body.
    backend.addRule({.path = kServePath, .body = *Json::parse(R"({"code":500,"msg":"kitchen offline","data":null})")});
    DeskDishServeDialog* d = openServe();
    ASSERT_TRUE(d);
    // With everything ticked, this tap clears all the ticks; the same tap further down sets them
    // all again.
    test::tap(d->selectAllArea());
    EXPECT_EQ(d->selectedCount(), 0);
    test::tap(d->footer()->confirmButton());
    // Gives a wrongly sent request time to show up before the list is checked to be empty.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(nav->overlay()->toastText(), u"请选择起菜商品"_s);
    EXPECT_TRUE(backend.requestsTo(kServePath).isEmpty());
    test::tap(d->selectAllArea());
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kServePath).size() == 1; }));
    // The request has been seen, but its reply still has to be handled. Checking straight away
    // would pass even if the failure closed the dialog.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(d->isAllSelected());
    // Cleared again after the refusal: a second try is sent.
    test::tap(d->footer()->confirmButton());
    EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(kServePath).size() == 2; }));
}

TEST_F(DeskDialogTest, serve_without_held_dishes_shows_the_empty_text) {
    // An empty list and a failed load must end in the same empty state.
    for (const char* body : {R"({"code":0,"msg":"ok","data":{"waitCallGoods":[]}})", R"({"code":500,"msg":"x","data":null})"}) {
        // Drops the previous round's rule, so only this round's body can answer the path.
        backend.clearRules();
        backend.addRule({.path = kHeldPath, .body = *Json::parse(body)});
        DeskDishServeDialog* d = openServe();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->bodyState(), u"empty"_s);
        // No rows must not count as all rows ticked.
        EXPECT_FALSE(d->isAllSelected());
        test::tap(d->footer()->confirmButton());
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(nav->overlay()->toastText(), u"请选择起菜商品"_s);
        test::tap(d->footer()->cancelButton());
        ASSERT_TRUE(closed());
        EXPECT_FALSE(served->isValid());
    }
}

TEST_F(DeskDialogTest, clear_needs_a_reason_and_answers_type_by_rule_and_the_ticket_choice) {
    backend.addRule({.path = kSettingsPath, .body = settingsBody({u"客人离店"_s, u"abc"_s})});
    // Rule 1 always restocks (type 1) and rule 2 always writes off (type 0). Rule 3 shows the
    // choice and starts on write-off, so it gives 0 untouched and 1 after the second button is
    // tapped.
    struct Case {
        qint64 rule;
        bool choice;           // the cashier may choose
        bool chooseRestock;    // and does
        bool untickPrint;
        qint64 refundType;
        QString hint;
    } cases[] = {
        {1, false, false, false, 1, u"退菜后，商品可继续售卖，自动回补商品库存"_s},
        {2, false, false, true, 0, u"退菜后，商品自动报损，商品库存不进行回补"_s},
        {3, true, false, false, 0, u"退菜后，商品自动报损，商品库存不进行回补"_s},
        {3, true, true, true, 1, u"退菜后，商品可继续售卖，自动回补商品库存"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        DeskClearReasonDialog* d = openClear(c.rule);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->refundType()->choices() != nullptr, c.choice);
        if (c.chooseRestock) test::tap(d->refundType()->choices()->buttons()[1]);
        EXPECT_EQ(d->refundType()->hintText(), c.hint);
        // The print box starts ticked, so a single tap turns the ticket off.
        if (c.untickPrint) test::tap(d->printBox());
        test::tap(d->footer()->confirmButton());
        test::spin(std::chrono::milliseconds(50));
        EXPECT_FALSE(answered) << "no reason yet";
        EXPECT_EQ(nav->overlay()->toastText(), u"请填写清台原因"_s);
        ASSERT_TRUE(test::waitFor([&] { return d->reason()->chips().size() == 2; }));
        // These widths belong to the two preset texts above, four Chinese characters and three
        // Latin letters. Changing the presets can change them.
        EXPECT_EQ(d->reason()->chips()[0]->width(), 80);
        EXPECT_EQ(d->reason()->chips()[1]->width(), 48);
        // 199 blanks plus the four-character preset make 203 characters. All must come back,
        // neither trimmed nor cut.
        d->reason()->setText(QString(199, u' '));
        test::tap(d->reason()->chips()[0]);
        test::tap(d->footer()->confirmButton());
        ASSERT_TRUE(closed());
        ASSERT_TRUE(clear.has_value());
        EXPECT_EQ(clear->remark, QString(199, u' ') + u"客人离店"_s) << "presets go whole, blanks count";
        EXPECT_EQ(clear->refundType, c.refundType);
        EXPECT_EQ(clear->print, !c.untickPrint);
    }
    DeskClearReasonDialog* d = openClear(3);
    ASSERT_TRUE(d);
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(closed());
    EXPECT_FALSE(clear.has_value());
}

TEST_F(DeskDialogTest, screenshots_in_both_languages) {
    backend.addRule({.path = kHeldPath, .body = heldBody()});
    backend.addRule({.path = kSettingsPath, .body = settingsBody({u"客人离店"_s, u"Left early"_s})});
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        // Set before the dialogs open, so they are built in the language being pictured.
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        DeskDishServeDialog* serve = openServe();
        ASSERT_TRUE(serve);
        EXPECT_TRUE(nav->grab().save(dir + u"/serve_dishes_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"serve_dishes_"_s + tag);
        test::tap(serve->footer()->cancelButton());
        ASSERT_TRUE(closed());
        // Lets the closed dialog settle before the next one is opened and grabbed.
        test::spin(std::chrono::milliseconds(100));
        // Covers both layouts: rule 3 with the choice buttons, rule 1 with the hint alone.
        for (qint64 rule : {3, 1}) {
            DeskClearReasonDialog* d = openClear(rule);
            ASSERT_TRUE(d);
            // Without this wait the picture could be taken before the preset chips are there.
            ASSERT_TRUE(test::waitFor([&] { return d->reason()->chips().size() == 2; }));
            const QString name = u"clear_table_rule"_s + QString::number(rule) + u'_' + tag;
            EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u".png"));
            test::expectLayoutClean(nav, name);
            test::tap(d->footer()->cancelButton());
            ASSERT_TRUE(closed());
            test::spin(std::chrono::milliseconds(100));
        }
    }
}

// The clear reason typed through its field while the presets and the
// table's detail answer between the keys keeps its focus and every key.
TEST_F(DeskDialogTest, the_clear_reason_keeps_every_key_while_the_presets_and_the_detail_answer) {
    backend.addRule({.path = kSettingsPath, .body = settingsBody({u"客人离店"_s, u"abc"_s})});
    DeskClearReasonDialog* d = openClear(3);
    ASSERT_TRUE(d);
    // The first presets must be in place before typing, so the ones arriving between keys are a
    // repeat.
    ASSERT_TRUE(test::waitFor([&] { return d->reason()->chips().size() == 2; }));
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    const test::Typed typed = test::typeWhileBusy(d->reason()->field(), u"xyz"_s, [&](int key) {
        // Stores the unchanged state again, standing in for a detail reply that lands mid-typing.
        // The other keys get a fresh arrival of the presets instead.
        if (key == 1) repo->setState(repo->state());
        else EXPECT_TRUE(test::deskPresetsArrive(d->reason(), [](const DeskRemarkConfig& c) { return c.deskClearRemark; }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(d->reason()->text(), u"xyz"_s);
    // Presets arriving again must not pile up as extra chips.
    EXPECT_EQ(d->reason()->chips().size(), 2);
}

}  // namespace desk_serve_clear_test
