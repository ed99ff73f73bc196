/*
 * Drives a settings page whose printer tab shows one card for each distinct printer id in a shared
 * list state, while its other tabs show print tasks. The state announces a change, the list
 * matches rows to existing cards by id, and a card rebuilds itself when its row differs. Taps run
 * the other way: a card or the add button opens a dialog, and its answer becomes an operation on
 * the state, so cards don't edit their own record. Dialogs and operations answer later, so the
 * flows carry guarded pointers and copies of the record and check the pointers again.
 */
#include "pages/settings/printer/printer_manage.h"

#include "pages/settings/printer/printer_scroll.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/printer_config_editor.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_editor.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "services/printer/kelo_printer_manager.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

// ------------------------------------------------------------ flows

namespace {

// Gives null when the widget sits outside a provider scope, and the editor is then built with that
// null.
PreferenceStore* printerFlowPrefs(QWidget* context) {
    ProviderScope* scope = ProviderScope::of(context);
    return scope ? scope->read(sharedPreferencesProvider) : nullptr;
}

// Both steps may be missing, the list state or its manager; either way the editor gets an empty id
// and still opens.
QString printerFlowEquipment(PrinterLsRp* printers) {
    KeloPrinterManager* manager = printers ? printers->manager() : nullptr;
    return manager ? manager->cashierEquipmentId() : QString();
}

// The editor's save and delete: the overlay while the list state works, the
// editor closed only when it succeeded (a failure keeps the input).
void printerFlowRun(QPointer<PrinterEditor> editor, Future<bool> operation) {
    // The dialog may close while the operation runs, so the lambda tests its own guarded copy of
    // the editor again before it pops.
    operation.then(editor ? static_cast<QObject*>(editor.data()) : nullptr, [editor](bool ok) {
        // The overlay comes down on success and on failure alike, before the result is looked at;
        // otherwise a failed save would leave the page covered.
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
        if (ok && editor) KeloNavigator::pop(editor, 1);
    });
}

// Call this before the operation starts. The continuation in printerFlowRun hides the overlay, so
// with the order reversed an operation that finishes at once would hide nothing and leave the
// overlay up afterwards.
void printerFlowShowLoading() {
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
}

}  // namespace

// Each step starts in the continuation of the one before it. The widget and the list state may
// both be destroyed while a dialog is open, hence the guarded pointers that the later steps test.
void handlePrinterAdd(QWidget* context, PrinterLsRp* printers) {
    if (!printers) return;
    QPointer<QWidget> ctx(context);
    QPointer<PrinterLsRp> rp(printers);
    KeloNavigator::showDialog(context, new PrinterTypeSelector).then(printers, [ctx, rp](const QVariant& chosen) {
        // A result that isn't a map, such as an empty QVariant, ends the flow here with nothing
        // created.
        if (!ctx || !rp || chosen.typeId() != QMetaType::QVariantMap) return;
        const QVariantMap map = chosen.toMap();
        const KeloPrinterDeviceLocation location =
            KeloPrinterLocType::getTypeFormValue(map.value(u"deviceLocation"_s).toLongLong());
        // Only 1 selects tsc. A missing key or a value that can't be read as a number converts to
        // 0 and gives esc.
        const KeloPrinterType type = map.value(u"printerType"_s).toInt() == 1 ? KeloPrinterType::tsc : KeloPrinterType::esc;
        // Used both with and without a picker. It captures by value because it may run from the
        // picker's continuation, long after this lambda has returned.
        auto openEditor = [ctx, rp, location, type](const PrinterSelectedRes& picked) {
            if (!ctx || !rp) return;
            // The save callback needs the editor, yet it must exist before the editor does, since
            // it is part of the constructor's arguments. Both share this holder, which is filled
            // right after construction. The QPointer inside it doesn't own the editor, so the
            // callback held by the editor makes no ownership cycle.
            auto editorRef = std::make_shared<QPointer<PrinterEditor>>();
            PrinterEditorArgs args{.deviceLocation = location,
                                   .printerType = type,
                                   .deviceName = picked.printerName,
                                   .identifier = picked.identifier};
            args.onSave = [rp, picked, editorRef](const BrandPrinter& filled) {
                // Tested before the overlay goes up: without the list state there would be no
                // operation whose end could take it down again.
                if (!rp) return;
                printerFlowShowLoading();
                BrandPrinter config = filled;
                // The picked printer's address wins over what the editor holds.
                if (!picked.identifier.isEmpty()) config.ipAddress = picked.identifier;
                printerFlowRun(*editorRef, rp->handlePrinterOperate(PrinterOperateType::add, config));
            };
            // The arguments are moved away here, so the callback has to be set before this line.
            auto* editor = new PrinterEditor(std::move(args), printerFlowPrefs(ctx), printerFlowEquipment(rp));
            *editorRef = editor;
            KeloNavigator::showDialog(ctx, editor);
        };
        PrinterPicker* picker = nullptr;
        if (location == KeloPrinterDeviceLocation::net) picker = new NetPrinterSelector(rp);
        else if (location == KeloPrinterDeviceLocation::usb) picker = new UsbPrinterSelector(rp);
        else if (location == KeloPrinterDeviceLocation::bt) picker = new BluetoothPrinterSelector(rp);
        // A location without a picker goes straight to the editor with an empty name and
        // identifier. On save the identifier is then empty too, so the address typed into the
        // editor is kept.
        if (!picker) return openEditor({});
        KeloNavigator::showDialog(ctx, picker).then(rp, [openEditor](const QVariant& result) {
            // A result that doesn't convert to a picked printer, as when the picker closes without
            // a choice, opens no editor.
            if (auto picked = PrinterSelectedRes::fromVariant(result)) openEditor(*picked);
        });
    });
}

