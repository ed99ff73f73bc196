#pragma once
// A serial scale for tests: socat makes a pseudo-terminal pair in `dir`; the
// reader opens "scale" as its port (the only port listed), the test plays the
// scale's stream into "feed".
#include "services/scale/kelo_serialport.h"
#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace kelo::test {

class PtyScale {
public:
    // Starts socat; false (with a test failure) when the pair did not come up.
    bool start(const QString& dir) {
        portPath = dir + QStringLiteral("/scale");
        feedPath = dir + QStringLiteral("/feed");
        socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + portPath,
                                               QStringLiteral("pty,raw,echo=0,link=") + feedPath});
        if (!socat_.waitForStarted()) return false;
        if (!waitFor([&] { return QFile::exists(portPath) && QFile::exists(feedPath); })) return false;
        KeloSerialPort::setPortLister([port = portPath] { return QStringList{port}; });
        feed_ = ::open(QFile::encodeName(feedPath).constData(), O_RDWR | O_NOCTTY);
        return feed_ >= 0;
    }
    void stop() {
        KeloSerialPort::close();
        KeloSerialPort::setPortLister(nullptr);
        if (feed_ >= 0) ::close(feed_);
        feed_ = -1;
        socat_.kill();
        socat_.waitForFinished();
    }
    ~PtyScale() {
        if (feed_ >= 0 || socat_.state() != QProcess::NotRunning) stop();
    }
    void play(const QByteArray& bytes) { ASSERT_EQ(::write(feed_, bytes.constData(), bytes.size()), bytes.size()); }

    QString portPath, feedPath;

private:
    QProcess socat_;
    int feed_ = -1;
};

}  // namespace kelo::test
