#include "pages/settings/printer/state/printer_ls_rp.h"

#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"
#include "services/printer/kelo_printer_manager.h"

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

void printerLsToast(const QString& text) {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->showToast(text);
}

bool printerLsOk(const ApiOutcome<BaseApiModel>& r) { return r.taken() != nullptr; }

// A change whose answer was lost: it sets what it names, so it may have been
// made or not; the list is read again to show what the store holds.
void printerChangeUnknown() { printerLsToast(t().settings.printer.changeUnknown); }

}  // namespace

PrinterLsRp::PrinterLsRp(ProviderScope& scope)
    : StateNotifier(QList<BrandPrinterList>{}), manager_(scope.read(keloPrinterManager)) {
    if (StoreId* id = scope.read(storeIdProvider)) storeId_ = id->state();
    // A newer list state replaces the listener of the one before.
    QPointer<PrinterLsRp> self(this);
    if (manager_)
        manager_->setPrinterListListener([self] {
            if (self) self->update();
        });
    fetch();
}

Future<bool> PrinterLsRp::fetch() {
    if (!manager_) return Future<bool>::ready(false);
    Navigator* nav = Global::navigator();
    if (nav && nav->hasState()) nav->showLoading(t().common.pleaseWait);
    Promise<bool> done;
    manager_->printerLsGet().then(this, [this, done](bool) {
        update();
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->hideLoading();
        done.resolve(true);
    });
    return done.future();
}

void PrinterLsRp::update() {
    if (manager_) setState(manager_->printerList());
}

Future<bool> PrinterLsRp::reloadManager() {
    if (!manager_) return Future<bool>::ready(false);
    return manager_->printerLsGet();
}

void PrinterLsRp::editRow(qint64 id, const std::function<void(BrandPrinterList&)>& edit) {
    // The engine's own row: printing uses the change at once, without a reload.
    if (manager_)
        for (BrandPrinterList& row : manager_->printerList())
            if (row.id == id) edit(row);
    update();
}

Future<bool> PrinterLsRp::printerSave(BrandPrinter printer) {
    printer.storeId = storeId_;
    Promise<bool> done;
    const bool again = lostSave_ && json::toText(lostSave_->printer) == json::toText(printer);
    // A Bluetooth add has no list to be told from: the cashier's second Save, after
    // being told, sends it again.
    if (!again || (!printer.id && !lostSave_->before)) {
        if (again) lostSave_.reset();
        sendSave(printer).then(this, [done](bool ok) { done.resolve(ok); });
        return done.future();
    }
    // The same save as one whose answer was lost: what the store holds is
    // read first, and it goes again only when the printer is not there.
    api_.savedPrinterRead(printer, lostSave_->before.value_or(QSet<qint64>{}))
        .then(this, [this, done, printer](const SavedPrinterRead& read) {
            if (read.state == SavedPrinterRead::State::unread) {
                printerLsToast(t().settings.printer.saveUnread);
                return done.resolve(false);
            }
            lostSave_.reset();
            if (read.state == SavedPrinterRead::State::made)
                return reloadManager().then(this, [done](bool) { done.resolve(true); }), void();
            sendSave(printer).then(this, [done](bool ok) { done.resolve(ok); });
        });
    return done.future();
}

Future<bool> PrinterLsRp::sendSave(const BrandPrinter& printer) {
    // The printers there are when it is sent: a new one is told from them.
    // The engine leaves out Bluetooth printers, so an add of one has no
    // list of them to be told from.
    std::optional<QSet<qint64>> before;
    if (manager_ && printer.deviceLocation.value_or(-1) != 3) {
        before.emplace();
        for (const BrandPrinterList& row : manager_->printerList()) before->insert(row.id);
    }
    Promise<bool> done;
    api_.printerSave(printer).then(this, [this, done, printer, before](const ApiOutcome<BaseApiModel>& r) {
        if (r.refusal()) return done.resolve(false);
        if (r.taken()) {
            lostSave_.reset();
            return reloadManager().then(this, [done](bool) { done.resolve(true); }), void();
        }
        // Lost: only the printer read back, new since the send, of this
        // terminal's equipment and with all it sent, says it was saved.
        auto told = [this, done, printer, before](SavedPrinterRead::State state) {
            lostSave_ = LostSave{printer, before};
            const char* key = state == SavedPrinterRead::State::notMade ? "settings.printer.saveLostNotThere"
                                                                        : "settings.printer.saveLost";
            if (Navigator* nav = Global::navigator(); nav && nav->hasState())
                nav->showAlert({.height = 200,
                                .hideCancel = true,
                                .titleKey = {u"settings.printer.saveLostTitle"_s, {}},
                                .contentKey = {QString::fromLatin1(key), {{u"name"_s, printer.name}}}});
            reloadManager().then(this, [done](bool) { done.resolve(false); });
        };
        if (!before && !printer.id) return told(SavedPrinterRead::State::unread);
        api_.savedPrinterRead(printer, before.value_or(QSet<qint64>{}))
            .then(this, [this, done, told](const SavedPrinterRead& read) {
                if (read.state != SavedPrinterRead::State::made) return told(read.state);
                lostSave_.reset();
                reloadManager().then(this, [done](bool) { done.resolve(true); });
            });
    });
    return done.future();
}

