#include "request/api/image_uploader.h"

#include "i18n/translations.h"

#include <QFile>
#include <QFileDialog>

namespace kelo {

ImageUploader::ImageUploader(Picker picker) : picker_(std::move(picker)) {}

QString ImageUploader::imagePick() const {
    if (picker_) return picker_();
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
}

Future<Result<BaseApiModelEx<FileUploadResp>>> ImageUploader::upload(const QString& path,
                                                                     UploadProgress progress) const {
    using Answer = Result<BaseApiModelEx<FileUploadResp>>;
    if (path.isEmpty()) {
        BaseApiModelEx<FileUploadResp> invalid;
        invalid.code = -1;
        invalid.msg = t().services.imageUploader.invalidFilePath;
        return Future<Answer>::ready(invalid);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Future<Answer>::ready(Error::io(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString()));
    MultipartForm form;
    form.addFile(QStringLiteral("file"), path.mid(path.lastIndexOf(u'/') + 1), file.readAll());
    form.addField(QStringLiteral("convertWebp"), QStringLiteral("1"));
    return BaseApi().globalUpload(form, std::move(progress)).map([](const ApiOutcome<BaseApiModelEx<FileUploadResp>>& r) -> Answer {
        if (const BaseApiModelEx<FileUploadResp>* a = r.answer()) return *a;
        if (const Refusal* refused = r.refusal()) {
            BaseApiModelEx<FileUploadResp> no;
            no.code = refused->code;
            no.msg = refused->message;
            return no;
        }
        // Not answered: a second upload stores another copy, so the picture
        // stays as it was and the cashier may pick the file again.
        const Unknown& lost = *r.unknown();
        if (lost.answerUnread) return Error::type(lost.told);
        BaseApiModelEx<FileUploadResp> none;
        none.code = kUploadUnanswered;
        none.msg = lost.told;
        return none;
    });
}

ImageUploader::Stored ImageUploader::storedOf(const Result<BaseApiModelEx<FileUploadResp>>& answer) {
    // An answer that does not read is told in the words of its reading.
    if (!answer)
        return {std::nullopt, answer.error().kind == Error::Kind::Io ? t().services.imageUploader.invalidFilePath
                                                                     : answer.error().message};
    // A refusal or a lost answer the client has shown; a cancelled pick answers -1 unshown.
    if (answer->code != 0) return {};
    if (!answer->data || answer->data->path.isEmpty()) return {std::nullopt, t().feedback.unknownError};
    return {answer->data->path, QString()};
}

}  // namespace kelo
