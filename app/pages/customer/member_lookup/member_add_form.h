#pragma once
// The registration view of the member drawer: mobile, the SMS code when the
// brand asks for one, member level, name, gender and birthday. "Add"
// registers the member through the member holder of the drawer's route (the
// sale's, the saved-liquor deposit's or the customer page's), which then
// holds the new member, and runs the drawer's completion step. A mobile that
// already belongs to a member is offered for selection instead of a second
// registration. A registration whose answer was lost is settled by the
// member its mobile finds: one with all that was sent is the new member; none
// means it was not made; a lookup that fails leaves it unknown, and the next
// "Add" looks the mobile up before anything is sent.
//
// The form starts from the number typed in the search (when it had eleven
// digits) and the holder's member (on the customer page from the number
// alone: its member is the one being looked at, not the one registering). Answers that come after the form went
// (the level list, the code's countdown) change nothing.
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/state/member_holder.h"
#include "utils/future.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class CheckStandNotifier;
class KeloButton;
class KeloTapArea;
class KeloTextField;
class VerificationCodeTimer;

// "男"/"Male", "女"/"Female", anything else "保密"/"Prefer not to say".
QString memberGenderLabel(qint64 gender);
// Exactly four digits, a leading zero as good as any: the registration's SMS
// code, sent as typed.
bool isMemberVerifyCode(const QString& code);

class MemberAddForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMobileLength = 11;
    static constexpr int kCodeLength = 4;
    static constexpr int kNameLength = 8;
    using Completion = std::function<Future<bool>()>;

    // `onSelected` is the drawer's completion step; `onClose` closes the drawer.
    MemberAddForm(const QString& fromPath, Completion onSelected, std::function<void()> onClose, QWidget* parent = nullptr);
    ~MemberAddForm() override;

    const QString& mobile() const { return mobile_; }
    const QString& name() const { return name_; }
    qint64 gender() const { return gender_; }
    const QString& birthday() const { return birthday_; }
    const QString& code() const { return code_; }
    bool mobileVerify() const { return mobileVerify_; }
    qint64 levelId() const { return levelId_; }
    const QString& levelName() const { return levelName_; }
    const QList<MemberLevelListItem>& levels() const { return levels_; }
    const QString& sendCodeLabel() const { return sendLabel_; }
    bool sendCodeEnabled() const { return sendEnabled_; }

    KeloTextField* mobileInput() const { return mobileInput_; }
    KeloTextField* codeInput() const { return codeInput_; }
    KeloTextField* nameInput() const { return nameInput_; }
    KeloTapArea* sendCodeButton() const { return sendCode_; }
    KeloTapArea* levelRow() const { return levelRow_; }
    KeloTapArea* genderRow() const { return genderRow_; }
    KeloTapArea* birthdayRow() const { return birthdayRow_; }
    KeloButton* addButton() const { return add_; }
    KeloButton* cancelButton() const { return cancel_; }

    // The buttons' and rows' actions (tests call them as taps do).
    void sendVerificationCode();
    // True once the member was registered (or the duplicate taken) and the
    // drawer's completion step ran.
    Future<bool> add();
    void cancel();
    // The menus answer the open menu (null when there is nothing to choose).
    QWidget* openLevelMenu();
    QWidget* openGenderMenu();
    void openBirthdayPicker();
    // What the menus and the picker do with a choice.
    void chooseLevel(qint64 id);
    void chooseGender(qint64 gender);
    void chooseBirthday(const QDate& date);

private:
    void build();
    void retranslate();
    void refreshRows();
    void loadLevels();
    void offerDuplicate(const QString& mobile);
    // The member of the mobile, as the form's holder looks it up without taking it.
    Future<MemberHolder::Lookup> lookUp(const QString& mobile) const;
    // The member the mobile finds taken by the holder, then the drawer's completion step.
    Future<bool> takeFound(const QString& mobile);
    void registerMember(const AssistantMemberAddReq& req, Promise<bool> done);
    // A registration whose answer was lost, settled by the member its mobile finds.
    void settleLost(const AssistantMemberAddReq& req, Promise<bool> done);
    QWidget* formRow(const QString& key, QWidget* control, bool last, KeloTapArea* tapRow = nullptr);

    QString fromPath_;
    Completion onSelected_;
    std::function<void()> onClose_;
    MemberHolder holder_;
    VerificationCodeTimer* timer_ = nullptr;

    QString mobile_;
    QString name_;
    qint64 gender_ = 2;
    QString birthday_;
    QString code_;
    bool mobileVerify_ = false;
    qint64 levelId_ = 0;
    QString levelName_;
    QList<MemberLevelListItem> levels_;
    QString sendLabel_;
    bool sendEnabled_ = true;
    std::optional<AssistantMemberAddReq> lost_;  // the registration whose answer was lost

    QList<std::pair<QString, QLabel*>> labels_;
    KeloTextField* mobileInput_ = nullptr;
    KeloTextField* codeInput_ = nullptr;
    KeloTextField* nameInput_ = nullptr;
    KeloTapArea* sendCode_ = nullptr;
    QLabel* sendCodeText_ = nullptr;
    KeloTapArea* levelRow_ = nullptr;
    KeloTapArea* genderRow_ = nullptr;
    KeloTapArea* birthdayRow_ = nullptr;
    QLabel* levelValue_ = nullptr;
    QLabel* genderValue_ = nullptr;
    QLabel* birthdayValue_ = nullptr;
    KeloButton* add_ = nullptr;
    KeloButton* cancel_ = nullptr;
};

}  // namespace kelo
