#pragma once
// The record tabs of the member detail, in their least form: each lists the
// member's records of one kind (goods and pay-code orders, top-up, card and
// gift-card orders, coupon use, balance and points changes) page by page
// from its list holder, the next page asked for as the list nears its end,
// with "No more" once the count is reached. A tab makes its holders when it
// opens and ends them when it goes, so every visit starts afresh for the
// member shown.
//
//   QWidget* tab = makeMemberRecordPanel(CustomerOrderType::balance, member, this);
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "provider/notifier.h"
#include "utils/future.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;

// One row of a record list: a title with its amount, a detail with its time.
struct MemberRecordLine {
    QString title;
    QString value;
    QString detail;
    QString time;
};

class MemberRecordList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    struct Source {
        Notifier* list = nullptr;                         // announces every new list of rows
        std::function<QList<MemberRecordLine>()> lines;   // the rows loaded so far
        std::function<Future<bool>()> fetchNext;          // the next page
        std::function<bool()> hasMore;
        std::function<bool()> loading;
    };
    explicit MemberRecordList(Source source, QWidget* parent = nullptr);

    int rowCount() const;
    QWidget* row(int index) const;
    QString rowText(int row) const;
    QString footerText() const;
    QScrollArea* scrollArea() const { return scroll_; }
    // Asks for the next page when the end of the list is in sight.
    void loadMoreIfNear();

private:
    void sync();
    QWidget* makeRow(const MemberRecordLine& line);

    Source source_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* footer_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;
    QList<MemberRecordLine> shown_;
};

// The panel of `type` for `member` (none for the customer 360 tab, which the
// detail page builds itself).
QWidget* makeMemberRecordPanel(CustomerOrderType type, const MemberSearchModel& member, QWidget* parent);

}  // namespace kelo
