/*
 * Lets the cashier choose which goods the desks of the current area offer: all goods, chosen
 * categories, chosen goods, or all but chosen goods, as goodsType 0 to 3. The saved setting is
 * read once on opening and held in setting_; it carries only ids, so the rows to show are read
 * from the catalogue into categories_ or goods_. Mode taps, chooser answers and row deletions
 * change setting_ and then call rebuild(), which brings the controls in line with it. Nothing
 * reaches the server before Confirm sends the whole setting, and Confirm works only once the saved
 * one has arrived.
 */
#include "pages/desk/deskno/deskno_area_menu_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/deskno_dialog_box.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/deskno_dialog_parts.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/settings/printer/printer_config_editor.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/business/goods_selector.h"
#include "widgets/business/selector_parts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Both tables have this width, and the last column of each takes what the fixed ones leave: 548 -
// 380 = 168 for categories, 548 - 456 = 92 for goods. A change to a fixed column has to go into
// its sum too.
constexpr int kAreaMenuTableWidth = 548;
// Wide enough for "Selected Categories"; the tables start under the fields.
constexpr int kAreaMenuLabelWidth = 144;
constexpr int kAreaMenuIndent = kAreaMenuLabelWidth + KeloFormItem::labelGap;

// "[12, 15]": the id list as the catalogue's query takes it.
QString areaMenuIdsText(const QList<qint64>& ids) {
    // An empty list would give "[]"; both readers return before they get here with one.
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return u'[' + parts.join(u", "_s) + u']';
}

// Searches the pairs in order and returns the first match. The result is a reference into `goods`,
// or to one static empty value when the key is missing, so it must not outlive the object it was
// read from.
const Json& areaMenuValue(const Json::Object& goods, QStringView key) {
    static const Json none;
    for (const auto& [k, v] : goods)
        if (k == key) return v;
    return none;
}

qint64 areaMenuInt(const Json::Object& goods, QStringView key) { return areaMenuValue(goods, key).toInt(); }

// A missing key or a value that is no string gives an empty text, so a row can be built from
// incomplete goods.
QString areaMenuText(const Json::Object& goods, QStringView key) {
    const Json& v = areaMenuValue(goods, key);
    return v.isString() ? v.toString() : QString();
}

// The four modes: 105, 124, 105 and 138 wide, each wider where its label
// needs it (English).
QList<KeloButtonGroupOption> areaMenuModes() {
    const auto& tr = t().desk.deskno.areaMenu;
    auto mode = [](const QString& text, int value, int width) {
        // The given width is a minimum: a label 120 wide in a 105 button makes it 120 + 12 = 132,
        // while one 80 wide leaves it at 105.
        return KeloButtonGroupOption{text, value, {std::max(width, keloTextWidth(KeloTheme::font(14), text) + 12), 38}};
    };
    // The values are the goodsType numbers themselves: the tapped one goes to setGoodsType() as it
    // is and is saved, so they cannot be renumbered here alone.
    return {mode(tr.modeAllGoods, 0, 105), mode(tr.modeCategory, 1, 124), mode(tr.modeGoods, 2, 105),
            mode(tr.modeGoodsDisabled, 3, 138)};
}

// The chooser of a kind's list: 80 wide, wider when the label needs it ("Choose Categories").
QString areaMenuChooseText(int kind) {
    // Kind 0 is the category list, kind 1 the goods list, which serves both goods modes. The same
    // numbers index kinds_.
    const auto& tr = t().desk.deskno.areaMenu;
    return kind == 0 ? tr.chooseCategory : tr.chooseGoods;
}
int areaMenuChooseWidth(const QString& text) {
    // A text 50 wide needs 74 and gets 80; one 100 wide gets 124.
    return std::max(80, QFontMetrics(KeloTheme::font(14)).horizontalAdvance(text) + 24);
}

