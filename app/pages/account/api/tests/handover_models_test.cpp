// The shift models: what absent keys read as, which answers are rejected,
// and the queries' written form.
#include "pages/account/models/handover_models.h"

#include <gtest/gtest.h>

using namespace kelo;

namespace handover_models_test {

// Reads handover answers built from shared JSON fragments and checks which absent keys get a
// default, which stay unset and which make the answer unreadable. The row constants go into
// detailCore, whose text the preview and record detail tests wrap in braces together with the keys
// of their own model. Later tests go the other way and compare the text written for queries and
// bodies, then read some of it back. Changing a fragment therefore affects several tests at once.
Json parse(const QByteArray& text) {
    auto r = Json::parse(text);
    EXPECT_TRUE(r) << text.constData();
    return r ? *r : Json();
}

// Has no payPrice, refundPrice or payCodePrice. The preview detail test relies on these gaps, so
// adding the keys here would break its checks. The row serves as a list entry and as a total
// alike.
const QByteArray kPayRow =
    R"({"allPrice":350.5,"balancePrice":0,"reserveDeskPrice":0,"cardPrice":0,"children":[],"name":"现金",)"
    R"("onAccountPrice":0,"orderPrice":350.5,"payNum":2,"payType":1,"refundNum":0})";
// Serves both as the single row of orderTypeList and as orderTypeTotal.
const QByteArray kOrderTypeRow = R"({"dineNum":3,"orderType":1,"orderTypeText":"堂食","turnoverPrice":250.5,"validOrderNum":2})";
const QByteArray kOutOrderRow =
    R"({"payNum":1,"payPrice":100,"realPayPrice":100,"refundNum":0,"refundPrice":0,"transactionType":2,"transactionTypeText":"储值"})";

// The required part of a preview detail (and of a record detail's day).
QByteArray detailCore() {
    // Returns bare members without the outer braces and without a trailing comma, so a caller adds
    // "{" in front and continues with a comma. Its pettyCash of 100 and cashPrice of 250.5 give
    // the 350.5 that the preview test adds up.
    return R"("balancePrice":0,"balanceRewardPrice":0,"cashPrice":250.5,"iccardPrice":0,"onAccountPrice":0,)"
           R"("orderTypeList":[)" + kOrderTypeRow + R"(],"orderTypeTotal":)" + kOrderTypeRow +
           R"(,"outOrderList":[)" + kOutOrderRow + R"(],"outOrderTotal":)" + kOutOrderRow + R"(,"payList":[)" + kPayRow +
           R"(],"payTotal":)" + kPayRow + R"(,"pettyCash":100,"totalIncomePrice":350.5)";
}

TEST(HandoverModels, open_check_without_shift_settings_reads_them_empty) {
    // Left without its closing brace, so that one case can end it at once and the next can append
    // the shift settings first.
    const QByteArray base = R"({"brandName":"b","isOpen":false,"loginTime":"l","openTime":"","storeName":"s",)"
                            R"("userAvatar":"","userMobile":"138","userName":"n")";
    auto bare = PadCashStoreHandoverOpenCheckResp::fromJson(parse(base + "}"));
    ASSERT_TRUE(bare) << bare.error().message.toStdString();
    EXPECT_FALSE(bare->isOpen);
    EXPECT_FALSE(bare->handoverType);
    EXPECT_FALSE(bare->handoverShift);

    auto shifts = PadCashStoreHandoverOpenCheckResp::fromJson(parse(
        base + R"(,"handoverType":1,"handoverShift":[{"name":"早班","startTime":"08:00:00","endTime":"16:00:00"},)"
               R"({"endNext":true,"name":"夜班","startTime":"22:00:00","endTime":"06:00:00"}]})"));
    ASSERT_TRUE(shifts && shifts->handoverShift);
    EXPECT_EQ(shifts->handoverType, 1);
    // endNext is optional: the first shift leaves it out and it stays unset, while the second
    // sends true.
    EXPECT_FALSE(shifts->handoverShift->at(0).endNext);
    EXPECT_EQ(shifts->handoverShift->at(1).endNext, true);
    // Has isOpen but lacks other required keys such as loginTime, so the whole answer is rejected.
    EXPECT_FALSE(PadCashStoreHandoverOpenCheckResp::fromJson(parse(R"({"brandName":"b","isOpen":true})")));
    // Before any answer: behave as if a shift were open.
    EXPECT_TRUE(PadCashStoreHandoverOpenCheckResp{}.isOpen);
}

TEST(HandoverModels, preview_detail_fills_its_optional_keys_and_requires_handover_type) {
    // Only the required members and the three keys added here are sent. The checks below show what
    // the remaining keys become: 0 for a price, an empty list for rows, and an empty row for a
    // total.
    auto r = PadCashStoreHandoverPreviewDetailResp::fromJson(
        parse("{" + detailCore() + R"(,"endTime":"e","startTime":"s","handoverType":0})"));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->pettyCash + r->cashPrice, 350.5);
    EXPECT_EQ(r->reserveDeskPrice, 0.0);
    EXPECT_TRUE(r->cashierList.isEmpty());
    EXPECT_TRUE(r->nonCashierPayList.isEmpty());
    // Comparing the written forms covers each key of the row that stands in for the absent total.
    EXPECT_EQ(r->nonCashierPayTotal.toJson(), PadCashStoreHandoverPreviewDetailPayListItem::empty().toJson());
    EXPECT_EQ(r->nonCashierPayTotal.payPrice, 0.0);
    // A row without payPrice and refundPrice keeps them empty; payCodePrice reads as 0.
    const auto& row = r->payList.at(0);
    EXPECT_FALSE(row.payPrice);
    EXPECT_FALSE(row.refundPrice);
    EXPECT_EQ(row.payCodePrice, 0.0);
    EXPECT_EQ(r->orderTypeList.at(0).orderTypeText, "堂食");

