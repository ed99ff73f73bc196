// Gallery page of the table.
#include "widgets/common/gallery/gallery.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::gallery;

namespace {

// Renders one picture with three tables that show different options: a long list with selection,
// row buttons and an expanded row, a short one with radio selection, and one wider than its box.
// Rows come from a generator that computes their fields from the row number, so repeated runs give
// the same data. They go into models owned by the window, and the tables pick fields out of them
// by column keys that match the names in the rows. Deleting the window after the save frees the
// models as well.
QList<QVariantMap> goodsRows(int n) {
    const QStringList names = {"美式咖啡", "拿铁", "卡布奇诺（大杯，加浓缩一份，少冰少糖，燕麦奶替换）", "抹茶拿铁", "柠檬茶", "可乐"};
    QList<QVariantMap> rows;
    // Counting from 1 makes id equal to the row number, which the selected and disabled keys in
    // tablePage go by. Row 4 gets names[4], code 6901100004, price 12 + 4 * 2.5 = 22 and stock
    // 148. Names repeat every six rows and prices every seven, from 12 to 27; row 2 is the first
    // with the long name.
    for (int i = 1; i <= n; ++i)
        rows.append({{"id", i},
                     {"name", names[i % names.size()]},
                     {"code", QStringLiteral("6901%1").arg(100000 + i)},
                     {"price", 12 + (i % 7) * 2.5},
                     {"stock", (i * 37) % 200},
                     {"expanded", i == 3}});
    return rows;
}

void tablePage() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 16, 24, 16);
    col->setSpacing(8);

    // With the window as parent the model needs no delete of its own; the table is just handed a
    // pointer to it.
    auto* model = new KeloTableModel(w);
    model->setRows(goodsRows(10000));
    col->addWidget(caption(QStringLiteral("KeloTable: 10,000 rows, multi-selection (row 2 disabled), operations, row 3 expanded")));
    // The columns add up to 858 of the 976 given, and 976 is a 1024 wide window less the two
    // margins of 24.
    auto* table = new KeloTable(
        {.columns = {{.key = KeloTableColumn::selectKey, .width = 48},
                     {.key = "id", .width = 70, .title = "序号"},
                     {.key = "name", .width = 260, .title = "商品名称"},
                     {.key = "code", .width = 160, .title = "条码"},
                     {.key = "price", .width = 100, .title = "价格", .align = "end"},
                     {.key = "stock", .width = 100, .title = "库存", .align = "center"},
                     {.key = KeloTableColumn::operateKey,
                      .width = 120,
                      .title = "操作",
                      .cellBuilder = [](const KeloTableRow&, int) -> QWidget* {
                          return new KeloButton({.type = KeloButtonType::text, .text = QStringLiteral("编辑"),
                                                 .size = {48, 30}, .fontSize = 14, .textColor = KeloColor::accent});
                      },
                      .expandBuilder = [](const KeloTableRow& row, qreal width, int) -> QWidget* {
                          // A null result stands for no expansion, and goodsRows sets the flag for
                          // row 3 alone. The lambda spells out its return type because nullptr and
                          // QLabel* do not deduce to one type.
                          if (!row["expanded"].toBool()) return nullptr;
                          auto* more = new QLabel(QStringLiteral("    规格：大杯 / 热 · 加料：浓缩 +1 · 备注：少糖"));
                          // The width handed in is a qreal and loses its fraction here, so the
                          // label is never wider than the space it was offered.
                          more->setFixedSize(int(width), 40);
                          more->setStyleSheet(QStringLiteral("background: #F6F8FC; color: #86909C;"));
                          return more;
                      }}},
         .data = model,
         .headerHeight = 50,
         .rowHeight = 54,
         .selectedKeys = {1, 4},
         .showFooter = true,
         .height = 330,
         .width = 976,
         .disabledKeys = {2}});
    // The table reports a new selection by signal and gets it back through setSelectedKeys, so
    // this handler is the place to filter keys. Naming the table as context object ends the
    // connection with it, which keeps the captured pointer from being used afterwards.
    QObject::connect(table, &KeloTable::selectChanged, table, [table](const QVariantList& k) { table->setSelectedKeys(k); });
    col->addWidget(table);

    auto* row = new QHBoxLayout;
    // One model feeds both lower tables, so a change to its rows would concern the two of them.
    // Four rows of 48 and a header of 38 make 230, which fits their height of 240.
    auto* small = new KeloTableModel(w);
    small->setRows(goodsRows(4));
    auto* left = new QVBoxLayout;
    left->addWidget(caption(QStringLiteral("singleSelect (radio), header 38, no row lines")));
    left->addWidget(new KeloTable({.columns = {{.key = KeloTableColumn::selectKey, .width = 56},
                                               {.key = "name", .width = 240, .title = "商品名称"},
                                               {.key = "price", .width = 100, .title = "价格", .align = "end"}},
                                   .data = small,
                                   .headerHeight = 38,
                                   .rowHeight = 48,
                                   .selectedKeys = {3},
                                   .height = 240,
                                   .hideRowDivider = true,
                                   .singleSelect = true}));
    left->addStretch();
    row->addLayout(left);
    row->addSpacing(24);
    auto* right = new QVBoxLayout;
    right->addWidget(caption(QStringLiteral("horizontalScroll: 900 wide in 470")));
    auto* wide = new KeloTable({.columns = {{.key = "id", .width = 100, .title = "序号"},
                                            {.key = "name", .width = 300, .title = "商品名称"},
                                            {.key = "code", .width = 300, .title = "条码"},
                                            {.key = "stock", .width = 200, .title = "库存", .align = "end"}},
                                .data = small,
                                .headerHeight = 38,
                                .rowHeight = 48,
                                .horizontalScroll = true,
                                .height = 240});
    // The columns total 900, so 430 lie outside the box and are reached through horizontalScroll.
    // The width is fixed on the widget because the spec above sets none.
    wide->setFixedWidth(470);
    right->addWidget(wide);
    right->addStretch();
    row->addLayout(right);
    row->addStretch();
    col->addLayout(row);
    col->addStretch();
    w->show();
    save(w, QStringLiteral("lists_table"));
    delete w;
}

}  // namespace

KELO_GALLERY_PAGE(tablePage)
