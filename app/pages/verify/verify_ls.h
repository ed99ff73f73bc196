#pragma once
// The ticket verification page ("/verify-list"): the title bar, the records
// column on the left and the work area: the code entry, a looked-up ticket
// with its redemption, or an opened record with its cancellation, under a
// header with the view's title and, for a ticket or a record, a back arrow.
// The page owns the state its views share; closing it drops everything.
#include "pages/verify/api/verify_holders.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace kelo {

class KeloGlyphButton;
class KeloScaffold;
class VerifyDetail;
class VerifyList;
class VerifyRecordDetail;
class VerifyScan;

class VerifyLs : public QWidget {
    Q_OBJECT
public:
    explicit VerifyLs(QWidget* parent = nullptr);

    TicketHolders& holders() { return holders_; }
    KeloScaffold* scaffold() const { return scaffold_; }
    VerifyList* records() const { return list_; }
    QWidget* work() const { return work_; }
    VerifyScan* scan() const;
    VerifyDetail* ticket() const;
    VerifyRecordDetail* record() const;
    QString title() const;
    KeloGlyphButton* backButton() const { return back_; }
    void tapBack();

private:
    void refresh();

    TicketHolders holders_;
    KeloScaffold* scaffold_ = nullptr;
    VerifyList* list_ = nullptr;
    QLabel* title_ = nullptr;
    KeloGlyphButton* back_ = nullptr;
    QWidget* area_ = nullptr;
    QPointer<QWidget> work_;
    int shownKind_ = -1;  // 0 scan, 1 ticket, 2 record
    qint64 shownId_ = 0;
};

}  // namespace kelo
