// The dialogs' holders against the fixture back-end: the floor list and its
// confirm, the area manager's rows over every floor, the batch add's run and
// send, and the current area's move and rename; each with the calls it
// makes, the toasts it shows and the lists it reloads.
#include "api_test_support.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/deskno/state/deskno_area_edit.h"
#include "pages/desk/deskno/state/deskno_area_manage.h"
#include "pages/desk/deskno/state/deskno_batch_add.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QString kDesk = u"api/store/v1/desk/"_s;

// Code 0 is the reply the holders take as success. Calls that need no data in return leave the
// argument out.
Json okEnvelope(Json data = Json()) { return Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, std::move(data)}}); }
// A non-zero code makes the call fail. The message matters, because the confirms put it in their
// toast.
Json refusedEnvelope(const QString& msg) { return Json::object({{u"code"_s, 400}, {u"msg"_s, msg}}); }

// Without a number the "name" key is left out altogether, not set to null, so the tests cover a
// reply that lacks the key.
Json floorJson(qint64 id, std::optional<qint64> name, qint64 areas = 0) {
    Json f = Json::object({{u"areaNum"_s, areas}, {u"deskNum"_s, 0}, {u"id"_s, id}});
    if (name) f.set(u"name"_s, *name);
    return f;
}

// floorName is a number here, the floor's own number, while name is the area's text.
Json areaJson(qint64 id, qint64 floorId, qint64 floor, const QString& name, qint64 desks = 0) {
    return Json::object({{u"deskNum"_s, desks}, {u"floorId"_s, floorId}, {u"floorName"_s, floor}, {u"id"_s, id}, {u"name"_s, name}});
}

// Gives each test a scope of its own over a temporary preference file. Members are destroyed in
// reverse order, so the scope goes first and the directory that holds the file last.
class DeskNoDialogStateTest : public test::ApiTest {
protected:
    // The base set-up runs first, then the preferences go into the scope before a test reads a
    // provider from it. Store id 9 written here is the storeId that turns up in the queries and
    // bodies checked below.
    void SetUp() override {
        ApiTest::SetUp();
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        (void)prefs->setInt(u"KELO_STORE_ID"_s, 9);
        scope.overrideWith(sharedPreferencesProvider, prefs);
        // Empty but well-formed replies for the three lists, so a reload that a test does not care
        // about still succeeds. Tests that need rows put their own answer over these.
        answer(u"floor-list"_s, okEnvelope(Json::object({{u"list"_s, Json::array()}})));
        answer(u"area-desk"_s, okEnvelope(Json::object({{u"allNum"_s, 0}, {u"areaDeskList"_s, Json::array()}, {u"notNum"_s, 0}})));
        answer(u"store-desk-list"_s, okEnvelope(Json::object({{u"count"_s, 0}, {u"list"_s, Json::array()},
                                                             {u"storeAddress"_s, u""_s}, {u"storeName"_s, u""_s}})));
    }
    // Adds a rule for one path under kDesk. Tests call it again for the same path to change the
    // reply midway, so they count on the newest rule winning.
    void answer(const QString& call, Json body) { backend.addRule({.path = kDesk + call, .body = std::move(body)}); }
    // POSTs to `call` answered by the body's "name": refused for the names in `refuse`.
    void refuseNames(const QString& call, QStringList refuse) {
        // The list is captured by value because the rule runs later, when requests arrive, after
        // this function has returned.
        backend.addRule({.path = kDesk + call, .respond = [refuse](const fixture::RecordedRequest& r) {
                             const Result<Json> parsed = r.bodyJson();
                             const Json body = parsed ? *parsed : Json();
                             // Areas send their name as text and floors send theirs as a number.
                             // Turning the number into text lets one list serve both: floor 3 is
                             // refused by "3".
                             const QString name = body[u"name"].isString() ? body[u"name"].toString()
                                                                            : QString::number(body[u"name"].toInt());
                             return fixture::FixtureReply{
                                 .body = refuse.contains(name) ? refusedEnvelope(u"no " + name) : okEnvelope()};
                         }});
    }
    // Returns the requests made since the test began. The list is not cleared between steps, so
    // tests note its size first and then check for that size plus one.
    QList<fixture::RecordedRequest> sent(const QString& call) const { return backend.requestsTo(QString(kDesk + call)); }
    QStringList bodies(const QString& call) const {
        QStringList out;
        for (const auto& r : sent(call)) out << QString::fromUtf8(r.body);
        return out;
    }
    // Sets the reply and fetches through the holder, so rows arrive the way they do in use. Each
    // call adds one floor-list request. A failed ASSERT in here leaves only this helper, and the
    // test body goes on.
    void floors(const QList<Json>& rows) {
        Json list = Json::array();
        for (const Json& r : rows) list.append(r);
        answer(u"floor-list"_s, okEnvelope(Json::object({{u"list"_s, list}})));
        ASSERT_TRUE(await(floorLs()->fetch()));
    }
    // Same as floors(), but for the areas: the rows reach the area manager through the store's
    // area list, which is fetched here.
    void areas(const QList<Json>& rows) {
        Json list = Json::array();
        for (const Json& r : rows) list.append(r);
        answer(u"area-desk"_s, okEnvelope(Json::object({{u"allNum"_s, 0}, {u"areaDeskList"_s, list}, {u"notNum"_s, 0}})));
        ASSERT_TRUE(await(scope.read(storeDeskAreaLsProvider)->fetch()));
    }
    DeskNoFloorLs* floorLs() { return scope.read(deskNoFloorLsProvider); }
    QList<qint64> ids(const QList<DeskAreaManageItem>& rows) const {
        QList<qint64> out;
        for (const auto& r : rows) out << r.id;
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
};

}  // namespace

