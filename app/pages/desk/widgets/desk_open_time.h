#pragma once
// The line above the goods of the bag in desk mode and of the settlement
// list: when the served desk was opened (without the year) and how long it
// has been served, as of this line's build, then a cut line.
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace kelo {

class DeskOpenTime : public QWidget {
    Q_OBJECT
public:
    // `situation` "settlement" adds 10 below the cut line; `now` is the clock.
    explicit DeskOpenTime(const QString& situation = {}, QWidget* parent = nullptr,
                          std::function<QDateTime()> now = {});

    QString openTimeText() const { return openTime_; }
    QString elapsedText() const { return elapsed_; }
    QString lineText() const;

private:
    void retranslate();

    QString openTime_;
    QString elapsed_;
    QLabel* prefix_;
    QLabel* elapsedLabel_;
};

}  // namespace kelo
