/*
 * Shows the stock of one goods item by spec and booking date, and edits it for a single date, for
 * several specs at once, or as the initial stock. The views are built once in the constructor; a
 * few flags decide which one is open, and showState() brings the widgets in line with them, so a
 * handler changes the fields first and then calls it. Date and batch edits are made on a copy of
 * the groups, sent whole, and adopted once the server accepts them. Saving the initial stock
 * instead marks the shown figures stale and fetches them again before editing goes on.
 */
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
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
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
// Five cells fit in a row of the body: 652 / 129 is 5 in whole numbers, and they take 645 of the
// 652.
constexpr int kDateCellWidth = 129;

// A date cell: the date on a light band (50 high), the stock below (60 high).
class BookingDateCell : public KeloTapArea {
public:
    BookingDateCell(const QString& date, const QString& stock, bool editable, QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"bookingDateCell"_s);
        // The heights must add up: margins of 1 at the top and bottom, 49 for the date and 59 for
        // the stock make 110. The date label then ends at 50, where the painted band ends too.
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
        // The half pixel offsets put a pen 1 wide on the centre of the pixels, so the border stays
        // inside the cell and each line covers one row or column. The divider at 50.5 falls in the
        // first row below the band.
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

// A stockType of 0 means unlimited, whatever number the record still carries, so the number is
// shown for the other types only.
QString bookingStockShown(const GoodsStoreGoodsStockData& r) {
    return r.stockType != 0 ? numberText(r.stock) : t().goods.bookingStock.unlimitedDisplay;
}

}  // namespace

// Works on its own copy of the groups and returns it, so the caller's list stays as it was. Groups
// whose spec is not in specIds pass through unchanged, and an empty specIds changes nothing. In a
// chosen group the edit reaches every date.
QList<GoodsBookingStockStruct> bookingBatchApplied(QList<GoodsBookingStockStruct> groups, const QList<qint64>& specIds,
                                                   const EditStockModel& edit) {
    // The number may be missing when the edit switches the limit off; it is not used then, and
    // confirm() asks for one in the other case.
    const qint64 n = edit.number.value_or(0);
    for (GoodsBookingStockStruct& g : groups) {
        if (!specIds.contains(g.specId)) continue;
        for (GoodsStoreGoodsStockData& r : g.bookingDate) {
            if (edit.noLimit == 1) {
                // Only the type changes here; the old number stays in the record and is sent along
                // with it.
                r.stockType = 0;
                continue;
            }
            const qint64 now = r.stock.toInt();
            r.stockType = 1;
            // Mode 0 adds, 1 takes away and stops at 0, and the remaining one sets. With a stock
            // of 5 and a number of 3 they give 8, 2 and 3; with a number of 8 the second gives 0,
            // not -3. A date that was unlimited counts from the number it still holds, as its type
            // was set to 1 just above.
            r.stock = edit.mode == 0 ? now + n : edit.mode == 1 ? (now <= n ? 0 : now - n) : n;
        }
    }
    return groups;
}

// The parts are added in the order they stand in the column, and those of a closed view are
// hidden, not removed. groups_ and permitted_ have to be set before the body runs, since
// addOverview() and addCard() decide by them what to build. showState() comes last because it
// reaches into the widgets of every part.
DialogGoodsBookingStockEditor::DialogGoodsBookingStockEditor(GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                                             QList<GoodsBookingStockStruct> groups, bool permitted,
                                                             QWidget* parent)
    : KeloAlertCustom({.height = 545, .width = 692, .titleKey = {QStringLiteral("goods.bookingStock.title")}},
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
    setContentWidget(scroll);
    addCard(column);
    batchTip_ = new BookingTipBox(t().goods.bookingStock.batchAdjustCurrentStockTip, body_);
    column->addWidget(batchTip_);
    addSpecStrip(column);
    addOverview(column);
    addDateView(column);
    addBatchView(column);
    addInitialStockView(column);
    column->addStretch(1);
    showState();
}

// Estimates the width without font metrics: 40 for the padding, 14 for a character from U+4E00 to
// U+9FA5, 7 for any other. Two such characters followed by "XL" give 40 + 28 + 14 = 82. A
// character outside the basic plane is two QChar values and so counts as 14.
int DialogGoodsBookingStockEditor::specButtonWidth(const QString& name) {
    int width = 40;
    for (QChar c : name) width += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 14 : 7;
    return width;
}

