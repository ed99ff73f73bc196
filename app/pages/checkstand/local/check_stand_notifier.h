#pragma once
// The cashier's sale state: the one object that holds everything the
// checkstand knows about the sale in progress (the desk served, order type
// and tag numbers, the member, the bag and its totals, buy-limit and
// must-select bookkeeping, the menu's category bar and goods grid, the goods
// being configured, the group-buy coupons being redeemed and the keys of the
// panels and drawers the screens show).
//
// Screens and other notifiers read and write the public fields directly; a
// write shows on screen with the next notification. Operations that change
// what screens show end with notifyListenersDebounced(): a burst of changes
// is announced once, `timings.notify` after the last one, and nothing after
// dispose().
//
// Other areas call some fields otherwise; the names here are the ones to use:
//   bagGoodsList -> shoppingBagList         memberInfo -> selectedMemberInfo
//   bagLoading -> bagRefreshing             bagPriceInfo -> bagTotals
//   menuInited -> menuInitialized           skipCloseBusy -> backFromSettlement
//   deskItem -> deskInService               selectedCount -> goodsCount
//   selectedWeight -> goodsWeight           currentEditingIndex -> currentEditingCartIndex
//   selfFetchPlateBackup / eatInPlateBackup -> selfFetchPlateNumberSaved / eatInPlateNumberSaved
//   bagFromOdrStash -> bagFromStash
//   GoodsCalcPrice: plainPrice -> originPrice, effectivePrice -> price,
//                   hasDiscount -> isDiscounted, reduceAmount -> discountAmount
//
//   auto* sale = ProviderScope::of(this)->read(checkStandNotifierRiver);
//   connect(sale, &Notifier::changed, this, &BagView::rebuild);
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/desk/api/desk_models.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/checkstand_interfaces.h"
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/checkstand/local/third_party_coupon_type.h"
#include "pages/checkstand/models/set_meal_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace kelo {

class KeloMenuDatabase;

// The sale state's waits; tests shorten them.
struct CheckStandTimings {
    std::chrono::milliseconds notify{100};              // debounced change notification
    std::chrono::milliseconds refresh{1500};            // the menu cache's category and bag refresh
    std::chrono::milliseconds orderDiscountReset{500};  // resetting an order discount
};

// One limited goods and spec in the bag.
struct GoodsLimitBuyInfo {
    QString goodsName;
    double addedNum = 0;  // units, or weight, of it in the bag
    qint64 startQuantity = 0;
    qint64 orderQuantity = 0;
    QString unitText;
};

struct GoodsLimitBuyInfoInterface {
    std::map<QString, GoodsLimitBuyInfo> goodsLimitBuyMap;  // key: goods id "_" spec id
    bool initialized = false;
};

// Which must-select categories the bag lacks.
struct CateMustSelect {
    QList<qint64> missCateIds;
    bool isSelected = true;
};

// The bag's totals.
struct BagTotals {
    double totalPrice = 0;
    double preferentialAmount = 0;
    double packPrice = 0;
    double count = 0;
    double discountRate = 1;  // the member rate as a factor; 1: none
};

// One optional set-meal group's state in the add-goods dialog.
struct OptionalGroupStatus {
    qint64 id = 0;
    QString name;
    bool status = false;  // the group's choice satisfies its rule
    qint64 num = 0;       // parts chosen in it
};

// Options of emptying the cart.
struct CartEmptyOptions {
    bool isFirstInit = false;
    bool notGetShoppingBagLs = false;
    bool notRemoveLocal = false;
    bool removeOnline = false;
    // At a served table the server cart is the table's, which other
    // terminals fill too: only this terminal's part of it is taken out, the
    // units it posted there and that no order took yet (with a member, whose
    // every add goes there, its local lines), never another's. Without a
    // table in service the server cart is this terminal's own and is emptied.
    bool ownTableLinesOnly = false;
    // The table's cart has just gone into an order: nothing of this
    // terminal's waits in it (what another terminal added since stays).
    bool tableCartSent = false;
    // A table just cleared, so no longer the table in service: its cart
    // goes whole (all the terminals serving it put there was for the party
    // that left).
    qint64 clearedDeskId = 0;
    // The table in service is let go with this emptying (its holder lets go
    // of it a turn later): the terminal's own server cart goes, not the
    // table's, which the other terminals serving it still fill.
    bool deskLetGo = false;
};

