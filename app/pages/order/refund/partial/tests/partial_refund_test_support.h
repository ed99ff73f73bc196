/*
 * Drives the partial refund page against a scripted back-end whose answers are worked out when a
 * request comes in. Setting up registers the rules and permissions; a test then opens the page,
 * types or taps as a cashier would, waits for the calculations to settle and inspects the requests
 * sent. A submission is appended to the shared records, and both the can-refund and the detail
 * answers are built from those records, so a page that reloads sees the refund. The waiting
 * helpers matter because calculations and table reports arrive through the event loop, after the
 * action that caused them.
 */
#pragma once
// The partial refund page's tests: a back-end that knows one paid order
// (two goods lines, a service fee and a delivery fee, paid by balance,
// WeChat and cash) and recalculates deterministically from the lines a calc
// body names, so a test can tell which request an answer belongs to. A calc
// answer can be held back, to arrive after later ones.
#include "refund_fixture.h"
#include "refund_test_support.h"

#include "pages/order/refund/partial/order_refund_partial.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/partial/refund_line_grid.h"
#include "pages/order/refund/partial/refund_line_tables.h"
#include "widgets/common/kelo_form_input.h"
#include "provider/app_wide/app_state_providers.h"

#include <QLineEdit>

#include <memory>

namespace kelo::test {

using namespace Qt::StringLiterals;

// Has to equal the `id` inside the can-refund JSON below, where it is written out as a literal.
inline constexpr qint64 kPartialOrderId = 7001;

class PartialRefundPageTest : public RefundScreenTest {
protected:
    // The base class prepares first, then the rules and the account state go on top. By default
    // the account holds the partial refund permission and cashier authorisation is off; a test
    // calls `allow` again to change that.
    void SetUp() override {
        RefundScreenTest::SetUp();
        serve();
        allow({u"CheckstandOrder.refundPart"_s}, false);
    }

    // What the back-end refunds per line id.
    static Json jsonOr(const Result<Json>& r) { return r ? *r : Json(); }

    // The four prices add up to 59, the paid amount in the calc answer. Each choice of lines also
    // gives a different sum, for example 30 + 5 = 35 against 30 + 6 = 36, so a refund price alone
    // tells which lines were asked for. Keep that property when changing a price. An unknown id
    // adds 0.
    static double linePrice(qint64 id) {
        switch (id) {
        case 11: return 30;
        case 12: return 18;
        case 21: return 5;
        case kDeliveryFeeOrderGoodsId: return 6;
        default: return 0;
        }
    }

    // Parsed afresh on each call, so a caller may alter its copy. The ids 11, 12 and 21 and their
    // subtotals repeat what `linePrice` returns; change both together or the page's figures and
    // the recalculated ones drift apart.
    static Json canRefundAnswer() {
        return Json::parse(QByteArrayLiteral(R"({"code":0,"msg":"ok","data":{
            "deliveryPrice":6,"id":7001,"orderNo":"202612180930000001","orderType":1,
            "refundDeliveryInfo":{"deliveryTypeText":"","discountPrice":0,"price":6,"refundPrice":0,"subPrice":6},
            "refundGoods":[
              {"attribute":["大杯"],"discountPrice":0,"goodsImage":"","goodsName":"拿铁","goodsType":1,"id":11,"ingredient":[],
               "onceRefundPrice":15,"optionName":"","packPrice":1,"refundNum":0,"refundPrice":0,"subtotal":30,"total":2,
               "unitPrice":14,"weightUnitText":"","weightValue":0},
              {"attribute":[],"discountPrice":0,"goodsImage":"","goodsName":"可颂","goodsType":1,"id":12,"ingredient":[],
               "onceRefundPrice":18,"optionName":"","packPrice":0,"refundNum":0,"refundPrice":0,"subtotal":18,"total":1,
               "unitPrice":18,"weightUnitText":"","weightValue":0}],
            "refundRemark":["不想要了","做错了"],"refundRemarkDefault":"请选择或输入退款原因",
            "refundServiceFee":[{"discountPrice":0,"name":"茶位费","orderGoodsId":21,"price":5,"refundPrice":0,
               "ruleText":"每单 5 元","serviceType":0,"subtotal":5,
               "timerRule":{"chargingEndTime":"","chargingStartTime":"","chargingTime":0,"openTime":"","price":0,
                            "serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":0,"timeRuleOpenAfter":0,
                            "timeStartCharging":0}}],
            "servicePrice":5}})"))
            .value();
    }

