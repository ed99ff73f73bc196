#include "demo_store.h"

namespace kelo::demo {

void installDeskRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
