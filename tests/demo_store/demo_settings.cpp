// The store settings: the store's name and phone and the brand's name and
// logo as the settings page saves them, the brand's custom pay methods and
// which of them the store offers, and the store's LAN barcode scales with
// their goods, hotkeys and the command lines of their uploads.
//
// State ("settings"): {"store": {name, storePhone}, "brand": {brandName,
// brandLogo}, "customPayments": [brand methods], "offered": [payTypes],
// "scales": [devices], "scaleGoods": {"<scale id>": [entries]},
// "hotkeys": {"<scale id>": [entries]}, "uploads": {"<scale id>":
// {goods, hotkeys, label}}, "olderStores": {"<store id>": {store, brand}}},
// the last the name, phone and brand of the stores of older brands.
#include "demo_order_steps.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// Path prefix shared by the scale routes at the end; the request's last path part is appended to
// it.
const QString kScale = u"api/application/v1/barcodeScale/"_s;
// Answered by deviceInfo() as the time of an upload that has not happened yet. It is plain text
// and not a real date, so it must not be parsed as one.
const QString kNever = u"0000-00-00 00:00:00"_s;

Json scale(qint64 id, const QString& name, const QString& address) {
    return Json::object({{u"connectStatus"_s, 1}, {u"deviceType"_s, u"大华-TM-30F"_s}, {u"id"_s, id},
                         {u"ipAddress"_s, address}, {u"name"_s, name}});
}

// 45 weighed goods on the first scale (three pages), none on the second.
Json seededGoods() {
    Json list = Json::array();
    const QStringList names{u"散装红茶"_s, u"茉莉花茶"_s, u"铁观音"_s, u"普洱茶饼"_s, u"龙井"_s};
    // Entry 1 is goodsId 9001, id 301, PLU code "101", barcode "691000001", price 12. Every ninth
    // entry has no PLU code and every seventh no barcode. Those are 5 and 6 entries with no
    // overlap up to 45, so uploadGoods() skips 11 and pushes 34 lines for the untouched list. Even
    // entries cost 12.5, so whole and fractional prices both occur.
    for (int i = 1; i <= 45; ++i)
        list.append(Json::object({{u"goodsId"_s, 9000 + i}, {u"id"_s, 300 + i},
                                  {u"name"_s, QString(names[(i - 1) % names.size()] + u' ' + QString::number(i))},
                                  {u"pluCode"_s, i % 9 == 0 ? QString() : QString::number(100 + i)},
                                  {u"price"_s, i % 2 ? Json(qint64(12)) : Json(12.5)},
                                  {u"productSn"_s, i % 7 == 0 ? QString() : u"69%1"_s.arg(1000000 + i)},
                                  {u"unit"_s, u"kg"_s}}));
    return list;
}

// Hotkeys A1 to A8: the first three bound to goods, the rest free.
Json seededHotkeys() {
    Json list = Json::array();
    for (int i = 1; i <= 8; ++i) {
        // A goodsId of 0 marks a free key. uploadHotkeys() tests for it and deleteHotkey() writes
        // it back. The PLU codes 101 to 103 are those of the goods 9001 to 9003 in seededGoods().
        const bool bound = i <= 3;
        list.append(Json::object({{u"goodsId"_s, bound ? 9000 + i : 0},
                                  {u"goodsName"_s, bound ? u"散装红茶 %1"_s.arg(i) : QString()},
                                  {u"hotKey"_s, u"A%1"_s.arg(i)}, {u"id"_s, 700 + i},
                                  {u"pluCode"_s, bound ? QString::number(100 + i) : QString()}}));
    }
    return list;
}

