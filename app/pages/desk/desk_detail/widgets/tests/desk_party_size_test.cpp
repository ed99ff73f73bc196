// The party size of a served desk: the editor's keypad rule, its stepper,
// Save (0 refused), Cancel and a tap outside; the button's label and its
// round trip through the fixture back-end (the new size sent for the desk,
// the desk reloaded, the change callback run, nothing sent when cancelled);
// screenshots in both languages.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/consumer_num_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_field.h"
#include "desk_widget_scene.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_party_size_test {

// Requests are counted per path below, so a save to the first can be told from a reload through
// the second.
const QString kEditPath = u"api/store/v1/assistant/desk/edit-dining-num"_s;
const QString kLoadPath = u"api/store/v1/assistant/desk/desk-order"_s;

// Runs the static key rule by itself, with no dialog built. The caret is checked as well as the
// text, because the next key acts from where this one left it.
TEST(PartySizeKeys, each_key_on_the_count_text) {
    using Sel = KeloTextSelection;
    // `sel` is the selection before the key; `caret` is the collapsed position expected after it.
    struct Case {
        const char* what;
        QString text;
        Sel sel;
        QString key;
        QString out;
        int caret;
    } cases[] = {
        {"a digit over the whole text replaces it", u"4"_s, Sel::range(0, 1), u"6"_s, u"6"_s, 1},
        {"a digit at the caret goes in there", u"6"_s, Sel::collapsed(1), u"2"_s, u"62"_s, 2},
        {"in the middle too", u"12"_s, Sel::collapsed(1), u"3"_s, u"132"_s, 2},
        {"del removes the digit before the caret", u"62"_s, Sel::collapsed(2), u"del"_s, u"6"_s, 1},
        {"del while selected still removes one digit", u"62"_s, Sel::range(0, 2), u"del"_s, u"6"_s, 1},
        {"the field never stays empty", u"6"_s, Sel::collapsed(1), u"del"_s, u"1"_s, 1},
        {"del with nothing before the caret changes nothing", u"5"_s, Sel::collapsed(0), u"del"_s, u"5"_s, 0},
        {"0 typed over the text stays 0", u"4"_s, Sel::range(0, 1), u"0"_s, u"0"_s, 1},
        {"up to the largest party", u"9999999"_s, Sel::collapsed(7), u"9"_s, u"99999999"_s, 8},
        {"never above it", u"99999999"_s, Sel::collapsed(8), u"1"_s, u"99999999"_s, 8},
        {"a part selected is replaced whole", u"123"_s, Sel::range(1, 2), u"7"_s, u"7"_s, 1},
    };
    // The rule is not a plain text edit. With a part selected, "123" and the key 7 give "7", not
    // "173". With all of "62" selected, del still takes a single digit and leaves "6". Deleting
    // the last digit gives "1" instead of an empty field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeloTextEditingValue next = ConsumerNumSelectorDialog::partySizeKeyApply({c.text, c.sel}, c.key);
        EXPECT_EQ(next.text, c.out);
        EXPECT_EQ(next.selection, Sel::collapsed(c.caret));
    }
}

