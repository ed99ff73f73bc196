/*
 * Shows the specs of a goods item as a table, one row per spec value, and writes edits straight
 * into the notifier's goodsInfo. Data runs in a circle: a field's handler finds its row in the
 * record by optionId and writes to it, and refresh() then brings headers, rows and fields back in
 * line with the record. Rows are kept between refreshes by key, so a field being typed in
 * survives; a row is built once and afterwards updated through the updaters its cells registered.
 * The picture, the spec name and the stick and delete buttons exist only while the item has specs.
 * Sticking, deleting and choosing specs change both g.spec and the values of the first specStruct
 * group, which must stay in step.
 */
#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "utils/format/currency_format.h"
#include "utils/decimal.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// Least height of the cell line for an item without specs. With specs the line holds a picture and
// needs 76 instead, see buildRow.
constexpr int kSpecRowHeight = 60;
// Shared by the inputs and the stock select, so that they line up across a row.
constexpr int kSpecInputHeight = 38;

// A price or fee as the field shows it: no trailing zeros.
QString specNumberText(double v) { return Decimal::dropZero(Number(v)); }

std::optional<double> specParse(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// The picture cell's upload box.
class SpecUploadBox : public KeloTapArea {
public:
    // The same 68 by 68 as the picture frame in thumbCell, so the row does not jump when one takes
    // the place of the other.
    explicit SpecUploadBox(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"specUploadImage"_s);
        setFixedSize(68, 68);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(KeloColor::controlBorder, 1, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(KeloColor::softFill);
        // The half pixel inset puts the 1 pixel pen on whole pixels; on the bare rect half of the
        // line would fall outside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Centred across the box: (68 - 16) / 2 = 26.
        paintKeloGlyph(p, QRectF(26, 14, 16, 16), KeloIcon::add, KeloColor::secondaryText);
        p.setPen(KeloColor::secondaryText);
        p.setFont(KeloTheme::font(11));
        p.drawText(QRect(0, 36, width(), 20), Qt::AlignCenter, t().goods.storeGoods.specEditor.actions.uploadImage);
    }
};

// The strip over the lower edge of a picture that is already there; thumbCell gives it the same
// pick action as the upload box.
class SpecReplaceStrip : public KeloTapArea {
public:
    explicit SpecReplaceStrip(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"specReplaceImage"_s);
        setFixedSize(68, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The colour is read as alpha, red, green, blue: 0x99 is 153 of 255, a black at 60 percent
        // that lets the picture show through.
        p.fillRect(rect(), QColor::fromRgba(0x99000000));
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(11));
        p.drawText(rect(), Qt::AlignCenter, t().goods.storeGoods.specEditor.actions.replaceImage);
    }
};

// A spec row: made once for its spec value, shown the record's row again at
// every change through the updaters its cells left.
class SpecEditorRow : public QWidget {
public:
    using Updater = std::function<void(const GoodsDetailSpecData& spec, int index)>;
    // Must be the type of the widgets in specRows_: refresh, buildCell and thumbCell cast to it
    // with static_cast, which checks nothing.
    SpecEditorRow() { setObjectName(u"specRow"_s); }
    void addUpdater(Updater updater) { updaters_.append(std::move(updater)); }
    // Runs the updaters in the order the cells added them. The index is the row's present place,
    // which changes while the row itself is kept.
    void showSpec(const GoodsDetailSpecData& spec, int index) {
        for (const Updater& u : updaters_) u(spec, index);
    }

private:
    QList<Updater> updaters_;
};

// A kept field shows the record's text unless the cashier is typing in it
// (the record follows the field then) or it already shows that value.
void specShowText(KeloFormInput* input, const QString& want, bool same) {
    // The caller decides what counts as the same, since text fields compare characters and number
    // fields compare values.
    if (!same && !input->hasInputFocus()) input->controller()->setText(want);
}

