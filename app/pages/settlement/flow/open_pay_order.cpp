/*
 * Remembers a single open pay order, as JSON under one preference key, or in memory when there is
 * no store. hold overwrites whatever was kept, while giveUp and release first read the order back
 * through held and act only if its id is the one they were given. Guards over the same store
 * therefore share the same order.
 */
#include "pages/settlement/flow/open_pay_order.h"

#include "utils/json/json.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcOpenPay, "kelo.settlement.openpay")

std::optional<OpenPayOrder> openPayOrderOf(const QString& text) {
    const Result<Json> json = Json::parse(text.toUtf8());
    if (!json || !json->isObject()) return std::nullopt;
    // The values are positional, so their order has to follow the fields of OpenPayOrder. A sale,
    // amount, cash price or given-up mark that is absent or of another type falls back to empty, 0
    // or false, and the order still loads.
    OpenPayOrder order{(*json)[u"orderId"].toInt(), (*json)[u"memberId"].toInt(), (*json)[u"deskId"].toInt(),
                       (*json)[u"sale"].isString() ? (*json)[u"sale"].toString() : QString(),
                       (*json)[u"amount"].isNumber() ? (*json)[u"amount"].toReal() : 0.0,
                       (*json)[u"cashPrice"].isNumber() ? (*json)[u"cashPrice"].toReal() : 0.0,
                       (*json)[u"givenUp"].isBool() && (*json)[u"givenUp"].toBool()};
    // Without an id above 0 the whole text counts as unreadable.
    if (order.orderId <= 0) return std::nullopt;
    return order;
}

}  // namespace

const QString OpenPayOrderGuard::kPreferenceKey = u"KELO_OPEN_PAY_ORDER"_s;

OpenPayOrderGuard::OpenPayOrderGuard(PreferenceStore* store) : store_(store) {}

std::optional<OpenPayOrder> OpenPayOrderGuard::held() const {
    if (!store_) return memory_;
    const std::optional<QString> text = store_->getString(kPreferenceKey);
    if (!text) return std::nullopt;
    std::optional<OpenPayOrder> order = openPayOrderOf(*text);
    // The text is ignored but not removed: it stays until the next hold overwrites it, since
    // release finds no order to match.
    if (!order) qCWarning(lcOpenPay) << "unreadable open pay order ignored:" << text->left(80);
    return order;
}

void OpenPayOrderGuard::hold(const OpenPayOrder& order) {
    if (!store_) {
        memory_ = order;
        return;
    }
    const Json json = Json::object({{u"orderId"_s, order.orderId}, {u"memberId"_s, order.memberId}, {u"deskId"_s, order.deskId},
                                    {u"sale"_s, order.sale}, {u"amount"_s, order.amount}, {u"cashPrice"_s, order.cashPrice},
                                    {u"givenUp"_s, order.givenUp}});
    // A failed write is logged and not reported to the caller; held goes on answering from what
    // the store has.
    if (const Result<void> saved = store_->setString(kPreferenceKey, QString::fromUtf8(Json::write(json))); !saved)
        qCWarning(lcOpenPay) << "open pay order" << order.orderId << "not saved:" << saved.error().message;
}

void OpenPayOrderGuard::giveUp(qint64 orderId) {
    std::optional<OpenPayOrder> order = held();
    // An order already given up is not written again.
    if (!order || order->orderId != orderId || order->givenUp) return;
    order->givenUp = true;
    hold(*order);
}

void OpenPayOrderGuard::release(qint64 orderId) {
    const std::optional<OpenPayOrder> order = held();
    // A late release of an earlier order leaves the current one alone: with 12 held, release(11)
    // does nothing.
    if (!order || order->orderId != orderId) return;
    if (!store_) {
        memory_.reset();
        return;
    }
    if (const Result<void> removed = store_->remove(kPreferenceKey); !removed)
        qCWarning(lcOpenPay) << "open pay order" << orderId << "not released:" << removed.error().message;
}

}  // namespace kelo
