/*
 * Builds the page of one holder's account and the dialog that lists the orders behind one
 * repayment. Two loads feed the page separately: the holder's answer lands in person_ and shows in
 * the labels at the top, while pages of records pass through the pager into records_ and from
 * there into the grid. The filters write their choice into the pager's params and then ask for
 * page 1, which replaces the rows. A grid row carries its position in records_, and a press on its
 * button leads back through that position to the record. The texts are set apart from the building
 * of the widgets, so a language switch rewrites them in place.
 */
#include "pages/on_account/person/details.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/on_account/on_account.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
constexpr int kDetailsHeader = 38;
constexpr int kDetailsRow = 60;
// The space kept at either side of a cell. The actions column is its button's width plus two of
// these, so the two sums that use it have to stay in step.
constexpr int kCellInset = 12;

// The actions column, at the right edge over the columns scrolled under it,
// is 110 wide; it grows only when a button's wording in this language needs
// more, so the columns before it stay in view.
int actionButtonWidth() {
    const auto& tr = t().onAccount.personDetails;
    // This has to be the font size the action button is made with, or the measured wording would
    // not match the drawn one.
    const QFont font = KeloTheme::font(14);
    // One column holds both wordings, so the wider of the two decides for the whole column.
    const int text = std::max(keloTextWidth(font, tr.orderAction), keloTextWidth(font, tr.repaymentAction));
    // With an inset of 12 the button is at least 110 - 24 = 86 wide. Wording 50 wide needs 74, so
    // 86 stands and the column is 110; wording 80 wide needs 104, and the column becomes 128.
    return std::max(110 - 2 * kCellInset, text + 2 * kCellInset);
}

QLabel* detailsLabel(const QString& text, int size, const QColor& color, int weight = 400) {
    auto* l = new QLabel(text);
    // Names and remarks pass through here, so markup typed into them shows as the characters it is
    // made of.
    l->setTextFormat(Qt::PlainText);
    l->setFont(KeloTheme::font(size, weight));
    l->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    return l;
}

// The key must be one of the keys in the row maps built below, since it ties the column to its
// value.
KeloTableColumn detailsColumn(const QString& key, qreal width, const QString& title) {
    KeloTableColumn c{.key = key, .width = width, .title = title};
    // Title and width are captured by value because the builder can run after this function has
    // returned.
    c.titleBuilder = [title, width] { return labelWidgetGet(title, int(width), kDetailsHeader); };
    return c;
}

// A card of the holder's amounts: its title and value labels, and with an
// action the value larger with the link at its right.
struct AmountCard {
    QWidget* card;
    QLabel* title;
    QLabel* value;
};
// The card comes back without a parent; the layout it is added to gives it one. A null action is
// allowed and gives the smaller, lighter value with nothing beside it.
AmountCard amountCard(QWidget* action) {
    auto* card = new QWidget;
    card->setObjectName(u"onAccountAmountCard"_s);
    // The selector names the card, so the background and the rounding do not spread to the labels
    // inside it.
    card->setStyleSheet(u"#onAccountAmountCard{background:#F7F8FA;border-radius:8px;}"_s);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedHeight(92);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    QLabel* title = detailsLabel(QString(), 14, KeloColor::secondaryText);
    column->addWidget(title);
    auto* line = new QHBoxLayout;
    QLabel* value = detailsLabel(QString(), action ? 20 : 16, KeloColor::text, action ? 600 : 400);
    line->addWidget(value, 1);
    if (action) line->addWidget(action);
    column->addLayout(line);
    return {card, title, value};
}
}  // namespace

// The same codes steer openRecord: 0 and 1 lead to the order list, the others to the dialog. A
// code outside 0 to 3 leaves the type cell blank.
QString onAccountOrderTypeText(qint64 orderType) {
    const auto& o = t().onAccount.personDetails.typeOptions;
    switch (orderType) {
    case 0: return o.onAccountConsume;
    case 1: return o.cancelOnAccount;
    case 2: return o.repayment;
    case 3: return o.cancelRepayment;
    default: return {};
    }
}

