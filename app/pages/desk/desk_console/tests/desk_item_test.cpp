// The desk tile: its colour per state (pixels), the texts of its lines, the
// area item's selected fill; and the open flow through its hooks: merged
// desks, the booking conflict's two choices, a plain open, a failed open.
#include "desk_panel_test_support.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "utils/json/model.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/widgets/desk_conflict_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_remark_input.h"

#include <gtest/gtest.h>

namespace desk_item_test {

using namespace desk_panel_test;
using namespace Qt::StringLiterals;

// The spec goes through deskJson and fromJson, so a tile under test gets a record that was parsed
// from JSON, not one filled in by hand.
DeskRecord record(const DeskSpec& s) {
    return std::make_shared<AssistantDeskItem>(AssistantDeskItem::fromJson(deskJson(s)).value());
}

TEST(DeskItemLook, tiles_are_filled_with_the_colour_of_their_state) {
    // The pixel positions and the tile size below hold only at this screen size, so it is set
    // before a tile is built.
    KeloScale::setScreenSize({1024, 700});
    struct Case {
        qint64 state;
        // The colour expected in the tile's body. State 0 is the one state whose fill (white)
        // differs from its statusColor (grey).
        QColor fill;
        QColor dot;
    };
    const Case cases[] = {
        {0, QColor(0xFF, 0xFF, 0xFF), QColor(0x86, 0x90, 0x9C)}, {1, QColor(0x00, 0xA8, 0x70), QColor(0x00, 0xA8, 0x70)},
        {2, QColor(0xE3, 0x4D, 0x59), QColor(0xE3, 0x4D, 0x59)}, {3, QColor(0xED, 0x7B, 0x2F), QColor(0xED, 0x7B, 0x2F)},
        {4, QColor(0x47, 0x87, 0xF0), QColor(0x47, 0x87, 0xF0)},
    };
    for (const Case& c : cases) {
        // The width is fractional on purpose: 190.3 has to come out as a whole 190 pixels in the
        // size check.
        DeskItem tile(record({.id = 1, .state = c.state}), 190.3, nullptr);
        EXPECT_EQ(tile.size(), QSize(190, 158)) << c.state;
        EXPECT_EQ(test::pixel(&tile, {170, 60}), c.fill) << "state " << c.state;
        EXPECT_EQ(DeskItem::statusColor(c.state), c.dot) << c.state;
        // The footer strip is one colour up to the tile's sides: no darker seam where it starts.
        const QImage image = tile.grab().toImage();
        // The footer is taken as the bottom 40 pixels: 158 - 40 = 118, so the rows looked at are
        // 118, 119 and 138.
        const int top = tile.height() - 40;
        // Three columns at each side (0 to 2 and 187 to 189) are compared with one point in the
        // middle of the footer, (95, 138). A border or a rounding gap at either side would show up
        // as a different colour.
        for (int y : {top, top + 1, top + 20})
            for (int x : {0, 1, 2, tile.width() - 3, tile.width() - 2, tile.width() - 1})
                EXPECT_EQ(image.pixelColor(x, y), image.pixelColor(tile.width() / 2, top + 20))
                    << "state " << c.state << " at " << x << "," << y;
    }
    // A state outside 0 to 4 falls back to black.
    EXPECT_EQ(DeskItem::statusColor(-1), QColor(0, 0, 0));
}

TEST(DeskItemLook, the_area_item_of_the_selected_area_is_filled_in_the_accent) {
    DeskAreaItem selected(11, u"1楼｜大厅"_s, true);
    DeskAreaItem other(12, u"2楼｜包间"_s, false);
    DeskAreaItem all(-1, u"全部"_s, false);
    EXPECT_EQ(test::pixel(&selected, {6, 19}), QColor(0x53, 0x69, 0xF8));
    EXPECT_EQ(test::pixel(&other, {6, 19}), QColor(0xFF, 0xFF, 0xFF));
    // By the sum used for the next width, two ideographs would come to 40 + 14 * 2 = 68. The
    // expected 92 shows that the width of a short label does not follow from its text alone.
    EXPECT_EQ(all.width(), 92);
    // The sum is 40 + 42 + 14 = 96: a fixed 40 around the text, 14 for each ideograph and 7 for
    // each half-width character.
    EXPECT_EQ(selected.width(), 40 + 14 * 3 + 7 * 2);  // three ideographs, the digit and the bar at half width
}

TEST(DeskItemLook, guests_merge_booked_and_amount_texts) {
    // The expected merge and booking texts are Chinese, so the locale is fixed before a tile makes
    // them.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    struct Case {
        const char* what;
        DeskSpec desk;
        ReserveDeskStoreDeskListItem booking;
        // Guests over seats. Without guests only the seats are shown ("4"), and a seat count of 0
        // is shown as "-", so 2 guests at a desk without seats read "2 / -".
        const char* guests;
        // The desk merged into takes precedence: with both titles set, the text names A03 and not
        // B09.
        const char* merge;
        // Filled only for a desk in state 0: the last two cases have the same booking and differ
        // in the state. Month and day lose their leading zeros and the time keeps them, so 03-07
        // 09:05:00 becomes 3月7日 09:05.
        const char* booked;
    };
    const Case cases[] = {
        {"three of six", {.state = 2, .diningNum = 3, .holdNum = 6}, {}, "3 / 6", "", ""},
        {"empty of four", {.state = 0, .diningNum = 0, .holdNum = 4}, {}, "4", "", ""},
        {"no seats", {.state = 0, .diningNum = 0, .holdNum = 0}, {}, "-", "", ""},
        {"guests, no seats", {.state = 1, .diningNum = 2, .holdNum = 0}, {}, "2 / -", "", ""},
        {"merged into", {.state = 2, .holdNum = 4, .mergeAimDeskId = 3, .mergeAimTitle = u"A03"_s, .mergeFromTitle = u"B09"_s},
         {}, "4", "并 A03", ""},
        {"merged from", {.state = 2, .holdNum = 4, .mergeFromTitle = u"B09"_s}, {}, "4", "并 B09", ""},
        {"booked", {.state = 0, .holdNum = 4}, {.id = 5, .reserveTime = u"2025-03-07 09:05:00"_s}, "4", "", "3月7日 09:05已预订"},
        {"booked but open", {.state = 1, .holdNum = 4}, {.id = 5, .reserveTime = u"2025-03-07 09:05:00"_s}, "4", "", ""},
    };
    for (const Case& c : cases) {
        // A case without a booking still passes a default-made booking object, not a null pointer.
        DeskItem tile(record(c.desk), 190.3, std::make_shared<ReserveDeskStoreDeskListItem>(c.booking));
        // The expected texts are plain char strings with Chinese characters in them, so they are
        // decoded as UTF-8 before the comparison.
        EXPECT_EQ(tile.guestsText(), QString::fromUtf8(c.guests)) << c.what;
        EXPECT_EQ(tile.mergeText(), QString::fromUtf8(c.merge)) << c.what;
        EXPECT_EQ(tile.bookedText(), QString::fromUtf8(c.booked)) << c.what;
    }
}

