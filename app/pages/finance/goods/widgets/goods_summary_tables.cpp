/*
 * Draws the goods reports: filter lines on top and, below them, a grid with its totals row frozen
 * under the header. Each builder at the end supplies two functions, one that makes the column
 * definition from the current request and one that makes the filter widgets. A filter writes into
 * the report's request object, whose change signal brings the table to onRowsChanged(), which
 * appends a later page or calls rebuild(). Record 0 of the report object is the totals row and the
 * body starts at record 1, a rule that the row counts, heights and indexes below all rest on. The
 * shown... members remember what the grid displays, so rebuild() can tell whether to update it or
 * replace it.
 */
#include "pages/finance/goods/widgets/goods_summary_tables.h"

#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/goods/widgets/finance_goods_selectors.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Used both for the cells and in the height sums of gridHeight() and rebuild(), so that the frozen
// totals line is as high as a body row.
constexpr int kGoodsRowHeight = 36;
constexpr int kGoodsHeaderHeight = 40;

// Falls back from the widget's scope to the root scope, and to 1024 by 768 when no screen size can
// be had, so the height and width sums have a number to work with.
QSize goodsScreenSize(const QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    if (!scope) scope = ProviderScope::root();
    Result<QSize> size = screenSize(scope);
    return size ? *size : QSize(1024, 768);
}

// The sort marker of a header: the rest of the cell is its tap area. An
// answer sets its mark in place, so a press on it outlives the answer.
class GoodsSortMarker : public KeloTapArea {
public:
    GoodsSortMarker(std::function<void()> onTap, QWidget* parent)
        : KeloTapArea(parent), onTap_(std::move(onTap)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 6, 0);
        row->addStretch(1);
        // Starts as the unsorted glyph; headerCell() sets the true mark right after construction.
        glyph_ = new FinanceGlyph(KeloIcon::unfoldMore, 14, KeloColor::secondaryText, 0, this);
        glyph_->setFixedSize(14, 14);
        row->addWidget(glyph_);
        setMinimumWidth(20);
    }
    // Not sorted by this column, or sorted ascending or descending.
    void setMark(bool active, bool ascending) {
        // The direction counts only for the active column: (false, true) and (false, false) both
        // give the unsorted glyph in the secondary colour.
        glyph_->setGlyph(!active ? KeloIcon::unfoldMore : ascending ? KeloIcon::arrowUp2 : KeloIcon::arrowDown2,
                         active ? KeloColor::accent : KeloColor::secondaryText);
    }
    KeloGlyph glyph() const { return glyph_->glyph(); }

