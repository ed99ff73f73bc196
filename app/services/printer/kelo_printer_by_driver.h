#pragma once
// Printers behind the local print system's raw queues (CUPS here): a receipt
// or label printer installed with a queue of its own takes the same ESC/POS
// or TSPL bytes as a LAN printer, written as one raw document. Only raw
// queues are offered: a queue with a driver would turn the bytes into pages.
//
//   KeloPrinterWindowsByDriver drivers;   // the print system CUPS names
//   for (const KeloPrinterInstance& p : drivers.get()) ...   // printerType 2, byDriver
//   QString failure = drivers.write(u"Counter"_s, bytes);    // empty: printed
//
// The calls block until the print system answers (a local socket), so the
// engine makes them on its USB worker threads.
#include "services/printer/model/kelo_printer_model.h"
#include "utils/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelo {

// A queue's default settings. The print system keeps none of these, so every
// queue has the empty one (numbers 0, texts empty); the fields are kept so a
// queue reads the same wherever it was listed.
struct PrinterByDriverDevMode {
    QString dmDeviceName;
    quint16 dmSpecVersion = 0, dmDriverVersion = 0, dmSize = 0, dmDriverExtra = 0;
    quint32 dmFields = 0;
    quint16 dmColor = 0, dmDuplex = 0;
    qint16 dmYResolution = 0;
    quint16 dmTTOption = 0, dmCollate = 0;
    QString dmFormName;
    quint16 dmLogPixels = 0;
    quint32 dmBitsPerPel = 0, dmPelsWidth = 0, dmPelsHeight = 0, dmDisplayFrequency = 0, dmICMMethod = 0,
            dmICMIntent = 0, dmMediaType = 0, dmDitherType = 0, dmReserved1 = 0, dmReserved2 = 0,
            dmPanningWidth = 0, dmPanningHeight = 0;

    Json toMap() const;  // dmFormName first
    QString toJson() const;
    QString toString() const;
    // Every field but dmFormName.
    bool operator==(const PrinterByDriverDevMode& other) const;
};

// One queue of the print system.
struct PrinterInfoByDriver {
    QString pServerName;   // empty: the local print system
    QString pPrinterName;  // the queue's name, which a write needs exactly
    QString pShareName;    // the queue's name when it is shared
    QString pPortName;     // the device address
    QString pDriverName;   // make and model ("Local Raw Printer" for a raw queue)
    QString pComment;
    QString pLocation;
    PrinterByDriverDevMode pDevMode;
    QString pSepFile;
    QString pPrintProcessor;
    QString pDatatype;  // "RAW" for a raw queue
    QString pParameters;
    quint32 priority = 0;
    quint32 startTime = 0;
    quint32 untilTime = 0;
    quint32 status = 0;  // 0 ready; else the print system's state (stopped) or 1 (refusing jobs)
    quint32 cJobs = 0;

    Json toMap() const;  // pDevMode last
    QString toJson() const;
    QString toString() const;
    // Every field but pDevMode.
    bool operator==(const PrinterInfoByDriver& other) const;
};

size_t qHash(const PrinterByDriverDevMode& mode, size_t seed = 0);
size_t qHash(const PrinterInfoByDriver& info, size_t seed = 0);

// Lists the queues of one print system.
class PrinterListByDriverGetter {
public:
    // `server`: a socket path or "host:port"; empty: the one CUPS is set to.
    explicit PrinterListByDriverGetter(QString server = {});
    // Every queue, or why none could be read ("Read printer buffer size fail"
    // when there is none).
    Result<QList<PrinterInfoByDriver>> all() const;
    // The queues a ticket can be written to: not virtual (a Microsoft or
    // Kingsoft driver, a PDF or Braille writer), raw, ready and taking jobs;
    // the counts go to the log.
    QList<PrinterInfoByDriver> queryPrinterList() const;

private:
    QString server_;
};

// One raw document to one queue. The connection to the print system and the
// job made for the document last only while printLines runs and are let go
// on every path; a job that could not be filled is cancelled.
class PrinterByDriverWriter {
public:
    PrinterByDriverWriter(QString server, QString printerName);
    // The empty text when the print system took `bytes`, else the failure.
    QString printLines(const QByteArray& bytes) const;

private:
    QString server_;
    QString printerName_;
};

class KeloPrinterWindowsByDriver {
public:
    explicit KeloPrinterWindowsByDriver(QString server = {});

    // The accepted queues as printers (printerType 2, byDriver).
    QList<KeloPrinterInstance> get() const;
    // Writes `bytes` to the queue as one raw document: the empty text when
    // the print system took it, else the failure.
    QString write(const QString& printerName, const QByteArray& bytes) const;

    // "DriverName:" + driver + "_PortName:" + port + "_" + queue name.
    static QString identifierFor(const PrinterInfoByDriver& info);
    static bool isDriverIdentifier(const QString& identifier);
    // The queue an identifier names: the listed queue with that identifier
    // (names and addresses may hold "_"), else the third "_" piece.
    QString printerNameOf(const QString& identifier) const;

private:
    QString server_;
};

}  // namespace kelo
