/*
 * Takes print jobs over TCP and from a FIFO and turns each into a text file. Both inputs gather
 * raw bytes until the sender closes its end, then meet in finish(), which has jobText() decode the
 * bytes, writes the file, records its path and emits jobWritten. jobText() picks the TSPL or the
 * ESC/POS reading from the first bytes. Everything is driven by Qt signals, so the printer needs a
 * running event loop. plugIn() needs an earlier successful listen(), and stallDevice() an earlier
 * watchDevice().
 */
#include "loopback_printer/loopback_printer.h"

#include "utils/atomic_file.h"

#include <QFile>

#include <QDir>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelo::loopback {

namespace {

constexpr char kEsc = 0x1b;
constexpr char kGs = 0x1d;
constexpr char kFs = 0x1c;
constexpr char kDle = 0x10;

// One forward pass over the bytes with a single cursor, i_. Each command handler has to leave the
// cursor just past its arguments: one byte short and the argument shows up as text, one too many
// and text is lost.
class EscReader {
public:
    explicit EscReader(const QByteArray& bytes) : b_(bytes) {}

    QString run() {
        while (i_ < b_.size()) {
            const char c = b_[i_++];
            switch (c) {
            // "A\n\nB" gives the lines "A", "" and "B": each feed closes the current line and
            // starts an empty one.
            case '\n': flush(), lines_ << QString(); break;
            case '\t': run_ += ' '; break;
            case kEsc: esc(); break;
            case kGs: gs(); break;
            case kFs: fs(); break;
            case kDle:  // a status request or a real-time command (DLE DC4 1 is a drawer pulse)
                // Checked before the skip, since at() counts from the cursor. DLE DC4 has four
                // bytes after the DLE, the other DLE commands are taken as two: 10 04 01 skips 04
                // 01.
                if (at(0) == 0x14 && at(1) == 1) pulsed_ = true;
                skip(at(0) == 0x14 ? 4 : 2);
                break;
            // A carriage return ends up here and is dropped, so "\r\n" makes one line break, not
            // two.
            default:
                // Other control bytes carry nothing readable; text bytes (GBK
                // never uses a byte below 0x40 in its second half) are kept.
                if (uchar(c) >= 0x20 && c != 0x7f) run_ += c;
            }
        }
        // Takes in a last line that has no line feed. Blank lines at the end are then removed,
        // while those at the start or between lines stay.
        flush();
        while (!lines_.isEmpty() && lines_.last().trimmed().isEmpty()) lines_.removeLast();
        for (QString& line : lines_) {
            while (line.endsWith(u' ')) line.chop(1);
        }
        return lines_.join(u'\n');
    }
    // Whether the bytes pulse a cash drawer (ESC p or DLE DC4 1).
    bool pulsed() const { return pulsed_; }

private:
    // Peeks k bytes past the cursor and reads 0 beyond the end, so a command cut short sees zero
    // arguments. The uchar cast keeps bytes from 0x80 up from turning negative in the sums below.
    uchar at(qsizetype k) const { return i_ + k < b_.size() ? uchar(b_[i_ + k]) : 0; }
    // Stops at the end of the bytes, so a length that claims more than the job holds just ends the
    // reading.
    void skip(qsizetype n) { i_ = std::min<qsizetype>(b_.size(), i_ + n); }
    // Low byte first: 2C 01 is 44 + 256 = 300.
    qsizetype word(qsizetype k) const { return qsizetype(at(k)) | (qsizetype(at(k + 1)) << 8); }
    void skipPast(char end) {
        while (i_ < b_.size() && b_[i_] != end) ++i_;
        skip(1);
    }

