// The reverse checkout start: reason tags, the 200-character reason, the
// blank refusal, the start data handed over and the sale's member.
#include "order_dialogs_test_support.h"
#include "pages/order/dialogs/order_settlement_reverse_dialog.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

namespace kelo::test {
namespace {

const QString kMemberPath = QStringLiteral("api/store/v1/assistant/member/assistantMember");

// A whole member as the lookup answers it.
Json reverseMemberAnswer(qint64 id, const QString& name) {
    // Starts from the blank member and changes only its id and name, so the answer has the fields
    // that the model itself writes.
    MemberSearchModel member = pureMemberInfo();
    member.id = id;
    member.name = name;
    return member.toJson();
}

// Owns the reverse state that the dialog fills, so a test can read it after the dialog has gone.
// Unlike the other fixtures, open does not clear closed; a test that opens more than once and
// waits on it has to do so.
class ReverseDialogTest : public OrderDialogTest {
protected:
    OrderSettlementReverseDialog* open(OrderSettlementReverseArgs args) {
        // Both targets are always set here, over whatever the test passed, so the dialog writes to
        // these objects and does not look them up in the scope.
        args.reverse = &reverse;
        args.sale = sale.get();
        showOrderSettlementReverseDialog(stack.currentPage(), std::move(args))
            .then(&receiver, [this](DialogResult r) { result = r; closed = true; });
        spin(std::chrono::milliseconds(50));
        return top<OrderSettlementReverseDialog>();
    }
    SettlementReverseOrderInfoRp reverse;
    DialogResult result;
    bool closed = false;
};

// Traces the limit from 195 characters: the third tag adds 4 and gives 199, one more A gives
// exactly 200, and the ten digits of the fourth tag are cut after 12345. Taps count from 1 as in
// selectReason, hence the p - 1 for the list.
TEST_F(ReverseDialogTest, tags_append_without_separator_and_cut_at_200) {
    struct Case {
        QString start;
        QList<int> taps;
        QString expected;
    };
    const QString long195(195, u'x');
    for (const Case& c : {Case{{}, {1, 2}, QStringLiteral("AB")},
                          Case{QStringLiteral("菜凉了"), {2, 2}, QStringLiteral("菜凉了BB")},
                          Case{long195, {3}, QString(long195 + QStringLiteral("上错菜了"))},
                          Case{long195, {3, 1}, QString(long195 + QStringLiteral("上错菜了A")).left(200)},
                          Case{long195, {4}, QString(long195 + QStringLiteral("12345"))}}) {
        auto* d = open({.reasons = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("上错菜了"),
                                    QStringLiteral("1234567890")},
                        .orderId = 9});
        ASSERT_NE(d, nullptr);
        d->field()->controller()->setText(c.start);
        for (int p : c.taps) tapNow(d->tags()[p - 1]);
        EXPECT_EQ(d->reason(), c.expected) << c.expected.toStdString();
        EXPECT_LE(d->reason().size(), 200);
        stack.pop();
        flushDeletes();
    }
}

// Blank includes line breaks and tabs, not just spaces. A refusal shows the toast and leaves the
// reverse state untouched, and the dialog stays on top.
TEST_F(ReverseDialogTest, a_blank_reason_is_refused_and_the_dialog_stays) {
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n \t")}) {
        auto* d = open({.orderId = 9});
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->hint(), QStringLiteral("请输入反结账原因")) << "no hint of the order: the default one";
        d->field()->controller()->setText(text);
        tapNow(d->footer()->confirmButton());
        spin(std::chrono::milliseconds(50));
        EXPECT_EQ(stack.overlay()->toastText(), QStringLiteral("请输入反结账原因"));
        EXPECT_EQ(top<OrderSettlementReverseDialog>(), d) << "still open";
        EXPECT_FALSE(reverse.isReverse());
        stack.pop();
        flushDeletes();
    }
    EXPECT_TRUE(backend.requests().isEmpty());
}

