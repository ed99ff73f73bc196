// The booking conflict: its rows, Walk-in 1, Reservation 2, a tap outside
// nothing; screenshots in both languages.
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/widgets/desk_conflict_selector_dialog.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_open_dialogs_test {

// Shows one dialog over a bare page in a window of its own and records its answer. The caller
// creates the dialog with new and hands it over; a test may leave it open, since the destructor
// closes it.
struct DialogScene {
    KeloRouteStack stack;
    QWidget* page = new QWidget;
    // Shared with the callback, which keeps its own copy, so an answer arriving late still has
    // somewhere to be written.
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
    QObject receiver;
    explicit DialogScene(QWidget* dialog, bool outsideCloses = false) {
        // The scale and the window use the same size, so the layout matches what is shown.
        KeloScale::setScreenSize({1024, 700});
        stack.pushPage(page, u"/desk/panel"_s);
        test::showWindow(&stack, {1024, 700});
        auto r = result;
        KeloNavigator::showDialog(page, dialog, {.barrierDismissible = outsideCloses}).then(&receiver, [r](const QVariant& v) {
            *r = v;
        });
        test::spin(std::chrono::milliseconds(300));
    }
    // Pops dialogs that were never answered, as in the screenshot test, and runs the pending
    // deletes while the stack still exists.
    ~DialogScene() {
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
    bool closed() { return test::waitFor([&] { return result->has_value(); }, std::chrono::milliseconds(1000)); }
};

// Sex 2 with a contact that has no salutation, so the English row must add "Ms." itself.
ReserveDeskStoreDeskListItem booking() {
    ReserveDeskStoreDeskListItem b;
    b.id = 31;
    b.deskId = 5;
    b.seats = 6;
    b.sex = 2;
    b.contact = u"Lin"_s;
    b.mobile = u"13800138000"_s;
    b.reserveTime = u"2025-03-07 09:05:00"_s;
    b.isAboutToExpire = true;
    return b;
}

TEST(DeskConflictSelectorDialog, the_contact_carries_its_salutation_once) {
    // The back-end keeps the salutation in the contact ("王先生"); `sex` 1 is Mr., any other Ms.
    struct Case {
        AppLocale locale;
        QString contact;
        qint64 sex;
        std::optional<QString> mobile;
        QString shown;
    };
    // Chinese keeps a salutation already in the contact and adds one to a bare name; English takes
    // it off and puts Mr. or Ms. in front. A contact that is nothing but "先生" is not doubled. A
    // missing and an empty mobile both leave no trailing blank.
    const Case cases[] = {
        {AppLocale::zh, u"王先生"_s, 1, u"13800138000"_s, u"预订人：|王先生 13800138000"_s},
        {AppLocale::en, u"王先生"_s, 1, u"13800138000"_s, u"Booked by:|Mr. 王 13800138000"_s},
        {AppLocale::zh, u"林女士"_s, 2, std::nullopt, u"预订人：|林女士"_s},
        {AppLocale::en, u"林女士"_s, 2, u""_s, u"Booked by:|Ms. 林"_s},
        {AppLocale::zh, u"林"_s, 2, std::nullopt, u"预订人：|林女生"_s},
        {AppLocale::en, u"Lin"_s, 0, std::nullopt, u"Booked by:|Ms. Lin"_s},
        {AppLocale::zh, u"先生"_s, 1, std::nullopt, u"预订人：|先生"_s},
    };
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(c.locale);
        ReserveDeskStoreDeskListItem b = booking();
        b.contact = c.contact;
        b.sex = c.sex;
        b.mobile = c.mobile;
        // Never shown: the row texts are ready once the constructor has run, after the locale was
        // set.
        DeskConflictSelectorDialog dialog(b, u"A05"_s);
        // Rows come as "label|value" in the order time, contact, guests; the size is checked
        // before row 1 is read.
        ASSERT_EQ(dialog.rowTexts().size(), 3);
        EXPECT_EQ(dialog.rowTexts().at(1), c.shown) << c.contact.toStdString();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(DeskConflictSelectorDialog, rows_and_the_two_choices) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    {
        // Created with new because the navigator takes it over, unlike the stack dialogs of the
        // test before.
        auto* dialog = new DeskConflictSelectorDialog(booking(), u"A05"_s);
        EXPECT_EQ(dialog->rowTexts(), (QStringList{u"Time:|2025-03-07 09:05:00"_s, u"Booked by:|Ms. Lin 13800138000"_s, u"Guests:|6"_s}));
        DialogScene scene(dialog, true);
        test::tap(dialog->footer()->confirmButton());
        ASSERT_TRUE(scene.closed());
        EXPECT_EQ(scene.result->value().toInt(), 1);
    }
    {
        // A second dialog is needed, as the first one closes with its answer.
        auto* dialog = new DeskConflictSelectorDialog(booking(), u"A05"_s);
        DialogScene scene(dialog, true);
        // The cancel button is a real choice here: it answers 2 instead of an empty value.
        test::tap(dialog->footer()->cancelButton());
        ASSERT_TRUE(scene.closed());
        EXPECT_EQ(scene.result->value().toInt(), 2);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(DeskOpenDialogs, screenshots_in_both_languages) {
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        {
            auto* dialog = new DeskConflictSelectorDialog(booking(), u"A05"_s);
            DialogScene scene(dialog, true);
            // Time, contact and guests read as one column, although the labels differ in width.
            QList<int> starts;
            // Each x is mapped to the dialog, because a label's own position is relative to its
            // parent and would not compare across rows.
            for (QLabel* v : dialog->findChildren<QLabel*>(u"deskConflictValue"_s)) starts << v->mapTo(dialog, QPoint(0, 0)).x();
            ASSERT_EQ(starts.size(), 3) << suffix;
            // All three must equal the first, so one value out of line lowers the count.
            EXPECT_EQ(starts.count(starts.first()), 3) << suffix;
            EXPECT_TRUE(scene.stack.grab().save(dir + u"/desk_conflict_"_s + tag + u".png"));
            test::expectLayoutClean(&scene.stack, u"desk_conflict_"_s + tag);
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace desk_open_dialogs_test