protected:
    void onTap() override {
        if (onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
    FinanceGlyph* glyph_;
};

// Bold is for the totals line; body cells use the normal weight.
QLabel* goodsCell(const QString& text, bool bold, QWidget* parent = nullptr) {
    QLabel* cell = keloLabel(text, 12, bold ? 600 : 400, KeloColor::text, parent);
    cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

// The filters' label column: 68, or what a longer English label needs.
int goodsLabelWidth(const QString& label) {
    // Measured at the label's 14 pixels. An advance of 50 stays at 68, while one of 90 gives 94.
    QFont font;
    font.setPixelSize(14);
    return std::max(68, QFontMetrics(font).horizontalAdvance(label) + 4);
}

// The leaf completes a text key: "saleType" becomes finance.goodsSummary.common.filters.saleType.
// A key that is not found gives an empty label.
QString goodsFilterLabel(const char* leaf) {
    return goodsSummaryText(u"finance.goodsSummary.common.filters."_s + QString::fromLatin1(leaf));
}

using GoodsFilterList = QList<std::pair<QString, qint64>>;
using GoodsFilterOptions = std::function<GoodsFilterList()>;

// A filter's modes, read from the goods report's common texts of the moment.
template <typename Pick>
GoodsFilterOptions goodsModeOptions(Pick pick) {
    // pick runs when the options are asked for and not here, so the same function serves again
    // after a language switch.
    return [pick] { return pick(t().finance.goodsSummary.common); };
}

// A labelled filter field; a language switch sets its label (and the label
// column's width) on the row there is.
KeloFormItem* goodsFilterItem(const char* leaf, int width, QWidget* field) {
    const QString label = goodsFilterLabel(leaf);
    const int labelWidth = goodsLabelWidth(label);
    // The given width assumes a label of 68, and a wider label is added on top. With 670 and a
    // label of 94 the item is 696 wide, so the field keeps the same 602 that it has beside a label
    // of 68.
    auto* item = new KeloFormItem({.label = label, .width = width + labelWidth - 68, .height = 38,
                                   .labelWidth = labelWidth, .margin = QMargins()},
                                  field);
    // The callback keeps the bare pointer leaf, so callers must pass text that lives as long as
    // the item; the builders below pass string literals.
    onLocaleChanged(item, [item, leaf](const Translations&) {
        const QString now = goodsFilterLabel(leaf);
        item->setLabel(now);
        item->setLabelWidth(goodsLabelWidth(now));
    });
    return item;
}

// A radio row of the filters: the label, the joined buttons. `options` gives
// the buttons in the language of now; a switch sets them on the bar there
// is, so the chosen one and a press on one stay.
QWidget* goodsRadioRow(const char* leaf, int width, QSize button, GoodsFilterOptions options, qint64 value,
                       std::function<void(qint64)> onChange) {
    // Used twice, for the first set of buttons and for the new set after a language switch. The
    // values stay the same and only the texts differ.
    const auto buttons = [options] {
        QList<KeloButtonRadioGroupOption> out;
        for (const auto& [text, v] : options()) out << KeloButtonRadioGroupOption{.label = text, .value = v};
        return out;
    };
    KeloButtonRadioGroupSpec spec{.options = buttons(), .value = value, .itemSize = button};
    // The Chinese labels keep the given width; a longer English one widens its
    // button to keep 10 on each side.
    spec.widthOf = [width = button.width(), fit = KeloButtonRadioGroup::fitLabels(button.width(), 10, KeloTheme::font(14))](
                       const KeloButtonRadioGroupOption& o) {
        // The locale is asked for on each call, so the widths follow a language switch along with
        // the labels.
        return LocaleSettings::instance().currentLocale() == AppLocale::zh ? width : fit(o);
    };
    auto* group = new KeloButtonRadioGroup(spec);
    QObject::connect(group, &KeloButtonRadioGroup::changed, group,
                     [group, onChange](const KeloButtonRadioGroupOption& option) {
                         // The bar is moved to the new value before the host hears of it, so it
                         // already shows the choice when the host's reaction runs.
                         group->setValue(option.value);
                         onChange(option.value.toLongLong());
                     });
    onLocaleChanged(group, [group, buttons](const Translations&) { group->setOptions(buttons()); });
    return goodsFilterItem(leaf, width, group);
}

// One width for all picker rows, before goodsFilterItem() adds what a wider label needs.
QWidget* goodsPickerRow(const char* leaf, QWidget* picker) { return goodsFilterItem(leaf, 404, picker); }

// The items arrive without a parent and the layout gives them one. The stretch at the end keeps
// them to the left instead of spreading them over the line.
QWidget* goodsFilterLine(const QList<QWidget*>& items) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    for (QWidget* w : items) row->addWidget(w);
    row->addStretch(1);
    return line;
}

// The column's width, or what its header needs (a longer English title):
// the title, the help icon, the sort marker and the cell's insets.
qreal goodsColumnWidth(const GoodsReportColumnDef& c) {
    // Takes the larger of the set width and the need of the header. A title 60 wide with a help
    // icon and a sort marker needs 60 + 24 + 18 + 20 + 4 = 126, so a set width of 100 becomes 126;
    // without icon and marker the need is 88 and 100 stays.
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    const int need = QFontMetrics(font).horizontalAdvance(c.title) + 24 + (c.tip.isEmpty() ? 0 : 18) +
                     (c.sortable ? 20 : 0) + 4;
    return std::max<qreal>(c.width, need);
}

// The request setters take a QVariant, so the ids travel as a list of them; an empty choice
// becomes an empty list.
QVariantList goodsIdsVariant(const QList<qint64>& ids) {
    QVariantList out;
    for (qint64 id : ids) out << id;
    return out;
}

// The sale types of `codes`, in the language of the moment they are asked.
GoodsFilterOptions goodsSaleTypeOptions(QList<qint64> codes) {
    // The buttons come in the order of codes, as the labels are merely looked up in the hash. A
    // code without a label would give a button with an empty text.
    return [codes] {
        const QHash<qint64, QString> labels = goodsSaleTypeLabels(t());
        QList<std::pair<QString, qint64>> out;
        for (qint64 c : codes) out << std::pair{labels.value(c), c};
        return out;
    };
}

// A column of a report: its title and tip under the report's prefix.
GoodsReportColumnDef goodsColumn(const QString& prefix, const QString& key, const char* leaf, bool sortable = false) {
    // key names the record's field and the column, leaf names its texts, and the two often differ.
    // Key "saleNum" with leaf "goodsSales" reads field saleNum and takes its title from the prefix
    // plus .columns.goodsSales. When the tip's text is missing the tip is empty, and headerCell()
    // then passes none.
    const QString l = QString::fromLatin1(leaf);
    return {.key = key,
            .title = goodsSummaryText(prefix + u".columns."_s + l),
            .tip = goodsSummaryText(prefix + u".tips."_s + l),
            .sortable = sortable};
}

// Each of the tables puts this column first. Its key is more than a heading: the grid tells rows
// apart by "sn", and rowOf() writes the word for the total under it.
GoodsReportColumnDef goodsIndexColumn() {
    return {.key = u"sn"_s, .title = t().finance.shared.table.index, .width = 60};
}

}  // namespace

// A key that is not found gives an empty string, which is how a column comes to have no tip.
QString goodsSummaryText(const QString& key) {
    std::optional<TextValue> v = t()[key];
    return v ? v->text() : QString();
}

// ---- Type labels -------------------------------------------------------------

QHash<qint64, QString> goodsSaleTypeLabels(const Translations& tr) {
    // The numbers are the codes that the sale type filter sends and that goodsTranslateType()
    // looks up. The language is a parameter so that the refund table can also ask for the Chinese
    // labels while another language is shown.
    const auto& s = tr.finance.goodsSummary.common.saleTypes;
    return {{1, s.single}, {2, s.package}, {3, s.packageItem}, {4, s.singleAndPackage}, {5, s.singleAndPackageItem}};
}

// The same shape as the sale types, so both pass through the same alias and translation functions.
QHash<qint64, QString> goodsRefundTypeLabels(const Translations& tr) {
    const auto& r = tr.finance.goodsSummary.common.refundTypes;
    return {{1, r.refundOnly}, {2, r.refundReturn}};
}

// Makes spellings comparable: "  Refund   Only " becomes "refund only". Labels and incoming texts
// both have to pass through here, or the lookup between them fails.
QString goodsNormalizeTypeAlias(const QString& text) {
    static const QRegularExpression blanks(u"\\s+"_s);
    return text.trimmed().replace(blanks, u" "_s).toLower();
}

QHash<QString, qint64> goodsBuildTypeAliases(const QHash<qint64, QString>& chinese,
                                             const QHash<qint64, QString>& current) {
    // Maps label texts back to codes in two passes, Chinese first. A later insert replaces an
    // earlier one, so where both languages share a text the current language decides.
    QHash<QString, qint64> aliases;
    for (const QHash<qint64, QString>* labels : {&chinese, &current}) {
        QList<qint64> codes = labels->keys();
        // A hash gives its keys in no fixed order. Sorting them makes the result the same on each
        // run when two codes share a label: the higher code wins.
        std::sort(codes.begin(), codes.end());
        for (qint64 code : codes) {
            const QString key = goodsNormalizeTypeAlias(labels->value(code));
            // An empty label is left out, since otherwise a record with blank text would be taken
            // for that code.
            if (!key.isEmpty()) aliases.insert(key, code);
        }
    }
    return aliases;
}

