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

// The printers of the seed's printer list.
// The LAN printer at the loopback address of the options.
Json seedPrinters(const DemoStore& store) {
    Json list = store.seedData(u"printers.json"_s, u"brandPrinterList")[u"list"];
    if (!list.isArray()) return Json::array();
    for (Json& p : list.toArray())
        if (intOf(p, u"deviceLocation") == 1 && p[u"ipAddress"].toString() == u"127.0.0.1")
            p.set(u"ipAddress"_s, store.options().printerAddress);
    return list;
}

Json& tasks(DemoStore& store) {
    Json& area = store.area(u"printers");
    if (!area.find(u"tasks") || !area[u"tasks"].isArray()) area.set(u"tasks"_s, Json::array());
    return *area.find(u"tasks");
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

void installTasks(DemoStore& store) {
    const Json printers = seedPrinters(store);
    store.printerList = [printers] { return printers; };
    store.addPrintTask = [&store, printers](const Json& job) {
        const QString address = job[u"ip"].toString();
        Json printer = Json::object();
        for (const Json& p : printers.toArray())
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
        tasks(store).append(std::move(task));
        store.changed();
        return taskId;
    };

    // The printer list as the seed answers it, with the LAN printer at the
    // address of the options.
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterList"_s, [printers](const fixture::RecordedRequest&) {
        return DemoStore::ok(Json::object({{u"count"_s, qint64(printers.size())}, {u"list"_s, printers}}));
    });

    store.on("GET", u"api/brand/v1/printer/store/brandPrinterTaskList"_s, [&store](const fixture::RecordedRequest& request) {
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
        std::reverse(found.toArray().begin(), found.toArray().end());  // the newest first
        return DemoStore::ok(pageOf(found, queryInt(request, u"page", 1), queryInt(request, u"pageSize", 20)));
    });

    store.on("POST", u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const auto found = tasksOfBody(store, request);
                 if (!found) return DemoStore::refuse(kNoSuchTask, u"打印任务不存在"_s);
                 for (Json* task : *found) {
                     setStatus(*task, kWaiting, QString());
                     emit store.printTaskReprint(*task);
                 }
                 store.changed();
                 return DemoStore::ok();
             });
    store.on("POST", u"api/brand/v1/printer/store/brandPrinterTaskDelete"_s,
             [&store](const fixture::RecordedRequest& request) {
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
        const Json body = DemoStore::body(request);
        if (Json* task = taskOf(store, intOf(body, u"taskId"))) {
            setStatus(*task, intOf(body, u"status") == kPrinted ? kPrinted : kFailed, body[u"remark"].toString());
            store.changed();
        }
        return DemoStore::ok();
    });

    // One printer's configuration as the engine reads it when a printer's
    // address changed: the list row's connection, the print switches left
    // out (the engine keeps them as they are).
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterGet"_s, [printers](const fixture::RecordedRequest& request) {
        const qint64 id = queryInt(request, u"id", 0);
        for (const Json& p : printers.toArray()) {
            if (intOf(p, u"id") != id) continue;
            Json printer = Json::object({{u"printerData"_s, Json::object({{u"key"_s, QString()}, {u"sn"_s, QString()}})},
                                         {u"storeId"_s, queryInt(request, u"storeId", 0)}});
            for (QStringView key : {u"id", u"name", u"ipAddress", u"deviceLocation", u"paperType", u"printerBrand",
                                    u"status", u"type"})
                printer.set(key.toString(), p[key]);
            return DemoStore::ok(Json::object({{u"data"_s, std::move(printer)}}));
        }
        return DemoStore::refuse(kNoSuchPrinter, u"打印机不存在"_s);
    });

    // How often each ticket template of an order was printed.
    store.on("GET", u"api/brand/v1/printer/store/brandPrinterTimesLogList"_s,
             [&store](const fixture::RecordedRequest& request) {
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

}  // namespace printers_area

void installPrinterRules(DemoStore& store) { printers_area::installTasks(store); }

}  // namespace kelo::demo
