#pragma once
// The desk (table) in service, as the sale state reads it. A sale is in desk
// mode while `id` is above 0 and adds to a pre-order cart while `isPreOrder`.
#include <QString>

#include <optional>

namespace kelo {

struct AssistantDeskItem {
    qint64 deskOrderId = 0;
    qint64 diningNum = 0;
    qint64 floorName = 0;
    qint64 holdNum = 0;
    qint64 id = 0;
    qint64 orderGoodsNum = 0;
    double price = 0;
    qint64 refundGoodsNum = 0;
    qint64 state = 0;
    QString name;
    QString title;
    std::optional<bool> isPreOrder;
    std::optional<QString> preOrderCartId;
};

// The open order of the desk in service; counts 0 before one is loaded.
struct DeskOrderDetail {
    qint64 diningNum = 0;
    qint64 orderGoodsNum = 0;
    qint64 allGoodsNum = 0;
};

}  // namespace kelo