TEST_F(DeskNoDialogStateTest, the_floor_list_is_replaced_by_a_fetch_and_kept_by_a_refused_one) {
    floors({floorJson(21, 1, 2), floorJson(22, std::nullopt)});
    ASSERT_EQ(floorLs()->state().size(), 2);
    // The areaNum of 2 comes from the third argument of floorJson.
    EXPECT_EQ(floorLs()->state()[0].areaNum, 2);
    EXPECT_FALSE(floorLs()->state()[1].name.has_value());  // a floor without number reads as none
    EXPECT_EQ(sent(u"floor-list"_s).last().query, u"storeId=9"_s);
    // The second reply is a refusal, so the fetch returns false and the two rows from the first
    // one must survive.
    answer(u"floor-list"_s, refusedEnvelope(u"busy"_s));
    EXPECT_FALSE(await(floorLs()->fetch()));
    EXPECT_EQ(floorLs()->state().size(), 2);
    // The area manager's first floor; none without floors.
    EXPECT_EQ(scope.read(currentFloorIdProvider)->state(), 21);
    // A second scope with the same preferences but no fetch has no floors, which gives -1 in place
    // of an id.
    ProviderScope empty;
    empty.overrideWith(sharedPreferencesProvider, prefs);
    EXPECT_EQ(empty.read(currentFloorIdProvider)->state(), -1);
}

TEST_F(DeskNoDialogStateTest, a_confirm_stops_at_the_first_faulty_floor_in_list_order_and_sends_nothing) {
    struct Case {
        QList<std::optional<qint64>> numbers;
        QString toast;
    };
    const auto& fb = t().desk.deskno.feedback;
    const Case cases[] = {
        {{1, std::nullopt, 3}, fb.floorRequired},
        {{1, 0}, fb.floorPositive},
        {{3, 2, 3, 2}, fb.floorRepeated(u"3"_s)},     // reported at the second 3
        {{std::nullopt, 3, 3}, fb.floorRequired},     // the blank row comes first
        {{2, 0, 2}, fb.floorPositive},
    };
    for (const Case& c : cases) {
        // Fetching an empty list clears the rows the case before left unsaved; without it they
        // would be checked again here.
        floors({});
        for (const auto& n : c.numbers) {
            floorLs()->add();
            // add() puts the new row at the end, so last() is the one just made. An unset number
            // leaves the row blank.
            floorLs()->edit(floorLs()->state().last().id, n);
        }
        nav.toasts.clear();
        EXPECT_FALSE(await(floorLs()->editConfirm()));
        EXPECT_EQ(nav.toasts, QStringList{c.toast});
        // Requests pile up over the cases, so this also shows that no earlier case sent an add.
        EXPECT_TRUE(sent(u"floor-add"_s).isEmpty());
    }
}

TEST_F(DeskNoDialogStateTest, new_rows_get_distinct_negative_ids_and_unsaved_ones_are_dropped_or_deleted_without_a_call) {
    floors({floorJson(21, 1)});
    for (int i = 0; i < 5; ++i) floorLs()->add();
    // A set drops duplicates, so a size of 5 after five adds proves that the ids differ.
    QSet<qint64> seen;
    for (const auto& r : floorLs()->state()) {
        if (r.id == 21) continue;
        EXPECT_LT(r.id, 0);
        EXPECT_TRUE(r.edit.value_or(false));
        seen.insert(r.id);
    }
    EXPECT_EQ(seen.size(), 5);
    // The set has no fixed order, so this deletes whichever unsaved row comes first. One saved and
    // four unsaved rows remain, which makes 5.
    EXPECT_TRUE(await(floorLs()->deleteRow(*seen.begin())));
    EXPECT_EQ(floorLs()->state().size(), 5);
    EXPECT_TRUE(sent(u"floor-delete"_s).isEmpty());
    // Drops the four unsaved rows that are left and keeps the saved floor 21.
    floorLs()->invalidDataDrop();
    ASSERT_EQ(floorLs()->state().size(), 1);
    EXPECT_EQ(floorLs()->state()[0].id, 21);
}

