/*
 * Provides the staff button and the two account dialogs, one for information and one for signing
 * out. Each show function reads the providers into an AccountSnapshot and hands it to the dialog's
 * constructor, which builds its widgets from that copy and does not follow later changes. The
 * snapshot's two shift flags decide which lines and buttons appear. The button handlers close
 * their dialog first and then go on, so whatever they need from the dialog's place in the widget
 * tree is looked up before the pop.
 */
#include "widgets/business/account_info.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_open.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/business/feature_entries.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kCardTint{0xEE, 0xF0, 0xFE};

// The tinted card of both dialogs.
class AccountCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 8, kCardTint);
    }
};

KeloElidedLabel* accountLine(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    return new KeloElidedLabel(text, KeloTheme::font(size, weight), color, parent);
}

// A radius of half the side turns the square picture into a circle, for example 30 for a side of
// 60.
KeloImage* avatarOf(const QString& avatar, int side, const char* fallback, QWidget* parent) {
    return new KeloImage({.thumb = avatar, .defaultImg = QString::fromLatin1(fallback), .width = qreal(side),
                          .height = qreal(side), .radius = side / 2.0, .exactSize = true},
                         parent);
}

// Closes the dialog before the handover page is pushed. The navigator comes from Global and not
// from `context`, so it does not depend on the dialog that is going away. Without a navigator that
// has its state, the dialog just closes.
void pushHandover(const QWidget* context) {
    KeloNavigator::pop(context);
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamed(kHandoverRoute);
}

// One slot for the whole process. The QPointer turns null by itself when the dialog is destroyed,
// so no closing path has to reset it.
QPointer<LogoutDialog>& openLogout() {
    static QPointer<LogoutDialog> open;
    return open;
}

}  // namespace

// Without a scope the result is a default snapshot: empty texts and both flags false, which leaves
// each dialog with a single button.
AccountSnapshot AccountSnapshot::read(ProviderScope* scope) {
    AccountSnapshot a;
    if (!scope) return a;
    a.brandName = scope->read(brandInfoRpProvider)->state().value(QStringLiteral("brandName"));
    const Store& store = scope->read(storeInfoRpProvider)->state();
    a.storeName = store.name;
    const UsrInfoModel& user = scope->read(usrInfoRpProvider)->state();
    a.avatar = user.avatar;
    a.nickname = user.nickname;
    a.mobile = user.mobile;
    a.loginStartTime = scope->read(globalNotifierRiver)->handoverStartTime;
    const PadCashStoreHandoverOpenCheckResp& open = scope->read(handoverOpenProvider)->state();
    a.shiftOpen = open.isOpen;
    a.openTime = open.openTime;
    // An open shift counts even if the store's state is not 1, so shiftOpen implies shiftsInUse
    // here. With no shift open and handoverState 1, only shiftsInUse is true, and the account
    // dialog offers to start work.
    a.shiftsInUse = open.isOpen || store.handoverState == 1;
    return a;
}

AccountInfoWidget::AccountInfoWidget(QWidget* parent)
    : CsInletButton(KeloIcon::usr, QStringLiteral("light"), t().widgets.inletButtons.account, parent) {
    setObjectName(QStringLiteral("AccountInfoWidget"));
    // The base constructor takes the caption as it is at that moment; this renews it when the
    // language changes.
    onLocaleChanged(this, [this](const Translations& tr) { setCaption(tr.widgets.inletButtons.account); });
    connect(this, &KeloTapArea::tapped, this, [this] { showAccountInfoDialog(this); });
}

// The 20 extra units of height go with the start-of-work line, which is added under the same
// condition below; change both together.
AccountInfoDialog::AccountInfoDialog(const AccountSnapshot& a, QWidget* parent)
    : KeloDialogLayout(360, a.shiftOpen ? 298 : 278, nullptr, parent) {
    setObjectName(QStringLiteral("AccountInfoDialog"));
    setPadding(QMargins(20, 20, 20, 10));
    const auto& tr = t();
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(accountLine(a.brandName, 18, 600, KeloColor::text, content));
    column->addWidget(accountLine(a.storeName, 14, 400, KeloColor::secondaryText, content));

    auto* card = new AccountCard(content);
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 12, 16, 12);
    cardRow->setSpacing(12);
    cardRow->addWidget(avatarOf(a.avatar, 60, "assets/images/common/default.usr.png", card), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(accountLine(a.nickname, 16, 600, KeloColor::text, card));
    lines->addWidget(accountLine(a.mobile, 14, 400, KeloColor::secondaryText, card));
    // Kept as a member so that loginLine() returns exactly the text on the label.
    loginLine_ = tr.widgets.accountInfo.loginTime(a.loginStartTime);
    lines->addWidget(accountLine(loginLine_, 13, 400, KeloColor::message, card));
    if (a.shiftOpen) lines->addWidget(accountLine(tr.widgets.accountInfo.startWorkTime(a.openTime), 13, 400, KeloColor::message, card));
    lines->addStretch(1);
    cardRow->addLayout(lines, 1);
    column->addWidget(card, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // Must cover the same cases as the branches that create second_. The content is 360 - 20 - 20
    // = 320 wide: one button fills it, while two of 154 take 308 and leave a gap of 12 to the
    // stretch.
    const bool second = a.shiftOpen || a.shiftsInUse;
    back_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.common.back, .size = {second ? 154 : 320, 44}},
                           content);
    connect(back_, &KeloButton::tapped, this, [this] { KeloNavigator::pop(this); });
    buttons->addWidget(back_);
    // Tested first because shiftsInUse is also true while a shift is open; the other way round, an
    // open shift would be offered a start instead of a handover.
    if (a.shiftOpen) {
        second_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.widgets.accountInfo.handover, .size = {154, 44}},
                                 content);
        connect(second_, &KeloButton::tapped, this, [this] { pushHandover(this); });
    } else if (a.shiftsInUse) {
        second_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.widgets.accountInfo.startWork, .size = {154, 44}},
                                 content);
        connect(second_, &KeloButton::tapped, this, [this] {
            // Looked up before the pop, while this dialog is still in place. The start-work dialog
            // is then opened over that page and not over the closing dialog.
            const QWidget* page = KeloRouteStack::of(this);
            KeloNavigator::pop(this);
            showStartWorkDialog(page);
        });
    }
    if (second_) {
        buttons->addStretch(1);
        buttons->addWidget(second_);
    }
    column->addLayout(buttons);
    setChild(content);
}