// A page of the navigator with the app-wide scope of a served desk: desk 5,
// "A12", 4 guests at 6 seats.
class PartySizeTest : public test::ApiTest {
protected:
    // The override and its callbacks go into the scope before the scene is built on it. `nav` and
    // `page` are taken from the scene, so they can be read only after that.
    void SetUp() override {
        ApiTest::SetUp();
        auto e = std::make_shared<DeskServiceFeeEnv>();
        e->deskInService = [] {
            AssistantDeskItem d;
            d.id = 5;
            d.state = 2;
            return d;
        };
        // Both callbacks get a body that does nothing; these tests check neither of them.
        e->onDeskChanged = [](QObject*, std::function<void()>) {};
        e->setCalculator = [](std::function<ServiceFeeMap()>) {};
        scope.overrideWith(deskServiceFeeEnvProvider, e);
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
        page = scene->page;
        // The order goes both into the repository and into the load answer, so a reload brings the
        // same 4 guests back until a test answers with something else.
        DeskOrderDetail order = DeskOrderDetail::empty();
        order.diningNum = 4;
        order.deskInfo.holdNum = 6;
        order.deskInfo.name = u"A12"_s;
        repo()->setState(order);
        // The same id as the env's desk in service; the edit request is later expected to carry it
        // as deskId.
        repo()->deskId = 5;
        answerLoad(order);
        // Code 0 with null data: the save succeeds but returns no order, so the new size has to
        // come from the load path.
        backend.addRule({.path = kEditPath, .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})")});
    }
    // The scene goes first, while the scope and the base fixture it was built on still stand. The
    // locale is held by a shared instance and would carry over into the next test, so it is set
    // back to Chinese.
    void TearDown() override {
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Reads from the test's own scope, so a state set here is the one the editor button shows.
    DeskDetailRepository* repo() { return scope.read(deskDetailRepositoryProvider); }
    // Splices the serialised order into the reply envelope as text and closes it with the last
    // brace. It may be called again for the same path: the save test relies on the newer answer
    // replacing the one from SetUp.
    void answerLoad(const DeskOrderDetail& order) {
        QByteArray text(R"({"code":0,"msg":"ok","data":)");
        text.append(json::toText(order)).append('}');
        backend.addRule({.path = kLoadPath, .body = *Json::parse(text)});
    }
    // Opens the editor on `initial`; the answer lands in `answer` once it closes.
    ConsumerNumSelectorDialog* openDialog(qint64 initial) {
        // `closed` is kept apart from `answer` because a cancelled dialog answers too, with an
        // empty optional; `answer` alone could not tell "cancelled" from "still open".
        showConsumerNumSelectorDialog(page, u"A12"_s, initial).then(&receiver, [this](std::optional<qint64> v) {
            closed = true;
            answer = v;
        });
        // Runs the event loop so that the dialog is up and settled before the top route is read.
        test::spin(std::chrono::milliseconds(300));
        // Null when something else is on top, which is why the callers assert the result before
        // using it.
        return qobject_cast<ConsumerNumSelectorDialog*>(nav->topRoute());
    }
    // Key names are separated by exactly one space: "9 9" taps 9 twice, "del" is one key, and a
    // double space would ask for a key with an empty name.
    void press(ConsumerNumSelectorDialog* d, const QString& keys) {
        for (const QString& k : keys.split(u' ')) test::tap(d->key(k));
    }
    QString fieldText(ConsumerNumSelectorDialog* d) const { return d->stepper()->controller()->text(); }

    // Declared before `scene` and so destroyed after it, since the scene is built on this scope.
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    // Borrowed from `scene`, which owns the navigator; not to be used after the scene is reset.
    test::RecordingNavigator* nav = nullptr;
    QWidget* page = nullptr;
    bool closed = false;
    std::optional<qint64> answer;
};

TEST_F(PartySizeTest, keypad_and_stepper_set_the_party_size_and_save_answers_it) {
    ConsumerNumSelectorDialog* d = openDialog(4);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->partySize(), 4);
    // The steps build on each other, starting from 4: 6 replaces it, 2 makes 62, two dels give 6
    // and then 1, plus makes 2, the key 3 makes 23 and minus 22. The 23 shows that after a stepper
    // tap the caret stands behind the number, with nothing selected.
    struct Step {
        const char* keys;  // keypad keys, or "+" / "-" for the stepper
        const char* text;
        qint64 size;
    } steps[] = {
        {"6", "6", 6}, {"2", "62", 62}, {"del", "6", 6}, {"del", "1", 1}, {"+", "2", 2}, {"3", "23", 23}, {"-", "22", 22},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        const QString keys = QString::fromLatin1(s.keys);
        if (keys == u"+") test::tap(d->stepper()->plusButton());
        else if (keys == u"-") test::tap(d->stepper()->minusButton());
        else press(d, keys);
        EXPECT_EQ(fieldText(d), QString::fromLatin1(s.text));
        EXPECT_EQ(d->partySize(), s.size);
    }
    test::tap(d->footer()->confirmButton());
    // The answer arrives through the event loop, so it is waited for and not read straight after
    // the tap.
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(answer, std::optional<qint64>(22));
}