// The code goes first, and the text is consulted only when there is no code. With code 2 the label
// of 2 is returned; with no code and a text that normalises to a known label, that label's code is
// used. A code that labels lacks gives the text as it came, and with neither code nor text the
// result is empty.
QString goodsTranslateType(std::optional<qint64> code, const std::optional<QString>& text,
                           const QHash<qint64, QString>& labels, const QHash<QString, qint64>& aliases) {
    if (!code && text) {
        const auto it = aliases.constFind(goodsNormalizeTypeAlias(*text));
        if (it != aliases.constEnd()) code = *it;
    }
    if (code && labels.contains(*code)) return labels.value(*code);
    return text.value_or(QString());
}

// ---- The table ---------------------------------------------------------------

GoodsReportTable::GoodsReportTable(GoodsReportRpBase* rp, std::function<GoodsReportTableDef()> def,
                                   std::function<QList<QWidget*>()> filters, QWidget* parent)
    : QWidget(parent), rp_(rp), def_(std::move(def)), filters_(std::move(filters)) {
    setObjectName(u"goodsReportTable"_s);
    model_ = new KeloTableModel(this);
    // The filter lines go in first and each grid is appended after them, so a replaced grid takes
    // the same place at the bottom.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 12);
    column_->setSpacing(12);
    // The filters stay for the table's life: their pickers load once.
    for (QWidget* line : filters_()) column_->addWidget(line);
    if (rp_) connect(rp_, &Notifier::changed, this, &GoodsReportTable::onRowsChanged);
    // Shows at once what the report object already holds, without waiting for its next signal.
    // With no report object this does nothing and the table has just its filters.
    rebuild();
    // A new language: the header's titles and the rows' labels (the refund
    // table's types) on the grid there is.
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
}

// rows includes the totals row. For 11 rows the sum is 396 + 40 + 2 = 438. On a screen 768 high
// the limit is 768 - 112 - 160 = 496, so 438 stands, while 20 rows would need 762 and get 496,
// with the rest scrolled.
int GoodsReportTable::gridHeight(int rows, int screenHeight) {
    return std::min(rows * kGoodsRowHeight + kGoodsHeaderHeight + 2, screenHeight - 112 - 160);
}

// Works from shownDef_, which rebuild() must therefore set before it turns records into rows.
QVariantMap GoodsReportTable::rowOf(const Json::Object& record, bool total) const {
    // The mapping runs before any field is read, so a column may show a field that the map itself
    // puts in, as the refund table does with its type texts.
    Json::Object mapped = shownDef_.rowMap ? shownDef_.rowMap(record) : record;
    const Json values(std::move(mapped));
    QVariantMap row;
    // Keeps the fields of the shown columns and nothing else, so another set of columns needs its
    // rows made again from the records.
    for (const GoodsReportColumnDef& c : shownDef_.columns) {
        // For the totals a blanked column is tested first, so "-" wins over any value that the
        // record has for it.
        if (total && shownDef_.totalBlanks.contains(c.key)) row.insert(c.key, u"-"_s);
        else if (total && c.key == u"sn") row.insert(c.key, t().finance.shared.table.total);  // in the language of now
        else row.insert(c.key, goodsReportCellText(c.key, values[c.key]));
    }
    return row;
}

QStringList GoodsReportTable::columnKeys() const {
    QStringList keys;
    for (const GoodsReportColumnDef& c : shownDef_.columns) keys << c.key;
    return keys;
}

// Row 0 is the totals line, which lives in totals_ and not in the model; row 1 is therefore the
// model's row 0, and so on. A number from 1 up has to lie within the model's rows.
QStringList GoodsReportTable::rowTexts(int row) const {
    QStringList out;
    for (const GoodsReportColumnDef& c : shownDef_.columns)
        out << (row == 0 ? totals_.value(c.key).toString() : model_->row(row - 1).value(c.key).toString());
    return out;
}

void GoodsReportTable::tapHeader(const QString& column) {
    if (!rp_) return;
    // A newly chosen column starts ascending and the same column turns round: tapping one column
    // three times gives ascending, descending, ascending.
    const bool ascending = rp_->sortColumn() == column ? !rp_->sortAscending() : true;
    rp_->sortBy(column, ascending);
    rebuild();  // the arrow at once; the rows follow with page 1
}

// One cell holds the title line and, below it, that column's total. Both belong to the header, so
// they stay in place while the body scrolls. The changeable parts are noted in headerParts_, which
// lets refreshHeaders() reach them later without building the cell anew.
QWidget* GoodsReportTable::headerCell(const GoodsReportColumnDef& column, const QVariantMap& totals) {
    auto* cell = new QWidget;
    cell->setObjectName(u"goodsReportHeader_"_s + column.key);
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* top = new QWidget(cell);
    top->setFixedHeight(kGoodsHeaderHeight);
    // Needed for the palette's Window colour to be painted on this child widget.
    top->setAutoFillBackground(true);
    QPalette p = top->palette();
    p.setColor(QPalette::Window, KeloColor::gridHeader);
    top->setPalette(p);
    auto* line = new QHBoxLayout(top);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* title = new TableHeaderTitle(column.title, column.tipHeight,
                                       column.tip.isEmpty() ? std::nullopt : std::optional<QString>(column.tip), top);
    line->addWidget(title, 1);
    HeaderParts& parts = headerParts_[column.key];
    // The grid can ask for the same column's header again, as when it is retitled. Clearing the
    // entry drops what pointed into the previous cell, and a column without sorting is left with
    // no marker.
    parts = {};
    if (column.sortable) {
        QPointer<GoodsReportTable> self(this);
        auto* marker = new GoodsSortMarker([self, key = column.key] {
            if (self) self->tapHeader(key);
        }, top);
        marker->setObjectName(u"goodsSort_"_s + column.key);
        marker->setFixedWidth(20);
        // Reads the sort state as last shown, which rebuild() stores before it asks for any
        // header.
        marker->setMark(shownSort_ == column.key, shownAscending_);
        line->addWidget(marker);
        parts.marker = marker;
    }
    stack->addWidget(top);
    // The totals row, frozen under the headers.
    QLabel* total = goodsCell(totals.value(column.key).toString(), true, cell);
    // With no rows the text is empty and the grid's header is just 40 high, so this line has no
    // room in it.
    total->setObjectName(u"goodsTotal_"_s + column.key);
    total->setFixedHeight(kGoodsRowHeight);
    total->setContentsMargins(12, 0, 0, 0);  // in line with the body's cells
    stack->addWidget(total);
    parts.total = total;
    return cell;
}

