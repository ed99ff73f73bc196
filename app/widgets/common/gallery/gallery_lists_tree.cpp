// Gallery page of the tree serial table.
#include "widgets/common/gallery/gallery.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_tree_serial_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::gallery;

namespace {

// Renders foldable amount rows in two columns: numbered rows on the left, unnumbered ones with
// another value position on the right. Both columns are layouts inside fixed-width holders that
// sit side by side at the top of the window. One step has to wait for the window to be shown and
// settled: a nested row is unfolded through its parent's table, and then the window is saved and
// deleted.
void treeSerialTablePage() {
    QWidget* w = window();
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(30, 24, 30, 24);
    row->setSpacing(30);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(caption(QStringLiteral("KeloTreeSerialTable: serial rows, the second unfolded, its second child unfolded")));
    left->addSpacing(8);
    // The amounts agree at both levels: 800 + 300 + 180.5 is 1280.5, and the second child's 100 +
    // 200 is its 300. They are typed in, not summed here, so changing one means changing its
    // parent too.
    const KeloTreeSerialTableItem income{
        .name = QStringLiteral("收款合计"),
        .value = 1280.5,
        .serial = QStringLiteral("2."),
        .children = {{.name = QStringLiteral("微信"), .value = 800},
                     {.name = QStringLiteral("支付宝"),
                      .value = 300,
                      .subValueText = QStringLiteral("12 笔"),
                      .children = {{.name = QStringLiteral("花呗"), .value = 100}, {.name = QStringLiteral("余额"), .value = 200}}},
                     {.name = QStringLiteral("现金"), .value = 180.5}}};
    left->addWidget(new KeloTreeSerialTable({.item = {.name = QStringLiteral("营业额"), .value = 1520, .serial = QStringLiteral("1.")}}));
    auto* unfolded = new KeloTreeSerialTable({.item = income, .initiallyExpanded = true});
    left->addWidget(unfolded);
    left->addWidget(new KeloTreeSerialTable({.item = {.name = QStringLiteral("退款"), .value = 0, .serial = QStringLiteral("3."),
                                                      .valueText = QStringLiteral("—")}}));
    left->addStretch();
    auto* box = new QWidget;
    box->setFixedWidth(460);
    // Makes the widgets in the layout children of box, and box goes into the window's layout next,
    // so deleting the window frees them all.
    box->setLayout(left);
    row->addWidget(box, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(caption(QStringLiteral("without serials, value after the sub-value (valueAtEnd false)")));
    right->addSpacing(8);
    right->addWidget(new KeloTreeSerialTable({.item = {.name = QStringLiteral("会员充值"), .value = 600.00, .labelWidth = 140,
                                                       .subValueText = QStringLiteral("6 笔"),
                                                       .children = {{.name = QStringLiteral("储值卡"), .value = 500}, {.name = QStringLiteral("次卡"), .value = 100}}},
                                              .initiallyExpanded = true,
                                              .valueAtEnd = false}));
    right->addStretch();
    auto* box2 = new QWidget;
    box2->setFixedWidth(420);
    box2->setLayout(right);
    row->addWidget(box2, 0, Qt::AlignTop);
    row->addStretch();
    w->show();
    settle();
    // Index 1 is the second child, the one with children of its own. toggle() flips the state, so
    // this relies on the nested row starting folded although its parent starts expanded.
    unfolded->nestedTables()[1]->toggle();
    save(w, QStringLiteral("lists_tree_serial_table"));
    delete w;
}

}  // namespace

KELO_GALLERY_PAGE(treeSerialTablePage)