LogoutDialog::LogoutDialog(const AccountSnapshot& a, QWidget* parent) : KeloDialogLayout(360, 311, nullptr, parent) {
    setObjectName(QStringLiteral("LogoutDialog"));
    const auto& tr = t();
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(8);
    column->addWidget(accountLine(a.brandName, 18, 600, KeloColor::text, content));
    column->addWidget(accountLine(a.storeName, 14, 400, KeloColor::secondaryText, content));

    auto* card = new AccountCard(content);
    // The fixed size has room for the optional start-of-work line, so unlike AccountInfoDialog
    // this dialog keeps one height; the stretch below the times takes up what is left.
    card->setFixedSize(320, 143);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(4, 12, 4, 12);
    cardColumn->setSpacing(8);
    auto* who = new QHBoxLayout;
    who->setContentsMargins(12, 0, 12, 0);
    who->setSpacing(12);
    who->addWidget(avatarOf(a.avatar, 56, "assets/images/common/default.admin.png", card));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(accountLine(a.nickname, 16, 600, KeloColor::text, card));
    names->addWidget(accountLine(a.mobile, 14, 400, KeloColor::secondaryText, card));
    who->addLayout(names, 1);
    cardColumn->addLayout(who);
    // 312 is the card's 320 less its side margins of 4 each. The rows add 12 to those margins, so
    // their text starts 16 in.
    cardColumn->addWidget(new KeloDottedLine(312, card), 0, Qt::AlignHCenter);
    // Works on a copy, as the snapshot is const. Only the sign-in time gets slashes; the
    // start-of-work time is passed on as it is.
    QString signIn = a.loginStartTime;
    signIn.replace(u'-', u'/');
    loginLine_ = tr.widgets.accountInfo.loginTime(signIn);
    auto* times = new QVBoxLayout;
    times->setContentsMargins(12, 0, 12, 0);
    times->setSpacing(2);
    times->addWidget(accountLine(loginLine_, 13, 400, KeloColor::message, card));
    if (a.shiftOpen) times->addWidget(accountLine(tr.widgets.accountInfo.startWorkTime(a.openTime), 13, 400, KeloColor::message, card));
    cardColumn->addLayout(times);
    cardColumn->addStretch(1);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    logout_ = new KeloButton(
        {.type = KeloButtonType::outline, .text = tr.widgets.accountInfo.logout, .size = {a.shiftsInUse ? 154 : 320, 44}},
        content);
    connect(logout_, &KeloButton::tapped, this, [this] {
        // Found through this dialog, so it has to be read before the pop. If there is none, the
        // tap only closes the dialog.
        ProviderScope* scope = ProviderScope::of(this);
        KeloNavigator::pop(this);
        // The sign-out runs after the dialog has closed; a refusal leaves
        // everything as it was (the client has shown its toast).
        if (scope) (void)scope->read(globalNotifierRiver)->logout();
    });
    buttons->addWidget(logout_);
    // Offered whenever the store works with shifts, even with none open, where AccountInfoDialog
    // would offer to start work. Otherwise handover_ stays null, and callers of handoverButton()
    // have to expect that.
    if (a.shiftsInUse) {
        handover_ = new KeloButton(
            {.type = KeloButtonType::primary, .text = tr.widgets.accountInfo.handover, .size = {154, 44}}, content);
        connect(handover_, &KeloButton::tapped, this, [this] { pushHandover(this); });
        buttons->addStretch(1);
        buttons->addWidget(handover_);
    }
    column->addLayout(buttons);
    setChild(content);
}

// The snapshot is read at the moment of the call, so reopening the dialog is what brings newer
// data.
void showAccountInfoDialog(const QWidget* context) {
    KeloNavigator::showDialog(context, new AccountInfoDialog(AccountSnapshot::read(ProviderScope::of(context))),
                              {.barrierDismissible = true});
}

void showLogoutDialog(const QWidget* context) {
    // Checked before anything is built. The refusal lasts until the earlier dialog object is
    // destroyed, not merely until it is hidden.
    if (openLogout()) return;
    auto* dialog = new LogoutDialog(AccountSnapshot::read(ProviderScope::of(context)));
    // Recorded before showDialog(), so a request that comes in while the dialog is being shown is
    // refused as well.
    openLogout() = dialog;
    KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_account_info.cpp"
