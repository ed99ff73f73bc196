/*
 * Edits what one printer prints and how it cuts the paper, with the dialogs that pick the devices,
 * categories, desks and pickup points behind those rules. The editor keeps one config_: a setter
 * or a selector's confirm changes it, then refresh() copies it into the widgets buildForm() made
 * once. The stored rules load after the dialog is set up; saving runs printerConfigCheck, sends
 * config_ and closes on success. Each selector here works on a list of its own and hands it back
 * through onConfirm before it closes. Text keys such as "desk2" tie a row, its words and its
 * selector together.
 */
#include "pages/settings/printer/printer_config_editor.h"

#include "pages/settings/printer/printer_scroll.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/api/desk_no_manage_api.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/order/api/order_api.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/clock.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// Brings the rules into a state the form can show. With loaded set it also fills what the back-end
// left out; setSplitMethod passes false, so order sources the cashier has just unticked stay
// unticked and printerConfigCheck can ask for one.
void normalizePrinterConfig(BrandPrinterConfig& config, bool loaded) {
    if (loaded) {
        if (config.orderChannel.isEmpty()) config.orderChannel = {1, 2, 3, 5};
        if (!config.areaCodeType) config.areaCodeType = 0;
        if (!config.areaCodeData) config.areaCodeData = QList<qint64>{};
    }
    // The cut by category (4) offers the set-meal options 0 and 2 alone, so a 1 kept from another
    // cut would leave no button pressed. Example: cut 3 with set-meal cut 1, then cut 4 chosen,
    // gives set-meal cut 0.
    if (config.splitMethod == 4 && config.packageSplitMethod == 1) config.packageSplitMethod = 0;
}

namespace {

// Looks the store up through the provider scope around the widget, so it needs a widget that
// already sits in the shown tree. Without a scope or a store provider the id is 0.
qint64 printerConfigStoreId(const QObject* context) {
    ProviderScope* scope = ProviderScope::of(context);
    StoreId* id = scope ? scope->read(storeIdProvider) : nullptr;
    return id ? id->state() : 0;
}

bool printerConfigEnglish() { return LocaleSettings::instance().currentLocale() == AppLocale::en; }

// The word for what a selector picks, by key: the kind and the number of the choice in its button
// group. "goods2" and "goods3" share a word because both pick goods. A key without a selector,
// such as "desk0", gives an empty text.
QString printerConfigObjectWord(const QString& key) {
    const auto& tr = t().settings.printer.config.selectorTypes;
    if (key == u"device0") return tr.device;
    if (key == u"goods1") return tr.category;
    if (key == u"goods2" || key == u"goods3") return tr.goods;
    if (key == u"desk1") return tr.floor;
    if (key == u"desk2") return tr.area;
    if (key == u"desk3") return tr.desk;
    if (key == u"areaCode1") return tr.areaPickupCode;
    return {};
}

// The label is looked up by a path made at run time, so a new key needs an entry of the same name
// under selectorLabels; without one the label is empty.
QString printerConfigSelectorLabel(const QString& key) {
    const auto v = t()[QString(u"settings.printer.config.selectorLabels."_s + key)];
    return v ? v->text() : QString();
}

QLabel* printerConfigHint(const QString& text, QWidget* parent) {
    auto* hint = keloLabel(text, 12, 400, KeloColor::secondaryText, parent);
    // buildForm finds the set-meal hints again by this name, so the two must change together.
    hint->setObjectName(u"PrinterConfigHint"_s);
    hint->setWordWrap(true);
    return hint;
}

// A required row: the 100-wide label, then the control (and hints below it).
QWidget* printerConfigRow(const QString& name, const QString& label, QWidget* control, const QStringList& hints = {}) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 16);
    h->setSpacing(20);
    auto* labelBox = new QWidget(row);
    // The fixed width and the stretch in front keep the labels right-aligned in one column,
    // whatever their length; a long label wraps inside it.
    labelBox->setFixedWidth(100);
    auto* lh = new QHBoxLayout(labelBox);
    lh->setContentsMargins(0, 8, 0, 0);
    lh->setSpacing(0);
    lh->addStretch(1);
    lh->addWidget(keloLabel(u"* "_s, 14, 400, KeloColor::danger, labelBox));
    auto* text = keloLabel(label, 14, 400, KeloColor::text, labelBox);
    // makeSelectorRow looks the label up by this name to change its words later.
    text->setObjectName(u"PrinterConfigRowLabel"_s);
    text->setWordWrap(true);
    lh->addWidget(text);
    h->addWidget(labelBox, 0, Qt::AlignTop);
    auto* right = new QWidget(row);
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(control);
    // An empty hint still gets its label, which lets a caller reserve lines and fill them
    // afterwards.
    for (const QString& hint : hints) v->addWidget(printerConfigHint(hint, right));
    h->addWidget(right, 1);
    return row;
}

}  // namespace

// Returns the message for the first rule that lacks its targets, in the order of the form, or
// nothing when the rules can be saved. A choice that needs no list ("all", "not limited") passes
// whatever its list holds.
std::optional<QString> printerConfigCheck(const BrandPrinterConfig& config) {
    const auto& tr = t().settings.printer.config.validation;
    if (config.orderChannel.isEmpty()) return tr.selectOrderSource;
    if (config.cashierEquipment == 1 && config.cashierEquipmentIds.isEmpty()) return tr.addCashierDevice;
    if (config.printerGoodsType == 1 && config.goodsCateIds.isEmpty()) return tr.selectCategory;
    if ((config.printerGoodsType == 2 || config.printerGoodsType == 3) && config.goodsIds.isEmpty()) return tr.selectGoods;
    // An unset desk type counts as 0, not limited. Example: type 2 with an unset or empty
    // deskValue builds the key "desk2", and the message asks for an area.
    const qint64 desk = config.deskType.value_or(0);
    if (desk != 0 && config.deskValue.value_or(QList<qint64>{}).isEmpty())
        return tr.selectDesk(printerConfigObjectWord(u"desk"_s + QString::number(desk)));
    if (config.areaCodeType.value_or(0) == 1 && config.areaCodeData.value_or(QList<qint64>{}).isEmpty())
        return tr.selectAreaPickupCode;
    return std::nullopt;
}

