#include "demo_store.h"

namespace kelo::demo {

void installPrinterRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
