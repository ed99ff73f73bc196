// Inputs the back-end refuses, typed by the cashier and sent as typed: one
// signed-in terminal walks a registration with a mobile with letters in it
// (told before anything is sent), a name longer than the form takes and a
// wrong SMS code (the members' calls) and coupons sent at a quantity of 0
// (the member's coupons); a restaurant's terminal names a new table as one the store has
// (the desk numbers). Each time the store answers with its refusal, the
// cashier reads its message, the screen keeps what was typed, and the same
// screen does the work once the input is put right; the store holds what
// the right input made and nothing of the refused tries.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "support/desk_number_steps.h"

#include "pages/customer/send_coupon/send_coupon_page.h"
#include "pages/desk/deskno/deskno_editor_dialog.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/preference_store.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_field.h"

#include <QTest>

#include <optional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kMemberAdd = u"api/store/v1/assistant/member/assistantMemberAdd"_s;
const QString kCouponSend = u"api/member/v1/member/coupon-send"_s;

class BadInput : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    bool toastSays(const QString& text) {
        return terminal().waitUntil([&] { return terminal().toast().contains(text); }, u"the toast "_s + text);
    }
    // A finger on `w` (at `at`, else its middle), where a tap changes nothing seen.
    void touch(QWidget* w, std::optional<QPoint> at = std::nullopt) {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at.value_or(w->rect().center())));
        QCoreApplication::processEvents();
    }
    // The members the store holds under `mobile`.
    int membersWith(const QString& mobile) {
        int n = 0;
        for (const Json& m : store().demo().area(u"members")[u"list"].toArray()) n += m[u"mobile"].toString() == mobile;
        return n;
    }
};

