// The goods page's sale controls with their answers lost after the store took
// them: each is told that the change could not be confirmed, the list is read
// again as the store holds it (where the change shows), and nothing is sent a
// second time without the cashier.
#include "scenario_test.h"
#include "store_faults.h"
#include "support/goods_steps.h"
#include "support/lost_answers.h"

#include "widgets/common/kelo_button.h"

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kChangeUnknown = u"未能确认修改是否已保存，列表已显示门店现有的数据"_s;

class GoodsManageLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    void tapOnRow(const QString& rowText, const QString& button) {
        QWidget* b = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (b = buttonOnRow(terminal(), rowText, button)) != nullptr; },
                                         button + u" on the row of "_s + rowText));
        terminal().tap(b, button + u" on the row of "_s + rowText);
    }
};

KELO_LOSES_ANSWERS(GoodsManageLost, every_lost_sale_control_is_told_read_again_and_sent_once,
                   {"POST", u"api/goods/v1/store/goods/setSellOffNew"},
                   {"POST", u"api/goods/v1/store/ingredient/set-status"});
TEST_F(GoodsManageLost, every_lost_sale_control_is_told_read_again_and_sent_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_TRUE(terminal().waitText(u"大杯"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sold-out tab"_s);
    auto& t = terminal();

    // Each control: where it is, the taps that send it, the list the terminal
    // reads again, and what the store holds once it took the change.
    struct Control {
        const char* what;
        QString path;
        std::function<void()> open;
        std::function<void()> send;
        QString reread;
        std::function<bool()> held;
    };
    const Control controls[] = {
        {"a spec sold out", u"api/goods/v1/store/goods/setSellOffNew"_s, [] {},
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"大杯"_s, u"估清"_s));
             ASSERT_TRUE(t.waitText(u"估清类型"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/goods/get-list"_s,
         // The row read again shows the spec sold out: its button takes the mark off.
         [&] { return buttonOnRow(t, u"大杯"_s, u"取消估清"_s) != nullptr; }},
        {"an add-on off sale", u"api/goods/v1/store/ingredient/set-status"_s,
         [&] {
             t.tapText(u"商品售卖"_s);
             ASSERT_TRUE(t.waitText(u"规格"_s)) << shown().toStdString();
             t.tapText(u"加料"_s);
             ASSERT_TRUE(t.waitText(u"珍珠"_s)) << shown().toStdString();
             t.expectNotLoading(u"on the add-ons"_s);
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"珍珠"_s, u"停售"_s));
             ASSERT_TRUE(t.waitText(u"您确定停售当前加料商品吗？"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/ingredient/get-list"_s,
         // The row read again shows the add-on off sale: its button now puts it on sale.
         [&] { return buttonOnRow(t, u"珍珠"_s, u"在售"_s) != nullptr; }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.open());
        injectFault(store(), "POST", c.path, StoreFault::dropped, {.storeActs = true});
        const qsizetype before = store().sent(c.path).size();
        const qsizetype reads = store().sent(c.reread).size();
        ASSERT_NO_FATAL_FAILURE(c.send());
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(c.path).size() == before + 1; }, u"the change sent"_s));
        EXPECT_TRUE(t.waitUntil([&] { return t.toast().contains(kChangeUnknown); }, u"told unknown"_s))
            << t.toast().toStdString();
        EXPECT_TRUE(t.waitUntil([&] { return store().sent(c.reread).size() > reads; }, u"the list read again"_s));
        EXPECT_TRUE(t.waitUntil(c.held, u"the store's change shown"_s)) << shown().toStdString();
        t.expectNotLoading(u"after the lost change"_s);
        EXPECT_EQ(store().sent(c.path).size(), before + 1) << "sent again without the cashier";
    }
    t.expectSettled(u"after the lost changes"_s);
}

}  // namespace
}  // namespace kelo::scenario
