/*
 * Lists the queues of the CUPS print system and sends raw bytes to them, behind records and
 * messages that carry Windows spooler names. PrinterListByDriverGetter reads the queues into
 * PrinterInfoByDriver records and filters them; KeloPrinterWindowsByDriver turns those into
 * printer instances with a text identifier, finds a queue's name from such an identifier, and
 * prints through PrinterByDriverWriter. Every listing or print opens its own connection and closes
 * it on return, so nothing but the server name is kept between calls. The calls block their thread
 * while CUPS answers.
 */
#include "services/printer/kelo_printer_by_driver.h"

#include "i18n/translations.h"

#include <QHash>
#include <QLoggingCategory>

#include <cups/cups.h>

#include <memory>
#include <variant>

Q_LOGGING_CATEGORY(lcPrinterDriver, "kelo.printer.driver")

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The fields of a record in their fixed order, each a text or a number, so
// that the map, the equality, the hash and the text of a record are written
// once from one list.
template <typename T>
using Field = std::variant<QString T::*, quint16 T::*, qint16 T::*, quint32 T::*>;

// Ties a field's written name to its member pointer. The name is the key in the map and the label
// in the text, so changing it changes both outputs.
template <typename T>
struct Named {
    const char* name;
    Field<T> field;
};

// Visits the member pointer to learn the field's type, then reads that member from `record`.
// Numbers are widened to qint64, which holds the whole quint32 range without turning negative.
template <typename T>
Json fieldValue(const T& record, const Field<T>& field) {
    return std::visit(
        [&](auto member) -> Json {
            const auto& v = record.*member;
            // Has to be `if constexpr`: the lambda is compiled once for each member type, and the
            // numeric cast would not compile for a QString.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) return Json(v);
            else return Json(qint64(v));
        },
        field);
}

template <typename T>
bool fieldEqual(const T& a, const T& b, const Field<T>& field) {
    return std::visit([&](auto member) { return a.*member == b.*member; }, field);
}

// The leading :: names Qt's own qHash. This namespace has qHash overloads for the records, which
// can hide the global ones for plain numbers.
template <typename T>
size_t fieldHash(const T& record, const Field<T>& field) {
    return std::visit([&](auto member) -> size_t { return ::qHash(record.*member); }, field);
}

template <typename T>
QString fieldText(const T& record, const Field<T>& field) {
    return std::visit(
        [&](auto member) -> QString {
            const auto& v = record.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) return v;
            else return QString::number(v);
        },
        field);
}

using DM = PrinterByDriverDevMode;
// Compared, hashed and written in this order; dmFormName only in the map.
const Named<DM> kDevModeFields[] = {
    {"dmDeviceName", &DM::dmDeviceName},   {"dmSpecVersion", &DM::dmSpecVersion},
    {"dmDriverVersion", &DM::dmDriverVersion}, {"dmSize", &DM::dmSize},
    {"dmDriverExtra", &DM::dmDriverExtra}, {"dmFields", &DM::dmFields},
    {"dmColor", &DM::dmColor},             {"dmDuplex", &DM::dmDuplex},
    {"dmYResolution", &DM::dmYResolution}, {"dmTTOption", &DM::dmTTOption},
    {"dmCollate", &DM::dmCollate},         {"dmLogPixels", &DM::dmLogPixels},
    {"dmBitsPerPel", &DM::dmBitsPerPel},   {"dmPelsWidth", &DM::dmPelsWidth},
    {"dmPelsHeight", &DM::dmPelsHeight},   {"dmDisplayFrequency", &DM::dmDisplayFrequency},
    {"dmICMMethod", &DM::dmICMMethod},     {"dmICMIntent", &DM::dmICMIntent},
    {"dmMediaType", &DM::dmMediaType},     {"dmDitherType", &DM::dmDitherType},
    {"dmReserved1", &DM::dmReserved1},     {"dmReserved2", &DM::dmReserved2},
    {"dmPanningWidth", &DM::dmPanningWidth}, {"dmPanningHeight", &DM::dmPanningHeight},
};

using PI = PrinterInfoByDriver;
// Compared, hashed, written and mapped in this order; pDevMode comes last in
// the map and is neither compared nor hashed.
const Named<PI> kInfoFields[] = {
    {"pServerName", &PI::pServerName}, {"pPrinterName", &PI::pPrinterName}, {"pShareName", &PI::pShareName},
    {"pPortName", &PI::pPortName},     {"pDriverName", &PI::pDriverName},   {"pComment", &PI::pComment},
    {"pLocation", &PI::pLocation},     {"pSepFile", &PI::pSepFile},         {"pPrintProcessor", &PI::pPrintProcessor},
    {"pDatatype", &PI::pDatatype},     {"pParameters", &PI::pParameters},   {"priority", &PI::priority},
    {"startTime", &PI::startTime},     {"untilTime", &PI::untilTime},       {"status", &PI::status},
    {"cJobs", &PI::cJobs},
};

