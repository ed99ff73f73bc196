#pragma once
// The member detail of the customer page: on the left the member's overview
// card, assets and basic data (rows that open the member edit dialogs with
// "CheckstandCustomer.edit") with "Switch Customer" at the foot; on the right
// the member's records in tabs, the first the customer 360 panel. The tabs
// follow the user's permissions: a record tab without its permission gives
// way to the next permitted one after the frame in which it was asked for.
// The page shows the customer page's member and rebuilds on every reload.
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/lists/member_list_rp.h"
#include "pages/customer/member_lookup/member_detail_view.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class CustomerInfoRp;
class CustomerOrderTypeKey;
class KeloButton;
class KeloKeyedChildren;
class KeloTapArea;
class MemberAssetsPanel;
class MemberOverviewCard;

// The gender as the customer page writes it: male, female, prefer not to
// say; any other value nothing.
QString customerPageSexText(qint64 sex);

// The record area: the tab strip and the panel of the tab shown.
class CustomerRecordArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 52;
    explicit CustomerRecordArea(QWidget* parent = nullptr);

    CustomerOrderType shown() const { return shown_; }
    QList<KeloTapArea*> tabs() const { return tabs_; }
    KeloTapArea* tab(CustomerOrderType type) const;
    QWidget* panel() const { return panel_; }
    void choose(CustomerOrderType type);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void revealShownTab();

    QPointer<CustomerOrderTypeKey> key_;
    QPointer<CustomerInfoRp> info_;
    QScrollArea* strip_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QList<KeloTapArea*> tabs_;
    KeloKeyedChildren* tabKeys_ = nullptr;
    QPointer<QWidget> panel_;
    CustomerOrderType shown_ = CustomerOrderType::customer360;
    qint64 panelMember_ = -1;
    bool builtOnce_ = false;
};

class MemberDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 360;
    explicit MemberDetail(QWidget* parent = nullptr);

    MemberOverviewCard* overview() const { return overview_; }
    MemberAssetsPanel* assets() const { return assets_; }
    CustomerRecordArea* records() const { return records_; }
    KeloButton* switchButton() const { return switch_; }
    QString rowValue(MemberEditField field) const;
    bool rowHasArrow(MemberEditField field) const;
    KeloTapArea* row(MemberEditField field) const;

    void switchCustomer();
    void openEdit(MemberEditField field);
    void openLevels();

private:
    void rebuild();
    bool canEdit() const;

    QPointer<CustomerInfoRp> info_;
    QVBoxLayout* head_ = nullptr;
    MemberOverviewCard* overview_ = nullptr;
    MemberAssetsPanel* assets_ = nullptr;
    CustomerRecordArea* records_ = nullptr;
    KeloButton* switch_ = nullptr;
    MemberBasicRows* basic_ = nullptr;
};

}  // namespace kelo
