#pragma once
// The views of the ticket verification page: the code entry (scanner or
// typing), the ticket with its redemption panel and stepper, the records
// column and a record with its cancellation.
#include "i18n/app_locale.h"
#include "pages/verify/api/verify_holders.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QLabel;
class QTimer;

namespace kelo {

class KeloButton;
class KeloCodeScanner;
class KeloCodeScannerController;
class KeloCutLine;
class KeloGlyphButton;
class KeloImage;
class KeloListview;
class KeloPullRefresh;
class KeloTextController;
class KeloTextField;
class RefundStepButton;

// What the ticket information panel shows, from a ticket or a record.
struct TicketInfo {
    QString activityThumb, activityTitle, activitySubtitle;
    qint64 salesMethod = 0;
    QString sessionDate, sessionWeek, sessionTimeInterval;
    QString ticketTitle;
    double unitPrice = 0;
    QString ticketDesc, storeName, storeAddress, buyerName, buyerMobile;
    bool operator==(const TicketInfo&) const = default;
};
TicketInfo ticketInfoOf(const TicketVerifyDetailModel& t);
TicketInfo ticketInfoOf(const TicketRecordDetailModel& r);
// The scrolling panel of a ticket's activity, session, tier, store and buyer.
// Made once: another ticket's texts or a language switch are set on its
// labels (the place it was scrolled to stays).
class TicketInfoPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit TicketInfoPanel(QWidget* parent = nullptr);
    void setInfo(const TicketInfo& info);

private:
    KeloImage* thumb_;
    QLabel *title_, *subtitle_, *sessionLabel_, *session_, *ticketTitle_, *price_, *desc_, *storeName_,
        *storeAddress_, *contact_, *mobile_;
    QWidget *sessionLine_, *buyerLine_;
};

// Minus, count, plus: 1 to `max`. A typed count above max becomes max, below
// 1 becomes 1; an empty or non-numeric text counts 1 and stays. With max
// below 1 nothing can be chosen: both buttons are off and the field shows
// no count and takes none (the count stays the smallest, 1).
class VerifyAddMinus : public QWidget {
    Q_OBJECT
public:
    VerifyAddMinus(int value, int max, QWidget* parent = nullptr);
    int current() const { return current_; }
    int max() const { return max_; }
    bool canAdd() const { return max_ >= 1 && value_ < max_; }
    bool canMinus() const { return max_ >= 1 && value_ > 1; }
    void add();
    void minus();
    void setValue(int value);  // the owner's value: the buttons follow it
    // A new bound (the uses left of a new answer): a count above it comes down to it.
    void setMax(int max);
    KeloTextController* controller() const { return controller_; }
    QWidget* plusButton() const;
    QWidget* minusButton() const;

signals:
    void changed(const QString& action, int value);

private:
    void step(int delta, const QString& action);
    void onText();
    void refreshButtons();

    int value_;
    int max_;
    int current_;
    bool rewriting_ = false;
    KeloTextController* controller_;
    KeloTextField* field_;
    RefundStepButton* minus_;
    RefundStepButton* plus_;
};

class VerifyScan : public QWidget {
    Q_OBJECT
public:
    VerifyScan(TicketHolders* holders, QWidget* parent = nullptr);
    bool cameraMode() const { return camera_; }
    KeloTextController* field() const { return text_; }
    KeloTextField* input() const { return input_; }
    KeloButton* confirmButton() const { return confirm_; }
    KeloCodeScanner* scanner() const { return scanner_; }
    QWidget* cameraEmpty() const { return cameraEmpty_; }
    // A code as the scanner input reports it (ignored while the field has the focus).
    void scanned(const QString& code);
    void submitField();
    void tapConfirm();
    // The texts of the language now chosen, on the widgets there are: the
    // code typed so far and the field's focus stay.
    void retext();

private:
    void sampleFocus();

