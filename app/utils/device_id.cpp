#include "utils/device_id.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#include <QProcess>
#include <QStringDecoder>
#include <QSysInfo>
#endif

Q_LOGGING_CATEGORY(lcDeviceId, "kelo.device")

namespace kelo {

namespace {

struct DeviceIdState {
    QMutex mutex;
    QString id;
    KeloDeviceId::Sources sources;
};

DeviceIdState& deviceIdState() {
    static DeviceIdState state;
    return state;
}

// Firmware that was never given a UUID reports all zeros or all F's, which
// would give every such terminal the same id.
bool isPlaceholderUuid(const QString& id) {
    static const QRegularExpression placeholder(QStringLiteral("^[0-]+$|^[fF-]+$"));
    return placeholder.match(id).hasMatch();
}

#ifdef Q_OS_WIN

// The firmware UUID as "wmic csproduct get uuid" prints it. The tool is started
// by its full path, so no program of the same name elsewhere on the search path
// can stand in for it.
QString firmwareId(const KeloDeviceId::Sources&) {
    const QString systemRoot = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    QProcess wmic;
    wmic.setProgram(systemRoot + QStringLiteral("\\System32\\wbem\\WMIC.exe"));
    wmic.setArguments({QStringLiteral("csproduct"), QStringLiteral("get"), QStringLiteral("uuid")});
    wmic.setStandardInputFile(QProcess::nullDevice());
    wmic.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
    wmic.start(QIODevice::ReadOnly);
    if (!wmic.waitForFinished(10000)) {
        wmic.kill();
        return {};
    }
    const QByteArray out = wmic.readAllStandardOutput();
    // Some Windows versions write UTF-16 when the output is not a console.
    const QString text =
        out.contains('\0') ? QString(QStringDecoder(QStringDecoder::Utf16LE).decode(out)) : QString::fromUtf8(out);
    const QString id = KeloDeviceId::biosIdFromChunks({text});
    return isPlaceholderUuid(id) ? QString() : id;
}

QString systemDeviceId(const KeloDeviceId::Sources&) { return QString::fromUtf8(QSysInfo::machineUniqueId()); }

#else

QString firstLineOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};  // the DMI UUID is usually root-only
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

QString firmwareId(const KeloDeviceId::Sources& sources) {
    const QString id = firstLineOf(sources.productUuidPath);
    return isPlaceholderUuid(id) ? QString() : id;
}

QString systemDeviceId(const KeloDeviceId::Sources& sources) { return firstLineOf(sources.machineIdPath); }

#endif

}  // namespace

QString KeloDeviceId::cleanBiosIdChunk(QStringView chunk) {
    QString left;
    left.reserve(chunk.size());
    for (QChar c : chunk)
        if (!c.isSpace()) left.append(c);
    left.remove(QStringLiteral("UUID"));
    left.remove(QStringLiteral("uuid"));
    return left;
}

QString KeloDeviceId::biosIdFromChunks(const QStringList& chunks) {
    QString result;
    for (const QString& chunk : chunks) {
        QString left = cleanBiosIdChunk(chunk);
        if (!left.isEmpty()) result = std::move(left);
    }
    return result;
}

QString KeloDeviceId::withoutBraces(QString id) {
    id.remove(QLatin1Char('{'));
    id.remove(QLatin1Char('}'));
    return id;
}

QString KeloDeviceId::getDeviceId() {
    DeviceIdState& state = deviceIdState();
    QMutexLocker lock(&state.mutex);
    if (!state.id.isEmpty()) return state.id;
    state.id = firmwareId(state.sources);
    if (state.id.isEmpty()) state.id = withoutBraces(systemDeviceId(state.sources));
    if (state.id.isEmpty()) qCWarning(lcDeviceId) << "no device id could be read";
    return state.id;
}

void KeloDeviceId::setSourcesForTest(const Sources& sources) {
    DeviceIdState& state = deviceIdState();
    QMutexLocker lock(&state.mutex);
    state.sources = sources;
    state.id.clear();
}

}  // namespace kelo
