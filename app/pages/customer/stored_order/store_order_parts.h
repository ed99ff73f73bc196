#pragma once
// The small pieces the store's member order pages share: the texts of a
// card row (compact time, short order number, operator), the channel tag and
// the rows of the detail panels (section strip, reward line, label-value and
// copy rows, the payment block). A panel shows its rows through
// showMemberPanelRows: a row keeps its widget while its key stays, and a row
// with a `set` is brought up to date in place (an answer's values, a
// language's texts), so a scroll place and a press in the panel go on.
//
//   row->addWidget(storeOrderChannelTag(order.channel, row));
//   label->setText(storeOrderShortNo(order.orderNo));   // the last 6 characters
//   showMemberPanelRows(rows_, {storeOrderInfoLine(u"store"_s, tr.store, d.storeName, width), ...});
#include "pages/customer/customer_info/widgets/member_order_detail_panels.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloElidedLabel;
class KeloKeyedChildren;

// Characters 6 to 16 of "YYYY-MM-DD HH:mm:ss" ("MM-DD HH:mm"); a shorter
// text unchanged.
QString storeOrderCompactTime(const QString& time);
// The last 6 characters; a number of 6 or fewer whole.
QString storeOrderShortNo(const QString& orderNo);
// "name(mobile)" when both are given, else the one given.
QString storeOrderOperatorText(const QString& name, const QString& mobile);

struct StoreOrderChannelTag {
    char32_t glyph = 0;  // a KeloIcon code point
    QColor color;
};
// The channel's icon and colour; a channel outside the table shows the
// assistant icon in blue. Channel 4 has the posPal icon on the pages that
// know it (the member-card page does not).
StoreOrderChannelTag storeOrderChannelTag(qint64 channel, bool posPal = true);
// The 24 × 24 square in the channel's colour with its white icon.
QWidget* storeOrderChannelTagView(qint64 channel, QWidget* parent, bool posPal = true);

class ProviderScope;

QFont storeOrderFont(int px, int weight);
// Green for a finished order, red otherwise.
QColor storeOrderStateColor(bool done);

// "label：value": the label column (at least `labelWidth`, wider for a
// longer label up to the cap, where it wraps), the value on up to two lines.
class StoreOrderInfoRow : public QWidget {
    Q_OBJECT
public:
    explicit StoreOrderInfoRow(QWidget* parent = nullptr);
    void set(const QString& label, const QString& value, int labelWidth);
    QString labelText() const;
    QString valueText() const;

private:
    QLabel* label_;
    QLabel* value_;
};

// The same with a copy icon: a tap puts the value shown on the clipboard
// and toasts `copied`.
class StoreOrderCopyRow : public KeloTapArea {
    Q_OBJECT
public:
    explicit StoreOrderCopyRow(QWidget* parent = nullptr);
    void set(const QString& label, const QString& value, int labelWidth, const QString& copied);
    QString valueText() const { return value_; }

private:
    QLabel* label_;
    QLabel* text_;
    QString value_;
    QString copied_;
};

// A panel's title (wrapping) with the state text at its right, green when done.
class StoreOrderTitleRow : public QWidget {
    Q_OBJECT
public:
    StoreOrderTitleRow(int weight, int statePx, QWidget* parent = nullptr);
    void set(const QString& title, const QString& state, bool done);

private:
    QLabel* title_;
    QLabel* state_;
};

// A 48 × 20 tag in its colour, the name (one line) and the trailing text.
class StoreOrderRewardRow : public QWidget {
    Q_OBJECT
public:
    explicit StoreOrderRewardRow(QWidget* parent = nullptr);
    void set(const QString& tag, const QString& name, const QString& trailing, const QColor& color);

private:
    QLabel* tag_;
    KeloElidedLabel* name_;
    QLabel* trailing_;
};

// A bold title with an amount as money in red, 20 px semi-bold, at the right.
class StoreOrderAmountRow : public QWidget {
    Q_OBJECT
public:
    explicit StoreOrderAmountRow(QWidget* parent = nullptr);
    void set(const QString& title, double amount, ProviderScope* ref);

private:
    QLabel* title_;
    QLabel* value_;
};

