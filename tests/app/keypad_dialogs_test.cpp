// The keypad dialogs that open on an amount the cashier has not typed (a
// proposal, a current value): that amount shows selected, so the first key
// replaces it and the next keys follow it, also when the focus left the
// field and came back; the table deposit's cash selects nothing, its keys
// go behind the deposit shown.
#include "pages/account/shift/handover_detail.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/page/discount/price_change_dialog.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace keypad_dialogs_test {

// One opened dialog: the dialog, and the controller and editor of its field.
struct Opened {
    std::unique_ptr<KeypadDialogLayout> dialog;
    KeloTextController* controller = nullptr;
    QWidget* editor = nullptr;
};

template <typename D>
Opened amountDialog(D* dialog) {
    KeypadAmountField* field = dialog->amountField();
    return {std::unique_ptr<KeypadDialogLayout>(dialog), field->controller(), field->field()->editor()};
}

struct Case {
    const char* dialog;
    std::function<Opened()> open;
    QString preset;     // what it opens with
    QString afterKeys;  // after the keys 5 then 2
};

const Case kCases[] = {
    {"the price change", [] { return amountDialog(new PriceChangeDialog(u"30"_s, 0, 80)); }, u"30"_s, u"52"_s},
    {"the hand-over's petty cash", [] { return amountDialog(new PettyCashDialog(u"备用金"_s, 100)); }, u"100"_s, u"52"_s},
    {"the shift's opening cash", [] { return amountDialog(new StartWorkDialog()); }, u"0"_s, u"52"_s},
    {"the order collection's cash",
     [] { return amountDialog(new OrderCollectCashPayDialog({.payPrice = 80, .initPrice = 80})); }, u"80"_s, u"52"_s},
    {"the order collection's custom method",
     [] { return amountDialog(new OrderCollectCustomPayDialog({.title = u"转账"_s, .maxPrice = 80, .initPrice = 80})); },
     u"80"_s, u"52"_s},
    {"the order collection's balance",
     [] { return amountDialog(new OrderCollectBalancePayDialog({.memberId = 7, .balance = 200, .maxPrice = 80, .initPrice = 80})); },
     u"80"_s, u"52"_s},
    {"the table deposit's custom method",
     [] { return amountDialog(new DeskDepositCustomPayDialog(CustomPayment{.id = 1, .name = u"转账"_s, .payType = 1024}, 60)); },
     u"60"_s, u"52"_s},
    {"the top-up's cash",
     [] { return amountDialog(new MemberSaleAmountDialog({.title = u"现金支付"_s, .label = u"现金"_s, .initial = 200, .due = 200})); },
     u"200"_s, u"52"_s},
    {"the top-up's points",
     [] { return amountDialog(new MemberSaleAmountDialog({.title = u"赠送积分"_s, .label = u"积分"_s, .initial = 30, .integer = true, .noSymbol = true})); },
     u"30"_s, u"52"_s},
    // The table deposit's cash opens with nothing selected: its keys go behind the deposit.
    {"the table deposit's cash",
     [] {
         auto* d = new DeskDepositCashPayDialog(50);
         return Opened{std::unique_ptr<KeypadDialogLayout>(d), d->controller(), d->field()->editor()};
     },
     u"50"_s, u"5052"_s},
};

// A failure names the dialog.
void PrintTo(const Case& c, std::ostream* out) { *out << c.dialog; }

class KeypadDialogsTest : public ::testing::TestWithParam<Case> {};

void press(KeypadDialogLayout* dialog, const QString& key) { test::tap(dialog->keypad()->keyFor(key)); }

// Shows the dialog as the active window and waits for its field to take the focus.
bool showFocused(const Opened& o) {
    test::showWindow(o.dialog.get(), o.dialog->size());
    o.dialog->activateWindow();
    QApplication::setActiveWindow(o.dialog.get());
    return test::waitFor([&] { return o.editor->hasFocus(); });
}

TEST_P(KeypadDialogsTest, the_first_key_over_what_the_dialog_shows_follows_its_rule) {
    const Case& c = GetParam();
    Opened o = c.open();
    ASSERT_TRUE(o.dialog && o.controller && o.editor);
    EXPECT_EQ(o.controller->text(), c.preset);
    ASSERT_TRUE(showFocused(o));
    press(o.dialog.get(), u"5"_s);
    press(o.dialog.get(), u"2"_s);
    EXPECT_EQ(o.controller->text(), c.afterKeys);
}

// The focus that leaves the field and comes back to a text the cashier did
// not type selects it again; to a text the cashier typed, it selects nothing.
TEST_P(KeypadDialogsTest, the_focus_coming_back_keeps_the_rule) {
    const Case& c = GetParam();
    Opened o = c.open();
    ASSERT_TRUE(o.dialog && o.controller && o.editor);
    ASSERT_TRUE(showFocused(o));
    auto away = [&] {
        o.dialog->cancelButton()->setFocus();
        QCoreApplication::processEvents();
        o.editor->setFocus();
        QCoreApplication::processEvents();
    };
    away();
    press(o.dialog.get(), u"5"_s);
    press(o.dialog.get(), u"2"_s);
    EXPECT_EQ(o.controller->text(), c.afterKeys);
    // A delete after the focus came back takes the last digit typed, not the text.
    away();
    press(o.dialog.get(), u"del"_s);
    EXPECT_EQ(o.controller->text(), c.afterKeys.chopped(1));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KeypadDialogsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "dialog" + std::to_string(info.index); });

}  // namespace keypad_dialogs_test
