// The goods-booking date dialog: the Sunday-first calendar with its leading
// and trailing days, only offered days selectable, slots of the chosen day,
// the chosen slot kept, and the change sent once a day and a slot are chosen.
#include "order_widgets_test_support.h"
#include "pages/order/widgets/delivery/goods_booking_dialog.h"
#include "support/cashier.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_tap_area.h"

namespace kelo::test {
namespace {

// Drives the goods-booking dialog from its static calendar helpers up to the request it sends. The
// calendar tests call paddedDays and dateKey with no dialog on screen. The dialog tests open one
// over the fixture's page with a fixed today, choose a day and then a slot, confirm, and compare
// the body recorded by the fake backend. The closing result reaches the fixture through a
// callback, so a test has to see closed turn true before it reads result.
const QString kBookingPath = QStringLiteral("api/order/v1/order/updateGoodsBookingDate");

// Only the id and the offered days are filled in. The id comes back as orderId in the body the
// tests compare, so changing 9001 means changing those literals too.
OrderDetailModel bookingOrder(QList<OrderDetailGoodsBookingTime> times) {
    OrderDetailModel o;
    o.id = 9001;
    o.goodsBookingTime = std::move(times);
    return o;
}

using Cell = GoodsBookingDialog::OrderDetailGoodsBookingTime;

// Year and month are numbers, but the day is text already, so it goes in together with the
// position. Nothing is padded: 23 February in the March sheet reads "2025-2-23/prev", unlike the
// padded keys the offered days use.
QString cellText(const Cell& c) {
    return QStringLiteral("%1-%2-%3/%4").arg(c.year).arg(c.month).arg(c.day, c.position);
}

TEST(GoodsBookingCalendar, months_start_on_sunday_and_end_on_saturday) {
    // leading and trailing count the cells borrowed from the neighbouring months; first and last
    // are the outermost cells as cellText writes them.
    struct Case {
        int year;
        int month;
        int leading;
        QString first;
        int trailing;
        QString last;
    };
    const QList<Case> cases{
        // 1 March 2025 is a Saturday; 1 April a Tuesday.
        {2025, 3, 6, QStringLiteral("2025-2-23/prev"), 5, QStringLiteral("2025-4-5/next")},
        // 1 June 2025 is a Sunday: a full leading row of May.
        {2025, 6, 7, QStringLiteral("2025-5-25/prev"), 5, QStringLiteral("2025-7-5/next")},
        // 1 September 2025 is a Monday: six trailing days.
        {2025, 8, 5, QStringLiteral("2025-7-27/prev"), 6, QStringLiteral("2025-9-6/next")},
        // Across the year both ways.
        {2025, 12, 1, QStringLiteral("2025-11-30/prev"), 3, QStringLiteral("2026-1-3/next")},
        {2026, 1, 4, QStringLiteral("2025-12-28/prev"), 0, QStringLiteral("2026-1-31/current")},
        // February of a leap year, starting on a Thursday.
        {2024, 2, 4, QStringLiteral("2024-1-28/prev"), 2, QStringLiteral("2024-3-2/next")},
    };
    for (const Case& c : cases) {
        // An empty offer is passed on purpose: the padding must not depend on it, and the loop
        // below can then expect every cell to be disabled.
        const auto cells = GoodsBookingDialog::paddedDays(c.year, c.month, {});
        const QString name = QStringLiteral("%1-%2").arg(c.year).arg(c.month);
        const int days = QDate(c.year, c.month, 1).daysInMonth();
        // For March 2025 this is 6 + 31 + 5 = 42, six whole weeks; for January 2026 it is 4 + 31 +
        // 0 = 35. A wrong size ends the test here, before first(), last() and the index arithmetic
        // below rely on it.
        ASSERT_EQ(cells.size(), c.leading + days + c.trailing) << name.toStdString();
        EXPECT_EQ(cells.size() % 7, 0) << name.toStdString();
        EXPECT_EQ(cellText(cells.first()), c.first) << name.toStdString();
        EXPECT_EQ(cellText(cells.last()), c.last) << name.toStdString();
        for (int i = 0; i < cells.size(); ++i) {
            // The current month is one unbroken run after the leading cells: for March 2025
            // indexes 6 to 36, with 0 to 5 in February and 37 to 41 in April.
            const bool inMonth = i >= c.leading && i < c.leading + days;
            EXPECT_EQ(cells[i].isCurrentMonth, inMonth) << name.toStdString() << " cell " << i;
            EXPECT_TRUE(cells[i].disabled) << "nothing offered";
            // Column 0 is a Sunday.
            EXPECT_EQ(QDate(cells[i].year, cells[i].month, cells[i].day.toInt()).dayOfWeek() % 7, i % 7);
        }
        // The last leading cell must be the day just before the first, so the borrowed days run on
        // without a gap: index 5 of the March sheet is 28 February. The guard keeps a month
        // without leading days from reading index -1.
        if (c.leading > 0) {
            EXPECT_EQ(cells[c.leading - 1].day.toInt(), QDate(c.year, c.month, 1).addDays(-1).day());
        }
    }
}

TEST(GoodsBookingCalendar, only_offered_dates_are_enabled_by_their_padded_key) {
    // Two days inside March, one that only shows as a trailing cell of the March sheet, and one
    // whose key is not padded.
    const QList<OrderDetailGoodsBookingTime> offered{{QStringLiteral("2025-03-07"), {}},
                                                     {QStringLiteral("2025-03-12"), {}},
                                                     {QStringLiteral("2025-04-01"), {}},
                                                     {QStringLiteral("2025-3-20"), {}}};  // unpadded: never matches
    const auto cells = GoodsBookingDialog::paddedDays(2025, 3, offered);
    QStringList enabled;
    for (const Cell& c : cells)
        if (!c.disabled) enabled << cellText(c);
    // 1 April is enabled although it belongs to the next month, so an offered day can be picked
    // from the borrowed cells too. 20 March is missing because its key is "2025-03-20", which
    // "2025-3-20" does not equal.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("2025-3-7/current"), QStringLiteral("2025-3-12/current"),
                                    QStringLiteral("2025-4-1/next")}));
    // Month and day are both padded to two digits, and a part that already has two stays as it is.
    EXPECT_EQ(GoodsBookingDialog::dateKey(2025, 3, u"7"), QStringLiteral("2025-03-07"));
    EXPECT_EQ(GoodsBookingDialog::dateKey(2025, 11, u"12"), QStringLiteral("2025-11-12"));
}