void GoodsReportTable::refreshHeaders() {
    for (const GoodsReportColumnDef& c : std::as_const(shownDef_.columns)) {
        const auto it = headerParts_.constFind(c.key);
        if (it == headerParts_.constEnd()) continue;
        // The cast holds because headerCell() is the one place that sets this pointer, and it
        // stores a GoodsSortMarker there.
        if (it->marker) static_cast<GoodsSortMarker*>(it->marker.data())->setMark(shownSort_ == c.key, shownAscending_);
        const QString total = totals_.value(c.key).toString();
        // An unchanged total is left alone, which spares the label a needless update.
        if (it->total && it->total->text() != total) it->total->setText(total);
    }
}

void GoodsReportTable::onRowsChanged() {
    if (!rp_) return;
    // Appending needs a grid, more records than are shown, a first page already shown and the same
    // generation of the list. Anything else, such as fewer records or a fresh first page, goes
    // through rebuild(), because the totals and columns may differ.
    const int count = rp_->rowCount();
    // A later page: append what came, keep the grid.
    if (grid_ && count > shownRows_ && shownRows_ > 0 && shownGeneration_ == rp_->generation()) {
        QList<QVariantMap> added;
        // shownRows_ counts the totals record too, so it is also the index of the first new one:
        // with 51 shown and 101 there now, records 51 to 100 are added.
        for (int i = shownRows_; i < count; ++i) added << rowOf(rp_->rowObject(i), false);
        model_->appendRows(added);
        shownRows_ = count;
        // The grid grows with its rows until gridHeight() reaches the limit set by the screen.
        grid_->setFixedHeight(gridHeight(shownRows_, goodsScreenSize(this).height()));
        grid_->setLoading(rp_->loading());
        return;
    }
    rebuild();
}

QList<KeloTableColumn> GoodsReportTable::columnsOf() {
    QList<KeloTableColumn> columns;
    for (const GoodsReportColumnDef& c : std::as_const(shownDef_.columns)) {
        KeloTableColumn col{.key = c.key, .width = goodsColumnWidth(c), .title = c.title};
        QPointer<GoodsReportTable> self(this);
        // The definition is copied into the builder, as shownDef_ is replaced on each rebuild, but
        // the totals are read when the header is built, so they are the latest. Should the table
        // be gone, an empty widget stands in, because the builder has to return one.
        col.titleBuilder = [self, c] { return self ? self->headerCell(c, self->totals_) : new QWidget; };
        col.cellBuilder = [key = c.key](const KeloTableRow& row, int) -> QWidget* {
            return goodsCell(row.value(key).toString(), false);
        };
        // Writes the new text into the existing cell, so that changed rows do not need new
        // widgets.
        col.cellUpdater = [key = c.key](QWidget* cell, const KeloTableRow& row, int) {
            return financeSetCellText(cell, row.value(key).toString());
        };
        columns << col;
    }
    return columns;
}