// Looked up again at each refresh, so a kept header follows a change of the translations. A key
// not listed here gives an empty header.
QString specHeaderText(const QString& key) {
    const auto& tr = t().goods.storeGoods.specEditor.headers;
    if (key == u"thumb") return tr.thumb;
    if (key == u"price") return tr.price;
    if (key == u"underlinedPrice") return tr.underlinedPrice;
    if (key == u"stock") return tr.stock;
    if (key == u"recommend") return tr.recommend;
    if (key == u"packPrice") return tr.packPrice;
    if (key == u"weight") return tr.weight;
    if (key == u"goodsCode") return tr.goodsCode;
    if (key == u"productSn") return tr.productSn;
    if (key == u"pluCode") return tr.pluCode;
    return {};
}

// The values are the stockType codes of the record: 0 hides the stock input and the refill, 1
// shows them.
QList<KeloFormSelectOption> specStockKinds() {
    return {{t().goods.bookingStock.noLimitStock, 0}, {t().goods.storeGoods.specEditor.stockTypes.custom, 1}};
}

}  // namespace

// Gives the columns in display order. Header and rows are separate layouts that both walk this
// list, so a change here moves both together; columnShown then filters it.
QStringList StoreGoodsSpecEditor::columnsOf(qint64 type) {
    if (type == 1) return {u"thumb"_s, u"price"_s, u"underlinedPrice"_s, u"stock"_s, u"packPrice"_s, u"goodsCode"_s, u"productSn"_s};
    if (type == 2) return {u"thumb"_s, u"price"_s, u"stock"_s, u"weight"_s, u"goodsCode"_s, u"productSn"_s, u"pluCode"_s};
    return {u"thumb"_s, u"price"_s, u"stock"_s, u"recommend"_s, u"packPrice"_s, u"weight"_s, u"goodsCode"_s, u"productSn"_s};
}

// Has to be asked for the header and for the cells alike, or the columns would no longer stand
// under their headers. For type 2 it drops the weight that columnsOf lists, which leaves picture,
// price, stock, code, barcode and PLU when there are specs.
bool StoreGoodsSpecEditor::columnShown(const QString& key, qint64 type, bool hasSpec) {
    if ((key == u"thumb" || key == u"recommend") && !hasSpec) return false;
    if ((key == u"packPrice" || key == u"weight") && type == 2) return false;
    return true;
}

// Header labels and cells are both fixed to this width, and that alone keeps them aligned. A type
// 0 item with specs adds up to 100 + 140 + 330 + 100 + 140 + 130 + 140 + 150 = 1230, plus 32 of
// table margin, which can be wider than the window and is why the table sits in a scroll area.
int StoreGoodsSpecEditor::columnWidth(const QString& key) {
    if (key == u"thumb") return 100;
    if (key == u"stock") return 330;
    if (key == u"recommend") return 100;
    if (key == u"underlinedPrice") return 170;
    if (key == u"productSn") return 150;
    if (key == u"pluCode") return 110;
    if (key == u"weight") return 130;
    return 140;
}

// Builds the frame that stays: header line, scroll area, gap and add button. Headers, rows, the
// button's label and visibility all come from refresh, which therefore has to be the last call
// here, after the members it uses are set.
StoreGoodsSpecEditor::StoreGoodsSpecEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsSpecEditor"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    table_ = new QWidget;
    auto* tableColumn = new QVBoxLayout(table_);
    tableColumn->setContentsMargins(16, 0, 16, 0);
    tableColumn->setSpacing(0);
    auto* header = new QWidget(table_);
    header->setFixedHeight(48);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    // Takes up the spare width so the labels stay packed at the left, as the stretch that ends
    // each cell line does in buildRow.
    headerRow->addStretch(1);
    headers_ = new KeloKeyedChildren(headerRow, this);
    tableColumn->addWidget(header);
    // The rows from slot 1 on, after the header; one per spec value.
    specRows_ = new KeloKeyedChildren(tableColumn, this, 1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"specEditorScroll"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the table fill the viewport when its columns are narrower than that.
    scroll_->setWidgetResizable(true);
    // Both bars stay hidden; columns out of view are reached by dragging, and there is nothing to
    // scroll downwards because fitTable gives the area the table's full height.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    scroll_->setWidget(table_);
    // The table announces later layout changes through LayoutRequest events, which eventFilter
    // turns into a new fit.
    table_->installEventFilter(this);
    outer->addWidget(new StoreGoodsEditorLayout(scroll_));
    addGap_ = new QWidget(this);
    outer->addWidget(addGap_);
    auto* add = new StoreGoodsEditorButton(QString(), this);
    add->setObjectName(u"specAddButton"_s);
    connect(add, &KeloTapArea::tapped, this, &StoreGoodsSpecEditor::openSelector);
    outer->addWidget(add);
    addButton_ = add;
    refresh();
}