class GoodsBookingDialogTest : public OrderWidgetTest {
protected:
    // today is fixed at 10 March 2025, which decides the month the calendar opens on and the day
    // number that gets the today look; with the real date the expected cells would move. closed is
    // reset because a test may open a second dialog, while result keeps its old value until the
    // next closing.
    GoodsBookingDialog* open(const OrderDetailModel& order, QDate today = QDate(2025, 3, 10)) {
        closed = false;
        auto* d = new GoodsBookingDialog(order, today);
        KeloNavigator::showDialog(stack.currentPage(), d).then(&receiver, [this](const QVariant& r) {
            result = toDialogResult(r);
            closed = true;
        });
        spin(std::chrono::milliseconds(50));
        return d;
    }
    // Searches only the sheet now shown, comparing month and unpadded day text, and gives -1 when
    // the day is not on it. The year can be left out because one sheet never holds the same month
    // of two years. An index goes stale once the dialog shows another month.
    int indexOf(GoodsBookingDialog* d, int month, int day) {
        for (int i = 0; i < d->cells().size(); ++i)
            if (d->cells()[i].month == month && d->cells()[i].day == QString::number(day)) return i;
        return -1;
    }
    // The cells have no widgets of their own, so the tap is aimed at the middle of the cell's
    // rectangle on the grid. This takes the real input path, where d->tapCell would call the
    // dialog directly.
    void tapCellOnScreen(GoodsBookingDialog* d, int index) {
        clickLockRelease();
        tap(d->grid(), d->grid()->cellRect(index).center());
    }
    DialogResult result;
    bool closed = false;
};

