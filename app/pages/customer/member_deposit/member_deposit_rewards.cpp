/*
 * Shows the gift rewards of a top-up and lets the cashier edit them. Rewards appear as plain rows,
 * as editable cards in a panel, and as pickable coupons in a dialog. The notifier owns the
 * rewards: the panel reads them in showRewards, and a delete or count change goes back to it
 * through callbacks. The panel does not listen to the notifier itself, so a change reaches its
 * cards only when showRewards runs again. The coupon dialog does listen, but keeps its picks in a
 * selection of its own and hands them over on Confirm. Cards are kept by a text key, so unchanged
 * ones survive an update.
 */
#include "pages/customer/member_deposit/member_deposit_rewards.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// These values read as AARRGGBB: the leading FF makes each colour opaque.
const QColor kRewardAccent = QColor::fromRgba(0xFF5369F8);
const QColor kRewardFill = QColor::fromRgba(0xFFF6F7FF);
const QColor kRewardOrange = QColor::fromRgba(0xFFED7B2F);
const QColor kRewardGrey = QColor::fromRgba(0xFF86909C);

// A rounded light box.
class LightBox : public QWidget {
public:
    explicit LightBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without a pen the fill reaches the edge of the box and no outline is drawn around it.
        p.setPen(Qt::NoPen);
        p.setBrush(kRewardFill);
        p.drawRoundedRect(rect(), 4, 4);
    }
};

// A title of at most two lines in at most `maxWidth`; a longer one ends in "…".
QLabel* elidedTitle(const QString& text, int maxWidth, QWidget* parent) {
    // The wrapping measures with this font and the label is made with the same size and weight
    // (14, 600). Change one without the other and the lines no longer fit the width computed
    // below.
    const QFont font = KeloTheme::font(14, 600);
    const QStringList lines = keloWrapLines(font, text, maxWidth, 2);
    QLabel* title = keloLabel(lines.join(u'\n'), 14, 600, KeloColor::text, parent);
    title->setProperty("keloElides", true);
    int width = 0;
    // The title hugs its widest line, with two pixels of slack, so that what follows it in the row
    // sits right beside it. With a limit of 142, lines of 90 and 120 px give 122, while a line of
    // 141 px gives 143 and is held at 142.
    for (const QString& line : lines) width = qMax(width, keloTextWidth(font, line) + 2);
    title->setFixedWidth(qMin(maxWidth, width));
    return title;
}

// A grey one-line text that gives way to its neighbour by eliding.
QWidget* greyLine(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new KeloElidedLabel(text, KeloTheme::font(12, 400), kRewardGrey, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setProperty("keloElides", true);
    label->setMinimumWidth(0);
    // Ignored makes the layout disregard the text's own width, so a long text cannot push its
    // neighbour or widen the card. RewardItemView replaces this policy with Preferred where the
    // text's own width should count.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The value in 24 px accent with its unit in 14 px, on one line.
QWidget* valueText(const QString& value, const QString& unit, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QLabel* v = keloLabel(value, 24, 600, kRewardAccent, box);
    v->setObjectName(u"rewardValue"_s);
    row->addWidget(v, 0, Qt::AlignBottom);
    // An empty unit adds no label, so balance and points values stand alone without the 2 px gap
    // after them.
    if (!unit.isEmpty()) row->addWidget(keloLabel(unit, 14, 400, kRewardAccent, box), 0, Qt::AlignBottom);
    return box;
}

QWidget* deleteButton(std::function<void()> onDelete, QWidget* parent) {
    auto* tap = new KeloTapArea(parent);
    tap->setObjectName(u"rewardDelete"_s);
    tap->setFixedSize(44, 44);  // a touch target around the 18 px icon
    auto* lay = new QHBoxLayout(tap);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new KeloIconView(KeloIcon::closeCircle, 18, kRewardGrey, tap), 0, Qt::AlignCenter);
    // The button is the context object, so the connection ends with it. The callback is held by
    // copy and may be empty, in which case a tap does nothing.
    QObject::connect(tap, &KeloTapArea::tapped, tap, [onDelete] {
        if (onDelete) onDelete();
    });
    return tap;
}

}  // namespace

