/*
 * Shows tables in a test window and checks their selection, widths, drawn cells, row building,
 * sideways scrolling and relayout. Most tests go through one fixture that fills a model with
 * numbered goods, completes the spec, builds the table and records its selection signal. Taps go
 * to the real checkbox and radio widgets, and the results are read from the recorded signal and
 * the widgets' state. The later tests change titles or widths on a table already showing and use
 * guarded pointers to prove that its rows and cells were kept and not rebuilt.
 */
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include "support/cashier.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QList<QVariantMap> goods(int n) {
    QList<QVariantMap> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({{"id", i}, {"name", QStringLiteral("商品%1").arg(i)}, {"price", 2.5 * i}});
    return rows;
}

// The table's spec holds a plain pointer to the model. Members are destroyed in reverse order, so
// the spy and the table go before the model they depend on; keep the model declared first.
struct TableFixture {
    KeloTableModel model;
    std::unique_ptr<KeloTable> table;
    std::unique_ptr<QSignalSpy> spy;

    // The spec is taken by value so that defaults can be filled in, and the rows are set before
    // the table is built, so the table starts with its data.
    TableFixture(int rows, KeloTableSpec spec) {
        model.setRows(goods(rows));
        if (spec.columns.isEmpty())
            spec.columns = {{.key = KeloTableColumn::selectKey, .width = 48},
                            {.key = "name", .width = 200, .title = "名称"},
                            {.key = "price", .width = 100, .title = "价格", .align = "end"}};
        spec.data = &model;
        if (!spec.height) spec.height = 400;
        table = std::make_unique<KeloTable>(spec);
        spy = std::make_unique<QSignalSpy>(table.get(), &KeloTable::selectChanged);
        test::showWindow(table.get(), table->size());
    }
    // Takes a row index, not an id. The row must be built at that moment, since its widget is used
    // without a null check.
    KeloCheckbox* rowBox(int row) const { return table->rowWidget(row)->findChild<KeloCheckbox*>(); }
    // An empty list can mean that no signal came or that the last one carried an empty selection.
    // Tests that must tell these apart look at the spy itself.
    QVariantList lastSelection() const { return spy->isEmpty() ? QVariantList() : spy->last()[0].toList(); }
};

}  // namespace

TEST(KeloTable, header_box_reflects_selectable_and_selected_rows) {
    {
        // Disabled rows do not count towards "all": id 1 is the only selectable row, so selecting
        // it alone checks the header box.
        TableFixture f(2, {.selectedKeys = {1}, .disabledKeys = {2}});
        EXPECT_TRUE(f.table->allSelected());
        EXPECT_TRUE(f.table->headerCheckbox()->isChecked());
        EXPECT_FALSE(f.table->headerCheckbox()->spec().disabled);
        EXPECT_TRUE(f.rowBox(1)->spec().disabled);
    }
    {
        // With no selectable row, "all selected" is false, not true for want of a counterexample,
        // and the header box is disabled.
        TableFixture f(2, {.disabledKeys = {1, 2}});
        EXPECT_TRUE(f.table->headerCheckbox()->spec().disabled);
        EXPECT_FALSE(f.table->allSelected());
    }
    {
        TableFixture f(0, {});
        EXPECT_FALSE(f.table->headerCheckbox()->isChecked());
        EXPECT_TRUE(f.table->headerCheckbox()->spec().disabled);
        test::tap(f.table->headerCheckbox());
        EXPECT_TRUE(f.spy->isEmpty());
    }
}

TEST(KeloTable, select_all_takes_the_enabled_rows_in_order_and_row_boxes_toggle) {
    TableFixture f(4, {.selectedKeys = {3}, .disabledKeys = {2}});
    // The result follows the order of the rows, not of choosing: id 3 was selected beforehand, yet
    // it comes between 1 and 4. The disabled id 2 is left out.
    test::tap(f.table->headerCheckbox());
    EXPECT_EQ(f.lastSelection(), QVariantList({1, 3, 4}));
    EXPECT_TRUE(f.table->allSelected());
    EXPECT_TRUE(f.rowBox(0)->isChecked());

    test::tap(f.rowBox(2));  // row 3 off
    EXPECT_EQ(f.lastSelection(), QVariantList({1, 4}));
    EXPECT_FALSE(f.table->headerCheckbox()->isChecked());
    test::tap(f.rowBox(1));  // disabled: nothing
    EXPECT_EQ(f.spy->size(), 2);

    // A row chosen again goes to the end, giving {1, 4, 3}. The header box compares membership and
    // not order, so it is checked again.
    test::tap(f.rowBox(2));
    EXPECT_EQ(f.lastSelection(), QVariantList({1, 4, 3}));
    EXPECT_TRUE(f.table->headerCheckbox()->isChecked());
    test::tap(f.table->headerCheckbox());  // select none
    // The signal before this one carried {1, 4, 3}, so an empty list here can only come from a new
    // signal with an empty selection.
    EXPECT_EQ(f.lastSelection(), QVariantList());

    // The owner's selection wins.
    f.table->setSelectedKeys({4});
    // Index 3 is id 4. The box follows the keys set from outside, although the taps before had
    // left nothing selected.
    EXPECT_TRUE(f.rowBox(3)->isChecked());
    EXPECT_FALSE(f.rowBox(0)->isChecked());
}

