// The menu page's scanner input: scanned keys at scanner speed (a test clock)
// resolved against a menu cache of the test's own and the fixture back-end:
// tickets move their order on, barcodes and scale labels add goods or ask
// for the add-goods dialog, and bad codes add nothing.
#include "pages/checkstand/menu/components/scanner/goods_add_or_order_scanner.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "widgets/business/tests/business_test_support.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

constexpr int kScannerGap = 8;   // ms between the keys of a scanner
constexpr int kPersonGap = 400;  // ms between the keys of a person
constexpr KeloCodeScannerTimings kShortTimings{.idleResetMs = 100, .scanTimeoutMs = 400, .submitLockMs = 50};
const QString kTicketPath = QStringLiteral("api/application/v1/mealScreen/incrementOrderStatus");

GoodsDetailModel cachedGoods(qint64 id, const QStringList& productSn, qint64 type = 0,
                             std::optional<qint64> weightUnit = std::nullopt, int specs = 1) {
    GoodsDetailModel g;
    g.id = id;
    g.name = QStringLiteral("商品%1").arg(id);
    g.type = type;
    g.unit = QStringLiteral("份");
    g.productSn = productSn;
    QList<GoodsDetailSpecData> list;
    for (int i = 0; i < specs; ++i) {
        GoodsDetailSpecData s;
        s.specId = id * 10 + i;
        s.price = 10;
        s.stock = 100;
        s.weightUnit = weightUnit;
        list << s;
    }
    g.hasSpec = specs > 1 ? 1 : 0;
    g.spec = list;
    return g;
}

