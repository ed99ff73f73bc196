#pragma once
// The customer-service contact from the back-end: the WeChat QR picture
// (160 × 160) and the hotline, under a header with only its close icon. The
// dialog holds no number of its own; before any successful load it shows
// "------------".
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

class QLabel;

namespace kelo {

class KeloImage;

// The customer-service contact from the back-end: the WeChat QR picture and
// the hotline. It loads the contact again at every opening and shows the
// last one loaded (or the placeholders) meanwhile.
class KeloDialogContactUs : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit KeloDialogContactUs(QWidget* parent = nullptr);
    QString hotlineText() const;
    QString imageAddress() const { return image_; }

private:
    void rebuild();

    QString image_;
    KeloImage* imageBox_;
    QLabel* wechat_;
    QLabel* hotline_;
};

// Opens the contact dialog over the page that shows `context`; a tap outside closes it.
Future<DialogResult> showKeloDialogContactUs(const QWidget* context);

}  // namespace kelo
