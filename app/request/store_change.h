#pragma once
// A request that changes the store (takes money, gives it back, creates,
// edits or removes a record), declared once beside the API method that
// sends it, with how an outcome that a lost answer leaves unknown is
// settled. The declarations of the program are listed by storeChanges(),
// so a check can hold them against the back-end's own list.
//
//   namespace {
//   const StoreChange kRepaymentSubmit{KeloHttpMethod::post, u"api/store/v1/onAccount/repayment-submit"_s,
//                                      Settle::toldUnknown, u"the holder's orders are read before a second try"_s};
//   }
//   return apiChange<BaseApiModelEx<OnAccountOrderSubmitResp>>(kRepaymentSubmit, req.toJson());
#include "request/kelo_http_method.h"

#include <QString>

#include <vector>

namespace kelo {

// How an outcome left unknown is settled.
enum class Settle {
    // The id its answer brings names the attempt (a pay order, a new
    // order): only that id, read back, proves it; without it the outcome is
    // told unknown and read before anything is sent again.
    byReturnedId,
    // A record new since the request was sent that matches all it sent, and
    // that no other terminal could have made the same way, proves it;
    // else it is told unknown and read before anything is sent again.
    byRecordRead,
    // No record can prove it: the cashier is told the outcome is unknown
    // with what the store shows, and the next tap reads before it sends.
    toldUnknown,
    // Sending it again does no harm (it sets a value, prints one more copy,
    // or the store refuses a second one and that refusal reads right): `why`
    // says which.
    safeToResend,
};

// The mark the back-end's list of endpoints gives the same settling: "id",
// "record", "unknown", "resend".
const char* settleMark(Settle settle);

class StoreChange {
public:
    // Lists itself in storeChanges(); made once, at namespace scope, and
    // living as long as the program.
    StoreChange(KeloHttpMethod method, QString path, Settle settle, QString why);
    StoreChange(const StoreChange&) = delete;
    StoreChange& operator=(const StoreChange&) = delete;

    KeloHttpMethod method() const { return method_; }
    // Relative to the back-end's base address, without a leading slash.
    const QString& path() const { return path_; }
    Settle settle() const { return settle_; }
    // How it is settled, or why a second one does no harm.
    const QString& why() const { return why_; }

private:
    KeloHttpMethod method_;
    QString path_;
    Settle settle_;
    QString why_;
};

// Every StoreChange of the program, in the order they were made.
const std::vector<const StoreChange*>& storeChanges();

}  // namespace kelo