// N is taken from the array, so a row added to a field list shows up with no other change. Two
// fields give "Title(first: a, second: 3)"; an empty text leaves nothing after its colon.
template <typename T, size_t N>
QString recordText(const char* title, const T& record, const Named<T> (&fields)[N]) {
    QString out = QLatin1StringView(title) + u'(';
    for (size_t i = 0; i < N; ++i) {
        if (i) out += u", "_s;
        out += QLatin1StringView(fields[i].name) + u": "_s + fieldText(record, fields[i].field);
    }
    return out + u')';
}

// Looks at the listed fields alone and stops at the first that differs.
template <typename T, size_t N>
bool recordEqual(const T& a, const T& b, const Named<T> (&fields)[N]) {
    for (const Named<T>& f : fields)
        if (!fieldEqual(a, b, f.field)) return false;
    return true;
}

// Mixes in the same fields that recordEqual compares, so records that are equal also hash equal
// under one seed. QHash and QSet rely on this; keep both on the same list.
template <typename T, size_t N>
size_t recordHash(const T& record, const Named<T> (&fields)[N], size_t seed) {
    size_t h = seed;
    for (const Named<T>& f : fields) h ^= fieldHash(record, f.field);
    return h;
}

// A connection to the print system; closed when it goes.
struct HttpCloser {
    // unique_ptr calls this for a non-null connection only, so a failed connect needs no cleanup.
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// Returns an empty pointer when no connection can be made, which callers must test before use. An
// empty `server` stands for the one CUPS itself is configured with. For example "printhost:8631"
// connects to printhost on port 8631, while "printhost" keeps the default IPP port.
Http connectTo(const QString& server) {
    const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : server.toUtf8();
    int port = ippPort();
    QByteArray name = host;
    // "host:port"; a socket path is taken whole.
    if (!host.startsWith('/')) {
        const int colon = host.lastIndexOf(':');
        if (colon > 0) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            // Text after the colon that is not a number leaves the whole string as the host name,
            // with the default port.
            if (ok) {
                port = p;
                name = host.left(colon);
            }
        }
    }
    // Takes IPv4 or IPv6, encrypts when the server asks for it, and gives up after 5000 ms, so a
    // dead server holds the calling thread for a limited time.
    return Http(httpConnect2(name.constData(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000,
                             nullptr));
}

QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

// cupsGetOption gives null for an option the queue lacks, which becomes an empty string here;
// infoOf counts on that, as toUInt then reads 0.
QString option(const cups_dest_t& dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// Copies what it needs into QStrings, so the record stays valid after the CUPS list is freed.
// Fields with no source here, among them pDevMode, keep their defaults.
PrinterInfoByDriver infoOf(const cups_dest_t& dest) {
    PrinterInfoByDriver info;
    info.pPrinterName = QString::fromUtf8(dest.name);
    if (option(dest, "printer-is-shared") == u"true") info.pShareName = info.pPrinterName;
    info.pPortName = option(dest, "device-uri");
    info.pDriverName = option(dest, "printer-make-and-model");
    info.pComment = option(dest, "printer-info");
    info.pLocation = option(dest, "printer-location");
    // A queue without a driver passes what it is given on untouched.
    const bool raw = info.pDriverName == u"Local Raw Printer" || info.pDriverName.isEmpty();
    // queryPrinterList keeps just the RAW queues, so this choice decides whether a queue is
    // offered at all: one with a real driver would filter the printer's command bytes.
    info.pDatatype = raw ? u"RAW"_s : u"filtered"_s;
    info.priority = option(dest, "job-priority").toUInt();
    // Idle (3) or printing (4) and taking jobs is ready; stopped keeps its
    // state, a queue that refuses jobs reads 1.
    const quint32 state = option(dest, "printer-state").toUInt();
    if (state != 3 && state != 4) info.status = state ? state : 1;
    else if (option(dest, "printer-is-accepting-jobs") == u"false") info.status = 1;
    return info;
}

}  // namespace

// The form name goes in by hand, as it is absent from kDevModeFields and so from the text,
// equality and hash.
Json PrinterByDriverDevMode::toMap() const {
    Json map = Json::object({{"dmFormName", dmFormName}});
    for (const auto& f : kDevModeFields) map.set(QLatin1StringView(f.name), fieldValue(*this, f.field));
    return map;
}

QString PrinterByDriverDevMode::toJson() const { return QString::fromUtf8(Json::write(toMap())); }

QString PrinterByDriverDevMode::toString() const { return recordText("WindowsPrinterDevMode", *this, kDevModeFields); }

bool PrinterByDriverDevMode::operator==(const PrinterByDriverDevMode& other) const {
    return recordEqual(*this, other, kDevModeFields);
}

Json PrinterInfoByDriver::toMap() const {
    Json map = Json::object();
    for (const auto& f : kInfoFields) map.set(QLatin1StringView(f.name), fieldValue(*this, f.field));
    // Nested as an object of its own under the key, not flattened into the printer's fields.
    map.set(u"pDevMode"_s, pDevMode.toMap());
    return map;
}

QString PrinterInfoByDriver::toJson() const { return QString::fromUtf8(Json::write(toMap())); }

QString PrinterInfoByDriver::toString() const { return recordText("WindowsPrinterInfo", *this, kInfoFields); }

// Two records that differ in pDevMode alone are equal. A change of status or cJobs, on the other
// hand, makes the same queue compare unequal, so don't use this to recognise a queue over time.
bool PrinterInfoByDriver::operator==(const PrinterInfoByDriver& other) const {
    return recordEqual(*this, other, kInfoFields);
}

size_t qHash(const PrinterByDriverDevMode& mode, size_t seed) { return recordHash(mode, kDevModeFields, seed); }
size_t qHash(const PrinterInfoByDriver& info, size_t seed) { return recordHash(info, kInfoFields, seed); }

// --- listing -------------------------------------------------------------------

PrinterListByDriverGetter::PrinterListByDriverGetter(QString server) : server_(std::move(server)) {}

// Gives every queue, ready or not, with no filter on driver or status. A success holds at least
// one queue, since an empty list is returned as an error.
Result<QList<PrinterInfoByDriver>> PrinterListByDriverGetter::all() const {
    Http http = connectTo(server_);
    if (!http) return Error::io(u"Read printer raw buffer fail: "_s + lastError());
    cups_dest_t* dests = nullptr;
    // CUPS allocates the array, and it must go back through cupsFreeDests with this same count,
    // including the instances skipped below.
    const int count = cupsGetDests2(http.get(), &dests);
    QList<PrinterInfoByDriver> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        // An instance (a queue with saved options) is the same queue again.
        if (dests[i].instance) continue;
        out.append(infoOf(dests[i]));
    }
    // Freed before the empty check, so both ways out release it.
    cupsFreeDests(count, dests);
    if (out.isEmpty()) return Error::io(u"Read printer buffer size fail"_s);
    return out;
}

