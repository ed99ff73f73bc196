// The bookings as they arrive, against their budgets (the fastest of five
// runs), from the answer's text to the frame that shows it:
//   - a day of 25 bookings read, put into the bookings page's list (its
//     cards built) and the page painted <= 100 ms; read alone <= 5 ms;
//   - the bookings of 200 desks read, matched to the desk panel's 200 tiles
//     (the tiles rebuilt) and the grid painted <= 100 ms; read and matched
//     alone <= 10 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/desk/bench/desk_grid_fixture.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

constexpr int kDayBookings = 25;
constexpr int kDesks = 200;

QByteArray dayAnswer(int salt) {
    Json list = Json::array({});
    for (int i = 0; i < kDayBookings; ++i)
        list.append(Json::object({{u"area"_s, u"大厅"_s}, {u"clientTypeText"_s, u"收银台"_s}, {u"contact"_s, u"王先生"_s},
                                  {u"createTime"_s, u"2026-12-18 15:20:00"_s}, {u"id"_s, salt * 100 + i + 1},
                                  {u"memberId"_s, 0}, {u"memberMobile"_s, u""_s}, {u"memberNickname"_s, u""_s},
                                  {u"mobile"_s, u"13800138000"_s}, {u"reserveTime"_s, u"2026-12-19 18:30"_s},
                                  {u"seats"_s, 4}, {u"status"_s, i % 3 == 0 ? 11 : 10},
                                  {u"storeName"_s, u"演示门店"_s}, {u"deskName"_s, i % 4 == 0 ? u""_s : u"A01"_s},
                                  {u"existGoods"_s, i % 2 == 0}}));
    return Json::write(Json::object({{u"count"_s, kDayBookings}, {u"deskCount"_s, 0}, {u"list"_s, list}}));
}

QByteArray deskAnswer(int salt) {
    Json list = Json::array({});
    for (int i = 0; i < kDesks; ++i)
        list.append(Json::object({{u"contact"_s, u"王先生"_s}, {u"deskId"_s, i + 1}, {u"id"_s, 1000 + i + salt},
                                  {u"isAboutToExpire"_s, (i + salt) % 7 == 0},
                                  {u"reserveTime"_s, u"2026-12-19 18:30"_s}, {u"seats"_s, 4}, {u"sex"_s, 1},
                                  {u"status"_s, 10}}));
    return Json::write(Json::object({{u"list"_s, list}}));
}

QList<DeskBooking> readDeskBookings(const QByteArray& text) {
    auto read = ReserveDeskStoreDeskListResp::fromJson(*Json::parse(text));
    QList<DeskBooking> list;
    if (read)
        for (const auto& b : read->list) list << std::make_shared<ReserveDeskStoreDeskListItem>(b);
    return list;
}

void BM_ReadDay(benchmark::State& state) {
    const QByteArray text = dayAnswer(0);
    for (auto _ : state) {
        auto page = ReserveDeskOrderListResp::fromJson(*Json::parse(text));
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ReadDay)->Apply(kelo::bench::withMin);

void BM_DesksBookings(benchmark::State& state) {
    const QByteArray text = deskAnswer(0);
    ReserveDeskListResp bookings;
    for (auto _ : state) {
        bookings.setBookings(readDeskBookings(text));
        qint64 found = 0;
        for (qint64 desk = 1; desk <= kDesks; ++desk) found += bookings.bookingOf(desk)->id;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_DesksBookings)->Apply(kelo::bench::withMin);

// The bookings page at the terminal's size, its list filled from an answer.
struct PageFixture {
    ProviderScope scope;
    QWidget window;
    ReserveDeskLs* page;
    PageFixture() {
        KeloScale::setScreenSize({1024, 768});
        scope.attachTo(&window);
        window.resize(1024, 768);
        page = new ReserveDeskLs(&window);
        page->setGeometry(0, 0, 1024, 768);
        window.show();
        QCoreApplication::processEvents();
    }
};

void BM_DayShown(benchmark::State& state) {
    PageFixture f;
    ReserveDeskListRp* rows = f.page->scope()->read(reserveDeskListRpProvider);
    int salt = 0;
    QList<QByteArray> answers;
    for (int i = 0; i < 2; ++i) answers << dayAnswer(i + 1);
    for (auto _ : state) {
        const QByteArray& text = answers[salt++ % 2];
        auto read = ReserveDeskOrderListResp::fromJson(*Json::parse(text));
        rows->total = read->count;
        rows->hasMore = false;
        rows->setState(read->list.value_or(QList<ReserveDeskOrderListItem>{}));
        QCoreApplication::sendPostedEvents();
        f.window.repaint();
    }
    if (f.page->list()->builtItemCount() < 3) state.SkipWithError("the cards were not built");
}
BENCHMARK(BM_DayShown)->Apply(kelo::bench::withMin)->Iterations(20);

// The desk panel's grid of 200 desks, whose bookings arrive.
DeskRecords desks200() {
    DeskRecords desks;
    for (int i = 0; i < kDesks; ++i) {
        auto d = std::make_shared<AssistantDeskItem>();
        d->id = i + 1;
        d->title = u"A%1"_s.arg(i + 1, 3, 10, QLatin1Char('0'));
        d->holdNum = 2 + i % 8;
        desks << d;
    }
    return desks;
}

void BM_DeskBookingsShown(benchmark::State& state) {
    kelo::bench::DeskGridFixture f({1024, 600}, desks200());
    ReserveDeskListResp* bookings = f.scope.read(reserveDeskListRespProvider);
    QList<QByteArray> answers;
    for (int i = 0; i < 2; ++i) answers << deskAnswer(i);
    int round = 0;
    for (auto _ : state) {
        bookings->setBookings(readDeskBookings(answers[round++ % 2]));
        // The grid rebuilds on its queued pass, then the frame is drawn.
        QCoreApplication::processEvents();
        f.grid->repaint();
    }
    if (f.grid->tiles().size() != kDesks) state.SkipWithError("not 200 tiles");
}
BENCHMARK(BM_DeskBookingsShown)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_ReadDay", 5.0},
                                        {"BM_DesksBookings", 10.0},
                                        {"BM_DayShown", 100.0},
                                        {"BM_DeskBookingsShown", 100.0}});
}
