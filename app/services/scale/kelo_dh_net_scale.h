#pragma once
// Sends one command to one LAN barcode scale (TCP port 4001) and reads the
// scale's answer. The socket work runs in a worker thread that shares nothing
// with the UI: the job goes in as copied bytes and texts, the outcome comes
// back as one text. Each push's worker ends when its push ends, and every wait
// is bounded (5 s to connect, `answerTimeout` for the answer or the end).
//
//   barcodeScaleNetUpload(QStringLiteral("192.168.1.60"), command, true)
//       .then(this, [](const BarcodeScaleResponse& r) { ... });
#include "i18n/app_locale.h"
#include "services/scale/kelo_dh_barcode_scale_model.h"
#include "utils/future.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace kelo {

struct NetScaleSettings {
    // 4001, the scales' port; the environment's KELO_SCALE_PORT replaces it
    // (the demo run's loopback scales listen there).
    static quint16 defaultPort();
    quint16 port = defaultPort();
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(5);
    // After the command is sent with the close flag, the sending side closes
    // this much later; the answer can still arrive.
    std::chrono::milliseconds closeDelay = std::chrono::milliseconds(500);
    // How long the scale may take to answer or end the connection.
    std::chrono::milliseconds answerTimeout = std::chrono::seconds(10);
};

// A text of the text tree whose one argument is put in later, by a worker
// that does not read the tree: the text's parts before and after it.
struct NetScaleText {
    QString before;
    QString after;
    QString operator()(const QString& argument) const { return before + argument + after; }
};

// The texts of a push in one language (services.scale of the text tree),
// fixed when the push starts.
struct NetScaleTexts {
    QString uploadSuccess;
    NetScaleText uploadFailedData;   // the scale's answer
    NetScaleText uploadFailedError;  // the error
    NetScaleText connectionError;    // the error
    NetScaleText systemError;        // the error
    NetScaleText unknownError;       // the error
    NetScaleText ipInvalid;          // the address
    static NetScaleTexts of(AppLocale locale);
    // The texts of the language the user has chosen now.
    static NetScaleTexts current();
};

class KeloDhNetScale : public QObject {
    Q_OBJECT
public:
    explicit KeloDhNetScale(NetScaleSettings settings = {}, QObject* parent = nullptr);
    ~KeloDhNetScale() override;

    // Makes the client ready. Pushes wait for it; there is nothing to fail.
    void init();
    bool ready() const { return ready_; }
    // Sends `bytes` (each written as one byte) to the scale at `address`;
    // never fails towards the caller.
    Future<BarcodeScaleResponse> netUpload(bool close, const QString& address, const QByteArray& bytes);
    // Pushes whose worker is still running.
    int runningPushes() const { return running_; }

    // The success text in the current language.
    static QString barcodeScaleUploadSuccessMessage();

private:
    void runPush(bool close, const QString& address, const QByteArray& bytes, const NetScaleTexts& texts,
                 const Promise<BarcodeScaleResponse>& out);

    NetScaleSettings settings_;
    bool ready_ = false;
    int running_ = 0;
    // Pushes issued before init(); they go out once the client is ready.
    std::vector<std::function<void()>> waiting_;
    std::vector<QPointer<QThread>> workers_;
};

// The store settings' push of one command text: the text's character codes
// followed by 13, 10, 3, sent through a new client. A text with a character
// beyond ASCII is refused as a failed push without a connection.
Future<BarcodeScaleResponse> barcodeScaleNetUpload(const QString& address, const QString& text, bool close = false,
                                                   NetScaleSettings settings = {});

}  // namespace kelo
