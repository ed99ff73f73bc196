#include "pages/customer/member_lookup/member_drawer_bar.h"

#include "widgets/common/kelo_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

QWidget* memberDrawerButtonBar(const QList<KeloButton*>& buttons, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setFixedHeight(64);
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* line = new QFrame(bar);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    v->addWidget(line);
    // The buttons' row takes all the height under the divider (a bare layout
    // of fixed-height buttons would not, and the bar would centre both).
    auto* row = new QWidget(bar);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 0, 12, 0);
    for (int i = 0; i < buttons.size(); ++i) {
        if (i > 0) h->addStretch(1);
        buttons[i]->setParent(row);
        h->addWidget(buttons[i]);
    }
    v->addWidget(row, 1);
    return bar;
}

}  // namespace kelo
