#pragma once
// The switch between the panels of a stack (the menu page's left panels, the
// member drawer's views): the new panel is current at once (taps and state go
// to it), while a picture over the stack plays the horizontal shared-axis
// transition of the switch: the old panel slides left (or up) and fades out,
// the new one slides in from the right (or from below) and fades in. The
// fade-through (fadeTo) instead fades the old panel out and the new one in,
// slightly growing, without sliding (the finance report tabs). A shared axis
// played in reverse slides the other way (the old panel right, the new one
// in from the left); a fill colour grounds the pictures instead of the
// stack's window colour.
#include <QColor>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QVariantAnimation;

namespace kelo {

class PanelTransition : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 300;
    static constexpr int kShift = 30;  // how far the pictures travel

    struct SharedAxis {
        Qt::Orientation orientation = Qt::Horizontal;
        bool reverse = false;
        QColor fill;  // invalid: the stack's window colour
    };

    // Makes `next` the stack's current panel; without a shown stack no
    // animation is played. Answers the running transition, or nullptr.
    static PanelTransition* switchTo(QStackedWidget* stack, QWidget* next,
                                     Qt::Orientation orientation = Qt::Horizontal);
    static PanelTransition* switchTo(QStackedWidget* stack, QWidget* next, const SharedAxis& axis);

    // The same switch with the fade-through.
    static PanelTransition* fadeTo(QStackedWidget* stack, QWidget* next);

    // Adds `next` to the stack, switches to it and drops `old` (a page's tab
    // content built anew for each tab): `old` leaves the stack at once and is
    // deleted once the event that asked for the switch is over.
    static PanelTransition* replace(QStackedWidget* stack, QWidget* old, QWidget* next,
                                    Qt::Orientation orientation = Qt::Horizontal);
    static PanelTransition* replace(QStackedWidget* stack, QWidget* old, QWidget* next, const SharedAxis& axis);

    qreal progress() const { return progress_; }
    bool reversed() const { return axis_.reverse; }
    // Played to its end (it is deleted later).
    bool finished() const { return finished_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelTransition(QStackedWidget* stack, const QPixmap& from, QWidget* next, const SharedAxis& axis,
                    bool fade = false);
    static PanelTransition* start(QStackedWidget* stack, QWidget* next, const SharedAxis& axis, bool fade);
    QPixmap from_, to_;
    SharedAxis axis_;
    bool fade_ = false;
    bool finished_ = false;
    qreal progress_ = 0;
};

}  // namespace kelo
