/*
 * Holds the process-wide navigator as a plain pointer, null until set and never deleted here.
 */
#include "router/navigator.h"

namespace kelo {

namespace {
Navigator* g_navigator = nullptr;
}

Navigator* Global::navigator() { return g_navigator; }
void Global::setNavigator(Navigator* navigator) { g_navigator = navigator; }

}  // namespace kelo
