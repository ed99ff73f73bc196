#include "pages/settings/printer/printer_scroll.h"

#include "widgets/common/kelo_touch_scroll.h"

#include <QScrollArea>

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

}  // namespace kelo
