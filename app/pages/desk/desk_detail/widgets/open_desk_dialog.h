#pragma once
// Opening a free table: the party size on the digit pad (from the text "1",
// every key at its end, so "0" first makes 10; empty and 0 refused with
// their toasts, more than 99,999,999 capped), the member chosen in the
// member drawer that slides in over the dialog, and the table note with the
// store's opening presets. Confirm closes with {num, remark, collectDeposit,
// memberId, memberMobile}; the third button, shown while the store collects
// deposits, closes with the same and collectDeposit true; Cancel closes with
// nothing. The dialog starts from no member, whatever the sale held.
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class QLabel;
class QStackedWidget;

namespace kelo {

class DeskNoteInput;
class KeloButton;
class KeloElidedLabel;
class KeloNumericKeypad;
class KeloScaffold;
class KeloTapArea;

class OpenDeskDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kMaxPartySize = 99999999;
    static constexpr int kNoteMax = 200;

    OpenDeskDialog(const QString& title, qint64 holdNum, QWidget* parent = nullptr);
    // Starting from another party size than 1 (0: an empty text).
    OpenDeskDialog(const QString& title, int initialGuests, qint64 holdNum, QWidget* parent = nullptr);

    // The party size text after a key ("0"–"9", "del", "clear") typed at its end.
    static QString partySizeKey(const QString& text, const QString& key);
    // The party size text of the step buttons: n within 0 … the largest party, empty for 0.
    static QString partySizeText(qint64 n);

    QString partySizeInput() const { return partyText_; }
    qint64 num() const;
    QString remark() const;
    qint64 memberId() const { return memberId_; }
    QString memberMobile() const { return memberMobile_; }
    // "num" or "remark".
    QString panelMode() const { return mode_; }

    void keyboardTextInsert(const QString& key);
    void setConsumerCount(qint64 n);
    void setPanelMode(const QString& mode);
    void submit(bool collectDeposit = false);
    void openMemberDrawer();
    // Copies the sale's member into the rows.
    void syncSelectedMember();

    KeloTapArea* partyRow() const { return partyRow_; }
    KeloTapArea* memberRow() const { return memberRow_; }
    KeloTapArea* remarkRow() const { return remarkRow_; }
    KeloButton* minusButton() const { return minus_; }
    KeloButton* plusButton() const { return plus_; }
    KeloNumericKeypad* keypad() const { return keypad_; }
    DeskNoteInput* noteInput() const { return note_; }
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* confirmButton() const { return confirm_; }
    // Shown only while the store collects deposits.
    KeloButton* depositButton() const { return deposit_; }
    QString infoText() const;
    QString memberText() const;
    QString remarkText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QString title_;
    qint64 holdNum_;
    QString partyText_ = QStringLiteral("1");
    QString mode_ = QStringLiteral("num");
    qint64 memberId_ = 0;
    QString memberMobile_;
    KeloScaffold* scaffold_;
    KeloElidedLabel* info_;
    KeloTapArea* partyRow_;
    QLabel* partyCount_;
    KeloButton* minus_;
    KeloButton* plus_;
    KeloTapArea* memberRow_;
    KeloElidedLabel* member_;
    KeloTapArea* remarkRow_;
    KeloElidedLabel* remark_;
    QStackedWidget* panel_;
    KeloNumericKeypad* keypad_;
    DeskNoteInput* note_;
    KeloButton* cancel_;
    KeloButton* confirm_;
    KeloButton* deposit_ = nullptr;
    QPointer<QWidget> drawer_;
    bool started_ = false;
};

// Opens the dialog over `context`; a tap outside does not close it.
Future<QVariant> showOpenDeskDialog(const QWidget* context, const QString& title, qint64 holdNum);

}  // namespace kelo
