// The bag of the sale: its refresh from the local or the server cart, the
// local lines posted to the server cart, and the back-end's off-sale check.
#include "pages/checkstand/local/check_stand_notifier.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/goods_utils.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "utils/decimal.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBag, "kelo.checkstand.bag")

namespace kelo {

namespace {

// The first entry with the key decides. A missing request, a missing key and a value that is not a
// boolean all read as false, so a number 1 or a string "true" does not set the flag.
bool reqFlag(const std::optional<Json::Object>& req, QStringView key) {
    if (!req) return false;
    for (const auto& [k, v] : *req)
        if (k == key) return v.isBool() && v.toBool();
    return false;
}

// Each special price block that applies shows its price per unit.
void unitPricesOfBlocks(GoodsCartStruct& line) {
    const double n = double(line.number);
    // A line of zero units has no price per unit. Leaving here avoids a division by zero and keeps
    // the unit prices the blocks already have.
    if (n == 0) return;
    // The block prices are totals for the whole line: a member price of 10 on a line of 4 units
    // gives a unit price of 2.5.
    auto per = [n](double total) { return cartFixed2(Decimal::div(cartFinite(total), n)); };
    if (line.memberPrice.memberPriceUsable) line.memberPrice.unitMemberPrice = per(line.memberPrice.memberPrice);
    if (line.memberCardPrice.memberCardPriceUsable)
        line.memberCardPrice.unitMemberCardPrice = per(line.memberCardPrice.memberCardPrice);
    if (line.balanceEquity.balanceEquityUsable)
        line.balanceEquity.unitBalanceEquityPrice = per(line.balanceEquity.balanceEquityPrice);
    if (line.friendsPrice.friendsPriceUsable) line.friendsPrice.unitFriendsPrice = per(line.friendsPrice.friendsPrice);
    if (line.memberDayPrice.memberDayPriceUsable)
        line.memberDayPrice.unitMemberDayPrice = per(line.memberDayPrice.memberDayPrice);
    if (line.memberBirthdayPrice.memberBirthdayPriceUsable)
        line.memberBirthdayPrice.unitMemberBirthdayPrice = per(line.memberBirthdayPrice.memberBirthdayPrice);
    if (line.newcomerActivity.newcomerUsable)
        line.newcomerActivity.unitNewcomerActivityPrice = per(line.newcomerActivity.newcomerPrice);
}

}  // namespace

// Builds the body for reading the server cart. Later steps override earlier ones through set, so
// their order matters: the table's values replace the plain ones, and isAddPre replaces the
// table's cart type.
Json::Object CheckStandNotifier::shoppingBagRequest(const BagRefreshOptions& o) const {
    // Without a menu database the channel falls back to take-away, and the request ends before the
    // coupons and cashier discounts, which are kept there.
    const int channel = menuDatabase ? menuDatabase->channel() : KeloMenuDatabase::kTakeAwayChannel;
    Json::Object req{{QStringLiteral("channel"), Json(qint64(channel))},
                     {QStringLiteral("memberId"), Json(selectedMemberInfo.id)},
                     {QStringLiteral("orderType"), Json(qint64(orderType == 0 ? 0 : 2))}};
    // Replaces the value of a key already in the request and appends a new key otherwise. A plain
    // emplace_back would leave two orderType entries at a served table, as the object is a list of
    // pairs that does not merge keys.
    auto set = [&req](const QString& key, Json value) {
        for (auto& [k, v] : req)
            if (k == key) {
                v = std::move(value);
                return;
            }
        req.emplace_back(key, std::move(value));
    };
    if (o.preOrderCartId) set(QStringLiteral("preOrderCartId"), Json(*o.preOrderCartId));
    if (isDeskSale()) {
        set(QStringLiteral("deskId"), Json(deskInService.id));
        set(QStringLiteral("cartType"), Json(qint64(2)));
        set(QStringLiteral("orderType"), Json(qint64(2)));
    }
    // Must come after the table's block: for a table sale with isAddPre the cart type is first 2
    // and then 4, while deskId stays in the request.
    if (o.isAddPre) set(QStringLiteral("cartType"), Json(qint64(4)));
    if (!menuDatabase) return req;
    if (!menuDatabase->tiktokVerifyGoodsMap.empty()) {
        Json::Array list;
        for (const auto& [key, c] : menuDatabase->tiktokVerifyGoodsMap) list.push_back(c.toJson());
        set(QStringLiteral("saleDouyinVerifySelectedCoupon"), Json(std::move(list)));
    }
    // Unlike the Tiktok list, which has one element per map entry, this one repeats an entry once
    // per unit: a goodsNum of 3 sends the same coupon three times, and an absent goodsNum sends
    // none of it.
    if (!menuDatabase->meituanVerifyGoodsMap.empty()) {
        Json::Array list;
        for (const auto& [key, c] : menuDatabase->meituanVerifyGoodsMap)
            for (qint64 i = 0; i < c.goodsNum.value_or(0); ++i) list.push_back(c.toJson());
        set(QStringLiteral("saleMeituanVerifySelectedCoupon"), Json(std::move(list)));
    }
    // A negative id means that no order discount is chosen; 0 already counts as one.
    if (menuDatabase->cashierDiscountJoinOrder.cashierDiscountId >= 0)
        set(QStringLiteral("cashierDiscountJoinOrder"), menuDatabase->cashierDiscountJoinOrder.toJson());
    if (!menuDatabase->cashierDiscountJoinGoods.empty()) {
        Json::Array list;
        for (const auto& [key, e] : menuDatabase->cashierDiscountJoinGoods) list.push_back(e.toJson());
        set(QStringLiteral("cashierDiscountJoinGoods"), Json(std::move(list)));
    }
    return req;
}

// Only one refresh runs at a time. The future gives true when a cart was read and applied, and
// false when the cart was refused, unread or without data, in which case the bag shown stays as it
// was.
Future<bool> CheckStandNotifier::shoppingBagListGet(BagRefreshOptions o) {
    // These are cleared before any answer, and even when the call is only queued or finds no menu
    // database. applyBagAnswer sets them again from the cart that was read.
    memberPriceBalancePayType = 0;
    memberLevelDiscountBalancePayType = 0;
    hasBalanceEquityDiscount = false;
    // Dropping the bookkeeping also drops its initialized mark, which makes the next
    // applyBagAnswer count the purchase limits anew from the stashed order's lines.
    if (o.fromOdrStash) goodsLimitBuyInfo = GoodsLimitBuyInfoInterface{};
    if (!menuDatabase) return Future<bool>::ready(false);
    // The asks that come during a running refresh share a single further one: three of them lead
    // to one more read, and its result resolves all three futures.
    if (bagRefreshing) {
        // Asked again meanwhile, the last ask's options hold; a booking's load
        // is not given up for a plain one.
        if (!queuedRefresh_ || o.preOrderCartId || !queuedRefresh_->preOrderCartId) queuedRefresh_ = o;
        Promise<bool> later;
        queuedRefreshWaiting_ << later;
        return later.future();
    }
    bagRefreshing = true;
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(this);

    // The common end of both ways to a cart. The running mark goes down before done is resolved,
    // so that a continuation asking for another refresh is not queued behind one that is already
    // over.
    auto apply = [self, o, done](const CartListInterface& answer) {
        if (!self) return done.resolve(false);
        self->bagRefreshing = false;
        const bool read = answer.code == 0 && answer.data;
        if (read) self->applyBagAnswer(*answer.data, o);
        done.resolve(read);
        // Tested again because code that continues from done may have destroyed the notifier.
        if (!self) return;
        // The queued options and the waiting promises are taken out before the next refresh
        // starts. Asks that arrive during that refresh then form a queue of their own instead of
        // being resolved by a read that began before them.
        if (auto queued = std::exchange(self->queuedRefresh_, std::nullopt)) {
            const QList<Promise<bool>> waiting = std::exchange(self->queuedRefreshWaiting_, {});
            self->shoppingBagListGet(*queued).then(self, [waiting](bool r) {
                for (const Promise<bool>& p : waiting) p.resolve(r);
            });
        }
    };

    // A member's sale and the load of a booking read the server cart; any other sale is answered
    // from the local cart, without a request.
    if (hasMember() || o.preOrderCartId) {
        checkstandApi.cartListPost(shoppingBagRequest(o)).then(this, [self, o, apply](const ApiOutcome<CartListInterface>& r) {
            if (!self) return apply(CartListInterface{});
            CartListInterface answer;
            if (const CartListInterface* a = r.answer()) {
                answer = *a;
            } else {
                if (const Unknown* lost = r.unknown(); lost && lost->answerUnread)
                    qCWarning(lcBag).noquote() << "server cart unreadable";
                // Whatever is not an answer becomes a non-zero code, which apply treats as unread:
                // the refusal's own code, or -1 when nothing is known.
                answer.code = r.refusal() ? r.refusal()->code : -1;
            }
            // A booking read with code 0 is copied into the local cart. Every other outcome only
            // matches the local lines with the server's, against an empty list when there is no
            // data. A booking answered with code 0 but no data leaves the local cart alone.
            if (self->menuDatabase) {
                if (answer.code != 0 || !o.preOrderCartId)
                    self->menuDatabase->matchCartIdWithOnlineData(answer.data ? answer.data->list : QList<GoodsCartStruct>{});
                else if (answer.data)
                    self->menuDatabase->syncOnlineDataToLocal(*answer.data, self->deskInService.id);
            }
            apply(answer);
        });
        return done.future();
    }
    // The local cart is at hand, so apply runs before this method returns and the future is
    // already resolved when the caller gets it.
    apply(menuDatabase->keloCartListGet());
    return done.future();
}

// Turns a cart into the bag on show. The cart comes by value because its lines are moved out one
// by one and its totals are corrected for coupons on the way; the totals are published only after
// the loop.
void CheckStandNotifier::applyBagAnswer(CartListModel cart, const BagRefreshOptions& o) {
    memberPriceBalancePayType = cart.memberPriceBalancePayType;
    memberLevelDiscountBalancePayType = cart.memberLevelDiscountBalancePayType;
    hasBalanceEquityDiscount = cart.hasBalanceEquityDiscount;
    // The rights come in tenths: 85 becomes a rate of 8.5.
    const double discountRate = cart.discountRights / 10.0;

    // Read through a const view: the list is the menu cache's, shared, and a
    // non-const index would copy all its goods (50,000 of them in 80 ms).
    // Only the bag's goods are looked up (none at the first refresh).
    const QList<GoodsListStruct>& tiles = allGoodsList;
    QList<qint64> bagGoods;
    bagGoods.reserve(cart.list.size());
    for (const GoodsCartStruct& line : cart.list) bagGoods.append(line.goodsId);
    const QHash<qint64, qsizetype> tileAt = allGoodsPlaces_.of(tiles, bagGoods);
    const AssistantCashierDiscountJoinOrder orderDiscount =
        menuDatabase ? menuDatabase->cashierDiscountJoinOrder : AssistantCashierDiscountJoinOrder::none();

    // The bookkeeping is rebuilt from the bag's lines alone: units the add
    // path counted before this first refresh are lines of the bag too, and
    // would otherwise count twice.
    const bool rebuildLimits = !goodsLimitBuyInfo.initialized;
    if (rebuildLimits) goodsLimitBuyInfo.goodsLimitBuyMap.clear();
    QList<GoodsCartStruct> bag;
    bag.reserve(cart.list.size());
    qint64 openItemMax = 0;
    // Three kinds of line pass through here. Open items and temporary goods need no tile and leave
    // the loop early; ordinary goods take their rules from their tile in the goods list.
    for (GoodsCartStruct& line : cart.list) {
        QString unitText = t().checkstand.goodsDialog.countUnit;
        const GoodsListStruct* tile = nullptr;
        // A negative place stands for goods that are not in the list, so the tile stays null for
        // them as it does for an id that was not found.
        if (auto it = tileAt.constFind(line.goodsId); it != tileAt.cend() && *it >= 0) tile = &tiles[*it];
        if (tile && tile->type == 2) unitText = weightUnitText(line.weightUnit);
        // For lines with goods id -100 the spec id serves as a running number. The highest one is
        // remembered so that the next such item does not reuse a number already in the bag.
        if (line.goodsId == -100) {
            line.goodsThumb = GoodsUtils::defaultGoodsThumb();
            openItemMax = std::max(openItemMax, line.specId);
            bag.append(std::move(line));
            continue;
        }
        const QList<AssistantCashierDiscountJoinGoods> entries =
            menuDatabase ? menuDatabase->selectedGoodsDiscountGet(line.md5) : QList<AssistantCashierDiscountJoinGoods>{};
        // Shows a cashier's discount on the line, using its first entry only. With a unit price of
        // 12 and a goodsNum of 2, total and real price become 24, and the discounted price is
        // worked out separately. A weighed line, or one without an entry, loses any discount info
        // it came with.
        auto discountDisplay = [&](GoodsCartStruct& l, bool weighed) {
            if (weighed || entries.isEmpty()) {
                l.goodsCashDiscountInfo.reset();
                return;
            }
            l.goodsCashDiscountInfo = entries.first();
            l.unitPrice = l.selfUnitPrice.value_or(l.unitPrice);
            l.totalPrice = cartFixed2(Decimal::multi(l.unitPrice, entries.first().goodsNum));
            l.realPrice = l.totalPrice;
            l.cashDiscountPrice = KeloMenuDatabase::goodsCashDiscountPriceCalc({entries.first()}, l.unitPrice);
        };
        // The mark may sit on the line itself or only in the request that once added it, so both
        // are asked and the line is then marked for later readers. This must stay ahead of the
        // tile check, which would drop such goods.
        if (line.isTempGoods == true || reqFlag(line.reqParams, u"isTempGoods")) {
            line.isTempGoods = true;
            line.goodsThumb = GoodsUtils::defaultGoodsThumb();
            // Set before discountDisplay, which takes selfUnitPrice as the base of its prices.
            line.selfUnitPrice = line.unitPrice;
            discountDisplay(line, line.goodsType == 2);
            bag.append(std::move(line));
            continue;
        }
        // Ordinary goods that the goods list does not have are left out of the bag shown, as their
        // limits, sale method and categories could not be filled in.
        if (!tile) continue;
        const bool weighed = tile->type == 2;
        // Weighed goods are counted and priced by their weight, all others by their units: 0.4 at
        // a unit price of 12.5 makes 5.
        const double qty = weighed ? line.weightValue : double(line.number);
        if (rebuildLimits && (tile->startQuantityLimit == 1 || tile->orderQuantityLimit == 1)) {
            const QString key = QString::number(line.goodsId) + u'_' + QString::number(line.specId);
            // Lines of the same goods and spec share one entry, so lines of 2 and 3 units give an
            // addedNum of 5. cartGoodsRemove erases entries by the same key, so its form must
            // match in both places.
            GoodsLimitBuyInfo& info = goodsLimitBuyInfo.goodsLimitBuyMap[key];
            info.goodsName = line.goodsName;
            info.addedNum += qty;
            info.startQuantity = tile->startQuantity;
            info.orderQuantity = tile->orderQuantity;
            info.unitText = unitText;
        }
        line.isTimePriceGoods = tile->isTimePriceGoods;
        line.saleMethod = tile->saleMethod;
        line.startQuantity = tile->startQuantity;
        line.orderQuantity = tile->orderQuantity;
        line.orderQuantityLimit = tile->orderQuantityLimit;
        line.startQuantityLimit = tile->startQuantityLimit;
        line.cateIds = tile->cateIds;
        line.name = line.goodsName;
        line.selfUnitPrice = line.unitPrice;
        line.selfTotalPrice = cartFixed2(Decimal::multi(line.unitPrice, qty));
        line.realPrice = line.selfTotalPrice;

        // A coupon applies to a line only while this terminal has it selected:
        // a server line comes with blank coupon objects of its own.
        line.tiktokCouponInfo.reset();
        line.meituanCouponInfo.reset();
        bool tiktokKey = false;
        // A Tiktok key only has to contain the line's md5, while a Meituan key must equal it. In
        // both maps the first match wins.
        if (menuDatabase) {
            for (const auto& [key, c] : menuDatabase->tiktokVerifyGoodsMap)
                if (key.contains(line.md5)) {
                    line.tiktokCouponInfo = c;
                    tiktokKey = true;
                    break;
                }
            for (const auto& [key, c] : menuDatabase->meituanVerifyGoodsMap)
                if (key == line.md5) {
                    line.meituanCouponInfo = c;
                    break;
                }
        }
        // A line paid by coupon goes back to its full price, and the coupon's worth is kept apart.
        // The coupon does not cover the ingredients: at a unit price of 20 with 3 of ingredients
        // and 2 units, the line totals 40 and the coupon takes off 34.
        if (tiktokKey || line.meituanCouponInfo) {
            const double self = line.selfUnitPrice.value_or(line.unitPrice);
            line.unitPrice = self;
            line.totalPrice = cartFixed2(Decimal::multi(self, line.number));
            line.realPrice = line.totalPrice;
            line.thirdCouponDiscount =
                cartFixed2(Decimal::multi(cartFixed2(Decimal::subt(self, line.ingredientPrice)), line.number));
            // Without a member the totals come from the local cart and the coupon is taken off
            // them here. With a member the totals of the server cart stand as they were read.
            if (!hasMember()) {
                const double d = line.thirdCouponDiscount.value_or(0);
                cart.totalPrice = cartFixed2(Decimal::subt(cart.totalPrice, d));
                cart.preferentialAmount = cartFixed2(Decimal::add(cart.preferentialAmount, d));
                if (orderDiscount.cashierDiscountId >= 0) {
                    const double x = orderDiscount.discountValue;
                    // v is the part of the coupon's worth given back to the total to fit the order
                    // discount. For a discount type other than 0 and 1 it stays at d, which undoes
                    // the deduction made just above.
                    double v = d;
                    // Type 0 is a rate in tenths, so the total held only the discounted share of
                    // the coupon's worth. With d at 34 and x at 8 that share is 27.2, and 6.8 is
                    // given back, leaving a net deduction of 27.2.
                    if (orderDiscount.discountType == 0) {
                        v = cartFixed2(Decimal::subt(d, cartFixed2(Decimal::multi(d, x / 10.0))));
                    } else if (orderDiscount.discountType == 1) {
                        // Type 1 is a fixed amount. Here x cancels out, and v is what lifts a
                        // negative total back to zero: a total of 30 less 34 is -4, so 4 is given
                        // back. A total still above zero gives a negative v, which is cut to 0.
                        v = cartFixed2(Decimal::subt(x, cartFixed2(Decimal::add(cart.totalPrice, x))));
                        if (v < 0) v = 0;
                    }
                    cart.totalPrice = cartFixed2(Decimal::add(cart.totalPrice, v));
                    cart.preferentialAmount = cartFixed2(Decimal::subt(cart.preferentialAmount, v));
                }
            }
        }
        // Runs after the coupon step on purpose: a cashier's discount found for the line
        // overwrites the prices set there.
        discountDisplay(line, weighed);
        if (entries.isEmpty() && !tiktokKey) unitPricesOfBlocks(line);
        bag.append(std::move(line));
    }
    // Lines with neither a whole unit nor a positive weight are taken out. A weighed line may have
    // a number of 0 and still stays through its weight.
    bag.erase(std::remove_if(bag.begin(), bag.end(),
                             [](const GoodsCartStruct& l) { return l.number < 1 && !(l.weightValue > 0); }),
              bag.end());
    shoppingBagList = std::move(bag);

    // On the first load the numbering goes on after the highest open item, so ids 1 and 4 lead to
    // 5. Later refreshes leave the counter alone, except that an empty bag outside a table sale
    // and a settlement reversal starts again at 1.
    if (openItemMax > 0 && o.isFirstInit) unNumberedGoodsIdx = openItemMax + 1;
    else if (shoppingBagList.isEmpty() && !isDeskSale() && !isSettlementReverse) unNumberedGoodsIdx = 1;

    // From now on a refresh leaves the limit counts as they are. They are counted from the lines
    // again only once the bookkeeping has been replaced by a fresh one.
    goodsLimitBuyInfo.initialized = true;
    cartCount = cart.count;
    bagTotals.totalPrice = cart.totalPrice;
    bagTotals.preferentialAmount = cart.preferentialAmount;
    bagTotals.packPrice = cart.packPrice;
    bagTotals.count = double(cart.count);
    bagTotals.discountRate = discountRate;

    // The missing categories are listed afresh on each refresh: with 3 and 5 required and only 3
    // in the cart, the list holds just 5.
    cateMustSelect.missCateIds.clear();
    for (qint64 id : mustSelectCateIds)
        if (!cart.categoryIds.contains(id)) {
            cateMustSelect.isSelected = false;
            cateMustSelect.missCateIds.append(id);
        }
    bagFromStash = o.fromOdrStash;
    notifyListenersDebounced();
}

// Posts the local lines to the server cart in one request. The result keeps taken, refused and
// lost apart, and localizeCash relies on this to know when it has to read the cart back.
Future<ApiOutcome<BaseApiModel>> CheckStandNotifier::batchAddToCart(const std::optional<QString>& preOrderCartId) {
    // The server cart of a lost sale is its proof: read before it is filled again.
    if (menuDatabase && menuDatabase->lostSaleSubmitHeld() && !isDeskSale()) {
        Promise<ApiOutcome<BaseApiModel>> out;
        QPointer<CheckStandNotifier> self(this);
        // An unknown outcome refuses the post with -1 and no text, as the question has already
        // told the cashier. Otherwise the call starts over; if the lost sale was closed up and the
        // cart is now empty, the second pass ends at the empty-cart check without posting.
        settleLostSaleSubmit().then(this, [self, out, preOrderCartId](const std::optional<bool>& closedUp) {
            if (!self || !closedUp) return out.resolve(ApiOutcome<BaseApiModel>::refused(Refusal{-1, QString()}));
            self->batchAddToCart(preOrderCartId).then(self, [out](const ApiOutcome<BaseApiModel>& r) { out.resolve(r); });
        });
        return out.future();
    }
    // The lines posted include a saved cart still waiting for the menu.
    if (menuDatabase) menuDatabase->takeSavedCartNow();
    // An empty cart counts as posted: the answer is a success with code 0, and no request goes
    // out.
    if (!menuDatabase || menuDatabase->cartInfo().list.isEmpty())
        return Future<ApiOutcome<BaseApiModel>>::ready(ApiOutcome<BaseApiModel>::taken(BaseApiModel{0, QString()}));
    Json::Array goods;
    const QList<GoodsCartStruct>& lines = menuDatabase->cartInfo().list;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // The lines go out last first. A line without request parameters still holds its place in
        // the list, as a null.
        if (!it->reqParams) {
            goods.push_back(Json());
            continue;
        }
        // A copy, so that the booking or table fields added below do not stay in the local cart's
        // own line.
        Json req(*it->reqParams);
        if (preOrderCartId) req.set(QStringLiteral("preOrderCartId"), Json(*preOrderCartId));
        // At a served table every line goes to the table's cart: lines read
        // back from a booking's pre-order cart carry no table of their own,
        // and would land in the counter's cart, leaving the table's empty.
        else if (isDeskSale() && !deskInService.isPreOrder.value_or(false)) {
            req.set(QStringLiteral("deskId"), Json(deskInService.id));
            req.set(QStringLiteral("cartType"), Json(qint64(2)));
        }
        goods.push_back(std::move(req));
    }
    auto posted = checkstandApi.goodsBatchAddToCart(Json::Object{{QStringLiteral("goodsList"), Json(std::move(goods))}});
    if (preOrderCartId || !isDeskSale() || deskInService.isPreOrder.value_or(false)) return posted;
    // At a served table this terminal's part of the table's cart, for the
    // emptying that must leave another terminal's lines: also a post whose
    // answer was lost, which the store may have taken.
    QHash<QString, qint64> units;
    for (const GoodsCartStruct& line : lines)
        if (line.reqParams && !line.md5.isEmpty()) units[line.md5] += line.goodsType == 2 ? 1 : line.number;
    QPointer<CheckStandNotifier> self(this);
    // The table is noted now, because another one may be in service by the time the answer comes.
    const qint64 desk = deskInService.id;
    return posted.map([self, units, desk](const ApiOutcome<BaseApiModel>& r) {
        if (self && !r.refusal()) {
            // The counts belong to one table. Posting for another table starts them anew, while
            // repeated posts for the same table add up.
            if (self->tablePostedDesk_ != desk) self->tablePosted_.clear();
            self->tablePostedDesk_ = desk;
            for (auto it = units.cbegin(); it != units.cend(); ++it) self->tablePosted_[it.key()] += it.value();
        }
        return r;
    });
}

