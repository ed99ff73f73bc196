/*
 * Shows a form for depositing liquor for a member and sends it once it is complete. The form state
 * lives in a request notifier read from the page's scope: pickers and table cells write to it, its
 * change signal runs rebuild, and rebuild brings the existing widgets in line with it. The member
 * is held apart, in its own notifier of the same scope, and joins the request only when it is
 * sent. A generic two-column picker dialog, with tabs on the left and entries on the right, serves
 * both the cabinet and the table choice; two functions at the end fill it with their loaders and
 * write the result back. Answers arrive later, so callbacks hold weak pointers, and goods and
 * picker entries also carry a counter that drops late answers.
 */
#include "pages/save_liquor/save_liquor_order_add.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/state/member_holder.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "pages/save_liquor/state/save_liquor_state.h"
#include "pages/save_liquor/widgets/save_liquor_parts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/date_format.h"
#include "widgets/business/order_selector.h"
#include "widgets/business/spec_goods_selector.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "utils/clock.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The upper bound for a line's quantity, used both by the input field and when its text is turned
// into a number. The field also limits its text to 4 characters, which fits 9999 exactly; a larger
// bound needs a larger maxLength too.
constexpr qint64 kLiquorMaxQty = 9999;

// Chinese labels get a button 96 wide and the other locales 136. The text and button of a choice
// sit in one row, so the width also moves whatever stands after the button.
int liquorChoiceWidth() { return LocaleSettings::instance().currentLocale() == AppLocale::zh ? 96 : 136; }

// A chosen value's text (when any) and its outline button.
QWidget* liquorChoice(const QString& text, const QString& button, const QString& name, std::function<void()> onTap) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* shown = saveLiquorText(text, 14, 400, KeloColor::text, box);
    // The label's name is the button's name plus "Text". setLiquorChoiceText finds the label by
    // that name, so the two have to change together.
    shown->setObjectName(name + u"Text"_s);
    shown->setVisible(!text.isEmpty());
    row->addWidget(shown);
    auto* b = new KeloButton({.text = button, .size = {liquorChoiceWidth(), 38}, .fontSize = 14}, box);
    b->setObjectName(name);
    // The box is the context of the connection, so the callback is dropped when the box is
    // destroyed. The callbacks given here capture the page, which owns the box through the form.
    QObject::connect(b, &KeloTapArea::tapped, box, std::move(onTap));
    row->addWidget(b);
    row->addStretch(1);
    return box;
}

// The chosen value a liquorChoice shows now (none: only its button).
void setLiquorChoiceText(QWidget* choice, const QString& name, const QString& text) {
    // The name must be the one given to liquorChoice. With a null choice or a name that does not
    // match, the function returns and nothing on screen changes.
    auto* shown = choice ? choice->findChild<QLabel*>(name + u"Text"_s) : nullptr;
    if (!shown) return;
    if (shown->text() != text) shown->setText(text);
    shown->setVisible(!text.isEmpty());
}

void liquorAddToast(const QWidget* context, const QString& text) { KeloNavigator::showToast(context, text); }

}  // namespace

// ---- the deposit page

SaveLiquorOrderAdd::SaveLiquorOrderAdd(ProviderScope* pageScope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"SaveLiquorOrderAdd"_s);
    // The scope comes first because the request, the member and the settings are all read from it.
    // The remark controller must also exist before the first rebuild, since buildForm hands it to
    // the remark box.
    scope_ = saveLiquorDepositScope(pageScope, this);
    req_ = scope_->read(saveLiquorOrderSaveReqProvider);
    remark_ = new KeloTextController(QString(), this);
    const auto& tr = t().saveLiquor.add;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = tr.title, .centerTitle = true, .showBack = true}, body);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { saveLiquorClosePage(this); });
    column->addWidget(header);
    auto* formBox = new QWidget;
    // buildForm adds the form to this layout, so it has to be in place before rebuild is called at
    // the end of the constructor.
    rows_ = new QVBoxLayout(formBox);
    rows_->setContentsMargins(0, 0, 0, 20);
    column->addWidget(saveLiquorScroll(formBox, body), 1);
    column->addWidget(saveLiquorFooter(t().common.confirm, &confirm_, body));
    confirm_->setObjectName(u"saveLiquorAddConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &SaveLiquorOrderAdd::confirm);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setDrawer(new MemberDrawer({.fromPath = QString::fromLatin1(kSaveLiquorAddRoute), .selectOnly = false}));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    connect(remark_, &KeloTextController::changed, this, [this] {
        // A remark not yet set counts as empty text. The comparison keeps a controller signal that
        // brings no new text from writing to the request again.
        if (req_ && req_->state().remark.value_or(QString()) != remark_->text()) {
            // The remark is kept in the request without rebuilding the form.
            const QSignalBlocker quiet(req_);
            req_->setRemark(remark_->text());
        }
    });
    // The request, the member and the settings all lead to the same rebuild, which reads the
    // current state afresh and does not care which of them changed.
    if (req_) connect(req_, &Notifier::changed, this, &SaveLiquorOrderAdd::rebuild);
    connect(scope_->read(saveLiquorCustomerInfoRpProvider), &Notifier::changed, this, &SaveLiquorOrderAdd::rebuild);
    connect(scope_->read(saveLiquorGetSettingProvider), &Notifier::changed, this, &SaveLiquorOrderAdd::rebuild);
    rebuild();
    // The settings are fetched after the connections are made, so their arrival is heard. The form
    // is already shown by then. They supply the default saleable flag for goods added later; lines
    // already in the request are not touched by them.
    scope_->read(saveLiquorGetSettingProvider)->fetch();
}

