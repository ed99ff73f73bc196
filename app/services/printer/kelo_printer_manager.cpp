#include "services/printer/kelo_printer_manager.h"

#include "i18n/translations.h"
#include "request/kelo_http_manager.h"
#include "request/models/base_api_model.h"
#include "router/navigator.h"
#include "services/host_channel/host_method_channel.h"
#include "services/printer/device_manager.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_image.h"
#include "services/printer/kelo_printer_image_fetcher.h"
#include "services/db/kelo_db.h"
#include "utils/background_work.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"
#include "utils/crash/sentry.h"
#include "utils/device_id.h"
#include "utils/freed_memory.h"
#include "utils/preference_store.h"
#include "utils/validators.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPrinter, "kelo.printer")

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

const QString kDrawerPermission = u"CheckstandPay.cashDrawer"_s;

QString failedCode() { return QString::fromLatin1(kPrintFailed); }

Json jobHint(const PrintInfoFromMqtt& job) {
    return Json::object({{u"orderNo"_s, job.orderNo},
                         {u"ip"_s, job.ip},
                         {u"printId"_s, job.printId ? Json(*job.printId) : Json()}});
}

// Waits `delay` on the event loop.
Future<bool> after(std::chrono::milliseconds delay) {
    Promise<bool> p;
    QTimer::singleShot(delay, qApp, [p] { p.resolve(true); });
    return p.future();
}

// A USB printer that was just plugged in, as the store's list records it:
// a 58 mm receipt printer with every ticket switched on, or a 40 × 30 mm
// label printer for the order labels.
BrandPrinter usbPrinterRecord(const KeloPrinterInstance& instance, KeloPrinterType type, const QString& equipmentNo) {
    BrandPrinter p;
    p.deviceLocation = 2;
    p.ipAddress = instance.identifier;
    p.name = instance.printerName;
    p.equipmentNo = equipmentNo;
    p.printerBrand = 0;
    p.printerData = {QString(), QString()};
    p.status = 1;
    p.storeId = 0;
    if (type == KeloPrinterType::esc) {
        p.paperType = 0;
        p.type = 0;
        for (std::optional<qint64>* on :
             {&p.dailyPrint, &p.eatInPrint, &p.handoverPrint, &p.kitchenAllPrint, &p.kitchenPrint, &p.kitchenRefundPrint,
              &p.startCookPrint, &p.rechargeSuccessPrint, &p.memberCardCreatePrint, &p.selffetchPrint, &p.takeoutPrint,
              &p.deskTransferPrint})
            *on = 1;
        for (std::optional<qint64>* copies :
             {&p.addOrderGoodsAllNum, &p.addOrderGoodsNum, &p.dailyNum, &p.eatInNum, &p.eatInPreOrderNum, &p.handoverNum,
              &p.kitchenAllNum, &p.kitchenNum, &p.kitchenRefundNum, &p.startCookPrintNum, &p.rechargeSuccessNum,
              &p.memberCardCreateNum, &p.selffetchNum, &p.takeoutNum, &p.deskTransferNum})
            *copies = 1;
    } else {
        p.paperType = 10;
        p.type = 1;
        p.eatInPrint = 1;
        p.selffetchPrint = 1;
        p.takeoutPrint = 1;
        p.tagPrint = 1;
        p.tagNum = 1;
        p.weightTagPrint = 0;
        p.weightTagPrintNum = 1;
        p.saveLiquorOrderTagPrint = 0;
        p.saveLiquorOrderTagPrintNum = 1;
    }
    return p;
}

// A job as the cashier knows it: its ticket's kind and its order's number
// ("堂食订单 #101").
QString jobName(const PrintInfoFromMqtt& job) {
    const auto& texts = t().services.printer;
    const KeloPrintTplType type = KeloPrintTemplate::getTypeFormValue(job.printType);
    const QString kind = type == KeloPrintTplType::unknown ? texts.printJob : KeloPrintTemplate::localizedText(type);
    const QString number = job.orderDisplayNo.isEmpty() ? job.orderNo : job.orderDisplayNo;
    return number.isEmpty() ? kind : texts.jobName(kind, number);
}

using DrawerKicks = std::deque<std::function<Future<PrintResponse>()>>;

// Sends the first kick and the rest once it has answered; each answer's
// continuation holds what is left.
void kickInTurn(std::shared_ptr<DrawerKicks> kicks, Promise<bool> done) {
    if (kicks->empty()) return done.resolve(true);
    auto kick = std::move(kicks->front());
    kicks->pop_front();
    kick().map([kicks, done](const PrintResponse&) { return kickInTurn(kicks, done), 0; });
}

}  // namespace

// ---------------------------------------------------------------- processor

PrintTaskProcessor::PrintTaskProcessor(KeloPrinterManager* manager, qint64 brandId, qint64 storeId,
                                       QString equipmentId, std::shared_ptr<PrintLogApi> printLog)
    : QObject(manager),
      manager_(manager),
      brandId_(brandId),
      storeId_(storeId),
      equipmentId_(std::move(equipmentId)),
      printLog_(std::move(printLog)) {}

void PrintTaskProcessor::followOn(PrintTaskProcessor* previous) {
    previous_ = previous;
    if (!previous) return;
    connect(previous, &PrintTaskProcessor::chainDrained, this, &PrintTaskProcessor::runChain);
    connect(previous, &QObject::destroyed, this, &PrintTaskProcessor::runChain);
}

bool PrintTaskProcessor::chainActive() const {
    return chainBusy_ || !chain_.empty() || (previous_ && previous_->chainActive());
}

bool PrintTaskProcessor::idle() const {
    for (int q = 0; q < 4; ++q)
        if (busy_[q] || !queues_[q].empty()) return false;
    return chain_.empty() && !chainBusy_;
}

Future<Result<void>> PrintTaskProcessor::newTask(const QString& payload, PrintTaskOptions options) {
    if (options.cashDrawerOpen) {
        PrintInfoFromMqtt drawer;
        drawer.type = 0;
        drawer.num = 1;
        drawer.paperType = -1;
        drawer.direction = -1;
        drawer.printType = PrintInfoFromMqtt::kCashDrawerPrintType;
        drawer.deviceLocation = -1;
        queues_[usbTicket].push_back(drawer);
        startQueue(usbTicket);
        return Future<Result<void>>::ready(Result<void>());
    }
    if (options.rePrintInfo) {
        PrintInfoFromMqtt job = *options.rePrintInfo;
        if (!admit(job, options)) return Future<Result<void>>::ready(Result<void>());
        Accept& step = chain_.emplace_back();
        step.job = std::move(job);
        Future<Result<void>> done = step.done.future();
        runChain();
        return done;
    }
    // A pushed ticket of thousands of lines is megabytes of JSON: it is read
    // on the pool, holding its place in the chain meanwhile so that jobs keep
    // the order they came in. A short one (the common ticket, read within a
    // millisecond) is read here, so its row is asked for at once.
    const quint64 id = nextRead_++;
    Accept& step = chain_.emplace_back();
    step.readId = id;
    Future<Result<void>> done = step.done.future();
    if (payload.size() < kReadOnPoolFrom) {
        settleRead(id, readPushedJob(payload), options);
        return done;
    }
    // Should the processor go meanwhile (a new sign-in, the engine gone),
    // the job still gets its queued row, which the next sign-in prints.
    QPointer<PrintTaskProcessor> self(this);
    offUiThread<PrintInfoFromMqtt>([payload = QString(payload)]() mutable {
        Result<PrintInfoFromMqtt> read = readPushedJob(payload);
        // The text's UTF-8 copy and its tree were made and freed in this
        // thread's heap after the push client handed back what the push left
        // (the text here may be the last of it): kept, each pool thread that
        // read a large push (junk, a ticket of thousands of lines) would
        // hold tens of megabytes for good.
        if (payload.size() * qsizetype(sizeof(QChar)) >= kReturnFreedMemoryFrom) {
            payload = QString();
            returnFreedMemory();
        }
        return read;
    })
        .then(qApp, [self, id, options, log = printLog_, equipmentId = equipmentId_](const Result<PrintInfoFromMqtt>& read) {
            if (self) return self->settleRead(id, read, options);
            if (read && log && !filterReason(*read, options, equipmentId)) (void)log->add(queuedRow(*read, {}));
        });
    return done;
}

void PrintTaskProcessor::settleRead(quint64 id, const Result<PrintInfoFromMqtt>& read, const PrintTaskOptions& options) {
    const auto at = std::find_if(chain_.begin(), chain_.end(), [id](const Accept& a) { return a.readId == id; });
    if (at == chain_.end()) return;
    const Promise<Result<void>> stepDone = at->done;
    if (!read) {
        chain_.erase(at);
        stepDone.resolve(read.error());
    } else if (PrintInfoFromMqtt job = *read; admit(job, options)) {
        at->job = std::move(job);
    } else {
        chain_.erase(at);
        stepDone.resolve(Result<void>());
    }
    runChain();
}

