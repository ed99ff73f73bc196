#include "pages/checkstand/menu/menu_neighbours.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuNeighbours, "kelo.checkstand.neighbours")

namespace kelo {

ThirdPartyCouponVerifyWidget::ThirdPartyCouponVerifyWidget(QWidget* parent)
    : CsInletButton(KeloIcon::verify, QStringLiteral("dark"), t().widgets.inletButtons.verify, parent) {
    setObjectName(QStringLiteral("ThirdPartyCouponVerifyWidget"));
}

DeskDishHoldOnCheckbox::DeskDishHoldOnCheckbox(qint64 value, QWidget* parent) : KeloTapArea(parent), value_(value) {
    setObjectName(QStringLiteral("holdDish"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    box_ = new KeloCheckBox2({.checked = value_ == 1, .readOnly = true}, this);
    row->addWidget(box_);
    QLabel* label = keloLabel(t().checkstand.shoppingBag.waitCall, 14, 400, KeloColor::text, this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
}

void DeskDishHoldOnCheckbox::setValue(qint64 value) {
    value_ = value == 1 ? 1 : 0;
    box_->setChecked(value_ == 1);
}

void DeskDishHoldOnCheckbox::toggle() {
    setValue(value_ == 1 ? 0 : 1);
    emit changed(value_);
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
