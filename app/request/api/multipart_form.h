#pragma once
// A multipart/form-data body: text fields and files, in the order added.
//
//   MultipartForm form;
//   form.addFile("file", "logo.png", bytes);
//   form.addField("convertWebp", "1");
//   KeloHttpManager::instance().request(path, KeloHttpMethod::post, form.body(), progress);
#include "request/kelo_http_manager.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

class MultipartForm {
public:
    MultipartForm& addField(const QString& name, const QString& value);
    MultipartForm& addFile(const QString& name, const QString& fileName, QByteArray bytes,
                           const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"));

    // The encoded body with its content type. The boundary is random and
    // occurs in no part; quotes and line breaks in names are escaped, so a
    // file name cannot add headers of its own.
    HttpRawBody body() const;

    struct Part {
        QString name;
        QByteArray value;
        std::optional<QString> fileName;  // files only
        QByteArray contentType;           // files only
    };
    const QList<Part>& parts() const { return parts_; }

private:
    QList<Part> parts_;
};

}  // namespace kelo
