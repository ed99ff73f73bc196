/*
 * Builds the rows and the title bar of a settlement bill from plain spec structs. A row gets its
 * widgets and sizes once, in the constructor; later figures go through show(), which changes texts
 * and the stored action only, so a spec whose shapeOf() differs needs a new row. The folding row
 * wraps one main row and a keyed list of sub-rows, with an arrow laid over them outside the
 * layouts. Since the arrow's place depends on where the layouts put title and amount, it is set in
 * a queued call after they have run.
 */
#include "pages/settlement/page/components/settlement_info_item.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kelo {

namespace {

constexpr int kIconGap = 10;
constexpr int kArrowGap = 4;
constexpr int kHeaderBackTap = 42;
constexpr int kHeaderBackSize = 22;
const QColor kBorderLine{0xE5, 0xE6, 0xEB};

// The drop-down arrow of a folding row, turned by `turn` half-turns.
class FoldArrow : public QWidget {
public:
    explicit FoldArrow(QWidget* parent) : QWidget(parent) {
        setFixedSize(16, 20);
        // Taps on the arrow fall through to the main row's tap area beneath it, so they fold the
        // row too.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Takes a fraction of a full circle: 0 points down, 0.5 is 180 degrees and points up.
    void setTurn(qreal turn) {
        turn_ = turn;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With the origin in the middle, the rotation turns the triangle in place instead of
        // swinging it round the corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(turn_ * 360.0);
        // A filled drop-down triangle, drawn here: the font's caret renders a few pixels small.
        QPainterPath triangle;
        triangle.moveTo(-5, -2.5);
        triangle.lineTo(5, -2.5);
        triangle.lineTo(0, 3.5);
        triangle.closeSubpath();
        p.fillPath(triangle, SettlementInfoItem::subTitleColor);
    }

private:
    qreal turn_ = 0;
};

}  // namespace

const QColor SettlementInfoItem::highlightColor = QColor::fromRgba(0xFFE34D59);
const QColor SettlementInfoItem::subTitleColor = QColor::fromRgba(0xFF86909C);
const QColor SettlementInfoItem::closeColor = QColor::fromRgba(0xFF5369F8);

// A spec without a value is not zero, so its row stays visible; only a stored number can make a
// row empty.
bool SettlementInfoItem::isZero(const SettlementItemValue& value) {
    const double* number = std::get_if<double>(&value);
    return number && *number == 0;
}

// The two signs are independent: -5 with isMinus gives two minuses, then the symbol, then 5, as
// fabs keeps the number from adding a sign of its own. Without a value only the sign, if asked
// for, and the bare symbol remain.
QString SettlementInfoItem::amountText(const SettlementItemValue& value, bool isMinus, const QString& symbol) {
    if (const QString* text = std::get_if<QString>(&value)) return *text;
    QString out;
    const double* number = std::get_if<double>(&value);
    if (number && *number < 0) out += u'-';
    if (isMinus) out += u'-';
    out += symbol;
    if (number) out += Decimal::dropZero(Number(std::fabs(*number)));
    return out;
}

SettlementInfoItem::SettlementInfoItem(const SettlementInfoItemSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    // The widgets become children of the row or are deleted below, so the stored copy must not
    // keep pointers that may outlive them. The rest of the constructor reads them from the
    // parameter.
    spec_.titleWidget = nullptr;
    spec_.valueWidget = nullptr;
    empty_ = isZero(spec.value) && !spec.showWhenZero;
    if (empty_) {
        // The row owns these widgets even when it shows nothing. Returning here leaves the label
        // and close pointers null, and the other methods test for that.
        delete spec.titleWidget;
        delete spec.valueWidget;
        setFixedHeight(0);
        setVisible(false);
        return;
    }
    const int rowHeight = int(std::lround(spec.height));
    // The spacing is part of the row's own height: height 20 and bottomSpacing 10 make a row 30
    // high, and the bottom margin keeps the contents in the upper 20.
    setFixedHeight(rowHeight + int(std::lround(spec.bottomSpacing)));
    const QColor titleColor = spec.color.isValid() ? spec.color : KeloColor::text;
    const QColor subColor = spec.color.isValid() ? spec.color : subTitleColor;
    // An explicit colour wins over the highlight, which still makes the title bold.
    const QColor amountColor = spec.color.isValid() ? spec.color : spec.highlight ? highlightColor : KeloColor::text;
    const int titleWeight = spec.highlight ? 600 : 400;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, int(std::lround(spec.bottomSpacing)));
    row->setSpacing(0);
    if (spec.prefixIcon) {
        // The prefix icon keeps the text colour even when the spec sets one; the suffix icon
        // follows the title.
        row->addWidget(new KeloIconView(*spec.prefixIcon, prefixIconSize, KeloColor::text, this), 0, Qt::AlignVCenter);
        row->addSpacing(kIconGap);
    }
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    if (spec.titleWidget) {
        spec.titleWidget->setParent(this);
        head->addWidget(spec.titleWidget, 0, Qt::AlignVCenter);
    } else {
        title_ = new KeloElidedLabel(spec.title, KeloTheme::font(spec.titleFontSize, titleWeight), titleColor, this);
        title_->setProperty("keloElides", true);
        head->addWidget(title_, 0, Qt::AlignVCenter);
    }
    if (spec.suffixIcon) {
        head->addSpacing(kIconGap);
        const int size = int(std::lround(spec.suffixIconSize));
        head->addWidget(new KeloIconView(*spec.suffixIcon, size, titleColor, this), 0, Qt::AlignVCenter);
    }
    if (spec.subTitle) {
        subTitle_ = new KeloElidedLabel(QStringLiteral("  ") + *spec.subTitle,
                                        KeloTheme::font(spec.titleFontSize, titleWeight), subColor, this);
        subTitle_->setProperty("keloElides", true);
        head->addWidget(subTitle_, 1, Qt::AlignVCenter);
    } else {
        // Something in the head has to take the spare width, the sub-title or this stretch, so
        // that the amount stands at the right edge.
        head->addStretch(1);
    }
    row->addLayout(head, 1);
    if (spec.valueWidget) {
        spec.valueWidget->setParent(this);
        row->addWidget(spec.valueWidget, 0, Qt::AlignVCenter);
    } else {
        value_ = keloLabel(amountText(spec.value, spec.isMinus, CurrencyFormat::symbolByRef(ProviderScope::of(parent))),
                           spec.valueFontSize, spec.valueBold ? 600 : 400, amountColor, this);
        row->addWidget(value_, 0, Qt::AlignVCenter);
    }
    if (spec.onDelete) {
        // A 20-wide place at the row's end; the 30 × 30 tap area lies over it.
        closeSlot_ = new QWidget(this);
        closeSlot_->setFixedSize(closeIconSize, rowHeight);
        row->addSpacing(4);
        row->addWidget(closeSlot_, 0, Qt::AlignVCenter);
        // Left out of the layout, where it would take 30 pixels of width instead of the slot's 20.
        // resizeEvent() puts it over the slot.
        close_ = new KeloTapArea(this);
        close_->setObjectName(QStringLiteral("settlementRowClose"));
        close_->setProperty("keloOverhangs", true);
        close_->setFixedSize(closeTapSize, closeTapSize);
        close_->setCursor(Qt::PointingHandCursor);
        auto* icon = new KeloIconView(KeloIcon::closeCircle, closeIconSize, closeColor, close_);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->move((closeTapSize - closeIconSize) / 2, (closeTapSize - closeIconSize) / 2);
        // The action the row shows now (show() replaces it), copied: it may confirm again and so replace itself.
        connect(close_, &KeloTapArea::tapped, this, [this] {
            const std::function<void()> action = spec_.onDelete;
            if (action) action();
        });
    }
}

