#pragma once
// Reads the weighing scale on the serial port that the weighing settings name
// and hands every weight, in kilograms, to one handler. At most one port is
// open in the whole application: a new reading ends the previous one.
//
//   KeloSerialPort::getPorts(settings, [this](double kg) { setWeight(kg); });
//   ...
//   KeloSerialPort::close();   // when the weighing dialog goes away
//
// The port is read at 9600 baud, 8 data bits, no parity, one stop bit, in
// chunks of 8 bytes, on the UI event loop. A failure ends the reading and is
// reported as a "weigh error" warning; the dialog then simply gets no weights.
#include "services/scale/weighing_settings.h"

#include <QStringList>

#include <functional>

namespace kelo {

class KeloSerialPort {
public:
    using WeightHandler = std::function<void(double)>;
    using PortLister = std::function<QStringList()>;

    KeloSerialPort() = delete;

    // Ends the current reading, keeps the two arguments and, for a serial
    // scale kind (1, 2 or 3) whose port is listed, opens it and starts reading.
    static void getPorts(const WeighingSettings& weightSettingsInfo, WeightHandler callBack);
    // Closes the open port, if any; no weight is reported after it.
    static void close();
    static bool isOpen();

    // The names of the serial ports present. The system's list by default;
    // tests install theirs (the system does not list pseudo-terminals).
    static void setPortLister(PortLister lister);
    static QStringList listPorts();

    static const WeighingSettings& weightSettingsInfo();
};

}  // namespace kelo
