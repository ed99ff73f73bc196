#pragma once
// The member cards bound to a member: the valid, expired and deleted cards
// (one page of 20 each) with Renew and Delete, "New Card" (the member-card
// purchase page) and "Add" (a card of the brand picked in the selector and
// bound). Renew, Delete and Add each ask first, send once however often
// Confirm is tapped, then read the list and the opener's member again.
//
//   KeloNavigator::showDialog(this, new DialogCardManage(memberId, refresh, fromPath));
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/customer_info/widgets/member_assets/member_asset_list.h"
#include "pages/customer/lists/member_record_lists.h"
#include "utils/future.h"

#include <QPointer>

class QStackedWidget;

#include <functional>
#include <optional>

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloFormSelect;
class KeloPagination;

class DialogCardManage : public MemberAssetListDialog {
    Q_OBJECT
public:
    DialogCardManage(qint64 memberId, std::function<Future<bool>()> refresh, QString fromPath = {},
                     QWidget* parent = nullptr);

    MemberCardManageListReqRp* request() const { return lists_.req; }
    MemberCardManageListRp* list() const { return lists_.list; }
    KeloButton* openCardButton() const { return openCard_; }
    KeloButton* addCardButton() const { return addCard_; }

    // The actions as their taps run them.
    void showRenewConfirm(const MemberCardManageListItem& card);
    void showDeleteConfirm(const MemberCardManageListItem& card);
    void showMemberCardSelector();
    void openNewCard();
    Future<bool> refreshMemberData();

protected:
    void tabChosen(qint64 value) override;

private:
    void rebuild();
    QList<KeloTableColumn> columns(qint64 canUse, bool mayEdit);

    qint64 memberId_;
    std::function<Future<bool>()> refresh_;
    QString fromPath_;
    MemberCardManageLists lists_;
    KeloButton* openCard_ = nullptr;
    KeloButton* addCard_ = nullptr;
    bool renewing_ = false;
    bool deleting_ = false;
    // A renewal whose answer was lost: the binding as it was sent on. The
    // next renewal of it reads the member's cards first.
    std::optional<MemberCardManageListItem> lostRenew_;
    // A binding whose answer was lost: the member's valid cards before it.
    // The next Add reads them first.
    std::optional<qint64> lostBind_;
    void tellUnknown(const QString& content);
};

// The brand's member cards, filtered by name and sale state, 5 a page; the
// one chosen (kept over filters and pages) is bound to the member after a
// confirmation. Closes with true once bound, with kBindUnknown when the
// binding's answer was lost.
class DialogMemberCardSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;
    static constexpr int kBindUnknown = 2;
    explicit DialogMemberCardSelector(qint64 memberId, QWidget* parent = nullptr);

    const QList<MemberCardListItem>& cards() const { return cards_; }
    std::optional<qint64> selectedId() const { return selectedId_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    bool loading() const { return loading_; }
    QString nameFilter() const { return name_; }
    qint64 stateFilter() const { return state_; }
    KeloTable* table() const { return table_; }
    KeloPagination* pager() const { return pager_; }
    KeloFormInput* nameInput() const { return nameInput_; }
    KeloDialogFooter* footer() const { return footer_; }

    void loadList(int page = 1);
    void select(int index);
    void setStateFilter(qint64 state);
    void reset();
    void showAddConfirm();

private:
    void buildFilters();
    KeloTable* makeTable();
    // What the body and the pager show for the state there is.
    void showBody();

    qint64 memberId_;
    QString name_;
    qint64 state_ = -1;
    int page_ = 1;
    qint64 total_ = 0;
    bool loading_ = true;
    bool submitting_ = false;
    QList<MemberCardListItem> cards_;
    std::optional<qint64> selectedId_;
    CustomerApi api_;
    int loadSerial_ = 0;
    QWidget* filters_ = nullptr;
    KeloFormInput* nameInput_ = nullptr;
    KeloFormSelect* stateSelect_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loadingView_ = nullptr;
    QWidget* noData_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QWidget* pagerRow_ = nullptr;
    KeloPagination* pager_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

}  // namespace kelo
