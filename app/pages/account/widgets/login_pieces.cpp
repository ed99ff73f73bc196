/*
 * Implements three pieces of the account cards that report taps and leave decisions to their
 * owner. The method switch and the acceptance box emit the wanted value and change only when the
 * owner calls setMethod() or setAccepted(). The agreement links and the support link act on their
 * own, opening a page or a dialog, while the registration link just forwards its tap. Texts are
 * filled in by bindTexts() callbacks, which also redo the layout that depends on their length.
 */
#include "pages/account/widgets/login_pieces.h"

#include "i18n/translations.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/webview/out_page_route.h"
#include "router/navigator.h"
#include "widgets/business/kelo_dialog_contact_us.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

#include <algorithm>

#ifndef KELO_WEBSITE_BASE
// Must be a quoted string literal without a slash at the end: the two page functions join it at
// compile time to paths that begin with one.
#define KELO_WEBSITE_BASE "https://www.kelo-pos.example"
#endif

namespace kelo {

namespace {

// The design values fit together: the password bar's 72 plus the gap of 32 gives the SMS label's x
// of 104, and 104 plus its width of 90 gives the total of 194.
constexpr QSize kLoginSwitchSize{194, 36};
constexpr int kLoginSwitchBar = 2;
constexpr int kLoginSwitchSlideMs = 200;
// Where the bar sits under each label: x and width.
constexpr QPoint kLoginSwitchPasswordBar{0, 72};
constexpr QPoint kLoginSwitchSmsBar{104, 90};
constexpr int kLoginSwitchMinGap = 32;
constexpr int kLoginPactLine = 22;
constexpr int kLoginPactBoxGap = 6;
constexpr qreal kLoginSwitchFontSize = 18;

// Does nothing when there is no navigator or it has no state yet, so an early tap is dropped, not
// queued.
void openOutPage(const QUrl& url, const QString& title) {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState())
        nav->pushNamed(outPageRoute(), outPageArguments(url.toString(), title));
}

}  // namespace

// ---- LoginPwdAndSmsSwitch

LoginPwdAndSmsSwitch::LoginPwdAndSmsSwitch(LoginMethod method, QWidget* parent)
    : QWidget(parent),
      method_(method),
      password_(new AccountLink(QString(), kLoginSwitchFontSize, this)),
      sms_(new AccountLink(QString(), kLoginSwitchFontSize, this)),
      bar_(new QWidget(this)),
      slide_(new QPropertyAnimation(bar_, "geometry", this)) {
    setFixedSize(kLoginSwitchSize);
    password_->setObjectName(QStringLiteral("passwordMethod"));
    sms_->setObjectName(QStringLiteral("smsMethod"));
    bar_->setAutoFillBackground(true);
    QPalette pal = bar_->palette();
    pal.setColor(QPalette::Window, KeloColor::accent);
    bar_->setPalette(pal);
    slide_->setDuration(kLoginSwitchSlideMs);
    // A tap only asks: method_ and the bar stay as they are until the owner answers with
    // setMethod().
    connect(password_, &KeloTapArea::tapped, this, [this] { emit changed(LoginMethod::password); });
    connect(sms_, &KeloTapArea::tapped, this, [this] { emit changed(LoginMethod::sms); });
    bindTexts(this, [this](const Translations& tr) {
        password_->setText(tr.account.login.passwordLogin);
        sms_->setText(tr.account.login.smsLogin);
        // New texts can change the label widths, so the places are worked out again; the bar jumps
        // there, since the method did not change.
        restyle(false);
    });
}

void LoginPwdAndSmsSwitch::setMethod(LoginMethod method) {
    // Setting the current method again must not restart the slide, as a tap on the current label
    // also emits changed().
    if (method_ == method) return;
    method_ = method;
    restyle(true);
}

