#pragma once
// The picture-captcha dialog: the back-end's picture with an input for the
// code drawn in it. It serves every operation the back-end guards with a
// captcha (the password sign-in, sending an SMS code, ...) and knows none of
// them: the opener's callback gets the captcha id and the typed code and says
// whether the dialog closes or a new picture is to be fetched.
//
//   showGraphicalCodeDialog(this, [this](const QString& id, const QString& code) {
//       return sender->smsCodeSend(mobile, id, code).map([](bool sent) {
//           return sent ? GraphicalCodeVerdict::closeWith(1) : GraphicalCodeVerdict::newPicture();
//       });
//   });
//
// Every opening fetches a fresh captcha; every new picture starts with an
// empty input. Cancel closes with 0, the close icon and a tap outside
// without a result.
#include "pages/account/graphical_code_rep_rq.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace kelo {

class KeloFormInput;
class KeloTapArea;

// What the opener's callback decided.
struct GraphicalCodeVerdict {
    bool close = false;
    QVariant result;  // when closing: the dialog's result (1, or none)

    static GraphicalCodeVerdict closeWith(const QVariant& result = {}) { return {true, result}; }
    static GraphicalCodeVerdict newPicture() { return {false, {}}; }
};

using GraphicalCodeConfirm =
    std::function<Future<GraphicalCodeVerdict>(const QString& captchaId, const QString& captchaCode)>;

class GraphicalCodeDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 238;
    static constexpr QSize pictureSize{136, 60};

    explicit GraphicalCodeDialog(GraphicalCodeConfirm onConfirm, QWidget* parent = nullptr);

    GraphicalCodeRepRq* captcha() const { return captcha_; }
    KeloFormInput* codeInput() const { return input_; }
    KeloTapArea* pictureBox() const { return pictureBox_; }
    QWidget* refreshLink() const { return refreshLink_; }
    // The picture on screen; null before the first one and for data that
    // does not decode.
    const QImage& picture() const { return picture_; }
    bool submitting() const { return submitting_; }

    // Asks for a new picture (a tap on the picture or the refresh line).
    void refresh();
    // The confirm button.
    void confirm();

private:
    void rebuild();
    void finish(const GraphicalCodeVerdict& verdict);

    GraphicalCodeConfirm onConfirm_;
    GraphicalCodeRepRq* captcha_;
    KeloFormInput* input_ = nullptr;
    KeloTapArea* pictureBox_ = nullptr;
    QWidget* refreshLink_ = nullptr;
    QImage picture_;
    QString shownImageData_;
    int shownRefresh_ = 0;
    bool submitting_ = false;
};

// Opens the dialog as a modal route over the stack that shows `context`; a
// tap outside closes it without a result.
Future<DialogResult> showGraphicalCodeDialog(const QWidget* context, GraphicalCodeConfirm onConfirm);

}  // namespace kelo
