/*
 * The seed directory is the KELO_DEMO_SEED_DIR macro, fixed at compile time.
 */
#include "demo_store.h"

namespace kelo::demo {

QString seedDir() { return QStringLiteral(KELO_DEMO_SEED_DIR); }

}  // namespace kelo::demo
