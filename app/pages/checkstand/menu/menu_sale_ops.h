#pragma once
// What the menu page and its panels share about the sale state: the sale and
// cash settings of a widget's scope, a coalesced rebuild on the sale's
// notifications, the two synthetic categories of the category bar, and the
// menu cache's refresh hook.
//
//   const MenuContext ctx = menuContextOf(this);
//   rebuildOnSaleChange(this, [this] { rebuild(); });
#include "pages/checkstand/models/goods_list_models.h"
#include "utils/future.h"

#include <functional>

class QWidget;

namespace kelo {

class CheckStandNotifier;
class ProviderScope;
struct CashSettings;

inline constexpr qint64 kAllGoodsCateId = -1;
inline constexpr qint64 kPopularGoodsCateId = -999;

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

// The synthetic main categories of the bar: level 1, parent 0, nothing but a
// name.
GoodsCategoryListStruct syntheticCategory(qint64 id, const QString& name);

struct CategoryListOptions {
    bool reset = false;  // select the default category
    bool openedAllGoodsCate = false;
    bool openedPopularGoodsCate = false;
};
// The sale state's getCategoryList with named options (null sale: false).
Future<bool> menuCategoryListGet(CheckStandNotifier* sale, const CategoryListOptions& options = {});

}  // namespace kelo