void GoodsReportTable::rebuild() {
    if (!rp_) return;
    // Comes first: rowOf() and columnsOf() read shownDef_, and the definition itself depends on
    // the request and the language of this moment.
    shownDef_ = def_();
    shownSort_ = rp_->sortColumn();
    shownAscending_ = rp_->sortAscending();
    shownGeneration_ = rp_->generation();
    // The comparison has to be made before the next line overwrites the remembered query.
    const bool newList = rp_->rowsQuery() != shownQuery_;
    shownQuery_ = rp_->rowsQuery();
    const int count = rp_->rowCount();
    // An answer without records leaves the totals empty; otherwise record 0 gives them and the
    // loop below starts at 1.
    totals_ = count == 0 ? QVariantMap() : rowOf(rp_->rowObject(0), true);
    QList<QVariantMap> body;
    for (int i = 1; i < count; ++i) body << rowOf(rp_->rowObject(i), false);
    // These three lists are compared with those last shown. Other keys call for a new grid,
    // whereas other titles or widths can be set on the old one.
    QStringList keys, titles;
    QList<qreal> widths;
    for (const GoodsReportColumnDef& c : std::as_const(shownDef_.columns)) {
        keys << c.key;
        titles << c.title;
        widths << goodsColumnWidth(c);
    }
    const QSize screen = goodsScreenSize(this);
    // The same columns: the rows, the totals and the sort marks are set on the
    // grid there is (rows matched by their number), so its scroll places and
    // a press on a header outlive the answer. Other columns, or rows coming or
    // going all (the totals line under the header), make a new grid.
    // A new language's widths are set on the grid there is too.
    if (grid_ && keys == shownKeys_ && (count == 0) == shownEmpty_) {
        // A new sort or filter is a new list: it starts at the grid's top, set
        // before its rows so the place of the old list's end, clamped to the
        // shorter page 1, does not ask for page 2 at once. Sideways the grid
        // stays, the column just sorted by in view.
        if (newList) grid_->scrollController()->setValue(0);
        // Replaces the model's rows, and the height, header and loading state are brought in line
        // with them below.
        model_->setRows(body);
        shownRows_ = count;
        // Widths come before the titles, as a retitled header is built for the columns as they now
        // are. New titles or widths build the header cells again, with marks and totals included;
        // otherwise setting those in place through refreshHeaders() is enough.
        if (widths != shownWidths_) grid_->setColumnWidths(columnsOf());
        if (titles != shownTitles_ || widths != shownWidths_) grid_->retitle(columnsOf());
        else refreshHeaders();
        shownTitles_ = titles;
        shownWidths_ = widths;
        // An empty grid is 40 + 2 = 42 high, the header line alone.
        grid_->setFixedHeight(count == 0 ? kGoodsHeaderHeight + 2 : gridHeight(shownRows_, screen.height()));
        grid_->setLoading(rp_->loading());
        return;
    }
    // From here on a new grid is made, so the remembered state is set to match it before it
    // exists.
    shownKeys_ = keys;
    shownTitles_ = titles;
    shownWidths_ = widths;
    shownEmpty_ = count == 0;
    if (grid_) {
        // The old grid and its rows (10,000, say) go once the new page shows,
        // together, without redrawing what they drop.
        grid_->hide();
        model_->setParent(grid_);
        grid_->deleteLater();
        // The old model now belongs to the old grid and goes with it, so the new grid needs its
        // own. On the first build there is no old grid, and the constructor's model is used.
        model_ = new KeloTableModel(this);
    }
    // Has to happen before the new grid is made, because its header cells enter themselves here as
    // they are built.
    headerParts_.clear();
    model_->setRows(body);
    shownRows_ = count;
    const QList<KeloTableColumn> columns = columnsOf();
    // Without rows the header alone shows: no totals line under it.
    const int header = count == 0 ? kGoodsHeaderHeight : kGoodsHeaderHeight + kGoodsRowHeight;
    // The header is 40 + 36 = 76 high with rows, enough for the title line and the totals. rowKey
    // names the index column, by which the grid matches old and new rows.
    grid_ = new KeloTable({.columns = columns,
                           .data = model_,
                           .rowKey = u"sn"_s,
                           .headerHeight = qreal(header),
                           .headerColor = KeloColor::white,
                           .rowHeight = kGoodsRowHeight,
                           .showFooter = true,
                           .horizontalScroll = true,
                           .height = qreal(count == 0 ? kGoodsHeaderHeight + 2 : gridHeight(shownRows_, screen.height())),
                           .width = qreal(screen.width() - 48),
                           .columnDividers = true,
                           .frozenColumns = shownDef_.frozenColumns,
                           .slimFooter = true,
                           .footerEndText = [] { return QString(); }},
                          this);
    grid_->setObjectName(u"goodsReportGrid"_s);
    grid_->setFixedWidth(screen.width() - 48);
    grid_->setLoading(rp_->loading());
    QPointer<GoodsReportTable> self(this);
    connect(grid_, &KeloTable::loadMore, this, [self] {
        // Reaching the end can be reported repeatedly, so a running request or a list without
        // further pages stops here and no page is asked for twice.
        if (!self || !self->rp_ || !self->rp_->hasMore() || self->rp_->loading()) return;
        self->grid_->setLoading(true);
        // No rows are added here: they arrive through the change signal and onRowsChanged(). The
        // callback just settles the loading state, and it looks at grid_ again because a rebuild
        // may have put another grid in its place meanwhile.
        self->rp_->fetch().then(self, [self](bool) {
            if (self && self->grid_ && self->rp_) self->grid_->setLoading(self->rp_->loading());
        });
    });
    // The holder gives the grid its side insets. The layout makes the grid its child, so a
    // replaced holder takes its grid along.
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(grid_);
    row->addStretch(1);
    column_->addWidget(holder);
    if (gridBox_) {
        // Hidden now and deleted once control is back in the event loop, since a tap on a header
        // inside this very box can lead to a rebuild.
        gridBox_->hide();
        gridBox_->deleteLater();
    }
    gridBox_ = holder;
}

// ---- The five tables ---------------------------------------------------------

