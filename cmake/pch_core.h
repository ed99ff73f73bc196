#pragma once
// Precompiled header of the non-widget modules: the Qt core types that nearly
// every file uses. Keep it small; a header here is compiled into every module.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>