// The headings of a kind's table, in the order of its columns.
QStringList areaMenuTitles(int kind) {
    // kindList() reads these by index, up to 2 for categories and up to 4 for goods, and retext()
    // sets them again on the built table, so the number and order must match the columns there.
    const auto& tr = t().desk.deskno.areaMenu;
    if (kind == 0) return {tr.categoryName, tr.status, tr.operate};
    return {tr.goodsName, tr.image, tr.price, tr.status, tr.operate};
}

// Made without a parent, since the cell builders hand it to the table as the whole cell.
QLabel* areaMenuStatus(const QString& text, const QColor& color) {
    auto* label = keloLabel(text, 14, 400, color, nullptr);
    label->setTextFormat(Qt::PlainText);
    // The table's cells draw their text in the table's colour otherwise.
    label->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    return label;
}

}  // namespace

DeskAreaMenuDialog::DeskAreaMenuDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskAreaMenuDialog"_s);
    setPadding({});
    watchDeskNoPage(scope_, this);
    build();
    onLocaleChanged(this, [this](const Translations&) { retext(); });
    // Asked for last, because its answer uses the footer and the form that build() creates.
    handlePrinterGoodsAndDeskConfGet();
}

// Creates the parts that stay for the dialog's life: header, mode buttons and footer. The lists
// below the buttons are left to rebuild(), which makes each when it is first shown.
void DeskAreaMenuDialog::build() {
    const auto& tr = t().desk.deskno.areaMenu;
    QVBoxLayout* column = nullptr;
    QWidget* box = deskNoDialogBox(this, dialogWidth, dialogHeight, tr.title, &column, &header_);

    auto* form = new QWidget(box);
    body_ = new QVBoxLayout(form);
    body_->setContentsMargins(24, 16, 24, 0);
    body_->setSpacing(0);
    modes_ = new KeloButtonGroup({.value = {0}, .options = areaMenuModes(), .size = {105, 38}, .fontSize = 14}, form);
    modes_->setObjectName(u"DeskAreaMenuModes"_s);
    // An empty selection is ignored, so goodsType keeps its last mode.
    connect(modes_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
        if (!v.isEmpty()) setGoodsType(v.first());
    });
    modesItem_ = new KeloFormItem({.label = tr.orderGoods, .required = true, .width = 700, .height = 38,
                                   .labelWidth = kAreaMenuLabelWidth, .margin = QMargins(0, 0, 0, 16)},
                                  modes_, form);
    body_->addWidget(modesItem_);
    column->addWidget(form, 1);
    // Until the saved setting is in, Confirm would write the empty initial one
    // over it and lift every block the area's desks have.
    footer_ = new KeloDialogFooter({.onConfirm = [this] { handlePrinterGoodsAndDeskConfSet(); }, .confirmDisabled = !loaded_}, box);
    footer_->layout()->setContentsMargins(20, 0, 20, 0);  // the frame has no padding of its own
    column->addWidget(footer_);
    setChild(box);
    // Needs body_ and modes_ in place. Until the answer comes it shows the mode that setting_
    // starts with.
    rebuild();
}

// Changes the texts of the existing controls instead of building them again, so the choices made
// so far and the lists stay.
void DeskAreaMenuDialog::retext() {
    const auto& tr = t().desk.deskno.areaMenu;
    header_->setTitle(tr.title);
    modes_->setOptions(areaMenuModes());
    modesItem_->setLabel(tr.orderGoods);
    for (int k = 0; k < 2; ++k) {
        KindList& kind = kinds_[k];
        // A list not built yet needs nothing: kindList() will take the language of the moment.
        if (!kind.list) continue;
        // The button's spec is taken, given a new text and width and set back, so its type, height
        // and font size stay as kindList() chose them.
        KeloButtonSpec choose = kind.choose->spec();
        choose.text = areaMenuChooseText(k);
        choose.size.setWidth(areaMenuChooseWidth(choose.text));
        kind.choose->setSpec(choose);
        deskNoRetitle(kind.table, areaMenuTitles(k));
    }
    // The shown list's label, count and rows (which carry the language).
    rebuild();
}

