#pragma once
// The cards of the customer 360 panel and the small pieces they share: the
// card frame, the loading, pending and error cards, the inline error with
// its retry, the help button, the value heading and text, the highlighted
// description line and the dotted divider; the summary, total value, RFM,
// lifecycle and tags cards. A card is made once and shows a new answer in
// place (its help bubbles, a press on it and its links stay); only what is
// shown and never pressed (a value line, a metric row) may be made anew.
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "utils/clock.h"

#include <QColor>
#include <QFrame>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloElidedLabel;
class KeloKeyedChildren;
class KeloPopup;
class KeloTapArea;

enum class Customer360PanelMode { compact, adaptive };

// A rounded box with a thin border around its content.
class Customer360Card : public QFrame {
    Q_OBJECT
public:
    Customer360Card(QWidget* content, int inset, const QColor& background, const QColor& border,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QColor border_;
};

// The message in grey over a "Retry" text button.
class Customer360InlineError : public QWidget {
    Q_OBJECT
public:
    Customer360InlineError(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
    KeloTapArea* retryButton() const { return retry_; }

private:
    KeloTapArea* retry_;
};

// White cards of a fixed height: a spinner (220), the pending notice with its
// refresh (120), an error with its retry (180).
QWidget* customer360LoadingCard(QWidget* parent);
QWidget* customer360PendingCard(std::function<void()> refresh, QWidget* parent);
QWidget* customer360ErrorCard(const QString& message, std::function<void()> retry, QWidget* parent);
// The small grey help icon with its tip in a bubble 220 wide.
KeloPopup* customer360HelpButton(const QString& tip, QWidget* parent);
// A 1-high dotted line across the width with 10 above and below.
QWidget* customer360DottedDivider(QWidget* parent);

// One line of small text with every occurrence of the terms in bold blue;
// cut with an ellipsis.
class CustomerHighlightLine : public QWidget {
    Q_OBJECT
public:
    CustomerHighlightLine(const QString& text, const QStringList& terms, QWidget* parent = nullptr,
                          int fontSize = 12, bool dropDash = true);
    const QList<HighlightRun>& runs() const { return runs_; }
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<HighlightRun> runs_;
    int fontSize_;
};

// A one-line heading drawn a pixel at a time smaller (down to 9) where its
// place is too narrow for the text, rather than cut: the English headings in
// the thirds of the total value card.
class CustomerFitTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFloorPixels = 9;
    CustomerFitTitle(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QFont shownFont() const;
    // The text does not fit even at the smallest size.
    bool isCut() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor colour_;
};

// Who the member is and for how long, the grade and the strategy.
class CustomerSummarySection : public Customer360Card {
    Q_OBJECT
public:
    explicit CustomerSummarySection(QWidget* parent = nullptr);
    void showDetail(const MemberSearchModel& member, const CustomerOperationDetail& detail,
                    const QString& defaultNickname);
    KeloPopup* helpButton() const { return help_; }

private:
    QLabel* name_ = nullptr;
    QLabel* arrived_ = nullptr;
    QLabel* grade_ = nullptr;
    QLabel* gradeBar_ = nullptr;
    KeloElidedLabel* strategy_ = nullptr;
    KeloPopup* help_ = nullptr;
};

// The description lines of the total value card, by lifecycle.
struct CustomerValueLine {
    QString text;
    QStringList highlights;
};
QList<CustomerValueLine> customerTotalValueLines(const CustomerOperationDetail& detail, const MemberSearchModel& member,
                                                 std::optional<double> registrationMonths, ProviderScope* ref,
                                                 QDate today = kelo::Clock::today());
// The total value as the future plus the history contribution, each with
// its help, and the description lines.
class CustomerTotalValueCard : public Customer360Card {
    Q_OBJECT
public:
    explicit CustomerTotalValueCard(QWidget* parent = nullptr);
    void showDetail(const CustomerOperationDetail& detail, const MemberSearchModel& member,
                    std::optional<double> registrationMonths);
    QList<KeloPopup*> helpButtons() const { return helps_; }

private:
    QList<QLabel*> amounts_;
    QList<KeloPopup*> helps_;
    KeloKeyedChildren* lines_ = nullptr;
};

// The overall score with the recency, frequency and monetary rows.
class CustomerRfmCard : public Customer360Card {
    Q_OBJECT
public:
    explicit CustomerRfmCard(QWidget* parent = nullptr);
    void showDetail(const CustomerOperationDetail& detail, const CustomerOperationRuleConfig& rules);
    KeloPopup* scoreHelp() const { return scoreHelp_; }
    KeloPopup* gradeHelp() const { return gradeHelp_; }

private:
    QLabel* score_ = nullptr;
    QLabel* points_ = nullptr;
    KeloPopup* scoreHelp_ = nullptr;
    QLabel* potential_ = nullptr;
    QLabel* belongTo_ = nullptr;
    QLabel* percent_ = nullptr;
    QLabel* grade_ = nullptr;
    KeloPopup* gradeHelp_ = nullptr;
    QList<QWidget*> rows_;  // the recency, frequency and monetary rows
};

// The latest stage changes: one 32-high row per item with its marker, the
// label in its own width and the time in two lines in the rest. The column
// is 110 wide and grows (to 160 at most) only as far as its longest row
// needs, so an English label and "Entered 12 days ago" are not cut.
class CustomerLifecycleTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 110;
    static constexpr int kMaxWidth = 160;
    CustomerLifecycleTimeline(QList<CustomerLifecycleTimelineItem> items, QWidget* parent = nullptr);
    void setItems(QList<CustomerLifecycleTimelineItem> items);
    // Rows whose label or time is cut at the column's width.
    int cutRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int labelBox(qsizetype row) const;

    QList<CustomerLifecycleTimelineItem> items_;
    QList<int> timeWidths_;  // the narrowest width holding each time in two lines
};

// The stage chip and share, the diagram and the latest stage changes.
class CustomerLifecycleCard : public Customer360Card {
    Q_OBJECT
public:
    CustomerLifecycleCard(const CustomerOperationDetail& detail, const CustomerOperationRuleConfig& rules,
                          QWidget* parent = nullptr);
    void showDetail(const CustomerOperationDetail& detail, const CustomerOperationRuleConfig& rules);
    QLabel* chip() const { return chip_; }
    class CustomerLifecycleChart* chart() const { return chart_; }
    // The timeline's rows (none when the member has no stage change).
    CustomerLifecycleTimeline* timeline() const { return timeline_->isHidden() ? nullptr : timeline_; }
    KeloPopup* stageHelp() const { return stageHelp_; }

private:
    QLabel* chip_ = nullptr;
    KeloPopup* stageHelp_ = nullptr;
    QLabel* ratio_ = nullptr;
    QLabel* description_ = nullptr;
    CustomerLifecycleChart* chart_ = nullptr;
    CustomerLifecycleTimeline* timeline_ = nullptr;
};

// The member's tag groups, one row each, with their own loading and error.
class CustomerTagsCard : public QFrame {
    Q_OBJECT
public:
    CustomerTagsCard(const CustomerMemberDetailProvider* tags, bool compact, std::function<void()> retry,
                     QWidget* parent = nullptr);
    // The name cells of the rows, in order.
    QList<QWidget*> nameCells() const { return nameCells_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QWidget*> nameCells_;
};

}  // namespace kelo
