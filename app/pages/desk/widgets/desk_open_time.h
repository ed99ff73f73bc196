#pragma once
// The line above the goods of the bag in desk mode and of the settlement
// list: when the served desk was opened (without the year) and how long it
// has been served, then a cut line. Built before the table's order is in (a
// table just opened), it shows the opening time once the order loads; it
// does not tick by itself.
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
    void read();

    std::function<QDateTime()> now_;
    QString openTime_;
    QString elapsed_;
    QLabel* prefix_;
    QLabel* elapsedLabel_;
};

}  // namespace kelo
