// The desk numbers of the demo store: its floors, areas and desks kept in the
// desk console's own state, so that every change shows in the desk panel.
#include "demo_order_steps.h"
#include "demo_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// Answers the desk number requests straight from the store's JSON; the object holds no data but
// the store reference. Areas and desks live in the "desks" area, floors and menus in
// "deskNumbers". Areas name their floor by its number, desks name their area by id and also carry
// a copy of its name and floor number. Each handler that writes validates first, then edits the
// arrays in place and calls changed().
class DeskNumbers {
public:
    explicit DeskNumbers(DemoStore& store) : store_(store) {}

    Json& desksArea() { return store_.area(u"desks"); }
    // Returns the stored array itself, made empty on first use, so a push_back or erase on it
    // changes the store at once. Do not keep pointers or iterators into it across an insert or
    // erase.
    Json::Array& areas() {
        if (!desksArea().find(u"areas")) desksArea().set(u"areas"_s, Json::array());
        return desksArea().find(u"areas")->toArray();
    }
    Json::Array& desks() {
        if (!desksArea().find(u"desks")) desksArea().set(u"desks"_s, Json::array());
        return desksArea().find(u"desks")->toArray();
    }
    // Floors by number: seeded from the areas' floors, id = the floor number.
    Json::Array& floors() {
        Json& own = store_.area(u"deskNumbers");
        // Runs once: areas on floors 1, 1 and 2 give the entries 1 and 2. From then on the stored
        // list stands by itself, so a floor stays listed after its last area is gone.
        if (!own.find(u"floors")) {
            Json out = Json::array();
            QList<qint64> seen;
            for (const Json& a : areas()) {
                const qint64 floor = intOf(a, u"floorName");
                if (seen.contains(floor)) continue;
                seen << floor;
                out.append(Json::object({{u"id"_s, floor}, {u"name"_s, floor}}));
            }
            own.set(u"floors"_s, std::move(out));
        }
        return own.find(u"floors")->toArray();
    }

    // The pointer leads into areas(), so use it before that array is changed. Null means no area
    // has this id, which callers treat as an unassigned desk or refuse.
    const Json* areaById(qint64 id) {
        for (const Json& a : areas())
            if (intOf(a, u"id") == id) return &a;
        return nullptr;
    }
    // Turns a floor number into its id. The two are equal for seeded floors but differ once a
    // floor is added or renumbered. 0 when no floor has the number.
    qint64 floorIdOf(qint64 floor) {
        for (const Json& f : floors())
            if (intOf(f, u"name") == floor) return intOf(f, u"id");
        return 0;
    }
    // An areaId of 0 counts the desks that belong to no area, since apply() and unassign() write 0
    // for them.
    qint64 deskCount(qint64 areaId) {
        return std::count_if(desks().begin(), desks().end(), [&](const Json& d) { return intOf(d, u"areaId") == areaId; });
    }

    fixture::FixtureReply floorList() {
        Json list = Json::array();
        for (const Json& f : floors()) {
            qint64 areaNum = 0, deskNum = 0;
            // A desk reaches its floor only through its area: two areas of 4 and 3 desks on one
            // floor give areaNum 2 and deskNum 7. Unassigned desks add to no floor.
            for (const Json& a : areas())
                if (intOf(a, u"floorName") == intOf(f, u"name")) {
                    ++areaNum;
                    deskNum += deskCount(intOf(a, u"id"));
                }
            list.append(Json::object({{u"areaNum"_s, areaNum}, {u"deskNum"_s, deskNum}, {u"id"_s, intOf(f, u"id")},
                                      {u"name"_s, intOf(f, u"name")}}));
        }
        return DemoStore::ok(Json::object({{u"list"_s, std::move(list)}}));
    }

    fixture::FixtureReply areaList() {
        Json list = Json::array();
        for (const Json& a : areas()) {
            const qint64 floor = intOf(a, u"floorName");
            list.append(Json::object({{u"deskNum"_s, deskCount(intOf(a, u"id"))}, {u"floorId"_s, floorIdOf(floor)},
                                      {u"floorName"_s, floor}, {u"id"_s, intOf(a, u"id")}, {u"name"_s, a[u"name"]}}));
        }
        // allNum includes the unassigned desks and notNum is just those: of 10 desks with 3
        // unassigned, allNum is 10 and notNum 3.
        return DemoStore::ok(Json::object({{u"allNum"_s, qint64(desks().size())}, {u"areaDeskList"_s, std::move(list)},
                                           {u"notNum"_s, deskCount(0)}}));
    }