OnAccountDetails::OnAccountDetails(const QVariant& personId, QWidget* parent)
    : QWidget(parent),
      pager_(
          this, [](const OnAccountDetailsReq& r) { return OnAccountApi().onAccountDetailsGet(r); },
          [this](const std::optional<OnAccountDetailsResp>& data, bool first) { showPage(data, first); }),
      gridSlot_(new QVBoxLayout),
      grid_(this, gridSlot_) {
    // The slot's layout is made in the initializer list because grid_ takes it as an argument, so
    // gridSlot_ has to stay declared before grid_. It has no owner until it is added to the inner
    // layout further down.
    setObjectName(u"OnAccountDetails"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Passed as a function, so the wording is looked up when it is needed and follows the current
    // language.
    grid_.setEndText([] { return t().onAccount.personDetails.endReached; });
    // The range goes into the query before the filter row is built, because the calendar takes its
    // first dates from there.
    const OnAccountRange range = onAccountDefaultRange(kelo::Clock::now());
    pager_.params.time = range.time;
    pager_.params.timeSpan = range.timeSpan;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = t().onAccount.personDetails.pageTitle, .centerTitle = true,
                                         .showBack = true, .showBorder = true});
    header->setObjectName(u"onAccountDetailsHeader"_s);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(header);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(16, 12, 16, 0);
    inner->setSpacing(12);
    top_ = new QWidget(this);
    inner->addWidget(top_);
    filterRow_ = new QWidget(this);
    filterRow_->setFixedHeight(38);
    inner->addWidget(filterRow_);
    inner->addLayout(gridSlot_, 1);
    column->addLayout(inner, 1);
    // Both builders run before bindTexts, whose callback uses the labels and the filter fields
    // without a null check.
    buildTop();
    buildFilter();
    // A language switch changes more than the titles: the rows hold finished type texts and
    // amounts, so they are built again from records_. Nothing is loaded anew, and the query stays
    // as it was.
    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.onAccount.personDetails.pageTitle);
        showTop();
        retextFilter();
        grid_.retitle();
        refreshGrid(0);
    });
    // Only an id that is an integer starts the loads.
    bool isInt = false;
    // The conversion also takes text that reads as an integer, so "42" loads holder 42, while
    // "abc" or an unset value ends here with the page built and no load begun.
    const qint64 id = personId.toLongLong(&isInt);
    if (!isInt || !personId.isValid()) return;
    pager_.params.personId = id;
    // Waits for the next turn of the event loop, when the constructor is done. With the page as
    // context, the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] {
        getPersonDetail();
        getPersonDetails();
    });
}

// Runs on opening and again after a visit to the repayment page. An answer that failed or has no
// data leaves the holder shown so far as it is.
void OnAccountDetails::getPersonDetail() {
    OnAccountApi().onAccountPersonDetailGet(pager_.params.personId).then(this, [this](const auto& r) {
        const auto* a = r.taken();
        if (!a || !a->data) return;
        person_ = *a->data;
        showTop();
    });
}

