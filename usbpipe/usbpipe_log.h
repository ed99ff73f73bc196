#pragma once
// The bridge's log: every message goes to "usb_printer.log" in the working
// directory (one time-stamped line, the file opened for each message) and to
// standard output.
#include <string>

namespace usbpipe {

void logMessage(const std::string& message);
// "ERROR: <message> (LastError: <errno>)", with errno as it was on entry.
void logError(const std::string& message);

}  // namespace usbpipe
