/*
 * Prices a demo store's cart and turns the result into the answers its screens read. A menu loaded
 * from seed files supplies goods, specs and tiles; pricedCartLine combines one request with it
 * into a cart line. billOf then walks the lines and takes off item discounts, redeemed coupons,
 * the order discount, member coupons, points, vouchers and a price change in that order, adds
 * fees, and subtracts payments. confirmAnswer and cartAnswer only lay out that bill, so they need
 * the same lines in the same order billOf saw. Amounts are rounded to two decimals at nearly each
 * step through money.
 */
#include "demo_sale_pricing.h"

#include "demo_store.h"
#include "utils/decimal.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// Reads a number leniently: a key that holds no number gives 0, so the callers below treat an
// absent amount and a zero amount alike.
double priceReal(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isNumber() ? v.toReal() : 0.0;
}

// The same leniency for whole numbers matters in switches and id checks: an absent discountType
// reads as 0 and picks the rate case, and an absent cashierDiscountId reads as 0, which counts as
// a real id.
qint64 priceInt(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isNumber() ? v.toInt() : 0;
}

QString priceText(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isString() ? v.toString() : QString();
}

// Unlike the readers above, this one has no type check of its own and leaves the conversion of
// other values to toBool.
bool priceFlag(const Json& object, QStringView key) { return object[key].toBool(); }

// Sums, differences and products go through these three helpers so that each intermediate amount
// is already rounded to two decimals. Mixing in plain double arithmetic could let a total drift
// from the sum of the figures shown.
double pricePlus(double a, double b) { return money(Decimal::add(a, b)); }
double priceMinus(double a, double b) { return money(Decimal::subt(a, b)); }
double priceTimes(double a, double b) { return money(Decimal::multi(a, b)); }

// The spec a line asks for: by id for goods with specs, else the only one.
const Json* specOf(const Json& goods, qint64 specId) {
    // The returned pointer refers into `goods`, so it is good only while that Json lives
    // unchanged.
    const Json& specs = goods[u"spec"];
    if (!specs.isArray() || specs.toArray().empty()) return nullptr;
    // With hasSpec at 1 an unknown specId gives null, and pricedCartLine rejects the line.
    // Otherwise the asked id is ignored and the first spec is taken, whatever its id.
    if (priceInt(goods, u"hasSpec") == 1) {
        for (const Json& s : specs.toArray())
            if (priceInt(s, u"specId") == specId) return &s;
        return nullptr;
    }
    return &specs.toArray().front();
}

// Add-ons of one unit: each price times its count.
double addOnsOf(const Json& extras) {
    double sum = 0;
    if (!extras.isArray()) return sum;
    // A count that is absent or below 1 counts as one. Add-ons of 2.00 with num 3 and 1.50 without
    // a num give 6.00 + 1.50 = 7.50.
    for (const Json& e : extras.toArray()) sum = pricePlus(sum, priceTimes(priceReal(e, u"price"), std::max<qint64>(1, priceInt(e, u"num"))));
    return sum;
}

// The member price of one unit of a spec, when the menu gives one.
std::optional<double> memberUnitOf(const Json& spec) {
    const Json& block = spec[u"memberPrice"];
    if (!block[u"memberPriceUsable"].toBool()) return std::nullopt;
    const double price = priceReal(block, u"memberPrice");
    // Written as a negated comparison so that a NaN is turned down together with zero and negative
    // prices; the line then keeps its ordinary price.
    if (!(price > 0)) return std::nullopt;
    return price;
}

// Joins the spec name, then the attributes, then the add-ons with slashes, such as
// "Large/Hot/Egg". An empty spec name is skipped so the text does not start with a slash.
QString optionText(const QString& specName, const Json& attrs, const Json& addOns) {
    QStringList parts;
    if (!specName.isEmpty()) parts << specName;
    for (const Json* list : {&attrs, &addOns})
        if (list->isArray())
            for (const Json& e : list->toArray()) parts << priceText(e, u"name");
    return parts.join(u'/');
}

struct PricedPart {
    Json line;
    double unitExtra = 0;  // what the part adds to one set meal
};

// One part of a set meal as a line of its own.
PricedPart pricedPart(const DemoMenu& menu, const Json& part, qint64 lineId, qint64 partId) {
    PricedPart out;
    const qint64 goodsId = priceInt(part, u"goodsId");
    // A part missing from the menu is still accepted: its name then comes from the request, and
    // its type and original price fall back to 0. Only the main goods of a line must exist.
    const Json* goods = menu.detail(goodsId);
    const Json* spec = goods ? specOf(*goods, priceInt(part, u"specId")) : nullptr;
    const qint64 number = std::max<qint64>(1, priceInt(part, u"num"));
    const double addOns = addOnsOf(part[u"ingredientStruct"]);
    // The markup is multiplied by the part's count and the add-ons are added once: a markup of
    // 2.00 with num 2 and add-ons of 1.50 gives 5.50.
    out.unitExtra = pricePlus(priceTimes(priceReal(part, u"priceMarkup"), number), addOns);
    Json line = DemoStore::answerTemplate(u"cart_line");
    line.set(u"goodsId"_s, goodsId);
    line.set(u"goodsName"_s, goods ? priceText(*goods, u"name") : priceText(part, u"goodsName"));
    line.set(u"goodsType"_s, goods ? priceInt(*goods, u"type") : 0);
    line.set(u"id"_s, partId);
    line.set(u"attrStruct"_s, part[u"attrStruct"].isArray() ? part[u"attrStruct"] : Json::array());
    line.set(u"ingredientStruct"_s, part[u"ingredientStruct"].isArray() ? part[u"ingredientStruct"] : Json::array());
    line.set(u"ingredientPrice"_s, addOns);
    line.set(u"num"_s, number);
    line.set(u"specId"_s, priceInt(part, u"specId"));
    line.set(u"specName"_s, spec ? priceText(*spec, u"name") : QString());
    // The spec's own price is informative here. It does not enter unitExtra, since the set meal's
    // price already stands for the part and only markups and add-ons raise it.
    line.set(u"originalPrice"_s, spec ? priceReal(*spec, u"price") : 0.0);
    line.set(u"unitPrice"_s, out.unitExtra);
    line.set(u"totalPrice"_s, out.unitExtra);
    line.set(u"uuid"_s, priceText(part, u"uuid"));
    line.set(u"weightUnit"_s, 3);
    // A null is stored when the part names no combineId, while the next line reads the same
    // absence as 0 and so gives type 1; a combineId of 1 or more gives type 2.
    line.set(u"optionalId"_s, part[u"combineId"].isNumber() ? part[u"combineId"] : Json());
    line.set(u"collocationType"_s, priceInt(part, u"combineId") < 1 ? 1 : 2);
    line.set(u"md5"_s, QString());
    (void)lineId;
    out.line = std::move(line);
    return out;
}

