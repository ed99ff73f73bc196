#pragma once
// The frame of the two detail pages (the hand-over detail and the record
// detail): a screen-wide header with the back arrow and the centred title,
// a grey body that scrolls vertically and starts with the line of the
// shift's times (the hand-over type at its right end) and the heading
// "交班概况" / "Overview", and a white 64-high footer whose buttons sit at
// its right end.
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace kelo {

class KeloDrawerHeader;

struct HandoverPageFrame {
    QVBoxLayout* body = nullptr;    // the scrolling column, after the heading
    QHBoxLayout* footer = nullptr;  // after a stretch: add the buttons
    QLabel* times = nullptr;
    QLabel* type = nullptr;
    KeloDrawerHeader* header = nullptr;
    QLabel* overview = nullptr;  // the heading
};

// Builds the frame into `page`; the back arrow closes the page.
HandoverPageFrame buildHandoverPageFrame(QWidget* page, const QString& title);
// Sets the frame's own texts (the title and the heading) in the current
// language; the pages call it on a language switch and keep their widgets.
void retranslateHandoverPageFrame(const HandoverPageFrame& frame, const QString& title);

// A cash card: its label over its amount (or the widget holding the amount).
struct HandoverCashCard {
    QWidget* card;
    QLabel* label;
    QLabel* amount;
    QHBoxLayout* amountRow;  // the amount first; add beside it
};
HandoverCashCard makeHandoverCashCard(QWidget* parent);

}  // namespace kelo
