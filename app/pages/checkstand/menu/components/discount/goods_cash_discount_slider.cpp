#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"

#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace kelo {

namespace {

// The check mark over a chosen discount's top-right corner.
class ChosenMark : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        static const QPixmap mark(QStringLiteral(":/assets/images/discount/select.png"));
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), mark);
    }
};

}  // namespace

GoodsCashDiscountSlider::GoodsCashDiscountSlider(const QList<StoreCashierDiscountItem>& discounts,
                                                 std::optional<qint64> chosenId, TapFn onTap, QWidget* parent)
    : QWidget(parent), discounts_(discounts), chosenId_(chosenId), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("goodsCashDiscountSlider"));
    if (discounts_.isEmpty()) {
        setFixedHeight(0);
        hide();
        return;
    }
    setFixedHeight(64);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    ProviderScope* scope = ProviderScope::of(parent) ? ProviderScope::of(parent) : ProviderScope::root();
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setSpacing(8);
    int total = 0;
    for (const StoreCashierDiscountItem& d : discounts_) {
        const bool chosen = chosenId_ && *chosenId_ == d.id;
        const QString text = getCashDiscountOptionName(d, symbol);
        const int width = goodsCashDiscountButtonWidth(text, chosen);
        auto* item = new CashDiscountItem({.width = width, .height = 44, .color = cashDiscountColor(d.color),
                                           .optionText = text, .name = d.name, .rightPadding = chosen ? 19 : 0},
                                          content);
        item->setObjectName(chosen ? QStringLiteral("chosenGoodsDiscount") : QStringLiteral("goodsDiscount"));
        connect(item, &KeloTapArea::tapped, this, [this, d] {
            if (onTap_) onTap_(d);
        });
        if (chosen) {
            auto* mark = new ChosenMark(item);
            mark->setObjectName(QStringLiteral("goodsDiscountCheck"));
            mark->setGeometry(width - 18, 2, 16, 16);
            connect(mark, &KeloTapArea::tapped, this, [this, d] {
                if (onTap_) onTap_(d);
            });
        }
        row->addWidget(item);
        total += width;
    }
    arrows_ = total > 495;
    row->setContentsMargins(arrows_ ? 0 : 24, 10, 30, 10);
    row->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("goodsCashDiscountScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(content);
    content->adjustSize();
    keloTouchScroll(scroll_);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (arrows_) {
        auto* left = new CashDiscountRowArrow(true, 64, this);
        left->setObjectName(QStringLiteral("goodsDiscountLeft"));
        connect(left, &KeloTapArea::tapped, this, [this] { scrollBy(-360); });
        outer->addWidget(left);
    }
    outer->addWidget(scroll_, 1);
    if (arrows_) {
        auto* right = new CashDiscountRowArrow(false, 64, this);
        right->setObjectName(QStringLiteral("goodsDiscountRight"));
        connect(right, &KeloTapArea::tapped, this, [this] { scrollBy(360); });
        outer->addWidget(right);
    }
}

void GoodsCashDiscountSlider::scrollBy(int dx) { cashDiscountRowScroll(scroll_, dx); }

}  // namespace kelo

#include "moc_goods_cash_discount_slider.cpp"
