#pragma once
// The cashier's terminal in a scenario: the application started in this
// process by the very start-up of kelo-pos, in a home folder of its own, and
// driven as a cashier drives it: taps on what the screen shows, key presses
// into the focused field. It configures only what a store configures (the
// environment and the terminal's folders) and reads what the cashier sees.
//
// A tap that changes nothing on screen, a loading layer left up or a dialog
// that does not close fails the test with a picture of that moment under
// <build>/screenshots/scenarios/; a wait that runs out leaves its picture
// too, and so does every other failure of a scenario while the terminal runs.
#include "startup.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>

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
    // The waits return whether the condition came; one that runs out leaves
    // a picture of that moment named after the test and `step` (the caller
    // decides whether that fails: some waits are for what may not come).
    bool waitRoute(const QString& route, std::chrono::milliseconds timeout = kPatience) const;
    bool waitUntil(const std::function<bool()>& condition, const QString& step,
                   std::chrono::milliseconds timeout = kPatience) const;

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
    void tap(QWidget* w, const QString& what, std::chrono::milliseconds patience = kPatience);
    void tapText(const QString& text);
    // Taps the key `key` of the keypad on screen (its label, "del" for the
    // backspace), not another text that reads the same.
    void tapKey(const QString& key);
    // Taps the menu's tile of the goods `name` (the bag's line of it shows the
    // same name).
    void tapGoods(const QString& name);
    // Key presses into the field last tapped (or `field`), as the cashier
    // types into the field just touched; never into whatever holds the
    // focus of the moment, which a loaded offscreen run does not keep.
    // Chinese goes in as the input method commits it.
    void type(const QString& text);
    void type(QWidget* field, const QString& text);
    void press(Qt::Key key);
    void press(QWidget* field, Qt::Key key);

    // The loading layer is down within the patience, else a failure with a picture.
    void expectNotLoading(const QString& where, std::chrono::milliseconds patience = kPatience);
    // The screen is left as a cashier can go on from it: no loading layer up
    // and no dialog open (each given the patience to go), else a failure
    // with a picture. Every scenario ends with it.
    void expectSettled(const QString& where, std::chrono::milliseconds patience = kPatience);
    // Waits for the dialog showing `text` to go after `closer` is tapped.
    void closeDialog(const QString& text, const QString& closer);

    // The bag's lines as the cashier reads them: "name | options | count".
    QStringList bagLines() const;
    // The orders parked on this terminal, counted again now (-1 when the count fails).
    int parkedCount() const;
    // The toast on screen ("" when none).
    QString toast() const;

    // Saves a picture of the screen under the scenario folder, named after
    // the test, the picture's number in the test and `name`; its path.
    QString screenshot(const QString& name) const;
    // A failure of the current test with a picture of this moment.
    void failWithScreenshot(const QString& name, const QString& why) const;

    // Quits through the title bar's close button, as the cashier does.
    void quitByCloseButton();

    // The cashier's windows: the main window and what opens over it.
    static QList<QWidget*> windows();
    static bool shownAndReachable(QWidget* w);

    // The terminal started in this process and not yet gone (nullptr when none).
    static CashierTerminal* running();

private:
    // The screen's painted frames (what a tap is seen to change) and a
    // picture of the windows drawn afresh (what a screenshot shows).
    QImage screenImage() const;
    QImage picture() const;
    KeloOverlayLayer* overlay() const;
    // What keys typed into `w` reach: the text editor of a field.
    static QWidget* inputOf(QWidget* w);

    QString home_;
    QString apiBase_;
    CashierApplication app_;
    QPointer<QWidget> lastField_;  // the text editor of the field last tapped
};

}  // namespace kelo::scenario