PrinterConfigEditor::PrinterConfigEditor(qint64 printerId, const QString& printerName, KeloPrinterType printerType,
                                         QWidget* parent)
    : KeloDialogLayout(710, 500, nullptr, parent), printerId_(printerId), printerName_(printerName), printerType_(printerType) {
    setObjectName(u"PrinterConfigEditor"_s);
    // The rules shown until the stored ones arrive. They match what normalizePrinterConfig fills
    // in, so a printer without stored sources looks the same before and after loading.
    config_.orderChannel = {1, 2, 3, 5};
    config_.deskType = 0;
    config_.areaCodeType = 0;
    config_.areaCodeData = QList<qint64>{};
    const auto& tr = t().settings.printer.config;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.title}, body));
    auto* info = new QWidget(body);
    info->setObjectName(u"PrinterConfigInfo"_s);
    // Without this a plain widget does not paint the palette's window colour set below.
    info->setAutoFillBackground(true);
    QPalette pal = info->palette();
    pal.setColor(QPalette::Window, KeloColor::softFill);
    info->setPalette(pal);
    auto* iv = new QVBoxLayout(info);
    iv->setContentsMargins(12, 8, 12, 8);
    iv->setSpacing(4);
    iv->addWidget(keloLabel(printerName, 14, 700, KeloColor::text, info));
    if (printerType_ == KeloPrinterType::esc) {
        auto* hint = printerConfigHint(tr.escHint, info);
        iv->addWidget(hint);
    }
    column->addWidget(info);
    column->addSpacing(12);
    scroll_ = printerScrollArea(body);
    column->addWidget(scroll_, 1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { handlePrinterGoodsAndDeskConfSet(); }}, body));
    setChild(body);
    // buildForm creates the groups and rows that refresh() writes to without a null check, so it
    // has to run first.
    form_ = buildForm();
    scroll_->setWidget(form_);
    refresh();
    // The store id is the scope's, reached once the dialog is shown.
    QTimer::singleShot(0, this, &PrinterConfigEditor::load);
}

// Fetches the stored rules of this printer for the current store and shows them in the form.
void PrinterConfigEditor::load() {
    KeloPrinterApi()
        .printerGoodsGet(printerId_, printerConfigStoreId(this))
        .then(this, [this](const ApiOutcome<BaseApiModelEx<BrandPrinterConfig>>& outcome) {
            const auto* r = outcome.taken();
            // A failed request or an answer without data leaves the defaults in the form and
            // loaded_ as it was.
            if (!r || !r->data) return;
            config_ = *r->data;
            // Has to come before refresh(): the answer replaces config_ as a whole, and gaps in it
            // would show as groups with nothing pressed.
            normalizePrinterConfig(config_, true);
            loaded_ = true;
            refresh();
        });
}

// Finds a row by its object name. The selector rows change theirs with the choice, so
// "PrinterConfigSelectorRow_desk2" is found once areas have been chosen, until another desk choice
// renames the row.
QWidget* PrinterConfigEditor::row(const QString& name) const { return form_ ? form_->findChild<QWidget*>(name) : nullptr; }

void PrinterConfigEditor::setOrderChannel(const QList<int>& values) {
    config_.orderChannel.clear();
    for (int v : values) config_.orderChannel << v;
    refresh();
}
// The device list is kept when the choice goes back to all devices, so choosing specified devices
// again shows the earlier ones.
void PrinterConfigEditor::setCashierEquipment(qint64 value) {
    config_.cashierEquipment = value;
    refresh();
}
// Choices 2 (these goods) and 3 (all but these) share goodsIds. Clearing it keeps a list of goods
// to print from turning into a list of goods to leave out. The categories have a list of their own
// and stay.
void PrinterConfigEditor::setPrinterGoodsType(qint64 value) {
    config_.goodsIds.clear();
    config_.printerGoodsType = value;
    refresh();
}
// deskValue holds floor, area or desk ids depending on the type, so ids picked under one type mean
// something else under the next and are dropped.
void PrinterConfigEditor::setDeskType(qint64 value) {
    config_.deskValue = QList<qint64>{};
    config_.deskType = value;
    refresh();
}
void PrinterConfigEditor::setAreaCodeType(qint64 value) {
    config_.areaCodeData = QList<qint64>{};
    config_.areaCodeType = value;
    refresh();
}
// The set-meal cut depends on this one, so it is put right before the form is drawn again.
void PrinterConfigEditor::setSplitMethod(qint64 value) {
    config_.splitMethod = value;
    normalizePrinterConfig(config_, false);
    refresh();
}
void PrinterConfigEditor::setPackageSplitMethod(qint64 value) {
    config_.packageSplitMethod = value;
    refresh();
}
void PrinterConfigEditor::setPrintTextType(qint64 value) {
    config_.printTextType = value;
    refresh();
}

namespace {

// The three ways of cutting a set meal, by the way the order is cut: 4 by
// category, 3 by portion, 1 and 2 by dish.
int packageSplitVariant(qint64 split) { return split == 4 ? 0 : split == 3 ? 1 : 2; }

}  // namespace

// Builds an empty selector row; showSelectorRow gives it its words, names and key. One row serves
// every choice of its group, so going from floors to areas rewrites the row and creates nothing.
PrinterConfigEditor::SelectorRow PrinterConfigEditor::makeSelectorRow(QVBoxLayout* column) {
    SelectorRow out;
    auto* box = new KeloTapArea;
    box->setMinimumHeight(44);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(24);
    out.summary = keloLabel(QString(), 14, 400, KeloColor::text, box);
    // The labels and the arrow let presses through to the box below them, so the whole strip
    // reacts as one tap area.
    out.summary->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(out.summary);
    out.link = keloLabel(QString(), 14, 700, KeloColor::accent, box);
    out.link->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(out.link);
    auto* arrow = new KeloIconView(KeloIcon::arrowRight, 12, KeloColor::accent, box);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(arrow);
    h->addStretch(1);
    out.tap = box;
    // Name and label stay blank here because they depend on the choice, which refresh() knows.
    out.row = printerConfigRow(QString(), QString(), box);
    out.label = out.row->findChild<QLabel*>(u"PrinterConfigRowLabel"_s);
    column->addWidget(out.row);
    // The row opens the selector of what it shows when tapped.
    connect(box, &KeloTapArea::tapped, this, [this, box] {
        // The key is read at the tap, not when the row is made, so this one connection follows
        // whatever the row shows at that moment.
        const QString key = box->property("selectorKey").toString();
        if (!key.isEmpty()) openSelector(key);
    });
    return out;
}

// Points a row at a selector, or hides it for an empty key. Example: "goods1" with a count of 3
// shows the category label, a summary of 3 selected categories and a link to choose categories.
// Devices have wording of their own: added and manage.
void PrinterConfigEditor::showSelectorRow(const SelectorRow& row, const QString& key, qsizetype count) {
    row.row->setVisible(!key.isEmpty());
    // A hidden row keeps its old words and key; it cannot be tapped, and they are rewritten before
    // it shows again.
    if (key.isEmpty()) return;
    const auto& tr = t().settings.printer.config;
    const bool device = key == u"device0";
    const QString object = printerConfigObjectWord(key);
    const QString action = device ? tr.actions.added : tr.actions.selected;
    row.row->setObjectName(u"PrinterConfigSelectorRow_"_s + key);
    row.tap->setObjectName(u"PrinterConfigSelector_"_s + key);
    // The tap handler made in makeSelectorRow reads this property to know which selector to open.
    row.tap->setProperty("selectorKey", key);
    row.label->setText(printerConfigSelectorLabel(key));
    row.summary->setText(tr.selectorSummary(action, qint64(count), object));
    row.link->setText(device ? tr.manageCashierDevices : tr.chooseType(object));
}

