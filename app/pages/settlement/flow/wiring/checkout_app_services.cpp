#include "pages/settlement/flow/wiring/checkout_app_services.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/cash_box/cash_box.h"
#include "utils/crash/sentry.h"

#include <QPointer>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// The plate number of the order type just paid: the one put aside before a
// recalled parked order comes back; otherwise none, and the automatic
// counter advances (the number is the sale's at once only in quick pay).
void handOnPlateNumber(QString& current, QString& saved, bool automatic, const char* counter,
                       const NextAutoPlateNumber& next, bool quickPay) {
    if (!saved.isEmpty()) {
        current = saved;
        saved.clear();
        return;
    }
    current = u"-1"_s;
    if (!automatic || !next) return;
    const QString number = next(QString::fromLatin1(counter));
    if (quickPay) current = number;
}

void clearPaidSale(CheckStandNotifier* sale, KeloMenuDatabase* menu, ProviderScope* scope, GlobalNotifier* global,
                   const NextAutoPlateNumber& next, PaySituation situation) {
    if (sale) {
        sale->goodsPanelKey = u"goodsList"_s;
        sale->goodsLimitBuyInfo = GoodsLimitBuyInfoInterface{};
    }
    if (menu) {
        menu->tiktokVerifyGoodsMap.clear();
        menu->meituanVerifyGoodsMap.clear();
        menu->keloCartClear(false);  // with the cashier discounts of the lines and the order
        // Custom items stay known while a parked order may still hold one.
        const OrderStashCount* parked = scope ? scope->peek(orderStashCountProvider) : nullptr;
        if (!parked || parked->state() == 0) menu->localizeTempGoodsIdsSet({});
    }
    if (sale) {
        const CashSettings settings = global ? global->cashSettings : CashSettings{};
        const bool quick = situation == PaySituation::quickPay;
        if (sale->orderType == 1)
            handOnPlateNumber(sale->eatInPlateNumber, sale->eatInPlateNumberSaved, settings.eatInOrderCodeType == 1,
                              kEatInAutoCode, next, quick);
        else
            handOnPlateNumber(sale->selfFetchPlateNumber, sale->selfFetchPlateNumberSaved,
                              settings.selfFetchOrderCodeType == 1, kSelfFetchAutoCode, next, quick);
        sale->handleSelectedMemberInfoClear();
        sale->notifyListenersDebounced();
    }
    if (global) global->updateNewOrderCount(false);
}

// A walk-in sale that was not paid drops its server cart; the lines stay on
// the terminal. At a table only this terminal's lines go: the other terminals
// serving it fill the table's cart too.
void clearFailedSale(CheckStandNotifier* sale) {
    if (!sale) return;
    if (sale->selectedMemberInfo.id < 1)
        sale->cartGoodsEmpty({.notRemoveLocal = true, .removeOnline = true, .ownTableLinesOnly = true});
    sale->handleSelectedMemberInfoClear();
    sale->notifyListenersDebounced();
}

}  // namespace

void installCheckoutAppServices(CheckoutServices& services, ProviderScope* scope, NextAutoPlateNumber nextAutoPlateNumber) {
    if (!scope) return;
    QPointer<ProviderScope> scopeRef(scope);
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    QPointer<KeloMenuDatabase> menu = scope->read(keloMenuDatabaseProvider);
    QPointer<GlobalNotifier> global = scope->read(globalNotifierRiver);
    QPointer<SecondScreenUtils> display = scope->read(secondScreenUtils);
    QPointer<KeloPrinterManager> printer = scope->read(keloPrinterManager);

    // What the submit reads of the sale besides what the page already gives (member, coupons, discounts).
    auto base = services.sale;
    services.sale = [base, sale, menu] {
        CheckoutSale out = base ? base() : CheckoutSale{};
        if (!sale) return out;
        out.memberId = sale->selectedMemberInfo.id;
        out.memberOpenPayPassword = sale->selectedMemberInfo.openPayPassword;
        out.dineIn = sale->orderType == 1;
        out.deskInServiceId = sale->deskInService.id;
        out.eatInPlateNumber = sale->eatInPlateNumber;
        out.selfFetchPlateNumber = sale->selfFetchPlateNumber;
        // The kitchen printers ride on the local cart's add requests: the bag's
        // lines are the server's while a member is attached, and a server line
        // does not say which printer a custom dish chose.
        out.goodsPrinters.clear();
        if (menu) out.saleId = menu->cartInfo().saleId.value_or(QString());
        if (menu)
            for (const GoodsCartStruct& line : menu->cartInfo().list) {
                const Json params(line.reqParams.value_or(Json::Object{}));
                if (const qint64 printerId = params[u"printerId"].toInt(); printerId > 0)
                    out.goodsPrinters.append({printerId, params[u"goodsId"].toInt()});
            }
        return out;
    };
    if (!services.cashSettings)
        services.cashSettings = [global] { return global ? global->cashSettings : CashSettings{}; };
    services.cashierEquipmentId = [printer] { return printer ? printer->cashierEquipmentId() : QString(); };
    services.display = [display](const QString& key, const QVariantMap& value) {
        if (display) display->sendDataToSecondScreen(key, value);
    };
    services.openCashBox = [scopeRef] { openCashBox(scopeRef.data()); };
    services.insertCashOkNotice = [global](const QString& price) {
        if (global) global->mqttInsertCashOkNotice(price);
    };
    services.reportError = [](const QString& message, const Json& hint) { sentryCaptureError(message, QString(), hint); };
    services.reportWarning = [](const QString& message, const Json& data) { sentryCaptureWarning(data, message); };
    services.breadcrumb = [](const QString& category, const QString& message, const Json& data, bool warning) {
        sentryAddBreadcrumb(category, data, message, warning ? SentryLevel::Warning : SentryLevel::Info);
    };
    // Only an updater that runs (desk mode) has pushes to ignore.
    services.deskSelfStatusChangeMark = [scopeRef](const QString& mark) {
        if (!scopeRef) return;
        if (DeskStatusUpdater* updater = scopeRef->peek(deskStatusUpdater)) updater->selfStatusChangeMark(mark);
    };
    services.clearSale = [sale, menu, scopeRef, global, next = std::move(nextAutoPlateNumber)](bool paid, PaySituation situation) {
        if (paid)
            clearPaidSale(sale.data(), menu.data(), scopeRef.data(), global.data(), next, situation);
        else
            clearFailedSale(sale.data());
    };
    services.preferences = [scopeRef]() -> PreferenceStore* {
        return scopeRef ? scopeRef->read(sharedPreferencesProvider) : nullptr;
    };
    services.saleRouteBack = [sale] {
        if (!sale) return;
        sale->setMealParamsClear();
        sale->shoppingBagListGet();
    };
}

}  // namespace kelo