namespace {

// Both sizes are used twice: to lay out the icon row and to work out in resizeEvent how much width
// is left for the text. They must stay shared, or the text would be given too much or too little
// room.
constexpr int kFrozenIconSize = 12;
constexpr int kFrozenIconGap = 4;

// The frozen part's tip, right-aligned with its icon beside the text. The
// text takes all the width it needs up to the tip's own, so that it wraps
// only when the whole line does not fit: a wrapped label left at its own
// guess of a width took three lines where the amount box has room for two.
class FrozenPriceTipView : public QWidget {
public:
    FrozenPriceTipView(const QString& tips, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 0);
        row->setSpacing(kFrozenIconGap);
        row->addStretch(1);  // the icon stays beside the text, both at the right
        row->addWidget(new KeloIconView(KeloIcon::warning, kFrozenIconSize, kRewardOrange, this), 0, Qt::AlignTop);
        text_ = keloLabel(tips, 12, 400, kRewardOrange, this);
        text_->setWordWrap(true);
        text_->setAlignment(Qt::AlignRight | Qt::AlignTop);  // level with the icon however high the row
        // The width of the whole tip on one line, plus two pixels of slack. As the maximum it
        // keeps the label from growing past its text, which leaves the spare width to the stretch
        // on the left.
        whole_ = keloTextWidth(text_->font(), tips) + 2;
        text_->setMaximumWidth(whole_);
        row->addWidget(text_, 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The text gets its full line or, failing that, all the room beside the icon. In a tip 320
        // wide the room is 320 - 12 - 4 = 304: a text of 200 gets 200 and stays on one line, one
        // of 400 gets 304 and wraps. The qMax keeps a very narrow tip from asking for a negative
        // width.
        const int room = qMax(0, width() - kFrozenIconSize - kFrozenIconGap);
        const int wanted = qMin(whole_, room);
        // A new minimum makes the layout run again, so it is set only when it differs.
        if (text_->minimumWidth() != wanted) text_->setMinimumWidth(wanted);
    }

private:
    QLabel* text_;
    int whole_;
};

}  // namespace

QWidget* frozenPriceTip(ProviderScope* ref, double amount, QWidget* parent) {
    // Nothing frozen (zero or less) still returns a widget, of no height and under the same object
    // name, so callers can add the result to a layout without a null check.
    if (amount <= 0) {
        auto* tip = new QWidget(parent);
        tip->setObjectName(u"frozenPriceTip"_s);
        tip->setFixedHeight(0);
        return tip;
    }
    auto* tip = new FrozenPriceTipView(
        t().customer.memberDepositPage.frozenPriceTips(CurrencyFormat::formatByRef(ref, Number(amount))), parent);
    tip->setObjectName(u"frozenPriceTip"_s);
    return tip;
}

