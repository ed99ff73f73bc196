#include "pages/checkstand/menu/menu_sale_ops.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/global/global_notifier.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace kelo {

MenuContext menuContextOf(const QWidget* w) {
    MenuContext c;
    c.scope = ProviderScope::of(w);
    if (!c.scope) c.scope = ProviderScope::root();
    if (!c.scope) return c;
    c.sale = c.scope->read(checkStandNotifierRiver);
    if (GlobalNotifier* global = c.scope->read(globalNotifierRiver)) c.cash = &global->cashSettings;
    return c;
}

void rebuildOnSaleChange(QWidget* w, std::function<void()> fn) {
    CheckStandNotifier* sale = menuContextOf(w).sale;
    if (!sale) return;
    auto queued = std::make_shared<bool>(false);
    QObject::connect(sale, &Notifier::changed, w, [w, fn = std::move(fn), queued] {
        if (*queued) return;
        *queued = true;
        QTimer::singleShot(0, w, [fn, queued] {
            *queued = false;
            fn();
        });
    });
}

GoodsCategoryListStruct syntheticCategory(qint64 id, const QString& name) {
    GoodsCategoryListStruct c;
    c.id = id;
    c.name = name;
    c.level = 1;
    c.parentId = 0;
    return c;
}

QList<GoodsListStruct> goodsOfCategory(const CheckStandNotifier& sale, const GoodsCategoryListStruct& category) {
    const qint64 id = category.id.value_or(0);
    if (id == kAllGoodsCateId) return sale.allGoodsList;
    QHash<qint64, qsizetype> at;
    at.reserve(sale.allGoodsList.size());
    for (qsizetype i = 0; i < sale.allGoodsList.size(); ++i) at.insert(sale.allGoodsList[i].id, i);
    const QList<qint64>& ids = id == kPopularGoodsCateId ? sale.popularGoodsIds : category.goodsIdsSort;
    QList<GoodsListStruct> out;
    out.reserve(ids.size());
    for (qint64 goodsId : ids)
        if (auto it = at.constFind(goodsId); it != at.cend()) out << sale.allGoodsList[*it];
    return out;
}

namespace {

// The category of `id` in the tree (main categories and their children).
std::optional<GoodsCategoryListStruct> findSaleCategory(const QList<GoodsCategoryListStruct>& list, qint64 id) {
    for (const GoodsCategoryListStruct& c : list) {
        if (c.id.value_or(0) == id) return c;
        for (const GoodsCategoryListStruct& child : c.children)
            if (child.id.value_or(0) == id) return child;
    }
    return std::nullopt;
}

void refreshCurrentGoods(CheckStandNotifier* sale) {
    const qint64 shown = sale->currentSubCateId != 0 ? sale->currentSubCateId : sale->currentCateId;
    if (shown == kAllGoodsCateId || shown == kPopularGoodsCateId) {
        sale->currentGoodsList = goodsOfCategory(*sale, syntheticCategory(shown, {}));
        return;
    }
    const std::optional<GoodsCategoryListStruct> c = findSaleCategory(sale->cateList, shown);
    sale->currentGoodsList = c ? goodsOfCategory(*sale, *c) : QList<GoodsListStruct>{};
}

}  // namespace