// The order of the tests is the priority of the flags: the initial stock covers a batch edit, and
// that covers a chosen date. With none of them set the overview is open, so going back means
// clearing flags, not setting one.
DialogGoodsBookingStockEditor::View DialogGoodsBookingStockEditor::view() const {
    if (initial_) return View::initialStock;
    if (batch_) return View::batch;
    if (dateIndex_ >= 0) return View::date;
    return View::overview;
}

qint64 DialogGoodsBookingStockEditor::storeId() const { return goods_ ? goods_->storeId : 0; }

// The cast holds because showSpecs() is what fills specs_, and it creates nothing but KeloButton
// there. The list is empty for goods without specs.
QList<KeloButton*> DialogGoodsBookingStockEditor::specButtons() const {
    QList<KeloButton*> out;
    for (QWidget* w : specs_->children()) out << static_cast<KeloButton*>(w);
    return out;
}

QList<KeloTapArea*> DialogGoodsBookingStockEditor::dateCells() const {
    QList<KeloTapArea*> out;
    // dates_ exists only if there were groups when the dialog was built.
    if (dates_)
        for (QWidget* w : dates_->children()) out << static_cast<KeloTapArea*>(w);
    return out;
}

// Follows the open view, and in a batch edit the mode too, since that view has two number fields
// of which one is shown. The overview has none, so callers must expect null.
KeloFormInput* DialogGoodsBookingStockEditor::numberInput() const {
    switch (view()) {
    case View::overview: return nullptr;
    case View::date: return dateChoices_.input;
    case View::batch: return edit_.mode == 2 ? batchFromZero_ : batchFromOne_;
    case View::initialStock: return initialChoices_.input;
    }
    return nullptr;
}

QList<KeloTapArea*> DialogGoodsBookingStockEditor::links() const {
    QList<KeloTapArea*> out;
    // The links are null without the permission to edit. isHidden() tells whether the link itself
    // was hidden by showState(); isVisible() would also be false while the dialog around it is not
    // on screen yet.
    for (KeloTapArea* link : {batchLink_, initialLink_, reloadLink_})
        if (link && !link->isHidden()) out << link;
    return out;
}

// No value empties the field. A field that already shows the value is left alone, so its text is
// not set a second time.
void DialogGoodsBookingStockEditor::showNumber(KeloFormInput* input, std::optional<qint64> value) {
    const QString text = value ? QString::number(*value) : QString();
    if (input && input->text() != text) input->controller()->setText(text);
}

