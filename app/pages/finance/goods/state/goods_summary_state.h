#pragma once
// The goods sales report's state: the shared filter (GoodsSummaryReqRp), the
// table on show (GoodsSummaryTabRp), the overview (GoodsSummaryOverviewRp)
// and the five detail reports, each paging its back-end report 20 rows at a
// time with the totals row first.
//
//   GoodsSummaryState state(scope);                // what the goods sales page owns
//   state.req()->set(u"orderChannel"_s, 3);        // publish, then overview + table on show
//   state.showTab(3);                              // the category report, page 1
//
// The newest request wins everywhere: a filter change, a setter or a sort
// while a request is in flight is applied at once, the older answer is
// dropped when it comes and the newer request goes out, so what shows always
// belongs to the filter shown. Every flag clears on every way out, an
// unreadable answer included.
#include "pages/finance/goods/apis/goods_summary_api.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "provider/notifier.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

class ProviderScope;

// Today to today, all channels, all order types.
GoodsSummaryReq goodsSummaryDefaultReq();

class GoodsSummaryTabRp : public StateNotifier<int> {
    Q_OBJECT
public:
    GoodsSummaryTabRp() : StateNotifier(0) {}
};

class GoodsSummaryOverviewRp : public StateNotifier<GoodsSummaryOverview> {
    Q_OBJECT
public:
    explicit GoodsSummaryOverviewRp(std::function<GoodsSummaryReq()> shared);

    bool loading() const { return latest_.loading(); }
    QString updateTimeText;
    // The comparison rows' labels for the dates of the answer shown, in the
    // language of now (empty before the first answer).
    QString firstCompareLabel() const;
    QString secondCompareLabel() const;

    // Loads the overview for the shared filter; true when the figures came.
    // While one is in flight a call for the same body sends nothing; one for
    // another body goes out once the first has answered, and that answer is
    // dropped.
    Future<bool> fetch();

private:
    std::function<GoodsSummaryReq()> shared_;
    GoodsSummaryApi api_;
    FinanceLatestFetch latest_;
    std::optional<QList<QDateTime>> comparedRange_;
};

// One detail report's holder; Traits says what differs between the five.
class GoodsReportRpBase : public Notifier {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    bool hasMore() const { return hasMore_; }
    bool loading() const { return loading_; }
    // Counts the setter calls: rows of one generation only grow by pages.
    quint64 generation() const { return generation_; }
    // The request the rows answer, its page aside (empty before the first
    // page 1). A sort or a filter makes another one, a new list; a reload of
    // the same filter or a later page leaves it as it was.
    const QByteArray& rowsQuery() const { return rowsQuery_; }
    virtual int rowCount() const = 0;
    // Row `i` as its record writes it (row 0: the totals row).
    virtual Json::Object rowObject(int i) const = 0;
    // Changes one field of the request and loads page 1 (unless noFetch). A
    // value of the wrong type for its key fails and changes nothing; a key
    // that names no field only reloads.
    virtual bool set(const QString& key, const QVariant& value, bool noFetch = false) = 0;
    // The next page, when one is due; true when rows came.
    virtual Future<bool> fetch() = 0;
    // A tap on a header: the sort key of `column` (empty outside the report's
    // sort map) and 1 ascending / 2 descending; page 1 again when either
    // differs from the request, nothing otherwise.
    virtual void sortBy(const QString& column, bool ascending) = 0;
    // The column the request is sorted by (empty: none) and whether ascending.
    virtual QString sortColumn() const = 0;
    virtual bool sortAscending() const = 0;

protected:
    bool hasMore_ = true;
    bool loading_ = false;
    quint64 generation_ = 0;
    QByteArray rowsQuery_;
};

// The text a report cell shows: texts as they are, integers in digits, reals
// in their plain floating form (12.0); "%" after the value of a column whose
// name holds "Rate"; "-" for an absent, null, empty or "null" value.
QString goodsReportCellText(const QString& column, const Json& value);