Future<bool> menuCategoryListGet(CheckStandNotifier* sale, const CategoryListOptions& options) {
    if (!sale || !sale->menuDatabase) return Future<bool>::ready(false);
    const GoodsAndCateInterface* cached = sale->menuDatabase->goodsList(sale->menuDatabase->channel());
    if (!cached || cached->code != 0 || !cached->data) {
        sale->cateList.clear();
        sale->allGoodsList.clear();
        sale->currentGoodsList.clear();
        if (cached) {
            sale->canOrder = false;
            sale->canNotOrderTip = cached->msg;
        }
        sale->notifyListenersDebounced();
        return Future<bool>::ready(false);
    }
    const GoodsAndCateModel& menu = *cached->data;
    sale->cateList = menu.cateList;
    sale->allGoodsList = menu.list;
    sale->canOrder = menu.canOrder;
    sale->canNotOrderTip = menu.canNotOrderTip;
    if (menu.ndiscountInfo) sale->ndiscountInfo = *menu.ndiscountInfo;
    if (options.reset && !sale->cateList.isEmpty()) {
        sale->openedAllGoodsCate = options.openedAllGoodsCate;
        sale->openedPopularGoodsCate = options.openedPopularGoodsCate;
        if (options.openedPopularGoodsCate)
            menuCurrentCateSet(sale, syntheticCategory(kPopularGoodsCateId, t().checkstand.goodsPanel.popularGoods), 0);
        else if (options.openedAllGoodsCate)
            menuCurrentCateSet(sale, syntheticCategory(kAllGoodsCateId, t().checkstand.goodsPanel.totalCategory), 0);
        else
            menuCurrentCateSet(sale, sale->cateList.first(), 0);
    } else {
        refreshCurrentGoods(sale);
        sale->notifyListenersDebounced();
    }
    return Future<bool>::ready(true);
}

void menuCurrentCateSet(CheckStandNotifier* sale, const GoodsCategoryListStruct& category, std::optional<qint64> index) {
    if (!sale) return;
    const qint64 id = category.id.value_or(0);
    if (id == 0) return;
    const bool main = category.level == 1 || id == kAllGoodsCateId || id == kPopularGoodsCateId;
    if (main) {
        qint64 position = -1;
        if (index) {
            position = *index;
        } else {
            for (qsizetype i = 0; i < sale->cateList.size(); ++i)
                if (sale->cateList[i].id.value_or(0) == id) position = i;
        }
        sale->currentCateIndex = position;
        sale->currentCateId = id;
        sale->currentSubCateId = 0;
        if (!category.children.isEmpty()) sale->currentSubCateId = category.children.first().id.value_or(0);
    } else {
        sale->currentSubCateId = id;
    }
    refreshCurrentGoods(sale);
    sale->notifyListenersDebounced();
}

void menuSelectedMemberInfoClear(CheckStandNotifier* sale) {
    if (!sale) return;
    sale->clearMemberSilently();
    sale->notifyListenersDebounced();
}

Future<bool> menuMemberClear(CheckStandNotifier* sale) {
    if (!sale) return Future<bool>::ready(false);
    menuSelectedMemberInfoClear(sale);
    menuCategoryListGet(sale);
    return menuBagStatusCheck(sale, false);
}

Future<bool> menuBagStatusCheck(CheckStandNotifier* sale, bool isStopGetCardList) {
    if (!sale) return Future<bool>::ready(false);
    Promise<bool> done;
    QPointer<CheckStandNotifier> self(sale);
    sale->checkstandApi.cartGoodsCheck().then(sale, [self, isStopGetCardList, done](const Result<CartGoodsCheckInterface>& r) {
        if (!self) return done.resolve(false);
        if (r && r->code == 0 && r->data && r->data->count > 0) self->unavailableCartGoods = r->data->list;
        if (isStopGetCardList) {
            QStringList names;
            for (const GoodsCartStruct& line : self->unavailableCartGoods) names << line.goodsName;
            if (!names.isEmpty()) saleToast(t().checkstand.feedback.goodsOffShelf(names.join(u',')));
        } else {
            self->shoppingBagListGet();
        }
        done.resolve(r && r->code == 0);
    });
    return done.future();
}

void menuInjectCateAndGoodsGetFn(CheckStandNotifier* sale) {
    if (!sale || !sale->menuDatabase) return;
    QPointer<CheckStandNotifier> self(sale);
    sale->menuDatabase->setCateAndGoodsGetFn(
        [self](bool) {
            if (!self || self->currentRoute != QStringLiteral("/checkstand/menu")) return;
            menuCategoryListGet(self);
            self->shoppingBagListGet();
        },
        sale->timings.refresh);
}

}  // namespace kelo
