// The prepaid IC-card dialog against the fixture back-end, with typed,
// keyboard-reader and Wi-Fi reader card numbers.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_controller.h"
#include "support/cashier.h"

#include <QTest>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Serves both to script the back-end's answer and to count the searches sent.
constexpr const char* kIcCard = "api/application/v1/icCard/card/get";

// The defaults describe an enabled card inside its period. Status 0 disables it, and a `permanent`
// of 1 makes the dialog ignore the dates. Card data is sent even when `has` is false.
Json card(double denom, double availableDenom, qint64 status = 1, const char* start = "2020-01-01",
          const char* end = "2099-12-31", qint64 permanent = 0, bool has = true, qint64 cardId = 66) {
    return Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"hasCard", has},
                                                {"cardData", Json::object({{"cardId", cardId}, {"cardNo", "3F2A1B0C"},
                                                                           {"cardChipId", ""}, {"denom", denom},
                                                                           {"availableDenom", availableDenom},
                                                                           {"startDate", start}, {"endDate", end},
                                                                           {"permanent", permanent}, {"status", status}})}})}});
}

class IcCardTest : public test::PayDialogTest {
protected:
    // The relay is always handed over, so typed and reader input can be mixed in one dialog.
    // Returns null, after a recorded failure, when the dialog does not come up.
    IcCardPayDialog* open(IcCardPayDialogArgs args = {}) {
        CheckoutNotifiers n = notifiers();
        n.icCardReader = &relay;
        showIcCardPayDialog(stack.currentPage(), n, std::move(args));
        EXPECT_TRUE(test::waitFor([&] { return qobject_cast<IcCardPayDialog*>(stack.topRoute()) != nullptr; }));
        return qobject_cast<IcCardPayDialog*>(stack.topRoute());
    }
    void typeAndSearch(IcCardPayDialog* dialog, const QString& no) {
        dialog->input()->field()->controller()->setText(no);
        emit dialog->input()->changed(no);
        test::tap(dialog->searchButton());
        // A new dialog holds card id -1 until its first answer, so this wait works for the first
        // search of a dialog; after that the id is already set and it returns at once. A card that
        // is not found ends the wait too, since its id here is 0.
        ASSERT_TRUE(test::waitFor([&] { return dialog->cardInfo().cardId != -1; }));
        test::spin(20ms);
    }
    // `icUsed` is what a card already pays in this checkout. Left out, it clears the amount, so a
    // table row does not inherit it from the row before.
    void remaining(double amount, std::optional<double> icUsed = std::nullopt) {
        bill->setState(ComputedOrderPrice{.needPayPrice = amount, .remainPayPrice = amount});
        request->state().iccardPrice = icUsed;
    }
    IcCardReaderRelay relay;
};

}  // namespace

// The amount is what the back-end allows plus what was already applied, capped by the balance.
// Reopened with 30 applied, 20 allowed gives 50; with a balance of 40 the same sum stops at 40.
// With nothing applied, 50 of 50 offers to settle, while 30 of 50 just confirms.
TEST_F(IcCardTest, the_card_shows_what_it_pays_and_the_button_says_whether_that_is_all) {
    struct Case {
        const char* name;
        double remaining;
        std::optional<double> used;
        double denom;
        double availableDenom;
        QString availableNow;
        QString button;
    };
    const Case cases[] = {
        {"pays all", 50, std::nullopt, 80, 50, "本次可用：￥50", "结算"},
        {"pays part", 50, std::nullopt, 30, 30, "本次可用：￥30", "确定"},
        {"reopened after 30 applied", 20, 30.0, 80, 20, "本次可用：￥50", "结算"},
        {"never above the balance", 20, 30.0, 40, 20, "本次可用：￥40", "结算"},
    };
    for (const Case& c : cases) {
        // The price and the answer have to be in place before the dialog opens and searches.
        remaining(c.remaining, c.used);
        answer(kIcCard, card(c.denom, c.availableDenom));
        IcCardPayDialog* dialog = open();
        ASSERT_NE(dialog, nullptr) << c.name;
        typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
        const QStringList lines = dialog->panelLines();
        ASSERT_EQ(lines.size(), 4) << c.name;
        EXPECT_EQ(lines[0], "卡号：3F2A1B0C") << c.name;
        EXPECT_EQ(lines[2], c.availableNow) << c.name;
        EXPECT_EQ(lines[3], "有效期：2020-01-01 至 2099-12-31") << c.name;
        EXPECT_EQ(dialog->tagText(), "启用中") << c.name;
        ASSERT_NE(dialog->footer()->confirmButton(), nullptr);
        EXPECT_TRUE(dialog->footer()->confirmButton()->isVisible()) << c.name;
        EXPECT_EQ(dialog->footer()->confirmButton()->text(), c.button) << c.name;
        // Closes the dialog and runs its deferred deletes, so the next row starts with a new one.
        stack.pop();
        test::spin(20ms);
        test::flushDeletes();
    }
    // The search sends the price still to pay, 20 in the last row, without adding the 30 already
    // applied.
    EXPECT_EQ(written(lastBody(kIcCard)), R"({"cardNo":"3F2A1B0C","price":20.0})");
}

