/*
 * Builds the top-up page of a member: a tier list, a reward list and a checkout column side by
 * side over a footer, each section reading one shared MemberDepositNotifier. A tap calls the
 * notifier, whose changed signal comes back to the sections; the two lists compare versions and
 * keys first, so they rebuild only for changes they show. Payment taps pass through a gate that
 * keeps the last one until the tiers are in. The page builds itself on its first show, resets the
 * notifier before it starts the loads, and takes its dialogs and poll back from the notifier when
 * destroyed. The free functions carry route arguments, member lookups and pay dialogs for member
 * sale pages.
 */
#include "pages/customer/member_deposit/member_deposit_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/member_deposit/member_deposit_rewards.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/state/member_holder.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/wiring/checkout_app_services.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// fromRgba reads the number as alpha, red, green, blue from the top byte down. 0xFF5369F8 is alpha
// 255, red 83, green 105, blue 248, so a colour written without the leading FF would be fully
// transparent.
const QColor kPageAccent = QColor::fromRgba(0xFF5369F8);
const QColor kPageBorder = QColor::fromRgba(0xFFE5E6EB);
const QColor kPageActiveFill = QColor::fromRgba(0xFFEEF0FE);
const QColor kPageAmountFill = QColor::fromRgba(0xFFF6F7FF);
const QColor kPageBadge = QColor::fromRgba(0xFFE34D59);
const QColor kPageGrey = QColor::fromRgba(0xFF86909C);

// A tier card: the accent border and light fill when chosen; square left corners.
class TierCard : public KeloTapArea {
public:
    TierCard(bool active, QWidget* parent) : KeloTapArea(parent), active_(active) {
        setFixedSize(MemberDepositCategoryList::cardSize);
    }
    // Kept cards get this call on each rebuild of the list. The early return means that moving the
    // choice from one tier to another repaints two cards, not all of them.
    void setActive(bool active) {
        if (active == active_) return;
        active_ = active;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A 1 pixel pen is drawn centred on its path. Moving the path in by half a pixel puts the
        // border on whole pixels inside the widget; on the bare rectangle half of it would be cut
        // off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - 4, r.top());
        // An 8 by 8 box gives a corner radius of 4. The arc starts at 90 degrees, the top of the
        // circle, and sweeps -90, clockwise, to its right side, where the next line goes on. The
        // lower corner runs from 0 to -90 in the same way.
        path.arcTo(QRectF(r.right() - 8, r.top(), 8, 8), 90, -90);
        path.lineTo(r.right(), r.bottom() - 4);
        path.arcTo(QRectF(r.right() - 8, r.bottom() - 8, 8, 8), 0, -90);
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        p.setPen(QPen(active_ ? kPageAccent : kPageBorder, 1));
        p.setBrush(active_ ? kPageActiveFill : QColor(Qt::white));
        p.drawPath(path);
        KeloTapArea::paintEvent(e);
    }

private:
    bool active_;
};

// The width falls back to 1024 when no screen size is known, so the widths worked out from it stay
// usable.
int screenWidthOf(ProviderScope* scope) {
    if (auto size = screenSize(scope)) return size->width();
    return 1024;
}

}  // namespace

QString memberDepositRoute() { return u"/customer/member-deposit"_s; }
QString memberCardRoute() { return u"/customer/member-card"_s; }

std::function<QString()> memberSaleMobile(ProviderScope* scope, const QString& fromPath, qint64 memberId) {
    const MemberHolder holder = MemberHolder::of(scope, fromPath);
    // The member is read from the holder at each call, not when the function is made. If the
    // holder has moved on to another member by then, the answer is an empty string, so one
    // member's sale never gets the number of another.
    return [holder, memberId] {
        const MemberSearchModel member = holder.member();
        return member.id == memberId ? member.mobile : QString();
    };
}

std::function<void()> memberSaleReread(ProviderScope* scope, const QString& fromPath, qint64 memberId) {
    const MemberHolder holder = MemberHolder::of(scope, fromPath);
    // The returned function can outlive the scope. QPointer turns to null when the scope is
    // destroyed, so a late call passes null on and not a dangling pointer.
    QPointer<ProviderScope> ref = scope;
    return [ref, holder, memberId] { readSaleMemberAgain(ref, holder, memberId); };
}