TEST(KeloTable, single_select_marks_one_row_by_a_tap_anywhere_in_its_box) {
    TableFixture f(3, {.selectedKeys = {1}, .singleSelect = true});
    // Selecting all makes no sense when one row at most can be chosen, so there is no header box
    // to find.
    EXPECT_EQ(f.table->headerCheckbox(), nullptr);
    auto* radio = f.table->rowWidget(2)->findChild<KeloRadioCircle*>();
    ASSERT_NE(radio, nullptr);
    test::tap(radio->parentWidget(), {3, 3});  // the box's corner, not the ring
    EXPECT_EQ(f.lastSelection(), QVariantList({3}));
    EXPECT_TRUE(radio->isSelected());
    EXPECT_FALSE(f.table->rowWidget(0)->findChild<KeloRadioCircle*>()->isSelected());
}

TEST(KeloTable, widths_come_from_the_columns_and_a_flex_column_takes_the_rest) {
    TableFixture plain(1, {});
    // 48 + 200 + 100. With neither a flex column nor a width in the spec, the table is just as
    // wide as its columns.
    EXPECT_EQ(plain.table->tableWidth(), 348);
    EXPECT_EQ(plain.table->width(), 348);

    TableFixture flex(1, {.columns = {{.key = "id", .width = 200},
                                 {.key = "name", .width = 100, .flex = true},
                                 {.key = "price", .width = 300}},
                     .width = 780});
    // This is the sum of the widths as declared, 200 + 100 + 300. The 180 left of 780 go to the
    // flex column, which grows from 100 to 280, while the others keep their widths.
    EXPECT_EQ(flex.table->columnsWidth(), 600);
    EXPECT_EQ(flex.table->columnWidth(1), 280);
    EXPECT_EQ(flex.table->columnWidth(2), 300);
    EXPECT_EQ(flex.table->width(), 780);
}

TEST(KeloTable, text_cells_show_values_by_their_text_and_align_as_asked) {
    TableFixture f(3, {.columns = {{.key = "name", .width = 200, .title = "名称", .align = "center"},
                              {.key = "price", .width = 100, .title = "价格"},
                              {.key = "missing", .width = 100, .title = "无"}}});
    EXPECT_EQ(f.table->cellText(0, "price"), "2.5");
    // The text is looked up by key in the row's data, so "id" works although no column shows it. A
    // key the data lacks gives an empty text.
    EXPECT_EQ(f.table->cellText(1, "id"), "2");
    EXPECT_EQ(f.table->cellText(0, "missing"), "");

    // Where ink lies in a cell: centred text around the middle, start-aligned
    // text from the cell padding on.
    const QImage img = f.table->rowWidget(0)->grab().toImage();
    // Returns the first and last pixel column holding a dark pixel, leaving out five pixels at the
    // top and bottom of the row. If nothing dark is found, lo stays at x1 and hi at x0, so the
    // span comes back reversed.
    auto inkSpan = [&](int x0, int x1) {
        int lo = x1, hi = x0;
        for (int x = x0; x < x1; ++x)
            for (int y = 5; y < img.height() - 5; ++y)
                if (img.pixelColor(x, y).lightness() < 160) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return std::pair{lo, hi};
    };
    const auto [cl, ch] = inkSpan(0, 200);
    EXPECT_NEAR((cl + ch) / 2.0, 100, 4);
    const auto [pl, ph] = inkSpan(200, 300);
    // The second column starts at 200 and its text 12 further in, which is the cell padding.
    EXPECT_NEAR(pl, 212, 2);
    (void)ph;
}