RewardItemView::RewardItemView(ProviderScope* ref, int width, const DepositRewardInfo& reward, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"RewardItemView"_s);
    setFixedWidth(width);
    const auto& tr = t().customer.memberDepositPage.reward;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* box = new LightBox(this);
    const bool coupon = reward.type == depositReward::coupon;
    // Coupon boxes share one height because their second line is always there. The others have
    // only a minimum, so a title on two lines can make the box grow.
    if (coupon) box->setFixedHeight(couponHeight);
    else box->setMinimumHeight(minHeight);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(20, 10, 20, 10);
    inner->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // Balance and credit go by a translated title; any other type shows the reward's own name.
    QString title = reward.type == depositReward::balance ? tr.giftBalance
                    : reward.type == depositReward::credit ? tr.giftCredit
                                                             : reward.name;
    top->addWidget(elidedTitle(title, 142, box));
    // The count is shown for coupons only, as in "x3" for a count of 3.
    if (coupon) top->addWidget(keloLabel(u"x"_s + QString::number(reward.count), 14, 600, KeloColor::text, box));
    top->addStretch(1);
    CouponDisplayText texts;
    if (coupon) texts = CouponDisplayText::fromDepositReward(ref, reward);
    else if (reward.type == depositReward::balance) texts.value = CurrencyFormat::formatByRef(ref, Number(reward.value));
    else texts.value = tr.points(QString::number(qint64(reward.value)));
    top->addWidget(valueText(texts.value, texts.unit, box));
    inner->addLayout(top);
    if (coupon) {
        // The line spans the box without its side margins, 20 on the left and 20 on the right.
        inner->addWidget(new KeloCutLine({.width = width - 40}), 0, Qt::AlignHCenter);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        // Each text takes the width it needs, so a short threshold leaves the
        // validity whole; two that do not fit share the line, both cut.
        for (QWidget* text : {greyLine(texts.validity, box), greyLine(texts.threshold, box, Qt::AlignRight)}) {
            text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            line->addWidget(text, 0);
            // The count is 1 only after the first text, so the single stretch lands between the
            // two: validity at the left, threshold at the right. After the second text the count
            // is 3 and nothing more is added.
            if (line->count() == 1) line->addStretch(1);
        }
        auto* holder = new QWidget(box);
        holder->setFixedHeight(18);
        holder->setLayout(line);
        // Once a layout belongs to a widget it takes the style's default margins, which would eat
        // into the 18 px of the row. They are cleared for that reason.
        line->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(holder);
    }
    column->addWidget(box);
    // The tip is added under the box for every type and takes no height when nothing is frozen.
    column->addWidget(frozenPriceTip(ref, reward.frozenValue, this));
}

RewardCustomCard::RewardCustomCard(ProviderScope* ref, int width, const DepositRewardInfo& reward,
                                   std::function<void()> onEdit, std::function<void()> onDelete,
                                   std::function<void(qint64)> onCountChanged, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"RewardCustomCard"_s);
    setFixedWidth(width);
    const auto& tr = t().customer.memberDepositPage.reward;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new LightBox(this);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    // The right margin is smaller than the left because the 44 px delete target already holds 13
    // px of empty space on each side of its 18 px icon.
    column->setContentsMargins(12, 8, 4, 8);
    column->setSpacing(7);
    // Balance and credit take one row and return early, so they never get a count row, even if a
    // count callback was passed.
    if (reward.type != depositReward::coupon) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);  // the icons' touch targets hold the gaps between them
        // One line that gives way to the amount: the amount and the icons keep
        // their widths and the title ends in "…" in what is left.
        auto* title = new KeloElidedLabel(reward.type == depositReward::balance ? tr.giftBalance : tr.giftCredit,
                                          KeloTheme::font(14, 600), KeloColor::text, box);
        title->setObjectName(u"rewardTitle"_s);
        title->setProperty("keloElides", true);
        row->addWidget(title, 1);
        row->addSpacing(8);
        const QString value = reward.type == depositReward::balance ? CurrencyFormat::formatByRef(ref, Number(reward.value))
                                                                    : QString::number(qint64(reward.value));
        QWidget* amount = valueText(value, QString(), box);
        // Fixed keeps the amount at its full width, so only the title shrinks when the row is
        // tight.
        amount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(amount);
        auto* edit = new KeloTapArea(box);
        edit->setObjectName(u"rewardEdit"_s);
        edit->setFixedSize(44, 44);
        auto* lay = new QHBoxLayout(edit);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new KeloIconView(KeloIcon::edit, 16, kRewardAccent, edit), 0, Qt::AlignCenter);
        connect(edit, &KeloTapArea::tapped, this, [onEdit] {
            if (onEdit) onEdit();
        });
        row->addWidget(edit);
        row->addWidget(deleteButton(onDelete, box));
        column->addLayout(row);
        return;
    }
    const CouponDisplayText texts = CouponDisplayText::fromDepositReward(ref, reward);
    auto* head = new QHBoxLayout;
    auto* lines = new QVBoxLayout;
    lines->setSpacing(7);
    auto* top = new QHBoxLayout;
    top->addWidget(elidedTitle(reward.name, 142, box));
    top->addStretch(1);
    top->addWidget(valueText(texts.value, texts.unit, box));
    lines->addLayout(top);
    auto* sub = new QHBoxLayout;
    sub->setSpacing(8);
    sub->addWidget(greyLine(texts.validity, box), 1);
    sub->addWidget(greyLine(texts.threshold, box, Qt::AlignRight), 1);
    lines->addLayout(sub);
    head->addLayout(lines, 1);
    head->addSpacing(4);
    head->addWidget(deleteButton(onDelete, box));
    column->addLayout(head);
    // The count row needs a callback to report to. showRewards passes none for a coupon without an
    // id, and such a card ends here with its texts and the delete button.
    if (!onCountChanged) return;
    // The line starts at the left margin of 12 and ends 12 short of the right edge, hence width -
    // 24. The row below ends at the same place: 8 px of spacing plus the margin of 4.
    column->addWidget(new KeloCutLine({.width = width - 24}));
    auto* count = new QHBoxLayout;
    count->addWidget(keloLabel(tr.sendCount, 14, 400, KeloColor::text, box));
    count->addStretch(1);
    count->addWidget(new RewardQuantityStepper(reward.count, onCountChanged, box));
    count->addSpacing(8);
    column->addLayout(count);
}