// Answers the settings requests out of the store's "settings" area. The object itself holds no
// data but the reference to the store, so the handlers that share it see each other's changes
// through that area. Handlers that change the area call changed() on the store afterwards; refused
// requests return before touching anything.
class SettingsArea {
public:
    explicit SettingsArea(DemoStore& store) : store_(store) {
        // Each group is seeded only when it is missing, so settings already in the area are kept
        // as they were saved.
        Json& a = area();
        // "store" stands for the brand too: both are written together, and a state that holds
        // "store" is taken to hold "brand".
        if (!a[u"store"].isObject()) {
            const Json seed = store_.seedData(u"store.json"_s, u"store/v1/store/get");
            a.set(u"store"_s, Json::object({{u"name"_s, seed[u"store"][u"name"]},
                                            {u"storePhone"_s, seed[u"store"][u"storePhone"]}}));
            a.set(u"brand"_s, Json::object({{u"brandName"_s, seed[u"brandName"]}, {u"brandLogo"_s, seed[u"brandLogo"]}}));
        }
        if (!a[u"customPayments"].isArray()) {
            Json methods = Json::array();
            const Json seeded = store_.seedData(u"member_sales.json"_s, u"member_sales/customPayments");
            // The seed's methods are offered at the counter (the checkout and
            // the member sales show them); one more of the brand's is not.
            Json offered = Json::array();
            // The seed's methods go into both lists, but "offered" holds bare payType numbers, not
            // copies of the methods. offeredMethods() joins the two lists again by that number.
            for (const Json& m : seeded[u"list"].toArray()) {
                methods.append(m);
                offered.append(intOf(m, u"payType"));
            }
            // payType 1025 is left out of "offered", so it appears among the brand's methods but
            // not among the offered ones until saveMethod() is called for it with state 1.
            methods.append(Json::object({{u"id"_s, 3}, {u"name"_s, u"银行转账"_s}, {u"payType"_s, 1025}, {u"state"_s, 1},
                                         {u"explain"_s, u"顾客转账至门店对公账户"_s}}));
            a.set(u"customPayments"_s, methods);
            a.set(u"offered"_s, std::move(offered));
        }
        // "scales" decides for all four scale parts. The keys of "scaleGoods" and "hotkeys" are
        // the scale ids as text, because JSON object keys are strings.
        if (!a[u"scales"].isArray()) {
            a.set(u"scales"_s, Json::array({scale(1, u"前台条码秤"_s, u"127.0.0.1"_s), scale(2, u"后厨条码秤"_s, u"127.0.0.2"_s)}));
            a.set(u"scaleGoods"_s, Json::object({{u"1"_s, seededGoods()}, {u"2"_s, Json::array()}}));
            a.set(u"hotkeys"_s, Json::object({{u"1"_s, seededHotkeys()}, {u"2"_s, Json::array()}}));
            a.set(u"uploads"_s, Json::object());
        }
    }

    // Looks the area up on each call instead of keeping a reference to it. Writes through the
    // result change the store's state directly.
    Json& area() { return store_.area(u"settings"); }

    // An older brand's store: null for the seed's. Its name, phone, brand
    // name and logo are kept in "olderStores" by its id, as its settings
    // saved them ({"store": {name, storePhone}, "brand": {brandName, brandLogo}}).
    Json olderStore(qint64 storeId) {
        // The callback is optional; without it no store counts as an older brand's, and the reads
        // and saves use "store" and "brand".
        return store_.olderBrandStore ? store_.olderBrandStore(storeId) : Json();
    }
    // Finds the settings in three steps: the area's own "store" and "brand" when the id is not an
    // older brand's store, then what was saved under that id in "olderStores", then defaults made
    // from the callback's answer. The result has the same {"store", "brand"} shape in each case,
    // so storeGet() and saveStore() need not tell them apart.
    Json savedOf(qint64 storeId) {
        const Json older = olderStore(storeId);
        if (older.isNull()) return Json::object({{u"store"_s, area()[u"store"]}, {u"brand"_s, area()[u"brand"]}});
        const Json kept = area()[u"olderStores"][QString::number(storeId)];
        if (kept.isObject()) return kept;
        // Before its first save an older store shows its own name and brand name, borrows the
        // current phone of the main store, and has an empty logo.
        return Json::object({{u"store"_s, Json::object({{u"name"_s, older[u"storeName"]}, {u"storePhone"_s, area()[u"store"][u"storePhone"]}})},
                             {u"brand"_s, Json::object({{u"brandName"_s, older[u"brandName"]}, {u"brandLogo"_s, QString()}})}});
    }
    // Gives 0 when there is no callback, nobody is signed in or the account has no numeric
    // storeId. saveStore() passes the result to olderStore() to choose where the change is kept.
    qint64 signedInStore() {
        const Json who = store_.signedIn ? store_.signedIn() : Json();
        return who[u"storeId"].isNumber() ? intOf(who, u"storeId") : 0;
    }

