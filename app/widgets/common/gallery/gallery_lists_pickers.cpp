// Gallery pages of the pickers: search keyboard, tree select, multi picker,
// date filter and its dialog.
#include "utils/clock.h"
#include "widgets/common/gallery/gallery.h"
#include "widgets/common/kelo_calendar.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_tree_select.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::gallery;

namespace {

// Renders the pickers closed and open, driving them through their own methods instead of mouse
// events. The page functions start from a route stack with one page on it: inline widgets go into
// that page's layout, sheets and dialogs open above it, and the stack is what gets saved, so a
// picture can show both layers. The tree select and date filter pages are short scripts whose
// open, tap, settle and cancel steps must keep their order, as later pictures depend on the state
// left by earlier steps. A stack is deleted before the next one is made.
QWidget* pageOf(KeloRouteStack* stack) { return stack->currentPage(); }

void keyboardPage() {
    KeloRouteStack* stack = stackWithPage();
    auto* page = pageOf(stack);
    // The cast is unchecked: it holds only while stackWithPage gives its page a QVBoxLayout.
    // treeSelectPage and calendarPage lean on the same thing.
    auto* col = static_cast<QVBoxLayout*>(page->layout());
    col->addWidget(caption(QStringLiteral("KeloKeyboard (keyboard type text: the bar alone)")));
    col->addWidget(new KeloKeyboard({.keywords = QStringLiteral("NO.20240501"), .keyboardType = KeloInputType::text}));
    col->addStretch();
    auto* panel = new KeloKeyboard({.keywords = QStringLiteral("1380013")});
    // The panel is pushed as a dialog at the bottom edge, over the filled page, so the picture has
    // the bar and the full panel together.
    stack->pushDialog(panel, {.barrierDismissible = true, .alignment = Qt::AlignBottom});
    save(stack, QStringLiteral("lists_keyboard"));
    delete stack;
}

QList<KeloFormSelectOption> industries() {
    // Child values carry the parent's digit in front, 11 to 15 under 1 and 31 under 3, which keeps
    // values unique across both levels. The last option has no children, so the data also covers a
    // first level with nothing below it.
    return {{QStringLiteral("餐饮"), 1, {{QStringLiteral("中餐"), 11}, {QStringLiteral("快餐"), 12}, {QStringLiteral("茶饮"), 13}, {QStringLiteral("烘焙"), 14}, {QStringLiteral("火锅"), 15}}},
            {QStringLiteral("零售"), 2, {{QStringLiteral("便利店"), 21}, {QStringLiteral("超市"), 22}}},
            {QStringLiteral("生活服务"), 3, {{QStringLiteral("美发"), 31}}},
            {QStringLiteral("其他"), 4}};
}

void treeSelectPage() {
    KeloRouteStack* stack = stackWithPage();
    auto* col = static_cast<QVBoxLayout*>(pageOf(stack)->layout());
    col->addWidget(caption(QStringLiteral("KeloFormTreeSelect, open; 快餐 chosen before")));
    auto* select = new KeloFormTreeSelect({.options = industries()});
    col->addWidget(select);
    col->addStretch();
    settle();
    select->openSheet();
    // Label and value repeat the second child of the first option in industries(), so a change
    // there must be followed here. The sheet is fetched after openSheet(), when there is an open
    // one to tap.
    select->sheet()->tapSecond({QStringLiteral("快餐"), 12});
    settle();
    // Opened a second time so that the picture shows how the sheet starts out when a choice was
    // made before.
    select->openSheet();
    save(stack, QStringLiteral("lists_tree_select"));
    delete stack;
}

void multiPickerPage() {
    using Opt = KeloMultiPickerOption;
    KeloRouteStack* stack = stackWithPage();
    // The selection {11, 12, 21} takes two of three children in the first group, one of two in the
    // second and none in the third, so no group is fully chosen. The fourth has no children, and
    // item 13 has a very long name to show how text is fitted.
    const QList<Opt> goods = {
        {10, QStringLiteral("咖啡"), {}, QList<Opt>{{11, QStringLiteral("美式")}, {12, QStringLiteral("拿铁")}, {13, QStringLiteral("一个名字很长很长很长很长很长很长很长很长很长很长很长的特调咖啡")}}},
        {20, QStringLiteral("茶饮"), {}, QList<Opt>{{21, QStringLiteral("柠檬茶")}, {22, QStringLiteral("乌龙茶")}}},
        {30, QStringLiteral("小吃"), {}, QList<Opt>{{31, QStringLiteral("薯条")}}},
        {40, QStringLiteral("打包袋")}};
    KeloMultiPicker::show(pageOf(stack), {.optName = QStringLiteral("商品"),
                                          .options = goods,
                                          .selectedIds = {11, 12, 21},
                                          .showSearch = true,
                                          .title = QStringLiteral("选择商品")});
    save(stack, QStringLiteral("lists_multi_picker"));
    delete stack;

    stack = stackWithPage();
    // An empty option list, on a new stack so that nothing of the first picker is in the picture.
    KeloMultiPicker::show(pageOf(stack), {.optName = QStringLiteral("项"), .options = {}, .title = QStringLiteral("选择分类")});
    save(stack, QStringLiteral("lists_multi_picker_empty"));
    delete stack;
}

void calendarPage() {
    // Read once, so that the filters below share one moment even if midnight passes while they are
    // built.
    const QDateTime now = kelo::Clock::now();
    KeloRouteStack* stack = stackWithPage();
    auto* col = static_cast<QVBoxLayout*>(pageOf(stack)->layout());
    col->addWidget(caption(QStringLiteral("KeloCalendarFilter: range / dateOnly / single / with the time-type select / showDash")));
    // Both ends count, so now minus 6 days to now spans seven days, well under the limit of 30.
    auto* range = new KeloCalendarFilter({.dates = {now.addDays(-6), now}, .noFuture = true, .rangeLimit = 30});
    col->addWidget(range);
    col->addWidget(new KeloCalendarFilter({.label = QStringLiteral("下单时间"), .dates = {now.addDays(-29), now}, .dateOnly = true}));
    auto* single = new KeloCalendarFilter({.dates = {now, now}, .singleSelection = true, .type = QStringLiteral("single")});
    col->addWidget(single);
    col->addWidget(new KeloCalendarFilter({.dates = {now.addDays(-1), now.addDays(-1)},
                                           .width = 400,
                                           .timeTypeOptions = {{QStringLiteral("下单时间"), 1}, {QStringLiteral("支付时间"), 2}},
                                           .timeTypeValue = 1}));
    col->addWidget(new KeloCalendarFilter({.dates = {now, now}, .showDash = true}));
    col->addStretch();
    save(stack, QStringLiteral("lists_calendar_filters"));
    settle();
    range->openPicker();
    save(stack, QStringLiteral("lists_date_picker_range"));
    // If today is 20 May, the range is 14 to 20 May and this taps 10 May, a past day, so noFuture
    // does not stand in the way, and one outside the old range. A single tap gives one end only,
    // so the picture catches a half-made choice.
    range->picker()->calendar()->tapDay(kelo::Clock::today().addDays(-10));
    save(stack, QStringLiteral("lists_date_picker_first_tap"));
    // Closed before the other filter opens its picker, so that the next picture does not hold two
    // of them.
    range->picker()->cancel();
    settle();
    single->openPicker();
    save(stack, QStringLiteral("lists_date_picker_single"));
    delete stack;
}

void pickersPages() {
    keyboardPage();
    treeSelectPage();
    multiPickerPage();
    calendarPage();
}

}  // namespace

KELO_GALLERY_PAGE(pickersPages)
