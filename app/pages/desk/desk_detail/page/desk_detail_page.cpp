/*
 * Shows one table's order: a header kept for the page's life and, below it, one of two forms
 * chosen by the order's state. The first showing registers the page with the push updater, queues
 * the load and, after a short tail, swaps the loading view for the scaffold. From then on, changes
 * of the order or of the table in service are gathered into one queued rebuild, which refreshes
 * the widgets in place. A form is made when first needed and hidden while the other shows. A
 * change of language takes a path of its own that rewrites texts and keeps the widgets.
 */
#include "pages/desk/desk_detail/page/desk_detail_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_info/customer_remark_dialog.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_cost_time.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/page/desk_detail_actions.h"
#include "pages/desk/desk_detail/page/desk_detail_parts.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The right column's margins of 12 on each side leave 336 of these 360, which is the width given
// to the member card.
constexpr int kSideWidth = 360;

}  // namespace

// The header stays for the page's life: a load only rewrites its texts, and
// the member card in it follows the sale's member by itself.
class DeskDetailHeader : public QWidget {
public:
    // `page` is not taken as the Qt parent: the layout the header is added to gives it one. It is
    // the widget that Back pops and the table actions work on.
    DeskDetailHeader(ProviderScope& scope, QWidget* page);
    // Reads the order and the table in service anew and rewrites each text that depends on them;
    // safe to repeat, as it adds no widgets.
    void refresh();
    // The texts that no load changes, in the language of now.
    void retext();

private:
    // Clears itself when the scope is destroyed; refresh() then leaves the texts as they are.
    QPointer<ProviderScope> scope_;
    QLabel* back_ = nullptr;
    KeloButton* operations_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* opened_ = nullptr;
    // Filled in the order all, ordered, refunded. refresh() writes to it by index, so both places
    // must keep the same order.
    QList<QLabel*> counts_;
};

