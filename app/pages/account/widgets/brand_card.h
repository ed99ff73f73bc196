#pragma once
// The brand and store choice after a sign-in: BrandChooseCard lists the
// account's brands page by page, StoreChooseCard the chosen brand's stores
// and ends the sign-in (widgets/store_entry.h); both are built from rows of
// BrandOrStoreItem.
#include "pages/account/account_notifier.h"

#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_tap_area.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace kelo {

class AccountLink;
class KeloButton;
class KeloImage;
class KeloListview;

// One tappable 384 × 70 row: picture, name (two lines at most) and, for a
// brand, the right arrow. Selected when its id is the chosen one.
class BrandOrStoreItem : public KeloTapArea {
    Q_OBJECT
public:
    BrandOrStoreItem(AccountNotifier* state, const BrandOrStoreListItem& item, const QString& kind,
                     QWidget* parent = nullptr);
    bool isSelected() const;
    // The same brand or store read again: its name and picture as they are now.
    void show(const BrandOrStoreListItem& item);
    KeloImage* picture() const { return picture_; }
    const BrandOrStoreListItem& item() const { return item_; }
    QStringList nameLines() const { return lines_; }
    QSize sizeHint() const override { return {384, 70}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void onTap() override;

private:
    QPointer<AccountNotifier> state_;
    BrandOrStoreListItem item_;
    QString kind_;
    KeloImage* picture_;
    QStringList lines_;
    int nameWidth_ = 0;
};

// A list of rows 16 apart, built as they show, that asks for more near its
// end and runs `onPull` when pulled down at its top.
class BrandOrStoreList : public QWidget {
    Q_OBJECT
public:
    BrandOrStoreList(AccountNotifier* state, const QString& kind, KeloPullRefresh::Refresh onPull,
                     QWidget* parent = nullptr);
    KeloListview* list() const { return list_; }
    KeloPullRefresh* refresher() const { return refresher_; }
    // The rows changed: shows them, keeping the row of every id that stays.
    void refresh();
    int rowCount() const;

signals:
    void loadMore();

private:
    const QList<BrandOrStoreListItem>& rows() const;

    QPointer<AccountNotifier> state_;
    QString kind_;
    KeloListview* list_;
    KeloPullRefresh* refresher_;
    QWidget* empty_;
    QStackedLayout* stack_;
    qint64 firstShownId_ = 0;
};

class BrandChooseCard : public QWidget {
    Q_OBJECT
public:
    explicit BrandChooseCard(AccountNotifier* state, QWidget* parent = nullptr);
    BrandOrStoreList* list() const { return list_; }
    AccountLink* signOutLink() const { return signOut_; }

private:
    QPointer<AccountNotifier> state_;
    BrandOrStoreList* list_;
    AccountLink* signOut_;
};

class StoreChooseCard : public QWidget {
    Q_OBJECT
public:
    explicit StoreChooseCard(AccountNotifier* state, QWidget* parent = nullptr);
    BrandOrStoreList* list() const { return list_; }
    KeloButton* loginButton() const { return login_; }
    AccountLink* backLink() const { return back_; }
    AccountLink* signOutLink() const { return signOut_; }

    // "立即登录": the chosen store's sign-in, or the toast that asks for one.
    void loginToMenu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void autoChooseSingleStore();

    QPointer<AccountNotifier> state_;
    BrandOrStoreList* list_;
    KeloButton* login_;
    AccountLink* back_;
    AccountLink* signOut_;
};

// "退出登录" of both cards: the saved sign-in is removed and the sign-in card shows.
void accountSignOut(const QWidget* from, AccountNotifier* state);

}  // namespace kelo
