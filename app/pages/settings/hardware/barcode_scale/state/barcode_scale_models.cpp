/*
 * Ties the barcode-scale structs to their JSON form and picks the text shown for a device type.
 */
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_models.h"

#include "i18n/translations.h"
#include "utils/json/model_def.h"

namespace kelo {

QString barcodeScaleDeviceTypeText(const QString& deviceType) {
    // The match is exact and the text is looked up at each call, so a text already on screen does
    // not change by itself with the language.
    if (deviceType == kBarcodeScaleTm30f) return t().settings.hardware.barcodeScale.deviceTypes.tm30f;
    return deviceType;
}

// Each list names the struct's members, which are also the keys in the replies. A renamed member
// therefore changes what is read and sent, and a new one must be added to its list too.
KELO_JSON_FIELDS(BarcodeScaleDeviceListItem, connectStatus, deviceType, id, ipAddress, name)
KELO_JSON_FIELDS(BarcodeScaleDeviceListResp, count, list)
KELO_JSON_FIELDS(BarcodeScaleDeviceInfo, connectStatus, deviceType, id, ipAddress, name, lastUploadGoodsTime,
                 lastUploadHotkeysTime, lastUploadLabelTime)
KELO_JSON_FIELDS(BarcodeScaleGoodsReq, id, page, pageSize)
KELO_JSON_FIELDS(BarcodeScaleGoodsListItem, goodsId, id, name, pluCode, price, productSn, unit)
KELO_JSON_FIELDS(BarcodeScaleGoodsListResp, count, deviceInfo, goodsIds, list)
KELO_JSON_FIELDS(BarcodeScaleHotkeysListItem, goodsId, goodsName, hotKey, id, pluCode)
KELO_JSON_FIELDS(BarcodeScaleHotkeysListResp, deviceInfo, list)
KELO_JSON_FIELDS(BarcodeScaleAddDeviceReq, deviceType, ipAddress, name, id)
KELO_JSON_FIELDS(BarcodeScaleAddResp, ok, id)
KELO_JSON_FIELDS(BarcodeScaleUploadLabelResp, ok, pushLabel)
KELO_JSON_FIELDS(BarcodeScaleUploadGoodsResp, ok, pushGoods)
KELO_JSON_FIELDS(BarcodeScaleUploadHotkeysResp, ok, pushHotkeys)

}  // namespace kelo
