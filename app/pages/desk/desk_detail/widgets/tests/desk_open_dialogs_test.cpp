// Opening a desk: the party size (0 refused with the toast), the note and the
// deposit choice in the answer; the booking conflict: its rows, Walk-in 1,
// Reservation 2, a tap outside nothing; screenshots in both languages.
#include "i18n/locale_settings.h"
#include "pages/desk/desk_detail/widgets/desk_conflict_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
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

struct DialogScene {
    KeloRouteStack stack;
    QWidget* page = new QWidget;
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
    QObject receiver;
    explicit DialogScene(QWidget* dialog, bool outsideCloses = false) {
        KeloScale::setScreenSize({1024, 700});
        stack.pushPage(page, u"/desk/panel"_s);
        test::showWindow(&stack, {1024, 700});
        auto r = result;
        KeloNavigator::showDialog(page, dialog, {.barrierDismissible = outsideCloses}).then(&receiver, [r](const QVariant& v) {
            *r = v;
        });
        test::spin(std::chrono::milliseconds(300));
    }
    ~DialogScene() {
        while (stack.dialogCount() > 0) stack.pop();
        test::flushDeletes();
    }
    bool closed() { return test::waitFor([&] { return result->has_value(); }, std::chrono::milliseconds(1000)); }
};

ReserveDeskStoreDeskListItem booking() {
    ReserveDeskStoreDeskListItem b;
    b.id = 31;
    b.deskId = 5;
    b.seats = 6;
    b.sex = 2;
    b.contact = u"Lin"_s;
    b.reserveTime = u"2025-03-07 09:05:00"_s;
    b.isAboutToExpire = true;
    return b;
}

TEST(OpenDeskDialog, a_party_of_none_is_refused_and_confirm_answers_guests_note_and_deposit) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    auto* dialog = new OpenDeskDialog(u"A05"_s, 0, 4);
    DialogScene scene(dialog);
    test::tap(dialog->footer()->confirmButton());
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(scene.result->has_value());
    EXPECT_EQ(scene.stack.overlay()->toastText(), u"Party size cannot be 0"_s);

    for (int i = 0; i < 3; ++i) test::tap(dialog->guests()->plusButton());
    dialog->remark()->setText(u"Window <b>seat</b>"_s);
    test::tap(dialog->depositRow());
    EXPECT_TRUE(dialog->deposit()->isChecked());
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(scene.closed());
    const QVariantMap answer = scene.result->value().toMap();
    EXPECT_EQ(answer.value(u"num"_s).toInt(), 3);
    EXPECT_EQ(answer.value(u"remark"_s).toString(), u"Window <b>seat</b>"_s);
    EXPECT_EQ(answer.value(u"collectDeposit"_s), QVariant(true));
    EXPECT_EQ(answer.value(u"memberId"_s).toLongLong(), 0);
    EXPECT_EQ(answer.value(u"memberMobile"_s).toString(), QString());
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(OpenDeskDialog, cancel_closes_without_an_answer) {
    auto* dialog = new OpenDeskDialog(u"A05"_s, 1, 4);
    DialogScene scene(dialog);
    test::tap(dialog->footer()->cancelButton());
    ASSERT_TRUE(scene.closed());
    EXPECT_NE(scene.result->value().typeId(), QMetaType::QVariantMap);
}

TEST(DeskConflictSelectorDialog, rows_and_the_two_choices) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    {
        auto* dialog = new DeskConflictSelectorDialog(booking(), u"A05"_s);
        EXPECT_EQ(dialog->rowTexts(), (QStringList{u"Time:|2025-03-07 09:05:00"_s, u"Booked by:|Ms. Lin"_s, u"Guests:|6"_s}));
        DialogScene scene(dialog, true);
        test::tap(dialog->footer()->confirmButton());
        ASSERT_TRUE(scene.closed());
        EXPECT_EQ(scene.result->value().toInt(), 1);
    }
    {
        auto* dialog = new DeskConflictSelectorDialog(booking(), u"A05"_s);
        DialogScene scene(dialog, true);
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
            DialogScene scene(new OpenDeskDialog(u"A05"_s, 1, 4));
            EXPECT_TRUE(scene.stack.grab().save(dir + u"/open_desk_"_s + tag + u".png"));
            test::expectLayoutClean(&scene.stack, u"open_desk_"_s + tag);
        }
        {
            auto* dialog = new DeskConflictSelectorDialog(booking(), u"A05"_s);
            DialogScene scene(dialog, true);
            // Time, contact and guests read as one column, although the labels differ in width.
            QList<int> starts;
            for (QLabel* v : dialog->findChildren<QLabel*>(u"deskConflictValue"_s)) starts << v->mapTo(dialog, QPoint(0, 0)).x();
            ASSERT_EQ(starts.size(), 3) << suffix;
            EXPECT_EQ(starts.count(starts.first()), 3) << suffix;
            EXPECT_TRUE(scene.stack.grab().save(dir + u"/desk_conflict_"_s + tag + u".png"));
            test::expectLayoutClean(&scene.stack, u"desk_conflict_"_s + tag);
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace desk_open_dialogs_test
