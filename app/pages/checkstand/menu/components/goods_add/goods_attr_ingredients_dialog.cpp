#include "pages/checkstand/menu/components/goods_add/goods_attr_ingredients_dialog.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

// One item of the part: its number and option text, outlined when it is the
// item edited. Kept across picks: setItem() sets what it shows.
class AttrItemTile : public KeloTapArea {
public:
    explicit AttrItemTile(QWidget* parent) : KeloTapArea(parent) {
        setMinimumWidth(190);
        setFixedHeight(80);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(16, 12, 16, 12);
        v->setSpacing(8);
        title_ = keloLabel(QString(), 14, 700, KeloColor::text, this);
        v->addWidget(title_);
        options_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
        v->addWidget(options_);
    }
    void setItem(const QString& title, const QString& options, bool selected) {
        title_->setText(title);
        options_->setText(options);
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected_ ? KeloColor::accent : KeloColor::disabledFill, 1));
        p.setBrush(KeloColor::accentLight);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QLabel* title_;
    QLabel* options_;
    bool selected_ = false;
};

}  // namespace

GoodsAttrIngredientsDialog::GoodsAttrIngredientsDialog(ProviderScope* scope, const GoodsDetailModel& part,
                                                       Confirm onConfirm, bool validateOnOpen, QWidget* parent)
    : KeloDialogLayout(858, 590, nullptr, parent),
      scope_(scope),
      onConfirm_(std::move(onConfirm)),
      validateOnOpen_(validateOnOpen) {
    setPadding(QMargins());
    // A private copy: nothing reaches the opener's part before confirm.
    const Result<GoodsDetailModel> copied = json::copy(part);
    copy_ = copied ? *copied : part;
    if (scope_) index_ = scope_->read(goodsNotifierProvider);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new KeloDialogHeader({.title = part.name}, body));
    scroll_ = new QScrollArea(body);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    auto* inner = new QWidget;
    auto* innerCol = new QVBoxLayout(inner);
    innerCol->setContentsMargins(24, 20, 40, 20);
    innerCol->setSpacing(20);
    tileRow_ = new QWidget(inner);
    new KeloFlowLayout(tileRow_, 12, 12);
    tiles_ = new KeloKeyedChildren(tileRow_->layout(), this);
    innerCol->addWidget(tileRow_);
    options_ = new GoodsOptionsWrapper(copy_, selectedItem(), 0, inner);
    innerCol->addWidget(options_);
    innerCol->addStretch(1);
    scroll_->setWidget(inner);
    col->addWidget(scroll_, 1);
    // The footer keeps 24 to the right edge.
    auto* footerRow = new QWidget(body);
    auto* footerLayout = new QVBoxLayout(footerRow);
    footerLayout->setContentsMargins(0, 0, 24, 0);
    footerLayout->addWidget(new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, footerRow));
    col->addWidget(footerRow);
    setChild(body);
    connect(options_, &GoodsOptionsWrapper::changed, this, [this](const GoodsDetailModel& g) {
        copy_ = g;
        showTiles();
    });
    if (index_)
        connect(index_, &GoodsNotifier::goodsOptionsIndexChanged, this, [this] {
            options_->setGoods(copy_, selectedItem());
            showTiles();
        });
    showTiles();
}

int GoodsAttrIngredientsDialog::itemCount() const { return int(copy_.selectedAttrs.value_or(QList<QList<GoodsExtraStruct>>{}).size()); }

int GoodsAttrIngredientsDialog::selectedItem() const {
    const int i = index_ ? index_->goodsOptionsIndex : 0;
    return std::clamp(i, 0, std::max(0, itemCount() - 1));
}

void GoodsAttrIngredientsDialog::selectItem(int index) {
    if (index_) index_->setGoodsOptionsIndex(index);
}

QWidget* GoodsAttrIngredientsDialog::itemTile(int index) const { return tiles_->at(index); }

void GoodsAttrIngredientsDialog::showTiles() {
    QStringList keys;
    for (int i = 0; i < itemCount(); ++i) keys << QStringLiteral("item_") + QString::number(i);
    const int selected = selectedItem();
    auto show = [this, selected](QWidget* w, int i) {
        static_cast<AttrItemTile*>(w)->setItem(t().checkstand.goodsAttrDialog.goodsItem(i + 1),
                                            GoodsUtils::selectedOptStrCalculator(copy_, i).str, i == selected);
    };
    tiles_->update(
        keys,
        [this, &keys, &show](int i) {
            auto* tile = new AttrItemTile(tileRow_);
            tile->setObjectName(keys[i]);
            connect(tile, &KeloTapArea::tapped, this, [this, i] { selectItem(i); });
            show(tile, i);
            return tile;
        },
        show);
}

void GoodsAttrIngredientsDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (!validateOnOpen_) return;
    QPointer<GoodsAttrIngredientsDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->options_->validateRequiredOptions();
    });
}

void GoodsAttrIngredientsDialog::scrollToTile(int index, const std::function<void()>& then) {
    QWidget* tile = itemTile(index);
    if (!tile || !scroll_->widget()) {
        then();
        return;
    }
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int y = tile->mapTo(scroll_->widget(), QPoint(0, 0)).y() - int(scroll_->viewport()->height() * 0.08);
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(240);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(std::clamp(y, bar->minimum(), bar->maximum()));
    QPointer<GoodsAttrIngredientsDialog> self(this);
    connect(animation, &QAbstractAnimation::finished, this, [self, then] {
        if (self && self->isVisible()) then();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void GoodsAttrIngredientsDialog::confirm() {
    if (confirmed_) return;
    const std::optional<int> gap = GoodsOptionsEditor::firstInvalidGoodsOptionsIndex(copy_);
    if (!gap) {
        if (!options_->validateRequiredOptions()) return;
        confirmed_ = true;
        if (onConfirm_) onConfirm_(copy_);
        KeloNavigator::pop(this);
        return;
    }
    selectItem(*gap);
    QPointer<GoodsAttrIngredientsDialog> self(this);
    const int item = *gap;
    QTimer::singleShot(0, this, [self, item] {
        if (!self || !self->isVisible()) return;
        self->scrollToTile(item, [self] {
            if (self) self->options_->validateRequiredOptions();
        });
    });
}

}  // namespace kelo

#include "moc_goods_attr_ingredients_dialog.cpp"
