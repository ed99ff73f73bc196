#include "pages/settings/cash/settings_cash.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/favourites/popular_goods_selector_dialog.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settings/cash/cash_cards.h"
#include "pages/settings/models/cash_settings.h"
#include "pages/settings/widgets/settings_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "request/api/base_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/area_code.h"
#include "utils/voice/voice_assets.h"
#include "utils/voice/voice_player.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

Q_LOGGING_CATEGORY(lcCashSettings, "kelo.settings")

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kSaveDelay = std::chrono::milliseconds(1500);
const QColor kChipBlue{0x53, 0x69, 0xF8};
const QColor kChipGreen{0x00, 0xA8, 0x70};
constexpr int kTileWidth = 184;
constexpr int kTileGap = 12;

// The preview that plays now; at most one at a time for every page.
QPointer<VoicePlayer>& previewPlayer() {
    static QPointer<VoicePlayer> player;
    return player;
}

KeloSwitch* rowSwitch(bool value, QWidget* parent) {
    auto* s = new KeloSwitch({.value = value, .alignment = Qt::AlignVCenter | Qt::AlignRight}, parent);
    s->setObjectName(u"SettingsSwitch"_s);
    return s;
}

// A row of picture tiles, 12 apart, left aligned.
QWidget* tileRow(const QList<SettingBigCardItem*>& tiles) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTileGap);
    for (SettingBigCardItem* t : tiles) layout->addWidget(t);
    layout->addStretch(1);
    return row;
}

}  // namespace

bool audioTipsPlaying() { return !previewPlayer().isNull(); }

bool audioTips(qint64 type) {
    if (previewPlayer()) return false;
    const QString asset = bgmAsset(type != 0 ? u"bgm/human_sound.mp3"_s : u"bgm/ding.mp3"_s);
    auto* player = new VoicePlayer;
    previewPlayer() = player;
    const auto fail = [player](const QString& error) {
        if (previewPlayer() == player) previewPlayer() = nullptr;
        player->deleteLater();
        KeloNavigator::showToast(nullptr, t().settings.cash.noticeSettings.audioPreviewFailed(error));
    };
    QObject::connect(player, &VoicePlayer::finished, player, [player] {
        if (previewPlayer() == player) previewPlayer() = nullptr;
        player->deleteLater();
    });
    QObject::connect(player, &VoicePlayer::failed, player, fail);
    if (Result<void> r = player->playAsset(u"assets/"_s + asset); !r) {
        fail(r.error().message);
        return false;
    }
    return true;
}

// --- tab frame ----------------------------------------------------------------------------

CashTab::CashTab(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new SettingsScrollColumn(this);
    scroll_->content()->setAutoFillBackground(true);
    QPalette pal = scroll_->content()->palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    scroll_->content()->setPalette(pal);
    outer->addWidget(scroll_);
}

void CashTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) return;
    scope_ = ProviderScope::of(this);
    if (!scope_) return;
    built_ = true;
    global_ = scope_->read(globalNotifierRiver);
    build();
    column()->addStretch(1);
    refresh();
    // The global state replaces the record when it reads it again.
    connect(global_, &Notifier::changed, this, &CashTab::refresh);
}

CashSettings* CashTab::record() const { return global_ ? &global_->cashSettings : nullptr; }
QVBoxLayout* CashTab::column() const { return scroll_->column(); }
QWidget* CashTab::content() const { return scroll_->content(); }
QScrollArea* CashTab::scrollArea() const { return scroll_->area(); }

void CashTab::refresh() {
    if (!record()) return;
    for (const auto& fn : refreshers_) fn();
}

KeloSwitch* CashTab::switchOf(const QString& label) const {
    for (const auto& [l, s] : switches_)
        if (l == label) return s;
    return nullptr;
}

bool CashTab::rowShown(const QString& label) const {
    for (const auto& [l, row] : rows_)
        if (l == label && row) return !row->isHidden();
    return false;
}

QWidget* CashTab::switchRow(const QString& label, bool CashSettings::* field, std::function<bool(bool)> handle,
                            bool divider, const QString& description) {
    KeloSwitch* s = rowSwitch(record()->*field, content());
    connect(s, &KeloSwitch::changed, this, [this, field, handle](bool v) {
        if (!record()) return;
        if (!handle || handle(v)) record()->*field = v;
        refresh();
    });
    onRefresh([this, s, field] { s->setValue(record()->*field); });
    switches_.append({label, s});
    auto* row = new SettingsCardItem({.label = label, .description = description, .trailing = s, .divider = divider},
                                     content());
    rememberRow(label, row);
    return row;
}

