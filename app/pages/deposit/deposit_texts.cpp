/*
 * Turns the codes, amounts and dates of deposit bills into texts, colours, options and table
 * cells, and keeps the grid of a deposit tab. The texts and option lists read the translations at
 * each call, so a caller gets a new language by asking again. The cell builders return a widget
 * without a parent; whoever places it takes it over. DepositGridSlot::show() keeps the spec it is
 * given, fills one model and makes the grid when rows first come; retitle() asks that kept spec
 * for its columns again.
 */
#include "pages/deposit/deposit_texts.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

QString depositStateText(qint64 state) {
    const auto& tr = t().deposit;
    switch (state) {
    case 1: return tr.state.collected;
    case 2: return tr.state.refunded;
    case 3: return tr.state.used;
    default: return tr.common.all;
    }
}

QColor depositStateColor(qint64 state) {
    switch (state) {
    case 1: return QColor(0xED, 0x7B, 0x2F);
    case 2: return QColor(0x86, 0x90, 0x9C);
    case 3: return QColor(0x00, 0xA8, 0x70);
    default: return QColor(0x27, 0x2E, 0x3B);
    }
}

// Cash is worded by the translations, so it follows the language; other tenders stay as received.
// Code 4 with "现金支付" gives "现金", code 2 with "微信支付" stays "微信支付".
QString depositPayTypeText(qint64 payType, const QString& payTypeText) {
    return payType == 4 ? t().deposit.common.cash : payTypeText;
}

QString depositEmptyDash(const QString& text) { return text.trimmed().isEmpty() ? u"-"_s : text; }

QString depositOperatorText(const QString& name, const QString& mobile) {
    if (name == u"-" && mobile == u"-") return u"-"_s;
    if (mobile == u"-") return name;
    return name + u"（"_s + mobile + u"）"_s;
}

QString depositMoney(const QWidget* context, double amount) {
    // Rounding goes through the printed text, so the formatter gets a value of two decimals at
    // most: 3.125 becomes 3.13.
    const double rounded = QString::number(amount, 'f', 2).toDouble();
    return CurrencyFormat::formatByRef(ProviderScope::of(context), rounded);
}

QList<QString> depositTimeParam(const QList<QDateTime>& dates) {
    QList<QString> out;
    for (const QDateTime& d : dates) out << dayTimeGet(d);
    return out;
}

QList<KeloFormSelectOption> depositTypeOptions() {
    const auto& tr = t().deposit;
    // 0 is a type of its own here, so "no choice" has to be -1.
    return {{tr.fields.depositType, -1}, {tr.common.openDeskDeposit, 1}, {tr.common.reserveDesk, 0}};
}

QList<KeloFormSelectOption> depositStateOptions() {
    const auto& tr = t().deposit;
    return {{tr.fields.depositState, -1}, {tr.state.collected, 1}, {tr.state.refunded, 2}, {tr.state.used, 3}};
}

QList<KeloFormSelectOption> depositTimeTypeOptions() {
    const auto& tr = t().deposit.timeType;
    // Unlike the two lists above there is no -1 entry: one of the four times is always meant.
    return {{tr.businessDate, 1}, {tr.payTime, 2}, {tr.consumeTime, 3}, {tr.refundTime, 4}};
}

QWidget* depositTextCell(const QString& text, const QColor& color) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    // The default QColor is invalid, which is how a caller asks for the normal text colour.
    auto* label = new KeloElidedLabel(text, KeloTheme::font(14), color.isValid() ? color : KeloColor::text, cell);
    label->setProperty("keloElides", true);
    row->addWidget(label, 1);
    return cell;
}

