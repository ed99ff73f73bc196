#pragma once
// What the goods, spec-goods and order pickers share: the footer's count
// ("已选择 3 个商品"), the page count of a total, the search field of their
// tool bars, the sale-status cell and the two-line name.
#include "i18n/translations.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_pagination.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloDialogFooter;
class KeloGlyphButton;
class KeloTable;
class KeloTextField;

inline constexpr int kSelectorPageSize = 20;

// A picker's page request under the loading overlay. The overlay goes away
// when the answer comes, also when the picker was closed meanwhile (it would
// otherwise stay and hold every tap); `apply` runs only while the picker lives.
template <typename T, typename F>
void selectorLoad(QObject* picker, const Future<T>& answer, F apply) {
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    QPointer<QObject> guard(picker);
    answer.then(QCoreApplication::instance(), [guard, apply = std::move(apply)](const T& value) {
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
        if (guard) apply(value);
    });
}

// total / 20 rounded up; 0 for a total of 0 or less.
int selectorPageCount(qint64 total);

// The frame of every picker, 780 × 580: the title row, the picker's body,
// the pager row (a fresh pager on page 1 whenever page 1 was loaded again)
// and the footer with the number chosen, Cancel and Confirm (both 96 wide,
// always enabled).
class SelectorFrame : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 580;

    // The pager while there are pages.
    KeloPagination* pager() const { return pager_ && !pager_->isHidden() ? pager_.data() : nullptr; }
    KeloDialogFooter* footer() const { return footer_; }
    // "已选择 3 个商品" as the footer shows it.
    QString footerText() const;
    virtual void confirm() = 0;

protected:
    SelectorFrame(const QString& objectName, const QString& title, QWidget* parent);
    // The picker's rows go here, between the title and the pager.
    QVBoxLayout* body() const { return body_; }
    void setTitle(const QString& title);
    void setFooterTexts(const QString& prefix, const QString& suffix);
    void setCount(qsizetype count);
    // The pager's pages: back at page 1 when page 1 was loaded again
    // (`pageKey` moved), set in place on the pager there is; hidden while
    // there are no pages.
    void refreshPager(int pageKey, int pageCount, int page, int pageButtonCount, std::function<void(int)> onPage);

private:
    KeloDialogHeader* header_;
    QVBoxLayout* body_;
    QHBoxLayout* pagerRow_;
    QPointer<KeloPagination> pager_;
    int pagerKey_ = -1;
    int pagerTotal_ = -1;
    std::function<void(int)> onPage_;
    KeloDialogFooter* footer_;
    QLabel* prefix_;
    QLabel* count_;
    QLabel* suffix_;
};

// The row of a grid's header cells, made on first use.
QHBoxLayout* selectorHeaderLayout(QWidget* headerRow);
// The titled cells of a grid's header, after the cells already in
// `headerRow`: made on the first call (`labels` empty), their titles set in
// place on later ones (a language switch), so the header keeps its widgets.
void selectorHeaderTitles(QWidget* headerRow, QList<QLabel*>& labels, const QStringList& titles, const QList<int>& widths,
                          int height);

// A JSON value as the back-end sent it: a text as it stands, a number in its
// written form, anything else as nothing.
QString selectorValueText(const Json& value);
// At most two lines of `width`, the second cut with "…".
QLabel* selectorTwoLines(const QString& text, int width, QWidget* parent = nullptr);
// "上架" / "On Sale" in green, or "下架" / "Off Sale" in red.
QWidget* selectorStatusLabel(bool onSale, QWidget* parent = nullptr);
// A search bar row: inset 20 left and right, 12 below, 12 between its items.
QHBoxLayout* selectorToolbar();
// Scrolls the table's body back to its top over 200 ms.
void selectorScrollToTop(KeloTable* table);

// The search field of a picker's tool bar: a bordered box with the search
// icon, the field and, while it holds text, a clear icon. A press outside
// takes the focus away.
class SelectorSearchField : public QWidget {
    Q_OBJECT
public:
    SelectorSearchField(int width, const QString& hint, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void setHint(const QString& hint);
    KeloTextField* field() const { return field_; }
    KeloGlyphButton* clearButton() const { return clear_; }

signals:
    void changed(const QString& text);
    void submitted(const QString& text);
    // The clear icon emptied the field.
    void cleared();

private:
    void refreshClear();

    KeloTextField* field_;
    KeloGlyphButton* clear_;
};

}  // namespace kelo

namespace kelo {

class KeloTableModel;
// Puts `rows` into the model, rebuilding only the rows that changed when the
// rows are the same in number (a tick redraws its row, the page keeps its place).
void selectorApplyRows(KeloTableModel* model, QList<QVariantMap> rows);

}  // namespace kelo
