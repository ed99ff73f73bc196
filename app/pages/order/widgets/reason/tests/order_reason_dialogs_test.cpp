// The order reason dialogs on a 1024 × 700 route stack against the fixture
// back-end: the pay-later cancel confirmation's print choice, the
// authorisation's encrypted password (a known cipher text under a test key,
// the refusal without a key), and the seller notes (history, add, the size
// that follows the notes, the 200-character box), with zh/en screenshots.
#include "order_dialogs_test_support.h"
#include "pages/order/widgets/reason/order_cancel_dialog.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "pages/order/widgets/reason/order_remark_dialog.h"
#include "support/cashier.h"
#include "utils/aes_utils.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"

#include <QLineEdit>
#include "widgets/common/kelo_text_controller.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace order_reason_dialogs_test {

// The fixed cipher text expected in the authorisation test belongs to this key, so changing one
// means computing the other again.
constexpr const char* kReasonTestKey = "0123456789abcdef0123456789abcdef";

// Builds the reply to the history request. Each triple is content, time and operator, in that
// order. The count comes from the list itself, so an empty list gives a count of 0 beside an empty
// array and the two cannot disagree.
Json remarkList(const QList<std::array<const char*, 3>>& notes) {
    Json list = Json::array();
    for (const auto& n : notes)
        list.append(Json::object({{"content", n[0]}, {"createTime", n[1]}, {"operator", n[2]}}));
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", qint64(notes.size())}, {"list", list}})}});
}

class OrderReasonDialogsTest : public test::OrderDialogTest {
protected:
    // The key sits in the process environment, which outlives a single test. It is removed here,
    // where googletest arrives even after a failed ASSERT, so that a later test does not inherit
    // it.
    void TearDown() override {
        qunsetenv("KELO_AES_KEY");
        test::OrderDialogTest::TearDown();
    }
    // Toasts belong to the overlay of the route stack and not to the dialog, so they are read from
    // there.
    QString toast() const { return stack.overlay()->toastText(); }
};