QWidget* depositGridLabel(const QString& text, const QString& tips) {
    auto* cell = new QWidget;
    cell->setObjectName(u"depositGridLabel"_s);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(12, 0, 8, 0);
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QLabel* title = keloLabel(text, 14, 600, KeloColor::text, inner);
    title->setWordWrap(true);
    title->setMinimumHeight(40);  // room for an English title's second line
    line->addWidget(title, 1);
    if (tips.isEmpty()) {
        row->addWidget(inner, 1);
        return cell;
    }
    line->addWidget(new KeloIconView(KeloIcon::helpCircle, 14, KeloColor::secondaryText, inner), 0, Qt::AlignVCenter);
    row->addWidget(new KeloPopup(inner, tips, 260, true, true, cell), 1);
    return cell;
}

QWidget* depositLinkCell(const QString& text, std::function<void()> onTap) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    auto* link = new KeloTapArea(cell);
    link->setObjectName(u"depositRowLink"_s);
    auto* inner = new QHBoxLayout(link);
    inner->setContentsMargins(0, 8, 0, 8);
    // Its own colour: the grid's cells take the table's palette.
    auto* label = new KeloElidedLabel(text, KeloTheme::font(14), KeloColor::accent, link);
    // Mouse events pass the label by and reach the tap area, which is what emits tapped.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setProperty("keloElides", true);
    inner->addWidget(label, 1);
    // The link is sender and context at once, so the callback and what it captured go when the
    // cell does.
    QObject::connect(link, &KeloTapArea::tapped, link, std::move(onTap));
    row->addWidget(link, 1);
    return cell;
}

bool depositCellSetText(QWidget* cell, const QString& text) {
    // A null cell and a cell without an elided label end alike, in false with nothing changed.
    auto* label = cell ? cell->findChild<KeloElidedLabel*>() : nullptr;
    if (!label) return false;
    label->setText(text);
    return true;
}

DepositGridSlot::DepositGridSlot(QWidget* owner, QVBoxLayout* slot)
    : owner_(owner), slot_(slot), model_(new KeloTableModel(owner)) {}

int DepositGridSlot::shownRows() const { return model_->rowCount(); }

void DepositGridSlot::retitle() {
    // Before the first rows there is no grid to retitle; it takes its titles from the spec when it
    // is made.
    if (grid_ && spec_) grid_->retitle(spec_().columns);
}

void DepositGridSlot::show(const QList<QVariantMap>& rows, bool append, const std::function<KeloTableSpec()>& spec,
                           std::function<bool()> more, std::function<void()> loadMore) {
    // Kept on each call, also when no rows come, so retitle() uses the newest spec.
    spec_ = spec;
    // The grid and the empty notice are made once and shown in turn: a grid
    // scrolled sideways is where it was when rows come again.
    if (!append && rows.isEmpty()) {
        if (grid_) grid_->hide();
        // The model is emptied too, so shownRows() is 0 while the notice shows. An empty page that
        // is appended does not come here and leaves the grid up.
        model_->setRows({});
        if (!empty_) {
            empty_ = new KeloNoData({}, owner_);
            slot_->addWidget(empty_, 1);
        }
        empty_->show();
        return;
    }
    if (empty_) empty_->hide();
    if (grid_) grid_->show();
    // Rows to append while there is no grid yet are set as a first page.
    if (append && grid_) model_->appendRows(rows);
    else model_->setRows(rows);
    if (!grid_) {
        KeloTableSpec s = spec();
        // The model and the footer are the slot's and replace what the spec says of them.
        s.data = model_;
        s.showFooter = true;
        s.slimFooter = true;
        // The end text is copied into the grid here, so setEndText() has to come before the first
        // rows.
        s.footerEndText = endText_ ? endText_ : [] { return t().deposit.common.loadEnd; };
        grid_ = new KeloTable(s, owner_);
        // These are the callbacks of the call that made the grid; later calls do not replace them,
        // so they must read the tab's current state when run.
        QObject::connect(grid_, &KeloTable::loadMore, owner_, [owner = owner_, more, loadMore] {
            // The load waits for the event loop, outside the grid's signal, and is dropped if the
            // owner is gone by then.
            if (more()) QTimer::singleShot(0, owner, loadMore);
        });
        slot_->addWidget(grid_, 1);
    }
    grid_->setLoading(more());
}

}  // namespace kelo