TEST(KeloTable, builds_only_visible_rows_of_ten_thousand_and_keeps_up_with_appended_pages) {
    TableFixture f(10000, {.rowHeight = 50, .showFooter = true});
    // The table is 400 high and its rows 50, so no more than 8 fit. Scrolled to the middle the
    // limit is 9, which leaves room for rows cut at the edges.
    EXPECT_LE(f.table->body()->builtItemCount(), 8);
    // Each row is 50 high, so this offset puts row 5000 at the top of the view.
    f.table->scrollController()->setValue(5000 * 50);
    EXPECT_NE(f.table->rowWidget(5000), nullptr);
    EXPECT_EQ(f.table->body()->builtItemCount() <= 9, true);

    QSignalSpy more(f.table.get(), &KeloTable::loadMore);
    f.table->scrollController()->setValue(f.table->scrollController()->maximum());
    EXPECT_GE(more.size(), 1);
    // Appending to the model must reach the list's item count without the table being built anew:
    // 10000 + 3.
    f.model.appendRows(goods(3));
    EXPECT_EQ(f.table->body()->spec().itemCount, 10003);
}

TEST(KeloTable, cell_and_expand_builders_draw_into_their_places) {
    // Captured by reference in the expand builder, so it has to outlive the fixture, whose table
    // may call the builder whenever it builds a row.
    int expandsBuilt = 0;
    TableFixture f(20, {.columns = {{.key = "name", .width = 200, .title = "名称"},
                               {.key = KeloTableColumn::operateKey,
                                .width = 120,
                                .title = "操作",
                                .cellBuilder = [](const KeloTableRow& row, int) {
                                    return new QPushButton(QStringLiteral("删除%1").arg(row["id"].toInt()));
                                },
                                .expandBuilder = [&](const KeloTableRow& row, qreal width, int) -> QWidget* {
                                    // Counted before the early return, so calls that yield no
                                    // widget count too. That makes the number a measure of how
                                    // many rows were asked for an expansion.
                                    ++expandsBuilt;
                                    if (row["id"].toInt() != 2) return nullptr;
                                    auto* more = new QLabel(QStringLiteral("规格：大杯"));
                                    more->setFixedSize(int(width), 30);
                                    return more;
                                }}},
                   .rowHeight = 50});
    auto* button = f.table->rowWidget(0)->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "删除1");
    EXPECT_GE(button->mapTo(f.table->rowWidget(0), QPoint(0, 0)).x(), 200);
    // Id 2 is at index 1. Its height is the row's 50 plus the 30 of the expanded label, and the
    // next row starts at 50 + 80 = 130.
    EXPECT_EQ(f.table->rowWidget(1)->height(), 80);
    // The expansion lies below the cells and spans all columns: 200 + 120 = 320 wide, starting at
    // y 50.
    EXPECT_EQ(f.table->rowWidget(1)->findChild<QLabel*>()->geometry(), QRect(0, 50, 320, 30));
    EXPECT_EQ(f.table->rowWidget(2)->y(), 130);
    EXPECT_LE(expandsBuilt, 10);  // only rows on screen
}

TEST(KeloTable, reads_plain_table_models_by_their_header_names) {
    // Header labels play the part of column keys here. The "id" column supplies the row keys
    // although the table does not show it, and since the items hold strings, the selection comes
    // back as "7" and "8" and not as numbers.
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"id", "name"});
    model.setItem(0, 0, new QStandardItem("7"));
    model.setItem(0, 1, new QStandardItem("桌台 A1"));
    model.setItem(1, 0, new QStandardItem("8"));
    model.setItem(1, 1, new QStandardItem("桌台 A2"));
    KeloTable table({.columns = {{.key = KeloTableColumn::selectKey, .width = 48}, {.key = "name", .width = 200}},
                     .data = &model,
                     .height = 300});
    QSignalSpy spy(&table, &KeloTable::selectChanged);
    test::showWindow(&table, table.size());
    EXPECT_EQ(table.cellText(1, "name"), "桌台 A2");
    test::tap(table.headerCheckbox());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toList(), QVariantList({"7", "8"}));
}

