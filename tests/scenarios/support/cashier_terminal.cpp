#include "cashier_terminal.h"
#include "scenario_test.h"

#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/order/ui/order_clamped_text.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "i18n/translations.h"
#include "support/test_support.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScroller>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>

namespace kelo::scenario {

namespace {

bool gStarted = false;
CashierTerminal* gRunning = nullptr;

// The mark of a failure that brought its own picture.
constexpr char16_t kPictureMark[] = u"picture: ";

// The text a widget shows, for the kinds the screens are made of.
QString shownText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const KeloButton*>(w)) return button->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<const KeloElidedLabel*>(w)) return label->text();
    if (auto* paragraph = qobject_cast<const KeloParagraph*>(w)) return paragraph->text();
    if (auto* tile = qobject_cast<const GoodsItem*>(w)) return tile->goods().name;
    if (auto* inlet = qobject_cast<const CsInletButton*>(w)) return inlet->caption();
    if (auto* feature = qobject_cast<const windows_title_bar::MenuItem*>(w)) return feature->entry().title;
    if (auto* text = qobject_cast<const OrderClampedText*>(w)) return text->text();
    if (auto* key = qobject_cast<const KeloKeyboardKey*>(w)) return key->label();
    if (auto* tile = qobject_cast<const SettlementOperatorBtn*>(w)) return tile->label();
    if (auto* key = qobject_cast<const KeloKeyboardKeyV2*>(w)) return key->keyValue();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text().isEmpty() ? line->placeholderText() : line->text();
    return {};
}

// Shown on screen, not hidden by a parent nor clipped away.
bool onScreen(const QWidget* w) { return w->isVisible() && !w->visibleRegion().isEmpty(); }

// A tap at `w`'s centre reaches `w` (or a child of it, or the tap area it
// sits in), not a layer above it.
bool reachable(QWidget* w) {
    QWidget* top = w->window();
    const QPoint centre = w->mapTo(top, w->rect().center());
    QWidget* hit = top->childAt(centre);
    if (!hit) return false;
    return hit == w || w->isAncestorOf(hit) || hit->isAncestorOf(w);
}

QList<QWidget*> cashierWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window and what opens over it; a page being built
        // without its parent yet is no window of the cashier's, and the
        // customer display is the second screen's.
        if (!w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        const bool over = type == Qt::Popup || type == Qt::Dialog || type == Qt::Tool || type == Qt::ToolTip ||
                          type == Qt::Sheet || type == Qt::SplashScreen;
        if (!over && !w->findChild<KeloOverlayLayer*>()) continue;
        if (w->screen() && w->screen() != QGuiApplication::primaryScreen()) continue;
        windows << w;
    }
    return windows;
}

// The running test, as the failure listener last heard of it: inside the
// listener GoogleTest holds the lock that current_test_info() takes.
QString gTestName;

QString testNameOf(const ::testing::TestInfo* info) {
    if (!info) return QStringLiteral("scenario");
    // A parameterised test's name holds slashes.
    QString name = QString::fromLatin1(info->test_suite_name()) + u'.' + QString::fromLatin1(info->name());
    return name.replace(u'/', u'-');
}

QString currentTestName() {
    return gTestName.isEmpty() ? testNameOf(::testing::UnitTest::GetInstance()->current_test_info()) : gTestName;
}

// A step's words as part of a file name: letters (of any script), digits,
// dashes and dots kept, the rest one underscore, not too long.
QString fileWord(const QString& step) {
    QString word;
    for (const QChar c : step) {
        const bool keep = c.isLetterOrNumber() || c == u'-' || c == u'.';
        if (keep) word += c;
        else if (!word.endsWith(u'_')) word += u'_';
    }
    return word.left(60);
}

// The number of the next picture of the running test, so that pictures of
// one test keep their order and never overwrite each other.
int nextPictureNumber(const QString& test) {
    static QMap<QString, int> taken;
    return ++taken[test];
}

// Every failure of a scenario while its terminal runs leaves a picture of
// that moment, whichever assertion raised it; those that brought their own
// (failWithScreenshot) say so in their message.
class FailurePictures : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override { gTestName = testNameOf(&info); }
    void OnTestEnd(const ::testing::TestInfo&) override { gTestName.clear(); }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        CashierTerminal* terminal = CashierTerminal::running();
        if (!terminal || !terminal->window() || gTestName.isEmpty()) return;
        if (QString::fromUtf8(result.message()).contains(QStringView(kPictureMark))) return;
        const QString path = terminal->screenshot(QStringLiteral("failure"));
        std::printf("picture of the failure above: %s\n", qPrintable(path));
        std::fflush(stdout);
    }
};