// Builds the widgets once, when rebuild finds no form yet. It leaves the choices and the table
// empty, and rebuild fills them right afterwards. Later changes go through the stored widget
// pointers, which keeps focus and typed text alive.
void SaveLiquorOrderAdd::buildForm() {
    const auto& tr = t().saveLiquor.add;
    auto* form = new QWidget;
    form_ = form;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The related order.
    auto* band = new SaveLiquorBox(KeloColor::softFill, QColor(), 0, form);
    band->setFixedHeight(48);
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 0, 20, 0);
    bandRow->setSpacing(8);
    bandRow->addWidget(new KeloIconView(KeloIcon::order1, 16, KeloColor::accent, band));
    bandRow->addWidget(saveLiquorText(tr.relatedOrder, 14, 600, KeloColor::text, band));
    relatedText_ = saveLiquorText(QString(), 14, 400, KeloColor::text, band);
    relatedText_->hide();
    bandRow->addWidget(relatedText_);
    bandRow->addStretch(1);
    auto* link = (saveLiquorLink(tr.selectOrder, u"saveLiquorSelectOrder"_s, band));
    connect(link, &KeloTapArea::tapped, this, &SaveLiquorOrderAdd::openOrderSelector);
    bandRow->addWidget(link);
    column->addWidget(band);
    column->addSpacing(16);

    const auto addRow = [&](const QString& label, QWidget* content, int height, bool required) {
        column->addWidget(new SaveLiquorFormItem(label, content, height, required, form));
        return content;
    };
    customerChoice_ = addRow(tr.selectCustomerLabel,
                             liquorChoice(QString(), tr.selectCustomerButton, u"saveLiquorSelectCustomer"_s,
                                          [this] { openMemberDrawer(); }),
                             50, true);
    deskChoice_ = addRow(tr.consumeDesk,
                         liquorChoice(QString(), tr.selectDesk, u"saveLiquorAddDesk"_s, [this] { openDeskSelector(); }), 50,
                         false);
    cabinetChoice_ = addRow(t().saveLiquor.shared.cabinet,
                            liquorChoice(QString(), tr.selectCabinet, u"saveLiquorAddCabinet"_s,
                                         [this] { openCabinetSelector(); }),
                            50, false);
    addRow(tr.saveRemark, saveLiquorRemarkBox(remark_, tr.enterRemark, u"saveLiquorAddRemark"_s, 4), 132, false);
    addRow(tr.goodsSection, liquorChoice(QString(), tr.selectGoods, u"saveLiquorSelectGoods"_s, [this] { openGoodsSelector(); }),
           50, true);

    // The goods lines, keyed by goods and spec: a line's cells read it by its
    // key, so typing in one line survives every change of the request.
    const auto& c = tr.columns;
    // The cell callbacks are stored in the table's columns and may be called whenever it
    // refreshes, so they hold the request weakly and check it before use.
    QPointer<SaveLiquorOrderSaveReq> holder = req_;
    // Returns a copy of the line with the row's key, found by a scan of the request's current
    // goods. If the request is gone or the line was just removed, a default line comes back, so
    // the cells have a value to show in either case.
    const auto lineOf = [holder](const KeloTableRow& r) {
        const QString key = r[u"key"_s].toString();
        if (holder)
            for (const SaveLiquorOrderGoods& g : holder->state().goodsData)
                if (saveLiquorLineKey(g.goodsId, g.optionId) == key) return g;
        return SaveLiquorOrderGoods{};
    };
    // A change of one line (false: the line is as it was, nothing to send on).
    const auto edit = [holder](const QString& key, const std::function<bool(SaveLiquorOrderGoods&)>& change) {
        if (!holder) return;
        // The change is made on a copy of the list, and the copy is handed back through setGoods,
        // so listeners are told through the request's own path. The scan ends at the first line
        // with the key; an unknown key changes nothing.
        QList<SaveLiquorOrderGoods> next = holder->state().goodsData;
        for (SaveLiquorOrderGoods& g : next)
            if (saveLiquorLineKey(g.goodsId, g.optionId) == key) {
                if (change(g)) holder->setGoods(next);
                return;
            }
    };
    // For cells whose content stays fixed as long as the row's key does: name, spec and the delete
    // button. They answer that the existing widget is still right.
    const auto keep = [](QWidget*, const KeloTableRow&, int) { return true; };
    // 892 under the form's labels: the columns (952 in all) scroll sideways
    // under the name, so Delete is reached whole at the end of the drag.
    QList<KeloTableColumn> columns = {
        {.key = u"goodsName"_s, .width = 252, .title = c.goodsName,
         .cellBuilder = [lineOf](const KeloTableRow& r, int) {
             const SaveLiquorOrderGoods g = lineOf(r);
             return saveLiquorGoodsCell(g.goodsImage, g.goodsName);
         },
         .cellUpdater = keep},
        {.key = u"optionName"_s, .width = 140, .title = c.spec,
         .cellBuilder = [lineOf](const KeloTableRow& r, int) {
             const SaveLiquorOrderGoods g = lineOf(r);
             return saveLiquorTextCell(g.optionId < 1 ? u"-"_s : g.optionName);
         },
         .cellUpdater = keep},
        {.key = u"num"_s, .width = 160, .title = c.qty,
         .cellBuilder = [lineOf, edit](const KeloTableRow& r, int) -> QWidget* {
             const SaveLiquorOrderGoods g = lineOf(r);
             const QString key = r[u"key"_s].toString();
             // Zero may be typed, so the field can pass through it while the number is being
             // changed. The minimum of one is enforced later, in confirm.
             auto* input = new KeloFormInput({.value = QString::number(g.num), .size = {100, 38},
                                              .keyboardType = KeloInputType::number, .integerMode = true,
                                              .min = Number(0), .max = Number(kLiquorMaxQty), .maxLength = 4});
             input->setObjectName(u"saveLiquorAddQty_"_s + key);
             QObject::connect(input, &KeloFormInput::changed, input, [edit, key](const QString& text) {
                 const qint64 qty = saveLiquorClampedQty(text, kLiquorMaxQty);
                 // std::exchange stores the new quantity and returns the old one, so the result
                 // tells whether anything changed. Going from 3 to 5 compares 3 with 5 and sends
                 // the list on; typing 5 again compares 5 with 5 and stops there.
                 edit(key, [qty](SaveLiquorOrderGoods& line) { return std::exchange(line.num, qty) != qty; });
             });
             return saveLiquorCell(input);
         },
         // What the cashier types is the line's quantity: the field changes
         // only when the quantity was changed elsewhere.
         .cellUpdater = [lineOf](QWidget* cell, const KeloTableRow& r, int) {
             auto* input = cell->findChild<KeloFormInput*>();
             if (!input) return false;
             const qint64 num = lineOf(r).num;
             // The field's text is compared as a quantity, not as a string, and by the same
             // clamping that the edit uses. A change that began in this field therefore finds both
             // sides equal and leaves the text as typed.
             if (saveLiquorClampedQty(input->text(), kLiquorMaxQty) != num) input->controller()->setText(QString::number(num));
             return true;
         }},
        {.key = u"expireDate"_s, .width = 160, .title = c.expireTime,
         .cellBuilder = [lineOf, edit](const KeloTableRow& r, int) -> QWidget* {
             const SaveLiquorOrderGoods g = lineOf(r);
             const QString key = r[u"key"_s].toString();
             const QDateTime today(kelo::Clock::today(), QTime(0, 0));
             const QDate date = QDate::fromString(g.expireDate, Qt::ISODate);
             // Without a valid date the calendar opens on today, while hasValue stays false so
             // that today does not pass for a chosen date. An empty text and "0000-00-00" both end
             // up here, since neither parses as a date.
             const QDateTime shown(date.isValid() ? date : today.date(), QTime(0, 0));
             auto* field = new KeloCalendarFilter({.label = u" "_s, .dates = {shown, shown}, .singleSelection = true,
                                                   .hasValue = date.isValid(), .width = 120, .minDate = today,
                                                   .type = u"single"_s, .dateOnly = true});
             field->setObjectName(u"saveLiquorAddDate_"_s + key);
             // Remembers the line's own date text rather than the date shown. An unset line shows
             // today, so comparing the shown date with the line would report a difference where
             // there is none.
             field->setProperty("day", g.expireDate);
             QObject::connect(field, &KeloCalendarFilter::changed, field, [edit, key, field](const QList<QDateTime>& dates) {
                 if (dates.isEmpty()) return;
                 const QString day = dayTimeGet(dates.first());
                 // The property must be set before the edit. The edit can run rebuild and with it
                 // the cell updater, which would otherwise still see the old day and treat the
                 // field as out of date.
                 field->setProperty("day", day);
                 edit(key, [day](SaveLiquorOrderGoods& line) { return std::exchange(line.expireDate, day) != day; });
             });
             return saveLiquorCell(field);
         },
         // A date set elsewhere shows anew; the one picked here stays.
         .cellUpdater = [lineOf](QWidget* cell, const KeloTableRow& r, int) {
             auto* field = cell->findChild<KeloCalendarFilter*>();
             return field && field->property("day").toString() == lineOf(r).expireDate;
         }},
        {.key = u"canSell"_s, .width = 120, .title = c.saleable, .align = u"end"_s,
         .cellBuilder = [lineOf, edit](const KeloTableRow& r, int) -> QWidget* {
             const QString key = r[u"key"_s].toString();
             auto* cell = new QWidget;
             auto* row = new QHBoxLayout(cell);
             row->setContentsMargins(12, 0, 12, 0);
             row->addStretch(1);
             // Only the value 1 counts as saleable; other values show the switch as off. The
             // switch writes back 1 or 0.
             auto* sw = new KeloSwitch({.value = lineOf(r).canSell == 1}, cell);
             QObject::connect(sw, &KeloSwitch::changed, sw, [edit, key](bool on) {
                 edit(key, [on](SaveLiquorOrderGoods& line) { return std::exchange(line.canSell, on ? 1 : 0) != (on ? 1 : 0); });
             });
             row->addWidget(sw);
             return cell;
         },
         .cellUpdater = [lineOf](QWidget* cell, const KeloTableRow& r, int) {
             auto* sw = cell->findChild<KeloSwitch*>();
             if (!sw) return false;
             const bool on = lineOf(r).canSell == 1;
             // Set only on a difference, so a refresh caused by this very switch leaves it alone.
             if (sw->value() != on) sw->setValue(on);
             return true;
         }},
        {.key = u"colOperate"_s, .width = 120, .title = c.operate, .align = u"end"_s,
         .cellBuilder = [holder, tr](const KeloTableRow& r, int) -> QWidget* {
             const QString key = r[u"key"_s].toString();
             auto* cell = new QWidget;
             auto* row = new QHBoxLayout(cell);
             row->setContentsMargins(12, 0, 12, 0);
             row->addStretch(1);
             auto* b = new KeloButton({.text = tr.delete_, .size = {60, 38}, .fontSize = 14}, cell);
             b->setObjectName(u"saveLiquorAddDelete_"_s + key);
             QObject::connect(b, &KeloTapArea::tapped, b, [holder, key] {
                 if (!holder) return;
                 QList<SaveLiquorOrderGoods> next;
                 // Removes the line by copying the others into a new list. The key is compared,
                 // not the row number, because rows may have moved since the button was built.
                 for (const SaveLiquorOrderGoods& g : holder->state().goodsData)
                     if (saveLiquorLineKey(g.goodsId, g.optionId) != key) next.append(g);
                 holder->setGoods(next);
             });
             row->addWidget(b);
             return cell;
         },
         .cellUpdater = keep},
    };
    for (KeloTableColumn& col : columns) col.titleFont = KeloTheme::font(14, 600);
    auto* tableBox = new QWidget(form);
    auto* tl = new QHBoxLayout(tableBox);
    // The left margin of 112 lines the table up under the form's labels. With the table's 892 and
    // 20 on the right this makes 1024 across, so a change of one of the three has to be weighed
    // against the others.
    tl->setContentsMargins(112, 0, 20, 0);
    goodsModel_ = new KeloTableModel(tableBox);
    // The height given here covers just the header; rebuild sets the real size as soon as it knows
    // the number of lines.
    goodsTable_ = new KeloTable({.columns = columns, .data = goodsModel_, .rowKey = u"key"_s, .headerHeight = 38,
                                 .headerColor = KeloColor::gridHeader, .headerTextColor = KeloColor::text,
                                 .rowHeight = 70, .cellPadding = 0, .horizontalScroll = true,
                                 .height = 38, .width = 892, .hideRowDivider = false, .frozenColumns = 1},
                                tableBox);
    goodsTable_->setObjectName(u"saveLiquorAddGoods"_s);
    tl->addWidget(goodsTable_, 0, Qt::AlignLeft);
    tl->addStretch(1);
    column->addWidget(tableBox);
    column->addStretch(1);
    rows_->addWidget(form);
}