// The form is made once with every row it can show; a choice or the loaded
// rules only set the groups' values, the selector rows' words and which rows
// show, so a press, the scroll and the form's widgets stay.
void PrinterConfigEditor::refresh() {
    // The button groups work with int values while the rules hold 64-bit ones, hence the
    // conversions here and below.
    QList<int> channels;
    for (qint64 c : config_.orderChannel) channels << int(c);
    orderSource_->setValue(channels);
    device_->setValue({int(config_.cashierEquipment)});
    // Choice 1 is the one with a list behind it; for the others the empty key hides the row.
    showSelectorRow(deviceRow_, config_.cashierEquipment == 1 ? u"device0"_s : QString(), config_.cashierEquipmentIds.size());
    goods_->setValue({int(config_.printerGoodsType)});
    // The key follows the choice: 2 gives "goods2" and counts goodsIds, 1 gives "goods1" and
    // counts goodsCateIds, 0 hides the row.
    showSelectorRow(goodsRow_, config_.printerGoodsType > 0 ? u"goods"_s + QString::number(config_.printerGoodsType) : QString(),
                    config_.printerGoodsType == 1 ? config_.goodsCateIds.size() : config_.goodsIds.size());
    const qint64 desk = config_.deskType.value_or(0);
    desk_->setValue({int(desk)});
    showSelectorRow(deskRow_, desk > 0 ? u"desk"_s + QString::number(desk) : QString(),
                    config_.deskValue.value_or(QList<qint64>{}).size());
    const qint64 area = config_.areaCodeType.value_or(0);
    areaCode_->setValue({int(area)});
    showSelectorRow(areaCodeRow_, area == 1 ? u"areaCode1"_s : QString(),
                    config_.areaCodeData.value_or(QList<qint64>{}).size());
    // The cut group exists for ESC printers alone; for other types the pointer stays null while
    // the value in config_ is kept and sent back.
    if (split_) split_->setValue({int(config_.splitMethod)});
    const qint64 split = config_.splitMethod;
    // An order printed without cuts (0) has no set-meal cut to choose, so the row shows for 1 to
    // 4.
    packageSplitRow_->setVisible(split >= 1 && split <= 4);
    // Index into packageSplits_ and into the hint texts below. A cut of 0 falls to the last
    // variant, which does no harm because the row is hidden then.
    const int variant = packageSplitVariant(split);
    for (int i = 0; i < packageSplits_.size(); ++i) {
        packageSplits_[i]->setVisible(i == variant);
        // The three groups take turns with one name, so a search by that name finds the group on
        // screen and not a hidden one.
        packageSplits_[i]->setObjectName(i == variant ? u"PrinterConfigPackageSplitGroup"_s : QString());
        // The hidden groups get the value too, so the right button is already pressed when a
        // change of cut brings one of them up.
        packageSplits_[i]->setValue({int(config_.packageSplitMethod)});
    }
    const auto& hints = t().settings.printer.config.packageSplitHints;
    const QStringList lines = variant == 0   ? QStringList{hints.oneCategoryAllCut, hints.bySetMealForCategory}
                              : variant == 1 ? QStringList{hints.perPortion, hints.byGoodsGroupForPortion, hints.bySetMealForPortion}
                                             : QStringList{hints.perDish, hints.byGoodsGroup, hints.bySetMeal};
    for (int i = 0; i < packageHints_.size(); ++i) {
        // The by-category variant has two lines and the others three, so the third label hides for
        // it.
        packageHints_[i]->setVisible(i < lines.size());
        if (i < lines.size()) packageHints_[i]->setText(lines[i]);
    }
    text_->setValue({int(config_.printTextType)});
}

// Creates every row in its order on screen and connects each group to its setter. No value is set
// here; that is left to refresh(), so the choices reach the form from one place.
QWidget* PrinterConfigEditor::buildForm() {
    const auto& tr = t().settings.printer.config;
    const auto& o = tr.options;
    auto* form = new QWidget;
    form->setObjectName(u"PrinterConfigForm"_s);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 0, 20, 12);
    column->setSpacing(0);
    // Makes a button group without a parent; the row or layout it is put into takes it over.
    auto group = [this](const QString& name, const QList<std::pair<QString, int>>& options, bool multi,
                        std::function<void(const QList<int>&)> onChanged) {
        KeloButtonGroupSpec spec{.size = {-1, 38}, .fontSize = 14,
                                 .selectType = multi ? KeloButtonGroupSelectType::multi : KeloButtonGroupSelectType::single};
        for (const auto& [label, v] : options) {
            // A button is as wide as its text and 28 more, but at least 88. Example: a text of 40
            // px gives 68 and so 88, one of 100 px gives 128.
            const int w = std::max(88, QFontMetrics(KeloTheme::font(14)).horizontalAdvance(label) + 28);
            spec.options << KeloButtonGroupOption{label, v, QSize(w, 38)};
        }
        auto* g = new KeloButtonGroup(spec);
        g->setObjectName(name);
        // The handler is copied into the connection because it is called long after this function
        // has returned.
        connect(g, &KeloButtonGroup::changed, this, [onChanged](const QList<int>& v) { onChanged(v); });
        return g;
    };
    // Turns a setter for one value into a handler for the list a group reports. An empty list is
    // ignored, so a rule is not reset by a group that reports nothing pressed.
    auto single = [](std::function<void(qint64)> set) {
        return [set](const QList<int>& v) {
            if (!v.isEmpty()) set(v.first());
        };
    };
    // The numbers are the channel values stored in orderChannel, not positions. The default {1, 2,
    // 3, 5} therefore presses four of the buttons and leaves the one with value 13 out.
    orderSource_ = group(u"PrinterConfigOrderSourceGroup"_s,
                         {{o.wechatChannel, 1}, {o.alipayChannel, 5}, {o.douyinChannel, 13}, {o.cashierPos, 3}, {o.assistant, 2}},
                         true, [this](const QList<int>& v) { setOrderChannel(v); });
    column->addWidget(printerConfigRow(u"PrinterConfigOrderSource"_s, tr.labels.orderSource, orderSource_));
    device_ = group(u"PrinterConfigDeviceGroup"_s, {{o.all, 0}, {o.specifiedDevice, 1}}, false,
                    single([this](qint64 v) { setCashierEquipment(v); }));
    column->addWidget(printerConfigRow(u"PrinterConfigDevice"_s, tr.labels.cashierDevice, device_));
    // Made straight after its group's row, because the order of these calls is the order on
    // screen; the other selector rows follow the same pattern.
    deviceRow_ = makeSelectorRow(column);
    goods_ = group(u"PrinterConfigGoodsGroup"_s,
                   {{o.allGoods, 0}, {o.specifiedGoodsCategory, 1}, {o.specifiedGoods, 2}, {o.specifiedGoodsNotPrint, 3}}, false,
                   single([this](qint64 v) { setPrinterGoodsType(v); }));
    column->addWidget(printerConfigRow(u"PrinterConfigGoods"_s, tr.labels.printGoods, goods_));
    goodsRow_ = makeSelectorRow(column);
    desk_ = group(u"PrinterConfigDeskGroup"_s, {{o.notLimited, 0}, {o.setByFloor, 1}, {o.setByArea, 2}, {o.setByDesk, 3}}, false,
                  single([this](qint64 v) { setDeskType(v); }));
    column->addWidget(printerConfigRow(u"PrinterConfigDesk"_s, tr.labels.printDesk, desk_));
    deskRow_ = makeSelectorRow(column);
    areaCode_ = group(u"PrinterConfigAreaCodeGroup"_s, {{o.notLimited, 0}, {o.setByAreaPickupCode, 1}}, false,
                      single([this](qint64 v) { setAreaCodeType(v); }));
    column->addWidget(printerConfigRow(u"PrinterConfigAreaCode"_s, tr.labels.printAreaPickupCode, areaCode_));
    areaCodeRow_ = makeSelectorRow(column);
    if (printerType_ == KeloPrinterType::esc) {
        split_ = group(u"PrinterConfigSplitGroup"_s,
                       {{o.oneOrderOneCut, 0}, {o.perDish, 1}, {o.totalPlusPerDish, 2}, {o.onePortionOneCut, 3}, {o.oneCategoryAllCut, 4}},
                       false, single([this](qint64 v) { setSplitMethod(v); }));
        column->addWidget(printerConfigRow(u"PrinterConfigSplit"_s, tr.labels.splitMethod, split_, {tr.splitMethodHint}));
    }
    // The set-meal cut offers its options by the order's cut: one group for
    // each, the one that applies shown; the hints below it follow.
    auto* packages = new QWidget;
    auto* pv = new QVBoxLayout(packages);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(0);
    // The outer order has to match packageSplitVariant: by category, by portion, by dish. Value 0
    // means the variant's own plain cut, 2 is by set meal in all three, and 1, by goods group, is
    // absent from the first.
    const QList<QList<std::pair<QString, int>>> variants{{{o.oneCategoryAllCut, 0}, {o.bySetMeal, 2}},
                                                         {{o.onePortionOneCut, 0}, {o.byGoodsGroup, 1}, {o.bySetMeal, 2}},
                                                         {{o.perDish, 0}, {o.byGoodsGroup, 1}, {o.bySetMeal, 2}}};
    for (const auto& options : variants) {
        KeloButtonGroup* g = group(QString(), options, false, single([this](qint64 v) { setPackageSplitMethod(v); }));
        g->setParent(packages);
        pv->addWidget(g);
        packageSplits_ << g;
    }
    // Three blank hints, the most a variant needs; refresh() writes their texts and hides the one
    // left over.
    packageSplitRow_ = printerConfigRow(u"PrinterConfigPackageSplit"_s, tr.labels.packageSplitMethod, packages,
                                        {QString(), QString(), QString()});
    // The labels are siblings and come in the order they were made, so packageHints_[0] is the top
    // line.
    for (QLabel* hint : packageSplitRow_->findChildren<QLabel*>(u"PrinterConfigHint"_s)) packageHints_ << hint;
    column->addWidget(packageSplitRow_);
    // Each script is named in its own writing, so these two labels are not translated.
    text_ = group(u"PrinterConfigTextGroup"_s, {{u"简体中文"_s, 0}, {u"繁體中文"_s, 1}}, false,
                  single([this](qint64 v) { setPrintTextType(v); }));
    column->addWidget(printerConfigRow(u"PrinterConfigText"_s, tr.labels.printText, text_));
    column->addStretch(1);
    return form;
}

