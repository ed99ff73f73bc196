#pragma once
// The records of the order-calling board (the counter calls out ready orders
// by their pickup number): the list query, the list reply with its counts and
// one listed order.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The list query, sent as query parameters. The writer keeps every key, a
// null included, so the single-shot query says "pageSize" with no value.
struct OrderCallingLsReq {
    QString endTime;                      // "yyyy-MM-dd 23:59:59"
    std::optional<qint64> page;           // 0 single-shot; 1 and up when paging
    std::optional<qint64> pageSize;       // 20 when paging, else null
    QString startTime;                    // "yyyy-MM-dd 00:00:00", or "" for no lower bound
    qint64 status = -1;                   // -1 unfinished, 10, 20, 30, -2 completed
    std::optional<qint64> orderType;      // -1 all, 0 pickup, 1 delivery, 2 dine-in, -2 platforms
    std::optional<qint64> orderChannel;   // 0 all, 1 to 13 a source
    std::optional<QString> keywords;      // order number, mobile number or pickup code
    KELO_JSON_MODEL(OrderCallingLsReq)
};

struct MealScreenOrderListItem {
    QString bookTime;
    QString code;          // the pickup number that is called out
    QString createTime;
    qint64 goodsTotal = 0;
    qint64 id = 0;
    QString mobile;
    qint64 orderChannel = 0;
    QString orderNo;
    qint64 orderType = 0;  // 1 delivery: no pickup step
    QString payTimestamp;  // decimal seconds since the epoch
    qint64 status = 0;     // 10, 20, 30, 35, 40
    qint64 takeType = 0;
    qint64 vazovevSource = 0;
    KELO_JSON_MODEL(MealScreenOrderListItem)
};

// The list reply's "data". Every count is required; the lists read as empty
// when absent or null. A default-made reply is the empty board.
struct OrderCallingLsResp {
    qint64 count = 0;
    qint64 eatinCount = 0;
    qint64 thirdTakeoutCount = 0;
    qint64 finishCount = 0;
    QList<MealScreenOrderListItem> list;
    qint64 makingCount = 0;
    qint64 makingOrderGoodsNum = 0;
    QList<qint64> makingOrderId;
    qint64 makingOrderNum = 0;
    qint64 selffetchCount = 0;
    qint64 sendingCount = 0;
    qint64 takeoutCount = 0;
    qint64 waitOrderCount = 0;
    qint64 waitSendCount = 0;
    KELO_JSON_MODEL(OrderCallingLsResp)
};

}  // namespace kelo