QVariant memberSaleRouteArgs(qint64 memberId, const QString& fromPath) {
    // The two readers below look up these same key strings, so a key renamed here must be renamed
    // there too.
    return QVariantMap{{u"memberId"_s, memberId}, {u"fromPath"_s, fromPath}};
}
// Arguments that are no map, or lack the key, read as member 0, and as an empty path in the reader
// below; neither reader reports an error.
qint64 memberSaleRouteMember(const QVariant& args) { return args.toMap().value(u"memberId"_s).toLongLong(); }
QString memberSaleRouteFrom(const QVariant& args) { return args.toMap().value(u"fromPath"_s).toString(); }

Future<QVariant> openMemberSalePage(const QWidget* context, const QString& route, qint64 memberId,
                                    const QString& fromPath) {
    Q_UNUSED(context);
    Navigator* nav = Global::navigator();
    // Without a navigator the caller still gets a finished future, holding an invalid QVariant, so
    // what it chained to the page's result runs and does not wait forever.
    if (!nav) return Future<QVariant>::ready(QVariant());
    return nav->pushNamedForResult(route, memberSaleRouteArgs(memberId, fromPath));
}

std::unique_ptr<NavigatorPayDialogs> memberSalePayDialogs(QWidget* page, CheckoutServices& services) {
    // A member sale has no bag, no desk and no group-buy lines: the pay
    // dialogs find none of them (set first: the application's wiring builds on them).
    services.sale = [] { return CheckoutSale{}; };
    services.deskOrderPayStatusCancel = [](qint64) {};
    services.meituanCouponLines = [] { return QList<GoodsCartStruct>{}; };
    // Reports success at once although nothing is removed, as does the bag refresh below: a step
    // of the pay dialogs that waits for the answer goes on.
    services.cartGoodsRemove = [](const GoodsCartStruct&) { return Future<bool>::ready(true); };
    services.shoppingBagListGet = [] { return Future<bool>::ready(true); };
    services.meituanVerifyReset = [] {};
    // Nor a server cart that could tell what a lost submit did (its own submit keeps its order id).
    services.lostSubmitTaken = [](const OrderSubmitRequest&) { return Future<LostSubmitRead>::ready({}); };
    // And no counter sale to keep with a bag.
    services.keepLostSubmit = [](std::any) {};
    installCheckoutAppServices(services, ProviderScope::of(page), {});
    auto dialogs = std::make_unique<NavigatorPayDialogs>(services, QtTimerSource::shared());
    dialogs->setContext(page);
    return dialogs;
}

MemberSalePayOffer memberSaleOffer(ProviderScope* scope, const SupportPaymentMethod& support,
                                   const CustomPaymentListRp* customPayments) {
    // The parts whose source is null keep their default values, so an offer can be made before the
    // settings or the custom payments can be reached. It is put together afresh at each call;
    // refreshTiles() therefore asks again after a change.
    MemberSalePayOffer offer;
    offer.paymentWay = support.paymentWay;
    if (scope)
        if (auto* settings = scope->read(paySettingsRpProvider)) offer.paySettings = settings->state();
    if (customPayments) offer.customPayments = customPayments->state();
    return offer;
}

void installMemberSalePages(ProviderScope& scope) {
    MemberSalePages pages;
    pages.deposit = [](const QWidget* context, qint64 memberId, const QString& fromPath) {
        return openMemberSalePage(context, memberDepositRoute(), memberId, fromPath);
    };
    pages.memberCard = [](const QWidget* context, qint64 memberId, const QString& fromPath) {
        return openMemberSalePage(context, memberCardRoute(), memberId, fromPath);
    };
    // setState replaces the whole MemberSalePages value, so both openers must be filled in before
    // it. Setting one alone would drop the other.
    scope.read(memberSalePagesProvider)->setState(std::move(pages));
}

// ---- Tier list ----------------------------------------------------------------