// Brings the widgets in line with the request and the member. It is safe to call repeatedly and
// for a change of any size, because it only sets texts and row keys and creates the form just
// once.
void SaveLiquorOrderAdd::rebuild() {
    // What the request and the member show now, in the widgets there are.
    if (!req_) return;
    if (!form_) buildForm();
    const SaveLiquorOrderCreateReq& req = req_->state();
    const MemberSearchModel member = scope_->read(saveLiquorCustomerInfoRpProvider)->member();
    relatedText_->setText(req_->relatedOrderText);
    relatedText_->setVisible(!req_->relatedOrderText.isEmpty());
    setLiquorChoiceText(customerChoice_, u"saveLiquorSelectCustomer"_s,
                        member.id != 0 ? member.nickname + u"  "_s + member.mobile : QString());
    setLiquorChoiceText(deskChoice_, u"saveLiquorAddDesk"_s, req_->deskText);
    setLiquorChoiceText(cabinetChoice_, u"saveLiquorAddCabinet"_s, req_->cabinetText);
    QList<QVariantMap> rows;
    // Rows carry only the key. The cells look up the rest through lineOf, so an edit of a quantity
    // gives the model the same rows as before and the cells stay.
    for (const SaveLiquorOrderGoods& g : req.goodsData) rows.append({{u"key"_s, saveLiquorLineKey(g.goodsId, g.optionId)}});
    const int lines = int(rows.size());
    goodsModel_->setRows(std::move(rows));
    // The table grows with its lines and the page does the vertical scrolling. Each line takes 70,
    // and 62 covers the 38 of the header plus 24 more: two lines give 202, no lines give 62. The
    // 70 must match the table's rowHeight.
    goodsTable_->setFixedSize(892, lines * 70 + 62);
}

