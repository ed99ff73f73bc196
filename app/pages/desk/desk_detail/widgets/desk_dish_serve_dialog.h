#pragma once
// The Serve dialog of a table's order: the dishes held until called, loaded
// from the back-end, all ticked at first; All and the count of ticked units.
// Serve sends the ticked ones to the kitchen and closes with 1; nothing
// ticked is refused with a toast; a failed serve keeps the dialog and its
// ticks. Cancel and a tap outside close with nothing.
#include "pages/desk/api/desk_requests.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QSet>
#include <QString>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class DeskDishRow;
class DeskDishSelectAll;
class KeloKeyedChildren;
class KeloTapArea;

class DeskDishServeDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit DeskDishServeDialog(qint64 deskOrderId, QWidget* parent = nullptr);

    qint64 selectedCount() const;
    bool isAllSelected() const;
    void toggleSelectAll();
    void toggleSelectItem(const QString& key);
    bool isSelected(const QString& key) const { return selected_.contains(key); }
    void handleConfirm();
    bool loading() const { return loading_; }
    const QList<AssistantDeskOrderWaitCallGoods>& dishes() const { return dishes_; }

    QList<DeskDishRow*> rows() const { return rows_; }
    KeloTapArea* selectAllArea() const;
    KeloDialogFooter* footer() const { return footer_; }
    QString selectedCountText() const;
    // "loading", "empty" or "list", as shown.
    QString bodyState() const;

signals:
    // The held dishes read (or their read failed).
    void listed();

private:
    void fetchHoldOnGoods();
    void rebuildRows();
    void refresh();

    qint64 deskOrderId_;
    bool loading_ = false;
    bool submitting_ = false;
    bool listed_ = false;  // the last read of the held dishes was answered
    QSet<QString> selected_;
    QList<AssistantDeskOrderWaitCallGoods> dishes_;
    QList<DeskDishRow*> rows_;
    QStackedWidget* body_;
    QWidget* list_;
    QVBoxLayout* listColumn_;
    KeloKeyedChildren* rowKeyed_;  // "dish:<shown>" rows, "rule:<shown>" before each row but the first
    QLabel* empty_;
    DeskDishSelectAll* selectAll_;
    KeloDialogFooter* footer_;
};

// Opens the dialog over `context`; 1 after a serve, else nothing.
Future<QVariant> showDeskDishServeDialog(const QWidget* context, qint64 deskOrderId);

}  // namespace kelo
