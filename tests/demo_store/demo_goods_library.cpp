// The demo store's goods library: the brand's and the store's own catalogue
// (goods, two-level categories with pictures, specs and attributes with
// their values, add-ons with their categories, product groups), kept in the
// area "goodsLibrary" and changed by every edit, reorder and deletion.
//
// Each record carries its catalogue ("scope": "brand" or "store"); a list
// request names its catalogue with isStoreAddBrand. The add-on categories'
// list is answered here for the goods sale control too (its ids are those of
// the control's seed). Goods rows keep, beside
// what the lists answer, the categories, specs, attributes and add-ons that
// use them, so the linked-goods filters answer. A category name already used
// in its catalogue is refused (the store's one refused save), as is a
// category change sent with a stale version. Pictures of the seed and uploaded pictures are
// served from demo/images/ (uploads live for the run only).
#include "demo_order_steps.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// These codes go into DemoStore::refuse where the caller has to tell one refusal from another,
// such as a name already used or a version that has moved on. Plain faults in the input, such as
// an empty name, are refused with 400 instead.
constexpr qint64 kLibDuplicateName = 40901;
constexpr qint64 kLibStaleVersion = 40902;
constexpr qint64 kLibNotFound = 40401;
constexpr qint64 kLibNotImage = 40003;
// The back-end keeps pictures up to 10 MB.
constexpr qint64 kLibTooLarge = 40004;
// 10485760 bytes, compared in upload() with the size of the whole request body, so the multipart
// headers and boundaries count towards the limit along with the picture itself.
constexpr qsizetype kLibUploadLimit = 10 * 1024 * 1024;
// The storeId written into the rows of scope "store". Brand rows carry 0 in its place, except in
// the goods lists, where goodsRow() answers null for them.
constexpr qint64 kLibStoreId = 2001;

// Shared by the paths that upload() answers and the routes registered at the end of
// installGoodsLibraryRules(). The two have to agree, or an uploaded picture's path would lead to
// no handler.
const QString kLibImagePrefix = u"demo/images/goods-library/"_s;

// A request without the key compares unequal to "true" and so means the store's catalogue.
// Handlers for which a missing key means both catalogues read the key themselves instead of
// calling this.
bool libBrandScope(const fixture::RecordedRequest& r) { return r.queryValue(u"isStoreAddBrand") == u"true"; }
bool libBodyBrandScope(const Json& body) { return body[u"isStoreAddBrand"].toBool(); }
QString libScopeName(bool brand) { return brand ? u"brand"_s : u"store"_s; }
// A missing key and an empty value both come out as the empty string, which the list handlers take
// as "no name filter".
QString libQueryText(const fixture::RecordedRequest& r, QStringView key) { return r.queryValue(key).value_or(QString()); }
// The "ids" filter ("[12, 15]", as the area menu asks for its chosen rows);
// none when the query has no such key.
std::optional<QList<qint64>> libQueryIds(const fixture::RecordedRequest& r) {
    // Absent and empty differ here: without the key the result is nullopt and the callers skip the
    // filter, while "[]" gives an empty list, which matches no row at all.
    const std::optional<QString> text = r.queryValue(u"ids");
    if (!text) return std::nullopt;
    QList<qint64> ids;
    // remove() edits the string in place, so it works on a copy of the const text. "[12, 15]"
    // becomes "12, 15", is split into "12" and " 15", and trimmed() takes off the blank before the
    // conversion. A part that is no number turns into 0.
    for (const QString& part : QString(*text).remove(u'[').remove(u']').split(u',', Qt::SkipEmptyParts))
        ids << part.trimmed().toLongLong();
    return ids;
}
// A request whose key is missing or of another type than the back-end reads.
fixture::FixtureReply libMalformed(QStringView key, QStringView type) {
    // Both placeholders are filled in one arg() call, so a "%" sequence inside the key could not
    // be mistaken for the second one. For "data.id" the text reads 参数错误：data.id 应为整数.
    return DemoStore::refuse(400, u"参数错误：%1 应为%2"_s.arg(key, type));
}
// A saved spec's price: a number, or the text the editor typed.
double libSpecPrice(const Json& spec) {
    // The range checks and the price computations both go through this helper, so "12.5" typed as
    // text and 12.5 sent as a number are treated alike. Text that does not parse as a number
    // counts as 0.
    return spec[u"price"].isString() ? spec[u"price"].toString().toDouble() : spec[u"price"].toReal();
}
// The store takes a price from 0 to 99999.99 and no stock below 0.
bool libPriceOutOfRange(double price) { return price < 0 || price > 99999.99; }
// One wording for the price refusals of goods, add-ons and product group mark-ups, which all use
// libPriceOutOfRange().
const QString kLibPriceRange = u"商品价格需在0~99999.99之间"_s;
const QString kLibNegativeStock = u"库存不能小于0"_s;
// A linear search by integer value. The id lists kept in goods records (categoryIds, specIds,
// attributeIds, ingredientIds) and the ids sent with a reorder are both asked through it.
bool libHas(const Json& list, qint64 id) {
    for (const Json& v : list.toArray())
        if (v.toInt() == id) return true;
    return false;
}

