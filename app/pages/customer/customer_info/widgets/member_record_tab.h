#pragma once
// The frame of the member detail's record tabs: the filter bar, a 12-pixel
// gap and either the empty-state picture or the grid of the records loaded so
// far (header 38, rows 60, fixed column widths, the first column frozen where
// the tab says so), whose end row asks for the next page while there is one
// and reads the tab's end text once there is none. A later page only adds
// rows to the grid; a first page replaces them. After every reset of the
// tab's request (its controls show the restored values) and with the
// language the bar's controls take what fresh ones would show, in place.
//
//   auto* tab = new MemberRecordTab({.name = u"balanceLog"_s, .list = lists.list, ...}, parent);
#include "provider/notifier.h"
#include "widgets/common/kelo_table.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QStackedWidget;

namespace kelo {

class KeloNoData;
class KeloTable;
class KeloTableModel;

struct MemberRecordTabSpec {
    QString name;                                          // the tab's object name
    Notifier* list = nullptr;                              // announces each new list of rows
    Notifier* request = nullptr;                           // announces each new request (a reset among them)
    std::function<int()> resetCount;                       // the request's reset counter
    std::function<int()> rowCount;
    std::function<QVariantMap(int row)> row;               // a record's cells by column key
    std::function<QList<KeloTableColumn>()> columns;       // titles in the current language
    int frozenColumns = 1;
    std::function<bool()> hasMore;
    std::function<void()> fetchNext;
    std::function<QString()> endText;
    // The bar's controls, left to right (Reset last); made on every rebuild.
    std::function<QList<QWidget*>(QWidget* bar)> controls;
    bool scrollingBar = false;                             // the bar scrolls sideways
};

class MemberRecordTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 38;
    static constexpr int kRowHeight = 60;
    static constexpr int kBarHeight = 38;
    static constexpr int kGap = 12;

    explicit MemberRecordTab(MemberRecordTabSpec spec, QWidget* parent = nullptr);

    KeloTable* table() const { return table_; }
    KeloNoData* noData() const { return noData_; }
    QWidget* bar() const { return bar_; }
    bool showsGrid() const;
    int shownRows() const;
    // A cell's text as the grid shows it.
    QString cellText(int row, const QString& key) const;

    // The rows of the list holder into the grid: the new ones appended when
    // the old ones are still its first rows, else all of them again (the
    // grid keeps the rows whose key stays); `readAll` reads every row again.
    void syncRows(bool readAll = false);
    // The bar's controls brought to the current request and language.
    void rebuildBar();

private:
    void rebuildTable();
    QList<KeloTableColumn> tableColumns() const;

    MemberRecordTabSpec spec_;
    QWidget* barHost_ = nullptr;
    QScrollArea* barScroll_ = nullptr;
    QPointer<QWidget> bar_;
    QList<QWidget*> controls_;  // the bar's, left to right
    QStackedWidget* stack_ = nullptr;
    KeloNoData* noData_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QVariant firstKey_;
    int barResetCount_ = -1;
};

// --- Filter bar controls --------------------------------------------------------

struct MemberRecordOption {
    QString label;
    qint64 value = 0;
};

// The date range field "<label>：<start> 00:00 - <end> 23:59" (no day after
// today); a confirmed range comes as its first and last day.
QWidget* memberRecordDateField(const QString& label, const QList<QDateTime>& span,
                               std::function<void(QDate first, QDate last)> onConfirm, QWidget* parent);
// A select whose first option (the "all" value) is the field's own name in
// the closed field and "全部" / "All" in the open list.
QWidget* memberRecordSelect(const QList<MemberRecordOption>& options, qint64 value,
                            std::function<void(qint64 value)> onChange, QWidget* parent);
// New options for a select memberRecordSelect made, in place: its choice
// stays when its value is among them, an open menu stays open, the width
// follows the longest label.
void memberRecordSelectSetOptions(QWidget* select, const QList<MemberRecordOption>& options);
// The 38 × 38 magnifier opening the keyword sheet: prefilled with `current`,
// `placeholder` as hint; an empty search while no keyword holds toasts the
// placeholder and keeps the sheet, anything else is set and closes it.
QWidget* memberRecordSearchButton(const QString& placeholder, std::function<QString()> current,
                                  std::function<void(const QString& text)> onSearch, QWidget* parent);
// A new hint for a magnifier memberRecordSearchButton made, in place: the
// sheet it opens next shows it (a press on the button goes on).
void memberRecordSearchSetHint(QWidget* search, const QString& placeholder);
// The outline "重置" / "Reset" button, 80 × 38.
QWidget* memberRecordResetButton(const QString& text, std::function<void()> onReset, QWidget* parent);
// The controls shown take what a fresh build of the same controls shows
// (the request's values after a Reset, a new language's texts), in place: a
// select keeps an open menu, the bar its sideways scroll. False when the two
// differ in number or kind; the caller then shows the fresh ones.
bool memberRecordControlsTakeFrom(const QList<QWidget*>& shown, const QList<QWidget*>& fresh);
// The accent order number of an order grid; a tap runs `open`.
QWidget* memberRecordOrderLink(const QString& orderNo, std::function<void()> open);

// The opened keyword sheet's confirm rule: true when the text is set (the
// sheet closes), false when it only toasts.
bool memberRecordSearchAccepts(const QString& typed, const QString& current);

}  // namespace kelo
