// Numbered runs: which numbers a run skips, the order of the checks, the
// corrected start, the cap on a run's size and the body sent.
#include "pages/desk/deskno/state/deskno_batch.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Pulls out the titles alone, so a check can look for one by value.
QStringList titlesOf(const DeskNoBatchRun& run) {
    QStringList out;
    for (const DeskNoSaveReq& r : run.rows) out << r.title;
    return out;
}

}  // namespace

TEST(DeskNoBatch, runs_skip_digits_matched_as_text_and_check_the_form_in_order) {
    struct Case {
        QString prefix;
        std::optional<qint64> start, end, hold;
        QList<qint64> skip;
        DeskNoBatchFault fault;
        qsizetype rows;
        QString first, last;
    };
    // A 1 to 20 loses 4, 13 and 14, since 14 holds the digit 4: 20 - 3 = 17 rows. B has 41 numbers
    // and loses 113 and the ten from 130 to 139, which leaves 30.
    const Case cases[] = {
        {u"A"_s, 1, 20, {}, {4, 13}, DeskNoBatchFault::none, 17, u"A1"_s, u"A20"_s},
        {u"B"_s, 100, 140, 4, {13}, DeskNoBatchFault::none, 30, u"B100"_s, u"B140"_s},  // 113 and 130-139 go
        {u"C"_s, 5, 3, {}, {}, DeskNoBatchFault::none, 1, u"C3"_s, u"C3"_s},            // start above end: the end alone
        {u"D"_s, 4, 4, {}, {4}, DeskNoBatchFault::nothingLeft, 0, {}, {}},
        {u""_s, 0, 0, 0, {}, DeskNoBatchFault::prefixRequired, 0, {}, {}},               // the prefix is checked first
        {u"E"_s, 0, 3, {}, {}, DeskNoBatchFault::startRequired, 0, {}, {}},
        {u"E"_s, 1, std::nullopt, {}, {}, DeskNoBatchFault::endRequired, 0, {}, {}},
        {u"E"_s, 1, 3, 0, {}, DeskNoBatchFault::holdNumInvalid, 0, {}, {}},
        {u"E"_s, 1, 3, 100, {}, DeskNoBatchFault::holdNumInvalid, 0, {}, {}},
        {u"F"_s, 1, 1000, {}, {}, DeskNoBatchFault::none, 1000, u"F1"_s, u"F1000"_s},
        {u"F"_s, 1, 1001, {}, {}, DeskNoBatchFault::tooMany, 0, {}, {}},
        {u"G"_s, 1, std::numeric_limits<qint64>::max(), {}, {}, DeskNoBatchFault::tooMany, 0, {}, {}},
    };
    for (const Case& c : cases) {
        DeskNoBatchForm form{.prefix = c.prefix, .holdNum = c.hold, .startNum = c.start, .endNum = c.end, .excludeDigits = c.skip};
        const DeskNoBatchRun run = deskNoBatchCreate(form);
        // Names the prefix and the start in a failure message; a start that is not set shows as
        // -1.
        SCOPED_TRACE(c.prefix.toStdString() + " " + std::to_string(c.start.value_or(-1)));
        EXPECT_EQ(run.fault, c.fault);
        // An ASSERT here ends the test on a wrong count, so first() and last() below are not
        // called on an empty list.
        ASSERT_EQ(run.rows.size(), c.rows);
        if (c.rows == 0) continue;
        EXPECT_EQ(run.rows.first().title, c.first);
        EXPECT_EQ(run.rows.last().title, c.last);
        EXPECT_EQ(run.rows.first().id, -1);
        // The ids count down from -1, so a run of 17 rows ends at -17.
        EXPECT_EQ(run.rows.last().id, -c.rows);
    }
    DeskNoBatchForm form{.prefix = u"A"_s, .startNum = 1, .endNum = 20, .excludeDigits = {4, 13}};
    EXPECT_FALSE(titlesOf(deskNoBatchCreate(form)).contains(u"A14"_s));
    // The text keeps the order given and does not sort: 13 stays ahead of 4.
    EXPECT_EQ(deskNoSkippedText({13, 4}), u"13,4"_s);
}

TEST(DeskNoBatch, the_body_sends_new_desks_with_capacity_zero_when_none_and_the_pseudo_area_label_dash) {
    DeskNoBatchForm form{.areaId = 0, .prefix = u"T"_s, .startNum = 1, .endNum = 2};
    DeskNoBatchRun run = deskNoBatchCreate(form);
    ASSERT_EQ(run.rows.size(), 2);
    // Only the second row gets a capacity. The first keeps none, so the body shows both cases: 0
    // for none and 6 as set.
    run.rows[1].holdNum = 6;
    const DeskNoBatchAddReq body = deskNoBatchBody(run.rows);
    // Compares the whole text, so the key order counts too. The rows' negative ids must go out as
    // 0.
    EXPECT_EQ(json::toText(body).toStdString(),
              R"({"list":[{"areaId":0,"areaName":"-","holdNum":0,"id":0,"remark":"","status":1,"storeId":null,"title":"T1"},)"
              R"({"areaId":0,"areaName":"-","holdNum":6,"id":0,"remark":"","status":1,"storeId":null,"title":"T2"}]})");
}
