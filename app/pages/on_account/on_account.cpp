/*
 * Shows the on-account page: a row of tabs over either the holders' list or the collected
 * repayments, with an order detail drawer at the side. Permissions decide which tabs appear, and
 * OnAccount::rebuild swaps the content when the kind to show changes. The holders' list keeps its
 * query, its loaded rows and the store's switch as members; an answer from getPersonList updates
 * them, and showSearch and refreshGrid then draw from them. Dialogs and pushed pages report back
 * through futures, after which the list loads again from page 1.
 */
#include "pages/on_account/on_account.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/on_account/api/on_account_apis.h"
#include "pages/on_account/order/order_list.h"
#include "pages/on_account/widgets/dialog_person_editor.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tab_button_row.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// A widget with no scope, or a scope without permissions, counts as not permitted, so what depends
// on the key stays hidden.
bool onAccountPerm::has(const QWidget* w, const QString& key) {
    ProviderScope* scope = ProviderScope::of(w);
    const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
    return perms && perms->has(key);
}

// Sets the choice from code without the select's signals, so showing a value does not set off the
// handlers of a user's choice. A value that is not among the options leaves the select as it was.
void onAccountShowChoice(KeloFormSelect* select, const QList<KeloFormSelectOption>& options, const QVariant& value) {
    if (!select || select->selected().value == value) return;
    const QSignalBlocker quiet(select);
    for (int i = 0; i < options.size(); ++i)
        if (options[i].value == value) select->choose(i);
}

namespace {

constexpr int kPersonHeader = 38;
constexpr int kPersonRow = 60;

// A box with a thin grey border (the search field's).
class OnAccountSearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset puts the 1-pixel pen on the middle of the edge pixels; without it half
    // of the line would fall outside the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::controlBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// Lays the buttons out against the right edge of a table cell. The box has no parent yet, so the
// caller has to hand it on to one. The taps are tied to the owner and end with it, even if the
// buttons outlive it.
QWidget* rowButtons(const QList<QPair<KeloButton*, std::function<void()>>>& buttons, QObject* owner) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(5);
    row->addStretch(1);
    for (const auto& [b, tap] : buttons) {
        b->setParent(box);
        QObject::connect(b, &KeloTapArea::tapped, owner, tap);
        row->addWidget(b);
    }
    return box;
}

}  // namespace

// ---- The holders

OnAccountPersonList::OnAccountPersonList(QWidget* parent)
    : QWidget(parent), gridSlot_(new QVBoxLayout), grid_(this, gridSlot_) {
    // buildSearch has to run before bindTexts, because the text callback goes through showSearch,
    // which uses the widgets made there. The first load comes last, when search bar and grid slot
    // are in place.
    setObjectName(u"OnAccountPersonList"_s);
    grid_.setEndText([] { return t().onAccount.personList.endReached; });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(0);
    searchBar_ = new QWidget(this);
    searchBar_->setFixedHeight(38);
    column->addWidget(searchBar_);
    column->addSpacing(12);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background: %1;"_s.arg(KeloColor::separator.name()));
    column->addWidget(divider);
    column->addSpacing(12);
    column->addLayout(gridSlot_, 1);
    buildSearch();
    // A language switch: the search bar's texts, the grid's titles and its
    // rows' texts on the grid there is (its rows and place kept).
    bindTexts(this, [this](const Translations&) {
        showSearch();
        grid_.retitle();
        refreshGrid();
    });
    getPersonList();
}