void OnAccountDetails::buildTop() {
    // Made once: the holder's answer and a language switch set the texts, so
    // a press on Repay goes on.
    auto* column = new QVBoxLayout(top_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    top_->setObjectName(u"onAccountDetailsTop"_s);
    topLabels_.infoTitle = detailsLabel(QString(), 16, KeloColor::text, 600);
    column->addWidget(topLabels_.infoTitle);
    auto* line = new QHBoxLayout;
    line->setSpacing(32);
    topLabels_.person = detailsLabel(QString(), 14, KeloColor::text);
    topLabels_.mobile = detailsLabel(QString(), 14, KeloColor::text);
    topLabels_.remark = detailsLabel(QString(), 14, KeloColor::text);
    line->addWidget(topLabels_.person);
    line->addWidget(topLabels_.mobile);
    line->addWidget(topLabels_.remark, 1);
    column->addLayout(line);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // The right to repay is asked once, here. Without it repay_ stays null, the middle card is
    // made without an action, and showTop skips the button's text.
    if (onAccountPerm::has(this, onAccountPerm::personRepayment)) {
        repay_ = new KeloButton(
            {.type = KeloButtonType::text, .size = {60, 38}, .fontSize = 14, .textColor = KeloColor::accent});
        repay_->setObjectName(u"onAccountDetailsRepay"_s);
        connect(repay_, &KeloTapArea::tapped, this, &OnAccountDetails::openRepay);
    }
    // The places are fixed: 0 is the limit, 1 the used amount with Repay beside it, 2 the surplus.
    // The two arrays in showTop follow the same order and have to change together with it.
    for (int i = 0; i < 3; ++i) {
        const AmountCard card = amountCard(i == 1 ? repay_ : nullptr);
        topLabels_.cardTitles[i] = card.title;
        topLabels_.cardValues[i] = card.value;
        cards->addWidget(card.card, 1);
    }
    column->addLayout(cards);
    topLabels_.recordsTitle = detailsLabel(QString(), 16, KeloColor::text, 600);
    column->addWidget(topLabels_.recordsTitle);
    // The labels were made empty. This call gives them their captions before the holder's answer
    // is there, with the default values of person_ in the meantime.
    showTop();
}

// Writes captions and values from person_ and the current language, so it can be called at any
// time after buildTop. The constructor, the holder's answer and a language switch share it.
void OnAccountDetails::showTop() {
    const auto& tr = t().onAccount.personDetails;
    ProviderScope* scope = ProviderScope::of(this);
    // The card titles pass through the currency helper because their wording can depend on the
    // currency in use.
    auto title = [scope](const QString& text) { return CurrencyFormat::runtimeCurrencyTextByRef(scope, text); };
    // An unchanged label is left alone, which spares a needless repaint when the same data comes
    // again.
    auto set = [](QLabel* label, const QString& text) {
        if (label->text() != text) label->setText(text);
    };
    set(topLabels_.infoTitle, tr.personInfoTitle);
    set(topLabels_.person, tr.personLine(person_.name));
    set(topLabels_.mobile, tr.mobileLine(person_.mobile));
    set(topLabels_.remark, tr.remarkLine(person_.remark));
    // Titles and values are matched by index, and the index is also the card's place from left to
    // right.
    const QString titles[] = {tr.limitTitle, tr.storeAmountTitle, tr.surplusAmountTitle};
    const double values[] = {person_.amount, person_.usedAmount, person_.surplusAmount};
    for (int i = 0; i < 3; ++i) {
        set(topLabels_.cardTitles[i], title(titles[i]));
        set(topLabels_.cardValues[i], CurrencyFormat::formatByRef(scope, values[i]));
    }
    set(topLabels_.recordsTitle, tr.transactionsTitle);
    if (repay_) repay_->setText(tr.repay);
}

namespace {
// The value -1 stands for no restriction by type; 0 to 3 are the codes onAccountOrderTypeText
// turns into words. The list is built on request so that its labels are in the current language.
QList<KeloFormSelectOption> recordTypeOptions() {
    const auto& o = t().onAccount.personDetails.typeOptions;
    return {{.label = o.all, .value = -1},
            {.label = o.onAccountConsume, .value = 0},
            {.label = o.cancelOnAccount, .value = 1},
            {.label = o.repayment, .value = 2},
            {.label = o.cancelRepayment, .value = 3}};
}
}  // namespace

void OnAccountDetails::buildFilter() {
    const auto& tr = t().onAccount;
    auto* row = new QHBoxLayout(filterRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A reference to the pager's own params, so the fields begin with what the first load will ask
    // for.
    auto& q = pager_.params;
    calendar_ = new KeloCalendarFilter({.label = tr.common.txnTime, .dates = q.timeSpan, .noFuture = true,
                                        .width = 340, .dateOnly = true},
                                       filterRow_);
    calendar_->setObjectName(u"onAccountDetailsCalendar"_s);
    connect(calendar_, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& dates) {
        // An empty choice is ignored, and the query keeps its last range.
        if (dates.isEmpty()) return;
        // time and timeSpan are two forms of one range and are set together. openRecord hands both
        // to the order list, so one left behind would send it two different ranges.
        const OnAccountRange range = onAccountRangeOf(dates);
        pager_.params.time = range.time;
        pager_.params.timeSpan = range.timeSpan;
        getPersonDetails(1);
    });
    row->addWidget(calendar_);
    // An order type that was never set shows as "all", since value_or turns it into -1.
    type_ = new KeloFormSelect({.options = recordTypeOptions(), .value = q.orderType.value_or(-1), .size = {240, 38}, .allValue = -1},
                               filterRow_);
    type_->setObjectName(u"onAccountDetailsType"_s);
    connect(type_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
        // Choosing "all" stores -1 in the query and does not unset the field.
        pager_.params.orderType = v.toLongLong();
        // A changed filter makes the rows held so far meaningless, so loading starts over at page
        // 1 and the answer replaces them.
        getPersonDetails(1);
    });
    row->addWidget(type_);
    // The cast is unchecked and holds only while the helper makes a KeloButton; retextFilter
    // relies on it to set the text.
    reset_ = static_cast<KeloButton*>(memberRecordResetButton(tr.personDetails.reset, [this] { reset(); }, filterRow_));
    row->addWidget(reset_);
    row->addStretch(1);
}

