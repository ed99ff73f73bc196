/*
 * Edits one printer record: it builds the form for the printer's type and connection, checks the
 * input and hands the record to the caller's callback. The form works on info_, a copy of the
 * given record or a new one with defaults, so nothing reaches the caller before confirm() calls
 * onSave. Two static tables of member pointers tie each print template to its fields, and the
 * defaults, the table rows and the category ticks are all driven by them. buildForm() makes the
 * widgets once; after that the setters write to info_, and those that affect other widgets call
 * refresh() to bring the form in line. The line spacing is kept apart from the record, in the
 * preference store, under a key made from the printer's address.
 */
#include "pages/settings/printer/printer_editor.h"

#include "pages/settings/printer/printer_scroll.h"
#include "i18n/translations.h"
#include "utils/preference_store.h"
#include "utils/validators.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// Each row names a category, a template key and the record fields for its on/off flag, its copies
// and, where there is one, its print scene; nullptr means the template has no scene. Rows of one
// category must stay together, because buildForm() starts a new header whenever the category
// changes. The category and key also form translation keys and object names, so a new row needs
// matching texts.
const QList<PrinterTemplateRow>& printerReceiptTemplates() {
    using P = BrandPrinter;
    // Built on first use and then shared, so the returned reference stays valid while the program
    // runs.
    static const QList<PrinterTemplateRow> rows{
        {"cashierReceipt", "selfFetch", &P::selffetchPrint, &P::selffetchNum, &P::selffetchPrintScene},
        {"cashierReceipt", "takeout", &P::takeoutPrint, &P::takeoutNum, &P::takeoutPrintScene},
        {"cashierReceipt", "eatIn", &P::eatInPrint, &P::eatInNum, &P::eatInPrintScene},
        {"cashierReceipt", "eatInPreSettle", &P::eatInPreOrderPrint, &P::eatInPreOrderNum, nullptr},
        {"cashierReceipt", "eatInGuest", &P::eatInCustomerOrderPrint, &P::eatInCustomerOrderPrintNum, nullptr},
        {"cashierReceipt", "rechargeSuccess", &P::rechargeSuccessPrint, &P::rechargeSuccessNum, nullptr},
        {"cashierReceipt", "memberCardCreate", &P::memberCardCreatePrint, &P::memberCardCreateNum, nullptr},
        {"cashierReceipt", "payCode", &P::payCodePrint, &P::payCodeNum, nullptr},
        {"cashierReceipt", "shopOrder", &P::shopOrderPrint, &P::shopOrderPrintNum, nullptr},
        {"cashierReceipt", "thirdTakeout", &P::thirdTakeoutPrint, &P::thirdTakeoutPrintNum, nullptr},
        {"cashierReceipt", "thirdSelfFetch", &P::thirdSelffetchPrint, &P::thirdSelffetchPrintNum, nullptr},
        {"cashierReceipt", "deposit", &P::depositPrint, &P::depositPrintNum, nullptr},
        {"cashierReceipt", "depositRefund", &P::depositRefundPrint, &P::depositRefundPrintNum, nullptr},
        {"cashierReceipt", "booking", &P::preOrderPrint, &P::preOrderPrintNum, nullptr},
        {"cashierReceipt", "bookingPickup", &P::preOrderPickUpPrint, &P::preOrderPickUpPrintNum, nullptr},
        {"kitchenReceipt", "kitchenTotal", &P::kitchenAllPrint, &P::kitchenAllNum, nullptr},
        {"kitchenReceipt", "kitchenSub", &P::kitchenPrint, &P::kitchenNum, nullptr},
        {"kitchenReceipt", "dishAddTotal", &P::addOrderGoodsAllPrint, &P::addOrderGoodsAllNum, nullptr},
        {"kitchenReceipt", "dishAddSub", &P::addOrderGoodsPrint, &P::addOrderGoodsNum, nullptr},
        {"kitchenReceipt", "kitchenRefund", &P::kitchenRefundPrint, &P::kitchenRefundNum, nullptr},
        {"kitchenReceipt", "startCook", &P::startCookPrint, &P::startCookPrintNum, nullptr},
        {"kitchenReceipt", "deskTransfer", &P::deskTransferPrint, &P::deskTransferNum, nullptr},
        {"operationReceipt", "handover", &P::handoverPrint, &P::handoverNum, nullptr},
        {"operationReceipt", "dailySummary", &P::dailyPrint, &P::dailyNum, nullptr},
        {"verificationReceipt", "writeOffCoupon", &P::writeOffCouponPrint, &P::writeOffCouponPrintNum, nullptr},
        {"queueReceipt", "queue", &P::queuePrint, &P::queuePrintNum, nullptr},
        {"liquorReceipt", "saveLiquor", &P::saveLiquorOrderPrint, &P::saveLiquorOrderPrintNum, nullptr},
        {"reserveDesk", "reservePre", &P::reservePrePrint, &P::reservePrePrintNum, nullptr},
    };
    return rows;
}

