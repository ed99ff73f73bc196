// The category bar and goods grid of the sale, and the member attached to it.
#include "pages/checkstand/local/check_stand_notifier.h"

#include "pages/checkstand/local/kelo_menu_database.h"
#include "utils/format/date_format.h"
#include "utils/preference_store.h"

#include <QHash>

namespace kelo {

namespace {

// Pseudo-categories held in currentCateId beside real ids. Both are negative, so the id >= 1 test
// in currentCateSet keeps them away from the lookup by category.
constexpr qint64 kAllGoods = -1;
constexpr qint64 kFavourites = -999;

// The goods a category shows: those it was given, else its ids' goods of the
// menu, in its order.
QList<GoodsListStruct> goodsOfCategory(const QList<GoodsListStruct>& all, GoodsPlaces& places,
                                       const GoodsCategoryListStruct& c) {
    // A list that is present wins even when it is empty. applyCategoryAnswer resets these lists,
    // so categories taken from cateList go through the id lookup below.
    if (c.goodsList) return *c.goodsList;
    return places.goodsOf(all, c.goodsIdsSort);
}

// Brand id first, store id second, and 0 for a missing one. memberSearch takes this pair before
// its request and compares it again when the answer arrives.
std::pair<qint64, qint64> savedStoreOf(const KeloMenuDatabase* menu) {
    const PreferenceStore* prefs = menu ? menu->preferences() : nullptr;
    if (!prefs) return {0, 0};
    return {prefs->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0),
            prefs->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0)};
}

}  // namespace

// With notify false the listeners are not told here, so a caller that changes more can notify once
// at the end.
void CheckStandNotifier::handleSelectedMemberInfoClear(bool notify) {
    memberDrawerCardKey = QStringLiteral("select");
    clearMemberSilently();
    if (notify) notifyListenersDebounced();
}

Future<ApiOutcome<BaseApiModelEx<MemberSearchModel>>> CheckStandNotifier::memberSearch(
    const std::optional<QString>& mobile, const std::optional<QString>& qrToken, std::optional<qint64> memberId) {
    using Answer = ApiOutcome<BaseApiModelEx<MemberSearchModel>>;
    const auto store = savedStoreOf(menuDatabase);
    AssistantMemberReq req;
    // Just one key is sent: the mobile wins over the QR token, and the token over the member id.
    // Given a mobile and a token, the token is ignored; given none of the three, memberId goes out
    // as 0.
    if (mobile) req.mobile = *mobile;
    else if (!qrToken) req.memberId = memberId.value_or(0);
    else req.qrToken = *qrToken;
    Promise<Answer> done;
    QPointer<CheckStandNotifier> self(this);
    customerApi.memberSearch(req).then(this, [self, store, done](const Answer& r) {
        // An answer for a store the terminal has left, or for a sale that is
        // gone, changes nothing.
        if (!self || self->disposed || savedStoreOf(self->menuDatabase) != store) {
            // The promise is still resolved, with a refusal of code -1, so that a caller waiting
            // on the future is not left hanging.
            BaseApiModelEx<MemberSearchModel> dropped;
            dropped.code = -1;
            return done.resolve(Answer::refused({-1, QString()}, dropped));
        }
        // An answer without data leaves the attached member and the drawer as they were, but the
        // listeners are still notified and the caller still gets that answer.
        if (const auto* a = r.taken(); a && a->data) {
            self->selectedMemberInfo = *a->data;
            self->memberDrawerCardKey = QStringLiteral("detail");
            self->memberAddMobile.clear();
        }
        self->notifyListenersDebounced();
        done.resolve(r);
    });
    return done.future();
}