    // The store asked for as the seed answers it, with the name, phone and
    // brand its settings saved (an older brand's store answers its own id,
    // name and brand), and per-weekday hours.
    fixture::FixtureReply storeGet(const fixture::RecordedRequest& r) {
        Json data = store_.seedData(u"store.json"_s, u"store/v1/store/get");
        Json shop = data[u"store"];
        // A missing or unreadable id becomes 0, since toLongLong() returns 0 on failure.
        const qint64 asked = r.queryValue(u"id").value_or(QString()).toLongLong();
        const Json saved = savedOf(asked);
        // Only an older brand's store gets the asked id; otherwise the seed's id stays, whatever
        // was asked.
        if (!olderStore(asked).isNull()) shop.set(u"id"_s, Json(asked));
        shop.set(u"name"_s, saved[u"store"][u"name"]);
        shop.set(u"storePhone"_s, saved[u"store"][u"storePhone"]);
        shop.set(u"openingHoursType"_s, Json(qint64(1)));
        // Two groups of weekdays with one slot each: days 1 to 5 from 09:00 to 22:00, and days 6
        // and 0 from 10:00 to 02:00. The second slot ends after midnight, which endNext marks;
        // without it the end would lie before the start.
        shop.set(u"openingHours"_s,
                 Json::object({{u"openingHoursDiyNew"_s,
                                Json::array({Json::object({{u"weeks"_s, Json::array({1, 2, 3, 4, 5})},
                                                           {u"timeSlotNew"_s,
                                                            Json::array({Json::object({{u"start"_s, u"09:00"_s},
                                                                                       {u"end"_s, u"22:00"_s},
                                                                                       {u"startNext"_s, false},
                                                                                       {u"endNext"_s, false}})})}}),
                                             Json::object({{u"weeks"_s, Json::array({6, 0})},
                                                           {u"timeSlotNew"_s,
                                                            Json::array({Json::object({{u"start"_s, u"10:00"_s},
                                                                                       {u"end"_s, u"02:00"_s},
                                                                                       {u"startNext"_s, false},
                                                                                       {u"endNext"_s, true}})})}})})}}));
        // shop is a copy taken from data, so the changes above reach the answer only by putting it
        // back.
        data.set(u"store"_s, shop);
        data.set(u"brandName"_s, saved[u"brand"][u"brandName"]);
        data.set(u"brandLogo"_s, saved[u"brand"][u"brandLogo"]);
        return DemoStore::ok(data);
    }

    // A phone as the back-end keeps one: digits with blanks, "+", "-" and
    // brackets between them, at least one digit and at most 20 (the longest
    // international number with an extension).
    static bool isStorePhone(const QString& phone) {
        int digits = 0;
        for (const QChar c : phone) {
            // Compares with '0' to '9' and does not use QChar::isDigit(), which would also accept
            // the digits of other scripts. Any character outside the listed ones ends the check at
            // once.
            if (c >= u'0' && c <= u'9') ++digits;
            else if (c != u' ' && c != u'+' && c != u'-' && c != u'(' && c != u')') return false;
        }
        // The upper limit counts digits alone, so blanks and brackets do not use it up. Text made
        // only of separators, such as "+-", has no digit and fails.
        return digits > 0 && digits <= 20;
    }

