/*
 * Maps a drawer key to its text with an explicit switch; a value outside the four named cases
 * gives an empty string.
 */
#include "widgets/business/state/neighbours.h"


namespace kelo::standin {

QString menuDrawerKeyText(MenuDrawerKeys key) {
    switch (key) {
    case MenuDrawerKeys::global: return QStringLiteral("MenuDrawerKeys.global");
    case MenuDrawerKeys::orderStash: return QStringLiteral("MenuDrawerKeys.orderStash");
    case MenuDrawerKeys::member: return QStringLiteral("MenuDrawerKeys.member");
    case MenuDrawerKeys::orderCallingNotice: return QStringLiteral("MenuDrawerKeys.orderCallingNotice");
    }
    return {};
}

}  // namespace kelo::standin
