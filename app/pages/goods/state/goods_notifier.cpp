/*
 * Keeps the goods, add-on, spec and attribute lists with their filters and selection, reads them
 * from goodsApi_ and sends the cashier's changes. Goods rows stay raw Json, read through
 * goods_row; the other lists are typed. goodsReads_ and ingredientReads_ let one read of their
 * list run at a time and keep a switch made meanwhile for afterwards. After a change, a taken
 * answer patches the shown rows or reads the list again, a refusal leaves them, and a lost answer
 * is told to the cashier. categoryId is shared by all four lists, so whichever read set it last
 * decides its meaning.
 */
#include "pages/goods/state/goods_notifier.h"

#include "i18n/translations.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QHash>
#include <QSet>

#include <cmath>

#include <memory>

Q_LOGGING_CATEGORY(lcGoods, "kelo.goods")

namespace kelo {

using namespace Qt::StringLiterals;
using namespace goods;

// ---- goods rows

namespace goods_row {

// A missing key, a null and a number sent as a string all give the fallback, so callers need not
// check the row's shape first.
qint64 integer(const Json& row, QStringView key, qint64 fallback) {
    const Json* v = row.find(key);
    return v && v->isNumber() ? v->toInt() : fallback;
}

double real(const Json& row, QStringView key, double fallback) {
    const Json* v = row.find(key);
    return v && v->isNumber() ? v->toReal() : fallback;
}

QString text(const Json& row, QStringView key) {
    const Json* v = row.find(key);
    return v && v->isString() ? v->toString() : QString();
}

// Returns a reference, hence the static empty array for rows without specs. The reference points
// into the row and must not outlive a change to it.
const Json::Array& specs(const Json& row) {
    static const Json::Array none;
    const Json* v = row.find(u"allSpec");
    return v && v->isArray() ? v->toArray() : none;
}

// The writable counterpart of specs(): null, not an empty array, when the row has no list, so a
// caller can tell the two apart. The pointer lasts only as long as the row's allSpec is left in
// place.
Json::Array* specsOf(Json& row) {
    Json* v = row.find(u"allSpec");
    return v && v->isArray() ? &v->toArray() : nullptr;
}

// The key of the sold-out selection: goods 12 with spec 34 gives "12:34", and goods without specs
// use spec 0, "12:0". handleGoodsSellOff splits it at the colon again.
QString sellOffKey(qint64 goodsId, qint64 specId) { return QString::number(goodsId) + u':' + QString::number(specId); }

}  // namespace goods_row

namespace {

Navigator* nav() { return Global::navigator(); }

// Does nothing without a navigator or with an empty text, so a refusal without a message shows no
// blank toast.
void toast(const QString& text) {
    if (auto* n = nav(); n && !text.isEmpty()) n->showToast(text);
}

void done() { toast(t().goods.shared.dialogs.operationSuccess); }

// A change whose answer was lost: it sets a value, so it may have been made
// or not; the cashier is told so and the list is read again to show what the
// store holds (sending it again does no harm).
void changeUnknown() { toast(t().goods.notifier.toasts.changeUnknown); }

Json channelList(const QList<qint64>& channels) {
    Json::Array out;
    for (qint64 c : channels) out.emplace_back(c);
    return Json(std::move(out));
}

// The object is a list of pairs, so appending a key that is already there would leave two members
// of that name. Replacing in place is what lets goodsQuery override categoryId and the status body
// turn force on.
void setKey(Json::Object& object, const QString& key, Json value) {
    for (auto& member : object)
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    object.emplace_back(key, std::move(value));
}

// Options of goods categories, store-owned when their store id is above 0.
QList<FilterSubTabOpt> categoryOptions(const QList<GoodsCategoryListStruct>& list) {
    // The "all" entry is put in before the loop, so the result is never empty and goodsCateGet may
    // call first() on it.
    QList<FilterSubTabOpt> out{{t().common.all, -1, std::nullopt, std::nullopt}};
    for (const GoodsCategoryListStruct& c : list) {
        // An option needs an id to be chosen by; one without it is left out.
        if (!c.id) continue;
        // A category without a store id counts as 0, not store-owned. Its children take over this
        // flag; their own store id is not looked at.
        const bool store = c.storeId.value_or(0) > 0;
        QList<FilterSubTabOpt> children;
        for (const GoodsCategoryListStruct& s : c.children)
            if (s.id) children.push_back({s.name, *s.id, store, std::nullopt});
        out.push_back({c.name, *c.id, store, children});
    }
    return out;
}

// Unlike the categories there is no "all" entry: for specs and attributes categoryId has to name a
// real group.
QList<FilterSubTabOpt> groupOptions(const QList<GoodsSpecListStruct>& groups) {
    QList<FilterSubTabOpt> out;
    for (const GoodsSpecListStruct& g : groups) out.push_back({g.name, g.id, g.storeId > 0, std::nullopt});
    return out;
}

// The values of one group, cut down to those whose sale status equals the filter; -1 means no
// filter. An unknown group, or one without children, gives an empty list.
QList<GoodsSpecListStruct> valuesOf(const QList<GoodsSpecListStruct>& groups, qint64 groupId, qint64 filter) {
    for (const GoodsSpecListStruct& g : groups) {
        if (g.id != groupId) continue;
        if (!g.children) return {};
        // Unfiltered, the list shares the group's; filtered, only the values
        // kept are copied (removing from a copy of the group's list first
        // copied all of them, 5,000 in a large group, on every filter change).
        if (filter == -1) return *g.children;
        QList<GoodsSpecListStruct> out;
        out.reserve(g.children->size());
        for (const GoodsSpecListStruct& v : *g.children)
            if (qint64(v.saleStatus) == filter) out.push_back(v);
        return out;
    }
    return {};
}

}  // namespace

// ---- stock cache

QList<Json> syncGoodsStockCache(qint64 goodsId, QList<Json> goodsList, bool isSellOffList,
                                const QList<GoodsStoreGoodsStockData>& rows) {
    // Past this line rows.first() is valid.
    if (rows.isEmpty()) return goodsList;
    // Points into rows, which the caller keeps alive for the whole call. If a spec id came twice,
    // the later row would win.
    QHash<qint64, const GoodsStoreGoodsStockData*> bySpec;
    for (const GoodsStoreGoodsStockData& s : rows) bySpec.insert(s.specId, &s);
    for (Json& row : goodsList) {
        if (goods_row::integer(row, u"goodsId") != goodsId) continue;
        const bool multi = goods_row::integer(row, u"hasSpec") == 1;
        // Outside the sold-out list, goods without specs carry their stock in the row itself, so
        // the first stock row is all there is to copy.
        if (!isSellOffList && !multi) {
            row.set(u"stock"_s, Json(rows.first().stock));
            row.set(u"stockType"_s, Json(rows.first().stockType));
            row.set(u"defaultStock"_s, Json(rows.first().defaultStock));
            continue;
        }
        // Specs that have no row in the edited data keep the stock they had.
        if (Json::Array* specs = goods_row::specsOf(row))
            for (Json& spec : *specs)
                if (const auto* s = bySpec.value(goods_row::integer(spec, u"specId"), nullptr)) {
                    spec.set(u"stock"_s, Json(s->stock));
                    spec.set(u"defaultStock"_s, Json(s->defaultStock));
                    spec.set(u"stockType"_s, Json(s->stockType));
                }
        // In the sold-out list a goods without specs is done once its spec entry is patched; the
        // totals below are for goods with specs.
        if (!multi) continue;
        // The row of a goods with specs shows the sum over the edited rows: stocks of 3 and 2.5
        // give 5.5. A single spec with stockType 0 makes the whole row stockType 0, whatever the
        // sum is.
        double stock = 0, base = 0;
        bool unlimited = false;
        for (const GoodsStoreGoodsStockData& s : rows) {
            stock += s.stock.toReal();
            base += s.defaultStock.toReal();
            unlimited = unlimited || s.stockType == 0;
        }
        // Keeps whole sums as integers in the row, so 6.0 is stored as 6 while 5.5 stays a real
        // number.
        auto number = [](double v) { return v == std::trunc(v) ? Json(qint64(v)) : Json(v); };
        row.set(u"stock"_s, number(stock));
        row.set(u"defaultStock"_s, number(base));
        row.set(u"stockType"_s, Json(qint64(unlimited ? 0 : 1)));
    }
    return goodsList;
}

// Puts the rows of one spec together, in the order the specs first appear: rows for specs 7, 8, 7
// become group 7 with two rows and group 8 with one. The group's name is that of its first row.
QList<GoodsBookingStockStruct> groupBookingStock(const QList<GoodsStoreGoodsStockData>& rows) {
    QList<GoodsBookingStockStruct> groups;
    for (const GoodsStoreGoodsStockData& r : rows) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.specId == r.specId; });
        if (it == groups.end()) groups.push_back({r.specId, r.name, {r}});
        else it->bookingDate.push_back(r);
    }
    return groups;
}

