/*
 * Keeps the report's shared filter, its overview and one detail report at a time, and turns them
 * into requests. A filter change or refresh goes through GoodsSummaryReqRp::dataFetch, which
 * fetches the overview and then rewinds the detail report to page 1. The detail reports share the
 * GoodsReportRp template and differ in a traits type that supplies the call, the settable fields,
 * the sort keys and the copying of the shared filter. An answer overtaken by a newer filter or
 * sort is dropped and the fetch repeated. The overview tracks this with latest_, the details with
 * a generation counter.
 */
#include "pages/finance/goods/state/goods_summary_state.h"

#include "i18n/translations.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "utils/json/model_def.h"
#include "utils/number_text.h"

#include <QMetaType>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Accepts a typed list of integers or a generic variant list. One item that financeIntValue
// refuses fails the whole list and leaves out untouched. An empty list is valid, which is how an
// id filter is cleared.
bool goodsStateIntListOf(const QVariant& v, QList<qint64>& out) {
    if (v.metaType() == QMetaType::fromType<QList<qint64>>()) {
        out = v.value<QList<qint64>>();
        return true;
    }
    // The type is checked because toList() turns an unsuitable value into an empty list, which
    // would pass for a cleared filter.
    if (v.metaType().id() != QMetaType::QVariantList) return false;
    QList<qint64> ids;
    for (const QVariant& item : v.toList()) {
        qint64 id = 0;
        if (!financeIntValue(item, id)) return false;
        ids << id;
    }
    out = ids;
    return true;
}

// Takes real strings only: toString() alone would also turn a number such as 5 into "5".
bool goodsStateTextOf(const QVariant& v, QString& out) {
    if (v.metaType().id() != QMetaType::QString) return false;
    out = v.toString();
    return true;
}

// -1 (all) goes out as an empty list, a code as a one-element list.
QList<qint64> goodsStateCodeList(qint64 code) { return code == -1 ? QList<qint64>{} : QList<qint64>{code}; }

// Index 0 is the first day of the range, 1 the last. A range that is too short gives an empty
// string instead of a read past the end.
QString goodsStateDay(const GoodsSummaryReq& shared, int i) {
    return shared.date.size() > i ? dayTimeGet(shared.date[i]) : QString();
}

// The shared part of every detail request but the categories'.
template <typename Req>
void goodsStateFillCommon(Req& req, const GoodsSummaryReq& shared) {
    // Rewritten from the shared filter before each request, so values placed in these four fields
    // by other means do not last.
    req.startTime = goodsStateDay(shared, 0);
    req.endTime = goodsStateDay(shared, 1);
    req.orderType = goodsStateCodeList(shared.orderType);
    req.orderChannel = goodsStateCodeList(shared.orderChannel);
}

// Sets an integer field; false when the value is no integer.
bool goodsStateSetInt(qint64& field, const QVariant& value) {
    qint64 v = 0;
    if (!financeIntValue(value, v)) return false;
    field = v;
    return true;
}

// The field's type is left open: anything that can be assigned from a QList<qint64> fits. It keeps
// its old value when the input is refused.
template <typename List>
bool goodsStateSetIds(List& field, const QVariant& value) {
    QList<qint64> ids;
    if (!goodsStateIntListOf(value, ids)) return false;
    field = ids;
    return true;
}

bool goodsStateSetText(QString& field, const QVariant& value) {
    QString v;
    if (!goodsStateTextOf(value, v)) return false;
    field = v;
    return true;
}

using GoodsSortMap = QList<QPair<QString, QString>>;  // column → sort key sent

// A column missing from the map gives an empty key, which sortBy passes on as "no sort column".
QString goodsStateKeyOfColumn(const GoodsSortMap& map, const QString& column) {
    for (const auto& [c, k] : map)
        if (c == column) return k;
    return {};
}

// The way back relies on each key occurring once in its map. An empty key matches no entry, so an
// unsorted report has an empty sort column.
QString goodsStateColumnOfKey(const GoodsSortMap& map, const QString& key) {
    for (const auto& [c, k] : map)
        if (k == key) return c;
    return {};
}

