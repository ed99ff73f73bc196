#pragma once
#include <QObject>

#include <functional>

namespace kelo {

// Runs fn from the event loop after every event already posted, the widgets'
// pending repaints among them (they are posted at low priority, and so is
// this), while receiver lives. Work that may wait for the screen to show what
// was just built goes through it.
void postAfterPendingEvents(QObject* receiver, std::function<void()> fn);

// Runs fn once the frame of what was just built is drawn and the event loop
// has turned once more (timers and input come between), while receiver
// lives: work that can wait a frame goes through it, so that one turn does
// not hold the screen for both.
void postAfterNextFrame(QObject* receiver, std::function<void()> fn);

}  // namespace kelo
