#pragma once
// The barcode-scale area of the back-end (api/application/v1/barcodeScale/):
// the store's scales, each scale's goods and hotkeys, and the uploads whose
// answers carry the scale's command lines. No state: every notifier makes
// its own. A non-zero code is toasted by the HTTP client and comes back as
// the envelope's code; a malformed answer is an error of the call.
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class KeloBarcodeScaleApi {
public:
    static const QString kBase;

    Future<Result<BaseApiModelEx<BarcodeScaleDeviceListResp>>> barcodeScaleDeviceListGet(qint64 storeId) const;
    Future<Result<BaseApiModelEx<BarcodeScaleAddResp>>> barcodeScaleAddDevice(const BarcodeScaleAddDeviceReq& req) const;
    Future<Result<BaseApiModel>> barcodeScaleEditDevice(const BarcodeScaleAddDeviceReq& req) const;
    Future<Result<BaseApiModel>> barcodeScaleDeviceDelete(qint64 id) const;
    Future<Result<BaseApiModelEx<BarcodeScaleUploadLabelResp>>> barcodeScaleUploadLabel(qint64 id) const;
    Future<Result<BaseApiModelEx<BarcodeScaleGoodsListResp>>> barcodeScaleGoodsListGet(const BarcodeScaleGoodsReq& req) const;
    Future<Result<BaseApiModel>> barcodeScaleAddGoods(const QList<qint64>& goodsIds, qint64 id) const;
    Future<Result<BaseApiModel>> barcodeScaleGoodsDelete(qint64 recordId) const;
    Future<Result<BaseApiModelEx<BarcodeScaleUploadGoodsResp>>> barcodeScaleUploadGoods(qint64 id) const;
    Future<Result<BaseApiModelEx<BarcodeScaleHotkeysListResp>>> barcodeScaleHotkeysListGet(qint64 id) const;
    Future<Result<BaseApiModel>> barcodeScaleAddHotkey(qint64 goodsId, const QString& hotKey, qint64 id) const;
    Future<Result<BaseApiModel>> barcodeScaleHotkeyDelete(qint64 recordId) const;
    Future<Result<BaseApiModelEx<BarcodeScaleUploadHotkeysResp>>> barcodeScaleUploadHotkeys(qint64 id) const;
};

}  // namespace kelo
