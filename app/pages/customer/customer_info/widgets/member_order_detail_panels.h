#pragma once
// The order panels of the customer page's end drawer for a member's
// gift-card, member-card and top-up order: what was bought on the left, the
// order, its payment and, once undone, the refund on the right, and under
// both the refund (or card return) for a cashier with its right while the
// order allows it. The refund is confirmed first and sent once however
// often Confirm is tapped; a card order is then read again in place, a
// top-up closes the drawer after its list starts again. The panels are made
// once: an answer and a language switch set their rows (keyed, see
// MemberPanelRow) and the footer's button, so a scroll place and a press in
// them go on.
#include "pages/customer/apis/customer_list_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloNoData;
class Notifier;

// One row of a detail panel: its key, how it is made and, for a row kept
// while its key stays, how it shows the new values (called for a new row
// too). A row without `set` is keyed by what it shows.
struct MemberPanelRow {
    QString key;
    std::function<QWidget*(QWidget* panel)> make;
    std::function<void(QWidget* row)> set;
};
// The children of `rows` (a panel's column, its parent the panel) are `list`.
void showMemberPanelRows(KeloKeyedChildren* rows, const QList<MemberPanelRow>& list);
// `room` more between two rows of a column `spacing` apart, as
// addSpacing(room) gives (`room` at least `spacing`).
MemberPanelRow memberPanelGap(const QString& key, int room, int spacing);

// One panel's content, made from its detail record at each change.
struct MemberOrderDetailView {
    bool empty = true;
    QString title;  // the left column's first line (the top-up's rule)
    QString stateText;
    QColor stateColor;
    QStringList leftLines;  // "客户：…", "卡类型：…"
    QString cardName, cardLine, cardNo;  // the card face; no name: none
    // The face: a picture (its address), else a colour under the default
    // card picture; the texts in `cardInk` when it is valid (a member card's
    // own text colour), else in the default colours.
    QString cardPicture;
    QColor cardColor;
    QColor cardInk;
    // A top-up's reward details (coupons, bonus balance, points); none: no
    // reward section.
    struct Reward {
        QString kind;  // "coupon", "balance", "points"
        QString name;
        QString value;
    };
    QList<Reward> rewards;
    QString orderNo;
    QList<std::pair<QString, QString>> rows;
    QString payType;
    double payPrice = 0;
    QList<std::pair<QString, QString>> refundRows;  // empty: not undone
    bool footer = false;
    QString button;  // empty: the footer bar without a button
    QString confirmTitle;
    std::function<Future<ApiOutcome<BaseApiModel>>()> request;
    std::function<void(QWidget* panel)> done;
    // Reads the order again into its holder (the panel follows it) and
    // answers its state as the store shows it; none: not read. Run when the
    // operation's answer was lost, and before the next operation of it.
    std::function<Future<std::optional<QString>>()> reread;
};

// The member-card operation's word by purchase type ("" for none or unknown).
QString memberCardOperationText(qint64 getType);

class MemberOrderDetailPanel : public QWidget {
    Q_OBJECT
public:
    MemberOrderDetailPanel(Notifier* source, std::function<MemberOrderDetailView()> view, QWidget* parent = nullptr);
    KeloButton* operationButton() const { return button_; }
    const MemberOrderDetailView& view() const { return view_; }
    bool sending() const { return sending_; }
    void operate();
    void rebuild();

private:
    void ask();

    std::function<MemberOrderDetailView()> make_;
    MemberOrderDetailView view_;
    QString lostOrder_;  // the order (its number) whose operation's answer was lost
    KeloNoData* empty_ = nullptr;
    QWidget* content_ = nullptr;
    KeloKeyedChildren* leftRows_ = nullptr;
    KeloKeyedChildren* rightRows_ = nullptr;
    QWidget* footer_ = nullptr;
    QPointer<KeloButton> button_;
    bool sending_ = false;
};

// The gift-card order's panel in the customer page's end drawer.
class GiftCardOrderDetail final : public MemberOrderDetailPanel {
public:
    using MemberOrderDetailPanel::MemberOrderDetailPanel;
};

}  // namespace kelo
