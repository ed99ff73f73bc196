/*
 * Shows brands or stores as a list of rows and turns a tap on one into a choice in the shared
 * AccountNotifier. Taps, pulls and the list's end call the notifier; its changed signal then makes
 * the list read the rows again and the rows repaint their selection. Each row keeps a copy of its
 * item, which the list renews through show(). The store card goes one step further and enters the
 * chosen store, from its button or by itself when there is a single one.
 */
#include "pages/account/widgets/brand_card.h"

#include "i18n/translations.h"
#include "pages/account/session/account_session.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/store_entry.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kBrandRowWidth = 384;
constexpr int kBrandRowHeight = 70;
constexpr int kBrandRowGap = 16;
constexpr int kBrandRowRadius = 8;
constexpr int kBrandRowPicture = 44;
// The name starts 16 + 44 + 12 = 72 pixels from the left: margin, picture, gap.
constexpr int kBrandRowNameLeft = 16 + kBrandRowPicture + 12;
constexpr int kBrandRowArrow = 20;
constexpr auto kBrandDefaultPicture = "assets/images/common/default.brandavatar.png";
constexpr auto kStorePicture = "assets/images/common/default_store.png";

// A kind other than AccountCard::brand is treated as a store by the rows and lists below.
bool isBrandKind(const QString& kind) { return kind == QLatin1String(AccountCard::brand); }

// A row and the gap under it, as the list builds it.
QWidget* brandRowCell(AccountNotifier* state, const BrandOrStoreListItem& item, const QString& kind) {
    auto* cell = new QWidget;
    // 70 + 16 = 86 pixels, which has to equal the list's itemExtent. The row covers only the upper
    // 70, so a tap in the gap doesn't choose it.
    cell->setFixedSize(kBrandRowWidth, kBrandRowHeight + kBrandRowGap);
    auto* row = new BrandOrStoreItem(state, item, kind, cell);
    row->setObjectName(QStringLiteral("row_%1").arg(item.id));
    row->setGeometry(0, 0, kBrandRowWidth, kBrandRowHeight);
    return cell;
}

// Lays out `card` and hands the two labels back through `heading`, still without text: the cards
// fill them in bindTexts().
QVBoxLayout* brandCardColumn(QWidget* card, AccountHeading* heading) {
    QVBoxLayout* layout = accountColumn(card, kBrandRowWidth, 80, 32);
    *heading = addAccountHeading(layout);
    layout->addSpacing(32);
    return layout;
}

}  // namespace

// Clearing the sign-in is called before the switch to the login card. A null `state` does nothing,
// which covers a card whose QPointer has lost its notifier.
void accountSignOut(const QWidget* from, AccountNotifier* state) {
    if (!state) return;
    accountClearSignIn(accountSessionHooks(from), state->prefs());
    state->cardKeySwitch(QString::fromLatin1(AccountCard::login));
}

// ---- BrandOrStoreItem

BrandOrStoreItem::BrandOrStoreItem(AccountNotifier* state, const BrandOrStoreListItem& item, const QString& kind,
                                   QWidget* parent)
    : KeloTapArea(parent), state_(state), item_(item), kind_(kind) {
    setFixedSize(kBrandRowWidth, kBrandRowHeight);
    setCursor(Qt::PointingHandCursor);
    const bool brand = isBrandKind(kind);
    // A brand shows its own logo, a store the one bundled picture. The radius of half the side, 22
    // of 44, makes the picture round.
    picture_ = new KeloImage({.thumb = brand ? item.logo : std::optional<QString>(QString::fromLatin1(kStorePicture)),
                              .defaultImg = QString::fromLatin1(kBrandDefaultPicture),
                              .width = kBrandRowPicture,
                              .height = kBrandRowPicture,
                              .radius = kBrandRowPicture / 2.0,
                              .fit = KeloBoxFit::cover},
                             this);
    picture_->move(16, (kBrandRowHeight - kBrandRowPicture) / 2);
    // A store's name gets 384 - 72 - 16 = 296 pixels; a brand's gives up 20 + 8 more to the arrow
    // and gets 268.
    const int nameWidth = kBrandRowWidth - kBrandRowNameLeft - 16 - (brand ? kBrandRowArrow + 8 : 0);
    // Wrapped once and kept, so painting needs no new measuring. The font has to be the one
    // paintEvent() draws with, or the lines no longer fit the width.
    lines_ = keloWrapLines(KeloTheme::font(20), item.name, nameWidth, 2);
    nameWidth_ = nameWidth;
    if (brand) {
        auto* arrow = new KeloIconView(KeloIcon::arrowRight, kBrandRowArrow, KeloColor::secondaryText, this);
        arrow->setGeometry(kBrandRowWidth - 16 - kBrandRowArrow, (kBrandRowHeight - kBrandRowArrow) / 2,
                           kBrandRowArrow, kBrandRowArrow);
    }
    // The choice lives in the notifier, so both the row that gains the selection and the one that
    // loses it learn of it by repainting here.
    if (state) connect(state, &Notifier::changed, this, qOverload<>(&QWidget::update));
}

