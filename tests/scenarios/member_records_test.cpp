// A member's records and a profile edit on the customer page: the member
// found by mobile, the goods orders tab lists the member's order of every
// store (asked for by id, with notCheckStoreId), its number opens the order's
// detail in the page's end drawer, and the name row's dialog stores a new
// name that the page shows at once and the back-end keeps for the next
// lookup.
#include "demo_seed.h"
#include "scenario_test.h"

#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_scaffold.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo member with an order (70007) in the store's list.
const QString kRecordsMemberMobile = u"13800000002"_s;
constexpr qint64 kRecordsMemberId = 1002;
const QString kOrderNo = u"202612170958200007"_s;

class MemberRecords : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    template <typename T>
    static T* visible() {
        for (QWidget* top : CashierTerminal::windows())
            for (T* w : top->findChildren<T*>())
                if (w->isVisible()) return w;
        return nullptr;
    }
};

TEST_F(MemberRecords, a_members_goods_order_opens_its_detail_and_a_new_name_is_stored_and_shown) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"客户管理"_s);
    ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
    for (QChar digit : kRecordsMemberMobile) terminal().tapKey(QString(digit));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"切换会员"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"李一"_s)) << shown().toStdString();

    // The goods orders: every store's, by the member's id, all order types.
    terminal().tapText(u"商品订单"_s);
    ASSERT_TRUE(terminal().waitText(kOrderNo)) << shown().toStdString();
    const auto listed = store().sent(u"api/order/v1/order/list"_s);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.last().queryValue(u"memberId").value_or(QString()), QString::number(kRecordsMemberId));
    EXPECT_EQ(listed.last().queryValue(u"notCheckStoreId").value_or(QString()), u"true"_s);
    EXPECT_EQ(listed.last().queryValue(u"orderType").value_or(QString()), u"-999"_s);
    EXPECT_EQ(listed.last().queryValue(u"pageSize").value_or(QString()), u"20"_s);
    terminal().expectNotLoading(u"on the goods orders tab"_s);
    terminal().screenshot(u"the_goods_orders_tab"_s);

    // The order number opens the detail in the end drawer once it loaded.
    terminal().tapText(kOrderNo);
    ASSERT_TRUE(terminal().waitText(u"订单详情"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"茉莉奶绿"_s)) << shown().toStdString();
    const auto detail = store().sent(u"api/order/v1/order/detail"_s);
    ASSERT_FALSE(detail.isEmpty());
    EXPECT_EQ(detail.last().queryValue(u"id").value_or(QString()), u"70007"_s);
    terminal().screenshot(u"the_goods_order_detail"_s);
    // The drawer's close mark takes the cashier back to the tab.
    QWidget* drawer = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        if (QWidget* d = top->findChild<QWidget*>(u"memberOrderDrawer"_s); d && d->isVisible()) drawer = d;
    ASSERT_NE(drawer, nullptr);
    auto* header = drawer->findChild<KeloDrawerHeader*>();
    ASSERT_NE(header, nullptr);
    KeloScaffold* page = KeloScaffold::of(drawer);
    ASSERT_NE(page, nullptr);
    // Once it has slid in.
    ASSERT_TRUE(test::waitFor([&] { return drawer->geometry().right() == page->width() - 1; }, kPatience));
    terminal().tap(header->closeButton(), u"the drawer's close mark"_s);
    ASSERT_TRUE(test::waitFor([&] { return !page->isEndDrawerOpen(); }, kPatience));

    // The name row opens the name dialog; the new name is sent once, the
    // page shows it and the back-end keeps it.
    terminal().tapText(u"姓名"_s);
    ASSERT_TRUE(terminal().waitText(u"编辑姓名"_s)) << shown().toStdString();
    auto* dialog = visible<DialogNameEdit>();
    ASSERT_NE(dialog, nullptr);
    terminal().type(dialog->input()->field(), u" Lee"_s);
    ASSERT_FALSE(HasFailure());
    terminal().tap(dialog->findChild<KeloDialogFooter*>()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitText(u"李一 Lee"_s)) << shown().toStdString();
    EXPECT_TRUE(test::waitFor([] { return visible<DialogNameEdit>() == nullptr; }, kPatience));
    const auto edits = store().sent(u"api/member/v1/member/edit-name"_s);
    ASSERT_EQ(edits.size(), 1);
    const Json body = demo::DemoStore::body(edits.first());
    EXPECT_EQ(body[u"id"].toInt(), kRecordsMemberId);
    EXPECT_EQ(body[u"name"].toString(), u"李一 Lee"_s);
    Json* kept = store().demo().findMember(kRecordsMemberId);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ((*kept)[u"name"].toString(), u"李一 Lee"_s);
    terminal().expectSettled(u"after the name edit"_s);
    terminal().screenshot(u"the_new_name"_s);
}

}  // namespace
}  // namespace kelo::scenario
