/*
 * Lays out the common frame of the detail pages and gives the caller the widgets it has to fill.
 * The caller adds sections to the body and buttons to the footer, sets the times and type labels,
 * and on a language switch passes the same struct back to have the title and heading renamed. The
 * struct only borrows: the widgets belong to the page.
 */
#include "pages/account/shift/handover_page_frame.h"

#include "i18n/translations.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

QLabel* frameText(qreal size, int weight, QWidget* parent) { return keloLabel({}, size, weight, KeloColor::text, parent); }

// A plain child widget paints its palette's window colour only with the automatic fill on, so both
// are set.
void frameFill(QWidget* w, const QColor& color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

}  // namespace

// Installs the page's layout, so the page must not have one yet.
HandoverPageFrame buildHandoverPageFrame(QWidget* page, const QString& title) {
    frameFill(page, KeloColor::pageGrey);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader(
        {.title = title, .centerTitle = true, .showBack = true, .showBorder = true, .width = int(handoverScreenWidth())},
        page);
    frameFill(header, KeloColor::white);
    QObject::connect(header, &KeloDrawerHeader::backTapped, page, [page] { KeloNavigator::pop(page); });
    column->addWidget(header);

    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(12, 12, 12, 16);
    body->setSpacing(12);
    scroll->setWidget(content);
    // Has to follow setWidget(), which turns the fill on.
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* timesRow = new QHBoxLayout;
    QLabel* times = frameText(14, 400, content);
    QLabel* type = frameText(14, 400, content);
    timesRow->addWidget(times, 1);
    timesRow->addWidget(type);
    body->addLayout(timesRow);
    QLabel* overview = frameText(16, 600, content);
    overview->setText(t().account.handover.common.overview);
    body->addWidget(overview);

    auto* footerBar = new QWidget(page);
    footerBar->setFixedHeight(64);
    frameFill(footerBar, KeloColor::white);
    auto* footer = new QHBoxLayout(footerBar);
    footer->setContentsMargins(12, 0, 12, 0);
    footer->setSpacing(12);
    footer->addStretch(1);
    column->addWidget(footerBar);
    // The order must match the struct's fields: times and type are both labels, so swapping them
    // would still compile.
    return {body, footer, times, type, header, overview};
}

// Null members are skipped, so a frame that is not built yet is accepted.
void retranslateHandoverPageFrame(const HandoverPageFrame& frame, const QString& title) {
    if (frame.header) frame.header->setTitle(title);
    if (frame.overview) frame.overview->setText(t().account.handover.common.overview);
}

HandoverCashCard makeHandoverCashCard(QWidget* parent) {
    auto* card = new HandoverCard(parent);
    card->setFixedHeight(98);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(20, 12, 20, 12);
    v->setSpacing(8);
    // amountRow has no parent until addLayout() below hands it to the card's layout.
    HandoverCashCard c{card, frameText(14, 600, card), frameText(18, 600, card), new QHBoxLayout};
    v->addWidget(c.label);
    c.amountRow->addWidget(c.amount);
    v->addLayout(c.amountRow);
    return c;
}

}  // namespace kelo
