/*
 * Shows the collections of a range of days: a notice with the setting's switch, three comparison
 * cards and two composition cards. Three state holders drive it: the request, the
 * included-in-total setting and the response, which puts the first two together for each fetch.
 * The first showing reads the setting and then the figures; a later filter change sets the request
 * and fetches again. A new response notifies the page and the overview, which rebuild from the
 * holder's state. Notices and switch go by the setting the shown figures were fetched with, so
 * they match until new figures arrive.
 */
#include "pages/finance/payment/payment_reconciliation.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Decides whether an amount gets a line or row; zero, negative, NaN and infinite values do not.
bool positive(double v) { return std::isfinite(v) && v > 0; }

struct ReconciliationTips {
    double amount;
    QString prefix;
    QString suffix;
};

// One notice line: the prefix, the amount as money in the accent colour, the
// suffix. Back-end figures go in as plain text.
QLabel* reconciliationTipsLine(ProviderScope* scope, const ReconciliationTips& tip, QWidget* parent) {
    // The label reads rich text for its colours, so amount, prefix and suffix are all escaped; a
    // less-than sign in one of them would otherwise be taken as the start of a tag.
    const QString amount = CurrencyFormat::formatByRef(scope, Number(tip.amount)).toHtmlEscaped();
    auto* line = new QLabel(parent);
    line->setTextFormat(Qt::RichText);
    line->setWordWrap(true);
    line->setFont(KeloTheme::font(14));
    line->setText(u"<span style=\"color:#272E3B; line-height:22px\">"_s + tip.prefix.toHtmlEscaped() +
                  u" <span style=\"color:#5369F8\">"_s + amount + u"</span> "_s + tip.suffix.toHtmlEscaped() +
                  u"</span>"_s);
    return line;
}

// The ten business types in their order, each with the field it reads.
const QList<std::pair<QString, double BusinessOverviewPayBillPayListItem::*>>& businessTypes() {
    using I = BusinessOverviewPayBillPayListItem;
    // The list is built once and holds keys, not labels, so a change of language leaves it valid.
    // A member pointer lets the same code read one field from payListTotal, a payment and a
    // payment's child.
    static const QList<std::pair<QString, double I::*>> types{
        {u"orderPrice"_s, &I::orderPrice},
        {u"balancePrice"_s, &I::balancePrice},
        {u"cardPrice"_s, &I::cardPrice},
        {u"giftPrice"_s, &I::giftPrice},
        {u"codePrice"_s, &I::codePrice},
        {u"activityReservationPrice"_s, &I::activityReservationPrice},
        {u"shopPrice"_s, &I::shopPrice},
        {u"karoShopPrice"_s, &I::karoShopPrice},
        {u"onAccountPrice"_s, &I::onAccountPrice},
        {u"reserveDeskPrice"_s, &I::reserveDeskPrice}};
    return types;
}

// Looks the label up in the translations current at the call. A type added to businessTypes()
// needs a line here too, because an unmatched key falls through to the reserveDeskPrice label.
QString businessTypeLabel(const QString& key) {
    const auto& b = t().finance.paymentReconciliation.businessType;
    if (key == u"orderPrice") return b.orderPrice;
    if (key == u"balancePrice") return b.balancePrice;
    if (key == u"cardPrice") return b.cardPrice;
    if (key == u"giftPrice") return b.giftPrice;
    if (key == u"codePrice") return b.codePrice;
    if (key == u"activityReservationPrice") return b.activityReservationPrice;
    if (key == u"shopPrice") return b.shopPrice;
    if (key == u"karoShopPrice") return b.karoShopPrice;
    if (key == u"onAccountPrice") return b.onAccountPrice;
    return b.reserveDeskPrice;
}

// Rows of `items` by `field`, those above 0, their children likewise.
QList<CompositionRow> payRows(const QList<BusinessOverviewPayBillPayListItem>& items,
                              double BusinessOverviewPayBillPayListItem::*field, bool withChildren) {
    QList<CompositionRow> rows;
    for (const BusinessOverviewPayBillPayListItem& item : items) {
        const double price = item.*field;
        // An item without a positive amount is left out together with its children, even if one of
        // those has an amount.
        if (!positive(price)) continue;
        // The children are built with withChildren false, which ends this tree at two levels. An
        // item of 800 with children of 500 and 0 gives one row with a single child.
        rows << CompositionRow{.name = item.name,
                               .price = Json(price),
                               .children = withChildren ? payRows(item.children, field, false) : QList<CompositionRow>{}};
    }
    return rows;
}

}  // namespace

