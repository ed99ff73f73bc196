/*
 * Defines the logging category through which fee pricing reports unusable amounts.
 */
#include "pages/desk/service_fee/service_fee_log.h"

namespace kelo {
Q_LOGGING_CATEGORY(lcDeskServiceFee, "kelo.desk_service_fee")
}
