// The expiry-label page against its budgets (the fastest of five runs):
// - select-all over 10,000 loaded rows, the table's ticks and the selected
//   count shown: under 50 ms;
// - a print answer of 500 LAN label jobs read and queued in the print
//   engine: under 200 ms;
// - a 40*60 preview of 30 elements, two of them pictures, repainted: under
//   30 ms.
// With --check-budgets the program fails when a budget is exceeded (run it so
// on a quiet machine; it is no CTest case). It draws offscreen and talks to
// nothing: the HTTP client points at a closed loopback port.
#include "pages/expiry_label/expiry_label_page.h"
#include "pages/expiry_label/expiry_label_preview.h"
#include "pages/expiry_label/state/expiry_label_state.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "services/printer/kelo_printer_manager.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QPainter>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

// Selects and clears the whole list in turn, so each pass has all 10,000 ticks to change: pass 1
// selects, pass 2 clears, pass 3 selects again. Without the flip, every pass after the first would
// ask for what is already there.
void BM_SelectAllOfTenThousandRows(benchmark::State& state) {
    ProviderScope scope;
    QWidget window;
    // The scope has to be on the window before the page is made, because the page's constructor
    // looks it up through its parent.
    scope.attachTo(&window);
    window.resize(1024, 768);
    auto* page = new ExpiryLabelPage(&window);
    page->setGeometry(0, 0, 1024, 768);
    window.show();
    QCoreApplication::processEvents();
    // A copy of the state is edited and put back in one piece, so the page handles one change with
    // the full list and not one per row.
    ExpiryLabelState s = page->listState()->state();
    s.list.clear();
    for (int i = 0; i < 10000; ++i)
        s.list.append({.id = 100000 + i, .name = u"招牌珍珠奶茶 %1"_s.arg(i), .goodsType = u"normal"_s,
                       .saveType = u"冷藏 0-4℃"_s, .shelfLifeValue = 24, .shelfLifeUnit = 1,
                       .expiryReminderValue = 30, .expiryReminderUnit = 1});
    s.count = 10000;
    // No further page is expected, so the page shows its end-of-list footer and not the load-more
    // row while it is measured.
    s.hasMore = false;
    s.isLoading = false;
    page->listState()->setState(s);
    QCoreApplication::processEvents();
    bool tick = true;
    for (auto _ : state) {
        page->listState()->toggleSelectAll(tick);
        benchmark::DoNotOptimize(page->listState()->state().selectedIds.size());
        // repaint() paints before it returns, which puts the drawing inside the measured time.
        // update() would only post an event, and no event loop runs between the passes.
        window.repaint();
        tick = !tick;
    }
}
BENCHMARK(BM_SelectAllOfTenThousandRows)->Apply(kelo::bench::withMin)->Iterations(10);

// The elements are written to JSON text first, because body is a string field that holds a
// document of its own and not a nested array.
Json lanLabel(qint64 printId) {
    const Json body = Json::array({Json::object({{"open", true}, {"value", u"芋泥波波奶茶"_s}, {"x", qint64(10)}, {"y", qint64(10)}}),
                                   Json::object({{"open", true}, {"value", u"2026-12-19 10:30"_s}, {"x", qint64(10)}, {"y", qint64(50)}})});
    return Json::object({{"type", qint64(1)}, {"body", QString::fromUtf8(Json::write(body))}, {"num", qint64(1)},
                         {"clientId", ""}, {"ip", "127.0.0.1"}, {"paperType", qint64(10)}, {"direction", qint64(0)},
                         {"printType", qint64(31)}, {"deviceLocation", qint64(1)}, {"printId", printId}});
}