TEST(DeskItemLook, the_booked_line_is_red_when_the_booking_is_about_to_expire) {
    KeloScale::setScreenSize({1024, 700});
    for (bool expiring : {true, false}) {
        DeskItem tile(record({.state = 0, .holdNum = 4}), 190.3,
                      std::make_shared<ReserveDeskStoreDeskListItem>(ReserveDeskStoreDeskListItem{
                          .id = 5, .isAboutToExpire = expiring, .reserveTime = u"2025-03-07 09:05:00"_s}));
        const QImage image = tile.grab().toImage();
        bool red = false, grey = false;
        // Only the band where the booked line is drawn is scanned (rows 44 to 63, columns 12 to
        // 177), so that colours elsewhere on the tile do not count.
        for (int y = 44; y < 64; ++y)
            for (int x = 12; x < 178; ++x) {
                const QColor px = image.pixelColor(x, y);
                // One matching pixel is enough. Glyph edges are blended with the background, so
                // the test takes a range of reds and not one exact value; E34D59, which is (227,
                // 77, 89), lies inside it.
                red |= px.red() > 200 && px.green() < 120 && px.blue() < 130;
                // The same for the grey 86909C, with each channel less than 12 away from it.
                grey |= std::abs(px.red() - 0x86) < 12 && std::abs(px.green() - 0x90) < 12 && std::abs(px.blue() - 0x9C) < 12;
            }
        EXPECT_EQ(red, expiring) << expiring;
        // Both colours are checked for both cases: the line must turn red and must also stop being
        // grey, and the other way round.
        EXPECT_EQ(grey, !expiring) << expiring;
    }
}