void handlePrinterEdit(QWidget* context, PrinterLsRp* printers, const BrandPrinterList& record) {
    // The flag lives in the shared list state and not in a card, so a fetch begun on one card also
    // holds back edit taps on the others.
    if (!printers || printers->configFetching()) return;
    printers->setConfigFetching(true);
    QPointer<QWidget> ctx(context);
    QPointer<PrinterLsRp> rp(printers);
    printers->printerConfigGet(record.id).then(printers, [ctx, rp, record](const std::optional<BrandPrinter>& config) {
        // Cleared ahead of the checks below, so a fetch without a result or a page closed
        // meanwhile doesn't keep editing locked.
        rp->setConfigFetching(false);
        // An empty optional means that no configuration came back; the flow ends without opening
        // an editor.
        if (!config || !ctx) return;
        auto editorRef = std::make_shared<QPointer<PrinterEditor>>();
        // Missing values get defaults: an absent location is looked up as -1, an absent type
        // counts as 1 and so gives tsc, and an absent address becomes empty. The whole
        // configuration goes along as well, which the add flow leaves out.
        PrinterEditorArgs args{
            .deviceLocation = KeloPrinterLocType::getTypeFormValue(config->deviceLocation.value_or(-1)),
            .printerType = config->type.value_or(1) == 0 ? KeloPrinterType::esc : KeloPrinterType::tsc,
            .identifier = config->ipAddress.value_or(QString()),
            .printer = *config};
        args.onSave = [rp, editorRef](const BrandPrinter& changed) {
            if (!rp) return;
            printerFlowShowLoading();
            printerFlowRun(*editorRef, rp->handlePrinterOperate(PrinterOperateType::edit, changed));
        };
        // Delete sends the id as its value together with the list row as it was at the tap, while
        // save sends the changed configuration.
        args.onDelete = [rp, editorRef, record] {
            if (!rp) return;
            printerFlowShowLoading();
            printerFlowRun(*editorRef, rp->handlePrinterOperate(PrinterOperateType::delete_, qint64(record.id), record));
        };
        auto* editor = new PrinterEditor(std::move(args), printerFlowPrefs(ctx), printerFlowEquipment(rp));
        *editorRef = editor;
        KeloNavigator::showDialog(ctx, editor);
    });
}

// ------------------------------------------------------------ card

QString printerCardBrandKey(const BrandPrinterList& record) {
    // -1 stands for no known brand and falls through to "other". Brand 0 counts only at location
    // 0: brand 0 at location 2 stays at -1 and shows "other", while brands 1 and 3 count at any
    // location.
    qint64 shown = -1;
    if (record.printerBrand == 1 || record.printerBrand == 3) shown = record.printerBrand;
    else if (record.printerBrand == 0 && record.deviceLocation == 0) shown = 0;
    switch (shown) {
    case 0: return u"feie"_s;
    case 1: return u"xy"_s;
    case 3: return u"yly"_s;
    default: return u"other"_s;
    }
}

