#include "utils/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace kelo {

#ifdef Q_OS_WIN

Result<void> writeFileAtomically(const QString& path, QByteArrayView data, FileDurability) {
    // The folder's access list decides who may read the file on Windows; the
    // application-support folder is the user's own.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Error::io(path + QStringLiteral(": ") + file.errorString());
    if (file.write(data.data(), data.size()) != data.size() || !file.commit())
        return Error::io(path + QStringLiteral(": ") + file.errorString());
    return {};
}

void removeStaleAtomicTemps(const QString&) {}

#else

namespace {

// Writes from two threads to one path would share the temporary name.
QMutex atomicWriteMutex;

Error atomicWriteError(const QString& path, const char* step) {
    return Error::io(path + QStringLiteral(": ") + QLatin1StringView(step) + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const char* p, qsizetype n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

void syncFolder(const QByteArray& folder) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

QByteArray tempNameFor(const QByteArray& target, qint64 pid) { return target + ".tmp." + QByteArray::number(pid); }

}  // namespace

Result<void> writeFileAtomically(const QString& path, QByteArrayView data, FileDurability durability) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = tempNameFor(target, ::getpid());
    QMutexLocker lock(&atomicWriteMutex);

    ::unlink(temp.constData());  // left by a write of this process that failed half-way
    // Created owner-only and exclusively (never through a planted link); fchmod
    // then gives exactly 0600 even under an unusual umask.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) return atomicWriteError(path, "create");
    auto fail = [&](const char* step) {
        Error e = atomicWriteError(path, step);
        ::close(fd);
        ::unlink(temp.constData());
        return e;
    };
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return fail("chmod");
    if (!writeAll(fd, data.data(), data.size())) return fail("write");
    if (durability == FileDurability::Durable && ::fsync(fd) != 0) return fail("sync");
    if (::close(fd) != 0) {
        Error e = atomicWriteError(path, "close");
        ::unlink(temp.constData());
        return e;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        Error e = atomicWriteError(path, "rename");
        ::unlink(temp.constData());
        return e;
    }
    if (durability == FileDurability::Durable) syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return {};
}

void removeStaleAtomicTemps(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".tmp.");
    const QDir dir = info.absoluteDir();
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        bool isPid = false;
        const qint64 pid = QStringView(name).mid(prefix.size()).toLongLong(&isPid);
        // Only a dead writer's file: a live process may be about to rename its own.
        if (!isPid || pid <= 0 || (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)) continue;
        QFile::remove(dir.filePath(name));
    }
}

#endif

}  // namespace kelo
