/*
 * Turns an order and its fetched delivery detail into a column of labelled rows with a log table
 * below. The drawer copies the order when it is built, requests the detail once, and stores a
 * usable answer in info_. Both that answer and a language change go through showInfo, which
 * derives the texts, describes the wanted rows, and lets the keyed children create or refill
 * widgets. The lookup maps behind rowValue and copyButton are rebuilt at the end of each such
 * pass.
 */
#include "pages/order/widgets/delivery/delivery_info_drawer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kDeliveryLogHead{0xF7, 0xF8, 0xFA};

// A width of 0 leaves the cell free to stretch. A fixed width includes the 12 pixel margins on
// both sides, so a 150 wide cell has 126 for its text.
QLabel* deliveryLogCell(const QString& text, int width, QWidget* parent, int weight = 400) {
    auto* l = keloLabel(text, 14, weight, KeloColor::text, parent);
    l->setWordWrap(true);
    if (width > 0) l->setFixedWidth(width);
    l->setContentsMargins(12, 8, 12, 8);
    return l;
}

// The delivery log: its headings over one row of four cells per entry,
// changed in place (a language switch, an answer), so it keeps the place the
// drawer was scrolled to.
class DeliveryLogTable : public QWidget {
public:
    explicit DeliveryLogTable(QWidget* parent) : QWidget(parent) {
        auto* tv = new QVBoxLayout(this);
        tv->setContentsMargins(0, 0, 0, 0);
        tv->setSpacing(0);
        auto* head = new QWidget(this);
        // A plain child widget doesn't paint its palette's window colour unless it fills its
        // background.
        head->setAutoFillBackground(true);
        QPalette hp = head->palette();
        hp.setColor(QPalette::Window, kDeliveryLogHead);
        head->setPalette(hp);
        head->setMinimumHeight(40);
        auto* hh = new QHBoxLayout(head);
        hh->setContentsMargins(0, 0, 0, 0);
        hh->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            headings_[i] = deliveryLogCell(QString(), kWidths[i], head, 500);
            hh->addWidget(headings_[i], kWidths[i] == 0 ? 1 : 0);
        }
        tv->addWidget(head);
        rows_ = new KeloKeyedChildren(tv, this, 1);
    }
    // Rows are keyed by their position, so entry i refills the row already standing at i, and a
    // longer log only adds rows. Missing headings or cells come out as empty texts, because
    // value() is used instead of an index.
    void setLog(const QStringList& headings, const QList<QStringList>& cells) {
        for (int i = 0; i < 4; ++i) headings_[i]->setText(headings.value(i));
        QStringList keys;
        for (int i = 0; i < cells.size(); ++i) keys << QString::number(i);
        const auto fill = [&](QWidget* row, int i) {
            // The labels come back in the order they were created, which is the column order.
            // Another direct QLabel child in a row would shift the cells.
            const auto labels = row->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            for (int c = 0; c < labels.size(); ++c) labels[c]->setText(cells[i].value(c));
        };
        rows_->update(
            keys,
            [&](int i) -> QWidget* {
                auto* r = new QWidget(this);
                r->setMinimumHeight(36);
                auto* rh = new QHBoxLayout(r);
                rh->setContentsMargins(0, 0, 0, 0);
                rh->setSpacing(0);
                // Cells start empty and get their texts from fill, so new and kept rows are
                // written by the same code.
                for (int c = 0; c < 4; ++c) rh->addWidget(deliveryLogCell(QString(), kWidths[c], r), kWidths[c] == 0 ? 1 : 0);
                fill(r, i);
                return r;
            },
            fill);
    }

private:
    // The fixed columns add up to 445. Of the drawer's 670, 40 go to the content margins, which
    // leaves the reason at most 185.
    static constexpr int kWidths[4] = {150, 145, 150, 0};  // the reason takes the rest
    QLabel* headings_[4];
    KeloKeyedChildren* rows_;
};

}  // namespace