// Opens the selector that belongs to a row's key with the present choice ticked. The callback it
// passes writes the confirmed list into one field of config_ and redraws; until then the editor is
// unchanged. An unknown key opens nothing.
void PrinterConfigEditor::openSelector(const QString& key) {
    // The callbacks live in another dialog and may outlast the editor, so they go through a
    // guarded pointer and do nothing once it is gone.
    QPointer<PrinterConfigEditor> self(this);
    if (key == u"device0") {
        // This terminal's own device id, offered by the device dialog as a shortcut. It stays
        // empty when the scope, the printers or their manager cannot be reached.
        QString current;
        if (ProviderScope* scope = ProviderScope::of(this))
            if (PrinterLsRp* printers = scope->read(printerLsRpProvider))
                if (KeloPrinterManager* manager = printers->manager()) current = manager->cashierEquipmentId();
        KeloNavigator::showDialog(this, new PrinterDeviceManager(config_.cashierEquipmentIds, current, [self](const QList<QString>& ids) {
            if (!self) return;
            self->config_.cashierEquipmentIds = ids;
            self->refresh();
        }));
    } else if (key == u"goods1") {
        KeloNavigator::showDialog(this, new PrinterGoodsCateSelector(config_.goodsCateIds, [self](const QList<qint64>& ids) {
            if (!self) return;
            self->config_.goodsCateIds = ids;
            self->refresh();
        }));
    } else if (key == u"goods2" || key == u"goods3") {
        // One selector serves both goods choices; whether the list means print or do not print is
        // kept in printerGoodsType.
        KeloNavigator::showDialog(this, new GoodsSelector({.selectedIds = config_.goodsIds, .onConfirm = [self](const QList<qint64>& ids) {
            if (!self) return;
            self->config_.goodsIds = ids;
            self->refresh();
        }}));
    } else if (key.startsWith(u"desk"_s)) {
        // The digits after the four letters of "desk" are the type: "desk3" gives 3, single desks.
        KeloNavigator::showDialog(this, new PrinterDeskSelector(config_.deskValue.value_or(QList<qint64>{}), key.mid(4).toLongLong(),
                                                                [self](const QList<qint64>& ids) {
                                                                    if (!self) return;
                                                                    self->config_.deskValue = ids;
                                                                    self->refresh();
                                                                }));
    } else if (key == u"areaCode1") {
        KeloNavigator::showDialog(this, new PrinterAreaCodeSelector(config_.areaCodeData.value_or(QList<qint64>{}),
                                                                    [self](const QList<qint64>& ids) {
                                                                        if (!self) return;
                                                                        self->config_.areaCodeData = ids;
                                                                        self->refresh();
                                                                    }));
    }
}

// Saves the rules: check, send, then close on success. saving_ drops further presses of confirm
// while a request is under way.
void PrinterConfigEditor::handlePrinterGoodsAndDeskConfSet() {
    if (saving_) return;
    // Checked before saving_ is set, so a refused form can be corrected and confirmed again at
    // once.
    if (const auto message = printerConfigCheck(config_)) return KeloNavigator::showToast(this, *message);
    saving_ = true;
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    KeloPrinterApi()
        .printerGoodsSet(BrandPrinterConfigSet::of(config_, printerId_, printerConfigStoreId(this)))
        .then(this, [this](const ApiOutcome<BaseApiModel>& r) {
            // Both the flag and the loading cover are released before the result is looked at, so
            // every outcome leaves the editor usable.
            saving_ = false;
            if (Navigator* nav = Global::navigator()) nav->hideLoading();
            // A lost answer: the routing set again does no harm; the editor keeps it.
            if (r.unknown()) KeloNavigator::showToast(this, t().settings.printer.routingUnknown);
            // Without a confirmed success the dialog stays open with the choices as they are,
            // ready for another try.
            if (!r.taken()) return;
            KeloNavigator::showToast(this, t().settings.printer.config.validation.setSuccess);
            KeloNavigator::pop(this, 1);
        });
}