QString printerCardTypeLine(const BrandPrinterList& record) {
    const auto& tr = t().settings.printer;
    QString line = record.type != 0 ? tr.editor.typeSelector.labelPrinter : tr.editor.typeSelector.receiptPrinter;
    // Trimmed first, so a brand made of spaces adds no empty brackets to the line.
    if (const QString brand = record.printerBrandString.trimmed(); !brand.isEmpty()) line += u" ("_s + brand + u')';
    // The address field can hold a driver name in place of an address, marked by this prefix. The
    // mark is added last because it has to stand before the type and the brand.
    if (record.ipAddress.startsWith(u"DriverName:"_s)) line = tr.list.driverPrefix + line;
    return line;
}

namespace {

// The brand picture with the connection badge over its top-left corner.
class PrinterCardPicture : public QWidget {
public:
    PrinterCardPicture(const QString& brandKey, qint64 location, QWidget* parent) : QWidget(parent), location_(location) {
        setFixedSize(100, 100);
        // The key is part of the resource path, so each key that printerCardBrandKey returns needs
        // a picture of that name. A missing one gives a null pixmap, which the painting skips.
        picture_ = QPixmap(u":/assets/images/settings/printer_"_s + brandKey + u".png"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!picture_.isNull()) p.drawPixmap(rect(), picture_);
        p.setPen(Qt::NoPen);
        p.setBrush(KeloColor::accent);
        p.drawEllipse(QRectF(0, 0, 20, 20));
        // Indexed by the device location, so the order matters: 0 online, 1 network, 2 USB, 3
        // Bluetooth. A new location needs its icon here and a wider range in the check below.
        const KeloIconData icons[] = {KeloIcon::online, KeloIcon::net, KeloIcon::usb, KeloIcon::blt};
        // Keeps the index inside the array; an unknown location shows the plain coloured circle
        // without an icon.
        if (location_ < 0 || location_ > 3) return;
        p.setFont(keloIconFont(12));
        p.setPen(KeloColor::white);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, icons[location_].text());
    }

private:
    QPixmap picture_;
    qint64 location_;
};

// One template of the card: its name over "小票", the copies in a band below.
class PrinterCardTemplate : public KeloTapArea {
public:
    PrinterCardTemplate(const QString& name, qint64 copies, QWidget* parent) : KeloTapArea(parent) {
        setFixedSize(88, 128);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 8, 4, 0);
        column->setSpacing(0);
        auto* title = keloLabel(name + u'\n' + t().settings.printer.list.receiptSuffix, 13, 400, KeloColor::text, this);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        title->setWordWrap(true);
        // Mouse events pass through the label to the tile, so a tap counts wherever on the tile it
        // lands. The band below does the same.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(title, 1);
        auto* band = new QWidget(this);
        band->setFixedHeight(36);
        band->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* bh = new QHBoxLayout(band);
        bh->setContentsMargins(0, 0, 0, 0);
        bh->setSpacing(0);
        bh->addStretch(1);
        bh->addWidget(keloLabel(QString::number(copies) + u' ', 14, 700, KeloColor::accent, band));
        bh->addWidget(keloLabel(t().settings.printer.list.copyUnit, 13, 400, KeloColor::accent, band));
        bh->addStretch(1);
        column->addWidget(band);
        // Kept for the painting, which reads the band's geometry to colour its background. The
        // band is a direct child, so that geometry is already in the tile's coordinates.
        band_ = band;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // Moved in by half a pixel so that the one pixel border falls on whole pixels and looks
        // sharp with antialiasing.
        clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setClipPath(clip);
        p.fillRect(rect(), KeloColor::white);
        p.fillRect(band_->geometry(), KeloColor::accentLight);
        // The clip keeps both fills inside the rounded corners, but it follows the same path as
        // the border and would cut off the outer half of the line, so it is lifted before the
        // stroke.
        p.setClipping(false);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }

private:
    QWidget* band_;
};

// The name becomes the object name, by which PrinterCard::part finds the link. An icon of 0 means
// text alone.
KeloTapArea* printerCardLink(const QString& name, const QString& text, const QColor& color, QWidget* parent,
                             KeloGlyph icon = 0) {
    auto* link = new KeloTapArea(parent);
    link->setObjectName(name);
    auto* h = new QHBoxLayout(link);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    if (icon) {
        auto* i = new KeloIconView(icon, 14, color, link);
        i->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(i);
    }
    auto* label = keloLabel(text, 14, 400, color, link);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(label);
    return link;
}

const QColor kPrinterCardOrange{0xFF, 0x7D, 0x00};

}  // namespace