// Where each label and its bar sit: the design's places, widened (and the
// second label moved on) when a label is longer, as English ones are.
std::pair<QPoint, QPoint> LoginPwdAndSmsSwitch::places() const {
    // Both labels are measured at weight 600, the weight of the current one, so the places do not
    // shift when the method changes.
    const QFont font = KeloTheme::font(kLoginSwitchFontSize, 600);
    QPoint pwd = kLoginSwitchPasswordBar;
    pwd.setY(std::max(pwd.y(), keloTextWidth(font, password_->text())));
    QPoint sms = kLoginSwitchSmsBar;
    // In these points x is the left edge and y the width. A password label 100 wide moves the SMS
    // label to 0 + 100 + 32 = 132; one of 72 or less leaves it at 104.
    sms.setX(std::max(sms.x(), pwd.x() + pwd.y() + kLoginSwitchMinGap));
    sms.setY(std::max(sms.y(), keloTextWidth(font, sms_->text())));
    return {pwd, sms};
}

QRect LoginPwdAndSmsSwitch::barTarget() const {
    const auto [pwd, sms] = places();
    const QPoint xw = method_ == LoginMethod::password ? pwd : sms;
    // The y of the chosen point is used as the bar's width. The bar lies on the bottom edge, at 36
    // - 2 = 34.
    return QRect(xw.x(), height() - kLoginSwitchBar, xw.y(), kLoginSwitchBar);
}

void LoginPwdAndSmsSwitch::restyle(bool animate) {
    const bool pwd = method_ == LoginMethod::password;
    for (auto [link, current] : {std::pair{password_, pwd}, std::pair{sms_, !pwd}}) {
        link->setColor(current ? KeloColor::accent : KeloColor::secondaryText);
        link->setWeight(current ? 600 : 400);
    }
    // The labels start where their bars start.
    const auto [pwdPlace, smsPlace] = places();
    // The widget grows with its labels but never drops below the design width: an SMS label at 132
    // and 90 wide needs 222 instead of 194.
    setFixedSize(std::max(kLoginSwitchSize.width(), smsPlace.x() + smsPlace.y()), kLoginSwitchSize.height());
    const int labelHeight = height() - kLoginSwitchBar - 4;
    password_->setGeometry(pwdPlace.x(), 0, pwdPlace.y(), labelHeight);
    sms_->setGeometry(smsPlace.x(), 0, smsPlace.y(), labelHeight);
    // A running slide would go on writing the bar's geometry over the new place, so it ends before
    // either branch.
    slide_->stop();
    if (animate && isVisible()) {
        // The slide begins where the bar is now, so a second switch during a slide turns back
        // without a jump.
        slide_->setStartValue(bar_->geometry());
        slide_->setEndValue(barTarget());
        slide_->start();
    } else {
        bar_->setGeometry(barTarget());
    }
}

// ---- LoginPact

QUrl agreementPageUrl() { return QUrl(QStringLiteral(KELO_WEBSITE_BASE "/agreement.html")); }
QUrl privacyPageUrl() { return QUrl(QStringLiteral(KELO_WEBSITE_BASE "/privacy.html")); }