// ------------------------------------------------------------ selectors

namespace {

// The frame of a selector: header, the table's slot, the count on the left of the footer.
QVBoxLayout* printerSelectorFrame(KeloDialogLayout* dialog, const QString& title, QLabel*& count,
                                  std::function<void()> onConfirm) {
    // Builds the shell the table selectors share. It returns the empty slot for the table and sets
    // count through the reference, so a selector calls it before its first rebuild or refresh,
    // which writes to both.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title}, body));
    auto* slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the table all the height the header and the footer leave.
    column->addLayout(slot, 1);
    auto* footer = new KeloDialogFooter({.onConfirm = std::move(onConfirm)}, body);
    count = keloLabel(QString(), 14, 400, KeloColor::message, footer);
    footer->setLeading(count);
    column->addWidget(footer);
    dialog->setChild(body);
    return slot;
}

// English puts the word in front and is composed here, as "Floor 2"; other languages take their
// own pattern from the translations.
QString printerSelectorFloor(qint64 floor) {
    return printerConfigEnglish() ? u"Floor "_s + QString::number(floor)
                                  : t().settings.printer.selectors.desk.floorSuffix(QString::number(floor));
}

// Example: floor 2 with the area Hall reads "Floor 2 | Hall" in English.
QString printerSelectorFloorArea(qint64 floor, const QString& area) {
    return printerConfigEnglish() ? u"Floor "_s + QString::number(floor) + u" | "_s + area
                                  : t().settings.printer.selectors.desk.floorArea(QString::number(floor), area);
}

// The table reports its keys as variants; the rules store them as 64-bit ids.
QList<qint64> printerSelectorIds(const QVariantList& keys) {
    QList<qint64> out;
    for (const QVariant& k : keys) out << k.toLongLong();
    return out;
}

// The ticks the table shows: the chosen ids among its rows (the others stay
// chosen without a row, and do not make the header box read "all").
QVariantList printerSelectorShown(const QList<qint64>& ids, const QList<QVariantMap>& rows) {
    // Walks the rows, not the ids, so the keys come out in row order and in the variant form the
    // table was given. Example: ids {9, 5} with rows 5 and 6 give 5.
    QVariantList out;
    for (const QVariantMap& r : rows)
        if (ids.contains(r.value(u"id"_s).toLongLong())) out << r.value(u"id"_s);
    return out;
}

// The ticks after a change in the table: its ticked keys, and the chosen ids
// that have no row (targets that are gone), which stay chosen.
QList<qint64> printerSelectorTicked(const QVariantList& keys, const QList<QVariantMap>& rows, const QList<qint64>& chosen) {
    // Example: 5 and 9 are chosen and the rows are 5 and 6. Ticking 6 reports {5, 6}; 9 has no row
    // and is added back, giving {5, 6, 9}. Unticking 5 reports {6}; 5 has a row, so it is dropped
    // and {6, 9} remains.
    QList<qint64> next = printerSelectorIds(keys);
    QList<qint64> shown;
    for (const QVariantMap& r : rows) shown << r.value(u"id"_s).toLongLong();
    for (qint64 id : chosen)
        if (!shown.contains(id) && !next.contains(id)) next << id;
    return next;
}

}  // namespace

// Picks floors (1), areas (2) or desks (3) for the desk rule. The table opens empty with the count
// already right, and the rows follow when the list arrives; the choice itself does not wait for
// them.
PrinterDeskSelector::PrinterDeskSelector(const QList<qint64>& ids, qint64 deskType,
                                         std::function<void(const QList<qint64>&)> onConfirm, QWidget* parent)
    : KeloDialogLayout(780, 580, nullptr, parent), deskType_(deskType), selection_(ids), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"PrinterDeskSelector"_s);
    model_ = new KeloTableModel(this);
    const QString type = printerConfigObjectWord(u"desk"_s + QString::number(deskType));
    // Sets count_ and slot_, which rebuild() uses, so the two calls cannot change places.
    slot_ = printerSelectorFrame(this, t().settings.printer.selectors.desk.selectType(type), count_, [this] { confirm(); });
    rebuild();
    QPointer<PrinterDeskSelector> self(this);
    // Shared end of the three requests below: keep the rows and redraw. It checks the dialog
    // through the guarded pointer because the answer comes later.
    auto take = [self](auto rows) {
        if (!self) return;
        self->rows_ = rows;
        self->rebuild();
    };
    // Runs once the event loop turns, when the dialog has been put on screen and the store id can
    // be found from it.
    QTimer::singleShot(0, this, [this, take] {
        const qint64 store = printerConfigStoreId(this);
        const DeskNoManageApi api;
        // Each type has a request of its own, but all of them make rows with the same "id" and
        // "name", so the table and the tick helpers need not know the type. Desks add an "area"
        // text for their extra column.
        if (deskType_ == 1)
            api.deskFloorListGet(store).then(this, [take](const auto& r) {
                // On a failed request the table stays empty, while the chosen ids and their count
                // are kept.
                const auto* a = r.taken();
                if (!a) return;
                QList<QVariantMap> rows;
                for (const AreaFloorListItem& f : a->data.value_or(DeskFloorList{}).list)
                    rows << QVariantMap{{u"id"_s, f.id}, {u"name"_s, printerSelectorFloor(f.name.value_or(0))}};
                take(rows);
            });
        else if (deskType_ == 2)
            api.deskAreaListGet(store).then(this, [take](const auto& r) {
                const auto* answer = r.taken();
                if (!answer) return;
                QList<QVariantMap> rows;
                for (const AreaDeskListItem& a : answer->data.value_or(DeskAreaList{}).areaDeskList)
                    rows << QVariantMap{{u"id"_s, a.id}, {u"name"_s, printerSelectorFloorArea(a.floorName, a.name)}};
                take(rows);
            });
        else if (deskType_ == 3)
            api.deskListGet({.areaId = -1, .page = 1, .pageSize = 9999}).then(this, [take](const auto& r) {
                const auto* a = r.taken();
                if (!a) return;
                QList<QVariantMap> rows;
                for (const BrandStoreDeskListItem& d : a->data.value_or(BrandStoreDeskList{}).list)
                    rows << QVariantMap{{u"id"_s, d.id}, {u"name"_s, d.title},
                                        {u"area"_s, printerSelectorFloorArea(d.floorText, d.areaText)}};
                take(rows);
            });
    });
}

// Counts the whole choice, including ids that have no row, so the number can be higher than the
// ticks on screen.
QString PrinterDeskSelector::countText() const {
    const auto& tr = t().settings.printer.config;
    return tr.selectorSummary(tr.actions.selected, qint64(selection_.size()),
                              printerConfigObjectWord(u"desk"_s + QString::number(deskType_)));
}

// Changes this dialog's choice alone; the editor hears of it in confirm().
void PrinterDeskSelector::setSelection(const QList<qint64>& ids) {
    selection_ = ids;
    rebuild();
}

