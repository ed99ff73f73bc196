#pragma once
// The USB printer bridge's C interface.
//
// The application never links the library: it loads it at run time
// (dlopen(RTLD_NOW | RTLD_LOCAL)) and looks each export up by name. Two of the
// exports are called "open" and "close", the C library's names, so this header
// declares no functions, only the names and the pointer types to cast the
// looked-up symbols to; it can be included next to <fcntl.h> and <unistd.h>.
//
// Texts: every text that crosses the interface is NUL-terminated UTF-8. A text
// passed in stays the caller's. Every text an export returns belongs to the
// caller, who releases it with usbpipe_free and nothing else; the text that
// "open" returns is the handle, so it is released only after "close".
#ifdef __cplusplus
extern "C" {
#endif

// "scan": the JSON list of the USB printers present; null only when the result
// could not be allocated.
typedef char* (*usbpipe_scan_fn)(void);
// "open": the handle text (decimal digits) or a text containing "打印机连接失败".
typedef char* (*usbpipe_open_fn)(const char* path);
// "usbPrint": "打印成功", or a text containing "打印失败".
typedef char* (*usbpipe_print_fn)(const char* handle, const unsigned char* data, int length);
// "close": 1 when the handle was closed, 0 otherwise.
typedef int (*usbpipe_close_fn)(const char* handle);
// "usbpipe_free": releases a text returned by the bridge (null is allowed).
typedef void (*usbpipe_free_fn)(char* text);

#define USBPIPE_SCAN "scan"
#define USBPIPE_OPEN "open"
#define USBPIPE_PRINT "usbPrint"
#define USBPIPE_CLOSE "close"
#define USBPIPE_FREE "usbpipe_free"

// Environment variables read at every call, so tests can point the bridge at
// a fake tree: the sysfs root (default "/sys") and the device root that holds
// usb/lpN (default "/dev").
#define USBPIPE_SYSFS_ROOT_ENV "USBPIPE_SYSFS_ROOT"
#define USBPIPE_DEV_ROOT_ENV "USBPIPE_DEV_ROOT"

#ifdef __cplusplus
}
#endif
