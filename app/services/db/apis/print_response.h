#pragma once
// The result of one print job as the print engine reports it: "code" is
// "PRINT_SUCCESS" when the printer took the job, otherwise a failure code;
// "printId" is the id of the print-log row the job carries.
#include <QString>

namespace kelo {

struct PrintResponse {
    QString code;
    QString message;
    qint64 printId = 0;
};

}  // namespace kelo
