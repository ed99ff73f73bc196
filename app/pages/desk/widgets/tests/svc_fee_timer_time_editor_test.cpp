// The timed fee's start editor: the bounds (the opening, one year back when
// it does not read, and the moment it opened), the two refusals, the chosen
// start written with seconds 00, one change at a time and closing with 1
// only on success; screenshots with the picker open.
#include "i18n/locale_settings.h"
#include "pages/desk/widgets/svc_fee_timer_time_editor.h"
#include "pages/desk/widgets/wheel_date_time_picker.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace svc_fee_editor_test {

// The 30 seconds matter: 11:15:00 already lies in the past and is accepted, while 11:16:00 is
// still ahead and is refused.
const QDateTime kEditorNow(QDate(2025, 3, 3), QTime(11, 15, 30));

// Opens the editor as a dialog over a page, with a fixed present moment and a save function that
// the test answers by hand. Members are filled in the constructor, so a test can act on the editor
// at once.
struct EditorScene {
    KeloRouteStack stack;
    // sent and answers grow together, so answers[i] decides the outcome of the start in sent[i].
    QList<QString> sent;
    QList<Promise<bool>> answers;
    // Turns null when the editor is deleted, which lets a test check that it is still there.
    QPointer<SvcFeeWithTimerTimeEditor> editor;
    Future<QVariant> result;
    EditorScene(const QString& start, const QString& open) {
        KeloScale::setScreenSize({1024, 700});
        auto* page = new QWidget;
        page->setObjectName(u"page"_s);
        stack.pushPage(page, u"/settlement"_s);
        test::showWindow(&stack, {1024, 700});
        editor = new SvcFeeWithTimerTimeEditor(
            start, open,
            [this](const QString& s) {
                sent << s;
                // The promise is kept and only its future handed out, so a change stays running
                // until the test resolves it. That gap is what makes a second tap during the
                // change testable.
                answers << Promise<bool>();
                return answers.last().future();
            },
            [] { return kEditorNow; });
        result = KeloNavigator::showDialog(page, editor);
        test::spin(std::chrono::milliseconds(50));
    }
    // The body runs before the members are destroyed. Dialogs close and pending deletions finish
    // while sent and answers still exist, which the save function reaches through this.
    ~EditorScene() {
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
};

TEST(SvcFeeTimerTimeEditor, bounds_refusals_and_the_written_start) {
    // The refusals are compared as Chinese texts, so the locale has to be fixed before a scene is
    // built.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    struct Case {
        const char* what;
        const char* open;
        QDateTime picked;
        // A refused pick leaves the start of the scene, 08:45:00, in place.
        const char* selected;  // after Confirm on the picker
        const char* toast;     // "" none
    };
    // The second case sets the precision: the opening is 08:30:40 and the pick 08:30:00, 40
    // seconds earlier, yet it is accepted because both fall in the same minute. In the last two
    // the bound is 2024-03-03 11:15:30, so 11:14 that day is too old and the next day is fine.
    const Case cases[] = {
        {"inside", "2025-03-03 08:30:00", QDateTime(QDate(2025, 3, 3), QTime(9, 5)), "2025-03-03 09:05:00", ""},
        {"the opening minute", "2025-03-03 08:30:40", QDateTime(QDate(2025, 3, 3), QTime(8, 30)), "2025-03-03 08:30:00", ""},
        {"a minute before the opening", "2025-03-03 08:30:00", QDateTime(QDate(2025, 3, 3), QTime(8, 29)),
         "2025-03-03 08:45:00", "不能选择开台之前的时间"},
        {"the present minute", "2025-03-03 08:30:00", QDateTime(QDate(2025, 3, 3), QTime(11, 15)), "2025-03-03 11:15:00", ""},
        {"after the editor opened", "2025-03-03 08:30:00", QDateTime(QDate(2025, 3, 3), QTime(11, 16)),
         "2025-03-03 08:45:00", "不能选择未来的时间"},
        {"unreadable opening: a year back", "soon", QDateTime(QDate(2024, 3, 4), QTime(7, 0)), "2024-03-04 07:00:00", ""},
        {"unreadable opening, older", "soon", QDateTime(QDate(2024, 3, 3), QTime(11, 14)), "2025-03-03 08:45:00",
         "不能选择开台之前的时间"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no toast or chosen start carries over from the one before.
        EditorScene scene(u"2025-03-03 08:45:00"_s, QString::fromLatin1(c.open));
        ASSERT_TRUE(scene.editor) << c.what;
        if (QString::fromLatin1(c.open) == u"soon") {
            // 31536000 seconds are 365 days of 86400 seconds, not a calendar year.
            EXPECT_EQ(scene.editor->openDateTime(), kEditorNow.addSecs(-31536000)) << c.what;
        }
        // The toast is read before Confirm, which shows that the refusal already appears while the
        // wheels are moved.
        scene.editor->pickerChanged(c.picked);
        EXPECT_EQ(scene.stack.overlay()->toastText(), QString::fromUtf8(c.toast)) << c.what << " (on change)";
        scene.editor->pickerConfirmed(c.picked);
        EXPECT_EQ(scene.editor->selectedTime(), QString::fromLatin1(c.selected)) << c.what;
    }
}

// Runs one failed and one successful change in the same editor. The failure has to free the button
// again, otherwise the later tap would send nothing and sent would stay at one entry.
TEST(SvcFeeTimerTimeEditor, confirm_sends_once_and_closes_with_1_only_on_success) {
    EditorScene scene(u"2025-03-03 08:45:00"_s, u"2025-03-03 08:30:00"_s);
    auto* confirm = scene.editor->footer()->confirmButton();
    test::tap(confirm);
    test::tap(confirm);  // while the change runs
    ASSERT_EQ(scene.sent, QList<QString>{u"2025-03-03 08:45:00"_s}) << "sent unchanged, once";
    scene.answers[0].resolve(false);
    test::spin(std::chrono::milliseconds(50));
    ASSERT_TRUE(scene.editor) << "a failed change keeps the editor";
    // A different start for the second try, so that the second entry cannot be mistaken for a
    // repeat of the first.
    scene.editor->pickerConfirmed(QDateTime(QDate(2025, 3, 3), QTime(9, 5)));
    std::optional<QVariant> closed;
    // Attached before the tap that leads to closing, and held in an optional so that "not closed
    // yet" differs from a close with an empty value.
    scene.result.then(&scene.stack, [&](const QVariant& v) { closed = v; });
    test::tap(confirm);
    ASSERT_EQ(scene.sent.size(), 2);
    EXPECT_EQ(scene.sent[1], u"2025-03-03 09:05:00"_s);
    scene.answers[1].resolve(true);
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(closed->toInt(), 1);
}

TEST(SvcFeeTimerTimeEditor, screenshots_with_the_picker_in_both_languages) {
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        EditorScene scene(u"2025-03-03 08:45:00"_s, u"2025-03-03 08:30:00"_s);
        EXPECT_EQ(scene.editor->size(), QSize(480, 240));
        // The waits here and after the tap let the dialog and the picker come to rest before each
        // picture and layout check.
        test::spin(std::chrono::milliseconds(300));
        const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS));
        EXPECT_TRUE(scene.stack.grab().save(dir + u"/timer_start_editor_"_s + QLatin1StringView(suffix) + u".png"));
        test::expectLayoutClean(&scene.stack, u"editor "_s + QLatin1StringView(suffix));
        // The row opens the picker over the editor, so the second picture shows both.
        test::tap(scene.editor->changeRow());
        test::spin(std::chrono::milliseconds(400));
        EXPECT_TRUE(scene.stack.grab().save(dir + u"/timer_start_picker_"_s + QLatin1StringView(suffix) + u".png"));
        test::expectLayoutClean(&scene.stack, u"picker "_s + QLatin1StringView(suffix));
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace svc_fee_editor_test
