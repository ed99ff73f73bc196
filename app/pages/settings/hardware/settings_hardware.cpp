/*
 * Builds the hardware settings page from the stored weighing and card reader settings, and opens
 * the dialogs that change them. The first show that finds a ProviderScope subscribes the page to
 * its notifiers; from then on their changed signal or a change of texts runs rebuild, which makes
 * a new row list and hands it to showRows. Device and port dialogs write to the settings notifier
 * and do not touch the rows, which follow from its signal. The dialogs work on display text, so a
 * device code is turned into a name on the way in and back into a code on confirm.
 */
#include "pages/settings/hardware/settings_hardware.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_notifiers.h"
#include "pages/settings/widgets/settings_cards.h"
#include "pages/settlement/flow/ic_card_reader_server.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "services/weighing/weighing_scale.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Runs parallel to deviceNames(): the code at an index belongs to the name at the same index, so
// both must be extended or reordered together. The code for none has to stay first, since
// deviceName falls back to index 0.
const QList<int> kDeviceCodes{-1, 1, 2, 3};

// A function rather than a constant, so that the names are in the language in use at the time of
// the call.
QStringList deviceNames() {
    const auto& w = t().settings.hardware.weighing;
    return {w.none, w.os2Scale, w.dahuaScale, w.qihuaScale};
}

// The kinds the scale readers serve beyond those the page offers keep their
// own names: 4 the Sunmi scale of the host's scale service, 5 a serial scale
// read by the generic reader. Any other stored code has none and reads as
// none, which is what the readers do with it.
QString deviceName(int code) {
    // Code 2 sits at index 2 and gives the Dahua name. Code 9 is not in the list, so indexOf gives
    // -1, the index becomes 0 and the name is that of none.
    const auto& w = t().settings.hardware.weighing;
    if (code == 4) return w.sunmiScale;
    if (code == 5) return w.serialScale;
    const int index = int(kDeviceCodes.indexOf(code));
    return deviceNames().value(index < 0 ? 0 : index);
}

// A weighing row: the value, 10 apart the grey arrow; the whole row taps.
// A row that opens a chooser: the label, the value and an arrow; its label
// and value are set by setTapRow.
QWidget* tapRow(std::function<void()> onTap, QWidget* parent) {
    // The row starts without texts. The object names set here are what setTapRow, rowLabels and
    // rowValue search by, so renaming one means changing those too.
    auto* tap = new KeloTapArea(parent);
    tap->setObjectName(u"HardwareRow"_s);
    tap->setCursor(Qt::PointingHandCursor);
    auto* tl = new QVBoxLayout(tap);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QLabel* value = keloLabel({}, 14, 400, KeloColor::text, trailing);
    value->setObjectName(u"HardwareRowValue"_s);
    row->addWidget(value);
    row->addWidget(settingsArrow(trailing), 0, Qt::AlignVCenter);
    tl->addWidget(new SettingsCardItem({.trailing = trailing}, tap));
    // With the row itself as context, the connection ends when the row is destroyed.
    QObject::connect(tap, &KeloTapArea::tapped, tap, std::move(onTap));
    return tap;
}

// Expects a widget made by tapRow, since neither lookup is checked for null. The texts are also
// kept as properties, which rowLabels and rowValue read back without having to search the card's
// inner labels.
void setTapRow(QWidget* tap, const QString& label, const QString& value) {
    tap->setProperty("rowLabel", label);
    tap->setProperty("rowValue", value);
    tap->findChild<SettingsCardItem*>()->setLabel(label);
    tap->findChild<QLabel*>(u"HardwareRowValue"_s)->setText(value);
}

}  // namespace

// Choices and current value are compared as plain text. A current value that is not among the
// choices leaves all circles unmarked but is still held in value_, so confirming without a tap
// reports it unchanged. With an empty list there are no rows, and confirm still reports the
// current value.
DialogPortsEditor::DialogPortsEditor(const QString& title, const QStringList& choices, const QString& current,
                                     std::function<void(const QString&)> onChange, QWidget* parent)
    : QWidget(parent), choices_(choices), value_(current), onChange_(std::move(onChange)) {
    setObjectName(u"DialogPortsEditor"_s);
    setFixedSize(500, 450);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title, .fontSize = 16}, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are hidden, so a list taller than the dialog is moved by the touch
    // scrolling installed below.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* lc = new QVBoxLayout(list);
    lc->setContentsMargins(20, 0, 20, 0);
    lc->setSpacing(0);
    for (const QString& choice : choices_) {
        auto* row = new KeloTapArea(list);
        row->setObjectName(u"PortChoice"_s);
        row->setFixedHeight(60);
        row->setCursor(Qt::PointingHandCursor);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(12);
        auto* mark = new KeloRadioCircle(choice == value_, std::nullopt, row);
        // Marks are appended in the order of choices_, because choose() pairs the two lists by
        // index.
        marks_.append(mark);
        rl->addWidget(mark);
        rl->addWidget(keloLabel(choice, 14, 400, KeloColor::text, row), 1);
        // The choice is captured by value, since the loop's reference would not outlive the
        // constructor.
        connect(row, &KeloTapArea::tapped, this, [this, choice] { choose(choice); });
        lc->addWidget(row);
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading its
    // rows out.
    lc->addStretch(1);
    scroll->setWidget(list);
    keloTouchScroll(scroll);
    column->addWidget(scroll, 1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));
}

