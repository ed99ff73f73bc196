/*
 * Supplies the building blocks for an order's detail panels: text shorteners, channel tags, scroll
 * areas and rows. A row widget is made with empty labels, and its set() fills them, writing a text
 * only when it differs, so the same widget can be refreshed in place. The functions ending in Line
 * don't build anything themselves; they return a key with one lambda that makes the widget and one
 * that fills it, while the functions ending in Row make and fill at once. Panels are created
 * first, then handed to storeOrderAddPanels, which puts both in scroll areas side by side.
 */
#include "pages/customer/stored_order/store_order_parts.h"

#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "i18n/translations.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace kelo {

using namespace Qt::StringLiterals;

// Cuts by position, without parsing: "2024-05-01 12:34:56" drops its first 5 characters and keeps
// the next 11, giving "05-01 12:34". Text under 16 characters, empty included, comes back
// unchanged.
QString storeOrderCompactTime(const QString& time) { return time.size() >= 16 ? time.mid(5, 11) : time; }

// "A12345678" becomes "345678"; a number of six characters or fewer is shown whole.
QString storeOrderShortNo(const QString& orderNo) { return orderNo.size() <= 6 ? orderNo : orderNo.right(6); }

// Both parts give "Ann(555)"; with one missing the other stands alone without brackets, and with
// both missing the result is empty.
QString storeOrderOperatorText(const QString& name, const QString& mobile) {
    if (!name.isEmpty() && !mobile.isEmpty()) return name + u'(' + mobile + u')';
    return name.isEmpty() ? mobile : name;
}

// Picks the icon and background for a channel number. posPal matters for channel 4 alone: when
// false, that channel gets the same look as the default case.
StoreOrderChannelTag storeOrderChannelTag(qint64 channel, bool posPal) {
    const QColor blue(0x53, 0x69, 0xF8);
    switch (channel) {
    case 1: return {KeloIcon::wxApp, QColor(155, 77, 255)};
    case 3: return {KeloIcon::checkStand, blue};
    case 4: return posPal ? StoreOrderChannelTag{KeloIcon::posPal, blue} : StoreOrderChannelTag{KeloIcon::assistant, blue};
    case 5: return {KeloIcon::alipay, QColor(0x3C, 0x8C, 0xFC)};
    case 13: return {KeloIcon::douyin, QColor(Qt::black)};
    default: return {KeloIcon::assistant, blue};  // 2, and any channel this terminal does not know
    }
}

QWidget* storeOrderChannelTagView(qint64 channel, QWidget* parent, bool posPal) {
    const StoreOrderChannelTag tag = storeOrderChannelTag(channel, posPal);
    auto* box = new QWidget(parent);
    // The style sheet below selects by this object name, so the background stays on the box and
    // does not spread to the icon inside it.
    box->setObjectName(u"storeOrderChannelTag"_s);
    box->setFixedSize(24, 24);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u"#storeOrderChannelTag{background:%1;border-radius:2px;}"_s.arg(tag.color.name()));
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    QColor white(Qt::white);
    white.setAlphaF(0.9);
    h->addWidget(new KeloIconView(tag.glyph, 16, white, box), 0, Qt::AlignCenter);
    // Keeps the chosen glyph readable from outside as a number, since the icon view itself is not
    // stored anywhere.
    box->setProperty("channelGlyph", uint(tag.glyph));
    return box;
}

// The size is in pixels, not points, so the text keeps its proportion to the pixel heights and
// widths fixed elsewhere here. The weight is passed straight through on Qt's scale, where 400 is
// normal and 600 is semi-bold.
QFont storeOrderFont(int px, int weight) {
    QFont f;
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QColor storeOrderStateColor(bool done) { return done ? KeloColor::finished : KeloColor::danger; }

// Wraps content in a scroll area that takes ownership of it, so the caller must not delete content
// afterwards. Both bars are hidden, which leaves touch dragging as the visible means of moving.
QScrollArea* storeOrderScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width. Word-wrapped labels then break at the panel's
    // edge instead of running past it, where no horizontal bar would show them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    scroll->setWidget(content);
    return scroll;
}

