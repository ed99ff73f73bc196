// Opening a table: the party size on the pad (empty and 0 refused with their
// toasts, capped at 99,999,999, the step buttons), the note with the store's
// presets cut at 200, the member the sale holds (cleared as the dialog
// opens), the collect-deposit button only while the store collects
// deposits; screenshots of both panels in both languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_open_desk_test {

const QString kSettingsPath = u"api/store/v1/assistant/desk/getSettings"_s;

// The opening presets are the part that varies; the other two lists are present but empty.
Json settingsBody(const QStringList& openPresets) {
    Json::Array list;
    for (const QString& p : openPresets) list.push_back(Json(p));
    return Json(Json::Object{{u"code"_s, Json(0)},
                             {u"msg"_s, Json(u"ok"_s)},
                             {u"data"_s, Json(Json::Object{{u"openDeskRemark"_s, Json(list)},
                                                           {u"deskClearRemark"_s, Json(Json::Array{})},
                                                           {u"refundGoodsRemark"_s, Json(Json::Array{})}})}});
}

// Tests the text rules through the dialog's static functions, with no widget or fixture.
TEST(OpenDeskPartySize, keys_and_steps) {
    // Start text, keys pressed in order, text expected. "del" on an empty text leaves it empty and
    // a leading 0 is kept, as in "05". Keys 1 to 9 reach 12345678, and the ninth would make
    // 123456789, above the limit, so the text becomes 99999999.
    struct Case {
        QString start;
        QStringList keys;
        QString text;
    } cases[] = {
        {u"1"_s, {u"0"_s}, u"10"_s},
        {u"1"_s, {u"clear"_s}, QString()},
        {QString(), {u"del"_s}, QString()},
        {u"12"_s, {u"del"_s}, u"1"_s},
        {QString(), {u"0"_s, u"5"_s}, u"05"_s},
        {QString(), {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}, u"99999999"_s},
        {u"99999999"_s, {u"9"_s, u"9"_s}, u"99999999"_s},
    };
    for (const Case& c : cases) {
        QString text = c.start;
        // Each key works on the text left by the one before it.
        for (const QString& k : c.keys) text = OpenDeskDialog::partySizeKey(text, k);
        EXPECT_EQ(text, c.text) << c.start.toStdString() << " + " << c.keys.join(u',').toStdString();
    }
    // Zero and negative sizes become an empty text, not "0"; 100000000 is one above the limit and
    // is cut down to it.
    EXPECT_EQ(OpenDeskDialog::partySizeText(0), QString());
    EXPECT_EQ(OpenDeskDialog::partySizeText(-3), QString());
    EXPECT_EQ(OpenDeskDialog::partySizeText(7), u"7"_s);
    EXPECT_EQ(OpenDeskDialog::partySizeText(100000000), u"99999999"_s);
}

