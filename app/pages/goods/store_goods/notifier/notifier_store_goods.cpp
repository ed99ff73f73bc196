/*
 * Holds the goods library's lists (goods, categories, specs, attributes, add-ons and product
 * groups), loads and edits them through api_, and keeps the unsaved orders of sort mode in
 * sortMap. The paged loads share one path: a reset asked during a running read is kept for later,
 * storeGoodsPageStart() admits or refuses the load, and storeGoodsPageTake() files the rows and
 * moves the page on. Loads that depend on the catalogue note brandScope() when they ask and
 * compare it when the answer comes, as it can be switched in between. Edits are sent first and the
 * list is read again afterwards, while creates go through lostCreates_, which is given a key, a
 * way to reread and a test for the name. In sort mode a move changes the shown list and records
 * the whole order under its category id; a save sends one request per recorded id, and the mode
 * ends only when all were taken.
 */
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"

#include "i18n/translations.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo {

Q_LOGGING_CATEGORY(lcStoreGoods, "kelo.store_goods")

using namespace store_goods;

namespace {

// The preference that chooses between the brand's catalogue and the store's own. The requests
// carry a field of the same name that is spelled out where they are built, so renaming one does
// not rename the other.
const QString kStoreGoodsScopeKey = u"isStoreAddBrand"_s;

// Steps 1 and 2 of a paged load: false when the load is refused.
bool storeGoodsPageStart(bool isReset, bool loading, qint64& page, bool& hasMore) {
    // While a load runs, page and hasMore still belong to its answer, so a reset leaves them alone
    // then. The callers hand such a reset to their reads object before they get here.
    if (isReset && !loading) {
        page = 1;
        hasMore = true;
    }
    // Once the last page is in, hasMore is false and further calls are refused until a reset sets
    // it again.
    return !loading && hasMore;
}

// Step 5: the received page replaces (page 1) or extends the list.
template <typename T>
void storeGoodsPageTake(QList<T>& list, QList<T> rows, qint64 count, qint64 pageSize, qint64& page, bool& hasMore) {
    if (page == 1) list = std::move(rows);
    else list.append(std::move(rows));
    // page ends up as the number to ask for next. With 45 rows and a page size of 20, page 1 gives
    // 20 < 45 and page becomes 2, page 2 gives 40 < 45 and page becomes 3, and after page 3 60 <
    // 45 fails, so loading stops. With exactly 40 rows it stops after page 2, and a count of 0
    // stops it at once.
    hasMore = pageSize * page < count;
    if (hasMore) ++page;
}

// One row moved: taken out at index, put back at position - 1.
template <typename T>
bool storeGoodsMove(QList<T>& list, qint64 position, qsizetype index) {
    // index counts from 0. An empty list is refused here as well, which the clamp below relies on:
    // its upper bound must not be less than 1.
    if (index < 0 || index >= list.size()) return false;
    // position counts from 1, as a person would type it, and is pulled into the list. In a list of
    // 5 rows, position 9 becomes index 4 and position 0 becomes index 0.
    const qsizetype to = std::clamp<qint64>(position, 1, list.size()) - 1;
    list.move(index, to);
    return true;
}

// The rows whose status is not 0 first, then the others, each in order;
// false when there is no row of status 0.
template <typename T, typename Status>
bool storeGoodsBottom(QList<T>& list, Status status) {
    // Rows with the statuses A1, B0, C1, D0 become A, C, B, D and split points at B. The result
    // tells that a row of status 0 exists, not that a row changed its place: a list already in
    // this order gives true as well.
    auto split = std::stable_partition(list.begin(), list.end(), [&](const T& row) { return status(row) != 0; });
    return split != list.end();
}

// A row is a list of pairs, so a lookup walks its keys and the first match decides. The fallback
// is returned for a missing key and also for a value that is not a number; text such as "1" is not
// converted.
qint64 storeGoodsRowInt(const Json::Object& row, QStringView key, qint64 otherwise = 0) {
    for (const auto& [k, v] : row)
        if (k == key) return v.isNumber() ? v.toInt() : otherwise;
    return otherwise;
}

// A missing key and a value that is not text both give an empty string, so a caller cannot tell
// them from an empty name.
QString storeGoodsRowText(const Json::Object& row, QStringView key) {
    for (const auto& [k, v] : row)
        if (k == key) return v.isString() ? v.toString() : QString();
    return {};
}

// A page's envelope head as the loads hand it on: the back-end's code and
// words, taken or refused; nothing when no answer was read.
template <typename T>
std::optional<BaseApiModel> answerHead(const ApiOutcome<T>& outcome) {
    if (const T* r = outcome.taken()) return BaseApiModel{.code = r->code, .msg = r->msg};
    if (const Refusal* no = outcome.refusal()) return BaseApiModel{.code = no->code, .msg = no->message};
    return std::nullopt;
}

template <typename T>
goods::FilterSubTabOpt storeGoodsOption(const T& entry) {
    // The option carries no children, since the values of the chosen entry are shown from a list
    // of their own, currentSpecs or currentAttrs. isStore is true only for a storeId above 0.
    return {.name = entry.name, .id = entry.id, .isStore = entry.storeId > 0, .children = std::nullopt};
}

// Spec and attribute twins: the options from the entries, the selection
// kept when it still exists, else the first entry; the values shown.
template <typename T>
void storeGoodsOptions(const QList<T>& entries, QList<goods::FilterSubTabOpt>& options, qint64& selected,
                       QList<T>& values) {
    options.clear();
    for (const T& e : entries) options.append(storeGoodsOption(e));
    // selected keeps its id while there are no entries, so the same entry is chosen again if a
    // later list holds it.
    if (entries.isEmpty()) {
        values.clear();
        return;
    }
    // With the entries 4, 7 and 9 and 7 selected, 7 stays. If 7 has been deleted the selection
    // falls to 4, the first one, and the shown values follow it. An entry without children shows
    // no values.
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const T& e) { return e.id == selected; });
    const T& chosen = it != entries.end() ? *it : entries.first();
    selected = chosen.id;
    values = chosen.children.value_or(QList<T>{});
}

template <typename T>
void storeGoodsSelect(const QList<T>& entries, qint64 id, qint64& selected, QList<T>& values) {
    // Cleared first, so an id that is not among the entries shows no values. Unlike
    // storeGoodsOptions() there is no fallback to the first entry: the id asked for becomes the
    // selection either way.
    values.clear();
    for (const T& e : entries)
        if (e.id == id) values = e.children.value_or(QList<T>{});
    selected = id;
}

// The keyword filter of the twins: case-sensitive, without a request.
template <typename T>
void storeGoodsFilter(const QList<T>& all, const QString& keywords, QList<goods::FilterSubTabOpt>& options,
                      qint64& selected, QList<T>& values) {
    // Only the names of the groups are searched, not those of their values. The full list is left
    // as it is, so a shorter keyword brings entries back, and an empty one matches every entry.
    QList<T> matches;
    for (const T& e : all)
        if (e.name.contains(keywords, Qt::CaseSensitive)) matches.append(e);
    options.clear();
    for (const T& e : matches) options.append(storeGoodsOption(e));
    // Without a match the options and values are emptied but selected stays, so clearing the
    // keyword returns to the entry chosen before.
    if (matches.isEmpty()) {
        values.clear();
        return;
    }
    const auto it = std::find_if(matches.begin(), matches.end(), [&](const T& e) { return e.id == selected; });
    const T& chosen = it != matches.end() ? *it : matches.first();
    selected = chosen.id;
    values = chosen.children.value_or(QList<T>{});
}

}  // namespace

// ---- sort map

void StoreGoodsSortMap::set(qint64 key, StoreGoodsSortList list) {
    // keys_ keeps the order in which categories were first changed, which is the order a save
    // sends them in. A key is listed once; setting it again replaces the list and keeps its place.
    if (!values_.contains(key)) keys_.append(key);
    values_[key] = std::move(list);
}