// The returned widget is really a label; storeOrderSectionLine casts it back to set its title, so
// another widget type here would break that cast.
QWidget* storeOrderSection(const QString& title, QWidget* parent) {
    auto* header = keloLabel(title, 14, 600, KeloColor::text, parent);
    header->setObjectName(u"storeOrderSection"_s);
    header->setFixedHeight(40);
    header->setContentsMargins(12, 0, 12, 0);
    // The label paints no background of its own; without this flag the Window colour set below
    // would not show.
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF5, 0xF8));
    header->setPalette(pal);
    return header;
}

// --- Rows -------------------------------------------------------------------

StoreOrderInfoRow::StoreOrderInfoRow(QWidget* parent) : QWidget(parent) {
    // The 4 px above and below come from the widget's own margins, which the layout adds to its
    // zero margins.
    setObjectName(u"storeOrderInfoRow"_s);
    setContentsMargins(0, 4, 0, 4);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setWordWrap(true);
    row->addWidget(label_, 0, Qt::AlignTop);
    value_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
    value_->setWordWrap(true);
    // The cap is computed once from the label's present font, so a font changed later would need
    // the cap computed again. Text beyond the second line is cut off, though valueText() still
    // returns all of it.
    value_->setMaximumHeight(value_->fontMetrics().lineSpacing() * 2);  // two lines at most
    row->addWidget(value_, 1, Qt::AlignTop);
    row->addSpacing(OrderInfoItem::endGap);
}

void StoreOrderInfoRow::set(const QString& label, const QString& value, int labelWidth) {
    // The colon follows the language; the column grows for a longer label,
    // up to the cap beyond which the label wraps.
    const QString text = label + t().widgets.calendarFilter.labelColon;
    if (label_->text() != text) label_->setText(text);
    // Two spare pixels, because a wrapping label even slightly narrower than its text breaks onto
    // a second line.
    const int needed = keloTextWidth(label_->font(), text) + 2;
    // With labelWidth 72, a label needing 60 stays at 72, and one needing 90 gets 90 if the cap
    // allows. The outer max comes last, so a labelWidth above the cap is still honoured.
    const int width = std::max(labelWidth, std::min(needed, OrderInfoItem::kMaxLabelWidth));
    // A fixed width sets both minimum and maximum, so both are compared; an unchanged width then
    // causes no new layout pass.
    if (label_->minimumWidth() != width || label_->maximumWidth() != width) label_->setFixedWidth(width);
    if (value_->text() != value) value_->setText(value);
}

QString StoreOrderInfoRow::labelText() const { return label_->text(); }
QString StoreOrderInfoRow::valueText() const { return value_->text(); }

StoreOrderCopyRow::StoreOrderCopyRow(QWidget* parent) : KeloTapArea(parent) {
    setObjectName(u"storeOrderCopy"_s);
    auto* ch = new QHBoxLayout(this);
    ch->setContentsMargins(0, 4, 0, 4);
    ch->setSpacing(0);
    label_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ch->addWidget(label_, 0, Qt::AlignTop);
    text_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
    text_->setWordWrap(true);
    text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 2);  // two lines at most
    ch->addWidget(text_, 1);
    ch->addWidget(new KeloIconView(KeloIcon::copy, 20, KeloColor::accent, this), 0, Qt::AlignTop);
    // The value shown when the tap lands, also after an answer under the finger.
    connect(this, &KeloTapArea::tapped, this, [this] { KeloClipboard::copy(this, value_, copied_); });
}

// The width is used exactly as given and this label does not wrap, so it must already fit the
// label with its colon. storeOrderLabelWidth measures with the same full-width colon.
void StoreOrderCopyRow::set(const QString& label, const QString& value, int labelWidth, const QString& copied) {
    const QString text = label + u"："_s;
    if (label_->text() != text) label_->setText(text);
    if (label_->minimumWidth() != labelWidth || label_->maximumWidth() != labelWidth) label_->setFixedWidth(labelWidth);
    if (text_->text() != value) text_->setText(value);
    // A tap copies this stored string, so the clipboard gets the full value even when the label's
    // two lines cut it short.
    value_ = value;
    copied_ = copied;
}