// The open flow with every neighbour recorded.
class DeskOpenFlowTest : public DeskPanelTest {
protected:
    // What the recording hooks write down, together with the answers they give. A test sets the
    // answers before it taps a tile and reads the rest afterwards.
    struct Record {
        // One entry per hook call, in call order, with the arguments that matter joined by colons.
        QStringList steps;
        // The answer of the conflict dialog: 1 is the walk-in, 2 the reservation, and no value
        // means it was closed without a choice.
        std::optional<int> conflictChoice;
        // The answer of the open dialog; no value means it was closed.
        std::optional<DeskOpenDialogAnswer> dialog;
        bool seated = true;
        qint64 dialogHold = -1;
        QList<qint64> detailOf;
        QList<bool> menuDeposit;
        Promise<QVariant> detailClosed;  // the desk detail stays open unless the test closes it
    };
    // The hook lambdas capture nothing and reach the record through this pointer. It refers to the
    // fixture's own member, so it is valid only while a test of this class runs.
    inline static Record* rec = nullptr;

    void SetUp() override {
        record_ = Record{};
        // Set before the base class builds its scene, so that a hook called from there on finds a
        // record.
        rec = &record_;
        DeskPanelTest::SetUp();
    }
    // Replaces the neighbours of the open flow with recorders. The dialogs, the seating and the
    // cart loading return futures that are already completed, so the flow goes on without a user
    // or a server.
    DeskOpenFlowHooks hooks() override {
        DeskOpenFlowHooks h;
        h.conflictDialog = [](QWidget*, const DeskBooking&, const DeskRecord&) {
            rec->steps << u"conflict"_s;
            return Future<std::optional<int>>::ready(rec->conflictChoice);
        };
        h.openDeskDialog = [](QWidget*, const QString& title, qint64 initial, qint64 hold) {
            // The title and the proposed number of guests: "dialog:A01:1" is desk A01 starting
            // with one guest.
            rec->steps << u"dialog:"_s + title + u':' + QString::number(initial);
            rec->dialogHold = hold;
            return Future<std::optional<DeskOpenDialogAnswer>>::ready(rec->dialog);
        };
        h.seatBooking = [](qint64 id, qint64 finish, bool fetch) {
            // The bool is printed as a number, so booking 55 with finish type 1 and no fetch gives
            // "seat:55:1:0".
            rec->steps << u"seat:%1:%2:%3"_s.arg(id).arg(finish).arg(fetch);
            return Future<bool>::ready(rec->seated);
        };
        h.setDeskInService = [](const AssistantDeskItem& d) { rec->steps << u"inService:%1"_s.arg(d.id); };
        h.loadPreOrderCart = [](const QString& cart) {
            rec->steps << u"preOrder:"_s + cart;
            return Future<bool>::ready(true);
        };
        h.setReserveOpenData = [](int v) { rec->steps << u"reserveOpen:%1"_s.arg(v); };
        h.openDeskDetail = [](QWidget*, qint64 id) {
            rec->steps << u"detail:%1"_s.arg(id);
            rec->detailOf << id;
            // This future stays pending while the detail is open. The cases that list the menu and
            // memberClear after the detail therefore also show that the flow does not wait for the
            // detail to close.
            return rec->detailClosed.future();
        };
        h.setNextOpenItemNumber = [](qint64 n) { rec->steps << u"openItem:%1"_s.arg(n); };
        h.openMenu = [](QWidget*, bool deposit) {
            rec->steps << u"menu"_s;
            rec->menuDeposit << deposit;
        };
        h.memberClear = [] { rec->steps << u"memberClear"_s; };
        h.resetServiceFee = [] { rec->steps << u"noFees"_s; };
        return h;
    }
    // Finds a tile by the id of its own desk, also for a desk merged into another one. Returns
    // null if the grid has no such tile, so callers check the result before using it.
    DeskItem* tileOf(DeskPanel* panel, qint64 id) {
        for (DeskItem* t : panel->grid()->tiles())
            if (t->desk()->id == id) return t;
        return nullptr;
    }
    // The open requests since the last clearRequests, so a test clears the log just before its
    // tap.
    QList<fixture::RecordedRequest> opens() const {
        return backend.requestsTo(QStringLiteral("api/store/v1/assistant/desk/order-open"));
    }
    // Code 0 accepts the open; another code refuses it and carries a message. It has to be called
    // after openScene and before the tap.
    void answerOpen(qint64 code) {
        backend.addRule({.method = "POST", .path = QStringLiteral("api/store/v1/assistant/desk/order-open"),
                         .body = Json::object({{"code", code}, {"msg", code ? "桌台已被占用" : ""}})});
    }

