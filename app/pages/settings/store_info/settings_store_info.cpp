/*
 * Fills the store settings page with rows of brand and store data and carries edits to the
 * back-end. showEvent() connects the page once to the brand and store notifiers; from then on
 * their changes run rebuild(), which reads both states and hands a fresh list of keyed rows to
 * showRows(). The name and phone editors put a confirmed value into the shared state first and
 * then send it, while the logo has to be uploaded before its path is known. If a save is refused,
 * the store is fetched again.
 */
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
    // A save counts only when there is a result and its code is 0; a missing result is handled
    // like a refusal.
    if (r && r->code == 0) return;
    const PreferenceStore* prefs = scope->read(sharedPreferencesProvider);
    // Without a preference store, or without a stored id, the fetch is made with store id 0.
    scope->read(storeInfoRpProvider)->storeInfoGet(prefs ? prefs->getInt(u"KELO_STORE_ID"_s).value_or(0) : 0);
}

}  // namespace

// Days count from 0 for Sunday, so 6 reaches the default branch and gives Saturday, as does any
// value outside 0 to 5.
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

// The next-day marker goes between the two times and is empty when the slot ends on the same day:
// 18:00 to 02:00 with endNext set passes 18:00, the marker, then 02:00.
QString formatTimeRange(const TimeSlotNew& slot) {
    const auto& tr = t().settings.storeInfo;
    return tr.timeRange(slot.start, slot.endNext ? tr.nextDay : QString(), slot.end);
}

// Type 0 has one list of slots for every day; any other type is read as custom entries, each with
// its own weekdays and slots. A dash is returned when there is nothing to list, so the row is not
// left blank.
QString businessTimeGet(const Store& store) {
    const auto& tr = t().settings.storeInfo;
    const QString dash = u"-"_s;
    if (store.openingHoursType == 0) {
        QStringList ranges;
        // The hours and the slot list inside them are both optional. If either is missing,
        // `ranges` stays empty and the dash is returned.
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
            // Each entry gives one line, even when it has no slots. An entry with weeks {1, 2} and
            // two slots passes Monday and Tuesday joined by the week separator, and the two ranges
            // joined by the slot separator.
            lines.append(tr.customHoursLine(weeks.join(tr.weekSeparator), ranges.join(tr.slotSeparator)));
        }
    }
    return lines.isEmpty() ? dash : lines.join(tr.lineSeparator);
}

// No rows are built here; the page is connected to its data by the first show that finds a
// provider scope.
SettingsStoreInfo::SettingsStoreInfo(QWidget* parent, std::function<QString()> picker)
    : SettingsScrollPage(parent), picker_(std::move(picker)) {
    setObjectName(u"SettingsStoreInfo"_s);
}

SettingsStoreInfo::~SettingsStoreInfo() = default;

void SettingsStoreInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; without this flag each show would connect the signals
    // again and every change would run rebuild() several times.
    if (bound_) return;
    ProviderScope* scope = ProviderScope::of(this);
    // bound_ is still false at this point, so a show without a scope is simply tried again at the
    // next one.
    if (!scope) return;
    bound_ = true;
    connect(scope->read(storeInfoRpProvider), &Notifier::changed, this, &SettingsStoreInfo::rebuild);
    connect(scope->read(brandInfoRpProvider), &Notifier::changed, this, &SettingsStoreInfo::rebuild);
    // Labels are looked up in rebuild() and not stored, so a change of language only has to run it
    // again.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Describes the whole page anew on each call; showRows() matches the rows to existing widgets by
