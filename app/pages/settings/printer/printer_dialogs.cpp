/*
 * Builds the small dialogs around one printer: a test print, a new name, the type and connection
 * of a printer to add, and the choice among found printers. The tester, the type selector and the
 * picker keep their state in fields and show it through one method (setStatus(), refresh() and
 * rebuild()), so a change of state has to pass through that method to be seen. The selector and
 * the picker hand their answer to KeloNavigator::pop() as a variant map, while the name editor
 * calls its callback first and then closes. The tester and the picker also place a hook in the
 * printer manager, reach it through guarded pointers and give it back. In the picker, data runs
 * from the manager through printerUpdater() and rebuild() to the rows, and a tap runs back through
 * toggle() to next().
 */
#include "pages/settings/printer/printer_dialogs.h"

#include "pages/settings/printer/printer_scroll.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QTransform>
#include <QVariantAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Loads a picture from the Qt resources and fits it into a square of the given size without
// distortion: a 200 by 100 picture asked for at 90 comes back as 90 by 45. A missing resource
// gives a null pixmap, which callers must be ready for.
QPixmap printerDialogPicture(const QString& path, int size) {
    QPixmap p(u":/"_s + path);
    if (p.isNull()) return {};
    return p.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void printerDialogToast(const QWidget* context, const QString& text) { KeloNavigator::showToast(context, text); }

}  // namespace

// ------------------------------------------------------------ connection tester

PrinterConnTester::PrinterConnTester(const BrandPrinterList& printer, PrinterLsRp* printers, QWidget* parent)
    : KeloDialogLayout(220, 220, nullptr, parent), printer_(printer), printers_(printers) {
    // The widgets are made before anything that reports a state, because setStatus() writes to the
    // header and the picture without checking them. The header can already ask for title() here,
    // since status_ starts as "loading" by its member initializer.
    setObjectName(u"PrinterConnTester"_s);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({.title = title(), .hideClose = true, .textAlign = Qt::AlignCenter}, body);
    column->addWidget(header_);
    column->addSpacing(15);
    picture_ = new QLabel(body);
    picture_->setObjectName(u"PrinterConnTesterPicture"_s);
    picture_->setFixedSize(90, 90);
    picture_->setAlignment(Qt::AlignCenter);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setChild(body);
    setPadding({});

    // One turn takes a second and repeats until setStatus() stops it, so the angle is 90 after 250
    // ms and 180 after 500 ms.
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        // A step that arrives in another state must not draw, or the spinner would cover the
        // success or fail picture.
        if (status_ != u"loading") return;
        const QPixmap base = printerDialogPicture(u"assets/images/common/loading.png"_s, 90);
        if (base.isNull()) return;
        // The turned copy keeps the size of the unturned picture, so the label's content does not
        // grow and shrink with the angle. It has to be filled first, because a new QPixmap has
        // undefined content.
        QPixmap turned(base.size());
        turned.fill(Qt::transparent);
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the middle before the rotation, and the picture is then drawn half
        // its size up and left of it. For a 90 by 90 picture that is a draw at -45, -45 around the
        // point 45, 45, so it turns on its own centre.
        p.translate(turned.width() / 2.0, turned.height() / 2.0);
        p.rotate(angle.toReal());
        p.drawPixmap(-base.width() / 2, -base.height() / 2, base);
        picture_->setPixmap(turned);
    });
    // Starting comes after picture_ is set, as the steps draw into it. The setStatus() call then
    // shows the unturned loading picture and its title, and printerTest() sends the request.
    spin_->start();
    setStatus(status_);
    printerTest();
    if (KeloPrinterManager* manager = printers_ ? printers_->manager() : nullptr) {
        // The handler outlives the dialog until a result or the next tester:
        // a late result only takes it out.
        QPointer<PrinterConnTester> self(this);
        QPointer<KeloPrinterManager> engine(manager);
        // The handler ends by taking itself out, so it serves one result. Both captures are
        // guarded because the dialog may be closed, or the manager gone, by the time the result
        // comes.
        manager->injectFnForConnTestSet([self, engine](const PrintResponse& response) {
            if (self) self->testStatusChange(response);
            if (engine) engine->injectFnForConnTestRollback();
        });
    }
}

PrinterConnTester::~PrinterConnTester() = default;

