/*
 * Builds the two redemption panels, for the member coupon and for the points-mall order, with the
 * code band, boxes, option buttons and footer they are made of. Opening a panel subscribes it to
 * its holder, draws what the holder has and fetches again; the holder's changed signal then leads
 * back to redraw. Confirming goes through runConfirm, which locks the footer until the answer and
 * leaves the panel on success. The points-mall panel also follows a second holder with the chosen
 * option values, and keeps its buttons in place across redraws unless the groups or the language
 * changed.
 */
#include "pages/checkstand/third_party_coupon/redemption_panels.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kPanelSide = 20;
const QColor kBandFill{0xF7, 0xF8, 0xFA};
const QColor kBoxBorder{0xE5, 0xE6, 0xEB};
const QColor kSoldOutText{0xC9, 0xCD, 0xD4};
const QColor kStaleText{0xFF, 0x7D, 0x00};

void fill(QWidget* w, const QColor& color) {
    // A plain child widget paints no background of its own, so the palette colour shows only with
    // auto-fill on. The palette is copied first to keep its other roles.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

// The light band: "Code:" and the code, a wide gap, "Member:" and the mobile.
QWidget* codeBand(KeloElidedLabel*& code, KeloElidedLabel*& member, QWidget* parent) {
    const auto& d = t().checkstand.couponVerify.detail;
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("redemptionBand"));
    fill(band, kBandFill);
    band->setFixedHeight(48);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(kPanelSide, 0, kPanelSide, 0);
    row->setSpacing(0);
    // Hands the new label back through the reference, so the panel can set its text later. The
    // ignored width and the equal stretch give code and member the same room; a long code is
    // elided instead of pushing the member out.
    auto value = [band](KeloElidedLabel*& out, const char* name) {
        out = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, band);
        out->setObjectName(QLatin1String(name));
        out->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return out;
    };
    row->addWidget(keloLabel(d.verifyCode, 14, 400, KeloColor::secondaryText, band));
    row->addWidget(value(code, "redemptionCode"), 1);
    row->addSpacing(48);
    row->addWidget(keloLabel(d.member, 14, 400, KeloColor::secondaryText, band));
    row->addWidget(value(member, "redemptionMember"), 1);
    return band;
}

QLabel* staleNotice(QWidget* parent) {
    QLabel* notice = keloLabel(t().checkstand.couponVerify.detail.refreshFailed, 13, 400, kStaleText, parent);
    notice->setObjectName(QStringLiteral("redemptionStale"));
    notice->setContentsMargins(kPanelSide, 8, kPanelSide, 0);
    notice->setWordWrap(true);
    // Hidden at first; the panels' redraw shows it while the holder reports its content as stale.
    notice->hide();
    return notice;
}

KeloDrawerHeader* panelHeader(const QString& title, QWidget* parent) {
    return new KeloDrawerHeader({.title = title, .centerTitle = true, .showBack = true, .showBorder = true, .height = 61},
                                parent);
}

// A bordered box with rounded corners.
class RedemptionBox : public QWidget {
public:
    explicit RedemptionBox(QWidget* parent = nullptr) : QWidget(parent) {}
    // Read when painting, so whoever changes it must also call update().
    bool grey = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kBoxBorder, 1));
        p.setBrush(grey ? QColor(0xF2, 0xF3, 0xF5) : QColor(Qt::white));
        // The half-pixel inset keeps the one-pixel border on whole pixels and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// The dashed separator: dashes of 10, gaps of 5, one pixel, light grey.
class DashedLine : public QWidget {
public:
    explicit DashedLine(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The step of 15 is a dash and its gap, and the last dash is cut at the edge: a width of
        // 32 gives dashes at 0, 15 and 30, the last 2 pixels long.
        for (int x = 0; x < width(); x += 15) p.fillRect(QRect(x, 0, qMin(10, width() - x), 1), kBoxBorder);
    }
};

