// The barcode-scale goods dialog of a scale that holds 10,000 goods against
// its budget (the fastest of five runs): from asking for a page until the
// page's 20 rows are painted, the loopback request and the reply (the page
// with the ids of all 10,000 goods) included, <= 100 ms; shown for the first
// page after the dialog opens and for a page chosen in the pager. With
// --check-budgets the program fails when a budget is exceeded (run it so on
// a quiet machine; it is no CTest case). It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_notifiers.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"
#include "bench_event_loop.h"

#include <QApplication>
#include <QImage>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using kelo::bench::spinUntil;

constexpr int kGoods = 10000;

// The scale's goods as the back-end pages them: 20 of the 10,000 and the ids
// of all of them.
fixture::FixtureReply goodsPage(const fixture::RecordedRequest& r) {
    static const Json ids = [] {
        Json all = Json::array();
        for (int i = 1; i <= kGoods; ++i) all.append(Json(qint64(90000 + i)));
        return all;
    }();
    const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
    Json list = Json::array();
    for (qint64 i = (page - 1) * 20 + 1; i <= std::min<qint64>(page * 20, kGoods); ++i)
        list.append(Json::object({{"goodsId", 90000 + i}, {"id", i}, {"name", u"散装称重商品 %1"_s.arg(i)},
                                  {"pluCode", QString::number(i)}, {"price", 12.5},
                                  {"productSn", u"69%1"_s.arg(1000000 + i)}, {"unit", "kg"}}));
    const Json device = Json::object({{"connectStatus", 1}, {"deviceType", "大华-TM-30F"}, {"id", 1},
                                      {"ipAddress", "127.0.0.1"}, {"name", "前台条码秤"},
                                      {"lastUploadGoodsTime", "2026-12-18 09:00:00"},
                                      {"lastUploadHotkeysTime", "0000-00-00 00:00:00"},
                                      {"lastUploadLabelTime", "0000-00-00 00:00:00"}});
    return {.body = Json::object({{"code", 0}, {"msg", "ok"},
                                  {"data", Json::object({{"count", kGoods}, {"deviceInfo", device},
                                                         {"goodsIds", ids}, {"list", list}})}})};
}

struct DialogFixture {
    DialogFixture() {
        (void)backend.listen();
        KeloHttpManager::resetInstance();
        KeloHttpManager::instance().configure(
            {.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
        backend.addRule({.method = "GET", .path = u"api/application/v1/barcodeScale/goodsList"_s, .respond = goodsPage});
        scope.attachTo(&window);
        window.resize(1024, 768);
        window.show();
    }
    ~DialogFixture() { KeloHttpManager::resetInstance(); }
    fixture::FixtureBackend backend;
    ProviderScope scope;
    QWidget window;
};

// Whether the dialog shows the rows of `page`; then it is drawn whole, as a
// frame of the screen is.
bool pageShown(BarcodeScaleGoodsDialog* dialog, qint64 page) {
    const QList<BarcodeScaleGoodsListItem>& rows = dialog->notifier()->state();
    if (dialog->notifier()->busy() || rows.size() != 20 || rows.first().id != (page - 1) * 20 + 1 || !dialog->table())
        return false;
    static QImage frame;
    if (frame.size() != dialog->size()) frame = QImage(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    dialog->render(&frame);
    return true;
}

void BM_ScaleGoodsDialogFirstPage(benchmark::State& state) {
    DialogFixture f;
    for (auto _ : state) {
        auto* dialog = new BarcodeScaleGoodsDialog(1, u"127.0.0.1"_s, &f.window);
        dialog->show();
        if (!spinUntil([&] { return pageShown(dialog, 1); })) state.SkipWithError("the first page did not show");
        state.PauseTiming();
        delete dialog;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScaleGoodsDialogFirstPage)->Apply(kelo::bench::withMin)->Iterations(5);

void BM_ScaleGoodsDialogPageChosen(benchmark::State& state) {
    DialogFixture f;
    auto* dialog = new BarcodeScaleGoodsDialog(1, u"127.0.0.1"_s, &f.window);
    dialog->show();
    if (!spinUntil([&] { return pageShown(dialog, 1); })) return state.SkipWithError("the first page did not show");
    qint64 page = 1;
    for (auto _ : state) {
        page = page % 500 + 1;
        dialog->notifier()->fetch(1, page);
        if (!spinUntil([&] { return pageShown(dialog, page); })) state.SkipWithError("the page did not show");
    }
    delete dialog;
}
BENCHMARK(BM_ScaleGoodsDialogPageChosen)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_ScaleGoodsDialogFirstPage", 100}, {"BM_ScaleGoodsDialogPageChosen", 100}});
}
