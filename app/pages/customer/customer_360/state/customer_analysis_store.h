#pragma once
// The customer analysis that several member views show at once: the operation
// detail (lifecycle, RFM, value, remark, recommended actions) of a member in
// a scene, the member's tag detail, and the brand's lifecycle and RFM rules.
// Each key is fetched once and shared by every view that watches it; a view
// watches by holding the entry. When the last holder lets go the entry is
// dropped, and the next watcher fetches again. There is no timed refresh.
//
//   auto* store = ProviderScope::of(this)->read(customerAnalysisProvider);
//   entry_ = store->operationDetail(member.id, 1);     // watch
//   connect(entry_.get(), &Notifier::changed, this, &Panel::rebuild);
//   store->invalidateOperationDetail(member.id, 1);   // refetch, if watched
//
// Scene 1 is the member drawer and the sale screens' member cards, scene 0
// the customer page.
#include "pages/customer/apis/customer_360_models.h"
#include "provider/notifier.h"
#include "utils/future.h"
#include "utils/result.h"
#include "provider/provider_scope.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace kelo {

// The brand's rules behind the lifecycle and RFM figures.
struct CustomerOperationRuleConfig {
    qint64 frequencyDays = 30;
    qint64 transactionAmountDays = 30;
    qint64 loyalRepurchaseCount = 4;
    qint64 inactiveDays = 30;
    qint64 lossDays = 60;
    static CustomerOperationRuleConfig fromRules(const CustomerSegmentationRuleConfig& segmentation,
                                                 const CustomerBehaviorRuleConfig& behaviour);
    bool operator==(const CustomerOperationRuleConfig&) const = default;
};

// One shared asynchronous value: loading, then the value or the error with
// the back-end's message. changed() follows every change of phase.
template <typename T>
class AnalysisValue : public Notifier {
public:
    enum class Phase { loading, data, error };
    Phase phase() const { return phase_; }
    bool isLoading() const { return phase_ == Phase::loading; }
    bool hasValue() const { return phase_ == Phase::data; }
    bool hasError() const { return phase_ == Phase::error; }
    const T& value() const { return *value_; }
    const QString& message() const { return message_; }
    // How many fetches this entry started (the first one included).
    int fetches() const { return fetches_; }

    // Starts a fetch; an answer of an earlier fetch is dropped.
    void load() {
        const quint64 serial = ++serial_;
        ++fetches_;
        phase_ = Phase::loading;
        emit changed();
        fetch_().then(this, [this, serial](const Result<T>& r) {
            if (serial != serial_) return;
            if (r) {
                value_ = r.value();
                message_.clear();
                phase_ = Phase::data;
            } else {
                value_.reset();
                message_ = r.error().message;
                phase_ = Phase::error;
            }
            emit changed();
        });
    }

    explicit AnalysisValue(std::function<Future<Result<T>>()> fetch) : fetch_(std::move(fetch)) {}

private:
    std::function<Future<Result<T>>()> fetch_;
    Phase phase_ = Phase::loading;
    std::optional<T> value_;
    QString message_;
    quint64 serial_ = 0;
    int fetches_ = 0;
};

// An entry for its holders. Dropped from the event loop: the last holder may
// let go inside the entry's own changed().
template <typename V>
std::shared_ptr<V> shareAnalysisValue(V* v) {
    return std::shared_ptr<V>(v, [](V* p) { p->deleteLater(); });
}

// The entries of one kind, one per key: a key is fetched once for all who
// watch it, and its entry dropped when the last of them lets go.
template <typename Key, typename T>
class AnalysisFamily {
public:
    using Entry = AnalysisValue<T>;

    // The watched entry of `key`; a new one starts `fetch` when nobody watched it.
    std::shared_ptr<Entry> watch(const Key& key, std::function<Future<Result<T>>()> fetch) {
        auto& slot = entries_[key];
        if (auto live = slot.lock()) return live;
        auto entry = shareAnalysisValue(new Entry(std::move(fetch)));
        slot = entry;
        entry->load();
        return entry;
    }
    // Refetches `key` for everyone watching it; nothing when nobody does.
    void invalidate(const Key& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return;
        if (auto live = it->second.lock()) live->load();
        else entries_.erase(it);
    }
    bool watches(const Key& key) const {
        auto it = entries_.find(key);
        return it != entries_.end() && !it->second.expired();
    }

private:
    std::map<Key, std::weak_ptr<Entry>> entries_;
};

using CustomerOperationDetailProvider = AnalysisValue<CustomerOperationDetail>;
// Keyed by (member id, scene).
using CustomerOperationDetailFamily = AnalysisFamily<std::pair<qint64, qint64>, CustomerOperationDetail>;
using CustomerMemberDetailProvider = AnalysisValue<MemberTagDetail>;
// Keyed by member id.
using CustomerMemberDetailFamily = AnalysisFamily<qint64, MemberTagDetail>;
using RuleConfigValue = AnalysisValue<CustomerOperationRuleConfig>;
using DefaultNicknameValue = AnalysisValue<QString>;

class CustomerAnalysisStore : public QObject {
    Q_OBJECT
public:
    CustomerAnalysisStore() = default;

    // The watched entry of the key, fetching when nobody watched it.
    std::shared_ptr<CustomerOperationDetailProvider> operationDetail(qint64 memberId, qint64 scene);
    std::shared_ptr<CustomerMemberDetailProvider> memberDetail(qint64 memberId);
    std::shared_ptr<RuleConfigValue> ruleConfig();
    // The brand's nickname for members without a name; "" when it has none
    // or the request fails (it never fails).
    std::shared_ptr<DefaultNicknameValue> defaultNickname();

    // Refetches the key for everyone watching it; nothing when nobody does
    // (no entry is made).
    void invalidateOperationDetail(qint64 memberId, qint64 scene);
    void invalidateMemberDetail(qint64 memberId);
    bool watchesOperationDetail(qint64 memberId, qint64 scene) const;

private:
    CustomerOperationDetailFamily operation_;
    CustomerMemberDetailFamily tags_;
    std::weak_ptr<RuleConfigValue> rules_;
    std::weak_ptr<DefaultNicknameValue> nickname_;
};

inline const Provider<CustomerAnalysisStore> customerAnalysisProvider{
    "customerAnalysis", [](ProviderScope&) { return std::make_shared<CustomerAnalysisStore>(); }};

}  // namespace kelo