    // The same text without handoverType. This model rejects it, although the preview and record
    // models in the next test accept its absence.
    EXPECT_FALSE(PadCashStoreHandoverPreviewDetailResp::fromJson(
        parse("{" + detailCore() + R"(,"endTime":"e","startTime":"s"})")));
    auto nested = PadCashStoreHandoverPreviewDetailResp::fromJson(parse(
        "{" + detailCore() + R"(,"endTime":"e","startTime":"s","handoverType":1,"cashierList":[{"payList":[)" + kPayRow +
        R"(],"payTotal":)" + kPayRow + R"(,"userId":7,"userName":"n"}],"nonCashierPayTotal":)" + kPayRow + "}"));
    ASSERT_TRUE(nested) << nested.error().message.toStdString();
    EXPECT_EQ(nested->cashierList.at(0).userId, 7);
    EXPECT_EQ(nested->nonCashierPayTotal.name, "现金");
}

TEST(HandoverModels, handover_type_reads_as_zero_or_empty_where_the_answer_may_leave_it_out) {
    auto preview = PadCashStoreHandoverPreviewResp::fromJson(parse(
        R"({"handoverRecordsId":9.7,"endTime":"e","isCrossDay":false,"notHandedNum":1,"nowDate":"d","startTime":"s",)"
        R"("storeName":"st","temporaryOrderNum":0,"totalIncomePrice":12,"unacceptedOrderNum":0,"unsettledOrderNum":0,)"
        R"("userAvatar":"","userMobile":"m","userName":"n"})"));
    ASSERT_TRUE(preview) << preview.error().message.toStdString();
    EXPECT_EQ(preview->handoverRecordsId, 9);  // integers are cut toward zero
    // Amounts may arrive as whole numbers: 12 is accepted and read as 12.0.
    EXPECT_EQ(preview->totalIncomePrice, 12.0);
    EXPECT_EQ(preview->handoverType, 0);
    EXPECT_EQ(preview->cashierIncomePrice, 0.0);

    // Each entry of the list holds the same members as a preview detail, plus its date and the
    // submitted amounts. handoverType belongs to the outer object and is left out there.
    auto detail = PadCashStoreHandoverRecordsDetailNewResp::fromJson(parse(
        R"({"endTime":"e","startTime":"s","list":[{)" + detailCore() +
        R"(,"date":"2024-05-20","pettyCashRemark":"","submitAmount":350.5,"submitAmountRemark":""}]})"));
    ASSERT_TRUE(detail) << detail.error().message.toStdString();
    EXPECT_EQ(detail->handoverType, 0);
    EXPECT_EQ(detail->list.at(0).submitAmount, 350.5);
    EXPECT_TRUE(detail->list.at(0).cashierList.isEmpty());

    // The members that finished and unfinished rows have in common. It starts without a comma, so
    // the text before it has to end with one.
    const QByteArray person = R"("startTime":"s","userAvatar":"","userId":3,"userMobile":"m","userName":"n")";
    auto records = PadCashStoreHandoverRecordsListNewResp::fromJson(parse(
        R"({"count":1,"list":[{"duration":"2h","endTime":"e","extremely":"","handoverMode":1,"id":5,"incomePrice":1,)"
        R"("isCrossDay":false,)" + person + "}]}"));
    ASSERT_TRUE(records) << records.error().message.toStdString();
    EXPECT_EQ(records->list.at(0).handoverType, 0);
    auto unfinished = PadCashStoreHandoverUnfinishedRecordsListResp::fromJson(
        parse(R"({"count":1,"list":[{"duration":"3d","handoverMode":0,"id":6,)" + person + "}]}"));
    ASSERT_TRUE(unfinished) << unfinished.error().message.toStdString();
    EXPECT_FALSE(unfinished->list.at(0).handoverType);
}