// The effective unit price and count of a priced line.
struct LineFigures {
    double unit = 0;      // after member prices
    double ownUnit = 0;   // the line's own
    double quantity = 0;  // count, or weight for weighed goods
    double total = 0;     // after member prices
    double ownTotal = 0;
    bool weighed = false;
};

// Reads back what pricedCartLine stored, so billOf and confirmAnswer agree on a line's figures
// without pricing it again.
LineFigures figuresOf(const Json& line) {
    LineFigures f;
    f.weighed = priceInt(line, u"goodsType") == 2;
    f.quantity = f.weighed ? priceReal(line, u"weightValue") : double(priceInt(line, u"num"));
    f.ownUnit = priceReal(line, u"unitPrice");
    f.ownTotal = priceReal(line, u"totalPrice");
    const Json& member = line[u"memberPrice"];
    // This flag alone decides whether the member figures replace the line's own. Clearing it, as
    // withoutMemberPrices does, is enough to return a line to its ordinary price even though the
    // member amounts stay in the block.
    if (member[u"memberPriceUsable"].toBool()) {
        f.unit = priceReal(member, u"unitMemberPrice");
        f.total = priceReal(member, u"memberPrice");
    } else {
        f.unit = f.ownUnit;
        f.total = f.ownTotal;
    }
    return f;
}

// What one item discount takes off one unit at `unit`.
double itemOffPerUnit(const Json& entry, double unit) {
    const double value = priceReal(entry, u"discountValue");
    switch (priceInt(entry, u"discountType")) {
    // The value is a rate in tenths of the price that remains payable: 8 on a unit of 25.00 leaves
    // 20.00 and takes off 5.00. A value of 10 takes off nothing, and 0 takes off the whole unit.
    case 0: return priceMinus(unit, priceTimes(unit, Decimal::div(value, 10)));
    // Capped at the unit price, so a fixed amount cannot push the unit below zero.
    case 1: return std::min(value, unit);
    default: return unit;  // free
    }
}

// Whether an order discount's goods scope takes in a goods (as the app reads it).
bool coversGoods(const Json& discount, qint64 goodsId) {
    const Json& ids = discount[u"goodsIds"];
    // An absent or empty id list means the discount is not limited to certain goods.
    if (!ids.isArray() || ids.toArray().empty()) return true;
    const bool listed = std::any_of(ids.toArray().begin(), ids.toArray().end(),
                                    [goodsId](const Json& id) { return id.toInt() == goodsId; });
    // Type 2, also assumed when none is given, includes only the listed goods; 3 takes in the
    // goods that are not listed; other types cover everything, list or no list.
    switch (discount[u"goodsType"].isNumber() ? discount[u"goodsType"].toInt() : 2) {
    case 2: return listed;
    case 3: return !listed;
    default: return true;
    }
}

// A non-empty customPayData list wins over the single customPayType and customPayPrice pair; the
// two are never added together.
double customPaid(const Json& request) {
    const Json& items = request[u"customPayData"];
    if (items.isArray() && !items.toArray().empty()) {
        double sum = 0;
        for (const Json& item : items.toArray()) sum = pricePlus(sum, priceReal(item, u"customPayPrice"));
        return sum;
    }
    return priceInt(request, u"customPayType") > 0 ? priceReal(request, u"customPayPrice") : 0.0;
}

// The coupons a request names ("couponIds", else "couponId"), taken off
// `base` (the goods after the cashier's discounts). A coupon whose condition
// the cart does not meet, or a delivery coupon, is offered as not usable and
// never taken; a coupon that does not stack is taken alone.
void takeCoupons(SaleBill& bill, double base, const Json& request, const Json& coupons) {
    constexpr qint64 kMoneyOff = 1, kRateOff = 2, kDelivery = 3;
    if (!coupons.isArray()) return;
    for (const Json& c : coupons.toArray()) {
        // A minimum order applies only when orderLimitHas is 1, and it is compared with the full
        // `base`, not with what earlier coupons leave. Sorting into the two lists happens for each
        // coupon, asked for or not, because the answer shows both.
        const bool meets = priceInt(c, u"orderLimitHas") != 1 || base >= priceReal(c, u"orderLimit");
        (meets && priceInt(c, u"couponType") != kDelivery ? bill.couponList : bill.couponNotList).append(c);
    }
    QList<qint64> asked;
    if (request[u"couponIds"].isArray())
        for (const Json& id : request[u"couponIds"].toArray()) asked << id.toInt();
    // The single couponId is consulted only when couponIds gave no ids.
    if (asked.isEmpty() && priceInt(request, u"couponId") > 0) asked << priceInt(request, u"couponId");
    // These pointers refer into bill.couponList, so nothing may be appended to that list between
    // here and the last use of `taken`.
    QList<const Json*> taken;
    for (qint64 id : asked) {
        const auto& usable = bill.couponList.toArray();
        const auto found = std::find_if(usable.begin(), usable.end(), [id](const Json& c) { return priceInt(c, u"id") == id; });
        // An id that is unknown, or that was sorted into the not-usable list, is passed over
        // silently and the other coupons still apply.
        if (found == usable.end()) continue;
        if (priceInt(*found, u"isOverlying") != 1) {
            // Replaces whatever was collected before it and ends the search: asking for stackable
            // 1, 2 and then non-stacking 3 takes only 3.
            taken = {&*found};
            break;
        }
        taken << &*found;
    }
    // Coupons apply one after another to what is left, so their order changes the result. On
    // 100.00, a coupon of 10.00 leaves 90.00 and a rate of 9 then takes 9.00, for 19.00 in all;
    // the other way round it would be 20.00.
    double left = base;
    for (const Json* c : taken) {
        const double value = priceReal(*c, u"couponPrice");
        double off = 0;
        switch (priceInt(*c, u"couponType")) {
        case kMoneyOff: off = std::min(value, left); break;
        case kRateOff: off = priceMinus(left, priceTimes(left, Decimal::div(value, 10))); break;
        default: break;
        }
        left = priceMinus(left, off);
        bill.couponOff = pricePlus(bill.couponOff, off);
        // couponsUsed and couponAmounts grow together, so the same index names a coupon and what
        // it took off.
        bill.couponsUsed << priceInt(*c, u"id");
        bill.couponAmounts << off;
    }
    // Looking at the first coupon is enough, because a non-stacking one is always taken alone.
    // confirmAnswer uses this flag to choose between one id and a list of ids.
    bill.couponStacked = !taken.isEmpty() && priceInt(*taken.front(), u"isOverlying") == 1;
}