// What differs between the five detail reports.
struct GoodsComprehensiveTraits {
    using Req = GoodsComprehensiveReq;
    using Resp = GoodsComprehensiveResp;
    using Row = ReportGoodsSaleDataGoodsComprehensiveAggregateItem;
    static Future<ApiOutcome<BaseApiModelEx<Resp>>> call(const GoodsSummaryApi& api, const Req& req);
    static bool setField(Req& req, const QString& key, const QVariant& value);
    static void fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId);
    // Grid column → the sort key sent (the categories' integer as text).
    static const QList<QPair<QString, QString>>& sortMap();
};
struct GoodsSpecTraits {
    using Req = GoodsSpecSummaryReq;
    using Resp = GoodsSpecSummaryResp;
    using Row = ReportGoodsSaleDataGoodsOptionAggregateItme;
    static Future<ApiOutcome<BaseApiModelEx<Resp>>> call(const GoodsSummaryApi& api, const Req& req);
    static bool setField(Req& req, const QString& key, const QVariant& value);
    static void fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId);
    // Grid column → the sort key sent (the categories' integer as text).
    static const QList<QPair<QString, QString>>& sortMap();
};
struct GoodsIngredientTraits {
    using Req = GoodsIngredientSummaryReq;
    using Resp = GoodsIngredientSummaryResp;
    using Row = ReportGoodsSaleDataGoodsIngredientItem;
    static Future<ApiOutcome<BaseApiModelEx<Resp>>> call(const GoodsSummaryApi& api, const Req& req);
    static bool setField(Req& req, const QString& key, const QVariant& value);
    static void fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId);
    // Grid column → the sort key sent (the categories' integer as text).
    static const QList<QPair<QString, QString>>& sortMap();
};
struct GoodsCateTraits {
    using Req = GoodsCateSummaryReq;
    using Resp = GoodsCateSummaryResp;
    using Row = ReportGoodsCateSummaryDataItem;
    static Future<ApiOutcome<BaseApiModelEx<Resp>>> call(const GoodsSummaryApi& api, const Req& req);
    static bool setField(Req& req, const QString& key, const QVariant& value);
    static void fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId);
    // Grid column → the sort key sent (the categories' integer as text).
    static const QList<QPair<QString, QString>>& sortMap();
};
struct GoodsRefundTraits {
    using Req = GoodsRefundSummaryReq;
    using Resp = GoodsRefundSummaryResp;
    using Row = ReportGoodsSaleDataGoodsRefundItem;
    static Future<ApiOutcome<BaseApiModelEx<Resp>>> call(const GoodsSummaryApi& api, const Req& req);
    static bool setField(Req& req, const QString& key, const QVariant& value);
    static void fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId);
    // Grid column → the sort key sent (the categories' integer as text).
    static const QList<QPair<QString, QString>>& sortMap();
};

template <typename Traits>
class GoodsReportRp : public GoodsReportRpBase {
public:
    using Req = typename Traits::Req;
    using Resp = typename Traits::Resp;
    using Row = typename Traits::Row;

    GoodsReportRp(std::function<GoodsSummaryReq()> shared, std::function<qint64()> storeId)
        : shared_(std::move(shared)), storeId_(std::move(storeId)) {}

    const QList<Row>& state() const { return rows_; }
    Req req;

    int rowCount() const override { return int(rows_.size()); }
    Json::Object rowObject(int i) const override { return rows_.value(i).toJson().toObject(); }
    bool set(const QString& key, const QVariant& value, bool noFetch = false) override;
    Future<bool> fetch() override;
    // The answer of page `page` as a fetch takes it: page 1 replaces the
    // rows (the totals row first), a later page appends, numbered on.
    void applyAnswer(const Resp& data, qint64 page);
    void sortBy(const QString& column, bool ascending) override;
    QString sortColumn() const override;
    bool sortAscending() const override;

private:
    std::function<GoodsSummaryReq()> shared_;
    std::function<qint64()> storeId_;
    GoodsSummaryApi api_;
    QList<Row> rows_;
};


