// The note boxes of table service: chip widths by their two rules, presets
// cut or appended whole; the table note editor (no limit, the store's
// opening presets, the note back on Confirm, nothing on Cancel); the order
// note editor (200 typed, the brand's eat-in presets only when switched on,
// an empty note refused, the note kept in the desk detail state);
// screenshots in both languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/desk_remark_dialogs.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_remark_test {

TEST(DeskPresetChip, widths_by_rule) {
    // Both widths start from 24 for an empty text. The table rule adds 8 for a letter, digit or
    // sign between Z and a, and 14 for anything else, the space included. The order note's rule
    // adds 14 for a Chinese character and 7 for the rest. So "A1" is 24 + 16 = 40 against 24 + 14
    // = 38, and the full-width comma is 38 against 31.
    struct Case {
        QString text;
        int desk;
        int orderNote;
    } cases[] = {
        {u"靠窗"_s, 52, 52},
        {u"A1"_s, 40, 38},
        {u"Birthday "_s.left(8) + u"x "_s, 24 + 9 * 8 + 14, 24 + 10 * 7},
        {u"少盐少油"_s, 80, 80},
        {u"123"_s, 48, 45},
        {u"abc"_s, 48, 45},
        // The signs between Z and a count as narrow for the table chips.
        {u"[_]"_s, 48, 45},
        {u"，"_s, 38, 31},
        {QString(), 24, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deskPresetChipWidth(c.text, DeskChipRule::desk), c.desk) << c.text.toStdString();
        EXPECT_EQ(deskPresetChipWidth(c.text, DeskChipRule::orderNote), c.orderNote) << c.text.toStdString();
    }
}

TEST(DeskPresetChip, a_preset_appended_cut_or_whole) {
    // `cut` is the longest length allowed, with no value meaning no limit. 195 characters and a
    // preset of 10 give 205, cut to 200; a note already at 200 gains nothing from a tap.
    struct Case {
        QString note;
        QString preset;
        std::optional<int> cut;
        int length;
    } cases[] = {
        {QString(195, u'x'), u"0123456789"_s, 200, 200},
        {QString(195, u'x'), u"0123456789"_s, std::nullopt, 205},
        {u"靠窗"_s, u"靠窗"_s, 200, 4},
        {QString(200, u'x'), u"a"_s, 200, 200},
    };
    for (const Case& c : cases) {
        const QString next = deskNoteWithPreset(c.note, c.preset, c.cut);
        EXPECT_EQ(next.size(), c.length);
        // The cut takes from the end of the joined text, so what was already in the note stays in
        // front unharmed.
        EXPECT_TRUE(next.startsWith(c.note.left(std::min<qsizetype>(c.note.size(), c.length))));
    }
}

// Builds a successful settings reply. The presets go into the opening list; the other two lists
// are present but empty, so a chip can only come from the right one.
Json settingsBody(const QStringList& openPresets) {
    Json::Array list;
    for (const QString& p : openPresets) list.push_back(Json(p));
    return Json(Json::Object{{u"code"_s, Json(0)},
                             {u"msg"_s, Json(u"ok"_s)},
                             {u"data"_s, Json(Json::Object{{u"openDeskRemark"_s, Json(list)},
                                                           {u"deskClearRemark"_s, Json(Json::Array{})},
                                                           {u"refundGoodsRemark"_s, Json(Json::Array{})}})}});
}

