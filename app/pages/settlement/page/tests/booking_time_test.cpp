// The booking time selector: its day labels, when it shows, and the
// drop-down's columns and choices.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/goods/booking_time_selector.h"

using namespace kelo;

namespace {

// Builds one entry of the booking tree. The key is the label and the value is what a choice
// stores. Children nest downwards: a day holds times, and a time holds its finer minutes.
AppBookItem item(const QString& key, const QString& value, QList<AppBookItem> children = {}) {
    AppBookItem i;
    i.key = key;
    i.value = value;
    i.children = std::move(children);
    return i;
}

class BookingTimeTest : public test::SettlementScreenTest {
protected:
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        // The order type is read through `this` on each call, so a test can change `bagType` after
        // the selector is built and have `refresh()` pick it up.
        e.bagOrderType = [this] { return bagType; };
        return e;
    }
    // Puts a whole new answer in place of the old one, so nothing of an earlier offer lingers.
    // Only one side is filled: the dine-in fields or the pickup fields, the other staying at its
    // defaults.
    void offer(qint64 precision, QList<AppBookItem> days, bool eatIn = false) {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        OrderConfirmStore& s = a.data->store;
        if (eatIn) {
            s.canEatInBook = true;
            s.eatInBookData = days;
            s.eatInBookPrecision = precision;
        } else {
            s.canSelffetchBook = true;
            s.selffetchBookData = days;
            s.selffetchBookPrecision = precision;
        }
        confirm->setState(a);
    }
    // The page is the selector's parent, so the returned pointer is good only as long as that page
    // lives.
    BookingTimeSelector* place(BookingTimeType type) {
        auto* page = new QWidget;
        auto* selector = new BookingTimeSelector(type, env(), page);
        selector->setGeometry(20, 100, 336, BookingTimeSelector::rowHeight);
        stack.pushPage(page);
        test::flushDeletes();
        return selector;
    }
    // Rows are counted in child order from 0. A column with too few rows gives null, so `i` must
    // lie within the rows the offer creates.
    static KeloTapArea* rowOf(QWidget* column, int i) {
        const auto rows = column->findChildren<KeloTapArea*>();
        return i < rows.size() ? rows[i] : nullptr;
    }
    // The days are uneven on purpose for the column checks: the first has two times, of which only
    // 12:00 has minutes (12:00 and 12:15), while the second has one time with one minute, 09:30.
    QList<AppBookItem> twoDays() {
        return {item(QStringLiteral("今天"), QStringLiteral("2026-12-17"),
                     {item(QStringLiteral("尽快"), QStringLiteral("now")),
                      item(QStringLiteral("12:00"), QStringLiteral("12:00"),
                           {item(QStringLiteral("12:00"), QStringLiteral("12:00")), item(QStringLiteral("12:15"), QStringLiteral("12:15"))})}),
                item(QStringLiteral("2026-12-18"), QStringLiteral("2026-12-18"),
                     {item(QStringLiteral("09:00"), QStringLiteral("09:00"), {item(QStringLiteral("09:30"), QStringLiteral("09:30"))})})};
    }
    qint64 bagType = 0;
};

}  // namespace

