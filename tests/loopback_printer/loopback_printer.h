#pragma once
// A loopback "printer" for the demo run and the tests: it listens on a
// loopback address and port like a LAN receipt printer and writes each job it
// receives as a readable text file in a folder, so a user (or a test) reads
// the receipt of the sale just made.
//
// The print engine sends one job per connection and half-closes when the job
// is sent, so a job ends when the sender's side of the connection ends. Its
// bytes are read as ESC/POS (commands, pictures and QR codes dropped, text
// decoded from GBK, a drawer pulse alone told in words) or, when they start as a TSPL label does, as the texts of
// the label's commands. Files are named by the time and number of the job
// ("20261218-101502-123-0001.txt").
//
// It can also stand for a USB printer: a FIFO that the USB bridge opens,
// writes one job to and closes, as it does a printer's device node.
//
// Either side can stop reading as a printer out of paper or with its cover
// open does: the LAN side pauses each job after its first bytes for a time
// the test sets, then takes the rest and closes; the device side stops
// with its buffer full, so that a write to it waits, until it is resumed.
//
//   kelo::loopback::LoopbackPrinter printer(outDir);
//   printer.listen(0);                    // a free port on 127.0.0.1
//   printer.watchDevice(fifoPath);        // and a FIFO, made when missing
//   connect(&printer, &LoopbackPrinter::jobWritten, ...);
#include "utils/result.h"
#include "utils/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace kelo::loopback {

// The readable text of one job's bytes, one printed line a line. A job that
// prints nothing and only pulses the cash drawer reads as drawerOpenedText(),
// so its file says what the printer did instead of being empty.
QString jobText(const QByteArray& bytes);
// "[cash drawer opened]"
QString drawerOpenedText();
// The text of ESC/POS bytes: GBK text, line feeds kept, commands and their
// arguments (pictures, QR codes) dropped.
QString escPosText(const QByteArray& bytes);
// The texts of a TSPL label: the quoted text of each TEXT, QRCODE and
// BARCODE command, one a line.
QString tsplText(const QByteArray& bytes);

class LoopbackPrinter : public QObject {
    Q_OBJECT
public:
    explicit LoopbackPrinter(QString outDir, QObject* parent = nullptr);
    ~LoopbackPrinter() override;

    // Creates the folder and listens; port 0 picks a free one.
    Result<void> listen(quint16 port, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const;
    // The printer switched off and on again: unplugged it takes no
    // connection (a job sent now is refused, as by a printer that is off);
    // plugged in it listens where it listened before.
    void unplug();
    Result<void> plugIn();
    // Reads jobs from a FIFO as well (made when missing); a job ends when
    // its writer closes the FIFO.
    Result<void> watchDevice(const QString& fifoPath);
    // From the next connection on, each job's first `afterBytes` bytes are
    // taken, then nothing for `pause` (the connection held open), then the
    // rest; a zero pause takes every job at once again.
    struct Stall {
        qint64 afterBytes = 0;
        std::chrono::milliseconds pause{0};
    };
    void stallJobs(Stall stall) { stall_ = stall; }
    // Jobs of the LAN side being held by a pause now.
    int jobsPaused() const { return paused_; }
    // Ends every pause now (the printer goes on early), and takes the
    // next jobs at once; the rest of each held job is taken.
    void resumeJobs() {
        stall_ = {};
        const auto resumes = std::move(resumes_);
        resumes_.clear();
        for (const auto& resume : resumes) resume();
    }
    // The device stops reading with its buffer full: a writer waits. Until
    // resumeDevice(), which takes what waits and goes on as before.
    Result<void> stallDevice();
    void resumeDevice();
    bool deviceStalled() const { return fillerFd_ >= 0; }
    const QString& outDir() const { return outDir_; }
    // The files written so far, oldest first.
    const QStringList& files() const { return files_; }

    // The clock of the file names (tests pin it).
    std::function<QDateTime()> now = [] { return kelo::Clock::now(); };

signals:
    // One job was written: its file and its text.
    void jobWritten(const QString& path, const QString& text);

private:
    void accept();
    void acceptStalled(QTcpSocket* socket, Stall stall);
    void finish(const QByteArray& bytes);
    Result<void> openDevice();
    void readDevice();

    QString outDir_;
    QTcpServer* server_ = nullptr;
    QHostAddress address_;
    quint16 port_ = 0;
    QString devicePath_;
    int deviceFd_ = -1;
    QSocketNotifier* deviceNotifier_ = nullptr;
    QByteArray deviceJob_;
    Stall stall_;
    int paused_ = 0;
    QList<std::function<void()>> resumes_;  // of the jobs paused now (or once)
    // While the device is stalled: the writer of the filler that fills its
    // buffer; once resumed, the filler is passed over in what is read.
    int fillerFd_ = -1;
    qint64 beforeFiller_ = 0;  // bytes that were in the buffer before it
    qint64 filler_ = 0;
    QStringList files_;
    int count_ = 0;
};

}  // namespace kelo::loopback
