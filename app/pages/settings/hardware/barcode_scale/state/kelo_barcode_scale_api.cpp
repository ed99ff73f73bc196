/*
 * Turns the barcode-scale calls into HTTP requests and keeps nothing between them. Reads go
 * through apiCall with their arguments in the query string. Changes go through apiChange with a
 * JSON body and a StoreChange constant that gives the method, the path, how a lost answer is
 * settled and the reason. The constants for adding a scale and adding goods are told unknown when
 * the answer is lost; the others may be sent again. A new changing call needs a constant of its
 * own, chosen by whether a repeat leaves the same result.
 */
#include "pages/settings/hardware/barcode_scale/state/kelo_barcode_scale_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

// Only the three list reads build their path from this prefix. The StoreChange constants below
// spell the whole path, so a changed prefix has to be changed in both places.
const QString KeloBarcodeScaleApi::kBase = u"api/application/v1/barcodeScale/"_s;

namespace {

// The one key `id` names different things by call: the scale for a device removal and the three
// uploads, but the list entry for goodsDelete and hotkeyDelete, which pass a record id.
Json idBody(qint64 id) { return Json::object({{"id", id}}); }

// A scale or a scale's goods is made from what the cashier chose, which
// another terminal may choose the same meanwhile: nothing read back proves
// an add, so a lost one is told unknown and the list read before a second.
// An edit, a removal or a key's goods sets what it names; an upload hands
// the scale's lines out again and notes the hour.
const StoreChange kScaleAddDevice{KeloHttpMethod::post, u"api/application/v1/barcodeScale/addDevice"_s,
                                  Settle::toldUnknown, u"the scales are read before a second add"_s};
const StoreChange kScaleEditDevice{KeloHttpMethod::post, u"api/application/v1/barcodeScale/editDevice"_s,
                                   Settle::safeToResend, u"sets the scale's name and address"_s};
const StoreChange kScaleDeleteDevice{KeloHttpMethod::post, u"api/application/v1/barcodeScale/deviceDelete"_s,
                                     Settle::safeToResend, u"a scale removed stays removed"_s};
const StoreChange kScaleAddGoods{KeloHttpMethod::post, u"api/application/v1/barcodeScale/addGoods"_s,
                                 Settle::toldUnknown, u"the scale's goods are read before a second add"_s};
const StoreChange kScaleDeleteGoods{KeloHttpMethod::post, u"api/application/v1/barcodeScale/goodsDelete"_s,
                                    Settle::safeToResend, u"an entry removed stays removed"_s};
const StoreChange kScaleAddHotkey{KeloHttpMethod::post, u"api/application/v1/barcodeScale/addHotkey"_s,
                                  Settle::safeToResend, u"sets the key's goods"_s};
const StoreChange kScaleDeleteHotkey{KeloHttpMethod::post, u"api/application/v1/barcodeScale/hotkeyDelete"_s,
                                     Settle::safeToResend, u"clears the key's goods"_s};
const StoreChange kScaleUploadGoods{KeloHttpMethod::post, u"api/application/v1/barcodeScale/uploadGoods"_s,
                                    Settle::safeToResend, u"hands out the scale's goods lines again"_s};
const StoreChange kScaleUploadHotkeys{KeloHttpMethod::post, u"api/application/v1/barcodeScale/uploadHotkeys"_s,
                                      Settle::safeToResend, u"hands out the scale's key lines again"_s};
const StoreChange kScaleUploadLabel{KeloHttpMethod::post, u"api/application/v1/barcodeScale/uploadLabel"_s,
                                    Settle::safeToResend, u"hands out the scale's label lines again"_s};

}  // namespace

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleDeviceListResp>>> KeloBarcodeScaleApi::barcodeScaleDeviceListGet(
    qint64 storeId) const {
    return apiCall<BaseApiModelEx<BarcodeScaleDeviceListResp>>(kBase + u"deviceList"_s, KeloHttpMethod::get, {},
                                                               {{u"storeId"_s, Json(storeId)}});
}

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleAddResp>>> KeloBarcodeScaleApi::barcodeScaleAddDevice(
    const BarcodeScaleAddDeviceReq& req) const {
    // The request is const and the editor may hand over one with an id set, so the id is dropped
    // on a copy. The body still carries the key, as `"id":null`.
    BarcodeScaleAddDeviceReq body = req;
    body.id.reset();  // a new device has no id yet
    return apiChange<BaseApiModelEx<BarcodeScaleAddResp>>(kScaleAddDevice, body.toJson());
}

