/*
 * Turns a tap on a field into a chosen day or span by way of a modal calendar dialog. The dialog
 * works on its own list of dates; a preset chip or a calendar tap rewrites it, after which the
 * selectable limits, the preview texts and the highlighted chip are derived anew. Confirming hands
 * the list to the field, which stores it, rewrites its text and width and tells its owner;
 * cancelling leaves the field as it was. Both sides bring incoming lists to exactly two entries,
 * as later code indexes them unchecked. The type "single" decides layout and wording, while
 * singleSelection decides how the calendar selects.
 */
#include "widgets/common/kelo_calendar_filter.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace kelo {

namespace {

// Days from the calendar become the first moment of that day, for the end of a range too: the
// 23:59 shown to the user is text added in computePreview() and datesText(), not part of the
// value.
QDateTime atMidnight(QDate day) { return QDateTime(day, QTime(0, 0)); }

// Yields exactly two entries, so that callers may read [0] and [1] unchecked. An empty list
// becomes {now, now}, {d} becomes {d, d}, and anything after the second entry is dropped.
QList<QDateTime> pair(const QList<QDateTime>& dates) {
    QList<QDateTime> out = dates;
    const QDateTime now = kelo::Clock::now();
    while (out.size() < 2) out.append(out.isEmpty() ? now : out.first());
    return out.mid(0, 2);
}

// A preset chip: 105 × 38, radius 4; the chosen one in the accent.
class PresetChip : public KeloTapArea {
public:
    // The progress starts at its final value, so a chip built as selected shows the accent at once
    // instead of fading in.
    PresetChip(const QString& text, bool selected, QWidget* parent)
        : KeloTapArea(parent), text_(text), anim_(new QVariantAnimation(this)), on_(selected ? 1 : 0) {
        setFixedSize(105, 38);
        setFont(KeloTheme::font(14));
        anim_->setDuration(200);
        connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            on_ = v.toReal();
            update();
        });
    }
    void setText(const QString& text) {
        if (text_ == text) return;
        text_ = text;
        update();
    }
    // Fades from the present progress, not from an end: a chip deselected at 0.4 on its way to 1
    // runs from 0.4 back to 0 without a jump.
    void setSelected(bool selected) {
        const qreal target = selected ? 1 : 0;
        // computePreview() calls this for each chip on every change; without this check a fade
        // already heading for the same target would start over each time.
        if (anim_->endValue().toReal() == target && anim_->state() == QAbstractAnimation::Running) return;
        anim_->stop();
        anim_->setStartValue(on_);
        anim_->setEndValue(target);
        anim_->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        KeloTheme::fillRounded(p, QRectF(rect()), 4, KeloTheme::blend(KeloColor::softFill, KeloColor::accent, on_));
        p.setFont(font());
        p.setPen(KeloTheme::blend(KeloColor::text, KeloColor::onPrimary, on_));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QVariantAnimation* anim_;
    qreal on_;
};

}  // namespace

// An invalid date gives an empty string. The text also serves as the key by which computePreview()
// compares days.
QString keloDayText(const QDateTime& dateTime) { return dateTime.date().toString(QStringLiteral("yyyy-MM-dd")); }

// Both ends count, hence the offsets of 6 and 29: on 10 May the last 7 days run from 4 May to 10
// May. The last member is the id that presetIndex_ holds while that preset is chosen.
QList<PreSetTimeSpan> keloDefaultPresets(const QDateTime& now) {
    const auto& p = t().widgets.calendarFilter.presets;
    auto daysAgo = [&](int n) { return now.addDays(-n); };
    return {{p.today, {now, now}, 0},
            {p.yesterday, {daysAgo(1), daysAgo(1)}, 1},
            {p.last7Days, {daysAgo(6), now}, 2},
            {p.last30Days, {daysAgo(29), now}, 3}};
}

// ---- DatePicker