// --- general tab ----------------------------------------------------------------------------

CashNormalSettings::CashNormalSettings(QWidget* parent)
    : CashTab(parent), debounceSettingUpdate_([this] { settingUpdate(); }, kSaveDelay) {
    setObjectName(u"CashNormalSettings"_s);
}

void CashNormalSettings::settingUpdate() {
    if (global()) global()->cashSettingsInfoSet();
}

void CashNormalSettings::build() {
    auto* temporary = scope()->read(temporaryGoodsSettingRpProvider);
    connect(temporary, &Notifier::changed, this, [this] {
        rebuildChips();
        refresh();
    });
    temporary->fetch();
    BaseApi(scope()->read(sharedPreferencesProvider)).priceSmallGet().then(this, [this](const auto& r) {
        if (!r || r->code != 0 || !r->data) return;
        smallChange_ = r->data->open;
        refresh();
    });
    column()->setContentsMargins(20, 20, 20, 0);
    column()->setSpacing(16);
    addOptionCards();
    const auto& tr = t().settings.cash.normalSettings;
    const auto save = [this](bool) {
        scheduleSave();
        return true;
    };
    auto* others = new QWidget(content());
    auto* oc = new QVBoxLayout(others);
    oc->setContentsMargins(0, 0, 0, 20);
    oc->setSpacing(0);
    oc->addWidget(new SettingsCardTitle(tr.otherSettingsSection, others));
    oc->addWidget(switchRow(tr.orderStashAutoNo, &CashSettings::orderStashAutoNo, save));
    oc->addWidget(switchRow(tr.thirdCouponVerify, &CashSettings::thirdCouponVerify, save));
    oc->addWidget(switchRow(tr.paySuccessAutoBack, &CashSettings::payOKAutoBack, save));
    oc->addWidget(switchRow(tr.scanBarcodeAddGoods, &CashSettings::scanBarCodeAddGoods, save));
    QWidget* screen = switchRow(tr.secondaryScreen, &CashSettings::secondaryScreenSwitcher, [this](bool v) {
        setSecondaryScreen(v);
        return false;
    });
    oc->addWidget(screen);
    onRefresh([this, screen] { screen->setVisible(record()->isMultipleScreen); });
    QWidget* small = switchRow(tr.autoPriceSmall, &CashSettings::autoPriceSmall, save);
    oc->addWidget(small);
    onRefresh([this, small] { small->setVisible(smallChange_); });
    oc->addWidget(switchRow(tr.printFailedNotice, &CashSettings::printFailedNotice, [this](bool v) {
        KeloPrinterManager* printer = scope()->read(keloPrinterManager);
        if (v)
            printer->printFailedLogNoticeLoop();
        else
            printer->printFailedLogNoticeStop();
        scheduleSave();
        return true;
    }));
    oc->addWidget(switchRow(
        tr.continuousWeighing, &CashSettings::continuousWeighing,
        [this](bool v) {
            askContinuousWeighing(v);
            return false;
        },
        false));
    column()->addWidget(others);
}

