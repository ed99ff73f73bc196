#pragma once
// The member's standing in the store's collect-points activity: the
// activity, how often it was completed, the points collected in total and
// the record of every movement, 20 a page, the next page once the list is
// scrolled within 60 pixels of its end; "调整" / "Adjust" opens the
// adjustment, after which the standing and the first page are read again.
// The adjustment adds or deducts points (at most the target when adding,
// the total when deducting) with a required note, after a confirmation.
// Both close with 1 once something changed. An adjustment whose answer was
// lost is told unknown with the points the store shows; the next Confirm
// reads them first and sends nothing when they moved; closed after such a
// read, the adjustment answers kOutcomeUnknown and the standing is read again.
//
//   KeloNavigator::showDialog(this, new DialogCollectManage(memberId, summary));
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/customer_models.h"
#include "utils/guards.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kelo {

class KeloFormInput;
class KeloNoData;
class KeloTable;
class KeloTableModel;
class KeloTextField;
class MemberAdjustAmount;
class MemberAdjustDirection;

// The last column of a record: the operator (with the mobile when there is
// one) and the remark, one a line, or "-" when the record has neither.
QStringList memberCollectRecordNotes(const MemberCollectRecordItem& record);

class DialogCollectManage : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    DialogCollectManage(qint64 memberId, MemberCollectInfoResp info, QWidget* parent = nullptr);

    const MemberCollectInfoResp& info() const { return info_; }
    const QList<MemberCollectRecordItem>& records() const { return records_; }
    qint64 total() const { return total_; }
    int page() const { return page_; }
    bool loading() const { return loading_; }
    bool adjusted() const { return adjusted_; }
    KeloTable* table() const { return table_; }
    KeloNoData* noData() const { return noData_; }
    QWidget* adjustLink() const { return adjust_; }
    QString cellText(int row, const QString& key) const;

    void loadMore();
    void openAdjustDialog();
    void close();

private:
    void loadRecordList(bool more = false);
    void showSummary();
    void showRecords(bool appended);

    qint64 memberId_;
    MemberCollectInfoResp info_;
    QList<MemberCollectRecordItem> records_;
    bool loading_ = true;
    bool loadingMore_ = false;
    int page_ = 1;
    qint64 total_ = 0;
    bool adjusted_ = false;
    int serial_ = 0;
    CustomerApi api_;
    QLabel* name_ = nullptr;
    QLabel* successTimes_ = nullptr;
    QLabel* totalPoints_ = nullptr;
    QWidget* adjust_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    KeloNoData* noData_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
};

class DialogCollectEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    // Its result when closed with an adjustment left unknown.
    static constexpr int kOutcomeUnknown = 2;

    DialogCollectEdit(qint64 memberId, MemberCollectInfoResp info, QWidget* parent = nullptr);

    int adjustType() const { return adjustType_; }
    qint64 points() const { return points_; }
    KeloFormInput* pointsInput() const { return input_; }
    KeloTextField* remark() const { return remarkField_; }
    QString hintText() const;
    // The limit of the points for the current direction.
    qint64 limit() const;
    void setAdjustType(int type);
    void confirm();

private:
    void showInput();
    // The limit of the direction there is, on the amount and in the hint.
    void showLimit();
    void ask();
    void send();
    // The member's collect points read again and shown (none: not read).
    void readBack(std::function<void(std::optional<MemberCollectInfoResp>)> then);
    void showStanding(const MemberCollectInfoResp& info);
    void tellUnknown(const QString& content);
    void closeEdit();

    qint64 memberId_;
    MemberCollectInfoResp info_;
    int adjustType_ = 1;  // 1 add, 2 deduct
    qint64 points_ = 0;
    QString remark_;
    OneAtATime send_;  // a second Confirm while the adjustment or a read is out sends nothing
    // An adjustment whose answer was lost: the standing it was sent on. It
    // may have been made, so the next Confirm reads the points first.
    std::optional<MemberCollectInfoResp> lostOn_;
    bool reread_ = false;  // the standing was read again while it was open
    QLabel* current_ = nullptr;
    MemberAdjustAmount* inputRow_ = nullptr;
    KeloFormInput* input_ = nullptr;
    QLabel* hint_ = nullptr;
    KeloTextField* remarkField_ = nullptr;
    MemberAdjustDirection* direction_ = nullptr;
};

}  // namespace kelo
