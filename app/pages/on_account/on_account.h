#pragma once
// The on-account page ("/on_account"): the account holders and the
// collected repayments, each tab shown with its view permission. From the
// holders the cashier adds and edits holders, opens a holder's details
// ("/on_account/details") and takes a repayment ("/on_account/repayment").
#include "pages/on_account/api/on_account_apis_model.h"
#include "pages/deposit/deposit_texts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_field.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormSelect;
struct KeloFormSelectOption;
class KeloGlyphButton;
class KeloScaffold;
class KeloTabButtonRow;
class KeloTextField;
class OnAccountOrderDetailRp;
class OnAccountOrderList;

enum class OnAccountPageType { onAccountPerson, onAccountOrder };

// The permissions the on-account screens test.
namespace onAccountPerm {
inline const QString personView = QStringLiteral("CheckstandOnAccountPerson.view");
inline const QString personManage = QStringLiteral("CheckstandOnAccountPerson.manage");
inline const QString personRepayment = QStringLiteral("CheckstandOnAccountPerson.repayment");
inline const QString orderView = QStringLiteral("CheckstandOnAccountOrder.view");
inline const QString orderRefund = QStringLiteral("CheckstandOnAccountOrder.refund");
bool has(const QWidget* w, const QString& key);
}  // namespace onAccountPerm

// Shows the option of `value` on a filter's select there is, as a pick would,
// but without the pick's own reload (a reset reloads once for all fields).
void onAccountShowChoice(KeloFormSelect* select, const QList<KeloFormSelectOption>& options, const QVariant& value);

// The holders: a search bar over a grid loaded 20 at a time.
class OnAccountPersonList : public QWidget {
    Q_OBJECT
public:
    explicit OnAccountPersonList(QWidget* parent = nullptr);

    // A page (none: the next one). Dropped while one loads.
    void getPersonList(std::optional<qint64> page = std::nullopt);
    void search(const QString& keywords);
    const OnAccountPersonLsReq& query() const { return query_; }
    const QList<OnAccountPersonListItem>& rows() const { return rows_; }
    bool more() const { return more_; }
    bool loading() const { return loading_; }
    qint64 personOnAccount() const { return personOnAccount_; }
    KeloTable* grid() const { return grid_.grid(); }
    KeloButton* addButton() const { return add_; }
    KeloTextField* searchField() const { return field_; }

    void openAdd();
    void openEdit(int row);
    void openDetails(int row);
    void openRepay(int row);

private:
    void buildSearch();
    void showSearch();
    void refreshGrid();
    void reloadOnReturn(const QString& route, qint64 id);

    OnAccountPersonLsReq query_;
    QList<OnAccountPersonListItem> rows_;
    bool more_ = true;
    bool loading_ = false;
    qint64 personOnAccount_ = 0;
    QWidget* searchBar_;
    KeloTextField* field_ = nullptr;
    KeloGlyphButton* clear_ = nullptr;
    KeloButton* go_ = nullptr;
    KeloButton* reset_ = nullptr;
    QLabel* note_ = nullptr;
    QSpacerItem* noteGap_ = nullptr;
    KeloButton* add_ = nullptr;
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

class OnAccount : public QWidget {
    Q_OBJECT
public:
    explicit OnAccount(QWidget* parent = nullptr);
    OnAccountPageType shown() const { return shown_; }
    KeloButton* tabButton(OnAccountPageType tab) const;
    OnAccountPersonList* personList() const;
    OnAccountOrderList* orderList() const;
    KeloScaffold* scaffold() const { return scaffold_; }
    OnAccountOrderDetailRp* detail() const { return detail_; }
    void tapTab(OnAccountPageType tab);

private:
    void rebuild();

    OnAccountPageType shown_ = OnAccountPageType::onAccountPerson;
    int shownKind_ = -1;
    KeloScaffold* scaffold_;
    KeloTabButtonRow* tabs_;
    QStackedWidget* stack_;
    QPointer<QWidget> content_;
    OnAccountOrderDetailRp* detail_;
};

}  // namespace kelo
