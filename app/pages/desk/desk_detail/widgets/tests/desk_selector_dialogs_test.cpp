// Picking tables: the move and merge rules for source and target, the
// selection's steps (from the panel and from the detail), the confirmation
// and the calls of each path; the selector's marks and its answer; an older
// desk-list answer that lands after an area tap shows no tiles of another
// area; a press held across an area's answer taps only the desk it began
// on; a language switch sets the area column in place; moving dishes of an
// add-order (returned dishes left out, the ticked units counted, the target
// from the selector, the move request) with the parts rows of a set meal;
// screenshots in both languages.
#include "api_test_support.h"
#include "desk_widget_scene.h"
#include "i18n/locale_settings.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_setmeal_goods.h"
#include "pages/goods/remark/goods_remark.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_selector_test {

const QString kAreas = u"api/store/v1/assistant/desk/desk-area"_s;
const QString kDesks = u"api/store/v1/assistant/desk/desk-list"_s;
const QString kMove = u"api/store/v1/assistant/desk/order-transfer"_s;
const QString kMerge = u"api/store/v1/assistant/desk/merge-desk"_s;

// Derives the rest from the id: odd ids seat 4, even ones have no seat count, and a desk with a
// nonzero state holds order id * 100, so desk 2 has order 200. `floorName` carries the area's id,
// which listBody filters on. With `merged` 0 the merge field stays as none() gives it.
AssistantDeskItem desk(qint64 id, const QString& title, qint64 state, qint64 area, qint64 merged = 0) {
    AssistantDeskItem d = AssistantDeskItem::none();
    d.id = id;
    d.title = title;
    d.state = state;
    d.holdNum = id % 2 ? 4 : 0;
    d.deskOrderId = state ? id * 100 : 0;
    d.floorName = area;
    if (merged) d.mergeDeskAimOrderId = merged;
    return d;
}

// A03 and A04 in area 11, B01 and B02 in area 12.
QList<AssistantDeskItem> allDesks() {
    // Six desks in all, four in area 11 and two in area 12. The counts differ on purpose of the
    // tests below, which tell by 6, 4 or 2 tiles whose answer is shown. Desk 5 is the one merged
    // into another order.
    return {desk(1, u"A01"_s, 0, 11), desk(2, u"A02"_s, 2, 11), desk(3, u"A03"_s, 3, 11),
            desk(4, u"A04"_s, 4, 11), desk(5, u"B01"_s, 1, 12, 900), desk(6, u"B02"_s, 2, 12)};
}

// A negative id lists every desk; an id that no desk has gives an empty list, still with code 0.
Json listBody(qint64 areaId) {
    Json::Array list;
    for (const AssistantDeskItem& d : allDesks())
        if (areaId < 0 || d.floorName == areaId) list.push_back(d.toJson());
    return Json(Json::Object{{u"code"_s, Json(0)},
                             {u"msg"_s, Json(u"ok"_s)},
                             {u"data"_s, Json(Json::Object{{u"list"_s, Json(list)},
                                                           {u"stateList"_s, AssistantStateItem{}.toJson()},
                                                           {u"noPayDeskNum"_s, Json(0)},
                                                           {u"diningNum"_s, Json(0)},
                                                           {u"orderPay"_s, Json(0.0)}})}});
}

// Takes the area from the request's query, so one rule answers for all areas. A request without
// areaId counts as -1 and gets the full list.
fixture::FixtureReply listReply(const fixture::RecordedRequest& r) {
    return {.body = listBody(r.queryValue(u"areaId").value_or(u"-1"_s).toLongLong())};
}

// Checks the static rule without a dialog. A move needs an opened source and an empty target; a
// merge refuses, in either role, a desk that is empty, in state 4 or already merged.
TEST(DeskDoubleSelector, refusals_by_operation_and_role) {
    // An empty `refusal` means the desk may be chosen.
    struct Case {
        bool merge;
        AssistantDeskItem desk;
        bool asTarget;
        QString refusal;
    } cases[] = {
        {false, desk(1, u"A01"_s, 0, 11), false, u"请选择“已开台”的桌台"_s},
        {false, desk(4, u"A04"_s, 4, 11), false, QString()},
        {false, desk(1, u"A01"_s, 0, 11), true, QString()},
        {false, desk(2, u"A02"_s, 2, 11), true, u"请选择空桌台"_s},
        {true, desk(5, u"B01"_s, 1, 12, 900), false, u"当前桌台已并台，不可选择"_s},
        {true, desk(5, u"B01"_s, 1, 12, 900), true, u"当前桌台已并台，不可选择"_s},
        {true, desk(1, u"A01"_s, 0, 11), true, u"请选择已开台，但未结算的桌台"_s},
        {true, desk(4, u"A04"_s, 4, 11), false, u"请选择已开台，但未结算的桌台"_s},
        {true, desk(3, u"A03"_s, 3, 11), true, QString()},
    };
    for (const Case& c : cases) {
        AssistantDeskItem d = c.desk;
        // An allowed desk gives no value, which value_or turns into the empty string of the table,
        // so both outcomes fit one comparison.
        EXPECT_EQ(DeskDoubleSelectorDialog::deskErrorMessage(c.merge, d, c.asTarget).value_or(QString()), c.refusal)
            << d.title.toStdString() << (c.merge ? " merge" : " move") << (c.asTarget ? " target" : " source");
    }
    // The flag alone is enough to refuse a merge, even with no merge order id on the desk.
    AssistantDeskItem flagged = desk(6, u"B02"_s, 2, 12);
    flagged.isMerge = 1;
    EXPECT_TRUE(DeskDoubleSelectorDialog::deskErrorMessage(true, flagged, false).has_value());
}