DatePicker::DatePicker(const DatePickerSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), presets_(spec.presets.isEmpty() ? keloDefaultPresets() : spec.presets) {
    // Must come before the first computePreview(), which reads both entries.
    dates_ = pair(spec_.dates);
    const bool range = spec_.type != QLatin1String("single");

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    header_ = new KeloDialogHeader({.padding = QMargins(), .hideClose = true, .textAlign = Qt::AlignHCenter}, this);
    col->addWidget(header_);
    // Run before the chips exist, to set presetIndex_: placeChips() then builds the matching chip
    // as already selected. The value labels do not exist yet either, so a second call below fills
    // them.
    computePreview();
    if (range) {
        chipRow_ = new QHBoxLayout;
        chipRow_->setContentsMargins(0, 0, 0, 0);
        placeChips();
        col->addLayout(chipRow_);
        col->addSpacing(24);
        auto* times = new QHBoxLayout;
        // Takes the member pointers by reference and fills them in. For the type "single" this
        // never runs, and the null pointers tell the other methods that there are no labels.
        auto side = [&](KeloElidedLabel*& caption, KeloElidedLabel*& value) {
            caption = new KeloElidedLabel({}, KeloTheme::font(14), KeloColor::text, this);
            value = new KeloElidedLabel({}, KeloTheme::font(14, 600), KeloColor::text, this);
            times->addWidget(caption);
            times->addWidget(value, 1);
        };
        side(startCaption_, startLabel_);
        side(endCaption_, endLabel_);
        col->addLayout(times);
    }
    col->addSpacing(30);
    calendar_ = new KeloMonthCalendar(
        {.mode = spec_.singleSelection ? KeloCalendarMode::single : KeloCalendarMode::range}, this);
    col->addWidget(calendar_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 5, 0, 5);
    cancel_ = new KeloButton({.text = t().common.cancel, .size = {221, 44}}, this);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = {221, 44}}, this);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(confirm_);
    auto* footer = new QWidget(this);
    footer->setFixedHeight(54);
    footer->setLayout(buttons);
    col->addWidget(footer);
    connect(cancel_, &KeloTapArea::tapped, this, &DatePicker::cancel);
    connect(confirm_, &KeloTapArea::tapped, this, &DatePicker::confirm);
    connect(calendar_, &KeloMonthCalendar::selectionChanged, this, &DatePicker::onCalendar);

    // Needs calendar_ and dates_. The calendar's setters select without reporting, so this does
    // not come back through onCalendar() although the signal is already connected.
    moveCalendar();
    computePreview();
    // Bound last, since retext() uses the header, the buttons, the captions and the chip row.
    bindTexts(this, [this](const Translations&) { retext(); });
}

// The dialog's own texts in the language of now; the default presets too
// (an owner's presets are the owner's to set anew).
void DatePicker::retext() {
    const auto& tr = t().widgets.calendarFilter;
    header_->setTitle(spec_.type != QLatin1String("single") ? tr.rangeTitle : tr.singleTitle);
    for (auto [caption, text] : {std::pair{startCaption_, tr.startTime}, std::pair{endCaption_, tr.endTime}}) {
        // The captions exist only in the range layout.
        if (!caption) continue;
        caption->setText(text + QStringLiteral("  "));
        // The width is fixed, so it has to follow each new text; the value label beside it
        // stretches over the rest.
        caption->setFixedWidth(keloTextWidth(caption->font(), caption->text()) + 2);
    }
    cancel_->setText(t().common.cancel);
    confirm_->setText(t().common.confirm);
    // Only the labels are replaced. The spans stay those computed when the dialog got its presets,
    // so a language switch after midnight does not shift "today" under the working dates.
    if (spec_.presets.isEmpty()) {
        const QList<PreSetTimeSpan> named = keloDefaultPresets();
        for (int i = 0; i < presets_.size() && i < named.size(); ++i) presets_[i].label = named[i].label;
        placeChips();
    }
}

// One chip per preset, the ones there are kept (a press on one outlives new
// labels) and laid out anew, apart by stretches.
void DatePicker::placeChips() {
    // The row is made only for the range layout, so a single-day dialog keeps its presets but
    // shows no chips.
    if (!chipRow_) return;
    while (chips_.size() > presets_.size()) delete chips_.takeLast();
    while (chips_.size() < presets_.size()) {
        // The chip remembers its position, not its preset, and looks the preset up when tapped. A
        // chip kept through setPresets() therefore applies the new span.
        const int i = int(chips_.size());
        auto* chip = new PresetChip(presets_[i].label, presets_[i].id == presetIndex_, this);
        connect(chip, &KeloTapArea::tapped, this, [this, i] {
            if (i < presets_.size()) tapPreset(presets_[i]);
        });
        chips_.append(chip);
    }
    while (QLayoutItem* item = chipRow_->takeAt(0)) delete item;
    // The old layout items have been deleted, which leaves the chip widgets alive, as a layout
    // item does not own its widget. Stretches go between chips only: four chips get three.
    for (int i = 0; i < chips_.size(); ++i) {
        // chips_ is declared with the base type, but only PresetChip objects are appended to it,
        // which the cast relies on.
        static_cast<PresetChip*>(chips_[i])->setText(presets_[i].label);
        if (i > 0) chipRow_->addStretch();
        chipRow_->addWidget(chips_[i]);
    }
}

