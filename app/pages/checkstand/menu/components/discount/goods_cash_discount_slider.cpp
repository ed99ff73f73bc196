/*
 * Fills a horizontally scrolled row with discount buttons and updates it in place whenever the
 * offer or the chosen id changes. The constructor lays out the frame (left arrow, scroll area,
 * right arrow) and ends with setOffer, which each later change goes through too. That call filters
 * the offer by time, keys the buttons by discount id, sizes and marks them, and decides about the
 * arrows from their summed widths. A tap travels from the button through a lambda to onTap_ and
 * changes nothing here: the mark moves only once setOffer is called with another id.
 */
#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"

#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace kelo {

namespace {

// The check mark over a chosen discount's top-right corner.
class ChosenMark : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        // Loaded at the first paint and shared by every mark after that.
        static const QPixmap mark(QStringLiteral(":/assets/images/discount/select.png"));
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), mark);
    }
};

}  // namespace

GoodsCashDiscountSlider::GoodsCashDiscountSlider(const QList<StoreCashierDiscountItem>& discounts,
                                                 std::optional<qint64> chosenId, TapFn onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("goodsCashDiscountSlider"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    content_ = new QWidget;
    row_ = new QHBoxLayout(content_);
    row_->setSpacing(8);
    row_->addStretch();
    buttons_ = new KeloKeyedChildren(row_, this);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("goodsCashDiscountScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of content_, which was made without a parent. Resizing the
    // content to the viewport is not switched on, so the row keeps its own width, set at the end
    // of setOffer.
    scroll_->setWidget(content_);
    keloTouchScroll(scroll_);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* left = new CashDiscountRowArrow(true, 64, this);
    left->setObjectName(QStringLiteral("goodsDiscountLeft"));
    connect(left, &KeloTapArea::tapped, this, [this] { scrollBy(-360); });
    left_ = left;
    outer->addWidget(left_);
    outer->addWidget(scroll_, 1);
    auto* right = new CashDiscountRowArrow(false, 64, this);
    right->setObjectName(QStringLiteral("goodsDiscountRight"));
    connect(right, &KeloTapArea::tapped, this, [this] { scrollBy(360); });
    right_ = right;
    outer->addWidget(right_);
    // Must stay last: setOffer uses the row, its content and both arrows.
    setOffer(discounts, chosenId);
}

void GoodsCashDiscountSlider::setOffer(const QList<StoreCashierDiscountItem>& discounts, std::optional<qint64> chosenId) {
    // The dialog offers the discounts valid now; the shared builder makes a
    // button of those alone.
    discounts_.clear();
    for (const StoreCashierDiscountItem& d : discounts)
        if (checkDiscountTimeValid(d)) discounts_ << d;
    chosenId_ = chosenId;
    setVisible(!discounts_.isEmpty());
    setFixedHeight(discounts_.isEmpty() ? 0 : 64);

    ProviderScope* scope = ProviderScope::of(this) ? ProviderScope::of(this) : ProviderScope::root();
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    QStringList keys;
    for (const StoreCashierDiscountItem& d : discounts_) keys << QString::number(d.id);
    // The buttons hold this callback, so it goes through a guarded pointer and does nothing once
    // the row is gone. An empty onTap_ is checked too, since calling an empty std::function
    // throws.
    QPointer<GoodsCashDiscountSlider> self(this);
    auto tapped = [self](const StoreCashierDiscountItem& d) {
        if (self && self->onTap_) self->onTap_(d);
    };
    int total = 0;
    // The chosen button is wider, padded for its mark over the top-right corner.
    auto dress = [this, &symbol, &total](CashDiscountItem* item, const StoreCashierDiscountItem& d) {
        const bool chosen = chosenId_ && *chosenId_ == d.id;
        const int width = goodsCashDiscountButtonWidth(getCashDiscountOptionName(d, symbol), chosen);
        // Starts from the button's present spec, so its text, name and colour survive the change
        // of width and padding.
        CashDiscountItemSpec spec = item->spec();
        spec.width = width;
        spec.rightPadding = chosen ? 19 : 0;
        item->setSpec(spec);
        item->setObjectName(chosen ? QStringLiteral("chosenGoodsDiscount") : QStringLiteral("goodsDiscount"));
        // The mark is made the first time a button is chosen and from then on only shown or
        // hidden, so a button never collects a second one.
        QWidget* mark = item->findChild<KeloTapArea*>(QStringLiteral("goodsDiscountCheck"));
        if (chosen && !mark) {
            auto* made = new ChosenMark(item);
            made->setObjectName(QStringLiteral("goodsDiscountCheck"));
            // A tap on the mark is a tap on its button.
            connect(made, &KeloTapArea::tapped, item, [item] { emit item->tapped(); });
            mark = made;
        }
        if (mark) {
            mark->setGeometry(width - 18, 2, 16, 16);
            mark->setVisible(chosen);
        }
        total += width;
    };
    buttons_->update(
        keys,
        [&](int i) -> QWidget* {
            const QList<CashDiscountItem*> made = singleCashDiscountBtnGet(content_, {discounts_[i]}, tapped, 44, 80);
            CashDiscountItem* item = made.value(0);
            dress(item, discounts_[i]);
            return item;
        },
        [&](QWidget* w, int i) {
            auto* item = qobject_cast<CashDiscountItem*>(w);
            // The update leaves the size alone, so dress has to follow it to fit the width to the
            // new text.
            cashDiscountBtnUpdate(item, discounts_[i]);
            dress(item, discounts_[i]);
        });
    // The total holds button widths only, without the gaps of 8 or the margins. Six buttons of 82
    // make 492 and no arrows; with one of them chosen at 101 they make 511, so a choice alone can
    // bring the arrows in.
    arrows_ = total > 495;
    left_->setVisible(arrows_);
    right_->setVisible(arrows_);
    // Margins of 10 above and below a 44 high button fill the row's 64.
    row_->setContentsMargins(arrows_ ? 0 : 24, 10, 30, 10);
    // A button made inside the shown row would wait for its layout's next
    // pass to show, and the row's width would leave it out meanwhile.
    for (QWidget* button : buttons_->children()) button->show();
    content_->adjustSize();
}

void GoodsCashDiscountSlider::scrollBy(int dx) { cashDiscountRowScroll(scroll_, dx); }

}  // namespace kelo

#include "moc_goods_cash_discount_slider.cpp"
