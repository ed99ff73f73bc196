#include "demo_store.h"

namespace kelo::demo {

void installSaleRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
