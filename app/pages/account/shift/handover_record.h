#pragma once
// The two record tabs of the shift page: the handed-over records
// (HandoverRecord) and the shifts not yet handed over (NotHandover), each a
// filter bar (HandoverFilter: date range by quick choices or a calendar, and
// the cashier) above a table. Every filter change rewrites the tab's query,
// which fetches the list again; a handed-over record can be reprinted or
// opened ("/record/detail").
#include "pages/account/api/handover_session.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace kelo {

class HandoverRecordNewReqRp;
class HandoverRecordRespRp;
class HandoverUnfinishedRecordsReqRp;
class HandoverUnfinishedRecordsRespRp;
class KeloButton;
class KeloButtonRadioGroup;
class KeloCalendarFilter;
class KeloFormSelect;
class KeloTable;
struct KeloTableColumn;
class KeloTableModel;

// Asks the back-end to print the record's receipt again on this terminal's
// printers, after the cashier confirmed; a toast tells when the job was sent.
void confirmHandoverReprint(const QWidget* context, qint64 recordId);

struct HandoverQuickOption {
    QString label;
    int value = 0;              // -2 unlimited, else the days it reaches back
    QList<QDateTime> dates;     // start and end; none for "unlimited"
};

struct HandoverFilterSpec {
    QList<QDateTime> dates;
    std::function<void(const QList<QDateTime>&)> onChange;
    std::function<void()> onReset;
    // Texts are asked for again after every language switch.
    std::function<QString()> label;
    int initialQuick = 0;
    bool unlimited = false;  // offers "不限" / "Unlimited" first
    std::function<void()> onUnlimited;
    HandoverClock clock;
};

class HandoverFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int quickNone = -1;
    static constexpr int quickUnlimited = -2;

    explicit HandoverFilter(const HandoverFilterSpec& spec, QWidget* parent = nullptr);
    // The extra controls after the quick options (the filter owns them).
    void setExtra(QWidget* extra);
    // The query's dates, after a change made elsewhere.
    void setDates(const QList<QDateTime>& dates);

    int quickValue() const { return quick_; }
    const QList<HandoverQuickOption>& quickOptions() const { return options_; }
    KeloCalendarFilter* calendar() const { return calendar_; }

    void quickTimeChange(int value);
    void calendarChange(const QList<QDateTime>& dates);
    void resetTapped();

private:
    void rebuildCalendar();
    // The quick choices, the reset button and the calendar in the current language.
    void relabel();

    HandoverFilterSpec spec_;
    QList<HandoverQuickOption> options_;
    int quick_;
    QHBoxLayout* row_;
    KeloCalendarFilter* calendar_ = nullptr;
    KeloButtonRadioGroup* quickGroup_ = nullptr;
    QHBoxLayout* scrollRow_;
    QHBoxLayout* extraRow_;
    KeloButton* reset_;
};

// The staff select of both tabs: "all" first, then the staff of the answer.
class HandoverStaffSelect;

// What both record tabs are: the filter bar with the staff select over a
// column that scrolls with the table (or the empty-list placeholder).
class HandoverRecordTab : public QWidget {
    Q_OBJECT
public:
    HandoverFilter* filter() const { return filter_; }
    KeloFormSelect* staffSelect() const;
    bool showsPlaceholder() const { return placeholder_; }

protected:
    struct TabSpec {
        QString rangeKey;                   // the query key of the range text
        std::function<QString()> label;     // of the calendar field
        std::function<QString()> staffLabel;  // the staff select's "all" option
        int initialQuick = 0;
        bool unlimited = false;
    };
    explicit HandoverRecordTab(QWidget* parent);
    // Builds the bar and the column over `query`, then shows the list and fetches it.
    template <typename Query, typename List>
    void setUp(Query* query, List* list, HandoverSession* session, const TabSpec& spec);
    // Puts `table` (or, when null, the placeholder) where the last one was.
    void showTable(QWidget* table);
    virtual void rebuildTable() = 0;

    HandoverFilter* filter_ = nullptr;
    HandoverStaffSelect* staff_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QWidget* tableBox_ = nullptr;
    KeloTableModel* rows_;
    bool placeholder_ = true;
    // Set while a language switch asks the tables for the new language's
    // titles and cells.
    bool relabel_ = false;
};

class HandoverRecord : public HandoverRecordTab {
    Q_OBJECT
public:
    explicit HandoverRecord(QWidget* parent = nullptr);
    // The tables: the fixed staff column and the rest; nullptr while the list is empty.
    KeloTable* staffTable() const { return staffTable_; }
    KeloTable* table() const { return table_; }

private:
    void rebuildTable() override;
    // The scrolling table's columns in the current language.
    QList<KeloTableColumn> recordColumns();

    QPointer<HandoverRecordRespRp> list_;
    KeloTable* staffTable_ = nullptr;
    KeloTable* table_ = nullptr;
};

class NotHandover : public HandoverRecordTab {
    Q_OBJECT
public:
    explicit NotHandover(QWidget* parent = nullptr);
    KeloTable* table() const { return table_; }

private:
    void rebuildTable() override;

    QPointer<HandoverUnfinishedRecordsRespRp> list_;
    QPointer<HandoverSession> session_;
    KeloTable* table_ = nullptr;
};

}  // namespace kelo
