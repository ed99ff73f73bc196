/*
 * Turns one keyed message into a change of the display's state, and that state into the one view
 * to draw. applyDisplayMessage checks the envelope, lets a helper read the payload into a
 * temporary, and assigns to the state once that reading has succeeded, so a rejected message
 * leaves nothing half changed. The flags isBusy, isPay and isAuthorize are stored side by side and
 * view() ranks them. The goods and price copies outlast a cleared cart, and restoreGoodsData reads
 * them back.
 */
#include "pages/secondary_screen/secondary_screen_state.h"

#include "utils/json/json.h"

#include <functional>

namespace kelo {

namespace {

// The result replaces the whole price map, so a key the message leaves out is then absent, not
// zero. An empty map is accepted as well.
std::optional<SecondaryScreenState::PriceInfo> priceInfoOf(const QVariantMap& value) {
    SecondaryScreenState::PriceInfo out;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it->typeId() != QMetaType::Double) return std::nullopt;  // an integer price does not fit
        out.insert(it.key(), it->toDouble());
    }
    return out;
}

std::optional<SecondaryScreenState::PayInfo> payInfoOf(const QVariantMap& value) {
    SecondaryScreenState::PayInfo out;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it->typeId() != QMetaType::QString) return std::nullopt;
        out.insert(it.key(), it->toString());
    }
    return out;
}

std::optional<QString> dataText(const QVariantMap& value) {
    const QVariant data = value.value(QStringLiteral("data"));
    if (data.typeId() != QMetaType::QString) return std::nullopt;
    return data.toString();
}

// One line that cannot be read rejects the whole list, so a shortened cart is not passed on. An
// empty array is a valid cart of no lines.
std::optional<QList<GoodsCartStruct>> cartLinesOf(const QVariantMap& value) {
    const auto text = dataText(value);
    if (!text) return std::nullopt;
    auto json = Json::parse(text->toUtf8());
    if (!json || !json->isArray()) return std::nullopt;
    QList<GoodsCartStruct> lines;
    for (const Json& line : json->toArray()) {
        auto read = GoodsCartStruct::fromJson(line);
        if (!read) return std::nullopt;
        lines.append(std::move(*read));
    }
    return lines;
}

std::optional<SecondScreenSettingGetModel> settingsOf(const QVariantMap& value) {
    const auto text = dataText(value);
    if (!text) return std::nullopt;
    auto json = Json::parse(text->toUtf8());
    if (!json || !json->isObject()) return std::nullopt;
    auto read = SecondScreenSettingGetModel::fromJson(*json);
    if (!read) return std::nullopt;
    return *read;
}

// An absent key and a value that is no text both give nullopt; an empty text counts as present.
std::optional<QString> optionalText(const QVariantMap& value, const char* key) {
    const QVariant v = value.value(QLatin1StringView(key));
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

}  // namespace

SecondaryScreenState::PriceInfo SecondaryScreenState::zeroPrices() {
    return {{QStringLiteral("goodsPrice"), 0.0}, {QStringLiteral("discountPrice"), 0.0}, {QStringLiteral("needPayPrice"), 0.0}};
}

SecondaryScreenState::PayInfo SecondaryScreenState::emptyPayInfo() {
    return {{QStringLiteral("qrType"), QString()}, {QStringLiteral("qrCodeUrl"), QString()}, {QStringLiteral("payPrice"), QString()}};
}

// isPay is asked before isBusy because a payment sets both. Authorisation leaves those two alone,
// so the view beneath it comes back when it closes.
SecondaryScreenState::View SecondaryScreenState::view() const {
    if (isAuthorize) return View::authorization;
    if (isPay) return View::payment;
    if (isBusy) return View::cart;
    return View::idle;
}

DisplayMessageResult applyDisplayMessage(SecondaryScreenState& s, const QVariant& arguments) {
    if (arguments.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap call = arguments.toMap();
    const QVariant keyValue = call.value(QStringLiteral("key"));
    if (keyValue.typeId() != QMetaType::QString) return {};
    const QString key = keyValue.toString();
    const QVariant rawValue = call.value(QStringLiteral("value"));
    // A missing or null value counts as an empty map, which suits keys without a payload such as
    // closeBusy. Keys that need a text, such as userAuthorization, still reject that empty map.
    if (rawValue.isValid() && !rawValue.isNull() && rawValue.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap value = rawValue.toMap();
    const auto is = [&key](const char* name) { return key == QLatin1StringView(name); };

    if (is("closeBusy")) {
        s.isBusy = s.isPay = false;
        s.goodsList.clear();
        s.priceInfo = SecondaryScreenState::zeroPrices();
        s.payInfo = SecondaryScreenState::emptyPayInfo();
    } else if (is("screenSetting")) {
        auto settings = settingsOf(value);
        if (!settings) return {};
        s.settings = std::move(*settings);
    } else if (is("cardGoods") || is("settlementGoods")) {
        auto lines = cartLinesOf(value);
        if (!lines) return {};
        s.isBusy = true;
        // cardGoods leaves a payment on screen, while settlementGoods ends it and the view goes
        // from payment to cart.
        if (is("settlementGoods")) s.isPay = false;
        // This line copies and the next one moves; the other way round would copy from a
        // moved-from list.
        s.goodsList = *lines;
        s.goodsListCopy = std::move(*lines);
    } else if (is("cardPrice") || is("settlementPrice")) {
        auto prices = priceInfoOf(value);
        if (!prices) return {};
        if (is("cardPrice")) s.isPay = false;
        s.priceInfo = *prices;
        s.priceInfoCopy = std::move(*prices);
    } else if (is("settlementPaying") || is("depositPaying")) {
        auto pay = payInfoOf(value);
        if (!pay) return {};
        s.isBusy = s.isPay = true;
        if (is("depositPaying")) {
            // The live goods and prices go, but the copies stay, so restoreGoodsData can still
            // bring the earlier cart back after a deposit.
            s.goodsList.clear();
            s.priceInfo = SecondaryScreenState::zeroPrices();
        }
        s.payInfo = std::move(*pay);
    } else if (is("depositPayStop") || is("depositPayError")) {
        s.isBusy = s.isPay = false;
    } else if (is("settlementPaySuccess") || is("depositPaySuccess")) {
        s.isBusy = s.isPay = false;
        s.goodsList.clear();
        s.priceInfo = SecondaryScreenState::zeroPrices();
    } else if (is("settlementPayError")) {
        // isBusy stays set, so the view falls back to the cart with its goods and prices as they
        // were.
        s.isPay = false;
    } else if (is("restoreGoodsData")) {
        s.isBusy = true;
        s.isPay = false;
        s.goodsList = s.goodsListCopy;
        s.priceInfo = s.priceInfoCopy;
    } else if (is("userAuthorization")) {
        const auto image = optionalText(value, "authQrCodeUrl");
        if (!image) return {};
        s.isAuthorize = true;
        s.authQrCodeUrl = *image;
    } else if (is("userAuthorizationClose")) {
        s.isAuthorize = false;
    } else if (is("localeChanged")) {
        // The state holds no language, so the request goes back to the caller. A missing field
        // stays nullopt and the message still counts as applied.
        return {true, DisplayLocaleRequest{optionalText(value, "locale"), optionalText(value, "mode")}};
    } else if (is("runtimeSettingsChanged")) {
        const QString symbol = optionalText(value, "currencySymbol").value_or(QString()).trimmed();
        s.currencySymbol = symbol.isEmpty() ? QStringLiteral("￥") : symbol;
    } else {
        return {};
    }
    return {true, std::nullopt};
}

}  // namespace kelo