// The points the request spends ("usedCredit", "usedCreditVal"; none named:
// as many as the bill takes), at most what `base` leaves and the member has.
void takePoints(SaleBill& bill, double base, const Json& request, qint64 points) {
    const double byPoints = money(Decimal::div(double(std::max<qint64>(0, points)), double(kPointsPerUnit)));
    // `base` may be negative, hence the outer max. The two limits are stored before the check for
    // usedCredit, since the answer shows what the points could pay even when none are spent.
    bill.pointsCashMax = std::max(0.0, std::min(byPoints, base));
    // The point limit is computed back from the capped cash amount. Were kPointsPerUnit 100, then
    // 1250 points against a base of 10.00 would be worth 12.50, be capped at 10.00, and allow 1000
    // points.
    bill.pointsMax = std::llround(Decimal::multi(bill.pointsCashMax, double(kPointsPerUnit)));
    if (!priceFlag(request, u"usedCredit") || bill.pointsMax < 1) return;
    const qint64 asked = priceInt(request, u"usedCreditVal");
    // Zero, negative or absent usedCreditVal means as many points as allowed; a larger request is
    // cut to the limit.
    bill.pointsUsed = asked > 0 ? std::min(asked, bill.pointsMax) : bill.pointsMax;
    // Capped again because rounding points to a whole number and back to money could otherwise
    // exceed the cash limit by a cent.
    bill.pointsOff = std::min(bill.pointsCashMax, money(Decimal::div(double(bill.pointsUsed), double(kPointsPerUnit))));
}

// The platforms' vouchers applied to the order: each unit its face value,
// at most what is left of `base`.
void takeVouchers(SaleBill& bill, double base, const Json& request, const SaleVoucherFace& face) {
    double left = std::max(0.0, base);
    // Without a face-value lookup each voucher is worth 0.00. It is still recorded in the bill,
    // but takes nothing off.
    const auto faceOf = [&face](bool meituan, const Json& v) { return face ? face(meituan, priceText(v, u"title")) : 0.0; };
    if (const Json& meituan = request[u"saleMeituanVerifySelectedVoucherCoupon"]; meituan.isArray())
        for (const Json& v : meituan.toArray()) {
            // One Meituan entry can stand for several units; an entry with zero or fewer units is
            // dropped without a record.
            const qint64 units = std::max<qint64>(0, priceInt(v, u"num"));
            // With 50.00 left, two units of face value 30.00 are worth 60.00 but take off only
            // 50.00. Later vouchers then find nothing left and are recorded with 0.00.
            const double off = std::min(left, priceTimes(faceOf(true, v), double(units)));
            if (units == 0) continue;
            left = priceMinus(left, off);
            bill.meituanVoucherOff = pricePlus(bill.meituanVoucherOff, off);
            bill.meituanVouchers.append(Json::object({{u"code"_s, priceText(v, u"code")},
                                                      {u"discountPrice"_s, off},
                                                      {u"meituanCouponId"_s, priceInt(v, u"meituanCouponId")},
                                                      {u"num"_s, units},
                                                      {u"title"_s, priceText(v, u"title")}}));
        }
    // Douyin vouchers come second and draw on the same `left`, so the two platforms together
    // cannot exceed the base. Each entry here counts as one unit.
    if (const Json& douyin = request[u"saleDouyinVerifySelectedVoucherCoupon"]; douyin.isArray())
        for (const Json& v : douyin.toArray()) {
            const double off = std::min(left, faceOf(false, v));
            left = priceMinus(left, off);
            bill.douyinVoucherOff = pricePlus(bill.douyinVoucherOff, off);
            // The entry is copied whole, unlike the Meituan record above, because confirmAnswer
            // later picks further keys out of it.
            Json taken = v;
            taken.set(u"discountPrice"_s, off);
            taken.set(u"number"_s, 1);
            bill.douyinVouchers.append(std::move(taken));
        }
}

}  // namespace

// A NaN or an infinity becomes 0, so it cannot spread through a bill. If the decimal rounding
// gives no result, the value is passed on unrounded.
double money(double value) {
    if (!std::isfinite(value)) return 0.0;
    auto fixed = Decimal::toFixed(value, 2);
    return fixed ? *fixed : value;
}

// Takes its argument by value and walks it at any depth, moving each child out and back in place.
// Only the usable flags change; the prices beside them stay, and both memberUnitOf and figuresOf
// check the flag before reading them.
Json withoutMemberPrices(Json answer) {
    if (answer.isArray()) {
        for (Json& item : answer.toArray()) item = withoutMemberPrices(std::move(item));
    } else if (answer.isObject()) {
        for (auto& [key, value] : answer.toObject()) {
            if (key == u"memberPriceUsable") value = Json(false);
            else if (value.isObject() || value.isArray()) value = withoutMemberPrices(std::move(value));
        }
    }
    return answer;
}

DemoMenu DemoMenu::fromSeedFolder(const QString& folder) {
    DemoMenu menu;
    // The settings file is optional: without it, or if it does not parse, only the name for open
    // items stays unset and the goods are loaded all the same.
    if (QFile settings(folder + u"/checkstand.json"_s); settings.open(QIODevice::ReadOnly))
        if (auto rules = Json::parse(settings.readAll()); rules && rules->isArray())
            for (const Json& rule : rules->toArray())
                if (priceText(rule, u"path").endsWith(u"setting/noGoodsSetting"))
                    menu.openItemName_ = priceText(rule[u"body"][u"data"], u"name");
    QFile file(folder + u"/goods.json"_s);
    // An unreadable or malformed goods file leaves both goods maps empty rather than reporting an
    // error, so each lookup by id then returns null.
    if (!file.open(QIODevice::ReadOnly)) return menu;
    auto rules = Json::parse(file.readAll());
    if (!rules || !rules->isArray()) return menu;
    // Rules are recognised by the end of their path. Batch answers fill the details, which hold
    // specs and prices, with the goods wrapped in an inner object; list answers fill the tiles,
    // which hold thumbnail, unit and categories. A later entry with the same id replaces an
    // earlier one.
    for (const Json& rule : rules->toArray()) {
        const QString path = priceText(rule, u"path");
        const Json& data = rule[u"body"][u"data"];
        if (path.endsWith(u"goods/get-batch-one")) {
            for (const Json& entry : data[u"goodsList"].toArray()) {
                const Json& goods = entry[u"goods"];
                if (goods.isObject()) menu.details_[priceInt(goods, u"id")] = goods;
            }
        } else if (path.endsWith(u"goods/get-list")) {
            for (const Json& tile : data[u"list"].toArray()) menu.tiles_[priceInt(tile, u"id")] = tile;
        }
    }
    return menu;
}

// Builds a filtered copy and leaves this menu unchanged. `sell` may edit the copy it is handed,
// and returning false drops it. It runs separately for the detail and the tile of one goods, so it
// has to decide alike for both or the new menu keeps only one of them.
DemoMenu DemoMenu::sold(const std::function<bool(Json& goods)>& sell) const {
    DemoMenu out;
    out.openItemName_ = openItemName_;
    for (const auto& [id, goods] : details_) {
        Json copy = goods;
        if (sell(copy)) out.details_.emplace(id, std::move(copy));
    }
    for (const auto& [id, tile] : tiles_) {
        Json copy = tile;
        if (sell(copy)) out.tiles_.emplace(id, std::move(copy));
    }
    return out;
}