TEST(DeskSelector, marks_what_cannot_receive_dishes) {
    // The list's last desk, B02, is one the selector otherwise lets through, so its mark at the
    // end can only be the one set here.
    QList<AssistantDeskItem> desks = allDesks();
    desks[5].forbid = true;  // the server's own mark stays
    // Desk 2 is the one in service and cannot receive its own dishes. Of the others, the empty
    // desk 1 stays free, while 3, 4 and the merged 5 are marked.
    DeskSelectorDialog::markForbidden(desks, 2);
    QList<bool> marks;
    for (const AssistantDeskItem& d : desks) marks << d.forbid.value_or(false);
    EXPECT_EQ(marks, (QList<bool>{false, true, true, true, true, true}));
}

// Holds the back-end and the navigator for both kinds of table picker and for the dish dialog.
// Tests that need a late answer add a delayed rule for the same path on top of the ones set here.
class SelectorTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        backend.addRule({.path = kAreas, .body = *Json::parse(R"({"code":0,"msg":"ok","data":{"areaList":[
            {"floorName":1,"id":11,"name":"大厅"},{"floorName":2,"id":12,"name":"包间"}]}})")});
        // Answered by a function and not by a fixed body, since the list depends on the area asked
        // for.
        backend.addRule({.path = kDesks, .respond = listReply});
        backend.addRule({.path = kMove, .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})")});
        backend.addRule({.path = kMerge, .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})")});
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
    }
    // The dialogs go with the scene before the base fixture does, and the shared locale is set
    // back so that the Chinese texts of the next test hold.
    void TearDown() override {
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    template <typename D>
    D* top() {
        // Gives a route just opened or closed time to settle. The result is null when the top
        // route is of another type, so callers assert it.
        test::spin(std::chrono::milliseconds(100));
        return qobject_cast<D*>(nav->topRoute());
    }
    // A deskId of 0 opens the dialog as the panel does, with both desks free to pick; any other id
    // opens it as the detail does, with that desk as the source.
    DeskDoubleSelectorDialog* openDouble(const QString& op, qint64 deskId) {
        if (deskId != 0) {
            // From the detail: the served table's order is held as read.
            DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
            DeskOrderDetail held = repo->state();
            held.deskInfo.id = deskId;
            repo->deskId = deskId;
            repo->setState(held);
        }
        // Reset here, so a test may open several dialogs one after another and wait on the same
        // flag.
        closed = false;
        showDeskDoubleSelectorDialog(scene->page, op, deskId).then(&receiver, [this](const QVariant&) { closed = true; });
        auto* d = top<DeskDoubleSelectorDialog>();
        if (d) {
            // Waits for both answers: six desks, and four area rows made of All, Unassigned and
            // the two areas. It is an EXPECT because a fatal assertion cannot be used in a
            // function that returns a value.
            EXPECT_TRUE(test::waitFor([&] { return d->picker()->tiles().size() == 6 && d->picker()->areaRows().size() == 4; }))
                << d->picker()->tiles().size() << " tiles, " << d->picker()->areaRows().size() << " areas";
        }
        return d;
    }
    AssistantDeskItem listed(qint64 id) const {
        for (const AssistantDeskItem& d : allDesks())
            if (d.id == id) return d;
        return {};
    }
    // Confirms the move or merge in its confirmation.
    void confirmAlert() {
        // A fatal assertion leaves only this helper, not the test that called it; hence the
        // ASSERT_NO_FATAL_FAILURE around the calls.
        auto* alert = top<KeloAlertCustom>();
        ASSERT_TRUE(alert);
        test::tap(alert->footer()->confirmButton());
    }

    // Must outlive `scene`, which is built on it; the order of these members takes care of that.
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    // Owned by `scene` and invalid once that is reset.
    test::RecordingNavigator* nav = nullptr;
    bool closed = false;
};

TEST_F(SelectorTest, from_the_panel_both_tables_are_picked_and_the_move_goes_straight) {
    DeskDoubleSelectorDialog* d = openDouble(u"changeDesk"_s, 0);
    ASSERT_TRUE(d);
    // With nothing chosen Confirm asks for the source first; the target is asked for only once
    // there is a source, further down.
    test::tap(d->footer()->confirmButton());
    EXPECT_EQ(nav->overlay()->toastText(), u"请选择待转桌台"_s);
    // Desk 1 is empty, so it has nothing to move: the tap gives a notice and the source stays at
    // 0.
    test::tap(d->picker()->tileOf(1));
    EXPECT_EQ(nav->overlay()->toastText(), u"请选择“已开台”的桌台"_s);
    EXPECT_EQ(d->source().id, 0);
    // A choice redraws the tiles in place: the tile under the finger stays
    // the same widget, so a second tap lands on what the first one pressed.
    const QPointer<DeskPickTile> two = d->picker()->tileOf(2);
    // QPointers turn null if a tile is deleted, so a tile rebuilt at the same place cannot go
    // unnoticed.
    const QPointer<DeskPickTile> one = d->picker()->tileOf(1);
    test::tap(two);
    EXPECT_EQ(d->source().id, 2);
    ASSERT_EQ(d->picker()->tileOf(2), two.data());
    EXPECT_EQ(two->look().mark, u"待转台"_s);
    // Looked up once and read again after the next tap: the label itself must change, not only the
    // look the tile reports.
    const QLabel* mark = two->findChild<QLabel*>(u"deskPickMark"_s);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isVisibleTo(two) && mark->text() == u"待转台"_s);
    test::tap(two);
    EXPECT_EQ(d->source().id, 0) << "from the panel the source can be let go";
    EXPECT_NE(mark->text(), u"待转台"_s) << "the tile shows its state again, not the choice";
    EXPECT_EQ(mark->text(), two->look().mark);
    test::tap(two);
    test::tap(d->footer()->confirmButton());
    EXPECT_EQ(nav->overlay()->toastText(), u"请选择要转入的空桌台"_s);
    // Desk 6 is occupied and refused as a target. The same tap would have been fine for a source,
    // so this shows that the role has moved on to the target.
    test::tap(d->picker()->tileOf(6));
    EXPECT_EQ(d->target().id, 0);
    test::tap(d->picker()->tileOf(1));
    EXPECT_EQ(d->target().id, 1);
    EXPECT_EQ(d->picker()->tileOf(1)->look().mark, u"转台至"_s);
    EXPECT_TRUE(one && two && d->picker()->tileOf(1) == one.data()) << "no tile was made anew";
    // Before a target was chosen, this tap let the source go.
    test::tap(d->picker()->tileOf(2));
    EXPECT_EQ(d->source().id, 2) << "with a target chosen the source stays";
    // Switching areas keeps both choices, and the tiles are the area's.
    test::tap(d->picker()->areaRows()[3]);
    // Row 3 is 包间, after All, Unassigned and 大厅. Neither chosen desk is in this list, so the
    // choices must be held by the dialog and not by its tiles.
    ASSERT_TRUE(test::waitFor([&] { return d->picker()->tiles().size() == 2; }));
    EXPECT_EQ(d->source().id, 2);
    EXPECT_EQ(d->target().id, 1);
    // The print box starts ticked; one tap turns it off, and the request below has to say so.
    test::tap(d->printBox());
    EXPECT_FALSE(d->printTicket());
    test::tap(d->footer()->confirmButton());
    auto* alert = top<KeloAlertCustom>();
    ASSERT_TRUE(alert);
    const QLabel* sentence = alert->findChild<QLabel*>(u"deskMoveConfirmText"_s);
    ASSERT_TRUE(sentence);
    // Both names appear although neither desk is among the tiles now shown.
    EXPECT_TRUE(sentence->text().contains(u"A02"_s) && sentence->text().contains(u"A01"_s));
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    const auto sent = backend.requestsTo(kMove);
    ASSERT_EQ(sent.size(), 1);
    const Json body = *sent.last().bodyJson();
    // The request names the target desk by its id and what is moved by the source's order: desk 2
    // holds order 2 * 100 = 200.
    EXPECT_EQ(body[u"deskId"].toInt(), 1);
    EXPECT_EQ(body[u"deskOrderId"].toInt(), 200);
    EXPECT_EQ(body[u"print"].toBool(), false);
}