// Today as both first and last day; the other fields keep their defaults, so all business types
// are included.
BusinessOverviewReq paymentReconciliationDefaultReq() {
    const QDateTime now = Clock::now();
    BusinessOverviewReq r;
    r.date = {now, now};
    return r;
}

// Each type's amount comes from the back-end's total and is not added up here. Below it stand the
// payments with a positive amount in the same field, then their children: three levels in all. An
// orderPrice total of 800 with payments of 500 and 300 gives one row with two sub-rows.
QList<CompositionRow> reconciliationBusinessTypeRows(const PaymentReconciliationResp& resp) {
    QList<CompositionRow> rows;
    for (const auto& [key, field] : businessTypes()) {
        const double price = resp.payListTotal.*field;
        if (!positive(price)) continue;
        rows << CompositionRow{.name = businessTypeLabel(key), .price = Json(price),
                               .children = payRows(resp.payList, field, true)};
    }
    return rows;
}

QList<CompositionRow> reconciliationPaymentTypeRows(const PaymentReconciliationResp& resp) {
    return payRows(resp.payList, &BusinessOverviewPayBillPayListItem::allPrice, true);
}

// ---- Holders -----------------------------------------------------------------

Future<bool> PaymentReconciliationIncludedInTotalRp::fetch() {
    // A second read while one is under way is refused at once with false; it is not queued.
    if (readBusy_) return Future<bool>::ready(false);
    readBusy_ = true;
    Promise<bool> done;
    QPointer<PaymentReconciliationIncludedInTotalRp> self(this);
    reconciliationIncludedInTotalGet().then(
        this, [self, done](const ApiOutcome<BaseApiModelEx<PaymentReconciliationIncludedInTotalResp>>& outcome) {
            const auto* r = outcome.taken();
            self->readBusy_ = false;
            if (!r || r->code != 0 || !r->data) {
                done.resolve(false);
                return;
            }
            // The state is set before the promise resolves, because set() compares state() with
            // its value as soon as its read-back is done.
            self->setState(r->data->includeConsumption.value_or(false));
            done.resolve(true);
        });
    return done.future();
}

Future<bool> PaymentReconciliationIncludedInTotalRp::set(bool value) {
    if (writeBusy_) return Future<bool>::ready(false);
    writeBusy_ = true;
    Promise<bool> done;
    QPointer<PaymentReconciliationIncludedInTotalRp> self(this);
    reconciliationIncludedInTotalSet(value).then(this, [self, value, done](const ApiOutcome<BaseApiModel>& outcome) {
        const auto* r = outcome.taken();
        if (outcome.unknown()) {
            // Its answer lost, the switch may be set: the store's value is
            // read back and shown (setting it again does no harm).
            self->writeBusy_ = false;
            // Counts as saved only if the read worked and brought back the value that was sent.
            self->fetch().then(self, [self, value, done](bool read) { done.resolve(read && self->state() == value); });
            return;
        }
        self->writeBusy_ = false;
        const bool saved = r && r->code == 0;
        if (saved) self->setState(value);
        done.resolve(saved);
    });
    return done.future();
}

// req is a function, so each fetch sees the filter as it stands at that moment. setting may be
// null, in which case the request says false and initialFetch() skips its read.
PaymentReconciliationRespRp::PaymentReconciliationRespRp(std::function<BusinessOverviewReq()> req,
                                                         PaymentReconciliationIncludedInTotalRp* setting)
    : StateNotifier(PaymentReconciliationResp{}), req_(std::move(req)), setting_(setting),
      latest_(std::make_unique<FinanceLatestFetch>()) {}

// Defined here because destroying the unique_ptr needs the complete FinanceLatestFetch type.
PaymentReconciliationRespRp::~PaymentReconciliationRespRp() = default;

bool PaymentReconciliationRespRp::busy() const { return latest_->loading(); }

