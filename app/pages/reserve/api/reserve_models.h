#pragma once
// The records of table bookings as the reservation endpoints exchange them.
// Integers take any JSON number cut toward zero; decimals take integers.
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The booking list's query. `timeSpan` stays on the terminal.
struct ReserveDeskOrderListReq {
    QString endTime;
    qint64 page = 1;
    qint64 pageSize = 10;
    QString startTime;
    qint64 status = -99;
    qint64 storeId = 0;
    QString mobile;
    std::optional<QList<QDateTime>> timeSpan;
    std::optional<QString> timeText;
    std::optional<QString> week;
    KELO_JSON_MODEL(ReserveDeskOrderListReq)
};

struct ReserveDeskOrderListItem {
    QString area;
    QString clientTypeText;
    QString contact;
    QString createTime;
    qint64 id = 0;
    qint64 memberId = 0;
    QString memberMobile;
    QString memberNickname;
    QString mobile;
    QString reserveTime;  // "yyyy-MM-dd HH:mm"
    qint64 seats = 0;
    qint64 status = 0;
    QString storeName;
    QString deskName;  // "" for an area booking
    bool existGoods = false;
    KELO_JSON_MODEL(ReserveDeskOrderListItem)
};

struct ReserveDeskOrderListResp {
    qint64 count = 0;
    qint64 deskCount = 0;
    std::optional<QList<ReserveDeskOrderListItem>> list;
    KELO_JSON_MODEL(ReserveDeskOrderListResp)
};

// One day tab of the list.
struct ReserveDeskOrderListDate {
    QString date;
    QString endTime;
    qint64 orderNum = 0;
    QString startTime;
    QString week;
    KELO_JSON_MODEL(ReserveDeskOrderListDate)
};

struct ReserveDeskOrderListDateResp {
    QList<ReserveDeskOrderListDate> date;
    KELO_JSON_MODEL(ReserveDeskOrderListDateResp)
};

// One booking in full; every key is required. The empty booking (all texts
// "", numbers 0) is what screens show before one is loaded.
struct ReserveDeskOrderDetailRp {
    QString area;
    qint64 areaId = 0;
    QString closeTime;
    QString closeUserMobile;
    QString closeUserName;
    QString contact;
    QString createTime;
    QList<QString> defaultRemark;  // the quick remarks chosen
    double deposit = 0;
    qint64 deskId = 0;  // 0 or less: an area booking
    QString deskName;
    QString finishTime;
    qint64 id = 0;
    bool isRefund = false;
    QString memberMobile;
    QString memberNickname;
    QString mobile;
    qint64 orderClient = 0;
    qint64 payType = 0;
    QString payTypeText;
    QString preOrderCartId;
    double refundPrice = 0;
    QString refundTime;
    QString remark;
    QString reserveTime;  // "2024-05-01 18:30": the day, a blank, the slot
    qint64 seats = 0;
    qint64 sex = 0;
    qint64 status = 0;
    QString storeName;
    QString goodsOrderNo;
    QString orderNo;
    double depositDeductPrice = 0;
    double surplusDeposit = 0;
    QString goodsOrderCreateTime;
    KELO_JSON_MODEL(ReserveDeskOrderDetailRp)
};

struct ReserveNamedCount {
    qint64 id = 0;
    QString name;
    qint64 num = 0;
    KELO_JSON_MODEL(ReserveNamedCount)
};
using AttrStruct = ReserveNamedCount;
using IngredientStruct = ReserveNamedCount;

// One pre-ordered line; a set meal's parts nest in `subCartItem`.
struct ReserveDeskOrderListDateRespNewItem {
    QList<AttrStruct> attrStruct;
    qint64 goodsId = 0;
    QString goodsName;
    QString goodsThumb;
    qint64 goodsType = 0;  // 1 set meal, 2 weighed
    qint64 id = 0;
    double ingredientPrice = 0;
    QList<IngredientStruct> ingredientStruct;
    qint64 num = 0;
    double weightValue = 0;
    double originalPrice = 0;
    qint64 specId = 0;
    QString specName;
    QList<ReserveDeskOrderListDateRespNewItem> subCartItem;
    double totalPrice = 0;
    double unitPrice = 0;
    QString uuid;
    QString unit;
    KELO_JSON_MODEL(ReserveDeskOrderListDateRespNewItem)
};