    Record record_;
};

TEST_F(DeskOpenFlowTest, open_flows_by_desk_and_booking) {
    struct Case {
        const char* what;
        qint64 desk;
        ReserveDeskStoreDeskListItem booking;
        // Used only if the conflict dialog comes up. In "free desk, no booking" it is empty and
        // the flow still opens the desk.
        std::optional<int> conflict;
        std::optional<DeskOpenDialogAnswer> dialog;
        qint64 openCode;
        // The expected steps without noFees. Each list ends in memberClear, also where a dialog is
        // closed or the server refuses, and the wait after the tap relies on this.
        QStringList steps;
        const char* openBody;  // nullptr: no open request
        bool seated = true;    // the store takes the booking's seat
    };
    // The guests, the note and the member of this answer have to reappear in the request body. The
    // reservation choice skips this dialog, so its body has the booking's 6 seats, an empty remark
    // and member 0 instead.
    const DeskOpenDialogAnswer three{.num = 3, .remark = u"靠窗"_s, .memberId = 42, .collectDeposit = true};
    const Case cases[] = {
        {"desk in use", 3, {}, std::nullopt, std::nullopt, 0,
         {u"inService:3"_s, u"reserveOpen:2"_s, u"detail:3"_s, u"memberClear"_s}, nullptr},
        {"merged desk opens its target", 7, {}, std::nullopt, std::nullopt, 0,
         {u"inService:3"_s, u"reserveOpen:2"_s, u"detail:3"_s, u"memberClear"_s}, nullptr},
        {"free desk, no booking", 1, {}, std::nullopt, three, 0,
         {u"dialog:A01:1"_s, u"inService:1"_s, u"reserveOpen:2"_s, u"detail:1"_s, u"openItem:1"_s, u"menu"_s,
          u"memberClear"_s},
         R"({"deskId":1,"diningNum":3,"remark":"靠窗","reserveDeskOrderId":0,"memberId":42})"},
        {"booking not about to expire", 1, {.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = false}, std::nullopt,
         three, 0,
         {u"dialog:A01:1"_s, u"inService:1"_s, u"reserveOpen:2"_s, u"detail:1"_s, u"openItem:1"_s, u"menu"_s,
          u"memberClear"_s},
         R"({"deskId":1,"diningNum":3,"remark":"靠窗","reserveDeskOrderId":0,"memberId":42})"},
        {"conflict, reservation", 1,
         {.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = true, .preOrderCartId = u"cart-9"_s}, 2, std::nullopt, 0,
         {u"conflict"_s, u"seat:55:1:0"_s, u"inService:1"_s, u"preOrder:cart-9"_s, u"reserveOpen:2"_s, u"detail:1"_s,
          u"openItem:1"_s, u"menu"_s, u"memberClear"_s},
         R"({"deskId":1,"diningNum":6,"remark":"","reserveDeskOrderId":55,"memberId":0})"},
        {"conflict, reservation, seat refused", 1,
         {.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = true, .preOrderCartId = u"cart-9"_s}, 2, std::nullopt, 0,
         {u"conflict"_s, u"seat:55:1:0"_s, u"memberClear"_s}, nullptr, false},
        {"conflict, walk-in", 1, {.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = true}, 1, three, 0,
         {u"conflict"_s, u"dialog:A01:1"_s, u"inService:1"_s, u"reserveOpen:2"_s, u"detail:1"_s, u"openItem:1"_s,
          u"menu"_s, u"memberClear"_s},
         R"({"deskId":1,"diningNum":3,"remark":"靠窗","reserveDeskOrderId":55,"memberId":42})"},
        {"conflict closed", 1, {.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = true}, std::nullopt, three, 0,
         {u"conflict"_s, u"memberClear"_s}, nullptr},
        {"dialog closed", 1, {}, std::nullopt, std::nullopt, 0, {u"dialog:A01:1"_s, u"memberClear"_s}, nullptr},
        {"open refused", 1, {}, std::nullopt, three, 500, {u"dialog:A01:1"_s, u"memberClear"_s},
         R"({"deskId":1,"diningNum":3,"remark":"靠窗","reserveDeskOrderId":0,"memberId":42})"},
    };
    for (const Case& c : cases) {
        closeScene();
        // Assigning keeps the address of record_, so rec stays valid. The reset comes before the
        // answers are set, as it would wipe them.
        record_ = Record{};
        openScene();
        record_.conflictChoice = c.conflict;
        record_.dialog = c.dialog;
        record_.seated = c.seated;
        answerOpen(c.openCode);
        DeskPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr) << c.what;
        // The bookings are put straight into the provider, in place of what the panel loaded. For
        // cases without one the list holds a single default-made booking.
        sc().read(reserveDeskListRespProvider)->setState({std::make_shared<ReserveDeskStoreDeskListItem>(c.booking)});
        // Gives the grid time to take over the booking; the tile is looked up only after this.
        settle(50);
        DeskItem* tile = tileOf(panel, c.desk);
        ASSERT_NE(tile, nullptr) << c.what;
        // Read before the tap, because the flow can drop the booking from the tile.
        const qint64 bookingId = tile->booking()->id;
        const DeskRecord tapped = tile->desk();  // the reload after an open brings new records
        // Opening the panel sends requests of its own; without this they would stay in the log
        // that is checked after the tap.
        backend.clearRequests();
        test::tap(tile);
        ASSERT_TRUE(test::waitFor([&] { return record_.steps.contains(u"memberClear"_s); })) << c.what;
        // Waits a little past the last expected step, so that a surplus step or a late request is
        // still caught by the checks.
        test::spin(std::chrono::milliseconds(100));
        QStringList steps = record_.steps;
        // Clearing the service fees is left out of the comparison, so neither its place nor its
        // number of calls is fixed by this test.
        steps.removeAll(u"noFees"_s);
        EXPECT_EQ(steps, c.steps) << c.what << "\n" << steps.join(u", "_s).toStdString();
        const auto sent = opens();
        if (c.openBody) {
            ASSERT_EQ(sent.size(), 1) << c.what;
            // Compared byte for byte, so the order of the keys counts too. The reservation id is
            // 55 after either conflict choice, and 0 where the booking was not about to expire.
            EXPECT_EQ(sent[0].body, QByteArray(c.openBody)) << c.what;
        } else {
            EXPECT_TRUE(sent.isEmpty()) << c.what;
        }
        // Holds only for the booking that is not about to expire: the flow asks nothing about it
        // and leaves the tile with an empty booking of id 0.
        if (bookingId > 0 && !c.booking.isAboutToExpire) {
            EXPECT_EQ(tile->booking()->id, 0) << c.what << ": booking dropped";
        }
        if (c.openBody && c.openCode == 0) {
            // Checked on the record held since before the tap, as the tile may have a newer one by
            // now. Other holders of the same pointer see the desk as open at once.
            EXPECT_EQ(tapped->state, 1) << c.what << ": the shared record changed in place";
            // The own open is marked for the desk opened.
            EXPECT_TRUE(sc().read(deskStatusUpdater)->isMarked(u"selfOpenDesk"_s, c.desk)) << c.what;
        }
    }
}

}  // namespace desk_item_test