TEST_F(IcCardTest, confirm_records_the_card_and_pays_when_it_covers_the_rest) {
    answer(test::kConfirmPath, confirmAnswer());
    // A balance of 80 with 50 allowed covers the 50 asked, so Confirm both records the card and
    // starts the payment.
    answer(kIcCard, card(80, 50));
    remaining(50);
    IcCardPayDialog* dialog = open();
    typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    EXPECT_EQ(request->state().iccardId, 66);
    EXPECT_EQ(request->state().iccardPrice, 50.0);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) >= 1; }));
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) >= 1; })) << "the payment starts";
    // Its answer comes before the next part, which counts the submits anew.
    EXPECT_TRUE(test::waitFor([&] { return !submit->submitBusy(); }));

    // Part of the rest: recorded and re-priced, no payment.
    resetCheckout();
    answer(test::kConfirmPath, confirmAnswer());
    // Now the balance of 30 leaves 20 of the 50 open, so a payment must not start.
    answer(kIcCard, card(30, 30));
    remaining(50);
    dialog = open();
    typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    // Leaves time for a wrong submit to go out before the count of 0 is checked.
    test::spin(100ms);
    EXPECT_EQ(request->state().iccardPrice, 30.0);
    EXPECT_FALSE(submit->submitBusy());
    EXPECT_EQ(sent(test::kSubmitPath), 0);
}

// The reader reads the card again while the cashier holds Confirm: the
// footer is kept, so the press ends as one tap and pays with what came.
TEST_F(IcCardTest, a_card_read_again_under_the_finger_keeps_confirm) {
    answer(test::kConfirmPath, confirmAnswer());
    answer(kIcCard, card(80, 50));
    remaining(50);
    IcCardPayDialog* dialog = open();
    typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
    // The answer changes after the first search, so the second read brings 30 where the dialog
    // shows 50.
    answer(kIcCard, card(30, 30));
    // The first function runs while the button is held down, and the second tells when the new
    // figures are on screen, so the release comes after the dialog has updated.
    const test::Pressed pressed = test::pressAcross(
        dialog->footer()->confirmButton(), [&] { EXPECT_TRUE(relay.deliver(QStringLiteral("{\"uid\":\"3F2A1B0C\"}")).ok()); },
        [&] { return dialog->panelLines().value(2) == QStringLiteral("本次可用：￥30"); });
    EXPECT_TRUE(pressed.kept) << "Confirm was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    // The amount is the 30 of the second read, not the 50 shown when the press began: Confirm
    // takes the figures current at the release.
    EXPECT_EQ(request->state().iccardPrice, 30.0);
}

// A reader sends the card again and again while it lies on it: the panel
// that shows the same card stays; a changed card shows its new figures.
TEST_F(IcCardTest, the_same_card_read_again_keeps_its_panel) {
    answer(test::kConfirmPath, confirmAnswer());
    answer(kIcCard, card(80, 50));
    remaining(50);
    IcCardPayDialog* dialog = open();
    typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
    // A QPointer turns null when its widget is deleted, which is how the test notices a panel that
    // was made anew.
    QPointer<QWidget> panel = dialog->findChild<QWidget*>(QStringLiteral("icCardPanel"));
    ASSERT_TRUE(panel);
    for (int read = 0; read < 3; ++read) {
        // The typed search already counts as one request, so each read is measured against the
        // count just before it. A repeated read of the same card still asks the back-end.
        const int before = sent(kIcCard);
        EXPECT_TRUE(relay.deliver(QStringLiteral("{\"uid\":\"3F2A1B0C\"}")).ok());
        ASSERT_TRUE(test::waitFor([&] { return sent(kIcCard) == before + 1; }));
        test::spin(20ms);
        // A replaced panel may be waiting for its deferred delete; without running it here the
        // pointer could still be set and hide the replacement.
        test::flushDeletes();
        EXPECT_TRUE(panel) << "read " << read << " made the panel anew";
    }
    answer(kIcCard, card(30, 30));
    EXPECT_TRUE(relay.deliver(QStringLiteral("{\"uid\":\"3F2A1B0C\"}")).ok());
    ASSERT_TRUE(test::waitFor([&] { return dialog->panelLines().value(2) == QStringLiteral("本次可用：￥30"); }));
}