void BrandOrStoreItem::show(const BrandOrStoreListItem& item) {
    // The comparisons need the old item, so item_ is replaced after them. An unchanged name or
    // logo is left alone, which spares wrapping the text and setting the picture again.
    if (item.name != item_.name) lines_ = keloWrapLines(KeloTheme::font(20), item.name, nameWidth_, 2);
    if (isBrandKind(kind_) && item.logo != item_.logo) picture_->setThumb(item.logo);
    item_ = item;
    update();
}

bool BrandOrStoreItem::isSelected() const {
    if (!state_) return false;
    // brandId() and storeId() are separate ids, so `kind_` decides which one the item is compared
    // with.
    return item_.id == (isBrandKind(kind_) ? state_->brandId() : state_->storeId());
}

void BrandOrStoreItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    p.setPen(QPen(selected ? KeloColor::accent : KeloColor::fieldBorder, 1));
    p.setBrush(selected ? KeloColor::accentLight : KeloColor::white);
    // The half-pixel inset centres the 1-pixel pen on the edge pixels, so the antialiased border
    // stays sharp and isn't cut off by the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBrandRowRadius, kBrandRowRadius);
    const QFont font = KeloTheme::font(20);
    p.setFont(font);
    p.setPen(KeloColor::text);
    const int lineHeight = QFontMetrics(font).height();
    int y = (height() - lineHeight * int(lines_.size())) / 2;
    for (const QString& line : lines_) {
        p.drawText(QRect(kBrandRowNameLeft, y, width() - kBrandRowNameLeft, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += lineHeight;
    }
}

void BrandOrStoreItem::onTap() {
    // The row doesn't mark itself as selected; isSelected() reads the choice back from the
    // notifier.
    if (state_) state_->brandOrStoreChoose(kind_, item_);
}

// ---- BrandOrStoreList

BrandOrStoreList::BrandOrStoreList(AccountNotifier* state, const QString& kind, KeloPullRefresh::Refresh onPull,
                                   QWidget* parent)
    : QWidget(parent), state_(state), kind_(kind) {
    stack_ = new QStackedLayout(this);
    // Rows are keyed by id: a list read again keeps the row of every brand or
    // store that stays (a press on it goes on) and shows its new data.
    list_ = new KeloListview({.itemCount = int(rows().size()),
                              .itemBuilder = [this](int i) -> QWidget* { return brandRowCell(state_, rows().value(i), kind_); },
                              .itemExtent = kBrandRowHeight + kBrandRowGap,
                              .itemKey = [this](int i) { return QString::number(rows().value(i).id); },
                              .itemUpdater =
                                  [this](QWidget* cell, int i) {
                                      // The row sits inside the cell that brandRowCell() made, so
                                      // it is looked up there. value(i) gives a default item
                                      // instead of failing if the index is past the end.
                                      if (auto* row = cell->findChild<BrandOrStoreItem*>()) row->show(rows().value(i));
                                  }},
                             this);
    list_->setFrameShape(QFrame::NoFrame);
    refresher_ = new KeloPullRefresh(list_, std::move(onPull));
    empty_ = new KeloNoData({}, this);
    stack_->addWidget(list_);
    stack_->addWidget(empty_);
    // Passed on as the list's own signal, because the next page of brands and that of stores are
    // fetched by different calls; each card connects its own.
    connect(list_, &KeloListview::loadMore, this, &BrandOrStoreList::loadMore);
    // The notifier may hold rows already, so the choice between list and empty view is made now
    // instead of at the next change.
    refresh();
}

const QList<BrandOrStoreListItem>& BrandOrStoreList::rows() const {
    // The function returns a reference, so the empty answer for a gone notifier must outlive the
    // call.
    static const QList<BrandOrStoreListItem> none;
    if (!state_) return none;
    return isBrandKind(kind_) ? state_->brandList() : state_->storeList();
}

int BrandOrStoreList::rowCount() const { return int(rows().size()); }

// Say 20 rows starting with id 5 are shown: 40 rows starting with 5 only raise the count, while 10
// rows, or any number starting with id 9, go through updateItems().
void BrandOrStoreList::refresh() {
    const int n = rowCount();
    const qint64 first = n > 0 ? rows().first().id : 0;
    // A list loaded afresh (shorter, or another first row) keeps the rows
    // of the ids that stay and shows their new data; a next page only adds
    // rows, and an answer that changed no row leaves them as they are.
    if (n < list_->spec().itemCount || first != firstShownId_) list_->updateItems(n);
    else list_->setItemCount(n);
    // Stored after the comparison above, ready for the next refresh.
    firstShownId_ = first;
    stack_->setCurrentWidget(n > 0 ? static_cast<QWidget*>(list_) : empty_);
}

// ---- BrandChooseCard

BrandChooseCard::BrandChooseCard(AccountNotifier* state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("BrandChooseCard"));
    AccountHeading heading{};
    QVBoxLayout* column = brandCardColumn(this, &heading);
    // Pulling the list down loads it again from its first page.
    list_ = new BrandOrStoreList(state, QString::fromLatin1(AccountCard::brand),
                                 [state = QPointer<AccountNotifier>(state)] {
                                     // The QPointer turns null when the notifier is destroyed; the
                                     // pull then gets a finished `false` instead of a call on a
                                     // dead object.
                                     return state ? state->brandListGet(true) : Future<bool>::ready(false);
                                 },
                                 this);
    column->addWidget(list_, 1);
    column->addSpacing(16);
    signOut_ = new AccountLink(QString(), 16, this);
    signOut_->setObjectName(QStringLiteral("signOutLink"));
    column->addWidget(signOut_, 0, Qt::AlignHCenter);

    // With the notifier as context the connection ends when it is destroyed, so the lambda's plain
    // pointer isn't used after that.
    connect(list_, &BrandOrStoreList::loadMore, state, [state] { state->brandListGet(); });
    connect(signOut_, &KeloTapArea::tapped, this, [this] { accountSignOut(this, state_); });
    connect(state, &Notifier::changed, list_, &BrandOrStoreList::refresh);
    // `heading` is copied into the callback: the struct ends with the constructor, while the
    // labels it points to live on in the card.
    bindTexts(this, [this, heading](const Translations& tr) {
        heading.title->setText(tr.account.login.chooseBrand);
        heading.subtitle->setText(tr.account.login.chooseBrandStore);
        signOut_->setText(tr.account.login.logout);
    });
}

