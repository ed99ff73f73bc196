#pragma once
// The local menu cache of the process: the goods and categories of each
// sales channel (0 take-away, 2 dine-in) of the signed-in store, the goods
// details, which channel the local cart prices against, and the local cart
// itself, saved in the preference store after every change so that a restart
// finds the bag as it was.
//
//   KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
//   menu->keloLocalizeInit(2).then(this, [](const Result<BaseApiModel>& r) { ... });
//   menu->localizeGoodsAddToCart(goods, md5, {}, salt, req, {}, uuid);
#include "pages/checkstand/local/goods_utils.h"
#include "request/models/push_models.h"
#include "utils/guards.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/stored_goods_detail.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/seam.h"

#include <QHash>
#include <QObject>

#include <any>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelo {

class PreferenceStore;

struct MenuLoadOptions {
    qint64 deskId = 0;
    bool isFirstInit = false;
    bool onlyCateUpdate = false;
    bool showToast = true;
    // Called once the channel's goods list is kept, before its details come:
    // the menu page shows its tiles then, and a goods tapped before its
    // detail is in is fetched on its own (fetchGoodsDetailNow). The details
    // are asked for once every copy of `detailsHold` is gone.
    std::function<void(std::shared_ptr<void> detailsHold)> listIn;
    // The channel loaded next, as soon as this load ends (the menu page's
    // second channel). Its goods are looked up as "list coming" from now:
    // a tile of it tapped before its load starts waits for its list.
    std::optional<int> thenChannel;
};

// The desk service fees the cart totals add: "totalServiceFee" and the part
// an order discount may reduce, "canJoinOrderDiscountServiceFee".
using ServiceFeeMap = QHash<QString, double>;

// What one add-line pricing gives (unit and total price, the matched spec,
// the add-on price of one unit).
struct AddCartPrice {
    double unitPrice = 0;
    double totalPrice = 0;
    GoodsDetailSpecData matchedSpec;
    double ingredientPrice = 0;
};

class KeloMenuDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int kTakeAwayChannel = 0;
    static constexpr int kDineInChannel = 2;

    explicit KeloMenuDatabase(PreferenceStore* preferences = nullptr, QObject* parent = nullptr);

    void setBrandId(qint64 id) { brandId_ = id; }
    void setStoreId(qint64 id) { storeId_ = id; }
    void setUserId(qint64 id) { uId_ = id; }
    qint64 brandId() const { return brandId_; }
    qint64 storeId() const { return storeId_; }
    qint64 userId() const { return uId_; }

    // Loads the channel's goods and categories and keeps them. A non-zero code
    // keeps an empty list that says why (canNotOrderTip = the message); a
    // load whose answer never wholly came (cut off half way, timed out,
    // unreadable) keeps the last complete menu; the loaded flag is set only by a successful load. One load of a
    // channel at a time: a load started while another runs supersedes it,
    // the older one's answers are dropped and both callers get the newer
    // one's result.
    Future<Result<BaseApiModel>> keloLocalizeInit(int channel, MenuLoadOptions options = {});
    // The channel's goods list as last loaded, if any.
    const GoodsAndCateInterface* goodsList(int channel) const;

    bool menuLoaded() const { return menuLoaded_; }
    // Signing out clears it: the next store's menu must be loaded first.
    void setMenuLoaded(bool loaded) { menuLoaded_ = loaded; }

    // 0 takeout: the take-away channel; any other type the dine-in one. The
    // local cart keeps the lines the new channel knows (and open and custom
    // items), drops set meals with a part it does not know, and is priced anew.
    void orderTypeChange(int orderType);
    int channel() const { return channel_; }
    // 0 takeout (pack prices count), 1 dine-in.
    int orderType() const { return orderType_; }

    // The full reset of the sign-in page: goods lists, details and the local
    // cart back to their start; ids, channel and the service-fee function
    // kept. The saved cart goes with a cashier who signed out; after a lapsed
    // sign-in, and at a start on the sign-in page, it stays for the next
    // sign-in, which gives it back to the same cashier only (GlobalNotifier).
    void menuDatabaseClear();
    // The sign-in lapsed (the back-end's sign-in code, no sign-out): the next
    // reset of the sign-in page keeps the saved cart.
    void keepSavedCartThroughSignIn() { keepSavedCart_ = true; }
    // A counter sale of this bag whose submit's answer was lost, left by a
    // checkout that went before it knew what became of it (the login page
    // of a lapsed sign-in took it): the checkout's own record of that
    // submit, opaque here. It goes with the saved bag (a sign-out, another
    // cashier), and while it is held the bag's server cart, whose emptiness
    // is the only proof the sale was taken, is read before anything empties
    // or fills it (CheckStandNotifier::settleLostSaleSubmit). It is saved
    // beside the bag (`text`, the checkout's record as it reads it back), so
    // that a restart, which gives the saved bag back, holds it again from the
    // first menu load of the sign-in on (readLostSale); it is removed when it
    // is dropped and whenever the saved bag goes.
    void holdLostSaleSubmit(std::any submit, const QString& text);
    bool lostSaleSubmitHeld() const { return lostSaleSubmit_.has_value(); }
    const std::any& lostSaleSubmit() const { return lostSaleSubmit_; }
    void dropLostSaleSubmit();
    // The checkout's record of a saved lost sale, read back from its text:
    // filled by the checkout's wiring. A text that does not read is dropped.
    Seam<Result<std::any>(const QString& text), "KeloMenuDatabase.readLostSale", "pages/checkstand"> readLostSale;
    // The preference key of the lost sale saved beside the bag of the
    // current brand and store.
    QString lostSalePreferenceKey() const;
    // Closes up a held sale found taken, as its checkout would have: filled
    // by the checkout's wiring.
    Seam<void(const std::any& submit), "KeloMenuDatabase.closeUpLostSale", "pages/checkstand"> closeUpLostSale;
    // Empties the saved carts: the one of the store served now and any left
    // by an earlier run.
    void forgetSavedCarts();

    // A push-channel disconnect: the local cart is emptied and the goods
    // lists are dropped (the next menu page loads them again).
    void clearMenuData();

    // Goods details of a channel, by goods id. Each is held as the record
    // read from its answer (StoredGoodsDetail), a goods the two channels
    // offer alike once for both; the pointer goodsDetail gives holds until
    // the detail changes or leaves.
    void setGoodsDetail(int channel, const GoodsDetailModel& detail);
    const GoodsDetailModel* goodsDetail(int channel, qint64 goodsId) const;
    int detailCount(int channel) const;
    // Fetches the details of the ids into the channel's map, in batches of at
    // most kDetailBatch ids, kDetailBatchesInFlight of them in flight at a
    // time; ids that fail are retried after the batches, at most three
    // passes, then dropped from the menu.
    Future<bool> localizeGoodsDetail(const QList<qint64>& ids, int channel, bool retry = false);
    // True from a load's list in until its details are all in (or it failed
    // or was superseded).
    bool detailsComing(int channel) const;
    // True from a load's start until its goods list has answered.
    bool listComing(int channel) const;
    // While the current channel's details are still coming, fetches the one
    // goods asked for (by id, or by a bar code its list entry carries) at
    // once, with a set meal's parts, instead of waiting for its batch;
    // resolves at once when it is there or nothing is coming. Asked while
    // the channel's list is still on its way, it waits for the list first.
    Future<bool> fetchGoodsDetailNow(std::optional<qint64> goodsId, const std::optional<QString>& productSn = std::nullopt);
    static constexpr int kDetailBatch = 50;
    static constexpr int kDetailBatchesInFlight = 24;
    // A copy of the cached detail of the current channel by id, or by bar
    // code (the later goods wins); code -1 when none.
    GoodsDetailInterface keloGetGoodsDetail(std::optional<qint64> goodsId,
                                            const std::optional<QString>& productSn = std::nullopt) const;
    // The custom-item goods ids of this brand and store ([] when unreadable).
    QList<qint64> localizeTempGoodsIdsGet() const;
    void localizeTempGoodsIdsSet(const QList<qint64>& ids);

    void setServiceFeeGetFn(std::function<ServiceFeeMap()> fn);
    // The preference store the cart is saved in (null in some tests).
    PreferenceStore* preferences() const { return prefs_; }
    // A copy of the current channel's goods list; code -1 when none is loaded.
    GoodsAndCateInterface keloGoodsAndCateListGet() const;

    // ---- The local cart ----
    const CartListModel& cartInfo() const { return cartInfo_; }
    // Replaces the whole cart (a recalled parked order); not saved until the
    // next cartPriceInfoUpdate.
    void setCartInfo(CartListModel cart) {
        changingCartOnPurpose();
        cartInfo_ = std::move(cart);
        forgetCartSums();
        judgeSavedCart_ = false;
    }
    // Sets the order type the totals follow (pack prices for takeout only)
    // without switching channel.
    void setOrderType(int orderType) { orderType_ = orderType; }
    // The preference key of the saved cart of the current brand and store.
    QString cartPreferenceKey() const;
    // Reads the saved cart back (a text that does not read leaves the cart as
    // it is) and recomputes the totals. Until it has run, or the cart was
    // changed on purpose (an add, a count change, a removal, emptying, a
    // replacement), the cart is not saved: a recompute at start-up (the
    // order type set from the cart type) would otherwise write the empty
    // cart over the one to read.
    void restoreSavedCart();
    // A load with isFirstInit reads the saved cart back once its details are
    // all in; until then it waits, and the cart holds only what was done
    // meanwhile. The cart used on purpose before then (an add, a change, a
    // member's cart posted, a recall) reads it first, so nothing done in the
    // wait leaves it unread or writes over it.
    bool savedCartWaiting() const { return savedCartWaits_ && !cartRead_; }
    void takeSavedCartNow();
    // Saves the cart and waits until it is on the disk: before a change that
    // cannot be undone (a recalled parked order's row deleted).
    Result<void> saveCartNow();

    // Whether the cached stock allows the add; a toast says why not.
    bool localizeGoodsStockCheck(const Json::Object& req);
    // Merges the configured goods into the line of equal md5 or inserts a new
    // line at the top; data: the merged line's salt, none for a new line.
    // An add that cannot be priced fails and leaves the cart untouched.
    Result<BaseApiModelEx<QString>> localizeGoodsAddToCart(const GoodsDetailModel& goods, const QString& md5,
                                                           const QList<SetMealSelectedInfo>& optionalParts,
                                                           const QString& salt, const Json::Object& req,
                                                           const QList<SetMealSelectedInfo>& fixedParts,
                                                           const UuidCalculatorRes& uuid);
    Result<GoodsCartStruct> localizeNewGoodsToCart(const GoodsDetailModel& goods, const QString& md5,
                                                   const QList<SetMealSelectedInfo>& optionalParts,
                                                   const QString& salt, const Json::Object& req,
                                                   const QList<SetMealSelectedInfo>& fixedParts,
                                                   const UuidCalculatorRes& uuid) const;
    Result<AddCartPrice> addCartPriceCalc(double qty, const GoodsDetailModel& goods,
                                          const QList<GoodsCartExtra>& addOns, qint64 specId, bool isSetMeal = false,
                                          const QList<SetMealSelectedInfo>& setMealList = {}) const;
    BaseApiModel keloCartGoodsCountChange(const std::optional<AssistantCashierDiscountJoinGoods>& entry,
                                          qint64 position, const QString& md5, double change,
                                          bool hasThirdCoupon = false);
    BaseApiModel keloCartGoodsRemove(qint64 id, qint64 position,
                                     const std::optional<AssistantCashierDiscountJoinGoods>& entry = std::nullopt);
    BaseApiModel keloCartClear(bool keepDiscounts);
    // Recomputes the totals and saves the cart.
    void cartPriceInfoUpdate();
    void cacheMenuCartData();
    // A copy of the cart with the category ids of its goods filled.
    CartListInterface keloCartListGet() const;
    Json::Object buildReqParams(const GoodsCartStruct& line, qint64 deskId) const;
    void matchCartIdWithOnlineData(const QList<GoodsCartStruct>& serverLines);
    void syncOnlineDataToLocal(const CartListModel& serverCart, qint64 deskId);

    // Group-buy coupon selections of the lines (Douyin by md5 "++++"
    // certificate id, Meituan by md5), in selection order.
    JsonMap<TiktokVerifySelectedCoupon> tiktokVerifyGoodsMap;
    JsonMap<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanVerifyGoodsMap;
    void tiktokVerifyGoodsSet(const TiktokVerifySelectedCoupon& coupon);
    void tiktokVerifyGoodsDelete(qint64 certificateId, const QString& md5);
    // Adds `units` to the line's selection, or stores the coupon for it.
    void meituanVerifyGoodsSet(qint64 units, const QString& md5, const AssistantSaleMeituanVerifyReqSelectedCouponInfo& coupon);
    // Takes `units` off the line's selection; the selection goes when no more are left.
    void meituanVerifyGoodsDelete(qint64 units, const QString& md5);
    // Gives the selections' units back to the current coupons and empties them.
    void releaseCouponSelections(TiktokVerifyGoodsLsModel& tiktok, MeituanVerifyPrepareResp& meituan);

    // ---- Pushed goods and stock changes ----
    // A goods change on one channel: its goods entries and details are
    // fetched again, the cart drops lines the current channel no longer has
    // and rebuilds the others from the new details (choices, ids, md5, salt
    // and uuid kept), and the checkstand's refresh hook is asked to redraw.
    Future<bool> keloGoodsDetailSync(const MqttGoodsUpdate& update, int channel);
    void keloGoodsDetailSyncNext();
    Future<bool> keloGoodsStockSync(const MqttGoodsStockUpdate& update, int channel);
    // Open-item lines keep their number (all its digits) and take the name.
    void keloCartListUnNumberedNameUpdate(const QString& name);
    // Rebuilds every line from the current channel's details; a line whose
    // goods or spec is no longer there is dropped, unless the settlement page
    // works on the cart (`onPaying`), which keeps it until the next rebuild.
    void syncCartInfoAfterMqttUpdate();
    // True while the settlement page works on the local cart.
    void setOnPaying(bool paying) { cartInfo_.onPaying = paying; }
    // The checkstand's refresh of categories and bag, run `delay` after the
    // last request (force: even with a member attached).
    void setCateAndGoodsGetFn(std::function<void(bool force)> fn, std::chrono::milliseconds delay = std::chrono::milliseconds(1500));
    void requestCateAndGoodsRefresh(bool force);

    // Item-discount entries by key, and the order discount.
    JsonMap<AssistantCashierDiscountJoinGoods> cashierDiscountJoinGoods;
    AssistantCashierDiscountJoinOrder cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();

    // ---- Cashier discounts ----
    // How long after a removal an emptied cart drops its order discount.
    std::chrono::milliseconds orderDiscountResetDelay{500};
    // The entry key of an item discount on a line: md5 "__" id, and for the
    // manual discount (id 0) "__" its value with at least one fraction digit.
    static QString goodsDiscountKey(const QString& md5, qint64 discountId, double value);
    // A line's total item-discount reduction at this unit price.
    static double goodsCashDiscountPriceCalc(const QList<AssistantCashierDiscountJoinGoods>& entries, double unitPrice);
    // Every entry whose key holds the md5, in entry order.
    QList<AssistantCashierDiscountJoinGoods> selectedGoodsDiscountGet(const QString& md5) const;
    // Adds `count` units (1 when absent) to the line's entry of that discount,
    // creating it; an entry falling to 0 or below goes.
    void selectedGoodsDiscountSet(const StoreCashierDiscountItem& item, std::optional<qint64> count, const QString& md5);
    // Takes goodsNum units off the entry (a negative number adds), or drops
    // it when no number or its whole number is given.
    void selectedGoodsDiscountRemove(qint64 discountId, double value, const QString& md5,
                                     std::optional<qint64> goodsNum = std::nullopt);
    // Merges lines of equal md5 (counts, requests and entry units) and saves
    // the cart; true when lines were merged.
    bool cartGoodsMergeByDiscount();
    struct OrderDiscountTotals {
        double totalPrice = 0;
        double preferentialAmount = 0;
    };
    // The order discount applied to the totals: a the service fee that may
    // join it, b the reductions so far, c the total with the fee, d the whole
    // fee. Sets beforeCashierDiscountOrderPrice.
    OrderDiscountTotals orderCashDiscountPriceChange(double joinableFee, double preferential, double total,
                                                     double totalFee);
    // The base of an order discount limited to goods (goodsType 2: those
    // listed, 3: all but those).
    double orderCashDiscountPriceGet() const;
    // The part of the cart no order discount may touch.
    double notJoinDiscountPriceGet() const;