// Moves the local bag into the server cart for the checkout: empty that cart, post the lines, and
// read the cart back only if the post got no answer. True means the server cart is known to hold
// the bag.
Future<bool> CheckStandNotifier::localizeCash() {
    // A second tap while the first is under way gets false at once and starts nothing, so the
    // lines are not posted twice.
    if (localizeCashRunning) return Future<bool>::ready(false);
    localizeCashRunning = true;
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(this);
    // Each way out goes through here, so that the running flag is cleared together with the
    // result.
    auto end = [self, done](bool ok) {
        if (self) self->localizeCashRunning = false;
        done.resolve(ok);
    };
    // The server cart is emptied first: what an earlier checkout posted
    // stays there when its settlement never opened (a refused or lost
    // confirm), and a second post on top of it made the bill twice the bag.
    // At a served table that cart is the table's, shared with the other
    // terminals: only this terminal's lines of that earlier round go.
    // Every failed emptying has been told (a refusal by the HTTP client, an
    // answer not read by the emptying), so the cashier's tap on the checkout
    // never seems to do nothing.
    cartGoodsEmpty({.notGetShoppingBagLs = true, .notRemoveLocal = true, .removeOnline = true, .ownTableLinesOnly = true})
        .then(this, [self, end](const Result<BaseApiModel>& emptied) {
            if (!self) return end(false);
            // Without a confirmed emptying nothing is posted, since the new lines could land on
            // top of the old ones.
            if (!emptied || emptied->code != 0) return end(false);
            // The lines posted, to tell from the cart read back whether a
            // post whose answer was lost went in.
            QHash<QString, qint64> posted;
            if (self->menuDatabase)
                for (const GoodsCartStruct& line : self->menuDatabase->cartInfo().list)
                    if (line.reqParams && !line.md5.isEmpty()) posted[line.md5] += line.goodsType == 2 ? 1 : line.number;
            self->batchAddToCart().then(self, [self, end, posted](const ApiOutcome<BaseApiModel>& r) {
                if (r.taken()) return end(true);
                if (r.refusal() || !self) return end(false);
                // Lost: the emptied cart read back holds the bag's lines, or nothing.
                const QString told = r.unknown()->told;
                self->checkstandApi.cartListPost(self->shoppingBagRequest({}), false)
                    .then(self, [self, end, posted, told](const ApiOutcome<CartListInterface>& read) {
                        const CartListInterface* a = read.taken();
                        if (!self || !a || !a->data) {
                            saleToast(t().checkstand.feedback.cartChangeUnknown);
                            return end(false);
                        }
                        // Counted by the same rule as posted, with a weighed line as one unit, so
                        // the two maps can be compared directly. Two units of A and one weighed B
                        // give A 2 and B 1 on both sides.
                        QHash<QString, qint64> held;
                        for (const GoodsCartStruct& line : a->data->list)
                            held[line.md5] += line.goodsType == 2 ? 1 : line.number;
                        // A served table's cart holds the other terminals' lines too:
                        // its lines show not whose post made them.
                        if (held == posted && !self->isDeskSale()) return end(true);
                        // An empty cart shows that the post did not go in, so the message of the
                        // lost request is the right one to tell.
                        if (held.isEmpty() && !self->isDeskSale()) {
                            saleToast(told);
                            return end(false);
                        }
                        // The cart holds something that proves neither outcome. The cashier is
                        // told what is in it, each name once and the units in total, and the
                        // checkout does not go on.
                        QStringList names;
                        qint64 units = 0;
                        for (const GoodsCartStruct& line : a->data->list) {
                            if (!names.contains(line.goodsName)) names << line.goodsName;
                            units += line.goodsType == 2 ? 1 : line.number;
                        }
                        saleToast(t().checkstand.feedback.cartChangeUnproven(names.join(runtimeListSeparator()),
                                                                            QString::number(units)));
                        end(false);
                    });
            });
        });
    // The flag must not stay set when the notifier goes before the answer.
    return done.future();
}