// Goes through all the marks, so the one chosen before is cleared in the same pass. Nothing is
// reported to the caller until confirm().
void DialogPortsEditor::choose(const QString& value) {
    value_ = value;
    for (int i = 0; i < marks_.size(); ++i) marks_[i]->setSelected(choices_[i] == value_);
}

// The callback runs while the dialog is still open, and the pop comes last because the dialog may
// not outlive it. The callback is also called when the value has not changed.
void DialogPortsEditor::confirm() {
    if (onChange_) onChange_(value_);
    KeloNavigator::pop(this, true);
}

// Draws the white rounded panel behind the header, the list and the footer.
void DialogPortsEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()), KeloMetric::dialogRadius, KeloMetric::dialogRadius);
}

SettingsHardware::SettingsHardware(QWidget* parent) : SettingsScrollPage(parent) { setObjectName(u"SettingsHardware"_s); }

SettingsHardware::~SettingsHardware() = default;

// Show events can come many times, so started_ keeps the signals from being connected twice. It is
// set only once a scope is found, which means a show without one is tried again at the next.
void SettingsHardware::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    started_ = true;
    // Held in a member so that the barcode scale row can read the number of scales at each
    // rebuild.
    scales_ = BarcodeScaleLsRp::acquire(scope);
    connect(scales_.get(), &Notifier::changed, this, &SettingsHardware::rebuild);
    connect(scope->read(weighingSettingsRpProvider), &Notifier::changed, this, &SettingsHardware::rebuild);
    connect(scope->read(icCardReaderSettingsRpProvider), &Notifier::changed, this, &SettingsHardware::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Can run at any time after the first show, so the scope is looked up anew and a missing one
// leaves the rows as they are.
void SettingsHardware::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QList<SettingsRow> rows = weighingSetting(*scope);
    // The spacer between the two sections has nothing to refresh, so its update function is left
    // empty.
    rows.append({u"gap"_s, [this] {
                     auto* gap = new QWidget(content());
                     gap->setFixedHeight(30);
                     return gap;
                 }, {}});
    rows.append(icCardReaderSetting(*scope));
    showRows(t().settings.hardware.headline, rows);
}

// Each row has a key, a function that creates its widget and one that fills in the current texts.
// Keys need to differ between rows, as they tell one row from another.
QList<SettingsRow> SettingsHardware::weighingSetting(ProviderScope& scope) {
    const auto& tr = t().settings.hardware;
    const WeighingSettings weighing = scope.read(weighingSettingsRpProvider)->state();
    QList<SettingsRow> rows;
    // The inner functions copy label, value and onTap because they are kept in the row list after
    // this call returns; only the outer lambda may hold references. The tap handlers capture no
    // settings and read them when tapped, so an older row cannot open a dialog with outdated
    // values.
    const auto chooser = [&](const QString& key, const QString& label, const QString& value, std::function<void()> onTap) {
        rows.append({key, [this, onTap] { return tapRow(onTap, content()); },
                     [label, value](QWidget* w) { setTapRow(w, label, value); }});
    };
    rows.append(titleRow(u"weighing"_s, tr.weighing.sectionTitle));
    chooser(u"device"_s, tr.weighing.deviceLabel, deviceName(weighing.weightDevice), [this] { chooseDevice(); });
    // With no ports known there is nothing to choose from, so the row is left out. It comes back
    // at a later rebuild once the list has entries.
    if (!weighing.ports.isEmpty())
        chooser(u"port"_s, tr.weighing.serialPortLabel, weighing.weightPort, [this] { choosePort(); });
    // Shows how many barcode scales there are, or 0 while scales_ is not yet set. Its tap leads to
    // a page of its own instead of a dialog.
    chooser(u"barcodeScale"_s, tr.weighing.barcodeScale, QString::number(scales_ ? scales_->state().size() : 0), [] {
        if (Navigator* nav = Global::navigator()) nav->pushNamed(u"/hardware/barcode-scale"_s);
    });
    return rows;
}

