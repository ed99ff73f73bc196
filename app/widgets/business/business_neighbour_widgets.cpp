/*
 * Draws a small coloured chip and runs a category picker dialog. The picker keeps its ticks as a
 * list of ids, seeded from the spec and edited by the checkboxes, whose rows are built at the
 * first show. Confirming reads the category list from the provider again, keeps the ticked ones,
 * closes the dialog and then hands ids and joined names to the callback.
 */
#include "widgets/business/business_neighbour_widgets.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "widgets/business/state/neighbours.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo::standin {

namespace {

constexpr int kTagHeight = 18;
constexpr int kTagMinWidth = 40;

QFont goodsTagFont() { return KeloTheme::font(11); }

}  // namespace

GoodsTag::GoodsTag(const QString& text, const QString& kind, QWidget* parent)
    : QWidget(parent), text_(text), kind_(kind) {
    setObjectName(QStringLiteral("GoodsTag"));
    // The 8 extra pixels leave 4 on each side of the centred text: a 50-pixel text gives a chip of
    // 58, while a 20-pixel one gives 28 and is raised to 40.
    setFixedSize(std::max(kTagMinWidth, keloTextWidth(goodsTagFont(), text) + 8), kTagHeight);
}

QColor GoodsTag::textColor(const QString& kind) {
    if (kind == u"store") return QColor(0x00, 0xA8, 0x70);
    if (kind == u"timePrice") return QColor(0x47, 0x87, 0xF0);
    if (kind == u"spec") return KeloColor::accent;
    return QColor(0xED, 0x7B, 0x2F);
}

QColor GoodsTag::fillColor(const QString& kind) {
    // The fill is the text colour at a tenth of full opacity, so a new kind needs its colour only
    // in textColor().
    QColor fill = textColor(kind);
    fill.setAlphaF(0.1f);
    return fill;
}

void GoodsTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor(kind_));
    p.drawRoundedRect(QRectF(rect()), 2, 2);
    p.setFont(goodsTagFont());
    p.setPen(textColor(kind_));
    p.drawText(rect(), Qt::AlignCenter, text_);
}

// chosen_ is copied from spec_ and not from the parameter, which has been moved from by then. This
// relies on spec_ being declared before chosen_ in the class.
GoodsCateSelector::GoodsCateSelector(GoodsCateSelectorSpec spec, QWidget* parent)
    : KeloDialogLayout(480, 480, nullptr, parent), spec_(std::move(spec)), chosen_(spec_.selectedIds) {
    setObjectName(QStringLiteral("GoodsCateSelector"));
    setPadding(QMargins());
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = t().goods.storeGoods.category.selector.title});
    layout->addWidget(header);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget;
    new QVBoxLayout(list_);
    list_->layout()->setContentsMargins(20, 0, 20, 0);
    area->setWidget(list_);
    keloTouchScroll(area);
    layout->addWidget(area, 1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    footer->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(footer);
    setChild(column);
    bindTexts(this, [header](const Translations& tr) { header->setTitle(tr.goods.storeGoods.category.selector.title); });
}

void GoodsCateSelector::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // rebuild() looks up the provider scope from this widget, so it waits for the first show.
    // Later shows keep the rows and the ticks.
    if (built_) return;
    built_ = true;
    rebuild();
}

void GoodsCateSelector::rebuild() {
    auto* layout = static_cast<QVBoxLayout*>(list_->layout());
    // takeAt() gives up ownership of the layout item, so it is deleted here. The row goes through
    // deleteLater(), which keeps it valid until pending event handling has returned.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    boxes_.clear();
    ProviderScope* scope = ProviderScope::of(this);
    const QList<GoodsCategoryChoice> choices =
        scope ? scope->read(goodsCategoryChoicesProvider)->state() : QList<GoodsCategoryChoice>{};
    for (const GoodsCategoryChoice& c : choices) {
        auto* row = new QWidget;
        row->setFixedHeight(44);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* box = new KeloCheckbox({.checked = chosen_.contains(c.id)}, row);
        line->addWidget(box);
        line->addWidget(keloLabel(c.name, 14, 400, KeloColor::text, row), 1);
        const qint64 id = c.id;
        connect(box, &KeloCheckbox::changed, this, [this, box, id](bool on) {
            // Removing before adding keeps each id in the list at most once, even if the same
            // state is reported twice.
            chosen_.removeAll(id);
            if (on) chosen_ << id;
            box->setChecked(on);
        });
        boxes_ << box;
        layout->addWidget(row);
    }
    layout->addStretch(1);
}

void GoodsCateSelector::confirm() {
    ProviderScope* scope = ProviderScope::of(this);
    const QList<GoodsCategoryChoice> choices =
        scope ? scope->read(goodsCategoryChoicesProvider)->state() : QList<GoodsCategoryChoice>{};
    QList<qint64> ids;
    QStringList names;
    for (const GoodsCategoryChoice& c : choices) {
        // The result follows the order of the category list, not that of ticking: with categories
        // 1, 2, 3 and ticks made as 3, 1 the callback gets 1, 3. A ticked id that the list does
        // not contain drops out.
        if (!chosen_.contains(c.id)) continue;
        ids << c.id;
        names << c.name;
    }
    // The callback and the names are taken into locals before the pop, so the call after it reads
    // nothing from a dialog that is already closing.
    const auto done = spec_.onConfirm;
    const QString joined = names.join(t().goods.storeGoods.category.selector.selectedSeparator);
    KeloNavigator::pop(this);
    if (done) done(ids, joined);
}

}  // namespace kelo::standin
