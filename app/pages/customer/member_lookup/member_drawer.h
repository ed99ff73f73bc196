#pragma once
// The member side drawer of a sale screen: the cashier finds the customer by
// mobile number (typed on its keypad) and the sale takes the member, or sees
// the attached member and clears it. Choosing a member moves the sale onto
// the member's prices and server cart and, at a desk, links the member to the
// table's order; clearing undoes both. A step still running when the member,
// the store or the brand changed, or when the drawer closed, ends silently.
//
//   auto* drawer = new MemberDrawer(QStringLiteral("/checkstand/menu"));
//   scaffold->setDrawer(drawer);
#include "utils/future.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace kelo {

class CheckStandNotifier;
class KeloButton;
class KeloDrawerHeader;
class KeloTextController;
class KeloTextField;

class MemberDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    explicit MemberDrawer(const QString& fromPath, QWidget* parent = nullptr);

    QString fromPath() const { return fromPath_; }
    // "select" or "detail", as shown.
    QString view() const;
    bool busy() const { return busy_; }
    KeloTextController* mobileController() const { return mobile_; }

    // The keypad's and buttons' actions (tests call them as taps do).
    void pressKey(const QString& key);
    Future<bool> search();
    Future<bool> cancelSelection();
    void closeDrawer();

signals:
    // A member was taken (chosen true) or cleared through the drawer, once
    // its cart and table link are done.
    void memberChanged(bool chosen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Future<bool> completeSelection();
    void rebuild();
    void setBusy(bool busy);

    QString fromPath_;
    QPointer<CheckStandNotifier> sale_;
    bool busy_ = false;
    KeloDrawerHeader* header_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QWidget* select_ = nullptr;
    QWidget* detail_ = nullptr;
    KeloTextController* mobile_ = nullptr;
    KeloTextField* field_ = nullptr;
    KeloButton* confirm_ = nullptr;
    KeloButton* clear_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* phone_ = nullptr;
    QLabel* level_ = nullptr;
    QList<QLabel*> assets_;
    QList<QLabel*> assetLabels_;
};

}  // namespace kelo