Future<DialogResult> DeskAreaMenuDialog::show(const QWidget* context) {
    // A context outside any scope falls back to the root one, so the dialog has providers to read
    // in either case.
    ProviderScope* scope = ProviderScope::of(context);
    if (!scope) scope = ProviderScope::root();
    return toDialogResult(KeloNavigator::showDialog(context, new DeskAreaMenuDialog(*scope)));
}

// Reads the saved setting for the current store and area, then the catalogue entries of the list
// its mode shows.
void DeskAreaMenuDialog::handlePrinterGoodsAndDeskConfGet() {
    const qint64 storeId = scope_.read(storeIdProvider)->state();
    const qint64 areaId = scope_.read(currentDeskNoAreaProvider)->state().id;
    api_.areaMenuGet(storeId, areaId).then(this, [this](const ApiOutcome<BaseApiModelEx<AreaGetMenuResp>>& r) {
        const auto* a = r.taken();
        // Without an answer that carries data loaded_ stays false: Confirm remains disabled, and
        // handlePrinterGoodsAndDeskConfSet() returns at once.
        if (!a || !a->data) return;
        // Replaces the whole setting, including a mode tapped while the answer was under way.
        setting_ = *a->data;
        loaded_ = true;
        footer_->setConfirmDisabled(false);
        if (setting_.goodsType == 1) handleCategoryListGet();
        else if (setting_.goodsType == 2 || setting_.goodsType == 3) handleGoodsListGet();
        // Does not wait for the catalogue: the mode and the count come from setting_ and show now,
        // the rows follow with the list's own answer.
        rebuild();
    });
}

void DeskAreaMenuDialog::handleCategoryListGet() {
    if (setting_.categoryId.isEmpty()) return;
    // Nothing here asks for a second page, so pageSize has to cover all the ids asked for.
    goodsApi_
        .selectorCategoryListGet(
            {{u"ids"_s, areaMenuIdsText(setting_.categoryId)}, {u"pageSize"_s, 9999}, {u"showBrand"_s, true}})
        .then(this, [this](const ApiOutcome<store_goods::GoodsCategorySelectorListResp>& outcome) {
            const auto* r = outcome.taken();
            // After a failed read the rows already shown stay; only an answer that was taken
            // replaces them, and one without data empties them.
            if (!r) return;
            categories_ = r->data ? r->data->list : QList<store_goods::GoodsCategorySelectorListItem>{};
            rebuild();
        });
}

// The goods' counterpart of handleCategoryListGet(), used by modes 2 and 3. The entries stay raw
// JSON objects, which rebuild() and the name cell read by key.
void DeskAreaMenuDialog::handleGoodsListGet() {
    if (setting_.goodsId.isEmpty()) return;
    const qint64 storeId = scope_.read(storeIdProvider)->state();
    goodsApi_
        .storeBrandGoodsListGet({{u"ids"_s, areaMenuIdsText(setting_.goodsId)},
                                 {u"pageSize"_s, 99999},
                                 {u"otherStoreIds[]"_s, storeId},
                                 {u"type[]"_s, -1},
                                 {u"showBrand"_s, true},
                                 {u"allGoods"_s, true}})
        .then(this, [this](const ApiOutcome<store_goods::StoreBrandGoodsInterface>& outcome) {
            const auto* r = outcome.taken();
            // As with the categories, a failure keeps the goods shown before.
            if (!r) return;
            goods_ = r->data ? r->data->list : QList<Json::Object>{};
            rebuild();
        });
}

// Switching keeps both id lists. Modes 2 and 3 share goodsId: three goods chosen under 2 are the
// same three under 3, only with the opposite meaning.
void DeskAreaMenuDialog::setGoodsType(qint64 type) {
    // These reads go by the id lists and not by goodsType, so they can start before the new mode
    // is stored.
    if (type == 1) handleCategoryListGet();
    else if (type == 2 || type == 3) handleGoodsListGet();
    setting_.goodsType = type;
    rebuild();
}