// Labels that show the order are made empty and filled by the refresh() at the end, so first build
// and later loads share one way of setting them.
DeskDetailHeader::DeskDetailHeader(ProviderScope& scope, QWidget* page) : scope_(&scope) {
    const auto& tx = t().desk.detail;
    QWidget* box = this;
    box->setObjectName(u"deskDetailHeader"_s);
    // A plain QWidget subclass paints a style sheet's background only with this attribute. The
    // selector by object name keeps the white from spreading to the child widgets.
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(u"#deskDetailHeader { background: #FFFFFF; }"_s);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(0);

    auto* left = new QWidget(box);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    // Title bar: Back, the table's full name, its status.
    auto* title = new QWidget(left);
    title->setFixedHeight(60);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(12, 0, 16, 0);
    auto* back = new KeloTapArea(title);
    back->setObjectName(u"deskDetailBack"_s);
    back->setMinimumSize(88, 48);
    auto* backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->setSpacing(4);
    auto* chevron = new QLabel(KeloIcon::chevronLeft.text(), back);
    chevron->setFont(keloIconFont(20));
    backRow->addWidget(chevron);
    back_ = keloLabel(tx.header.back, 16, 400, KeloColor::text, back);
    backRow->addWidget(back_);
    backRow->addStretch(1);
    QPointer<ProviderScope> scopeRef(&scope);
    QObject::connect(back, &KeloTapArea::tapped, page, [page, scopeRef] {
        if (!scopeRef) return;
        // Taken before the calls below; the pop hands it to whoever opened this page as the
        // route's result.
        const qint64 state = scopeRef->read(deskDetailRepositoryProvider)->state().state;
        // Started and not waited for, so Back closes the page at once while the panel's tables
        // load.
        if (DeskPanelDeskLs* desks = scopeRef->peek(deskPanelDeskLsProvider)) (void)desks->fetch();
        if (DeskStatusUpdater* updater = scopeRef->read(deskStatusUpdater))
            updater->registerPage(updater->pageContext, u"/desk/panel"_s);
        KeloNavigator::pop(page, state);
    });
    titleRow->addWidget(back);
    auto* name = keloLabel(QString(), 18, 600, KeloColor::text, title);
    name_ = name;
    name->setObjectName(u"deskDetailName"_s);
    name->setAlignment(Qt::AlignCenter);
    // The name takes all spare width between Back and the status, which are each at least 88 wide,
    // so it stays close to the middle whatever the status says.
    titleRow->addWidget(name, 1);
    auto* status = keloLabel(QString(), 16, 600, KeloColor::text, title);
    status_ = status;
    status->setObjectName(u"deskDetailStatus"_s);
    status->setMinimumWidth(88);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(status);
    leftColumn->addWidget(title);

    // Overview: opening time and elapsed, then the three counts.
    auto* overview = new QWidget(left);
    overview->setFixedHeight(64);
    auto* overviewRow = new QHBoxLayout(overview);
    overviewRow->setContentsMargins(16, 0, 16, 0);
    overviewRow->setSpacing(32);
    auto* opened = keloLabel(QString(), 14, 400, KeloColor::secondaryText, overview);
    opened_ = opened;
    opened->setObjectName(u"deskDetailOpenTime"_s);
    overviewRow->addWidget(opened, 1);
    // These names stand in the order of the rows in refresh(); a new count has to be added at the
    // same position in both.
    for (const QString& objectName : {u"deskDetailAllGoods"_s, u"deskDetailOrderedGoods"_s, u"deskDetailRefundedGoods"_s}) {
        auto* l = new QLabel(overview);
        l->setObjectName(objectName);
        // refresh() wraps each number in a coloured span, so the text is set to be read as markup
        // and not left to Qt's detection.
        l->setTextFormat(Qt::RichText);
        l->setFont(KeloTheme::font(16, 600));
        overviewRow->addWidget(l);
        counts_ << l;
    }
    leftColumn->addWidget(overview);
    row->addWidget(left, 1);

    // Right: party size and table actions, then the member card.
    auto* right = new QWidget(box);
    right->setFixedWidth(kSideWidth);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(12, 4, 12, 8);
    rightColumn->setSpacing(4);
    auto* operators = new QWidget(right);
    operators->setFixedHeight(50);
    auto* operatorRow = new QHBoxLayout(operators);
    operatorRow->setContentsMargins(0, 0, 0, 0);
    operatorRow->setSpacing(8);
    operatorRow->addWidget(new DeskDiningNumEditor(QSize(164, 40), {}, operators));
    operations_ = deskOperationMenuButton(page, operators);
    operatorRow->addWidget(operations_);
    operatorRow->addStretch(1);
    rightColumn->addWidget(operators);
    QPointer<QWidget> pageRef(page);
    // The scaffold holding the member drawer is inside the page: found from the card's column.
    QPointer<QWidget> column(right);
    // The card follows the sale's member and shows its strategy rows.
    auto* card = new MemberInfoCard(
        {.width = 336, .from = MemberDrawerFrom::right,
         .openDrawer = [column](MemberDrawerFrom) {
             if (KeloScaffold* s = column ? KeloScaffold::of(column) : nullptr) s->openEndDrawer();
         },
         .fromPath = QString::fromLatin1(kDeskDetailRoute),
         .onMemberCardBought = [scopeRef] {
             // An id of 0 or less means no table in service, and then there is nothing to link.
             // The member is read from the sale when the card is bought, not when this header was
             // built.
             if (!scopeRef || scopeRef->read(deskInServiceProvider)->state().id <= 0) return;
             (void)scopeRef->read(deskDetailRepositoryProvider)
                 ->deskAndMemberLink(scopeRef->read(checkStandNotifierRiver)->selectedMemberInfo.id);
         },
         .onRemark = [pageRef](qint64 id) {
             if (pageRef) showCustomerOperationRemarkDialog(pageRef, id);
         },
         .followHolder = true,
         .showStrategy = true,
         .strategyScene = CustomerStrategyScene::deskDetail},
        right);
    card->setObjectName(u"deskDetailMemberCard"_s);
    rightColumn->addWidget(card);
    row->addWidget(right);
    refresh();
}

