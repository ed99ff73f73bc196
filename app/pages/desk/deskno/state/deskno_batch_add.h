#pragma once
// The batch add's form and preview: a numbered run generated from the form
// (see deskno_batch.h), edited in place, then sent in one request. Made
// when the batch add opens, dropped when it closes.
#include "pages/desk/api/desk_no_manage_api.h"
#include "pages/desk/deskno/state/deskno_batch.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QList>
#include <QString>

namespace kelo {

class DeskNoBatchAdd : public StateNotifier<QList<DeskNoSaveReq>> {
    Q_OBJECT
public:
    // Starts in the area the desk-number page shows.
    explicit DeskNoBatchAdd(ProviderScope& scope);

    DeskNoBatchForm& form() { return form_; }
    const DeskNoBatchForm& form() const { return form_; }
    void setArea(qint64 areaId, const QString& areaName);
    // The store's areas as they are now (an answer, a push, a new language):
    // the chosen area and the preview's rows show their area's label as it
    // reads now; an area no longer there leaves them in no area (0, the
    // rows' label "-"), so a removed id is neither shown nor sent. The
    // pseudo-areas stay. Publishes when a row changed.
    void followAreas(const QList<AreaDeskListItem>& areas);

    // Checks the form (toast and false at the first fault) and replaces the preview.
    bool batchListCreate();
    // On leaving the start or end input: a start above the end follows the end,
    // an end below the start follows the start.
    void adjustStartNum();
    void adjustEndNum();
    void toggleExcludeDigit(qint64 digit);
    // "title" or "holdNum" of the row at `index`, in place, without publishing.
    void deskNoEdit(int index, const QString& field, const QString& text);
    void deskNoDelete(qint64 id);
    // Checks the preview rows and sends them; true when the back-end took them.
    Future<bool> deskNoSubmit();
    void forceUpdate();
    bool submitting() const { return submitting_; }
    // The preview with its edits (the state is the list as last published).
    const QList<DeskNoSaveReq>& rows() const { return rows_; }

private:
    ProviderScope& scope_;
    DeskNoBatchForm form_;
    QList<DeskNoSaveReq> rows_;
    bool submitting_ = false;
};

inline const Provider<DeskNoBatchAdd> deskNoBatchAddProvider{
    "deskNoBatchAddProvider", [](ProviderScope& s) { return std::make_shared<DeskNoBatchAdd>(s); }};

}  // namespace kelo