TEST_F(OrderReasonDialogsTest, the_cancel_confirmation_hands_over_the_print_choice_then_closes_with_1) {
    struct Case {
        const char* what;
        int boxTaps, labelTaps;
        bool print;
    };
    // The box starts ticked, and a tap on either the box or its label flips it, so only the parity
    // of the taps counts: one tap gives false, one on each makes two and brings back true.
    const Case cases[] = {{"untouched", 0, 0, true}, {"box unticked", 1, 0, false}, {"label toggles", 0, 1, false},
                          {"box and label", 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An optional tells a callback that never ran from one that was handed false: an empty
        // value does not equal false, so the unticked cases fail too if nothing is called.
        std::optional<bool> handed;
        DialogResult result;
        bool closed = false;
        // Both lambdas write to locals of this loop round by reference. The wait for closed below
        // keeps those locals alive until the result has arrived.
        showOrderCancelDialog(&stack, [&](bool print) { handed = print; }).then(&receiver, [&](DialogResult r) {
            result = r;
            closed = true;
        });
        auto* dialog = top<OrderCancelDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), QSize(440, 210));
        for (int i = 0; i < c.boxTaps; ++i) tapNow(dialog->printBox());
        for (int i = 0; i < c.labelTaps; ++i) tapNow(dialog->printLabel());
        EXPECT_EQ(dialog->printBox()->isChecked(), c.print);
        tapNow(dialog->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        EXPECT_EQ(handed, c.print);
        EXPECT_EQ(result, 1);
    }
    // Cancel: 0 and no callback.
    bool called = false;
    DialogResult result;
    bool closed = false;
    // The callback only leaves a mark. It is checked after the close has been seen, so a call made
    // on the way to closing would be caught as well.
    showOrderCancelDialog(&stack, [&](bool) { called = true; }).then(&receiver, [&](DialogResult r) {
        result = r;
        closed = true;
    });
    tapNow(top<OrderCancelDialog>()->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(called);
}

TEST_F(OrderReasonDialogsTest, the_cancel_dialog_s_print_label_keeps_clear_of_the_buttons_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // The locale is set before the dialog is built, so its texts are created in the language
        // under test.
        LocaleSettings::instance().setLocale(locale);
        showOrderCancelDialog(&stack, [](bool) {});
        // Positions are read from laid-out widgets, so the event loop gets 300 ms to settle them
        // first.
        test::spin(std::chrono::milliseconds(300));
        auto* dialog = top<OrderCancelDialog>();
        ASSERT_TRUE(dialog);
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("cancelPrintLabel"));
        ASSERT_TRUE(label);
        QWidget* cancel = dialog->footer()->cancelButton();
        // The label and the button sit in different parents, so their own x values cannot be
        // compared. Both are mapped to the dialog first.
        const int labelRight = label->mapTo(dialog, QPoint(label->width(), 0)).x();
        const int textRight = label->mapTo(dialog, QPoint(0, 0)).x() +
                              std::min(label->width(), keloTextWidth(label->font(), label->text()));
        // At least 8 pixels stay free between the two: a label ending at x = 200 needs a button
        // starting at 208 or later.
        EXPECT_LE(labelRight + 8, cancel->mapTo(dialog, QPoint()).x());
        EXPECT_LE(textRight, labelRight);
        // The old dialog has to be off the stack and deleted before the next round, so that top()
        // finds the one in the other language.
        stack.pop();
        test::flushDeletes();
    }
    // The locale is a setting of the whole process. Later tests would run in English without this
    // reset.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OrderReasonDialogsTest, the_authorisation_sends_the_account_and_the_encrypted_password_with_the_time) {
    qputenv("KELO_AES_KEY", kReasonTestKey);
    // The dialog reads this variable through nowMs by reference, so the test moves the clock
    // simply by changing it. A real clock would make the cipher text different on each run.
    qint64 now = 1765970000123;
    QList<QPair<QString, QString>> calls;
    // Read at the moment onConfirm is called: the first confirm gets false, and the second gets
    // true once the variable has been changed.
    bool answer = false;
    DialogResult result;
    bool closed = false;
    showOrderRejectAuthDialog(&stack, {.isWholeOrder = true,
                                       .onConfirm = [&](const QString& a, const QString& p) {
                                           calls.append({a, p});
                                           return Future<bool>::ready(answer);
                                       },
                                       .nowMs = [&] { return now; }})
        .then(&receiver, [&](DialogResult r) {
            result = r;
            closed = true;
        });
    auto* dialog = top<OrderRejectAuthDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(412, 305));
    EXPECT_EQ(dialog->accountInput()->size(), QSize(270, 38));
    EXPECT_EQ(dialog->passwordInput()->size(), QSize(270, 38));
    // The password gets the password keyboard: hidden, nothing predicted or learnt; the account a plain one.
    auto* passwordEditor = dialog->passwordInput()->findChild<QLineEdit*>();
    ASSERT_NE(passwordEditor, nullptr);
    EXPECT_EQ(passwordEditor->echoMode(), QLineEdit::Password);
    // testFlags passes when all three hints are set together, not when just one of them is.
    EXPECT_TRUE(passwordEditor->inputMethodHints().testFlags(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText));
    auto* accountEditor = dialog->accountInput()->findChild<QLineEdit*>();
    ASSERT_NE(accountEditor, nullptr);
    EXPECT_FALSE(accountEditor->inputMethodHints().testFlag(Qt::ImhHiddenText));

    // Either field empty: the toast, nothing handed on.
    dialog->accountInput()->controller()->setText(QStringLiteral(" boss "));
    // The password is still empty at this point, so a filled account alone must not be enough to
    // get through.
    dialog->confirm();
    EXPECT_EQ(toast(), t().order.authDialog.enterCredentials);
    EXPECT_TRUE(calls.isEmpty());

    dialog->passwordInput()->controller()->setText(QStringLiteral("pass"));
    // The text to encrypt is the password, a hyphen and the time in milliseconds, here 4 + 1 + 13
    // = 18 characters. That fills more than one 16-byte AES block, so padding brings it to 32
    // bytes, which are 44 characters in Base64.
    EXPECT_EQ(OrderRejectAuthDialog::plainText(QStringLiteral("pass"), now), u"pass-1765970000123");
    dialog->confirm();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].first, u" boss ") << "the account goes as typed";
    // openssl enc -aes-256-cbc of "pass-1765970000123", vector = the key's first 16 characters.
    EXPECT_EQ(calls[0].second, u"oSg7gIkqzgfnSkdHVGhpu9sKxCNsiW7+zPj4CoTkstY=");
    // Something that must not happen cannot be waited for, so the loop runs for 50 ms to give a
    // wrong close the time to show up.
    test::spin(50ms);
    EXPECT_FALSE(closed) << "a failed operation keeps the dialog open";
    EXPECT_FALSE(dialog->submitting());

    // Another millisecond, another cipher text; true closes with 1.
    now += 1;
    answer = true;
    dialog->confirm();
    ASSERT_EQ(calls.size(), 2);
    // The account, password and key are unchanged, so the time alone makes the difference. Its
    // last digit falls into the second AES block, and one changed character there is enough to
    // alter the result.
    EXPECT_NE(calls[1].second, calls[0].second);
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(result, 1);
}