Future<bool> PaymentReconciliationRespRp::fetch() {
    BusinessOverviewReq req = req_();
    // Set on the local copy, so fetching never writes the setting into the filter's own state.
    req.balanceAndIccard = setting_ && setting_->state();
    const Json body = reconciliationBody(req);
    // If begin() refuses, nothing is sent and the caller gets false straight away.
    if (!latest_->begin(body)) return Future<bool>::ready(false);
    Promise<bool> done;
    reconciliationDataGet(body).then(this, [this, req, done](const ApiOutcome<BaseApiModelEx<PaymentReconciliationResp>>& outcome) {
        const auto* r = outcome.taken();
        // Checked before the outcome, so an outdated answer leads to a new fetch whether it
        // succeeded or not. The first caller's promise then resolves with the result of that new
        // fetch.
        if (!latest_->end()) {
            // The filter or the setting changed meanwhile: this answer is the old one's.
            fetch().then(this, [done](bool ok) { done.resolve(ok); });
            return;
        }
        // A failure leaves the last good figures, their time and their labels in place.
        if (!r || r->code != 0 || !r->data) {
            done.resolve(false);
            return;
        }
        // The time, the labels and figuresIncluded_ are set before setState(), since its listeners
        // read them when they rebuild; set afterwards, they could show up one answer late.
        updateTimeText = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
        // Uses the dates sent with this request, not the filter's present ones; value() gives an
        // empty text if fewer than two labels come back.
        const QList<QString> labels = compareLabelCalc(req.date);
        firstCompareLabel = labels.value(0);
        secondCompareLabel = labels.value(1);
        figuresIncluded_ = req.balanceAndIccard;
        setState(*r->data);
        done.resolve(true);
    });
    return done.future();
}

