#pragma once
// The mix cards of the finance reports: how a total splits into its parts,
// as a tree table on the left (45 %) and a doughnut chart on the right (55 %),
// each top-level part in one palette colour for its row's dot and its slice.
//
// A card's rows are composition rows ({name, price, value, children}, loosely
// typed as the back-end gives them); buildComposition() filters, sorts and
// colours them into what the card shows:
//
//   QList<CompositionRow> rows = ...;
//   card->setContent(buildComposition(std::move(rows), {.keepPositive = true}));
#include "pages/finance/overall_business/widgets/kelo_doughnut_chart.h"
#include "pages/finance/overall_business/widgets/overall_business_tree_table.h"
#include "utils/json/json.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class KeloButtonRadioGroup;

struct CompositionRow {
    QString name;
    // What the row stands for whatever the language (a kind of payment or of
    // discount, an order type, a channel): the card keeps a top-level row by
    // it. Empty: the name.
    QString key;
    Json price;  // a number, or a ready text
    Json value;  // the number where price is a text
    QList<CompositionRow> children;
};

// A number as it is; a text without its "%" signs read as a number ("12.5%"
// is 12.5, "1,200" is 0); anything else 0.
double compositionValue(const Json& v);
// Largest first by `valueKey` ("price" or "value"), equal rows in their
// order; every level of children after, by "price".
void sortCompositionDataDescending(QList<CompositionRow>& rows, QStringView valueKey = u"price");
// Rows (at every level) whose price is above 0; children judged first, a
// parent by its own price.
QList<CompositionRow> compositionKeepPositive(QList<CompositionRow> rows);
// The six colours of the mixes, by position.
QColor compositionColor(int index);

struct CompositionContent {
    QList<KeloTreeTableItem> items;
    QStringList keys;  // one per item: the row's key, else its name
    QList<QColor> colors;
    QList<KeloDoughnutChartItem> segments;
    bool empty = false;
};

struct CompositionOptions {
    bool keepPositive = false;  // drop rows of 0 or less; no row left: empty
    bool sort = true;
    QString sortKey = QStringLiteral("price");
    bool textPrice = false;     // price is a ready text; the chart takes value
};
CompositionContent buildComposition(QList<CompositionRow> rows, const CompositionOptions& options = {});

// The metric choice of the order type and source mixes.
enum class OverallBusinessMetric { income, turnover, discount, orderCount };

class OverallBusinessMetricFilter : public QWidget {
    Q_OBJECT
public:
    explicit OverallBusinessMetricFilter(OverallBusinessMetric value, QWidget* parent = nullptr);
    void setValue(OverallBusinessMetric value);
    OverallBusinessMetric value() const { return value_; }
    KeloButtonRadioGroup* group() const { return group_; }

signals:
    void changed(kelo::OverallBusinessMetric value);

private:
    OverallBusinessMetric value_;
    KeloButtonRadioGroup* group_;
};

class OverallBusinessCompositionCard : public QWidget {
    Q_OBJECT
public:
    // (screen width − 32) / 2: two cards and a gap of 8 in the 12 margins.
    static int cardWidth();

    // `filter` (may be null) is taken over and stays through every content.
    explicit OverallBusinessCompositionCard(bool tall, QWidget* filter = nullptr, QWidget* parent = nullptr);

    // The rows of the parts that stay (by their key, so a new language keeps
    // them too) are kept and set in place; the chart takes the new segments.
    void setContent(const CompositionContent& content);
    const CompositionContent& content() const { return content_; }
    QList<OverallBusinessTreeTable*> rows() const { return rows_; }
    KeloDoughnutChart* chart() const { return chart_; }
    QWidget* noData() const { return noData_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    bool tall_;
    QPointer<QWidget> filter_;
    CompositionContent content_;
    bool built_ = false;
    QWidget* left_;
    QVBoxLayout* rowsColumn_;
    QWidget* right_;
    KeloDoughnutChart* chart_;
    QWidget* noData_;
    QList<OverallBusinessTreeTable*> rows_;
    class KeloKeyedChildren* rowKeys_;
};

}  // namespace kelo
