/*
 * Defines the logging category "kelo.checkstand.neighbours" at global scope; the kelo namespace
 * below it is empty.
 */
#include "pages/checkstand/menu/menu_neighbours.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMenuNeighbours, "kelo.checkstand.neighbours")

namespace kelo {


}  // namespace kelo
