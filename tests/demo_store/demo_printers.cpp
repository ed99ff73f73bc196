// The print tasks: every print job the store pushes is kept as a task of the
// printer it was sent to, waiting until the terminal reports it printed or
// failed. The task list (and so the failed tasks the terminal counts), the
// reprint and removal of tasks, the terminal's report and an order's print
// log answer from them. The printers themselves are the seed's
// (printers.json), as the printer list answers them.
#include "demo_order_steps.h"


#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace printers_area {

inline constexpr qint64 kNoSuchTask = 40406;
inline constexpr qint64 kNoSuchPrinter = 40407;

enum TaskStatus : qint64 { kWaiting = 0, kPrinted = 1, kFailed = 2 };

QString statusText(qint64 status) {
    switch (status) {
    case kPrinted: return u"打印成功"_s;
    case kFailed: return u"打印失败"_s;
    default: return u"待打印"_s;
    }
}

// The address the seed gives its USB label printer.
const QString kSeedUsbAddress = u"/dev/usb/lp0"_s;

// The printers of the seed's printer list, the LAN printer at the loopback
// address of the options.
Json seedPrinters(const DemoStore& store) {
    Json list = store.seedData(u"printers.json"_s, u"brandPrinterList")[u"list"];
    if (!list.isArray()) return Json::array();
    for (Json& p : list.toArray())
        if (intOf(p, u"deviceLocation") == 1 && p[u"ipAddress"].toString() == u"127.0.0.1")
            p.set(u"ipAddress"_s, store.options().printerAddress);
    return list;
}

// The store's printers as they are now: the seed's at first, then as the
// terminal adds, edits, renames, switches and deletes them. The USB label
// printer is the device its labels go to: the terminal that finds that
// device finds its printer (a store kept from a run without one names it
// at the seed's address still).
Json& printers(DemoStore& store) {
    Json& area = store.area(u"printers");
    if (!area.find(u"printers") || !area[u"printers"].isArray()) area.set(u"printers"_s, seedPrinters(store));
    Json& list = *area.find(u"printers");
    if (const QString& device = store.options().usbDevice; !device.isEmpty())
        for (Json& p : list.toArray())
            if (intOf(p, u"deviceLocation") == 2 && p[u"ipAddress"].toString() == kSeedUsbAddress)
                p.set(u"ipAddress"_s, device);
    return list;
}

Json* printerOf(DemoStore& store, qint64 id) {
    for (Json& p : printers(store).toArray())
        if (intOf(p, u"id") == id) return &p;
    return nullptr;
}

// A printer's configuration and routing, kept by id.
Json& keptOf(DemoStore& store, QStringView kind) {
    Json& area = store.area(u"printers");
    if (!area.find(kind) || !area[kind].isObject()) area.set(kind.toString(), Json::object());
    return *area.find(kind);
}

Json& tasks(DemoStore& store);

// The templates a configuration prints, named as the push names them.
Json printTypesOf(const Json& config) {
    Json out = Json::array();
    auto on = [&](QStringView key) { return intOf(config, key) == 1; };
    auto copies = [&](QStringView key) { return std::max<qint64>(1, intOf(config, key)); };
    if (intOf(config, u"type") != 0) {
        if (on(u"tagPrint")) out.append(Json::object({{u"name"_s, u"杯贴"_s}, {u"printNum"_s, copies(u"tagNum")}}));
        return out;
    }
    if (on(u"selffetchPrint") || on(u"takeoutPrint") || on(u"eatInPrint"))
        out.append(Json::object({{u"name"_s, u"收银小票"_s}, {u"printNum"_s, copies(u"eatInNum")}}));
    if (on(u"kitchenAllPrint"))
        out.append(Json::object({{u"name"_s, u"厨房总单"_s}, {u"printNum"_s, copies(u"kitchenAllNum")}}));
    return out;
}