// The label printer's counterpart, with a single category. Code that walks the templates picks one
// of the two tables by printer type, so a template listed in only one of them does not appear for
// the other type.
const QList<PrinterTemplateRow>& printerLabelTemplates() {
    using P = BrandPrinter;
    static const QList<PrinterTemplateRow> rows{
        {"labelReceipt", "tag", &P::tagPrint, &P::tagNum, &P::tagPrintScene},
        {"labelReceipt", "weightTag", &P::weightTagPrint, &P::weightTagPrintNum, nullptr},
        {"labelReceipt", "saveLiquorTag", &P::saveLiquorOrderTagPrint, &P::saveLiquorOrderTagPrintNum, nullptr},
    };
    return rows;
}

QString printerLineSpacingKey(const QString& address) { return u"KELO_PRINTER_LETTER_SPACING_"_s + address; }

// Falls back to the minimum without a store or a stored value. A stored value is clamped while
// still 64 bits wide and narrowed afterwards, so a huge number becomes the maximum instead of
// wrapping around in the int.
int printerLineSpacingOf(const PreferenceStore* prefs, const QString& address) {
    const std::optional<qint64> stored = prefs ? prefs->getInt(printerLineSpacingKey(address)) : std::nullopt;
    if (!stored) return kPrinterLineSpacingMin;
    return int(std::clamp<qint64>(*stored, kPrinterLineSpacingMin, kPrinterLineSpacingMax));
}

// Makes the record for a printer that is being added. Its values have to agree with the choices of
// the form: paper 0 is the 58mm button, paper 10 the 40*30mm one, and type is 0 for receipts and 1
// for labels.
BrandPrinter newPrinterRecord(KeloPrinterDeviceLocation location, KeloPrinterType type, const QString& name,
                              const QString& equipmentNo) {
    BrandPrinter p;
    p.deviceLocation = KeloPrinterLocType::code(location);
    p.equipmentNo = equipmentNo;
    p.name = name;
    p.printerData = {};
    p.printerBrand = 0;
    p.storeId = 0;
    p.feedLine = 0;
    p.status = 1;
    if (type == KeloPrinterType::esc) {
        p.type = 0;
        p.paperType = 0;
        // A new receipt printer starts with every receipt template on, one copy each. Going
        // through the table means that a template added there gets its defaults here as well.
        for (const PrinterTemplateRow& row : printerReceiptTemplates()) {
            p.*row.print = 1;
            p.*row.copies = 1;
            // Templates without a scene have a null member pointer, which must not be applied to a
            // record.
            if (row.scene) p.*row.scene = 0;
        }
    } else {
        p.type = 1;
        p.paperType = 10;
        // Labels start with the plain tag on and the two others off, but all three with one copy,
        // so switching one on later does not print zero copies.
        p.tagPrint = 1;
        p.tagNum = 1;
        p.tagPrintScene = 0;
        p.weightTagPrint = 0;
        p.weightTagPrintNum = 1;
        p.saveLiquorOrderTagPrint = 0;
        p.saveLiquorOrderTagPrintNum = 1;
        // For a label printer these three fields are the order types and not receipt templates.
        // They start on, so that a new label printer passes the order type check of
        // printerEditorCheck().
        p.selffetchPrint = 1;
        p.takeoutPrint = 1;
        p.eatInPrint = 1;
    }
    return p;
}

std::optional<QString> printerEditorCheck(const BrandPrinter& info, KeloPrinterDeviceLocation location,
                                          KeloPrinterType type) {
    const auto& tr = t().settings.printer.editor;
    std::optional<QString> message;
    // Reports one problem at a time: the name comes first, then what the connection needs. USB and
    // Bluetooth printers need only a name at this stage.
    if (info.name.isEmpty()) {
        message = tr.nameRequired;
    } else if (location == KeloPrinterDeviceLocation::online) {
        if (info.printerData.sn.isEmpty())
            message = info.printerBrand == 3 ? tr.terminalNoRequired : tr.snRequired;
        else if (info.printerData.key.isEmpty() && (info.printerBrand == 0 || info.printerBrand == 2))
            message = tr.keyRequired;
    } else if (location == KeloPrinterDeviceLocation::net && !ipValidator(info.ipAddress.value_or(QString()))) {
        message = tr.invalidIp;
    }
    // The label printer's order types replace any earlier message.
    if (type == KeloPrinterType::tsc && info.selffetchPrint.value_or(0) == 0 && info.takeoutPrint.value_or(0) == 0 &&
        info.eatInPrint.value_or(0) == 0)
        message = tr.orderTypeRequired;
    return message;
}

// A record without a location is looked up as -1, and a type other than 1, or none at all, is
// named as a receipt printer.
QString localizedPrinterEditorTitle(const BrandPrinter& info, bool isEdit) {
    const auto& tr = t().settings.printer;
    const QString action = isEdit ? tr.editor.actions.edit : tr.editor.actions.add;
    const QString location =
        KeloPrinterLocType::localizedText(KeloPrinterLocType::getTypeFormValue(info.deviceLocation.value_or(-1)));
    const QString type = info.type.value_or(0) == 1 ? tr.types.label : tr.types.receipt;
    return tr.editor.dialogTitle(action, location, type);
}

