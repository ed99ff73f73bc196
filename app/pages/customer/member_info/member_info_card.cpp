#include "pages/customer/member_info/member_info_card.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/flow/settlement_types.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kCardFill{0xEE, 0xF0, 0xFE};
const QColor kMemberCardFill{0x53, 0x69, 0xF8};  // while the picture is missing
const QColor kOnCard = QColor::fromRgba(0xE6FFFFFF);
const QColor kOnCardDim = QColor::fromRgba(0xB3FFFFFF);
const QColor kCardButton{0x53, 0x69, 0xF8};
const QColor kTopUpButton{0xE3, 0x4D, 0x59};
int topUpRecheckMs = 5000;

// The sale buttons are 64 × 32, wider when the label needs it ("New Card").
QSize saleButtonSize(const QString& label) {
    const int text = QFontMetrics(KeloTheme::font(14, 400)).horizontalAdvance(label);
    return {std::max(64, text + 16), 32};
}

// The brand and store of the terminal: a reload after a sale page checks them.
std::pair<qint64, qint64> memberCardStore(ProviderScope* scope) {
    PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
    if (!prefs) return {0, 0};
    return {prefs->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0), prefs->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0)};
}

// Reads the sale's member again after a member-sale page, while the screen
// that showed the card is there and the sale keeps that member in the same
// store and brand; after a top-up once more a few seconds later.
void memberSaleFinished(QPointer<QWidget> host, QPointer<ProviderScope> scope, qint64 memberId,
                        std::pair<qint64, qint64> store, bool topUp, const QVariant& result,
                        const std::function<void()>& onCardBought) {
    if (!scope) return;
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    auto isCurrent = [host, scope, sale, memberId, store] {
        return host && scope && sale && sale->selectedMemberInfo.id == memberId && memberCardStore(scope) == store;
    };
    const bool paid = topUp ? isMemberDepositSuccess(result) : result.typeId() == QMetaType::QString && result.toString() == u"success";
    if (!paid || !isCurrent()) return;
    if (!topUp && onCardBought) onCardBought();
    if (!isCurrent()) return;
    sale->memberSearch(std::nullopt, std::nullopt, memberId);
    if (!topUp) return;
    QTimer::singleShot(topUpRecheckMs, sale, [sale, memberId, isCurrent] {
        if (isCurrent()) sale->memberSearch(std::nullopt, std::nullopt, memberId);
    });
}

// One asset: its figure above its name, both centred.
KeloTapArea* assetTile(const QString& figure, const QString& name, QWidget* parent) {
    auto* tile = new KeloTapArea(parent);
    tile->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* value = keloLabel(figure, 16, 600, kOnCard, tile);
    QLabel* caption = keloLabel(name, 12, 400, kOnCardDim, tile);
    for (QLabel* l : {value, caption}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(l);
    }
    return tile;
}

}  // namespace

bool isMemberDepositSuccess(const QVariant& result) {
    if (result.typeId() == QMetaType::QString) return result.toString() == u"success";
    if (result.typeId() == QMetaType::Int) return result.toInt() == int(PayStatus::succeed);
    return false;
}

void MemberInfoCard::setTopUpRecheckMs(int ms) { topUpRecheckMs = ms; }

MemberInfoCard::MemberInfoCard(const MemberInfoCardSpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setFixedWidth(spec_.width);
    if (spec_.member.isSelected()) buildMember();
    else buildEmpty();
    if (acceptsTap()) setCursor(Qt::PointingHandCursor);
}

