#include "pages/goods/manage/widgets/goods_booking_stock_dialog.h"

#include "i18n/translations.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;
using namespace goods;

namespace {

constexpr int kBookingBodyWidth = 652;
constexpr int kDateCellWidth = 129;
// The largest stock a whole-number input takes; beyond it the input holds at it.
constexpr qint64 kBookingStockMax = 999999999;

// A date cell: the date on a light band (50 high), the stock below (60 high).
class BookingDateCell : public KeloTapArea {
public:
    BookingDateCell(const QString& date, const QString& stock, bool editable, QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"bookingDateCell"_s);
        setFixedSize(kDateCellWidth, 110);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(0);
        auto* top = keloLabel(date, 14, 600, KeloColor::text, this);
        top->setFixedHeight(49);
        top->setAlignment(Qt::AlignCenter);
        column->addWidget(top);
        auto* bottom = new QWidget(this);
        bottom->setFixedHeight(59);
        auto* row = new QHBoxLayout(bottom);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(4);
        row->addStretch(1);
        stock_ = keloLabel(stock, 14, 400, KeloColor::text, bottom);
        row->addWidget(stock_);
        if (editable) row->addWidget(new KeloIconView(KeloIcon::edit, 14, KeloColor::secondaryText, bottom));
        row->addStretch(1);
        column->addWidget(bottom);
    }
    void setStock(const QString& stock) {
        if (stock_->text() != stock) stock_->setText(stock);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 50), KeloColor::pageGrey);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        p.drawLine(QPointF(0, 50.5), QPointF(width(), 50.5));
    }

private:
    QLabel* stock_ = nullptr;
};

// The light box of a view's tip.
class BookingTipBox : public QWidget {
public:
    BookingTipBox(const QString& text, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(new KeloParagraph(text, KeloTheme::font(12), KeloColor::message, 18, this), 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        KeloTheme::fillRounded(p, QRectF(rect()), 4, KeloColor::accentLight);
    }
};

// A blue link of the goods card.
KeloTapArea* bookingLink(const QString& text, QWidget* parent) {
    auto* link = new KeloTapArea(parent);
    link->setObjectName(u"bookingStockLink"_s);
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(keloLabel(text, 14, 400, KeloColor::accent, link));
    link->setMinimumHeight(44);
    return link;
}

QLabel* bookingHeading(const QString& text, QWidget* parent) {
    auto* l = keloLabel(text, 14, 600, KeloColor::text, parent);
    l->setFixedHeight(38);
    return l;
}

QString bookingStockShown(const GoodsStoreGoodsStockData& r) {
    return r.stockType != 0 ? numberText(r.stock) : t().goods.bookingStock.unlimitedDisplay;
}

}  // namespace

QList<GoodsBookingStockStruct> bookingBatchApplied(QList<GoodsBookingStockStruct> groups, const QList<qint64>& specIds,
                                                   const EditStockModel& edit) {
    const qint64 n = edit.number.value_or(0);
    for (GoodsBookingStockStruct& g : groups) {
        if (!specIds.contains(g.specId)) continue;
        for (GoodsStoreGoodsStockData& r : g.bookingDate) {
            if (edit.noLimit == 1) {
                r.stockType = 0;
                continue;
            }
            const qint64 now = r.stock.toInt();
            r.stockType = 1;
            r.stock = edit.mode == 0 ? now + n : edit.mode == 1 ? (now <= n ? 0 : now - n) : n;
        }
    }
    return groups;
}

DialogGoodsBookingStockEditor::DialogGoodsBookingStockEditor(GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                                             QList<GoodsBookingStockStruct> groups, bool permitted,
                                                             QWidget* parent)
    : KeloAlertCustom({.title = t().goods.bookingStock.title, .height = 545, .width = 692},
                      {.onCancel = [this] { cancel(); }, .onConfirm = [this] { confirm(); }}, parent),
      goods_(goods),
      args_(args),
      groups_(std::move(groups)),
      permitted_(permitted) {
    setObjectName(u"DialogGoodsBookingStockEditor"_s);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(12);
    scroll->setWidget(body_);
    // The body takes all between the title row (64) and the footer (58).
    scroll->setMinimumHeight(545 - 64 - 58);
    setContentWidget(scroll);
    rebuild();
}

int DialogGoodsBookingStockEditor::specButtonWidth(const QString& name) {
    int width = 40;
    for (QChar c : name) width += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 14 : 7;
    return width;
}