    // Saves one field per request. The body names it in "identify" and carries its new text in
    // "value"; brand tells which of the two routes was called, and so which fields are allowed.
    fixture::FixtureReply saveStore(const fixture::RecordedRequest& r, bool brand) {
        const Json b = DemoStore::body(r);
        const QString identify = b[u"identify"].isString() ? b[u"identify"].toString() : QString();
        // Trimming serves only to catch blank text. The value is stored as it was sent, with any
        // blanks around it.
        if (!b[u"value"].isString() || b[u"value"].toString().trimmed().isEmpty())
            return DemoStore::refuse(kBadRequest, u"请填写内容"_s);
        // "name" means brandName on the brand route and name on the store route. "logo" is known
        // only for the brand and "mobile" only for the store, where it becomes storePhone.
        // Anything else leaves the key empty and is refused below.
        const QString key = brand ? (identify == u"name"_s ? u"brandName"_s : identify == u"logo"_s ? u"brandLogo"_s : QString())
                                  : (identify == u"name"_s ? u"name"_s : identify == u"mobile"_s ? u"storePhone"_s : QString());
        if (key.isEmpty()) return DemoStore::refuse(kBadRequest, u"不支持的字段"_s);
        if (key == u"storePhone" && !isStorePhone(b[u"value"].toString()))
            return DemoStore::refuse(kBadRequest, u"门店电话格式不正确"_s);
        // The signed-in account's store and brand are the ones saved.
        const qint64 storeId = signedInStore();
        // Starts from the settings in force, so the fields not named in this request keep their
        // values.
        Json saved = savedOf(storeId);
        Json part = saved[brand ? u"brand" : u"store"];
        part.set(key, b[u"value"]);
        if (olderStore(storeId).isNull()) {
            area().set(brand ? u"brand"_s : u"store"_s, part);
        } else {
            // The whole pair is kept, not just the changed field. After an older store saves its
            // name, for example, the phone it had borrowed is stored as its own and no longer
            // follows the main store's.
            saved.set(brand ? u"brand"_s : u"store"_s, part);
            // "olderStores" is not seeded, so the first save of this kind creates it. Later ones
            // replace only the entry of this store's id.
            Json older = area()[u"olderStores"].isObject() ? area()[u"olderStores"] : Json::object();
            older.set(QString::number(storeId), saved);
            area().set(u"olderStores"_s, std::move(older));
        }
        store_.changed();
        return DemoStore::ok();
    }

    // All of the brand's methods, offered or not, without the "switched" mark that
    // offeredMethods() adds.
    fixture::FixtureReply brandMethods() {
        return DemoStore::ok(Json::object({{u"list"_s, area()[u"customPayments"]}}));
    }

    fixture::FixtureReply offeredMethods() {
        Json list = Json::array();
        // The outer loop runs over the brand's methods, so the answer keeps their order, whatever
        // the order in "offered". An offered number that matches no method is left out.
        for (const Json& m : area()[u"customPayments"].toArray())
            for (const Json& t : area()[u"offered"].toArray())
                if (intOf(m, u"payType") == t.toInt()) {
                    // "switched" is set on a copy, so the stored methods do not get the mark.
                    Json on = m;
                    on.set(u"switched"_s, Json(true));
                    list.append(on);
                }
        return DemoStore::ok(Json::object({{u"list"_s, list}}));
    }

    fixture::FixtureReply saveMethod(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 payType = intOf(b, u"payType");
        // Only a method the brand still has can be offered or withdrawn.
        const Json::Array& brand = area()[u"customPayments"].toArray();
        if (std::none_of(brand.begin(), brand.end(), [&](const Json& m) { return intOf(m, u"payType") == payType; }))
            return DemoStore::refuse(kBadRequest, u"支付方式不存在"_s);
        // Removes the payType first and adds it back only for state 1. Offering a method twice
        // therefore leaves one entry, and any other state withdraws it. Withdrawing one that is
        // not offered changes nothing and still answers ok.
        Json offered = Json::array();
        for (const Json& t : area()[u"offered"].toArray())
            if (t.toInt() != payType) offered.append(t);
        if (intOf(b, u"state") == 1) offered.append(Json(payType));
        area().set(u"offered"_s, offered);
        store_.changed();
        return DemoStore::ok();
    }

    // --- scales ---------------------------------------------------------------------------

    Json* scaleById(qint64 id) {
        // The pointer leads into the stored list, so saveDevice() can edit the entry in place. Use
        // it before anything is added to the list or the list is replaced, as it may then no
        // longer be valid.
        for (Json& s : area().find(u"scales")->toArray())
            if (intOf(s, u"id") == id) return &s;
        return nullptr;
    }

    // The device entry with its three upload times, built on a copy so that the times stay in
    // "uploads" and out of "scales". An unknown id gets an entry with empty name and address
    // instead of an error.
    Json deviceInfo(qint64 id) {
        Json info = scaleById(id) ? *scaleById(id) : scale(id, QString(), QString());
        const Json up = area()[u"uploads"][QString::number(id)];
        // These words build the keys lastUploadGoodsTime, lastUploadHotkeysTime and
        // lastUploadLabelTime. uploaded() builds its key in the same way, so the word it is given
        // must be one of these three, spelled alike, for the time to be found.
        for (const char* k : {"Goods", "Hotkeys", "Label"}) {
            const QString key = u"lastUpload"_s + QLatin1StringView(k) + u"Time"_s;
            info.set(key, up[key].isString() ? up[key] : Json(kNever));
        }
        return info;
    }

