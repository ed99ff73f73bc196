// The menu page opened to add dishes to a served desk: the desk's pushes
// reach it and a change that ends the ordering closes it.
#include "menu_test_support.h"

#include "i18n/translations.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "utils/guards.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"

#include <gtest/gtest.h>

namespace menu_test {
namespace {

class MenuDeskPush : public MenuPageTest {};

TEST_F(MenuDeskPush, the_menu_over_a_served_desk_takes_its_pushes_and_closes_when_the_desk_is_pre_billed) {
    serveMenu({tileGoods(1, u"茉莉奶绿"_s, 12)}, {category(1, u"饮品"_s, {1})});
    scope.read(settleCartTypeProvider)->set(2);
    AssistantDeskItem desk = AssistantDeskItem::none();
    desk.id = 7;
    desk.state = 1;
    scope.read(deskInServiceProvider)->set(desk);  // the table's screen hands it to the sale too
    auto* below = new QWidget;
    navigator->pushPage(below, u"/desk/panel"_s);
    navigator->pushNamed(u"/checkstand/menu"_s, QVariantMap{{u"origin"_s, u"/desk/panel"_s}});
    test::flushDeletes();
    auto* page = qobject_cast<CheckStandMenu*>(navigator->currentPage());
    ASSERT_TRUE(page);
    DeskStatusUpdater* updater = scope.read(deskStatusUpdater);
    ASSERT_NE(updater, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return updater->pageContext.data() == page; })) << "the page registers as it starts";
    EXPECT_EQ(updater->pageRoute, u"/checkstand/menu"_s);

    // Another desk's pre-bill only reloads the panel list.
    (void)updater->deskStatusChange(8, 4);
    test::flushDeletes();
    EXPECT_EQ(navigator->dialogCount(), 0);
    // The served desk's pre-bill: the notice, and OK closes the menu.
    (void)updater->deskStatusChange(7, 4);
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 1; }));
    auto* alert = qobject_cast<KeloAlertCustom*>(navigator->topRoute());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentLabel()->text(), t().desk.statusUpdater.tips.preCheckout);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentPage() == below; })) << "the menu page is closed";
    EXPECT_EQ(navigator->dialogCount(), 0);
}

TEST_F(MenuDeskPush, a_counter_menu_leaves_the_registration_alone) {
    serveMenu({tileGoods(1, u"茉莉奶绿"_s, 12)}, {category(1, u"饮品"_s, {1})});
    DeskStatusUpdater* updater = scope.read(deskStatusUpdater);
    auto* panel = new QWidget;
    updater->registerPage(panel, u"/desk/panel"_s);
    CheckStandMenu* page = openMenu();
    ASSERT_TRUE(page);
    EXPECT_EQ(updater->pageContext.data(), panel);
    EXPECT_EQ(updater->pageRoute, u"/desk/panel"_s);
    delete panel;
}

}  // namespace
}  // namespace menu_test