// ---- the notifier

GoodsNotifier::GoodsNotifier(ProviderScope* scope, QObject* parent) : Notifier(parent), scope_(scope) {}

// Starts from 0 so that an earlier store's id does not survive when there is no scope, no
// preferences or no stored value.
void GoodsNotifier::readStoreId() {
    storeId = 0;
    if (!scope_) return;
    if (auto* prefs = scope_->read(sharedPreferencesProvider))
        storeId = prefs->getInt(u"KELO_STORE_ID"_s).value_or(0);
}

// The store id must be read first, since both requests carry it. The future follows the category
// read alone and gives true even if that read failed; the goods list reports by changed().
Future<bool> GoodsNotifier::init(const GoodsInitArgs& args) {
    readStoreId();
    goodsListGet({.isReset = true,
                  .keepOffset = args.keepOffset,
                  .keywords = QString(),
                  .state = args.state,
                  .sellOff = -1,
                  .type = -1,
                  .categoryId = -1,
                  .onlyWhenIdle = args.listOnlyWhenIdle});
    // The map turns a failed category read into true, so a caller can wait for the end of init
    // without handling an error.
    return goodsCateGet().map([](bool) { return true; });
}

Future<bool> GoodsNotifier::goodsCateGet() {
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.storeGoodsCateGet(channel, storeId).map([self](const ApiOutcome<StoreGoodsCateInterface>& r) {
        const auto* a = r.taken();
        if (!self || !a) return false;
        const QList<GoodsCategoryListStruct> list = a->data ? a->data->list : QList<GoodsCategoryListStruct>{};
        self->goodsCateList = categoryOptions(list);
        // Goes back to "all", the first option. No changed() is emitted here, so a caller that
        // shows the categories waits for the future.
        self->categoryId = self->goodsCateList.first().id;
        return true;
    });
}

// Builds the request from the stored filters and the current page. specId, attributeId and
// ingredientId are sent only when the arguments name them, and the arguments' categoryId replaces
// the stored one in this query without being remembered.
Json::Object GoodsNotifier::goodsQuery(const GoodsListArgs& a) const {
    Json::Object q{{u"page"_s, Json(page)},
                   {u"pageSize"_s, Json(pageSize)},
                   {u"storeId"_s, Json(storeId)},
                   {u"channel"_s, Json(channel)},
                   {u"categoryId"_s, Json(categoryId)},
                   {u"status"_s, Json(status)},
                   {u"sellOff"_s, Json(sellOff)},
                   {u"sellOut"_s, Json(sellOut)},
                   {u"name"_s, Json(keywords)},
                   {u"type"_s, Json(goodsType)},
                   {u"showAllSpec"_s, Json(1)}};
    if (a.specId) setKey(q, u"specId"_s, Json(*a.specId));
    if (a.attributeId) setKey(q, u"attributeId"_s, Json(*a.attributeId));
    if (a.ingredientId) setKey(q, u"ingredientId"_s, Json(*a.ingredientId));
    if (a.categoryId) setKey(q, u"categoryId"_s, Json(*a.categoryId));
    return q;
}

// Takes over only the filters that were given; the others keep their last value. An optional
// holding an empty string is a given value: that is how init clears the keywords.
void GoodsNotifier::takeListFilters(const GoodsListArgs& args) {
    if (args.keywords) keywords = *args.keywords;
    // A search runs over all categories. This also holds for keywords left from an earlier call,
    // as long as they are not cleared.
    if (!keywords.isEmpty()) categoryId = -1;
    if (args.state) {
        // State 2 is not a sale status but the sold-out view: it asks for every status with
        // sellOut 1. Any other state goes out as the status, with sellOut off.
        if (*args.state == 2) {
            status = -1;
            sellOut = 1;
        } else {
            status = *args.state;
            sellOut = -1;
        }
    }
    if (args.sellOff) sellOff = *args.sellOff;
    if (args.type) goodsType = *args.type;
}

