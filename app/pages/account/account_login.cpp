#include "pages/account/account_login.h"

#include "i18n/app_locale_service.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "i18n/widgets/language_switcher.h"
#include "pages/account/account_notifier.h"
#include "pages/account/session/account_session.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/widgets/brand_card.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/pwdset_card.h"
#include "pages/account/widgets/register_card.h"
#include "provider/providers.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>
#include <QTimer>

#include <algorithm>

namespace kelo {

namespace {

constexpr int kLoginLeftWidth = 480;
constexpr QSize kLoginWindowSize{1024, 700};
constexpr int kLoginCardSlideMs = 300;
constexpr int kLoginCardSlide = 30;
constexpr int kSloganTop = 184;
constexpr int kSloganHeight = 60;
constexpr int kSloganQuoteLeft = 36;
constexpr int kSloganQuoteSize = 64;
constexpr int kSloganEndQuoteRight = 104;
constexpr int kSloganQuoteGap = 4;

// The window leaves full screen and takes its normal size, centred on its display.
void loginWindowSizeInit(QWidget* window) {
    if (!window) return;
    window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    window->resize(kLoginWindowSize);
    if (QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(kLoginWindowSize.width() / 2, kLoginWindowSize.height() / 2));
    }
}

// The blue left panel: the slogan over the decorative pictures. A press drags the window.
class LoginLeft : public QWidget {
public:
    explicit LoginLeft(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("LoginLeft"));
        setFixedWidth(kLoginLeftWidth);
        slogan_ = new QLabel(this);
        slogan_->setTextFormat(Qt::PlainText);
        slogan_->setObjectName(QStringLiteral("slogan"));
        slogan_->setFont(KeloTheme::font(20));
        slogan_->setAlignment(Qt::AlignCenter);
        slogan_->setWordWrap(true);
        QPalette pal = slogan_->palette();
        pal.setColor(QPalette::WindowText, KeloColor::white);
        slogan_->setPalette(pal);
        bindTexts(this, [this](const Translations& tr) {
            slogan_->setText(tr.account.slogan);
            placeSlogan();
        });
        const char* names[] = {"logo", "dots", "quotation", "endquo", "circle", "man"};
        for (const char* name : names)
            pictures_.append(QImage(QStringLiteral(":/assets/images/login/%1.png").arg(QLatin1String(name))));
    }

protected:
    // The slogan keeps between the two quotation marks (36 + 64 on the left,
    // 104 from the right edge): a longer slogan (English) wraps there, centred
    // on the same line as a short one, instead of running into the pictures.
    void resizeEvent(QResizeEvent*) override { placeSlogan(); }
    void placeSlogan() {
        const int left = kSloganQuoteLeft + kSloganQuoteSize + kSloganQuoteGap;
        const int right = width() - kSloganEndQuoteRight - kSloganQuoteGap;
        const int w = std::max(0, right - left);
        const int h = std::max(kSloganHeight, slogan_->heightForWidth(w));
        slogan_->setGeometry(left, kSloganTop + kSloganHeight / 2 - h / 2, w, h);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), KeloColor::accent);
        // logo, dots, quotation, endquo, circle, man: where each sits.
        const QPoint at[] = {{40, 40},
                             {width() - 160, 96},
                             {kSloganQuoteLeft, 156},
                             {width() - kSloganEndQuoteRight, 248},
                             {width() - 260, height() - 300},
                             {(width() - 280) / 2, height() - 330}};
        for (qsizetype i = 0; i < pictures_.size(); ++i)
            if (!pictures_[i].isNull()) p.drawImage(at[i], pictures_[i]);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (QWindow* w = window()->windowHandle()) w->startSystemMove();
    }

private:
    QLabel* slogan_;
    QList<QImage> pictures_;
};

}  // namespace

AccountLogin::AccountLogin(bool /*flag*/, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountLogin"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    left_ = new LoginLeft(this);
    row->addWidget(left_);
    right_ = new QWidget(this);
    right_->setObjectName(QStringLiteral("LoginRight"));
    row->addWidget(right_, 1);
    // Messages belong to the card, never across the two panels.
    KeloOverlayLayer::setToastArea(this, right_);
}

AccountLogin::~AccountLogin() = default;

void AccountLogin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) return;
    opened_ = true;
    open();
}

