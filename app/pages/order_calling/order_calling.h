#pragma once
// The order-calling board of the route "/order/order-calling": the counter's
// queue of the day by calling status. A header with the queue progress and
// Finish All, the status menu on the left, the take-type bar with Refresh,
// the filter row (order source, keywords) and the card grid. Its drawer is the
// side menu, or the detail drawer once a card was opened.
//
// Everything shown comes from the order-calling state: the list value and
// the query, both watched. The query lives as long as the page: closing the
// page drops it, so the next visit starts with every filter at "all".
#include <QPointer>
#include <QWidget>

namespace kelo {

class KeloButton;
class KeloFormSelectLayout;
class KeloScaffold;
class KeloTabs;
class OrderCallingDrawerKey;
class OrderCallingLs;
class OrderCallingLsRepository;
class OrderCallingReq;
class ProviderScope;
class QLabelProxy;

// One tile of the status menu (100 × 100): its label above its count.
class OrderCallingMenuItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 100;
    OrderCallingMenuItem(qint64 value, QWidget* parent = nullptr);
    qint64 value() const { return value_; }
    void setContent(const QString& label, qint64 count, bool selected);
    QString label() const { return label_; }
    qint64 count() const { return count_; }
    bool isSelected() const { return selected_; }

signals:
    void tapped(qint64 value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qint64 value_;
    QString label_;
    qint64 count_ = 0;
    bool selected_ = false;
    bool pressed_ = false;
};

class OrderCallingContainer : public QWidget {
    Q_OBJECT
public:
    explicit OrderCallingContainer(ProviderScope& scope, QWidget* parent = nullptr);

    // A ticket was scanned: the list again, with the filters as they stand.
    void refreshData();
    // Header Finish All: every unfinished order of today, after a question.
    void finishAll();
    // Opens the source menu / the keyword sheet.
    QWidget* openSourceMenu();
    QWidget* openKeywordSheet();

    QList<OrderCallingMenuItem*> menuItems() const { return menuItems_; }
    KeloTabs* tabs() const { return tabs_; }
    KeloButton* finishAllButton() const { return finishAll_; }
    KeloButton* refreshButton() const { return refresh_; }
    KeloFormSelectLayout* sourceBox() const { return source_; }
    KeloFormSelectLayout* keywordBox() const { return keyword_; }
    OrderCallingLs* grid() const { return grid_; }
    QString queueText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildMenu();
    QWidget* buildSubMenu();
    QWidget* buildMain();
    void showValue();
    void showQuery();

    ProviderScope& scope_;
    QPointer<OrderCallingLsRepository> repo_;
    QPointer<OrderCallingReq> req_;
    QWidget* title_ = nullptr;
    QWidget* queue_ = nullptr;
    KeloButton* finishAll_ = nullptr;
    QList<OrderCallingMenuItem*> menuItems_;
    KeloTabs* tabs_ = nullptr;
    KeloButton* refresh_ = nullptr;
    KeloFormSelectLayout* source_ = nullptr;
    KeloFormSelectLayout* keyword_ = nullptr;
    OrderCallingLs* grid_ = nullptr;
};

class OrderCalling : public QWidget {
    Q_OBJECT
public:
    explicit OrderCalling(QWidget* parent = nullptr);
    ~OrderCalling() override;

    KeloScaffold* scaffold() const { return scaffold_; }
    OrderCallingContainer* container() const { return container_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void showDrawer();
    QPointer<ProviderScope> scope_;
    KeloScaffold* scaffold_ = nullptr;
    OrderCallingContainer* container_ = nullptr;
    QString drawerShown_;
    bool started_ = false;
};

}  // namespace kelo
