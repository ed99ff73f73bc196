/*
 * Builds two pages for a stored order, one to take bottles out and one to set later expiry dates,
 * plus the dialog that asks for a member's SMS code. Both pages read the same detail holder from
 * the page scope and edit its working lines, operateGoods(), in place, so a request is simply
 * those lines filtered at sending time. A take-out runs in steps: an empty check, a check for an
 * earlier unknown result, a back-end check, then either the code dialog or a plain confirmation,
 * and last the take-out call. A postponement goes straight from confirmation to its call. Network
 * answers arrive later, so callbacks hold guarded pointers and test them before touching a page.
 * Once a take-out or postponement is settled, or the page is left by its back arrow, the order is
 * fetched again so that the working lines follow the store.
 */
#include "pages/save_liquor/save_liquor_operations.h"

#include "i18n/translations.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/save_liquor/save_liquor_order_add.h"
#include "pages/save_liquor/state/save_liquor_state.h"
#include "pages/save_liquor/widgets/save_liquor_parts.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The caret of the code boxes: a grey bar fading in and out, 500 ms each way.
class LiquorBlinkingCursor : public QWidget {
public:
    // The fade has no loop count: each natural end flips the direction and starts it again, which
    // gives 0 to 1, then 1 to 0, without a jump. Starting a stopped backward animation begins at
    // its end value, so the opacity carries on from where it was.
    explicit LiquorBlinkingCursor(QWidget* parent) : QWidget(parent), fade_(new QVariantAnimation(this)) {
        setFixedSize(2, 25);
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        fade_->setDuration(500);
        fade_->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(fade_, &QVariantAnimation::finished, this, [this] {
            fade_->setDirection(fade_->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                   : QAbstractAnimation::Forward);
            fade_->start();
        });
    }

protected:
    // stop() does not emit finished, so hiding the caret really ends the cycle instead of flipping
    // and restarting it. Carets in the boxes not being typed into therefore run no animation.
    void showEvent(QShowEvent*) override { fade_->start(); }
    void hideEvent(QHideEvent*) override { fade_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(fade_->currentValue().toReal());
        p.fillRect(rect(), KeloColor::secondaryText);
    }

private:
    QVariantAnimation* fade_;
};

void liquorToast(const QWidget* context, const QString& text) { KeloNavigator::showToast(context, text); }

// The facts over both operation pages: order, customer, cabinet, time, remark.
void addOrderFacts(QVBoxLayout* column, const SaveLiquorOrderDetailResp& d, QWidget* parent) {
    const auto& tr = t().saveLiquor;
    const auto row = [&](const QString& label, const QString& value) {
        column->addWidget(new SaveLiquorFormItem(label, saveLiquorText(value, 14, 400, KeloColor::text), 32, false, parent));
    };
    row(tr.shared.orderNo, d.orderNo);
    // An id below 1 means the order has no member, so a dash stands in for name and mobile. The
    // test is on the id and not on the name.
    row(tr.shared.customerInfo, d.memberId < 1 ? u"-"_s : d.memberName + u' ' + d.memberMobile);
    row(tr.shared.cabinet, d.cabinetName.isEmpty() ? u"-"_s : d.cabinetName);
    row(tr.shared.saveTime, d.createTime);
    row(tr.postpone.saveRemark, d.remark.isEmpty() ? u"-"_s : d.remark);
    auto* line = new KeloDottedLine(1, parent);
    // The width limits are opened and the horizontal policy set to expanding so that the column
    // can stretch the line across the page, while its height stays at 1.
    line->setMinimumWidth(0);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(line);
}

// A page of an operation: the header with its back arrow, the scrolling
// body and the footer. Returns the body's column.
// The white frame of both pages, whose side drawer is the member drawer of
// the page's route; gives the column of the scrolling body.
QVBoxLayout* operationFrame(QWidget* page, const char* route, KeloScaffold** scaffold, const QString& title,
                            const QString& confirm, KeloButton** button, const std::function<void()>& onBack) {
    auto* frame = new QWidget;
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = title, .centerTitle = true, .showBack = true}, frame);
    // The page is the context object of this connection, so onBack, which captures the page, is
    // not called once the page is destroyed.
    QObject::connect(header, &KeloDrawerHeader::backTapped, page, onBack);
    outer->addWidget(header);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);
    outer->addWidget(saveLiquorScroll(body, frame), 1);
    // Both constructors connect the confirm button as soon as this function returns, so the footer
    // has to fill the button pointer here.
    outer->addWidget(saveLiquorFooter(confirm, button, frame));

    *scaffold = new KeloScaffold(frame, page);
    (*scaffold)->setBackgroundColor(KeloColor::white);
    (*scaffold)->setDrawer(new MemberDrawer({.fromPath = QString::fromLatin1(route), .selectOnly = false}));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(*scaffold);
    return column;
}

