#pragma once
// The attached member in the member drawer: the customer page's overview
// card and assets panel (a record link opens the customer page for the
// member at that record tab), and the basic data (name, mobile, gender, birthday, when and where the
// member joined, the channel, the blacklist), with Clear, Select Customer
// and Details below. At the checkstand menu, with "CheckstandCustomer.edit",
// the editable rows open the member edit dialogs that the member screens
// give (none given: the rows stay plain); a successful edit reads the member
// again from the back-end, so the drawer shows what was stored.
//
//   auto* detail = new MemberDetailView(u"/checkstand/menu"_s, {.busy = ..., .clear = ..., .close = ...,
//                                                              .toggleDetails = ...}, parent);
//   detail->setMember(sale->selectedMemberInfo);
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloTapArea;
class MemberAssetsPanel;
class MemberOverviewCard;

// The basic-data rows of the detail view, in their order.
enum class MemberEditField { name, mobile, sex, birthday, registerTime, store, source, blacklist };

// The rows an edit dialog exists for.
bool memberFieldEditable(MemberEditField field);

// The member's basic data, one 60-high row a field with its label, its value
// (shortened to its area, whole in the tooltip) and an arrow where asked; a
// tap on a row reports its field. The member drawer's detail and the customer
// page's member detail show the same rows.
struct MemberBasicRowsSpec {
    int valueWidth = 174;
    QString rowNamePrefix;  // a row's name: the prefix and the field's key
    QString emptyStore;     // shown for a member without a store
    // The gender's text; none: the drawer's, where any other value reads
    // "Prefer not to say".
    std::function<QString(qint64 sex)> sexText;
};

class MemberBasicRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 336;
    static constexpr int kRowHeight = 60;
    static constexpr int kRowSide = 12;  // the row's margin left and right
    static constexpr int kRowGap = 4;    // between label, value and arrow
    static constexpr int kArrowSize = 14;
    inline static const QList<MemberEditField> kFields{
        MemberEditField::name,         MemberEditField::mobile, MemberEditField::sex,    MemberEditField::birthday,
        MemberEditField::registerTime, MemberEditField::store,  MemberEditField::source, MemberEditField::blacklist};

    explicit MemberBasicRows(const MemberBasicRowsSpec& spec, QWidget* parent = nullptr);

    // Shows `member`; a row has its arrow where `arrowOn` says so.
    void setMember(const MemberSearchModel& member, const std::function<bool(MemberEditField)>& arrowOn);
    KeloTapArea* row(MemberEditField field) const;
    QString rowValue(MemberEditField field) const;
    bool rowHasArrow(MemberEditField field) const;

signals:
    void tapped(MemberEditField field);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MemberBasicRowsSpec spec_;
    QList<KeloTapArea*> rows_;
    QList<QLabel*> labels_;
    QList<QLabel*> values_;
    QList<QWidget*> arrows_;
};

// The member edit dialogs, given by the member screens that edit a member's
// basic data. `open` shows the dialog of `field` for the member over
// `context`; the dialog runs `onSuccess` after a stored change and the
// future completes with the dialog's result.
struct MemberEditDialogs {
    using Open = std::function<Future<DialogResult>(const QWidget* context, MemberEditField field,
                                                     const MemberSearchModel& member,
                                                     std::function<Future<bool>()> onSuccess)>;
    Seam<Future<DialogResult>(const QWidget* context, MemberEditField field, const MemberSearchModel& member,
                              std::function<Future<bool>()> onSuccess),
         "MemberEditDialogs.open", "pages/customer">
        open;
};
inline const Provider<StateNotifier<MemberEditDialogs>> memberEditDialogsProvider{
    "memberEditDialogs", [](ProviderScope&) { return std::make_shared<StateNotifier<MemberEditDialogs>>(); },
    ProviderLife::process};

// What the drawer lends its detail view.
struct MemberDetailActions {
    std::function<bool()> busy;           // the drawer's completion or cancel step runs
    std::function<void()> clear;          // the drawer's cancel step
    std::function<void()> close;          // closes the drawer, the member stays
    std::function<void()> toggleDetails;  // widens or narrows the drawer
};

class MemberDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kInfoWidth = 336;
    static constexpr int kRowHeight = 60;
    static constexpr int kValueWidth = 174;

    MemberDetailView(const QString& fromPath, MemberDetailActions actions, QWidget* parent = nullptr);

    void setMember(const MemberSearchModel& member);
    const MemberSearchModel& member() const { return member_; }
    // Edits are offered at the checkstand menu with the edit permission,
    // where the edit dialogs are given.
    bool canEdit() const;

    // The row of `field` and its value (whole; the row may shorten it).
    KeloTapArea* row(MemberEditField field) const;
    QString rowValue(MemberEditField field) const;
    bool rowHasArrow(MemberEditField field) const;
    KeloButton* clearButton() const { return clear_; }
    KeloButton* selectButton() const { return select_; }
    KeloButton* detailsButton() const { return details_; }
    MemberOverviewCard* overview() const { return overview_; }
    MemberAssetsPanel* assets() const { return assetsPanel_; }

    // The controls' actions (tests call them as taps do).
    void openEdit(MemberEditField field);
    void selectCustomer();
    // Opens the customer page for the member at the record tab `type`.
    void openRecord(CustomerOrderType type);
    // Reads the shown member again by its id into the holder of the route.
    Future<bool> refreshMember();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();

    bool watching_ = false;
    QString fromPath_;
    MemberDetailActions actions_;
    MemberSearchModel member_;
    QVBoxLayout* head_ = nullptr;
    MemberOverviewCard* overview_ = nullptr;
    MemberAssetsPanel* assetsPanel_ = nullptr;
    MemberBasicRows* basic_ = nullptr;
    KeloButton* clear_ = nullptr;
    KeloButton* select_ = nullptr;
    KeloButton* details_ = nullptr;
};

}  // namespace kelo
