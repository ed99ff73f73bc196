#pragma once
// The dialogs that change one attribute of a member: name, gender,
// birthday, level, mobile number and blacklist state. Each sends one write
// call and closes after success: name, gender, birthday, mobile and
// blacklist with 1, the level without a value. With an `onSuccess` the
// dialog awaits it (the opener reads the member again); without one the
// name, gender, birthday and level dialogs patch the customer page's member
// (CustomerInfoRp) themselves, and read its id when none was given.
//
//   openMemberEditDialog(this, MemberEditField::name, member, {}).then(this, [](DialogResult r) { ... });
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/member_lookup/member_detail_view.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloButtonGroup;
class KeloCheckbox;
class KeloDialogFooter;
class KeloFormInput;
class KeloTable;
class KeloTableModel;
class KeloTapArea;

using MemberEditSuccess = std::function<Future<bool>()>;

// The member id a dialog writes: the given one, else the page's member.
qint64 memberEditTargetId(const QWidget* context, std::optional<qint64> memberId);
// The mobile change's checks in their order; the first failing one's toast,
// or "" when the number may be sent.
QString memberMobileChangeError(const QString& newMobile, const QString& currentMobile);
// The birthday's parts when all three are numbers, else none.
QList<int> memberBirthdayParts(const QString& birthday);

class DialogNameEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogNameEdit(const QString& name, std::optional<qint64> memberId, MemberEditSuccess onSuccess,
                   QWidget* parent = nullptr);
    KeloFormInput* input() const { return input_; }
    QString nameValue() const { return nameValue_; }
    void confirm();

private:
    std::optional<qint64> memberId_;
    MemberEditSuccess onSuccess_;
    QString nameValue_;
    bool submitting_ = false;
    KeloFormInput* input_ = nullptr;
};

class DialogSexEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogSexEdit(qint64 sex, std::optional<qint64> memberId, MemberEditSuccess onSuccess, QWidget* parent = nullptr);
    KeloButtonGroup* group() const { return group_; }
    qint64 sexValue() const { return sexValue_; }
    void choose(qint64 sex);
    void confirm();

private:
    std::optional<qint64> memberId_;
    MemberEditSuccess onSuccess_;
    qint64 sexValue_;
    bool submitting_ = false;
    KeloButtonGroup* group_ = nullptr;
};

class DialogBirthdayEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogBirthdayEdit(const QString& birthday, std::optional<qint64> memberId, MemberEditSuccess onSuccess,
                       QWidget* parent = nullptr);
    QString birthdayValue() const { return birthdayValue_; }
    // The day the picker opens on: the given birthday, else today, within
    // 1 January 1900 and today.
    QDate pickerStart() const;
    void openPicker();
    void choose(const QDate& date);
    void confirm();
    KeloTapArea* box() const { return box_; }

private:
    std::optional<qint64> memberId_;
    MemberEditSuccess onSuccess_;
    QString birthdayValue_;
    QList<int> birthdayParts_;
    KeloTapArea* box_ = nullptr;
    QLabel* text_ = nullptr;
};

class DialogLevelEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogLevelEdit(QList<MemberLevelListItem> levelList, std::optional<MemberLevelListItem> currentLevel,
                    std::optional<qint64> memberId, MemberEditSuccess onSuccess, QWidget* parent = nullptr);
    qint64 selectedLevelId() const { return selectedLevelId_; }
    QList<KeloTapArea*> cards() const { return cards_; }
    void choose(const MemberLevelListItem& level);
    void confirm();

private:
    // The levels' cards, made once; a choice marks them in place.
    void buildCards();

    QList<MemberLevelListItem> levels_;
    std::optional<qint64> memberId_;
    MemberEditSuccess onSuccess_;
    qint64 selectedLevelId_ = -1;
    QString selectedLevelName_;
    QList<KeloTapArea*> cards_;
};

class DialogMobileEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogMobileEdit(qint64 memberId, const QString& mobile, MemberEditSuccess onSuccess, QWidget* parent = nullptr);
    KeloFormInput* input() const { return input_; }
    KeloTable* logTable() const { return table_; }
    void confirm();

private:
    void send();

    qint64 memberId_;
    QString mobile_;
    MemberEditSuccess onSuccess_;
    QString newMobile_;
    KeloFormInput* input_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_ = nullptr;
};

class DialogBlacklistEdit : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogBlacklistEdit(qint64 memberId, const QString& mobile, bool isBlacklisted, MemberEditSuccess onSuccess,
                        QWidget* parent = nullptr);
    KeloCheckbox* tick() const { return tick_; }
    KeloDialogFooter* footer() const { return footer_; }
    void setTicked(bool ticked);
    void submit();

private:
    void refresh();

    qint64 memberId_;
    bool isBlacklisted_;
    MemberEditSuccess onSuccess_;
    bool confirmTicked_ = false;
    bool submitting_ = false;
    bool succeeded_ = false;
    KeloCheckbox* tick_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

// Opens the dialog of `field` for `member` over `context` (the hook the
// member detail rows use).
Future<DialogResult> openMemberEditDialog(const QWidget* context, MemberEditField field,
                                          const MemberSearchModel& member, MemberEditSuccess onSuccess);
// Loads the brand's levels and opens the level dialog (a refused load toasts
// its message).
Future<DialogResult> openMemberLevelDialog(const QWidget* context, const MemberSearchModel& member,
                                           MemberEditSuccess onSuccess);

}  // namespace kelo