// Repairs the indexes first, then derives everything visible from the flags. It can be called at
// any time and as often as needed, and must be called after a change to groups_, the flags or the
// choices. The indexes have to be put right before view() is asked, because a dateIndex_ reset to
// -1 turns the date view into the overview.
void DialogGoodsBookingStockEditor::showState() {
    // A reload may bring fewer specs than the index pointed at.
    if (specIndex_ >= groups_.size()) specIndex_ = 0;
    // Nor need the date being edited still be there.
    if (dateIndex_ >= 0 && (groups_.isEmpty() || dateIndex_ >= groups_[specIndex_].bookingDate.size())) dateIndex_ = -1;
    const View v = view();
    const bool overview = v == View::overview;
    // The three links are created together in addCard(), so testing one of them covers all.
    if (batchLink_) {
        batchLink_->setVisible(overview && !needsReload_);
        initialLink_->setVisible(overview && !needsReload_);
        reloadLink_->setVisible(overview && needsReload_);
    }
    batchTip_->setVisible(v == View::batch);
    // Goods without specs never show the strip; their one group is reached through specIndex_ 0.
    specPart_->setVisible(args_.hasSpec && (overview || v == View::batch));
    overview_->setVisible(overview);
    dateView_->setVisible(v == View::date);
    batchView_->setVisible(v == View::batch);
    initialView_->setVisible(v == View::initialStock);
    showSpecs();
    // The cells are brought up to date only while they can be seen. Leaving another view passes
    // through here again, so a change made meanwhile is not missed.
    if (overview) showDates();
    // Each of the two options is a radio group of its own, so both are told the chosen type; that
    // keeps them in step as if they were one group. The number field takes input only while the
    // stock is limited.
    const auto choose = [](const TypeChoices& c, qint64 type) {
        for (QWidget* choices : c.choices) goodsRadioChoose(choices, type);
        c.input->setEnabled(type != 0);
        c.input->setReadOnly(type == 0);
    };
    if (v == View::date) {
        // Both indexes are valid here: the repair above puts a date that is out of range back to
        // -1, and then the view would not be the date view.
        const GoodsStoreGoodsStockData& r = groups_[specIndex_].bookingDate[dateIndex_];
        if (dateValue_->text() != r.bookingDate) dateValue_->setText(r.bookingDate);
        choose(dateChoices_, dateStockType_);
    }
    if (v == View::initialStock) choose(initialChoices_, initialType_);
    if (v == View::batch) {
        const auto& b = t().goods.bookingStock;
        goodsRadioChoose(noLimitChoices_, edit_.noLimit);
        goodsRadioChoose(modeChoices_, edit_.mode);
        // With the limit switched off neither the mode nor the number has a meaning, so both rows
        // go.
        modeRow_->setVisible(edit_.noLimit == 0);
        numberRow_->setVisible(edit_.noLimit == 0);
        const QString kind = edit_.mode == 0   ? b.dailyStockIncrease
                             : edit_.mode == 1 ? b.dailyStockDecrease
                                               : b.remainingStockSetTo;
        if (numberKind_->text() != kind) numberKind_->setText(kind);
        // The two fields differ in their lower bound and share one row; exactly one of them shows.
        batchFromOne_->setVisible(edit_.mode != 2);
        batchFromZero_->setVisible(edit_.mode == 2);
    }
    // The overview has nothing to confirm or to go back from, so the footer buttons belong to the
    // editing views.
    footer()->cancelButton()->setVisible(!overview);
    footer()->confirmButton()->setVisible(!overview);
}

// The highlight means two things: in a batch edit all the chosen specs are lit, in the overview
// only the one whose dates are shown.
void DialogGoodsBookingStockEditor::showSpecs() {
    if (!args_.hasSpec) return;
    const bool batch = view() == View::batch;
    QStringList keys;
    // The name is part of the key because the text and width of a button are set only when it is
    // created. A spec renamed by a reload gets a new key and with it a new button; one that is
    // merely moved keeps its own.
    for (const GoodsBookingStockStruct& g : groups_) keys << QString::number(g.specId) + u':' + g.name;
    QPointer<DialogGoodsBookingStockEditor> self(this);
    const auto look = [this, batch](KeloButton* button, int i) {
        const bool chosen = batch ? selectedSpecIds_.contains(groups_[i].specId) : i == specIndex_;
        const KeloButtonType type = chosen ? KeloButtonType::primary : KeloButtonType::outline;
        // Setting the spec again is skipped when the look is already right, so a tap touches only
        // the buttons that change.
        if (button->spec().type == type) return;
        KeloButtonSpec spec = button->spec();
        spec.type = type;
        button->setSpec(spec);
    };
    specs_->update(
        keys,
        [this, self, look](int i) {
            const GoodsBookingStockStruct& g = groups_[i];
            auto* button = new KeloButton(
                {.type = KeloButtonType::outline, .text = g.name, .size = {specButtonWidth(g.name), 38}, .fontSize = 14});
            button->setObjectName(u"bookingSpecButton"_s);
            // The spec's place now: a reload may have moved it.
            connect(button, &KeloTapArea::tapped, this, [self, button] {
                if (!self) return;
                const int at = int(self->specs_->children().indexOf(button));
                // Queued, so that tapSpec() and the rebuild it leads to run after the button has
                // finished with the tap. The dialog may be gone by then, hence the second test of
                // self, and the groups may have changed, hence the range test in tapSpec().
                QMetaObject::invokeMethod(self, [self, at] { if (self) self->tapSpec(at); }, Qt::QueuedConnection);
            });
            look(button, i);
            return button;
        },
        [look](QWidget* w, int i) { look(static_cast<KeloButton*>(w), i); });
}

