/*
 * Shows the attached member in the drawer and turns taps into edits, record links and foot
 * actions. Data comes in through setMember, which stores the member and calls redraw; redraw feeds
 * the overview card, the assets panel and the basic rows from that one copy. A tap on a row comes
 * back through the tapped signal to openEdit. After a stored edit refreshMember reads the member
 * into the route's holder rather than into the view; the drawer watches that holder and calls
 * setMember again. canEdit is asked anew at each redraw and each tap, because permissions and
 * dialogs can change while the view is up.
 */
#include "pages/customer/member_lookup/member_detail_view.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "pages/customer/member_lookup/member_drawer_bar.h"
#include "pages/customer/state/customer_page_keys.h"
#include "pages/customer/state/member_holder.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {


// The key completes a row's object name: with the drawer's prefix the mobile row is
// "member-drawer-edit-mobile". Renaming a key renames the widget for whoever looks it up by name.
QString fieldKey(MemberEditField field) {
    switch (field) {
    case MemberEditField::name: return u"name"_s;
    case MemberEditField::mobile: return u"mobile"_s;
    case MemberEditField::sex: return u"sex"_s;
    case MemberEditField::birthday: return u"birthday"_s;
    case MemberEditField::registerTime: return u"registerTime"_s;
    case MemberEditField::store: return u"store"_s;
    case MemberEditField::source: return u"source"_s;
    case MemberEditField::blacklist: return u"blacklist"_s;
    }
    // Reached by no listed field. Without a default case the compiler can warn when a new field
    // has no key here.
    return {};
}

// The caller places the line with setGeometry; the parent owns it.
QFrame* detailDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: #E5E6EB;"_s);
    return line;
}

}  // namespace

// The arrows and openEdit both ask this, so a row never shows an arrow for a field that openEdit
// would turn away.
bool memberFieldEditable(MemberEditField field) {
    return field == MemberEditField::name || field == MemberEditField::mobile || field == MemberEditField::sex ||
           field == MemberEditField::birthday || field == MemberEditField::blacklist;
}