// Finds a cell by the object name buildRow gave it. Null when the option has no row or when its
// column is not shown.
QWidget* StoreGoodsSpecEditor::cell(qint64 optionId, const QString& key) const {
    QWidget* r = rows_.value(optionId);
    return r ? r->findChild<QWidget*>(u"specCell_"_s + key) : nullptr;
}

// Asks isHidden and not isVisible, so the button also counts as there while a parent is not on
// screen yet. Null for an item without specs.
QWidget* StoreGoodsSpecEditor::addButton() const { return addButton_ && !addButton_->isHidden() ? addButton_.data() : nullptr; }

// Both height and minimum height are compared because the area may happen to have the right height
// without being held to it. When both match nothing is set, which spares another round of layout
// on each event.
void StoreGoodsSpecEditor::fitTable() {
    const int height = table_->sizeHint().height();
    if (scroll_->height() != height || scroll_->minimumHeight() != height) scroll_->setFixedHeight(height);
}

bool StoreGoodsSpecEditor::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed, not consumed: the table still gets it and lays itself out.
    if (watched == table_ && event->type() == QEvent::LayoutRequest) fitTable();
    return QWidget::eventFilter(watched, event);
}

// Makes the table match the record; to be called after any change of goodsInfo that should be seen
// here. It can run while the cashier types, since rows with the same key are kept and a field with
// the input focus is not rewritten.
void StoreGoodsSpecEditor::refresh() {
    if (!editor_) return;
    const auto& tr = t().goods.storeGoods.specEditor;
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const bool hasSpec = g.hasSpec == 1;
    const QString symbol = CurrencyFormat::symbolByRef(nullptr);

    QStringList columns;
    for (const QString& key : columnsOf(type))
        if (columnShown(key, type, hasSpec)) columns << key;
    // Used for a label just made and for a kept one alike, so both get the present currency symbol
    // and translation.
    const auto showHeader = [&](QWidget* w, int i) {
        const QString& key = columns[i];
        const bool required = key == u"price" || key == u"stock";
        const QString text = CurrencyFormat::runtimeCurrencyText(specHeaderText(key), symbol);
        // The labels are rich text for the red star, so the header text itself has to be escaped
        // or a character such as < would be taken as markup.
        static_cast<QLabel*>(w)->setText((required ? u"<span style='color:#E34D59'>* </span>"_s : QString()) + text.toHtmlEscaped());
    };
    headers_->update(columns, [&](int i) {
        auto* label = new QLabel;
        label->setObjectName(u"specHeader_"_s + columns[i]);
        label->setTextFormat(Qt::RichText);
        label->setFont(KeloTheme::font(14, 500));
        label->setFixedWidth(columnWidth(columns[i]));
        showHeader(label, i);
        return label;
    }, showHeader);

    // An unset list becomes an empty one in the record, so the reference below has something to
    // refer to.
    if (!g.spec) g.spec = QList<GoodsDetailSpecData>{};
    QList<GoodsDetailSpecData>& specs = *g.spec;
    // A row's look follows the spec kind: a switch of the kind makes them anew.
    QStringList keys;
    // With specs option 42 has the key "1:42", without them "0:42". The margins, name bar and
    // picture cell are settled when a row is built, so a kept row could not follow that switch.
    for (const GoodsDetailSpecData& spec : specs) keys << u"%1:%2"_s.arg(hasSpec ? 1 : 0).arg(spec.optionId);
    specRows_->update(keys, [&](int i) { return buildRow(specs[i]); });
    // Filled anew from the present rows, so no pointer to a row that was just dropped stays behind
    // for cell().
    rows_.clear();
    for (int i = 0; i < specs.size(); ++i) {
        auto* row = static_cast<SpecEditorRow*>(specRows_->at(i));
        // Kept and new rows both get their values here; buildRow leaves most fields empty and
        // relies on this call.
        row->showSpec(specs[i], i);
        rows_.insert(specs[i].optionId, row);
    }
    // A child a layout just took is shown on a later pass; the table's height
    // counts it now, so the frame fits every row at once (and again whenever
    // the table's layout changes, see eventFilter).
    for (QWidget* w : headers_->children() + specRows_->children())
        if (w->isHidden()) w->show();
    fitTable();
    // No gap without specs, as the add button is hidden too; 10 under a bare header and 20 under
    // rows.
    addGap_->setFixedHeight(!hasSpec ? 0 : specs.isEmpty() ? 10 : 20);
    addGap_->setVisible(hasSpec);
    addButton_->setLabel(tr.actions.addSpec);
    addButton_->setVisible(hasSpec);
    goodsEditorRelayout(this);
}

