/*
 * Decides whether a member-code scan can start and dims the view while the code is awaited. The
 * layer is a child of the view and follows its size through an event filter; a scan first asks
 * memberScanGunReady(), then calls cover().
 */
#include "pages/customer/customer_info/member_scan_layer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

bool memberScanGunReady(QWidget* from) {
    ProviderScope* scope = ProviderScope::of(from);
    // Without a provider scope the device counts as 0, which ends in the toast like any setting
    // other than 1.
    const qint64 device = scope ? scope->read(globalNotifierRiver)->cashSettings.scanPayCodeType : 0;
    if (device == 1) return true;
    KeloNavigator::showToast(from, t().customer.memberDrawer.scan.cameraUnsupportedOnWindows);
    return false;
}

MemberScanLayer::MemberScanLayer(const Spec& spec, QWidget* view) : QWidget(view) {
    setObjectName(spec.objectName);
    setAttribute(Qt::WA_StyledBackground, true);
    // Lets mouse events fall through to the view; otherwise the layer would take them.
    if (spec.passTaps) setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(u"QWidget#%1 { background: rgba(0, 0, 0, 0.3); }"_s.arg(spec.objectName));
    auto* center = new QVBoxLayout(this);
    text_ = keloLabel(QString(), 14, 400, KeloColor::white, this);
    if (!spec.textObjectName.isEmpty()) text_->setObjectName(spec.textObjectName);
    text_->setAlignment(Qt::AlignCenter);
    text_->setStyleSheet(u"background: rgba(0, 0, 0, 0.7); border-radius: 8px; padding: 16px;"_s);
    if (spec.textWidth > 0) {
        text_->setWordWrap(true);
        text_->setFixedWidth(spec.textWidth);
    }
    center->addWidget(text_, 0, Qt::AlignCenter);
    bindTexts(this, [this](const Translations& tr) { text_->setText(tr.customer.memberDrawer.select.waitForMemberCode); });
    hide();
    // Resizes of the view reach eventFilter() from here on, also while the layer is hidden.
    view->installEventFilter(this);
}

void MemberScanLayer::cover() {
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

bool MemberScanLayer::eventFilter(QObject* watched, QEvent* event) {
    // The event is observed and passed on, so the view still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelo

#include "moc_member_scan_layer.cpp"
