/*
 * Builds the settings screen: a menu column on the left and one content page at a time on the
 * right. A tap travels from the entry's tapped signal through the menu's chosen signal to
 * Settings::choose, which either pushes the desk-number route or moves the highlight and swaps the
 * page. Pages are made by factories on each switch and the one left is deleted. The first show
 * event also starts a store fetch and ties the logs entry to the developer-logs flag, both from a
 * zero timer.
 */
#include "pages/settings/layout/settings_layout.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/about/about_page.h"
#include "pages/settings/cash/settings_cash.h"
#include "pages/settings/dev_logs/dev_logs_page.h"
#include "pages/settings/display/settings_display.h"
#include "pages/settings/hardware/settings_hardware.h"
#include "pages/settings/layout/dev_logs_open.h"
#include "pages/settings/payment/settings_payment.h"
#include "pages/settings/store_info/settings_store_info.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/preference_store.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QString kSettingsPageRoute = u"/settings"_s;
const QString kDeskNumberRoute = u"/desk/desk-number"_s;
const QColor kSelectedFill{0xEE, 0xF0, 0xFE};

QString entryLabel(SettingsPageType type) {
    const auto& tr = t().settings.layout.tabs;
    switch (type) {
    case SettingsPageType::storeInfo: return tr.storeInfo;
    case SettingsPageType::cash: return tr.cash;
    case SettingsPageType::deskNo: return tr.deskNo;
    case SettingsPageType::hardware: return tr.hardware;
    case SettingsPageType::payment: return tr.payment;
    case SettingsPageType::display: return tr.display;
    case SettingsPageType::aboutUs: return tr.aboutUs;
    case SettingsPageType::logs: return tr.logs;
    }
    // Reached only by a value that matches no enumerator. With no default case above, a compiler
    // can warn here when a page type is added.
    return {};
}

}  // namespace

SettingsMenuEntry::SettingsMenuEntry(SettingsPageType type, const QString& label, bool selected, QWidget* parent)
    : QWidget(parent), type_(type), selected_(selected) {
    setObjectName(u"SettingsMenuEntry"_s);
    setFixedSize(150, 50);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 8, 0);
    label_ = keloLabel(label, 16, selected ? 600 : 400, KeloColor::text, this);
    row->addWidget(label_);
}

QString SettingsMenuEntry::label() const { return label_->text(); }

// Hides QWidget::show() for calls made on this type. The text is set on each call because the
// language may have changed; font and repaint follow only when the chosen look flips.
void SettingsMenuEntry::show(const QString& label, bool selected) {
    label_->setText(label);
    if (selected_ == selected) return;
    selected_ = selected;
    label_->setFont(KeloTheme::font(16, selected ? 600 : 400));
    update();
}

void SettingsMenuEntry::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kSelectedFill);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

void SettingsMenuEntry::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void SettingsMenuEntry::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    // A left press on this entry and a left release inside its bounds make a tap; a release
    // outside cancels it.
    if (pressed_ && inside && event->button() == Qt::LeftButton) tap();
    // Written after the tapped slots have run, so no slot may delete the entry at once.
    pressed_ = false;
}

SettingsSubMenu::SettingsSubMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SettingsSubMenu"_s);
    setFixedWidth(170);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    heading_ = keloLabel(QString(), 16, 700, KeloColor::text, this);
    heading_->setFixedHeight(60);
    heading_->setContentsMargins(26, 0, 0, 0);
    outer->addWidget(heading_);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(4);
    column->setAlignment(Qt::AlignTop);
    items_ = new KeloKeyedChildren(column, this);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    outer->addWidget(scroll, 1);
    // Comes last because refresh() uses both heading_ and items_. The constructor adds no entries
    // of its own; they are made in refresh().
    bindTexts(this, [this](const Translations&) { refresh(); });
}

QList<SettingsPageType> SettingsSubMenu::entries() const {
    QList<SettingsPageType> out{SettingsPageType::storeInfo, SettingsPageType::cash,    SettingsPageType::deskNo,
                                SettingsPageType::hardware,  SettingsPageType::payment, SettingsPageType::display,
                                SettingsPageType::aboutUs};
    if (logsShown_) out.append(SettingsPageType::logs);
    return out;
}

QStringList SettingsSubMenu::labels() const {
    QStringList out;
    for (QWidget* e : items_->children()) out.append(static_cast<SettingsMenuEntry*>(e)->label());
    return out;
}

SettingsMenuEntry* SettingsSubMenu::entry(SettingsPageType type) const {
    return static_cast<SettingsMenuEntry*>(items_->child(QString::number(int(type))));
}

void SettingsSubMenu::setCurrent(SettingsPageType type) {
    if (current_ == type) return;
    current_ = type;
    refresh();
}

void SettingsSubMenu::setLogsShown(bool shown) {
    if (logsShown_ == shown) return;
    logsShown_ = shown;
    refresh();
}

