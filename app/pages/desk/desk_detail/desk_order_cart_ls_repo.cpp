/*
 * Keeps the ordering cart of the table in service as the back-end prices it, with the cashier's
 * discounts worked into its lines. fetch() posts the request, runs the answer through
 * discountMixToGoodsLs(), stores it as the state and passes it to the shopping bag and the merged
 * list. The discount methods edit what the state holds and fetch again, since the next request is
 * filled from that state. discountConfirm() instead saves the held discounts to the desk and has
 * the desk's order reloaded.
 */
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"

#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/desk_order_shopping_bag_ls.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "i18n/translations.h"
#include "request/kelo_env_config.h"
#include "router/navigator.h"
#include "utils/decimal.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace kelo {

namespace {

// The mix helpers apply cartFixed2 to each result, not once at the end, so reordering a
// calculation can change its last digit.
double mixFix2(double v) { return cartFixed2(v); }
double mixAdd(double a, double b) { return mixFix2(Decimal::add(cartFinite(a), cartFinite(b))); }
double mixSubt(double a, double b) { return mixFix2(Decimal::subt(cartFinite(a), cartFinite(b))); }
double mixMulti(double a, double b) { return mixFix2(Decimal::multi(cartFinite(a), cartFinite(b))); }
double mixDiv(double a, double b) { return b == 0 ? 0 : mixFix2(Decimal::div(cartFinite(a), cartFinite(b))); }

// A coupon's amount comes off the cart's totals; an order discount in force
// gives back what it had already taken of it, so the total never goes below 0.
void couponCorrection(CartListModel& cart, double d) {
    cart.totalPrice = mixSubt(cart.totalPrice, d);
    cart.preferentialAmount = mixAdd(cart.preferentialAmount, d);
    const auto& order = cart.oldCashierDiscountJoinOrder;
    if (!order || order->cashierDiscountId < 0) return;
    double g = 0;
    if (order->discountType == 0) {
        // discountValue counts in tenths here: with a coupon of 20 and a value of 8, g is 20 - 20
        // * 8 / 10 = 4, so a total of 80 ends at 64 and preferentialAmount grows by 16.
        g = mixSubt(d, mixDiv(Decimal::multi(cartFinite(d), cartFinite(order->discountValue)), 10));
    } else if (order->discountType == 1) {
        // The value cancels out, leaving g as the amount by which the total fell below 0. A total
        // of 10 less a coupon of 15 stands at -5; with a value of 5, g is 5 - (-5 + 5) = 5 and the
        // total returns to 0. A total still above 0 makes g negative, so nothing is given back.
        g = mixSubt(order->discountValue, mixAdd(cart.totalPrice, order->discountValue));
        if (g < 0) g = 0;
    } else {
        g = d;
    }
    cart.totalPrice = mixAdd(cart.totalPrice, g);
    cart.preferentialAmount = mixSubt(cart.preferentialAmount, g);
}

// A member price record's per-unit field from its price and the line's count.
template <typename Rec>
void mixPerUnit(Rec& rec, double price, bool usable, std::optional<double> Rec::*field, qint64 count) {
    if (usable) rec.*field = count == 0 ? 0.0 : mixDiv(price, double(count));
}

// A row merged from several cart lines carries one "md5__count" entry for each: "a__2" and "b__1"
// give a and b. A row without entries stands for its own line only.
QSet<QString> discountRowMd5s(const GoodsCartStruct& row) {
    QSet<QString> out;
    const QList<QString> entries = row.md5AndNumLsForDiscountMerge.value_or(QList<QString>{});
    for (const QString& e : entries) out.insert(e.section(QStringLiteral("__"), 0, 0));
    if (entries.isEmpty()) out.insert(row.md5);
    return out;
}

}  // namespace

DeskOrderCartLsRepo::DeskOrderCartLsRepo(ProviderScope& scope) : StateNotifier(CartListModel::empty()), scope_(scope) {}

CartListReq DeskOrderCartLsRepo::defaultRequest() {
    CartListReq req;
    req.channel = 2;
    req.checkDiscount = true;
    req.inputDiscount = false;
    req.orderType = 2;
    return req;
}

void DeskOrderCartLsRepo::build() {
    // fetch() renews the desk id itself but leaves the member id as it was last set.
    cartListReq.memberId = memberId();
    cartListReq.deskId = deskInServiceId();
}

// Asks the service-fee surroundings rather than the sale, whose copy can be emptied while the
// table is still served; 0 when there is no source.
qint64 DeskOrderCartLsRepo::deskInServiceId() const {
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    return env && env->deskInService ? env->deskInService().id : 0;
}

qint64 DeskOrderCartLsRepo::memberId() const {
    CheckStandNotifier* sale = scope_.peek(checkStandNotifierRiver);
    return sale ? sale->selectedMemberInfo.id : 0;
}

