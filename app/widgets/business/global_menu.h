#pragma once
// The side menu of the main pages, in its least form: who is signed in, since
// when the shift is open (or the link that opens one), and the shift entry,
// which opens the shift page "/handover/manage". Each time it opens it asks
// the open-shift check again.
#include <QWidget>

namespace kelo {

class KeloElidedLabel;
class KeloTapArea;

class GlobalMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuWidth = 280;

    explicit GlobalMenu(QWidget* parent = nullptr);
    // The shift line as shown ("开班时间：..." and the opening link when no shift is open).
    QString shiftLine() const;
    KeloTapArea* startWorkLink() const { return startWork_; }
    KeloTapArea* handoverEntry() const { return handover_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    KeloElidedLabel* user_;
    KeloElidedLabel* shift_;
    KeloTapArea* startWork_;
    KeloElidedLabel* startWorkText_;
    KeloTapArea* handover_;
    KeloElidedLabel* handoverText_;
};

}  // namespace kelo
