#include "pages/settings/printer/printer_scroll.h"

#include "widgets/common/kelo_touch_scroll.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kelo {

QScrollArea* printerScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    return scroll;
}

void printerReplaceContent(QScrollArea* area, QWidget* content) {
    const int at = area->verticalScrollBar()->value();
    QWidget* old = area->takeWidget();
    area->setWidget(content);
    if (old) old->deleteLater();
    area->verticalScrollBar()->setValue(at);
}

}  // namespace kelo
