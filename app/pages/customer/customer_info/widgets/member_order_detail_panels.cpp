/*
 * Shows one member order as two scrolling columns above a footer button, and carries out the
 * operation behind that button. rebuild() asks the view function for a fresh record, keeps it in
 * view_, turns it into keyed row lists and hands them to showMemberPanelRows, which makes new rows
 * and sets the values of kept ones. A tap on the button runs operate(), which goes on to ask(), or
 * first reads the order again when an earlier answer for it was lost. ask() opens the confirm
 * dialog and sends the request. sending_ covers both the read and the send, and lostOrder_ carries
 * a lost answer over to the next tap.
 */
#include "pages/customer/customer_info/widgets/member_order_detail_panels.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/lists/member_order_details.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLeftSpacing = 10;
// Given both to the right column's layout and to memberPanelGap, which subtracts it; the two must
// stay the same value or the gaps come out wrong.
constexpr int kRightSpacing = 4;

// A label-value row: the label and "：" right-aligned in 84, the value beside.
class MemberOrderDetailRow : public QWidget {
public:
    explicit MemberOrderDetailRow(QWidget* parent) : QWidget(parent) {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(4);
        name_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
        name_->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // A minimum, not a fixed width: a label longer than 84 widens its own row's name column
        // instead of being cut.
        name_->setMinimumWidth(84);
        h->addWidget(name_, 0, Qt::AlignTop);
        value_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
        value_->setWordWrap(true);
        h->addWidget(value_, 1);
    }
    // The label comes without its colon, which is added here before comparing. Equal texts are
    // left alone, so a rebuild with the same data touches neither label.
    void set(const QString& label, const QString& value) {
        if (name_->text() != label + u"："_s) name_->setText(label + u"："_s);
        if (value_->text() != value) value_->setText(value);
    }

private:
    QLabel* name_;
    QLabel* value_;
};

// A line of two texts: the first taking the room, the second at the right.
class MemberOrderPairLine : public QWidget {
public:
    // px is the size of the first text and tailPx of the second, while the weight is shared; the
    // total line uses this to show 16 beside 20.
    MemberOrderPairLine(int px, int weight, const QColor& leadInk, int tailPx, const QColor& tailInk, QWidget* parent)
        : QWidget(parent) {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        lead_ = keloLabel(QString(), px, weight, leadInk, this);
        h->addWidget(lead_, 1);
        tail_ = keloLabel(QString(), tailPx, weight, tailInk, this);
        h->addWidget(tail_);
    }
    void set(const QString& lead, const QString& tail) {
        if (lead_->text() != lead) lead_->setText(lead);
        if (tail_->text() != tail) tail_->setText(tail);
    }
    // The head row is kept while the order's state changes, so its colour has to be changeable
    // after construction. Only the second label's palette is touched.
    void setTailInk(const QColor& ink) {
        QPalette pal = tail_->palette();
        pal.setColor(QPalette::WindowText, ink);
        tail_->setPalette(pal);
    }

private:
    QLabel* lead_;
    QLabel* tail_;
};

// The copyable order number: the label, the number and the copy icon.
class MemberOrderNumber : public KeloTapArea {
public:
    explicit MemberOrderNumber(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"memberOrderNo"_s);
        auto* nh = new QHBoxLayout(this);
        nh->setContentsMargins(0, 4, 0, 4);
        label_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
        nh->addWidget(label_);
        value_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
        nh->addWidget(value_, 1);
        nh->addWidget(new KeloIconView(KeloIcon::copy, 20, KeloColor::accent, this));
    }
    // Unlike MemberOrderDetailRow::set, this shows the label as given, so the caller appends the
    // colon.
    void set(const QString& label, const QString& value) {
        if (label_->text() != label) label_->setText(label);
        if (value_->text() != value) value_->setText(value);
    }

private:
    QLabel* label_;
    QLabel* value_;
};