    Json deskRecord(const Json& d) {
        // Area text and floor are looked up in the current area, not taken from the copies in the
        // desk, so the answer follows the area even where a copy lags behind.
        const Json* a = areaById(intOf(d, u"areaId"));
        const qint64 floor = a ? intOf(*a, u"floorName") : 0;
        // A desk record without a status counts as 1, the same default apply() writes.
        const qint64 status = d.find(u"status") ? intOf(d, u"status") : 1;
        return Json::object({{u"areaId"_s, intOf(d, u"areaId")}, {u"areaText"_s, a ? (*a)[u"name"].toString() : QString()},
                             {u"createTime"_s, d.find(u"createTime") ? d[u"createTime"].toString() : QString()},
                             {u"floorId"_s, floorIdOf(floor)}, {u"floorText"_s, floor}, {u"holdNum"_s, intOf(d, u"holdNum")},
                             {u"id"_s, intOf(d, u"id")}, {u"remark"_s, d.find(u"remark") ? d[u"remark"].toString() : QString()},
                             {u"status"_s, status}, {u"statusText"_s, QString()}, {u"title"_s, d[u"title"].toString()}});
    }

    fixture::FixtureReply deskList(const fixture::RecordedRequest& r) {
        // Without areaId in the query all desks are listed; areaId=0 is a real filter and lists
        // only the unassigned ones.
        const qint64 areaId = queryInt(r, u"areaId", -1);
        Json out = Json::array();
        for (const Json& d : desks())
            if (areaId < 0 || intOf(d, u"areaId") == areaId) out.append(deskRecord(d));
        // Counted before paging, so 25 matching desks still report 25 when a page holds 10.
        const qint64 count = qint64(out.toArray().size());
        Json page = pageOf(out, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 9999));
        return DemoStore::ok(Json::object({{u"count"_s, count}, {u"list"_s, page[u"list"]},
                                           {u"storeAddress"_s, QString()}, {u"storeName"_s, QString()}}));
    }

    // Writes a saved desk into the console's record (new: a free table).
    void apply(Json& desk, const Json& body) {
        // Sets only what the user edits and where the desk stands. State, order and cart are left
        // alone, so saving a desk that is in use keeps its order.
        qint64 areaId = intOf(body, u"areaId");
        const Json* a = areaId > 0 ? areaById(areaId) : nullptr;
        // An id that matches no area falls back to unassigned instead of being refused, so the
        // desk never points at an area that is not there.
        if (!a) areaId = 0;
        desk.set(u"title"_s, body[u"title"].toString());
        desk.set(u"areaId"_s, areaId);
        desk.set(u"name"_s, a ? (*a)[u"name"].toString() : QString());
        desk.set(u"floorName"_s, a ? intOf(*a, u"floorName") : qint64(0));
        desk.set(u"holdNum"_s, intOf(body, u"holdNum"));
        desk.set(u"status"_s, body.find(u"status") ? intOf(body, u"status") : qint64(1));
        // Only a status of 0 that was really sent forbids the desk; the find() keeps a missing one
        // from counting as 0. {status: 0} gives status 0 and forbid true, no status gives 1 and
        // false.
        desk.set(u"forbid"_s, intOf(body, u"status") == 0 && body.find(u"status"));
        desk.set(u"remark"_s, body[u"remark"].toString());
    }

    Json newDesk(const Json& body) {
        // The console's record shape, taken from a seeded desk when there is one.
        Json desk = Json::object();
        // Takes the first desk as a template; with no desks the record starts empty and holds just
        // the keys set below.
        for (const Json& d : desks()) {
            desk = d;
            break;
        }
        // Replaces the copied id. Two desks with one id would make save() and remove() find only
        // the first of them.
        desk.set(u"id"_s, store_.nextId(u"deskNumberId", 5001));
        // The template may be a table being served, so its order, counts, merge and price must be
        // cleared. Any further per-table key added to the record needs a reset here too, or new
        // desks inherit the first desk's value.
        for (const char16_t* key : {u"deskOrderId", u"diningNum", u"orderGoodsNum", u"refundGoodsNum", u"state"})
            desk.set(QString::fromUtf16(key), qint64(0));
        desk.set(u"price"_s, 0.0);
        desk.set(u"isMerge"_s, nullptr);
        desk.set(u"mergeDeskAimTitle"_s, QString());
        desk.set(u"mergeDeskFromTitle"_s, QString());
        desk.set(u"isPreOrder"_s, false);
        desk.set(u"serviceJoin"_s, Json::object());
        desk.set(u"order"_s, nullptr);
        desk.set(u"orderCart"_s, Json::array());
        desk.set(u"createTime"_s, store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
        // Overwrites the title, area, seats, status and remark still copied from the template.
        apply(desk, body);
        return desk;
    }

    // `except` is the desk being saved, so that it can keep its own title. New desks pass 0. The
    // comparison is exact, case and spaces included.
    bool titleTaken(const QString& title, qint64 except) {
        return std::any_of(desks().begin(), desks().end(),
                           [&](const Json& d) { return d[u"title"].toString() == title && intOf(d, u"id") != except; });
    }

    fixture::FixtureReply save(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString title = body[u"title"].toString();
        const qint64 id = intOf(body, u"id");
        if (title.isEmpty()) return DemoStore::refuse(400, u"桌号名称不能为空"_s);
        if (titleTaken(title, id)) return DemoStore::refuse(400, u"桌号 %1 已存在"_s.arg(title));
        // An id of 0 means a new desk; any other id must already exist.
        if (id == 0) {
            desks().push_back(newDesk(body));
        } else {
            auto it = std::find_if(desks().begin(), desks().end(), [&](const Json& d) { return intOf(d, u"id") == id; });
            if (it == desks().end()) return DemoStore::refuse(404, u"桌号不存在"_s);
            apply(*it, body);
        }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply batchSave(const fixture::RecordedRequest& r) {
        const Json rows = DemoStore::body(r)[u"list"];
        if (!rows.isArray() || rows.toArray().empty()) return DemoStore::refuse(400, u"请添加桌号"_s);
        // Titles seen so far in this request. titleTaken() cannot catch a repeat within the batch,
        // as none of its desks is stored yet: A1, A2, A1 is refused at the third row.
        QStringList titles;
        for (const Json& row : rows.toArray()) {
            const QString title = row[u"title"].toString();
            if (title.isEmpty() || titles.contains(title) || titleTaken(title, 0))
                return DemoStore::refuse(400, u"桌号 %1 已存在"_s.arg(title));
            titles << title;
        }
        // Adding starts only after every row has passed, so a refused batch leaves the desks as
        // they were.
        for (const Json& row : rows.toArray()) desks().push_back(newDesk(row));
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply remove(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        auto it = std::find_if(desks().begin(), desks().end(), [&](const Json& d) { return intOf(d, u"id") == id; });
        if (it == desks().end()) return DemoStore::refuse(404, u"桌号不存在"_s);
        // A non-zero state means the table is in use; erasing it would take its running order
        // along.
        if (intOf(*it, u"state") != 0) return DemoStore::refuse(400, u"桌台使用中，无法删除"_s);
        desks().erase(it);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply sort(const fixture::RecordedRequest& r) {
        const Json ids = DemoStore::body(r)[u"deskId"];
        if (!ids.isArray()) return DemoStore::refuse(400, u"参数错误"_s);
        // The given desks take the places they held, in the given order.
        QList<int> places;
        // Copies of the desks in the requested order, taken before any place is overwritten. Grows
        // in step with places, and ids that match no desk are skipped.
        Json::Array moved;
        for (const Json& id : ids.toArray())
            for (int i = 0; i < int(desks().size()); ++i)
                if (intOf(desks()[i], u"id") == id.toInt()) {
                    places << i;
                    moved.push_back(desks()[i]);
                }
        // With desks 1, 2, 3, 4 and the request [4, 2], the places found are 3 and 1, sorted to 1
        // and 3. Desk 4 goes to place 1 and desk 2 to place 3, giving 1, 4, 3, 2; desks not named
        // do not move.
        std::sort(places.begin(), places.end());
        for (int i = 0; i < int(places.size()); ++i) desks()[places[i]] = moved[i];
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply floorSave(const fixture::RecordedRequest& r, bool add) {
        const Json body = DemoStore::body(r);
        const qint64 floor = intOf(body, u"name");
        if (floor < 1) return DemoStore::refuse(400, u"楼层必须大于 0"_s);
        // Floor numbers must stay unique because areas refer to floors by number. An edit skips
        // its own entry, so saving a floor unchanged is accepted.
        for (const Json& f : floors())
            if (intOf(f, u"name") == floor && (add || intOf(f, u"id") != intOf(body, u"id")))
                return DemoStore::refuse(400, u"楼层 %1 已存在"_s.arg(floor));
        if (add) {
            // An added floor's id comes from a counter and is not its number, so never use one in
            // place of the other.
            floors().push_back(Json::object({{u"id"_s, store_.nextId(u"deskFloorId", 901)}, {u"name"_s, floor}}));
        } else {
            for (Json& f : floors())
                if (intOf(f, u"id") == intOf(body, u"id")) {
                    // The old number is read before it is overwritten, because it is what finds
                    // the floor's areas. Renumbering 2 to 5 moves every area with floorName 2 to
                    // 5; otherwise they would belong to no listed floor.
                    const qint64 old = intOf(f, u"name");
                    f.set(u"name"_s, floor);
                    for (Json& a : areas())
                        if (intOf(a, u"floorName") == old) a.set(u"floorName"_s, floor);
                }
        }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply floorDelete(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        auto it = std::find_if(floors().begin(), floors().end(), [&](const Json& f) { return intOf(f, u"id") == id; });
        if (it == floors().end()) return DemoStore::refuse(404, u"楼层不存在"_s);
        const qint64 floor = intOf(*it, u"name");
        // The ids are collected while the areas still exist; they are needed for the check on the
        // desks and again to unassign them after the areas are erased.
        QList<qint64> gone;
        for (const Json& a : areas())
            if (intOf(a, u"floorName") == floor) gone << intOf(a, u"id");
        // A floor whose tables are being served stays (the demo's first floor while A02 to A06 are in use).
        for (const Json& d : desks())
            if (gone.contains(intOf(d, u"areaId")) && intOf(d, u"state") != 0)
                return DemoStore::refuse(400, u"楼层 %1 有使用中的桌台，无法删除"_s.arg(floor));
        // Nothing is removed before this point, so a refusal above changes nothing. The floor goes
        // with its areas, while its desks stay in the store without an area.
        floors().erase(it);
        std::erase_if(areas(), [&](const Json& a) { return gone.contains(intOf(a, u"id")); });
        for (Json& d : desks())
            if (gone.contains(intOf(d, u"areaId"))) unassign(d);
        store_.changed();
        return DemoStore::ok();
    }

    static void unassign(Json& desk) {
        // The three placement keys are cleared together, to the values apply() writes for a desk
        // without an area. State and order are not touched.
        desk.set(u"areaId"_s, qint64(0));
        desk.set(u"name"_s, QString());
        desk.set(u"floorName"_s, qint64(0));
    }

    fixture::FixtureReply areaSave(const fixture::RecordedRequest& r, bool add) {
        const Json body = DemoStore::body(r);
        const QString name = body[u"name"].toString().trimmed();
        if (name.isEmpty()) return DemoStore::refuse(400, u"区域名称不能为空"_s);
        // The request names the floor by id but the area stores its number, so the id is
        // translated here. -1 marks an id that no floor has.
        qint64 floor = -1;
        for (const Json& f : floors())
            if (intOf(f, u"id") == intOf(body, u"floorId")) floor = intOf(f, u"name");
        if (floor < 0) return DemoStore::refuse(400, u"楼层不存在"_s);
        if (add) {
            Json a = Json::object({{u"floorName"_s, floor}, {u"id"_s, store_.nextId(u"deskAreaId", 201)}, {u"name"_s, name}});
            // Only a JSON true puts the new area first; a number such as 1 does not. Editing
            // ignores "top" and keeps the area's position.
            if (body[u"top"].isBool() && body[u"top"].toBool()) areas().insert(areas().begin(), std::move(a));
            else areas().push_back(std::move(a));
        } else {
            const qint64 id = intOf(body, u"id");
            bool found = false;
            for (Json& a : areas())
                if (intOf(a, u"id") == id) {
                    found = true;
                    a.set(u"name"_s, name);
                    a.set(u"floorName"_s, floor);
                }
            if (!found) return DemoStore::refuse(404, u"区域不存在"_s);
            // Desks hold copies of the area's name and floor number, which have to follow the
            // edit.
            for (Json& d : desks())
                if (intOf(d, u"areaId") == id) {
                    d.set(u"name"_s, name);
                    d.set(u"floorName"_s, floor);
                }
        }
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply areaTop(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        auto it = std::find_if(areas().begin(), areas().end(), [&](const Json& a) { return intOf(a, u"id") == id; });
        if (it == areas().end()) return DemoStore::refuse(404, u"区域不存在"_s);
        // Copied out first, since erasing destroys the element. Areas 1, 2, 3 with 3 put on top
        // become 3, 1, 2, the order areaList() answers in.
        Json a = *it;
        areas().erase(it);
        areas().insert(areas().begin(), std::move(a));
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply areaDelete(const fixture::RecordedRequest& r) {
        const qint64 id = intOf(DemoStore::body(r), u"id");
        if (!areaById(id)) return DemoStore::refuse(404, u"区域不存在"_s);
        std::erase_if(areas(), [&](const Json& a) { return intOf(a, u"id") == id; });
        // The area's desks are kept and become unassigned, so they then count in notNum.
        for (Json& d : desks())
            if (intOf(d, u"areaId") == id) unassign(d);
        store_.changed();
        return DemoStore::ok();
    }

    fixture::FixtureReply menuGet(const fixture::RecordedRequest& r) {
        const qint64 areaId = queryInt(r, u"areaId", 0);
        // Menus are kept by area id written as text, since JSON object keys are strings: area 201
        // is under "201". An area with none saved gets the empty selection below, which echoes the
        // query's storeId.
        if (const Json* kept = store_.area(u"deskNumbers")[u"menus"].find(QString::number(areaId))) return DemoStore::ok(*kept);
        return DemoStore::ok(Json::object({{u"areaId"_s, areaId}, {u"categoryId"_s, Json::array()}, {u"goodsId"_s, Json::array()},
                                           {u"goodsType"_s, qint64(0)}, {u"storeId"_s, queryInt(r, u"storeId", 0)}}));
    }

    fixture::FixtureReply menuSet(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json& own = store_.area(u"deskNumbers");
        if (!own.find(u"menus")) own.set(u"menus"_s, Json::object());
        // Stores the whole request body in place of any earlier menu of the area, and menuGet()
        // later answers it unchanged. Keys left out of the request are therefore not carried over.
        own.find(u"menus")->set(QString::number(intOf(body, u"areaId")), body);
        store_.changed();
        return DemoStore::ok();
    }

private:
    // Not owned: the store has to outlive this object and the handlers that share it.
    DemoStore& store_;
};

}  // namespace

void installDeskNumberRules(DemoStore& store) {
    // Shared by all handlers below, which keep it alive after this function returns. Nothing is
    // read from the store yet; floors are seeded by the first request that needs them, from the
    // areas present then.
    auto n = std::make_shared<DeskNumbers>(store);
    const QString base = u"api/store/v1/desk/"_s;
    store.on("GET", base + u"floor-list", [n](const auto&) { return n->floorList(); });
    // Add and edit share one method; the flag decides whether a new entry is made or the one with
    // the request's id is changed.
    store.on("POST", base + u"floor-add", [n](const auto& r) { return n->floorSave(r, true); });
    store.on("POST", base + u"floor-edit", [n](const auto& r) { return n->floorSave(r, false); });
    store.on("POST", base + u"floor-delete", [n](const auto& r) { return n->floorDelete(r); });
    store.on("GET", base + u"area-desk", [n](const auto&) { return n->areaList(); });
    store.on("POST", base + u"area-add", [n](const auto& r) { return n->areaSave(r, true); });
    store.on("POST", base + u"area-edit", [n](const auto& r) { return n->areaSave(r, false); });
    store.on("POST", base + u"area-top", [n](const auto& r) { return n->areaTop(r); });
    store.on("POST", base + u"area-delete", [n](const auto& r) { return n->areaDelete(r); });
    store.on("GET", base + u"store-desk-list", [n](const auto& r) { return n->deskList(r); });
    store.on("POST", base + u"store-desk-save", [n](const auto& r) { return n->save(r); });
    store.on("POST", base + u"store-desk-delete", [n](const auto& r) { return n->remove(r); });
    store.on("POST", base + u"store-Batch-Save", [n](const auto& r) { return n->batchSave(r); });
    store.on("POST", base + u"storeDeskBatchSort", [n](const auto& r) { return n->sort(r); });
    store.on("GET", base + u"area-get-menu", [n](const auto& r) { return n->menuGet(r); });
    store.on("POST", base + u"area-set-menu", [n](const auto& r) { return n->menuSet(r); });
}

}  // namespace kelo::demo
