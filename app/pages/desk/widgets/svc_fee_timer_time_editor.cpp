/*
 * Edits the start of a timed fee within two limits fixed at construction, open_ and now_. Tapping
 * the change row runs openPicker(), whose wheel reports come back through pickerChanged() and
 * pickerConfirmed(); both ask refused(), which shows a toast for a moment out of range. An
 * accepted moment is kept as text in selectedTime_, which confirm() passes to submit_. The dialog
 * closes with 1 when that future yields true and stays open for another try when it yields false.
 */
#include "pages/desk/widgets/svc_fee_timer_time_editor.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/widgets/wheel_date_time_picker.h"
#include "utils/clock.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// The "Change to" row: a tap anywhere on it opens the picker.
class EditorTapRow : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onTap;

protected:
    // Accepting the press makes this row receive the release that fires the tap.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && onTap) onTap();
    }
};

// Makes a label without text; retranslate() fills in the translated ones.
QLabel* editorLabel(QWidget* parent, const QColor& colour) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(KeloTheme::font(14));
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(colour.name()));
    return l;
}

}  // namespace

// Tries the form with seconds first, then the one without: "2025-03-03 09:10" reads on the second
// try, while "2025-" fails both and gives an invalid moment.
QDateTime SvcFeeWithTimerTimeEditor::parseMoment(const QString& text) {
    const QString t = text.trimmed();
    QDateTime v = QDateTime::fromString(t, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!v.isValid()) v = QDateTime::fromString(t, u"yyyy-MM-dd HH:mm"_s);
    return v;
}

SvcFeeWithTimerTimeEditor::SvcFeeWithTimerTimeEditor(const QString& startTime, const QString& openTime, Submit submit,
                                                     std::function<QDateTime()> now, QWidget* parent)
    : KeloDialogLayout(480, 240, nullptr, parent), startTime_(startTime), selectedTime_(startTime),
      submit_(std::move(submit)) {
    setObjectName(u"svcFeeTimerTimeEditor"_s);
    // Read once, so the upper limit stays put however long the dialog is open.
    now_ = now ? now() : kelo::Clock::now();
    // Rebuilding the time from hour, minute and second drops the milliseconds.
    now_.setTime(QTime(now_.time().hour(), now_.time().minute(), now_.time().second()));
    open_ = parseMoment(openTime);
    // 365 days of 86,400 seconds; without a valid opening the lower limit in refused() would mean
    // nothing.
    if (!open_.isValid()) open_ = now_.addSecs(-31536000);  // an opening that does not read: one year back

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({}, body);
    column->addWidget(header_);
    auto* rows = new QWidget(body);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(20, 10, 20, 10);
    rowsColumn->setSpacing(10);
    auto* startRow = new QWidget(rows);
    auto* startLine = new QHBoxLayout(startRow);
    startLine->setContentsMargins(0, 0, 0, 0);
    startLabel_ = editorLabel(startRow, KeloColor::text);
    startValue_ = editorLabel(startRow, KeloColor::text);
    // The back-end's own text, the same in each language, so retranslate() leaves it alone.
    startValue_->setText(startTime_);
    startLine->addWidget(startLabel_);
    startLine->addStretch();
    startLine->addWidget(startValue_);
    rowsColumn->addWidget(startRow);
    auto* changeRow = new EditorTapRow(rows);
    changeRow->setObjectName(u"svcFeeTimerChangeRow"_s);
    changeRow->onTap = [this] { openPicker(); };
    changeRow_ = changeRow;
    auto* changeLine = new QHBoxLayout(changeRow);
    changeLine->setContentsMargins(0, 0, 0, 0);
    changeLine->setSpacing(10);
    changeLabel_ = editorLabel(changeRow, KeloColor::text);
    changeValue_ = editorLabel(changeRow, KeloColor::accent);
    changeValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* editIcon = new QLabel(KeloIcon::edit.text(), changeRow);
    editIcon->setFont(keloIconFont(16));
    editIcon->setStyleSheet(u"color: #5369F8; background: transparent;"_s);
    changeLine->addWidget(changeLabel_);
    changeLine->addStretch();
    changeLine->addWidget(changeValue_);
    changeLine->addWidget(editIcon);
    rowsColumn->addWidget(changeRow);
    rowsColumn->addStretch();
    column->addWidget(rows, 1);
    auto* footWrap = new QWidget(body);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this); }},
                                   footWrap);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    setChild(body);
    setPadding({});
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// Also writes selectedTime_, so a start already chosen survives a language switch.
void SvcFeeWithTimerTimeEditor::retranslate() {
    const auto& e = t().desk.serviceFee.timerEditor;
    header_->setTitle(e.title);
    startLabel_->setText(e.currentStartTime);
    changeLabel_->setText(e.adjustTo);
    changeValue_->setText(selectedTime_);
}

