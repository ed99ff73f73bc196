#include "services/printer/kelo_printer_api.h"

#include "request/api_call.h"
#include "request/kelo_http_manager.h"
#include "utils/device_id.h"
#include "utils/preference_store.h"

#include <functional>
#include <memory>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kBase = u"api/brand/v1/printer/store/"_s;
// The back-end routes the rename only with the leading slash.
const QString kNameChange = u"/api/brand/v1/printer/store/brandPrinterNameChange"_s;
const QString kNotify = u"api/store/v1/store/local-printer-notify"_s;

QString path(const char* name) { return kBase + QLatin1StringView(name); }

Json idAndStore(qint64 id, qint64 storeId) { return Json::object({{u"id"_s, id}, {u"storeId"_s, storeId}}); }

Json idList(const QList<qint64>& ids) {
    Json::Array out;
    out.reserve(ids.size());
    for (qint64 id : ids) out.emplace_back(id);
    return Json(std::move(out));
}

}  // namespace

Future<Result<BaseApiModelEx<BrandPrinterListResp>>> KeloPrinterApi::printerListGet(const PrinterListReq& req) const {
    return legacyApiCall<BaseApiModelEx<BrandPrinterListResp>>(path("brandPrinterList"), KeloHttpMethod::get, {},
                                                         req.toJson().toObject());
}