void DialogGoodsBookingStockEditor::showDates() {
    if (!dates_ || groups_.isEmpty()) return;
    // A reference into groups_, also held by the two callbacks handed to update(). They are good
    // for this call only; the tap handler, which lives longer, takes the cell and self instead and
    // looks up the place of the cell when tapped.
    const QList<GoodsStoreGoodsStockData>& records = groups_[specIndex_].bookingDate;
    QStringList keys;
    for (const GoodsStoreGoodsStockData& r : records) keys << r.bookingDate;
    // The cells of the dates that stay are kept: another spec or a reload
    // shows its stock in them.
    QPointer<DialogGoodsBookingStockEditor> self(this);
    dates_->update(
        keys,
        [this, self, &records](int i) {
            auto* cell = new BookingDateCell(records[i].bookingDate, bookingStockShown(records[i]), permitted_, dateGrid_);
            connect(cell, &KeloTapArea::tapped, this, [self, cell] {
                if (!self) return;
                const int at = int(self->dates_->children().indexOf(cell));
                // The place is worked out now and used later, as with the spec buttons; tapDate()
                // tests it against the records of that moment.
                QMetaObject::invokeMethod(self, [self, at] { if (self) self->tapDate(at); }, Qt::QueuedConnection);
            });
            cell->show();
            return cell;
        },
        [&records](QWidget* w, int i) { static_cast<BookingDateCell*>(w)->setStock(bookingStockShown(records[i])); });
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
    // With a minimum width of 0 the layout may squeeze a long name instead of pushing the links
    // out of the card.
    name->setProperty("keloElides", true);
    name->setMinimumWidth(0);
    text->addWidget(name);
    ProviderScope* scope = ProviderScope::of(this);
    QString price = CurrencyFormat::formatByRef(scope, Number(args_.minPrice));
    // Goods with specs show a range from the lowest to the highest price, even if the two are
    // equal.
    if (args_.hasSpec) price += u" - "_s + CurrencyFormat::formatByRef(scope, Number(args_.maxPrice));
    auto* priceLine = new QHBoxLayout;
    priceLine->setSpacing(0);
    priceLine->addWidget(keloLabel(b.priceLabelWithColon, 14, 400, KeloColor::secondaryText, card));
    priceLine->addWidget(keloLabel(price, 14, 400, KeloColor::danger, card));
    priceLine->addStretch(1);
    text->addLayout(priceLine);
    row->addLayout(text, 1);
    if (permitted_) {
        // Shown in the overview only: the reload while the stock is stale, else the other two.
        QPointer<DialogGoodsBookingStockEditor> self(this);
        // The helper itself captures by reference and is used only within this function. The tap
        // handler inside it outlives the function, so it copies self and the member pointer. The
        // action is queued because it may hide the very link that was tapped.
        auto addLink = [&](const QString& label, void (DialogGoodsBookingStockEditor::*action)()) {
            KeloTapArea* link = bookingLink(label, card);
            connect(link, &KeloTapArea::tapped, this, [self, action] {
                if (self) QMetaObject::invokeMethod(self, [self, action] { if (self) ((*self).*action)(); }, Qt::QueuedConnection);
            });
            row->addWidget(link);
            return link;
        };
        reloadLink_ = addLink(b.refreshStockRetry, &DialogGoodsBookingStockEditor::reloadStock);
        batchLink_ = addLink(b.batchEditCurrentStock, &DialogGoodsBookingStockEditor::startBatch);
        initialLink_ = addLink(b.initialStock, &DialogGoodsBookingStockEditor::startInitialStock);
    }
    column->addWidget(card);
}

