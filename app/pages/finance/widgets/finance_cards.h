#pragma once
// The finance reports' cards, of one common width (four to a row):
// FinanceSimpleDataCard shows one figure in large type under its label, the
// label's help icon opening the hint in a bubble.
//
//   auto* card = new FinanceSimpleDataCard(tr.fields.depositCount, tr.tips.depositCount, u"12"_s, this);
//
// FinanceDataCompareCard adds up to two comparison rows at its foot (a row
// whose label is empty is left out); FinanceDataCard shows a main figure over
// its sub-figures; FinanceTableCard a small three-column table.
//
//   new FinanceDataCompareCard({.label = tr.income, .value = u"1280.5"_s,
//                               .compare = {{labels[0], u"12.50"_s}, {labels[1], u"-3"_s}}}, this);
//
// The label gets the store's currency symbol in place of
// "__CURRENCY_SYMBOL__"; the value is shown as given.
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QScrollArea;

namespace kelo {

class KeloPopup;
class ProviderScope;

// (screen width − 48) / 4: 244 on a 1024-wide screen.
int financeCardWidthCalc();

class FinanceSimpleDataCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 87;
    static constexpr int kHintWidth = 226;

    FinanceSimpleDataCard(const QString& label, const QString& hint, const QString& value, QWidget* parent = nullptr);
    // New texts in place (an open hint bubble stays up).
    void set(const QString& label, const QString& hint, const QString& value);

    QString label() const;
    QString value() const;
    KeloPopup* hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString rawLabel_;
    class FinanceFigureBlock* figure_;
    QLabel* label_;
    QLabel* value_;
    KeloPopup* hint_;
};

// One figure: its label (may hold "__CURRENCY_SYMBOL__"), its hint (empty:
// none) and its value, formatted by the caller.
struct FinanceDataCardData {
    QString label;
    QString hint;
    QString value;
};

// A comparison row: the rate text read as a number ("abc" counts as 0) is
// shown as given with "%", red with an up arrow above 0, green with a down
// arrow below, grey at 0.
class FinanceCompareRow : public QWidget {
    Q_OBJECT
public:
    FinanceCompareRow(const QString& label, const QString& rate, QWidget* parent = nullptr);
    // New texts in place: the rate's colour and arrow follow its sign.
    void set(const QString& label, const QString& rate);
    QString rateText() const;
    // 1 above 0, -1 below, 0 otherwise.
    int trend() const { return trend_; }

private:
    QLabel* label_;
    QLabel* rate_;
    QWidget* up_;
    QWidget* down_;
    int trend_ = 0;
};

struct FinanceCompare {
    QString label;  // empty: the row is left out
    QString rate;
};

struct FinanceDataCompareCardSpec {
    QString label;
    QString hint;
    QString value;
    QList<FinanceCompare> compare;  // at most two
    int height = 135;
};

class FinanceDataCompareCard : public QWidget {
    Q_OBJECT
public:
    explicit FinanceDataCompareCard(const FinanceDataCompareCardSpec& spec, QWidget* parent = nullptr);
    // New figures in place: the label, hint, value and comparison rows (a row
    // whose label became empty hides; an open hint bubble stays up). False,
    // and nothing changed, for another height or more than two rows.
    bool setSpec(const FinanceDataCompareCardSpec& spec);
    QString label() const;
    QString value() const;
    // The rows shown.
    QList<FinanceCompareRow*> rows() const;
    KeloPopup* hint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int height_;
    QList<FinanceCompareRow*> rows_;  // two, the ones without a label hidden
    class FinanceFigureBlock* figure_;
};

struct FinanceDataCardSpec {
    FinanceDataCardData main;
    QList<FinanceDataCardData> items;
    bool large = false;
    int height = 135;
};

class FinanceDataCard : public QWidget {
    Q_OBJECT
public:
    explicit FinanceDataCard(const FinanceDataCardSpec& spec, QWidget* parent = nullptr);
    // New figures in place: the labels, hints and values of the lines there
    // are (an open hint bubble stays up). False, and nothing changed, when
    // the spec has another number of lines, another form or height.
    bool setSpec(const FinanceDataCardSpec& spec);
    // The values as shown, the main figure first.
    QStringList values() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FinanceDataCardSpec spec_;
    QList<class FinanceDataLine*> lines_;
};

struct FinanceTableCardData {
    QString name;
    QString amount;
    QString share;
};

class FinanceTableCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 156;
    FinanceTableCard(const FinanceTableCardData& header, const QList<FinanceTableCardData>& rows,
                     QWidget* parent = nullptr);
    // New texts in place. False, and nothing changed, for another number of rows.
    bool setRows(const FinanceTableCardData& header, const QList<FinanceTableCardData>& rows);
    // The texts shown, the header first, three to a row.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<std::array<QLabel*, 3>> lines_;
};

// The cell updater of the report grids' text cells (a label): a kept row's
// cell takes its new text in place; false for a cell that is no label.
bool financeSetCellText(QWidget* cell, const QString& text);

// A figure in the reports' dropZero form (12.50 reads 12.5, 100.0 reads
// 100), a value that is not finite as 0.
QString financeDropZero(double v);

// The white card frame with the light border that every finance card uses.
void paintFinanceCardFrame(QWidget* card);

// A report page's light grey ground, and its body: a vertical area that
// scrolls by touch, without desktop scroll bars.
void financePageGround(QWidget* page);
QScrollArea* financeReportScroll(const QString& name, QWidget* parent);
// A report page's column: its filter bar on top, then that body, which fills
// the rest and is returned for the page's content.
QScrollArea* financeReportColumn(QWidget* page, QWidget* filter, const QString& scrollName);

// The light orange notice box of the reports (the balance, reconciliation
// and refund-only notices): it paints its ground, the caller lays out its
// content. The goods sales notice is rounder and a shade lighter.
class FinanceNoticeBox : public QWidget {
public:
    explicit FinanceNoticeBox(QWidget* parent = nullptr, const QColor& fill = QColor(0xFF, 0xF3, 0xE8), qreal radius = 4);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    qreal radius_;
};

// The notices' 16 × 16 warning picture.
QLabel* financeWarnIcon(QWidget* parent);

}  // namespace kelo