Result<PrintInfoFromMqtt> PrintTaskProcessor::readPushedJob(const QString& payload) {
    // A large text's UTF-8 in pages of its own: on the pool, the heap of the
    // thread would keep them (see utils/freed_memory.h).
    Result<Json> parsed = Json::parse(Utf8Copy(payload).view());
    if (!parsed) return parsed.error();
    return PrintInfoFromMqtt::fromJson(*parsed);
}

std::optional<QString> PrintTaskProcessor::filterReason(const PrintInfoFromMqtt& job, const PrintTaskOptions& options,
                                                        const QString& equipmentId) {
    if (job.num <= 0) return u"number <= 0"_s;
    if (job.printType == PrintInfoFromMqtt::kHandoverPrintType && !options.viaHandOver)
        return u"handover task outside handover"_s;
    if (!job.clientId.isEmpty() && job.clientId != equipmentId) return u"clientId mismatch"_s;
    if (job.body.isEmpty() || job.body == u"null") return u"empty body"_s;
    return std::nullopt;
}

bool PrintTaskProcessor::admit(PrintInfoFromMqtt& job, const PrintTaskOptions& options) {
    if (const std::optional<QString> reason = filterReason(job, options, equipmentId_))
        return recordFiltered(job, *reason), false;
    // A pushed job's id is always its own log row's.
    if (!options.rePrintInfo) job.printId.reset();
    return true;
}

DbPrintLog PrintTaskProcessor::queuedRow(const PrintInfoFromMqtt& job, const QList<StorePrinterRow>& printers) {
    DbPrintLog row;
    row.orderNo = job.orderNo;
    row.orderChannel = job.orderChannel;
    row.orderDisplayNo = job.orderDisplayNo;
    row.body = job.body;
    row.number = job.num;
    row.clientId = job.clientId;
    row.paperType = job.paperType;
    row.direction = job.direction;
    row.printType = job.printType;
    row.deviceLocation = job.deviceLocation;
    row.printerIdentifier = job.ip;
    row.printRes = t().services.printer.printQueued;
    row.code = QString::fromLatin1(kPrintQueued);
    row.printerName = u"-"_s;
    for (const StorePrinterRow& p : printers)
        if (p.ipAddress == job.ip) {
            row.printerName = p.name;
            break;
        }
    row.ignored = job.orderNo == u"test";
    return row;
}

void PrintTaskProcessor::runChain() {
    // The jobs the processor before this one took go first; once they are
    // in, it is followed no more.
    if (previous_) {
        if (previous_->chainActive()) return;
        previous_->disconnect(this);
        previous_ = nullptr;
    }
    if (!chainBusy_ && chain_.empty()) return emit chainDrained();
    // The head waits while its text is being read.
    if (chainBusy_ || !chain_.front().job) return;
    chainBusy_ = true;
    Accept step = std::move(chain_.front());
    chain_.pop_front();
    accept(std::move(*step.job), [this, done = step.done] {
        done.resolve(Result<void>());
        chainBusy_ = false;
        runChain();
    });
}

void PrintTaskProcessor::accept(PrintInfoFromMqtt job, std::function<void()> next) {
    KeloPrinterManager* m = manager_;
    if (!m) return next();
    // A task pushed again while its job waits or prints is that job. Once it
    // has printed, a push of it again is a reprint asked for (here, at the
    // back office or at another terminal) and prints; a message that the
    // broker sends again is dropped by the push connection.
    if (job.taskId && m->taskPending(brandId_, storeId_, *job.taskId))
        return recordFiltered(job, u"backend task already queued"_s), next();
    if (job.printId && *job.printId > 0 && queuedIds_.contains(*job.printId))
        return recordFiltered(job, u"already queued"_s), next();

    const auto& texts = t().services.printer;
    auto finishAccept = [this, next](PrintInfoFromMqtt logged) {
        KeloPrinterManager* m = manager_;
        if (m && logged.taskId && *logged.taskId > 0) {
            if (!logged.printId) logged.printId = m->fallbackPrintId_--;
            m->pendingTasks_.insert(*logged.printId, {brandId_, storeId_, *logged.taskId});
            m->saveTaskJournal(brandId_, storeId_);
        }
        if (logged.printId && *logged.printId > 0) queuedIds_.insert(*logged.printId);
        try {
            dispense(logged);
        } catch (const std::exception& e) {
            if (m)
                m->handlePrintRes({failedCode(), t().services.printer.printError(QString::fromUtf8(e.what())),
                                   logged.printId.value_or(-1)});
            sentryCaptureError(u"打印任务分发异常"_s, e);
        }
        next();
    };
    if (!printLog_) {
        sentryCaptureError(u"打印任务入库失败，继续打印"_s, u"no print log"_s, jobHint(job));
        return finishAccept(std::move(job));
    }
    if (!job.printId || *job.printId < 1) {
        const DbPrintLog row = queuedRow(job, m->printerList_);
        // The row's answer comes on a later turn of the event loop; a
        // processor torn down meanwhile (a new sign-in, the engine gone) has
        // nothing left to queue the job in, so the rest runs only while it lives.
        printLog_->add(row).then(this, [this, job, row, finishAccept](const Result<qint64>& id) mutable {
            if (id) {
                job.printId = *id;
            } else {
                sentryCaptureError(u"打印任务入库失败，继续打印"_s, id.error(), jobHint(job));
                // Printed all the same; its row is written once the log takes it.
                if (manager_) job.printId = manager_->keepUnlogged(row);
            }
            finishAccept(std::move(job));
        });
        return;
    }
    printLog_->markQueued(texts.printQueued, *job.printId).then(this, [job, finishAccept](const Result<void>& r) mutable {
        if (!r) sentryCaptureError(u"打印任务入库失败，继续打印"_s, r.error(), jobHint(job));
        finishAccept(std::move(job));
    });
}

PrintTaskProcessor::Queue PrintTaskProcessor::queueOf(const PrintInfoFromMqtt& job) {
    if (job.deviceLocation == 2) return job.type == 0 ? usbTicket : usbLabel;
    return job.type == 0 ? netTicket : netLabel;
}

void PrintTaskProcessor::dispense(const PrintInfoFromMqtt& job) {
    if (job.deviceLocation == 2 || (job.deviceLocation == 1 && ipValidator(job.ip))) {
        const Queue q = queueOf(job);
        queues_[q].push_back(job);
        // Behind a printer that is not taking its job: the cashier hears that this one waits too.
        if (stalls_[q].told) tellStall(q);
        const bool usb = job.deviceLocation == 2;
        startQueue(usb ? usbTicket : netTicket);
        startQueue(usb ? usbLabel : netLabel);
        return;
    }
    qCWarning(lcPrinter).noquote() << "[打印任务丢失] deviceLocation=" + QString::number(job.deviceLocation) +
                                          ", ip=" + job.ip + ", orderNo=" + job.orderNo;
    sentryCaptureWarning(Json::object({{u"deviceLocation"_s, job.deviceLocation},
                                       {u"ip"_s, job.ip},
                                       {u"orderNo"_s, job.orderNo},
                                       {u"printType"_s, job.printType},
                                       {u"clientId"_s, job.clientId},
                                       {u"deviceId"_s, equipmentId_}}),
                         u"打印任务无法分发"_s);
    const auto& texts = t().services.printer;
    const QString message = job.deviceLocation == 1 ? texts.ipInvalid(job.ip) : texts.unsupportedOperation;
    finished(job, {failedCode(), message, job.printId.value_or(-1)});
    if (job.printId) queuedIds_.remove(*job.printId);
}

void PrintTaskProcessor::startQueue(Queue q) {
    if (busy_[q] || queues_[q].empty()) return;
    busy_[q] = true;
    const std::chrono::milliseconds gap = manager_ ? manager_->env_.queueGap : std::chrono::milliseconds(2000);
    startPrint(queues_[q].front()).map([this, q, gap, self = QPointer<PrintTaskProcessor>(this)](bool) {
        if (!self) return 0;
        delete stalls_[q].watch;
        stalls_[q].told = false;
        queues_[q].pop_front();
        QTimer::singleShot(gap, Qt::PreciseTimer, this, [this, q] {
            busy_[q] = false;
            startQueue(q);
        });
        return 0;
    });
}

void PrintTaskProcessor::finished(const PrintInfoFromMqtt& job, const PrintResponse& result, bool viaChannel) {
    KeloPrinterManager* m = manager_;
    if (!m) return;
    if (viaChannel) m->handleChannelPrintRes(result);
    else m->handlePrintRes(result);
    // The cashier hears of a failed ticket when it fails, not minutes later
    // from the failed-print notice. A test print shows its own result.
    if (result.code == QLatin1StringView(kPrintSuccess) || job.orderNo == u"test" || !m->env_.toast) return;
    const QString prefix = t().services.printer.printError(QString());
    m->env_.toast(result.message.startsWith(prefix) ? result.message : t().services.printer.printError(result.message));
}

void PrintTaskProcessor::watchStall(Queue q) {
    KeloPrinterManager* m = manager_;
    if (!m) return;
    delete stalls_[q].watch;
    stalls_[q] = {new QObject(this), false};
    // By the settable clock, so that a test meets the word without waiting for it.
    clockSingleShot(int(m->env_.stallNotice.count()), stalls_[q].watch, [this, q] {
        stalls_[q].told = true;
        tellStall(q);
    });
}