QWidget* goodsSummaryTable(GoodsComprehensiveSummaryRp* rp, QWidget* parent) {
    // The functions below are kept by the table and may be called after the report object is gone,
    // so they hold it through a pointer that turns null then.
    QPointer<GoodsComprehensiveSummaryRp> holder(rp);
    auto def = [holder]() {
        const QString p = u"finance.goodsSummary.tables.summary"_s;
        // The first two columns, index and goods name, stay put when scrolling sideways. The two
        // named fields show "-" in the totals row.
        GoodsReportTableDef d{.frozenColumns = 2, .totalBlanks = {u"relevanceOrderNum"_s, u"orderRate"_s}};
        d.columns << goodsIndexColumn() << goodsColumn(p, u"goodsName"_s, "goodsName");
        // The spec column depends on the request at the time of each rebuild: optionMarge 0 adds
        // it, any other value leaves it out. The mode filter below sets that value, so its next
        // answer comes with the matching columns.
        if (holder && holder->req.optionMarge == 0) d.columns << goodsColumn(p, u"optionName"_s, "goodsSpec");
        d.columns << goodsColumn(p, u"saleNum"_s, "goodsSales", true) << goodsColumn(p, u"saleRate"_s, "salesShare")
                  << goodsColumn(p, u"discountBeforeAveragePrice"_s, "avgBeforeDiscount")
                  << goodsColumn(p, u"discountAfterAveragePrice"_s, "avgAfterDiscount")
                  << goodsColumn(p, u"salePrice"_s, "salesAmount", true)
                  << goodsColumn(p, u"salePriceRate"_s, "salesAmountShare")
                  << goodsColumn(p, u"discountPrice"_s, "discountAmount")
                  << goodsColumn(p, u"discountPriceRate"_s, "discountAmountShare")
                  << goodsColumn(p, u"revenuePrice"_s, "goodsIncome", true)
                  << goodsColumn(p, u"revenuePriceRate"_s, "incomeShare")
                  << goodsColumn(p, u"total"_s, "orderedGoodsCount", true)
                  << goodsColumn(p, u"totalRate"_s, "orderedQtyShare")
                  << goodsColumn(p, u"refundTotal"_s, "refundReturnQty", true)
                  << goodsColumn(p, u"refundTotalNumRate"_s, "refundReturnShare")
                  << goodsColumn(p, u"refundTotalRate"_s, "refundReturnRate")
                  << goodsColumn(p, u"refundOnlyTotal"_s, "refundOnlyQty", true)
                  << goodsColumn(p, u"refundOnlyNumRate"_s, "refundOnlyShare")
                  << goodsColumn(p, u"refundOnlyRate"_s, "refundOnlyRate")
                  << goodsColumn(p, u"refundAllTotalNum"_s, "refundQty", true)
                  << goodsColumn(p, u"refundAllTotalNumRate"_s, "refundShare")
                  << goodsColumn(p, u"refundAllTotalRate"_s, "refundRate")
                  << goodsColumn(p, u"salesKCount"_s, "salesPerThousand")
                  << goodsColumn(p, u"relevanceOrderNum"_s, "relatedOrderCount")
                  << goodsColumn(p, u"orderRate"_s, "orderRate");
        return d;
    };
    // Runs once, within the table's constructor, and reads the starting values from the request
    // there, so rp must not be null when this builder is called.
    auto filters = [holder]() -> QList<QWidget*> {
        auto reload = [holder](const QString& key, const QVariant& v) {
            // The filter widgets outlast no table but may outlast the report object, hence the
            // check on each change.
            if (holder) holder->setGoodsReq(key, v);
        };
        return {goodsFilterLine({goodsRadioRow("saleType", 670, {114, 36},
                                               goodsSaleTypeOptions({1, 2, 3, 4, 5}), holder->req.saleType,
                                               [reload](qint64 v) { reload(u"saleType"_s, v); })}),
                goodsFilterLine({goodsRadioRow("statisticalMethod", 310, {90, 36},
                                               goodsModeOptions([](const auto& c) {
                                                   const auto& modes = c.summaryModes;
                                                   // Each pair is a button text and the value it sends:
                                                   // 1 shows goods by name, 0 goods with their spec,
                                                   // the value that the column definition tests for.
                                                   return GoodsFilterList{{modes.goodsName, 1}, {modes.goodsAndSpec, 0}};
                                               }), holder->req.optionMarge,
                                               [reload](qint64 v) { reload(u"optionMarge"_s, v); }),
                                 goodsPickerRow("goodsName",
                                                new finance::GoodsSelector({}, [holder](const QList<qint64>& ids) {
                                                    // An emptied or new choice goes out whole, replacing
                                                    // the earlier list under goodsId.
                                                    if (holder) holder->setGoodsReq(u"goodsId"_s, goodsIdsVariant(ids));
                                                }))})};
    };
    return new GoodsReportTable(rp, def, filters, parent);
}

QWidget* goodsSpecTable(GoodsSpecSummaryRp* rp, QWidget* parent) {
    QPointer<GoodsSpecSummaryRp> holder(rp);
    // Captures nothing, as these columns are the same for every request; it still runs on each
    // rebuild to pick up titles in the current language.
    auto def = [] {
        const QString p = u"finance.goodsSummary.tables.spec"_s;
        GoodsReportTableDef d;
        d.columns << goodsIndexColumn() << goodsColumn(p, u"optionName"_s, "spec")
                  << goodsColumn(p, u"optionValue"_s, "specValue") << goodsColumn(p, u"saleNum"_s, "goodsSales")
                  << goodsColumn(p, u"salePrice"_s, "salesAmount", true)
                  << goodsColumn(p, u"discountPrice"_s, "discountAmount")
                  << goodsColumn(p, u"revenuePrice"_s, "goodsIncome", true)
                  << goodsColumn(p, u"saleRate"_s, "salesShare") << goodsColumn(p, u"revenueRate"_s, "incomeShare")
                  << goodsColumn(p, u"total"_s, "orderedGoodsCount", true)
                  << goodsColumn(p, u"refundTotal"_s, "refundReturnQty", true)
                  << goodsColumn(p, u"refundTotalRate"_s, "refundRate");
        return d;
    };
    auto filters = [holder]() -> QList<QWidget*> {
        // The order of the codes is the order of the buttons, so 5 stands first here.
        return {goodsFilterLine(
            {goodsRadioRow("saleType", 440, {114, 36}, goodsSaleTypeOptions({5, 1, 3}),
                           holder->req.saleType, [holder](qint64 v) { if (holder) holder->setSpecReq(u"saleType"_s, v); }),
             goodsPickerRow("goodsSpec",
                            new finance::GoodsSpecSelector(holder->req.optionId.value_or(QList<qint64>{}),
                                                  [holder](const QList<qint64>& ids) {
                                                      if (holder) holder->setSpecReq(u"optionId"_s, goodsIdsVariant(ids));
                                                  }))})};
    };
    return new GoodsReportTable(rp, def, filters, parent);
}

