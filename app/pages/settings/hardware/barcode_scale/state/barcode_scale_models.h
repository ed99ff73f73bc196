#pragma once
// The store's LAN barcode label scales as the back-end keeps them: the
// devices, the goods and hotkeys of each scale, and the command lines of an
// upload, which the back-end renders and the terminal forwards unchanged.
// Every key is required: a reply that lacks one is malformed and changes
// nothing.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The one device type this terminal adds.
inline const QString kBarcodeScaleTm30f = QStringLiteral("大华-TM-30F");
// The shown text of a device type: the tm30f text of the current language,
// any other type unchanged.
QString barcodeScaleDeviceTypeText(const QString& deviceType);

struct BarcodeScaleDeviceListItem {
    qint64 connectStatus = 0;
    QString deviceType;
    qint64 id = 0;
    QString ipAddress;
    QString name;
    KELO_JSON_MODEL(BarcodeScaleDeviceListItem)
};

struct BarcodeScaleDeviceListResp {
    qint64 count = 0;
    QList<BarcodeScaleDeviceListItem> list;
    KELO_JSON_MODEL(BarcodeScaleDeviceListResp)
};

struct BarcodeScaleDeviceInfo {
    qint64 connectStatus = 0;
    QString deviceType;
    qint64 id = 0;
    QString ipAddress;
    QString name;
    QString lastUploadGoodsTime;
    QString lastUploadHotkeysTime;
    QString lastUploadLabelTime;
    KELO_JSON_MODEL(BarcodeScaleDeviceInfo)
};

struct BarcodeScaleGoodsReq {
    qint64 id = 0;
    qint64 page = 1;
    qint64 pageSize = 20;
    KELO_JSON_MODEL(BarcodeScaleGoodsReq)
};

struct BarcodeScaleGoodsListItem {
    qint64 goodsId = 0;
    qint64 id = 0;
    QString name;
    QString pluCode;
    double price = 0;
    QString productSn;
    QString unit;
    KELO_JSON_MODEL(BarcodeScaleGoodsListItem)
};

struct BarcodeScaleGoodsListResp {
    qint64 count = 0;
    BarcodeScaleDeviceInfo deviceInfo;
    QList<qint64> goodsIds;
    QList<BarcodeScaleGoodsListItem> list;
    KELO_JSON_MODEL(BarcodeScaleGoodsListResp)
};

struct BarcodeScaleHotkeysListItem {
    qint64 goodsId = 0;
    QString goodsName;
    QString hotKey;
    qint64 id = 0;
    QString pluCode;
    KELO_JSON_MODEL(BarcodeScaleHotkeysListItem)
};

struct BarcodeScaleHotkeysListResp {
    BarcodeScaleDeviceInfo deviceInfo;
    QList<BarcodeScaleHotkeysListItem> list;
    KELO_JSON_MODEL(BarcodeScaleHotkeysListResp)
};

struct BarcodeScaleAddDeviceReq {
    QString deviceType;
    QString ipAddress;
    QString name;
    std::optional<qint64> id;  // none when adding: written as null
    KELO_JSON_MODEL(BarcodeScaleAddDeviceReq)
};

struct BarcodeScaleAddResp {
    bool ok = false;
    qint64 id = 0;
    KELO_JSON_MODEL(BarcodeScaleAddResp)
};

struct BarcodeScaleUploadLabelResp {
    bool ok = false;
    QList<QString> pushLabel;
    KELO_JSON_MODEL(BarcodeScaleUploadLabelResp)
};

struct BarcodeScaleUploadGoodsResp {
    bool ok = false;
    QList<QString> pushGoods;
    KELO_JSON_MODEL(BarcodeScaleUploadGoodsResp)
};

struct BarcodeScaleUploadHotkeysResp {
    bool ok = false;
    QList<QString> pushHotkeys;
    KELO_JSON_MODEL(BarcodeScaleUploadHotkeysResp)
};

}  // namespace kelo
