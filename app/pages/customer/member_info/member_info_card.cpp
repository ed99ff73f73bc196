/*
 * Draws the card of one member, or an invitation to choose one when the id is below 1, with its
 * buttons, asset figures and strategy rows. The member comes from the spec or, when the card
 * follows a holder, from that holder, and changes of member, language, fold or analysis meet in
 * build(). That method lists the parts the card should show as keys, lets the keyed children
 * reconcile them, then sets the height that computeHeight gives. The member record and the
 * analysis are shared state: the analysis wins for the balance and the lifecycle tag, the record
 * fills in until it has answered. Payment runs apart from the card, in openMemberSalePage, which
 * reads the member again through the holder once the sale page reports success.
 */
#include "pages/customer/member_info/member_info_card.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/clock_timer.h"
#include "utils/decimal.h"
#include "utils/json/model.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kCardFill{0xEE, 0xF0, 0xFE};
const QColor kBlue{0x53, 0x69, 0xF8};
const QColor kRed{0xE3, 0x4D, 0x59};
// Fills a sale button the user has no permission for; it can still be tapped and then answers with
// a toast.
const QColor kGrey{0xC9, 0xCD, 0xD4};
// The corner tag keeps this fill when the member is not blacklisted and the lifecycle stage lies
// outside 0 to 6.
const QColor kTagFallback{0xED, 0x7B, 0x2F};
constexpr int kAvatar = 40;
constexpr int kButtonWidth = 64;
constexpr int kTopUpReserve = 72;  // the Top Up button and its gap
// The most the fold handle may be high; resizeEvent clamps it between 12 and this.
constexpr int kHandle = 32;

// The alpha is written too, so the 0.9 white ink of the corner tag keeps its translucency in the
// style sheet.
QString colourCss(const QColor& c) { return c.name(QColor::HexArgb); }

// Measured as the screens measure names: 14 (or 10) per CJK character, half for others.
int measured(const QString& text, int size) { return int(stringWidth(text, size)); }

// The figure figures of two records differ: the sale's screens price anew.
bool sameAssets(const MemberSearchModel& a, const MemberSearchModel& b) {
    // The id counts as well, so a change to another member is a change of assets even when all
    // figures happen to be equal. Name, level and the like do not count.
    return a.id == b.id && a.balance == b.balance && a.credit == b.credit && a.couponNum == b.couponNum &&
           a.cardNum == b.cardNum && a.giftCardAllNum == b.giftCardAllNum;
}

// Compared through their JSON, so a field that toJson leaves out would not count as a difference.
bool sameRecord(const MemberSearchModel& a, const MemberSearchModel& b) { return a.toJson() == b.toJson(); }

// The member apart from its asset figures (those change in place).
MemberSearchModel withoutFigures(MemberSearchModel m) {
    // The record came by value, so zeroing it leaves the caller's own untouched.
    m.balance = m.credit = 0;
    m.couponNum = m.cardNum = m.giftCardAllNum = 0;
    return m;
}

// One asset: its figure above its name, both centred.
KeloTapArea* assetItem(const QString& figure, const QString& name, QLabel** valueOut, QWidget* parent) {
    auto* tile = new KeloTapArea(parent);
    tile->setObjectName(u"memberCardAsset"_s);
    tile->setFixedSize(MemberInfoCard::assetWidth, 40);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* value = keloLabel(figure, 14, 600, kBlue, tile);
    // A long caption ("Member Card") is drawn a little smaller to fit the item.
    auto* caption = new KeloElidedLabel(name, keloFitFont(KeloTheme::font(12, 400), name, MemberInfoCard::assetWidth, 9),
                                        KeloColor::secondaryText, tile);
    caption->setAlignment(Qt::AlignCenter);
    caption->setObjectName(u"memberCardAssetCaption"_s);
    for (QWidget* l : {static_cast<QWidget*>(value), static_cast<QWidget*>(caption)}) {
        // The labels cover the tile; without this they could take the press before the tile sees
        // it.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(l);
    }
    // The caller keeps the figure's label through valueOut and later sets new figures on it
    // without making the tile again.
    value->setAlignment(Qt::AlignCenter);
    *valueOut = value;
    return tile;
}

}  // namespace


