// Where the member drawer's pieces stand: the search results start below the
// search field, and the registration form's bar is 64 high at the drawer's
// foot with its divider on top.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/member_lookup/member_select_panel.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_controller.h"

#include <QFrame>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace member_drawer_layout_test {

// Builds a reply body with code 0, which the drawer takes as success; the payload goes under
// "data". The rules added in this file all answer through it.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

// The id also goes into the name, so two matches show as two different rows.
Json match(qint64 id, const QString& mobile) {
    return Json::object({{"name", QString(u"客户"_s + QString::number(id))}, {"avatar", ""}, {"id", id}, {"levelName", ""},
                         {"mobile", mobile}, {"nickname", ""}, {"joinBlacklist", 0}});
}

// The id doubles as the level number, so one argument sets both.
Json level(qint64 id, const QString& name) {
    return Json::object({{"cardStyle", 0}, {"demote", Json::array()}, {"growth", 0}, {"id", id}, {"level", id},
                         {"memberCount", 0}, {"name", name}, {"rewardUpgrade", Json::array()}, {"rights", Json::array()},
                         {"state", 1}, {"styleDefault", ""}, {"styleDiv", ""}, {"upgradeType", 0}});
}

// The drawer open at the counter over a 1024 × 700 page.
class DrawerLayoutTest : public bag_test::BagScreenTest {
protected:
    // The base fixture comes first because the backend, host and page placement used here belong
    // to it. The rules are added before the drawer exists, so whatever it requests while being
    // built or opened already has an answer.
    void SetUp() override {
        BagScreenTest::SetUp();
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                         .body = envelope(CartListModel::empty().toJson())});
        backend.addRule({.path = u"api/store/v1/assistant/goods/get-list"_s, .body = envelope(GoodsAndCateModel{}.toJson())});
        backend.addRule({.path = u"api/member/v1/level/list"_s,
                         .body = envelope(Json::object({{"list", Json::array({level(1, u"普通"_s)})}}))});
        page = new KeloScaffold(new QWidget, host);
        drawer = new MemberDrawer(u"/checkstand/menu"_s, host);
        page->setDrawer(drawer);
        place(page, true);
        page->setFixedSize(1024, 700);
        page->openDrawer();
        // Gives the opening 350 ms of event loop, so that the tests measure a drawer at rest.
        test::spin(std::chrono::milliseconds(350));
    }
    // Goes through the pad's own entry point, one key press per digit, so the search field and
    // keyword fill as they do for a cashier.
    void type(const QString& digits) {
        for (QChar c : digits) drawer->pressKey(QString(c));
    }
    // `w`'s rectangle in the drawer's coordinates.
    QRect inDrawer(const QWidget* w) const { return QRect(w->mapTo(drawer, QPoint()), w->size()); }

    KeloScaffold* page = nullptr;
    MemberDrawer* drawer = nullptr;
};

TEST_F(DrawerLayoutTest, result_rows_stand_10_below_the_search_field_and_10_apart) {
    // Two matches are needed: a single one would be taken at once and the drawer would leave the
    // result list.
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMemberList"_s,
                     .body = envelope(Json::object(
                         {{"list", Json::array({match(1, u"13800001111"_s), match(2, u"13800002222"_s)})}}))});
    type(u"1380"_s);
    (void)await(drawer->search());
    // Lets the new rows be laid out before their positions are read.
    test::spin(std::chrono::milliseconds(50));
    MemberSelectPanel* panel = drawer->selectPanel();
    ASSERT_TRUE(panel);
    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll && scroll->isVisible());
    const QWidget* content = scroll->widget();
    QList<QWidget*> rows;
    // Direct children only, since a row's own labels are widgets too and would be counted; hidden
    // ones take no place in the column.
    for (QWidget* w : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) rows << w;
    // Stops the test here on a wrong count, as the lines below index both rows.
    ASSERT_EQ(rows.size(), 2);
    // findChildren gives no order by position, so the rows are sorted from top to bottom first.
    std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    EXPECT_EQ(rows[0]->y(), 10) << "the first row's border keeps clear of the field";
    // QRect::bottom() is the last pixel inside the row, hence the extra 1: a row at 10 that is 60
    // high has its bottom at 69, and a next row at 80 gives 80 - 69 - 1 = 10.
    EXPECT_EQ(rows[1]->y() - rows[0]->geometry().bottom() - 1, 10);
    // The content is not scrolled, so the 10 measured inside it is also 10 below the top of the
    // visible area.
    EXPECT_EQ(inDrawer(scroll->viewport()).top(), inDrawer(content).top());
}

TEST_F(DrawerLayoutTest, the_registration_bar_is_64_high_at_the_foot_with_its_divider_on_top) {
    // Changes a copy of the current state and puts it back, so the settings other than the
    // registration ones keep their values.
    GeneralSettingInterfaceModel general = scope.read(generalSettingRpProvider)->state();
    general.registerSetting = RegisterSettingModel{.mobileVerify = true};
    scope.read(generalSettingRpProvider)->setState(general);
    type(u"13900003333"_s);
    drawer->pressKey(u"addMember"_s);
    // The form is made some time after the key press, so its pointer is polled instead of read at
    // once.
    ASSERT_TRUE(test::waitFor([&] { return drawer->addForm() != nullptr; }));
    // Waits out the change of views plus 100 ms; during the transition the bar would be measured
    // away from its final place.
    test::spin(std::chrono::milliseconds(PanelTransition::kDurationMs + 100));
    MemberAddForm* form = drawer->addForm();
    const QWidget* bar = form->findChild<QWidget*>(u"memberAddBar"_s);
    ASSERT_TRUE(bar);
    const QRect barRect = inDrawer(bar);
    EXPECT_EQ(barRect.height(), 64);
    // bottom() is inclusive, so in a drawer 700 high the bar's last pixel row is 699.
    EXPECT_EQ(barRect.bottom(), drawer->height() - 1) << "the bar ends at the drawer's foot";
    const auto* divider = bar->findChild<QFrame*>();
    ASSERT_TRUE(divider);
    EXPECT_EQ(divider->y(), 0);
    // The space above the button is counted from under the 1 high divider. A difference of 1 is
    // allowed because the rest may be odd: a button 40 high leaves 23 of the 63, split into 11 and
    // 12.
    const QWidget* add = form->findChild<QWidget*>(u"memberAddCreate"_s);
    ASSERT_TRUE(add);
    // The buttons sit in the middle of the 63 under the divider.
    EXPECT_LE(std::abs((inDrawer(add).top() - barRect.top() - 1) - (barRect.bottom() - inDrawer(add).bottom())), 1);
}

}  // namespace member_drawer_layout_test
