#pragma once
// The customer 360 panel of a member: the operation cards (summary or the
// pending notice, total value, strategy, RFM, lifecycle) and the tags card in
// one scroll area, with the auto-expand switch fixed below in the drawer. It
// watches the member's operation detail of its scene, the tag detail and the
// brand's rules (their fallbacks while those have no value); a retry
// refetches only what failed.
//
//   auto* panel = new Customer360Panel({.member = member, .scene = 1, .mode = Customer360PanelMode::compact,
//                                       .showFooter = true, .fromPath = fromPath}, this);
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/customer_360/customer_360_cards.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloSwitch;

struct Customer360PanelSpec {
    MemberSearchModel member;
    qint64 scene = 1;  // 0 the customer page, 1 the member drawer
    Customer360PanelMode mode = Customer360PanelMode::compact;
    bool showFooter = false;
    QString fromPath;  // the route that opened the drawer
    // The auto-expand switch of the footer.
    std::function<bool()> autoExpand;
    std::function<void(bool)> setAutoExpand;
};

// The operation cards once the detail has arrived; in the adaptive mode two
// rows from 600 wide, one column below.
class Customer360OperationContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoRowsWidth = 600;
    Customer360OperationContent(const MemberSearchModel& member, const CustomerOperationDetail& detail, qint64 scene,
                                const CustomerOperationRuleConfig& rules, std::optional<double> registrationMonths,
                                Customer360PanelMode mode, std::function<void()> refresh, const QString& fromPath,
                                QWidget* parent = nullptr, const QString& defaultNickname = {});
    bool twoRows() const { return twoRows_; }
    // The cards in their order, by object name.
    QStringList cardNames() const;
    // A new answer for the same member: every card that is still to show
    // keeps its widget and shows the answer in place (a press, an open help
    // bubble, a scroll stay); only a card that was not shown is made.
    void showDetail(const MemberSearchModel& member, const CustomerOperationDetail& detail,
                    const CustomerOperationRuleConfig& rules, std::optional<double> registrationMonths,
                    const QString& defaultNickname);
    // While the analysis is read again the cards stay, marked as loading.
    void setLoading(bool on);
    bool loading() const { return loading_; }
    QWidget* loadingMark() const { return loadingMark_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    void makeCards();
    QStringList cardKeys() const;

    MemberSearchModel member_;
    QString defaultNickname_;
    CustomerOperationDetail detail_;
    qint64 scene_;
    CustomerOperationRuleConfig rules_;
    std::optional<double> registrationMonths_;
    Customer360PanelMode mode_;
    std::function<void()> refresh_;
    QString fromPath_;
    bool twoRows_ = false;
    bool arranged_ = false;
    bool placed_ = false;
    bool loading_ = false;
    QWidget* loadingMark_ = nullptr;
    QList<QWidget*> cards_;  // the summary first, then the cards in their order
    QStringList keys_;       // the name of each card
};

class Customer360Panel : public QWidget {
    Q_OBJECT
public:
    explicit Customer360Panel(const Customer360PanelSpec& spec, QWidget* parent = nullptr);
    const Customer360PanelSpec& spec() const { return spec_; }
    const CustomerOperationDetailProvider* operationDetail() const { return operation_.get(); }
    const CustomerMemberDetailProvider* tagDetail() const { return tags_.get(); }
    QWidget* content() const { return content_; }
    KeloSwitch* autoExpandSwitch() const { return switch_; }

    void retryOperation();
    void retryTags();
    // The same member read again (a name, a level edited): the panel stays
    // and shows it; the analysis is not asked again.
    void setMember(const MemberSearchModel& member);

private:
    void rebuild();
    void watchNickname();

    Customer360PanelSpec spec_;
    std::shared_ptr<CustomerOperationDetailProvider> operation_;
    std::shared_ptr<CustomerMemberDetailProvider> tags_;
    std::shared_ptr<RuleConfigValue> rules_;
    std::shared_ptr<DefaultNicknameValue> nickname_;  // only for a member without a name
    QScrollArea* scroll_ = nullptr;
    QPointer<QWidget> content_;
    KeloKeyedChildren* sections_ = nullptr;        // the operation section and the tags card
    int language_ = 0;                             // counts language switches: a switch makes both anew
    std::optional<double> lastMonths_;             // shown while the tags are fetched again
    KeloSwitch* switch_ = nullptr;
};

}  // namespace kelo
