#pragma once
// The USB printer bridge's C interface. The application loads the library at
// run time by name and resolves these exports.
#if defined(USBPIPE_BUILD)
#define USBPIPE_API extern "C" __attribute__((visibility("default")))
#else
#define USBPIPE_API extern "C"
#endif

// Version of the bridge's interface, so the application can refuse a library
// it does not understand.
USBPIPE_API int usbpipe_interface_version();
