#include "dualview_plugin.h"

DUALVIEW_API int dualview_plugin_interface_version() { return 1; }
