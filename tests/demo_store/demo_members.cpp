#include "demo_store.h"

namespace kelo::demo {

void installMemberRules(DemoStore& store) { (void)store; }

}  // namespace kelo::demo
