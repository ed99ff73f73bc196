#pragma once
// The frame of the member detail's record tabs: the filter bar, a 12-pixel
// gap and either the empty-state picture or the grid of the records loaded so
// far (header 38, rows 60, fixed column widths, the first column frozen where
// the tab says so), whose end row asks for the next page while there is one
// and reads the tab's end text once there is none. A later page only adds
// rows to the grid; a first page replaces them. The bar is made once; every
// change of the tab's request (a Reset among them) and every language show
// their values and texts on the controls there are (MemberRecordBar).
//
//   auto* tab = new MemberRecordTab({.name = u"balanceLog"_s, .list = lists.list, ...}, parent);
#include "provider/notifier.h"
#include "widgets/common/kelo_table.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QScrollArea;
class QStackedWidget;

namespace kelo {

class KeloKeyedChildren;
class KeloNoData;
class KeloTable;
class KeloTableModel;

struct MemberRecordOption {
    QString label;
    qint64 value = 0;
};

// One control of a filter bar as the request and the language have it now.
// `key` names the control from one description to the next; `make` makes it
// with the actions it runs (they stay those of the first description);
// `show` sets a later description's values and texts on the one made.
struct MemberRecordControl {
    QString key;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<void(QWidget* control)> show;
};

struct MemberRecordTabSpec {
    QString name;                                          // the tab's object name
    Notifier* list = nullptr;                              // announces each new list of rows
    Notifier* request = nullptr;                           // announces each new request (a reset among them)
    std::function<int()> rowCount;
    std::function<QVariantMap(int row)> row;               // a record's cells by column key
    std::function<QList<KeloTableColumn>()> columns;       // titles in the current language
    int frozenColumns = 1;
    std::function<bool()> hasMore;
    std::function<void()> fetchNext;
    std::function<QString()> endText;
    // The bar's controls as the request and the language have them now, left
    // to right (Reset last).
    std::function<QList<MemberRecordControl>()> controls;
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

private:
    void rebuildTable();
    QList<KeloTableColumn> tableColumns() const;

    MemberRecordTabSpec spec_;
    QWidget* barHost_ = nullptr;
    QScrollArea* barScroll_ = nullptr;
    QWidget* bar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    KeloNoData* noData_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QVariant firstKey_;
};

// --- Filter bar controls --------------------------------------------------------

// The date range field "<label>：<start> 00:00 - <end> 23:59" (no day after
// today); a confirmed range comes as its first and last day. Shown again:
// the label and the range.
MemberRecordControl memberRecordDateControl(const QString& label, const QList<QDateTime>& span,
                                            std::function<void(QDate first, QDate last)> onConfirm);
// The select of the request's `key`, as wide as its longest label: the first
// option (the "all" value) is the field's own name in the closed field and
// "全部" / "All" in the open list. Shown again: the options and the choice,
// an open menu staying open.
MemberRecordControl memberRecordSelectControl(const QString& key, const QList<MemberRecordOption>& options, qint64 value,
                                              std::function<void(qint64 value)> onChange);
// The magnifier of memberRecordSearchButton; shown again: its hint.
MemberRecordControl memberRecordSearchControl(const QString& placeholder, std::function<QString()> current,
                                              std::function<void(const QString& text)> onSearch);
// Reset (memberRecordResetButton); shown again: its caption.
MemberRecordControl memberRecordResetControl(const QString& text, std::function<void()> onReset);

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

// The controls of a filter bar, made once. `describe` gives them as the
// request and the language have them; they are shown now, after every change
// of `request` (once it is complete: a reset raises its counter after
// announcing the request) and with every language, on the controls there are
// (a typed text, an open select, a press and the bar's scroll stay). A key
// that comes is made and one that goes dropped (KeloKeyedChildren). The
// controls go into `lead`, the last `trailing` of them into `trail`.
//
//   bar_ = new MemberRecordBar([this] { return controls(); }, req_, row, trail, 1, this);
class MemberRecordBar : public QObject {
    Q_OBJECT
public:
    using Describe = std::function<QList<MemberRecordControl>()>;
    MemberRecordBar(Describe describe, Notifier* request, QBoxLayout* lead, QBoxLayout* trail = nullptr,
                    int trailing = 0, QObject* parent = nullptr);
    // Shows the description again (new options arrived).
    void refresh();

private:
    Describe describe_;
    QPointer<QBoxLayout> leadLayout_, trailLayout_;
    KeloKeyedChildren* lead_ = nullptr;
    KeloKeyedChildren* trail_ = nullptr;
    int trailing_ = 0;
};

// The accent order number of an order grid; a tap runs `open`.
QWidget* memberRecordOrderLink(const QString& orderNo, std::function<void()> open);

// The opened keyword sheet's confirm rule: true when the text is set (the
// sheet closes), false when it only toasts.
bool memberRecordSearchAccepts(const QString& typed, const QString& current);

}  // namespace kelo
