#pragma once
// What the desk-number dialogs share after a change: the lists that follow it
// (the page's desks and areas, the desk panel's desks and area tabs, each
// reloaded only while a screen holds it), and the save of several rows, one
// call per row, answered together.
//
//   deskNoReload(scope, DeskNoLists::pageAreas | DeskNoLists::panelAreas);
//   deskNoAwaitAll(calls).then(this, [](const QList<ApiOutcome<BaseApiModel>>& answers) {
//       const QString failed = deskNoFailureText(answers);   // "msg1;msg2;"
//   });
#include "pages/desk/api/desk_no_manage_api.h"
#include "provider/provider_scope.h"

#include <QFlags>
#include <QList>
#include <QScrollBar>
#include <QString>

namespace kelo {

enum class DeskNoList {
    pageDesks = 1,   // the page's desks of its current area
    pageAreas = 2,   // the page's areas with their counts
    panelDesks = 4,  // the desk panel's desks
    panelAreas = 8,  // the desk panel's area tabs
};
Q_DECLARE_FLAGS(DeskNoLists, DeskNoList)
Q_DECLARE_OPERATORS_FOR_FLAGS(DeskNoLists)

// Starts the reloads without waiting for them.
void deskNoReload(ProviderScope& scope, DeskNoLists lists);

// Every answer, in the order of `calls`, once all have come.
Future<QList<ApiOutcome<BaseApiModel>>> deskNoAwaitAll(const QList<DeskNoManageApi::Envelope>& calls);
// Each refusal's message followed by ";", in order; empty when none was
// refused. A lost answer is no refusal: its change may stand at the store.
QString deskNoFailureText(const QList<ApiOutcome<BaseApiModel>>& answers);
bool deskNoSucceeded(const ApiOutcome<BaseApiModel>& answer);
bool deskNoAnyUnknown(const QList<ApiOutcome<BaseApiModel>>& answers);

// A table's scroll position moved down one row (60) over 200 ms, so a row
// just added at the end comes into view; nothing without a table.
void deskNoScrollOneRow(QScrollBar* bar);

// The store signed in (0 without one).
qint64 deskNoStoreId(ProviderScope& scope);
// Shows `text` as a toast through the application's navigator.
void deskNoToast(const QString& text);

}  // namespace kelo