void PrintTaskProcessor::tellStall(Queue q) {
    KeloPrinterManager* m = manager_;
    if (!m || queues_[q].empty()) return;
    const PrintInfoFromMqtt& stuck = queues_[q].front();
    const auto& texts = t().services.printer;
    const QString printer = m->printerNameOf(stuck.ip);
    QString text = texts.notTaking(printer, jobName(stuck));
    if (queues_[q].size() > 1) {
        // The queue is the kind's for every printer of the transport: a job
        // behind it for another printer says which.
        QStringList behind;
        for (std::size_t i = 1; i < queues_[q].size(); ++i) {
            const PrintInfoFromMqtt& job = queues_[q][i];
            behind << (job.ip == stuck.ip ? jobName(job) : texts.jobOnPrinter(jobName(job), m->printerNameOf(job.ip)));
        }
        text += texts.waitingBehind(QString::number(behind.size()), behind.join(texts.jobSeparator));
    }
    qCWarning(lcPrinter).noquote() << "printer not taking its job:" << stuck.ip << "printId" << stuck.printId.value_or(-1)
                                   << "jobs behind it:" << queues_[q].size() - 1;
    if (m->env_.notice) m->env_.notice(text, int(m->env_.noticeDuration.count()));
}

void PrintTaskProcessor::reportFailure(const PrintInfoFromMqtt& job, const QString& error) {
    const QString kind = job.type != 0 ? u"label"_s : u"ticket"_s;
    const QString message = t().services.printer.printError(error);
    if (manager_) manager_->handlePrintRes({failedCode(), message, job.printId.value_or(-1)});
    qCWarning(lcPrinter).noquote() << "[" + kind + "] 打印异常:" + job.ip + "::" + error;
    sentryCaptureError(u"打印任务执行异常"_s, error,
                       Json::object({{u"topic"_s, u"print error"_s},
                                     {u"type"_s, kind},
                                     {u"info"_s, QString::fromUtf8(Json::write(job.toJson()))}}));
    if (!error.contains(QLatin1StringView(kPrintFailed)) && manager_ && manager_->env_.toast)
        manager_->env_.toast(message);
}

Future<bool> PrintTaskProcessor::startPrint(const PrintInfoFromMqtt& job) {
    const QString kind = job.type != 0 ? u"label"_s : u"ticket"_s;
    qCInfo(lcPrinter).noquote() << "[" + kind + "] 打印开始:" + job.ip;
    Promise<bool> done;
    auto end = [this, job, kind, done, self = QPointer<PrintTaskProcessor>(this)](bool logged) {
        if (self && job.deviceLocation == 1 && job.printId) queuedIds_.remove(*job.printId);
        if (logged) qCInfo(lcPrinter).noquote() << "[" + kind + "] 打印结束:" + job.ip;
        done.resolve(true);
    };
    if (job.printType == PrintInfoFromMqtt::kCashDrawerPrintType) {
        KeloPrinterManager* m = manager_;
        if (!m || !m->env_.hasPermission || !m->env_.hasPermission(kDrawerPermission)) {
            end(false);
            return done.future();
        }
        const auto wait = m->env_.drawerWait;
        after(wait).map([m = QPointer<KeloPrinterManager>(m), wait, end](bool) {
            if (!m) return end(true), 0;
            m->openCashDrawerByPrinter().map([wait, end](bool) {
                after(wait).map([end](bool) { return end(true), 0; });
                return 0;
            });
            return 0;
        });
        return done.future();
    }
    sendDataToPrinter(job).map([end](bool) { return end(true), 0; });
    return done.future();
}

Future<bool> PrintTaskProcessor::sendDataToPrinter(const PrintInfoFromMqtt& job) {
    KeloPrinterManager* m = manager_;
    if (!m) return Future<bool>::ready(false);
    const qint64 id = job.printId.value_or(-1);
    // The bytes leave only once the row says "printing": a crash after that
    // is not printed again at the next start, and a crash before it is
    // printed then, not twice. The bytes are built meanwhile.
    struct Ready {
        bool marked = false;
        bool sent = false;
        std::optional<Result<QByteArray>> bytes;
        std::function<void()> send;
    };
    auto ready = std::make_shared<Ready>();
    ready->marked = !printLog_;
    std::optional<int> spacing;
    if (PreferenceStore* prefs = m->env_.preferences ? m->env_.preferences() : nullptr)
        if (auto v = prefs->getInt(u"KELO_PRINTER_LETTER_SPACING_"_s + job.ip)) spacing = int(*v);
    const QString printerName = m->printerCache_.value(job.ip).printerName;
    Promise<bool> done;
    QPointer<PrintTaskProcessor> self(this);
    ready->send = [self, job, id, done, weak = std::weak_ptr<Ready>(ready)] {
            const std::shared_ptr<Ready> state = weak.lock();
            if (!state || !state->marked || !state->bytes || state->sent) return 0;
            state->sent = true;
            const Result<QByteArray>& bytes = *state->bytes;
            if (!self || !self->manager_) return done.resolve(false), 0;
            KeloPrinterManager* m = self->manager_;
            if (!bytes) {
                self->reportFailure(job, bytes.error().message);
                return done.resolve(false), 0;
            }
            auto report = [self, job, done](const PrintResponse& r) {
                if (self) self->finished(job, r);
                done.resolve(true);
                return 0;
            };
            if (job.deviceLocation == 1 || job.deviceLocation == 2) self->watchStall(queueOf(job));
            if (job.deviceLocation == 1) {
                m->net_.netPrint(job.ip, *bytes, id).map(report);
            } else if (job.deviceLocation == 2 && m->env_.usbPrint) {
                PrintInfoForPrinter unit{*bytes, job.deviceLocation, job.ip, {}, job.type != 0 ? u"tsc"_s : u"esc"_s,
                                         id, std::nullopt};
                // The transport reports through the printer channel's "printRes".
                m->env_.usbPrint(unit).map([self, job, done](const PrintResponse& r) {
                    qCInfo(lcPrinter).noquote() << "printRes via invokeMethod:::" << r.code << r.message;
                    if (self) self->finished(job, r, true);
                    done.resolve(true);
                    return 0;
                });
            } else {
                qCWarning(lcPrinter) << "[打印失败] 未知设备类型: deviceLocation=" << job.deviceLocation;
                report({failedCode(), t().services.printer.unsupportedOperation, id});
            }
            return 0;
        };
    if (printLog_)
        printLog_->markPrinting(t().services.printer.printing, m->loggedRowOf(id, true)).map([id, ready](const Result<void>& r) {
            if (!r) sentryCaptureError(u"打印任务状态更新失败"_s, r.error(), Json::object({{u"printId"_s, id}}));
            ready->marked = true;
            ready->send();
            return 0;
        });
    print_data::printByteDataGet(job, printerName, spacing, m->env_.fetchPicture)
        .map([ready](const Result<QByteArray>& bytes) {
            ready->bytes = bytes;
            ready->send();
            return 0;
        });
    return done.future();
}

void PrintTaskProcessor::recordFiltered(const PrintInfoFromMqtt& job, const QString& reason) {
    sentryAddBreadcrumb(u"printer"_s,
                        Json::object({{u"reason"_s, reason},
                                      {u"orderNo"_s, job.orderNo},
                                      {u"ip"_s, job.ip},
                                      {u"clientId"_s, job.clientId},
                                      {u"printId"_s, job.printId ? Json(*job.printId) : Json()}}),
                        u"打印任务被过滤"_s);
}

// ---------------------------------------------------------------- manager