TEST_F(DeskNoDialogStateTest, a_saved_floor_whose_delete_fails_stays_and_the_areas_reload_either_way) {
    floors({floorJson(21, 1), floorJson(22, 2)});
    (void)scope.read(storeDeskAreaLsProvider);  // the page shows the area counts
    // Counted after the provider is read, so the expected increase is the reload that follows the
    // delete and not the first load.
    const int areaLoads = int(sent(u"area-desk"_s).size());
    answer(u"floor-delete"_s, refusedEnvelope(u"楼层下有使用中的桌台"_s));
    // The refusal makes deleteRow return false and leaves floor 22 in the list, though the request
    // itself was sent.
    EXPECT_FALSE(await(floorLs()->deleteRow(22)));
    EXPECT_EQ(floorLs()->state().size(), 2);
    EXPECT_EQ(bodies(u"floor-delete"_s), QStringList{uR"({"storeId":9,"id":22})"_s});
    // deleteRow does not wait for the area reload, so the test has to poll for it.
    ASSERT_TRUE(test::waitFor([&] { return sent(u"area-desk"_s).size() == areaLoads + 1; }));
    // The panel shows its area tabs: they follow a floor that is gone.
    (void)scope.read(deskPanelAreaLsProvider);
    // The panel's areas live under another path than kDesk, so sent() cannot be used to find them.
    const QString panelAreas = u"api/store/v1/assistant/desk/desk-area"_s;
    // Waits for the panel's first load to be sent, so the second request counted below can only be
    // the reload after the delete.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(panelAreas).size() == 1; }));
    answer(u"floor-delete"_s, okEnvelope());
    EXPECT_TRUE(await(floorLs()->deleteRow(22)));
    ASSERT_EQ(floorLs()->state().size(), 1);
    ASSERT_TRUE(test::waitFor([&] { return sent(u"area-desk"_s).size() == areaLoads + 2; }));
    EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(panelAreas).size() == 2; }));
}

// With no row changed, editConfirm still succeeds and shows the success toast. It sends no add or
// edit, but loads the floors and the areas once more.
TEST_F(DeskNoDialogStateTest, a_confirm_without_changes_calls_nothing_says_done_and_reloads) {
    floors({floorJson(21, 1)});
    (void)scope.read(storeDeskAreaLsProvider);
    const int floorLoads = int(sent(u"floor-list"_s).size());
    const int areaLoads = int(sent(u"area-desk"_s).size());
    EXPECT_TRUE(await(floorLs()->editConfirm()));
    EXPECT_EQ(nav.toasts, QStringList{t().desk.deskno.feedback.success});
    EXPECT_TRUE(sent(u"floor-add"_s).isEmpty());
    EXPECT_TRUE(sent(u"floor-edit"_s).isEmpty());
    // Both reloads are polled in one condition, as they can arrive in either order.
    EXPECT_TRUE(test::waitFor([&] {
        return sent(u"floor-list"_s).size() == floorLoads + 1 && sent(u"area-desk"_s).size() == areaLoads + 1;
    }));
}

TEST_F(DeskNoDialogStateTest, after_a_partly_failed_confirm_only_the_failed_floors_are_sent_again) {
    floors({floorJson(21, 1)});
    refuseNames(u"floor-add"_s, {u"3"_s});
    // An empty list refuses nobody, so each floor-edit is accepted.
    refuseNames(u"floor-edit"_s, {});
    // Floor 21 is saved, so its new number goes out as floor-edit. The two rows added after it
    // have negative ids and go out as floor-add.
    floorLs()->edit(21, 5);
    floorLs()->add();
    floorLs()->edit(floorLs()->state().last().id, 2);
    floorLs()->add();
    floorLs()->edit(floorLs()->state().last().id, 3);
    EXPECT_FALSE(await(floorLs()->editConfirm()));
    // The text is the refusal's own message followed by a semicolon. The two calls that passed add
    // nothing to it.
    EXPECT_EQ(nav.toasts.last(), u"no 3;"_s);  // silent calls: the one toast of the messages
    EXPECT_EQ(bodies(u"floor-edit"_s), QStringList{uR"({"storeId":9,"name":5,"id":21})"_s});
    EXPECT_EQ(bodies(u"floor-add"_s), (QStringList{uR"({"storeId":9,"name":2})"_s, uR"({"storeId":9,"name":3})"_s}));
    // The refused row is kept beside the two saved ones, so the user can confirm again without
    // typing it a second time.
    EXPECT_EQ(floorLs()->state().size(), 3);
    // The second confirm adds floor 3 alone: 2 was added, 5 renumbered.
    refuseNames(u"floor-add"_s, {});
    EXPECT_TRUE(await(floorLs()->editConfirm()));
    // Three adds in total: 2 and 3 from the first confirm, then 3 again. The single floor-edit
    // shows that the new number 5 was not sent twice.
    EXPECT_EQ(bodies(u"floor-add"_s).size(), 3);
    EXPECT_EQ(bodies(u"floor-add"_s).last(), uR"({"storeId":9,"name":3})"_s);
    EXPECT_EQ(bodies(u"floor-edit"_s).size(), 1);
}