// With onConfirm given, the card id and amount go to the caller, and the checkout's own request
// and confirm are left untouched. The price comes from the arguments, so the test sets none in the
// bill.
TEST_F(IcCardTest, a_callback_takes_card_and_amount_instead_of_the_checkout) {
    answer(kIcCard, card(80, 45));
    std::optional<std::pair<qint64, double>> got;
    IcCardPayDialog* dialog = open({.price = 40, .usedPrice = 0, .onConfirm = [&](qint64 id, double amount) {
                                        got = std::pair{id, amount};
                                    }});
    typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
    // The card allows 45, which covers the price of 40, so the button offers to settle.
    EXPECT_EQ(dialog->footer()->confirmButton()->text(), "结算");
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, 66);
    EXPECT_EQ(got->second, 45.0);
    EXPECT_EQ(sent(test::kConfirmPath), 0);
    // An id that was never set and an id of 0 both count as no card recorded.
    EXPECT_EQ(request->state().iccardId.value_or(0), 0);
}

TEST_F(IcCardTest, cards_that_do_not_pay) {
    remaining(50);
    struct Case {
        const char* name;
        Json answer;
        bool confirm;
        QString tag;
        QString notFound;
        QString period;
    };
    // A disabled or unknown card offers no Confirm. A card outside its period keeps the button and
    // adds a note to the date line, and the same past dates are replaced by "no limit" when
    // `permanent` is 1.
    const Case cases[] = {
        {"disabled", card(80, 50, 0), false, "禁用", "", "有效期：2020-01-01 至 2099-12-31"},
        {"not found", card(0, 0, 1, "", "", 0, false), false, "", "当前卡号不存在，请重新搜索", ""},
        {"out of its period", card(80, 50, 1, "2001-01-01", "2001-12-31"), true, "启用中", "",
         "有效期：2001-01-01 至 2001-12-31 (仅可在有效期内使用)"},
        {"no time limit", card(80, 50, 1, "2001-01-01", "2001-12-31", 1), true, "启用中", "", "有效期：不限制"},
    };
    for (const Case& c : cases) {
        answer(kIcCard, c.answer);
        IcCardPayDialog* dialog = open();
        typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
        // The button may be missing or hidden, and both mean that it is not offered. isHidden asks
        // about the button itself, whether or not its parents are on screen.
        EXPECT_EQ(dialog->footer()->confirmButton() && !dialog->footer()->confirmButton()->isHidden(), c.confirm) << c.name;
        EXPECT_EQ(dialog->tagText(), c.tag) << c.name;
        EXPECT_EQ(dialog->notFoundText(), c.notFound) << c.name;
        // A card that is not found has no period to compare, so its row leaves the text empty and
        // skips this check.
        if (!c.period.isEmpty()) {
            EXPECT_EQ(dialog->panelLines().value(3), c.period) << c.name;
        }
        stack.pop();
        test::spin(20ms);
        test::flushDeletes();
    }
}

TEST_F(IcCardTest, typing_searches_on_enter_and_an_empty_number_sends_nothing) {
    answer(kIcCard, card(80, 50));
    remaining(50);
    IcCardPayDialog* dialog = open();
    EXPECT_FALSE(dialog->clearButton()->isVisible());
    // Tapping search with an empty field must not reach the back-end.
    test::tap(dialog->searchButton());
    test::spin(50ms);
    EXPECT_EQ(sent(kIcCard), 0);
    dialog->input()->field()->controller()->setText(QStringLiteral("8"));
    emit dialog->input()->changed(QStringLiteral("8"));
    EXPECT_TRUE(dialog->clearButton()->isVisible()) << "shown from the first character";
    // Enter does not search at once but after a delay, and the number is read when the delay ends.
    // Enter comes at "8", the text grows to "8801" within the delay, and one request with 8801
    // goes out.
    emit dialog->input()->submitted(QStringLiteral("8"));
    dialog->input()->field()->controller()->setText(QStringLiteral("8801"));
    emit dialog->input()->changed(QStringLiteral("8801"));  // a reader's last characters after Enter
    test::spin(100ms);
    EXPECT_EQ(sent(kIcCard), 0) << "200 ms later";
    ASSERT_TRUE(test::waitFor([&] { return sent(kIcCard) == 1; }));
    EXPECT_EQ(written(lastBody(kIcCard)[u"cardNo"]), R"("8801")");
    ASSERT_TRUE(dialog->clearButton()->isVisible());
    // Clearing has to empty both the number the dialog keeps and the visible field, or a later
    // search could use one that is no longer shown.
    test::tap(dialog->clearButton());
    EXPECT_TRUE(dialog->uid().isEmpty()) << dialog->clearButton()->geometry().width() << "x"
                                         << dialog->clearButton()->geometry().height();
    EXPECT_TRUE(dialog->input()->text().isEmpty());
}