// Confirm Redeem: "Please wait..." and the footer busy until the answer, which
// also ends them when the panel was left meanwhile; success says "Redeemed"
// and goes back to the goods list.
template <typename Panel>
void runConfirm(Panel* panel, RedemptionPanelFooter* footer, Future<bool> redeemed) {
    // The request is already under way when this runs, since the future comes in as an argument.
    // The busy footer is what makes the panels' confirm() ignore further taps.
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().checkstand.feedback.pleaseWait);
    footer->setBusy(true);
    // Panel and footer can both be deleted before the answer comes, so the callback holds guarded
    // pointers to them.
    QPointer<Panel> self(panel);
    QPointer<RedemptionPanelFooter> busyFooter(footer);
    // The application is the context, not the panel: tied to a deleted panel the callback would be
    // lost and the loading layer would stay up.
    redeemed.then(QCoreApplication::instance(), [self, busyFooter](bool ok) {
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
        if (busyFooter) busyFooter->setBusy(false);
        // On failure the panel stays as it is, with the footer free for another try. If the panel
        // is gone, a success ends here without a toast.
        if (!ok || !self) return;
        // The toast comes first because goBack turns the left-panel key, which can take the panel
        // away.
        KeloNavigator::showToast(self, t().checkstand.couponVerify.detail.success);
        self->goBack();
    });
}

}  // namespace

// ---- the footer ----

RedemptionPanelFooter::RedemptionPanelFooter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("redemptionFooter"));
    setFixedHeight(76);
    const auto& cv = t().checkstand.couponVerify;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPanelSide, 16, kPanelSide, 16);
    row->setSpacing(16);
    row->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = cv.cancel, .size = buttonSize}, this);
    cancel_->setObjectName(QStringLiteral("redemptionCancel"));
    row->addWidget(cancel_);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = cv.detail.confirmVerify, .size = buttonSize}, this);
    confirm_->setObjectName(QStringLiteral("redemptionConfirm"));
    row->addWidget(confirm_);
    // The footer decides nothing itself; it passes both taps on, and the panel that owns it acts
    // on them.
    connect(cancel_, &KeloTapArea::tapped, this, &RedemptionPanelFooter::cancelTapped);
    connect(confirm_, &KeloTapArea::tapped, this, &RedemptionPanelFooter::confirmTapped);
    paintConfirm();
}

void RedemptionPanelFooter::setBusy(bool busy) {
    // This changes the flag and the colour, not the button's taps: confirmTapped still comes, and
    // the panel's confirm() has to ask busy().
    busy_ = busy;
    paintConfirm();
}

void RedemptionPanelFooter::setSoldOut(bool soldOut) {
    // Like the busy flag this affects the look alone; the points-mall panel checks the stock
    // itself before it confirms.
    soldOut_ = soldOut;
    paintConfirm();
}

void RedemptionPanelFooter::paintConfirm() {
    KeloButtonSpec spec = confirm_->spec();
    // Sold out wins over busy, so a sold-out order stays grey during and after a request. With
    // neither set the accent colour returns.
    spec.fillColor = soldOut_ ? QColor(0xC9, 0xCD, 0xD4) : busy_ ? KeloColor::primaryDisabledFill : KeloColor::accent;
    confirm_->setSpec(spec);
}

void RedemptionPanelFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // One pixel along the top separates the footer from the content above it.
    p.fillRect(QRect(0, 0, width(), 1), KeloColor::separator);
}

// ---- the member coupon ----

