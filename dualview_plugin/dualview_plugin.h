#pragma once
// The customer-display plugin's C interface, registered by the host executable.
#if defined(DUALVIEW_PLUGIN_BUILD)
#define DUALVIEW_API extern "C" __attribute__((visibility("default")))
#else
#define DUALVIEW_API extern "C"
#endif

// Version of the plugin's interface.
DUALVIEW_API int dualview_plugin_interface_version();