// The order matters: the fold, the holder's member and the ordered goods must be in place before
// the first build(), which reads them all, and the animation must exist because build() ends in
// applyHeight.
MemberInfoCard::MemberInfoCard(const MemberInfoCardSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec), member_(spec.member) {
    setObjectName(u"memberInfoCard"_s);
    setFixedWidth(spec_.width);
    expanded_ = spec_.showAssets;
    ProviderScope* scope = ProviderScope::of(parent);
    // The holder's member replaces the one in the spec. Without a scope the card stays on the
    // spec's member and follows nothing.
    if (spec_.followHolder && scope) {
        holder_ = MemberHolder::of(scope, spec_.fromPath);
        member_ = holder_.member();
        holder_.watch(this, [this] { holderChanged(); });
    }
    // The bag's favourite goods already in hand are not offered again.
    if (spec_.showStrategy && spec_.strategyScene == CustomerStrategyScene::shoppingBag && scope) {
        orderedGoods_ = customerOrderingGoodsIds(scope);
        if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver))
            connect(sale, &Notifier::changed, this, &MemberInfoCard::orderedGoodsChanged);
    }
    heightAnimation_ = new QVariantAnimation(this);
    heightAnimation_->setDuration(heightMs);
    heightAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    // Each step sets a fixed height, so the layout around the card moves along and resizeEvent
    // runs as it slides.
    connect(heightAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& h) { setFixedHeight(h.toInt()); });
    build();
    if (acceptsTap()) setCursor(Qt::PointingHandCursor);
    // A change of language goes through build(): the row of assets is made again because its key
    // holds a caption, while the member row stays and gets new texts.
    bindTexts(this, [this](const Translations&) {
        if (builds_ > 0) build();
    });
}

MemberInfoCard::~MemberInfoCard() = default;

void MemberInfoCard::holderChanged() {
    const MemberSearchModel next = holder_.member();
    // Only its own member moves the card: every other change of the sale passes it by.
    if (sameRecord(next, member_)) return;
    const MemberSearchModel previous = member_;
    // Set before the callback below runs, so whoever asks the card from there finds the new
    // member.
    member_ = next;
    const bool sale = holder_.kind() == MemberHolderKind::sale;
    // Told when both the old and the new record are members of a sale. From member 5 to member 8
    // it is told; from no member to 5, or from 5 to none, it is not.
    if (sale && spec_.onMemberAssetsChanged && next.id > 0 && previous.id > 0 && !sameAssets(previous, next))
        spec_.onMemberAssetsChanged();
    build();
}

// Runs on every change of the sale, so an unchanged set of goods ends it at once.
void MemberInfoCard::orderedGoodsChanged() {
    QSet<qint64> now = customerOrderingGoodsIds(ProviderScope::of(this));
    if (now == orderedGoods_) return;
    // Kept even when there is no member or analysis yet, so that a later build() counts its lines
    // against the current goods.
    orderedGoods_ = std::move(now);
    if (member_.id < 1 || !detail()) return;
    const int lines = strategyLines();
    // The strip has to appear or go, which also changes the other parts, so build() does it. From
    // 3 lines to 2 the strip stays and refreshes, and the card slides down to the lower height.
    if ((lines > 0) != (strip_ != nullptr)) {
        build();
        return;
    }
    if (strip_) strip_->refresh();
    applyHeight(computeHeight(lines), true);
}

// Empty while the analysis holds no value; the callers then fall back on the member record or show
// no strategy rows.
std::optional<CustomerOperationDetail> MemberInfoCard::detail() const {
    if (detail_ && detail_->hasValue()) return detail_->value();
    return std::nullopt;
}

// Whether this is zero decides if the strip exists at all, so build() and the change handlers
// compare it with strip_. Goods in hand are taken into account for the shopping bag alone; other
// scenes pass an empty set.
int MemberInfoCard::strategyLines() const {
    if (!spec_.showStrategy || member_.id < 1) return 0;
    const QSet<qint64> ordered =
        spec_.strategyScene == CustomerStrategyScene::shoppingBag ? orderedGoods_ : QSet<qint64>{};
    return customerStrategyLineCount(detail(), spec_.strategyScene, ordered);
}

// The cases go by precedence: no member first, then strategy rows, then assets always shown, and
// last the fold. With two strategy lines the result is the base plus 2 * strategyLine, whatever
// expanded_ says.
int MemberInfoCard::computeHeight(int lines) const {
    if (member_.id < 1) return spec_.showAssets ? emptyExpandedHeight : emptyHeight;
    if (lines > 0) return (spec_.alwaysShowAssets ? assetsBase : strategyBase) + strategyLine * lines;
    if (spec_.alwaysShowAssets) return assetsBase;
    const int h = expanded_ ? expandedHeight : foldedHeight;
    if (!spec_.showExpandArrow) return h;
    // The handle needs room below the rows: one toggleExtra when expanded, two when folded.
    return h + (expanded_ ? toggleExtra : 2 * toggleExtra);
}