// The text-keyed sort fields of four of the reports ("sort", "sortType").
template <typename Req>
struct GoodsTextSortTraits {
    // A key that is not known here counts as success and changes nothing. That is what makes
    // set("__", 0) work as a plain rewind and reload.
    static bool setSort(Req& req, const QString& key, const QVariant& value) {
        if (key == u"sort") return goodsStateSetText(req.sort, value);
        if (key == u"sortType") return goodsStateSetInt(req.sortType, value);
        return true;
    }
};

}  // namespace

// Each pair holds the table's column name, then the key stored in the request: sorting by saleNum
// sends sale_num. The list is built on first use and returned by reference.
const QList<QPair<QString, QString>>& GoodsComprehensiveTraits::sortMap() {
    static const GoodsSortMap map{{u"saleNum"_s, u"sale_num"_s},
                                             {u"salePrice"_s, u"sale_price"_s},
                                             {u"revenuePrice"_s, u"revenue_price"_s},
                                             {u"total"_s, u"total"_s},
                                             {u"refundTotal"_s, u"refund_total"_s},
                                             {u"refundOnlyTotal"_s, u"refund_only_total"_s},
                                             {u"refundAllTotalNum"_s, u"refund_all_total_num"_s}};
    return map;
}

Future<ApiOutcome<BaseApiModelEx<GoodsComprehensiveTraits::Resp>>> GoodsComprehensiveTraits::call(const GoodsSummaryApi& api, const Req& req) {
    return api.goodsComprehensiveDataGet(req);
}

// GoodsReportRp::set passes a copy of the request, so returning false here leaves the live one as
// it was.
bool GoodsComprehensiveTraits::setField(Req& req, const QString& key, const QVariant& value) {
    if (key == u"saleType") return goodsStateSetInt(req.saleType, value);
    if (key == u"optionMarge") return goodsStateSetInt(req.optionMarge, value);
    if (key == u"goodsId") return goodsStateSetIds(req.goodsId, value);
    return GoodsTextSortTraits<Req>::setSort(req, key, value);
}

void GoodsComprehensiveTraits::fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId) {
    // An id of 0 or below means no store is known; the field then keeps what it holds.
    if (storeId > 0) req.storeId = {storeId};
    goodsStateFillCommon(req, shared);
}

// There is no saleNum entry here, unlike in the goods and ingredient maps, so sorting this report
// by that name would give an empty key.
const QList<QPair<QString, QString>>& GoodsSpecTraits::sortMap() {
    static const GoodsSortMap map{{u"salePrice"_s, u"sale_price"_s},
                                             {u"revenuePrice"_s, u"revenue_price"_s},
                                             {u"total"_s, u"total"_s},
                                             {u"refundTotal"_s, u"refund_total"_s}};
    return map;
}

Future<ApiOutcome<BaseApiModelEx<GoodsSpecTraits::Resp>>> GoodsSpecTraits::call(const GoodsSummaryApi& api, const Req& req) {
    return api.goodsSpecSummaryGet(req);
}

bool GoodsSpecTraits::setField(Req& req, const QString& key, const QVariant& value) {
    if (key == u"saleType") return goodsStateSetInt(req.saleType, value);
    if (key == u"statisticalMethod") return goodsStateSetInt(req.statisticalMethod, value);
    if (key == u"optionId") return goodsStateSetIds(req.optionId, value);
    return GoodsTextSortTraits<Req>::setSort(req, key, value);
}

void GoodsSpecTraits::fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId) {
    if (storeId > 0) req.storeId = QList<qint64>{storeId};
    goodsStateFillCommon(req, shared);
}

const QList<QPair<QString, QString>>& GoodsIngredientTraits::sortMap() {
    static const GoodsSortMap map{{u"saleNum"_s, u"sale_num"_s},
                                             {u"salePrice"_s, u"sale_price"_s},
                                             {u"revenuePrice"_s, u"revenue_price"_s},
                                             {u"total"_s, u"total"_s},
                                             {u"refundTotal"_s, u"refund_total"_s}};
    return map;
}

Future<ApiOutcome<BaseApiModelEx<GoodsIngredientTraits::Resp>>> GoodsIngredientTraits::call(const GoodsSummaryApi& api, const Req& req) {
    return api.goodsIngredientSummaryGet(req);
}

// The id filter is ingredientId here and optionId in the spec report. Keys have to match exactly,
// because a misspelt one is accepted without effect.
bool GoodsIngredientTraits::setField(Req& req, const QString& key, const QVariant& value) {
    if (key == u"saleType") return goodsStateSetInt(req.saleType, value);
    if (key == u"statisticalMethod") return goodsStateSetInt(req.statisticalMethod, value);
    if (key == u"ingredientId") return goodsStateSetIds(req.ingredientId, value);
    return GoodsTextSortTraits<Req>::setSort(req, key, value);
}

