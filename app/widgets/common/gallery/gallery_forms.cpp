// Gallery pages of the icon map, the check boxes and switch, and the keypads.
#include "widgets/common/gallery/gallery.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::gallery;

namespace {

// Shows a page, saves its picture and closes it.
void showAndSave(QWidget* w, const QString& name) {
    // The widget is shown first because save lets the screen settle before it takes the picture,
    // and layouts and paint events only run for a visible widget.
    w->show();
    save(w, name);
    // The page still owns the widget after save. Deleting it also deletes its children, so a page
    // only has to parent everything it makes to this one widget.
    delete w;
}

// One icon with its name and code point under it.
class IconCell : public QWidget {
public:
    // The size fills the page made by iconsPage: 1024 less the margins 12 and 11 leaves 1001 = 13
    // × 77, and 700 less 5 and 5 leaves 690 = 10 × 69. More than 130 icons would need smaller
    // cells or another page.
    explicit IconCell(const KeloIconEntry& e) : e_(e) { setFixedSize(77, 69); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // In a cell 77 wide the icon starts at x = 26.5 and covers y 5 to 29, so the name can
        // begin at 30.
        paintKeloGlyph(p, QRectF((width() - 24) / 2.0, 5, 24, 24), e_.icon, KeloColor::text);
        // Long names go on a second line rather than losing their end.
        p.setFont(KeloTheme::font(9));
        p.setPen(KeloColor::secondaryText);
        const QString name = QString::fromLatin1(e_.name);
        // TextWrapAnywhere may break inside a word, which a long name without spaces needs.
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;
        QRect drawn;
        // `drawn` receives the rectangle the text really took, one line or two, and the code point
        // is placed from it.
        p.drawText(QRect(1, 30, width() - 2, 26), flags, name, &drawn);
        p.setPen(KeloColor::placeholder);
        // QRect::bottom() is the last row inside the rectangle, so + 1 is the first free one. A
        // name 12 high covers 30 to 41 and the code point starts at 42. If the name takes all 26,
        // it starts at 56 and ends at 67, still inside the 69 of the cell. It is written as
        // upper-case hexadecimal.
        p.drawText(QRect(0, drawn.bottom() + 1, width(), 12), Qt::AlignCenter,
                   QString::number(uint(e_.icon.codePoint), 16).toUpper());
    }

private:
    KeloIconEntry e_;
};

void iconsPage() {
    QWidget* w = window();
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(12, 5, 11, 5);
    grid->setSpacing(0);
    int i = 0;
    for (const KeloIconEntry& e : keloIconTable()) {
        // Cells are filled row by row, 13 to a row: i = 27 goes to row 2, column 1. The 13 belongs
        // with the cell width of 77.
        grid->addWidget(new IconCell(e), i / 13, i % 13);
        ++i;
    }
    showAndSave(w, QStringLiteral("forms_icons"));
}
// Defines a static object whose constructor registers the page, so nothing else has to call it.
// The macro brings its own semicolon, and it takes the function's address, so it has to stand
// below the function.
KELO_GALLERY_PAGE(iconsPage)

QHBoxLayout* row(QVBoxLayout* col, const QString& text) {
    col->addWidget(caption(text));
    auto* r = new QHBoxLayout;
    r->setSpacing(24);
    // The row joins the column while still empty. The column is already installed on the page, so
    // each widget the caller adds gets the page as its parent at once and is deleted with it.
    col->addLayout(r);
    return r;
}

void checksPage() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(30, 24, 30, 24);
    col->setSpacing(10);
    // Each caption lists the states in the order the widgets are added below it; change both
    // together. `r` is reused for every row.
    QHBoxLayout* r = row(col, QStringLiteral("KeloCheckbox: unchecked, checked, indeterminate, disabled, disabled checked, padded"));
    r->addWidget(new KeloCheckbox());
    r->addWidget(new KeloCheckbox({.checked = true}));
    r->addWidget(new KeloCheckbox({.indeterminate = true}));
    r->addWidget(new KeloCheckbox({.disabled = true}));
    // Designated initialisers have to follow the order in which the options struct declares its
    // fields, here checked before disabled.
    r->addWidget(new KeloCheckbox({.checked = true, .disabled = true}));
    r->addWidget(new KeloCheckbox({.checked = true, .padding = QMargins(8, 8, 8, 8), .minWidth = 60}));
    // The stretch takes the width left over, so the boxes stay side by side at the left instead of
    // spreading over the row.
    r->addStretch();
    r = row(col, QStringLiteral("KeloCheckBox2: 16 round, 18 round checked, 24 square (radius 4), 24 checked"));
    r->addWidget(new KeloCheckBox2());
    r->addWidget(new KeloCheckBox2({.checked = true, .size = {18, 18}}));
    r->addWidget(new KeloCheckBox2({.size = {24, 24}, .radius = 4}));
    r->addWidget(new KeloCheckBox2({.checked = true, .size = {24, 24}, .radius = 4}));
    r->addStretch();
    r = row(col, QStringLiteral("KeloRadio: unchecked, checked, disabled, disabled checked"));
    r->addWidget(new KeloRadio(false));
    r->addWidget(new KeloRadio(true));
    // The second argument is the disabled flag; for KeloRadioCircle below it is the dot size.
    r->addWidget(new KeloRadio(false, true));
    r->addWidget(new KeloRadio(true, true));
    r->addStretch();
    r = row(col, QStringLiteral("KeloRadioCircle: 16, selected, dotSize 10, dotSize 10 selected"));
    r->addWidget(new KeloRadioCircle(false));
    r->addWidget(new KeloRadioCircle(true));
    r->addWidget(new KeloRadioCircle(false, 10));
    r->addWidget(new KeloRadioCircle(true, 10));
    r->addStretch();
    r = row(col, QStringLiteral("KeloSwitch (scale 0.9): off, on, disabled off, disabled on, scale 1.2"));
    r->addWidget(new KeloSwitch());
    r->addWidget(new KeloSwitch({.value = true}));
    r->addWidget(new KeloSwitch({.disabled = true}));
    r->addWidget(new KeloSwitch({.value = true, .disabled = true}));
    auto* big = new KeloSwitch({.value = true, .scale = 1.2});
    // Gives the enlarged switch a box of its own, so the row layout can neither squeeze nor
    // stretch it.
    big->setFixedSize(62, 38);
    r->addWidget(big);
    r->addStretch();
    // Takes the height left under the last row; without it the rows would share it and drift
    // apart.
    col->addStretch();
    showAndSave(w, QStringLiteral("forms_checks"));
}
KELO_GALLERY_PAGE(checksPage)