// Joins what a card shows and acts on into one text; two rewards with the same text count as the
// same card in showRewards. A field added to the card must be added here too, or a change to it
// would leave the old card standing.
QString depositRewardKey(const DepositRewardInfo& r) {
    // A missing value is written as "-", so that it differs from a real 0.
    const auto n = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : u"-"_s; };
    return QStringList{r.type, r.name, QString::number(r.value, 'f', 4), QString::number(r.count), n(r.id), n(r.couponType),
                       n(r.freightType), n(r.effectiveTimeType), n(r.effectiveDayStart), n(r.effectiveDayEnd),
                       r.effectiveTimeEnd.value_or(u"-"_s), n(r.thresholdType), n(r.thresholdPrice),
                       QString::number(r.frozenValue, 'f', 4), t().customer.memberDepositPage.reward.sendCount}
        .join(QChar(0x1f));
}

RewardCustomPanel::RewardCustomPanel(MemberDepositNotifier* deposit, int width, QWidget* parent)
    : QWidget(parent), deposit_(deposit), width_(width) {
    setObjectName(u"RewardCustomPanel"_s);
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // Without a notifier the panel stays an empty column and cards_ is not made. showRewards has
    // the same guard, so it does not reach cards_ in that case.
    if (!deposit_) return;
    const auto& tr = t().customer.memberDepositPage.reward;
    // The entry buttons are made once from the kinds offered now; showRewards updates the cards
    // only.
    const QStringList kinds = deposit_->customRewardTypes();
    if (!kinds.isEmpty()) {
        auto* bar = new QHBoxLayout;
        bar->setSpacing(entryGap);
        const int n = int(kinds.size());
        // The gaps are taken off before the width is divided: n buttons have n - 1 gaps, and a
        // single button gets the full width. The division rounds down, so up to n - 1 pixels
        // remain unused.
        const int each = (width - (n - 1) * entryGap) / n;
        for (const QString& kind : kinds) {
            const QString label = kind == depositReward::balance ? tr.giftBalance
                                  : kind == depositReward::credit ? tr.giftCredit
                                                                  : tr.giftCoupon;
            auto* button = new KeloButton({.type = KeloButtonType::outline, .text = label, .size = {each, 38},
                                           .fontSize = 14, .isOutlineLight = true});
            connect(button, &KeloButton::tapped, this, [this, kind] { openGiftDialog(kind); });
            entries_ << button;
            bar->addWidget(button);
        }
        column->addLayout(bar);
    }
    auto* cards = new QVBoxLayout;
    cards->setSpacing(10);
    column->addLayout(cards);
    column->addStretch(1);
    cards_ = new KeloKeyedChildren(cards, this);
    showRewards(ProviderScope::of(parent));
}