// Any status other than "success" and "fail" reads as loading, in line with the three values
// setStatus() is called with here.
QString PrinterConnTester::title() const {
    const auto& tr = t().settings.printer.selectors.connTester;
    if (status_ == u"success") return tr.success;
    if (status_ == u"fail") return tr.fail;
    return tr.loading;
}

// The one place where the state changes, so that title, picture and spinner agree. It may be
// called again after a final state: a test marked "fail" by a refused request still turns to
// "success" if a printed result follows, and stopping a stopped animation does nothing.
void PrinterConnTester::setStatus(const QString& status) {
    status_ = status;
    header_->setTitle(title());
    if (status_ == u"loading") {
        picture_->setPixmap(printerDialogPicture(u"assets/images/common/loading.png"_s, 90));
        return;
    }
    spin_->stop();
    // Only "fail" picks the fail picture; every other status that gets this far picks the success
    // one. A new status value would therefore need its own case here.
    picture_->setPixmap(printerDialogPicture(
        u"assets/images/settings/conn."_s + (status_ == u"fail" ? u"fail"_s : u"success"_s) + u".png"_s, 90));
}

// Sends the test request at most once per dialog, guarded by started_. The reply can only lead to
// "fail" or to a toast: an accepted request leaves the state at "loading", because success is
// reported by the engine through testStatusChange().
void PrinterConnTester::printerTest() {
    if (started_) return;
    started_ = true;
    BrandPrinterPrintTest req;
    // Without a manager the request still goes out, with an empty equipment number; without the
    // printers state the store id is 0.
    KeloPrinterManager* manager = printers_ ? printers_->manager() : nullptr;
    req.equipmentNo = manager ? manager->cashierEquipmentId() : QString();
    req.ipAddress = printer_.ipAddress;
    req.paperType = printer_.paperType;
    req.storeId = printers_ ? printers_->storeId() : 0;
    req.type = printer_.type;
    req.deviceLocation = printer_.deviceLocation;
    KeloPrinterApi().printerTest(req).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
        // The handler stays: a result that still comes sets the state again.
        if (r.refusal()) setStatus(u"fail"_s);
        // A lost answer may have sent the test: its print, should it come, says so.
        if (r.unknown()) KeloNavigator::showToast(this, t().settings.printer.testUnknown);
    });
}

// Every code other than the success code counts as a failure, so an unfamiliar code can never show
// as a finished print.
void PrinterConnTester::testStatusChange(const PrintResponse& response) {
    setStatus(response.code == QLatin1StringView(kPrintSuccess) ? u"success"_s : u"fail"_s);
}

// ------------------------------------------------------------ name editor

PrinterNameEditor::PrinterNameEditor(const QString& name, std::function<void(const QString&)> onSave, QWidget* parent)
    : KeloAlertCustom(
          {.height = 192, .width = 586, .titleKey = {QStringLiteral("settings.printer.selectors.nameEditor.title")}},
          {.onConfirm = [this] { confirm(); }}, parent),
      name_(name),
      onSave_(std::move(onSave)) {
    // The confirm callback given to the base class captures this before the members are built.
    // That works because the callback does not touch them until confirm is pressed.
    setObjectName(u"PrinterNameEditor"_s);
    input_ = new KeloFormInput({.value = name, .size = {400, 50}, .maxLength = 20, .showCounter = true});
    input_->setObjectName(u"PrinterNameEditorInput"_s);
    // name_ follows each edit and starts as the name passed in, so confirming without typing saves
    // the old name again.
    connect(input_, &KeloFormInput::changed, this, [this](const QString& text) { name_ = text; });
    auto* row = new KeloFormItem({.label = t().settings.printer.selectors.nameEditor.nameLabel,
                                  .required = true,
                                  .width = 526,
                                  .height = 50,
                                  .labelWidth = 102,
                                  .margin = QMargins()},
                                 input_);
    setContentWidget(row);
}

// An empty name shows a toast and leaves the dialog open with nothing saved. Otherwise the
// callback runs before the dialog is popped, so it still finds the dialog in place.
void PrinterNameEditor::confirm() {
    if (name_.isEmpty()) return printerDialogToast(this, t().settings.printer.selectors.nameEditor.nameRequired);
    // The check matters because calling an empty std::function throws.
    if (onSave_) onSave_(name_);
    KeloNavigator::pop(this, 1);
}

