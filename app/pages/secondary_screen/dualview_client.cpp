/*
 * Looks for one exact, case-sensitive start argument; "--dualview=1" would not match.
 */
#include "pages/secondary_screen/dualview_client.h"

namespace kelo {

bool DualviewClient::isSecondaryScreen(const QStringList& args) { return args.contains(QStringLiteral("--dualview")); }

}  // namespace kelo
