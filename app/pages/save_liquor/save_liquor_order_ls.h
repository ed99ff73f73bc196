#pragma once
// The saved-liquor page ("save_liquor/order-list"): the filter by order
// number and mobile, the orders 10 a page on the left, the selected order's
// detail with its stored goods and, under it, Extend and Take Out. Add
// Storage opens the deposit page; Logs the order's records drawer.
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloListview;
class KeloPullRefresh;
class KeloScaffold;
class KeloTextField;
class ProviderScope;
class SaveLiquorDetailRp;
class SaveLiquorOrderListRp;
class SaveLiquorOrderListReqRp;
struct SaveLiquorOrderGoods;

// "5月3日 9:05" / "5/3 9:05"; the text as received when it is no date-time.
QString saveLiquorShortDateTime(const QString& createTime);

class SaveLiquorOrderFilter : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOrderFilter(SaveLiquorOrderListReqRp* req, QWidget* parent = nullptr);
    KeloTextField* orderNoField() const { return orderNo_; }
    KeloTextField* mobileField() const { return mobile_; }
    // The search key's action, and the clear button's.
    void submit(const QString& key);
    void clearBox(const QString& key);

private:
    void refreshClears();
    QPointer<SaveLiquorOrderListReqRp> req_;
    KeloTextField* orderNo_;
    KeloTextField* mobile_;
    QWidget* clearOrderNo_;
    QWidget* clearMobile_;
};

class SaveLiquorOrderList : public QWidget {
    Q_OBJECT
public:
    SaveLiquorOrderList(SaveLiquorOrderListRp* list, SaveLiquorDetailRp* detail, bool canSave, QWidget* parent = nullptr);
    KeloListview* listview() const { return listview_; }
    KeloPullRefresh* refresher() const { return refresher_; }
    KeloButton* addButton() const { return add_; }

signals:
    void addTapped();

private:
    void rebuild();
    void markSelected();
    QPointer<SaveLiquorOrderListRp> list_;
    QPointer<SaveLiquorDetailRp> detail_;
    KeloListview* listview_;
    KeloPullRefresh* refresher_;
    QWidget* empty_;
    KeloButton* add_ = nullptr;
};

// The stored goods of a detail; its box is (lines + 2) × 70 high.
QWidget* saveLiquorDetailGoodsTable(const QList<SaveLiquorOrderGoods>& goods, QWidget* parent);

class SaveLiquorOrderDetail : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOrderDetail(SaveLiquorDetailRp* detail, QWidget* parent = nullptr);
    QWidget* logsLink() const { return logs_; }

signals:
    void logsTapped();

private:
    void rebuild();
    QWidget* makeContent();
    QPointer<SaveLiquorDetailRp> detail_;
    QVBoxLayout* column_;
    // The pane keyed by what it shows: the same order read again keeps it,
    // with its scroll place and a press on its records link.
    KeloKeyedChildren* content_;
    QPointer<QWidget> logs_;
};

class SaveLiquorOrderOperator : public QWidget {
    Q_OBJECT
public:
    SaveLiquorOrderOperator(SaveLiquorDetailRp* detail, bool canTakeOut, QWidget* parent = nullptr);
    KeloButton* postponeButton() const { return postpone_; }
    KeloButton* takeoutButton() const { return takeout_; }

signals:
    void postponeTapped();
    void takeoutTapped();

private:
    void rebuild();
    QPointer<SaveLiquorDetailRp> detail_;
    KeloButton* postpone_;
    KeloButton* takeout_ = nullptr;
};

class SaveLiquorOrderLs : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOrderLs(QWidget* parent = nullptr);
    ProviderScope* scope() const { return scope_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    SaveLiquorOrderFilter* filter() const { return filter_; }
    SaveLiquorOrderList* list() const { return list_; }
    SaveLiquorOrderDetail* detailPanel() const { return detail_; }
    SaveLiquorOrderOperator* operatorBar() const { return operator_; }

    void openDeposit();
    void openTakeout();
    void openPostpone();
    void openLogs();

private:
    ProviderScope* scope_;
    KeloScaffold* scaffold_;
    SaveLiquorOrderFilter* filter_;
    SaveLiquorOrderList* list_;
    SaveLiquorOrderDetail* detail_;
    SaveLiquorOrderOperator* operator_;
};

}  // namespace kelo
