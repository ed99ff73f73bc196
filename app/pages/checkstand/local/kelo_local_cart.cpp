// The local cart of the menu cache: lines built and priced on the terminal,
// merged by md5, totals, the saved form and the copy the bag reads.
#include "pages/checkstand/local/kelo_menu_database.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/cart_cents.h"
#include "pages/checkstand/local/goods_utils.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/preference_store.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcLocalCart, "kelo.checkstand.cart")

namespace kelo {

namespace {

qint64 reqInt(const Json::Object& req, QStringView key, qint64 fallback = 0) {
    for (const auto& [k, v] : req)
        if (k == key) return v.isNumber() ? v.toInt() : fallback;
    return fallback;
}

double reqReal(const Json::Object& req, QStringView key, double fallback = 0) {
    for (const auto& [k, v] : req)
        if (k == key) return v.isNumber() ? v.toReal() : fallback;
    return fallback;
}

const Json* reqFind(const Json::Object& req, QStringView key) {
    for (const auto& [k, v] : req)
        if (k == key) return &v;
    return nullptr;
}

void reqSet(Json::Object& req, const QString& key, Json value) {
    for (auto& [k, v] : req)
        if (k == key) {
            v = std::move(value);
            return;
        }
    req.emplace_back(key, std::move(value));
}

void toast(const QString& text) {
    if (auto* nav = Global::navigator()) nav->showToast(text);
}

const GoodsDetailSpecData* specById(const GoodsDetailModel& g, qint64 specId) {
    if (!g.spec) return nullptr;
    for (const GoodsDetailSpecData& s : *g.spec)
        if (s.specId == specId) return &s;
    return nullptr;
}

bool isWeighed(const GoodsDetailModel& g) { return g.type == 2; }

// The saved cart and the preference store's writer. The cart is handed to the
// store after every change and its text is made on the writer thread; while
// the writer is busy with an earlier one, the handed cart waits and shares
// the cart's lines, so the next change would copy every line of them. A
// change first takes the waiting cart back (a newer one follows at its end),
// so the lines are copied only when the writer is making that very text.
struct CartSaveSnapshot {
    std::mutex mutex;
    std::optional<CartListModel> cart;  // none once taken by its text's maker or taken back
    quint64 number = 0;
};

// The text of the newest cart whose text was made: what a maker whose cart
// was taken back gives (a newer cart follows it to the disk), so the file
// never holds less than it held.
struct CartSaveLastText {
    std::mutex mutex;
    QString text;
    quint64 number = 0;
};

// What the cart of one menu cache handed to the store: kept beside the menu
// cache, as a child of it.
class CartSaves : public QObject {
public:
    explicit CartSaves(QObject* parent) : QObject(parent) {}
    std::shared_ptr<CartSaveSnapshot> waiting;
    std::shared_ptr<CartSaveLastText> lastText = std::make_shared<CartSaveLastText>();
    quint64 handed = 0;
};

CartSaves& cartSavesOf(QObject* menu) {
    for (QObject* child : menu->children())
        if (auto* saves = dynamic_cast<CartSaves*>(child)) return *saves;
    return *new CartSaves(menu);
}

// Takes the waiting cart back when its text is not being made; true when it
// was.
bool takeBackWaitingCartSave(CartSaves& saves) {
    if (!saves.waiting) return false;
    std::lock_guard lock(saves.waiting->mutex);
    const bool waited = saves.waiting->cart.has_value();
    saves.waiting->cart.reset();
    return waited;
}

// Takes the waiting cart back for one change of the lines (an add, a count
// change, a removal); when the change hands no newer cart after all, the
// cart is handed again at the end of the scope.
template <typename HandAgain>
auto takeBackForChange(CartSaves& saves, HandAgain handAgain) {
    return qScopeGuard([&saves, handed = saves.handed, took = takeBackWaitingCartSave(saves), handAgain] {
        if (took && saves.handed == handed) handAgain();
    });
}

// A sale is named when its first line comes and ends when the cart is
// emptied: the same lines put in again after that are another sale.
void nameCartSale(CartListModel& cart, const std::optional<QString>& current) {
    if (cart.list.isEmpty())
        cart.saleId.reset();
    else if (!current.value_or(QString()).isEmpty())
        cart.saleId = current;
    else
        cart.saleId = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

// What one line adds to the totals' sums, in cents: the operands the walk
// of cartPriceInfoUpdate adds for it, each checked to be a whole number of
// cents.
struct KeloMenuDatabase::LineCents {
    bool exact = true;
    qint64 count = 0;
    qint64 pack = 0;
    qint64 goods = 0;
    qint64 reductions = 0;
    qint64 notJoin = 0;
    qint64 magnitude = 0;
    void take(double v, qint64& into) {
        qint64 cents = 0;
        if (!cart_cents::of(v, cents) || !cart_cents::fits(cents)) {
            exact = false;
            return;
        }
        into += cents;
        magnitude += cents < 0 ? -cents : cents;
    }
};

KeloMenuDatabase::LineCents KeloMenuDatabase::lineCentsOf(const GoodsCartStruct& line) {
    LineCents c;
    c.count = line.number;
    c.take(cartMultiFixed2(cartFinite(line.packPrice), line.number), c.pack);
    c.take(cartFinite(line.totalPrice), c.goods);
    const double cashDiscount = line.cashDiscountPrice.value_or(0);
    if (cashDiscount > 0) c.take(cashDiscount, c.reductions);
    if (line.limitedTimeDiscount && line.limitedTimeDiscount->join) {
        const double off = cartSubtFixed2(cartFinite(line.originalPrice), cartFinite(line.limitedTimeDiscount->discountPrice));
        c.take(cartMultiFixed2(off, line.goodsType == 2 ? line.weightValue : double(line.number)), c.reductions);
    }
    c.take(cartMultiFixed2(cartFinite(line.notJoinDiscountPrice), line.number), c.notJoin);
    return c;
}

qsizetype KeloMenuDatabase::firstLineOfMd5(const QString& md5) {
    const QList<GoodsCartStruct>& lines = cartInfo_.list;  // const: a shared list would be copied
    const qsizetype n = lines.size();
    if (md5PlacesKnown_) {
        const auto it = md5FromEnd_.constFind(md5);
        if (it == md5FromEnd_.cend()) return -1;
        const qsizetype at = n - 1 - *it;
        if (at >= 0 && at < n && lines[at].md5 == md5) return at;
    }
    // Read from the end, so the first line of an md5 is the one kept.
    md5FromEnd_.clear();
    md5FromEnd_.reserve(n);
    for (qsizetype i = n - 1; i >= 0; --i) md5FromEnd_.insert(lines[i].md5, n - 1 - i);
    md5PlacesKnown_ = true;
    const auto it = md5FromEnd_.constFind(md5);
    return it == md5FromEnd_.cend() ? -1 : n - 1 - *it;
}

// sign 1 adds the line, -1 takes it out. A line whose amounts are not all
// whole cents, or sums that could pass the cents' limit, forget the sums.
void KeloMenuDatabase::cartSumsAdd(const LineCents& line, int sign) {
    CartSums& s = cartSums_;
    if (!s.known) return;
    if (!line.exact || s.magnitude + line.magnitude >= cart_cents::kLimit) {
        s.known = false;
        return;
    }
    s.count += sign * line.count;
    s.pack += sign * line.pack;
    s.goods += sign * line.goods;
    s.reductions += sign * line.reductions;
    s.notJoin += sign * line.notJoin;
    // Kept as the bound of every partial sum, taken out or not.
    s.magnitude += line.magnitude;
}

QString KeloMenuDatabase::cartPreferenceKey() const {
    return u"KELO_LOCALIZE_CARTINFO_" + QString::number(brandId_) + u'&' + QString::number(storeId_);
}

void KeloMenuDatabase::restoreSavedCart() {
    cartRead_ = true;
    readSavedLostSale();
    if (!prefs_) return;
    const std::optional<QString> text = prefs_->getString(cartPreferenceKey());
    if (!text || text->isEmpty()) return;
    {
        CartSaveLastText& last = *cartSavesOf(this).lastText;
        std::lock_guard lock(last.mutex);
        if (last.number == 0) last.text = *text;
    }
    auto json = Json::parse(text->toUtf8());
    auto cart = json ? CartListModel::fromJson(*json) : Result<CartListModel>(json.error());
    if (!cart) {
        qCDebug(lcLocalCart).noquote() << "the saved cart does not read:" << cart.error().message;
        return;
    }
    cartInfo_ = std::move(*cart);
    forgetCartSums();
    cartPriceInfoUpdate();
}

bool KeloMenuDatabase::localizeGoodsStockCheck(const Json::Object& req) {
    const GoodsDetailModel* g = goodsDetail(channel_, reqInt(req, u"goodsId"));
    if (!g || !g->spec) return true;
    const qint64 specId = reqInt(req, u"specId");
    const double qty = isWeighed(*g) ? reqReal(req, u"weightValue") : double(reqInt(req, u"num"));
    const double already = reqReal(req, u"number");
    const GoodsDetailSpecData* found = specById(*g, specId);
    const GoodsDetailSpecData& s = found ? *found : GoodsUtils::pureGoodsDetailSpecData();
    if (!(s.stock >= qty + already || s.stockType == 0)) {
        const bool named = s.name && !s.name->isEmpty();
        toast(named ? t().services.menuDatabase.goodsSpecOutOfStock(g->name, *s.name)
                    : t().services.menuDatabase.goodsOutOfStock(g->name));
        return false;
    }
    if (!g->isSetMeal()) return true;
    for (QStringView key : {u"fixedGoodsCart", u"optionalGoodsCart"}) {
        const Json* parts = reqFind(req, key);
        if (!parts || !parts->isArray()) continue;
        for (const Json& part : parts->toArray()) {
            if (!part.isObject()) continue;
            const Json::Object& p = part.toObject();
            const qint64 goodsId = reqInt(p, u"goodsId");
            if (goodsId == 0) continue;
            const GoodsDetailModel* pg = goodsDetail(channel_, goodsId);
            if (!pg) continue;
            const GoodsDetailSpecData* ps = specById(*pg, reqInt(p, u"specId"));
            if (!ps) continue;
            const double need = double(reqInt(p, u"num")) + already;
            if (ps->stock >= need || ps->stockType == 0) continue;
            const bool named = ps->name && !ps->name->isEmpty();
            toast(named ? t().services.menuDatabase.setMealGoodsSpecOutOfStock(pg->name, *ps->name)
                        : t().services.menuDatabase.setMealGoodsOutOfStock(pg->name));
            return false;
        }
    }
    return true;
}

Result<AddCartPrice> KeloMenuDatabase::addCartPriceCalc(double qty, const GoodsDetailModel& goods,
                                                        const QList<GoodsCartExtra>& addOns, qint64 specId,
                                                        bool isSetMeal,
                                                        const QList<SetMealSelectedInfo>& setMealList) const {
    AddCartPrice out;
    if (goods.hasSpec == 1) {
        const GoodsDetailSpecData* s = specById(goods, specId);
        out.matchedSpec = s ? *s : GoodsUtils::pureGoodsDetailSpecData();
    } else {
        if (!goods.spec || goods.spec->isEmpty())
            return Error::argument(u"goods " + QString::number(goods.id) + u" has no spec to price");
        out.matchedSpec = goods.spec->first();
    }
    double a = 0;
    for (const GoodsCartExtra& e : addOns)
        a = cartFixed2(Decimal::add(a, cartFixed2(Decimal::multi(cartFinite(e.price.value_or(0)), e.number))));
    out.ingredientPrice = cartNum(DecimalMethod::add, a, 0);
    double u = isSetMeal ? out.ingredientPrice : cartNum(DecimalMethod::add, out.ingredientPrice, out.matchedSpec.price);
    u = cartNum(DecimalMethod::add, u, goods.priceMarkup.value_or(0));
    for (const SetMealSelectedInfo& part : setMealList) {
        u = cartFixed2(Decimal::add(u, cartFixed2(Decimal::multi(cartFinite(part.priceMarkup.value_or(0)), part.number))));
        const GoodsDetailModel* pg = goodsDetail(channel_, part.goodsId);
        if (!pg) return Error::argument(u"set-meal part " + QString::number(part.goodsId) + u" has no cached detail");
        const QList<GoodsCartExtra> partAddOns = part.ingredientStruct.value_or(QList<GoodsCartExtra>{});
        auto e = addCartPriceCalc(double(part.number), *pg, partAddOns, part.specId, true);
        if (!e) return e.error();
        u = cartFixed2(Decimal::add(u, e->unitPrice));
        for (const GoodsCartExtra& x : partAddOns)
            out.ingredientPrice = cartFixed2(Decimal::add(out.ingredientPrice, cartFinite(x.price.value_or(0))));
    }
    out.unitPrice = u;
    out.totalPrice = cartNum(DecimalMethod::multi, u, qty);
    return out;
}

Result<GoodsCartStruct> KeloMenuDatabase::localizeNewGoodsToCart(const GoodsDetailModel& goods, const QString& md5,
                                                                 const QList<SetMealSelectedInfo>& optionalParts,
                                                                 const QString& salt, const Json::Object& req,
                                                                 const QList<SetMealSelectedInfo>& fixedParts,
                                                                 const UuidCalculatorRes& uuid) const {
    const bool custom = goods.isTempGoods == true;
    const double qty = isWeighed(goods) ? reqReal(req, u"weightValue") : double(reqInt(req, u"num"));
    QList<SetMealSelectedInfo> parts;
    if (!custom) parts << optionalParts << fixedParts;
    auto p = addCartPriceCalc(qty, goods, uuid.ingredientStruct, reqInt(req, u"specId"), false, parts);
    if (!p) return p.error();
    const GoodsDetailSpecData& s = p->matchedSpec;

    const GoodsListStruct* tile = nullptr;
    if (const GoodsAndCateInterface* list = goodsList(channel_); list && list->data)
        for (const GoodsListStruct& g : list->data->list)
            if (g.id == goods.id) {
                tile = &g;
                break;
            }
    const qint64 t = std::max(QDateTime::currentMSecsSinceEpoch() * 1000, lastLineId_ + 1);
    lastLineId_ = t;
    const Json* uuidText = reqFind(req, u"uuid");
    const QString lineUuid = uuidText && uuidText->isString() ? uuidText->toString() : uuid.uuid;

    GoodsCartStruct line;
    line.attrStruct = uuid.attrStruct;
    line.ingredientStruct = uuid.ingredientStruct;
    line.goodsId = goods.id;
    line.goodsName = goods.name;
    line.goodsType = goods.type.value_or(0);
    line.goodsThumb = tile ? tile->thumb.get() : QString();
    line.id = t;
    line.ingredientPrice = p->ingredientPrice;
    line.unitPrice = p->unitPrice;
    line.totalPrice = p->totalPrice;
    line.limitedTimeDiscount = s.limitedTimeDiscount;
    line.number = reqInt(req, u"num");
    line.weightValue = reqReal(req, u"weightValue");
    line.weightUnit = reqInt(req, u"weightUnit", 3);
    line.originalPrice = s.price;
    line.packPrice = s.packingFee;
    line.specId = reqInt(req, u"specId");
    line.specName = s.name.value_or(QString());
    line.stock = s.stock;
    line.stockType = s.stockType;
    line.storeId = lineUuid.section(u':', 0, 0).toLongLong();
    line.uuid = lineUuid;
    line.md5 = md5;
    line.randomSalt = salt;
    line.reqParams = req;
    line.unit = custom ? goods.unit : (tile ? tile->unit : QString());
    line.printerId = goods.printerId;
    line.isTempGoods = goods.isTempGoods;
    if (const Json* w = reqFind(req, u"waitCall"); w && w->isNumber()) line.waitCall = w->toInt();
    line.notJoinDiscountPrice = reqReal(req, u"notJoinDiscountPrice");
    if (goods.selectedDiscount && goods.selectedDiscount->id >= 0) {
        AssistantCashierDiscountJoinGoods entry;
        entry.cashierDiscountId = goods.selectedDiscount->id;
        entry.discountType = goods.selectedDiscount->discountType;
        entry.discountValue = goods.selectedDiscount->discountValue;
        entry.goodsNum = isWeighed(goods) ? 1 : reqInt(req, u"num");
        entry.md5 = md5;
        entry.selectedDiscount = goods.selectedDiscount;
        line.goodsCashDiscountInfo = entry;
    }
    line.tiktokCouponInfo = goods.selectedTiktokCoupon;
    if (goods.id == -100 || custom) line.goodsThumb = GoodsUtils::defaultGoodsThumb();

    if (goods.isSetMeal() && !custom) {
        QList<GoodsCartStruct> partLines;
        double packSum = 0.0;
        qint64 nextId = t;
        for (const SetMealSelectedInfo& part : parts) {
            const GoodsDetailModel* g = goodsDetail(channel_, part.goodsId);
            if (!g) return Error::argument(u"set-meal part " + QString::number(part.goodsId) + u" has no cached detail");
            const QList<GoodsCartExtra> addOns = part.ingredientStruct.value_or(QList<GoodsCartExtra>{});
            auto q = addCartPriceCalc(double(part.number), *g, addOns, part.specId);
            if (!q) return q.error();
            const GoodsDetailSpecData& r = q->matchedSpec;
            if (part.additionalPackingCharges == true) packSum += r.packingFee;
            GoodsCartStruct pl;
            pl.attrStruct = part.attrStruct;
            pl.ingredientStruct = part.ingredientStruct;
            pl.number = part.number;
            pl.specId = part.specId;
            pl.uuid = part.uuid;
            pl.goodsId = g->id;
            pl.goodsName = g->name;
            pl.goodsType = g->type.value_or(0);
            pl.goodsThumb = g->thumbs && !g->thumbs->isEmpty() ? g->thumbs->first() : QString();
            pl.ingredientPrice = q->ingredientPrice;
            pl.unitPrice = q->unitPrice;
            pl.totalPrice = q->totalPrice;
            pl.originalPrice = r.price;
            pl.packPrice = r.packingFee;
            pl.specName = r.name.value_or(QString());
            pl.stock = r.stock;
            pl.stockType = r.stockType;
            pl.storeId = line.storeId;
            pl.id = ++nextId;
            pl.optionalId = part.combineId;
            pl.collocationType = part.combineId.value_or(0) < 1 ? 1 : 2;
            pl.weightUnit = 3;
            partLines.append(pl);
        }
        lastLineId_ = nextId;
        line.subCartItem = partLines;
        line.packPrice = cartNum(DecimalMethod::add, s.packingFee, packSum);
    }
    return line;
}

Result<BaseApiModelEx<QString>> KeloMenuDatabase::localizeGoodsAddToCart(
    const GoodsDetailModel& goods, const QString& md5, const QList<SetMealSelectedInfo>& optionalParts,
    const QString& salt, const Json::Object& req, const QList<SetMealSelectedInfo>& fixedParts,
    const UuidCalculatorRes& uuid) {
    // A saved cart still waiting for the menu is read before the add.
    takeSavedCartNow();
    // The cart waiting for the writer is taken back before the lines are
    // touched; when the add changes nothing after all, it is handed again.
    const auto takeBack = takeBackForChange(cartSavesOf(this), [this] { cacheMenuCartData(); });
    // Build first: a goods that cannot be priced changes nothing.
    std::optional<qsizetype> merge;
    if (!isWeighed(goods))
        if (const qsizetype at = firstLineOfMd5(md5); at >= 0) merge = at;
    std::optional<GoodsCartStruct> fresh;
    if (!merge) {
        auto line = localizeNewGoodsToCart(goods, md5, optionalParts, salt, req, fixedParts, uuid);
        if (!line) return line.error();
        fresh = std::move(*line);
    }
    if (goods.selectedDiscount && goods.selectedDiscount->id >= 0)
        selectedGoodsDiscountSet(*goods.selectedDiscount, isWeighed(goods) ? 1 : reqInt(req, u"num"),
                                 merge ? cartInfo_.list[*merge].md5 : md5);
    if (goods.selectedTiktokCoupon) {
        TiktokVerifySelectedCoupon c = *goods.selectedTiktokCoupon;
        c.md5 = merge ? cartInfo_.list[*merge].md5 : md5;
        tiktokVerifyGoodsMap.emplace_back(c.md5 + u"++++" + QString::number(c.certificateId.value_or(0)), c);
    } else if (goods.selectedMeituanCoupon) {
        AssistantSaleMeituanVerifyReqSelectedCouponInfo c = *goods.selectedMeituanCoupon;
        c.goodsNum = reqInt(req, u"num");
        const QString key = merge ? cartInfo_.list[*merge].md5 : md5;
        bool replaced = false;
        for (auto& [k, v] : meituanVerifyGoodsMap)
            if (k == key) {
                v.goodsNum = v.goodsNum.value_or(0) + c.goodsNum.value_or(0);
                replaced = true;
            }
        if (!replaced) meituanVerifyGoodsMap.emplace_back(key, c);
    }
    BaseApiModelEx<QString> answer;
    cartRead_ = true;
    if (merge) {
        GoodsCartStruct& line = cartInfo_.list[*merge];
        const LineCents before = lineCentsOf(line);
        const qint64 n = reqInt(req, u"num");
        line.number += n;
        line.totalPrice = cartNum(DecimalMethod::add, line.totalPrice, cartNum(DecimalMethod::multi, line.unitPrice, n));
        Json::Object lineReq = line.reqParams.value_or(Json::Object{});
        reqSet(lineReq, QStringLiteral("num"), Json(reqInt(lineReq, u"num") + n));
        const Json* wait = reqFind(req, u"waitCall");
        if (wait && wait->isNumber()) {
            line.waitCall = wait->toInt();
            reqSet(lineReq, QStringLiteral("waitCall"), *wait);
        } else {
            line.waitCall.reset();
            std::erase_if(lineReq, [](const auto& kv) { return kv.first == u"waitCall"; });
        }
        line.reqParams = std::move(lineReq);
        if (const auto entries = selectedGoodsDiscountGet(line.md5); !entries.isEmpty())
            line.cashDiscountPrice = goodsCashDiscountPriceCalc(entries, line.unitPrice);
        cartSumsAdd(before, -1);
        cartSumsAdd(lineCentsOf(line), 1);
        answer.data = line.randomSalt;
    } else {
        if (const auto entries = selectedGoodsDiscountGet(fresh->md5); !entries.isEmpty())
            fresh->cashDiscountPrice = goodsCashDiscountPriceCalc(entries, fresh->unitPrice);
        cartSumsAdd(lineCentsOf(*fresh), 1);
        // The new line is the first of its md5, its place from the end the
        // count of the lines before it came.
        if (md5PlacesKnown_) md5FromEnd_.insert(fresh->md5, cartInfo_.list.size());
        cartInfo_.list.prepend(std::move(*fresh));
    }
    cartPriceInfoUpdate();
    return answer;
}

BaseApiModel KeloMenuDatabase::keloCartGoodsCountChange(const std::optional<AssistantCashierDiscountJoinGoods>& entry,
                                                        qint64 position, const QString& md5, double change,
                                                        bool hasThirdCoupon) {
    takeSavedCartNow();
    const auto takeBack = takeBackForChange(cartSavesOf(this), [this] { cacheMenuCartData(); });
    cartRead_ = true;
    QList<GoodsCartStruct>& list = cartInfo_.list;
    qsizetype at = firstLineOfMd5(md5);
    if (at < 0 && position >= 0 && position < list.size()) at = position;
    if (at >= 0) {
        GoodsCartStruct& line = list[at];
        const LineCents before = lineCentsOf(line);
        Json::Object req = line.reqParams.value_or(Json::Object{});
        if (line.goodsType == 2) {
            line.weightValue += change;
            reqSet(req, QStringLiteral("weightValue"), Json(reqReal(req, u"weightValue") + change));
        } else {
            line.number += qint64(change);
            reqSet(req, QStringLiteral("num"), Json(reqInt(req, u"num") + qint64(change)));
        }
        line.totalPrice = cartNum(DecimalMethod::add, line.totalPrice, cartNum(DecimalMethod::multi, line.unitPrice, change));
        const bool hasEntry =
            entry && entry->cashierDiscountId >= 0 &&
            std::any_of(cashierDiscountJoinGoods.cbegin(), cashierDiscountJoinGoods.cend(), [&](const auto& kv) {
                return kv.first == goodsDiscountKey(md5, entry->cashierDiscountId, entry->discountValue);
            });
        if (hasEntry) {
            // The entry's units follow the line's count; taking exactly all
            // of them drops it.
            selectedGoodsDiscountRemove(entry->cashierDiscountId, entry->discountValue, md5, -qint64(change));
            line.cashDiscountPrice = goodsCashDiscountPriceCalc(selectedGoodsDiscountGet(md5), line.unitPrice);
        } else {
            // Without an item discount the line's identity is made anew, so
            // later plain adds of the same goods merge into it.
            line.cashDiscountPrice = 0.0;
            line.goodsCashDiscountInfo.reset();
            if (!hasThirdCoupon) line.randomSalt.clear();
            const Json* forMd5 = reqFind(req, u"uuidStrForMd5");
            GoodsUtils::Md5Options o;
            if (forMd5 && forMd5->isString()) o.uuidStrForMd5 = forMd5->toString();
            const UuidMd5CalcRes id = GoodsUtils::uuidMd5Calculator({}, {}, line.randomSalt, storeId_, uId_, line.uuid, o);
            if (id.md5 != line.md5) md5PlacesKnown_ = false;
            line.md5 = id.md5;
            reqSet(req, QStringLiteral("md5"), Json(id.md5));
            reqSet(req, QStringLiteral("randomSalt"), Json(id.randomSalt));
        }
        line.reqParams = std::move(req);
        cartSumsAdd(before, -1);
        cartSumsAdd(lineCentsOf(line), 1);
        if (!(line.weightValue > 0) && line.number < 1) {
            const qint64 lineId = line.id;
            return keloCartGoodsRemove(lineId, at, entry);
        }
    }
    cartPriceInfoUpdate();
    return BaseApiModel{0, QString()};
}

BaseApiModel KeloMenuDatabase::keloCartGoodsRemove(qint64 id, qint64 position,
                                                   const std::optional<AssistantCashierDiscountJoinGoods>& entry) {
    takeSavedCartNow();
    const auto takeBack = takeBackForChange(cartSavesOf(this), [this] { cacheMenuCartData(); });
    cartRead_ = true;
    QList<GoodsCartStruct>& list = cartInfo_.list;
    QList<qsizetype> withId;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == id) withId.append(i);
    const bool inRange = position >= 0 && position < list.size();
    qsizetype at = -1;
    if (withId.size() == 1) at = withId.first();
    else if (withId.size() > 1) at = inRange && list[position].id == id ? position : withId.first();
    else if (inRange) at = position;
    const QString removedMd5 = at >= 0 && !withId.isEmpty() ? list[at].md5 : QString();
    if (at >= 0) {
        cartSumsAdd(lineCentsOf(list[at]), -1);
        list.removeAt(at);
        md5PlacesKnown_ = false;
    }
    selectedGoodsDiscountRemove(entry ? entry->cashierDiscountId : 0, entry ? entry->discountValue : 0, removedMd5);
    QTimer::singleShot(orderDiscountResetDelay, this, [this] {
        if (cartInfo_.list.isEmpty()) cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    });
    cartPriceInfoUpdate();
    return BaseApiModel{0, QString()};
}

BaseApiModel KeloMenuDatabase::keloCartClear(bool keepDiscounts) {
    takeSavedCartNow();
    cartRead_ = true;
    cartInfo_.list.clear();
    cartSums_ = {};
    cartSums_.known = true;
    md5FromEnd_.clear();
    md5PlacesKnown_ = true;
    if (!keepDiscounts) {
        cashierDiscountJoinGoods.clear();
        cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    }
    cartPriceInfoUpdate();
    return BaseApiModel{0, QString()};
}

namespace {

// What the totals read of a line, side by side.
struct LineAmounts {
    qint64 number;
    double packPrice;
    double totalPrice;
    double cashDiscountPrice;
    double limitedQuantity;
    double originalPrice;
    double limitedPrice;
    double notJoinPrice;
    bool limited;
};

// Asks for the cache lines of what the totals read of a line.
void prefetchAmounts(const GoodsCartStruct& line) {
    __builtin_prefetch(&line.number);
    __builtin_prefetch(&line.packPrice);
    __builtin_prefetch(&line.totalPrice);
    __builtin_prefetch(&line.cashDiscountPrice);
    __builtin_prefetch(&line.goodsType);
    __builtin_prefetch(&line.weightValue);
    __builtin_prefetch(&line.originalPrice);
    __builtin_prefetch(&line.limitedTimeDiscount);
    __builtin_prefetch(&line.notJoinDiscountPrice);
}

// Calls `sum` with what the totals read of each line, in list order. The
// amounts are read from the lines first and summed after: a line is large
// and its amounts lie apart, so in a long cart nearly every read waits for
// memory. Read in a loop of their own, those waits overlap instead of each
// standing between two sums. They are read a block of lines at a time into
// a buffer on the stack: one buffer for the whole cart was 128 KB at 2,000
// lines, which the allocator took from the system and gave back on every
// update, faulting its pages in each time.
template <typename Sum>
void forEachLineAmounts(const QList<GoodsCartStruct>& lines, Sum&& sum) {
    constexpr qsizetype kBlock = 128;
    LineAmounts amounts[kBlock];
    for (qsizetype from = 0; from < lines.size(); from += kBlock) {
        const qsizetype n = std::min(kBlock, lines.size() - from);
        for (qsizetype i = 0; i < n; ++i) {
            const GoodsCartStruct& line = lines[from + i];
            const bool limited = line.limitedTimeDiscount && line.limitedTimeDiscount->join;
            amounts[i] = {line.number,
                          line.packPrice,
                          line.totalPrice,
                          line.cashDiscountPrice.value_or(0),
                          line.goodsType == 2 ? line.weightValue : double(line.number),
                          line.originalPrice,
                          limited ? line.limitedTimeDiscount->discountPrice : 0.0,
                          line.notJoinDiscountPrice,
                          limited};
        }
        // The next block's amounts are fetched while this one is summed,
        // so a long cart's lines are in the cache when they are read.
        const qsizetype ahead = std::min(kBlock, lines.size() - from - n);
        const GoodsCartStruct* next = lines.constData() + from + n;
        for (qsizetype i = 0; i < n; ++i) {
            if (i < ahead) prefetchAmounts(next[i]);
            sum(amounts[i]);
        }
    }
}

}  // namespace

void KeloMenuDatabase::cartPriceInfoUpdate() {
    qint64 c = 0;
    double pack = 0, goods = 0, reductions = 0;
    const QList<GoodsCartStruct>& lines = cartInfo_.list;  // const: a shared list would be copied
    if (!cartSums_.known) {
        // Walked in whole cents: the sums the next taps keep, whose amounts
        // are then the same in any order.
        LineCents all;
        forEachLineAmounts(lines, [&](const LineAmounts& line) {
            all.count += line.number;
            all.take(cartMultiFixed2(cartFinite(line.packPrice), line.number), all.pack);
            all.take(cartFinite(line.totalPrice), all.goods);
            if (line.cashDiscountPrice > 0) all.take(line.cashDiscountPrice, all.reductions);
            if (line.limited) {
                const double off = cartSubtFixed2(cartFinite(line.originalPrice), cartFinite(line.limitedPrice));
                all.take(cartMultiFixed2(off, line.limitedQuantity), all.reductions);
            }
            all.take(cartMultiFixed2(cartFinite(line.notJoinPrice), line.number), all.notJoin);
        });
        cartSums_ = {};
        if (all.exact && all.magnitude < cart_cents::kLimit)
            cartSums_ = {true, all.count, all.pack, all.goods, all.reductions, all.notJoin, all.magnitude};
    }
    if (cartSums_.known) {
        // Every amount is whole cents: a walk rounding step by step gives these.
        c = cartSums_.count;
        pack = orderType_ == 0 ? double(cartSums_.pack) / 100 : 0.0;
        goods = double(cartSums_.goods) / 100;
        reductions = double(cartSums_.reductions) / 100;
    } else {
        // Some amount is not whole cents: each step rounds, in list order.
        CartCentsSum packSum, goodsSum, reductionSum;
        forEachLineAmounts(lines, [&](const LineAmounts& line) {
            c += line.number;
            if (orderType_ == 0) packSum.add(cartMultiFixed2(cartFinite(line.packPrice), line.number));
            goodsSum.add(cartFinite(line.totalPrice));
            if (line.cashDiscountPrice > 0) reductionSum.add(line.cashDiscountPrice);
            if (line.limited) {
                const double off = cartSubtFixed2(cartFinite(line.originalPrice), cartFinite(line.limitedPrice));
                reductionSum.add(cartMultiFixed2(off, line.limitedQuantity));
            }
        });
        pack = packSum.value();
        goods = goodsSum.value();
        reductions = reductionSum.value();
    }
    cartInfo_.count = c;
    cartInfo_.packPrice = pack;
    double total = cartNum(DecimalMethod::subt, cartNum(DecimalMethod::add, goods, pack), reductions);
    const ServiceFeeMap fees = serviceFeeGetFn_ ? serviceFeeGetFn_() : ServiceFeeMap{};
    const double serviceFee = fees.value(QStringLiteral("totalServiceFee"), 0);
    if (serviceFee > 0) total = cartNum(DecimalMethod::add, total, serviceFee);
    cartInfo_.totalPrice = total;
    cartInfo_.preferentialAmount = reductions;
    const double joinableFee = fees.value(QStringLiteral("canJoinOrderDiscountServiceFee"), 0);
    const OrderDiscountTotals withOrderDiscount = orderCashDiscountPriceChange(joinableFee, reductions, total, serviceFee);
    cartInfo_.totalPrice = withOrderDiscount.totalPrice;
    cartInfo_.preferentialAmount = withOrderDiscount.preferentialAmount;
    nameCartSale(cartInfo_, cartInfo_.saleId);
    cacheMenuCartData();
}

Result<void> KeloMenuDatabase::saveCartNow() {
    takeSavedCartNow();
    cartRead_ = true;
    cacheMenuCartData();
    return prefs_ ? prefs_->flush() : Result<void>{};
}

void KeloMenuDatabase::cacheMenuCartData() {
    if (!prefs_ || !cartRead_) return;
    // Saved after every change, written and put on the disk off the UI
    // thread, so a burst of adds waits neither for the text nor for the disk.
    // The lines are shared with the handed cart until its text is made or
    // the next change of the lines takes it back (see CartSaves).
    CartSaves& saves = cartSavesOf(this);
    auto snapshot = std::make_shared<CartSaveSnapshot>();
    snapshot->cart = cartInfo_;
    snapshot->number = ++saves.handed;
    saves.waiting = snapshot;
    prefs_->setStringInBackground(cartPreferenceKey(), [snapshot, last = saves.lastText] {
        std::optional<CartListModel> cart;
        {
            std::lock_guard lock(snapshot->mutex);
            cart.swap(snapshot->cart);
        }
        if (!cart) {
            std::lock_guard lock(last->mutex);
            return last->text;
        }
        QString text = QString::fromUtf8(json::toText(*cart));
        cart.reset();
        std::lock_guard lock(last->mutex);
        if (snapshot->number > last->number) {
            last->text = text;
            last->number = snapshot->number;
        }
        return text;
    });
}

CartListInterface KeloMenuDatabase::keloCartListGet() const {
    CartListInterface out;
    out.code = 0;
    // A plain copy: every field of the cart is written and read back
    // unchanged (a test holds the two copies equal), and the write alone
    // would cost milliseconds on a large cart. The copy shares the lines
    // until either side changes them, so it costs the same however long the
    // cart is; reading them must not make it copy them (a loop over the
    // copy's own list did, every line of every copy).
    CartListModel data = cartInfo_;
    QList<qint64> ids;
    for (const GoodsCartStruct& line : std::as_const(data.list)) {
        if (const GoodsDetailModel* g = goodsDetail(channel_, line.goodsId)) ids << g->categoryIds;
        if (line.goodsType == 1 && line.subCartItem)
            for (const GoodsCartStruct& p : *line.subCartItem)
                if (const GoodsDetailModel* g = goodsDetail(channel_, p.goodsId)) ids << g->categoryIds;
    }
    data.categoryIds = ids;
    out.data = std::move(data);
    return out;
}

Json::Object KeloMenuDatabase::buildReqParams(const GoodsCartStruct& line, qint64 deskId) const {
    auto extras = [](const std::optional<QList<GoodsCartExtra>>& list) {
        Json::Array out;
        for (const GoodsCartExtra& e : list.value_or(QList<GoodsCartExtra>{})) out.push_back(e.toJson());
        return Json(std::move(out));
    };
    Json::Object req{{QStringLiteral("channel"), Json(qint64(channel_))},
                     {QStringLiteral("goodsId"), Json(line.goodsId)},
                     {QStringLiteral("num"), Json(line.number)},
                     {QStringLiteral("weightValue"), Json(line.weightValue)},
                     {QStringLiteral("weightUnit"), Json(line.weightUnit)},
                     {QStringLiteral("specId"), Json(line.specId)},
                     {QStringLiteral("uuid"), Json(line.uuid)},
                     {QStringLiteral("specName"), Json(line.specName)},
                     {QStringLiteral("md5"), Json(line.md5)},
                     {QStringLiteral("randomSalt"), Json(line.randomSalt)},
                     {QStringLiteral("notJoinDiscountPrice"), Json(line.notJoinDiscountPrice)},
                     {QStringLiteral("price"), Json(line.unitPrice)},
                     {QStringLiteral("type"), Json(line.goodsType)},
                     {QStringLiteral("attrStruct"), extras(line.attrStruct)},
                     {QStringLiteral("ingredientStruct"), extras(line.ingredientStruct)},
                     {QStringLiteral("uuidStrForMd5"), Json(line.uuid)},
                     {QStringLiteral("number"), Json(qint64(0))},
                     {QStringLiteral("waitCall"), Json(line.waitCall.value_or(0))}};
    if (line.goodsType == 1 && line.subCartItem && !line.subCartItem->isEmpty()) {
        QList<SetMealSelectedInfo> fixed, optional;
        Json::Array fixedJson, optionalJson;
        for (const GoodsCartStruct& p : *line.subCartItem) {
            SetMealSelectedInfo s;
            s.goodsId = p.goodsId;
            s.specId = p.specId;
            s.number = p.number;
            s.uuid = p.uuid;
            s.attrStruct = p.attrStruct;
            s.ingredientStruct = p.ingredientStruct;
            s.channel = channel_;
            s.priceMarkup = p.number > 0 ? (p.unitPrice - p.originalPrice) / double(p.number) : 0.0;
            s.goodsName = QString();
            s.setmealName = QString();
            s.isSoldOut = false;
            if (p.optionalId.value_or(0) >= 1) {
                s.combineId = p.optionalId;
                optional.append(s);
                optionalJson.push_back(s.toJson());
            } else {
                fixed.append(s);
                fixedJson.push_back(s.toJson());
            }
        }
        req.emplace_back(QStringLiteral("optionalGoodsCart"), Json(std::move(optionalJson)));
        req.emplace_back(QStringLiteral("fixedGoodsCart"), Json(std::move(fixedJson)));
        GoodsUtils::Md5Options o;
        o.deskId = deskId;
        const UuidMd5CalcRes id = GoodsUtils::uuidMd5Calculator(fixed, optional, QStringLiteral("0"), storeId_, uId_, line.uuid, o);
        reqSet(req, QStringLiteral("uuidStrForMd5"), Json(id.uuidStrForMd5));
        reqSet(req, QStringLiteral("randomSalt"), Json(id.randomSalt));
    }
    return req;
}

void KeloMenuDatabase::matchCartIdWithOnlineData(const QList<GoodsCartStruct>& serverLines) {
    QHash<QString, qint64> idByMd5;
    for (const GoodsCartStruct& s : serverLines)
        if (!idByMd5.contains(s.md5)) idByMd5.insert(s.md5, s.id);
    for (GoodsCartStruct& line : cartInfo_.list)
        if (auto it = idByMd5.constFind(line.md5); it != idByMd5.cend()) line.id = *it;
}

void KeloMenuDatabase::syncOnlineDataToLocal(const CartListModel& serverCart, qint64 deskId) {
    takeSavedCartNow();
    CartListModel cart = serverCart;  // a plain copy, as keloCartListGet makes
    for (GoodsCartStruct& line : cart.list) line.reqParams = buildReqParams(line, deskId);
    // The server's copy of the lines is still the cashier's sale.
    nameCartSale(cart, cartInfo_.saleId);
    cartInfo_ = std::move(cart);
    forgetCartSums();
    cartRead_ = true;
    // A table's cart is the table's, never the bag saved at the counter.
    if (deskId > 0) judgeSavedCart_ = false;
}

void KeloMenuDatabase::tiktokVerifyGoodsSet(const TiktokVerifySelectedCoupon& coupon) {
    const QString key = coupon.md5 + u"++++" + QString::number(coupon.certificateId.value_or(0));
    for (auto& [k, v] : tiktokVerifyGoodsMap)
        if (k == key) {
            v = coupon;
            return;
        }
    tiktokVerifyGoodsMap.emplace_back(key, coupon);
}

void KeloMenuDatabase::tiktokVerifyGoodsDelete(qint64 certificateId, const QString& md5) {
    const QString key = md5 + u"++++" + QString::number(certificateId);
    std::erase_if(tiktokVerifyGoodsMap, [&](const auto& kv) { return kv.first == key; });
}

void KeloMenuDatabase::meituanVerifyGoodsSet(qint64 units, const QString& md5,
                                             const AssistantSaleMeituanVerifyReqSelectedCouponInfo& coupon) {
    for (auto& [k, v] : meituanVerifyGoodsMap)
        if (k == md5) {
            v.goodsNum = v.goodsNum.value_or(0) + units;
            return;
        }
    AssistantSaleMeituanVerifyReqSelectedCouponInfo c = coupon;
    c.goodsNum = units;
    meituanVerifyGoodsMap.emplace_back(md5, c);
}

void KeloMenuDatabase::meituanVerifyGoodsDelete(qint64 units, const QString& md5) {
    for (auto it = meituanVerifyGoodsMap.begin(); it != meituanVerifyGoodsMap.end(); ++it) {
        if (it->first != md5) continue;
        if (it->second.goodsNum.value_or(0) > units) it->second.goodsNum = it->second.goodsNum.value_or(0) - units;
        else meituanVerifyGoodsMap.erase(it);
        return;
    }
}

void KeloMenuDatabase::releaseCouponSelections(TiktokVerifyGoodsLsModel& tiktok, MeituanVerifyPrepareResp& meituan) {
    for (const auto& [key, sel] : tiktokVerifyGoodsMap) tiktok.encryptedCode.append(sel.encryptedCode);
    tiktokVerifyGoodsMap.clear();
    tiktok.couponNum += tiktok.usedCouponNum.value_or(0);
    tiktok.usedCouponNum = 0;
    meituanVerifyGoodsMap.clear();
    meituan.couponNum += meituan.usedCouponNum.value_or(0);
    meituan.usedCouponNum = 0;
}

}  // namespace kelo