TEST_F(PartySizeTest, a_party_of_none_is_refused_and_the_limits_hold) {
    // Set before the dialog opens; the refusal below is compared with its English text.
    LocaleSettings::instance().setLocale(AppLocale::en);
    ConsumerNumSelectorDialog* d = openDialog(4);
    ASSERT_TRUE(d);
    // The first key replaces the opening 4, so the field holds 0 and not 40.
    press(d, u"0"_s);
    EXPECT_EQ(d->partySize(), 0);
    EXPECT_FALSE(d->stepper()->canMinus()) << "minus is off at 0";
    test::tap(d->footer()->confirmButton());
    // Gives a wrongly accepted Save time to close the dialog before `closed` is checked.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(closed);
    EXPECT_EQ(nav->overlay()->toastText(), u"Party size cannot be 0"_s);
    test::tap(d->stepper()->plusButton());
    EXPECT_EQ(d->partySize(), 1);

    // Starts from the 1 left by plus. Seven nines make 19999999; the eighth would make 199999999,
    // which is over the limit and becomes 99999999; the ninth changes nothing. Ignoring the eighth
    // key would have left 19999999, so the value is clamped, not the key dropped.
    press(d, u"9 9 9 9 9 9 9 9 9"_s);
    EXPECT_EQ(d->partySize(), ConsumerNumSelectorDialog::kMaxPartySize);
    EXPECT_FALSE(d->stepper()->canAdd()) << "plus is off at the largest party";
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(answer, std::optional<qint64>(99999999));
}

TEST_F(PartySizeTest, the_keypad_fills_its_frame_and_the_count_shows_the_largest_party) {
    ConsumerNumSelectorDialog* d = openDialog(4);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->size(), QSize(368, 504));
    // The bottom keys end 14 above the footer: no empty band over the buttons.
    QWidget* zero = d->key(u"0"_s);
    // Edges are mapped into the dialog's coordinates, as keys and footer may sit in different
    // parents.
    const int keysEnd = zero->mapTo(d, QPoint(0, zero->height())).y();
    EXPECT_EQ(d->footer()->mapTo(d, QPoint()).y() - keysEnd, 14);
    EXPECT_EQ(d->footer()->mapTo(d, QPoint(0, d->footer()->height())).y(), d->height());
    // The key 1 stands in the left column and del in the right one, so these two lines check equal
    // side margins of 20.
    EXPECT_EQ(d->key(u"1"_s)->mapTo(d, QPoint()).x(), 20);
    EXPECT_EQ(d->key(u"del"_s)->mapTo(d, QPoint(d->key(u"del"_s)->width(), 0)).x(), d->width() - 20);

    press(d, u"9 9 9 9 9 9 9 9"_s);
    ASSERT_EQ(fieldText(d), u"99999999"_s);
    QLineEdit* line = d->stepper()->field()->lineEdit();
    ASSERT_TRUE(line);
    const QMargins m = line->textMargins();
    // What is left for digits once the frame and the text margins are taken off. A narrower room
    // would scroll the line and hide leading digits.
    const int room = line->contentsRect().width() - m.left() - m.right() - 4;  // the editor's own 2-pixel sides
    EXPECT_GE(room, line->fontMetrics().horizontalAdvance(line->text())) << "all eight digits are in view";
    const QWidget* row = d->findChild<QWidget*>(u"partySizeRow"_s);
    ASSERT_TRUE(row);
    EXPECT_LE(d->stepper()->mapTo(row, QPoint(d->stepper()->width(), 0)).x(), row->width());
}

TEST_F(PartySizeTest, cancel_and_a_tap_outside_answer_nothing) {
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "cancel");
        closed = false;
        // A value the dialog could not give here, so the empty optional below must have come from
        // closing it. The 8 typed next would likewise show up if an abandoned edit leaked out.
        answer = 7;
        ConsumerNumSelectorDialog* d = openDialog(4);
        ASSERT_TRUE(d);
        press(d, u"8"_s);
        // A point near the navigator's corner, outside the dialog's frame.
        if (outside) test::tap(nav, QPoint(20, 20));
        else test::tap(d->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        EXPECT_EQ(answer, std::nullopt);
    }
}

