// The goods search at the size of a large menu, against its budgets:
//   - building the index (pinyin keys included) of 50,000 goods: <= 45 ms,
//     the fastest of five builds;
//   - every keystroke of typed sequences (pinyin initials, full pinyin,
//     Chinese names, barcodes, each started from an empty field, so the first
//     key is a fresh one-character search) and of single characters typed
//     into an empty field: the 99th percentile of the keystrokes' times
//     <= 2 ms (the lowest of five runs).
// Names have 2 to 12 characters mixing Chinese, Latin letters and digits;
// every goods has a 13-digit barcode. With --check-budgets the program fails
// when a budget is exceeded (run it so on a quiet machine; it is no CTest
// case); --slowest lists the 40 slowest keystrokes of one pass instead.
//   - the pinyin keys of the 50,000 names, as the index makes them for each
//     name, the initials and the full pinyin apart, against pinyin-pro, a
//     widely used pinyin library of JavaScript, converting the same names:
//     the initials at least 100 times as fast. Its figure is the budget
//     (its time over 100), measured by app/utils/pinyin/bench/pinyin_peer.cjs
//     on the same core the same hour: `--names FILE` writes the names, one a
//     line, for it to read. The full pinyin keeps the speed it has.
#include "pages/checkstand/menu/components/search/goods_search_index.h"
#include "utils/pinyin/pinyin.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

using namespace kelo;

const QString kChinese = QStringLiteral(
    "奶茶绿红乌龙咖啡拿铁美式摩卡牛肉鸡腿饭面条米粉汤饺子包子馒头蛋糕面包饼干可乐雪碧橙汁柠檬芒果草莓西瓜葡萄苹果"
    "香蕉椰子抹茶芝士奶盖珍珠布丁椰果仙草红豆烧仙冰热大中小杯份套餐特价招牌经典新品季节限定鲜榨酸辣麻甜咸");
const QString kLatin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

QString randomName(QRandomGenerator& rng) {
    const int len = 2 + int(rng.bounded(11));
    QString name;
    for (int i = 0; i < len; ++i) {
        const quint32 kind = rng.bounded(10);
        if (kind < 7) name += kChinese[qsizetype(rng.bounded(quint32(kChinese.size())))];
        else if (kind < 9) name += kLatin[qsizetype(rng.bounded(quint32(kLatin.size())))];
        else name += QChar(u'0' + char16_t(rng.bounded(10)));
    }
    return name;
}

QString barcode(QRandomGenerator& rng) {
    QString code = QStringLiteral("69");
    for (int i = 0; i < 11; ++i) code += QChar(u'0' + char16_t(rng.bounded(10)));
    return code;
}

const QList<GoodsListStruct>& bigMenu() {
    static const QList<GoodsListStruct> menu = [] {
        QRandomGenerator rng(2024);
        QList<GoodsListStruct> out;
        out.reserve(50000);
        for (int i = 0; i < 50000; ++i) {
            GoodsListStruct g;
            g.id = 100000 + i;
            g.name = randomName(rng);
            g.productSns = QList<QString>{barcode(rng)};
            g.goodsCodes = QList<QString>{QStringLiteral("G%1").arg(i)};
            out.append(std::move(g));
        }
        return out;
    }();
    return menu;
}