PrinterCard::PrinterCard(const BrandPrinterList& record, PrinterLsRp* printers, QWidget* parent)
    : QWidget(parent), record_(record), printers_(printers) {
    setObjectName(u"PrinterCard"_s);
    // The height follows from the width, as a narrow card stacks its parts, and is fixed
    // vertically so that the list's column doesn't stretch the card.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    build();
}

void PrinterCard::setRecord(const BrandPrinterList& record) {
    // Rows are compared by their serialised text, so a refresh that brings the same data costs no
    // rebuild and leaves the template strip scrolled where it was.
    if (json::toText(record) == json::toText(record_)) return;
    record_ = record;
    build();
}

// Gives null for a part that this record doesn't call for, such as the connection link of a
// network printer. Template tiles share one name, so a search for it returns just one of them.
QWidget* PrinterCard::part(const QString& name) const { return findChild<QWidget*>(name); }

// Runs at construction and again for each changed record. After the deletion below, picture_,
// info_ and strip_ point to destroyed widgets until they are assigned again, so nothing in between
// may lay out the card or ask for its height.
void PrinterCard::build() {
    // The three buttons are kept (a press on one goes on across a new record);
    // the picture, the lines and the template strip show the record anew.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!buttons_.contains(static_cast<KeloButton*>(w))) delete w;
    const auto& tr = t().settings.printer.list;
    picture_ = new PrinterCardPicture(printerCardBrandKey(record_), record_.deviceLocation, this);
    picture_->setObjectName(u"PrinterCardPicture"_s);

    info_ = new QWidget(this);
    auto* column = new QVBoxLayout(info_);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    auto* nameRow = new KeloTapArea(info_);
    nameRow->setObjectName(u"PrinterCardName"_s);
    auto* nh = new QHBoxLayout(nameRow);
    nh->setContentsMargins(0, 0, 0, 0);
    nh->setSpacing(4);
    auto* name = new KeloElidedLabel(record_.name, KeloTheme::font(16, 700), KeloColor::text, nameRow);
    name->setProperty("keloElides", true);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    nh->addWidget(name, 1);
    auto* edit = new KeloIconView(KeloIcon::edit, 16, KeloColor::secondaryText, nameRow);
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    nh->addWidget(edit);
    connect(nameRow, &KeloTapArea::tapped, this, &PrinterCard::tapName);
    column->addWidget(nameRow);
    auto* type = new KeloElidedLabel(printerCardTypeLine(record_), KeloTheme::font(13), KeloColor::secondaryText, info_);
    type->setObjectName(u"PrinterCardType"_s);
    type->setProperty("keloElides", true);
    column->addWidget(type);
    // Needs location 0 and at least one waiting job; an absent count is taken as 0 and hides the
    // link.
    if (record_.deviceLocation == 0 && record_.waitPrintNum.value_or(0) >= 1) {
        auto* clear = printerCardLink(u"PrinterCardClearQueue"_s, tr.clearQueue, kPrinterCardOrange, info_, KeloIcon::warning);
        connect(clear, &KeloTapArea::tapped, this, &PrinterCard::tapClearQueue);
        column->addWidget(clear, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    // State, connection and the test link wrap when a language needs the room.
    auto* statesBox = new QWidget(info_);
    auto* states = new KeloFlowLayout(statesBox, 8, 2);
    auto* status = keloLabel(record_.status != 0 ? tr.statusEnabled : tr.statusDisabled, 13, 400,
                             record_.status != 0 ? KeloColor::finished : KeloColor::secondaryText, statesBox);
    status->setObjectName(u"PrinterCardStatus"_s);
    states->addWidget(status);
    // USB and Bluetooth printers have a connection to show, and an absent flag counts as
    // disconnected. The link is there in both states, but tapConnect does nothing when the printer
    // is connected.
    if (record_.deviceLocation == 2 || record_.deviceLocation == 3) {
        const bool on = record_.isConnect.value_or(false);
        auto* conn = printerCardLink(u"PrinterCardConnect"_s, on ? tr.connected : tr.disconnected,
                                     on ? KeloColor::finished : KeloColor::secondaryText, statesBox);
        connect(conn, &KeloTapArea::tapped, this, &PrinterCard::tapConnect);
        states->addWidget(conn);
    }
    if (record_.deviceLocation != 0) {
        auto* test = printerCardLink(u"PrinterCardTest"_s, tr.testConnection, KeloColor::accent, statesBox);
        connect(test, &KeloTapArea::tapped, this, &PrinterCard::tapTest);
        states->addWidget(test);
    }
    column->addWidget(statesBox);

    // The old strip was deleted above. Null is how heightForWidth and place know that there are no
    // templates and leave out its space.
    strip_ = nullptr;
    if (!record_.printTypeLs.isEmpty()) {
        strip_ = new QScrollArea(this);
        strip_->setObjectName(u"PrinterCardTemplates"_s);
        strip_->setFrameShape(QFrame::NoFrame);
        strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The row of tiles keeps its own width and scrolls inside the strip instead of being
        // squeezed to fit.
        strip_->setWidgetResizable(false);
        strip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        keloTouchScroll(strip_);
        auto* tiles = new QWidget;
        auto* th = new QHBoxLayout(tiles);
        th->setContentsMargins(0, 0, 0, 0);
        th->setSpacing(8);
        for (const BrandPrintType& tpl : record_.printTypeLs) {
            auto* tile = new PrinterCardTemplate(KeloPrintTemplate::localizedTemplateNameFromRaw(tpl.name), tpl.printNum, tiles);
            tile->setObjectName(u"PrinterCardTemplate"_s);
            // Every tile opens the editor of the whole printer, whichever template was tapped.
            connect(tile, &KeloTapArea::tapped, this, &PrinterCard::tapEdit);
            th->addWidget(tile);
        }
        // With a strip that doesn't resize its content, the row must have its full size before it
        // is handed over. Three tiles come to 3 * 88 + 2 * 8 = 280 wide. The strip then owns the
        // row, which was made without a parent.
        tiles->adjustSize();
        strip_->setWidget(tiles);
    }

    const bool enabled = record_.status != 0;
    // The toggle names the action and not the state: an enabled printer offers "disable" as an
    // outline, a disabled one offers "enable" in the primary style.
    const KeloButtonSpec toggleSpec{.type = enabled ? KeloButtonType::outline : KeloButtonType::primary,
                                    .text = enabled ? tr.disable : tr.enable, .size = {88, 38}, .fontSize = 14};
    if (buttons_.isEmpty()) {
        auto* toggle = new KeloButton(toggleSpec, this);
        toggle->setObjectName(u"PrinterCardToggle"_s);
        connect(toggle, &KeloButton::tapped, this, &PrinterCard::tapStatus);
        auto* editButton = new KeloButton({.type = KeloButtonType::outline, .text = tr.edit, .size = {88, 38}, .fontSize = 14}, this);
        editButton->setObjectName(u"PrinterCardEdit"_s);
        connect(editButton, &KeloButton::tapped, this, &PrinterCard::tapEdit);
        // The English text gets a wider button, so the widths can differ; place therefore measures
        // the widest of the three.
        const int settingsWidth = LocaleSettings::instance().currentLocale() == AppLocale::en ? 100 : 88;
        auto* settings = new KeloButton(
            {.type = KeloButtonType::primary, .text = tr.printSettings, .size = {settingsWidth, 38}, .fontSize = 14}, this);
        settings->setObjectName(u"PrinterCardSettings"_s);
        connect(settings, &KeloButton::tapped, this, &PrinterCard::tapPrintSettings);
        // The order is relied on: index 0 is the toggle, which later builds update, and place
        // stacks the buttons in this order.
        buttons_ = {toggle, editButton, settings};
    } else {
        // Of the three buttons only the toggle depends on the record, so a rebuild changes nothing
        // on the other two.
        buttons_[0]->setSpec(toggleSpec);
    }
    // Qt leaves a child hidden when it is added to a parent that is already visible, so parts made
    // by a rebuild have to be shown explicitly.
    for (QWidget* w : {picture_, info_, static_cast<QWidget*>(strip_)})
        if (w) w->show();
    for (KeloButton* b : std::as_const(buttons_)) b->show();
    // A strip that appears or goes away changes the height of a narrow card, so the parent layout
    // has to ask again. The parts are placed at once as well, since no resize event comes when the
    // size stays the same.
    updateGeometry();
    place();
}

// Must agree with the arithmetic in place, or the last row is cut off or leaves a gap. Take a
// width of 300, a strip and three buttons of 88: the third would end at 280, past the 276
// available, so there are two rows. The height is 152 + 140 + 76 + 8 + 12 = 388.
int PrinterCard::heightForWidth(int width) const {
    if (width >= kNarrowBelow) return 128 + 24;
    int h = 12 + 128 + 12;
    if (strip_) h += 128 + 12;
    // The buttons wrap to the width.
    int rows = 1, x = 0;
    for (KeloButton* b : buttons_) {
        // The test for x > 0 lets a button wider than the card keep the row it starts, instead of
        // leaving an empty row before it.
        if (x > 0 && x + b->width() > width - 24) ++rows, x = 0;
        x += b->width() + 8;
    }
    return h + rows * 38 + (rows - 1) * 8 + 12;
}

QSize PrinterCard::sizeHint() const { return {760, heightForWidth(760)}; }

void PrinterCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void PrinterCard::place() {
    const int w = width();
    const int pad = 12;
    if (w >= kNarrowBelow) {
        picture_->setGeometry(pad, pad + 14, 100, 100);
        info_->setGeometry(pad + 100 + 12, pad, 176, 128);
        // The strip ends before the widest button, so no button overlaps it.
        const int buttonsWidth = std::max({buttons_[0]->width(), buttons_[1]->width(), buttons_[2]->width()});
        const int right = w - pad - buttonsWidth;
        // The strip takes what is left between the text and the buttons. QRect::right() is one
        // less than the true edge, hence the + 1. At a width of 760 with a widest button of 100 it
        // starts at 316 and gets 648 - 12 - 316 = 320.
        if (strip_) strip_->setGeometry(info_->geometry().right() + 1 + 16, pad, std::max(0, right - 12 - (info_->geometry().right() + 1 + 16)), 128);
        // Spreads three buttons of 38 over the height of 128: the gap is 7, the tops lie at 12, 57
        // and 102, and the last button ends at 140, level with the text.
        const int gap = (128 - 3 * 38) / 2;
        for (int i = 0; i < 3; ++i)
            buttons_[i]->move(w - pad - buttons_[i]->width(), pad + i * (38 + gap));
        return;
    }
    picture_->setGeometry(pad, pad + 14, 100, 100);
    info_->setGeometry(pad + 112, pad, std::max(0, w - 2 * pad - 112), 128);
    int y = pad + 128 + 12;
    if (strip_) {
        strip_->setGeometry(pad, y, w - 2 * pad, 128);
        y += 128 + 12;
    }
    // Right-aligned rows of buttons, wrapping.
    QList<QList<KeloButton*>> rows{{}};
    int x = 0;
    for (KeloButton* b : buttons_) {
        // The same wrapping test as in heightForWidth; change both together.
        if (x > 0 && x + b->width() > w - 2 * pad) rows.append(QList<KeloButton*>{}), x = 0;
        rows.last().append(b);
        x += b->width() + 8;
    }
    for (const auto& row : rows) {
        int right = w - pad;
        // Filled from the right edge backwards, which keeps the reading order. At a width of 300
        // with buttons of 88, the first row has the edit button at 200 and the toggle at 104, and
        // the settings button follows alone at 200 in the next row.
        for (auto it = row.crbegin(); it != row.crend(); ++it) {
            right -= (*it)->width();
            (*it)->move(right, y);
            right -= 8;
        }
        y += 38 + 8;
    }
}

void PrinterCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void PrinterCard::tapName() {
    QPointer<PrinterLsRp> rp(printers_);
    // A copy, because the card may take a new row or be deleted while the dialog is open; the
    // rename still goes to the printer that was tapped.
    const BrandPrinterList record = record_;
    KeloNavigator::showDialog(this, new PrinterNameEditor(record_.name, [rp, record](const QString& name) {
        if (rp) rp->handlePrinterOperate(PrinterOperateType::reName, name, record);
    }));
}

void PrinterCard::tapClearQueue() {
    QPointer<PrinterLsRp> rp(printers_);
    const BrandPrinterList record = record_;
    showKeloAlert(this, {.height = 162,
                         .titleKey = {QStringLiteral("settings.printer.list.clearQueueConfirmTitle")},
                         .contentKey = {QStringLiteral("settings.printer.list.clearQueueConfirmContent")}})
        .then(this, [rp, record](const DialogResult& r) {
            // Only the result 1 goes on; any other way of closing the alert changes nothing. The
            // operation carries no value, as the record alone names the printer.
            if (r == 1 && rp) rp->handlePrinterOperate(PrinterOperateType::clearQueue, {}, record);
        });
}

void PrinterCard::tapStatus() {
    const auto& tr = t().settings.printer.list;
    const bool enabled = record_.status != 0;
    QPointer<PrinterLsRp> rp(printers_);
    const BrandPrinterList record = record_;
    showKeloAlert(this, {.title = tr.toggleConfirmTitle(enabled ? tr.disable : tr.enable),
                         .height = 162,
                         .contentKey = {enabled ? u"settings.printer.list.disableDesc"_s
                                                : u"settings.printer.list.enableDesc"_s}})
        .then(this, [rp, record, enabled](const DialogResult& r) {
            // Sends the opposite of the state that the question was asked about, 0 for an enabled
            // printer and 1 for a disabled one, even if a refresh changed the row while the alert
            // was open.
            if (r == 1 && rp) rp->handlePrinterOperate(PrinterOperateType::status, qint64(enabled ? 0 : 1), record);
        });
}

void PrinterCard::tapConnect() {
    if (record_.isConnect.value_or(false)) return;
    KeloPrinterManager* manager = printers_ ? printers_->manager() : nullptr;
    // Left before the overlay goes up, since without a manager nothing would take it down.
    if (!manager) return;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().settings.printer.list.connecting);
    // The manager is the context object here and not the card, so hiding the overlay doesn't hang
    // on the card surviving the attempt. The result text isn't used; the link changes when a new
    // record reaches the card.
    manager->printerConnect(record_.deviceLocation, record_.ipAddress).then(manager, [](const QString&) {
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
    });
}

void PrinterCard::tapTest() {
    // One tester for each card at a time: further taps do nothing until the dialog's result
    // arrives and clears the flag.
    if (testOpen_) return;
    testOpen_ = true;
    QPointer<PrinterCard> self(this);
    KeloNavigator::showDialog(this, new PrinterConnTester(record_, printers_), {.barrierDismissible = true})
        .then(this, [self](const QVariant&) {
            if (self) self->testOpen_ = false;
        });
}

void PrinterCard::tapEdit() { handlePrinterEdit(this, printers_, record_); }

void PrinterCard::tapPrintSettings() {
    KeloNavigator::showDialog(this, new PrinterConfigEditor(record_.id, record_.name,
                                                            record_.type != 0 ? KeloPrinterType::tsc : KeloPrinterType::esc));
}

// ------------------------------------------------------------ list

PrinterList::PrinterList(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PrinterList"_s);
    const auto& tr = t().settings.printer.list;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 0);
    outer->setSpacing(12);
    add_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.addPrinter, .size = {110, 38}, .fontSize = 14}, this);
    add_->setObjectName(u"PrinterListAdd"_s);
    // The list state is read at the tap and not captured, because it is still null when the button
    // is connected. A tap before it is found does nothing.
    connect(add_, &KeloButton::tapped, this, [this] { handlePrinterAdd(this, printers_); });
    outer->addWidget(add_, 0, Qt::AlignLeft);
    // The empty view and the scroll area share the same room. The empty view is visible at first,
    // and sync shows one or the other from then on.
    empty_ = new KeloNoData({.text = tr.empty, .image = u"assets/images/order/empty.order.png"_s, .imageSize = {90, 100}}, this);
    empty_->setObjectName(u"PrinterListEmpty"_s);
    outer->addWidget(empty_, 1);
    scroll_ = printerScrollArea(this);
    scroll_->setObjectName(u"PrinterListScroll"_s);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 12);
    column_->setSpacing(12);
    noMore_ = keloLabel(tr.noMore, 14, 400, KeloColor::secondaryText, content);
    noMore_->setAlignment(Qt::AlignCenter);
    // This text and the stretch stay at the end of the column, as sync inserts the cards from
    // index 0. The stretch keeps a short list at the top.
    column_->addWidget(noMore_);
    column_->addStretch(1);
    scroll_->setWidget(content);
    outer->addWidget(scroll_, 1);
    scroll_->hide();
}

