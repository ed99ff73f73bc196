#pragma once
// The frame of every full page: an optional app bar, the body below it, a left
// and a right drawer that slide in over the page on a dimmed layer, on a white
// (or given) background. A finger pressed within `edgeSwipeWidth` of the
// left edge and dragged to the right opens the left drawer, as on a phone,
// and one drawn to the left over the open drawer closes it; what it was
// pressed on gets no tap.
//
//   auto* page = new KeloScaffold(body, this);
//   page->setAppBar(titleBar);
//   page->setDrawer(new GlobalMenu);
//   page->openDrawer();
#include <QColor>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QVBoxLayout;

namespace kelo {

class KeloScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int edgeSwipeWidth = 20;
    // How far a finger moves before a press counts as a drag, not a tap.
    static constexpr int touchSlop = 18;

    explicit KeloScaffold(QWidget* body, QWidget* parent = nullptr);

    void setBody(QWidget* body);
    void setAppBar(QWidget* appBar);
    void setBackgroundColor(const QColor& color);  // invalid: white
    // A drawer keeps its own width and takes the page's full height.
    void setDrawer(QWidget* drawer);
    void setEndDrawer(QWidget* endDrawer);

    QWidget* body() const { return body_; }
    QWidget* appBar() const { return appBar_; }
    QWidget* drawer() const { return drawer_; }
    QWidget* endDrawer() const { return endDrawer_; }

    void openDrawer();
    void closeDrawer();
    void openEndDrawer();
    void closeEndDrawer();
    bool isDrawerOpen() const { return drawerOpen_; }
    bool isEndDrawerOpen() const { return endDrawerOpen_; }

    // The scaffold that holds `w`, if any (drawers close through it).
    static KeloScaffold* of(const QWidget* w);

signals:
    // The left drawer opened (true) or closed (false).
    void drawerChanged(bool open);
    void endDrawerChanged(bool open);
    // The left drawer has slid shut and is hidden (a drawer put in its place
    // now shows no slide cut short).
    void drawerClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void slide(bool end, bool open);
    QRect drawerRect(bool end, bool open) const;
    void placeDrawers();
    void install(QPointer<QWidget>& slot, bool& open, QWidget* drawer);

    QVBoxLayout* column_;
    QPointer<QWidget> appBar_;
    QPointer<QWidget> body_;
    QPointer<QWidget> drawer_;
    QPointer<QWidget> endDrawer_;
    QWidget* scrim_;
    QPropertyAnimation* drawerAnim_ = nullptr;
    QPropertyAnimation* endDrawerAnim_ = nullptr;
    QObject* edgeSwipe_ = nullptr;
    QColor background_;
    bool drawerOpen_ = false;
    bool endDrawerOpen_ = false;
};

}  // namespace kelo
