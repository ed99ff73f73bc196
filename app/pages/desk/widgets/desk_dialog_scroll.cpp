/*
 * Wraps a dialog's content in a scroll area whose only means of scrolling set up here is
 * keloTouchScroll.
 */
#include "pages/desk/widgets/desk_dialog_scroll.h"

#include "widgets/common/kelo_touch_scroll.h"

#include <QScrollArea>

namespace kelo {

QScrollArea* deskDialogScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // The area takes ownership of `content` here and deletes it with itself.
    scroll->setWidget(content);
    return scroll;
}

}  // namespace kelo