TEST_F(BadInput, refused_inputs_are_told_kept_and_done_once_put_right) {
    const QString mobile = u"13900000456"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());

    // The registration of a new customer from the bag, with the SMS code sent.
    MemberAddForm* form = openRegistrationFor(terminal(), mobile);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->mobileVerify()) << "the demo brand asks for the SMS code";
    ASSERT_NO_FATAL_FAILURE(sendRegistrationCode(terminal()));

    // A name longer than the form takes keeps its first eight characters;
    // the mobile with letters in it is told and nothing is sent.
    const QString longName = u"欧阳明月清风徐来水波"_s;
    terminal().type(form->nameInput(), longName);
    ASSERT_EQ(form->nameInput()->text(), longName.left(8));
    ASSERT_EQ(form->name(), longName.left(8));
    terminal().tap(form->mobileInput(), u"the mobile"_s);
    terminal().press(Qt::Key_End);
    for (int i = 0; i < 2; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(u"ab"_s);
    ASSERT_EQ(form->mobile(), u"139000004ab"_s);
    terminal().type(form->codeInput(), u"1357"_s);
    terminal().tapText(u"新增"_s);
    ASSERT_TRUE(toastSays(u"请填写正确的手机号"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"mobile_with_letters_told"_s);
    ASSERT_EQ(terminal().findShown<MemberAddForm>(), form) << shown().toStdString();
    EXPECT_TRUE(store().sent(kMemberAdd).isEmpty());
    EXPECT_EQ(membersWith(u"139000004ab"_s), 0);
    EXPECT_EQ(membersWith(mobile), 0);
    terminal().tap(form->mobileInput(), u"the mobile"_s);
    terminal().press(Qt::Key_End);
    for (int i = 0; i < 2; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(u"56"_s);
    ASSERT_EQ(form->mobile(), mobile);
    for (int i = 0; i < 4; ++i) terminal().press(form->codeInput(), Qt::Key_Backspace);

    // A code that is not the one sent: refused, told, the form kept.
    terminal().type(form->codeInput(), u"2222"_s);
    terminal().tapText(u"新增"_s);
    ASSERT_TRUE(toastSays(u"验证码错误"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"wrong_sms_code_told"_s);
    terminal().expectNotLoading(u"after the refused registration"_s);
    ASSERT_EQ(terminal().findShown<MemberAddForm>(), form) << shown().toStdString();
    EXPECT_EQ(form->mobile(), mobile);
    EXPECT_EQ(form->code(), u"2222"_s);
    EXPECT_EQ(membersWith(mobile), 0);
    const auto refused = store().sent(kMemberAdd);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(demo::DemoStore::body(refused.first())[u"code"].toInt(), 2222);

    // The right code: the member is registered and shown.
    for (int i = 0; i < 4; ++i) terminal().press(form->codeInput(), Qt::Key_Backspace);
    terminal().type(form->codeInput(), u"1357"_s);
    ASSERT_EQ(form->code(), u"1357"_s);
    terminal().tapText(u"新增"_s);
    terminal().expectNotLoading(u"after the registration"_s);
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    EXPECT_EQ(membersWith(mobile), 1);
    EXPECT_EQ(store().sent(kMemberAdd).size(), 2);
    const Json* added = nullptr;
    for (const Json& m : store().demo().area(u"members")[u"list"].toArray())
        if (m[u"mobile"].toString() == mobile) added = &m;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ((*added)[u"name"].toString(), longName.left(8));
    const qint64 memberId = (*added)[u"id"].toInt();

    // Coupons for the new member, the first at a quantity of 0.
    terminal().tapText(u"优惠券"_s);
    ASSERT_TRUE(terminal().waitText(u"添加优惠券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the coupon dialog"_s);
    terminal().tapText(u"添加优惠券"_s);
    ASSERT_TRUE(terminal().waitRoute(sendCouponRoute())) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the coupon page"_s);
    SendCoupon* page = terminal().findShown<SendCoupon>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->rowBox(801) != nullptr; }, u"the coupon rows"_s));
    terminal().tap(page->rowBox(801), u"the coupon's box"_s);
    KeloFormInput* quantity = page->rowQuantity(801);
    ASSERT_NE(quantity, nullptr);
    // The quantity typed over the one shown, then Confirm and the question's Confirm.
    const auto sendAt = [&](const QString& count) {
        terminal().type(quantity->field()->editor(), QString());
        terminal().press(Qt::Key_End);
        terminal().press(Qt::Key_Backspace);
        terminal().type(count);
        terminal().tap(page->confirmButton(), u"Confirm"_s);
        ASSERT_TRUE(terminal().waitText(u"您确定发放当前所选优惠券吗？"_s)) << shown().toStdString();
        terminal().tap(terminal().findText(u"确定"_s), u"the question's Confirm"_s);
    };
    ASSERT_NO_FATAL_FAILURE(sendAt(u"0"_s));
    ASSERT_TRUE(toastSays(u"发放数量需大于0"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"zero_coupons_told"_s);
    terminal().expectNotLoading(u"after the refused send"_s);
    // The page keeps its list, marks and quantity; nothing was given.
    EXPECT_EQ(terminal().route(), sendCouponRoute());
    EXPECT_EQ(terminal().findText(u"您确定发放当前所选优惠券吗？"_s), nullptr) << shown().toStdString();
    EXPECT_EQ(page->selectedCountText(), u"1"_s);
    ASSERT_EQ(store().sent(kCouponSend).size(), 1);
    EXPECT_EQ(demo::DemoStore::body(store().sent(kCouponSend).first())[u"coupons"].at(0)[u"total"].toInt(), 0);
    const Json* member = store().demo().findMember(memberId);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE((*member)[u"coupons"].toArray().empty()) << Json::write((*member)[u"coupons"]).toStdString();

    // One sheet: sent, and the member holds it.
    ASSERT_NO_FATAL_FAILURE(sendAt(u"1"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_EQ(store().sent(kCouponSend).size(), 2);
    member = store().demo().findMember(memberId);
    ASSERT_NE(member, nullptr);
    int given = 0;
    for (const Json& c : (*member)[u"coupons"].toArray()) given += c[u"couponId"].toInt() == 801;
    EXPECT_EQ(given, 1);

    ASSERT_NO_FATAL_FAILURE(closeCouponDialogAndDrawer(terminal()));
    terminal().expectSettled(u"back on the menu with the new member"_s);
}

// The hall already has an A01: the store refuses a second, the editor stays
// with the name typed, and renamed A08 the table is saved and listed.
TEST_F(BadInput, a_table_named_as_one_the_store_has_is_refused_and_saved_once_renamed) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    DeskNoManage* page = openDeskNumbersFromPanel(terminal());
    ASSERT_TRUE(page);
    ASSERT_TRUE(terminal().waitText(u"1楼｜大厅"_s)) << shown().toStdString();
    terminal().tapText(u"1楼｜大厅"_s);
    auto titles = [&] {
        QStringList out;
        for (const DeskNoTile& t : page->grid()->tiles())
            if (!t.add) out << t.title;
        return out;
    };
    const QStringList hall{u"A01"_s, u"A02"_s, u"A03"_s, u"A04"_s, u"A05"_s, u"A06"_s};
    ASSERT_TRUE(terminal().waitUntil([&] { return titles() == hall; }, u"the hall's tables"_s))
        << titles().join(u", "_s).toStdString();
    ASSERT_TRUE(page->grid()->tiles().last().add);
    const QRectF addTile = page->grid()->tileRect(int(page->grid()->tiles().size()) - 1);
    touch(page->grid(), addTile.center().toPoint());
    DeskNoEditorDialog* editor = waitShownScreen<DeskNoEditorDialog>(terminal(), u"the desk editor"_s);
    ASSERT_TRUE(editor);
    // A touch on each field (the offscreen screen shows no caret, so
    // nothing is seen to change), then the keys.
    touch(editor->nameInput());
    terminal().type(editor->nameInput(), u"A01"_s);
    touch(editor->capacityInput());
    terminal().type(editor->capacityInput(), u"4"_s);
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_TRUE(toastSays(u"桌号 A01 已存在"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"taken_table_name_told"_s);
    terminal().expectNotLoading(u"after the refused table"_s);
    ASSERT_EQ(terminal().findShown<DeskNoEditorDialog>(), editor) << shown().toStdString();
    const QString saves = kDeskApi + u"store-desk-save"_s;
    ASSERT_EQ(store().sent(saves).size(), 1);
    EXPECT_EQ(demo::DemoStore::body(store().sent(saves).first())[u"title"].toString(), u"A01"_s);
    EXPECT_EQ(titles(), hall);

    // Renamed A08, the same editor saves it.
    touch(editor->nameInput());
    for (int i = 0; i < 3; ++i) terminal().press(editor->nameInput(), Qt::Key_Backspace);
    terminal().type(editor->nameInput(), u"A08"_s);
    terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskNoEditorDialog>(); }, u"the editor closed"_s));
    ASSERT_EQ(store().sent(saves).size(), 2);
    EXPECT_EQ(demo::DemoStore::body(store().sent(saves).last())[u"title"].toString(), u"A08"_s);
    EXPECT_EQ(demo::DemoStore::body(store().sent(saves).last())[u"holdNum"].toInt(), 4);
    ASSERT_TRUE(terminal().waitUntil([&] { return titles().contains(u"A08"_s); }, u"the new table in the hall"_s))
        << titles().join(u", "_s).toStdString();
    EXPECT_EQ(titles().count(u"A01"_s), 1);
    terminal().expectSettled(u"on the desk numbers"_s);
}

}  // namespace
}  // namespace kelo::scenario