CouponVerifyDetail::CouponVerifyDetail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CouponVerifyDetail"));
    fill(this, Qt::white);
    const auto& cv = t().checkstand.couponVerify;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = panelHeader(cv.couponVerification, this);
    column->addWidget(header_);
    // Fills code_ and member_ through its reference parameters; redraw relies on both being set.
    column->addWidget(codeBand(code_, member_, this));
    stale_ = staleNotice(this);
    column->addWidget(stale_);
    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(kPanelSide, 16, kPanelSide, 16);
    bodyColumn->setSpacing(12);
    bodyColumn->addWidget(keloLabel(cv.detail.coupon, 16, 600, KeloColor::text, body));
    auto* card = new RedemptionBox(body);
    card->setObjectName(QStringLiteral("couponCard"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 16, 16, 16);
    cardRow->setSpacing(12);
    auto* picture = new QLabel(card);
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/discount/coupon_verify.png")));
    picture->setFixedSize(44, 44);
    picture->setScaledContents(true);
    cardRow->addWidget(picture, 0, Qt::AlignTop);
    name_ = keloLabel(QString(), 15, 600, KeloColor::text, card);
    name_->setObjectName(QStringLiteral("couponName"));
    name_->setWordWrap(true);
    // A wrapping label needs a known width to work out its height; the stretch after it takes the
    // rest of the row and pushes the count to the right edge.
    name_->setFixedWidth(200);
    cardRow->addWidget(name_, 0, Qt::AlignVCenter);
    cardRow->addStretch(1);
    cardRow->addWidget(keloLabel(QStringLiteral("x1"), 15, 400, KeloColor::text, card), 0, Qt::AlignVCenter);
    bodyColumn->addWidget(card);
    // Takes the spare height, so the card stays at the top under its heading.
    bodyColumn->addStretch(1);
    column->addWidget(body, 1);
    footer_ = new RedemptionPanelFooter(this);
    column->addWidget(footer_);
    // The back arrow and Cancel do the same: both leave the panel and drop the coupon held for it.
    connect(header_, &KeloDrawerHeader::backTapped, this, &CouponVerifyDetail::goBack);
    connect(footer_, &RedemptionPanelFooter::cancelTapped, this, &CouponVerifyDetail::goBack);
    connect(footer_, &RedemptionPanelFooter::confirmTapped, this, &CouponVerifyDetail::confirm);
}

CouponVerifyDetail::~CouponVerifyDetail() = default;

CouponVerifyConfig* CouponVerifyDetail::config() const {
    // The scope is looked up on each call: the nearest one above this widget, else the root.
    // Without either the result is null, which every caller checks.
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    return scope ? scope->read(couponVerifyConfigProvider) : nullptr;
}

void CouponVerifyDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The menu opens the panel as its key turns to it; one shown on its own
    // opens at its first showing.
    if (opened_) return redraw();
    open();
}

void CouponVerifyDetail::open() {
    CouponVerifyConfig* c = config();
    if (!c) return;
    // Set once a holder was found, so a panel shown without a scope tries again at its next
    // showing.
    opened_ = true;
    // Going back drops the holder: the next code comes in a new one.
    if (followed_ != c) {
        // Without this a late answer to the old holder would still redraw the panel.
        if (followed_) disconnect(followed_, nullptr, this, nullptr);
        followed_ = c;
        connect(c, &Notifier::changed, this, &CouponVerifyDetail::redraw);
    }
    // Draws the coupon the redemption flow already loaded, so the panel is not blank while the
    // fetch below runs.
    redraw();
    // No code is passed, so the holder loads the one it kept. The answer reaches the panel through
    // the changed signal; a failed fetch leaves the old coupon and shows the stale notice.
    c->fetch();
}

void CouponVerifyDetail::redraw() {
    CouponVerifyConfig* c = config();
    if (!c) return;
    // Everything shown is read from the holder again, so redraw can run at any time and as often
    // as needed.
    const AssistantMemberCouponVerifyDetailResp& d = c->state();
    code_->setText(d.verifyCode);
    member_->setText(d.memberMobile);
    name_->setText(d.couponName);
    stale_->setVisible(c->stale());
}

void CouponVerifyDetail::confirm() {
    CouponVerifyConfig* c = config();
    // The busy check keeps a second tap from sending another redemption while the first is
    // unanswered.
    if (!c || footer_->busy()) return;
    runConfirm(this, footer_, c->confirmVerify());
}