// What the server cart read back after a change whose answer was lost says
// of that change: it went in, it did not, the cart cannot tell (it holds
// something else, or other terminals change it too), or it could not be read.
enum class CartChangeSeen { landed, notLanded, unproven, unknown };

// A change of a line of the member's server cart whose answer was lost: what
// it asked, to tell from the cart read back whether it went in.
struct LostCartChange {
    QString md5;         // an add: the line's identity
    qint64 lineId = 0;   // a count change: the server line
    QString name;        // the goods, as the cashier is told
    double before = 0;   // units the line held at the send (weighed: its lines, or its weight)
    double change = 0;   // what the request added (negative: took off)
    bool weighed = false;
    QString told;        // the client's text of the lost answer
    // What the taken change does on this terminal, once it is known in.
    std::function<void()> landed;
};

// Options of a bag refresh.
struct BagRefreshOptions {
    bool fromOdrStash = false;  // the refresh after recalling a parked order
    bool isAddPre = false;      // a pre-order cart (cart type 4)
    bool isFirstInit = false;   // the first load: the open-item number follows the bag
    std::optional<QString> preOrderCartId;
};

// Options of the back-end's off-sale check of the bag.
struct BagStatusCheckOptions {
    bool fromOdrStash = false;
    bool isAddPre = false;
    bool isStopGetCardList = false;  // name the off-sale lines in a toast instead of refreshing
    std::optional<QString> preOrderCartId;
};

// Options of removing a line from the bag (absent: the line being edited).
struct CartGoodsRemoveArgs {
    std::optional<qint64> cartId;
    std::optional<qint64> goodsId;
    std::optional<qint64> specId;
    std::optional<qint64> index;
    std::optional<qint64> number;
    std::optional<QString> md5;
    std::optional<AssistantCashierDiscountJoinGoods> cashierDiscountInfo;
    std::optional<TiktokVerifySelectedCoupon> tiktokCouponInfo;
    std::optional<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanCouponInfo;
    bool noBack = false;
    bool notRequestCartLs = false;
};

// What loading a goods into the add-goods dialog gives.
struct GoodsDetailGetRes {
    GoodsDetailInterface resp;
    bool canQuickAdd = false;  // false whenever the load failed
};

struct GoodsDetailQuery {
    std::optional<qint64> id;
    std::optional<QString> productSn;  // a bar code, when no id is given
    std::optional<qint64> deskId;
    std::optional<qint64> selectSpecId;  // keep only this spec
    bool isFromDeskOrderDiscount = false;
    std::optional<bool> showMsg;
};

// Options of adding the goods being configured.
struct AddToBagOptions {
    qint64 addNum = 0;                                // 0: the configured count
    std::function<void(const BaseApiModel&)> cb;      // called with the result
    bool goodsAdd = true;                             // false: an edited line added again
    bool immediateCash = false;                       // Pay Now: the cart is emptied first
    bool isTempGoods = false;
    bool noBack = false;  // keep the dialog open when there is no cb
    qint64 printerId = 0;
};

class CheckStandNotifier : public Notifier {
    Q_OBJECT
public:
    explicit CheckStandNotifier(KeloMenuDatabase* menuDatabase, CheckStandTimings timings = {},
                                QObject* parent = nullptr);
    ~CheckStandNotifier() override;

    // Services
    CheckstandApi checkstandApi;
    CustomerApi customerApi;
    QPointer<KeloMenuDatabase> menuDatabase;
    CheckStandTimings timings;
    std::function<QDateTime()> now = [] { return kelo::Clock::now(); };

    // Notification and lifecycle
    bool disposed = false;

