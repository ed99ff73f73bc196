#pragma once
// The deposit page (Add Storage) and the two pickers it and the take-out
// use: the cabinet number and the table. The deposit keeps a member of its
// own, found or registered through the member drawer; Confirm checks the
// member, the goods, their quantities and dates, asks, then stores it and
// reads the order list again from page 1.
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloScaffold;
class KeloTable;
class KeloTableModel;
class KeloTextController;
class ProviderScope;
class SaveLiquorOrderSaveReq;
struct OrderListItem;
struct SaveLiquorOrderGoods;

class SaveLiquorOrderAdd : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOrderAdd(ProviderScope* pageScope, QWidget* parent = nullptr);
    ProviderScope* scope() const { return scope_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    KeloButton* confirmButton() const { return confirm_; }
    KeloTable* goodsTable() const { return goodsTable_; }
    KeloTextController* remark() const { return remark_; }

    void openMemberDrawer();
    void openDeskSelector();
    void openCabinetSelector();
    void openOrderSelector();
    void openGoodsSelector();
    // The order picker's choice: its member and table taken over, its number kept.
    void applyRelatedOrder(const QList<qint64>& ids, const QList<OrderListItem>& orders);
    // The picker's keys ("goodsId_optionId"): the lines again, kept edits kept.
    void handleGoodsListGet(const QStringList& keys);
    void confirm();

private:
    void buildForm();
    void rebuild();
    ProviderScope* scope_;
    KeloScaffold* scaffold_;
    QPointer<SaveLiquorOrderSaveReq> req_;
    KeloTextController* remark_;
    KeloButton* confirm_ = nullptr;
    QVBoxLayout* rows_;
    QPointer<QWidget> form_;
    QLabel* relatedText_ = nullptr;
    QWidget* customerChoice_ = nullptr;
    QWidget* deskChoice_ = nullptr;
    QWidget* cabinetChoice_ = nullptr;
    KeloTable* goodsTable_ = nullptr;
    KeloTableModel* goodsModel_ = nullptr;
    int goodsAsk_ = 0;  // only the last goods choice fills the lines
};

// The picker of a cabinet number or a table: tabs on the left (all first),
// the entries of the tab on the right; a tap marks one (again: none);
// Confirm writes the mark into the deposit request.
class SaveLiquorPickerDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    struct Entry {
        qint64 id = 0;
        QString label;  // as listed
        QString text;   // as written into the request
    };
    struct Tab {
        qint64 id = 0;
        QString label;
    };
    struct Spec {
        QString title;
        QString heading;
        qint64 selectedId = 0;
        QString selectedText;
        std::function<Future<QList<Tab>>()> tabs;  // after the all-tab entries
        QList<Tab> ownTabs;
        std::function<Future<QList<Entry>>(qint64 tabId)> entries;
        std::function<void(qint64 id, const QString& text)> onConfirm;
    };
    explicit SaveLiquorPickerDialog(Spec spec, QWidget* parent = nullptr);
    void tapTab(qint64 id);
    void tapEntry(qint64 id);
    void confirm();
    qint64 selectedId() const { return selectedId_; }
    qint64 tabId() const { return tabId_; }
    QStringList entryLabels() const;

private:
    void rebuildTabs();
    void rebuildEntries();
    Spec spec_;
    qint64 selectedId_;
    QString selectedText_;
    qint64 tabId_;
    int asked_ = 0;  // only the tab tapped last fills the list
    QList<Tab> tabList_;
    QList<Entry> entryList_;
    QVBoxLayout* tabColumn_;
    QVBoxLayout* entryColumn_;
    KeloKeyedChildren* tabKeys_;
    KeloKeyedChildren* entryKeys_;
};

// The store's cabinets as the cabinet picker's tabs, after its all-cabinets tab.
Future<QList<SaveLiquorPickerDialog::Tab>> saveLiquorCabinetListRp(qint64 storeId);

// The store's areas as the table picker's tabs, after its all-areas and
// no-area tabs; a floor above the ground is named before the area.
Future<QList<SaveLiquorPickerDialog::Tab>> deskAreaListRp();

// The tables of an area (-1 all, 0 those without one) as the table picker's
// entries, written into the request as floor, area and table.
Future<QList<SaveLiquorPickerDialog::Entry>> deskListResp(qint64 areaId);

SaveLiquorPickerDialog* CabinetSelectorDialog(SaveLiquorOrderSaveReq* req);
SaveLiquorPickerDialog* SaveLiquorDeskSelectorDialog(SaveLiquorOrderSaveReq* req);

}  // namespace kelo