TEST_F(SelectorTest, from_the_detail_the_served_table_is_the_fixed_source_of_a_merge) {
    // Desk 6 has state 2, opened and unsettled, so it is allowed as the source of a merge.
    DeskDoubleSelectorDialog* d = openDouble(u"mergeDesk"_s, 6);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->source().id, 6) << "the desk in service as soon as the list is in";
    EXPECT_EQ(d->printBox(), nullptr) << "a merge prints no move slip";
    // Unlike from the panel, a tap on the source does not let it go.
    test::tap(d->picker()->tileOf(6));
    EXPECT_EQ(d->source().id, 6);
    // Desk 5 carries a merge order, which rules it out as a target as well.
    test::tap(d->picker()->tileOf(5));
    EXPECT_EQ(nav->overlay()->toastText(), u"当前桌台已并台，不可选择"_s);
    test::tap(d->picker()->tileOf(3));
    EXPECT_EQ(d->target().id, 3);
    test::tap(d->picker()->tileOf(3));
    EXPECT_EQ(d->target().id, 0) << "the chosen target tapped again is let go";
    // A fresh target, since the one chosen before was just let go.
    test::tap(d->picker()->tileOf(2));
    test::tap(d->footer()->confirmButton());
    auto* alert = top<KeloAlertCustom>();
    ASSERT_TRUE(alert);
    test::tap(alert->footer()->cancelButton());
    test::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(backend.requestsTo(kMerge).isEmpty()) << "cancelled";
    // Cancelling the confirmation returns to the picker; the dialog itself is still open.
    EXPECT_FALSE(closed);
}

// A notice opened over the dialog while its move is answered (the desk
// event of another terminal's change, say) stays open; the move's own
// dialog closes, from the panel and from the detail alike.
TEST_F(SelectorTest, a_move_answered_under_a_notice_closes_its_own_dialog_and_leaves_the_notice) {
    // 0 opens from the panel, 6 from the detail.
    for (const qint64 served : {qint64(0), qint64(6)}) {
        SCOPED_TRACE(served);
        // Holds back one answer for 300 ms, long enough for the notice to open above the dialog
        // before the move is done. It serves a single request, so each round adds its own.
        backend.addRule({.path = kMove, .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})"),
                         .delay = std::chrono::milliseconds(300), .times = 1});
        DeskDoubleSelectorDialog* d = openDouble(u"changeDesk"_s, served);
        ASSERT_TRUE(d);
        const QPointer<DeskDoubleSelectorDialog> moving(d);
        // From the detail desk 6 is already the source; from the panel one has to be picked.
        if (served == 0) test::tap(d->picker()->tileOf(2));
        test::tap(d->picker()->tileOf(1));
        ASSERT_EQ(d->target().id, 1);
        test::tap(d->footer()->confirmButton());
        ASSERT_NO_FATAL_FAILURE(confirmAlert());
        auto* notice = new KeloAlertCustom({.content = u"当前桌台已完成清台"_s});
        // Kept for the end of the round: the notice is identified by it and then closed through
        // it.
        const QPointer<KeloAlertCustom> shown(notice);
        bool noticeClosed = false;
        KeloNavigator::showDialog(scene->page, notice).then(&receiver, [&](const QVariant&) { noticeClosed = true; });
        // The move's own route has ended here although it was not on top, so the dialog must be
        // closed by itself and not by popping whatever is uppermost.
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        test::spin(std::chrono::milliseconds(100));
        EXPECT_FALSE(noticeClosed) << "the notice stays";
        EXPECT_TRUE(shown && nav->topRoute() == shown.data());
        // Either outcome counts as closed: the dialog is already deleted, or merely hidden and
        // about to be.
        EXPECT_FALSE(moving && moving->isVisible()) << "the move's dialog is closed";
        KeloNavigator::pop(shown);
        ASSERT_TRUE(test::waitFor([&] { return noticeClosed; }));
    }
}

