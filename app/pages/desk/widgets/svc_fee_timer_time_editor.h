#pragma once
// The dialog that moves the start of a desk's timed fee: the current start,
// the new one chosen on the wheel picker, bounded by the desk's opening (one
// year back when the opening does not read) and the moment the dialog
// opened; Confirm sends the chosen start, seconds always 00.
#include "widgets/common/kelo_dialog.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QLabel;

namespace kelo {

class SvcFeeWithTimerTimeEditor : public KeloDialogLayout {
    Q_OBJECT
public:
    using Submit = std::function<Future<bool>(const QString& start)>;
    // `submit` sends the new start (the selected-fee holder's change of the
    // start); `now` is the clock (the present by default).
    SvcFeeWithTimerTimeEditor(const QString& startTime, const QString& openTime, Submit submit,
                              std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    QString selectedTime() const { return selectedTime_; }
    QDateTime openDateTime() const { return open_; }
    QDateTime nowDateTime() const { return now_; }
    QWidget* changeRow() const { return changeRow_; }
    KeloDialogFooter* footer() const { return footer_; }

    // What the picker reports: a moved wheel, and Confirm.
    void pickerChanged(const QDateTime& value);
    void pickerConfirmed(const QDateTime& value);
    // Opens the wheel picker at the chosen start (the present when it does not read).
    void openPicker();

    // "yyyy-MM-dd HH:mm:ss" (also without seconds) as a moment; invalid when it does not read.
    static QDateTime parseMoment(const QString& text);

private:
    bool refused(const QDateTime& value);
    void confirm();
    void retranslate();

    QString startTime_;
    QString selectedTime_;
    QDateTime open_;
    QDateTime now_;
    Submit submit_;
    bool busy_ = false;
    KeloDialogHeader* header_;
    QLabel* startLabel_;
    QLabel* startValue_;
    QLabel* changeLabel_;
    QLabel* changeValue_;
    QWidget* changeRow_;
    KeloDialogFooter* footer_;
};

}  // namespace kelo
