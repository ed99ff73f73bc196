#pragma once
// The on-account payment: the search for a credit customer by name or the
// last four digits of the phone, the choice among those found, the confirm
// with the amount charged (what is still to pay, at most the credit left;
// nothing when that is 0 or less) and a note, after the person's pay
// password when there is one. The dialogs change no checkout state; the
// chain records the charge in the request and re-prices.
//
//   runOnAccountPayment(page, notifiers);
#include "pages/settlement/apis/side_service_models.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloFormInput;
class KeloTextField;

using OnAccountPerson = AssistantOnAccountPersonListItem;

// The person card of the select and confirm dialogs.
class OnAccountPersonItem : public KeloTapArea {
    Q_OBJECT
public:
    OnAccountPersonItem(const OnAccountPerson& person, qint64 selectedId, QWidget* parent = nullptr);
    const OnAccountPerson& person() const { return person_; }
    bool selected() const { return selected_; }
    // Drawn chosen when `selectedId` is this person's.
    void setSelectedId(qint64 selectedId);
    QColor borderColor() const;
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OnAccountPerson person_;
    bool selected_;
};

class OnAccountSearchDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit OnAccountSearchDialog(QWidget* parent = nullptr);
    KeloFormInput* input() const { return input_; }
    KeloDialogFooter* footer() const { return footer_; }
    void personListGet();
    std::function<void(const QList<OnAccountPerson>&)> done;  // before it closes with 1

private:
    KeloFormInput* input_;
    KeloDialogFooter* footer_;
    QString keywords_;
};

class OnAccountSelectDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit OnAccountSelectDialog(QList<OnAccountPerson> persons, QWidget* parent = nullptr);
    qint64 selectedId() const { return selectedId_; }
    const QList<OnAccountPersonItem*>& cards() const { return cards_; }
    bool showsZeroQuotaTitle() const { return zeroTitle_ != nullptr; }
    KeloDialogFooter* footer() const { return footer_; }
    std::function<void(const OnAccountPerson&)> done;

private:
    void tapped(const OnAccountPerson& person);
    void build();
    void confirm();

    QList<OnAccountPerson> persons_;
    QList<OnAccountPerson> available_;
    QList<OnAccountPerson> zeroQuota_;
    qint64 selectedId_ = -1;
    QVBoxLayout* list_;
    QList<OnAccountPersonItem*> cards_;
    QLabel* zeroTitle_ = nullptr;
    KeloDialogFooter* footer_;
};

// The map {"price", "remark"} the confirm dialog closes with.
struct OnAccountCharge {
    double price = 0;
    QString remark;
};

// The on-account person's six-digit pay password, checked with the
// back-end for that person; closes with 1 after a passed check, with no
// result on Cancel.
class OnAccountPasswordDialog : public BalancePayPasswordDialog {
    Q_OBJECT
public:
    explicit OnAccountPasswordDialog(qint64 personId, QWidget* parent = nullptr);
    qint64 personId() const { return personId_; }

private:
    qint64 personId_;
};

class OnAccountConfirmDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    // price: none, what the bill still has to pay.
    OnAccountConfirmDialog(OnAccountPerson person, double remainPayPrice, std::optional<double> price = std::nullopt,
                           QWidget* parent = nullptr);
    // The charge; none when the person's credit leaves nothing to charge.
    std::optional<double> price() const { return price_; }
    QString amountText() const;
    KeloTextField* remarkField() const { return remark_; }
    KeloDialogFooter* footer() const { return footer_; }
    std::function<void(const OnAccountCharge&)> done;

private:
    void confirm();

    OnAccountPerson person_;
    std::optional<double> price_;
    QLabel* amount_;
    KeloTextField* remark_;
    KeloDialogFooter* footer_;
};


Future<std::optional<QList<OnAccountPerson>>> showOnAccountSearchDialog(const QWidget* context);
Future<std::optional<OnAccountPerson>> showOnAccountSelectDialog(const QWidget* context, QList<OnAccountPerson> persons);
Future<std::optional<OnAccountCharge>> showOnAccountConfirmDialog(const QWidget* context, OnAccountPerson person,
                                                                  double remainPayPrice,
                                                                  std::optional<double> price = std::nullopt);

// The whole chain of the settlement page: true once the charge was recorded
// and a confirm asked for (the payment is not started).
Future<bool> runOnAccountPayment(const QWidget* context, CheckoutNotifiers checkout);

}  // namespace kelo
