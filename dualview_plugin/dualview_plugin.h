#pragma once
// The customer-display plugin. The host registers it on the cashier's
// engine; on "doubleScreenShow" it opens a frameless window on a screen other
// than the main window's, has the host build the display engine in it (the
// registrant callback), and carries calls between the two engines with an
// acknowledgement and a 5 s time-out.
//
// Host, before the root view is built:
//
//   static dualview::Registrar registrar{&mainMessenger, mainWindow};
//   DualviewPluginRegisterWithRegistrar(&registrar);
//   DualviewPluginSetRegistrantCallback(&buildDisplayEngine);
//
//   void buildDisplayEngine(EngineRegistry* registry) {
//       dualview::Registrar* r = DualviewEngineRegistryGetRegistrar(registry, "DualviewBridge");
//       // the display's root widget, child of r->view, talking through r->messenger
//   }
#include "dualview_channels.h"
#include "dualview_export.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace dualview {

inline constexpr char kMainChannel[] = "screen_plugin_main_channel";
inline constexpr char kSubChannel[] = "screen_plugin_sub_channel";
inline constexpr char kStatusChannel[] = "screen_plugin_status";
inline constexpr char kPluginName[] = "DualviewBridge";

// One engine's registration point: its messenger and its view (the main
// window for the cashier's engine, the display window's content for the
// display engine). It owns the plugin objects added to it.
struct DUALVIEW_API Registrar {
    Registrar(Messenger* messenger, QWidget* view);
    ~Registrar();
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;

    QPointer<Messenger> messenger;
    QPointer<QWidget> view;
    std::vector<std::unique_ptr<QObject>> plugins;
};

}  // namespace dualview

struct EngineRegistry;
using DualviewRegistrantCallback = void (*)(EngineRegistry* registry);

extern "C" {
// Creates the plugin on the engine of `registrar` (which then owns it). While
// the plugin runs the host's registrant for its own display engine, this does
// nothing: the display engine gets no plugin object of its own.
DUALVIEW_API void DualviewPluginRegisterWithRegistrar(dualview::Registrar* registrar);
// The host's function that builds the display engine; a later call replaces it.
DUALVIEW_API void DualviewPluginSetRegistrantCallback(DualviewRegistrantCallback callback);
// The display engine's registrar for `pluginName`, inside the registrant callback.
DUALVIEW_API dualview::Registrar* DualviewEngineRegistryGetRegistrar(EngineRegistry* registry,
                                                                     const char* pluginName);
}