void GoodsIngredientTraits::fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId) {
    if (storeId > 0) req.storeId = QList<qint64>{storeId};
    goodsStateFillCommon(req, shared);
}

const QList<QPair<QString, QString>>& GoodsRefundTraits::sortMap() {
    static const GoodsSortMap map{{u"saleNum"_s, u"sale_num"_s},
                                             {u"total"_s, u"total"_s},
                                             {u"totalPrice"_s, u"total_price"_s},
                                             {u"refundTotal"_s, u"refund_total"_s},
                                             {u"refundTotalPrice"_s, u"refund_total_price"_s},
                                             {u"refundOnlyTotal"_s, u"refund_only_total"_s},
                                             {u"refundGoodsTotal"_s, u"refund_goods_total"_s}};
    return map;
}

Future<ApiOutcome<BaseApiModelEx<GoodsRefundTraits::Resp>>> GoodsRefundTraits::call(const GoodsSummaryApi& api, const Req& req) {
    return api.goodsRefundSummaryGet(req);
}

// This report takes no id list; a key such as goodsId falls through to setSort and is accepted
// without effect.
bool GoodsRefundTraits::setField(Req& req, const QString& key, const QVariant& value) {
    if (key == u"saleType") return goodsStateSetInt(req.saleType, value);
    if (key == u"statisticalMethod") return goodsStateSetInt(req.statisticalMethod, value);
    return GoodsTextSortTraits<Req>::setSort(req, key, value);
}

void GoodsRefundTraits::fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId) {
    if (storeId > 0) req.storeId = QList<qint64>{storeId};
    goodsStateFillCommon(req, shared);
}

// This request sorts by number, but the map type holds text, so the codes are written as strings.
// sortBy turns "3" for income into 3, and goodsStateSortColumn turns it back.
const QList<QPair<QString, QString>>& GoodsCateTraits::sortMap() {
    static const GoodsSortMap map{
        {u"goodsSaleNum"_s, u"1"_s}, {u"saleTotalPrice"_s, u"2"_s}, {u"income"_s, u"3"_s}};
    return map;
}

Future<ApiOutcome<BaseApiModelEx<GoodsCateTraits::Resp>>> GoodsCateTraits::call(const GoodsSummaryApi& api, const Req& req) {
    return api.goodsCateSummaryGet(req);
}

// The sort fields are the integers sortField and by, so the text-based setSort does not fit.
// Unknown keys still return true, as the "__" reload needs.
bool GoodsCateTraits::setField(Req& req, const QString& key, const QVariant& value) {
    if (key == u"categoryType") return goodsStateSetInt(req.categoryType, value);
    if (key == u"sortField") return goodsStateSetInt(req.sortField, value);
    if (key == u"by") return goodsStateSetInt(req.by, value);
    if (key == u"categoryId") return goodsStateSetIds(req.categoryId, value);
    return true;
}

void GoodsCateTraits::fill(Req& req, const GoodsSummaryReq& shared, qint64 storeId) {
    if (storeId > 0) req.storeId = QList<qint64>{storeId};
    // The days go out as one two-element list instead of startTime and endTime, which is why
    // goodsStateFillCommon is not used here.
    req.time = {goodsStateDay(shared, 0), goodsStateDay(shared, 1)};
    req.orderType = goodsStateCodeList(shared.orderType);
    req.orderChannel = goodsStateCodeList(shared.orderChannel);
}

namespace {

template <typename Traits>
QString goodsStateSortColumn(const typename Traits::Req& req) {
    // The branch not chosen is never instantiated, so the category request needs no sort member
    // and the others no sortField. A sortField of 0 becomes "0", matches no key and gives an empty
    // column.
    if constexpr (std::is_same_v<Traits, GoodsCateTraits>)
        return goodsStateColumnOfKey(Traits::sortMap(), QString::number(req.sortField));
    else
        return goodsStateColumnOfKey(Traits::sortMap(), req.sort);
}

template <typename Traits>
qint64 goodsStateDirection(const typename Traits::Req& req) {
    if constexpr (std::is_same_v<Traits, GoodsCateTraits>) return req.by;
    else return req.sortType;
}

}  // namespace