QWidget* sectionTitle(const QString& text) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 12, 0, 20);
    l->addWidget(saveLiquorText(text, 16, 600, KeloColor::text, box));
    return box;
}

// The first three columns of both operation pages: goods, spec, what is left.
QList<KeloTableColumn> workingLineColumns(const std::function<SaveLiquorRecordGoods(int)>& line, const QString& goods,
                                          const QString& spec, const QString& left) {
    // The builders take the goods through `line` when a cell is built instead of keeping a copy,
    // so a cell built after a re-read shows the newer values. Both pages share these columns and
    // append their own behind them.
    return {
        {.key = u"goodsName"_s, .width = 252, .title = goods,
         .cellBuilder = [line](const KeloTableRow& r, int) {
             const SaveLiquorRecordGoods g = line(r.index());
             return saveLiquorGoodsCell(g.goodsImage.value_or(QString()), g.goodsName);
         }},
        {.key = u"optionName"_s, .width = 140, .title = spec,
         .cellBuilder = [line](const KeloTableRow& r, int) {
             const SaveLiquorRecordGoods g = line(r.index());
             // An option id below 1 marks goods without a spec, shown as a dash.
             return saveLiquorTextCell(g.optionId < 1 ? u"-"_s : g.optionName);
         }},
        {.key = u"surplusNum"_s, .width = 104, .title = left,
         .cellBuilder = [line](const KeloTableRow& r, int) {
             return saveLiquorTextCell(QString::number(line(r.index()).surplusNum.value_or(0)));
         }},
    };
}

QList<KeloTableColumn> headed(QList<KeloTableColumn> columns) {
    for (KeloTableColumn& c : columns) c.titleFont = KeloTheme::font(14, 600);
    return columns;
}

// The rows carry nothing but their index under "key". The cell builders look everything else up by
// that index, so row i has to stay line i of the working lines.
KeloTable* linesTable(const QList<KeloTableColumn>& columns, int lines, QWidget* parent) {
    auto* model = new KeloTableModel;
    QList<QVariantMap> rows;
    for (int i = 0; i < lines; ++i) rows.append({{u"key"_s, i}});
    model->setRows(rows);
    auto* table = new KeloTable({.columns = headed(columns), .data = model, .rowKey = u"key"_s, .headerHeight = 38,
                                 .headerColor = KeloColor::gridHeader, .headerTextColor = KeloColor::text,
                                 .rowHeight = 70, .cellPadding = 0, .height = 38 + 70.0 * lines, .hideRowDivider = false},
                                parent);
    // The model is needed to construct the table and so exists before it; parenting it afterwards
    // makes the table its owner and deletes the two together.
    model->setParent(table);
    // The widget is 24 pixels taller than the height given in the options. With 3 lines the
    // options say 38 + 210 = 248 and the widget gets 210 + 62 = 272; with no lines it is 38
    // against 62.
    table->setFixedHeight(lines * 70 + 62);
    return table;
}

}  // namespace

// ---- take-out

