/*
 * Sends a store's printer requests to the back-end and, for two of them, follows up over several
 * calls. Reads go out through apiCall as GET queries with an address from path(); changes go out
 * through apiChange with a StoreChange constant that ties the address to the way a lost answer is
 * settled. Most methods build a body or query and hand back the outcome as it comes.
 * failedPrinterTaskIdsGet and savedPrinterRead instead chain requests one after another and answer
 * through a Promise once the last has come back. The object holds no state of its own, so
 * continuations work on a copy of it.
 */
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

// Ends in a slash, since path() appends the bare endpoint name. The change constants below spell
// their addresses out in full, so a new base has to be set there as well.
const QString kBase = u"api/brand/v1/printer/store/"_s;

// Used by the GET requests; `name` is read as Latin-1, so it must stay plain ASCII.
QString path(const char* name) { return kBase + QLatin1StringView(name); }

// The key is `id` here, while printerGoodsGet sends the same kind of value as `printerId`; the two
// are not interchangeable.
Json idAndStore(qint64 id, qint64 storeId) { return Json::object({{u"id"_s, id}, {u"storeId"_s, storeId}}); }

// Keeps the order and any duplicates of `ids`; an empty list gives an empty array, not null.
Json idList(const QList<qint64>& ids) {
    Json::Array out;
    out.reserve(ids.size());
    for (qint64 id : ids) out.emplace_back(id);
    return Json(std::move(out));
}

// A new printer carries this terminal's device as its equipment: a printer
// new since the send with that equipment and all else it sent is this
// terminal's add and no other's. An edit carries the printer's id and is
// read back by it.
const StoreChange kPrinterSave{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterSave"_s,
                               Settle::byRecordRead,
                               u"the printer read back: new since the send, of this terminal, with all it sent"_s};
const StoreChange kPrinterDelete{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterDelete"_s,
                                 Settle::safeToResend,
                                 u"a printer removed stays removed; a second removal is refused as gone"_s};
const StoreChange kPrinterStatus{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterChangeStatus"_s,
                                 Settle::safeToResend, u"sets the printer's enabled state"_s};
// The Part writes the rename with a leading slash; the address it reaches is
// the same.
const StoreChange kPrinterRename{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterNameChange"_s,
                                 Settle::safeToResend, u"sets the printer's name"_s};
const StoreChange kPrinterClear{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterClear"_s,
                                Settle::safeToResend, u"an emptied queue stays empty"_s};
const StoreChange kPrinterRouting{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterGoodsSet"_s,
                                  Settle::safeToResend, u"sets the printer's routing to the one it carries"_s};
const StoreChange kPrinterTest{KeloHttpMethod::post, u"api/brand/v1/printer/store/BrandPrinterLocalTest"_s,
                               Settle::safeToResend, u"prints one more test slip"_s};
const StoreChange kPrinterTaskReprint{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s,
                                      Settle::safeToResend, u"prints the tasks once more, as asked"_s};
const StoreChange kPrinterTaskDelete{KeloHttpMethod::post, u"api/brand/v1/printer/store/brandPrinterTaskDelete"_s,
                                     Settle::safeToResend, u"a task removed stays removed"_s};
// Lies outside the printer path of kBase, as the log upload below does.
const StoreChange kPrinterNotify{KeloHttpMethod::post, u"api/store/v1/store/local-printer-notify"_s,
                                 Settle::safeToResend,
                                 u"sets the task's printed state; the receipt is kept until one is taken"_s};
const StoreChange kPrinterLogCollect{KeloHttpMethod::post, u"api/common/v1/log/logPrinterCollect"_s,
                                     Settle::safeToResend, u"a log sent twice is the same log twice"_s};

