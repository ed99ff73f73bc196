#pragma once
// The record detail, route "/record/detail" with a handed-over record's id:
// the shift as the back-end recorded it, one settlement day at a time, with
// the notes of its corrections and the reprint of its receipt.
#include "pages/account/shift/handover_page_frame.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kelo {

class HandoverIncomeOverview;
class HandoverOrderColumns;
class HandoverPaymentSections;
class HandoverRecordsDetail;
class KeloButton;
class KeloButtonRadioGroup;
class KeloTapArea;

class RecordDetail : public QWidget {
    Q_OBJECT
public:
    // `routeArgument` is the record's id; without an integer nothing is asked.
    explicit RecordDetail(const QVariant& routeArgument = {}, QWidget* parent = nullptr);

    int dayIndex() const { return day_; }
    void selectDay(int index);
    // nullptr while the record has no days.
    KeloButtonRadioGroup* daySelector() const { return dayDates_.isEmpty() ? nullptr : days_; }
    // Opening cash, cash in, cash out, as shown.
    QStringList cardAmounts() const;
    QString timesLine() const;
    // The "View Note" links of the opening-cash and the cash-out cards (hidden without a note).
    KeloTapArea* pettyCashNoteLink() const { return notes_[0]; }
    KeloTapArea* submitAmountNoteLink() const { return notes_[1]; }
    KeloButton* reprintButton() const { return reprint_; }
    HandoverPaymentSections* paymentSections() const { return payments_; }
    HandoverOrderColumns* orderColumns() const { return orders_; }

private:
    // Makes the page's widgets once; a language switch sets their texts in
    // place (retranslate), and a new answer keeps the day selector while the
    // days are the same.
    void build();
    void retranslate();
    void refresh();
    void showDays();
    void showNote(bool pettyCash);

    qint64 recordId_ = 0;
    bool hasRecordId_ = false;
    int day_ = 0;
    QPointer<HandoverRecordsDetail> detail_;
    HandoverPageFrame frame_;
    QLabel* times_ = nullptr;
    QLabel* type_ = nullptr;
    QHBoxLayout* daysRow_ = nullptr;
    KeloButtonRadioGroup* days_ = nullptr;
    QStringList dayDates_;  // the days days_ offers
    QWidget* daysBox_ = nullptr;
    QWidget* daysHolder_ = nullptr;
    HandoverIncomeOverview* income_ = nullptr;
    QLabel* cardLabels_[3] = {};
    QLabel* cardAmounts_[3] = {};
    KeloTapArea* notes_[2] = {};
    QLabel* noteTexts_[2] = {};
    HandoverPaymentSections* payments_ = nullptr;
    HandoverOrderColumns* orders_ = nullptr;
    KeloButton* reprint_ = nullptr;
};

}  // namespace kelo