// The weight serves both labels, and it and the state's size are fixed for the row's life: set()
// changes only texts and the state's colour. The title takes the spare width and wraps, while the
// state stays level with its first line.
StoreOrderTitleRow::StoreOrderTitleRow(int weight, int statePx, QWidget* parent) : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    title_ = keloLabel(QString(), 18, weight, KeloColor::text, this);
    title_->setWordWrap(true);
    line->addWidget(title_, 1);
    state_ = keloLabel(QString(), statePx, weight, KeloColor::text, this);
    line->addWidget(state_, 0, Qt::AlignTop);
}

void StoreOrderTitleRow::set(const QString& title, const QString& state, bool done) {
    if (title_->text() != title) title_->setText(title);
    if (state_->text() != state) state_->setText(state);
    // Starts from the label's present palette so that only the text colour changes. The state
    // label has no final colour until the first set().
    QPalette pal = state_->palette();
    pal.setColor(QPalette::WindowText, storeOrderStateColor(done));
    state_->setPalette(pal);
}

StoreOrderRewardRow::StoreOrderRewardRow(QWidget* parent) : QWidget(parent) {
    setObjectName(u"storeOrderRewardRow"_s);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(8);
    QColor white(Qt::white);
    white.setAlphaF(0.9);
    tag_ = keloLabel(QString(), 12, 700, white, this);
    tag_->setObjectName(u"storeOrderRewardTag"_s);
    tag_->setAlignment(Qt::AlignCenter);
    h->addWidget(tag_);
    // The name gets the leftover width and is elided when too long, so the tag and the trailing
    // text keep their full size.
    name_ = new KeloElidedLabel(QString(), storeOrderFont(14, 400), KeloColor::text, this);
    h->addWidget(name_, 1);
    trailing_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
    h->addWidget(trailing_);
}

void StoreOrderRewardRow::set(const QString& tag, const QString& name, const QString& trailing, const QColor& color) {
    // The tag's size depends on its text alone, so it is measured again only when that changes. A
    // text 30 px wide needs 38 and gets 48; one 60 px wide gets 68.
    if (tag_->text() != tag) {
        tag_->setText(tag);
        // 48 wide, or as wide as a longer tag needs ("Member Card").
        tag_->setFixedSize(std::max(48, tag_->fontMetrics().horizontalAdvance(tag) + 8), 20);
    }
    // Assigning a style sheet makes Qt restyle the widget even when the string is the same, hence
    // the comparison. The colour's name is in #rrggbb form, so any alpha in it is dropped.
    const QString style = u"#storeOrderRewardTag{background:%1;border-radius:4px;}"_s.arg(color.name());
    if (tag_->styleSheet() != style) tag_->setStyleSheet(style);
    if (name_->text() != name) name_->setText(name);
    if (trailing_->text() != trailing) trailing_->setText(trailing);
}

StoreOrderAmountRow::StoreOrderAmountRow(QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    title_ = keloLabel(QString(), 16, 600, KeloColor::text, this);
    h->addWidget(title_, 1);
    value_ = keloLabel(QString(), 20, 600, KeloColor::danger, this);
    value_->setObjectName(u"storeOrderAmount"_s);
    h->addWidget(value_);
}

void StoreOrderAmountRow::set(const QString& title, double amount, ProviderScope* ref) {
    if (title_->text() != title) title_->setText(title);
    // The amount is formatted at the moment of the call, so a change in how ref formats money
    // shows only after another set().
    const QString value = CurrencyFormat::formatByRef(ref, Number(amount), false);
    if (value_->text() != value) value_->setText(value);
}

QWidget* storeOrderRewardRow(const QString& tag, const QString& name, const QString& trailing, const QColor& color,
                             QWidget* parent) {
    auto* row = new StoreOrderRewardRow(parent);
    row->set(tag, name, trailing, color);
    return row;
}