// The task list's envelope read with the list's own reader of answers.
struct PrinterTaskListEnvelope {
    // The wrapper exists so that apiCall, which is given just a type, ends up in a fromJson that
    // passes BrandPrinterTaskListResp::fromAnswer along. printerTaskListGet takes the wrapper off
    // again, so callers never see it.
    BaseApiModelEx<BrandPrinterTaskListResp> envelope;
    static Result<PrinterTaskListEnvelope> fromJson(const Json& json) {
        auto read = BaseApiModelEx<BrandPrinterTaskListResp>::fromJson(json, &BrandPrinterTaskListResp::fromAnswer);
        // An answer that cannot be read is passed on as its error, not as an empty list.
        if (!read) return read.error();
        return PrinterTaskListEnvelope{std::move(read).value()};
    }
};

}  // namespace

Future<ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>> KeloPrinterApi::printerListGet(
    const PrinterListReq& req) const {
    return apiCall<BaseApiModelEx<BrandPrinterListResp>>(path("brandPrinterList"), KeloHttpMethod::get, {},
                                                         req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<BrandPrinterInfoResp>>> KeloPrinterApi::printerInfoGet(qint64 id,
                                                                                        qint64 storeId) const {
    return apiCall<BaseApiModelEx<BrandPrinterInfoResp>>(path("brandPrinterGet"), KeloHttpMethod::get, {},
                                                         idAndStore(id, storeId).toObject());
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerSave(const BrandPrinter& printer) const {
    return apiChange<BaseApiModel>(kPrinterSave, Json::object({{u"data"_s, printer.toJson()}}));
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerDelete(qint64 id, qint64 storeId) const {
    return apiChange<BaseApiModel>(kPrinterDelete, idAndStore(id, storeId));
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerStatusChange(qint64 id, qint64 status, qint64 storeId) const {
    // The status travels in the same flat object as the two ids; `status` is sent as given, with
    // no check of its range here.
    Json body = idAndStore(id, storeId);
    body.set(u"status"_s, status);
    return apiChange<BaseApiModel>(kPrinterStatus, body);
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerNameChange(qint64 id, const QString& name,
                                                                   qint64 storeId) const {
    Json body = idAndStore(id, storeId);
    body.set(u"name"_s, name);
    return apiChange<BaseApiModel>(kPrinterRename, body);
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerClearQueue(qint64 id, qint64 storeId) const {
    return apiChange<BaseApiModel>(kPrinterClear, idAndStore(id, storeId));
}

Future<ApiOutcome<BaseApiModelEx<BrandPrinterConfig>>> KeloPrinterApi::printerGoodsGet(qint64 printerId,
                                                                                       qint64 storeId) const {
    return apiCall<BaseApiModelEx<BrandPrinterConfig>>(
        path("brandPrinterGoodsGet"), KeloHttpMethod::get, {},
        Json::Object{{u"printerId"_s, Json(printerId)}, {u"storeId"_s, Json(storeId)}});
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerGoodsSet(const BrandPrinterConfigSet& config) const {
    return apiChange<BaseApiModel>(kPrinterRouting, config.toJson());
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerTest(const BrandPrinterPrintTest& req) const {
    return apiChange<BaseApiModel>(kPrinterTest, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<BrandPrinterTaskListResp>>> KeloPrinterApi::printerTaskListGet(
    const PrinterTaskListReq& req, bool showMsg) const {
    // The device id is appended after the caller's own filters, so a caller can't leave it out.
    Json::Object query = req.toQuery();
    query.emplace_back(u"equipmentNo"_s, Json(KeloDeviceId::getDeviceId()));
    return apiCall<PrinterTaskListEnvelope>(path("brandPrinterTaskList"), KeloHttpMethod::get, {}, query, showMsg)
        .map([](const ApiOutcome<PrinterTaskListEnvelope>& r) {
            return r.mapAnswer([](const PrinterTaskListEnvelope& e) { return e.envelope; });
        });
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerTaskReprint(const QList<qint64>& taskIds) const {
    return apiChange<BaseApiModel>(kPrinterTaskReprint, Json::object({{u"taskIds"_s, idList(taskIds)}}));
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printerTaskDelete(const QList<qint64>& taskIds) const {
    return apiChange<BaseApiModel>(kPrinterTaskDelete, Json::object({{u"taskIds"_s, idList(taskIds)}}));
}

// Asks for page 1, gathers its ids in a shared set and asks for the next page from within the
// continuation, so the pages come strictly one after another. With 250 failed tasks the set grows
// to 100, 200 and 250, and the third page resolves the future. With none, the first page already
// meets the count of 0 and the answer is an empty set, which differs from the nullopt of a failed
// page.
Future<std::optional<QSet<qint64>>> KeloPrinterApi::failedPrinterTaskIdsGet() const {
    using Ids = std::optional<QSet<qint64>>;
    Promise<Ids> done;
    auto ids = std::make_shared<QSet<qint64>>();
    // Shared because the function must outlive this call: it is run again from continuations after
    // the method has returned.
    auto page = std::make_shared<std::function<void(qint64)>>();
    // The function holds itself only weakly; each request's continuation
    // keeps it alive until the last page. It holds its own copy of the API
    // object: callers use a temporary, gone before the second page.
    *page = [api = *this, done, ids, weak = std::weak_ptr(page)](qint64 number) {
        // Taken before the request and captured below, since `page` itself is gone once the method
        // returns. Without this strong hold the next page would call a destroyed function.
        auto self = weak.lock();
        // Status 2 picks the failed tasks.
        PrinterTaskListReq req{.page = number, .pageSize = 100, .printerId = 0, .printType = -1, .status = 2};
        api.printerTaskListGet(req, false).map([done, ids, self, number](const auto& r) {
            const auto* page = r.taken();
            // One bad page drops everything gathered so far: a partial set could pass for the full
            // one.
            if (!page || !page->data) {
                done.resolve(std::nullopt);
                return false;
            }
            // Compared after the insert to see whether the page brought anything new; the set
            // swallows ids that were already there, such as a task that moved to a later page
            // between two requests.
            const qsizetype before = ids->size();
            for (const BrandPrinterTask& task : page->data->list) ids->insert(task.taskId);
            // Uses >= because the count is read afresh from each page and may have dropped below
            // what was gathered, for example when a task is deleted meanwhile.
            if (ids->size() >= page->data->count || ids->size() == before)
                done.resolve(*ids);
            else
                (*self)(number + 1);
            return true;
        });
    };
    (*page)(1);
    return done.future();
}

// Checks the sign-in first, then sends and folds the three-way outcome into success or an error.
// The check stops a receipt kept from an earlier sign-in from being reported under another store's
// session.
Future<Result<void>> KeloPrinterApi::localPrinterNotify(qint64 taskId, qint64 status,
                                                        const std::optional<QString>& remark, qint64 brandId,
                                                        qint64 storeId, PreferenceStore* prefs) const {
    // The null test must come first, as the later terms read through `prefs`. A missing token
    // fails even when brand and store still match.
    if (!prefs || !prefs->getString(u"KELO_USR_TOKEN"_s) || prefs->getInt(u"KELO_BRAND_ID"_s) != brandId ||
        prefs->getInt(u"KELO_STORE_ID"_s) != storeId)
        return Future<Result<void>>::ready(Error::argument(u"打印回执所属门店与当前登录门店不一致"_s));
    Json body = Json::object({{u"taskId"_s, taskId}, {u"status"_s, status}});
    // Without a remark the key is left out altogether; an empty remark that was given is still
    // sent.
    if (remark) body.set(u"remark"_s, *remark);
    return apiChange<BaseApiModel>(kPrinterNotify, body, {}, false)
        .map([](const ApiOutcome<BaseApiModel>& r) -> Result<void> {
            if (r.taken()) return {};
            // No envelope: its code and message read as null.
            const Refusal* no = r.refusal();
            return Error::io(u"local-printer-notify: "_s +
                             (no ? QString::number(no->code) + u' ' + no->message : u"null null"_s));
        });
}

namespace {

// Whether `read` holds every value `sent` gave (a value it left empty says nothing).
bool printerHoldsAll(const BrandPrinter& sent, const BrandPrinter& read) {
    const Json mine = sent.toJson();
    const Json theirs = read.toJson();
    for (const auto& [key, value] : mine.toObject()) {
        if (value.isNull() || key == u"id") continue;
        // A key the read printer lacks counts as a difference, just like another value.
        const Json* held = theirs.find(key);
        if (!held || *held != value) return false;
    }
    return true;
}

}  // namespace

// Settles a save in up to two stages: an edit is read directly by its id, an add first narrows the
// printer list to candidates and then reads those one by one. `unread` means that a request failed
// and nothing is known, so it must not be taken for `notMade`.
Future<SavedPrinterRead> KeloPrinterApi::savedPrinterRead(const BrandPrinter& sent, const QSet<qint64>& before) const {
    using State = SavedPrinterRead::State;
    // A copy, since the continuations can run after the object this was called on is gone.
    const KeloPrinterApi api = *this;
    auto readWhole = [api, sent](qint64 id) {
        return api.printerInfoGet(id, sent.storeId).map([sent, id](const auto& r) {
            const auto* a = r.taken();
            if (!a) return SavedPrinterRead{.state = State::unread};
            // An answer without data counts as not holding the sent values, so it gives notMade
            // and not unread.
            const bool held = a->data && printerHoldsAll(sent, a->data->data);
            return SavedPrinterRead{.state = held ? State::made : State::notMade, .id = id};
        });
    };
    if (sent.id) return readWhole(*sent.id);
    Promise<SavedPrinterRead> done;
    const PrinterListReq query{.equipmentNo = sent.equipmentNo.value_or(QString()), .storeId = sent.storeId};
    printerListGet(query).map([done, sent, before, readWhole](const auto& r) {
        const auto* a = r.taken();
        // The comma expression resolves and then yields 0, so that every exit of the lambda
        // returns an int.
        if (!a) return done.resolve({.state = State::unread}), 0;
        // The printers new since the send that show what it sent, each read whole in turn.
        auto candidates = std::make_shared<QList<qint64>>();
        // The list rows carry just a few fields, so this is a cheap first sieve before the full
        // reads. A location or type that was not sent is compared with the row's own value and so
        // always passes; an address that was not sent must be empty in the row too. With `before`
        // {4, 7} and rows 4, 7, 9 and 11 of the same name, address, location and type, 9 and 11
        // remain.
        if (a->data)
            for (const BrandPrinterList& row : a->data->list)
                if (!before.contains(row.id) && row.name == sent.name &&
                    row.ipAddress == sent.ipAddress.value_or(QString()) &&
                    row.deviceLocation == sent.deviceLocation.value_or(row.deviceLocation) &&
                    row.type == sent.type.value_or(row.type))
                    candidates->append(row.id);
        // Reads one candidate per run and calls itself for the next, held weakly by itself and
        // strongly by the request in flight, as in failedPrinterTaskIdsGet.
        auto next = std::make_shared<std::function<void()>>();
        *next = [done, candidates, readWhole, weak = std::weak_ptr(next)] {
            // Reached at once when nothing passed the sieve, or after the last candidate turned
            // out not to match.
            if (candidates->isEmpty()) return done.resolve({.state = State::notMade});
            auto self = weak.lock();
            readWhole(candidates->takeFirst()).map([done, self](const SavedPrinterRead& one) {
                // Both made and unread end the search. After an unread candidate, going on to
                // notMade would be wrong, since that very printer may be the saved one.
                if (one.state != State::notMade) return done.resolve(one), 0;
                (*self)();
                return 0;
            });
        };
        (*next)();
        return 0;
    });
    return done.future();
}

Future<ApiOutcome<BaseApiModel>> KeloPrinterApi::printLogCollect(const Json& body) const {
    return apiChange<BaseApiModel>(kPrinterLogCollect, body, {}, false);
}

}  // namespace kelo
