/*
 * Shows the state of the link in two places: an entry whose style and caption follow it, and a
 * dialog that adds the addresses or an error text. Each has a rebuild() that reads the whole state
 * afresh, on the notifier's changed signal and on a language change. They differ in the lookup:
 * the entry's rebuild() peeks and leaves the first real read to watch(), while the dialog reads
 * outright.
 */
#include "widgets/business/network_checker.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "widgets/business/state/network_status.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace kelo {

namespace {

const QColor kOnlineCircle{0xDA, 0xDE, 0xFF};
const QColor kOfflineCircle{0xC9, 0xCD, 0xD4};

// Reading may start the link's first check, so the entry calls this from watch() alone. Null
// without a scope.
NetworkNotifier* networkOf(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(networkProvider) : nullptr;
}

// The status if it is already known: the entry's build does not start the
// first check of the link (the observer's backend, the interface lists).
NetworkNotifier* knownNetworkOf(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->peek(networkProvider) : nullptr;
}


// online is a plain field, so whoever sets it must call update() as well. The glyph of 65 sits
// centred in the 100 wide circle, 17.5 from each edge.
class NetworkCircle : public QWidget {
public:
    explicit NetworkCircle(QWidget* parent) : QWidget(parent) { setFixedSize(100, 100); }
    bool online = true;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(online ? kOnlineCircle : kOfflineCircle);
        p.drawEllipse(rect());
        const qreal s = 65;
        paintKeloGlyph(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), online ? KeloIcon::wifiOn : KeloIcon::wifiOff,
                       online ? KeloColor::accent : KeloColor::secondaryText);
    }
};

}  // namespace

// Two routes lead to watch(): the zero timer when the status is already known, and otherwise the
// first paint. Either may come first, and watch() sorts out the overlap.
NetworkCheckerWidget::NetworkCheckerWidget(QWidget* parent)
    : CsInletButton(KeloIcon::wifi, QStringLiteral("light"), t().widgets.inletButtons.connected, parent) {
    setObjectName(QStringLiteral("NetworkCheckerWidget"));
    connect(this, &KeloTapArea::tapped, this, [this] {
        KeloNavigator::showDialog(this, new NetworkInfoDialog, {.barrierDismissible = true});
    });
    // A status already known is followed at once; else from the entry's
    // first frame (paintEvent).
    QTimer::singleShot(0, this, [this] {
        if (knownNetworkOf(this)) watch();
    });
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// The first read of the status starts the link's first check (the observer's
// interface lists, some milliseconds): a turn after the entry's first frame,
// so the page that holds the entry is built and painted without it.
void NetworkCheckerWidget::paintEvent(QPaintEvent* event) {
    CsInletButton::paintEvent(event);
    // Once the status is followed, repaints schedule nothing more.
    if (watching_) return;
    QTimer::singleShot(5, Qt::PreciseTimer, this, &NetworkCheckerWidget::watch);
}

void NetworkCheckerWidget::watch() {
    // Several paints within the 5 ms each queue a call, and the zero timer may add its own. The
    // first sets the flag and the rest return here, so changed is connected once and rebuild()
    // does not run several times per change.
    if (std::exchange(watching_, true)) return;
    if (NetworkNotifier* net = networkOf(this)) connect(net, &Notifier::changed, this, &NetworkCheckerWidget::rebuild);
    // Connecting replays nothing, so the state as it stands now has to be read here.
    rebuild();
}

// Peeks because a language change can call this before watch() has run, and a read would start the
// check too early. Until the status is known the entry counts as online, so it does not flash the
// disconnected look while the page opens.
void NetworkCheckerWidget::rebuild() {
    NetworkNotifier* net = knownNetworkOf(this);
    const bool online = !net || net->state().networkType == KeloNetworkType::online;
    setType(online ? QStringLiteral("light") : QStringLiteral("disabled"));
    setCaption(online ? t().widgets.inletButtons.connected : t().widgets.inletButtons.disconnected);
}

// The labels and the button are made without text; rebuild() fills them all, so one function
// covers both a change of the link and a change of language.
NetworkInfoDialog::NetworkInfoDialog(QWidget* parent) : KeloDialogLayout(360, 358, nullptr, parent) {
    setObjectName(QStringLiteral("networkInfoDialog"));
    setPadding(QMargins(20, 30, 20, 10));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_ = new KeloElidedLabel(QString(), KeloTheme::font(18, 600), KeloColor::text, content);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    circle_ = new NetworkCircle(content);
    column->addWidget(circle_, 0, Qt::AlignHCenter);
    state_ = new KeloElidedLabel(QString(), KeloTheme::font(16, 600), KeloColor::text, content);
    state_->setAlignment(Qt::AlignCenter);
    column->addWidget(state_);
    // One line, cut with an ellipsis when the addresses do not fit.
    detail_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, content);
    detail_->setAlignment(Qt::AlignCenter);
    column->addWidget(detail_);
    column->addStretch(1);
    back_ = new KeloButton({.type = KeloButtonType::outline, .text = QString(), .size = {320, 44}}, content);
    connect(back_, &KeloButton::tapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(back_, 0, Qt::AlignHCenter);
    setChild(content);
    // The entry creates the dialog without a parent, so the scope is looked up a turn later, when
    // showDialog() has been called with it. The connection comes first and the rebuild then picks
    // up the current state.
    QTimer::singleShot(0, this, [this] {
        if (NetworkNotifier* net = networkOf(this)) connect(net, &Notifier::changed, this, &NetworkInfoDialog::rebuild);
        rebuild();
    });
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

QString NetworkInfoDialog::stateText() const { return state_->text(); }
QString NetworkInfoDialog::detailText() const { return detail_->text(); }

// Without a scope a default NetworkStatus stands in, so the texts are still set.
void NetworkInfoDialog::rebuild() {
    const auto& tr = t().widgets.networkChecker;
    NetworkNotifier* net = networkOf(this);
    const NetworkStatus status = net ? net->state() : NetworkStatus{};
    const bool online = status.networkType == KeloNetworkType::online;
    title_->setText(tr.title);
    // The header knows circle_ as a plain QWidget because NetworkCircle is local to this source
    // file. The cast holds as long as the constructor puts nothing but a NetworkCircle there.
    static_cast<NetworkCircle*>(circle_)->online = online;
    circle_->update();
    state_->setText(online ? tr.connected : tr.disconnected);
    // The addresses are listed while the link is up; otherwise the same line carries the error
    // text.
    detail_->setText(online ? tr.localServiceIp(joinedNetworkIps(status.ips)) : tr.networkError);
    back_->setText(t().common.back);
}

}  // namespace kelo

#include "moc_network_checker.cpp"
