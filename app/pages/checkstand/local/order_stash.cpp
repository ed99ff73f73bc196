/*
 * Parks the current sale as a database row and brings it back, pays it or deletes it later.
 * Parking writes the whole sale as JSON into the row's body; selecting a row reads that text back
 * into CurrentStashedOrderRp, and recall, checkout and deletion work on that selection. Bag and
 * row are changed in a fixed order, so that a stop in between does not lose the sale: the row is
 * added before the bag is emptied, and the recalled cart is saved before the row is removed. Calls
 * finish later, so callbacks check that their objects still exist.
 */
#include "pages/checkstand/local/order_stash.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/daily_number.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/json/json.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcOrderStash, "kelo.checkstand.park")

namespace kelo {

namespace {

// Without a store of preferences or without a saved value the id is 0.
qint64 savedId(const PreferenceStore* prefs, const char* key) {
    return prefs ? prefs->getInt(QString::fromLatin1(key)).value_or(0) : 0;
}

// Each failure of a parked-order row is logged; the callers go on with what
// they have.
template <typename T>
bool logged(const Result<T>& r, const char* what) {
    if (!r) qCWarning(lcOrderStash).noquote() << what << r.error().message;
    return bool(r);
}

}  // namespace

const Provider<CurrentStashedOrderRp> currentStashedOrderRpProvider{
    "currentStashedOrderRpProvider", [](ProviderScope&) { return std::make_shared<CurrentStashedOrderRp>(); }};

const Provider<OrderStashRp> orderStashRpProvider{"orderStashRpProvider", [](ProviderScope& s) {
    PreferenceStore* prefs = s.read(sharedPreferencesProvider);
    OrderStashServices services;
    services.sale = s.read(checkStandNotifierRiver);
    services.menu = s.read(keloMenuDatabaseProvider);
    services.preferences = prefs;
    services.count = s.read(orderStashCountProvider);
    services.current = s.read(currentStashedOrderRpProvider);
    services.remarks = s.read(orderRemarkConfigRpProvider);
    services.mustPlan = s.read(mustPlanRequireProvider);
    // Pay from the drawer: the settlement page takes the menu's place.
    services.openSettlement = [] {
        if (Navigator* nav = Global::navigator()) nav->pushReplacementNamed(QStringLiteral("/settlement"));
    };
    // The brand and store ids are read once, when the provider is built, and stay with this api
    // object.
    DbOrderStashApi api(savedId(prefs, "KELO_BRAND_ID"), savedId(prefs, "KELO_STORE_ID"), s.read(keloDatabaseProvider));
    auto rp = std::make_shared<OrderStashRp>(api, std::move(services));
    // Only starts the loading: the object is handed out while its list is still empty, and
    // listeners see the rows once they are read.
    rp->orderStashLsInit();
    return rp;
}};

// A body that cannot be read leaves the former selection in place and returns false.
bool CurrentStashedOrderRp::set(const DbOrderStash& row) {
    auto parsed = Json::parse(row.body.toUtf8());
    if (!parsed) {
        qCDebug(lcOrderStash).noquote() << "parked order" << row.id << "body is no JSON:" << parsed.error().message;
        return false;
    }
    auto record = GoodsTemporaryListStruct::fromJson(*parsed);
    if (!record) {
        qCDebug(lcOrderStash).noquote() << "parked order" << row.id << "does not read:" << record.error().message;
        return false;
    }
    // The id inside the body is the time of parking, because the row had no id when the text was
    // written. Recall and deletion need the row's own id.
    record->id = row.id;
    setState(std::move(*record));
    return true;
}

OrderStashRp::OrderStashRp(DbOrderStashApi api, OrderStashServices services)
    : StateNotifier(std::vector<DbOrderStash>{}), api_(std::move(api)), services_(std::move(services)) {}

QString OrderStashRp::autoNumberKey(qint64 brandId, qint64 storeId) {
    return u"KELO_STASH_AUTO_NO" + QString::number(brandId) + QString::number(storeId);
}

// Gives the next number of the day for this brand and store. The saved text has the form
// number&day&owner: a saved 7 that goes on is written back as 8, and "0008" is returned.
QString OrderStashRp::nextAutoNumber() {
    PreferenceStore* prefs = services_.preferences;
    const qint64 store = savedId(prefs, "KELO_STORE_ID");
    const qint64 brand = savedId(prefs, "KELO_BRAND_ID");
    const QString key = autoNumberKey(brand, store);
    const QString saved = prefs ? prefs->getString(key).value_or(QString()) : QString();
    const QDate today = services_.now().date();
    const QString owner = QString::number(brand) + QString::number(store);
    const QStringList parts = saved.split(u'&');
    // Today's count goes on, and so does a later day's (the clock set back).
    const std::optional<QString> goesOnIn = dailyNumberDay(parts.value(1), today);
    // Counting starts again at 1 when nothing is saved, when a third part names another owner, or
    // when the saved day does not go on. A text without the third part is not refused for that.
    // parts.value(1) gives an empty string if the day is missing.
    const bool restart = saved.isEmpty() || (parts.size() == 3 && parts[2] != owner) || !goesOnIn;
    qint64 n = 1;
    if (!restart) n = parts[0].toLongLong() + 1;
    const QString day = restart ? today.toString(QStringLiteral("yyyy-MM-dd")) : *goesOnIn;
    const QString text = QString::number(n) + u'&' + day + u'&' + owner;
    // Written back before the number is used, so the next call counts on from it. A failed write
    // is logged and the number still handed out, as it should not stop the parking.
    if (prefs) logged(prefs->setString(key, text), "the park number is not saved:");
    // Filled up with zeros to four digits: 12 becomes "0012", and 10000 or more is shown as it is.
    return n < 10000 ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : QString::number(n);
}

void OrderStashRp::closeDrawer(const QVariant& result) {
    // A closeDrawer given with the services takes the place of the navigator's pop.
    if (services_.closeDrawer) return services_.closeDrawer(result);
    if (Navigator* nav = Global::navigator()) nav->pop(result);
}

Future<bool> OrderStashRp::reload() {
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    api_.getAll().then(this, [self, done](const Result<DbOrderStashResp>& r) {
        if (!self) return done.resolve(false);
        // If the read fails, the old list stays on show. The count is announced either way.
        if (logged(r, "parked orders not listed:")) self->setState(r->list);
        if (self->services_.count) self->services_.count->change();
        done.resolve(bool(r));
    });
    return done.future();
}

Future<bool> OrderStashRp::orderStashLsInit() {
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    reload().then(this, [self, done](bool ok) {
        if (self && !self->state().empty() && self->services_.current) {
            // The selection follows in the next task, after the list is shown.
            QTimer::singleShot(0, self, [self] {
                if (self && !self->state().empty() && self->services_.current)
                    self->services_.current->set(self->state().front());
            });
        }
        done.resolve(ok);
    });
    return done.future();
}

// Unlike orderStashLsInit, this selects the first row at once, and it closes the drawer when there
// is nothing left to show.
Future<bool> OrderStashRp::stashOrderListGet() {
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    reload().then(this, [self, done](bool ok) {
        if (!self) return done.resolve(false);
        if (!self->state().empty()) {
            if (self->services_.current) self->services_.current->set(self->state().front());
        } else {
            self->closeDrawer({});
        }
        done.resolve(ok);
    });
    return done.future();
}

void OrderStashRp::odrStashSelect(const DbOrderStash& row) {
    if (services_.current) services_.current->set(row);
}

Future<Result<void>> OrderStashRp::handleOrderStash(const std::optional<QString>& plateNumber, const QString& remark,
                                                    const std::optional<JsonMap<QString>>& goodsRemarks,
                                                    const std::optional<QString>& stashNumber) {
    CheckStandNotifier* sale = services_.sale;
    KeloMenuDatabase* menu = services_.menu;
    if (!sale || !menu) return Future<Result<void>>::ready(Error::argument(QStringLiteral("no sale to park")));
    std::optional<QString> number = stashNumber;
    if (plateNumber && !plateNumber->isEmpty()) {
        sale->selfFetchPlateFromStash = false;
        sale->eatInPlateFromStash = false;
        // The number is chosen in this order: the one passed in, then the plate, then an automatic
        // one.
        if (!number) number = *plateNumber;
    }
    const qint64 memberId = sale->selectedMemberInfo.id;
    // Called only when nothing else gave a number, so that no automatic number is used up for
    // nothing.
    if (!number) number = nextAutoNumber();

    const CartListInterface cart = menu->keloCartListGet();
    const QDateTime now = services_.now();
    // A picture of the sale as it is now. It must be complete before the bag is emptied below,
    // since a recall has nothing else to go by. orderStashPop takes the goods from
    // localizeCartInfo, and the plate, discounts and remarks from their own fields.
    GoodsTemporaryListStruct record;
    record.count = qint64(sale->bagTotals.count);
    record.createTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    record.discountRights = sale->bagTotals.discountRate;
    // Just a placeholder within the text; reading the row replaces it with the row's id.
    record.id = now.toMSecsSinceEpoch();
    record.list = sale->shoppingBagList;
    record.memberId = memberId;
    record.number = *number;
    record.remark = remark;
    record.packPrice = cart.data ? cart.data->packPrice : 0.0;
    record.preferentialAmount = sale->bagTotals.preferentialAmount;
    record.totalPrice = sale->bagTotals.totalPrice;
    record.localizeCartInfo = cart.data;
    record.localizeRemarkInfo = goodsRemarks;
    record.orderType = sale->orderType;
    record.numberPlate = plateNumber;
    record.selectedOrderDiscount = menu->cashierDiscountJoinOrder;
    record.selectedGoodsDiscount = menu->cashierDiscountJoinGoods;

    DbOrderStash row;
    row.id = -1;
    row.number = *number;
    row.channel = 0;
    row.memberId = memberId;
    row.remark = remark;
    row.totalPrice = record.totalPrice;
    // CurrentStashedOrderRp::set reads this text back, so a change to the record's fields must
    // still read the rows parked earlier.
    row.body = QString::fromUtf8(json::toText(record));
    row.storeId = -1;
    row.brandId = -1;

    Promise<Result<void>> done;
    QPointer<OrderStashRp> self(this);
    QPointer<CheckStandNotifier> saleGuard(sale);
    QPointer<KeloMenuDatabase> menuGuard(menu);
    api_.add(row).then(this, [self, saleGuard, menuGuard, memberId, done](const Result<qint64>& added) {
        // The bag has not been touched yet, so the sale can simply go on.
        if (!added) {
            qCWarning(lcOrderStash).noquote() << "the sale is not parked:" << added.error().message;
            return done.resolve(added.error());
        }
        // The row is stored by now, so the park counts as done even though there is nothing left
        // to tidy up.
        if (!self || !saleGuard || !menuGuard) return done.resolve(Result<void>{});
        // The emptied bag must be on the disk before the park counts: a bag
        // left saved beside its parked order would come back after a restart
        // and the sale be both parked and in the bag. Not saved, the park is
        // undone and the sale stays in the bag.
        const CartListModel cart = menuGuard->cartInfo();
        // Cart and discounts are kept aside for the way back if the save below fails.
        const AssistantCashierDiscountJoinOrder orderDiscount = menuGuard->cashierDiscountJoinOrder;
        const JsonMap<AssistantCashierDiscountJoinGoods> goodsDiscounts = menuGuard->cashierDiscountJoinGoods;
        menuGuard->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
        menuGuard->cashierDiscountJoinGoods.clear();
        // Only the goods go; the cart's other fields stay as they were. The prices are worked out
        // again after that, so that the saved cart has totals that fit an empty bag.
        CartListModel emptied = cart;
        emptied.list.clear();
        menuGuard->setCartInfo(std::move(emptied));
        menuGuard->cartPriceInfoUpdate();
        if (const Result<void> saved = menuGuard->saveCartNow(); !saved) {
            qCWarning(lcOrderStash).noquote() << "the emptied bag is not saved, the park is undone:" << saved.error().message;
            // Undoes the steps above: discounts and cart first, then the prices that depend on
            // them.
            menuGuard->cashierDiscountJoinOrder = orderDiscount;
            menuGuard->cashierDiscountJoinGoods = goodsDiscounts;
            menuGuard->setCartInfo(cart);
            menuGuard->cartPriceInfoUpdate();
            const qint64 id = *added;
            // The row has to go too, or the sale would be both in the bag and in the list.
            // Whatever becomes of the deletion, the caller gets the error, because the sale was
            // not parked.
            self->api_.remove(id).then(self, [self, id, done](const Result<bool>& removed) {
                logged(removed, "the undone park's row is not deleted:");
                if (removed && !*removed) qCWarning(lcOrderStash) << "the undone park's row" << id << "was not found";
                if (self && self->services_.count) self->services_.count->change();
                done.resolve(Error::io(t().feedback.saveFailedKept));
            });
            return;
        }
        if (self->services_.count) self->services_.count->change();
        saleGuard->goodsLimitBuyInfo = GoodsLimitBuyInfoInterface{};
        // Clears the selected member, which is why the branch further down goes by the memberId
        // taken at the start.
        saleGuard->handleSelectedMemberInfoClear();
        auto finish = [saleGuard, done] {
            if (saleGuard) {
                // "-1" stands for no plate; the recall checks for it before it puts a plate aside.
                // Which of the two plates is cleared depends on the order type.
                if (saleGuard->orderType != 0) saleGuard->eatInPlateNumber = QStringLiteral("-1");
                else saleGuard->selfFetchPlateNumber = QStringLiteral("-1");
                saleGuard->shoppingBagListGet();
            }
            saleToast(t().checkstand.feedback.stashSuccess);
            done.resolve(Result<void>{});
        };
        // With a member the cart is also emptied through the sale, and the end waits for that
        // call. Its result is not looked at, since the order is parked by then.
        if (memberId > 0) {
            saleGuard->cartGoodsEmpty().then(saleGuard, [saleGuard, finish](const Result<BaseApiModel>&) {
                saleGuard->getCategoryList(false);
                finish();
            });
            return;
        }
        finish();
    });
    return done.future();
}

Future<bool> OrderStashRp::orderStashPop() {
    CheckStandNotifier* sale = services_.sale;
    if (!sale || !services_.menu || !services_.current) return Future<bool>::ready(false);
    // A copy, because the selection can change while the steps below wait for their answers.
    const GoodsTemporaryListStruct r = services_.current->state();
    // A recall takes the place of the bag, which looked empty while a saved
    // one waited for the menu: that one comes back instead and the parked
    // order stays parked.
    if (services_.menu->savedCartWaiting()) {
        services_.menu->takeSavedCartNow();
        // The saved cart may turn out to be empty; then there is nothing to protect and the recall
        // goes on.
        if (!services_.menu->cartInfo().list.isEmpty()) {
            saleToast(t().checkstand.feedback.savedBagBack);
            sale->shoppingBagListGet();
            return Future<bool>::ready(false);
        }
    }
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    QPointer<CheckStandNotifier> saleGuard(sale);
    // The bag is emptied before the parked cart takes its place, so the goods of both do not mix.
    // The recall goes on whatever the answer was.
    sale->cartGoodsEmpty().then(this, [self, saleGuard, r, done](const Result<BaseApiModel>&) {
        if (!self || !saleGuard || !self->services_.menu) return done.resolve(false);
        KeloMenuDatabase* menu = self->services_.menu;
        CheckStandNotifier* sale = saleGuard;
        if (r.localizeCartInfo) {
            menu->setCartInfo(*r.localizeCartInfo);
        } else {
            // A record without a cart gives an empty bag with discountRights set to 0, not the
            // goods that were there before.
            CartListModel empty = CartListModel::empty();
            empty.discountRights = 0;
            menu->setCartInfo(std::move(empty));
        }
        // A record without an order type counts as type 0. Menu and sale each keep their own copy,
        // so both are set.
        const qint64 type = r.orderType.value_or(0);
        menu->setOrderType(int(type));
        if (r.selectedOrderDiscount) menu->cashierDiscountJoinOrder = *r.selectedOrderDiscount;
        menu->cashierDiscountJoinGoods = r.selectedGoodsDiscount.value_or(JsonMap<AssistantCashierDiscountJoinGoods>{});
        sale->orderType = type;
        menu->orderTypeChange(int(type));

        const QString plate = r.numberPlate.value_or(QString());
        // Works on either set of plate fields through references. With "0012" on show and a parked
        // plate "8", 0012 is put aside and 8 shown. A tag already put aside is not overwritten, so
        // a second recall does not lose the first tag. Without a parked plate the number stays.
        auto restorePlate = [&plate](bool& fromStash, QString& number, QString& saved) {
            fromStash = true;
            // The automatic tag on show is put aside and given back when the
            // recalled order is paid.
            if (number != u"-1" && !plate.isEmpty() && saved.isEmpty()) saved = number;
            if (!plate.isEmpty()) number = plate;
        };
        if (type == 0)
            restorePlate(sale->selfFetchPlateFromStash, sale->selfFetchPlateNumber, sale->selfFetchPlateNumberSaved);
        else
            restorePlate(sale->eatInPlateFromStash, sale->eatInPlateNumber, sale->eatInPlateNumberSaved);
        // Comes after cart, discounts and order type are in place, because the totals depend on
        // them, and before the save, so that the saved cart carries them.
        menu->cartPriceInfoUpdate();
        // The row goes for good: the recalled cart is on the disk first, so
        // a kill in between cannot lose the order.
        logged(menu->saveCartNow(), "the recalled cart is not saved:");

        self->api_.remove(r.id.value_or(0)).then(self, [self, saleGuard, r, done](const Result<bool>& removed) {
            logged(removed, "the recalled order's row is not deleted:");
            // A row that could not be deleted is logged and the recall goes on, as the cart is
            // already in the bag.
            if (!self || !saleGuard) return done.resolve(false);
            if (self->services_.count) self->services_.count->change();
            // The last stretch, shared by sales with and without a member. It resolves the promise
            // on each of its paths, so the branches below must end in it.
            auto afterMember = [self, saleGuard, r, done] {
                if (!self || !saleGuard) return done.resolve(false);
                saleGuard->shoppingBagGoodsStatusCheck({.fromOdrStash = true}).then(self, [self, saleGuard, r, done](bool) {
                    if (!self || !saleGuard) return done.resolve(false);
                    saleGuard->getCategoryList(false);
                    if (self->services_.remarks)
                        self->services_.remarks->restore(r.localizeRemarkInfo.value_or(JsonMap<QString>{}));
                    // Closes with a value, while an emptied list closes the drawer with none, so
                    // the opener can tell the two apart.
                    self->closeDrawer(QStringLiteral("stashPop"));
                    done.resolve(true);
                });
            };
            if (r.memberId < 1) {
                saleGuard->handleSelectedMemberInfoClear();
                return afterMember();
            }
            // The member comes first and the bag is posted after it, since the bag is to go into
            // this member's cart. A failed search does not stop the recall.
            saleGuard->memberSearch(std::nullopt, std::nullopt, r.memberId)
                .then(self, [self, saleGuard, afterMember](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>&) {
                    // afterMember sees for itself that an object is gone and resolves false, so
                    // the caller is not left waiting.
                    if (!self || !saleGuard) return afterMember();
                    // The member's cart read back by the bag check is what the bag shows, however the post went.
                    saleGuard->batchAddToCart().then(self, [afterMember](const ApiOutcome<BaseApiModel>&) { afterMember(); });
                });
        });
    });
    return done.future();
}

// Recalls the selected order and opens the settlement for it. When it stops after the recall, the
// order is in the bag and no longer in the parked list.
Future<bool> OrderStashRp::orderStashCashOut() {
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    auto toSettlement = [self, done] {
        if (!self) return done.resolve(false);
        // Required goods are still missing, so the settlement stays closed and the sale stays in
        // the bag.
        if (self->services_.mustPlan && self->services_.mustPlan->state()) return done.resolve(false);
        if (self->services_.openSettlement) self->services_.openSettlement();
        done.resolve(true);
    };
    orderStashPop().then(this, [self, done, toSettlement](bool recalled) {
        // Not recalled (a saved bag came back in its place, or the recall
        // failed): what the bag holds is not this parked order, and it is
        // not checked out under its name.
        if (!recalled || !self || !self->services_.sale) return done.resolve(false);
        // For a member the recall has already posted the bag; posting it here again would send the
        // goods twice.
        if (self->services_.sale->selectedMemberInfo.id >= 1) return toSettlement();
        self->services_.sale->batchAddToCart().then(self, [done, toSettlement](const ApiOutcome<BaseApiModel>& r) {
            // A lost post is told; the checkout empties the cart before it posts the bag again.
            if (const Unknown* lost = r.unknown()) saleToast(lost->told);
            // Without an accepted post the settlement is not opened.
            if (!r.taken()) return done.resolve(false);
            toSettlement();
        });
    });
    return done.future();
}

Future<bool> OrderStashRp::orderStashDelete() {
    // Without a selection the id is 0. It is taken before the deletion, since the list read
    // afterwards selects another row.
    const qint64 id = services_.current ? services_.current->state().id.value_or(0) : 0;
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    api_.remove(id).then(this, [self, done](const Result<bool>& removed) {
        logged(removed, "the parked order is not deleted:");
        if (!self) return done.resolve(false);
        if (self->services_.count) self->services_.count->change();
        // The list is read again even if the deletion failed, so that it shows what the database
        // really holds. The result is that of the deletion, not of the reading. When the last row
        // is gone, stashOrderListGet closes the drawer.
        self->stashOrderListGet().then(self, [done, ok = bool(removed)](bool) { done.resolve(ok); });
    });
    return done.future();
}

Future<bool> OrderStashRp::orderStashListClear() {
    // An early notice; the list read below announces the count once more when the rows are gone.
    if (services_.count) services_.count->change();
    Promise<bool> done;
    QPointer<OrderStashRp> self(this);
    // The database runs its calls in order, so the list read after the clear
    // finds it done.
    api_.clear().then(this, [](const Result<void>& r) { logged(r, "parked orders not cleared:"); });
    // The result tells whether the list could be read; a failed clear shows in the log and in the
    // rows that remain.
    stashOrderListGet().then(this, [done](bool ok) { done.resolve(ok); });
    return done.future();
}

}  // namespace kelo

#include "moc_order_stash.cpp"
