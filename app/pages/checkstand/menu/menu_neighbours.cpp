#include "pages/checkstand/menu/menu_neighbours.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuNeighbours, "kelo.checkstand.neighbours")

namespace kelo {

void openNewStoreGoodsDialog(QWidget*, qint64 categoryId) {
    qCInfo(lcMenuNeighbours) << "new store goods dialog not available; category" << categoryId;
}

void setMainWindowResizable(QWidget* w, bool resizable) {
    QWidget* win = w ? w->window() : nullptr;
    if (!win) return;
    // Holding the size raises the minimum to it; the window's own minimum is
    // kept beside it, so that giving the size back lets the window shrink again.
    static constexpr char kMinimumBeforeHeld[] = "keloMinimumBeforeHeld";
    if (resizable) {
        if (const QVariant kept = win->property(kMinimumBeforeHeld); kept.isValid()) {
            win->setMinimumSize(kept.toSize());
            win->setProperty(kMinimumBeforeHeld, QVariant());
        }
        win->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        if (!win->property(kMinimumBeforeHeld).isValid()) win->setProperty(kMinimumBeforeHeld, win->minimumSize());
        win->setFixedSize(win->size());
    }
}

}  // namespace kelo
