#pragma once
// Steps of the scenarios that lose a table's, a booking's or a desk
// number's answer: what the cashier was told meanwhile, what this terminal
// sent, a table's screen opened from its tile, and the other terminal doing
// the very same in the window of a request that never reached the store.
//
//   anotherTerminalDoesItMeanwhile(store(), "POST", u"api/store/v1/deposit/refund"_s);
//   terminal().tap(sure->confirmButton(), u"the refund's Confirm"_s);   // never heard; theirs is taken
//   const QStringList toasts = toastsUntil(terminal(), [&] { return told(); }, u"the outcome told"_s);
//   EXPECT_FALSE(aLostAnswerToast(toasts));
#include "another_terminal.h"
#include "cashier_terminal.h"
#include "desk_steps.h"
#include "scenario_store.h"

#include "pages/desk/desk_detail/desk_detail_repository.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace kelo::scenario {

// Every toast shown while `until` is waited for, in order.
inline QStringList toastsUntil(CashierTerminal& terminal, const std::function<bool()>& until, const QString& what,
                               std::chrono::milliseconds timeout = kPatience) {
    QStringList seen;
    const bool came = terminal.waitUntil(
        [&] {
            if (const QString now = terminal.toast(); !now.isEmpty() && (seen.isEmpty() || seen.last() != now)) seen << now;
            return until();
        },
        what, timeout);
    EXPECT_TRUE(came) << what.toStdString() << ": " << terminal.shownTexts().join(u" | ").toStdString();
    return seen;
}

// Whether one of `toasts` is the client's own word for an answer that never came.
inline bool aLostAnswerToast(const QStringList& toasts) {
    using namespace Qt::StringLiterals;
    return std::any_of(toasts.cbegin(), toasts.cend(),
                       [](const QString& s) { return s.contains(u"网络连接异常"_s) || s.contains(u"[411]"_s); });
}

// This terminal's requests to `path` (the other terminal's left out).
inline qsizetype sentFromHere(ScenarioStore& store, const QString& path) {
    qsizetype n = 0;
    for (const fixture::RecordedRequest& r : store.sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
    return n;
}

// The next `method` request to `path` never reaches the store: in its
// window the other terminal sends the identical request, which the store
// takes as that terminal's. Its answer (null until then).
inline std::shared_ptr<Json> anotherTerminalDoesItMeanwhile(ScenarioStore& store, const QByteArray& method,
                                                           const QString& path) {
    auto answer = std::make_shared<Json>();
    demo::DemoStore* demo = &store.demo();
    store.backend().addRule({.method = method, .path = path, .times = 1, .respond = [demo, answer](const fixture::RecordedRequest& r) {
                                 fixture::RecordedRequest theirs = r;
                                 for (auto& [name, value] : theirs.headers)
                                     if (name.compare("X-Device", Qt::CaseInsensitive) == 0) value = kAnotherTerminalDevice;
                                 if (auto reply = demo->respond(theirs)) *answer = reply->body;
                                 return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
                             }});
    return answer;
}

// The table `title` (id `deskId`) tapped on the panel: its screen, its order held as read.
inline void openTableScreen(CashierTerminal& terminal, const QString& title, qint64 deskId) {
    using namespace Qt::StringLiterals;
    DeskItem* tile = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (tile = shownDeskTile(title)) != nullptr; }, u"the tile of "_s + title))
        << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tap(tile, u"the tile of "_s + title);
    ASSERT_TRUE(terminal.waitRoute(kDeskDetail)) << terminal.route().toStdString();
    DeskDetailRepository* held = terminal.scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal.waitUntil([&] { return held->holdsTable() && held->deskId == deskId && !held->isLoading(); },
                                   title + u"'s order"_s));
    terminal.expectNotLoading(title + u"'s screen"_s);
}

// The table screen's widget named `name`, tapped once it shows.
inline void tapOnTableScreen(CashierTerminal& terminal, const QString& name, const QString& what) {
    QWidget* w = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (w = shownOnTheTableScreen(terminal, name)) != nullptr; }, what))
        << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tap(w, what);
}

// A step of the bill (Bill, Undo Bill, Undo Checkout) tapped once it shows
// and no load of the table's order runs: tapped during a load it is refused
// without a word, and the cashier taps it again once the screen settled.
inline void tapBillStep(CashierTerminal& terminal, const QString& name, const QString& what) {
    DeskDetailRepository* held = terminal.scope()->read(deskDetailRepositoryProvider);
    QWidget* w = nullptr;
    ASSERT_TRUE(terminal.waitUntil(
        [&] { return (w = shownOnTheTableScreen(terminal, name)) != nullptr && !held->isLoading(); }, what))
        << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tap(w, what);
}

// The table actions' entry `id` ("changeDesk", "clearDesk", "mergeDesk") of the table's screen.
inline void tapTableAction(CashierTerminal& terminal, const QString& id) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(terminal, u"deskOperationMenu"_s, u"Table Actions"_s));
    QWidget* entry = nullptr;
    ASSERT_TRUE(terminal.waitUntil([&] { return (entry = shownNamed(u"deskOperation:"_s + id)) != nullptr; },
                                   u"the table action "_s + id))
        << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tap(entry, u"the table action "_s + id);
}

// The alert showing `text` on screen, then closed by its Confirm.
inline void toldThenClosed(CashierTerminal& terminal, const QString& text, const QString& what) {
    using namespace Qt::StringLiterals;
    ASSERT_TRUE(terminal.waitText(text)) << what.toStdString() << ": " << terminal.shownTexts().join(u" | ").toStdString();
    terminal.closeDialog(text, u"确定"_s);
}

}  // namespace kelo::scenario