// Gives three answers: true or false for a cart that was read, and no value when the request was
// refused, lost or came without data. Callers must not take the last for an empty cart.
Future<std::optional<bool>> CheckStandNotifier::serverCartHoldsLines() {
    return checkstandApi.cartListPost(shoppingBagRequest({})).map([](const ApiOutcome<CartListInterface>& r) {
        const CartListInterface* a = r.taken();
        if (!a || !a->data) return std::optional<bool>();
        return std::optional<bool>(!a->data->list.isEmpty());
    });
}

// Finds out from the server cart whether a sale submit without an answer was taken. False means
// nothing is held or the submit was not taken; no value means still unknown. True means the sale
// was closed up and the local cart is empty.
Future<std::optional<bool>> CheckStandNotifier::settleLostSaleSubmit() {
    using Seen = std::optional<bool>;
    if (!menuDatabase || !menuDatabase->lostSaleSubmitHeld() || isDeskSale()) return Future<Seen>::ready(false);
    // One reading at a time. A second caller is told unknown, which makes batchAddToCart refuse
    // instead of filling the cart while it is being read as proof.
    if (lostSaleReading) return Future<Seen>::ready(std::nullopt);
    lostSaleReading = true;
    QPointer<CheckStandNotifier> self(this);
    Promise<Seen> done;
    serverCartHoldsLines().then(this, [self, done](const std::optional<bool>& holds) {
        if (!self) return done.resolve(std::nullopt);
        self->lostSaleReading = false;
        KeloMenuDatabase* menu = self->menuDatabase;
        // Asked again, as the held submit may have been settled or the menu database may have gone
        // while the cart was read.
        if (!menu || !menu->lostSaleSubmitHeld()) return done.resolve(false);
        // The held submit is kept here, so a later call can read the cart again.
        if (!holds) {
            qCWarning(lcBag) << "what the lost sale submit did is not known yet";
            saleToast(t().settlement.runtime.networkError);
            return done.resolve(std::nullopt);
        }
        // Copied out first, since the drop discards it and the closing up still needs it.
        const std::any held = menu->lostSaleSubmit();
        menu->dropLostSaleSubmit();
        // Lines still in the server cart show that the submit did not take them, so the sale stays
        // open and can be posted again.
        if (*holds) return done.resolve(false);
        qCInfo(lcBag) << "the lost sale submit was taken by the back-end";
        if (menu->closeUpLostSale) menu->closeUpLostSale(held);
        done.resolve(menu->cartInfo().list.isEmpty());
    });
    return done.future();
}