// The pointer leads into the map, so it must not be kept beyond a clear(). A key that was never
// set gives nullptr.
const StoreGoodsSortList* StoreGoodsSortMap::find(qint64 key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Moves the list out so that the caller may become its only owner. The key stays, holding an empty
// list, so the caller has to put the changed list back with set() before a save walks the keys.
StoreGoodsSortList StoreGoodsSortMap::take(qint64 key) {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    StoreGoodsSortList out = std::move(it->second);
    it->second = StoreGoodsSortList{};
    return out;
}

// ---- the state

StoreGoodsNotifier::StoreGoodsNotifier(ProviderScope& scope, QObject* parent) : Notifier(parent), scope_(scope) {}

StoreGoodsNotifier::~StoreGoodsNotifier() { qCDebug(lcStoreGoods) << "goods dispose"; }

// The permission must match exactly: the same area is granted separately for the brand's goods and
// for the store's own.
bool StoreGoodsNotifier::hasRight(const QList<QString>& permissions, bool brandScope, QStringView area) {
    const QString key = (brandScope ? u"CheckstandGoodsBrand."_s : u"CheckstandGoodsStore."_s) + area;
    return permissions.contains(key);
}

PreferenceStore* StoreGoodsNotifier::prefs() const { return scope_.read(sharedPreferencesProvider); }

// Without preferences, or with the value never set, the answer is false: the store's own goods. It
// is read anew on each call, which is what lets a load compare the value it asked with against the
// present one.
bool StoreGoodsNotifier::brandScope() const {
    const PreferenceStore* p = prefs();
    return p && p->getBool(kStoreGoodsScopeKey).value_or(false);
}

void StoreGoodsNotifier::toast(const QString& text) const {
    if (Navigator* nav = Global::navigator()) nav->showToast(text, 2000);
}

void StoreGoodsNotifier::scrollTo(const QPointer<QScrollBar>& bar, int offset, const char* what) const {
    // A list that is not on screen has no bar or a hidden one. Loads call this whether or not
    // their page is open, so that is an ordinary case and ends with a log line.
    if (!bar || !bar->isVisible()) {
        qCDebug(lcStoreGoods).noquote() << what << "not init or other error: no shown list";
        return;
    }
    // The bar is the animation's parent, so destroying the bar ends the animation too. Otherwise
    // it deletes itself when it stops.
    auto* animation = new QVariantAnimation(bar);
    animation->setStartValue(bar->value());
    // An offset past the end scrolls to the end: 5,000 with a maximum of 4,000 gives 4,000. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp needs.
    // The range is read once, so rows added during the animation do not move its target.
    animation->setEndValue(std::clamp(offset, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::Linear);
    QPointer<QScrollBar> target = bar;
    connect(animation, &QVariantAnimation::valueChanged, animation, [target](const QVariant& v) {
        if (target) target->setValue(v.toInt());
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Flattens the two levels for the table, each category followed by its children: A with a1 and a2,
// then B, gives A, a1, a2, B, where a1 carries firstChild. Deeper levels get no rows.
QList<GoodsCategoryListStruct> StoreGoodsNotifier::categoryRows(const QList<GoodsCategoryListStruct>& tree) {
    QList<GoodsCategoryListStruct> rows;
    rows.reserve(tree.size() * 4);
    for (const GoodsCategoryListStruct& c : tree) {
        rows.append(c);
        for (qsizetype i = 0; i < c.children.size(); ++i) {
            rows.append(c.children[i]);
            // Set on the copy in rows; the tree passed in stays unmarked.
            if (i == 0) rows.last().firstChild = true;
        }
    }
    return rows;
}

void StoreGoodsNotifier::takeGoodsPage(QList<Json::Object> rows, qint64 count) {
    // goodsPageSize must still be the size the request was sent with, because the next page number
    // and goodsHasMore are worked out from it.
    storeGoodsPageTake(goodsLs, std::move(rows), count, goodsPageSize, goodsPage, goodsHasMore);
    goodsTotal = count;
}

GoodsCategoryStruct StoreGoodsNotifier::blankCategory() {
    GoodsCategoryStruct c;
    c.name = QString();
    c.status = 1;
    c.isMustSelect = 0;
    c.thumb = QString();
    c.putOnType = 0;
    // Parent 0 stands for a first-level category, which is also how goodsCateCreate() reads it.
    c.parentId = 0;
    return c;
}

// ---- goods

Json::Object StoreGoodsNotifier::goodsListQuery(bool brand, qint64 page, qint64 category, qint64 state, const QString& keywords,
                                                qint64 type) const {
    Json::Object query{{u"page"_s, Json(page)},
                       {u"pageSize"_s, Json(goodsPageSize)},
                       {u"storeId"_s, Json(brand ? 0 : storeId)},
                       {u"categoryId"_s, Json(category)}};
    if (brand) {
        query.push_back({u"status"_s, Json(state)});
        query.push_back({u"name"_s, Json(keywords)});
        query.push_back({u"type"_s, Json(type)});
    } else {
        query.push_back({u"type"_s, Json(type)});
        // The store's own goods are filtered by "disabled", the reverse of the state: 1 (on sale)
        // is sent as 0, 0 as 1, and another value such as -1 as -1.
        query.push_back({u"disabled"_s, Json(state == 0 ? 1 : state == 1 ? 0 : -1)});
        query.push_back({u"name"_s, Json(keywords)});
    }
    query.push_back({u"isStoreAddBrand"_s, Json(brand)});
    query.push_back({u"sortType"_s, Json(1)});
    return query;
}

// Loads the next page, or the first one with isReset. Filters given in args are remembered for the
// following pages, except categoryId and the spec, attribute and ingredient ids, which go into
// this one request. The future gives the answer's code and words, or nothing when the load was
// refused or no answer could be read.
Future<std::optional<BaseApiModel>> StoreGoodsNotifier::goodsListGet(GoodsListGetArgs args) {
    // Ignoring a reset here would file the running answer, asked for another
    // category or filter, under the one now chosen (and a sort saved from
    // it would send goods that are not the category's).
    if (args.isReset && goodsReads.busy()) return goodsReads.keep(std::move(args));
    // A call for a further page ends here when a load is running or the last page is in. It
    // resolves at once, without a request and without changed().
    if (!storeGoodsPageStart(args.isReset, goodsLoading, goodsPage, goodsHasMore))
        return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    goodsReads.begin();
    // Set before the request goes out, so a second call from a scrolling list is refused instead
    // of asking for the same page twice.
    goodsLoading = true;
    if (args.keywords) goodsKeywords = *args.keywords;
    if (!goodsKeywords.isEmpty()) categoryId = -1;  // a name search covers every category
    if (args.type) goodsType = *args.type;
    if (args.state) goodsState = *args.state;

    // Kept for the answer: the choice of endpoint, the meaning of the rows and the later
    // comparison all depend on the catalogue as it was at this moment.
    const bool brand = brandScope();
    Json::Object query = goodsListQuery(brand, goodsPage, args.categoryId.value_or(categoryId), goodsState, goodsKeywords, goodsType);
    for (const auto& [key, value] : {std::pair{u"specId", args.specId}, {u"attributeId", args.attributeId},
                                     {u"ingredientId", args.ingredientId}})
        if (value) query.push_back({QString::fromUtf16(key), Json(*value)});

    Promise<std::optional<BaseApiModel>> done;
    // Both answers carry the same rows; only their counts' records differ.
    // A reset asked for meanwhile replaces this answer.
    auto superseded = [this, done] {
        // Cleared before end() is called, because a kept reset goes out through goodsListGet()
        // again, and storeGoodsPageStart() refuses a load while this flag is set.
        goodsLoading = false;
        return goodsReads.end(this, [this](const GoodsListGetArgs& next) { return goodsListGet(next); }, done);
    };
    auto take = [this, done, brand, args, superseded](qint64 code, const QString& msg, const QList<Json::Object>* rows,
                                                      qint64 count) {
        // The order of the tests matters: first a newer reset, then a switched catalogue, and only
        // then the rows. An answer that fails either of the first two never reaches goodsLs.
        if (superseded()) return;
        if (brand != brandScope()) {
            // Asked in the other catalogue: ask the same again in this one.
            GoodsListGetArgs again = args;
            // The page number was counted in the other catalogue, so the repeat has to begin at
            // page 1. The first caller's promise is resolved with the answer of the repeat.
            again.isReset = true;
            goodsListGet(std::move(again)).then(this, [done](const auto& r) { done.resolve(r); });
            return;
        }
        if (code == 0) {
            // An answer of code 0 without data counts as an empty list with a total of 0. A
            // further page leaves the scroll position alone; only a reset goes back to the top.
            takeGoodsPage(rows ? *rows : QList<Json::Object>{}, count);
            if (args.isReset) scrollTo(goodsListScrollCtrl, 0, "goodsListScrollCtrl");
        } else {
            // After a refusal no rows are left standing under a filter they were not loaded for.
            // goodsHasMore goes false too, so scrolling does not repeat the failing request; the
            // next reset starts over.
            goodsLs.clear();
            goodsTotal = 0;
            goodsHasMore = false;
        }
        emit changed();
        done.resolve(BaseApiModel{.code = code, .msg = msg});
    };
    auto unreadable = [this, done, superseded] {
        // Leaves the same empty list as a refusal, but the caller gets nothing instead of a code,
        // since there was no answer to take one from.
        if (superseded()) return;
        goodsLs.clear();
        goodsTotal = 0;
        goodsHasMore = false;
        emit changed();
        done.resolve(std::nullopt);
    };
    // Generic because the two catalogues answer with different types. Both are reduced here to
    // code, words, rows and count, and a refusal goes through take() with no rows.
    auto read = [take, unreadable](const auto& outcome) {
        if (const auto* r = outcome.taken())
            return take(r->code, r->msg, r->data ? &r->data->list : nullptr, r->data ? r->data->count : 0);
        if (const Refusal* no = outcome.refusal()) return take(no->code, no->message, nullptr, 0);
        unreadable();
    };
    if (brand) {
        api_.storeBrandGoodsListGet(query).then(this,
                                                [read](const ApiOutcome<StoreBrandGoodsInterface>& r) { read(r); });
    } else {
        api_.storePrivateGoodsListGet(query).then(this,
                                                  [read](const ApiOutcome<StorePrivateGoodsInterface>& r) { read(r); });
    }
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsDelete(qint64 id) {
    Promise<bool> done;
    api_.storePrivateGoodsDelete(id, storeId).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) toast(t().goods.storeGoods.notifier.toasts.changeUnknown);
        // Read again when the delete was taken and also when its answer was lost, as the goods may
        // be gone then. A refusal changed nothing, so the list stays. The caller's result does not
        // wait for this read.
        if (!r.refusal()) goodsListGet({.isReset = true});
        done.resolve(ok);
    });
    return done.future();
}

// ---- categories

Future<bool> StoreGoodsNotifier::goodsCateGet(bool isList) {
    const bool brand = brandScope();
    Json::Object query{{u"page"_s, Json(1)}, {u"pageSize"_s, Json(9999)}, {u"storeId"_s, Json(storeId)},
                       {u"sortType"_s, Json(1)}, {u"isStoreAddBrand"_s, Json(brand)}};
    // Only the table follows the search words; the filter's options stay complete while the table
    // is being searched.
    if (isList) query.push_back({u"name"_s, Json(cateKeywords)});
    Promise<bool> done;
    api_.storeGoodsCate(query).then(this, [this, done, brand,
                                           isList](const ApiOutcome<StoreGoodsCateInterface>& outcome) {
        const auto* r = outcome.taken();
        // An answer for the catalogue left meanwhile is dropped like a failed one: the lists stay
        // and changed() is not emitted.
        if (!r || brand != brandScope()) return done.resolve(false);
        const QList<GoodsCategoryListStruct> tree = r->data ? r->data->list : QList<GoodsCategoryListStruct>{};
        if (isList) {
            goodsCateTree = tree;
            goodsCateLs = categoryRows(tree);
            scrollTo(goodsCateScrollCtrl, 0, "goodsCateScrollCtrl");
        } else {
            goodsCateOpts.clear();
            // The entry for all categories has the id -1. Sort mode recognises it by that id and
            // skips it when it looks for the first real category.
            goodsCateOpts.append({.name = t().common.all, .id = -1, .isStore = std::nullopt, .children = std::nullopt});
            for (const GoodsCategoryListStruct& c : tree) {
                QList<goods::FilterSubTabOpt> children;
                for (const GoodsCategoryListStruct& child : c.children)
                    children.append({.name = child.name, .id = child.id.value_or(0), .isStore = c.storeId > 0,
                                     .children = std::nullopt});
                goodsCateOpts.append({.name = c.name, .id = c.id.value_or(0), .isStore = false,
                                      .children = std::move(children)});
            }
        }
        emit changed();
        done.resolve(true);
    });
    return done.future();
}

void StoreGoodsNotifier::clearGoodsCategory() { goodsCategory = blankCategory(); }

Future<bool> StoreGoodsNotifier::goodsCateDetail(qint64 id) {
    Promise<bool> done;
    api_.storeCateDetailGet(id).then(this,
                                     [this, done](const ApiOutcome<BaseApiModelEx<GoodsCateDetailModel>>& outcome) {
                                         const auto* r = outcome.taken();
                                         // On failure the record being edited stays as it was. On
                                         // success goodsCategory is replaced, and it is what
                                         // goodsCateCreate() and goodsCateUpdate() send.
                                         if (!r || !r->data) return done.resolve(false);
                                         goodsCategory = r->data->data;
                                         emit changed();
                                         done.resolve(true);
                                     });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsCateCreate() {
    // Copied, so that the key, the name looked for and the record sent agree even if the editor
    // changes goodsCategory while requests are running.
    const GoodsCategoryStruct category = goodsCategory;
    const QString name = category.name;
    const qint64 parent = category.parentId.value_or(0);
    return lostCreates_.run(
        this,
        LostCreates::key(u"category",
                         Json::object({{u"data"_s, category.toJson()}, {u"isStoreAddBrand"_s, Json(brandScope())}})),
        name, [this] { return goodsCateGet(true); },
        [this, name, parent] {
            // Shows whether the name is already there after a reread. With parent 0 first-level
            // names are compared; otherwise only the children of that parent, so the same name
            // under another category does not count.
            for (const GoodsCategoryListStruct& c : goodsCateTree) {
                if (parent == 0 && c.name == name) return true;
                if (c.id == parent)
                    for (const GoodsCategoryListStruct& child : c.children)
                        if (child.name == name) return true;
            }
            return false;
        },
        [this, category](const CreateSent& sent) {
            api_.storeCategoryCreate(category, brandScope())
                .then(this, [this, sent](const ApiOutcome<GoodsCategoryCreateInterface>& r) {
                    if (r.refusal()) return sent(false, false);
                    // The list is read before the result is given, so the new category is in the
                    // table when the editor hears of it. Whether the create was taken is copied
                    // into the callback because r does not outlive this one.
                    goodsCateGet(true).then(this, [this, sent, taken = r.taken() != nullptr](bool) {
                        emit changed();
                        // Refusals have returned above, so a create that was not taken here is one
                        // whose answer was lost; the second value says so.
                        sent(taken, !taken);
                    });
                });
        });
}

Future<bool> StoreGoodsNotifier::goodsCateUpdate() {
    Promise<bool> done;
    api_.storeCategoryUpdate(goodsCategory)
        .then(this, [this, done](const ApiOutcome<BaseApiModelEx<BasePostModel>>& r) {
            if (r.refusal()) return done.resolve(false);
            // A lost answer: the editor closes on the list the store shows
            // (a second save of a changed category would be refused as stale).
            if (r.unknown()) toast(t().goods.storeGoods.notifier.toasts.changeUnknown);
            // The result waits for this read but not for its success: true follows even when the
            // list could not be read again.
            goodsCateGet(true).then(this, [this, done](bool) {
                emit changed();
                done.resolve(true);
            });
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::goodsCateDelete(qint64 id) {
    Promise<bool> done;
    api_.storeCateDelete(id).then(this, [this, done, id](const ApiOutcome<BaseApiModel>& r) {
        if (r.unknown()) {
            toast(t().goods.storeGoods.notifier.toasts.changeUnknown);
            // The category may be gone or not, so the table is read again. The caller gets false
            // at once, without waiting for that read.
            goodsCateGet(true);
            return done.resolve(false);
        }
        if (!r.taken()) return done.resolve(false);
        QList<GoodsCategoryListStruct> rows = goodsCateLs;
        // A taken delete needs no new read: the row is dropped from the shown list by its id.
        rows.removeIf([id](const GoodsCategoryListStruct& c) { return c.id == id; });
        goodsCateLs = std::move(rows);
        emit changed();
        done.resolve(true);
    });
    return done.future();
}

// ---- specs and attributes

void StoreGoodsNotifier::rebuildSpecOptions() { storeGoodsOptions(goodsSpecLs, goodsSpecOpts, currentSpecId, currentSpecs); }
void StoreGoodsNotifier::rebuildAttrOptions() { storeGoodsOptions(goodsAttrLs, goodsAttrOpts, currentAttrId, currentAttrs); }

Future<bool> StoreGoodsNotifier::goodsSpecLsGet() {
    const bool brand = brandScope();
    Promise<bool> done;
    api_.storeSpecListGet(9999, storeId, brand)
        .then(this, [this, done, brand](const ApiOutcome<StoreSpecsInterface>& outcome) {
            // Tested before the answer is looked at, so specs of the other catalogue never replace
            // those now shown.
            if (brand != brandScope()) return done.resolve(false);
            const auto* r = outcome.taken();
            const bool ok = r != nullptr;
            if (ok) {
                // A failed read leaves the old list, options and selection in place; changed() is
                // emitted all the same. The options are rebuilt right after the list is set, so
                // that the selection never points at an entry that has gone.
                goodsSpecLs = r->data ? r->data->list : QList<GoodsSpecListStruct>{};
                rebuildSpecOptions();
            }
            emit changed();
            done.resolve(ok);
        });
    return done.future();
}

// The twin of goodsSpecLsGet() for attributes, with the same order of tests; a change to one
// usually belongs in the other as well.
Future<bool> StoreGoodsNotifier::goodsAttributeLsGet() {
    const bool brand = brandScope();
    Promise<bool> done;
    api_.storeAttrListGet(storeId, brand)
        .then(this, [this, done, brand](const ApiOutcome<StoreGoodsAttrLsInterface>& outcome) {
            if (brand != brandScope()) return done.resolve(false);
            const auto* r = outcome.taken();
            const bool ok = r != nullptr;
            if (ok) {
                goodsAttrLs = r->data ? r->data->list : QList<GoodsAttributeListStruct>{};
                rebuildAttrOptions();
            }
            emit changed();
            done.resolve(ok);
        });
    return done.future();
}

void StoreGoodsNotifier::currentSpecsGet(qint64 id) {
    storeGoodsSelect(goodsSpecLs, id, currentSpecId, currentSpecs);
    emit changed();
}

void StoreGoodsNotifier::currentAttrsGet(qint64 id) {
    storeGoodsSelect(goodsAttrLs, id, currentAttrId, currentAttrs);
    emit changed();
}

void StoreGoodsNotifier::goodsSpecKeywordsFilter() {
    storeGoodsFilter(goodsSpecLs, specKeywords, goodsSpecOpts, currentSpecId, currentSpecs);
    emit changed();
}

void StoreGoodsNotifier::goodsAttrKeywordsFilter() {
    storeGoodsFilter(goodsAttrLs, attrKeywords, goodsAttrOpts, currentAttrId, currentAttrs);
    emit changed();
}

namespace {

// A group with its values, or values under a group: the first name, then
// (only when it was created) each further one under the id its answer gave,
// one after the other. True when every create succeeded. A create whose
// answer was lost is handed to `lost` with the parent it went under; after
// a lost first one nothing further goes (its id is not known).
template <typename Record, typename Answer, typename Create>
void storeGoodsCreateChain(QObject* receiver, Create create, QList<QString> names, qint64 parentId, qint64 storeId,
                           bool first, bool allOk, std::function<void(const QString& name, qint64 parentId)> lost,
                           std::function<void(bool firstOk, bool allOk)> done) {
    // The end of the chain. first is still true only if there was no name to begin with, so !first
    // says that the first create succeeded; a failed first one has reported on its own below.
    if (names.isEmpty()) return done(!first, allOk);
    Record record;
    // names is this call's own copy, so what remains after the take is what the next step
    // receives.
    record.name = names.takeFirst();
    record.parentId = parentId;
    record.storeId = storeId;
    create(record).then(receiver, [=](const ApiOutcome<Answer>& r) {
        const Answer* a = r.taken();
        if (r.unknown()) lost(record.name, parentId);
        if (first) {
            if (!a) return done(false, false);
            // Starting with parent 0, the names Size, S, L create the group Size, and the id from
            // its answer, say 12, becomes the parent of S and L. Starting with parent 12, the
            // names S and L both go under 12.
            const qint64 groupId = parentId != 0 ? parentId : createdId(a->data).value_or(0);
            return storeGoodsCreateChain<Record, Answer>(receiver, create, names, groupId, storeId, false, true, lost,
                                                         done);
        }
        // A refused or lost value does not stop the ones after it but makes allOk false for good.
        // If S is refused and L is taken, the chain ends with firstOk true and allOk false.
        storeGoodsCreateChain<Record, Answer>(receiver, create, names, parentId, storeId, false, allOk && a, lost,
                                              done);
    });
}

}  // namespace

namespace {

// Whether `entries` (groups with their values) hold `name`: a group when
// `parentId` is 0, else a value of that group.
template <typename T>
bool storeGoodsOptionShown(const QList<T>& entries, const QString& name, qint64 parentId) {
    for (const T& e : entries) {
        if (parentId == 0 && e.name == name) return true;
        if (e.id == parentId)
            for (const T& v : e.children.value_or(QList<T>{}))
                if (v.name == name) return true;
    }
    return false;
}

}  // namespace

// Without a parent the first name becomes a new group and the others its values; with one, all
// names become values of that group. The same holds for attributes below.
Future<bool> StoreGoodsNotifier::goodsSpecCreate(QList<QString> names, std::optional<qint64> parentId) {
    return optionCreate(true, std::move(names), parentId.value_or(0));
}

Future<bool> StoreGoodsNotifier::goodsAttrCreate(QList<QString> names, std::optional<qint64> parentId) {
    return optionCreate(false, std::move(names), parentId.value_or(0));
}

Future<bool> StoreGoodsNotifier::optionCreate(bool spec, QList<QString> names, qint64 parentId) {
    if (names.isEmpty()) return Future<bool>::ready(false);
    // Read once for the whole chain, so a switch of the catalogue halfway does not spread a group
    // and its values over two catalogues.
    const bool brand = brandScope();
    const QString first = names.first();
    const QString list = spec ? u"spec"_s : u"attribute"_s;
    // What a lost create of one name is known by: its list, name, parent and catalogue.
    auto keyOf = [list, brand](const QString& name, qint64 parent) {
        return LostCreates::key(
            list, Json::object(
                      {{u"name"_s, Json(name)}, {u"parentId"_s, Json(parent)}, {u"isStoreAddBrand"_s, Json(brand)}}));
    };
    // The run watches over the first name only. A later name has a parent that may not be known
    // until the first answer is in, so its loss is kept separately, under its own key.
    return lostCreates_.run(
        this, keyOf(first, parentId), first, [this, spec] { return spec ? goodsSpecLsGet() : goodsAttributeLsGet(); },
        [this, spec, first, parentId] {
            return spec ? storeGoodsOptionShown(goodsSpecLs, first, parentId)
                        : storeGoodsOptionShown(goodsAttrLs, first, parentId);
        },
        [this, spec, brand, names, parentId, keyOf](const CreateSent& sent) {
            // Shared, because the callbacks are copied from step to step and have to add to one
            // list.
            auto lostNames = std::make_shared<QStringList>();
            auto lost = [this, keyOf, lostNames](const QString& name, qint64 parent) {
                lostCreates_.keep(keyOf(name, parent));
                lostNames->append(name);
            };
            auto finished = [this, spec, sent, lostNames](bool firstOk, bool allOk) {
                // Read again whatever the outcome: a chain that failed halfway has still created
                // the names before.
                spec ? goodsSpecLsGet() : goodsAttributeLsGet();
                if (allOk) toast(t().goods.storeGoods.notifier.toasts.createSuccess);
                // A lost first one is told by the run; a value lost after it here.
                if (firstOk && !lostNames->isEmpty()) LostCreates::tell(lostNames->join(u"、"_s));
                // The second value is true only if the first create itself was lost. For Size, S,
                // L with S lost and L taken, firstOk is true and allOk false, so S is told above
                // and (false, false) is sent. With Size lost nothing else went out, and (false,
                // true) is sent.
                sent(firstOk && allOk, !firstOk && !lostNames->isEmpty());
            };
            // Specs and attributes have different record and answer types, so the chain is
            // instantiated twice with otherwise equal arguments.
            if (spec) {
                auto create = [this, brand](const GoodsSpecStruct& s) { return api_.storeSpecCreate(s, brand); };
                storeGoodsCreateChain<GoodsSpecStruct, StoreSpecCreateInterface>(this, create, names, parentId, storeId,
                                                                                 true, true, lost, finished);
            } else {
                auto create = [this, brand](const GoodsAttributeStruct& a) { return api_.storeAttrCreate(a, brand); };
                storeGoodsCreateChain<GoodsAttributeStruct, StoreAttrCreateInterface>(
                    this, create, names, parentId, storeId, true, true, lost, finished);
            }
        });
}

namespace {

// A plain edit: once taken `then` runs (a reload, a toast) and true
// follows. An edit sets what it names, so one whose answer was lost may have
// been made or not: the cashier is told so and `reread` reads the list again
// to show what the store holds.
Future<bool> storeGoodsEdit(QObject* receiver, const Future<ApiOutcome<BaseApiModel>>& call, std::function<void()> then,
                            std::function<void()> reread) {
    Promise<bool> done;
    call.then(receiver, [done, then, reread](const ApiOutcome<BaseApiModel>& r) {
        // A taken edit runs then, a lost one runs reread, and a refused one runs neither and only
        // gives false. The result does not wait for either read.
        if (r.unknown()) {
            if (auto* nav = Global::navigator(); nav && nav->hasState())
                nav->showToast(t().goods.storeGoods.notifier.toasts.changeUnknown);
            if (reread) reread();
        }
        const bool ok = r.taken() != nullptr;
        if (ok && then) then();
        done.resolve(ok);
    });
    return done.future();
}

}  // namespace

Future<bool> StoreGoodsNotifier::goodsSpecUpdate(qint64 id, const QString& name, std::optional<qint64> parentId) {
    return storeGoodsEdit(
        this, api_.storeSpecUpdate(id, name, parentId.value_or(0), storeId),
        [this] {
            goodsSpecLsGet();
            toast(t().goods.storeGoods.notifier.toasts.updateSuccess);
        },
        [this] { goodsSpecLsGet(); });
}

Future<bool> StoreGoodsNotifier::goodsSpecDelete(qint64 id) {
    return storeGoodsEdit(
        this, api_.storeSpecDelete(id, storeId),
        [this] {
            goodsSpecLsGet();
            toast(t().goods.storeGoods.notifier.toasts.deleteSuccess);
        },
        [this] { goodsSpecLsGet(); });
}

// No toast on success: the spec appearing at the top after the reread shows it.
Future<bool> StoreGoodsNotifier::goodsSpecStickTop(qint64 id) {
    return storeGoodsEdit(
        this, api_.storeGoodsSpecStickTop(id), [this] { goodsSpecLsGet(); }, [this] { goodsSpecLsGet(); });
}

Future<bool> StoreGoodsNotifier::goodsAttrUpdate(const QString& name, qint64 id) {
    return storeGoodsEdit(
        this, api_.storeAttrUpdate(id, name, storeId),
        [this] {
            goodsAttributeLsGet();
            toast(t().goods.storeGoods.notifier.toasts.updateSuccess);
        },
        [this] { goodsAttributeLsGet(); });
}

Future<bool> StoreGoodsNotifier::goodsAttrDelete(qint64 id) {
    return storeGoodsEdit(
        this, api_.storeAttrDelete(id, storeId),
        [this] {
            goodsAttributeLsGet();
            toast(t().goods.storeGoods.notifier.toasts.deleteSuccess);
        },
        [this] { goodsAttributeLsGet(); });
}

Future<bool> StoreGoodsNotifier::goodsAttrUpStick(qint64 id, qsizetype index) {
    Promise<bool> done;
    api_.storeAttrUpStick(id).then(this, [this, done, index](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (r.unknown()) {
            // Lost: the order is read as the store holds it.
            toast(t().goods.storeGoods.notifier.toasts.changeUnknown);
            goodsAttributeLsGet();
        }
        // index is the place in goodsAttrOpts. For a, b, c, d and index 3 the options become d, a,
        // b, c without a new read. An index outside the list moves nothing, yet the result is
        // still true, as it tells about the request.
        if (ok && index >= 0 && index < goodsAttrOpts.size()) {
            QList<goods::FilterSubTabOpt> moved = goodsAttrOpts;
            moved.move(index, 0);
            goodsAttrOpts = std::move(moved);
        }
        emit changed();
        done.resolve(ok);
    });
    return done.future();
}

// ---- add-ons

Future<bool> StoreGoodsNotifier::goodsIngredientCateGet() {
    const bool brand = brandScope();
    StoreIngredientsCateLsReq query;
    query.hasIngredient = 0;
    query.page = 1;
    query.pageSize = 9999;
    query.storeId = storeId;
    query.isStoreAddBrand = brand;
    Promise<bool> done;
    api_.storeIngredientCateLsGet(query).then(
        this, [this, done,
               brand](const ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientCategoryListStruct>>>& outcome) {
            const auto* r = outcome.taken();
            // Refused, lost and out of date answers are treated alike: the options stay, changed()
            // is not emitted and the result is false.
            if (!r || brand != brandScope()) return done.resolve(false);
            const QList<GoodsIngredientCategoryListStruct> rows =
                r->data ? r->data->list : QList<GoodsIngredientCategoryListStruct>{};
            ingredientCateOpts.clear();
            // As with the goods categories, -1 is the entry for all; setIngredientSortState() and
            // ingredientsCateCreate() leave it out by that id.
            ingredientCateOpts.append({.name = t().common.all, .id = -1, .isStore = std::nullopt, .children = std::nullopt});
            for (const GoodsIngredientCategoryListStruct& c : rows)
                ingredientCateOpts.append({.name = c.name, .id = c.id.value_or(0), .isStore = false, .children = std::nullopt});
            emit changed();
            done.resolve(true);
        });
    return done.future();
}

Future<std::optional<BaseApiModel>> StoreGoodsNotifier::ingredientListGet(IngredientListGetArgs args) {
    // As the goods list: a search or category asked meanwhile reads after it.
    if (args.isReset && ingredientReads.busy()) return ingredientReads.keep(std::move(args));
    // The same entry test as for the goods: one load at a time, and none after the last page until
    // a reset.
    if (!storeGoodsPageStart(args.isReset, ingredientLoading, ingredientPage, ingredientHasMore))
        return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    ingredientReads.begin();
    ingredientLoading = true;
    if (args.keywords) ingredientKeywords = *args.keywords;
    const bool brand = brandScope();
    StoreIngredientLsReq query;
    query.isStoreAddBrand = brand;
    // The category is not an argument of this load; whoever changes it sets ingredientCateId first
    // and then asks for a reset.
    query.categoryId = ingredientCateId;
    query.name = ingredientKeywords;
    query.page = ingredientPage;
    query.pageSize = kPageSize;
    query.storeId = storeId;
    query.channel = 0;
    Promise<std::optional<BaseApiModel>> done;
    api_.storeIngredientLsGet(query).then(
        this,
        [this, done, brand, args](const ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>& outcome) {
            // As in the goods list, the flag must be down before a kept reset is sent, or that
            // load would be refused.
            ingredientLoading = false;
            const auto send = [this](const IngredientListGetArgs& next) { return ingredientListGet(next); };
            if (ingredientReads.end(this, send, done)) return;
            const auto* r = outcome.taken();
            if (brand != brandScope()) {
                // Only isReset is passed on, because the keyword and the category are already
                // stored in the notifier. The caller waits for the answer of this second read.
                ingredientListGet({.isReset = true}).then(this, [done](const auto& again) { done.resolve(again); });
                return;
            }
            if (r) {
                // A taken answer without data counts as no rows and a total of 0, which also ends
                // the paging.
                const qint64 count = r->data ? r->data->count : 0;
                storeGoodsPageTake(ingredientLs, r->data ? r->data->list : QList<GoodsIngredientListStruct>{}, count,
                                   kPageSize, ingredientPage, ingredientHasMore);
                ingredientTotal = count;
                if (args.isReset) scrollTo(ingredientLsScrollCtrl, 0, "ingredientLsScrollCtrl");
            } else {
                // A failed further page empties the list too, not just a failed reset. With
                // ingredientHasMore false, loading resumes with the next reset.
                ingredientLs.clear();
                ingredientTotal = 0;
                ingredientHasMore = false;
            }
            emit changed();
            done.resolve(answerHead(outcome));
        });
    return done.future();
}

Future<bool> StoreGoodsNotifier::ingredientDelete(qint64 id) {
    return storeGoodsEdit(
        this, api_.storeIngredientDelete(id), [this] { ingredientListGet({.isReset = true}); },
        [this] { ingredientListGet({.isReset = true}); });
}

Future<bool> StoreGoodsNotifier::ingredientsCateCreate(const QString& name) {
    const bool brand = brandScope();
    return lostCreates_.run(
        this,
        LostCreates::key(u"ingredientCategory", Json::object({{u"name"_s, Json(name)},
                                                              {u"storeId"_s, Json(storeId)},
                                                              {u"isStoreAddBrand"_s, Json(brand)}})),
        name, [this] { return goodsIngredientCateGet(); },
        [this, name] {
            // The entry for all is skipped, so a new category that happens to be named like its
            // label is not taken for one already created.
            return std::any_of(ingredientCateOpts.begin(), ingredientCateOpts.end(),
                               [&](const goods::FilterSubTabOpt& o) { return o.id != -1 && o.name == name; });
        },
        [this, name, brand](const CreateSent& sent) {
            api_.storeIngredientCateCreate(name, storeId, brand)
                .then(this, [this, name, sent](const ApiOutcome<BaseApiModelEx<BasePostModel>>& r) {
                    if (r.unknown()) {
                        // Read as the store holds them: the lost one may be there.
                        goodsIngredientCateGet();
                        return sent(false, true);
                    }
                    const auto* a = r.taken();
                    if (!a) return sent(false, false);
                    // The new category is added at the end of the options with the id from the
                    // answer, so it can be used at once without another read. An answer without an
                    // id gives 0.
                    const qint64 id = a->data ? a->data->id.value_or(0) : 0;
                    QList<goods::FilterSubTabOpt> options = ingredientCateOpts;
                    options.append({.name = name, .id = id, .isStore = false, .children = std::nullopt});
                    ingredientCateOpts = std::move(options);
                    emit changed();
                    sent(true, false);
                });
        });
}

Future<bool> StoreGoodsNotifier::ingredientCateUpdate(const QString& name, qint64 id) {
    return storeGoodsEdit(
        this, api_.storeIngredientCateUpdate(id, name), [this] { goodsIngredientCateGet(); },
        [this] { goodsIngredientCateGet(); });
}

Future<bool> StoreGoodsNotifier::ingredientCateDelete(qint64 id) {
    return storeGoodsEdit(
        this, api_.storeIngredientCateDelete(id), [this] { goodsIngredientCateGet(); },
        [this] { goodsIngredientCateGet(); });
}

// The new place is not worked out here; the options are read again and come in the order the
// back-end keeps.
Future<bool> StoreGoodsNotifier::ingredientCateUpStick(qint64 id) {
    return storeGoodsEdit(
        this, api_.storeIngredientCateUpStick(id), [this] { goodsIngredientCateGet(); },
        [this] { goodsIngredientCateGet(); });
}

// ---- product groups

Future<std::optional<BaseApiModel>> StoreGoodsNotifier::combinationListGet(CombinationListGetArgs args) {
    // As the goods list: a search or status asked meanwhile reads after it.
    if (args.isReset && combinationReads.busy()) return combinationReads.keep(std::move(args));
    // The third user of the shared paging: page and combinationHasMore are moved on by
    // storeGoodsPageTake() and reset here.
    if (!storeGoodsPageStart(args.isReset, combinationLoading, combinationPage, combinationHasMore))
        return Future<std::optional<BaseApiModel>>::ready(std::nullopt);
    combinationReads.begin();
    combinationLoading = true;
    if (args.keywords) combinationKeywords = *args.keywords;
    if (args.status) combinationStatus = *args.status;
    StoreCombinationLsReq query;
    query.name = combinationKeywords;
    query.page = combinationPage;
    query.pageSize = kPageSize;
    // -1 stands for every status and is not sent; the field is left unset instead.
    if (combinationStatus != -1) query.status = combinationStatus;
    Promise<std::optional<BaseApiModel>> done;
    api_.storeCombinationLsGet(query).then(
        this, [this, done, args](const ApiOutcome<BaseApiModelEx<GoodsCombinationListResp>>& outcome) {
            combinationLoading = false;
            const auto send = [this](const CombinationListGetArgs& next) { return combinationListGet(next); };
            if (combinationReads.end(this, send, done)) return;
            const auto* r = outcome.taken();
            if (r) {
                QList<GoodsCombinationListItem> rows = r->data ? r->data->list : QList<GoodsCombinationListItem>{};
                // The goods of each group are filed by group id before the rows are moved into the
                // list below, which would leave nothing to walk. Entries from earlier pages stay,
                // and a group read again replaces its own.
                for (const GoodsCombinationListItem& g : std::as_const(rows))
                    if (g.goodsInfo) combinationGoodsMap[g.id] = *g.goodsInfo;
                storeGoodsPageTake(combinationLs, std::move(rows), r->data ? r->data->count : 0, kPageSize,
                                   combinationPage, combinationHasMore);
                // An edit made far down the list reloads with keepOffset, so the cashier is not
                // thrown back to the top.
                if (args.isReset && !args.keepOffset) scrollTo(combinationLsScrollCtrl, 0, "combinationLsScrollCtrl");
            } else {
                combinationLs.clear();
                // The goods belong to the rows, so they are emptied together when a load fails.
                combinationGoodsMap.clear();
                combinationHasMore = false;
            }
            emit changed();
            done.resolve(answerHead(outcome));
        });
    return done.future();
}

Future<ApiOutcome<BaseApiModelEx<GoodsCombinationDetailModel>>> StoreGoodsNotifier::combinationDetailGet(qint64 id) {
    Promise<ApiOutcome<BaseApiModelEx<GoodsCombinationDetailModel>>> done;
    api_.storeCombinationDetailGet(id).then(
        this, [this, done, id](const ApiOutcome<BaseApiModelEx<GoodsCombinationDetailModel>>& outcome) {
            // A detail is newer than what the list brought, so it replaces the group's goods in
            // the map. The whole outcome is passed on, refusals and lost answers included, and a
            // failed read leaves the map alone.
            if (const auto* r = outcome.taken(); r && r->data) {
                combinationGoodsMap[id] = r->data->data.goodsInfo;
                emit changed();
            }
            done.resolve(outcome);
        });
    return done.future();
}

Future<std::optional<qint64>> StoreGoodsNotifier::combinationCreate(const GoodsCombinationStruct& group) {
    Promise<std::optional<qint64>> done;
    // Shared by the reread, the test and the sending. Empty means that no such group is known, 0
    // that one of that name exists or was created without a known id, and another value is the new
    // group's id.
    auto created = std::make_shared<std::optional<qint64>>();
    lostCreates_
        .run(
            this, LostCreates::key(u"combination", GoodsCombinationCreateReq{.data = group}.toJson()), group.name,
            // The groups of the name as the store holds them.
            [this, name = group.name, created] {
                StoreCombinationLsReq query;
                query.name = name;
                query.page = 1;
                query.pageSize = kPageSize;
                return api_.storeCombinationLsGet(query).map(
                    [created, name](const ApiOutcome<BaseApiModelEx<GoodsCombinationListResp>>& r) {
                        const auto* a = r.taken();
                        // Emptied before each look, so that a group found by an earlier read does
                        // not count when this one no longer shows it. The names are then compared
                        // in full, whatever else the name query may have matched.
                        created->reset();
                        if (a && a->data)
                            for (const GoodsCombinationListItem& g : a->data->list)
                                if (g.name == name) *created = 0;
                        return a != nullptr;
                    });
            },
            [created] { return created->has_value(); },
            [this, group, created](const CreateSent& sent) {
                api_.storeCombinationCreate({.data = group})
                    .then(this, [this, sent, created](const ApiOutcome<BaseApiModelEx<BasePostModel>>& r) {
                        if (r.refusal()) return sent(false, false);
                        // Search words and status are cleared, because a filter could hide the new
                        // group. This is done for a lost answer too, where the list may show
                        // whether the group exists.
                        combinationListGet({.isReset = true, .keywords = QString(), .status = -1});
                        const auto* a = r.taken();
                        if (!a) return sent(false, true);
                        toast(t().goods.storeGoods.notifier.toasts.newCreateSuccess);
                        *created = a->data ? a->data->id.value_or(0) : 0;
                        // Sent after the id is stored, because the final step reads created to
                        // build the result.
                        sent(true, false);
                    });
            })
        .then(this, [done, created](bool closed) { done.resolve(closed ? *created : std::nullopt); });
    return done.future();
}

namespace {

// A group's edit: once taken `then` runs. A lost answer may have been taken
// (a second save of a changed group is refused as stale): the cashier is told
// so and the list shows what the store holds.
Future<ApiOutcome<BaseApiModel>> storeGoodsGroupEdit(StoreGoodsNotifier* receiver,
                                                     const Future<ApiOutcome<BaseApiModel>>& call,
                                                     std::function<void()> then) {
    Promise<ApiOutcome<BaseApiModel>> done;
    // The receiver is held weakly and tested before the reload; the toast goes through the
    // navigator and does not need it.
    QPointer<StoreGoodsNotifier> self(receiver);
    call.then(receiver, [self, done, then](const ApiOutcome<BaseApiModel>& r) {
        // Unlike storeGoodsEdit() this passes the outcome itself to the caller, who can then tell
        // a refusal from a lost answer. A refusal causes no reload.
        if (r.taken()) then();
        if (r.unknown() && self) {
            if (auto* nav = Global::navigator(); nav && nav->hasState())
                nav->showToast(t().goods.storeGoods.notifier.toasts.changeUnknown);
            self->combinationListGet({.isReset = true, .keepOffset = true});
        }
        done.resolve(r);
    });
    return done.future();
}

}  // namespace

Future<ApiOutcome<BaseApiModel>> StoreGoodsNotifier::combinationUpdate(const GoodsCombinationStruct& group) {
    return storeGoodsGroupEdit(this, api_.storeCombinationUpdate({.data = group}), [this] {
        toast(t().goods.storeGoods.notifier.toasts.saveSuccess);
        combinationListGet({.isReset = true, .keepOffset = true});
    });
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsNotifier::combinationDelete(qint64 id) {
    return storeGoodsGroupEdit(this, api_.storeCombinationDelete(id), [this] {
        toast(t().goods.storeGoods.notifier.toasts.deleteSuccess);
        // Goes back to the top, whereas an update or a status change keeps the place.
        combinationListGet({.isReset = true});
    });
}

Future<ApiOutcome<BaseApiModel>> StoreGoodsNotifier::combinationStatusChange(qint64 id,
                                                                             std::optional<qint64> currentStatus) {
    // The button toggles: 1 becomes 0, while 0 and an unknown status become 1. The new status, not
    // the old one, picks the toast below.
    const qint64 status = currentStatus == 1 ? 0 : 1;
    return storeGoodsGroupEdit(this, api_.storeCombinationStatusChange({id}, status), [this, status] {
        toast(status == 1 ? t().goods.storeGoods.notifier.toasts.enableSuccess
                          : t().goods.storeGoods.notifier.toasts.disableSuccess);
        combinationListGet({.isReset = true, .keepOffset = true});
    });
}

// ---- sort mode

void StoreGoodsNotifier::setSortState(bool on) {
    // One map serves the goods, category and add-on modes, so entering or leaving a mode drops
    // whatever was recorded before. A save therefore calls this only after its requests were
    // taken.
    sortMap.clear();
    sortState = on;
    // Set before the load below, since the request and the reckoning of the next page both use it.
    goodsPageSize = on ? kSortPageSize : kPageSize;
    const auto first = std::find_if(goodsCateOpts.begin(), goodsCateOpts.end(),
                                    [](const goods::FilterSubTabOpt& o) { return o.id != -1; });
    // An order is kept per category, so sort mode needs a real one and takes the first whose id is
    // not -1. Leaving the mode, or having no categories, goes back to all.
    categoryId = on && first != goodsCateOpts.end() ? first->id : -1;
    // The filters are dropped so that the order covers the goods of the category and not just
    // those that matched a search.
    goodsKeywords.clear();
    goodsType = -1;
    goodsState = -1;
    // A first category with sub-categories is loaded when the goods tab
    // selects its first sub-category; without one the list loads here.
    if (first == goodsCateOpts.end() || !first->hasChildren() || !on) goodsListGet({.isReset = true});
    emit changed();
}

void StoreGoodsNotifier::setGoodsSort(qint64 position, qsizetype index) {
    // Tested before the rows are moved out of goodsLs: a return after that would leave the shown
    // list empty.
    if (index < 0 || index >= goodsLs.size()) return;
    QList<Json::Object> rows = std::move(goodsLs);
    sortMap.take(categoryId);  // unshare, so the move does not copy the rows
    storeGoodsMove(rows, position, index);
    goodsLs = std::move(rows);
    // The whole order is recorded, not the single move, so several moves in one category still
    // make one request when they are saved.
    sortMap.set(categoryId, goodsLs);
    emit changed();
}

void StoreGoodsNotifier::setBottom() {
    const bool brand = brandScope();
    QList<Json::Object> rows = goodsLs;
    // Brand rows carry their state in "status" (0 off sale), the store's own
    // in "disabled" (not 0 off sale).
    const bool moved = storeGoodsBottom(rows, [brand](const Json::Object& row) {
        // Both forms are turned into one status, 0 for off sale. In the store's own rows
        // "disabled" 1 gives 0 and goes down, and "disabled" 0 gives 1 and stays up. A brand row
        // without "status" counts as on sale.
        return brand ? storeGoodsRowInt(row, u"status", 1) : (storeGoodsRowInt(row, u"disabled", 1) != 0 ? 0 : 1);
    });
    // With no goods off sale nothing is recorded, so saving afterwards does not send an order that
    // was never changed.
    if (moved) {
        goodsLs = std::move(rows);
        sortMap.set(categoryId, goodsLs);
    }
    emit changed();
}

// Finds the first row of exactly this name among those loaded and scrolls its top edge into place,
// which works because the rows are equally high: index 12 lies at 12 * kRowHeight. If there is
// none, the list stays where it is.
void StoreGoodsNotifier::goodsPosition(const QString& name) {
    for (qsizetype i = 0; i < goodsLs.size(); ++i)
        if (storeGoodsRowText(goodsLs[i], u"name") == name)
            return scrollTo(goodsListScrollCtrl, int(i * kRowHeight), "goodsListScrollCtrl");
}

template <typename Rows>
Future<bool> StoreGoodsNotifier::saveOrders(const Rows& requests) {
    Promise<bool> done;
    // Saving without a change gives false, so the caller stays in sort mode and the toast says
    // why.
    if (requests.isEmpty()) {
        toast(t().goods.storeGoods.notifier.toasts.noSortChange);
        done.resolve(false);
        return done.future();
    }
    // One request after another, each group whatever the one before was
    // answered. "Saved" and the way out of sort mode follow only when every
    // group was taken: after a refusal (its toast is the client's) the
    // changes stay to be saved again instead of being dropped as saved.
    // An order sets the rows' places: one whose answer was lost may be saved
    // again, and the cashier is told so.
    auto step = std::make_shared<std::function<void(qsizetype, bool)>>();
    auto anyLost = std::make_shared<bool>(false);
    QPointer<StoreGoodsNotifier> self(this);
    *step = [self, requests, done, step, anyLost](qsizetype i, bool allTaken) {
        if (!self) return;
        // Reached after the last group. If the second of three was refused, the third has still
        // been sent and allTaken is false; no toast is added here. If the second was lost instead,
        // the cashier is told that the order is uncertain.
        if (i == requests.size()) {
            if (allTaken)
                self->toast(t().goods.storeGoods.notifier.toasts.saveSuccess);
            else if (*anyLost)
                self->toast(t().goods.storeGoods.notifier.toasts.sortUnknown);
            // Resolved before the function is emptied: it holds itself through step, and clearing
            // it breaks that circle and frees the requests. Nothing it captured may be used after
            // that.
            done.resolve(allTaken);
            *step = nullptr;
            return;
        }
        // The requests are functions, so a group is sent only when its turn comes and two orders
        // are never on their way at the same time.
        requests[i]().then(self, [step, i, allTaken, anyLost](const ApiOutcome<BaseApiModel>& r) {
            if (r.unknown()) *anyLost = true;
            (*step)(i + 1, allTaken && r.taken());
        });
    };
    (*step)(0, true);
    return done.future();
}

Future<bool> StoreGoodsNotifier::saveSort() {
    QList<std::function<Future<ApiOutcome<BaseApiModel>>()>> requests;
    for (qint64 key : sortMap.keys()) {
        // Picks the entries whose lists hold goods rows and passes over the other kinds that the
        // shared map can carry.
        const auto* rows = std::get_if<QList<Json::Object>>(sortMap.find(key));
        if (!rows) continue;
        QList<qint64> ids;
        // The place of an id in the list is its new place in the category. Rows without a
        // whole-number id are left out and do not leave a gap.
        for (const Json::Object& row : *rows)
            for (const auto& [k, v] : row)
                if (k == u"id" && v.isInt()) ids.append(v.toInt());
        requests.append([this, key, ids] { return api_.updateGoodsIdsSort(key, ids); });
    }
    Promise<bool> done;
    saveOrders(requests).then(this, [this, done](bool ok) {
        // Leaving the mode clears the map and reloads the goods. After a failure the map stays, so
        // the same orders can be sent again.
        if (ok) setSortState(false);
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::setCateSortState(bool on) {
    sortMap.clear();
    sortState = on;
    // Category sorting starts at the first level, for which -1 stands here; with another id the
    // children of that category are sorted.
    categoryId = -1;
    cateKeywords.clear();
    // The moves are made in goodsCateTree itself, so this read is also what discards unsaved ones
    // when the mode is left.
    goodsCateGet(true);
    emit changed();
}

QList<GoodsCategoryListStruct> StoreGoodsNotifier::cateSortRows() const {
    // Gives the level being sorted. An id that is no longer in the tree falls back to the first
    // level instead of an empty list.
    if (categoryId == -1) return goodsCateTree;
    for (const GoodsCategoryListStruct& c : goodsCateTree)
        if (c.id == categoryId) return c.children;
    return goodsCateTree;
}

// Works on a copy of the tree, so a refused move leaves tree, map and view untouched and the
// callback is not run. The map key is -1 for the first level and otherwise the parent's id, so
// each level is saved as an order of its own.
void StoreGoodsNotifier::setCateSort(qint64 position, qsizetype index, const std::function<void()>& callback) {
    QList<GoodsCategoryListStruct> tree = goodsCateTree;
    if (categoryId == -1) {
        if (!storeGoodsMove(tree, position, index)) return;
        sortMap.set(-1, tree);
    } else {
        auto it = std::find_if(tree.begin(), tree.end(), [this](const GoodsCategoryListStruct& c) { return c.id == categoryId; });
        if (it == tree.end() || !storeGoodsMove(it->children, position, index)) return;
        // Recorded while the iterator still belongs to this tree, before the tree is handed over
        // below.
        sortMap.set(categoryId, it->children);
    }
    goodsCateTree = std::move(tree);
    if (callback) callback();
}

void StoreGoodsNotifier::setCateBottom(const std::function<void()>& callback) {
    QList<GoodsCategoryListStruct> tree = goodsCateTree;
    auto status = [](const GoodsCategoryListStruct& c) { return c.status; };
    if (categoryId == -1) {
        // As with the goods, a level without a category of status 0 is left as it is and is not
        // recorded for saving.
        if (!storeGoodsBottom(tree, status)) return;
        sortMap.set(-1, tree);
        goodsCateTree = std::move(tree);
        if (callback) callback();
        return;
    }
    auto it = std::find_if(tree.begin(), tree.end(), [this](const GoodsCategoryListStruct& c) { return c.id == categoryId; });
    if (it == tree.end() || !storeGoodsBottom(it->children, status)) return;
    sortMap.set(categoryId, it->children);
    goodsCateTree = std::move(tree);
    if (callback) callback();
    emit changed();
}

Future<bool> StoreGoodsNotifier::saveCateSort() {
    QList<std::function<Future<ApiOutcome<BaseApiModel>>()>> requests;
    for (qint64 key : sortMap.keys()) {
        const auto* rows = std::get_if<QList<GoodsCategoryListStruct>>(sortMap.find(key));
        if (!rows) continue;
        QList<qint64> ids;
        for (const GoodsCategoryListStruct& c : *rows)
            if (c.id) ids.append(*c.id);
        // Unlike the goods' order, the ids go without the map's key: a category id already says
        // which level it belongs to.
        requests.append([this, ids] { return api_.batchSetDisplayOrder(ids); });
    }
    Promise<bool> done;
    saveOrders(requests).then(this, [this, done](bool ok) {
        // Reads the tree again as well, so the table then shows the order the store holds.
        if (ok) setCateSortState(false);
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::catePosition(const QString& name) {
    // Searches the level being sorted, not the flat rows of the table, so the index found fits the
    // rows on screen.
    const QList<GoodsCategoryListStruct> rows = cateSortRows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return scrollTo(goodsCateScrollCtrl, int(i * kRowHeight), "goodsCateScrollCtrl");
}

void StoreGoodsNotifier::setIngredientSortState(bool on) {
    sortMap.clear();
    sortState = on;
    const auto first = std::find_if(ingredientCateOpts.begin(), ingredientCateOpts.end(),
                                    [](const goods::FilterSubTabOpt& o) { return o.id != -1; });
    // Chosen before the load below, which takes its category from this field.
    ingredientCateId = on && first != ingredientCateOpts.end() ? first->id : -1;
    ingredientKeywords.clear();
    ingredientListGet({.isReset = true});
    emit changed();
}

void StoreGoodsNotifier::setIngredientSort(qint64 position, qsizetype index) {
    if (index < 0 || index >= ingredientLs.size()) return;
    QList<GoodsIngredientListStruct> rows = std::move(ingredientLs);
    // The same steps as setGoodsSort(): the recorded copy is taken out first, so moving a row does
    // not copy the shared list, and the changed one is put back under the same key.
    sortMap.take(ingredientCateId);
    storeGoodsMove(rows, position, index);
    ingredientLs = std::move(rows);
    sortMap.set(ingredientCateId, ingredientLs);
    emit changed();
}

Future<bool> StoreGoodsNotifier::saveIngredientSort() {
    QList<std::function<Future<ApiOutcome<BaseApiModel>>()>> requests;
    for (qint64 key : sortMap.keys()) {
        const auto* rows = std::get_if<QList<GoodsIngredientListStruct>>(sortMap.find(key));
        if (!rows) continue;
        QList<GoodsIngredientSetDisplayOrderItem> items;
        // Add-ons are sent with explicit places counted from 1, so the third row gets 3. That
        // differs from goods and categories, where the order of the ids alone says it.
        for (qsizetype i = 0; i < rows->size(); ++i)
            items.append({.displayOrder = i + 1, .id = (*rows)[i].id.value_or(0)});
        requests.append([this, items] { return api_.setIngredientDisplayOrder(items); });
    }
    Promise<bool> done;
    saveOrders(requests).then(this, [this, done](bool ok) {
        // Only after all groups were taken: leaving the mode clears the recorded orders and loads
        // the add-ons of all categories again.
        if (ok) setIngredientSortState(false);
        done.resolve(ok);
    });
    return done.future();
}

void StoreGoodsNotifier::ingredientPosition(const QString& name) {
    // Looks through the loaded add-ons only; the first exact match wins, and an unknown name
    // scrolls nowhere.
    for (qsizetype i = 0; i < ingredientLs.size(); ++i)
        if (ingredientLs[i].name == name)
            return scrollTo(ingredientLsScrollCtrl, int(i * kRowHeight), "ingredientLsScrollCtrl");
}

}  // namespace kelo

#include "moc_notifier_store_goods.cpp"
