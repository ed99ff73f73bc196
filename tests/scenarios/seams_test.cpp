// The hooks the real application leaves empty and the routes that still open
// the not-found page, once the cashier has signed in to the demo store and
// every screen of the route table has been opened. The hooks left empty must
// be exactly those of waiting_seams.txt, the ones that wait for a subsystem
// not built yet; that list only shrinks. The hooks of which no instance was
// made (their dialog or drawer was not opened) are printed beside them.
#include "scenario_test.h"

#include "kelo_check_stand.h"
#include "router/navigator.h"
#include "router/routes/kelo_page_navigator.h"
#include "router/routes/kelo_routes.h"
#include "support/test_support.h"
#include "utils/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariantMap>

#include <cstdio>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

struct WaitingSeam {
    QString hook;
    QString owner;
    QString filler;
    int line = 0;
};

// "hook | owner | the subsystem that will fill it", one a line; "#" starts a comment.
QList<WaitingSeam> readWaitingSeams(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = u"cannot read "_s + path;
        return {};
    }
    QList<WaitingSeam> out;
    int number = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList parts = line.split(u'|');
        if (parts.size() != 3) {
            *error += u"line %1 has not three fields: %2\n"_s.arg(number).arg(line);
            continue;
        }
        out.append({parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(), number});
    }
    return out;
}

QString waitingSeamsPath() { return QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(u"waiting_seams.txt"_s); }

// The arguments a route's page is opened with where it needs some.
QVariant routeArguments(const QString& route) {
    if (route == u"/out-page") return QVariantMap{{u"url"_s, u"about:blank"_s}, {u"title"_s, QString()}};
    return {};
}

class Seams : public ScenarioTest {};

TEST_F(Seams, left_unfilled_after_every_screen_opened_are_the_waiting_list_and_the_not_found_routes_are_listed) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    auto* root = terminal().window()->findChild<KeloCheckStand*>();
    ASSERT_NE(root, nullptr);
    Navigator* nav = Global::navigator();
    ASSERT_NE(nav, nullptr);

    // Each page of the table once, over the menu, and back to the menu. The
    // login page was opened by the sign-in; opening it again would sign out.
    QStringList notFound;
    for (const KeloRoute& route : KeloRoutes::routes()) {
        if (route.name == KeloRoutes::notFoundRoute || route.name == u"/account/login") continue;
        nav->pushNamed(route.name, routeArguments(route.name));
        const bool opened = test::waitFor([&] { return terminal().route() == route.name; }, kPatience);
        EXPECT_TRUE(opened) << "the route did not open: " << route.name.toStdString();
        if (!opened) continue;
        terminal().expectNotLoading(route.name);
        if (qobject_cast<NotFoundPage*>(root->navigator()->currentPage())) notFound << route.name;
        nav->pushNamedAndRemoveUntil(u"/checkstand/menu"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << "after " << route.name.toStdString();
        terminal().expectNotLoading(u"the menu after "_s + route.name);
    }

    std::printf("Routes that open the not-found page (%lld):\n", static_cast<long long>(notFound.size()));
    for (const QString& route : std::as_const(notFound)) std::printf("  %s\n", qPrintable(route));

    QString error;
    const QList<WaitingSeam> waiting = readWaitingSeams(waitingSeamsPath(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QHash<QString, WaitingSeam> listed;
    for (const WaitingSeam& w : waiting) {
        EXPECT_FALSE(listed.contains(w.hook)) << "listed twice: " << w.hook.toStdString();
        listed.insert(w.hook, w);
    }

    QStringList unlisted;
    QHash<QString, seam::Record> met;
    std::printf("Seams still unfilled:\n");
    for (const seam::Record& r : seam::records()) {
        met.insert(r.name, r);
        if (!r.waiting()) continue;
        const QString filler = r.standIn ? r.replacedBy : listed.value(r.name).filler;
        std::printf("  %s | %s | %s", qPrintable(r.name), qPrintable(r.owner), qPrintable(filler));
        if (!r.standIn) std::printf("  (%d of %d alive empty, %d gone empty)", r.liveUnfilled, r.live, r.diedUnfilled);
        std::printf("\n");
        if (!listed.contains(r.name))
            unlisted << u"%1 | %2 | %3"_s.arg(r.name, r.owner, r.standIn ? r.replacedBy : u"?"_s);
    }
    // Hooks whose owner no screen made in this run: whether the application
    // fills them is not seen here (a dialog or drawer that was not opened).
    std::printf("Seams not made in this run:\n");
    for (const seam::Record& r : seam::records())
        if (r.neverMade()) std::printf("  %s | %s\n", qPrintable(r.name), qPrintable(r.owner));

    EXPECT_TRUE(unlisted.isEmpty()) << "unfilled and not on " << waitingSeamsPath().toStdString()
                                    << " (fill them, or list them with the subsystem that will):\n"
                                    << unlisted.join(u'\n').toStdString();

    for (const WaitingSeam& w : waiting) {
        const auto it = met.constFind(w.hook);
        if (it == met.cend()) {
            ADD_FAILURE() << "line " << w.line << ": " << w.hook.toStdString()
                          << " was not met in this run (renamed or gone: correct or drop the line)";
            continue;
        }
        EXPECT_TRUE(it->waiting()) << "line " << w.line << ": " << w.hook.toStdString()
                                   << " is filled now: drop its line, the list only shrinks";
        EXPECT_EQ(w.owner, it->owner) << "line " << w.line << ": the owner of " << w.hook.toStdString();
        if (it->standIn) {
            EXPECT_EQ(w.filler, it->replacedBy) << "line " << w.line << ": " << w.hook.toStdString();
        }
    }
}

}  // namespace
}  // namespace kelo::scenario