// Reads the cart after an add or change that got no answer and compares the line with what it held
// before. The record stays in place until a read succeeds, so the next tap on a member's line
// comes here again.
Future<CartChangeSeen> CheckStandNotifier::settleLostCartChange() {
    if (!lostCartChange_) return Future<CartChangeSeen>::ready(CartChangeSeen::notLanded);
    // A copy, because the record is reset in the continuation while its figures and its callback
    // are still in use.
    const LostCartChange asked = *lostCartChange_;
    Promise<CartChangeSeen> done;
    QPointer<CheckStandNotifier> self(this);
    shoppingBagListGet().then(this, [self, asked, done](bool read) {
        if (!self) return done.resolve(CartChangeSeen::unknown);
        if (!read) {
            // Still unknown: the next add or change reads the cart again first.
            saleToast(t().checkstand.feedback.cartChangeUnknown);
            return done.resolve(CartChangeSeen::unknown);
        }
        self->lostCartChange_.reset();
        double now = 0;
        for (const GoodsCartStruct& line : self->shoppingBagList) {
            // A known line is found by its id, a line without one by md5, where several lines may
            // match and are added up.
            if (asked.lineId > 0 ? line.id != asked.lineId : line.md5 != asked.md5) continue;
            // Units count by number. A weighed line counts by its weight when found by id, but as
            // 1 when found by md5, so before and change must be recorded in the same measure.
            now += !asked.weighed ? double(line.number) : asked.lineId > 0 ? line.weightValue : 1.0;
        }
        // Weights are doubles, and subtracting them leaves tiny remainders that an exact
        // comparison would take for a difference.
        auto same = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        // A served table's cart is filled by the other terminals too: its
        // count shows not whose change made it.
        const bool shared = self->isDeskSale();
        // Three units with a change of -1 have landed when 2 are left. A weighed line of 0.4 with
        // a change of -0.4 has landed when the line is gone, which counts as 0.
        if (!shared && same(now, std::max(0.0, asked.before + asked.change))) {
            // The work that was put off until the change was known, such as giving a coupon back,
            // is done now.
            if (asked.landed) asked.landed();
            return done.resolve(CartChangeSeen::landed);
        }
        if (!shared && same(now, asked.before)) {
            saleToast(asked.told);
            return done.resolve(CartChangeSeen::notLanded);
        }
        // Reached when the count fits neither figure, or at a served table whatever the count. The
        // cashier is told the amount now in the cart and judges by it.
        saleToast(t().checkstand.feedback.cartChangeUnproven(asked.name, Decimal::dropZero(Number(now))));
        done.resolve(CartChangeSeen::unproven);
    });
    return done.future();
}

