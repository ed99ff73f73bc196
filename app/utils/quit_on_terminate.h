#pragma once
// A terminal stopped by its machine (a shutdown, a service manager's stop)
// gets SIGTERM: the application leaves its event loop as after a normal end,
// so what it keeps on the disk (the saved bag, the preference store's last
// write) is written out, rather than the process dying where it stood.
//
// The signal handler only writes one byte to a socket; the socket's notifier,
// on the thread that installed it, asks the application to quit. A second
// SIGTERM while the application winds down ends the process at once.
//
//   quitOnTerminate(&app);   // once, after the application object exists
class QObject;

namespace kelo {

// Installs the handler for the process (once; later calls do nothing) and a
// notifier owned by `owner` that quits the application. False when the
// platform has no such signal or the socket cannot be made.
bool quitOnTerminate(QObject* owner);

}  // namespace kelo