    // Sale context
    AssistantDeskItem deskInService;
    qint64 orderType = -1;  // 0 takeout, 1 eat-in, -1 not chosen
    QString selfFetchPlateNumber = QStringLiteral("-1");
    QString eatInPlateNumber = QStringLiteral("-1");
    bool selfFetchPlateFromStash = false;
    bool eatInPlateFromStash = false;
    QString selfFetchPlateNumberSaved;
    QString eatInPlateNumberSaved;
    MemberSearchModel selectedMemberInfo = pureMemberInfo();
    bool menuInitialized = false;
    bool isSettlementReverse = false;
    bool backFromSettlement = false;
    QString currentRoute = QStringLiteral("/checkstand/menu");

    // Shopping bag
    QList<GoodsCartStruct> shoppingBagList;
    qint64 cartCount = 0;
    BagTotals bagTotals;
    qint64 memberPriceBalancePayType = 0;
    qint64 memberLevelDiscountBalancePayType = 0;
    bool hasBalanceEquityDiscount = false;
    bool bagFromStash = false;
    bool bagRefreshing = false;
    // A reload asked for while another runs: it runs once after that one, since
    // the change that asked for it (an add, a count change, a booking's dishes)
    // may have reached the cart after the running one read it. Those who asked
    // wait for it.
    std::optional<BagRefreshOptions> queuedRefresh_;
    QList<Promise<bool>> queuedRefreshWaiting_;
    GoodsLimitBuyInfoInterface goodsLimitBuyInfo;
    QList<qint64> mustSelectCateIds;
    CateMustSelect cateMustSelect;
    QList<GoodsCartStruct> unavailableCartGoods;
    std::optional<GoodsCartStruct> currentEditingCartGoods;
    qint64 currentEditingCartIndex = -1;
    AssistantCashierDiscountJoinGoods editingGoodsDiscount = AssistantCashierDiscountJoinGoods::none();
    bool isTempGoods = false;
    qint64 printerId = 0;

    // Menu
    QList<GoodsCategoryListStruct> cateList;
    QList<GoodsListStruct> allGoodsList;
    QList<GoodsListStruct> currentGoodsList;
    qint64 currentCateId = 0;  // -1 all goods, -999 favourites
    qint64 currentCateIndex = 0;
    qint64 currentSubCateId = 0;
    QList<qint64> popularGoodsIds;
    bool openedAllGoodsCate = false;
    bool openedPopularGoodsCate = false;
    GoodsNdiscountInfo ndiscountInfo;
    bool canOrder = true;
    QString canNotOrderTip;

    // Goods being configured
    GoodsDetailModel goodsDetail = defaultGoodsDetail();
    QList<qint64> cateIds;
    double memberDiscountRate = 1;
    qint64 goodsCount = 1;
    double goodsWeight = 0;
    GoodsCalcPrice goodsPrice{0, 0, 0, false, 0, 0};
    QList<SetMealSelectedInfo> fixedGoodsCart;
    QList<SetMealSelectedInfo> optionalGoodsCart;
    QMap<qint64, QList<SetMealSelectedInfo>> optionalGroupSelections;
    QList<OptionalGroupStatus> optionalGroupStatus;
    qint64 unNumberedGoodsIdx = 1;
    double notJoinDiscountPrice = 0;
    bool addingToBag = false;

    // Group-buy coupons being redeemed
    TiktokVerifyGoodsLsModel tiktokVerifyInfo;
    QList<GoodsListStruct> tiktokVerifyGoodsList;
    MeituanVerifyPrepareResp meituanVerifyInfo = emptyMeituanCoupon();
    QList<GoodsListStruct> meituanVerifyGoodsList;

    // Busy flags
    bool localizeCashRunning = false;
    bool cartGoodsRemoving = false;
    bool cartGoodsEmptying = false;

    // Screen keys
    QString goodsPanelKey = QStringLiteral("goodsList");
    QString memberDrawerCardKey = QStringLiteral("select");
    QString memberAddMobile;
    bool cashDiscountOverflow = false;
    bool showCustomTips = false;