void installFailurePictures() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Installed during a test: the listener hears of the next one only.
    gTestName = testNameOf(::testing::UnitTest::GetInstance()->current_test_info());
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailurePictures);
}

bool isTextEditor(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

CashierTerminal::CashierTerminal(QString home, QString apiBase) : home_(std::move(home)), apiBase_(std::move(apiBase)) {}

CashierTerminal::~CashierTerminal() {
    if (gRunning == this) gRunning = nullptr;
    if (app_.window) delete app_.window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool CashierTerminal::startedInThisProcess() { return gStarted; }

CashierTerminal* CashierTerminal::running() { return gRunning; }

QList<QWidget*> CashierTerminal::windows() { return cashierWindows(); }

bool CashierTerminal::shownAndReachable(QWidget* w) { return onScreen(w) && reachable(w); }

bool CashierTerminal::start() {
    // What a store's terminal has: its own folders, the back-end's address,
    // no LAN printer search (it would probe the whole local network), no
    // crash reports.
    QDir().mkpath(home_);
    qputenv("HOME", home_.toUtf8());
    qputenv("XDG_DATA_HOME", (home_ + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_ + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home_ + QStringLiteral("/cache")).toUtf8());
    qputenv("KELO_API_BASE", apiBase_.toUtf8());
    // Pictures and attachments from the demo store too, as scripts/run has
    // them: the shipped storage's host name would be looked up on the
    // machine's name server, off loopback.
    qputenv("KELO_ATTACH_BASE", apiBase_.toUtf8());
    // The update check asks the demo store, never the real update service.
    qputenv("KELO_UPDATE_BASE", (apiBase_ + QStringLiteral("/")).toUtf8());
    // A scenario may confine the search to a loopback network of its own.
    if (qEnvironmentVariableIsEmpty("KELO_PRINTER_LAN_DISCOVERY")) qputenv("KELO_PRINTER_LAN_DISCOVERY", "0");
    qunsetenv("KELO_SENTRY_DSN");

    gStarted = true;
    gRunning = this;
    installFailurePictures();
    QElapsedTimer clock;
    clock.start();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return false;
    auto started = startCashierApplication(*app, clock);
    if (!started) {
        ADD_FAILURE() << "start-up failed: " << started.error().message.toStdString();
        return false;
    }
    app_ = *started;
    return test::waitFor([&] { return !route().isEmpty(); }, kPatience);
}

QWidget* CashierTerminal::window() const { return app_.window; }

QString CashierTerminal::route() const {
    Navigator* nav = Global::navigator();
    return nav && nav->hasState() ? nav->currentRoute() : QString();
}

bool CashierTerminal::waitRoute(const QString& route, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return this->route() == route; }, QStringLiteral("wait_route ") + route, timeout);
}

bool CashierTerminal::waitUntil(const std::function<bool()>& condition, const QString& step,
                                std::chrono::milliseconds timeout) const {
    if (test::waitFor(condition, timeout)) return true;
    const QString path = screenshot(QStringLiteral("timed_out ") + step);
    std::printf("waited in vain for %s (route %s); picture %s\n", qPrintable(step), qPrintable(route()), qPrintable(path));
    std::fflush(stdout);
    return false;
}

void CashierTerminal::signIn() {
    if (!waitRoute(QStringLiteral("/account/login"))) {
        failWithScreenshot(QStringLiteral("no_login_page"), QStringLiteral("the login page did not open, at ") + route());
        return;
    }
    LoginCard* card = nullptr;
    test::waitFor([&] {
        for (auto* c : window()->findChildren<LoginCard*>())
            if (onScreen(c)) card = c;
        return card != nullptr;
    }, kPatience);
    if (!card) {
        failWithScreenshot(QStringLiteral("no_login_card"), QStringLiteral("the login card is not shown"));
        return;
    }
    // Into each field by a tap and the keys, as the cashier types; a number
    // the page kept from the last sign-in (another account's) cleared first.
    tap(card->mobileInput()->field(), QStringLiteral("the mobile field"));
    if (card->mobileInput()->clearButton()->isVisible()) {
        tap(card->mobileInput()->clearButton(), QStringLiteral("the mobile's clear"));
        tap(card->mobileInput()->field(), QStringLiteral("the mobile field"));
    }
    type(QString::fromUtf16(kCashierMobile));
    tap(card->secondInput()->field(), QStringLiteral("the password field"));
    type(QString::fromUtf16(kCashierPassword));
    tap(card->submitButton(), QStringLiteral("the sign-in button"));
    const bool signedIn = test::waitFor(
        [&] { return route() == u"/checkstand/menu" || route() == u"/desk/panel"; }, kPatience);
    if (!signedIn) failWithScreenshot(QStringLiteral("sign_in"), QStringLiteral("the sign-in did not end on the menu"));
    expectNotLoading(QStringLiteral("after the sign-in"));
}