// A missing value shows as "-": null, an empty string, the word "null", or a type that is neither
// text nor number. That test runs before the percent sign is added, so an empty rate reads "-" and
// not "-%". The text "12.5" in a column whose name contains "Rate" (capital R) reads "12.5%".
QString goodsReportCellText(const QString& column, const Json& value) {
    QString text;
    if (value.isString()) text = value.toString();
    else if (value.isNumber()) text = numberText(value.toNumber());
    if (value.isNull() || text.isEmpty() || text == u"null") return QStringLiteral("-");
    if (column.contains(u"Rate")) return text + u'%';
    return text;
}

GoodsSummaryReq goodsSummaryDefaultReq() {
    // The clock is read once, so both ends of the range are the same moment and cannot fall on
    // different days around midnight.
    const QDateTime now = Clock::now();
    return {.date = {now, now}, .orderChannel = -1, .orderType = -1};
}

// ---- Overview -------------------------------------------------------------

GoodsSummaryOverviewRp::GoodsSummaryOverviewRp(std::function<GoodsSummaryReq()> shared)
    : shared_(std::move(shared)) {}

// Worked out from the range of the last good answer; empty before there is one, or when the
// calculation gives no such entry.
QString GoodsSummaryOverviewRp::firstCompareLabel() const {
    return comparedRange_ ? compareLabelCalc(*comparedRange_).value(0) : QString();
}

QString GoodsSummaryOverviewRp::secondCompareLabel() const {
    return comparedRange_ ? compareLabelCalc(*comparedRange_).value(1) : QString();
}

Future<bool> GoodsSummaryOverviewRp::fetch() {
    const GoodsSummaryReq req = shared_();
    Json body = req.toJson();
    // Replaces the date written by toJson with two day strings. It has to happen before begin, so
    // that latest_ is given the body exactly as it is sent.
    body.set(u"date"_s, Json::array({Json(goodsStateDay(req, 0)), Json(goodsStateDay(req, 1))}));
    // When begin refuses, nothing is sent and the caller gets false at once.
    if (!latest_.begin(body)) return Future<bool>::ready(false);
    Promise<bool> done;
    // req is captured by value because the filter may have moved on by the time the answer
    // arrives, and the labels need the range that was asked for.
    api_.goodsSummaryOverviewGet(body).then(this, [this, req, done](const auto& r) {
        if (!latest_.end()) {
            // The filter changed meanwhile: this answer is the old filter's.
            fetch().then(this, [done](bool ok) { done.resolve(ok); });
            return;
        }
        const auto* a = r.taken();
        // On failure nothing is touched: the old figures, labels and update time stay together.
        if (!a || !a->data) {
            done.resolve(false);
            return;
        }
        // The range and the time are stored before setState, because its change signal makes the
        // preview rebuild and read both.
        comparedRange_ = req.date;
        updateTimeText = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
        setState(*a->data);
        done.resolve(true);
    });
    return done.future();
}

// ---- Detail reports -------------------------------------------------------

template <typename Traits>
bool GoodsReportRp<Traits>::set(const QString& key, const QVariant& value, bool noFetch) {
    // The new value is tried on a copy, so a refused one neither alters the request nor triggers a
    // reload.
    Req changed = req;
    if (!Traits::setField(changed, key, value)) return false;
    req = std::move(changed);
    // fetch() refuses to run while this is false, which it is once the last page has loaded.
    hasMore_ = true;
    req.page = 1;
    // Marks an answer still on its way as outdated. The fetch below then returns false because
    // loading_ is set, and the outdated answer's handler starts the new request.
    ++generation_;
    // noFetch lets a caller change several fields and send them in one request, as sortBy does.
    if (!noFetch) fetch();
    return true;
}