// Only wording is renewed here. The query is not touched and no load is asked for.
void OnAccountDetails::retextFilter() {
    calendar_->setLabel(t().onAccount.common.txnTime);
    type_->setOptions(recordTypeOptions());
    reset_->setText(t().onAccount.personDetails.reset);
}

void OnAccountDetails::reset() {
    // The default range is reckoned from the present time, so a page left open overnight resets to
    // a range for the new day, not for the day it was opened.
    const OnAccountRange range = onAccountDefaultRange(kelo::Clock::now());
    pager_.params.orderType = -1;
    pager_.params.time = range.time;
    pager_.params.timeSpan = range.timeSpan;
    // The fields there are show the query anew, without each one's own reload.
    calendar_->setDates(range.timeSpan);
    onAccountShowChoice(type_, recordTypeOptions(), -1);
    // One load serves the type and both forms of the range, which is why the fields above are set
    // without loads of their own.
    getPersonDetails(1);
}

// A missing answer counts as an empty page: as a first page it clears the rows, as a later one it
// adds nothing.
void OnAccountDetails::showPage(const std::optional<OnAccountDetailsResp>& data, bool first) {
    const auto page = data ? data->list : QList<OnAccountDetailsItem>{};
    // Taken before the append, while the size still tells where the new records begin. With 20
    // held and 20 more arriving, from is 20 and the grid receives only records 20 to 39.
    const int from = first ? 0 : int(records_.size());
    if (first) records_ = page;
    else records_.append(page);
    refreshGrid(from);
}

// Turns records_ from the given index onward into grid rows. 0 shows the whole list anew; a higher
// value adds rows below those already there, so the earlier ones must be in the grid by then.
void OnAccountDetails::refreshGrid(int from) {
    ProviderScope* scope = ProviderScope::of(this);
    QList<QVariantMap> rows;
    for (int i = from; i < records_.size(); ++i) {
        const auto& r = records_[i];
        // The id is the position in records_, not the record's own id. Records are appended at the
        // end only, so earlier positions stay good until a first page replaces list and rows
        // together. The raw orderType travels along for the button's wording, and operate is blank
        // because its cell is drawn by a builder.
        rows << QVariantMap{{u"id"_s, i},
                            {u"orderNo"_s, r.orderNo},
                            {u"createTime"_s, r.createTime},
                            {u"orderTypeText"_s, onAccountOrderTypeText(r.orderType)},
                            {u"price"_s, CurrencyFormat::formatByRef(scope, r.price)},
                            {u"discountPrice"_s, CurrencyFormat::formatByRef(scope, r.discountPrice)},
                            {u"storeWaitPayPrice"_s, CurrencyFormat::formatByRef(scope, r.storeWaitPayPrice)},
                            {u"payTypeText"_s, r.payTypeText},
                            {u"channelText"_s, r.channelText},
                            {u"uid"_s, QString(r.userName + u"("_s + r.userMobile + u")"_s)},
                            {u"remark"_s, r.remark},
                            {u"orderType"_s, r.orderType},
                            {u"operate"_s, QString()}};
    }
    // The grid keeps the callbacks below, so they hold a guarded pointer that turns null once the
    // page is gone.
    QPointer<OnAccountDetails> self(this);
    // After the rows comes the flag for adding to what is shown, then the table's description, the
    // question whether more can be loaded, and the request to load it.
    grid_.show(
        rows, from > 0,
        [self] {
            const auto& c = t().onAccount.common;
            QList<KeloTableColumn> columns{
                detailsColumn(u"orderNo"_s, 250, c.txnNo),
                detailsColumn(u"createTime"_s, 160, c.txnTime),
                detailsColumn(u"orderTypeText"_s, 100, c.txnType),
                detailsColumn(u"price"_s, 110, c.storeTxnAmount),
                detailsColumn(u"discountPrice"_s, 110, c.storeDiscountAmount),
                detailsColumn(u"storeWaitPayPrice"_s, 130, c.storeWaitRepaymentAmount),
                detailsColumn(u"payTypeText"_s, 110, c.paymentMethod),
                detailsColumn(u"channelText"_s, 110, c.actionChannel),
                detailsColumn(u"uid"_s, 230, c.operator_),
                detailsColumn(u"remark"_s, 230, c.remark),
                detailsColumn(u"operate"_s, actionButtonWidth() + 2 * kCellInset, c.operate)};
            // Reached as the last column, so the actions have to stay at the end of the list. The
            // single frozen trailing column depends on the same order.
            columns.last().cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
                const qint64 type = row.value(u"orderType"_s).toLongLong();
                const auto& tr = t().onAccount.personDetails;
                // The wording splits the types exactly as openRecord does: 0 and 1 name the order,
                // the rest the repayment.
                auto* b = new KeloButton({.type = KeloButtonType::outline,
                                          .text = type == 0 || type == 1 ? tr.orderAction : tr.repaymentAction,
                                          .size = {actionButtonWidth(), 38}, .fontSize = 14});
                b->setObjectName(u"onAccountRecordAction"_s);
                const int i = row.value(u"id"_s).toInt();
                // The press carries the position, not a copy of the record, so openRecord reads
                // the record as it is at that moment.
                QObject::connect(b, &KeloTapArea::tapped, b, [self, i] {
                    if (self) self->openRecord(i);
                });
                return b;
            };
            return KeloTableSpec{.columns = columns, .headerHeight = kDetailsHeader, .rowHeight = kDetailsRow,
                                 .horizontalScroll = true, .frozenColumns = 1, .frozenTrailingColumns = 1};
        },
        [self] { return self && self->pager_.more(); },
        [self] {
            // Without a page number the choice of the page is left to the pager; the filters pass
            // 1 to start over.
            if (self) self->getPersonDetails();
        });
    if (grid_.grid()) grid_.grid()->setObjectName(u"onAccountDetailsGrid"_s);
}