// Narrows the list to queues that can take a ticket's raw bytes now. A failed listing is logged
// and gives an empty list, so callers can't tell it from having no usable queue.
QList<PrinterInfoByDriver> PrinterListByDriverGetter::queryPrinterList() const {
    QList<PrinterInfoByDriver> accepted;
    int filteredDriver = 0, filteredDatatype = 0, filteredStatus = 0;
    const Result<QList<PrinterInfoByDriver>> queues = all();
    if (!queues) {
        qCWarning(lcPrinterDriver).noquote() << "[Windows printer] EnumPrinters failed: " + queues.error().message;
    } else {
        for (const PrinterInfoByDriver& q : *queues) {
            const QString driver = q.pDriverName.toLower();
            // Virtual printers write files, never paper: the office suites'
            // drivers and the print system's PDF and Braille writers.
            const bool virtualQueue = driver.contains(u"microsoft"_s) || driver.contains(u"kingsoft"_s) ||
                                      q.pPortName.startsWith(u"cups-pdf:"_s) || q.pPortName.startsWith(u"cups-brf:"_s);
            // Each queue is counted once, under the first reason that applies: a stopped queue
            // with a Microsoft driver adds to filteredDriver and not to filteredStatus. The three
            // counts and the accepted ones thus add up to the queues read.
            if (virtualQueue) ++filteredDriver;
            else if (q.pDatatype.toLower() != u"raw") ++filteredDatatype;
            else if (q.status != 0) ++filteredStatus;
            else accepted.append(q);
        }
    }
    qCInfo(lcPrinterDriver).noquote() << u"[Windows printer] Local driver queues: accepted=%1 filteredDriver=%2 "
                                         u"filteredDatatype=%3 filteredStatus=%4"_s.arg(accepted.size())
                                             .arg(filteredDriver)
                                             .arg(filteredDatatype)
                                             .arg(filteredStatus);
    return accepted;
}

// --- printers and writing ---------------------------------------------------------

KeloPrinterWindowsByDriver::KeloPrinterWindowsByDriver(QString server) : server_(std::move(server)) {}

