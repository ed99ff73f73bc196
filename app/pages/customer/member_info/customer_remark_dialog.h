#pragma once
// The staff's service remarks on a member: type a new remark and save it, or
// page through the member's earlier remarks (10 to a page) and delete them.
// A tap outside does not close it. Answers that arrive after the dialog
// closed change nothing, show nothing and tell nobody. A save whose answer
// was lost is told unknown with page 1 as the store lists it; the next save
// reads page 1 first and sends nothing while it lists a remark of the same
// words new since that save.
//
//   showCustomerOperationRemarkDialog(this, member.id);
#include "pages/customer/apis/customer_360_models.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloGlyphButton;
class KeloKeyedChildren;
class KeloTextField;

class CustomerRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 606;
    static constexpr int kHeight = 460;
    static constexpr int kPageSize = 10;
    static constexpr int kMaxLength = 500;
    // Told the newest remark once page 1 has loaded (nothing when there is
    // none), and the added remark after a save.
    using RemarkChanged = std::function<void(const std::optional<CustomerOperationRemark>&)>;

    CustomerRemarkDialog(qint64 memberId, RemarkChanged onChanged, QWidget* parent = nullptr);

    const QList<CustomerOperationRemark>& remarks() const { return remarks_; }
    int page() const { return page_; }
    int pageCount() const;
    qint64 total() const { return total_; }
    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    KeloTextField* field() const { return field_; }
    KeloDialogFooter* footer() const { return footer_; }
    // The pager, while shown (more than 10 remarks), else null.
    QWidget* pager() const { return pager_; }
    KeloGlyphButton* previousButton() const { return previous_; }
    KeloGlyphButton* nextButton() const { return next_; }
    QLabel* pageLabel() const { return pageLabel_; }
    // The remark rows as shown, their meta lines and delete buttons.
    QList<QLabel*> metaLabels() const { return metaLabels_; }
    QList<KeloGlyphButton*> deleteButtons() const { return deletes_; }

    // The controls' actions (tests call them as taps do).
    void loadPage();
    void previousPage();
    void nextPage();
    void deleteRemark(int index);
    void save();
    void close();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A save whose answer was lost: its words and the remarks page 1 held
    // when it went.
    struct LostRemark {
        QString text;
        QSet<qint64> before;
    };
    // The page read into the view; `then` hears whether it was read.
    void readPage(std::function<void(bool read)> then);
    void send(const QString& text);
    // Page 1 lists a remark of the lost save's words new since it went.
    bool lostRemarkListed() const;
    void tellLost(const QString& content);
    void redraw();
    void redrawList();
    bool isOpen() const { return !closed_; }

    qint64 memberId_;
    RemarkChanged onChanged_;
    QList<CustomerOperationRemark> remarks_;
    int page_ = 1;
    qint64 total_ = 0;
    bool loading_ = false;
    bool saving_ = false;
    bool closed_ = false;
    bool started_ = false;
    QSet<qint64> firstPageIds_;  // the remarks page 1 held when last read
    std::optional<LostRemark> lost_;
    KeloDialogHeader* header_ = nullptr;
    QLabel* contentLabel_ = nullptr;
    KeloTextField* field_ = nullptr;
    QVBoxLayout* listBox_ = nullptr;
    QWidget* listContent_ = nullptr;  // the scrolling rows
    QWidget* loadingView_ = nullptr;
    QLabel* emptyView_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;
    QWidget* pager_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    KeloGlyphButton* previous_ = nullptr;
    KeloGlyphButton* next_ = nullptr;
    QList<QLabel*> metaLabels_;
    QList<KeloGlyphButton*> deletes_;
    KeloDialogFooter* footer_ = nullptr;
};

// Opens the remark dialog of the member as a modal dialog over `context`.
Future<DialogResult> showCustomerOperationRemarkDialog(const QWidget* context, qint64 memberId);

}  // namespace kelo
