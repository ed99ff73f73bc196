#include "pages/customer/customer_info/widgets/member_order_detail_panels.h"

#include "i18n/translations.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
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

// A label-value row: the label and "：" right-aligned in 84, the value beside.
QWidget* detailRow(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(4);
    auto* name = keloLabel(label + u"："_s, 14, 400, KeloColor::secondaryText, row);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    name->setMinimumWidth(84);
    h->addWidget(name, 0, Qt::AlignTop);
    auto* v = keloLabel(value, 14, 400, KeloColor::text, row);
    v->setWordWrap(true);
    h->addWidget(v, 1);
    return row;
}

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
    MemberCardFace(const MemberOrderDetailView& v, QWidget* parent) : QWidget(parent), fill_(v.cardColor) {
        setObjectName(u"memberOrderCardFace"_s);
        setFixedSize(280, 140);
        const bool picture = !v.cardPicture.isEmpty();
        if (picture) fill_ = QColor(0xF6, 0xF7, 0xFF);
        // The default picture is opaque: drawn faint, the card's own colour shows through it.
        auto* back = new KeloImage({.thumb = picture ? v.cardPicture : QString::fromLatin1(kDefaultFace),
                                    .defaultImg = QString::fromLatin1(picture ? kDefaultFace : KeloImage::defaultImage),
                                    .width = 280,
                                    .height = 140,
                                    .radius = 4,
                                    .fit = KeloBoxFit::cover,
                                    .exactSize = true,
                                    .opacity = picture || !fill_.isValid() ? 1.0 : 0.2},
                                   this);
        back->setObjectName(u"memberOrderCardPicture"_s);
        back->setAttribute(Qt::WA_TransparentForMouseEvents);
        back->setGeometry(0, 0, 280, 140);
        auto* fv = new QVBoxLayout(this);
        fv->setContentsMargins(20, 20, 20, 20);
        const QColor ink = v.cardInk.isValid() ? v.cardInk : KeloColor::text;
        const QColor numberInk = v.cardInk.isValid() ? v.cardInk : KeloColor::secondaryText;
        auto* name = keloLabel(v.cardName, 14, 600, ink, this);
        name->setObjectName(u"memberOrderCardName"_s);
        name->setWordWrap(true);
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2);
        fv->addWidget(name);
        if (!v.cardLine.isEmpty()) fv->addWidget(keloLabel(v.cardLine, 12, 400, ink, this));
        fv->addStretch(1);
        fv->addWidget(new KeloDottedLine(240, this));
        auto* no = keloLabel(u"No."_s + v.cardNo, 12, 400, numberInk, this);
        no->setObjectName(u"memberOrderCardNo"_s);
        fv->addWidget(no);
    }
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!fill_.isValid()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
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
    const KeloGlyph icon = r.kind == u"coupon" ? KeloIcon::coupon : r.kind == u"balance" ? KeloIcon::balance : KeloIcon::credit;
    h->addWidget(new KeloIconView(icon, 16, KeloColor::accent, row));
    auto* name = new KeloElidedLabel(r.name, KeloTheme::font(14, 400), KeloColor::text, row);
    name->setFixedWidth(140);
    h->addWidget(name);
    h->addStretch(1);
    auto* value = keloLabel(r.value, 14, 400, KeloColor::text, row);
    value->setObjectName(u"memberOrderRewardValue"_s);
    h->addWidget(value);
    return row;
}

}  // namespace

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

MemberOrderDetailPanel::MemberOrderDetailPanel(Notifier* source, std::function<MemberOrderDetailView()> view, QWidget* parent)
    : QWidget(parent), make_(std::move(view)) {
    setObjectName(u"memberOrderDetailPanel"_s);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    if (source) connect(source, &Notifier::changed, this, &MemberOrderDetailPanel::rebuild);
    rebuild();
}