    // Notes the store's current time for one kind of upload. Copies are changed and then set back
    // level by level, which leaves the times of other scales and other kinds as they were. It also
    // calls changed(), so the upload handlers do not.
    void uploaded(qint64 id, const char* what) {
        Json uploads = area()[u"uploads"];
        Json one = uploads[QString::number(id)];
        // A scale has no entry here until its first upload.
        if (!one.isObject()) one = Json::object();
        one.set(u"lastUpload"_s + QLatin1StringView(what) + u"Time"_s,
                store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
        uploads.set(QString::number(id), one);
        area().set(u"uploads"_s, uploads);
        store_.changed();
    }

    fixture::FixtureReply devices() {
        const Json& list = area()[u"scales"];
        return DemoStore::ok(Json::object({{u"count"_s, Json(qint64(list.size()))}, {u"list"_s, list}}));
    }

    // Serves both device routes. An address must be a string but may be empty, while a name must
    // have text.
    fixture::FixtureReply saveDevice(const fixture::RecordedRequest& r, bool add) {
        const Json b = DemoStore::body(r);
        if (!b[u"name"].isString() || b[u"name"].toString().isEmpty() || !b[u"ipAddress"].isString())
            return DemoStore::refuse(kBadRequest, u"请填写设备名称和地址"_s);
        if (add) {
            // The seeded scales hold ids 1 and 2, so 3 is the first number free for a new one.
            const qint64 id = store_.nextId(u"scaleId", 3);
            area().find(u"scales")->append(scale(id, b[u"name"].toString(), b[u"ipAddress"].toString()));
            // The new scale starts with an empty goods list. Its hotkey list is not made here but
            // by hotkeysOf() when first needed.
            Json goods = area()[u"scaleGoods"];
            goods.set(QString::number(id), Json::array());
            area().set(u"scaleGoods"_s, goods);
            store_.changed();
            return DemoStore::ok(Json::object({{u"ok"_s, true}, {u"id"_s, id}}));
        }
        Json* s = scaleById(intOf(b, u"id"));
        if (!s) return DemoStore::refuse(kBadRequest, u"设备不存在"_s);
        s->set(u"name"_s, b[u"name"]);
        s->set(u"ipAddress"_s, b[u"ipAddress"]);
        store_.changed();
        return DemoStore::ok();
    }

    // An id that matches no scale leaves the list as it was and still answers ok.
    fixture::FixtureReply deleteDevice(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        Json kept = Json::array();
        for (const Json& s : area()[u"scales"].toArray())
            if (intOf(s, u"id") != id) kept.append(s);
        area().set(u"scales"_s, kept);
        store_.changed();
        return DemoStore::ok();
    }

    // Makes an empty list for an id that has none, so callers can always read or append. The
    // result refers into the stored state: appending to it, as addGoods() does, needs no set()
    // afterwards.
    Json& goodsOf(qint64 id) {
        Json* all = area().find(u"scaleGoods");
        if (!all->find(QString::number(id))) all->set(QString::number(id), Json::array());
        return *all->find(QString::number(id));
    }

    fixture::FixtureReply goodsList(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        // Pages count from 1. Zero, negative or unreadable numbers are raised to 1, for the page
        // as for its size, so a page is never empty just because of them.
        const qint64 page = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
        const qint64 size = std::max<qint64>(1, r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong());
        const Json::Array& all = goodsOf(id).toArray();
        Json list = Json::array();
        Json ids = Json::array();
        for (qint64 i = 0; i < qint64(all.size()); ++i) {
            // "goodsIds" lists the goods of the whole scale while "list" holds one page. With 45
            // entries, page 3 of size 20 takes the indexes 40 to 44, so 5 entries, yet goodsIds
            // has 45.
            ids.append(all[i][u"goodsId"]);
            if (i >= (page - 1) * size && i < page * size) list.append(all[i]);
        }
        return DemoStore::ok(Json::object({{u"count"_s, Json(qint64(all.size()))}, {u"deviceInfo"_s, deviceInfo(id)},
                                           {u"goodsIds"_s, ids}, {u"list"_s, list}}));
    }

    fixture::FixtureReply addGoods(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 id = intOf(b, u"id");
        Json& goods = goodsOf(id);
        for (const Json& g : b[u"goodsIds"].toArray()) {
            const qint64 goodsId = g.toInt();
            // The entry id is separate from the goodsId: the same goods added twice gives two
            // entries, each of which deleteGoods() can remove alone. Seeded entries end at 345,
            // well below 1000. The id also serves as PLU code, so codes of added goods differ from
            // the seeded ones.
            const qint64 entry = store_.nextId(u"scaleGoodsId", 1000);
            goods.append(Json::object({{u"goodsId"_s, goodsId}, {u"id"_s, entry}, {u"name"_s, goodsName(goodsId)},
                                       {u"pluCode"_s, QString::number(entry)}, {u"price"_s, 18.8},
                                       {u"productSn"_s, u"68%1"_s.arg(goodsId)}, {u"unit"_s, u"kg"_s}}));
        }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply deleteGoods(const fixture::RecordedRequest& r) {
        const qint64 entry = intOf(DemoStore::body(r), u"id");
        // The request names only the entry, not the scale, so every scale's list is searched. list
        // refers to the stored array, and assigning to it changes the state.
        for (auto& [key, list] : area().find(u"scaleGoods")->toObject()) {
            Json kept = Json::array();
            for (const Json& g : list.toArray())
                if (intOf(g, u"id") != entry) kept.append(g);
            list = kept;
        }
        store_.changed();
        return DemoStore::ok();
    }

    // The command lines of an upload, one per goods entry with a PLU code
    // and a barcode, in the scale's text form.
    fixture::FixtureReply uploadGoods(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        Json push = Json::array();
        for (const Json& g : goodsOf(id).toArray()) {
            // An entry lacking either code is skipped without an error; the answer is simply
            // shorter than the goods list.
            if (g[u"pluCode"].toString().isEmpty() || g[u"productSn"].toString().isEmpty()) continue;
            // The PLU code is padded to four digits and the price is sent in hundredths. The first
            // seeded entry, with code 101, barcode 691000001 and price 12, gives
            // "!0V0101A6910000011200B".
            push.append(Json(u"!0V%1A%2%3B"_s.arg(g[u"pluCode"].toString().rightJustified(4, u'0'))
                                 .arg(g[u"productSn"].toString())
                                 .arg(qint64(g[u"price"].toReal() * 100))));
        }
        uploaded(id, "Goods");
        return DemoStore::ok(Json::object({{u"ok"_s, true}, {u"pushGoods"_s, push}}));
    }

    // A goods as the catalogue names it; one the catalogue does not hold keeps a made-up name.
    QString goodsName(qint64 goodsId) {
        // Reads the area that holds the catalogue; if it has no "goods" yet, the made-up name is
        // used. Callers store the name they get, so a later change in the catalogue does not reach
        // entries already on a scale.
        if (const Json* goods = store_.area(u"goodsLibrary").find(u"goods"))
            for (const Json& g : goods->toArray())
                if (intOf(g, u"id") == goodsId) return g[u"name"].toString();
        return u"称重商品 %1"_s.arg(goodsId);
    }

    // Like goodsOf(), makes an empty list for an unknown id and refers into the stored state.
    Json& hotkeysOf(qint64 id) {
        Json* all = area().find(u"hotkeys");
        if (!all->find(QString::number(id))) all->set(QString::number(id), Json::array());
        return *all->find(QString::number(id));
    }

    fixture::FixtureReply hotkeysList(const fixture::RecordedRequest& r) {
        const qint64 id = r.queryValue(u"id").value_or(QString()).toLongLong();
        return DemoStore::ok(Json::object({{u"deviceInfo"_s, deviceInfo(id)}, {u"list"_s, hotkeysOf(id)}}));
    }

    fixture::FixtureReply addHotkey(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        // Binds an existing key, found by its label such as "A4", and overwrites any goods it had.
        // A label the scale does not have adds nothing and still answers ok.
        for (Json& h : hotkeysOf(intOf(b, u"id")).toArray())
            if (h[u"hotKey"] == b[u"hotKey"]) {
                h.set(u"goodsId"_s, b[u"goodsId"]);
                h.set(u"goodsName"_s, Json(goodsName(intOf(b, u"goodsId"))));
                // The code is the last three digits of the goodsId without leading zeros: 9045
                // gives "45".
                h.set(u"pluCode"_s, Json(QString::number(intOf(b, u"goodsId") % 1000)));
            }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply deleteHotkey(const fixture::RecordedRequest& r) {
        const qint64 entry = intOf(DemoStore::body(r), u"id");
        // Frees the key but keeps its entry, label and id, so addHotkey() can bind it again. All
        // scales are searched, as the request carries only the entry's id.
        for (auto& [key, list] : area().find(u"hotkeys")->toObject())
            for (Json& h : list.toArray())
                if (intOf(h, u"id") == entry) {
                    h.set(u"goodsId"_s, Json(qint64(0)));
                    h.set(u"goodsName"_s, Json(QString()));
                    h.set(u"pluCode"_s, Json(QString()));
                }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply uploadHotkeys(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        Json push = Json::array();
        for (const Json& h : hotkeysOf(id).toArray())
            if (intOf(h, u"goodsId") != 0)
                push.append(Json(u"!0L%1A%2B"_s.arg(h[u"hotKey"].toString(), h[u"pluCode"].toString())));
        uploaded(id, "Hotkeys");
        return DemoStore::ok(Json::object({{u"ok"_s, true}, {u"pushHotkeys"_s, push}}));
    }

    // The label lines are fixed and do not depend on the scale; only the time of the upload is
    // kept.
    fixture::FixtureReply uploadLabel(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        uploaded(id, "Label");
        return DemoStore::ok(Json::object(
            {{u"ok"_s, true}, {u"pushLabel"_s, Json::array({u"!0Z20A4030B"_s, u"!0Z21A0001B"_s})}}));
    }

private:
    // Not owned: the store must outlive this object and the handlers that share it.
    DemoStore& store_;
};

}  // namespace

// Creating the object seeds the area at once, before any request comes. Each handler holds a
// shared pointer to it, so it lives as long as the last of them.
void installSettingsRules(DemoStore& store) {
    auto s = std::make_shared<SettingsArea>(store);
    store.on("GET", u"api/store/v1/store/get"_s, [s](const auto& r) { return s->storeGet(r); });
    // The store and brand routes share saveStore(), and addDevice and editDevice share
    // saveDevice(); the flag alone tells them apart.
    store.on("POST", u"api/store/v1/store/store-save-type"_s, [s](const auto& r) { return s->saveStore(r, false); });
    store.on("POST", u"api/brand/v1/brand/save-type"_s, [s](const auto& r) { return s->saveStore(r, true); });
    const QString pay = u"api/store/v1/assistant/payment/"_s;
    store.on("GET", pay + u"customPayment"_s, [s](const auto&) { return s->brandMethods(); });
    store.on("GET", pay + u"storeCustomPaymentAvailable"_s, [s](const auto&) { return s->offeredMethods(); });
    store.on("POST", pay + u"customPaymentSave"_s, [s](const auto& r) { return s->saveMethod(r); });
    store.on("GET", kScale + u"deviceList"_s, [s](const auto&) { return s->devices(); });
    store.on("POST", kScale + u"addDevice"_s, [s](const auto& r) { return s->saveDevice(r, true); });
    store.on("POST", kScale + u"editDevice"_s, [s](const auto& r) { return s->saveDevice(r, false); });
    store.on("POST", kScale + u"deviceDelete"_s, [s](const auto& r) { return s->deleteDevice(r); });
    store.on("POST", kScale + u"uploadLabel"_s, [s](const auto& r) { return s->uploadLabel(r); });
    store.on("GET", kScale + u"goodsList"_s, [s](const auto& r) { return s->goodsList(r); });
    store.on("POST", kScale + u"addGoods"_s, [s](const auto& r) { return s->addGoods(r); });
    store.on("POST", kScale + u"goodsDelete"_s, [s](const auto& r) { return s->deleteGoods(r); });
    store.on("POST", kScale + u"uploadGoods"_s, [s](const auto& r) { return s->uploadGoods(r); });
    store.on("GET", kScale + u"hotkeysList"_s, [s](const auto& r) { return s->hotkeysList(r); });
    store.on("POST", kScale + u"addHotkey"_s, [s](const auto& r) { return s->addHotkey(r); });
    store.on("POST", kScale + u"hotkeyDelete"_s, [s](const auto& r) { return s->deleteHotkey(r); });
    store.on("POST", kScale + u"uploadHotkeys"_s, [s](const auto& r) { return s->uploadHotkeys(r); });
}

}  // namespace kelo::demo