void DialogGoodsBookingStockEditor::addSpecStrip(QVBoxLayout* column) {
    specPart_ = new QWidget(body_);
    auto* part = new QVBoxLayout(specPart_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(12);
    part->addWidget(bookingHeading(t().goods.bookingStock.selectSpec, specPart_));
    auto* scroll = new QScrollArea(specPart_);
    scroll->setObjectName(u"bookingSpecStrip"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is that of the spec buttons, 38, so the strip moves sideways only. Both scroll
    // bars are off, which leaves dragging to reach the specs beyond the edge.
    scroll->setFixedSize(kBookingBodyWidth, 38);
    keloTouchScroll(scroll);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    specs_ = new KeloKeyedChildren(row, this);
    scroll->setWidget(strip);
    part->addWidget(scroll);
    column->addWidget(specPart_);
}

void DialogGoodsBookingStockEditor::addOverview(QVBoxLayout* column) {
    overview_ = new QWidget(body_);
    auto* part = new QVBoxLayout(overview_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(12);
    part->addWidget(bookingHeading(t().goods.bookingStock.setStock, overview_));
    // Without groups neither the grid nor dates_ is created, and later calls of showDates() return
    // at once, even if a reload brings groups. openGoodsBookingStockEditor() does not open the
    // dialog in that case.
    if (!groups_.isEmpty()) {
        dateGrid_ = new QWidget(overview_);
        dateGrid_->setFixedWidth(kBookingBodyWidth);
        auto* cells = new QGridLayout(dateGrid_);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setHorizontalSpacing(0);
        cells->setVerticalSpacing(0);
        cells->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        dates_ = new KeloKeyedChildren(cells, this);
        dates_->setPlacer(KeloKeyedChildren::gridPlacer(kBookingBodyWidth / kDateCellWidth));
        part->addWidget(dateGrid_);
    }
    column->addWidget(overview_);
}

// The bounds belong to the field, not to the view, which is why a batch edit needs two fields. The
// caller decides through onNumber where the number is kept.
KeloFormInput* DialogGoodsBookingStockEditor::numberField(QWidget* parent, qint64 lowerBound,
                                                          std::function<void(qint64)> onNumber) {
    auto* input = new KeloFormInput({.value = QString(),
                                     .size = {140, 38},
                                     .keyboardType = KeloInputType::number,
                                     .integerMode = true,
                                     .min = Number(lowerBound),
                                     .max = Number(kGoodsStockMax),  // beyond it the input holds at it
                                     .maxLength = 9999},
                                    parent);
    input->setObjectName(u"bookingStockInput"_s);
    // toLongLong() gives 0 for text that is not a number, the empty text included, so onNumber is
    // always handed a number.
    connect(input, &KeloFormInput::changed, this, [onNumber](const QString& v) { onNumber(v.toLongLong()); });
    return input;
}

void DialogGoodsBookingStockEditor::addDateView(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    dateView_ = new QWidget(body_);
    auto* part = new QVBoxLayout(dateView_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(12);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(12);
    auto* dateLabel = bookingHeading(b.date, dateView_);
    dateLabel->setMinimumWidth(110);
    dateRow->addWidget(dateLabel);
    dateValue_ = keloLabel(QString(), 14, 400, KeloColor::text, dateView_);
    dateRow->addWidget(dateValue_);
    dateRow->addStretch(1);
    part->addLayout(dateRow);
    part->addWidget(bookingHeading(b.stockSetTo, dateView_));
    QPointer<DialogGoodsBookingStockEditor> self(this);
    // The number goes to edit_, which the batch view uses too. tapDate() and startBatch() each set
    // edit_ anew, so neither view starts with the number of the other.
    dateChoices_ = addTypeChoices(part, dateView_, [self](qint64 v) { if (self) self->chooseDateStockType(v); },
                                  [self](qint64 n) { if (self) self->edit_.number = n; });
    column->addWidget(dateView_);
}

// Builds the pair of unlimited and limited with a number, used by the date view and the initial
// stock view. It keeps no state of its own: pick and onNumber report to the owner, and the
// returned widgets let showState() set the choice.
DialogGoodsBookingStockEditor::TypeChoices DialogGoodsBookingStockEditor::addTypeChoices(
    QVBoxLayout* column, QWidget* parent, std::function<void(qint64)> pick, std::function<void(qint64)> onNumber) {
    const auto& b = t().goods.bookingStock;
    TypeChoices out;
    auto* unlimited = new QHBoxLayout;
    unlimited->setSpacing(12);
    // One option for each group, because a tip stands beside the first and the number field beside
    // the second.
    out.choices << goodsRadioChoices({{b.unlimited, 0}}, 0, pick, parent);
    unlimited->addWidget(out.choices.last());
    auto* tip = keloLabel(b.unlimitedTip, 12, 400, KeloColor::secondaryText, parent);
    tip->setWordWrap(true);
    unlimited->addWidget(tip, 1);
    column->addLayout(unlimited);
    auto* custom = new QHBoxLayout;
    custom->setSpacing(12);
    out.choices << goodsRadioChoices({{b.custom, 1}}, 0, pick, parent);
    custom->addWidget(out.choices.last());
    out.input = numberField(parent, 0, std::move(onNumber));
    custom->addWidget(out.input);
    custom->addStretch(1);
    column->addLayout(custom);
    return out;
}

void DialogGoodsBookingStockEditor::addBatchView(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    batchView_ = new QWidget(body_);
    auto* part = new QVBoxLayout(batchView_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(12);
    QPointer<DialogGoodsBookingStockEditor> self(this);
    // Each call adds a row at the end of the view, so the order of the calls is the order on
    // screen. The field moves into the new row, which is returned so that it can be hidden as a
    // whole. A caller that has to change the label later passes a pointer to receive it.
    auto labelled = [&](const QString& text, QWidget* field, QLabel** label = nullptr) {
        auto* w = new QWidget(batchView_);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* l = keloLabel(text, 14, 400, KeloColor::text, w);
        l->setMinimumWidth(110);
        l->setMinimumHeight(38);
        row->addWidget(l);
        field->setParent(w);
        row->addWidget(field);
        row->addStretch(1);
        part->addWidget(w);
        if (label) *label = l;
        return w;
    };
    noLimitChoices_ = goodsRadioChoices({{b.turnOff, 0}, {b.turnOn, 1}}, 0,
                                        [self](qint64 v) { if (self) self->chooseNoLimit(v); });
    labelled(b.noLimitStock, noLimitChoices_);
    modeChoices_ = goodsRadioChoices({{b.increase, 0}, {b.decrease, 1}, {b.setTo, 2}}, 0,
                                     [self](qint64 v) { if (self) self->chooseMode(v); });
    modeRow_ = labelled(b.adjustMode, modeChoices_);
    // Add and reduce take 1 at least, set to takes 0.
    auto* numbers = new QWidget;
    auto* pair = new QHBoxLayout(numbers);
    pair->setContentsMargins(0, 0, 0, 0);
    // Both fields write the same number, so whichever is visible holds the one that confirm()
    // reads.
    const auto onNumber = [self](qint64 n) { if (self) self->edit_.number = n; };
    batchFromOne_ = numberField(numbers, 1, onNumber);
    batchFromZero_ = numberField(numbers, 0, onNumber);
    pair->addWidget(batchFromOne_);
    pair->addWidget(batchFromZero_);
    numberRow_ = labelled(b.dailyStockIncrease, numbers, &numberKind_);
    column->addWidget(batchView_);
}

void DialogGoodsBookingStockEditor::addInitialStockView(QVBoxLayout* column) {
    const auto& b = t().goods.bookingStock;
    initialView_ = new QWidget(body_);
    auto* part = new QVBoxLayout(initialView_);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(12);
    part->addWidget(new BookingTipBox(b.initialStockTip, initialView_));
    part->addWidget(bookingHeading(b.initialStock, initialView_));
    QPointer<DialogGoodsBookingStockEditor> self(this);
    initialChoices_ = addTypeChoices(part, initialView_, [self](qint64 v) { if (self) self->chooseInitialStockType(v); },
                                     [self](qint64 n) { if (self) self->initialStock_ = n; });
    // Replaces the name given in numberField(), so this field can be told from the one in the date
    // view.
    initialChoices_.input->setObjectName(u"bookingInitialStockInput"_s);
    column->addWidget(initialView_);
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
    showState();
}

void DialogGoodsBookingStockEditor::tapDate(int index) {
    if (!permitted_ || busy_ || groups_.isEmpty()) return;
    // The figures are out of date after the initial stock was saved, and a save sends all of them,
    // so an edit now would write the old ones back. The user is told to reload first.
    if (needsReload_) {
        KeloNavigator::showToast(this, t().goods.bookingStock.stockRefreshFailureTip);
        return;
    }
    const QList<GoodsStoreGoodsStockData>& records = groups_[specIndex_].bookingDate;
    if (index < 0 || index >= records.size()) return;
    dateIndex_ = index;
    // Mode 2 makes the number the new stock rather than a difference. The type is taken over from
    // the record, so the view opens with the choice that holds for this date.
    edit_ = EditStockModel{.mode = 2};
    dateStockType_ = records[index].stockType;
    showNumber(dateChoices_.input, edit_.number);
    showState();
}

void DialogGoodsBookingStockEditor::startBatch() {
    if (!permitted_) return;
    batch_ = true;
    initial_ = false;
    edit_ = EditStockModel{};
    selectedSpecIds_.clear();
    // All specs start out chosen. Goods without specs depend on this, as their strip is hidden and
    // nothing could be chosen by hand.
    for (const GoodsBookingStockStruct& g : groups_) selectedSpecIds_ << g.specId;
    showNumber(batchFromOne_, edit_.number);
    showNumber(batchFromZero_, edit_.number);
    showState();
}

// The view opens only when the answer is in, so it never shows made up figures. If the request
// fails or brings no data, the dialog stays as it is.
void DialogGoodsBookingStockEditor::startInitialStock() {
    if (!permitted_ || !goods_) return;
    QPointer<DialogGoodsBookingStockEditor> self(this);
    goods_->api()
        .goodsBookingInitialStockGet({args_.goodsId, storeId()})
        .then(this, [self](const ApiOutcome<GoodsBookingInitialStockInterface>& outcome) {
            const auto* r = outcome.taken();
            if (!self || !r || !r->data) return;
            const GoodsBookingInitialStockData& d = *r->data;
            self->initialType_ = d.bookingStockType;
            // A number is kept only for type 1. For any other the field starts empty, and
            // confirm() asks for a number if the user then switches to the limited choice.
            self->initialStock_ = d.bookingStockType == 1 ? std::optional<qint64>(d.bookingInitialStock) : std::nullopt;
            // No control of this view changes it; it is kept so that confirm() can send back what
            // the server had.
            self->refillNextDay_ = d.bookingIsFullOfNextDay;
            self->initial_ = true;
            showNumber(self->initialChoices_.input, self->initialStock_);
            self->showState();
        });
}

void DialogGoodsBookingStockEditor::reloadStock() {
    if (busy_) return;
    // Stays set until the answer arrives in refreshStockGrid(), so further taps on the link start
    // no second request.
    busy_ = true;
    refreshStockGrid();
}

// Switching the limit back on clears the number, so it has to be entered again. Both fields are
// written, since either may be the one that shows next.
void DialogGoodsBookingStockEditor::chooseNoLimit(qint64 on) {
    edit_.noLimit = on;
    if (on == 0) edit_.number.reset();
    showNumber(batchFromOne_, edit_.number);
    showNumber(batchFromZero_, edit_.number);
    showState();
}

void DialogGoodsBookingStockEditor::chooseMode(qint64 mode) {
    edit_.mode = mode;
    // Only the choice to decrease drops the number. The other modes carry it over to the field
    // they show, and confirm() tests it once more against the lower bound of the mode.
    if (mode == 1) edit_.number.reset();
    showNumber(batchFromOne_, edit_.number);
    showNumber(batchFromZero_, edit_.number);
    showState();
}

void DialogGoodsBookingStockEditor::chooseDateStockType(qint64 type) {
    dateStockType_ = type;
    showState();
}

void DialogGoodsBookingStockEditor::chooseInitialStockType(qint64 type) {
    initialType_ = type;
    showState();
}

// Leaves the open view without saving. Only initial_ is cleared if the initial stock is open, so
// whatever lay beneath it shows again. Nothing happens while a request holds busy_ or the stock
// still waits for a reload.
void DialogGoodsBookingStockEditor::cancel() {
    if (busy_ || needsReload_) return;
    if (initial_) {
        initial_ = false;
    } else {
        dateIndex_ = -1;
        batch_ = false;
    }
    showState();
}

// Serves all editing views. The initial stock has its own request and returns early; a date and a
// batch edit share the checks and saveStock(). Input that is refused leaves the view open with
// what was entered.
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
        // Dereferencing is fine for type 1, as a missing number was turned away above. Unlimited
        // sends 0.
        req.bookingInitialStock = initialType_ == 1 ? *initialStock_ : 0;
        req.bookingIsFullOfNextDay = refillNextDay_;
        req.bookingStockType = initialType_;
        req.goodsIds = {args_.goodsId};
        req.storeId = storeId();
        QPointer<DialogGoodsBookingStockEditor> self(this);
        goods_->api().goodsBookingInitialStockBatchUpdate(req).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return;
            if (!r.taken()) {
                // A lost answer: the figures set again do no harm.
                if (r.unknown()) KeloNavigator::showToast(self, t().goods.notifier.toasts.saveUnknown);
                // The view stays open with its figures, so the user can confirm again.
                self->busy_ = false;
                self->showState();
                return;
            }
            KeloNavigator::showToast(self, t().goods.shared.dialogs.operationSuccess);
            self->initial_ = false;
            self->dateIndex_ = -1;
            self->batch_ = false;
            self->dateStockType_ = 1;
            // Set before showState(), so the overview comes up with the reload link in place of
            // the other two. busy_ is left set on purpose of the refresh that follows, which
            // clears it when it is done.
            self->needsReload_ = true;
            self->showState();
            self->refreshStockGrid();
        });
        return;
    }
    if (busy_ || saving_) return;
    if (needsReload_) {
        KeloNavigator::showToast(this, b.stockRefreshFailureTip);
        return;
    }
    // An unlimited stock needs no number, in either view.
    const bool checks = view() == View::batch ? edit_.noLimit == 0 : dateStockType_ != 0;
    if (checks) {
        // Adding or taking away 0 would do nothing and is refused, while setting the stock to 0 is
        // allowed, for a date as well as for a batch.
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
        // An unlimited date keeps its former number in the record; only its type changes.
        if (dateStockType_ == 1) r.stock = edit_.number.value_or(0);
    }
    saveStock(edited);
}

// Sends the records of all specs and dates as one flat list, not only those that changed. That is
// why the figures must be fresh before an edit is let through.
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
    goods_->api().goodsStockUpdate(body).then(this, [self, edited](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return;
        self->saving_ = false;
        // A lost answer: the figures set again do no harm.
        if (r.unknown()) KeloNavigator::showToast(self, t().goods.notifier.toasts.saveUnknown);
        // On a failure groups_ and the open view stay as they are, so the entry is not lost.
        if (!r.taken()) return;
        // The sent figures become the shown ones without asking the server again. showState() has
        // to follow the clearing of the flags, so that the overview opens with them.
        self->groups_ = edited;
        self->dateIndex_ = -1;
        self->batch_ = false;
        self->showState();
    });
}

