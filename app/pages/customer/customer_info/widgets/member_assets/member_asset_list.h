#pragma once
// The frame of a member's asset lists (bound member cards, coupons, gift
// cards): a 780 × 652 dialog with its title, an optional row of buttons, the
// tabs of the list's states with their counts, and the tab's grid (header
// 38, rows 60, fixed widths, dragged sideways when wider than the dialog) or
// the empty-state picture; an actions column ("operation" or "operate")
// stays at the grid's right edge. The dialog that owns the frame answers a tab tap
// with its request and hands each new list to showRows.
//
//   class DialogGiftManage : public MemberAssetListDialog { ... };
//   showTabs({{t().customer.giftManage.tabs.unused(n), 0}, ...}, 0);
//   showRows(columns, rows);
#include "pages/customer/apis/member_search_model.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_table.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class QHBoxLayout;
class QStackedWidget;

namespace kelo {

class KeloNoData;
class KeloTabs;

struct MemberAssetTab {
    QString label;
    qint64 value = 0;
};

// The member a dialog's lists are asked for.
MemberSearchModel memberAssetOwner(qint64 memberId);
// Whether the signed-in account holds `permission` (read where `w` shows).
bool memberAssetPermitted(const QWidget* w, const QString& permission);

// A one-line text cell of `width`, cut with "…" when it does not fit.
QWidget* memberAssetTextCell(const QString& text, int width, const QColor& color = {});
// Two one-line texts of `width`, one above the other (a name above its number).
QWidget* memberAssetTwoLineCell(const QString& top, const QString& bottom, int width);
// A tappable text of a grid's actions cell (at least 44 high for a finger).
QWidget* memberAssetLink(const QString& text, const QColor& color, std::function<void()> onTap);
// The cell of several links `gap` apart, or "-" when there are none.
QWidget* memberAssetLinks(const QList<QWidget*>& links, int width, int gap = 12);
// Shows the loading layer ("请稍后..." / "Please wait...") until the last
// copy of the handle is gone, so an answer that never reaches its dialog
// still takes the layer away.
std::shared_ptr<void> memberAssetBusy();

// A confirmation of an asset change: the title, lines of text (each in the
// danger colour when marked), and Cancel and Confirm; Confirm runs
// `onConfirm` with the alert, which stays open until the caller closes it.
struct MemberAssetConfirm {
    QString title;
    QList<std::pair<QString, bool>> lines;  // text, in the danger colour
    QString confirmText;                    // empty: "确定" / "Confirm"
    int width = 460;
    int height = 180;
    bool outsideCloses = false;
};
KeloAlertCustom* showMemberAssetConfirm(const QWidget* context, const MemberAssetConfirm& confirm,
                                        std::function<void(KeloAlertCustom* alert)> onConfirm);

// How a list pages: off (one page), or on with whether more pages remain
// and the end row's text once none do.
struct MemberAssetPaging {
    bool on = false;
    bool hasMore = false;
    std::function<QString()> endText;
};

class MemberAssetListDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 652;
    static constexpr int kHeaderHeight = 38;
    static constexpr int kRowHeight = 60;

    KeloTabs* tabs() const { return tabs_; }
    KeloTable* table() const { return table_; }
    KeloNoData* noData() const { return noData_; }
    QWidget* actionRow() const { return actionRow_; }
    bool showsGrid() const;
    int shownRows() const;
    // A cell's value as the grid holds it.
    QString cellText(int row, const QString& key) const;

protected:
    explicit MemberAssetListDialog(const QString& title, QWidget* parent = nullptr);
    // The row of buttons under the title (hidden while it holds none).
    void addAction(QWidget* button);
    void showTabs(const QList<MemberAssetTab>& tabs, qint64 selected);
    // The rows of the current tab under `columns` (made anew when their
    // keys change). With paging, rows that continue the shown ones are
    // appended, and the end row shows the spinner while more pages remain
    // or `endText` once none do. `shape` names what the cells' builders
    // follow besides the keys (the tab, a permission): given, a grid whose
    // keys, shape and language stay is kept and its rows are matched by id,
    // so its scroll and a press on a row's link go on.
    using Paging = MemberAssetPaging;
    void showRows(QList<KeloTableColumn> columns, QList<QVariantMap> rows, const Paging& paging = {},
                  const QString& shape = {});
    // A tab was tapped (the selected one too).
    virtual void tabChosen(qint64 value) = 0;
    // The end row came into sight while more pages remain.
    virtual void nextPage() {}

private:
    void rebuildTable(QList<KeloTableColumn> columns, const Paging& paging);

    QHBoxLayout* actions_ = nullptr;
    QWidget* actionRow_ = nullptr;
    KeloTabs* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    KeloNoData* noData_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QStringList columnKeys_;
    QString shape_;  // the shape and language the grid was made for; empty: made anew
    bool paged_ = false;
    bool hasMore_ = false;
};

}  // namespace kelo
