// The exports. This file includes no system header: "open" and "close" would
// clash with the C library's declarations. Inside the library nothing calls
// these names (the work uses openat and the close system call), and since the
// application loads the library with RTLD_LOCAL, the process's own open() and
// close() keep reaching the C library.
#include "usbpipe_internal.h"

#define USBPIPE_EXPORT extern "C" __attribute__((visibility("default")))

USBPIPE_EXPORT char* scan(void) { return usbpipe_scan_impl(); }
USBPIPE_EXPORT char* open(const char* path) { return usbpipe_open_impl(path); }
USBPIPE_EXPORT char* usbPrint(const char* handle, const unsigned char* data, int length) {
    return usbpipe_print_impl(handle, data, length);
}
USBPIPE_EXPORT int close(const char* handle) { return usbpipe_close_impl(handle); }
USBPIPE_EXPORT void usbpipe_free(char* text) { usbpipe_free_impl(text); }