// Takes the entry out of the rows and its id out of the setting, so that count, table and the body
// to be saved agree. With goodsId 12 and 15, deleting 12 leaves 15 and a count of 1. The change is
// saved only with Confirm.
void DeskAreaMenuDialog::deleteRow(qint64 id) {
    if (setting_.goodsType == 1) {
        categories_.removeIf([id](const auto& c) { return c.id == id; });
        setting_.categoryId.removeAll(id);
    } else {
        goods_.removeIf([id](const Json::Object& g) { return areaMenuInt(g, u"id") == id; });
        setting_.goodsId.removeAll(id);
    }
    rebuild();
}

// The chooser opens with the ids held now, and its answer replaces them as a whole rather than
// adding to them.
void DeskAreaMenuDialog::openChooser() {
    // The answer arrives from another dialog at some later time, so it goes through a guarded
    // pointer and is dropped if this dialog is gone.
    QPointer<DeskAreaMenuDialog> self(this);
    if (setting_.goodsType == 1) {
        KeloNavigator::showDialog(this, new PrinterGoodsCateSelector(setting_.categoryId, [self](const QList<qint64>& ids) {
            if (!self) return;
            self->setting_.categoryId = ids;
            self->handleCategoryListGet();
            // Shows the new count at once; the names come when the catalogue answers and rebuild()
            // runs again.
            self->rebuild();
        }));
        return;
    }
    // Modes 2 and 3 both land here. Mode 0 shows no chooser button.
    KeloNavigator::showDialog(this, new GoodsSelector({.selectedIds = setting_.goodsId, .onConfirm = [self](const QList<qint64>& ids) {
        if (!self) return;
        self->setting_.goodsId = ids;
        self->handleGoodsListGet();
        self->rebuild();
    }}));
}

void DeskAreaMenuDialog::handlePrinterGoodsAndDeskConfSet() {
    // One save at a time: busy_ holds from here to the answer, so a second tap on Confirm sends
    // nothing.
    if (busy_ || !loaded_) return;
    const auto& fb = t().desk.deskno.areaMenu.feedback;
    // Modes 1 to 3 need at least one id in their own list; mode 0 passes with both lists empty.
    if (setting_.goodsType == 1 && setting_.categoryId.isEmpty()) return KeloNavigator::showToast(this, fb.selectCategory);
    if ((setting_.goodsType == 2 || setting_.goodsType == 3) && setting_.goodsId.isEmpty())
        return KeloNavigator::showToast(this, fb.selectGoods);
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    busy_ = true;
    const qint64 storeId = scope_.read(storeIdProvider)->state();
    // Both id lists are sent whatever the mode, so categories chosen earlier go along even when
    // the mode saved is a goods one.
    const AreaGetMenuResp body{.areaId = scope_.read(currentDeskNoAreaProvider)->state().id,
                               .categoryId = setting_.categoryId,
                               .goodsId = setting_.goodsId,
                               .goodsType = setting_.goodsType,
                               .storeId = storeId};
    QPointer<DeskAreaMenuDialog> self(this);
    api_.areaMenuSet(body).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
        // Comes before every early return below, so a failed or unknown outcome does not leave the
        // loading standing.
        if (Navigator* n = Global::navigator()) n->hideLoading();
        if (!self) return;
        // Released before the outcome is looked at, so that Confirm can be tapped again after a
        // failure.
        self->busy_ = false;
        // Lost, the menu may stand: saving again sets the same.
        if (r.unknown()) KeloNavigator::showToast(self, t().desk.deskno.feedback.outcomeUnknown);
        // Anything but a taken save leaves the dialog open with its choices.
        if (!r.taken()) return;
        // The toast uses the dialog as its context, so it comes before the pop that closes it.
        KeloNavigator::showToast(self, t().desk.deskno.areaMenu.feedback.saveSuccess);
        KeloNavigator::pop(self, 1);
    });
}

