#pragma once
// What the customer display shows, and how each message of the cashier's
// screens changes it. Every message is an idempotent update; one whose
// payload has the wrong types changes nothing.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/secondary_screen/api/second_screen_models.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace kelo {

struct SecondaryScreenState {
    using PriceInfo = QMap<QString, double>;   // goodsPrice, discountPrice, needPayPrice
    using PayInfo = QMap<QString, QString>;    // qrType, qrCodeUrl, payPrice

    static PriceInfo zeroPrices();
    static PayInfo emptyPayInfo();

    bool isBusy = false;
    bool isPay = false;
    bool isAuthorize = false;
    QList<GoodsCartStruct> goodsList;
    QList<GoodsCartStruct> goodsListCopy;
    PriceInfo priceInfo = zeroPrices();
    PriceInfo priceInfoCopy = zeroPrices();
    PayInfo payInfo = emptyPayInfo();
    SecondScreenSettingGetModel settings;  // the first-use defaults
    QString currencySymbol = QStringLiteral("￥");
    QString authQrCodeUrl;

    enum class View { idle, cart, payment, authorization };
    // Authorisation over payment over cart over idle.
    View view() const;
};

// The language a "localeChanged" message asks for.
struct DisplayLocaleRequest {
    std::optional<QString> locale;
    std::optional<QString> mode;
};

struct DisplayMessageResult {
    bool applied = false;                         // false: unknown key or a payload that does not fit
    std::optional<DisplayLocaleRequest> locale;   // set for "localeChanged"
};

// Applies one call's arguments ({"key": text, "value": map}) to `state`.
DisplayMessageResult applyDisplayMessage(SecondaryScreenState& state, const QVariant& arguments);

}  // namespace kelo
