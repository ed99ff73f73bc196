#include "pages/checkstand/menu/menu_neighbours.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_theme.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuNeighbours, "kelo.checkstand.neighbours")

namespace kelo {

ThirdPartyCouponVerifyWidget::ThirdPartyCouponVerifyWidget(QWidget* parent)
    : CsInletButton(KeloIcon::verify, QStringLiteral("dark"), t().widgets.inletButtons.verify, parent) {
    setObjectName(QStringLiteral("ThirdPartyCouponVerifyWidget"));
}

OrderCallingNoticeWidget::OrderCallingNoticeWidget(QWidget* parent)
    : CsInletButton(KeloIcon::orderWithCode, QStringLiteral("dark"), t().widgets.inletButtons.callingOrders, parent) {
    setObjectName(QStringLiteral("OrderCallingNoticeWidget"));
}

MenuOpenItemEntry::MenuOpenItemEntry(QWidget* parent)
    : CsInletButton(KeloIcon::emporaryGoods, QStringLiteral("dark"), t().widgets.inletButtons.unnumberedGoods, parent) {
    setObjectName(QStringLiteral("UnNumberedGoodsAddWidget"));
}

MenuPlaceholderPanel::MenuPlaceholderPanel(const QString& key, int width, QWidget* parent)
    : QWidget(parent), key_(key) {
    setObjectName(u"placeholder:" + key);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    if (width > 0) setFixedWidth(width);
}

void openNewStoreGoodsDialog(QWidget*, qint64 categoryId) {
    qCInfo(lcMenuNeighbours) << "new store goods dialog not available; category" << categoryId;
}

void openDeskDepositDialog(QWidget*, qint64 deskOrderId) {
    qCInfo(lcMenuNeighbours) << "desk deposit dialog not available; desk order" << deskOrderId;
}

void setMainWindowResizable(QWidget* w, bool resizable) {
    QWidget* win = w ? w->window() : nullptr;
    if (!win) return;
    if (resizable) {
        win->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        win->setFixedSize(win->size());
    }
}

}  // namespace kelo
