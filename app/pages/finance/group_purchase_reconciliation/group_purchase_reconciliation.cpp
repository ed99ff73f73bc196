/*
 * Two notifiers drive the page: one holds the filter, the other the last good report. A filter
 * control calls set() or reset() on the first, which stores the new request and then starts a
 * fetch on the second. The second reads the request back through a callback when the fetch starts,
 * so the state has to be stored before. A change of the request runs applyFilter(), a change of
 * the report runs rebuild(), and both set values on widgets that are kept. The first fetch waits
 * until the page is shown.
 */
#include "pages/finance/group_purchase_reconciliation/group_purchase_reconciliation.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaType>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {


// The coupon table's header: the label, and with a tip the help icon and
// the tip's own dialog on a tap.
class GroupHeaderCell : public KeloTapArea {
public:
    GroupHeaderCell(const QString& label, const QString& tip) : tip_(tip), label_(label) {
        setObjectName(QStringLiteral("groupPurchaseHeader"));
        // Without auto fill a plain child widget does not paint its palette's window colour, so
        // both are set.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, KeloColor::gridHeader);
        setPalette(p);
        auto* row = new QHBoxLayout(this);
        // The side margins (24 together), the spacing of 4 and the icon's 14 are counted again in
        // columns() for the column's width; change them together.
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(4);
        row->addWidget(keloLabel(label, 12, 600, KeloColor::text, this));
        if (!tip.isEmpty()) row->addWidget(new KeloIconView(KeloIcon::helpCircle, 14, KeloColor::secondaryText, this));
        row->addStretch(1);
    }

protected:
    // A column without a tip declines taps, as it has no text for the dialog.
    bool acceptsTap() const override { return !tip_.isEmpty(); }
    void onTap() override {
        // With no navigator the tap does nothing.
        if (Navigator* nav = Global::navigator())
            nav->showAlert({.title = label_, .content = tip_, .height = GroupPurchaseReconciliation::tipHeight(tip_),
                            .hideConfirm = true,
                            .cancelText = t().finance.groupPurchaseReconciliation.table.close});
    }

private:
    QString tip_;
    QString label_;
};

}  // namespace

AssistantVerifyCouponBillReq groupPurchaseDefaultReq() {
    const QDateTime now = Clock::now();
    AssistantVerifyCouponBillReq r;
    // One reading of the clock serves both ends, so the range cannot fall on two days around
    // midnight.
    r.date = {now, now};
    return r;
}

// A text "35%" stays as it is in a coupon's row and becomes "-" in the totals row; "0" is not
// empty and stays in both.
QString groupPurchaseCellText(const QString& text, bool totalsRow) {
    if (text.isEmpty() || (totalsRow && text.contains(u'%'))) return u"-"_s;
    return text;
}

// The coupon table's rows: the totals entry first (named "total"), then the
// coupons, each cell under its record key.
QList<QVariantMap> assistantGroupPurchaseDataSource(const AssistantVerifyCouponBillResp& s) {
    // The totals entry is copied, so naming it here leaves the report's state as it came.
    QList<AssistantVerifyCouponBillListItem> entries{s.total};
    entries.first().couponName = t().finance.shared.table.total;
    entries << s.list;
    // Each key has to match a JSON field of the list item and a column key in columns(); a column
    // whose key is not here would find no text in the row.
    static const char* keys[] = {"couponName", "verifySheetNum", "counterPrice", "couponSellPrice", "orderPayPrice",
                                 "merchantTicketAmount", "servicePrice", "couponRealPrice", "income",
                                 "couponDiscountPrice", "orderDiscountPrice"};
    QList<QVariantMap> rows;
    for (int i = 0; i < entries.size(); ++i) {
        const Json e = entries[i].toJson();
        // The number is the table's row key and also marks the totals row: with three coupons the
        // rows are 1 to 4, and 1 is the totals. The cells take their weight from it.
        QVariantMap row{{u"row"_s, i + 1}};
        for (const char* k : keys) {
            const QString key = QString::fromLatin1(k);
            const Json& v = e[key];
            // Texts such as the coupon's name pass as they are, and the other values go through
            // dropZero first. Index 0 is the totals entry, put first above.
            row.insert(key, groupPurchaseCellText(v.isString() ? v.toString() : Decimal::dropZero(v.toNumber()), i == 0));
        }
        rows << row;
    }
    return rows;
}

