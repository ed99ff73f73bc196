// The ticket calls and holders against the fixture back-end: what the code
// reading sends and refuses, the use-count check, the two detail holders
// emptying each other, and the record list's paging and trailing reload.
#include "api_test_support.h"
#include "pages/verify/api/verify_holders.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Built from VerifyApi::kBase, an inline variable defined earlier in this translation unit and so
// initialised before these constants. The fixture rules and the request counts below match on
// these full paths.
const QString kDetail = VerifyApi::kBase + u"ticketVerifyDetail"_s;
const QString kConfirm = VerifyApi::kBase + u"ticketConfirmVerify"_s;
const QString kList = VerifyApi::kBase + u"ticketRecordList"_s;
const QString kRecord = VerifyApi::kBase + u"ticketRecordDetail"_s;
const QString kCancel = VerifyApi::kBase + u"ticketCancelVerify"_s;

Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Only the id and the uses left vary. The total stays 5, so ticket(7, 3) is a ticket with 3 of 5
// uses left. The keys are those of TicketVerifyDetailModel, all of which the model requires.
Json ticket(qint64 id, qint64 left) {
    return Json::object({{"activitySubtitle", "周末场"}, {"activityThumb", ""}, {"activityTitle", "品茶会"},
                         {"allVerifyNum", 5}, {"buyerMobile", "13800000000"}, {"buyerName", "林"}, {"id", id},
                         {"sessionDate", "2026-12-20"}, {"sessionTimeInterval", "10:00-12:00"}, {"sessionWeek", "周六"},
                         {"storeAddress", "一路1号"}, {"storeName", "一店"}, {"surplusVerifyNum", left},
                         {"ticketNumber", "YY0001"}, {"ticketTitle", "成人票"}, {"ticketDesc", ""},
                         {"unitPrice", 39.9}, {"salesMethod", 1}});
}

Json recordItem(qint64 id) {
    return Json::object({{"activityTitle", "品茶会"}, {"id", id}, {"memberMobile", "138"}, {"memberNickname", "林"},
                         {"ticketNumber", "YY0001"}, {"ticketStallTitle", "成人票"}, {"userMobile", "139"},
                         {"userName", "王"}, {"verifyNum", 1}, {"verifyTime", "2026-12-19 10:00:00"}, {"state", 1}});
}

// Starts from a ticket, because the two models share the activity, buyer, session and store keys,
// then turns it into a record: the two use counts go and the record's own keys come in.
Json record(qint64 id) {
    Json r = ticket(id, 1);
    for (const char* key : {"allVerifyNum", "surplusVerifyNum"}) r.remove(QString::fromLatin1(key));
    // The refund texts are empty but present: the model requires the keys even for a record that
    // was not cancelled.
    for (const char* key : {"memberMobile", "memberNickname", "userMobile", "userName", "verifyTime", "refundTime",
                            "refundUserMobile", "refundUserName"})
        r.set(QString::fromLatin1(key), Json(u""_s));
    r.set(u"verifyNum"_s, Json(qint64(2)));
    r.set(u"canCancel"_s, Json(true));
    r.set(u"state"_s, Json(qint64(1)));
    return r;
}

// Answers the list with `count` records in all, the page asked for.
fixture::FixtureRule pagedList(qint64 count) {
    fixture::FixtureRule rule;
    rule.path = kList;
    // Takes the count by copy, since the rule is answered after pagedList() has returned.
    rule.respond = [count](const fixture::RecordedRequest& r) {
        const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
        Json::Array rows;
        // The last page is cut at the count: with 45 records, page 3 runs from index 40 to min(45,
        // 60) = 45 and gives five rows with the ids 41 to 45. A page past the end gives none.
        for (qint64 i = (page - 1) * 20; i < std::min(count, page * 20); ++i) rows.push_back(recordItem(i + 1));
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", count}, {"list", Json(std::move(rows))}}))};
    };
    return rule;
}

class VerifyApiTest : public test::ApiTest {
protected:
    TicketHolders h;
};

}  // namespace