void DeskDetailHeader::retext() {
    back_->setText(t().desk.detail.header.back);
    // The entry as it is built now: its caption and the width that holds it.
    QWidget twin;
    // The button is built under a throwaway parent and destroyed with it when the function
    // returns. Only its caption and size are taken over, so the button on screen keeps its place
    // and its connections.
    KeloButton* fresh = deskOperationMenuButton(&twin, &twin);
    // Starts from the spec of the button in use, so whatever is not overwritten here stays as it
    // was.
    KeloButtonSpec spec = operations_->spec();
    spec.text = fresh->spec().text;
    spec.size = fresh->spec().size;
    operations_->setSpec(spec);
    // The status, the opening line and the captions of the counts are translated too, and
    // refresh() is what sets them.
    refresh();
}

void DeskDetailHeader::refresh() {
    if (!scope_) return;
    const DeskOrderDetail& order = scope_->read(deskDetailRepositoryProvider)->state();
    const AssistantDeskItem& desk = scope_->read(deskInServiceProvider)->state();
    const auto& tx = t().desk.detail;
    name_->setText(deskDetailFullNameText(t(), desk.name, desk.title, desk.floorName));
    status_->setText(deskDetailStatusText(t(), order.state));
    // Works on a copy of the label's palette and changes only WindowText, the role a QLabel draws
    // its text with, so its other colours stay.
    QPalette pal = status_->palette();
    pal.setColor(QPalette::WindowText, deskStatusColor(order.state));
    status_->setPalette(pal);
    // A pay time of fewer than 7 characters counts as not paid: an empty one gives no value, while
    // a full 19-character date and time is passed on.
    const std::optional<QString> payTime = order.payTime.size() >= 7 ? std::optional<QString>(order.payTime) : std::nullopt;
    opened_->setText(tx.header.openTimeAndElapsed(order.createTime,
                                                  deskCostTimeGet(order.createTime, payTime, kelo::Clock::now())));
    // Row i belongs to counts_[i], so the order here must match the order in which the constructor
    // made the labels.
    const struct {
        QString label;
        qint64 n;
        QColor colour;
    } counts[] = {{tx.header.allGoods, order.allGoodsNum, KeloColor::text},
                  {tx.header.orderedGoods, order.orderGoodsNum, QColor(0x00, 0xA8, 0x70)},
                  {tx.header.refundedGoods, order.refundGoodsNum, KeloColor::danger}};
    // The caption is escaped because the label reads markup: a "<" in a translation would
    // otherwise start a tag. The first arg() call fills the caption and the colour together and
    // leaves %3 for the number.
    for (int i = 0; i < 3; ++i)
        counts_[i]->setText(u"%1: <span style=\"color:%2\">%3</span>"_s.arg(counts[i].label.toHtmlEscaped(), counts[i].colour.name()).arg(counts[i].n));
}

namespace {

// The big Order button of a table opened and not yet ordered.
QWidget* orderButtonBody(QWidget* page) {
    // Made without a parent; the layout it is added to gives it one.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // With its equal at the end, this stretch keeps the button in the vertical middle at any
    // height.
    column->addStretch(1);
    auto* order = new KeloButton({.type = KeloButtonType::primary, .text = t().desk.detail.operator_.addOrder,
                                  .size = {300, 90}, .fontSize = 24, .fillColor = QColor(0x00, 0xA8, 0x70)},
                                 body);
    order->setObjectName(u"deskDetailAddOrder"_s);
    auto* icon = new QLabel(KeloIcon::order1.text());
    icon->setFont(keloIconFont(28));
    icon->setStyleSheet(u"color: white; background: transparent;"_s);
    order->setPrefix(icon);
    QPointer<QWidget> pageRef(page);
    QObject::connect(order, &KeloTapArea::tapped, page, [pageRef] {
        if (pageRef) deskToAddDish(pageRef);
    });
    column->addWidget(order, 0, Qt::AlignCenter);
    column->addStretch(1);
    return body;
}

}  // namespace

