#pragma once

namespace kelo {

// The entry point of both engines: the customer display ("--dualview") or the
// cashier's main window.
int runApplication(int argc, char** argv);

}  // namespace kelo
