#pragma once
// The filter bar at the top of every finance report: the date field, the
// quick date buttons, the channel and order-type selects, the page's own
// controls, Reset and an optional trailing control. It owns no request: it
// shows what the page hands it and reports each change through the page's
// callbacks; the page then updates its request and loads again.
//
//   filter_ = new FinanceFilter(this);
//   filter_->setInputs({.dateRange = req.time, .onDateRangeChange = [rp](auto d) { rp->set(...); },
//                       .orderChannel = req.orderChannel, .onOrderChannelChange = ...,
//                       .onReset = [rp] { rp->reset(); }, .calendarType = u"range"_s});
//
// setInputs() is called whenever the page's request changes; the selects are
// made once and take a value set from outside (Reset back to -1) and their
// options in place, so a menu open on one stays open. A language switch sets
// the bar's texts on the controls there are (the date field's label and
// presets, the quick buttons' labels), so a press or an open date dialog
// spans it.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_radio_group.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace kelo {

// Order types: -1 all, 0 pickup, 1 delivery, 2 dine-in, 5 and 6 through an
// outside platform (with withThirdParty).
QList<KeloFormSelectOption> orderTypeList(bool withThirdParty);
// The six channels always offered (-1 all, 1, 2, 3, 4, 5).
QList<KeloFormSelectOption> orderChannelList();
// Those six, the two H5 channels (8, 9) and, with withThirdParty, the three
// delivery platforms (10, 11, 12).
QList<KeloFormSelectOption> financeChannelOptions(bool withThirdParty);

// This week (Monday to Sunday), last week, this month, last month, as of `now`.
QList<PreSetTimeSpan> financePresetSpansAt(const QDateTime& now);
// The four spans computed once, at the first use, for the application's run.
using FinancePresetSpans = StateNotifier<QList<PreSetTimeSpan>>;
extern const Provider<FinancePresetSpans> preSetTimeSpanForFinance;

// The quick buttons of a mode as of `now`: today, yesterday, then the 7- and
// 30-day buttons, or in single-day mode the day before yesterday.
QList<PreSetTimeSpan> financeQuickOptions(bool isDaily, const QDateTime& now);
// The value of the first quick button whose dates equal the range's, or -1.
int financeQuickValueOf(const QList<QDateTime>& range, bool isDaily, const QDateTime& now);

struct FinanceFilterInputs {
    QList<QDateTime> dateRange;
    std::function<void(const QList<QDateTime>&)> onDateRangeChange;
    std::optional<int> orderChannel;  // none: no channel select
    std::function<void(int)> onOrderChannelChange;
    std::optional<int> orderType;  // none: no order-type select
    std::function<void(int)> onOrderTypeChange;
    std::function<void()> onReset;
    bool isDaily = false;
    QWidget* trailing = nullptr;     // right of Reset; the bar takes it over
    QList<QWidget*> extras;          // after the selects; the bar takes them over
    bool withThirdParty = false;
    bool isBusinessDate = false;
    std::optional<QString> dateLabel;
    // Handed to the calendar field as they are: "range" shows the presets,
    // "single" a one-date field.
    QString calendarType = QStringLiteral("range");
};

class FinanceFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    explicit FinanceFilter(QWidget* parent = nullptr);

    void setInputs(FinanceFilterInputs inputs);
    const FinanceFilterInputs& inputs() const { return in_; }
    // The page refused a change the bar reported: the bar shows the page's
    // values again (the dates with their quick button, the selects' values).
    void showInputsAgain();

    int quickValue() const { return quick_; }
    int channelGeneration() const { return channelGen_; }
    int typeGeneration() const { return typeGen_; }

    KeloCalendarFilter* calendar() const { return calendar_; }
    KeloButtonRadioGroup* quickButtons() const { return quickButtons_; }
    KeloFormSelect* channelSelect() const { return channel_; }
    KeloFormSelect* typeSelect() const { return type_; }
    KeloButton* resetButton() const { return reset_; }
    // The part between the date field and Reset that scrolls sideways.
    QScrollArea* strip() const { return stripScroll_; }

    // What a tap on the quick button of `value`, a pick in the calendar and
    // Reset do.
    void quickTimeChange(int value);
    void calendarChange(const QList<QDateTime>& range);
    void tapReset();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void makeCalendar();
    void makeQuickButtons();
    QList<KeloButtonRadioGroupOption> quickOptions() const;
    QString dateLabel() const;
    void retext();

    FinanceFilterInputs in_;
    bool built_ = false;
    int quick_ = 0;
    int channelGen_ = 0;
    int typeGen_ = 0;
    int builtChannelGen_ = -1;
    int builtTypeGen_ = -1;
    QStringList channelOptions_;  // what the selects list, to set them anew only when it changed
    QStringList typeOptions_;
    QHBoxLayout* row_ = nullptr;
    QHBoxLayout* strip_ = nullptr;
    QPointer<KeloCalendarFilter> calendar_;
    QPointer<KeloButtonRadioGroup> quickButtons_;
    QPointer<KeloFormSelect> channel_;
    QPointer<KeloFormSelect> type_;
    QPointer<KeloButton> reset_;
    QWidget* stripBox_ = nullptr;
    QScrollArea* stripScroll_ = nullptr;
    QList<QPointer<QWidget>> shownExtras_;
    QPointer<QWidget> shownTrailing_;
};

}  // namespace kelo