Future<ApiOutcome<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleEditDevice(
    const BarcodeScaleAddDeviceReq& req) const {
    // Here the id stays in the body, since it says which scale takes the new name and address.
    return apiChange<BaseApiModel>(kScaleEditDevice, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleDeviceDelete(qint64 id) const {
    return apiChange<BaseApiModel>(kScaleDeleteDevice, idBody(id));
}

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleUploadLabelResp>>> KeloBarcodeScaleApi::barcodeScaleUploadLabel(
    qint64 id) const {
    return apiChange<BaseApiModelEx<BarcodeScaleUploadLabelResp>>(kScaleUploadLabel, idBody(id));
}

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleGoodsListResp>>> KeloBarcodeScaleApi::barcodeScaleGoodsListGet(
    const BarcodeScaleGoodsReq& req) const {
    return apiCall<BaseApiModelEx<BarcodeScaleGoodsListResp>>(
        kBase + u"goodsList"_s, KeloHttpMethod::get, {},
        {{u"id"_s, Json(req.id)}, {u"page"_s, Json(req.page)}, {u"pageSize"_s, Json(req.pageSize)}});
}

Future<ApiOutcome<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleAddGoods(const QList<qint64>& goodsIds,
                                                                           qint64 id) const {
    // The ids go out in the order given, repeats included, and an empty list is sent as an empty
    // array. Leaving out goods already on the scale is up to the caller.
    Json ids = Json::array();
    for (qint64 g : goodsIds) ids.append(Json(g));
    return apiChange<BaseApiModel>(kScaleAddGoods, Json::object({{"id", id}, {"goodsIds", std::move(ids)}}));
}

Future<ApiOutcome<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleGoodsDelete(qint64 recordId) const {
    return apiChange<BaseApiModel>(kScaleDeleteGoods, idBody(recordId));
}

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleUploadGoodsResp>>> KeloBarcodeScaleApi::barcodeScaleUploadGoods(
    qint64 id) const {
    return apiChange<BaseApiModelEx<BarcodeScaleUploadGoodsResp>>(kScaleUploadGoods, idBody(id));
}

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleHotkeysListResp>>> KeloBarcodeScaleApi::barcodeScaleHotkeysListGet(
    qint64 id) const {
    return apiCall<BaseApiModelEx<BarcodeScaleHotkeysListResp>>(kBase + u"hotkeysList"_s, KeloHttpMethod::get, {},
                                                                {{u"id"_s, Json(id)}});
}

Future<ApiOutcome<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleAddHotkey(qint64 goodsId, const QString& hotKey,
                                                                            qint64 id) const {
    // The goods id comes first and the scale id last, the reverse of handleBarcodeScaleAddHotkey
    // in the notifier. Both are qint64, so swapped arguments would still compile and bind the
    // wrong records.
    return apiChange<BaseApiModel>(kScaleAddHotkey,
                                   Json::object({{"id", id}, {"hotKey", hotKey}, {"goodsId", goodsId}}));
}

Future<ApiOutcome<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleHotkeyDelete(qint64 recordId) const {
    return apiChange<BaseApiModel>(kScaleDeleteHotkey, idBody(recordId));
}

Future<ApiOutcome<BaseApiModelEx<BarcodeScaleUploadHotkeysResp>>> KeloBarcodeScaleApi::barcodeScaleUploadHotkeys(
    qint64 id) const {
    return apiChange<BaseApiModelEx<BarcodeScaleUploadHotkeysResp>>(kScaleUploadHotkeys, idBody(id));
}

}  // namespace kelo
