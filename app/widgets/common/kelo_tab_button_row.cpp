#include "widgets/common/kelo_tab_button_row.h"

#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

KeloTabButtonRow::KeloTabButtonRow(Look look, QWidget* parent) : QWidget(parent), look_(look), row_(new QHBoxLayout(this)) {
    setFixedHeight(60);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(8);
    row_->addStretch(1);
}

void KeloTabButtonRow::setTabs(const QList<Tab>& tabs, int chosen) {
    // A button may be the one whose tap runs this: it goes once the tap is over.
    for (KeloButton* b : std::as_const(buttons_)) {
        b->hide();
        b->deleteLater();
    }
    buttons_.clear();
    for (const Tab& tab : tabs) {
        auto* b = new KeloButton({.type = tab.id == chosen ? KeloButtonType::primary : KeloButtonType::outline,
                                  .text = tab.text,
                                  .size = look_.size,
                                  .fontSize = look_.fontSize,
                                  .fontWeight = look_.fontWeight},
                                 this);
        b->setObjectName(tab.objectName);
        const int id = tab.id;
        connect(b, &KeloTapArea::tapped, this, [this, id] {
            if (onTap) onTap(id);
        });
        row_->insertWidget(int(buttons_.size()), b);
        buttons_ << b;
    }
}

KeloButton* KeloTabButtonRow::button(const QString& objectName) const {
    for (KeloButton* b : buttons_)
        if (b->objectName() == objectName) return b;
    return nullptr;
}

void KeloTabButtonRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
}

}  // namespace kelo
