#pragma once
// The search view of the customer page: the cashier types a mobile (or its
// last four digits, at most 11 digits on the pad) and confirms, or scans the
// member's code with the scanner gun. One match is taken at once into the
// customer page's member, which turns the page to the member's detail;
// several are listed in the result dialog; none offers registration for an
// 11-digit number (with the registration permission). Searching needs
// "CheckstandCustomer.search" (without it the field is read-only and
// Confirm and Scan Code do nothing), registering "CheckstandCustomer.register".
//
// Every answer of a search is used as it comes; a refused search keeps the
// matches shown before.
#include "pages/customer/apis/customer_models.h"
#include "utils/future.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelo {

class KeloButton;
class KeloKeyboardKeyV2;
class MemberScanLayer;
class KeloTapArea;
class KeloTextController;
class KeloTextField;

class MemberSelect : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 483;
    static constexpr int kPadHeight = 280;
    static constexpr int kKeywordLimit = 11;
    static constexpr int kFocusDelayMs = 500;

    explicit MemberSelect(QWidget* parent = nullptr);
    ~MemberSelect() override;

    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    const QString& keyword() const { return keyword_; }
    bool scanning() const { return scanning_; }
    QWidget* scanWaiting() const;
    const QList<AssistantMemberList>& results() const { return results_; }
    KeloTapArea* scanButton() const { return scanButton_; }
    KeloTapArea* padKey(const QString& code) const;

    // A pad key: "0"–"9", "del", "addMember", "confirm".
    void pressKey(const QString& key);
    // "Scan Code".
    void startScan();
    // The field's Enter (the scanner ends its input with it).
    void submit(const QString& text);
    // The keyword search; completes once its answer was handled.
    Future<bool> keywordSearch(const QString& text);

    // The result dialog's height for `rows` matches: 78 a row and 76, at most 500.
    static int resultDialogHeight(int rows);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool can(const char* permission) const;
    void retranslate();
    QWidget* buildPad();
    void chooseMember(qint64 memberId);
    void openRegistration(const QString& mobile);
    void openResultDialog();

    KeloTextController* controller_ = nullptr;
    KeloTextField* field_ = nullptr;
    KeloTapArea* clearIcon_ = nullptr;
    KeloTapArea* scanButton_ = nullptr;
    QLabel* scanText_ = nullptr;
    QList<KeloKeyboardKeyV2*> keys_;
    QList<std::pair<KeloTapArea*, QLabel*>> functionKeys_;
    QList<AssistantMemberList> results_;
    QString keyword_;
    bool scanning_ = false;
    bool focusAsked_ = false;
    QPointer<MemberScanLayer> waiting_;
};

}  // namespace kelo