// The size counts UTF-16 units: a tip of 36 gives 160, one of 37 gives 220.
int GroupPurchaseReconciliation::tipHeight(const QString& tip) { return tip.size() < 37 ? 160 : 220; }

// ---- Holders -----------------------------------------------------------------

GroupPurchaseReconciliationRespRp::GroupPurchaseReconciliationRespRp(
    std::function<AssistantVerifyCouponBillReq()> req, std::function<std::optional<qint64>()> storeId)
    : req_(std::move(req)), storeId_(std::move(storeId)) {}

// The text is worked out at each call from the range kept with the answer, not from the filter,
// which may have moved on. value() gives an empty text where the list has no such entry.
QString GroupPurchaseReconciliationRespRp::firstCompareLabel() const {
    return comparedRange_ ? compareLabelCalc(*comparedRange_).value(0) : QString();
}

QString GroupPurchaseReconciliationRespRp::secondCompareLabel() const {
    return comparedRange_ ? compareLabelCalc(*comparedRange_).value(1) : QString();
}

// The future gives true only when a report was stored. A superseded answer does not settle it: the
// repeated fetch does, so the first caller gets the result for the newer filter.
Future<bool> GroupPurchaseReconciliationRespRp::fetch() {
    // This copy stays with the call, so the range stored below is the one that was asked for, even
    // if the filter changes while the call runs.
    const AssistantVerifyCouponBillReq req = req_();
    const Json body = groupDataBody(req, storeId_());
    // When begin() declines, this call sends nothing and its future is false at once.
    if (!latest_.begin(body)) return Future<bool>::ready(false);
    Promise<bool> done;
    groupDataGet(body).then(this, [this, req, done](const ApiOutcome<BaseApiModelEx<AssistantVerifyCouponBillResp>>& outcome) {
        const auto* r = outcome.taken();
        // The load is ended before the answer is judged, so a failed call closes it too. A
        // repeated fetch() reads the request and the store anew.
        if (!latest_.end()) {
            // The filter changed meanwhile: this answer is the old filter's.
            fetch().then(this, [done](bool ok) { done.resolve(ok); });
            return;
        }
        // A failed call, a code other than 0 or an answer without data leaves the former report,
        // its time and its comparison range in place.
        if (!r || r->code != 0 || !r->data) {
            done.resolve(false);
            return;
        }
        // The time and the range are set before setState(), because the rebuild that follows a
        // change reads both along with the report.
        updateTime = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
        comparedRange_ = req.date;
        setState(*r->data);
        done.resolve(true);
    });
    return done.future();
}

GroupPurchaseReconciliationReqRp::GroupPurchaseReconciliationReqRp() : StateNotifier(groupPurchaseDefaultReq()) {}

// The edit is made on a copy, so a value that cannot be read returns false with the state
// untouched and no fetch started.
bool GroupPurchaseReconciliationReqRp::set(const QString& key, const QVariant& value) {
    AssistantVerifyCouponBillReq changed = state();
    if (key == u"date") {
        const std::optional<QList<QDateTime>> dates = financeDateRange(value);
        if (!dates) return false;
        changed.date = *dates;
    } else if (key == u"orderChannel" || key == u"orderType" || key == u"thirdParty") {
        // The three integer filters share one path. The platform's key is written "thirdParty"
        // here, while its field and JSON key are "thirdparty".
        qint64 v = 0;
        if (!financeIntValue(value, v)) return false;
        (key == u"orderChannel" ? changed.orderChannel : key == u"orderType" ? changed.orderType : changed.thirdparty) = v;
    }
    // If the copy fails the edited request is stored itself, so the user's choice is kept.
    Result<AssistantVerifyCouponBillReq> copy = json::copy(changed);
    setState(copy ? *copy : changed);
    // The fetch comes after setState(), since it reads the request from this holder's state.
    // Without an attached report holder the filter still changes, but nothing loads.
    if (resp_) resp_->fetch();
    return true;
}

