/*
 * The constructor lays out a complete server root in the temporary folder, writes both
 * configuration files, starts cupsd and waits until its socket exists. The queue methods then run
 * the stock lpadmin and cupsdisable tools against that socket, and printed() reads back what the
 * backend wrote. A failed start shows only in started(), so a test checks that before it adds
 * queues; errors() tells why.
 */
#pragma once
// A print system of the test's own: a private CUPS scheduler on a socket in a
// temporary folder, with raw queues whose device is a small backend that
// appends each job's bytes to a file; gone with the object.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace kelo::test {

using namespace Qt::StringLiterals;

// Truncates an existing file, so a second call replaces the content. With the default perms the
// mode is left as the system created it.
inline bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) return false;
    f.close();
    return perms == QFile::Permissions() || f.setPermissions(perms);
}

// This is mode 0755: the owner may write, everybody may read and enter or run.
inline const QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A PostScript queue description, for queues that have a driver.
inline QByteArray ppd(const QByteArray& model) {
    // The model goes unescaped into three quoted values, so it must not contain a double quote.
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n"
           "*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" + model + "\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
           "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
           "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*CloseUI: *PageSize\n*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
           "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
}

class PrivateCups {
public:
    PrivateCups() {
        root_ = dir_.path();
        // QTemporaryDir makes its folder for the owner alone; the job user must be able to pass
        // through it to reach out/.
        QFile::setPermissions(root_, kOpen);
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "bin", "bin/backend", "out"})
            QDir(root_).mkpath(QLatin1StringView(sub));
        // The scheduler runs its jobs as an unprivileged user, which writes the output.
        QFile::setPermissions(root_ + u"/out"_s, kOpen | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(root_ + u"/tmp"_s, kOpen | QFile::WriteGroup | QFile::WriteOther);
        // ServerBin points at this bin folder, so cupsd looks for its helper programs here. The
        // links lend it the system's own, while bin/backend holds just the test's backends.
        QFile::link(u"/usr/lib/cups/daemon"_s, root_ + u"/bin/daemon"_s);
        QFile::link(u"/usr/lib/cups/notifier"_s, root_ + u"/bin/notifier"_s);
        writeFile(root_ + u"/bin/backend/capture"_s,
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                  "out=${DEVICE_URI#capture://}\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
                  kOpen);
        // A PDF writer's device, to be left out as virtual.
        QFile::copy(root_ + u"/bin/backend/capture"_s, root_ + u"/bin/backend/cups-pdf"_s);
        // A Unix socket address holds only about a hundred bytes, so a very deep temporary folder
        // makes this path unusable.
        socket_ = root_ + u"/cups.sock"_s;
        const QByteArray r = root_.toUtf8();
        // Jobs run as "lp" when the scheduler is root (it refuses to run them
        // as root), else as whoever runs the test.
        QByteArray user = "lp", group = "lp";
        // If the user has no passwd entry, "lp" stays. The group takes the user's name, so a group
        // of that name has to exist.
        if (::geteuid() != 0) {
            if (const passwd* pw = ::getpwuid(::geteuid())) user = group = pw->pw_name;
        }
        // The socket is the one address listened on, so no TCP port is taken. No section asks for
        // authentication, which lets lpadmin run without a password prompt.
        writeFile(root_ + u"/conf/cupsd.conf"_s,
                  "Listen " + socket_.toUtf8() +
                      "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
        writeFile(root_ + u"/conf/cups-files.conf"_s,
                  "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
                      "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                      "/log/error_log\nPageLog " + r + "/log/page_log\nServerBin " + r +
                      "/bin\nDataDir /usr/share/cups\nUser " + user + "\nGroup " + group + "\n");
        daemon_.setProgram(u"/usr/sbin/cupsd"_s);
        // With -f cupsd stays in the foreground, so daemon_ is the scheduler itself and
        // terminate() reaches it.
        daemon_.setArguments({u"-f"_s, u"-c"_s, root_ + u"/conf/cupsd.conf"_s, u"-s"_s, root_ + u"/conf/cups-files.conf"_s});
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start();
        // waitForStarted() shows just that the program was launched; the socket file appears once
        // the scheduler has set up its listener.
        started_ = daemon_.waitForStarted(5000) && waitFor([&] { return QFile::exists(socket_); });
    }
    ~PrivateCups() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
    }

    bool started() const { return started_; }
    QString socket() const { return socket_; }
    // Reading drains the process output, so a second call returns just what came since, plus the
    // whole log again.
    QString errors() { return QString::fromUtf8(daemon_.readAll()) + readLog(); }
    QString output(const QString& queue) const { return root_ + u"/out/"_s + queue + u".bin"_s; }
    // A missing file and a queue that has printed nothing both give an empty array.
    QByteArray printed(const QString& queue) const {
        QFile f(output(queue));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A raw queue (no driver) whose device appends to out/<name>.bin.
    bool addRawQueue(const QString& name) {
        // Creating the file up front makes it writable for the job user, and adding the same name
        // again empties the earlier output.
        writeFile(output(name), {}, kOpen | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        // The place of -E matters: after -p it enables the queue and lets it accept jobs, before
        // -p it would ask for encryption.
        return admin({u"-p"_s, name, u"-v"_s, u"capture://"_s + output(name), u"-E"_s});
    }
    // A queue with a driver of the given model name.
    bool addDriverQueue(const QString& name, const QByteArray& model) {
        const QString file = root_ + u"/"_s + name + u".ppd"_s;
        writeFile(file, ppd(model));
        writeFile(output(name), {}, kOpen | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        return admin({u"-p"_s, name, u"-v"_s, u"capture://"_s + output(name), u"-P"_s, file, u"-E"_s});
    }
    bool addPdfWriter(const QString& name) { return admin({u"-p"_s, name, u"-v"_s, u"cups-pdf:/"_s, u"-E"_s}); }
    // A disabled queue still accepts jobs; they wait in the spool.
    bool pause(const QString& name) { return run(u"cupsdisable"_s, {u"-h"_s, socket_, name}); }

private:
    bool admin(const QStringList& args) { return run(u"lpadmin"_s, QStringList{u"-h"_s, socket_} + args); }
    static bool run(const QString& program, const QStringList& args) {
        QProcess p;
        // A tool found in neither folder gives an empty program name; the process then does not
        // start and waitForFinished() returns false.
        p.start(QStandardPaths::findExecutable(program, {u"/usr/sbin"_s, u"/usr/bin"_s}), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString readLog() const {
        QFile f(root_ + u"/log/error_log"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declared first and so destroyed last: the folder is removed after daemon_ is gone.
    QTemporaryDir dir_;
    QString root_;
    QString socket_;
    QProcess daemon_;
    bool started_ = false;
};

}  // namespace kelo::test
