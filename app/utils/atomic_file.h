#pragma once
// Replacing a small file so that a reader, or the next start after a crash or a
// power cut, sees either the old content or the new one, never a part of it.
#include "utils/result.h"

#include <QByteArrayView>
#include <QString>

namespace kelo {

enum class FileDurability {
    // Flushes the data and the folder entry to the disk before returning: the
    // change survives a power cut. For settings that must not go back in time.
    Durable,
    // Still atomic, but leaves flushing to the system: for files that are cheap
    // to lose (reports waiting to be sent) where the caller must not wait.
    Atomic,
};

// Writes `data` to `path` through a temporary file beside it and a rename. The
// file is readable and writable by its owner only (0600) from its first byte,
// whatever the process's umask; an existing file becomes owner-only too.
Result<void> writeFileAtomically(const QString& path, QByteArrayView data,
                                 FileDurability durability = FileDurability::Durable);

// Removes the temporary files that writers of `path` left when they were killed
// between creating and renaming them. Files of live processes stay.
void removeStaleAtomicTemps(const QString& path);

}  // namespace kelo