// Builds the widgets of a row and registers their updaters. Handlers take the optionId by value
// and never hold on to the spec itself, because the list it lives in is reordered and replaced.
QWidget* StoreGoodsSpecEditor::buildRow(const GoodsDetailSpecData& spec) {
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const bool hasSpec = g.hasSpec == 1;
    auto* row = new SpecEditorRow;
    auto* column = new QVBoxLayout(row);
    // Without specs there is no name bar on top, so the row brings its own 8 pixels of space.
    column->setContentsMargins(0, hasSpec ? 0 : 8, 0, 8);
    column->setSpacing(0);
    const qint64 optionId = spec.optionId;
    if (hasSpec) {
        auto* bar = new QWidget(row);
        bar->setFixedHeight(40);
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(0, 0, 0, 0);
        barRow->setSpacing(12);
        QLabel* name = keloLabel(QString(), 14, 600, KeloColor::text, bar);
        barRow->addWidget(name);
        auto* stick = new KeloGlyphButton(KeloIcon::upStick, 16, KeloColor::accent, bar);
        stick->setObjectName(u"specStick"_s);
        stick->setFixedSize(32, 32);
        connect(stick, &KeloTapArea::tapped, this, [this, optionId] {
            // Runs after the tap has been fully delivered: the refresh that follows reorders the
            // rows, among them the one whose button is still sending its signal. With this as
            // context, a pending call is dropped if the editor goes first.
            QTimer::singleShot(0, this, [this, optionId] { handleStick(optionId); });
        });
        barRow->addWidget(stick);
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, bar);
        del->setObjectName(u"specDelete"_s);
        del->setFixedSize(32, 32);
        connect(del, &KeloTapArea::tapped, this, [this, optionId] {
            // Put off for the same reason, and more so here, as the row holding this button is the
            // one that goes.
            QTimer::singleShot(0, this, [this, optionId] { handleDelete(optionId); });
        });
        barRow->addWidget(del);
        barRow->addStretch(1);
        column->addWidget(bar);
        row->addUpdater([name, stick](const GoodsDetailSpecData& s, int index) {
            name->setText(s.name.value_or(QString()));
            // The first row has nothing to stick above.
            stick->setVisible(index > 0);
        });
    }
    auto* cells = new QWidget(row);
    // 76 is the 68 pixel picture box plus the 4 pixel margins above and below it in thumbCell.
    cells->setMinimumHeight(hasSpec ? 76 : kSpecRowHeight);
    auto* cellRow = new QHBoxLayout(cells);
    cellRow->setContentsMargins(0, 0, 0, 0);
    cellRow->setSpacing(0);
    for (const QString& key : columnsOf(type)) {
        if (!columnShown(key, type, hasSpec)) continue;
        QWidget* c = key == u"thumb" ? thumbCell(optionId, row) : buildCell(spec, key, row);
        // This name is what cell() searches for, so both must be changed together.
        c->setObjectName(u"specCell_"_s + key);
        c->setFixedWidth(columnWidth(key));
        cellRow->addWidget(c);
    }
    cellRow->addStretch(1);
    column->addWidget(cells);
    return row;
}

