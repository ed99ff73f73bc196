#pragma once
// The finance page ("/finance2"): the title bar, one tab button per report the
// account may see, and the chosen report's body below with a 300 ms fade.
//
// Adding a report tab: the tabs and their permission keys are fixed here
// (financeTabs()); a report's body is a QWidget made without arguments, with
// its own filter and state. Give its page type a case in financeReportBody()
// (finance_bodies.cpp) and add the body's module to kelo_finance_page's DEPS
// (CMakeLists.txt here). A page type without a case shows an empty body.
//
//   case FinancePageType::goodsSummary: return new GoodsSummary(parent);
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QStackedWidget;

namespace kelo {

class KeloButton;
class KeloScaffold;

enum class FinancePageType {
    overallBusiness,
    goodsSummary,
    timeSpanSummary,
    deskSummary,
    businessData,
    paymentReconciliation,
    groupPurchaseReconciliation,
    dailySummary,
    businessIncome,  // only the first state: no tab, no body
};

struct FinanceTab {
    QString permission;
    FinancePageType type;
    QString label;
};

// The tabs in their order, with the texts of the current language.
QList<FinanceTab> financeTabs();
// The start-up choice: the first held key in this order (group-buy second).
std::optional<FinancePageType> financeFirstPermitted(const QList<QString>& permissions);
// The report body of a page type, or nullptr (an empty body).
QWidget* financeReportBody(FinancePageType type, QWidget* parent);

// The report on show; it lives as long as the application, so a reopened
// finance page first shows the last one.
using FinancePageNotifier = StateNotifier<FinancePageType>;
extern const Provider<FinancePageNotifier> financeProvider;

class Finance : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstTabDelayMs = 10;
    static constexpr int kTabHeight = 40;
    static constexpr int kTabWidth = 124;
    static constexpr int kTabLabelInset = 6;

    explicit Finance(QWidget* parent = nullptr);

    QList<KeloButton*> tabButtons() const { return buttons_; }
    KeloButton* tabButton(FinancePageType type) const;
    FinancePageType shownType() const { return shownType_; }
    QWidget* body() const { return body_; }
    // The body shows for itself: no fade between bodies plays over it.
    bool bodySettled() const;
    const QList<QString>& permissions() const { return perms_; }
    void tapTab(FinancePageType type);

signals:
    // A new body (or the empty one) shows.
    void bodyChanged(kelo::FinancePageType type);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void rebuildTabs();
    void showBody();

    KeloScaffold* scaffold_;
    QHBoxLayout* tabRow_;
    QStackedWidget* stack_;
    QPointer<FinancePageNotifier> notifier_;
    QList<QString> perms_;
    QList<KeloButton*> buttons_;
    QPointer<QWidget> body_;
    QWidget* emptyBody_;
    FinancePageType shownType_ = FinancePageType::businessIncome;
    bool started_ = false;
};

}  // namespace kelo