namespace {

// Looks a text up by a key put together at run time, as the table's keys are not known as members.
// An unknown key gives an empty text, so a missing translation shows as a blank label.
QString printerEditorText(const QString& key) {
    const auto v = t()[QStringView(key)];
    return v ? v->text() : QString();
}

// A form row: the right-aligned label (a red "* " when required) in 154,
// 24 of gap, the field; 10 above and 20 below.
QWidget* printerFormRow(const QString& name, const QString& label, bool required, QWidget* content, int fieldHeight = 38) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 10, 0, 20);
    h->setSpacing(24);
    auto* labelBox = new QWidget(row);
    // As high as the row's first control, so the label sits level with it.
    labelBox->setFixedSize(154, fieldHeight);
    auto* lh = new QHBoxLayout(labelBox);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(0);
    lh->addStretch(1);
    if (required) lh->addWidget(keloLabel(u"* "_s, 14, 400, KeloColor::danger, labelBox));
    auto* text = keloLabel(label, 14, 400, KeloColor::text, labelBox);
    // Named so that the caller can find the label within its row again; buildForm() does so for
    // the serial number row, whose label changes with the brand.
    text->setObjectName(u"PrinterFormRowLabel"_s);
    lh->addWidget(text);
    h->addWidget(labelBox, 0, Qt::AlignTop);
    // Null content is allowed and leaves the field side of the row empty.
    if (content) h->addWidget(content, 1, Qt::AlignLeft | Qt::AlignVCenter);
    else h->addStretch(1);
    return row;
}

QWidget* printerSectionTitle(const QString& text) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 20, 0, 16);
    v->addWidget(keloLabel(text, 14, 600, KeloColor::text, box));
    return box;
}

// The columns of a template table: 130, the rest, 135 and 145.
QHBoxLayout* printerTableColumns(QWidget* row) {
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 0, 0, 0);
    h->setSpacing(0);
    return h;
}

class PrinterTableLine : public QWidget {
public:
    PrinterTableLine(bool header, QWidget* parent = nullptr) : QWidget(parent), header_(header) {
        // The width is fixed at what the dialog leaves for it: 780, less the form's margin of 20
        // on each side, is 740.
        setFixedSize(740, header ? 50 : 60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (header_) p.fillRect(rect(), KeloColor::softFill);
        else p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
    }

private:
    bool header_;
};

}  // namespace

