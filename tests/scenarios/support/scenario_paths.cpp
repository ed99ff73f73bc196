/*
 * Returns two paths fixed at compile time; each macro must expand to a string literal.
 */
#include "scenario_test.h"

namespace kelo::scenario {

QString scenarioScreenshotDir() { return QStringLiteral(KELO_SCENARIO_SCREENSHOTS); }
QString demoCashSettingsFile() { return QStringLiteral(KELO_DEMO_CASH_SETTINGS); }

}  // namespace kelo::scenario
