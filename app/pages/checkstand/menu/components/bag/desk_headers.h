#pragma once
// The bag's header outside counter mode: the desk header (back, the party
// size, the desk's card with its title) and the header of adding goods to a reverse checkout
// (back and "Add After Checkout"). Both back controls empty the cart and
// leave the menu page.
#include <QWidget>

#include <chrono>

namespace kelo {

class DeskDiningNumEditor;
class KeloTapArea;

// The 154 × 40 card of the desk in service: "Dine-in" on blue and its title.
class DeskNoInfoCard : public QWidget {
    Q_OBJECT
public:
    explicit DeskNoInfoCard(QWidget* parent = nullptr);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shown, it loads the store's required-items plan after `planDelay` for a
// desk whose order has no goods yet (not a booking's pre-order), and resets
// the plan otherwise. Back leaves the desk as it was opened: a desk opened
// from the booking list lands on the desk panel.
class DeskNoInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds planDelay{500};

    explicit DeskNoInfo(bool showBottomBorder = false, QWidget* parent = nullptr);
    KeloTapArea* backButton() const { return back_; }
    DeskDiningNumEditor* guestsEditor() const { return guests_; }
    void back();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadRequiredPlan();

    bool border_;
    KeloTapArea* back_;
    DeskDiningNumEditor* guests_;
};

class ReverseAddGoods : public QWidget {
    Q_OBJECT
public:
    explicit ReverseAddGoods(QWidget* parent = nullptr);
    KeloTapArea* backButton() const { return back_; }
    void back();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloTapArea* back_;
};

}  // namespace kelo
