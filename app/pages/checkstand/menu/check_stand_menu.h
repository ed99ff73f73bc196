#pragma once
// The order-taking page, the initial route "/checkstand/menu": the shopping
// bag on the left (360 wide) and, to its right, the panel that the sale's
// goods panel key selects (goods grid with its tool bar, search, coupon
// redemption, store discounts), under the window's title bar outside desk
// mode. When it opens it brings the sale up: the sign-in sequence of the
// global state when that did not run online, then the menu initialisation
// (menu caches, favourites, categories, on the first opening of a run the
// server cart emptied while the restored local cart stays, the bag checked).
// When the network comes back after the terminal went offline it runs both
// again. Leaving it tells the customer display to close its busy view,
// unless the settlement page replaced the route stack.
//
//   navigator->pushNamed(u"/checkstand/menu"_s);                        // from the route table
//   new CheckStandMenu({.origin = u"/desk/panel"_s, .openDeposit = true});
#include "utils/future.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QStackedLayout;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class GoodsAddOrOrderScanner;
class GoodsList;
class KeloCodeScannerController;
class KeloScaffold;
class ProviderScope;
class UtilsBar;
class WindowsTitleBarContainer;

struct CheckStandMenuArgs {
    QString origin;            // "", "/desk/panel", "reserve/desk-list" or "settlementReverse"
    bool openDeposit = false;  // ask for the desk deposit on entry
};

class CheckStandMenu : public QWidget {
    Q_OBJECT
public:
    explicit CheckStandMenu(CheckStandMenuArgs args = {}, QWidget* parent = nullptr);
    ~CheckStandMenu() override;

    // The favourites of a stored text: "12,abc,0,5" gives 12 and 5.
    static QList<qint64> parsePopularGoodsIds(const QString& stored);

    // The page's initialisation of the sale state; see the file comment.
    Future<bool> menuInit(bool isFirst, bool fromDesk = false);
    // The network observer's online callback.
    void offlineToOnlineInit();

    bool isReady() const { return ready_; }
    const CheckStandMenuArgs& args() const { return args_; }
    // The panel of a goods panel key once it was shown (each is made the
    // first time its key is selected, the goods grid with the page).
    QWidget* panel(const QString& key) const { return panels_.value(key); }
    QWidget* currentPanel() const;
    QWidget* bag() const { return bag_; }
    GoodsList* goodsList() const { return goodsList_; }
    UtilsBar* utilsBar() const { return utilsBar_; }
    WindowsTitleBarContainer* titleBar() const { return titleBar_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    KeloCodeScannerController* scannerController() const { return scanner_; }
    GoodsAddOrOrderScanner* scannerInput() const { return scannerInput_; }
    QWidget* drawerFor(int drawerKey) const { return drawers_.value(drawerKey); }

    // The name this page registers its online callback under.
    QString onlineCallbackName() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void placeScopedParts();
    QWidget* panelFor(const QString& key);
    void rebuild();
    void placeDrawer();
    void revealInTurns();
    void scheduleRebuild();
    void afterBuild();
    // Opens the deposit form for the table just opened, with that table's order.
    void askDeposit();
    CheckStandNotifier* sale() const;

    CheckStandMenuArgs args_;
    QPointer<ProviderScope> scope_;
    bool started_ = false;
    bool ready_ = false;
    bool depositAsked_ = false;
    bool depositAskedThisBuild_ = false;
    bool rebuildQueued_ = false;
    bool revealing_ = false;  // the first showing has begun

    KeloCodeScannerController* scanner_;
    GoodsAddOrOrderScanner* scannerInput_ = nullptr;
    KeloScaffold* scaffold_ = nullptr;
    QStackedLayout* state_ = nullptr;  // loading view or the layout
    QWidget* loading_ = nullptr;
    QWidget* frame_ = nullptr;
    QVBoxLayout* frameColumn_ = nullptr;
    WindowsTitleBarContainer* titleBar_ = nullptr;
    QWidget* bag_ = nullptr;
    QWidget* strip_ = nullptr;
    QStackedWidget* panelStack_ = nullptr;
    UtilsBar* utilsBar_ = nullptr;
    GoodsList* goodsList_ = nullptr;
    QHash<QString, QWidget*> panels_;
    QHash<int, QWidget*> drawers_;
};

}  // namespace kelo