// ------------------------------------------------------------ type selector

namespace {

// One card of the type selector: the icon tile, the title and the description.
class PrinterTypeCard : public KeloTapArea {
public:
    PrinterTypeCard(KeloGlyph icon, const QString& title, const QString& description, QWidget* parent)
        : KeloTapArea(parent) {
        // Four cards of a row fill the dialog's 740 with 12 between them.
        setFixedSize(176, 168);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 20, 8, 12);
        column->setSpacing(0);
        auto* tile = new QWidget(this);
        tile->setFixedSize(70, 70);
        // The tile lets mouse events through, so a tap on the icon counts as a tap on the card.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(new KeloIconView(icon, 42, KeloColor::white, tile), 0, Qt::AlignCenter);
        // Kept because the tile has no paint code of its own: the card fills the coloured square
        // behind it from the tile's geometry.
        tile_ = tile;
        column->addWidget(tile, 0, Qt::AlignHCenter);
        column->addSpacing(16);
        auto* name = keloLabel(title, 14, 700, KeloColor::text, this);
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        column->addSpacing(4);
        auto* desc = keloLabel(description, 12, 400, KeloColor::secondaryText, this);
        desc->setAlignment(Qt::AlignCenter);
        desc->setWordWrap(true);
        column->addWidget(desc);
        column->addStretch(1);
    }
    // Only marks the card and asks for a repaint; that the other cards of the group go out is the
    // work of PrinterTypeSelector::refresh().
    void setSelected(bool on) {
        selected_ = on;
        update();
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected_ ? KeloColor::accent : KeloColor::fieldBorder, 1));
        p.setBrush(selected_ ? KeloColor::accentLight : KeloColor::white);
        // The half pixel inset puts the 1 wide pen on pixel centres, which keeps the border sharp
        // and inside the widget: on the 176 by 168 card the outline is 175 by 167, starting at
        // 0.5, 0.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Drawn here, in the parent, so the fill lies below the icon: Qt paints child widgets
        // after their parent.
        KeloTheme::fillRounded(p, QRectF(tile_->geometry()), 10, KeloColor::accent);
    }

private:
    QWidget* tile_;
    bool selected_ = false;
};

}  // namespace

PrinterTypeSelector::PrinterTypeSelector(QWidget* parent) : KeloDialogLayout(780, 562, nullptr, parent) {
    setObjectName(u"PrinterTypeSelector"_s);
    const auto& tr = t().settings.printer.editor.typeSelector;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.title}, body));
    // Adds one titled row of cards. The reference captures are fine because the lambda is only
    // called inside this constructor; what must live longer is copied in the tap handler below.
    auto section = [&](const QString& title, const QList<std::tuple<QString, KeloGlyph, QString, QString>>& cards,
                       const std::function<void(int)>& onTap) {
        auto* label = keloLabel(title, 14, 600, KeloColor::text, body);
        column->addWidget(label);
        column->addSpacing(12);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        for (int i = 0; i < cards.size(); ++i) {
            const auto& [name, icon, cardTitle, desc] = cards[i];
            auto* card = new PrinterTypeCard(icon, cardTitle, desc, body);
            card->setObjectName(name);
            // onTap is captured by value, since the parameter refers to a temporary that is gone
            // once section() returns. The index is the card's place within its own row, not in
            // cards_, and so starts at 0 again for the connection cards.
            connect(card, &KeloTapArea::tapped, this, [onTap, i] { onTap(i); });
            cards_ << card;
            row->addWidget(card);
        }
        row->addStretch(1);
        column->addLayout(row);
        column->addSpacing(20);
    };
    column->addSpacing(4);
    section(tr.printerType,
            {{u"typeReceipt"_s, KeloIcon::prtTicket, tr.receiptPrinter, tr.receiptPrinterDesc},
             {u"typeLabel"_s, KeloIcon::prtLabel, tr.labelPrinter, tr.labelPrinterDesc}},
            [this](int i) { choosePrinterType(i == 0 ? KeloPrinterType::esc : KeloPrinterType::tsc); });
    section(tr.connectionType,
            {{u"locationOnline"_s, KeloIcon::online, tr.cloudPrinter, tr.cloudPrinterDesc},
             {u"locationBt"_s, KeloIcon::blt, tr.bluetoothPrinter, tr.bluetoothPrinterDesc},
             {u"locationNet"_s, KeloIcon::net, tr.lanPrinter, tr.lanPrinterDesc},
             {u"locationUsb"_s, KeloIcon::usb, tr.usbPrinter, tr.usbPrinterDesc}},
            [this](int i) {
                // The order must match the cards listed above, as the tapped card's index selects
                // the entry: the third card, locationNet, has index 2 and gives net. A card added
                // or moved there needs the same change here.
                static constexpr KeloPrinterDeviceLocation kinds[] = {
                    KeloPrinterDeviceLocation::online, KeloPrinterDeviceLocation::bt, KeloPrinterDeviceLocation::net,
                    KeloPrinterDeviceLocation::usb};
                chooseDeviceLocation(kinds[i]);
            });
    column->addStretch(1);
    // The callback captures this and reads both choices when pressed, so it returns the latest
    // ones and not the defaults of the moment the footer was made.
    footer_ = new KeloDialogFooter(
        {.onConfirm = [this] { KeloNavigator::pop(this, result(deviceLocation_, printerType_)); },
         .confirmText = tr.nextStep},
        body);
    column->addWidget(footer_);
    setChild(body);
    // Marks the default choices; it must come after both sections, because it finds the cards by
    // name in cards_.
    refresh();
}