// Seen from March 2025: 28 February is a leading cell, 12 March has two slots, 14 March has one,
// and 11 March is left out so that a day nobody offers can be tapped.
const QList<OrderDetailGoodsBookingTime> kOffered{
    {QStringLiteral("2025-02-28"), {QStringLiteral("09:00-10:00")}},
    {QStringLiteral("2025-03-12"), {QStringLiteral("10:00-11:00"), QStringLiteral("14:00-15:00")}},
    {QStringLiteral("2025-03-14"), {QStringLiteral("16:00-17:00")}},
};

TEST_F(GoodsBookingDialogTest, a_day_then_a_slot_is_sent_and_closes_with_true) {
    // The rule has no limit on its uses, so it accepts both of the changes sent below.
    backend.addRule({.method = "POST", .path = kBookingPath, .body = Json::object({{"code", 0}, {"msg", ""}})});
    auto* d = open(bookingOrder(kOffered));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->shownMonth(), 3);
    EXPECT_EQ(d->shownYear(), 2025);
    // The key is built from year 0, month 0 and an empty day; only the month is padded, which
    // gives "0-00-".
    EXPECT_EQ(d->chosenDate(), QStringLiteral("0-00-")) << "nothing chosen";
    tapCellOnScreen(d, indexOf(d, 3, 11));  // not offered
    EXPECT_TRUE(d->timeSlots().isEmpty());
    tapCellOnScreen(d, indexOf(d, 3, 12));
    EXPECT_EQ(d->timeSlots(), (QStringList{QStringLiteral("10:00-11:00"), QStringLiteral("14:00-15:00")}));
    EXPECT_EQ(d->cellLook(indexOf(d, 3, 12)), GoodsBookingDialog::CellLook::chosen);
    // 14 March is offered but not picked, so it must look plain, neither chosen nor unavailable.
    EXPECT_EQ(d->cellLook(indexOf(d, 3, 14)), GoodsBookingDialog::CellLook::plain);
    ASSERT_NE(d->slotBox(1), nullptr);
    tapNow(d->slotBox(1));
    EXPECT_EQ(d->chosenSlot(), QStringLiteral("14:00-15:00"));
    ASSERT_FALSE(d->footer()->confirmButton()->isButtonDisabled());
    tapNow(d->footer()->confirmButton());
    // Confirm stays a plain button while the change goes: a second tap sends
    // the same choice again, which sets the order's day and slot once more.
    EXPECT_FALSE(d->footer()->confirmButton()->isButtonDisabled()) << "not greyed while the change goes";
    // Tapped before the first answer is waited for, so two changes are under way at once.
    tapNow(d->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result, DialogResult(1));
    // The first answer closes the dialog, so the second request is counted separately; both have
    // to reach the backend.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kBookingPath).size() == 2; }));
    spin(std::chrono::milliseconds(100));  // the second answer finds the dialog gone
    EXPECT_EQ(result, DialogResult(1));
    // The bytes are compared whole, so the order of the keys matters as well as their values. The
    // day goes out in the padded form of the offer.
    EXPECT_EQ(lastBody(kBookingPath),
              QByteArray(R"({"goodsBookingDate":"2025-03-12","goodsBookingTimeInterval":"14:00-15:00","orderId":9001})"));
}

