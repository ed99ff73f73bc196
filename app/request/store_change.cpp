/*
 * Keeps the program's list of store changes: each constructor strips leading slashes from its path
 * and adds its own address to one shared list, which storeChanges() hands out read-only.
 */
#include "request/store_change.h"

namespace kelo {

namespace {
std::vector<const StoreChange*>& changeList() {
    // Made on the first call, so constructors that run during static initialisation find it ready.
    static std::vector<const StoreChange*> list;
    return list;
}
}  // namespace

const char* settleMark(Settle settle) {
    switch (settle) {
    case Settle::byReturnedId: return "id";
    case Settle::byRecordRead: return "record";
    case Settle::toldUnknown: return "unknown";
    case Settle::safeToResend: return "resend";
    }
    return "?";
}

StoreChange::StoreChange(KeloHttpMethod method, QString path, Settle settle, QString why)
    : method_(method), path_(std::move(path)), settle_(settle), why_(std::move(why)) {
    while (path_.startsWith(u'/')) path_.remove(0, 1);
    changeList().push_back(this);
}

const std::vector<const StoreChange*>& storeChanges() { return changeList(); }

}  // namespace kelo