    // Once the command byte is skipped, at(0) is its first argument. The cases are grouped by how
    // many argument bytes follow; a command not listed is taken to have one.
    void esc() {
        const uchar c = at(0);
        skip(1);
        switch (c) {
        case '@': case '2': case '<': case 'L': case 'S': case 'i': case 'm': break;
        case 'B': case '$': case '\\': case 'c': skip(2); break;
        case 'p':
            pulsed_ = true;
            skip(3);
            break;
        case 'W': skip(8); break;
        case 'D': skipPast(0); break;
        case '*': {  // a bit image: the width in columns, one or three bytes each
            const uchar mode = at(0);
            // Mode 0 with 03 00 is three columns of one byte, 3 + 3 = 6 bytes to skip; mode 33
            // with the same width skips 3 + 9 = 12.
            const qsizetype columns = word(1);
            skip(3 + columns * (mode >= 32 ? 3 : 1));
            break;
        }
        default: skip(1); break;  // the commands of one argument (alignment, bold, spacing, size ...)
        }
    }

    void gs() {
        const uchar c = at(0);
        skip(1);
        switch (c) {
        case 'V': {
            // These four cut modes stand alone; any other is followed by one more byte.
            const uchar m = at(0);
            skip(m == 0 || m == 1 || m == 48 || m == 49 ? 1 : 2);
            break;
        }
        case 'v': {  // a raster picture (the engine's pictures and QR codes)
            // Two bytes come before the sizes. The width is in bytes and the height in dots, so 48
            // by 100 skips 6 + 4800.
            const qsizetype width = word(2), height = word(4);
            skip(6 + width * height);
            break;
        }
        // One byte names the function, two give the length of what follows: a length of 3 skips 6
        // bytes in all.
        case '(': skip(3 + word(1)); break;
        case 'k': {
            // Barcode data comes in two forms: up to type 6 it runs to a zero byte, above that a
            // count precedes it. Type 73 with count 5 skips 2 + 5 bytes.
            const uchar m = at(0);
            if (m <= 6) {
                skip(1);
                skipPast(0);
            } else {
                skip(2 + at(1));
            }
            break;
        }
        case '*': skip(2 + qsizetype(at(0)) * qsizetype(at(1)) * 8); break;
        case 'L': case 'W': case 'P': case '$': case '\\': skip(2); break;
        default: skip(1); break;  // size, inverse, barcode settings ...
        }
    }

    void fs() {
        const uchar c = at(0);
        skip(1);
        switch (c) {
        case '&': case '.': break;
        case 'S': case 'p': skip(2); break;
        case '2': skip(2 + 72); break;
        default: skip(1); break;
        }
    }

    // Runs only at a line feed and at the end, not at commands, so text on both sides of a bold
    // switch joins in one line. Decoding the whole run at once keeps the two bytes of a GBK
    // character together.
    void flush() {
        if (!run_.isEmpty()) {
            QStringDecoder gbk("GBK");
            const QString text = gbk.decode(run_);
            if (lines_.isEmpty()) lines_ << QString();
            lines_.last() += text;
            run_.clear();
        } else if (lines_.isEmpty()) {
            lines_ << QString();
        }
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray& b_;
    qsizetype i_ = 0;
    // Text bytes of the current line, not yet decoded.
    QByteArray run_;
    QStringList lines_;
    bool pulsed_ = false;
};

// The last double-quoted parameter of a TSPL command; \["] stands for a quote.
QString lastQuoted(const QString& line) {
    QString text = line;
    // Escaped quotes are swapped for a private-use character while the real ones are searched for,
    // then put back as plain quotes.
    text.replace(u"\\[\"]"_s, QString(QChar(0xE000)));
    const qsizetype end = text.lastIndexOf(u'"');
    // The check for end > 0 matters: with a quote at index 0, end - 1 would be -1, which
    // lastIndexOf takes as "from the last character".
    const qsizetype start = end > 0 ? text.lastIndexOf(u'"', end - 1) : -1;
    if (start < 0) return {};
    return text.mid(start + 1, end - start - 1).replace(QChar(0xE000), u'"');
}

// Only the very first bytes decide; a label with a line break before its first command is read as
// ESC/POS.
bool isTspl(const QByteArray& bytes) {
    return bytes.startsWith("SIZE ") || bytes.startsWith("DIRECTION ") || bytes.startsWith("CLS");
}

}  // namespace

QString escPosText(const QByteArray& bytes) { return EscReader(bytes).run(); }

QString tsplText(const QByteArray& bytes) {
    QStringList out;
    for (const QByteArray& raw : bytes.split('\n')) {
        // Commands count only at the start of a line. A "\r" left by the split lies after the
        // closing quote, so it never reaches the text.
        if (!(raw.startsWith("TEXT ") || raw.startsWith("QRCODE ") || raw.startsWith("BARCODE ") ||
              raw.startsWith("BLOCK ")))
            continue;
        QStringDecoder gbk("GBK");
        const QString value = lastQuoted(gbk.decode(raw));
        if (!value.isEmpty()) out << value;
    }
    return out.join(u'\n');
}

QString drawerOpenedText() { return u"[cash drawer opened]"_s; }

QString jobText(const QByteArray& bytes) {
    if (isTspl(bytes)) return tsplText(bytes);
    EscReader reader(bytes);
    // Must come before pulsed(), which is set while the bytes are read.
    const QString text = reader.run();
    return text.isEmpty() && reader.pulsed() ? drawerOpenedText() : text;
}

LoopbackPrinter::LoopbackPrinter(QString outDir, QObject* parent)
    : QObject(parent), outDir_(std::move(outDir)), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &LoopbackPrinter::accept);
}

