#pragma once
#include <functional>

class QThreadPool;

namespace kelo {

// Long work of the application's own (freeing a big list, returning memory
// to the system, decoding a picture, building a large print job, checking a
// download) runs on a pool of the application's, never on the toolkit's
// global one: the toolkit's painting splits a large fill or picture
// conversion across the global pool and waits for its pieces, so a long job
// of ours there held the screen until it ended (16 ms and more at a big
// menu's load on one core). The pool is waited for when the application
// object ends, while the application still takes what the work posts back.
void runInBackground(std::function<void()> work);

// The pool itself, for a caller that needs to wait for it.
QThreadPool& backgroundPool();

}  // namespace kelo