// A panel's rows are shown as the member drawer's are (showMemberPanelRows,
// memberPanelGap).
using StoreOrderRow = MemberPanelRow;
StoreOrderRow storeOrderInfoLine(const QString& key, const QString& label, const QString& value, int labelWidth);
StoreOrderRow storeOrderCopyLine(const QString& key, const QString& label, const QString& value, int labelWidth,
                                 const QString& copied);
StoreOrderRow storeOrderSectionLine(const QString& key, const QString& title, const QString& name = QString());
StoreOrderRow storeOrderTitleLine(const QString& key, const QString& title, int weight, const QString& state, int statePx,
                                  bool done);
StoreOrderRow storeOrderRewardLine(const QString& key, const QString& tag, const QString& name, const QString& trailing,
                                   const QColor& color);
StoreOrderRow storeOrderAmountLine(const QString& key, const QString& title, double amount, ProviderScope* ref);
// A touch-scrolled area without bars around `content`.
QScrollArea* storeOrderScroll(QWidget* content, QWidget* parent);
// The 40-high light grey strip with the bold title.
QWidget* storeOrderSection(const QString& title, QWidget* parent);
// A 48 × 20 tag in `color`, the name (one line) and the trailing text.
QWidget* storeOrderRewardRow(const QString& tag, const QString& name, const QString& trailing, const QColor& color,
                             QWidget* parent);
// The label column of a panel: its widest label with "：", at least 72.
int storeOrderLabelWidth(const QStringList& labels);
// "label：value" with the panel's label column.
QWidget* storeOrderInfoRow(const QString& label, const QString& value, int labelWidth, QWidget* parent);
// The same with the value on up to two lines and a copy icon; a tap puts the
// value on the clipboard and toasts `copied`.
QWidget* storeOrderCopyRow(const QString& label, const QString& value, int labelWidth, const QString& copied,
                           QWidget* parent);
// The payment block: the section, the pay method's row (only for an amount
// above 0 unless `payRowAtZero`) and the large red amount row.
struct StoreOrderPayBlock {
    QString header;
    QString payTypeText;
    double payPrice = 0;
    bool payRowAtZero = false;
    QString amountTitle;
};
// The block's rows (keyed "pay…") for a column `spacing` apart, 20 below
// the rows before.
void storeOrderAddPayRows(QList<StoreOrderRow>& rows, const StoreOrderPayBlock& block, int spacing, ProviderScope* ref);
// The refund block of a card order: 18 below, the section (named `name`),
// its time, store and operator rows and the refunded amount.
struct StoreOrderRefundBlock {
    QString header, name;
    QString timeLabel, time;
    QString storeLabel, store;
    QString operatorLabel, operatorText;
    QString amountTitle;
    double amount = 0;
};
void storeOrderAddRefundRows(QList<StoreOrderRow>& rows, const StoreOrderRefundBlock& block, int labelWidth, int spacing,
                             ProviderScope* ref);
// A bold title with `amount` as money in red, 20 px semi-bold, at the right.
QWidget* storeOrderAmountRow(const QString& title, double amount, ProviderScope* ref, QWidget* parent);
// A detail panel's column: 16 px margins, rows `spacing` apart.
QVBoxLayout* storeOrderPanelColumn(QWidget* panel, int spacing);
// A panel named `name` whose column's rows `rows` keeps (set to the panel's
// KeloKeyedChildren; show them with showMemberPanelRows).
QWidget* storeOrderKeyedPanel(const QString& name, int spacing, QPointer<KeloKeyedChildren>& rows);
// The panel's title (wrapping) with the state text at its right, green
// when `done`, as one row.
QWidget* storeOrderTitleRow(const QString& title, int weight, const QString& state, int statePx, bool done, QWidget* parent);
// The detail's two panels side by side: `left` 304 wide, `right` filling the
// rest behind a left border; both scroll.
void storeOrderAddPanels(QHBoxLayout* columns, QWidget* left, QWidget* right, QWidget* body);

}  // namespace kelo