// The first call creates the table; later ones refresh its rows and ticks in place, so the table
// and its connection are made once.
void PrinterDeskSelector::rebuild() {
    count_->setText(countText());
    model_->setRows(rows_);
    // The rows go into the model before this, because the ticks are worked out from the same rows.
    if (table_) {
        table_->setSelectedKeys(printerSelectorShown(selection_, rows_));
        return;
    }
    QList<KeloTableColumn> columns{{.key = KeloTableColumn::selectKey, .width = 48},
                                   {.key = u"name"_s, .width = deskType_ == 3 ? 530.0 : 570.0,
                                    .title = printerConfigObjectWord(u"desk"_s + QString::number(deskType_))}};
    // Single desks get a second text column, and the name column is narrower for it: 48 + 530 +
    // 162 make up the table's 740.
    if (deskType_ == 3)
        columns << KeloTableColumn{.key = u"area"_s, .width = 162, .title = t().settings.printer.selectors.desk.floorAreaHeader};
    table_ = new KeloTable({.columns = columns, .data = model_, .rowKey = u"id"_s, .selectedKeys = printerSelectorShown(selection_, rows_),
                            .width = 740},
                           this);
    table_->setObjectName(u"PrinterDeskSelectorTable"_s);
    // rows_ and selection_ are read when the tick happens, so rows that arrived after the table
    // was made are taken into account.
    connect(table_, &KeloTable::selectChanged, this,
            [this](const QVariantList& keys) { setSelection(printerSelectorTicked(keys, rows_, selection_)); });
    slot_->addWidget(table_, 1);
}

// Hands the choice over first and closes afterwards. An empty choice is accepted here;
// printerConfigCheck refuses it when the rules are saved.
void PrinterDeskSelector::confirm() {
    if (onConfirm_) onConfirm_(selection_);
    KeloNavigator::pop(this, 1);
}

PrinterGoodsCateSelector::PrinterGoodsCateSelector(const QList<qint64>& ids, std::function<void(const QList<qint64>&)> onConfirm,
                                                   QWidget* parent)
    : KeloDialogLayout(780, 580, nullptr, parent), selection_(ids), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"PrinterGoodsCateSelector"_s);
    model_ = new KeloTableModel(this);
    slot_ = printerSelectorFrame(this, t().settings.printer.selectors.goodsCategory.title, count_, [this] { confirm(); });
    rebuild();
    // Sent straight from the constructor, as this request takes no store id and so does not have
    // to wait for the provider scope. The page size of 9999 asks for the list in one go.
    store_goods::StoreGoodsApi()
        .selectorCategoryListGet(
            {{u"status"_s, qint64(-1)}, {u"page"_s, qint64(1)}, {u"pageSize"_s, qint64(9999)}, {u"showBrand"_s, true}})
        .then(this, [this](const ApiOutcome<store_goods::GoodsCategorySelectorListResp>& outcome) {
            const auto* r = outcome.taken();
            // Without data the rows stay as they are and the chosen categories are kept.
            if (!r || !r->data) return;
            rows_.clear();
            for (const store_goods::GoodsCategorySelectorListItem& c : r->data->list)
                rows_ << QVariantMap{{u"id"_s, c.id}, {u"name"_s, c.name}, {u"status"_s, c.status}};
            rebuild();
        });
}

QString PrinterGoodsCateSelector::countText() const {
    const auto& tr = t().settings.printer.config;
    return tr.selectorSummary(tr.actions.selected, qint64(selection_.size()), tr.selectorTypes.category);
}

void PrinterGoodsCateSelector::setSelection(const QList<qint64>& ids) {
    selection_ = ids;
    rebuild();
}

// Works like the desk selector's: the table is made on the first call, and later calls pass it new
// rows and ticks.
void PrinterGoodsCateSelector::rebuild() {
    count_->setText(countText());
    model_->setRows(rows_);
    if (table_) {
        table_->setSelectedKeys(printerSelectorShown(selection_, rows_));
        return;
    }
    const auto& tr = t().settings.printer.selectors.goodsCategory;
    KeloTableColumn status{.key = u"status"_s, .width = 96, .title = tr.status};
    status.cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
        // Looked up again inside the builder, which captures nothing and runs whenever the table
        // makes a cell.
        const auto& tr = t().settings.printer.selectors.goodsCategory;
        // Status 0 is disabled and any other value enabled; a disabled category can still be
        // ticked.
        const bool off = row[u"status"_s].toLongLong() == 0;
        // Drawn in its own colour (a table cell's label takes the row's).
        return new KeloElidedLabel(off ? tr.disabled : tr.enabled, KeloTheme::font(14), off ? KeloColor::danger : KeloColor::finished);
    };
    table_ = new KeloTable({.columns = {{.key = KeloTableColumn::selectKey, .width = 48},
                                        {.key = u"name"_s, .width = 570, .title = tr.name},
                                        status},
                            .data = model_, .rowKey = u"id"_s, .selectedKeys = printerSelectorShown(selection_, rows_), .width = 740},
                           this);
    table_->setObjectName(u"PrinterGoodsCateTable"_s);
    connect(table_, &KeloTable::selectChanged, this,
            [this](const QVariantList& keys) { setSelection(printerSelectorTicked(keys, rows_, selection_)); });
    slot_->addWidget(table_, 1);
}

// The editor's callback runs while this dialog still exists; the pop comes last.
void PrinterGoodsCateSelector::confirm() {
    if (onConfirm_) onConfirm_(selection_);
    KeloNavigator::pop(this, 1);
}

PrinterAreaCodeSelector::PrinterAreaCodeSelector(const QList<qint64>& ids, std::function<void(const QList<qint64>&)> onConfirm,
                                                 QWidget* parent)
    : KeloDialogLayout(780, 580, nullptr, parent), selection_(ids), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"PrinterAreaCodeSelector"_s);
    model_ = new KeloTableModel(this);
    slot_ = printerSelectorFrame(this, t().settings.printer.config.areaCodeSelector.title, count_, [this] { confirm(); });
    // Here the table is made once up front, and refresh() expects it to be there already. It needs
    // slot_, which the frame call above sets.
    buildTable();
    refresh();
    // Waits for the event loop so that the store id can be read from the scope around the shown
    // dialog.
    QTimer::singleShot(0, this, [this] {
        AreaPickupCodeListReq req;
        req.page = 1;
        req.pageSize = 9999;
        req.storeId = printerConfigStoreId(this);
        OrderApi().areaPickupCodeList(req).then(this, [this](const ApiOutcome<BaseApiModelEx<AreaPickupCodeListResp>>& r) {
            // An answer replaces the rows, with none if it carries no data; a failure leaves them
            // alone. The view is refreshed in both cases.
            if (const auto* a = r.taken()) {
                rows_.clear();
                if (a->data)
                    for (const AreaPickupCodeItem& c : a->data->list)
                        rows_ << QVariantMap{{u"id"_s, c.id}, {u"name"_s, c.name},
                                             {u"address"_s, QString(c.provinceCityArea + c.mapAddress + c.address)},
                                             {u"status"_s, c.status}};
            }
            refresh();
        });
    });
}