// The default is made anew, so the dates are those of the day of the reset, not of the day the
// page was opened.
void GroupPurchaseReconciliationReqRp::reset() {
    setState(groupPurchaseDefaultReq());
    if (resp_) resp_->fetch();
}

// ---- Page --------------------------------------------------------------------

GroupPurchaseReconciliation::GroupPurchaseReconciliation(QWidget* parent) : QWidget(parent) {
    setObjectName(u"GroupPurchaseReconciliation"_s);
    // Both holders become children of the page, which then owns them.
    req_ = new GroupPurchaseReconciliationReqRp;
    req_->setParent(this);
    // The store callback reaches the page through a guarded pointer, so it can still fall back to
    // the root scope if the page is gone.
    QPointer<QWidget> self(this);
    resp_ = new GroupPurchaseReconciliationRespRp([this] { return req_->state(); },
                                                  [self]() -> std::optional<qint64> {
                                                      // The scope is looked up at each fetch rather than
                                                      // kept, so a store chosen later is used by the next
                                                      // one. The nearest scope comes first, then the root.
                                                      ProviderScope* s = self ? ProviderScope::of(self) : nullptr;
                                                      if (!s) s = ProviderScope::root();
                                                      StoreId* id = s ? s->read(storeIdProvider) : nullptr;
                                                      // An id of 0 or below counts as no store, which
                                                      // groupDataBody() sends as [null].
                                                      if (!id || id->state() <= 0) return std::nullopt;
                                                      return id->state();
                                                  });
    resp_->setParent(this);
    req_->attach(resp_);
    // The model has to exist before the first rebuild(), which fills it and hands it to the table.
    model_ = new KeloTableModel(this);
    filter_ = new FinanceFilter(this);
    auto* scroll = financeReportColumn(this, filter_, u"groupPurchaseScroll"_s);
    auto* inner = new QWidget;
    body_ = new QVBoxLayout(inner);
    body_->setContentsMargins(12, 12, 12, 12);
    scroll->setWidget(inner);
    connect(req_, &Notifier::changed, this, &GroupPurchaseReconciliation::applyFilter);
    connect(resp_, &Notifier::changed, this, &GroupPurchaseReconciliation::rebuild);
    // The filter and the body are filled once by hand here, as no change has been signalled yet.
    applyFilter();
    // The texts are read at the time of filling, so a new language needs both passes; rebuild()
    // works from the report already held.
    onLocaleChanged(this, [this](const Translations&) {
        applyFilter();
        rebuild();
    });
    rebuild();
}

namespace {

QList<KeloFormSelectOption> groupPlatformOptions() {
    const auto& f = t().finance.groupPurchaseReconciliation.filter;
    // The values go out as the request's platform code, so the default of -1 stands for the first
    // option.
    return {{f.all, -1}, {f.douyin, 1}, {f.meituan, 2}};
}

}  // namespace