template <typename Traits>
Future<bool> GoodsReportRp<Traits>::fetch() {
    // One request at a time, and none past the last page, so repeated calls while scrolling are
    // harmless.
    if (loading_ || !hasMore_) return Future<bool>::ready(false);
    // Filled right before sending, so a repeated fetch also picks up the current filter and store.
    // Without a store function the id is 0.
    Traits::fill(req, shared_(), storeId_ ? storeId_() : 0);
    loading_ = true;
    // Generation and page are noted now, since a setter may change both while the request is
    // running.
    const quint64 generation = generation_;
    const qint64 page = req.page;
    Promise<bool> done;
    Traits::call(api_, req).then(this, [this, generation, page, done](const auto& r) {
        // Cleared before the generation check; otherwise the repeated fetch below would be
        // refused.
        loading_ = false;
        if (generation != generation_) {
            // A setter rewound the report meanwhile: its page 1, not this answer.
            fetch().then(this, [done](bool ok) { done.resolve(ok); });
            return;
        }
        const auto* a = r.taken();
        // req.page and hasMore_ stay as they were, so the next fetch asks for the same page again.
        if (!a || !a->data) {
            done.resolve(false);
            return;
        }
        applyAnswer(*a->data, page);
        done.resolve(true);
    });
    return done.future();
}

template <typename Traits>
void GoodsReportRp<Traits>::applyAnswer(const Resp& data, qint64 page) {
    QList<Row> rows;
    if (page == 1) {
        // On page 1 the totals become row 0, with the word for "total" in place of a number; the
        // numbered rows follow from index 1.
        Row total = data.total;
        total.sn = t().finance.shared.table.total;
        rows << total;
        // Records the query these rows belong to. The page is pinned to 1, so the text stands for
        // filter and sort, not for a position.
        Req asked = req;
        asked.page = 1;
        rowsQuery_ = json::toText(asked);
    } else {
        // Later pages are appended to the rows already loaded, which keeps the totals row at the
        // top.
        rows = std::move(rows_);
    }
    // Numbering runs on across pages: with a page size of 20, page 3 starts from n = 40 and its
    // first row reads 41.
    qint64 n = (page - 1) * kPageSize;
    for (Row row : data.list) {
        row.sn = QString::number(++n);
        rows << std::move(row);
    }
    rows_ = std::move(rows);
    // With a count of 45 and a page size of 20, page 2 leaves more (45 > 40) and page 3 does not
    // (45 < 60). A count of exactly 40 ends at page 2.
    hasMore_ = data.count > page * kPageSize;
    if (hasMore_) req.page = page + 1;
    // Emitted last, so listeners find rows, page and hasMore_ already settled.
    emit changed();
}

template <typename Traits>
void GoodsReportRp<Traits>::sortBy(const QString& column, bool ascending) {
    const QString key = goodsStateKeyOfColumn(Traits::sortMap(), column);
    // 1 is ascending and 2 descending; sortAscending reads the same codes.
    const qint64 dir = ascending ? 1 : 2;
    if constexpr (std::is_same_v<Traits, GoodsCateTraits>) {
        const qint64 field = key.isEmpty() ? 0 : key.toLongLong();
        // Choosing the sort already in force returns early and saves a reload.
        if (field == req.sortField && dir == req.by) return;
        set(u"sortField"_s, field, true);
        set(u"by"_s, dir);
    } else {
        // As above, the first set holds back its fetch, so key and direction travel together in
        // one request.
        if (key == req.sort && dir == req.sortType) return;
        set(u"sort"_s, key, true);
        set(u"sortType"_s, dir);
    }
}

template <typename Traits>
QString GoodsReportRp<Traits>::sortColumn() const {
    return goodsStateSortColumn<Traits>(req);
}

template <typename Traits>
bool GoodsReportRp<Traits>::sortAscending() const {
    // Anything other than 1 reads as not ascending, so the result means something only when
    // sortColumn() is not empty.
    return goodsStateDirection<Traits>(req) == 1;
}

// The template's member bodies live in this .cpp, so each traits type used elsewhere needs its
// line here, or linking fails.
template class GoodsReportRp<GoodsComprehensiveTraits>;
template class GoodsReportRp<GoodsSpecTraits>;
template class GoodsReportRp<GoodsIngredientTraits>;
template class GoodsReportRp<GoodsCateTraits>;
template class GoodsReportRp<GoodsRefundTraits>;

// ---- Shared filter --------------------------------------------------------

GoodsSummaryReqRp::GoodsSummaryReqRp(GoodsSummaryState* owner)
    : StateNotifier(goodsSummaryDefaultReq()), owner_(owner) {}

