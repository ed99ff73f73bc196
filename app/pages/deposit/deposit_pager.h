#pragma once
// The paged loading both deposit tabs share: pages of 20, page 1 replaces
// the rows and later pages append; `params.page` names the next page.
//
// One request at a time. A fetch of a page asked for while one runs (a
// filter change, a reload) is kept and runs once that one has answered; the
// older answer is then dropped, so the rows on screen are always those of
// the newest request. A refused or lost page keeps the rows (the client has
// told why).
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

template <typename Req, typename Resp>
class DepositPager {
public:
    using Call = std::function<Future<ApiOutcome<BaseApiModelEx<Resp>>>(const Req&)>;
    // The answer of a page (none when it carried no data) and whether it was page 1.
    using Apply = std::function<void(const std::optional<Resp>& data, bool firstPage)>;

    DepositPager(QObject* owner, Call call, Apply apply)
        : owner_(owner), call_(std::move(call)), apply_(std::move(apply)) {}

    Req params;
    bool more() const { return more_; }
    bool busy() const { return busy_; }

    // With a page: from that page on (the more-rows flag set again).
    void fetch(std::optional<qint64> page = std::nullopt) {
        if (page) {
            params.page = *page;
            more_ = true;
        }
        if (busy_) {
            if (page) trailing_ = true;
            return;
        }
        if (!(more_ || params.page == 1)) return;
        busy_ = true;
        const qint64 asked = params.page;
        call_(params).then(owner_, [this, asked](const ApiOutcome<BaseApiModelEx<Resp>>& r) {
            busy_ = false;
            if (trailing_) {
                trailing_ = false;
                fetch();
                return;
            }
            const BaseApiModelEx<Resp>* a = r.taken();
            if (!a) return;
            const qint64 total = a->data ? a->data->count : 0;
            more_ = total > asked * 20;
            if (more_) params.page = asked + 1;
            apply_(a->data, asked == 1);
        });
    }

private:
    QObject* owner_;
    Call call_;
    Apply apply_;
    bool more_ = true;
    bool busy_ = false;
    bool trailing_ = false;
};

}  // namespace kelo
