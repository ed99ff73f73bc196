#include "pages/checkstand/menu/components/goods_add/goods_sale_adapters.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "widgets/common/kelo_navigator.h"

#include <QPointer>

namespace kelo {

void editConfiguredLine(CheckStandNotifier& sale, bool isDelete, const QWidget* from) {
    const qint64 index = sale.currentEditingCartIndex;
    if (!sale.menuDatabase || index < 0 || index >= sale.shoppingBagList.size()) return;
    const GoodsCartStruct old = sale.shoppingBagList.at(index);
    QPointer<const QWidget> dialog(from);
    QPointer<CheckStandNotifier> guard(&sale);
    if (isDelete) {
        sale.menuDatabase->keloCartGoodsRemove(old.id, index);
        sale.currentEditingCartIndex = -1;
        sale.shoppingBagListGet();
        KeloNavigator::pop(dialog);
        return;
    }
    // The old line goes only once the changed one is in: a refused add keeps it.
    (void)sale.handleAddToShoppingBag({.cb = [guard, dialog, old](const BaseApiModel& r) {
                                           if (!guard || r.code != 0 || !guard->menuDatabase) return;
                                           KeloMenuDatabase& menu = *guard->menuDatabase;
                                           const QList<GoodsCartStruct>& list = menu.cartInfo().list;
                                           qint64 at = -1;
                                           for (qsizetype i = 0; i < list.size(); ++i)
                                               if (list[i].id == old.id) at = i;
                                           if (at >= 0 && list[at].number != old.number) {
                                               // Only the count changed: the add merged into the old
                                               // line, which keeps the new count alone.
                                               menu.keloCartGoodsCountChange(std::nullopt, at, old.md5, -old.number);
                                           } else if (at >= 0) {
                                               menu.keloCartGoodsRemove(old.id, at);
                                           }
                                           guard->currentEditingCartIndex = -1;
                                           guard->shoppingBagListGet();
                                           KeloNavigator::pop(dialog);
                                       },
                                       .goodsAdd = false});
}

}  // namespace kelo