void BM_FiveHundredLanJobsQueued(benchmark::State& state) {
    PrinterEnvironment env;
    env.net.port = 9;  // nothing listens: the queued jobs go nowhere
    env.deviceId = [] { return u"bench-terminal"_s; };
    KeloPrinterManager engine(std::move(env));
    engine.login();
    PrintTaskProcessor* tasks = engine.printTaskProcessor();
    // Runs on across the passes, so no printId comes twice: the first pass uses 1 to 500, the
    // second 501 to 1000.
    qint64 nextId = 1;
    for (auto _ : state) {
        // Building the 500 answers is kept out of the measured time; only reading and queueing
        // them counts.
        state.PauseTiming();
        QList<Json> answer;
        for (int i = 0; i < 500; ++i) answer.append(lanLabel(nextId++));
        state.ResumeTiming();
        const auto queued = ExpiryLabelPrintRp::queueLabelJobs(answer, tasks);
        // The total is compared with "less than" because jobs of earlier passes may still be
        // queued. The jobs of this pass must be exactly 500.
        if (!queued || queued->local != 500 || tasks->queuedIds().size() < 500) state.SkipWithError("not queued");
    }
}
BENCHMARK(BM_FiveHundredLanJobsQueued)->Apply(kelo::bench::withMin)->Iterations(5);

// Draws a black disc on white with a margin of an eighth on each side: for size 120 the disc fills
// 90 by 90 pixels starting at 15, 15.
QImage benchPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(size / 8, size / 8, size * 3 / 4, size * 3 / 4));
    return image;
}

// Paper type 11 is the 40*60 label, as in the page's size buttons. The elements are 28 texts and 2
// pictures, and only paintContent is timed.
void BM_PreviewOfThirtyElements(benchmark::State& state) {
    ExpiryLabelPrintState s;
    s.paperType = 11;
    ExpiryLabelTemplateResp t;
    const QStringList keys{u"labelName"_s, u"goodsName"_s, u"shelfLift"_s, u"printTime"_s, u"expireDate"_s,
                           u"expiryReminder"_s, u"saveType"_s, u"operator"_s, u"storeName"_s, u"storeAddr"_s,
                           u"customText"_s, u"barCode"_s};
    // The first 12 elements take the listed keys, the other 16 get customText12 to customText27.
    // The remainders mix captions, wrapping, sizes, weights and alignments. Rows start 16 apart
    // but are 30 high, so neighbours overlap; the last starts at 8 + 27 * 16 = 440.
    for (int i = 0; i < 28; ++i) {
        ExpiryLabelTemplateStyle e;
        e.key = i < keys.size() ? keys[i] : u"customText%1"_s.arg(i);
        e.open = true;
        e.label = i % 3 == 0 ? u"标签:"_s : QString();
        e.wrap = i % 5 == 0 ? 1 : 0;
        e.fontSize = i % 4 == 0 ? 1 : 0;
        e.bold = i % 2;
        e.center = i % 3;
        e.x = 8;
        e.y = 8 + i * 16;
        e.w = 304;
        e.h = 30;
        e.timeFormat = i % 4;
        t.printLabelInfo.emplace_back(e.key, e);
    }
    for (int i = 0; i < 2; ++i) {
        ExpiryLabelTemplateStyle e;
        // Two picture elements (as the reader never makes them, one key twice).
        e.key = u"customImg"_s;
        e.open = true;
        e.value = u"demo/images/mark.png"_s;
        e.x = 200 + i * 60;
        e.y = 380;
        e.w = 60;
        e.h = 60;
        e.zIndex = 2;
        t.printLabelInfo.emplace_back(e.key, e);
    }
    s.templ = t;
    const QImage picture = benchPicture(120);
    // The loader answers with a finished future, so no picture is fetched, and the events
    // processed below run before the timing starts.
    ExpiryLabelPreview preview([&picture](const QString&, int, int) { return Future<Result<QImage>>::ready(picture); });
    preview.setState(s);
    QCoreApplication::processEvents();
    QImage canvas(preview.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        preview.paintContent(p);
    }
}
BENCHMARK(BM_PreviewOfThirtyElements)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is made, since its constructor picks the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace std::chrono_literals;
    KeloHttpManager::instance().configure({.apiBase = u"http://127.0.0.1:9"_s, .connectTimeout = 1s, .sendTimeout = 1s,
                                           .receiveTimeout = 1s});
    const int rc = kelo::bench::runWithBudgets(argc, argv,
                                               {{"BM_SelectAllOfTenThousandRows", 50},
                                                {"BM_FiveHundredLanJobsQueued", 200},
                                                {"BM_PreviewOfThirtyElements", 30}});
    // Drops the shared HTTP manager while the QApplication still exists; app is destroyed only
    // when main returns.
    KeloHttpManager::resetInstance();
    return rc;
}