MemberDepositCategoryList::MemberDepositCategoryList(MemberDepositNotifier* deposit, QWidget* parent)
    : QWidget(parent), deposit_(deposit) {
    setObjectName(u"MemberDepositCategoryList"_s);
    setFixedWidth(width);
    auto* box = new MemberSaleSection(Qt::RightEdge, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    // The 1 pixel on the right keeps the column off the section's right edge. The header is made
    // width - 1 wide to fit what is left.
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = t().customer.memberDepositPage.title,
                                         .centerTitle = true,
                                         .showBack = true,
                                         .showBorder = true,
                                         .width = width - 1,
                                         .height = 60},
                                        box);
    header->setObjectName(u"memberDepositBack"_s);
    // The second screen is told first, while this list still stands in the widget tree through
    // which its scope is found; the pop may take the page away. The pop goes ahead even when there
    // is no scope or no second screen.
    connect(header, &KeloDrawerHeader::backTapped, this, [this] {
        if (ProviderScope* scope = ProviderScope::of(this))
            if (SecondScreenUtils* display = scope->read(secondScreenUtils))
                display->sendDataToSecondScreen(u"restoreGoodsData"_s);
        KeloNavigator::pop(this);
    });
    column->addWidget(header);
    auto* content = new QWidget;
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(20, 16, 19, 16);
    list_->setSpacing(10);
    list_->addStretch(1);
    cardKeys_ = new KeloKeyedChildren(list_, this);
    column->addWidget(memberSaleScroll(content, box), 1);
    if (deposit_) connect(deposit_, &Notifier::changed, this, &MemberDepositCategoryList::rebuild);
    onLocaleChanged(this, [this, header](const Translations& tr) {
        header->setTitle(tr.customer.memberDepositPage.title);
        // A language switch does not move the tiers' version, so rebuild() would return early.
        // With -1 it goes on, and since the card keys hold translated texts, cards are made again
        // in the new language.
        version_ = -1;
        rebuild();
    });
    rebuild();
}

void MemberDepositCategoryList::rebuild() {
    // The changed signal comes for every kind of change in the notifier, such as the print choice.
    // Only a moved version lets the rebuild go on, so whatever alters the tiers or the chosen tier
    // must move depositLsVersion() too, or the cards stay old.
    if (!deposit_ || deposit_->depositLsVersion() == version_) return;
    version_ = deposit_->depositLsVersion();
    // Counts only the rebuilds that got past the version test. The benchmark compares the number
    // before and after a payment tile is chosen to prove that this section was left alone.
    ++builds_;
    const QList<AssistantBalanceStoredItem>& tiers = deposit_->memberDepositLs();
    // A card only shows its tier: a tier that reads the same keeps its card
    // (a press on it, the list's scroll go on); another one chosen only
    // changes the cards' look.
    const auto& tr = t().customer.memberDepositPage;
    // A key is the tier as JSON text plus the two translated texts a card can show. A price going
    // from 100 to 200 gives a new key and a new card. The chosen state is left out on purpose: it
    // goes through setActive(), so choosing a tier makes no card again.
    QStringList keys;
    keys.reserve(tiers.size());
    for (const AssistantBalanceStoredItem& tier : tiers)
        keys << QString::fromUtf8(json::toText(tier)) + u'|' + tr.customAmount + u'|' + tr.firstRechargeReward;
    const qint64 chosen = deposit_->selectedDepositId();
    // The first function makes a card for a new key, the second refreshes a kept one. The
    // static_cast holds because depositItem() is the only maker here and returns a TierCard. Both
    // borrow the tiers by reference, so they must run before this call returns.
    cardKeys_->update(
        keys, [this, &tiers, chosen](int i) { return depositItem(tiers[i], tiers[i].id == chosen); },
        [&tiers, chosen](QWidget* w, int i) { static_cast<TierCard*>(w)->setActive(tiers[i].id == chosen); });
}

QList<QWidget*> MemberDepositCategoryList::cards() const { return cardKeys_->children(); }

QWidget* MemberDepositCategoryList::depositItem(const AssistantBalanceStoredItem& info, bool active) {
    auto* card = new TierCard(active, this);
    card->setObjectName(info.id == MemberDepositNotifier::kCustomTierId ? u"tierCustom"_s
                                                                        : u"tier:"_s + QString::number(info.id));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    // This stretch and the one after the name share the spare height, which centres the texts
    // whether or not the tier has a name.
    column->addStretch(1);
    const bool custom = info.id == MemberDepositNotifier::kCustomTierId;
    QLabel* amount = custom ? keloLabel(t().customer.memberDepositPage.customAmount, 20, 600, KeloColor::text, card)
                            : keloLabel(CurrencyFormat::formatByRef(ProviderScope::of(this), Number(info.price)), 24, 600,
                                        KeloColor::text, card);
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(amount);
    if (!info.name.isEmpty()) {
        auto* name = new KeloElidedLabel(info.name, KeloTheme::font(12, 400), kPageGrey, card);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
    }
    column->addStretch(1);
    if (info.joinFirst) {
        QLabel* badge = keloLabel(t().customer.memberDepositPage.firstRechargeReward, 10, 400, Qt::white, card);
        badge->setObjectName(u"firstRechargeBadge"_s);
        badge->setAlignment(Qt::AlignCenter);
        badge->setAutoFillBackground(true);
        QPalette pal = badge->palette();
        pal.setColor(QPalette::Window, kPageBadge);
        badge->setPalette(pal);
        badge->setMinimumSize(52, 16);
        badge->adjustSize();
        // The badge is in no layout: it is placed by hand over the card's square top left corner
        // and raised above the labels. It is at least 52 by 16, and adjustSize() lets a longer
        // translation widen it, so the text must be set before.
        badge->move(0, 0);
        badge->raise();
    }
    QPointer<MemberDepositNotifier> d = deposit_;
    // The tap handler needs its own copy of the tier: info refers into the notifier's list, which
    // can be replaced while the card lives on.
    const AssistantBalanceStoredItem tier = info;
    connect(card, &KeloTapArea::tapped, this, [this, d, tier] {
        if (!d) return;
        // An ordinary tier is selected right away. The custom tier has no amount yet, so its tap
        // selects nothing here and opens the price dialog instead.
        if (tier.id != MemberDepositNotifier::kCustomTierId) {
            d->handleDepositSelect(tier);
            return;
        }
        // The chosen custom amount is changed through the amount box's edit icon.
        if (d->selectedDepositId() == MemberDepositNotifier::kCustomTierId) return;
        KeloNavigator::showDialog(this, new CustomPriceDialog(d));
    });
    return card;
}