// Only a move of the desk in service marks its push event as this
// terminal's own; a merge, and either from the panel, go unmarked.
TEST_F(SelectorTest, only_a_move_from_the_detail_is_marked_as_this_terminals_own) {
    // `marked` is whether the move's mark is expected on the source desk afterwards.
    struct Case {
        const char* what;
        QString op;
        qint64 served, source, target;
        bool marked;
    } cases[] = {{"move from the panel", u"changeDesk"_s, 0, 2, 1, false},
                 {"merge from the panel", u"mergeDesk"_s, 0, 2, 3, false},
                 {"merge from the detail", u"mergeDesk"_s, 6, 6, 3, false},
                 // Last: its mark stays raised a few seconds.
                 {"move from the detail", u"changeDesk"_s, 6, 6, 1, true}};
    // Read from the same scope the dialogs work in, so it is the instance they mark.
    DeskStatusUpdater* updater = scope.read(deskStatusUpdater);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeskDoubleSelectorDialog* d = openDouble(c.op, c.served);
        ASSERT_TRUE(d);
        // In the cases from the detail the source is set by opening the dialog and is only checked
        // below.
        if (c.served == 0) test::tap(d->picker()->tileOf(c.source));
        test::tap(d->picker()->tileOf(c.target));
        ASSERT_EQ(d->source().id, c.source);
        ASSERT_EQ(d->target().id, c.target);
        test::tap(d->footer()->confirmButton());
        ASSERT_NO_FATAL_FAILURE(confirmAlert());
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        // Marks are looked up by name and desk. Both cases from the detail use desk 6, so the
        // merge has to be checked before the move raises the mark on that desk.
        EXPECT_EQ(updater->isMarked(u"selfChangeDesk"_s, c.source), c.marked);
        EXPECT_FALSE(updater->isMarked(u"selfMergeDesk"_s, c.source));
    }
}

TEST_F(SelectorTest, an_older_list_answer_after_an_area_tap_shows_no_tiles_of_another_area) {
    // The first list (all areas) is slow; the tap on 包间 is answered first.
    backend.addRule({.path = kDesks, .delay = std::chrono::milliseconds(600), .times = 1, .respond = listReply});
    // Opened without openDouble, which would wait for the six tiles of the very answer that is
    // held back here.
    closed = false;
    showDeskDoubleSelectorDialog(scene->page, u"changeDesk"_s, 0).then(&receiver, [this](const QVariant&) { closed = true; });
    auto* d = top<DeskDoubleSelectorDialog>();
    ASSERT_TRUE(d);
    ASSERT_TRUE(test::waitFor([&] { return d->picker()->areaRows().size() == 4; }));
    test::tap(d->picker()->areaRows()[3]);
    ASSERT_TRUE(test::waitFor([&] { return d->picker()->tiles().size() == 2; }));
    // Makes sure the slow request was really sent; otherwise there would be no late answer to
    // ignore.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDesks).size() == 2; }));
    // Longer than the 600 ms delay, so the old answer with six desks has arrived by the time the
    // tiles are counted.
    test::spin(std::chrono::milliseconds(900));
    ASSERT_EQ(d->picker()->tiles().size(), 2);
    // The ids 5 and 6 are the desks of area 12.
    for (DeskPickTile* tile : d->picker()->tiles()) EXPECT_GE(tile->deskId(), 5);
    EXPECT_TRUE(d->picker()->areaRows()[3]->selected());
}

