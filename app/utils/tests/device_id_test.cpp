/*
 * Checks how a device id is cleaned and chosen. The static helpers are fed raw text, while the
 * fixture points the lookup at two files in a temporary directory, the firmware uuid before the
 * machine id, and each test writes the files it wants found. The id is held in state shared by the
 * process, so the sources are set before and put back after every fixture test.
 */
#include "utils/device_id.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;

TEST(DeviceId, firmware_tool_output_is_cleaned_to_the_uuid) {
    struct Case {
        QStringList chunks;
        QString id;
    } cases[] = {
        {{QStringLiteral("UUID  \r\n00112233-4455-6677-8899-AABBCCDDEEFF  \r\n\r\n")},
         QStringLiteral("00112233-4455-6677-8899-AABBCCDDEEFF")},
        // Chunks as they arrive: a later non-empty one wins, empty ones do not.
        {{QStringLiteral("UUID  \r\n"), QStringLiteral("0011-22\t\r\n"), QStringLiteral("  \r\n")},
         QStringLiteral("0011-22")},
        {{QStringLiteral("uuid\r\n"), QStringLiteral("\r\n")}, QString()},
        {{}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeloDeviceId::biosIdFromChunks(c.chunks), c.id) << c.chunks.join(u'|').toStdString();
    EXPECT_EQ(KeloDeviceId::withoutBraces(QStringLiteral("{A1B2}")), QStringLiteral("A1B2"));
}

class DeviceIdSources : public ::testing::Test {
protected:
    // Declared before the two paths, which are built from it in declaration order.
    QTemporaryDir dir;
    QString uuidPath = dir.filePath(QStringLiteral("product_uuid"));
    QString machinePath = dir.filePath(QStringLiteral("machine-id"));

    void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void SetUp() override { KeloDeviceId::setSourcesForTest({uuidPath, machinePath}); }
    void TearDown() override { KeloDeviceId::setSourcesForTest({}); }
};

TEST_F(DeviceIdSources, firmware_uuid_comes_first_and_is_kept_for_the_process) {
    write(uuidPath, "4c4c4544-0042-3510-8052-b4c04f4e4d32\n");
    write(machinePath, "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    EXPECT_EQ(KeloDeviceId::getDeviceId(), QStringLiteral("4c4c4544-0042-3510-8052-b4c04f4e4d32"));
    // The file changes but the answer does not: the id found first is kept.
    write(uuidPath, "ffffffff-0000-0000-0000-000000000001\n");
    EXPECT_EQ(KeloDeviceId::getDeviceId(), QStringLiteral("4c4c4544-0042-3510-8052-b4c04f4e4d32"));
}

TEST_F(DeviceIdSources, machine_id_serves_when_the_firmware_uuid_is_unreadable_or_a_placeholder) {
    write(machinePath, "{3d1219c7c4c5404aaa1f6d2a48adfda4}\n");
    EXPECT_EQ(KeloDeviceId::getDeviceId(), QStringLiteral("3d1219c7c4c5404aaa1f6d2a48adfda4"));

    write(uuidPath, "00000000-0000-0000-0000-000000000000\n");
    // The id found above is kept by now, so without setting the sources anew the next call could
    // return it and never look at the all-zero uuid.
    KeloDeviceId::setSourcesForTest({uuidPath, machinePath});
    EXPECT_EQ(KeloDeviceId::getDeviceId(), QStringLiteral("3d1219c7c4c5404aaa1f6d2a48adfda4"));
}

TEST_F(DeviceIdSources, an_empty_result_is_tried_again_on_the_next_call) {
    // Neither file exists yet, so both sources fail.
    EXPECT_EQ(KeloDeviceId::getDeviceId(), QString());
    write(machinePath, "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    EXPECT_EQ(KeloDeviceId::getDeviceId(), QStringLiteral("3d1219c7c4c5404aaa1f6d2a48adfda4"));
}