TEST_F(DeskNoDialogStateTest, a_floor_added_before_a_partly_failed_confirm_takes_its_saved_id_for_a_later_delete) {
    floors({floorJson(21, 1)});
    refuseNames(u"floor-add"_s, {u"3"_s});
    floorLs()->add();
    floorLs()->edit(floorLs()->state().last().id, 2);
    floorLs()->add();
    floorLs()->edit(floorLs()->state().last().id, 3);
    // The back-end now keeps floor 2 as id 22.
    answer(u"floor-list"_s, okEnvelope(Json::object({{u"list"_s, Json::array({floorJson(21, 1), floorJson(22, 2)})}})));
    EXPECT_FALSE(await(floorLs()->editConfirm()));
    QList<qint64> shown;
    for (const AreaFloorListItem& row : floorLs()->state()) shown << row.id;
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], 21);
    EXPECT_EQ(shown[1], 22) << "the saved floor 2 has its id";
    EXPECT_LT(shown[2], 0) << "the refused floor 3 is still to add";
    // Deleting floor 2 now reaches the back-end.
    answer(u"floor-delete"_s, okEnvelope());
    // With id 22 the row counts as saved, so the delete sends a request. Under its old negative id
    // the row would only have left the list.
    EXPECT_TRUE(await(floorLs()->deleteRow(22)));
    EXPECT_EQ(bodies(u"floor-delete"_s), QStringList{uR"({"storeId":9,"id":22})"_s});
    EXPECT_EQ(floorLs()->state().size(), 2);
}

TEST_F(DeskNoDialogStateTest, the_area_manager_holds_every_floor_s_rows_and_one_confirm_sends_the_pending_ones) {
    floors({floorJson(21, 1), floorJson(22, 2)});
    areas({areaJson(5, 21, 1, u"大厅"_s, 3), areaJson(6, 22, 2, u"包间"_s), areaJson(7, 30, 9, u"露台"_s)});
    auto* repo = scope.read(deskAreaManageRepositoryProvider);
    // The groups follow the floor list, 21 then 22. Floor 30 is known only from the area on it and
    // still gets a group, so that area is not lost.
    ASSERT_EQ(repo->areaManageData().size(), 3);  // floor 30 is not in the floor list: kept last
    EXPECT_EQ(repo->areaManageData()[2].id, 30);
    // state() holds the rows of the current floor alone, and that is the first floor until set()
    // picks another.
    EXPECT_EQ(ids(repo->state()), QList<qint64>{5});
    repo->add(21);
    const qint64 first = repo->state().last().id;
    repo->edit(21, first, u"新区域名字很长超过十二个字的名字"_s);
    EXPECT_EQ(repo->state().last().name, u"新区域名字很长超过十二个字的名字"_s);  // the manager keeps it whole
    repo->edit(21, 5, u"大堂"_s);
    // Switching floors changes which rows state() shows. The pending edits on floor 21 stay in the
    // repository and are checked further down.
    repo->set(22);
    EXPECT_EQ(scope.read(currentFloorIdProvider)->state(), 22);
    EXPECT_EQ(ids(repo->state()), QList<qint64>{6});
    repo->add(22);
    const qint64 second = repo->state().last().id;
    // New rows on different floors must not share an id either.
    EXPECT_NE(first, second);
    repo->edit(22, second, u"天台"_s);
    // The new row stands second, at index 1, and moves to the front. The pin is not lost: it goes
    // out later as "top":true in the add.
    EXPECT_TRUE(await(repo->setTop(22, second, 1)));  // a new row is only moved
    EXPECT_TRUE(sent(u"area-top"_s).isEmpty());
    EXPECT_EQ(ids(repo->state()), (QList<qint64>{second, 6}));
    repo->set(21);
    EXPECT_EQ(ids(repo->state()), (QList<qint64>{5, first}));  // the pending row of floor 1 is still there
    answer(u"area-add"_s, okEnvelope());
    answer(u"area-edit"_s, okEnvelope());
    // Floor 21 is shown at this point, yet the confirm also sends the row pending on floor 22.
    EXPECT_TRUE(await(repo->editConfirm()));
    // Only area 5 was renamed, so it is the only edit. An edit leaves top as null, while an add
    // states true or false.
    EXPECT_EQ(bodies(u"area-edit"_s), QStringList{uR"({"floorId":21,"id":5,"name":"大堂","storeId":9,"top":null})"_s});
    // Both adds carry id -1, whatever negative id the row has on screen; the ids that tell the
    // rows apart stay local.
    EXPECT_EQ(bodies(u"area-add"_s),
              (QStringList{uR"({"floorId":21,"id":-1,"name":"新区域名字很长超过十二个字的名字","storeId":9,"top":false})"_s,
                           uR"({"floorId":22,"id":-1,"name":"天台","storeId":9,"top":true})"_s}));
    EXPECT_EQ(nav.toasts.last(), t().desk.deskno.feedback.success);
}

TEST_F(DeskNoDialogStateTest, an_empty_area_name_on_any_floor_blocks_the_confirm) {
    floors({floorJson(21, 1), floorJson(22, 2)});
    areas({areaJson(5, 21, 1, u"大厅"_s)});
    auto* repo = scope.read(deskAreaManageRepositoryProvider);
    repo->set(22);
    repo->add(22);  // left without a name on the floor not shown
    // Goes back to floor 21, so the faulty row is out of sight when the confirm runs.
    repo->set(21);
    repo->edit(21, 5, u"大堂"_s);
    EXPECT_FALSE(await(repo->editConfirm()));
    EXPECT_EQ(nav.toasts, QStringList{t().desk.deskno.feedback.areaNameRequired});
    // The valid rename of area 5 is held back as well: the names on all floors are checked before
    // the first request goes out.
    EXPECT_TRUE(sent(u"area-edit"_s).isEmpty());
    // With nothing pending the confirm calls nothing and says nothing.
    ProviderScope other;
    other.overrideWith(sharedPreferencesProvider, prefs);
    nav.toasts.clear();
    // Unlike the floor list, which says success when nothing changed, the area manager returns
    // true without a toast.
    EXPECT_TRUE(await(other.read(deskAreaManageRepositoryProvider)->editConfirm()));
    EXPECT_TRUE(nav.toasts.isEmpty());
}

