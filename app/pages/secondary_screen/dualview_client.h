#pragma once
#include <QStringList>

namespace kelo {

// The application's side of the customer display.
class DualviewClient {
public:
    // True in the customer-display engine: its start arguments hold "--dualview".
    static bool isSecondaryScreen(const QStringList& args);
};

}  // namespace kelo
