#pragma once
// Who is signed in, and the way out: AccountInfoWidget (the tool bars' staff
// entry) opens AccountInfoDialog; LogoutDialog is what the title bar shows
// when the window is asked to close and what the side menu's exit icon
// opens. Both dialogs read their data once, when they are built.
//
// Shift open: the open-shift check says isOpen. Shifts in use: a shift is
// open or the store works with shifts (handoverState 1).
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QString>

namespace kelo {

class KeloButton;
class ProviderScope;

struct AccountSnapshot {
    QString brandName;
    QString storeName;
    QString avatar;
    QString nickname;
    QString mobile;
    QString loginStartTime;
    QString openTime;
    bool shiftOpen = false;
    bool shiftsInUse = false;

    static AccountSnapshot read(ProviderScope* scope);
};

class AccountInfoWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit AccountInfoWidget(QWidget* parent = nullptr);
};

class AccountInfoDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit AccountInfoDialog(const AccountSnapshot& account, QWidget* parent = nullptr);
    KeloButton* backButton() const { return back_; }
    // "交接班" with a shift open, "开班" when the store works with shifts, else none.
    KeloButton* secondButton() const { return second_; }
    QString loginLine() const { return loginLine_; }

private:
    KeloButton* back_;
    KeloButton* second_ = nullptr;
    QString loginLine_;
};

class LogoutDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit LogoutDialog(const AccountSnapshot& account, QWidget* parent = nullptr);
    KeloButton* logoutButton() const { return logout_; }
    KeloButton* handoverButton() const { return handover_; }
    QString loginLine() const { return loginLine_; }

private:
    KeloButton* logout_;
    KeloButton* handover_ = nullptr;
    QString loginLine_;
};

// Opens the dialogs over the page that shows `context`; a tap outside closes
// them. A second request while the sign-out dialog is open opens nothing.
void showAccountInfoDialog(const QWidget* context);
void showLogoutDialog(const QWidget* context);

}  // namespace kelo