TEST_F(PartySizeTest, the_button_shows_guests_and_seats) {
    // The spaces belong to the label. With 0 seats the slash and the seat count are dropped: 4
    // guests give " 4  ".
    struct Case {
        qint64 guests, seats;
        const char* label;
    } cases[] = {{4, 6, " 4/6  "}, {4, 0, " 4  "}, {12, 1, " 12/1  "}};
    auto* editor = new DeskDiningNumEditor(DeskDiningNumEditor::kDefaultSize, {}, page);
    page->layout()->addWidget(editor);
    EXPECT_EQ(editor->size(), QSize(136, 40));
    for (const Case& c : cases) {
        // Changes a copy of the state and sets it back; the one editor built above has to follow
        // each change without being rebuilt.
        DeskOrderDetail order = repo()->state();
        order.diningNum = c.guests;
        order.deskInfo.holdNum = c.seats;
        repo()->setState(order);
        EXPECT_EQ(editor->button()->text(), QString::fromLatin1(c.label));
    }
    auto* larger = new DeskDiningNumEditor({164, 40}, {}, page);
    EXPECT_EQ(larger->button()->size(), QSize(164, 40));
}

TEST_F(PartySizeTest, a_chosen_size_goes_to_the_desk_and_the_callback_runs_after_any_answer) {
    int changes = 0;
    auto* editor = new DeskDiningNumEditor(DeskDiningNumEditor::kDefaultSize, [&] { ++changes; }, page);
    page->layout()->addWidget(editor);
    // The desk as the back-end gives it after the save: the same order with 7 guests.
    DeskOrderDetail reloaded = repo()->state();
    reloaded.diningNum = 7;
    answerLoad(reloaded);

    // Cancelled: nothing is sent, the callback still runs.
    test::tap(editor->button());
    auto* d = qobject_cast<ConsumerNumSelectorDialog*>(nav->topRoute());
    // The condition assigns `d` at each poll, because the dialog may not be up yet when the tap
    // returns. After the wait `d` is the open dialog.
    ASSERT_TRUE(test::waitFor([&] { return (d = qobject_cast<ConsumerNumSelectorDialog*>(nav->topRoute())) != nullptr; }));
    EXPECT_EQ(fieldText(d), u"4"_s) << "opens on the order's party size";
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return changes == 1; }));
    EXPECT_TRUE(backend.requestsTo(kEditPath).isEmpty());

    // Saved: the size goes for the served desk, the desk reloads, the label follows.
    test::tap(editor->button());
    ASSERT_TRUE(test::waitFor([&] { return (d = qobject_cast<ConsumerNumSelectorDialog*>(nav->topRoute())) != nullptr; }));
    test::spin(std::chrono::milliseconds(300));
    press(d, u"7"_s);
    test::tap(d->footer()->confirmButton());
    // The callback is the last step of a save. The request counts and the label below are read
    // without more waiting, so they rely on the reload being done when it runs.
    ASSERT_TRUE(test::waitFor([&] { return changes == 2; }));
    ASSERT_EQ(backend.requestsTo(kEditPath).size(), 1);
    const Json body = *backend.requestsTo(kEditPath).last().bodyJson();
    EXPECT_EQ(body[u"deskId"].toInt(), 5);
    EXPECT_EQ(body[u"diningNum"].toInt(), 7);
    // One load for two rounds: the cancelled one did not reload the desk.
    EXPECT_EQ(backend.requestsTo(kLoadPath).size(), 1);
    EXPECT_EQ(editor->button()->text(), u" 7/6  "_s);
}

TEST_F(PartySizeTest, screenshots_in_both_languages) {
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        // Set before the dialog is opened, so the dialog is built in this language.
        LocaleSettings::instance().setLocale(locale);
        const QString name = u"party_size_"_s + QLatin1StringView(suffix);
        ConsumerNumSelectorDialog* d = openDialog(4);
        ASSERT_TRUE(d);
        EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u".png"));
        test::expectLayoutClean(nav, name);
        // The largest party, every digit in view.
        press(d, u"9 9 9 9 9 9 9 9"_s);
        test::spin(std::chrono::milliseconds(50));
        const QString largest = u"party_size_largest_"_s + QLatin1StringView(suffix);
        EXPECT_TRUE(nav->grab().save(dir + u'/' + largest + u".png"));
        test::expectLayoutClean(nav, largest);
        // Closes the dialog without saving, so that the next language starts with a new one on 4
        // guests.
        nav->pop();
        test::spin(std::chrono::milliseconds(300));
    }
}

}  // namespace desk_party_size_test