QList<PrinterCard*> PrinterList::cards() const {
    QList<PrinterCard*> out;
    // Goes through the order list because the hash that holds the cards has no order of its own.
    for (qint64 id : order_) out << cards_.value(id);
    return out;
}

void PrinterList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; once the state is found, later shows neither connect nor
    // fetch again. The lookup waits until here because the list is created without a parent and
    // has no surrounding scope yet in its constructor.
    if (printers_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    printers_ = scope->read(printerLsRpProvider);
    if (!printers_) return;
    // Connected before the fetch starts, so a change announced during that call isn't missed.
    connect(printers_, &Notifier::changed, this, &PrinterList::sync);
    // Opening the page loads the list again, as the engine holds it.
    printers_->fetch();
    // Shows the rows that the state already holds, without waiting for the fetch to bring new
    // ones.
    sync();
}

void PrinterList::sync() {
    if (!printers_) return;
    const QList<BrandPrinterList>& rows = printers_->state();
    QList<qint64> order;
    QHash<qint64, PrinterCard*> kept;
    for (const BrandPrinterList& row : rows) {
        // The first row with an id wins. Without this check a repeated id would find its card
        // already taken and create a second one that the hash then loses track of.
        if (kept.contains(row.id)) continue;
        // Taking the card out leaves in the old hash just those whose rows are gone. With cards 3
        // and 5 and rows 5 and 7, card 5 is reused, 7 is created and 3 is left over for deletion.
        PrinterCard* card = cards_.take(row.id);
        if (card) card->setRecord(row);
        else card = new PrinterCard(row, printers_, column_->parentWidget());
        kept.insert(row.id, card);
        order << row.id;
    }
    // Deleted later and not at once, so a card whose own handler led to this change isn't
    // destroyed while that handler still runs.
    for (PrinterCard* gone : std::as_const(cards_)) gone->deleteLater();
    cards_ = kept;
    // The cards in the list's order, then the end-of-list text.
    if (order != order_) {
        // All cards leave the layout before they go back in, so that the positions from 0 up are
        // right. When just the contents of rows changed, the order is equal and the layout isn't
        // touched.
        for (qint64 id : std::as_const(order)) column_->removeWidget(cards_.value(id));
        for (qsizetype i = 0; i < order.size(); ++i) column_->insertWidget(int(i), cards_.value(order[i]));
    }
    order_ = order;
    empty_->setVisible(order_.isEmpty());
    scroll_->setVisible(!order_.isEmpty());
}