// The list row of a saved configuration.
Json rowOf(const Json& config, qint64 id, const QString& createTime) {
    const qint64 type = intOf(config, u"type");
    return Json::object({{u"createTime"_s, createTime},
                         {u"deviceLocation"_s, intOf(config, u"deviceLocation")},
                         {u"id"_s, id},
                         {u"ipAddress"_s, config[u"ipAddress"].toString()},
                         {u"name"_s, config[u"name"].toString()},
                         {u"paperType"_s, intOf(config, u"paperType")},
                         {u"printerBrandString"_s, QString()},
                         {u"printerBrand"_s, intOf(config, u"printerBrand")},
                         {u"printerType"_s, Json::array()},
                         {u"printTypeLs"_s, printTypesOf(config)},
                         {u"status"_s, config.find(u"status") ? intOf(config, u"status") : qint64(1)},
                         {u"type"_s, type},
                         {u"typeString"_s, type == 0 ? u"小票打印机"_s : u"标签打印机"_s},
                         {u"waitPrintNum"_s, qint64(0)}});
}

// A printer's job of a few lines, as the store pushes a ticket; for a
// label printer, a label of those lines placed one under the other.
Json demoTicketJob(const Json& printer, const QString& title, const QString& orderNo, qint64 printType,
                   const QString& clientId) {
    const bool label = intOf(printer, u"type") != 0;
    const QStringList lines = label ? QStringList{title, u"订单号: "_s + orderNo}
                                    : QStringList{title, u"订单号: "_s + orderNo, u"--------------------------------"_s, u"谢谢惠顾"_s};
    Json body = Json::array();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Json item = Json::object({{u"open"_s, true}, {u"value"_s, lines[i]}});
        if (label) {
            item.set(u"x"_s, qint64(10));
            item.set(u"y"_s, qint64(10 + 40 * i));
        }
        body.append(std::move(item));
    }
    return Json::object({{u"type"_s, intOf(printer, u"type")},
                         {u"body"_s, QString::fromUtf8(Json::write(body))},
                         {u"num"_s, qint64(1)},
                         {u"clientId"_s, clientId},
                         {u"ip"_s, printer[u"ipAddress"].toString()},
                         {u"paperType"_s, intOf(printer, u"paperType")},
                         {u"direction"_s, qint64(0)},
                         {u"printType"_s, printType},
                         {u"deviceLocation"_s, intOf(printer, u"deviceLocation")},
                         {u"orderNo"_s, orderNo},
                         {u"orderChannel"_s, u"3"_s},
                         {u"orderDisplayNo"_s, QString()}});
}

// 45 tasks of the hours before the store's first start, 15 of each state,
// for the task lists and the failed-print notice; a failed one of the LAN
// printer reprints to it.
void seedTasks(DemoStore& store) {
    Json& area = store.area(u"printers");
    if (area.find(u"tasksSeeded")) return;
    area.set(u"tasksSeeded"_s, true);
    // The printers first: seeding them adds a key to this area, which would
    // leave a reference to its task list dangling.
    const Json list = printers(store);
    Json& all = tasks(store);
    const QDateTime seeded = store.now();
    for (qint64 i = 0; i < 45; ++i) {
        const Json& printer = list.toArray()[std::size_t(i % std::max<qsizetype>(1, list.size()))];
        const qint64 status = i % 3;
        const QString orderNo = u"SO2026121800"_s + QString::number(100 + i);
        const qint64 printType = i % 5 == 4 ? 20 : 4;
        all.append(Json::object({
            {u"taskId"_s, store.nextId(u"printTask", 8001)},
            {u"status"_s, status},
            {u"deviceLocation"_s, intOf(printer, u"deviceLocation")},
            // Oldest first, one every seven minutes up to the start.
            {u"createTime"_s, seeded.addSecs(-(45 - i) * 7 * 60).toString(u"yyyy-MM-dd HH:mm:ss"_s)},
            {u"orderChannel"_s, qint64(3)},
            {u"orderChannelText"_s, u"收银台"_s},
            {u"orderDisplayNo"_s, QString::number(100 + i)},
            {u"orderNo"_s, orderNo},
            {u"printerId"_s, intOf(printer, u"id")},
            {u"printerName"_s, printer[u"name"].toString()},
            {u"printType"_s, printType},
            {u"printTypeText"_s, printType == 20 ? u"预订单"_s : u"堂食订单小票"_s},
            {u"remark"_s, status == 2 ? u"打印机连接失败"_s : QString()},
            {u"scheduledPrintTime"_s, QString()},
            {u"statusText"_s, statusText(status)},
            {u"job"_s, demoTicketJob(printer, intOf(printer, u"type") != 0 ? u"补打标签"_s : u"补打小票"_s, orderNo, 4,
                                     QString())},
        }));
    }
}

