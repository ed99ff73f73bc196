/*
 * Makes marked symbols visible in plugin builds; elsewhere the macro is empty.
 */
#pragma once
#if defined(DUALVIEW_PLUGIN_BUILD)
#define DUALVIEW_API __attribute__((visibility("default")))
#else
#define DUALVIEW_API
#endif