TEST_F(DeskNoDialogStateTest, after_a_partly_failed_area_confirm_the_added_areas_are_not_added_again) {
    floors({floorJson(21, 1)});
    auto* repo = scope.read(deskAreaManageRepositoryProvider);
    // Only the second of the two new areas is refused, so the first confirm ends half done.
    refuseNames(u"area-add"_s, {u"包间"_s});
    repo->add(21);
    repo->edit(21, repo->state().last().id, u"大厅"_s);
    repo->add(21);
    repo->edit(21, repo->state().last().id, u"包间"_s);
    EXPECT_FALSE(await(repo->editConfirm()));
    EXPECT_EQ(nav.toasts.last(), u"no 包间;"_s);
    refuseNames(u"area-add"_s, {});
    EXPECT_TRUE(await(repo->editConfirm()));
    const QStringList adds = bodies(u"area-add"_s);
    // Two adds from the first confirm and one from the second. The area that was saved at first
    // must appear in just one of them.
    ASSERT_EQ(adds.size(), 3);
    EXPECT_EQ(adds.count(uR"({"floorId":21,"id":-1,"name":"大厅","storeId":9,"top":false})"_s), 1);
}

TEST_F(DeskNoDialogStateTest, areas_added_before_a_partly_failed_confirm_take_their_saved_ids_for_a_later_delete_or_rename) {
    floors({floorJson(21, 1), floorJson(22, 2)});
    areas({areaJson(5, 21, 1, u"大厅"_s, 4)});
    auto* repo = scope.read(deskAreaManageRepositoryProvider);
    refuseNames(u"area-add"_s, {u"包间"_s});
    // Two new areas named like the saved one, and one the back-end refuses.
    for (const QString& name : {u"大厅"_s, u"大厅"_s, u"包间"_s}) {
        repo->add(21);
        repo->edit(21, repo->state().last().id, name);
    }
    // The back-end now keeps both as 8 and 9; a floor-2 area of the same name
    // is someone else's.
    answer(u"area-desk"_s, okEnvelope(Json::object({{u"allNum"_s, 4},
                                                    {u"areaDeskList"_s, Json::array({areaJson(5, 21, 1, u"大厅"_s, 4),
                                                                                     areaJson(7, 22, 2, u"大厅"_s),
                                                                                     areaJson(8, 21, 1, u"大厅"_s),
                                                                                     areaJson(9, 21, 1, u"大厅"_s)})},
                                                    {u"notNum"_s, 0}})));
    EXPECT_FALSE(await(repo->editConfirm()));
    const QList<qint64> shown = ids(repo->state());
    ASSERT_EQ(shown.size(), 4);
    // Area 5 already holds its id and area 7 is on floor 22, so 8 and 9 are left for the two new
    // rows, in order. Giving 5 or 7 to one of them would make a later delete hit the wrong area.
    EXPECT_EQ(shown.mid(0, 3), (QList<qint64>{5, 8, 9})) << "the saved areas hold ids of their own";
    EXPECT_LT(shown[3], 0) << "the refused area is still to add";
    // Deleting one reaches the back-end; renaming the other changes it there.
    answer(u"area-delete"_s, okEnvelope());
    EXPECT_TRUE(await(repo->deleteRow(21, 8)));
    EXPECT_EQ(bodies(u"area-delete"_s), QStringList{uR"({"storeId":9,"id":8})"_s});
    // Area 9 now has an id of the back-end, so the new name goes out as area-edit and not as a
    // second add.
    repo->edit(21, 9, u"雅座"_s);
    refuseNames(u"area-add"_s, {});
    answer(u"area-edit"_s, okEnvelope());
    EXPECT_TRUE(await(repo->editConfirm()));
    EXPECT_EQ(bodies(u"area-edit"_s), QStringList{uR"({"floorId":21,"id":9,"name":"雅座","storeId":9,"top":null})"_s});
    // Three adds from the first confirm, and from the second only the area refused before.
    EXPECT_EQ(bodies(u"area-add"_s),
              (QStringList{uR"({"floorId":21,"id":-1,"name":"大厅","storeId":9,"top":false})"_s,
                           uR"({"floorId":21,"id":-1,"name":"大厅","storeId":9,"top":false})"_s,
                           uR"({"floorId":21,"id":-1,"name":"包间","storeId":9,"top":false})"_s,
                           uR"({"floorId":21,"id":-1,"name":"包间","storeId":9,"top":false})"_s}));
}