// ------------------------------------------------------------ page

SettingsPrinterManage::SettingsPrinterManage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SettingsPrinterManage"_s);
    const auto& tr = t().settings.printer.manage;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(body);
    bar->setObjectName(u"PrinterManageBar"_s);
    bar->setFixedHeight(60);
    // A plain QWidget paints no background by itself; it needs this flag together with the palette
    // colour. The separator line below uses the same pair.
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, KeloColor::white);
    bar->setPalette(barPalette);
    auto* bh = new QHBoxLayout(bar);
    bh->setContentsMargins(0, 0, 0, 0);
    tabs_ = new KeloTabs({.options = {{tr.tabs.printer, u"printer"_s}, {tr.tabs.printTask, u"printTask"_s}, {tr.tabs.printLog, u"printLog"_s}},
                          .value = tab_,
                          .height = 60},
                         bar);
    tabs_->setObjectName(u"PrinterManageTabs"_s);
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) { chooseTab(v.toString()); });
    bh->addStretch(1);
    bh->addWidget(tabs_);
    bh->addStretch(1);
    column->addWidget(bar);
    auto* line = new QWidget(body);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, KeloColor::separator);
    line->setPalette(pal);
    column->addWidget(line);
    stack_ = new QStackedWidget(body);
    column->addWidget(stack_, 1);
    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::pageGrey);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/printer/manage"_s));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    // Comes last because it needs the tabs and the stack; the first content is made the same way
    // as later ones.
    chooseTab(tab_);
}

