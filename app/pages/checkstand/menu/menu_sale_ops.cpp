/*
 * Finds the sale state through a widget's scope and ties rebuilds and category loading to it.
 * Without a sale, rebuildOnSaleChange connects nothing and menuCategoryListGet answers false at
 * once.
 */
#include "pages/checkstand/menu/menu_sale_ops.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/global/global_notifier.h"

#include <QTimer>
#include <QWidget>

#include <memory>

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
    // Shared by both lambdas: the first signal sets it and queues a call, later ones return early,
    // so five signals in a row run `fn` once.
    auto queued = std::make_shared<bool>(false);
    QObject::connect(sale, &Notifier::changed, w, [w, fn = std::move(fn), queued] {
        if (*queued) return;
        *queued = true;
        QTimer::singleShot(0, w, [fn, queued] {
            *queued = false;
            // The flag is already cleared here, so a change that `fn` itself sets off queues
            // another run.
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

Future<bool> menuCategoryListGet(CheckStandNotifier* sale, const CategoryListOptions& options) {
    if (!sale) return Future<bool>::ready(false);
    return sale->getCategoryList(options.reset, options.openedAllGoodsCate, options.openedPopularGoodsCate);
}

}  // namespace kelo