KeloPrinterManager::KeloPrinterManager(PrinterEnvironment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)), net_(env_.net), usb_(env_.usbLibrary) {
    usb_.setDriverServer(env_.driverServer);
    if (!env_.deviceId) env_.deviceId = [] { return KeloDeviceId::getDeviceId(); };
    // The LAN is probed only where start-up asks for it (see startup.cpp).
    if (!env_.scanNetwork) env_.scanNetwork = [] { return Future<QList<KeloPrinterInstance>>::ready({}); };
    if (!env_.fetchPicture) env_.fetchPicture = printerImageFetcher(this);
    if (!env_.usbPrint) env_.usbPrint = [this](const PrintInfoForPrinter& job) { return usb_.usbPrint(job); };
    if (!env_.toast)
        env_.toast = [](const QString& text) {
            if (auto* nav = Global::navigator(); nav && nav->hasState()) nav->showToast(text);
        };
    if (!env_.notice)
        env_.notice = [](const QString& text, int durationMs) {
            if (auto* nav = Global::navigator(); nav && nav->hasState()) nav->showToast(text, durationMs);
        };
    if (!env_.uploadPrintLog)
        env_.uploadPrintLog = [](const Json& body) {
            // The envelope as it came (a refusal's too); nothing when none was read.
            return KeloPrinterApi().printLogCollect(body).map(
                [](const ApiOutcome<BaseApiModel>& r) -> std::optional<Json> {
                    const BaseApiModel* answer = r.answer();
                    if (!answer) return std::nullopt;
                    return Json::object({{u"code"_s, Json(answer->code)}, {u"msg"_s, Json(answer->msg)}});
                });
        };
    if (!env_.localPrinterNotify)
        env_.localPrinterNotify = [this](std::optional<QString> remark, qint64 brandId, qint64 storeId, qint64 status,
                                         qint64 taskId) {
            return KeloPrinterApi().localPrinterNotify(taskId, status, remark, brandId, storeId,
                                                       env_.preferences ? env_.preferences() : nullptr);
        };
    if (!env_.addPrinter)
        env_.addPrinter = [this](const BrandPrinter& printer) {
            Promise<bool> done;
            QPointer<KeloPrinterManager> self(this);
            KeloPrinterApi().printerSave(printer).then(this, [self, done](const ApiOutcome<BaseApiModel>& r) {
                if (!r.taken()) return done.resolve(false);
                // The list is reloaded before the printer counts as added.
                self->printerLsGet().then(self.data(), [done](bool) { done.resolve(true); });
            });
            return done.future();
        };
    if (!env_.printerChannel) env_.printerChannel = HostMethodChannel::named(QLatin1String(kPrinterChannel));
    // Where no host serves the printer channel, the engine is its host for
    // "connect": a USB (or driver) printer is opened through the bridge.
    if (!env_.invokeHost && !HostMethodChannel::hasHost(env_.printerChannel->name())) {
        QPointer<KeloPrinterManager> host(this);
        HostMethodChannel::registerHost(env_.printerChannel->name(), [host](const QString& method, const Json& args) {
            if (method != u"connect" || !host)
                return Future<Result<Json>>::ready(Error::io(u"no implementation found for method "_s + method));
            const QString identifier = args[u"identifier"].toString();
            if (args[u"printerConnType"].toInt() != 2)
                return Future<Result<Json>>::ready(Json(u"401: "_s + t().services.printer.unsupportedOperation));
            return host->usb_.connect(identifier).map([](const QString& reply) { return Result<Json>(Json(reply)); });
        });
        ownsChannelHost_ = true;
    }
    if (!env_.invokeHost)
        env_.invokeHost = [channel = env_.printerChannel](const QString& method, const Json& arguments) {
            return channel->invokeMethod(method, arguments);
        };
    // The host's calls: each one runs as a task of its own and is answered
    // with nothing.
    QPointer<KeloPrinterManager> self(this);
    env_.printerChannel->setMethodCallHandler([self](const QString& method, const Json& argument) {
        if (!self) return Future<Result<Json>>::ready(Json());  // an engine gone: nobody listens
        const QString text = argument.isString() ? argument.toString()
                             : argument.isNull() ? QString()
                                                 : QString::fromUtf8(Json::write(argument));
        QTimer::singleShot(0, self.data(), [self, method, text] {
            if (self) self->methodInvokeProcessor(method, text);
        });
        return Future<Result<Json>>::ready(Json());
    });
    if (!env_.failedTaskIds) env_.failedTaskIds = [] { return KeloPrinterApi().failedPrinterTaskIdsGet(); };
    net_.init();
}

KeloPrinterManager::~KeloPrinterManager() {
    if (ownsChannelHost_) HostMethodChannel::registerHost(env_.printerChannel->name(), {});
    delete receiptTimer_;
    net_.dispose();
}

QString KeloPrinterManager::receiptPrefix(qint64 brandId, qint64 storeId) {
    return u"localPrinterReceipt.%1.%2."_s.arg(brandId).arg(storeId);
}

QString KeloPrinterManager::taskJournalKey(qint64 brandId, qint64 storeId) {
    return u"localPrintTasks.%1.%2"_s.arg(brandId).arg(storeId);
}

void KeloPrinterManager::saveTaskJournal(qint64 brandId, qint64 storeId) {
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    if (!prefs) return;
    Json journal{Json::Object{}};
    for (auto it = pendingTasks_.cbegin(); it != pendingTasks_.cend(); ++it)
        if (it->brandId == brandId && it->storeId == storeId) journal.set(QString::number(it.key()), it->taskId);
    // Written off the UI thread, as often as jobs come; a kill loses at most
    // the newest state, whose job then prints again without its receipt.
    prefs->setStringInBackground(taskJournalKey(brandId, storeId), QString::fromUtf8(Json::write(journal)));
}

namespace {

// A job as its row keeps it. The row has no command language: label paper
// (40 × 30 and 40 × 60 mm) is printed as a label, every other paper as a ticket.
PrintInfoFromMqtt jobOfRow(const DbPrintLog& row, std::optional<qint64> taskId) {
    PrintInfoFromMqtt job;
    job.type = row.paperType == 10 || row.paperType == 11 ? 1 : 0;
    job.body = row.body;
    job.num = row.number;
    job.clientId = row.clientId.value_or(QString());
    job.ip = row.printerIdentifier;
    job.paperType = row.paperType;
    job.direction = row.direction.value_or(0);
    job.printType = row.printType;
    job.deviceLocation = row.deviceLocation;
    job.orderNo = row.orderNo.value_or(QString());
    job.orderChannel = row.orderChannel.value_or(QString());
    job.orderDisplayNo = row.orderDisplayNo.value_or(QString());
    job.taskId = taskId;
    job.printId = row.id;
    return job;
}

}  // namespace

void KeloPrinterManager::recoverUnfinishedJobs() {
    if (!printLog_ || !processor_) return;
    const qint64 brandId = processor_->brandId();
    const qint64 storeId = processor_->storeId();
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    QHash<qint64, qint64> tasks;
    if (const std::optional<QString> text = prefs ? prefs->getString(taskJournalKey(brandId, storeId)) : std::nullopt) {
        if (Result<Json> journal = Json::parse(text->toUtf8()); journal && journal->isObject())
            for (const auto& [printId, taskId] : journal->toObject())
                if (taskId.isNumber()) tasks.insert(printId.toLongLong(), taskId.toInt());
    }
    // The receipts as the earlier run left them, read before this sign-in's
    // first flush sends and removes them.
    QHash<qint64, QString> receipts;
    for (const qint64 taskId : std::as_const(tasks))
        if (const std::optional<QString> receipt =
                prefs ? prefs->getString(receiptPrefix(brandId, storeId) + QString::number(taskId)) : std::nullopt)
            receipts.insert(taskId, *receipt);
    QPointer<PrintTaskProcessor> processor(processor_);
    // Sent at sign-in, before any job of this run, so the rows are the earlier run's only.
    printLog_->unfinishedLogs().then(this, [this, processor, brandId, storeId, tasks, receipts](const Result<std::vector<DbPrintLog>>& rows) {
        if (!rows) {
            sentryCaptureError(u"未完成打印任务读取失败"_s, rows.error());
            return;
        }
        const QDateTime now = Clock::now();
        const qint64 maxAge = std::chrono::duration_cast<std::chrono::seconds>(env_.restartReprintAge).count();
        QStringList interrupted;  // the jobs it left being sent, as the cashier knows them
        for (const DbPrintLog& row : *rows) {
            const std::optional<qint64> taskId = tasks.contains(row.id) ? std::optional(tasks.value(row.id)) : std::nullopt;
            if (row.code == QLatin1StringView(kPrintQueued)) {
                // Only a ticket of the last minutes is still wanted: an old
                // one would come out long after the order, and a hand-over
                // ticket belongs to its sign-out. Its age alone counts: a
                // business day runs past midnight, and a ticket of 23:58 is
                // as fresh at 00:02 as it was at 23:59.
                const bool recent = row.createTime <= now && row.createTime.secsTo(now) <= maxAge;
                if (recent && row.printType != PrintInfoFromMqtt::kHandoverPrintType && processor) {
                    qCInfo(lcPrinter) << "print job left queued by the last run, printed now:" << row.id;
                    (void)processor->newTask({}, {.rePrintInfo = jobOfRow(row, taskId)});
                    continue;
                }
                // Known not printed: failed, and its task says so, so it can be printed again by hand.
                qCInfo(lcPrinter) << "print job left queued by the last run, too old to print now:" << row.id << row.createTime << now;
                if (taskId) pendingTasks_.insert(row.id, {brandId, storeId, *taskId});
                handlePrintRes({failedCode(), t().services.printer.printExpired, row.id});
                continue;
            }
            // Its result may have been stored as its task's receipt just
            // before the crash, ahead of the row: the row takes it from there.
            if (taskId && receipts.contains(*taskId)) {
                const Result<Json> stored = Json::parse(receipts.value(*taskId).toUtf8());
                const bool printed = stored && stored->isObject() && (*stored)[u"status"].toInt() == 1;
                const Json remark = stored && stored->isObject() ? (*stored)[u"remark"] : Json();
                if (printLog_)
                    printLog_->updateAfterPrint(
                        {printed ? QString::fromLatin1(kPrintSuccess) : failedCode(),
                         printed ? t().services.printer.printSuccess
                                 : remark.isString() ? remark.toString() : t().services.printer.printInterrupted,
                         row.id});
                continue;
            }
            // It may well have printed, so it is not sent again; nor can it
            // count as printed. It ends failed with the word that nobody
            // knows, its task is reported so (the back-end would otherwise
            // wait for it for ever), and the cashier is told which it was.
            qCWarning(lcPrinter) << "print job left printing by the last run, outcome unknown:" << row.id;
            if (taskId) pendingTasks_.insert(row.id, {brandId, storeId, *taskId});
            handlePrintRes({failedCode(), t().services.printer.printInterrupted, row.id});
            const QString printer = row.printerName.isEmpty() || row.printerName == u"-" ? printerNameOf(row.printerIdentifier)
                                                                                          : row.printerName;
            interrupted << t().services.printer.jobOnPrinter(jobName(jobOfRow(row, taskId)), printer);
        }
        saveTaskJournal(brandId, storeId);
        if (!interrupted.isEmpty() && env_.notice)
            env_.notice(t().services.printer.interruptedAtRestart(interrupted.join(t().services.printer.jobSeparator)),
                        int(env_.noticeDuration.count()));
    });
}

