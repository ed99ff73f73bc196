#include "pages/checkstand/local/check_stand_notifier.h"

#include "pages/checkstand/api/checkstand_api.h"

namespace kelo {

void CheckStandNotifier::setDesk(bool desk) {
    if (isDesk_ == desk) return;
    isDesk_ = desk;
    emit changed();
}

Future<Result<BaseApiModel>> CheckStandNotifier::cartGoodsEmpty(bool removeOnline, bool notRemoveLocal) {
    if (!notRemoveLocal) emit changed();
    if (!removeOnline) return Future<Result<BaseApiModel>>::ready(BaseApiModel{0, QString()});
    return CheckstandApi().cartGoodsEmpty();
}

}  // namespace kelo
