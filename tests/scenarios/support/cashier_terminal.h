#pragma once
// The cashier's terminal in a scenario: the application started in this
// process by the very start-up of kelo-pos, in a home folder of its own, and
// driven as a cashier drives it: taps on what the screen shows, key presses
// into the focused field. It configures only what a store configures (the
// environment and the terminal's folders) and reads what the cashier sees.
//
// A tap that changes nothing on screen, a loading layer left up or a dialog
// that does not close fails the test with a picture of that moment under
// <build>/screenshots/scenarios/.
#include "startup.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>

namespace kelo {
class KeloOverlayLayer;
}

namespace kelo::scenario {

using namespace std::chrono_literals;

// How long a scenario waits for what a cashier would wait for (an answer of
// the back-end, a page); only ever a bound on a wait for a condition.
inline constexpr std::chrono::milliseconds kPatience = 30s;

// The demo store's cashier.
inline constexpr char16_t kCashierMobile[] = u"13800000000";
inline constexpr char16_t kCashierPassword[] = u"pw123456";

class CashierTerminal {
public:
    // `home` holds the terminal's preferences, database and caches (a restart
    // passes the same folder); `apiBase` is the store's back-end.
    CashierTerminal(QString home, QString apiBase);
    ~CashierTerminal();

    // The environment of a store's terminal, then the application's start-up;
    // true once the first route is open.
    bool start();
    // The application has been started in this process before (its
    // process-wide parts cannot start twice).
    static bool startedInThisProcess();

    QWidget* window() const;
    ProviderScope* scope() const { return app_.scope; }
    PreferenceStore* preferences() const { return app_.preferences.get(); }
    QString route() const;
    bool waitRoute(const QString& route, std::chrono::milliseconds timeout = kPatience) const;

    // Signs in through the login page with the demo cashier and waits for
    // the menu (or the desk panel in desk mode).
    void signIn();
    // The terminal is signed in to the store (the sign-in sequence ended).
    bool signedIn() const;
    // Opens a route the way the pages do.
    void openRoute(const QString& route);

    // The visible widget that shows `text` (a label, button, tile or field
    // hint) and would take a tap at its centre; the topmost when several.
    QWidget* findText(const QString& text) const;
    // The visible, reachable widget of type W (the topmost when several).
    template <typename W>
    W* findShown() const {
        W* found = nullptr;
        for (QWidget* top : windows())
            for (W* w : top->findChildren<W*>())
                if (shownAndReachable(w)) found = w;
        return found;
    }
    bool waitText(const QString& text, std::chrono::milliseconds timeout = kPatience) const;
    // Every text on screen, for failure messages.
    QStringList shownTexts() const;

    // Taps `w` (or the widget showing `text`) and waits until the screen
    // changes; fails with a picture when it does not or nothing shows `text`.
    void tap(QWidget* w, const QString& what);
    void tapText(const QString& text);
    // Taps the key `key` of the keypad on screen (its label, "del" for the
    // backspace), not another text that reads the same.
    void tapKey(const QString& key);
    // Taps the menu's tile of the goods `name` (the bag's line of it shows the
    // same name).
    void tapGoods(const QString& name);
    // Key presses into the focused widget.
    void type(const QString& text);
    void press(Qt::Key key);

    // The loading layer is down within the patience, else a failure with a picture.
    void expectNotLoading(const QString& where);
    // Waits for the dialog showing `text` to go after `closer` is tapped.
    void closeDialog(const QString& text, const QString& closer);

    // The bag's lines as the cashier reads them: "name | options | count".
    QStringList bagLines() const;
    // The orders parked on this terminal, counted again now (-1 when the count fails).
    int parkedCount() const;
    // The toast on screen ("" when none).
    QString toast() const;

    // Saves a picture of the screen under the scenario folder; its path.
    QString screenshot(const QString& name) const;
    // A failure of the current test with a picture of this moment.
    void failWithScreenshot(const QString& name, const QString& why) const;

    // Quits through the title bar's close button, as the cashier does.
    void quitByCloseButton();

    // The cashier's windows: the main window and what opens over it.
    static QList<QWidget*> windows();
    static bool shownAndReachable(QWidget* w);

private:
    QImage screenImage() const;
    KeloOverlayLayer* overlay() const;

    QString home_;
    QString apiBase_;
    CashierApplication app_;
};

}  // namespace kelo::scenario