Json& tasks(DemoStore& store) {
    Json& area = store.area(u"printers");
    if (!area.find(u"tasks") || !area[u"tasks"].isArray()) area.set(u"tasks"_s, Json::array());
    return *area.find(u"tasks");
}

// The back-end keeps a task for 7 days (the task lists say so to the
// cashier): one made longer ago by the store's clock is gone, from every
// list, the failed ones the notice counts and the print log alike.
void dropExpiredTasks(DemoStore& store) {
    const QString oldest = store.now().addDays(-7).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    Json::Array& all = tasks(store).toArray();
    const auto gone = std::remove_if(all.begin(), all.end(), [&](const Json& t) { return t[u"createTime"].toString() < oldest; });
    if (gone == all.end()) return;
    all.erase(gone, all.end());
    store.changed();
}

Json* taskOf(DemoStore& store, qint64 taskId) {
    for (Json& task : tasks(store).toArray())
        if (intOf(task, u"taskId") == taskId) return &task;
    return nullptr;
}

void setStatus(Json& task, qint64 status, const QString& remark) {
    task.set(u"status"_s, status);
    task.set(u"statusText"_s, statusText(status));
    task.set(u"remark"_s, remark);
}

// The tasks named in the body's "taskIds"; nothing when one is unknown.
std::optional<QList<Json*>> tasksOfBody(DemoStore& store, const fixture::RecordedRequest& request) {
    const Json body = DemoStore::body(request);
    const Json& ids = body[u"taskIds"];
    if (!ids.isArray() || ids.size() == 0) return std::nullopt;
    QList<Json*> out;
    for (const Json& id : ids.toArray()) {
        Json* task = taskOf(store, id.toInt());
        if (!task) return std::nullopt;
        out << task;
    }
    return out;
}

void installPrinterEdits(DemoStore& store);