void MemberInfoCard::applyHeight(int height, bool animate) {
    // Set before any height changes, because resizeEvent places the content and the handle by the
    // target and not by the height of the moment.
    target_ = height;
    // A slide still running would overwrite the height set below with its next step.
    heightAnimation_->stop();
    if (!animate || !isVisible()) {
        setFixedHeight(height);
        return;
    }
    // Starts from the height of this moment, so a new target in the middle of a slide goes on from
    // there without a jump.
    heightAnimation_->setStartValue(this->height());
    heightAnimation_->setEndValue(height);
    heightAnimation_->start();
}

// Safe to repeat: parts whose keys stay are kept, and the analysis is asked for again only when
// the member differs. The first build sets the height at once, later ones slide to it.
void MemberInfoCard::build() {
    const bool first = builds_ == 0;
    ++builds_;
    // Without a member the card folds unless the spec asks for assets; the next member then starts
    // folded too.
    if (member_.id < 1) expanded_ = expanded_ && spec_.showAssets;
    // The analysis of the member (scene 1): the corner tag, the balance and the strategy rows.
    const qint64 detailFor = detail_ ? detail_->property("kelo_member").toLongLong() : 0;
    // The member's id is stamped on the analysis object. Without this test each fold or language
    // change would ask again and connect another handler.
    if (member_.id >= 1 && detailFor != member_.id) {
        if (ProviderScope* scope = ProviderScope::of(parentWidget() ? parentWidget() : this)) {
            detail_ = scope->read(customerAnalysisProvider)->operationDetail(member_.id, 1);
            detail_->setProperty("kelo_member", member_.id);
            // The handler reads detail_ and not its sender, so what it draws is from the analysis
            // the card holds now.
            connect(detail_.get(), &Notifier::changed, this, [this] {
                // Read again: what the last answer showed stays until the next
                // (a press on a strategy row goes on).
                if (detail_ && detail_->isLoading() && strip_) return;
                updateTag();
                const auto d = detail();
                // The balance is the first figure, by the order in buildAssetsRow. The list is
                // empty while the assets are folded away.
                if (!assetValues_.isEmpty() && d && d->balance)
                    assetValues_.first()->setText(Decimal::dropZero(Number(*d->balance)));
                // The strategy rows come and go with the analysis: the height follows.
                const int lines = strategyLines();
                if ((lines > 0) != (strip_ != nullptr)) build();
                else applyHeight(computeHeight(lines), true);
            });
        }
    } else if (member_.id < 1) {
        // With the analysis gone the stamped id reads as 0, so the next member is asked for
        // afresh, even if it is the same one as before.
        detail_.reset();
    }

    if (!content_) {
        content_ = new QWidget(this);
        content_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        parts_ = new KeloKeyedChildren(column, this);
    }
    const int lines = strategyLines();
    const bool strategies = lines > 0;
    // The card's parts keyed by what they show (the member apart from its
    // figures, the language): a press on a button, an asset or a strategy
    // row goes on while the analysis answers or the strategy rows come.
    const auto& tr = t().customer.memberInfoCard;
    // Any change of the record besides its figures changes this text and so makes the member row
    // anew: a new mobile number does, a balance going from 100 to 80 does not.
    const QString who = QString::fromUtf8(json::toText(withoutFigures(member_)));
    const QString memberKey = u"member|"_s + who;
    // The asset captions are fitted to their language: that row alone is made again.
    const QString assetsKey = u"assets|"_s + who + u'|' + tr.assets.balance;
    // The scene is -1 when the spec names none. The number of lines is left out on purpose of the
    // key, so a strip that grows from 1 line to 3 stays the same widget.
    const QString stripKey = u"strip|"_s + QString::number(member_.id) + u'|' + QString::number(spec_.strategyScene ? int(*spec_.strategyScene) : -1);
    // The order here is the order on the card. With two strategy lines and assets always shown it
    // is member, dotted line, assets, strip; with the same lines and assets merely expanded, the
    // assets are left out.
    QStringList keys{memberKey};
    if (member_.id >= 1) {
        if (strategies) {
            keys << u"dotted"_s;
            if (spec_.alwaysShowAssets) keys << assetsKey;
            keys << stripKey;
        } else if (spec_.alwaysShowAssets || expanded_) {
            keys << assetsKey;
        }
    }
    // The row is 60 high with strategy rows and on the empty card, 62 otherwise.
    const int rowHeight = strategies || member_.id < 1 ? emptyHeight : foldedHeight;
    // What a part that goes (or is made anew) held is let go first.
    const QStringList shown = parts_->keys();
    // Cleared before the update, because the builders below fill these pointers; clearing
    // afterwards would lose the new row's.
    if (!shown.contains(memberKey)) {
        tag_ = nullptr;
        name_ = nullptr;
        level_ = nullptr;
        cardButton_ = nullptr;
        topUpButton_ = nullptr;
    }
    // buildAssetsRow appends to both lists, so a row made anew on uncleared lists would leave ten
    // entries where the figures expect five.
    if (!shown.contains(assetsKey) || !keys.contains(assetsKey)) {
        assets_.clear();
        assetValues_.clear();
    }
    if (!shown.contains(stripKey) || !keys.contains(stripKey)) strip_ = nullptr;
    // The strip keeps its callback after this method has returned, so that callback holds the card
    // weakly and checks it first.
    QPointer<MemberInfoCard> self(this);
    // The first function makes the part of a key, the second brings a part up to date. Both
    // capture locals of this method by reference, so they are good for this call only.
    parts_->update(
        keys,
        [&, self](int i) -> QWidget* {
            const QString& key = keys[i];
            if (key == memberKey) return buildMemberRow(rowHeight, spec_.radius == 0);
            if (key == assetsKey) return buildAssetsRow();
            if (key == stripKey) {
                strip_ = new CustomerStrategyStrip({.memberId = member_.id,
                                                    .scene = spec_.strategyScene,
                                                    .fromPath = spec_.fromPath,
                                                    .onOpenRemark =
                                                        [self](qint64 id) {
                                                            // The future returned next is already finished with
                                                            // a default result, so whoever waits on it does not
                                                            // wait for the remark to be written.
                                                            if (self && self->spec_.onRemark) self->spec_.onRemark(id);
                                                            return Future<DialogResult>::ready(DialogResult());
                                                        }},
                                                   content_);
                return strip_;
            }
            // The one key left is the dotted line, 12 in from either side: hence the width less
            // 24.
            auto* dotted = new QWidget(content_);
            auto* dottedRow = new QHBoxLayout(dotted);
            dottedRow->setContentsMargins(12, 0, 12, 0);
            dottedRow->addWidget(new KeloDottedLine(spec_.width - 24, dotted));
            dotted->setFixedHeight(1);
            return dotted;
        },
        [&](QWidget* part, int i) {
            if (keys[i] == memberKey) {
                // The height is not part of the key, so a kept row moves from 62 to 60 here when
                // strategy rows come.
                part->setFixedSize(spec_.width, rowHeight);
                // The texts of a new language on the row there is.
                if (auto* open = qobject_cast<KeloButton*>(cardButton_)) open->setText(tr.openCard);
                if (auto* topUp = qobject_cast<KeloButton*>(topUpButton_)) topUp->setText(tr.storedValue);
                // These two labels exist on the empty card alone and no field points to them, so
                // they are found by name; on a member's row the search finds nothing.
                if (auto* invite = part->findChild<QLabel*>(u"memberCardInvite"_s)) invite->setText(tr.tapToSelectCustomer);
                if (auto* remind = part->findChild<QLabel*>(u"memberCardRemind"_s)) remind->setText(tr.registerReminder);
                updateTag();
            } else if (keys[i] == assetsKey) {
                const QStringList figures = assetFigures();
                for (qsizetype f = 0; f < figures.size() && f < assetValues_.size(); ++f)
                    if (assetValues_[f]) assetValues_[f]->setText(figures[f]);
            }
        });
    content_->setGeometry(0, 0, spec_.width, std::max(computeHeight(lines), 60));
    content_->show();
    // The fold handle across the foot: made once, its arrow following the fold.
    const bool handle = member_.id >= 1 && !strategies && spec_.showExpandArrow && !spec_.alwaysShowAssets;
    if (handle && !toggle_) {
        toggle_ = new KeloTapArea(this);
        toggle_->setObjectName(u"memberCardToggle"_s);
        auto* row = new QHBoxLayout(toggle_);
        row->setContentsMargins(0, 0, 0, 0);
        toggleUp_ = new KeloIconView(KeloIcon::arrowUp, 16, KeloColor::secondaryText, toggle_);
        toggleDown_ = new KeloIconView(KeloIcon::arrowDown, 16, KeloColor::secondaryText, toggle_);
        row->addWidget(toggleUp_, 0, Qt::AlignCenter);
        row->addWidget(toggleDown_, 0, Qt::AlignCenter);
        connect(toggle_, &KeloTapArea::tapped, this, &MemberInfoCard::slideToggle);
    }
    // Once made the handle is hidden and shown, not deleted, so a tap on it can rebuild the card
    // while the handle is still delivering that tap.
    if (toggle_) {
        toggle_->setVisible(handle);
        toggleUp_->setVisible(expanded_);
        toggleDown_->setVisible(!expanded_);
    }
    // Must come before the resizeEvent call below, which reads the target set here.
    applyHeight(computeHeight(lines), !first);
    // Called by hand because an unchanged size brings no event from Qt, yet the handle may be new
    // or its place different. The null event tells resizeEvent to skip the base class.
    resizeEvent(nullptr);
    update();
}