void CashNormalSettings::addOptionCards() {
    const auto& tr = t().settings.cash.normalSettings;
    const auto card = [this](const QString& title, const QString& subtitle, QWidget* child) {
        column()->addWidget(new SettingBigCard(title, subtitle, child, content()));
    };
    struct Tile {
        QString title;
        QString subtitle;
        QString picture;
        qint64 value;
    };
    const auto tiles = [this](qint64 CashSettings::* field, const QList<Tile>& list,
                              std::function<bool(qint64)> before = {}) {
        QList<SettingBigCardItem*> items;
        for (const Tile& tile : list) {
            const qint64 value = tile.value;
            auto* item = new SettingBigCardItem({.size = {kTileWidth, 200}, .title = tile.title,
                                                 .subtitle = tile.subtitle, .picture = tile.picture,
                                                 .pictureSize = {160, 100}, .selected = record()->*field == value,
                                                 .onTap = [this, field, value, before] {
                                                     if (before && !before(value)) return;
                                                     record()->*field = value;
                                                     scheduleSave();
                                                     refresh();
                                                 }});
            onRefresh([this, item, field, value] { item->setSelected(record()->*field == value); });
            items.append(item);
        }
        return tileRow(items);
    };
    const QString img = u"assets/images/settings/"_s;
    card(tr.categoryDisplayTitle, {},
         tiles(&CashSettings::cateLine, {{tr.oneLineCategory, tr.swipeSupported, img + u"cate_line.1.png"_s, 1},
                                         {tr.twoLineCategory, tr.swipeSupported, img + u"cate_line.2.png"_s, 2},
                                         {tr.threeLineCategory, tr.swipeSupported, img + u"cate_line.3.png"_s, 3},
                                         {tr.allCategory, tr.showAllNoSwipe, img + u"cate_line.4.png"_s, -1}}));
    card(tr.goodsDisplayTitle, {},
         tiles(&CashSettings::goodsCardType,
               {{tr.largeImageCard, tr.lessCategoryScene, img + u"goods_card_type.0.png"_s, 0},
                {tr.noImageCard, tr.moreCategoryScene, img + u"goods_card_type.1.png"_s, 1}}));

    auto* popular = new QWidget;
    auto* pc = new QVBoxLayout(popular);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(10);
    pc->addWidget(tiles(&CashSettings::popularGoodsCate,
                        {{tr.hidePopularGoodsCategory, {}, settingsImage(u"popular_goods_cate.0"_s), 0},
                         {tr.showPopularGoodsCategory, {}, settingsImage(u"popular_goods_cate.1"_s), 1}}));
    auto* hint = new QWidget(popular);
    auto* hr = new QHBoxLayout(hint);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->setSpacing(8);
    hr->addWidget(keloLabel(tr.popularGoodsHint, 14, 400, KeloColor::secondaryText, hint));
    auto* link = new SettingCardVal({.text = tr.setPopularGoods, .color = KeloColor::accent, .arrow = true,
                                     .onTap = [this] { openPopularGoodsSelector(this, false); }},
                                    hint);
    link->setObjectName(u"SetPopularGoods"_s);
    link->layout()->setContentsMargins(0, 0, 0, 0);
    hr->addWidget(link);
    hr->addStretch(1);
    pc->addWidget(hint);
    card(tr.popularGoodsCategoryTitle, {}, popular);

    card(tr.allGoodsCategoryTitle, {},
         tiles(&CashSettings::allGoodsCate, {{tr.hideAllGoodsCategory, {}, settingsImage(u"popular_goods_cate.0"_s), 0},
                                             {tr.showAllGoodsCategory, {}, settingsImage(u"all_goods_cate.1"_s), 1}}));
    addQuickPay();
    card(tr.scanSettingsTitle, tr.scanSettingsDesc,
         tiles(&CashSettings::scanPayCodeType,
               {{tr.scanGun, {}, img + u"scan_type.1.png"_s, 1}, {tr.builtInCamera, {}, img + u"scan_type.0.png"_s, 0}},
               [this](qint64 value) {
                   // Without a camera the cashier is told; the choice stands
                   // (the next sign-in puts the scanner back).
                   if (value == 0 && cameraNumGet() < 1)
                       KeloNavigator::showToast(this, t().settings.cash.normalSettings.noCameraAvailable, 3000);
                   return true;
               }));
    card(tr.couponVerifyTitle, tr.couponVerifyDesc,
         tiles(&CashSettings::thirdPartyCouponVerifyScene,
               {{tr.verifyBeforeAddGoods, tr.verifyBeforeAddGoodsDesc, settingsImage(u"thirdparty_coupon_verifyscene.0"_s), 0},
                {tr.verifyOnCheckout, tr.verifyOnCheckoutDesc, settingsImage(u"thirdparty_coupon_verifyscene.1"_s), 1}}));
}