Future<bool> CheckStandNotifier::getCategoryList(bool reset, std::optional<bool> openedAll,
                                                 std::optional<bool> openedPopular) {
    if (!menuDatabase) return Future<bool>::ready(false);
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(this);
    // Shared end of both sources: it fills the notifier first and resolves afterwards, so whoever
    // continues from the future sees the new categories. The result is true only for code 0.
    auto apply = [self, reset, openedAll, openedPopular, done](const GoodsAndCateInterface& answer) {
        if (!self) return done.resolve(false);
        self->applyCategoryAnswer(answer, reset, openedAll, openedPopular);
        done.resolve(answer.code == 0);
    };
    // A member or a desk sends the question to the server, since the query carries both ids.
    // Callers must therefore set or clear the member before they call this.
    if (hasMember() || isDeskSale()) {
        const Json::Object query{{QStringLiteral("channel"), Json(qint64(menuDatabase->channel()))},
                                 {QStringLiteral("name"), Json(QString())},
                                 {QStringLiteral("memberId"), Json(selectedMemberInfo.id)},
                                 {QStringLiteral("deskId"), Json(deskInService.id)},
                                 {QStringLiteral("isEatIn"), Json(orderType == 1)}};
        auto priced = [](QList<GoodsListStruct>& list) { GoodsUtils::goodsListPriceCalc(list); };
        checkstandApi.goodsAndCateListGet(query, true, priced).then(this, [apply](const ApiOutcome<GoodsAndCateInterface>& r) {
            if (const GoodsAndCateInterface* a = r.answer()) return apply(*a);
            // A refusal whose envelope did not read, or no answer: the client
            // has told it, the categories stay empty.
            GoodsAndCateInterface failed;
            // A non-zero code steers applyCategoryAnswer away from its success branch. The
            // refusal's own code is kept because 314004 is handled differently there from other
            // failures.
            failed.code = r.refusal() ? r.refusal()->code : -1;
            apply(failed);
        });
        return done.future();
    }
    // The local menu answers at once, so here the fields are filled and the future is resolved
    // before this method returns.
    apply(menuDatabase->keloGoodsAndCateListGet());
    return done.future();
}

// Both lists are emptied before the code is looked at, so a failure leaves no categories behind.
// The goods on show, currentGoodsList, change only on 314004 or on success.
void CheckStandNotifier::applyCategoryAnswer(const GoodsAndCateInterface& answer, bool reset,
                                             std::optional<bool> openedAll, std::optional<bool> openedPopular) {
    allGoodsList.clear();
    cateList.clear();
    if (answer.code == 314004) {
        currentGoodsList.clear();
        ndiscountInfo = GoodsNdiscountInfo{};
    } else if (answer.code != 0) {
        if (!answer.msg.isEmpty()) saleToast(answer.msg);
    } else {
        const GoodsAndCateModel m = answer.data.value_or(GoodsAndCateModel{});
        canOrder = m.canOrder;
        canNotOrderTip = m.canNotOrderTip;
        // Priced where it was read, off the UI thread: pricing 50,000 goods
        // again here took 3-7 ms at each look at the categories.
        allGoodsList = m.list;
        ndiscountInfo = m.ndiscountInfo.value_or(GoodsNdiscountInfo{});
        cateList = m.cateList;
        mustSelectCateIds.clear();
        // A category's goods are looked up when it is shown: a copy of every
        // goods for each category (and again for its parent) took as much
        // memory as the menu itself.
        for (GoodsCategoryListStruct& c : cateList) {
            c.goodsList.reset();
            if (c.isMustSelect == 1 && c.id) mustSelectCateIds.append(*c.id);
            for (GoodsCategoryListStruct& child : c.children) child.goodsList.reset();
        }
        QList<GoodsListStruct> shown;
        auto categoryGoods = [this](const GoodsCategoryListStruct& c) {
            return goodsOfCategory(allGoodsList, allGoodsPlaces_, c);
        };
        // On a reset, favourites win over all goods, and both win over the first category. A flag
        // that was not passed keeps its earlier value. If the first category is 12 with children
        // 31 and 32, currentCateId becomes 12, currentSubCateId 31, and the goods of 31 are shown.
        if (reset && !cateList.isEmpty()) {
            if (openedPopular) openedPopularGoodsCate = *openedPopular;
            if (openedAll) openedAllGoodsCate = *openedAll;
            if (openedPopularGoodsCate) {
                currentCateId = kFavourites;
                shown = popularGoodsGet();
            } else if (openedAllGoodsCate) {
                currentCateId = kAllGoods;
                shown = allGoodsList;
            } else {
                const GoodsCategoryListStruct& first = cateList.first();
                currentCateId = first.id.value_or(0);
                if (!first.children.isEmpty()) {
                    currentSubCateId = first.children.first().id.value_or(0);
                    shown = categoryGoods(first.children.first());
                } else {
                    shown = categoryGoods(first);
                }
            }
        } else if (currentCateId == kFavourites) {
            shown = popularGoodsGet();
        } else if (currentCateId == kAllGoods) {
            shown = allGoodsList;
        } else if (cateList.isEmpty()) {
            currentCateId = 0;
        } else {
            // Without a reset the earlier selection is kept if it still exists, else the first
            // entry takes its place. With 12 and 32 selected and a new menu where 12 has children
            // 31 and 33, 12 stays and 31 is chosen. The pointers lead into cateList, which must
            // not change until categoryGoods has run.
            const GoodsCategoryListStruct* c = nullptr;
            for (const GoodsCategoryListStruct& top : cateList)
                if (top.id.value_or(0) == currentCateId) {
                    c = &top;
                    break;
                }
            if (!c) {
                c = &cateList.first();
                currentCateId = c->id.value_or(0);
                if (!c->children.isEmpty()) currentSubCateId = c->children.first().id.value_or(0);
            }
            if (!c->children.isEmpty()) {
                const GoodsCategoryListStruct* child = nullptr;
                for (const GoodsCategoryListStruct& k : c->children)
                    if (k.id.value_or(0) == currentSubCateId) {
                        child = &k;
                        break;
                    }
                if (!child) {
                    child = &c->children.first();
                    currentSubCateId = child->id.value_or(0);
                }
                c = child;
            }
            shown = categoryGoods(*c);
        }
        // No categories means an empty grid, even if a pseudo-category is selected and goods did
        // arrive.
        currentGoodsList = cateList.isEmpty() ? QList<GoodsListStruct>{} : shown;
    }
    allGoodsPlaces_.keepOnly(allGoodsList);  // an earlier list's memory goes with it
    notifyListenersDebounced();
}