// The key holds what the constructor fixes for good. Title, amount and isMinus are left out
// because show() can change them; anything new that show() does not handle belongs in here.
QString SettlementInfoItem::shapeOf(const SettlementInfoItemSpec& spec) {
    // Empty rows share one key whatever else they hold. When an amount goes from 0 to 5 the key
    // changes, which matters because an empty row has no labels to fill.
    if (isZero(spec.value) && !spec.showWhenZero) return QStringLiteral("empty");
    QString out;
    const auto glyph = [](const std::optional<KeloGlyph>& g) { return g ? QString::number(qulonglong(*g)) : QStringLiteral("-"); };
    out += glyph(spec.prefixIcon) + u',' + glyph(spec.suffixIcon) + u',' + QString::number(spec.suffixIconSize) + u',';
    out += QString::number(spec.height) + u',' + QString::number(spec.bottomSpacing) + u',' + QString::number(spec.titleFontSize) +
           u',' + QString::number(spec.valueFontSize) + u',';
    // One digit per yes-or-no part. A grey sub-row with a delete action ends up as
    // "-,-,16,20,2,14,14,010000,#86909c".
    out += QChar(u'0' + int(bool(spec.subTitle))) + QChar(u'0' + int(bool(spec.onDelete))) + QChar(u'0' + int(spec.highlight)) +
           QChar(u'0' + int(spec.valueBold)) + QChar(u'0' + int(bool(spec.titleWidget))) +
           QChar(u'0' + int(bool(spec.valueWidget))) + u',' + (spec.color.isValid() ? spec.color.name() : QString());
    return out;
}