// Opens the member drawer that the constructor gave to the scaffold. Nothing is returned here: the
// page learns of a member through the customer notifier, whose change runs rebuild.
void SaveLiquorOrderAdd::openMemberDrawer() {
    scope_->read(menuDrawerKeyRpProvider)->setState(MenuDrawerKeys::member);
    scaffold_->openDrawer();
}

// The dialog writes the chosen table straight into the request, so no result is handled here and
// the new text appears through rebuild. The check matters because the dialog function reads the
// request at once.
void SaveLiquorOrderAdd::openDeskSelector() {
    if (req_) KeloNavigator::showDialog(this, SaveLiquorDeskSelectorDialog(req_));
}

void SaveLiquorOrderAdd::openCabinetSelector() {
    if (req_) KeloNavigator::showDialog(this, CabinetSelectorDialog(req_));
}

void SaveLiquorOrderAdd::openOrderSelector() {
    if (!req_) return;
    // The order already linked is passed as selected, so the selector opens with it marked. Zero
    // stands for no order and becomes an empty list.
    const qint64 current = req_->state().orderId.value_or(0);
    QPointer<SaveLiquorOrderAdd> self(this);
    KeloNavigator::showDialog(
        this, new OrderSelector({.selectedIds = current != 0 ? QList<qint64>{current} : QList<qint64>{},
                                 .onConfirm = [self](const QList<qint64>& ids, const QList<OrderListItem>& orders) {
                                     if (self) self->applyRelatedOrder(ids, orders);
                                 }}));
}