// Looked up in the current allGoodsList at each call, so applyCategoryAnswer has to assign that
// list before it asks for the favourites.
QList<GoodsListStruct> CheckStandNotifier::popularGoodsGet() const {
    return allGoodsPlaces_.goodsOf(allGoodsList, popularGoodsIds);
}

// Selects a category and shows its goods; an absent or zero id is ignored. A level 1 category with
// children records itself, then calls this again with its first child, and that second pass sets
// the goods and notifies. Choosing 12 with first child 31 ends with 12 and 31 selected and the
// goods of 31 on show.
void CheckStandNotifier::currentCateSet(const GoodsCategoryListStruct& c, std::optional<qint64> index) {
    const qint64 id = c.id.value_or(0);
    if (id == 0) return;
    if (c.level == 1) {
        // Stays -1 when the category is not among the top entries of cateList and the caller gave
        // no index.
        qint64 position = -1;
        if (index) {
            position = *index;
        } else {
            for (qsizetype i = 0; i < cateList.size(); ++i)
                if (&cateList[i] == &c || (cateList[i].id == c.id && cateList[i].level == 1)) {
                    position = i;
                    break;
                }
        }
        currentCateIndex = position;
        currentCateId = id;
        currentSubCateId = 0;
        if (!c.children.isEmpty()) {
            const GoodsCategoryListStruct child = c.children.first();
            return currentCateSet(child);
        }
    } else {
        currentSubCateId = id;
    }
    if (id >= 1) currentGoodsList = goodsOfCategory(allGoodsList, allGoodsPlaces_, c);
    else if (id == kAllGoods) currentGoodsList = allGoodsList;
    else if (id == kFavourites) currentGoodsList = popularGoodsGet();
    notifyListenersDebounced();
}

Future<ApiOutcome<BaseApiModel>> CheckStandNotifier::memberAdd(const AssistantMemberAddReq& req) {
    Promise<ApiOutcome<BaseApiModel>> done;
    QPointer<CheckStandNotifier> self(this);
    // A refused add ends here with its own answer. After a successful one the new member is
    // searched by mobile to attach it, but the caller still receives the answer of the add,
    // whatever the search gave.
    customerApi.memberAdd(req).then(this, [self, req, done](const ApiOutcome<BaseApiModel>& r) {
        if (!self || !r.taken()) return done.resolve(r);
        self->memberSearch(req.mobile).then(self, [self, r, done](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>&) {
            if (self) self->setMemberDrawerCardKey(QStringLiteral("detail"));
            done.resolve(r);
        });
    });
    return done.future();
}

