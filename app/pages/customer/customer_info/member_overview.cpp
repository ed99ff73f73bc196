/*
 * Shows a member as a card (avatar, name, level, phone, corner tag, sale buttons) and as a grid of
 * asset tiles that open dialogs. Each of the two widgets keeps its own copy of the member in spec_
 * and watches the operation detail for that member and scene, drawing again when it changes.
 * setMember() swaps the copy and moves the watch only when the id differs. A tapped tile goes
 * through openAsset() to a dialog, and a result of 1 asks for the data anew. Late answers are
 * checked against a serial or the member id before they count.
 */
#include "pages/customer/customer_info/member_overview.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/customer/state/member_holder.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kOverviewFill{0xEE, 0xF0, 0xFE};
// The fill of a sale button whose permission is missing. The button still takes taps, so that the
// refusal can be told.
const QColor kButtonGrey{0xC9, 0xCD, 0xD4};
// The corner tag's fill when no lifecycle stage is known.
const QColor kNoStageFill{0xED, 0x7B, 0x2F};

// An asset tile: its name with an arrow, 10 below it the figure ("-" when
// there is none), on a grey box with rounded corners.
class OverviewTile : public KeloTapArea {
public:
    explicit OverviewTile(QWidget* parent) : KeloTapArea(parent) {
        setFixedHeight(MemberAssetsPanel::kTileHeight);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(kSide, 12, kSide, 12);
        v->setSpacing(10);
        auto* head = new QHBoxLayout;
        head->setSpacing(0);
        label_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, this);
        label_->setObjectName(u"memberAssetLabel"_s);
        head->addWidget(label_, 1);
        head->addWidget(new KeloIconView(KeloIcon::chevronRight, 16, KeloColor::secondaryText, this));
        value_ = keloLabel(QString(), 12, 600, KeloColor::accent, this);
        v->addLayout(head);
        v->addWidget(value_);
        // The labels and the arrow let the mouse through, so a press anywhere lands on the tile
        // itself. This runs last because it reaches only the children that exist by now.
        for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The label is set before it is fitted, since fitLabel() measures the text it finds. An empty
    // value, such as a member without a level name, is shown as "-".
    void showTexts(const QString& label, const QString& value) {
        label_->setText(label);
        fitLabel();
        value_->setText(value.isEmpty() ? u"-"_s : value);
    }
    QLabel* value() const { return value_; }

protected:
    // The room for the label depends on the tile's width, which the grid decides, so the font is
    // fitted again at each new size.
    void resizeEvent(QResizeEvent* event) override {
        KeloTapArea::resizeEvent(event);
        fitLabel();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(KeloColor::softFill);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    // Three tiles a row leave an English name ("Collect Points") about 70
    // wide beside its arrow: it is drawn a little smaller rather than cut.
    void fitLabel() {
        // What is left beside both margins and the 16 wide arrow: a tile 106 wide leaves 106 - 20
        // - 16 = 70.
        const int room = width() - 2 * kSide - 16;
        // Before the layout has given the tile a width there may be no room at all, and the font
        // is left alone. The fit starts from size 14 each time, so a label made smaller once grows
        // back when the tile widens or the text gets shorter.
        if (room > 0) label_->setFont(keloFitFont(KeloTheme::font(14, 600), label_->text(), room, 9));
    }
    // Used for the layout's side margins and in fitLabel(); the two must agree or the label is
    // fitted to a wrong width.
    static constexpr int kSide = 10;

    KeloElidedLabel* label_;
    QLabel* value_;
};

// Indexed by int(MemberAssetKind), so the order must follow that enum and a new kind needs an
// entry here. The names serve as the keys that keep a tile across refreshes and as the end of its
// object name.
const char* const kAssetNames[] = {"level", "balance", "credit", "coupon", "card", "gift", "collect"};

}  // namespace