TEST_F(SelectorTest, the_area_column_keeps_its_rows_a_press_and_its_place_across_answers) {
    // Fourteen areas, more than the column shows; each area's list comes late.
    QString areas;
    // The areas get the ids 11 to 24, five to a floor. Only 11 and 12 have desks, so a tap on any
    // later one ends in an empty list.
    for (int a = 0; a < 14; ++a)
        areas += (a ? u","_s : QString()) + uR"({"floorName":%1,"id":%2,"name":"区%3"})"_s.arg(1 + a / 5).arg(11 + a).arg(a);
    backend.addRule({.path = kAreas, .body = *Json::parse(uR"({"code":0,"msg":"ok","data":{"areaList":[%1]}})"_s.arg(areas).toUtf8())});
    // Delayed for every area, so that there is time to scroll or press before a list arrives.
    backend.addRule({.path = kDesks, .delay = std::chrono::milliseconds(200), .respond = listReply});
    showDeskDoubleSelectorDialog(scene->page, u"changeDesk"_s, 0);
    auto* d = top<DeskDoubleSelectorDialog>();
    ASSERT_TRUE(d);
    DeskPicker* picker = d->picker();
    // Sixteen rows: the fourteen areas after All and Unassigned.
    ASSERT_TRUE(test::waitFor([&] { return picker->areaRows().size() == 16 && picker->tiles().size() == 6; }));
    const QList<DeskAreaRow*> rows = picker->areaRows();
    // Makes a condition that holds once the given area's desks are shown: 2 tiles for area 12, 4
    // for 11, none for the others. `area` is captured by value because the condition runs after
    // this call has returned.
    auto answeredFor = [&](qint64 area) {
        return [&, area] { return picker->tiles().size() == (area == 12 ? 2 : area == 11 ? 4 : 0); };
    };
    // Scrolled to the last areas, one of them tapped: its tables come and the column stays put.
    QScrollArea* column = nullptr;
    // Climbs from a row to the scroll area around it, so the test does not depend on how many
    // widgets lie between.
    for (QWidget* w = rows[0]; w && !column; w = w->parentWidget()) column = qobject_cast<QScrollArea*>(w);
    ASSERT_TRUE(column);
    QScrollBar* bar = column->verticalScrollBar();
    // If the column did not overflow, keeping its place would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    // Row 15 is the last area, id 24, which has no desks: its answer is in when the tiles are
    // gone.
    const test::Scrolled scrolled =
        test::scrollThenReload(bar, bar->maximum(), [&] { test::tap(picker->areaRows()[15]); }, [&] { return picker->tiles().isEmpty(); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_TRUE(picker->areaRows()[15]->selected());
    // Back at the top, the second area is held while the list of the first, tapped before it, arrives.
    bar->setValue(0);
    test::tap(picker->areaRows()[2]);
    // Row 3 is pressed, the four desks of area 11 arrive, and only then is it let go. The press
    // must still count as one tap and bring area 12.
    const test::Pressed pressed = test::pressAcross<KeloTapArea>(picker->areaRows()[3], {}, answeredFor(11));
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor(answeredFor(12)));
    EXPECT_TRUE(picker->areaRows()[3]->selected());
    EXPECT_FALSE(picker->areaRows()[2]->selected());
    // The same widgets as at the start, in the same order, after three area changes.
    EXPECT_EQ(picker->areaRows(), rows);
}

// A tile belongs to the desk it shows: a press held while an area's tables
// arrive ends as a tap where its tile still shows the desk it began on, and
// never as a tap on a desk that came to the tile's place meanwhile.
TEST_F(SelectorTest, a_press_held_across_an_area_answer_chooses_only_the_desk_it_began_on) {
    // Each round starts from All, where A01 is the first tile and A02 the second. With 包间 the
    // first two places go to B01 and B02, with 大厅 they stay with A01 and A02.
    struct Case {
        const char* what;
        bool dishes;     // the table that receives dishes, else a move from the panel
        qint64 pressed;  // the desk under the finger, in All
        qint64 area;     // the area whose tables arrive under the finger
        qint64 chosen;   // the desk chosen once let go
    } cases[] = {{"move: A01 held while 包间 comes (B01 in its place)", false, 1, 12, 0},
                 {"move: A02 held while 大厅 comes (A02 stays in its place)", false, 2, 11, 2},
                 {"dishes: A02 held while 包间 comes (B02 in its place)", true, 2, 12, 0},
                 {"dishes: A01 held while 大厅 comes (A01 stays in its place)", true, 1, 11, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<KeloDialogLayout> dialog;
        DeskPicker* picker = nullptr;
        // The two dialogs keep the choice differently: the dish selector as one chosen id, the
        // move as its source. This lets the checks below be shared.
        std::function<qint64()> chosen;
        if (c.dishes) {
            showDeskSelectorDialog(scene->page);
            auto* s = top<DeskSelectorDialog>();
            ASSERT_TRUE(s);
            dialog = s;
            picker = s->picker();
            chosen = [s] { return s->chosenId(); };
        } else {
            DeskDoubleSelectorDialog* d = openDouble(u"changeDesk"_s, 0);
            ASSERT_TRUE(d);
            dialog = d;
            picker = d->picker();
            chosen = [d] { return d->source().id; };
        }
        ASSERT_TRUE(test::waitFor([&] { return picker->tiles().size() == 6; }));
        DeskPickTile* tile = picker->tileOf(c.pressed);
        ASSERT_TRUE(tile);
        // Two desks in area 12, four in area 11; this count marks the moment the new list has
        // replaced the old.
        const int shown = c.area == 12 ? 2 : 4;
        // The area is changed by a call and not by a tap, since the pointer is busy holding the
        // tile.
        const test::Pressed pressed = test::pressAcross<KeloTapArea>(
            tile, [&] { picker->selectArea(c.area); }, [&] { return picker->tiles().size() == shown; });
        ASSERT_EQ(picker->tiles().size(), shown) << "the area's tables came while pressed";
        // 0 stands for nothing chosen. When the held desk has left the list, letting go must not
        // choose whichever desk took its place.
        EXPECT_EQ(chosen(), c.chosen);
        if (c.chosen) {
            EXPECT_TRUE(pressed.kept);
            EXPECT_EQ(pressed.taps, 1) << "a tile that kept its desk takes its press as one tap";
            EXPECT_EQ(picker->tileOf(c.chosen), tile);
        }
        KeloNavigator::pop(dialog);
        // The next round reads the top route, so this dialog must be off it first.
        ASSERT_TRUE(test::waitFor([&] { return !dialog || nav->topRoute() != dialog.data(); }));
    }
}

// A language switch while the dialog shows: the area column's labels and the
// tiles' state marks change on the widgets there are.
TEST_F(SelectorTest, the_area_column_follows_a_language_switch_in_place) {
    DeskDoubleSelectorDialog* d = openDouble(u"changeDesk"_s, 0);
    ASSERT_TRUE(d);
    DeskPicker* picker = d->picker();
    // Taken before the switch and compared by pointer at the end.
    const QList<DeskAreaRow*> rows = picker->areaRows();
    const QList<DeskPickTile*> tiles = picker->tiles();
    // Reads the texts from the labels on screen, so a row that forgot to redraw is caught.
    const auto labels = [&] {
        QStringList out;
        for (DeskAreaRow* row : picker->areaRows())
            if (auto* label = row->findChild<KeloElidedLabel*>()) out << label->text();
        return out;
    };
    EXPECT_EQ(labels(), (QStringList{u"全部"_s, u"未分区域"_s, u"1楼｜大厅"_s, u"2楼｜包间"_s}));
    EXPECT_EQ(picker->tileOf(1)->look().mark, u"空桌台"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Lets the language change reach the widgets before they are read.
    test::settleInput();
    // The floor prefix and its separator are translated; the area names come from the store's data
    // and stay as they are.
    EXPECT_EQ(labels(), (QStringList{u"All"_s, u"Unassigned"_s, u"F1 | 大厅"_s, u"F2 | 包间"_s}));
    EXPECT_EQ(picker->tileOf(1)->look().mark, u"Empty"_s);
    EXPECT_EQ(picker->areaRows(), rows) << "no row was made anew";
    EXPECT_EQ(picker->tiles(), tiles) << "no tile was made anew";
}

// A language switch sets the dialogs' own texts on the widgets there are:
// the title, the move slip's caption, the footer's buttons; the header and
// the footer stay, and a press on Confirm held across the switch lands.
TEST_F(SelectorTest, the_pickers_titles_captions_and_footers_follow_a_language_switch_in_place) {
    // A dialog without a move slip has empty captions, which match the empty string reported when
    // no caption label is found.
    struct Case {
        QString op;  // empty: the dishes' table picker
        QString zhTitle, enTitle, zhCaption, enCaption;
        QStringList zhFooter, enFooter;
    } cases[] = {
        {u"changeDesk"_s, u"转台"_s, u"Move"_s, u"打印转台小票"_s, u"Print Move Slip"_s, {u"取消"_s, u"确定"_s}, {u"Cancel"_s, u"Confirm"_s}},
        {u"mergeDesk"_s, u"并台"_s, u"Merge"_s, {}, {}, {u"取消"_s, u"确定"_s}, {u"Cancel"_s, u"Confirm"_s}},
        {{}, u"选择转菜桌台"_s, u"Move Items to Table"_s, {}, {}, {u"上一步"_s, u"确定转菜"_s}, {u"Back"_s, u"Move Items"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.toStdString());
        // The round before ended in English, and the dialog must open in Chinese for the switch to
        // mean anything.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        KeloDialogLayout* dialog = nullptr;
        KeloDialogFooter* footer = nullptr;
        if (c.op.isEmpty()) {
            showDeskSelectorDialog(scene->page);
            auto* d = top<DeskSelectorDialog>();
            ASSERT_TRUE(d);
            dialog = d;
            footer = d->footer();
        } else {
            auto* d = openDouble(c.op, 0);
            ASSERT_TRUE(d);
            dialog = d;
            footer = d->footer();
        }
        auto* header = dialog->findChild<KeloDialogHeader*>();
        ASSERT_TRUE(header && header->titleLabel());
        // Null for a merge and for the dish picker, which have no such label.
        auto* caption = dialog->findChild<QLabel*>(u"deskMovePrintText"_s);
        // Reads the texts afresh from the same widgets, so it can be compared before and after the
        // switch.
        const auto shown = [&] {
            return QStringList{header->titleLabel()->text(), caption ? caption->text() : QString(),
                               footer->cancelButton()->text(), footer->confirmButton()->text()};
        };
        EXPECT_EQ(shown(), (QStringList{c.zhTitle, c.zhCaption} + c.zhFooter));
        int confirms = 0;
        // Counts the button's own signal beside the tap count of the helper. Nothing is chosen, so
        // the Confirm only asks for a desk and the dialog stays open for the checks below.
        const QMetaObject::Connection counting = QObject::connect(footer->confirmButton(), &KeloTapArea::tapped, &receiver, [&] { ++confirms; });
        const test::Pressed pressed = test::pressAcross<KeloButton>(footer->confirmButton(),
                                                                    [] { LocaleSettings::instance().setLocale(AppLocale::en); });
        EXPECT_EQ(shown(), (QStringList{c.enTitle, c.enCaption} + c.enFooter));
        EXPECT_EQ(dialog->findChild<KeloDialogHeader*>(), header) << "the header stays";
        EXPECT_TRUE(pressed.kept);
        EXPECT_EQ(pressed.taps, 1);
        EXPECT_EQ(confirms, 1);
        // `confirms` ends with this round while the receiver lives on, so the connection is taken
        // away first.
        QObject::disconnect(counting);
        KeloNavigator::pop(dialog);
        test::settleInput();
    }
}

TEST_F(SelectorTest, the_selector_answers_an_allowed_table_only) {
    DeskOrderDetail detail = scope.read(deskDetailRepositoryProvider)->state();
    // The desk in service, which is therefore forbidden as its own target.
    detail.deskInfo.id = 2;
    // With this state the area column has no Unassigned row, so the areas move up by one.
    detail.limitAreaState = 1;
    scope.read(deskDetailRepositoryProvider)->setState(detail);
    std::optional<qint64> answer;
    bool answered = false;
    showDeskSelectorDialog(scene->page).then(&receiver, [&](const std::optional<qint64>& v) {
        answer = v;
        answered = true;
    });
    auto* d = top<DeskSelectorDialog>();
    ASSERT_TRUE(d);
    ASSERT_TRUE(test::waitFor([&] { return d->picker()->tiles().size() == 6; }));
    EXPECT_EQ(d->picker()->areaRows().size(), 3) << "no Unassigned for this store";
    test::tap(d->footer()->confirmButton());
    EXPECT_EQ(nav->overlay()->toastText(), u"请选择桌台"_s);
    // Desk 2 is the one being served; 3, 4 and 5 are ruled out by their state. The tiles show it,
    // and a tap on them chooses nothing.
    for (qint64 forbidden : {2, 3, 4, 5}) {
        EXPECT_TRUE(d->picker()->tileOf(forbidden)->look().forbidden) << forbidden;
        test::tap(d->picker()->tileOf(forbidden));
        EXPECT_EQ(d->chosenId(), 0) << forbidden;
    }
    // Tapped twice on purpose: this selector does not let go of a choice, unlike the target in a
    // move or merge.
    test::tap(d->picker()->tileOf(6));
    test::tap(d->picker()->tileOf(6));
    EXPECT_EQ(d->chosenId(), 6) << "tapped again it stays chosen";
    // Chosen in one area, confirmed in another.
    test::tap(d->picker()->areaRows()[1]);
    // Row 1 is 大厅 here. Its four desks do not include desk 6, yet the answer below is still 6.
    ASSERT_TRUE(test::waitFor([&] { return d->picker()->tiles().size() == 4; }));
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return answered; }));
    EXPECT_EQ(answer, 6);
}

// In these tests a state of -1 is a returned dish, goodsType 1 a set meal and 2 a dish sold by
// weight. The price is a fixed 28 whatever the quantity.
AssistantAddGoodsItem dish(qint64 id, qint64 num, qint64 state = 0, qint64 goodsType = 0) {
    AssistantAddGoodsItem d;
    d.id = id;
    d.num = num;
    d.state = state;
    d.goodsType = goodsType;
    d.goodsName = u"菜"_s + QString::number(id);
    d.totalPrice = 28;
    return d;
}

TEST_F(SelectorTest, screenshots_in_both_languages) {
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    DeskOrderDetail detail = scope.read(deskDetailRepositoryProvider)->state();
    // Served desk 2, the same one the move and merge dialogs are opened for below.
    detail.deskInfo.id = 2;
    scope.read(deskDetailRepositoryProvider)->setState(detail);
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        const QString tag = QLatin1StringView(suffix);
        for (const QString& op : {u"changeDesk"_s, u"mergeDesk"_s}) {
            DeskDoubleSelectorDialog* d = openDouble(op, 2);
            ASSERT_TRUE(d);
            // A move needs an empty target, a merge an opened one: hence desk 1 or desk 3.
            test::tap(d->picker()->tileOf(op == u"changeDesk" ? 1 : 3));
            const QString name = (op == u"changeDesk" ? u"move_table_"_s : u"merge_table_"_s) + tag;
            EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u".png"));
            test::expectLayoutClean(nav, name);
            test::tap(d->footer()->confirmButton());
            auto* alert = top<KeloAlertCustom>();
            ASSERT_TRUE(alert);
            EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u"_confirm.png"));
            test::expectLayoutClean(nav, name + u"_confirm"_s);
            test::tap(alert->footer()->cancelButton());
            test::spin(std::chrono::milliseconds(100));
            // Cancelling the confirmation left the picker open, so it is closed here before the
            // next operation.
            KeloNavigator::pop(d);
            ASSERT_TRUE(test::waitFor([&] { return closed; }));
        }
        showDeskSelectorDialog(scene->page);
        auto* s = top<DeskSelectorDialog>();
        ASSERT_TRUE(s);
        ASSERT_TRUE(test::waitFor([&] { return s->picker()->tiles().size() == 6; }));
        test::tap(s->picker()->tileOf(1));
        EXPECT_TRUE(nav->grab().save(dir + u"/desk_selector_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"desk_selector_"_s + tag);
        KeloNavigator::pop(s);
        test::spin(std::chrono::milliseconds(200));
        // A weighed dish, a plain one and a set meal whose part has an option and a remark bring
        // the different kinds of row into one picture.
        AssistantAddGoodsItem weighed = dish(3, 1, 0, 2);
        weighed.weightValue = 1.25;
        weighed.weightUnitText = u"斤"_s;
        AssistantAddGoodsItem setMeal = dish(4, 1, 0, 1);
        AssistantAddGoodsItem part = dish(41, 2);
        part.goodsName = u"薯条"_s;
        part.attrStruct = {{.name = u"大份"_s}};
        part.remark = u"少盐"_s;
        setMeal.subCartItem = QList<AssistantAddGoodsItem>{part};
        showDeskDishTransformDialog(scene->page, {dish(1, 2), weighed, setMeal}, 70);
        auto* moving = top<DeskDishTransformDialog>();
        ASSERT_TRUE(moving);
        test::spin(std::chrono::milliseconds(150));
        EXPECT_TRUE(nav->grab().save(dir + u"/move_dishes_"_s + tag + u".png"));
        test::expectLayoutClean(nav, u"move_dishes_"_s + tag);
        KeloNavigator::pop(moving);
        test::spin(std::chrono::milliseconds(200));
    }
}