struct ReserveDeskOrderListDateRespNew {
    std::optional<QList<ReserveDeskOrderListDateRespNewItem>> goods;
    KELO_JSON_MODEL(ReserveDeskOrderListDateRespNew)
};

struct ReserveDeskOrderConfirmArea {
    qint64 deskNum = 0;  // desks free at the asked time; below 1 the area is full
    qint64 id = 0;
    QString image;
    qint64 maxSeats = 0;
    qint64 minSeats = 0;
    QString name;
    KELO_JSON_MODEL(ReserveDeskOrderConfirmArea)
};

struct ReserveDeskStoreReserveTimeSegment {
    QString date;  // yyyy-MM-dd
    QList<QString> time;  // HH:mm
    QString week;
    KELO_JSON_MODEL(ReserveDeskStoreReserveTimeSegment)
};

// The store's booking settings.
struct ReserveDeskOrderConfirmRp {
    QList<ReserveDeskOrderConfirmArea> areaList;
    QString backgroundImage;
    std::optional<QList<QString>> defaultRemark;
    QString distance;
    QString notice;
    QList<ReserveDeskStoreReserveTimeSegment> reserveTimeSegment;
    qint64 reserveTimeType = 0;
    qint64 id = 0;
    qint64 checkstandReserve = 0;  // 1 an area, 2 a table
    KELO_JSON_MODEL(ReserveDeskOrderConfirmRp)
};

// A booking to create (`orderId` 0) or edit. `time` and `timeSpan` stay on
// the terminal: the slot travels folded into `reserveTime`.
struct ReserveDeskOrderCreateReq {
    qint64 areaId = -1;
    std::optional<QString> areaName;
    QString contact;
    std::optional<QList<QString>> defaultRemark;
    qint64 id = 0;
    qint64 orderId = 0;
    QString mobile;
    QString remark;
    QString reserveTime;  // the day, yyyy-MM-dd
    qint64 seats = 0;
    qint64 sex = 1;
    qint64 deskId = -1;
    std::optional<QString> deskName;
    std::optional<QList<QDateTime>> timeSpan;
    std::optional<QString> time;
    double deposit = 0;
    KELO_JSON_MODEL(ReserveDeskOrderCreateReq)
};

struct ReserveDeskOrderCreateResp {
    qint64 orderId = 0;
    KELO_JSON_MODEL(ReserveDeskOrderCreateResp)
};

// One booking that holds a desk; id 0 is the empty booking of a free desk.
struct ReserveDeskStoreDeskListItem {
    qint64 id = 0;
    qint64 deskId = 0;
    qint64 seats = 0;
    qint64 sex = 1;
    qint64 status = 11;
    bool isAboutToExpire = false;
    QString contact;
    QString reserveTime;
    std::optional<QString> preOrderCartId;
    std::optional<QString> mobile;
    KELO_JSON_MODEL(ReserveDeskStoreDeskListItem)
};

struct ReserveDeskStoreDeskListResp {
    QList<ReserveDeskStoreDeskListItem> list;
    KELO_JSON_MODEL(ReserveDeskStoreDeskListResp)
};

// Booking status codes.
namespace reserve_status {
inline constexpr qint64 cancelled = -1;
inline constexpr qint64 notArrived = 10;
inline constexpr qint64 overdue = 11;
inline constexpr qint64 arrived = 20;
}  // namespace reserve_status

// The back-end keeps a booking's contact with the salutation that `sex`
// also holds ("王先生"): the contact without it ("王"); a contact that is
// nothing but a salutation, or has none, stays as it is.
QString reserveContactWithoutSalutation(const QString& contact);

}  // namespace kelo
