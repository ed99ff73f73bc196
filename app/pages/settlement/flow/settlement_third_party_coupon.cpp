/*
 * Matches prepared Douyin and Meituan coupons to cart lines and keeps the units chosen for each
 * line, with the line's md5 as the link. goodsLsSet stores the lines, a check call then finds the
 * lines a coupon fits and counts the usable units, and the verify call for the same coupon
 * attaches units to those matched lines. Both checks write the same result fields, so a verify
 * works on whatever the last check left there. Attaching or deleting coupons ends by asking for a
 * new confirm.
 */
#include "pages/settlement/flow/settlement_third_party_coupon.h"

#include "utils/decimal.h"

#include <QSet>

#include <algorithm>

namespace kelo {

namespace {

// Finds the list stored under the key or appends an empty one, so keys stay in the order they were
// first added.
template <typename T>
QList<T>& entryOf(JsonMap<QList<T>>& map, const QString& key) {
    for (auto& [k, v] : map)
        if (k == key) return v;
    map.push_back({key, {}});
    return map.back().second;
}

// Lookup that adds nothing: a key without coupons gives null, where entryOf would leave an empty
// list behind.
template <typename T>
const QList<T>* findEntry(const JsonMap<QList<T>>& map, const QString& key) {
    for (const auto& [k, v] : map)
        if (k == key) return &v;
    return nullptr;
}

// Unit price times units, rounded to 2 decimals: 12.5 for 2 units gives 25. A missing price counts
// as 0, and the unrounded product is used when rounding yields no value.
double lineDiscount(const GoodsCartStruct& line, qint64 units) {
    const double d = Decimal::multi(line.goodsUnitPrice.value_or(0), units);
    auto fixed = Decimal::toFixed(d, 2);
    return fixed ? *fixed : d;
}

}  // namespace

// The callback may be empty. It is tested before each call, because calling an empty std::function
// throws.
SettlementThirdPartyCoupon::SettlementThirdPartyCoupon(std::function<void()> reconfirm, QObject* parent)
    : Notifier(parent), reconfirm_(std::move(reconfirm)) {}

SettlementThirdPartyCoupon::~SettlementThirdPartyCoupon() { clear(); }

// Drops lines and chosen coupons without asking for a confirm. The matched lines and counts of the
// last check stay until the next check resets them.
void SettlementThirdPartyCoupon::clear() {
    goodsLs.clear();
    tiktokCouponLs.clear();
    meituanCouponLs.clear();
    tiktokCouponMap.clear();
    meituanCouponMap.clear();
}

// Adds up numForCheckout, since one Meituan entry can stand for several units; a missing count
// adds 0.
qint64 SettlementThirdPartyCoupon::meituanUnitsOn(const QString& md5) const {
    qint64 n = 0;
    for (const auto& m : meituanCouponLs)
        if (m.md5 == md5) n += m.numForCheckout.value_or(0);
    return n;
}

qint64 SettlementThirdPartyCoupon::tiktokUnitsOn(const QString& md5) const {
    qint64 n = 0;
    for (const auto& t : tiktokCouponLs)
        if (t.md5 == md5) n += t.numForCheckout.value_or(0);
    return n;
}

// Works on its own copy of the lines and rebuilds both maps from the chosen lists, so coupons
// deleted since the last call disappear from the maps here.
QList<GoodsCartStruct> SettlementThirdPartyCoupon::goodsLsSet(QList<GoodsCartStruct> lines) {
    meituanCouponMap.clear();
    tiktokCouponMap.clear();
    for (GoodsCartStruct& line : lines) {
        for (const auto& m : meituanCouponLs) {
            if (m.md5 != line.md5) continue;
            auto copy = m;  // the list's own entries keep their price
            copy.discountPrice = lineDiscount(line, copy.numForCheckout.value_or(0));
            entryOf(meituanCouponMap, line.md5).append(copy);
        }
        for (const auto& t : tiktokCouponLs) {
            if (t.md5 != line.md5) continue;
            auto copy = t;
            copy.discountPrice = lineDiscount(line, copy.numForCheckout.value_or(0));
            auto& list = entryOf(tiktokCouponMap, line.md5);
            // Douyin entries are one per unit, so units of the same prepared coupon on a line are
            // folded into one map entry: three units become one entry with a count of 3.
            auto same = std::find_if(list.begin(), list.end(), [&](const TiktokVerifySelectedCoupon& e) {
                return e.tempCertificateId == copy.tempCertificateId;
            });
            if (same != list.end()) same->numForCheckout = same->numForCheckout.value_or(0) + 1;
            else list.append(copy);
        }
        if (!meituanCouponLs.isEmpty())
            if (const auto* list = findEntry(meituanCouponMap, line.md5); list && !list->isEmpty())
                line.meituanCouponInfo = list->front();
        if (!tiktokCouponLs.isEmpty())
            if (const auto* list = findEntry(tiktokCouponMap, line.md5); list && !list->isEmpty())
                line.tiktokCouponInfo = list->front();
    }
    // Stored after the loop, so the kept lines carry their coupon info too.
    goodsLs = lines;
    return lines;
}

// The checks add to these counters with +=, so each check has to start from zero.
void SettlementThirdPartyCoupon::resetCheck() {
    matchedGoodsLs.clear();
    tiktokCanUseNum = meituanCanUseNum = 0;
    tiktokSameCouponNum = meituanSameCouponNum = 0;
    otherMeituanNum = otherTiktokNum = freeGoodsNum = matchedGoodsNum = 0;
    hasFreeGoods = false;
}

// Takes positions in goodsLs, so it must run before goodsLs changes. Prices 8, 20, 8 at positions
// 0, 1, 2 come out as 1, 0, 2; a missing price sorts as 0.
void SettlementThirdPartyCoupon::setMatched(QList<qsizetype> matched) {
    // Sorting positions, not lines: a cart line is a large record to move.
    std::stable_sort(matched.begin(), matched.end(), [this](qsizetype a, qsizetype b) {
        return goodsLs[a].goodsUnitPrice.value_or(0) > goodsLs[b].goodsUnitPrice.value_or(0);
    });
    matchedGoodsLs.clear();
    matchedGoodsLs.reserve(matched.size());
    for (qsizetype i : matched) matchedGoodsLs.append(goodsLs[i]);
}

// The result is the smaller of the free units on the matched lines and the coupon's units not yet
// used there. For one line of 5 holding 1 unit of this coupon and 1 Meituan unit, 3 are free; with
// a couponNum of 3, 2 remain, so the answer is 2. A coupon without a goodsMap matches no line and
// gives 0.
qint64 SettlementThirdPartyCoupon::checkIfTiktokCouponCanUse(const TiktokVerifyGoodsLsModel& coupon) {
    resetCheck();
    QSet<qint64> goods;
    if (coupon.goodsMap)
        for (const auto& e : *coupon.goodsMap) goods.insert(e.goodsId);
    QList<qsizetype> matched;
    for (qsizetype i = 0; i < goodsLs.size(); ++i) {
        const GoodsCartStruct& line = goodsLs[i];
        if (!goods.contains(line.goodsId)) continue;
        qint64 t = 0;
        for (const auto& e : tiktokCouponLs) {
            if (e.md5 != line.md5) continue;
            // Counts entries, not numForCheckout, because each Douyin entry is one unit.
            ++t;
            if (e.tempCertificateId == coupon.certificateId) ++tiktokSameCouponNum;
        }
        otherTiktokNum += t;
        const qint64 m = meituanUnitsOn(line.md5);
        otherMeituanNum += m;
        if (t + m < line.number) hasFreeGoods = true;
        matchedGoodsNum += line.number;
        matched.append(i);
    }
    setMatched(std::move(matched));
    freeGoodsNum = matchedGoodsNum - otherMeituanNum - otherTiktokNum;
    tiktokCanUseNum = std::min(freeGoodsNum, coupon.couponNum - tiktokSameCouponNum);
    return tiktokCanUseNum;
}

qint64 SettlementThirdPartyCoupon::checkIfMeituanCouponCanUse(const MeituanVerifyPrepareResp& coupon) {
    resetCheck();
    QList<qsizetype> matched;
    for (qsizetype i = 0; i < goodsLs.size(); ++i) {
        const GoodsCartStruct& line = goodsLs[i];
        // An isAllGoods of 1 matches every line, whatever goods ids the coupon lists.
        if (coupon.isAllGoods != 1 && !coupon.goodsId.contains(line.goodsId)) continue;
        qint64 m = 0;
        for (const auto& e : meituanCouponLs) {
            if (e.md5 != line.md5) continue;
            m += e.numForCheckout.value_or(0);
            // Here the same coupon is recognised by its code and counted in units, not entries.
            if (e.code == coupon.code) meituanSameCouponNum += e.numForCheckout.value_or(0);
        }
        otherMeituanNum += m;
        const qint64 t = tiktokUnitsOn(line.md5);
        otherTiktokNum += t;
        if (m + t < line.number) hasFreeGoods = true;
        matchedGoodsNum += line.number;
        matched.append(i);
    }
    setMatched(std::move(matched));
    freeGoodsNum = matchedGoodsNum - otherMeituanNum - otherTiktokNum;
    meituanCanUseNum = std::min(freeGoodsNum, coupon.couponNum - meituanSameCouponNum);
    return meituanCanUseNum;
}

void SettlementThirdPartyCoupon::tiktokCouponVerify(const TiktokVerifyGoodsLsModel& coupon, qint64 n) {
    // A count of 0 or less changes nothing and triggers no confirm.
    if (n <= 0) return;
    // Certificates taken by earlier calls count as used too, so a second verify of the same coupon
    // continues with the remaining ones.
    QSet<qint64> used;
    for (const auto& e : tiktokCouponLs)
        if (e.certificateId) used.insert(*e.certificateId);
    for (const GoodsCartStruct& line : matchedGoodsLs) {
        if (n < 1) break;
        // Recomputed per line from both lists. With n of 3, a dearest line with 2 free units takes
        // 2 and the next line gets the last one.
        qint64 free = line.number - meituanUnitsOn(line.md5) - tiktokUnitsOn(line.md5);
        while (free > 0 && n > 0) {
            TiktokVerifySelectedCoupon unit;
            unit.md5 = line.md5;
            unit.title = coupon.title;
            unit.verifyToken = coupon.verifyToken;
            unit.couponNo = coupon.couponNo;
            unit.tempCertificateId = coupon.certificateId;
            unit.numForCheckout = 1;
            if (coupon.goodsMap) {
                // Each unit takes a certificate of its own.
                const auto e = std::find_if(coupon.goodsMap->begin(), coupon.goodsMap->end(), [&](const auto& item) {
                    return item.goodsId == line.goodsId && !used.contains(item.certificateId);
                });
                // Leaves only the inner loop: no certificate is left for these goods, but a later
                // line with other goods may still find one.
                if (e == coupon.goodsMap->end()) break;
                unit.skuId = e->skuId;
                unit.encryptedCode = e->encryptedCode;
                unit.certificateId = e->certificateId;
                used.insert(e->certificateId);
            } else {
                unit.certificateId = 0;
            }
            tiktokCouponLs.append(unit);
            --free;
            --n;
        }
    }
    if (reconfirm_) reconfirm_();
}

void SettlementThirdPartyCoupon::meituanCouponVerify(const MeituanVerifyPrepareResp& coupon, qint64 n) {
    if (n <= 0) return;
    for (const GoodsCartStruct& line : matchedGoodsLs) {
        if (n < 1) break;
        const qint64 d = tiktokUnitsOn(line.md5);
        const qint64 m = meituanUnitsOn(line.md5);
        // True when this coupon already has an entry on the line with a count below the line's;
        // that entry is then raised instead of a second one being added.
        const bool same = std::any_of(meituanCouponLs.begin(), meituanCouponLs.end(), [&](const auto& e) {
            return e.md5 == line.md5 && e.code == coupon.code && e.numForCheckout.value_or(0) < line.number;
        });
        // A line already full of coupons is passed over before n is reduced, so it uses up none of
        // the requested units.
        if (line.number - m - d <= 0) continue;
        if (same) {
            for (auto& e : meituanCouponLs)
                if (e.md5 == line.md5 && e.code == coupon.code)
                    e.numForCheckout = std::min(e.numForCheckout.value_or(0) + n, line.number);
        } else {
            AssistantSaleMeituanVerifyReqSelectedCouponInfo unit;
            unit.code = coupon.code;
            unit.md5 = line.md5;
            unit.meituanCouponId = coupon.meituanCouponId;
            unit.title = coupon.title;
            unit.isOld = 0;
            unit.numForCheckout = std::min(n, line.number);
            meituanCouponLs.append(unit);
        }
        n -= line.number;
    }
    if (reconfirm_) reconfirm_();
}

// Removes every chosen Douyin unit, whichever coupon it came from. The map and the stored lines
// still show them until goodsLsSet runs again.
void SettlementThirdPartyCoupon::tiktokCouponDel() {
    tiktokCouponLs.clear();
    if (reconfirm_) reconfirm_();
}

void SettlementThirdPartyCoupon::meituanCouponDel() {
    meituanCouponLs.clear();
    if (reconfirm_) reconfirm_();
}

}  // namespace kelo

#include "moc_settlement_third_party_coupon.cpp"