void installTasks(DemoStore& store) {
    seedTasks(store);
    store.printerList = [&store] { return printers(store); };
    store.addPrintTask = [&store](const Json& job) {
        const QString address = job[u"ip"].toString();
        Json printer = Json::object();
        for (const Json& p : printers(store).toArray())
            if (p[u"ipAddress"].toString() == address) printer = p;
        const qint64 taskId = store.nextId(u"printTask", 8001);
        Json task = Json::object({
            {u"taskId"_s, taskId},
            {u"status"_s, kWaiting},
            {u"deviceLocation"_s, intOf(job, u"deviceLocation")},
            {u"createTime"_s, storeTime(store)},
            {u"orderChannel"_s, job[u"orderChannel"].toString().toLongLong()},
            {u"orderChannelText"_s, job[u"orderChannelText"].toString()},
            {u"orderDisplayNo"_s, job[u"orderDisplayNo"].toString()},
            {u"orderNo"_s, job[u"orderNo"].toString()},
            {u"printerId"_s, intOf(printer, u"id")},
            {u"printerName"_s, printer[u"name"].toString()},
            {u"printType"_s, job.find(u"printType") ? intOf(job, u"printType") : -1},
            {u"printTypeText"_s, job[u"printTypeText"].toString()},
            {u"remark"_s, QString()},
            {u"scheduledPrintTime"_s, QString()},
            {u"statusText"_s, statusText(kWaiting)},
        });
        // The job as it was pushed, with its task: a reprint sends it again.
        Json sent = job;
        sent.set(u"taskId"_s, taskId);
        task.set(u"job"_s, std::move(sent));
        tasks(store).append(std::move(task));
        store.changed();
        return taskId;
    };

    // The printer list, paged as asked: page and pageSize are integers the
    // request must give.
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterList"_s, [&store](const fixture::RecordedRequest& request) {
        for (const QStringView key : {u"page", u"pageSize"}) {
            bool integer = false;
            (void)request.queryValue(key).value_or(QString()).toLongLong(&integer);
            if (!integer) return DemoStore::refuse(400, u"参数错误：%1 应为整数"_s.arg(key));
        }
        const Json& all = printers(store);
        return DemoStore::ok(pageOf(all, queryInt(request, u"page", 1), queryInt(request, u"pageSize", 100)));
    });
    installPrinterEdits(store);

    store.on("GET", u"api/brand/v1/printer/store/brandPrinterTaskList"_s, [&store](const fixture::RecordedRequest& request) {
        dropExpiredTasks(store);
        const qint64 printerId = queryInt(request, u"printerId", 0);
        const qint64 printType = queryInt(request, u"printType", -1);
        const qint64 status = queryInt(request, u"status", -1);
        const QString orderNo = request.queryValue(u"orderNo").value_or(QString()).trimmed();
        Json found = Json::array();
        for (const Json& task : tasks(store).toArray())
            if ((printerId == 0 || intOf(task, u"printerId") == printerId) &&
                (printType == -1 || intOf(task, u"printType") == printType) &&
                (status == -1 || intOf(task, u"status") == status) &&
                (orderNo.isEmpty() || task[u"orderNo"].toString().contains(orderNo)))
                found.append(task);
        // Why a task failed, as the back-end words it (a printer's own report stays as sent).
        for (Json& task : found.toArray())
            if (Json* remark = task.find(u"remark")) *remark = DemoStore::inLanguageOf(request, std::move(*remark));
        std::reverse(found.toArray().begin(), found.toArray().end());  // the newest first
        return DemoStore::ok(pageOf(found, queryInt(request, u"page", 1), queryInt(request, u"pageSize", 20)));
    });

    store.on("POST", u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
             [&store](const fixture::RecordedRequest& request) {
                 dropExpiredTasks(store);
                 const auto found = tasksOfBody(store, request);
                 if (!found) return DemoStore::refuse(kNoSuchTask, u"打印任务不存在"_s);
                 const QString device = QString::fromUtf8(request.header("X-Device").value_or(QByteArray()));
                 for (Json* task : *found) {
                     // The task keeps its status until the terminal reports
                     // the job it is sent again: printed, or failed once more.
                     // A seeded task's job goes to the terminal that asks for it.
                     if (Json* job = task->find(u"job"); job && (*job)[u"clientId"].toString().isEmpty()) {
                         Json sent = *task;
                         Json jobCopy = *job;
                         jobCopy.set(u"clientId"_s, device);
                         jobCopy.set(u"taskId"_s, intOf(*task, u"taskId"));
                         sent.set(u"job"_s, jobCopy);
                         emit store.printTaskReprint(sent);
                         continue;
                     }
                     emit store.printTaskReprint(*task);
                 }
                 store.changed();
                 return DemoStore::ok();
             });
    store.on("POST", u"api/brand/v1/printer/store/brandPrinterTaskDelete"_s,
             [&store](const fixture::RecordedRequest& request) {
                 dropExpiredTasks(store);
                 const auto found = tasksOfBody(store, request);
                 if (!found) return DemoStore::refuse(kNoSuchTask, u"打印任务不存在"_s);
                 QList<qint64> ids;
                 for (const Json* task : *found) ids << intOf(*task, u"taskId");
                 auto& all = tasks(store).toArray();
                 all.erase(std::remove_if(all.begin(), all.end(),
                                          [&](const Json& t) { return ids.contains(intOf(t, u"taskId")); }),
                           all.end());
                 store.changed();
                 return DemoStore::ok();
             });

    // The terminal's report of a job. A job the store did not push (a test
    // print) has no task; the report is taken all the same, as the terminal
    // keeps a refused report and sends it again.
    store.on("POST", u"api/store/v1/store/local-printer-notify"_s, [&store](const fixture::RecordedRequest& request) {
        dropExpiredTasks(store);
        const Json body = DemoStore::body(request);
        if (Json* task = taskOf(store, intOf(body, u"taskId"))) {
            setStatus(*task, intOf(body, u"status") == kPrinted ? kPrinted : kFailed, body[u"remark"].toString());
            store.changed();
        }
        return DemoStore::ok();
    });

    // How often each ticket template of an order was printed.
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterTimesLogList"_s,
             [&store](const fixture::RecordedRequest& request) {
                 dropExpiredTasks(store);
                 const qint64 orderId = queryInt(request, u"orderId", 0);
                 const Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
                 if (!order) return refuseNoSuchOrder();
                 const QString orderNo = (*order)[u"orderNo"].toString();
                 QList<qint64> templates;
                 QList<qint64> counts;
                 QList<QString> times;
                 for (const Json& task : tasks(store).toArray()) {
                     if (orderNo.isEmpty() || task[u"orderNo"].toString() != orderNo || intOf(task, u"status") != kPrinted)
                         continue;
                     const qint64 type = intOf(task, u"printType");
                     const qsizetype at = templates.indexOf(type);
                     if (at < 0) templates << type, counts << 1, times << task[u"createTime"].toString();
                     else ++counts[at];
                 }
                 Json list = Json::array();
                 qint64 total = 0;
                 for (qsizetype i = 0; i < templates.size(); ++i) {
                     total += counts[i];
                     list.append(Json::object({{u"createTime"_s, times[i]},
                                               {u"id"_s, qint64(i + 1)},
                                               {u"orderId"_s, orderId},
                                               {u"printNum"_s, counts[i]},
                                               {u"templateType"_s, templates[i]}}));
                 }
                 return DemoStore::ok(Json::object(
                     {{u"count"_s, qint64(list.size())}, {u"list"_s, std::move(list)}, {u"totalPrintNum"_s, total}}));
             });
}