    // The goods record of a fresh add-goods dialog.
    static GoodsDetailModel defaultGoodsDetail();
    static MeituanVerifyPrepareResp emptyMeituanCoupon();
    // The Douyin coupon after a failed prepare.
    static TiktokVerifyGoodsLsModel emptyTiktokCoupon();

    bool isDeskSale() const { return deskInService.id > 0; }
    bool hasMember() const { return selectedMemberInfo.id > 0; }

    // Schedules one notification; a later call within `timings.notify`
    // replaces it. Nothing once disposed.
    void notifyListenersDebounced();
    void setGoodsPanelKey(const QString& key);
    // The mobile is kept only when it has exactly 11 characters.
    void setMemberDrawerCardKey(const QString& key, const std::optional<QString>& mobile = std::nullopt);
    void setShowCustomTips();
    // Tag numbers back to none; no notification.
    void plateNumberInfoClear();
    // The member back to the empty one without notification.
    void clearMemberSilently();
    void dispose();
    // Gives the menu cache the checkstand's refresh of categories and bag
    // (debounced there), which the push updates ask for.
    void injectCateAndGoodsGetFnToMenuDatabase();
    // Reloads the categories and the bag while the menu page is current;
    // nothing with a member attached unless forced.
    void updateCateAndGoodsForMenuDatabase(bool force = false);

    // Empties the cart (the local one and, as the options and the member
    // say, the server's); code -1 while an emptying runs.
    Future<Result<BaseApiModel>> cartGoodsEmpty(CartEmptyOptions options = {});

    // ---- Group-buy coupons ----
    // Prepares a typed or scanned (text with "http") Douyin code as the current
    // coupon and lists the menu goods it pays for; only a taken answer is a
    // coupon for the caller. `verifyScene` 0: verified while
    // adding goods, so a coupon of the wrong kind is refused with a toast.
    Future<ApiOutcome<TiktokVerifyGoodsLsInterface>> tiktokVerifyGoodsSearch(const QString& text, ThirdPartyCouponType type,
                                                                         qint64 verifyScene);
    // The same for a Meituan code: the prepared coupon, or after a refusal
    // of its kind the unchanged current one; an error when none came.
    Future<Result<MeituanVerifyPrepareResp>> meituanVerifyGoodsSearch(const QString& text, ThirdPartyCouponType type,
                                                                      qint64 verifyScene);

    // ---- Configuring and adding goods ----
    // Loads a goods (from the back-end with a member or for a desk order
    // discount, else from the menu cache) as the goods being configured, with
    // its default options, count 1, weight 0 and its price.
    Future<GoodsDetailGetRes> handleGoodsDetailGet(const QList<qint64>& categoryIds, qint64 memberId,
                                                   const GoodsDetailQuery& query);
    // Prices the goods being configured (its options and set-meal parts).
    GoodsCalcPrice handleSelectedPricesCalc(bool notify = false);
    // Validates and adds the goods being configured; nothing when the add was
    // refused before it ran (a toast says why).
    Future<std::optional<BaseApiModel>> handleAddToShoppingBag(AddToBagOptions options = {});
    // The add of a goods that needs no dialog (a tile tap, a scan), right
    // after its load. One that comes while another add runs waits for it and
    // then adds the goods it was loaded with, so a quick double tap adds two.
    Future<std::optional<BaseApiModel>> quickAddToShoppingBag(AddToBagOptions options = {});
    // One add to the local cart, or with a member to the server cart first.
    Future<BaseApiModel> addToShoppingBagFutureGenerate(const GoodsDetailModel& goods, const Json::Object& req,
                                                        const UuidMd5CalcRes& digest, const UuidCalculatorRes& ids);
    // The buy-limit message for adding `quantity` more, empty when it fits (the
    // bookkeeping then counts it).
    QString goodsBuyLimitCheck(const GoodsDetailModel& goods, double quantity);
    QString goodsBuyLimitCheck(const GoodsCartStruct& line, double quantity);
    // "change" sets the count, "add" adds 1, any other mode takes 1 away. A
    // count that would be negative is refused (false, nothing changed).
    bool handleGoodsCountChange(std::optional<qint64> value, const QString& mode);
    // Keeps at most three decimals, cut (0.30000000000000004 -> 0.3). A
    // negative, NaN or infinite weight is refused (false, nothing changed).
    bool handleGoodsWeightChange(double weight);
    void handleGoodsDetailUpdate(const GoodsDetailModel& goods);
    void setMealParamsClear();
    void setMealParamsUpdate();
    static QString weightUnitText(qint64 unit);