QVariantMap PrinterTypeSelector::result(KeloPrinterDeviceLocation location, KeloPrinterType type) {
    return {{u"deviceLocation"_s, KeloPrinterLocType::code(location)},
            {u"printerType"_s, type == KeloPrinterType::tsc ? 1 : 0}};
}

// Finds a card by its object name, which makes those names part of the logic: renaming a card in
// the constructor but not in refresh() would leave it unmarked, without an error. An unknown name
// gives nullptr.
KeloTapArea* PrinterTypeSelector::card(const QString& name) const {
    for (KeloTapArea* c : cards_)
        if (c->objectName() == name) return c;
    return nullptr;
}

void PrinterTypeSelector::choosePrinterType(KeloPrinterType type) {
    printerType_ = type;
    refresh();
}

void PrinterTypeSelector::chooseDeviceLocation(KeloPrinterDeviceLocation location) {
    deviceLocation_ = location;
    refresh();
}

// Sets all cards from the two fields on each call, so the former choice loses its mark in the same
// pass in which the new one gets it. The cast to PrinterTypeCard holds because section() puts
// nothing else into cards_.
void PrinterTypeSelector::refresh() {
    auto set = [this](const QString& name, bool on) {
        if (auto* c = static_cast<PrinterTypeCard*>(card(name))) c->setSelected(on);
    };
    set(u"typeReceipt"_s, printerType_ == KeloPrinterType::esc);
    set(u"typeLabel"_s, printerType_ == KeloPrinterType::tsc);
    set(u"locationOnline"_s, deviceLocation_ == KeloPrinterDeviceLocation::online);
    set(u"locationBt"_s, deviceLocation_ == KeloPrinterDeviceLocation::bt);
    set(u"locationNet"_s, deviceLocation_ == KeloPrinterDeviceLocation::net);
    set(u"locationUsb"_s, deviceLocation_ == KeloPrinterDeviceLocation::usb);
}

// ------------------------------------------------------------ pickers

QVariant PrinterSelectedRes::toVariant() const {
    return QVariantMap{{u"printerName"_s, printerName}, {u"identifier"_s, identifier}};
}

// Tells "no answer" from "no printer chosen". A value that is not a map, or has no "identifier"
// key, gives nullopt, whereas the map sent by addManually() has the key with an empty text and
// gives a result with both texts empty. Callers have to check for that empty identifier
// separately.
std::optional<PrinterSelectedRes> PrinterSelectedRes::fromVariant(const QVariant& v) {
    if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap m = v.toMap();
    if (!m.contains(u"identifier"_s)) return std::nullopt;
    return PrinterSelectedRes{m.value(u"printerName"_s).toString(), m.value(u"identifier"_s).toString()};
}

