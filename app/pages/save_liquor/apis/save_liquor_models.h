#pragma once
// The saved-liquor records: the order list and detail, the goods lines of a
// deposit, a take-out or a postponement, the operation records, cabinets and
// their numbers, and the store's settings.
//
// Dates travel as "yyyy-MM-dd" texts; "0000-00-00" or "" is no date. An
// `optionId` below 1 is a goods without spec. Every key of an answer row is
// required unless it is an std::optional here.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct SaveLiquorOrderListReq {
    QString memberInfo;  // the mobile searched for; "" no filter
    QString orderNo;     // "" no filter
    qint64 page = 1;
    qint64 pageSize = 10;
    KELO_JSON_MODEL(SaveLiquorOrderListReq)
};

struct SaveLiquorOrderListItem {
    QString createTime;
    qint64 id = 0;
    qint64 memberId = 0;
    QString memberMobile;
    QString memberName;
    QString orderNo;
    KELO_JSON_MODEL(SaveLiquorOrderListItem)
};

struct SaveLiquorOrderListResp {
    qint64 count = 0;
    std::optional<QList<SaveLiquorOrderListItem>> list;  // null: no rows
    KELO_JSON_MODEL(SaveLiquorOrderListResp)
};

struct SaveLiquorOrderGoods {
    qint64 canSell = 0;  // 1 saleable, anything else not
    QString expireDate;
    qint64 goodsId = 0;
    QString goodsImage;
    QString goodsName;
    qint64 num = 0;
    qint64 optionId = 0;
    QString optionName;
    qint64 surplusNum = 0;
    bool isExpired = false;
    KELO_JSON_MODEL(SaveLiquorOrderGoods)
};

struct SaveLiquorOrderDetailResp {
    QString cabinetName;
    QString createTime;
    qint64 deskId = 0;
    QString deskName;
    qint64 id = 0;
    qint64 memberId = 0;
    QString memberMobile;
    QString memberName;
    QList<SaveLiquorOrderGoods> orderGoods;
    QString orderNo;
    QString remark;
    QString relatedOrderNo;
    KELO_JSON_MODEL(SaveLiquorOrderDetailResp)
};

struct SaveLiquorRecordGoods {
    QString expireDate;
    qint64 goodsId = 0;
    QString goodsName;
    qint64 num = 0;  // taken out; 0 not taken
    qint64 optionId = 0;
    QString optionName;
    QString postponeDate;
    std::optional<qint64> surplusNum;
    std::optional<QString> goodsImage;
    KELO_JSON_MODEL(SaveLiquorRecordGoods)
};

struct SaveLiquorRecord {
    QString createTime;
    QString deskName;
    QList<SaveLiquorRecordGoods> goodsInfo;
    qint64 id = 0;
    qint64 recordType = 1;  // 1 take-out, 2 postponement
    QString remark;
    qint64 uid = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(SaveLiquorRecord)
};

struct SaveLiquorOrderRecordResp {
    std::optional<QList<SaveLiquorRecord>> list;
    qint64 memberId = 0;
    QString memberMobile;
    QString memberName;
    qint64 orderId = 0;
    QString orderNo;
    KELO_JSON_MODEL(SaveLiquorOrderRecordResp)
};

struct SaveLiquorOrderCreateReq {
    std::optional<qint64> cabinetId = 0;  // always 0: the number names the place
    std::optional<qint64> cabinetNumberId = 0;
    std::optional<qint64> deskId = 0;
    QList<SaveLiquorOrderGoods> goodsData;
    qint64 memberId = 0;
    std::optional<qint64> orderId = 0;  // the related sale order
    std::optional<QString> remark = QString();
    KELO_JSON_MODEL(SaveLiquorOrderCreateReq)
};

struct SaveLiquorCabinetListItem {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(SaveLiquorCabinetListItem)
};

struct SaveLiquorCabinetListResp {
    std::optional<QList<SaveLiquorCabinetListItem>> list;
    KELO_JSON_MODEL(SaveLiquorCabinetListResp)
};

struct SaveLiquorCabinetNumberListItem {
    QString cabinetName;
    QString createTime;
    qint64 id = 0;
    QString name;
    qint64 state = 1;
    KELO_JSON_MODEL(SaveLiquorCabinetNumberListItem)
};

struct SaveLiquorCabinetNumberListResp {
    std::optional<QList<SaveLiquorCabinetNumberListItem>> list;
    KELO_JSON_MODEL(SaveLiquorCabinetNumberListResp)
};

struct SaveLiquorGetSettingResp {
    qint64 defaultSell = 0;  // canSell of a line added to a deposit
    qint64 openVerify = 0;   // 1: a take-out needs the member's SMS code
    KELO_JSON_MODEL(SaveLiquorGetSettingResp)
};

// The body of a take-out and of its check; only written.
struct SaveLiquorGetLiquorReq {
    std::optional<qint64> deskId = 0;
    QList<SaveLiquorRecordGoods> goodsData;  // the lines with a quantity
    qint64 orderId = 0;
    QString remark;
    std::optional<QString> code;  // the SMS code; null when none was asked
    KELO_JSON_MODEL(SaveLiquorGetLiquorReq)
};

// The body of a postponement; only written.
struct SaveLiquorPostponeReq {
    QList<SaveLiquorRecordGoods> goodsData;
    qint64 orderId = 0;
    KELO_JSON_MODEL(SaveLiquorPostponeReq)
};

// A date as shown: "-" for none ("0000-00-00"), else as received.
QString saveLiquorDateText(const QString& date);
// "goodsId_optionId", the key of a goods line.
QString saveLiquorLineKey(qint64 goodsId, qint64 optionId);

}  // namespace kelo