void keypadsPage() {
    QWidget* w = window();
    auto* grid = new QGridLayout(w);
    // The three keypads just fit side by side: 331 + 300 + 260 and two gaps of 24 make 939, and
    // the margins leave 964 of the 1024. A wider keypad has only 25 pixels to grow into.
    grid->setContentsMargins(30, 20, 30, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    grid->addWidget(caption(QStringLiteral("KeloNumericKeypad 331 × 270")), 0, 0);
    grid->addWidget(new KeloNumericKeypad({.width = 331, .height = 270}), 1, 0);
    grid->addWidget(caption(QStringLiteral("withClear")), 0, 1);
    grid->addWidget(new KeloNumericKeypad({.width = 300, .height = 270, .withClear = true}), 1, 1);
    grid->addWidget(caption(QStringLiteral("noDot")), 0, 2);
    grid->addWidget(new KeloNumericKeypad({.width = 260, .height = 270, .noDot = true}), 1, 2);

    auto* keys = new QWidget;
    keys->setAutoFillBackground(true);
    // A rule without a selector also reaches the child widgets, so a property added here can
    // change the keys too.
    keys->setStyleSheet(QStringLiteral("background: #D5D6DB;"));
    auto* kl = new QHBoxLayout(keys);
    kl->setContentsMargins(12, 12, 12, 12);
    kl->setSpacing(8);
    for (const char* k : {"Q", "W", "E", "7", "8"}) kl->addWidget(new KeloKeyboardKey({.label = QString::fromLatin1(k)}));
    kl->addWidget(new KeloKeyboardKey({.label = QStringLiteral("切换"), .size = {80, 56}, .background = KeloColor::secondaryText}));
    kl->addWidget(new KeloKeyboardKey({.label = QStringLiteral("删除"), .size = {141, 56}, .background = KeloColor::secondaryText}));
    kl->addWidget(new KeloKeyboardKey({.icon = KeloIcon::deleteBlack, .iconSize = 24}));
    kl->addStretch();
    // Caption and key row span all three columns; in one column they would widen it and push the
    // keypads apart.
    grid->addWidget(caption(QStringLiteral("KeloKeyboardKey 62 × 56: letters, digits, grey function keys, an icon key")), 2, 0, 1, 3);
    grid->addWidget(keys, 3, 0, 1, 3);
    // Row 4 holds nothing. It takes the spare height, so the four rows above keep together at the
    // top.
    grid->setRowStretch(4, 1);
    showAndSave(w, QStringLiteral("forms_keypads"));
}
KELO_GALLERY_PAGE(keypadsPage)

QList<KeloFormSelectOption> orderKinds() {
    // Each entry gives the label and then the value; the last field, set only for 3, disables the
    // entry. -1 is the value the filter select on the inputs page treats as "all", and the label
    // of 4 is long enough to be cut off after two lines.
    return {{"全部", -1}, {"堂食", 1}, {"外卖", 2}, {"自提（已停用）", 3, {}, {}, true},
            {"一个很长很长很长很长很长很长很长很长很长很长很长很长的选项名称，超过两行时以省略号结尾", 4}};
}

void inputsPage() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(30, 20, 30, 20);
    col->setSpacing(0);
    col->addWidget(caption(QStringLiteral("KeloFormItem rows (label 100, gap 24) with KeloFormInput and KeloFormSelect")));
    col->addSpacing(10);
    auto* name = new KeloFormInput({.value = QStringLiteral("招牌奶茶"), .size = {280, 38}, .maxLength = 20, .showCounter = true});
    col->addWidget(new KeloFormItem({.label = QStringLiteral("商品名称"), .required = true}, name));
    // No value is given, so the placeholder shows.
    auto* price = new KeloFormInput({.size = {280, 38}, .placeholder = QStringLiteral("请输入售价"),
                                     .keyboardType = KeloInputType::numberDecimal, .decimalMode = true, .min = Number(0)});
    col->addWidget(new KeloFormItem({.label = QStringLiteral("售价"), .required = true}, price));
    // Kept in a variable because the page gives this field the focus after it is shown.
    auto* focused = new KeloFormInput({.value = QStringLiteral("120"), .size = {280, 38},
                                       .keyboardType = KeloInputType::number, .integerMode = true, .max = Number(200)});
    col->addWidget(new KeloFormItem({.label = QStringLiteral("库存（聚焦）")}, focused));
    auto* unit = new QLabel(QStringLiteral("份"));
    unit->setFont(KeloTheme::font(14));
    col->addWidget(new KeloFormItem({.label = QStringLiteral("只读 + 后缀")},
                                    new KeloFormInput({.value = QStringLiteral("10"), .size = {280, 38}, .readOnly = true,
                                                       .suffix = unit})));
    col->addWidget(new KeloFormItem({.label = QStringLiteral("订单类型")},
                                    new KeloFormSelect({.options = orderKinds(), .value = 1, .size = {280, 38}})));
    // 99 matches none of the options, which gives the select its look without a choice.
    col->addWidget(new KeloFormItem({.label = QStringLiteral("未选择")},
                                    new KeloFormSelect({.options = orderKinds(), .value = 99, .size = {280, 38}})));
    col->addWidget(new KeloFormItem({.label = QStringLiteral("禁用选择")},
                                    new KeloFormSelect({.options = orderKinds(), .value = 2, .size = {280, 38}, .disabled = true})));
    auto* remark = new KeloTextField({.decoration = {.hintText = QStringLiteral("多行文本（KeloTextField, maxLines 3）")},
                                      .maxLines = 3});
    // The height of 60 matches the height given to the form item below.
    remark->setFixedSize(280, 60);
    remark->setStyleSheet(QStringLiteral("background: #F7F8FA;"));
    col->addWidget(new KeloFormItem({.label = QStringLiteral("备注"), .height = 60, .alignTop = true}, remark));
    col->addStretch();

    // Beside the form: the filter-sized select and the bare input.
    auto* side = new QWidget(w);
    // `side` is a child of the page but not in its column layout, so it needs the setGeometry call
    // below. Being made after the form rows, it lies above them where they overlap.
    auto* sl = new QVBoxLayout(side);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(10);
    sl->addWidget(caption(QStringLiteral("filter select 98 × 38, allValue -1")));
    // The value equals allValue, so this shows the filter in its "all" state.
    sl->addWidget(new KeloFormSelect({.options = orderKinds(), .value = -1, .size = {98, 38}, .allValue = -1}));
    sl->addWidget(caption(QStringLiteral("unbordered input, centred, 18")));
    sl->addWidget(new KeloFormInput({.value = QStringLiteral("88.80"), .size = {160, 38}, .bordered = false,
                                     .fontSize = 18, .textAlign = Qt::AlignCenter}));
    sl->addWidget(caption(QStringLiteral("obscured")));
    sl->addWidget(new KeloFormInput({.value = QStringLiteral("123456"), .size = {160, 38}, .obscureText = true}));
    side->setGeometry(600, 40, 300, 300);
    w->show();
    settle();
    // A field only has the focus while its window is active, so the page is shown and settled
    // first. That is why showAndSave does not serve here; save settles once more, and the focused
    // look is in the picture.
    focused->field()->lineEdit()->setFocus();
    save(w, QStringLiteral("forms_inputs"));
    delete w;
}
KELO_GALLERY_PAGE(inputsPage)

