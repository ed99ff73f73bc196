#include "support/deletion_check.h"

#include <gtest/gtest.h>

namespace {

// The deletion check watches each test while it runs, not what the program
// sets up or takes down around the tests.
class DeletionCheckPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { kelo::test::setDeletionCheckActive(true); }
    void OnTestEnd(const ::testing::TestInfo&) override { kelo::test::setDeletionCheckActive(false); }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kelo::test::CheckedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelo-test"));
    QApplication::setApplicationName(QStringLiteral("kelo-test"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeletionCheckPerTest);
    return RUN_ALL_TESTS();
}