DialogGoodsBookingStockEditor::View DialogGoodsBookingStockEditor::view() const {
    if (initial_) return View::initialStock;
    if (batch_) return View::batch;
    if (dateIndex_ >= 0) return View::date;
    return View::overview;
}

qint64 DialogGoodsBookingStockEditor::storeId() const { return goods_ ? goods_->storeId : 0; }

QString DialogGoodsBookingStockEditor::formShape() const {
    // What the form's widgets are: a change of anything else is shown in them.
    QStringList shape{QString::number(int(view())), QString::number(permitted_), QString::number(needsReload_),
                      QString::number(args_.hasSpec)};
    for (const GoodsBookingStockStruct& g : groups_) shape << QString::number(g.specId) + u':' + g.name;
    switch (view()) {
    case View::overview: break;
    case View::date: shape << QString::number(specIndex_) << QString::number(dateIndex_); break;
    case View::batch: shape << QString::number(edit_.noLimit) << QString::number(edit_.mode); break;
    case View::initialStock: break;
    }
    return shape.join(u'|');
}

void DialogGoodsBookingStockEditor::rebuild() {
    // A reload may bring fewer specs than the index pointed at.
    if (specIndex_ >= groups_.size()) specIndex_ = 0;
    const QString shape = formShape();
    if (shape == shape_) {
        // The same form: what changed shows in the widgets there are, so a
        // field being typed in keeps its focus, its text and its cursor.
        showInPlace();
        return;
    }
    shape_ = shape;
    auto* column = static_cast<QVBoxLayout*>(body_->layout());
    while (QLayoutItem* item = column->takeAt(0)) delete item;
    // Rows laid out in nested layouts own no layout item of their own: their
    // widgets are the body's children all the same, and would stay drawn
    // over the next view if only the column's own widgets went.
    for (QWidget* w : body_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->deleteLater();
    }
    specButtons_.clear();
    dateCells_.clear();
    links_.clear();
    typeChoices_.clear();
    input_ = nullptr;
    dateGrid_ = nullptr;
    addCard(column);
    switch (view()) {
    case View::overview: addOverview(column); break;
    case View::date: addDateView(column); break;
    case View::batch: addBatchView(column); break;
    case View::initialStock: addInitialStockView(column); break;
    }
    column->addStretch(1);
    const bool editing = view() != View::overview;
    footer()->cancelButton()->setVisible(editing);
    footer()->confirmButton()->setVisible(editing);
}

void DialogGoodsBookingStockEditor::showInPlace() {
    const bool batch = view() == View::batch;
    for (int i = 0; i < specButtons_.size() && i < groups_.size(); ++i) {
        const bool chosen = batch ? selectedSpecIds_.contains(groups_[i].specId) : i == specIndex_;
        const KeloButtonType type = chosen ? KeloButtonType::primary : KeloButtonType::outline;
        if (specButtons_[i]->spec().type == type) continue;
        KeloButtonSpec spec = specButtons_[i]->spec();
        spec.type = type;
        specButtons_[i]->setSpec(spec);
    }
    if (view() == View::overview && dateGrid_) fillDateGrid();
    const qint64 type = view() == View::date ? dateStockType_ : view() == View::initialStock ? initialType_ : -1;
    if (type >= 0) {
        for (QWidget* choices : std::as_const(typeChoices_)) goodsRadioChoose(choices, type);
        if (input_) {
            input_->setEnabled(type != 0);
            input_->setReadOnly(type == 0);
        }
    }
}