class GoodsComprehensiveSummaryRp : public GoodsReportRp<GoodsComprehensiveTraits> {
    Q_OBJECT
public:
    using GoodsReportRp::GoodsReportRp;
    bool setGoodsReq(const QString& key, const QVariant& value, bool noFetch = false) {
        return set(key, value, noFetch);
    }
};
class GoodsSpecSummaryRp : public GoodsReportRp<GoodsSpecTraits> {
    Q_OBJECT
public:
    using GoodsReportRp::GoodsReportRp;
    bool setSpecReq(const QString& key, const QVariant& value, bool noFetch = false) {
        return set(key, value, noFetch);
    }
};
class GoodsIngredientSummaryRp : public GoodsReportRp<GoodsIngredientTraits> {
    Q_OBJECT
public:
    using GoodsReportRp::GoodsReportRp;
    bool setIngredientReq(const QString& key, const QVariant& value, bool noFetch = false) {
        return set(key, value, noFetch);
    }
};
class GoodsCateSummaryRp : public GoodsReportRp<GoodsCateTraits> {
    Q_OBJECT
public:
    using GoodsReportRp::GoodsReportRp;
    bool setCateReq(const QString& key, const QVariant& value, bool noFetch = false) {
        return set(key, value, noFetch);
    }
};
class GoodsRefundSummaryRp : public GoodsReportRp<GoodsRefundTraits> {
    Q_OBJECT
public:
    using GoodsReportRp::GoodsReportRp;
    bool setRefundReq(const QString& key, const QVariant& value, bool noFetch = false) {
        return set(key, value, noFetch);
    }
};

class GoodsSummaryState;

class GoodsSummaryReqRp : public StateNotifier<GoodsSummaryReq> {
    Q_OBJECT
public:
    explicit GoodsSummaryReqRp(GoodsSummaryState* owner);
    bool busy() const { return busy_; }

    // "date" (a list of two QDateTime), "orderChannel" or "orderType" (an
    // integer); another key changes nothing but reloads. A value of the wrong
    // type fails (false) and the request stays.
    bool set(const QString& key, const QVariant& value);
    void reset();
    // The overview, then page 1 of the report on show; completes with the
    // overview's answer.
    Future<bool> dataFetch();

private:
    GoodsSummaryState* owner_;
    bool busy_ = false;
};

// What the goods sales page owns: the holders live as long as the page, and
// a detail holder as long as its table is on show.
class GoodsSummaryState : public QObject {
    Q_OBJECT
public:
    explicit GoodsSummaryState(ProviderScope* scope, QObject* parent = nullptr);
    // For tests: the store id as given.
    GoodsSummaryState(std::function<qint64()> storeId, QObject* parent);
    ~GoodsSummaryState() override;

    GoodsSummaryReqRp* req() const { return req_.get(); }
    GoodsSummaryTabRp* tab() const { return tab_.get(); }
    GoodsSummaryOverviewRp* overview() const { return overview_.get(); }
    // The holder of the table on show (made for it when its tab was chosen).
    GoodsReportRpBase* detail() const { return detail_.get(); }
    template <typename T>
    T* detailAs() const {
        return qobject_cast<T*>(detail_.get());
    }

    // Chooses table `index` (0 goods … 4 refunds): a new holder, page 1.
    void showTab(int index);

signals:
    // A new detail holder took the place of the old one.
    void detailChanged();

private:
    void makeDetail(int index);

    std::function<qint64()> storeId_;
    std::unique_ptr<GoodsSummaryReqRp> req_;
    std::unique_ptr<GoodsSummaryTabRp> tab_;
    std::unique_ptr<GoodsSummaryOverviewRp> overview_;
    std::unique_ptr<GoodsReportRpBase> detail_;
};

}  // namespace kelo