class OpenDeskTest : public test::ApiTest {
protected:
    // The overrides are in place before the scene is built on the scope, so the dialog works on
    // the same `sale` object the tests read and change.
    void SetUp() override {
        ApiTest::SetUp();
        menu = std::make_shared<KeloMenuDatabase>(nullptr);
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        // The notifier gets a raw pointer to the menu, which therefore has to exist first. The 1
        // ms notify delay keeps the tests from waiting on it.
        sale = std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(checkStandNotifierRiver, sale);
        // The second preset has eight letters, long enough to be cut by the 200 limit in the note
        // test.
        backend.addRule({.path = kSettingsPath, .body = settingsBody({u"靠窗"_s, u"Birthday"_s})});
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
    }
    void TearDown() override {
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Changes one field of the stored shop data and sets the whole back. It has to be called
    // before open() in the tests that expect the deposit button.
    void setDepositOpen(std::optional<bool> on) {
        Store store = scope.read(storeInfoRpProvider)->state();
        store.depositOpen = on;
        scope.read(storeInfoRpProvider)->setState(store);
    }
    // The last answer is cleared first, so closed() can't be satisfied by an earlier dialog. Gives
    // null when the top route is not the opening dialog.
    OpenDeskDialog* open(const QString& title = u"A05"_s, qint64 seats = 4) {
        result.reset();
        showOpenDeskDialog(scene->page, title, seats).then(&receiver, [this](const QVariant& v) { result = v; });
        test::spin(std::chrono::milliseconds(300));
        return qobject_cast<OpenDeskDialog*>(nav->topRoute());
    }
    // Waits up to a second for an answer of whatever kind; an invalid QVariant, as cancel gives,
    // counts too.
    bool closed() { return test::waitFor([&] { return result.has_value(); }, std::chrono::milliseconds(1000)); }
    QString toast() const { return nav->overlay()->toastText(); }

    // Declared before `sale`, which points into it, so it is destroyed later.
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    test::RecordingNavigator* nav = nullptr;
    // The optional tells "not answered yet" from "answered with nothing".
    std::optional<QVariant> result;
};

TEST_F(OpenDeskTest, open_at_once_answers_one_guest_no_note_no_member_and_no_deposit) {
    // The sale's member of before is dropped: a table opens from no member.
    sale->selectedMemberInfo.id = 88;
    sale->selectedMemberInfo.mobile = u"13800000088"_s;
    OpenDeskDialog* d = open();
    ASSERT_TRUE(d);
    // Checked before a button is tapped: it is the opening that clears the member, not the
    // confirm.
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    EXPECT_EQ(d->infoText(), u"A05 | 4人"_s);
    EXPECT_EQ(d->memberText(), t().common.select);
    EXPECT_FALSE(d->depositButton()->isVisible()) << "no deposit switch: two buttons";
    test::tap(d->confirmButton());
    ASSERT_TRUE(closed());
    const QVariantMap a = result->toMap();
    EXPECT_EQ(a.value(u"num"_s).toLongLong(), 1);
    EXPECT_EQ(a.value(u"remark"_s).toString(), QString());
    // Compared as a QVariant, so the key has to be in the map; a missing one would give an invalid
    // value, which is not equal to false.
    EXPECT_EQ(a.value(u"collectDeposit"_s), QVariant(false));
    EXPECT_EQ(a.value(u"memberId"_s).toLongLong(), 0);
    EXPECT_EQ(a.value(u"memberMobile"_s).toString(), QString());
}

// One dialog goes through both refusals, with the empty text and with "0", and is then confirmed
// with a valid size, so a refusal must leave it usable.
TEST_F(OpenDeskTest, an_empty_party_and_a_party_of_none_are_refused) {
    OpenDeskDialog* d = open(u"B01"_s, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->infoText(), u"B01"_s) << "a seatless table shows its title alone";
    test::tap(d->minusButton());
    EXPECT_EQ(d->partySizeInput(), QString()) << "minus at 1 empties the text";
    EXPECT_TRUE(d->minusButton()->isButtonDisabled());
    // The button is disabled by now; a second tap must not turn the empty text into 0 or a
    // negative number.
    test::tap(d->minusButton());
    EXPECT_EQ(d->partySizeInput(), QString());
    test::tap(d->confirmButton());
    // Gives a wrong answer time to arrive before its absence is checked.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(toast(), u"请输入就餐人数"_s);
    // From the empty text the key gives "0", which is refused with a toast of its own.
    test::tap(d->keypad()->keyFor(u"0"_s));
    test::tap(d->confirmButton());
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(toast(), u"就餐人数不能为 0"_s);
    test::tap(d->plusButton());
    EXPECT_EQ(d->partySizeInput(), u"1"_s);
    // "1" becomes "12", then "1" again, then "13".
    for (const char* k : {"2", "del", "3"}) test::tap(d->keypad()->keyFor(QString::fromLatin1(k)));
    EXPECT_EQ(d->partySizeInput(), u"13"_s);
    test::tap(d->confirmButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(result->toMap().value(u"num"_s).toLongLong(), 13);
}

// The pad's keys go after the starting text "1", from the first key on:
// "0" opens for 10, "4" for 14, "del" empties it (refused as no party).
TEST_F(OpenDeskTest, the_first_key_goes_after_the_starting_party_size) {
    struct Case {
        QStringList keys;
        QString text;
        std::optional<qint64> num;  // none: refused with the toast
        QString toast;
    } cases[] = {
        {{u"0"_s}, u"10"_s, 10, QString()},
        {{u"4"_s}, u"14"_s, 14, QString()},
        {{u"del"_s}, QString(), std::nullopt, u"请输入就餐人数"_s},
        {{u"del"_s, u"0"_s}, u"0"_s, std::nullopt, u"就餐人数不能为 0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u',').toStdString());
        OpenDeskDialog* d = open();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->partySizeInput(), u"1"_s);
        for (const QString& k : c.keys) test::tap(d->keypad()->keyFor(k));
        EXPECT_EQ(d->partySizeInput(), c.text);
        test::tap(d->confirmButton());
        if (c.num) {
            ASSERT_TRUE(closed());
            EXPECT_EQ(result->toMap().value(u"num"_s).toLongLong(), *c.num);
        } else {
            // The toast of the case before may still be up, so the test waits for the expected
            // text; the two refused cases differ in theirs.
            ASSERT_TRUE(test::waitFor([&] { return toast() == c.toast; })) << toast().toStdString();
            EXPECT_FALSE(result.has_value());
            // Closed by hand: its empty answer comes before the next case opens.
            nav->pop();
            ASSERT_TRUE(closed());
            // Removes the popped dialog before the next one opens.
            test::flushDeletes();
        }
    }
}

// Follows the note from its panel into the answer: repeated presets, the cut at the limit, and the
// switch back to the party size.
TEST_F(OpenDeskTest, the_note_takes_presets_cut_at_two_hundred) {
    OpenDeskDialog* d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->panelMode(), u"num"_s);
    test::tap(d->remarkRow());
    EXPECT_EQ(d->panelMode(), u"remark"_s);
    ASSERT_TRUE(test::waitFor([&] { return d->noteInput()->chips().size() == 2; }));
    // The same preset tapped twice is added twice; a second tap does not take it away.
    test::tap(d->noteInput()->chips()[0]);
    test::tap(d->noteInput()->chips()[0]);
    EXPECT_EQ(d->remark(), u"靠窗靠窗"_s);
    EXPECT_EQ(d->remarkText(), u"靠窗靠窗"_s);
    // 195 characters plus the eight of "Birthday" would be 203; the last three are dropped and
    // "Birth" remains.
    d->noteInput()->setText(QString(195, u'x'));
    test::tap(d->noteInput()->chips()[1]);
    EXPECT_EQ(d->remark(), QString(195, u'x') + u"Birth"_s);
    EXPECT_EQ(d->noteInput()->counterText(), u"200/200"_s);
    // The row's label, clear of its step buttons.
    test::tap(d->partyRow(), QPoint(20, d->partyRow()->height() / 2));
    // Going back to the number panel must not lose the note: the answer below still holds all 200
    // characters.
    EXPECT_EQ(d->panelMode(), u"num"_s);
    test::tap(d->confirmButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(result->toMap().value(u"remark"_s).toString().size(), 200);
}

// The test plays the drawer's part: it writes the chosen member into the shared sale, and the
// dialog shows it and puts it into its answer.
TEST_F(OpenDeskTest, the_member_the_sale_holds_and_the_deposit_button) {
    setDepositOpen(true);
    OpenDeskDialog* d = open();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->depositButton()->isVisible());
    EXPECT_EQ(d->depositButton()->text(), u"开台收取订金"_s);
    test::tap(d->memberRow());
    // The drawer belongs to a scaffold inside the dialog, so it is looked up from there and not
    // from the page.
    auto* scaffold = d->findChild<KeloScaffold*>();
    ASSERT_TRUE(scaffold);
    EXPECT_TRUE(test::waitFor([&] { return scaffold->isEndDrawerOpen(); }));
    EXPECT_EQ(sale->memberDrawerCardKey, u"select"_s);
    // What the drawer chose is read back as it closes.
    sale->selectedMemberInfo.id = 31;
    sale->selectedMemberInfo.mobile = u"13912345678"_s;
    scaffold->closeEndDrawer();
    EXPECT_TRUE(test::waitFor([&] { return d->memberText() == u"13912345678"_s; }));
    // The row's text may change while the drawer is still sliding out; the next tap waits until it
    // is gone.
    ASSERT_TRUE(test::waitFor([&] { return scaffold->endDrawer()->isHidden(); }));
    // This button closes the dialog with the same kind of answer as confirm, but with
    // `collectDeposit` true.
    test::tap(d->depositButton());
    ASSERT_TRUE(closed());
    const QVariantMap a = result->toMap();
    EXPECT_EQ(a.value(u"collectDeposit"_s), QVariant(true));
    EXPECT_EQ(a.value(u"memberId"_s).toLongLong(), 31);
    EXPECT_EQ(a.value(u"memberMobile"_s).toString(), u"13912345678"_s);
}

TEST_F(OpenDeskTest, cancel_answers_nothing) {
    OpenDeskDialog* d = open();
    ASSERT_TRUE(d);
    test::tap(d->cancelButton());
    ASSERT_TRUE(closed());
    // Cancel does answer, but with an invalid value instead of a map, so a caller can tell it from
    // an opening with default values.
    EXPECT_FALSE(result->isValid());
}

TEST_F(OpenDeskTest, screenshots_in_both_languages) {
    // With deposits on, the pictures show the fuller footer of three buttons.
    setDepositOpen(true);
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        // Set before open(), so the dialog is built in the language being captured.
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        OpenDeskDialog* d = open();
        ASSERT_TRUE(d);
        EXPECT_TRUE(nav->grab().save(dir + u"/open_desk_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"open_desk_"_s + tag);
        test::tap(d->remarkRow());
        ASSERT_TRUE(test::waitFor([&] { return d->noteInput()->chips().size() == 2; }));
        // The note is filled in so that the picture shows typed text along with the chips.
        d->noteInput()->setText(u"靠窗"_s);
        test::spin(std::chrono::milliseconds(50));
        EXPECT_TRUE(nav->grab().save(dir + u"/open_desk_note_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"open_desk_note_"_s + tag);
        test::tap(d->cancelButton());
        ASSERT_TRUE(closed());
        test::spin(std::chrono::milliseconds(100));
    }
}

}  // namespace desk_open_desk_test