namespace desk_item_test {

// The flow with the application's own dialogs: the conflict choice and the open dialog.
class DeskOpenDialogsFlowTest : public DeskOpenFlowTest {
protected:
    // Starts from the recorders and puts three real hooks back. In these tests the steps therefore
    // have no conflict, dialog or seat entries; the dialogs are found on the navigator and the
    // seating in the request log.
    DeskOpenFlowHooks hooks() override {
        DeskOpenFlowHooks h = DeskOpenFlowTest::hooks();
        const DeskOpenFlowHooks real = DeskOpenFlowHooks::defaults(sc());
        h.conflictDialog = real.conflictDialog;
        h.openDeskDialog = real.openDeskDialog;
        h.seatBooking = real.seatBooking;
        return h;
    }
    // The back-end answers the served desk's open order with `order`.
    void answerDeskOrder(const DeskOrderDetail& order) {
        // The order is serialised by its own JSON writer and wrapped in the usual reply envelope,
        // then parsed again because a rule takes its body as Json.
        QByteArray text(R"({"code":0,"msg":"","data":)");
        text.append(json::toText(order)).append('}');
        Result<Json> body = Json::parse(text);
        // A fatal assertion needs a function that returns void, which is why this helper returns
        // nothing.
        ASSERT_TRUE(body);
        backend.addRule({.method = "GET", .path = u"api/store/v1/assistant/desk/desk-order"_s, .body = *body});
    }
};

TEST_F(DeskOpenDialogsFlowTest, the_open_dialog_answers_the_request_and_the_conflict_choice_leads_to_it) {
    for (bool booked : {false, true}) {
        closeScene();
        record_ = Record{};
        openScene();
        answerOpen(0);
        DeskPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        // The store is copied, changed and set back, so that the other fields keep their loaded
        // values.
        Store store = sc().read(storeInfoRpProvider)->state();
        store.depositOpen = true;
        sc().read(storeInfoRpProvider)->setState(store);
        ReserveDeskStoreDeskListItem booking;
        if (booked) booking = {.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = true, .reserveTime = u"2025-03-07 09:05:00"_s};
        sc().read(reserveDeskListRespProvider)->setState({std::make_shared<ReserveDeskStoreDeskListItem>(booking)});
        settle(50);
        backend.clearRequests();
        test::tap(tileOf(panel, 1));
        // Leaves time for the dialog to become the top route; the cast after it gives null if
        // something else is on top.
        test::spin(std::chrono::milliseconds(300));
        if (booked) {
            auto* conflict = qobject_cast<DeskConflictSelectorDialog*>(navigator->topRoute());
            ASSERT_NE(conflict, nullptr);
            test::tap(conflict->footer()->confirmButton());  // Walk-in
            test::spin(std::chrono::milliseconds(300));
        }
        auto* dialog = qobject_cast<OpenDeskDialog*>(navigator->topRoute());
        ASSERT_NE(dialog, nullptr) << booked;
        // One tap takes the guests from the proposed 1 to the 2 expected in the request.
        test::tap(dialog->plusButton());
        dialog->noteInput()->setText(u"靠窗"_s);
        // The store collects deposits: the dialog offers to take one next.
        ASSERT_TRUE(dialog->depositButton()->isVisible());
        // This button also confirms the dialog: no other button is tapped, and the open request
        // still goes out.
        test::tap(dialog->depositButton());
        ASSERT_TRUE(test::waitFor([&] { return record_.steps.contains(u"memberClear"_s); }));
        const auto sent = opens();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].body, QByteArray(booked ? R"({"deskId":1,"diningNum":2,"remark":"靠窗","reserveDeskOrderId":55,"memberId":0})"
                                                  : R"({"deskId":1,"diningNum":2,"remark":"靠窗","reserveDeskOrderId":0,"memberId":0})"));
        // The menu was opened exactly once, and with the deposit flag passed on from the dialog.
        EXPECT_EQ(record_.menuDeposit, QList<bool>{true});
    }
}