SaveLiquorOrderTakeout::SaveLiquorOrderTakeout(ProviderScope* pageScope, QWidget* parent)
    : QWidget(parent), scope_(pageScope) {
    setObjectName(u"SaveLiquorOrderTakeout"_s);
    setAutoFillBackground(true);
    // The three holders belong to the scope and not to this page. They are kept as guarded
    // pointers and tested before use, because callbacks can run after a holder is gone.
    detail_ = pageScope->read(saveLiquorDetailRpProvider);
    req_ = pageScope->read(saveLiquorOrderSaveReqProvider);
    setting_ = pageScope->read(saveLiquorGetSettingProvider);
    remark_ = new KeloTextController(QString(), this);
    const auto& tr = t().saveLiquor.takeout;
    QVBoxLayout* column =
        operationFrame(this, kSaveLiquorTakeoutRoute, &scaffold_, tr.title, t().common.confirm, &confirm_, [this] { back(); });
    confirm_->setObjectName(u"saveLiquorTakeoutConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &SaveLiquorOrderTakeout::takeOut);

    // The table bar.
    auto* bar = new SaveLiquorBox(KeloColor::selectedFill, QColor(), 4, this);
    bar->setFixedHeight(48);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    barRow->setSpacing(8);
    barRow->addWidget(new KeloIconView(KeloIcon::warning, 16, KeloColor::accent, bar));
    barRow->addWidget(saveLiquorText(tr.toDesk, 14, 600, KeloColor::text, bar));
    deskText_ = saveLiquorText(QString(), 14, 400, KeloColor::text, bar);
    barRow->addWidget(deskText_);
    barRow->addStretch(1);
    auto* link = (saveLiquorLink(tr.selectDesk, u"saveLiquorSelectDesk"_s, bar));
    barRow->addWidget(link);
    deskLink_ = link;
    // The desk choice does not come back through this dialog's result. The bar follows req_
    // through its changed signal, connected further down to rebuildDesk().
    connect(link, &KeloTapArea::tapped, this, [this] {
        if (req_) KeloNavigator::showDialog(this, SaveLiquorDeskSelectorDialog(req_));
    });
    auto* barBox = new QWidget;
    auto* barBoxL = new QVBoxLayout(barBox);
    barBoxL->setContentsMargins(0, 12, 0, 12);
    barBoxL->addWidget(bar);
    column->addWidget(barBox);

    if (detail_ && detail_->detail()) addOrderFacts(column, *detail_->detail(), this);
    column->addWidget(sectionTitle(tr.goodsSection));

    // The number of rows is settled here, once. A later read of the order can change the length of
    // the list, which is why the lookups and handlers below check their index again.
    const int n = detail_ ? int(detail_->operateGoods().size()) : 0;
    // The slots have to exist before the table is made: the quantity builder stores a field only
    // at an index already inside the list, and a field not stored would be missed by
    // quantityField() and by the refresh after a re-read.
    quantities_.resize(n);
    const auto& c = tr.columns;
    // The builders outlive this constructor, so they capture a guarded copy of the pointer. If the
    // holder is gone or the index is out of range, value() and the fallback give a default line
    // instead of reading past the list.
    QPointer<SaveLiquorDetailRp> detail = detail_;
    const auto line = [detail](int i) { return detail ? detail->operateGoods().value(i) : SaveLiquorRecordGoods{}; };
    // The expiry flag comes from the order's own goods while the quantities come from the working
    // lines. Both are read with the same index, so the two lists must keep the same order.
    const auto expired = [detail](int i) {
        return detail && detail->detail() && i < detail->detail()->orderGoods.size() && detail->detail()->orderGoods[i].isExpired;
    };
    QList<KeloTableColumn> columns = workingLineColumns(line, c.goodsName, c.spec, c.remainingQty);
    columns += {
        {.key = u"num"_s, .width = 160, .title = c.takeoutQty,
         .cellBuilder = [this, line, expired](const KeloTableRow& r, int) -> QWidget* {
             const int i = r.index();
             const SaveLiquorRecordGoods g = line(i);
             // The remaining count is the upper limit of the field: with 3 left it accepts 0 to 3.
             // A missing count is treated as 0, which makes the field read-only, as an expired
             // line does.
             const qint64 max = g.surplusNum.value_or(0);
             auto* input = new KeloFormInput({.value = QString::number(g.num), .size = {100, 38},
                                              .keyboardType = KeloInputType::number, .integerMode = true,
                                              .min = Number(0), .max = Number(max), .maxLength = 9,
                                              .readOnly = expired(i) || max == 0});
             input->setObjectName(u"saveLiquorQty_"_s + saveLiquorLineKey(g.goodsId, g.optionId));
             // A cell that is built again puts its new field in the slot, so the list points at
             // the field last built for that line.
             if (i < quantities_.size()) quantities_[i] = input;
             // Typing writes straight into the shared working line, clamped to what is left, and
             // takeOut() reads it from there and not from the field. The index is checked again
             // because the order may have been read anew with fewer lines.
             connect(input, &KeloFormInput::changed, this, [this, i, max](const QString& text) {
                 if (!detail_ || i >= detail_->operateGoods().size()) return;
                 detail_->operateGoods()[i].num = saveLiquorClampedQty(text, max);
             });
             return saveLiquorCell(input);
         }},
        {.key = u"expireDate"_s, .width = 120, .title = c.expireTime,
         .cellBuilder = [line, expired, tr](const KeloTableRow& r, int) -> QWidget* {
             const int i = r.index();
             auto* box = new QWidget;
             auto* l = new QVBoxLayout(box);
             l->setContentsMargins(0, 0, 0, 0);
             l->setSpacing(2);
             // Lateness is the order's own flag and is not worked out from the date shown, so the
             // red colour agrees with the read-only quantity field.
             const bool late = expired(i);
             l->addWidget(saveLiquorText(saveLiquorDateText(line(i).expireDate), 14, 400,
                                         late ? KeloColor::danger : KeloColor::text, box));
             if (late) l->addWidget(saveLiquorText(tr.expired, 14, 400, KeloColor::danger, box));
             return saveLiquorCell(box);
         }},
    };
    column->addWidget(linesTable(columns, n, this));

    QWidget* remarkBox = saveLiquorRemarkBox(remark_, tr.enterRemark, u"saveLiquorTakeoutRemark"_s, 8);
    auto* remarkRow = new QWidget;
    auto* rr = new QVBoxLayout(remarkRow);
    rr->setContentsMargins(0, 12, 0, 12);
    rr->addWidget(new SaveLiquorFormItem(tr.takeoutRemark, remarkBox, 120, false, remarkRow));
    column->addWidget(remarkRow);
    column->addStretch(1);

    if (req_) connect(req_, &Notifier::changed, this, &SaveLiquorOrderTakeout::rebuildDesk);
    // A detail read again (after a refused take-out) starts its lines at 0:
    // the fields show what will be sent.
    if (detail_)
        connect(detail_, &Notifier::changed, this, [this] {
            // The loop stops at the shorter of the two lists, since a re-read may change the
            // number of lines. A slot whose cell was not built, or whose field is gone, is null
            // and skipped, and a field already showing the right number is left alone.
            for (int i = 0; i < quantities_.size() && i < detail_->operateGoods().size(); ++i)
                if (const QString shown = QString::number(detail_->operateGoods()[i].num);
                    quantities_[i] && quantities_[i]->text() != shown)
                    quantities_[i]->controller()->setText(shown);
        });
    // The signal reports later changes only, so the desk already chosen is put into the bar by
    // hand.
    rebuildDesk();
    // The answer is not awaited. takeOut() looks at the setting when it needs it, after the
    // back-end check has come back.
    if (setting_) setting_->fetch();
}

// Gives null for an index out of range and for a line whose cell has not been built.
KeloFormInput* SaveLiquorOrderTakeout::quantityField(int i) const { return quantities_.value(i); }

void SaveLiquorOrderTakeout::rebuildDesk() {
    if (req_) deskText_->setText(req_->deskText);
}

// The typed quantities sit in the shared working lines, not in this page, so leaving without a
// take-out reads the order again to drop them.
void SaveLiquorOrderTakeout::back() {
    if (detail_) detail_->fetch(detail_->id());
    saveLiquorClosePage(this);
}

// Starts the chain that ends in a take-out. Each step returns early if its condition fails, and
// the page closes only after a take-out that was confirmed as done.
void SaveLiquorOrderTakeout::takeOut() {
    if (!detail_) return;
    // Builds the request from the lines, desk and remark as they are at the moment of the call. It
    // is used once for the check and again after the confirmation, so the second request holds the
    // values of that later moment. Lines at 0 are left out: quantities 0, 2, 0 give a single
    // entry. No chosen desk is sent as 0.
    const auto request = [this] {
        SaveLiquorGetLiquorReq req;
        req.deskId = req_ ? req_->state().deskId.value_or(0) : 0;
        for (const SaveLiquorRecordGoods& g : detail_->operateGoods())
            if (g.num != 0) req.goodsData.append(g);
        req.orderId = detail_->id();
        req.remark = remark_->text();
        return req;
    };
    const SaveLiquorGetLiquorReq req = request();
    // Nothing typed means there is nothing to check or confirm, so the cashier is told before any
    // request goes out.
    if (req.goodsData.isEmpty()) {
        liquorToast(this, t().saveLiquor.takeout.enterTakeoutQty);
        return;
    }
    QPointer<SaveLiquorOrderTakeout> self(this);
    // A take-out of this order left unknown: the order is read again first,
    // and its lines start from what the store holds.
    if (detail_->takeoutUnsettled(req.orderId)) {
        // Sending again on top of a take-out whose outcome is unknown could take the same bottles
        // twice. The tap is therefore spent on reading the order, and the cashier has to enter the
        // quantities anew.
        detail_->fetch(req.orderId);
        liquorToast(this, t().saveLiquor.takeout.lostReadFirst);
        return;
    }
    // A setting not read (yet) is the plain confirmation's: a store that asks
    // for the member's code refuses a take-out without it, and says so.
    SaveLiquorApi().saveLiquorGetLiquorCheck(req).then(this, [self, request](const ApiOutcome<BaseApiModel>& checked) {
        // The page may have been destroyed or hidden while the check was under way; then no dialog
        // is opened. Any code other than 0 ends the take-out here, with the page left open.
        if (!self || saveLiquorCode(checked) != 0 || !self->isVisible()) return;
        // Shared ending of both ways of confirming. The order is read again whether or not the
        // take-out succeeded; a refusal stops there and keeps the page open for another try.
        const auto finish = [self](bool succeeded) {
            if (!self) return;
            if (self->detail_) self->detail_->fetch(self->detail_->id());
            if (!succeeded) return;
            // The parent is taken before the page closes, because the message has to appear on a
            // widget that outlives this page. The guarded pointer covers the parent going away
            // too.
            const QPointer<QWidget> context = self->parentWidget();
            saveLiquorClosePage(self);
            liquorToast(context, t().saveLiquor.takeout.takeoutSuccess);
        };
        // The dialog sends the take-out itself, so only the ending is left to do here. It receives
        // its own copy of the lines and the remark. A result that is not true, as after a
        // cancelled dialog, leaves the page as it is.
        if (self->setting_ && self->setting_->state().openVerify == 1) {
            auto* dialog = new SaveLiquorSmsCodeDialog(self->scope_, self->detail_->operateGoods(), self->remark_->text());
            KeloNavigator::showDialog(self, dialog).then(self, [finish](const QVariant& r) {
                if (r.toBool()) finish(true);
            });
            return;
        }
        const auto& tr = t().saveLiquor.takeout;
        Global::navigator()
            ->showAlert({.title = tr.confirmTakeoutTitle, .content = tr.confirmTakeoutContent, .height = 156})
            .then(self, [self, request, finish](DialogResult answer) {
                // Only answer 1 goes ahead. The page and the detail holder are tested again
                // because either can disappear while the question is open.
                if (!self || answer != 1 || !self->isVisible() || !self->detail_) return;
                self->detail_->saveLiquorGetLiquor(request()).then(
                    self, [finish](const std::optional<ApiOutcome<BaseApiModel>>& r) {
                        // An unknown one is told by the order's holder once it has read the order again.
                        if (!r || r->unknown()) return;
                        // Unknown results have already returned above, so a missing taken value
                        // here means a refusal: the order is re-read and the page stays.
                        finish(r->taken() != nullptr);
                    });
            });
    });
}

// ---- postpone

SaveLiquorOrderPostpone::SaveLiquorOrderPostpone(ProviderScope* pageScope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"SaveLiquorOrderPostpone"_s);
    setAutoFillBackground(true);
    detail_ = pageScope->read(saveLiquorDetailRpProvider);
    const auto& tr = t().saveLiquor.postpone;
    QVBoxLayout* column = operationFrame(this, kSaveLiquorPostponeRoute, &scaffold_, tr.title, tr.confirmPostponeTitle,
                                         &confirm_, [this] { back(); });
    confirm_->setObjectName(u"saveLiquorPostponeConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &SaveLiquorOrderPostpone::postpone);
    auto* top = new QWidget;
    top->setFixedHeight(12);
    column->addWidget(top);
    if (detail_ && detail_->detail()) addOrderFacts(column, *detail_->detail(), this);
    column->addWidget(sectionTitle(tr.goodsSection));
    const int n = detail_ ? int(detail_->operateGoods().size()) : 0;
    QPointer<SaveLiquorDetailRp> detail = detail_;
    const auto line = [detail](int i) { return detail ? detail->operateGoods().value(i) : SaveLiquorRecordGoods{}; };
    const auto& c = tr.columns;
    // Midnight today is the earliest date the fields offer, so today itself can still be picked.
    // It is worked out once, when the page is built.
    const QDateTime today = QDateTime(kelo::Clock::today(), QTime(0, 0));
    QList<KeloTableColumn> columns = workingLineColumns(line, c.goodsName, c.spec, c.remainingQty);
    columns += {
        {.key = u"expireDate"_s, .width = 120, .title = c.expireTime,
         .cellBuilder = [line](const KeloTableRow& r, int) { return saveLiquorTextCell(saveLiquorDateText(line(r.index()).expireDate)); }},
        {.key = u"postponeDate"_s, .width = 160, .title = c.postponeTime,
         .cellBuilder = [this, line, today](const KeloTableRow& r, int) -> QWidget* {
             const int i = r.index();
             const SaveLiquorRecordGoods g = line(i);
             // A line with no bottles left has nothing to extend. It gets a dash and no date
             // field, and postpone() leaves it out by the same test.
             if (g.surplusNum.value_or(0) < 1) return saveLiquorTextCell(u"-"_s);
             // The stored text must parse as an ISO date. If it does not, the field opens on today
             // but is marked as having no value, and the working line is not changed by that.
             QDate shown = QDate::fromString(g.postponeDate, Qt::ISODate);
             const bool has = shown.isValid();
             if (!has) shown = today.date();
             // The filter takes a list of two dates, so a single day is passed as both start and
             // end.
             auto* field = new KeloCalendarFilter({.label = u" "_s, .dates = {QDateTime(shown, QTime(0, 0)), QDateTime(shown, QTime(0, 0))},
                                                   .singleSelection = true, .hasValue = has, .width = 120,
                                                   .minDate = today, .type = u"single"_s, .dateOnly = true});
             field->setObjectName(u"saveLiquorPostponeDate_"_s + QString::number(g.goodsId) + QString::number(g.optionId));
             dates_.append({i, field});
             connect(field, &KeloCalendarFilter::changed, this, [this, i](const QList<QDateTime>& dates) {
                 if (!dates.isEmpty()) pickDate(i, dates.first().date());
             });
             return saveLiquorCell(field);
         }},
    };
    table_ = linesTable(columns, n, this);
    column->addWidget(table_);
    column->addStretch(1);
    // A detail read again (after a refused postponement) brings back each
    // line's date: the fields show what will be sent.
    if (detail_)
        connect(detail_, &Notifier::changed, this, [this] {
            // Fields that no longer exist are null and skipped. An index past the end of a newly
            // read list gives a default line, whose date does not parse, and the field is then
            // left untouched.
            for (const auto& [i, field] : std::as_const(dates_)) {
                const QDate date = QDate::fromString(detail_->operateGoods().value(i).postponeDate, Qt::ISODate);
                if (field && date.isValid()) field->setDates({QDateTime(date, QTime(0, 0)), QDateTime(date, QTime(0, 0))});
            }
        });
}

// Changes only the working line; nothing is sent until postpone() is confirmed. An invalid date or
// an index outside the list is ignored.
void SaveLiquorOrderPostpone::pickDate(int i, const QDate& date) {
    if (!detail_ || i < 0 || i >= detail_->operateGoods().size() || !date.isValid()) return;
    // This text is read back with Qt::ISODate when cells are built and when fields are refreshed,
    // so its format has to remain readable that way.
    detail_->operateGoods()[i].postponeDate = dayTimeGet(QDateTime(date, QTime(0, 0)));
}

// Picked dates live in the shared working lines, so the order is read again to replace them when
// the page is left.
void SaveLiquorOrderPostpone::back() {
    if (detail_) detail_->fetch(detail_->id());
    saveLiquorClosePage(this);
}

void SaveLiquorOrderPostpone::postpone() {
    if (!detail_) return;
    const auto& tr = t().saveLiquor.postpone;
    QPointer<SaveLiquorOrderPostpone> self(this);
    Global::navigator()
        ->showAlert({.title = tr.confirmPostponeTitle, .content = tr.confirmPostponeContent, .height = 156})
        .then(this, [self](DialogResult answer) {
            // The request is built after the answer, from the lines as they are then. It takes
            // each line that still has bottles, including those whose date was not touched:
            // remaining counts 2, 0, 1 send the first and third lines.
            if (!self || answer != 1 || !self->detail_) return;
            SaveLiquorPostponeReq req;
            for (const SaveLiquorRecordGoods& g : self->detail_->operateGoods())
                if (g.surplusNum.value_or(0) > 0) req.goodsData.append(g);
            req.orderId = self->detail_->id();
            self->detail_->saveLiquorPostpone(req).then(self, [self](bool ok) {
                if (!self) return;
                // The order is read again on success and on failure alike. After a failure the
                // page stays open, and the changed signal puts the dates of the new lines into the
                // fields.
                if (self->detail_) self->detail_->fetch(self->detail_->id());
                if (!ok) return;
                // Taken before closing, so that the message has a widget left to appear on.
                const QPointer<QWidget> context = self->parentWidget();
                saveLiquorClosePage(self);
                liquorToast(context, t().saveLiquor.postpone.postponeSuccess);
            });
        });
}

// ---- the SMS code

SaveLiquorSmsCodeDialog::SaveLiquorSmsCodeDialog(ProviderScope* pageScope, QList<SaveLiquorRecordGoods> goods,
                                                 QString remark, QWidget* parent)
    : KeypadDialogLayout({.title = t().saveLiquor.dialogs.smsCode.title,
                          .height = 559,
                          .onConfirm = [this] { handleCodeConfirm(); },
                          .noDot = true},
                         parent),
      goods_(std::move(goods)),
      remark_(std::move(remark)) {
    setObjectName(u"SaveLiquorSmsCodeDialog"_s);
    detail_ = pageScope->read(saveLiquorDetailRpProvider);
    req_ = pageScope->read(saveLiquorOrderSaveReqProvider);
    masked_ = saveLiquorMaskedMobile(detail_ && detail_->detail() ? detail_->detail()->memberMobile : QString());
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &SaveLiquorSmsCodeDialog::tick);

    auto* content = new QWidget;
    // The four boxes of 60 take 240 of the 446 pixels, and the stretches between them share the
    // rest evenly.
    content->setFixedSize(446, 134);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    prompt_ = saveLiquorText(QString(), 14, 400, KeloColor::text, content);
    top->addWidget(prompt_, 1);
    auto* send = new KeloTapArea(content);
    send->setObjectName(u"saveLiquorSmsSend"_s);
    send->setMinimumHeight(32);
    auto* sendRow = new QHBoxLayout(send);
    sendRow->setContentsMargins(0, 0, 0, 0);
    sendRow->setSpacing(2);
    sendLabel_ = saveLiquorText(QString(), 14, 400, KeloColor::accent, send);
    sendRow->addWidget(sendLabel_);
    sendRow->addWidget(new KeloIconView(KeloIcon::arrowRight, 14, KeloColor::accent, send));
    send_ = send;
    connect(send, &KeloTapArea::tapped, this, &SaveLiquorSmsCodeDialog::tapSend);
    top->addWidget(send);
    column->addLayout(top);
    column->addSpacing(12);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* box = new SaveLiquorBox(KeloColor::white, KeloColor::fieldBorder, 8, content);
        box->setFixedSize(60, 60);
        auto* bl = new QVBoxLayout(box);
        // refresh() finds this label as the box's QLabel child, so a second label in the box could
        // be picked up in its place.
        QLabel* dot = keloLabel(QString(), 28, 600, KeloColor::text, box);
        dot->setAlignment(Qt::AlignCenter);
        bl->addWidget(dot);
        // The caret is placed by hand and not by the box's layout: 29 = (60 - 2) / 2 across, and
        // 17 is (60 - 25) / 2 = 17.5 rounded down. refresh() looks it up by its object name, so
        // the name must match there.
        auto* caret = new LiquorBlinkingCursor(box);
        caret->setObjectName(u"saveLiquorCaret"_s);
        caret->move(29, 17);
        caret->hide();
        boxes_.append(box);
        if (i > 0) boxes->addStretch(1);
        boxes->addWidget(box);
    }
    column->addLayout(boxes);
    errorLabel_ = saveLiquorText(QString(), 14, 400, KeloColor::danger, content);
    column->addSpacing(8);
    column->addWidget(errorLabel_);
    column->addStretch(1);
    setContent(content);
    connect(this, &KeypadDialogLayout::key, this, [this](const QString& key, KeloKeyboardKeyType type) {
        changeInsert(key, type == KeloKeyboardKeyType::delete_);
    });
    // Without a focus policy the dialog itself would not take keyboard focus, and keyPressEvent()
    // could not serve a physical keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // The prompt, the send control and the first caret have no content until this call.
    refresh();
}

