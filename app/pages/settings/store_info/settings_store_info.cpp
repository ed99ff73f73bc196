#include "pages/settings/store_info/settings_store_info.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/widgets/settings_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "request/api/image_uploader.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_theme.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// A refused save left its value in memory; the store is fetched again so the
// page shows what the back-end holds, not a value that was never saved.
void refetchUnlessSaved(ProviderScope* scope, const Result<BaseApiModel>& r) {
    if (r && r->code == 0) return;
    const PreferenceStore* prefs = scope->read(sharedPreferencesProvider);
    scope->read(storeInfoRpProvider)->storeInfoGet(prefs ? prefs->getInt(u"KELO_STORE_ID"_s).value_or(0) : 0);
}

}  // namespace

QString weekdayLabel(qint64 day) {
    const auto& w = t().settings.storeInfo.weekdays;
    switch (day) {
    case 0: return w.sunday;
    case 1: return w.monday;
    case 2: return w.tuesday;
    case 3: return w.wednesday;
    case 4: return w.thursday;
    case 5: return w.friday;
    default: return w.saturday;
    }
}

QString formatTimeRange(const TimeSlotNew& slot) {
    const auto& tr = t().settings.storeInfo;
    return tr.timeRange(slot.start, slot.endNext ? tr.nextDay : QString(), slot.end);
}

QString businessTimeGet(const Store& store) {
    const auto& tr = t().settings.storeInfo;
    const QString dash = u"-"_s;
    if (store.openingHoursType == 0) {
        QStringList ranges;
        if (store.openingHours && store.openingHours->everyDayTimeSlotNew)
            for (const TimeSlotNew& s : *store.openingHours->everyDayTimeSlotNew) ranges.append(formatTimeRange(s));
        const QString joined = ranges.join(tr.lineSeparator);
        return joined.isEmpty() ? dash : tr.dailyHours(joined);
    }
    QStringList lines;
    if (store.openingHours && store.openingHours->openingHoursDiyNew) {
        for (const OpeningHoursDiyNew& entry : *store.openingHours->openingHoursDiyNew) {
            QStringList weeks;
            for (qint64 day : entry.weeks) weeks.append(weekdayLabel(day));
            QStringList ranges;
            if (entry.timeSlotNew)
                for (const TimeSlotNew& s : *entry.timeSlotNew) ranges.append(formatTimeRange(s));
            lines.append(tr.customHoursLine(weeks.join(tr.weekSeparator), ranges.join(tr.slotSeparator)));
        }
    }
    return lines.isEmpty() ? dash : lines.join(tr.lineSeparator);
}

SettingsStoreInfo::SettingsStoreInfo(QWidget* parent, std::function<QString()> picker)
    : SettingsScrollPage(parent), picker_(std::move(picker)) {
    setObjectName(u"SettingsStoreInfo"_s);
}

SettingsStoreInfo::~SettingsStoreInfo() = default;

void SettingsStoreInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (bound_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    bound_ = true;
    connect(scope->read(storeInfoRpProvider), &Notifier::changed, this, &SettingsStoreInfo::rebuild);
    connect(scope->read(brandInfoRpProvider), &Notifier::changed, this, &SettingsStoreInfo::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void SettingsStoreInfo::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const auto& tr = t().settings.storeInfo;
    const Store& store = scope->read(storeInfoRpProvider)->state();
    const BrandInfo& brand = scope->read(brandInfoRpProvider)->state();
    const bool v1 = scope->read(globalNotifierRiver)->brandVer == 1;

    QVBoxLayout* col = restart(tr.headline);
    QWidget* content = this->content();
    const auto value = [&](const QString& text, bool arrow, std::function<void()> onTap) {
        return new SettingCardVal({.text = text, .arrow = arrow, .onTap = std::move(onTap)}, content);
    };
    const auto orDash = [](const QString& s) { return s.isEmpty() ? u"-"_s : s; };

    col->addWidget(new SettingsCardTitle(tr.brandSection, content));
    col->addWidget(new SettingsCardItem(
        {.label = tr.brandName,
         .trailing = value(brand.value(u"brandName"_s), v1, v1 ? std::function<void()>([this] { editBrandName(); }) : nullptr)},
        content));
    col->addWidget(new SettingsCardItem({.label = tr.brandIndustry, .value = brand.value(u"brandIndustry"_s)}, content));
    const QString logo = brand.value(u"brandLogo"_s);
    auto* picture = new KeloImage({.thumb = logo.isEmpty() ? std::nullopt : std::optional<QString>(logo),
                                   .defaultImg = u"assets/images/common/default.store2.png"_s,
                                   .width = 40, .height = 40, .fit = KeloBoxFit::fitWidth, .exactSize = true});
    picture->setObjectName(u"SettingsBrandLogo"_s);
    col->addWidget(new SettingsCardItem(
        {.label = tr.brandLogo,
         .trailing = new SettingCardVal({.picture = picture, .arrow = v1,
                                         .onTap = v1 ? std::function<void()>([this] { replaceLogo(); }) : nullptr},
                                        content),
         .divider = false},
        content));

    col->addWidget(new SettingsCardTitle(tr.storeSection, content));
    col->addWidget(new SettingsCardItem(
        {.label = tr.storeName, .trailing = value(orDash(store.name), true, [this] { editStoreName(); })}, content));
    col->addWidget(new SettingsCardItem(
        {.label = tr.storePhone, .trailing = value(orDash(store.storePhone), true, [this] { editStorePhone(); })},
        content));
    if (!v1)
        col->addWidget(new SettingsCardItem(
            {.label = tr.storeAddress, .value = store.provinceCityArea + u' ' + store.mapAddress + u' ' + store.address},
            content));
    const QString status = store.isPauseBusiness == 1 ? tr.statusPaused
                           : store.businessStatus != 0 ? tr.statusOpen
                                                       : tr.statusResting;
    col->addWidget(new SettingsCardItem({.label = tr.businessStatus, .value = status, .divider = !v1}, content));
    if (!v1 && store.isPauseBusiness == 1)
        col->addWidget(new SettingsCardItem({.label = tr.restoreDate, .value = store.restoreTime}, content));
    if (!v1)
        col->addWidget(new SettingsCardItem({.label = tr.businessHours, .value = businessTimeGet(store), .divider = false},
                                            content));
    col->addStretch(1);
}

void SettingsStoreInfo::editBrandName() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const QString current = scope->read(brandInfoRpProvider)->state().value(u"brandName"_s);
    QPointer<SettingsStoreInfo> self(this);
    KeloFormValueEditor::show(this, {.title = t().settings.storeInfo.brandName, .value = current,
                                     .onConfirm = [self](const QString& v) {
                                         if (!self) return;
                                         ProviderScope* s = ProviderScope::of(self);
                                         if (!s) return;
                                         auto* brand = s->read(brandInfoRpProvider);
                                         BrandInfo next = brand->state();
                                         next.insert(u"brandName"_s, v);
                                         brand->setState(next);
                                         brand->brandInfoUpdate(u"name"_s, v).then(brand, [s](const Result<BaseApiModel>& r) {
                                             refetchUnlessSaved(s, r);
                                         });
                                     }});
}

void SettingsStoreInfo::editStoreValue(const QString& title, const QString& value, bool phone, const QString& identify) {
    QPointer<SettingsStoreInfo> self(this);
    KeloFormValueEditor::show(
        this, {.title = title, .value = value, .keyboardType = phone ? KeloInputType::phone : KeloInputType::text,
               .onConfirm = [self, identify](const QString& v) {
                   if (!self) return;
                   ProviderScope* s = ProviderScope::of(self);
                   if (!s) return;
                   auto* store = s->read(storeInfoRpProvider);
                   Store next = store->state();
                   (identify == u"mobile"_s ? next.storePhone : next.name) = v;
                   store->setState(next);
                   store->storeInfoUpdate(identify, v).then(store, [s](const Result<BaseApiModel>& r) {
                       refetchUnlessSaved(s, r);
                   });
               }});
}

void SettingsStoreInfo::editStoreName() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    editStoreValue(t().settings.storeInfo.storeName, scope->read(storeInfoRpProvider)->state().name, false, u"name"_s);
}

void SettingsStoreInfo::editStorePhone() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    editStoreValue(t().settings.storeInfo.storePhone, scope->read(storeInfoRpProvider)->state().storePhone, true,
                   u"mobile"_s);
}

void SettingsStoreInfo::replaceLogo() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const ImageUploader uploader(picker_);
    const QString path = uploader.imagePick();
    if (path.isEmpty()) return;
    QPointer<BrandInfoRp> brand(scope->read(brandInfoRpProvider));
    uploader.upload(path).then(brand.data(), [brand, scope](const Result<BaseApiModelEx<FileUploadResp>>& r) {
        if (!brand || !r || r->code != 0 || !r->data || r->data->path.isEmpty()) return;
        BrandInfo next = brand->state();
        next.insert(u"brandLogo"_s, r->data->path);
        brand->setState(next);
        brand->brandInfoUpdate(u"logo"_s, r->data->path).then(brand.data(), [scope](const Result<BaseApiModel>& r2) {
            refetchUnlessSaved(scope, r2);
        });
    });
}

}  // namespace kelo

#include "moc_settings_store_info.cpp"