// A text row: the label made once, its text set.
MemberPanelRow memberPanelText(const QString& key, const QString& text, int px, int weight, const QColor& ink,
                               const QString& name = QString()) {
    // Size, weight, ink and object name are used only when the label is made. Under a kept key
    // just the text follows new values, so a row whose style may change needs the style in its
    // key.
    return {key,
            [px, weight, ink, name](QWidget* panel) {
                QLabel* label = keloLabel(QString(), px, weight, ink, panel);
                if (!name.isEmpty()) label->setObjectName(name);
                return label;
            },
            [text](QWidget* w) {
                // The unchecked cast relies on the key: a key used for a text row must not also be
                // used for a row of another widget type in the same column.
                auto* label = static_cast<QLabel*>(w);
                if (label->text() != text) label->setText(text);
            }};
}

MemberPanelRow memberPanelDetailRow(const QString& key, const QString& label, const QString& value) {
    return {key, [](QWidget* panel) { return new MemberOrderDetailRow(panel); },
            [label, value](QWidget* w) { static_cast<MemberOrderDetailRow*>(w)->set(label, value); }};
}

// Puts the content in a frameless area that scrolls vertically only: the resizable content takes
// the viewport's width. The scroll area becomes the content's owner, so callers create it without
// a parent. They also give it its layout first, as QScrollArea::setWidget expects.
QWidget* scrolled(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    scroll->setWidget(content);
    return scroll;
}