bool CashierTerminal::signedIn() const {
    GlobalNotifier* global = scope() ? scope()->peek(globalNotifierRiver) : nullptr;
    return global && global->isLogin;
}

void CashierTerminal::openRoute(const QString& route) {
    if (Navigator* nav = Global::navigator()) nav->pushNamed(route);
    if (!waitRoute(route)) failWithScreenshot(QStringLiteral("route"), QStringLiteral("the route did not open: ") + route);
}

QWidget* CashierTerminal::findText(const QString& text) const {
    QWidget* found = nullptr;
    for (QWidget* top : CashierTerminal::windows()) {
        // Later children are drawn over earlier ones: the last match is the topmost.
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (shownText(w) == text && onScreen(w) && reachable(w)) found = w;
        }
    }
    return found;
}

bool CashierTerminal::waitText(const QString& text, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return findText(text) != nullptr; }, QStringLiteral("wait_text ") + text, timeout);
}

QStringList CashierTerminal::shownTexts() const {
    QStringList texts;
    for (QWidget* top : CashierTerminal::windows())
        for (QWidget* w : top->findChildren<QWidget*>())
            if (const QString t = shownText(w); !t.isEmpty() && onScreen(w)) texts << t;
    return texts;
}

QImage CashierTerminal::screenImage() const {
    // The cashier's screen as it is drawn: every window on it, in its place.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

QImage CashierTerminal::picture() const {
    // Each of the cashier's windows drawn as it stands now, in its place on
    // the screen: the screen's own image holds only the frames painted so
    // far, which lag behind a change that has just happened.
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage image(screen ? screen->size() : QSize(1024, 768), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QList<QWidget*> shown = windows();
    if (QWidget* main = window(); main && main->isVisible()) {
        shown.removeAll(main);
        shown.prepend(main);
    }
    for (QWidget* w : std::as_const(shown)) {
        const QPoint at = screen ? w->geometry().topLeft() - screen->geometry().topLeft() : w->geometry().topLeft();
        painter.drawPixmap(at, w->grab());
    }
    return image;
}

void CashierTerminal::tap(QWidget* w, const QString& what, std::chrono::milliseconds patience) {
    if (!w) {
        failWithScreenshot(QStringLiteral("nothing_to_tap"), QStringLiteral("nothing to tap: ") + what);
        return;
    }
    const QImage before = screenImage();
    QPointer<QWidget> alive(w);
    for (int round = 0; round < 4 && alive; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!alive) {
        failWithScreenshot(QStringLiteral("gone_before_tap"), what + QStringLiteral(" went away before the tap"));
        return;
    }
    // A cashier taps what shows: a page still putting itself together shows
    // its controls a moment after they exist, later on a busy machine.
    if (!test::waitFor([&] { return alive && shownAndReachable(alive); }, patience)) {
        failWithScreenshot(QStringLiteral("not_shown_to_tap"), what + QStringLiteral(" never showed to be tapped"));
        return;
    }
    QWidget* top = w->window();
    // The field tapped is the one the cashier types into next. A tap on the
    // field that already holds the window's focus may change nothing shown.
    QWidget* input = inputOf(w);
    if (input) lastField_ = input;
    const bool focusedAlready = input && top->focusWidget() == input;
    const QPoint at = w->mapTo(top, w->rect().center());
    // What reached the widgets during the tap, for the message of a tap that changed nothing.
    struct TapEvents : QObject {
        QStringList log;
        bool eventFilter(QObject* o, QEvent* e) override {
            const auto t = e->type();
            if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::FocusIn ||
                t == QEvent::FocusOut || t == QEvent::MouseButtonDblClick || t == QEvent::WindowActivate ||
                t == QEvent::WindowDeactivate || t == QEvent::ScrollPrepare)
                log << QString::number(int(t)) + u'>' + QString::fromLatin1(o->metaObject()->className());
            return false;
        }
    } events;
    qApp->installEventFilter(&events);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&events);
    // A field the tap gave the focus to took the tap, even where nothing
    // shows it: the offscreen platform activates every window it shows (the
    // customer display's too), and an inactive window draws no focused field.
    const auto fieldTook = [&] { return input && top->focusWidget() == input && !top->isActiveWindow(); };
    if (!test::waitFor([&] { return screenImage() != before || fieldTook(); },
                       focusedAlready ? std::chrono::milliseconds(0) : patience) &&
        !focusedAlready) {
        // What stood under the finger and where the focus went tell a tap
        // that reached another widget from one that was swallowed.
        const auto name = [](QWidget* x) {
            return x ? QString::fromLatin1(x->metaObject()->className()) + u'#' + x->objectName() : QStringLiteral("none");
        };
        QWidget* under = top->childAt(at);
        QWidget* focus = QApplication::focusWidget();
        QStringList scrolling;
        for (QWidget* p = under; p; p = p->parentWidget())
            if (QScroller::hasScroller(p) && QScroller::scroller(p)->state() != QScroller::Inactive)
                scrolling << name(p) + u'=' + QString::number(int(QScroller::scroller(p)->state()));
        failWithScreenshot(QStringLiteral("tap_changed_nothing"),
                           QStringLiteral("a tap on ") + what + QStringLiteral(" changed nothing on screen (under the finger: ") +
                               name(under) + QStringLiteral("; focus: ") + name(focus) +
                               QStringLiteral("; scrollers not at rest: ") + scrolling.join(u", ") +
                               QStringLiteral("; popup: ") + name(QApplication::activePopupWidget()) +
                               QStringLiteral("; modal: ") + name(QApplication::activeModalWidget()) +
                               QStringLiteral("; grabber: ") + name(QWidget::mouseGrabber()) +
                               QStringLiteral("; active window: ") + name(QApplication::activeWindow()) +
                               (QApplication::activeWindow() == top ? QStringLiteral(" (the one tapped)")
                                                                    : QStringLiteral(" (another)")) +
                               QStringLiteral(" focus window ") +
                               (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName() + u'@' +
                                    QString::number(QGuiApplication::focusWindow()->geometry().x()) + u'x' +
                                    QString::number(QGuiApplication::focusWindow()->geometry().width())
                                                               : QStringLiteral("none")) +
                               QStringLiteral("; window tapped: ") + name(top) + QStringLiteral("; events: ") +
                               events.log.join(u' ') + u')');
    }
}

