/*
 * Builds the cash settings page: a tab strip over a stack, with a fresh tab object made at each
 * choice. The tabs edit the one CashSettings record held by the global notifier, except the
 * checkout mode, which lives in the settle-cart provider. A control writes its field and calls
 * refresh(), which runs the registered refreshers so that the tab's controls read the record
 * again; retext() does the same for the language. The general and notice tabs save after a short
 * delay, the other two when the page is destroyed. A tab builds its rows on its first show, once
 * it can find its provider scope.
 */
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

// The wait handed to the debouncers of the general and notice tabs, so that a run of quick changes
// ends in one save of the final record and not in a save per tap.
constexpr auto kSaveDelay = std::chrono::milliseconds(1500);
const QColor kChipBlue{0x53, 0x69, 0xF8};
const QColor kChipGreen{0x00, 0xA8, 0x70};
// Chosen widths add up: the category card has four tiles, so its row takes 4 × 184 + 3 × 12 = 772,
// just inside the 774 of the quick-pay preview further down the same tab. A wider tile or gap
// makes that row the widest thing on the tab.
constexpr int kTileWidth = 184;
constexpr int kTileGap = 12;

// The texts of each tab, in the root given.
const auto& normalTexts(const Translations& l) { return l.settings.cash.normalSettings; }
const auto& noticeTexts(const Translations& l) { return l.settings.cash.noticeSettings; }
const auto& codeTexts(const Translations& l) { return l.settings.cash.codeSettings; }
const auto& orderTexts(const Translations& l) { return l.settings.cash.orderSettings; }

// The preview that plays now; at most one at a time for every page.
QPointer<VoicePlayer>& previewPlayer() {
    // A QPointer turns null by itself when its object is deleted, so a player that goes away by
    // another path than the handlers in audioTips() does not block later previews.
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
    // Made without a parent: the caller passes the row on as a card's child or puts it in a
    // layout, and that is what takes ownership.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTileGap);
    for (SettingBigCardItem* t : tiles) layout->addWidget(t);
    // The stretch takes the width left over, so the tiles keep their own size and stay together at
    // the left.
    layout->addStretch(1);
    return row;
}

}  // namespace

bool audioTipsPlaying() { return !previewPlayer().isNull(); }

// Plays a sample of an order tone: 0 is the ding, any other value the human voice. Returns true
// when a new preview has started. While one is playing the request is dropped, not queued, and the
// answer is false; it is also false when the asset can't be started.
bool audioTips(qint64 type) {
    if (previewPlayer()) return false;
    const QString asset = bgmAsset(type != 0 ? u"bgm/human_sound.mp3"_s : u"bgm/ding.mp3"_s);
    auto* player = new VoicePlayer;
    // Registered before playback starts, so the handlers below find their own player here and a
    // second request made meanwhile is turned away.
    previewPlayer() = player;
    // Shared by the failed signal and by an error that playAsset() returns at once. The slot is
    // cleared if it still holds this player, so a late call can't drop a newer one. deleteLater()
    // is needed because this can run inside a signal of the player itself, where a direct delete
    // would destroy the sender during its own emit.
    const auto fail = [player](const QString& error) {
        if (previewPlayer() == player) previewPlayer() = nullptr;
        player->deleteLater();
        KeloNavigator::showToast(nullptr, t().settings.cash.noticeSettings.audioPreviewFailed(error));
    };
    // The player is also the context object of the connection, so the handler is disconnected when
    // the player is deleted.
    QObject::connect(player, &VoicePlayer::finished, player, [player] {
        if (previewPlayer() == player) previewPlayer() = nullptr;
        player->deleteLater();
    });
    QObject::connect(player, &VoicePlayer::failed, player, fail);
    // An error at the start comes back as a result, and the same cleanup and toast are used for it
    // as for a failure during playback.
    if (Result<void> r = player->playAsset(u"assets/"_s + asset); !r) {
        fail(r.error().message);
        return false;
    }
    return true;
}

// --- tab frame ----------------------------------------------------------------------------

CashTab::CashTab(QWidget* parent) : QWidget(parent) {
    // The constructor makes just the scrolling frame. The rows need the record and the providers,
    // and those are looked up in showEvent(), when the tab sits in its parent's tree.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new SettingsScrollColumn(this);
    // Qt fills an auto-filled widget with its window colour, so the palette change below is what
    // turns the whole scrolled area grey, including the space between cards.
    scroll_->content()->setAutoFillBackground(true);
    QPalette pal = scroll_->content()->palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    scroll_->content()->setPalette(pal);
    outer->addWidget(scroll_);
}

// Builds the rows once. built_ is set after a scope has been found: a show without a scope leaves
// the tab empty and the next show tries again, while later shows return early and keep the rows.
void CashTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) return;
    scope_ = ProviderScope::of(this);
    if (!scope_) return;
    built_ = true;
    // Has to be set before build(), because the builders read record() without a null check to
    // give the controls their first values.
    global_ = scope_->read(globalNotifierRiver);
    build();
    // Added after the tab's own rows, so a short tab keeps them at the top instead of spreading
    // them over the height.
    column()->addStretch(1);
    // Rows that depend on a condition are hidden by refreshers and not by build(), so this first
    // run is what puts their visibility right.
    refresh();
    // The global state replaces the record when it reads it again.
    connect(global_, &Notifier::changed, this, &CashTab::refresh);
}

// Points into the global notifier and is null until the first show has found it. Callers ask again
// at each use rather than keep the pointer, since callbacks may run long after the rows were
// built.
CashSettings* CashTab::record() const { return global_ ? &global_->cashSettings : nullptr; }
QVBoxLayout* CashTab::column() const { return scroll_->column(); }
QWidget* CashTab::content() const { return scroll_->content(); }
QScrollArea* CashTab::scrollArea() const { return scroll_->area(); }

// Runs the refreshers in the order they were registered. Without a record nothing runs, and that
// is why a refresher may use record() without checking it.
void CashTab::refresh() {
    if (!record()) return;
    for (const auto& fn : refreshers_) fn();
}

// Texters run first and refreshers after them. Some controls, such as the quick-pay buttons, the
// chips and the pickers, have no texter for their labels and get the new language from the refresh
// at the end. Texters also run when there is no record, so they must not read it.
void CashTab::retext() {
    for (const auto& fn : texters_) fn();
    refresh();
}

// Lets rowShown() find a row by the label now on screen. The texter keeps the index and not a
// reference, because the list grows as rows are added and a reference into it could dangle.
// Entries must therefore not be removed or reordered.
void CashTab::rememberRow(Text label, QWidget* row) {
    const qsizetype index = rows_.size();
    rows_.append({label(t()), row});
    onTexts([this, index, label] { rows_[index].first = label(t()); });
}