// Built from driver, port and queue name, so a change to any of them gives a new identifier.
// printerNameOf compares against this exact text and also splits it at '_', so the format can't be
// changed here alone.
QString KeloPrinterWindowsByDriver::identifierFor(const PrinterInfoByDriver& info) {
    return u"DriverName:"_s + info.pDriverName + u"_PortName:"_s + info.pPortName + u'_' + info.pPrinterName;
}

// Looks at the prefix that identifierFor writes, and doesn't check that the queue exists.
bool KeloPrinterWindowsByDriver::isDriverIdentifier(const QString& identifier) {
    return identifier.startsWith(u"DriverName:"_s);
}

QList<KeloPrinterInstance> KeloPrinterWindowsByDriver::get() const {
    QList<KeloPrinterInstance> out;
    for (const PrinterInfoByDriver& q : PrinterListByDriverGetter(server_).queryPrinterList()) {
        // There is no device path for a queue, so usbDevicePath carries the queue name as well.
        out.append({.printerType = 2,
                    .identifier = identifierFor(q),
                    .printerName = q.pPrinterName,
                    .usbDevicePath = q.pPrinterName,
                    .isConnected = false,
                    .byDriver = true});
    }
    return out;
}

// Looks among all queues, not just the accepted ones, so a printer that is stopped at the moment
// is still found by its identifier.
QString KeloPrinterWindowsByDriver::printerNameOf(const QString& identifier) const {
    if (Result<QList<PrinterInfoByDriver>> queues = PrinterListByDriverGetter(server_).all()) {
        for (const PrinterInfoByDriver& q : *queues)
            if (identifierFor(q) == identifier) return q.pPrinterName;
    }
    // Used when the listing failed or no queue matches: "DriverName:A_PortName:B_Kitchen" splits
    // into three parts and gives "Kitchen". With fewer than three parts the result is a null
    // string.
    const QStringList parts = identifier.split(u'_');
    return parts.size() > 2 ? parts[2] : QString();
}

PrinterByDriverWriter::PrinterByDriverWriter(QString server, QString printerName)
    : server_(std::move(server)), printerName_(std::move(printerName)) {}

// Returns an empty string on success and a message otherwise, so callers test for emptiness. The
// steps depend on one another: find the queue, create the job, open its document, stream the
// bytes, finish. Success means that the print system took the bytes, not that paper came out.
QString PrinterByDriverWriter::printLines(const QByteArray& bytes) const {
    const QString failed = t().services.printer.printFailed;
    // The step names are labels in the message. Status 0 is passed where the failing step has no
    // HTTP status to report.
    auto exception = [](const QString& step, int status) -> QString {
        return u"Exception: "_s + step + u" error, status: "_s + QString::number(status) + u", error: "_s + lastError();
    };
    // One connection serves the whole job, because the write and finish calls continue the request
    // that cupsStartDocument opened on it.
    Http http = connectTo(server_);
    const QByteArray name = printerName_.toUtf8();
    // The queue must exist by its exact name before a job is made for it.
    cups_dest_t* dest = http ? cupsGetNamedDest(http.get(), name.constData(), nullptr) : nullptr;
    if (!dest) return exception(u"OpenPrint"_s, 0);
    // Only its existence mattered; the job below is addressed by name.
    cupsFreeDests(1, dest);
    // The queue name doubles as the job title. CUPS answers 0 when no job could be made, so there
    // is nothing to cancel in that case.
    const int job = cupsCreateJob(http.get(), name.constData(), name.constData(), 0, nullptr);
    if (job <= 0) return exception(u"StartDocPrinter"_s, 0);
    // The raw format asks CUPS to pass the bytes on without converting them, which printer
    // commands need. The closing 1 marks this as the job's last document, so the job can be
    // printed once it is finished.
    if (cupsStartDocument(http.get(), name.constData(), job, name.constData(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        // The job that was made is taken away again, so nothing waits in the queue.
        cupsCancelJob2(http.get(), name.constData(), job, 0);
        return failed;
    }
    const http_status_t wrote = cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size()));
    // Called even after a failed write, so that the open request is ended before the cancel goes
    // out on the same connection.
    const ipp_status_t finished = cupsFinishDocument(http.get(), name.constData());
    if (wrote != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http.get(), name.constData(), job, 0);
        return exception(u"WritePrinter"_s, int(wrote));
    }
    // The successful IPP codes run up to this one; anything above it is a refusal, even though all
    // bytes were written.
    if (finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        qCWarning(lcPrinterDriver).noquote() << "driver print to" << printerName_ << "refused:" << lastError();
        return failed;
    }
    return {};
}

// Each call makes its own writer and connection, so one failed print leaves no broken connection
// for the next.
QString KeloPrinterWindowsByDriver::write(const QString& printerName, const QByteArray& bytes) const {
    return PrinterByDriverWriter(server_, printerName).printLines(bytes);
}

}  // namespace kelo
