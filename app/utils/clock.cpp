#include "utils/clock.h"

namespace kelo {

namespace {
std::optional<QDateTime>& fixedClockNow() {
    static std::optional<QDateTime> fixed;
    return fixed;
}
}  // namespace

QDateTime Clock::now() { return fixedClockNow() ? *fixedClockNow() : QDateTime::currentDateTime(); }

void Clock::set(std::optional<QDateTime> fixed) { fixedClockNow() = std::move(fixed); }

}  // namespace kelo
