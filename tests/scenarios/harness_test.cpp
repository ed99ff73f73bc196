// The scenario harness itself: what a scenario leaves behind, a loading
// layer or a dialog, fails it with a picture of that moment.
#include "scenario_test.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "support/test_support.h"

#include <gtest/gtest-spi.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class ScenarioHarness : public ScenarioTest {
protected:
    // The pictures of this test, by name.
    static QFileInfoList pictures() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString prefix = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
        QDir dir(test::screenshotDir(QStringLiteral(KELO_SCENARIO_SCREENSHOTS)));
        return dir.entryInfoList({prefix + u"-*.png"_s}, QDir::Files, QDir::Name);
    }
    static QString names() {
        QStringList out;
        for (const QFileInfo& f : pictures()) out << f.fileName();
        return out.join(u' ');
    }
    // A picture whose name holds `word` was saved since `since` (an earlier
    // run of the test leaves pictures of the same names) and shows the screen.
    static bool pictured(const QDateTime& since, const QString& word) {
        for (const QFileInfo& f : pictures()) {
            if (!f.fileName().contains(word) || f.lastModified() < since) continue;
            const QImage image(f.filePath());
            if (image.width() >= 1024 && image.height() >= 700) return true;
        }
        return false;
    }
    // Now, to the file system's second: a picture saved from now on is not older.
    static QDateTime now() {
        QDateTime t = QDateTime::currentDateTime();
        return t.addMSecs(-t.time().msec());
    }
};

TEST_F(ScenarioHarness, what_a_scenario_leaves_up_fails_it_with_a_picture) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    Navigator* nav = Global::navigator();
    ASSERT_NE(nav, nullptr);

    // A loading layer whose work never ends.
    QDateTime before = now();
    nav->showLoading(u"请稍后..."_s);
    EXPECT_NONFATAL_FAILURE(terminal().expectSettled(u"at the end"_s, 300ms), "the loading layer stayed up at the end");
    EXPECT_TRUE(pictured(before, u"loading_left_up"_s)) << names().toStdString();
    nav->hideLoading();

    // A dialog nobody closed.
    before = now();
    nav->showAlert({.content = u"还开着的对话框"_s, .height = 200, .hideCancel = true});
    ASSERT_TRUE(terminal().waitText(u"还开着的对话框"_s));
    EXPECT_NONFATAL_FAILURE(terminal().expectSettled(u"at the end"_s, 300ms), "a dialog is still open at the end");
    EXPECT_TRUE(pictured(before, u"dialog_left_open"_s)) << names().toStdString();

    // Closed as a cashier closes it, the scenario ends settled.
    terminal().closeDialog(u"还开着的对话框"_s, kelo::t().common.confirm);
}

}  // namespace
}  // namespace kelo::scenario
