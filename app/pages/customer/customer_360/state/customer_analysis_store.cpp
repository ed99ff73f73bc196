/*
 * Supplies shared, lazily fetched analysis values to the views that watch them. The two keyed
 * kinds go through an AnalysisFamily, while the rules and the default nickname each keep a single
 * weak pointer and repeat the same lock, create, store and load steps. Callers own the entries
 * through the shared pointers they receive; the store itself keeps none alive. analysisPayload
 * turns back-end outcomes into a value or an error, which the entry then publishes through
 * changed().
 */
#include "pages/customer/customer_360/state/customer_analysis_store.h"

#include "pages/customer/apis/customer_api.h"

namespace kelo {

namespace {

// Code 0 with data is the value; anything else fails with the answer's message.
template <typename T>
Result<T> analysisPayload(const ApiOutcome<BaseApiModelEx<T>>& r) {
    // Code 0 without data matches none of these three tests and ends at the last line, which reads
    // taken() unchecked and so relies on the outcome being neither refused nor unknown.
    if (const auto* a = r.taken(); a && a->data) return *a->data;
    if (const Refusal* no = r.refusal()) return Error{Error::Kind::Other, no->message};
    if (const Unknown* lost = r.unknown()) return Error{Error::Kind::Other, lost->told};
    return Error{Error::Kind::Other, r.taken()->msg};
}

}  // namespace

CustomerOperationRuleConfig CustomerOperationRuleConfig::fromRules(const CustomerSegmentationRuleConfig& segmentation,
                                                                   const CustomerBehaviorRuleConfig& behaviour) {
    return {.frequencyDays = segmentation.frequencyDays.days,
            .transactionAmountDays = segmentation.transactionAmountDays.days,
            .loyalRepurchaseCount = behaviour.lifeCycleLoyal,
            .inactiveDays = behaviour.lifeCycleInactive,
            .lossDays = behaviour.lifeCycleLoss};
}

std::shared_ptr<CustomerOperationDetailProvider> CustomerAnalysisStore::operationDetail(qint64 memberId, qint64 scene) {
    // The ids are captured by value because the entry keeps this function and runs it again for
    // each later load(), such as after an invalidation.
    return operation_.watch({memberId, scene}, [memberId, scene] {
        return CustomerApi().customerOperationDetailGet(memberId, scene).map(
            [](const ApiOutcome<BaseApiModelEx<CustomerOperationDetail>>& r) { return analysisPayload(r); });
    });
}

std::shared_ptr<CustomerMemberDetailProvider> CustomerAnalysisStore::memberDetail(qint64 memberId) {
    return tags_.watch(memberId, [memberId] {
        return CustomerApi().memberTagDetailGet(memberId).map(
            [](const ApiOutcome<BaseApiModelEx<MemberTagDetail>>& r) { return analysisPayload(r); });
    });
}

std::shared_ptr<RuleConfigValue> CustomerAnalysisStore::ruleConfig() {
    if (auto live = rules_.lock()) return live;
    auto entry = shareAnalysisValue(new RuleConfigValue([] {
        // Both rules are asked at once; the segmentation answer decides first.
        struct Join {
            // Both start empty, so the first answer to arrive makes settle() return early and the
            // second one resolves. If both rules fail, the segmentation message is reported even
            // when the behaviour answer came first.
            std::optional<ApiOutcome<BaseApiModelEx<CustomerSegmentationRuleConfig>>> segmentation;
            std::optional<ApiOutcome<BaseApiModelEx<CustomerBehaviorRuleConfig>>> behaviour;
            Promise<Result<CustomerOperationRuleConfig>> done;
            QObject guard;
            void settle() {
                if (!segmentation || !behaviour) return;
                auto s = analysisPayload(*segmentation);
                if (!s) return done.resolve(s.error());
                auto b = analysisPayload(*behaviour);
                if (!b) return done.resolve(b.error());
                done.resolve(CustomerOperationRuleConfig::fromRules(*s, *b));
            }
        };
        // Each load() gets its own Join, so answers from two fetches cannot mix. The callbacks
        // hold it by shared pointer, which keeps the guard and the promise alive until both have
        // answered.
        auto join = std::make_shared<Join>();
        const CustomerApi api;
        api.customerSegmentationRuleGet().then(&join->guard, [join](const auto& r) {
            join->segmentation = r;
            join->settle();
        });
        api.customerBehaviorRuleGet().then(&join->guard, [join](const auto& r) {
            join->behaviour = r;
            join->settle();
        });
        return join->done.future();
    }));
    // Stored before load(), so a ruleConfig() call made from within the load finds this entry
    // instead of starting a second one.
    rules_ = entry;
    entry->load();
    return entry;
}

std::shared_ptr<DefaultNicknameValue> CustomerAnalysisStore::defaultNickname() {
    if (auto live = nickname_.lock()) return live;
    auto entry = shareAnalysisValue(new DefaultNicknameValue([] {
        return CustomerApi().customerDefaultNicknameGet().map([](const ApiOutcome<BaseApiModelEx<QString>>& r) {
            const auto* a = r.taken();
            // A refusal, a lost answer or missing data all become an empty string, so this entry
            // ends in the data phase rather than in error.
            return Result<QString>(a && a->data ? a->data->trimmed() : QString());
        });
    }));
    nickname_ = entry;
    entry->load();
    return entry;
}

void CustomerAnalysisStore::invalidateOperationDetail(qint64 memberId, qint64 scene) {
    operation_.invalidate({memberId, scene});
}

void CustomerAnalysisStore::invalidateMemberDetail(qint64 memberId) {
    tags_.invalidate(memberId);
}

bool CustomerAnalysisStore::watchesOperationDetail(qint64 memberId, qint64 scene) const {
    return operation_.watches({memberId, scene});
}

}  // namespace kelo

#include "moc_customer_analysis_store.cpp"
