// The scenario harness itself: what a scenario leaves behind, a loading
// layer or a dialog, fails it with a picture of that moment.
#include "scenario_test.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "support/test_support.h"

#include <gtest/gtest-spi.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class ScenarioHarness : public ScenarioTest {
protected:
    // The pictures of this test saved so far.
    static QStringList pictures() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString prefix = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
        QDir dir(test::screenshotDir(QStringLiteral(KELO_SCENARIO_SCREENSHOTS)));
        return dir.entryList({prefix + u"-*.png"_s}, QDir::Files, QDir::Name);
    }
    // The newest picture whose name holds `word` is a picture of the screen.
    static bool pictured(const QStringList& before, const QString& word) {
        for (const QString& name : pictures()) {
            if (before.contains(name) || !name.contains(word)) continue;
            const QImage image(test::screenshotDir(QStringLiteral(KELO_SCENARIO_SCREENSHOTS)) + u'/' + name);
            if (image.width() >= 1024 && image.height() >= 700) return true;
        }
        return false;
    }
};

TEST_F(ScenarioHarness, what_a_scenario_leaves_up_fails_it_with_a_picture) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    Navigator* nav = Global::navigator();
    ASSERT_NE(nav, nullptr);

    // A loading layer whose work never ends.
    QStringList before = pictures();
    nav->showLoading(u"请稍后..."_s);
    EXPECT_NONFATAL_FAILURE(terminal().expectSettled(u"at the end"_s, 300ms), "the loading layer stayed up at the end");
    EXPECT_TRUE(pictured(before, u"loading_left_up"_s)) << pictures().join(u' ').toStdString();
    nav->hideLoading();

    // A dialog nobody closed.
    before = pictures();
    nav->showAlert({.content = u"还开着的对话框"_s, .height = 200, .hideCancel = true});
    ASSERT_TRUE(terminal().waitText(u"还开着的对话框"_s));
    EXPECT_NONFATAL_FAILURE(terminal().expectSettled(u"at the end"_s, 300ms), "a dialog is still open at the end");
    EXPECT_TRUE(pictured(before, u"dialog_left_open"_s)) << pictures().join(u' ').toStdString();

    // Closed as a cashier closes it, the scenario ends settled.
    terminal().closeDialog(u"还开着的对话框"_s, kelo::t().common.confirm);
}

}  // namespace
}  // namespace kelo::scenario