TEST_F(IcCardTest, a_wifi_reader_reaches_only_an_open_dialog) {
    answer(kIcCard, card(80, 50));
    remaining(50);
    IcCardPayDialog* dialog = open();
    // The dialog registers with the relay when it opens, which is what lets a reader's message
    // reach it.
    EXPECT_TRUE(relay.hasHandler());
    // Each names no card; those with "uid" that are no card object fail
    // (the reader gets no reply), the others are left alone.
    const struct {
        QString text;
        bool fails;
    } ignored[] = {
        {QStringLiteral("{\"card\":\"1\"}"), false},  // no uid
        {QStringLiteral("uid but not JSON \x01\xff"), true},
        {QStringLiteral("{\"uid\":12345}"), true},  // not text
        {QStringLiteral("[\"uid\"]"), true},
        {QStringLiteral("{\"uid\":null}"), false},  // names nothing
        {QString(1 << 20, u'x') + u"uid", true},
    };
    // Just the start of the text goes into the failure message, because one entry is huge.
    for (const auto& c : ignored) EXPECT_EQ(!relay.deliver(c.text).ok(), c.fails) << c.text.left(40).toStdString();
    test::spin(50ms);
    EXPECT_EQ(sent(kIcCard), 0);
    EXPECT_TRUE(relay.deliver(QStringLiteral("{\"uid\":\"3F2A1B0C\"}")).ok());
    ASSERT_TRUE(test::waitFor([&] { return sent(kIcCard) == 1; }));
    // A number from the reader also appears in the input field, as if it had been typed.
    EXPECT_EQ(dialog->input()->text(), "3F2A1B0C");
    EXPECT_EQ(written(lastBody(kIcCard)[u"cardNo"]), R"("3F2A1B0C")");

    stack.pop();
    test::spin(20ms);
    test::flushDeletes();
    // Closing the dialog takes its handler away, so the relay does not call into a deleted dialog.
    // A message that comes later is still accepted but starts no search, and the count stays at 1.
    EXPECT_FALSE(relay.hasHandler());
    EXPECT_TRUE(relay.deliver(QStringLiteral("{\"uid\":\"3F2A1B0C\"}")).ok());
    test::spin(50ms);
    EXPECT_EQ(sent(kIcCard), 1) << "no search once the dialog closed";
}

TEST_F(IcCardTest, reader_only_mode_takes_a_keyboard_reader) {
    answer(kIcCard, card(80, 50));
    remaining(50);
    // Input type 0 leaves out the text field, so input() is null and typeAndSearch cannot be used
    // here; the keys go to the scanner instead.
    IcCardPayDialog* dialog = open({.keyboardInputType = 0});
    EXPECT_EQ(dialog->input(), nullptr);
    ASSERT_NE(dialog->scanner(), nullptr);
    test::spin(350ms);  // past the scanner's warm-up
    QTest::keyClicks(dialog->scanner(), QStringLiteral("3F2A1B0C"));
    // Return ends the number and makes the scanner hand it on as one card.
    QTest::keyClick(dialog->scanner(), Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return sent(kIcCard) == 1; }));
    EXPECT_EQ(written(lastBody(kIcCard)[u"cardNo"]), R"("3F2A1B0C")");
}

TEST_F(IcCardTest, screenshots) {
    remaining(50);
    // A card outside its period gives the longest date line, with the added note, so the picture
    // shows how it fits.
    answer(kIcCard, card(80, 50, 1, "2001-01-01", "2001-12-31"));
    shootBothLanguages(QStringLiteral("ic_card"), [&] {
        IcCardPayDialog* dialog = open();
        typeAndSearch(dialog, QStringLiteral("3F2A1B0C"));
    });
    // No card is read here, so the picture shows the dialog as it waits for one.
    shootBothLanguages(QStringLiteral("ic_card_reader_only"), [&] { open({.keyboardInputType = 0}); });
}
