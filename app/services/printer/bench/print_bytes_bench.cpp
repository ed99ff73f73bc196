// Byte generation budgets: a 40-line Chinese receipt under 0.2 ms, and from
// its job's body (the JSON text of its items, read first) under 8.5 µs, a
// twentieth of esc-pos-encoder with iconv-lite making the same receipt on one
// core of the machine measured (about 170 µs a receipt: print_bytes_peer.cjs
// beside this file, run the same hour on the same core; see
// docs/benchmarks.md); with one QR code within 5 ms; a 1000 × 1000 picture
// reduced to a 575-dot raster within 30 ms; a label with 10 items and a
// 320 × 240 bitmap within 10 ms (the fastest of five runs; with
// --check-budgets the program fails when a budget is exceeded).
#include "services/printer/kelo_print_data_processor.h"
#include "utils/json/model.h"

#include "bench_budgets.h"

#include <QImage>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

using namespace kelo;

PrintInfoItemFromMqtt text(const QString& value) {
    PrintInfoItemFromMqtt item;
    item.open = true;
    item.value = value;
    item.x = 10;
    item.y = 20;
    return item;
}

QList<PrintInfoItemFromMqtt> receipt(bool withQr) {
    QList<PrintInfoItemFromMqtt> items;
    for (int i = 0; i < 40; ++i) {
        auto item = text(QStringLiteral("珍珠奶茶（大杯） x%1      ￥12.50").arg(i));
        item.fontSize = i % 4;
        item.center = i % 3;
        items.append(item);
    }
    if (withQr) {
        auto qr = text(QStringLiteral("https://kelo.example/order/2026121700012345?store=345"));
        qr.isQR = true;
        items.append(qr);
    }
    return items;
}

void escReceiptOf(benchmark::State& state, bool withQr) {
    const auto items = receipt(withQr);
    for (auto _ : state) {
        auto bytes = esc_printer::printDataGet(1, 1, {}, {}, items, {});
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_EscReceipt(benchmark::State& state) { escReceiptOf(state, false); }
BENCHMARK(BM_EscReceipt)->Apply(kelo::bench::withMin);

// A pushed job's whole receipt: its body read into items, then the bytes.
void BM_EscReceiptFromJob(benchmark::State& state) {
    QByteArray body("[");
    for (const PrintInfoItemFromMqtt& item : receipt(false)) {
        if (body.size() > 1) body.append(',');
        body.append(json::toText(item));
    }
    body.append(']');
    const QString text = QString::fromUtf8(body);
    for (auto _ : state) {
        auto items = print_data::itemsOf(text);
        if (!items) {
            state.SkipWithError("the body does not read");
            return;
        }
        auto bytes = esc_printer::printDataGet(1, 1, {}, {}, *items, {});
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EscReceiptFromJob)->Apply(kelo::bench::withMin);

void BM_EscReceiptWithQr(benchmark::State& state) { escReceiptOf(state, true); }
BENCHMARK(BM_EscReceiptWithQr)->Apply(kelo::bench::withMin);

void BM_ReceiptPicture(benchmark::State& state) {
    QImage picture(1000, 1000, QImage::Format_ARGB32);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) picture.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255));
    for (auto _ : state) {
        auto raster = printer_image::escRasterOf(picture, 72);
        benchmark::DoNotOptimize(raster);
    }
}
BENCHMARK(BM_ReceiptPicture)->Apply(kelo::bench::withMin);

void BM_LabelWithBitmap(benchmark::State& state) {
    QList<PrintInfoItemFromMqtt> items;
    for (int i = 0; i < 9; ++i) items.append(text(QStringLiteral("标签内容 Label line %1 效期 2026-12-31").arg(i)));
    auto bitmap = text(QStringLiteral("https://img.example/logo.png"));
    bitmap.isIMG = true;
    bitmap.w = 320;
    bitmap.h = 240;
    items.append(bitmap);
    QImage picture(320, 240, QImage::Format_ARGB32);
    picture.fill(Qt::gray);
    const PrintPictures pictures{{bitmap.value, picture}};
    for (auto _ : state) {
        auto bytes = tsc_printer::printDataGet(0, 1, 10, items, pictures);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LabelWithBitmap)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    // The engine's diagnostic lines (the letter spacing of every receipt)
    // would be timed with the bytes; the budgets are for the bytes alone.
    QLoggingCategory::setFilterRules(QStringLiteral("kelo.printer.debug=false\nkelo.printer.info=false"));
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_EscReceipt", 0.2},
                                        {"BM_EscReceiptFromJob", 0.0085},
                                        {"BM_EscReceiptWithQr", 5.0},
                                        {"BM_ReceiptPicture", 30.0},
                                        {"BM_LabelWithBitmap", 10.0}});
}
