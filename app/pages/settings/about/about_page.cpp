/*
 * Builds the settings' About page once and afterwards refreshes it in place. The constructor lays
 * out the headline and the scroll area and calls rebuild(), which runs build() the first time. The
 * first showEvent() fills the members from the provider scope and then from two chained requests,
 * calling rebuild() after each step. The members are thus the state, the widgets a copy of it, and
 * the tap handlers read the members too. A change of the shared unlock state also ends in
 * rebuild(), which adds or removes the Logs row.
 */
#include "pages/settings/about/about_page.h"

#include "i18n/translations.h"
#include "pages/account/widgets/login_pieces.h"
#include "pages/settings/dev_logs/dev_logs_page.h"
#include "pages/webview/out_page_route.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/device_id.h"
#include "widgets/business/kelo_version_and_update.h"
#include "widgets/business/state/app_update_check.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef KELO_WEBSITE_BASE
// Used when the build defines no other base; a replacement must be a string literal too, because
// QStringLiteral takes it below.
#define KELO_WEBSITE_BASE "https://www.kelo-pos.example"
#endif

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// A white row 60 high with the label at the left, the value at the right and a divider.
class AboutRow : public KeloTapArea {
public:
    // The row takes ownership of `value` through its layout; a null `value` leaves the label
    // alone. The label lets the mouse through so that a press on the text lands on the row.
    AboutRow(const QString& label, QWidget* value, bool tappable, QWidget* parent) : KeloTapArea(parent), tappable_(tappable) {
        setFixedHeight(60);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(20, 0, 20, 0);
        h->setSpacing(12);
        auto* text = keloLabel(label, 14, 400, KeloColor::text, this);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(text);
        h->addStretch(1);
        if (value) h->addWidget(value);
    }
    // The device id and Logs rows pass false, since a control inside them takes the tap instead.
    bool acceptsTap() const override { return tappable_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        // The divider covers the bottom pixel line, inset by 20 at both ends: in a row 400 wide it
        // runs from x 20 to 379 at y 59.
        p.fillRect(QRect(20, height() - 1, width() - 40, 1), KeloColor::separator);
    }

private:
    bool tappable_;
};

// Makes the right-hand part of a row. The box has no parent yet, so the caller has to put it into
// a layout. It is transparent to the mouse, children included, so the row behind it gets the tap.
// Empty text makes no label at all, which leaves just the arrow.
QWidget* aboutValue(const QString& text, const QColor& color, bool arrow) {
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    if (!text.isEmpty()) h->addWidget(keloLabel(text, 14, 400, color, box));
    if (arrow) h->addWidget(new KeloIconView(KeloIcon::arrowRight, 12, KeloColor::secondaryText, box));
    return box;
}

}  // namespace