TEST(HandoverModels, record_queries_write_the_backend_forms) {
    // The 42 milliseconds must be written with three digits, .042, and the hour, minute and second
    // with two.
    const QDateTime at(QDate(2024, 5, 20), QTime(9, 5, 7, 42));
    PadCashStoreHandoverRecordsListNewReq records;
    records.date = {at, at};
    // The range text ignores the time of day: one and the same day gives 00:00:00 to 23:59:59.
    records.handoverTime = handoverRangeText(at.date(), at.date());
    EXPECT_EQ(Json::write(records.toJson()),
              R"({"date":["2024-05-20T09:05:07.042","2024-05-20T09:05:07.042"],)"
              R"("handoverTime":"[\"2024-05-20 00:00:00\", \"2024-05-20 23:59:59\"]","page":1,"pageSize":10,"userId":0})");
    // Reading the written query back must give equal dates, so the milliseconds survive the round
    // trip.
    auto back = PadCashStoreHandoverRecordsListNewReq::fromJson(records.toJson());
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(back->date, records.date);
    // One date that cannot be read rejects the whole query; it is not dropped from the list.
    EXPECT_FALSE(PadCashStoreHandoverRecordsListNewReq::fromJson(
        parse(R"({"date":["yesterday"],"handoverTime":"","page":1,"pageSize":10,"userId":0})")));

    PadCashStoreHandoverUnfinishedRecordsListReq unfinished;
    // 29 days before 20 May is 21 April, so the window covers 30 days with both ends counted.
    unfinished.date = {at.addDays(-29), at};
    EXPECT_EQ(Json::write(unfinished.toJson()),
              R"({"date":["2024-04-21T09:05:07.042","2024-05-20T09:05:07.042"],"page":1,"pageSize":10,"userId":0})");
    // Assigning a null string still leaves the key out, so no empty startTime is written.
    unfinished.startTime = QString();
    EXPECT_EQ(unfinished.toJson().find(u"startTime"), nullptr);
    unfinished.startTime = handoverRangeText(at.date().addDays(-29), at.date());
    const Json written = unfinished.toJson();
    // Asserted first because the next line indexes the second member of the object.
    ASSERT_NE(written.find(u"startTime"), nullptr);
    EXPECT_EQ(written.toObject().at(1).first, "startTime");  // right after date
    auto copy = PadCashStoreHandoverUnfinishedRecordsListReq::fromJson(written);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->startTime, unfinished.startTime);
}

TEST(HandoverModels, handover_body_and_answer) {
    // The expected text shows the number forms: the id stays 77, while the amount 100 is written
    // as 100.0. The fields not set here appear with their defaults.
    PadCashStoreHandoverNewReq req;
    req.handoverRecordsId = 77;
    req.pettyCash = 100;
    req.submitAmount = 350.5;
    EXPECT_EQ(Json::write(req.toJson()),
              R"({"handoverRecordsId":77,"isPrint":true,"pettyCash":100.0,"pettyCashRemark":"","submitAmount":350.5,"submitAmountRemark":""})");

    // The second slip omits printType and taskId. It is still read, with -1 for printType and
    // deviceLocation and with printId unset.
    auto r = HandOverNewResp::fromJson(parse(
        R"({"printData":[{"type":0,"body":"<p>交班</p>","num":1,"clientId":"","ip":"192.168.1.9","paperType":80,"direction":0,"printType":5,"taskId":3},)"
        R"({"type":0,"body":"x","num":2,"clientId":"c","ip":"","paperType":58,"direction":0}]})"));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    ASSERT_EQ(r->printData.size(), 2);
    EXPECT_EQ(r->printData[0].printType, PrintInfoFromMqtt::kHandoverPrintType);
    EXPECT_EQ(r->printData[0].taskId, 3);
    EXPECT_EQ(r->printData[1].printType, -1);
    EXPECT_EQ(r->printData[1].deviceLocation, -1);
    EXPECT_FALSE(r->printData[1].printId);
    // One slip without its required keys rejects the whole list, and an answer without printData
    // is rejected as well.
    EXPECT_FALSE(HandOverNewResp::fromJson(parse(R"({"printData":[{"type":0,"num":1}]})")));
    EXPECT_FALSE(HandOverNewResp::fromJson(parse("{}")));
    EXPECT_EQ(Json::write(HandOverNewResp{}.toJson()), R"({"printData":[]})");
}

TEST(HandoverModels, staff_list_may_be_empty_but_not_missing) {
    auto empty = PadCashStoreHandoverStaffListResp::fromJson(parse(R"({"list":[]})"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->list.isEmpty());
    // An empty list is written as [] and the key is kept, so the text can be read back by the same
    // model.
    EXPECT_EQ(Json::write(empty->toJson()), R"({"list":[]})");
    EXPECT_FALSE(PadCashStoreHandoverStaffListResp::fromJson(parse("{}")));
    auto one = PadCashStoreHandoverStaffListResp::fromJson(parse(R"({"list":[{"userId":4,"userMobile":"m","userName":"n"}]})"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->list.at(0).userId, 4);
}

}  // namespace handover_models_test