void installPrinterEdits(DemoStore& store) {
    // One printer's configuration: the one the terminal saved, else the list
    // row's connection with the template switches left out.
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterGet"_s, [&store](const fixture::RecordedRequest& request) {
        const qint64 id = queryInt(request, u"id", 0);
        const Json* p = printerOf(store, id);
        if (!p) return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
        if (const Json* kept = keptOf(store, u"configs").find(QString::number(id)))
            return DemoStore::ok(Json::object({{u"data"_s, *kept}}));
        Json printer = Json::object({{u"printerData"_s, Json::object({{u"key"_s, QString()}, {u"sn"_s, QString()}})},
                                     {u"storeId"_s, queryInt(request, u"storeId", 0)}});
        for (QStringView key : {u"id", u"name", u"ipAddress", u"deviceLocation", u"paperType", u"printerBrand", u"status", u"type"})
            printer.set(key.toString(), (*p)[key]);
        return DemoStore::ok(Json::object({{u"data"_s, std::move(printer)}}));
    });
    // A new printer (no id) or an edit; the list row follows the configuration.
    store.on("POST", u"api/brand/v1/printer/store/brandPrinterSave"_s, [&store](const fixture::RecordedRequest& request) {
        Json config = DemoStore::body(request)[u"data"];
        // A name of blanks is no name to the back-end.
        if (!config.isObject() || config[u"name"].toString().trimmed().isEmpty())
            return DemoStore::refuse(kBadRequest, u"打印机名称不能为空"_s);
        qint64 id = intOf(config, u"id");
        Json* existing = id > 0 ? printerOf(store, id) : nullptr;
        if (id > 0 && !existing) return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
        if (!existing) {
            id = store.nextId(u"printer", 9101);
            config.set(u"id"_s, id);
            printers(store).append(rowOf(config, id, storeTime(store)));
        } else {
            const qint64 waiting = intOf(*existing, u"waitPrintNum");
            Json row = rowOf(config, id, (*existing)[u"createTime"].toString());
            row.set(u"waitPrintNum"_s, waiting);
            row.set(u"printerBrandString"_s, (*existing)[u"printerBrandString"]);
            *existing = row;
        }
        keptOf(store, u"configs").set(QString::number(id), config);
        store.changed();
        return DemoStore::ok();
    });
    store.on("POST", u"api/brand/v1/printer/store/brandPrinterDelete"_s, [&store](const fixture::RecordedRequest& request) {
        const qint64 id = intOf(DemoStore::body(request), u"id");
        auto& all = printers(store).toArray();
        const auto gone = std::remove_if(all.begin(), all.end(), [&](const Json& p) { return intOf(p, u"id") == id; });
        if (gone == all.end()) return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
        all.erase(gone, all.end());
        store.changed();
        return DemoStore::ok();
    });
    auto edit = [&store](const char* path, std::function<void(Json& printer, const Json& body)> apply) {
        store.on("POST", QString::fromLatin1(path), [&store, apply](const fixture::RecordedRequest& request) {
            const Json body = DemoStore::body(request);
            Json* p = printerOf(store, intOf(body, u"id"));
            if (!p) return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
            apply(*p, body);
            Json& configs = keptOf(store, u"configs");
            if (Json* kept = configs.find(QString::number(intOf(body, u"id")))) {
                kept->set(u"name"_s, (*p)[u"name"]);
                kept->set(u"status"_s, (*p)[u"status"]);
            }
            store.changed();
            return DemoStore::ok();
        });
    };
    edit("api/brand/v1/printer/store/brandPrinterChangeStatus",
         [](Json& p, const Json& body) { p.set(u"status"_s, intOf(body, u"status") == 0 ? qint64(0) : qint64(1)); });
    edit("api/brand/v1/printer/store/brandPrinterNameChange",
         [](Json& p, const Json& body) { p.set(u"name"_s, body[u"name"].toString()); });
    edit("api/brand/v1/printer/store/brandPrinterClear", [](Json& p, const Json&) { p.set(u"waitPrintNum"_s, qint64(0)); });

    // The routing: what the terminal saved, else none chosen (an empty source list).
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterGoodsGet"_s, [&store](const fixture::RecordedRequest& request) {
        const qint64 id = queryInt(request, u"printerId", 0);
        if (!printerOf(store, id)) return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
        if (const Json* kept = keptOf(store, u"routing").find(QString::number(id))) return DemoStore::ok(*kept);
        return DemoStore::ok(Json::object({{u"cashierEquipment"_s, qint64(0)}, {u"cashierEquipmentIds"_s, Json::array()},
                                           {u"orderChannel"_s, Json::array()}, {u"deskType"_s, qint64(0)},
                                           {u"deskValue"_s, Json()}, {u"goodsCateIds"_s, Json::array()},
                                           {u"goodsIds"_s, Json::array()}, {u"printerGoodsType"_s, qint64(0)},
                                           {u"splitMethod"_s, qint64(0)}, {u"packageSplitMethod"_s, qint64(0)},
                                           {u"printTextType"_s, qint64(0)}}));
    });
    store.on("POST", u"api/brand/v1/printer/store/brandPrinterGoodsSet"_s, [&store](const fixture::RecordedRequest& request) {
        Json body = DemoStore::body(request);
        const qint64 id = intOf(body, u"printerId");
        if (!printerOf(store, id)) return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
        keptOf(store, u"routing").set(QString::number(id), body);
        store.changed();
        return DemoStore::ok();
    });

    // A terminal's print log, kept as it was sent (one upload after another).
    store.on("POST", u"api/common/v1/log/logPrinterCollect"_s, [&store](const fixture::RecordedRequest& request) {
        const Json logs = DemoStore::body(request)[u"logs"];
        if (!logs.isArray()) return DemoStore::refuse(kBadRequest, u"参数错误：logs 应为数组"_s);
        Json& area = store.area(u"printers");
        if (!area.find(u"logUploads")) area.set(u"logUploads"_s, Json::array());
        area.find(u"logUploads")->append(logs);
        store.changed();
        return DemoStore::ok();
    });

    // A test print: a short job with the order number "test", pushed to the
    // terminal that asked, for the printer it names.
    store.on("POST", u"api/brand/v1/printer/store/BrandPrinterLocalTest"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        if (intOf(body, u"deviceLocation") == 0) return DemoStore::refuse(kBadRequest, u"云打印机不支持本地测试"_s);
        Json printer = Json::object({{u"type"_s, intOf(body, u"type")}, {u"ipAddress"_s, body[u"ipAddress"]},
                                     {u"paperType"_s, intOf(body, u"paperType")},
                                     {u"deviceLocation"_s, intOf(body, u"deviceLocation")}});
        const Json job = demoTicketJob(printer, u"打印测试"_s, u"test"_s, 0, body[u"equipmentNo"].toString());
        if (store.printJobs) store.printJobs({job});
        return DemoStore::ok();
    });
}

}  // namespace printers_area

void installPrinterRules(DemoStore& store) { printers_area::installTasks(store); }

}  // namespace kelo::demo