void CashNormalSettings::addQuickPay() {
    const auto& tr = t().settings.cash.normalSettings;
    auto* body = new QWidget;
    auto* bc = new QVBoxLayout(body);
    bc->setContentsMargins(0, 0, 0, 0);
    bc->setSpacing(16);
    auto* buttons = new QWidget(body);
    auto* br = new QHBoxLayout(buttons);
    br->setContentsMargins(0, 0, 0, 0);
    br->setSpacing(12);
    const QList<QPair<qint64, QString>> codes{{quickCustomItem, tr.tempDish}, {quickScanPay, tr.scanToPay},
                                              {quickShowQr, tr.showPayCode},  {quickCash, tr.cashPay},
                                              {quickOpenDrawer, tr.openDrawer}, {quickDiscount, tr.cashDiscount}};
    for (const auto& [code, label] : codes) {
        auto* b = new KeloButton({.type = KeloButtonType::outline, .text = label, .size = {105, 38}, .fontSize = 14},
                                 buttons);
        b->setObjectName(u"QuickBuyButton"_s);
        const qint64 c = code;
        connect(b, &KeloButton::tapped, this, [this, c] { tapQuickBuy(c); });
        quickButtons_.append(b);
        quickCodes_.append(code);
        br->addWidget(b);
        const QString text = label;
        onRefresh([this, b, c, text] {
            const bool on = record()->quickBuyTypeList.contains(c);
            b->setSpec({.type = KeloButtonType::outline, .text = text, .size = {105, 38}, .fontSize = 14,
                        .isOutlineLight = on, .backgroundColor = on ? KeloColor::accentLight : QColor()});
            const bool allowed = c != quickCustomItem ||
                                 scope()->read(temporaryGoodsSettingRpProvider)->state().isTempDishEnabled.value_or(false);
            b->setVisible(allowed);
        });
    }
    br->addStretch(1);
    bc->addWidget(buttons);
    auto* preview = new KeloImage({.thumb = settingsImage(u"quick_buy_type"_s), .width = 774, .height = 150,
                                   .fit = KeloBoxFit::fill, .exactSize = true},
                                  body);
    preview->setObjectName(u"QuickBuyPreview"_s);
    chips_ = new QWidget(preview);
    chips_->setObjectName(u"QuickBuyChips"_s);
    chips_->setGeometry(310, 150 - 65, 460, 50);
    auto* chipRow = new QHBoxLayout(chips_);
    chipRow->setContentsMargins(0, 7, 0, 8);
    chipRow->setSpacing(8);
    chipRow->addStretch(1);
    chipKeys_ = new KeloKeyedChildren(chipRow, chips_);
    onRefresh([this] { rebuildChips(); });
    bc->addWidget(preview);
    column()->addWidget(new SettingBigCard(tr.quickCashTitle, tr.quickCashDesc, body, content()));
}

void CashNormalSettings::rebuildChips() {
    if (!chipKeys_ || !record()) return;
    const auto& tr = t().settings.cash.normalSettings;
    const bool custom = scope()->read(temporaryGoodsSettingRpProvider)->state().isTempDishEnabled.value_or(false);
    const QList<qint64>& list = record()->quickBuyTypeList;
    const QList<QPair<qint64, QString>> order{{quickCustomItem, tr.tempDish}, {quickScanPay, tr.scanToPay},
                                              {quickShowQr, tr.showPayCode},  {quickCash, tr.cashPay},
                                              {quickOpenDrawer, tr.openDrawer}, {quickDiscount, tr.wholeOrderDiscount}};
    QList<QPair<qint64, QString>> shown;
    QStringList keys;
    for (const auto& [code, label] : order) {
        if (!list.contains(code) || (code == quickCustomItem && !custom)) continue;
        shown.append({code, label});
        // A chip only shows its label: keyed by it, a kept chip is the same chip.
        keys.append(QString::number(code) + u'|' + label);
    }
    chipKeys_->update(keys, [this, shown](int i) {
        return new SettingsBtnItem(shown[i].second, shown[i].first == quickDiscount ? kChipGreen : kChipBlue, chips_);
    });
}

QStringList CashNormalSettings::quickChips() const {
    QStringList out;
    if (!chipKeys_) return out;
    for (QWidget* chip : chipKeys_->children())
        out.append(static_cast<SettingsBtnItem*>(chip)->label());
    return out;
}

void CashNormalSettings::tapQuickBuy(qint64 code) {
    if (!record()) return;
    QList<qint64>& list = record()->quickBuyTypeList;
    if (list.contains(code))
        list.removeAll(code);
    else
        list.append(code);
    scheduleSave();
    refresh();
}