// ---- StoreChooseCard

StoreChooseCard::StoreChooseCard(AccountNotifier* state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("StoreChooseCard"));
    AccountHeading heading{};
    QVBoxLayout* column = brandCardColumn(this, &heading);
    // Pulling the list down loads the brand's stores again; its end loads the next page.
    list_ = new BrandOrStoreList(state, QString::fromLatin1(AccountCard::store),
                                 [state = QPointer<AccountNotifier>(state)] {
                                     // brandId() is read at the moment of the pull, so a brand
                                     // chosen after the card was built is the one whose stores
                                     // load.
                                     return state ? state->storeListGet(state->brandId()) : Future<bool>::ready(false);
                                 },
                                 this);
    column->addWidget(list_, 1);
    column->addSpacing(16);
    login_ = new KeloButton({.type = KeloButtonType::primary, .size = {kBrandRowWidth, 70}, .fontSize = 20, .radius = 8},
                            this);
    login_->setObjectName(QStringLiteral("loginButton"));
    column->addWidget(login_);
    column->addSpacing(16);
    auto* links = new QHBoxLayout;
    back_ = new AccountLink(QString(), 16, this);
    back_->setObjectName(QStringLiteral("backLink"));
    signOut_ = new AccountLink(QString(), 16, this);
    signOut_->setObjectName(QStringLiteral("signOutLink"));
    links->addWidget(back_);
    links->addStretch(1);
    links->addWidget(signOut_);
    column->addLayout(links);

    connect(login_, &KeloTapArea::tapped, this, &StoreChooseCard::loginToMenu);
    connect(back_, &KeloTapArea::tapped, state,
            [state] { state->cardKeySwitch(QString::fromLatin1(AccountCard::brand)); });
    connect(signOut_, &KeloTapArea::tapped, this, [this] { accountSignOut(this, state_); });
    connect(list_, &BrandOrStoreList::loadMore, state, [state] { state->storeListMore(); });
    connect(state, &Notifier::changed, list_, &BrandOrStoreList::refresh);
    // The stores can arrive while the card is already showing; showEvent() covers the opposite
    // order.
    connect(state, &Notifier::changed, this, &StoreChooseCard::autoChooseSingleStore);
    bindTexts(this, [this, heading](const Translations& tr) {
        heading.title->setText(tr.account.login.chooseStore);
        heading.subtitle->setText(tr.account.login.chooseBrandStore);
        login_->setText(tr.account.login.loginNow);
        back_->setText(tr.account.login.backChooseBrand);
        signOut_->setText(tr.account.login.logout);
    });
}

void StoreChooseCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // If the stores were loaded before the card appeared, no further change may come to trigger
    // the choice.
    autoChooseSingleStore();
}

void StoreChooseCard::autoChooseSingleStore() {
    // With a single store the cashier has nothing to choose: it is chosen and
    // signed in to, once per loaded list (a cancelled conflict alert must not
    // come back with every rebuild).
    if (!state_ || !isVisible() || state_->cardKey() != QLatin1String(AccountCard::store)) return;
    // Asked only after the visibility and card checks, so a hidden card doesn't use up the one
    // claim a loaded list has.
    if (!state_->claimSingleStore()) return;
    // loginToMenu() looks at storeId(), so the store has to be chosen before it is called.
    state_->brandOrStoreChoose(QString::fromLatin1(AccountCard::store), state_->storeList().first());
    loginToMenu();
}

void StoreChooseCard::loginToMenu() {
    if (!state_) return;
    // Ids count from 1 here: 0 means that no store is chosen and brings the toast, 1 goes on to
    // enterStore().
    if (state_->storeId() < 1) {
        KeloNavigator::showToast(this, t().feedback.selectStore);
        return;
    }
    enterStore(this, state_, StoreEntryFrom::login);
}

}  // namespace kelo

#include "moc_brand_card.cpp"