void MemberInfoCard::resizeEvent(QResizeEvent* event) {
    if (event) KeloTapArea::resizeEvent(event);
    // The greater of target and present height, so the rows are not squeezed while the card slides
    // open or shut.
    if (content_) content_->resize(width(), std::max(target_, height()));
    if (toggle_) {
        const int used = (expanded_ ? foldedHeight + 40 : foldedHeight);
        // The handle takes what the rows leave. Folded, with a row of 62 and a target of 80, it is
        // 18 high and starts at 62; a remainder of 5 would become 12, one of 50 would become 32.
        const int h = std::clamp(target_ - used, 12, kHandle);
        toggle_->setGeometry(0, target_ - h, width(), h);
        // The content spans the whole card, so the handle has to lie above it to be tapped.
        toggle_->raise();
    }
}

// Also fills tag_, name_, level_ and the button pointers, which build() has cleared beforehand.
// What does not apply, such as an empty name, leaves its pointer null, and users of these pointers
// test for that.
QWidget* MemberInfoCard::buildMemberRow(int height, bool squareCorner) {
    const auto& tr = t().customer.memberInfoCard;
    auto* row = new QWidget(content_);
    row->setObjectName(u"memberCardRow"_s);
    row->setFixedSize(spec_.width, height);
    row->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(12);
    auto* avatar = new KeloImage({.thumb = member_.id >= 1 ? member_.avatar : QString(),
                                  .defaultImg = u"assets/images/common/default.usr.png"_s, .width = kAvatar,
                                  .height = kAvatar, .radius = kAvatar / 2, .exactSize = true},
                                 row);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    // The empty card returns early, so it has no corner tag, level or buttons.
    if (member_.id < 1) {
        QLabel* invite = keloLabel(tr.tapToSelectCustomer, 14, 600, KeloColor::text, row);
        invite->setObjectName(u"memberCardInvite"_s);
        text->addWidget(invite);
        QLabel* remind = keloLabel(tr.registerReminder, 12, 400, KeloColor::secondaryText, row);
        remind->setObjectName(u"memberCardRemind"_s);
        text->addWidget(remind);
        line->addLayout(text, 1);
        if (acceptsTap()) line->addWidget(new KeloIconView(KeloIcon::chevronRight, 16, KeloColor::secondaryText, row), 0, Qt::AlignVCenter);
        return row;
    }
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    const QString name = customerDisplayName(member_.name, member_.nickname);
    if (!name.isEmpty()) {
        const int limit = nameLimit();
        name_ = keloLabel(name, 14, 600, KeloColor::text, row);
        name_->setObjectName(u"memberCardName"_s);
        // The estimate decides whether the name is cut; the font's own metrics then do the
        // cutting. The tooltip keeps the whole name.
        if (measured(name, 14) > limit) {
            name_->setFixedWidth(limit);
            name_->setText(QFontMetrics(name_->font()).elidedText(name, Qt::ElideRight, limit));
            name_->setToolTip(name);
            name_->setProperty("keloElides", true);
        }
        top->addWidget(name_);
    }
    if (!member_.levelName.isEmpty()) {
        auto* level = new KeloTapArea(row);
        level->setObjectName(u"memberCardLevel"_s);
        level->setStyleSheet(u"#memberCardLevel { background: #000000; border-radius: 2px; }"_s);
        // A style sheet's background is not painted on a custom widget unless this is set.
        level->setAttribute(Qt::WA_StyledBackground, true);
        level->setFixedHeight(16);
        auto* levelRow = new QHBoxLayout(level);
        levelRow->setContentsMargins(4, 0, 4, 0);
        QLabel* levelText = keloLabel(member_.levelName, 10, 400, KeloColor::white, level);
        levelText->setAttribute(Qt::WA_TransparentForMouseEvents);
        levelRow->addWidget(levelText);
        // At size 10 four CJK characters measure 40 and stay whole, five measure 50 and are cut.
        // The 58 is the 50 of text plus the margins of 4 on both sides, and nameLimit reserves the
        // same. Without sale buttons the level is not cut here.
        if (measured(member_.levelName, 10) > 48 && !spec_.hideSaleButtons) {
            level->setFixedWidth(58);
            levelText->setText(QFontMetrics(levelText->font()).elidedText(member_.levelName, Qt::ElideRight, 50));
        }
        connect(level, &KeloTapArea::tapped, this, [this] {
            if (spec_.onAsset) spec_.onAsset(EquityType::level);
        });
        level_ = level;
        top->addWidget(level, 0, Qt::AlignVCenter);
    }
    top->addStretch(1);
    text->addLayout(top);
    QLabel* mobile = keloLabel(member_.mobile, 12, 400, KeloColor::secondaryText, row);
    mobile->setObjectName(u"memberCardMobile"_s);
    text->addWidget(mobile);
    line->addLayout(text, 1);
    // The member sales: none on the reservation settlement and the sale pages themselves.
    if (!spec_.hideSaleButtons && spec_.fromPath != u"/settlement-reserve-order") {
        // The permission picks the fill here; openSalePage asks again when the button is tapped.
        const bool cardOk = salePermitted(false);
        cardButton_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.openCard, .size = QSize(kButtonWidth, 32),
                                      .fontSize = 14, .fillColor = cardOk ? kBlue : kGrey},
                                     row);
        cardButton_->setObjectName(u"memberCardNewCard"_s);
        connect(cardButton_, &KeloTapArea::tapped, this, &MemberInfoCard::openMemberCard);
        line->addWidget(cardButton_, 0, Qt::AlignVCenter);
        // A member record that does not say whether it can hold a balance gets no Top Up button.
        if (member_.canBalance.value_or(false)) {
            const bool topUpOk = salePermitted(true);
            topUpButton_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.storedValue,
                                           .size = QSize(kButtonWidth, 32), .fontSize = 14,
                                           .fillColor = topUpOk ? kRed : kGrey},
                                          row);
            topUpButton_->setObjectName(u"memberCardTopUp"_s);
            connect(topUpButton_, &KeloTapArea::tapped, this, &MemberInfoCard::openTopUp);
            // The row's spacing of 12 less 4 makes the gap of 8 that kTopUpReserve counts.
            line->addSpacing(8 - 12);
            line->addWidget(topUpButton_, 0, Qt::AlignVCenter);
        }
    }
    // The corner tag: the lifecycle stage, or the blacklist.
    tag_ = keloLabel(QString(), 10, 400, KeloColor::white, row);
    tag_->setObjectName(u"memberCardCornerTag"_s);
    tag_->setFixedHeight(14);
    tag_->setAlignment(Qt::AlignCenter);
    // Kept on the label because updateTag runs again later, when the analysis answers, and has to
    // know the corner's shape then.
    tag_->setProperty("kelo_square", squareCorner);
    updateTag();
    return row;
}