// Reads the next page, or the first one again with isReset. False means nothing was shown from
// this call: a read was running, there were no more pages, the answer was overtaken by a switch,
// or it failed.
Future<bool> GoodsNotifier::goodsListGet(const GoodsListArgs& args) {
    if (goodsReads_.busy()) {
        // Paging waits for the running read. A switch (a tab, a filter, batch
        // mode) reads once that read has answered, and its rows, asked for
        // before the switch, are not shown: dropping the switch left another
        // channel's or filter's goods under the tab chosen.
        if (!args.isReset || args.onlyWhenIdle) return Future<bool>::ready(false);
        // The filters are taken at once, so the notifier already holds the new choice while the
        // old read is still running.
        takeListFilters(args);
        // A select-all waiting for the old list must not be carried out on the goods of the new
        // one.
        pendingSelectAll_.clear();
        return goodsReads_.keep(args);
    }
    if (args.isReset) {
        page = 1;
        // Batch mode asks for 999 rows a page, so selecting a whole list takes few reads. The size
        // changes only on a reset, because another size halfway would shift the page borders.
        pageSize = isBatch ? 999 : 20;
        hasMore = true;
    }
    if (!hasMore) return Future<bool>::ready(false);
    // Every path past this point must reach end(), or the list would count as busy and later pages
    // would be turned away.
    goodsReads_.begin();
    isLoading = true;
    takeListFilters(args);
    QPointer<GoodsNotifier> self(this);
    const bool isReset = args.isReset, keepOffset = args.keepOffset;
    // page is still the one asked for when the answer comes, because no second read can start
    // meanwhile; applyGoodsPage depends on that.
    return goodsApi_.storeGoodsGet(goodsQuery(args)).map([self, isReset, keepOffset](const auto& r) {
        if (!self) return false;
        // Runs the kept switch, if there is one, and reports this answer as stale. isLoading is
        // cleared first because the kept read starts from the beginning.
        const bool stale = self->goodsReads_.end(self, [self](const GoodsListArgs& next) {
            self->isLoading = false;
            return self->goodsListGet(next);
        });
        if (stale) return false;
        self->applyGoodsPage(r, isReset, keepOffset);
        return r.taken() != nullptr;
    });
}

// Puts one answer into the list. A lost answer or an ordinary refusal leaves rows, page and
// selection as they are, so the same page can be asked for again; each failure also drops a
// waiting select-all, which would otherwise start on some later read.
void GoodsNotifier::applyGoodsPage(const ApiOutcome<StoreGoodsListInterface>& outcome, bool isReset, bool keepOffset) {
    bool loaded = false;
    const StoreGoodsListInterface* r = outcome.taken();
    if (const Unknown* lost = outcome.unknown()) {
        // The call is silent: what the client would have said is said here.
        if (!lost->answerUnread) toast(lost->told);
        qCWarning(lcGoods) << "goods page not read:" << lost->told;
        pendingSelectAll_.clear();
    } else if (const Refusal* no = outcome.refusal(); no && no->code == kEmptyResult) {
        // This refusal code means that there are no goods. It is no error to show: the list is
        // emptied, and hasMore ends the paging.
        goodsList.clear();
        total = 0;
        hasMore = false;
        pendingSelectAll_.clear();
    } else if (no) {
        toast(no->message);
        pendingSelectAll_.clear();
    } else {
        loaded = true;
        // New rows end the selection, since "all selected" would no longer be true of the longer
        // list.
        isSelectedAll = false;
        selectedIds.clear();
        // The old rows go only now that new ones have come, so a failed reset does not leave an
        // empty screen.
        if (page == 1) goodsList.clear();
        if (r->data && r->data->list) {
            goodsList.reserve(goodsList.size() + r->data->list->size());
            for (const Json::Object& row : *r->data->list) goodsList.push_back(Json(row));
        }
        const qint64 count = r->data ? r->data->count : 0;
        // With 20 a page and 45 goods, page 2 gives 40 < 45, so page 3 follows; there 60 < 45 is
        // false and paging ends. page moves on only after a successful read.
        hasMore = pageSize * page < count;
        if (hasMore) ++page;
        total = count;
        // Paging and rereads with keepOffset leave the scroll position alone. The callback is
        // optional.
        if (isReset && !keepOffset && goodsListScrollToTop) goodsListScrollToTop();
    }
    // Must be cleared before the next page is asked for below, which sets it again.
    isLoading = false;
    if (loaded && !pendingSelectAll_.isEmpty()) {
        // Select-all waits for every goods of the list.
        if (hasMore) {
            // Shows the rows so far, then reads on. The next answer comes back through this
            // method, until hasMore is false or a read fails.
            emit changed();
            goodsListGet();
            return;
        }
        // Taken out and cleared in one step, so a later page does not select a second time.
        const QString kind = std::exchange(pendingSelectAll_, QString());
        // selectAllNow toggles, so it has to start from false to end with everything selected.
        isSelectedAll = false;
        selectAllNow(kind);
    }
    emit changed();
}

// Reads the add-on categories, then the first page of add-ons for "all". The future is resolved by
// hand since it waits for both; it is false only when the categories were not read, not when the
// list failed.
Future<bool> GoodsNotifier::ingredientCateGet() {
    ingredientKeywords.clear();
    QPointer<GoodsNotifier> self(this);
    auto promise = std::make_shared<Promise<bool>>();
    goodsApi_.ingredientCateGet(storeId).then(
        this, [self, promise](const ApiOutcome<IngredientCateInterface>& outcome) {
            const auto* r = outcome.taken();
            if (!self || !r) {
                promise->resolve(false);
                return;
            }
            // Here "all" has id 0, where the goods categories use -1. Taking over the goods' value
            // would ask for a different category.
            QList<FilterSubTabOpt> options{{t().common.all, 0, false, std::nullopt}};
            if (r->data && r->data->list)
                for (const GoodsIngredientCategoryListStruct& c : *r->data->list)
                    if (c.id) options.push_back({c.name, *c.id, c.storeId > 0, std::nullopt});
            self->ingredientCateList = options;
            // Set before the list is read, because the query takes categoryId from the member.
            self->categoryId = 0;
            self->ingredientListGet(true).then(self, [promise](bool) { promise->resolve(true); });
        });
    return promise->future();
}

