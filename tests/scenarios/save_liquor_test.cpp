// Saved liquor through the real start-up on the demo store: from the side
// menu's Liquor, a member's bottles are deposited (the member found in the
// drawer, two liquors chosen, the cabinet picked), some are taken out with
// the member's SMS code after the picture captcha (a wrong code refused and
// told first, nothing taken out), and the rest extended; the records drawer
// then lists the take-out and the postponement as the store recorded them.
// The store receives the deposit, the code's send, the take-out with its
// code and the postponement, and prints the deposit's receipt (nothing for
// the take-out or the postponement).
#include "demo_seed.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "support/save_liquor_steps.h"

#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/save_liquor/save_liquor_log_drawer.h"
#include "widgets/common/kelo_tabs.h"
#include "pages/save_liquor/save_liquor_operations.h"
#include "pages/save_liquor/save_liquor_order_add.h"
#include "pages/save_liquor/save_liquor_order_ls.h"
#include "support/test_support.h"
#include "widgets/business/spec_goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kLiquorCalls = u"api/store/v1/assistant/saveLiquor/"_s;

class SaveLiquorScenario : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    QJsonObject lastBody(const QString& call) {
        const auto sent = store().sent(QString(kLiquorCalls + call));
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }
    template <typename W>
    W* named(const QString& name) {
        return shownNamed<W>(terminal(), name);
    }
    // The store's records of `orderId` of one type (1 take-out, 2 postponement).
    std::vector<Json> recordsOf(qint64 orderId, qint64 type) {
        std::vector<Json> out;
        const Json& all = store().demo().area(u"saveLiquor"_s)[u"records"];
        for (const Json& entry : all.isArray() ? all.toArray() : Json::Array())
            if (entry[u"orderId"].toInt() == orderId)
                for (const Json& r : entry[u"list"].isArray() ? entry[u"list"].toArray() : Json::Array())
                    if (r[u"recordType"].toInt() == type) out.push_back(r);
        return out;
    }
    // What the records table shows: every label on it, its header's too.
    static QStringList tableTexts(KeloTable* table) {
        QStringList out;
        for (QLabel* l : table->findChildren<QLabel*>())
            if (l->isVisibleTo(table)) out << l->text();
        return out;
    }
};

