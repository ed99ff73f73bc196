#pragma once
// The back-end's print tasks of this terminal: filters, pages of 20 while
// the count says more, reprint and delete with a confirmation; the failed
// prints view is the same list limited to failed tasks. The failed-print
// notice raised by the print engine, with its own 300 s refresh, "Print Now"
// for every failed task in one request and the way to the failed list.
#include "services/printer/model/kelo_printer_api_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloFormSelect;
class KeloTable;
class KeloTableModel;

// A failed task of a local printer (cloud tasks are never deleted).
bool printTaskCanDelete(const BrandPrinterTask& task);
// The order pages' arguments for a task's order number (the last 7 days);
// none for an empty, "test" or "-" number.
std::optional<std::pair<QString, QVariantMap>> printTaskOrderRoute(const BrandPrinterTask& task, const QDateTime& now);

class PrintTasks : public QWidget {
    Q_OBJECT
public:
    explicit PrintTasks(bool failedOnly, QWidget* parent = nullptr);

    bool failedOnly() const { return failedOnly_; }
    const QList<BrandPrinterTask>& tasks() const { return tasks_; }
    const QList<qint64>& selection() const { return selection_; }
    bool hasMore() const { return hasMore_; }
    bool loading() const { return loading_; }
    bool loadFailed() const { return loadFailed_; }
    bool submitting() const { return submitting_; }
    qint64 page() const { return page_; }

    // The page's actions.
    void loadTasks();
    void reload();
    void reset();
    void setPrinterFilter(qint64 id);
    void setTemplateFilter(qint64 code);
    void setStatusFilter(qint64 status);
    void setKeyword(const QString& text);
    void toggleTask(qint64 taskId, bool on);
    void toggleAll(bool on);
    void submitTasks(const QList<BrandPrinterTask>& tasks, bool remove);
    QList<BrandPrinterTask> selectedTasks() const;
    void openOrder(int row);
    // A task row's height: its printer name wrapped in the column (14 px,
    // 106 wide, "-" when blank) and 8 more, at least the table's 82.
    static int printerNameRowHeight(const QString& printerName);

    KeloTable* table() const { return table_; }
    KeloButton* reprintButton() const { return reprint_; }
    KeloButton* deleteButton() const { return delete_; }
    KeloButton* loadMoreButton() const { return loadMore_; }
    // The turning picture in the load-more row while a further page loads.
    QWidget* loadMoreSpinner() const { return loadMoreSpinner_; }
    QWidget* filterBar() const { return filters_; }
    QWidget* emptyView() const { return empty_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The filter bar is made once; its printers follow the printer list.
    void buildFilters();
    void showPrinters();
    void buildTable();
    void refresh();

    bool failedOnly_;
    qint64 page_ = 1;
    qint64 printerFilter_ = 0;
    qint64 templateFilter_ = -1;
    qint64 statusFilter_ = -1;
    QString keyword_;
    QString appliedKeyword_;
    int loadSeq_ = 0;
    bool hasMore_ = true;
    bool loading_ = false;
    bool loadFailed_ = false;
    bool submitting_ = false;
    bool started_ = false;
    QList<BrandPrinterTask> tasks_;
    QList<qint64> selection_;
    QVBoxLayout* column_;
    QWidget* filters_ = nullptr;
    KeloFormSelect* templateSelect_ = nullptr;
    KeloFormSelect* statusSelect_ = nullptr;  // the full list only
    KeloFormSelect* printerSelect_ = nullptr;
    KeloFormInput* orderInput_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_;
    QWidget* empty_ = nullptr;  // the empty state showing (none while tasks show)
    QWidget* waiting_ = nullptr;
    QWidget* noData_ = nullptr;
    QWidget* failedData_ = nullptr;
    QWidget* tableArea_;
    QVBoxLayout* tableSlot_;
    KeloButton* loadMore_;
    QWidget* loadMoreSpinner_;
    QLabel* endText_;
    KeloButton* delete_;
    KeloButton* reprint_;
};

// The failed prints on a page of their own, opened by the notice's details.
class PrinterFailedLogPage : public QWidget {
    Q_OBJECT
public:
    explicit PrinterFailedLogPage(QWidget* parent = nullptr);
    PrintTasks* list() const { return list_; }

private:
    PrintTasks* list_;
};

inline const QString kPrinterFailedLogRoute = QStringLiteral("/printer/failed-log");

class PrinterFailedLogNotice : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRefreshEvery{300000};
    PrinterFailedLogNotice(const QSet<qint64>& taskIds, std::chrono::milliseconds refreshEvery = kRefreshEvery,
                           QWidget* parent = nullptr);

    const QSet<qint64>& taskIds() const { return taskIds_; }
    bool refreshing() const { return refreshing_; }
    bool reprinting() const { return reprinting_; }
    QString line() const;
    void refresh();
    void reprint();
    void viewDetails();
    KeloDialogFooter* footer() const { return footer_; }
    KeloDialogHeader* header() const { return header_; }

private:
    void redraw();
    bool isTopRoute() const;

    QSet<qint64> taskIds_;
    bool refreshing_ = false;
    bool reprinting_ = false;
    KeloDialogHeader* header_;
    QLabel* text_;
    KeloDialogFooter* footer_;
};

// What keeps the engine's notice back besides the screen itself (a dialog,
// a page where the cashier enters what he works on, a field he types in).
struct FailedNoticeHold {
    // A sale is on screen (start-up says how the sale is known).
    std::function<bool()> saleOnScreen;
    // The notice is no longer wanted (the terminal signed out of the store it
    // is for): it does not open, and its future ends without a result.
    std::function<bool()> withdrawn;
    // The cashier's hands off the till this long before it opens.
    std::chrono::milliseconds quiet{2000};
    std::chrono::milliseconds recheck{250};
};

// The engine's notice: opened over the screen once nothing holds it back,
// not closed by a tap outside; the future ends when it closes.
Future<DialogResult> showPrinterFailedLogNotice(const QSet<qint64>& taskIds, FailedNoticeHold hold = {});

}  // namespace kelo