void SettlementInfoItem::show(const SettlementInfoItemSpec& spec) {
    // Only what a row of the same shape can differ in: the texts, the amount and the actions.
    spec_.title = spec.title;
    spec_.subTitle = spec.subTitle;
    spec_.value = spec.value;
    spec_.isMinus = spec.isMinus;
    // This can only swap one action for another: the close icon is made in the constructor, so
    // gaining or losing the action takes a new row.
    spec_.onDelete = spec.onDelete;
    spec_.showWhenZero = spec.showWhenZero;
    // An empty row has no labels and stays hidden, even if the new value is not 0.
    if (empty_) return;
    if (title_ && title_->text() != spec.title) title_->setText(spec.title);
    if (subTitle_ && spec.subTitle) {
        const QString sub = QStringLiteral("  ") + *spec.subTitle;
        if (subTitle_->text() != sub) subTitle_->setText(sub);
    }
    if (value_) {
        const QString text = amountText(spec.value, spec.isMinus, CurrencyFormat::symbolByRef(ProviderScope::of(this)));
        if (value_->text() != text) value_->setText(text);
    }
}

QString SettlementInfoItem::valueText() const { return value_ ? value_->text() : QString(); }

void SettlementInfoItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!close_ || !closeSlot_) return;
    // QRect::center() rounds down, hence the + 1 below. A slot at x = 200, 20 wide, has its centre
    // at 209, so the area starts at 209 - 15 + 1 = 195 and reaches 5 pixels past the slot on both
    // sides.
    const QPoint centre = closeSlot_->geometry().center();
    close_->move(centre.x() - closeTapSize / 2 + 1, centre.y() - closeTapSize / 2 + 1);
    // The area starts 5 pixels before the slot but the gap is only 4, so it overlaps the amount by
    // a pixel and has to lie on top.
    close_->raise();
}

// showWhenZero stays false, so a deduction of 0 makes the main row an empty one.
SettlementInfoItemSpec SettlementInfoItemWithSubItems::mainSpec(const SettlementInfoItemWithSubItemsSpec& spec) {
    return {.height = 20, .bottomSpacing = 8, .prefixIcon = spec.icon, .title = spec.title, .value = spec.value,
            .isMinus = true, .onDelete = spec.onDelete};
}

