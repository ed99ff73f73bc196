#include "demo_store.h"

namespace kelo::demo {

void installShiftRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