// Scrolled sideways, the leading frozen column keeps to the left edge of the
// view and the trailing one to its right edge; the others move.
TEST(KeloTable, frozen_leading_and_trailing_columns_stay_in_view_when_scrolled_sideways) {
    auto cell = [](const QString& text) {
        // The text is captured by value because the builder runs later, when rows are made, after
        // the argument is gone.
        return [text](const KeloTableRow&, int) -> QWidget* { return new QLabel(text); };
    };
    // The columns add up to 800 in a view of 400, of which the frozen ones take 100 at each side.
    TableFixture f(5, {.columns = {{.key = "a", .width = 100, .title = "A", .cellBuilder = cell(u"a"_s)},
                                   {.key = "b", .width = 150, .title = "B", .cellBuilder = cell(u"b"_s),
                                    .titleBuilder = [] { return new QLabel(u"B?"_s); }},
                                   {.key = "c", .width = 450, .title = "C", .cellBuilder = cell(u"c"_s)},
                                   {.key = "d", .width = 100, .title = "D", .cellBuilder = cell(u"d"_s)}},
                       .horizontalScroll = true,
                       .width = 400,
                       .frozenColumns = 1,
                       .frozenTrailingColumns = 1});
    QScrollBar* side = f.table->horizontalArea()->horizontalScrollBar();
    ASSERT_GT(side->maximum(), 0);
    const int view = f.table->horizontalArea()->viewport()->width();
    for (int to : {0, side->maximum() / 2, side->maximum()}) {
        side->setValue(to);
        QCoreApplication::processEvents();
        QWidget* row = f.table->rowWidget(0);
        auto xOf = [&](const QString& text) {
            // A label may be a direct child of the row or sit in a cell widget of its own. Either
            // way the result is the position, within the row, of whichever is the row's child, or
            // -1 if no label has the text.
            for (QLabel* l : row->findChildren<QLabel*>())
                if (l->text() == text) return l->parentWidget() == row ? l->x() : l->parentWidget()->x();
            return -1;
        };
        // Positions are measured in the row, which moves with the scroll, so taking off the offset
        // gives the place in the view. At offset 200 the leading cell must lie at 200 in the row
        // to appear at 0.
        EXPECT_EQ(xOf(u"a"_s) - to, 0) << to;
        EXPECT_EQ(xOf(u"d"_s) - to, view - 100) << to;
        EXPECT_EQ(xOf(u"b"_s), 100) << "the middle scrolls";
        // The caller's header cell of the middle column shows only while clear of the frozen ones.
        QLabel* title = nullptr;
        for (QLabel* l : f.table->findChildren<QLabel*>())
            if (l->text() == u"B?"_s) title = l;
        ASSERT_NE(title, nullptr);
        // At offset 0 the column covers 100 to 250 of the view, clear of both frozen columns. Once
        // scrolled it slides under the leading one, where its title must not show through.
        EXPECT_EQ(title->isVisible(), to == 0) << to;
    }
}

