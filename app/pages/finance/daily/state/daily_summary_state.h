#pragma once
// The daily close report's data: the day and channel asked for, the open
// tab, the goods sort orders, the four replies and the print request.
//
// One DailySummaryReport belongs to the page that shows it (reopened, it
// starts from today, all channels, the turnover tab). A change of the day or
// the channel refreshes the summary and then the open tab, and a change
// that comes while that refresh runs is refused (the request keeps its
// value). Each reply holder has one fetch in flight at a time; a fetch
// asked for meanwhile with another body (a sort tapped while the goods
// load) runs once the one in flight has answered, whose reply is dropped,
// so the figures always belong to the request shown.
#include "pages/finance/daily/state/daily_summary_models.h"
#include "pages/finance/widgets/finance_latest_fetch.h"
#include "provider/notifier.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QObject>
#include <QVariant>

namespace kelo {

class DailySummaryApi {
public:
    static inline const QString kBase = QStringLiteral("api/store/v1/assistant/data/");
    static inline const QString kSummaryPath = kBase + QStringLiteral("dailySettlementDataSummary");
    static inline const QString kTurnoverPath = kBase + QStringLiteral("dailySettlementDataTurnover");
    static inline const QString kCollectionPath = kBase + QStringLiteral("dailySettlementDataCollection");
    static inline const QString kGoodsPath = kBase + QStringLiteral("dailySettlementDataGoods");
    static inline const QString kPrintPath = kBase + QStringLiteral("dailySettlementPrint");

    // {"date": the first day as yyyy-MM-dd, "orderChannel"}.
    static Json body(const DailySummaryReq& req);
    // The body with the three sort types after the channel.
    static Json goodsBody(const DailySummaryReq& req, const AssistantDailySettlementDataGoodsReq& sort);

    Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataSummaryResp>>> summary(const DailySummaryReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataTurnoverResp>>> turnover(const DailySummaryReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataCollectionResp>>> collection(const DailySummaryReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataGoodsResp>>> goods(
        const DailySummaryReq& req, const AssistantDailySettlementDataGoodsReq& sort) const;
    Future<ApiOutcome<BaseApiModel>> print(const DailySummaryReq& req, const AssistantDailySettlementDataGoodsReq& sort) const;
};

// One reply held with the fetch rule of the finance reports.
template <typename T>
class DailyReplyRp : public StateNotifier<T> {
public:
    explicit DailyReplyRp(QObject* parent = nullptr) : StateNotifier<T>(T{}, parent) {}
    bool loading() const { return latest_.loading(); }
    FinanceLatestFetch& latest() { return latest_; }
    void reset() { this->setState(T{}); }

private:
    FinanceLatestFetch latest_;
};

using DailySummaryNewRespRp = DailyReplyRp<AssistantDailySettlementDataSummaryResp>;
using DailySummaryDataTurnoverRespRp = DailyReplyRp<AssistantDailySettlementDataTurnoverResp>;
using DailySummaryDataCollectionRespRp = DailyReplyRp<AssistantDailySettlementDataCollectionResp>;
using DailySummaryDataGoodsRespRp = DailyReplyRp<AssistantDailySettlementDataGoodsResp>;
using DailySummaryReqRp = StateNotifier<DailySummaryReq>;
using DailySummaryDataGoodsReqRp = StateNotifier<AssistantDailySettlementDataGoodsReq>;
// "turnover", "collection" or "goods".
using DailySummaryType = StateNotifier<QString>;

DailySummaryReq dailySummaryDefaultReq();

class DailySummaryReport : public QObject {
    Q_OBJECT
public:
    explicit DailySummaryReport(QObject* parent = nullptr);

    DailySummaryReqRp* request() { return &req_; }
    DailySummaryType* type() { return &type_; }
    DailySummaryDataGoodsReqRp* goodsSort() { return &goodsSort_; }
    DailySummaryNewRespRp* summary() { return &summary_; }
    DailySummaryDataTurnoverRespRp* turnover() { return &turnover_; }
    DailySummaryDataCollectionRespRp* collection() { return &collection_; }
    DailySummaryDataGoodsRespRp* goods() { return &goods_; }
    const QString& updateTime() const { return updateTime_; }
    // Any fetch of the summary or the open tab under way.
    bool loading() const;
    // A refresh started by set or reset runs.
    bool busy() const { return busy_; }
    bool printing() const { return printsOut_ > 0; }

    // "date" (a list of date-times) or "orderChannel" (an integer): the
    // request published, then the summary fetched and, after it, the open
    // tab. False, with nothing stored, while such a refresh runs.
    bool set(const QString& key, const QVariant& value);
    // Today and all channels, refreshed as set does.
    void reset();
    // A tab shown: its data start afresh and are fetched.
    void showTab(const QString& key);
    // "goodsRankSortType", "goodsOnlyRefundSortType" or "goodsRefundReturnSortType" with 1 or 2.
    void setGoodsSort(const QString& key, qint64 value);

    // Each ends (true on code 0) when its reply is in; one asked for while
    // its holder's fetch runs ends at once with false.
    Future<bool> fetchSummary();
    Future<bool> fetchTurnover();
    Future<bool> fetchCollection();
    Future<bool> fetchGoods();
    Future<bool> fetchOpenTab();
    // Asks the back-end to print the day's receipt: the loading overlay,
    // then the success toast on code 0; the overlay goes however it ends.
    void dailySummaryPrint();

signals:
    void loadingChanged();
    void printFinished(bool ok);

private:
    template <typename T, typename F>
    Future<bool> fetchInto(DailyReplyRp<T>& rp, const Json& body, F call, Future<bool> (DailySummaryReport::*again)(),
                           bool summary);
    void refresh();

    DailySummaryApi api_;
    DailySummaryReqRp req_;
    DailySummaryType type_;
    DailySummaryDataGoodsReqRp goodsSort_;
    DailySummaryNewRespRp summary_;
    DailySummaryDataTurnoverRespRp turnover_;
    DailySummaryDataCollectionRespRp collection_;
    DailySummaryDataGoodsRespRp goods_;
    QString updateTime_;
    bool busy_ = false;
    int printsOut_ = 0;  // print requests not answered yet
};

}  // namespace kelo