// Makes the cell of one column except the picture. Each branch does the same three things: create
// the field, write its edits to the record, and add an updater that brings the record's value
// back. An unknown key gives an empty cell.
QWidget* StoreGoodsSpecEditor::buildCell(const GoodsDetailSpecData& spec, const QString& key, QWidget* rowWidget) {
    auto* row = static_cast<SpecEditorRow*>(rowWidget);
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const qint64 optionId = spec.optionId;
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 12, 0);
    line->setSpacing(8);
    // The row of this cell, found again at each edit (rows move and go).
    auto specOf = [this, optionId]() -> GoodsDetailSpecData* {
        // The pointer holds only until the list changes, so handlers fetch it at each edit and
        // treat null as nothing to do.
        if (!editor_ || !editor_->goodsInfo.spec) return nullptr;
        for (GoodsDetailSpecData& s : *editor_->goodsInfo.spec)
            if (s.optionId == optionId) return &s;
        return nullptr;
    };
    // A text field whose shown text follows `want` of the record.
    const auto follow = [row](KeloFormInput* input, std::function<QString(const GoodsDetailSpecData&)> want) {
        row->addUpdater([input, want](const GoodsDetailSpecData& s, int) {
            const QString text = want(s);
            specShowText(input, text, input->text() == text);
        });
    };
    // A number field: the same number shown is left as typed ("12." stays).
    const auto followNumber = [row](KeloFormInput* input, std::function<std::optional<double>(const GoodsDetailSpecData&)> want) {
        // With 12 in the record and "12." in the field both sides are 12 and the text stays. A
        // cleared field and an absent value are both empty and count as equal as well.
        row->addUpdater([input, want](const GoodsDetailSpecData& s, int) {
            const std::optional<double> value = want(s);
            specShowText(input, value ? specNumberText(*value) : QString(), specParse(input->text()) == value);
        });
    };
    // The cell keeps 12 pixels free at its right, so a 140 wide column has an input of 128.
    const int inputWidth = columnWidth(key) - 12;
    if (key == u"price") {
        auto* input = new KeloFormInput({.size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::numberDecimal, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) {
                const auto n = specParse(v);
                // A cleared or unreadable price is stored as an empty string and not as 0, so no
                // price and a price of zero remain different.
                s->price = n ? Json(*n) : Json(QString());
            }
        });
        followNumber(input, [](const GoodsDetailSpecData& s) { return storeGoodsSpecPrice(s.price); });
        line->addWidget(input);
    } else if (key == u"underlinedPrice") {
        auto* input = new KeloFormInput({.size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::numberDecimal, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [this](const QString& v) {
            if (!editor_) return;
            // This price belongs to the item and not to a row, hence the write to goodsInfo
            // instead of through specOf. Text that is not a number leaves the stored price alone.
            if (const auto n = specParse(v)) editor_->goodsInfo.underlinedPrice = *n;
            // Every row shows the one price of the combo.
            refresh();
        });
        followNumber(input, [this](const GoodsDetailSpecData&) {
            return std::optional<double>(editor_ ? editor_->goodsInfo.underlinedPrice.value_or(0) : 0);
        });
        line->addWidget(input);
    } else if (key == u"stock") {
        // The fixed parts of this cell take 110 + 8 + 96 + 8 = 222 of the 330 pixels; with the 12
        // at the right, 96 are left for the refill box and its text.
        auto* select = new KeloFormSelect({.options = specStockKinds(), .value = spec.stockType.value_or(0),
                                           .size = {110, kSpecInputHeight}, .resetOnValueChange = true});
        select->setObjectName(u"specStockType"_s);
        connect(select, &KeloFormSelect::changed, this, [this, specOf](const QVariant& v, const QVariant&) {
            if (GoodsDetailSpecData* s = specOf()) s->stockType = v.toLongLong();
            // Needed at once, because the stock input and the refill appear or vanish with the
            // kind chosen.
            refresh();
        });
        line->addWidget(select);
        // Weighed items count stock with up to three decimals, the others in whole numbers; this
        // one flag sets the keyboard, the filter, the limit and the way the text is read.
        const bool weighed = type == 2;
        auto* input = new KeloFormInput({.size = {96, kSpecInputHeight},
                                         .keyboardType = weighed ? KeloInputType::numberDecimal : KeloInputType::number,
                                         .integerMode = !weighed, .decimalDigits = weighed ? 3 : 2,
                                         // A longer whole number read as 0: held at the largest stock.
                                         .max = weighed ? std::nullopt : std::optional(Number(kGoodsStockMax))});
        input->setObjectName(u"specStock"_s);
        connect(input, &KeloFormInput::changed, this, [specOf, weighed](const QString& v) {
            GoodsDetailSpecData* s = specOf();
            if (!s) return;
            // Empty text reads as 0 here, while a weighed stock keeps its last number until a
            // readable one is typed.
            if (!weighed) s->stock = Number(v.toLongLong());
            else if (const auto n = specParse(v)) s->stock = Number(*n);
        });
        line->addWidget(input);
        // Box and text share one tap area, which makes the words next to the small box a target
        // too.
        auto* refill = new KeloTapArea;
        auto* refillRow = new QHBoxLayout(refill);
        refillRow->setContentsMargins(0, 0, 0, 0);
        refillRow->setSpacing(6);
        auto* box = new KeloCheckbox({.checked = spec.isFullOfNextDay.value_or(0) == 1}, refill);
        box->setObjectName(u"specRefill"_s);
        refillRow->addWidget(box);
        QLabel* refillText = keloLabel(QString(), 13, 400, KeloColor::text, refill);
        refillRow->addWidget(refillText);
        // One path for both the box and the area around it, so the record and the check mark
        // change together.
        auto set = [specOf, box](bool on) {
            if (GoodsDetailSpecData* s = specOf()) s->isFullOfNextDay = on ? 1 : 0;
            box->setChecked(on);
        };
        connect(box, &KeloCheckbox::changed, this, set);
        connect(refill, &KeloTapArea::tapped, this, [set, box] { set(!box->isChecked()); });
        line->addWidget(refill);
        row->addUpdater([select, input, refill, refillText, box](const GoodsDetailSpecData& s, int) {
            // Given anew at each refresh so the two labels follow the translations; the choice is
            // then set again from the record.
            select->setOptions(specStockKinds());
            goodsEditorShowChoice(select, s.stockType.value_or(0));
            // The stock and its refill only for a counted stock.
            const bool counted = s.stockType.value_or(0) != 0;
            input->setVisible(counted);
            refill->setVisible(counted);
            const QString stock = s.stock ? Decimal::dropZero(*s.stock) : QString();
            // Compared as numbers, so "5." typed against a stock of 5 is not replaced. An unset
            // stock gives empty text, which equals an empty field.
            specShowText(input, stock, specParse(input->text()) == specParse(stock));
            box->setChecked(s.isFullOfNextDay.value_or(0) == 1);
            refillText->setText(t().goods.stockDialog.resetNextDay);
        });
    } else if (key == u"recommend") {
        auto* sw = new KeloSwitch({.value = spec.recommend.value_or(0) == 1}, cell);
        sw->setObjectName(u"specRecommend"_s);
        connect(sw, &KeloSwitch::changed, this, [specOf](bool on) {
            if (GoodsDetailSpecData* s = specOf()) s->recommend = on ? 1 : 0;
        });
        row->addUpdater([sw](const GoodsDetailSpecData& s, int) {
            // The switch is set only when it differs from the record, so a refresh leaves a
            // matching one untouched.
            if (sw->value() != (s.recommend.value_or(0) == 1)) sw->setValue(s.recommend.value_or(0) == 1);
        });
        line->addWidget(sw);
    } else if (key == u"packPrice") {
        auto* input = new KeloFormInput({.size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::numberDecimal, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf())
                if (const auto n = specParse(v)) s->packingFee = *n;
        });
        followNumber(input, [](const GoodsDetailSpecData& s) { return std::optional<double>(s.packingFee.value_or(0)); });
        line->addWidget(input);
    } else if (key == u"weight") {
        auto* input = new KeloFormInput({.size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::number, .integerMode = true, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            // Whole numbers only; an emptied field is stored as 0.
            if (GoodsDetailSpecData* s = specOf()) s->weight = v.toLongLong();
        });
        followNumber(input, [](const GoodsDetailSpecData& s) { return std::optional<double>(double(s.weight.value_or(0))); });
        line->addWidget(input);
    } else if (key == u"goodsCode") {
        auto* input = new KeloFormInput({.size = {inputWidth, kSpecInputHeight}, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->goodsCode = v;
        });
        follow(input, [](const GoodsDetailSpecData& s) { return s.goodsCode.value_or(QString()); });
        line->addWidget(input);
    } else if (key == u"productSn") {
        // Kept as a string although the weighed variant uses a number keyboard: "0012" as a number
        // would lose its zeros.
        auto store = [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->productSn = v;
        };
        // A weighed item's barcode goes to the scale: the number keyboard's
        // filter (digits, one point, two decimals) and 7 characters; the
        // text is kept as typed, leading zeros included.
        KeloFormInput* input =
            type == 2 ? new KeloFormInput({.size = {inputWidth, kSpecInputHeight},
                                           .keyboardType = KeloInputType::numberDecimal, .maxLength = 7})
                      : new KeloFormInput({.size = {inputWidth, kSpecInputHeight}, .maxLength = 99999999});
        connect(input, &KeloFormInput::changed, this, store);
        follow(input, [](const GoodsDetailSpecData& s) { return s.productSn.value_or(QString()); });
        line->addWidget(input);
    } else if (key == u"pluCode") {
        // The number keyboard without a point key, its filter, 4 characters.
        auto* input = new KeloFormInput({.size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::number, .maxLength = 4});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->pluCode = v;
        });
        follow(input, [](const GoodsDetailSpecData& s) { return s.pluCode.value_or(QString()); });
        line->addWidget(input);
    }
    line->addStretch(1);
    return cell;
}