Future<bool> GoodsNotifier::ingredientListGet(bool isReset, bool keepOffset, std::optional<qint64> sellOffArg) {
    // Stored before the busy check, so a kept read picks it up from the member; the kept ask
    // itself carries only the two flags.
    if (sellOffArg) sellOff = *sellOffArg;
    if (ingredientReads_.busy()) {
        // As the goods list: paging waits, a switch reads after the running read.
        if (!isReset) return Future<bool>::ready(false);
        return ingredientReads_.keep({isReset, keepOffset});
    }
    if (isReset) {
        ingredientPage = 1;
        ingredientPageSize = isBatch ? 999 : 20;
        ingredientHasMore = true;
    }
    if (!ingredientHasMore) return Future<bool>::ready(false);
    ingredientReads_.begin();
    ingredientLoading = true;
    // The sale status comes from the filter kept under "ingredient", -1 when none was chosen.
    // sellOff is the same member that the goods list filters by.
    const Json::Object q{{u"page"_s, Json(ingredientPage)},
                         {u"pageSize"_s, Json(ingredientPageSize)},
                         {u"storeId"_s, Json(storeId)},
                         {u"channel"_s, Json(channel)},
                         {u"categoryId"_s, Json(categoryId)},
                         {u"status"_s, Json(filterStatus.value(u"ingredient"_s, -1))},
                         {u"name"_s, Json(ingredientKeywords)},
                         {u"sellOff"_s, Json(sellOff)}};
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.ingredientListGet(q).map(
        [self, isReset, keepOffset](const ApiOutcome<IngredientListInterface>& outcome) {
            if (!self) return false;
            // A read kept during this one replaces it: its rows are fetched anew and these are
            // dropped, as they were asked for under the earlier filter.
            const bool stale = self->ingredientReads_.end(self, [self](const IngredientListAsk& next) {
                self->ingredientLoading = false;
                return self->ingredientListGet(next.isReset, next.keepOffset);
            });
            if (stale) return false;
            // Whatever the answer: a failed page reads as one without rows
            // (the client has said why), the first one emptying the list.
            const auto* r = outcome.taken();
            const bool ok = r != nullptr;
            if (self->ingredientPage == 1) self->ingredientList.clear();
            if (ok && r->data) self->ingredientList.append(r->data->list);
            // A failure counts as 0 rows in total, so ingredientHasMore turns false and paging
            // stops until the next reset.
            const qint64 count = ok && r->data ? r->data->count : 0;
            self->ingredientHasMore = self->ingredientPageSize * self->ingredientPage < count;
            if (self->ingredientHasMore) ++self->ingredientPage;
            self->ingredientTotal = count;
            if (ok && isReset && !keepOffset && self->ingredientListScrollToTop) self->ingredientListScrollToTop();
            self->ingredientLoading = false;
            emit self->changed();
            return ok;
        });
}

// Reads all spec groups with their values in one answer; there is no paging. Choosing another
// group or filter afterwards works on specList without a request.
Future<bool> GoodsNotifier::goodsSpecListGet() {
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.goodsSpecListGet(storeId, channel).map([self](const ApiOutcome<StoreSpecInterface>& outcome) {
        if (!self) return false;
        const auto* r = outcome.taken();
        const bool ok = r != nullptr;
        if (ok) {
            self->specList = r->data ? r->data->list.value_or(QList<GoodsSpecListStruct>{}) : QList<GoodsSpecListStruct>{};
            if (!self->specList.isEmpty()) {
                // Shows the first group without applying the sale status filter and makes it the
                // current category. A caller that wants to stay in its group has to restore it, as
                // rereadValues does.
                self->currentSpecs = self->specList.first().children.value_or(QList<GoodsSpecListStruct>{});
                self->categoryId = self->specList.first().id;
                self->specCateList = groupOptions(self->specList);
            }
        }
        emit self->changed();
        return ok;
    });
}

// Works as the spec list does and writes the same categoryId, so of two such reads the one
// answered last decides the current group.
Future<bool> GoodsNotifier::goodsAttrListGet() {
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.goodsAttrListGet(storeId, channel).map([self](const ApiOutcome<StoreAttrInterface>& outcome) {
        if (!self) return false;
        const auto* r = outcome.taken();
        const bool ok = r != nullptr;
        if (ok) {
            self->attrList = r->data ? r->data->list : QList<GoodsAttributeListStruct>{};
            if (!self->attrList.isEmpty()) {
                self->currentAttrs = self->attrList.first().children.value_or(QList<GoodsSpecListStruct>{});
                self->categoryId = self->attrList.first().id;
                self->attrCateList = groupOptions(self->attrList);
            }
        }
        emit self->changed();
        return ok;
    });
}

void GoodsNotifier::rereadValues(bool spec) {
    // Remembered before the read, whose answer sets categoryId to the first group.
    const qint64 group = categoryId;
    QPointer<GoodsNotifier> self(this);
    (spec ? goodsSpecListGet() : goodsAttrListGet()).then(this, [self, spec, group](bool ok) {
        if (!self || !ok) return;
        // Puts the cashier's group back, then rebuilds the shown values with the filter. After a
        // failed read nothing is touched, so the old values stay on the screen.
        self->categoryId = group;
        if (spec)
            self->currentSpecsGet(group);
        else
            self->currentAttrsGet(group);
    });
}

// Shows the values of the given group under the "spec" filter. It does not set categoryId; the
// caller does that if the group is to stay current.
void GoodsNotifier::currentSpecsGet(qint64 groupId) {
    currentSpecs = valuesOf(specList, groupId, filterStatus.value(u"spec"_s, -1));
    emit changed();
}

void GoodsNotifier::currentAttrsGet(qint64 groupId) {
    currentAttrs = valuesOf(attrList, groupId, filterStatus.value(u"attr"_s, -1));
    emit changed();
}

// ---- filters and selection

void GoodsNotifier::setFilterStatue(const QString& kind, qint64 value) {
    // Entries are separate for each kind, so filtering attributes leaves the spec and add-on
    // filters as they were.
    filterStatus[kind] = value;
    // The value lists announce their own change: one redraw, not two.
    if (kind == u"attr") return currentAttrsGet(categoryId);
    // Takes categoryId as the group, so a spec group must be the current category when this filter
    // changes.
    if (kind == u"spec") return currentSpecsGet(categoryId);
    // The store filters the add-ons, so this starts a read. The changed() below shows the new
    // filter at once, and the rows follow with the answer.
    if (kind == u"ingredient") ingredientListGet(true);
    emit changed();
}

// Turns a channel on or off but never removes the last one: from {1, 2} a tap on 1 leaves {2}, and
// a further tap on 2 does nothing. A change sent to the store thus still names a channel.
void GoodsNotifier::setChooseChannel(qint64 c) {
    if (channels.size() == 1 && channels.first() == c) return;
    if (channels.contains(c)) channels.removeAll(c);
    else channels.push_back(c);
    emit changed();
}

void GoodsNotifier::setSellOff(qint64 value) {
    sellOffType = value;
    emit changed();
}

