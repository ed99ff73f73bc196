// The desk editor's checks and body: name before capacity, 1 to 99 or none,
// none sent as 0, a new desk in the page's area, a desk without capacity
// shown with an empty field.
#include "pages/desk/deskno/state/deskno_editor.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

TEST(DeskNoEditor, checks_the_name_first_then_the_capacity) {
    struct Case {
        QString title;
        std::optional<qint64> hold;
        DeskNoEditorFault fault;
    };
    // The empty title comes with 100, which is out of range too, so that row passes only while the
    // title is checked first. A single space counts as a title: the check does not trim.
    for (const Case& c : {Case{u""_s, 100, DeskNoEditorFault::titleRequired}, Case{u"A1"_s, 0, DeskNoEditorFault::holdNumInvalid},
                          Case{u"A1"_s, 100, DeskNoEditorFault::holdNumInvalid}, Case{u"A1"_s, 1, DeskNoEditorFault::none},
                          Case{u"A1"_s, 99, DeskNoEditorFault::none}, Case{u"A1"_s, std::nullopt, DeskNoEditorFault::none},
                          Case{u" "_s, std::nullopt, DeskNoEditorFault::none}}) {
        DeskNoSaveReq req = deskNoEditorDefault(-1);
        req.title = c.title;
        req.holdNum = c.hold;
        // The -1 is only for the failure message, where it marks a case without capacity.
        EXPECT_EQ(deskNoEditorCheck(req), c.fault) << c.title.toStdString() << " " << c.hold.value_or(-1);
    }
}

TEST(DeskNoEditor, a_new_desk_takes_the_page_area_and_goes_out_with_capacity_zero) {
    // The area goes out unchanged, -1 and 0 included.
    for (qint64 area : {-1, 0, 12}) {
        DeskNoSaveReq req = deskNoEditorDefault(area);
        req.title = u"B2"_s;
        // Comparing the whole text also fixes the key order and the fields sent as null.
        EXPECT_EQ(json::toText(deskNoEditorBody(req)).toStdString(),
                  "{\"areaId\":" + std::to_string(area) +
                      R"(,"areaName":null,"holdNum":0,"id":0,"remark":"","status":1,"storeId":null,"title":"B2"})");
    }
    BrandStoreDeskListItem desk;
    desk.id = 7;
    desk.title = u"C3"_s;
    desk.holdNum = 0;
    desk.status = 0;
    const DeskNoSaveReq shown = deskNoEditorOf(desk);
    // The check refuses 0, so a stored 0 has to become an empty capacity here, or the desk could
    // not be saved again unchanged; the body turns it back into 0.
    EXPECT_EQ(shown.holdNum, std::nullopt);
    EXPECT_EQ(deskNoEditorBody(shown).holdNum, 0);
    EXPECT_EQ(shown.status, 0);
}
