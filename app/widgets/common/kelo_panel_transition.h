#pragma once
// The switch between the panels of a stack (the menu page's left panels, the
// member drawer's views): the new panel is current at once (taps and state go
// to it), while a picture over the stack plays the horizontal shared-axis
// transition of the switch: the old panel slides left (or up) and fades out,
// the new one slides in from the right (or from below) and fades in. The
// fade-through (fadeTo) instead fades the old panel out and the new one in,
// slightly growing, without sliding (the finance report tabs).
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

    // Makes `next` the stack's current panel; without a shown stack no
    // animation is played. Answers the running transition, or nullptr.
    static PanelTransition* switchTo(QStackedWidget* stack, QWidget* next,
                                     Qt::Orientation orientation = Qt::Horizontal);

    // The same switch with the fade-through.
    static PanelTransition* fadeTo(QStackedWidget* stack, QWidget* next);

    qreal progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelTransition(QStackedWidget* stack, const QPixmap& from, const QPixmap& to, Qt::Orientation orientation,
                    bool fade = false);
    static PanelTransition* start(QStackedWidget* stack, QWidget* next, Qt::Orientation orientation, bool fade);
    QPixmap from_, to_;
    Qt::Orientation orientation_;
    bool fade_ = false;
    qreal progress_ = 0;
};

}  // namespace kelo