Future<bool> PrinterLsRp::handlePrinterOperate(PrinterOperateType type, const PrinterOperateValue& value,
                                               const std::optional<BrandPrinterList>& printer) {
    if (operating_) return Future<bool>::ready(false);
    const bool needsRow = type == PrinterOperateType::reName || type == PrinterOperateType::status ||
                          type == PrinterOperateType::delete_ || type == PrinterOperateType::clearQueue;
    if (needsRow && !printer) return Future<bool>::ready(false);
    operating_ = true;
    Promise<bool> done;
    // Every way out clears the flag and a success says "Done".
    auto finish = [this, done](bool ok) {
        operating_ = false;
        if (ok) printerLsToast(t().settings.printer.operationSuccess);
        done.resolve(ok);
    };
    switch (type) {
    case PrinterOperateType::reName: {
        const QString name = std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
        const qint64 id = printer->id;
        api_.printerNameChange(id, name, storeId_)
            .then(this, [this, id, name, finish](const ApiOutcome<BaseApiModel>& r) {
                if (r.unknown())
                    return settleByList(
                        id, [name](const BrandPrinterList* row) { return row && row->name == name; }, finish);
                if (!printerLsOk(r)) return finish(false);
                editRow(id, [&](BrandPrinterList& row) { row.name = name; });
                finish(true);
            });
        break;
    }
    case PrinterOperateType::status: {
        const qint64 status = std::holds_alternative<qint64>(value) ? std::get<qint64>(value) : 0;
        const qint64 id = printer->id;
        api_.printerStatusChange(id, status, storeId_)
            .then(this, [this, id, status, finish](const ApiOutcome<BaseApiModel>& r) {
                if (r.unknown())
                    return settleByList(
                        id, [status](const BrandPrinterList* row) { return row && row->status == status; }, finish);
                if (!printerLsOk(r)) return finish(false);
                editRow(id, [&](BrandPrinterList& row) { row.status = status; });
                finish(true);
            });
        break;
    }
    case PrinterOperateType::add:
    case PrinterOperateType::edit: {
        if (!std::holds_alternative<BrandPrinter>(value)) {
            finish(false);
            break;
        }
        printerSave(std::get<BrandPrinter>(value)).then(this, [this, finish](bool ok) {
            update();
            finish(ok);
        });
        break;
    }
    case PrinterOperateType::delete_:
        api_.printerDelete(printer->id, storeId_)
            .then(this, [this, finish, id = printer->id](const ApiOutcome<BaseApiModel>& r) {
                if (r.unknown())
                    return settleByList(
                        id, [](const BrandPrinterList* row) { return row == nullptr; }, finish);
                if (!printerLsOk(r)) {
                    update();
                    return finish(false);
                }
                // "Done" as soon as the back-end has deleted it, and once more
                // when the list without it is shown.
                printerLsToast(t().settings.printer.operationSuccess);
                reloadManager().then(this, [this, finish](bool) {
                    update();
                    finish(true);
                });
            });
        break;
    case PrinterOperateType::clearQueue:
        // The list is reloaded whatever the answer: the queue may have changed.
        api_.printerClearQueue(printer->id, storeId_)
            .then(this, [this, finish, id = printer->id](const ApiOutcome<BaseApiModel>& r) {
                const bool ok = printerLsOk(r);
                if (r.unknown())
                    return settleByList(
                        id, [](const BrandPrinterList* row) { return row && row->waitPrintNum.value_or(0) == 0; },
                        finish);
                reloadManager().then(this, [this, ok, finish](bool) {
                    update();
                    finish(ok);
                });
            });
        break;
    }
    return done.future();
}

void PrinterLsRp::settleByList(qint64 id, std::function<bool(const BrandPrinterList*)> shows,
                               std::function<void(bool)> finish) {
    reloadManager().then(this, [this, id, shows, finish](bool) {
        update();
        const BrandPrinterList* row = nullptr;
        for (const BrandPrinterList& r : state())
            if (r.id == id) row = &r;
        if (shows(row)) return finish(true);
        printerChangeUnknown();
        finish(false);
    });
}

Future<std::optional<BrandPrinter>> PrinterLsRp::printerConfigGet(qint64 id) {
    return api_.printerInfoGet(id, storeId_).map([](const ApiOutcome<BaseApiModelEx<BrandPrinterInfoResp>>& outcome) {
        const auto* r = outcome.taken();
        if (!r || !r->data) return std::optional<BrandPrinter>();
        return std::optional<BrandPrinter>(r->data->data);
    });
}

}  // namespace kelo