// Returns true after telling the user why the moment is out of range; both limits themselves are
// allowed.
bool SvcFeeWithTimerTimeEditor::refused(const QDateTime& value) {
    const auto& f = t().desk.serviceFee.feedback;
    // Minutes are what the wheels choose: compare at the minute.
    const QDateTime minute(value.date(), QTime(value.time().hour(), value.time().minute()));
    const QDateTime openMinute(open_.date(), QTime(open_.time().hour(), open_.time().minute()));
    // With an opening at 09:05:30, picking 09:05 is accepted because both sides count as 09:05:00.
    if (minute < openMinute) {
        KeloNavigator::showToast(this, f.selectStartAfterOpenTime);
        return true;
    }
    // now_ keeps its seconds: at 10:05:20 the choice 10:05 passes and 10:06 is refused.
    if (minute > now_) {
        KeloNavigator::showToast(this, f.selectStartBeforeNow);
        return true;
    }
    return false;
}

// Called for the toast alone; moving the wheel does not change the chosen start.
void SvcFeeWithTimerTimeEditor::pickerChanged(const QDateTime& value) { (void)refused(value); }

// A refused moment leaves the previous choice standing. An accepted 09:10 on 2025-03-03 is stored
// as "2025-03-03 09:10:00".
void SvcFeeWithTimerTimeEditor::pickerConfirmed(const QDateTime& value) {
    if (refused(value)) return;
    selectedTime_ = value.toString(u"yyyy-MM-dd HH:mm"_s) + u":00"_s;
    changeValue_->setText(selectedTime_);
}

void SvcFeeWithTimerTimeEditor::openPicker() {
    // The picker's callbacks may run after this dialog is gone, so they go through a guarded
    // pointer.
    QPointer<SvcFeeWithTimerTimeEditor> self(this);
    QDateTime current = parseMoment(selectedTime_);
    if (!current.isValid()) current = kelo::Clock::now();
    // The picker gets the same limits refused() checks, and English for any locale other than
    // Chinese.
    WheelDateTimePicker::show(this, {.current = current,
                                     .earliest = open_,
                                     .latest = now_,
                                     .language = LocaleSettings::instance().currentLocale() == AppLocale::zh ? AppLocale::zh
                                                                                                            : AppLocale::en,
                                     .onChanged = [self](const QDateTime& v) { if (self) self->pickerChanged(v); },
                                     .onConfirm = [self](const QDateTime& v) { if (self) self->pickerConfirmed(v); }});
}

// Without a new choice it sends the start text exactly as the dialog received it.
void SvcFeeWithTimerTimeEditor::confirm() {
    if (busy_ || !submit_) return;
    // Blocks a second send until the first has been answered.
    busy_ = true;
    QPointer<SvcFeeWithTimerTimeEditor> self(this);
    submit_(selectedTime_).then(this, [self](bool ok) {
        if (!self) return;
        self->busy_ = false;
        // A dialog that is no longer shown must not pop, or it could close a route that is not its
        // own.
        if (ok && self->isVisible()) KeloNavigator::pop(self, 1);
    });
}

}  // namespace kelo

#include "moc_svc_fee_timer_time_editor.cpp"