// What is left for the name beside avatar, level and buttons. For a width of 400 with both
// buttons: reserve 64 + 72 = 136, text 400 - 136 - 76 = 188, name 188 - 6 - 58 - 8 = 116. Eight
// CJK characters at size 14 (112) fit, nine (126) are cut.
int MemberInfoCard::nameLimit() const {
    const int reserve = spec_.hideSaleButtons ? 0 : kButtonWidth + (member_.canBalance.value_or(false) ? kTopUpReserve : 0);
    const int textWidth = spec_.width - reserve - 12 - kAvatar - 12 - 12;
    return textWidth - 6 - (spec_.hideSaleButtons ? 88 : 58) - 8;
}

// The first that applies wins: blacklist, potential customer, the analysis's own label, the text
// in the member record. It returns on the empty card, which has no tag.
void MemberInfoCard::updateTag() {
    if (!tag_) return;
    QString text;
    QColor fill = kTagFallback;
    QColor ink = QColor::fromRgbF(1, 1, 1, 0.9);
    const auto d = detail();
    if (member_.joinBlacklist == 1) {
        text = t().customer.memberInfoCard.blacklistTag;
        fill = Qt::black;
        ink = Qt::white;
    } else {
        qint64 stage = kLifecyclePending;
        // A potential customer is shown as stage 0, whatever stage or label the analysis gives
        // besides.
        if (d && d->isPotential.value_or(false)) {
            text = lifecycleStageName(0);
            stage = 0;
        } else {
            // Trimmed first, so a label of blanks counts as none and the member record's text is
            // used.
            const QString label = d ? d->lifeCycleLabel.value_or(QString()).trimmed() : QString();
            text = label.isEmpty() ? member_.memberCycleText.trimmed() : label;
            if (d && d->lifeCycle) stage = *d->lifeCycle;
        }
        if (stage >= 0 && stage <= 6) {
            const CustomerLifecycleMeta meta = lifecycleMeta(stage);
            fill = meta.background;
            ink = meta.main;
        }
    }
    tag_->setText(text);
    tag_->setVisible(!text.isEmpty());
    const bool square = tag_->property("kelo_square").toBool();
    tag_->setStyleSheet(u"background: %1; color: %2; padding: 0 4px; border-top-left-radius: %3px; border-bottom-right-radius: 4px;"_s
                            .arg(colourCss(fill), colourCss(ink))
                            .arg(square ? 0 : 4));
    // Sized after text and style, since both change the width it needs. The tag is in no layout,
    // so its place and its order above the row are set by hand as well.
    tag_->adjustSize();
    tag_->move(0, 0);
    tag_->raise();
}

