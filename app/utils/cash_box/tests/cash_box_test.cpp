#include "utils/cash_box/cash_box.h"

#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/tests/print_sink.h"
#include "support/test_support.h"

#include <gtest/gtest.h>


using namespace kelo;
using namespace std::chrono_literals;

namespace {

class CashBoxTest : public ::testing::Test {
protected:
    ProviderScope scope;
    // The drawer of a LAN receipt printer on loopback, on a port of its own:
    // every test of this fixture runs in a process of its own, side by side,
    // and a fixed port would let one test's drawer take another's jobs.
    test::PrintSink drawer{QStringLiteral("127.0.62.2"), 0};
    std::shared_ptr<KeloPrinterManager> printer = std::make_shared<KeloPrinterManager>(PrinterEnvironment{
        .deviceId = [] { return QStringLiteral("dev-1"); },
        .hasPermission = [this](const QString& key) { return scope.read(accountPermRpProvider)->has(key); },
        .toast = [](const QString&) {},
        .net = {.port = drawer.port()},
        .queueGap = std::chrono::milliseconds(20),
        .drawerWait = std::chrono::milliseconds(10)});

    void SetUp() override {
        scope.overrideWith(keloPrinterManager, printer);
        printer->printerList() = {
            {.deviceLocation = 1, .ipAddress = QStringLiteral("127.0.62.2"), .name = QStringLiteral("Front"), .type = 0}};
    }
    void allow(QList<QString> permissions) { scope.read(accountPermRpProvider)->setState(std::move(permissions)); }
};

}  // namespace

TEST_F(CashBoxTest, only_an_account_with_the_drawer_permission_opens_it) {
    printer->login();
    allow({QStringLiteral("CheckstandOrder.view")});
    openCashBox(&scope);
    kelo::test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(drawer.connections, 0);

    allow({QStringLiteral("CheckstandOrder.view"), kCashDrawerPermission});
    openCashBox(&scope);
    // The kick may arrive in pieces: wait for all of it, not for its first bytes.
    const QByteArray kick = QByteArray::fromHex("1b401b700032fa");
    ASSERT_TRUE(kelo::test::waitFor([&] { return !drawer.jobs.isEmpty() && drawer.jobs[0].size() >= kick.size(); }, 15s));
    EXPECT_EQ(drawer.jobs.size(), 1);
    EXPECT_EQ(drawer.jobs[0], kick);
}

TEST_F(CashBoxTest, never_fails_when_there_is_nothing_to_open_it_with) {
    allow({kCashDrawerPermission});
    openCashBox(&scope);  // the print engine has not started
    EXPECT_EQ(printer->printTaskProcessor(), nullptr);
    openCashBox(nullptr);  // no root scope in this process
}
