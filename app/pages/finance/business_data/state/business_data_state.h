#pragma once
// The business data report's data: the range, channel and order type asked
// for, the reply (order figures, payments and refunds per method) and its
// comparison labels. Owned by the page that shows it; every change fetches
// at once and only the newest fetch's reply shows.
#include "pages/finance/widgets/finance_latest_fetch.h"
#include "provider/notifier.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

namespace kelo {

struct BusinessDataReq {
    QList<QDateTime> date;
    qint64 orderChannel = -1;
    qint64 orderType = -1;
    KELO_JSON_MODEL(BusinessDataReq)
};

struct AssistantTurnoverCompare {
    double weekRate = 0;
    double yesterdayRate = 0;
    KELO_JSON_MODEL(AssistantTurnoverCompare)
};

// The order figures of the range; every key is required, the page shows
// some of them.
struct AssistantTurnoverData {
    double deliveryPrice = 0, deliveryPriceRate = 0, discountAfterUnit = 0, discountBeforeUnit = 0, discountPrice = 0;
    AssistantTurnoverCompare discountPriceCompare;
    double eatinPrice = 0, eatinRate = 0, thirdTakeoutPrice = 0, thirdTakeoutRate = 0, thirdSelffetchPrice = 0,
           thirdSelffetchRate = 0, goodsPrice = 0, goodsPriceRate = 0, orderDiscountPrice = 0, orderDiscountRate = 0,
           packPrice = 0, packPriceRate = 0;
    qint64 payCount = 0;
    AssistantTurnoverCompare payCountCompare;
    double payPrice = 0;
    qint64 refundCount = 0, refundOrderCount = 0;
    AssistantTurnoverCompare refundOrderCountCompare;
    double refundPrice = 0;
    qint64 refundPriceCount = 0;
    double selffetchPrice = 0, selffetchRate = 0, sellPrice = 0, servePrice = 0, servePriceRate = 0, takeoutPrice = 0,
           takeoutRate = 0, turnover = 0;
    AssistantTurnoverCompare turnoverCompare;
    double turnoverPrice = 0, turnoverReceipts = 0;
    AssistantTurnoverCompare turnoverReceiptsCompare;
    qint64 validOrderCount = 0;
    AssistantTurnoverCompare validOrderCountCompare;
    KELO_JSON_MODEL(AssistantTurnoverData)
};

struct AssistantTurnoverPayList {
    QString name;
    qint64 payCount = 0;
    double payPrice = 0;
    qint64 refundCount = 0;
    double refundPrice = 0;
    double turnover = 0;
    double turnoverRate = 0;
    KELO_JSON_MODEL(AssistantTurnoverPayList)
};

struct BusinessDataResp {
    QList<AssistantTurnoverPayList> payTurnover;
    AssistantTurnoverPayList payTurnoverTotal;
    AssistantTurnoverData turnover;
    KELO_JSON_MODEL(BusinessDataResp)
};

class BusinessDataApi {
public:
    static inline const QString kPath = QStringLiteral("api/store/v1/assistant/data/assistantBusinessData");
    // The request with "date" as two day texts.
    static Json body(const BusinessDataReq& req);
    Future<ApiOutcome<BaseApiModelEx<BusinessDataResp>>> businessDataGet(const BusinessDataReq& req) const;
};

// More than 365 whole 24-hour periods between the two ends.
bool businessDataRangeTooLong(const QList<QDateTime>& date);

// The report's answer: fetched for a request, the newest request's answer
// kept; the labels of the comparisons follow the request's dates.
class BusinessDataRespRp : public StateNotifier<BusinessDataResp> {
    Q_OBJECT
public:
    explicit BusinessDataRespRp(QObject* parent = nullptr);
    bool loading() const { return latest_.loading(); }
    const QString& updateTime() const { return updateTime_; }
    const QString& yesterdayLabel() const { return yesterdayLabel_; }
    const QString& weekLabel() const { return weekLabel_; }
    // `req` reads the request as it stands when the fetch starts.
    void fetch(std::function<BusinessDataReq()> req);

signals:
    void loadingChanged();

private:
    BusinessDataApi api_;
    FinanceLatestFetch latest_;
    QString updateTime_;
    QString yesterdayLabel_;
    QString weekLabel_;
};

// The report's request; each change fetches the answer again.
class BusinessDataReqRp : public StateNotifier<BusinessDataReq> {
    Q_OBJECT
public:
    BusinessDataReqRp(BusinessDataRespRp* resp, QObject* parent = nullptr);
    // "date" (refused, with its toast, beyond 366 days), "orderChannel" or
    // "orderType"; false when the change was refused and the request stays.
    bool set(const QString& key, const QVariant& value);
    void reset();
    void fetch();

private:
    QPointer<BusinessDataRespRp> resp_;
};

// The business-data page's two holders, made together; the first fetch
// starts with them.
class BusinessDataReport : public QObject {
    Q_OBJECT
public:
    explicit BusinessDataReport(QObject* parent = nullptr);

    BusinessDataReqRp* request() { return &req_; }
    BusinessDataRespRp* reply() { return &resp_; }
    bool loading() const { return resp_.loading(); }
    const QString& updateTime() const { return resp_.updateTime(); }
    const QString& yesterdayLabel() const { return resp_.yesterdayLabel(); }
    const QString& weekLabel() const { return resp_.weekLabel(); }
    bool set(const QString& key, const QVariant& value) { return req_.set(key, value); }
    void reset() { req_.reset(); }
    void fetch() { req_.fetch(); }

signals:
    void loadingChanged();

private:
    BusinessDataRespRp resp_;
    BusinessDataReqRp req_;
};

}  // namespace kelo
