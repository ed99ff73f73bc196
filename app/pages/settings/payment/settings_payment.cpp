/*
 * Runs the payments page: the first show starts the requests, each answer is put into a member,
 * and rebuild() then sets every row from those members and the pay-settings provider. A tap on a
 * built-in switch changes the provider at once and starts the delayed save. A tap on a custom
 * switch sends a change to the back-end and then loads the methods again. The widgets are made in
 * the first rebuild() that finds a ProviderScope; later ones only set values and adjust the custom
 * rows.
 */
#include "pages/settings/payment/settings_payment.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/on_account/api/on_account_apis.h"
#include "pages/settings/widgets/settings_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <chrono>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Several taps in a row end in one write, 1.5 s after the last of them.
constexpr auto kSaveDelay = std::chrono::milliseconds(1500);

KeloSwitch* settingsSwitch(bool value, bool disabled, QWidget* parent) {
    auto* s = new KeloSwitch({.value = value, .alignment = Qt::AlignVCenter | Qt::AlignRight, .disabled = disabled},
                             parent);
    s->setObjectName(u"SettingsSwitch"_s);
    return s;
}

}  // namespace

// No row is made here, because rebuild() and load() both need a ProviderScope around the page;
// they wait for the first show.
SettingsPayment::SettingsPayment(QWidget* parent)
    : SettingsScrollPage(parent), saver_([this] { save(); }, kSaveDelay) {
    setObjectName(u"SettingsPayment"_s);
}

// A change made less than 1.5 s before the page goes stays in memory for this
// run and is not written: the pending save goes with the page's timer.
SettingsPayment::~SettingsPayment() = default;

void SettingsPayment::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page can be hidden and shown again. Without the flag each show would bind the texts once
    // more and repeat all the requests.
    if (started_) return;
    started_ = true;
    bindTexts(this, [this](const Translations&) { rebuild(); });
    load();
}

// Nothing is handed over from the tap: setBuiltIn() has already put the record into the provider,
// so the delayed write covers all taps made up to then.
void SettingsPayment::save() {
    if (ProviderScope* scope = ProviderScope::of(this)) scope->read(paySettingsRpProvider)->paySettingsInfoSet();
}

void SettingsPayment::load() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    auto* service = scope->read(customerServiceInfoRpProvider);
    // The contact the provider already holds serves until the answer comes, and stays if the
    // request fails.
    contact_ = service->state();
    QPointer<SettingsPayment> self(this);
    service->getCustomerInfo().then(this, [this](const Result<CustomerInfoModel>& r) {
        if (!r) return;
        contact_ = *r;
        rebuild();
    });
    loadMethods();
    // This request and the two above run side by side and may answer in any order, which works
    // because each one fills its own member and calls rebuild(). Until this one answers
    // personOnAccount_ is 0, so the on-account row shows as off and disabled.
    OnAccountApi().personOnAccountGet().then(this, [this](qint64 personOnAccount) {
        personOnAccount_ = personOnAccount;
        rebuild();
    });
}

