#include "usbpipe.h"

USBPIPE_API int usbpipe_interface_version() { return 1; }