// Links the first order chosen and takes over its member and table where it has them. An order
// with member id 0 and table id 5 sets the table and leaves the member as it was. An empty choice
// links order 0 with an empty text, which hides the order number in the band.
void SaveLiquorOrderAdd::applyRelatedOrder(const QList<qint64>& ids, const QList<OrderListItem>& orders) {
    if (!req_) return;
    // A member or table taken over stays when the order is cleared later.
    if (!orders.isEmpty()) {
        const OrderListItem& o = orders.first();
        if (o.buyInfo.memberId > 0)
            scope_->read(saveLiquorCustomerInfoRpProvider)->memberSearch(std::nullopt, std::nullopt, o.buyInfo.memberId);
        if (o.deskId > 0) req_->setDesk(o.deskId, saveLiquorDeskText(o.storeFloorName, o.storeAreaName, o.storeDeskTitle));
    }
    req_->setRelatedOrder(ids.isEmpty() ? 0 : ids.first(), orders.isEmpty() ? QString() : orders.first().orderNo);
}

void SaveLiquorOrderAdd::openGoodsSelector() {
    if (!req_) return;
    QStringList keys;
    // The selector starts from the lines there are, so what it returns is the full new choice and
    // not an addition to the old one.
    for (const SaveLiquorOrderGoods& g : req_->state().goodsData) keys.append(saveLiquorLineKey(g.goodsId, g.optionId));
    QPointer<SaveLiquorOrderAdd> self(this);
    KeloNavigator::showDialog(this, new SpecGoodsSelector({.selectedKeys = keys, .isSaveLiquor = 1,
                                                           .onConfirm = [self](const QStringList& chosen) {
                                                               if (self) self->handleGoodsListGet(chosen);
                                                           }}));
}

// Loads the chosen specs and replaces the request's lines with them. Lines follow the order of the
// answer, and an old line whose key is not in the answer drops out. An empty choice returns early
// and keeps the present lines.
void SaveLiquorOrderAdd::handleGoodsListGet(const QStringList& keys) {
    if (keys.isEmpty() || !req_) return;
    store_goods::GetSpecListReq query;
    query.containStoreGoods = 1;
    query.goodsOptionIdsString = keys.join(u',');
    query.page = 1;
    // The whole choice is wanted in one answer, so a single page of a very large size is asked
    // for.
    query.pageSize = 99999;
    query.status = -1;
    query.isSaveLiquor = 1;
    // Numbers each request. If a second choice raises the counter to 2 while the first is still
    // under way, the answer carrying 1 no longer matches and is ignored, even when it comes last.
    const int ask = ++goodsAsk_;
    QPointer<SaveLiquorOrderAdd> self(this);
    store_goods::StoreGoodsApi().specListGet(query).then(this, [self, ask](const auto& outcome) {
        // A later choice of goods is the one the lines follow.
        const auto* r = outcome.taken();
        if (!self || ask != self->goodsAsk_ || !self->req_ || !r || !r->data) return;
        // The old lines are read when the answer arrives, not when the question is sent, so a
        // quantity or date changed in the meantime is carried over.
        const QList<SaveLiquorOrderGoods> old = self->req_->state().goodsData;
        const qint64 defaultSell = self->scope_->read(saveLiquorGetSettingProvider)->state().defaultSell;
        QList<SaveLiquorOrderGoods> lines;
        for (const store_goods::GoodsSpecMapList& spec : r->data->list) {
            SaveLiquorOrderGoods line;
            const QString key = saveLiquorLineKey(spec.goodsId, spec.optionId);
            auto kept = std::find_if(old.begin(), old.end(), [&](const SaveLiquorOrderGoods& g) {
                return saveLiquorLineKey(g.goodsId, g.optionId) == key;
            });
            // A spec that was already listed keeps the quantity, date and saleable flag the
            // cashier gave it. Name, image and stock are taken from the answer in both cases.
            if (kept != old.end()) {
                line.num = kept->num;
                line.expireDate = kept->expireDate;
                line.canSell = kept->canSell;
            } else {
                line.num = 1;
                line.canSell = defaultSell;
                // A spec with 30 deposit days gets the date 30 days from now. With fewer than one
                // day the date stays empty, and confirm then refuses until one is picked.
                line.expireDate = spec.depositExpireDay >= 1
                                      ? dayTimeGet(kelo::Clock::now().addDays(spec.depositExpireDay))
                                      : QString();
            }
            line.goodsId = spec.goodsId;
            line.goodsName = spec.goodsName;
            line.optionId = spec.optionId;
            line.goodsImage = spec.thumb;
            line.optionName = spec.name;
            line.surplusNum = qint64(spec.stock);
            line.isExpired = false;
            lines.append(line);
        }
        self->req_->setGoods(lines);
    });
}

