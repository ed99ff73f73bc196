/*
 * Starts from the running version, then runs the update check one event-loop turn later and lets
 * the answer settle the text, the badge and the notice. afterCheck() keeps the answer in result_,
 * which the translated line, the tap and result() read from then on. The stored ignored version
 * has the last word on whether the notice opens.
 */
#include "widgets/business/kelo_version_and_update.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/providers.h"
#include "widgets/business/kelo_app_updater.h"
#include "widgets/business/state/app_update_check.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>

namespace kelo {

Q_LOGGING_CATEGORY(lcUpdate, "kelo.widgets.business.update")

KeloNewBadge::KeloNewBadge(QSize size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KeloNewBadge"));
    setFixedSize(size);
}

void KeloNewBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KeloTheme::fillRounded(p, QRectF(rect()), 4, KeloColor::danger);
    p.setFont(KeloTheme::font(12, 600));
    p.setPen(KeloColor::white);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("NEW"));
}

KeloVersionAndUpdate::KeloVersionAndUpdate(QWidget* parent, bool hidden) : KeloTapArea(parent), hidden_(hidden) {
    setObjectName(QStringLiteral("KeloVersionAndUpdate"));
    // Until the check answers, the line and a tap work from this model of the running version.
    result_ = AppUpdateCheck::runningVersion();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    label_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, this);
    row->addWidget(label_);
    badge_ = new KeloNewBadge(QSize(36, 20), this);
    badge_->hide();
    row->addWidget(badge_);
    row->addStretch(1);
    if (hidden_) setFixedSize(0, 0);
    bindTexts(this, [this](const Translations& tr) { label_->setText(tr.widgets.versionNotice.versionLine(result_.currentVersion)); });
    // The zero timer fires once the creating code has returned to the event loop, so that code can
    // still connect checked() or place the widget before the scope is looked up. Without a scope
    // no check runs and checked() is not emitted.
    QTimer::singleShot(0, this, [this] {
        ProviderScope* scope = ProviderScope::of(this);
        if (!scope) return;
        scope->read(appUpdateCheckProvider)->checkNewVersion().then(this, [this](const Result<CheckNewVersionModel>& r) {
            afterCheck(r);
        });
    });
}

QString KeloVersionAndUpdate::text() const { return hidden_ ? QString() : label_->text(); }

// isVisibleTo() asks whether the badge itself was hidden, so the answer is right even while the
// page around the line is not on screen.
bool KeloVersionAndUpdate::showsBadge() const { return !hidden_ && badge_->isVisibleTo(this); }

void KeloVersionAndUpdate::afterCheck(const Result<CheckNewVersionModel>& r) {
    if (!r) {
        // A check that fails shows no version; the reason goes to the log.
        qCDebug(lcUpdate).noquote() << "update check failed:" << r.error().message;
        result_ = CheckNewVersionModel{};
        label_->setText(QString());
        badge_->hide();
        emit checked();
        return;
    }
    result_ = *r;
    label_->setText(t().widgets.versionNotice.versionLine(result_.currentVersion));
    badge_->setVisible(!hidden_ && !result_.downloadUrl.isEmpty());
    // Emitted after result_, the text and the badge are set, so a listener reads the finished
    // state; the notice is decided after it.
    emit checked();
    ProviderScope* scope = ProviderScope::of(this);
    PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
    // The removal must come before the read below. With "2.1.0" stored and a forced "2.1.0"
    // offered, the key is dropped first, ignored reads as empty and the comparison no longer holds
    // the notice back.
    if (result_.forceUpdate && prefs) (void)prefs->remove(kIgnoredVersionKey);
    const QString ignored = prefs ? prefs->getString(kIgnoredVersionKey).value_or(QString()) : QString();
    // Without a store ignored is empty and matches no named version. An answer without a version
    // is stopped here when nothing is ignored, and by the next line when something is.
    if (ignored == result_.version || !result_.updateReminder) return;
    if (!result_.version.isEmpty()) showNewVersionNotice(this, result_);
}

void KeloVersionAndUpdate::onTap() { newVersionGet(this, result_.version, result_.downloadUrl); }

}  // namespace kelo

#include "moc_kelo_version_and_update.cpp"