    // The recalculation of one body: in custom-amount mode the whole order,
    // else the named lines; the balance takes its 10 first.
    Json calcAnswer(const Json& body) const {
        const bool chosen = body[u"partRefundType"].toInt() == 1;
        QList<qint64> ids;
        if (chosen)
            for (const Json& l : body[u"partRefundGoods"].toArray()) ids << l[u"orderGoodsId"].toInt();
        else
            ids = {11, 12, 21, kDeliveryFeeOrderGoodsId};
        double total = 0;
        Json lines = Json::array();
        for (qint64 id : ids) {
            total += linePrice(id);
            // The delivery fee counts towards the total but gets no entry among the goods lines;
            // it is reported through `deliveryPrice` further down.
            if (id != kDeliveryFeeOrderGoodsId)
                lines.append(Json::object({{u"orderGoodsId"_s, id}, {u"refundPrice"_s, linePrice(id)}}));
        }
        const bool delivery = ids.contains(kDeliveryFeeOrderGoodsId);
        // Every key the back-end always sends, then this recalculation's figures.
        Json data = Json::parse(QByteArrayLiteral(R"({
            "canRefundReserveDeskDepositDeductPrice":0,"refundReserveDeskDepositDeduct":0,"canRefundAlipayPrice":0,
            "canRefundBalancePrice":10,"canRefundCashPrice":19,"canRefundOnAccountPrice":0,"canRefundCustomPayPrice":0,
            "canRefundDouyinPrice":0,"canRefundIccardPrice":0,"canRefundWechatPrice":30,"channelText":"收银台",
            "customPayName":"","canRefundCustomPayData":[],"deliveryPrice":0,"orderNo":"202612180930000001",
            "orderTypeText":"外卖","payPrice":59,"refundablePrice":59,"refundAlipay":0,"refundBalance":0,"refundCash":0,
            "refundCredit":0,"refundCreditPrice":0,"refundCustom":0,"refundCustomPayData":[],"refundDouyin":0,
            "refundOnAccount":0,"refundDetails":[{"payPrice":10,"payTypeText":"余额","refundedPrice":0},
                                                 {"payPrice":30,"payTypeText":"微信","refundedPrice":0},
                                                 {"payPrice":19,"payTypeText":"现金","refundedPrice":0}],
            "refundedPrice":0,"refundGoodsData":[],"refundIccard":0,"refundPrice":0,"refundRuleGoodsRefund":3,
            "refundWechat":0,"servicePrice":5})"))
                        .value();
        data.set(u"deliveryPrice"_s, delivery ? 6.0 : 0.0);
        data.set(u"refundBalance"_s, std::min(10.0, total));
        data.set(u"refundGoodsData"_s, lines);
        data.set(u"refundPrice"_s, total);
        // Read at the time of the answer, so a test can change `*rule` between two recalculations.
        // It replaces the 3 in the JSON above.
        data.set(u"refundRuleGoodsRefund"_s, *rule);
        return Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, data}});
    }

    // A partial refund of `body` as the store records it: its mode and
    // reason, what it sent to each tender (the amount is their sum), and by
    // items its goods lines, service fees and delivery fee; the can-refund
    // answer then counts the amount as refunded of the first line.
    void record(const Json& body) {
        // Fields not set here keep the model's defaults.
        BrandOrderRefundDetailsNewItem r;
        // Numbered from the count before the append and padded to four digits, so the first record
        // is TK0001.
        r.refundNo = u"TK%1"_s.arg(records->size() + 1, 4, 10, QChar(u'0'));
        r.refundChannel = body[u"refundChannel"].toInt();
        r.refundType = 3;
        r.refundPartType = body[u"partRefundType"].toInt();
        r.refundReason = body[u"refundReason"].toString();
        r.status = 2;
        using Price = BrandOrderRefundDetailsNewItemRefundPriceItem;
        // Pairs each key of the body with the member that stores it, so that one loop can both
        // copy and add up. A tender left out of this list would be missing from the record and
        // from its total.
        const std::pair<const char16_t*, double Price::*> tenders[] = {
            {u"refundAlipayPrice", &Price::refundAlipayPrice},   {u"refundBalancePrice", &Price::refundBalancePrice},
            {u"refundCashPrice", &Price::refundCashPrice},       {u"refundCustomPrice", &Price::refundCustomPrice},
            {u"refundIccardPrice", &Price::refundIccardPrice},   {u"refundOnAccountPrice", &Price::refundOnAccountPrice},
            {u"refundWechatPrice", &Price::refundWechatPrice},   {u"refundUnionPrice", &Price::refundUnionPrice},
            {u"refundReserveDeskDepositDeductPrice", &Price::refundReserveDeskDepositDeductPrice}};
        for (const auto& [key, amount] : tenders) {
            r.refundPrice.*amount = body[QStringView(key)].toReal();
            r.refundPrice.refundPayPrice += r.refundPrice.*amount;
        }
        // The Douyin amount goes into the total only; no field of its own is filled here.
        r.refundPrice.refundPayPrice += body[u"refundDouyinPrice"].toReal();
        // A submission names its lines under `refundData`, whereas a calc body uses
        // `partRefundGoods`. Prices come from `linePrice` and not from the body, and ids other
        // than these four are skipped.
        for (const Json& line : body[u"refundData"].toArray()) {
            const qint64 id = line[u"orderGoodsId"].toInt();
            if (id == 11) r.refundGoods.append({.attribute = {u"大杯"_s}, .goodsName = u"拿铁"_s, .refundPrice = linePrice(id)});
            if (id == 12) r.refundGoods.append({.goodsName = u"可颂"_s, .refundPrice = linePrice(id)});
            if (id == 21) r.serviceFee.append({.name = u"茶位费"_s, .orderGoodsId = id, .refundPrice = linePrice(id)});
            // Kept apart from `refundPayPrice`, which already covers the fee through the tender
            // amounts; adding it there would count it twice.
            if (id == kDeliveryFeeOrderGoodsId) r.refundPrice.refundPayDeliveryPrice = linePrice(id);
        }
        records->append(r);
    }
    // The same refund as another terminal sends it.
    static Json partialRefund(qint64 mode, double wechat, const QString& reason = {}) {
        // Built with the page's own request type, so the keys match those `record` reads. With
        // WeChat as the only tender set, the recorded total equals `wechat`.
        RefundPartialSubmitReq req;
        req.orderId = kPartialOrderId;
        req.partRefundType = mode;
        req.refundWechatPrice = wechat;
        req.refundReason = reason;
        return req.toJson();
    }
    // Copies the records as they stand at the moment of the request, so one answer can hold more
    // of them than the answer before.
    Json recordsAnswer() const {
        OrderRefundInfoModel m;
        m.id = kPartialOrderId;
        m.refundDetail = *records;
        return Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, m.toJson()}});
    }

    // The rules capture `this` and compute their bodies on request, which is why a record added
    // later shows up without registering anything again. Clearing the records starts the order off
    // as not yet refunded.
    void serve() {
        records->clear();
        backend.addRule({.method = "GET", .path = u"api/order/v1/refund/get-can-refund"_s,
                         .respond = [this](const fixture::RecordedRequest&) {
                             Json answer = canRefundAnswer();
                             double refunded = 0;
                             for (const auto& r : *records) refunded += r.refundPrice.refundPayPrice;
                             answer.find(u"data")->find(u"refundGoods")->toArray()[0].set(u"refundPrice"_s, refunded);
                             return fixture::FixtureReply{.body = answer};
                         }});
        backend.addRule({.method = "GET", .path = u"api/order/v1/refund/detail-new"_s,
                         .respond = [this](const fixture::RecordedRequest&) { return fixture::FixtureReply{.body = recordsAnswer()}; }});
        backend.addRule({.method = "POST",
                         .path = u"api/order/v1/refund/calc-refund-data"_s,
                         .respond = [this](const fixture::RecordedRequest& r) {
                             return fixture::FixtureReply{.body = calcAnswer(jsonOr(r.bodyJson()))};
                         }});
        backend.addRule({.method = "POST",
                         .path = u"api/order/v1/refund/submit-part-refund-data"_s,
                         .respond = [this](const fixture::RecordedRequest& r) {
                             // Recorded before the reply goes out, so a page that reloads on
                             // success already finds the refund.
                             record(jsonOr(r.bodyJson()));
                             return fixture::FixtureReply{.body = Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}})};
                         }});
    }
    // The next calc answer comes after `ms`, later ones at once.
    void holdNextCalc(int ms) {
        // A one-time rule for the path that `serve` already answers. Its body is still computed
        // from the request it belongs to, so when it arrives late it carries the older choice of
        // lines, and a test can tell whether the page wrongly took it over.
        backend.addRule({.method = "POST",
                         .path = u"api/order/v1/refund/calc-refund-data"_s,
                         .delay = std::chrono::milliseconds(ms),
                         .times = 1,
                         .respond = [this](const fixture::RecordedRequest& r) {
                             return fixture::FixtureReply{.body = calcAnswer(jsonOr(r.bodyJson()))};
                         }});
    }
    // Replies with a fixed body to a POST. A submission answered this way does not pass through
    // `record`, so the order's records stay as they were.
    void answerNext(const QString& path, const Json& body, int times = -1) {
        backend.addRule({.method = "POST", .path = path, .body = body, .times = times});
    }

    // Replaces the whole permission list, so name each one the test needs. The general settings
    // are read, changed and written back to keep the rest, but the refund part is replaced as a
    // whole, with just the authorisation flag set.
    void allow(const QList<QString>& permissions, bool authorisation) {
        scope.read(accountPermRpProvider)->setState(permissions);
        GeneralSettingInterfaceModel setting = scope.read(generalSettingRpProvider)->state();
        setting.refundSetting = RefundSettingModel{.cashierAccountAuth = authorisation};
        scope.read(generalSettingRpProvider)->setState(setting);
    }

    // Opens the page over the order list and waits for its first recalculation.
    OrderRefundPartial* open(OrderRefundPartialArgs args = {.orderId = kPartialOrderId, .orderType = 1, .shownOrderType = 1}) {
        // Emptied so that a value left by an earlier opening cannot pass for this page's outcome.
        result.reset();
        openPartialRefundPage(stack.topRoute(), args).then(&receiver, [this](bool r) { result = r; });
        auto* page = top<OrderRefundPartial>();
        // `EXPECT` with a manual return, because gtest's `ASSERT` macros work only in functions
        // returning void. Callers must check for null.
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        // No calculation in flight is not enough: that also holds between the load's answer and
        // the first calc being sent. Hence at least one answer is required, unless the load failed
        // and no calc is to be expected.
        EXPECT_TRUE(waitFor([&] {
            return page->loadAnswered() && page->calcsInFlight() == 0 && (page->calcsAnswered() > 0 || !page->loaded());
        }));
        return page;
    }
    // Waits until every recalculation sent has been answered.
    bool settle(OrderRefundPartial* page) {
        // True at once if nothing has been sent yet, so trigger the change first. The caller has
        // to check the result, since a wait that runs out is not reported here.
        return waitFor([&] { return page->calcsInFlight() == 0; });
    }

    // Counts by the end of the path, whatever the method, over the whole request log. Compare with
    // an earlier count to see what one action caused.
    int requests(const QString& pathEnd) const {
        int n = 0;
        for (const fixture::RecordedRequest& r : backend.requests()) n += r.path.endsWith(pathEnd) ? 1 : 0;
        return n;
    }
    // In the order of the back-end's log, so the last entry belongs to the newest request. A body
    // that cannot be read still takes a place, which keeps the size equal to `requests`.
    QList<Json> bodies(const QString& pathEnd) const {
        QList<Json> out;
        for (const fixture::RecordedRequest& r : backend.requests())
            if (r.path.endsWith(pathEnd)) out << jsonOr(r.bodyJson());
        return out;
    }
    QList<Json> calcBodies() const { return bodies(u"calc-refund-data"_s); }
    QList<Json> submits() const { return bodies(u"submit-part-refund-data"_s); }

    // Types into a tender's input as the on-screen keyboard does; `done` ends with the done key.
    void typeTender(OrderRefundPartial* page, const QString& key, const QString& text, bool done = false) {
        // A failed `ASSERT` leaves only this helper, and the test itself goes on.
        KeloFormInput* input = page->tenderTable()->input(key);
        ASSERT_NE(input, nullptr) << key.toStdString();
        auto* editor = input->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // Clears the old text with real key presses, so the page sees each edit as it would from a
        // user. An empty `text` thus leaves the input cleared. The table's report is still pending
        // afterwards; use `awaitReport` before checking what follows from it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        if (done) QTest::keyClick(editor, Qt::Key_Return);
    }
    // Waits for the tender table's report (500 ms after the last key).
    void awaitReport(OrderRefundPartial* page) {
        EXPECT_TRUE(waitFor([&] { return !page->tenderTable()->reportPending(); }));
    }
    // A real tap on the tick of a line of `table`.
    void tapTick(PartialRefundLineTable* table, int row) {
        // Widgets already marked for deletion go first, so that the search below does not settle
        // on a cell about to vanish.
        flushDeletes();
        // The table builds its cells on a later pass of the event loop.
        QWidget* cell = nullptr;
        // The condition stores the cell while it polls. Its result can be dropped because the
        // check on the next line catches a wait that ran out and names the row.
        waitFor([&] { return (cell = table->grid()->cellWidget(row, u"select"_s)) != nullptr; });
        ASSERT_NE(cell, nullptr) << "row " << row;
        auto* tick = cell->findChild<QWidget*>(u"refundLineTick"_s);
        ASSERT_NE(tick, nullptr);
        tapNow(tick);
    }

    // Goes into the next calc answer as `refundRuleGoodsRefund`; a test sets it through the
    // pointer, before the request it should affect.
    std::shared_ptr<qint64> rule = std::make_shared<qint64>(3);
    // The order's refund records (detail-new): one per submission taken.
    std::shared_ptr<QList<BrandOrderRefundDetailsNewItem>> records = std::make_shared<QList<BrandOrderRefundDetailsNewItem>>();
    // Empty until the page opened by `open` reports back, so a test can tell a page still open
    // from one that closed with false.
    std::optional<bool> result;
};

}  // namespace kelo::test