// An empty list brings back the default presets, and spec_.presets records which kind is in use
// for retext(). The chips must be matched to the new list before computePreview(), which reads
// presets_ at each chip's index.
void DatePicker::setPresets(const QList<PreSetTimeSpan>& presets) {
    spec_.presets = presets;
    presets_ = presets.isEmpty() ? keloDefaultPresets() : presets;
    placeChips();
    computePreview();
}

// Sets the temporary limits around the first tap of a range. With a tap on 10 May, 11 April to 8
// June are offered, so that a range covers at most 30 days counting both ends; with noFuture the
// upper end stops at now.
void DatePicker::computeWindow() {
    windowMin_.reset();
    windowMax_.reset();
    if (spec_.singleSelection || spec_.type == QLatin1String("single") || !spec_.rangeLimit) return;
    // Equal days mean that the range is still open or covers one day. Once the ends differ the
    // window is gone, and the next range may start outside it.
    if (dates_[0].date() != dates_[1].date()) return;
    // After the first tap of a range only days within 29 days of it are offered.
    QDateTime max = dates_[0].addDays(29);
    if (spec_.noFuture) max = std::min(max, kelo::Clock::now());
    windowMax_ = max;
    windowMin_ = dates_[1].addDays(-29);
}

// For each end the first limit present wins: the owner's fixed date, then the window around the
// first tap, then, for the upper end, today. The window has to be up to date before this runs. An
// end without a limit is passed on as empty.
void DatePicker::applyLimits() {
    std::optional<QDate> max;
    if (spec_.maxDate)
        max = spec_.maxDate->date();
    else if (windowMax_)
        max = windowMax_->date();
    else if (spec_.noFuture)
        max = kelo::Clock::today();
    std::optional<QDate> min;
    if (spec_.minDate)
        min = spec_.minDate->date();
    else if (windowMin_)
        min = windowMin_->date();
    calendar_->setLimits(min, max);
}

// Derives all that is shown from dates_. Presets are matched by day, so their time of day does not
// matter: picking today twice in the calendar lights the "today" chip. The first match wins, and
// -1 means that none fits.
void DatePicker::computePreview() {
    const QString a = keloDayText(dates_[0]);
    const QString b = keloDayText(dates_[1]);
    preview_ = spec_.dateOnly ? QStringList{a, b} : QStringList{a + QStringLiteral(" 00:00"), b + QStringLiteral(" 23:59")};
    presetIndex_ = -1;
    for (const PreSetTimeSpan& p : presets_) {
        if (p.dates.size() >= 2 && keloDayText(p.dates[0]) == a && keloDayText(p.dates[1]) == b) {
            presetIndex_ = p.id;
            break;
        }
    }
    // Indexes presets_ by chip, so there may never be more chips than presets; placeChips() sees
    // to that.
    for (int i = 0; i < chips_.size(); ++i) static_cast<PresetChip*>(chips_[i])->setSelected(presets_[i].id == presetIndex_);
    if (startLabel_) startLabel_->setText(preview_[0]);
    if (endLabel_) endLabel_->setText(preview_[1]);
}

// Pushes dates_ into the calendar after a change that did not come from it. The window is computed
// for ranges only and before applyLimits(), which reads it.
void DatePicker::moveCalendar() {
    if (spec_.singleSelection) {
        calendar_->setSelectedDay(dates_[0].date());
    } else {
        calendar_->setSelectedRange(dates_[0].date(), dates_[1].date());
        computeWindow();
    }
    applyLimits();
}

// The calendar already shows this selection, so it is not set again. A first tap on 10 May gives
// {10 May, 10 May} and opens the window; a second on 15 May gives {10 May, 15 May} and lifts it.
void DatePicker::onCalendar(QDate start, QDate end) {
    if (spec_.singleSelection) {
        dates_ = {atMidnight(start), atMidnight(start)};
    } else {
        dates_ = {atMidnight(start), atMidnight(end.isValid() ? end : start)};
        computeWindow();
    }
    applyLimits();
    computePreview();
}

void DatePicker::tapPreset(const PreSetTimeSpan& preset) {
    if (preset.id == presetIndex_) return;
    presetIndex_ = preset.id;
    // A preset's dates keep their time of day, unlike those tapped in the calendar, so confirmed()
    // may carry either kind.
    dates_ = pair(preset.dates);
    moveCalendar();
    computePreview();
}

// Emits before closing, so the slots run while the dialog and its list still exist.
void DatePicker::confirm() {
    emit confirmed(dates_);
    KeloNavigator::pop(this, 1);
}