Future<bool> PaymentReconciliationRespRp::initialFetch() {
    if (!setting_) return fetch();
    Promise<bool> done;
    QPointer<PaymentReconciliationRespRp> self(this);
    // The setting goes into the request, so it is read first. Its result is ignored: after a
    // failed read the figures are still fetched, with the state the setting has.
    setting_->fetch().then(this, [self, done](bool) {
        self->fetch().then(self, [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

PaymentReconciliationReqRp::PaymentReconciliationReqRp() : StateNotifier(paymentReconciliationDefaultReq()) {}

// A value that can't be read as dates or as a whole number returns false and leaves both state and
// figures untouched.
bool PaymentReconciliationReqRp::set(const QString& key, const QVariant& value) {
    BusinessOverviewReq changed = state();
    if (key == u"date") {
        const std::optional<QList<QDateTime>> dates = financeDateRange(value);
        if (!dates) return false;
        changed.date = *dates;
    } else if (key == u"transactionType") {
        qint64 v = 0;
        if (!financeIntValue(value, v)) return false;
        changed.transactionType = v;
    }
    Result<BusinessOverviewReq> copy = json::copy(changed);
    // If the copy fails, the changed request itself is stored. The state has to be set before the
    // fetch below, which reads it through the response holder's req_ function.
    setState(copy ? *copy : changed);
    if (resp_) resp_->fetch();
    return true;
}

// Goes back to today and all business types; the included-in-total setting has its own holder and
// stays as it is.
void PaymentReconciliationReqRp::reset() {
    setState(paymentReconciliationDefaultReq());
    if (resp_) resp_->fetch();
}

// ---- Overview ----------------------------------------------------------------

PaymentReconciliationOverview::PaymentReconciliationOverview(PaymentReconciliationRespRp* resp,
                                                             PaymentReconciliationIncludedInTotalRp* setting,
                                                             QWidget* parent)
    : QWidget(parent), resp_(resp), setting_(setting) {
    setObjectName(u"PaymentReconciliationOverview"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new FinanceTitleWithRefresher(QString(), QString(), [this] {
        if (resp_) resp_->fetch();
    }, this);
    column->addWidget(title_);
    notice_ = new FinanceNoticeBox(this);
    notice_->setObjectName(u"reconciliationNotice"_s);
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(12, 8, 12, 8);
    noticeRow->setSpacing(12);
    auto* groups = new QVBoxLayout;
    groups->setSpacing(4);
    noticeRow->addLayout(groups, 1);
    groups_ = new KeloKeyedChildren(groups, this);
    // The switch is a child of notice_, so it disappears with the notice when there is no amount
    // to report.
    switch_ = new KeloButton({.type = KeloButtonType::primary, .size = {96, 38}, .fontSize = 14, .fontWeight = 400},
                             notice_);
    switch_->setObjectName(u"reconciliationSwitch"_s);
    noticeRow->addWidget(switch_, 0, Qt::AlignVCenter);
    connect(switch_, &KeloButton::tapped, this, &PaymentReconciliationOverview::switchSetting);
    auto* noticeBox = new QHBoxLayout;
    noticeBox->setContentsMargins(12, 0, 12, 12);
    noticeBox->addWidget(notice_);
    column->addLayout(noticeBox);
    cardBox_ = new QWidget(this);
    auto* flow = new KeloFlowLayout(cardBox_, 8, 8);
    flow->setContentsMargins(12, 0, 12, 0);
    column->addWidget(cardBox_);
    if (resp_) connect(resp_, &Notifier::changed, this, &PaymentReconciliationOverview::rebuild);
    if (setting_) connect(setting_, &Notifier::changed, this, &PaymentReconciliationOverview::rebuild);
    // rebuild() looks its texts up anew each time, so the same function serves new figures, a
    // changed setting and a change of language.
    rebuild();
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void PaymentReconciliationOverview::rebuild() {
    if (!resp_) return;
    const auto& tr = t().finance.paymentReconciliation.overview;
    const PaymentReconciliationResp& s = resp_->state();
    title_->setTitle(tr.title);
    title_->setUpdateTime(resp_->updateTimeText);

    // The texts describe the figures shown: the setting they were fetched with.
    const bool on = resp_->figuresIncluded();
    const QString status = on ? tr.setting.includeAction : tr.setting.excludeAction;
    const QString duplicate = on ? tr.setting.duplicateWarning : QString();
    ProviderScope* scope = ProviderScope::of(this);
    // Both groups' labels as wide as the wider one, so their lines start in one column.
    const QFontMetrics labelMetrics(KeloTheme::font(14));
    const int labelWidth = std::max(labelMetrics.horizontalAdvance(tr.businessCollectionLabel),
                                    labelMetrics.horizontalAdvance(tr.qrCollectionLabel)) + 1;
    // A group only shows its texts: keyed by them, an answer that leaves it
    // as it was keeps it.
    struct Group {
        QString label;
        QList<ReconciliationTips> tips;
    };
    QList<Group> shown;
    QStringList keys;
    const auto group = [&](const QString& label, const QList<ReconciliationTips>& tips) {
        // The label width is part of the key because makeGroup() fixes it into the widget; a kept
        // group would otherwise stay at an old width.
        QStringList key{label, QString::number(labelWidth)};
        for (const ReconciliationTips& tip : tips)
            key << CurrencyFormat::formatByRef(scope, Number(tip.amount)) << tip.prefix << tip.suffix;
        // The separator keeps neighbouring parts apart: without it, ab with c and a with bc would
        // make the same key.
        keys << key.join(u'\x1f');
        shown << Group{label, tips};
    };
    const auto makeGroup = [&](const QString& label, const QList<ReconciliationTips>& tips) -> QWidget* {
        auto* row = new QWidget(notice_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(financeWarnIcon(row), 0, Qt::AlignTop | Qt::AlignLeft);
        QLabel* name = keloLabel(label, 14, 400, KeloColor::text, row);
        name->setObjectName(u"reconciliationGroupLabel"_s);
        name->setFixedWidth(labelWidth);
        line->addWidget(name, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(0);
        for (const ReconciliationTips& tip : tips) lines->addWidget(reconciliationTipsLine(scope, tip, row));
        line->addLayout(lines, 1);
        return row;
    };
    QList<ReconciliationTips> business;
    if (positive(s.balancePrice))
        business << ReconciliationTips{s.balancePrice, tr.tips.balance.prefix, tr.tips.balance.suffix(status, duplicate)};
    if (positive(s.iccardPrice))
        business << ReconciliationTips{s.iccardPrice, tr.tips.prepaidCard.prefix, tr.tips.prepaidCard.suffix(status)};
    if (positive(s.onAccountPrice))
        business << ReconciliationTips{s.onAccountPrice, tr.tips.onAccount.prefix, tr.tips.onAccount.suffix(status)};
    if (positive(s.reserveDeskDepositDeductPrice))
        business << ReconciliationTips{s.reserveDeskDepositDeductPrice, tr.tips.deposit.prefix,
                                       tr.tips.deposit.suffix(status)};
    if (!business.isEmpty()) group(tr.businessCollectionLabel, business);
    if (positive(s.payCodeBalancePrice))
        group(tr.qrCollectionLabel, {{s.payCodeBalancePrice, tr.tips.qrBalance.prefix,
                                      tr.tips.qrBalance.suffix(status, duplicate)}});
    // group() adds to keys and shown together, so index i means the same group in both.
    groups_->update(keys, [&](int i) { return makeGroup(shown[i].label, shown[i].tips); });
    notice_->setVisible(!business.isEmpty() || positive(s.payCodeBalancePrice));
    // The text offers the opposite of what the figures have now: include when they leave the
    // amounts out, exclude when they count them. A text 100 wide makes the button 124, one 60 wide
    // leaves it at 96.
    KeloButtonSpec button = switch_->spec();
    button.text = on ? tr.setting.exclude : tr.setting.include;
    button.disabled = busy_;
    // 96 wide; the longer English labels get their width.
    button.size = {std::max(96, QFontMetrics(KeloTheme::font(14)).horizontalAdvance(button.text) + 24), 38};
    switch_->setSpec(button);

    // The three cards are made once; an answer sets their figures in place.
    const bool making = cards_.isEmpty();
    // Counts through cards_ on an update, so the card() calls below must keep their order from one
    // rebuild to the next.
    int next = 0;
    const auto& c = tr.cards;
    const auto card = [&](const QString& title, const QString& tips, double value,
                          const BusinessOverviewPayBillCompare& cmp) {
        const FinanceDataCompareCardSpec spec{
            .label = CurrencyFormat::runtimeCurrencyTextByRef(scope, title),
            .hint = tips,
            .value = financeDropZero(value),
            .compare = {{resp_->firstCompareLabel, financeDropZero(cmp.yesterdayRate)},
                        {resp_->secondCompareLabel, financeDropZero(cmp.weekRate)}}};
        if (!making) {
            static_cast<FinanceDataCompareCard*>(cards_[next++])->setSpec(spec);
            return;
        }
        auto* w = new FinanceDataCompareCard(spec, cardBox_);
        cardBox_->layout()->addWidget(w);
        cards_ << w;
    };
    card(c.totalCollection.title, c.totalCollection.tips, s.payData.allPrice, s.payData.allPriceCompare);
    card(c.businessCollection.title, c.businessCollection.tips, s.payData.orderPrice, s.payData.orderPriceCompare);
    card(c.otherCollection.title, c.otherCollection.tips, s.payData.unOrderPrice, s.payData.unOrderPriceCompare);
}

// Asks, writes and fetches in turn, with busy_ keeping the button disabled from the confirmation
// until the last step ends. Without a navigator the question can't be asked, so nothing happens.
void PaymentReconciliationOverview::switchSetting() {
    if (busy_ || !resp_ || !setting_) return;
    Navigator* nav = Global::navigator();
    if (!nav) return;
    // Taken from the figures shown and not from setting_, so the question matches the button's
    // text even if the two differ.
    const bool value = !resp_->figuresIncluded();
    const auto& tr = t().finance.paymentReconciliation.overview.setting;
    QPointer<PaymentReconciliationOverview> self(this);
    // The standard dialog's 180 (as showKeloDialog), taller by a line for each
    // line the question needs beyond two (the English one takes four).
    const QString question = tr.confirm(value ? tr.includeAction : tr.excludeAction);
    // The text is wrapped to 412 - 40 = 372 pixels. Four lines add two line heights to 180; one or
    // two lines add none.
    const int lines = int(keloWrapLines(KeloAlertCustom::contentFont(), question, 412 - 40, 8).size());
    nav->showAlert({.title = tr.title, .content = question,
                    .height = 180 + std::max(0, lines - 2) * int(KeloAlertCustom::contentLineHeight)})
        .then(this, [self, value](const DialogResult& result) {
            // Any result but 1 leaves the setting as it is. The overview may have been destroyed
            // while the dialog was open, hence the check of self.
            if (!self || result != 1 || !self->setting_) return;
            self->busy_ = true;
            self->rebuild();
            self->setting_->set(value).then(self, [self](bool saved) {
                const auto finish = [self] {
                    if (!self) return;
                    self->busy_ = false;
                    self->rebuild();
                };
                if (!saved || !self->resp_) {
                    finish();
                    return;
                }
                // The figures depend on the setting, so they are fetched again; the button stays
                // disabled meanwhile and is freed even if that fetch fails.
                self->resp_->fetch().then(self, [finish](bool) { finish(); });
            });
        });
}

// ---- Page --------------------------------------------------------------------

PaymentReconciliation::PaymentReconciliation(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PaymentReconciliation"_s);
    // The three holders become children of the page, which deletes them with itself.
    req_ = new PaymentReconciliationReqRp;
    req_->setParent(this);
    setting_ = new PaymentReconciliationIncludedInTotalRp;
    setting_->setParent(this);
    resp_ = new PaymentReconciliationRespRp([this] { return req_->state(); }, setting_);
    resp_->setParent(this);
    // Gives the request its way to the response, without which set() and reset() would change the
    // state but fetch nothing.
    req_->attach(resp_);
    filter_ = new FinanceFilter(this);
    auto* scroll = financeReportColumn(this, filter_, u"paymentReconciliationScroll"_s);
    // The body creates the overview and the two cards from the holders, so it comes after them and
    // before the first rebuildMixes().
    scroll->setWidget(paymentReconciliationBody());
    connect(req_, &Notifier::changed, this, &PaymentReconciliation::applyFilter);
    // A response brings the business types for the filter's list, so the filter is refreshed too.
    connect(resp_, &Notifier::changed, this, &PaymentReconciliation::applyFilter);
    connect(resp_, &Notifier::changed, this, &PaymentReconciliation::rebuildMixes);
    applyFilter();
    rebuildMixes();
}

QWidget* PaymentReconciliation::paymentReconciliationBody() {
    auto* inner = new QWidget;
    auto* body = new QVBoxLayout(inner);
    body->setContentsMargins(0, 0, 0, 12);
    body->setSpacing(0);
    overview_ = new PaymentReconciliationOverview(resp_, setting_, inner);
    body->addWidget(overview_);
    auto* mixes = new QHBoxLayout;
    mixes->setContentsMargins(12, 0, 12, 0);
    mixes->setSpacing(8);
    const auto& sec = t().finance.paymentReconciliation.sections;
    const auto mixColumn = [&](const QString& title, OverallBusinessCompositionCard*& card) {
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        box->addWidget(new FinanceTitle(title, nullptr, QMargins(0, 16, 0, 12), inner));
        card = new OverallBusinessCompositionCard(false, nullptr, inner);
        box->addWidget(card);
        mixes->addLayout(box);
    };
    mixColumn(sec.businessTypeComposition, businessCard_);
    mixColumn(sec.paymentTypeComposition, paymentCard_);
    businessCard_->setObjectName(u"reconciliationBusinessType"_s);
    paymentCard_->setObjectName(u"reconciliationPaymentType"_s);
    body->addLayout(mixes);
    body->addStretch(1);
    return inner;
}

void PaymentReconciliation::applyFilter() {
    const BusinessOverviewReq& r = req_->state();
    // The choice for all types comes first with -1, so the list has an entry even before a
    // response has arrived.
    QList<KeloFormSelectOption> options{{t().finance.paymentReconciliation.filter.transactionType, -1}};
    for (const BusinessOverviewTransactionTypeItem& item : resp_->state().transactionTypeList)
        options.append({item.name, int(item.key)});
    auto* type = new KeloFormSelect({.options = options, .value = int(r.transactionType), .size = {120, 38},
                                     .allValue = -1});
    type->setObjectName(u"reconciliationTransactionType"_s);
    // Should the select send a change when the request holder is gone, the guarded pointer is null
    // and the change is dropped.
    QPointer<PaymentReconciliationReqRp> req(req_);
    connect(type, &KeloFormSelect::changed, type, [req](const QVariant& v, const QVariant&) {
        if (req) req->set(u"transactionType"_s, v.toInt());
    });
    PaymentReconciliationReqRp* rp = req_;
    FinanceFilterInputs in = financeReportFilterInputs(
        r.date, std::nullopt, std::nullopt, rp, [rp](const QString& k, const QVariant& v) { return rp->set(k, v); },
        [rp] { rp->reset(); });
    in.extras = {type};
    in.isBusinessDate = true;
    filter_->setInputs(std::move(in));
}

void PaymentReconciliation::rebuildMixes() {
    const PaymentReconciliationResp& s = resp_->state();
    businessCard_->setContent(buildComposition(reconciliationBusinessTypeRows(s), {.keepPositive = true}));
    paymentCard_->setContent(buildComposition(reconciliationPaymentTypeRows(s), {.keepPositive = true}));
}

void PaymentReconciliation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first fetch waits until the page is shown; started_ keeps later showings from fetching
    // again.
    if (!started_) {
        started_ = true;
        resp_->initialFetch();
    }
}

}  // namespace kelo

#include "moc_payment_reconciliation.cpp"
