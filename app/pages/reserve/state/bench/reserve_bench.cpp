// The bookings as they arrive, against their budgets (the fastest of five
// runs): a day of 25 bookings read from the answer's text <= 5 ms, and the
// bookings of 200 desks read and matched to each desk the panel shows
// <= 10 ms. With --check-budgets the program fails when a budget is exceeded
// (run it so on a quiet machine; it is no CTest case).
#include "pages/reserve/state/reserve_desk_state.h"

#include "bench_budgets.h"

#include <QCoreApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

QByteArray dayAnswer() {
    Json list = Json::array({});
    for (int i = 0; i < 25; ++i)
        list.append(Json::object({{u"area"_s, u"大厅"_s}, {u"clientTypeText"_s, u"收银台"_s}, {u"contact"_s, u"王先生"_s},
                                  {u"createTime"_s, u"2026-12-18 15:20:00"_s}, {u"id"_s, i + 1}, {u"memberId"_s, 0},
                                  {u"memberMobile"_s, u""_s}, {u"memberNickname"_s, u""_s}, {u"mobile"_s, u"13800138000"_s},
                                  {u"reserveTime"_s, u"2026-12-19 18:30"_s}, {u"seats"_s, 4}, {u"status"_s, 10},
                                  {u"storeName"_s, u"演示门店"_s}, {u"deskName"_s, u"A01"_s}, {u"existGoods"_s, i % 2 == 0}}));
    return Json::write(Json::object({{u"count"_s, 25}, {u"deskCount"_s, 0}, {u"list"_s, list}}));
}

QByteArray deskAnswer(int desks) {
    Json list = Json::array({});
    for (int i = 0; i < desks; ++i)
        list.append(Json::object({{u"contact"_s, u"王先生"_s}, {u"deskId"_s, i + 1}, {u"id"_s, 1000 + i},
                                  {u"isAboutToExpire"_s, i % 7 == 0}, {u"reserveTime"_s, u"2026-12-19 18:30"_s},
                                  {u"seats"_s, 4}, {u"sex"_s, 1}, {u"status"_s, 10}}));
    return Json::write(Json::object({{u"list"_s, list}}));
}

void BM_ReadDay(benchmark::State& state) {
    const QByteArray text = dayAnswer();
    for (auto _ : state) {
        auto json = Json::parse(text);
        auto page = ReserveDeskOrderListResp::fromJson(*json);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ReadDay)->Apply(kelo::bench::withMin);

void BM_DesksBookings(benchmark::State& state) {
    const QByteArray text = deskAnswer(200);
    ReserveDeskListResp bookings;
    for (auto _ : state) {
        auto read = ReserveDeskStoreDeskListResp::fromJson(*Json::parse(text));
        QList<DeskBooking> list;
        for (const auto& b : read->list) list << std::make_shared<ReserveDeskStoreDeskListItem>(b);
        bookings.setBookings(std::move(list));
        qint64 found = 0;
        for (qint64 desk = 1; desk <= 200; ++desk) found += bookings.bookingOf(desk)->id;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_DesksBookings)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_ReadDay", 5.0}, {"BM_DesksBookings", 10.0}});
}
