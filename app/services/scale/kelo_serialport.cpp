/*
 * Runs one scale reading at a time out of a single function-local static record. getPorts closes
 * what was running, stores its arguments and opens the named port with a decoder chosen for the
 * scale kind. After that the port's readyRead signal drives the work: eight-byte chunks go through
 * the decoder, and a finished weight goes to the handler. close and a port error take port and
 * decoder down together. The record has no lock, so calls belong on the thread whose event loop
 * serves the port.
 */
#include "services/scale/kelo_serialport.h"

#include "services/scale/scale_frame_reader.h"
#include "utils/crash/sentry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <memory>
#include <variant>

Q_LOGGING_CATEGORY(lcScale, "kelo.scale")

namespace kelo {

namespace {

// Fewer bytes than this stay in the port's buffer until more arrive, so a "kg" in an unfinished
// chunk yields its weight only later.
constexpr qint64 kChunk = 8;

struct SerialState {
    KeloSerialPort::WeightHandler callBack;
    WeighingSettings settings;
    KeloSerialPort::PortLister lister;
    // The reading: its port and its reader's state live and die together.
    QPointer<QSerialPort> port;
    // monostate stands for no reading; handleChunk then matches neither decoder and reports
    // nothing.
    std::variant<std::monostate, ScaleLineReader, DahuaScaleReader> reader;
};

SerialState& state() {
    static SerialState s;
    return s;
}

void reportWeighError(const QString& message) {
    qCWarning(lcScale).noquote() << "weigh error:" << message;
    sentryCaptureWarning(Json::object({{QStringLiteral("topic"), QStringLiteral("weigh error")},
                                       {QStringLiteral("info"), QStringLiteral("称重异常")}}),
                         message);
}

// The weight is copied into kg before the handler runs, because the handler may close the reading
// and so destroy the reader that produced it.
void handleChunk(const QByteArray& chunk) {
    SerialState& s = state();
    std::optional<double> kg;
    if (auto* line = std::get_if<ScaleLineReader>(&s.reader)) kg = line->feed(chunk);
    if (auto* dahua = std::get_if<DahuaScaleReader>(&s.reader)) kg = dahua->feed(chunk);
    if (kg && s.callBack) s.callBack(*kg);
}

void readChunks(QSerialPort* port) {
    // A handler may close the port; stop reading the moment it does.
    while (state().port == port && port->isOpen() && port->bytesAvailable() >= kChunk) {
        handleChunk(port->read(kChunk));
    }
}

void openReading() {
    SerialState& s = state();
    const QStringList ports = KeloSerialPort::listPorts();
    // An unlisted port ends here without a warning; one that is listed but will not open is
    // reported.
    if (!ports.contains(s.settings.weightPort)) return;

    auto* port = new QSerialPort(s.settings.weightPort);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        reportWeighError(port->errorString());
        delete port;
        return;
    }
    // Drops bytes queued before the reading began, so the fresh decoder does not start on them.
    port->clear(QSerialPort::AllDirections);
    if (s.settings.weightDevice == int(WeightDevice::dahua)) {
        s.reader = DahuaScaleReader{};
    } else {
        s.reader = ScaleLineReader(s.settings.weightDevice == int(WeightDevice::os2) ? ScaleLineReader::Kind::statusLetter
                                                                                   : ScaleLineReader::Kind::sign);
    }
    s.port = port;
    QObject::connect(port, &QSerialPort::readyRead, port, [port] { readChunks(port); });
    QObject::connect(port, &QSerialPort::errorOccurred, port, [port](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError) return;
        // The text is copied first because closing a QIODevice resets its error string.
        const QString why = port->errorString();
        if (state().port == port) KeloSerialPort::close();
        reportWeighError(why);
    });
    qCInfo(lcScale).noquote() << "reading the scale on" << s.settings.weightPort;
}

}  // namespace

void KeloSerialPort::getPorts(const WeighingSettings& weightSettingsInfo, WeightHandler callBack) {
    close();
    SerialState& s = state();
    s.settings = weightSettingsInfo;
    s.callBack = std::move(callBack);
    switch (WeightDevice(s.settings.weightDevice)) {
    case WeightDevice::os2:
    case WeightDevice::dahua:
    case WeightDevice::qihua:
        openReading();
        break;
    default:
        break;
    }
}

void KeloSerialPort::close() {
    SerialState& s = state();
    // The record is emptied before the port is touched, and the port is disconnected before it is
    // closed, so signals raised while closing find no listener. Deletion is deferred because close
    // can run inside one of the port's own signals.
    QSerialPort* port = s.port;
    s.port = nullptr;
    s.reader = std::monostate{};
    if (!port) return;
    port->disconnect();
    port->close();
    port->deleteLater();
}

bool KeloSerialPort::isOpen() {
    return state().port && state().port->isOpen();
}

void KeloSerialPort::setPortLister(PortLister lister) {
    state().lister = std::move(lister);
}

QStringList KeloSerialPort::listPorts() {
    if (state().lister) return state().lister();
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.portName();
    return names;
}

const WeighingSettings& KeloSerialPort::weightSettingsInfo() {
    return state().settings;
}

}  // namespace kelo
