// The road from a goods tile to a bag line: loading the goods being
// configured, its price while the cashier configures it, the checks before an
// add, the add request and where the add goes; and the checks that every
// option the goods demand has been chosen.
#include "pages/checkstand/local/check_stand_notifier.h"

#include <QSet>

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "router/navigator.h"
#include "utils/crash/sentry.h"
#include "utils/decimal.h"

#include <QDateTime>

#include <cmath>
#include <memory>

namespace kelo {

namespace {

// The answer of an add that did not go through. The code is -1 because the callers here take 0
// alone as success; the message may stay empty.
BaseApiModel failed(const QString& msg = QString()) { return BaseApiModel{-1, msg}; }

// The units an add request asks for.
qint64 addRequestUnits(const Json::Object& req) {
    // The request is a row of key and value pairs, so the first "num" found is the answer. A
    // request without one counts as 0 units.
    for (const auto& [k, v] : req)
        if (k == u"num") return v.toInt();
    return 0;
}

// Compared with goodsPanelKey throughout: the open panel decides the price, the salt of the line's
// identity, and which coupon an add counts against.
const QString kTiktokPanel = QStringLiteral("tiktokVerifyList");
const QString kMeituanPanel = QStringLiteral("meituanVerifyList");

// A list that was never set is written as an empty array, so it reads the same as a list with
// nothing chosen.
Json extrasJson(const std::optional<QList<GoodsCartExtra>>& list) {
    Json::Array out;
    for (const GoodsCartExtra& e : list.value_or(QList<GoodsCartExtra>{})) out.push_back(e.toJson());
    return Json(std::move(out));
}

// Writes the parts of a set meal for the request. Both option lists go through extrasJson, and a
// part whose list is unset gets an empty array for it. In a pre-order each part carries cartType
// 4, the same value sendConfiguredGoods puts on the request itself.
Json partsJson(const QList<SetMealSelectedInfo>& parts, bool preOrder) {
    Json::Array out;
    for (const SetMealSelectedInfo& p : parts) {
        Json j = p.toJson();
        Json::Object o = j.isObject() ? j.toObject() : Json::Object{};
        for (auto& [k, v] : o) {
            if (k == u"attrStruct") v = extrasJson(p.attrStruct);
            if (k == u"ingredientStruct") v = extrasJson(p.ingredientStruct);
        }
        if (!p.attrStruct) o.emplace_back(QStringLiteral("attrStruct"), Json(Json::Array{}));
        if (!p.ingredientStruct) o.emplace_back(QStringLiteral("ingredientStruct"), Json(Json::Array{}));
        if (preOrder) o.emplace_back(QStringLiteral("cartType"), Json(qint64(4)));
        out.push_back(Json(std::move(o)));
    }
    return Json(std::move(out));
}

// Writes over the value of a key that is already there and appends it otherwise. A plain
// emplace_back would leave the key in the request twice, as with cartType, which is 2 for a desk
// sale and then becomes 4 for a pre-order.
void setKey(Json::Object& req, const QString& key, Json value) {
    for (auto& [k, v] : req)
        if (k == key) {
            v = std::move(value);
            return;
        }
    req.emplace_back(key, std::move(value));
}

}  // namespace

// ---- Loading ----

Future<GoodsDetailGetRes> CheckStandNotifier::handleGoodsDetailGet(const QList<qint64>& categoryIds, qint64 memberId,
                                                                  const GoodsDetailQuery& q) {
    // Kept with the goods being configured; quickAddToShoppingBag saves it with a waiting add and
    // runQueuedQuickAdd puts it back.
    cateIds = categoryIds;
    // Both must hold, a verify token and the open panel. The goods are then asked for with member
    // id 0 instead of the member's own.
    const bool tiktokRedemption = !tiktokVerifyInfo.verifyToken.isEmpty() && goodsPanelKey == kTiktokPanel;
    Json::Object query{{QStringLiteral("channel"), Json(qint64(menuDatabase ? menuDatabase->channel() : 0))},
                       {QStringLiteral("memberId"), Json(tiktokRedemption ? qint64(0) : memberId)},
                       {QStringLiteral("isEatIn"), Json(orderType == 1)}};
    // The id wins when both are given. The product number is used only without an id, and is sent
    // as empty text when it is missing too.
    if (q.id)
        query.emplace_back(QStringLiteral("id"), Json(*q.id));
    else
        query.emplace_back(QStringLiteral("productSn"), Json(q.productSn.value_or(QString())));
    if (q.deskId) query.emplace_back(QStringLiteral("deskId"), Json(*q.deskId));

    // The answer may come after this object is gone; the guarded pointer turns null then, and the
    // callbacks test it.
    QPointer<CheckStandNotifier> self(this);
    // The common end of the server and the local road. It replaces the goods being configured only
    // on code 0 with data; after a failure the former goods, count and weight stay, and the caller
    // reads the reason in out.resp.
    auto apply = [self, q](GoodsDetailInterface resp) {
        GoodsDetailGetRes out;
        if (self && resp.code == 0 && resp.data) {
            GoodsDetailModel d = *resp.data;
            // Rights of 9 give a rate of 0.9, the factor that handleSelectedPricesCalc multiplies
            // set meal parts by.
            self->memberDiscountRate = d.discountRights / 10.0;
            GoodsOptions opt = GoodsUtils::selectedOptInitCalculator(d, self->memberDiscountRate);
            QList<GoodsDetailSpecData> specs = opt.spec;
            GoodsDetailSpecData selected = opt.selectedSpecs;
            // A wanted spec narrows the list to that spec alone. If it is not among the specs the
            // list ends up empty, and handleAddToShoppingBag refuses goods with hasSpec 1 and no
            // spec.
            if (q.selectSpecId && *q.selectSpecId != 0) {
                specs.clear();
                for (const GoodsDetailSpecData& s : opt.spec)
                    if (s.specId == *q.selectSpecId) specs << s;
                selected = specs.isEmpty() ? GoodsDetailSpecData{} : specs.first();
            }
            d.spec = specs;
            d.attributeList = opt.attributeList;
            d.ingredientList = opt.ingredientList;
            d.goodsKey = opt.goodsKey;
            d.isSoldOut = opt.isSoldOut;
            d.selectedSpecs = selected;
            d.selectedAttrs = opt.selectedAttrs;
            d.selectedIngreds = opt.selectedIngreds;
            d.selectMutualRules = opt.selectMutualRules;
            d.selectMutualRulesArr = opt.selectMutualRulesArr;
            // The goods must be in place before the price is worked out below, since
            // handleSelectedPricesCalc reads goodsDetail and not this local copy.
            self->goodsDetail = d;
            self->goodsCount = 1;
            self->goodsWeight = 0;
            self->handleSelectedPricesCalc();
            out.canQuickAdd = GoodsUtils::canQuickAdd(d, q.productSn.has_value());
        }
        // Listeners hear of a failed load as well as of a good one.
        if (self) self->notifyListenersDebounced();
        out.resp = std::move(resp);
        return out;
    };

    // With a member, or for a desk order discount, the server is asked. The other loads are
    // answered from the local menu database further down.
    if (hasMember() || q.isFromDeskOrderDiscount) {
        Promise<GoodsDetailGetRes> done;
        checkstandApi.goodsDetailGet(query, q.showMsg).then(this, [apply, done](const ApiOutcome<GoodsDetailInterface>& r) {
            GoodsDetailInterface resp;
            if (const GoodsDetailInterface* a = r.answer()) {
                resp = *a;
            } else {
                // A refusal keeps the server's own code and message. With no answer at all the
                // code is -1 and the text is what the unknown outcome tells.
                resp.code = r.refusal() ? r.refusal()->code : -1;
                resp.msg = r.refusal() ? r.refusal()->message : r.unknown()->told;
            }
            done.resolve(apply(std::move(resp)));
        });
        return done.future();
    }
    // Reads the local database when it is called, not when it is made, so the same closure serves
    // at once or after a fetch.
    auto fromCache = [self, q, apply] {
        GoodsDetailInterface resp;
        // Failure is the starting point: without a menu database the -1 stands and apply changes
        // nothing.
        resp.code = -1;
        if (self && self->menuDatabase) resp = self->menuDatabase->keloGetGoodsDetail(q.id, q.productSn);
        // Goods found by product number alone must also be in allGoodsList. Otherwise the find is
        // turned into a failure that drops the data but keeps the database's message.
        if (self && resp.code == 0 && q.productSn && !q.id) {
            const qint64 gid = resp.data ? resp.data->id : 0;
            const bool listed = std::any_of(self->allGoodsList.cbegin(), self->allGoodsList.cend(),
                                            [gid](const GoodsListStruct& g) { return g.id == gid; });
            if (!listed) {
                const QString msg = resp.msg;
                resp = GoodsDetailInterface{};
                resp.code = -1;
                resp.msg = msg;
            }
        }
        return apply(std::move(resp));
    };
    // The tiles show before every detail is in: a goods whose detail has not
    // come yet is fetched on its own.
    const int channel = menuDatabase ? menuDatabase->channel() : 0;
    // Either one still on its way is reason enough to fetch.
    if (menuDatabase && (menuDatabase->detailsComing(channel) || menuDatabase->listComing(channel))) {
        Promise<GoodsDetailGetRes> done;
        // The outcome of the fetch is not looked at; the database is read again afterwards, and
        // that reading decides between goods and failure.
        menuDatabase->fetchGoodsDetailNow(q.id, q.productSn).then(this, [fromCache, done](bool) { done.resolve(fromCache()); });
        return done.future();
    }
    return Future<GoodsDetailGetRes>::ready(fromCache());
}

// ---- Price of the goods being configured ----

GoodsCalcPrice CheckStandNotifier::handleSelectedPricesCalc(bool notify) {
    // Prices goodsDetail with its chosen options and keeps the result in goodsPrice, which the add
    // request sends as its price. Whoever changes the goods, the count or the parts has to run
    // this again, or the request carries the old price.
    GoodsCalcPrice price = GoodsUtils::priceCalculator(goodsDetail, PriceKind::normal, 0, memberDiscountRate);
    // The add-ons are summed apart from the price, because on a coupon panel they alone are
    // charged. Elsewhere this sum is not used.
    double addOns = 0;
    // An ingredient without a number counts once. Two at 1.50 give 3.00, with cartFixed2 applied
    // to each product and each running sum.
    for (const QList<GoodsExtraStruct>& unit : goodsDetail.selectedIngreds.value_or(QList<QList<GoodsExtraStruct>>{}))
        for (const GoodsExtraStruct& e : unit)
            addOns = cartFixed2(Decimal::add(addOns, cartFixed2(Decimal::multi(e.number.value_or(1), cartFinite(e.price)))));

    if (goodsDetail.type == 1) {
        // Two sums run side by side: the parts at their current price and at their origin price.
        // The branches below choose which one is added.
        double partsPrice = 0, partsOrigin = 0;
        auto takePart = [&](const SetMealSelectedInfo& p) {
            partsPrice += cartFixed2(Decimal::multi(cartFinite(p.price), p.number));
            partsOrigin += cartFixed2(Decimal::multi(cartFinite(p.originPrice), p.number));
            // A number of zero or less counts as one here.
            for (const GoodsCartExtra& e : p.ingredientStruct.value_or(QList<GoodsCartExtra>{}))
                addOns = cartFixed2(Decimal::add(
                    addOns, cartFixed2(Decimal::multi(e.number > 0 ? e.number : 1, cartFinite(e.price.value_or(0))))));
        };
        // Each optional part counts, but a fixed part counts only when it is marked customed.
        for (const SetMealSelectedInfo& p : optionalGoodsCart) takePart(p);
        for (const SetMealSelectedInfo& p : fixedGoodsCart)
            if (p.customed == true) takePart(p);
        // A special price below zero is left alone, so that adding parts cannot lift it to a value
        // that looks like a real price.
        if (price.specialPrice >= 0) price.specialPrice = cartNum(DecimalMethod::add, price.specialPrice, partsOrigin);
        const std::optional<GoodsDetailSpecData>& s = goodsDetail.selectedSpecs;
        // When one of these offers holds, the parts are added at their origin price, with no rate
        // applied to them.
        const bool specialAsWhole =
            s && (s->memberCardPrice.offered() || s->balanceEquityPrice.offered() ||
                  (s->limitedTimeDiscount && s->limitedTimeDiscount->join) || s->friendsPrice.offered());
        // The first branch that fits wins, so the order ranks the offers: those gathered above,
        // then birthday, newcomer, member day, and last the plain member rate.
        if (specialAsWhole) {
            price.price = cartNum(DecimalMethod::add, price.price, partsOrigin);
        } else if (s && s->memberBirthdayPrice.offered()) {
            // With a goods price of 20, parts at 10 and a birthday discount of 8, the parts become
            // 10 x 0.8 = 8 and both prices 28. This replaces the special price set above.
            const double rated = cartFixed2(Decimal::multi(partsPrice, s->memberBirthdayPrice.discount / 10.0));
            price.specialPrice = cartNum(DecimalMethod::add, price.price, rated);
            price.price = price.specialPrice;
        } else if (s && s->newcomerActivity.offered()) {
            // Newcomer goods take the parts at their current price, without the member rate.
            price.price = cartNum(DecimalMethod::add, price.price, partsPrice);
        } else if (s && s->memberDayPrice.offered()) {
            const double rated = cartFixed2(Decimal::multi(partsPrice, s->memberDayPrice.discount / 10.0));
            price.specialPrice = cartNum(DecimalMethod::add, price.price, rated);
            price.price = price.specialPrice;
        } else {
            // With a price of 20, parts at 10 and a rate of 0.9 the price becomes 20 + 9 = 29.
            price.price =
                cartNum(DecimalMethod::add, price.price, cartFixed2(Decimal::multi(partsPrice, memberDiscountRate)));
        }
        // The origin price grows by the parts too, and only then are the two compared; comparing
        // earlier would set a price with parts against one without.
        price.originPrice = cartNum(DecimalMethod::add, price.originPrice, partsOrigin);
        price.isDiscounted = price.price < price.originPrice;
    }

    // A coupon stands for the goods, so the price worked out so far is replaced by the add-ons:
    // goods at 30 with add-ons of 3 cost 3, and without add-ons 0. This goes ahead of a chosen
    // discount, which is not applied on these panels.
    if (goodsPanelKey == kTiktokPanel || goodsPanelKey == kMeituanPanel) {
        price.price = addOns;
        price.isDiscounted = true;
    } else if (goodsDetail.selectedDiscount && goodsDetail.selectedDiscount->id >= 0) {
        goodsCashDiscountPriceCalc(price);
    }
    // Stored before listeners are told, so that they read the new price.
    goodsPrice = price;
    if (notify) notifyListenersDebounced();
    return goodsPrice;
}

// ---- Count, weight, options ----

bool CheckStandNotifier::handleGoodsCountChange(std::optional<qint64> value, const QString& mode) {
    // The mode "change" sets the given value and needs one, "add" adds one, and any other mode
    // takes one off. Zero is allowed; a result below zero returns false and leaves count and price
    // as they were.
    qint64 next = goodsCount;
    if (mode == u"change") {
        if (!value) return false;
        next = *value;
    } else if (mode == u"add") {
        next = goodsCount + 1;
    } else {
        next = goodsCount - 1;
    }
    if (next < 0) return false;
    goodsCount = next;
    handleSelectedPricesCalc();
    notifyListenersDebounced();
    return true;
}

bool CheckStandNotifier::handleGoodsWeightChange(double weight) {
    // Refuses infinite, not-a-number and negative weights before anything is changed, so
    // goodsWeight stays a finite number of zero or more.
    if (!std::isfinite(weight) || weight < 0) return false;
    // The shortest text that reads back as the weight, its fraction cut to
    // three digits: 0.30000000000000004 -> 0.3, 1.23456 -> 1.234.
    QString text = QString::number(weight, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(u'.');
    // The point and three digits make the 4. In 1.23456 the point is at 1, so 5 characters stay:
    // 1.234. The digits are cut and not rounded.
    if (dot >= 0 && text.size() - dot - 1 > 3) text.truncate(dot + 4);
    goodsWeight = text.toDouble();
    handleSelectedPricesCalc();
    notifyListenersDebounced();
    return true;
}

// Replaces the whole detail, chosen options included, and prices it anew.
void CheckStandNotifier::handleGoodsDetailUpdate(const GoodsDetailModel& goods) {
    goodsDetail = goods;
    handleSelectedPricesCalc();
    notifyListenersDebounced();
}

// Empties the part lists and the group states together. An add reads all of them for its identity,
// price and checks, so a rest left behind would pass into the next set meal.
void CheckStandNotifier::setMealParamsClear() {
    optionalGroupSelections = {};
    fixedGoodsCart = {};
    optionalGoodsCart = {};
    optionalGroupStatus = {};
}

// Takes no parts itself: it prices whatever the part lists hold at this moment and tells the
// listeners.
void CheckStandNotifier::setMealParamsUpdate() {
    handleSelectedPricesCalc();
    notifyListenersDebounced();
}

// The unit's name in the current language; a number outside 0 to 3 gives empty text.
QString CheckStandNotifier::weightUnitText(qint64 unit) {
    const auto& u = t().checkstand.goodsItem.weightUnits;
    switch (unit) {
        case 0: return u.gram;
        case 1: return u.kilogram;
        case 2: return u.jin;
        case 3: return u.gongjin;
        default: return QString();
    }
}

// ---- Buy limits ----

namespace {

// What the limit check needs to know, filled either from goods being configured or from a bag
// line, so that both run through the same check.
struct LimitSubject {
    qint64 goodsId = 0;
    qint64 specId = 0;
    QString specName;
    qint64 unit = 3;
    bool weighed = false;
    QString name;
    qint64 startQuantity = 0;
    qint64 orderQuantity = 0;
};

// Checks and counts in one step: empty text means the quantity passed and is already recorded, so
// a second call for the same add counts it twice. With 3 recorded and a limit of 5, adding 2 makes
// 5 and passes; adding 3 makes 6, returns the message and records nothing.
QString checkBuyLimit(GoodsLimitBuyInfoInterface& info, const LimitSubject& g, double quantity) {
    // Goods 12 in spec 3 are counted under "12_3", so each spec has a count of its own.
    const QString key = QString::number(g.goodsId) + u'_' + QString::number(g.specId);
    const QString unitText = g.weighed ? CheckStandNotifier::weightUnitText(g.unit) : t().checkstand.goodsDialog.countUnit;
    GoodsLimitBuyInfo entry;
    entry.unitText = unitText;
    if (auto it = info.goodsLimitBuyMap.find(key); it != info.goodsLimitBuyMap.end()) entry = it->second;
    const double total = cartNum(DecimalMethod::add, entry.addedNum, quantity);
    // Only an increase can be refused. A negative quantity passes even when the count is over the
    // limit, so a line can always be made smaller.
    if (total > g.orderQuantity && quantity > 0) {
        const QString name = g.specId != 0 ? g.name + u' ' + g.specName : g.name;
        const QString limit = QString::number(g.orderQuantity);
        // When some are counted already, the message also says how many, since the quantity of
        // this add alone may be within the limit.
        if (entry.addedNum > 0)
            return t().checkstand.feedback.goodsLimitReached(name, limit, unitText, Decimal::dropZero(entry.addedNum));
        return t().checkstand.goodsDialog.goodsLimit(name, limit, unitText);
    }
    // A count that falls to zero or below is removed instead of kept, so no negative rest makes
    // room for extra units later.
    if (total <= 0) {
        info.goodsLimitBuyMap.erase(key);
    } else {
        info.goodsLimitBuyMap[key] = GoodsLimitBuyInfo{g.name, total, g.startQuantity, g.orderQuantity, unitText};
    }
    return QString();
}

}  // namespace

QString CheckStandNotifier::goodsBuyLimitCheck(const GoodsDetailModel& goods, double quantity) {
    LimitSubject s;
    s.goodsId = goods.id;
    if (goods.selectedSpecs) {
        s.specId = goods.selectedSpecs->specId;
        s.specName = goods.selectedSpecs->name.value_or(QString());
    }
    // The unit comes from the first spec in the list, not from the chosen one, as in the add
    // request; without one it is 3.
    if (goods.spec && !goods.spec->isEmpty()) s.unit = goods.spec->first().weightUnit.value_or(3);
    s.weighed = goods.type == 2;
    s.name = goods.name;
    s.startQuantity = goods.startQuantity;
    s.orderQuantity = goods.orderQuantity;
    return checkBuyLimit(goodsLimitBuyInfo, s, quantity);
}

// The same check for a line in the bag. A line with the goods and spec ids of the goods being
// configured shares its count, so a change to the line and a new add weigh on one limit.
QString CheckStandNotifier::goodsBuyLimitCheck(const GoodsCartStruct& line, double quantity) {
    LimitSubject s;
    s.goodsId = line.goodsId;
    s.specId = line.specId;
    s.specName = line.specName;
    s.unit = line.weightUnit;
    s.weighed = line.goodsType == 2;
    s.name = line.goodsName;
    s.startQuantity = line.startQuantity.value_or(0);
    s.orderQuantity = line.orderQuantity.value_or(0);
    return checkBuyLimit(goodsLimitBuyInfo, s, quantity);
}

// ---- Adding ----

QString CheckStandNotifier::addRefusal(const QString& message) {
    // Shows the message and hands it back. It neither calls the add's callback nor ends the add;
    // that is left to the caller.
    saleToast(message);
    return message;
}

// Makes one add and answers with code 0 when it landed. Without a member the line goes straight
// into the local database and the answer is ready on return. With a member the server is asked
// first, and the local line follows only once the server has taken it.
Future<BaseApiModel> CheckStandNotifier::addToShoppingBagFutureGenerate(const GoodsDetailModel& goods,
                                                                       const Json::Object& req,
                                                                       const UuidMd5CalcRes& digest,
                                                                       const UuidCalculatorRes& ids) {
    QPointer<CheckStandNotifier> self(this);
    // Copies, because the local add may run after the server's answer, when the part lists may
    // have been cleared or hold another set meal.
    const QList<SetMealSelectedInfo> optional = optionalGoodsCart;
    const QList<SetMealSelectedInfo> fixed = fixedGoodsCart;
    auto addLocal = [self, goods, req, digest, ids, optional, fixed]() -> BaseApiModel {
        if (!self || !self->menuDatabase) return failed();
        const auto r = self->menuDatabase->localizeGoodsAddToCart(goods, digest.md5, optional, digest.randomSalt, req,
                                                                 fixed, ids);
        if (!r) return failed(r.error().message);
        return BaseApiModel{r->code, r->msg};
    };
    if (!hasMember()) return Future<BaseApiModel>::ready(addLocal());

    // The last change of the server cart was not answered: the cart is read
    // first, and this tap sends nothing until it shows what that one did.
    if (lostCartChange_) {
        Promise<BaseApiModel> settled;
        // The result is a failure whatever the settling shows, since this request was not sent;
        // the add has to be asked for again.
        settleLostCartChange().then(this, [settled](CartChangeSeen) { settled.resolve(failed()); });
        return settled.future();
    }
    Json::Object body = req;
    // The server gets the same salt that addLocal gives the local database, so both describe one
    // line.
    setKey(body, QStringLiteral("randomSalt"), Json(digest.randomSalt));
    // What the line of this identity holds in the member's server cart now,
    // as the bag last read it: a lost answer is settled against it.
    LostCartChange asked{.md5 = digest.md5, .name = goods.name, .change = 1, .weighed = goods.type == 2};
    // Weighed goods are counted in lines, so their change stays 1; others count units. If the bag
    // holds 2 of this line and 3 are asked for, before is 2 and change is 3.
    if (!asked.weighed) asked.change = double(addRequestUnits(req));
    for (const GoodsCartStruct& line : shoppingBagList)
        if (line.md5 == digest.md5) asked.before += asked.weighed ? 1 : double(line.number);
    Promise<BaseApiModel> done;
    checkstandApi.goodsAddToCart(body).then(this, [self, addLocal, asked, done](const ApiOutcome<BaseApiModelEx<Json>>& r) {
        if (r.taken()) return done.resolve(addLocal());
        // The limit check counted these units before the request went out. Since they did not land
        // for certain, the counts are dropped.
        if (self) self->goodsLimitBuyInfo = GoodsLimitBuyInfoInterface{};
        if (const Refusal* refused = r.refusal()) return done.resolve(BaseApiModel{refused->code, refused->message});
        // No answer: the line may be in the cart. The cart read back says.
        if (!self) return done.resolve(failed());
        // The captured value is constant inside this closure, so a copy is filled in.
        LostCartChange lost = asked;
        lost.told = r.unknown()->told;
        // The local half of the add, stored with the lost change so that it can still be made when
        // the cart turns out to hold the line.
        lost.landed = [self, addLocal] {
            if (self) addLocal();
        };
        self->lostCartChange_ = std::move(lost);
        self->settleLostCartChange().then(self, [done](CartChangeSeen seen) {
            // Only a change seen in the cart counts as success; every other finding is a failure.
            done.resolve(seen == CartChangeSeen::landed ? BaseApiModel{0, QString()} : failed());
        });
    });
    return done.future();
}

// Turns the goods being configured into a request and sends it. An empty answer means it was
// refused before sending; otherwise the answer holds the result and whether something landed.
// These differ for Douyin units, where some may land and others fail.
Future<std::optional<CheckStandNotifier::ConfiguredAdd>> CheckStandNotifier::sendConfiguredGoods(const AddToBagOptions& o) {
    using Answer = std::optional<ConfiguredAdd>;
    try {
        // The discount key that keeps lines apart.
        std::optional<QString> salt;
        // The first case that fits gives the salt. A discount with id 17 gives "17", while one
        // with id 0 gives its value, such as "8.5", so two entered discounts of different value do
        // not share a line.
        if (goodsDetail.selectedDiscount) {
            const StoreCashierDiscountItem& d = *goodsDetail.selectedDiscount;
            salt = d.id == 0 ? Decimal::dropZero(d.discountValue) : QString::number(d.id);
        } else if (goodsPanelKey == kMeituanPanel) {
            salt = QString::number(meituanVerifyInfo.meituanCouponId) + u'_' + meituanVerifyInfo.code;
        } else if (goodsDetail.type == 2) {
            // The time in milliseconds keeps two weighings of the same goods apart, since each has
            // a weight of its own.
            salt = QString::number(now().toMSecsSinceEpoch());
        }
        const qint64 storeId = menuDatabase ? menuDatabase->storeId() : 0;
        const qint64 userId = menuDatabase ? menuDatabase->userId() : 0;
        const UuidCalculatorRes ids = GoodsUtils::uuidCalculator(goodsDetail, storeId, 0);
        GoodsUtils::Md5Options md5Options;
        // In a desk sale the desk is part of what the identity is worked out from.
        if (isDeskSale()) md5Options.deskId = deskInService.id;
        const UuidMd5CalcRes digest =
            GoodsUtils::uuidMd5Calculator(fixedGoodsCart, optionalGoodsCart, salt, storeId, userId, ids.uuid, md5Options);

        // The bag line this add would join, if there is one. The pointer leads into
        // shoppingBagList, so it may be used only until that list changes; here it is read before
        // anything is sent.
        const GoodsCartStruct* same = nullptr;
        for (const GoodsCartStruct& line : shoppingBagList)
            if (line.md5 == digest.md5) {
                same = &line;
                break;
            }
        qint64 quantity = goodsCount;
        // With a start quantity of 3, a first add of 1 becomes 3, and a line holding 1 gets the 2
        // that are missing. A line already at 3 or more takes the chosen count.
        if (goodsDetail.startQuantityLimit == 1) {
            if (!same)
                quantity = std::max(goodsCount, goodsDetail.startQuantity);
            else if (same->number < goodsDetail.startQuantity)
                quantity = goodsDetail.startQuantity - same->number;
        }
        // A number given by the caller replaces the count and the start quantity worked out above.
        if (o.addNum != 0) quantity = o.addNum;
        // An entered discount of zero is no discount, so the goods go on without it. This comes
        // after the digest, whose salt was still taken from it.
        if (goodsDetail.selectedDiscount && goodsDetail.selectedDiscount->id == 0 &&
            goodsDetail.selectedDiscount->discountValue == 0)
            goodsDetail.selectedDiscount.reset();

        const std::optional<GoodsDetailSpecData>& spec = goodsDetail.selectedSpecs;
        const bool preOrder = deskInService.isPreOrder == true;
        // The num is what this add brings; number is what the matching line already holds, and
        // stays 0 without such a line or when goodsAdd is off. The price is the last one stored in
        // goodsPrice, so pricing must come before this point.
        Json::Object req{
            {QStringLiteral("channel"), Json(qint64(menuDatabase ? menuDatabase->channel() : 0))},
            {QStringLiteral("goodsId"), Json(goodsDetail.id)},
            {QStringLiteral("num"), Json(quantity)},
            {QStringLiteral("weightValue"), Json(goodsWeight)},
            {QStringLiteral("weightUnit"), goodsDetail.spec && !goodsDetail.spec->isEmpty() &&
                                                   goodsDetail.spec->first().weightUnit
                                               ? Json(*goodsDetail.spec->first().weightUnit)
                                               : Json()},
            {QStringLiteral("price"), Json(goodsPrice.price)},
            {QStringLiteral("specId"), Json(ids.specId)},
            {QStringLiteral("uuid"), Json(ids.uuid)},
            {QStringLiteral("attrStruct"), extrasJson(ids.attrStruct)},
            {QStringLiteral("ingredientStruct"), extrasJson(ids.ingredientStruct)},
            {QStringLiteral("type"), Json(goodsDetail.type.value_or(0))},
            {QStringLiteral("specName"), spec && spec->name ? Json(*spec->name) : Json()},
            {QStringLiteral("md5"), Json(digest.md5)},
            {QStringLiteral("uuidStrForMd5"), Json(digest.uuidStrForMd5)},
            {QStringLiteral("randomSalt"), Json(digest.randomSalt)},
            {QStringLiteral("number"), Json(o.goodsAdd && same ? same->number : qint64(0))},
            {QStringLiteral("printerId"), Json(o.printerId)},
            {QStringLiteral("isTempGoods"), Json(o.isTempGoods)}};
        if (goodsDetail.id == -100 && notJoinDiscountPrice > 0)
            req.emplace_back(QStringLiteral("notJoinDiscountPrice"), Json(notJoinDiscountPrice));
        if (isDeskSale()) {
            req.emplace_back(QStringLiteral("deskId"), Json(deskInService.id));
            req.emplace_back(QStringLiteral("cartType"), Json(qint64(2)));
            req.emplace_back(QStringLiteral("waitCall"), Json(goodsDetail.waitCall.value_or(0)));
        }
        // A pre-order at a desk has just been given cartType 2, so the value is replaced and not
        // appended.
        if (preOrder) setKey(req, QStringLiteral("cartType"), Json(qint64(4)));
        if (goodsDetail.type == 1) {
            req.emplace_back(QStringLiteral("optionalGoodsCart"), partsJson(optionalGoodsCart, preOrder));
            req.emplace_back(QStringLiteral("fixedGoodsCart"), partsJson(fixedGoodsCart, preOrder));
        }

        // Only an add without a member is checked against the local stock. It stands before the
        // limit check, so goods refused here are not counted against their limit.
        if (!hasMember() && menuDatabase && !menuDatabase->localizeGoodsStockCheck(req))
            return Future<Answer>::ready(std::nullopt);
        // The last check before sending, because a pass already records the quantity. Weighed
        // goods are counted by weight, others by units.
        if (goodsDetail.startQuantityLimit == 1 || goodsDetail.orderQuantityLimit == 1) {
            const QString limit =
                goodsBuyLimitCheck(goodsDetail, goodsDetail.type == 2 ? goodsWeight : double(quantity));
            if (!limit.isEmpty()) {
                addRefusal(limit);
                return Future<Answer>::ready(std::nullopt);
            }
        }

        // The coupon as it will stand after this add. It is worked out on a copy and stored only
        // when the add lands, so a refused add uses up nothing.
        std::optional<MeituanVerifyPrepareResp> meituanAfter;
        if (o.goodsAdd && goodsPanelKey == kMeituanPanel) {
            MeituanVerifyPrepareResp copy = meituanVerifyInfo;
            // With 5 left and 2 units taken, 3 stay and the used count grows by 2.
            copy.couponNum -= quantity;
            copy.usedCouponNum = copy.usedCouponNum.value_or(0) + quantity;
            AssistantSaleMeituanVerifyReqSelectedCouponInfo chosen;
            chosen.code = copy.code;
            chosen.md5 = digest.md5;
            chosen.meituanCouponId = copy.meituanCouponId;
            chosen.title = copy.title;
            chosen.isOld = 0;
            // Must be set before the goods are handed on below, since the line is made from that
            // copy.
            goodsDetail.selectedMeituanCoupon = chosen;
            meituanAfter = copy;
        }

        // Douyin units need a certificate each and are sent one by one. The limit check above has
        // already counted the whole quantity, so it is not repeated for each unit.
        if (o.goodsAdd && goodsPanelKey == kTiktokPanel) return sendDouyinUnits(req, ids, md5Options, quantity);
        // A coupon left on the goods would otherwise go along with a line that does not redeem it.
        goodsDetail.selectedTiktokCoupon.reset();

        QPointer<CheckStandNotifier> self(this);
        Promise<Answer> done;
        addToShoppingBagFutureGenerate(goodsDetail, req, digest, ids)
            .then(this, [self, done, meituanAfter](const BaseApiModel& r) {
                if (self && r.code == 0 && meituanAfter) self->meituanVerifyInfo = *meituanAfter;
                done.resolve(Answer(ConfiguredAdd{r.code == 0 ? BaseApiModel{0, QString()} : r, r.code == 0}));
            });
        return done.future();
    } catch (const std::exception& e) {
        // An exception while the request is built ends as a failed answer instead of leaving this
        // method. handleAddToShoppingBag waits for that answer to clear addingToBag; without it no
        // further add could start.
        sentryCaptureError(QStringLiteral("checkstand goods add to shopping bag failed"), e,
                           Json(Json::Object{{QStringLiteral("goodsId"), Json(goodsDetail.id)},
                                             {QStringLiteral("specId"), goodsDetail.selectedSpecs
                                                                            ? Json(goodsDetail.selectedSpecs->specId)
                                                                            : Json()}}));
        saleToast(t().checkstand.goodsPanel.addToCartFailed);
        return Future<Answer>::ready(Answer(ConfiguredAdd{failed(), false}));
    }
}

// Each unit taken from a Douyin coupon is a line of its own with one of the
// coupon's certificates for these goods that no bag line holds yet, or a
// blank one when none is left. The units are added together; the coupon
// counts off those that landed, so a refused unit keeps its certificate free.
Future<std::optional<CheckStandNotifier::ConfiguredAdd>> CheckStandNotifier::sendDouyinUnits(
    const Json::Object& req, const UuidCalculatorRes& ids, const GoodsUtils::Md5Options& md5Options, qint64 quantity) {
    using Answer = std::optional<ConfiguredAdd>;
    // The certificates that lines in the local database hold already; these are not handed out
    // again.
    QSet<qint64> bound;
    if (menuDatabase)
        for (const auto& [key, held] : menuDatabase->tiktokVerifyGoodsMap) bound.insert(held.certificateId.value_or(0));
    // A working copy from which each chosen certificate is removed, so two units of one add do not
    // take the same one. The coupon's own list changes only when the units have answered.
    QList<SaleDouyinVerifyCertificatePrepareItem> unbound = tiktokVerifyInfo.goodsMap.value_or(QList<SaleDouyinVerifyCertificatePrepareItem>{});
    const qint64 storeId = menuDatabase ? menuDatabase->storeId() : 0;
    const qint64 userId = menuDatabase ? menuDatabase->userId() : 0;

    // Shared by the callbacks of all units, which may still run after this method has returned.
    struct Outcome {
        qint64 waiting = 0;
        QList<SaleDouyinVerifyCertificatePrepareItem> landed;
        bool allLanded = true;
    };
    auto outcome = std::make_shared<Outcome>();
    // Set to the full number before the first unit is sent. An add without a member has its answer
    // ready at once, and a count that grew with the loop could reach zero after the first unit.
    outcome->waiting = quantity;
    QPointer<CheckStandNotifier> self(this);
    Promise<Answer> done;
    auto settle = [self, outcome, done] {
        // Each unit's answer counts down, and only the last one goes on to settle the coupon.
        if (--outcome->waiting > 0) return;
        if (self && !outcome->landed.isEmpty()) {
            TiktokVerifyGoodsLsModel& info = self->tiktokVerifyInfo;
            const qint64 n = outcome->landed.size();
            // If 2 of 3 units landed on a coupon with 5 left, it goes to 3 and their 2
            // certificates leave the list. The result is then a failure, though landed is true.
            info.couponNum -= n;
            info.usedCouponNum = info.usedCouponNum.value_or(0) + n;
            QList<SaleDouyinVerifyCertificatePrepareItem> left = info.goodsMap.value_or(QList<SaleDouyinVerifyCertificatePrepareItem>{});
            for (const SaleDouyinVerifyCertificatePrepareItem& u : outcome->landed)
                left.removeIf([&](const SaleDouyinVerifyCertificatePrepareItem& c) {
                    return c.certificateId == u.certificateId && c.goodsId == u.goodsId && c.encryptedCode == u.encryptedCode;
                });
            info.goodsMap = left;
        }
        done.resolve(Answer(ConfiguredAdd{outcome->allLanded ? BaseApiModel{0, QString()} : failed(), !outcome->landed.isEmpty()}));
    };
    // With nothing to send no callback would ever come, so one settle is made by hand: it answers
    // with success and nothing landed.
    if (quantity <= 0) {
        outcome->waiting = 1;
        settle();
        return done.future();
    }
    for (qint64 unit = 0; unit < quantity; ++unit) {
        SaleDouyinVerifyCertificatePrepareItem entry;
        for (const SaleDouyinVerifyCertificatePrepareItem& c : unbound)
            if (c.goodsId == goodsDetail.id && !bound.contains(c.certificateId)) {
                entry = c;
                break;
            }
        // Takes the chosen certificate out of the working copy before the next unit looks for one.
        unbound.removeIf([&](const SaleDouyinVerifyCertificatePrepareItem& c) {
            return c.certificateId == entry.certificateId && c.goodsId == entry.goodsId;
        });
        // The certificate's code goes into the salt, which gives units with different certificates
        // identities of their own.
        const UuidMd5CalcRes digest = GoodsUtils::uuidMd5Calculator(
            fixedGoodsCart, optionalGoodsCart, entry.encryptedCode + u'_' + QString::number(tiktokVerifyInfo.certificateId),
            storeId, userId, ids.uuid, md5Options);
        TiktokVerifySelectedCoupon coupon;
        coupon.md5 = digest.md5;
        coupon.skuId = entry.skuId;
        coupon.title = tiktokVerifyInfo.title;
        coupon.verifyToken = tiktokVerifyInfo.verifyToken;
        coupon.encryptedCode = entry.encryptedCode;
        coupon.certificateId = entry.certificateId;
        coupon.couponNo = tiktokVerifyInfo.couponNo.value_or(QString());
        coupon.isOld = 0;
        // Each unit gets its own copy, so its coupon neither touches goodsDetail nor shows up on
        // the next unit.
        GoodsDetailModel goods = goodsDetail;
        goods.selectedTiktokCoupon = coupon;
        Json::Object unitReq = req;
        // The request was built for the whole quantity under one identity. These fields are
        // replaced by the unit's own, with a num of 1.
        setKey(unitReq, QStringLiteral("md5"), Json(digest.md5));
        setKey(unitReq, QStringLiteral("uuidStrForMd5"), Json(digest.uuidStrForMd5));
        setKey(unitReq, QStringLiteral("randomSalt"), Json(digest.randomSalt));
        setKey(unitReq, QStringLiteral("num"), Json(qint64(1)));
        // The next unit does not wait for this answer, so answers may come in any order; each one
        // records its own certificate.
        addToShoppingBagFutureGenerate(goods, unitReq, digest, ids).then(this, [outcome, entry, settle](const BaseApiModel& r) {
            if (r.code == 0) outcome->landed << entry;
            else outcome->allLanded = false;
            settle();
        });
    }
    return done.future();
}

Future<std::optional<BaseApiModel>> CheckStandNotifier::quickAddToShoppingBag(AddToBagOptions o) {
    // Both tests are needed. Between the end of one add and the start of the next waiting one
    // addingToBag is false, and a new tap would overtake those in the queue.
    if (!addingToBag && queuedQuickAdds_.isEmpty()) return handleAddToShoppingBag(std::move(o));
    // A snapshot of what was tapped, because loading the next goods overwrites goodsDetail and
    // resets count and weight before this add gets its turn.
    QueuedQuickAdd next{goodsDetail, cateIds, goodsCount, goodsWeight, std::move(o), {}};
    Future<std::optional<BaseApiModel>> out = next.done.future();
    queuedQuickAdds_ << std::move(next);
    return out;
}

void CheckStandNotifier::runQueuedQuickAdd() {
    // May be called when there is nothing to do, or when another add has started since it was
    // scheduled; both end here.
    if (addingToBag || queuedQuickAdds_.isEmpty()) return;
    QueuedQuickAdd next = queuedQuickAdds_.takeFirst();
    goodsDetail = next.goods;
    cateIds = next.cateIds;
    goodsCount = next.count;
    goodsWeight = next.weight;
    // The price is not part of the snapshot, so it is worked out again for the goods just put
    // back.
    handleSelectedPricesCalc();
    const Promise<std::optional<BaseApiModel>> done = next.done;
    QPointer<CheckStandNotifier> self(this);
    handleAddToShoppingBag(next.options).then(this, [self, done](const std::optional<BaseApiModel>& r) {
        done.resolve(r);
        // A refused add never ran, so nothing else starts the next one.
        if (self && !self->addingToBag) self->runQueuedQuickAdd();
    });
}

// Runs the checks, then empties the bag for Pay Now, then sends. An empty answer means the add was
// refused before sending; an answer with a code tells how the sending ended. At most one add runs
// at a time.
Future<std::optional<BaseApiModel>> CheckStandNotifier::handleAddToShoppingBag(AddToBagOptions o) {
    using Answer = std::optional<BaseApiModel>;
    auto call = [cb = o.cb](const BaseApiModel& r) {
        if (cb) cb(r);
    };
    auto refuse = [] { return Future<Answer>::ready(std::nullopt); };

    if (addingToBag) {
        call(failed());
        return refuse();
    }
    // Pay Now empties the bag for the goods alone. The bag looks empty while
    // a saved one waits for the menu: that one comes back first, and Pay Now
    // leaves it be, or the sale it holds would go unpaid and unsaved.
    if (o.immediateCash && menuDatabase && menuDatabase->savedCartWaiting()) {
        menuDatabase->takeSavedCartNow();
        if (!menuDatabase->cartInfo().list.isEmpty()) {
            addRefusal(t().checkstand.feedback.savedBagBeforePayNow);
            // The saved lines are back in the database, and the list on screen has to be read
            // again to show them.
            shoppingBagListGet();
            call(failed());
            return refuse();
        }
    }
    // These two are read from goodsDetail as well as from the request, so they are set before the
    // goods are handed on.
    goodsDetail.isTempGoods = o.isTempGoods;
    goodsDetail.printerId = o.printerId;
    if (goodsDetail.hasSpec == 1 && goodsDetail.spec.value_or(QList<GoodsDetailSpecData>{}).isEmpty()) {
        addRefusal(t().checkstand.goodsPanel.allSpecsDisabled);
        return refuse();
    }
    // With every spec sold out none is chosen, and the line would be of no
    // spec at no price: the goods is out of stock (the stock check lets a
    // spec it cannot find pass). Before Pay Now empties the bag for it.
    if (goodsDetail.hasSpec == 1 && goodsDetail.isSoldOut == true) {
        addRefusal(t().services.menuDatabase.goodsOutOfStock(goodsDetail.name));
        call(failed());
        return refuse();
    }
    // At least one unit must be left on the coupon. With goodsAdd off this is not asked, since no
    // unit is taken then.
    if (o.goodsAdd && goodsPanelKey == kTiktokPanel && tiktokVerifyInfo.couponNum < 1) {
        addRefusal(t().checkstand.feedback.noAvailableTiktokCoupon);
        return refuse();
    }
    if (o.goodsAdd && goodsPanelKey == kMeituanPanel && meituanVerifyInfo.couponNum < 1) {
        addRefusal(t().checkstand.feedback.noAvailableMeituanCoupon);
        return refuse();
    }
    if (goodsDetail.type == 1) {
        // A fixed part cannot be swapped out by leaving it, so a single sold-out one stops the
        // whole set meal.
        for (const SetMealSelectedInfo& p : fixedGoodsCart)
            if (p.isSoldOut == true) {
                addRefusal(t().checkstand.feedback.setMealSoldOut(p.goodsName.value_or(QString())));
                call(failed());
                return refuse();
            }
        // The first group whose rule is not met is named in the message; the others wait for the
        // next try.
        for (const OptionalGroupStatus& g : optionalGroupStatus)
            if (!g.status) {
                addRefusal(t().checkstand.feedback.setMealRuleIncomplete(g.name));
                call(failed());
                return refuse();
            }
    }
    if (goodsDetail.id != -100 && !checkRequiredIngredientsStatus(goodsDetail)) {
        call(failed());
        return refuse();
    }

    // Set only after the checks above, so their refusals need not clear it. From here on every
    // answer of sendConfiguredGoods clears it, an empty one included.
    addingToBag = true;
    QPointer<CheckStandNotifier> self(this);
    Promise<Answer> done;
    // Kept as a closure because Pay Now may start it only after the bag has been emptied, while a
    // plain add starts it right away.
    auto run = [self, o, call, done] {
        if (!self) return done.resolve(Answer(failed()));
        self->sendConfiguredGoods(o).then(self, [self, o, call, done](const std::optional<ConfiguredAdd>& sent) {
            if (self) {
                // Cleared before the callback below is called, so that the callback can start
                // another add.
                self->addingToBag = false;
                // A quick add that came meanwhile goes next, once this one has told its end.
                if (!self->queuedQuickAdds_.isEmpty())
                    QTimer::singleShot(0, self, [self] {
                        if (self) self->runQueuedQuickAdd();
                    });
            }
            if (!sent) {
                call(failed());
                return done.resolve(std::nullopt);
            }
            const Answer r = sent->result;
            // Douyin units that landed are lines whether or not their siblings did.
            if (sent->landed && self) {
                // Something is in the bag now, so the list is read again. A callback takes over
                // what follows; without one the current page is closed, unless noBack asks for it
                // to stay.
                self->shoppingBagListGet();
                if (o.cb) {
                    o.cb(*r);
                } else if (!o.noBack) {
                    if (auto* nav = Global::navigator()) nav->pop();
                }
                // Only after something landed: a set meal that failed keeps its chosen parts, so
                // the cashier can try again without choosing anew.
                self->setMealParamsClear();
            } else {
                // The page stays open, and only the callback hears of the failure.
                call(*r);
            }
            done.resolve(r);
        });
    };
    if (o.immediateCash) {
        cartGoodsEmpty().then(this, [self, run](const Result<BaseApiModel>&) {
            // The counts belonged to the lines of the old bag, and would otherwise limit the new
            // sale by goods that are no longer in it.
            if (self) self->goodsLimitBuyInfo = GoodsLimitBuyInfoInterface{};
            run();
        });
    } else {
        run();
    }
    return done.future();
}

}  // namespace kelo
