#pragma once
// Who tells the cashier of a failure that is no answer of the back-end (a
// lost connection, a time-out, a 5xx, a body cut short): the client at once,
// or the caller once it knows what became of the request. A submit whose
// answer is lost may have gone through; its failure is told only if it did
// not. The back-end's own refusals are told by the client either way.
// Apart from the client, so an API class can offer the choice to screens.

namespace kelo {

enum class LostAnswerTold { byClient, byCaller };

}  // namespace kelo