// With a page given, loading starts there; without one it goes on at query_.page, which the last
// answer has already moved forward. A page after the first is asked for only while more_ is set,
// and one request is on its way at a time.
void OnAccountPersonList::getPersonList(std::optional<qint64> page) {
    if (page) query_.page = *page;
    if (!(more_ || query_.page == 1) || loading_) return;
    loading_ = true;
    QPointer<OnAccountPersonList> self(this);
    OnAccountApi().onAccountPersonLsGet(query_).then(this, [this](const ApiOutcome<BaseApiModelEx<OnAccountPersonLsResp>>& r) {
        loading_ = false;
        const auto* a = r.taken();
        // A failed load leaves rows_, more_ and the page number untouched, so the next call
        // without a page asks for the same page again. The grid's loading mark has to be taken off
        // here, as refreshGrid is not reached.
        if (!a) {
            if (grid_.grid()) grid_.grid()->setLoading(false);
            return;
        }
        const QList<OnAccountPersonListItem> list = a->data ? a->data->list : QList<OnAccountPersonListItem>{};
        // Read before the page number moves on below: the first page replaces the rows, a later
        // one is added to them. An answer without data counts as an empty list with the switch
        // off.
        const bool first = query_.page == 1;
        if (first) rows_ = list;
        else rows_.append(list);
        const qint64 count = a->data ? a->data->count : 0;
        // With 45 holders and 20 a page, 20 < 45 and 40 < 45 move on to pages 2 and 3; at page 3,
        // 60 < 45 is false, so more_ ends and the page number stays.
        more_ = query_.page * query_.pageSize < count;
        if (more_) query_.page += 1;
        const qint64 was = personOnAccount_;
        personOnAccount_ = a->data ? a->data->personOnAccount : 0;
        // The search bar depends on the switch but not on the rows, so it is set again just when
        // the switch changes.
        if (was != personOnAccount_) showSearch();
        refreshGrid();
    });
}

// The keywords are kept in query_, so the pages loaded by later scrolling filter by the same
// words. showSearch follows because the clear icon depends on the keywords searched for, not on
// the text being typed.
void OnAccountPersonList::search(const QString& keywords) {
    query_.keywords = keywords;
    getPersonList(1);
    showSearch();
}

void OnAccountPersonList::buildSearch() {
    // Made once: an answer (the switch from head office), a search and a
    // language switch set what it shows, so the field keeps its focus and
    // the digits typed next.
    auto* row = new QHBoxLayout(searchBar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* box = new OnAccountSearchBox(searchBar_);
    box->setFixedSize(200, 38);
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(10, 0, 8, 0);
    inner->setSpacing(6);
    auto* glyph = new KeloIconView(KeloIcon::search, 16, KeloColor::placeholder, box);
    glyph->setObjectName(u"onAccountPersonSearchIcon"_s);
    inner->addWidget(glyph);
    field_ = new KeloTextField({.keyboardType = KeloInputType::text, .textInputAction = KeloInputAction::search}, box);
    field_->setObjectName(u"onAccountPersonSearch"_s);
    connect(field_, &KeloTextField::submitted, this, [this](const QString& text) { search(text); });
    inner->addWidget(field_, 1);
    clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 16, KeloColor::placeholder, box);
    clear_->setObjectName(u"onAccountPersonClear"_s);
    // A glyph button has no size of its own in a layout: the clear icon gets a box to tap.
    clear_->setFixedSize(24, 24);
    // Setting the field's text does not change the query by itself, hence the search with empty
    // keywords after it. The reset button does the same.
    connect(clear_, &KeloTapArea::tapped, this, [this] {
        field_->controller()->setText(QString());
        search(QString());
    });
    inner->addWidget(clear_);
    row->addWidget(box);
    go_ = new KeloButton({.type = KeloButtonType::primary, .size = {80, 38}, .fontSize = 14}, searchBar_);
    go_->setObjectName(u"onAccountPersonSearchButton"_s);
    connect(go_, &KeloTapArea::tapped, this, [this] { search(field_->controller()->text()); });
    row->addWidget(go_);
    reset_ = new KeloButton({.type = KeloButtonType::outline, .size = {80, 38}, .fontSize = 14}, searchBar_);
    reset_->setObjectName(u"onAccountPersonReset"_s);
    connect(reset_, &KeloTapArea::tapped, this, [this] {
        field_->controller()->setText(QString());
        search(QString());
    });
    row->addWidget(reset_);
    // The hint takes the room while the switch is off; the gap otherwise.
    note_ = new QLabel(searchBar_);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setFont(KeloTheme::font(12));
    note_->setStyleSheet(u"color: %1;"_s.arg(KeloColor::placeholder.name()));
    row->addWidget(note_, 1);
    noteGap_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    row->addSpacerItem(noteGap_);
    // Asked once, when the bar is built: without the permission add_ stays null, which is why
    // showSearch checks it.
    if (onAccountPerm::has(this, onAccountPerm::personManage)) {
        add_ = new KeloButton({.type = KeloButtonType::primary, .size = {110, 38}, .fontSize = 14}, searchBar_);
        add_->setObjectName(u"onAccountAddPerson"_s);
        connect(add_, &KeloTapArea::tapped, this, [this] {
            // Checked at the tap as well, so the dialog depends on the switch itself and not just
            // on the button's disabled look.
            if (personOnAccount_ != 0) openAdd();
        });
        row->addWidget(add_);
    }
    showSearch();
}