// Naming the provider drops the coupon holder along with the return to the goods list.
void CouponVerifyDetail::goBack() { redemptionPanelGoBack(this, couponVerifyConfigProvider); }

// ---- the points-mall order ----

namespace {

// The goods box: picture 60 × 60, name, "x 1", and the spec below the name
// (a box made without a spec has none). A new answer shows in the same box.
class MallGoodsBox : public RedemptionBox {
public:
    MallGoodsBox(const QString& thumb, bool withSpec, QWidget* parent) : RedemptionBox(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 16, 12);
        row->setSpacing(12);
        picture_ = new KeloImage({.thumb = thumb, .width = 60, .height = 60, .radius = 4}, this);
        row->addWidget(picture_, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(15, 600), KeloColor::text, this);
        name_->setObjectName(QStringLiteral("mallGoodsName"));
        texts->addWidget(name_);
        // Without a spec the pointer stays null, and setGoods and setSoldOut both check for that.
        if (withSpec) {
            spec_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, this);
            spec_->setWordWrap(true);
            // Room for two lines and 2 pixels to spare: at a line spacing of 16 the limit is 34.
            // Longer text is cut off there.
            spec_->setMaximumHeight(spec_->fontMetrics().lineSpacing() * 2 + 2);
            texts->addWidget(spec_);
        }
        texts->addStretch(1);
        row->addLayout(texts, 1);
        count_ = keloLabel(QStringLiteral("x 1"), 15, 400, KeloColor::text, this);
        row->addWidget(count_, 0, Qt::AlignTop);
    }

    void setGoods(const QString& thumb, const QString& name, const QString& spec, bool soldOut) {
        // The same picture is not fetched again.
        if (picture_->spec().thumb != thumb) picture_->setThumb(thumb);
        name_->setText(name);
        if (spec_) spec_->setText(spec);
        // shown_ forces the first pass, since grey already starts as false and goods in stock
        // would otherwise look unchanged. Later calls restyle the box just when the sold-out mark
        // flips.
        if (grey != soldOut || !shown_) setSoldOut(soldOut);
        shown_ = true;
    }

private:
    void setSoldOut(bool soldOut) {
        grey = soldOut;
        const QColor textColor = soldOut ? kSoldOutText : KeloColor::text;
        name_->setColor(textColor);
        recolor(count_, textColor);
        if (spec_) recolor(spec_, soldOut ? kSoldOutText : KeloColor::secondaryText);
        // The veil and the dark band over the picture, there only while sold out.
        delete veil_;
        // Both pointers are null while the goods are in stock, and deleting null does nothing.
        delete band_;
        if (soldOut) {
            // The veil is made before the band, so the band lies above it and keeps its full
            // contrast. Both are children of the picture and use its coordinates.
            veil_ = new QWidget(picture_);
            veil_->setGeometry(0, 0, 60, 60);
            veil_->setAttribute(Qt::WA_StyledBackground, true);
            veil_->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.5); border-radius: 4px;"));
            band_ = keloLabel(t().checkstand.goodsPanel.soldOut, 11, 500, KeloColor::white, picture_);
            band_->setObjectName(QStringLiteral("soldOutBand"));
            band_->setAlignment(Qt::AlignCenter);
            // Starts at 42 and is 18 high, so it ends at 60, the picture's lower edge.
            band_->setGeometry(0, 42, 60, 18);
            band_->setAutoFillBackground(true);
            QPalette pal = band_->palette();
            // The first byte is the alpha: 0x99 is 153 of 255, a black of 60 percent.
            pal.setColor(QPalette::Window, QColor::fromRgba(0x99000000));
            band_->setPalette(pal);
            // Children added to a parent that is already visible stay hidden until they are shown.
            veil_->show();
            band_->show();
        }
        // The new value of grey takes effect in paintEvent.
        update();
    }
    static void recolor(QLabel* label, const QColor& color) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }

    KeloImage* picture_ = nullptr;
    KeloElidedLabel* name_ = nullptr;
    QLabel* spec_ = nullptr;
    QLabel* count_ = nullptr;
    // Guarded, because the picture owns the veil and the band and can delete them with itself.
    QPointer<QWidget> veil_;
    QPointer<QLabel> band_;
    bool shown_ = false;
};