// Only puts up the loading view. The scope is looked up from the widget itself, so that waits for
// start(), when the page is being shown and has its place in the widget tree.
DeskDetailPage::DeskDetailPage(qint64 deskId, QWidget* parent) : QWidget(parent), deskId_(deskId) {
    setObjectName(u"deskDetailPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    loadingView_ = new KeloPageLoading({}, this);
    loadingView_->setObjectName(u"deskDetailLoading"_s);
    column->addWidget(loadingView_);
}

// A page that was never shown has not looked up a scope and has nothing to drop.
DeskDetailPage::~DeskDetailPage() {
    // The next discount page starts from a cart of its own.
    if (scope_) scope_->invalidate(deskOrderCartLsRepoProvider);
}

void DeskDetailPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event after each hide as well, so the flag makes sure that the load and the
    // connections are set up once.
    if (!started_) return start();
    // Shown again as the page over it closes (the menu a new table opened
    // over it, whose Order ends on this screen): the store's pushes about the
    // table are this screen's again, not the closed page's.
    if (scope_) deskDetailRegister(this);
}

void DeskDetailPage::start() {
    // Set before the scope is looked up, so a page that finds none is not started again by its
    // next showing.
    started_ = true;
    scope_ = ProviderScope::of(this);
    if (!scope_) scope_ = ProviderScope::root();
    if (!scope_) return;
    deskDetailRegister(this);
    QPointer<DeskDetailPage> self(this);
    // Queued, so the load starts from the event loop once the show event is done. The desk's id is
    // set on the holder first, because the fetch is not given one.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->scope_) return;
            DeskDetailRepository* detail = self->scope_->read(deskDetailRepositoryProvider);
            detail->deskId = self->deskId_;
            detail->fetch({.fetchServiceFee = true}).then(self.data(), [self](bool) {
                // The answer of the load is not looked at: either way the loading view goes and
                // the page is built from what the holder has. Until the tail ends loading_ stays
                // true, so changes raised by the load do not build the page early.
                QTimer::singleShot(kLoadingTailMs, self.data(), [self] {
                    if (!self) return;
                    self->loading_ = false;
                    self->rebuild();
                });
            });
        },
        Qt::QueuedConnection);
    // A load changes the order and the table in service (and maybe the
    // member) one after another: the screen is built once for all of them.
    auto changed = [this] {
        // If the order, the table and the order again change before the event loop runs, the first
        // change queues a rebuild and the other two return here. The rebuild reads the state when
        // it runs, so it shows the last of them.
        if (loading_ || rebuildQueued_) return;
        rebuildQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            // Cleared before the rebuild, so a change raised while it runs queues another one and
            // is not lost.
            rebuildQueued_ = false;
            rebuild();
        }, Qt::QueuedConnection);
    };
    // Connected before the queued load gets to run, so none of its changes comes before the
    // connection.
    connect(scope_->read(deskDetailRepositoryProvider), &Notifier::changed, this, changed);
    connect(scope_->read(deskInServiceProvider), &Notifier::changed, this, changed);
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

void DeskDetailPage::retext() {
    // Before the first build there is no text to replace, and that build takes the language of its
    // own moment.
    if (loading_ || !header_) return;
    header_->retext();
    // Both forms made so far take the new texts: the note row and the panel
    // set theirs as on any change of the order, their parts stay.
    if (noteRow_) {
        // The note row and the opened form are made in the same branch of rebuild(), so a note row
        // means that openedForm_ is set as well.
        deskNoteAndDepositRowRefresh(noteRow_);
        // Found by the object name given in orderButtonBody(); if the two names differ, the button
        // keeps its old language.
        if (auto* order = openedForm_->findChild<KeloButton*>(u"deskDetailAddOrder"_s)) order->setText(t().desk.detail.operator_.addOrder);
    }
    if (panel_) deskOperatorPanelRetext(panel_);
    if (orderList_) deskOrderListRetext(orderList_);
}

