// The on-account payment chain against the fixture back-end.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/on_account_dialogs.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "support/cashier.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"

#include <QPointer>
#include <QTest>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

constexpr const char* kPersons = "api/store/v1/assistant/onAccount/person-list";
constexpr const char* kPersonPassword = "api/store/v1/assistant/onAccount/person-verify-password";

// The tests steer by `surplus`, the credit left, and by `openPayPassword`, which is 0 unless
// given, so that no password is asked. The remaining fields are fixed filler.
Json person(qint64 id, const char* name, double surplus, qint64 openPayPassword = 0) {
    return Json::object({{"departmentType", 0}, {"id", id}, {"identityType", 1}, {"mobile", "13800001234"},
                         {"name", name}, {"remark", "月结"}, {"surplusAmount", surplus}, {"usedAmount", 80.0},
                         {"openPayPassword", openPayPassword}});
}
// Wraps the list the way the back-end answers, under `data.list` with code 0. An empty list is
// still a success and means that nobody was found.
Json persons(Json::Array list) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"list", Json(std::move(list))}})}}); }

class OnAccountTest : public test::PayDialogTest {
protected:
    // Waits because the next dialog of the chain may depend on an answer still on its way. On a
    // timeout it reports the wanted class and returns null. T needs its own Q_OBJECT, or the cast
    // and the name would be those of its base class.
    template <typename T>
    T* top() {
        EXPECT_TRUE(test::waitFor([&] { return qobject_cast<T*>(stack.topRoute()) != nullptr; }))
            << "no " << T::staticMetaObject.className();
        return qobject_cast<T*>(stack.topRoute());
    }
    // Setting the controller's text is followed by emitting `changed` by hand, to stand in for
    // typing. The assertion leaves only this helper when it fails, and the calling test goes on.
    void search(const QString& keywords) {
        auto* dialog = top<OnAccountSearchDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->input()->field()->controller()->setText(keywords);
        emit dialog->input()->changed(keywords);
        test::tap(dialog->footer()->confirmButton());
    }
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
    // Empty while the chain is running, true once a charge is recorded, false when the cashier
    // gives up.
    std::optional<bool> started;
    QObject receiver;
    // The result is cleared first, so a value seen later belongs to this run and not to an earlier
    // one in the same test.
    void start() {
        started.reset();
        runOnAccountPayment(stack.currentPage(), notifiers()).then(&receiver, [this](bool ok) { started = ok; });
    }
};

}  // namespace

// A single match with credit skips the choice of a person. The charge is the smaller of the 350
// left and the credit of 200.
TEST_F(OnAccountTest, one_person_with_credit_goes_straight_to_the_charge) {
    answer(test::kConfirmPath, confirmAnswer());
    answer(kPersons, persons({person(31, "张三", 200)}));
    bill->setState(ComputedOrderPrice{.needPayPrice = 350, .remainPayPrice = 350});
    start();
    search(QStringLiteral("1234"));
    auto* confirmDialog = top<OnAccountConfirmDialog>();
    ASSERT_NE(confirmDialog, nullptr);
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kPersons)).front().query.toStdString(), "keywords=1234");
    EXPECT_EQ(confirmDialog->price(), 200.0) << "at most the credit left";
    EXPECT_EQ(confirmDialog->amountText(), "￥200");
    // The remark holds markup on purpose: it must reach the request exactly as typed, neither
    // stripped nor escaped.
    confirmDialog->remarkField()->controller()->setText(QStringLiteral("<b>周结</b>"));
    test::tap(confirmDialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return started.has_value(); }));
    EXPECT_TRUE(*started);
    EXPECT_EQ(request->state().onAccountPersonId, 31);
    EXPECT_EQ(request->state().onAccountPrice, 200.0);
    EXPECT_EQ(request->state().onAccountRemark, "<b>周结</b>");
    // Recording the charge re-prices the order with one request, sent after the chain has reported
    // its end, or at least not surely before, hence the wait.
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "the charge does not start the payment";
}

