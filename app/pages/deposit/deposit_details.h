#pragma once
// The bills tab of the deposit bills page: a filter of dates (by business,
// payment, consume or refund time), deposit type, state and the contact's
// phone digits over the bills' grid, whose "View" opens the bill in the
// page's end drawer. The drawer shows every field of the bill and, for a
// collected deposit and a cashier with "CheckstandDepositBill.refund",
// offers the refund: its dialog asks whether to print a receipt, refunds,
// reloads the list and closes the drawer.
#include "pages/deposit/api/deposit_api.h"
#include "pages/deposit/deposit_pager.h"
#include "pages/deposit/deposit_page.h"
#include "pages/deposit/deposit_texts.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCalendarFilter;
class KeloCheckBox2;
class KeloDrawerHeader;
class KeloFormSelect;
class KeloTable;
class KeloTableModel;
class KeloTextController;
class KeloTextField;

using DepositDetailDrawerRp = StateNotifier<std::optional<DepositDetailsItem>>;
// The bill the drawer shows (the last one stays after the drawer closed).
inline const Provider<DepositDetailDrawerRp> depositDetailDrawerProvider{
    "depositDetailDrawerProvider", [](ProviderScope&) { return std::make_shared<DepositDetailDrawerRp>(); }};
using DepositDetailRefreshRp = StateNotifier<qint64>;
// Grows by one after each refund from the drawer: the bills reload page 1.
inline const Provider<DepositDetailRefreshRp> depositDetailRefreshProvider{
    "depositDetailRefreshProvider", [](ProviderScope&) { return std::make_shared<DepositDetailRefreshRp>(0); }};

// The request of a summary row's bills; nothing when its date does not read.
std::optional<DepositDetailsReq> depositParamsFromQuery(const std::optional<DepositDetailQuery>& query);
DepositDetailsReq depositDetailDefaults();
// Whether the drawer offers the refund of `bill`.
bool depositRefundOffered(const DepositDetailsItem& bill, bool canRefund, bool storeDepositOpen);

class DepositDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 42;
    static constexpr int kRowHeight = 60;

    explicit DepositDetailView(QWidget* parent = nullptr);

    void fetch(std::optional<qint64> page = std::nullopt);
    void reset();
    void applySummaryQuery(const std::optional<DepositDetailQuery>& query);
    // A page's answer on screen: page 1 replaces the rows, later pages append.
    void showPage(const std::optional<DepositDetailsResp>& data, bool firstPage);

    const DepositDetailsReq& params() const { return pager_.params; }
    const QList<DepositDetailsItem>& rows() const { return rows_; }
    bool more() const { return pager_.more(); }
    KeloTable* grid() const { return grid_.grid(); }
    KeloCalendarFilter* calendar() const { return calendar_; }
    KeloFormSelect* typeSelect() const { return type_; }
    KeloFormSelect* stateSelect() const { return state_; }
    KeloTextController* phone() const { return phone_; }
    KeloButton* searchButton() const { return search_; }
    KeloButton* resetButton() const { return reset_; }

    // The filter's actions.
    void chooseDates(const QList<QDateTime>& dates);
    void chooseTimeType(qint64 value);
    void chooseType(qint64 value);
    void chooseState(qint64 value);
    void tapSearch();
    // A row's "View": the bill into the drawer, the drawer open.
    void openBill(int row);

private:
    // The filter's fields, made once; showFilter() sets them to the params.
    void buildFilter();
    void showFilter();
    // A language switch: the texts of the widgets there are.
    void retext();
    void refreshGrid(bool appendedPage = false);
    QVariantMap rowMap(int i) const;
    void takePhone();

    DepositPager<DepositDetailsReq, DepositDetailsResp> pager_;
    QList<DepositDetailsItem> rows_;
    QWidget* filter_ = nullptr;
    KeloCalendarFilter* calendar_ = nullptr;
    KeloFormSelect* type_ = nullptr;
    KeloFormSelect* state_ = nullptr;
    KeloTextController* phone_ = nullptr;
    KeloTextField* phoneField_ = nullptr;
    KeloButton* search_ = nullptr;
    KeloButton* reset_ = nullptr;
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

class DepositDetailDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    explicit DepositDetailDrawer(QWidget* parent = nullptr);

    KeloButton* closeButton() const { return close_; }
    // The refund while it is offered, else nullptr.
    KeloButton* refundButton() const;
    // The shown lines as "label: value".
    QStringList lineTexts() const;
    void refundDeposit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showBill();
    void closeDrawer();

    bool watching_ = false;
    QWidget* content_ = nullptr;
    KeloDrawerHeader* header_ = nullptr;
    QList<QWidget*> groups_;  // the four groups of lines
    KeloButton* close_ = nullptr;
    KeloButton* refund_ = nullptr;
    QList<QPair<QString, QString>> lines_;
};

class DepositRefundDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DepositRefundDialog(const DepositDetailsItem& bill, QWidget* parent = nullptr);

    bool printChosen() const { return print_; }
    bool busy() const { return busy_; }
    QWidget* printRow() const { return printRow_; }
    QLabel* cashNotice() const { return cashNotice_; }
    KeloButton* confirmButton() const { return confirm_; }
    KeloButton* cancelButton() const { return cancel_; }
    void togglePrint();
    // A refund whose answer was lost is read back: refunded, the store's
    // refund time and operator are told and the dialog closes with true;
    // not, it stays; not read, the next Confirm reads it before sending.
    void confirm();

private:
    void readBack();
    DepositDetailsItem bill_;
    bool print_ = true;
    bool busy_ = false;
    bool unsettled_ = false;
    QWidget* printRow_ = nullptr;
    KeloCheckBox2* printBox_ = nullptr;
    QLabel* cashNotice_ = nullptr;
    KeloButton* confirm_ = nullptr;
    KeloButton* cancel_ = nullptr;
};

// Opens the refund dialog; true once the deposit was refunded.
Future<QVariant> showDepositRefundDialog(const QWidget* context, const DepositDetailsItem& bill);

}  // namespace kelo