PrinterEditor::PrinterEditor(PrinterEditorArgs args, PreferenceStore* prefs, const QString& equipmentNo,
                             QWidget* parent)
    : KeloDialogLayout(780, 712, nullptr, parent), args_(std::move(args)), prefs_(prefs) {
    // From here on only args_ may be read, because the args parameter has been moved from.
    setObjectName(u"PrinterEditor"_s);
    const bool receipt = args_.printerType == KeloPrinterType::esc;
    const bool cloud = args_.deviceLocation == KeloPrinterDeviceLocation::online;
    // Line spacing applies to receipt printers that are not cloud printers, and it can only be
    // looked up with an address. The same two conditions decide in buildForm() whether the slider
    // is made and in confirm() whether its value is stored.
    if (!args_.identifier.isEmpty() && receipt && !cloud)
        lineSpacing_ = printerLineSpacingOf(prefs_, args_.identifier);
    // An existing record is copied, so closing the dialog without confirming leaves the caller's
    // record as it was.
    info_ = args_.printer ? *args_.printer
                          : newPrinterRecord(args_.deviceLocation, args_.printerType, args_.deviceName, equipmentNo);
    // For a network printer the identifier is its address, and it replaces the address in the
    // record, including that of an existing one.
    if (args_.deviceLocation == KeloPrinterDeviceLocation::net && !args_.identifier.isEmpty())
        info_.ipAddress = args_.identifier;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title is worked out from info_, so the record has to be filled before this line.
    column->addWidget(new KeloDialogHeader({.title = localizedPrinterEditorTitle(info_, isEdit())}, body));
    scroll_ = printerScrollArea(body);
    scroll_->setObjectName(u"PrinterEditorScroll"_s);
    column->addWidget(scroll_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    if (isEdit()) {
        auto* del = new KeloButton({.type = KeloButtonType::outline, .text = t().settings.printer.editor.delete_,
                                    .size = {96, 38}, .fontSize = 14});
        del->setObjectName(u"PrinterEditorDelete"_s);
        connect(del, &KeloButton::tapped, this, &PrinterEditor::askDelete);
        footer_->setLeading(del);
    }
    column->addWidget(footer_);
    setChild(body);
    form_ = buildForm();
    scroll_->setWidget(form_);
    // buildForm() leaves some widgets without their final state, such as the template ticks, the
    // order types and the brand colours. This first refresh() supplies them.
    refresh();
}

// Finds a part of the form by its object name. It gives nullptr for a name that this type or
// connection does not have, and also while the form is still being built.
QWidget* PrinterEditor::row(const QString& name) const {
    return form_ ? form_->findChild<QWidget*>(name) : nullptr;
}

// What depends on the cashier's choices, shown in the form there is: the
// brand's look, the SN row's words, the KEY row, the paper widths the brand
// offers, the line spacing hint, the order types and every tick. Nothing is
// made anew, so a focused field, an open select, a press and the scroll stay.
void PrinterEditor::refresh() {
    const auto& tr = t().settings.printer.editor;
    const qint64 brand = info_.printerBrand;
    // The button's present spec is read, changed in three places and set again, so its text, size
    // and font stay as buildForm() chose them.
    for (auto [value, button] : brandButtons_) {
        KeloButtonSpec spec = button->spec();
        const bool on = brand == value;
        spec.isOutlineLight = on;
        spec.backgroundColor = on ? KeloColor::accentLight : KeloColor::white;
        button->setSpec(spec);
    }
    const bool yly = brand == 3;
    // The pointers are checked because buildForm() only makes the widgets that fit the printer: a
    // USB printer, for example, has no brand buttons, serial number or key row.
    if (snLabel_) snLabel_->setText(yly ? tr.terminalNoLabel : tr.snLabel);
    if (snInput_) snInput_->setPlaceholder(yly ? tr.terminalNoHint : tr.snHint);
    if (keyRow_) keyRow_->setVisible(brand != 1);
    if (paper_) {
        const bool receipt = args_.printerType == KeloPrinterType::esc;
        // Daqu and Yilianyun print on 58 mm only.
        if (receipt && paper_->buttons().size() > 1) paper_->buttons().at(1)->setVisible(brand != 2 && brand != 3);
        // A record without a paper type shows the default of its kind, 58mm for receipts and
        // 40*30mm for labels; the record itself is not changed by this.
        paper_->setValue({int(info_.paperType.value_or(receipt ? 0 : 10))});
    }
    if (spacingHint_) spacingHint_->setText(info_.paperType.value_or(0) == 0 ? tr.lineSpacingHint58 : tr.lineSpacingHint80);
    if (orderTypes_) {
        // The numbers 1, 2 and 3 are the option values of the order type group, and
        // setOrderTypes() reads them back with the same meaning.
        QList<int> chosen;
        if (info_.selffetchPrint.value_or(0) == 1) chosen << 1;
        if (info_.takeoutPrint.value_or(0) == 1) chosen << 2;
        if (info_.eatInPrint.value_or(0) == 1) chosen << 3;
        orderTypes_->setValue(chosen);
    }
    // The parentheses are needed: a call binds tighter than .*, so without them value_or() would
    // be looked up on the member pointer. A missing flag counts as off.
    for (const auto& [row, box] : templateBoxes_) box->setChecked((info_.*row.print).value_or(0) == 1);
    for (auto it = categoryBoxes_.cbegin(); it != categoryBoxes_.cend(); ++it) {
        // Turns the three states into the two properties of the box: 2 is ticked, 1 is
        // indeterminate and 0 is neither. Both are set each time, so a leftover mark from the
        // former state cannot stay.
        const int state = categoryState(it.key());
        it.value()->setChecked(state == 2);
        it.value()->setIndeterminate(state == 1);
    }
}

// The text setters only store the value. The input already shows what was typed and nothing else
// in the form depends on it, so no refresh() is needed.
void PrinterEditor::setName(const QString& name) { info_.name = name; }
void PrinterEditor::setIpAddress(const QString& ip) { info_.ipAddress = ip; }
void PrinterEditor::setSn(const QString& sn) { info_.printerData.sn = sn; }
void PrinterEditor::setKey(const QString& key) { info_.printerData.key = key; }

void PrinterEditor::setBrand(qint64 brand) {
    info_.printerBrand = brand;
    if (brand == 2) info_.paperType = 0;  // Daqu prints on 58 mm only
    refresh();
}

// Refreshes because the line spacing hint depends on the paper width.
void PrinterEditor::setPaperType(qint64 paper) {
    info_.paperType = paper;
    refresh();
}

// Limited to the same 0 to 10 that the form's select offers, so a call from elsewhere with 15
// stores 10.
void PrinterEditor::setFeedLine(qint64 lines) { info_.feedLine = std::clamp<qint64>(lines, 0, 10); }

// Updates the number beside the slider directly and changes neither the slider nor the store; the
// value is written to the preferences by confirm(). The label is absent for cloud and label
// printers, hence the check.
void PrinterEditor::setLineSpacing(int value) {
    lineSpacing_ = std::clamp(value, kPrinterLineSpacingMin, kPrinterLineSpacingMax);
    if (auto* label = form_ ? form_->findChild<QLabel*>(u"PrinterEditorLineSpacingValue"_s) : nullptr)
        label->setText(QString::number(lineSpacing_));
}

// Writes all three flags, so a type missing from the list is switched off: {1, 3} gives self-fetch
// 1, takeout 0 and eat-in 1.
void PrinterEditor::setOrderTypes(const QList<int>& types) {
    info_.selffetchPrint = types.contains(1) ? 1 : 0;
    info_.takeoutPrint = types.contains(2) ? 1 : 0;
    info_.eatInPrint = types.contains(3) ? 1 : 0;
    refresh();
}

// The refresh() is needed for the category box, whose state may move between none, some and all
// with this one template.
void PrinterEditor::setTemplate(const PrinterTemplateRow& row, qint64 on) {
    info_.*row.print = on;
    refresh();
}

// Switches every template of the category on or off. Copies and scenes are left alone, so they are
// still there when the category is switched on again.
void PrinterEditor::setCategory(const QString& category, qint64 on) {
    const auto& rows = args_.printerType == KeloPrinterType::esc ? printerReceiptTemplates() : printerLabelTemplates();
    for (const PrinterTemplateRow& row : rows)
        if (QLatin1StringView(row.category) == category) info_.*row.print = on;
    refresh();
}

// Returns 0 when no template of the category is on, 1 for some and 2 for all; an unknown category
// gives 0. The defaults of a new label printer have one of three label templates on, so n is 3, on
// is 1 and the result is 1, which shows as indeterminate.
int PrinterEditor::categoryState(const QString& category) const {
    const auto& rows = args_.printerType == KeloPrinterType::esc ? printerReceiptTemplates() : printerLabelTemplates();
    int n = 0, on = 0;
    for (const PrinterTemplateRow& row : rows) {
        if (QLatin1StringView(row.category) != category) continue;
        ++n;
        if ((info_.*row.print).value_or(0) == 1) ++on;
    }
    if (n == 0 || on == 0) return 0;
    return on == n ? 2 : 1;
}

QWidget* PrinterEditor::buildForm() {
    const auto& tr = t().settings.printer.editor;
    const bool receipt = args_.printerType == KeloPrinterType::esc;
    auto* form = new QWidget;
    form->setObjectName(u"PrinterEditorForm"_s);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 0, 20, 12);
    column->setSpacing(0);
    column->addWidget(printerSectionTitle(tr.printerInfo));

    // Shared by the text rows. The masked flag hides what is typed and is set only for the key.
    auto textInput = [](const QString& name, const QString& text, const QString& hint, bool masked) {
        auto* input = new KeloFormInput({.value = text, .size = {400, 50}, .placeholder = hint, .maxLength = 9999,
                                         .obscureText = masked});
        input->setObjectName(name);
        return input;
    };
    auto* name = textInput(u"PrinterEditorNameInput"_s, info_.name, tr.nameHint, false);
    connect(name, &KeloFormInput::changed, this, &PrinterEditor::setName);
    column->addWidget(printerFormRow(u"PrinterEditorName"_s, tr.nameLabel, true, name, 50));

    // USB and Bluetooth printers match neither branch, so their form goes from the name straight
    // to the paper.
    if (args_.deviceLocation == KeloPrinterDeviceLocation::net) {
        auto* ip = textInput(u"PrinterEditorIpInput"_s, info_.ipAddress.value_or(QString()), tr.ipHint, false);
        connect(ip, &KeloFormInput::changed, this, &PrinterEditor::setIpAddress);
        column->addWidget(printerFormRow(u"PrinterEditorIp"_s, tr.ipLabel, true, ip, 50));
    } else if (args_.deviceLocation == KeloPrinterDeviceLocation::online) {
        auto* brands = new QWidget;
        auto* bh = new QHBoxLayout(brands);
        bh->setContentsMargins(0, 0, 0, 0);
        bh->setSpacing(12);
        QList<std::pair<QString, qint64>> options{{tr.brands.feie, 0}, {tr.brands.xprinter, 1}};
        // Brands 2 and 3 are offered for receipt printers only; a label printer has the choice of
        // 0 and 1.
        if (receipt) options << std::pair{tr.brands.daqu, qint64(2)} << std::pair{tr.brands.yilianyun, qint64(3)};
        for (const auto& [label, value] : options) {
            auto* b = new KeloButton({.type = KeloButtonType::outline, .text = label, .size = {105, 38}, .fontSize = 14},
                                     brands);
            b->setObjectName(u"PrinterEditorBrand"_s + QString::number(value));
            connect(b, &KeloButton::tapped, this, [this, value] { setBrand(value); });
            bh->addWidget(b);
            // Kept with its brand value, so that refresh() can mark the chosen button without
            // relying on the order of the buttons.
            brandButtons_.append({value, b});
        }
        bh->addStretch(1);
        column->addWidget(printerFormRow(u"PrinterEditorBrandRow"_s, tr.brandLabel, true, brands));
        snInput_ = textInput(u"PrinterEditorSnInput"_s, info_.printerData.sn, tr.snHint, false);
        connect(snInput_, &KeloFormInput::changed, this, &PrinterEditor::setSn);
        QWidget* snRow = printerFormRow(u"PrinterEditorSn"_s, tr.snLabel, true, snInput_, 50);
        // The label is fetched from the finished row because printerFormRow() returns only the
        // row, and refresh() changes this text with the brand.
        snLabel_ = snRow->findChild<QLabel*>(u"PrinterFormRowLabel"_s);
        column->addWidget(snRow);
        auto* key = textInput(u"PrinterEditorKeyInput"_s, info_.printerData.key, tr.keyHint, true);
        connect(key, &KeloFormInput::changed, this, &PrinterEditor::setKey);
        // The whole row is kept, not just the input, so that refresh() hides the label and the
        // field together.
        keyRow_ = printerFormRow(u"PrinterEditorKey"_s, tr.keyLabel, true, key, 50);
        column->addWidget(keyRow_);
    }

    auto buttonGroup = [this](const QString& name, const QList<std::pair<QString, int>>& options, QList<int> value,
                              KeloButtonGroupSelectType type) {
        KeloButtonGroupSpec spec{.value = value, .size = {105, 38}, .fontSize = 14, .selectType = type};
        for (const auto& [label, v] : options) spec.options << KeloButtonGroupOption{label, v};
        auto* group = new KeloButtonGroup(spec);
        group->setObjectName(name);
        return group;
    };
    if (receipt) {
        // Both widths are made; a brand on 58 mm only hides the other.
        paper_ = buttonGroup(u"PrinterEditorPaperGroup"_s, {{u"58mm"_s, 0}, {u"80mm"_s, 1}},
                             {int(info_.paperType.value_or(0))}, KeloButtonGroupSelectType::single);
        connect(paper_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
            // The group may report an empty list, and first() must not be called on one; the paper
            // type then stays as it was.
            if (!v.isEmpty()) setPaperType(v.first());
        });
        column->addWidget(printerFormRow(u"PrinterEditorPaper"_s, tr.paperWidth, false, paper_));

        auto* feedBox = new QWidget;
        auto* fv = new QVBoxLayout(feedBox);
        fv->setContentsMargins(0, 0, 0, 0);
        fv->setSpacing(8);
        KeloFormSelectSpec feedSpec{.value = info_.feedLine.value_or(0), .size = {120, 38}};
        // Eleven choices, 0 to 10, matching the limits in setFeedLine().
        for (int i = 0; i <= 10; ++i) feedSpec.options << KeloFormSelectOption{QString::number(i), i};
        auto* feed = new KeloFormSelect(feedSpec, feedBox);
        feed->setObjectName(u"PrinterEditorFeedSelect"_s);
        connect(feed, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) { setFeedLine(v.toLongLong()); });
        fv->addWidget(feed, 0, Qt::AlignLeft);
        auto* tip = keloLabel(tr.feedLineTip, 12, 400, KeloColor::secondaryText, feedBox);
        tip->setWordWrap(true);
        tip->setFixedWidth(520);
        fv->addWidget(tip);
        column->addWidget(printerFormRow(u"PrinterEditorFeed"_s, tr.feedLine, false, feedBox));

        if (args_.deviceLocation != KeloPrinterDeviceLocation::online) {
            auto* spacing = new QWidget;
            auto* sh = new QHBoxLayout(spacing);
            sh->setContentsMargins(0, 0, 0, 0);
            sh->setSpacing(12);
            auto* slider = new QSlider(Qt::Horizontal, spacing);
            slider->setObjectName(u"PrinterEditorLineSpacingSlider"_s);
            slider->setRange(kPrinterLineSpacingMin, kPrinterLineSpacingMax);
            slider->setSingleStep(10);
            slider->setPageStep(10);
            slider->setFixedSize(240, 38);
            // Set before the signal is connected, so opening the form does not round or store
            // anything: a stored spacing that is not a multiple of ten stays as it is until the
            // slider is moved.
            slider->setValue(lineSpacing_);
            connect(slider, &QSlider::valueChanged, this, [this, slider](int v) {
                // Rounds to the nearest ten with integer division: 34 gives 39 / 10 * 10 = 30, and
                // 35 gives 40 / 10 * 10 = 40.
                const int stepped = (v + 5) / 10 * 10;
                // Moving the slider calls this handler again with the rounded value, which is
                // already a multiple of ten, so it goes no deeper. The outer call then stores the
                // same number once more.
                if (stepped != v) slider->setValue(stepped);
                setLineSpacing(stepped);
            });
            sh->addWidget(slider);
            auto* value = keloLabel(QString::number(lineSpacing_), 14, 500, KeloColor::text, spacing);
            value->setObjectName(u"PrinterEditorLineSpacingValue"_s);
            value->setMinimumWidth(32);
            sh->addWidget(value);
            // Starts with the 58 mm text whatever the paper is; refresh() puts in the right one,
            // after the form is built and on each change of paper.
            spacingHint_ = keloLabel(tr.lineSpacingHint58, 12, 400, KeloColor::secondaryText, spacing);
            sh->addWidget(spacingHint_);
            sh->addStretch(1);
            column->addWidget(printerFormRow(u"PrinterEditorLineSpacing"_s, tr.lineSpacing, false, spacing));
        }
    } else {
        paper_ = buttonGroup(u"PrinterEditorPaperGroup"_s, {{u"40*30mm"_s, 10}, {u"40*60mm"_s, 11}},
                             {int(info_.paperType.value_or(10))}, KeloButtonGroupSelectType::single);
        connect(paper_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
            if (!v.isEmpty()) setPaperType(v.first());
        });
        column->addWidget(printerFormRow(u"PrinterEditorPaper"_s, tr.paperWidth, false, paper_));
        // Made with nothing chosen, as refresh() ticks the order types from the record.
        orderTypes_ = buttonGroup(u"PrinterEditorOrderTypeGroup"_s,
                                  {{tr.orderTypes.selfFetch, 1}, {tr.orderTypes.takeout, 2}, {tr.orderTypes.eatIn, 3}},
                                  {}, KeloButtonGroupSelectType::multi);
        connect(orderTypes_, &KeloButtonGroup::changed, this, &PrinterEditor::setOrderTypes);
        column->addWidget(printerFormRow(u"PrinterEditorOrderTypes"_s, tr.printOrderType, false, orderTypes_));
    }

    column->addWidget(printerSectionTitle(tr.printInfo));
    const auto& rows = receipt ? printerReceiptTemplates() : printerLabelTemplates();
    // Empty at first and so different from the first row's category, which makes the first header
    // appear before the first line.
    QString category;
    for (const PrinterTemplateRow& row : rows) {
        if (QLatin1StringView(row.category) != category) {
            category = QString::fromLatin1(row.category);
            auto* header = new PrinterTableLine(true, form);
            header->setObjectName(u"PrinterTableHeader_"_s + category);
            auto* h = printerTableColumns(header);
            auto* first = new QWidget(header);
            first->setFixedWidth(130);
            auto* fh = new QHBoxLayout(first);
            fh->setContentsMargins(0, 0, 0, 0);
            fh->setSpacing(8);
            auto* box = new KeloCheckbox({}, first);
            box->setObjectName(u"PrinterTableHeaderBox_"_s + category);
            categoryBoxes_.insert(category, box);
            // The category is captured by value, because the local variable moves on with the loop
            // while the handler lives on with the box.
            connect(box, &KeloCheckbox::changed, this, [this, category](bool on) { setCategory(category, on ? 1 : 0); });
            fh->addWidget(box);
            auto* title = keloLabel(printerEditorText(u"settings.printer.editor.categories."_s + category), 14, 700,
                                    KeloColor::text, first);
            title->setWordWrap(true);
            fh->addWidget(title, 1);
            h->addWidget(first);
            h->addWidget(keloLabel(tr.descLabel, 14, 600, KeloColor::text, header), 1);
            auto* copies = keloLabel(tr.printCount, 14, 600, KeloColor::text, header);
            copies->setFixedWidth(135);
            h->addWidget(copies);
            auto* sceneBox = new QWidget(header);
            // The box is added for every category, with a heading only where templates have
            // scenes. Leaving it out elsewhere would widen the description column and shift the
            // headings away from the lines below.
            sceneBox->setFixedWidth(145);
            if (category == u"cashierReceipt" || category == u"labelReceipt") {
                auto* sh = new QHBoxLayout(sceneBox);
                sh->setContentsMargins(0, 0, 0, 0);
                sh->setSpacing(4);
                sh->addWidget(keloLabel(tr.printScene, 14, 600, KeloColor::text, sceneBox));
                auto* help = new KeloPopup(new KeloIconView(KeloIcon::helpCircle, 16, KeloColor::secondaryText),
                                           tr.printSceneTip, 220, true, true, sceneBox);
                help->setObjectName(u"PrinterSceneHelp"_s);
                sh->addWidget(help);
                sh->addStretch(1);
            }
            h->addWidget(sceneBox);
            column->addWidget(header);
        }
        auto* line = new PrinterTableLine(false, form);
        line->setObjectName(u"PrinterTemplate_"_s + QString::fromLatin1(row.key));
        auto* h = printerTableColumns(line);
        auto* first = new QWidget(line);
        first->setFixedWidth(130);
        auto* fh = new QHBoxLayout(first);
        fh->setContentsMargins(0, 0, 4, 0);
        fh->setSpacing(8);
        auto* box = new KeloCheckbox({}, first);
        box->setObjectName(u"PrinterTemplateBox_"_s + QString::fromLatin1(row.key));
        templateBoxes_.append({row, box});
        // The row is copied into the handler. It holds member pointers, not addresses within a
        // record, so it always applies to the present info_, even after the record has changed.
        connect(box, &KeloCheckbox::changed, this, [this, row](bool on) { setTemplate(row, on ? 1 : 0); });
        fh->addWidget(box);
        auto* title = keloLabel(printerEditorText(u"settings.printer.templates."_s + QString::fromLatin1(row.key)), 14,
                                400, KeloColor::text, first);
        title->setWordWrap(true);
        fh->addWidget(title, 1);
        h->addWidget(first);
        auto* desc = keloLabel(printerEditorText(u"settings.printer.editor.descriptions."_s + QString::fromLatin1(row.key)),
                               12, 400, KeloColor::secondaryText, line);
        desc->setWordWrap(true);
        h->addWidget(desc, 1);
        // The gap of 8 and the box of 127 together make the 135 of the header's copies column.
        // With 12 of margin, 130 for the title and 145 for the scene, both kinds of line leave 740
        // - 12 - 130 - 135 - 145 = 318 for the description.
        h->addSpacing(8);
        auto* copiesBox = new QWidget(line);
        copiesBox->setFixedWidth(127);
        auto* ch = new QHBoxLayout(copiesBox);
        ch->setContentsMargins(0, 0, 0, 0);
        ch->setSpacing(6);
        // A record without a number of copies shows 1, but the field is only written when the
        // cashier picks a value.
        KeloFormSelectSpec copiesSpec{.value = (info_.*row.copies).value_or(1), .size = {90, 38}};
        for (int i = 1; i <= 5; ++i) copiesSpec.options << KeloFormSelectOption{QString::number(i), i};
        auto* copies = new KeloFormSelect(copiesSpec, copiesBox);
        copies->setObjectName(u"PrinterTemplateCopies_"_s + QString::fromLatin1(row.key));
        // Writes to the record directly and skips refresh(), since no other widget depends on the
        // copies; the scene select below does the same.
        connect(copies, &KeloFormSelect::changed, this,
                [this, row](const QVariant& v, const QVariant&) { info_.*row.copies = v.toLongLong(); });
        ch->addWidget(copies);
        ch->addWidget(keloLabel(tr.copyUnit, 14, 400, KeloColor::text, copiesBox));
        ch->addStretch(1);
        h->addWidget(copiesBox);
        auto* sceneBox = new QWidget(line);
        sceneBox->setFixedWidth(145);
        // Only templates with a scene field get the select; for the others the member pointer is
        // null and must not be used, and the empty box just holds the column's width.
        if (row.scene) {
            auto* sh = new QHBoxLayout(sceneBox);
            sh->setContentsMargins(0, 0, 0, 0);
            KeloFormSelectSpec sceneSpec{.value = (info_.*row.scene).value_or(0), .size = {100, 38}};
            sceneSpec.options << KeloFormSelectOption{tr.printSceneUnlimited, 0}
                              << KeloFormSelectOption{tr.printSceneSettle, 1}
                              << KeloFormSelectOption{tr.printSceneReprint, 2};
            auto* scene = new KeloFormSelect(sceneSpec, sceneBox);
            scene->setObjectName(u"PrinterTemplateScene_"_s + QString::fromLatin1(row.key));
            connect(scene, &KeloFormSelect::changed, this,
                    [this, row](const QVariant& v, const QVariant&) { info_.*row.scene = v.toLongLong(); });
            sh->addWidget(scene);
            sh->addStretch(1);
        }
        h->addWidget(sceneBox);
        column->addWidget(line);
    }
    column->addStretch(1);
    return form;
}

