#pragma once
// The logging category of the text tree and the language service.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcI18n)