TEST_F(DeskNoDialogStateTest, a_saved_area_keeps_its_pending_state_when_its_id_cannot_be_read_back) {
    floors({floorJson(21, 1)});
    auto* repo = scope.read(deskAreaManageRepositoryProvider);
    refuseNames(u"area-add"_s, {u"包间"_s});
    for (const QString& name : {u"大厅"_s, u"包间"_s}) {
        repo->add(21);
        repo->edit(21, repo->state().last().id, name);
    }
    // The adds still get their own replies; only the read-back of the ids fails.
    answer(u"area-desk"_s, refusedEnvelope(u"busy"_s));
    EXPECT_FALSE(await(repo->editConfirm()));
    ASSERT_EQ(repo->state().size(), 2);
    // The edit flag is what marks a row as still to send. It goes off once the add passes, even
    // though the id is not known yet.
    EXPECT_FALSE(repo->state()[0].edit.value_or(false)) << "saved: not sent again";
    EXPECT_TRUE(repo->state()[1].edit.value_or(false));
}

TEST_F(DeskNoDialogStateTest, saved_areas_are_pinned_and_deleted_at_once_and_stay_when_refused) {
    floors({floorJson(21, 1)});
    areas({areaJson(5, 21, 1, u"大厅"_s), areaJson(6, 21, 1, u"包间"_s)});
    auto* repo = scope.read(deskAreaManageRepositoryProvider);
    const int areaLoads = int(sent(u"area-desk"_s).size());
    answer(u"area-top"_s, okEnvelope());
    // Area 6 is at index 1 and already saved, so the pin is sent at once without a confirm, and
    // the row moves to the front.
    EXPECT_TRUE(await(repo->setTop(21, 6, 1)));
    EXPECT_EQ(bodies(u"area-top"_s), QStringList{uR"({"storeId":9,"id":6})"_s});
    EXPECT_EQ(ids(repo->state()), (QList<qint64>{6, 5}));
    answer(u"area-delete"_s, refusedEnvelope(u"refused"_s));
    EXPECT_FALSE(await(repo->deleteRow(21, 5)));
    // A refused delete changes neither the rows nor the order the pin gave them.
    EXPECT_EQ(ids(repo->state()), (QList<qint64>{6, 5}));
    answer(u"area-delete"_s, okEnvelope());
    EXPECT_TRUE(await(repo->deleteRow(21, 5)));
    EXPECT_EQ(ids(repo->state()), QList<qint64>{6});
    EXPECT_TRUE(test::waitFor([&] { return sent(u"area-desk"_s).size() == areaLoads + 2; }));  // after the pin and the delete
}