// One option value: the recommended icon, then its name.
class MallOptionButton : public KeloTapArea {
public:
    MallOptionButton(const CreditShopVerifyDetailGoodsExtraStruct& value, bool chosen, QWidget* parent)
        : KeloTapArea(parent), chosen_(chosen) {
        setObjectName(QStringLiteral("mallOption"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(4);
        const QColor color = chosen ? KeloColor::accent : KeloColor::text;
        // Any other value leaves icon_ null, which setChosen checks before it recolours.
        if (value.recommend == 1) {
            icon_ = new KeloIconView(KeloIcon::recommend1, 14, chosen ? KeloColor::accent : KeloColor::secondaryText, this);
            // The icon and the name let presses through, so a tap on either reaches the button
            // beneath.
            icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(icon_);
        }
        name_ = keloLabel(value.name, 14, 400, color, this);
        name_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name_);
        setFixedHeight(40);
        setMinimumWidth(72);
    }
    bool chosen() const { return chosen_; }
    // A pick marks the values in place, so a press on another one lands.
    void setChosen(bool chosen) {
        // A redraw calls this for every button, so those whose mark stays the same return without
        // repainting.
        if (chosen_ == chosen) return;
        chosen_ = chosen;
        if (icon_) icon_->setColor(chosen ? KeloColor::accent : KeloColor::secondaryText);
        QPalette pal = name_->palette();
        pal.setColor(QPalette::WindowText, chosen ? KeloColor::accent : KeloColor::text);
        name_->setPalette(pal);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(chosen_ ? KeloColor::accent : kBoxBorder, 1));
        p.setBrush(chosen_ ? KeloColor::accentLight : QColor(Qt::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    bool chosen_;
    KeloIconView* icon_ = nullptr;
    QLabel* name_ = nullptr;
};

// A label-value row of the order: the label and "：" right-aligned in a
// column of `labelWidth` (84, or the widest label of the rows), then the value.
class MallInfoRow : public QWidget {
public:
    MallInfoRow(const QString& label, int labelWidth, QWidget* parent) : QWidget(parent) {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        QLabel* l = keloLabel(label + QStringLiteral("："), 14, 400, KeloColor::secondaryText, this);
        // One width for all rows lines up the colons and the values behind them.
        l->setFixedWidth(labelWidth);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        h->addWidget(l, 0, Qt::AlignTop);
        value_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
        value_->setWordWrap(true);
        h->addWidget(value_, 1);
    }
    void setValue(const QString& value) { value_->setText(value); }

private:
    QLabel* value_ = nullptr;
};

}  // namespace

IntegralMallVerifyDetail::IntegralMallVerifyDetail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IntegralMallVerifyDetail"));
    fill(this, Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = panelHeader(t().checkstand.couponVerify.integralMall, this);
    column->addWidget(header_);
    column->addWidget(codeBand(code_, member_, this));
    stale_ = staleNotice(this);
    column->addWidget(stale_);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("mallBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the viewport's width, so the texts and the option buttons wrap
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    // Made without a parent, because setWidget below hands it to the scroll area. Its layout holds
    // a single content widget, which redraw makes and replaces.
    auto* holder = new QWidget;
    fill(holder, Qt::white);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(kPanelSide, 16, kPanelSide, 16);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    footer_ = new RedemptionPanelFooter(this);
    column->addWidget(footer_);
    connect(header_, &KeloDrawerHeader::backTapped, this, &IntegralMallVerifyDetail::goBack);
    connect(footer_, &RedemptionPanelFooter::cancelTapped, this, &IntegralMallVerifyDetail::goBack);
    connect(footer_, &RedemptionPanelFooter::confirmTapped, this, &IntegralMallVerifyDetail::confirm);
}

IntegralMallVerifyDetail::~IntegralMallVerifyDetail() {
    // The chosen values belong to the panel that shows them.
    if (scope_) scope_->invalidate(integralMallGoodsSelectedAttrsProvider);
}

IntegralMallConfig* IntegralMallVerifyDetail::config() const {
    // The scope is found in open() and kept, so before that this and chosen() return null, and
    // redraw, choose and confirm do nothing.
    return scope_ ? scope_->read(integralMallConfigProvider) : nullptr;
}

IntegralMallGoodsSelectedAttrs* IntegralMallVerifyDetail::chosen() const {
    return scope_ ? scope_->read(integralMallGoodsSelectedAttrsProvider) : nullptr;
}

void IntegralMallVerifyDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The menu opens the panel as its key turns to it; one shown on its own
    // opens at its first showing.
    if (!opened_) open();
}

void IntegralMallVerifyDetail::open() {
    if (!scope_) scope_ = ProviderScope::of(this);
    if (!scope_) scope_ = ProviderScope::root();
    if (!scope_) return;
    // Reached with a scope in hand; without one the next showing tries again.
    opened_ = true;
    // A panel starts with no value chosen; its own fetch sets the defaults.
    scope_->invalidate(integralMallGoodsSelectedAttrsProvider);
    // Going back drops the order holder: the next code comes in a new one.
    IntegralMallConfig* c = config();
    // Read after the old values were dropped, so this is the fresh holder that the panel has to
    // follow.
    IntegralMallGoodsSelectedAttrs* picks = chosen();
    if (followed_ != c) {
        if (followed_) disconnect(followed_, nullptr, this, nullptr);
        followed_ = c;
        connect(c, &Notifier::changed, this, &IntegralMallVerifyDetail::redraw);
    }
    // The values' holder is replaced at each opening, even when the order's holder is the same, so
    // the two are compared and connected separately.
    if (followedChoice_ != picks) {
        if (followedChoice_) disconnect(followedChoice_, nullptr, this, nullptr);
        followedChoice_ = picks;
        connect(picks, &Notifier::changed, this, &IntegralMallVerifyDetail::redraw);
    }
    // Shows the order the redemption flow already loaded; the option buttons have no mark yet,
    // since no value is chosen.
    redraw();
    // On success the holder also sets the groups' defaults, and both changes come back through
    // redraw.
    c->fetch();
}

QWidget* IntegralMallVerifyDetail::valueButton(int group, int value) const {
    // Any index outside the buttons now shown gives null instead of reading past a list.
    if (group < 0 || group >= valueButtons_.size() || value < 0 || value >= valueButtons_[group].size()) return nullptr;
    return valueButtons_[group][value];
}

void IntegralMallVerifyDetail::redraw() {
    IntegralMallConfig* c = config();
    IntegralMallGoodsSelectedAttrs* picks = chosen();
    // Both holders lead here, the order's after a fetch and the values' after a pick, so both are
    // needed before anything is drawn.
    if (!c || !picks) return;
    const CreditShopVerifyDetailResp& order = c->state();
    const auto& d = t().checkstand.couponVerify.detail;
    code_->setText(order.verifyCode);
    member_->setText(order.memberMobile);
    stale_->setVisible(c->stale());
    const bool soldOut = order.goods.stock <= 0;
    footer_->setSoldOut(soldOut);

    // The order's content is made again only when its groups (or the
    // language) changed; a refresh that brings a new stock, time or order
    // line shows in the goods boxes and rows there are and leaves the value
    // buttons, and a press on one, alone. A pick marks the buttons there are.
    const MallChosenValues& values = picks->state();
    // What the buttons show: each group's name, its values' names and marks.
    QStringList groupsShown{d.redeemGoods};
    for (const CreditShopVerifyDetailGoodsExtraList& group : order.goods.attributeList) {
        // A group 7 named Size with a recommended value 12 named Large adds "7:Size" and
        // "12:Large:1". The translated heading in front makes the list differ after a change of
        // language too.
        groupsShown << QString::number(group.id) + u':' + group.name;
        for (const auto& value : group.values)
            groupsShown << QString::number(value.id) + u':' + value.name + u':' + QString::number(value.recommend);
    }
    // A copy without the groups, turned into text, lets one string comparison tell whether
    // anything else in the order changed.
    CreditShopVerifyDetailResp rest = order;
    rest.goods.attributeList.clear();
    const QString restShown = QString::fromUtf8(json::toText(rest));
    // The order's own lines, shown in the boxes and rows there are.
    const auto showOrder = [&] {
        // The casts hold because these members are assigned in this method alone, from the boxes
        // and rows made below. The lambda must therefore not run before they exist.
        static_cast<MallGoodsBox*>(goodsBox_)->setGoods(order.goods.thumb, order.goods.name, order.goods.specName, soldOut);
        static_cast<MallGoodsBox*>(orderBox_)->setGoods(order.goodsThumb, order.goodsName, QString(), false);
        // The same sequence as infoRows_ below: purchase time, points, order number. A change to
        // one list needs the same change in the other.
        const QStringList rowValues{order.payTime, d.pointsValue(QString::number(order.payCredit)), order.orderNo};
        for (int i = 0; i < infoRows_.size(); ++i) static_cast<MallInfoRow*>(infoRows_[i])->setValue(rowValues.value(i));
    };
    // The two texts are stored on the content widget itself, so they go away with it and cannot
    // describe an older one.
    if (content_ && content_->property("mallGroups").toStringList() == groupsShown) {
        if (content_->property("mallOrder").toString() != restShown) {
            content_->setProperty("mallOrder", restShown);
            showOrder();
        }
        for (int g = 0; g < order.goods.attributeList.size() && g < valueButtons_.size(); ++g) {
            // The values can be shorter than the groups, as they are empty until the fetch
            // answers; a group without an entry shows no mark.
            const std::optional<CreditShopVerifyDetailGoodsExtraStruct> pick = g < values.size() ? values[g] : std::nullopt;
            const auto& group = order.goods.attributeList[g].values;
            // Marks are matched by id and not by position, so a group's values may share the same
            // name.
            for (int v = 0; v < group.size() && v < valueButtons_[g].size(); ++v)
                static_cast<MallOptionButton*>(valueButtons_[g][v])->setChosen(pick && pick->id == group[v].id);
        }
        return;
    }
    // Deleted later and not at once, because a redraw can start from a tap on one of the buttons
    // inside, whose handler is still running.
    if (content_) content_->deleteLater();
    // The old buttons go with the old content, so no pointer to them may stay behind.
    valueButtons_.clear();
    content_ = new QWidget;
    content_->setProperty("mallGroups", groupsShown);
    content_->setProperty("mallOrder", restShown);
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(keloLabel(d.redeemGoods, 16, 600, KeloColor::text, content_));
    goodsBox_ = new MallGoodsBox(order.goods.thumb, true, content_);
    col->addWidget(goodsBox_);
    for (int g = 0; g < order.goods.attributeList.size(); ++g) {
        const CreditShopVerifyDetailGoodsExtraList& group = order.goods.attributeList[g];
        col->addSpacing(4);
        col->addWidget(keloLabel(group.name, 14, 600, KeloColor::text, content_));
        auto* wrap = new QWidget(content_);
        auto* flow = new KeloFlowLayout(wrap, 12, 12);
        QList<QWidget*> buttons;
        const std::optional<CreditShopVerifyDetailGoodsExtraStruct> pick = g < values.size() ? values[g] : std::nullopt;
        for (const auto& value : group.values) {
            auto* b = new MallOptionButton(value, pick && pick->id == value.id, wrap);
            // The ids are copied because the button can outlive the order it was made from: a
            // refresh with the same groups replaces the order and keeps the buttons.
            const qint64 groupId = group.id, valueId = value.id;
            connect(b, &KeloTapArea::tapped, this, [this, groupId, valueId] { choose(groupId, valueId); });
            flow->addWidget(b);
            buttons << b;
        }
        // Added even for a group without values, so that an index into this list stays the group's
        // index.
        valueButtons_ << buttons;
        col->addWidget(wrap);
    }
    col->addSpacing(4);
    col->addWidget(new DashedLine(content_));
    col->addSpacing(4);
    col->addWidget(keloLabel(d.orderDetail, 16, 600, KeloColor::text, content_));
    orderBox_ = new MallGoodsBox(order.goodsThumb, false, content_);
    col->addWidget(orderBox_);
    const QFontMetrics labels(KeloTheme::font(14));
    // At least 84, or the widest label with its colon and 2 pixels to spare: one that measures 96
    // makes the column 98 wide. Longer translations are thus not cut.
    int labelWidth = 84;
    for (const QString& l : {d.purchaseTime, d.redeemPoints, d.orderNo})
        labelWidth = qMax(labelWidth, labels.horizontalAdvance(l + QStringLiteral("：")) + 2);
    infoRows_ = {new MallInfoRow(d.purchaseTime, labelWidth, content_), new MallInfoRow(d.redeemPoints, labelWidth, content_),
                 new MallInfoRow(d.orderNo, labelWidth, content_)};
    for (QWidget* row : infoRows_) col->addWidget(row);
    // Boxes and rows were made without texts; this fills them, now that all of them exist.
    showOrder();
    col->addStretch(1);
    // The layout gives the content its parent; until here nothing owned it.
    body_->addWidget(content_);
}

void IntegralMallVerifyDetail::choose(qint64 groupId, qint64 valueId) {
    IntegralMallConfig* c = config();
    IntegralMallGoodsSelectedAttrs* picks = chosen();
    if (!c || !picks) return;
    // The groups come from the order held now, and the tap's ids are looked up in them, so an id
    // that is no longer there changes nothing.
    const auto& groups = c->state().goods.attributeList;
    // Before the panel's refresh answered (or after it failed) the groups
    // start from their defaults, so one tap never leaves the others empty.
    MallChosenValues values = picks->state();
    // With two groups and no values yet, both get their defaults first and the tap then replaces
    // one of them. This also keeps values[g] below within the list.
    if (values.size() != groups.size()) values = IntegralMallConfig::defaultChoices(c->state());
    for (int g = 0; g < groups.size(); ++g) {
        if (groups[g].id != groupId) continue;
        for (const auto& value : groups[g].values)
            if (value.id == valueId) values[g] = value;
    }
    // Nothing is repainted here; the holder's changed signal runs redraw, which marks the buttons.
    picks->set(values);
}

void IntegralMallVerifyDetail::confirm() {
    IntegralMallConfig* c = config();
    IntegralMallGoodsSelectedAttrs* picks = chosen();
    // The footer shows busy and sold out by colour alone, so this is where a tap in either state
    // is stopped.
    if (!c || !picks || footer_->busy() || c->state().goods.stock <= 0) return;
    // The holder reads the chosen values while it builds the request, so a pick made after this
    // does not alter what was sent.
    runConfirm(this, footer_, c->confirmVerify());
}

// Drops the order's holder; the chosen values are dropped apart from it, by the destructor or at
// the next opening.
void IntegralMallVerifyDetail::goBack() { redemptionPanelGoBack(this, integralMallConfigProvider); }

}  // namespace kelo

#include "moc_redemption_panels.cpp"