TEST(DishTransform, counts_quantities_and_part_options) {
    const QList<AssistantAddGoodsItem> dishes{dish(1, 2), dish(2, 3), dish(3, 1, 0, 2)};
    // Adds up the `num` of the ticked dishes: ids 1, 2 and 3 give 2 + 3 + 1 = 6. A weighed dish
    // counts by its num, not its weight, and the unknown id 9 adds nothing.
    const std::pair<QList<qint64>, qint64> counts[] = {{{}, 0}, {{1}, 2}, {{1, 2, 3}, 6}, {{3}, 1}, {{9}, 0}};
    for (const auto& [ids, n] : counts) EXPECT_EQ(deskDishTransformCount(dishes, ids), n);
    AssistantAddGoodsItem weighed = dish(3, 1, 0, 2);
    weighed.weightValue = 0.5;
    weighed.weightUnitText = u"kg"_s;
    EXPECT_EQ(deskDishQuantityText(weighed), u"x 0.5kg"_s) << "a weighed dish shows its weight";
    EXPECT_EQ(deskDishQuantityText(dish(1, 2)), u"x 2"_s);

    AssistantAddGoodsItem part;
    part.attrStruct = {{.name = u"Hot"_s}, {.name = u"Large"_s}};
    part.ingredientStruct = {{.name = u"Pearl"_s, .number = 2}};
    // Attributes first, then ingredients with their number, joined by slashes. The specification
    // is still empty here and leaves no stray slash; once set, it comes first.
    EXPECT_EQ(deskSetmealPartOptions(part), u"Hot/Large/Pearl x2"_s);
    part.specName = u"中份"_s;
    EXPECT_EQ(deskSetmealPartOptions(part), u"中份/Hot/Large/Pearl x2"_s);
}