void GoodsNotifier::setGoodsOptionsIndex(int index) {
    goodsOptionsIndex = index;
    emit goodsOptionsIndexChanged(index);
    emit changed();
}

// Switches between everything and nothing selected, over the loaded rows only. It emits no signal;
// goodsSelectedAll and applyGoodsPage do that once they are through.
void GoodsNotifier::selectAllNow(const QString& kind) {
    isSelectedAll = !isSelectedAll;
    selectedIds.clear();
    if (!isSelectedAll) return;
    if (kind == u"ingredient") {
        for (const GoodsStoreIngredientListStruct& a : ingredientList) selectedIds.push_back(a.ingredientId);
    } else if (kind == u"booking" || kind == u"sale") {
        // These lists are selected by plain goods id, while the sold-out list below uses
        // "goodsId:specId" text keys. The code that sends a batch has to read the same form.
        for (const Json& row : goodsList) selectedIds.push_back(goods_row::integer(row, u"goodsId"));
    } else {
        for (const Json& row : goodsList) {
            const qint64 goodsId = goods_row::integer(row, u"goodsId");
            if (goods_row::integer(row, u"hasSpec") != 1) {
                selectedIds.push_back(goods_row::sellOffKey(goodsId, 0));
                continue;
            }
            for (const Json& spec : goods_row::specs(row)) {
                // With a sold-out filter on, only the specs carrying that mark are selected. For
                // sellOff 1, specs marked 0, 1 and 2 add one key, and a goods with no such spec
                // adds none.
                if (sellOff != -1 && goods_row::integer(spec, u"sellOff") != sellOff) continue;
                selectedIds.push_back(goods_row::sellOffKey(goodsId, goods_row::integer(spec, u"specId")));
            }
        }
    }
}

void GoodsNotifier::goodsSelectedAll(const QString& kind) {
    // Goods still on later pages are loaded before they are selected, so a
    // batch never misses goods the count claims.
    if (!isSelectedAll && kind != u"ingredient" && hasMore && !goodsList.isEmpty()) {
        // Remembers the wish; applyGoodsPage reads the remaining pages and then selects. Taking
        // the selection back, the add-ons and an empty list do not come this way.
        pendingSelectAll_ = kind;
        // If a read is already running, its answer finds the waiting select-all, so none is
        // started here.
        if (!isLoading) goodsListGet();
        emit changed();
        return;
    }
    pendingSelectAll_.clear();
    selectAllNow(kind);
    emit changed();
}

// Removing one key ends "all selected". Adding the last missing key does not set it: isSelectedAll
// means that select-all was used, not that the counts agree.
void GoodsNotifier::toggleSelected(const QVariant& key) {
    const qsizetype at = selectedIds.indexOf(key);
    if (at >= 0) {
        selectedIds.removeAt(at);
        isSelectedAll = false;
    } else {
        selectedIds.push_back(key);
    }
    emit changed();
}

// Leaves batch mode and forgets a select-all still waiting for pages. The loaded rows stay; the
// smaller page size applies from the next reset.
void GoodsNotifier::batchReset() {
    isBatch = false;
    isSelectedAll = false;
    selectedIds.clear();
    pendingSelectAll_.clear();
    emit changed();
}

// Emits nothing, so the caller redraws if the choice is already on the screen.
void GoodsNotifier::chooseShownChannelOnly() { channels = {channel}; }

// ---- goods status

void GoodsNotifier::handleGoodsStatusChange(QObject* context, QList<QVariant> ids, qint64 newStatus,
                                            std::function<void()> cb, const QString& type) {
    // In batch mode the selection is used only when no ids are given, so a single row can still be
    // changed while a batch is open.
    if (isBatch && ids.isEmpty()) {
        ids = selectedIds;
        if (ids.isEmpty()) {
            toast(t().goods.shared.dialogs.noSelectedGoods);
            return;
        }
    }
    QList<qint64> chosen;
    // Goods are put on sale only if they are loaded and not disabled. With 5, 6 and 7 chosen and 6
    // disabled, 5 and 7 are sent without a word about 6; the warning comes only when none is left.
    // Taking off sale sends every id.
    if (newStatus == 1) {
        QSet<qint64> wanted;
        for (const QVariant& v : ids) wanted.insert(v.toLongLong());
        for (const Json& row : goodsList) {
            const qint64 id = goods_row::integer(row, u"goodsId");
            if (wanted.contains(id) && goods_row::integer(row, u"disabled") == 0) chosen.push_back(id);
        }
        if (chosen.isEmpty()) {
            toast(t().goods.notifier.warnings.disabledGoodsCannotPutOn);
            return;
        }
    } else {
        for (const QVariant& v : ids) chosen.push_back(v.toLongLong());
    }
    Json::Array idArray;
    for (qint64 id : chosen) idArray.emplace_back(id);
    Json::Object body{{u"channels"_s, channelList(channels)},
                      {u"ids"_s, Json(std::move(idArray))},
                      {u"status"_s, Json(newStatus)},
                      {u"storeId"_s, Json(storeId)},
                      {u"force"_s, Json(false)}};
    // Names the row to patch after the answer. Something must be chosen here, so a caller outside
    // batch mode has to pass at least one id.
    const qint64 firstId = chosen.first();
    QPointer<QObject> ctx(context);
    if (type == u"booking"_s) {
        // The booking list forces the change from the start, so neither the set-meal warning nor
        // the store's own question comes up.
        setKey(body, u"force"_s, Json(true));
        sendGoodsStatus(ctx, std::move(body), newStatus, firstId, std::move(cb));
        return;
    }
    if (chosen.size() <= 1) {
        // A single goods goes out without force. If the store wants a confirmation it answers
        // kForceRequired, and its message is shown as the question.
        sendGoodsStatus(ctx, std::move(body), newStatus, firstId, std::move(cb));
        return;
    }
    // Two or more: the set-meal warning, once confirmed, stands for the force.
    setKey(body, u"force"_s, Json(true));
    auto* n = nav();
    if (!n) return;
    const auto& d = t().goods.shared.dialogs;
    const auto& w = t().goods.notifier.warnings;
    n->showAlert({.title = newStatus != 0 ? d.confirmPutOnSelected : d.confirmTakeOffSelected,
                  .content = newStatus != 0 ? w.packagePutOn : w.packageTakeOff,
                  .height = 200,
                  .cancelText = t().common.cancel,
                  .confirmText = t().common.confirm})
        .then(this, [this, ctx, body, newStatus, firstId, cb](DialogResult r) {
            // Anything but Confirm sends nothing and leaves the batch selection as it is, so the
            // cashier can correct it.
            if (r == 1) sendGoodsStatus(ctx, body, newStatus, firstId, cb);
        });
}