namespace {

SettlementInfoItemSpec settlementSubSpec(const SettlementSubItemInfo& sub) {
    SettlementItemValue value;
    // A missing value stays "no value" rather than becoming 0, and shows as a minus and the symbol
    // without a figure.
    if (sub.value) value = *sub.value;
    return {.height = 20, .bottomSpacing = 2, .title = sub.title, .value = value, .isMinus = true, .onDelete = sub.onDelete,
            .showWhenZero = true, .color = SettlementInfoItem::subTitleColor};
}

}  // namespace

SettlementInfoItemWithSubItems::SettlementInfoItemWithSubItems(const SettlementInfoItemWithSubItemsSpec& spec,
                                                               QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    mainArea_ = new KeloTapArea(this);
    auto* mainLayout = new QVBoxLayout(mainArea_);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    main_ = new SettlementInfoItem(mainSpec(spec), mainArea_);
    mainLayout->addWidget(main_);
    // With the main row hidden there is nothing to tap; the sub-rows below still show.
    if (main_->isEmptyRow()) mainArea_->setFixedHeight(0);
    column->addWidget(mainArea_);
    connect(mainArea_, &KeloTapArea::tapped, this, &SettlementInfoItemWithSubItems::toggle);

    subs_ = new QWidget(this);
    auto* subColumn = new QVBoxLayout(subs_);
    subColumn->setContentsMargins(0, 0, 0, 0);
    subColumn->setSpacing(0);
    subKeyed_ = new KeloKeyedChildren(subColumn, this);
    column->addWidget(subs_);
    showSubs(spec.subItems);

    auto* arrow = new FoldArrow(this);
    arrow->move(arrowLeft, 0);
    arrow->raise();
    arrow_ = arrow;
    turnAnimation_ = new QVariantAnimation(this);
    turnAnimation_->setDuration(turnMs);
    connect(turnAnimation_, &QVariantAnimation::valueChanged, this, [this, arrow](const QVariant& v) {
        // Kept at every step, so that toggle() can start from wherever the arrow stands.
        turn_ = v.toReal();
        arrow->setTurn(turn_);
    });
}

void SettlementInfoItemWithSubItems::showSubs(const QList<SettlementSubItemInfo>& subs) {
    // Sub-rows by place and shape: a new answer's figures go into the rows there are.
    QStringList keys;
    // Runs parallel to `keys`: the index passed to both callbacks below picks the spec for that
    // key.
    QList<SettlementInfoItemSpec> specs;
    for (const SettlementSubItemInfo& sub : subs) {
        specs << settlementSubSpec(sub);
        keys << SettlementInfoItem::shapeOf(specs.last());
    }
    subKeyed_->update(
        keys, [&, this](int i) -> QWidget* { return new SettlementInfoItem(specs[i], subs_); },
        [&](QWidget* w, int i) { static_cast<SettlementInfoItem*>(w)->show(specs[i]); });
    // Rebuilt after each update, since rows may have been made or dropped. The cast holds because
    // the callback above makes every child.
    subRows_.clear();
    for (QWidget* w : subKeyed_->children()) subRows_ << static_cast<SettlementInfoItem*>(w);
}

// The main row is updated, never rebuilt, so `spec` must give the same main shape as before; an
// amount turning to or from 0 needs a new folding row.
void SettlementInfoItemWithSubItems::show(const SettlementInfoItemWithSubItemsSpec& spec) {
    // The fold stays as the cashier left it.
    main_->show(mainSpec(spec));
    showSubs(spec.subItems);
    // New texts can move the title's end or the amount without resizing this widget, so
    // resizeEvent() cannot be relied on here.
    QMetaObject::invokeMethod(this, &SettlementInfoItemWithSubItems::placeArrow, Qt::QueuedConnection);
}

