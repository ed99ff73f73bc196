#pragma once
// The filter controls the store's member order pages share, over any of
// their request holders (`set(key, value, noFetch)`, `state()`): the date
// range that sends `time` as ["<A> 00:00:00", "<B> 23:59:59"] without a load
// and then `timeSpan`, which loads; a select of one key; the keyword search;
// and the payment options with the store's custom methods after the fixed six.
//
//   controls << storeOrderRangeField(f.openCardTime, req_)
//            << storeOrderSelect(options, q.state.value_or(-1), req_, u"state"_s);
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"

#include <QDateTime>
#include <QPointer>
#include <QVariant>

namespace kelo {

template <typename ReqRp>
MemberRecordControl storeOrderRangeField(const QString& label, ReqRp* req) {
    QPointer<ReqRp> r(req);
    return memberRecordDateControl(label, req->state().timeSpan.value_or(QList<QDateTime>()), [r](QDate a, QDate b) {
        if (!r) return;
        r->set(QStringLiteral("time"), memberListPeriodText(a, b), true);
        r->set(QStringLiteral("timeSpan"), QVariant(QList<QVariant>{QDateTime(a, QTime(0, 0)), QDateTime(b, QTime(0, 0))}));
    });
}

template <typename ReqRp>
MemberRecordControl storeOrderSelect(const QList<MemberRecordOption>& options, qint64 value, ReqRp* req, const QString& key) {
    QPointer<ReqRp> r(req);
    return memberRecordSelectControl(key, options, value, [r, key](qint64 v) { if (r) r->set(key, v); });
}

// The magnifier over the text key `key` (an empty confirm clears an active search).
template <typename ReqRp, typename Current>
MemberRecordControl storeOrderSearch(const QString& hint, ReqRp* req, const QString& key, Current current) {
    QPointer<ReqRp> r(req);
    return memberRecordSearchControl(
        hint, [r, current] { return r ? current(r->state()) : QString(); },
        [r, key](const QString& text) { if (r) r->set(key, text); });
}

// `title` as the all-value `all`, WeChat, Alipay, Douyin, UnionPay and cash
// by their pay-type bits, then `custom` in its order.
QList<MemberRecordOption> storeOrderPayOptions(const QString& title, qint64 all, const QList<MemberRecordOption>& custom);

}  // namespace kelo