class GoodsScannerTest : public business_test::BusinessTest {
protected:
    void SetUp() override {
        BusinessTest::SetUp();
        auto owned = std::make_shared<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 5ms});
        sale = owned.get();
        scope.overrideWith(checkStandNotifierRiver, owned);
        scope.read(globalNotifierRiver)->cashSettings.scanBarCodeAddGoods = true;
        backend.addRule({.path = kTicketPath, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
        const GoodsDetailModel goods[] = {
            cachedGoods(1, {u"6901234567890"_s}),                  // plain, one spec
            cachedGoods(2, {u"2100001"_s}, 2, 1),                  // weighed, kilograms
            cachedGoods(3, {u"2100002"_s}, 2, 0),                  // weighed, grams
            cachedGoods(4, {u"2100003"_s}, 2, 2),                  // weighed, jin
            cachedGoods(5, {u"6900000000001"_s}, 0, std::nullopt, 2),  // two specs: the dialog
            cachedGoods(6, {u"6999999999999"_s}),                  // cached, not on this menu
            cachedGoods(7, {u"2100007"_s}, 2, 0, 2),               // weighed in grams, two specs
        };
        for (const GoodsDetailModel& g : goods) {
            menu.setGoodsDetail(menu.channel(), g);
            if (g.id == 6) continue;
            GoodsListStruct tile;
            tile.id = g.id;
            tile.name = g.name;
            sale->allGoodsList << tile;
        }
        page = new QWidget;
        scanner = new GoodsAddOrOrderScanner(QStringLiteral("goodsList"), &controller, page, kShortTimings);
        QObject::connect(scanner, &GoodsAddOrOrderScanner::resolved, scanner,
                         [this](ScanOutcome o) { outcomes << o; });
        navigator->pushPage(page, QStringLiteral("/checkstand/menu"));
        test::flushDeletes();
        waitReady();
    }
    void TearDown() override {
        while (navigator->dialogCount() > 0) navigator->pop();
        test::flushDeletes();
        sale->dispose();
        BusinessTest::TearDown();
    }

    void waitReady() {
        ASSERT_TRUE(test::waitFor([&] { return scanner->scanner()->isReady() && scanner->scanner()->hasFocus(); }, 2s));
        scanner->scanner()->setClock([this] { return now; });
    }
    void key(QChar ch, int gapMs) {
        now += gapMs;
        QTest::sendKeyEvent(QTest::Press, scanner->scanner(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, scanner->scanner(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void enter(int gapMs) {
        now += gapMs;
        QTest::keyClick(scanner->scanner(), Qt::Key_Return);
    }
    // A whole scan, and what became of it (none when nothing was resolved).
    std::optional<ScanOutcome> scan(const QString& code, int gapMs = kScannerGap) {
        outcomes.clear();
        now += 2000;
        test::spin(80ms);  // past the previous code's lock
        for (QChar c : code) key(c, gapMs);
        enter(gapMs);
        if (!test::waitFor([&] { return !outcomes.isEmpty(); }, 1s)) return std::nullopt;
        return outcomes.first();
    }
    QList<GoodsCartStruct> cartLines() const { return menu.cartInfo().list; }
    QString toast() const {
        return navigator->overlay()->isToastVisible() ? navigator->overlay()->toastText() : QString();
    }

    KeloMenuDatabase menu;
    CheckStandNotifier* sale = nullptr;
    KeloCodeScannerController controller;
    QWidget* page = nullptr;
    GoodsAddOrOrderScanner* scanner = nullptr;
    qint64 now = 1'000'000;
    QList<ScanOutcome> outcomes;
    QList<double> dialogWeights;
};

TEST_F(GoodsScannerTest, barcodes_and_scale_labels_add_goods_in_their_unit) {
    struct Case {
        const char* why;
        QString code;
        qint64 goodsId;
        double weight;  // in the goods' unit; 0 for none
    };
    const Case cases[] = {
        {"plain barcode", u"6901234567890"_s, 1, 0},  // 13 characters: the first 7 are nobody's, then the whole code
        {"kilogram label", u"2100001005007"_s, 2, 0.5},
        {"gram label", u"2100002005007"_s, 3, 500},
        {"jin label", u"2100003005007"_s, 4, 1},
        {"thousandths stay exact", u"2100002001237"_s, 3, 123},
        {"weight digits that are no number", u"21000010a5007"_s, 2, 0},
        {"control characters are dropped by the input", u"69012\u000134567890"_s, 1, 0},
    };
    for (const Case& c : cases) {
        menu.setCartInfo({});  // each code alone in the cart
        EXPECT_EQ(scan(c.code), ScanOutcome::added) << c.why;
        ASSERT_TRUE(test::waitFor([&] { return cartLines().size() == 1; })) << c.why;
        const GoodsCartStruct& line = cartLines().first();
        EXPECT_EQ(line.goodsId, c.goodsId) << c.why;
        EXPECT_DOUBLE_EQ(line.weightValue, c.weight) << c.why;
    }
    EXPECT_EQ(navigator->dialogCount(), 0);
}

TEST_F(GoodsScannerTest, goods_with_choices_open_the_add_goods_dialog) {
    EXPECT_EQ(scan(u"6900000000001"_s), ScanOutcome::dialogOpened);
    EXPECT_EQ(sale->goodsDetail.id, 5);
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 1; }));
    test::flushDeletes();
    EXPECT_TRUE(qobject_cast<GoodsAddDialog*>(navigator->topRoute()));
    EXPECT_TRUE(cartLines().isEmpty());
    navigator->pop();
    test::flushDeletes();
    controller.requestFocus();  // as the page does when a dialog closes
    ASSERT_TRUE(test::waitFor([&] { return scanner->scanner()->hasFocus(); }));
    // A label of a weighed goods with choices hands its weight on, in grams.
    scanner->setDialogOpener([this](QWidget*, double weight) { dialogWeights << weight; });
    EXPECT_EQ(scan(u"2100007005007"_s), ScanOutcome::dialogOpened);
    EXPECT_EQ(dialogWeights, QList<double>{500});
    EXPECT_EQ(sale->goodsDetail.id, 7);
    EXPECT_DOUBLE_EQ(sale->goodsWeight, 500);
}

TEST_F(GoodsScannerTest, tickets_move_their_order_on_and_add_nothing) {
    // A ticket, in any case and with a further key, even with goods scanning
    // on; the scanners' "https;//" is repaired first.
    EXPECT_EQ(scan(u"https;//t.example/ticket?OrderId=123&x=1"_s), ScanOutcome::ticket);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kTicketPath).size() == 1; }));
    EXPECT_EQ(backend.requestsTo(kTicketPath).last().body, QByteArray(R"({"orderId":123})"));
    // An order id that is no whole number sends nothing and adds nothing.
    EXPECT_EQ(scan(u"http://t.example/?orderid=12ab"_s), ScanOutcome::ticket);
    test::spin(100ms);
    EXPECT_EQ(backend.requestsTo(kTicketPath).size(), 1);
    EXPECT_TRUE(cartLines().isEmpty());

    // Goods scanning off: goods codes are ignored without a word, tickets work.
    scope.read(globalNotifierRiver)->cashSettings.scanBarCodeAddGoods = false;
    EXPECT_EQ(scan(u"6901234567890"_s), ScanOutcome::ignored);
    EXPECT_EQ(scan(u"x?ORDERID=77"_s), ScanOutcome::ticket);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kTicketPath).size() == 2; }));
    test::spin(50ms);
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_EQ(toast(), QString());
}

