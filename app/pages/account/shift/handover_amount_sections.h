#pragma once
// The money of one shift, as the shift page, the hand-over detail and the
// record detail show it: the income overview, the two collection sections
// (cashier and non-cashier) with their tables, the sales-order and
// other-order tables in a pair of columns with their notes, and the note line
// whose amount is highlighted. They only display what they are given; the
// pages pass new figures with setData(), which keeps the chosen statistics
// mode and the unfolded rows. Every part is made once and shows new figures
// and a new language in place: rows are keyed by what they stand for, so a
// press on a row, a table scrolled sideways and the page's scroll place
// survive an answer, another day and a language switch.
//
// Widths follow the screen width W (KeloScale::screenSize()) when the
// component builds; money carries the store's currency symbol.
#include "pages/account/models/handover_models.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kelo {

class KeloButtonRadioGroup;
class KeloElidedLabel;
class KeloKeyedChildren;
class KeloTreeSerialTable;

using HandoverPayLine = PadCashStoreHandoverPreviewDetailPayListItem;
using HandoverCashierEntry = PadCashStoreHandoverPreviewDetailCashierListItem;
using HandoverOrderTypeLine = PadCashStoreHandoverPreviewDetailOrderTypeListItem;
using HandoverOutOrderLine = PadCashStoreHandoverPreviewDetailOutOrderListItem;

// The screen width the tables are laid out for.
qreal handoverScreenWidth();
// 12.5 for 12.50, 12 for 12.00; no symbol.
QString handoverPlainAmount(double value);
// "12.5(3)", or "-(0)" for an absent price and no payments.
QString handoverAmountWithCount(std::optional<double> price, qint64 count);
// "3/1"
QString handoverCountPair(qint64 payNum, qint64 refundNum);
// [text] when amountText is empty or absent from text, else [before, amountText, after]
// around its first occurrence.
QStringList splitAmountText(const QString& text, const QString& amountText);