SaveLiquorSmsCodeDialog::~SaveLiquorSmsCodeDialog() { timer_->stop(); }

QString SaveLiquorSmsCodeDialog::errorText() const { return error_; }
QString SaveLiquorSmsCodeDialog::prompt() const { return prompt_->text(); }
QString SaveLiquorSmsCodeDialog::sendText() const { return sendLabel_->text(); }

// Derives all that is shown from the state fields and changes none of them. Code that alters the
// typed code, the lock, the countdown or the error has to call it afterwards, or the dialog keeps
// showing the old state.
void SaveLiquorSmsCodeDialog::refresh() {
    const auto& tr = t().saveLiquor.dialogs.smsCode;
    prompt_->setText(codeSent_ ? tr.sentToMobile(masked_) : tr.sendToMobile(masked_));
    // The countdown shows only while the timer runs. While the picture dialog is open the control
    // is locked but not counting, so it shows the send text, or the resend text once an attempt
    // has been answered.
    sendLabel_->setText(locked_ && codeSent_ && timer_->isActive() ? tr.resendIn(countdown_)
                        : sendTried_                               ? tr.resend
                                                                   : tr.send);
    // The digits are shown as dots. With two digits typed, boxes 0 and 1 are filled and the caret
    // stands in box 2; with four typed, no box index equals the length and no caret shows.
    for (int i = 0; i < boxes_.size(); ++i)
        if (auto* dot = boxes_[i]->findChild<QLabel*>()) dot->setText(i < code_.size() ? u"●"_s : QString());
    // The caret shows in the box the next digit goes to.
    for (int i = 0; i < boxes_.size(); ++i)
        if (auto* caret = boxes_[i]->findChild<QWidget*>(u"saveLiquorCaret"_s))
            caret->setVisible(i == code_.size());
    errorLabel_->setText(error_);
}