// Builds the rows once, without texts; setMember fills them. Eight fields of 60 make the widget
// 480 high. The four lists are filled in the order of kFields, so one index finds a field's row,
// label, value and arrow.
MemberBasicRows::MemberBasicRows(const MemberBasicRowsSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setFixedSize(kWidth, kRowHeight * int(kFields.size()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < kFields.size(); ++i) {
        const MemberEditField field = kFields[i];
        auto* row = new KeloTapArea(this);
        row->setObjectName(spec_.rowNamePrefix + fieldKey(field));
        row->setFixedSize(kWidth, kRowHeight);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(kRowSide, 0, kRowSide, 0);
        h->setSpacing(kRowGap);
        QLabel* label = keloLabel(QString(), 14, 600, KeloColor::text, row);
        QLabel* value = keloLabel(QString(), 14, 400, KeloColor::text, row);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedWidth(spec_.valueWidth);
        auto* arrow = new KeloIconView(KeloIcon::chevronRight, kArrowSize, KeloColor::secondaryText, row);
        // Presses on the label, value and arrow pass through to the row, which would otherwise
        // miss taps that land on its own text.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(value), static_cast<QWidget*>(arrow)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(label, 0, Qt::AlignVCenter);
        h->addStretch(1);
        h->addWidget(value, 0, Qt::AlignVCenter);
        h->addWidget(arrow, 0, Qt::AlignVCenter);
        // The divider lies along the row's foot, outside the row's layout.
        if (i + 1 < kFields.size()) detailDivider(row)->setGeometry(0, kRowHeight - 1, kWidth, 1);
        // The field is captured by value, so each row keeps reporting its own. The signal goes out
        // for read-only rows too; the receiver decides what a tap means.
        connect(row, &KeloTapArea::tapped, this, [this, field] { emit tapped(field); });
        column->addWidget(row);
        rows_ << row;
        labels_ << label;
        values_ << value;
        arrows_ << arrow;
    }
}

// Draws just the rounded panel; the rows are child widgets and paint on top of it.
void MemberBasicRows::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::softFill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

// Sets labels as well as values, so a change of language needs no more than another call with the
// same member. With an empty `arrowOn` no row has an arrow.
void MemberBasicRows::setMember(const MemberSearchModel& m, const std::function<bool(MemberEditField)>& arrowOn) {
    const auto& tx = t().customer;
    const auto& labels = tx.customerDetail.labels;
    // Titles and texts are matched to the rows by position: both lists must keep the order and the
    // length of kFields, or a value lands under another field's label.
    const QStringList titles{labels.name,         labels.mobile, labels.sex,           labels.birthday,
                             labels.registerTime, labels.store,  labels.sourceChannel, tx.blacklist.memberLabel};
    const QStringList texts{m.name,
                            m.mobile,
                            spec_.sexText ? spec_.sexText(m.sex) : memberGenderLabel(m.sex),
                            m.birthday,
                            m.createTime,
                            m.fromStoreName.isEmpty() ? spec_.emptyStore : m.fromStoreName,
                            m.fromChannelText,
                            m.joinBlacklist == 1 ? tx.blacklist.yes : tx.blacklist.no};
    for (int i = 0; i < rows_.size(); ++i) {
        labels_[i]->setText(titles[i]);
        // The value's area is what the label leaves beside the arrow (a long
        // English label such as "Blacklisted Member" leaves less); a long store
        // name or channel ends in an ellipsis inside it.
        const int room = kWidth - 2 * kRowSide - 2 * kRowGap - kArrowSize - keloTextWidth(labels_[i]->font(), titles[i]);
        // Of the row's 336, margins, gaps and arrow take 24 + 8 + 14, which leaves 290 for label
        // and value. With a value width of 156, a label 100 wide leaves 190 and the value keeps
        // 156; a label 150 wide leaves 140 and the value shrinks to it. A label wider than 290
        // gives 0, not a negative width.
        const int width = qMax(0, qMin(spec_.valueWidth, room));
        values_[i]->setFixedWidth(width);
        values_[i]->setText(keloElide(values_[i]->font(), texts[i], width));
        // Set even when nothing was shortened, because rowValue reads the whole text back from
        // here.
        values_[i]->setToolTip(texts[i]);
        arrows_[i]->setVisible(arrowOn && arrowOn(kFields[i]));
    }
}

// A field missing from kFields has index -1, for which QList::value gives null rather than
// failing.
KeloTapArea* MemberBasicRows::row(MemberEditField field) const { return rows_.value(kFields.indexOf(field)); }

QString MemberBasicRows::rowValue(MemberEditField field) const {
    const QLabel* value = values_.value(kFields.indexOf(field));
    return value ? value->toolTip() : QString();
}

// isHidden asks for the arrow's own state. isVisible would also be false while the drawer around
// it is closed.
bool MemberBasicRows::rowHasArrow(MemberEditField field) const {
    const QWidget* arrow = arrows_.value(kFields.indexOf(field));
    return arrow && !arrow->isHidden();
}

MemberDetailView::MemberDetailView(const QString& fromPath, MemberDetailActions actions, QWidget* parent)
    : QWidget(parent), fromPath_(fromPath), actions_(std::move(actions)), member_(pureMemberInfo()) {
    setObjectName(u"member-drawer-detail-left-panel"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // Made without a parent: setWidget below hands it to the scroll area, once its layout is in
    // place.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(pal);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(0);

    // Who the member is and what the member holds, as on the customer page.
    // The card is made for each member (it watches that member's analysis).
    head_ = new QVBoxLayout;
    head_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(head_);
    column->addSpacing(8);
    // The panel has no "memberJson" property yet, so the first redraw compares the member with an
    // empty text.
    assetsPanel_ = new MemberAssetsPanel({.member = member_,
                                          .scene = 1,
                                          .fromPath = fromPath_,
                                          .onRefresh = [this] { (void)refreshMember(); },
                                          .onOpenOrders = [this](CustomerOrderType type) { openRecord(type); }},
                                         content);
    assetsPanel_->setFixedWidth(kInfoWidth);
    column->addWidget(assetsPanel_);
    column->addSpacing(12);

    // The basic data.
    // The 174-wide area holds the value, the 4 of gap and the 14-wide arrow, so a long
    // label (English "Blacklisted Member") keeps its row's arrow.
    basic_ = new MemberBasicRows({.valueWidth = kValueWidth - 18, .rowNamePrefix = u"member-drawer-edit-"_s}, content);
    basic_->setObjectName(u"member-drawer-customer-info-fields"_s);
    connect(basic_, &MemberBasicRows::tapped, this, &MemberDetailView::openEdit);
    column->addWidget(basic_);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Clear, Select Customer and Details spread across the foot.
    clear_ = new KeloButton({.size = {128, 44}, .fontSize = 14}, this);
    clear_->setObjectName(u"memberClear"_s);
    select_ = new KeloButton({.type = KeloButtonType::primary, .size = {128, 44}, .fontSize = 14}, this);
    select_->setObjectName(u"memberSelectCustomer"_s);
    details_ = new KeloButton({.size = {64, 44}, .fontSize = 14, .isOutlineLight = true}, this);
    details_->setObjectName(u"memberDetails"_s);
    QWidget* bar = memberDrawerButtonBar({clear_, select_, details_}, this);
    bar->setObjectName(u"memberDetailBar"_s);
    outer->addWidget(bar);
    // Each action may be left out; calling an empty std::function would throw.
    connect(clear_, &KeloTapArea::tapped, this, [this] { if (actions_.clear) actions_.clear(); });
    connect(select_, &KeloTapArea::tapped, this, &MemberDetailView::selectCustomer);
    connect(details_, &KeloTapArea::tapped, this, [this] { if (actions_.toggleDetails) actions_.toggleDetails(); });

    // Comes last because redraw uses the panel, the rows and the foot buttons built above.
    bindTexts(this, [this](const Translations&) { redraw(); });
}

// The scope is looked up on showing, when the view sits among its final parents. If none is found,
// the next showing tries again. The flag keeps the connections single: without it, three showings
// would mean three redraws for one change.
void MemberDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The rows follow the signed-in user's permissions and the given dialogs.
    if (!watching_)
        if (ProviderScope* scope = ProviderScope::of(this)) {
            watching_ = true;
            connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &MemberDetailView::redraw);
            connect(scope->read(memberEditDialogsProvider), &Notifier::changed, this, &MemberDetailView::redraw);
        }
    redraw();
}

