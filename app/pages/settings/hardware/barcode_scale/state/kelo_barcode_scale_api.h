#pragma once
// The barcode-scale area of the back-end (api/application/v1/barcodeScale/):
// the store's scales, each scale's goods and hotkeys, and the uploads whose
// answers carry the scale's command lines. No state: every notifier makes
// its own. A refusal is toasted by the HTTP client; a lost or malformed
// answer comes back unknown, for the caller to tell.
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class KeloBarcodeScaleApi {
public:
    static const QString kBase;

    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleDeviceListResp>>> barcodeScaleDeviceListGet(qint64 storeId) const;
    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleAddResp>>> barcodeScaleAddDevice(
        const BarcodeScaleAddDeviceReq& req) const;
    Future<ApiOutcome<BaseApiModel>> barcodeScaleEditDevice(const BarcodeScaleAddDeviceReq& req) const;
    Future<ApiOutcome<BaseApiModel>> barcodeScaleDeviceDelete(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleUploadLabelResp>>> barcodeScaleUploadLabel(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleGoodsListResp>>> barcodeScaleGoodsListGet(
        const BarcodeScaleGoodsReq& req) const;
    Future<ApiOutcome<BaseApiModel>> barcodeScaleAddGoods(const QList<qint64>& goodsIds, qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> barcodeScaleGoodsDelete(qint64 recordId) const;
    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleUploadGoodsResp>>> barcodeScaleUploadGoods(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleHotkeysListResp>>> barcodeScaleHotkeysListGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> barcodeScaleAddHotkey(qint64 goodsId, const QString& hotKey, qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> barcodeScaleHotkeyDelete(qint64 recordId) const;
    Future<ApiOutcome<BaseApiModelEx<BarcodeScaleUploadHotkeysResp>>> barcodeScaleUploadHotkeys(qint64 id) const;
};

}  // namespace kelo
