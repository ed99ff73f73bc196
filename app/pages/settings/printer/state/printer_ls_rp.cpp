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

bool printerLsOk(const Result<BaseApiModel>& r) { return r && r->code == 0; }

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
    api_.printerSave(printer).then(this, [this, done](const Result<BaseApiModel>& r) {
        if (!printerLsOk(r)) return done.resolve(false);
        reloadManager().then(this, [done](bool) { done.resolve(true); });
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
        api_.printerNameChange(id, name, storeId_).then(this, [this, id, name, finish](const Result<BaseApiModel>& r) {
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
            .then(this, [this, id, status, finish](const Result<BaseApiModel>& r) {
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
        api_.printerDelete(printer->id, storeId_).then(this, [this, finish](const Result<BaseApiModel>& r) {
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
        api_.printerClearQueue(printer->id, storeId_).then(this, [this, finish](const Result<BaseApiModel>& r) {
            const bool ok = printerLsOk(r);
            reloadManager().then(this, [this, ok, finish](bool) {
                update();
                finish(ok);
            });
        });
        break;
    }
    return done.future();
}

Future<std::optional<BrandPrinter>> PrinterLsRp::printerConfigGet(qint64 id) {
    return api_.printerInfoGet(id, storeId_).map([](const Result<BaseApiModelEx<BrandPrinterInfoResp>>& r) {
        if (!r || r->code != 0 || !r->data) return std::optional<BrandPrinter>();
        return std::optional<BrandPrinter>(r->data->data);
    });
}

}  // namespace kelo