TEST_F(OnAccountTest, the_charge_is_what_is_left_at_most_the_credit_and_never_nothing) {
    struct Case {
        double remaining;
        double surplus;
        std::optional<double> price;
        QString shown;
    };
    // The price is the smaller of the two amounts: 350 and 200 give 200, 120.5 and 200 give 120.5.
    // With no credit, or less than none, there is no price at all, although the dialog still shows
    // ￥0.
    const Case cases[] = {
        {350, 200, 200.0, "￥200"},
        {120.5, 200, 120.5, "￥120.5"},
        {50, 0, std::nullopt, "￥0"},
        {50, -30, std::nullopt, "￥0"},  // an overdrawn person charges nothing
    };
    for (const Case& c : cases) {
        AssistantOnAccountPersonListItem p{.id = 5, .name = QStringLiteral("李四"), .surplusAmount = c.surplus};
        // The outer optional tells whether the dialog has closed, the inner one holds the charge
        // it closed with. A refusal leaves the outer one empty.
        std::optional<std::optional<OnAccountCharge>> closed;
        showOnAccountConfirmDialog(stack.currentPage(), p, c.remaining).then(&receiver, [&](const auto& r) { closed = r; });
        auto* dialog = top<OnAccountConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->price(), c.price) << c.surplus;
        EXPECT_EQ(dialog->amountText(), c.shown) << c.surplus;
        test::tap(dialog->footer()->confirmButton());
        // The result arrives through a continuation, so events have to run before it is read. For
        // a refusal the same pause gives a wrong close time to show.
        test::spin(30ms);
        if (c.price) {
            ASSERT_TRUE(closed && *closed) << c.surplus;
            EXPECT_EQ((*closed)->price, *c.price);
        } else {
            EXPECT_FALSE(closed.has_value()) << "refused";
            EXPECT_EQ(toast(), "暂无可挂账额度");
            // The refused dialog is still open. It is closed here, inside the loop body, because
            // its continuation writes to `closed`, which ends with this pass.
            stack.pop();
            test::spin(20ms);
        }
    }
}

TEST_F(OnAccountTest, choosing_among_several_and_persons_without_credit) {
    // The cards are grouped by credit and do not follow the answer's order: 32 with 100 comes
    // first, 31 with 0 goes under the zero-quota title, and 33 with -5 is dropped, leaving two.
    answer(kPersons, persons({person(31, "张三", 0), person(32, "王五", 100), person(33, "赵六", -5)}));
    bill->setState(ComputedOrderPrice{.needPayPrice = 30, .remainPayPrice = 30});
    start();
    search(QStringLiteral("张"));
    auto* select = top<OnAccountSelectDialog>();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->cards().size(), 2) << "the overdrawn person is in neither group";
    EXPECT_EQ(select->cards()[0]->person().id, 32);
    EXPECT_EQ(select->cards()[1]->person().id, 31);
    EXPECT_TRUE(select->showsZeroQuotaTitle());
    EXPECT_EQ(select->cards()[1]->fillColor(), KeloColor::disabledFill);
    test::tap(select->cards()[1]);
    EXPECT_EQ(toast(), "暂无可挂账额度");
    // The request to choose somebody also proves that the tap on the card without credit selected
    // nothing.
    test::tap(select->footer()->confirmButton());
    EXPECT_EQ(toast(), "请选择挂账人");
    test::tap(select->cards()[0]);
    test::spin(20ms);
    EXPECT_EQ(select->selectedId(), 32);
    EXPECT_EQ(select->cards()[0]->borderColor(), KeloColor::accent);
    test::tap(select->cards()[0]);  // a second tap unselects
    test::spin(20ms);
    // -1 stands for nobody chosen.
    EXPECT_EQ(select->selectedId(), -1);
    test::tap(select->cards()[0]);
    test::spin(20ms);
    test::tap(select->footer()->confirmButton());
    auto* confirmDialog = top<OnAccountConfirmDialog>();
    ASSERT_NE(confirmDialog, nullptr);
    // 30 is left and the credit is 100, so here the order sets the charge and not the person.
    EXPECT_EQ(confirmDialog->price(), 30.0);
}