// Deleting from an empty code does nothing. Keys that are not a single digit, and a fifth digit,
// are ignored.
void SaveLiquorSmsCodeDialog::changeInsert(const QString& value, bool isDelete) {
    if (isDelete) code_.chop(1);
    else if (code_.size() < 4 && value.size() == 1 && value.at(0).isDigit()) code_.append(value);
    refresh();
}

// Works on key labels in any letter case. "Numpad 7" becomes "numpad 7", loses its first six
// characters and is trimmed to "7"; "Numpad Enter" ends up as "enter" in the same way. The length
// test keeps a longer number from counting as one digit.
void SaveLiquorSmsCodeDialog::physicalKey(const QString& label) {
    QString key = label.toLower();
    if (key.startsWith(u"numpad"_s)) key = key.mid(6).trimmed();
    bool digit = false;
    key.toInt(&digit);
    if (digit && key.size() == 1) {
        if (code_.size() < 4) code_.append(key);
        refresh();
    } else if (key.startsWith(u"backspace"_s)) {
        if (!code_.isEmpty()) code_.chop(1);
        refresh();
    } else if (key == u"enter") {
        handleCodeConfirm();
    }
}

// Turns Qt keys into the labels physicalKey() understands, so that both inputs follow the same
// rules. The digit codes are consecutive, so Key_7 - Key_0 gives 7. Keys not handled here go on to
// the base class.
void SaveLiquorSmsCodeDialog::keyPressEvent(QKeyEvent* event) {
    const int k = event->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        const QString digit = QString::number(k - Qt::Key_0);
        physicalKey(event->modifiers() & Qt::KeypadModifier ? u"Numpad "_s + digit : digit);
    } else if (k == Qt::Key_Backspace) {
        physicalKey(u"Backspace"_s);
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        physicalKey(u"Enter"_s);
    } else {
        KeypadDialogLayout::keyPressEvent(event);
    }
}

