#pragma once
#include <QObject>

#include <functional>

namespace kelo {

// Runs fn from the event loop after every event already posted, the widgets'
// pending repaints among them (they are posted at low priority, and so is
// this), while receiver lives. Work that may wait for the screen to show what
// was just built goes through it.
void postAfterPendingEvents(QObject* receiver, std::function<void()> fn);

}  // namespace kelo