QWidget* DeskDetailPage::header() const { return header_; }

// The first call builds the frame and later ones only refresh the header. Both then go on to
// choose, make or refresh the form for the order's state.
void DeskDetailPage::rebuild() {
    if (!scope_) return;
    ProviderScope& scope = *scope_;
    // The loading view doubles as the mark of the first build: it is deleted and nulled here, so
    // this branch runs once.
    if (loadingView_) {
        // Deleted at once and not later, so it has left the page's layout before the scaffold is
        // added and the two never share the space.
        delete loadingView_;
        loadingView_ = nullptr;
        scaffold_ = new KeloScaffold(nullptr, this);
        scaffold_->setBackgroundColor(KeloColor::white);
        // The drawer is made once with the scaffold; the member card in the header opens it by
        // looking up the scaffold from its own column.
        scaffold_->setEndDrawer(new MemberDrawer(QString::fromLatin1(kDeskDetailRoute)));
        layout()->addWidget(scaffold_);
        auto* content = new QWidget;
        content->setObjectName(u"deskDetailContent"_s);
        content->setAttribute(Qt::WA_StyledBackground, true);
        content->setStyleSheet(u"#deskDetailContent { background: #F2F5F8; }"_s);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        header_ = new DeskDetailHeader(scope, this);
        column->addWidget(header_);
        column->addSpacing(12);
        scaffold_->setBody(content);
        content_ = content;
    } else {
        header_->refresh();
    }
    // Each form of the part below the header (opened and not ordered, or
    // with an order) is made once and kept: a change of form shows the other
    // one, so a press held across it or the order list's place is not lost.
    const DeskOrderDetail& order = scope.read(deskDetailRepositoryProvider)->state();
    const bool opened = order.state == 1;
    // A reference to the member pointer, so the form made below is stored in the right member.
    // State 1 picks openedForm_; any other state, 4 for example, picks orderedForm_.
    QWidget*& form = opened ? openedForm_ : orderedForm_;
    if (!form) {
        form = new QWidget(content_);
        form->setObjectName(opened ? u"deskDetailOpenedForm"_s : u"deskDetailOrderedForm"_s);
        if (opened) {
            auto* column = new QVBoxLayout(form);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            noteRow_ = deskNoteAndDepositRow(this, false);
            column->addWidget(noteRow_);
            column->addWidget(orderButtonBody(this), 1);
        } else {
            auto* row = new QHBoxLayout(form);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            orderList_ = deskOrderList(this);
            panel_ = deskOperatorPanel(this);
            row->addWidget(orderList_, 1);
            row->addWidget(panel_);
        }
        // The cast relies on the QVBoxLayout given to the content above: a plain QLayout has no
        // addWidget() with a stretch. The stretch gives the form all height the header leaves.
        static_cast<QVBoxLayout*>(content_->layout())->addWidget(form, 1);
    } else if (opened) {
        // The form shown takes the order as it is now in place.
        deskNoteAndDepositRowRefresh(noteRow_);
    } else {
        // Reached only for a form made by an earlier call; a new one was just built from the
        // current order and needs no refresh.
        deskOrderListRefresh(orderList_);
        deskOperatorPanelRefresh(panel_);
    }
    // The other form is null until its state first occurs. It is hidden before this one is shown,
    // so the two do not share the column's height.
    if (QWidget* other = opened ? orderedForm_ : openedForm_) other->hide();
    // Needed when a kept form comes back: after hide() a widget stays hidden until it is shown
    // explicitly.
    form->show();
}

}  // namespace kelo

#include "moc_desk_detail_page.cpp"
