#pragma once
// The sign-in page, route "/account/login": the blue left panel with the
// slogan, and the right panel that shows one card at a time as the sign-in
// state's card key says (sign-in, password, brand, store, registration).
//
// Opening the page ends whatever was signed in before: the saved sign-in is
// removed, the working state cleared and, `shutdownDelay` later (or at once
// when a new sign-in comes first), the push channel closed and the print
// engine signed out (AccountSessionHooks). A new sign-in also stops the
// delayed shut-down of a hand-over, which would close the new session's
// connections.
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace kelo {

class AccountNotifier;
class LanguageSwitcher;

class AccountLogin : public QWidget {
    Q_OBJECT
public:
    explicit AccountLogin(bool flag = false, QWidget* parent = nullptr);
    ~AccountLogin() override;

    // The sign-in state; null until the page is first shown (it is made from
    // the scope the page is shown in).
    AccountNotifier* state() const { return state_; }
    // The card on the right panel.
    QWidget* currentCard() const { return card_; }
    QString currentCardKey() const { return cardKey_; }
    QWidget* leftPanel() const { return left_; }
    LanguageSwitcher* languageSwitcher() const { return language_; }
    // The previous session's push and print shut-down ran.
    bool sessionShutDown() const { return shutDown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();
    void shutdownPreviousSession();
    void showCard();
    void placeOverlay();

    QWidget* left_;
    QWidget* right_;
    QPointer<QWidget> card_;
    QString cardKey_;
    QWidget* closeBar_ = nullptr;
    LanguageSwitcher* language_ = nullptr;
    AccountNotifier* state_ = nullptr;
    QTimer* shutdownTimer_ = nullptr;
    bool opened_ = false;
    bool shutDown_ = false;
};

}  // namespace kelo
