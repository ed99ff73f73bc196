#pragma once
// The bag's header outside counter mode: the desk header (back, the party
// size, the desk's card with its title) and the header of adding goods to a reverse checkout
// (back and "Add After Checkout"). Both back controls empty the cart and
// leave the menu page.
#include <QWidget>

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

class DeskNoInfo : public QWidget {
    Q_OBJECT
public:
    explicit DeskNoInfo(bool showBottomBorder = false, QWidget* parent = nullptr);
    KeloTapArea* backButton() const { return back_; }
    DeskDiningNumEditor* guestsEditor() const { return guests_; }
    void back();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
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
