#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_route_stack.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

constexpr int kScannerGap = 8;   // ms between the keys of a scanner
constexpr int kPersonGap = 400;  // ms between the keys of a person

// Key gaps come from the test's clock; the timers run short.
constexpr KeloCodeScannerTimings kShortTimings{.idleResetMs = 100, .scanTimeoutMs = 400, .submitLockMs = 150};
constexpr auto kPastIdle = 200ms;
constexpr auto kPastLock = 250ms;

// A scanner on a page of a route stack, fed with key presses whose times come
// from a clock the test moves.
class ScannerTest : public ::testing::Test {
protected:
    void open(int minFastKeys = 10, KeloCodeScannerTimings timings = kShortTimings) {
        stack_ = std::make_unique<KeloRouteStack>();
        auto* page = new QWidget;
        KeloCodeScannerSpec spec{.onScan = [this](const QString& c) { scans_ << c; },
                                 .onInput = [this](const QString& b) { inputs_ << b; },
                                 .onScanTimeout = [this] { ++timeouts_; },
                                 .minFastKeys = minFastKeys,
                                 .controller = &controller_,
                                 .timings = timings};
        scanner_ = new KeloCodeScanner(spec, page);
        scanner_->setClock([this] { return now_; });
        stack_->pushPage(page, "/checkstand");
        test::showWindow(stack_.get());
    }
    void waitReady() { ASSERT_TRUE(test::waitFor([&] { return scanner_->isReady(); }, 2s)); }
    void key(const QString& ch, int gapMs) {
        now_ += gapMs;
        QTest::keyClick(scanner_, ch.at(0).toLatin1());
    }
    void type(const QString& text, int gapMs) {
        for (QChar c : text) key(QString(c), gapMs);
    }
    void enter(int gapMs) {
        now_ += gapMs;
        QTest::keyClick(scanner_, Qt::Key_Return);
    }
    void scan(const QString& code) {
        now_ += 2000;  // a pause before every scan
        type(code, kScannerGap);
        enter(kScannerGap);
    }
    QString toast() const { return stack_->overlay()->isToastVisible() ? stack_->overlay()->toastText() : QString(); }

    KeloCodeScannerController controller_;
    std::unique_ptr<KeloRouteStack> stack_;
    KeloCodeScanner* scanner_ = nullptr;
    qint64 now_ = 1'000'000;
    QStringList scans_;
    QStringList inputs_;
    int timeouts_ = 0;
};

}  // namespace

TEST_F(ScannerTest, a_code_at_scanner_speed_is_reported_once) {
    open(10);
    waitReady();
    EXPECT_TRUE(scanner_->hasFocus());
    type("690123456789", kScannerGap);
    EXPECT_EQ(scanner_->fastCount(), 11);
    enter(kScannerGap);  // 11 fast characters and a fast Enter: 12 > 10
    EXPECT_EQ(scans_, QStringList{"690123456789"});
    EXPECT_EQ(inputs_.last(), "690123456789");
    EXPECT_EQ(scanner_->buffer(), "");
    EXPECT_EQ(timeouts_, 0);
    EXPECT_EQ(toast(), "");
}

TEST_F(ScannerTest, the_same_code_typed_by_hand_is_a_failed_scan) {
    open(10);
    waitReady();
    type("690123456789", kPersonGap);
    enter(kPersonGap);
    EXPECT_TRUE(scans_.isEmpty());
    EXPECT_EQ(toast(), "扫码失败，请重试");
    EXPECT_EQ(timeouts_, 1);
    EXPECT_EQ(scanner_->buffer(), "");
}

TEST_F(ScannerTest, exactly_the_minimum_of_fast_keys_is_no_scan) {
    open(6);
    waitReady();
    scan("123456");  // 5 fast characters and the Enter: 6, not above 6
    EXPECT_TRUE(scans_.isEmpty());
    EXPECT_EQ(toast(), "扫码失败，请重试");
    scan("1234567");
    EXPECT_EQ(scans_, QStringList{"1234567"});  // nothing of the first is left
}