void DialogGoodsBookingStockEditor::fillDateGrid() {
    auto* cells = static_cast<QGridLayout*>(dateGrid_->layout());
    const QList<GoodsStoreGoodsStockData>& records = groups_[specIndex_].bookingDate;
    // The same dates: their stock shows in the cells there are.
    bool same = shownSpec_ == specIndex_ && dateCells_.size() == records.size();
    for (int i = 0; same && i < records.size(); ++i)
        same = dateCells_[i]->property("bookingDate").toString() == records[i].bookingDate;
    if (same) {
        for (int i = 0; i < records.size(); ++i)
            static_cast<BookingDateCell*>(dateCells_[i])->setStock(bookingStockShown(records[i]));
        return;
    }
    for (KeloTapArea* cell : std::as_const(dateCells_)) {
        cells->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    dateCells_.clear();
    shownSpec_ = specIndex_;
    const int perRow = kBookingBodyWidth / kDateCellWidth;
    for (int i = 0; i < records.size(); ++i) {
        auto* cell = new BookingDateCell(records[i].bookingDate, bookingStockShown(records[i]), permitted_, dateGrid_);
        cell->setProperty("bookingDate", records[i].bookingDate);
        QPointer<DialogGoodsBookingStockEditor> self(this);
        connect(cell, &KeloTapArea::tapped, this, [self, i] {
            if (self) QMetaObject::invokeMethod(self, [self, i] { if (self) self->tapDate(i); }, Qt::QueuedConnection);
        });
        dateCells_ << cell;
        cells->addWidget(cell, i / perRow, i % perRow);
        cell->show();
    }
}

void DialogGoodsBookingStockEditor::addCard(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    auto* card = new GoodsBorderBox(body_);
    card->setFixedWidth(kBookingBodyWidth);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new KeloImage({.thumb = args_.thumb, .width = 60, .height = 60, .radius = 4, .exactSize = true}, card));
    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    auto* name = keloLabel(args_.name, 14, 700, KeloColor::text, card);
    name->setProperty("keloElides", true);
    name->setMinimumWidth(0);
    text->addWidget(name);
    ProviderScope* scope = ProviderScope::of(this);
    QString price = CurrencyFormat::formatByRef(scope, Number(args_.minPrice));
    if (args_.hasSpec) price += u" - "_s + CurrencyFormat::formatByRef(scope, Number(args_.maxPrice));
    auto* priceLine = new QHBoxLayout;
    priceLine->setSpacing(0);
    priceLine->addWidget(keloLabel(b.priceLabelWithColon, 14, 400, KeloColor::secondaryText, card));
    priceLine->addWidget(keloLabel(price, 14, 400, KeloColor::danger, card));
    priceLine->addStretch(1);
    text->addLayout(priceLine);
    row->addLayout(text, 1);
    if (view() == View::overview && permitted_) {
        QPointer<DialogGoodsBookingStockEditor> self(this);
        auto addLink = [&](const QString& label, void (DialogGoodsBookingStockEditor::*action)()) {
            KeloTapArea* link = bookingLink(label, card);
            connect(link, &KeloTapArea::tapped, this, [self, action] {
                if (self) QMetaObject::invokeMethod(self, [self, action] { if (self) ((*self).*action)(); }, Qt::QueuedConnection);
            });
            links_ << link;
            row->addWidget(link);
        };
        if (needsReload_) {
            addLink(b.refreshStockRetry, &DialogGoodsBookingStockEditor::reloadStock);
        } else {
            addLink(b.batchEditCurrentStock, &DialogGoodsBookingStockEditor::startBatch);
            addLink(b.initialStock, &DialogGoodsBookingStockEditor::startInitialStock);
        }
    }
    column->addWidget(card);
}

void DialogGoodsBookingStockEditor::addSpecButtons(QVBoxLayout* column) {
    if (!args_.hasSpec) return;
    column->addWidget(bookingHeading(t().goods.bookingStock.selectSpec, body_));
    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedSize(kBookingBodyWidth, 38);
    keloTouchScroll(scroll);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool batch = view() == View::batch;
    for (int i = 0; i < groups_.size(); ++i) {
        const GoodsBookingStockStruct& g = groups_[i];
        const bool chosen = batch ? selectedSpecIds_.contains(g.specId) : i == specIndex_;
        auto* button = new KeloButton({.type = chosen ? KeloButtonType::primary : KeloButtonType::outline,
                                       .text = g.name,
                                       .size = {specButtonWidth(g.name), 38},
                                       .fontSize = 14},
                                      strip);
        button->setObjectName(u"bookingSpecButton"_s);
        QPointer<DialogGoodsBookingStockEditor> self(this);
        connect(button, &KeloTapArea::tapped, this, [self, i] {
            if (self) QMetaObject::invokeMethod(self, [self, i] { if (self) self->tapSpec(i); }, Qt::QueuedConnection);
        });
        specButtons_ << button;
        row->addWidget(button);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    column->addWidget(scroll);
}

void DialogGoodsBookingStockEditor::addOverview(QVBoxLayout* column) {
    addSpecButtons(column);
    column->addWidget(bookingHeading(t().goods.bookingStock.setStock, body_));
    if (groups_.isEmpty()) return;
    dateGrid_ = new QWidget(body_);
    dateGrid_->setFixedWidth(kBookingBodyWidth);
    auto* cells = new QGridLayout(dateGrid_);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(0);
    cells->setVerticalSpacing(0);
    cells->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shownSpec_ = -1;
    fillDateGrid();
    column->addWidget(dateGrid_);
}

void DialogGoodsBookingStockEditor::addNumberInput(QVBoxLayout* column, const QString& text, qint64 lowerBound,
                                                   std::optional<qint64> value, bool enabled,
                                                   std::function<void(qint64)> onNumber) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (!text.isEmpty()) {
        auto* l = keloLabel(text, 14, 400, KeloColor::text, body_);
        l->setMinimumWidth(110);
        row->addWidget(l);
    }
    input_ = new KeloFormInput({.value = value ? QString::number(*value) : QString(),
                                .size = {140, 38},
                                .keyboardType = KeloInputType::number,
                                .integerMode = true,
                                .min = Number(lowerBound),
                                .max = Number(kBookingStockMax),
                                .maxLength = 9999,
                                .readOnly = !enabled},
                               body_);
    input_->setObjectName(u"bookingStockInput"_s);
    input_->setEnabled(enabled);
    connect(input_, &KeloFormInput::changed, this, [onNumber](const QString& v) { onNumber(v.toLongLong()); });
    row->addWidget(input_);
    row->addStretch(1);
    column->addLayout(row);
}