// Makes the picture cell: an upload box and a picture frame side by side, of which the updater
// shows one at a time.
QWidget* StoreGoodsSpecEditor::thumbCell(qint64 optionId, QWidget* rowWidget) {
    auto* row = static_cast<SpecEditorRow*>(rowWidget);
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 4, 12, 4);
    // The picked image arrives through a callback, possibly after the editor was closed, so the
    // callbacks hold a guarded pointer instead of this.
    QPointer<StoreGoodsSpecEditor> self(this);
    auto pick = [self, optionId] {
        if (!self) return;
        goodsEditorPickImage(self, [self, optionId](const QString& stored) {
            // A row removed meanwhile takes nothing.
            if (!self || !self->editor_ || !self->editor_->goodsInfo.spec) return;
            for (GoodsDetailSpecData& s : *self->editor_->goodsInfo.spec)
                if (s.optionId == optionId) {
                    // The row is looked up by optionId when the picture arrives, so it lands on
                    // the right spec even if rows were moved in the meantime.
                    s.thumb = stored;
                    self->refresh();
                    return;
                }
        });
    };
    // Both made once: the upload box while there is no picture, the picture with its strip after.
    auto* box = new SpecUploadBox(cell);
    connect(box, &KeloTapArea::tapped, this, pick);
    line->addWidget(box);
    auto* frame = new QWidget(cell);
    frame->setFixedSize(68, 68);
    auto* image = new KeloImage({.width = 68, .height = 68, .radius = 4, .fit = KeloBoxFit::contain, .exactSize = true}, frame);
    auto* strip = new SpecReplaceStrip(frame);
    // 48 + 20 = 68, so the strip ends flush with the lower edge of the picture.
    strip->move(0, 48);
    connect(strip, &KeloTapArea::tapped, this, pick);
    line->addWidget(frame);
    line->addStretch(1);
    // The updater remembers the picture it last set, and a refresh caused by something else, such
    // as typing a price, does not set it again. The memory is a shared pointer because the
    // lambda's own captures are constant when it is called.
    row->addUpdater([box, frame, image, shown = std::make_shared<QString>()](const GoodsDetailSpecData& s, int) {
        const QString thumb = s.thumb.value_or(QString());
        box->setVisible(thumb.isEmpty());
        frame->setVisible(!thumb.isEmpty());
        if (*shown != thumb) {
            *shown = thumb;
            image->setThumb(thumb);
        }
    });
    return cell;
}