QString KeloPrinterManager::printerNameOf(const QString& identifier) const {
    for (const StorePrinterRow& row : printerList_)
        if (row.ipAddress == identifier && !row.name.isEmpty()) return row.name;
    const QString found = printerCache_.value(identifier).printerName;
    return found.isEmpty() ? identifier : found;
}

bool KeloPrinterManager::taskPending(qint64 brandId, qint64 storeId, qint64 taskId) const {
    for (const PendingTask& p : pendingTasks_)
        if (p.brandId == brandId && p.storeId == storeId && p.taskId == taskId) return true;
    return false;
}

Future<bool> KeloPrinterManager::login() {
    cashierEquipmentId_ = env_.deviceId();
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    const qint64 brandId = prefs ? prefs->getInt(u"KELO_BRAND_ID"_s).value_or(0) : 0;
    const qint64 storeId = prefs ? prefs->getInt(u"KELO_STORE_ID"_s).value_or(0) : 0;
    KeloDatabase* db = env_.database ? env_.database() : nullptr;
    // Without a database the jobs still print; only their rows are missing.
    printLog_ = db ? std::make_shared<PrintLogApi>(brandId, storeId, db) : nullptr;
    storeId_ = storeId;
    PrintTaskProcessor* previous = processor_;
    processor_ = new PrintTaskProcessor(this, brandId, storeId, cashierEquipmentId_, printLog_);
    processor_->followOn(previous);
    if (const QString store = u"%1.%2"_s.arg(brandId).arg(storeId); printLog_ && !recoveredStores_.contains(store)) {
        recoveredStores_.insert(store);
        recoverUnfinishedJobs();
    }
    delete receiptTimer_;
    receiptTimer_ = new QTimer(this);
    connect(receiptTimer_, &QTimer::timeout, this, [this] { flushPrintReceipts(); });
    receiptTimer_->start(env_.receiptInterval);
    flushPrintReceipts();
    printerLsGet();
    addListener();
    // Started again for the same store without a sign-out (the goods page
    // reads the store's state again when it opens): the check keeps running,
    // so one under way still shows its notice and the failures closed stay closed.
    const QString noticeStore = u"%1.%2"_s.arg(brandId).arg(storeId);
    if (env_.printFailedNotice && env_.printFailedNotice() && !(noticeTimer_ && noticeStore_ == noticeStore)) {
        printFailedLogNoticeLoop();
        noticeStore_ = noticeStore;
    }
    qCInfo(lcPrinter) << "print engine started for store" << storeId;
    return Future<bool>::ready(true);
}

void KeloPrinterManager::logout() {
    connectInitDone_ = false;
    removeListener();
    printFailedLogNoticeStop();
    if (!receiptTimer_) return;
    delete receiptTimer_;
    qCInfo(lcPrinter) << "print engine stopped";
}

void KeloPrinterManager::handleChannelPrintRes(const PrintResponse& response) {
    // After a sign-out the channel drops its results: a success leaves the
    // row "PRINTING", and the next start reports it as not known to be
    // printed (its code is the transport's own, so it is not stored as a
    // result here).
    if (env_.isInitialised && !env_.isInitialised()) {
        qCInfo(lcPrinter).noquote() << "print result dropped before initialisation:" << response.printId << response.code;
        // A failure is known for certain, and the cashier has been told of
        // it: the row says so too (it would otherwise stay "printing" and
        // count as perhaps printed at the next start). Its task gets no
        // receipt; a push of it again prints.
        if (response.printId > 0 && response.code != QLatin1StringView(kPrintSuccess)) {
            if (const auto task = pendingTasks_.constFind(response.printId); task != pendingTasks_.cend()) {
                const PendingTask left = *task;
                pendingTasks_.remove(response.printId);
                saveTaskJournal(left.brandId, left.storeId);
            }
            recordResult(response);
        }
        return;
    }
    handlePrintRes(response);
}

void KeloPrinterManager::handlePrintRes(const PrintResponse& response) {
    if (response.printId <= 0) return;
    const qint64 id = response.printId;
    if (pendingTasks_.contains(id)) {
        pendingResults_.insert(id, response);
        savePendingPrintReceipt(id);
    }
    recordResult(response);
    if (connTestOn_ && printLog_) {
        QPointer<KeloPrinterManager> self(this);
        printLog_->get(id).map([self, response](const Result<std::optional<DbPrintLog>>& row) {
            if (!self) return 0;
            if (!row) {
                sentryCaptureError(u"打印测试结果通知失败"_s, row.error(), Json::object({{u"printId"_s, response.printId}}));
            } else if (*row && (*row)->orderNo == u"test" && self->connTestOn_ && self->connTest_) {
                // A copy: the handler takes itself out of the slot while it runs.
                const auto handler = self->connTest_;
                handler(response);
            }
            return 0;
        });
    }
}

void KeloPrinterManager::recordResult(const PrintResponse& response) {
    const qint64 id = response.printId;
    // A job whose row is still to be written: the row takes the result.
    PrintResponse stored = response;
    if (auto it = unlogged_.find(id); it != unlogged_.end()) {
        it->result = response;
        if (!it->rowId) {
            retryUnlogged();
            stored.printId = 0;
        } else {
            stored.printId = *it->rowId;
            unlogged_.erase(it);
        }
    }
    if (printLog_ && stored.printId > 0) {
        printLog_->updateAfterPrint(stored).map([response](const Result<void>& r) {
            if (!r)
                sentryCaptureError(u"打印结果写入失败"_s, r.error(),
                                   Json::object({{u"printId"_s, response.printId},
                                                 {u"code"_s, response.code},
                                                 {u"message"_s, response.message}}));
            return 0;
        });
    }
    if (processor_) processor_->queuedIds().remove(id);
}

qint64 KeloPrinterManager::keepUnlogged(const DbPrintLog& row) {
    const qint64 id = fallbackPrintId_--;
    unlogged_.insert(id, {row, std::nullopt, std::nullopt, false, false});
    if (!logRetryTimer_) {
        logRetryTimer_ = new QTimer(this);
        connect(logRetryTimer_, &QTimer::timeout, this, [this] { retryUnlogged(); });
    }
    if (!logRetryTimer_->isActive()) logRetryTimer_->start(env_.logRetryInterval);
    return id;
}

qint64 KeloPrinterManager::loggedRowOf(qint64 printId, bool sending) {
    auto it = unlogged_.find(printId);
    if (it == unlogged_.end()) return printId;
    if (sending) it->sending = true;
    return it->rowId.value_or(0);
}

void KeloPrinterManager::retryUnlogged() {
    if (!printLog_) return;
    for (auto it = unlogged_.begin(); it != unlogged_.end(); ++it) {
        if (it->rowId || it->adding) continue;
        DbPrintLog row = it->row;
        if (it->result) {
            row.code = it->result->code;
            row.printRes = it->result->message;
            row.isFailed = it->result->code != QLatin1StringView(kPrintSuccess);
        } else if (it->sending) {
            // Being sent: a crash now must not have it printed again.
            row.code = QString::fromLatin1(kPrinting);
            row.printRes = t().services.printer.printing;
        }
        it->adding = true;
        const qint64 id = it.key();
        const bool withResult = it->result.has_value();
        QPointer<KeloPrinterManager> self(this);
        printLog_->add(row).then(this, [self, id, withResult](const Result<qint64>& rowId) {
            auto entry = self->unlogged_.find(id);
            if (entry == self->unlogged_.end()) return;
            entry->adding = false;
            if (!rowId) return;  // the next round tries again
            qCInfo(lcPrinter) << "print job logged late:" << *rowId;
            if (!entry->result) {
                entry->rowId = *rowId;
                return;
            }
            // Its result came while the row was written with the earlier state.
            const PrintResponse result = *entry->result;
            self->unlogged_.erase(entry);
            if (!withResult && self->printLog_) self->printLog_->updateAfterPrint({result.code, result.message, *rowId});
        });
    }
    bool waiting = false;
    for (const Unlogged& u : std::as_const(unlogged_)) waiting = waiting || !u.rowId;
    if (!waiting && logRetryTimer_) logRetryTimer_->stop();
}