// Empty also while the card itself is not on screen, because isVisible asks about the parents too.
QString MemberInfoCard::cornerTag() const { return tag_ && tag_->isVisible() ? tag_->text() : QString(); }

QWidget* MemberInfoCard::buildAssetsRow() {
    const auto& tr = t().customer.memberInfoCard.assets;
    auto* row = new QWidget(content_);
    row->setObjectName(u"memberCardAssets"_s);
    row->setFixedSize(spec_.width, 40);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QStringList figures = assetFigures();
    // The order must match assetFigures and is what assetValues_ is indexed by: balance, credit,
    // coupon, card, gift card.
    const QList<std::tuple<std::optional<EquityType>, QString, QString>> items = {
        {EquityType::balance, figures[0], tr.balance},
        {EquityType::credit, figures[1], tr.credit},
        {EquityType::coupon, figures[2], tr.coupon},
        {EquityType::card, figures[3], tr.card},
        {std::nullopt, figures[4], tr.giftCard},  // a gift card does nothing here
    };
    line->addStretch(1);
    for (const auto& [kind, figure, caption] : items) {
        QLabel* value = nullptr;
        KeloTapArea* tile = assetItem(figure, caption, &value, row);
        if (kind) {
            // Copied, because the list of items ends with this method while the tap handler lives
            // on.
            const EquityType k = *kind;
            connect(tile, &KeloTapArea::tapped, this, [this, k] {
                if (spec_.onAsset) spec_.onAsset(k);
            });
        }
        line->addWidget(tile);
        // Five tiles with a stretch before, between and after them: six equal gaps.
        line->addStretch(1);
        assets_ << tile;
        assetValues_ << value;
    }
    return row;
}