void MemberInfoCard::buildEmpty() {
    setFixedHeight(emptyHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(new KeloIconView(KeloIcon::user, 24, KeloColor::accent, this), 0, Qt::AlignVCenter);
    QLabel* hint = keloLabel(t().customer.memberInfoCard.tapToSelectCustomer, 14, 400, KeloColor::text, this);
    row->addWidget(hint, 1, Qt::AlignVCenter);
    if (acceptsTap()) row->addWidget(new KeloIconView(KeloIcon::chevronRight, 16, KeloColor::secondaryText, this), 0, Qt::AlignVCenter);
}

void MemberInfoCard::buildMember() {
    setFixedHeight(spec_.showAssets ? expandedHeight : foldedHeight);
    background_.load(QString::fromLatin1(defaultBackground));
    const MemberSearchModel& m = spec_.member;
    const auto& tr = t().customer.memberInfoCard;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* avatar = new KeloImage({.thumb = m.avatar, .width = 40, .height = 40, .radius = 20, .exactSize = true}, this);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    const QString name = m.name.isEmpty() ? m.nickname : m.name;
    auto* nameLabel = new KeloElidedLabel(name, KeloTheme::font(16, 600), kOnCard, this);
    nameLabel->setProperty("keloElides", true);
    who->addWidget(nameLabel);
    who->addWidget(keloLabel(m.mobile, 12, 400, kOnCardDim, this));
    top->addLayout(who, 1);
    if (!m.levelName.isEmpty()) {
        auto* level = new KeloElidedLabel(m.levelName, KeloTheme::font(12, 400), kOnCard, this);
        level->setProperty("keloElides", true);
        level->setMaximumWidth(spec_.width / 3);
        top->addWidget(level, 0, Qt::AlignVCenter);
    }
    // The member-sale buttons, for the pages the member-sale screens give.
    ProviderScope* scope = ProviderScope::of(parentWidget());
    const MemberSalePages pages = scope ? scope->read(memberSalePagesProvider)->state() : MemberSalePages{};
    const bool sales = !spec_.hideSaleButtons && spec_.fromPath != QStringLiteral("/settlement-reserve-order");
    if (sales && pages.memberCard) {
        // White with the blue label: a blue button would vanish on the card's blue picture.
        cardButton_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.openCard, .size = saleButtonSize(tr.openCard), .fontSize = 14,
                                      .fillColor = KeloColor::white, .textColor = kCardButton},
                                     this);
        cardButton_->setObjectName(QStringLiteral("memberCardNewCard"));
        connect(cardButton_, &KeloTapArea::tapped, this, &MemberInfoCard::openMemberCard);
        top->addWidget(cardButton_, 0, Qt::AlignVCenter);
    }
    if (sales && pages.deposit && m.canBalance.value_or(false)) {
        topUpButton_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.storedValue, .size = saleButtonSize(tr.storedValue), .fontSize = 14,
                                       .fillColor = kTopUpButton},
                                      this);
        topUpButton_->setObjectName(QStringLiteral("memberCardTopUp"));
        connect(topUpButton_, &KeloTapArea::tapped, this, &MemberInfoCard::openTopUp);
        top->addWidget(topUpButton_, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);
    if (!spec_.showAssets) return;
    auto* assets = new QHBoxLayout;
    assets->setSpacing(0);
    const QString balance = CurrencyFormat::formatByRef(ProviderScope::of(parentWidget()), m.balance);
    const QList<std::tuple<EquityType, QString, QString>> kinds = {
        {EquityType::balance, balance, tr.assets.balance},
        {EquityType::credit, QString::number(m.credit), tr.assets.credit},
        {EquityType::coupon, QString::number(m.couponNum), tr.assets.coupon},
        {EquityType::card, QString::number(m.cardNum), tr.assets.card},
    };
    for (const auto& [kind, figure, caption] : kinds) {
        KeloTapArea* tile = assetTile(figure, caption, this);
        const EquityType k = kind;
        connect(tile, &KeloTapArea::tapped, this, [this, k] {
            if (spec_.onAsset) spec_.onAsset(k);
        });
        assets->addWidget(tile, 1);
        assets_ << tile;
    }
    column->addLayout(assets);
}

void MemberInfoCard::openMemberCard() { openSalePage(false); }

void MemberInfoCard::openTopUp() { openSalePage(true); }

// Opens the page of the button, then reads the member again when it was paid.
void MemberInfoCard::openSalePage(bool topUp) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const MemberSalePages pages = scope->read(memberSalePagesProvider)->state();
    const MemberSalePages::Open& open = topUp ? pages.deposit.function() : pages.memberCard.function();
    if (!open) return;
    // The customer display leaves its busy screen for the sale page.
    scope->read(secondScreenUtils)->sendDataToSecondScreen(QStringLiteral("closeBusy"));
    // The card is made anew when the member's assets change: the screen
    // holding it is what must still be there.
    QPointer<QWidget> host = parentWidget() ? parentWidget() : this;
    QPointer<ProviderScope> scopeRef(scope);
    const qint64 memberId = spec_.member.id;
    const std::function<void()> bought = spec_.onMemberCardBought;
    const auto store = memberCardStore(scope);
    open(this, memberId, spec_.fromPath).then(scope, [host, scopeRef, memberId, store, topUp, bought](const QVariant& result) {
        memberSaleFinished(host, scopeRef, memberId, store, topUp, result, bought);
    });
}

void MemberInfoCard::onTap() {
    if (spec_.openDrawer) spec_.openDrawer(spec_.from);
}

void MemberInfoCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    if (spec_.radius > 0) shape.addRoundedRect(QRectF(rect()), spec_.radius, spec_.radius);
    else shape.addRect(QRectF(rect()));
    p.setClipPath(shape);
    if (!spec_.member.isSelected()) {
        p.fillRect(rect(), kCardFill);
        return;
    }
    // The member's card: the default background, covering the card.
    const QPixmap& background = background_;
    if (background.isNull()) {
        p.fillRect(rect(), kMemberCardFill);
        return;
    }
    const QSize scaled = background.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    p.drawPixmap(target, background);
}

void MemberInfoCard::openRemark() {
    if (spec_.member.id > 0 && spec_.onRemark) spec_.onRemark(spec_.member.id);
}

}  // namespace kelo
