#pragma once
// What the table's screens do beyond one call of the order holder: going to
// the menu to add dishes (the sale takes the table and its next open-item
// number, and the push updater comes back to the detail when the menu
// closes), clearing the table and leaving its screens, and the checkout
// hand-off to the settlement page with the automatic clear after it.
#include "utils/future.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelo {

class ProviderScope;

// Points the push updater at `page` as the table's detail.
void deskDetailRegister(QWidget* page);
// Empties the sale's cart here and on the server, not waited for.
void deskClearCartGoods(QWidget* context);
void deskToAddDish(QWidget* context);
// Clears the table; on success the screen of `context` and the one under it close.
Future<bool> deskCloseFrom(QWidget* context, const QString& reason, std::optional<bool> print = std::nullopt,
                           std::optional<qint64> refundType = std::nullopt);
// The settlement hand-off; a second one within 2 s of an accepted one is ignored.
static constexpr int kCheckoutGuardMs = 2000;
void deskCheckout(QWidget* page);

// The system clipboard, or what a test puts in its place (an empty sink: the system's again).
using DeskClipboardSink = std::function<void(const QString&)>;
void setDeskClipboardSink(DeskClipboardSink sink);
void deskCopyText(const QString& text);

}  // namespace kelo