QWidget* goodsIngredientTable(GoodsIngredientSummaryRp* rp, QWidget* parent) {
    QPointer<GoodsIngredientSummaryRp> holder(rp);
    auto def = [holder] {
        const QString p = u"finance.goodsSummary.tables.ingredient"_s;
        // Once the report object is gone the mode falls back to 1, the smallest set of columns.
        const qint64 mode = holder ? holder->req.statisticalMethod : 1;
        // Naming goodsId here does no harm in mode 1, where that column is not shown, because
        // rowOf() goes through the columns and not through this list.
        GoodsReportTableDef d{.totalBlanks = {u"goodsId"_s}};
        d.columns << goodsIndexColumn() << goodsColumn(p, u"ingredientCategoryName"_s, "ingredientCategory")
                  << goodsColumn(p, u"ingredientName"_s, "ingredientName");
        // Each mode adds to the one before: 1 shows category and ingredient, 2 adds the goods name
        // and id, and 3 adds the spec as well.
        if (mode != 1) d.columns << goodsColumn(p, u"goodsName"_s, "goodsName") << goodsColumn(p, u"goodsId"_s, "goodsId");
        if (mode == 3) d.columns << goodsColumn(p, u"optionName"_s, "goodsSpec");
        d.columns << goodsColumn(p, u"saleNum"_s, "ingredientSales", true)
                  << goodsColumn(p, u"salePrice"_s, "ingredientSalesAmount", true)
                  << goodsColumn(p, u"discountPrice"_s, "discountAmount")
                  << goodsColumn(p, u"revenuePrice"_s, "ingredientIncome", true)
                  << goodsColumn(p, u"saleRate"_s, "salesShare") << goodsColumn(p, u"revenueRate"_s, "incomeShare")
                  << goodsColumn(p, u"total"_s, "orderedIngredientCount", true)
                  << goodsColumn(p, u"refundTotal"_s, "refundReturnQty", true)
                  << goodsColumn(p, u"refundTotalRate"_s, "refundRate");
        return d;
    };
    auto filters = [holder]() -> QList<QWidget*> {
        // One setter serves the three filters, which differ only in the key and value that they
        // pass.
        auto set = [holder](const QString& key, const QVariant& v) {
            if (holder) holder->setIngredientReq(key, v);
        };
        return {goodsFilterLine(
                    {goodsRadioRow("saleType", 440, {114, 36}, goodsSaleTypeOptions({1, 3, 5}),
                                   holder->req.saleType, [set](qint64 v) { set(u"saleType"_s, v); }),
                     goodsPickerRow("ingredientName",
                                    new finance::GoodsIngredientSelector(holder->req.ingredientId.value_or(QList<qint64>{}),
                                                                [set](const QList<qint64>& ids) {
                                                                    set(u"ingredientId"_s, goodsIdsVariant(ids));
                                                                }))}),
                goodsFilterLine({goodsRadioRow("statisticalMethod", 670, {114, 36},
                                               goodsModeOptions([](const auto& c) {
                                                   const auto& modes = c.ingredientModes;
                                                   // The values 1, 2 and 3 are the modes that the
                                                   // column definition above tests for; a new mode has
                                                   // to be added in both places.
                                                   return GoodsFilterList{{modes.byIngredient, 1}, {modes.byGoods, 2}, {modes.byGoodsAndSpec, 3}};
                                               }),
                                               holder->req.statisticalMethod,
                                               [set](qint64 v) { set(u"statisticalMethod"_s, v); })})};
    };
    return new GoodsReportTable(rp, def, filters, parent);
}

QWidget* goodsCateTable(GoodsCateSummaryRp* rp, QWidget* parent) {
    QPointer<GoodsCateSummaryRp> holder(rp);
    auto def = [holder] {
        const QString p = u"finance.goodsSummary.tables.category"_s;
        GoodsReportTableDef d;
        d.columns << goodsIndexColumn() << goodsColumn(p, u"categoryName"_s, "primaryCategory");
        // With categoryType 2 a second category column follows the first, and with 1 it is left
        // out.
        if (holder && holder->req.categoryType == 2) d.columns << goodsColumn(p, u"categoryName2"_s, "secondaryCategory");
        d.columns << goodsColumn(p, u"goodsSaleNum"_s, "goodsSales", true)
                  << goodsColumn(p, u"goodsSaleNumRate"_s, "salesShare")
                  << goodsColumn(p, u"saleTotalPrice"_s, "salesAmount", true)
                  << goodsColumn(p, u"saleTotalPriceRate"_s, "salesAmountShare")
                  << goodsColumn(p, u"discountPrice"_s, "discountAmount")
                  << goodsColumn(p, u"discountPriceRate"_s, "discountAmountShare")
                  << goodsColumn(p, u"income"_s, "goodsIncome", true) << goodsColumn(p, u"incomeRate"_s, "incomeShare");
        return d;
    };
    auto filters = [holder]() -> QList<QWidget*> {
        auto set = [holder](const QString& key, const QVariant& v) {
            if (holder) holder->setCateReq(key, v);
        };
        // The row's label comes from the "statisticalMethod" text, while the value goes into the
        // request as categoryType.
        return {goodsFilterLine(
            {goodsRadioRow("statisticalMethod", 330, {114, 36},
                           goodsModeOptions([](const auto& c) {
                               const auto& modes = c.categoryModes;
                               // These values have to agree with the test on categoryType in the
                               // column definition.
                               return GoodsFilterList{{modes.primaryCategory, 1}, {modes.secondaryCategory, 2}};
                           }), holder->req.categoryType,
                           [set](qint64 v) { set(u"categoryType"_s, v); }),
             goodsPickerRow("goodsCategory",
                            new finance::GoodsCateSelector(holder->req.categoryId.value_or(QList<qint64>{}),
                                                  [set](const QList<qint64>& ids) {
                                                      set(u"categoryId"_s, goodsIdsVariant(ids));
                                                  }))})};
    };
    return new GoodsReportTable(rp, def, filters, parent);
}