QList<SettingsRow> SettingsHardware::icCardReaderSetting(ProviderScope& scope) {
    const auto& tr = t().settings.hardware;
    const IcCardReaderSettings reader = scope.read(icCardReaderSettingsRpProvider)->state();
    QList<SettingsRow> rows;
    rows.append(titleRow(u"icCardReader"_s, tr.icCardReader.sectionTitle));
    const SettingsPicker::Options options{{0, tr.icCardReader.disallowManualCardNo},
                                          {1, tr.icCardReader.allowManualCardNo}};
    // Finds the text for the stored type: 1 gives the text that allows manual card numbers. A
    // value outside 0 and 1 matches nothing and leaves the label empty.
    QString label;
    for (const auto& [v, text] : options)
        if (v.toLongLong() == reader.keyboardInputType) label = text;
    // A QPointer, because the picker's callback may run after the notifier is gone; the choice is
    // then dropped.
    QPointer<IcCardReaderSettingsRp> rp(scope.read(icCardReaderSettingsRpProvider));
    rows.append({u"keyboardInput"_s,
                 [this, rp] {
                     auto* picker = new SettingsPicker({}, {}, {},
                                                       [rp](const QVariant& v) {
                                                           if (rp) rp->set(v.toLongLong());
                                                       },
                                                       200, content());
                     return new SettingsCardItem({.trailing = picker, .divider = false}, content());
                 },
                 [name = tr.icCardReader.keyboardInputSecurity, value = reader.keyboardInputType, label,
                  options](QWidget* w) {
                     // The casts are unchecked and rely on getting the very widget the create
                     // function above returns, a SettingsCardItem with a SettingsPicker as
                     // trailing. Changing one function means changing the other.
                     auto* item = static_cast<SettingsCardItem*>(w);
                     item->setLabel(name);
                     static_cast<SettingsPicker*>(item->trailing())->setChoices(value, label, options);
                 }});
    return rows;
}

QStringList SettingsHardware::rowLabels() const {
    QStringList out;
    // In the column's order: a row that came later may stand above others.
    const QLayout* col = this->content()->layout();
    // Spacers, titles and the card reader row have other object names or no widget, so they are
    // skipped and only rows made by tapRow are listed.
    for (int i = 0; i < col->count(); ++i)
        if (const QWidget* w = col->itemAt(i)->widget(); w && w->objectName() == u"HardwareRow"_s)
            out.append(w->property("rowLabel").toString());
    return out;
}

// Gives the value of the first row found with this label, or a null string when none has it.
QString SettingsHardware::rowValue(const QString& label) const {
    for (const QWidget* w : this->content()->findChildren<KeloTapArea*>(u"HardwareRow"_s))
        if (w->property("rowLabel").toString() == label) return w->property("rowValue").toString();
    return {};
}

// The names are taken once and shared by the dialog and its callback, so the chosen text still
// matches if the language changes while the dialog is open. Names must differ within a language,
// as indexOf would give the first code for two equal ones.
void SettingsHardware::chooseDevice() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QPointer<WeighingSettingsRp> rp(scope->read(weighingSettingsRpProvider));
    const QStringList names = deviceNames();
    // A kind the dialog does not offer (4, 5) marks no choice, so a Confirm
    // without a tap keeps it.
    auto* dialog = new DialogPortsEditor(t().settings.hardware.weighing.deviceTitle, names,
                                         deviceName(rp->state().weightDevice),
                                         [rp, names](const QString& chosen) {
                                             // With code 4 stored and no tap, the text is not in
                                             // names, so i is -1 and nothing is written. With an
                                             // unknown code such as 9 the dialog marks none, and
                                             // confirming writes -1.
                                             const int i = int(names.indexOf(chosen));
                                             if (rp && i >= 0) rp->set(u"weightDevice"_s, kDeviceCodes.value(i));
                                         });
    KeloNavigator::showDialog(this, dialog);
}

// Works in two steps: a notice comes first, and the port list opens only if it is closed with
// result 1. Any other result ends here with the port unchanged.
void SettingsHardware::choosePort() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QPointer<WeighingSettingsRp> rp(scope->read(weighingSettingsRpProvider));
    auto* notice = new KeloAlertCustom({.height = 152,
                                        .titleKey = {QStringLiteral("settings.hardware.weighing.noticeTitle")},
                                        .contentKey = {QStringLiteral("settings.hardware.weighing.portNotice")}});
    notice->setObjectName(u"PortNotice"_s);
    QPointer<SettingsHardware> self(this);
    KeloNavigator::showDialog(this, notice).then(this, [this, rp](const QVariant& result) {
        if (toDialogResult(result) != 1 || !rp) return;
        // Ports and current port are read after the notice is closed, so the dialog offers the
        // list as it stands then and not as it was at the tap.
        auto* dialog = new DialogPortsEditor(t().settings.hardware.weighing.portTitle, rp->state().ports,
                                             rp->state().weightPort, [rp](const QString& chosen) {
                                                 if (rp) rp->set(u"weightPort"_s, chosen);
                                             });
        KeloNavigator::showDialog(this, dialog);
    });
}

}  // namespace kelo

#include "moc_settings_hardware.cpp"
