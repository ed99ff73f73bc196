#pragma once
// KeloCodeScanner: receives the codes of barcode and QR scanners that act as
// a keyboard (a burst of keys ending with Enter) while its screen is open. It
// tells a scan from a person typing by the speed of the keys, drops a burst
// already under way when the screen opened, repairs the scanners' "https;//",
// submits at most one code per second and, on request, reports a scan that
// never ended.
//
//   auto* scanner = new KeloCodeScanner({.onScan = [this](const QString& code) { addGoods(code); },
//                                        .minFastKeys = 6, .controller = &scannerFocus_}, this);
//   ...
//   scannerFocus_.requestFocus();   // after a dialog closed
//
// The scanner draws nothing; it takes the keyboard focus once it is shown.
// Characters never carry over from one burst to the next: a pause of 300 ms
// or more before a key starts a new burst, and every reset of the counters
// (silence, slow keys, Enter, time-out) empties the buffer.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace kelo {

class KeloCodeScanner;

class KeloCodeScannerController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Gives the keyboard focus back to the bound scanner; nothing without one.
    void requestFocus();
    bool isBound() const { return bool(scanner_); }

private:
    friend class KeloCodeScanner;
    QPointer<KeloCodeScanner> scanner_;
};

// The scanner's windows, in ms (tests shorten the timers).
struct KeloCodeScannerTimings {
    int fastGapMs = 300;      // a key sooner than this after the last one is fast
    int idleResetMs = 500;    // silence after which the counters start again
    int slowKeysReset = 3;    // this many slow keys start the counters again
    int warmUpMs = 300;       // a burst running this soon after creation is dropped
    int scanTimeoutMs = 5000; // characters without Enter are reported after this
    int submitLockMs = 1000;  // at most one code in this time
};

struct KeloCodeScannerSpec {
    std::function<void(const QString& code)> onScan;
    std::function<void(const QString& buffer)> onInput;
    std::function<void()> onScanTimeout;  // also switches the 5 s time-out on
    std::optional<int> minFastKeys;       // none: 10
    KeloCodeScannerController* controller = nullptr;
    KeloCodeScannerTimings timings;
    // A tap on what takes no typing (a dialog's dimmed surround, its frame)
    // leaves the focus here: the next code still reaches the scanner.
    bool keepFocus = false;
};

class KeloCodeScanner : public QWidget {
    Q_OBJECT
public:
    explicit KeloCodeScanner(const KeloCodeScannerSpec& spec, QWidget* parent = nullptr);
    ~KeloCodeScanner() override;

    // Binds a new controller in place of the old one.
    void setController(KeloCodeScannerController* controller);
    // The clock the key gaps are measured with, in ms (tests replace it).
    void setClock(std::function<qint64()> clock);

    const QString& buffer() const { return buffer_; }
    bool isReady() const { return ready_; }
    int fastCount() const { return fastCount_; }
    int slowCount() const { return slowCount_; }
    // A code was taken less than the lock's time ago: the next is dropped.
    bool isSubmitLocked() const { return submitLocked_; }

    // "http;//" and "https;//" as the scanners send them: the first ";//"
    // becomes "://".
    static QString repairUrl(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetCounters();
    void clearBurst();
    void submit(const QString& code);
    void failed();

    KeloCodeScannerSpec spec_;
    QPointer<KeloCodeScannerController> controller_;
    int minFastKeys_;
    std::function<qint64()> clock_;
    QString buffer_;
    bool ready_ = false;
    bool dropBurst_ = false;
    bool submitLocked_ = false;
    bool unfinished_ = false;  // a burst without Enter was dropped since the last outcome
    qint64 lastKeyMs_ = 0;
    int fastCount_ = 0;
    int slowCount_ = 0;
    QTimer* idle_;
    QTimer* timeout_;
    QTimer* unlock_;
    bool focusedOnce_ = false;
};

// The placeholder shown where a camera scan would be offered.
class CameraEmpty : public QWidget {
    Q_OBJECT
public:
    explicit CameraEmpty(QWidget* parent = nullptr);
};

}  // namespace kelo
