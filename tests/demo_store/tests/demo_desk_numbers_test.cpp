// The demo store's desk numbers through the app's own API classes: a run of
// desks added to an area shows in the desk panel's list of that area, the
// counts follow, and a deleted floor moves its desks to Unassigned.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/api/desk_no_manage_api.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Each test starts from a freshly installed store, changes desks through DeskNoManageApi, then
// reads the outcome back by two routes: areas() for the counts and panelTitles() for the titles
// the desk panel lists. Counts are taken before the change and compared as differences, so the
// tests don't depend on how many desks the seed holds. An accepted call answers with taken(), a
// refused one with refusal().
class DemoDeskNumbersTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // store that did not install.
        ASSERT_TRUE(store->install().ok());
    }
    // The list is also empty when the call is not taken, so a failed call reads like an area
    // without desks.
    QStringList panelTitles(qint64 areaId) {
        auto r = await(DeskConsoleApi().deskListForConsole({areaId, {}, -1}));
        QStringList out;
        if (r.taken() && r.taken()->data)
            for (const AssistantDeskItem& d : r.taken()->data->list) out << d.title;
        return out;
    }
    // ASSERT needs a void function, so a failed call is recorded with EXPECT and an empty list
    // returned.
    DeskAreaList areas() {
        auto r = await(DeskNoManageApi().deskAreaListGet(1));
        EXPECT_TRUE(r.taken() && r.taken()->data);
        return r.taken() && r.taken()->data ? *r.taken()->data : DeskAreaList{};
    }
    std::unique_ptr<demo::DemoStore> store;
};

}  // namespace

TEST_F(DemoDeskNumbersTest, a_run_of_desks_shows_in_the_desk_panel_and_in_the_counts) {
    const DeskAreaList before = areas();
    // first() needs a non-empty list.
    ASSERT_FALSE(before.areaDeskList.isEmpty());
    const AreaDeskListItem hall = before.areaDeskList.first();
    DeskNoBatchAddReq run;
    for (const char* title : {"Z1", "Z2", "Z3"}) {
        DeskNoSaveReq row;
        row.areaId = hall.id;
        row.title = QString::fromLatin1(title);
        row.holdNum = 4;
        run.list.append(row);
    }
    auto added = await(DeskNoManageApi().deskNoBatchAdd(run));
    ASSERT_TRUE(added.taken());
    EXPECT_TRUE(panelTitles(hall.id).contains(u"Z3"_s));
    const DeskAreaList after = areas();
    EXPECT_EQ(after.allNum, before.allNum + 3);
    // Compared by position: the area the desks went to must still come first.
    EXPECT_EQ(after.areaDeskList.first().deskNum, hall.deskNum + 3);

    // The same names again are refused, and nothing is added.
    auto again = await(DeskNoManageApi().deskNoBatchAdd(run));
    EXPECT_TRUE(again.refusal());
    EXPECT_EQ(areas().allNum, before.allNum + 3);

    auto listed = await(DeskNoManageApi().deskListGet({hall.id, 1, 9999, 1}));
    ASSERT_TRUE(listed.taken() && listed.taken()->data);
    // Stays 0 when no desk is titled Z1, which the assertion after the loop catches before
    // anything is deleted.
    qint64 z1 = 0;
    for (const BrandStoreDeskListItem& d : listed.taken()->data->list)
        if (d.title == u"Z1"_s) z1 = d.id;
    ASSERT_GT(z1, 0);
    auto removed = await(DeskNoManageApi().deskNoBatchDelete(z1));
    ASSERT_TRUE(removed.taken());
    EXPECT_FALSE(panelTitles(-1).contains(u"Z1"_s));
}

TEST_F(DemoDeskNumbersTest, a_deleted_floor_takes_its_areas_and_leaves_its_desks_unassigned) {
    const DeskAreaList before = areas();
    // The terrace's tables are free (the first floor's are being served); its
    // floor also holds the garden, an area without tables.
    AreaDeskListItem terrace;
    qint64 onFloor = 0;
    for (const AreaDeskListItem& a : before.areaDeskList)
        if (a.name == u"露台"_s) terrace = a;
    for (const AreaDeskListItem& a : before.areaDeskList)
        if (a.floorId == terrace.floorId) ++onFloor;
    // What the seed must provide: desks to move, and exactly two areas on the floor, the 2 taken
    // off the area count below.
    ASSERT_GT(terrace.deskNum, 0);
    ASSERT_EQ(onFloor, 2);
    auto gone = await(DeskNoManageApi().deskFloorDelete(1, terrace.floorId));
    ASSERT_TRUE(gone.taken());
    const DeskAreaList after = areas();
    // The garden adds no desks, so the terrace's are all that move: with 5 there and 3 unassigned
    // before, 8 are expected.
    EXPECT_EQ(after.notNum, before.notNum + terrace.deskNum);
    EXPECT_EQ(after.areaDeskList.size(), before.areaDeskList.size() - 2);
    for (const AreaDeskListItem& a : after.areaDeskList) EXPECT_NE(a.floorId, terrace.floorId);
    // Area 0 lists the unassigned desks.
    EXPECT_EQ(panelTitles(0).size(), after.notNum);
}

TEST_F(DemoDeskNumbersTest, a_floor_with_tables_in_use_is_not_deleted) {
    const DeskAreaList before = areas();
    const AreaDeskListItem first = before.areaDeskList.first();
    auto refused = await(DeskNoManageApi().deskFloorDelete(1, first.floorId));
    EXPECT_TRUE(refused.refusal());
    // A refusal must change nothing: no area is gone and no desk has become unassigned.
    EXPECT_EQ(areas().areaDeskList.size(), before.areaDeskList.size());
    EXPECT_EQ(areas().notNum, before.notNum);
}