// Sets all that can change in the search bar, from query_, the switch and the current language. It
// is cheap to call again and leaves the text in the field alone.
void OnAccountPersonList::showSearch() {
    const auto& tr = t().onAccount.personList;
    field_->setHintText(tr.searchPlaceholder);
    clear_->setVisible(!query_.keywords.isEmpty());
    go_->setText(tr.search);
    reset_->setText(tr.reset);
    const bool off = personOnAccount_ == 0;
    note_->setText(tr.enableHint);
    note_->setVisible(off);
    // Hint and spacer trade places as the part that stretches, which keeps the add button at the
    // right end in both cases.
    noteGap_->changeSize(0, 0, off ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Minimum);
    // A spacer's changeSize does not tell its layout, so the new policy takes effect once the
    // layout is invalidated.
    searchBar_->layout()->invalidate();
    if (add_) {
        add_->setText(tr.addPerson);
        add_->setButtonDisabled(off);
    }
}

// Builds the grid's rows anew from rows_, so the two match after each load. The "id" in a row is
// its index in rows_, not the holder's id; the buttons use it to find the record.
void OnAccountPersonList::refreshGrid() {
    ProviderScope* scope = ProviderScope::of(this);
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.size(); ++i) {
        const auto& p = rows_[i];
        rows << QVariantMap{{u"id"_s, i},
                            {u"name"_s, p.name},
                            {u"mobile"_s, p.mobile},
                            {u"remark"_s, p.remark},
                            {u"amount"_s, CurrencyFormat::formatByRef(scope, p.amount)},
                            {u"usedAmount"_s, CurrencyFormat::formatByRef(scope, p.usedAmount)},
                            {u"surplusAmount"_s, CurrencyFormat::formatByRef(scope, p.surplusAmount)},
                            {u"operate"_s, QString()}};
    }
    // The grid keeps these callbacks and may run them later, so they hold a guarded pointer and
    // check it where the list could be gone.
    QPointer<OnAccountPersonList> self(this);
    grid_.show(
        rows, false,
        [self] {
            // Read inside the builder, so each run takes its titles from the language then in use.
            const auto& tr = t().onAccount;
            auto col = [](const QString& key, qreal width, const QString& title, bool flex = false) {
                KeloTableColumn c{.key = key, .width = width, .title = title, .flex = flex};
                c.titleBuilder = [title, width] { return labelWidgetGet(title, int(width), kPersonHeader); };
                return c;
            };
            QList<KeloTableColumn> columns{col(u"name"_s, 120, tr.common.person, true),
                                           col(u"mobile"_s, 118, tr.common.mobile),
                                           col(u"remark"_s, 160, tr.common.remark),
                                           col(u"amount"_s, 110, tr.common.amount),
                                           col(u"usedAmount"_s, 110, tr.common.storeAmount),
                                           col(u"surplusAmount"_s, 130, tr.common.surplusAmount),
                                           col(u"operate"_s, 260, tr.common.operate)};
            // This title is aligned right to stand over the buttons. With all three, a cell needs
            // 80 + 60 + 80 for the buttons, 2 x 5 between them and 12 at the edge: 242 of the 260.
            columns.last().titleBuilder = [title = tr.common.operate] {
                return labelWidgetGet(title, 260, kPersonHeader, Qt::AlignRight);
            };
            columns.last().cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
                if (!self) return new QWidget;
                const int i = row.value(u"id"_s).toInt();
                const auto& trl = t().onAccount.personList;
                QList<QPair<KeloButton*, std::function<void()>>> buttons;
                auto button = [](const QString& text, int width, const QString& name) {
                    auto* b = new KeloButton({.type = KeloButtonType::outline, .text = text, .size = {width, 38}, .fontSize = 14});
                    b->setObjectName(name);
                    return b;
                };
                // value() gives an empty record for an index out of range; its used amount is 0,
                // so no repay button appears.
                const auto& person = self->rows_.value(i);
                // Repaying is offered to a holder who owes something, and to a user with the
                // permission. Viewing the details needs no permission of its own.
                if (onAccountPerm::has(self, onAccountPerm::personRepayment) && person.usedAmount > 0)
                    buttons.append({button(trl.repay, 80, u"onAccountRepay"_s), [self, i] { if (self) self->openRepay(i); }});
                if (onAccountPerm::has(self, onAccountPerm::personManage))
                    buttons.append({button(trl.edit, 60, u"onAccountEdit"_s), [self, i] { if (self) self->openEdit(i); }});
                buttons.append({button(trl.viewDetails, 80, u"onAccountViewDetails"_s),
                                [self, i] { if (self) self->openDetails(i); }});
                return rowButtons(buttons, self);
            };
            return KeloTableSpec{.columns = columns, .headerHeight = kPersonHeader, .rowHeight = kPersonRow,
                                 .hideRowDivider = false};
        },
        [self] { return self && self->more_; },
        [self] {
            if (self) self->getPersonList();
        });
    if (grid_.grid()) grid_.grid()->setObjectName(u"onAccountPersonGrid"_s);
}