// A row with a label and an optional control or value at its end. An empty value function means no
// value text, and the texter then leaves that part alone. The row is not entered for rowShown(); a
// caller that wants it found also calls rememberRow().
SettingsCardItem* CashTab::textRow(Text label, QWidget* trailing, bool divider, Text value) {
    auto* row = new SettingsCardItem(
        {.label = label(t()), .value = value ? value(t()) : QString(), .trailing = trailing, .divider = divider},
        content());
    onTexts([row, label, value] {
        row->setLabel(label(t()));
        if (value) row->setValueText(value(t()));
    });
    return row;
}

SettingsCardTitle* CashTab::sectionTitle(Text title) {
    auto* section = new SettingsCardTitle(title(t()), content());
    onTexts([section, title] { section->setTitle(title(t())); });
    return section;
}

// Searches by the label in the present language and returns the first match in build order, or
// null. Labels need not be unique: the notice tab gives the same new-order text to five switches,
// and a lookup by it ends at the pickup section's.
KeloSwitch* CashTab::switchOf(const QString& label) const {
    for (const auto& [l, s] : switches_)
        if (l == label) return s;
    return nullptr;
}

// Tells whether the row itself has been hidden, not whether it can be seen now: isHidden() stays
// false for a row whose tab is not on screen or which is scrolled away. An unknown label gives
// false, the same as a hidden row.
bool CashTab::rowShown(const QString& label) const {
    for (const auto& [l, row] : rows_)
        if (l == label && row) return !row->isHidden();
    return false;
}

// Makes a switch bound to one bool field through a member pointer. With no handler, a change is
// written straight to the record. A handler that returns true lets it be written after it; one
// that returns false takes the change over, and the refresh then sets the switch back to what the
// record holds. For continuous weighing, off and tapped on: the question opens, the handler
// returns false, the switch shows off again, and it turns on once the cashier agrees.
QWidget* CashTab::switchRow(Text label, bool CashSettings::* field, std::function<bool(bool)> handle, bool divider,
                            Text description) {
    KeloSwitch* s = rowSwitch(record()->*field, content());
    connect(s, &KeloSwitch::changed, this, [this, field, handle](bool v) {
        if (!record()) return;
        // The handler runs before the field is written. It must use the value it is given and not
        // read the field, and a save it asks for has to run later, or the old value would be
        // stored.
        if (!handle || handle(v)) record()->*field = v;
        refresh();
    });
    onRefresh([this, s, field] { s->setValue(record()->*field); });
    // The place this switch is about to take in switches_. The texter uses it to renew the key
    // that switchOf() compares, so lookups follow the language; it relies on entries keeping their
    // place.
    const qsizetype index = switches_.size();
    switches_.append({label(t()), s});
    auto* row = new SettingsCardItem({.label = label(t()), .description = description ? description(t()) : QString(),
                                      .trailing = s, .divider = divider},
                                     content());
    onTexts([this, row, index, label, description] {
        switches_[index].first = label(t());
        row->setLabel(switches_[index].first);
        // A row may have no description view, so both the text function and the view are checked
        // before the new text is set.
        if (description && row->descriptionView()) row->descriptionView()->setText(description(t()));
    });
    rememberRow(label, row);
    return row;
}

// --- general tab ----------------------------------------------------------------------------

CashNormalSettings::CashNormalSettings(QWidget* parent)
    : CashTab(parent), debounceSettingUpdate_([this] { settingUpdate(); }, kSaveDelay) {
    setObjectName(u"CashNormalSettings"_s);
}

// What the debouncer runs when its wait is over. It stores the record as it is at that moment, so
// changes made during the wait are included.
void CashNormalSettings::settingUpdate() {
    if (global()) global()->cashSettingsInfoSet();
}

// Fills the tab: option cards first, then the group of plain switches. Two answers are fetched
// meanwhile, and when they arrive they change which buttons, chips and rows are shown through
// refresh(), without building anything again.
void CashNormalSettings::build() {
    auto* temporary = scope()->read(temporaryGoodsSettingRpProvider);
    // Connected before fetch() is called, so that a change reported at once by the fetch is not
    // missed.
    connect(temporary, &Notifier::changed, this, [this] {
        rebuildChips();
        refresh();
    });
    temporary->fetch();
    // Decides whether the row for automatic small change is shown. Until the answer comes, or when
    // it brings no data, smallChange_ keeps its value and the row stays as it was.
    BaseApi(scope()->read(sharedPreferencesProvider)).priceSmallGet().then(this, [this](const auto& outcome) {
        const auto* r = outcome.taken();
        if (!r || !r->data) return;
        smallChange_ = r->data->open;
        refresh();
    });
    column()->setContentsMargins(20, 20, 20, 0);
    column()->setSpacing(16);
    addOptionCards();
    // The handler for switches that need nothing but a save: it asks for the delayed save and
    // returns true, so that switchRow() writes the field.
    const auto save = [this](bool) {
        scheduleSave();
        return true;
    };
    auto* others = new QWidget(content());
    auto* oc = new QVBoxLayout(others);
    oc->setContentsMargins(0, 0, 0, 20);
    oc->setSpacing(0);
    oc->addWidget(sectionTitle([](const Translations& l) { return normalTexts(l).otherSettingsSection; }));
    oc->addWidget(switchRow([](const Translations& l) { return normalTexts(l).orderStashAutoNo; },
                            &CashSettings::orderStashAutoNo, save));
    oc->addWidget(switchRow([](const Translations& l) { return normalTexts(l).thirdCouponVerify; },
                            &CashSettings::thirdCouponVerify, save));
    oc->addWidget(switchRow([](const Translations& l) { return normalTexts(l).paySuccessAutoBack; },
                            &CashSettings::payOKAutoBack, save));
    oc->addWidget(switchRow([](const Translations& l) { return normalTexts(l).scanBarcodeAddGoods; },
                            &CashSettings::scanBarCodeAddGoods, save));
    // Returns false because setSecondaryScreen() writes the record itself: it has to be able to
    // take the value back when the display does not follow.
    QWidget* screen = switchRow([](const Translations& l) { return normalTexts(l).secondaryScreen; },
                                &CashSettings::secondaryScreenSwitcher, [this](bool v) {
                                    setSecondaryScreen(v);
                                    return false;
                                });
    oc->addWidget(screen);
    // The switch has a use only where the record says there is more than one screen. The row is
    // built in any case and hidden here, so a record read anew can bring it back.
    onRefresh([this, screen] { screen->setVisible(record()->isMultipleScreen); });
    QWidget* small =
        switchRow([](const Translations& l) { return normalTexts(l).autoPriceSmall; }, &CashSettings::autoPriceSmall, save);
    oc->addWidget(small);
    onRefresh([this, small] { small->setVisible(smallChange_); });
    // The printer's notice loop starts or stops at once, without waiting for the delayed save. The
    // new value is taken from v, as the field still holds the old one here.
    oc->addWidget(switchRow([](const Translations& l) { return normalTexts(l).printFailedNotice; },
                            &CashSettings::printFailedNotice, [this](bool v) {
                                KeloPrinterManager* printer = scope()->read(keloPrinterManager);
                                if (v)
                                    printer->printFailedLogNoticeLoop();
                                else
                                    printer->printFailedLogNoticeStop();
                                scheduleSave();
                                return true;
                            }));
    // Returns false because the cashier has to confirm first; askContinuousWeighing() writes the
    // field after a yes. The last argument leaves out the divider under the group's last row.
    oc->addWidget(switchRow(
        [](const Translations& l) { return normalTexts(l).continuousWeighing; }, &CashSettings::continuousWeighing,
        [this](bool v) {
            askContinuousWeighing(v);
            return false;
        },
        false));
    column()->addWidget(others);
}