LoopbackPrinter::~LoopbackPrinter() {
    if (deviceFd_ >= 0) ::close(deviceFd_);
    if (fillerFd_ >= 0) ::close(fillerFd_);
}

Result<void> LoopbackPrinter::listen(quint16 port, const QHostAddress& address) {
    if (!QDir().mkpath(outDir_)) return Error::io(u"cannot create the receipts folder %1"_s.arg(outDir_));
    if (!address.isLoopback()) return Error::argument(u"the printer listens on loopback only"_s);
    if (!server_->listen(address, port))
        return Error::io(u"cannot listen on %1:%2: %3"_s.arg(address.toString()).arg(port).arg(server_->errorString()));
    // Kept for plugIn(). With port 0 this is the number the system picked, so the printer comes
    // back on the same port.
    address_ = address;
    port_ = server_->serverPort();
    return {};
}

// A closed server reports port 0, so the remembered port answers while unplugged.
quint16 LoopbackPrinter::port() const { return server_->isListening() ? server_->serverPort() : port_; }

// Stops new connections only; sockets already accepted belong to the printer and finish their
// jobs.
void LoopbackPrinter::unplug() { server_->close(); }

Result<void> LoopbackPrinter::plugIn() {
    if (server_->isListening()) return {};
    if (port_ == 0) return Error::argument(u"the printer never listened"_s);
    return listen(port_, address_);
}

Result<void> LoopbackPrinter::watchDevice(const QString& fifoPath) {
    if (!QDir().mkpath(outDir_)) return Error::io(u"cannot create the receipts folder %1"_s.arg(outDir_));
    const QByteArray path = QFile::encodeName(fifoPath);
    struct stat st {};
    // Any failure of stat counts as missing. If the cause is another one, mkfifo fails too and its
    // error is reported.
    if (::stat(path.constData(), &st) != 0) {
        if (::mkfifo(path.constData(), 0600) != 0)
            return Error::io(u"cannot make the FIFO %1: %2"_s.arg(fifoPath, QString::fromLocal8Bit(std::strerror(errno))));
    } else if (!S_ISFIFO(st.st_mode)) {
        // Never read (or hold open) a real device or file in its place.
        return Error::argument(u"%1 is not a FIFO"_s.arg(fifoPath));
    }
    devicePath_ = fifoPath;
    return openDevice();
}

