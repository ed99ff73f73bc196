/*
 * Holds what the desk-number state and dialogs share: reloading the lists that exist, joining
 * several calls into one list of answers, judging those answers, and small helpers for scrolling,
 * the store id and toasts. Reloads are only started here; the lists themselves sort out
 * overlapping answers where they keep a request counter.
 */
#include "pages/desk/deskno/state/deskno_reload.h"

#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"

#include <QPropertyAnimation>

#include <algorithm>
#include <memory>

namespace kelo {

void deskNoReload(ProviderScope& scope, DeskNoLists lists) {
    if (lists.testFlag(DeskNoList::pageDesks))
        if (StoreDeskNoLs* desks = scope.peek(storeDeskNoLsProvider)) (void)desks->fetch();
    if (lists.testFlag(DeskNoList::pageAreas))
        if (StoreDeskAreaLs* areas = scope.peek(storeDeskAreaLsProvider)) (void)areas->fetch();
    if (lists.testFlag(DeskNoList::panelDesks))
        if (DeskPanelDeskLs* desks = scope.peek(deskPanelDeskLsProvider)) (void)desks->fetch();
    if (lists.testFlag(DeskNoList::panelAreas))
        if (DeskPanelAreaLs* areas = scope.peek(deskPanelAreaLsProvider)) (void)areas->fetch();
}

Future<QList<ApiOutcome<BaseApiModel>>> deskNoAwaitAll(const QList<DeskNoManageApi::Envelope>& calls) {
    Promise<QList<ApiOutcome<BaseApiModel>>> out;
    // Without calls no callback would ever run and the future would stay open, so the empty result
    // is given at once.
    if (calls.isEmpty()) {
        out.resolve({});
        return out.future();
    }
    struct Join {
        QList<std::optional<ApiOutcome<BaseApiModel>>> answers;
        int left = 0;
    };
    // Shared by all callbacks and kept alive by their captures, since this function returns before
    // the answers are in.
    auto join = std::make_shared<Join>();
    join->answers.resize(calls.size());
    join->left = int(calls.size());
    for (int i = 0; i < calls.size(); ++i) {
        // map() runs without a receiver: the answers are collected even when
        // the screen that asked has closed, so the rows' state stays right.
        (void)calls[i].map([join, out, i](const ApiOutcome<BaseApiModel>& r) {
            // Each call writes to its own slot, so answers arriving in the order 2, 0, 1 are still
            // handed out as 0, 1, 2. The last one brings left from 1 to 0, and by then every slot
            // is filled and can be dereferenced.
            join->answers[i] = r;
            if (--join->left == 0) {
                QList<ApiOutcome<BaseApiModel>> all;
                for (const auto& a : join->answers) all.append(*a);
                out.resolve(all);
            }
            // map() passes on a return value; this one is not used.
            return 0;
        });
    }
    return out.future();
}

bool deskNoSucceeded(const ApiOutcome<BaseApiModel>& answer) { return answer.taken() != nullptr; }

bool deskNoAnyUnknown(const QList<ApiOutcome<BaseApiModel>>& answers) {
    return std::any_of(answers.cbegin(), answers.cend(), [](const auto& a) { return a.unknown() != nullptr; });
}

// Answers that are not refusals add nothing: refusal "A", a success and refusal "B" give "A;B;".
QString deskNoFailureText(const QList<ApiOutcome<BaseApiModel>>& answers) {
    QString text;
    for (const auto& a : answers)
        if (const Refusal* no = a.refusal()) text += no->message + u';';
    return text;
}

void deskNoScrollOneRow(QScrollBar* bar) {
    if (!bar) return;
    // The bar is the parent, so the animation goes with it if the table closes midway.
    auto* move = new QPropertyAnimation(bar, "value", bar);
    move->setDuration(200);
    move->setStartValue(bar->value());
    // From 100 the bar moves to 160; near the end QScrollBar limits the value to its maximum, so
    // it moves less.
    move->setEndValue(bar->value() + 60);
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

qint64 deskNoStoreId(ProviderScope& scope) {
    StoreId* id = scope.read(storeIdProvider);
    return id ? id->state() : 0;
}

void deskNoToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}

}  // namespace kelo