Future<bool> CheckStandNotifier::memberClear() {
    // The member goes first because getCategoryList looks at it to choose between server and local
    // menu. The category future is not waited for; the returned one reports the bag check alone.
    handleSelectedMemberInfoClear(true);
    getCategoryList(false);
    return shoppingBagGoodsStatusCheck();
}

Future<bool> CheckStandNotifier::refreshMemberCart() {
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(this);
    // Runs strictly in turn: categories, post of the cart, bag check. A failed category load does
    // not stop the post, and the final result says whether the post was taken, not how the check
    // went.
    getCategoryList(false).then(this, [self, done](bool) {
        if (!self) return done.resolve(false);
        // However the post went, the bag check reads the member's cart back and shows it.
        self->batchAddToCart().then(self, [self, done](const ApiOutcome<BaseApiModel>& posted) {
            if (!self) return done.resolve(false);
            const bool taken = posted.taken() != nullptr;
            self->shoppingBagGoodsStatusCheck().then(self, [done, taken](bool) { done.resolve(taken); });
        });
    });
    return done.future();
}

GoodsDetailModel CheckStandNotifier::unNumberedGoodsDetailGet(const QString& name, qint64 count, double notJoinDiscount,
                                                              double unitPrice, std::optional<qint64> goodsIdx) {
    // Builds a goods entry that has no menu row. Besides returning it, this overwrites
    // goodsDetail, goodsPrice, goodsCount and notJoinDiscountPrice, so it replaces whatever goods
    // were being prepared. Each such entry has id -100; the number n, used as specId and in the
    // name, tells them apart.
    const qint64 n = goodsIdx.value_or(unNumberedGoodsIdx);
    notJoinDiscountPrice = notJoinDiscount;
    GoodsDetailModel g;
    g.id = -100;
    g.name = zeroAdd(QString::number(n)) + name;
    g.discountRights = 10;
    g.everybodyQuantity = 1;
    g.orderQuantity = 1;
    g.startQuantity = 1;
    g.productSn = {};
    g.categoryIds = {};
    g.mutualRules = {};
    g.isStoreGoods = false;
    GoodsDetailSpecData spec;
    spec.specId = n;
    spec.price = unitPrice;
    spec.packingFee = 0;
    spec.stock = 9999;
    spec.stockType = 0;
    spec.weightUnit = 3;
    spec.recommend = 0;
    spec.showStock = 0;
    spec.memberPrice.disableShow = true;
    spec.memberCardPrice.hasMemberCard = true;
    spec.balanceEquityPrice.hasBalance = true;
    spec.friendsPrice.hasFriendsPrice = true;
    g.spec = QList<GoodsDetailSpecData>{spec};
    // The selected spec is a copy of the single entry in the list, so a later change to one does
    // not reach the other.
    g.selectedSpecs = spec;
    goodsDetail = g;
    goodsPrice = GoodsCalcPrice{unitPrice, unitPrice, 0, false, 0, 0};
    goodsCount = count;
    return g;
}

Future<std::optional<BaseApiModel>> CheckStandNotifier::handleUnNumberedGoodsAddToShoppingBag(
    const QString& name, qint64 count, double notJoinDiscount, double unitPrice, std::function<void(const BaseApiModel&)> cb,
    bool immediateCash, std::optional<qint64> waitCall) {
    // Must come before the add: the options below carry no goods, only the callback and the cash
    // flag, so the goods are handed over through the notifier's fields.
    unNumberedGoodsDetailGet(name, count, notJoinDiscount, unitPrice);
    // Set after the detail is built, because building it replaces goodsDetail as a whole.
    goodsDetail.waitCall = waitCall.value_or(0);
    AddToBagOptions o;
    o.cb = std::move(cb);
    o.immediateCash = immediateCash;
    auto added = handleAddToShoppingBag(o);
    // Moves on once the add has been started, without waiting for its outcome. With the counter at
    // 3, this entry gets specId 3 and the next one 4, even if the first add fails later.
    unNumberedGoodsIdx += 1;
    return added;
}

}  // namespace kelo