// The result only says whether the check was answered, not whether goods are off sale; those are
// left in unavailableCartGoods.
Future<bool> CheckStandNotifier::shoppingBagGoodsStatusCheck(BagStatusCheckOptions o) {
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(this);
    checkstandApi.cartGoodsCheck().then(this, [self, o, done](const ApiOutcome<CartGoodsCheckInterface>& r) {
        if (!self) return done.resolve(false);
        const CartGoodsCheckInterface* a = r.taken();
        if (a && a->data && a->data->count > 0) self->unavailableCartGoods = a->data->list;
        if (o.isStopGetCardList) {
            QStringList names;
            for (const GoodsCartStruct& line : self->unavailableCartGoods) names << line.goodsName;
            if (!names.isEmpty()) saleToast(t().checkstand.feedback.goodsOffShelf(names.join(u',')));
        } else {
            // The refresh is started but not waited for, so the returned future may resolve before
            // the bag is up to date.
            self->shoppingBagListGet({.fromOdrStash = o.fromOdrStash, .isAddPre = o.isAddPre,
                                      .preOrderCartId = o.preOrderCartId});
        }
        done.resolve(a != nullptr);
    });
    return done.future();
}

namespace {

const QString kTiktokPanelKey = QStringLiteral("tiktokVerifyList");
const QString kMeituanPanelKey = QStringLiteral("meituanVerifyList");

// The current coupon through its JSON form, as the dialogs expect a new value.
template <typename T>
T jsonCopied(const T& value) {
    // If the trip through JSON fails, the value itself is returned, so the caller's coupon is not
    // lost.
    auto copy = json::copy(value);
    return copy ? std::move(*copy) : value;
}

}  // namespace