int storeOrderLabelWidth(const QStringList& labels) {
    QStringList out;
    // The colon is added before measuring because the rows draw it too; measuring bare labels
    // would leave the column one colon too narrow.
    for (const QString& l : labels) out << l + u"："_s;
    return OrderInfoItem::labelColumnWidth(out, 72);
}

QWidget* storeOrderInfoRow(const QString& label, const QString& value, int labelWidth, QWidget* parent) {
    auto* row = new StoreOrderInfoRow(parent);
    row->set(label, value, labelWidth);
    return row;
}

QWidget* storeOrderCopyRow(const QString& label, const QString& value, int labelWidth, const QString& copied,
                           QWidget* parent) {
    auto* row = new StoreOrderCopyRow(parent);
    row->set(label, value, labelWidth, copied);
    return row;
}

QWidget* storeOrderAmountRow(const QString& title, double amount, ProviderScope* ref, QWidget* parent) {
    auto* row = new StoreOrderAmountRow(parent);
    row->set(title, amount, ref);
    return row;
}

// --- Row lists ----------------------------------------------------------------

StoreOrderRow storeOrderInfoLine(const QString& key, const QString& label, const QString& value, int labelWidth) {
    // The prefix keeps kinds apart when callers reuse a key: "refund" becomes "section|refund" and
    // "amount|refund". It also ties the key to the widget type, which the static_cast in the
    // filling lambda depends on. Values are captured by copy because the lambdas run after this
    // function has returned.
    return {u"info|"_s + key, [](QWidget* panel) { return new StoreOrderInfoRow(panel); },
            [label, value, labelWidth](QWidget* w) { static_cast<StoreOrderInfoRow*>(w)->set(label, value, labelWidth); }};
}

StoreOrderRow storeOrderCopyLine(const QString& key, const QString& label, const QString& value, int labelWidth,
                                 const QString& copied) {
    return {u"copy|"_s + key, [](QWidget* panel) { return new StoreOrderCopyRow(panel); },
            [label, value, labelWidth, copied](QWidget* w) {
                // The confirmation text travels with the value, so a refill after a language
                // change also renews what the next tap shows.
                static_cast<StoreOrderCopyRow*>(w)->set(label, value, labelWidth, copied);
            }};
}

StoreOrderRow storeOrderSectionLine(const QString& key, const QString& title, const QString& name) {
    // The object name is applied only when the header is made, whereas the title is set on each
    // fill. A different name under the same key does not reach a header that already exists.
    return {u"section|"_s + key,
            [name](QWidget* panel) {
                QWidget* head = storeOrderSection(QString(), panel);
                if (!name.isEmpty()) head->setObjectName(name);
                return head;
            },
            [title](QWidget* w) {
                auto* head = static_cast<QLabel*>(w);
                if (head->text() != title) head->setText(title);
            }};
}

StoreOrderRow storeOrderTitleLine(const QString& key, const QString& title, int weight, const QString& state, int statePx,
                                  bool done) {
    // Weight and state size go to the making lambda, since the row takes them only in its
    // constructor; the filling lambda carries just what set() can change.
    return {u"title|"_s + key, [weight, statePx](QWidget* panel) { return new StoreOrderTitleRow(weight, statePx, panel); },
            [title, state, done](QWidget* w) { static_cast<StoreOrderTitleRow*>(w)->set(title, state, done); }};
}

StoreOrderRow storeOrderRewardLine(const QString& key, const QString& tag, const QString& name, const QString& trailing,
                                   const QColor& color) {
    return {u"reward|"_s + key, [](QWidget* panel) { return new StoreOrderRewardRow(panel); },
            [tag, name, trailing, color](QWidget* w) { static_cast<StoreOrderRewardRow*>(w)->set(tag, name, trailing, color); }};
}

StoreOrderRow storeOrderAmountLine(const QString& key, const QString& title, double amount, ProviderScope* ref) {
    // ref is captured as a bare pointer and used on each fill, so it must outlive the returned row
    // description.
    return {u"amount|"_s + key, [](QWidget* panel) { return new StoreOrderAmountRow(panel); },
            [title, amount, ref](QWidget* w) { static_cast<StoreOrderAmountRow*>(w)->set(title, amount, ref); }};
}

