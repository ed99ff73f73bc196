// Preparing a Douyin or Meituan group-buy coupon at the checkstand: the
// back-end checks the code, the coupon becomes the sale's current one, and
// the menu goods it can pay for are listed in the left panel with the units
// already bound to bag lines counted off. Binding and releasing units is the
// local cart's (KeloMenuDatabase's selection maps).
#include "pages/checkstand/local/check_stand_notifier.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/json/model.h"

#include <QSet>

#include <algorithm>

namespace kelo {

namespace {

// Written to goodsPanelKey by the searches below to switch the left panel to the coupon's goods; a
// voucher search leaves the key as it was.
const QString kCouponTiktokPanel = QStringLiteral("tiktokVerifyList");
const QString kCouponMeituanPanel = QStringLiteral("meituanVerifyList");

void couponToast(const QString& text) {
    if (auto* nav = Global::navigator()) nav->showToast(text);
}

// The loading overlay for the length of one back-end call.
void couponBusy(bool on) {
    // Looked up at each call rather than kept, as the navigator may be gone by the time the answer
    // comes.
    Navigator* nav = Global::navigator();
    if (!nav) return;
    if (on) nav->showLoading(t().checkstand.feedback.pleaseWait);
    else nav->hideLoading();
}

// A copy of the tile with the coupon panel's price; the list's own tiles are
// never changed.
GoodsListStruct couponTile(const GoodsListStruct& tile, double price) {
    // When the copy fails the tile is copied by plain assignment, so a goods is listed either way.
    Result<GoodsListStruct> copied = json::copy(tile);
    GoodsListStruct copy = copied ? *copied : tile;
    copy.realPrice = price;
    return copy;
}

// A tile without a type counts as 0, so it is not weighed. Both searches keep weighed goods out of
// their lists.
bool isWeighed(const GoodsListStruct& tile) { return tile.type.value_or(0) == 2; }

}  // namespace

// The state after a failed search: goodsMap holds an empty list instead of no value.
TiktokVerifyGoodsLsModel CheckStandNotifier::emptyTiktokCoupon() {
    TiktokVerifyGoodsLsModel c;
    c.couponNo = QString();
    c.goodsMap = QList<SaleDouyinVerifyCertificatePrepareItem>{};
    c.goodsIds = QList<qint64>{};
    return c;
}

// The outcome is handed to the caller unchanged on each path; what the search found out is left in
// tiktokVerifyInfo and tiktokVerifyGoodsList, which are set before the future resolves.
Future<ApiOutcome<TiktokVerifyGoodsLsInterface>> CheckStandNotifier::tiktokVerifyGoodsSearch(const QString& text,
                                                                                          ThirdPartyCouponType type,
                                                                                          qint64 verifyScene) {
    // Text with "http" anywhere in it goes out as shortUrl, other text as code.
    const bool scanned = text.contains(QStringLiteral("http"));
    const qint64 couponType = type == ThirdPartyCouponType::tiktokVoucher ? 1
                              : type == ThirdPartyCouponType::tiktokAll   ? -1
                                                                          : 0;
    const Json::Object query{{scanned ? QStringLiteral("shortUrl") : QStringLiteral("code"), Json(text)},
                             {QStringLiteral("couponType"), Json(couponType)}};
    couponBusy(true);
    Promise<ApiOutcome<TiktokVerifyGoodsLsInterface>> done;
    // The answer may come after the notifier is destroyed, so the callback tests this pointer
    // before it touches a member.
    QPointer<CheckStandNotifier> self(this);
    checkstandApi.tiktokVerifyGoodsLiSearch(query).then(
        this, [self, text, type, verifyScene, scanned, done](const ApiOutcome<TiktokVerifyGoodsLsInterface>& r) {
            couponBusy(false);
            if (!self) {
                done.resolve(r);
                return;
            }
            // Cleared before the answer is judged, so a refused code does not leave the tiles of
            // the coupon before it.
            self->tiktokVerifyGoodsList.clear();
            const bool showsGoods = type != ThirdPartyCouponType::tiktokVoucher;
            const TiktokVerifyGoodsLsInterface* taken = r.taken();
            // An answer taken but without data is handled like a refusal: the current coupon is
            // emptied.
            if (!taken || !taken->data) {
                self->tiktokVerifyInfo = emptyTiktokCoupon();
                if (showsGoods) self->notifyListenersDebounced();
                done.resolve(r);
                return;
            }
            self->tiktokVerifyInfo = *taken->data;
            // A reference, so the changes below go straight into the notifier's coupon.
            TiktokVerifyGoodsLsModel& coupon = self->tiktokVerifyInfo;
            if (verifyScene == 0 && coupon.couponType == 0 && type == ThirdPartyCouponType::tiktokAll) {
                couponToast(t().checkstand.feedback.pleaseUseTiktokCoupon);
                done.resolve(r);
                return;
            }
            // A scanned text is a link and not a code, so then the couponNo of the answer stays.
            if (!scanned) coupon.couponNo = text;
            // Written back to goodsMap below, so a coupon that came without units holds an empty
            // list from there on.
            const QList<SaleDouyinVerifyCertificatePrepareItem> units = coupon.goodsMap.value_or(
                QList<SaleDouyinVerifyCertificatePrepareItem>{});
            coupon.goodsMap = units;
            coupon.usedCouponNum = 0;
            if (!units.isEmpty()) {
                // As a set, several units of one goods still list its tile once, and the single
                // pass keeps the menu's order.
                QSet<qint64> goodsIds;
                for (const auto& u : units) goodsIds.insert(u.goodsId);
                for (const GoodsListStruct& tile : std::as_const(self->allGoodsList)) {
                    if (!goodsIds.contains(tile.id) || isWeighed(tile)) continue;
                    // A price that Decimal refuses stays the plain minPrice.
                    const Result<double> fixed = Decimal::toFixed(Decimal::multi(tile.minPrice, 1), 2);
                    const double price = fixed ? *fixed : tile.minPrice;
                    self->tiktokVerifyGoodsList.append(couponTile(tile, price));
                }
            }
            // Taken from the tiles listed, not from the answer: goods missing from the menu and
            // weighed goods are left out.
            QList<qint64> listed;
            for (const GoodsListStruct& tile : std::as_const(self->tiktokVerifyGoodsList)) listed.append(tile.id);
            coupon.goodsIds = listed;
            if (showsGoods && coupon.couponType != 1) {
                self->goodsPanelKey = kCouponTiktokPanel;
                if (self->menuDatabase && !self->menuDatabase->tiktokVerifyGoodsMap.empty()) {
                    // Counts the coupon's certificates found in the cart's selections. With units
                    // 101, 102 and 103, couponNum 3 and selections for 102 and 999, one is used
                    // and couponNum becomes 2.
                    QSet<qint64> ofCoupon;
                    for (const auto& u : units) ofCoupon.insert(u.certificateId);
                    // A set, because the selections are keyed by md5 and certificate: one
                    // certificate under two md5s counts once.
                    QSet<qint64> bound;
                    for (const auto& [key, sel] : self->menuDatabase->tiktokVerifyGoodsMap) {
                        const qint64 id = sel.certificateId.value_or(0);
                        if (ofCoupon.contains(id)) bound.insert(id);
                    }
                    if (!bound.isEmpty()) {
                        // The two numbers move together: releaseCouponSelections adds
                        // usedCouponNum back to couponNum, so changing one alone would give a
                        // wrong count after a release.
                        coupon.usedCouponNum = bound.size();
                        coupon.couponNum -= bound.size();
                    }
                }
                self->notifyListenersDebounced();
            }
            done.resolve(r);
        });
    return done.future();
}

// Unlike the Douyin search, failures come back as an Error, and a success gives the prepared
// coupon with its units already counted off.
Future<Result<MeituanVerifyPrepareResp>> CheckStandNotifier::meituanVerifyGoodsSearch(const QString& text,
                                                                                      ThirdPartyCouponType type,
                                                                                      qint64 verifyScene) {
    couponBusy(true);
    const bool voucher = type == ThirdPartyCouponType::meituanVoucher;
    Promise<Result<MeituanVerifyPrepareResp>> done;
    QPointer<CheckStandNotifier> self(this);
    // The kind searched for is not sent; it is compared with the coupon's own kind once the answer
    // is here.
    checkstandApi.meituanVerifyGoodsLsSearch(text).then(
        this, [self, text, type, verifyScene, voucher, done](const ApiOutcome<BaseApiModelEx<MeituanVerifyPrepareResp>>& r) {
            couponBusy(false);
            // Judged before the notifier is tested, so the caller gets this text even when the
            // notifier is gone.
            if (const Unknown* lost = r.unknown()) {
                if (self) self->meituanVerifyInfo = emptyMeituanCoupon();
                done.resolve(Error::io(lost->told));
                return;
            }
            if (!self) {
                done.resolve(Error{Error::Kind::Other, QStringLiteral("the sale has ended")});
                return;
            }
            if (const Refusal* refused = r.refusal()) {
                self->meituanVerifyInfo = emptyMeituanCoupon();
                if (!voucher) self->notifyListenersDebounced();
                done.resolve(Error{Error::Kind::Other, refused->message});
                return;
            }
            // Code 0 without the coupon: nothing to show, the operation ends.
            const BaseApiModelEx<MeituanVerifyPrepareResp>* taken = r.taken();
            // Read without a null test because the unknown and refused outcomes have returned
            // above.
            if (!taken->data) {
                done.resolve(Error{Error::Kind::Other, QStringLiteral("no coupon in the answer")});
                return;
            }
            // Worked on as a copy, so a coupon of the wrong kind leaves the current one untouched.
            MeituanVerifyPrepareResp coupon = *taken->data;
            if (verifyScene == 0 && type != ThirdPartyCouponType::meituanAll &&
                ((coupon.couponType == 1 && voucher) || (coupon.couponType == 2 && !voucher))) {
                const auto& kinds = t().checkstand.couponVerify.couponTypes;
                // couponType 1 gets here only from a voucher search and 2 only from another, so
                // the toast names the kind searched for, not the kind found.
                const QString kind = coupon.couponType == 1 ? kinds.voucher : kinds.package;
                couponToast(t().checkstand.feedback.pleaseUseMeituanCoupon(kind));
                done.resolve(self->meituanVerifyInfo);
                return;
            }
            coupon.code = text;
            if (coupon.couponCode && !coupon.couponCode->isEmpty()) {
                QList<QString> codes = *coupon.couponCode;
                // Sorting makes the chosen code independent of the order in the answer: "B2", "A1"
                // gives "A1" each time. The count below finds the coupon's earlier selections by
                // this code. Without a list of codes the text typed stays the code.
                std::sort(codes.begin(), codes.end());
                coupon.couponCode = codes;
                coupon.code = codes.first();
            }
            coupon.usedCouponNum = 0;
            self->meituanVerifyInfo = coupon;
            // Cleared for vouchers too, so no tiles of an earlier coupon remain.
            self->meituanVerifyGoodsList.clear();
            if (!voucher && coupon.couponType != 2) {
                const QSet<qint64> ids(coupon.goodsId.cbegin(), coupon.goodsId.cend());
                for (const GoodsListStruct& tile : std::as_const(self->allGoodsList)) {
                    // With isAllGoods 1 the ids are not looked at and the whole menu is listed,
                    // weighed goods still excepted.
                    if (coupon.isAllGoods != 1 && !ids.contains(tile.id)) continue;
                    if (isWeighed(tile)) continue;
                    const Result<double> fixed = Decimal::getNum(DecimalMethod::multi, tile.minPrice, 1);
                    const double price = fixed ? *fixed : tile.minPrice;
                    self->meituanVerifyGoodsList.append(couponTile(tile, price));
                }
                self->goodsPanelKey = kCouponMeituanPanel;
            }
            // Done for vouchers as well. Here a selection carries a number of units, so they are
            // summed, not counted: lines with 2 and 1 units of a coupon with couponNum 5 give 3
            // used and 2 left.
            if (self->menuDatabase) {
                qint64 used = 0;
                bool any = false;
                for (const auto& [md5, sel] : self->menuDatabase->meituanVerifyGoodsMap) {
                    if (sel.code != self->meituanVerifyInfo.code) continue;
                    any = true;
                    used += sel.goodsNum.value_or(0);
                }
                if (any) {
                    self->meituanVerifyInfo.usedCouponNum = used;
                    self->meituanVerifyInfo.couponNum -= used;
                }
            }
            // Told last, when the tiles, the panel key and the counts agree.
            if (!voucher && self->meituanVerifyInfo.couponType != 2) self->notifyListenersDebounced();
            done.resolve(self->meituanVerifyInfo);
        });
    return done.future();
}

}  // namespace kelo