void MemberOrderDetailPanel::rebuild() {
    view_ = make_ ? make_() : MemberOrderDetailView{};
    if (content_) content_->deleteLater();
    button_ = nullptr;
    auto* content = new QWidget(this);
    content_ = content;
    body_->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (view_.empty) {
        column->addWidget(new KeloNoData({.text = t().customer.giftCardOrderDetail.empty,
                                          .image = u"assets/images/order/empty.order_detail.png"_s,
                                          .imageSize = {130, 130}},
                                         content),
                          1);
        return;
    }
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    // Left: what was bought.
    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(12, 16, 12, 16);
    lv->setSpacing(10);
    auto* head = new QHBoxLayout;
    if (!view_.title.isEmpty()) head->addWidget(keloLabel(view_.title, 16, 600, KeloColor::text, left), 1);
    else head->addStretch(1);
    head->addWidget(keloLabel(view_.stateText, 16, 600, view_.stateColor, left));
    lv->addLayout(head);
    for (const QString& line : std::as_const(view_.leftLines)) lv->addWidget(keloLabel(line, 14, 400, KeloColor::text, left));
    if (!view_.cardName.isEmpty()) lv->addWidget(new MemberCardFace(view_, left));
    if (!view_.rewards.isEmpty()) {
        const auto& tr = t().customer.storedOrderDetail;
        auto* caption = new KeloCutLine({.width = 280,
                                         .margin = QMargins(0, 10, 0, 10),
                                         .text = tr.rewardDetails,
                                         .textFont = KeloTheme::font(12, 400),
                                         .textColor = KeloColor::secondaryText},
                                        left);
        caption->setObjectName(u"memberOrderRewardCaption"_s);
        lv->addWidget(caption);
        for (const auto& reward : std::as_const(view_.rewards)) lv->addWidget(rewardRow(reward, left));
    }
    lv->addStretch(1);
    auto* leftScroll = scrolled(left, content);
    leftScroll->setFixedWidth(304);
    columns->addWidget(leftScroll);
    // Right: the order, its payment and its refund.
    auto* right = new QWidget;
    right->setObjectName(u"memberOrderDetailRight"_s);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(16, 16, 16, 16);
    rv->setSpacing(4);
    const auto& g = t().customer.giftCardOrderDetail;
    auto* no = new KeloTapArea(right);
    no->setObjectName(u"memberOrderNo"_s);
    auto* nh = new QHBoxLayout(no);
    nh->setContentsMargins(0, 4, 0, 4);
    nh->addWidget(keloLabel(g.orderNo + u"："_s, 14, 400, KeloColor::secondaryText, no));
    nh->addWidget(keloLabel(view_.orderNo, 14, 400, KeloColor::text, no), 1);
    nh->addWidget(new KeloIconView(KeloIcon::copy, 20, KeloColor::accent, no));
    connect(no, &KeloTapArea::tapped, this, [this] { KeloClipboard::copy(this, view_.orderNo, t().customer.giftCardOrderDetail.copySuccess); });
    rv->addWidget(no);
    for (const auto& [label, value] : std::as_const(view_.rows)) rv->addWidget(detailRow(label, value, right));
    auto* pay = keloLabel(g.payInfo, 14, 600, KeloColor::text, right);
    pay->setObjectName(u"memberOrderPayInfo"_s);
    pay->setFixedHeight(40);
    pay->setContentsMargins(12, 0, 12, 0);
    pay->setStyleSheet(u"#memberOrderPayInfo{background:#F2F5F8;}"_s);
    rv->addSpacing(8);
    rv->addWidget(pay);
    ProviderScope* ref = ProviderScope::of(this);
    if (view_.payPrice != 0) {
        auto* line = new QHBoxLayout;
        line->addWidget(keloLabel(view_.payType, 14, 400, KeloColor::text, right), 1);
        line->addWidget(keloLabel(CurrencyFormat::formatByRef(ref, Number(view_.payPrice)), 14, 400, KeloColor::text, right));
        rv->addLayout(line);
    }
    auto* total = new QHBoxLayout;
    total->addWidget(keloLabel(g.payAmount, 16, 600, KeloColor::text, right), 1);
    total->addWidget(keloLabel(CurrencyFormat::formatByRef(ref, Number(view_.payPrice)), 20, 600, KeloColor::danger, right));
    rv->addLayout(total);
    if (!view_.refundRows.isEmpty()) {
        rv->addSpacing(8);
        rv->addWidget(keloLabel(g.refundInfo, 14, 600, KeloColor::secondaryText, right));
        for (const auto& [label, value] : std::as_const(view_.refundRows)) rv->addWidget(detailRow(label, value, right));
    }
    rv->addStretch(1);
    columns->addWidget(scrolled(right, content), 1);
    column->addLayout(columns, 1);
    if (!view_.footer) return;
    auto* foot = new QWidget(content);
    foot->setObjectName(u"memberOrderFooter"_s);
    foot->setFixedHeight(64);
    foot->setAttribute(Qt::WA_StyledBackground);
    foot->setStyleSheet(u"#memberOrderFooter{border-top:1px solid #E9ECF0;}"_s);
    auto* fh = new QHBoxLayout(foot);
    fh->setContentsMargins(16, 0, 16, 0);
    fh->addStretch(1);
    if (!view_.button.isEmpty()) {
        button_ = new KeloButton({.type = KeloButtonType::outline, .text = view_.button, .size = {134, 44}, .fontSize = 16}, foot);
        button_->setObjectName(u"memberOrderOperate"_s);
        connect(button_, &KeloTapArea::tapped, this, &MemberOrderDetailPanel::operate);
        fh->addWidget(button_);
    }
    column->addWidget(foot);
}

void MemberOrderDetailPanel::operate() {
    if (!view_.request) return;
    QPointer<MemberOrderDetailPanel> self(this);
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    const auto request = view_.request;
    const auto done = view_.done;
    auto* alert = new KeloAlertCustom(
        {.title = view_.confirmTitle, .content = QString(), .height = 152},
        {.onConfirm = [self, alertRef, request, done] {
            // One refund however often Confirm is tapped while it is sent.
            if (!self || self->sending_) return;
            self->sending_ = true;
            request().then(self, [self, alertRef, done](const Result<BaseApiModel>& r) {
                if (*alertRef) KeloNavigator::pop(*alertRef);
                if (!self) return;
                self->sending_ = false;
                if (!r || r->code != 0) {
                    KeloNavigator::showToast(self, r ? r->msg : t().feedback.unknownError);
                    return;
                }
                if (done) done(self);
            });
        }});
    alert->setObjectName(u"memberOrderConfirm"_s);
    *alertRef = alert;
    KeloNavigator::showDialog(this, alert);
}

}  // namespace kelo

#include "moc_member_order_detail_panels.cpp"