void SettingsPrinterManage::chooseTab(const QString& tab) {
    // Left to right as in the tab bar, and used for the direction of the slide: from "printLog" at
    // 2 to "printTask" at 1 runs in reverse, from "printer" at 0 to "printLog" runs forward. Keep
    // it in step with the bar's options.
    static const QStringList order{u"printer"_s, u"printTask"_s, u"printLog"_s};
    // Empty on the first call, when tab_ already has its starting value but nothing is on show.
    const QString before = content_ ? tab_ : QString();
    tab_ = tab;
    tabs_->setValue(tab);
    // A tab's content is made anew each time it is chosen.
    QWidget* next = nullptr;
    if (tab == u"printer") next = new PrinterList;
    else if (tab == u"printTask") next = new PrintTasks(false);
    else if (tab == u"printLog") next = new PrintTasks(true);
    if (!next) return;
    QWidget* old = content_;
    content_ = next;
    // The first content has nothing to replace, so it goes into the stack directly, without a
    // transition.
    if (!old) {
        stack_->addWidget(next);
        stack_->setCurrentWidget(next);
        return;
    }
    // The horizontal shared axis: a tab to the left of the one left slides in from the left.
    PanelTransition::replace(stack_, old, next, {.reverse = order.indexOf(tab) < order.indexOf(before)});
}

}  // namespace kelo

#include "moc_printer_manage.cpp"