void SettingsPayment::loadMethods() {
    api_.customPaymentGet().then(this, [this](const ApiOutcome<CustomPaymentInterface>& brandOutcome) {
        const auto* brand = brandOutcome.taken();
        // Without the brand's list there is nothing to show the store's choice on, so the methods
        // already on the page stay as they are.
        if (!brand) return;
        QList<CustomPayment> list = brand->data ? brand->data->list : QList<CustomPayment>{};
        // The second request starts only after the first has answered, and the list travels by
        // value in the callback. methods_ is not touched in between, so the page never shows the
        // new list before the store's answer has been dealt with.
        api_.storeCustomPaymentAvailableGet().then(
            this, [this, list](const ApiOutcome<CustomPaymentInterface>& storeOutcome) mutable {
                // If the store's list cannot be had, the brand's methods are still shown, with
                // switched as the brand's answer left it.
                if (const auto* store = storeOutcome.taken()) {
                    const QList<CustomPayment> offered = store->data ? store->data->list : QList<CustomPayment>{};
                    // Matching goes by payType, not by id: a method with payType 101 is on as soon
                    // as the store offers one with 101, and brand methods that share a payType are
                    // on or off together.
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
    // Changes one member in a copy of the whole record, so the other two switches keep their
    // values. An index other than 0 or 1 means on account.
    PaySettings next = rp->state();
    (which == 0 ? next.isPaymentCodeEnabled : which == 1 ? next.isScanPayEnabled : next.isOnAccountEnabled) = value;
    // The provider comes first, because rebuild() reads the switch values back from it and would
    // otherwise put the tapped switch back.
    rp->setState(next);
    rebuild();
    saver_();
}

void SettingsPayment::switchCustom(const CustomPayment& method) {
    // A method without a known state counts as off, so a tap asks for state 1. One that is on, say
    // id 3 with payType 101, sends {"id":3,"payType":101,"state":0}.
    const bool on = method.switched.value_or(false);
    const Json body = Json::object({{"id", method.id}, {"payType", method.payType}, {"state", on ? 0 : 1}});
    // method may refer into methods_, which a reload replaces, so the body is complete before the
    // request starts and the callback captures only the page.
    api_.customPaymentSave(body).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
        // A lost answer may have switched it: the methods are read as the store holds them.
        if (r.unknown()) KeloNavigator::showToast(this, t().settings.payment.switchUnknown);
        if (!r.refusal()) loadMethods();
    });
}

// Called once, from rebuild(), which takes a set customRows_ as the sign that the page exists. The
// blank labels and descriptions are placeholders that rebuild() fills right afterwards.
void SettingsPayment::build(const std::array<bool, 3>& values) {
    QWidget* content = this->content();
    QVBoxLayout* col = scroll()->column();
    notice_ = new QWidget(content);
    notice_->setObjectName(u"SettingsPaymentNotice"_s);
    notice_->setFixedHeight(108);
    notice_->setAutoFillBackground(true);
    QPalette pal = notice_->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    notice_->setPalette(pal);
    auto* bc = new QVBoxLayout(notice_);
    bc->setContentsMargins(20, 20, 20, 20);
    bc->setSpacing(10);
    noticeText_ = keloLabel(QString(), 14, 400, KeloColor::text, notice_);
    bc->addWidget(noticeText_);
    hotline_ = keloLabel(QString(), 20, 600, KeloColor::text, notice_);
    hotline_->setObjectName(u"SettingsPaymentHotline"_s);
    bc->addWidget(hotline_);
    col->addWidget(notice_);
    defaultTitle_ = new SettingsCardTitle(QString(), content);
    col->addWidget(defaultTitle_);
    cash_ = new SettingsCardItem({.label = u" "_s, .description = u" "_s}, content);
    col->addWidget(cash_);
    // The index means the same in three places that must stay in step: here, in setBuiltIn() and
    // in the rows table of rebuild(). 0 is the pay code, 1 scan to pay, 2 on account.
    for (int which = 0; which < 3; ++which) {
        KeloSwitch* s = settingsSwitch(values[which], false, content);
        // Whether the row may change is read at the tap: on account follows
        // the latest answer, not the one the row was made with.
        connect(s, &KeloSwitch::changed, this, [this, which](bool v) {
            if (which == 2 && personOnAccount_ != 1) return;
            setBuiltIn(which, v);
        });
        builtIn_[which] = {new SettingsCardItem({.label = u" "_s, .description = u" "_s, .trailing = s}, content), s};
        col->addWidget(builtIn_[which].item);
    }
    customTitle_ = new SettingsCardTitle(QString(), content);
    col->addWidget(customTitle_);
    // The custom rows get a layout of their own, so they can come and go between their title and
    // the closing space without moving the other items of the column.
    auto* customCol = new QVBoxLayout;
    customCol->setContentsMargins(0, 0, 0, 0);
    customCol->setSpacing(col->spacing());
    col->addLayout(customCol);
    customRows_ = new KeloKeyedChildren(customCol, this);
    col->addSpacing(30);
    col->addStretch(1);
}

void SettingsPayment::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const auto& tr = t().settings.payment;
    const PaySettings& pay = scope->read(paySettingsRpProvider)->state();
    const bool v1 = scope->read(globalNotifierRiver)->brandVer == 1;
    keepHeadline(tr.headline);
    const bool personal = personOnAccount_ == 1;
    // On account shows as off while the answer is not 1, but the stored switch is left alone: with
    // a stored true the row reads off and disabled at 0, and turns on by itself once 1 arrives.
    const struct {
        QString label, desc;
        bool value, disabled;
    } rows[3] = {{tr.showPayCode, tr.showPayCodeDesc, pay.isPaymentCodeEnabled, false},
                 {tr.scanPay, tr.scanPayDesc, pay.isScanPayEnabled, false},
                 {tr.onAccount, tr.onAccountDesc, personal && pay.isOnAccountEnabled, !personal}};
    // Made with their first values, so no knob slides when the page opens.
    if (!customRows_) build({rows[0].value, rows[1].value, rows[2].value});
    notice_->setVisible(v1);
    noticeText_->setText(tr.serviceNotice);
    hotline_->setText(tr.serviceHotline(contact_.phone));
    defaultTitle_->setTitle(tr.defaultSection);
    cash_->setLabel(tr.cashPayment);
    cash_->descriptionView()->setText(tr.cashPaymentDesc);
    // Refilled on each pass, because a custom row may have gone since the last one and its pointer
    // must not stay in the list.
    switches_.clear();
    for (int which = 0; which < 3; ++which) {
        builtIn_[which].item->setLabel(rows[which].label);
        builtIn_[which].item->descriptionView()->setText(rows[which].desc);
        builtIn_[which].toggle->setValue(rows[which].value);
        builtIn_[which].toggle->setSwitchDisabled(rows[which].disabled);
        switches_.append(builtIn_[which].toggle);
    }
    customTitle_->setTitle(tr.customSection);
    customTitle_->setVisible(!methods_.isEmpty());
    QStringList keys;
    // The key joins both numbers, as in "3/101". A method that keeps them keeps its row and switch
    // when its name or state changes.
    for (const CustomPayment& m : methods_) keys.append(QString::number(m.id) + u'/' + QString::number(m.payType));
    QWidget* content = this->content();
    customRows_->update(
        keys,
        [this, content, keys](int i) -> QWidget* {
            KeloSwitch* s = settingsSwitch(methods_[i].switched.value_or(false), false, content);
            // The switch shows the back-end's state: it moves with the reload.
            // The method is found by its key at the tap, so a kept row sends
            // the method as the latest answer has it.
            const QString key = keys[i];
            connect(s, &KeloSwitch::changed, this, [this, key](bool) {
                // Positions in keys() match those in methods_, since update() was given the keys
                // in that order. A key that is gone gives -1, and the tap is dropped.
                const int at = int(customRows_->keys().indexOf(key));
                if (at >= 0 && at < methods_.size()) switchCustom(methods_[at]);
            });
            return new SettingsCardItem({.label = u" "_s, .description = u" "_s, .trailing = s}, content);
        },
        [](QWidget*, int) {});
    // New and kept rows are both set here, which is why the update callback above is empty. The
    // casts rely on the factory making every row a SettingsCardItem with a KeloSwitch at its end.
    for (int i = 0; i < methods_.size(); ++i) {
        auto* row = static_cast<SettingsCardItem*>(customRows_->at(i));
        row->setLabel(methods_[i].name);
        row->descriptionView()->setText(methods_[i].explain);
        auto* s = static_cast<KeloSwitch*>(row->trailing());
        s->setValue(methods_[i].switched.value_or(false));
        switches_.append(s);
    }
}

}  // namespace kelo

#include "moc_settings_payment.cpp"