void SettlementInfoItemWithSubItems::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // After the rows' layouts have placed the title and the amount.
    QMetaObject::invokeMethod(this, &SettlementInfoItemWithSubItems::placeArrow, Qt::QueuedConnection);
}

void SettlementInfoItemWithSubItems::placeArrow() {
    int x = arrowLeft;
    KeloElidedLabel* title = main_->isEmptyRow() ? nullptr : main_->titleLabel();
    if (title) {
        const int titleLeft = title->mapTo(this, QPoint(0, 0)).x();
        // Measured from the full title, not the label's width, which may already be cut down by an
        // earlier call.
        const int textRight = titleLeft + keloTextWidth(title->font(), main_->title());
        if (textRight + kArrowGap > x) {
            int limit = width() - arrow_->width();
            QLabel* value = main_->valueLabel();
            if (value && value->width() > 0 && value->x() > 0)
                limit = value->mapTo(this, QPoint(0, 0)).x() - arrow_->width() - kArrowGap;
            // With the title at 26 and 90 wide, the arrow wants 26 + 90 + 4 = 120. An amount at
            // 130 sets the limit to 130 - 16 - 4 = 110, so the arrow goes to 110 and the title is
            // cut to 80. The inner max keeps the upper bound from falling below the lower one,
            // which std::clamp does not allow.
            x = std::clamp(textRight + kArrowGap, int(arrowLeft), std::max(int(arrowLeft), limit));
            // The cap needs no reset for a shorter title: x is at least 100 here, so any title
            // that leaves the arrow at 100 fits within it.
            title->setMaximumWidth(std::max(0, x - kArrowGap - titleLeft));
        }
    }
    arrow_->move(x, 0);
}

void SettlementInfoItemWithSubItems::toggle() {
    expanded_ = !expanded_;
    subs_->setVisible(expanded_);
    turnAnimation_->stop();
    // A tap in mid-turn goes back from the current angle: folding stopped at 0.3 returns from 0.3
    // to 0 without a jump.
    turnAnimation_->setStartValue(turn_);
    turnAnimation_->setEndValue(expanded_ ? 0.0 : 0.5);
    turnAnimation_->start();
}

SettlementHeader::SettlementHeader(const SettlementHeaderSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setFixedHeight(barHeight);
    title_ = keloLabel(spec.title, 16, 600, KeloColor::text, this);
    title_->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    // Equal side margins keep the title centred with or without the back arrow, whose tap area
    // ends at 10 + 42 = 52. The bottom pixel is left for the border line.
    row->setContentsMargins(56, 0, 56, spec.noBorder ? 0 : 1);
    row->addWidget(title_, 1);
    if (spec.showBack) {
        back_ = new KeloTapArea(this);
        back_->setObjectName(QStringLiteral("settlementHeaderBack"));
        back_->setGeometry(10, 8, kHeaderBackTap, kHeaderBackTap);
        back_->setCursor(Qt::PointingHandCursor);
        auto* icon = new KeloIconView(KeloIcon::navBack, kHeaderBackSize, SettlementInfoItem::subTitleColor, back_);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->move((kHeaderBackTap - kHeaderBackSize) / 2, (kHeaderBackTap - kHeaderBackSize) / 2);
        connect(back_, &KeloTapArea::tapped, this, [this] {
            if (spec_.onBack) spec_.onBack();
        });
    }
}

void SettlementHeader::setTitle(const QString& title) { title_->setText(title); }
// The callback stays bound, so a title set later with setTitle() lasts only until the next
// language switch.
void SettlementHeader::bindTitle(std::function<QString(const Translations&)> title) {
    bindTexts(this, [this, title = std::move(title)](const Translations& tr) { setTitle(title(tr)); });
}
QString SettlementHeader::title() const { return title_->text(); }

void SettlementHeader::paintEvent(QPaintEvent*) {
    if (spec_.noBorder) return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), kBorderLine);
}

}  // namespace kelo

#include "moc_settlement_info_item.cpp"