signals:
    void channelChanged(int channel);
    // The saved cart was read back at start-up: the bag shows it.
    void savedCartRestored();

private:
    PreferenceStore* prefs_;
    qint64 brandId_ = 0;
    qint64 storeId_ = 0;
    qint64 uId_ = 0;
    bool menuLoaded_ = false;
    int channel_ = kTakeAwayChannel;
    int orderType_ = 0;
    std::map<int, GoodsAndCateInterface> lists_;
    std::map<int, QHash<qint64, StoredGoodsDetail>> details_;
    std::map<int, QHash<qint64, quint64>> places_;
    std::map<int, quint64> nextPlace_;
    // The long names of each channel's last list read, by goods id (none: no long name).
    std::map<int, std::shared_ptr<const QHash<qint64, QString>>> listNames_;
    // By channel, while a load's details come: its tiles by place (TileShares).
    std::map<int, std::shared_ptr<const std::vector<TileShare>>> tileShares_;
    std::shared_ptr<const QHash<qint64, QString>> listNamesOf(int channel) const;
    // Every change of the detail maps goes through these. A detail's place
    // in its map is the one the channel's load gives it (`place`: its goods'
    // place in the load's ids, wherever its batch answered), else after every
    // other, and stays while the detail is replaced: the bar code lookup
    // takes the last goods in that order.
    void putDetail(int channel, qint64 goodsId, StoredGoodsDetail detail, std::optional<quint64> place = std::nullopt);
    void dropDetail(int channel, qint64 goodsId);
    void dropDetails(int channel);
    bool hasDetail(int channel, qint64 goodsId) const;
    int detailRetryCount_ = 0;
    std::map<int, bool> detailsComing_;
    std::map<int, bool> listComing_;
    // The lookups that wait for a channel's list, run once it has answered.
    std::map<int, QList<std::function<void()>>> listWaiters_;
    // channel → the channel to load once its load ends (MenuLoadOptions::thenChannel).
    std::map<int, int> thenLoads_;
    void listAnswered(int channel);
    // A menu loaded from an answer alike the other channel's takes its lists.
    void shareAlikeList(int channel);
    // Frees a list the menu no longer holds off the UI thread.
    void freeOnWorker(QList<GoodsListStruct> list);
    // Gives the memory a load's readers freed back to the system.
    static void releaseFreedMemory();
    Future<bool> fetchDetailsNow(const QList<qint64>& ids, int channel, bool withParts);
    QList<qint64> pendingDetailIds_;
    // The loads of each channel so far; a load whose number is not the last
    // is superseded (load 0: a fetch outside any load, a push's).
    std::map<int, quint64> loads_;
    std::map<int, QList<Promise<Result<BaseApiModel>>>> waitingLoads_;
    std::map<int, std::optional<Result<BaseApiModel>>> newestResult_;  // once the newest load is done
    void finishLoad(int channel, quint64 load, Promise<Result<BaseApiModel>> done, const Result<BaseApiModel>& result);
    Future<bool> fetchDetails(const QList<qint64>& ids, int channel, bool retry, quint64 load);
    // `firstPlace`: the place in the load's ids of the batch's first goods.
    Future<bool> fetchDetailBatch(const QList<qint64>& ids, int channel, bool retry, quint64 load = 0,
                                  std::optional<quint64> firstPlace = std::nullopt);
    struct DetailPass;
    void sendDetailBatches(const std::shared_ptr<DetailPass>& pass);
    Future<bool> fetchSetMealParts(const QList<qint64>& setMealIds, int channel, quint64 load = 0);
    void readIdentity();
    void patchGoodsList(int channel, const QList<qint64>& ids, const GoodsAndCateInterface& answer, bool addNew,
                        QList<qint64>* setMeals, QList<qint64>* keptIds);
    Debounced<bool> cateAndGoodsGetFn_{[](bool) {}, std::chrono::milliseconds(1500)};
    Seam<ServiceFeeMap(), "KeloMenuDatabase.serviceFeeGetFn", "pages/checkstand"> serviceFeeGetFn_;
    CartListModel cartInfo_ = CartListModel::empty();
    // What the totals sum over the lines, in cents, kept as one line is
    // added, changed or removed, so a tap on a long cart does not walk every
    // line again. Known only while every amount summed is a whole number of
    // cents, where the sum is the same in any order; anything else that
    // changes the lines forgets it, and the next totals walk them all.
    struct CartSums {
        bool known = false;
        qint64 count = 0;
        qint64 pack = 0;        // each line's pack price times its count
        qint64 goods = 0;       // the lines' totals
        qint64 reductions = 0;  // item discounts and joined limited-time discounts
        qint64 notJoin = 0;     // each line's part no order discount takes, times its count
        qint64 magnitude = 0;   // the sum of every amount's size: no partial sum exceeds it
    };
    CartSums cartSums_;
    struct LineCents;
    static LineCents lineCentsOf(const GoodsCartStruct& line);
    void cartSumsAdd(const LineCents& line, int sign);
    // Where the first line of each md5 is, counted from the cart's end: a
    // line put in at the top leaves every other line's place from the end
    // as it was. Kept by the adds and the count changes that keep the md5;
    // a removal, a renewed md5 or any other change of the lines forgets it
    // and the next look-up reads the lines again.
    QHash<QString, qsizetype> md5FromEnd_;
    bool md5PlacesKnown_ = false;
    // The place of the first line with this md5; -1 when none has it.
    qsizetype firstLineOfMd5(const QString& md5);
    // The lines were changed other than by one add, count change or
    // removal: what is kept of them is read again.
    void forgetCartSums() {
        cartSums_.known = false;
        md5PlacesKnown_ = false;
    }
    bool cartRead_ = false;
    bool savedCartWaits_ = false;   // a start-up load reads the saved cart at its end
    bool judgeSavedCart_ = false;   // the read cart's lines are checked once the channel's details are in
    void changingCartOnPurpose();
    void takeSavedCart();
    // Lines whose goods (or a set meal's part) the current channel no longer
    // sells, by its complete details.
    QList<GoodsCartStruct> linesNotSold() const;
    bool keepSavedCart_ = false;  // the sign-in lapsed: the sign-in page keeps the saved cart
    std::any lostSaleSubmit_;
    // The saved lost sale is read once a sign-in, with the first menu load or
    // the saved cart, whichever comes first.
    bool lostSaleRead_ = false;
    void readSavedLostSale();
    // Line ids come from the clock (milliseconds × 1000); two adds within one
    // millisecond would share an id, and a removal by id would take both.
    // Each new id is above the last one handed out, set-meal parts included.
    mutable qint64 lastLineId_ = 0;
};

// The menu cache of the process.
extern const Provider<KeloMenuDatabase> keloMenuDatabaseProvider;

}  // namespace kelo