    // ---- Required options and must-select checks ----
    // Every unit's attribute groups chosen, required add-ons chosen and add-on
    // minimums reached; else one toast names the first gap.
    bool checkRequiredIngredientsStatus(const GoodsDetailModel& goods);
    // The set-meal parts whose own options are incomplete, as messages.
    QStringList checkCustomGoodsRequiredStatus() const;
    // Whether the goods being configured alone cover the must-select
    // categories (Pay Now); else a toast.
    bool mustSelectCheckForImmediateCash();
    static QString runtimeListSeparator();

    // ---- The bag and the server cart ----
    // Refreshes the bag from the local cart, or from the server cart while a
    // member is attached or a pre-order cart id is given. A refresh while one
    // runs does nothing (false); the busy flag is cleared however it ends.
    Future<bool> shoppingBagListGet(BagRefreshOptions options = {});
    // Empties the server cart, then posts the local lines to it, so that it
    // holds exactly the bag; false while one runs or when the back-end refuses.
    Future<bool> localizeCash();
    // Whether the server cart of the sale still holds lines; none when the
    // back-end cannot be asked or refuses. A submit whose answer was lost
    // took the sale when its cart is found empty.
    Future<std::optional<bool>> serverCartHoldsLines();
    // The local lines' add requests in the order they were added, in one
    // batch; code 0 without a request when the cart is empty.
    Future<ApiOutcome<BaseApiModel>> batchAddToCart(const std::optional<QString>& preOrderCartId = std::nullopt);
    // The back-end's off-sale check, then a toast of the off-sale names
    // (isStopGetCardList) or a bag refresh started without waiting.
    Future<bool> shoppingBagGoodsStatusCheck(BagStatusCheckOptions options = {});
    // Removes a line (removeOnly) and gives its coupon back, or replaces the
    // line being edited by the goods configured now. A removal while one runs
    // does nothing; the deciding answer is the server's with a member, else
    // the local cart's.
    Future<bool> cartGoodsRemove(bool removeOnly, CartGoodsRemoveArgs args = {});
    // Takes one step off a line (all of it at its start quantity; its weight
    // for weighed goods); code -1 after a buy-limit refusal.
    Future<BaseApiModel> cartGoodsCountChange(qint64 position, const GoodsCartStruct& line, bool isRequire = false);
    // The request map of a server cart refresh.
    Json::Object shoppingBagRequest(const BagRefreshOptions& options) const;
    // A change of the member's server cart whose answer was lost, until the
    // cart read back has told what it did: the next add or count change
    // reads the cart first and sends nothing.
    bool cartChangeUnsettled() const { return lostCartChange_.has_value(); }
    // Refreshes the bag from the server cart and settles that change by it:
    // in (its `landed` runs), not in (the cashier is told the lost answer's
    // text), or not to be told (the cashier is told what the cart holds);
    // unread, it stays for the next try and the cashier is told so.
    Future<CartChangeSeen> settleLostCartChange();