void OnAccountDetails::openRepay() {
    Navigator* nav = Global::navigator();
    if (!nav) return;
    QPointer<OnAccountDetails> self(this);
    // The result is ignored. However the repayment page was left, the amounts and the records may
    // have changed, so both are loaded again, the records from page 1.
    nav->pushNamedForResult(u"/on_account/repayment"_s, pager_.params.personId).then(this, [self](const QVariant&) {
        if (!self) return;
        self->getPersonDetail();
        self->getPersonDetails(1);
    });
}

void OnAccountDetails::openRecord(int row) {
    // The position comes from a button made earlier, and the list may have become shorter since.
    if (row < 0 || row >= records_.size()) return;
    const auto& r = records_[row];
    if (r.orderType == 0 || r.orderType == 1) {
        // The dates are put into a QVariantList one by one because the route's arguments travel as
        // variants.
        QVariantList span;
        for (const QDateTime& d : pager_.params.timeSpan) span << d;
        if (Navigator* nav = Global::navigator())
        {
            QVariantMap args;
            args.insert(u"orderNoMobile"_s, r.orderNo);
            args.insert(u"time"_s, pager_.params.time);
            args.insert(u"timeSpan"_s, span);
            // A cancelled charge (type 1) passes 3, a charge (type 0) passes 1.
            args.insert(u"timeType"_s, r.orderType == 1 ? 3 : 1);
            nav->pushNamed(u"/order-list"_s, args);
        }
        return;
    }
    // Here the record's own id is needed, because the dialog asks for the orders of that
    // repayment.
    KeloNavigator::showDialog(this, new OnAccountOrderDetailsDialog(r.id));
}

// ---- The written-off orders

