#pragma once
// Picking a picture file and uploading it (goods pictures, spec thumbnails,
// the brand logo). The back-end answers with the stored file's address in
// `url` and `path`.
//
//   ImageUploader uploader;
//   const QString path = uploader.imagePick();  // "" when the cashier cancels
//   uploader.upload(path).then(this, [this](const Result<BaseApiModelEx<FileUploadResp>>& r) { ... });
#include "request/api/base_api.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelo {

class ImageUploader {
public:
    // Chooses a file; "" when none was chosen.
    using Picker = std::function<QString()>;

    // Without a picker, the platform's image-file dialog.
    explicit ImageUploader(Picker picker = {});

    QString imagePick() const;

    // An empty path answers code -1 "无效的文件地址" without a request; a file
    // that cannot be read is an error of the call. Otherwise the form {"file":
    // the file under the name after the path's last "/", "convertWebp": 1}
    // goes to BaseApi::globalUpload. A lost answer (told by the client)
    // answers kUploadUnanswered; an answer that does not read is an error
    // whose message is what the cashier is told.
    static constexpr qint64 kUploadUnanswered = -3;
    Future<Result<BaseApiModelEx<FileUploadResp>>> upload(const QString& path, UploadProgress progress = {}) const;

    // What an upload's answer leaves a picture field with: the address the
    // back-end stored the file at, or nothing and the message to show ("" when
    // the client has shown the refusal already or the pick was cancelled). A
    // file that could not be read, an answer that could not be, or one without
    // an address keep the picture before: a local path would be saved that
    // only this terminal can open.
    struct Stored {
        std::optional<QString> path;
        QString message;
    };
    static Stored storedOf(const Result<BaseApiModelEx<FileUploadResp>>& answer);

private:
    Picker picker_;
};

}  // namespace kelo