QStringList MemberInfoCard::assetFigures() const {
    const auto d = detail();
    // The analysis's balance goes before the record's, a balance of 0 included; the other four
    // figures come from the record.
    const double balance = d && d->balance ? *d->balance : member_.balance;
    return {Decimal::dropZero(Number(balance)), Decimal::dropZero(Number(member_.credit)),
            Decimal::dropZero(Number(member_.couponNum)), Decimal::dropZero(Number(member_.cardNum)),
            Decimal::dropZero(Number(member_.giftCardAllNum))};
}

void MemberInfoCard::showMember(const MemberSearchModel& member, bool canChange) {
    const bool tapChanged = canChange != spec_.canChange;
    spec_.canChange = canChange;
    if (tapChanged) {
        if (acceptsTap()) setCursor(Qt::PointingHandCursor);
        else unsetCursor();
    }
    const MemberSearchModel previous = member_;
    member_ = member;
    // The spec's copy is kept in step with the member shown.
    spec_.member = member;
    if (builds_ > 0 && !tapChanged && sameRecord(previous, member)) return;
    // Apart from its figures the member is as shown: the figures change in place.
    const QStringList figures = assetFigures();
    // This needs the assets on show: a folded card has no figure labels, so the sizes differ (0
    // against 5) and it goes to build(). A changed canChange goes there as well.
    if (builds_ > 0 && !tapChanged && member.id >= 1 && previous.id == member.id &&
        sameRecord(withoutFigures(previous), withoutFigures(member)) && assetValues_.size() == figures.size()) {
        for (qsizetype i = 0; i < figures.size(); ++i)
            if (assetValues_[i]) assetValues_[i]->setText(figures[i]);
        update();
        return;
    }
    build();
}

void MemberInfoCard::slideToggle() {
    expanded_ = !expanded_;
    build();
}

bool MemberInfoCard::salePermitted(bool topUp) const {
    // Only the customer page asks the user's permissions.
    if (spec_.fromPath != QLatin1StringView(kCustomerManageRoute)) return true;
    ProviderScope* scope = ProviderScope::of(parentWidget() ? parentWidget() : this);
    // Without a scope the permissions cannot be read, and on the customer page that counts as
    // refused.
    if (!scope) return false;
    const QStringList keys = scope->read(accountPermRpProvider)->state();
    return keys.contains(topUp ? u"CheckstandCustomer.stored"_s : u"CheckstandCustomer.memberCard"_s);
}

void readSaleMemberAgain(ProviderScope* scope, const MemberHolder& holder, qint64 memberId) {
    // The holder may have moved on to another member since the sale was opened; reading the old
    // one again would be of no use to it.
    if (!holder.valid() || holder.memberId() != memberId) return;
    holder.memberSearch(std::nullopt, std::nullopt, memberId);
    if (!scope) return;
    // The drawer's and the sale screens' views (1) and the customer page's (0).
    CustomerAnalysisStore* analysis = scope->read(customerAnalysisProvider);
    // Both views are made stale, so the balance and strategy rows drawn from the analysis do not
    // outlast the payment. This card reads scene 1.
    for (const qint64 scene : {qint64(1), qint64(0)}) analysis->invalidateOperationDetail(memberId, scene);
}