// Builds the widgets with empty texts; redraw() is the one place that fills them, so a change of
// member, detail or language takes the same path.
MemberOverviewCard::MemberOverviewCard(const MemberOverviewSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    setObjectName(u"memberOverviewCard"_s);
    setFixedSize(kWidth, kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* avatar = new KeloImage({.thumb = spec_.member.avatar,
                                  .defaultImg = u"assets/images/common/default.usr.png"_s,
                                  .width = 40,
                                  .height = 40,
                                  .radius = 20},
                                 this);
    avatar_ = avatar;
    row->addWidget(avatar);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    name_ = keloLabel(QString(), 14, 600, KeloColor::text, this);
    name_->setObjectName(u"memberOverviewName"_s);
    level_ = new KeloTapArea(this);
    level_->setObjectName(u"memberOverviewLevel"_s);
    level_->setFixedHeight(16);
    level_->setStyleSheet(u"background: #1D2129; border-radius: 2px;"_s);
    // A subclass of QWidget does not paint a style sheet background without this attribute, and
    // the level's dark box would be missing.
    level_->setAttribute(Qt::WA_StyledBackground, true);
    auto* levelRow = new QHBoxLayout(level_);
    levelRow->setContentsMargins(4, 0, 4, 0);
    levelText_ = keloLabel(QString(), 10, 400, KeloColor::white, level_);
    // Lets the press through to level_, which is what reports the tap.
    levelText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    levelRow->addWidget(levelText_);
    // The callback is looked up at the tap and may be empty, in which case the tap does nothing.
    connect(level_, &KeloTapArea::tapped, this, [this] {
        if (spec_.onEquityTap) spec_.onEquityTap(EquityType::level);
    });
    top->addWidget(name_);
    top->addWidget(level_);
    top->addStretch(1);
    mobile_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
    mobile_->setObjectName(u"memberOverviewMobile"_s);
    column->addLayout(top);
    column->addWidget(mobile_);
    row->addLayout(column, 1);

    // Not on the reservation page's drawer; a sale page that is not given
    // has no button.
    if (spec_.fromPath != u"/settlement-reserve-order") {
        // Both buttons are made together or not at all, so redraw() tests only cardButton_ before
        // it touches either.
        cardButton_ = new KeloButton({.type = KeloButtonType::primary, .size = {64, 32}, .fontSize = 14}, this);
        cardButton_->setObjectName(u"memberOverviewNewCard"_s);
        topUpButton_ = new KeloButton({.type = KeloButtonType::primary, .size = {64, 32}, .fontSize = 14}, this);
        topUpButton_->setObjectName(u"memberOverviewTopUp"_s);
        row->addWidget(cardButton_);
        row->addWidget(topUpButton_);
        connect(cardButton_, &KeloTapArea::tapped, this, [this] { openSalePage(false); });
        connect(topUpButton_, &KeloTapArea::tapped, this, [this] { openSalePage(true); });
    }

    // The tag is in no layout: it lies over the card's top left corner, and redraw() gives it its
    // width and keeps it on top.
    corner_ = keloLabel(QString(), 10, 400, KeloColor::white, this);
    corner_->setObjectName(u"memberOverviewCornerTag"_s);
    corner_->setFixedHeight(14);
    corner_->move(0, 0);

    // The detail is fetched before the texts are bound, so that a redraw can already use it.
    watchDetail(ProviderScope::of(parent));
    bindTexts(this, [this](const Translations&) { redraw(); });
}

// Moves the watch to the current member. The old connection is cut first, so a detail of the
// previous member no longer redraws the card; on the first call there is none and the disconnect
// has no effect. With an id of 0 or less, or no scope, detail_ stays null and redraw() works from
// the member's own fields.
void MemberOverviewCard::watchDetail(ProviderScope* scope) {
    disconnect(detailWatch_);
    detail_.reset();
    if (spec_.member.id > 0 && scope) {
        detail_ = scope->read(customerAnalysisProvider)->operationDetail(spec_.member.id, spec_.scene);
        detailWatch_ = connect(detail_.get(), &Notifier::changed, this, &MemberOverviewCard::redraw);
    }
}

void MemberOverviewCard::setMember(const MemberSearchModel& member) {
    // Both comparisons need the old member, so they come before spec_ is overwritten.
    const bool other = member.id != spec_.member.id;
    const bool newAvatar = member.avatar != spec_.member.avatar;
    spec_.member = member;
    if (avatar_ && newAvatar) avatar_->setThumb(member.avatar);
    // The same member with new figures keeps its watch and the detail already loaded; only another
    // id needs a new one.
    if (other) watchDetail(ProviderScope::of(this));
    redraw();
}

QString MemberOverviewCard::nameText() const { return name_->text(); }
QString MemberOverviewCard::mobileText() const { return mobile_->text(); }
// isVisible() is also false while the card itself is not on screen, so the text is empty then even
// if a tag is set.
QString MemberOverviewCard::cornerTagText() const { return corner_->isVisible() ? corner_->text() : QString(); }

// Only the customer management route is tied to permissions; from other routes both sales are
// allowed. On that route a missing scope counts as not permitted.
bool MemberOverviewCard::permitted(bool topUp) const {
    if (spec_.fromPath != QLatin1StringView(kCustomerManageRoute)) return true;
    ProviderScope* scope = ProviderScope::of(this);
    return scope && scope->read(accountPermRpProvider)->has(topUp ? u"CheckstandCustomer.stored"_s
                                                                 : u"CheckstandCustomer.memberCard"_s);
}

void MemberOverviewCard::redraw() {
    const auto& tx = t().customer;
    const MemberSearchModel& m = spec_.member;
    name_->setText(customerDisplayName(m.name, m.nickname));
    // With neither a name nor a nickname to show, the label is hidden, so the level moves up to
    // the left edge.
    name_->setVisible(!name_->text().isEmpty());
    mobile_->setText(m.mobile);
    levelText_->setText(m.levelName);
    level_->setVisible(!m.levelName.isEmpty());

    // The corner tag: blacklist first, else the lifecycle stage.
    QString tag;
    QColor fill = kNoStageFill;
    QColor ink = KeloColor::onPrimary;
    const bool loaded = detail_ && detail_->hasValue();
    if (m.joinBlacklist == 1) {
        tag = tx.memberInfoCard.blacklistTag;
        fill = Qt::black;
        ink = KeloColor::white;
    } else {
        // The detail's stage label comes first. If the detail has not come, or its label is blank
        // after trimming, the text the member carries is used.
        tag = loaded ? lifecycleStageLabel(detail_->value()).trimmed() : QString();
        if (tag.isEmpty()) tag = m.memberCycleText;
        if (loaded) {
            const qint64 stage = currentLifecycleStage(detail_->value());
            // A negative stage means there is none, and the tag keeps its default colours. Text
            // and colours are chosen separately, so the member's own text can appear in the
            // colours of the detail's stage.
            if (stage >= 0) {
                const CustomerLifecycleMeta meta = lifecycleMeta(stage);
                fill = meta.background;
                ink = meta.main;
            }
        }
    }
    corner_->setText(tag);
    corner_->setVisible(!tag.isEmpty());
    // The ink is written with its alpha (#AARRGGBB), while name() alone gives the fill as #RRGGBB,
    // so any transparency in the fill would be dropped.
    corner_->setStyleSheet(u"background: %1; color: %2; padding: 0 4px; border-bottom-right-radius: 4px; "
                           "border-top-left-radius: 4px;"_s.arg(fill.name(), ink.name(QColor::HexArgb)));
    // No layout sizes the tag, so it must be measured again after the text and the padding are
    // set. The height stays at the fixed 14.
    corner_->adjustSize();
    corner_->raise();

    if (cardButton_) {
        // Starts from the button's present spec so that type, size and font stay as they were
        // built; only text and fill change.
        KeloButtonSpec card = cardButton_->spec();
        card.text = tx.memberInfoCard.openCard;
        card.fillColor = permitted(false) ? KeloColor::accent : kButtonGrey;
        cardButton_->setSpec(card);
        KeloButtonSpec topUp = topUpButton_->spec();
        topUp.text = tx.memberInfoCard.storedValue;
        topUp.fillColor = permitted(true) ? KeloColor::danger : kButtonGrey;
        topUpButton_->setSpec(topUp);
        // A member whose canBalance is absent counts as one who cannot top up, and the button is
        // hidden.
        topUpButton_->setVisible(m.canBalance.value_or(false));
    }
}

// Asks for the permission again at the tap, because the button's colour only tells how things
// stood at the last redraw.
void MemberOverviewCard::openSalePage(bool topUp) {
    if (!permitted(topUp)) {
        KeloNavigator::showToast(this, t().customer.memberInfoCard.noPermission);
        return;
    }
    openMemberSalePage(this, {.topUp = topUp, .memberId = spec_.member.id, .fromPath = spec_.fromPath});
}

void MemberOverviewCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kOverviewFill);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