TEST_F(GoodsBookingDialogTest, a_refused_change_keeps_the_dialog_open_for_another_try) {
    backend.addRule({.method = "POST", .path = kBookingPath, .body = Json::object({{"code", 0}, {"msg", ""}})});
    // The rule added last answers first.
    backend.addRule({.method = "POST", .path = kBookingPath, .body = Json::object({{"code", 500}, {"msg", "full"}}), .times = 1});
    auto* d = open(bookingOrder(kOffered));
    d->tapCell(indexOf(d, 3, 14));
    d->tapSlot(0);
    d->confirm();
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kBookingPath).size() == 1; }));
    // The count above only shows that the request went out; this pause lets the refusal arrive
    // before the dialog is checked for still being open.
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(d->footer()->confirmButton()->isButtonDisabled());
    d->confirm();
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(backend.requestsTo(kBookingPath).size(), 2);
}

TEST_F(GoodsBookingDialogTest, the_chosen_slot_and_day_number_stay_across_days_and_months) {
    auto* d = open(bookingOrder(kOffered));
    d->tapCell(indexOf(d, 3, 12));
    d->tapSlot(0);
    // A leading February cell switches the calendar back and lists its slots.
    const int feb28 = indexOf(d, 2, 28);
    ASSERT_GE(feb28, 0);
    EXPECT_EQ(d->cells()[feb28].position, QStringLiteral("prev"));
    d->tapCell(feb28);
    EXPECT_EQ(d->shownMonth(), 2);
    // The month select has to follow a month changed through a cell, or it would name another
    // month than the sheet shows.
    EXPECT_EQ(d->monthSelect()->selected().value.toInt(), 2);
    EXPECT_EQ(d->timeSlots(), QStringList{QStringLiteral("09:00-10:00")});
    EXPECT_EQ(d->chosenSlot(), QStringLiteral("10:00-11:00")) << "kept although the new day lacks it";
    EXPECT_EQ(d->chosenDate(), QStringLiteral("2025-02-28"));
    // Back on 12 March, then April: 12 April carries the chosen look by its number,
    // but it is not offered, so it stays unavailable; with April offered it shows chosen.
    d->tapCell(indexOf(d, 3, 12));
    d->showMonth(2025, 4);
    EXPECT_EQ(d->cellLook(indexOf(d, 4, 12)), GoodsBookingDialog::CellLook::unavailable);
    auto offered = kOffered;
    offered.append({QStringLiteral("2025-04-12"), {}});
    offered.append({QStringLiteral("2025-04-10"), {}});
    // The first dialog is taken down and really deleted before the second opens, because the offer
    // is handed over when a dialog is made.
    stack.pop();
    flushDeletes();
    auto* e = open(bookingOrder(offered));
    e->tapCell(indexOf(e, 3, 12));
    e->showMonth(2025, 4);
    // Only the day number is compared: 12 March was picked, yet 12 April, now offered, looks
    // chosen.
    EXPECT_EQ(e->cellLook(indexOf(e, 4, 12)), GoodsBookingDialog::CellLook::chosen);
    EXPECT_EQ(e->cellLook(indexOf(e, 4, 10)), GoodsBookingDialog::CellLook::today) << "today's day number, any month";
    // Paging to another month changes the sheet only. The chosen date keeps its own year and
    // month, so confirming now would still send 12 March.
    EXPECT_EQ(e->chosenDate(), QStringLiteral("2025-03-12"));
}