// Adds the picture cards in the order the cashier sees them; each card is appended to the column
// as it is made, so moving a call moves the card. Two local helpers do the work: one wraps a child
// in a titled card, the other makes a row of tiles that choose the value of one field.
void CashNormalSettings::addOptionCards() {
    // An empty subtitle function stands for a card without a subtitle; both the first build and
    // the texter turn it into an empty string.
    const auto card = [this](Text title, Text subtitle, QWidget* child) {
        auto* big = new SettingBigCard(title(t()), subtitle ? subtitle(t()) : QString(), child, content());
        onTexts([big, title, subtitle] { big->setTexts(title(t()), subtitle ? subtitle(t()) : QString()); });
        column()->addWidget(big);
    };
    // A tile's picture is the same in both languages, or has a variant of
    // its own in English (settingsImage).
    struct Tile {
        Text title;
        Text subtitle;
        QString picture;
        bool localised;
        qint64 value;
    };
    // Builds one tile per value for the given field. The optional before function is asked ahead
    // of the write and can refuse the choice by returning false; without it every tap is taken.
    const auto tiles = [this](qint64 CashSettings::* field, const QList<Tile>& list,
                              std::function<bool(qint64)> before = {}) {
        QList<SettingBigCardItem*> items;
        for (const Tile& tile : list) {
            const qint64 value = tile.value;
            // Holds its own copy of the tile, because the list ends with the call while the texter
            // goes on using this. It is evaluated again at a language change, which is how a
            // localised picture is swapped.
            const auto picture = [tile] { return tile.localised ? settingsImage(tile.picture) : tile.picture; };
            auto* item = new SettingBigCardItem({.size = {kTileWidth, 200}, .title = tile.title(t()),
                                                 .subtitle = tile.subtitle ? tile.subtitle(t()) : QString(),
                                                 .picture = picture(), .pictureSize = {160, 100},
                                                 .selected = record()->*field == value,
                                                 .onTap = [this, field, value, before] {
                                                     if (before && !before(value)) return;
                                                     // The tile does not select itself. The refresh
                                                     // compares the field with each tile's value, which
                                                     // marks the new tile and clears the old one in one
                                                     // pass. A stored value that belongs to no tile
                                                     // leaves the row with none selected.
                                                     record()->*field = value;
                                                     scheduleSave();
                                                     refresh();
                                                 }});
            onRefresh([this, item, field, value] { item->setSelected(record()->*field == value); });
            onTexts([item, tile, picture] {
                item->setTexts(tile.title(t()), tile.subtitle ? tile.subtitle(t()) : QString(), picture());
            });
            items.append(item);
        }
        return tileRow(items);
    };
    const QString img = u"assets/images/settings/"_s;
    // The stored value is the number of category lines, 1 to 3, and -1 stands for showing all of
    // them without swiping. It is a marker and must not be used as a count.
    card([](const Translations& l) { return normalTexts(l).categoryDisplayTitle; }, nullptr,
         tiles(&CashSettings::cateLine,
               {{[](const Translations& l) { return normalTexts(l).oneLineCategory; },
                 [](const Translations& l) { return normalTexts(l).swipeSupported; }, img + u"cate_line.1.png"_s, false, 1},
                {[](const Translations& l) { return normalTexts(l).twoLineCategory; },
                 [](const Translations& l) { return normalTexts(l).swipeSupported; }, img + u"cate_line.2.png"_s, false, 2},
                {[](const Translations& l) { return normalTexts(l).threeLineCategory; },
                 [](const Translations& l) { return normalTexts(l).swipeSupported; }, img + u"cate_line.3.png"_s, false, 3},
                {[](const Translations& l) { return normalTexts(l).allCategory; },
                 [](const Translations& l) { return normalTexts(l).showAllNoSwipe; }, img + u"cate_line.4.png"_s, false,
                 -1}}));
    card([](const Translations& l) { return normalTexts(l).goodsDisplayTitle; }, nullptr,
         tiles(&CashSettings::goodsCardType,
               {{[](const Translations& l) { return normalTexts(l).largeImageCard; },
                 [](const Translations& l) { return normalTexts(l).lessCategoryScene; },
                 img + u"goods_card_type.0.png"_s, false, 0},
                {[](const Translations& l) { return normalTexts(l).noImageCard; },
                 [](const Translations& l) { return normalTexts(l).moreCategoryScene; },
                 img + u"goods_card_type.1.png"_s, false, 1}}));

    // A card takes a single child, so the tiles and the hint line below them are put together in
    // one widget first.
    auto* popular = new QWidget;
    auto* pc = new QVBoxLayout(popular);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(10);
    pc->addWidget(tiles(&CashSettings::popularGoodsCate,
                        {{[](const Translations& l) { return normalTexts(l).hidePopularGoodsCategory; }, nullptr,
                          u"popular_goods_cate.0"_s, true, 0},
                         {[](const Translations& l) { return normalTexts(l).showPopularGoodsCategory; }, nullptr,
                          u"popular_goods_cate.1"_s, true, 1}}));
    auto* hint = new QWidget(popular);
    auto* hr = new QHBoxLayout(hint);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->setSpacing(8);
    QLabel* hintText = keloLabel(t().settings.cash.normalSettings.popularGoodsHint, 14, 400, KeloColor::secondaryText, hint);
    hr->addWidget(hintText);
    auto* link = new SettingCardVal({.text = t().settings.cash.normalSettings.setPopularGoods, .color = KeloColor::accent,
                                     .arrow = true, .onTap = [this] { openPopularGoodsSelector(this, false); }},
                                    hint);
    link->setObjectName(u"SetPopularGoods"_s);
    // Drops the link's own margins, so it sits on the hint's line at the row's spacing of 8.
    link->layout()->setContentsMargins(0, 0, 0, 0);
    // The hint and the link are made here and not by the helpers, so they need a texter of their
    // own.
    onTexts([hintText, link] {
        hintText->setText(t().settings.cash.normalSettings.popularGoodsHint);
        link->setText(t().settings.cash.normalSettings.setPopularGoods);
    });
    hr->addWidget(link);
    hr->addStretch(1);
    pc->addWidget(hint);
    card([](const Translations& l) { return normalTexts(l).popularGoodsCategoryTitle; }, nullptr, popular);

    // The tile for hiding uses the same picture as the one of the popular-goods card above; the
    // tile for showing has its own.
    card([](const Translations& l) { return normalTexts(l).allGoodsCategoryTitle; }, nullptr,
         tiles(&CashSettings::allGoodsCate,
               {{[](const Translations& l) { return normalTexts(l).hideAllGoodsCategory; }, nullptr,
                 u"popular_goods_cate.0"_s, true, 0},
                {[](const Translations& l) { return normalTexts(l).showAllGoodsCategory; }, nullptr,
                 u"all_goods_cate.1"_s, true, 1}}));
    addQuickPay();
    // The scan gun comes first although its value is 1 and the camera's is 0: a tile's place in
    // the row says nothing about the value it stores.
    card([](const Translations& l) { return normalTexts(l).scanSettingsTitle; },
         [](const Translations& l) { return normalTexts(l).scanSettingsDesc; },
         tiles(&CashSettings::scanPayCodeType,
               {{[](const Translations& l) { return normalTexts(l).scanGun; }, nullptr, img + u"scan_type.1.png"_s, false, 1},
                {[](const Translations& l) { return normalTexts(l).builtInCamera; }, nullptr,
                 img + u"scan_type.0.png"_s, false, 0}},
               [this](qint64 value) {
                   // Without a camera the cashier is told; the choice stands
                   // (the next sign-in puts the scanner back).
                   if (value == 0 && cameraNumGet() < 1)
                       KeloNavigator::showToast(this, t().settings.cash.normalSettings.noCameraAvailable, 3000);
                   // Accepts the choice in both cases. Returning false here would make the tile
                   // refuse the tap after the toast.
                   return true;
               }));
    card([](const Translations& l) { return normalTexts(l).couponVerifyTitle; },
         [](const Translations& l) { return normalTexts(l).couponVerifyDesc; },
         tiles(&CashSettings::thirdPartyCouponVerifyScene,
               {{[](const Translations& l) { return normalTexts(l).verifyBeforeAddGoods; },
                 [](const Translations& l) { return normalTexts(l).verifyBeforeAddGoodsDesc; },
                 u"thirdparty_coupon_verifyscene.0"_s, true, 0},
                {[](const Translations& l) { return normalTexts(l).verifyOnCheckout; },
                 [](const Translations& l) { return normalTexts(l).verifyOnCheckoutDesc; },
                 u"thirdparty_coupon_verifyscene.1"_s, true, 1}}));
}

