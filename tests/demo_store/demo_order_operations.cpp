#include "demo_store.h"

namespace kelo::demo {

void installOrderOperationRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
