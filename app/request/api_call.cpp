#include "request/api_call.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApiCall, "kelo.api_call")

namespace kelo {

void logUnreadableAnswer(const QString& path, const Error& error) {
    qCWarning(lcApiCall).noquote() << "unreadable answer of" << path << ":" << error.message;
}

}  // namespace kelo
