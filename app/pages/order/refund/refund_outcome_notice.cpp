/*
 * Builds the texts about refunds whose result is still open and shows them as alerts over the
 * page. Small helpers turn amounts, goods and records into translated phrases, refundAskedText and
 * refundRecordsText make two blocks from them, and the telling functions join those blocks with a
 * closing line and hand them to tell, which sizes the alert. tellRefundOutcome chooses between an
 * alert, a toast and silence from the outcome's fate and flags. Only askSendRefundAgain uses the
 * cashier's answer; the other functions show their message and return at once.
 */
#include "pages/order/refund/refund_outcome_notice.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QStringList>

#include <algorithm>

namespace kelo {

namespace {

// Serves both as the dialog's width and as the base for counting wrapped lines; if the two
// differed, the computed height would not match the text.
constexpr int kNoticeWidth = 480;

QString money(const QWidget* context, double amount) { return CurrencyFormat::formatByRef(ProviderScope::of(context), amount); }

// Goods with no refunded units are left out, so the result can be empty; recordText then shows the
// amount alone.
QString goodsOf(const BrandOrderRefundDetailsNewItem& record) {
    QStringList goods;
    for (const auto& g : record.refundGoods)
        if (g.refundTotal > 0) goods << t().order.refundAttempt.goodsUnits(g.goodsName, QString::number(g.refundTotal));
    return goods.join(t().order.refundAttempt.separator);
}

// One record as the cashier can find it in the refund details: its goods,
// amount and time.
QString recordText(const QWidget* context, const BrandOrderRefundDetailsNewItem& record) {
    const QString goods = goodsOf(record);
    const QString amount = money(context, record.refundPrice.refundPayPrice);
    return t().order.refundAttempt.recordEntry(goods.isEmpty() ? amount : goods + u' ' + amount, record.createTime);
}

// An alert of `content` tall enough for its lines; a question with `confirm`.
Future<DialogResult> tell(const QWidget* context, const QString& title, const QString& content,
                          const QString& confirm = {}) {
    // Lines are counted at the width left between the dialog's side paddings, because the content
    // wraps there and not at the full 480.
    const int lines =
        KeloParagraph(content, KeloAlertCustom::contentFont(), KeloAlertCustom::contentColor(), KeloAlertCustom::contentLineHeight)
            .lineCount(kNoticeWidth - KeloDialogLayout::defaultPadding().left() - KeloDialogLayout::defaultPadding().right());
    // At least two lines are reserved, so a one-line text gets the same height as a two-line one,
    // while five lines get five. Without `confirm` the cancel button is hidden and the alert only
    // informs.
    return showKeloAlert(context, {.title = title,
                                   .content = content,
                                   .height = KeloMetric::dialogHeaderHeight + KeloMetric::dialogFooterHeight + 18 +
                                             int(KeloAlertCustom::contentLineHeight) * std::max(lines, 2),
                                   .width = kNoticeWidth,
                                   .hideCancel = confirm.isEmpty(),
                                   .confirmText = confirm});
}

}  // namespace

QString refundAskedText(const QWidget* context, const RefundAsked& asked) {
    const auto& tx = t().order.refundAttempt;
    // The order of the checks matters: a whole-order refund is named as such even if it also has
    // lines, and the goods are listed only when neither flag is set.
    if (asked.wholeOrder) return tx.wholeOrder(money(context, asked.shownAmount));
    if (asked.partType) return tx.partial(money(context, asked.shownAmount));
    QStringList goods;
    for (const RefundAsked::Line& l : asked.lines)
        if (l.units > 0) goods << tx.goodsUnits(l.goodsName, QString::number(l.units));
    return tx.items(goods.join(tx.separator), money(context, asked.shownAmount));
}

// Without records the text ends at once, so no count, similar record or closed order is mentioned
// that nobody has read.
QString refundRecordsText(const QWidget* context, const OpenRefundAttempt& open) {
    const auto& tx = t().order.refundAttempt;
    if (!open.records) return tx.recordsUnread;
    double total = 0;
    // Added in decimal, since plain doubles would make 0.1 + 0.2 slightly more than 0.3.
    for (const auto& r : *open.records) total = Decimal::add(total, r.refundPrice.refundPayPrice);
    const QString count = QString::number(open.records->size());
    // Records read only before the attempt cannot show its effect, so their count and total come
    // after the line saying the records are unread.
    QString text = open.recordsAfter ? tx.recordsNow(count, money(context, total))
                                     : tx.recordsUnread + u'\n' + tx.recordsBefore(count, money(context, total));
    if (!open.alike.isEmpty()) {
        QStringList alike;
        for (const auto& r : open.alike) alike << recordText(context, r);
        text += u'\n' + tx.alike(alike.join(tx.separator));
    }
    // A closed order is mentioned only for a whole-order refund, and only when the records were
    // read after the attempt.
    if (open.asked.wholeOrder && open.recordsAfter && open.orderClosed) text += u'\n' + tx.orderClosed;
    return text;
}

void tellRefundOutcome(const QWidget* context, const RefundOutcome& outcome, const QString& nextTap) {
    // Nothing sent: it is a refund sent earlier whose result is still not known.
    // Nothing told when the cashier has just chosen, over the records, not to send it again.
    if (outcome.decided) return;
    // An unknown fate without an open attempt matches neither branch and shows nothing. With one,
    // `sent` decides whether it is told as an earlier refund or as the one just sent.
    if (outcome.fate == RefundFate::unknown && outcome.open && !outcome.sent) tellOpenRefunds(context, {*outcome.open}, nextTap);
    else if (outcome.fate == RefundFate::unknown && outcome.open) tellRefundUnknown(context, *outcome.open, nextTap);
    if (outcome.fate != RefundFate::notTaken) return;
    // Known not made: the failure of its lost answer, held back till now.
    if (outcome.untold) KeloNavigator::showToast(context, *outcome.untold);
}

void tellRefundUnknown(const QWidget* context, const OpenRefundAttempt& open, const QString& nextTap) {
    const auto& tx = t().order.refundAttempt;
    tell(context, tx.unknownTitle,
         tx.unknown(refundAskedText(context, open.asked)) + u'\n' + refundRecordsText(context, open) + u'\n' +
             (nextTap.isEmpty() ? tx.nextConfirm : nextTap));
}

void tellOpenRefunds(const QWidget* context, const QList<OpenRefundAttempt>& open, const QString& nextTap) {
    // An empty list shows no alert, so a page can pass its open attempts without checking first.
    if (open.isEmpty()) return;
    const auto& tx = t().order.refundAttempt;
    QStringList parts;
    // Each attempt adds one part with its own records, and the line about the next tap follows
    // once at the end: two attempts give three parts.
    for (const OpenRefundAttempt& a : open) parts << tx.open(refundAskedText(context, a.asked)) + u'\n' + refundRecordsText(context, a);
    parts << (nextTap.isEmpty() ? tx.nextConfirm : nextTap);
    tell(context, tx.openTitle, parts.join(u'\n'));
}

Future<bool> askSendRefundAgain(const QWidget* context, const OpenRefundAttempt& open) {
    const auto& tx = t().order.refundAttempt;
    // Only result 1 counts as consent; every other result of the dialog becomes false, so the
    // refund is not sent again by default.
    return tell(context, tx.openTitle,
                tx.open(refundAskedText(context, open.asked)) + u'\n' + refundRecordsText(context, open) + u'\n' + tx.sendAgainAsk,
                tx.sendAgain)
        .map([](DialogResult r) { return r == 1; });
}

}  // namespace kelo
