#pragma once
// The search view of the member drawer: the cashier types a mobile number or
// its last four digits on the pad, scans the member's code with the scanner
// gun, or lets the customer authorise on the customer display. A keyword
// search lists the matches (one match is taken at once); taking a member
// looks it up by id (or by the scanned QR token) into the member holder of
// the drawer's route and then runs
// the drawer's completion step. "Add Customer" switches the drawer to the
// registration form with the typed number.
//
// Only the newest keyword search counts, and one member look-up runs at a
// time. The panel is made anew each time the drawer shows its search view.
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/state/member_holder.h"
#include "utils/future.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class CustomerAuthQrcodeRp;
class KeloKeyboardKey;
class KeloKeyedChildren;
class KeloTapArea;
class KeloTextController;
class KeloTextField;
class MemberScanLayer;

// Whether the pad offers "Member Auth": the store has a member mini-program
// whose current version is at least 1.61.0. A version that cannot be
// compared hides the key.
bool memberAuthorizeOffered(bool hasMiniProgram, const QString& version);

class MemberSelectPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kFocusDelayMs = 500;
    // Runs after the sale took a member; answers whether the follow-ups went well.
    using Completion = std::function<Future<bool>()>;

    MemberSelectPanel(const QString& fromPath, Completion onSelected, QWidget* parent = nullptr);
    ~MemberSelectPanel() override;

    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    const QString& keyword() const { return keyword_; }
    bool scanning() const { return scanning_; }
    // The "Waiting for member code..." layer while scanning, else null.
    QWidget* scanWaiting() const;
    bool loading() const { return loading_; }
    bool resultsFound() const { return found_; }
    const QList<AssistantMemberList>& results() const { return results_; }
    QList<QWidget*> resultRows() const;
    QLabel* noResultLabel() const { return noResult_; }
    // The pad's function keys, by their key code ("addMember", "scan", "authorize", "confirm").
    KeloKeyboardKey* functionKey(const QString& code) const;
    CustomerAuthQrcodeRp* authorization() const { return auth_; }

    // A key of the pad: "0"–"9", "del", "addMember", "scan", "authorize", "confirm".
    void pressKey(const QString& key);
    // The keyword search; true once a single match was taken and the drawer's
    // completion step went well.
    Future<bool> keywordSearch(const QString& text);
    // Takes the member of a row (by id) or of a scanned code (by QR token).
    Future<bool> chooseMember(std::optional<qint64> memberId, const std::optional<QString>& qrToken = std::nullopt);
    // The field's Enter (the scanner ends its input with it).
    Future<bool> submit(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void rebuildResults();
    QWidget* makeResultRow(const AssistantMemberList& m);
    QWidget* buildPad();
    void startScan();
    void authorize();

    QString fromPath_;
    Completion onSelected_;
    MemberHolder holder_;
    CustomerAuthQrcodeRp* auth_ = nullptr;
    KeloTextController* controller_ = nullptr;
    KeloTextField* field_ = nullptr;
    KeloTapArea* clearIcon_ = nullptr;
    QWidget* resultBox_ = nullptr;
    QVBoxLayout* resultColumn_ = nullptr;
    QWidget* scroll_ = nullptr;
    QLabel* noResult_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;
    QList<std::pair<QString, KeloKeyboardKey*>> functionKeys_;
    QList<AssistantMemberList> results_;
    QString keyword_;
    int searchSerial_ = 0;
    bool loading_ = false;
    bool found_ = true;
    bool scanning_ = false;
    QPointer<MemberScanLayer> waiting_;
    bool focusAsked_ = false;
};

}  // namespace kelo