// Checks the form, asks for confirmation and then sends the request. The checks run in a fixed
// order, member, goods, quantity, date, and only the first failure is shown, as a toast.
void SaveLiquorOrderAdd::confirm() {
    if (!req_) return;
    const auto& tr = t().saveLiquor.add;
    const MemberSearchModel& member = scope_->read(saveLiquorCustomerInfoRpProvider)->member();
    // The id and mobile are copied because they are used after the alert has been answered, when
    // the reference into the notifier may no longer hold the same member.
    const qint64 memberId = member.id;
    const QString mobile = member.mobile;
    const QList<SaveLiquorOrderGoods>& lines = req_->state().goodsData;
    QString refusal;
    if (memberId <= 0) refusal = tr.selectCustomerRequired;
    else if (lines.isEmpty()) refusal = tr.selectGoodsRequired;
    else if (std::any_of(lines.begin(), lines.end(), [](const SaveLiquorOrderGoods& g) { return g.num < 1; }))
        refusal = tr.enterGoodsQty;
    else if (std::any_of(lines.begin(), lines.end(), [](const SaveLiquorOrderGoods& g) {
                 // An all-zero date text counts as no date, just like an empty one.
                 return g.expireDate.isEmpty() || g.expireDate == u"0000-00-00";
             }))
        refusal = tr.selectExpireTime;
    if (!refusal.isEmpty()) {
        liquorAddToast(this, refusal);
        return;
    }
    // A press while a request is still being sent ends here without a message, so no second alert
    // opens.
    if (req_->sending()) return;
    QPointer<SaveLiquorOrderAdd> self(this);
    Global::navigator()
        ->showAlert({.title = tr.confirmSaveTitle, .content = tr.confirmSaveContent, .height = 156})
        .then(this, [self, memberId, mobile](DialogResult answer) {
            // The alert's answer 1 means confirmed; other answers leave the form as it is. The
            // page and the request are checked again because the page may have been closed while
            // the alert was open.
            if (!self || answer != 1 || !self->req_) return;
            self->req_->fetch(memberId, mobile).then(self, [self](SaveLiquorDepositSent sent) {
                // The outcomes part here. Busy does nothing, the others reload the order list, and
                // only a saved deposit goes on to close the page. In the remaining case the page
                // stays open with its input.
                if (!self || sent == SaveLiquorDepositSent::busy) return;
                self->scope_->read(saveLiquorOrderListRpProvider)->reFetch();
                if (sent != SaveLiquorDepositSent::saved) return;
                // The parent is fetched before the page closes, because the toast has to be shown
                // on a widget that outlasts the page. The weak pointer turns null if the parent
                // goes too.
                const QPointer<QWidget> context = self->parentWidget();
                saveLiquorClosePage(self);
                liquorAddToast(context, t().saveLiquor.add.saveSuccess);
            });
        });
}

// ---- the pickers

SaveLiquorPickerDialog::SaveLiquorPickerDialog(Spec spec, QWidget* parent)
    : KeloDialogLayout(472, 450, nullptr, parent), spec_(std::move(spec)), selectedId_(spec_.selectedId),
      selectedText_(spec_.selectedText),
      tabId_(spec_.ownTabs.isEmpty() ? 0 : spec_.ownTabs.first().id) {
    setObjectName(u"SaveLiquorPickerDialog"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = spec_.title}, content));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(16);
    auto* tabs = new QWidget;
    tabs->setFixedWidth(136);
    tabColumn_ = new QVBoxLayout(tabs);
    tabColumn_->setContentsMargins(0, 0, 0, 0);
    tabColumn_->setSpacing(0);
    tabColumn_->addStretch(1);
    tabKeys_ = new KeloKeyedChildren(tabColumn_, this);
    row->addWidget(saveLiquorScroll(tabs, content));
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    auto* heading = new SaveLiquorBox(KeloColor::gridHeader, QColor(), 0, content);
    heading->setFixedSize(280, 40);
    auto* hl = new QHBoxLayout(heading);
    hl->setContentsMargins(16, 0, 16, 0);
    hl->addWidget(saveLiquorText(spec_.heading, 14, 600, KeloColor::text, heading));
    right->addWidget(heading);
    auto* entries = new QWidget;
    entryColumn_ = new QVBoxLayout(entries);
    entryColumn_->setContentsMargins(0, 0, 0, 0);
    entryColumn_->setSpacing(0);
    entryColumn_->addStretch(1);
    entryKeys_ = new KeloKeyedChildren(entryColumn_, this);
    right->addWidget(saveLiquorScroll(entries, content), 1);
    row->addLayout(right, 1);
    column->addLayout(row, 1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .cancelWidth = 96, .confirmWidth = 96}, content));
    setChild(content);

    // The dialog's own tabs are shown at once and the loaded ones are added behind them on
    // arrival. If loading yields nothing, the own tabs remain usable.
    tabList_ = spec_.ownTabs;
    rebuildTabs();
    QPointer<SaveLiquorPickerDialog> self(this);
    spec_.tabs().then(this, [self](const QList<Tab>& more) {
        if (!self) return;
        self->tabList_ = self->spec_.ownTabs + more;
        self->rebuildTabs();
    });
    // Loads the entries of the starting tab through the same path as a tap, so the late-answer
    // check covers the first load too.
    tapTab(tabId_);
}