// The one place that turns setting_, categories_ and goods_ into what is shown; each change to
// them is followed by a call. It can run any number of times, as it reuses the lists already
// built.
void DeskAreaMenuDialog::rebuild() {
    const auto& tr = t().desk.deskno.areaMenu;
    modes_->setValue({int(setting_.goodsType)});
    // The mode decides the list: 1 gives kind 0, 2 and 3 give kind 1, and anything else gives -1,
    // no list.
    const qint64 type = setting_.goodsType;
    // All goods: an empty space under the row, which stays under the header.
    const int kind = type == 1 ? 0 : type == 2 || type == 3 ? 1 : -1;
    // The two lists and the empty space share one place in the form, so whatever is not wanted is
    // hidden before the wanted one is shown.
    for (int k = 0; k < 2; ++k)
        if (k != kind && kinds_[k].list) kinds_[k].list->hide();
    if (list_ && kind >= 0) list_->hide();
    if (kind < 0) {
        // Made once, at the first need, and stretched like the lists, so it takes the room they
        // would.
        if (!list_) {
            list_ = new QWidget(body_->parentWidget());
            body_->addWidget(list_, 1);
        }
        list_->show();
        // These point into the list on show, and in this mode there is none.
        choose_ = nullptr;
        count_ = nullptr;
        table_ = nullptr;
        return;
    }
    // The shown kind's list is kept: a deleted row, a chooser's answer and
    // the goods read again set its texts and rows in place, so the table
    // stays where it was scrolled.
    KindList& shown = kindList(kind);
    // Counted from the ids, not from the rows, so the number is right while the catalogue's answer
    // is still awaited.
    shown.count->setText(type == 1 ? tr.selectedCategories(QString::number(setting_.categoryId.size()))
                                   : tr.selectedGoods(QString::number(setting_.goodsId.size())));
    // Set on each run because modes 2 and 3 share one form item but not its label.
    shown.item->setLabel(type == 1 ? tr.categoryLabel : type == 2 ? tr.goodsLabel : tr.goodsDisabledLabel);
    // A row carries the language: its cells that only show (the name with
    // its tags, the state) are drawn anew in a new one; its Delete is kept.
    const QString language = LocaleSettings::instance().currentLocale().toString();
    QList<QVariantMap> rows;
    if (type == 1) {
        for (const auto& c : categories_)
            rows.append({{u"id"_s, c.id}, {u"name"_s, c.name}, {u"status"_s, c.status}, {u"language"_s, language}});
    } else {
        ProviderScope* ref = &scope_;
        for (const Json::Object& g : goods_) {
            // Goods with hasSpec 1 show a range: minPrice 12 and maxPrice 18 become the two
            // formatted amounts joined by "~". Others show minPrice alone.
            const QString min = CurrencyFormat::formatByRef(ref, areaMenuValue(g, u"minPrice").toNumber());
            const QString price = areaMenuInt(g, u"hasSpec") == 1
                                      ? min + u'~' + CurrencyFormat::formatByRef(ref, areaMenuValue(g, u"maxPrice").toNumber())
                                      : min;
            rows.append({{u"id"_s, areaMenuInt(g, u"id")}, {u"name"_s, areaMenuText(g, u"name")},
                         {u"thumb"_s, areaMenuText(g, u"thumb")}, {u"price"_s, price},
                         {u"status"_s, areaMenuInt(g, u"status")}, {u"language"_s, language}});
        }
    }
    // Equal rows are not set again, so a run that changes only the mode or the count leaves the
    // table's cells alone.
    if (shown.rows->rows() != rows) shown.rows->setRows(std::move(rows));
    shown.list->show();
    choose_ = shown.choose;
    count_ = shown.count;
    table_ = shown.table;
    rows_ = shown.rows;
}

