/*
 * Names each member of the model for the JSON macro, so renaming one in the struct means changing
 * it here too.
 */
#include "pages/secondary_screen/api/second_screen_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(SecondScreenSettingGetModel, busyShowPayQrcode, busyShowShoppingList, busyStyle, buysImages,
                 buysImagesSwitchTime, idleImages, idleImagesSwitchTime, isDefault, isFirst, storeType,
                 storeTypeStoreId)

}  // namespace kelo
