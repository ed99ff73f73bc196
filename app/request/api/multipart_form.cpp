/*
 * Collects form parts in a list and encodes them into one multipart/form-data request body on
 * demand. The add calls only append, so parts reach the wire in call order and repeated names are
 * kept side by side. Encoding leaves the list untouched and draws a fresh boundary each time.
 */
#include "request/api/multipart_form.h"

#include <QRandomGenerator>

namespace kelo {

namespace {

// As browsers encode names and file names in form-data headers.
QByteArray quoted(const QString& text) {
    QByteArray out = text.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

QByteArray newBoundary() {
    QByteArray b = "----KeloFormBoundary";
    // Zero-padding keeps each number at eight hex digits, so 0x2a becomes 0000002a and the random
    // tail has 24 characters.
    for (int i = 0; i < 3; ++i) b += QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
    return b;
}

}  // namespace

MultipartForm& MultipartForm::addField(const QString& name, const QString& value) {
    parts_.append({name, value.toUtf8(), std::nullopt, {}});
    return *this;
}

MultipartForm& MultipartForm::addFile(const QString& name, const QString& fileName, QByteArray bytes,
                                      const QByteArray& contentType) {
    parts_.append({name, std::move(bytes), fileName, contentType});
    return *this;
}

HttpRawBody MultipartForm::body() const {
    QByteArray boundary;
    bool clash = true;
    while (clash) {
        boundary = newBoundary();
        clash = false;
        // A boundary found inside a value would end that part early, so a clash draws a new one.
        for (const Part& p : parts_) clash = clash || p.value.contains(boundary);
    }
    QByteArray out;
    for (const Part& p : parts_) {
        out += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quoted(p.name);
        if (p.fileName) {
            QByteArray type = p.contentType;
            type.replace('\r', "").replace('\n', "");
            out += "; filename=" + quoted(*p.fileName) + "\r\nContent-Type: " + type;
        }
        out += "\r\n\r\n" + p.value + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return {out, "multipart/form-data; boundary=" + boundary};
}

}  // namespace kelo