void GroupPurchaseReconciliation::applyFilter() {
    const AssistantVerifyCouponBillReq& r = req_->state();
    QPointer<GroupPurchaseReconciliationReqRp> req(req_);
    // The platform select is made once: a value put back from outside (Reset)
    // and the options of a new language are set on it, so its menu stays open.
    if (!platform_) {
        platform_ = new KeloFormSelect({.options = groupPlatformOptions(),
                                        .value = int(r.thirdparty),
                                        // Narrow enough to stand beside Reset in English too
                                        // (a long platform name is drawn a little smaller).
                                        .size = {72, 38},
                                        .padding = QMargins(6, 0, 6, 0),
                                        .resetOnValueChange = true});
        platform_->setObjectName(u"groupPurchasePlatform"_s);
        // A choice takes the same path as other filters: set() stores it and loads the report, and
        // the change signal leads back to applyFilter().
        connect(platform_, &KeloFormSelect::changed, platform_, [req](const QVariant& v, const QVariant&) {
            if (req) req->set(u"thirdParty"_s, v.toInt());
        });
    } else {
        // The options are set again at each pass, because this is also how a new language reaches
        // the menu.
        platform_->setOptions(groupPlatformOptions());
        platform_->setValue(int(r.thirdparty));
    }
    GroupPurchaseReconciliationReqRp* rp = req_;
    FinanceFilterInputs in = financeReportFilterInputs(
        r.date, r.orderChannel, r.orderType, rp, [rp](const QString& k, const QVariant& v) { return rp->set(k, v); },
        [rp] { rp->reset(); });
    // The same select is handed over at each pass, next to inputs built afresh from the request.
    in.extras = {platform_};
    in.isBusinessDate = true;
    filter_->setInputs(std::move(in));
}

// Only the layout is made here, with empty texts; rebuild() fills it right after and on each later
// change.
void GroupPurchaseReconciliation::groupPurchaseReconciliationBody() {
    content_ = new QWidget;
    body_->addWidget(content_);
    box_ = new QVBoxLayout(content_);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(8);

    // Title with the update time, the settlement note at the right.
    auto* head = new QWidget(content_);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    QPointer<GroupPurchaseReconciliationRespRp> resp(resp_);
    // The refresh button asks again with the filter as it stands. The guarded pointer makes a tap
    // harmless once the holder is gone.
    title_ = new FinanceTitleWithRefresher(QString(), QString(), [resp] {
        if (resp) resp->fetch();
    }, head);
    headRow->addWidget(title_);
    headRow->addStretch(1);
    headRow->addWidget(new KeloIconView(KeloIcon::warning, 14, QColor(0xED, 0x7B, 0x2F), head));
    note_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, head);
    note_->setObjectName(u"groupPurchaseNote"_s);
    headRow->addWidget(note_);
    box_->addWidget(head);

    auto* cards = new QWidget(content_);
    auto* flow = new KeloFlowLayout(cards, 8, 8);
    // Each blank card starts with two empty items, the number the overview later gives it.
    const FinanceDataCardSpec blank{.items = {{}, {}}};
    // The overview addresses these cards by index, 0 to 2, so their count and order belong to it.
    for (int i = 0; i < 3; ++i) {
        cards_ << new FinanceDataCard(blank, cards);
        flow->addWidget(cards_.last());
    }
    verified_ = new FinanceDataCompareCard({}, cards);
    flow->addWidget(verified_);
    box_->addWidget(cards);
    box_->addSpacing(8);
    // The coupon table is placed by this title's position in the layout.
    section_ = new FinanceTitle(QString(), nullptr, std::nullopt, content_);
    box_->addWidget(section_);
}