QWidget* goodsRefundTable(GoodsRefundSummaryRp* rp, QWidget* parent) {
    QPointer<GoodsRefundSummaryRp> holder(rp);
    auto def = [holder] {
        const QString p = u"finance.goodsSummary.tables.refund"_s;
        // Without the report object mode 5 is assumed, which has both the spec and the refund type
        // column.
        const qint64 mode = holder ? holder->req.statisticalMethod : 5;
        GoodsReportTableDef d{.totalBlanks = {u"goodsId"_s}};
        d.columns << goodsIndexColumn();
        // Mode 1 groups by refund type alone and has no goods columns. Mode 2 shows the goods, 3
        // adds the refund type, 4 has the spec in place of the refund type, and 5 shows both.
        if (mode != 1) d.columns << goodsColumn(p, u"goodsName"_s, "goodsName") << goodsColumn(p, u"goodsId"_s, "goodsId");
        if (mode == 4 || mode == 5) d.columns << goodsColumn(p, u"optionName"_s, "goodsSpec");
        if (mode != 1) {
            d.columns << goodsColumn(p, u"saleTypeText"_s, "saleType");
            // Changes the column pushed just before, so nothing may be added between these two
            // lines.
            d.columns.last().tipHeight = 260;
            d.columns << goodsColumn(p, u"categoryName"_s, "goodsCategory");
        }
        if (mode == 1 || mode == 3 || mode == 5) d.columns << goodsColumn(p, u"refundTypeText"_s, "refundType");
        d.columns << goodsColumn(p, u"total"_s, "orderedGoodsCount", true)
                  << goodsColumn(p, u"saleNum"_s, "goodsSales", true)
                  << goodsColumn(p, u"refundGoodsTotal"_s, "refundReturnQty", true)
                  << goodsColumn(p, u"refundGoodsTotalRate"_s, "refundReturnShare")
                  << goodsColumn(p, u"refundOnlyTotal"_s, "refundOnlyQty", true)
                  << goodsColumn(p, u"refundOnlyTotalRate"_s, "refundOnlyShare")
                  << goodsColumn(p, u"refundTotal"_s, "refundQty", true)
                  << goodsColumn(p, u"refundTotalRate"_s, "refundShare")
                  << goodsColumn(p, u"refundRate"_s, "refundRate");
        // Labels of the current language, whatever form the back-end sent.
        const QHash<qint64, QString> saleLabels = goodsSaleTypeLabels(t());
        // Made on each run of the definition, so a language switch, which calls rebuild(), renews
        // the labels and with them the rows.
        const QHash<qint64, QString> refundLabels = goodsRefundTypeLabels(t());
        const QHash<QString, qint64> saleAliases =
            goodsBuildTypeAliases(goodsSaleTypeLabels(AppLocale::zh.translations()), saleLabels);
        // Records may carry a text without a code; the aliases lead a Chinese text or one in the
        // current language back to its code.
        const QHash<QString, qint64> refundAliases =
            goodsBuildTypeAliases(goodsRefundTypeLabels(AppLocale::zh.translations()), refundLabels);
        // Captures the labels and aliases by value, because the definition is kept and used after
        // this function has returned, for the totals and for each page appended later.
        d.rowMap = [=](Json::Object record) {
            Json row(std::move(record));
            // A field that is missing or not a number gives no code, which lets
            // goodsTranslateType() turn to the text instead.
            auto code = [&row](QStringView key) {
                const Json& v = row[key];
                return v.isNumber() ? std::optional<qint64>(v.toInt()) : std::nullopt;
            };
            // Likewise a field that is not a string counts as no text, so a record with neither
            // ends up with an empty cell.
            auto text = [&row](QStringView key) {
                const Json& v = row[key];
                return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
            };
            // Writes over the text that came with the record, so the column shows the translated
            // label. Both type fields are set whatever the mode, and rowOf() then takes those that
            // have a column.
            row.set(u"saleTypeText"_s,
                    Json(goodsTranslateType(code(u"saleType"), text(u"saleTypeText"), saleLabels, saleAliases)));
            row.set(u"refundTypeText"_s,
                    Json(goodsTranslateType(code(u"refundType"), text(u"refundTypeText"), refundLabels, refundAliases)));
            // Several categories arrive as an array and are joined into one text: "Tea" and "Cold"
            // become "Tea,Cold". Any other value stays as it is. The parts are collected before
            // the field is set, since names refers to the very field being replaced.
            const Json& names = row[u"categoryName"];
            if (names.isArray()) {
                QStringList parts;
                for (const Json& n : names.toArray()) parts << n.toString();
                row.set(u"categoryName"_s, Json(parts.join(u',')));
            }
            return row.toObject();
        };
        return d;
    };
    auto filters = [holder]() -> QList<QWidget*> {
        // Checks the report object on each change, for the filters may still be on screen when it
        // has gone.
        auto set = [holder](const QString& key, const QVariant& v) {
            if (holder) holder->setRefundReq(key, v);
        };
        return {goodsFilterLine({goodsRadioRow("statisticalMethod", 670, {114, 36},
                                               goodsModeOptions([](const auto& c) {
                                                   const auto& modes = c.refundModes;
                                                   // The five values are the modes tested in the column
                                                   // definition, and they decide which of the goods,
                                                   // spec and refund type columns appear.
                                                   return GoodsFilterList{{modes.byRefundType, 1}, {modes.byGoods, 2},
                                                                          {modes.refundTypeAndGoods, 3}, {modes.bySpec, 4},
                                                                          {modes.refundTypeAndSpec, 5}};
                                               }),
                                               holder->req.statisticalMethod,
                                               [set](qint64 v) { set(u"statisticalMethod"_s, v); })}),
                goodsFilterLine({goodsRadioRow("saleType", 670, {114, 36},
                                               goodsSaleTypeOptions({1, 2, 3, 4, 5}), holder->req.saleType,
                                               [set](qint64 v) { set(u"saleType"_s, v); })})};
    };
    return new GoodsReportTable(rp, def, filters, parent);
}

}  // namespace kelo

#include "moc_goods_summary_tables.cpp"