// Serves both note dialogs. The table note comes back as the dialog's answer, the order note
// through the repository, and `answered` marks either one as closed.
class RemarkTest : public test::ApiTest {
protected:
    // No settings answer is set up here: a test that needs table presets adds its own before
    // opening the dialog.
    void SetUp() override {
        ApiTest::SetUp();
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
    }
    // The scene is dropped before the base fixture is torn down, and the shared locale is set back
    // for the next test.
    void TearDown() override {
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Sets the switch and the list separately, so that a filled list can be tested while switched
    // off.
    void setOrderPresets(bool on, const QStringList& presets) {
        GeneralSettingInterfaceModel general = scope.read(generalSettingRpProvider)->state();
        general.orderSetting.eatInRemarkOpen = on;
        general.orderSetting.eatInRemark = presets;
        scope.read(generalSettingRpProvider)->setState(general);
    }
    // Clears the last answer first, so that a dialog opened again in the same test cannot pass on
    // an old note.
    OpenDeskRemarkDialog* openTableNote(const QString& note) {
        tableNote.reset();
        answered = false;
        showOpenDeskRemarkDialog(scene->page, note).then(&receiver, [this](const std::optional<QString>& v) {
            tableNote = v;
            answered = true;
        });
        test::spin(std::chrono::milliseconds(300));
        return qobject_cast<OpenDeskRemarkDialog*>(nav->topRoute());
    }
    // Keeps no value from the dialog; its note is read from the repository's orderRemark.
    DeskOrderRemarkDialog* openOrderNote() {
        answered = false;
        showDeskOrderRemarkDialog(scene->page).then(&receiver, [this](const QVariant&) { answered = true; });
        test::spin(std::chrono::milliseconds(300));
        return qobject_cast<DeskOrderRemarkDialog*>(nav->topRoute());
    }
    // Not a plain getter: it runs the event loop for up to a second until the dialog has answered,
    // and is false if it did not.
    bool closed() { return test::waitFor([&] { return answered; }, std::chrono::milliseconds(1000)); }

    // Outlives `scene`, which is declared after it and built on it.
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    test::RecordingNavigator* nav = nullptr;
    // An empty optional after Cancel; after Confirm it holds a string, possibly an empty one.
    std::optional<QString> tableNote;
    bool answered = false;
};

TEST_F(RemarkTest, the_table_note_takes_presets_without_limit_and_answers_the_note) {
    backend.addRule({.path = u"api/store/v1/assistant/desk/getSettings"_s, .body = settingsBody({u"靠窗"_s, u"A1"_s})});
    OpenDeskRemarkDialog* d = openTableNote(QString());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->noteInput()->field()->plainTextEdit()->placeholderText(), u"请输入开台备注"_s);
    // The presets come from the back-end after the dialog is up, so the chips have to be waited
    // for.
    ASSERT_TRUE(test::waitFor([&] { return d->noteInput()->chips().size() == 2; }));
    EXPECT_EQ(d->noteInput()->chips()[0]->width(), 52);
    // 40 is the table rule's width for "A1"; the order note's rule would give 38.
    EXPECT_EQ(d->noteInput()->chips()[1]->width(), 40);
    // Starts just under 200 so that two taps go past it: 199 + 2 + 2 = 203 characters.
    d->noteInput()->setText(QString(199, u'x'));
    test::tap(d->noteInput()->chips()[0]);
    test::tap(d->noteInput()->chips()[0]);
    EXPECT_EQ(d->noteInput()->text(), QString(199, u'x') + u"靠窗靠窗"_s) << "no limit on the table note";
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(tableNote, QString(199, u'x') + u"靠窗靠窗"_s);

    d = openTableNote(u"two elders"_s);
    ASSERT_TRUE(d);
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(closed());
    EXPECT_FALSE(tableNote.has_value());

    // Unchanged, the same note comes back; an emptied one comes back empty.
    for (const QString& note : {u"two elders"_s, QString()}) {
        d = openTableNote(u"two elders"_s);
        ASSERT_TRUE(d);
        d->noteInput()->setText(note);
        test::tap(d->footer()->confirmButton());
        ASSERT_TRUE(closed());
        // Holds for the empty note too only if the optional has a value, so this also tells an
        // emptied note from a cancelled one.
        EXPECT_EQ(tableNote, note);
    }
}

