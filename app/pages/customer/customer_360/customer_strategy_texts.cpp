/*
 * Turns a recommended action into a sentence with the parts of it to highlight, and that into HTML
 * for a label. The member's stage and the kind of action choose the sentence; when a needed figure
 * is missing or does not fit the stage, the action's own trimmed content is used without
 * highlights. The HTML step works on whatever sentence came out, so it needs no case for the
 * fallback.
 */
#include "pages/customer/customer_360/customer_strategy_texts.h"

#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "utils/format/currency_format.h"

#include <optional>

namespace kelo {

namespace {

const auto& txStrategy() { return t().customer.customerDetail.customer360; }

// An unknown tier gives an empty string, which the sentences that name a tier treat as a reason to
// fall back.
QString tierLabel(const QString& tier) {
    const QString key = tier.trimmed();
    if (key == u"entry") return txStrategy().recommendationStoredValueEntry;
    if (key == u"main") return txStrategy().recommendationStoredValueMain;
    if (key == u"high_value") return txStrategy().recommendationStoredValueHighValue;
    return {};
}

// The code must suit the member's stage: active_stored_value_main fits stage 3 but not 4. An
// unknown code or a missing stage fits nothing.
bool fitsLifecycle(const QString& code, std::optional<qint64> stage) {
    if (!stage) return false;
    const qint64 s = *stage;
    if (code == u"balance_reminder") return s == 0 || s == 1 || s == 2;
    if (code == u"potential_stored_value_entry") return s == 0;
    if (code == u"new_stored_value_hint") return s == 0 || s == 1;
    if (code == u"active_stored_value_main") return s == 3;
    if (code == u"loyal_stored_value_high") return s == 4;
    if (code == u"returned_stored_value_entry") return s == 2;
    return false;
}

}  // namespace

CustomerStrategyDescription buildCustomerStrategyDescription(const CustomerRecommendedAction& a, const QString& symbol,
                                                             const CustomerOperationDetail& detail) {
    const auto& tx = txStrategy();
    const CustomerStrategyDescription fallback{a.content.trimmed(), {}};
    // The potential flag wins over the life cycle: a member flagged as potential with life cycle 3
    // is treated as stage 0. Without the flag the stage may stay empty.
    const std::optional<qint64> stage = detail.isPotential.value_or(false) ? std::optional<qint64>(0) : detail.lifeCycle;
    if (isCustomerStoredValueAction(a)) {
        if (!fitsLifecycle(a.actionCode, stage) || a.balance < 0) return fallback;
        const QString balance = CurrencyFormat::format(a.balance, {.symbol = symbol});
        const bool hasBalance = a.balance > 0;
        const bool hasDays = detail.rDays && *detail.rDays >= 1;
        // The empty text never reaches a sentence, since those with days are returned only after
        // the hasDays check.
        const QString days = detail.rDays ? QString::number(*detail.rDays) : QString();
        const QString tier = tierLabel(a.storedValueTier);
        auto tierSentence = [&](const QString& sentence, QStringList extra) -> CustomerStrategyDescription {
            if (tier.isEmpty()) return fallback;
            extra << tier;
            return {sentence, extra};
        };
        // The stage can be read without a check here, because fitsLifecycle() has refused an empty
        // one.
        switch (*stage) {
        case 0:
            if (hasBalance) return {tx.recommendationPotentialBalance(balance), {balance}};
            return tierSentence(tx.recommendationPotentialStoredValue(tier), {});
        case 1:
            // With a balance of 0, stage 1 uses the same sentence as stage 0, and the days are not
            // needed for it.
            if (!hasBalance) return tierSentence(tx.recommendationPotentialStoredValue(tier), {});
            if (!hasDays) return fallback;
            return {tx.recommendationNewBalance(days, balance), {days, balance}};
        case 2:
            if (!hasDays) return fallback;
            if (!hasBalance) return tierSentence(tx.recommendationReturningStoredValue(days, tier), {days});
            return {tx.recommendationReturningBalance(days, balance), {days, balance}};
        case 3:
        case 4: {
            // Stages 3 and 4 compare the balance with the monthly spending, so without a spending
            // above 0 there is nothing to compare with.
            if (tier.isEmpty() || a.monthlyConsume <= 0) return fallback;
            const QString monthly = CurrencyFormat::format(a.monthlyConsume, {.symbol = symbol});
            const QString cmp = a.balance > 0 && a.balance < a.monthlyConsume ? tx.belowAverage : tx.aboveAverage;
            return {tx.recommendationStoredValue(cmp, monthly, tier), {cmp, monthly, tier}};
        }
        default: return fallback;
        }
    }
    if (isCustomerFavoriteProductAction(a)) {
        const QString goods = a.goodsName.trimmed();
        if (goods.isEmpty() || !stage) return fallback;
        // Goods sentences count the action's own currentDays, not the rDays of the analysis used
        // for top-ups.
        const QString days = QString::number(a.currentDays);
        switch (*stage) {
        case 1:
        case 3: return {tx.recommendationGoodsRecent(days, goods), {days, goods}};
        case 2: return {tx.recommendationGoodsReturning(days, goods), {days, goods}};
        case 4:
            if (a.currentDays <= 0) return {tx.recommendationGoodsLoyalToday(goods), {days, goods}};
            return {tx.recommendationGoodsLoyal(days, goods), {days, goods}};
        case 5:
        case 6: return {tx.recommendationGoodsInactive(days, goods), {days, goods}};
        // Stage 0 has no goods sentence and ends here, so such a member sees the action's own
        // content.
        default: return fallback;
        }
    }
    return fallback;
}

QString customerStrategyRichText(const CustomerRecommendedAction& action, const QString& currencySymbol,
                                 const CustomerOperationDetail& detail) {
    const CustomerStrategyDescription d = buildCustomerStrategyDescription(action, currencySymbol, detail);
    QString html;
    // Each run is escaped after the split, so a goods name with a < or & shows as typed. Escaping
    // the whole sentence first would change its text, and highlights holding such a character
    // would no longer match.
    for (const HighlightRun& run : highlightRuns(d.sentence, d.highlights, false))
        html += run.highlighted ? QStringLiteral("<span style=\"color:#5369F8\">%1</span>").arg(run.text.toHtmlEscaped())
                                : run.text.toHtmlEscaped();
    return html;
}

}  // namespace kelo