// ---- Reward list --------------------------------------------------------------

MemberDepositRewardList::MemberDepositRewardList(MemberDepositNotifier* deposit, QWidget* parent) : QWidget(parent), deposit_(deposit) {
    setObjectName(u"MemberDepositRewardList"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* header = new SettlementHeader({.title = t().customer.memberDepositPage.storedValueInfo}, this);
    column_->addWidget(header);
    if (deposit_) connect(deposit_, &Notifier::changed, this, &MemberDepositRewardList::rebuild);
    // A language switch sets the texts of the parts there are (a part keyed
    // by a text is made again).
    onLocaleChanged(this, [this, header](const Translations&) {
        header->setTitle(t().customer.memberDepositPage.storedValueInfo);
        rebuild();
    });
    // The first run also makes body_, which does not exist before. Without a notifier it returns
    // at once and only the header is shown.
    rebuild();
}

void MemberDepositRewardList::rebuild() {
    if (!deposit_) return;
    // The list shows the amount, the mode and the reward lines: other changes
    // of the top-up (payments, the print choice) leave it as it is.
    const QString shown = QString::number(deposit_->rewardVersion()) + u'|' + QString::number(deposit_->depositLsVersion()) +
                          u'|' + QString::number(deposit_->customCouponLs().size()) + u'|' + t().customer.memberDepositPage.rechargeAmount;
    // The translated text in the compared string stands for the language: a switch changes it and
    // so gets past this test, though no version moved. body_ is tested as well, because the first
    // run has to make the body in any case.
    if (body_ && shown == shown_) return;
    shown_ = shown;
    ++builds_;
    ProviderScope* ref = ProviderScope::of(this);
    // The parts are given fixed widths, so the room is worked out here: the screen less the two
    // side columns, less 24 for the body's left and right margins of 12. On the fallback screen of
    // 1024 that leaves 1000 less the two columns.
    const int w = screenWidthOf(ref) - MemberDepositCategoryList::width - MemberDepositOperator::width - 24;
    if (!body_) {
        body_ = new QWidget(this);
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(12, 12, 12, 0);
        column->setSpacing(12);
        parts_ = new KeloKeyedChildren(column, this);
        column_->addWidget(body_, 1);
    }
    const bool custom = deposit_->selectedDepositId() == MemberDepositNotifier::kCustomTierId;
    const auto& tr = t().customer.memberDepositPage;
    // The body's parts, each keyed by what it shows: the reward mode, the
    // reward list and the own rewards stay across the answers that leave
    // them as they were (their scroll place, a press on them go on).
    QStringList keys;
    QList<std::function<QWidget*()>> makers;
    const auto add = [&](const QStringList& shows, std::function<QWidget*()> make) {
        // The unit separator keeps neighbouring texts apart: "ab" with "c" and "a" with "bc" would
        // be the same key if simply joined. Keys and makers grow together here, so index i means
        // the same part in both.
        keys << shows.join(QChar(0x1f));
        makers << std::move(make);
    };
    const double price = deposit_->depositPrice();
    const double frozen = deposit_->depositFrozenPrice();
    // Everything the box shows has to be in its key, as a kept box is not refreshed. The prices
    // count to four decimals, 88 as "88.0000", and the width is there because the maker fixes the
    // size.
    add({u"amount"_s, QString::number(custom), QString::number(price, 'f', 4), QString::number(frozen, 'f', 4), tr.rechargeAmount,
         QString::number(w)},
        [this, ref, w, custom, price, frozen, &tr] {
            auto* amountBox = new QWidget;
            amountBox->setObjectName(u"depositAmountBox"_s);
            amountBox->setFixedSize(w, 80);
            amountBox->setAutoFillBackground(true);
            QPalette pal = amountBox->palette();
            pal.setColor(QPalette::Window, kPageAmountFill);
            amountBox->setPalette(pal);
            // The label and the amount on one line, the frozen part under them
            // across the box: the 80 high hold the amount and two lines of tip.
            auto* amountGrid = new QGridLayout(amountBox);
            amountGrid->setContentsMargins(16, 2, 16, 2);
            amountGrid->setVerticalSpacing(0);
            amountGrid->addWidget(keloLabel(tr.rechargeAmount, 14, 600, KeloColor::text, amountBox), 0, 0,
                                  Qt::AlignLeft | Qt::AlignVCenter);
            QLabel* priceLabel = keloLabel(CurrencyFormat::formatByRef(ref, Number(price)), 24, 600, KeloColor::text, amountBox);
            priceLabel->setObjectName(u"depositPrice"_s);
            auto* priceRow = new QHBoxLayout;
            priceRow->setSpacing(12);
            priceRow->addStretch(1);
            priceRow->addWidget(priceLabel);
            // Only the custom amount can be edited, so a fixed tier gets no icon; edit_ is then
            // null after the rebuild.
            if (custom) {
                auto* edit = new KeloTapArea(amountBox);
                edit->setObjectName(u"customPriceEdit"_s);
                edit->setFixedSize(44, 36);  // no higher than the amount, the tip's two lines under it
                auto* lay = new QHBoxLayout(edit);
                lay->setContentsMargins(0, 0, 0, 0);
                lay->addWidget(new KeloIconView(KeloIcon::edit, 20, kPageAccent, edit), 0, Qt::AlignCenter);
                QPointer<MemberDepositNotifier> d = deposit_;
                connect(edit, &KeloTapArea::tapped, this, [this, d] { KeloNavigator::showDialog(this, new CustomPriceDialog(d)); });
                priceRow->addWidget(edit);
            }
            amountGrid->addLayout(priceRow, 0, 1);
            amountGrid->addWidget(frozenPriceTip(ref, frozen, amountBox), 1, 0, 1, 2);
            amountGrid->setColumnStretch(1, 1);
            return amountBox;
        });
    const AssistantBalanceCustomRule& rule = deposit_->customRule();
    // The mode switch needs a custom amount, a rule with isMatchRule 1 and at least one reward
    // type: {1, 2, 3} shows it, an empty list hides it. The chosen mode is not in the key, so
    // switching modes keeps the widget under the cashier's finger.
    if (custom && rule.isMatchRule == 1 && !rule.rewardType.isEmpty())
        add({u"mode"_s, tr.rewardMode.auto_, tr.rewardMode.custom, QString::number(w)}, [this, w, &tr] {
            auto* mode = new KeloRadioGroup({.options = {{.label = tr.rewardMode.auto_, .width = w / 2, .value = 0},
                                                         {.label = tr.rewardMode.custom, .width = w / 2, .value = 1}},
                                             .value = int(deposit_->customRewardMode()),
                                             .fontSize = 14});
            mode->setObjectName(u"rewardMode"_s);
            QPointer<MemberDepositNotifier> d = deposit_;
            connect(mode, &KeloRadioGroup::changed, this, [d](const QVariant& v) {
                if (d) d->handleRewardModeUpdate(v.toInt());
            });
            return mode;
        });
    // Mode 1 is the cashier's own rewards and counts only for a custom amount. On a fixed tier the
    // reward rows are shown, whatever mode was set before.
    const bool own = custom && deposit_->customRewardMode() == 1;
    if (own || !deposit_->depositRewardLs().isEmpty())
        add({u"caption"_s, tr.rechargeReward, QString::number(w)}, [w, &tr] {
            return new KeloCutLine({.width = w, .margin = QMargins(0, 8, 0, 8), .text = tr.rechargeReward,
                                    .textFont = KeloTheme::font(14, 600)});
        });
    if (own) {
        // The key holds the reward types but not their values. A change of types makes the panel
        // again, while new values reach the kept panel through showRewards() further down, so its
        // scroll place stays.
        add({u"own"_s, deposit_->customRewardTypes().join(u','), tr.reward.giftBalance, QString::number(w)}, [this, w] {
            auto* panel = new RewardCustomPanel(deposit_, w);
            customPanel_ = panel;
            return memberSaleScroll(panel, body_);
        });
    } else {
        // The key names no rewards, so the scroll area survives a change of tier and the rows
        // inside are compared one by one later. This part is added even when there are no rewards,
        // which leaves it empty without a caption above it.
        add({u"rewards"_s, QString::number(w)}, [this] {
            auto* rows = new QWidget;
            auto* lay = new QVBoxLayout(rows);
            lay->setContentsMargins(0, 0, 0, 12);
            lay->setSpacing(10);
            lay->addStretch(1);
            rewardRows_ = new KeloKeyedChildren(lay, rows);
            return memberSaleScroll(rows, body_);
        });
    }
    // Makers run only for keys that were not there before. They hold references to locals of this
    // function, so they must be called inside update() and not be stored.
    parts_->update(keys, [&makers](int i) { return makers[i](); },
                   [this](QWidget* part, int) {
                       // A kept mode switch may show an old value, since the mode is not part of
                       // its key. It is set from the notifier here.
                       if (auto* mode = qobject_cast<KeloRadioGroup*>(part)) mode->setValue(int(deposit_->customRewardMode()));
                   });
    // The scrolling part takes the rest of the height.
    auto* column = static_cast<QVBoxLayout*>(body_->layout());
    // Both branches above add their scrolling part after the others, so the last part is the own
    // panel or the reward rows, and never the amount box.
    if (QWidget* last = parts_->at(parts_->count() - 1)) column->setStretchFactor(last, 1);
    // The parts these two pointed at may just have been removed. They are cleared and looked up
    // again among the present parts, so that they do not name a deleted widget. The mode switch is
    // a part itself; the edit icon sits inside one.
    mode_ = nullptr;
    edit_ = nullptr;
    for (QWidget* part : parts_->children()) {
        if (auto* mode = qobject_cast<KeloRadioGroup*>(part)) mode_ = mode;
        if (QWidget* edit = part->findChild<QWidget*>(u"customPriceEdit"_s)) edit_ = edit;
    }
    if (own) {
        if (customPanel_) customPanel_->showRewards(ref);
    } else if (rewardRows_) {
        const QList<DepositRewardInfo>& rewards = deposit_->depositRewardLs();
        QStringList rowKeys;
        for (const DepositRewardInfo& reward : rewards) rowKeys << depositRewardKey(reward);
        // No refresh function is given: a row with the same key stays as it is. depositRewardKey()
        // must therefore cover all that a row shows of its reward. The width is covered by the key
        // of the surrounding part, which makes all rows again when it changes.
        rewardRows_->update(rowKeys, [&rewards, ref, w](int i) { return new RewardItemView(ref, w, rewards[i]); });
    }
}

// ---- Checkout section ----------------------------------------------------------

MemberDepositOperator::MemberDepositOperator(MemberDepositNotifier* deposit, CustomPaymentListRp* customPayments,
                                             const QString& fromPath, QWidget* parent)
    : QWidget(parent), deposit_(deposit), customPayments_(customPayments) {
    setObjectName(u"MemberDepositOperator"_s);
    setFixedWidth(width);
    auto* box = new MemberSaleSection(Qt::LeftEdge, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    const auto& tr = t().customer.memberDepositPage;
    auto* header = new SettlementHeader({.title = tr.cashier, .noBorder = true}, box);
    column->addWidget(header);
    card_ = new MemberInfoCard({.width = 360,
                                .radius = 0,
                                .canChange = false,
                                .showAssets = true,
                                .fromPath = fromPath,
                                .hideSaleButtons = true,
                                .followHolder = true},
                               box);
    column->addWidget(card_);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(12);
    KeloCutLine* payLine = memberSalePayLine(tr.choosePayment, content);
    lay->addWidget(payLine);
    // The tile handlers may run long after the tap, when a kept one is let go. They hold the
    // notifier through QPointer and test it again at that moment.
    QPointer<MemberDepositNotifier> d = deposit_;
    tiles_ = new MemberSalePayTiles({.cashText = tr.cashPay,
                                     .scanText = tr.scanPay,
                                     .qrText = tr.showPayCode,
                                     .onCash = [this, d] {
                                         payOnceChosen([this, d] {
                                             if (d) KeloNavigator::showDialog(this, new DepositCashPayDialog(d), {.barrierDismissible = true});
                                         });
                                     },
                                     .onOnline = [this, d](const QString& way) {
                                         payOnceChosen([this, d, way] {
                                             if (d) d->handleDepositSubmit(this, way);
                                         });
                                     },
                                     .onCustom = [this, d](const CustomPayment& payment) {
                                         payOnceChosen([this, d, payment] {
                                             if (!d) return;
                                             // The notifier is told the payment type before the
                                             // dialog opens, so the dialog starts with this
                                             // payment selected in the notifier and not an earlier
                                             // one.
                                             d->handleSelectedCustomPaymentUpdate(payment.payType);
                                             KeloNavigator::showDialog(this, new DepositCustomPayDialog(d, payment),
                                                                       {.barrierDismissible = true});
                                         });
                                     }},
                                    content);
    lay->addWidget(tiles_);
    lay->addStretch(1);
    column->addWidget(memberSaleScroll(content, box), 1);
    if (deposit_) connect(deposit_, &Notifier::changed, this, &MemberDepositOperator::refreshTiles);
    // Qt calls slots in the order they were connected. The tiles are thus brought up to date
    // before a kept tap runs on the same signal.
    if (deposit_) connect(deposit_, &Notifier::changed, this, &MemberDepositOperator::takeKeptTap);
    if (customPayments_) connect(customPayments_, &Notifier::changed, this, &MemberDepositOperator::refreshTiles);
    // The signals tell only of later changes, so what the notifier already holds is shown by this
    // first call.
    refreshTiles();
    // A language switch sets the texts of the column there is: the tiles stay
    // (a press on one lands) and so does the place the column was scrolled to.
    onLocaleChanged(this, [this, header, payLine](const Translations& all) {
        const auto& tr = all.customer.memberDepositPage;
        header->setTitle(tr.cashier);
        payLine->setText(tr.choosePayment);
        tiles_->setCaptions(tr.cashPay, tr.scanPay, tr.showPayCode);
    });
}

void MemberDepositOperator::payOnceChosen(std::function<void()> pay) {
    if (!deposit_) return;
    // Before the tiers are in nothing is chosen: the tap would pay an amount
    // of nothing. It is the first tier's, chosen as the tiers come.
    if (deposit_->tiersLoading()) {
        // Just one tap is kept. A second one during the load replaces the first, so the cashier's
        // last choice is the one that pays.
        keptTap_ = std::move(pay);
        return;
    }
    pay();
}

void MemberDepositOperator::takeKeptTap() {
    if (!keptTap_ || !deposit_ || deposit_->tiersLoading()) return;
    // The kept tap is emptied before it runs. Running it can change the notifier, whose signal
    // leads back into this function; a tap still stored would then pay twice.
    std::function<void()> pay = std::exchange(keptTap_, nullptr);
    // Tiers that did not come choose nothing: the cashier chooses an amount first.
    if (deposit_->selectedDepositId() != 0) pay();
}

void MemberDepositOperator::refreshTiles() {
    if (!deposit_) return;
    tiles_->setOffer(memberSaleOffer(ProviderScope::of(this), deposit_->supportPayment(), customPayments_));
}

// ---- Footer -----------------------------------------------------------------------

MemberDepositFooter::MemberDepositFooter(MemberDepositNotifier* deposit, QWidget* parent)
    : QWidget(parent), deposit_(deposit) {
    setObjectName(u"MemberDepositFooter"_s);
    setFixedHeight(height);
    auto* box = new MemberSaleSection(Qt::TopEdge, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 20, 0);
    row->setSpacing(8);
    print_ = new KeloCheckbox({.checked = deposit_ ? deposit_->printDeposit() : true, .minWidth = 44}, box);
    print_->setObjectName(u"printDeposit"_s);
    // The handler passes no value on: the notifier works out the new print choice itself, and the
    // connection below brings the box in line if the two differ.
    connect(print_, &KeloCheckbox::changed, this, [this](bool) {
        if (deposit_) deposit_->handlePrintDepositChoose();
    });
    if (deposit_)
        connect(deposit_, &Notifier::changed, this, [this] {
            // Box and notifier each answer the other's changes. Setting the box only when they
            // differ ends the round: after a tap both agree and nothing more is set.
            if (deposit_ && print_->isChecked() != deposit_->printDeposit()) print_->setChecked(deposit_->printDeposit());
        });
    row->addWidget(print_);
    QLabel* printLabel = keloLabel(t().customer.memberDepositPage.printTicket, 16, 400, KeloColor::text, box);
    row->addWidget(printLabel);
    row->addStretch(1);
    // Shown disabled: a top-up starts from a payment tile, never from here.
    confirm_ = new KeloButton({.type = KeloButtonType::primary,
                               .text = t().customer.memberDepositPage.confirmDeposit,
                               .size = {155, 44},
                               .fontSize = 16,
                               .disabled = true},
                              box);
    confirm_->setObjectName(u"confirmDeposit"_s);
    row->addWidget(confirm_);
    onLocaleChanged(this, [this, printLabel](const Translations& tr) {
        printLabel->setText(tr.customer.memberDepositPage.printTicket);
        confirm_->setText(tr.customer.memberDepositPage.confirmDeposit);
    });
}

// ---- Page ---------------------------------------------------------------------------

MemberDeposit::MemberDeposit(qint64 memberId, QString fromPath, QWidget* parent)
    : QWidget(parent), memberId_(memberId), fromPath_(std::move(fromPath)) {
    setObjectName(u"MemberDeposit"_s);
    setProperty(kKeloEntryPageProperty, true);  // notices wait until the cashier leaves
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

MemberDeposit::~MemberDeposit() {
    if (deposit_) {
        // The notifier belongs to the provider and can outlive this page. Its poll is stopped, and
        // its pointer to the dialogs is cleared while they still exist, as dialogs_ is destroyed
        // only after this body has run.
        deposit_->cancelPoll();
        deposit_->payFlow().setPayDialogs(nullptr);  // the dialogs go with the page
    }
    // The window is made resizable again only if a show had fixed its size; a page that was never
    // shown leaves the window alone.
    if (heldWindow_) KeloWindowService::setResizable(heldWindow_, true);
}

void MemberDeposit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page can be shown many times, but it takes the window once. This waits for the show
    // because window() gives the real top-level window only after the page has been placed in it.
    if (!heldWindow_) {
        heldWindow_ = window();
        KeloWindowService::setResizable(this, false);
    }
    // Building needs the provider scope, which is looked up from the page's place in the tree. If
    // build() gave up for want of a scope or notifier, tiers_ is still null and the next show
    // tries again.
    if (!tiers_) build();
}

void MemberDeposit::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A page covered by the pay dialogs stays; one taken off the screen stops its poll.
    if (isVisible() || !parentWidget() || parentWidget()->isVisible()) return;
    // Reached only when the page is hidden while its parent is still visible, which means that the
    // page itself was taken away. When the whole parent is hidden, the return above lets the poll
    // go on.
    if (deposit_) deposit_->cancelPoll();
    // The loading cover is the navigator's and not a child of this page, so it would stay on the
    // screen after the poll that it stood for.
    if (Navigator* nav = Global::navigator()) nav->hideLoading();
}

void MemberDeposit::build() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    deposit_ = scope->read(memberDepositNotifierRiver);
    if (!deposit_) return;
    // A fresh top-up: what an earlier one left is cleared before the loads.
    deposit_->reset();
    deposit_->payFlow().forgetUnpaidOrder();
    // The member's id and the two functions are set after reset(), so that it cannot clear them,
    // and before the loads, so that whatever those read is already this member's.
    deposit_->memberId = memberId_;
    deposit_->memberMobile = memberSaleMobile(scope, fromPath_, memberId_);
    deposit_->memberReread = memberSaleReread(scope, fromPath_, memberId_);
    // The loads start before the sections exist. That loses no answer: each section reads the
    // notifier's present state when it is made and follows the changed signal from then on.
    deposit_->handleMemberDepositLsGet();
    deposit_->handleSupportPaymentMethodGet();
    services_ = std::make_unique<CheckoutServices>();
    dialogs_ = memberSalePayDialogs(this, *services_);
    // The pay flow gets a bare pointer while the page keeps the ownership, which is why the
    // destructor has to take it back.
    deposit_->payFlow().setPayDialogs(dialogs_.get());
    CustomPaymentListRp* customPayments = scope->read(customPaymentListRpProvider);
    if (customPayments) customPayments->fetch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    tiers_ = new MemberDepositCategoryList(deposit_, this);
    rewards_ = new MemberDepositRewardList(deposit_, this);
    operator_ = new MemberDepositOperator(deposit_, customPayments, fromPath_, this);
    row->addWidget(tiers_);
    // The side columns have fixed widths, so the reward list alone takes the remaining width.
    row->addWidget(rewards_, 1);
    row->addWidget(operator_);
    column->addLayout(row, 1);
    footer_ = new MemberDepositFooter(deposit_, this);
    column->addWidget(footer_);
}

}  // namespace kelo

#include "moc_member_deposit_page.cpp"