// Presets arriving while the cashier types or holds a chip keep the note's
// text, caret and focus and the chips that stay: the held chip's press ends
// as its tap.
TEST_F(RemarkTest, presets_arriving_keep_the_typed_note_and_a_held_chip) {
    backend.addRule({.path = u"api/store/v1/assistant/desk/getSettings"_s, .body = settingsBody({u"靠窗"_s, u"A1"_s})});
    OpenDeskRemarkDialog* d = openTableNote(QString());
    ASSERT_TRUE(d);
    DeskNoteInput* note = d->noteInput();
    ASSERT_TRUE(test::waitFor([&] { return note->chips().size() == 2; }));
    // Kept as pointers: the comparison after typing is about the same widgets, not about equal
    // captions.
    const QList<KeloButton*> before = note->chips();
    // One list for each typed letter, picked by the key's index, so both must have the same count.
    // The second list puts a new chip in front and so moves the old ones; the last returns to the
    // first two, which lets the chips be compared with `before`.
    const QStringList arriving[] = {{u"靠窗"_s, u"A1"_s, u"生日"_s}, {u"安静"_s, u"靠窗"_s, u"A1"_s}, {u"靠窗"_s, u"A1"_s}};
    const test::Typed typed = test::typeWhileBusy(note->field(), u"abc"_s, [&](int key) { note->setPresets(arriving[key]); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(note->text(), u"abc"_s);
    EXPECT_EQ(note->chips(), before) << "the chips that stay are the ones there were";

    // Turns null if the chip is deleted, so a chip rebuilt during the press cannot pass for the
    // held one.
    QPointer<KeloButton> held = note->chips()[1];
    const test::Pressed pressed = test::pressAcross<KeloButton>(held, [&] { note->setPresets({u"靠窗"_s, u"A1"_s, u"加急"_s}); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    // The held chip's preset is appended exactly once to the typed text.
    EXPECT_EQ(note->text(), u"abcA1"_s);
    ASSERT_EQ(note->chips().size(), 3);
    EXPECT_EQ(note->chips()[1], held.data());
}

TEST_F(RemarkTest, a_failed_preset_load_leaves_the_field_alone) {
    backend.addRule({.path = u"api/store/v1/assistant/desk/getSettings"_s,
                     .body = *Json::parse(R"({"code":500,"msg":"busy","data":null})")});
    OpenDeskRemarkDialog* d = openTableNote(u"a"_s);
    ASSERT_TRUE(d);
    // A failed load changes nothing that could be waited for, so the test waits for the request
    // and then leaves a moment for the answer to be handled.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/desk/getSettings").isEmpty(); }));
    test::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(d->noteInput()->chips().isEmpty());
    // The chip row exists without presets but stays hidden.
    EXPECT_FALSE(d->noteInput()->findChild<QWidget*>(u"deskNoteChips"_s)->isVisible());
}

TEST_F(RemarkTest, the_order_note_refuses_empty_limits_typing_and_keeps_the_note) {
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    // The dialog opens on this note, so it is emptied to reach the refusal.
    repo->orderRemark = QString();
    setOrderPresets(false, {u"少辣"_s});
    DeskOrderRemarkDialog* d = openOrderNote();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->noteInput()->chips().isEmpty()) << "presets switched off";
    test::tap(d->footer()->confirmButton());
    // Time for a wrongly accepted Confirm to close the dialog.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered);
    EXPECT_EQ(nav->overlay()->toastText(), u"请填写下单备注"_s);
    // Typing stops at 200.
    d->noteInput()->setText(QString(198, u'x'));
    QPlainTextEdit* editor = d->noteInput()->field()->plainTextEdit();
    editor->setFocus();
    // Puts the caret behind the 198 characters so the typed letters are appended.
    editor->moveCursor(QTextCursor::End);
    // Sends real key events, since the limit under test is the one on typing. Of five letters two
    // fit: 198 + 2 = 200.
    QTest::keyClicks(editor, u"abcde"_s);
    EXPECT_EQ(d->noteInput()->text(), QString(198, u'x') + u"ab"_s);
    EXPECT_EQ(d->noteInput()->counterText(), u"200/200"_s);
    // A single space passes where the empty note was refused: the check is for emptiness and does
    // not trim.
    d->noteInput()->setText(u" "_s);
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(repo->orderRemark, u" "_s) << "a blank is a note";

    // Presets on: chips by the order note's rule, appended past 200, stored as they are.
    setOrderPresets(true, {u"少辣"_s, u"A1"_s});
    // The stored note is what the dialog opens with, so it is set before opening.
    repo->orderRemark = QString(195, u'y');
    d = openOrderNote();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->noteInput()->text(), QString(195, u'y')) << "the note confirmed before";
    ASSERT_EQ(d->noteInput()->chips().size(), 2);
    EXPECT_EQ(d->noteInput()->chips()[0]->width(), 52);
    EXPECT_EQ(d->noteInput()->chips()[1]->width(), 38);
    // Four taps of two characters: 195 + 8 = 203. Typing stops at 200, but presets are added whole
    // and Confirm stores the result uncut.
    for (int i = 0; i < 4; ++i) test::tap(d->noteInput()->chips()[1]);
    EXPECT_EQ(d->noteInput()->text().size(), 203);
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(repo->orderRemark, QString(195, u'y') + u"A1A1A1A1"_s);

    // Cancel leaves the note as it was.
    d = openOrderNote();
    ASSERT_TRUE(d);
    d->noteInput()->setText(u"changed"_s);
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(repo->orderRemark, QString(195, u'y') + u"A1A1A1A1"_s);
}

TEST_F(RemarkTest, screenshots_in_both_languages) {
    backend.addRule({.path = u"api/store/v1/assistant/desk/getSettings"_s, .body = settingsBody({u"靠窗"_s, u"老人"_s, u"Birthday"_s})});
    // The order note's presets come from the settings state, so they are set before either dialog
    // opens; the table note's come from the back-end rule above.
    setOrderPresets(true, {u"少辣"_s, u"不要香菜"_s, u"Less ice"_s});
    scope.read(deskDetailRepositoryProvider)->orderRemark = u"先上凉菜"_s;
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        OpenDeskRemarkDialog* table = openTableNote(u"两位老人"_s);
        ASSERT_TRUE(table);
        // Without this the picture could be taken before the loaded chips are there.
        ASSERT_TRUE(test::waitFor([&] { return table->noteInput()->chips().size() == 3; }));
        test::spin(std::chrono::milliseconds(50));
        EXPECT_TRUE(nav->grab().save(dir + u"/table_note_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"table_note_"_s + tag);
        test::tap(table->footer()->cancelButton());
        ASSERT_TRUE(closed());
        test::spin(std::chrono::milliseconds(100));
        DeskOrderRemarkDialog* order = openOrderNote();
        ASSERT_TRUE(order);
        EXPECT_TRUE(nav->grab().save(dir + u"/order_note_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"order_note_"_s + tag);
        test::tap(order->footer()->cancelButton());
        ASSERT_TRUE(closed());
        // Lets the closed dialog go before the next one is opened and photographed.
        test::spin(std::chrono::milliseconds(100));
    }
}

}  // namespace desk_remark_test