TEST_F(DeskNoDialogStateTest, generating_checks_the_form_in_order_and_says_why) {
    struct Case {
        QString prefix;
        std::optional<qint64> start, end, holdNum;
        QList<qint64> skip;
        QString toast;  // empty: generated
        int rows = 0;
    };
    const auto& fb = t().desk.deskno.feedback;
    const Case cases[] = {
        {u""_s, 1, 5, {}, {}, fb.deskPrefixRequired},
        {u"A"_s, 0, 5, {}, {}, fb.startNoRequired},
        {u"A"_s, std::nullopt, 5, {}, {}, fb.startNoRequired},
        {u"A"_s, 1, std::nullopt, {}, {}, fb.endNoRequired},  // also a 20-digit end, which is no number
        {u"A"_s, 1, 5, 0, {}, fb.holdNumInvalid},
        {u"A"_s, 1, 5, 100, {}, fb.holdNumInvalid},
        {u"A"_s, 4, 4, {}, {13, 4}, fb.noDeskAfterFilter(u"13,4"_s)},
        {u"A"_s, 1, 9223372036854775807, {}, {}, fb.tooManyDesks(u"1000"_s)},
        {u"A"_s, 1, 1000, 99, {}, QString(), 1000},
        {u"A"_s, 1, 20, std::nullopt, {4, 13}, QString(), 17},
    };
    for (const Case& c : cases) {
        // Each case starts from a new form, or digits toggled by the case before would still be
        // set. The pointer is read again after the invalidation for the same reason.
        scope.invalidate(deskNoBatchAddProvider);
        DeskNoBatchAdd* batch = scope.read(deskNoBatchAddProvider);
        batch->form().prefix = c.prefix;
        batch->form().startNum = c.start;
        batch->form().endNum = c.end;
        batch->form().holdNum = c.holdNum;
        // Toggling switches a digit on or off; each one appears once per case, so it ends up on.
        for (qint64 d : c.skip) batch->toggleExcludeDigit(d);
        nav.toasts.clear();
        // batchListCreate returns true exactly when no toast is expected, and a refused form
        // leaves no rows.
        EXPECT_EQ(batch->batchListCreate(), c.toast.isEmpty()) << c.prefix.toStdString() << c.end.value_or(-1);
        EXPECT_EQ(nav.toasts, c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_EQ(batch->rows().size(), c.rows);
    }
}

TEST_F(DeskNoDialogStateTest, the_range_is_kept_ordered_on_leaving_a_field) {
    DeskNoBatchAdd* batch = scope.read(deskNoBatchAddProvider);
    batch->form().endNum = 3;
    batch->form().startNum = 5;
    // The field being left decides which side gives way: here the start of 5 stays and the end
    // goes from 3 to 5.
    batch->adjustEndNum();  // leaving the end with an end below the start raises it
    EXPECT_EQ(batch->form().endNum, 5);
    batch->form().endNum = 3;
    batch->adjustStartNum();  // leaving the start lowers it
    EXPECT_EQ(batch->form().startNum, 3);
    batch->form().prefix = u"A"_s;
    // Sets a start of 9 above the end of 3 without calling an adjust method, so generating has to
    // correct it. The form's own start is changed to 3 as well, not only the run.
    batch->form().startNum = 9;
    ASSERT_TRUE(batch->batchListCreate());  // a start above the end gives the end alone
    ASSERT_EQ(batch->rows().size(), 1);
    EXPECT_EQ(batch->rows()[0].title, u"A3"_s);
    EXPECT_EQ(batch->form().startNum, 3);
}

TEST_F(DeskNoDialogStateTest, the_preview_is_edited_in_place_checked_at_confirm_and_sent_in_one_request) {
    // The page shows all desks: the rows carry -1 and the area label "-".
    DeskNoBatchAdd* batch = scope.read(deskNoBatchAddProvider);
    batch->form().prefix = u"ABCDEF"_s;
    // The range goes from five digits to six, and the numbers are joined to the prefix without
    // padding or cutting.
    batch->form().startNum = 99998;
    batch->form().endNum = 100000;
    batch->form().holdNum = 4;
    ASSERT_TRUE(batch->batchListCreate());
    ASSERT_EQ(batch->rows().size(), 3);
    EXPECT_EQ(batch->rows()[2].id, -3);
    int published = 0;
    // Counts how often the holder reports a change. The receiver is the context object, so the
    // connection ends when it is destroyed.
    QObject::connect(batch, &Notifier::changed, &receiver, [&] { ++published; });
    // Rows are edited by index. The edits are stored without a report, so the count stays at 0.
    batch->deskNoEdit(0, u"title"_s, QString());
    // 100 is over the limit of 99. The value is stored as typed and is only refused at the
    // confirm.
    batch->deskNoEdit(1, u"holdNum"_s, u"100"_s);
    // An empty text means no capacity, which passes the check and goes out as 0.
    batch->deskNoEdit(2, u"holdNum"_s, QString());
    batch->deskNoEdit(2, u"remark"_s, u"x"_s);  // another field changes nothing
    EXPECT_EQ(published, 0);
    const auto& fb = t().desk.deskno.feedback;
    // Row 0 has no title and row 1 a bad capacity; the title is reported first. Once it is filled
    // in, the next try stops at the capacity.
    EXPECT_FALSE(await(batch->deskNoSubmit()));
    EXPECT_EQ(nav.toasts.last(), fb.deskNameRequired);
    batch->deskNoEdit(0, u"title"_s, u"VIP1"_s);
    EXPECT_FALSE(await(batch->deskNoSubmit()));
    EXPECT_EQ(nav.toasts.last(), fb.holdNumCheck);
    EXPECT_TRUE(sent(u"store-Batch-Save"_s).isEmpty());
    // Deletes by id, not by index: -2 is the second row, the one with the capacity of 100. With it
    // gone the rest passes, and this time the change is reported.
    batch->deskNoDelete(-2);
    EXPECT_EQ(published, 1);
    // The page's desks and areas follow a successful send.
    (void)scope.read(storeDeskNoLsProvider);
    (void)scope.read(storeDeskAreaLsProvider);
    const int deskLoads = int(sent(u"store-desk-list"_s).size());
    const int areaLoads = int(sent(u"area-desk"_s).size());
    answer(u"store-Batch-Save"_s, okEnvelope());
    EXPECT_TRUE(await(batch->deskNoSubmit()));
    // The two remaining rows go out in one list. The remark stays empty, although "x" was set on
    // the last row above.
    EXPECT_EQ(bodies(u"store-Batch-Save"_s),
              QStringList{uR"({"list":[{"areaId":-1,"areaName":"-","holdNum":4,"id":0,"remark":"","status":1,"storeId":null,"title":"VIP1"},)"
                          uR"({"areaId":-1,"areaName":"-","holdNum":0,"id":0,"remark":"","status":1,"storeId":null,"title":"ABCDEF100000"}]})"_s});
    // Neither reload is awaited by deskNoSubmit, so both are polled for.
    EXPECT_TRUE(test::waitFor([&] {
        return sent(u"store-desk-list"_s).size() == deskLoads + 1 && sent(u"area-desk"_s).size() == areaLoads + 1;
    }));
}

TEST_F(DeskNoDialogStateTest, the_batch_add_starts_in_the_page_s_area_with_its_label) {
    AreaDeskListItem hall{.deskNum = 2, .floorId = 21, .floorName = 1, .id = 5, .name = u"大厅"_s};
    scope.read(currentDeskNoAreaProvider)->replace(hall);
    DeskNoBatchAdd* batch = scope.read(deskNoBatchAddProvider);
    EXPECT_EQ(batch->form().areaId, 5);
    // The label is put together from the floor number 1 and the area's name.
    EXPECT_EQ(batch->form().areaName, u"1楼｜大厅"_s);
    scope.read(currentDeskNoAreaProvider)->replace(deskNoUnassignedArea());
    // The form takes the page's area when the provider is built, so it must be built again to see
    // the new one.
    scope.invalidate(deskNoBatchAddProvider);
    batch = scope.read(deskNoBatchAddProvider);
    EXPECT_EQ(batch->form().areaId, 0);
    // The form's label is empty for the unassigned area; the "-" appears in the generated rows.
    EXPECT_EQ(batch->form().areaName, QString());
}

// The store's areas told again after a run was generated: the run's area
// and its rows follow them. An area that stays shows its label as it reads
// now; one removed leaves them in no area (0, "-"), so its id is neither
// shown nor sent; the pseudo-areas stay as they are.
TEST_F(DeskNoDialogStateTest, the_batch_run_follows_the_store_s_areas) {
    const AreaDeskListItem hall{.deskNum = 2, .floorId = 21, .floorName = 1, .id = 5, .name = u"大厅"_s};
    const AreaDeskListItem room{.deskNum = 0, .floorId = 22, .floorName = 2, .id = 6, .name = u"包间"_s};
    AreaDeskListItem renamed = hall;
    renamed.name = u"正厅"_s;
    struct Case {
        const char* name;
        AreaDeskListItem page;
        QList<AreaDeskListItem> now;
        qint64 id;
        QString formName;
        QString rowName;
        bool published;
    };
    // The form and the rows differ where there is no label: the form holds an empty text and the
    // rows "-". All desks keeps -1 even against an empty list, so a pseudo-area is not mistaken
    // for a removed one.
    for (const Case& c : {Case{"the area stays", hall, {room, hall}, 5, u"1楼｜大厅"_s, u"1楼｜大厅"_s, false},
                          Case{"the area renamed", hall, {renamed}, 5, u"1楼｜正厅"_s, u"1楼｜正厅"_s, true},
                          Case{"the area removed", hall, {room}, 0, QString(), u"-"_s, true},
                          Case{"all desks", deskNoAllArea(), {}, -1, QString(), u"-"_s, false},
                          Case{"no area", deskNoUnassignedArea(), {room}, 0, QString(), u"-"_s, false}}) {
        SCOPED_TRACE(c.name);
        scope.read(currentDeskNoAreaProvider)->replace(c.page);
        scope.invalidate(deskNoBatchAddProvider);
        DeskNoBatchAdd* batch = scope.read(deskNoBatchAddProvider);
        batch->form().prefix = u"A"_s;
        batch->form().startNum = 1;
        batch->form().endNum = 2;
        ASSERT_TRUE(batch->batchListCreate());
        // A title typed by hand; it must outlast the change of area, which would be lost if the
        // run were generated anew.
        batch->deskNoEdit(1, u"title"_s, u"VIP"_s);
        int published = 0;
        QObject::connect(batch, &Notifier::changed, &receiver, [&] { ++published; });
        // A change is reported once when the id or the label differs, and not at all when both
        // read as before. Renaming changes only the label; removal also turns id 5 into 0.
        batch->followAreas(c.now);
        EXPECT_EQ(published, c.published ? 1 : 0);
        EXPECT_EQ(batch->form().areaId, c.id);
        EXPECT_EQ(batch->form().areaName.toStdString(), c.formName.toStdString());
        ASSERT_EQ(batch->rows().size(), 2);
        // Each row carries its own copy of the area, so the rows are checked as well as the form.
        for (const DeskNoSaveReq& row : batch->rows()) {
            EXPECT_EQ(row.areaId, c.id);
            EXPECT_EQ(row.areaName.value_or(QString()).toStdString(), c.rowName.toStdString());
        }
        EXPECT_EQ(batch->rows()[1].title, u"VIP"_s) << "an edit stays";
    }
}

TEST_F(DeskNoDialogStateTest, the_current_area_moves_and_is_renamed_at_once) {
    // The floors are loaded first because the call passes only the floor id 22; the number shown
    // for it has to be looked up.
    floors({floorJson(21, 1), floorJson(22, 2)});
    (void)scope.read(storeDeskAreaLsProvider);
    CurrentDeskNoArea* current = scope.read(currentDeskNoAreaProvider);
    current->replace({.deskNum = 2, .floorId = 21, .floorName = 1, .id = 5, .name = u"大厅"_s});
    answer(u"area-edit"_s, refusedEnvelope(u"refused"_s));
    EXPECT_FALSE(await(deskNoCurrentAreaEdit(scope, 22, u"包间"_s)));
    // After the refusal the current area must still show its old name.
    EXPECT_EQ(current->state().name, u"大厅"_s);
    // Counted after the refused try, so the one extra load belongs to the edit that succeeds.
    const int areaLoads = int(sent(u"area-desk"_s).size());
    answer(u"area-edit"_s, okEnvelope());
    EXPECT_TRUE(await(deskNoCurrentAreaEdit(scope, 22, u"包间"_s)));
    EXPECT_EQ(bodies(u"area-edit"_s).last(), uR"({"floorId":22,"id":5,"name":"包间","storeId":9,"top":null})"_s);
    EXPECT_EQ(nav.toasts.last(), t().desk.deskno.feedback.editSuccess);
    EXPECT_EQ(current->state().name, u"包间"_s);
    EXPECT_EQ(current->state().floorId, 22);
    // The number 2 was not passed in: it belongs to floor 22 in the floor list.
    EXPECT_EQ(current->state().floorName, 2);
    EXPECT_TRUE(test::waitFor([&] { return sent(u"area-desk"_s).size() == areaLoads + 1; }));
}