// --- Assets ---------------------------------------------------------------

MemberAssetsPanel::MemberAssetsPanel(const MemberAssetsSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(u"memberAssetsPanel"_s);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    // Equal stretch keeps the three columns equally wide. The six fixed tiles fill two rows, and
    // the collect tile begins a third.
    for (int c = 0; c < kPerRow; ++c) grid_->setColumnStretch(c, 1);
    tiles_ = new KeloKeyedChildren(grid_, this);
    // Three to a row; a tile moves only when its place changed.
    tiles_->setPlacer(KeloKeyedChildren::gridPlacer(kPerRow));
    // The watch comes first so that the first refresh() can use a detail that is already loaded.
    // The collect standing arrives later and refreshes the panel by itself.
    watchDetail();
    refresh();
    loadCollect();
    bindTexts(this, [this](const Translations&) { refresh(); });
}

void MemberAssetsPanel::watchDetail() {
    // The signals are cut while the pointer is still held; after the reset below the old detail
    // could no longer be reached from here.
    if (detail_) disconnect(detail_.get(), nullptr, this, nullptr);
    detail_.reset();
    if (spec_.member.id <= 0) return;
    ProviderScope* scope = ProviderScope::of(parentWidget() ? parentWidget() : this);
    if (!scope) return;
    detail_ = scope->read(customerAnalysisProvider)->operationDetail(spec_.member.id, spec_.scene);
    connect(detail_.get(), &Notifier::changed, this, &MemberAssetsPanel::refresh);
}