void SaveLiquorPickerDialog::rebuildTabs() {
    // Keyed by tab: a tap or the store's tabs arriving mark the choice on
    // the tabs there are, so a press on another one goes on.
    QStringList keys;
    for (const Tab& tab : std::as_const(tabList_)) keys << QString::number(tab.id);
    tabKeys_->update(
        keys,
        [this](int i) -> QWidget* {
            const Tab& tab = tabList_[i];
            auto* entry = new SubMenuItem({.title = tab.label, .size = {136, 38}, .selected = tab.id == tabId_, .fontSize = 14});
            // The id is captured by value. The tab list is replaced when the loaded tabs arrive,
            // so a captured position or reference could point at something else by the time of the
            // tap.
            connect(entry, &KeloTapArea::tapped, this, [this, id = tab.id] { tapTab(id); });
            return entry;
        },
        [this](QWidget* w, int i) {
            // The cast holds because the builder above creates nothing but SubMenuItem widgets.
            // The title is set here as well, since the key is only the id and a changed label
            // would otherwise not show.
            auto* entry = static_cast<SubMenuItem*>(w);
            entry->setTitle(tabList_[i].label);
            entry->setSelected(tabList_[i].id == tabId_);
        });
}

void SaveLiquorPickerDialog::rebuildEntries() {
    // Keyed by entry and its label: a tap marks the choice in place (the
    // list's scroll and a press on another entry stay); another tab's list
    // keeps the rows it shares.
    QStringList keys;
    // With the label in the key, an entry whose label changes gets a new row. The updater below
    // therefore only has to set the radio mark.
    for (const Entry& e : std::as_const(entryList_)) keys << QString::number(e.id) + u'|' + e.label;
    entryKeys_->update(
        keys,
        [this](int i) -> QWidget* {
            const Entry& e = entryList_[i];
            auto* row = new KeloTapArea;
            row->setObjectName(u"saveLiquorPickerEntry"_s);
            row->setFixedHeight(44);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(16, 0, 16, 0);
            l->setSpacing(8);
            l->addWidget(new KeloRadioCircle(e.id == selectedId_, std::nullopt, row));
            l->addWidget(saveLiquorText(e.label, 14, 400, KeloColor::text, row), 1);
            connect(row, &KeloTapArea::tapped, this, [this, id = e.id] { tapEntry(id); });
            return row;
        },
        [this](QWidget* w, int i) {
            if (auto* mark = w->findChild<KeloRadioCircle*>()) mark->setSelected(entryList_[i].id == selectedId_);
        });
}

// Marks the tab at once and then loads its entries; the previous list stays visible until the
// answer comes. The choice made so far is kept across tabs, even when the new list does not
// contain it.
void SaveLiquorPickerDialog::tapTab(qint64 id) {
    tabId_ = id;
    rebuildTabs();
    const int ask = ++asked_;
    QPointer<SaveLiquorPickerDialog> self(this);
    spec_.entries(id).then(this, [self, ask](const QList<Entry>& list) {
        // After quick taps on two tabs only the answer to the second passes, so the list cannot
        // end up belonging to a tab that is no longer marked.
        if (!self || ask != self->asked_) return;
        self->entryList_ = list;
        self->rebuildEntries();
    });
}

// Tapping the chosen entry again clears the choice to id 0 and an empty text. Otherwise the
// entry's text is stored together with its id, because the list may be replaced by another tab's
// before confirm needs it.
void SaveLiquorPickerDialog::tapEntry(qint64 id) {
    if (id == selectedId_) {
        selectedId_ = 0;
        selectedText_.clear();
    } else {
        selectedId_ = id;
        for (const Entry& e : entryList_)
            if (e.id == id) selectedText_ = e.text;
    }
    rebuildEntries();
}

// Gives the labels in the order shown; the list is empty until the first entries have arrived.
QStringList SaveLiquorPickerDialog::entryLabels() const {
    QStringList out;
    for (const Entry& e : entryList_) out.append(e.label);
    return out;
}