TEST(TicketCode, reads_the_number_and_the_claimed_uses_as_written) {
    struct Case {
        const char* code;
        bool valid;
        const char* number;
        bool checked;
        std::optional<qint64> count;
    };
    // "YY" is looked for in the whole code, so "?YY3" is accepted with an empty number and a
    // second part, "YY3", that is no integer. The second part is trimmed before it is read, the
    // ticket number is not: " YY0001 " keeps its spaces.
    const Case cases[] = {
        {"YY0001", true, "YY0001", false, std::nullopt},
        {"yy0001", false, "", false, std::nullopt},
        {"0001", false, "", false, std::nullopt},
        {"0001?YY", true, "0001", true, std::nullopt},  // the letters may stand after the "?"
        {"?YY3", true, "", true, std::nullopt},
        {"YY0001?3", true, "YY0001", true, 3},
        {"YY0001? -1 ", true, "YY0001", true, -1},
        {"YY?abc", true, "YY", true, std::nullopt},
        {"YY?3?4", true, "YY", false, std::nullopt},  // three parts: no check
        {" YY0001 ", true, " YY0001 ", false, std::nullopt},
        {"", false, "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto read = readTicketCode(QString::fromUtf8(c.code));
        ASSERT_EQ(read.has_value(), c.valid) << c.code;
        // A refused code has no value to compare, and reading through the empty optional would be
        // undefined.
        if (!read) continue;
        EXPECT_EQ(read->ticketNumber, QString::fromUtf8(c.number)) << c.code;
        EXPECT_EQ(read->countChecked, c.checked) << c.code;
        EXPECT_EQ(read->count, c.count) << c.code;
    }
}

TEST_F(VerifyApiTest, a_lookup_checks_the_claimed_uses_and_closes_the_open_record_only_on_success) {
    // Three uses are left, so among the codes below a claim of 2 or of "abc" is refused and a
    // claim of 3 passes.
    backend.addRule({.path = kDetail, .body = envelope(ticket(7, 3))});
    backend.addRule({.path = kRecord, .body = envelope(record(55))});
    // A record is open before the first case, so each refused lookup can show that it leaves the
    // record alone.
    ASSERT_TRUE(await(h.record.fetch(55)));
    EXPECT_EQ(h.record.id(), 55);

    struct Case {
        const char* code;
        bool loaded;
        bool sent;
        const char* toast;
    };
    // The refused codes come first, while no ticket has been loaded yet: that is why they expect a
    // ticket id of 0. "yy0001" fails before a request goes out, while a wrong claim is found out
    // only by the answer, so its request is counted.
    const Case cases[] = {
        {"yy0001", false, false, "无效的核销码"},
        {"YY0001?2", false, true, "无效的核销码"},
        {"YY0001?abc", false, true, "无效的核销码"},
        {"YY0001?3?9", true, true, ""},
        {"YY0001?3", true, true, ""},
    };
    for (const Case& c : cases) {
        backend.clearRequests();
        nav.toasts.clear();
        EXPECT_EQ(await(h.ticket.fetch(QString::fromUtf8(c.code))), c.loaded) << c.code;
        EXPECT_EQ(backend.requestsTo(kDetail).size(), c.sent ? 1 : 0) << c.code;
        if (c.sent) {
            // The part from the first "?" on stays here; the back-end is asked for the bare
            // number.
            EXPECT_EQ(backend.requestsTo(kDetail).first().queryValue(u"ticketNumber"), u"YY0001"_s) << c.code;
        }
        EXPECT_EQ(nav.toasts, *c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList{}) << c.code;
        EXPECT_EQ(h.record.id(), c.loaded ? 0 : 55) << c.code << ": the record stays open until a lookup passes";
        EXPECT_EQ(h.ticket.id(), c.loaded ? 7 : 0) << c.code;
        // Opens record 55 again for the next case and, on the way, checks the exclusion in the
        // other direction: the ticket just loaded must be emptied.
        if (c.loaded) {
            ASSERT_TRUE(await(h.record.fetch(55)));
            EXPECT_EQ(h.ticket.id(), 0) << "opening a record closes the ticket";
            EXPECT_FALSE(h.ticket.detail());
        }
    }
    // One lookup at a time.
    backend.clearRequests();
    // fetch() marks itself loading before it returns, so the second call is answered false at
    // once, without a toast or a request, while the first goes on to succeed.
    Future<bool> first = h.ticket.fetch(u"YY0001"_s);
    EXPECT_FALSE(await(h.ticket.fetch(u"YY0001"_s)));
    EXPECT_TRUE(await(first));
    EXPECT_EQ(backend.requestsTo(kDetail).size(), 1);
}

TEST_F(VerifyApiTest, redeeming_and_cancelling_send_their_bodies) {
    backend.addRule({.path = kConfirm, .body = envelope(Json())});
    backend.addRule({.path = kCancel, .body = envelope(Json())});
    const VerifyApi api;
    EXPECT_TRUE(await(api.ticketConfirmVerify(7, 2)).taken());
    // Compared as text, which pins the key order, the numbers sent as numbers and the back-end's
    // spelling "varifyNum".
    EXPECT_EQ(last().body.toStdString(), R"({"id":7,"varifyNum":2})");
    EXPECT_TRUE(await(api.ticketCancelVerify(55)).taken());
    EXPECT_EQ(last().body.toStdString(), R"({"id":55})");
}

TEST_F(VerifyApiTest, the_record_list_pages_by_twenty_until_the_count_and_stops_after_a_failure) {
    // 45 ends on a part page, 40 on a full one. For 40 the paging must stop after page 2, as 2 *
    // 20 < 40 is false, without asking for an empty third page.
    for (qint64 count : {45, 40}) {
        backend.clearRules();
        backend.clearRequests();
        backend.addRule(pagedList(count));
        // The holders are shared by both rounds; reFetch() sets the page and the "more" flag back,
        // so the second round starts at page 1 although the first one had run to its end.
        EXPECT_TRUE(await(h.records.reFetch()));
        while (h.records.hasMore()) EXPECT_TRUE(await(h.records.fetch()));
        // At the end of the list the call is false without a request, which the request count
        // below confirms.
        EXPECT_FALSE(await(h.records.fetch()));
        EXPECT_EQ(h.records.state().size(), count);
        // The count rounded up to whole pages: (45 + 19) / 20 = 3 and (40 + 19) / 20 = 2.
        EXPECT_EQ(backend.requestsTo(kList).size(), (count + 19) / 20) << count;
        EXPECT_EQ(backend.requestsTo(kList).last().queryValue(u"pageSize"), u"20"_s);
    }
    // A failed first page empties the list and stops the paging.
    backend.clearRules();
    // A code other than 0 is not taken, so the holder sees no rows and a count of 0: the 40 rows
    // of the round before are replaced by none, and 20 < 0 ends the paging.
    backend.addRule({.path = kList, .body = Json::object({{"code", 9}, {"msg", "down"}})});
    EXPECT_FALSE(await(h.records.reFetch()));
    EXPECT_TRUE(h.records.state().isEmpty());
    EXPECT_FALSE(h.records.hasMore());
}

// A reload asked for while a page loads is not lost: it runs after it, and
// the list ends as the newest answer gives it.
TEST_F(VerifyApiTest, a_reload_during_a_load_runs_after_it) {
    // Numbers the answers and sets their size: the first has one row, the second two, so the
    // list's size tells which answer it came from.
    qint64 served = 0;
    fixture::FixtureRule rule;
    rule.path = kList;
    // Keeps the first load running when the second reload is asked for.
    rule.delay = std::chrono::milliseconds(100);
    rule.respond = [&served](const fixture::RecordedRequest&) {
        ++served;
        Json::Array rows;
        for (qint64 i = 0; i < served; ++i) rows.push_back(recordItem(i + 1));
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", served}, {"list", Json(std::move(rows))}}))};
    };
    backend.addRule(rule);
    Future<bool> first = h.records.reFetch();
    // Finds the first load running, so it sends nothing yet and gets the future of the waiting
    // reload.
    Future<bool> second = h.records.reFetch();
    EXPECT_TRUE(await(second));
    // The first reload is still true, as its answer was taken, although its row was dropped in
    // favour of the newer answer.
    EXPECT_TRUE(await(first));
    EXPECT_EQ(served, 2);
    EXPECT_EQ(h.records.state().size(), 2) << "the newer answer's rows";
}