void MemberAssetsPanel::setMember(const MemberSearchModel& member) {
    const bool other = member.id != spec_.member.id;
    spec_.member = member;
    if (other) {
        // Dropped at once rather than when the new answer comes, so the previous member's points
        // are not shown in the meantime. The refresh() at the end takes the collect tile away
        // until then.
        collect_.reset();
        watchDetail();
        loadCollect();
    }
    refresh();
}

void MemberAssetsPanel::loadCollect() {
    // Counted up before the id is checked, so that changing to no member also outdates a request
    // under way. If one member's request has serial 1 and the next member's has 2, the first
    // answer finds 1 against 2 and changes nothing.
    const int serial = ++collectSerial_;
    if (spec_.member.id <= 0) return;
    QPointer<MemberAssetsPanel> self(this);
    CustomerApi().memberCollectInfoGet(spec_.member.id).then(this, [self, serial](const auto& r) {
        const auto* ok = r.taken();
        // An answer for a member the panel no longer shows is dropped.
        if (!self || serial != self->collectSerial_ || !ok) return;
        self->collect_ = ok->data;
        self->refresh();
    });
}

// An answer alone is not enough: an activity id of 0 means the member takes part in none.
bool MemberAssetsPanel::hasCollect() const { return collect_ && collect_->activityId != 0; }

double MemberAssetsPanel::shownBalance() const {
    // The analysis carries the balance the back-end counts now; until it
    // has come (or when it failed) the member's own.
    if (detail_ && detail_->hasValue() && detail_->value().balance) return *detail_->value().balance;
    return spec_.member.balance;
}

QList<KeloTapArea*> MemberAssetsPanel::tiles() const {
    QList<KeloTapArea*> out;
    // The cast holds because refresh() is where the tiles are made, and it makes each one an
    // OverviewTile.
    for (QWidget* w : tiles_->children()) out << static_cast<KeloTapArea*>(w);
    return out;
}

// Finds the tile by its key. A kind without a tile, such as collect when there is no activity,
// gives an empty string, while a tile without a figure gives "-".
QString MemberAssetsPanel::tileValue(MemberAssetKind kind) const {
    auto* tile = static_cast<OverviewTile*>(tiles_->child(QString::fromLatin1(kAssetNames[int(kind)])));
    return tile ? tile->value()->text() : QString();
}

// Lists the tiles wanted now and leaves it to tiles_ to match them by key: a new key gets a tile,
// a known one only new texts. A tile therefore survives a refresh, along with its tap connection.
void MemberAssetsPanel::refresh() {
    const auto& a = t().customer.memberInfoCard.assets;
    const MemberSearchModel& m = spec_.member;
    struct TileText {
        MemberAssetKind kind;
        QString label;
        QString value;
    };
    // The order here is the order on screen.
    QList<TileText> texts{{MemberAssetKind::level, a.level, m.levelName},
                          {MemberAssetKind::balance, a.balance, Decimal::dropZero(Number(shownBalance()))},
                          {MemberAssetKind::credit, a.credit, Decimal::dropZero(Number(m.credit))},
                          {MemberAssetKind::coupon, a.coupon, Decimal::dropZero(Number(m.couponNum))},
                          {MemberAssetKind::card, a.card, Decimal::dropZero(Number(m.cardNum))},
                          {MemberAssetKind::gift, a.giftCard, Decimal::dropZero(Number(m.giftCardAllNum))}};
    // No activity (id 0) is no tile.
    if (hasCollect())
        texts.append({MemberAssetKind::collect, t().customer.memberDrawer.detail.collectTitle,
                      u"%1/%2"_s.arg(collect_->currentPointNum).arg(collect_->targetPointNum)});
    // The keys run parallel to texts, so the index i handed to the two functions below is a
    // position in either list.
    QStringList keys;
    for (const TileText& tt : std::as_const(texts)) keys << QString::fromLatin1(kAssetNames[int(tt.kind)]);
    tiles_->update(
        keys,
        [this, &texts](int i) -> QWidget* {
            auto* tile = new OverviewTile(this);
            tile->setObjectName(u"memberAsset-"_s + QString::fromLatin1(kAssetNames[int(texts[i].kind)]));
            // Copied for the tap handler, since texts is a local of refresh() and is gone by the
            // time of a tap.
            const MemberAssetKind kind = texts[i].kind;
            connect(tile, &KeloTapArea::tapped, this, [this, kind] { openAsset(kind); });
            tile->showTexts(texts[i].label, texts[i].value);
            return tile;
        },
        [&texts](QWidget* w, int i) { static_cast<OverviewTile*>(w)->showTexts(texts[i].label, texts[i].value); });
}