void SettingsSubMenu::refresh() {
    heading_->setText(t().settings.layout.menuTitle);
    const QList<SettingsPageType> types = entries();
    QStringList keys;
    for (SettingsPageType type : types) keys.append(QString::number(int(type)));
    // The first callback makes a widget for a new key, the second updates a kept one. Both look up
    // types by position: index 3 is hardware, whose key is also "3". Since types is a local
    // captured by reference, the callbacks must not outlive this call.
    items_->update(
        keys,
        [this, &types](int i) {
            auto* e = new SettingsMenuEntry(types[i], entryLabel(types[i]), types[i] == current_);
            connect(e, &SettingsMenuEntry::tapped, this, &SettingsSubMenu::chosen);
            return e;
        },
        [this, &types](QWidget* w, int i) { static_cast<SettingsMenuEntry*>(w)->show(entryLabel(types[i]), types[i] == current_); });
}

Settings::Settings(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Settings"_s);
    // deskNo has no factory, as choose() turns it into a route push before showPage() is reached.
    pages_ = {
        {SettingsPageType::storeInfo, [] { return new SettingsStoreInfo; }},
        {SettingsPageType::cash, [] { return new SettingsCash; }},
        {SettingsPageType::hardware, [] { return new SettingsHardware; }},
        {SettingsPageType::payment, [] { return new SettingsPayment; }},
        {SettingsPageType::display, [] { return new SettingsDisplay; }},
        {SettingsPageType::aboutUs,
         [this] {
             // Looked up when the about page is made; without a scope the page gets a null switch.
             ProviderScope* scope = ProviderScope::of(this);
             return new AboutPage(scope ? scope->read(devLogsOpenProvider) : nullptr);
         }},
        {SettingsPageType::logs, [] { return new DevLogsLayout; }},
    };
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    menu_ = new SettingsSubMenu(body);
    row->addWidget(menu_);
    stack_ = new QStackedWidget(body);
    stack_->setObjectName(u"SettingsContent"_s);
    row->addWidget(stack_, 1);
    connect(menu_, &SettingsSubMenu::chosen, this, &Settings::choose);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::pageGrey);
    scaffold_->setAppBar(new WindowsTitleBarContainer(kSettingsPageRoute));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    // Called directly because current_ already holds storeInfo, so choose() would return early and
    // leave the stack empty.
    showPage(SettingsPageType::storeInfo);
}

Settings::~Settings() = default;

void Settings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can repeat, for instance after a hide; the flag keeps the fetch and the
    // connection below to one each per Settings.
    if (started_) return;
    started_ = true;
    // The store is fetched again on every opening, so its page shows what the
    // back-end holds now; the logs entry follows the unlock.
    QTimer::singleShot(0, this, [this] {
        ProviderScope* scope = ProviderScope::of(this);
        if (!scope) return;
        const PreferenceStore* prefs = scope->read(sharedPreferencesProvider);
        // No preferences or no saved id gives 0, and the fetch goes out with that.
        const qint64 storeId = prefs ? prefs->getInt(u"KELO_STORE_ID"_s).value_or(0) : 0;
        scope->read(storeInfoRpProvider)->storeInfoGet(storeId);
        auto* logs = scope->read(devLogsOpenProvider);
        // Read once before connecting, since an unlock made earlier sends no further change
        // signal.
        menu_->setLogsShown(logs->state());
        connect(logs, &Notifier::changed, this, [this, logs] {
            menu_->setLogsShown(logs->state());
            // Locking the logs while their page is open moves to the about page, because the menu
            // no longer has an entry for it.
            if (!logs->state() && current_ == SettingsPageType::logs) choose(SettingsPageType::aboutUs);
        });
    });
}

void Settings::choose(SettingsPageType type) {
    // Returns before current_ is touched, so highlight and page are the same when the pushed route
    // is popped.
    if (type == SettingsPageType::deskNo) {
        if (Navigator* nav = Global::navigator()) nav->pushNamed(kDeskNumberRoute);
        return;
    }
    // A tap on the entry already chosen keeps the page and whatever was typed or scrolled in it.
    if (type == current_) return;
    current_ = type;
    menu_->setCurrent(type);
    showPage(type);
}

void Settings::showPage(SettingsPageType type) {
    auto it = pages_.find(type);
    if (it == pages_.end()) return;
    QWidget* next = it->second();
    stack_->addWidget(next);
    QPointer<QWidget> old = page_;
    page_ = next;
    PanelTransition::switchTo(stack_, next, Qt::Vertical);
    // The new page is in the stack and switched to before the old one leaves. The guarded pointer
    // covers an old page that is already gone. The delete is immediate, so work in a page's
    // destructor is finished on return, and a switch must not be started from code still running
    // inside the page being left.
    if (old) {
        stack_->removeWidget(old);
        old->hide();
        delete old.data();
    }
}

}  // namespace kelo

#include "moc_settings_layout.cpp"
// The developer-logs switch is declared in a header alone; its moc output compiles here.
#include "moc_dev_logs_open.cpp"