// Builds a kind's list on its first use and returns the same one from then on. The caller fills in
// count and rows and shows it.
DeskAreaMenuDialog::KindList& DeskAreaMenuDialog::kindList(int kind) {
    KindList& out = kinds_[kind];
    if (out.list) return out;
    const auto& tr = t().desk.deskno.areaMenu;
    auto* list = new QWidget(body_->parentWidget());
    list->setObjectName(u"DeskAreaMenuList"_s);
    auto* lc = new QVBoxLayout(list);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(12);
    auto* chooseRow = new QWidget(list);
    auto* cr = new QHBoxLayout(chooseRow);
    cr->setContentsMargins(0, 0, 0, 0);
    cr->setSpacing(12);
    const QString chooseText = areaMenuChooseText(kind);
    out.choose = new KeloButton({.type = KeloButtonType::dotted, .text = chooseText,
                                 .size = {areaMenuChooseWidth(chooseText), 38}, .fontSize = 14, .isOutlineLight = true},
                                chooseRow);
    out.choose->setObjectName(u"DeskAreaMenuChoose"_s);
    connect(out.choose, &KeloButton::tapped, this, &DeskAreaMenuDialog::openChooser);
    cr->addWidget(out.choose);
    out.count = keloLabel(QString(), 14, 400, KeloColor::secondaryText, chooseRow);
    out.count->setObjectName(u"DeskAreaMenuCount"_s);
    cr->addWidget(out.count);
    cr->addStretch(1);
    // For goods this is the label of mode 2; rebuild() puts in the one for mode 3.
    out.item = new KeloFormItem({.label = kind == 0 ? tr.categoryLabel : tr.goodsLabel, .required = true, .width = 700,
                                 .height = 38, .labelWidth = kAreaMenuLabelWidth, .margin = QMargins(0, 0, 0, 0)},
                                chooseRow, list);
    lc->addWidget(out.item);

    out.rows = new KeloTableModel(list);
    // Shared by both tables. deleteRow() picks the list to change by the current mode, which is
    // the mode whose table is on show.
    auto deleteCell = [this](const KeloTableRow& row, int) -> QWidget* {
        auto* b = new KeloButton({.type = KeloButtonType::outline, .text = t().desk.deskno.areaMenu.delete_,
                                  .size = {60, 38}, .fontSize = 14});
        b->setObjectName(u"DeskAreaMenuDelete"_s);
        // The button holds the id, not the row's index, so it still hits its own entry after rows
        // above it were deleted.
        const qint64 id = row[u"id"_s].toLongLong();
        connect(b, &KeloButton::tapped, this, [this, id] { deleteRow(id); });
        return b;
    };
    // A kept row keeps its id, which its button deletes, and takes a new language's label.
    auto keepDelete = [](QWidget* cell, const KeloTableRow&, int) {
        auto* b = qobject_cast<KeloButton*>(cell);
        // A cell that is not such a button is reported as not updated.
        if (!b) return false;
        b->setText(t().desk.deskno.areaMenu.delete_);
        return true;
    };
    const QStringList titles = areaMenuTitles(kind);
    QList<KeloTableColumn> columns;
    if (kind == 0) {
        columns = {{.key = u"name"_s, .width = 300, .title = titles[0],
                    .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                        auto* cell = new QWidget;
                        auto* h = new QHBoxLayout(cell);
                        h->setContentsMargins(0, 0, 0, 0);
                        h->setSpacing(8);
                        h->addWidget(new KeloImage({.thumb = QString(), .width = 50, .height = 50, .exactSize = true}, cell));
                        // The name gets 300 - 24 - 58 = 218, where 58 is the image's 50 plus the
                        // spacing of 8.
                        h->addWidget(selectorTwoLines(row[u"name"_s].toString(), 300 - 24 - 58, cell), 1);
                        return cell;
                    }},
                   {.key = u"status"_s, .width = 80, .title = titles[1],
                    .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                        const auto& m = t().desk.deskno.areaMenu;
                        // Any status but 0 counts as enabled.
                        return row[u"status"_s].toLongLong() != 0 ? areaMenuStatus(m.enabled, KeloColor::finished)
                                                                  : areaMenuStatus(m.disabled, KeloColor::danger);
                    }},
                   {.key = KeloTableColumn::operateKey, .width = kAreaMenuTableWidth - 380, .title = titles[2],
                    .align = u"end"_s, .cellBuilder = deleteCell, .cellUpdater = keepDelete}};
    } else {
        // The fixed columns add up to 140 + 100 + 136 + 80 = 456, which leaves 92 for the 60 wide
        // Delete button.
        columns = {{.key = u"name"_s, .width = 140, .title = titles[0],
                    .cellBuilder = [this](const KeloTableRow& row, int) -> QWidget* {
                        auto* cell = new QWidget;
                        auto* v = new QVBoxLayout(cell);
                        v->setContentsMargins(0, 0, 0, 0);
                        v->setSpacing(4);
                        v->addWidget(selectorTwoLines(row[u"name"_s].toString(), 140 - 24, cell));
                        // The goods by id: a deletion above moves the row, not its goods.
                        const qint64 id = row[u"id"_s].toLongLong();
                        // The row carries no tags, so the cell finds its goods in goods_, which
                        // must therefore be filled before the rows are set. If the id is not
                        // found, the cell shows the name alone.
                        for (const Json::Object& g : goods_) {
                            if (areaMenuInt(g, u"id") != id) continue;
                            const QList<GoodsSelectorTag> tags = GoodsSelector::goodsTags(g);
                            if (!tags.isEmpty()) {
                                // Made without a parent; addLayout() below gives it to the cell's
                                // layout.
                                auto* h = new QHBoxLayout;
                                h->setContentsMargins(0, 0, 0, 0);
                                h->setSpacing(4);
                                for (const auto& tag : tags) h->addWidget(new store_goods::GoodsTag(tag.text, tag.kind, cell));
                                h->addStretch(1);
                                v->addLayout(h);
                            }
                            break;
                        }
                        return cell;
                    }},
                   {.key = u"thumb"_s, .width = 100, .title = titles[1],
                    .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                        return new KeloImage({.thumb = row[u"thumb"_s].toString(), .width = 50, .height = 50,
                                              .exactSize = true});
                    }},
                   {.key = u"price"_s, .width = 136, .title = titles[2]},
                   {.key = u"status"_s, .width = 80, .title = titles[3],
                    .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                        const auto& m = t().desk.deskno.areaMenu;
                        return row[u"status"_s].toLongLong() == 0 ? areaMenuStatus(m.unlisted, KeloColor::danger)
                                                                  : areaMenuStatus(m.listed, KeloColor::finished);
                    }},
                   {.key = KeloTableColumn::operateKey, .width = kAreaMenuTableWidth - 456, .title = titles[4],
                    .align = u"end"_s, .cellBuilder = deleteCell, .cellUpdater = keepDelete}};
    }
    auto* tableRow = new QHBoxLayout;
    // The table lies outside the form item, so the label's width and gap are added by hand to
    // bring it under the choose button.
    tableRow->setContentsMargins(kAreaMenuIndent, 0, 0, 0);
    // Under the 38 high header about 262 remain for rows of 70, so a fourth row is already cut and
    // longer lists scroll.
    out.table = new KeloTable({.columns = columns, .data = out.rows, .headerHeight = 38, .rowHeight = 70,
                               .height = 300, .width = kAreaMenuTableWidth},
                              list);
    out.table->setObjectName(u"DeskAreaMenuTable"_s);
    tableRow->addWidget(out.table);
    tableRow->addStretch(1);
    lc->addLayout(tableRow);
    lc->addStretch(1);
    // Stays hidden until rebuild() has set its texts and rows.
    list->hide();
    body_->addWidget(list, 1);
    // Set last, as it marks the kind as built for the check at the top, for retext() and for
    // rebuild().
    out.list = list;
    return out;
}

}  // namespace kelo

#include "moc_deskno_area_menu_dialog.cpp"