// With removeOnly the line is just taken out. Without it the removal is the first half of an edit,
// and the edited goods are added again afterwards. The local cart is changed at once, the server
// is asked next, and decide carries on from the outcome.
Future<bool> CheckStandNotifier::cartGoodsRemove(bool removeOnly, CartGoodsRemoveArgs a) {
    if (cartGoodsRemoving || !menuDatabase) return Future<bool>::ready(false);
    cartGoodsRemoving = true;
    // Whatever the arguments leave out is taken from the line being edited, or from a blank line
    // when none is.
    const GoodsCartStruct editing = currentEditingCartGoods.value_or(pureCartGoods());
    const qint64 id = a.cartId.value_or(editing.id);
    const qint64 goodsId = a.goodsId.value_or(editing.goodsId);
    const qint64 specId = a.specId.value_or(editing.specId);
    const QString limitKey = QString::number(goodsId) + u'_' + QString::number(specId);
    const BaseApiModel local =
        menuDatabase->keloCartGoodsRemove(id, a.index.value_or(-1), a.cashierDiscountInfo ? a.cashierDiscountInfo : std::optional(editingGoodsDiscount));
    Json::Object body{{QStringLiteral("channel"), Json(qint64(menuDatabase->channel()))}, {QStringLiteral("id"), Json(id)}};
    if (isDeskSale()) {
        body.emplace_back(QStringLiteral("deskId"), Json(deskInService.id));
        body.emplace_back(QStringLiteral("cartType"), Json(qint64(2)));
    }
    const bool member = hasMember();
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(this);
    // A member's sale goes by the server's outcome, any other by the local cart's. Without a
    // member, a failed request therefore does not hold up a removal that went well locally.
    auto decide = [self, removeOnly, a, member, local, goodsId, limitKey, done](const BaseApiModel& server) {
        if (!self) return done.resolve(false);
        const BaseApiModel deciding = member ? server : local;
        auto end = [self, done](bool ok) {
            if (self) self->cartGoodsRemoving = false;
            done.resolve(ok);
        };
        if (deciding.code != 0) return end(false);
        // The goods' limit entry goes with the line, or the removed units would still count
        // towards the limits.
        self->goodsLimitBuyInfo.goodsLimitBuyMap.erase(limitKey);
        // cartGoodsRemoving stays set until the add has finished, so no other removal can come
        // between the two halves. The printer, the temporary mark and the discount being edited
        // are cleared only then, as the add still uses them.
        if (!removeOnly) {
            AddToBagOptions o;
            o.noBack = true;
            o.goodsAdd = false;
            o.printerId = self->printerId;
            o.isTempGoods = self->isTempGoods;
            self->handleAddToShoppingBag(o).then(self, [self, end](const std::optional<BaseApiModel>&) {
                self->isTempGoods = false;
                self->printerId = 0;
                self->editingGoodsDiscount = AssistantCashierDiscountJoinGoods::none();
                self->editingGoodsDiscount.md5.clear();
                self->editingGoodsDiscount.reason.clear();
                end(true);
            });
            return;
        }
        const QString md5 = a.md5.value_or(QString());
        KeloMenuDatabase* menu = self->menuDatabase;
        const qint64 units = a.number.value_or(0);
        if (a.tiktokCouponInfo && menu) {
            const TiktokVerifySelectedCoupon& c = *a.tiktokCouponInfo;
            menu->tiktokVerifyGoodsDelete(c.certificateId.value_or(0), md5);
            TiktokVerifyGoodsLsModel& cur = self->tiktokVerifyInfo;
            // The open coupon panel gets the units back only while it shows Tiktok coupons with a
            // token. With 1 coupon left, 3 used and 2 units removed, it shows 3 left and 1 used.
            if (!cur.verifyToken.isEmpty() && self->goodsPanelKey == kTiktokPanelKey) {
                cur.couponNum += units;
                cur.usedCouponNum = cur.usedCouponNum.value_or(0) - units;
                cur.encryptedCode.append(c.encryptedCode);
                if (cur.goodsMap)
                    cur.goodsMap->append(SaleDouyinVerifyCertificatePrepareItem{c.encryptedCode, goodsId, c.skuId,
                                                                                 c.certificateId.value_or(0)});
                cur = jsonCopied(cur);
            }
        } else if (a.meituanCouponInfo && menu) {
            menu->meituanVerifyGoodsDelete(units, md5);
            if (self->goodsPanelKey == kMeituanPanelKey) {
                MeituanVerifyPrepareResp& cur = self->meituanVerifyInfo;
                cur.couponNum += units;
                cur.usedCouponNum = cur.usedCouponNum.value_or(0) - units;
                cur = jsonCopied(cur);
            }
        }
        auto after = [self, a, end](bool) {
            if (!self) return end(false);
            // A call without a cart id works on the line being edited, so the page on top is
            // closed as well.
            if (!a.cartId)
                if (Navigator* nav = Global::navigator()) nav->pop();
            self->setMealParamsClear();
            end(true);
        };
        if (a.notRequestCartLs) return after(true);
        self->shoppingBagListGet().then(self, after);
    };
    // A table with a pre-order sends no removal to the server; decide gets a success in its place
    // and runs at once.
    if (deskInService.isPreOrder == true) {
        decide(BaseApiModel{0, QString()});
        return done.future();
    }
    checkstandApi.cartGoodsRemove(body).then(this, [self, decide, member, id](const ApiOutcome<BaseApiModel>& r) {
        if (r.taken()) return decide(BaseApiModel{0, QString()});
        if (const Refusal* refused = r.refusal()) return decide(BaseApiModel{refused->code, refused->message});
        // Lost: a removal of a line already gone changes nothing, so the
        // member's cart read back says whether the line went.
        if (!self || !member) return decide(BaseApiModel{-1, r.unknown()->told});
        const QString told = r.unknown()->told;
        self->shoppingBagListGet().then(self, [self, decide, id, told](bool read) {
            // Gone counts only if the cart was really read. After a failed read the old bag proves
            // nothing, even if the line is not in it.
            const bool gone = read && self &&
                              std::none_of(self->shoppingBagList.cbegin(), self->shoppingBagList.cend(),
                                           [id](const GoodsCartStruct& line) { return line.id == id; });
            if (!gone) saleToast(read ? told : t().checkstand.feedback.cartChangeUnknown);
            decide(gone ? BaseApiModel{0, QString()} : BaseApiModel{-1, told});
        });
    });
    return done.future();
}