QList<KeloTableColumn> GroupPurchaseReconciliation::columns() const {
    const auto& tr = t().finance.groupPurchaseReconciliation;
    const auto& c = tr.overview.cards;
    const auto& cols = tr.table.columns;
    const auto& tips = tr.table.tips;
    // Each entry is the key, the title, the tip and the least width. The name column has no tip,
    // and the verified coupon count borrows its tip from the overview card.
    const QList<std::tuple<QString, QString, QString, int>> defs{
        {u"couponName"_s, cols.couponName, {}, 200},
        {u"verifySheetNum"_s, cols.verifySheetNum, c.verifiedCouponQty.tips, 150},
        {u"counterPrice"_s, cols.counterPrice, tips.counterPrice, 150},
        {u"couponSellPrice"_s, cols.couponSellPrice, tips.couponSellPrice, 150},
        {u"orderPayPrice"_s, cols.orderPayPrice, tips.orderPayPrice, 150},
        {u"merchantTicketAmount"_s, cols.merchantTicketAmount, tips.merchantTicketAmount, 150},
        {u"servicePrice"_s, cols.servicePrice, tips.servicePrice, 150},
        {u"couponRealPrice"_s, cols.couponRealPrice, tips.couponRealPrice, 150},
        {u"income"_s, cols.income, tips.income, 150},
        {u"couponDiscountPrice"_s, cols.couponDiscountPrice, tips.couponDiscountPrice, 150},
        {u"orderDiscountPrice"_s, cols.orderDiscountPrice, tips.orderDiscountPrice, 150}};
    QList<KeloTableColumn> out;
    // The probe has to match the header label's font (12 pixels, weight 600, which is DemiBold),
    // or the measured width would not fit the title drawn.
    QFont probe;
    probe.setPixelSize(12);
    probe.setWeight(QFont::DemiBold);
    for (const auto& [key, title, tip, width] : defs) {
        // Wide enough for an English title with its help icon.
        const int need = QFontMetrics(probe).horizontalAdvance(title) + 24 + (tip.isEmpty() ? 0 : 18) + 4;
        // A 120 pixel title with a tip needs 120 + 24 + 18 + 4 = 166, so a column of 150 grows to
        // 166; a 60 pixel title needs 106 and keeps 150.
        KeloTableColumn col{.key = key, .width = qreal(std::max(width, need)), .title = title};
        // The builders hold copies of the texts, because they can run after this method's own list
        // is gone.
        col.titleBuilder = [title, tip] { return new GroupHeaderCell(title, tip); };
        // Row number 1, the totals row, is drawn at weight 600 and the coupons at 400.
        col.cellBuilder = [key](const KeloTableRow& row, int) -> QWidget* {
            return keloLabel(row.value(key).toString(), 12, row.value(u"row"_s).toInt() == 1 ? 600 : 400,
                             KeloColor::text, nullptr);
        };
        // A kept row's cell takes its new text (the totals row stays row 1).
        col.cellUpdater = [key](QWidget* cell, const KeloTableRow& row, int) {
            return financeSetCellText(cell, row.value(key).toString());
        };
        out << col;
    }
    return out;
}

// The table over the model: made at the first answer, then kept; a new
// language retitles its header, or makes it anew where a title needs
// another width.
void GroupPurchaseReconciliation::groupPurchaseReconciliationTable(int rows) {
    const QList<KeloTableColumn> cols = columns();
    QList<qreal> widths;
    QStringList titles;
    for (const KeloTableColumn& c : cols) {
        widths << c.width;
        titles << c.title;
    }
    const int tableWidth = 1024 - 48;
    // The height holds all rows at 36 each plus the header's 40 and 2 more: the totals and three
    // coupons make 4 rows and 186 pixels. The count includes the totals row.
    const int height = 36 * rows + 42;
    // Titles may change on a kept table, but widths may not; equal widths are the condition for
    // keeping it.
    if (table_ && widths == shownWidths_) {
        // Only a new language gives new titles: an answer leaves the header
        // cells (and a press on one) alone.
        if (titles != shownTitles_) table_->retitle(cols);
    } else {
        if (table_) {
            // deleteLater() acts only once control is back in the event loop, so the old table is
            // hidden first, or both would show until then.
            table_->hide();
            table_->deleteLater();
        }
        table_ = new KeloTable({.columns = cols,
                                .data = model_,
                                .rowKey = u"row"_s,
                                .headerHeight = 40,
                                .rowHeight = 36,
                                .horizontalScroll = true,
                                .height = qreal(height),
                                .width = qreal(tableWidth),
                                .frozenColumns = 1},
                               content_);
        table_->setObjectName(u"groupPurchaseTable"_s);
        // Going in right after the section title keeps the table above the closing stretch, and
        // puts a replacement where the old one stood.
        box_->insertWidget(box_->indexOf(section_) + 1, table_);
        shownWidths_ = widths;
    }
    shownTitles_ = titles;
    // A kept table needs this as well, since each answer can bring another number of rows.
    table_->setFixedSize(tableWidth, height);
}

