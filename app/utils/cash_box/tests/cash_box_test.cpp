#include "utils/cash_box/cash_box.h"

#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelo;

namespace {

class CashBoxTest : public ::testing::Test {
protected:
    ProviderScope scope;
    std::shared_ptr<KeloPrinterManager> printer = std::make_shared<KeloPrinterManager>([] { return QStringLiteral("dev-1"); });

    void SetUp() override { scope.overrideWith(keloPrinterManager, printer); }
    void allow(QList<QString> permissions) { scope.read(accountPermRpProvider)->setState(std::move(permissions)); }
    qsizetype drawerJobs() const {
        PrintTaskProcessor* tasks = printer->printTaskProcessor();
        if (!tasks) return 0;
        return std::count_if(tasks->jobs().begin(), tasks->jobs().end(), [](const PrintJob& j) {
            return j.options.cashDrawerOpen && j.queue == QLatin1StringView(PrintTaskProcessor::kUsbTicketQueue) &&
                   j.body.isEmpty() && j.type == 0;
        });
    }
};

}  // namespace

TEST_F(CashBoxTest, only_an_account_with_the_drawer_permission_opens_it) {
    printer->login();
    allow({QStringLiteral("CheckstandOrder.view")});
    openCashBox(&scope);
    kelo::test::spin(std::chrono::milliseconds(10));
    EXPECT_EQ(drawerJobs(), 0);

    allow({QStringLiteral("CheckstandOrder.view"), kCashDrawerPermission});
    openCashBox(&scope);
    kelo::test::spin(std::chrono::milliseconds(10));
    EXPECT_EQ(drawerJobs(), 1);
    EXPECT_EQ(printer->printTaskProcessor()->jobs().size(), 1);
}

TEST_F(CashBoxTest, never_fails_when_there_is_nothing_to_open_it_with) {
    allow({kCashDrawerPermission});
    openCashBox(&scope);  // the print engine has not started
    EXPECT_EQ(printer->printTaskProcessor(), nullptr);
    openCashBox(nullptr);  // no root scope in this process
}