// Builds the quick-pay card: a row of buttons that switch each function on or off, and under it a
// picture with live chips that show the result. Both follow the record's quickBuyTypeList through
// refreshers, so a tap changes the list and does not touch the buttons or chips directly.
void CashNormalSettings::addQuickPay() {
    auto* body = new QWidget;
    auto* bc = new QVBoxLayout(body);
    bc->setContentsMargins(0, 0, 0, 0);
    bc->setSpacing(16);
    auto* buttons = new QWidget(body);
    auto* br = new QHBoxLayout(buttons);
    br->setContentsMargins(0, 0, 0, 0);
    br->setSpacing(12);
    // Sets the order of the buttons, which does not depend on the order of the codes in the
    // record. rebuildChips() has a list in the same order, and the two should be changed together
    // so that buttons and chips still correspond.
    const QList<QPair<qint64, Text>> codes{
        {quickCustomItem, [](const Translations& l) { return normalTexts(l).tempDish; }},
        {quickScanPay, [](const Translations& l) { return normalTexts(l).scanToPay; }},
        {quickShowQr, [](const Translations& l) { return normalTexts(l).showPayCode; }},
        {quickCash, [](const Translations& l) { return normalTexts(l).cashPay; }},
        {quickOpenDrawer, [](const Translations& l) { return normalTexts(l).openDrawer; }},
        {quickDiscount, [](const Translations& l) { return normalTexts(l).cashDiscount; }}};
    for (const auto& [code, label] : codes) {
        auto* b = new KeloButton({.type = KeloButtonType::outline, .text = label(t()), .size = {105, 38}, .fontSize = 14},
                                 buttons);
        b->setObjectName(u"QuickBuyButton"_s);
        const qint64 c = code;
        connect(b, &KeloButton::tapped, this, [this, c] { tapQuickBuy(c); });
        // The two lists grow in step: the button at an index belongs to the code at the same
        // index.
        quickButtons_.append(b);
        quickCodes_.append(code);
        br->addWidget(b);
        const Text text = label;
        // Sets the whole look again, label included, so the button needs no texter: retext() ends
        // with a refresh and the new language arrives here.
        onRefresh([this, b, c, text] {
            const bool on = record()->quickBuyTypeList.contains(c);
            b->setSpec({.type = KeloButtonType::outline, .text = text(t()), .size = {105, 38}, .fontSize = 14,
                        .isOutlineLight = on, .backgroundColor = on ? KeloColor::accentLight : QColor()});
            // The temporary-dish button appears when that feature is known to be enabled; a state
            // with no value yet counts as off. Hiding it leaves its code in the record, so the
            // earlier choice returns with the feature.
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
    // Lays the chip strip over the picture, in the picture's own coordinates. It spans 310 to 770
    // of the 774 width and starts at 150 - 65 = 85, so it ends at 135. The row margins of 7 and 8
    // leave 50 - 15 = 35 in height, exactly that of a chip. Another preview size needs these
    // numbers worked out again.
    chips_->setGeometry(310, 150 - 65, 460, 50);
    auto* chipRow = new QHBoxLayout(chips_);
    chipRow->setContentsMargins(0, 7, 0, 8);
    chipRow->setSpacing(8);
    chipRow->addStretch(1);
    chipKeys_ = new KeloKeyedChildren(chipRow, chips_);
    onRefresh([this] { rebuildChips(); });
    bc->addWidget(preview);
    auto* card = new SettingBigCard(t().settings.cash.normalSettings.quickCashTitle,
                                    t().settings.cash.normalSettings.quickCashDesc, body, content());
    // The preview is given its picture again along with the texts, because it has an English
    // variant.
    onTexts([card, preview] {
        card->setTexts(t().settings.cash.normalSettings.quickCashTitle, t().settings.cash.normalSettings.quickCashDesc);
        preview->setThumb(settingsImage(u"quick_buy_type"_s));
    });
    column()->addWidget(card);
}

// Works out which chips belong in the preview and lets the keyed children bring the row in line.
// It may be called before addQuickPay() has made the keyed row, since build() starts the
// temporary-goods fetch earlier; then it does nothing.
void CashNormalSettings::rebuildChips() {
    if (!chipKeys_ || !record()) return;
    const auto& tr = t().settings.cash.normalSettings;
    const bool custom = scope()->read(temporaryGoodsSettingRpProvider)->state().isTempDishEnabled.value_or(false);
    const QList<qint64>& list = record()->quickBuyTypeList;
    // The chips' order and labels. The discount chip uses a different text from its button: the
    // whole-order wording here, the cash-discount wording there.
    const QList<QPair<qint64, QString>> order{{quickCustomItem, tr.tempDish}, {quickScanPay, tr.scanToPay},
                                              {quickShowQr, tr.showPayCode},  {quickCash, tr.cashPay},
                                              {quickOpenDrawer, tr.openDrawer}, {quickDiscount, tr.wholeOrderDiscount}};
    QList<QPair<qint64, QString>> shown;
    QStringList keys;
    for (const auto& [code, label] : order) {
        // A chip needs its code in the record, and the temporary dish also needs its feature on.
        // With the record holding cash and then temporary dish, the chips are temporary dish and
        // cash, in the order above; with the feature off, cash alone.
        if (!list.contains(code) || (code == quickCustomItem && !custom)) continue;
        shown.append({code, label});
        // A chip only shows its label: keyed by it, a kept chip is the same chip.
        keys.append(QString::number(code) + u'|' + label);
    }
    // keys and shown were filled side by side, so the index passed in fits both. shown is captured
    // by copy, so the builder does not depend on this call's locals.
    chipKeys_->update(keys, [this, shown](int i) {
        return new SettingsBtnItem(shown[i].second, shown[i].first == quickDiscount ? kChipGreen : kChipBlue, chips_);
    });
}

// The labels of the chips now in the preview, in their order, and an empty list before the card is
// built. The cast holds because rebuildChips() puts nothing but SettingsBtnItem widgets into this
// row.
QStringList CashNormalSettings::quickChips() const {
    QStringList out;
    if (!chipKeys_) return out;
    for (QWidget* chip : chipKeys_->children())
        out.append(static_cast<SettingsBtnItem*>(chip)->label());
    return out;
}

// Turns one quick function on or off. Removing takes out all entries with the code, so a doubled
// one is gone after a single tap; adding puts it at the end. The list may thus end up in another
// order than the buttons, which is harmless to the display because both rows use fixed orders.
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

// Switches the second display and keeps the record in step. The new value is shown at once and the
// display's answer comes later: success asks for a save, an error restores the former value.
void CashNormalSettings::setSecondaryScreen(bool on) {
    // A tap while an answer is still awaited is ignored. Otherwise the second call would note the
    // unconfirmed value as the previous one, and a failure would go back to the wrong state.
    if (switching_) return;
    switching_ = true;
    // Must be read before the next line overwrites it. Going from off to on, this holds false; if
    // the display fails, the record goes from true back to false and the switch shows off again.
    const bool previous = record()->secondaryScreenSwitcher;
    record()->secondaryScreenSwitcher = on;
    refresh();
    QPointer<CashNormalSettings> self(this);
    // The answer comes later, so the notifier is held by a pointer that turns null if it is
    // deleted before then.
    QPointer<GlobalNotifier> global(this->global());
    scope()->read(secondScreenUtils)->setEnabled(on).then(this, [this, previous, global](const Result<void>& r) {
        if (r) {
            scheduleSave();
        } else {
            // The display did not follow: the switch goes back and nothing is saved.
            if (global) global->cashSettings.secondaryScreenSwitcher = previous;
            qCDebug(lcCashSettings).noquote() << "Secondary screen switch failed: " + r.error().code;
        }
        // Released after success and after failure alike, or the switch would take no more taps.
        switching_ = false;
        refresh();
    });
}

// Asks before continuous weighing is changed. The question depends on the record's present value:
// closing when it is on, opening when it is off. That works because switchRow() has not written
// the new value.
void CashNormalSettings::askContinuousWeighing(bool on) {
    QPointer<CashNormalSettings> self(this);
    auto* alert = new KeloAlertCustom({.titleKey = {u"settings.cash.normalSettings.confirmDialogTitle"_s},
                                       .contentKey = {record()->continuousWeighing
                                                          ? u"settings.cash.normalSettings.closeContinuousWeighing"_s
                                                          : u"settings.cash.normalSettings.openContinuousWeighing"_s}});
    alert->setObjectName(u"ContinuousWeighingAlert"_s);
    KeloNavigator::showDialog(this, alert).then(this, [this, on](const QVariant& result) {
        // Result 1 is the confirmation; any other answer leaves the record alone, and the switch
        // was already set back by switchRow(). The record is checked again because the dialog may
        // have been open for a long time.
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

// The common end of a change by a radio row or a picker: ask for the delayed save, then bring the
// controls up to date. Switches don't come through here, as switchRow() does its own refresh.
void CashNoticeSettings::changed() {
    debounceSettingUpdate_();
    refresh();
}

// A row to choose the tone for one kind of order. The stored values, 0 for the ding and 1 for the
// voice, are also what audioTips() takes, so the choice can be passed on as it is.
QWidget* CashNoticeSettings::toneRow(qint64 CashSettings::* field, bool divider) {
    const auto& tr = t().settings.cash.noticeSettings;
    auto* tones = new SettingsRadioRow({{0, tr.dingDing}, {1, tr.humanVoice}}, record()->*field,
                                       [this, field](qint64 v) {
                                           if (!record()) return;
                                           record()->*field = v;
                                           changed();
                                           // Lets the cashier hear the choice. If another sample
                                           // is still playing, this one is left out, but the new
                                           // value has been written already and stands.
                                           audioTips(v);
                                       },
                                       content());
    onRefresh([this, tones, field] { tones->setValue(record()->*field); });
    onTexts([tones] { tones->setLabels({noticeTexts(t()).dingDing, noticeTexts(t()).humanVoice}); });
    return textRow([](const Translations& l) { return noticeTexts(l).orderVoiceType; }, tones, divider);
}

namespace {

// The booking reminder's choices, in the language of now.
SettingsPicker::Options reminderOptions() {
    // The stored values next to their translated labels. It is a function and not a constant, so
    // that each call gives labels in the current language.
    const auto& o = t().settings.cash.noticeSettings.timeOptions;
    return {{5, o.m5}, {10, o.m10}, {15, o.m15}, {30, o.m30}, {45, o.m45}, {60, o.m60}};
}

// The text on the closed picker. A stored 15 gives the reminder sentence around the 15-minute
// label; a value that is not among the choices, such as 20, gives the placeholder.
QString reminderShown(qint64 v) {
    const auto& tr = t().settings.cash.noticeSettings;
    for (const auto& [value, text] : reminderOptions())
        if (value.toLongLong() == v) return tr.bookingReminder(text);
    return tr.selectPlaceholder;
}

SettingsPicker::Options voiceTextOptions() {
    const auto& tr = t().settings.cash.noticeSettings;
    return {{1, tr.pickupSuccess}, {2, tr.orderDone}};
}

// Same search as for the reminder, but a value outside the choices gives an empty text and no
// placeholder.
QString voiceTextShown(qint64 v) {
    for (const auto& [value, text] : voiceTextOptions())
        if (value.toLongLong() == v) return text;
    return QString();
}

}  // namespace

// Makes the picker row for one booking reminder. The choice goes into the record and through
// changed(); what the picker shows is set from the record by its refresher.
QWidget* CashNoticeSettings::timePicker(Text label, qint64 CashSettings::* field) {
    const qint64 v = record()->*field;
    auto* picker = new SettingsPicker(
        v, reminderShown(v), reminderOptions(),
        [this, field](const QVariant& chosen) {
            if (!record()) return;
            record()->*field = chosen.toLongLong();
            changed();
        },
        150, content());
    // Another setting's answer, a record read anew or a new language sets
    // the choice on the picker there is: a menu the cashier opened on it
    // stays open.
    onRefresh([this, picker, field] {
        // Value, shown text and choices are set together. As retext() ends in a refresh, this
        // covers a new language too, and the picker needs no texter.
        const qint64 now = record()->*field;
        picker->setChoices(now, reminderShown(now), reminderOptions());
    });
    return textRow(label, picker, true);
}

// A row that states a fixed rule: a label and a translated text, with no control and nothing
// stored.
QWidget* CashNoticeSettings::valueRow(Text label, Text value) { return textRow(label, nullptr, true, value); }

// Builds the notice rows section by section, in screen order. Sections for different order kinds
// share labels but are bound to fields of their own, so in a new section it is the field pointer
// that has to be checked with care. Passing false for the divider marks the last row of a section.
void CashNoticeSettings::build() {
    // The handler for this tab's switches: it asks for the delayed save and lets switchRow() write
    // the value, which happens before the save runs.
    const auto on = [this](bool) {
        debounceSettingUpdate_();
        return true;
    };
    QVBoxLayout* col = column();
    const auto section = [&](Text title) { col->addWidget(sectionTitle(title)); };
    // Texts used by several sections are named once here, so the same row reads alike wherever it
    // appears.
    const Text newOrderTips = [](const Translations& l) { return noticeTexts(l).newOrderTips; };
    const Text instantTime = [](const Translations& l) { return noticeTexts(l).instantOrderNoticeTime; };
    const Text paymentDone = [](const Translations& l) { return noticeTexts(l).paymentDoneReminder; };
    const Text bookingTime = [](const Translations& l) { return noticeTexts(l).bookingOrderNoticeTime; };
    const Text riderAccept = [](const Translations& l) { return noticeTexts(l).riderAcceptVoiceTips; };
    const Text deliveryError = [](const Translations& l) { return noticeTexts(l).deliveryErrorVoiceTips; };
    section([](const Translations& l) { return noticeTexts(l).cashNoticeSection; });
    col->addWidget(switchRow([](const Translations& l) { return noticeTexts(l).offlineVoiceTips; },
                             &CashSettings::offlineVoiceTips, on));
    col->addWidget(switchRow([](const Translations& l) { return noticeTexts(l).receiptVoiceTips; },
                             &CashSettings::receiptVoiceTips, on, false));

    section([](const Translations& l) { return noticeTexts(l).miniProgramPickupSection; });
    col->addWidget(switchRow(newOrderTips, &CashSettings::selfFetchOrderVoiceTips, on));
    col->addWidget(valueRow(instantTime, paymentDone));
    col->addWidget(timePicker(bookingTime, &CashSettings::selfFetchBookTimeSpan));
    col->addWidget(toneRow(&CashSettings::selfFetchVoiceType));
    col->addWidget(switchRow([](const Translations& l) { return noticeTexts(l).pickupDoneTips; },
                             &CashSettings::selfFetchOrderFinishVoiceTips, on));
    col->addWidget(valueRow([](const Translations& l) { return noticeTexts(l).reminderTime; },
                            [](const Translations& l) { return noticeTexts(l).pickupDoneReminder; }));
    col->addWidget(toneRow(&CashSettings::selfFetchFinishVoiceType));
    {
        const qint64 v = record()->selfFetchFinishVoiceTextType;
        auto* picker = new SettingsPicker(
            v, voiceTextShown(v), voiceTextOptions(),
            [this](const QVariant& chosen) {
                if (!record()) return;
                record()->selfFetchFinishVoiceTextType = chosen.toLongLong();
                changed();
            },
            150, content());
        const Text voiceContent = [](const Translations& l) { return noticeTexts(l).voiceContent; };
        QWidget* row = textRow(voiceContent, picker);
        // textRow() does not enter its rows for lookup. This one can be hidden, so it is entered
        // here for rowShown().
        rememberRow(voiceContent, row);
        onRefresh([this, row, picker] {
            // The spoken text matters when the finish tone is the human voice, value 1. A tap on
            // the tone row above ends in changed(), whose refresh runs this, so the row appears or
            // goes at once. The stored text choice is kept while the row is hidden.
            row->setVisible(record()->selfFetchFinishVoiceType == 1);
            const qint64 now = record()->selfFetchFinishVoiceTextType;
            picker->setChoices(now, voiceTextShown(now), voiceTextOptions());
        });
        col->addWidget(row);
    }

    section([](const Translations& l) { return noticeTexts(l).miniProgramTakeoutSection; });
    col->addWidget(switchRow(newOrderTips, &CashSettings::takeOutOrderVoiceTips, on));
    col->addWidget(valueRow(instantTime, paymentDone));
    col->addWidget(timePicker(bookingTime, &CashSettings::takeOutBookTimeSpan));
    col->addWidget(toneRow(&CashSettings::takeOutVoiceType));
    col->addWidget(switchRow(riderAccept, &CashSettings::ridersFetchOrderVoiceTips, on));
    col->addWidget(switchRow(deliveryError, &CashSettings::deliveryErrorOrderVoiceTips, on, false));

    section([](const Translations& l) { return noticeTexts(l).thirdPartyTakeoutSection; });
    col->addWidget(switchRow(newOrderTips, &CashSettings::thirdPartyTakeOutOrderVoiceTips, on));
    col->addWidget(valueRow(instantTime, paymentDone));
    col->addWidget(timePicker(bookingTime, &CashSettings::thirdPartyTakeOutBookTimeSpan));
    col->addWidget(toneRow(&CashSettings::thirdPartyTakeOutVoiceType));
    col->addWidget(switchRow(riderAccept, &CashSettings::thirdPartyRidersFetchOrderVoiceTips, on));
    col->addWidget(switchRow(deliveryError, &CashSettings::thirdPartyDeliveryErrorOrderVoiceTips, on, false));

    section([](const Translations& l) { return noticeTexts(l).miniProgramDineInSection; });
    col->addWidget(switchRow(newOrderTips, &CashSettings::eatInOrderVoiceTips, on));
    col->addWidget(valueRow(instantTime, paymentDone));
    col->addWidget(toneRow(&CashSettings::eatInVoiceType, false));

    section([](const Translations& l) { return noticeTexts(l).payCodeOrderSection; });
    col->addWidget(switchRow(newOrderTips, &CashSettings::paycodeOrderVoiceTips, on));
    col->addWidget(valueRow(instantTime, paymentDone));
    col->addWidget(toneRow(&CashSettings::paycodeVoiceType, false));

    section([](const Translations& l) { return noticeTexts(l).orderCallingSection; });
    col->addWidget(switchRow([](const Translations& l) { return noticeTexts(l).orderCallingTips; },
                             &CashSettings::orderCallingVoiceTips, on));
    col->addWidget(valueRow([](const Translations& l) { return noticeTexts(l).voiceBroadcastContent; },
                            [](const Translations& l) { return noticeTexts(l).orderCallingVoiceText; }));
    {
        const auto& tr = t().settings.cash.noticeSettings;
        // The stored value is the number of calls itself, 1 to 3. The texter below has to give its
        // labels in this same order, because setLabels() matches them by position.
        auto* counts = new SettingsRadioRow({{1, tr.callOnce}, {2, tr.callTwice}, {3, tr.callThrice}},
                                            record()->orderCallingCount,
                                            [this](qint64 v) {
                                                if (!record()) return;
                                                record()->orderCallingCount = v;
                                                changed();
                                            },
                                            content());
        onRefresh([this, counts] { counts->setValue(record()->orderCallingCount); });
        onTexts([counts] {
            const auto& now = t().settings.cash.noticeSettings;
            counts->setLabels({now.callOnce, now.callTwice, now.callThrice});
        });
        col->addWidget(textRow([](const Translations& l) { return noticeTexts(l).orderCallingCount; }, counts, false));
    }

    section([](const Translations& l) { return noticeTexts(l).deskBookingSection; });
    col->addWidget(switchRow([](const Translations& l) { return noticeTexts(l).deskBookingSuccessTips; },
                             &CashSettings::deskOrderSuccessVoiceTips, on));
    col->addWidget(switchRow([](const Translations& l) { return noticeTexts(l).deskBookingCancelTips; },
                             &CashSettings::deskOrderCancelVoiceTips, on, false));
    col->addSpacing(30);
}

// --- order-code tab -------------------------------------------------------------------------

CashCodeSettings::CashCodeSettings(QWidget* parent) : CashTab(parent) { setObjectName(u"CashCodeSettings"_s); }

// Adds a title and three rows that act as one radio group for the given field: 0 for none, 1 for
// automatic, 2 for custom. dineIn tells which of the two tag numbers of the current sale is reset
// by a choice.
void CashCodeSettings::addRules(Text title, qint64 CashSettings::* field, bool dineIn) {
    column()->addWidget(sectionTitle(title));
    const QList<std::tuple<qint64, Text, Text>> rules{
        {0, [](const Translations& l) { return codeTexts(l).none; }, nullptr},
        {1, [](const Translations& l) { return codeTexts(l).auto_; }, [](const Translations& l) { return codeTexts(l).autoSubtitle; }},
        {2, [](const Translations& l) { return codeTexts(l).custom; },
         [](const Translations& l) { return codeTexts(l).customSubtitle; }}};
    for (const auto& [value, label, subtitle] : rules) {
        // The tap area wraps the whole row, so a press on the label counts as well as one on the
        // radio mark.
        auto* tap = new KeloTapArea(content());
        tap->setObjectName(u"CodeRuleRow"_s);
        tap->setCursor(Qt::PointingHandCursor);
        auto* tl = new QVBoxLayout(tap);
        tl->setContentsMargins(0, 0, 0, 0);
        auto* mark = new KeloRadioCircle(record()->*field == value);
        // The row for 2 is the last of the group and has no divider. A rule added after it would
        // need this condition changed.
        auto* item = new SettingsCardItem({.label = label(t()), .description = subtitle ? subtitle(t()) : QString(),
                                           .trailing = mark, .divider = value != 2},
                                          tap);
        tl->addWidget(item);
        const Text labelOf = label, subtitleOf = subtitle;
        onTexts([item, labelOf, subtitleOf] {
            item->setLabel(labelOf(t()));
            if (subtitleOf && item->descriptionView()) item->descriptionView()->setText(subtitleOf(t()));
        });
        const qint64 v = value;
        // Writes the record without asking for a save: this tab has no debouncer, and its changes
        // are stored when the page is destroyed.
        connect(tap, &KeloTapArea::tapped, this, [this, field, v, dineIn] {
            if (!record()) return;
            record()->*field = v;
            // The sale in progress takes its tag number again by the new rule.
            CheckStandNotifier* sale = scope()->read(checkStandNotifierRiver);
            (dineIn ? sale->eatInPlateNumber : sale->selfFetchPlateNumber) = u"-1"_s;
            refresh();
        });
        // Each mark compares the field with its own value, so one tap selects the new mark and
        // clears the old one with no link between the rows.
        onRefresh([this, mark, field, v] { mark->setSelected(record()->*field == v); });
        rememberRow(label, tap);
        column()->addWidget(tap);
    }
}

// Two rule groups, then the tag-number popup switch. That switch has an empty handler, so its
// value goes straight into the record and is stored with the page's last save.
void CashCodeSettings::build() {
    addRules([](const Translations& l) { return codeTexts(l).pickupOrders; }, &CashSettings::selfFetchOrderCodeType, false);
    addRules([](const Translations& l) { return codeTexts(l).dineInOrders; }, &CashSettings::eatInOrderCodeType, true);
    column()->addWidget(sectionTitle([](const Translations& l) { return codeTexts(l).settingsSection; }));
    column()->addWidget(switchRow([](const Translations& l) { return codeTexts(l).popCodePlate; }, &CashSettings::popCodePlate,
                                  {}, false, [](const Translations& l) { return codeTexts(l).popCodePlateSubtitle; }));
}

// --- order tab ------------------------------------------------------------------------------

OrderSettings::OrderSettings(QWidget* parent) : CashTab(parent) { setObjectName(u"OrderSettings"_s); }

// Builds the order tab from two sources: the checkout mode comes from the settle-cart provider,
// the rest from the record. Refreshers read whichever one their control shows.
void OrderSettings::build() {
    SettleCartType* cart = scope()->read(settleCartTypeProvider);
    // The checkout mode is not part of the record, so a change of it does not come through the
    // global notifier. Without this connection the mode tiles and the desk row would not follow
    // it.
    connect(cart, &Notifier::changed, this, &CashTab::refresh);
    column()->setContentsMargins(0, 20, 0, 0);
    QList<SettingBigCardItem*> modes;
    // The modes are stored as 0 and 2, while their pictures are numbered 0 and 1; a picture's
    // number can't be used as the mode.
    const QList<std::tuple<qint64, Text, Text, QString>> cards{
        {0, [](const Translations& l) { return orderTexts(l).prepayTitle; },
         [](const Translations& l) { return orderTexts(l).prepayDesc; }, u"assets/images/settings/cart_type.0.png"_s},
        {2, [](const Translations& l) { return orderTexts(l).postpayTitle; },
         [](const Translations& l) { return orderTexts(l).postpayDesc; }, u"assets/images/settings/cart_type.1.png"_s}};
    for (const auto& [type, title, desc, picture] : cards) {
        const qint64 ty = type;
        // A tap sets the provider and nothing else. The selection moves when the provider reports
        // the change and the tab refreshes.
        auto* item = new SettingBigCardItem({.size = {381, 230}, .title = title(t()), .subtitle = desc(t()),
                                             .picture = picture, .pictureSize = {300, 130},
                                             .selected = cart->state() == ty, .onTap = [cart, ty] { cart->set(ty); }});
        item->setObjectName(u"CartTypeCard"_s);
        onRefresh([item, cart, ty] { item->setSelected(cart->state() == ty); });
        const Text titleOf = title, descOf = desc;
        const QString pictureOf = picture;
        onTexts([item, titleOf, descOf, pictureOf] { item->setTexts(titleOf(t()), descOf(t()), pictureOf); });
        modes.append(item);
    }
    // This tab's column has no side margins, so its rows run the full width. The holder gives the
    // card, and nothing else, 20 at either side.
    auto* holder = new QWidget(content());
    auto* hl = new QVBoxLayout(holder);
    hl->setContentsMargins(20, 0, 20, 0);
    auto* card = new SettingBigCard(t().settings.cash.orderSettings.checkoutMode, {}, tileRow(modes), holder);
    onTexts([card] { card->setTexts(t().settings.cash.orderSettings.checkoutMode, {}); });
    hl->addWidget(card);
    column()->addWidget(holder);
    column()->addWidget(sectionTitle([](const Translations& l) { return orderTexts(l).cardTitle; }));
    auto* radio = new DoubleRadioGroup(t().settings.cash.orderSettings.pickup, t().settings.cash.orderSettings.dineIn,
                                       record()->defaultOrderType,
                                       [this](qint64 v) {
                                           if (!record()) return;
                                           record()->defaultOrderType = v;
                                           refresh();
                                       },
                                       content());
    onRefresh([this, radio] { radio->setValue(record()->defaultOrderType); });
    onTexts([radio] { radio->setLabels(t().settings.cash.orderSettings.pickup, t().settings.cash.orderSettings.dineIn); });
    column()->addWidget(textRow([](const Translations& l) { return orderTexts(l).defaultOrderType; }, radio));
    column()->addWidget(switchRow([](const Translations& l) { return orderTexts(l).orderTypeSwitcher; },
                                  &CashSettings::orderTypeSwitcher));
    column()->addWidget(switchRow([](const Translations& l) { return orderTexts(l).pickupAutoFinish; },
                                  &CashSettings::selfFetchOrderAutoFinish));
    QWidget* dineIn = switchRow([](const Translations& l) { return orderTexts(l).dineInAutoFinish; },
                                &CashSettings::eatInOrderAutoFinish);
    column()->addWidget(dineIn);
    QWidget* desk = switchRow([](const Translations& l) { return orderTexts(l).deskAutoFinish; },
                              &CashSettings::deskOrderAutoFinish, {}, false);
    column()->addWidget(desk);
    // Finishing desk orders automatically applies to the desk mode, so the row is shown in that
    // mode alone. Its stored value is kept while it is hidden.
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
    // The strip's options are set here and the present choice after them, so a language change
    // renews the names without changing tab. tab_ is checked because the first tab is made further
    // down.
    bindTexts(this, [this](const Translations& tr) {
        const auto& tabs = tr.settings.cash.tabs;
        tabs_->setOptions({{tabs.settlement, u"settlement"_s}, {tabs.notice, u"notice"_s}, {tabs.code, u"code"_s},
                           {tabs.order, u"order"_s}});
        tabs_->setValue(current_);
        // The open tab takes the new texts in place: its scroll, a press on
        // it and a picker's open menu stay.
        if (tab_) tab_->retext();
    });
    // chooseTab() returns early when asked for the key it already has. Clearing current_ first
    // makes the opening call count as a change, so the first tab is really created; the copy is
    // needed because the key would otherwise be cleared as well.
    const QString first = current_;
    current_.clear();
    chooseTab(first);
}

SettingsCash::~SettingsCash() {
    // The only save of the order-code and order tabs, and the catch of any
    // change whose debounced save has not run yet.
    if (global_) global_->cashSettingsInfoSet();
}

// Keeps the notifier for the destructor, which saves through it. It is looked up on show, when the
// page is in its parent's tree; a page that has not been shown in a scope has nothing to save
// through.
void SettingsCash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!global_)
        if (ProviderScope* scope = ProviderScope::of(this)) global_ = scope->read(globalNotifierRiver);
}

// Replaces the open tab by a new one. The old tab's settings are in the record or the provider, so
// nothing has to be handed over; its scroll position is not carried along. Any key other than the
// three compared here opens the general tab.
void SettingsCash::chooseTab(const QString& key) {
    if (key == current_) return;
    // Set before the strip is told, so that if the strip reports this change back, the second call
    // finds the same key and returns instead of building another tab.
    current_ = key;
    tabs_->setValue(key);
    CashTab* next = key == u"notice"_s  ? static_cast<CashTab*>(new CashNoticeSettings)
                    : key == u"code"_s  ? static_cast<CashTab*>(new CashCodeSettings)
                    : key == u"order"_s ? static_cast<CashTab*>(new OrderSettings)
                                        : static_cast<CashTab*>(new CashNormalSettings);
    // The old tab is noted before tab_ moves on, because the transition needs both. From here a
    // language change goes to the new tab.
    QPointer<CashTab> old = tab_;
    tab_ = next;
    PanelTransition::replace(stack_, old, next);
}

}  // namespace kelo

#include "moc_settings_cash.cpp"