void DialogGoodsBookingStockEditor::addDateView(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    const GoodsStoreGoodsStockData& r = groups_[specIndex_].bookingDate[dateIndex_];
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(12);
    auto* dateLabel = bookingHeading(b.date, body_);
    dateLabel->setMinimumWidth(110);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(keloLabel(r.bookingDate, 14, 400, KeloColor::text, body_));
    dateRow->addStretch(1);
    column->addLayout(dateRow);
    column->addWidget(bookingHeading(b.stockSetTo, body_));
    QPointer<DialogGoodsBookingStockEditor> self(this);
    addTypeChoices(column, dateStockType_, [self](qint64 v) { if (self) self->chooseDateStockType(v); }, edit_.number,
                   [self](qint64 n) { if (self) self->edit_.number = n; });
}

void DialogGoodsBookingStockEditor::addTypeChoices(QVBoxLayout* column, qint64 type, std::function<void(qint64)> pick,
                                                   std::optional<qint64> value, std::function<void(qint64)> onNumber) {
    const auto& b = t().goods.bookingStock;
    auto* unlimited = new QHBoxLayout;
    unlimited->setSpacing(12);
    typeChoices_ << goodsRadioChoices({{b.unlimited, 0}}, type, pick, body_);
    unlimited->addWidget(typeChoices_.last());
    auto* tip = keloLabel(b.unlimitedTip, 12, 400, KeloColor::secondaryText, body_);
    tip->setWordWrap(true);
    unlimited->addWidget(tip, 1);
    column->addLayout(unlimited);
    auto* custom = new QHBoxLayout;
    custom->setSpacing(12);
    typeChoices_ << goodsRadioChoices({{b.custom, 1}}, type, pick, body_);
    custom->addWidget(typeChoices_.last());
    auto* inputBox = new QVBoxLayout;
    addNumberInput(inputBox, {}, 0, value, type != 0, std::move(onNumber));
    custom->addLayout(inputBox);
    custom->addStretch(1);
    column->addLayout(custom);
}

void DialogGoodsBookingStockEditor::addBatchView(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    column->addWidget(new BookingTipBox(b.batchAdjustCurrentStockTip, body_));
    addSpecButtons(column);
    QPointer<DialogGoodsBookingStockEditor> self(this);
    auto labelled = [&](const QString& text, QWidget* field) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* l = keloLabel(text, 14, 400, KeloColor::text, body_);
        l->setMinimumWidth(110);
        l->setMinimumHeight(38);
        row->addWidget(l);
        row->addWidget(field);
        row->addStretch(1);
        column->addLayout(row);
    };
    labelled(b.noLimitStock, goodsRadioChoices({{b.turnOff, 0}, {b.turnOn, 1}}, edit_.noLimit,
                                               [self](qint64 v) { if (self) self->chooseNoLimit(v); }, body_));
    if (edit_.noLimit != 0) return;
    labelled(b.adjustMode, goodsRadioChoices({{b.increase, 0}, {b.decrease, 1}, {b.setTo, 2}}, edit_.mode,
                                             [self](qint64 v) { if (self) self->chooseMode(v); }, body_));
    const QString kind = edit_.mode == 0 ? b.dailyStockIncrease : edit_.mode == 1 ? b.dailyStockDecrease : b.remainingStockSetTo;
    addNumberInput(column, kind, edit_.mode == 2 ? 0 : 1, edit_.number, true, [self](qint64 n) {
        if (self) self->edit_.number = n;
    });
}