namespace {

// One found printer: the round box and the row's text, 76 high over a divider.
class PrinterPickerRow : public KeloTapArea {
public:
    PrinterPickerRow(const QString& main, const QString& detail, bool ticked, QWidget* parent) : KeloTapArea(parent) {
        setFixedHeight(76);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 20, 0);
        row->setSpacing(12);
        // Read-only, so the box does not flip by itself: a tap goes to the row, and the tick comes
        // back through setTicked() once the picker has recorded the choice.
        box_ = new KeloCheckBox2({.checked = ticked, .readOnly = true}, this);
        row->addWidget(box_);
        auto* text = new KeloElidedLabel(main, KeloTheme::font(14), KeloColor::text, this);
        text->setProperty("keloElides", true);
        // Only one label takes the spare width: the main text when it stands alone, otherwise the
        // detail after it.
        row->addWidget(text, detail.isEmpty() ? 1 : 0);
        if (!detail.isEmpty()) {
            auto* small = new KeloElidedLabel(detail, KeloTheme::font(12), KeloColor::secondaryText, this);
            small->setProperty("keloElides", true);
            row->addWidget(small, 1);
        }
        ticked_ = ticked;
    }
    bool ticked() const { return ticked_; }
    void setTicked(bool ticked) {
        if (ticked == ticked_) return;
        ticked_ = ticked;
        box_->setChecked(ticked);
    }
    // What the row stands for: its printer's identifier.
    QString identifier;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(20, height() - 1, width() - 40, 1), KeloColor::separator);
    }

private:
    KeloCheckBox2* box_;
    bool ticked_;
};

QString printerPickerTitle(KeloPrinterDeviceLocation kind) {
    const auto& tr = t().settings.printer.selectors;
    switch (kind) {
    case KeloPrinterDeviceLocation::usb: return tr.usb.title;
    case KeloPrinterDeviceLocation::bt: return tr.bluetooth.title;
    default: return tr.net.title;
    }
}

}  // namespace

PrinterPicker::PrinterPicker(KeloPrinterDeviceLocation kind, PrinterLsRp* printers, QWidget* parent)
    : KeloDialogLayout(691, 404, nullptr, parent), kind_(kind), state_(printers) {
    setObjectName(u"PrinterPicker"_s);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Online has no title of its own here and would get the network one through the default case.
    column->addWidget(new KeloDialogHeader({.title = printerPickerTitle(kind)}, body));
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { next(); }, .confirmText = t().settings.printer.selectors.common.nextStep}, body);
    auto* leading = new QWidget(footer_);
    auto* lead = new QHBoxLayout(leading);
    lead->setContentsMargins(0, 0, 24, 0);
    lead->setSpacing(16);
    auto* scan = new KeloTapArea(leading);
    scan->setObjectName(u"PrinterPickerRescan"_s);
    auto* scanRow = new QHBoxLayout(scan);
    scanRow->setContentsMargins(0, 0, 0, 0);
    scanRow->setSpacing(4);
    count_ = keloLabel(QString(), 14, 400, KeloColor::message, scan);
    // The labels let the mouse through, so a tap on the words reaches the tap area around them.
    count_->setAttribute(Qt::WA_TransparentForMouseEvents);
    scanRow->addWidget(count_);
    auto* again = keloLabel(t().settings.printer.selectors.common.rescan.trimmed(), 14, 400, KeloColor::accent, scan);
    again->setAttribute(Qt::WA_TransparentForMouseEvents);
    scanRow->addWidget(again);
    scan->setMinimumHeight(44);
    connect(scan, &KeloTapArea::tapped, this, &PrinterPicker::rescan);
    lead->addWidget(scan);
    // Only the network picker offers manual entry; the other kinds get just the stretch.
    if (kind_ == KeloPrinterDeviceLocation::net) {
        auto* manual = new KeloTapArea(leading);
        manual->setObjectName(u"PrinterPickerManual"_s);
        manual->setMinimumHeight(44);
        auto* m = new QHBoxLayout(manual);
        m->setContentsMargins(0, 0, 0, 0);
        auto* text = keloLabel(t().settings.printer.selectors.net.manualAdd, 14, 400, KeloColor::accent, manual);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m->addWidget(text);
        connect(manual, &KeloTapArea::tapped, this, &PrinterPicker::addManually);
        lead->addStretch(1);
        lead->addWidget(manual);
    } else {
        lead->addStretch(1);
    }
    footer_->setLeading(leading);
    column->addWidget(footer_);
    setChild(body);
    // Opening shows what the engine has found so far; it scans nothing.
    if (KeloPrinterManager* manager = state_ ? state_->manager() : nullptr) {
        QPointer<PrinterPicker> self(this);
        manager->setInstanceListener([self] {
            if (self) self->printerUpdater();
        });
        // Remembers that the hook is in place, so rollback() does not undo one that this picker
        // never set.
        hooked_ = true;
    }
    // The first fill runs last, because rebuild() writes to count_ and body_, which must exist by
    // then.
    printerUpdater();
}