void MemberDetailView::setMember(const MemberSearchModel& member) {
    member_ = member;
    redraw();
}

// False without a scope. On any other route, such as "/settlement", the rows stay plain whatever
// the user's permission.
bool MemberDetailView::canEdit() const {
    if (fromPath_ != u"/checkstand/menu") return false;
    ProviderScope* scope = ProviderScope::of(this);
    return scope && scope->read(accountPermRpProvider)->has(u"CheckstandCustomer.edit"_s) &&
           bool(scope->read(memberEditDialogsProvider)->state().open);
}

KeloTapArea* MemberDetailView::row(MemberEditField field) const { return basic_->row(field); }

QString MemberDetailView::rowValue(MemberEditField field) const { return basic_->rowValue(field); }

bool MemberDetailView::rowHasArrow(MemberEditField field) const { return basic_->rowHasArrow(field); }

// Runs for a new member, language, permission or set of dialogs. The card and the panel each
// remember the member they show as JSON text and are updated when that text differs, so a mere
// language or permission change leaves their member alone.
void MemberDetailView::redraw() {
    const auto& tx = t().customer;
    const MemberSearchModel& m = member_;
    // The card stays for the view's life: another member, or the member read
    // again, is shown in it (a press on its buttons survives the answer).
    if (!overview_) {
        overview_ = new MemberOverviewCard({.member = m, .scene = 1, .fromPath = fromPath_}, this);
        overview_->setProperty("memberJson", json::toText(m));
        // The layout belongs to the scrolled content, so adding the card moves it there from the
        // view.
        head_->addWidget(overview_);
    } else if (overview_->property("memberJson").toByteArray() != json::toText(m)) {
        // Stored before setMember, so a redraw set off from within that call finds the texts equal
        // and does not repeat it.
        overview_->setProperty("memberJson", json::toText(m));
        overview_->setMember(m);
    }
    if (assetsPanel_->property("memberJson").toByteArray() != json::toText(m)) {
        assetsPanel_->setProperty("memberJson", json::toText(m));
        assetsPanel_->setMember(m);
    }
    const bool editable = canEdit();
    // Not guarded by the text comparison: labels and arrows can change while the member stays the
    // same.
    basic_->setMember(m, [editable](MemberEditField field) { return editable && memberFieldEditable(field); });
    clear_->setText(tx.memberDrawer.detail.cancelSelection);
    select_->setText(tx.memberDrawer.detail.chooseCustomer);
    details_->setText(tx.customerDetail.customer360.details);
    details_->setVisible(m.id > 0);
}

void MemberDetailView::openEdit(MemberEditField field) {
    // Rows without an arrow still report taps, and the permission may have gone since the last
    // redraw, so both conditions are checked again here. A true canEdit also means that the scope
    // read next is not null.
    if (!memberFieldEditable(field) || !canEdit()) return;
    ProviderScope* scope = ProviderScope::of(this);
    // The dialog may finish after the view is gone; the refresh then answers false instead of
    // touching it.
    QPointer<MemberDetailView> self(this);
    auto refresh = [self]() { return self ? self->refreshMember() : Future<bool>::ready(false); };
    (void)scope->read(memberEditDialogsProvider)->state().open(this, field, member_, refresh);
}

void MemberDetailView::openRecord(CustomerOrderType type) {
    // The customer page opens for this member at the asked record tab, in
    // place of every page there was (the drawer's host among them).
    if (Navigator* nav = Global::navigator(); nav && member_.id > 0)
        nav->pushNamedAndRemoveUntil(u"/customer/manage"_s, QVariant::fromValue(CustomerManageNavigation{member_, type}));
}

// The member is already attached to the holder, so choosing it means just closing the drawer.
// While a completion or cancel step runs the tap is dropped, and the drawer stays open until that
// step ends.
void MemberDetailView::selectCustomer() {
    if (actions_.busy && actions_.busy()) return;
    if (actions_.close) actions_.close();
}

// Answers true when the back-end's reply was taken. member_ is not touched here: it changes when
// the drawer passes on the holder's new member. Without a scope or a member id it answers false at
// once and sends nothing.
Future<bool> MemberDetailView::refreshMember() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || member_.id <= 0) return Future<bool>::ready(false);
    // Into the holder of the drawer's route, which the drawer redraws from.
    return MemberHolder::of(scope, fromPath_)
        .memberSearch(std::nullopt, std::nullopt, member_.id)
        .map([](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) { return r.taken() != nullptr; });
}

}  // namespace kelo

#include "moc_member_detail_view.cpp"