// The slot boxes are keyed by their slot: a tap on a slot, or on the chosen
// day again, keeps every box, so a second slot pressed meanwhile takes its tap.
TEST_F(GoodsBookingDialogTest, a_slot_tapped_keeps_the_boxes_and_a_press_on_another_lands) {
    auto* d = open(bookingOrder(kOffered));
    tapCellOnScreen(d, indexOf(d, 3, 12));
    ASSERT_EQ(d->timeSlots().size(), 2);
    // A QPointer turns null when its widget is deleted, so it shows whether the slot boxes were
    // rebuilt; a raw pointer would dangle instead.
    const QPointer<QWidget> first = d->slotBox(0);
    const QPointer<QWidget> second = d->slotBox(1);
    tapNow(first);
    EXPECT_EQ(d->chosenSlot(), QStringLiteral("10:00-11:00"));
    // Pending deletions are carried out first; without this a box already marked for deletion
    // would still look alive.
    flushDeletes();
    ASSERT_TRUE(first && second) << "the boxes were made anew";
    EXPECT_EQ(d->slotBox(1), second.data());
    clickLockRelease();
    // Tapping the day that is already chosen is the update that comes in while the second slot is
    // held down.
    const Pressed pressed = pressAcross(qobject_cast<KeloTapArea*>(second.data()), [&] { d->tapCell(indexOf(d, 3, 12)); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(d->chosenSlot(), QStringLiteral("14:00-15:00"));
    EXPECT_EQ(d->slotBox(0), first.data());
}

// With an empty offer each cell is unavailable, the borrowed ones included. Tapping all of them
// must bring up no slots and send nothing.
TEST_F(GoodsBookingDialogTest, an_order_without_booking_days_offers_nothing) {
    auto* d = open(bookingOrder({}));
    for (int i = 0; i < d->cells().size(); ++i) {
        EXPECT_EQ(d->cellLook(i), GoodsBookingDialog::CellLook::unavailable);
        d->tapCell(i);
    }
    EXPECT_TRUE(d->timeSlots().isEmpty());
    EXPECT_TRUE(backend.requestsTo(kBookingPath).isEmpty());
}

// Nothing is checked before sending: no day sends "0-00-", a day without a
// slot the empty slot; each refusal keeps the dialog, its choice and Confirm.
TEST_F(GoodsBookingDialogTest, an_incomplete_choice_is_sent_as_it_stands_and_a_refusal_keeps_the_dialog) {
    backend.addRule({.method = "POST", .path = kBookingPath, .body = Json::object({{"code", 500}, {"msg", "bad"}})});
    auto* d = open(bookingOrder(kOffered));
    ASSERT_NE(d, nullptr);
    struct Step {
        int day;  // of March; 0: none chosen
        const char* sent;
    };
    // The steps share one dialog and build on each other, so the step without a day has to come
    // first: once 12 March is picked it stays picked.
    const Step steps[] = {
        {0, R"({"goodsBookingDate":"0-00-","goodsBookingTimeInterval":"","orderId":9001})"},
        {12, R"({"goodsBookingDate":"2025-03-12","goodsBookingTimeInterval":"","orderId":9001})"},
    };
    qsizetype sent = 0;
    for (const Step& step : steps) {
        if (step.day) tapCellOnScreen(d, indexOf(d, 3, step.day));
        ASSERT_FALSE(d->footer()->confirmButton()->isButtonDisabled()) << step.day;
        tapNow(d->footer()->confirmButton());
        // The backend's record grows across the steps, so each step waits for exactly one more
        // request than before and then reads the last body.
        ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kBookingPath).size() == sent + 1; })) << step.day;
        ++sent;
        EXPECT_EQ(lastBody(kBookingPath), QByteArray(step.sent));
        ASSERT_TRUE(waitFor([&] { return !d->footer()->confirmButton()->isButtonDisabled(); })) << step.day;
        EXPECT_FALSE(closed) << step.day;
    }
    EXPECT_EQ(d->cellLook(indexOf(d, 3, 12)), GoodsBookingDialog::CellLook::chosen) << "the day stays chosen";
}

TEST_F(GoodsBookingDialogTest, screenshots) {
    auto order = bookingOrder(kOffered);
    // The body runs once for each language and opens a new dialog each time. No rule is needed
    // because nothing is confirmed. The sizes are checked here too, so a changed layout fails in
    // either language.
    shootBothLanguages(QStringLiteral("goods_booking_dialog"), [&] {
        auto* d = open(order);
        d->tapCell(indexOf(d, 3, 12));
        d->tapSlot(1);
        EXPECT_EQ(d->size(), QSize(634, 410));
        ASSERT_NE(d->slotBox(0), nullptr);
        EXPECT_EQ(d->slotBox(0)->size(), GoodsBookingDialog::kSlot);
    });
}

}  // namespace
}  // namespace kelo::test
