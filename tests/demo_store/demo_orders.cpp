#include "demo_store.h"

namespace kelo::demo {

void installOrderRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
