#pragma once
// The terminal's device id, sent with every back-end request ("X-Device") and
// used by the push client and the print engine.
//
// The id is the machine's firmware (BIOS/DMI) UUID when it can be read, else the
// operating system's machine id; "" when neither can. It is read once per
// process until a non-empty id was found, then kept; an empty result is tried
// again on the next call.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelo {

class KeloDeviceId {
public:
    static QString getDeviceId();

    // What is left of one chunk of the firmware-UUID tool's output after
    // removing line breaks, white space and the column title ("UUID", "uuid").
    static QString cleanBiosIdChunk(QStringView chunk);
    // The result over all chunks: a later non-empty chunk replaces an earlier one.
    static QString biosIdFromChunks(const QStringList& chunks);
    // The operating system's device id without "{" and "}".
    static QString withoutBraces(QString id);

    // Where the Linux sources are read; tests point them at their own files.
    // Setting them forgets the kept id.
    struct Sources {
        QString productUuidPath = QStringLiteral("/sys/class/dmi/id/product_uuid");
        QString machineIdPath = QStringLiteral("/etc/machine-id");
    };
    static void setSourcesForTest(const Sources& sources);
};

}  // namespace kelo