// Works only from its two arguments and the current language, so it has to be called again after a
// language change. The log is copied before rows are added to it.
DeliveryInfoTexts deliveryInfoTexts(const OrderDetailModel& order, const OrderDeliveryInfoModel& info) {
    const auto& tr = t().order;
    const auto& a = order.addressInfo;
    DeliveryInfoTexts out;
    out.recipient = a.name;
    // A missing source counts as 0, which means the suffix is added. Sex 1 picks the male text and
    // any other value the female one.
    if (order.vazovevOrder.vazovevSource.value_or(0) == 0)
        out.recipient += u'(' + (a.sex == 1 ? tr.addressEditor.male : tr.addressEditor.female) + u')';
    // A tag other than 1, 2 or 3 gives no text, and the brackets are then left out of the address
    // too.
    const QString tag = a.tag == 1   ? tr.addressEditor.home
                        : a.tag == 2 ? tr.addressEditor.company
                        : a.tag == 3 ? tr.addressEditor.school
                                     : QString();
    out.address = a.provinceCityArea + a.address + a.addressNumber;
    if (!tag.isEmpty()) out.address += u'(' + tag + u')';
    // The recipient row copies name, mobile and address together as one line, each led by its
    // translated label.
    out.copyText = tr.deliveryInfo.recipientName + u"：" + out.recipient + u' ' + tr.deliveryInfo.mobile + u"：" + a.mobile +
                   u' ' + tr.deliveryInfo.address + u"：" + out.address;

    out.status = info.deliveryStateText.isEmpty() ? QStringLiteral("-") : info.deliveryStateText;
    out.log = info.deliveryLog;
    // Type -1 gets its log rows from the order itself, appended after whatever was fetched. State
    // 35 yields the start row and the delivering status; state 36 yields start and end rows and
    // the delivered status; a state below 35 yields the start row but keeps the status set above.
    if (info.deliveryType == -1) {
        OrderDeliveryLog start;
        start.createTime = order.deliveryTime;
        start.deliveryStateText = tr.deliveryInfo.startDelivery;
        start.dmMobile.clear();
        out.log.append(start);
        if (order.state == 35) {
            out.status = tr.deliveryInfo.delivering;
        } else if (order.state > 35) {
            OrderDeliveryLog end;
            end.createTime = order.finishTime;
            end.deliveryStateText = tr.deliveryInfo.delivered;
            end.dmMobile.clear();
            out.log.append(end);
            out.status = tr.deliveryInfo.delivered;
        }
    }
    QString above;
    // Adds exactly one rider cell per log row, after the log is complete; showInfo reads both
    // lists with the same index.
    for (const OrderDeliveryLog& l : out.log) {
        QStringList parts;
        // Empty parts are left out before joining, so a row with only a mobile shows no stray
        // slash.
        for (const QString& p : {l.dmName, l.dmMobile})
            if (!p.isEmpty()) parts << p;
        const QString joined = parts.join(QStringLiteral(" / "));
        // A rider repeated from the row above shows as "-".
        const QString shown = !joined.isEmpty() && joined != above ? joined : QStringLiteral("-");
        out.riderCells << shown;
        above = shown;
    }
    return out;
}