void SaveLiquorSmsCodeDialog::tapSend() {
    if (locked_ || !detail_ || !detail_->detail()) return;
    // Locked before the picture dialog opens, so a second tap cannot start another request. The
    // lock is released by tick() when the countdown ends, or when the picture dialog closes with
    // no countdown running.
    locked_ = true;
    refresh();
    const qint64 memberId = detail_->detail()->memberId;
    QPointer<SaveLiquorSmsCodeDialog> self(this);
    showGraphicalCodeDialog(this, [self, memberId](const QString& id, const QString& code) {
        // The answer may arrive after this dialog is gone. The picture dialog still needs its
        // verdict, so only the updates of this dialog's state depend on `self`.
        return SaveLiquorApi().getLiquorVerifyCode(memberId, id, code).map([self](const ApiOutcome<BaseApiModel>& r) {
            const bool sent = r.taken() != nullptr;
            if (self) {
                self->sendTried_ = true;
                if (sent) {
                    self->codeSent_ = true;
                    // The countdown starts only for a code known to be sent. It is set before the
                    // refresh below, which reads both the number and the timer.
                    self->countdown_ = 60;
                    self->timer_->start();
                }
                // Its answer lost, the code may be on its way: said so, and
                // sending again (a second message) is the cashier's.
                if (r.unknown()) self->error_ = t().saveLiquor.dialogs.smsCode.sendUnknown;
                self->refresh();
            }
            // An unknown result closes the picture dialog just as a sent code does, but without a
            // running timer, so the control is unlocked at once. A refusal keeps the picture
            // dialog open with a new picture.
            if (r.unknown()) return GraphicalCodeVerdict::closeWith(1);
            return sent ? GraphicalCodeVerdict::closeWith(1) : GraphicalCodeVerdict::newPicture();
        });
    }).then(this, [self](DialogResult) {
        // Closed without a code sent: the control can be used again.
        if (self && !self->timer_->isActive()) {
            // With the timer running the lock has to stay, because the countdown releases it.
            self->locked_ = false;
            self->refresh();
        }
    });
}