void GoodsNotifier::sendGoodsStatus(QPointer<QObject> context, Json::Object body, qint64 newStatus, qint64 firstId,
                                    std::function<void()> cb) {
    goodsApi_.goodsStatusChange(body).then(
        this, [this, context, body, newStatus, firstId, cb](const ApiOutcome<BaseApiModel>& r) {
            if (r.unknown()) {
                // The store may have made the change, so neither the old nor the new status is
                // assumed; the list is read again.
                changeUnknown();
                goodsListGet({.isReset = true});
                return;
            }
            if (const Refusal* no = r.refusal()) {
                if (no->code == kForceRequired)
                    handleGoodsStatusForceChange(context, no->message, body);
                else
                    toast(no->message);
                return;
            }
            // Comes before the reread, so that the list is asked for with the normal page size and
            // not the batch one.
            if (isBatch) batchReset();
            done();
            if (!touchesShownChannel()) return;
            // Without a callback the list is read again from the first page. With one, the row is
            // patched in place and the callback runs before the redraw, so the list keeps its
            // place.
            if (!cb) {
                goodsListGet({.isReset = true});
                return;
            }
            for (Json& row : goodsList)
                if (goods_row::integer(row, u"goodsId") == firstId) row.set(u"status"_s, Json(newStatus));
            cb();
            emit changed();
        });
}

void GoodsNotifier::handleGoodsStatusForceChange(QObject* context, const QString& message, Json::Object body) {
    // Whoever asked is gone, so no question is put on top of another screen.
    if (!context) return;
    auto* n = nav();
    if (!n) return;
    setKey(body, u"force"_s, Json(true));
    QPointer<QObject> ctx(context);
    n->showAlert({.title = t().common.tip,
                  .content = message,
                  .height = 200,
                  .cancelText = t().common.cancel,
                  .confirmText = t().common.confirm})
        .then(this, [this, ctx, body](DialogResult r) {
            // Checked again because the asking object may have been deleted while the alert was
            // open.
            if (r != 1 || !ctx) return;
            goodsApi_.goodsStatusChange(body).then(this, [this](const ApiOutcome<BaseApiModel>& a) {
                // Only a refusal leaves the list unread; a taken and a lost answer both end in a
                // reread, since either may have changed the store.
                if (const Refusal* no = a.refusal()) return toast(no->message);
                if (a.unknown()) changeUnknown();
                goodsListGet({.isReset = true});
            });
        });
}

// ---- sold-out marks

void GoodsNotifier::handleGoodsSellOff(const QString& goodsId, std::function<void()> cb) {
    // In batch mode the argument is ignored and the selection counts. The keys have the form made
    // by sellOffKey.
    const QList<QVariant> keys = isBatch ? selectedIds : QList<QVariant>{goodsId};
    if (keys.isEmpty()) {
        toast(t().goods.shared.dialogs.noSelectedGoods);
        return;
    }
    Json::Array batch;
    for (const QVariant& k : keys) batch.emplace_back(k.toString());
    const Json::Object body{{u"storeId"_s, Json(storeId)},
                            {u"batchGoodsIds"_s, Json(std::move(batch))},
                            {u"channels"_s, channelList(channels)},
                            {u"sellOff"_s, Json(sellOffType)}};
    // Kept from before the request: batchReset clears the selection, and sellOffType may be set
    // anew by the time the answer is there.
    const QString first = keys.first().toString();
    const qint64 type = sellOffType;
    goodsApi_.goodsSellOffNew(body).then(this, [this, first, type, cb](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown()) {
            changeUnknown();
            goodsListGet({.isReset = true});
            return;
        }
        if (!r.taken()) return;
        done();
        if (isBatch) batchReset();
        // The change concerned other channels than the one shown, so the rows on the screen are
        // still right and no reread is needed.
        if (!touchesShownChannel()) return;
        if (!cb) {
            goodsListGet({.isReset = true});
            return;
        }
        const qint64 goodsId = first.section(u':', 0, 0).toLongLong();
        // "12:34" gives goods 12 and spec 34. For "12:0", and for a key without a colon, the spec
        // id is 0.
        const qint64 specId = first.section(u':', 1, 1).toLongLong();
        for (Json& row : goodsList) {
            if (goods_row::integer(row, u"goodsId") != goodsId) continue;
            Json::Array* specs = goods_row::specsOf(row);
            if (!specs || specs->empty()) {
                // A row without its specs list carries the mark itself.
                row.set(u"sellOff"_s, Json(type));
                continue;
            }
            // Spec 0 stands for goods without specs; when such a row still has a spec list, its
            // first entry carries the mark.
            if (specId == 0) {
                specs->front().set(u"sellOff"_s, Json(type));
                continue;
            }
            for (Json& spec : *specs)
                if (goods_row::integer(spec, u"specId") == specId) spec.set(u"sellOff"_s, Json(type));
        }
        cb();
        emit changed();
    });
}

// Add-ons have no specs, so their keys are plain ids. Outside batch mode the one id given is sent.
void GoodsNotifier::handleIngredientSellOff(qint64 ingredientId, std::function<void()> cb) {
    QList<qint64> ids;
    if (isBatch) {
        for (const QVariant& k : selectedIds) ids.push_back(k.toLongLong());
    } else {
        ids.push_back(ingredientId);
    }
    if (ids.isEmpty()) {
        toast(t().goods.shared.dialogs.noSelectedGoods);
        return;
    }
    Json::Array idArray;
    for (qint64 id : ids) idArray.emplace_back(id);
    const Json::Object body{{u"storeId"_s, Json(storeId)},
                            {u"ingredientIds"_s, Json(std::move(idArray))},
                            {u"channels"_s, channelList(channels)},
                            {u"sellOff"_s, Json(sellOffType)}};
    const qint64 type = sellOffType;
    // The ids are copied into the answer's handler because batchReset empties selectedIds before
    // the rows are patched.
    goodsApi_.ingredientSellOffNew(body).then(this, [this, ids, type, cb](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown()) {
            changeUnknown();
            ingredientListGet(true);
            return;
        }
        if (!r.taken()) return;
        done();
        if (isBatch) batchReset();
        if (!touchesShownChannel()) return;
        if (!cb) {
            ingredientListGet(true);
            return;
        }
        // Every add-on of the batch gets the new mark, and those no longer in the loaded list are
        // passed over.
        for (GoodsStoreIngredientListStruct& a : ingredientList)
            if (ids.contains(a.ingredientId)) a.sellOff = type;
        cb();
        emit changed();
    });
}