void RewardCustomPanel::showRewards(ProviderScope* ref) {
    if (!deposit_) return;
    // A card only shows its reward: one that reads the same keeps its card
    // (the panel its scroll place); a changed one is made again.
    const QList<DepositRewardInfo> rewards = deposit_->customRewardLs();
    QStringList keys;
    for (const DepositRewardInfo& reward : rewards) keys << depositRewardKey(reward);
    // The callbacks live as long as their card, so they hold a guarded pointer and do nothing once
    // the notifier is gone.
    QPointer<MemberDepositNotifier> d = deposit_;
    cards_->update(keys, [this, &rewards, ref, d](int i) -> QWidget* {
        const DepositRewardInfo& reward = rewards[i];
        std::function<void(qint64)> onCount;
        // Only a coupon with an id can have its count changed, since the notifier finds it by that
        // id. Otherwise onCount stays empty and the card leaves out the count row.
        if (reward.type == depositReward::coupon && reward.id) {
            const qint64 id = *reward.id;
            onCount = [d, id](qint64 n) {
                if (d) d->handleCustomCouponTotalUpdate(id, n);
            };
        }
        // Type and id are copied for the tap callbacks, which run long after the list that reward
        // refers to has gone.
        const QString type = reward.type;
        const std::optional<qint64> id = reward.id;
        return new RewardCustomCard(
            ref, width_, reward, [this, type] { openGiftDialog(type); },
            [d, type, id] {
                if (d) d->handleCustomRewardRemove(type, id);
            },
            onCount, this);
    });
}

// Serves both the entry buttons and the edit icon of a card, so editing a balance opens the same
// dialog as adding one. A kind that is none of the three opens nothing.
void RewardCustomPanel::openGiftDialog(const QString& kind) {
    QWidget* dialog = nullptr;
    if (kind == depositReward::balance) dialog = new GiftBalanceDialog(deposit_);
    else if (kind == depositReward::credit) dialog = new GiftCreditDialog(deposit_);
    else if (kind == depositReward::coupon) dialog = new GiftCouponDialog(deposit_);
    if (dialog) KeloNavigator::showDialog(this, dialog);
}

CouponOptionCard::CouponOptionCard(ProviderScope* ref, int width, const AssistantCouponListItem& coupon, bool selected,
                                   qint64 count, std::function<void(qint64)> onCountChanged, QWidget* parent)
    : KeloTapArea(parent),
      ref_(ref),
      width_(width),
      coupon_(coupon),
      selected_(selected),
      count_(count),
      onCountChanged_(std::move(onCountChanged)) {
    setObjectName(u"CouponOptionCard"_s);
    setFixedWidth(width);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    build();
}

void CouponOptionCard::setSelected(bool selected, qint64 count) {
    // An unchanged pick stops here. This also ends the round trip of a step: the stepper reports
    // 3, the dialog stores it and calls back with 3, and a further call with 3 does nothing.
    if (selected == selected_ && count == count_) return;
    selected_ = selected;
    count_ = count;
    showPick();
}