// Without a detail or a selected order, order_ stays empty: getDeliveryInfo and showInfo then
// return early and no rows appear.
DeliveryInfoDrawer::DeliveryInfoDrawer(OrderDetailRp* detail, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("deliveryInfoDrawer"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    if (detail) order_ = detail->orderDetail();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new KeloDrawerHeader({.showBack = true}, this);
    connect(header_, &KeloDrawerHeader::backTapped, this, [this] {
        // Outside a scaffold the back button does nothing.
        if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
    });
    v->addWidget(header_);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* host = new QWidget;
    content_ = new QVBoxLayout(host);
    content_->setContentsMargins(20, 8, 20, 20);
    content_->setSpacing(12);
    content_->addStretch(1);
    // The layout and the keyed children must exist before the texts are bound or the detail is
    // requested, because both lead to showInfo, which uses them.
    rows_ = new KeloKeyedChildren(content_, this);
    scroll->setWidget(host);
    v->addWidget(scroll, 1);
    // The texts follow the language in place: the rows, the log and the
    // place the drawer was scrolled to stay.
    bindTexts(this, [this](const Translations& tr) {
        header_->setTitle(tr.order.deliveryInfo.title);
        showInfo();
    });
    getDeliveryInfo();
}

// Without a usable answer info_ and loaded_ keep their values, so loaded() tells a fetched detail
// from the initial empty one.
void DeliveryInfoDrawer::getDeliveryInfo() {
    if (!order_) return;
    QPointer<DeliveryInfoDrawer> self(this);
    api_.orderDeliveryInfoGet(order_->id).then(this, [self](const ApiOutcome<OrderDeliveryInfoInterface>& outcome) {
        const OrderDeliveryInfoInterface* r = outcome.taken();
        if (!r || !r->data) return;  // the empty detail stays
        self->info_ = *r->data;
        self->loaded_ = true;
        self->showInfo();
    });
}

// Reads the live label, so the result is in the language now shown. The map yields null for an
// unknown key, which becomes an empty string.
QString DeliveryInfoDrawer::rowValue(const QString& key) const {
    QLabel* l = values_.value(key);
    return l ? l->text() : QString();
}

// Null for a row that is hidden or has nothing to copy.
KeloGlyphButton* DeliveryInfoDrawer::copyButton(const QString& key) const { return copies_.value(key); }
QStringList DeliveryInfoDrawer::logRows() const { return logRows_; }

void DeliveryInfoDrawer::copy(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    KeloNavigator::showToast(this, t().order.deliveryInfo.copySuccess);
}

// Brings the widgets in line with order_, info_ and the language; it can be called any number of
// times. The label and button maps are emptied first because the update may delete the widgets
// they point to, and they are filled again from the rows that stand afterwards.
void DeliveryInfoDrawer::showInfo() {
    values_.clear();
    copies_.clear();
    logRows_.clear();
    if (!order_) return;
    const auto& tr = t().order.deliveryInfo;
    const DeliveryInfoTexts texts = deliveryInfoTexts(*order_, info_);
    auto orDash = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
    struct Row {
        QString key, label, value;
        // Having a value decides whether the row gets a copy button, even when that value is
        // empty.
        std::optional<QString> copyText;
        QColor color = KeloColor::text;
        int size = 14;
    };
    QList<Row> rows{{QStringLiteral("recipient"), tr.recipientName, texts.recipient, texts.copyText},
                    {QStringLiteral("mobile"), tr.mobile, order_->addressInfo.mobile},
                    {QStringLiteral("address"), tr.address, texts.address},
                    {QStringLiteral("platform"), tr.platform, orDash(info_.deliveryTypeText)},
                    {QStringLiteral("status"), tr.status, texts.status}};
    // Type -1 has no rider phone or courier numbers to show, so these three rows are absent, not
    // dashed.
    if (info_.deliveryType != -1) {
        // Takes the mobile of the last log entry; the dash stands only for an empty log.
        rows.append({QStringLiteral("riderPhone"), tr.riderPhone,
                     info_.deliveryLog.isEmpty() ? QStringLiteral("-") : info_.deliveryLog.last().dmMobile});
        // The dash is for display only: with no number the row shows "-", while its button copies
        // the empty original.
        rows.append({QStringLiteral("deliveryNo"), tr.deliveryNo, orDash(info_.deliveryNo), info_.deliveryNo});
        rows.append({QStringLiteral("thirdPartyNo"), tr.thirdPartyNo, orDash(info_.deliveryOrderNo), info_.deliveryOrderNo});
    }
    // Only a fee above zero is formatted and drawn large in the danger colour; zero or less shows
    // a dash in the normal style.
    if (info_.deliveryPrice > 0)
        rows.append({QStringLiteral("deliveryFee"), tr.deliveryFee,
                     CurrencyFormat::formatByRef(ProviderScope::of(this), Number(info_.deliveryPrice)), std::nullopt,
                     KeloColor::danger, 20});
    else
        rows.append({QStringLiteral("deliveryFee"), tr.deliveryFee, QStringLiteral("-")});
    QList<QStringList> logCells;
    for (int i = 0; i < texts.log.size(); ++i) {
        const OrderDeliveryLog& l = texts.log[i];
        logCells << QStringList{l.deliveryStateText, l.createTime, texts.riderCells[i], orDash(l.reason)};
        logRows_ << logCells.last().join(QStringLiteral(" | "));
    }
    // A row is keyed by what it is (its key, whether it copies, its style);
    // its texts are set in place, so an answer or a new language keeps it (a
    // press on its copy button lands, the drawer keeps its place).
    copyTexts_.clear();
    QStringList keys;
    for (const Row& r : rows) {
        // The style is part of the key because setTexts changes only texts. When a fee arrives,
        // the size part goes from 14 to 20, the key differs, and the row is built anew with the
        // right look. The control character keeps the joined parts apart.
        keys << QStringList{r.key, QString::number(r.copyText.has_value()), r.color.name(), QString::number(r.size)}.join(
                    QChar(0x1f));
        if (r.copyText) copyTexts_[r.key] = *r.copyText;
    }
    // The log comes last, so index rows.size() means the table in both callbacks below.
    keys << QStringLiteral("log");
    QWidget* host = content_->parentWidget();
    const auto setTexts = [&](QWidget* w, const Row& row) {
        w->findChild<QLabel*>(QStringLiteral("deliveryRowLabel"))->setText(row.label);
        w->findChild<QLabel*>(QStringLiteral("deliveryRowValue"))->setText(row.value);
    };
    // Builds the frame of a row, its size, colour and optional button, and leaves the texts to
    // setTexts. The object names given here are how setTexts and the map rebuild find the parts
    // again.
    const auto makeRow = [&](const Row& row) -> QWidget* {
        auto* r = new QWidget(host);
        r->setProperty("deliveryRowKey", row.key);
        auto* h = new QHBoxLayout(r);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        auto* l = keloLabel(QString(), 14, 400, KeloColor::secondaryText, r);
        l->setObjectName(QStringLiteral("deliveryRowLabel"));
        l->setFixedWidth(110);
        l->setWordWrap(true);
        h->addWidget(l, 0, Qt::AlignTop);
        // Sizes above 14 are also set bolder; among these rows that is the fee.
        auto* val = keloLabel(QString(), row.size, row.size > 14 ? 600 : 400, row.color, r);
        val->setObjectName(QStringLiteral("deliveryRowValue"));
        val->setWordWrap(true);
        // Room for four lines of 22 pixels, 88 in all; a longer address is cut there.
        if (row.key == u"address") val->setMaximumHeight(4 * 22);
        h->addWidget(val, 1, Qt::AlignTop);
        if (row.copyText) {
            auto* b = new KeloGlyphButton(KeloIcon::filePaste, 18, KeloColor::accent, r);
            b->setObjectName(QStringLiteral("deliveryRowCopy"));
            b->setFixedSize(28, 28);
            // What it copies is read at the tap: the row outlives answers and languages.
            connect(b, &KeloTapArea::tapped, this, [this, key = row.key] { copy(copyTexts_.value(key)); });
            h->addWidget(b, 0, Qt::AlignTop);
        }
        setTexts(r, row);
        return r;
    };
    const QStringList headings{tr.status, tr.time, tr.rider, tr.cancelReason};
    rows_->update(
        keys,
        [&](int i) -> QWidget* {
            if (i < rows.size()) return makeRow(rows[i]);
            auto* log = new DeliveryLogTable(host);
            log->setLog(headings, logCells);
            return log;
        },
        [&](QWidget* w, int i) {
            // The cast holds because the "log" key is only ever given to a DeliveryLogTable.
            if (i < rows.size()) setTexts(w, rows[i]);
            else static_cast<DeliveryLogTable*>(w)->setLog(headings, logCells);
        });
    for (QWidget* r : rows_->children()) {
        const QString key = r->property("deliveryRowKey").toString();
        // The log table carries no row key property, so it is passed over here.
        if (key.isEmpty()) continue;
        values_[key] = r->findChild<QLabel*>(QStringLiteral("deliveryRowValue"));
        if (auto* b = r->findChild<KeloGlyphButton*>(QStringLiteral("deliveryRowCopy"))) copies_[key] = b;
    }
}

}  // namespace kelo

#include "moc_delivery_info_drawer.cpp"