PrinterPicker::~PrinterPicker() { rollback(); }

// Gives the engine's hook back once: the flag is cleared first, so a repeated call does nothing.
// The manager is looked up again, since it may have gone while the dialog was open.
void PrinterPicker::rollback() {
    if (!hooked_) return;
    hooked_ = false;
    if (KeloPrinterManager* manager = state_ ? state_->manager() : nullptr) manager->injectFnRollback();
}

// Replaces the whole found list by what the manager holds now, or by an empty list without a
// manager. The choice survives this because it is kept as an identifier and not as a row number.
void PrinterPicker::printerUpdater() {
    KeloPrinterManager* manager = state_ ? state_->manager() : nullptr;
    found_ = manager ? manager->printerInstanceLsGet(KeloPrinterLocType::code(kind_)) : QList<KeloPrinterInstance>{};
    rebuild();
}

QString PrinterPicker::countText() const {
    return t().settings.printer.selectors.common.foundCount(qint64(found_.size()));
}

// For Bluetooth the text depends on the adapter: with power on it says that no printer was found,
// with power off or no manager it asks to check Bluetooth.
QString PrinterPicker::emptyText() const {
    const auto& tr = t().settings.printer.selectors;
    if (kind_ != KeloPrinterDeviceLocation::bt) return kind_ == KeloPrinterDeviceLocation::usb ? tr.usb.empty : tr.net.empty;
    KeloPrinterManager* manager = state_ ? state_->manager() : nullptr;
    return manager && manager->bluetoothPower() ? tr.bluetooth.emptyNoPrinter : tr.bluetooth.emptyCheckBluetooth;
}

// Builds the text of a row, and an empty one for an index out of range. rebuild() takes the USB
// and Bluetooth texts apart at the two spaces before the first "<", so that separator must stay
// the same in both places.
QString PrinterPicker::rowText(int row) const {
    if (row < 0 || row >= found_.size()) return {};
    const KeloPrinterInstance& p = found_[row];
    switch (kind_) {
    case KeloPrinterDeviceLocation::usb:
        return (p.byDriver ? t().settings.printer.list.driverPrefix : QString()) + p.printerName + u"  <"_s +
               p.usbDevicePath + u"> <"_s + p.identifier + u'>';
    case KeloPrinterDeviceLocation::bt: return p.printerName + u"  <"_s + p.identifier + u'>';
    default: return p.identifier;
    }
}

