// The failed-print notice waits for the cashier (the store keeps failed
// print tasks, and the notice's check comes five minutes on by the clock):
// - over the goods editor, where the cashier is typing a name, and over the
//   top-up page it does not open; it opens once the page is left, and the
//   name typed is whole (each page in a run of its own);
// - over a sale on screen (a tea in the bag, then the settlement page) it
//   does not open either, so it takes none of the sale's taps: the sale is
//   paid once with its one tea, and the notice opens after it;
// - after a sign-out it is never shown on the sign-in page, whether it was
//   held back by a sale or open when the cashier signed out.
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"

#include "account_steps.h"
#include "goods_steps.h"
#include "member_steps.h"
#include "printer_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/settings/printer/print_tasks.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"

#include <QLineEdit>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class FailedNoticeHeld : public ScenarioTest {
protected:
    // Five minutes on: the notice's check asks for the failed tasks and
    // has its answer (a moment more for a notice that would open on it).
    void checkComesAndIsAnswered() { failedPrintCheckComes(terminal(), store(), std::chrono::milliseconds(1500)); }
    PrinterFailedLogNotice* notice() { return terminal().findShown<PrinterFailedLogNotice>(); }
    bool waitNotice() {
        return terminal().waitUntil([&] { return notice() != nullptr; }, u"the failed-print notice"_s);
    }
    // Closed by its header's close mark.
    void closeNotice() {
        PrinterFailedLogNotice* shown = notice();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->header()->closeButton(), nullptr);
        terminal().tap(shown->header()->closeButton(), u"the notice's close mark"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return notice() == nullptr; }, u"the notice closed"_s));
    }
};

TEST_F(FailedNoticeHeld, the_notice_does_not_open_over_the_goods_editor_while_the_cashier_types) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);

    // The goods editor, a name half typed.
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    StoreGoodsEditor* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openNewStoreGoods(terminal(), u"多规格商品"_s, page));
    auto* basic = page->form()->findChild<StoreGoodsBasicEditor*>();
    ASSERT_NE(basic, nullptr);
    terminal().type(basic->nameInput(), u"Held"_s);
    ASSERT_NO_FATAL_FAILURE(checkComesAndIsAnswered());
    EXPECT_EQ(notice(), nullptr) << "the notice opened over the goods editor";
    terminal().type(basic->nameInput(), u" Tea"_s);
    EXPECT_EQ(basic->nameInput()->findChild<QLineEdit*>()->text(), u"Held Tea"_s);
    EXPECT_EQ(notice(), nullptr);
    terminal().screenshot(u"goods_editor_without_the_notice"_s);
    // Left: the notice comes on the page below.
    terminal().tap(page->cancelButton(), u"the editor's Cancel"_s);
    if (terminal().findText(u"确定"_s) && terminal().route() == u"/goods/store-goods-editor"_s) terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(waitNotice()) << terminal().shownTexts().join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(closeNotice());
}

TEST_F(FailedNoticeHeld, the_notice_does_not_open_over_the_top_up_page_and_opens_once_it_is_left) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);

    // The top-up page of the demo's member.
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
    ASSERT_TRUE(terminal().waitText(u"储值"_s));
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the top-up page"_s);
    ASSERT_NO_FATAL_FAILURE(checkComesAndIsAnswered());
    EXPECT_EQ(notice(), nullptr) << "the notice opened over the top-up page";
    terminal().screenshot(u"top_up_without_the_notice"_s);
    auto* header = terminal().findShown<KeloDrawerHeader>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the top-up page's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(waitNotice()) << terminal().shownTexts().join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(closeNotice());
}

TEST_F(FailedNoticeHeld, the_notice_takes_none_of_the_taps_of_a_sale_on_screen_and_opens_after_it) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    const qsizetype ordersBefore = store().sent(u"api/store/v1/assistant/order/submit").size();

    // A tea in the bag, and the check comes.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, u"the tea"_s));
    ASSERT_NO_FATAL_FAILURE(checkComesAndIsAnswered());
    EXPECT_EQ(notice(), nullptr) << "the notice opened over the sale";
    // Every tap of the sale lands: checkout, and the payment on the
    // settlement page, where the notice still waits.
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    test::spin(std::chrono::milliseconds(2500));
    EXPECT_EQ(notice(), nullptr) << "the notice opened over the settlement page";
    ASSERT_TRUE(terminal().waitUntil([] { return checkoutTakesTaps(); }, u"the checkout ready"_s));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));

    // Paid once, with its one tea; then the notice.
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), ordersBefore + 1);
    EXPECT_TRUE(terminal().bagLines().isEmpty()) << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_TRUE(waitNotice()) << terminal().shownTexts().join(u" | ").toStdString();
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
    ASSERT_NO_FATAL_FAILURE(closeNotice());
}

// The store keeps failed print tasks for the notice's check to find. Signed
// out, the terminal shows none of the store's on the sign-in page: neither
// the notice a sale held back (the sale goes with the sign-out) nor the one
// that was open (a dialog: the cashier closes it to reach the title bar, its
// failures remain), not in the seconds before the print engine stops, nor after.
TEST_F(FailedNoticeHeld, after_a_sign_out_the_notice_is_not_shown_on_the_sign_in_page) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const struct {
        const char* how;
        bool saleOnScreen;  // else the notice was open just before the cashier signs out
    } cases[] = {{"held back by a sale", true}, {"open", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (terminal().route() == u"/account/login"_s) {
            ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), QString::fromUtf16(kCashierMobile)));
        }
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the menu"_s);
        KeloPrinterManager* engine = terminal().scope()->read(keloPrinterManager);
        ASSERT_TRUE(terminal().waitUntil([&] { return engine->failedNoticeRunning(); }, u"the notice's checks"_s));
        if (c.saleOnScreen) {
            terminal().tapGoods(u"珍珠奶茶"_s);
            ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().bagLines().isEmpty(); }, u"the tea"_s));
            ASSERT_NO_FATAL_FAILURE(checkComesAndIsAnswered());
            ASSERT_EQ(notice(), nullptr) << "the notice opened over the sale";
        } else {
            ASSERT_NO_FATAL_FAILURE(checkComesAndIsAnswered());
            ASSERT_TRUE(waitNotice()) << terminal().shownTexts().join(u" | ").toStdString();
            EXPECT_EQ(terminal().findShown<WindowsTitleBarCloseButton>(), nullptr)
                << "the title bar's close button takes taps under the notice";
            ASSERT_NO_FATAL_FAILURE(closeNotice());
        }
        ASSERT_NO_FATAL_FAILURE(signOutByCloseButton(terminal()));
        // The print engine stops a few seconds after the sign-out; the notice
        // would open once the cashier's hands had been off the till a moment.
        EXPECT_EQ(notice(), nullptr) << "the notice on the sign-in page";
        ASSERT_TRUE(terminal().waitUntil([&] { return !engine->isLoggedIn(); }, u"the print engine stopped"_s));
        test::spin(std::chrono::milliseconds(3000));
        EXPECT_EQ(notice(), nullptr) << "the notice on the sign-in page";
        EXPECT_EQ(terminal().route(), u"/account/login"_s);
        if (notice()) terminal().screenshot(u"notice_on_the_sign_in_page"_s);
    }
}

}  // namespace
}  // namespace kelo::scenario