// The same menu with 50 of its names (one every 1,000) 10,240 characters
// long: a description pasted into the name, Chinese, English, figures and
// punctuation in turn. Bad input: the same budgets hold.
const QList<GoodsListStruct>& longNamedMenu() {
    static const QList<GoodsListStruct> menu = [] {
        QList<GoodsListStruct> out = bigMenu();
        static const QString description = QStringLiteral(
            " 芝士奶盖四季春 Signature cheese foam on Four Seasons oolong, 鲜榨柠檬 fresh lemon 50% 少冰 less ice; "
            "珍珠波波 brown-sugar pearls (Q弹) · 椰果 coconut jelly + 红豆 red beans — 冷热皆宜 hot or iced, 500ml 大杯 large cup.");
        for (qsizetype i = 0; i < out.size(); i += 1000) {
            QString name = QStringLiteral("招牌奶茶 %1").arg(out[i].id);
            while (name.size() < 10'240) name += description;
            name.truncate(10'240);
            out[i].name = name;
        }
        return out;
    }();
    return menu;
}

// The texts a cashier types, one entry per keystroke; an empty text stands
// for the field cleared before a sequence.
const std::vector<QString>& keystrokes() {
    static const std::vector<QString> keys = [] {
        const QList<GoodsListStruct>& menu = bigMenu();
        QRandomGenerator rng(7);
        std::vector<QString> out;
        const auto typeOut = [&](const QString& whole) {
            out.push_back(QString());
            for (qsizetype n = 1; n <= whole.size(); ++n) out.push_back(whole.left(n));
        };
        for (int i = 0; i < 60; ++i) {
            const GoodsListStruct& g = menu[qsizetype(rng.bounded(quint32(menu.size())))];
            const pinyin::PinyinKeys k = pinyin::keys(g.name);
            typeOut(k.initials.left(6));
            typeOut(k.full.left(12));
            typeOut(g.name.left(4));
            typeOut(g.productSns->first());
        }
        const QString singles = kChinese.left(20) + QStringLiteral("anz19X");
        for (QChar c : singles) {
            out.push_back(QString());
            out.push_back(QString(c));
        }
        return out;
    }();
    return keys;
}

void BM_SearchIndexBuild(benchmark::State& state) {
    const QList<GoodsListStruct>& menu = state.range(0) ? longNamedMenu() : bigMenu();
    for (auto _ : state) {
        GoodsSearchIndex index;
        index.build(menu);
        benchmark::DoNotOptimize(index);
    }
}
// Argument 1: 50 of the names 10,240 characters long.
BENCHMARK(BM_SearchIndexBuild)->Arg(0)->Arg(1)->Apply(kelo::bench::withMin);

// The iteration's time is the 99th percentile of its keystrokes.
void BM_SearchKeystrokeP99(benchmark::State& state) {
    GoodsSearchIndex index;
    index.build(state.range(0) ? longNamedMenu() : bigMenu());
    const std::vector<QString>& keys = keystrokes();
    std::vector<qint64> ns;
    ns.reserve(keys.size());
    std::size_t found = 0;
    for (auto _ : state) {
        ns.clear();
        for (const QString& text : keys) {
            QElapsedTimer t;
            t.start();
            const std::size_t matches = index.search(text).size();
            ns.push_back(t.nsecsElapsed());
            found += matches;
        }
        std::sort(ns.begin(), ns.end());
        state.SetIterationTime(double(ns[ns.size() * 99 / 100]) / 1e9);
    }
    benchmark::DoNotOptimize(found);
    state.counters["keystrokes"] = double(keys.size());
    state.counters["max_ms"] = double(ns.back()) / 1e6;
}
BENCHMARK(BM_SearchKeystrokeP99)->Arg(0)->Arg(1)->Apply(kelo::bench::withMin)->UseManualTime()->Iterations(3);

// Each name's keys made on their own, the way a caller without the index's
// buffers makes them. Argument 0: the initials; 1: the full pinyin.
// The names copied into a list of their own one after the other, as the
// peer's array holds them (and as a goods list read from its text holds its
// names): not scattered among the records the menu was made with.
void BM_PinyinKeys(benchmark::State& state) {
    QStringList names;
    for (const GoodsListStruct& g : bigMenu()) names << QString(g.name.constData(), g.name.size());
    const bool initials = state.range(0) == 0;
    for (auto _ : state) {
        qsizetype letters = 0;
        for (const QString& name : std::as_const(names))
            letters += initials ? pinyin::initials(name).size() : pinyin::full(name).size();
        benchmark::DoNotOptimize(letters);
    }
    state.counters["names"] = double(names.size());
}
BENCHMARK(BM_PinyinKeys)->Arg(0)->Arg(1)->Apply(kelo::bench::withMin);

// pinyin-pro 3.29 on the bench's names, node 20, pinned to one core
// (pinyin_peer.cjs, median of five rounds): the initials of the 50,000
// names in 220 ms and their full pinyin in 187 ms (2027-01-02, load 12-20).
constexpr double kPeerInitialsMs = 220;
constexpr double kPeerFullMs = 187;

const std::map<std::string, double> kBudgetMs = {{"BM_SearchIndexBuild/0", 45},
                                                 {"BM_SearchIndexBuild/1", 45},
                                                 {"BM_SearchKeystrokeP99/0", 2},
                                                 {"BM_SearchKeystrokeP99/1", 2},
                                                 {"BM_PinyinKeys/0", kPeerInitialsMs / 100},
                                                 {"BM_PinyinKeys/1", kPeerFullMs / 35}};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--names") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        for (const GoodsListStruct& g : bigMenu()) file.write(g.name.toUtf8() + '\n');
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--slowest") == 0) {
        GoodsSearchIndex index;
        index.build(bigMenu());
        std::vector<std::tuple<qint64, QString, std::size_t>> t;
        for (const QString& text : keystrokes()) {
            QElapsedTimer e;
            e.start();
            const std::size_t m = index.search(text).size();
            t.emplace_back(e.nsecsElapsed(), text, m);
        }
        std::sort(t.begin(), t.end(), [](auto& a, auto& b) { return std::get<0>(a) > std::get<0>(b); });
        for (int i = 0; i < 40; ++i)
            std::printf("%8.3f ms %6zu  %s\n", std::get<0>(t[i]) / 1e6, std::get<2>(t[i]), qPrintable(std::get<1>(t[i])));
        return 0;
    }
    return kelo::bench::runWithBudgets(argc, argv, kBudgetMs);
}
