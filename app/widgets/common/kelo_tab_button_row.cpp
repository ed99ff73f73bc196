/*
 * Keeps a row of buttons in step with a list of tabs, using the tab ids as keys. setTabs() stores
 * the list and has the keyed children create or refresh buttons from it, both through
 * buttonSpec(); a tap reports the tab's id through onTap.
 */
#include "widgets/common/kelo_tab_button_row.h"

#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelo {

KeloTabButtonRow::KeloTabButtonRow(Look look, QWidget* parent) : QWidget(parent), look_(look), row_(new QHBoxLayout(this)) {
    setFixedHeight(60);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(8);
    row_->addStretch(1);
    buttons_ = new KeloKeyedChildren(row_, this);
}

// When no tab has the id `chosen`, every button is outline.
KeloButtonSpec KeloTabButtonRow::buttonSpec(const Tab& tab, int chosen) const {
    return {.type = tab.id == chosen ? KeloButtonType::primary : KeloButtonType::outline,
            .text = tab.text,
            .size = look_.size,
            .fontSize = look_.fontSize,
            .fontWeight = look_.fontWeight};
}

void KeloTabButtonRow::setTabs(const QList<Tab>& tabs, int chosen) {
    // Stored before the update, because both callbacks below read tabs_ by index.
    tabs_ = tabs;
    QStringList keys;
    for (const Tab& tab : tabs) keys << QString::number(tab.id);
    // A kept button may be the one whose tap runs this: it is only set anew.
    buttons_->update(
        keys,
        [this, chosen](int i) -> QWidget* {
            const Tab& tab = tabs_[i];
            auto* b = new KeloButton(buttonSpec(tab, chosen), this);
            b->setObjectName(tab.objectName);
            // The id, not the index, is captured: a kept button is not connected again, and its
            // position may change while its key, the same id, cannot.
            const int id = tab.id;
            connect(b, &KeloTapArea::tapped, this, [this, id] {
                // Looked up at tap time, so onTap may be set or replaced after the buttons exist.
                if (onTap) onTap(id);
            });
            return b;
        },
        [this, chosen](QWidget* w, int i) {
            auto* b = static_cast<KeloButton*>(w);
            b->setSpec(buttonSpec(tabs_[i], chosen));
            b->setObjectName(tabs_[i].objectName);
        });
}

// Finds the name given by the latest setTabs(); the cast relies on the create callback making only
// KeloButton.
KeloButton* KeloTabButtonRow::button(const QString& objectName) const {
    for (QWidget* w : buttons_->children())
        if (w->objectName() == objectName) return static_cast<KeloButton*>(w);
    return nullptr;
}

void KeloTabButtonRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
}

}  // namespace kelo