void CashierTerminal::tapText(const QString& text) {
    if (!waitText(text)) {
        failWithScreenshot(QStringLiteral("text_not_shown"), QStringLiteral("nothing on screen shows \"") + text +
                                                                  QStringLiteral("\"; shown: ") +
                                                                  shownTexts().join(u" | "));
        return;
    }
    // A widget sliding in (a drawer, a dialog) is tapped once it stands still.
    // Still means in one place for a few frames of an animation.
    QPoint last(-1, -1);
    QElapsedTimer since;
    since.start();
    test::waitFor([&] {
        QWidget* w = findText(text);
        const QPoint now = w ? w->mapToGlobal(w->rect().center()) : QPoint(-1, -1);
        if (now != last) {
            last = now;
            since.restart();
        }
        return w && since.elapsed() >= 100;
    }, kPatience);
    QWidget* still = findText(text);
    if (!still) {
        failWithScreenshot(QStringLiteral("text_gone ") + text, QStringLiteral("\"") + text +
                                                                 QStringLiteral("\" went from the screen before the tap"));
        return;
    }
    tap(still, u'"' + text + u'"');
}

void CashierTerminal::tapKey(const QString& key) {
    QWidget* found = nullptr;
    test::waitFor([&] {
        for (QWidget* top : windows())
            for (KeloTapArea* k : top->findChildren<KeloTapArea*>()) {
                const bool isKey = qobject_cast<KeloKeyboardKey*>(k) || qobject_cast<KeloKeyboardKeyV2*>(k);
                if (isKey && shownText(k) == key && shownAndReachable(k)) found = k;
            }
        return found != nullptr;
    }, kPatience);
    if (!found) {
        failWithScreenshot(QStringLiteral("no_key"), QStringLiteral("no keypad key \"") + key + QStringLiteral("\" on screen"));
        return;
    }
    tap(found, QStringLiteral("the key ") + key);
}