TEST_F(GoodsScannerTest, bad_codes_add_nothing) {
    struct Case {
        const char* why;
        QString code;
        std::optional<ScanOutcome> outcome;  // none: the scanner never hands it on
        QString toast;
    };
    const QString invalid = t().services.menuDatabase.invalidBarcode;
    const Case cases[] = {
        {"unknown code", u"123456"_s + u"7"_s, ScanOutcome::notFound, invalid},
        {"300 characters", QString(300, u'8'), ScanOutcome::notFound, invalid},
        {"only control characters and an unknown code", u"\u0001\u0002123456789"_s, ScanOutcome::notFound, invalid},
        {"cached but not on this menu", u"6999999999999"_s, ScanOutcome::notFound, QString()},
        {"too few keys", u"690123"_s, std::nullopt, t().feedback.scanFailedRetry},
    };
    for (const Case& c : cases) {
        navigator->overlay()->hideToast();
        EXPECT_EQ(scan(c.code), c.outcome) << c.why;
        if (!c.outcome) test::spin(50ms);
        EXPECT_EQ(toast(), c.toast) << c.why;
    }
    // Typed by a person, slowly: refused by the scanner with its toast.
    navigator->overlay()->hideToast();
    EXPECT_EQ(scan(u"6901234567890"_s, kPersonGap), std::nullopt);
    EXPECT_EQ(toast(), t().feedback.scanFailedRetry);
    // A burst that never ends with Enter resolves nothing.
    outcomes.clear();
    for (QChar c : u"6901234567890"_s) key(c, kScannerGap);
    test::spin(150ms);
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_EQ(navigator->dialogCount(), 0);
}

// The left panel changes while a code is being scanned (the cashier tapped a
// category, a search answered): the hidden input stays and the code is read
// whole; a flood of panel changes between the keys changes nothing of that.
TEST_F(GoodsScannerTest, a_panel_change_during_a_scan_keeps_the_input_and_reads_the_code_whole) {
    struct Case {
        const char* name;
        int changes;  // panel changes after each key
    } cases[] = {{"one change halfway", 1}, {"a flood of changes", 200}};
    const QStringList keys{u"searchList"_s, u"goodsList"_s};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointer<KeloCodeScanner> first = scanner->scanner();
        outcomes.clear();
        now += 2000;
        test::spin(80ms);
        const QString code = u"6901234567890"_s;
        int flips = 0;
        for (int i = 0; i < code.size(); ++i) {
            key(code[i], kScannerGap);
            if (c.changes == 1 && i != code.size() / 2) continue;
            for (int n = 0; n < c.changes; ++n) scanner->setKey(keys[flips++ % 2]);
            test::flushDeletes();
        }
        ASSERT_TRUE(first) << "the hidden input was made anew";
        EXPECT_EQ(scanner->scanner(), first.data());
        EXPECT_TRUE(first->hasFocus());
        enter(kScannerGap);
        ASSERT_TRUE(test::waitFor([&] { return !outcomes.isEmpty(); }, 1s)) << "the code was dropped";
        EXPECT_EQ(outcomes.first(), ScanOutcome::added);
        scanner->setKey(u"goodsList"_s);
    }
    qint64 added = 0;
    for (const GoodsCartStruct& line : cartLines()) added += line.number;
    EXPECT_EQ(added, 2) << "each scan read whole added its goods once";
}

// A new panel that took the focus gives it back to the scanner.
TEST_F(GoodsScannerTest, a_new_panel_key_gives_the_focus_back_to_the_input) {
    auto* field = new QLineEdit(page);
    field->show();
    field->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));
    scanner->setKey(QStringLiteral("searchList"));
    ASSERT_TRUE(test::waitFor([&] { return scanner->scanner()->hasFocus(); }));
    EXPECT_EQ(scan(u"6901234567890"_s), ScanOutcome::added);
}

TEST(ScannedGoodsCode, reads_scale_labels) {
    struct Case {
        QString code;
        QString productSn;
        qint64 grams;
        bool label;
    };
    const Case cases[] = {
        {u"2100001005007"_s, u"2100001"_s, 500, true},  {u"2100001999999"_s, u"2100001"_s, 99999, true},
        {u"2100001-05007"_s, u"2100001"_s, 0, true},    {u"2100001 0500x"_s, u"2100001"_s, 0, true},
        {u"210000100500"_s, u"210000100500"_s, 0, false}, {u"21000010050071"_s, u"21000010050071"_s, 0, false},
        {QString(), QString(), 0, false},
    };
    for (const Case& c : cases) {
        const ScannedGoodsCode r = readScannedGoodsCode(c.code);
        EXPECT_EQ(r.productSn, c.productSn) << c.code.toStdString();
        EXPECT_EQ(r.weightGrams, c.grams) << c.code.toStdString();
        EXPECT_EQ(r.isScaleLabel, c.label) << c.code.toStdString();
    }
    EXPECT_DOUBLE_EQ(scaleLabelWeightInUnit(123, 0), 123);
    EXPECT_DOUBLE_EQ(scaleLabelWeightInUnit(123, 1), 0.123);
    EXPECT_DOUBLE_EQ(scaleLabelWeightInUnit(123, 2), 0.246);
    EXPECT_DOUBLE_EQ(scaleLabelWeightInUnit(123, 3), 0.123);
    EXPECT_DOUBLE_EQ(scaleLabelWeightInUnit(123, std::nullopt), 0.123);
}

}  // namespace
