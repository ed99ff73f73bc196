#pragma once
#include "utils/result.h"

#include <QByteArray>

namespace kelo {

// Adds the PEM root certificates in `pem` to the default TLS configuration, so
// every HTTPS connection of the process (the HTTP client, downloads, crash
// uploads) also trusts them.
Result<void> initTrustedRoots(const QByteArray& pem);

}  // namespace kelo