OnAccountOrderDetailsDialog::OnAccountOrderDetailsDialog(qint64 recordId, QWidget* parent)
    : KeloDialogLayout(1000, 578, nullptr, parent), recordId_(recordId), gridSlot_(new QVBoxLayout), grid_(this, gridSlot_) {
    // As on the page, gridSlot_ has to be declared before grid_, which is constructed with it.
    setObjectName(u"OnAccountOrderDetailsDialog"_s);
    const auto& tr = t().onAccount.repaymentOrderDetails;
    grid_.setEndText([] { return t().onAccount.repaymentOrderDetails.endReached; });
    // No padding around the whole, so that header and footer can reach the edges; the search row
    // and the grid bring their own 20 at each side.
    setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new KeloDialogHeader({.title = tr.title}));
    search_ = new QWidget(box);
    auto* row = new QHBoxLayout(search_);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    auto* input = new KeloFormInput({.size = {180, 38}, .placeholder = tr.enterOrderNo, .syncValue = true}, search_);
    input->setObjectName(u"onAccountOrderDetailsSearch"_s);
    // Typing only remembers the text. The list is asked for when the text is submitted or reset.
    connect(input, &KeloFormInput::changed, this, [this](const QString& v) { keyword_ = v; });
    connect(input, &KeloFormInput::submitted, this, [this](const QString& v) {
        keyword_ = v;
        getList();
    });
    row->addWidget(input);
    row->addWidget(memberRecordResetButton(tr.reset, [this, input] {
        // The keyword is cleared directly as well as in the field, so the load below does not
        // depend on the field reporting its change.
        keyword_.clear();
        input->setValue(QString());
        getList();
    }, search_));
    row->addStretch(1);
    column->addWidget(search_);
    auto* grid = new QVBoxLayout;
    grid->setContentsMargins(20, 0, 20, 0);
    grid->addLayout(gridSlot_, 1);
    column->addLayout(grid, 1);
    column->addWidget(new KeloDialogFooter({.hideConfirm = true}));
    // The footer was added to box's layout, which made it a child of box, so it can be found here
    // to get its side margins.
    for (auto* footer : box->findChildren<KeloDialogFooter*>()) footer->setContentsMargins(20, 0, 20, 0);
    setChild(box);
    // Shows the still empty list first, so the grid is set up by the time the answer arrives.
    refresh();
    getList();
}

// A failed answer keeps the rows shown so far, while an answer without data empties them.
void OnAccountOrderDetailsDialog::getList() {
    OnAccountApi().onAccountRepaymentOrderDetailGet(recordId_, keyword_).then(this, [this](const auto& r) {
        const auto* a = r.taken();
        if (!a) return;
        rows_ = a->data ? a->data->list : QList<OnAccountRepaymentOrderDetailsItem>{};
        refresh();
    });
}

// Each answer holds the whole list, so the rows are built from the start and never added to.
void OnAccountOrderDetailsDialog::refresh() {
    ProviderScope* scope = ProviderScope::of(this);
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.size(); ++i) {
        const auto& r = rows_[i];
        rows << QVariantMap{{u"id"_s, i},
                            {u"orderNo"_s, r.orderNo},
                            {u"price"_s, CurrencyFormat::formatByRef(scope, r.price)},
                            {u"repaymentPrice"_s, CurrencyFormat::formatByRef(scope, r.repaymentPrice)},
                            {u"totalRepaymentPrice"_s, CurrencyFormat::formatByRef(scope, r.totalRepaymentPrice)},
                            {u"waitPayPrice"_s, CurrencyFormat::formatByRef(scope, r.waitPayPrice)},
                            {u"createTime"_s, r.createTime},
                            {u"storeName"_s, r.storeName}};
    }
    // No adding, nothing more to load, and an empty load callback: this list has no pages.
    grid_.show(
        rows, false,
        [] {
            const auto& c = t().onAccount.repaymentOrderDetails.columns;
            return KeloTableSpec{.columns = {detailsColumn(u"orderNo"_s, 250, c.orderNo),
                                             detailsColumn(u"price"_s, 110, c.amount),
                                             detailsColumn(u"repaymentPrice"_s, 110, c.currentRepaymentAmount),
                                             detailsColumn(u"totalRepaymentPrice"_s, 110, c.totalRepaymentAmount),
                                             detailsColumn(u"waitPayPrice"_s, 110, c.waitRepaymentAmount),
                                             detailsColumn(u"createTime"_s, 160, c.createTime),
                                             detailsColumn(u"storeName"_s, 160, c.storeName)},
                                 .headerHeight = kDetailsHeader, .rowHeight = kDetailsRow, .horizontalScroll = true,
                                 .frozenColumns = 1};
        },
        [] { return false; }, [] {});
}

}  // namespace kelo

#include "moc_details.cpp"