// Appends to rows without clearing them, so the order of calls is the order on screen.
void storeOrderAddPayRows(QList<StoreOrderRow>& rows, const StoreOrderPayBlock& block, int spacing, ProviderScope* ref) {
    rows << memberPanelGap(u"payAbove"_s, 20, spacing) << storeOrderSectionLine(u"pay"_s, block.header)
         << memberPanelGap(u"pay"_s, 8, spacing);
    // At a price of 0 the payment type row appears only if the block asks for it; the amount row
    // below is added either way.
    if (block.payRowAtZero || block.payPrice > 0) {
        // Whether a zero is shown was settled by the condition above, so the item is told not to
        // hide itself.
        const SettlementInfoItemSpec spec{.title = block.payTypeText, .value = block.payPrice, .showWhenZero = true};
        rows << StoreOrderRow{u"payType"_s, [spec](QWidget* panel) { return new SettlementInfoItem(spec, panel); },
                              [spec](QWidget* w) { static_cast<SettlementInfoItem*>(w)->show(spec); }};
    }
    rows << storeOrderAmountLine(u"pay"_s, block.amountTitle, block.payPrice, ref);
}

// Adds the whole refund section unconditionally; the caller decides whether the order has one. Its
// three info rows share labelWidth so their values line up, though a longer label may widen its
// own row.
void storeOrderAddRefundRows(QList<StoreOrderRow>& rows, const StoreOrderRefundBlock& block, int labelWidth, int spacing,
                             ProviderScope* ref) {
    rows << memberPanelGap(u"refund"_s, 18, spacing) << storeOrderSectionLine(u"refund"_s, block.header, block.name)
         << storeOrderInfoLine(u"refundTime"_s, block.timeLabel, block.time, labelWidth)
         << storeOrderInfoLine(u"refundStore"_s, block.storeLabel, block.store, labelWidth)
         << storeOrderInfoLine(u"refundOperator"_s, block.operatorLabel, block.operatorText, labelWidth)
         << storeOrderAmountLine(u"refund"_s, block.amountTitle, block.amount, ref);
}

QVBoxLayout* storeOrderPanelColumn(QWidget* panel, int spacing) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    return column;
}

QWidget* storeOrderKeyedPanel(const QString& name, int spacing, QPointer<KeloKeyedChildren>& rows) {
    // Made without a parent, so the caller owns the panel until storeOrderAddPanels hands it to a
    // scroll area.
    auto* panel = new QWidget;
    panel->setObjectName(name);
    QVBoxLayout* column = storeOrderPanelColumn(panel, spacing);
    // Absorbs the height the rows do not need, so a tall panel does not spread them apart.
    column->addStretch(1);
    // Handed back through the reference. Being a QPointer, the caller's handle turns null once the
    // object is destroyed, so test it before use.
    rows = new KeloKeyedChildren(column, panel);
    return panel;
}

QWidget* storeOrderTitleRow(const QString& title, int weight, const QString& state, int statePx, bool done, QWidget* parent) {
    auto* row = new StoreOrderTitleRow(weight, statePx, parent);
    row->set(title, state, done);
    return row;
}

// Both panels change owner here, to scroll areas under body. The left column stays 304 wide and
// the right one takes the remaining width.
void storeOrderAddPanels(QHBoxLayout* columns, QWidget* left, QWidget* right, QWidget* body) {
    auto* leftScroll = storeOrderScroll(left, body);
    leftScroll->setFixedWidth(304);
    columns->addWidget(leftScroll);
    auto* rightScroll = storeOrderScroll(right, body);
    rightScroll->setObjectName(u"storeOrderInfoScroll"_s);
    // The dividing line is limited to this object name; an unscoped border rule would also be
    // drawn on the widgets inside the panel.
    rightScroll->setStyleSheet(u"#storeOrderInfoScroll{border-left:1px solid #E9ECF0;}"_s);
    columns->addWidget(rightScroll, 1);
}

}  // namespace kelo

#include "moc_store_order_parts.cpp"