TEST_F(DeskOpenDialogsFlowTest, the_reservation_choice_seats_the_booking_and_opens_for_its_guests_only_once_seated) {
    const QString finish = u"api/application/v1/reserveDesk/reserve-desk-order-finish"_s;
    struct Case {
        const char* what;
        // The server's answer to seating the booking; any code but 0 has to end the flow before
        // the desk is opened.
        qint64 finishCode;
        qint64 openCode;
        // True also where the open is refused: the request is sent and only its answer is bad.
        bool opens;  // an open request goes out
    } cases[] = {
        {"seated and opened", 0, 0, true},
        {"seated, the open refused", 0, 500, true},
        {"the seat refused", 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeScene();
        record_ = Record{};
        openScene();
        answerOpen(c.openCode);
        backend.addRule({.method = "POST", .path = finish,
                         .body = Json::object({{"code", c.finishCode}, {"msg", c.finishCode ? "预订已取消" : ""}})});
        DeskPanel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        const ReserveDeskStoreDeskListItem booking{.id = 55, .deskId = 1, .seats = 6, .isAboutToExpire = true,
                                                   .reserveTime = u"2025-03-07 09:05:00"_s};
        sc().read(reserveDeskListRespProvider)->setState({std::make_shared<ReserveDeskStoreDeskListItem>(booking)});
        settle(50);
        backend.clearRequests();
        test::tap(tileOf(panel, 1));
        test::spin(std::chrono::milliseconds(300));
        auto* conflict = qobject_cast<DeskConflictSelectorDialog*>(navigator->topRoute());
        ASSERT_NE(conflict, nullptr);
        test::tap(conflict->footer()->cancelButton());  // Reservation
        // The flow ends in memberClear in all three cases, so the same wait serves success and
        // refusal.
        ASSERT_TRUE(test::waitFor([&] { return record_.steps.contains(u"memberClear"_s); }));
        ASSERT_EQ(backend.requestsTo(finish).size(), 1);
        // The finish type 1 is the value that the recorded flow shows as the second number in
        // "seat:55:1:0".
        EXPECT_EQ(backend.requestsTo(finish)[0].body, QByteArray(R"({"orderId":55,"finishType":1})"));
        const auto sent = opens();
        if (!c.opens) {
            EXPECT_TRUE(sent.isEmpty()) << "a seat the store refused opens nothing";
            EXPECT_FALSE(record_.steps.contains(u"detail:1"_s));
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].body, QByteArray(R"({"deskId":1,"diningNum":6,"remark":"","reserveDeskOrderId":55,"memberId":0})"));
        // The index of the first request whose path ends in the given text, or -1 if there is
        // none. A -1 would count as earlier than any request, but the checks above have already
        // made sure that both requests were sent.
        const auto firstTo = [&](const QString& path) {
            const QList<fixture::RecordedRequest>& all = backend.requests();
            for (qsizetype i = 0; i < all.size(); ++i)
                if (all[i].path.endsWith(path)) return i;
            // The type is spelled out because both returns of the lambda must have the same type
            // for it to be deduced.
            return qsizetype(-1);
        };
        EXPECT_LT(firstTo(finish), firstTo(u"desk/order-open"_s)) << "the booking is seated before the desk opens";
    }
}

}  // namespace desk_item_test