// Hands over the choice even if nothing was tapped, in which case it is the one the dialog was
// opened with. A cleared choice is reported as id 0 with an empty text. The dialog then closes
// with result 1.
void SaveLiquorPickerDialog::confirm() {
    if (spec_.onConfirm) spec_.onConfirm(selectedId_, selectedText_);
    saveLiquorClosePage(this, 1);
}

// Turns the store's cabinets into picker tabs. An answer that failed or has no list gives an empty
// list, so the picker simply shows no further tabs.
Future<QList<SaveLiquorPickerDialog::Tab>> saveLiquorCabinetListRp(qint64 storeId) {
    return SaveLiquorApi().cabinetListGet(storeId).map([](const auto& r) {
        QList<SaveLiquorPickerDialog::Tab> tabs;
        if (const auto* a = r.taken(); a && a->data && a->data->list)
            for (const SaveLiquorCabinetListItem& c : *a->data->list) tabs.append({c.id, c.name});
        return tabs;
    });
}

// Creates the cabinet picker for a request, which must not be null because its current choice is
// read right here. The callback holds it weakly, since the request may be gone before the dialog
// is confirmed. Without a root scope the store id falls back to 0.
SaveLiquorPickerDialog* CabinetSelectorDialog(SaveLiquorOrderSaveReq* req) {
    const auto& tr = t().saveLiquor.dialogs.cabinetSelector;
    QPointer<SaveLiquorOrderSaveReq> holder(req);
    const qint64 storeId = ProviderScope::root() ? ProviderScope::root()->read(storeIdProvider)->state() : 0;
    using Tab = SaveLiquorPickerDialog::Tab;
    using Entry = SaveLiquorPickerDialog::Entry;
    return new SaveLiquorPickerDialog(
        {.title = tr.title,
         .heading = tr.cabinetNo,
         .selectedId = req->state().cabinetNumberId.value_or(0),
         .selectedText = req->cabinetText,
         .tabs = [storeId] { return saveLiquorCabinetListRp(storeId); },
         .ownTabs = {Tab{0, t().common.all}},
         .entries = [storeId](qint64 cabinetId) {
             // The list shows just the number's name, while the text kept for the form puts the
             // cabinet before it. Number "12" in cabinet "A" is listed as "12" and appears on the
             // page as "A 12".
             return SaveLiquorApi().cabinetNumberListGet(storeId, cabinetId).map([](const auto& r) {
                 QList<Entry> list;
                 if (const auto* a = r.taken(); a && a->data && a->data->list)
                     for (const SaveLiquorCabinetNumberListItem& n : *a->data->list)
                         list.append({n.id, n.name, n.cabinetName + u' ' + n.name});
                 return list;
             });
         },
         .onConfirm = [holder](qint64 id, const QString& text) {
             if (holder) holder->setCabinetNumber(id, text);
         }});
}

// Turns the areas into picker tabs. Areas on floor 1 or higher get the floor in front of their
// name; for lower values the name stands alone. A failed answer gives no tabs.
Future<QList<SaveLiquorPickerDialog::Tab>> deskAreaListRp() {
    return DeskConsoleApi().deskAreaForConsole().map([](const auto& r) {
        QList<SaveLiquorPickerDialog::Tab> tabs;
        if (const auto* answer = r.taken(); answer && answer->data)
            for (const AssistantAreaItem& a : answer->data->areaList)
                tabs.append({a.id, (a.floorName >= 1 ? t().saveLiquor.add.floorWithDivider(a.floorName) : QString()) + a.name});
        return tabs;
    });
}

Future<QList<SaveLiquorPickerDialog::Entry>> deskListResp(qint64 areaId) {
    // Every table of the area whatever its state, by no name.
    return DeskConsoleApi().deskListForConsole({.areaId = areaId, .name = QString(), .state = -1}).map([](const auto& r) {
        QList<SaveLiquorPickerDialog::Entry> list;
        if (const auto* answer = r.taken(); answer && answer->data)
            for (const AssistantDeskItem& d : answer->data->list)
                list.append({d.id, d.title, saveLiquorDeskText(d.floorName, d.name, d.title)});
        return list;
    });
}

// Creates the table picker. As with the cabinet picker, the request must not be null here and is
// held weakly for the callback.
SaveLiquorPickerDialog* SaveLiquorDeskSelectorDialog(SaveLiquorOrderSaveReq* req) {
    const auto& tr = t().saveLiquor.dialogs.deskSelector;
    QPointer<SaveLiquorOrderSaveReq> holder(req);
    using Tab = SaveLiquorPickerDialog::Tab;
    return new SaveLiquorPickerDialog(
        {.title = tr.title,
         .heading = tr.deskNo,
         .selectedId = req->state().deskId.value_or(0),
         .selectedText = req->deskText,
         .tabs = [] { return deskAreaListRp(); },
         .ownTabs = {Tab{-1, t().common.all}, Tab{0, t().desk.common.unassignedArea}},
         .entries = [](qint64 areaId) { return deskListResp(areaId); },
         .onConfirm = [holder](qint64 id, const QString& text) {
             if (holder) holder->setDesk(id, text);
         }});
}

}  // namespace kelo

#include "moc_save_liquor_order_add.cpp"