// Each record is filed under its own id, replacing what was there, and the two ids are not
// compared. They should match, because pricedCartLine looks up both maps with one goodsId.
void DemoMenu::add(const Json& detail, const Json& tile) {
    details_[priceInt(detail, u"id")] = detail;
    tiles_[priceInt(tile, u"id")] = tile;
}

// Points into the menu, so the result must not outlive it. Null means the goods are not on this
// menu, which pricedCartLine turns into an error unless the line is an open or temporary item.
const Json* DemoMenu::detail(qint64 goodsId) const {
    auto found = details_.find(goodsId);
    return found == details_.end() ? nullptr : &found->second;
}

const Json* DemoMenu::detailByCode(const QString& productSn) const {
    // Without this check an empty code could match goods that carry an empty string among their
    // codes.
    if (productSn.isEmpty()) return nullptr;
    for (const auto& [id, goods] : details_) {
        const Json& codes = goods[u"productSn"];
        if (!codes.isArray()) continue;
        for (const Json& code : codes.toArray())
            if (code.isString() && code.toString() == productSn) return &goods;
    }
    return nullptr;
}

const Json* DemoMenu::tile(qint64 goodsId) const {
    auto found = tiles_.find(goodsId);
    return found == tiles_.end() ? nullptr : &found->second;
}

// Compares the whole name exactly and returns 0 when nothing matches. If several goods share a
// name, the first one met wins.
qint64 DemoMenu::idOfName(const QString& name) const {
    for (const auto& [id, goods] : details_)
        if (priceText(goods, u"name") == name) return id;
    return 0;
}

// Looks up goods, spec and tile, prices one unit, multiplies by count or weight, and writes the
// result over a copy of the cart line template. Keys not set here keep the template's value, so
// billOf must be able to read the template's defaults too.
Result<Json> pricedCartLine(const DemoMenu& menu, const Json& request, qint64 lineId, qint64 memberId) {
    const qint64 goodsId = priceInt(request, u"goodsId");
    // Open items (id -100) and temporary goods bring their own price and may be absent from the
    // menu. Temporary goods can still carry a menu id, in which case name, spec and tile do come
    // from the menu.
    const bool custom = goodsId == -100 || priceFlag(request, u"isTempGoods");
    const Json* goods = menu.detail(goodsId);
    if (!custom && !goods) return Error::argument(u"商品不存在或已下架"_s);
    const Json* spec = goods ? specOf(*goods, priceInt(request, u"specId")) : nullptr;
    // From here on a line that is not custom has a spec, which is what makes the dereference in
    // the price line below valid.
    if (!custom && !spec) return Error::argument(u"商品规格不存在"_s);
    const Json* tile = menu.tile(goodsId);

    const qint64 type = goods ? priceInt(*goods, u"type") : priceInt(request, u"type");
    const bool weighed = type == 2;
    const qint64 number = priceInt(request, u"num");
    const double weight = priceReal(request, u"weightValue");
    // Weighed goods are charged by weight and ignore num in the total: 0.5 at 20.00 gives 10.00.
    // For other goods a num of 0 gives a total of 0.
    const double quantity = weighed ? weight : double(number);
    const double addOns = addOnsOf(request[u"ingredientStruct"]);

    Json parts = Json::array();
    double partsExtra = 0;
    qint64 partId = lineId * 100;
    for (QStringView key : {u"optionalGoodsCart", u"fixedGoodsCart"}) {
        const Json& list = request[key];
        if (!list.isArray()) continue;
        for (const Json& part : list.toArray()) {
            // Entries that are not objects or name no goods are skipped before the id is advanced,
            // so they leave no gap in the numbering.
            if (!part.isObject() || priceInt(part, u"goodsId") == 0) continue;
            PricedPart p = pricedPart(menu, part, lineId, ++partId);
            partsExtra = pricePlus(partsExtra, p.unitExtra);
            parts.append(std::move(p.line));
        }
    }

    const double specPrice = custom ? priceReal(request, u"price") : priceReal(*spec, u"price");
    // Add-ons and set meal extras belong to the unit price and are multiplied by the quantity:
    // 20.00 + 3.00 + 2.00 gives a unit of 25.00, and 50.00 for two.
    const double unit = pricePlus(pricePlus(specPrice, addOns), partsExtra);
    const double total = priceTimes(unit, quantity);

    Json line = DemoStore::answerTemplate(u"cart_line");
    line.set(u"cartId"_s, lineId);
    line.set(u"isExchangeGoods"_s, 0);
    line.set(u"attrStruct"_s, request[u"attrStruct"].isArray() ? request[u"attrStruct"] : Json::array());
    line.set(u"goodsId"_s, goodsId);
    QString name = goods ? priceText(*goods, u"name") : priceText(request, u"goodsName");
    // An unnamed open item gets its specId, padded to two digits, in front of the configured name,
    // so specId 3 starts with "03". If the menu has no such name, the goods name stays empty.
    if (goodsId == -100 && name.isEmpty() && !menu.openItemName().isEmpty())
        name = QString::number(priceInt(request, u"specId")).rightJustified(2, u'0') + menu.openItemName();
    line.set(u"goodsName"_s, name);
    line.set(u"goodsThumb"_s, tile ? priceText(*tile, u"thumb") : QString());
    line.set(u"goodsType"_s, type);
    line.set(u"id"_s, lineId);
    line.set(u"ingredientPrice"_s, addOns);
    line.set(u"ingredientStruct"_s, request[u"ingredientStruct"].isArray() ? request[u"ingredientStruct"] : Json::array());
    line.set(u"memberId"_s, memberId);
    // Needs both a known spec and a member. When the block is not written, the line keeps the
    // template's memberPrice value.
    if (auto member = spec && memberId > 0 ? memberUnitOf(*spec) : std::nullopt) {
        // The member price replaces only the spec price; add-ons and part extras cost a member the
        // same as anyone else.
        const double memberUnit = pricePlus(pricePlus(*member, addOns), partsExtra);
        line.set(u"memberPrice"_s, Json::object({{u"memberPrice"_s, priceTimes(memberUnit, quantity)},
                                                 {u"memberPriceUsable"_s, true},
                                                 {u"unitMemberPrice"_s, memberUnit}}));
    }
    line.set(u"num"_s, number);
    line.set(u"weightValue"_s, weight);
    line.set(u"weightUnit"_s, request[u"weightUnit"].isNumber() ? request[u"weightUnit"].toInt()
                                                                  : (spec ? priceInt(*spec, u"weightUnit") : 0));
    line.set(u"originalPrice"_s, specPrice);
    line.set(u"packPrice"_s, spec ? priceReal(*spec, u"packingFee") : 0.0);
    line.set(u"specId"_s, priceInt(request, u"specId"));
    line.set(u"specName"_s, spec ? priceText(*spec, u"name") : priceText(request, u"specName"));
    line.set(u"stock"_s, spec ? priceReal(*spec, u"stock") : 0.0);
    line.set(u"stockType"_s, spec ? priceInt(*spec, u"stockType") : 0);
    // The store id is the text before the first colon of the uuid. Text that is not a number gives
    // 0.
    line.set(u"storeId"_s, priceText(request, u"uuid").section(u':', 0, 0).toLongLong());
    // Only goods of type 1 get a list of parts. The others store null, which confirmAnswer tells
    // apart with an array check.
    line.set(u"subCartItem"_s, type == 1 ? parts : Json());
    line.set(u"totalPrice"_s, total);
    line.set(u"unitPrice"_s, unit);
    line.set(u"unit"_s, tile ? priceText(*tile, u"unit") : QString());
    line.set(u"uuid"_s, priceText(request, u"uuid"));
    // billOf matches item discounts and redeemed coupons to a line by this md5, so a line without
    // one can receive neither.
    line.set(u"md5"_s, priceText(request, u"md5"));
    line.set(u"randomSalt"_s, priceText(request, u"randomSalt"));
    line.set(u"cateIds"_s, tile ? (*tile)[u"cateIds"] : Json::array());
    // Keeps the whole request with the line, so what was asked for stays available next to the
    // priced result.
    line.set(u"reqParams"_s, request);
    line.set(u"isTempGoods"_s, priceFlag(request, u"isTempGoods"));
    if (request[u"waitCall"].isNumber()) line.set(u"waitCall"_s, request[u"waitCall"]);
    line.set(u"notJoinDiscountPrice"_s, priceReal(request, u"notJoinDiscountPrice"));
    return line;
}