QString PrinterAreaCodeSelector::countText() const {
    return t().settings.printer.config.areaCodeSelector.selectedCount(qint64(selection_.size()));
}

// Called by a row's box with the id of its pickup point.
void PrinterAreaCodeSelector::toggle(qint64 id, bool on) {
    QList<qint64> next = selection_;
    // Taking the id out first keeps it from being listed twice. Example: {4, 7} with 4 ticked on
    // becomes {7, 4}; ticked off it becomes {7}.
    next.removeAll(id);
    if (on) next << id;
    selection_ = next;
    refresh();
}

// The header box sets the choice anew: the ids of the loaded rows, or none.
void PrinterAreaCodeSelector::toggleAll(bool on) {
    QList<qint64> next;
    if (on)
        for (const QVariantMap& r : std::as_const(rows_)) next << r.value(u"id"_s).toLongLong();
    selection_ = next;
    refresh();
}

// Starts from whether there are rows at all, so an empty list does not read as "all chosen".
// Chosen ids without a row have no say in the result.
bool PrinterAreaCodeSelector::allChosen() const {
    bool all = !rows_.isEmpty();
    for (const QVariantMap& r : std::as_const(rows_)) all = all && selection_.contains(r.value(u"id"_s).toLongLong());
    return all;
}

void PrinterAreaCodeSelector::refresh() {
    count_->setText(countText());
    // Each row carries its tick, so a tick redraws that row's box alone.
    QList<QVariantMap> shown = rows_;
    // The tick is put into a copy of the rows; rows_ keeps what the back-end sent, and selection_
    // remains the one place that holds the choice.
    for (QVariantMap& r : shown) r.insert(u"checked"_s, selection_.contains(r.value(u"id"_s).toLongLong()));
    model_->setRows(shown);
    // The header's box exists only after the table has called the title builder, hence the check.
    if (allBox_) allBox_->setChecked(allChosen());
}

void PrinterAreaCodeSelector::buildTable() {
    const auto& tr = t().settings.printer.config.areaCodeSelector;
    KeloTableColumn name{.key = u"name"_s, .width = 248};
    // tr is captured by value, which copies the texts, so the builder can run after buildTable has
    // returned.
    name.titleBuilder = [this, tr]() -> QWidget* {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* check = new KeloCheckbox({.checked = allChosen(), .minWidth = 32}, box);
        check->setObjectName(u"PrinterAreaCodeAll"_s);
        // Kept so that refresh() can follow single ticks: unticking one row also clears the
        // header's box.
        allBox_ = check;
        connect(check, &KeloCheckbox::changed, this, [this](bool on) { toggleAll(on); });
        h->addWidget(check);
        h->addWidget(keloLabel(tr.name, 14, 600, KeloColor::text, box));
        h->addStretch(1);
        return box;
    };
    name.cellBuilder = [this](const KeloTableRow& row, int) -> QWidget* {
        const qint64 id = row[u"id"_s].toLongLong();
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* check = new KeloCheckbox({.checked = row[u"checked"_s].toBool(), .minWidth = 32}, box);
        check->setObjectName(u"PrinterAreaCodeRowBox"_s);
        // Bound to the id and not to the row's position, so it still means the same point if the
        // order changes.
        connect(check, &KeloCheckbox::changed, this, [this, id](bool on) { toggle(id, on); });
        h->addWidget(check);
        auto* text = keloLabel(row[u"name"_s].toString(), 14, 400, KeloColor::text, box);
        text->setObjectName(u"PrinterAreaCodeName"_s);
        text->setWordWrap(true);
        h->addWidget(text, 1);
        return box;
    };
    // A kept row (rows are keyed by the point's id, so it is the same
    // point) sets its tick and name where they are, the tapped box among them.
    name.cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
        auto* check = cell->findChild<KeloCheckbox*>(u"PrinterAreaCodeRowBox"_s);
        auto* text = cell->findChild<QLabel*>(u"PrinterAreaCodeName"_s);
        // False tells the table that this cell could not be updated in place.
        if (!check || !text) return false;
        check->setChecked(row[u"checked"_s].toBool());
        text->setText(row[u"name"_s].toString());
        return true;
    };
    KeloTableColumn status{.key = u"status"_s, .width = 120, .title = tr.status};
    status.cellBuilder = [tr](const KeloTableRow& row, int) -> QWidget* {
        // Status 1 alone counts as enabled here.
        const bool on = row[u"status"_s].toLongLong() == 1;
        return new KeloElidedLabel(u"● "_s + (on ? tr.enabled : tr.disabled), KeloTheme::font(14),
                                   on ? KeloColor::finished : KeloColor::danger);
    };
    // There is no select column: the ticks are drawn inside the name column, so this table gets no
    // selectedKeys and reports no selection.
    table_ = new KeloTable({.columns = {name, {.key = u"address"_s, .width = 360, .title = tr.address}, status},
                            .data = model_, .rowKey = u"id"_s, .width = 740},
                           this);
    table_->setObjectName(u"PrinterAreaCodeTable"_s);
    slot_->addWidget(table_, 1);
}

void PrinterAreaCodeSelector::confirm() {
    if (onConfirm_) onConfirm_(selection_);
    KeloNavigator::pop(this, 1);
}

// ------------------------------------------------------------ device manager

PrinterDeviceManager::PrinterDeviceManager(const QList<QString>& deviceIds, const QString& currentDevice,
                                           std::function<void(const QList<QString>&)> onConfirm, QWidget* parent)
    : KeloDialogLayout(780, 580, nullptr, parent), current_(currentDevice), onConfirm_(std::move(onConfirm)) {
    // Edits the list of device ids as rows of text fields. rows_ is the truth; the fields, the
    // links and the footer are brought in line by rebuild(), at once after a button and with a
    // delay while typing.
    setObjectName(u"PrinterDeviceManager"_s);
    // Rows get keys of their own because the ids are free text and may be blank or equal. Three
    // devices give the keys 1, 2 and 3; rows added later are keyed by time, see add().
    qint64 key = 1;
    for (const QString& id : deviceIds) rows_ << AddedDevice{key++, id};
    validDeviceCountCalc();
    shownCount_ = validCount_;
    // The footer and the row links follow the typing a second after the last key.
    inputDebounce_ = new QTimer(this);
    // Single shot, and started again on each key, so one refresh follows a burst of typing.
    inputDebounce_->setSingleShot(true);
    inputDebounce_->setInterval(1000);
    connect(inputDebounce_, &QTimer::timeout, this, &PrinterDeviceManager::rebuild);
    const auto& tr = t().settings.printer.deviceManager;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.title}, body));
    auto* head = new QWidget(body);
    head->setFixedHeight(50);
    head->setAutoFillBackground(true);
    QPalette pal = head->palette();
    pal.setColor(QPalette::Window, KeloColor::softFill);
    head->setPalette(pal);
    auto* hh = new QHBoxLayout(head);
    hh->setContentsMargins(32, 0, 32, 0);
    hh->addWidget(keloLabel(tr.deviceId, 14, 600, KeloColor::text, head));
    hh->addStretch(1);
    hh->addWidget(keloLabel(tr.operate, 14, 600, KeloColor::text, head));
    column->addWidget(head);
    auto* scroll = printerScrollArea(body);
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(20, 0, 20, 12);
    list->setSpacing(0);
    // The rows have a layout of their own inside the list, so new ones go above the add button and
    // not after it.
    auto* rowsBox = new QVBoxLayout;
    rowsBox->setContentsMargins(0, 0, 0, 0);
    rowsBox->setSpacing(0);
    list->addLayout(rowsBox);
    // The rows are keyed by their id: a row the cashier types in keeps its
    // field (and the focus) when the footer and the links catch up.
    rowsView_ = new KeloKeyedChildren(rowsBox, this);
    list->addSpacing(12);
    auto* add = new KeloButton({.type = KeloButtonType::dotted, .text = u"+ "_s + tr.addCashierDevice.trimmed(), .size = {740, 44},
                                .fontSize = 14},
                               content);
    add->setObjectName(u"PrinterDeviceAdd"_s);
    connect(add, &KeloButton::tapped, this, &PrinterDeviceManager::add);
    list->addWidget(add);
    list->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    count_ = keloLabel(QString(), 14, 400, KeloColor::message, footer);
    footer->setLeading(count_);
    column->addWidget(footer);
    setChild(body);
    // Last, because it uses the timer, the count label and the row view made above.
    rebuild();
}