// ---- single add-on, spec and attribute values

Future<bool> GoodsNotifier::handleIngredientStatusChange(qint64 ingredientId, qint64 newStatus) {
    const Json::Object body{{u"channels"_s, channelList(channels)},
                            {u"ingredientId"_s, Json(ingredientId)},
                            {u"status"_s, Json(newStatus)},
                            {u"storeId"_s, Json(storeId)}};
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.ingredientStatusChange(body).map(
        [self, ingredientId, newStatus](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return false;
            // Gives false although the store may have made the change: the caller must not count
            // on it, and the reread shows what holds.
            if (r.unknown()) {
                changeUnknown();
                self->ingredientListGet(true);
                return false;
            }
            const bool ok = r.taken() != nullptr;
            // True without touching the row: the change was made, just not for the channel on the
            // screen.
            if (ok && !self->touchesShownChannel()) return true;
            if (ok)
                for (GoodsStoreIngredientListStruct& a : self->ingredientList)
                    if (a.ingredientId == ingredientId) a.status = newStatus;
            // Goes out after a refusal too, so the screen draws the unchanged status again.
            emit self->changed();
            return ok;
        });
}

Future<bool> GoodsNotifier::handleSpecSaleStatusChange(qint64 specId, qint64 newStatus) {
    const Json::Object body{{u"storeId"_s, Json(storeId)},
                            {u"specId"_s, Json(specId)},
                            {u"channels"_s, channelList(channels)},
                            {u"status"_s, Json(newStatus)}};
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.goodsSpecSaleStatusChange(body).map([self, specId, newStatus](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return false;
        if (r.unknown()) {
            changeUnknown();
            // Reads the specs again and stays in the group being looked at.
            self->rereadValues(true);
            return false;
        }
        const bool ok = r.taken() != nullptr;
        if (ok && !self->touchesShownChannel()) return true;
        if (ok)
            for (GoodsSpecListStruct& v : self->currentSpecs)
                if (v.id == specId) v.saleStatus = newStatus == 1;
        emit self->changed();
        return ok;
    });
}

Future<bool> GoodsNotifier::handleAttrSaleStatusChange(qint64 attributeId, qint64 newStatus) {
    const Json::Object body{{u"storeId"_s, Json(storeId)},
                            {u"attributeId"_s, Json(attributeId)},
                            {u"channels"_s, channelList(channels)},
                            {u"status"_s, Json(newStatus)}};
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.goodsAttrSaleStatusChange(body).map(
        [self, attributeId, newStatus](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return false;
            if (r.unknown()) {
                changeUnknown();
                // False selects the attribute list; the current group is kept as for the specs.
                self->rereadValues(false);
                return false;
            }
            const bool ok = r.taken() != nullptr;
            if (ok && !self->touchesShownChannel()) return true;
            if (ok)
                for (GoodsAttributeListStruct& v : self->currentAttrs)
                    if (v.id == attributeId) v.saleStatus = newStatus == 1;
            emit self->changed();
            return ok;
        });
}

// Sends the row as the editor filled it, to all chosen channels. The list is then read again
// instead of patched, so the stock shown is what the store worked out.
Future<bool> GoodsNotifier::handleIngredientStockSet(const GoodsStoreIngredientListStruct& row) {
    const Json::Object body{{u"storeId"_s, Json(storeId)},
                            {u"channels"_s, channelList(channels)},
                            {u"ingredientId"_s, Json(row.ingredientId)},
                            {u"stockType"_s, Json(row.stockType)},
                            {u"stock"_s, Json(row.stock)},
                            {u"defaultStock"_s, Json(row.defaultStock)},
                            {u"isFullOfNextDay"_s, Json(row.isFullOfNextDay)}};
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.ingredientStockSet(body).map([self](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            changeUnknown();
            // The message is shown even when the notifier is gone, since the cashier should still
            // learn of the lost answer; only the reread needs the notifier.
            if (self) self->ingredientListGet(true);
            return false;
        }
        if (!self || !ok) return ok;
        done();
        self->ingredientListGet(true);
        return true;
    });
}

// ---- goods stock

void GoodsNotifier::handleGoodsStockEdit(std::function<void()> onDone, const GoodsStockEditArgs& args,
                                         const GoodsStockEditors& editors) {
    const qint64 shown = channel;
    if (auto* n = nav()) n->showLoading(t().common.pleaseWait);
    // Each edit starts with the shown channel alone, so a choice left from an earlier dialog is
    // not carried into this one. The save reads channels again at Confirm.
    channels = {shown};
    // Fixes store, goods and channel for the whole edit. If the cashier changes tabs meanwhile,
    // the save still goes to the goods and channel whose stock was loaded.
    const GoodsQuery query{storeId, args.goodsId, shown};
    goodsApi_.goodsStockInfoGet(query).then(this, [this, onDone, args, editors,
                                                   query](const ApiOutcome<StoreGoodsStockInfoInterface>& outcome) {
        // Runs before any return below, or the loading cover would stay after a failed read.
        if (auto* n = nav()) n->hideLoading();
        const auto* r = outcome.taken();
        if (!r) return;
        const QList<GoodsStoreGoodsStockData> rows =
            r->data ? r->data->data.storeSpec : QList<GoodsStoreGoodsStockData>{};
        if (rows.isEmpty()) {
            toast(t().goods.notifier.toasts.noStockData);
            return;
        }
        // On channel 3 rows with a booking date hold stock by day; they are grouped by spec and go
        // to the booking editor, which gets neither the save function nor onDone. The last row
        // alone decides it.
        if (query.channel == 3 && !rows.last().bookingDate.isEmpty()) {
            if (editors.openBooking) editors.openBooking(args, groupBookingStock(rows));
            return;
        }
        if (!editors.openStock) return;
        // The editor closes at its Confirm; the save tells how the store answered.
        QPointer<GoodsNotifier> self(this);
        // The editor gets a function to call with the edited rows. It holds the notifier weakly,
        // as the editor may outlive it.
        editors.openStock(args, rows, [self, onDone, args, query](const QList<GoodsStoreGoodsStockData>& edited) {
            if (!self) return Future<bool>::ready(false);
            return self->saveGoodsStock(onDone, args, query, edited);
        });
    });
}

