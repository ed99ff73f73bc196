// Costs of reading texts and of switching the language with live screens.
#include "i18n/translations.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using kelo::AppLocale;
using kelo::LocaleSettings;
using kelo::Translations;

void BM_TypedRead(benchmark::State& state) {
    for (auto _ : state) {
        // Only the address is taken, so the figure is t()'s pointer read and the member access,
        // without a QString copy.
        const QString& s = kelo::t().feedback.networkError;
        benchmark::DoNotOptimize(&s);
    }
}
BENCHMARK(BM_TypedRead);

void BM_TypedReadCopy(benchmark::State& state) {
    for (auto _ : state) {
        QString s = kelo::t().common.confirm;  // what setText() receives
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TypedReadCopy);

void BM_TypedParameterised(benchmark::State& state) {
    // Made outside the loop, so that only building the finished text is timed.
    const QString message = QStringLiteral("handshake failed");
    for (auto _ : state) {
        QString s = kelo::t().feedback.certificateError(message);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_TypedParameterised);

void BM_KeyLookup(benchmark::State& state) {
    const bool english = state.range(0) != 0;
    // Switched before the loop, so the lookup is timed without the switch: Arg(0) runs in Chinese,
    // Arg(1) in English.
    LocaleSettings::instance().setLocale(english ? AppLocale::en : AppLocale::zh);
    const Translations& tr = kelo::t();
    for (auto _ : state) {
        auto v = tr[u"feedback.networkConnectionRetry"];
        benchmark::DoNotOptimize(v);
    }
    // The settings belong to the whole process; left in English, they would change what the next
    // benchmark measures.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
BENCHMARK(BM_KeyLookup)->Arg(0)->Arg(1)->ArgName("english");

void BM_KeyLookupMiss(benchmark::State& state) {
    LocaleSettings::instance().setLocale(AppLocale::en);  // a miss asks both tables
    const Translations& tr = kelo::t();
    for (auto _ : state) {
        auto v = tr[u"feedback.noSuchTextAnywhere"];
        benchmark::DoNotOptimize(v);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
BENCHMARK(BM_KeyLookupMiss);

void BM_BuildRoot(benchmark::State& state) {
    const AppLocale locale = state.range(0) ? AppLocale::en : AppLocale::zh;
    for (auto _ : state) {
        // The root dies at the end of each pass, so the figure covers building and freeing it.
        auto root = locale.build();
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_BuildRoot)->Arg(0)->Arg(1)->ArgName("english");

// A screen of 20 widgets, each setting three texts on every switch.
void BM_SwitchWith20Widgets(benchmark::State& state) {
    // The labels are children of this local widget, so their bindings end with the function and do
    // not slow later switches.
    QWidget screen;
    std::vector<QLabel*> labels;
    // With 20 labels and three texts each, one switch makes 60 setter calls and one pass of the
    // timed loop 120.
    for (int i = 0; i < 20; ++i) {
        auto* label = new QLabel(&screen);
        labels.push_back(label);
        kelo::bindTexts(label, [label](const Translations& tr) {
            label->setText(tr.common.confirm);
            label->setToolTip(tr.feedback.networkError);
            label->setAccessibleName(tr.common.resendIn(60));
        });
    }
    screen.show();
    for (auto _ : state) {
        // Two different locales per pass, because setting the current one again returns early
        // without calling the bound functions.
        LocaleSettings::instance().setLocale(AppLocale::en);
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }
    state.SetItemsProcessed(state.iterations() * 2);  // switches
}
BENCHMARK(BM_SwitchWith20Widgets)->Unit(benchmark::kMicrosecond);

// One-time costs in a fresh process: the first English root (its namespace
// objects come into being) and the first lookup (the key index is built).
void reportColdCosts() {
    QElapsedTimer timer;
    timer.start();
    // If nothing has used the settings before, this time also includes creating them and their
    // Chinese root.
    LocaleSettings::instance().setLocale(AppLocale::en);
    const qint64 firstEnglish = timer.nsecsElapsed();
    timer.restart();
    auto v = kelo::t()[u"common.confirm"];
    const qint64 firstLookup = timer.nsecsElapsed();
    benchmark::DoNotOptimize(v);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    std::printf("cold: first switch to English %.1f us, first key lookup (index built) %.1f us\n",
                double(firstEnglish) / 1000.0, double(firstLookup) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede QApplication, which picks its platform on construction. A platform set from
    // outside wins; otherwise the widgets run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs before the benchmarks, since their first switch to English and first lookup would
    // already have paid the one-time costs.
    reportColdCosts();
    // No time budgets: the figures are shown; --check-budgets is taken as every program takes it.
    return kelo::bench::runWithBudgets(argc, argv, {});
}