AboutPage::AboutPage(StateNotifier<bool>* devLogsOpen, QWidget* parent) : QWidget(parent), open_(devLogsOpen) {
    setObjectName(u"AboutPage"_s);
    QPointer<AboutPage> self(this);
    // The callback holds a QPointer, so a text that arrives once the page is gone shows no toast.
    unlocker_ = new DevLogsUnlocker(devLogsOpen, [self](const QString& text) {
        if (self) KeloNavigator::showToast(self, text);
    }, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    headline_ = new KeloTapArea(this);
    headline_->setObjectName(u"AboutHeadline"_s);
    headline_->setFixedHeight(60);
    auto* hh = new QHBoxLayout(headline_);
    auto* title = keloLabel(t().settings.aboutUs.headline, 16, 600, KeloColor::text, headline_);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    hh->addWidget(title, 0, Qt::AlignCenter);
    // Each tap is passed on as it comes; no count is kept here.
    connect(headline_, &KeloTapArea::tapped, this, [this] { unlocker_->devLogsOpenMultiTap(); });
    column->addWidget(headline_);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* inner = new QWidget;
    rows_ = new QVBoxLayout(inner);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    if (open_) connect(open_, &Notifier::changed, this, &AboutPage::rebuild);
    // Stands in until a contact is known. It has to be set before rebuild(), which puts it into
    // the hotline text.
    phone_ = u"------------"_s;
    rebuild();
}

// Searches all descendants by object name, so controls inside a row are found as well. The result
// is null when nothing has that name, as with AboutLogs while the logs are locked.
QWidget* AboutPage::row(const QString& name) const { return findChild<QWidget*>(name); }

void AboutPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The loads are tried at the first show; the flag is set before anything else so that hiding
    // and showing the page again sends no second round of requests.
    if (loaded_) return;
    loaded_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    CustomerServiceInfoRp* contact = scope->read(customerServiceInfoRpProvider);
    // What the provider already holds is shown at once, before either request has answered.
    if (contact) {
        image_ = contact->state().image;
        phone_ = contact->state().phone;
    }
    deviceId_ = KeloDeviceId::getDeviceId();
    rebuild();
    // The update check answers later, so the contact notifier is held weakly and tested again
    // before its request is made.
    QPointer<CustomerServiceInfoRp> info(contact);
    // The contact request starts once the update check has answered, whether that succeeded or
    // failed. A failed answer leaves the members as they were, so the page keeps showing the
    // earlier values.
    if (AppUpdateCheck* update = scope->read(appUpdateCheckProvider))
        update->checkNewVersion().then(this, [this, info](const Result<CheckNewVersionModel>& r) {
            if (r) {
                version_ = r->currentVersion;
                newVersion_ = r->version;
                downloadUrl_ = r->downloadUrl;
            }
            rebuild();
            if (!info) return;
            info->getCustomerInfo().then(this, [this](const Result<CustomerInfoModel>& c) {
                if (c) {
                    image_ = c->image;
                    phone_ = c->phone;
                }
                rebuild();
            });
        });
}

// Runs once, from the first rebuild(). It creates the widgets with blank or placeholder texts and
// keeps pointers to those that rebuild() fills in.
void AboutPage::build() {
    const auto& tr = t().settings.aboutUs;
    content_ = new QWidget;
    auto* v = new QVBoxLayout(content_);
    column_ = v;
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Appends a row at the end of the column, so the order of the calls fixes the indexes: website
    // 0, version 1, terms 2, device id 3. A null `act` connects nothing.
    auto add = [&](const QString& name, const QString& label, QWidget* value, bool tappable, void (AboutPage::*act)()) {
        auto* r = new AboutRow(label, value, tappable, content_);
        r->setObjectName(name);
        if (act) connect(r, &KeloTapArea::tapped, this, act);
        v->addWidget(r);
        return r;
    };
    add(u"AboutWebsite"_s, tr.officialSite, aboutValue(QStringLiteral(KELO_WEBSITE_BASE), KeloColor::accent, true), true,
        &AboutPage::tapWebsite);
    auto* version = new QWidget;
    version->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* vh = new QHBoxLayout(version);
    vh->setContentsMargins(0, 0, 0, 0);
    vh->setSpacing(0);
    badge_ = new KeloNewBadge({36, 16}, version);
    vh->addWidget(badge_);
    // The text must not be empty here: aboutValue() would then make no label, findChild() would
    // return null and rebuild() would write through it.
    QWidget* versionValue = aboutValue(u"  V"_s, KeloColor::text, true);
    versionText_ = versionValue->findChild<QLabel*>();
    vh->addWidget(versionValue);
    add(u"AboutVersion"_s, tr.version, version, true, &AboutPage::tapVersion);
    add(u"AboutTerms"_s, tr.serviceAgreement, aboutValue(QString(), KeloColor::text, true), true, &AboutPage::tapTerms);
    // This area inside the row takes the tap, so unlike the other values it stays open to the
    // mouse, while its text and icon let presses through to it.
    auto* copy = new KeloTapArea;
    copy->setObjectName(u"AboutDeviceIdCopy"_s);
    copy->setMinimumHeight(44);
    auto* ch = new QHBoxLayout(copy);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->setSpacing(6);
    deviceIdText_ = keloLabel(QString(), 14, 400, KeloColor::text, copy);
    deviceIdText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    ch->addWidget(deviceIdText_);
    auto* icon = new KeloIconView(KeloIcon::copy, 16, KeloColor::accent, copy);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    ch->addWidget(icon);
    connect(copy, &KeloTapArea::tapped, this, &AboutPage::copyDeviceId);
    add(u"AboutDeviceId"_s, tr.deviceId, copy, false, nullptr);
    v->addSpacing(40);
    // Holds the image's place in the column, so rebuild() can swap the image without knowing its
    // index.
    qrBox_ = new QVBoxLayout;
    qrBox_->setContentsMargins(0, 0, 0, 0);
    v->addLayout(qrBox_);
    v->addSpacing(20);
    auto* hint = keloLabel(tr.customerServiceQr, 14, 400, KeloColor::secondaryText, content_);
    hint->setAlignment(Qt::AlignCenter);
    v->addWidget(hint);
    v->addSpacing(30);
    phoneText_ = keloLabel(QString(), 20, 600, KeloColor::text, content_);
    phoneText_->setAlignment(Qt::AlignCenter);
    v->addWidget(phoneText_);
    v->addSpacing(40);
    v->addStretch(1);
    rows_->addWidget(content_);
}