Future<bool> GoodsNotifier::saveGoodsStock(std::function<void()> onDone, const GoodsStockEditArgs& args,
                                           const GoodsQuery& query, const QList<GoodsStoreGoodsStockData>& edited) {
    // The body names both the channel the stock was read from and the channels to write to, all
    // wrapped in a "data" member.
    Json::Array specs;
    for (const GoodsStoreGoodsStockData& s : edited) specs.push_back(s.toJson());
    const Json::Object body{{u"data"_s, Json(Json::Object{{u"storeId"_s, Json(query.storeId)},
                                                          {u"goodsId"_s, Json(query.goodsId)},
                                                          {u"channel"_s, Json(query.channel)},
                                                          {u"storeSpec"_s, Json(std::move(specs))},
                                                          {u"channels"_s, channelList(channels)}})}};
    if (auto* n = nav()) n->showLoading(t().common.pleaseWait);
    QPointer<GoodsNotifier> self(this);
    return goodsApi_.goodsStockUpdate(body).map([self, onDone, args, edited](const ApiOutcome<BaseApiModel>& a) {
        if (auto* n = nav()) n->hideLoading();
        if (a.unknown()) {
            changeUnknown();
            // Keeps the scroll position, so the cashier can look at the very goods whose stock is
            // in doubt.
            if (self) self->goodsListGet({.isReset = true, .keepOffset = true});
            return false;
        }
        if (!self || !a.taken()) return false;
        done();
        if (!self->touchesShownChannel()) return true;
        // The list is moved in and handed back, which saves copying up to 999 rows. Until the
        // assignment is done goodsList must not be read.
        self->goodsList = syncGoodsStockCache(args.goodsId, std::move(self->goodsList), args.isSellOffList, edited);
        if (onDone) onDone();
        emit self->changed();
        return true;
    });
}

// The id is sent as a goods when kind is "goods", and in the second list for any other kind. No
// row changes, so no changed() follows.
void GoodsNotifier::handlePlatformStatusUpdate(qint64 id, const QString& kind) {
    if (auto* n = nav()) n->showLoading(t().common.pleaseWait);
    const bool isGoods = kind == u"goods";
    goodsApi_
        .thirdTakeoutSyncDishStatusGet(isGoods ? QList<qint64>{id} : QList<qint64>{},
                                       isGoods ? QList<qint64>{} : QList<qint64>{id})
        .then(this, [](const ApiOutcome<BaseApiModel>& r) {
            if (auto* n = nav()) n->hideLoading();
            if (r.taken()) toast(t().goods.notifier.toasts.updateSuccess);
            // A second push does no harm: the cashier may push again.
            else if (r.unknown())
                toast(t().goods.notifier.toasts.syncUnknown);
        });
}

// ---- booking batch stock

void GoodsNotifier::handleBatchStock(const GoodsStoreGoodsBatchSetStockReq& req) {
    // Only a request equal in every field to the lost one takes the careful path; a different one
    // is sent directly. So is one without goods, for which the loop below would start no read and
    // never hide the loading cover.
    if (!lostBatchStock_ || *lostBatchStock_ != req.toJson() || req.goodsIds.isEmpty()) return sendBatchStock(req);
    // The same adjustment as the one whose answer was lost: the stock the
    // store holds is read first, and the cashier says whether to go on.
    if (auto* n = nav()) n->showLoading(t().common.pleaseWait);
    // The reads run side by side and share this counter: with three goods it goes 3, 2, 1, 0, and
    // only the last answer, whichever it is, goes on. The counter and the flag are shared because
    // they outlive this call.
    auto waiting = std::make_shared<qsizetype>(req.goodsIds.size());
    auto allRead = std::make_shared<bool>(true);
    QPointer<GoodsNotifier> self(this);
    for (qint64 goodsId : req.goodsIds) {
        goodsApi_.goodsStockInfoGet({.storeId = storeId, .goodsId = goodsId, .channel = req.channel})
            .then(this, [self, req, waiting, allRead](const ApiOutcome<StoreGoodsStockInfoInterface>& r) {
                // Noted before the early return, so a failure in any answer counts, not just in
                // the last one.
                if (!r.taken()) *allRead = false;
                if (--*waiting > 0 || !self) return;
                if (auto* n = nav()) n->hideLoading();
                // With one stock unread the cashier could not judge, so nothing is asked.
                // lostBatchStock_ stays set, and the next try reads again.
                if (!*allRead) return toast(t().goods.bookingStock.lostUnread);
                self->lostBatchStock_.reset();
                // Brings the list up to date, so the question is answered with the store's present
                // stock in view.
                self->goodsListGet({.isReset = true});
                auto* n = nav();
                if (!n) return;
                n->showAlert({.height = 200,
                              .titleKey = {u"goods.bookingStock.lostTitle"_s, {}},
                              .contentKey = {u"goods.bookingStock.lostAgain"_s, {}},
                              .cancelKey = {u"common.cancel"_s, {}},
                              .confirmKey = {u"goods.bookingStock.adjustAgain"_s, {}}})
                    .then(self, [self, req](DialogResult d) {
                        if (d == 1 && self) self->sendBatchStock(req);
                    });
            });
    }
}

// Sends the adjustment and remembers it if the answer is lost. A refusal changes nothing here: the
// selection and batch mode stay for another try.
void GoodsNotifier::sendBatchStock(const GoodsStoreGoodsBatchSetStockReq& req) {
    QPointer<GoodsNotifier> self(this);
    goodsApi_.goodsStockBatchUpdate(req).then(this, [self, req](const ApiOutcome<BaseApiModel>& r) {
        if (!self || r.refusal()) return;
        // Wanted for a taken and for a lost answer alike, as the stock may have changed in both
        // cases.
        self->goodsListGet({.isReset = true});
        if (r.taken()) {
            self->lostBatchStock_.reset();
            done();
            self->batchReset();
            return;
        }
        // Kept as Json so that handleBatchStock can compare the next request with it as a whole.
        self->lostBatchStock_ = req.toJson();
        if (auto* n = nav())
            n->showAlert({.height = 200,
                          .hideCancel = true,
                          .titleKey = {u"goods.bookingStock.lostTitle"_s, {}},
                          .contentKey = {u"goods.bookingStock.lost"_s, {}}});
    });
}

// ---- booking setting

Future<bool> GoodsBookingSettingRp::fetch() {
    // Stores the booking setting whenever an answer carries data, even one that does not count as
    // taken. The result tells only whether it was taken, so false does not mean that the state is
    // unchanged.
    QPointer<GoodsBookingSettingRp> self(this);
    return goodsApi_.goodsBookingSettingGet().map([self](const auto& r) {
        const auto* a = r.answer();
        if (!self || !a) return false;
        if (a->data) self->setState(*a->data);
        return r.taken() != nullptr;
    });
}

}  // namespace kelo

#include "moc_goods_notifier.cpp"