// Closes without a signal; the working dates go with the dialog.
void DatePicker::cancel() { KeloNavigator::pop(this); }

// ---- KeloCalendarFilter

KeloCalendarFilter::KeloCalendarFilter(const KeloCalendarFilterSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec) {
    // Kept at two entries from here on: setDates() and the confirmed() handler do the same, and
    // datesText() depends on it.
    spec_.dates = pair(spec_.dates);
    setFixedSize(spec_.width, spec_.height);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    const bool single = spec_.type == QLatin1String("single");
    // A time-type select needs the range type, some options and no child. The text gets a smaller
    // font then, as it shares the field with the select.
    const bool withSelect = !single && !spec_.timeTypeOptions.isEmpty() && !spec_.child;
    QFont font = KeloTheme::font(withSelect ? 11 : 14);
    if (!single) font.setLetterSpacing(QFont::AbsoluteSpacing, -0.1);
    text_ = new KeloElidedLabel({}, font, KeloColor::text, this);
    // Lets a press on the text reach the field itself, which opens the dialog.
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label is hidden but still exists, as refresh() sets its text in every layout. Adding the
    // child to the row makes this filter its parent.
    if (spec_.child) {
        row->setContentsMargins(0, 0, 0, 0);
        text_->hide();
        row->addStretch();
        row->addWidget(spec_.child);
    } else if (single) {
        row->setContentsMargins(12, 0, 12, 0);
        row->addWidget(text_, 1);
        row->addWidget(new KeloIconView(KeloIcon::calendar, 16, KeloColor::secondaryText, this));
    } else if (withSelect) {
        row->setContentsMargins(1, 0, 12, 0);
        select_ = new KeloFormSelect({.options = spec_.timeTypeOptions,
                                      .value = spec_.timeTypeValue,
                                      .size = {98, spec_.height - 2},
                                      .menuWidth = 98,
                                      .allValue = -999,
                                      .decoration = KeloBoxDecoration{Qt::white, Qt::transparent, 0},
                                      .bordered = false},
                                     this);
        connect(select_, &KeloFormSelect::changed, this, [this](const QVariant& v) { emit timeTypeChanged(v); });
        row->addWidget(select_);
        auto* line = new QWidget(this);
        line->setFixedSize(1, spec_.height - 2);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(KeloColor::separator.name()));
        row->addWidget(line);
        row->addSpacing(12);
        row->addWidget(text_, 1);
    } else {
        row->setContentsMargins(12, 0, 12, 0);
        text_->setAlignment(Qt::AlignCenter);
        row->addWidget(text_, 1);
    }
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &KeloCalendarFilter::refresh);
    refresh();
}

// Does not emit changed(), so an owner may call it from that very slot. A dialog already open
// keeps its own working dates.
void KeloCalendarFilter::setDates(const QList<QDateTime>& dates) {
    spec_.dates = pair(dates);
    refresh();
}

void KeloCalendarFilter::setLabel(const QString& label) {
    if (spec_.label == label) return;
    spec_.label = label;
    refresh();
}

void KeloCalendarFilter::setPresets(const QList<PreSetTimeSpan>& presets) {
    spec_.presets = presets;
    // picker_ is a QPointer and turns null once the dialog is destroyed, so a closed dialog is
    // skipped.
    if (picker_) picker_->setPresets(presets);
}

void KeloCalendarFilter::setTimeTypeOptions(const QList<KeloFormSelectOption>& options) {
    spec_.timeTypeOptions = options;
    // The select is made in the constructor alone; without one the options are just stored.
    if (!select_) return;
    select_->setOptions(options);
    refresh();
}

void KeloCalendarFilter::setShowDash(bool showDash) {
    if (spec_.showDash == showDash) return;
    spec_.showDash = showDash;
    refresh();
}

QString KeloCalendarFilter::datesText() const {
    const auto& tr = t().widgets.calendarFilter;
    if (spec_.type == QLatin1String("single")) {
        // An explicit hasValue overrides the filter's own record. The dates alone cannot tell,
        // because pair() fills an empty list with now.
        const bool shown = spec_.hasValue.value_or(picked_);
        return shown ? keloDayText(spec_.dates[0]) : tr.selectDate;
    }
    if (spec_.dateOnly) return keloDayText(spec_.dates[0]) + QStringLiteral(" - ") + keloDayText(spec_.dates[1]);
    return keloDayText(spec_.dates[0]) + QStringLiteral(" 00:00 - ") + keloDayText(spec_.dates[1]) +
           QStringLiteral(" 23:59");
}

