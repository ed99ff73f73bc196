#pragma once
// The contact dialog of the sign-in page, in its least form: the support
// lines under a header with its close icon. The hotline is a setting of the
// deployment (the build setting KELO_SUPPORT_HOTLINE); without one the dialog
// asks the cashier to contact the service provider.
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

class QLabel;

namespace kelo {

class KeloDialogContactUs : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit KeloDialogContactUs(QWidget* parent = nullptr);
    // The deployment's support hotline; empty when none is set.
    static QString supportHotline();
    QString hotlineText() const;

private:
    KeloDialogHeader* header_;
    QLabel* wechat_;
    QLabel* hotline_;
};

// Opens the dialog over the page that shows `context`; a tap outside closes it.
Future<DialogResult> showKeloDialogContactUs(const QWidget* context);

}  // namespace kelo