TEST(DishTransform, set_meal_parts_rows) {
    AssistantAddGoodsItem plain;
    plain.goodsName = u"米饭"_s;
    plain.num = 1;
    // Blanks only, which must be treated like no remark at all.
    plain.remark = u"   "_s;
    AssistantAddGoodsItem noted = plain;
    noted.goodsName = u"可乐"_s;
    noted.remark = u"去冰"_s;
    // The remark is the goods remark line: its "Note:" label and the text, in either language.
    for (const auto& [locale, label] : {std::pair{AppLocale::zh, u"备注："_s}, std::pair{AppLocale::en, u"Note:"_s}}) {
        // Set before the widget is built, so its label comes out in this language.
        LocaleSettings::instance().setLocale(locale);
        DeskDetailSetmealGoods shown({plain, noted}, false);
        const auto notes = shown.findChildren<GoodsRemark*>(u"setmealPartRemark"_s);
        // Two parts but one remark line: only 可乐 has a remark with text in it.
        ASSERT_EQ(notes.size(), 1) << "a blank remark shows nothing";
        EXPECT_EQ(notes[0]->shownText(), u"去冰"_s);
        QStringList texts;
        for (auto* l : notes[0]->findChildren<QLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains(label)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(u"去冰"_s));
    }
    // This test has no fixture to put the shared locale back, so it does so itself.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    DeskDetailSetmealGoods parts({plain, noted}, false);
    EXPECT_TRUE(parts.findChildren<QWidget*>(u"setmealPartOptions"_s).isEmpty()) << "no options, no options line";
    QStringList countsShown;
    for (auto* l : parts.findChildren<QLabel*>(u"setmealPartCount"_s)) countsShown << l->text();
    // A count is shown for each part, even when it is 1.
    EXPECT_EQ(countsShown, (QStringList{u"x 1"_s, u"x 1"_s}));
    // An empty list builds no labels at all, not even a heading.
    DeskDetailSetmealGoods none({}, false);
    EXPECT_TRUE(none.findChildren<QLabel*>().isEmpty());
}

