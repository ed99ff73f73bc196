#pragma once
// A one-shot timer that keeps the settable clock's time (utils/clock.h): the
// call comes once the clock reads `ms` later than when it was armed. On the
// real or a started clock that is after `ms` of real time; on a frozen clock
// it is when a test sets the clock to (or past) that instant, so a test of a
// "once more 5 s later" waits for nothing.
//
//   kelo::clockSingleShot(5000, this, [this] { readAgain(); });
//   kelo::Clock::set(start.addSecs(5));  // in a test: the call is queued now
//
// The call runs on `context`'s thread from the event loop, never when
// `context` has gone. Every change of the clock looks at the timers again.
#include <QObject>

#include <functional>

namespace kelo {

void clockSingleShot(int ms, QObject* context, std::function<void()> fn);

// The same, again and again: every `ms` by the clock, counted from each
// call, for as long as `context` lives. A clock set forward past several
// periods gives one call, as a periodic QTimer that fell behind does.
//
//   auto* ticks = new QObject(this);
//   kelo::clockEvery(300000, ticks, [this] { check(); });
//   delete ticks;  // stops it
void clockEvery(int ms, QObject* context, std::function<void()> fn);

// How many clock timers wait (tests).
int clockTimersWaiting();

}  // namespace kelo
