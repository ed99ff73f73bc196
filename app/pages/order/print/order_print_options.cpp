/*
 * Builds and edits the print choice, an ordered list of key and value pairs, and keeps its seven
 * ticket flags as defaults in one preference string. Reading and saving both derive the scene key
 * from the same context, so a default is found again only for the same brand, store, booking flag
 * and kind. Both go through the fixed ticket list, which keeps other keys such as `id` out of the
 * stored defaults.
 */
#include "pages/order/print/order_print_options.h"

#include "utils/preference_store.h"

namespace kelo {

const QStringList& orderPrintTicketKeys() {
    static const QStringList keys = {
        QStringLiteral("preOrderPrint"), QStringLiteral("prePrint"),   QStringLiteral("orderPrint"),
        QStringLiteral("kitchenAllPrint"), QStringLiteral("kitchenPrint"), QStringLiteral("labelPrint"),
        QStringLiteral("weightLabelPrint")};
    return keys;
}

Json::Object initialOrderPrintChoice() {
    Json::Object choice;
    for (const QString& key : orderPrintTicketKeys()) choice.emplace_back(key, Json(qint64(1)));
    choice.emplace_back(QStringLiteral("shopOrderPrint"), Json(qint64(0)));
    choice.emplace_back(QStringLiteral("id"), Json(qint64(0)));
    choice.emplace_back(QStringLiteral("isNew"), Json(qint64(1)));
    return choice;
}

// A value that is no number, such as "1" or true, counts as 0.
qint64 orderPrintFlag(const Json::Object& choice, QStringView key) {
    for (const auto& [k, v] : choice)
        if (k == key) return v.isNumber() ? v.toInt() : 0;
    return 0;
}

// Replaces an existing value where it stands and appends a new key at the end, so the order of the
// written JSON stays stable.
void setOrderPrintFlag(Json::Object& choice, const QString& key, Json value) {
    for (auto& [k, v] : choice)
        if (k == key) {
            v = std::move(value);
            return;
        }
    choice.emplace_back(key, std::move(value));
}

QString getOrderPrintScene(const OrderPrintContext& context, const PreferenceStore* preferences) {
    const qint64 brand = preferences ? preferences->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0) : 0;
    const qint64 store = preferences ? preferences->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0) : 0;
    // Only 1 counts as a booking; a value of 2 gives 0.
    const qint64 booking = context.isGoodsBooking == 1 ? 1 : 0;
    // Type 2 with desk order 88 gives kind 3, type 2 without one stays 2, and type 1 with a desk
    // order stays 1.
    const qint64 kind = context.orderType == 2 && context.deskOrderId > 0 ? 3 : context.orderType;
    return QStringLiteral("%1_%2_%3_%4").arg(brand).arg(store).arg(booking).arg(kind);
}

namespace {

// The stored object, or an empty one when the value is missing or damaged.
Json::Object storedPrintDefaults(const PreferenceStore* preferences) {
    if (!preferences) return {};
    const std::optional<QString> text = preferences->getString(kOrderPrintDefaultKey);
    if (!text || text->isEmpty()) return {};
    Result<Json> parsed = Json::parse(text->toUtf8());
    if (!parsed || !parsed->isObject()) return {};
    return parsed->toObject();
}

}  // namespace

Json::Object getOrderPrintDefault(const PreferenceStore* preferences, const OrderPrintContext& context) {
    const Json::Object all = storedPrintDefaults(preferences);
    const QString scene = getOrderPrintScene(context, preferences);
    const Json* entry = nullptr;
    for (const auto& [k, v] : all)
        if (k == scene) entry = &v;
    if (!entry || !entry->isObject()) return {};
    Json::Object result;
    // Goes by the ticket list and not by the stored entry, so the result has the fixed order and
    // unknown keys are dropped.
    for (const QString& key : orderPrintTicketKeys()) {
        const Json* v = entry->find(key);
        if (v && v->isNumber()) result.emplace_back(key, Json(v->toInt()));
    }
    return result;
}

Result<void> setOrderPrintDefault(PreferenceStore* preferences, const OrderPrintContext& context,
                                  const Json::Object& choice) {
    if (!preferences) return Error{Error::Kind::Other, QStringLiteral("no preference store")};
    // Starts from everything stored, so that writing the whole string back keeps the other scenes.
    // Unreadable text gives an empty object here.
    Json all(storedPrintDefaults(preferences));
    Json::Object entry;
    for (const QString& key : orderPrintTicketKeys()) entry.emplace_back(key, Json(orderPrintFlag(choice, key)));
    all.set(getOrderPrintScene(context, preferences), Json(std::move(entry)));
    return preferences->setString(kOrderPrintDefaultKey, QString::fromUtf8(Json::write(all)));
}

}  // namespace kelo