    // ---- Editing a cart line ----
    // Puts a bag line's own choices back into the goods being configured
    // (loaded with its defaults before): spec, attributes and add-ons from its
    // uuid, count, weight, hold-until-called, set-meal parts and its item
    // discount entry, then prices it. A uuid that does not read (no two "---",
    // no spec piece, a piece that is not a whole number) or a set meal
    // without the saved store id ends with an error; the cart never changes.
    Future<Result<void>> cartGoodsInfoMixinGoodsDetail(const GoodsCartStruct& line, qint64 index,
                                                       bool isFromDeskOrderDiscount = false);
    // Selects on `goods` the choices the uuids name, one uuid per unit.
    static Result<void> cartGoodsUuidMatch(GoodsDetailModel& goods, const QStringList& uuids, double levelRate);
    // The empty cart line that matches nothing.
    static const GoodsCartStruct& pureCartGoods();

    // ---- Cashier discounts of the goods being configured ----
    // The selected discount applied to a price: a rate, an amount off (the
    // manual one also sets the reduction and its equivalent rate) or free.
    void goodsCashDiscountPriceCalc(GoodsCalcPrice& price) const;
    // Sets the manual discount from the entered text ("reduce": an amount
    // off, any other kind: a rate in tenths), or clears it for an empty
    // text. A text that does not read as a number, a rate of 0 or less or
    // above 10, or a negative amount is refused: the message is shown and
    // given back, and the goods keeps no manual discount. Empty: applied.
    QString handleGoodsReduceChange(const QString& kind, const QString& text);
    // The manual discount as an amount-off store discount of id 0 (a rate
    // becomes the amount it takes off the current base price).
    StoreCashierDiscountItem goodsReduceDiscountConfGet(const QString& kind, double value) const;
    // After a removal: an order discount that no goods of the bag qualify for
    // any more is dropped, the totals and the bag refreshed once dropped.
    // Resolves when done, true when it was dropped.
    Future<bool> dropUnmetOrderDiscount();
    // True when an order discount limited to goods (type 2 only those, 3 all
    // but those) fits none of the goods in the bag (or of cardGoodsIds).
    bool checkOrderDiscount(const QList<qint64>& goodsIds, qint64 goodsType,
                            const std::optional<QList<qint64>>& cardGoodsIds = std::nullopt) const;
    // The same, with the toast, when there are goods to check.
    bool orderDiscountVerify(const QList<qint64>& goodsIds, qint64 goodsType,
                             const std::optional<QList<qint64>>& cardGoodsIds = std::nullopt) const;

    // ---- Categories and the member ----
    // Loads the category bar and the goods grid (the back-end with a member or
    // a desk, else the menu cache); reset selects the default category.
    Future<bool> getCategoryList(bool reset, std::optional<bool> openedAllGoodsCate = std::nullopt,
                                 std::optional<bool> openedPopularGoodsCate = std::nullopt);
    // Chooses a category: a top-level one takes its index (given, else its
    // position) and goes down to its first child; id 0 does nothing.
    void currentCateSet(const GoodsCategoryListStruct& category, std::optional<qint64> index = std::nullopt);
    // Registers a member, then (taken) finds it by the mobile and shows its card.
    Future<ApiOutcome<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req);
    // Drops the member: announced, the menu from the cache again, the bag checked.
    Future<bool> memberClear();
    // The sale moves onto the attached member: member prices, the local lines
    // in the member's server cart, the bag checked.
    Future<bool> refreshMemberCart();
    // Builds the open item number `goodsIdx` (else the next one) as the goods
    // being configured.
    GoodsDetailModel unNumberedGoodsDetailGet(const QString& name, qint64 count, double notJoinDiscount, double unitPrice,
                                              std::optional<qint64> goodsIdx = std::nullopt);
    // Adds an open item; its number advances whatever the add's outcome.
    Future<std::optional<BaseApiModel>> handleUnNumberedGoodsAddToShoppingBag(
        const QString& name, qint64 count, double notJoinDiscount, double unitPrice,
        std::function<void(const BaseApiModel&)> cb = {}, bool immediateCash = false,
        std::optional<qint64> waitCall = std::nullopt);
    // The favourites in their order, once per occurrence of an id.
    QList<GoodsListStruct> popularGoodsGet() const;
    // The member back to the empty one; announced only when asked.
    void handleSelectedMemberInfoClear(bool notify = false);
    // Finds a member by mobile, QR token or id and holds it. Answered after
    // disposal or a store change: refused with code -1 and nothing changed.
    Future<ApiOutcome<BaseApiModelEx<MemberSearchModel>>> memberSearch(const std::optional<QString>& mobile,
                                                                   const std::optional<QString>& qrToken = std::nullopt,
                                                                   std::optional<qint64> memberId = std::nullopt);