// Fetches the stock anew and ends the busy state. A failed first call starts a second one and
// returns with busy_ still set; the second ends it whatever comes. An answer without any groups is
// not retried: the old ones stay, needsReload_ stays set, and the user sees the toast and the
// reload link.
void DialogGoodsBookingStockEditor::refreshStockGrid(bool isRetry) {
    if (!goods_) return;
    QPointer<DialogGoodsBookingStockEditor> self(this);
    goods_->api()
        .goodsStockInfoGet({storeId(), args_.goodsId, 3})
        .then(this, [self, isRetry](const ApiOutcome<StoreGoodsStockInfoInterface>& outcome) {
            if (!self) return;
            if (const auto* r = outcome.taken()) {
                const QList<GoodsBookingStockStruct> groups =
                    groupBookingStock(r->data ? r->data->data.storeSpec : QList<GoodsStoreGoodsStockData>{});
                if (!groups.isEmpty()) {
                    self->groups_ = groups;
                    // Cleared only together with new groups, which opens the dates and the batch
                    // edit again.
                    self->needsReload_ = false;
                }
            } else if (!isRetry) {
                self->refreshStockGrid(true);  // one retry at once; it finishes the work
                return;
            }
            if (self->needsReload_) KeloNavigator::showToast(self, t().goods.bookingStock.stockRefreshFailureTip);
            self->busy_ = false;
            self->showState();
        });
}

// The permission is read once, when the dialog opens. Without it the dialog still shows the stock,
// but has no links, no pencils, and takes no taps on dates.
void openGoodsBookingStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                 const QList<GoodsBookingStockStruct>& groups) {
    if (groups.isEmpty()) return;
    auto* dialog = new DialogGoodsBookingStockEditor(goods, args, groups,
                                                     goodsPermitted(from, u"CheckstandGoodsBooking.stockChange"_s));
    KeloNavigator::showDialog(from, dialog);
}

}  // namespace kelo

#include "moc_goods_booking_stock_dialog.cpp"
