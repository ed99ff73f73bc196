#pragma once
// A menu of any size in place of the demo store's own: `count` goods in 20
// categories (two levels), offered alike on both channels, their details
// answered for the ids asked. Every record is written once at the start and
// answers are put together from those bytes, so the back-end answers as
// fast as loopback carries it: the big-store measurements time the terminal,
// not this program. The records have the shape of the demo store's own.
// Some goods may be given a very long name (Chinese and ASCII mixed, as a
// store that pastes a whole description into the name has them), in the
// goods list and in their details alike.
//
//   kelo-demo-store --menu-goods 50000 [--menu-long-names 50]
//   demo::addBigMenu(backend, 50000);      // after the store's own rules
//   demo::addBigMenu(backend, 50000, 50);  // 50 of them with a long name
#include "fixture_backend/fixture_backend.h"

namespace kelo::demo {

// Goods ids run from kBigMenuFirstId on; ids outside the menu are answered
// with the not-found code of a batch entry.
inline constexpr qint64 kBigMenuFirstId = 100001;

// The length of a long name, in characters.
inline constexpr int kBigMenuLongNameLength = 10'240;

// Whether the n-th goods (0-based) of a menu of `count` goods, `longNames`
// of them long-named, has a long name: one at the start of each equal
// stretch of the list, the first goods included.
bool bigMenuLongNamed(qint64 n, int count, int longNames);

// The name of goods `id`: "招牌奶茶 <id>", or with a long name that text
// followed by the long description up to kBigMenuLongNameLength characters.
QString bigMenuGoodsName(qint64 id, bool longName);

// `longNames` (at most `count`) of the goods have a long name.
void addBigMenu(fixture::FixtureBackend& backend, int count, int longNames = 0);

}  // namespace kelo::demo