// Checks before it opens anything: a known member, the permission for balance or points, and an
// activity for collect. The dialog itself comes from the provider, and its result decides what is
// read again.
void MemberAssetsPanel::openAsset(MemberAssetKind kind) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || spec_.member.id <= 0) return;
    // Balance and points change only with their edit permissions.
    const AccountPermRp* perms = scope->read(accountPermRpProvider);
    // The other kinds have no permission check here and go on to their dialog.
    if ((kind == MemberAssetKind::balance && !perms->has(u"CheckstandCustomer.editBalance"_s)) ||
        (kind == MemberAssetKind::credit && !perms->has(u"CheckstandCustomer.editIntegral"_s))) {
        KeloNavigator::showToast(this, t().customer.memberInfoCard.noPermission);
        return;
    }
    if (kind == MemberAssetKind::collect && !hasCollect()) return;
    const auto& open = scope->read(memberAssetDialogsProvider)->state().open;
    // With no opener set in the provider a tap does nothing.
    if (!open) return;
    // The panel may be destroyed while the dialog is open, so each callback checks this pointer
    // before using it.
    QPointer<MemberAssetsPanel> self(this);
    // The member the dialog was opened for. The panel may show another one by the time it closes,
    // and then the result must not refresh that one.
    const qint64 memberId = spec_.member.id;
    // An empty route stands for customer management, so the dialog is given a route in either
    // case.
    const QString fromPath = spec_.fromPath.isEmpty() ? QString::fromLatin1(kCustomerManageRoute) : spec_.fromPath;
    MemberAssetContext opener{
        .openRecord = [self](CustomerOrderType type) {
            if (self && self->spec_.onOpenOrders) self->spec_.onOpenOrders(type);
        },
        .refresh = [self, memberId]() -> Future<bool> { return self ? self->refreshMember(memberId) : Future<bool>::ready(false); },
        .collect = collect_,
        .fromPath = fromPath};
    open(this, kind, spec_.member, opener).then(this, [self, memberId, kind](DialogResult r) {
        if (!self || r != 1 || self->spec_.member.id != memberId) return;
        // The collect-points dialog changed the standing, the others the member.
        if (kind == MemberAssetKind::collect) return self->loadCollect();
        (void)self->refreshMember(memberId);
    });
}

// Answers false at once for a member the panel no longer shows. The panel's own copy is not
// touched here; new figures reach it through setMember() or a changed detail.
Future<bool> MemberAssetsPanel::refreshMember(qint64 memberId) {
    if (spec_.member.id != memberId) return Future<bool>::ready(false);
    // The balance tile reads the analysis: it is asked again with the member.
    if (ProviderScope* scope = ProviderScope::of(this))
        scope->read(customerAnalysisProvider)->invalidateOperationDetail(memberId, spec_.scene);
    // An owner with its own way of refreshing takes over. The true returned here says the request
    // was passed on, not that the new data has come.
    if (spec_.onRefresh) {
        spec_.onRefresh();
        return Future<bool>::ready(true);
    }
    ProviderScope* s = ProviderScope::of(this);
    if (!s) return Future<bool>::ready(false);
    // Without such an owner the member is searched by id alone through the holder of the customer
    // management route, and the future says whether an answer was taken.
    return MemberHolder::of(s, QLatin1StringView(kCustomerManageRoute))
        .memberSearch(std::nullopt, std::nullopt, memberId)
        .map([](const auto& r) { return r.taken() != nullptr; });
}

}  // namespace kelo

#include "moc_member_overview.cpp"