// Takes one step off a line, never adds to it. A result code of 0 means the step is done; -1 may
// also mean that it is still unknown or was not tried.
Future<BaseApiModel> CheckStandNotifier::cartGoodsCountChange(qint64 position, const GoodsCartStruct& line, bool isRequire) {
    if (!menuDatabase) return Future<BaseApiModel>::ready(BaseApiModel{-1, QString()});
    // The last change of the member's cart was not answered: the cart is
    // read first, and this tap changes nothing until it shows what that one did.
    if (hasMember() && lostCartChange_) {
        Promise<BaseApiModel> settled;
        settleLostCartChange().then(this, [settled](CartChangeSeen) { settled.resolve(BaseApiModel{-1, QString()}); });
        return settled.future();
    }
    // A step is one unit unless that would leave less than the minimum to buy. With a minimum of
    // 3, a line of 3 goes in one step of 3, while a line of 5 goes down by 1.
    qint64 k = 1;
    if (line.startQuantityLimit == 1 && line.number <= line.startQuantity.value_or(0)) k = line.number;
    // A weighed line goes as a whole, by its full weight, unless isRequire is set; then it steps
    // by units.
    const bool byWeight = !isRequire && line.goodsType == 2;
    const double change = byWeight ? -line.weightValue : -double(k);
    if (line.startQuantityLimit == 1 || line.orderQuantityLimit == 1) {
        // Checked before the local cart and the server are touched, so a step over a limit leaves
        // both unchanged.
        const QString message = goodsBuyLimitCheck(line, change);
        if (!message.isEmpty()) {
            saleToast(message);
            return Future<BaseApiModel>::ready(BaseApiModel{-1, QString()});
        }
    }
    const bool thirdCoupon = line.tiktokCouponInfo.has_value() || line.meituanCouponInfo.has_value();
    const BaseApiModel local =
        menuDatabase->keloCartGoodsCountChange(line.goodsCashDiscountInfo, position, line.md5, change, thirdCoupon);
    Json::Object body{{QStringLiteral("channel"), Json(qint64(menuDatabase->channel()))},
                      {QStringLiteral("id"), Json(line.id)},
                      // Units go as the integer -k; only a weight is a real.
                      {QStringLiteral("num"), byWeight ? Json(change) : Json(-k)}};
    if (isDeskSale()) {
        body.emplace_back(QStringLiteral("deskId"), Json(deskInService.id));
        body.emplace_back(QStringLiteral("cartType"), Json(qint64(2)));
    }
    const bool member = hasMember();
    Promise<BaseApiModel> done;
    QPointer<CheckStandNotifier> self(this);
    // The coupon a step off a coupon's line frees, once the step is known done.
    auto couponsBack = [self, line] {
        if (!self) return;
        if (line.tiktokCouponInfo && self->menuDatabase) {
            self->menuDatabase->tiktokVerifyGoodsDelete(line.tiktokCouponInfo->certificateId.value_or(0), line.md5);
            TiktokVerifyGoodsLsModel& cur = self->tiktokVerifyInfo;
            if (!cur.verifyToken.isEmpty() && self->goodsPanelKey == kTiktokPanelKey) {
                cur.couponNum += 1;
                cur.usedCouponNum = cur.usedCouponNum.value_or(0) - 1;
                cur = jsonCopied(cur);
                cur.encryptedCode.append(line.tiktokCouponInfo->encryptedCode);
            }
        } else if (line.meituanCouponInfo && self->menuDatabase) {
            self->menuDatabase->meituanVerifyGoodsDelete(1, line.md5);
            if (self->goodsPanelKey == kMeituanPanelKey) {
                MeituanVerifyPrepareResp& cur = self->meituanVerifyInfo;
                cur.couponNum += 1;
                cur.usedCouponNum = cur.usedCouponNum.value_or(0) - 1;
                cur = jsonCopied(cur);
            }
        }
    };
    // Notes the line as it was before the step, in the measure of the step: weight for a weighed
    // one, units otherwise. settleLostCartChange compares the cart with these figures.
    const LostCartChange asked{.lineId = line.id,
                               .name = line.goodsName,
                               .before = byWeight ? line.weightValue : double(line.number),
                               .change = change,
                               .weighed = byWeight};
    checkstandApi.goodsAddMinusFromCart(body).then(this, [self, member, local, asked, couponsBack, done](const ApiOutcome<BaseApiModel>& r) {
        // Only a member's sale needs the cart read back, as without a member the local outcome
        // decides. The coupon's return is handed over as landed and runs only if the step proves
        // to have gone in.
        if (self && member && r.unknown()) {
            // No answer: the step may have gone. The member's cart read back says.
            LostCartChange lost = asked;
            lost.told = r.unknown()->told;
            lost.landed = couponsBack;
            self->lostCartChange_ = std::move(lost);
            self->settleLostCartChange().then(self, [done](CartChangeSeen seen) {
                // An unproven or unknown step is reported as failed, without a text, because the
                // question has already shown its own message.
                done.resolve(seen == CartChangeSeen::landed ? BaseApiModel{0, QString()} : BaseApiModel{-1, QString()});
            });
            return;
        }
        const BaseApiModel deciding = !member ? local
                                      : r.taken() ? BaseApiModel{0, QString()}
                                      : r.refusal() ? BaseApiModel{r.refusal()->code, r.refusal()->message}
                                                    : BaseApiModel{-1, QString()};
        if (!self || deciding.code != 0) return done.resolve(deciding);
        // Must come before the refresh: applyBagAnswer ties coupons to lines from the menu
        // database's maps, and a coupon not yet given back would be put on the line again.
        couponsBack();
        self->shoppingBagListGet().then(self, [done, deciding](bool) { done.resolve(deciding); });
    });
    return done.future();
}

}  // namespace kelo