    TicketHolders* holders_;
    bool camera_ = false;
    bool fieldFocused_ = false;
    QLabel* title_ = nullptr;
    QLabel* hint_ = nullptr;  // the scanner's hint, or the camera's notice
    KeloTextController* text_ = nullptr;
    KeloTextField* input_ = nullptr;
    KeloGlyphButton* clear_ = nullptr;
    KeloButton* confirm_ = nullptr;
    KeloCodeScanner* scanner_ = nullptr;
    KeloCodeScannerController* scannerFocus_ = nullptr;
    QWidget* cameraEmpty_ = nullptr;
    QTimer* focusSample_ = nullptr;
};

// The ticket beside its redemption panel. Made once for a ticket: a new
// answer of the same ticket and a language switch set what it shows in
// place, so a count being typed keeps its field.
class VerifyDetail : public QWidget {
    Q_OBJECT
public:
    VerifyDetail(TicketHolders* holders, QWidget* parent = nullptr);
    int chosenCount() const { return chosen_; }
    VerifyAddMinus* stepper() const { return stepper_; }
    KeloButton* confirmButton() const { return confirm_; }
    TicketInfoPanel* infoPanel() const { return info_; }
    KeloCutLine* countCaption() const { return cut_; }
    bool busy() const { return busy_; }
    // A redemption whose answer was lost is told unknown with the uses the
    // ticket has left, read again; until that read, a Confirm reads first.
    void confirm();
    // The ticket as its holder has it now, in the language now chosen.
    void refresh();

private:
    void readBack(const QString& ticketNumber);
    TicketHolders* holders_;
    int chosen_ = 1;
    bool busy_ = false;
    bool unsettled_ = false;
    TicketInfoPanel* info_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* left_ = nullptr;
    KeloCutLine* cut_ = nullptr;  // the caption over the stepper
    VerifyAddMinus* stepper_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

// The records column: the title, the cards and the footer.
class VerifyList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    VerifyList(TicketHolders* holders, QWidget* parent = nullptr);
    KeloListview* list() const { return list_; }
    QWidget* empty() const { return empty_; }
    // Opens record `index` in the work area.
    void tapRecord(int index);
    // A pull this far down past the list's top reloads it from page 1 (the
    // kit's pull-to-refresh); its indicator shows until the answer's end.
    static constexpr int kPullDistance = 60;
    bool refreshing() const;
    QWidget* refreshIndicator() const;

private:
    // The records as they are now: the cards that read the same keep their
    // widgets, the list its place; the list or the empty notice shows.
    void rebuild();
    // A record's card showing record `index` as it is now.
    void showCard(QWidget* item, int index);

    TicketHolders* holders_;
    QWidget* body_ = nullptr;
    KeloListview* list_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* title_ = nullptr;
    QPointer<KeloPullRefresh> refresher_;  // goes with the list
};

// A record beside its panel, with Cancel Verify while it may be cancelled.
// Made once for a record: the record read again (cancelled meanwhile) and a
// language switch set what it shows in place, so a press on Cancel Verify
// lands.
class VerifyRecordDetail : public QWidget {
    Q_OBJECT
public:
    VerifyRecordDetail(TicketHolders* holders, QWidget* parent = nullptr);
    // Cancel Verify while it is offered, else null.
    KeloButton* cancelButton() const;
    QStringList panelTexts() const;
    TicketInfoPanel* infoPanel() const { return info_; }
    void tapCancel();
    // The cancellation dialog's confirm: one request at a time. A cancel
    // whose answer was lost is read back (cancelled: done; not: the dialog
    // stays); until that read, a confirm reads first.
    void confirmCancel(QWidget* dialog);
    // The record as its holder has it now, in the language now chosen.
    void refresh();

private:
    void cancelled(const QPointer<QWidget>& dialog, qint64 id);
    void readBack(qint64 id, const QPointer<QWidget>& dialog);
    TicketHolders* holders_;
    bool busy_ = false;
    bool unsettled_ = false;
    TicketInfoPanel* info_ = nullptr;
    QWidget* side_ = nullptr;
    QWidget* cancelBar_ = nullptr;
    KeloButton* cancel_ = nullptr;
    // The ticket number, the verification's time, count and cashier, then
    // the cancellation's time and cashier (shown for a cancelled record).
    QList<QLabel*> panel_;
};

}  // namespace kelo