namespace desk_item_test {

TEST_F(DeskOpenDialogsFlowTest, by_default_open_items_count_from_one_the_panel_opening_is_told_and_the_desk_is_served_as_given) {
    CheckStandNotifier* sale = sc().read(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    // Any start value other than 1 would do; it makes the reset by the hook visible.
    sale->unNumberedGoodsIdx = 7;
    const DeskOpenFlowHooks real = DeskOpenFlowHooks::defaults(sc());
    real.setNextOpenItemNumber(1);
    EXPECT_EQ(sale->unNumberedGoodsIdx, 1);
    // Opened from the panel, for the reservations.
    real.setReserveOpenData(2);
    // The value 2 is the one the recorded flows list as "reserveOpen:2".
    EXPECT_EQ(sc().read(isReserveDeskOpenDataProvider)->openFrom(), 2);
    // The desk in service is the record as given.
    AssistantDeskItem desk = AssistantDeskItem::none();
    desk.id = 9;
    desk.title = u"B09"_s;
    desk.state = 1;
    real.setDeskInService(desk);
    // Compares whole records, so a field lost or changed on the way would fail here.
    EXPECT_EQ(sale->deskInService, desk);
}

}  // namespace desk_item_test

namespace desk_item_test {

TEST_F(DeskOpenDialogsFlowTest, a_desk_event_on_the_served_desk_reloads_its_detail_holder_by_default) {
    CheckStandNotifier* sale = sc().read(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    // The served desk and the detail holder below get the same id 5, so the event concerns the
    // desk that the detail shows.
    sale->deskInService.id = 5;
    sale->deskInService.state = 2;
    // The detail holds the table its page shows.
    sc().read(deskDetailRepositoryProvider)->deskId = 5;
    DeskOrderDetail order = DeskOrderDetail::empty();
    // The creation time serves as the marker by which the wait below recognises the loaded order.
    order.createTime = u"2025-03-03 09:05:00"_s;
    answerDeskOrder(order);
    defaultDeskStatusUpdaterHooks(sc()).reloadDeskDetail();
    // The reload runs in the background, so the state is polled until the answer has arrived.
    ASSERT_TRUE(test::waitFor([&] { return sc().read(deskDetailRepositoryProvider)->state().createTime == order.createTime; }));
    const auto loads = backend.requestsTo(u"api/store/v1/assistant/desk/desk-order"_s);
    // One event leads to exactly one load; a second request for the same desk would fail here.
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0].queryValue(u"deskId"), std::optional<QString>(u"5"_s));
}

}  // namespace desk_item_test

