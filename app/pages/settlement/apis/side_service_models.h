#pragma once
// The records of the checkout's side services: the exchange-goods offer,
// the reserve-desk pay methods and pay status, the IC-card lookup and the
// on-account persons.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/goods_option_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// Sent as query parameters; null values are left out.
struct ExchangeGoodsListReq {
    std::optional<qint64> cartType;
    qint64 deskId = 0;
    qint64 scene = 0;     // 2 or 0
    qint64 memberId = 0;  // 0 without a member
    KELO_JSON_MODEL(ExchangeGoodsListReq)
};

struct SaleExchangeGoodsListItem {
    QList<GoodsExtraList> attributeList;
    std::optional<QList<GoodsExtraStruct>> selectedAttrs;  // the values chosen
    double exchangePrice = 0;
    qint64 goodsId = 0;
    QString goodsName;
    QString goodsThumb;
    qint64 limitNum = 0;
    double price = 0;
    qint64 specId = 0;
    QString specName;
    qint64 stock = 0;
    std::optional<qint64> num;  // units chosen
    std::optional<QList<GoodsCartExtra>> attrStruct;
    KELO_JSON_MODEL(SaleExchangeGoodsListItem)
};

struct SaleExchangeGoodsListModel {
    qint64 count = 0;
    QString detailTitle;
    qint64 id = 0;  // the activity, sent back as "exchangeGoodsId"
    qint64 limitNum = 0;
    QList<SaleExchangeGoodsListItem> list;
    qint64 popFrameState = 0;
    QString popFrameTitle;
    KELO_JSON_MODEL(SaleExchangeGoodsListModel)
};

struct ReserveOrderPaymentResp {
    QList<qint64> payments;
    QList<qint64> paymentWay;
    KELO_JSON_MODEL(ReserveOrderPaymentResp)
};

struct ReserveCheckOrderPayResp {
    bool payFinish = false;
    KELO_JSON_MODEL(ReserveCheckOrderPayResp)
};

struct IcCardInfo {
    qint64 cardId = 0;
    QString cardNo;
    QString cardChipId;
    double denom = 0;           // the card's balance
    double availableDenom = 0;  // what the back-end allows for the asked price
    QString startDate;
    QString endDate;
    qint64 permanent = 0;  // 1: no time limit
    qint64 status = 0;     // 1: active, the only state that pays
    KELO_JSON_MODEL(IcCardInfo)
};

struct IcCardInfoResp {
    bool hasCard = false;
    IcCardInfo cardData;
    KELO_JSON_MODEL(IcCardInfoResp)
};

struct AssistantOnAccountPersonListItem {
    qint64 departmentType = 0;
    qint64 id = 0;
    qint64 identityType = 0;
    QString mobile;
    QString name;
    QString remark;
    double surplusAmount = 0;  // credit still available
    double usedAmount = 0;
    qint64 openPayPassword = 0;  // 1: charging asks for the person's pay password
    KELO_JSON_MODEL(AssistantOnAccountPersonListItem)
};

struct AssistantOnAccountPersonListResp {
    QList<AssistantOnAccountPersonListItem> list;
    KELO_JSON_MODEL(AssistantOnAccountPersonListResp)
};

}  // namespace kelo