void DialogGoodsBookingStockEditor::addInitialStockView(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    column->addWidget(new BookingTipBox(b.initialStockTip, body_));
    column->addWidget(bookingHeading(b.initialStock, body_));
    QPointer<DialogGoodsBookingStockEditor> self(this);
    addTypeChoices(column, initialType_, [self](qint64 v) { if (self) self->chooseInitialStockType(v); }, initialStock_,
                   [self](qint64 n) { if (self) self->initialStock_ = n; });
    input_->setObjectName(u"bookingInitialStockInput"_s);
}

// ---- taps

void DialogGoodsBookingStockEditor::tapSpec(int index) {
    if (index < 0 || index >= groups_.size()) return;
    if (view() == View::batch) {
        const qint64 id = groups_[index].specId;
        if (selectedSpecIds_.contains(id)) {
            if (selectedSpecIds_.size() > 1) selectedSpecIds_.removeAll(id);  // the last stays chosen
        } else {
            selectedSpecIds_ << id;
        }
    } else {
        specIndex_ = index;
    }
    rebuild();
}

void DialogGoodsBookingStockEditor::tapDate(int index) {
    if (!permitted_ || busy_ || groups_.isEmpty()) return;
    if (needsReload_) {
        KeloNavigator::showToast(this, t().goods.bookingStock.stockRefreshFailureTip);
        return;
    }
    const QList<GoodsStoreGoodsStockData>& records = groups_[specIndex_].bookingDate;
    if (index < 0 || index >= records.size()) return;
    dateIndex_ = index;
    edit_ = EditStockModel{.mode = 2};
    dateStockType_ = records[index].stockType;
    rebuild();
}

void DialogGoodsBookingStockEditor::startBatch() {
    if (!permitted_) return;
    batch_ = true;
    initial_ = false;
    edit_ = EditStockModel{};
    selectedSpecIds_.clear();
    for (const GoodsBookingStockStruct& g : groups_) selectedSpecIds_ << g.specId;
    rebuild();
}

void DialogGoodsBookingStockEditor::startInitialStock() {
    if (!permitted_ || !goods_) return;
    QPointer<DialogGoodsBookingStockEditor> self(this);
    goods_->api()
        .goodsBookingInitialStockGet({args_.goodsId, storeId()})
        .then(this, [self](const Result<GoodsBookingInitialStockInterface>& r) {
            if (!self || !r || r->code != 0 || !r->data) return;
            const GoodsBookingInitialStockData& d = *r->data;
            self->initialType_ = d.bookingStockType;
            self->initialStock_ = d.bookingStockType == 1 ? std::optional<qint64>(d.bookingInitialStock) : std::nullopt;
            self->refillNextDay_ = d.bookingIsFullOfNextDay;
            self->initial_ = true;
            self->rebuild();
        });
}

void DialogGoodsBookingStockEditor::reloadStock() {
    if (busy_) return;
    busy_ = true;
    refreshStockGrid();
}

void DialogGoodsBookingStockEditor::chooseNoLimit(qint64 on) {
    edit_.noLimit = on;
    if (on == 0) edit_.number.reset();
    rebuild();
}

void DialogGoodsBookingStockEditor::chooseMode(qint64 mode) {
    edit_.mode = mode;
    if (mode == 1) edit_.number.reset();
    rebuild();
}

void DialogGoodsBookingStockEditor::chooseDateStockType(qint64 type) {
    dateStockType_ = type;
    rebuild();
}

void DialogGoodsBookingStockEditor::chooseInitialStockType(qint64 type) {
    initialType_ = type;
    rebuild();
}

void DialogGoodsBookingStockEditor::cancel() {
    if (busy_ || needsReload_) return;
    if (initial_) {
        initial_ = false;
    } else {
        dateIndex_ = -1;
        batch_ = false;
    }
    rebuild();
}