TEST_F(OrderReasonDialogsTest, the_authorisation_ignores_confirm_while_its_operation_runs) {
    qputenv("KELO_AES_KEY", kReasonTestKey);
    int calls = 0;
    // While this promise is unresolved the operation counts as running, which holds the dialog in
    // its submitting state for as long as the test needs.
    Promise<bool> pending;
    showOrderRejectAuthDialog(&stack, {.onConfirm = [&](const QString&, const QString&) {
                                           ++calls;
                                           return pending.future();
                                       }});
    auto* dialog = top<OrderRejectAuthDialog>();
    dialog->accountInput()->controller()->setText(QStringLiteral("boss"));
    dialog->passwordInput()->controller()->setText(QStringLiteral("pw"));
    dialog->confirm();
    dialog->confirm();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dialog->submitting());
    // False ends the operation without closing the dialog, so the same dialog can be confirmed
    // once more.
    pending.resolve(false);
    ASSERT_TRUE(test::waitFor([&] { return !dialog->submitting(); }));
    // The lock must be gone after the answer. This call gets the future of the promise that is
    // already resolved, and what matters is that the counter reaches 2.
    dialog->confirm();
    EXPECT_EQ(calls, 2);
}

// A first try is refused while the cashier already types the right
// password: the refusal arriving between the keys keeps the field, its
// focus and every character, and the account typed before stays.
TEST_F(OrderReasonDialogsTest, the_authorisation_keeps_what_is_typed_while_a_refusal_arrives) {
    qputenv("KELO_AES_KEY", kReasonTestKey);
    QList<QString> passwords;
    Promise<bool> pending;
    showOrderRejectAuthDialog(&stack, {.onConfirm = [&](const QString&, const QString&) {
                                           passwords << QString();
                                           return pending.future();
                                       }});
    auto* dialog = top<OrderRejectAuthDialog>();
    ASSERT_NE(dialog, nullptr);
    const test::Typed account = test::typeWhileBusy(dialog->accountInput(), u"boss"_s);
    EXPECT_TRUE(account.focusKept);
    // A filler, because confirm() turns an empty password away. It is cleared again once the
    // operation runs, so that the final comparison sees nothing but the keys typed later.
    dialog->passwordInput()->controller()->setText(u"x"_s);
    dialog->confirm();
    ASSERT_TRUE(dialog->submitting());
    dialog->passwordInput()->controller()->setText({});
    // The guarded pointer turns null if the field is destroyed. A dialog that rebuilt its fields
    // on a refusal would then fail the check below instead of leaving a dangling pointer.
    const QPointer<KeloFormInput> password = dialog->passwordInput();
    // The refusal is delivered at one key index only, and the wait inside the callback makes sure
    // the dialog has handled it before typing goes on. A failed ASSERT here leaves just the
    // lambda, so the checks after the typing still run.
    const test::Typed typed = test::typeWhileBusy(password, u"pw12"_s, [&](int key) {
        if (key != 1) return;
        pending.resolve(false);
        ASSERT_TRUE(test::waitFor([&] { return !dialog->submitting(); }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_FALSE(password.isNull());
    EXPECT_EQ(password->text(), u"pw12"_s);
    EXPECT_EQ(dialog->accountInput()->text(), u"boss"_s);
    EXPECT_EQ(top<OrderRejectAuthDialog>(), dialog) << "a refusal keeps the dialog open";
}

TEST_F(OrderReasonDialogsTest, without_a_configured_key_the_authorisation_says_so_and_sends_nothing) {
    qputenv("KELO_AES_KEY", "");
    // An empty variable does not rule out a key from elsewhere. If one is still found the dialog
    // is able to encrypt, and the refusal cannot be tested.
    if (!AESUtils::keySetting().isEmpty()) GTEST_SKIP() << "a key is built in";
    int calls = 0;
    showOrderRejectAuthDialog(&stack, {.onConfirm = [&](const QString&, const QString&) {
                                           ++calls;
                                           // The answer would be true, so a call made by mistake
                                           // would also close the dialog and show up in the last
                                           // check.
                                           return Future<bool>::ready(true);
                                       }});
    auto* dialog = top<OrderRejectAuthDialog>();
    dialog->accountInput()->controller()->setText(QStringLiteral("boss"));
    dialog->passwordInput()->controller()->setText(QStringLiteral("pw"));
    dialog->confirm();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(toast(), t().order.authDialog.encryptUnavailable);
    EXPECT_FALSE(dialog->submitting());
    EXPECT_EQ(top<OrderRejectAuthDialog>(), dialog) << "it stays open";
}

TEST_F(OrderReasonDialogsTest, the_action_word_follows_the_whole_order_flag) {
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        // No onConfirm is given, since this test reads the texts and never confirms.
        showOrderRejectAuthDialog(&stack, {.isWholeOrder = whole});
        auto* dialog = top<OrderRejectAuthDialog>();
        const auto& tr = t().order.authDialog;
        EXPECT_EQ(dialog->descriptionText(), tr.description(whole ? tr.actionReject : tr.actionRefund));
        EXPECT_EQ(dialog->footer()->confirmButton()->text(), whole ? tr.confirmReject : tr.confirmRefund);
        stack.pop();
        test::flushDeletes();
    }
}

TEST_F(OrderReasonDialogsTest, operator_cells_split_the_name_from_the_bracketed_phone) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    // The bracket stays with the second part, and a further bracket ends it: "A(1(2)" gives "A"
    // and "(1", and the rest "(2)" is dropped. With the bracket in front, the first part is empty.
    const Case cases[] = {
        {"张三(13800000000)", "张三", "(13800000000)"},
        {"店长", "店长", ""},
        {"A(1(2)", "A", "(1"},
        {"(x)", "", "(x)"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The table holds UTF-8 bytes, so both input and expectations go through fromUtf8.
        // Otherwise the Chinese names could be compared in the wrong encoding.
        const auto lines = OrderRemarkDialog::operatorLines(QString::fromUtf8(c.text));
        EXPECT_EQ(lines.first, QString::fromUtf8(c.first)) << c.text;
        EXPECT_EQ(lines.second, QString::fromUtf8(c.second)) << c.text;
    }
}

TEST_F(OrderReasonDialogsTest, a_note_is_added_the_history_reloads_and_the_dialog_grows) {
    // The empty history is good for one answer only. The reload after adding a note is then served
    // by the rule with one note that is added further down.
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark", .body = remarkList({}), .times = 1});
    backend.addRule({.method = "POST", .path = "api/order/v1/order/submit-remark",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    showOrderRemarkDialog(&stack, 70001);
    auto* dialog = top<OrderRemarkDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/order/v1/order/remark").size() == 1; }));
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/remark").last().queryValue(u"orderId"), u"70001");
    // Longer than the 200 ms of the size change, so the height measured is the one at rest and not
    // one on the way.
    test::spin(300ms);
    EXPECT_EQ(dialog->size(), QSize(700, 375));
    EXPECT_EQ(dialog->table()->height(), 100);
    EXPECT_EQ(dialog->input()->size(), QSize(652, 90));
    EXPECT_EQ(dialog->summary()->text(), t().order.remarkDialog.summary(u"0"_s));

    // Empty: the toast and nothing sent.
    dialog->submitRemarkList();
    EXPECT_EQ(stack.overlay()->toastText(), t().order.remarkDialog.enterRemark);
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/submit-remark").isEmpty());

    // Blanks go as typed; a second Add while it runs sends nothing more.
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark",
                     .body = remarkList({{"   ", "2026-12-17 12:00:00", "张三(13800000000)"}})});
    // Three blanks are not an empty note: the text is not trimmed, neither for the check nor in
    // the request.
    dialog->input()->controller()->setText(QStringLiteral("   "));
    // The editor is given the focus on purpose. Without it, the later check that the focus is gone
    // would prove nothing.
    dialog->input()->editor()->setFocus();
    tapNow(dialog->footer()->confirmButton());
    dialog->submitRemarkList();
    // One note in the list means that both steps are done, the submit and the reload, so the
    // checks below need no wait of their own.
    ASSERT_TRUE(test::waitFor([&] { return dialog->notes().size() == 1; }));
    const auto sent = backend.requestsTo(u"api/order/v1/order/submit-remark");
    ASSERT_EQ(sent.size(), 1);
    // Compared byte by byte, which also fixes the order of the keys, the id as a number instead of
    // a string, and the blanks.
    EXPECT_EQ(sent[0].body, QByteArray(R"({"orderId":70001,"remark":"   "})"));
    EXPECT_EQ(stack.overlay()->toastText(), t().order.remarkDialog.addSuccess);
    EXPECT_EQ(dialog->input()->controller()->text(), QString());
    EXPECT_FALSE(dialog->input()->editor()->hasFocus());
    EXPECT_FALSE(dialog->submitting());
    // The growth starts after the reload and takes 200 ms, so 400 ms is enough for it to finish.
    test::spin(400ms);
    EXPECT_EQ(dialog->size(), QSize(700, 535));
    EXPECT_EQ(dialog->table()->height(), 255);
    EXPECT_EQ(dialog->summary()->text(), t().order.remarkDialog.summary(u"1"_s));
}

TEST_F(OrderReasonDialogsTest, a_refused_note_keeps_the_text_and_the_history) {
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark",
                     .body = remarkList({{"先做", "2026-12-17 11:00:00", "店长"}})});
    backend.addRule({.method = "POST", .path = "api/order/v1/order/submit-remark",
                     .body = Json::object({{"code", 500}, {"msg", "busy"}})});
    showOrderRemarkDialog(&stack, 70001);
    auto* dialog = top<OrderRemarkDialog>();
    // The first read must be complete before the note is sent. The count of 1 checked at the end
    // then stands for this read alone.
    ASSERT_TRUE(test::waitFor([&] { return dialog->notes().size() == 1; }));
    dialog->input()->controller()->setText(QStringLiteral("少辣"));
    dialog->submitRemarkList();
    ASSERT_TRUE(test::waitFor([&] { return !dialog->submitting(); }));
    // Gives an unwanted reload the time to reach the back-end before the requests are counted.
    test::spin(50ms);
    EXPECT_EQ(dialog->input()->controller()->text(), u"少辣");
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/order/remark").size(), 1) << "no reload after a refusal";
    EXPECT_NE(stack.overlay()->toastText(), t().order.remarkDialog.addSuccess);
}

TEST_F(OrderReasonDialogsTest, the_note_box_takes_200_characters_and_refuses_the_201st) {
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark", .body = remarkList({})});
    showOrderRemarkDialog(&stack, 70001);
    auto* dialog = top<OrderRemarkDialog>();
    QPlainTextEdit* editor = dialog->input()->editor();
    editor->setFocus();
    // 199 characters leave room for exactly one more: "b" becomes the 200th and is accepted, and
    // "c" would be the 201st.
    QTest::keyClicks(editor, QString(199, u'a'));
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(dialog->input()->controller()->text().size(), 200);
    QTest::keyClicks(editor, QStringLiteral("c"));
    EXPECT_EQ(dialog->input()->controller()->text().size(), 200);
    // The length alone would also be 200 if the new character had replaced an old one, so the text
    // is searched for it too.
    EXPECT_FALSE(dialog->input()->controller()->text().contains(u'c'));
    EXPECT_EQ(dialog->input()->counterText(), u"200/200");
}

TEST_F(OrderReasonDialogsTest, screenshots_of_the_reason_dialogs) {
    qputenv("KELO_AES_KEY", kReasonTestKey);
    // No limit on the number of answers, because the dialog is opened again for each language and
    // reads the history each time.
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark", .body = remarkList({})});
    shootBothLanguages(QStringLiteral("order_cancel_dialog"), [this] {
        showOrderCancelDialog(&stack, [](bool) {});
        ASSERT_NE(top<OrderCancelDialog>(), nullptr);
        EXPECT_TRUE(top<OrderCancelDialog>()->printBox()->isVisible());
    });
    for (const bool whole : {true, false})
        shootBothLanguages(whole ? QStringLiteral("order_auth_dialog_reject") : QStringLiteral("order_auth_dialog_refund"),
                           [this, whole] {
                               showOrderRejectAuthDialog(&stack, {.isWholeOrder = whole});
                               auto* dialog = top<OrderRejectAuthDialog>();
                               ASSERT_NE(dialog, nullptr);
                               EXPECT_TRUE(dialog->accountInput()->isVisible());
                               EXPECT_TRUE(dialog->passwordInput()->isVisible());
                           });
    shootBothLanguages(QStringLiteral("order_remark_dialog_empty"), [this] {
        showOrderRemarkDialog(&stack, 70001);
        auto* dialog = top<OrderRemarkDialog>();
        ASSERT_NE(dialog, nullptr);
        // notes() is empty before the reply as well and could not show that the dialog is ready,
        // so the wait is on the summary line.
        EXPECT_TRUE(test::waitFor([&] { return dialog->summary()->text() == t().order.remarkDialog.summary(u"0"_s); }));
        EXPECT_TRUE(dialog->notes().isEmpty());
    });
    // From here on the same path has to answer with three notes, which the wait inside the next
    // lambda relies on.
    backend.addRule({.method = "GET", .path = "api/order/v1/order/remark",
                     .body = remarkList({{"少放辣，多加葱花，打包两份餐具", "2026-12-17 12:00:00", "张三(13800000000)"},
                                         {"客人要求 12:30 前送达", "2026-12-17 11:20:05", "店长"},
                                         {"已电话确认地址", "2026-12-17 11:02:41", "李四(13900000000)"}})});
    shootBothLanguages(QStringLiteral("order_remark_dialog_notes"), [this] {
        showOrderRemarkDialog(&stack, 70001);
        auto* dialog = top<OrderRemarkDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(test::waitFor([&] { return dialog->notes().size() == 3; }));
        // Having the notes in the list does not mean they are drawn yet. The wait is for the text
        // of the last note, so the picture is not taken with rows still to come.
        EXPECT_TRUE(test::waitFor([&] { return test::showsText(dialog, u"已电话确认地址"_s); }))
            << test::showsText(dialog, u"已电话确认地址"_s).message();
    });
}

}  // namespace order_reason_dialogs_test
