#pragma once
// The developer logs: the unlock by seven quick taps on the about page's
// headline (a gap of 2000 ms still counts, 2001 starts afresh; locking again
// waits 500 ms), and the page with the local print-log viewer: filters, the
// summary, pages of 20, Copy, Delete at once and Clear (after a question) of
// this brand's and store's rows only. The page stays hidden until unlocked.
//
//   auto* about = new AboutPage(scope->read(devLogsOpenProvider));
//   auto* logs = new DevLogsLayout;
#include "provider/notifier.h"
#include "services/db/apis/api_print_log.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCalendarFilter;
class KeloFormInput;
class KeloFormSelect;
class KeloSwitch;
class KeloTable;
class KeloTableModel;
class KeloTableRow;

// Counts the headline's taps and unlocks `open` on the seventh of a run.
class DevLogsUnlocker : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kGapMs = 2000;
    static constexpr int kTaps = 7;
    static constexpr std::chrono::milliseconds kLockDelay{500};
    DevLogsUnlocker(StateNotifier<bool>* open, std::function<void(const QString&)> toast, QObject* parent = nullptr);

    // One tap at `nowMs` (the current time when absent).
    void devLogsOpenMultiTap(std::optional<qint64> nowMs = std::nullopt);
    // Locks (after the delay) or unlocks (at once).
    void set(bool value);
    int count() const { return count_; }

private:
    QPointer<StateNotifier<bool>> open_;
    std::function<void(const QString&)> toast_;
    int count_ = 0;
    qint64 last_ = 0;
};

class PrintLogs : public QWidget {
    Q_OBJECT
public:
    // `api` null: the log of the signed-in brand and store, found on show.
    explicit PrintLogs(std::shared_ptr<PrintLogApi> api = nullptr, QWidget* parent = nullptr);

    const DbPrintLogReq& query() const { return query_; }
    const DbPrintLogResp& shown() const { return shown_; }
    bool hasMore() const { return hasMore_; }
    bool fetching() const { return fetching_; }
    QString summary() const;

    void handlePrintLogLsGet();
    void handleDelete(qint64 id);
    void handleClearAll();
    void handleReset();
    void setPrintType(qint64 type);
    void setDeviceLocation(qint64 location);
    void setOrderNo(const QString& text, bool fetch);
    void setDates(const QList<QDateTime>& dates);
    void setFailedOnly(bool on);
    void copyRow(int row);
    void copyLog(qint64 id);
    KeloTable* table() const { return table_; }
    KeloButton* nextButton() const { return next_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static DbPrintLogReq defaultQuery();
    // The filters and the table are made once; answers show in them.
    void buildFilters();
    void buildTable();
    void refilter();
    void redraw();
    const DbPrintLog* logOf(const KeloTableRow& row) const;

    std::shared_ptr<PrintLogApi> api_;
    DbPrintLogReq query_;
    DbPrintLogResp shown_;
    bool hasMore_ = true;
    bool fetching_ = false;
    int seq_ = 0;
    QVBoxLayout* column_;
    QWidget* filters_ = nullptr;
    KeloFormSelect* templateSelect_ = nullptr;
    KeloFormSelect* locationSelect_ = nullptr;
    KeloFormInput* orderInput_ = nullptr;
    KeloCalendarFilter* dates_ = nullptr;
    KeloSwitch* failedOnly_ = nullptr;
    int shownSeq_ = 0;  // the fetch whose rows show (another starts at the top)
    QLabel* summary_;
    KeloTableModel* rows_;
    KeloTable* table_ = nullptr;
    QVBoxLayout* tableSlot_;
    KeloButton* next_;
    QLabel* end_;
};

// The Logs page of the settings: its tab bar and the print-log viewer.
class DevLogsLayout : public QWidget {
    Q_OBJECT
public:
    explicit DevLogsLayout(QWidget* parent = nullptr);
    PrintLogs* printLogs() const { return logs_; }

private:
    PrintLogs* logs_;
};

}  // namespace kelo