Future<Result<BaseApiModelEx<BrandPrinterInfoResp>>> KeloPrinterApi::printerInfoGet(qint64 id, qint64 storeId) const {
    return legacyApiCall<BaseApiModelEx<BrandPrinterInfoResp>>(path("brandPrinterGet"), KeloHttpMethod::get, {},
                                                         idAndStore(id, storeId).toObject());
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerSave(const BrandPrinter& printer) const {
    return legacyApiCall<BaseApiModel>(path("brandPrinterSave"), KeloHttpMethod::post,
                                 Json::object({{u"data"_s, printer.toJson()}}));
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerDelete(qint64 id, qint64 storeId) const {
    return legacyApiCall<BaseApiModel>(path("brandPrinterDelete"), KeloHttpMethod::post, idAndStore(id, storeId));
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerStatusChange(qint64 id, qint64 status, qint64 storeId) const {
    Json body = idAndStore(id, storeId);
    body.set(u"status"_s, status);
    return legacyApiCall<BaseApiModel>(path("brandPrinterChangeStatus"), KeloHttpMethod::post, body);
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerNameChange(qint64 id, const QString& name, qint64 storeId) const {
    Json body = idAndStore(id, storeId);
    body.set(u"name"_s, name);
    return legacyApiCall<BaseApiModel>(kNameChange, KeloHttpMethod::post, body);
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerClearQueue(qint64 id, qint64 storeId) const {
    return legacyApiCall<BaseApiModel>(path("brandPrinterClear"), KeloHttpMethod::post, idAndStore(id, storeId));
}

Future<Result<BaseApiModelEx<BrandPrinterConfig>>> KeloPrinterApi::printerGoodsGet(qint64 printerId,
                                                                                   qint64 storeId) const {
    return legacyApiCall<BaseApiModelEx<BrandPrinterConfig>>(
        path("brandPrinterGoodsGet"), KeloHttpMethod::get, {},
        Json::Object{{u"printerId"_s, Json(printerId)}, {u"storeId"_s, Json(storeId)}});
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerGoodsSet(const BrandPrinterConfigSet& config) const {
    return legacyApiCall<BaseApiModel>(path("brandPrinterGoodsSet"), KeloHttpMethod::post, config.toJson());
}

Future<Result<BaseApiModel>> KeloPrinterApi::printerTest(const BrandPrinterPrintTest& req) const {
    // The back-end spells this one with a capital letter.
    return legacyApiCall<BaseApiModel>(path("BrandPrinterLocalTest"), KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<BrandPrinterTaskListResp>>> KeloPrinterApi::printerTaskListGet(
    const PrinterTaskListReq& req, bool showMsg) const {
    Json::Object query = req.toQuery();
    query.emplace_back(u"equipmentNo"_s, Json(KeloDeviceId::getDeviceId()));
    const QString p = path("brandPrinterTaskList");
    return KeloHttpManager::instance()
        .request(p, KeloHttpMethod::get, {}, query, showMsg)
        .map([p](const std::optional<Json>& body) -> Result<BaseApiModelEx<BrandPrinterTaskListResp>> {
            if (!body) return Error::type(u"no answer from "_s + p);
            auto read = BaseApiModelEx<BrandPrinterTaskListResp>::fromJson(*body, &BrandPrinterTaskListResp::fromAnswer);
            if (!read) logUnreadableAnswer(p, read.error());
            return read;
        });
}

Future<bool> KeloPrinterApi::submitPrinterTasks(const QString& action, const QList<qint64>& taskIds) const {
    return KeloHttpManager::instance()
        .request(kBase + action, KeloHttpMethod::post, Json::object({{u"taskIds"_s, idList(taskIds)}}))
        .map([](const std::optional<Json>& body) {
            const Json* code = body ? body->find(u"code") : nullptr;
            return code && code->isNumber() && code->toReal() == 0;
        });
}

Future<bool> KeloPrinterApi::printerTaskReprint(const QList<qint64>& taskIds) const {
    return submitPrinterTasks(u"brandPrinterTaskReprint"_s, taskIds);
}

Future<bool> KeloPrinterApi::printerTaskDelete(const QList<qint64>& taskIds) const {
    return submitPrinterTasks(u"brandPrinterTaskDelete"_s, taskIds);
}

Future<std::optional<QSet<qint64>>> KeloPrinterApi::failedPrinterTaskIdsGet() const {
    using Ids = std::optional<QSet<qint64>>;
    Promise<Ids> done;
    auto ids = std::make_shared<QSet<qint64>>();
    auto page = std::make_shared<std::function<void(qint64)>>();
    // The function holds itself only weakly; each request's continuation
    // keeps it alive until the last page. It holds its own copy of the API
    // object: callers use a temporary, gone before the second page.
    *page = [api = *this, done, ids, weak = std::weak_ptr(page)](qint64 number) {
        auto self = weak.lock();
        PrinterTaskListReq req{.page = number, .pageSize = 100, .printerId = 0, .printType = -1, .status = 2};
        api.printerTaskListGet(req, false).map([done, ids, self, number](const auto& r) {
            if (!r || r->code != 0 || !r->data) {
                done.resolve(std::nullopt);
                return false;
            }
            const qsizetype before = ids->size();
            for (const BrandPrinterTask& task : r->data->list) ids->insert(task.taskId);
            if (ids->size() >= r->data->count || ids->size() == before) done.resolve(*ids);
            else (*self)(number + 1);
            return true;
        });
    };
    (*page)(1);
    return done.future();
}

Future<Result<void>> KeloPrinterApi::localPrinterNotify(qint64 taskId, qint64 status,
                                                        const std::optional<QString>& remark, qint64 brandId,
                                                        qint64 storeId, PreferenceStore* prefs) const {
    if (!prefs || !prefs->getString(u"KELO_USR_TOKEN"_s) || prefs->getInt(u"KELO_BRAND_ID"_s) != brandId ||
        prefs->getInt(u"KELO_STORE_ID"_s) != storeId)
        return Future<Result<void>>::ready(Error::argument(u"打印回执所属门店与当前登录门店不一致"_s));
    Json body = Json::object({{u"taskId"_s, taskId}, {u"status"_s, status}});
    if (remark) body.set(u"remark"_s, *remark);
    return KeloHttpManager::instance()
        .request(kNotify, KeloHttpMethod::post, body, {}, false)
        .map([](const std::optional<Json>& answer) -> Result<void> {
            const Json* code = answer ? answer->find(u"code") : nullptr;
            const Json* msg = answer ? answer->find(u"msg") : nullptr;
            if (code && code->isNumber() && code->toReal() == 0) return {};
            auto text = [](const Json* v) {
                if (!v || v->isNull()) return u"null"_s;
                return v->isString() ? v->toString() : QString::fromUtf8(Json::write(*v));
            };
            return Error::io(u"local-printer-notify: "_s + text(code) + u' ' + text(msg));
        });
}

}  // namespace kelo
