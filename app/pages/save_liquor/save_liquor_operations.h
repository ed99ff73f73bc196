#pragma once
// The two operations on a saved-liquor order, as pages pushed over the
// order page: Take Out (quantities per line, an optional table and remark,
// the back-end's check, then a confirmation or, where the store asks, the
// member's SMS code) and Extend (a new expiry date per line still holding
// bottles). Both work on the order page's selected order and its working
// lines; after either the detail is read again. Each page's frame holds the
// member drawer as its side drawer.
#include "pages/save_liquor/apis/save_liquor_models.h"
#include "widgets/business/keypad_dialog_layout.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace kelo {

class KeloButton;
class KeloCalendarFilter;
class KeloFormInput;
class KeloScaffold;
class KeloTextController;
class KeloTextField;
class ProviderScope;
class SaveLiquorDetailRp;
class SaveLiquorGetSetting;
class SaveLiquorOrderSaveReq;

class SaveLiquorOrderTakeout : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOrderTakeout(ProviderScope* pageScope, QWidget* parent = nullptr);
    // Its frame, whose side drawer is the member drawer.
    KeloScaffold* scaffold() const { return scaffold_; }
    KeloButton* confirmButton() const { return confirm_; }
    QWidget* selectDeskLink() const { return deskLink_; }
    // The quantity field of line `i`.
    KeloFormInput* quantityField(int i) const;
    KeloTextController* remark() const { return remark_; }
    void takeOut();

private:
    void rebuildDesk();
    void back();
    ProviderScope* scope_;
    QPointer<SaveLiquorDetailRp> detail_;
    QPointer<SaveLiquorOrderSaveReq> req_;
    QPointer<SaveLiquorGetSetting> setting_;
    KeloTextController* remark_;
    KeloScaffold* scaffold_ = nullptr;
    KeloButton* confirm_ = nullptr;
    QWidget* deskLink_ = nullptr;
    QLabel* deskText_ = nullptr;
    QList<QPointer<KeloFormInput>> quantities_;
};

class SaveLiquorOrderPostpone : public QWidget {
    Q_OBJECT
public:
    explicit SaveLiquorOrderPostpone(ProviderScope* pageScope, QWidget* parent = nullptr);
    KeloScaffold* scaffold() const { return scaffold_; }
    KeloButton* confirmButton() const { return confirm_; }
    // The date of line `i` (what the field shows).
    void pickDate(int i, const QDate& date);
    void postpone();

private:
    void back();
    QPointer<SaveLiquorDetailRp> detail_;
    KeloScaffold* scaffold_ = nullptr;
    KeloButton* confirm_ = nullptr;
    QWidget* table_ = nullptr;
    QList<QPair<int, QPointer<KeloCalendarFilter>>> dates_;  // line, its date field
};

// The SMS code of a take-out; closes with true once the take-out was done.
class SaveLiquorSmsCodeDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    SaveLiquorSmsCodeDialog(ProviderScope* pageScope, QList<SaveLiquorRecordGoods> goods, QString remark,
                            QWidget* parent = nullptr);
    ~SaveLiquorSmsCodeDialog() override;
    QString code() const { return code_; }
    QString errorText() const;
    QString prompt() const;
    QString sendText() const;
    QWidget* sendControl() const { return send_; }
    // A key of the on-screen keypad, a physical key's label.
    void changeInsert(const QString& value, bool isDelete);
    void physicalKey(const QString& label);
    void handleCodeConfirm();
    void tapSend();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void tick();
    QPointer<SaveLiquorDetailRp> detail_;
    QPointer<SaveLiquorOrderSaveReq> req_;
    QList<SaveLiquorRecordGoods> goods_;
    QString remark_;
    QString code_;
    QString error_;
    QString masked_;
    bool codeSent_ = false;
    bool sendTried_ = false;
    bool locked_ = false;
    int countdown_ = 60;
    QTimer* timer_;
    QLabel* prompt_;
    QWidget* send_;
    QLabel* sendLabel_;
    QList<QWidget*> boxes_;
    QLabel* errorLabel_;
};

}  // namespace kelo
