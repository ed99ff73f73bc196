#pragma once
// The overall business report's data: its back-end call, the request the
// filter edits and the reply with its comparison rates.
//
// Both holders belong to the page that shows them (a page opened again
// starts from today). Every change of the request fetches at once; only the
// newest fetch's replies are shown, so the figures are always those of the
// filter on screen.
//
//   auto* req = new OverallBusinessReqRp(this);
//   auto* resp = new OverallBusinessRespRp(req, this);   // fetches today
//   req->set(u"orderChannel"_s, 3);                       // fetches again
#include "pages/finance/widgets/finance_latest_fetch.h"
#include "pages/finance/overall_business/state/overall_business_models.h"
#include "provider/notifier.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QPointer>
#include <QVariant>

namespace kelo {

class OverallBusinessApi {
public:
    static inline const QString kPath = QStringLiteral("api/brand/v1/finance/business-turnover-list");
    // POST the request with "time" as two day texts.
    Future<ApiOutcome<BaseApiModelEx<OverallBusinessResp>>> summaryGet(const OverallBusinessReq& req) const;
    static Json body(const OverallBusinessReq& req);
};

// The changes in percent against the previous period and the same day a
// week earlier.
struct OverallBusinessRate {
    double incomeWeekRate = 0, incomePeriodRate = 0;
    double turnoverWeekRate = 0, turnoverPeriodRate = 0;
    double discountWeekRate = 0, discountPeriodRate = 0;
    double validOrderWeekRate = 0, validOrderPeriodRate = 0;
    double diningNumWeekRate = 0, diningNumPeriodRate = 0;
};

// (current − compared) / compared × 100 by decimal arithmetic; 0 against 0.
double overallBusinessRateOf(double current, double compared);
// The rate as the cards show it: two fraction digits.
QString overallBusinessRateText(double rate);

// The request of today, all channels and types.
OverallBusinessReq overallBusinessDefaultReq();
// The two comparison periods of a request: the same day a week earlier (none
// for several days) and the period just before, its later day first.
std::optional<QList<QDateTime>> overallBusinessWeekPeriod(const QList<QDateTime>& time);
QList<QDateTime> overallBusinessPreviousPeriod(const QList<QDateTime>& time);

class OverallBusinessRespRp;

class OverallBusinessReqRp : public StateNotifier<OverallBusinessReq> {
    Q_OBJECT
public:
    explicit OverallBusinessReqRp(QObject* parent = nullptr);
    void attach(OverallBusinessRespRp* resp) { resp_ = resp; }

    // "time" (a list of two date-times), "orderChannel" or "orderType" (an
    // integer); the request is published as a fresh copy and fetched.
    void set(const QString& key, const QVariant& value);
    void reset();
    // Whether the sales mix shows: the period starts after the cut-over.
    bool showNewReport() const { return showNewReport_; }
    bool isSetting() const;

private:
    void publish(OverallBusinessReq req);

    QPointer<OverallBusinessRespRp> resp_;
    bool showNewReport_ = false;
};

class OverallBusinessRespRp : public StateNotifier<OverallBusinessResp> {
    Q_OBJECT
public:
    // Starts the first fetch.
    explicit OverallBusinessRespRp(OverallBusinessReqRp* req, QObject* parent = nullptr);

    void fetch();
    bool isFetching() const { return latest_.loading(); }
    const QString& refreshTime() const { return refreshTime_; }
    // The labels of the shown answer's comparisons, in the language of now.
    QString periodCompareLabel() const;
    QString weekCompareLabel() const;
    const OverallBusinessRate& rate() const { return rate_; }

signals:
    void busyChanged(bool busy);

private:
    void finish(const OverallBusinessReq& req,
                const ApiOutcome<BaseApiModelEx<OverallBusinessResp>>& reply,
                const std::optional<OverallBusinessListItem>& week,
                const std::optional<OverallBusinessListItem>& period);

    QPointer<OverallBusinessReqRp> req_;
    OverallBusinessApi api_;
    FinanceLatestFetch latest_;
    QString refreshTime_;
    std::optional<QList<QDateTime>> comparedRange_;  // the shown answer's range
    OverallBusinessRate rate_;
};

}  // namespace kelo