void CouponOptionCard::build() {
    // Made once: a pick or a count step sets the dot, the count row and the
    // stepper in place, so a press on the stepper outlives the step before it.
    auto* body = new LightBox(this);
    layout()->addWidget(body);
    const CouponDisplayText texts = CouponDisplayText::fromCouponItem(ref_, coupon_);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    dot_ = new RadioDot(selected_, body);
    top->addWidget(dot_, 0, Qt::AlignVCenter);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* name = new KeloElidedLabel(coupon_.name, KeloTheme::font(14, 600), KeloColor::text, body);
    left->addWidget(name);
    left->addWidget(greyLine(texts.validity, body));
    top->addLayout(left, 1);
    top->addSpacing(2);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(valueText(texts.value, texts.unit, body), 0, Qt::AlignRight);
    right->addWidget(keloLabel(texts.threshold, 12, 400, kRewardGrey, body), 0, Qt::AlignRight);
    top->addLayout(right);
    column->addLayout(top);
    // The count row is built even for a coupon that is not picked, and then hidden, so showPick
    // can rely on the stepper being there.
    countPart_ = new QWidget(body);
    auto* part = new QVBoxLayout(countPart_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(8);
    part->addWidget(new KeloCutLine({.width = 430}), 0, Qt::AlignHCenter);
    auto* count = new QHBoxLayout;
    count->addWidget(keloLabel(t().customer.memberDepositPage.reward.sendCount, 14, 400, KeloColor::text, countPart_));
    count->addStretch(1);
    stepper_ = new RewardQuantityStepper(count_, onCountChanged_, countPart_);
    count->addWidget(stepper_);
    part->addLayout(count);
    column->addWidget(countPart_);
    showPick();
}

// The one place where the pick becomes visible. It needs the dot, the stepper and the count row,
// so build calls it last.
void CouponOptionCard::showPick() {
    dot_->setSelected(selected_);
    stepper_->setValue(count_);
    countPart_->setVisible(selected_);
}

GiftCouponDialog::GiftCouponDialog(MemberDepositNotifier* deposit, QWidget* parent)
    : KeloDialogLayout(size.width(), size.height(), nullptr, parent), deposit_(deposit) {
    setObjectName(u"GiftCouponDialog"_s);
    // The selection starts from the coupons already given, as pairs of id and count. Coupons
    // without an id are left out, as a pick is matched by id.
    if (deposit_)
        for (const DepositRewardInfo& l : deposit_->customRewardLs())
            if (l.type == depositReward::coupon && l.id) selection_ << QPair<qint64, qint64>{*l.id, l.count};
    auto* child = new QWidget;
    auto* column = new QVBoxLayout(child);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = t().customer.memberDepositPage.reward.giftCoupon,
                                            .hideClose = true,
                                            .textAlign = Qt::AlignCenter}));
    auto* holder = new QWidget(child);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    column->addSpacing(20);
    auto* footer = new QHBoxLayout;
    auto* cancel = new KeloButton({.type = KeloButtonType::outline, .text = t().common.cancel, .size = {216, 44}});
    auto* confirm = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = {216, 44}});
    cancel->setObjectName(u"giftCouponCancel"_s);
    confirm->setObjectName(u"giftCouponConfirm"_s);
    connect(cancel, &KeloButton::tapped, this, [this] { KeloNavigator::pop(this); });
    connect(confirm, &KeloButton::tapped, this, [this] {
        // Only here do the picks reach the notifier, as one complete list. Cancel closes the
        // dialog and drops the selection with it.
        if (deposit_) deposit_->handleCustomCouponsUpdate(selection_);
        KeloNavigator::pop(this);
    });
    footer->addWidget(cancel);
    footer->addStretch(1);
    footer->addWidget(confirm);
    auto* footerBox = new QWidget(child);
    footerBox->setFixedHeight(54);
    footerBox->setLayout(footer);
    // The top margin of 10 in a box of 54 leaves exactly the 44 px of the buttons.
    footer->setContentsMargins(0, 10, 0, 0);
    column->addWidget(footerBox);
    setChild(child);
    if (deposit_) {
        // Connected before the list is asked for, so the changes that the request sets off reach
        // rebuildBody.
        connect(deposit_, &Notifier::changed, this, &GiftCouponDialog::rebuildBody);
        QPointer<MemberDepositNotifier> d = deposit_;
        // The request waits for the event loop, so it starts after the constructor has finished.
        // It is dropped if the dialog goes first, and skipped if the notifier has gone.
        QTimer::singleShot(0, this, [d] {
            if (d) d->handleCustomCouponLsGet();
        });
    }
    rebuildBody();
}

qint64 GiftCouponDialog::countOf(qint64 couponId) const {
    for (const auto& [id, count] : selection_)
        if (id == couponId) return count;
    // Zero stands for "not picked"; callers test for more than 0 and show at least 1 on the
    // stepper.
    return 0;
}

// Removes the pick if there is one and otherwise adds it with a count of 1. With coupon 7 picked
// three times, a tap removes it, and the next tap picks it once: the earlier 3 is not remembered.
void GiftCouponDialog::toggle(qint64 couponId) {
    const qsizetype before = selection_.size();
    selection_.removeIf([couponId](const QPair<qint64, qint64>& e) { return e.first == couponId; });
    if (selection_.size() == before) selection_ << QPair<qint64, qint64>{couponId, 1};
    for (CouponOptionCard* card : cards_)
        if (card->property("couponId").toLongLong() == couponId) card->setSelected(countOf(couponId) > 0, qMax<qint64>(1, countOf(couponId)));
}