// Turns the back-end's lines into display lines and, without a member, also takes the coupons off
// the totals of `cart` itself. The caller must therefore pass the copy it will store, and pass it
// once: a second run would take the coupons off again. With a member the lines still get their
// coupon data, but the totals stay.
QList<GoodsCartStruct> DeskOrderCartLsRepo::discountMixToGoodsLs(CartListModel& cart, bool hasMember) {
    const double rate = Decimal::div(cartFinite(cart.discountRights), 10);
    const QList<TiktokVerifySelectedCoupon> douyin = cart.oldSaleDouyinVerifySelectedCoupon.value_or(QList<TiktokVerifySelectedCoupon>{});
    const QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan =
        cart.oldSaleMeituanVerifySelectedCoupon.value_or(QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{});
    const QList<AssistantCashierDiscountJoinGoods> itemDiscounts =
        cart.oldCashierDiscountJoinGoods.value_or(QList<AssistantCashierDiscountJoinGoods>{});
    // The coupons and item discounts of each md5, in their order: matching
    // every line against every list cost a cart of 1,000 lines 150,000 text
    // comparisons.
    QHash<QString, qsizetype> douyinOf;
    // Walking backwards lets insert() overwrite later duplicates, so the first coupon of an md5
    // wins.
    for (qsizetype i = douyin.size() - 1; i >= 0; --i) douyinOf.insert(douyin[i].md5, i);
    QHash<QString, qsizetype> meituanOf;
    for (qsizetype i = meituan.size() - 1; i >= 0; --i) meituanOf.insert(meituan[i].md5, i);
    QHash<QString, QList<qsizetype>> discountsOf;
    for (qsizetype i = 0; i < itemDiscounts.size(); ++i) discountsOf[itemDiscounts[i].md5].append(i);
    QList<GoodsCartStruct> out;
    out.reserve(cart.list.size() + itemDiscounts.size());
    // A line or split left without units is not shown.
    auto keep = [&out](GoodsCartStruct&& l) {
        if (l.number >= 1) out.append(std::move(l));
    };
    for (GoodsCartStruct line : cart.list) {
        const bool weighed = line.goodsType == 2;
        const double q = weighed ? line.weightValue : double(line.number);
        line.name = line.goodsName;
        // The self fields keep the price before the rate. With a unit price of 20, discountRights
        // of 9 (a rate of 0.9) and 3 units, selfTotalPrice is 60, unitPrice 18 and amount 54.
        const double self = line.unitPrice;
        line.selfUnitPrice = self;
        line.selfTotalPrice = mixMulti(self, q);
        line.unitPrice = mixMulti(self, rate);
        double amount = mixMulti(line.unitPrice, q);
        line.realPrice = amount;
        bool covered = false;
        if (const auto c = douyinOf.constFind(line.md5); c != douyinOf.constEnd()) {
            line.tiktokCouponInfo = douyin[*c];
            line.unitPrice = self;
            // One unit's price less the whole ingredientPrice, whatever the count: 20 with
            // ingredients of 6 gives 14.
            line.thirdCouponDiscount = mixSubt(self, line.ingredientPrice);
            if (!hasMember) couponCorrection(cart, *line.thirdCouponDiscount);
            covered = true;
        }
        if (const auto c = meituanOf.constFind(line.md5); c != meituanOf.constEnd()) {
            line.meituanCouponInfo = meituan[*c];
            line.unitPrice = self;
            // Here ingredientPrice is spread over the units and the coupon covers them all: a unit
            // price of 20, ingredients of 6 and 2 units give (20 - 3) * 2 = 34.
            const double a = mixDiv(line.ingredientPrice, double(line.number));
            line.thirdCouponDiscount = mixMulti(mixSubt(self, a), q);
            if (!hasMember) couponCorrection(cart, *line.thirdCouponDiscount);
            covered = true;
        }
        // Each item discount moves its units into a line of their own, placed before what is left
        // of the original. The split is copied after the line's quantity drops, so its own
        // quantity must be set next.
        for (const qsizetype k : discountsOf.value(line.md5)) {
            const AssistantCashierDiscountJoinGoods& d = itemDiscounts[k];
            if (weighed) line.weightValue = Decimal::subt(cartFinite(line.weightValue), double(d.goodsNum));
            else line.number -= d.goodsNum;
            GoodsCartStruct split = line;
            split.unitPrice = self;
            if (weighed) split.weightValue = double(d.goodsNum);
            else split.number = d.goodsNum;
            split.goodsCashDiscountInfo = d;
            const double h = mixMulti(self, double(d.goodsNum));
            split.totalPrice = h;
            split.realPrice = h;
            split.cashDiscountPrice = KeloMenuDatabase::goodsCashDiscountPriceCalc({d}, split.unitPrice);
            keep(std::move(split));
            // Takes the split units off at the line's own unit price. With 20 before the rate, 18
            // after it, 3 units and 1 of them split, 54 - 20 + 2 = 36, which is 18 for each of the
            // 2 units left.
            amount = mixAdd(mixSubt(amount, h), mixMulti(mixSubt(self, line.unitPrice), double(d.goodsNum)));
        }
        // Lines with a coupon skip the per-unit member prices, and so do the splits, which were
        // copied before this step.
        if (!covered) {
            const qint64 n = line.number;
            mixPerUnit(line.memberPrice, line.memberPrice.memberPrice, line.memberPrice.memberPriceUsable,
                    &GoodsCartMemberPriceStruct::unitMemberPrice, n);
            mixPerUnit(line.memberCardPrice, line.memberCardPrice.memberCardPrice, line.memberCardPrice.memberCardPriceUsable,
                    &GoodsCartMemberCardPriceStruct::unitMemberCardPrice, n);
            mixPerUnit(line.memberDayPrice, line.memberDayPrice.memberDayPrice, line.memberDayPrice.memberDayPriceUsable,
                    &GoodsCartMemberDayPriceStruct::unitMemberDayPrice, n);
            mixPerUnit(line.memberBirthdayPrice, line.memberBirthdayPrice.memberBirthdayPrice,
                    line.memberBirthdayPrice.memberBirthdayPriceUsable,
                    &GoodsCartMemberBirthdayPriceStruct::unitMemberBirthdayPrice, n);
            mixPerUnit(line.balanceEquity, line.balanceEquity.balanceEquityPrice, line.balanceEquity.balanceEquityUsable,
                    &GoodsCartBalanceEquityPriceStruct::unitBalanceEquityPrice, n);
            mixPerUnit(line.friendsPrice, line.friendsPrice.friendsPrice, line.friendsPrice.friendsPriceUsable,
                    &GoodsCartFriendsPriceStruct::unitFriendsPrice, n);
            mixPerUnit(line.newcomerActivity, line.newcomerActivity.newcomerPrice, line.newcomerActivity.newcomerUsable,
                    &GoodsCartNewcomerPriceStruct::unitNewcomerActivityPrice, n);
        }
        line.totalPrice = amount;
        line.realPrice = amount;
        if (line.goodsId == -100)
            line.goodsThumb = KeloEnvConfig::defaultGoodsThumb();
        // When item discounts took every unit of a counted line, number is 0 here and only its
        // splits are shown.
        keep(std::move(line));
    }
    return out;
}

