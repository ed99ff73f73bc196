/*
 * Builds two ready-made widgets: a frameless scroll area whose content resizes with it and which
 * is moved by touch, and a select that writes a picked value back into itself before handing it on
 * as an integer.
 */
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

KeloFormSelect* printerFilterSelect(KeloFormSelectSpec spec, const QString& name, QWidget* parent,
                                    std::function<void(qint64)> pick) {
    spec.resetOnValueChange = true;
    auto* select = new KeloFormSelect(spec, parent);
    select->setObjectName(name);
    // The select is the connection's context too, so the connection ends with it and the captured
    // pointer can't outlive it.
    QObject::connect(select, &KeloFormSelect::changed, select, [select, pick](const QVariant& v, const QVariant&) {
        select->setValue(v);
        pick(v.toLongLong());
    });
    return select;
}

}  // namespace kelo
