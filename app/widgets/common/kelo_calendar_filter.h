#pragma once
// The date and date-range filter of every list and report: a field showing
// its label and the chosen dates (start at 00:00 to end at 23:59) that opens
// the date dialog DatePicker on a tap. The dialog offers preset spans as
// chips, shows the chosen start and end and embeds a month calendar; a range
// can be held to 30 days and to days not in the future.
//
//   auto* when = new KeloCalendarFilter({.dates = {from, to}, .noFuture = true, .type = "range",
//                                        .rangeLimit = 30}, this);
//   connect(when, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& d) { reload(d[0], d[1]); });
#include "utils/clock.h"
#include "widgets/common/kelo_form_select.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace kelo {

class KeloButton;
class KeloDialogHeader;
class KeloElidedLabel;
class KeloMonthCalendar;
class KeloTapArea;

struct PreSetTimeSpan {
    QString label;
    QList<QDateTime> dates;  // start and end
    int id = 0;
};

// today, yesterday, last 7 days, last 30 days, from `now` (time of day kept).
QList<PreSetTimeSpan> keloDefaultPresets(const QDateTime& now = kelo::Clock::now());
// "2024-05-01"
QString keloDayText(const QDateTime& dateTime);

struct DatePickerSpec {
    QList<PreSetTimeSpan> presets;   // empty: the four default presets
    QList<QDateTime> dates;          // start and end; the dialog works on a copy
    bool singleSelection = false;
    bool noFuture = false;
    bool dateOnly = false;
    std::optional<QDateTime> minDate;
    std::optional<QDateTime> maxDate;
    QString type = QStringLiteral("range");  // "single" or "range"
    std::optional<int> rangeLimit;
};

// The dialog's content, 494 × 580 in the standard dialog frame.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 494;
    static constexpr int dialogHeight = 580;

    explicit DatePicker(const DatePickerSpec& spec, QWidget* parent = nullptr);

    const QList<QDateTime>& dates() const { return dates_; }
    QStringList preview() const { return preview_; }
    int presetIndex() const { return presetIndex_; }
    std::optional<QDateTime> windowMin() const { return windowMin_; }
    std::optional<QDateTime> windowMax() const { return windowMax_; }
    const QList<PreSetTimeSpan>& presets() const { return presets_; }
    KeloMonthCalendar* calendar() const { return calendar_; }
    QList<KeloTapArea*> presetChips() const { return chips_; }

    // New presets (new labels after a language switch, a new day's spans) on
    // the open dialog: the chips there are take them in place, the working
    // dates stay.
    void setPresets(const QList<PreSetTimeSpan>& presets);
    void tapPreset(const PreSetTimeSpan& preset);
    void confirm();
    void cancel();

signals:
    // Confirm; the dialog then closes.
    void confirmed(const QList<QDateTime>& dates);

private:
    void onCalendar(QDate start, QDate end);
    void retext();
    void placeChips();
    void computeWindow();
    void computePreview();
    void applyLimits();
    void moveCalendar();

    DatePickerSpec spec_;
    QList<PreSetTimeSpan> presets_;
    QList<QDateTime> dates_;
    QStringList preview_;
    std::optional<QDateTime> windowMin_;
    std::optional<QDateTime> windowMax_;
    int presetIndex_ = -1;
    KeloMonthCalendar* calendar_;
    QList<KeloTapArea*> chips_;
    QHBoxLayout* chipRow_ = nullptr;
    KeloDialogHeader* header_ = nullptr;
    KeloElidedLabel* startCaption_ = nullptr;
    KeloElidedLabel* endCaption_ = nullptr;
    KeloElidedLabel* startLabel_ = nullptr;
    KeloElidedLabel* endLabel_ = nullptr;
    KeloButton* cancel_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

struct KeloCalendarFilterSpec {
    QString label;                            // empty: "时间" / "Time"
    QList<QDateTime> dates;                   // start and end
    QList<PreSetTimeSpan> presets;            // empty: the four default presets
    bool singleSelection = false;
    std::optional<bool> hasValue;             // single type: whether a date shows; none: once one is confirmed
    bool noFuture = false;
    int width = 336;
    int height = 38;
    std::optional<QDateTime> minDate;
    std::optional<QDateTime> maxDate;
    QString type = QStringLiteral("range");   // "range" or "single"
    QList<KeloFormSelectOption> timeTypeOptions;  // the small select in front of the dates
    QVariant timeTypeValue;
    QWidget* child = nullptr;                 // replaces the field's content
    bool dateOnly = false;
    std::optional<int> rangeLimit;
    bool showDash = false;
};

class KeloCalendarFilter : public KeloTapArea {
    Q_OBJECT
public:
    explicit KeloCalendarFilter(const KeloCalendarFilterSpec& spec, QWidget* parent = nullptr);

    // The owner's new dates (after changed(), or from elsewhere).
    void setDates(const QList<QDateTime>& dates);
    const QList<QDateTime>& dates() const { return spec_.dates; }
    // The owner's new label and whether the dates show as "-" (no limit),
    // set on the field there is.
    void setLabel(const QString& label);
    void setShowDash(bool showDash);
    // The owner's new presets (their labels in a new language), for the
    // dialog to come and for the one open, which stays open.
    void setPresets(const QList<PreSetTimeSpan>& presets);
    const QList<PreSetTimeSpan>& presets() const { return spec_.presets; }
    // The owner's new time types (their labels in a new language) on the
    // select there is: the choice stays, an open menu stays open.
    void setTimeTypeOptions(const QList<KeloFormSelectOption>& options);
    // The field's text: label, "：" and the dates (or "：-").
    QString fieldText() const;
    // The dates part alone.
    QString datesText() const;
    bool picked() const { return picked_; }
    KeloFormSelect* timeTypeSelect() const { return select_; }
    // The open dialog's content, or nullptr.
    DatePicker* picker() const { return picker_; }

    void openPicker();

signals:
    void changed(const QList<QDateTime>& dates);
    void timeTypeChanged(const QVariant& value);

protected:
    void onTap() override { openPicker(); }
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    int timeTypeSelectWidth() const;

    KeloCalendarFilterSpec spec_;
    bool picked_ = false;
    KeloElidedLabel* text_;
    KeloFormSelect* select_ = nullptr;
    QPointer<DatePicker> picker_;
};

}  // namespace kelo