// Copies the members into the widgets; callers set the members first. Rows that already exist are
// kept.
void AboutPage::rebuild() {
    if (!content_) build();
    const auto& tr = t().settings.aboutUs;
    badge_->setVisible(!newVersion_.isEmpty());
    versionText_->setText(u"  V"_s + version_);
    deviceIdText_->setText(deviceId_);
    phoneText_->setText(tr.hotline(phone_));
    // The image shows only its address: made anew when that changes.
    if (!qr_ || qrShown_ != image_) {
        if (qr_) {
            // deleteLater() leaves the old image in the layout until the event loop runs; hidden,
            // it takes no room beside the new one.
            qr_->hide();
            qr_->deleteLater();
        }
        qrShown_ = image_;
        qr_ = new KeloImage({.thumb = image_, .width = 160, .height = 160, .fit = KeloBoxFit::cover, .exactSize = true}, content_);
        qr_->setObjectName(u"AboutQr"_s);
        qrBox_->addWidget(qr_, 0, Qt::AlignHCenter);
    }
    const bool logs = open_ && open_->state();
    if (logs && !logsRow_) {
        auto* toggle = new KeloSwitch({.value = true});
        toggle->setObjectName(u"AboutLogsSwitch"_s);
        // The switch starts on, so any change of it means locking and its new value is ignored.
        connect(toggle, &KeloSwitch::changed, this, [this](bool) { unlocker_->set(false); });
        logsRow_ = new AboutRow(tr.logs, toggle, false, content_);
        logsRow_->setObjectName(u"AboutLogs"_s);
        // Index 4 is right below the device id row, which has index 3, and above the spacing that
        // precedes the image.
        column_->insertWidget(4, logsRow_);
    } else if (!logs && logsRow_) {
        // Later: the row's own switch may be what locked the logs.
        logsRow_->hide();
        // The name is cleared so that row() no longer finds the row awaiting deletion. Resetting
        // the pointer lets a new unlock make a fresh row before the old one is gone.
        logsRow_->setObjectName(QString());
        logsRow_->deleteLater();
        logsRow_ = nullptr;
    }
}

void AboutPage::tapVersion() {
    // The updater opens only with a download address.
    if (!downloadUrl_.isEmpty()) newVersionGet(this, newVersion_, downloadUrl_);
}

void AboutPage::tapWebsite() { QDesktopServices::openUrl(QUrl(QStringLiteral(KELO_WEBSITE_BASE))); }

void AboutPage::tapTerms() {
    // Without a navigator that has a state, the tap does nothing.
    if (Navigator* nav = Global::navigator(); nav && nav->hasState())
        nav->pushNamed(outPageRoute(), outPageArguments(agreementPageUrl().toString(), t().settings.aboutUs.serviceAgreementTitle));
}

void AboutPage::copyDeviceId() { KeloClipboard::copy(this, deviceId_, t().settings.aboutUs.copySuccess); }

}  // namespace kelo

#include "moc_about_page.cpp"