// A failed check shows its message and ends here, with neither the spacing nor the record saved.
// After a good one the record goes to onSave; the dialog does not close itself in this method.
void PrinterEditor::confirm() {
    if (const std::optional<QString> message = printerEditorCheck(info_, args_.deviceLocation, args_.printerType))
        return KeloNavigator::showToast(this, *message);
    if (args_.deviceLocation != KeloPrinterDeviceLocation::online && args_.printerType == KeloPrinterType::esc && prefs_) {
        // The record's own address comes first, so the spacing is stored under the address as
        // edited: if the field was changed from A to B, B's key gets the value. USB and Bluetooth
        // printers without an address in the record use their identifier, the same key the
        // constructor reads.
        const QString address = info_.ipAddress ? *info_.ipAddress : args_.identifier;
        (void)prefs_->setInt(printerLineSpacingKey(address), lineSpacing_);
    }
    if (args_.onSave) args_.onSave(info_);
}

// Asks before deleting and calls onDelete only for the answer 1; any other way of closing the
// question changes nothing. The guarded pointer covers the case that the editor has gone before
// the answer comes.
void PrinterEditor::askDelete() {
    QPointer<PrinterEditor> self(this);
    showKeloAlert(this, {.height = 152,
                         .titleKey = {QStringLiteral("settings.printer.editor.deleteTitle")},
                         .contentKey = {QStringLiteral("settings.printer.editor.deleteContent")}})
        .then(this, [self](const DialogResult& r) {
            if (r == 1 && self && self->args_.onDelete) self->args_.onDelete();
        });
}

}  // namespace kelo

#include "moc_printer_editor.cpp"