Future<CartListModel> DeskOrderCartLsRepo::fetch(std::optional<bool> initFromWidget) {
    // Once a cart was loaded, the discounts held go back with each request; this is how edits made
    // through editDiscounts() reach the back-end. Before that the state is the empty cart, and
    // copying from it would overwrite what the request already holds.
    if (loaded) {
        const CartListModel& now = state();
        cartListReq.cashierDiscountJoinGoods = now.oldCashierDiscountJoinGoods;
        cartListReq.cashierDiscountJoinOrder = now.oldCashierDiscountJoinOrder;
        cartListReq.saleDouyinVerifySelectedCoupon = now.oldSaleDouyinVerifySelectedCoupon;
        cartListReq.saleMeituanVerifySelectedCoupon = now.oldSaleMeituanVerifySelectedCoupon;
        cartListReq.inputDiscount = !initFromWidget.value_or(false);
    }
    cartListReq.deskId = deskInServiceId();
    Promise<CartListModel> done;
    QPointer<DeskOrderCartLsRepo> self(this);
    CheckstandApi().cartListPost(cartListReq.toJson().toObject()).then(this, [self, done](const ApiOutcome<CartListInterface>& r) {
        if (!self) return;
        const CartListInterface* a = r.taken();
        // A failed or empty answer changes nothing, and the caller gets the cart already held.
        if (!a || !a->data) return done.resolve(self->state());
        CartListModel cart = *a->data;
        // Mixed before setState(), so listeners never see the new cart without its coupon
        // correction.
        cart.list = discountMixToGoodsLs(cart, self->memberId() > 0);
        self->loaded = true;
        self->setState(cart);
        if (DeskOrderShoppingBagLs* bag = self->scope_.read(deskOrderShoppingBagLsProvider)) {
            bag->count = cart.count;
            bag->set(cart.list);
        }
        if (DeskOrderGoodsLsForRender* shown = self->scope_.read(deskOrderGoodsLsForRenderProvider))
            shown->goodsLsMergeByDiscount(cart);
        done.resolve(self->state());
    });
    return done.future();
}