Result<void> LoopbackPrinter::openDevice() {
    // The notifier goes before the descriptor it watches is closed, as the next open may return
    // the same number. If that open fails, deviceFd_ is -1 and no notifier is left.
    delete deviceNotifier_;
    deviceNotifier_ = nullptr;
    if (deviceFd_ >= 0) ::close(deviceFd_);
    // Non-blocking: opening the read end does not wait for a writer.
    deviceFd_ = ::open(QFile::encodeName(devicePath_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (deviceFd_ < 0)
        return Error::io(u"cannot open %1: %2"_s.arg(devicePath_, QString::fromLocal8Bit(std::strerror(errno))));
    deviceNotifier_ = new QSocketNotifier(deviceFd_, QSocketNotifier::Read, this);
    deviceNotifier_->setEnabled(!deviceStalled());
    connect(deviceNotifier_, &QSocketNotifier::activated, this, &LoopbackPrinter::readDevice);
    return {};
}

Result<void> LoopbackPrinter::stallDevice() {
    if (deviceStalled()) return {};
    if (deviceFd_ < 0) return Error::argument(u"no device is watched"_s);
    // A new stall would overwrite the counts that readDevice() still needs to pass over the old
    // filler.
    if (filler_ > 0) return Error::argument(u"the filler of the last stall is still being read"_s);
    deviceNotifier_->setEnabled(false);
    // Bytes already waiting belong to a job and lie ahead of the filler, so they are counted
    // first.
    int before = 0;
    ::ioctl(deviceFd_, FIONREAD, &before);
    // A writer of its own fills what room the buffer has left, to the byte.
    fillerFd_ = ::open(QFile::encodeName(devicePath_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fillerFd_ < 0) {
        deviceNotifier_->setEnabled(true);
        return Error::io(u"cannot open %1 to fill it: %2"_s.arg(devicePath_, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QByteArray filler(4096, '\0');
    qint64 filled = 0;
    // Halves the chunk whenever it does not fit. With 100 bytes free, 64, 32 and 4 go in, then 4,
    // 2 and 1 are refused and the chunk reaches 0.
    for (qsizetype chunk = filler.size(); chunk > 0;) {
        const ssize_t n = ::write(fillerFd_, filler.constData(), size_t(chunk));
        if (n > 0) filled += n;
        else if (errno == EAGAIN) chunk /= 2;
        else if (errno != EINTR) break;
    }
    beforeFiller_ = before;
    filler_ = filled;
    return {};
}

void LoopbackPrinter::resumeDevice() {
    if (!deviceStalled()) return;
    ::close(fillerFd_);
    // Cleared before readDevice(), because openDevice() enables its notifier only when no stall is
    // on. The filler's writer must be closed as well, or the FIFO would never reach its end.
    fillerFd_ = -1;
    if (deviceNotifier_) deviceNotifier_->setEnabled(true);
    readDevice();
}

void LoopbackPrinter::readDevice() {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(deviceFd_, buffer, sizeof buffer);
        if (n > 0) {
            // The filler of a stall is not a job's: passed over where it lies.
            qint64 at = 0;
            // With 10 job bytes ahead of 65526 of filler, the first read of 16384 keeps 10 and
            // skips 16374; three more full reads use up the remaining 49152.
            if (filler_ > 0 && beforeFiller_ > 0) {
                at = std::min<qint64>(beforeFiller_, n);
                deviceJob_.append(buffer, qsizetype(at));
                beforeFiller_ -= at;
            }
            if (filler_ > 0 && at < n) {
                const qint64 skipped = std::min<qint64>(filler_, n - at);
                filler_ -= skipped;
                at += skipped;
            }
            deviceJob_.append(buffer + at, qsizetype(n - at));
            continue;
        }
        // What was read so far stays in deviceJob_ for the next call. Any other read error ends
        // the job as an end of file does.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;  // the writer has more to come
        // End of file: the writer closed, the job is whole. A FIFO at its
        // end stays readable, so it is opened anew for the next writer.
        finish(deviceJob_);
        deviceJob_.clear();
        if (auto reopened = openDevice(); !reopened) qWarning().noquote() << "loopback printer:" << reopened.error().message;
        return;
    }
}

void LoopbackPrinter::accept() {
    // One signal may stand for several waiting connections, so all are taken.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        if (stall_.pause.count() > 0) {
            acceptStalled(socket, stall_);
            continue;
        }
        // Shared by the handlers below through a plain pointer and freed when the socket is
        // destroyed.
        auto* bytes = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] { bytes->append(socket->readAll()); });
        // The sender's end of the job: write it, then close our side too, as
        // the engine waits for the printer's close to count the job printed.
        connect(socket, &QTcpSocket::readChannelFinished, this, [this, socket, bytes] {
            bytes->append(socket->readAll());
            finish(*bytes);
            // Left empty, so that finish() would write nothing if the end were signalled again.
            bytes->clear();
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, socket, [bytes] { delete bytes; });
    }
}

// A job that pauses: Qt takes no more than a small buffer from the socket
// while it waits, and closes its socket at the sender's end of the job; a
// second descriptor holds the connection open until the job is taken.
void LoopbackPrinter::acceptStalled(QTcpSocket* socket, Stall stall) {
    // Shared by the handlers and the resume function, which can outlive the socket. A job goes
    // from filling to paused to resumed; ended may be set at any point of that.
    struct Job {
        QByteArray bytes;
        int held = -1;
        bool paused = false;
        bool resumed = false;
        bool ended = false;
    };
    auto job = std::make_shared<Job>();
    job->held = ::dup(int(socket->socketDescriptor()));
    socket->setReadBufferSize(4096);
    QPointer<QTcpSocket> s(socket);
    auto take = [this, s, job, stall] {
        if (!s || job->paused) return;
        // With afterBytes at 8, a first 5 bytes are taken, then only 3 of the next 20; the other
        // 17 wait in the socket. A job that ends before 8 bytes is finished without a pause.
        if (!job->resumed && job->bytes.size() < stall.afterBytes)
            job->bytes += s->read(stall.afterBytes - job->bytes.size());
        if (!job->resumed && job->bytes.size() >= stall.afterBytes) {
            job->paused = true;
            ++paused_;
            auto resume = [this, s, job] {
                // Both the timer and resumeJobs() may call this; the second call finds the pause
                // over, so paused_ goes down once.
                if (!job->paused) return;
                job->paused = false;
                job->resumed = true;
                --paused_;
                if (!s) return;
                s->setReadBufferSize(0);
                // Bytes already buffered raise no new signal, so it is sent by hand to run take()
                // again. This also completes a job whose sender finished during the pause.
                emit s->readyRead();
            };
            resumes_.append(resume);
            QTimer::singleShot(stall.pause, this, resume);
            return;
        }
        job->bytes += s->readAll();
        if (!job->ended || s->bytesAvailable() > 0) return;
        finish(job->bytes);
        job->bytes.clear();
        ::close(std::exchange(job->held, -1));
        s->disconnectFromHost();
        s->deleteLater();
    };
    connect(socket, &QTcpSocket::readyRead, this, take);
    connect(socket, &QTcpSocket::readChannelFinished, this, [job, take] {
        job->ended = true;
        take();
    });
    // Closes the second descriptor if the socket goes before its job is finished. After a normal
    // end held is -1, so a number that may be in use again is not closed twice.
    connect(socket, &QObject::destroyed, this, [job] {
        if (job->held >= 0) ::close(std::exchange(job->held, -1));
    });
}

void LoopbackPrinter::finish(const QByteArray& bytes) {
    // A connection or FIFO writer that sent nothing leaves no file. Bytes without readable text,
    // such as a lone reset, still make one holding just a line break.
    if (bytes.isEmpty()) return;
    const QString text = jobText(bytes);
    // The running number keeps jobs of the same millisecond apart. It goes up even when the write
    // fails, so numbers can have gaps.
    const QString name = now().toString(u"yyyyMMdd-HHmmss-zzz"_s) + u'-' +
                         QString::number(++count_).rightJustified(4, u'0') + u".txt"_s;
    const QString path = QDir(outDir_).filePath(name);
    if (auto written = writeFileAtomically(path, QByteArray(text.toUtf8() + '\n')); !written) {
        qWarning().noquote() << "loopback printer:" << written.error().message;
        return;
    }
    // Added before the signal, so a slot already finds the path in files().
    files_ << path;
    emit jobWritten(path, text);
}

}  // namespace kelo::loopback

#include "moc_loopback_printer.cpp"
