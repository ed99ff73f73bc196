/*
 * Shows one recorded shift by reading a shared notifier, detail_, and filling widgets that are
 * made once. The constructor builds the page with empty figures, connects the handlers, fills the
 * page a first time and then asks for the record from the event loop. When an answer arrives,
 * showDays() brings the day selector up to date and refresh() writes the texts and amounts of the
 * day at day_. Picking a day changes day_ and runs refresh() with no new request. A language
 * switch runs retranslate() for the fixed texts and refresh() for the rest.
 */
#include "pages/account/shift/record_detail.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_page_frame.h"
#include "pages/account/shift/handover_record.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The day shown when the record has none: every amount 0, every list empty.
PadCashStoreHandoverRecordsDetailNewItem recordDetailEmptyDay() {
    // Besides standing in before the answer, this day is what refresh() falls back to when day_
    // points outside the list.
    PadCashStoreHandoverRecordsDetailNewItem day;
    day.payTotal = HandoverPayLine::empty();
    return day;
}

}  // namespace

RecordDetail::RecordDetail(const QVariant& routeArgument, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RecordDetail"));
    // toLongLong() reports through the flag whether the argument could be read as an integer. For
    // the default empty QVariant the flag is false and the id 0, so the timer below asks for
    // nothing and the page stays on the empty day.
    recordId_ = routeArgument.toLongLong(&hasRecordId_);
    ProviderScope* scope = ProviderScope::of(parent);
    // The state is renewed before it is read, so detail_ points at what the provider holds after
    // the renewal.
    renewHandoverRecordsDetailState(*scope);
    detail_ = scope->read(handoverRecordsDetailProvider);
    // The handlers connected below write to the widgets without checking them, so the widgets have
    // to exist first.
    build();
    connect(detail_, &Notifier::changed, this, [this] {
        showDays();
        refresh();
    });
    // The day selector needs no update here, as its labels are the dates of the answer.
    onLocaleChanged(this, [this](const Translations&) {
        retranslate();
        refresh();
    });
    // This first fill does not wait for a change signal; with an empty list it shows no selector
    // and zero amounts.
    showDays();
    refresh();
    // Right after the page is created, and only while it lives, the record is asked for.
    QTimer::singleShot(0, this, [this] {
        if (hasRecordId_ && detail_) detail_->fetch(recordId_);
    });
}

void RecordDetail::build() {
    const auto& tr = t().account.handover.common;
    frame_ = buildHandoverPageFrame(this, tr.detailTitle);
    const HandoverPageFrame& frame = frame_;
    QVBoxLayout* v = frame.body;
    QWidget* body = v->parentWidget();
    times_ = frame.times;
    type_ = frame.type;
    // An empty row that holds the place above the income overview. showDays() puts the selector
    // into it once there are days.
    daysRow_ = new QHBoxLayout;
    v->addLayout(daysRow_);
    const PadCashStoreHandoverRecordsDetailNewItem empty = recordDetailEmptyDay();
    income_ = new HandoverIncomeOverview(0, 0, body);
    v->addWidget(income_);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    for (int i = 0; i < 3; ++i) {
        const HandoverCashCard card = makeHandoverCashCard(body);
        cardLabels_[i] = card.label;
        cardAmounts_[i] = card.amount;
        card.amountRow->addStretch(1);
        // Only the opening-cash card (0) and the cash-out card (2) get a note link. They land in
        // notes_[0] and notes_[1], the indexes refresh() and the header's getters use.
        if (i != 1) {
            auto* link = new KeloTapArea(card.card);
            auto* lh = new QHBoxLayout(link);
            lh->setContentsMargins(0, 0, 0, 0);
            auto* text = keloLabel(tr.viewRemark, 14, 400, KeloColor::accent, link);
            lh->addWidget(text);
            const bool petty = i == 0;
            connect(link, &KeloTapArea::tapped, this, [this, petty] { showNote(petty); });
            card.amountRow->addWidget(link);
            notes_[petty ? 0 : 1] = link;
            noteTexts_[petty ? 0 : 1] = text;
        }
        cards->addWidget(card.card, 1);
    }
    v->addLayout(cards);
    payments_ = new HandoverPaymentSections(HandoverPaymentSectionsData::of(0, empty), body);
    v->addWidget(payments_);
    orders_ = new HandoverOrderColumns(HandoverOrderColumnsData::of(empty), body);
    v->addWidget(orders_);
    v->addStretch(1);

    reprint_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.reprint, .size = {134, 44}, .fontSize = 16},
                              frame.footer->parentWidget());
    connect(reprint_, &KeloButton::tapped, this, [this] { confirmHandoverReprint(this, recordId_); });
    frame.footer->addWidget(reprint_);
}

void RecordDetail::retranslate() {
    const auto& tr = t().account.handover.common;
    retranslateHandoverPageFrame(frame_, tr.detailTitle);
    for (QLabel* text : noteTexts_) text->setText(tr.viewRemark);
    reprint_->setText(tr.reprint);
    // The cards, the overview and the sections take their texts in refresh().
}

// day_ is set before the selector, so if setValue() reports the change back here, the first line
// ends the round trip. The index is not checked against the list: out of range, refresh() shows
// the empty day and showNote() opens nothing.
void RecordDetail::selectDay(int index) {
    if (index == day_) return;
    day_ = index;
    if (days_) days_->setValue(index);
    refresh();
}

QStringList RecordDetail::cardAmounts() const {
    return {cardAmounts_[0]->text(), cardAmounts_[1]->text(), cardAmounts_[2]->text()};
}