void CashierTerminal::tapGoods(const QString& name) {
    GoodsItem* tile = nullptr;
    test::waitFor([&] {
        for (QWidget* top : windows())
            for (GoodsItem* t : top->findChildren<GoodsItem*>())
                if (t->goods().name == name && shownAndReachable(t)) tile = t;
        return tile != nullptr;
    }, kPatience);
    if (!tile) {
        failWithScreenshot(QStringLiteral("no_tile"), QStringLiteral("no tile of \"") + name + QStringLiteral("\" on screen"));
        return;
    }
    tap(tile, QStringLiteral("the tile of ") + name);
}

QWidget* CashierTerminal::inputOf(QWidget* w) {
    if (!w) return nullptr;
    if (isTextEditor(w)) return w;
    // A field is a frame around its editor, which it gives its focus to.
    for (QWidget* proxy = w->focusProxy(); proxy; proxy = proxy->focusProxy())
        if (isTextEditor(proxy)) return proxy;
    // A frame around exactly one editor (a row with its hint and clear icon).
    QWidget* only = nullptr;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (!isTextEditor(child) || !child->isVisible()) continue;
        if (only) return nullptr;
        only = child;
    }
    return only;
}

void CashierTerminal::type(const QString& text) {
    if (!lastField_) {
        failWithScreenshot(QStringLiteral("no_field ") + text,
                           QStringLiteral("no field was tapped (or it went) to type \"") + text + u'"');
        return;
    }
    type(lastField_, text);
}