TEST_F(ScannerTest, a_burst_that_began_before_the_screen_is_dropped) {
    // A real burst runs on through the warm-up without a pause: no idle reset may cut it here.
    KeloCodeScannerTimings timings = kShortTimings;
    timings.idleResetMs = 2000;
    open(6, timings);
    type("ABCDE", kScannerGap);  // still warming up: this burst was running already
    waitReady();
    type("FGHIJ", kScannerGap);
    enter(kScannerGap);
    EXPECT_TRUE(scans_.isEmpty());
    EXPECT_EQ(toast(), "");
    scan("CODE12345");
    EXPECT_EQ(scans_, QStringList{"CODE12345"});
}

TEST_F(ScannerTest, urls_get_their_colon_back_and_a_second_scan_within_a_second_is_dropped) {
    EXPECT_EQ(KeloCodeScanner::repairUrl("https;//pay.example/q;//x"), "https://pay.example/q;//x");
    EXPECT_EQ(KeloCodeScanner::repairUrl("http;//a"), "http://a");
    EXPECT_EQ(KeloCodeScanner::repairUrl("x;//y"), "x;//y");
    open(6);
    waitReady();
    scan("https;//m.example/o;//1");
    scan("6901234567890");
    EXPECT_EQ(scans_, QStringList{"https://m.example/o;//1"});
    test::spin(kPastLock);
    scan("6901234567890");
    EXPECT_EQ(scans_.size(), 2);
}

TEST_F(ScannerTest, leftovers_never_prefix_the_next_scan) {
    open(6);
    waitReady();
    // An unfinished burst, then half a second of silence.
    type("XYZ", kScannerGap);
    test::spin(kPastIdle);
    EXPECT_EQ(scanner_->buffer(), "");
    type("111111111", kScannerGap);
    enter(kScannerGap);
    test::spin(kPastLock);
    // A person's keys shortly before a scan (a pause shorter than the idle
    // reset, longer than a scanner's).
    now_ += 1000;
    type("ab", kPersonGap);
    now_ += 350 - kScannerGap;
    type("222222222", kScannerGap);
    enter(kScannerGap);
    test::spin(kPastLock);
    // A burst of spaces that Enter ignores.
    now_ += 1000;
    type("        ", kScannerGap);
    enter(kScannerGap);
    scan("333333333");
    EXPECT_EQ(scans_, (QStringList{"111111111", "222222222", "333333333"}));
}

TEST_F(ScannerTest, an_unfinished_scan_is_reported_after_the_time_out) {
    EXPECT_EQ(KeloCodeScannerTimings{}.scanTimeoutMs, 5000);
    open(6);
    waitReady();
    type("12345", kScannerGap);
    test::spin(kPastIdle);  // the idle reset empties the buffer, the report still comes
    EXPECT_EQ(timeouts_, 0);
    ASSERT_TRUE(test::waitFor([&] { return timeouts_ == 1; }, 2s));
    EXPECT_EQ(scanner_->buffer(), "");
    EXPECT_TRUE(scans_.isEmpty());
}

TEST_F(ScannerTest, the_controller_gives_the_focus_back) {
    KeloCodeScannerController unbound;
    unbound.requestFocus();  // nothing happens
    EXPECT_FALSE(unbound.isBound());
    open(6);
    waitReady();
    EXPECT_TRUE(controller_.isBound());
    auto* other = new QWidget(stack_->currentPage());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    ASSERT_FALSE(scanner_->hasFocus());
    controller_.requestFocus();
    EXPECT_TRUE(scanner_->hasFocus());

    KeloCodeScannerController next;
    scanner_->setController(&next);
    EXPECT_FALSE(controller_.isBound());
    EXPECT_TRUE(next.isBound());
    delete scanner_;
    EXPECT_FALSE(next.isBound());
}