// The placeholder and the scrolling list are made once; a printer found or
// a tick shows in them: rows are keyed by what they show, a kept row only
// sets its tick, so the list's scroll and a press on a row survive a find.
void PrinterPicker::rebuild() {
    count_->setText(countText());
    if (!empty_) {
        empty_ = new KeloNoData({.text = emptyText()});
        body_->addWidget(empty_, 1);
        list_ = printerScrollArea();
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addStretch(1);
        list_->setWidget(rows);
        body_->addWidget(list_, 1);
        rowKeys_ = new KeloKeyedChildren(column, this);
    }
    empty_->setVisible(found_.isEmpty());
    list_->setVisible(!found_.isEmpty());
    if (found_.isEmpty()) static_cast<KeloNoData*>(empty_)->setText(emptyText());
    QStringList keys;
    // The tick is not part of the key. A tap therefore keeps its row, which matters because
    // toggle() runs rebuild() while that row is still handling the tap; a changed name or path
    // gives a new key and a new row.
    for (int i = 0; i < found_.size(); ++i) keys << found_[i].identifier + u'|' + rowText(i);
    QWidget* rows = list_->widget();
    rowKeys_->update(
        keys,
        [this, rows](int i) -> QWidget* {
            QString main = rowText(i);
            QString detail;
            if (kind_ != KeloPrinterDeviceLocation::net) {
                // Splits "Front  <usb1> <A7>" at index 5: main becomes "Front", and the detail
                // starts at index 7 as "<usb1> <A7>", without the two spaces. Network rows have a
                // bare identifier and are not split.
                const qsizetype cut = main.indexOf(u"  <"_s);
                detail = main.mid(cut + 2);
                main = main.left(cut);
            }
            auto* row = new PrinterPickerRow(main, detail, found_[i].identifier == selectedIdentifier_, rows);
            row->setObjectName(u"PrinterPickerRow"_s);
            row->identifier = found_[i].identifier;
            // The row finds its printer by identifier when tapped (it may have moved).
            connect(row, &KeloTapArea::tapped, this, [this, row] {
                for (int at = 0; at < found_.size(); ++at)
                    if (found_[at].identifier == row->identifier) return toggle(at, !row->ticked());
            });
            return row;
        },
        [this](QWidget* w, int i) { static_cast<PrinterPickerRow*>(w)->setTicked(found_[i].identifier == selectedIdentifier_); });
    // Refilled after every update, as rows may have been made, moved or dropped, and an old
    // pointer could refer to a row that is gone.
    rowViews_.clear();
    for (QWidget* w : rowKeys_->children()) rowViews_ << static_cast<KeloTapArea*>(w);
}

// Holds a single choice: ticking a row replaces the former one, and rebuild() then unticks the
// rest. Passing false clears the choice whichever row is named; the rows themselves only ask for
// that when they are ticked. An index out of range is ignored.
void PrinterPicker::toggle(int row, bool on) {
    if (row < 0 || row >= found_.size()) return;
    selectedIdentifier_ = on ? found_[row].identifier : QString();
    selectedName_ = on ? found_[row].printerName : QString();
    rebuild();
}

void PrinterPicker::rescan() {
    // The engine fills the list through the hook as it finds printers.
    if (KeloPrinterManager* manager = state_ ? state_->manager() : nullptr) manager->printerInstanceScan();
}

void PrinterPicker::addManually() { KeloNavigator::pop(this, PrinterSelectedRes{}.toVariant()); }

// Needs a chosen printer, else it shows a toast and stays open. A network printer closes the
// picker at once, with the identifier used as its name too; USB and Bluetooth have to connect
// first.
void PrinterPicker::next() {
    if (selectedIdentifier_.isEmpty())
        return printerDialogToast(this, t().settings.printer.selectors.common.selectPrinter);
    if (kind_ == KeloPrinterDeviceLocation::net)
        return KeloNavigator::pop(this, PrinterSelectedRes{selectedIdentifier_, selectedIdentifier_}.toVariant());
    KeloPrinterManager* manager = state_ ? state_->manager() : nullptr;
    if (!manager) return;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(t().common.pleaseWait);
    // Copied before the connect starts, so the result is the printer that was asked for even if
    // the choice changes or the picker closes in the meantime.
    const PrinterSelectedRes picked{selectedName_, selectedIdentifier_};
    const bool bluetooth = kind_ == KeloPrinterDeviceLocation::bt;
    QPointer<PrinterPicker> self(this);
    // The manager is the context and the picker is only reached through self, so the loading
    // display is taken away even if the picker has been closed while connecting.
    manager->printerConnect(KeloPrinterLocType::code(kind_), picked.identifier)
        .then(manager, [self, picked, bluetooth](const QString& reply) {
            Navigator* nav = Global::navigator();
            // A reply fails when it contains "401", except over Bluetooth when it also contains
            // "connect success". So "401 refused" fails for both kinds, "401 connect success"
            // passes for Bluetooth only, and a reply without "401" passes for both.
            const bool ok = !reply.contains(u"401"_s) || (bluetooth && reply.contains(u"connect success"_s));
            if (nav) nav->hideLoading();
            if (!ok) {
                // The engine's reply says why; the picker stays with its choice.
                if (nav) nav->showToast(reply);
                return;
            }
            if (self) KeloNavigator::pop(self, picked.toVariant());
        });
}

}  // namespace kelo

#include "moc_printer_dialogs.cpp"