// Opens the deposit or member card page and, once it reports payment, runs the opener's callback
// and reads the member again. It does nothing without a scope or a registered page.
void openMemberSalePage(QWidget* from, const MemberSaleOpening& opening) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return;
    const MemberSalePages pages = scope->read(memberSalePagesProvider)->state();
    const MemberSalePages::Open& open = opening.topUp ? pages.deposit.function() : pages.memberCard.function();
    // Tested before the message below is sent, so the customer display is left alone when there is
    // no page to open.
    if (!open) return;
    // The customer display leaves its busy screen for the sale page.
    scope->read(secondScreenUtils)->sendDataToSecondScreen(u"closeBusy"_s);
    // The page can stay open longer than the widget or scope that opened it, so the callbacks hold
    // both weakly.
    QPointer<QWidget> host = from;
    QPointer<ProviderScope> scopeRef(scope);
    // Copied out of the opening, because a caller such as openSalePage passes a temporary that is
    // gone when the answer arrives.
    const qint64 memberId = opening.memberId;
    const bool topUp = opening.topUp;
    const MemberHolder holder = MemberHolder::of(scope, opening.fromPath);
    const std::function<void()> afterPaid = opening.afterPaid;
    const auto store = savedBrandAndStore(scope);
    // The opener's member, store and brand are still the current ones.
    auto isCurrent = [host, scopeRef, holder, memberId, store] {
        // The widget and scope are tested first, since the last comparison needs a living scope.
        // If the member or the store was switched while the page was open, this is false and the
        // payment changes nothing here.
        return host && scopeRef && holder.memberId() == memberId && savedBrandAndStore(scopeRef) == store;
    };
    open(from, memberId, opening.fromPath)
        .then(scope, [isCurrent, holder, memberId, topUp, afterPaid, scopeRef](const QVariant& result) {
            // The two pages answer differently: the deposit page's result has its own test, the
            // member card page returns the string "success".
            const bool paid = topUp ? isMemberDepositSuccess(result)
                                    : result.typeId() == QMetaType::QString && result.toString() == u"success";
            if (!paid || !isCurrent()) return;
            if (afterPaid) afterPaid();
            // The callback is the opener's code and may have closed the widget or changed the
            // member, so all is asked again.
            if (!isCurrent()) return;
            readSaleMemberAgain(scopeRef, holder, memberId);
            // A member card purchase, or a holder that is not the sale's, is done after one
            // reading.
            if (!topUp || holder.kind() != MemberHolderKind::sale) return;
            // After a top-up the sale's member is read a second time after this delay, provided
            // the same member, store and opener are still there by then.
            clockSingleShot(MemberSaleOpening::kTopUpRecheckMs, holder.context(), [holder, memberId, isCurrent, scopeRef] {
                if (isCurrent()) readSaleMemberAgain(scopeRef, holder, memberId);
            });
        });
}

void MemberInfoCard::openMemberCard() { openSalePage(false); }

void MemberInfoCard::openTopUp() { openSalePage(true); }

// Opens the page of the button, then reads the member again when it was paid.
void MemberInfoCard::openSalePage(bool topUp) {
    // The button can be tapped without permission, so this is where the refusal happens, before
    // any page opens.
    if (!salePermitted(topUp)) {
        KeloNavigator::showToast(this, t().customer.memberInfoCard.noPermission);
        return;
    }
    // The card is the opener, so if it is destroyed while the page is open, neither the callback
    // nor the reading runs. A card that follows the holder gets the new figures through
    // holderChanged.
    openMemberSalePage(this, {.topUp = topUp,
                              .memberId = member_.id,
                              .fromPath = spec_.fromPath,
                              .afterPaid = topUp ? spec_.onToppedUp : spec_.onMemberCardBought});
}

void MemberInfoCard::onTap() {
    if (spec_.openDrawer) spec_.openDrawer(spec_.from);
}

void MemberInfoCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // With a radius of 0 the card is a plain rectangle, and build() gives the corner tag a square
    // corner to match.
    if (spec_.radius > 0) shape.addRoundedRect(QRectF(rect()), spec_.radius, spec_.radius);
    else shape.addRect(QRectF(rect()));
    p.fillPath(shape, kCardFill);
}

void MemberInfoCard::openRemark() {
    // The empty card has no member to remark on, so nothing opens.
    if (member_.id > 0 && spec_.onRemark) spec_.onRemark(member_.id);
}

}  // namespace kelo

#include "moc_member_info_card.cpp"