// The member id decides what becomes of the sale's member: 57 is looked up and put in, while 0 and
// -1 clear it without a request.
TEST_F(ReverseDialogTest, confirm_hands_the_trimmed_reason_and_sets_the_member) {
    struct Case {
        qint64 memberId;
        int memberCode;          // the lookup's answer
        qint64 memberAfter;      // the sale's member once closed
        bool lookupSent;
    };
    backend.addRule({.method = "GET", .path = kMemberPath,
                     .body = Json::object({{"code", 0}, {"msg", ""}, {"data", reverseMemberAnswer(57, QStringLiteral("Ann"))}})});
    for (const Case& c : {Case{57, 0, 57, true}, Case{0, 0, 0, false}, Case{-1, 0, 0, false}}) {
        backend.clearRequests();
        // Starting from another member shows that the sale was really changed: it must end at 57
        // or at 0, not stay at 33.
        sale->selectedMemberInfo.id = 33;  // a member left from the sale
        closed = false;
        auto* d = open({.hint = QStringLiteral("说明原因"), .orderId = 9, .deskTitle = QStringLiteral("1F | 大厅 | A3"),
                        .memberId = c.memberId, .deskId = 4, .orderType = 2});
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->hint(), QStringLiteral("说明原因"));
        d->field()->controller()->setText(QStringLiteral("  换菜  "));
        tapNow(d->footer()->confirmButton());
        ASSERT_TRUE(waitFor([&] { return closed; })) << c.memberId;
        EXPECT_EQ(result, DialogResult(1));
        EXPECT_TRUE(reverse.isReverse());
        const SettlementReverseInfo& info = reverse.reverseInfo();
        EXPECT_EQ(info.reason, QStringLiteral("换菜"));
        EXPECT_EQ(info.orderId, 9);
        EXPECT_EQ(info.deskTitle, QStringLiteral("1F | 大厅 | A3"));
        // The id is stored as it was passed, so -1 stays -1 here although the sale's member
        // becomes 0.
        EXPECT_EQ(info.memberId, c.memberId);
        EXPECT_EQ(info.deskId, 4);
        EXPECT_EQ(info.orderType, 2);
        // Read as soon as the dialog has closed, so the member must be in place before the opener
        // gets its result and moves on.
        EXPECT_EQ(sale->selectedMemberInfo.id, c.memberAfter) << c.memberId;
        const auto sent = backend.requestsTo(kMemberPath);
        ASSERT_EQ(sent.size(), c.lookupSent ? 1 : 0) << c.memberId;
        if (c.lookupSent) {
            EXPECT_EQ(sent.last().queryValue(u"memberId"), QStringLiteral("57"));
        }
        flushDeletes();
    }
}

// A failed lookup differs from an order without a member: the sale keeps 33 and is not cleared,
// and the checkout still starts.
TEST_F(ReverseDialogTest, a_failed_member_lookup_keeps_the_sale_member_and_still_closes_with_1) {
    backend.addRule({.method = "GET", .path = kMemberPath,
                     .body = Json::object({{"code", 40001}, {"msg", "not found"}})});
    sale->selectedMemberInfo.id = 33;
    auto* d = open({.reasons = {QStringLiteral("A")}, .orderId = 9, .memberId = 57});
    ASSERT_NE(d, nullptr);
    // The tag supplies the reason; with an empty field the confirm would be refused before any
    // lookup.
    tapNow(d->tags()[0]);
    tapNow(d->footer()->confirmButton());
    tapNow(d->footer()->confirmButton());  // a second tap while the lookup runs
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result, DialogResult(1));
    EXPECT_EQ(sale->selectedMemberInfo.id, 33);
    // The second tap came while the first confirm was under way and must not start another lookup.
    EXPECT_EQ(backend.requestsTo(kMemberPath).size(), 1);
}

TEST_F(ReverseDialogTest, cancel_stores_nothing) {
    auto* d = open({.reasons = {QStringLiteral("A")}, .orderId = 9});
    ASSERT_NE(d, nullptr);
    // With a reason filled in, a confirm would have gone through, so it is the cancel alone that
    // keeps the state empty.
    tapNow(d->tags()[0]);
    tapNow(d->footer()->cancelButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(reverse.isReverse());
}

TEST_F(ReverseDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("reverse_dialog"), [&] {
        auto* d = open({.reasons = {QStringLiteral("菜品上错"), QStringLiteral("顾客要求换菜"), QStringLiteral("优惠未使用"),
                                    QStringLiteral("支付方式错误")},
                        .orderId = 9});
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->size(), QSize(592, 352));
        // Chosen after the dialog is up and before the helper grabs the window, so the picture
        // shows the second tag's text in the field.
        d->selectReason(2);
    });
}

}  // namespace
}  // namespace kelo::test