void GiftCouponDialog::setCount(qint64 couponId, qint64 count) {
    // Changes an existing pick only; an id that is not in the selection is not added. The card can
    // be marked as selected below because its stepper shows only while it is picked.
    for (auto& e : selection_)
        if (e.first == couponId) e.second = count;
    for (CouponOptionCard* card : cards_)
        if (card->property("couponId").toLongLong() == couponId) card->setSelected(true, count);
}

void GiftCouponDialog::rebuildBody() {
    // A missing notifier counts as loading, so the dialog then shows neither the notice nor any
    // cards.
    const bool loading = !deposit_ || deposit_->customCouponLoading();
    const int count = deposit_ ? int(deposit_->customCouponLs().size()) : 0;
    // Only the coupon list's own changes touch the body.
    if (list_ && loading == shownLoading_ && count == shownCount_) return;
    // Remembered for the check above, which lets a call through when the loading flag or the
    // number of coupons has changed. A finished read thus gets through even if it brings as many
    // coupons as before.
    shownLoading_ = loading;
    shownCount_ = count;
    if (!list_) {
        // Made once: the empty notice and the scrolling cards, keyed by
        // coupon (a coupon listed again keeps its card, its pick and the
        // list's scroll place).
        list_ = new QWidget;
        auto* lay = new QVBoxLayout(list_);
        lay->setContentsMargins(0, 0, 0, 0);
        body_->addWidget(list_);
        noCoupons_ = new KeloNoData(KeloNoDataSpec{}, list_);
        lay->addWidget(noCoupons_, 1, Qt::AlignCenter);
        scroll_ = new QScrollArea(list_);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        keloTouchScroll(scroll_);
        auto* inner = new QWidget;
        auto* cards = new QVBoxLayout(inner);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(12);
        cards->addStretch(1);
        couponCards_ = new KeloKeyedChildren(cards, this);
        scroll_->setWidget(inner);
        lay->addWidget(scroll_);
    }
    // A list read again shows the cards there are until it answers.
    if (loading) {
        // The notice is hidden while loading, so that a list not yet read does not look like an
        // empty one. On the first read there are no cards either, and the body stays blank.
        noCoupons_->hide();
        scroll_->setVisible(couponCards_->count() > 0);
        return;
    }
    noCoupons_->setVisible(count == 0);
    scroll_->setVisible(count > 0);
    const QList<AssistantCouponListItem> coupons = deposit_->customCouponLs();
    QStringList keys;
    // The key is the coupon's whole JSON text, so a change in any field it writes out makes a new
    // card, while an identical coupon keeps its own.
    for (const AssistantCouponListItem& coupon : coupons) keys << QString::fromUtf8(json::toText(coupon));
    ProviderScope* ref = ProviderScope::of(this);
    auto* inner = scroll_->widget();
    couponCards_->update(keys, [this, &coupons, ref, inner](int i) -> QWidget* {
        const qint64 id = coupons[i].id;
        // The pick comes from the selection and not from the old card, so a card made again still
        // shows its pick and count. One not picked gets a count of 1, ready for the first tap.
        const qint64 picked = countOf(id);
        auto* card = new CouponOptionCard(ref, cardWidth, coupons[i], picked > 0, qMax<qint64>(1, picked),
                                          [this, id](qint64 n) { setCount(id, n); }, inner);
        // toggle and setCount find the card by this property, so each card must carry it.
        card->setProperty("couponId", id);
        connect(card, &KeloTapArea::tapped, this, [this, id] { toggle(id); });
        return card;
    });
    // Collected afresh after each update, because cards that left the list must not stay in
    // cards_, where toggle and setCount would still reach them. The cast holds because the builder
    // above makes nothing but CouponOptionCard.
    cards_.clear();
    for (QWidget* w : couponCards_->children()) cards_ << static_cast<CouponOptionCard*>(w);
}

}  // namespace kelo

#include "moc_member_deposit_rewards.cpp"
