#pragma once
// Floating companions: a widget drawn over its anchor's surroundings (a count
// badge that overlaps a button's corner, a tip bubble above a help icon).
//
// A Qt widget is clipped by its parents, so the companion is not a child of the
// anchor: it lives in the anchor's surface (the page or dialog that holds it, or
// else the window) and follows the anchor whenever the anchor or one of its
// parents moves, resizes, shows or hides.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace kelo {

// Marks `w` as a surface: floating companions of widgets inside it live in it.
void markKeloSurface(QWidget* w);
// Marks `w`, a child of a surface, as a layer over the surface's floating
// companions (a drawer slid over the page): they stay under it.
void markKeloCompanionCover(QWidget* w);
// The nearest surface that holds `w`, else its window.
QWidget* keloSurfaceOf(QWidget* w);

class KeloFloatingAnchor : public QObject {
    Q_OBJECT
public:
    // Where the companion goes: its top-left corner, given the anchor's rectangle
    // in surface coordinates and the companion's size.
    using Placer = std::function<QPoint(const QRect& anchor, const QSize& companion)>;

    // Owns `companion` from now on; both go away with the anchor.
    KeloFloatingAnchor(QWidget* anchor, QWidget* companion, Placer placer);
    ~KeloFloatingAnchor() override;

    QWidget* companion() const { return companion_; }
    // The companion shows while it is active and the anchor is on screen.
    void setActive(bool active);
    bool isActive() const { return active_; }
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rewatch();
    void stackInSurface();

    QPointer<QWidget> anchor_;
    QPointer<QWidget> companion_;
    QPointer<QWidget> surface_;
    QList<QPointer<QWidget>> watched_;
    Placer placer_;
    bool active_ = false;
    bool updating_ = false;
};

}  // namespace kelo