Future<bool> DeskOrderCartLsRepo::discountConfirm(bool notClearMember) {
    const CartListModel& now = state();
    DeskOrderAddReq req;
    req.cashierDiscountJoinGoods = now.oldCashierDiscountJoinGoods;
    req.cashierDiscountJoinOrder = now.oldCashierDiscountJoinOrder;
    req.deskId = deskInServiceId();
    req.saleDouyinVerifySelectedCoupon = now.oldSaleDouyinVerifySelectedCoupon;
    req.saleMeituanVerifySelectedCoupon = now.oldSaleMeituanVerifySelectedCoupon;
    QPointer<ProviderScope> scope(&scope_);
    return DeskConsoleApi().deskDiscountSave(req).map([scope, notClearMember](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        // Lost, the discounts may stand at the store: the order read again
        // shows them, and saving again sets the same.
        if (r.unknown())
            if (Navigator* nav = Global::navigator()) nav->showToast(t().desk.detail.feedback.discountUnknown);
        // A refusal reloads nothing. The reload is not waited for: the answer tells only whether
        // the save was taken.
        if ((ok || r.unknown()) && scope)
            if (DeskDetailRepository* detail = scope->read(deskDetailRepositoryProvider))
                (void)detail->fetch({.notClearMember = notClearMember});
        return ok;
    });
}

// Works on a copy and publishes it through setState(); nothing is sent until a fetch() follows.
void DeskOrderCartLsRepo::editDiscounts(const std::function<void(CartListModel&)>& edit) {
    CartListModel next = state();
    edit(next);
    setState(std::move(next));
}

// Removes the discounts of every cart line merged into the row. withoutFetch lets
// singleDiscountChange() remove and add with a single request.
void DeskOrderCartLsRepo::singleDiscountRemove(const GoodsCartStruct& row, bool withoutFetch) {
    const QSet<QString> md5s = discountRowMd5s(row);
    editDiscounts([&md5s](CartListModel& cart) {
        if (cart.oldCashierDiscountJoinGoods)
            cart.oldCashierDiscountJoinGoods->removeIf(
                [&md5s](const AssistantCashierDiscountJoinGoods& d) { return md5s.contains(d.md5); });
    });
    if (!withoutFetch) (void)fetch();
}

Future<bool> DeskOrderCartLsRepo::singleDiscountChange(const GoodsCartStruct& row,
                                                       const AssistantCashierDiscountJoinGoods& discount) {
    // The old discounts must go first, or the row's lines would hold both the old and the new one
    // and be split for each.
    singleDiscountRemove(row, true);
    QList<QString> entries = row.md5AndNumLsForDiscountMerge.value_or(QList<QString>{});
    if (entries.isEmpty()) entries.append(row.md5 + u"__" + QString::number(row.number));
    editDiscounts([&](CartListModel& cart) {
        QList<AssistantCashierDiscountJoinGoods> list = cart.oldCashierDiscountJoinGoods.value_or(QList<AssistantCashierDiscountJoinGoods>{});
        for (const QString& e : entries) {
            AssistantCashierDiscountJoinGoods d = discount;
            d.md5 = e.section(QStringLiteral("__"), 0, 0);
            // toLongLong() gives 0 for a missing or unreadable count, which is then taken as 1.
            // Entries "a__2" and "b__1" become two discounts, for 2 units of a and 1 of b.
            const qint64 n = e.section(QStringLiteral("__"), 1, 1).toLongLong();
            d.goodsNum = n == 0 ? 1 : n;
            list.append(std::move(d));
        }
        cart.oldCashierDiscountJoinGoods = std::move(list);
    });
    // True once the fetch ends, even when it failed and left the held cart in place.
    return fetch().map([](const CartListModel&) { return true; });
}

// Matches on the discount's id, not on an md5, so the discount leaves every line of the cart that
// had it.
Future<bool> DeskOrderCartLsRepo::singleDiscountBatchRemove(const AssistantOrderCashierDiscountGoods& discount) {
    const qint64 id = discount.id;
    editDiscounts([id](CartListModel& cart) {
        if (cart.oldCashierDiscountJoinGoods)
            cart.oldCashierDiscountJoinGoods->removeIf(
                [id](const AssistantCashierDiscountJoinGoods& d) { return d.cashierDiscountId == id; });
    });
    return fetch().map([](const CartListModel&) { return true; });
}

void DeskOrderCartLsRepo::wholeDiscountChange(const AssistantCashierDiscountJoinOrder& discount) {
    editDiscounts([&discount](CartListModel& cart) { cart.oldCashierDiscountJoinOrder = discount; });
    (void)fetch();
}

void DeskOrderCartLsRepo::wholeDiscountDelete() {
    // With a cart loaded, fetch() copies this emptied value into the request, which is how the
    // removal is sent; item discounts stay.
    editDiscounts([](CartListModel& cart) { cart.oldCashierDiscountJoinOrder.reset(); });
    (void)fetch();
}

}  // namespace kelo

#include "moc_desk_order_cart_ls_repo.cpp"
