/*
 * Appends a time-stamped copy of a message to the log file when that file can be opened, and
 * prints it unstamped to standard output either way; logError adds the error number and goes
 * through logMessage.
 */
#include "usbpipe_log.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace usbpipe {

void logMessage(const std::string& message) {
    if (FILE* file = std::fopen("usb_printer.log", "a")) {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "[%Y-%m-%d %H:%M:%S] ", &local);
        std::fputs(stamp, file);
        std::fwrite(message.data(), 1, message.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void logError(const std::string& message) {
    // Saved first, since the string building and file calls that follow may overwrite errno.
    const int code = errno;
    logMessage("ERROR: " + message + " (LastError: " + std::to_string(unsigned(code)) + ")");
}

}  // namespace usbpipe
