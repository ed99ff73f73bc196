// The bag survives a restart: a terminal killed at any moment while goods are
// added finds, when it starts again, the last cart that was saved (the saves
// not yet written may be lost, never more); a recalled parked order killed at
// once after the recall is still the bag after the restart.
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One start of the terminal on the folder's files.
class Terminal {
public:
    Terminal(const QString& folder, const char* mode) {
        process_.setProgram(QStringLiteral(KELO_CART_RESTART_CHILD));
        process_.setArguments({folder, QString::fromLatin1(mode)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~Terminal() { kill(); }
    // The next line the terminal prints, empty when it ended without one.
    QString line() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(30000)) return process_.canReadLine() ? line() : QString();
        return QString::fromLatin1(process_.readLine()).trimmed();
    }
    // The number after `what` in the next line, -1 when the line is another.
    qint64 next(const QString& what) {
        const QStringList words = line().split(u' ');
        return words.size() == 2 && words[0] == what ? words[1].toLongLong() : -1;
    }
    // Kills it; gives the lines it printed before it died.
    QStringList kill() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
        return QString::fromLatin1(process_.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    bool endedBy(QProcess::ExitStatus how, int code = 0) {
        process_.waitForFinished(30000);
        return process_.state() == QProcess::NotRunning && process_.exitStatus() == how &&
               (how == QProcess::CrashExit || process_.exitCode() == code);
    }

private:
    QProcess process_;
};

TEST(CartRestart, a_terminal_killed_while_goods_are_added_restarts_with_the_last_saved_cart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qint64 added = 0;  // the last count the terminal reached
    qint64 saved = 0;  // the last count it had on the disk
    int cyclesWithASave = 0;
    for (int cycle = 0; cycle < 200; ++cycle) {
        Terminal terminal(dir.path(), "add");
        const qint64 restored = terminal.next(QStringLiteral("restored"));
        ASSERT_GE(restored, saved) << "cycle " << cycle << ": a saved cart was lost";
        ASSERT_LE(restored, added) << "cycle " << cycle;
        if (saved > 0) ++cyclesWithASave;
        added = restored;
        // Killed after a random number of adds, while it goes on adding.
        const int lines = 1 + int(QRandomGenerator::global()->bounded(24));
        auto take = [&](const QString& text) {
            const QStringList words = text.trimmed().split(u' ');
            if (words.size() != 2) return false;
            const qint64 n = words[1].toLongLong();
            if (words[0] == u"saved") saved = n;
            else added = n;
            return true;
        };
        for (int i = 0; i < lines; ++i) ASSERT_TRUE(take(terminal.line())) << "cycle " << cycle;
        for (const QString& text : terminal.kill()) ASSERT_TRUE(take(text)) << "cycle " << cycle;
        // The add after the last line may be saved before it was told.
        added += 1;
    }
    EXPECT_GT(cyclesWithASave, 20);
}

TEST(CartRestart, a_recalled_parked_order_killed_at_once_is_the_bag_after_the_restart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        Terminal parking(dir.path(), "park");
        EXPECT_EQ(parking.next(QStringLiteral("restored")), 0);
        EXPECT_EQ(parking.line(), QStringLiteral("parked"));
        EXPECT_TRUE(parking.endedBy(QProcess::NormalExit));
    }
    {
        Terminal recalling(dir.path(), "recall");
        EXPECT_EQ(recalling.next(QStringLiteral("restored")), 0);  // parking emptied the bag
        EXPECT_EQ(recalling.next(QStringLiteral("recalled")), 3);
        EXPECT_TRUE(recalling.endedBy(QProcess::CrashExit));
    }
    for (int restart = 0; restart < 2; ++restart) {
        Terminal next(dir.path(), "look");
        EXPECT_EQ(next.next(QStringLiteral("restored")), 3) << "restart " << restart;
    }
}

}  // namespace