void SaveLiquorSmsCodeDialog::tick() {
    // Starting from 60, the sixtieth tick brings the count to 0, about a minute after sending. The
    // count is then reset and the control unlocked before the refresh, so the label changes to the
    // resend text in the same tick.
    if (--countdown_ <= 0) {
        timer_->stop();
        countdown_ = 60;
        locked_ = false;
    }
    refresh();
}

// Sends the take-out with the typed code. Lines and remark are the copies given when the dialog
// opened, while the desk is read from its holder at this moment. Lines with quantity 0 are
// dropped, as in the plain confirmation.
void SaveLiquorSmsCodeDialog::handleCodeConfirm() {
    if (!detail_) return;
    SaveLiquorGetLiquorReq req;
    req.deskId = req_ ? req_->state().deskId.value_or(0) : 0;
    for (const SaveLiquorRecordGoods& g : goods_)
        if (g.num != 0) req.goodsData.append(g);
    req.orderId = detail_->id();
    req.remark = remark_;
    req.code = code_;
    QPointer<SaveLiquorSmsCodeDialog> self(this);
    detail_->saveLiquorGetLiquor(req).then(this, [self](const std::optional<ApiOutcome<BaseApiModel>>& r) {
        // With no outcome at all the dialog stays as it is, typed code included.
        if (!self || !r) return;
        // Its answer lost: the dialog closes, the order's holder tells what the order holds.
        if (r->unknown()) return saveLiquorClosePage(self, false);
        // A refusal shows its message and keeps the dialog open. The code is cleared for either
        // answer, so another try starts with four empty boxes.
        const Refusal* no = r->refusal();
        self->error_ = no ? no->message : QString();
        self->code_.clear();
        self->refresh();
        // The value true is what tells the waiting take-out page to re-read the order, close and
        // report success.
        if (r->taken()) saveLiquorClosePage(self, true);
    });
}

}  // namespace kelo

#include "moc_save_liquor_operations.cpp"