// key. What a row's update function does not set is fixed when its widget is made, so anything of
// that kind that can change has to be part of the key.
void SettingsStoreInfo::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const auto& tr = t().settings.storeInfo;
    const Store& store = scope->read(storeInfoRpProvider)->state();
    const BrandInfo& brand = scope->read(brandInfoRpProvider)->state();
    const bool v1 = scope->read(globalNotifierRiver)->brandVer == 1;

    // The dash is only for display. The editors read the name and phone from the state, so it
    // never ends up in an input field.
    const auto orDash = [](const QString& s) { return s.isEmpty() ? u"-"_s : s; };
    QList<SettingsRow> rows;
    const auto title = [&](const QString& key, const QString& text) { rows.append(titleRow(key, text)); };
    // A row that shows its value as text.
    const auto shown = [&](const QString& key, const QString& label, const QString& value, bool divider = true) {
        // The divider is set at construction and the update function leaves it alone, which is why
        // a row whose divider varies needs a different key for each case.
        rows.append({key, [this, divider] { return new SettingsCardItem({.divider = divider}, content()); },
                     [label, value](QWidget* w) {
                         auto* item = static_cast<SettingsCardItem*>(w);
                         item->setLabel(label);
                         item->setValueText(value);
                     }});
    };
    // A row whose value is a tap area (an arrow and an action when `onTap` is given).
    const auto tappable = [&](const QString& key, const QString& label, const QString& value,
                              std::function<void()> onTap) {
        // An empty `onTap` gives a row with neither arrow nor action. The item is made without a
        // value text, because a non-empty one would displace the trailing control that the update
        // function writes to.
        rows.append({key,
                     [this, onTap] {
                         return new SettingsCardItem(
                             {.trailing = new SettingCardVal({.arrow = bool(onTap), .onTap = onTap}, content())},
                             content());
                     },
                     [label, value](QWidget* w) {
                         auto* item = static_cast<SettingsCardItem*>(w);
                         item->setLabel(label);
                         static_cast<SettingCardVal*>(item->trailing())->setText(value);
                     }});
    };
    // The brand's version decides which values can be edited: rows keyed by it.
    const QString ver = v1 ? u":v1"_s : u":v2"_s;

    title(u"brandSection"_s, tr.brandSection);
    tappable(u"brandName"_s + ver, tr.brandName, brand.value(u"brandName"_s),
             v1 ? std::function<void()>([this] { editBrandName(); }) : nullptr);
    shown(u"brandIndustry"_s, tr.brandIndustry, brand.value(u"brandIndustry"_s));
    const QString logo = brand.value(u"brandLogo"_s);
    // The picture is chosen when the widget is made and the update function sets only the label.
    // With the logo path in the key, a new logo gives a new key and so a new row.
    rows.append({u"brandLogo"_s + ver + u':' + logo,
                 [this, logo, v1] {
                     // An empty path is passed as no thumb at all, not as an empty string, and the
                     // default image is named beside it.
                     auto* picture = new KeloImage({.thumb = logo.isEmpty() ? std::nullopt : std::optional<QString>(logo),
                                                    .defaultImg = u"assets/images/common/default.store2.png"_s,
                                                    .width = 40, .height = 40, .fit = KeloBoxFit::fitWidth,
                                                    .exactSize = true});
                     picture->setObjectName(u"SettingsBrandLogo"_s);
                     return new SettingsCardItem(
                         {.trailing = new SettingCardVal(
                              {.picture = picture, .arrow = v1,
                               .onTap = v1 ? std::function<void()>([this] { replaceLogo(); }) : nullptr},
                              content()),
                          .divider = false},
                         content());
                 },
                 [label = tr.brandLogo](QWidget* w) { static_cast<SettingsCardItem*>(w)->setLabel(label); }});

    title(u"storeSection"_s, tr.storeSection);
    tappable(u"storeName"_s, tr.storeName, orDash(store.name), [this] { editStoreName(); });
    tappable(u"storePhone"_s, tr.storePhone, orDash(store.storePhone), [this] { editStorePhone(); });
    if (!v1)
        shown(u"storeAddress"_s, tr.storeAddress, store.provinceCityArea + u' ' + store.mapAddress + u' ' + store.address);
    // A pause wins over the business status: with isPauseBusiness 1 and businessStatus 1 the row
    // reads paused, not open.
    const QString status = store.isPauseBusiness == 1 ? tr.statusPaused
                           : store.businessStatus != 0 ? tr.statusOpen
                                                       : tr.statusResting;
    // For version 1 this is the last row and has no divider; otherwise the business hours follow,
    // and they are the ones without it.
    shown(u"businessStatus"_s + ver, tr.businessStatus, status, !v1);
    if (!v1 && store.isPauseBusiness == 1) shown(u"restoreDate"_s, tr.restoreDate, store.restoreTime);
    if (!v1) shown(u"businessHours"_s, tr.businessHours, businessTimeGet(store), false);
    showRows(tr.headline, rows);
}

// Only version 1 brands get a row that leads here. The editor starts with the value in the state
// at the time of the tap.
void SettingsStoreInfo::editBrandName() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const QString current = scope->read(brandInfoRpProvider)->state().value(u"brandName"_s);
    // The confirmation comes later, when the page may already be gone; the guarded pointer is then
    // null and the callback does nothing.
    QPointer<SettingsStoreInfo> self(this);
    KeloFormValueEditor::show(this, {.title = t().settings.storeInfo.brandName, .value = current,
                                     .onConfirm = [self](const QString& v) {
                                         if (!self) return;
                                         ProviderScope* s = ProviderScope::of(self);
                                         if (!s) return;
                                         auto* brand = s->read(brandInfoRpProvider);
                                         // The state is read again at confirmation and changed as
                                         // a copy, so other brand values that changed while the
                                         // editor was open are kept.
                                         BrandInfo next = brand->state();
                                         next.insert(u"brandName"_s, v);
                                         // The state is set before the request goes out, so the
                                         // new name does not wait for the reply;
                                         // refetchUnlessSaved() deals with a refusal.
                                         brand->setState(next);
                                         brand->brandInfoUpdate(u"name"_s, v).then(brand, [s](const Result<BaseApiModel>& r) {
                                             refetchUnlessSaved(s, r);
                                         });
                                     }});
}

// Shared by the name and phone editors. `identify` is the field name sent to the back-end and also
// picks the field changed in memory: "mobile" sets storePhone, anything else sets name. `phone`
// affects only the keyboard.
void SettingsStoreInfo::editStoreValue(const QString& title, const QString& value, bool phone, const QString& identify) {
    QPointer<SettingsStoreInfo> self(this);
    KeloFormValueEditor::show(
        this, {.title = title, .value = value, .keyboardType = phone ? KeloInputType::phone : KeloInputType::text,
               .onConfirm = [self, identify](const QString& v) {
                   if (!self) return;
                   ProviderScope* s = ProviderScope::of(self);
                   if (!s) return;
                   auto* store = s->read(storeInfoRpProvider);
                   // Taken from the state at confirmation, so only the edited field differs from
                   // what the store holds by then.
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

// Works in the opposite order to the text editors: upload the file, put the returned path into the
// state, then save that path as the brand's logo.
void SettingsStoreInfo::replaceLogo() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const ImageUploader uploader(picker_);
    const QString path = uploader.imagePick();
    // An empty path means no file was chosen, so nothing is uploaded or changed.
    if (path.isEmpty()) return;
    QPointer<BrandInfoRp> brand(scope->read(brandInfoRpProvider));
    uploader.upload(path).then(brand.data(), [brand, scope](const Result<BaseApiModelEx<FileUploadResp>>& r) {
        // The path is used only if the notifier still exists, the upload succeeded with code 0 and
        // the reply carries a non-empty path. Otherwise the old logo stays in the state and no
        // save is sent.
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
