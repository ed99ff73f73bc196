#pragma once
// A menu of any size in place of the demo store's own: `count` goods in 20
// categories (two levels), offered alike on both channels, their details
// answered for the ids asked. Every record is written once at the start and
// answers are put together from those bytes, so the back-end answers as
// fast as loopback carries it: the big-store measurements time the terminal,
// not this program. The records have the shape of the demo store's own.
//
//   kelo-demo-store --menu-goods 50000
//   demo::addBigMenu(backend, 50000);  // after the store's own rules
#include "fixture_backend/fixture_backend.h"

namespace kelo::demo {

// Goods ids run from kBigMenuFirstId on; ids outside the menu are answered
// with the not-found code of a batch entry.
inline constexpr qint64 kBigMenuFirstId = 100001;

void addBigMenu(fixture::FixtureBackend& backend, int count);

}  // namespace kelo::demo