private:
    // Takes `own` (units per line identity; a weighed line counts 1) out of
    // the served table's server cart: read it, then for each of its lines of
    // one of those identities take off this terminal's units (a line merges
    // the same dish of every terminal at the table, so another's units stay)
    // or, when they are all the line holds, remove it; a weighed line goes
    // whole. Code 0 when all went (or there were none), else the first
    // refusal or failure.
    Future<Result<BaseApiModel>> tableCartOwnLinesRemove(const QHash<QString, qint64>& own);
    // What this terminal posted to a served table's cart in one batch and no
    // order took yet, per line identity, and the table.
    QHash<QString, qint64> tablePosted_;
    qint64 tablePostedDesk_ = 0;
    // One step of it: the line `id`, `units` taken off, or removed when 0;
    // the line's identity, what it held when read and this terminal's units
    // of it, to settle a step whose answer was lost by the cart read back.
    struct TableCartStep {
        qint64 id = 0;
        qint64 units = 0;
        QString md5;
        qint64 held = 0;
        qint64 mine = 0;
    };
    void tableCartStepsRun(QList<TableCartStep> steps, Promise<Result<BaseApiModel>> done);
    void applyBagAnswer(CartListModel cart, const BagRefreshOptions& options);
    std::optional<LostCartChange> lostCartChange_;
    // The answer's list is priced where it was read (the menu cache's and
    // the member's alike).
    void applyCategoryAnswer(const GoodsAndCateInterface& answer, bool reset, std::optional<bool> openedAll,
                             std::optional<bool> openedPopular);
    // The places of allGoodsList's goods, for the lookups of its categories,
    // favourites and bag.
    mutable GoodsPlaces allGoodsPlaces_;
    QString addRefusal(const QString& message);
    // Builds the line's identity and add request and sends it; nothing when a
    // check refused it.
    // An add's envelope, and whether any of its lines went into the cart
    // (some units of a Douyin coupon may land while others are refused).
    struct ConfiguredAdd {
        BaseApiModel result;
        bool landed = false;
    };
    Future<std::optional<ConfiguredAdd>> sendConfiguredGoods(const AddToBagOptions& options);
    Future<std::optional<ConfiguredAdd>> sendDouyinUnits(const Json::Object& req, const UuidCalculatorRes& ids,
                                                         const GoodsUtils::Md5Options& md5Options, qint64 quantity);
    void runQueuedQuickAdd();
    QTimer notifyTimer_;
    // Quick adds waiting for the running add, with the goods each was loaded with.
    struct QueuedQuickAdd {
        GoodsDetailModel goods;
        QList<qint64> cateIds;
        qint64 count = 1;
        double weight = 0;
        AddToBagOptions options;
        Promise<std::optional<BaseApiModel>> done;
    };
    QList<QueuedQuickAdd> queuedQuickAdds_;
};

// A toast of the sale state's checks, through the navigator when one is set.
void saleToast(const QString& text);

// The sale state of the signed-in account; dropped at sign-out.
extern const Provider<CheckStandNotifier> checkStandNotifierRiver;

// The end drawer the menu page shows.
enum class MenuDrawerKeys { global, orderStash, member, orderCallingNotice };

class MenuDrawerKeyRp : public StateNotifier<MenuDrawerKeys> {
public:
    MenuDrawerKeyRp() : StateNotifier(MenuDrawerKeys::global) {}
};

extern const Provider<MenuDrawerKeyRp> menuDrawerKeyRpProvider;

}  // namespace kelo