// Starts from an empty request, whose id 0 marks a new holder. An invalid result leaves the list
// alone; a valid one loads it without keywords, so an old search does not filter out the new
// holder.
void OnAccountPersonList::openAdd() {
    OnAccountPersonEditReq req;
    QPointer<OnAccountPersonList> self(this);
    KeloNavigator::showDialog(this, new PersonEditorDialog(req, 0.01)).then(this, [self](const QVariant& saved) {
        if (self && saved.isValid()) self->search(QString());
    });
}

// The PIN fields are left empty in the request, which keeps the holder's PIN unless a new one is
// entered. After saving, the list loads from page 1 with its keywords kept.
void OnAccountPersonList::openEdit(int row) {
    if (row < 0 || row >= rows_.size()) return;
    // A reference into rows_, used up before the dialog's answer comes. The callback must not hold
    // it, since a load may replace the rows meanwhile.
    const auto& p = rows_[row];
    OnAccountPersonEditReq req{.amount = p.amount, .id = p.id, .mobile = p.mobile, .name = p.name,
                               .openPayPassword = p.openPayPassword, .remark = p.remark};
    QPointer<OnAccountPersonList> self(this);
    KeloNavigator::showDialog(this, new PersonEditorDialog(req, p.usedAmount)).then(this, [self](const QVariant& saved) {
        if (self && saved.isValid()) self->getPersonList(1);
    });
}

// Loads again whatever the opened page returns, because the holder's amounts may have changed
// there without a result saying so. Without a navigator nothing happens.
void OnAccountPersonList::reloadOnReturn(const QString& route, qint64 id) {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    QPointer<OnAccountPersonList> self(this);
    nav->pushNamedForResult(route, id).then(this, [self](const QVariant&) {
        if (self) self->getPersonList(1);
    });
}

// The index is checked against the present rows, and the route gets the holder's id, not the row
// number.
void OnAccountPersonList::openDetails(int row) {
    if (row >= 0 && row < rows_.size()) reloadOnReturn(u"/on_account/details"_s, rows_[row].id);
}