// Choosing a person sets the look of the cards there are: a tap makes no card
// anew (a press or the list's place would be lost), the chosen one alone is
// drawn chosen, and a second person chosen takes the look from the first.
TEST_F(OnAccountTest, a_tap_sets_the_chosen_look_on_the_cards_there_are) {
    // The third person has no credit, so that card comes last and must keep its disabled fill
    // through the taps on the others.
    answer(kPersons, persons({person(41, "张一", 50), person(42, "张二", 80), person(43, "张三", 0)}));
    start();
    search(QStringLiteral("张"));
    auto* select = top<OnAccountSelectDialog>();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->cards().size(), 3);
    // A QPointer turns null when its card is deleted, so a rebuilt list is noticed instead of
    // being read through a dangling pointer.
    QList<QPointer<OnAccountPersonItem>> before;
    for (OnAccountPersonItem* card : select->cards()) before << card;
    // Asks the cards themselves, through the pointers taken before the first tap, so it can be
    // compared with what the dialog reports as selected.
    auto chosen = [&] {
        QList<qint64> ids;
        for (const auto& card : before)
            if (card && card->selected()) ids << card->person().id;
        return ids;
    };
    // The steps choose 41, move the choice to 42, take it back by tapping 42 again, and choose 41
    // once more. The last step shows that a card can be chosen again after being dropped.
    struct Step {
        int card;
        qint64 selectedId;
    } const steps[] = {{0, 41}, {1, 42}, {1, -1}, {0, 41}};
    for (const Step& step : steps) {
        test::tap(before[step.card].data());
        test::settleInput();
        EXPECT_EQ(select->selectedId(), step.selectedId);
        for (int i = 0; i < before.size(); ++i) {
            ASSERT_TRUE(before[i]) << "card " << i << " was made anew on a tap";
            // Covers the case the null check misses: the old card still alive while the dialog
            // already lists another in its place.
            EXPECT_EQ(select->cards()[i], before[i].data());
        }
        EXPECT_EQ(chosen(), step.selectedId < 0 ? QList<qint64>{} : QList<qint64>{step.selectedId});
        for (const auto& card : before) {
            const bool on = card->person().id == step.selectedId;
            EXPECT_EQ(card->borderColor(), on ? KeloColor::accent : KeloColor::fieldBorder) << card->person().id;
        }
    }
    EXPECT_EQ(before[2]->fillColor(), KeloColor::disabledFill);
}

TEST_F(OnAccountTest, nobody_found_asks_to_search_again) {
    answer(kPersons, persons({}));
    start();
    search(QStringLiteral("nobody"));
    auto* alert = top<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->header()->titleLabel()->text(), "找不到该挂账人信息");
    EXPECT_EQ(alert->footer()->confirmButton()->text(), "重新搜索");
    // Searching again opens the search dialog with the earlier keywords still in it, whereas
    // Cancel on the alert ends the whole chain with false and leaves no dialog open.
    test::tap(alert->footer()->confirmButton());
    auto* dialog = top<OnAccountSearchDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->input()->text(), "nobody");
    search(QStringLiteral("nobody"));
    alert = top<KeloAlertCustom>();
    test::tap(alert->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return started.has_value(); }));
    EXPECT_FALSE(*started);
    EXPECT_EQ(stack.dialogCount(), 0);
    // An empty search sends nothing.
    const int before = sent(kPersons);
    // The count is compared with the one taken before, as the two searches above have already sent
    // theirs. The pause gives a wrong request time to go out.
    start();
    search(QString());
    test::spin(50ms);
    EXPECT_EQ(sent(kPersons), before);
}