// A refused value returns false before any state change or fetch. An unknown key changes no field
// but still publishes the state and reloads.
bool GoodsSummaryReqRp::set(const QString& key, const QVariant& value) {
    GoodsSummaryReq changed = state();
    if (key == u"date") {
        const std::optional<QList<QDateTime>> dates = financeDateRange(value);
        if (!dates) return false;
        changed.date = *dates;
    } else if (key == u"orderChannel") {
        if (!goodsStateSetInt(changed.orderChannel, value)) return false;
    } else if (key == u"orderType") {
        if (!goodsStateSetInt(changed.orderType, value)) return false;
    }
    // A copy through the JSON form, so every watcher sees a new value.
    Result<GoodsSummaryReq> copy = json::copy(changed);
    // Falls back to the directly edited value if the JSON round trip fails, so the change is not
    // lost.
    setState(copy ? *copy : changed);
    // Covers the overview fetch only, and is cleared whether that succeeds or fails; the detail
    // report may still be loading then.
    busy_ = true;
    dataFetch().then(this, [this](bool) { busy_ = false; });
    return true;
}

void GoodsSummaryReqRp::reset() {
    setState(goodsSummaryDefaultReq());
    dataFetch();
}

Future<bool> GoodsSummaryReqRp::dataFetch() {
    Promise<bool> done;
    // The answer may arrive after the page's state has gone, hence the guarded pointer.
    QPointer<GoodsSummaryState> owner(owner_);
    owner_->overview()->fetch().then(this, [owner, done](bool ok) {
        // Runs even when the overview failed, so the table does not depend on it. detail() is read
        // now and not at the start, so a tab changed in between reloads the new report. "__" names
        // no field: it only rewinds to page 1 and fetches.
        if (owner && owner->detail()) owner->detail()->set(u"__"_s, 0);
        done.resolve(ok);
    });
    return done.future();
}

// ---- The page's state -----------------------------------------------------

GoodsSummaryState::GoodsSummaryState(ProviderScope* scope, QObject* parent)
    : GoodsSummaryState(
          [scope = QPointer<ProviderScope>(scope)]() -> qint64 {
              // Looked up on each call, so a change of store reaches the next request. A scope
              // that is null or already destroyed falls back to the root; with no scope or no
              // provider the id is 0.
              ProviderScope* s = scope ? scope.data() : ProviderScope::root();
              StoreId* id = s ? s->read(storeIdProvider) : nullptr;
              return id ? id->state() : 0;
          },
          parent) {}

GoodsSummaryState::GoodsSummaryState(std::function<qint64()> storeId, QObject* parent)
    : QObject(parent), storeId_(std::move(storeId)) {
    req_ = std::make_unique<GoodsSummaryReqRp>(this);
    tab_ = std::make_unique<GoodsSummaryTabRp>();
    overview_ = std::make_unique<GoodsSummaryOverviewRp>([this] { return req_->state(); });
    // Index 0 has to agree with the value tab_ starts with, because showTable picks the table by
    // tab and casts this report to match.
    makeDetail(0);
}

GoodsSummaryState::~GoodsSummaryState() = default;

// Assigning detail_ deletes the previous report, so a pointer taken earlier from detail() must not
// be used afterwards. The old report's filters, sort and rows go with it.
void GoodsSummaryState::makeDetail(int index) {
    auto shared = [this] { return req_->state(); };
    switch (index) {
    case 1: detail_ = std::make_unique<GoodsSpecSummaryRp>(shared, storeId_); break;
    case 2: detail_ = std::make_unique<GoodsIngredientSummaryRp>(shared, storeId_); break;
    case 3: detail_ = std::make_unique<GoodsCateSummaryRp>(shared, storeId_); break;
    case 4: detail_ = std::make_unique<GoodsRefundSummaryRp>(shared, storeId_); break;
    default: detail_ = std::make_unique<GoodsComprehensiveSummaryRp>(shared, storeId_); break;
    }
}

void GoodsSummaryState::showTab(int index) {
    // An index outside 0 to 4 is ignored before anything changes, so the current tab and report
    // stay.
    if (index < 0 || index > 4) return;
    tab_->setState(index);
    // The table's own filters and sort start from their defaults each time
    // its tab comes back, and its page 1 loads at once (a bare header until
    // the next filter change would be a dead end).
    makeDetail(index);
    // The tab and the report are both in place by now, as showTable needs. It also comes before
    // the fetch, so the new table exists before its first rows arrive.
    emit detailChanged();
    detail_->set(u"__"_s, 0);
}

}  // namespace kelo

#include "moc_goods_summary_state.cpp"