// Counts the rows with text in them; a row still blank does not count as a device.
void PrinterDeviceManager::validDeviceCountCalc() {
    validCount_ = 0;
    for (const AddedDevice& d : std::as_const(rows_)) validCount_ += d.deviceId.isEmpty() ? 0 : 1;
}

// Stores the text at once and leaves the view for later. Confirming within that second therefore
// still sends what was typed, as rows_ and validCount_ are already up to date.
void PrinterDeviceManager::type(qint64 rowId, const QString& text) {
    for (AddedDevice& d : rows_)
        if (d.id == rowId) d.deviceId = text;
    validDeviceCountCalc();
    // Restarts a running timer. Example: keys at 0 and 0.4 s bring one refresh at 1.4 s.
    inputDebounce_->start();
}

// Fills a blank row with this terminal's id. The refresh is immediate, and its update step writes
// the id into the field and hides the link.
void PrinterDeviceManager::addCurrent(qint64 rowId) {
    for (AddedDevice& d : rows_)
        if (d.id == rowId) d.deviceId = current_;
    validDeviceCountCalc();
    rebuild();
}

void PrinterDeviceManager::remove(qint64 rowId) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const AddedDevice& d) { return d.id == rowId; }), rows_.end());
    // Dropped together with the row, before the view is rebuilt, so the map keeps no entry for a
    // field that is going away.
    inputs_.remove(rowId);
    validDeviceCountCalc();
    rebuild();
}

void PrinterDeviceManager::add() {
    // Keyed by the time in milliseconds; two rows added within one keep
    // keys of their own (a key shared would type into and delete both).
    qint64 id = Clock::now().toMSecsSinceEpoch();
    // Raises the key above every existing one. Example: at time 1000 with a row keyed 1000 the new
    // row gets 1001. The keys also keep rising if the clock is set back.
    for (const AddedDevice& d : std::as_const(rows_)) id = std::max(id, d.id + 1);
    rows_ << AddedDevice{id, QString()};
    validDeviceCountCalc();
    rebuild();
}

void PrinterDeviceManager::confirm() {
    // Tests the live count, not the one in the footer, which may lag behind the typing. At least
    // one filled row is needed; otherwise the dialog stays open.
    if (validCount_ == 0) return KeloNavigator::showToast(this, t().settings.printer.deviceManager.pleaseAddDevice);
    // Every row, in its order: the routing keeps the list as it was edited.
    QList<QString> ids;
    for (const AddedDevice& d : std::as_const(rows_)) ids << d.deviceId;
    if (onConfirm_) onConfirm_(ids);
    KeloNavigator::pop(this, 1);
}

void PrinterDeviceManager::rebuild() {
    // This call does what a pending timer would do, so the timer is dropped to avoid a second
    // pass.
    inputDebounce_->stop();
    shownCount_ = validCount_;
    const auto& tr = t().settings.printer.deviceManager;
    count_->setText(tr.addedSummary(qint64(shownCount_)));
    // The keys decide what happens to a row: a new key goes through the first function below,
    // which builds it, and a kept one through the second, which adjusts it.
    QStringList keys;
    for (const AddedDevice& d : std::as_const(rows_)) keys << QString::number(d.id);
    rowsView_->update(
        keys,
        [this, &tr](int i) {
            // The handlers below capture this key, not the index i, because removing a row shifts
            // the indexes of those after it.
            const qint64 id = rows_[i].id;
            auto* row = new QWidget;
            row->setObjectName(u"PrinterDeviceRow"_s);
            row->setFixedHeight(60);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(12, 0, 12, 0);
            h->setSpacing(12);
            auto* input = new KeloFormInput({.value = rows_[i].deviceId, .size = {490, 38}, .maxLength = 9999}, row);
            input->setObjectName(u"PrinterDeviceInput"_s);
            connect(input, &KeloFormInput::changed, this, [this, id](const QString& text) { type(id, text); });
            // Remembered by row key so that the update step can reach the field of a kept row.
            inputs_.insert(id, input);
            h->addWidget(input);
            h->addStretch(1);
            // Makes a text link at the end of the row; the label lets presses through to the tap
            // area, which is taller than its text.
            auto link = [&](const QString& name, const QString& text, std::function<void()> act) {
                auto* l = new KeloTapArea(row);
                l->setObjectName(name);
                l->setMinimumHeight(44);
                auto* lh = new QHBoxLayout(l);
                lh->setContentsMargins(0, 0, 0, 0);
                auto* label = keloLabel(text, 14, 400, KeloColor::accent, l);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                lh->addWidget(label);
                connect(l, &KeloTapArea::tapped, this, std::move(act));
                h->addWidget(l);
                return l;
            };
            // Offered for a blank row alone, so a tap does not overwrite an id that is already
            // there.
            link(u"PrinterDeviceAddCurrent"_s, tr.addCurrentDevice.trimmed(), [this, id] { addCurrent(id); })
                ->setVisible(rows_[i].deviceId.isEmpty());
            link(u"PrinterDeviceDelete"_s, tr.delete_.trimmed(), [this, id] { remove(id); });
            return row;
        },
        [this](QWidget* row, int i) {
            const AddedDevice& d = rows_[i];
            // Written only when it differs. After typing the field already holds the text, so it
            // is not touched and the cursor stays put; after addCurrent it differs and is filled.
            if (auto* input = inputs_.value(d.id); input && input->text() != d.deviceId) input->controller()->setText(d.deviceId);
            // The rows share this object name, so the search starts from the row itself and finds
            // its own link.
            if (auto* current = row->findChild<KeloTapArea*>(u"PrinterDeviceAddCurrent"_s)) current->setVisible(d.deviceId.isEmpty());
        });
}

}  // namespace kelo

#include "moc_printer_config_editor.cpp"