void CashNormalSettings::setSecondaryScreen(bool on) {
    if (switching_) return;
    switching_ = true;
    const bool previous = record()->secondaryScreenSwitcher;
    record()->secondaryScreenSwitcher = on;
    refresh();
    QPointer<CashNormalSettings> self(this);
    QPointer<GlobalNotifier> global(this->global());
    scope()->read(secondScreenUtils)->setEnabled(on).then(this, [this, previous, global](const Result<void>& r) {
        if (r) {
            scheduleSave();
        } else {
            // The display did not follow: the switch goes back and nothing is saved.
            if (global) global->cashSettings.secondaryScreenSwitcher = previous;
            qCDebug(lcCashSettings).noquote() << "Secondary screen switch failed: " + r.error().code;
        }
        switching_ = false;
        refresh();
    });
}

void CashNormalSettings::askContinuousWeighing(bool on) {
    QPointer<CashNormalSettings> self(this);
    auto* alert = new KeloAlertCustom({.titleKey = {u"settings.cash.normalSettings.confirmDialogTitle"_s},
                                       .contentKey = {record()->continuousWeighing
                                                          ? u"settings.cash.normalSettings.closeContinuousWeighing"_s
                                                          : u"settings.cash.normalSettings.openContinuousWeighing"_s}});
    alert->setObjectName(u"ContinuousWeighingAlert"_s);
    KeloNavigator::showDialog(this, alert).then(this, [this, on](const QVariant& result) {
        if (toDialogResult(result) != 1 || !record()) return;
        record()->continuousWeighing = on;
        scheduleSave();
        refresh();
    });
}

// --- notice tab ---------------------------------------------------------------------------

CashNoticeSettings::CashNoticeSettings(QWidget* parent)
    : CashTab(parent), debounceSettingUpdate_([this] { settingUpdate(); }, kSaveDelay) {
    setObjectName(u"CashNoticeSettings"_s);
}

void CashNoticeSettings::settingUpdate() {
    if (global()) global()->cashSettingsInfoSet();
}

void CashNoticeSettings::changed() {
    debounceSettingUpdate_();
    refresh();
}

QWidget* CashNoticeSettings::toneRow(qint64 CashSettings::* field, bool divider) {
    const auto& tr = t().settings.cash.noticeSettings;
    auto* tones = new SettingsRadioRow({{0, tr.dingDing}, {1, tr.humanVoice}}, record()->*field,
                                       [this, field](qint64 v) {
                                           if (!record()) return;
                                           record()->*field = v;
                                           changed();
                                           audioTips(v);
                                       },
                                       content());
    onRefresh([this, tones, field] { tones->setValue(record()->*field); });
    return new SettingsCardItem({.label = tr.orderVoiceType, .trailing = tones, .divider = divider}, content());
}

QWidget* CashNoticeSettings::timePicker(const QString& label, qint64 CashSettings::* field) {
    const auto& tr = t().settings.cash.noticeSettings;
    const auto& o = tr.timeOptions;
    const SettingsPicker::Options options{{5, o.m5}, {10, o.m10}, {15, o.m15}, {30, o.m30}, {45, o.m45}, {60, o.m60}};
    const auto shown = [options, tr](qint64 v) {
        for (const auto& [value, text] : options)
            if (value.toLongLong() == v) return tr.bookingReminder(text);
        return tr.selectPlaceholder;
    };
    const qint64 v = record()->*field;
    auto* picker = new SettingsPicker(
        v, shown(v), options,
        [this, field](const QVariant& chosen) {
            if (!record()) return;
            record()->*field = chosen.toLongLong();
            changed();
        },
        150, content());
    // Another setting's answer or a record read anew sets the choice on the
    // picker there is: a menu the cashier opened on it stays open.
    onRefresh([this, picker, options, shown, field] {
        const qint64 now = record()->*field;
        picker->setChoices(now, shown(now), options);
    });
    return new SettingsCardItem({.label = label, .trailing = picker}, content());
}

QWidget* CashNoticeSettings::valueRow(const QString& label, const QString& value) {
    return new SettingsCardItem({.label = label, .value = value}, content());
}

