#pragma once
// The bookings page ("reserve/desk-list"): the filter bar (day tabs with
// their counts, the phone search, a custom date range), the list of the
// window's bookings paged as it scrolls, and the booking picked in the list
// beside it with its operator bar. Each visit starts from today's week.
#include "pages/reserve/api/reserve_models.h"
#include "provider/provider_scope.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelo {

class KeloButton;
class KeloCalendarFilter;
class KeloListview;
class KeloNoData;
class KeloPullRefresh;
class KeloRadioGroup;
class KeloScaffold;
class KeloTextField;
class ProviderScope;
class ReserveDeskDetail;
class ReserveDeskOperator;

class ReserveDeskLs : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 360;
    static constexpr int cardWidth = 336;
    static constexpr int cardHeight = 127;
    explicit ReserveDeskLs(QWidget* parent = nullptr);

    ProviderScope* scope() const { return scope_; }
    KeloRadioGroup* dayTabs() const { return tabs_; }
    KeloTextField* phoneSearch() const { return search_; }
    // The search box's hint, shown while the box is empty.
    QLabel* phoneHint() const { return phoneHint_; }
    KeloListview* list() const { return list_; }
    KeloPullRefresh* refresher() const { return refresher_; }
    KeloButton* addButton() const { return add_; }
    ReserveDeskDetail* detail() const { return detail_; }
    ReserveDeskOperator* operatorBar() const { return operator_; }
    // The card of the booking with that id while it is built (on screen).
    QWidget* cardOf(qint64 bookingId) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void buildBody();
    void retext();
    QString itemKey(int index) const;
    void updateCard(QWidget* item, int index);
    void placeEmpty();
    // The filter bar: the day tabs, the phone search and the date range.
    QWidget* reserveDeskFilter();
    // The list column: its title, the bookings' cards and the add bar.
    QWidget* reserveDeskList();
    // The list's title row: the query's time caption, the bookings' total;
    // rebuildTitle() fills it.
    QWidget* reserveDeskListTitle(QWidget* parent);
    void rebuildTabs();
    void rebuildTitle();
    void rebuildList();
    void markSelected();
    void openForm();
    QWidget* buildCard(int index);

    bool built_ = false;
    QList<ReserveDeskOrderListItem> rows_;
    qint64 selected_ = 0;
    QPointer<ProviderScope> scope_;
    KeloScaffold* scaffold_ = nullptr;
    KeloRadioGroup* tabs_ = nullptr;
    QWidget* tabsHost_ = nullptr;
    QLabel* filterTitle_ = nullptr;
    QLabel* rangeFace_ = nullptr;
    QLabel* ordersLabel_ = nullptr;
    QWidget* listColumn_ = nullptr;
    KeloTextField* search_ = nullptr;
    QLabel* phoneHint_ = nullptr;
    QWidget* clear_ = nullptr;
    KeloCalendarFilter* range_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* total_ = nullptr;
    KeloListview* list_ = nullptr;
    KeloPullRefresh* refresher_ = nullptr;
    KeloNoData* empty_ = nullptr;
    QWidget* addBar_ = nullptr;
    KeloButton* add_ = nullptr;
    ReserveDeskDetail* detail_ = nullptr;
    ReserveDeskOperator* operator_ = nullptr;
};

}  // namespace kelo