void DialogGoodsBookingStockEditor::confirm() {
    const auto& b = t().goods.bookingStock;
    if (view() == View::overview || !goods_) return;
    if (view() == View::initialStock) {
        if (initialType_ == 1 && !initialStock_) {
            KeloNavigator::showToast(this, b.enterInitialStock);
            return;
        }
        if (busy_) return;
        busy_ = true;
        GoodsSetBookingInitialStockReq req;
        req.bookingInitialStock = initialType_ == 1 ? *initialStock_ : 0;
        req.bookingIsFullOfNextDay = refillNextDay_;
        req.bookingStockType = initialType_;
        req.goodsIds = {args_.goodsId};
        req.storeId = storeId();
        QPointer<DialogGoodsBookingStockEditor> self(this);
        goods_->api().goodsBookingInitialStockBatchUpdate(req).then(this, [self](const Result<BaseApiModel>& r) {
            if (!self) return;
            if (!r || r->code != 0) {
                self->busy_ = false;
                self->rebuild();
                return;
            }
            KeloNavigator::showToast(self, t().goods.shared.dialogs.operationSuccess);
            self->initial_ = false;
            self->dateIndex_ = -1;
            self->batch_ = false;
            self->dateStockType_ = 1;
            self->needsReload_ = true;
            self->rebuild();
            self->refreshStockGrid();
        });
        return;
    }
    if (busy_ || saving_) return;
    if (needsReload_) {
        KeloNavigator::showToast(this, b.stockRefreshFailureTip);
        return;
    }
    const bool checks = view() == View::batch ? edit_.noLimit == 0 : dateStockType_ != 0;
    if (checks) {
        const bool lowerOne = view() == View::batch && edit_.mode != 2;
        if (!edit_.number || (lowerOne && *edit_.number < 1)) {
            KeloNavigator::showToast(this, b.enterStock);
            return;
        }
    }
    QList<GoodsBookingStockStruct> edited;
    if (view() == View::batch) {
        edited = bookingBatchApplied(groups_, selectedSpecIds_, edit_);
    } else {
        edited = groups_;  // a copy: the shown stock stays until the save is accepted
        GoodsStoreGoodsStockData& r = edited[specIndex_].bookingDate[dateIndex_];
        r.stockType = dateStockType_;
        if (dateStockType_ == 1) r.stock = edit_.number.value_or(0);
    }
    saveStock(edited);
}

void DialogGoodsBookingStockEditor::saveStock(const QList<GoodsBookingStockStruct>& edited) {
    Json::Array specs;
    for (const GoodsBookingStockStruct& g : edited)
        for (const GoodsStoreGoodsStockData& r : g.bookingDate) specs.push_back(r.toJson());
    const Json::Object body{{u"data"_s, Json(Json::Object{{u"storeId"_s, Json(storeId())},
                                                           {u"goodsId"_s, Json(args_.goodsId)},
                                                           {u"channel"_s, Json(3)},
                                                           {u"storeSpec"_s, Json(std::move(specs))}})}};
    saving_ = true;  // one save at a time
    QPointer<DialogGoodsBookingStockEditor> self(this);
    goods_->api().goodsStockUpdate(body).then(this, [self, edited](const Result<BaseApiModel>& r) {
        if (!self) return;
        self->saving_ = false;
        if (!r || r->code != 0) return;
        self->groups_ = edited;
        self->dateIndex_ = -1;
        self->batch_ = false;
        self->rebuild();
    });
}

void DialogGoodsBookingStockEditor::refreshStockGrid(bool isRetry) {
    if (!goods_) return;
    QPointer<DialogGoodsBookingStockEditor> self(this);
    goods_->api()
        .goodsStockInfoGet({storeId(), args_.goodsId, 3})
        .then(this, [self, isRetry](const Result<StoreGoodsStockInfoInterface>& r) {
            if (!self) return;
            if (r && r->code == 0) {
                const QList<GoodsBookingStockStruct> groups =
                    groupBookingStock(r->data ? r->data->data.storeSpec : QList<GoodsStoreGoodsStockData>{});
                if (!groups.isEmpty()) {
                    self->groups_ = groups;
                    self->needsReload_ = false;
                }
            } else if (!isRetry) {
                self->refreshStockGrid(true);  // one retry at once; it finishes the work
                return;
            }
            if (self->needsReload_) KeloNavigator::showToast(self, t().goods.bookingStock.stockRefreshFailureTip);
            self->busy_ = false;
            self->rebuild();
        });
}

void openGoodsBookingStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                 const QList<GoodsBookingStockStruct>& groups) {
    if (groups.isEmpty()) return;
    auto* dialog = new DialogGoodsBookingStockEditor(goods, args, groups,
                                                     goodsPermitted(from, u"CheckstandGoodsBooking.stockChange"_s));
    KeloNavigator::showDialog(from, dialog);
}

}  // namespace kelo

#include "moc_goods_booking_stock_dialog.cpp"
