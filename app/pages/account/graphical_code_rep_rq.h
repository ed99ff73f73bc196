#pragma once
// The current picture captcha of an open captcha dialog: the captcha (id and
// picture), the code typed for it, and a counter raised by every new picture
// so that the dialog's input starts empty each time.
//
// The dialog owns one for as long as it is open, so every opening starts from
// an empty captcha and fetches a fresh one; an opener asks its dialog for a
// new picture through GraphicalCodeDialog::captcha().
#include "pages/account/api/account_api.h"
#include "provider/notifier.h"
#include "utils/future.h"

#include <QString>

namespace kelo {

class GraphicalCodeRepRq : public StateNotifier<GetCaptchaResp> {
    Q_OBJECT
public:
    explicit GraphicalCodeRepRq(QObject* parent = nullptr);

    // One request at a time: a fetch while one runs does nothing (false). On
    // code 0 the typed code is emptied, the answer becomes the state and the
    // counter goes up; otherwise the picture on screen stays (the client has
    // shown the failure).
    Future<bool> fetch();

    bool busy() const { return busy_; }
    const QString& typedCode() const { return typedCode_; }
    void setTypedCode(const QString& code) { typedCode_ = code; }
    int refreshCount() const { return refreshCount_; }

    // The picture's bytes: the Base64 text after the last comma of the image
    // data (all before it is a data-address prefix), decoded; empty when
    // there is none or it does not decode.
    static QByteArray pictureBytes(const QString& imageData);

private:
    AccountApi api_;
    bool busy_ = false;
    QString typedCode_;
    int refreshCount_ = 0;
};

}  // namespace kelo
