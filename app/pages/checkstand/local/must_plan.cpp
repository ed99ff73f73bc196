/*
 * Turns the store's plan into a list of goods with counts and keeps a flag that tells whether the
 * bag still lacks some of them. fetch stores the answer as the state, handleMustGoods matches it
 * with the menu's tiles, and autoAdd may put goods into the bag one after another.
 * handleUpdateMustGoods then counts the bag's lines into requiredGoods_ and publishes them, and
 * checkRequired works the flag out from those counts. That order matters: checkRequired run before
 * the counting would judge by old numbers.
 */
#include "pages/checkstand/local/must_plan.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "utils/json/model.h"

#include <QHash>

namespace kelo {

namespace {

// Plan goods and bag lines are compared by this text, so both sides must build it here. Goods 12
// with spec 3 gives "12_3"; the underscore keeps it apart from goods 1 with spec 23.
QString planKey(qint64 goodsId, qint64 specId) { return QString::number(goodsId) + u'_' + QString::number(specId); }

GetStoreMustPlanResp emptyPlan() { return GetStoreMustPlanResp{}; }

}  // namespace

const Provider<MustPlanRequire> mustPlanRequireProvider{
    "mustPlanRequireProvider", [](ProviderScope&) { return std::make_shared<MustPlanRequire>(); }, ProviderLife::process};
const Provider<MustPlanGoodsList> mustPlanGoodsListProvider{
    "mustPlanGoodsListProvider", [](ProviderScope&) { return std::make_shared<MustPlanGoodsList>(); }, ProviderLife::process};
const Provider<MustPlanRp> mustPlanRpProvider{
    "mustPlanRpProvider",
    [](ProviderScope& s) {
        // The flag and the goods list come from their own providers, so a reader of those
        // providers sees what this object sets without knowing it.
        return std::make_shared<MustPlanRp>(s.read(checkStandNotifierRiver), s.read(keloMenuDatabaseProvider),
                                            s.read(mustPlanRequireProvider), s.read(mustPlanGoodsListProvider));
    },
    ProviderLife::process};

MustPlanRp::MustPlanRp(CheckStandNotifier* sale, KeloMenuDatabase* menu, MustPlanRequire* require, MustPlanGoodsList* goods)
    : StateNotifier(emptyPlan()), sale_(sale), menu_(menu), require_(require), goods_(goods) {}

// Leaves handling_ alone, because handleMustGoods calls this in the middle of its run and must
// stay closed to a second call until it ends.
void MustPlanRp::reset() {
    setState(emptyPlan());
    requiredGoods_.clear();
    if (require_) require_->setState(false);
    if (goods_) goods_->set({});
}

qint64 MustPlanRp::diners() const {
    // The desk's open order gives the diners; a sale at the counter is one.
    return sale_ && sale_->isDeskSale() ? sale_->deskInService.diningNum : 1;
}

Future<bool> MustPlanRp::fetch(const QString& page) {
    GetStoreMustPlanResp plan = state();
    plan.planId = 0;  // checks made while the plan loads see none
    setState(plan);
    const qint64 deskId = sale_ ? sale_->deskInService.id : 0;
    // The || is worked out before the ?:, so a desk id above 0 or a sale with orderType 1 sends 2,
    // and anything else sends 0. Without a sale both values sent are 0.
    const qint64 orderType = deskId > 0 || (sale_ && sale_->orderType == 1) ? 2 : 0;
    Promise<bool> done;
    QPointer<MustPlanRp> self(this);
    api_.storeMustPlanGet(Json::Object{{QStringLiteral("deskId"), Json(deskId)}, {QStringLiteral("orderType"), Json(orderType)}})
        .then(this, [self, page, done](const ApiOutcome<BaseApiModelEx<GetStoreMustPlanResp>>& r) {
            const BaseApiModelEx<GetStoreMustPlanResp>* a = r.taken();
            // Without a usable answer the planId of 0 set above stays, so the old plan does not
            // come back.
            if (!self || !a) return done.resolve(false);
            self->setState(a->data.value_or(emptyPlan()));
            // A planId below 1 means that the store has no plan here. That is a valid answer, so
            // it clears everything and still resolves true.
            if (self->state().planId < 1) {
                self->reset();
                return done.resolve(true);
            }
            // The inner result is dropped on purpose of the contract: fetch reports on the answer,
            // so it resolves true even when handleMustGoods refused because another run was going
            // on.
            self->handleMustGoods(page).then(self, [done](bool) { done.resolve(true); });
        });
    return done.future();
}

Future<bool> MustPlanRp::handleMustGoods(const QString& page) {
    // Adding to the bag waits for answers, so a second run could rebuild requiredGoods_ under the
    // first one. The flag goes down again in the callback after autoAdd, which every path below
    // must therefore reach.
    if (handling_) return Future<bool>::ready(false);
    handling_ = true;
    requiredGoods_.clear();
    GetStoreMustPlanResp plan = state();
    const qint64 people = diners();
    // A const view of the menu cache's shared list: a non-const index would copy it whole.
    static const QList<GoodsListStruct> kNoTiles;
    const QList<GoodsListStruct>& tiles = sale_ ? sale_->allGoodsList : kNoTiles;
    // Maps a goods id to its first tile, so that each plan item is found without a walk through
    // the list. A goods shown in several tiles keeps the lowest index.
    QHash<qint64, qsizetype> tileAt;
    for (qsizetype i = 0; i < tiles.size(); ++i)
        if (!tileAt.contains(tiles[i].id)) tileAt.insert(tiles[i].id, i);
    QList<GetStoreMustPlanGoodsItem> planGoods = plan.goods.value_or(QList<GetStoreMustPlanGoodsItem>{});
    for (GetStoreMustPlanGoodsItem& item : planGoods) {
        qint64 count = 0;
        // With mustRule 0 each item brings its own number: mustType 0 multiplies it by the diners,
        // so 2 for 4 diners makes 8, while another mustType leaves it at 2. With mustRule 1 the
        // plan's own fields give one count that all items share. Any other rule leaves 0.
        if (plan.mustRule == 0) count = item.mustType != 0 ? item.mustNum : people * item.mustNum;
        else if (plan.mustRule == 1) count = plan.mustType != 0 ? plan.mustNum : people * plan.mustNum;
        item.mustAllNum = count;
        auto at = tileAt.constFind(item.goodsId);
        // Goods without a tile or without stock cannot be demanded, so they are left out of
        // requiredGoods_. Their mustAllNum is set by then and stays in the plan.
        if (!sale_ || at == tileAt.cend() || !(tiles[*at].stock.toReal() > 0)) continue;
        QString specName;
        if (menu_ && item.specId != 0)
            if (const GoodsDetailModel* d = menu_->goodsDetail(KeloMenuDatabase::kTakeAwayChannel, item.goodsId))
                for (const GoodsDetailSpecData& s : d->spec.value_or(QList<GoodsDetailSpecData>{}))
                    if (s.specId == item.specId) specName = s.name.value_or(QString());
        auto copied = json::copy(tiles[*at]);
        GoodsListStruct g = copied ? std::move(*copied) : tiles[*at];
        g.key = planKey(item.goodsId, item.specId);
        g.specName = specName;
        g.specId = item.specId;
        g.mustAllNum = count;
        // The count in the bag is not known yet; handleUpdateMustGoods fills it in at the end of
        // the run.
        g.number = 0;
        if (menu_) {
            GoodsDetailInterface detail = menu_->keloGetGoodsDetail(item.goodsId);
            // The tile's prices need not be those of the plan's spec, so goods with specs are
            // priced again. The work is done on the copy d, which leaves detail.data as it was.
            if (detail.code == 0 && detail.data && detail.data->hasSpec == 1) {
                GoodsDetailModel d = *detail.data;
                // Dividing by 10.0 keeps the fraction: 85 gives 8.5.
                const double rate = d.discountRights / 10.0;
                GoodsUtils::selectedOptInitCalculator(d, rate);
                for (const GoodsDetailSpecData& s : d.spec.value_or(QList<GoodsDetailSpecData>{}))
                    if (s.specId == item.specId) {
                        // Set after selectedOptInitCalculator, so that the price call below sees
                        // the plan's spec. If no spec has the id, d is priced as that call left
                        // it.
                        d.selectedSpecs = s;
                        break;
                    }
                const GoodsCalcPrice price = GoodsUtils::priceCalculator(d, PriceKind::normal, 0, rate, true);
                g.minPrice = price.originPrice;
                g.realPrice = price.price;
            }
        }
        requiredGoods_.append(g);
    }
    plan.goods = planGoods;
    setState(plan);
    // Nothing of the plan can be sold, so it is dropped as if there were none. The method still
    // runs on with an empty pending list, since its last callback is what lowers handling_.
    if (requiredGoods_.isEmpty()) {
        plan.planId = 0;
        reset();
    }

    QList<GoodsListStruct> pending;
    // A counter sale counts as empty; a desk does so while its order holds no goods. Otherwise
    // diners who order again would get the required goods a second time.
    const bool deskEmpty = !sale_ || !sale_->isDeskSale() || sale_->deskInService.orderGoodsNum == 0;
    if (sale_ && plan.mustRule == 0 && deskEmpty && plan.autoAddCart == 1 && page != u"settlement") {
        QSet<QString> inBag;
        for (const GoodsCartStruct& l : sale_->shoppingBagList) inBag.insert(planKey(l.goodsId, l.specId));
        // One required goods in the bag is enough to stop the adding of all of them, so a repeated
        // call does not add on top of the first.
        const bool anyInBag = std::any_of(requiredGoods_.cbegin(), requiredGoods_.cend(),
                                          [&](const GoodsListStruct& g) { return inBag.contains(g.key.value_or(QString())); });
        if (!anyInBag)
            for (const GoodsListStruct& g : requiredGoods_) {
                // Goods with extras are not added by themselves, nor are goods of type 1 without
                // specs.
                const bool simple = !g.hasExtra && (g.hasSpec == 1 || (g.hasSpec == 0 && g.type != 1));
                // number is still 0 at this point, so this drops the goods whose required count is
                // 0.
                const bool shortOf = g.number.value_or(0) < g.mustAllNum.value_or(0);
                if (simple && shortOf) pending.append(g);
            }
    }
    Promise<bool> done;
    QPointer<MustPlanRp> self(this);
    autoAdd(pending).then(this, [self, done](bool) {
        if (!self) return done.resolve(false);
        // Lowered before the recount, and the recount comes before checkRequired, which reads the
        // numbers it writes.
        self->handling_ = false;
        self->handleUpdateMustGoods();
        self->checkRequired();
        done.resolve(true);
    });
    return done.future();
}

// Takes the first goods off its own copy of the list and calls itself with the rest once that one
// is done. The add call names a count but no goods, so it depends on the detail loaded just
// before; two goods at the same time would get in each other's way.
Future<bool> MustPlanRp::autoAdd(QList<GoodsListStruct> pending) {
    if (pending.isEmpty() || !sale_) return Future<bool>::ready(true);
    const GoodsListStruct g = pending.takeFirst();
    Promise<bool> done;
    QPointer<MustPlanRp> self(this);
    GoodsDetailQuery q;
    q.id = g.id;
    q.selectSpecId = g.specId;
    sale_->handleGoodsDetailGet(g.cateIds, sale_->selectedMemberInfo.id, q)
        .then(this, [self, g, pending, done](const GoodsDetailGetRes& loaded) {
            if (!self || !self->sale_) return done.resolve(false);
            auto next = [self, pending, done] {
                if (!self) return done.resolve(false);
                self->autoAdd(pending).then(self, [done](bool ok) { done.resolve(ok); });
            };
            // Goods that cannot be added quickly are skipped and the chain goes on. The result of
            // an add is not looked at either, because the recount afterwards shows what is really
            // in the bag.
            if (!loaded.canQuickAdd) return next();
            AddToBagOptions o;
            o.addNum = g.mustAllNum.value_or(0);
            self->sale_->handleAddToShoppingBag(o).then(self, [next](const std::optional<BaseApiModel>&) { next(); });
        });
    return done.future();
}

// Joins the bag's lines by goods and spec. Two lines of "12_3" with 2 and 1 make a count of 3,
// while position, md5, cart id and coupon data come from the first of them.
void MustPlanRp::handleUpdateMustGoods() {
    if (state().planId < 1) {
        if (require_) require_->setState(false);
        return;
    }
    struct Group {
        GoodsCartStruct first;
        qint64 position = 0;
        qint64 count = 0;
    };
    QHash<QString, Group> groups;
    if (sale_)
        for (qsizetype i = 0; i < sale_->shoppingBagList.size(); ++i) {
            const GoodsCartStruct& l = sale_->shoppingBagList[i];
            const QString key = planKey(l.goodsId, l.specId);
            auto it = groups.find(key);
            if (it == groups.end()) groups.insert(key, Group{l, qint64(i), l.number});
            else it->count += l.number;
        }
    for (GoodsListStruct& g : requiredGoods_) {
        auto it = groups.constFind(planKey(g.id, g.specId.value_or(0)));
        if (it == groups.cend()) {
            // The goods may have been in the bag at the last count, so the old number must not
            // stay.
            g.number = 0;
            continue;
        }
        g.number = it->count;
        g.originIndex = it->position;
        g.specName = it->first.specName;
        g.specId = it->first.specId;
        g.md5 = it->first.md5;
        g.cartId = it->first.id;
        g.goodsCashDiscountInfo = it->first.goodsCashDiscountInfo;
        g.tiktokCouponInfo = it->first.tiktokCouponInfo;
        g.meituanCouponInfo = it->first.meituanCouponInfo;
    }
    if (goods_) goods_->set(requiredGoods_);
}

void MustPlanRp::checkRequired() {
    if (!require_) return;
    const GetStoreMustPlanResp& plan = state();
    // An empty bag holds none of the goods, so having a plan is enough to raise the flag and no
    // counts are needed.
    if (!sale_ || sale_->shoppingBagList.isEmpty()) return require_->setState(plan.planId > 0);
    if (plan.planId <= 0 || requiredGoods_.isEmpty()) return require_->setState(false);
    bool met = false;
    // A desk whose order already holds goods is not asked again.
    if (sale_->isDeskSale() && sale_->deskInService.orderGoodsNum > 0) {
        met = true;
    } else if (plan.mustRule == 0) {
        met = std::all_of(requiredGoods_.cbegin(), requiredGoods_.cend(),
                          [](const GoodsListStruct& g) { return g.number.value_or(0) >= g.mustAllNum.value_or(0); });
    } else if (plan.mustRule == 1) {
        qint64 sum = 0;
        for (const GoodsListStruct& g : requiredGoods_) sum += g.number.value_or(0);
        // With mustRule 1 the goods share one total, and each carries it in mustAllNum, so the
        // first one's will do. With a total of 3, two of one goods and one of another meet it. The
        // list is not empty here, as that case returned above.
        met = sum >= requiredGoods_.first().mustAllNum.value_or(0);
    } else {
        met = true;
    }
    require_->setState(!met);
}

}  // namespace kelo

#include "moc_must_plan.cpp"