// Each stage works on what the previous one left, so moving a stage changes both the amounts and
// the caps. Everything up to the price change concerns the goods alone; packing and service fees
// join afterwards and are not discounted, and payments come last.
SaleBill billOf(const QList<Json>& lines, const Json& request, const SaleMember& member, const Json& serviceGoods,
                const Json& icCard, const SaleVoucherFace& voucherFace) {
    SaleBill bill;
    const Json& itemEntries = request[u"cashierDiscountJoinGoods"];
    // Per item discount id: its answer block.
    std::map<qint64, Json> itemBlocks;
    double afterItems = 0;
    // Runs parallel to `lines`: entry i is what remains of line i after its own discounts and
    // redeemed coupons. The order discount needs it per line because it may cover only some goods.
    std::vector<double> lineNet;
    lineNet.reserve(size_t(lines.size()));
    for (const Json& line : lines) {
        const LineFigures f = figuresOf(line);
        // goodsPrice adds up ordinary totals, and the member saving is kept apart. Their
        // difference is what the discounts below start from.
        bill.goodsPrice = pricePlus(bill.goodsPrice, f.ownTotal);
        bill.memberSaving = pricePlus(bill.memberSaving, priceMinus(f.ownTotal, f.total));
        // The packing fee counts once per unit, but once in all for a weighed line.
        bill.packPrice = pricePlus(bill.packPrice, priceTimes(priceReal(line, u"packPrice"), f.weighed ? 1.0 : f.quantity));
        bill.count += priceInt(line, u"num");
        double off = 0;
        const QString md5 = priceText(line, u"md5");
        if (itemEntries.isArray() && !md5.isEmpty())
            for (const Json& entry : itemEntries.toArray()) {
                if (priceText(entry, u"md5") != md5 || priceInt(entry, u"cashierDiscountId") < 0) continue;
                double taken = 0;
                qint64 units = 1;
                if (f.weighed) {
                    // A weighed line is discounted as one unit worth its whole total: a rate of 9
                    // on 12.00 takes off 1.20.
                    taken = itemOffPerUnit(entry, f.total);
                } else {
                    // An entry covers goodsNum units, at most the line's count. Zero units take
                    // nothing off, yet the entry still gets its record in the answer.
                    units = std::clamp<qint64>(priceInt(entry, u"goodsNum"), 0, qint64(f.quantity));
                    taken = priceTimes(itemOffPerUnit(entry, f.unit), double(units));
                }
                // Several entries may hit one line, so each is limited to what the earlier ones
                // left: with 15.00 already off a line of 20.00, the next can take at most 5.00.
                taken = std::min(taken, priceMinus(f.total, off));
                off = pricePlus(off, taken);
                const qint64 id = priceInt(entry, u"cashierDiscountId");
                // An id met for the first time creates a null entry, which the next check turns
                // into an empty block. Later lines with the same discount id add to that block.
                Json& block = itemBlocks[id];
                if (!block.isObject())
                    block = Json::object({{u"discountPrice"_s, 0.0}, {u"id"_s, id}, {u"name"_s, priceText(entry, u"name")},
                                          {u"goodsDiscountPrice"_s, Json::array()}});
                block.set(u"discountPrice"_s, pricePlus(priceReal(block, u"discountPrice"), taken));
                Json perLine = block[u"goodsDiscountPrice"];
                perLine.append(Json::object({{u"md5"_s, md5}, {u"discountPrice"_s, taken}, {u"num"_s, units}}));
                block.set(u"goodsDiscountPrice"_s, std::move(perLine));
            }
        // Appended for each line, zero included, so the index matches the line's position.
        // confirmAnswer relies on this.
        bill.lineDiscounts.append(off);
        bill.itemDiscount = pricePlus(bill.itemDiscount, off);
        // A redeemed group-buy coupon pays its unit of the line (the add-ons
        // stay to pay); one selection per unit, never more units than the line has.
        double groupBuy = 0;
        if (!md5.isEmpty() && !f.weighed) {
            // The unit price here is the one after member prices. With a unit of 25.00 that holds
            // 3.00 of add-ons, a coupon pays 22.00 and 3.00 stays due.
            const double perUnit = std::max(0.0, priceMinus(f.unit, priceReal(line, u"ingredientPrice")));
            // Both platforms draw on this one count, and Meituan goes first. A line of two units
            // with two Meituan selections leaves none for Douyin.
            qint64 left = qint64(f.quantity);
            auto redeem = [&](const Json& selections, double& taken, Json& used) {
                if (!selections.isArray()) return;
                for (const Json& c : selections.toArray()) {
                    if (left <= 0 || priceText(c, u"md5") != md5) continue;
                    // Also limited by what the item discounts and earlier coupons left of the
                    // line, so the line's net does not drop below zero here.
                    const double unitOff = std::min(perUnit, priceMinus(priceMinus(f.total, off), groupBuy));
                    taken = pricePlus(taken, unitOff);
                    groupBuy = pricePlus(groupBuy, unitOff);
                    // Each selection keeps what it took off: the order's coupon entries.
                    Json taking = c;
                    taking.set(u"discountPrice"_s, unitOff);
                    used.append(std::move(taking));
                    --left;
                }
            };
            redeem(request[u"saleMeituanVerifySelectedCoupon"], bill.meituanOff, bill.meituanUsed);
            redeem(request[u"saleDouyinVerifySelectedCoupon"], bill.douyinOff, bill.douyinUsed);
        }
        lineNet.push_back(priceMinus(priceMinus(f.total, off), groupBuy));
        afterItems = pricePlus(afterItems, lineNet.back());
    }
    // The map is ordered by key, so the blocks come out by ascending discount id, not in the order
    // of the request.
    for (auto& [id, block] : itemBlocks) bill.cashierDiscountGoods.append(std::move(block));

    double current = afterItems;
    const Json& order = request[u"cashierDiscountJoinOrder"];
    // A negative id means no order discount, as it does for item entries.
    if (order.isObject() && priceInt(order, u"cashierDiscountId") >= 0) {
        double base = 0;
        // Only the nets of the covered lines form the base, while the result comes off the whole
        // order. With lines of 30.00 and 20.00, a rate of 8 covering only the first takes off 6.00
        // and leaves 44.00.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (coversGoods(order, priceInt(lines[i], u"goodsId"))) base = pricePlus(base, lineNet[size_t(i)]);
        const double value = priceReal(order, u"discountValue");
        double off = 0;
        switch (priceInt(order, u"discountType")) {
        case 0: off = priceMinus(base, priceTimes(base, Decimal::div(value, 10))); break;
        case 1: off = std::min(value, base); break;
        default: off = base; break;
        }
        bill.orderDiscount = std::max(0.0, off);
        current = priceMinus(current, bill.orderDiscount);
        QString name = priceText(order, u"name");
        if (name.isEmpty()) name = u"自定义优惠"_s;
        bill.cashierDiscountOrder = Json::object({{u"discountPrice"_s, bill.orderDiscount},
                                                  {u"id"_s, priceInt(order, u"cashierDiscountId")},
                                                  {u"name"_s, name},
                                                  {u"discountType"_s, priceInt(order, u"discountType")},
                                                  {u"discount"_s, value},
                                                  {u"reason"_s, priceText(order, u"reason")}});
    }

    // Coupons come before points, and points before vouchers. Each call is handed the current
    // remainder, and `current` must be reduced after each one or the next would spend the same
    // money again.
    takeCoupons(bill, current, request, member.coupons);
    current = priceMinus(current, bill.couponOff);
    takePoints(bill, current, request, member.points);
    current = priceMinus(current, bill.pointsOff);
    takeVouchers(bill, current, request, voucherFace);
    current = priceMinus(current, pricePlus(bill.meituanVoucherOff, bill.douyinVoucherOff));

    const Json& change = request[u"priceChange"];
    if (change[u"join"].toBool()) {
        const double target = priceReal(change, u"changePrice");
        // A new price can only lower the amount: 30.00 against 42.50 takes off 12.50, while 50.00
        // is ignored. It sets the price of the goods alone, as the fees are added further down.
        if (target >= 0 && target < current) bill.priceChangeOff = priceMinus(current, target);
        current = priceMinus(current, bill.priceChangeOff);
    }

    if (serviceGoods.isObject()) {
        bill.serviceGoods = serviceGoods;
        // Each member that is an object is one fee with a price; other values in the same object
        // are passed over.
        for (const auto& [type, fee] : serviceGoods.toObject())
            if (fee.isObject()) bill.serviceFee = pricePlus(bill.serviceFee, priceReal(fee, u"price"));
    }
    double due = pricePlus(pricePlus(current, bill.packPrice), bill.serviceFee);
    if (request[u"priceSmall"][u"join"].toBool()) {
        // Drops the cents of the full amount, fees included: 57.80 becomes 57.00 with 0.80 wiped
        // off.
        bill.wipeOff = priceMinus(due, std::floor(due));
        due = priceMinus(due, bill.wipeOff);
    }
    bill.due = due;

    // Filled in even when the balance is not used, because the answer shows how much it could pay.
    bill.balanceLimit = std::min(std::max(0.0, member.balance), due);
    if (priceFlag(request, u"balanceDiscount")) {
        const double asked = priceReal(request, u"usedBalanceVal");
        // As with points, an amount of 0 or none means as much as the limit allows.
        bill.balanceUsed = asked > 0 ? std::min(asked, bill.balanceLimit) : bill.balanceLimit;
    }
    double rest = priceMinus(due, bill.balanceUsed);
    // Custom payments are not capped, so `rest` may fall below zero here. The card step and the
    // final payPrice both clamp it for that reason.
    rest = priceMinus(rest, customPaid(request));
    if (priceInt(request, u"iccardId") > 0 && icCard.isObject()) {
        bill.icCard = icCard;
        // The card pays the least of the amount asked, its available value and what is still open.
        // Unlike the balance, an absent iccardPrice means 0 and uses nothing.
        bill.icCardUsed = std::max(
            0.0, std::min({priceReal(request, u"iccardPrice"), priceReal(icCard, u"availableDenom"), std::max(0.0, rest)}));
        rest = priceMinus(rest, bill.icCardUsed);
    }
    // Change handed back is added again: 57.00 due, 100.00 in cash and 43.00 in change leave 0.00
    // to pay.
    if (priceFlag(request, u"cash")) rest = pricePlus(priceMinus(rest, priceReal(request, u"cashPrice")), priceReal(request, u"giveChangePrice"));
    bill.payPrice = std::max(0.0, rest);
    return bill;
}