void CashNoticeSettings::build() {
    const auto& tr = t().settings.cash.noticeSettings;
    const auto on = [this](bool) {
        debounceSettingUpdate_();
        return true;
    };
    QVBoxLayout* col = column();
    const auto section = [&](const QString& title) { col->addWidget(new SettingsCardTitle(title, content())); };
    section(tr.cashNoticeSection);
    col->addWidget(switchRow(tr.offlineVoiceTips, &CashSettings::offlineVoiceTips, on));
    col->addWidget(switchRow(tr.receiptVoiceTips, &CashSettings::receiptVoiceTips, on, false));

    section(tr.miniProgramPickupSection);
    col->addWidget(switchRow(tr.newOrderTips, &CashSettings::selfFetchOrderVoiceTips, on));
    col->addWidget(valueRow(tr.instantOrderNoticeTime, tr.paymentDoneReminder));
    col->addWidget(timePicker(tr.bookingOrderNoticeTime, &CashSettings::selfFetchBookTimeSpan));
    col->addWidget(toneRow(&CashSettings::selfFetchVoiceType));
    col->addWidget(switchRow(tr.pickupDoneTips, &CashSettings::selfFetchOrderFinishVoiceTips, on));
    col->addWidget(valueRow(tr.reminderTime, tr.pickupDoneReminder));
    col->addWidget(toneRow(&CashSettings::selfFetchFinishVoiceType));
    {
        const SettingsPicker::Options texts{{1, tr.pickupSuccess}, {2, tr.orderDone}};
        const auto labelOf = [texts](qint64 v) {
            for (const auto& [value, text] : texts)
                if (value.toLongLong() == v) return text;
            return QString();
        };
        const qint64 v = record()->selfFetchFinishVoiceTextType;
        auto* picker = new SettingsPicker(
            v, labelOf(v), texts,
            [this](const QVariant& chosen) {
                if (!record()) return;
                record()->selfFetchFinishVoiceTextType = chosen.toLongLong();
                changed();
            },
            150, content());
        auto* row = new SettingsCardItem({.label = tr.voiceContent, .trailing = picker}, content());
        rememberRow(tr.voiceContent, row);
        onRefresh([this, row, picker, texts, labelOf] {
            row->setVisible(record()->selfFetchFinishVoiceType == 1);
            const qint64 now = record()->selfFetchFinishVoiceTextType;
            picker->setChoices(now, labelOf(now), texts);
        });
        col->addWidget(row);
    }

    section(tr.miniProgramTakeoutSection);
    col->addWidget(switchRow(tr.newOrderTips, &CashSettings::takeOutOrderVoiceTips, on));
    col->addWidget(valueRow(tr.instantOrderNoticeTime, tr.paymentDoneReminder));
    col->addWidget(timePicker(tr.bookingOrderNoticeTime, &CashSettings::takeOutBookTimeSpan));
    col->addWidget(toneRow(&CashSettings::takeOutVoiceType));
    col->addWidget(switchRow(tr.riderAcceptVoiceTips, &CashSettings::ridersFetchOrderVoiceTips, on));
    col->addWidget(switchRow(tr.deliveryErrorVoiceTips, &CashSettings::deliveryErrorOrderVoiceTips, on, false));

    section(tr.thirdPartyTakeoutSection);
    col->addWidget(switchRow(tr.newOrderTips, &CashSettings::thirdPartyTakeOutOrderVoiceTips, on));
    col->addWidget(valueRow(tr.instantOrderNoticeTime, tr.paymentDoneReminder));
    col->addWidget(timePicker(tr.bookingOrderNoticeTime, &CashSettings::thirdPartyTakeOutBookTimeSpan));
    col->addWidget(toneRow(&CashSettings::thirdPartyTakeOutVoiceType));
    col->addWidget(switchRow(tr.riderAcceptVoiceTips, &CashSettings::thirdPartyRidersFetchOrderVoiceTips, on));
    col->addWidget(switchRow(tr.deliveryErrorVoiceTips, &CashSettings::thirdPartyDeliveryErrorOrderVoiceTips, on, false));

    section(tr.miniProgramDineInSection);
    col->addWidget(switchRow(tr.newOrderTips, &CashSettings::eatInOrderVoiceTips, on));
    col->addWidget(valueRow(tr.instantOrderNoticeTime, tr.paymentDoneReminder));
    col->addWidget(toneRow(&CashSettings::eatInVoiceType, false));

    section(tr.payCodeOrderSection);
    col->addWidget(switchRow(tr.newOrderTips, &CashSettings::paycodeOrderVoiceTips, on));
    col->addWidget(valueRow(tr.instantOrderNoticeTime, tr.paymentDoneReminder));
    col->addWidget(toneRow(&CashSettings::paycodeVoiceType, false));

    section(tr.orderCallingSection);
    col->addWidget(switchRow(tr.orderCallingTips, &CashSettings::orderCallingVoiceTips, on));
    col->addWidget(valueRow(tr.voiceBroadcastContent, tr.orderCallingVoiceText));
    {
        auto* counts = new SettingsRadioRow({{1, tr.callOnce}, {2, tr.callTwice}, {3, tr.callThrice}},
                                            record()->orderCallingCount,
                                            [this](qint64 v) {
                                                if (!record()) return;
                                                record()->orderCallingCount = v;
                                                changed();
                                            },
                                            content());
        onRefresh([this, counts] { counts->setValue(record()->orderCallingCount); });
        col->addWidget(new SettingsCardItem({.label = tr.orderCallingCount, .trailing = counts, .divider = false}, content()));
    }

    section(tr.deskBookingSection);
    col->addWidget(switchRow(tr.deskBookingSuccessTips, &CashSettings::deskOrderSuccessVoiceTips, on));
    col->addWidget(switchRow(tr.deskBookingCancelTips, &CashSettings::deskOrderCancelVoiceTips, on, false));
    col->addSpacing(30);
}