// The card face (280 × 140, corners 4): the colour or the light fill under
// the picture, scaled to cover.
class MemberCardFace : public QWidget {
public:
    // The face takes its values once and has no setter, so a changed card needs a new face;
    // rebuild() gets that by putting the shown values in the row's key.
    MemberCardFace(const MemberOrderDetailView& v, QWidget* parent) : QWidget(parent), fill_(v.cardColor) {
        setObjectName(u"memberOrderCardFace"_s);
        setFixedSize(280, 140);
        const bool picture = !v.cardPicture.isEmpty();
        // With a picture the record's colour is not used at all; this light fill is what shows
        // until the picture covers it or where the picture is clear.
        if (picture) fill_ = QColor(0xF6, 0xF7, 0xFF);
        // Without a picture of its own the card's colour lies under the default
        // face, whose clear ground lets the colour show.
        auto* back = new KeloImage({.thumb = picture ? v.cardPicture : QString::fromLatin1(kDefaultFace),
                                    .defaultImg = QString::fromLatin1(picture ? kDefaultFace : KeloImage::defaultImage),
                                    .width = 280,
                                    .height = 140,
                                    .radius = 4,
                                    .fit = KeloBoxFit::cover,
                                    .exactSize = true},
                                   this);
        // The picture is placed by hand outside the layout and created before the labels, because
        // later siblings are stacked above earlier ones; created last, it would cover the texts.
        back->setObjectName(u"memberOrderCardPicture"_s);
        back->setAttribute(Qt::WA_TransparentForMouseEvents);
        back->setGeometry(0, 0, 280, 140);
        auto* fv = new QVBoxLayout(this);
        fv->setContentsMargins(20, 20, 20, 20);
        // One valid cardInk colours all the texts. Without it the name and card line take the
        // normal text colour and the number the secondary one.
        const QColor ink = v.cardInk.isValid() ? v.cardInk : KeloColor::text;
        const QColor numberInk = v.cardInk.isValid() ? v.cardInk : KeloColor::secondaryText;
        auto* name = keloLabel(v.cardName, 14, 600, ink, this);
        name->setObjectName(u"memberOrderCardName"_s);
        name->setWordWrap(true);
        // Caps a wrapped name at two lines, so a long one cannot push the dotted line and the
        // number out of the fixed 140 height.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2);
        fv->addWidget(name);
        if (!v.cardLine.isEmpty()) fv->addWidget(keloLabel(v.cardLine, 12, 400, ink, this));
        fv->addStretch(1);
        // 240 is the face's 280 less the 20 margin on each side.
        fv->addWidget(new KeloDottedLine(240, this));
        auto* no = keloLabel(u"No."_s + v.cardNo, 12, 400, numberInk, this);
        no->setObjectName(u"memberOrderCardNo"_s);
        fv->addWidget(no);
    }
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override {
        // Without a picture the fill is the record's colour, which may be unset; then nothing is
        // painted and only the default face shows.
        if (!fill_.isValid()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        // The corner radius matches the picture's 4, so the fill does not stick out behind the
        // picture's rounded corners.
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    static constexpr auto kDefaultFace = "assets/images/member_card/default_bg.png";
    QColor fill_;
};

// One reward of a top-up: its icon, its name and at the right end its figure.
QWidget* rewardRow(const MemberOrderDetailView::Reward& r, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(u"memberOrderReward-"_s + r.kind);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->setSpacing(6);
    // Every kind other than "coupon" and "balance" gets the credit icon, which includes "points".
    const KeloGlyph icon = r.kind == u"coupon" ? KeloIcon::coupon : r.kind == u"balance" ? KeloIcon::balance : KeloIcon::credit;
    h->addWidget(new KeloIconView(icon, 16, KeloColor::accent, row));
    auto* name = new KeloElidedLabel(r.name, KeloTheme::font(14, 400), KeloColor::text, row);
    // A fixed width keeps a long name from pushing the figure out of the row; the name is elided
    // instead.
    name->setFixedWidth(140);
    h->addWidget(name);
    h->addStretch(1);
    auto* value = keloLabel(r.value, 14, 400, KeloColor::text, row);
    value->setObjectName(u"memberOrderRewardValue"_s);
    h->addWidget(value);
    return row;
}

}  // namespace

// Types 2, 4 and 5 share one word. The text is taken from the language current at the call, so a
// caller has to ask again after a language switch.
QString memberCardOperationText(qint64 getType) {
    const auto& op = t().customer.memberCardOrderDetail.operation;
    switch (getType) {
    case 0: return op.refundAndReturnCard;
    case 1: return op.refund;
    case 2:
    case 4:
    case 5: return op.returnCard;
    case 3: return op.cancelRenewal;
    default: return {};
    }
}

// Brings a column to the given rows by key. A new row is made and then set at once, so make() can
// leave the texts empty; a kept row is only set. Rows without a setter stay as they were made.
void showMemberPanelRows(KeloKeyedChildren* rows, const QList<MemberPanelRow>& list) {
    QStringList keys;
    for (const MemberPanelRow& r : list) keys << r.key;
    // The rows object must have been created with the column's widget as its parent, since new
    // rows are made as children of it and the cast is not checked.
    auto* panel = static_cast<QWidget*>(rows->parent());
    rows->update(
        keys,
        [&](int i) {
            QWidget* w = list[i].make(panel);
            if (list[i].set) list[i].set(w);
            return w;
        },
        [&](QWidget* w, int i) {
            if (list[i].set) list[i].set(w);
        });
}

MemberPanelRow memberPanelGap(const QString& key, int room, int spacing) {
    // As addSpacing(room) would: a gap is a row of its own, with the
    // column's spacing on both sides of it.
    const int height = std::max(0, room - spacing);
    // The height is part of the key because the row has no setter; another height therefore means
    // another row.
    return {u"gap|"_s + key + u'|' + QString::number(height),
            [height](QWidget* panel) {
                auto* gap = new QWidget(panel);
                gap->setFixedHeight(height);
                return gap;
            },
            {}};
}

MemberOrderDetailPanel::MemberOrderDetailPanel(Notifier* source, std::function<MemberOrderDetailView()> view, QWidget* parent)
    : QWidget(parent), make_(std::move(view)) {
    setObjectName(u"memberOrderDetailPanel"_s);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    empty_ = new KeloNoData({.text = t().customer.giftCardOrderDetail.empty,
                             .image = u"assets/images/order/empty.order_detail.png"_s,
                             .imageSize = {130, 130}},
                            this);
    // The notice and the content share this layout, each with the full stretch; rebuild() shows
    // exactly one of them.
    body->addWidget(empty_, 1);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    // Left: what was bought.
    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(12, 16, 12, 16);
    lv->setSpacing(kLeftSpacing);
    lv->addStretch(1);
    leftRows_ = new KeloKeyedChildren(lv, left);
    auto* leftScroll = scrolled(left, content_);
    // 304 is the 280 wide card face plus the 12 margin on either side.
    leftScroll->setFixedWidth(304);
    columns->addWidget(leftScroll);
    // Right: the order, its payment and its refund.
    auto* right = new QWidget;
    right->setObjectName(u"memberOrderDetailRight"_s);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(16, 16, 16, 16);
    rv->setSpacing(kRightSpacing);
    rv->addStretch(1);
    rightRows_ = new KeloKeyedChildren(rv, right);
    columns->addWidget(scrolled(right, content_), 1);
    column->addLayout(columns, 1);
    footer_ = new QWidget(content_);
    footer_->setObjectName(u"memberOrderFooter"_s);
    footer_->setFixedHeight(64);
    // A plain QWidget needs this attribute for its style sheet to be painted; without it the top
    // border would be missing.
    footer_->setAttribute(Qt::WA_StyledBackground);
    // The selector names the footer itself, so the border is not inherited by the button inside
    // it.
    footer_->setStyleSheet(u"#memberOrderFooter{border-top:1px solid #E9ECF0;}"_s);
    auto* fh = new QHBoxLayout(footer_);
    fh->setContentsMargins(16, 0, 16, 0);
    fh->addStretch(1);
    column->addWidget(footer_);
    body->addWidget(content_, 1);
    // The source may be null; the panel is then rebuilt only by a language switch or by a direct
    // call to rebuild(). With the panel as receiver, the connection ends when the panel is
    // destroyed.
    if (source) connect(source, &Notifier::changed, this, &MemberOrderDetailPanel::rebuild);
    // A language switch sets the texts of the rows there are.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void MemberOrderDetailPanel::rebuild() {
    // Without a view function the default record is used, and since its empty flag is true the
    // panel shows the notice.
    view_ = make_ ? make_() : MemberOrderDetailView{};
    empty_->setText(t().customer.giftCardOrderDetail.empty);
    empty_->setVisible(view_.empty);
    content_->setVisible(!view_.empty);
    if (view_.empty) {
        // The deletion is deferred so that a signal still being delivered by the button can
        // finish. Clearing the pointer at once makes operationButton() return null right away and
        // lets a later rebuild make a new button.
        if (button_) button_->deleteLater();
        button_ = nullptr;
        return;
    }
    // A reference into view_, good only within this call because the next rebuild replaces the
    // record. What the row functions need is therefore captured by value.
    const MemberOrderDetailView& v = view_;
    QList<MemberPanelRow> left;
    {
        const QString title = v.title, state = v.stateText;
        const QColor ink = v.stateColor;
        left << MemberPanelRow{u"head"_s,
                               [](QWidget* panel) {
                                   return new MemberOrderPairLine(16, 600, KeloColor::text, 16, KeloColor::text, panel);
                               },
                               [title, state, ink](QWidget* w) {
                                   auto* head = static_cast<MemberOrderPairLine*>(w);
                                   head->set(title, state);
                                   head->setTailInk(ink);
                               }};
    }
    // The lines share one key that leaves out their text, so a changed line is set on its existing
    // label.
    for (const QString& line : v.leftLines) left << memberPanelText(u"line"_s, line, 14, 400, KeloColor::text);
    if (!v.cardName.isEmpty()) {
        // The face only shows its card: keyed by what it shows.
        const QString face = QStringList{v.cardName, v.cardLine, v.cardNo, v.cardPicture, v.cardColor.name(QColor::HexArgb),
                                         v.cardInk.isValid() ? v.cardInk.name(QColor::HexArgb) : QString()}
                                 .join(u'|');
        const MemberOrderDetailView copy = v;
        left << MemberPanelRow{u"face|"_s + face, [copy](QWidget* panel) { return new MemberCardFace(copy, panel); }, {}};
    }
    if (!v.rewards.isEmpty()) {
        const QString caption = t().customer.storedOrderDetail.rewardDetails;
        // The caption's text is fixed when the line is made, so it belongs in the key: a language
        // switch changes the key and brings a new line.
        left << MemberPanelRow{u"rewardCaption|"_s + caption,
                               [caption](QWidget* panel) {
                                   auto* cut = new KeloCutLine({.width = 280,
                                                                .margin = QMargins(0, 10, 0, 10),
                                                                .text = caption,
                                                                .textFont = KeloTheme::font(12, 400),
                                                                .textColor = KeloColor::secondaryText},
                                                               panel);
                                   cut->setObjectName(u"memberOrderRewardCaption"_s);
                                   return cut;
                               },
                               {}};
        // Reward rows have no setter either. If a reward's value goes from 10 to 20, its key ends
        // in 20 instead of 10 and the row is made anew.
        for (const auto& reward : v.rewards)
            left << MemberPanelRow{u"reward|"_s + reward.kind + u'|' + reward.name + u'|' + reward.value,
                                   [reward](QWidget* panel) { return rewardRow(reward, panel); },
                                   {}};
    }
    showMemberPanelRows(leftRows_, left);

    const auto& g = t().customer.giftCardOrderDetail;
    ProviderScope* ref = ProviderScope::of(this);
    QList<MemberPanelRow> right;
    {
        const QString label = g.orderNo + u"："_s, number = v.orderNo;
        right << MemberPanelRow{u"orderNo"_s,
                                [this](QWidget* panel) {
                                    auto* no = new MemberOrderNumber(panel);
                                    // The number shown when the tap lands.
                                    connect(no, &KeloTapArea::tapped, this, [this] {
                                        KeloClipboard::copy(this, view_.orderNo, t().customer.giftCardOrderDetail.copySuccess);
                                    });
                                    return no;
                                },
                                [label, number](QWidget* w) { static_cast<MemberOrderNumber*>(w)->set(label, number); }};
    }
    // Only the values differ between these rows, so the labels stay out of the key too; a language
    // switch then rewrites the texts in place.
    for (const auto& [label, value] : v.rows) right << memberPanelDetailRow(u"row"_s, label, value);
    right << memberPanelGap(u"pay"_s, 8, kRightSpacing);
    right << MemberPanelRow{u"payInfo"_s,
                            [](QWidget* panel) {
                                QLabel* pay = keloLabel(QString(), 14, 600, KeloColor::text, panel);
                                pay->setObjectName(u"memberOrderPayInfo"_s);
                                pay->setFixedHeight(40);
                                pay->setContentsMargins(12, 0, 12, 0);
                                pay->setStyleSheet(u"#memberOrderPayInfo{background:#F2F5F8;}"_s);
                                return pay;
                            },
                            [text = g.payInfo](QWidget* w) {
                                auto* pay = static_cast<QLabel*>(w);
                                if (pay->text() != text) pay->setText(text);
                            }};
    const QString price = CurrencyFormat::formatByRef(ref, Number(v.payPrice));
    // The payment line appears only for a price other than zero. The total below is always shown
    // with the same formatted price, so a free order has the total alone.
    if (v.payPrice != 0)
        right << MemberPanelRow{u"payLine"_s,
                                [](QWidget* panel) {
                                    return new MemberOrderPairLine(14, 400, KeloColor::text, 14, KeloColor::text, panel);
                                },
                                [type = v.payType, price](QWidget* w) { static_cast<MemberOrderPairLine*>(w)->set(type, price); }};
    right << MemberPanelRow{u"total"_s,
                            [](QWidget* panel) {
                                auto* total = new MemberOrderPairLine(16, 600, KeloColor::text, 20, KeloColor::danger, panel);
                                return total;
                            },
                            [title = g.payAmount, price](QWidget* w) { static_cast<MemberOrderPairLine*>(w)->set(title, price); }};
    // Without refund rows the gap and the heading are left out as well, so no empty section
    // remains.
    if (!v.refundRows.isEmpty()) {
        right << memberPanelGap(u"refund"_s, 8, kRightSpacing)
              << memberPanelText(u"refundInfo"_s, g.refundInfo, 14, 600, KeloColor::secondaryText);
        for (const auto& [label, value] : v.refundRows) right << memberPanelDetailRow(u"refundRow"_s, label, value);
    }
    showMemberPanelRows(rightRows_, right);

    // The footer's button stays under the finger while one is offered.
    footer_->setVisible(v.footer);
    // A footer without button text still shows its bar; only the button goes.
    if (!v.footer || v.button.isEmpty()) {
        if (button_) button_->deleteLater();
        button_ = nullptr;
        return;
    }
    // An existing button just gets its new text. Its connection needs no change, because operate()
    // reads the current record at the tap.
    if (button_) {
        if (button_->text() != v.button) button_->setText(v.button);
        return;
    }
    button_ = new KeloButton({.type = KeloButtonType::outline, .text = v.button, .size = {134, 44}, .fontSize = 16}, footer_);
    button_->setObjectName(u"memberOrderOperate"_s);
    connect(button_, &KeloTapArea::tapped, this, &MemberOrderDetailPanel::operate);
    footer_->layout()->addWidget(button_);
}

void MemberOrderDetailPanel::operate() {
    // Does nothing for a record without a request, or while an earlier read or send is still under
    // way.
    if (!view_.request || sending_) return;
    // The extra read is made only when the lost answer belongs to the order now shown; for another
    // order the tap goes straight to the confirm dialog.
    if (!lostOrder_.isEmpty() && lostOrder_ == view_.orderNo && view_.reread) {
        // The last operation on it may have been made: the order is read before anything goes.
        sending_ = true;
        QPointer<MemberOrderDetailPanel> self(this);
        const QString orderNo = view_.orderNo;
        view_.reread().then(this, [self, orderNo](const std::optional<QString>& state) {
            if (!self) return;
            self->sending_ = false;
            // The read failed too, so lostOrder_ stays set and the next tap tries the read again
            // before anything is sent.
            if (!state) return tellMemberOrderRefundUnknown(std::nullopt);
            // The order's state is known again, so later taps need no read until another answer is
            // lost.
            self->lostOrder_.clear();
            const MemberOrderDetailView& now = self->view_;
            // view_ may have been rebuilt during the read, so the offer is checked afresh. If the
            // lost refund did go through and the footer is no longer offered, its state is told
            // instead of a second refund being asked for. The order number guards against the
            // panel having moved on to another order.
            if (now.orderNo == orderNo && now.footer && !now.button.isEmpty() && now.request) return self->ask();
            tellMemberOrderRefundUnknown(state, true);
        });
        return;
    }
    ask();
}

void MemberOrderDetailPanel::ask() {
    QPointer<MemberOrderDetailPanel> self(this);
    // The confirm function is built before the dialog exists, so it gets a shared holder that is
    // filled in afterwards. The QPointer inside turns null if the dialog is destroyed first, and
    // the pop is then skipped.
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    // Copied when the dialog opens: a rebuild behind it may replace view_, but Confirm still acts
    // on the order the cashier was asked about.
    const auto request = view_.request;
    const auto done = view_.done;
    const auto reread = view_.reread;
    const QString orderNo = view_.orderNo;
    auto* alert = new KeloAlertCustom(
        {.title = view_.confirmTitle, .content = QString(), .height = 152},
        {.onConfirm = [self, alertRef, request, done, reread, orderNo] {
            // One refund however often Confirm is tapped while it is sent.
            if (!self || self->sending_) return;
            // Set before the request is sent, so a second tap on Confirm returns at the check
            // above.
            self->sending_ = true;
            request().then(self, [self, alertRef, done, reread, orderNo](const ApiOutcome<BaseApiModel>& r) {
                // The dialog closes on any outcome, before the outcomes are told apart, so the
                // message that follows does not appear behind it.
                if (*alertRef) KeloNavigator::pop(*alertRef);
                if (!self) return;
                // An unknown outcome is neither success nor refusal, so it is handled first and
                // leaves without running done.
                if (r.unknown()) {
                    // The money may be back: told unknown with the order as
                    // the store shows it; the next tap reads it first.
                    self->lostOrder_ = orderNo;
                    if (!reread) {
                        self->sending_ = false;
                        return tellMemberOrderRefundUnknown(std::nullopt);
                    }
                    // sending_ stays true until this read ends, so no tap can start another
                    // operation while the state is still being looked up.
                    reread().then(self, [self](const std::optional<QString>& state) {
                        if (self) self->sending_ = false;
                        tellMemberOrderRefundUnknown(state);
                    });
                    return;
                }
                self->sending_ = false;
                // A refusal is an answer: nothing is remembered as lost, the message is shown and
                // the cashier may tap again.
                if (const Refusal* no = r.refusal()) {
                    KeloNavigator::showToast(self, no->message);
                    return;
                }
                // Runs last, after sending_ is cleared, because done may close the drawer that
                // holds the panel; nothing of the panel is used after it.
                if (done) done(self);
            });
        }});
    alert->setObjectName(u"memberOrderConfirm"_s);
    *alertRef = alert;
    KeloNavigator::showDialog(this, alert);
}

}  // namespace kelo

#include "moc_member_order_detail_panels.cpp"