Future<bool> KeloPrinterManager::savePendingPrintReceipt(qint64 printId) {
    if (!pendingTasks_.contains(printId) || !pendingResults_.contains(printId)) return Future<bool>::ready(false);
    const PendingTask task = pendingTasks_.value(printId);
    const PrintResponse result = pendingResults_.value(printId);
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    const bool ok = result.code == QLatin1StringView(kPrintSuccess);
    Json receipt = Json::object({{u"status"_s, qint64(ok ? 1 : 2)},
                                 {u"version"_s, QDateTime::currentMSecsSinceEpoch() * 1000}});
    if (!ok) receipt.set(u"remark"_s, result.message);
    const QString key = receiptPrefix(task.brandId, task.storeId) + QString::number(task.taskId);
    Result<void> written = prefs ? prefs->setString(key, QString::fromUtf8(Json::write(receipt)))
                                 : Result<void>(Error::io(u"打印回执保存失败"_s));
    if (!written) {
        sentryCaptureError(u"保存打印回执失败"_s, written.error(), Json::object({{u"taskId"_s, task.taskId}}));
        return Future<bool>::ready(false);
    }
    pendingTasks_.remove(printId);
    pendingResults_.remove(printId);
    saveTaskJournal(task.brandId, task.storeId);
    return flushPrintReceipts();
}

Future<bool> KeloPrinterManager::flushPrintReceipts() {
    if (!receiptTimer_ || flushing_ || !processor_) return Future<bool>::ready(false);
    for (qint64 id : pendingResults_.keys()) savePendingPrintReceipt(id);
    if (flushing_) return Future<bool>::ready(false);
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    if (!prefs || !env_.localPrinterNotify) return Future<bool>::ready(false);
    const QString prefix = receiptPrefix(processor_->brandId(), processor_->storeId());
    QStringList keys;
    for (const QString& key : prefs->getKeys())
        if (key.startsWith(prefix)) keys.append(key);
    flushing_ = true;
    Promise<bool> done;
    flushKeys(keys, prefix, receiptTimer_, done);
    return done.future();
}

void KeloPrinterManager::flushKeys(QStringList keys, QString prefix, QTimer* timer, Promise<bool> done) {
    if (keys.isEmpty() || receiptTimer_ != timer || !processor_) {
        flushing_ = false;
        done.resolve(true);
        return;
    }
    const QString key = keys.takeFirst();
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    const std::optional<QString> text = prefs ? prefs->getString(key) : std::nullopt;
    bool idOk = false;
    const qint64 taskId = key.mid(prefix.size()).toLongLong(&idOk, 10);
    Result<Json> decoded = text ? Json::parse(text->toUtf8()) : Result<Json>(Error::parse(u"no receipt"_s));
    if (!text || !idOk || !decoded || !decoded->isObject()) return flushKeys(keys, prefix, timer, done);
    const qint64 status = (*decoded)[u"status"].toInt();
    const Json* remarkJson = decoded->find(u"remark");
    const std::optional<QString> remark =
        remarkJson && remarkJson->isString() ? std::optional<QString>(remarkJson->toString()) : std::nullopt;
    QPointer<KeloPrinterManager> self(this);
    QPointer<QTimer> timerRef(timer);
    env_.localPrinterNotify(remark, processor_->brandId(), processor_->storeId(), status, taskId)
        .map([self, timerRef, keys, prefix, key, sent = *text, taskId, done](const Result<void>& r) {
            if (!self) return done.resolve(false), 0;
            PreferenceStore* prefs = self->env_.preferences ? self->env_.preferences() : nullptr;
            if (!r) {
                sentryCaptureError(u"打印结果上报失败"_s, r.error(), Json::object({{u"taskId"_s, taskId}}));
            } else if (prefs && prefs->getString(key) == sent) {
                if (Result<void> removed = prefs->remove(key); !removed) qCWarning(lcPrinter) << "receipt not removed:" << removed.error().message;
            }
            self->flushKeys(keys, prefix, timerRef.data(), done);
            return 0;
        });
}

void KeloPrinterManager::printLogUpload() {
    if (uploading_ || !printLog_ || !env_.uploadPrintLog) return;
    uploading_ = true;
    QPointer<KeloPrinterManager> self(this);
    printLog_->logsForUpload(Clock::now()).map([self](const Result<std::vector<DbPrintLog>>& rows) {
        if (!self) return 0;
        Json::Array logs;
        if (rows)
            for (const DbPrintLog& row : *rows) logs.push_back(Json(row.toMapText()));
        PreferenceStore* prefs = self->env_.preferences ? self->env_.preferences() : nullptr;
        for (const char* cacheKey : {"KELO_USB_LABEL_PRINTER_CACHE", "KELO_USB_TICKET_PRINTER_CACHE"}) {
            const std::optional<QString> v = prefs ? prefs->getString(QString::fromLatin1(cacheKey)) : std::nullopt;
            logs.push_back(v ? Json(*v) : Json());
        }
        logs.push_back(Json(self->cashierEquipmentId_));
        self->env_.uploadPrintLog(Json::object({{u"logs"_s, Json(std::move(logs))}}))
            .map([self](const std::optional<Json>& answer) {
                if (!answer || (*answer)[u"code"].toInt() != 0 || !(*answer)[u"code"].isNumber()) {
                    const QString text = answer ? QString::fromUtf8(Json::write(*answer)) : u"null"_s;
                    sentryCaptureWarning(Json::object({{u"response"_s, text}}), u"打印日志上传失败"_s);
                    qCWarning(lcPrinter).noquote() << "打印日志上传失败：" + text;
                }
                if (self) self->uploading_ = false;
                return 0;
            });
        return 0;
    });
}

Future<bool> KeloPrinterManager::openCashDrawerByPrinter() {
    // The kicks go out one after the other, in the list's order: the next
    // printer is reached only when the previous one has taken its kick.
    // Results are not recorded.
    auto kicks = std::make_shared<DrawerKicks>();
    for (const StorePrinterRow& row : printerList_) {
        if (row.type != 0 || !(row.isConnect.value_or(false) || row.deviceLocation == 1)) continue;
        if (row.ipAddress == u"00:11:22:33:44:55" || row.name.toLower() == u"innerprinter") continue;
        const QString address = row.ipAddress;
        const qint64 location = row.deviceLocation;
        if (location != 1 && location != 2 && location != 3) continue;
        kicks->push_back([self = QPointer<KeloPrinterManager>(this), address, location]() -> Future<PrintResponse> {
            if (!self) return Future<PrintResponse>::ready({});
            const QByteArray kick = esc_printer::openCashDrawer();
            if (location == 1) return self->net_.netPrint(address, kick, -1);
            if (!self->env_.usbPrint) return Future<PrintResponse>::ready({});
            return self->env_.usbPrint({kick, location, address, {}, u"esc"_s, -1, std::nullopt});
        });
    }
    Promise<bool> done;
    kickInTurn(std::move(kicks), done);
    return done.future();
}

void KeloPrinterManager::injectFnForConnTestSet(std::function<void(const PrintResponse&)> fn) {
    connTest_ = std::move(fn);
    connTestOn_ = true;
}

void KeloPrinterManager::injectFnForConnTestRollback() {
    connTest_ = [](const PrintResponse&) {};
    connTestOn_ = false;
}

// ---------------------------------------------------------------- printers

// The first page of 100 printers of this terminal: a store has far fewer.
Future<bool> KeloPrinterManager::printerLsGet() {
    if (listLoading_) return Future<bool>::ready(false);
    listLoading_ = true;
    Promise<bool> done;
    QPointer<KeloPrinterManager> self(this);
    PrinterListReq req;
    req.equipmentNo = cashierEquipmentId_;
    req.storeId = storeId_;
    const auto fetched =
        env_.printerListGet
            ? env_.printerListGet(req)
            : Future<ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>>::ready(
                  ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>::unknown({.told = u"no printer list source"_s}));
    fetched.map([self, done](const ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>& outcome) {
        if (!self) return done.resolve(false), false;
        if (const auto* r = outcome.taken()) {
            QList<StorePrinterRow> kept;
            for (StorePrinterRow row : r->data ? r->data->list : QList<StorePrinterRow>{}) {
                if (row.deviceLocation == 3) continue;  // Bluetooth: not on this terminal
                const auto found = self->printerCache_.constFind(row.ipAddress);
                row.isConnect = found != self->printerCache_.cend() && found->isConnected;
                kept.append(row);
            }
            self->printerList_ = kept;
        } else {
            const Refusal* no = outcome.refusal();
            qCWarning(lcPrinter).noquote()
                << "printer list not loaded:" << (no ? no->message : outcome.unknown()->told);
        }
        self->listLoading_ = false;
        self->printerLsConnectInit();
        done.resolve(true);
        return true;
    });
    return done.future();
}

