// Speed of the timed fee's details, offscreen: a new answer of the fee
// holder (each price calculation and timer answer) shown on the rows there
// are: budget 2 ms, and no widget made. Run with --check-budgets on a quiet
// machine.
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "support/bench_budgets.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QChildEvent>
#include <QLayout>

#include <benchmark/benchmark.h>

using namespace kelo;

namespace {

void flushDesk() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the widgets made while it lives (each one is added to its parent).
class DeskWidgetsMade : public QObject {
public:
    DeskWidgetsMade() { qApp->installEventFilter(this); }
    ~DeskWidgetsMade() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(e)->child()->isWidgetType()) ++count;
        return false;
    }
};

DeskServiceFeeTimerInfo benchTimerInfo(int n) {
    DeskServiceFeeTimerInfo info;
    info.price = 36 + n;
    info.chargingTime = 125 + n;
    info.openTime = QStringLiteral("2025-03-03 08:30:00");
    info.chargingStartTime = QStringLiteral("2025-03-03 08:45:00");
    info.chargingEndTime = QStringLiteral("0000-00-00 00:00:00");
    info.priceDetail = {QStringLiteral("08:45-10:50||¥36"), QStringLiteral("10:50-11:20||¥6")};
    info.timeRule = 1;
    info.timeRuleOpenAfter = 15;
    AssistantDeskServiceChargingRule unit{.chargingRule = 0, .endTime = QStringLiteral("11"), .startTime = QStringLiteral("08"),
                                          .unitPrice = 6, .unitTime = 30};
    AssistantDeskServiceChargingRule ladder{.chargingRule = 1, .endTime = QStringLiteral("17"), .exceedPrice = 4, .exceedRule = 1,
                                            .exceedTime = 20, .ladderRule = {{10, 60}, {5, 30}}, .startTime = QStringLiteral("12")};
    info.chargingRule = {unit, ladder};
    return info;
}

void BM_TimerDetailsNewAnswerInPlace(benchmark::State& state) {
    DeskServiceFeeTimerInfoDialog dialog(benchTimerInfo(0), false);
    dialog.resize(480, 600);
    dialog.show();
    flushDesk();
    DeskWidgetsMade made;
    int n = 0;
    for (auto _ : state) {
        dialog.setInfo(benchTimerInfo(++n % 50));
        dialog.layout()->activate();
        flushDesk();
    }
    state.counters["widgets_made"] = made.count;
    state.SetLabel("budget 2 ms");
    if (made.count != 0) state.SkipWithError("the in-place update made widgets");
}
BENCHMARK(BM_TimerDetailsNewAnswerInPlace)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    return bench::runWithBudgets(argc, argv, {{"BM_TimerDetailsNewAnswerInPlace", 2.0}});
}