QString RecordDetail::timesLine() const { return times_->text(); }

// Compares the dates of the answer with those on offer and touches the selector only as far as
// they differ. day_ is kept: with day 1 of two days chosen, an answer with three days still shows
// day 1.
void RecordDetail::showDays() {
    if (!detail_) return;
    const auto& list = detail_->state().list;
    QStringList dates;
    for (const auto& day : list) dates << day.date;
    // The same days keep their selector (and where its row was scrolled to).
    if (days_ && dates == dayDates_) {
        days_->setValue(day_);
        return;
    }
    dayDates_ = dates;
    if (dates.isEmpty()) {
        // The selector is hidden, not deleted. dayDates_ is empty by now, so daySelector() gives
        // nullptr, and later dates differ from it and bring the same selector back.
        if (daysBox_) daysBox_->hide();
        return;
    }
    if (!daysBox_) {
        daysHolder_ = new QWidget;
        auto* h = new QHBoxLayout(daysHolder_);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch(1);
        // The days scroll sideways when they do not fit.
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        keloTouchScroll(scroll);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(daysHolder_);
        // QScrollArea::setWidget() turns this property on for its widget, so it has to be turned
        // off after that call, not before.
        daysHolder_->setAutoFillBackground(false);
        daysRow_->addWidget(scroll);
        daysBox_ = scroll;
    }
    // Other days: the selector there is offers them (a press on it stays).
    QList<KeloButtonRadioGroupOption> options;
    // An option's value is the day's index in the list, which selectDay() takes over as day_; the
    // date is only the label.
    for (int i = 0; i < list.size(); ++i) options.append({list[i].date, i});
    if (days_) {
        days_->setOptions(options);
        days_->setValue(day_);
    } else {
        days_ = new KeloButtonRadioGroup({.options = options, .value = day_, .font = KeloTheme::font(14), .itemSize = {106, 38}},
                                         daysHolder_);
        // Position 0 is ahead of the stretch added with the holder, so the days stay on the left.
        static_cast<QHBoxLayout*>(daysHolder_->layout())->insertWidget(0, days_);
        connect(days_, &KeloButtonRadioGroup::changed, this,
                [this](const KeloButtonRadioGroupOption& o) { selectDay(o.value.toInt()); });
    }
    daysBox_->setFixedHeight(days_->sizeHint().height() + 8);
    daysBox_->show();
}

void RecordDetail::refresh() {
    if (!detail_) return;
    const PadCashStoreHandoverRecordsDetailNewResp& r = detail_->state();
    // The index is checked on each refresh because a new answer can hold fewer days than day_
    // expects. With no days and day_ 0, the test 0 < 0 fails and the empty day is shown.
    const PadCashStoreHandoverRecordsDetailNewItem day =
        day_ >= 0 && day_ < r.list.size() ? r.list.at(day_) : recordDetailEmptyDay();
    const auto& tr = t().account.handover.common;
    ProviderScope* scope = ProviderScope::of(this);
    times_->setText(tr.startTimeLine(r.startTime) + QStringLiteral("    ") + tr.handoverTimeLine(r.endTime));
    // Only type 1 reads as by shift; any other value is shown as by person.
    type_->setText(tr.handoverTypeLine(r.handoverType == 1 ? tr.handoverByShift : tr.handoverByPerson));
    income_->setData(day.cashierIncomePrice, day.nonCashierIncomePrice);
    // The order of labels and amounts has to match the cards made in build(): opening cash, cash
    // in, cash out.
    const QString labels[] = {tr.pettyCash, tr.cashIncome, tr.submitAmount};
    const double amounts[] = {day.pettyCash, day.cashPrice, day.submitAmount};
    for (int i = 0; i < 3; ++i) {
        cardLabels_[i]->setText(CurrencyFormat::runtimeCurrencyTextByRef(scope, labels[i]));
        cardAmounts_[i]->setText(CurrencyFormat::formatByRef(scope, Number(amounts[i])));
    }
    notes_[0]->setVisible(!day.pettyCashRemark.isEmpty());
    notes_[1]->setVisible(!day.submitAmountRemark.isEmpty());
    payments_->setData(HandoverPaymentSectionsData::of(r.handoverType, day));
    orders_->setData(HandoverOrderColumnsData::of(day));
}

// Opens the chosen day's note in a scroll area, so a long one can be read inside the fixed dialog
// size. The note comes from the state at the time of the tap.
void RecordDetail::showNote(bool pettyCash) {
    if (!detail_) return;
    const auto& list = detail_->state().list;
    if (day_ < 0 || day_ >= list.size()) return;
    const auto& tr = t().account.handover.common;
    AlertSpec spec;
    spec.title = pettyCash ? tr.pettyCashRemark : tr.submitAmountRemark;
    spec.width = pettyCash ? 480 : 412;
    spec.height = pettyCash ? 220 : 162;
    spec.hideCancel = true;
    auto* alert = new KeloAlertCustom(spec);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    const QString& note = pettyCash ? list.at(day_).pettyCashRemark : list.at(day_).submitAmountRemark;
    scroll->setWidget(new KeloParagraph(note, KeloAlertCustom::contentFont(), KeloAlertCustom::contentColor(),
                                        KeloAlertCustom::contentLineHeight));
    alert->setContentWidget(scroll);
    KeloNavigator::showDialog(this, alert);
}

}  // namespace kelo

#include "moc_record_detail.cpp"