// --- order-code tab -------------------------------------------------------------------------

CashCodeSettings::CashCodeSettings(QWidget* parent) : CashTab(parent) { setObjectName(u"CashCodeSettings"_s); }

void CashCodeSettings::addRules(const QString& title, qint64 CashSettings::* field, bool dineIn) {
    const auto& tr = t().settings.cash.codeSettings;
    column()->addWidget(new SettingsCardTitle(title, content()));
    const QList<std::tuple<qint64, QString, QString>> rules{
        {0, tr.none, QString()}, {1, tr.auto_, tr.autoSubtitle}, {2, tr.custom, tr.customSubtitle}};
    for (const auto& [value, label, subtitle] : rules) {
        auto* tap = new KeloTapArea(content());
        tap->setObjectName(u"CodeRuleRow"_s);
        tap->setCursor(Qt::PointingHandCursor);
        auto* tl = new QVBoxLayout(tap);
        tl->setContentsMargins(0, 0, 0, 0);
        auto* mark = new KeloRadioCircle(record()->*field == value);
        tl->addWidget(new SettingsCardItem({.label = label, .description = subtitle, .trailing = mark,
                                            .divider = value != 2},
                                           tap));
        const qint64 v = value;
        connect(tap, &KeloTapArea::tapped, this, [this, field, v, dineIn] {
            if (!record()) return;
            record()->*field = v;
            // The sale in progress takes its tag number again by the new rule.
            CheckStandNotifier* sale = scope()->read(checkStandNotifierRiver);
            (dineIn ? sale->eatInPlateNumber : sale->selfFetchPlateNumber) = u"-1"_s;
            refresh();
        });
        onRefresh([this, mark, field, v] { mark->setSelected(record()->*field == v); });
        rememberRow(label, tap);
        column()->addWidget(tap);
    }
}

void CashCodeSettings::build() {
    const auto& tr = t().settings.cash.codeSettings;
    addRules(tr.pickupOrders, &CashSettings::selfFetchOrderCodeType, false);
    addRules(tr.dineInOrders, &CashSettings::eatInOrderCodeType, true);
    column()->addWidget(new SettingsCardTitle(tr.settingsSection, content()));
    column()->addWidget(switchRow(tr.popCodePlate, &CashSettings::popCodePlate, {}, false, tr.popCodePlateSubtitle));
}

// --- order tab ------------------------------------------------------------------------------

OrderSettings::OrderSettings(QWidget* parent) : CashTab(parent) { setObjectName(u"OrderSettings"_s); }