Future<bool> KeloPrinterManager::printerLsConnectInit() {
    if (connectInitDone_) return Future<bool>::ready(false);
    connectInitDone_ = true;
    Promise<bool> done;
    QPointer<KeloPrinterManager> self(this);
    printerInstanceScan().then(this, [self, done](bool) {
        after(self->env_.connectInitDelay).then(self.data(), [self, done](bool) {
            for (StorePrinterRow& row : self->printerList_) {
                if (row.ipAddress != u"usb") continue;
                row = self->oldUsbPrinterAdapt(row);
                if (row.ipAddress != u"usb") row.isConnect = true;
            }
            if (self->listListener_) self->listListener_();
            done.resolve(true);
        });
    });
    return done.future();
}

StorePrinterRow KeloPrinterManager::oldUsbPrinterAdapt(StorePrinterRow row) {
    PreferenceStore* prefs = env_.preferences ? env_.preferences() : nullptr;
    const bool label = row.type != 0;
    const QString key = label ? u"KELO_USB_LABEL_PRINTER_CACHE"_s : u"KELO_USB_TICKET_PRINTER_CACHE"_s;
    const QString stored = prefs ? prefs->getString(key).value_or(QString()) : QString();
    qCInfo(lcPrinter).noquote() << (label ? u"usbLabelPrinterCache:"_s : u"usbTicketPrinterCache:"_s) + stored;
    QString identifier = u"usb"_s;
    if (stored.contains(u"productId"_s)) {
        if (Result<Json> json = Json::parse(stored.toUtf8()); json && json->isObject()) {
            const Json id = (*json)[u"identifier"];
            if (id.isString() && !id.toString().isEmpty()) identifier = id.toString();
        }
    }
    if (identifier == u"usb") return row;
    row.ipAddress = identifier;
    // The back-end's record follows, so the next fetch brings the device back.
    const qint64 storeId = storeId_;
    const QString equipment = cashierEquipmentId_;
    KeloPrinterApi()
        .printerInfoGet(row.id, storeId)
        .map([identifier, storeId, equipment](const ApiOutcome<BaseApiModelEx<BrandPrinterInfoResp>>& outcome) {
            const auto* r = outcome.taken();
            if (!r || !r->data) return 0;
            BrandPrinter printer = r->data->data;
            printer.ipAddress = identifier;
            printer.equipmentNo = equipment;
            printer.storeId = storeId;
            KeloPrinterApi().printerSave(printer);
            return 0;
        });
    return row;
}

Future<bool> KeloPrinterManager::printerInstanceScan() {
    printerCache_.clear();
    cacheOrder_.clear();
    Promise<bool> done;
    QPointer<KeloPrinterManager> self(this);
    env_.scanNetwork().then(this, [self, done](const QList<KeloPrinterInstance>& found) {
        for (const KeloPrinterInstance& p : found) self->discoveredPrinterInstanceCache(p, true);
        self->discoverUsbPrinters().then(self.data(), [self, done](bool) {
            if (self->instanceListener_) self->instanceListener_();
            done.resolve(true);
        });
    });
    return done.future();
}

// The driver printers first, then the bridge's USB printers, each reported
// as the host would report it.
Future<bool> KeloPrinterManager::discoverUsbPrinters() {
    Promise<bool> done;
    QPointer<KeloPrinterManager> self(this);
    usb_.driverPrinters().then(this, [self, done](const QList<KeloPrinterInstance>& drivers) {
        qCInfo(lcPrinter) << "[Windows printer] Driver queues after filtering:" << drivers.size();
        for (const KeloPrinterInstance& p : drivers)
            self->methodInvokeProcessor(u"printerDiscover"_s, QString::fromUtf8(Json::write(p.toJson())));
        qCInfo(lcPrinter) << "[Windows printer] USB scan started";
        self->usb_.scan().then(self.data(), [self, done](const Result<QString>& scanned) {
            done.resolve(self->reportUsbScan(scanned));
        });
    });
    return done.future();
}

bool KeloPrinterManager::reportUsbScan(const Result<QString>& scanned) {
    if (!scanned) {
        const QString message = u"Windows USB printer scan failed: "_s + scanned.error().message;
        qCWarning(lcPrinter).noquote() << message;
        sentryCaptureError(message, scanned.error(), {});
        return false;
    }
    qCInfo(lcPrinter) << "[Windows printer] USB scan returned: characters=" << scanned->size();
    const QByteArray text = scanned->toUtf8();
    Result<Json> list = text.trimmed().isEmpty() ? Result<Json>(Json(Json::Array{})) : Json::parse(text);
    if (!list || !list->isArray()) {
        const QString message =
            u"Windows USB printer JSON decode failed: "_s + (list ? u"not a list"_s : list.error().message);
        qCWarning(lcPrinter).noquote() << message;
        sentryCaptureError(message, Error::parse(message), {});
        return false;
    }
    qCInfo(lcPrinter) << "[Windows printer] USB JSON decoded: candidates=" << list->toArray().size();
    for (Json element : list->toArray()) {
        if (!element.isObject()) continue;
        if (!element[u"printerName"].isString() || element[u"printerName"].toString().isEmpty())
            element.set(u"printerName"_s, element[u"productName"]);
        methodInvokeProcessor(u"printerDiscover"_s, QString::fromUtf8(Json::write(element)));
    }
    return true;
}

QList<KeloPrinterInstance> KeloPrinterManager::printerInstanceLsGet(qint64 printerType) const {
    QList<KeloPrinterInstance> out;
    for (const QString& id : cacheOrder_) {
        const KeloPrinterInstance& p = printerCache_[id];
        if (printerType != -1) {
            if (p.printerType != printerType) continue;
            const bool listed = std::any_of(printerList_.cbegin(), printerList_.cend(),
                                            [&](const StorePrinterRow& row) { return row.ipAddress == p.identifier; });
            if (listed) continue;
        }
        out.append(p);
    }
    return out;
}

void KeloPrinterManager::discoveredPrinterInstanceCache(const KeloPrinterInstance& instance, bool viaDiscover) {
    KeloPrinterInstance kept = instance;
    if (viaDiscover) {
        if (const auto known = printerCache_.constFind(instance.identifier); known != printerCache_.cend())
            kept.isConnected = known->isConnected;
    }
    if (instance.printerType == 2) {
        for (const QString& id : std::as_const(cacheOrder_)) {
            if (id != instance.identifier && printerCache_[id].usbDevicePath == instance.usbDevicePath) {
                printerCache_.remove(id);
                cacheOrder_.removeOne(id);
                break;
            }
        }
    }
    if (!printerCache_.contains(kept.identifier)) cacheOrder_.append(kept.identifier);
    printerCache_.insert(kept.identifier, kept);
    if (instanceListener_) instanceListener_();
}

void KeloPrinterManager::printerLsConnectedStatusChange(const QString& identifier, bool connected) {
    for (StorePrinterRow& row : printerList_) {
        if (row.ipAddress == identifier) {
            row.isConnect = connected;
            break;
        }
    }
    if (auto it = printerCache_.find(identifier); it != printerCache_.end()) it->isConnected = connected;
    if (listListener_) listListener_();
}

void KeloPrinterManager::methodInvokeProcessor(const QString& method, const QString& argument) {
    if (method == u"printRes") {
        // Dropped before initialisation too, but a failure's row says so.
        if (Result<Json> json = Json::parse(argument.toUtf8()); json)
            if (Result<PrintResponse> r = printResponseFromJson(*json)) handleChannelPrintRes(*r);
        return;
    }
    if (env_.isInitialised && !env_.isInitialised()) {
        if (method == u"printerDiscover") qCInfo(lcPrinter) << "[Windows printer] Discovery ignored: isInit=false";
        return;
    }
    auto instanceOf = [&]() -> std::optional<KeloPrinterInstance> {
        Result<Json> json = Json::parse(argument.toUtf8());
        if (!json) return std::nullopt;
        Result<KeloPrinterInstance> p = KeloPrinterInstance::fromJson(*json);
        if (!p) {
            qCWarning(lcPrinter).noquote() << "printer channel:" << method << "with an unreadable printer";
            return std::nullopt;
        }
        return *p;
    };
    if (method == u"reconnect" || method == u"deviceUpdateAfterConnected") {
        if (std::optional<KeloPrinterInstance> p = instanceOf()) {
            p->isConnected = true;
            discoveredPrinterInstanceCache(*p, false);
            printerLsConnectedStatusChange(p->identifier, true);
        }
    } else if (method == u"printerDiscover") {
        if (std::optional<KeloPrinterInstance> p = instanceOf()) {
            discoveredPrinterInstanceCache(*p, true);
            printerLsConnectedStatusChange(p->identifier, true);
        }
    } else if (method == u"disconnected") {
        printerLsConnectedStatusChange(argument, false);
    } else if (method == u"bluetoothPower") {
        bluetoothPower_ = argument == u"true";
        if (!bluetoothPower_) {
            QStringList off;
            for (const StorePrinterRow& row : std::as_const(printerList_))
                if (row.deviceLocation == 3 && row.isConnect.value_or(false)) off << row.ipAddress;
            for (const QString& id : off) printerLsConnectedStatusChange(id, false);
        }
    } else if (method == u"printerAttached") {
        if (std::optional<KeloPrinterInstance> p = instanceOf()) {
            const bool listed = std::any_of(printerList_.cbegin(), printerList_.cend(),
                                            [&](const StorePrinterRow& row) { return row.ipAddress == p->identifier; });
            if (listed) printerLsConnectedStatusChange(p->identifier, true);
            else connectNewUsbPrinter(*p);
        }
    }
}