// A small square picture of one colour with a lighter disc: enough to show
// that a category's picture loads.
QByteArray libPicture(QRgb colour) {
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(colour);
    {
        // The painter lives in a block of its own so that it is destroyed, and its painting on the
        // image ended, before the image is saved below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // White at an alpha of 120 out of 255 lets the background show through, so the disc comes
        // out as a lighter tint of whatever colour was passed in.
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawEllipse(QRect(30, 30, 60, 60));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() to a device needs it open for writing. The buffer writes straight into bytes,
    // which therefore holds the finished PNG when the function returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds the handlers of the goods library for one DemoStore. The catalogue itself lives in the
// store's area, and this object adds just the uploaded pictures and the custom items. The handlers
// follow one pattern: read the body, refuse what does not fit, edit the lists in place, call
// store_.changed(), answer. The lookup helpers return pointers into those lists, so a pointer must
// not be used after its list has grown or shrunk.
class GoodsLibraryArea {
public:
    explicit GoodsLibraryArea(DemoStore& store) : store_(store) {}

    Json& area() { return store_.area(u"goodsLibrary"); }
    // Creates the list as an empty array on first use, so callers can loop over it or append
    // without testing for it. The returned reference points into the stored area, and edits
    // through it are edits of the catalogue.
    Json& listOf(QStringView key) {
        if (!area().find(key)) area().set(key.toString(), Json::array());
        return *area().find(key);
    }

    // Fills the area from the seed data. It has to run before anything calls listOf(u"goods"):
    // that call would create an empty list, and the check below would then take the area as
    // already filled.
    void seed() {
        // Tests for the key, not for its content. A library whose goods have all been deleted
        // keeps an empty array here and is not filled again, so earlier edits stand.
        if (area().find(u"goods")) return;
        const Json seed = store_.seedData(u"goods_library.json"_s, u"demo/seed/goods-library");
        // The seed keeps the categories apart by catalogue, while the area keeps them in one
        // array, brand first and then store, told apart by "scope". Children stay nested inside
        // their primary.
        Json categories = Json::array();
        for (const bool brand : {true, false}) {
            // Numbering starts anew for each catalogue, and childOrder below does so for each
            // primary: two brand primaries get 1 and 2, and the first store primary gets 1 again.
            qint64 order = 0;
            for (Json c : seed[u"categories"][libScopeName(brand)].toArray()) {
                Json children = Json::array();
                qint64 childOrder = 0;
                for (Json child : c[u"children"].toArray()) {
                    // Children are completed before their parent is stored, as they take the
                    // parent's id from it. The loops work on copies, so the seed value is left as
                    // it was read.
                    child.set(u"parentId"_s, c[u"id"]);
                    child.set(u"level"_s, Json(2));
                    child.set(u"thumb"_s, Json(u""_s));
                    child.set(u"isMustSelect"_s, Json(0));
                    child.set(u"displayOrder"_s, Json(++childOrder));
                    child.set(u"scope"_s, Json(libScopeName(brand)));
                    child.set(u"version"_s, Json(1));
                    children.append(std::move(child));
                }
                // The children array is put back even when it is empty. allCategories(),
                // categoryOrder() and categoryDelete() dereference find(u"children") without a
                // test, so a primary must have this key.
                c.set(u"children"_s, std::move(children));
                // parentId 0 together with level 1 marks a primary; its children have level 2 and
                // the primary's id. The tree goes no deeper than that.
                c.set(u"parentId"_s, Json(0));
                c.set(u"level"_s, Json(1));
                c.set(u"displayOrder"_s, Json(++order));
                c.set(u"scope"_s, Json(libScopeName(brand)));
                c.set(u"version"_s, Json(1));
                categories.append(std::move(c));
            }
        }
        area().set(u"categories"_s, std::move(categories));
        // These lists are taken over as the seed has them, unlike the categories. Their records
        // must therefore bring the fields the handlers read, such as "scope", the ids and, for
        // specs and attributes, a "children" array.
        for (const char16_t* key : {u"goods", u"specs", u"attributes", u"ingredientCategories", u"ingredients",
                                    u"combinations"})
            area().set(QString::fromUtf16(key), seed[key]);
        store_.changed();
    }

    // One named counter serves categories, goods, specs, attributes, add-ons and product groups,
    // so two records created here do not share an id even when they are of different kinds.
    qint64 nextId() { return store_.nextId(u"goodsLibraryId", 9001); }
    QString now() const { return storeTime(store_); }

    // ---- categories

    // Every category of the catalogue, primaries and children, by pointer.
    QList<Json*> allCategories(const QString& scope) {
        // Each primary is followed directly by its children. The pointers lead into the stored
        // arrays and can be used to edit a record, but have to be fetched again after a category
        // is added or removed.
        QList<Json*> out;
        for (Json& c : listOf(u"categories").toArray()) {
            if (textOf(c, u"scope") != scope) continue;
            out << &c;
            for (Json& child : c.find(u"children")->toArray()) out << &child;
        }
        return out;
    }
    // Searches both catalogues, brand first, and primaries as well as children, so callers need to
    // know neither the scope nor the level of an id. Returns nullptr when no category has it.
    Json* category(qint64 id) {
        for (const bool brand : {true, false})
            for (Json* c : allCategories(libScopeName(brand)))
                if (intOf(*c, u"id") == id) return c;
        return nullptr;
    }
    // Counts goods that name this very category; the bool of libHas() adds 0 or 1. Goods filed
    // under a child alone are not counted for its primary, whereas inCategory() does look into the
    // children.
    qint64 goodsNumOf(qint64 id) {
        qint64 n = 0;
        for (const Json& g : listOf(u"goods").toArray()) n += libHas(g[u"categoryIds"], id);
        return n;
    }
    // Builds a row with its nested rows by calling itself for the children. goodsNum is counted
    // anew for each answer instead of being stored, so it follows every goods save and deletion
    // without upkeep.
    Json categoryRow(const Json& c) {
        Json children = Json::array();
        for (const Json& child : c[u"children"].toArray()) children.append(categoryRow(child));
        return Json::object({{u"createTime"_s, Json(u"2026-01-01 09:00:00"_s)},
                             {u"describe"_s, Json(u""_s)},
                             {u"displayOrder"_s, c[u"displayOrder"]},
                             {u"goodsNum"_s, Json(goodsNumOf(intOf(c, u"id")))},
                             {u"id"_s, c[u"id"]},
                             {u"isMustSelect"_s, Json(intOf(c, u"isMustSelect"))},
                             {u"name"_s, c[u"name"]},
                             {u"status"_s, Json(intOf(c, u"status"))},
                             {u"storeId"_s, Json(textOf(c, u"scope") == u"store" ? kLibStoreId : 0)},
                             {u"thumb"_s, Json(textOf(c, u"thumb"))},
                             {u"level"_s, c[u"level"]},
                             {u"parentId"_s, c[u"parentId"]},
                             {u"firstChild"_s, Json()},
                             {u"children"_s, std::move(children)}});
    }
    fixture::FixtureReply categoryList(const fixture::RecordedRequest& r) {
        const QString scope = libScopeName(libBrandScope(r));
        const QString name = libQueryText(r, u"name");
        Json list = Json::array();
        for (const Json& c : listOf(u"categories").toArray()) {
            if (textOf(c, u"scope") != scope) continue;
            Json row = categoryRow(c);
            // A primary whose own name matches keeps all its children. Otherwise it stays just as
            // the holder of its matching children: with a primary A holding B1 and C1, a search
            // for "B" answers A with B1 alone, and a search for "A" answers A with both.
            if (!name.isEmpty() && !textOf(c, u"name").contains(name)) {
                Json kept = Json::array();
                for (const Json& child : row[u"children"].toArray())
                    if (textOf(child, u"name").contains(name)) kept.append(child);
                // Neither the primary nor one of its children matches, so the whole branch is left
                // out and does not add to the count.
                if (kept.size() == 0) continue;
                row.set(u"children"_s, std::move(kept));
            }
            list.append(std::move(row));
        }
        // The members of a braced list are evaluated from left to right, so the size is read
        // before the list is moved away. Swapping the two would answer a count taken from a
        // moved-from list. The count is that of the primaries, not of their children.
        return DemoStore::ok(Json::object({{u"count"_s, Json(list.size())}, {u"list"_s, std::move(list)}}));
    }
    // Answers a flat list for choosing from, each primary followed by its children, without
    // paging. The ids filter narrows it to the rows asked for.
    fixture::FixtureReply categorySelector(const fixture::RecordedRequest& r) {
        Json list = Json::array();
        const std::optional<QList<qint64>> ids = libQueryIds(r);
        // "showBrand" adds the brand's categories to the store's own.
        QList<Json*> shown = allCategories(libScopeName(libBrandScope(r)));
        // The brand's categories go in front of the store's. The flag is ignored when the brand's
        // catalogue was asked for, as the list would then hold the brand's categories twice.
        if (!libBrandScope(r) && r.queryValue(u"showBrand") == u"true") shown = allCategories(libScopeName(true)) + shown;
        for (Json* c : shown) {
            if (ids && !ids->contains(intOf(*c, u"id"))) continue;
            list.append(Json::object({{u"createTime"_s, Json(u"2026-01-01 09:00:00"_s)}, {u"id"_s, (*c)[u"id"]},
                                      {u"isMustSelect"_s, Json(intOf(*c, u"isMustSelect"))}, {u"name"_s, (*c)[u"name"]},
                                      {u"status"_s, Json(intOf(*c, u"status"))}}));
        }
        return DemoStore::ok(Json::object({{u"list"_s, std::move(list)}}));
    }
    // The single category as the editing side reads it. It includes the version, which
    // categoryUpdate() compares when it is sent back.
    Json categoryRecord(const Json& c) {
        return Json::object({{u"describe"_s, Json(u""_s)}, {u"id"_s, c[u"id"]},
                             {u"isMustSelect"_s, Json(intOf(c, u"isMustSelect"))}, {u"name"_s, c[u"name"]},
                             {u"status"_s, Json(intOf(c, u"status"))},
                             {u"storeId"_s, Json(textOf(c, u"scope") == u"store" ? kLibStoreId : 0)},
                             {u"thumb"_s, Json(textOf(c, u"thumb"))}, {u"putOnType"_s, Json(0)},
                             {u"banner"_s, Json::array()}, {u"putOnDiyTime"_s, Json::array()},
                             {u"version"_s, c[u"version"]}, {u"parentId"_s, c[u"parentId"]},
                             {u"level"_s, c[u"level"]}});
    }
    fixture::FixtureReply categoryGet(const fixture::RecordedRequest& r) {
        const Json* c = category(queryInt(r, u"id", 0));
        if (!c) return DemoStore::refuse(kLibNotFound, u"分类不存在"_s);
        return DemoStore::ok(Json::object({{u"data"_s, categoryRecord(*c)}}));
    }
    // Primaries and children of a catalogue share one set of names, so a child cannot be called
    // like any primary there. The same name in the other catalogue does not matter. exceptId
    // leaves out the category being saved; a new one passes 0.
    bool nameTaken(const QString& scope, const QString& name, qint64 exceptId) {
        for (Json* c : allCategories(scope))
            if (textOf(*c, u"name") == name && intOf(*c, u"id") != exceptId) return true;
        return false;
    }
    fixture::FixtureReply categoryCreate(const fixture::RecordedRequest& r) {
        // data below is a reference into this value, so the body has to be kept in a variable for
        // as long as data is used.
        const Json body = DemoStore::body(r);
        const Json& data = body[u"data"];
        const QString scope = libScopeName(libBodyBrandScope(body));
        const QString name = textOf(data, u"name");
        if (name.isEmpty()) return DemoStore::refuse(400, u"请填写分类名称"_s);
        if (nameTaken(scope, name, 0)) return DemoStore::refuse(kLibDuplicateName, u"分类名称已存在"_s);
        // The number is drawn before the parent is checked, so a refused parent uses one up. Ids
        // are distinct, but not without gaps.
        const qint64 id = nextId();
        const qint64 parent = intOf(data, u"parentId");
        Json c = Json::object({{u"id"_s, Json(id)}, {u"name"_s, Json(name)}, {u"thumb"_s, Json(textOf(data, u"thumb"))},
                               {u"status"_s, Json(intOf(data, u"status"))},
                               {u"isMustSelect"_s, Json(intOf(data, u"isMustSelect"))},
                               {u"children"_s, Json::array()}, {u"parentId"_s, Json(parent)},
                               {u"level"_s, Json(parent > 0 ? 2 : 1)}, {u"scope"_s, Json(scope)},
                               {u"version"_s, Json(1)}});
        if (parent > 0) {
            Json* p = category(parent);
            // A parent has to exist and be a primary itself. Accepting a child here would open a
            // third level, which allCategories() does not walk, and the new category could not be
            // found again.
            if (!p || intOf(*p, u"level") != 1) return DemoStore::refuse(400, u"请选择一级分类"_s);
            // A child goes to the end of its primary: with three children there, the new one gets
            // 4.
            c.set(u"displayOrder"_s, Json((*p)[u"children"].size() + 1));
            p->find(u"children")->append(std::move(c));
        } else {
            // The array holds the primaries of both catalogues, so five brand and three store
            // primaries give the new one 9. The lists answer in array order; displayOrder is a
            // number carried beside it.
            c.set(u"displayOrder"_s, Json(listOf(u"categories").size() + 1));
            listOf(u"categories").append(std::move(c));
        }
        store_.changed();
        return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
    }
    // The category is found by its id, whichever catalogue holds it: the
    // update always says isStoreAddBrand false.
    fixture::FixtureReply categoryUpdate(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const Json& data = body[u"data"];
        // The types are checked before any value is read, so a request of the wrong shape is
        // answered with the name of the offending key and not with a misleading "not found".
        if (!data.isObject()) return libMalformed(u"data", u"对象");
        if (!data[u"id"].isInt()) return libMalformed(u"data.id", u"整数");
        if (!body[u"isStoreAddBrand"].isBool()) return libMalformed(u"isStoreAddBrand", u"布尔值");
        Json* c = category(intOf(data, u"id"));
        if (!c) return DemoStore::refuse(kLibNotFound, u"分类不存在"_s);
        // A version that was not sent, or is not a number, skips the check. Otherwise it must
        // equal the stored one: after somebody else's save moved it from 2 to 3, a save still
        // carrying 2 is refused.
        if (data[u"version"].isNumber() && intOf(data, u"version") != intOf(*c, u"version"))
            return DemoStore::refuse(kLibStaleVersion, u"分类已被修改，请刷新后重试"_s);
        const QString name = textOf(data, u"name");
        // The scope comes from the stored record and not from the request. The category's own id
        // is excepted, so saving it with its name unchanged is not taken for a duplicate.
        if (nameTaken(textOf(*c, u"scope"), name, intOf(*c, u"id")))
            return DemoStore::refuse(kLibDuplicateName, u"分类名称已存在"_s);
        c->set(u"name"_s, Json(name));
        c->set(u"status"_s, Json(intOf(data, u"status")));
        // The picture and the must-select flag are taken over for primaries alone. A child keeps
        // the values it has, whatever the request says about them.
        if (intOf(*c, u"level") == 1) {
            c->set(u"thumb"_s, Json(textOf(data, u"thumb")));
            c->set(u"isMustSelect"_s, Json(intOf(data, u"isMustSelect")));
        }
        // Raised as part of each accepted save, which is what makes the version check above refuse
        // a save begun from the earlier state.
        c->set(u"version"_s, Json(intOf(*c, u"version") + 1));
        store_.changed();
        return DemoStore::ok(Json::object({{u"id"_s, (*c)[u"id"]}}));
    }
    fixture::FixtureReply categoryDelete(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        const Json* c = category(id);
        if (!c) return DemoStore::refuse(kLibNotFound, u"分类不存在"_s);
        // A primary has to be emptied first, so no child is left with a parentId that leads
        // nowhere. categoryOrder() relies on this when it dereferences a child's parent.
        if ((*c)[u"children"].size() > 0) return DemoStore::refuse(400, u"请先删除二级分类"_s);
        if (goodsNumOf(id) > 0) return DemoStore::refuse(400, u"分类下有商品，不能删除"_s);
        // The id sits either in one primary's children or among the primaries. Both places are
        // swept, so the level need not be known. The pointer c must not be used from here on, as
        // its element may be gone.
        for (Json& top : listOf(u"categories").toArray()) std::erase_if(top.find(u"children")->toArray(), [id](const Json& x) { return intOf(x, u"id") == id; });
        std::erase_if(listOf(u"categories").toArray(), [id](const Json& x) { return intOf(x, u"id") == id; });
        store_.changed();
        return DemoStore::ok();
    }
    // The ids of one level (the primaries of a catalogue, or one primary's
    // children) in their new order.
    fixture::FixtureReply categoryOrder(const fixture::RecordedRequest& r) {
        // Copied out of the parsed body, so the list stays alive through the lookups and the
        // renumbering below.
        const Json ids = DemoStore::body(r)[u"ids"];
        if (ids.size() == 0) return DemoStore::ok();
        // The first id alone decides which array is reordered. Ids of another level or of another
        // primary are not found in that array and are passed over by reorder().
        const Json* first = category(ids.at(0).toInt());
        if (!first) return DemoStore::refuse(kLibNotFound, u"分类不存在"_s);
        // For primaries this is the array of both catalogues. That does no damage to the other
        // one, because reorder() moves items just among the places that the listed ids hold.
        Json* level = intOf(*first, u"level") == 1 ? &listOf(u"categories") : category(intOf(*first, u"parentId"))->find(u"children");
        reorder(level->toArray(), ids, u"id");
        // Renumbers the listed categories alone, from 1 in their new order. Categories left out of
        // the request keep the number they had.
        qint64 order = 0;
        for (Json& c : level->toArray())
            if (libHas(ids, intOf(c, u"id"))) c.set(u"displayOrder"_s, Json(++order));
        store_.changed();
        return DemoStore::ok();
    }
    // Puts the items whose `key` is among `ids` into the places they hold,
    // in the order of `ids`; the others stay where they are.
    static void reorder(Json::Array& items, const Json& ids, QStringView key) {
        // Gathered in ascending order, so the first id sent gets the foremost of these places.
        // With items 1, 2, 3, 4 and ids [4, 1], the places are 0 and 3, and the result is 4, 2, 3,
        // 1.
        QList<qsizetype> places;
        std::map<qint64, Json> byId;
        for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
            const qint64 id = intOf(items[size_t(i)], key);
            if (libHas(ids, id)) {
                places << i;
                // A copy, since the item's place may be overwritten before the item itself has
                // been put down.
                byId[id] = items[size_t(i)];
            }
        }
        qsizetype n = 0;
        for (const Json& id : ids.toArray()) {
            auto it = byId.find(id.toInt());
            // An id that matches no item is skipped without using up a place, so the remaining
            // ones still fill the places without a hole.
            if (it == byId.end() || n >= places.size()) continue;
            items[size_t(places[n++])] = it->second;
            // Taken out once placed, so an id sent twice is not found the second time and cannot
            // put the same item into two places.
            byId.erase(it);
        }
    }

    // ---- goods

    bool typeMatches(const Json& g, qint64 type) {
        // 100 and 101 are not stored types: they split the goods of type 0 into those without and
        // those with specs. An item of type 0 with hasSpec 1 matches 101 and not 100. Any other
        // value, including the -1 of a request without a type, lets everything through.
        switch (type) {
        case 100: return intOf(g, u"type") == 0 && intOf(g, u"hasSpec") == 0;
        case 101: return intOf(g, u"type") == 0 && intOf(g, u"hasSpec") == 1;
        case 1:
        case 2: return intOf(g, u"type") == type;
        default: return true;
        }
    }
    // Goods filed under a child belong to its primary as well, so filtering by a primary shows the
    // goods of its whole branch. For an id that is no category, the direct match is all that
    // counts.
    bool inCategory(const Json& g, qint64 id) {
        if (libHas(g[u"categoryIds"], id)) return true;
        const Json* c = category(id);
        if (!c) return false;
        for (const Json& child : (*c)[u"children"].toArray())
            if (libHas(g[u"categoryIds"], intOf(child, u"id"))) return true;
        return false;
    }
    Json goodsRow(const Json& g) {
        // Works on a copy, as the keys removed next are the links that the filters and the counts
        // need in the stored record.
        Json row = g;
        for (const char16_t* key : {u"scope", u"categoryIds", u"specIds", u"attributeIds", u"ingredientIds"}) row.remove(key);
        row.set(u"storeId"_s, textOf(g, u"scope") == u"store" ? Json(kLibStoreId) : Json());
        return row;
    }
    // Serves two lists. The private one holds the store's own goods and goes by "disabled", where
    // 0 means on; the other one goes by "status", where 1 means on. The filters all have to match
    // at once, and paging comes last.
    fixture::FixtureReply goodsList(const fixture::RecordedRequest& r, bool privateList) {
        const std::optional<QString> scopeKey = r.queryValue(u"isStoreAddBrand");
        const qint64 categoryId = queryInt(r, u"categoryId", -1);
        // The pickers ask for a kind as "type[]" (one goods type), the library's tabs as "type".
        const qint64 type = queryInt(r, u"type", queryInt(r, u"type[]", -1));
        // The name of the key changes with the list, and so does the stored field it is compared
        // with further down. -1 stands for "not asked", as with the other numeric filters.
        const qint64 status = queryInt(r, privateList ? u"disabled" : u"status", -1);
        const QString name = libQueryText(r, u"name");
        const std::optional<QList<qint64>> ids = libQueryIds(r);
        Json rows = Json::array();
        qint64 on = 0, off = 0;
        for (const Json& g : listOf(u"goods").toArray()) {
            const bool store = textOf(g, u"scope") == u"store";
            if (privateList && !store) continue;
            // In the general list isStoreAddBrand=true leaves the brand's goods alone; with any
            // other value, or without the key, the goods of both catalogues are shown.
            if (!privateList && scopeKey == u"true" && store) continue;
            if (categoryId != -1 && !inCategory(g, categoryId)) continue;
            if (!typeMatches(g, type)) continue;
            if (!name.isEmpty() && !textOf(g, u"name").contains(name)) continue;
            if (ids && !ids->contains(intOf(g, u"id"))) continue;
            // The linked-goods filters: a spec value, an attribute value or an add-on id is looked
            // up in the list of the same kind in the record. When several are sent, the goods must
            // be linked to all of them.
            bool linked = true;
            for (const auto& [filter, key] : {std::pair{u"specId", u"specIds"}, {u"attributeId", u"attributeIds"},
                                              {u"ingredientId", u"ingredientIds"}}) {
                const qint64 id = queryInt(r, filter, -1);
                if (id != -1 && !libHas(g[key], id)) linked = false;
            }
            if (!linked) continue;
            const qint64 own = intOf(g, privateList ? u"disabled" : u"status");
            // Applied before the counting below, so with a status filter the on and off counts
            // cover just the goods of that status.
            if (status != -1 && own != status) continue;
            (privateList ? own == 0 : own == 1) ? ++on : ++off;
            rows.append(goodsRow(g));
        }
        // The page is cut out after the loop, so on and off have counted all matching goods and
        // not merely those of the page. Without parameters it is page 1 with 20 rows.
        Json page = pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20));
        if (privateList)
            page.set(u"disabledStautsCount"_s,
                     Json::object({{u"disabled"_s, Json(off)}, {u"enable"_s, Json(on)}, {u"total"_s, Json(on + off)}}));
        else
            page.set(u"statusNum"_s, Json::object({{u"putawayNum"_s, Json(on)}, {u"soldOutNum"_s, Json(0)}}));
        // count, then the counts, then list, as the back-end writes them.
        Json out = Json::object({{u"count"_s, page[u"count"]}});
        out.set(privateList ? u"disabledStautsCount"_s : u"statusNum"_s,
                page[privateList ? u"disabledStautsCount" : u"statusNum"]);
        out.set(u"list"_s, page[u"list"]);
        return DemoStore::ok(std::move(out));
    }
    // Returns nullptr for an unknown id. The pointer is good until goods are added or deleted.
    Json* goods(qint64 id) {
        for (Json& g : listOf(u"goods").toArray())
            if (intOf(g, u"id") == id) return &g;
        return nullptr;
    }
    fixture::FixtureReply goodsDelete(const fixture::RecordedRequest& r) {
        const Json entries = DemoStore::body(r)[u"data"];  // held: the loop must not outlive the body
        for (const Json& entry : entries.toArray()) {
            const qint64 id = intOf(entry, u"goodsId");
            const Json* g = goods(id);
            // Brand goods are refused here just like unknown ones, since this request deletes the
            // store's own goods.
            if (!g || textOf(*g, u"scope") != u"store") return DemoStore::refuse(kLibNotFound, u"商品不存在"_s);
            std::erase_if(listOf(u"goods").toArray(), [id](const Json& x) { return intOf(x, u"id") == id; });
        }
        store_.changed();
        return DemoStore::ok();
    }
    // Reorders the goods in the one list of both catalogues; those not named keep their places.
    // The parsed body is a temporary, but it lives until the full expression ends and therefore
    // through the call of reorder().
    fixture::FixtureReply goodsOrder(const fixture::RecordedRequest& r) {
        reorder(listOf(u"goods").toArray(), DemoStore::body(r)[u"goodsIds"], u"id");
        store_.changed();
        return DemoStore::ok();
    }
    // The goods item in full, as the editor reads it.
    fixture::FixtureReply goodsGet(const fixture::RecordedRequest& r) {
        const Json* g = goods(queryInt(r, u"id", 0));
        if (!g) return DemoStore::refuse(kLibNotFound, u"商品不存在"_s);
        // An item saved by the goods editor comes back as it was saved.
        if ((*g)[u"detail"].isObject()) return DemoStore::ok(Json::object({{u"data"_s, (*g)[u"detail"]}}));
        // The record in full, as the goods editor shows every state of it:
        // unit, channels and booking stock; the specs with their prices
        // (the lowest to the highest), stock, codes and packaging fee (a
        // weighed item's barcode of 7 and PLU of 4 digits); the attribute
        // and add-on groups of the item's values; a set meal's fixed items
        // and product groups (79 has no detail: the demo refuses it).
        const qint64 id = intOf(*g, u"id");
        const qint64 type = intOf(*g, u"type");
        const bool weighed = type == 2;
        const double lowest = realOf(*g, u"minPrice");
        // Guards against a record whose maxPrice is missing or below its minPrice: the spread of
        // prices further down then stays flat instead of running backwards.
        const double highest = std::max(lowest, realOf(*g, u"maxPrice"));
        // Builds one spec row from the item's id and a running number, so the same item answers
        // the same codes each time. n is 0 for the sole row of goods without specs and counts from
        // 1 for the values of a spec group.
        auto specRow = [&](const QString& name, qint64 optionId, double price, int n) -> Json {
            // Two numbers written one after the other, not added: id 12 with n 1 gives "121",
            // which makes the goods code "G121".
            const QString serial = QString::number(id) + QString::number(n);
            // A weighed item's code is "2" and the id padded to six digits, so id 12 gives
            // 2000012. For others the serial is padded to 11 digits behind "69": serial 121 gives
            // 6900000000121. Padding does not shorten, so a longer id makes a longer code.
            const QString barcode = weighed ? QString(u"2"_s + QString::number(id).rightJustified(6, u'0'))
                                            : QString(u"69"_s + serial.rightJustified(11, u'0'));
            // n also sets the stock: the row with n 0 has stock 0 and stockType 0, and the second
            // value has 100 and stockType 1. The first value is the recommended one. The PLU uses
            // the last four digits of the id, so id 12 gives "0012".
            return Json::object({{u"costPrice"_s, Json(price / 2)}, {u"goodsCode"_s, Json(QString(u"G"_s + serial))},
                                 {u"isFullOfNextDay"_s, Json(1)}, {u"name"_s, Json(name)}, {u"optionId"_s, Json(optionId)},
                                 {u"packingFee"_s, Json(type == 0 ? 1.0 : 0.0)}, {u"price"_s, Json(price)},
                                 {u"productSn"_s, Json(barcode)},
                                 {u"stock"_s, Json(n == 0 ? 0.0 : 50.0 * n)}, {u"stockType"_s, Json(n == 0 ? 0 : 1)},
                                 {u"weight"_s, Json(weighed ? 1.0 : 250.0)}, {u"weightUnit"_s, Json(weighed ? 3 : 0)},
                                 {u"recommend"_s, Json(n == 1 ? 1 : 0)},
                                 {u"pluCode"_s, Json(weighed ? QString::number(id % 10000).rightJustified(4, u'0') : QString())},
                                 {u"thumb"_s, Json(QString())}});
        };
        // Starts out as goods without specs: an empty specStruct and one row at the lowest price.
        // Both are replaced below when the item has spec values. Fields the seed may leave out get
        // a default here, such as 份 for the unit and channels 1 and 2.
        Json record = Json::object({{u"categoryList"_s, (*g)[u"categoryIds"]}, {u"hasSpec"_s, Json(intOf(*g, u"hasSpec"))},
                                    {u"id"_s, (*g)[u"id"]}, {u"markExpiryDateType"_s, Json(0)}, {u"name"_s, (*g)[u"name"]},
                                    {u"specStruct"_s, Json::array()}, {u"status"_s, Json(intOf(*g, u"status"))},
                                    {u"thumb"_s, Json(textOf(*g, u"thumb"))}, {u"type"_s, Json(type)},
                                    {u"saleMethod"_s, Json(intOf(*g, u"saleMethod"))},
                                    {u"saleChannel"_s, (*g)[u"saleChannel"].isArray() ? (*g)[u"saleChannel"] : Json::array({Json(1), Json(2)})},
                                    {u"isTempGoods"_s, Json(false)},
                                    {u"isTimePriceGoods"_s, Json(intOf(*g, u"isTimePriceGoods"))},
                                    {u"unit"_s, Json(textOf(*g, u"unit").isEmpty() ? u"份"_s : textOf(*g, u"unit"))},
                                    {u"underlinedPrice"_s, Json(type == 1 ? highest + 10 : 0.0)},
                                    {u"bookingInitialStock"_s, Json(intOf(*g, u"bookingInitialStock"))},
                                    {u"bookingIsFullOfNextDay"_s, Json(intOf(*g, u"bookingIsFullOfNextDay"))},
                                    {u"spec"_s, Json::array({specRow(QString(), 0, lowest, 0)})}});
        Json values = Json::array(), rows = Json::array();
        qint64 groupId = 0;
        QString groupName;
        // Finds the spec group by way of the item's values, since the record keeps value ids and
        // no group id. groupId stays 0 when nothing matches, and the group seen last gives its id
        // and name.
        for (const Json& group : listOf(u"specs").toArray())
            for (const Json& v : group[u"children"].toArray())
                if (libHas((*g)[u"specIds"], intOf(v, u"id"))) {
                    groupId = intOf(group, u"id");
                    groupName = textOf(group, u"name");
                    values.append(Json::object({{u"id"_s, v[u"id"]}, {u"parentId"_s, Json(groupId)}, {u"name"_s, v[u"name"]}, {u"recommend"_s, Json(0)}}));
                }
        if (groupId > 0) {
            // The first spec at the lowest price, the last at the highest.
            const qsizetype count = values.size();
            for (qsizetype n = 0; n < count; ++n) {
                // Spreads the prices evenly: three values between 10 and 16 cost 10, 13 and 16. A
                // single value takes the lowest price, which also keeps count - 1 from being a
                // divisor of 0.
                const double price = count == 1 ? lowest : lowest + (highest - lowest) * double(n) / double(count - 1);
                rows.append(specRow(textOf(values.at(n), u"name"), intOf(values.at(n), u"id"), price, int(n) + 1));
            }
            record.set(u"specStruct"_s, Json::array({Json::object({{u"id"_s, Json(groupId)}, {u"name"_s, Json(groupName)}, {u"values"_s, values}})}));
            record.set(u"spec"_s, rows);
        }
        Json attributes = Json::array();
        for (const Json& group : listOf(u"attributes").toArray()) {
            Json chosen = Json::array();
            // chosen is still empty when the first matching value is built, so that one is marked
            // as recommended. The same value becomes the group's default below.
            for (const Json& v : group[u"children"].toArray())
                if (libHas((*g)[u"attributeIds"], intOf(v, u"id")))
                    chosen.append(Json::object({{u"id"_s, v[u"id"]}, {u"parentId"_s, group[u"id"]}, {u"name"_s, v[u"name"]},
                                                {u"price"_s, Json()}, {u"recommend"_s, Json(chosen.size() == 0 ? 1 : 0)}}));
            if (chosen.size() == 0) continue;
            // The default id is read from chosen before chosen is moved into "values"; the
            // left-to-right evaluation of the braced list guarantees that order, so the two
            // members must not be swapped.
            attributes.append(Json::object({{u"defaultId"_s, chosen.at(0)[u"id"]}, {u"id"_s, group[u"id"]}, {u"name"_s, group[u"name"]},
                                            {u"values"_s, std::move(chosen)}}));
        }
        Json addOns = Json::array();
        for (const Json& category : listOf(u"ingredientCategories").toArray()) {
            Json chosen = Json::array();
            // An add-on knows its category, not the other way round, so the add-ons are searched
            // once per category. Those the item does not use are passed over, and a category
            // without a used one is left out of the answer.
            for (const Json& a : listOf(u"ingredients").toArray())
                if (intOf(a, u"categoryId") == intOf(category, u"id") && libHas((*g)[u"ingredientIds"], intOf(a, u"id")))
                    chosen.append(Json::object({{u"id"_s, a[u"id"]}, {u"parentId"_s, Json()}, {u"name"_s, a[u"name"]},
                                                {u"price"_s, Json(realOf(a, u"price"))}, {u"recommend"_s, Json(0)}}));
            if (chosen.size() == 0) continue;
            // Several of them, none or all, each at most twice; 0 on the wire is no upper limit.
            addOns.append(Json::object({{u"defaultId"_s, Json()}, {u"id"_s, category[u"id"]}, {u"ingredientMax"_s, Json(0)},
                                        {u"ingredientMin"_s, Json(0)}, {u"everyIngredientMax"_s, Json(2)},
                                        {u"everyIngredientLimit"_s, Json(false)}, {u"name"_s, category[u"name"]},
                                        {u"noShowPrice"_s, Json(false)}, {u"required"_s, Json(0)}, {u"values"_s, std::move(chosen)}}));
        }
        record.set(u"attributeList"_s, std::move(attributes));
        record.set(u"ingredientList"_s, std::move(addOns));
        if (type == 1) {
            Json fixed = Json::array();
            for (const Json& item : (*g)[u"fixedGoods"].toArray()) {
                // The fixed item may have been deleted since. of is then nullptr, and the entry
                // stays in the meal with a null name, price 0 and no picture.
                const Json* of = goods(intOf(item, u"goodsId"));
                QString optionName;
                // The value's name is looked up across all spec groups, as the entry holds nothing
                // but the value's id. It stays empty when no value has that id, as for an item
                // without specs.
                for (const Json& group : listOf(u"specs").toArray())
                    for (const Json& v : group[u"children"].toArray())
                        if (intOf(v, u"id") == intOf(item, u"optionId")) optionName = textOf(v, u"name");
                // A count that is missing or below 1 is answered as 1, so a fixed item cannot
                // appear with no pieces.
                fixed.append(Json::object({{u"goodsId"_s, item[u"goodsId"]}, {u"goodsName"_s, of ? (*of)[u"name"] : Json()},
                                           {u"num"_s, Json(std::max<qint64>(1, intOf(item, u"num")))}, {u"optionId"_s, Json(intOf(item, u"optionId"))},
                                           {u"optionName"_s, Json(optionName)}, {u"price"_s, Json(of ? realOf(*of, u"minPrice") : 0.0)},
                                           {u"thumb"_s, Json(of ? textOf(*of, u"thumb") : QString())}}));
            }
            record.set(u"fixedGoods"_s, std::move(fixed));
            record.set(u"optionalGoods"_s, (*g)[u"optionalGoods"].isArray() ? (*g)[u"optionalGoods"] : Json::array());
        }
        return DemoStore::ok(Json::object({{u"data"_s, std::move(record)}}));
    }
    // Saves a new or a changed goods item from the editor's data. Two things are kept: the row
    // that the lists and filters read, and under "detail" the data as it was sent, which
    // goodsGet() answers. A new item then goes on sale at once; a changed one waits for the
    // request that goodsSync() answers.
    fixture::FixtureReply goodsSave(const fixture::RecordedRequest& r, bool create) {
        const Json body = DemoStore::body(r);
        const Json& data = body[u"data"];
        if (textOf(data, u"name").trimmed().isEmpty()) return DemoStore::refuse(400, u"请输入商品名称"_s);
        const qint64 id = create ? nextId() : intOf(data, u"id");
        Json* g = create ? nullptr : goods(id);
        if (!create && !g) return DemoStore::refuse(kLibNotFound, u"商品不存在"_s);
        // All spec rows are checked before anything is written, so a refused save leaves the
        // stored goods as they were.
        for (const Json& s : data[u"spec"].toArray()) {
            if (libPriceOutOfRange(libSpecPrice(s))) return DemoStore::refuse(400, kLibPriceRange);
            if (s[u"stock"].toReal() < 0) return DemoStore::refuse(400, kLibNegativeStock);
        }
        // The list's price range spans the saved specs; its option filters
        // find the goods by the values it was saved with.
        std::optional<double> lowest, highest;
        Json specIds = Json::array(), attributeIds = Json::array(), ingredientIds = Json::array();
        for (const Json& s : data[u"spec"].toArray()) {
            const double price = libSpecPrice(s);
            // value_or() lets the first price start both bounds: prices 12, 9 and 15 give 9 and
            // 15. Starting from 0 instead would pin the lowest price to 0. Without spec rows both
            // stay empty and are stored as 0.
            lowest = std::min(lowest.value_or(price), price);
            highest = std::max(highest.value_or(price), price);
            // A row without specs has no option id, and leaving it out keeps a 0 from getting into
            // the ids that the spec filter searches.
            if (intOf(s, u"optionId") > 0) specIds.append(s[u"optionId"]);
        }
        // Flattens the chosen values of all groups into one id list per kind, which is the form
        // the linked-goods filters of goodsList() look through.
        for (const auto& [list, ids] : {std::pair{u"attributeList", &attributeIds}, {u"ingredientList", &ingredientIds}})
            for (const Json& group : data[list].toArray())
                for (const Json& v : group[u"values"].toArray()) ids->append(v[u"id"]);
        // The row is built from nothing on an update too, so a field of the old record lasts only
        // if it is set here or further down. Whoever adds a field to the records that the editor
        // does not send has to carry it over.
        Json row = Json::object({{u"id"_s, Json(id)}, {u"name"_s, data[u"name"]}, {u"thumb"_s, Json(textOf(data, u"thumb"))},
                                 {u"type"_s, Json(intOf(data, u"type"))}, {u"hasSpec"_s, Json(intOf(data, u"hasSpec"))},
                                 {u"minPrice"_s, Json(lowest.value_or(0.0))}, {u"maxPrice"_s, Json(highest.value_or(0.0))},
                                 {u"isTimePriceGoods"_s, Json(intOf(data, u"isTimePriceGoods"))},
                                 {u"saleMethod"_s, Json(intOf(data, u"saleMethod"))},
                                 {u"scope"_s, Json(libScopeName(libBodyBrandScope(body)))},
                                 {u"categoryIds"_s, data[u"categoryList"]}, {u"specIds"_s, std::move(specIds)},
                                 {u"attributeIds"_s, std::move(attributeIds)}, {u"ingredientIds"_s, std::move(ingredientIds)}});
        Json detail = data;
        // A new item is sent without its final id, so it is written into the detail as well;
        // otherwise goodsGet() would answer a record that does not name the item it belongs to.
        detail.set(u"id"_s, Json(id));
        // Leaves before the row is added to the list, so a custom item turns up in no goods list
        // or filter. It is found through tempGoodsDetail() alone, by the id answered here.
        if (create && data[u"isTempGoods"].toBool()) {
            // A custom item of the checkstand: sold, never listed in the catalogue.
            temps_[id] = saleDetailOf(detail);
            store_.changed();
            return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
        }
        row.set(u"detail"_s, std::move(detail));
        // The two catalogues keep their state in different fields, as goodsList() reads them. The
        // store's is turned round: status 1 becomes disabled 0, and any other status becomes
        // disabled 1.
        if (libBodyBrandScope(body)) row.set(u"status"_s, Json(intOf(data, u"status")));
        else row.set(u"disabled"_s, Json(intOf(data, u"status") == 1 ? 0 : 1));
        // A store goods saved with its sync goes on sale on the channels it names.
        if (!libBodyBrandScope(body) && intOf(body, u"isSync") == 1) {
            // Turns the named switches into channel numbers: takeout and eatIn set to 1 give [1,
            // 2]. With none set the array is empty, and putOnSale() then does nothing.
            Json channels = Json::array();
            const Json& sync = body[u"syncChannel"];
            for (const auto& [key, channel] : {std::pair{u"selffetch", 0}, {u"takeout", 1}, {u"eatIn", 2}, {u"booking", 3}})
                if (intOf(sync, key) == 1) channels.append(channel);
            row.set(u"saleChannels"_s, std::move(channels));
        } else if (g && (*g)[u"saleChannels"].isArray()) {
            // The row was built afresh, so a save without a sync has to take the channels over
            // from the old record, or a later goodsSync() would find none.
            row.set(u"saleChannels"_s, (*g)[u"saleChannels"]);
        }
        if (create) listOf(u"goods").append(std::move(row));
        else *g = std::move(row);
        // Comes after the append, because putOnSale() looks the goods up in the list by id.
        if (create) putOnSale(id);
        store_.changed();
        return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
    }
    // The store's sync of a saved store goods: its menus and its row of the
    // sales list take the saved record.
    fixture::FixtureReply goodsSync(const fixture::RecordedRequest& r) {
        // Goods that are unknown, or that have no channels saved, are passed over by putOnSale(),
        // and the request is still answered as done.
        putOnSale(intOf(DemoStore::body(r), u"goodsId"));
        return DemoStore::ok();
    }
    // Carries a saved item from the library into the sales list and the menus. It works from the
    // stored record, so the save must be complete before it is called.
    void putOnSale(qint64 id) {
        const Json* g = goods(id);
        if (!g || !(*g)[u"saleChannels"].isArray() || (*g)[u"saleChannels"].toArray().empty()) return;
        QList<qint64> sales, menus;
        for (const Json& c : (*g)[u"saleChannels"].toArray()) {
            sales << c.toInt();
            // The sales list gets all the channels, the menus just 0 and 2: channels [0, 1, 3]
            // give sales 0, 1, 3 and menus 0.
            if (c.toInt() == 0 || c.toInt() == 2) menus << c.toInt();
        }
        Json detail = saleDetailOf((*g)[u"detail"]);
        // saleDetailOf() describes a custom item by default, with isTempGoods true and no
        // categories. For catalogue goods both have to be overwritten, here and on the next line.
        detail.set(u"isTempGoods"_s, Json(false));
        detail.set(u"categoryIds"_s, (*g)[u"categoryIds"].isArray() ? (*g)[u"categoryIds"] : Json::array());
        Json saleChannels = Json::array();
        for (qint64 c : sales) saleChannels.append(c);
        // The sales list holds a row per spec of the detail, under the same spec ids.
        Json allSpec = Json::array(), specIds = Json::array();
        for (const Json& spec : detail[u"spec"].toArray()) {
            // Each row is named by its spec value (小份), as the store's own lists name it.
            allSpec.append(Json::object({{"specId", spec[u"specId"]}, {"specName", Json(textOf(spec, u"name"))},
                                         {"name", Json(textOf(spec, u"name"))}, {"price", Json(spec[u"price"].toReal())},
                                         {"sellOff", Json(0)}, {"stock", Json(0)}, {"defaultStock", Json(0)}, {"stockType", Json(0)}}));
            // specId 0 belongs to goods without specs. It stays in allSpec, where the price is
            // read from, but is kept out of the list of real spec ids.
            if (intOf(spec, u"specId") > 0) specIds.append(spec[u"specId"]);
        }
        const Json row = Json::object({{"goodsId", Json(id)}, {"name", (*g)[u"name"]}, {"thumb", Json(textOf(*g, u"thumb"))},
                                       {"type", Json(100)}, {"hasSpec", detail[u"hasSpec"]}, {"createStoreId", Json(kLibStoreId)},
                                       {"brandGoodsStatus", Json(1)}, {"status", Json(1)}, {"disabled", Json(0)},
                                       {"categoryId", Json(0)}, {"category", Json::array()}, {"saleChannel", std::move(saleChannels)},
                                       {"saleMethod", Json(0)}, {"specIds", std::move(specIds)}, {"attributeIds", Json::array()},
                                       {"ingredientIds", Json::array()}, {"allSpec", std::move(allSpec)}});
        // The hooks are optional, and an unset one must not be called. Without them the save still
        // stands in the library.
        if (store_.addSaleGoods) store_.addSaleGoods(row, sales);
        if (store_.addMenuGoods) store_.addMenuGoods(detail, menus, menuCategoriesOf(*g));
        // Sent after both hooks have run, so a listener that reads the goods on this signal finds
        // the new state in the sales list and the menus.
        emit store_.goodsChanged({id});
    }

    // The categories a goods is filed under, as the menus need them to list
    // it: a child category comes with its parent.
    Json menuCategoriesOf(const Json& g) {
        // A short form used for the category and its parent alike, so the two have the same
        // fields.
        auto brief = [](const Json& c) {
            return Json::object({{u"id"_s, c[u"id"]}, {u"name"_s, c[u"name"]}, {u"parentId"_s, Json(intOf(c, u"parentId"))},
                                 {u"isMustSelect"_s, Json(intOf(c, u"isMustSelect"))}});
        };
        Json out = Json::array();
        if (!g[u"categoryIds"].isArray()) return out;
        for (const Json& id : g[u"categoryIds"].toArray()) {
            const Json* c = category(id.toInt());
            // Skips ids that no longer lead to a category, so the menus are not handed an entry
            // without a name.
            if (!c) continue;
            Json one = brief(*c);
            // Only a child has a parentId above 0. The "parent" key is absent for a primary, and
            // also when the parent cannot be found.
            if (const Json* parent = intOf(*c, u"parentId") > 0 ? category(intOf(*c, u"parentId")) : nullptr)
                one.set(u"parent"_s, brief(*parent));
            out.append(std::move(one));
        }
        return out;
    }

    // ---- specs and attributes (the same shape, each in its own list)

    Json optionRow(const Json& o, qint64 parentId, const QString& scope) {
        Json children = Json::array();
        // The scope is handed down from the group, so the children's storeId does not depend on a
        // scope of their own in the record.
        for (const Json& child : o[u"children"].toArray()) children.append(optionRow(child, intOf(o, u"id"), scope));
        // Groups answer an array of children, even an empty one, and values answer null. parentId
        // 0 is what tells a group from a value here.
        Json row = Json::object({{u"children"_s, parentId == 0 ? std::move(children) : Json()}, {u"id"_s, o[u"id"]},
                                 {u"name"_s, o[u"name"]}, {u"parentId"_s, Json(parentId)}, {u"saleStatus"_s, Json(true)},
                                 {u"storeId"_s, Json(scope == u"store" ? kLibStoreId : 0)},
                                 {u"updateTime"_s, Json(u"2026-01-01 09:00:00"_s)}, {u"version"_s, Json(1)}});
        return row;
    }
    // Answers the whole catalogue without paging, for specs or attributes according to key. Only
    // the groups are tested for their scope; their values come along with them.
    fixture::FixtureReply optionList(QStringView key, const fixture::RecordedRequest& r) {
        const QString scope = libScopeName(libBrandScope(r));
        Json list = Json::array();
        for (const Json& o : listOf(key).toArray())
            if (textOf(o, u"scope") == scope) list.append(optionRow(o, 0, scope));
        return DemoStore::ok(Json::object({{u"count"_s, Json(list.size())}, {u"list"_s, std::move(list)}}));
    }
    // Finds a group or a value by id. *parent is written just when the match is a value, so a
    // caller who wants to tell the two apart has to set it to nullptr beforehand, as
    // optionDelete() does.
    Json* option(QStringView key, qint64 id, Json** parent = nullptr) {
        for (Json& o : listOf(key).toArray()) {
            if (intOf(o, u"id") == id) return &o;
            for (Json& child : o.find(u"children")->toArray())
                if (intOf(child, u"id") == id) {
                    if (parent) *parent = &o;
                    return &child;
                }
        }
        return nullptr;
    }
    fixture::FixtureReply optionCreate(QStringView key, const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const Json& data = body[u"data"];
        const QString name = textOf(data, u"name");
        if (name.isEmpty()) return DemoStore::refuse(400, u"名称不能为空"_s);
        const qint64 parent = intOf(data, u"parentId");
        const qint64 id = nextId();
        // The children array is needed from the start, since option() goes through it without
        // testing that it is there.
        Json o = Json::object({{u"id"_s, Json(id)}, {u"name"_s, Json(name)}, {u"children"_s, Json::array()},
                               {u"scope"_s, Json(libScopeName(libBodyBrandScope(body)))}});
        if (parent > 0) {
            Json* group = option(key, parent);
            // The group is looked up under the same key, so a spec value cannot be put into an
            // attribute group by its id.
            if (!group) return DemoStore::refuse(kLibNotFound, u"分组不存在"_s);
            group->find(u"children")->append(std::move(o));
        } else {
            listOf(key).append(std::move(o));
        }
        store_.changed();
        return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
    }
    fixture::FixtureReply optionUpdate(QStringView key, const fixture::RecordedRequest& r) {
        const Json data = DemoStore::body(r)[u"data"];
        Json* o = option(key, intOf(data, u"id"));
        if (!o) return DemoStore::refuse(kLibNotFound, u"数据不存在"_s);
        // The name is the one thing an update changes. The children, the scope and the place in
        // the list stay as they are.
        o->set(u"name"_s, data[u"name"]);
        store_.changed();
        return DemoStore::ok();
    }
    fixture::FixtureReply optionDelete(QStringView key, const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        Json* parent = nullptr;
        Json* o = option(key, id, &parent);
        if (!o) return DemoStore::refuse(kLibNotFound, u"数据不存在"_s);
        // parent is still nullptr for a group, so this refuses a group that has values left and
        // lets a value go straight on to its removal.
        if (!parent && (*o)[u"children"].size() > 0) return DemoStore::refuse(400, u"请先删除子项"_s);
        // Picks the array that really holds the entry, the group's children or the top list. o
        // points into that array and must not be used after the removal.
        Json::Array& from = parent ? parent->find(u"children")->toArray() : listOf(key).toArray();
        std::erase_if(from, [id](const Json& x) { return intOf(x, u"id") == id; });
        store_.changed();
        return DemoStore::ok();
    }
    fixture::FixtureReply optionStick(QStringView key, const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        Json::Array& list = listOf(key).toArray();
        auto it = std::find_if(list.begin(), list.end(), [id](const Json& x) { return intOf(x, u"id") == id; });
        if (it == list.end()) return DemoStore::refuse(kLibNotFound, u"数据不存在"_s);
        // Moves the entry to the front and shifts the ones before it back by one, their order
        // unchanged: A, B, C with C chosen becomes C, A, B. Swapping with the first would disturb
        // the others. Only entries at the top of the list can be moved, not values.
        std::rotate(list.begin(), it, it + 1);
        store_.changed();
        return DemoStore::ok();
    }

    // ---- add-ons and their categories

    Json ingredientRow(const Json& i) {
        return Json::object({{u"createTime"_s, Json(u"2026-01-01 09:00:00"_s)}, {u"id"_s, i[u"id"]}, {u"name"_s, i[u"name"]},
                             {u"thumb"_s, Json(textOf(i, u"thumb"))}, {u"price"_s, i[u"price"]}, {u"stock"_s, i[u"stock"]},
                             {u"stockType"_s, Json(intOf(i, u"stockType"))}});
    }
    Json* ingredient(qint64 id) {
        for (Json& i : listOf(u"ingredients").toArray())
            if (intOf(i, u"id") == id) return &i;
        return nullptr;
    }
    fixture::FixtureReply ingredientList(const fixture::RecordedRequest& r) {
        const QString scope = libScopeName(libBrandScope(r));
        const qint64 categoryId = queryInt(r, u"categoryId", -1);
        const QString name = libQueryText(r, u"name");
        Json rows = Json::array();
        for (const Json& i : listOf(u"ingredients").toArray()) {
            if (textOf(i, u"scope") != scope) continue;
            if (categoryId != -1 && intOf(i, u"categoryId") != categoryId) continue;
            // The search text may be part of the name or the entire code. A part of a code does
            // not match, so typing "12" does not bring up an add-on whose code is "123" unless its
            // name contains "12".
            if (!name.isEmpty() && !textOf(i, u"name").contains(name) && textOf(i, u"code") != name) continue;
            rows.append(ingredientRow(i));
        }
        return DemoStore::ok(pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    }
    fixture::FixtureReply ingredientGet(const fixture::RecordedRequest& r) {
        const Json* i = ingredient(queryInt(r, u"id", 0));
        if (!i) return DemoStore::refuse(kLibNotFound, u"加料不存在"_s);
        // The version is a fixed 1, as add-ons keep none; ingredientSave() compares no version
        // either.
        Json record = Json::object({{u"categoryId"_s, (*i)[u"categoryId"]}, {u"code"_s, Json(textOf(*i, u"code"))},
                                    {u"id"_s, (*i)[u"id"]}, {u"isFullOfNextDay"_s, Json(0)}, {u"name"_s, (*i)[u"name"]},
                                    {u"price"_s, (*i)[u"price"]}, {u"stock"_s, (*i)[u"stock"]},
                                    {u"stockType"_s, Json(intOf(*i, u"stockType"))}, {u"thumb"_s, Json(textOf(*i, u"thumb"))},
                                    {u"version"_s, Json(1)}});
        return DemoStore::ok(Json::object({{u"data"_s, std::move(record)}}));
    }
    fixture::FixtureReply ingredientSave(const fixture::RecordedRequest& r, bool create) {
        const Json body = DemoStore::body(r);
        const Json& data = body[u"data"];
        // A name of blanks is no name to the back-end.
        if (textOf(data, u"name").trimmed().isEmpty()) return DemoStore::refuse(400, u"加料名称不能为空"_s);
        const qint64 id = create ? nextId() : intOf(data, u"id");
        Json* i = create ? nullptr : ingredient(id);
        if (!create && !i) return DemoStore::refuse(kLibNotFound, u"加料不存在"_s);
        // Both checks come before the row is built and stored, so a refused update leaves the
        // add-on untouched. A refused new one has already used up its id.
        if (libPriceOutOfRange(data[u"price"].toReal())) return DemoStore::refuse(400, kLibPriceRange);
        if (data[u"stock"].toReal() < 0) return DemoStore::refuse(400, kLibNegativeStock);
        // The stored add-on is replaced as a whole. Its scope is the exception: an update keeps
        // that of the old record, so it cannot move an add-on into the other catalogue.
        Json row = Json::object({{u"id"_s, Json(id)}, {u"name"_s, data[u"name"]}, {u"price"_s, Json(data[u"price"].toReal())},
                                 {u"stockType"_s, Json(intOf(data, u"stockType"))}, {u"stock"_s, data[u"stock"]},
                                 {u"categoryId"_s, Json(intOf(data, u"categoryId"))}, {u"thumb"_s, Json(textOf(data, u"thumb"))},
                                 {u"code"_s, Json(textOf(data, u"code"))},
                                 {u"scope"_s, create ? Json(libScopeName(libBodyBrandScope(body))) : (*i)[u"scope"]}});
        if (create) listOf(u"ingredients").append(std::move(row));
        else *i = std::move(row);
        store_.changed();
        return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
    }
    fixture::FixtureReply ingredientDelete(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        if (!ingredient(id)) return DemoStore::refuse(kLibNotFound, u"加料不存在"_s);
        // Goods may still list the deleted id among their ingredientIds. When goodsGet() builds a
        // record from the lists it starts from the add-ons that exist, so such an id simply yields
        // nothing.
        std::erase_if(listOf(u"ingredients").toArray(), [id](const Json& x) { return intOf(x, u"id") == id; });
        store_.changed();
        return DemoStore::ok();
    }
    fixture::FixtureReply ingredientOrder(const fixture::RecordedRequest& r) {
        // Taken as a copy of its own, since the entries are sorted in place.
        Json items = DemoStore::body(r)[u"data"];
        // The request pairs ids with numbers, while reorder() wants bare ids in their new order: 7
        // with number 2 and 5 with number 1 give [5, 7]. The stable sort keeps entries with equal
        // numbers in the order they were sent.
        std::stable_sort(items.toArray().begin(), items.toArray().end(),
                         [](const Json& a, const Json& b) { return intOf(a, u"displayOrder") < intOf(b, u"displayOrder"); });
        Json ids = Json::array();
        for (const Json& item : items.toArray()) ids.append(item[u"id"]);
        reorder(listOf(u"ingredients").toArray(), ids, u"id");
        store_.changed();
        return DemoStore::ok();
    }
    Json* ingredientCategory(qint64 id) {
        for (Json& c : listOf(u"ingredientCategories").toArray())
            if (intOf(c, u"id") == id) return &c;
        return nullptr;
    }
    fixture::FixtureReply ingredientCategoryList(const fixture::RecordedRequest& r) {
        const std::optional<QString> scopeKey = r.queryValue(u"isStoreAddBrand");
        const bool withIngredients = queryInt(r, u"hasIngredient", 0) == 1;
        Json rows = Json::array();
        for (const Json& c : listOf(u"ingredientCategories").toArray()) {
            // Unlike the other lists, a missing or empty isStoreAddBrand means both catalogues
            // here, not the store's. That is why the key is read directly and not through
            // libBrandScope().
            if (scopeKey && !scopeKey->isEmpty() && textOf(c, u"scope") != libScopeName(*scopeKey == u"true")) continue;
            Json row = Json::object({{u"goodsIngredientList"_s, Json()}, {u"id"_s, c[u"id"]}, {u"name"_s, c[u"name"]},
                                     {u"storeId"_s, Json(textOf(c, u"scope") == u"store" ? kLibStoreId : 0)},
                                     {u"updateTime"_s, Json(u"2026-01-01 09:00:00"_s)}, {u"version"_s, c[u"version"]},
                                     {u"selected"_s, Json()}});
            // The add-ons inside are filled in on request alone. Otherwise the field stays null,
            // which differs from the empty array of a category that was asked for its add-ons and
            // has none.
            if (withIngredients) {
                Json inside = Json::array();
                for (const Json& i : listOf(u"ingredients").toArray())
                    if (intOf(i, u"categoryId") == intOf(c, u"id"))
                        inside.append(Json::object({{u"id"_s, i[u"id"]}, {u"name"_s, i[u"name"]}, {u"price"_s, i[u"price"]},
                                                    {u"selected"_s, Json()}}));
                row.set(u"goodsIngredientList"_s, std::move(inside));
            }
            rows.append(std::move(row));
        }
        return DemoStore::ok(pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    }
    fixture::FixtureReply ingredientCategoryCreate(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString name = textOf(body[u"data"], u"name");
        if (name.isEmpty()) return DemoStore::refuse(400, u"名称不能为空"_s);
        const qint64 id = nextId();
        listOf(u"ingredientCategories")
            .append(Json::object({{u"id"_s, Json(id)}, {u"name"_s, Json(name)},
                                  {u"scope"_s, Json(libScopeName(libBodyBrandScope(body)))}, {u"version"_s, Json(1)}}));
        store_.changed();
        return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
    }
    // A rename carries version 0: the terminal keeps no versions of these.
    fixture::FixtureReply ingredientCategoryUpdate(const fixture::RecordedRequest& r) {
        const Json data = DemoStore::body(r)[u"data"];
        // Each field is checked for its presence and type before the category is looked up, and
        // the first one that does not fit is named in the refusal.
        if (!data.isObject()) return libMalformed(u"data", u"对象");
        if (!data[u"id"].isInt()) return libMalformed(u"data.id", u"整数");
        if (!data[u"version"].isInt()) return libMalformed(u"data.version", u"整数");
        if (!data[u"name"].isString()) return libMalformed(u"data.name", u"字符串");
        Json* c = ingredientCategory(intOf(data, u"id"));
        if (!c) return DemoStore::refuse(kLibNotFound, u"分类不存在"_s);
        c->set(u"name"_s, data[u"name"]);
        // The stored version is raised with each rename, but the one sent is checked for its type
        // alone and not compared with it.
        c->set(u"version"_s, Json(intOf(*c, u"version") + 1));
        store_.changed();
        return DemoStore::ok();
    }
    fixture::FixtureReply ingredientCategoryDelete(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        if (!ingredientCategory(id)) return DemoStore::refuse(kLibNotFound, u"分类不存在"_s);
        // Refuses while an add-on is filed here, so no add-on is left with a categoryId that leads
        // nowhere.
        for (const Json& i : listOf(u"ingredients").toArray())
            if (intOf(i, u"categoryId") == id) return DemoStore::refuse(400, u"分类下有加料，不能删除"_s);
        std::erase_if(listOf(u"ingredientCategories").toArray(), [id](const Json& x) { return intOf(x, u"id") == id; });
        store_.changed();
        return DemoStore::ok();
    }
    // optionStick() goes by the ids at the top of a list and does not touch "children", so it
    // works for these categories, which have none.
    fixture::FixtureReply ingredientCategoryStick(const fixture::RecordedRequest& r) { return optionStick(u"ingredientCategories", r); }

    // ---- product groups (the brand's)

    Json* combination(qint64 id) {
        for (Json& c : listOf(u"combinations").toArray())
            if (intOf(c, u"id") == id) return &c;
        return nullptr;
    }
    fixture::FixtureReply combinationList(const fixture::RecordedRequest& r) {
        const QString name = libQueryText(r, u"name");
        const qint64 status = queryInt(r, u"status", -1);
        Json rows = Json::array();
        for (const Json& c : listOf(u"combinations").toArray()) {
            if (!name.isEmpty() && !textOf(c, u"name").contains(name)) continue;
            if (status != -1 && intOf(c, u"status") != status) continue;
            // Copied before the creation time is added, so that made-up field goes into the answer
            // but not into the stored group.
            Json row = c;
            row.set(u"createTime"_s, Json(u"2026-01-01 09:00:00"_s));
            rows.append(std::move(row));
        }
        return DemoStore::ok(pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    }
    fixture::FixtureReply combinationGet(const fixture::RecordedRequest& r) {
        const Json* c = combination(queryInt(r, u"id", 0));
        if (!c) return DemoStore::refuse(kLibNotFound, u"商品组不存在"_s);
        return DemoStore::ok(Json::object({{u"data"_s, *c}}));
    }
    // Stores the group as it was sent, without picking out fields. On an update the sent data
    // replaces the old record entirely, so whatever the request leaves out is gone afterwards.
    fixture::FixtureReply combinationSave(const fixture::RecordedRequest& r, bool create) {
        Json data = DemoStore::body(r)[u"data"];
        if (textOf(data, u"name").trimmed().isEmpty()) return DemoStore::refuse(400, u"请输入商品组名称"_s);
        for (const Json& entry : data[u"goodsInfo"].toArray())
            if (libPriceOutOfRange(entry[u"priceMarkup"].toReal())) return DemoStore::refuse(400, kLibPriceRange);
        if (create) {
            const qint64 id = nextId();
            data.set(u"id"_s, Json(id));
            data.set(u"version"_s, Json(1));
            // A new group sent without a status is stored with 1, so that the status filter of
            // combinationList() and combinationStatus() have a number to work with.
            if (!data[u"status"].isNumber()) data.set(u"status"_s, Json(1));
            listOf(u"combinations").append(std::move(data));
            store_.changed();
            return DemoStore::ok(Json::object({{u"id"_s, Json(id)}}));
        }
        Json* c = combination(intOf(data, u"id"));
        if (!c) return DemoStore::refuse(kLibNotFound, u"商品组不存在"_s);
        // The comparison is not skipped when the version is missing, in contrast to
        // categoryUpdate(). The refusal comes before the overwrite, so the newer record is kept.
        if (intOf(data, u"version") != intOf(*c, u"version"))
            return DemoStore::refuse(kLibStaleVersion, u"商品组已被修改，请刷新后重试"_s);
        // Raised from the stored version and written into the data before it replaces the record,
        // so the next save has to bring the new number.
        data.set(u"version"_s, Json(intOf(*c, u"version") + 1));
        *c = std::move(data);
        store_.changed();
        return DemoStore::ok();
    }
    fixture::FixtureReply combinationDelete(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        if (!combination(id)) return DemoStore::refuse(kLibNotFound, u"商品组不存在"_s);
        std::erase_if(listOf(u"combinations").toArray(), [id](const Json& x) { return intOf(x, u"id") == id; });
        store_.changed();
        return DemoStore::ok();
    }
    fixture::FixtureReply combinationStatus(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // A change for several groups at once. Ids that lead to no group are passed over, and the
        // others are still changed.
        for (const Json& id : body[u"ids"].toArray())
            if (Json* c = combination(id.toInt())) c->set(u"status"_s, Json(intOf(body, u"status")));
        store_.changed();
        return DemoStore::ok();
    }

    // ---- pictures

    fixture::FixtureReply upload(const fixture::RecordedRequest& r) {
        // The raw multipart body. It is not parsed part by part; the picture is found by the
        // signature its file format begins with.
        const QByteArray& body = r.body;
        if (body.size() > kLibUploadLimit) return DemoStore::refuse(kLibTooLarge, u"图片大小不能超过10M"_s);
        const qsizetype png = body.indexOf("\x89PNG");
        const qsizetype jpeg = body.indexOf("\xFF\xD8\xFF");
        if (png < 0 && jpeg < 0) return DemoStore::refuse(kLibNotImage, u"仅支持上传图片"_s);
        // A PNG signature takes precedence when both are found. The same test picks the file
        // extension below, so the name and the bytes agree.
        const qsizetype start = png >= 0 ? png : jpeg;
        // The picture ends before the line break that leads into the closing boundary. The last
        // such place is taken, because the same bytes may occur by chance inside the picture; this
        // expects the picture to be the last part of the body.
        const qsizetype end = body.lastIndexOf("\r\n--");
        // A length of -1 makes mid() take everything up to the end, for a body in which no
        // boundary follows the signature.
        const QByteArray file = body.mid(start, end > start ? end - start : -1);
        // Numbered by a counter apart from that of the record ids, so uploads run through the
        // upload names for which routes are registered at the end of this file.
        const QString name = u"upload-"_s + QString::number(store_.nextId(u"goodsLibraryUpload")) + (png >= 0 ? u".png"_s : u".jpg"_s);
        uploads_[name] = file;
        // Decoded just for its measurements. Data that QImage cannot read gives a null image,
        // which is answered with width 0 and height 0.
        const QImage image = QImage::fromData(file);
        const QString path = kLibImagePrefix + name;
        return DemoStore::ok(Json::object({{u"ext"_s, Json(png >= 0 ? u"png"_s : u"jpg"_s)}, {u"height"_s, Json(image.height())},
                                           {u"md5"_s, Json(QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex()))},
                                           {u"name"_s, Json(name)}, {u"path"_s, Json(path)}, {u"size"_s, Json(file.size())},
                                           {u"url"_s, Json(path)}, {u"width"_s, Json(image.width())}}));
    }
    fixture::FixtureReply picture(const QString& name) {
        static const std::map<QString, QRgb> colours{{u"milk-tea.png"_s, 0xFFC8A27A}, {u"coffee.png"_s, 0xFF6F4E37},
                                                     {u"dessert.png"_s, 0xFFF2A7C3}, {u"combo.png"_s, 0xFF5369F8},
                                                     {u"special.png"_s, 0xFF00A870}, {u"snack.png"_s, 0xFFF7B500}};
        // Uploads are looked up first, then the seed's pictures, which are drawn when asked for
        // and not stored. A name found in neither gives status 404, which also answers an upload
        // route whose picture has not been sent yet.
        if (auto it = uploads_.find(name); it != uploads_.end())
            return fixture::FixtureReply{.rawBody = it->second};
        auto colour = colours.find(name);
        if (colour == colours.end()) return fixture::FixtureReply{.rawBody = QByteArray(), .status = 404};
        return fixture::FixtureReply{.rawBody = libPicture(colour->second)};
    }

    // The sale detail of a custom item that goodsSave() kept aside, or a null value when the id
    // belongs to no such item.
    Json tempGoodsDetail(qint64 id) const {
        auto it = temps_.find(id);
        return it == temps_.end() ? Json() : it->second;
    }

private:
    // The sale's goods detail of a saved goods: a spec at its price for each
    // of the saved rows (a goods of several specs: each row's spec value is
    // its spec, named as the spec group names it), the attribute and add-on
    // groups it was saved with (their values at their prices, the group's
    // default its first value or the one saved), stock enough for any sale.
    static Json saleDetailOf(const Json& saved) {
        const bool multi = intOf(saved, u"hasSpec") == 1;
        // One branch of the conditional is a temporary, so the result is a value and not a
        // reference into saved. Binding it to a const reference keeps it alive to the end of the
        // function. Goods without a spec group get a null value here.
        const Json& group = saved[u"specStruct"].toArray().empty() ? Json() : saved[u"specStruct"].toArray().front();
        // Gives the name of a spec value from the saved group, for rows that were saved without a
        // name of their own. Empty when the group does not have the value.
        auto valueName = [&](qint64 optionId) {
            for (const Json& v : group[u"values"].toArray())
                if (intOf(v, u"id") == optionId) return textOf(v, u"name");
            return QString();
        };
        Json specs = Json::array();
        for (const Json& spec : saved[u"spec"].toArray()) {
            // Goods with specs need an option id in each row, since it becomes the row's specId
            // below. A row without one could not be told from the others and is left out.
            if (multi && intOf(spec, u"optionId") <= 0) continue;
            const double price = libSpecPrice(spec);
            // The price goes through libSpecPrice(), so it is a number here even when the editor
            // sent text. specId is the option id, or 0 for goods without specs. The various
            // special prices are present but switched off, so the plain price applies.
            Json saleSpec = Json::object({{"memberPrice", Json::object({{"memberPrice", Json(0)}, {"memberPriceUsable", Json(false)}, {"disableShow", Json(true)}})},
                                   {"memberCardPrice", Json::object({{"memberCardPrice", Json(0)}, {"memberCardPriceUsable", Json(false)}, {"hasMemberCard", Json(false)}})},
                                   {"packingFee", Json(0)}, {"price", Json(price)}, {"specId", Json(multi ? intOf(spec, u"optionId") : 0)}, {"stock", Json(9999.0)},
                                   {"stockType", Json(0)}, {"weightUnit", Json(intOf(spec, u"weightUnit"))},
                                   {"balanceEquityPrice", Json::object({{"balanceEquityPrice", Json(0)}, {"balanceEquityUsable", Json(false)}, {"hasBalance", Json(false)}})},
                                   {"friendsPrice", Json::object({{"friendsPrice", Json(0)}, {"friendsPriceUsable", Json(false)}, {"hasFriendsPrice", Json(false)}})},
                                   {"newcomerActivity", Json::object({{"newcomerPrice", Json(0)}, {"newcomerUsable", Json(false)}})},
                                   {"memberDayPrice", Json::object({{"discount", Json(0)}, {"memberDayPrice", Json(0)}, {"memberDayPriceUsable", Json(false)}})},
                                   {"memberBirthdayPrice", Json::object({{"discount", Json(0)}, {"memberBirthdayPrice", Json(0)}, {"memberBirthdayPriceUsable", Json(false)}})},
                                   {"recommend", Json(0)}, {"showStock", Json(0)}});
            if (multi) {
                const QString name = textOf(spec, u"name");
                saleSpec.set(u"name"_s, Json(name.isEmpty() ? valueName(intOf(spec, u"optionId")) : name));
            }
            specs.append(std::move(saleSpec));
            // Goods without specs are sold at one price, that of their first row; further rows are
            // ignored.
            if (!multi) break;
        }
        return Json::object({{"discountRights", Json(10.0)}, {"everybodyQuantity", Json(0)}, {"hasSpec", Json(multi ? 1 : 0)}, {"id", saved[u"id"]},
                    {"ingredientMax", Json(0)}, {"limitBuy", Json(0)}, {"startQuantityLimit", Json(0)}, {"orderQuantityLimit", Json(0)},
                    {"name", saved[u"name"]}, {"orderQuantity", Json(0)}, {"specName", Json(multi ? textOf(group, u"name") : QString())},
                    {"startQuantity", Json(0)},
                    {"productSn", Json::array()}, {"isStoreGoods", Json(true)}, {"isTempGoods", Json(true)}, {"categoryIds", Json::array()},
                    {"showStock", Json(0)}, {"unit", Json(textOf(saved, u"unit"))}, {"mutualRules", Json::array()},
                    {"saleMethod", Json(0)}, {"type", Json(intOf(saved, u"type"))}, {"spec", std::move(specs)},
                    {"attributeList", saleOptionsOf(saved[u"attributeList"], true)},
                    {"ingredientList", saleOptionsOf(saved[u"ingredientList"], false)}});
    }
    static Json saleOptionsOf(const Json& groups, bool attributes) {
        Json out = Json::array();
        for (const Json& group : groups.toArray()) {
            Json values = Json::array();
            for (const Json& v : group[u"values"].toArray())
                values.append(Json::object({{u"id"_s, v[u"id"]}, {u"name"_s, v[u"name"]}, {u"price"_s, Json(realOf(v, u"price"))},
                                            {u"stock"_s, Json(0)}, {u"stockType"_s, Json(0)},
                                            {u"recommend"_s, Json(intOf(v, u"recommend"))}}));
            // A group without values offers nothing to choose and is dropped. This also makes
            // at(0) below valid.
            if (values.size() == 0) continue;
            // For attributes a saved default above 0 is kept, and otherwise the first value takes
            // its place: no default and values 31, 32 give 31. Add-on groups answer null, as
            // nothing is chosen in them beforehand.
            const qint64 saved = intOf(group, u"defaultId");
            Json one = Json::object({{u"defaultId"_s, attributes ? Json(saved > 0 ? saved : intOf(values.at(0), u"id")) : Json()},
                                     {u"id"_s, group[u"id"]}, {u"name"_s, group[u"name"]}, {u"values"_s, std::move(values)},
                                     {u"required"_s, Json(attributes ? 1 : intOf(group, u"required"))}});
            // The limits on how many may be taken exist for add-ons alone. They are passed on as
            // numbers, as they were saved.
            if (!attributes)
                for (const char16_t* key : {u"ingredientMax", u"ingredientMin", u"everyIngredientMax"})
                    one.set(QString::fromUtf16(key), Json(intOf(group, key)));
            out.append(std::move(one));
        }
        return out;
    }

    // Held by reference, so the store has to outlive this object. The handlers and hooks that own
    // the object are kept by that same store.
    DemoStore& store_;
    // File name to file content, written by upload() and read by picture(). Kept here and not in
    // the store's area, as are the custom items below, so neither is part of the stored library.
    std::map<QString, QByteArray> uploads_;
    // Goods id to the finished sale detail, already converted by saleDetailOf() when the item was
    // saved.
    std::map<qint64, Json> temps_;
};

}  // namespace

