#pragma once
// The bag's lines scroll by finger and each line swipes to the left to show
// its Delete action. One filter on the application sees every press, move
// and release inside the list: a vertical drag scrolls, a horizontal one
// moves the line under the finger, a press that never moves stays a tap.
// The lines share one group: opening one line's action closes any other,
// and scrolling or a tap elsewhere closes it.
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace kelo {

class BagSwipeRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kActionWidth = kWidth / 5;
    static constexpr int kAnimationMs = 300;

    // The row owns `content`; `onDelete` runs when the action is tapped or the
    // line is swiped past three quarters of the width.
    BagSwipeRow(QWidget* content, std::function<void()> onDelete, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QWidget* action() const { return action_; }
    int offset() const { return offset_; }
    bool isOpen() const { return offset_ <= -kActionWidth; }

    void setOffset(int x);
    // After the finger lifts: delete, open or close by how far it went.
    void settle();
    void close(bool animated = true);
    void open();
    void runDelete();
    void fitContent();

signals:
    void opened(kelo::BagSwipeRow* row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void animateTo(int x, std::function<void()> done = {});

    QWidget* content_;
    QWidget* action_;
    std::function<void()> onDelete_;
    QVariantAnimation* animation_;
    int offset_ = 0;
    bool deleting_ = false;
};

// Drag scrolling and swiping of one scroll area's rows.
class BagSwipeGroup : public QObject {
    Q_OBJECT
public:
    explicit BagSwipeGroup(QScrollArea* area);
    ~BagSwipeGroup() override;

    void add(BagSwipeRow* row);
    void closeAll();
    BagSwipeRow* openRow() const { return open_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { none, undecided, scroll, swipe };
    QScrollArea* area_;
    QPointer<BagSwipeRow> open_;
    QPointer<BagSwipeRow> pressedRow_;
    QPointer<QWidget> pressedWidget_;
    Mode mode_ = Mode::none;
    QPoint start_;
    int startScroll_ = 0;
    int startOffset_ = 0;
    bool cancelling_ = false;
};

}  // namespace kelo