// ---------------------------------------------------------------- devices

DeviceManager* KeloPrinterManager::devices() const {
    return env_.devices ? env_.devices : &DeviceManager::instance();
}

void KeloPrinterManager::addListener() {
    if (listening_) return;
    listening_ = true;
    deviceListener_ = connect(devices(), &DeviceManager::changed, this, [this] { handleDeviceEvent(); });
    // The device nodes are watched from the first sign-in on, for the life
    // of the engine; events before a sign-in only become the last event.
    if (env_.watchUsbDevices && !usbWatcher_) {
        const QString root = env_.usbDevRoot.isEmpty() ? UsbDeviceWatcher::defaultDevRoot() : env_.usbDevRoot;
        usbWatcher_ = new UsbDeviceWatcher(root, devices()->channel(), this);
    }
}

void KeloPrinterManager::removeListener() {
    listening_ = false;
    disconnect(deviceListener_);
}

Future<bool> KeloPrinterManager::handleDeviceEvent() {
    if (!devices()->lastEvent()) return Future<bool>::ready(false);
    // One rescan at a time; an event during one is answered by one more
    // rescan once it ends.
    if (deviceScanBusy_) {
        deviceScanAgain_ = true;
        return Future<bool>::ready(false);
    }
    deviceScanBusy_ = true;
    const DeviceEvent event = *devices()->lastEvent();
    const QStringList before = cacheOrder_;
    Promise<bool> done;
    QPointer<KeloPrinterManager> self(this);
    printerInstanceScan().then(this, [self, event, before, done](bool) {
        const QStringList after = self->cacheOrder_;
        QStringList gone, added;
        for (const QString& id : before)
            if (!after.contains(id)) gone << id;
        for (const QString& id : after)
            if (!before.contains(id)) added << id;
        if (event.eventType == EventType::add) {
            for (const QString& id : added)
                self->methodInvokeProcessor(u"printerAttached"_s,
                                            QString::fromUtf8(Json::write(self->printerCache_.value(id).toJson())));
        } else {
            qCInfo(lcPrinter).noquote() << "USB printers gone:" << gone.join(u", "_s);
            for (const QString& id : gone) self->methodInvokeProcessor(u"disconnected"_s, id);
        }
        self->deviceScanBusy_ = false;
        if (self->deviceScanAgain_ && self->listening_) {
            self->deviceScanAgain_ = false;
            self->handleDeviceEvent();
        }
        self->deviceScanAgain_ = false;
        done.resolve(true);
    });
    return done.future();
}

Future<Result<QImage>> KeloPrinterManager::loadThresholdPreviewImage(const QString& address, int maxHeight, int maxWidth) {
    return env_.fetchPicture(print_data::resolvedPicturePath(address), printer_image::Use::label)
        .map([maxHeight, maxWidth](const Result<QImage>& picture) -> Result<QImage> {
            if (!picture) return picture.error();
            return printer_image::thresholdPreviewOf(*picture, maxHeight, maxWidth);
        });
}

Future<QString> KeloPrinterManager::printerConnect(qint64 location, const QString& identifier) {
    const Json arguments = Json::object(
        {{u"printerConnType"_s, location}, {u"identifier"_s, identifier}, {u"deviceName"_s, QString()}});
    Promise<QString> done;
    QPointer<KeloPrinterManager> self(this);
    env_.invokeHost(u"connect"_s, arguments).then(this, [self, location, identifier, done](const Result<Json>& r) {
        if (!r) {
            sentryCaptureError(u"打印机连接失败"_s, r.error(),
                               Json::object({{u"topic"_s, u"print error"_s},
                                             {u"identifier"_s, identifier},
                                             {u"connType"_s, location}}));
            const QString message = r.error().message.isEmpty() ? r.error().code : r.error().message;
            done.resolve(r.error().code == u"PRINTER_CONNECT_FAILED" ? u"401: "_s + message : message);
            return;
        }
        const QString reply = r->isString() ? r->toString() : QString::fromUtf8(Json::write(*r));
        // The service answers a refusal with its code 401.
        const bool connected = !reply.contains(u"401"_s) || reply.contains(u"connect success"_s);
        if (connected) self->printerLsConnectedStatusChange(identifier, true);
        done.resolve(reply);
    });
    return done.future();
}

Future<bool> KeloPrinterManager::connectNewUsbPrinter(const KeloPrinterInstance& instance) {
    Promise<bool> done;
    QPointer<KeloPrinterManager> self(this);
    auto failed = [self, done] {
        if (self && self->env_.toast) self->env_.toast(t().services.printer.addFailed);
        done.resolve(false);
    };
    after(env_.usbOfferDelay).then(this, [self, instance, done, failed](bool) {
        Navigator* nav = Global::navigator();
        if (!nav || !nav->hasCurrentContext() || !self->env_.offerUsbPrinter) return done.resolve(false);
        self->env_.offerUsbPrinter(instance).then(
            self.data(), [self, instance, done, failed](const std::optional<KeloPrinterType>& type) {
                if (!type) return failed();
                const BrandPrinter printer = usbPrinterRecord(instance, *type, self->cashierEquipmentId_);
                if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
                self->env_.addPrinter(printer).then(self.data(), [self, instance, done, failed](bool added) {
                    if (Navigator* nav = Global::navigator()) nav->hideLoading();
                    if (!added) return failed();
                    self->printerConnect(2, instance.identifier)
                        .then(self.data(), [self, instance, done](const QString& reply) {
                            // A refused connection after a good add stays silent.
                            if (!reply.contains(u"401"_s) && self->env_.toast)
                                self->env_.toast(t().services.printer.usbAdded(instance.printerName));
                            done.resolve(true);
                        });
                });
            });
    });
    return done.future();
}

// ---------------------------------------------------------------- failed-print notice

void KeloPrinterManager::printFailedLogNoticeLoop() {
    delete noticeTimer_;
    // Switched on again or signed in: every failure is told again.
    noticeDismissed_.clear();
    // The check keeps the application's clock, so a terminal run on a set
    // clock (a test moving it five minutes on) meets its notice when the
    // clock says so; on the real clock it is every five minutes as ever.
    noticeTimer_ = new QObject(this);
    clockEvery(int(env_.failedNoticeInterval.count()), noticeTimer_, [this] { handlePrintFailedLogNotice(); });
}

void KeloPrinterManager::printFailedLogNoticeStop() { delete noticeTimer_; }

Future<bool> KeloPrinterManager::handlePrintFailedLogNotice() {
    Navigator* nav = Global::navigator();
    // Signed out, the check waits for the engine's stop a few seconds later
    // with nothing to tell: the store's failures are not for the sign-in page.
    const auto signedIn = [this] { return !env_.isInitialised || env_.isInitialised(); };
    if (noticeBusy_ || !noticeTimer_ || !signedIn() || !nav || !nav->hasCurrentContext()) return Future<bool>::ready(false);
    noticeBusy_ = true;
    QPointer<QObject> timer(noticeTimer_);
    QPointer<KeloPrinterManager> self(this);
    Promise<bool> done;
    env_.failedTaskIds().then(this, [self, timer, done, signedIn](const std::optional<QSet<qint64>>& ids) {
        Navigator* nav = Global::navigator();
        if (!ids) sentryCaptureError(u"打印失败提醒查询失败"_s, u"the failed print tasks were not answered"_s);
        // Signed out, switched off or restarted meanwhile: this check shows nothing.
        if (!ids || ids->isEmpty() || !timer || timer != self->noticeTimer_ || !signedIn() || !nav ||
            !nav->hasCurrentContext()) {
            self->noticeBusy_ = false;
            return done.resolve(false);
        }
        // Failures that are over leave the ones seen; a notice comes only
        // for one the cashier has not closed it on yet.
        self->noticeDismissed_.intersect(*ids);
        const bool news = !self->noticeDismissed_.contains(*ids);
        if (!self->env_.showFailedNotice || !news) {
            self->noticeBusy_ = false;
            return done.resolve(false);
        }
        // Later checks do nothing while the notice is open.
        const QSet<qint64> shown = *ids;
        self->env_.showFailedNotice(shown).then(self.data(), [self, done, shown](const DialogResult& r) {
            self->noticeBusy_ = false;
            // Closed (its close mark, the way to the details) without the
            // reprint: those failures were seen and need not come back.
            if (r != DialogResult(1)) self->noticeDismissed_.unite(shown);
            done.resolve(true);
        });
    });
    return done.future();
}

}  // namespace kelo

#include "moc_kelo_printer_manager.cpp"
