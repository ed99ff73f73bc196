#include "pages/settings/hardware/barcode_scale/state/kelo_barcode_scale_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

const QString KeloBarcodeScaleApi::kBase = u"api/application/v1/barcodeScale/"_s;

namespace {

Json idBody(qint64 id) { return Json::object({{"id", id}}); }

}  // namespace

Future<Result<BaseApiModelEx<BarcodeScaleDeviceListResp>>> KeloBarcodeScaleApi::barcodeScaleDeviceListGet(
    qint64 storeId) const {
    return legacyApiCall<BaseApiModelEx<BarcodeScaleDeviceListResp>>(kBase + u"deviceList"_s, KeloHttpMethod::get, {},
                                                               {{u"storeId"_s, Json(storeId)}});
}

Future<Result<BaseApiModelEx<BarcodeScaleAddResp>>> KeloBarcodeScaleApi::barcodeScaleAddDevice(
    const BarcodeScaleAddDeviceReq& req) const {
    BarcodeScaleAddDeviceReq body = req;
    body.id.reset();  // a new device has no id yet
    return legacyApiCall<BaseApiModelEx<BarcodeScaleAddResp>>(kBase + u"addDevice"_s, KeloHttpMethod::post, body.toJson());
}

Future<Result<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleEditDevice(const BarcodeScaleAddDeviceReq& req) const {
    return legacyApiCall<BaseApiModel>(kBase + u"editDevice"_s, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleDeviceDelete(qint64 id) const {
    return legacyApiCall<BaseApiModel>(kBase + u"deviceDelete"_s, KeloHttpMethod::post, idBody(id));
}

Future<Result<BaseApiModelEx<BarcodeScaleUploadLabelResp>>> KeloBarcodeScaleApi::barcodeScaleUploadLabel(qint64 id) const {
    return legacyApiCall<BaseApiModelEx<BarcodeScaleUploadLabelResp>>(kBase + u"uploadLabel"_s, KeloHttpMethod::post,
                                                                idBody(id));
}

Future<Result<BaseApiModelEx<BarcodeScaleGoodsListResp>>> KeloBarcodeScaleApi::barcodeScaleGoodsListGet(
    const BarcodeScaleGoodsReq& req) const {
    return legacyApiCall<BaseApiModelEx<BarcodeScaleGoodsListResp>>(
        kBase + u"goodsList"_s, KeloHttpMethod::get, {},
        {{u"id"_s, Json(req.id)}, {u"page"_s, Json(req.page)}, {u"pageSize"_s, Json(req.pageSize)}});
}

Future<Result<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleAddGoods(const QList<qint64>& goodsIds, qint64 id) const {
    Json ids = Json::array();
    for (qint64 g : goodsIds) ids.append(Json(g));
    return legacyApiCall<BaseApiModel>(kBase + u"addGoods"_s, KeloHttpMethod::post,
                                 Json::object({{"id", id}, {"goodsIds", std::move(ids)}}));
}

Future<Result<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleGoodsDelete(qint64 recordId) const {
    return legacyApiCall<BaseApiModel>(kBase + u"goodsDelete"_s, KeloHttpMethod::post, idBody(recordId));
}

Future<Result<BaseApiModelEx<BarcodeScaleUploadGoodsResp>>> KeloBarcodeScaleApi::barcodeScaleUploadGoods(qint64 id) const {
    return legacyApiCall<BaseApiModelEx<BarcodeScaleUploadGoodsResp>>(kBase + u"uploadGoods"_s, KeloHttpMethod::post,
                                                                idBody(id));
}

Future<Result<BaseApiModelEx<BarcodeScaleHotkeysListResp>>> KeloBarcodeScaleApi::barcodeScaleHotkeysListGet(
    qint64 id) const {
    return legacyApiCall<BaseApiModelEx<BarcodeScaleHotkeysListResp>>(kBase + u"hotkeysList"_s, KeloHttpMethod::get, {},
                                                                {{u"id"_s, Json(id)}});
}

Future<Result<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleAddHotkey(qint64 goodsId, const QString& hotKey,
                                                                       qint64 id) const {
    return legacyApiCall<BaseApiModel>(kBase + u"addHotkey"_s, KeloHttpMethod::post,
                                 Json::object({{"id", id}, {"hotKey", hotKey}, {"goodsId", goodsId}}));
}

Future<Result<BaseApiModel>> KeloBarcodeScaleApi::barcodeScaleHotkeyDelete(qint64 recordId) const {
    return legacyApiCall<BaseApiModel>(kBase + u"hotkeyDelete"_s, KeloHttpMethod::post, idBody(recordId));
}

Future<Result<BaseApiModelEx<BarcodeScaleUploadHotkeysResp>>> KeloBarcodeScaleApi::barcodeScaleUploadHotkeys(
    qint64 id) const {
    return legacyApiCall<BaseApiModelEx<BarcodeScaleUploadHotkeysResp>>(kBase + u"uploadHotkeys"_s, KeloHttpMethod::post,
                                                                  idBody(id));
}

}  // namespace kelo