void OnAccountPersonList::openRepay(int row) {
    if (row >= 0 && row < rows_.size()) reloadOnReturn(u"/on_account/repayment"_s, rows_[row].id);
}

// ---- The page

OnAccount::OnAccount(QWidget* parent) : QWidget(parent) {
    setObjectName(u"OnAccount"_s);
    // Made first because the drawer and the order list are both given this same object: it is how
    // the list and the drawer share the order shown.
    detail_ = new OnAccountOrderDetailRp(0, this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new KeloTabButtonRow({.size = {124, 40}, .fontSize = 14, .fontWeight = 600}, body);
    tabs_->onTap = [this](int tab) { tapTab(OnAccountPageType(tab)); };
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(body);
    column->addWidget(stack_, 1);
    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/on_account"_s));
    scaffold_->setDrawer(new GlobalMenu);
    scaffold_->setEndDrawer(new OnAccountOrderDetailDrawer(detail_));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    // Has to be set before rebuild runs. A user without the holders' permission starts on the
    // orders; if that one is missing too, rebuild shows an empty panel.
    shown_ = onAccountPerm::has(this, onAccountPerm::personView) ? OnAccountPageType::onAccountPerson
                                                                 : OnAccountPageType::onAccountOrder;
    // A language switch sets the tabs' texts; the tab shown keeps its
    // content (a search typed, the grid's place), which takes the texts itself.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// Looks the button up by the names that rebuild gives the tabs, so the two places have to change
// together.
KeloButton* OnAccount::tabButton(OnAccountPageType tab) const {
    return tabs_->button(tab == OnAccountPageType::onAccountPerson ? u"onAccountTabPerson"_s : u"onAccountTabOrder"_s);
}

// Null while the other tab or the empty panel is shown, so callers have to check.
OnAccountPersonList* OnAccount::personList() const { return qobject_cast<OnAccountPersonList*>(content_.data()); }
OnAccountOrderList* OnAccount::orderList() const { return qobject_cast<OnAccountOrderList*>(content_.data()); }

void OnAccount::tapTab(OnAccountPageType tab) {
    shown_ = tab;
    rebuild();
}

// Sets the tabs each time but replaces the content only when its kind differs. Tapping the tab
// already shown or switching the language therefore keeps the rows loaded and the search typed.
void OnAccount::rebuild() {
    const bool person = onAccountPerm::has(this, onAccountPerm::personView);
    const bool order = onAccountPerm::has(this, onAccountPerm::orderView);
    const auto& tr = t().onAccount.tabs;
    QList<KeloTabButtonRow::Tab> tabs;
    if (person) tabs << KeloTabButtonRow::Tab{int(OnAccountPageType::onAccountPerson), tr.person, u"onAccountTabPerson"_s};
    if (order) tabs << KeloTabButtonRow::Tab{int(OnAccountPageType::onAccountOrder), tr.order, u"onAccountTabOrder"_s};
    tabs_->setTabs(tabs, int(shown_));
    const bool allowed = shown_ == OnAccountPageType::onAccountPerson ? person : order;
    // 2 stands for the empty panel of a tab that is not permitted, so neither tab's enum value may
    // be 2.
    const int kind = allowed ? int(shown_) : 2;
    if (kind == shownKind_) return;
    shownKind_ = kind;
    QWidget* next = nullptr;
    if (kind == 2) next = new QWidget(stack_);
    else if (shown_ == OnAccountPageType::onAccountPerson) next = new OnAccountPersonList(stack_);
    else next = new OnAccountOrderList(detail_, stack_);
    // content_ is switched before the transition, so personList() and orderList() already answer
    // for the new panel while the old one is being replaced. On the first run there is no old
    // panel.
    QWidget* old = content_;
    content_ = next;
    PanelTransition::replace(stack_, old, next);
}

}  // namespace kelo

#include "moc_on_account.cpp"
