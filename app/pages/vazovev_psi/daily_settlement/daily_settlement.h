#pragma once
// The daily close towards the stock-management service
// ("/account/daily_settlement", opened from the shift page's "Daily"): the
// chosen day's receivable and received amounts, whether it is closed, the
// close behind a confirmation, and the closes run, by date range.
#include "pages/deposit/deposit_texts.h"
#include "pages/vazovev_psi/daily_settlement/apis/apis.h"
#include "utils/clock.h"
#include "widgets/common/kelo_dialog.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloButtonRadioGroup;
class KeloCalendarFilter;

// "yyyy-MM-dd" of the local date.
QString vazovevDayText(const QDateTime& day);

class VazovevDailySettlement : public QWidget {
    Q_OBJECT
public:
    explicit VazovevDailySettlement(QWidget* parent = nullptr);
    void fetchDailyData(const QDateTime& day);
    const DailySettlementDataModel& data() const { return data_; }
    const QDateTime& day() const { return day_; }
    bool busy() const { return busy_; }
    void chooseDay(const QDateTime& day);
    void openDatePicker();
    void openRecords();
    // The confirmation, then the close.
    void runDailyClose();
    // The confirmation's Confirm: one close at a time.
    void confirmClose(QWidget* alert);

private:
    // Made once; refresh() sets what they show (the day, its figures, the texts).
    void build();
    void refresh();
    DailySettlementApi api_;
    DailySettlementDataModel data_;
    QDateTime day_ = kelo::Clock::now();
    bool busy_ = false;
    quint64 asked_ = 0;
    QVBoxLayout* main_;
    QLabel* title_ = nullptr;
    QLabel* banner_ = nullptr;
    QLabel* dayText_ = nullptr;
    QLabel* settled_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* cost_ = nullptr;
    class KeloFormItem* dateItem_ = nullptr;
    class KeloFormItem* totalItem_ = nullptr;
    class KeloFormItem* costItem_ = nullptr;
    KeloButton* cancel_ = nullptr;
    KeloButton* records_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

class VazovevDailySettlementRecordsDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit VazovevDailySettlementRecordsDialog(QWidget* parent = nullptr);
    const QList<VazovevPsiDailyRecord>& records() const { return records_; }
    bool loading() const { return loading_; }
    bool more() const { return more_; }
    void setRange(const QList<QDateTime>& range);
    void chooseQuick(int days);

private:
    void resetAndReload();
    void loadMore();
    void refreshGrid();
    void rebuildFilter();

    DailySettlementApi api_;
    QList<VazovevPsiDailyRecord> records_;
    bool loading_ = false;
    bool more_ = true;
    qint64 nextPage_ = 1;
    QList<QDateTime> range_;
    int quickDays_ = -1;
    quint64 generation_ = 0;
    QWidget* filter_;
    KeloCalendarFilter* calendar_ = nullptr;
    KeloButtonRadioGroup* quick_ = nullptr;
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

}  // namespace kelo