QString KeloCalendarFilter::fieldText() const {
    const auto& tr = t().widgets.calendarFilter;
    const QString label = spec_.label.isEmpty() ? tr.defaultLabel : spec_.label;
    // "：" in Chinese, ": " in English.
    if (spec_.showDash) return label + tr.labelColon + u'-';
    return label + tr.labelColon + datesText();
}

void KeloCalendarFilter::refresh() {
    // Beside a select the label is left out to save room, except with showDash, where label and
    // dash are shown. The order matters: the select's width is measured against this text, and the
    // field's width against the select.
    text_->setText(select_ && !spec_.showDash ? datesText() : fieldText());
    if (select_) select_->setWidth(timeTypeSelectWidth());
    // The field grows for a text longer than its width (a label in English)
    // rather than cutting the dates.
    if (!spec_.child && text_->isVisibleTo(this)) {
        const QMargins m = layout()->contentsMargins();
        // 1 is the separator line and 12 the gap after it.
        const int others = select_ ? select_->width() + 1 + 12 : 0;
        // With margins of 12, no select and a text of 330 pixels, 12 + 330 + 2 + 12 = 356 is
        // needed, so a field of 336 grows to 356. A shorter text later brings it back to 336. The
        // 16 is the calendar icon.
        const int needed = m.left() + others + keloTextWidth(text_->font(), text_->text()) + 2 + m.right() +
                           (spec_.type == QLatin1String("single") ? 16 : 0);
        setFixedWidth(std::max(spec_.width, needed));
    }
    update();
}

// The time-type select is 98 wide; a longer label (English) widens it as far
// as the dates beside it leave room in the field, and the select draws what
// still does not fit a little smaller.
int KeloCalendarFilter::timeTypeSelectWidth() const {
    constexpr int kSelectWidth = 98;
    const QFont font = KeloTheme::font(14);
    int widest = 0;
    for (const KeloFormSelectOption& o : spec_.timeTypeOptions)
        widest = std::max(widest, keloTextWidth(font, o.value == QVariant(-999) ? t().common.all : o.label));
    const KeloFormSelectLayoutSpec look = select_->layoutField()->spec();
    const int needed = look.padding.left() + widest + 4 + look.iconSize + look.padding.right();
    const QMargins m = layout()->contentsMargins();
    // Measured from the width in the spec, not the current one, so a field that has grown does not
    // feed back into the select. With a width of 336, margins of 1 and 12 and a text of 180
    // pixels, 128 are left.
    const int room = spec_.width - m.left() - 1 - 12 - keloTextWidth(text_->font(), text_->text()) - 2 - m.right();
    // The upper bound is raised to 98 when there is less room, since std::clamp needs its bounds
    // in order. With room for 128, a need of 140 gives 128 and one of 90 gives 98.
    return std::clamp(needed, kSelectWidth, std::max(kSelectWidth, room));
}

void KeloCalendarFilter::openPicker() {
    // One dialog at a time; the pointer clears itself when the dialog is destroyed, which lets the
    // next tap open a new one.
    if (picker_) return;
    auto* picker = new DatePicker({.presets = spec_.presets,
                                   .dates = spec_.dates,
                                   .singleSelection = spec_.singleSelection,
                                   .noFuture = spec_.noFuture,
                                   .dateOnly = spec_.dateOnly,
                                   .minDate = spec_.minDate,
                                   .maxDate = spec_.maxDate,
                                   .type = spec_.type,
                                   .rangeLimit = spec_.rangeLimit});
    picker_ = picker;
    connect(picker, &DatePicker::confirmed, this, [this](const QList<QDateTime>& dates) {
        // Set before refresh(), so that datesText() shows the day instead of the prompt.
        if (spec_.type == QLatin1String("single")) picked_ = true;
        spec_.dates = pair(dates);
        refresh();
        // A copy: a slot may rebuild the form holding this filter, and the
        // filter's own list would go with it while the slot still reads it.
        const QList<QDateTime> picked = spec_.dates;
        emit changed(picked);
    });
    auto* frame = new KeloDialogLayout(DatePicker::dialogWidth, DatePicker::dialogHeight, picker);
    KeloNavigator::showDialog(this, frame);
}

void KeloCalendarFilter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (spec_.child) return;
    const QColor border = spec_.type == QLatin1String("single") ? KeloColor::controlBorder : KeloColor::fieldBorder;
    p.setPen(QPen(border, 1));
    p.setBrush(KeloColor::white);
    // The half-pixel inset keeps the 1-pixel border wholly inside the widget and on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace kelo

#include "moc_kelo_calendar_filter.cpp"
