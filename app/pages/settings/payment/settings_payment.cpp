#include "pages/settings/payment/settings_payment.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/on_account/api/on_account_apis.h"
#include "pages/settings/widgets/settings_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kSaveDelay = std::chrono::milliseconds(1500);

KeloSwitch* settingsSwitch(bool value, bool disabled, QWidget* parent) {
    auto* s = new KeloSwitch({.value = value, .alignment = Qt::AlignVCenter | Qt::AlignRight, .disabled = disabled},
                             parent);
    s->setObjectName(u"SettingsSwitch"_s);
    return s;
}

}  // namespace

SettingsPayment::SettingsPayment(QWidget* parent)
    : SettingsScrollPage(parent), saver_([this] { save(); }, kSaveDelay) {
    setObjectName(u"SettingsPayment"_s);
}

SettingsPayment::~SettingsPayment() {
    // A change made just before leaving is written now, not lost with the timer.
    if (saver_.isPending()) {
        saver_.cancel();
        save();
    }
}

void SettingsPayment::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    bindTexts(this, [this](const Translations&) { rebuild(); });
    load();
}

void SettingsPayment::save() {
    if (ProviderScope* scope = ProviderScope::of(this)) scope->read(paySettingsRpProvider)->paySettingsInfoSet();
}

void SettingsPayment::load() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    auto* service = scope->read(customerServiceInfoRpProvider);
    contact_ = service->state();
    QPointer<SettingsPayment> self(this);
    service->getCustomerInfo().then(this, [this](const Result<CustomerInfoModel>& r) {
        if (!r) return;
        contact_ = *r;
        rebuild();
    });
    loadMethods();
    OnAccountApi().personOnAccountGet().then(this, [this](qint64 personOnAccount) {
        personOnAccount_ = personOnAccount;
        rebuild();
    });
}

void SettingsPayment::loadMethods() {
    api_.customPaymentGet().then(this, [this](const Result<CustomPaymentInterface>& brand) {
        if (!brand || brand->code != 0) return;
        QList<CustomPayment> list = brand->data ? brand->data->list : QList<CustomPayment>{};
        api_.storeCustomPaymentAvailableGet().then(this, [this, list](const Result<CustomPaymentInterface>& store) mutable {
            if (store && store->code == 0) {
                const QList<CustomPayment> offered = store->data ? store->data->list : QList<CustomPayment>{};
                for (CustomPayment& m : list)
                    m.switched = std::any_of(offered.begin(), offered.end(),
                                             [&](const CustomPayment& o) { return o.payType == m.payType; });
            }
            methods_ = list;
            rebuild();
        });
    });
}

void SettingsPayment::setBuiltIn(int which, bool value) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    auto* rp = scope->read(paySettingsRpProvider);
    PaySettings next = rp->state();
    (which == 0 ? next.isPaymentCodeEnabled : which == 1 ? next.isScanPayEnabled : next.isOnAccountEnabled) = value;
    rp->setState(next);
    rebuild();
    saver_();
}

void SettingsPayment::switchCustom(const CustomPayment& method) {
    const bool on = method.switched.value_or(false);
    const Json body = Json::object({{"id", method.id}, {"payType", method.payType}, {"state", on ? 0 : 1}});
    api_.customPaymentSave(body).then(this, [this](const Result<BaseApiModel>& r) {
        if (r && r->code == 0) loadMethods();
    });
}

void SettingsPayment::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const auto& tr = t().settings.payment;
    const PaySettings& pay = scope->read(paySettingsRpProvider)->state();
    const bool v1 = scope->read(globalNotifierRiver)->brandVer == 1;
    QVBoxLayout* col = restart(tr.headline);
    switches_.clear();
    QWidget* content = this->content();
    if (v1) {
        auto* box = new QWidget(content);
        box->setObjectName(u"SettingsPaymentNotice"_s);
        box->setFixedHeight(108);
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, KeloColor::white);
        box->setPalette(pal);
        auto* bc = new QVBoxLayout(box);
        bc->setContentsMargins(20, 20, 20, 20);
        bc->setSpacing(10);
        bc->addWidget(keloLabel(tr.serviceNotice, 14, 400, KeloColor::text, box));
        auto* phone = keloLabel(tr.serviceHotline(contact_.phone), 20, 600, KeloColor::text, box);
        phone->setObjectName(u"SettingsPaymentHotline"_s);
        bc->addWidget(phone);
        col->addWidget(box);
    }
    col->addWidget(new SettingsCardTitle(tr.defaultSection, content));
    col->addWidget(new SettingsCardItem({.label = tr.cashPayment, .description = tr.cashPaymentDesc}, content));
    const auto builtIn = [&](const QString& label, const QString& desc, bool value, bool disabled, int which) {
        KeloSwitch* s = settingsSwitch(value, disabled, content);
        connect(s, &KeloSwitch::changed, this, [this, which, disabled](bool v) {
            if (!disabled) setBuiltIn(which, v);
        });
        switches_.append(s);
        col->addWidget(new SettingsCardItem({.label = label, .description = desc, .trailing = s}, content));
    };
    builtIn(tr.showPayCode, tr.showPayCodeDesc, pay.isPaymentCodeEnabled, false, 0);
    builtIn(tr.scanPay, tr.scanPayDesc, pay.isScanPayEnabled, false, 1);
    const bool personal = personOnAccount_ == 1;
    builtIn(tr.onAccount, tr.onAccountDesc, personal && pay.isOnAccountEnabled, !personal, 2);
    if (!methods_.isEmpty()) {
        col->addWidget(new SettingsCardTitle(tr.customSection, content));
        for (const CustomPayment& m : methods_) {
            KeloSwitch* s = settingsSwitch(m.switched.value_or(false), false, content);
            // The switch shows the back-end's state: it moves with the reload.
            connect(s, &KeloSwitch::changed, this, [this, m](bool) { switchCustom(m); });
            switches_.append(s);
            col->addWidget(new SettingsCardItem({.label = m.name, .description = m.explain, .trailing = s}, content));
        }
    }
    col->addSpacing(30);
    col->addStretch(1);
}

}  // namespace kelo

#include "moc_settings_payment.cpp"