LoginPact::LoginPact(QWidget* parent, bool withAcceptBox)
    : QWidget(parent),
      lead_(accountLabel(14, KeloColor::message, 400, this)),
      agreement_(new AccountLink(QString(), 14, this)),
      and_(accountLabel(14, KeloColor::message, 400, this)),
      privacy_(new AccountLink(QString(), 14, this)) {
    // One line of 22; a line that does not fit (English) goes on below
    // instead of losing its words.
    setMinimumHeight(kLoginPactLine);
    // The height depends on how many lines the texts wrap to, so the parent's layout has to ask
    // for it by width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    agreement_->setObjectName(QStringLiteral("agreementLink"));
    privacy_->setObjectName(QStringLiteral("privacyLink"));
    auto* row = new KeloFlowLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (withAcceptBox) {
        accept_ = new KeloCheckbox({}, this);
        accept_->setObjectName(QStringLiteral("acceptBox"));
        // The box and its 6 of space before the text.
        auto* boxCell = new QWidget(this);
        auto* boxRow = new QHBoxLayout(boxCell);
        boxRow->setContentsMargins(0, 0, kLoginPactBoxGap, 0);
        boxRow->addWidget(accept_);
        boxCell->setFixedHeight(kLoginPactLine);
        row->addWidget(boxCell);
        connect(accept_, &KeloCheckbox::changed, this, &LoginPact::accepted);
    }
    // Each piece is exactly one line high, so wrapped lines stay 22 apart and the box lines up
    // with the text.
    for (QLabel* l : {lead_, and_}) l->setFixedHeight(kLoginPactLine);
    for (AccountLink* l : {agreement_, privacy_}) l->setFixedHeight(kLoginPactLine);
    for (QWidget* w : {static_cast<QWidget*>(lead_), static_cast<QWidget*>(agreement_), static_cast<QWidget*>(and_),
                       static_cast<QWidget*>(privacy_)})
        row->addWidget(w);
    connect(agreement_, &KeloTapArea::tapped, this, [this] { openOutPage(agreementPageUrl(), agreement_->text()); });
    connect(privacy_, &KeloTapArea::tapped, this, [this] { openOutPage(privacyPageUrl(), privacy_->text()); });
    bindTexts(this, [this, row](const Translations& tr) {
        // With the box the line states an acceptance the user has to give; without it, signing in
        // counts as agreeing.
        lead_->setText(accept_ ? tr.account.login.readAndAgree : tr.account.login.loginMeansAgree);
        agreement_->setText(tr.account.login.userAgreement);
        and_->setText(tr.account.login.and_);
        privacy_->setText(tr.account.login.privacyStatement);
        // The Chinese texts join directly; the English words need a space between them.
        row->setSpacings(LocaleSettings::instance().currentLocale() == AppLocale::en ? 4 : 0, 0);
        // Other texts may wrap to another number of lines, so the parent's layout must ask for the
        // height again.
        updateGeometry();
    });
}

void LoginPact::setAccepted(bool accepted) {
    // Does nothing on a line built without the box.
    if (accept_) accept_->setChecked(accepted);
}

void LoginPact::mousePressEvent(QMouseEvent* event) {
    // With a box the press stops here; without one, QWidget ignores it and it goes on to the
    // parent.
    if (accept_) event->accept();
    else QWidget::mousePressEvent(event);
}

void LoginPact::mouseReleaseEvent(QMouseEvent* event) {
    // A click on the lead label propagates up to this widget, with its position in the coordinates
    // lead_->geometry() uses. The emitted value is the opposite of the box's state, and the box
    // itself is left for the owner to set.
    QWidget::mouseReleaseEvent(event);
    // The lead text belongs to the box.
    if (accept_ && event->button() == Qt::LeftButton && lead_->geometry().contains(event->position().toPoint()))
        emit accepted(!accept_->isChecked());
}

// Joined in display order; the gap between the English pieces is layout spacing and does not
// appear here.
QString LoginPact::text() const { return lead_->text() + agreement_->text() + and_->text() + privacy_->text(); }

// ---- LoginRegisterAndContact

LoginRegisterAndContact::LoginRegisterAndContact(QWidget* parent)
    : QWidget(parent), contact_(new AccountLink(QString(), 14, this)), register_(new AccountLink(QString(), 14, this)) {
    contact_->setObjectName(QStringLiteral("contactLink"));
    register_->setObjectName(QStringLiteral("registerLink"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Equal stretches at both ends keep the links and their divider centred as a group.
    row->addStretch(1);
    row->addSpacing(16);
    row->addWidget(contact_);
    row->addSpacing(16);
    auto* divider = accountLabel(14, KeloColor::fieldBorder, 400, this);
    divider->setText(QStringLiteral("|"));
    row->addWidget(divider);
    row->addSpacing(16);
    row->addWidget(register_);
    row->addSpacing(16);
    row->addStretch(1);
    connect(contact_, &KeloTapArea::tapped, this, [this] { showKeloDialogContactUs(this); });
    // Only forwarded: changing the card is up to whoever listens.
    connect(register_, &KeloTapArea::tapped, this, &LoginRegisterAndContact::registerTapped);
    bindTexts(this, [this](const Translations& tr) {
        contact_->setText(tr.account.login.contactUs);
        register_->setText(tr.account.register_.title);
    });
}

}  // namespace kelo

#include "moc_login_pieces.cpp"