TEST_F(BookingTimeTest, day_labels_and_chosen_texts) {
    struct Case {
        const char* name;
        AppBookItem day;
        const char* zh;
        const char* en;
    };
    const Case cases[] = {
        {"today", item(QStringLiteral("今天"), QStringLiteral("2026-12-17")), "今天", "Today"},
        {"a date keeps its zeros", item(QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05")), "01月05日", "01/05"},
        {"an empty key uses the value", item(QString(), QStringLiteral("2026-12-18")), "12月18日", "12/18"},
        {"any other key as it stands", item(QStringLiteral("明天"), QStringLiteral("x")), "明天", "明天"},
    };
    for (const Case& c : cases) {
        // The locale is one shared setting, so it is set before each label is asked for and put
        // back to Chinese after the loop, which ends in English.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(bookingDayLabel(c.day, BookingTimeType::selfFetch), QString::fromUtf8(c.zh)) << c.name;
        LocaleSettings::instance().setLocale(AppLocale::en);
        EXPECT_EQ(bookingDayLabel(c.day, BookingTimeType::eatIn), QString::fromUtf8(c.en)) << c.name;
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
    const AppBookItem day = item(QStringLiteral("今天"), QStringLiteral("2026-12-17"));
    // A clock time gets the day's value, not its label, in front: 2026-12-17 and 12:00 give
    // "2026-12-17 12:00". The value "now" stands alone even when a day is given, and so does any
    // time without a day.
    EXPECT_EQ(bookingChoiceText(&day, item(QStringLiteral("12:00"), QStringLiteral("12:00"))), QStringLiteral("2026-12-17 12:00"));
    EXPECT_EQ(bookingChoiceText(&day, item(QStringLiteral("尽快"), QStringLiteral("now"))), QStringLiteral("now"));
    EXPECT_EQ(bookingChoiceText(nullptr, item(QStringLiteral("x"), QStringLiteral("09:00"))), QStringLiteral("09:00"));
}

TEST_F(BookingTimeTest, the_selector_shows_for_its_order_type_with_a_non_empty_list) {
    struct Case {
        const char* name;
        BookingTimeType type;
        qint64 bag;
        bool eatInOffer;
        bool empty;
        bool shown;
    };
    // Pickup needs bag type 0 and the dining time is tried with 1. The last row has the right type
    // and its offer switched on, so the empty list alone hides it.
    const Case cases[] = {
        {"takeout pickup", BookingTimeType::selfFetch, 0, false, false, true},
        {"dine-in hides the pickup", BookingTimeType::selfFetch, 1, false, false, false},
        {"dine-in dining time", BookingTimeType::eatIn, 1, true, false, true},
        {"an empty list", BookingTimeType::selfFetch, 0, false, true, false},
    };
    for (const Case& c : cases) {
        offer(1, c.empty ? QList<AppBookItem>{} : twoDays(), c.eatInOffer);
        EXPECT_EQ(bookingSelectorShown(c.type, c.bag, confirm->answer()), c.shown) << c.name;
    }
    EXPECT_FALSE(bookingSelectorShown(BookingTimeType::selfFetch, 0, nullptr)) << "no answer";
}

TEST_F(BookingTimeTest, precision_one_takes_a_time_at_once_and_precision_zero_waits_for_the_minute) {
    answer(test::kConfirmPath, confirmAnswer());
    // With precision 1 the 12:00 row is final although it has children of its own, so the minute
    // column stays away and the tap closes the drop-down.
    offer(1, twoDays());
    BookingTimeSelector* selector = place(BookingTimeType::selfFetch);
    EXPECT_EQ(selector->shownText(), QStringLiteral("立即取餐"));
    test::tap(selector);
    ASSERT_TRUE(selector->isOpen());
    BookingTimePicker* picker = selector->picker();
    EXPECT_EQ(picker->panel()->width(), 336);
    EXPECT_TRUE(picker->showsDays());
    EXPECT_FALSE(picker->showsMinutes());
    test::tap(rowOf(picker->timeColumn(), 1));
    EXPECT_FALSE(selector->isOpen());
    EXPECT_EQ(side.selfFetchBookingTime->state(), QStringLiteral("2026-12-17 12:00"));
    // The choice must reach both the selector's own state and the confirm request; the request is
    // what the next confirm sends.
    EXPECT_EQ(request->state().bookingTime, QStringLiteral("2026-12-17 12:00"));
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"orderType"].toInt(), 0);
    EXPECT_EQ(selector->shownText(), QStringLiteral("2026-12-17 12:00"));
    // The answer of that confirm lands first; the next offer replaces it.
    test::waitFor([&] { return !confirm->answer() || confirm->answer()->store.selffetchBookPrecision != 1 ||
                                confirm->answer()->store.selffetchBookData.size() != 2; },
                  std::chrono::milliseconds(2000));
    test::spin(std::chrono::milliseconds(20));

    offer(0, twoDays());
    test::tap(selector);
    // The picker is fetched again after reopening, because the earlier pointer belongs to the
    // drop-down that was closed.
    picker = selector->picker();
    ASSERT_TRUE(picker->showsMinutes());
    test::tap(rowOf(picker->dayColumn(), 1));
    EXPECT_EQ(selector->dayIndex(), 1);
    // The second day has one time with one finer time.
    ASSERT_TRUE(test::waitFor([&] {
        // The first day has two time rows and the second has one, so a count of 1 shows that the
        // column has been filled again for the new day. The picker is tested for null on each turn
        // of the wait.
        return selector->picker() && selector->picker()->timeColumn()->findChildren<KeloTapArea*>().size() == 1;
    }));
    selector->timeTap(0);
    test::spin(std::chrono::milliseconds(20));
    ASSERT_TRUE(selector->isOpen()) << "a time only moves the highlight";
    ASSERT_TRUE(test::waitFor([&] { return selector->picker()->minuteColumn()->findChildren<KeloTapArea*>().size() == 1; }));
    // The minute completes the choice: the value of day 1 and the finer time 09:30 are joined, and
    // the parent time 09:00 does not appear in the result.
    selector->minuteTap(0);
    EXPECT_FALSE(selector->isOpen());
    EXPECT_EQ(side.selfFetchBookingTime->state(), QStringLiteral("2026-12-18 09:30"));
}

TEST_F(BookingTimeTest, a_single_day_named_today_has_no_day_column_and_a_tap_outside_closes) {
    offer(1, {twoDays().first()});
    BookingTimeSelector* selector = place(BookingTimeType::selfFetch);
    test::tap(selector);
    ASSERT_TRUE(selector->isOpen());
    EXPECT_FALSE(selector->picker()->showsDays());
    // The point lies outside the panel but is sent to the picker itself, which takes clicks around
    // the panel as a wish to close.
    QTest::mouseClick(selector->picker(), Qt::LeftButton, {}, QPoint(900, 650));
    EXPECT_FALSE(selector->isOpen());
    // No time was tapped, so the state is the first time of the only day, and closing leaves it as
    // it is.
    EXPECT_EQ(side.selfFetchBookingTime->state(), QStringLiteral("now"));
}

TEST_F(BookingTimeTest, switching_to_dine_in_hides_the_pickup_selector_and_closes_its_drop_down) {
    offer(1, twoDays());
    BookingTimeSelector* selector = place(BookingTimeType::selfFetch);
    test::tap(selector);
    ASSERT_TRUE(selector->isOpen());
    bagType = 1;
    // The selector is told to look at the order type again. It hides at once, while the drop-down
    // is given time to close.
    selector->refresh();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_TRUE(test::waitFor([&] { return !selector->isOpen(); }));
}

TEST_F(BookingTimeTest, screenshot_of_the_booking_drop_down) {
    offer(0, twoDays());
    // Each run of the lambda pushes a page and opens a drop-down over it, so the stack is popped
    // back to a single route afterwards.
    shootBothLanguages(QStringLiteral("booking_dropdown"), [&] {
        BookingTimeSelector* selector = place(BookingTimeType::selfFetch);
        test::tap(selector);
    });
    while (stack.routeCount() > 1) stack.pop();
}
