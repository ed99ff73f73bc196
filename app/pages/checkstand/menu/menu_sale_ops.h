#pragma once
// What the menu page and the goods panel ask of the sale state beyond the
// operations it has today: loading the category bar and goods grid of the
// current channel from the menu cache, choosing a category, dropping the
// member, checking the bag's lines against the back-end and the menu cache's
// refresh hook. They work only through the sale state's public fields and
// the menu cache, so the sale state can take them over unchanged.
//
//   menuCategoryListGet(sale, {.reset = true, .openedAllGoodsCate = true}).then(this, [this] { ready(); });
//   menuCurrentCateSet(sale, category, index);
#include "pages/checkstand/models/goods_list_models.h"
#include "utils/future.h"

#include <functional>
#include <optional>

class QWidget;

namespace kelo {

class CheckStandNotifier;
class ProviderScope;
struct CashSettings;

// The sale state and cash settings of the scope that holds `w` (the root
// scope when `w` has none yet); all null without a scope.
struct MenuContext {
    ProviderScope* scope = nullptr;
    CheckStandNotifier* sale = nullptr;
    const CashSettings* cash = nullptr;
    explicit operator bool() const { return scope && sale && cash; }
};
MenuContext menuContextOf(const QWidget* w);

// Runs `fn` once on the event loop after a burst of the sale state's
// notifications, while `w` lives.
void rebuildOnSaleChange(QWidget* w, std::function<void()> fn);

inline constexpr qint64 kAllGoodsCateId = -1;
inline constexpr qint64 kPopularGoodsCateId = -999;

struct CategoryListOptions {
    bool reset = false;  // select the default category (remembering the two switches)
    bool openedAllGoodsCate = false;
    bool openedPopularGoodsCate = false;
};

// The synthetic main categories of the bar: level 1, parent 0, nothing but a
// name.
GoodsCategoryListStruct syntheticCategory(qint64 id, const QString& name);

// Fills cateList, allGoodsList and the current goods list from the menu
// cache's current channel, with canOrder and its tip. With reset and a
// non-empty category list the default category is selected: Favourites when
// that switch is on, else All when that switch is on, else the first category
// and its first child.
Future<bool> menuCategoryListGet(CheckStandNotifier* sale, const CategoryListOptions& options = {});

// A category with id 0 changes nothing. A main category sets the index (the
// given one, else its position in cateList, -1 when absent), the id and sub
// id 0, and goes down to its first child; a sub-category sets the sub id.
// The current goods list follows, then the sale state notifies.
void menuCurrentCateSet(CheckStandNotifier* sale, const GoodsCategoryListStruct& category,
                        std::optional<qint64> index = std::nullopt);

// The goods a category lists, in its order: its goodsIdsSort (ids of goods
// the channel has), every goods (-1), or the favourites in their order (-999).
QList<GoodsListStruct> goodsOfCategory(const CheckStandNotifier& sale, const GoodsCategoryListStruct& category);

// The member back to the empty one, announced.
void menuSelectedMemberInfoClear(CheckStandNotifier* sale);
// The same, then the categories reload (keeping the current one) and the bag
// is checked.
Future<bool> menuMemberClear(CheckStandNotifier* sale);

// Asks the back-end which bag lines went off sale; with isStopGetCardList
// their names are shown in a toast and the bag is not reloaded, otherwise the
// bag reloads.
Future<bool> menuBagStatusCheck(CheckStandNotifier* sale, bool isStopGetCardList);

// Gives the menu cache the sale state's refresh of categories and bag, which
// runs only while the checkstand page is the current route.
void menuInjectCateAndGoodsGetFn(CheckStandNotifier* sale);

}  // namespace kelo