TEST_F(SelectorTest, moving_dishes_of_an_add_order) {
    const QString kDishMove = u"api/store/v1/assistant/desk/orderTransferOfFood"_s;
    backend.addRule({.path = kDishMove, .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})")});
    DeskOrderDetail detail = scope.read(deskDetailRepositoryProvider)->state();
    // The dishes leave desk 2 and its order 200; the request at the end must carry that order with
    // another desk.
    detail.deskInfo.id = 2;
    detail.deskOrderId = 200;
    scope.read(deskDetailRepositoryProvider)->setState(detail);
    scope.read(deskDetailRepositoryProvider)->deskId = 2;

    // Every dish returned: an empty table, nothing to move.
    bool emptyClosed = false;
    // The state -1 marks the dish as returned, so it is left out and the table stays empty.
    showDeskDishTransformDialog(scene->page, {dish(1, 2, -1)}, 70).then(&receiver, [&](const QVariant&) { emptyClosed = true; });
    auto* empty = top<DeskDishTransformDialog>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->table()->rowCount(), 0);
    test::tap(empty->footer()->confirmButton());
    EXPECT_EQ(nav->overlay()->toastText(), u"请选择转菜商品"_s);
    nav->pop();
    ASSERT_TRUE(test::waitFor([&] { return emptyClosed; }));
    // Gets rid of the closed dialog before another of the same type is opened.
    test::flushDeletes();

    AssistantAddGoodsItem weighed = dish(3, 1, 0, 2);
    weighed.weightValue = 1.25;
    weighed.weightUnitText = u"斤"_s;
    AssistantAddGoodsItem setMeal = dish(4, 1, 0, 1);
    AssistantAddGoodsItem part = dish(41, 2);
    part.goodsName = u"薯条"_s;
    setMeal.subCartItem = QList<AssistantAddGoodsItem>{part};
    bool closedNow = false;
    // Four dishes, of which dish 2 is returned. The last argument, 70, is what the request sends
    // as dishId.
    showDeskDishTransformDialog(scene->page, {dish(1, 2), dish(2, 3, -1), weighed, setMeal}, 70)
        .then(&receiver, [&](const QVariant&) { closedNow = true; });
    auto* d = top<DeskDishTransformDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->table()->rowCount(), 3) << "the returned dish is not listed";
    // The listed dishes are ticked from the start.
    EXPECT_EQ(d->selectedIds(), (QList<qint64>{1, 3, 4}));
    // 2 for dish 1, 1 for the weighed dish and 1 for the set meal; the set meal's own part, with a
    // num of 2, is not added.
    EXPECT_EQ(d->count(), 4) << "the weighed dish counts its num";
    EXPECT_EQ(d->countText(), u"共转菜 4 件"_s);
    EXPECT_EQ(d->table()->cellText(0, u"totalPrice"_s), u"28.0"_s);
    EXPECT_EQ(d->findChildren<DeskDetailSetmealGoods*>().size(), 1) << "the set meal's parts under it";
    d->table()->toggleAll(false);
    EXPECT_EQ(d->count(), 0);
    d->table()->toggleAll(true);
    EXPECT_EQ(d->count(), 4);
    // Row 0 is dish 1 with its 2 units, so the count falls from 4 to 2.
    d->table()->toggleRow(0);
    EXPECT_EQ(d->count(), 2);
    EXPECT_EQ(d->selectedIds(), (QList<qint64>{3, 4}));

    // The selector left without a choice: nothing sent, the ticks stay.
    test::tap(d->footer()->confirmButton());
    // Confirm sends nothing yet; it opens the table selector on top and waits for its answer.
    auto* selector = top<DeskSelectorDialog>();
    ASSERT_TRUE(selector);
    test::tap(selector->footer()->cancelButton());
    test::spin(std::chrono::milliseconds(150));
    // Leaving the selector brings back the same dialog, still open, so the move can be tried
    // again.
    EXPECT_EQ(nav->topRoute(), d);
    EXPECT_TRUE(backend.requestsTo(kDishMove).isEmpty());
    EXPECT_EQ(d->count(), 2);

    test::tap(d->footer()->confirmButton());
    selector = top<DeskSelectorDialog>();
    ASSERT_TRUE(selector);
    // The tiles come from the back-end, so desk 6 cannot be tapped before they are there.
    ASSERT_TRUE(test::waitFor([&] { return selector->picker()->tiles().size() == 6; }));
    test::tap(selector->picker()->tileOf(6));
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closedNow; }));
    const auto sent = backend.requestsTo(kDishMove);
    ASSERT_EQ(sent.size(), 1);
    const Json body = *sent.last().bodyJson();
    // deskId is the desk that receives the dishes, while deskOrderId is the order they are taken
    // from.
    EXPECT_EQ(body[u"deskId"].toInt(), 6);
    EXPECT_EQ(body[u"deskOrderId"].toInt(), 200);
    EXPECT_EQ(body[u"dishId"].toInt(), 70);
    // Checked first, so that a body without a list stops here and is not read as an empty one.
    ASSERT_TRUE(body[u"ids"].isArray());
    QList<qint64> ids;
    for (const Json& v : body[u"ids"].toArray()) ids << v.toInt();
    // Exactly the dishes still ticked: neither the unticked dish 1 nor the returned dish 2 is
    // sent, and the set meal goes by its own id without its part's 41.
    EXPECT_EQ(ids, (QList<qint64>{3, 4}));
}

}  // namespace desk_selector_test
