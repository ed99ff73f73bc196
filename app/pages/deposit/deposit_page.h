#pragma once
// The deposit bills page ("/deposit"): the title bar, the tab buttons by
// permission ("CheckstandDepositTurnover.view" the summary,
// "CheckstandDepositBill.view" the bills) and the shown tab; the side menu
// as its drawer and the bill's detail drawer as its end drawer.
//
// The summary tab: a filter of business dates with quick spans and the
// deposit type, six total cards and the days' grid, whose "View Details"
// opens the bills of that day, store and type.
#include "pages/deposit/api/deposit_api.h"
#include "pages/deposit/deposit_pager.h"
#include "pages/deposit/deposit_texts.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace kelo {

class DepositDetailView;
class FinanceDataCompareCard;
class KeloButton;
class KeloButtonRadioGroup;
class KeloCalendarFilter;
class KeloFormSelect;
class KeloScaffold;
class KeloTabButtonRow;
class KeloTable;
class KeloTableModel;

enum class DepositTab { summary, detail };

// What a summary row hands the bills tab.
struct DepositDetailQuery {
    QString date;                      // the row's business date as received
    qint64 storeId = 0;
    std::optional<qint64> depositType;  // the summary's type filter; none: all
};

using DepositDetailQueryRp = StateNotifier<std::optional<DepositDetailQuery>>;
// Set by a summary row's jump, cleared by the bills tab button; it outlives the page.
inline const Provider<DepositDetailQueryRp> depositDetailQueryProvider{
    "depositDetailQueryProvider", [](ProviderScope&) { return std::make_shared<DepositDetailQueryRp>(); }};

class DepositSummaryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 42;
    static constexpr int kRowHeight = 52;

    DepositSummaryView(bool canViewDetail, std::function<void(const DepositDetailQuery&)> onOpenDetail,
                       QWidget* parent = nullptr);

    void fetch(std::optional<qint64> page = std::nullopt);
    void reset();

    const DepositSummaryReq& params() const { return pager_.params; }
    const QList<DepositSummaryItem>& rows() const { return rows_; }
    const DepositSummaryItem& totals() const { return totals_; }
    bool more() const { return pager_.more(); }
    int quickSpan() const { return quickSpan_; }
    QList<FinanceDataCompareCard*> cards() const { return cards_; }
    KeloTable* grid() const { return grid_.grid(); }
    KeloCalendarFilter* calendar() const { return calendar_; }
    KeloButtonRadioGroup* quickSpans() const { return spans_; }
    KeloFormSelect* typeSelect() const { return type_; }
    KeloButton* resetButton() const { return reset_; }

    // The filter's actions.
    void chooseQuickSpan(int value);
    void chooseDates(const QList<QDateTime>& dates);
    void chooseType(qint64 value);
    void tapReset();
    // A row's "View Details".
    void openDetail(int row);

private:
    void buildFilter(QHBoxLayout* row);
    // A language switch: the texts of the widgets there are.
    void retext();
    void refreshCards();
    void refreshGrid();

    bool canViewDetail_;
    std::function<void(const DepositDetailQuery&)> onOpenDetail_;
    DepositPager<DepositSummaryReq, DepositSummaryResp> pager_;
    DepositSummaryItem totals_;
    QList<DepositSummaryItem> rows_;
    int quickSpan_ = 0;
    QWidget* filterRow_ = nullptr;
    KeloCalendarFilter* calendar_ = nullptr;
    KeloButtonRadioGroup* spans_ = nullptr;
    KeloFormSelect* type_ = nullptr;
    KeloButton* reset_ = nullptr;
    QWidget* cardBox_ = nullptr;
    QList<FinanceDataCompareCard*> cards_;  // six, made once
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

class DepositPage : public QWidget {
    Q_OBJECT
public:
    explicit DepositPage(QWidget* parent = nullptr);

    KeloScaffold* scaffold() const { return scaffold_; }
    DepositTab shown() const { return shown_; }
    DepositTab chosen() const { return chosen_; }
    KeloButton* tabButton(DepositTab tab) const;
    // The shown tab's content (null when neither tab is allowed).
    DepositSummaryView* summary() const;
    DepositDetailView* details() const;
    QWidget* content() const { return content_; }

    void tapTab(DepositTab tab);
    void openDetail(const DepositDetailQuery& query);

private:
    void rebuild();

    KeloScaffold* scaffold_ = nullptr;
    KeloTabButtonRow* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPointer<QWidget> content_;
    DepositTab chosen_ = DepositTab::summary;
    DepositTab shown_ = DepositTab::summary;
    int shownKind_ = -1;  // the tab whose content shows, -1 for none yet, 2 for "no data"
};

}  // namespace kelo