// A white card with rounded corners, the frame of the shift screens' blocks.
class HandoverCard : public QWidget {
    Q_OBJECT
public:
    explicit HandoverCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A sideways-scrolling box exactly as tall as its content (which may grow
// when rows unfold).
class HandoverSideScroll : public QScrollArea {
    Q_OBJECT
public:
    HandoverSideScroll(QWidget* content, int width, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();
};

// What the tables share: the cells of the rows they show, for tests and
// checks, and whether they show the empty-list placeholder instead.
class HandoverTableBlock : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The cells of every shown row after the header; a total row comes last.
    QList<QStringList> rowTexts() const { return rowTexts_; }
    bool showsPlaceholder() const { return placeholder_; }

protected:
    // The parts of a table that scrolls sideways in a box `boxWidth` wide:
    // the header of `titleCount` titles, the keyed rows and the placeholder.
    QVBoxLayout* buildParts(int titleCount, const QList<int>& widths, int boxWidth);
    // The titles in the current language and the placeholder or the rows.
    void showParts(const QStringList& titles, const QList<int>& widths, bool empty);

    QList<QStringList> rowTexts_;
    bool placeholder_ = false;
    QWidget* header_ = nullptr;
    QWidget* rowsBox_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;
    QWidget* placeholderBox_ = nullptr;
};

// The collection total as the sum of cashier and non-cashier collections.
class HandoverIncomeOverview : public HandoverCard {
    Q_OBJECT
public:
    static constexpr int cardHeight = 98;

    HandoverIncomeOverview(double cashierIncomePrice, double nonCashierIncomePrice, QWidget* parent = nullptr);
    void setData(double cashierIncomePrice, double nonCashierIncomePrice);
    // The three amounts as shown: total, cashier, non-cashier.
    QStringList amountTexts() const;

private:
    QLabel* labels_[3];
    QLabel* amounts_[3];
    double cashier_ = 0;
    double nonCashier_ = 0;
};

// One grey note line; the amount it mentions is drawn in the highlight colour.
class HandoverAmountText : public QLabel {
    Q_OBJECT
public:
    HandoverAmountText(const QString& text, const QString& amountText, QWidget* parent = nullptr);
    // Another text (new figures, another language) on the same line.
    void setNote(const QString& text, const QString& amountText);
    const QStringList& parts() const { return parts_; }
    QString plainText() const { return parts_.join(QString()); }

private:
    QStringList parts_;
};

// The by-cashier table: a block per cashier with the cashier's payment lines,
// which unfold to their sub-lines level by level.
class HandoverCashierComposition : public HandoverTableBlock {
    Q_OBJECT
public:
    HandoverCashierComposition(const QList<HandoverCashierEntry>& list, const HandoverPayLine& total,
                               QWidget* parent = nullptr);
    void setData(const QList<HandoverCashierEntry>& list, const HandoverPayLine& total);
    const QSet<QString>& expandedKeys() const { return expanded_; }
    // Unfolds or folds the row of `key` ("1024-0", "1024-0-2") when its line has children.
    void toggle(const QString& key);
    // Rows block by block, the cashier's name first in each block's first
    // row; the keys of the rows ("" for the "-" and total rows).
    QStringList rowKeys() const { return rowKeys_; }

private:
    void showRows();

    QList<HandoverCashierEntry> list_;
    HandoverPayLine total_;
    QSet<QString> expanded_;
    QWidget* blocksBox_;
    KeloKeyedChildren* blocks_;  // by cashier id
    QWidget* totalRow_;
    QStringList rowKeys_;
};

// The by-payment-method table: nine amount columns per method, each row
// unfolding to the method's sub-methods (one level).
class HandoverCollectionComposition : public HandoverTableBlock {
    Q_OBJECT
public:
    HandoverCollectionComposition(const QList<HandoverPayLine>& list, const HandoverPayLine& total,
                                  QWidget* parent = nullptr);
    // New figures: the rows of the methods that stay keep their trees (and
    // their folds, when their sub-methods stay as many).
    void setData(const QList<HandoverPayLine>& list, const HandoverPayLine& total);
    // The rows' trees (one per pay line), for their unfolding.
    QList<KeloTreeSerialTable*> rows() const { return trees_; }
    // Rows: the top-level lines and the total (label, count pair, seven amounts).

private:
    QList<KeloTreeSerialTable*> trees_;
    QWidget* totalRow_ = nullptr;
};

// The sales-order table by order type.
class HandoverOrderComposition : public HandoverTableBlock {
    Q_OBJECT
public:
    HandoverOrderComposition(const QList<HandoverOrderTypeLine>& list, const HandoverOrderTypeLine& total,
                             QWidget* parent = nullptr);
    void setData(const QList<HandoverOrderTypeLine>& list, const HandoverOrderTypeLine& total);
};

// The other-orders (non-sales) table by business type.
class HandoverOutOrderComposition : public HandoverTableBlock {
    Q_OBJECT
public:
    HandoverOutOrderComposition(const QList<HandoverOutOrderLine>& list, const HandoverOutOrderLine& total,
                                QWidget* parent = nullptr);
    void setData(const QList<HandoverOutOrderLine>& list, const HandoverOutOrderLine& total);
};

struct HandoverPaymentSectionsData {
    qint64 handoverType = 0;  // 1: by shift, which offers the by-cashier / by-business-type switch
    QList<HandoverCashierEntry> cashierList;
    QList<HandoverPayLine> payList;
    HandoverPayLine payTotal = HandoverPayLine::empty();
    QList<HandoverPayLine> nonCashierPayList;
    HandoverPayLine nonCashierPayTotal = HandoverPayLine::empty();

    // From the preview detail or a record's day: both carry these keys.
    template <typename Record>
    static HandoverPaymentSectionsData of(qint64 handoverType, const Record& r) {
        return {handoverType, r.cashierList, r.payList, r.payTotal, r.nonCashierPayList, r.nonCashierPayTotal};
    }
};

// The cashier and non-cashier collection sections.
class HandoverPaymentSections : public QWidget {
    Q_OBJECT
public:
    explicit HandoverPaymentSections(const HandoverPaymentSectionsData& data, QWidget* parent = nullptr);
    void setData(const HandoverPaymentSectionsData& data);
    // 0 by cashier, 1 by business type; it stays when new data comes.
    int mode() const { return mode_; }
    void setMode(int mode);
    // What shows; nullptr for what does not.
    KeloButtonRadioGroup* modeSwitch() const;
    HandoverCashierComposition* cashierTable() const;
    HandoverCollectionComposition* cashierCollectionTable() const;
    HandoverCollectionComposition* nonCashierTable() const { return nonCashierTable_; }
    // The summary lines as plain text: the cashier section's, the non-cashier section's.
    QStringList summaryTexts() const { return summaries_; }

private:
    struct Head {
        QLabel* title;
        QLabel* desc;
        QLabel* summary;
    };
    Head makeHead();
    void showHead(const Head& head, const QString& title, const QString& desc, const HandoverPayLine& total);
    bool byCashier() const { return data_.handoverType == 1 && mode_ == 0; }
    void showData();

    HandoverPaymentSectionsData data_;
    int mode_ = 0;
    QVBoxLayout* column_;
    Head cashierHead_;
    Head nonCashierHead_;
    KeloButtonRadioGroup* switch_ = nullptr;
    QVBoxLayout* cashierSlot_ = nullptr;  // where the by-cashier table goes
    QPointer<HandoverCashierComposition> cashierTable_;
    HandoverCollectionComposition* cashierCollection_ = nullptr;
    HandoverCollectionComposition* nonCashierTable_ = nullptr;
    QStringList summaries_;
};

// The amounts the order columns read, from the preview detail or a record's day.
struct HandoverOrderColumnsData {
    QList<HandoverOrderTypeLine> orderTypeList;
    HandoverOrderTypeLine orderTypeTotal;
    QList<HandoverOutOrderLine> outOrderList;
    HandoverOutOrderLine outOrderTotal;
    double balancePrice = 0;
    double balanceRewardPrice = 0;
    double onAccountPrice = 0;
    double iccardPrice = 0;
    double reserveDeskPrice = 0;
    double payCodeBalancePrice = 0;
    double payCodeBalanceRewardPrice = 0;

    template <typename Record>
    static HandoverOrderColumnsData of(const Record& r) {
        return {r.orderTypeList, r.orderTypeTotal, r.outOrderList, r.outOrderTotal, r.balancePrice,
                r.balanceRewardPrice, r.onAccountPrice, r.iccardPrice, r.reserveDeskPrice, r.payCodeBalancePrice,
                r.payCodeBalanceRewardPrice};
    }
};

// Sales orders with their notes on the left, other orders with theirs on the right.
class HandoverOrderColumns : public QWidget {
    Q_OBJECT
public:
    explicit HandoverOrderColumns(const HandoverOrderColumnsData& data, QWidget* parent = nullptr);
    void setData(const HandoverOrderColumnsData& data);
    // The note lines shown below each table, in order.
    QStringList salesNotes() const { return salesNotes_; }
    QStringList otherNotes() const { return otherNotes_; }
    HandoverOrderComposition* orderTable() const { return orderTable_; }
    HandoverOutOrderComposition* outOrderTable() const { return outOrderTable_; }

private:
    void showData();

    HandoverOrderColumnsData data_;
    QLabel* salesHeading_ = nullptr;
    QLabel* salesFormula_ = nullptr;
    QLabel* otherHeading_ = nullptr;
    QLabel* otherFormula_ = nullptr;
    HandoverOrderComposition* orderTable_ = nullptr;
    HandoverOutOrderComposition* outOrderTable_ = nullptr;
    KeloKeyedChildren* salesNoteRows_ = nullptr;  // by the amount each note tells
    KeloKeyedChildren* otherNoteRows_ = nullptr;
    QStringList salesNotes_;
    QStringList otherNotes_;
};

}  // namespace kelo
