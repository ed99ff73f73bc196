// The order remark dialog.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/discount/settlement_remark_dialog.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

using namespace kelo;

namespace {

// Runs the dialog on the stack that the settlement fixture provides; the confirm callback stores
// its text in the fixture, so a test can compare what the dialog shows with what it hands over.
class RemarkDialogTest : public test::SettlementScreenTest {
protected:
    SettlementRemarkDialog* open(const QString& remark, const OrderConfirmModel* answer) {
        showSettlementRemarkDialog(stack.currentPage(), remark, answer, [this](const QString& t) { confirmed = t; });
        // The cast gives null when the top route is something else, which is why tests check the
        // pointer before using it.
        return qobject_cast<SettlementRemarkDialog*>(stack.topRoute());
    }
    // An empty optional means the callback did not run, while an empty string means it ran with no
    // text. Clearing a remark and cancelling differ in just this.
    std::optional<QString> confirmed;
};

}  // namespace

TEST_F(RemarkDialogTest, preset_buttons_are_sized_by_their_characters) {
    struct Case {
        QString text;
        int width;
    };
    // The widths fit 24 of fixed space, 14 for a Chinese character and 7 for a Latin letter or
    // blank: 24 + 4 * 14 = 80, 24 + 6 * 7 = 66, and 24 + 2 * 14 + 3 * 7 = 73 for the mixed text.
    for (const Case& c : {Case{"少糖少冰", 80}, Case{"ABCDEF", 66}, Case{"去冰 ok", 24 + 28 + 21}})
        EXPECT_EQ(SettlementRemarkDialog::presetWidth(c.text), c.width) << c.text.toStdString();
}

TEST_F(RemarkDialogTest, without_presets_the_dialog_is_222_high_and_hints_the_default_remark) {
    OrderConfirmModel m;
    m.remarkOpen = false;
    // A preset is present although remarks are switched off, so the empty preset list below comes
    // from the switch and not from missing data.
    m.quickRemark = {QStringLiteral("少糖")};
    SettlementRemarkDialog* d = open(QString(), &m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(600, 222));
    EXPECT_TRUE(d->presets().isEmpty());
    EXPECT_EQ(d->hint(), QStringLiteral("请输入备注"));
    stack.pop();
    m.remarkOpen = true;
    m.defaultRemark = QStringLiteral("打包带走");
    d = open(QString(), &m);
    EXPECT_EQ(d->size(), QSize(600, 262));
    EXPECT_EQ(d->presets().size(), 1);
    EXPECT_EQ(d->hint(), QStringLiteral("打包带走"));
    EXPECT_EQ(d->text(), QString()) << "the hint is not inserted";
}

TEST_F(RemarkDialogTest, presets_append_in_tap_order_and_confirm_hands_the_text_over) {
    OrderConfirmModel m;
    m.remarkOpen = true;
    m.quickRemark = {QStringLiteral("少糖"), QStringLiteral("去冰")};
    SettlementRemarkDialog* d = open(QStringLiteral("加急"), &m);
    ASSERT_NE(d, nullptr);
    test::tap(d->presets()[0]);
    test::tap(d->presets()[1]);
    EXPECT_EQ(d->text(), QStringLiteral("加急少糖去冰"));
    clickLockRelease();
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(*confirmed, QStringLiteral("加急少糖去冰"));
    EXPECT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    // Forgets the first result; otherwise the next check could pass on the text of the dialog
    // before.
    confirmed.reset();
    d = open(QStringLiteral("加急"), &m);
    d->field()->controller()->setText(QString());
    clickLockRelease();
    test::tap(d->footer()->confirmButton());
    // An optional without a value is unequal to any string, so this also proves that the callback
    // ran.
    EXPECT_EQ(confirmed, QString()) << "an emptied field clears the remark";
    confirmed.reset();
    d = open(QStringLiteral("加急"), &m);
    clickLockRelease();
    test::tap(d->footer()->cancelButton());
    EXPECT_FALSE(confirmed.has_value()) << "Cancel keeps the remark";
}

TEST_F(RemarkDialogTest, screenshot_of_the_remark_dialog) {
    OrderConfirmModel m;
    m.remarkOpen = true;
    m.quickRemark = {QStringLiteral("少糖"), QStringLiteral("去冰"), QStringLiteral("Less sugar")};
    shootBothLanguages(QStringLiteral("remark_dialog"), [&] { open(QStringLiteral("加急"), &m); });
}