namespace desk_item_test {

TEST_F(DeskOpenDialogsFlowTest, opening_the_detail_loads_the_served_desks_order_so_a_new_desk_shows_its_opening) {
    CheckStandNotifier* sale = sc().read(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    // The holder still has the desk served before.
    DeskOrderDetail before = DeskOrderDetail::empty();
    // Differs from the time in the new answer, so the wait below cannot end on the old state.
    before.createTime = u"2025-03-02 18:00:00"_s;
    sc().read(deskDetailRepositoryProvider)->setState(before);
    DeskOrderDetail order = DeskOrderDetail::empty();
    order.createTime = u"2025-03-03 09:05:00"_s;
    answerDeskOrder(order);
    const DeskOpenFlowHooks real = DeskOpenFlowHooks::defaults(sc());
    AssistantDeskItem desk = AssistantDeskItem::none();
    desk.id = 9;
    desk.state = 1;
    // The desk is put in service before its detail is opened, the same order as in the recorded
    // flow.
    real.setDeskInService(desk);
    (void)real.openDeskDetail(nullptr, 9);
    ASSERT_TRUE(test::waitFor([&] { return sc().read(deskDetailRepositoryProvider)->state().createTime == order.createTime; }));
    const auto loads = backend.requestsTo(u"api/store/v1/assistant/desk/desk-order"_s);
    ASSERT_EQ(loads.size(), 1);
    // The load has to ask for the desk just opened.
    EXPECT_EQ(loads[0].queryValue(u"deskId"), std::optional<QString>(u"9"_s));
    // The opening line built now shows the new desk's opening.
    DeskOpenTime line({}, navigator.get());
    // The line drops the year: 2025-03-03 09:05:00 is shown as 03-03 09:05:00. With the old order
    // still in the holder it would show 03-02 18:00:00.
    EXPECT_EQ(line.openTimeText(), u"03-03 09:05:00"_s);
}

}  // namespace desk_item_test
