#pragma once
// The brand's settings loaded at sign-in and the small shared answers of the
// core API: general settings with their seven parts, goods settings, the
// temporary-goods setting, the price-rounding switch, express companies, the
// customer-service contact, the goods-booking count and the upload answer.
// (The price result of one goods line, GoodsCalcPrice, is the cart engine's.)
//
// Reading as in store_models.h. Several readers also check keys that the
// application never uses: they are validated (their absence or a wrong type
// fails the read) but not kept, and so not written either.
#include "request/models/interface_model.h"
#include "utils/json/model.h"
#include "utils/number_text.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct CurrencySettingModel {
    std::optional<QString> currencySymbol;
    qint64 currencyType = 0;  // 0: the home currency, always shown as "￥"
    KELO_JSON_MODEL(CurrencySettingModel)
};

// Also the data of the goods-settings answer.
struct GoodsSettingModel {
    std::optional<qint64> brandSync;
    std::optional<QList<qint64>> channelGoodsData;
    QString defaultSearch;
    QList<QString> hostSearch;
    bool openDefaultSearch = false;
    bool openHostSearch = false;
    bool openLike = false;
    bool openSearch = false;
    qint64 shareDescType = 0;
    QString shareDivPrefix;
    bool showSellOut = false;
    KELO_JSON_MODEL(GoodsSettingModel)
};

// The order settings: the quick remarks. Also validates the brand's order
// time-outs and the self-fetch and take-out remark settings.
struct OrderSettingModel {
    QList<QString> eatInRemark;  // quick remarks for eat-in orders
    bool eatInRemarkOpen = false;
    std::optional<bool> orderGoodsRemarkOpen;
    std::optional<QString> orderGoodsRemarkDefault;
    std::optional<QList<QString>> orderGoodsRemark;  // quick remarks for single goods
    KELO_JSON_MODEL(OrderSettingModel)
};

// Validated only: the pick-up code rules belong to the back-end.
struct PickupCodeSettingModel {
    KELO_JSON_MODEL(PickupCodeSettingModel)
};

struct RefundSettingModel {
    bool cashierAccountAuth = false;  // a refund needs a cashier account's authorisation
    KELO_JSON_MODEL(RefundSettingModel)
};

// Validated only.
struct ShareSettingModel {
    KELO_JSON_MODEL(ShareSettingModel)
};

struct RegisterSettingModel {
    bool mobileVerify = false;  // member registration needs an SMS code
    KELO_JSON_MODEL(RegisterSettingModel)
};

// The data of the general-settings answer: only "orderSetting" is required.
struct GeneralSettingInterfaceModel {
    std::optional<CurrencySettingModel> currencySetting;
    std::optional<GoodsSettingModel> goodsSetting;
    OrderSettingModel orderSetting;
    std::optional<PickupCodeSettingModel> pickupCodeSetting;
    std::optional<RefundSettingModel> refundSetting;
    std::optional<ShareSettingModel> shareSetting;
    std::optional<RegisterSettingModel> registerSetting;
    KELO_JSON_MODEL(GeneralSettingInterfaceModel)
};

// Whether a cashier may sell goods that are not on the menu.
struct CheckstandTemporaryGoodsSettingSetReq {
    // limitType: which stores the brand's switch covers.
    static constexpr qint64 kAllStores = 1;
    static constexpr qint64 kListedStores = 2;
    static constexpr qint64 kAllButListed = 3;

    QString defaultRemark;
    QList<QString> defaultRemarkArr;  // default empty
    bool isOpen = false;              // the brand allows temporary goods
    qint64 limitType = 0;
    bool remarkOpen = false;
    QList<qint64> storeId;               // default empty
    std::optional<bool> isTempDishEnabled;  // set by its reader's caller: this store may sell them

    // True when the brand's switch is on and covers the store.
    bool enabledForStore(qint64 store) const;
    KELO_JSON_MODEL(CheckstandTemporaryGoodsSettingSetReq)
};

struct PriceSmallSettingInterfaceModel {
    bool open = false;  // the store's price rounding is on
    KELO_JSON_MODEL(PriceSmallSettingInterfaceModel)
};

struct BrandExpressListItem {
    QString code;
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(BrandExpressListItem)
};

struct BrandExpressListResp {
    QList<BrandExpressListItem> list;
    KELO_JSON_MODEL(BrandExpressListResp)
};

// How the store reaches customer service.
struct CustomerInfoModel {
    QString image;  // a picture's address
    QString phone;  // the service telephone number
    KELO_JSON_MODEL(CustomerInfoModel)
};

struct OrderGoodsBookingOrderCountResp {
    qint64 count = 0;
    KELO_JSON_MODEL(OrderGoodsBookingOrderCountResp)
};

struct FileUploadResp {
    QString ext;  // file extension
    qint64 height = 0;
    QString md5;
    QString name;
    QString path;  // the stored file's path
    qint64 size = 0;
    QString url;  // its full address
    qint64 width = 0;
    KELO_JSON_MODEL(FileUploadResp)
};

KELO_INTERFACE_MODEL(GoodsSettingInterface, GoodsSettingModel)
KELO_INTERFACE_MODEL(CustomerInfoInterface, CustomerInfoModel)

}  // namespace kelo