// The figures come from the report's own fields, not from its totals entry, which feeds the
// table's first row. The customer's payment shows twice, under the first card and as the second
// card's main figure, both from orderPayPrice.
void GroupPurchaseReconciliation::groupPurchaseReconciliationOverview(const AssistantVerifyCouponBillResp& s) {
    const auto& c = t().finance.groupPurchaseReconciliation.overview.cards;
    cards_[0]->setSpec({.main = {c.expectedAmount.title, c.expectedAmount.tips, financeDropZero(s.couponRealPrice)},
                        .items = {{c.customerPay.title, c.customerPay.tips, financeDropZero(s.orderPayPrice)},
                                  {c.platformServiceFee.title, c.platformServiceFee.tips, financeDropZero(s.servicePrice)}}});
    cards_[1]->setSpec({.main = {c.customerPay.title, c.customerPay.tips, financeDropZero(s.orderPayPrice)},
                        .items = {{c.groupPrice.title, c.groupPrice.tips, financeDropZero(s.couponSellPrice)},
                                  {c.merchantPromo.title, c.merchantPromo.tips, financeDropZero(s.merchantTicketAmount)}}});
    cards_[2]->setSpec({.main = {c.groupIncome.title, c.groupIncome.tips, financeDropZero(s.income)},
                        .items = {{c.groupDiscountAmount.title, c.groupDiscountAmount.tips,
                                   financeDropZero(s.orderDiscountPrice)},
                                  {c.couponDiscount.title, c.couponDiscount.tips, financeDropZero(s.couponDiscountPrice)}}});
    // Labels and figures pair by position: the first label goes with verifySheetNumYes, the second
    // with verifySheetNumLast. Before the first answer both labels are empty.
    verified_->setSpec({.label = c.verifiedCouponQty.title, .hint = c.verifiedCouponQty.tips,
                        .value = QString::number(s.verifySheetNum),
                        .compare = {{resp_->firstCompareLabel(), financeDropZero(s.verifySheetNumYes)},
                                    {resp_->secondCompareLabel(), financeDropZero(s.verifySheetNumLast)}}});
}

void GroupPurchaseReconciliation::rebuild() {
    // The constructor's call makes the body, and later calls find it. The stretch is added after
    // the body's last widget, so the table can go in above it.
    if (!content_) {
        groupPurchaseReconciliationBody();
        box_->addStretch(1);
    }
    const auto& tr = t().finance.groupPurchaseReconciliation;
    const AssistantVerifyCouponBillResp& s = resp_->state();
    title_->setTitle(tr.overview.title);
    title_->setUpdateTime(resp_->updateTime);
    // The label is touched only when the text differs, which for a plain new answer it does not.
    if (note_->text() != tr.overview.note) note_->setText(tr.overview.note);

    groupPurchaseReconciliationOverview(s);
    section_->setTitle(tr.sections.couponComposition);

    // Rows are matched by their number, so the ones there were keep their widgets.
    const QList<QVariantMap> rows = assistantGroupPurchaseDataSource(s);
    // The model gets its rows before the table is made or sized. Even an empty report has the
    // totals row, so the table is then one row high, 78 pixels.
    model_->setRows(rows);
    groupPurchaseReconciliationTable(int(rows.size()));
}

void GroupPurchaseReconciliation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show loads the report; showing the page again keeps what is there. The flag
    // is set before the fetch, so another show while it runs starts no second one.
    if (!started_) {
        started_ = true;
        resp_->fetch();
    }
}

}  // namespace kelo

#include "moc_group_purchase_reconciliation.cpp"