// Fills the confirm template from the bill, without working out any discount again. The request is
// only echoed for choices the bill does not keep, and `member` may be something other than an
// object when no member is present.
Json confirmAnswer(const QList<Json>& lines, const SaleBill& bill, const Json& request, const Json& member) {
    Json data = DemoStore::answerTemplate(u"confirm");
    const Json& goodsShape = DemoStore::answerTemplate(u"confirm_goods");
    auto confirmGoods = [&goodsShape](const Json& line, double discount) {
        const LineFigures f = figuresOf(line);
        Json g = goodsShape;
        g.set(u"cartId"_s, line[u"id"]);
        g.set(u"goodsId"_s, line[u"goodsId"]);
        g.set(u"specId"_s, line[u"specId"]);
        g.set(u"attrStruct"_s, line[u"attrStruct"]);
        g.set(u"ingredientStruct"_s, line[u"ingredientStruct"]);
        g.set(u"md5"_s, line[u"md5"]);
        g.set(u"name"_s, line[u"goodsName"]);
        g.set(u"goodsType"_s, line[u"goodsType"]);
        g.set(u"optionName"_s, optionText(priceText(line, u"specName"), line[u"attrStruct"], line[u"ingredientStruct"]));
        // A weighed line shows its total as the price and its unit price further down: 0.5 at
        // 20.00 gives price 10.00 and goodsUnitPrice 20.00.
        g.set(u"price"_s, f.weighed ? f.total : f.unit);
        g.set(u"thumb"_s, line[u"goodsThumb"]);
        g.set(u"total"_s, line[u"num"]);
        g.set(u"uuid"_s, line[u"uuid"]);
        g.set(u"weightUnit"_s, line[u"weightUnit"]);
        g.set(u"weightValue"_s, line[u"weightValue"]);
        // Parts of a set meal carry this type from pricedPart; a line that has no number here gets
        // 0.
        g.set(u"collocationType"_s, line[u"collocationType"].isNumber() ? line[u"collocationType"] : Json(0));
        g.set(u"unit"_s, line[u"unit"]);
        g.set(u"isTempGoods"_s, priceFlag(line, u"isTempGoods"));
        g.set(u"isExchangeGoods"_s, priceInt(line, u"isExchangeGoods"));
        g.set(u"discountPrice"_s, discount);
        g.set(u"goodsUnitPrice"_s, f.unit);
        g.set(u"notJoinDiscountPrice"_s, line[u"notJoinDiscountPrice"]);
        // A line kept from a paid order (a reverse checkout) names its line there.
        if (line[u"orderGoodsId"].isNumber()) g.set(u"orderGoodsId"_s, line[u"orderGoodsId"]);
        return g;
    };
    Json goods = Json::array();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Discounts are looked up by position, so `lines` must be the list the bill was made from.
        Json g = confirmGoods(lines[i], bill.lineDiscounts.value(i));
        Json parts = Json::array();
        const Json& sub = lines[i][u"subCartItem"];
        if (sub.isArray())
            for (const Json& part : sub.toArray()) parts.append(confirmGoods(part, 0));
        g.set(u"subOrderGoods"_s, std::move(parts));
        goods.append(std::move(g));
    }
    data.set(u"goods"_s, std::move(goods));
    data.set(u"goodsNum"_s, bill.count);

    // Three stages of the same bill: totalPrice is goods and packing before any reduction,
    // subPrice is what is due after reductions and fees, and payPrice is what is still open after
    // payments.
    data.set(u"price"_s, Json::object({{u"deliveryPrice"_s, 0.0},
                                       {u"goodsPrice"_s, bill.goodsPrice},
                                       {u"packPrice"_s, bill.packPrice},
                                       {u"payPrice"_s, bill.payPrice},
                                       {u"subPrice"_s, bill.due},
                                       {u"totalPrice"_s, pricePlus(bill.goodsPrice, bill.packPrice)}}));
    data.set(u"cashierDiscountGoods"_s, bill.cashierDiscountGoods);
    data.set(u"saleMeituanVerifyInfo"_s,
             Json::object({{u"discountPrice"_s, bill.meituanOff}, {u"selectedCouponInfo"_s, bill.meituanUsed}}));
    // Douyin's result lists its coupons in the voucher record's keys.
    Json douyin = Json::array();
    for (const Json& c : bill.douyinUsed.toArray()) {
        Json echoed = Json::object();
        // Copies a fixed set of keys, so anything else a selection carried, including the
        // discountPrice billOf added, is left out of this list.
        for (const char16_t* key : {u"encryptedCode", u"md5", u"skuId", u"title", u"verifyToken", u"couponNo", u"certificateId"})
            echoed.set(QString::fromUtf16(key), c[key]);
        douyin.append(std::move(echoed));
    }
    data.set(u"saleDouyinVerifyInfo"_s,
             Json::object({{u"discountPrice"_s, bill.douyinOff}, {u"selectedCouponInfo"_s, std::move(douyin)}}));
    // The vouchers applied to the order, each with what it took off.
    Json douyinVouchers = Json::array();
    for (const Json& v : bill.douyinVouchers.toArray()) {
        Json echoed = Json::object();
        for (const char16_t* key : {u"encryptedCode", u"md5", u"skuId", u"title", u"verifyToken", u"orderId", u"certificateId",
                                    u"discountPrice", u"number", u"goodsIds", u"isOld"})
            echoed.set(QString::fromUtf16(key), v[key]);
        douyinVouchers.append(std::move(echoed));
    }
    data.set(u"saleDouyinVoucherVerifyInfo"_s, Json::object({{u"discountPrice"_s, bill.douyinVoucherOff},
                                                              {u"selectedCouponInfo"_s, std::move(douyinVouchers)}}));
    data.set(u"saleMeituanVerifyVoucherCoupon"_s, Json::object({{u"couponInfo"_s, bill.meituanVouchers},
                                                                {u"totalDiscountPrice"_s, bill.meituanVoucherOff},
                                                                {u"maitonPayPrice"_s, 0.0}}));
    Json joins = Json::array();
    if (request[u"cashierDiscountJoinGoods"].isArray())
        for (const Json& e : request[u"cashierDiscountJoinGoods"].toArray()) {
            // Skips the same entries billOf skipped, so the echoed list matches the discounts that
            // were applied.
            if (priceInt(e, u"cashierDiscountId") < 0) continue;
            joins.append(Json::object({{u"cashierDiscountId"_s, priceInt(e, u"cashierDiscountId")},
                                       {u"color"_s, e[u"color"]},
                                       {u"discountType"_s, priceInt(e, u"discountType")},
                                       {u"discountValue"_s, priceReal(e, u"discountValue")},
                                       {u"goodsNum"_s, priceInt(e, u"goodsNum")},
                                       {u"md5"_s, priceText(e, u"md5")},
                                       {u"name"_s, e[u"name"]},
                                       {u"reason"_s, priceText(e, u"reason")}}));
        }
    data.set(u"cashierDiscountJoinGoods"_s, std::move(joins));
    // The object exists only if billOf applied an order discount; otherwise the template's values
    // for both keys stay.
    if (bill.cashierDiscountOrder.isObject()) {
        const Json& order = request[u"cashierDiscountJoinOrder"];
        data.set(u"cashierDiscountJoinOrder"_s,
                 Json::object({{u"cashierDiscountId"_s, priceInt(order, u"cashierDiscountId")},
                               {u"color"_s, order[u"color"]},
                               {u"discountType"_s, priceInt(order, u"discountType")},
                               {u"discountValue"_s, priceReal(order, u"discountValue")},
                               {u"name"_s, order[u"name"]},
                               {u"reason"_s, priceText(order, u"reason")}}));
        data.set(u"cashierDiscountOrder"_s, bill.cashierDiscountOrder);
    }
    // join tells whether the change took something off, not whether it was asked for: a new price
    // above the current amount gives false. The wipe-off below follows the same rule.
    data.set(u"priceChange"_s, Json::object({{u"discountPrice"_s, bill.priceChangeOff},
                                             {u"join"_s, bill.priceChangeOff > 0},
                                             {u"open"_s, true}}));
    data.set(u"priceSmall"_s, Json::object({{u"discountPrice"_s, bill.wipeOff},
                                            {u"join"_s, bill.wipeOff > 0},
                                            {u"open"_s, true},
                                            {u"priceType"_s, 0}}));
    data.set(u"memberGoodsPriceInfo"_s, Json::object({{u"discountPrice"_s, bill.memberSaving},
                                                      {u"joinDiscount"_s, bill.memberSaving > 0}}));

    const bool cash = priceFlag(request, u"cash");
    data.set(u"cash"_s, cash);
    data.set(u"cashPrice"_s, cash ? priceReal(request, u"cashPrice") : 0.0);
    data.set(u"giveChangePrice"_s, cash ? priceReal(request, u"giveChangePrice") : 0.0);
    data.set(u"customPayType"_s, priceInt(request, u"customPayType"));
    data.set(u"customPayPrice"_s, priceInt(request, u"customPayType") > 0 ? priceReal(request, u"customPayPrice") : 0.0);
    data.set(u"customPayData"_s, request[u"customPayData"].isArray() ? request[u"customPayData"] : Json::array());

    const bool isMember = member.isObject();
    data.set(u"couponList"_s, bill.couponList);
    data.set(u"couponNotList"_s, bill.couponNotList);
    // Copied from the template, edited and put back, so keys not touched here keep their template
    // values. creditData and balanceData are handled the same way.
    Json coupon = data[u"couponDiscount"];
    coupon.set(u"discountPrice"_s, bill.couponOff);
    coupon.set(u"joinDiscount"_s, !bill.couponsUsed.isEmpty());
    // Either the single id or the list is filled, never both. A coupon that stacks goes into the
    // list even when it is the only one: coupon 5 alone gives discountId 0 and discountIds with 5.
    coupon.set(u"discountId"_s, !bill.couponStacked && !bill.couponsUsed.isEmpty() ? bill.couponsUsed.front() : 0);
    Json stacked = Json::array();
    if (bill.couponStacked)
        for (qint64 id : bill.couponsUsed) stacked.append(id);
    coupon.set(u"discountIds"_s, std::move(stacked));
    data.set(u"couponDiscount"_s, std::move(coupon));

    Json credit = data[u"creditData"];
    credit.set(u"name"_s, u"积分"_s);
    credit.set(u"creditOpen"_s, isMember);
    credit.set(u"credit"_s, isMember ? priceInt(member, u"credit") : 0);
    credit.set(u"discountRate"_s, kPointsPerUnit);
    // usedCredit carries the most points that could be spent, while usedCreditVal carries those
    // actually spent.
    credit.set(u"usedCredit"_s, bill.pointsMax);
    credit.set(u"canDiscountPrice"_s, bill.pointsCashMax);
    credit.set(u"usedCreditVal"_s, bill.pointsUsed);
    credit.set(u"usedCreditDiscountPrice"_s, bill.pointsOff);
    credit.set(u"canUse"_s, isMember && bill.pointsMax > 0);
    credit.set(u"cannotUseTip"_s, isMember && bill.pointsMax < 1 ? u"积分不足"_s : QString());
    data.set(u"creditData"_s, std::move(credit));
    if (bill.serviceGoods.isObject()) data.set(u"serviceGoodsList"_s, bill.serviceGoods);

    Json balance = data[u"balanceData"];
    const double has = isMember ? priceReal(member, u"balance") : 0.0;
    balance.set(u"balanceOpen"_s, isMember);
    // Compares the full balance with the amount due before payments, so it says whether the
    // balance alone could settle the bill.
    balance.set(u"canUseBalanceAll"_s, isMember && has >= bill.due);
    balance.set(u"canDiscount"_s, isMember && has > 0);
    balance.set(u"canDiscountPrice"_s, bill.balanceLimit);
    balance.set(u"price"_s, has);
    // The reason is also given when there is no member at all, not only for an empty balance.
    balance.set(u"reason"_s, isMember && has > 0 ? QString() : u"余额不足"_s);
    balance.set(u"usedBalanceVal"_s, bill.balanceUsed);
    data.set(u"balanceData"_s, std::move(balance));
    if (bill.icCard.isObject())
        data.set(u"iccardData"_s, Json::object({{u"cardNo"_s, bill.icCard[u"cardNo"]},
                                                 {u"cardChipId"_s, bill.icCard[u"cardChipId"]},
                                                 {u"availableDenom"_s, priceReal(bill.icCard, u"availableDenom")},
                                                 {u"cardId"_s, priceInt(bill.icCard, u"cardId")},
                                                 {u"usedDenom"_s, bill.icCardUsed}}));
    // billOf does not set the on-account fields, so a caller that wants this block has to fill
    // them in the bill first.
    if (bill.onAccountPersonId > 0)
        data.set(u"onAccountData"_s, Json::object({{u"canDiscount"_s, true},
                                                    {u"canDiscountPrice"_s, bill.onAccountUsed},
                                                    {u"personId"_s, bill.onAccountPersonId},
                                                    {u"remark"_s, request[u"onAccountRemark"].isString()
                                                                      ? request[u"onAccountRemark"].toString()
                                                                      : QString()}}));
    return data;
}

