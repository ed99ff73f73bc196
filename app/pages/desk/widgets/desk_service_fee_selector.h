#pragma once
// The fee selector: one row per configured fee of the served desk, each with
// its check mark, amount, rule and state, and the actions Start Timer (a timed
// fee not started on a desk not yet pre-billed), Details (the timer details,
// or the goods a rate or minimum-charge fee applies to) and Edit. Cancel puts
// the check marks back; Confirm saves them to the desk, or in a reverse
// checkout into the fees the checkout sends.
#include "pages/desk/models/desk_service_fee_models.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloDialogHeader;

class KeloKeyedChildren;
class KeloRadio;

class SelectedDeskServiceFeeRp;

// Colour of a fee row's second line by the timed fee's charging state (an absent state counts as 0).
QColor deskServiceFeeChargingColor(std::optional<qint64> chargingState);

class DeskServiceFeeItem : public QWidget {
    Q_OBJECT
public:
    // `money` writes the amount (two decimals when absent).
    DeskServiceFeeItem(const ServiceFeeForRender& fee, std::function<void()> onTap, const QString& situation,
                       qint64 deskState, const std::function<QString(double)>& money = {}, QWidget* parent = nullptr);

    // The fee as it reads now (a toggle, a started timer, a new price, a
    // language): the row, its links and a press on them stay.
    void showFee(const ServiceFeeForRender& fee, qint64 deskState);

    QWidget* toggleArea() const { return toggle_; }
    KeloRadio* radio() const { return radio_; }
    // The links shown, left to right ("startTimer", "details", "edit").
    QStringList actions() const { return actions_; }
    QWidget* action(const QString& name) const;
    QString actionLineText() const { return actionLine_; }

signals:
    void startTimerTapped();
    void detailsTapped();
    void editTapped();

private:
    KeloTapArea* toggle_;
    KeloRadio* radio_;
    QString situation_;
    std::function<QString(double)> money_;
    QLabel* name_ = nullptr;
    QLabel* amount_ = nullptr;
    QLabel* rule_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* start_ = nullptr;
    QStringList actions_;
    QString actionLine_;
    QList<QWidget*> actionWidgets_;
    QList<QWidget*> links_;       // startTimer, details, edit: made once, shown as the fee reads
    QList<QWidget*> separators_;  // after startTimer, after details
};

class DeskServiceFeeSelector : public KeloDialogLayout {
    Q_OBJECT
public:
    // `scope` holds the fee holders (the one of the placing screen).
    DeskServiceFeeSelector(const QString& situation, ProviderScope* scope, QWidget* parent = nullptr);

    QList<DeskServiceFeeItem*> items() const { return items_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    void rebuild();
    void build();
    void confirm();
    void startTimer();
    void openDetails(const ServiceFeeForRender& fee);

    QString situation_;
    QPointer<ProviderScope> scope_;
    QPointer<SelectedDeskServiceFeeRp> selected_;
    qint64 deskState_ = 0;
    QWidget* body_ = nullptr;
    KeloDialogHeader* header_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QList<DeskServiceFeeItem*> items_;
    QPointer<KeloKeyedChildren> rows_;  // a row per fee, keyed by its id
    KeloDialogFooter* footer_ = nullptr;
    bool closed_ = false;  // a save was taken and the selector closed with 1
};

}  // namespace kelo