// Moves a spec to the top in both lists: A, B, C with C stuck becomes C, A, B. The group's values
// have to follow, since applySelected builds the rows in the order of the values it is given. An
// id that is not found leaves that list as it is.
void StoreGoodsSpecEditor::handleStick(qint64 optionId) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    if (g.spec) {
        const auto it = std::find_if(g.spec->begin(), g.spec->end(), [&](const auto& s) { return s.optionId == optionId; });
        if (it != g.spec->end()) g.spec->move(it - g.spec->begin(), 0);
    }
    if (!g.specStruct.isEmpty()) {
        QList<GoodsExtraStruct>& values = g.specStruct.first().values;
        const auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.id == optionId; });
        if (it != values.end()) values.move(it - values.begin(), 0);
    }
    refresh();
}

// Removes the value from the rows and from the chosen group. If it stayed in the group,
// openSelector would hand it to the picker as still chosen.
void StoreGoodsSpecEditor::handleDelete(qint64 optionId) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    if (g.spec) g.spec->removeIf([&](const GoodsDetailSpecData& s) { return s.optionId == optionId; });
    if (!g.specStruct.isEmpty())
        g.specStruct.first().values.removeIf([&](const GoodsExtraStruct& v) { return v.id == optionId; });
    refresh();
}

// Takes the group chosen in the picker and rebuilds the rows from its values, in their order.
// Within the same group, values that stay keep what was entered: going from values 1 and 2 to 2
// and 3 keeps row 2, starts row 3 empty and drops row 1. A different group starts all rows empty.
void StoreGoodsSpecEditor::applySelected(const GoodsExtraList& group) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    // Read before the group is overwritten below; afterwards the comparison would hold for
    // whatever was chosen.
    const qint64 previous = g.specStruct.isEmpty() ? 0 : g.specStruct.first().id;
    if (g.specStruct.isEmpty()) g.specStruct.append(group);
    else g.specStruct.first() = group;
    // A copy of the rows as they were, so their entries can still be looked up while the new list
    // is put together.
    const QList<GoodsDetailSpecData> old = g.spec.value_or(QList<GoodsDetailSpecData>{});
    QList<GoodsDetailSpecData> rows;
    for (const GoodsExtraStruct& v : group.values) {
        GoodsDetailSpecData row = StoreGoodsEditorNotifier::emptySpecRow();
        row.name = v.name;
        row.optionId = v.id;
        if (group.id == previous)
            for (const GoodsDetailSpecData& s : old)
                if (s.optionId == v.id) {
                    // Takes the whole old row, with its prices, stock, codes and picture, in place
                    // of the empty one.
                    row = s;
                    break;
                }
        rows << row;
    }
    g.spec = rows;
    refresh();
}

void StoreGoodsSpecEditor::openSelector() {
    if (!editor_) return;
    // The picker starts from the present group, or from an empty one when nothing was chosen yet.
    const GoodsExtraList current = editor_->goodsInfo.specStruct.isEmpty() ? GoodsExtraList{} : editor_->goodsInfo.specStruct.first();
    QPointer<StoreGoodsSpecEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsSpecSelector(current, [self](const GoodsExtraList& group) {
        // The dialog may report back after this editor is gone; the choice is then dropped.
        if (self) self->applySelected(group);
    }));
}

}  // namespace kelo

#include "moc_store_goods_spec_editor.cpp"