void selectOpenPage() {
    QWidget* w = window();
    auto* select = new KeloFormSelect({.options = orderKinds(), .value = 2, .size = {280, 38}}, w);
    select->move(140, 60);
    auto* narrow = new QLabel(QStringLiteral("KeloFormSelect open: the selected entry in the accent, a disabled one grey, "
                                             "long labels on two lines"), w);
    narrow->setFont(KeloTheme::font(12));
    narrow->setStyleSheet(QStringLiteral("color: #86909C;"));
    narrow->move(140, 30);
    w->show();
    settle();
    select->openMenu();
    // Longer than the default 60 ms, so that the menu is on screen before it is grabbed.
    settle(200);
    // The menu is a window of its own: draw it onto the page where it shows.
    QPixmap shot = w->grab();
    {
        // The inner block ends the painter before `shot` is copied into the label; a pixmap should
        // not be copied while it is painted on.
        QPainter p(&shot);
        QWidget* menu = select->menu();
        // The menu's corner goes to screen coordinates and from there to the page's. With the page
        // at (200, 200) and the menu at (340, 300) on the screen, it is drawn at (140, 100). The
        // menu has to be grabbed before closeMenu.
        p.drawPixmap(w->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    select->closeMenu();
    auto* view = new QLabel;
    view->setPixmap(shot);
    // The label takes the size of the page's picture, because save counts any picture that is not
    // 1024 × 700 as a failure.
    view->resize(shot.size());
    view->show();
    save(view, QStringLiteral("forms_select_open"));
    delete view;
    delete w;
}
KELO_GALLERY_PAGE(selectOpenPage)

void valueEditorPage() {
    KeloRouteStack* stack = stackWithPage();
    // The stack is already shown, so only the editor has to be opened over its page before the
    // picture is taken.
    KeloFormValueEditor::show(stack->currentPage(), {.title = QStringLiteral("新增规格值"), .value = QStringLiteral("大杯"),
                                                     .maxLength = 10});
    save(stack, QStringLiteral("forms_value_editor"));
    delete stack;
}
KELO_GALLERY_PAGE(valueEditorPage)

void choicePage() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(30, 24, 30, 24);
    col->setSpacing(10);
    col->addWidget(caption(QStringLiteral("KeloRadioGroup: counts 5, 0 and 120 (bubbles at 72 + 80·i), sub-labels, the second selected")));
    // The fields are label, sub-label, count, width and value; {} leaves the count out, unlike 0.
    // With segments 80 wide the bubble of the third option is at 72 + 80 · 2 = 232. The value 1
    // selects the second option, since the values start at 0.
    col->addWidget(new KeloRadioGroup({.options = {{"今天", "12-16", 5, 80, 0}, {"明天", "12-17", 0, 80, 1},
                                                   {"后天", "12-18", 120, 80, 2}, {"周六", "12-19", {}, 80, 3}},
                                       .value = 1, .fontSize = 14}));
    col->addWidget(caption(QStringLiteral("KeloRadioGroup, one option (both corners), fontSize 12")));
    // A single option is both first and last, so it has to round the corners at both ends.
    col->addWidget(new KeloRadioGroup({.options = {{"全部", "", 3, 80, 0}}, .value = 0, .fontSize = 12}));
    col->addSpacing(10);
    col->addWidget(caption(QStringLiteral("KeloButtonRadioGroup: the first, a middle and the last segment chosen; no match")));
    const QList<KeloButtonRadioGroupOption> modes = {{"按日", 1}, {"按周", 2}, {"按月", 3}, {"自定义", 4}};
    // 1, 3 and 4 pick the first, a middle and the last segment; 9 is in no option, so nothing is
    // chosen.
    for (const QVariant& v : {QVariant(1), QVariant(3), QVariant(4), QVariant(9)})
        col->addWidget(new KeloButtonRadioGroup({.options = modes, .value = v, .itemSize = {80, 34},
                                                 .widthOf = [](const KeloButtonRadioGroupOption& o) {
                                                     // widthOf sets the width per segment: 96 for the
                                                     // longer label of value 4 and 80 for the others, 336
                                                     // for the whole group.
                                                     return o.value.toInt() == 4 ? 96 : 80;
                                                 }}));
    col->addSpacing(10);
    col->addWidget(caption(QStringLiteral("KeloAddAndMinus: at the minimum, in range, at the maximum, editable, only plus")));
    // This local hides the helper function row(), which cannot be called from here to the end of
    // the function.
    auto* row = new QHBoxLayout;
    row->setSpacing(40);
    row->addWidget(new KeloAddAndMinus({.value = 1, .max = 10, .min = 1, .showValue = true}));
    row->addWidget(new KeloAddAndMinus({.value = 5, .max = 10, .min = 1, .showValue = true}));
    row->addWidget(new KeloAddAndMinus({.value = 10, .max = 10, .min = 1, .showValue = true}));
    row->addWidget(new KeloAddAndMinus({.value = 3, .max = 99, .min = 0, .editable = true, .showValue = true}));
    // At 0, the minimum, and without showValue, only the plus button is left.
    row->addWidget(new KeloAddAndMinus({.value = 0, .max = 99, .min = 0}));
    row->addStretch();
    col->addLayout(row);
    col->addStretch();
    showAndSave(w, QStringLiteral("forms_choice"));
}
KELO_GALLERY_PAGE(choicePage)

void imagesPage() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(30, 20, 30, 20);
    col->setSpacing(8);
    col->addWidget(caption(QStringLiteral("KeloImage: the common pictures 60 × 60; radius 8; left corners 12; opacity 0.6; "
                                          "a failed network picture (fallback)")));
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    for (const char* name : {"default.image", "default.usr", "default.admin", "default.brandavatar"})
        row->addWidget(new KeloImage({.thumb = QStringLiteral("assets/images/common/%1.png").arg(QLatin1String(name))}));
    row->addWidget(new KeloImage({.thumb = QStringLiteral("assets/images/common/default.admin.png"), .width = 80,
                                  .height = 80, .radius = 8}));
    row->addWidget(new KeloImage({.thumb = QStringLiteral("assets/images/common/default.brandavatar.png"), .width = 120,
                                  .height = 80, .topLeftRadius = 12, .bottomLeftRadius = 12}));
    // A radius of 40 on an 80 × 80 picture makes it a circle.
    row->addWidget(new KeloImage({.thumb = QStringLiteral("assets/images/common/default.usr.png"), .width = 80,
                                  .height = 80, .radius = 40, .opacity = 0.6}));
    // This path names no bundled asset and is meant to fail, so that defaultImg is drawn in its
    // place.
    row->addWidget(new KeloImage({.thumb = QStringLiteral("goods/2024/missing.png"),
                                  .defaultImg = QStringLiteral("assets/images/common/default.image.png"),
                                  .width = 80, .height = 80, .radius = 4}));
    row->addStretch();
    col->addLayout(row);
    col->addSpacing(10);
    col->addWidget(caption(QStringLiteral("KeloImagePreviewer over a thumbnail: hint top centre (12 × 12), bottom right (16 × 16)")));
    auto* previews = new QHBoxLayout;
    previews->setSpacing(20);
    for (Qt::Alignment a : {Qt::AlignTop | Qt::AlignHCenter, Qt::AlignBottom | Qt::AlignRight}) {
        auto* holder = new QWidget;
        // The holder has no layout: picture and previewer both sit at its origin, and the
        // previewer, made second, lies on top. The fixed size stands in for the size hint a layout
        // would give.
        holder->setFixedSize(80, 80);
        new KeloImage({.thumb = QStringLiteral("assets/images/common/default.image.png"), .width = 80, .height = 80,
                       .radius = 4},
                      holder);
        // The icon size follows the alignment: the bottom flag is set only in the second pass,
        // which gets 16 × 16, and the first gets 12 × 12.
        new KeloImagePreviewer({.image = QStringLiteral("assets/images/common/default.image.png"), .size = {80, 80},
                                .iconSize = a & Qt::AlignBottom ? QSize(16, 16) : QSize(12, 12), .alignment = a},
                               holder);
        previews->addWidget(holder);
    }
    previews->addStretch();
    col->addLayout(previews);
    col->addSpacing(10);
    col->addWidget(caption(QStringLiteral("TextInputLayout (currency from the store settings, hidden, greyed)")));
    // Makes a new field on each call, because a widget has one parent and a shared field would
    // move to the last layout that took it.
    auto amount = [] {
        auto* f = new KeloTextField({.keypadField = true, .fontSize = 20, .fontWeight = 600, .readOnly = true});
        f->controller()->setText(QStringLiteral("128.50"));
        return f;
    };
    col->addWidget(new TextInputLayout({.label = QStringLiteral("金额"), .width = 420}, amount()));
    col->addWidget(new TextInputLayout({.label = QStringLiteral("积分"), .width = 420, .hideCurrency = true}, amount()));
    col->addWidget(new TextInputLayout({.label = QStringLiteral("备用金"), .width = 420, .greyed = true}, amount()));
    col->addStretch();
    auto* cameraCaption = caption(QStringLiteral("CameraEmpty (the code scanner itself draws nothing)"), w);
    // No layout sizes this caption, and a child widget's default size could cut the text off.
    cameraCaption->adjustSize();
    cameraCaption->move(560, 270);
    auto* camera = new CameraEmpty(w);
    // Placed by hand in the free space at the right: the amount fields end at 30 + 420 = 450, and
    // this area runs from 540 to 960.
    camera->setGeometry(540, 290, 420, 260);
    showAndSave(w, QStringLiteral("forms_images"));
}
KELO_GALLERY_PAGE(imagesPage)

}  // namespace
