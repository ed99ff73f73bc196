#pragma once
// The customer display's picture carousel: one picture at a time filling the
// box, the next one sliding in from the right after the switch time (800 ms,
// fast out, slow in), wrapping around; it moves only with two or more
// pictures. A picture that cannot be loaded shows the mode's default picture.
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QVariantAnimation;

namespace kelo {

class KeloImage;

class DisplayCarousel : public QWidget {
    Q_OBJECT
public:
    // `size` is the box every picture fills.
    DisplayCarousel(const QList<QString>& pictures, const QString& defaultPicture, int switchSeconds, QSize size,
                    QWidget* parent = nullptr);

    int index() const { return index_; }
    int pageCount() const { return int(pages_.size()); }
    int intervalMs() const { return timer_.interval(); }
    bool isMoving() const { return timer_.isActive() || animating_; }
    // The pictures and settings this carousel was made for.
    const QList<QString>& pictures() const { return pictures_; }

private:
    void advance();
    void place(qreal progress);

    QList<QString> pictures_;
    QList<KeloImage*> pages_;
    QTimer timer_;
    QVariantAnimation* slide_;
    int index_ = 0;
    bool animating_ = false;
};

}  // namespace kelo
