// Picture uploads as multipart forms, against the fixture back-end.
#include "api_test_support.h"
#include "request/api/image_uploader.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kelo;

namespace image_uploader_test {

// The header block is kept without its final line break and the content byte for byte, so tests
// can compare both exactly.
struct Part {
    QByteArray headers;
    QByteArray content;
};

// Splits a multipart body at its boundary; empty when the framing is broken.
QList<Part> splitParts(const QByteArray& body, const QByteArray& boundary) {
    QList<Part> parts;
    const QByteArray delimiter = "--" + boundary;
    // Part ends are searched with the line break in front of the delimiter, because that break
    // belongs to the framing and not to the content.
    const QByteArray first = delimiter + "\r\n", last = delimiter + "--\r\n", next = "\r\n" + delimiter;
    if (!body.startsWith(first) || !body.endsWith(last)) return {};
    qsizetype at = first.size();
    for (;;) {
        const qsizetype end = body.indexOf(next, at);
        if (end < 0) return {};
        const QByteArray part = body.mid(at, end - at);
        // Only the first blank line splits headers from content; later ones, like the one inside
        // the test picture, stay in the content.
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split < 0) return {};
        parts.append({part.left(split), part.mid(split + 4)});
        // Skips the line break and the delimiter. With boundary "B" the delimiter is "--B", so the
        // position moves 5 bytes past `end`, onto either the closing "--" or the line break before
        // the next part.
        at = end + 2 + delimiter.size();
        if (body.mid(at, 2) == "--") return parts;
        at += 2;
    }
}

class ImageUploaderTest : public test::ApiTest {
protected:
    QTemporaryDir dir;
};

TEST_F(ImageUploaderTest, uploads_the_file_as_a_multipart_form_with_progress) {
    // Bytes that look like form framing must arrive unchanged.
    QByteArray picture = "\x89PNG\r\n\x1a\n--\r\n\r\nContent-Disposition: x\r\n";
    // Adds 307200 bytes. The literal before it holds no NUL, so QByteArray took it whole.
    picture += QByteArray(300 * 1024, '\x5a');
    const QString path = dir.filePath(QStringLiteral("商品 图.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(picture);
    // QFile buffers its writes; without the close the uploader could read a shorter file than
    // `picture`.
    file.close();
    backend.addRule({.method = "POST", .path = QStringLiteral("api/common/v1/attach/global-upload"),
                     .body = Json::parse(R"({"code": 0, "msg": "ok", "data": {"ext": "png", "height": 1, "md5": "m",
                         "name": "商品 图.png", "path": "goods/a.png", "size": 307233, "url": "https://attach/goods/a.png", "width": 1}})").value()});

    QList<std::pair<qint64, qint64>> progress;
    // The callback holds `progress` by reference, so the list must outlive the upload.
    auto r = await(ImageUploader().upload(path, [&](qint64 sent, qint64 total) { progress.append({sent, total}); }));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->code, 0);
    ASSERT_TRUE(r->data);
    EXPECT_EQ(r->data->url, u"https://attach/goods/a.png");

    ASSERT_EQ(backend.requests().size(), 1);
    const auto& sent = backend.requests().last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, u"/api/common/v1/attach/global-upload");
    // A missing header becomes an empty array, which then fails the prefix check with a readable
    // message.
    const QByteArray type = sent.header("Content-Type").value_or(QByteArray());
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.constData();
    const QList<Part> parts = splitParts(sent.body, type.mid(type.indexOf('=') + 1));
    ASSERT_EQ(parts.size(), 2);
    // The file name travels as raw UTF-8 inside the quotes; its space and Chinese characters are
    // not escaped.
    EXPECT_EQ(parts[0].headers, QByteArray("Content-Disposition: form-data; name=\"file\"; filename=\"商品 图.png\"\r\n"
                                           "Content-Type: application/octet-stream"));
    // Compared as a bool, so a mismatch does not print 300 KB of bytes.
    EXPECT_TRUE(parts[0].content == picture);
    EXPECT_EQ(parts[1].headers, "Content-Disposition: form-data; name=\"convertWebp\"");
    EXPECT_EQ(parts[1].content, "1");

    ASSERT_FALSE(progress.isEmpty());
    // Repeated values are allowed; only a step backwards fails.
    for (qsizetype i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
    // Progress counts the whole multipart body, framing and second field included, so its total is
    // larger than the picture.
    EXPECT_EQ(progress.last(), std::make_pair(qint64(sent.body.size()), qint64(sent.body.size())));
}

// The two cases differ for the caller: an empty path gives a normal result with code -1, a path to
// a file that does not exist gives an Io error. Neither reaches the back-end.
TEST_F(ImageUploaderTest, no_file_means_no_request) {
    EXPECT_EQ(ImageUploader([] { return QString(); }).imagePick(), u"");
    auto r = await(ImageUploader().upload(QString()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, -1);
    EXPECT_EQ(r->msg, u"无效的文件地址");
    EXPECT_FALSE(r->data);

    auto missing = await(ImageUploader().upload(dir.filePath(QStringLiteral("gone.png"))));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Error::Kind::Io);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST(MultipartForm, names_cannot_break_the_framing) {
    MultipartForm form;
    form.addFile(QStringLiteral("file"), QStringLiteral("a\"b\r\nX-Evil: 1.png"), "data", "image/png\r\nX-Evil: 2");
    form.addField(QStringLiteral("n\"ame"), QStringLiteral("值"));
    const HttpRawBody body = form.body();
    const QByteArray boundary = body.contentType.mid(body.contentType.indexOf('=') + 1);
    const QList<Part> parts = splitParts(body.bytes, boundary);
    ASSERT_EQ(parts.size(), 2);
    // In a quoted name the quote becomes %22, CR %0D and LF %0A, so the name stays on one header
    // line. In the content type the line break is dropped instead, which joins "image/png" and
    // "X-Evil: 2".
    EXPECT_EQ(parts[0].headers, "Content-Disposition: form-data; name=\"file\"; filename=\"a%22b%0D%0AX-Evil: 1.png\"\r\n"
                                "Content-Type: image/pngX-Evil: 2");
    EXPECT_EQ(parts[1].headers, "Content-Disposition: form-data; name=\"n%22ame\"");
    EXPECT_EQ(parts[1].content, QByteArray("值"));
    // Each form gets its own boundary.
    EXPECT_NE(form.body().contentType, body.contentType);
}

}  // namespace image_uploader_test
