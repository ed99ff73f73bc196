// The void confirmation: the paid amount with its fee notes, the tender rows
// in their order, one void request at a time and its outcome.
#include "order_dialogs_test_support.h"
#include "pages/order/dialogs/order_nullify_dialog.h"
#include "pages/settlement/page/components/settlement_info_item.h"

#include <QLabel>
#include <QPointer>

namespace kelo::test {
namespace {

const QString kNullifyPath = QStringLiteral("api/order/v1/order/nullify");

// Keeps how the dialog ended in two parts: closed says that the future was answered, result with
// what. Both are needed because a cancel closes the dialog with an empty result.
class NullifyDialogTest : public OrderDialogTest {
protected:
    OrderNullifyDialog* open(const OrderListItem& order) {
        // One test may open several dialogs, so the mark of an earlier closing is cleared first.
        // The result keeps its former value until this dialog closes, so read it only once closed
        // is true.
        closed = false;
        showOrderNullifyDialog(stack.currentPage(), order).then(&receiver, [this](DialogResult r) {
            result = r;
            closed = true;
        });
        // Runs the event loop for a moment so that the dialog is up before it is looked for on the
        // stack.
        spin(std::chrono::milliseconds(50));
        return top<OrderNullifyDialog>();
    }
    // Checks the row widgets against the texts before handing the texts out: there must be as many
    // of one as of the other, and no widget may be an empty row. Each text reads as title=amount.
    static QStringList shown(OrderNullifyDialog* d) {
        EXPECT_EQ(d->tenderRows().size(), d->tenderTexts().size());
        for (SettlementInfoItem* row : d->tenderRows()) EXPECT_FALSE(row->isEmptyRow()) << row->title().toStdString();
        return d->tenderTexts();
    }
    DialogResult result;
    bool closed = false;
};

// A bare order of 30 with no tender, fee or goods count set, so that a case shows just the amounts
// it adds itself.
OrderListItem paid(qint64 id) {
    OrderListItem o;
    o.id = id;
    o.shouldPrice = 30;
    return o;
}

// Each case fills a fresh order and compares the complete list of rows, so an extra row fails as
// well as a missing or misplaced one.
TEST_F(NullifyDialogTest, tender_rows_follow_the_fixed_order_and_only_above_zero) {
    struct Case {
        const char* name;
        std::function<void(OrderListItem&)> set;
        QStringList rows;
    };
    const QList<Case> cases{
        {"cash with change", [](OrderListItem& o) { o.cashPrice = 50; o.giveChangePrice = 20; },
         {"现金=￥50", "找零=￥20"}},
        {"cash without change", [](OrderListItem& o) { o.cashPrice = 30; }, {"现金=￥30"}},
        {"legacy single custom tender", [](OrderListItem& o) { o.customPayName = "美团券"; o.customPayPrice = 12.5; },
         {"美团券=￥12.5"}},
        {"no custom name and no price", [](OrderListItem& o) { o.customPayName = ""; o.customPayPrice = 0; }, {}},
        {"custom list wins, a zero entry stays out",
         [](OrderListItem& o) {
             // The single custom tender is filled too, to show that the list replaces it: 旧 with 9
             // must not appear, and of the two list entries 券B drops out at 0, which leaves 券A=￥3.
             o.customPayName = "旧";
             o.customPayPrice = 9;
             o.customPayData = QList<CustomPayItem>{{.customPayType = 7, .customPayPrice = 3, .customPayName = "券A"},
                                                    {.customPayType = 8, .customPayPrice = 0, .customPayName = "券B"}};
         },
         {"券A=￥3"}},
        {"every tender",
         [](OrderListItem& o) {
             // The amounts 1 to 9 are the expected positions of the rows, and the fields are
             // deliberately not set in that sequence. A row in the wrong place therefore shows by
             // its number.
             o.onAccountPrice = 9;
             o.iccardPrice = 8;
             o.balancePrice = 6;
             o.giveChangePrice = 5;
             o.cashPrice = 4;
             o.unionPrice = 3;
             o.alipayPrice = 2;
             o.wechatPrice = 1;
             o.customPayName = "券";
             o.customPayPrice = 7;
         },
         {"微信=￥1", "支付宝=￥2", "云闪付=￥3", "现金=￥4", "找零=￥5", "余额=￥6", "券=￥7", "预付卡=￥8", "挂账=￥9"}},
    };
    for (const Case& c : cases) {
        OrderListItem o = paid(1);
        c.set(o);
        auto* d = open(o);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(shown(d), c.rows) << c.name;
        // Every case closes its own dialog, so the next one is opened over the plain page again.
        stack.pop();
        flushDeletes();
    }
}

// The fees count as part of the paid amount and are not added to it: with 5, 1.5 and 2 the figure
// stays ￥30 and three notes follow, in the order delivery, pack, service. A fee of 0 leaves no
// gap, as the case with service alone shows.
TEST_F(NullifyDialogTest, fee_notes_follow_the_paid_amount_only_above_zero) {
    struct Case {
        double delivery, pack, service;
        const char* zh;
        const char* en;
    };
    for (const Case& c : {Case{0, 0, 0, "￥30", "￥30"},
                          Case{5, 0, 0, "￥30 （含配送费￥5）", "￥30 (incl. delivery fee ￥5)"},
                          Case{5, 1.5, 2, "￥30 （含配送费￥5） （含包装费￥1.5） （含服务费￥2）",
                               "￥30 (incl. delivery fee ￥5) (incl. pack fee ￥1.5) (incl. service fee ￥2)"},
                          Case{0, 0, 2, "￥30 （含服务费￥2）", "￥30 (incl. service fee ￥2)"}}) {
        for (auto [locale, expected] : {std::pair{AppLocale::zh, c.zh}, std::pair{AppLocale::en, c.en}}) {
            // The language is switched before the dialog opens, so its texts are built in that
            // language from the start.
            LocaleSettings::instance().setLocale(locale);
            OrderListItem o = paid(1);
            o.deliveryPrice = c.delivery;
            o.packPrice = c.pack;
            o.servicePrice = c.service;
            auto* d = open(o);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->amountText(), QString::fromUtf8(expected));
            EXPECT_EQ(d->goodsCountText(), QStringLiteral("0")) << "no count: 0";
            if (locale == AppLocale::en) {  // English labels end in ": ", never in the full-width colon
                for (QLabel* l : d->findChildren<QLabel*>()) {
                    EXPECT_FALSE(l->text().contains(u'\uFF1A')) << l->text().toStdString();
                }
            }
            stack.pop();
            flushDeletes();
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Runs the same double tap against an accepted and a refused request. Code 0 must close the dialog
// with 1 and a toast; 50001 must leave it open and usable.
TEST_F(NullifyDialogTest, confirm_voids_once_and_closes_with_1_only_on_success) {
    struct Case {
        int code;
        bool closes;
    };
    for (const Case& c : {Case{0, true}, Case{50001, false}}) {
        // Without this the second case would still have the rule and the request of the first, and
        // the counts below would be off.
        backend.clearRules();
        backend.clearRequests();
        backend.addRule({.method = "POST", .path = kNullifyPath,
                         .body = Json::object({{"code", c.code}, {"msg", "已结账"}}),
                         // Long enough that the answer is still on its way after both taps on a loaded machine.
                         .delay = std::chrono::milliseconds(1500)});
        OrderListItem o = paid(812);
        o.goodsCount = 3;
        auto* d = open(o);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->goodsCountText(), QStringLiteral("3"));
        tapNow(d->footer()->confirmButton());
        tapNow(d->footer()->confirmButton());  // while the first request runs
        EXPECT_TRUE(d->busy());
        // A dialog that closes on success may be gone by then: ask it only while it is there.
        QPointer<OrderNullifyDialog> alive(d);
        // The request is recorded long before its delayed answer, so the count alone would end the
        // wait too early; the dialog must also be idle or gone.
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kNullifyPath).size() == 1 && (!alive || !alive->busy()); }))
            << c.code;
        // Leaves time for a wrongly sent second request to arrive before the requests are counted.
        spin(std::chrono::milliseconds(150));
        const auto sent = backend.requestsTo(kNullifyPath);
        ASSERT_EQ(sent.size(), 1) << "one request at a time";
        // The order's id is the whole body; the price and the goods count set above are not sent.
        EXPECT_EQ(Json::write(Json::parse(sent.last().body).value()), QByteArray(R"({"id":812})"));
        EXPECT_EQ(closed, c.closes) << c.code;
        if (c.closes) {
            EXPECT_EQ(result, DialogResult(1));
            EXPECT_EQ(stack.overlay()->toastText(), QStringLiteral("操作成功"));
        } else {
            EXPECT_EQ(top<OrderNullifyDialog>(), d) << "stays open to retry";
            tapNow(d->footer()->confirmButton());
            // The rule still answers 50001, so the retry only proves that a new request goes out.
            // The dialog stays open again and is popped by hand once it is idle.
            EXPECT_TRUE(waitFor([&] { return backend.requestsTo(kNullifyPath).size() == 2; })) << "busy flag cleared";
            ASSERT_TRUE(waitFor([&] { return !d->busy(); }));
            stack.pop();
        }
        flushDeletes();
    }
}

// Cancel leaves the result empty, not 0, and no request of any kind may have reached the back-end.
TEST_F(NullifyDialogTest, cancel_sends_nothing) {
    auto* d = open(paid(3));
    ASSERT_NE(d, nullptr);
    tapNow(d->footer()->cancelButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(NullifyDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("nullify_dialog"), [&] {
        OrderListItem o = paid(5);
        o.shouldPrice = 88.5;
        o.deliveryPrice = 5;
        o.packPrice = 2;
        o.servicePrice = 3;
        o.goodsCount = 6;
        o.wechatPrice = 20;
        o.cashPrice = 100;
        o.giveChangePrice = 41.5;
        o.balancePrice = 10;
        o.customPayName = QStringLiteral("美团券");
        o.customPayPrice = 0.5;
        auto* d = open(o);
        // An ASSERT in this lambda leaves only the lambda, so the helper still takes its picture
        // and goes on to the next language.
        ASSERT_NE(d, nullptr);
        // Checked once per language: the longer English notes must not change the size of the
        // dialog.
        EXPECT_EQ(d->size(), QSize(420, 500));
    });
}

}  // namespace
}  // namespace kelo::test