void AccountLogin::open() {
    loginWindowSizeInit(window());
    const AccountSessionHooks& hooks = accountSessionHooks(this);
    ProviderScope* scope = ProviderScope::of(this);
    PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;

    shutdownTimer_ = new QTimer(this);
    shutdownTimer_->setSingleShot(true);
    connect(shutdownTimer_, &QTimer::timeout, this, &AccountLogin::shutdownPreviousSession);
    shutdownTimer_->start(hooks.shutdownDelay);
    if (hooks.clearWorkingState) hooks.clearWorkingState();
    accountClearSignIn(hooks, prefs);

    state_ = new AccountNotifier(prefs, this);
    connect(state_, &Notifier::changed, this, [this] {
        if (state_->cardKey() != cardKey_) showCard();
    });
    connect(state_, &AccountNotifier::signedIn, this, [this] {
        // The new session must not be closed by the old one's shut-downs:
        // this page's runs now, before the new session starts, and a
        // hand-over's is cancelled.
        shutdownPreviousSession();
        HandoverReqNew::cancelPendingShutdown();
    });

    closeBar_ = new WindowsTitleBarOnlyClose(right_);
    language_ = new LanguageSwitcher(right_);
    language_->show();
    // The chip's label follows the mode and the locale ("System Default"
    // runs longer than "跟随系统"): it is sized and placed again after either,
    // once it has taken its new label.
    const auto replace = [this] { QTimer::singleShot(0, this, &AccountLogin::placeOverlay); };
    connect(&AppLocaleService::instance(), &AppLocaleService::changed, this, replace);
    bindTexts(this, [replace](const Translations&) { replace(); });
    showCard();
}

void AccountLogin::shutdownPreviousSession() {
    if (shutDown_) return;
    shutDown_ = true;
    if (shutdownTimer_) shutdownTimer_->stop();
    const AccountSessionHooks& hooks = accountSessionHooks(this);
    if (hooks.shutdownSession) hooks.shutdownSession();
    if (hooks.printerLogout) hooks.printerLogout();
}

void AccountLogin::showCard() {
    cardKey_ = state_->cardKey();
    // The panel reloads the ids before it builds its card: the store card may
    // choose its single store as it is built.
    state_->accountNotifierInit();
    QWidget* next = nullptr;
    if (cardKey_ == QLatin1String(AccountCard::pwdSet)) next = new PwdSetCard(state_, right_);
    else if (cardKey_ == QLatin1String(AccountCard::brand)) next = new BrandChooseCard(state_, right_);
    else if (cardKey_ == QLatin1String(AccountCard::store)) next = new StoreChooseCard(state_, right_);
    else if (cardKey_ == QLatin1String(AccountCard::registerCard)) next = new RegisterCard(state_, right_);
    else next = new LoginCard(state_, right_);
    // Another card is another step of the sign-in: the old one leaves whole.
    next->setProperty(kKeloStepProperty, true);
    const bool animate = card_ != nullptr && isVisible();
    if (card_) {
        card_->hide();
        card_->deleteLater();
    }
    card_ = next;
    next->setGeometry(right_->rect());
    next->show();
    if (animate) {
        // A vertical shared-axis step: the new card rises into place as it fades in.
        auto* fade = new QGraphicsOpacityEffect(next);
        next->setGraphicsEffect(fade);
        auto* group = new QParallelAnimationGroup(next);
        auto* opacity = new QPropertyAnimation(fade, "opacity", group);
        opacity->setDuration(kLoginCardSlideMs);
        opacity->setStartValue(0.0);
        opacity->setEndValue(1.0);
        auto* rise = new QPropertyAnimation(next, "pos", group);
        rise->setDuration(kLoginCardSlideMs);
        rise->setStartValue(QPoint(0, kLoginCardSlide));
        rise->setEndValue(QPoint(0, 0));
        rise->setEasingCurve(QEasingCurve::OutCubic);
        connect(group, &QAbstractAnimation::finished, next, [next] { next->setGraphicsEffect(nullptr); });
        group->start(QAbstractAnimation::DeleteWhenStopped);
    }
    placeOverlay();
}

void AccountLogin::placeOverlay() {
    if (card_) card_->setGeometry(QRect(card_->pos(), right_->size()));
    if (!language_) return;
    const bool signInCard = cardKey_ == QLatin1String(AccountCard::login);
    closeBar_->setVisible(signInCard);
    closeBar_->move(right_->width() - closeBar_->width(), 0);
    closeBar_->raise();
    const QSize s = language_->sizeHint();
    const QPoint offset = signInCard ? QPoint(58, 56) : QPoint(24, 24);
    language_->setGeometry(right_->width() - offset.x() - s.width(), offset.y(), s.width(), s.height());
    language_->raise();
}

void AccountLogin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The right panel's size is known after the layout ran.
    QTimer::singleShot(0, this, &AccountLogin::placeOverlay);
}

}  // namespace kelo

#include "moc_account_login.cpp"