// A table wider than its view scrolls sideways to its last column and no
// further: scrolled to its end, the last column that scrolls ends at the
// view's edge (a trailing frozen one keeps to the right edge), with nothing
// after it; on the way every column narrower than the view between the
// frozen ones reads whole, and the layout check passes at either end. A
// narrower view ends at the last column again.
TEST(KeloTable, a_wide_table_scrolls_to_its_last_column_and_shows_each_column_whole_on_the_way) {
    struct Case {
        const char* what;
        QList<qreal> widths;
        int frozen, trailing;
        qreal width;
    };
    // The sums of the widths less the views give sideways ranges of 200, 180, 140, 0 and 400, in
    // this order. The last case has a 450 wide column in a band of 400 - 100 - 100 = 200.
    const Case cases[] = {
        {"no frozen columns", {100, 150, 120, 130}, 0, 0, 300},
        {"a leading frozen column", {80, 100, 150, 120, 130}, 1, 0, 400},
        {"frozen at both edges", {80, 100, 150, 120, 90}, 1, 1, 400},
        {"columns that fit", {100, 100}, 0, 0, 300},
        {"a column wider than the view there", {100, 150, 450, 100}, 1, 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeloTableSpec spec{.horizontalScroll = true, .width = c.width, .frozenColumns = c.frozen, .frozenTrailingColumns = c.trailing};
        qreal all = 0;
        for (int i = 0; i < c.widths.size(); ++i) {
            all += c.widths[i];
            // The index is captured by value, so each column's cells carry their own text, "v0",
            // "v1" and so on, by which the cells are found again below.
            spec.columns.append({.key = u"c%1"_s.arg(i), .width = c.widths[i], .title = u"T%1"_s.arg(i),
                                 .cellBuilder = [i](const KeloTableRow&, int) -> QWidget* { return new QLabel(u"v%1"_s.arg(i)); }});
        }
        TableFixture f(3, spec);
        QScrollBar* side = f.table->horizontalArea()->horizontalScrollBar();
        QCoreApplication::processEvents();
        // For the first case 500 - 300 = 200. Where the columns fit, the difference is negative
        // and the range is 0.
        EXPECT_EQ(side->maximum(), std::max(0, int(all - c.width))) << "nothing after the last column";
        QWidget* row = f.table->rowWidget(0);
        ASSERT_NE(row, nullptr);
        // Looks the label up afresh on each call and gives null if the column has no cell in this
        // row.
        const auto labelOf = [row](int i) -> QLabel* {
            for (QLabel* l : row->findChildren<QLabel*>())
                if (l->text() == u"v%1"_s.arg(i)) return l;
            return nullptr;
        };
        EXPECT_TRUE(test::layoutClean(f.table.get())) << "at the start";
        // Each column that scrolls, narrower than the band, whole at some place of the drag.
        for (int i = c.frozen; i < c.widths.size() - c.trailing; ++i) {
            bool whole = false;
            // Tries offsets 5 apart and stops at the first where the column lies wholly inside the
            // band between the frozen columns.
            for (int v = 0; v <= side->maximum() && !whole; v += 5) {
                side->setValue(v);
                QCoreApplication::processEvents();
                const QRect band = f.table->scrollingBand();
                ASSERT_NE(labelOf(i), nullptr);
                const int left = labelOf(i)->parentWidget()->x() - side->value();
                whole = left >= band.left() && left + int(c.widths[i]) <= band.left() + band.width();
            }
            // Steps of 5 miss the very end when the range is not a multiple of 5, so the end gets
            // a try of its own.
            if (side->maximum() % 5 != 0 && !whole) {
                side->setValue(side->maximum());
                QCoreApplication::processEvents();
                const QRect band = f.table->scrollingBand();
                const int left = labelOf(i)->parentWidget()->x() - side->value();
                whole = left >= band.left() && left + int(c.widths[i]) <= band.left() + band.width();
            }
            // The one wider than the view reads whole nowhere.
            EXPECT_EQ(whole, c.widths[i] <= f.table->scrollingBand().width()) << "column " << i;
        }
        side->setValue(side->maximum());
        QCoreApplication::processEvents();
        const QRect band = f.table->scrollingBand();
        // Index of the last column that is not frozen at the right: with 5 columns and 1 trailing,
        // 5 - 1 - 1 = 3.
        const int lastScrolling = int(c.widths.size()) - c.trailing - 1;
        const int lastLeft = labelOf(lastScrolling)->parentWidget()->x() - side->value();
        // Columns that fit end where their widths add up to, the others at the view's edge.
        const int end = side->maximum() > 0 ? band.left() + band.width() : int(all);
        EXPECT_EQ(lastLeft + int(c.widths[lastScrolling]), end) << "the last column ends at the view's edge";
        EXPECT_TRUE(test::layoutClean(f.table.get())) << "at the end";
        if (c.trailing > 0) {
            QLabel* last = labelOf(int(c.widths.size()) - 1);
            ASSERT_NE(last, nullptr);
            // The trailing frozen column starts exactly where the band ends, so there is neither a
            // gap nor an overlap.
            EXPECT_EQ(last->parentWidget()->x() - side->value(), band.left() + band.width());
        }
    }
    // A narrower view: 260 wide, the end at the last column again.
    KeloTableSpec spec{.horizontalScroll = true, .width = 300};
    for (qreal w : {100, 150, 120, 130}) spec.columns.append({.key = u"c%1"_s.arg(w), .width = w, .title = u"T"_s});
    TableFixture f(3, spec);
    // The columns add up to 500: 500 - 300 = 200 here, and 500 - 260 = 240 after the resize.
    EXPECT_EQ(f.table->horizontalArea()->horizontalScrollBar()->maximum(), 200);
    f.table->resize(260, f.table->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.table->horizontalArea()->horizontalScrollBar()->maximum(), 240);
}

// New titles (a language switch) are set on the header there is: the rows,
// a built cell and the scroll stay; a title cell drawn by the caller shows
// the new builder's text.
TEST(KeloTable, retitle_sets_the_header_in_place_and_keeps_rows_cells_and_scroll) {
    // Old and new title cells get the same object name, so a search by that name finds both if the
    // old one is still there.
    const auto titleCell = [](const QString& text) {
        return [text]() -> QWidget* {
            auto* l = new QLabel(text);
            l->setObjectName(u"titleCell"_s);
            return l;
        };
    };
    QList<KeloTableColumn> columns{{.key = "name", .width = 200, .title = "名称"},
                                   {.key = "price", .width = 100, .title = "价格", .titleBuilder = titleCell(u"价格"_s)},
                                   {.key = KeloTableColumn::operateKey, .width = 120, .title = "操作",
                                    .cellBuilder = [](const KeloTableRow&, int) { return new QPushButton(u"删除"_s); }}};
    TableFixture f(40, {.columns = columns, .rowHeight = 50});
    // 500 / 50 puts row 10 at the top, so row 12 is on screen and built.
    f.table->scrollController()->setValue(500);
    QCoreApplication::processEvents();
    // A guarded pointer turns null when its widget is destroyed. Comparing addresses alone would
    // not do, as a new widget could be given the old one's address.
    const QPointer<QWidget> row = f.table->rowWidget(12);
    ASSERT_TRUE(row);
    const QPointer<QPushButton> button = row->findChild<QPushButton*>();
    ASSERT_TRUE(button);

    columns[0].title = u"Name"_s;
    columns[1].title = u"Price"_s;
    columns[1].titleBuilder = titleCell(u"Price"_s);
    columns[2].title = u"Actions"_s;
    f.table->retitle(columns);
    // Widgets waiting for a deferred delete are still children of the table, so they are flushed
    // before the title cells are counted.
    test::flushDeletes();
    QCoreApplication::processEvents();

    QStringList titles;
    for (const KeloTableColumn& c : f.table->spec().columns) titles << c.title;
    EXPECT_EQ(titles, QStringList({"Name", "Price", "Actions"}));
    const QList<QLabel*> cells = f.table->findChildren<QLabel*>(u"titleCell"_s);
    ASSERT_EQ(cells.size(), 1) << "the old title cell is gone";
    EXPECT_EQ(cells.first()->text(), u"Price"_s);
    EXPECT_TRUE(cells.first()->isVisible());
    // The title cell stands over its column, which starts after the first one's 200.
    EXPECT_EQ(cells.first()->geometry().x(), 200);
    EXPECT_EQ(f.table->scrollController()->value(), 500);
    EXPECT_TRUE(row && button) << "a row or its cell was made anew";
    EXPECT_EQ(f.table->rowWidget(12), row.data());
}

// New widths (a language switch that widens a column) are laid out on the
// table there is: the header, the rows and their cells take them, while the
// rows, the place scrolled to (down and sideways), a press held on a cell and
// a sideways drag under way stay.
TEST(KeloTable, new_column_widths_lay_out_the_table_there_is_and_keep_rows_scroll_and_a_press) {
    // Builds a tap area of a fixed 60 by 30, smaller than its cell, so its place within the cell
    // can be checked when the column gets wider.
    const auto link = [](const KeloTableRow& row, int) -> QWidget* {
        auto* a = new KeloTapArea;
        a->setHoldsAcrossRelayout(true);
        a->setObjectName(u"link"_s);
        a->setProperty("row", row.value(u"id"_s));
        a->setFixedSize(60, 30);
        return a;
    };
    QList<KeloTableColumn> columns{{.key = "name", .width = 200, .title = "名称"},
                                   {.key = "price", .width = 100, .title = "价格", .align = "end"},
                                   {.key = KeloTableColumn::operateKey, .width = 120, .title = "操作", .cellBuilder = link}};
    TableFixture f(40, {.columns = columns, .rowHeight = 50, .horizontalScroll = true, .width = 360});
    QScrollBar* side = f.table->horizontalArea()->horizontalScrollBar();
    // The columns run 60 past the view, and end with the last one.
    ASSERT_TRUE(test::waitFor([&] { return side->maximum() == 60; })) << side->maximum();
    side->setValue(60);
    f.table->scrollController()->setValue(500);
    QCoreApplication::processEvents();
    const QPointer<QWidget> row = f.table->rowWidget(12);
    ASSERT_TRUE(row);
    const QPointer<KeloTapArea> held = row->findChild<KeloTapArea*>(u"link"_s);
    ASSERT_TRUE(held);
    QSignalSpy taps(held.data(), &KeloTapArea::tapped);

    columns[0].width = 150;
    columns[0].title = u"Name"_s;
    columns[2].width = 220;
    columns[2].title = u"Actions"_s;
    // Titles and widths both change inside the one press, and that press must still end in exactly
    // one tap.
    const test::Pressed pressed = test::pressAcross(held.data(), [&] {
        f.table->retitle(columns);
        f.table->setColumnWidths(columns);
    });
    EXPECT_TRUE(pressed.kept) << "the cell was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(taps.size(), 1);
    ASSERT_TRUE(row) << "the row was made anew";
    EXPECT_EQ(f.table->rowWidget(12), row.data());
    EXPECT_EQ(f.table->scrollController()->value(), 500);
    // The range grows from 60 to 470 - 360 = 110, so the old offset stays valid and must not be
    // moved.
    EXPECT_EQ(side->value(), 60) << "the place scrolled to sideways";
    EXPECT_EQ(f.table->columnWidth(0), 150);
    EXPECT_EQ(f.table->columnWidth(2), 220);
    EXPECT_EQ(f.table->contentWidth(), 470);
    // 110 past the view, ending with the last column again.
    EXPECT_TRUE(test::waitFor([&] { return side->maximum() == 110; })) << side->maximum();
    EXPECT_EQ(f.table->spec().columns.at(2).title, u"Actions"_s);
    // The operations cell spans its new column, its link at the column's end.
    ASSERT_TRUE(held);
    // The cell starts after the first two columns, 150 + 100 = 250, and is 220 wide and one row
    // high. The link ends 12 before the row's right edge, the cell padding.
    EXPECT_EQ(held->parentWidget()->geometry(), QRect(250, 0, 220, 50));
    EXPECT_EQ(held->mapTo(row.data(), QPoint(held->width(), 0)).x(), 470 - 12);
    EXPECT_EQ(row->width(), 470);

    // A sideways drag under way when the widths change again goes on.
    columns[2].width = 160;
    // The drag runs 260 to the left, far more than the 50 that can be scrolled once the columns
    // are 150 + 100 + 160 = 410 wide in a view of 360.
    const QPoint from(300, 100), to(40, 100);
    const QPointer<QWidget> under = f.table->horizontalArea()->viewport()->childAt(from);
    // Starts from the left end, so that any sideways offset found afterwards comes from the drag.
    side->setValue(0);
    QCoreApplication::processEvents();
    const test::Dragged dragged =
        test::dragAcross(f.table->horizontalArea()->viewport(), from, to, [&] { f.table->setColumnWidths(columns); });
    EXPECT_TRUE(dragged.kept) << "the row under the finger was made anew";
    EXPECT_TRUE(under);
    // Waits for the value, as the scroll need not have settled when the drag call returns. More
    // than 20 of the 50 possible shows that the drag went on after the relayout.
    EXPECT_TRUE(test::waitFor([&] { return side->value() > 20; })) << side->value();
    EXPECT_EQ(f.table->contentWidth(), 410);
    EXPECT_EQ(f.table->rowWidget(12), row.data());
}

// A table without sideways scroll is as wide as its columns, whatever widths they take.
TEST(KeloTable, new_column_widths_set_the_width_of_a_table_without_sideways_scroll) {
    TableFixture f(3, {});
    ASSERT_EQ(f.table->width(), 348);
    const QPointer<QWidget> row = f.table->rowWidget(0);
    ASSERT_TRUE(row);
    // A copy is edited, so the table's own columns stay as they are until setColumnWidths is
    // called.
    QList<KeloTableColumn> columns = f.table->spec().columns;
    columns[0].width = 60;
    columns[1].width = 260;
    f.table->setColumnWidths(columns);
    QCoreApplication::processEvents();
    // 60 + 260 + 100. Without sideways scrolling the table itself grows, and its rows with it.
    EXPECT_EQ(f.table->width(), 420);
    EXPECT_EQ(f.table->columnWidth(1), 260);
    ASSERT_TRUE(row) << "the row was made anew";
    EXPECT_EQ(f.table->rowWidget(0), row.data());
    EXPECT_EQ(row->width(), 420);
    // The select boxes, in the header and the rows, span their wider column.
    EXPECT_EQ(f.table->headerCheckbox()->geometry().x(), 0);
    EXPECT_EQ(f.table->headerCheckbox()->width(), 60);
    EXPECT_EQ(f.rowBox(0)->width(), 60);
}