// Lists the lines as they were priced and adds the bill's totals, without looking at the request.
Json cartAnswer(const QList<Json>& lines, const SaleBill& bill) {
    Json data = DemoStore::answerTemplate(u"cart");
    Json list = Json::array();
    Json categories = Json::array();
    for (const Json& line : lines) {
        list.append(line);
        const Json& ids = line[u"cateIds"];
        if (ids.isArray())
            for (const Json& id : ids.toArray()) {
                // Read afresh for each id because the append below changes the array. Each
                // category is listed once, in the order first met: lines with 3, 5 and 5, 8 give
                // 3, 5, 8.
                const auto& seen = categories.toArray();
                if (std::none_of(seen.begin(), seen.end(), [&id](const Json& c) { return c.toInt() == id.toInt(); }))
                    categories.append(id.toInt());
            }
    }
    // The amount before the order discount and all that follows it, with fees included. Goods of
    // 100.00, a member saving of 5.00, item discounts of 10.00, redeemed coupons of 20.00, packing
    // of 2.00 and service of 3.00 give 70.00.
    const double beforeOrder = pricePlus(
        pricePlus(priceMinus(bill.goodsPrice, pricePlus(pricePlus(bill.memberSaving, bill.itemDiscount),
                                                       pricePlus(bill.meituanOff, bill.douyinOff))),
                  bill.packPrice),
        bill.serviceFee);
    data.set(u"beforeCashierDiscountOrderPrice"_s, beforeOrder);
    data.set(u"cashierDiscountGoods"_s, bill.cashierDiscountGoods);
    data.set(u"cashierDiscountOrder"_s, bill.cashierDiscountOrder);
    data.set(u"categoryIds"_s, std::move(categories));
    if (bill.serviceGoods.isObject()) data.set(u"cartOrderServiceGoods"_s, bill.serviceGoods);
    data.set(u"count"_s, bill.count);
    data.set(u"list"_s, std::move(list));
    data.set(u"packPrice"_s, bill.packPrice);
    data.set(u"preferentialAmount"_s, bill.preferential());
    // This is the amount due, before balance, card or cash are subtracted, so it can be higher
    // than the payPrice in the confirm answer.
    data.set(u"totalPrice"_s, bill.due);
    return data;
}

}  // namespace kelo::demo
