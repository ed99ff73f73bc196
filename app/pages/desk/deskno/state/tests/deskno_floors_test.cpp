// The floor manager's checks in list order and the rows a retry sends.
#include "pages/desk/deskno/state/deskno_floors.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// Without `edit` the row's own flag is left as constructed, not set to false.
AreaFloorListItem floorRow(qint64 id, std::optional<qint64> name, bool edit = false) {
    AreaFloorListItem row;
    row.id = id;
    row.name = name;
    if (edit) row.edit = true;
    return row;
}

}  // namespace

TEST(DeskNoFloors, checks_follow_list_order) {
    struct Case {
        QList<AreaFloorListItem> rows;
        DeskNoFloorFault fault;
        qint64 floor;
    };
    // In the fourth case the unnamed row at index 1 comes before the repeated 3 at index 2, so the
    // missing floor is reported. Only a repeat names its floor; the other results give 0.
    const Case cases[] = {
        {{floorRow(1, 1), floorRow(2, 2)}, DeskNoFloorFault::none, 0},
        {{}, DeskNoFloorFault::none, 0},
        {{floorRow(1, 3), floorRow(-5, 3)}, DeskNoFloorFault::floorRepeated, 3},
        {{floorRow(1, 3), floorRow(-5, std::nullopt), floorRow(-6, 3)}, DeskNoFloorFault::floorRequired, 0},
        {{floorRow(1, 0)}, DeskNoFloorFault::floorPositive, 0},
    };
    for (const Case& c : cases) {
        const DeskNoFloorCheck check = deskNoFloorCheck(c.rows);
        EXPECT_EQ(check.fault, c.fault) << c.rows.size();
        EXPECT_EQ(check.floor, c.floor);
    }
}

TEST(DeskNoFloors, a_retry_after_a_partial_failure_sends_only_the_failed_rows) {
    QList<AreaFloorListItem> rows{floorRow(1, 1), floorRow(-2, 4, true), floorRow(-3, 5, true), floorRow(7, 6, true)};
    const QList<int> sent = deskNoFloorEdited(rows);
    // These are positions in `rows`, not ids; row 0 was not edited and is left out.
    ASSERT_EQ(sent, (QList<int>{1, 2, 3}));
    // Results pair with `sent` by position: true, false, true clears rows 1 and 3, and row 2 stays
    // marked for the retry.
    deskNoFloorMarkSaved(rows, sent, {true, false, true});
    EXPECT_EQ(deskNoFloorEdited(rows), (QList<int>{2}));
}
