/*
 * Declares the fee logging category for the sources that write to it.
 */
#pragma once
#include <QLoggingCategory>

namespace kelo {
Q_DECLARE_LOGGING_CATEGORY(lcDeskServiceFee)
}