TEST_F(SaveLiquorScenario, bottles_are_deposited_for_a_member_taken_out_with_the_sms_code_and_extended) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSavedLiquor(terminal()));

    // Add Storage: the member from the drawer.
    terminal().tapText(u"新增存酒"_s);
    ASSERT_TRUE(terminal().waitText(u"储存商品"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseDepositMember(terminal(), u"13800000001"_s, u"小满  13800000001"_s));

    // Two liquors from the picker.
    terminal().tap(named<KeloButton>(u"saveLiquorSelectGoods"_s), u"Choose Items"_s);
    SpecGoodsSelector* picker = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        picker = terminal().findShown<SpecGoodsSelector>();
        return picker && picker->table() && picker->table()->rowCount() >= 3;
    }, u"the goods picker"_s));
    for (int row : {0, 3}) {
        QWidget* line = picker->table()->rowWidget(row);
        ASSERT_NE(line, nullptr);
        KeloCheckbox* box = line->findChild<KeloCheckbox*>();
        ASSERT_NE(box, nullptr);
        terminal().tap(box, u"a liquor's box"_s);
    }
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"青岛纯生"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"茅台飞天 53度"_s)) << shown().toStdString();

    // The cabinet.
    terminal().tap(named<KeloButton>(u"saveLiquorAddCabinet"_s), u"Select Cabinet"_s);
    ASSERT_TRUE(terminal().waitText(u"A02"_s)) << shown().toStdString();
    terminal().tapText(u"A02"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"红酒柜 A02"_s)) << shown().toStdString();
    terminal().screenshot(u"save_liquor_deposit"_s);
    terminal().tap(named<KeloButton>(u"saveLiquorAddConfirm"_s), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitText(u"确认要存酒吗? "_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString(kLiquorCalls + u"addOrder"_s)).isEmpty(); }, u"the deposit"_s));
    const QJsonObject deposit = lastBody(u"addOrder"_s);
    EXPECT_EQ(deposit.value(u"memberId"_s).toInt(), 1001);
    EXPECT_EQ(deposit.value(u"cabinetNumberId"_s).toInt(), 102);
    EXPECT_EQ(deposit.value(u"cabinetId"_s).toInt(), 0);
    ASSERT_EQ(deposit.value(u"goodsData"_s).toArray().size(), 2);
    // The new deposit heads the list and is selected.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SaveLiquorOrderAdd>() == nullptr; }, u"back on the list"_s));
    ASSERT_TRUE(terminal().waitText(u"红酒柜 A02"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the new deposit"_s);
    // The deposit's receipt ("存酒小票") on the receipt printer: the order,
    // the member, each liquor and where it is kept.
    const QStringList receipt = waitPrintedTicket(terminal(), store(), u"存酒小票"_s);
    const auto startingWith = [&](const QString& prefix) {
        return std::count_if(receipt.begin(), receipt.end(), [&](const QString& l) { return l.startsWith(prefix); });
    };
    EXPECT_EQ(startingWith(u"存酒单号: SL"_s), 1) << receipt.join(u'\n').toStdString();
    EXPECT_EQ(startingWith(u"存酒: "_s), 2) << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(receipt.contains(u"存放位置: 红酒柜 A02"_s)) << receipt.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(receipt.begin(), receipt.end(),
                            [](const QString& l) { return l.startsWith(u"会员: ") && l.endsWith(u"13800000001"); }))
        << receipt.join(u'\n').toStdString();
    const qsizetype printedAfterDeposit = store().printed().size();

    // Take Out one bottle with the member's code.
    terminal().tapText(u"取酒"_s);
    ASSERT_TRUE(terminal().waitText(u"取出到桌台"_s)) << shown().toStdString();
    auto* takeout = terminal().findShown<SaveLiquorOrderTakeout>();
    ASSERT_NE(takeout, nullptr);
    KeloFormInput* qty = takeout->quantityField(0);
    ASSERT_NE(qty, nullptr);
    terminal().tap(qty->field(), u"the first quantity"_s);
    terminal().type(qty->field(), u"1"_s);
    SaveLiquorSmsCodeDialog* sms = openTakeoutCodeWithCaptcha(terminal(), takeout);
    ASSERT_NE(sms, nullptr);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sms->sendText().endsWith(u"s 后重新发送"_s); }, u"the code sent"_s))
        << shown().toStdString();
    EXPECT_EQ(lastBody(u"getLiquorVerifyCode"_s).value(u"captchaCode"_s).toString(), u"2468"_s);
    // A code that is not the member's: the store refuses it, the dialog says
    // so and stays, and nothing is taken out.
    for (const char* key : {"9", "8", "7", "6"}) terminal().tapKey(QString::fromLatin1(key));
    terminal().tap(sms->confirmButton(), u"the code's Confirm with a wrong code"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sms->errorText().contains(u"验证码错误"_s); }, u"the wrong code told"_s))
        << sms->errorText().toStdString() << ": " << shown().toStdString();
    terminal().screenshot(u"save_liquor_wrong_code_told"_s);
    terminal().expectNotLoading(u"after the refused take-out"_s);
    ASSERT_EQ(terminal().findShown<SaveLiquorSmsCodeDialog>(), sms) << shown().toStdString();
    ASSERT_EQ(store().sent(QString(kLiquorCalls + u"getLiquor"_s)).size(), 1);
    EXPECT_EQ(lastBody(u"getLiquor"_s).value(u"code"_s).toString(), u"9876"_s);
    const qint64 orderId = lastBody(u"getLiquor"_s).value(u"orderId"_s).toInt();
    EXPECT_TRUE(recordsOf(orderId, 1).empty());
    for (const char* key : {"1", "2", "3", "4"}) terminal().tapKey(QString::fromLatin1(key));
    terminal().tap(sms->confirmButton(), u"the code's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SaveLiquorOrderTakeout>() == nullptr; }, u"taken out"_s))
        << shown().toStdString();
    EXPECT_EQ(lastBody(u"getLiquorVerifyCode"_s).value(u"memberId"_s).toInt(), 1001);
    // The page may close before the store has the take-out in hand (the
    // refused one came first).
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(QString(kLiquorCalls + u"getLiquor"_s)).size() == 2; },
                                     u"the take-out sent"_s));
    const QJsonObject taken = lastBody(u"getLiquor"_s);
    EXPECT_EQ(taken.value(u"code"_s).toString(), u"1234"_s);
    ASSERT_EQ(taken.value(u"goodsData"_s).toArray().size(), 1);
    EXPECT_EQ(taken.value(u"goodsData"_s).toArray()[0].toObject().value(u"num"_s).toInt(), 1);
    terminal().expectNotLoading(u"after the take-out"_s);

    // Extend what is left.
    terminal().tapText(u"延期"_s);
    ASSERT_TRUE(terminal().waitText(u"延期商品"_s)) << shown().toStdString();
    terminal().tapText(u"确认延期"_s);
    ASSERT_TRUE(terminal().waitText(u"确认延期吗? "_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(QString(kLiquorCalls + u"postpone"_s)).isEmpty(); }, u"the postponement"_s));
    // The bottle taken out emptied its line: only the other one is extended.
    const QJsonArray extended = lastBody(u"postpone"_s).value(u"goodsData"_s).toArray();
    ASSERT_EQ(extended.size(), 1);
    EXPECT_EQ(extended[0].toObject().value(u"goodsName"_s).toString(), u"青岛纯生"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SaveLiquorOrderPostpone>() == nullptr; }, u"extended"_s));
    terminal().expectNotLoading(u"after the postponement"_s);

    // The records drawer opens on the take-out: who took what, how many, when.
    const QString takenName = taken.value(u"goodsData"_s).toArray()[0].toObject().value(u"goodsName"_s).toString();
    const std::vector<Json> takeouts = recordsOf(orderId, 1);
    ASSERT_EQ(takeouts.size(), 1u);
    terminal().tap(named<QWidget>(u"saveLiquorLogs"_s), u"Logs"_s);
    SaveLiquorOperateLogDrawer* logs = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        logs = terminal().findShown<SaveLiquorOperateLogDrawer>();
        return logs && logs->table() && logs->table()->rowCount() == 1 && logs->table()->rowWidget(0);
    }, u"the take-out records"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the take-out records"_s);
    terminal().screenshot(u"save_liquor_takeout_records"_s);
    const auto asked = store().sent(QString(kLiquorCalls + u"orderRecord"_s));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().queryValue(u"orderId").value_or(QString()), QString::number(orderId));
    EXPECT_EQ(asked.first().queryValue(u"recordType").value_or(QString()), u"1"_s);
    QStringList cells = tableTexts(logs->table());
    for (const QString& want : {takenName, u"1"_s, takeouts.front()[u"createTime"].toString(),
                                takeouts.front()[u"userName"].toString(), takeouts.front()[u"userMobile"].toString()})
        EXPECT_TRUE(cells.contains(want)) << want.toStdString() << " not in " << cells.join(u" | ").toStdString();
    EXPECT_FALSE(cells.contains(u"青岛纯生"_s)) << cells.join(u" | ").toStdString();

    // The postponement tab: the extended line with its old and new dates.
    const QJsonObject moved = extended[0].toObject();
    // The tabs are drawn items, found by their label.
    KeloTabItem* postponeTab = nullptr;
    for (KeloTabItem* item : logs->findChildren<KeloTabItem*>())
        if (item->label() == u"延期记录"_s && CashierTerminal::shownAndReachable(item)) postponeTab = item;
    ASSERT_NE(postponeTab, nullptr) << shown().toStdString();
    terminal().tap(postponeTab, u"the postponement tab"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        return logs->recordType() == 2 && logs->table() && logs->table()->rowCount() == 1 && logs->table()->rowWidget(0) &&
               tableTexts(logs->table()).contains(u"青岛纯生"_s);
    }, u"the postponement records"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the postponement records"_s);
    terminal().screenshot(u"save_liquor_postpone_records"_s);
    ASSERT_EQ(store().sent(QString(kLiquorCalls + u"orderRecord"_s)).size(), 2);
    EXPECT_EQ(store().sent(QString(kLiquorCalls + u"orderRecord"_s)).last().queryValue(u"recordType").value_or(QString()), u"2"_s);
    ASSERT_EQ(recordsOf(orderId, 2).size(), 1u);
    cells = tableTexts(logs->table());
    EXPECT_TRUE(cells.contains(moved.value(u"postponeDate"_s).toString())) << cells.join(u" | ").toStdString();
    const QString oldDate = moved.value(u"expireDate"_s).toString();
    EXPECT_TRUE(cells.contains(oldDate == u"0000-00-00"_s ? u"-"_s : oldDate)) << cells.join(u" | ").toStdString();
    EXPECT_FALSE(cells.contains(takenName)) << cells.join(u" | ").toStdString();
    terminal().expectSettled(u"on the records drawer"_s);
    // The store prints nothing for a take-out or a postponement.
    EXPECT_EQ(store().printed().size(), printedAfterDeposit) << store().printed().join(u"\n---\n").toStdString();
}

}  // namespace
}  // namespace kelo::scenario
