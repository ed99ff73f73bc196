#include "widgets/business/global_menu.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_open.h"
#include "pages/account/api/handover_session.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

GlobalMenu::GlobalMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GlobalMenu"));
    setFixedWidth(menuWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(12);
    user_ = new KeloElidedLabel(QString(), KeloTheme::font(16, 600), KeloColor::text, this);
    column->addWidget(user_);
    auto* shiftRow = new QHBoxLayout;
    shiftRow->setSpacing(4);
    shift_ = new KeloElidedLabel(QString(), KeloTheme::font(13), KeloColor::secondaryText, this);
    shiftRow->addWidget(shift_);
    startWork_ = new KeloTapArea(this);
    auto* linkRow = new QHBoxLayout(startWork_);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(2);
    startWorkText_ = new KeloElidedLabel(QString(), KeloTheme::font(13), KeloColor::accent, startWork_);
    linkRow->addWidget(startWorkText_);
    linkRow->addWidget(new KeloIconView(KeloIcon::arrowRight, 12, KeloColor::accent, startWork_));
    shiftRow->addWidget(startWork_);
    shiftRow->addStretch(1);
    column->addLayout(shiftRow);
    handover_ = new KeloTapArea(this);
    handover_->setFixedHeight(48);
    auto* entryRow = new QHBoxLayout(handover_);
    entryRow->setContentsMargins(0, 0, 0, 0);
    entryRow->setSpacing(8);
    entryRow->addWidget(new KeloIconView(KeloIcon::clock, 18, KeloColor::text, handover_));
    handoverText_ = new KeloElidedLabel(QString(), KeloTheme::font(15), KeloColor::text, handover_);
    entryRow->addWidget(handoverText_, 1);
    column->addWidget(handover_);
    column->addStretch(1);

    connect(startWork_, &KeloTapArea::tapped, this, [this] { showStartWorkDialog(this); });
    connect(handover_, &KeloTapArea::tapped, this, [this] {
        if (KeloScaffold* page = KeloScaffold::of(this)) page->closeDrawer();
        if (Navigator* nav = Global::navigator(); nav && nav->hasState())
            nav->pushNamed(QStringLiteral("/handover/manage"));
    });
    bindTexts(this, [this](const Translations&) { refresh(); });
}

QString GlobalMenu::shiftLine() const {
    return startWork_->isVisible() ? shift_->text() + startWorkText_->text() : shift_->text();
}

void GlobalMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    HandoverOpen* open = scope->read(handoverOpenProvider);
    connect(open, &Notifier::changed, this, &GlobalMenu::refresh, Qt::UniqueConnection);
    open->fetch();
    refresh();
}

void GlobalMenu::refresh() {
    const Translations& tr = t();
    handoverText_->setText(tr.widgets.accountInfo.handover);
    startWorkText_->setText(tr.widgets.accountInfo.startWork);
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const HandoverSessionUser user = scope->read(handoverSessionProvider)->user();
    user_->setText(user.nickname.isEmpty() ? user.mobile : user.nickname);
    const PadCashStoreHandoverOpenCheckResp& open = scope->read(handoverOpenProvider)->state();
    shift_->setText(tr.widgets.accountInfo.startWorkTime(open.isOpen ? open.openTime : QString()));
    startWork_->setVisible(!open.isOpen);
}

void GlobalMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::white);
}

}  // namespace kelo