TEST_F(OnAccountTest, a_person_with_a_pay_password_is_checked_first) {
    // The lasting answer is a pass, and the next line puts a refusal in front of it for one
    // request. So the first check fails and the second succeeds.
    answer(kPersonPassword, Json::object({{"code", 0}, {"msg", "ok"}}));
    answer(kPersonPassword, Json::object({{"code", 40001}, {"msg", "密码错误"}}), 1);  // the first check
    AssistantOnAccountPersonListItem p{.id = 77, .name = QStringLiteral("张三"), .surplusAmount = 100, .openPayPassword = 1};
    std::optional<std::optional<OnAccountCharge>> closed;
    showOnAccountConfirmDialog(stack.currentPage(), p, 30).then(&receiver, [&](const auto& r) { closed = r; });
    auto* dialog = top<OnAccountConfirmDialog>();
    test::tap(dialog->footer()->confirmButton());
    auto* pwd = top<OnAccountPasswordDialog>();
    ASSERT_NE(pwd, nullptr);
    EXPECT_EQ(pwd->personId(), 77);
    test::tap(pwd->cancelButton());
    test::spin(20ms);
    EXPECT_EQ(stack.topRoute(), dialog) << "Cancel keeps the confirm dialog";
    EXPECT_FALSE(closed.has_value());
    // Confirm opens a new password dialog after the Cancel, so `pwd` is fetched again and the old
    // pointer is no longer used.
    test::tap(dialog->footer()->confirmButton());
    pwd = top<OnAccountPasswordDialog>();
    ASSERT_NE(pwd, nullptr);
    for (const char* k : {"1", "2", "3", "4"}) test::tap(pwd->keypad()->keyFor(QString::fromLatin1(k)));
    // Return in the entry confirms just as the button does; the second check below goes through
    // the button.
    QTest::keyClick(pwd->entry(), Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return pwd->errorText() == "密码错误"; }));
    EXPECT_EQ(written(lastBody(kPersonPassword)), R"({"personId":77,"payPassword":"1234"})");
    // The refusal emptied the entry, so the next body carries "7" alone and not "12347".
    QTest::keyClick(pwd->entry(), Qt::Key_7, Qt::KeypadModifier);
    clickLockRelease();
    test::tap(pwd->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(written(lastBody(kPersonPassword)), R"({"personId":77,"payPassword":"7"})");
    // The charge is handed over only after the password has passed: 30 is left, within the credit
    // of 100.
    EXPECT_EQ((*closed)->price, 30.0);
}

TEST_F(OnAccountTest, screenshots) {
    answer(kPersons, persons({person(31, "张三", 0), person(32, "Alexander Montgomery-Smith", 100)}));
    shootBothLanguages(QStringLiteral("on_account_search"), [&] { showOnAccountSearchDialog(stack.currentPage()); });
    // One person has a long name, a remark and credit, the other no remark and no credit, so the
    // picture shows both groups and a text that needs room.
    QList<AssistantOnAccountPersonListItem> list{
        {.id = 32, .mobile = QStringLiteral("13800001234"), .name = QStringLiteral("Alexander Montgomery-Smith"),
         .remark = QStringLiteral("月结客户，每月五号对账"), .surplusAmount = 100, .usedAmount = 80},
        {.id = 31, .mobile = QStringLiteral("13900005678"), .name = QStringLiteral("张三"), .remark = QString(),
         .surplusAmount = 0, .usedAmount = 500}};
    shootBothLanguages(QStringLiteral("on_account_select"), [&] {
        showOnAccountSelectDialog(stack.currentPage(), list);
        auto* select = top<OnAccountSelectDialog>();
        test::tap(select->cards()[0]);
    });
    shootBothLanguages(QStringLiteral("on_account_confirm"), [&] {
        // The credit of 100 is below 120.5, so the picture shows a charge cut to the credit.
        showOnAccountConfirmDialog(stack.currentPage(), list[0], 120.5);
    });
}