void CashierTerminal::type(QWidget* field, const QString& text) {
    QWidget* input = inputOf(field);
    if (!input || !onScreen(input)) {
        failWithScreenshot(QStringLiteral("no_field ") + text,
                           QStringLiteral("no field on screen to type \"") + text + u'"');
        return;
    }
    lastField_ = input;
    // Letters and digits are keys; Chinese comes from the input method,
    // which hands the field a finished string (there is no key for it, and
    // a key click of one fails inside the test library).
    qsizetype from = 0;
    while (from < text.size()) {
        const bool ascii = text.at(from).unicode() < 0x80;
        qsizetype to = from;
        while (to < text.size() && (text.at(to).unicode() < 0x80) == ascii) ++to;
        const QString run = text.mid(from, to - from);
        if (ascii) {
            QTest::keyClicks(input, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QCoreApplication::sendEvent(input, &commit);
        }
        from = to;
    }
    QCoreApplication::processEvents();
}

void CashierTerminal::press(Qt::Key key) {
    if (!lastField_ || !onScreen(lastField_)) {
        failWithScreenshot(QStringLiteral("no_field_for_key"), QStringLiteral("no field on screen takes the key press"));
        return;
    }
    QTest::keyClick(lastField_, key);
    QCoreApplication::processEvents();
}

void CashierTerminal::press(QWidget* field, Qt::Key key) {
    type(field, QString());
    press(key);
}

KeloOverlayLayer* CashierTerminal::overlay() const {
    return window() ? window()->findChild<KeloOverlayLayer*>() : nullptr;
}

void CashierTerminal::expectNotLoading(const QString& where, std::chrono::milliseconds patience) {
    const bool down = test::waitFor([&] {
        KeloOverlayLayer* layer = overlay();
        return !layer || !layer->isLoading();
    }, patience);
    if (!down) failWithScreenshot(QStringLiteral("loading_left_up"), QStringLiteral("the loading layer stayed up ") + where);
}

void CashierTerminal::expectSettled(const QString& where, std::chrono::milliseconds patience) {
    if (!window() || !window()->isVisible()) return;
    expectNotLoading(where, patience);
    // The dialogs of the route stack, a native modal one, and windows that
    // open over the main one (pickers, sheets) but for passing tips.
    const auto openDialogs = [this] {
        QStringList open;
        if (auto* stack = window()->findChild<KeloRouteStack*>(); stack && stack->dialogCount() > 0)
            open << QString::number(stack->dialogCount()) + QStringLiteral(" in the route stack");
        if (QWidget* modal = QApplication::activeModalWidget()) open << QStringLiteral("a modal ") + modal->metaObject()->className();
        for (QWidget* w : windows()) {
            const Qt::WindowType type = w->windowType();
            if (w != window() && (type == Qt::Dialog || type == Qt::Popup || type == Qt::Sheet))
                open << QStringLiteral("a window ") + w->metaObject()->className();
        }
        return open;
    };
    if (!test::waitFor([&] { return openDialogs().isEmpty(); }, patience))
        failWithScreenshot(QStringLiteral("dialog_left_open"), QStringLiteral("a dialog is still open ") + where + QStringLiteral(" (") +
                                                                   openDialogs().join(u", ") + QStringLiteral("); shown: ") +
                                                                   shownTexts().join(u" | "));
}

void CashierTerminal::closeDialog(const QString& text, const QString& closer) {
    tapText(closer);
    if (!test::waitFor([&] { return findText(text) == nullptr; }, kPatience))
        failWithScreenshot(QStringLiteral("dialog_stays"), QStringLiteral("the dialog showing \"") + text +
                                                                QStringLiteral("\" did not close on \"") + closer + u'"');
}

QStringList CashierTerminal::bagLines() const {
    QStringList lines;
    if (!scope()) return lines;
    CheckStandNotifier* sale = scope()->peek(checkStandNotifierRiver);
    if (!sale) return lines;
    for (const GoodsCartStruct& line : sale->shoppingBagList)
        lines << line.goodsName + QStringLiteral(" | ") + CsOrderGoodsItem::optionText(line) + QStringLiteral(" | ") +
                     CsOrderGoodsItem::countText(line, true, false).trimmed();
    return lines;
}

int CashierTerminal::parkedCount() const {
    if (!scope()) return -1;
    std::optional<int> counted;
    QObject context;
    scope()->read(orderStashCountProvider)->change().then(&context, [&](const Result<int>& r) { counted = r ? *r : -1; });
    test::waitFor([&] { return counted.has_value(); }, kPatience);
    return counted.value_or(-1);
}

QString CashierTerminal::toast() const {
    KeloOverlayLayer* layer = overlay();
    return layer && layer->isToastVisible() ? layer->toastText() : QString();
}

QString CashierTerminal::screenshot(const QString& name) const {
    const QString dir = test::screenshotDir(scenarioScreenshotDir());
    const QString test = currentTestName();
    const QString path = dir + u'/' + test + u'-' + QString::number(nextPictureNumber(test)).rightJustified(2, u'0') + u'-' +
                         fileWord(name) + QStringLiteral(".png");
    if (!picture().save(path)) return QStringLiteral("(no picture could be saved at ") + path + u')';
    return path;
}

void CashierTerminal::failWithScreenshot(const QString& name, const QString& why) const {
    const QString path = screenshot(name);
    ADD_FAILURE() << why.toStdString() << " (route " << route().toStdString() << "; "
                  << QString::fromUtf16(kPictureMark).toStdString() << path.toStdString() << ")";
}

void CashierTerminal::quitByCloseButton() {
    // Signed in, the close button asks to sign out or hand over; signed
    // out, the login page's close button ends the application.
    QPointer<QWidget> main(window());
    const auto tapClose = [&]() -> bool {
        KeloTapArea* close = nullptr;
        test::waitFor([&] {
            close = findShown<WindowsTitleBarCloseButton>();
            if (!close) close = findShown<WindowsTitleBarCloseButtonDirect>();
            return close != nullptr;
        }, kPatience);
        if (!close) {
            failWithScreenshot(QStringLiteral("no_close_button"), QStringLiteral("no close button on the title bar"));
            return false;
        }
        tap(close, QStringLiteral("the close button"));
        return true;
    };
    if (route() != u"/account/login") {
        if (!tapClose()) return;
        tapText(t().widgets.accountInfo.logout);
        if (!waitRoute(QStringLiteral("/account/login"))) {
            failWithScreenshot(QStringLiteral("sign_out"), QStringLiteral("signing out did not open the login page"));
            return;
        }
    }
    const QImage before = screenImage();
    KeloTapArea* close = findShown<WindowsTitleBarCloseButtonDirect>();
    if (!close) close = findShown<WindowsTitleBarCloseButton>();
    if (!close) {
        failWithScreenshot(QStringLiteral("no_close_button"), QStringLiteral("no close button on the login page"));
        return;
    }
    QWidget* top = close->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, close->mapTo(top, close->rect().center()));
    QCoreApplication::processEvents();
    if (!test::waitFor([&] { return !main || !main->isVisible(); }, kPatience))
        failWithScreenshot(QStringLiteral("close_refused"), QStringLiteral("the window stayed open after its close button"));
}

}  // namespace kelo::scenario