void installGoodsLibraryRules(DemoStore& store) {
    // Shared, because each handler below holds a copy of the pointer. The area object therefore
    // lives on after this function returns, for as long as one of the handlers is registered.
    auto area = std::make_shared<GoodsLibraryArea>(store);
    // Done before a handler can run, so the first request already finds the library filled.
    area->seed();
    store.tempGoodsDetail = [area](qint64 id) { return area->tempGoodsDetail(id); };
    using R = const fixture::RecordedRequest&;
    // These two helpers capture by reference, which is fine for their use inside this function.
    // The handlers passed to them outlive it and therefore capture the area pointer by value.
    auto get = [&](const QString& path, std::function<fixture::FixtureReply(R)> f) { store.on("GET", path, std::move(f)); };
    auto post = [&](const QString& path, std::function<fixture::FixtureReply(R)> f) { store.on("POST", path, std::move(f)); };
    const QString g = u"api/goods/v1/"_s;
    get(g + u"goods/get-list"_s, [area](R r) { return area->goodsList(r, false); });
    get(g + u"store/goods/get-store-private-goods-list"_s, [area](R r) { return area->goodsList(r, true); });
    get(g + u"goods/get"_s, [area](R r) { return area->goodsGet(r); });
    post(g + u"goods/create"_s, [area](R r) { return area->goodsSave(r, true); });
    post(g + u"goods/update"_s, [area](R r) { return area->goodsSave(r, false); });
    post(g + u"store/goods/store-assistant-goods-sync"_s, [area](R r) { return area->goodsSync(r); });
    post(g + u"store/goods/delete-private-goods"_s, [area](R r) { return area->goodsDelete(r); });
    get(g + u"goods/unit-list"_s, [](R) {
        return DemoStore::ok(Json::object({{u"list"_s, Json::array({Json(u"杯"_s), Json(u"份"_s), Json(u"个"_s), Json(u"斤"_s)})}}));
    });
    get(g + u"category/get-list"_s, [area](R r) { return area->categoryList(r); });
    get(g + u"category/selector-list"_s, [area](R r) { return area->categorySelector(r); });
    get(g + u"category/get"_s, [area](R r) { return area->categoryGet(r); });
    post(g + u"category/create"_s, [area](R r) { return area->categoryCreate(r); });
    post(g + u"category/update"_s, [area](R r) { return area->categoryUpdate(r); });
    post(g + u"category/delete"_s, [area](R r) { return area->categoryDelete(r); });
    post(g + u"category/batchSetDisplayOrder"_s, [area](R r) { return area->categoryOrder(r); });
    post(g + u"category/updateGoodsIdsSort"_s, [area](R r) { return area->goodsOrder(r); });
    // Registers the same five handlers for specs and for attributes. key is captured by value, as
    // the pair it comes from ends with the loop; the handlers take it as a view, and the copy
    // inside the lambda is the string behind that view.
    for (const auto& [kind, key] : {std::pair{u"spec"_s, u"specs"_s}, {u"attribute"_s, u"attributes"_s}}) {
        get(g + kind + u"/get-list"_s, [area, key](R r) { return area->optionList(key, r); });
        post(g + kind + u"/create"_s, [area, key](R r) { return area->optionCreate(key, r); });
        post(g + kind + u"/update"_s, [area, key](R r) { return area->optionUpdate(key, r); });
        post(g + kind + u"/delete"_s, [area, key](R r) { return area->optionDelete(key, r); });
        post(g + kind + u"/set-stick"_s, [area, key](R r) { return area->optionStick(key, r); });
    }
    // The add-on categories are the library's (the goods sale control's
    // answer, installed before, knew only its seed): a category made here
    // is listed at once.
    get(g + u"ingredient-category/get-list"_s, [area](R r) { return area->ingredientCategoryList(r); });
    get(g + u"ingredient/get-list"_s, [area](R r) { return area->ingredientList(r); });
    get(g + u"ingredient/get"_s, [area](R r) { return area->ingredientGet(r); });
    post(g + u"ingredient/create"_s, [area](R r) { return area->ingredientSave(r, true); });
    post(g + u"ingredient/update"_s, [area](R r) { return area->ingredientSave(r, false); });
    post(g + u"ingredient/delete"_s, [area](R r) { return area->ingredientDelete(r); });
    post(g + u"ingredient/set-display-order"_s, [area](R r) { return area->ingredientOrder(r); });
    // Answered as done without touching anything: the add-on lists read the stored records
    // directly, so a saved add-on is already visible there.
    post(g + u"store/ingredient/store-assistant-ingredient-sync"_s, [](R) { return DemoStore::ok(); });
    post(g + u"ingredient-category/create"_s, [area](R r) { return area->ingredientCategoryCreate(r); });
    post(g + u"ingredient-category/update"_s, [area](R r) { return area->ingredientCategoryUpdate(r); });
    post(g + u"ingredient-category/delete"_s, [area](R r) { return area->ingredientCategoryDelete(r); });
    post(g + u"ingredient-category/set-stick"_s, [area](R r) { return area->ingredientCategoryStick(r); });
    get(g + u"combination/get-list"_s, [area](R r) { return area->combinationList(r); });
    get(g + u"combination/get"_s, [area](R r) { return area->combinationGet(r); });
    post(g + u"combination/create"_s, [area](R r) { return area->combinationSave(r, true); });
    post(g + u"combination/update"_s, [area](R r) { return area->combinationSave(r, false); });
    post(g + u"combination/delete"_s, [area](R r) { return area->combinationDelete(r); });
    post(g + u"combination/change-status"_s, [area](R r) { return area->combinationStatus(r); });
    post(u"api/common/v1/attach/global-upload"_s, [area](R r) { return area->upload(r); });
    // The account's keys of the library join those answered before (and
    // those of the seed's answer, with its order sources, which an answer
    // made by another area may lack).
    if (const DemoStore::Handler keys = store.handlerOf("GET", u"api/brand/v1/manage/managerPrem"_s)) {
        // Read once at installation and captured by value, so later requests work from this copy.
        const Json seed = store.seedData(u"store.json"_s, u"manage/managerPrem");
        // Registered over the earlier handler, which is kept in keys and called first. This works
        // only if that handler is already there when this function runs; without one, no answer is
        // added.
        store.on("GET", u"api/brand/v1/manage/managerPrem"_s, [keys, seed](R r) {
            fixture::FixtureReply reply = keys(r);
            Json* data = reply.body.find(u"data");
            // An answer without a data object, such as a refusal, is passed on unchanged.
            if (!data || !data->isObject()) return reply;
            Json prem = (*data)[u"prem"].isArray() ? (*data)[u"prem"] : Json::array();
            // Adds a key only when it is not in the list yet, since the earlier answer, the seed
            // and the keys below may overlap.
            auto add = [&prem](const Json& key) {
                if (std::find(prem.toArray().begin(), prem.toArray().end(), key) == prem.toArray().end()) prem.append(key);
            };
            const Json seedKeys = seed[u"prem"];
            for (const Json& key : seedKeys.toArray()) add(key);
            // Two scopes with six rights each make twelve keys, from CheckstandGoodsBrand.add to
            // CheckstandGoodsStore.optional.
            for (const char* scope : {"Brand", "Store"})
                for (const char* right : {"add", "edit", "delete", "category", "attribute", "optional"})
                    add(Json(u"CheckstandGoods%1.%2"_s.arg(QLatin1String(scope), QLatin1String(right))));
            data->set(u"prem"_s, std::move(prem));
            // The order sources of the seed fill a gap only. An answer that already has the field
            // keeps its own, even if its value differs.
            if (!data->find(u"orderSource") && seed[u"orderSource"].isObject()) data->set(u"orderSource"_s, seed[u"orderSource"]);
            return reply;
        });
    }
    // One route for each picture that picture() has a colour for. A name added to one of the two
    // lists needs its entry in the other, or it is answered with 404 or not at all.
    for (const char16_t* name : {u"milk-tea.png", u"coffee.png", u"dessert.png", u"combo.png", u"special.png", u"snack.png"})
        get(kLibImagePrefix + QString::fromUtf16(name), [area, n = QString::fromUtf16(name)](R) { return area->picture(n); });
    // Uploads get paths of their own; the store answers them by this prefix.
    for (int i = 1; i <= 50; ++i)
        for (const char16_t* ext : {u".png", u".jpg"}) {
            // Numbers 1 to 50 in both extensions make a hundred routes, set up ahead of any
            // upload. The names have to be built exactly as upload() builds them, since the route
            // is matched by the full path.
            const QString name = u"upload-"_s + QString::number(i) + QString::fromUtf16(ext);
            get(kLibImagePrefix + name, [area, name](R) { return area->picture(name); });
        }
}

}  // namespace kelo::demo