void OrderSettings::build() {
    const auto& tr = t().settings.cash.orderSettings;
    SettleCartType* cart = scope()->read(settleCartTypeProvider);
    connect(cart, &Notifier::changed, this, &CashTab::refresh);
    column()->setContentsMargins(0, 20, 0, 0);
    QList<SettingBigCardItem*> modes;
    const QList<std::tuple<qint64, QString, QString, QString>> cards{
        {0, tr.prepayTitle, tr.prepayDesc, u"assets/images/settings/cart_type.0.png"_s},
        {2, tr.postpayTitle, tr.postpayDesc, u"assets/images/settings/cart_type.1.png"_s}};
    for (const auto& [type, title, desc, picture] : cards) {
        const qint64 ty = type;
        auto* item = new SettingBigCardItem({.size = {381, 230}, .title = title, .subtitle = desc, .picture = picture,
                                             .pictureSize = {300, 130}, .selected = cart->state() == ty,
                                             .onTap = [cart, ty] { cart->set(ty); }});
        item->setObjectName(u"CartTypeCard"_s);
        onRefresh([item, cart, ty] { item->setSelected(cart->state() == ty); });
        modes.append(item);
    }
    auto* holder = new QWidget(content());
    auto* hl = new QVBoxLayout(holder);
    hl->setContentsMargins(20, 0, 20, 0);
    hl->addWidget(new SettingBigCard(tr.checkoutMode, {}, tileRow(modes), holder));
    column()->addWidget(holder);
    column()->addWidget(new SettingsCardTitle(tr.cardTitle, content()));
    auto* radio = new DoubleRadioGroup(tr.pickup, tr.dineIn, record()->defaultOrderType,
                                       [this](qint64 v) {
                                           if (!record()) return;
                                           record()->defaultOrderType = v;
                                           refresh();
                                       },
                                       content());
    onRefresh([this, radio] { radio->setValue(record()->defaultOrderType); });
    column()->addWidget(new SettingsCardItem({.label = tr.defaultOrderType, .trailing = radio}, content()));
    column()->addWidget(switchRow(tr.orderTypeSwitcher, &CashSettings::orderTypeSwitcher));
    column()->addWidget(switchRow(tr.pickupAutoFinish, &CashSettings::selfFetchOrderAutoFinish));
    QWidget* dineIn = switchRow(tr.dineInAutoFinish, &CashSettings::eatInOrderAutoFinish);
    column()->addWidget(dineIn);
    QWidget* desk = switchRow(tr.deskAutoFinish, &CashSettings::deskOrderAutoFinish, {}, false);
    column()->addWidget(desk);
    onRefresh([cart, desk] { desk->setVisible(cart->state() == SettleCartType::kDesk); });
}

// --- the page ---------------------------------------------------------------------------------

SettingsCash::SettingsCash(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SettingsCash"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new KeloTabs({.value = current_, .height = 60, .noBorder = true});
    tabs_->setObjectName(u"SettingsCashTabs"_s);
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) { chooseTab(v.toString()); });
    column->addWidget(new SettingsCardHeadline(t().settings.cash.headline, tabs_, this));
    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);
    bindTexts(this, [this](const Translations& tr) {
        const auto& tabs = tr.settings.cash.tabs;
        tabs_->setOptions({{tabs.settlement, u"settlement"_s}, {tabs.notice, u"notice"_s}, {tabs.code, u"code"_s},
                           {tabs.order, u"order"_s}});
        tabs_->setValue(current_);
        // A tab is built in the language it opens in: a new language builds it again.
        const QString key = current_;
        current_.clear();
        chooseTab(key);
    });
}

SettingsCash::~SettingsCash() {
    // The only save of the order-code and order tabs, and the catch of any
    // change whose debounced save has not run yet.
    if (global_) global_->cashSettingsInfoSet();
}

void SettingsCash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!global_)
        if (ProviderScope* scope = ProviderScope::of(this)) global_ = scope->read(globalNotifierRiver);
}

void SettingsCash::chooseTab(const QString& key) {
    if (key == current_) return;
    current_ = key;
    tabs_->setValue(key);
    CashTab* next = key == u"notice"_s  ? static_cast<CashTab*>(new CashNoticeSettings)
                    : key == u"code"_s  ? static_cast<CashTab*>(new CashCodeSettings)
                    : key == u"order"_s ? static_cast<CashTab*>(new OrderSettings)
                                        : static_cast<CashTab*>(new CashNormalSettings);
    QPointer<CashTab> old = tab_;
    tab_ = next;
    PanelTransition::replace(stack_, old, next);
}

}  // namespace kelo

#include "moc_settings_cash.cpp"
