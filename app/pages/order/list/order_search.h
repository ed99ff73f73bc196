#pragma once
// The two narrowing controls of the order filter bar: the search sheet (a
// search-type select in front of the search keyboard) and the pickup-code
// filter (a select box over the store's area pickup points).
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_multi_picker.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloKeyboard;
class OrderListHolders;

struct OrderSearchType {
    int value = 1;
    QString label;
};
// The search types offered for an order type (platform takeout: three).
QList<OrderSearchType> orderSearchTypes(qint64 orderType);

class OrderSearchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit OrderSearchKeyboard(OrderListHolders* holders, QWidget* parent = nullptr);
    KeloKeyboard* keyboard() const { return keyboard_; }
    KeloFormSelect* typeSelect() const { return select_; }
    QString hint() const;
    // The keyboard's confirm with `text`.
    void search(const QString& text);
    // The sheet stands this far above the bottom: the height of the system
    // keyboard while it shows (the goods-name search types with it).
    void setKeyboardInset(int inset);
    int keyboardInset() const { return inset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // The texts of the select and the hint, set in place.
    void retitle();
    QList<KeloFormSelectOption> typeOptions() const;
    int typeWidth(const QList<KeloFormSelectOption>& options) const;
    QPointer<OrderListHolders> holders_;
    QVBoxLayout* column_;
    int shownType_ = 0;  // the search type the keyboard was made for
    KeloKeyboard* keyboard_ = nullptr;
    KeloFormSelect* select_ = nullptr;
    int inset_ = 0;
};

class OrderAreaPickupCodeFilter : public KeloFormSelectLayout {
    Q_OBJECT
public:
    explicit OrderAreaPickupCodeFilter(OrderListHolders* holders, QWidget* parent = nullptr);
    const QList<KeloMultiPickerOption>& options() const { return options_; }
    bool isLoading() const { return loading_; }
    // The box text for the query's chosen points.
    QString boxText() const;
    // Shows the query's chosen points again (the query was published).
    void refresh();

protected:
    void onTap() override;

private:
    Future<bool> load();
    QPointer<OrderListHolders> holders_;
    QList<KeloMultiPickerOption> options_;
    bool loading_ = false;
    QList<Promise<bool>> waiting_;  // taps that wait for the running load
};

}  // namespace kelo
