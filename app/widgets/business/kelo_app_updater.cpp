/*
 * Shows the notice of a new version and carries out the update, from the download through the
 * package check to the running installer. Update in the notice calls newVersionGet, which opens
 * the updater on top of it. There setStage stores stage_, lets refresh derive the widgets from it
 * and then emits stageChanged; cancelAndClose alone sets stage_ directly. startDownload leads to
 * install, by itself when immediately_ is set and otherwise by a tap, and install hands a verified
 * package to launch. attempt_ numbers the downloads, so that results of a dropped one are ignored.
 */
#include "widgets/business/kelo_app_updater.h"

#include "i18n/translations.h"
#include "provider/providers.h"
#include "widgets/business/kelo_version_and_update.h"
#include "widgets/business/state/detached_process.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

KeloElidedLabel* updaterLine(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent,
                             Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new KeloElidedLabel(text, KeloTheme::font(size, weight), color, parent);
    l->setAlignment(align);
    return l;
}

// The header band of the notice on its picture.
class NoticeHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip reaches 8 px below the widget: at a height of 108 it ends at 116, so its lower
        // curves fall outside and only the top corners look round.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 8), 8, 8);
        p.setClipPath(clip);
        // Loaded at the first paint and kept for later ones; a QPixmap needs the running GUI
        // application, so it can't be a global built at program start.
        static const QPixmap bg(QStringLiteral(":/assets/images/common/new_version_bg.png"));
        p.drawPixmap(rect(), bg);
    }
};

}  // namespace

// --- notice --------------------------------------------------------------------

KeloNewVersionNoticeDialog::KeloNewVersionNoticeDialog(const CheckNewVersionModel& result, QWidget* parent)
    : KeloDialogLayout(360, 342, nullptr, parent), result_(result) {
    setObjectName(QStringLiteral("KeloNewVersionNoticeDialog"));
    setPadding(QMargins());
    const auto& tr = t().widgets.versionNotice;
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);

    auto* header = new NoticeHeader(content);
    header->setFixedSize(360, 108);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(24, 26, 24, 16);
    headerColumn->setSpacing(6);
    auto* found = new QHBoxLayout;
    found->setSpacing(8);
    found->addWidget(updaterLine(tr.foundNewVersion, 22, 600, KeloColor::white, header, Qt::AlignLeft | Qt::AlignVCenter));
    found->addWidget(new KeloNewBadge(QSize(44, 20), header));
    found->addStretch(1);
    headerColumn->addLayout(found);
    headerColumn->addWidget(updaterLine(QStringLiteral("V") + result.version, 16, 400, KeloColor::white, header,
                                        Qt::AlignLeft | Qt::AlignVCenter));
    column->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 0);
    body->setSpacing(8);
    auto* hint = new KeloParagraph(tr.upgradeHint, KeloTheme::font(14), KeloColor::message, 22, content);
    body->addWidget(hint);
    body->addWidget(updaterLine(tr.newVersionLine(result.version), 14, 400, KeloColor::secondaryText, content,
                                Qt::AlignLeft | Qt::AlignVCenter));
    // An empty size leaves the line out instead of showing a label without a value.
    if (!result.filesize.isEmpty())
        body->addWidget(updaterLine(tr.newVersionSize(result.filesize), 14, 400, KeloColor::secondaryText, content,
                                    Qt::AlignLeft | Qt::AlignVCenter));
    body->addStretch(1);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->setSpacing(12);
    // The row has 360 - 2 × 24 = 312 px: one button fills it in a forced update, otherwise two of
    // 150 with the gap of 12 do.
    const int width = result.forceUpdate ? 312 : 150;
    if (!result.forceUpdate) {
        ignore_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.ignoreThisVersion, .size = {width, 44}}, content);
        // Stores the version under the key shared with KeloVersionAndUpdate, then closes the
        // notice without looking at the result of the write. Without a scope or store the notice
        // just closes and nothing is remembered.
        connect(ignore_, &KeloButton::tapped, this, [this] {
            ProviderScope* scope = ProviderScope::of(this);
            if (PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr)
                (void)prefs->setString(KeloVersionAndUpdate::kIgnoredVersionKey, result_.version);
            KeloNavigator::pop(this);
        });
        buttons->addWidget(ignore_);
    }
    // The last argument of newVersionGet below is true, so the updater starts loading as soon as
    // it shows, without a second confirmation.
    update_ = new KeloButton({.type = KeloButtonType::primary, .text = t().widgets.updater.updateNow, .size = {width, 44}},
                             content);
    // The notice stays open beneath the updater.
    connect(update_, &KeloButton::tapped, this,
            [this] { newVersionGet(this, result_.version, result_.downloadUrl, true); });
    buttons->addWidget(update_);
    column->addLayout(buttons);
    setChild(content);
}

// A tap outside must not close the notice: the choice is made with its buttons, and a forced
// update has no Ignore.
void showNewVersionNotice(const QWidget* context, const CheckNewVersionModel& result) {
    KeloNavigator::showDialog(context, new KeloNewVersionNoticeDialog(result), {.barrierDismissible = false});
}

// --- progress ring -------------------------------------------------------------

KeloUpdateProgressRing::KeloUpdateProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(120, 120); }

void KeloUpdateProgressRing::setProgress(double progress, const QString& text) {
    progress_ = progress;
    text_ = text;
    update();
}

void KeloUpdateProgressRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle of 110 leaves 5 px on each side of the 120 px widget, room for the half of the 4
    // px pen that lies outside the line.
    const QRectF ring(width() / 2.0 - 55, height() / 2.0 - 55, 110, 110);
    p.setPen(QPen(KeloColor::accentLight, 4));
    p.drawEllipse(ring);
    QPen arc(KeloColor::accent, 4);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // Qt counts arcs in sixteenths of a degree, from three o'clock and counter-clockwise. So 90 *
    // 16 starts at the top and the negative span runs clockwise: 0.25 gives -1440, a quarter turn.
    // Values above 1 are drawn as a full circle, and at 0 only the pale ring is seen.
    if (progress_ > 0) p.drawArc(ring, 90 * 16, -int(std::lround(360 * 16 * std::min(progress_, 1.0))));
    p.setFont(KeloTheme::font(30, 600));
    p.setPen(KeloColor::text);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

// --- updater -------------------------------------------------------------------

KeloAppUpdater::KeloAppUpdater(const QString& version, const QString& downloadUrl, bool updateImmediately, QWidget* parent)
    : KeloDialogLayout(400, 386, nullptr, parent), version_(version), url_(downloadUrl), immediately_(updateImmediately) {
    setObjectName(QStringLiteral("KeloAppUpdater"));
    setPadding(QMargins());
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(8);
    // The close icon takes the same path as Cancel, so closing by it also drops a running
    // download.
    header_ = new KeloDialogHeader({.title = QString(), .hideClose = immediately_,
                                    .onClose = [this] { cancelAndClose(); }},
                                   content);
    // The title lies over the header, centred.
    title_ = updaterLine(QString(), 18, 600, KeloColor::text, header_);
    column->addWidget(header_);
    versionLine_ = updaterLine(t().widgets.updater.versionLine(version_), 14, 400, KeloColor::secondaryText, content);
    column->addWidget(versionLine_);
    // refresh picks the page by index, so the order of adding counts: 0 is the picture, 1 the
    // ring.
    middle_ = new QStackedWidget(content);
    middle_->setFixedHeight(150);
    auto* picture = new QLabel(middle_);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/images/common/kelo.update_logo.png"))
                           .scaled(80, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    middle_->addWidget(picture);
    auto* ringBox = new QWidget(middle_);
    auto* ringRow = new QHBoxLayout(ringBox);
    ringRow->setContentsMargins(0, 0, 0, 0);
    ring_ = new KeloUpdateProgressRing(ringBox);
    ringRow->addWidget(ring_, 0, Qt::AlignCenter);
    middle_->addWidget(ringBox);
    column->addWidget(middle_);
    column->addStretch(1);

    // The buttons sit in a widget of their own so that refresh can hide the whole row at once.
    buttons_ = new QWidget(content);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = t().common.cancel, .size = {170, 44}}, buttons_);
    action_ = new KeloButton({.type = KeloButtonType::primary, .text = QString(), .size = {170, 44}}, buttons_);
    row->addWidget(cancel_);
    row->addWidget(action_);
    row->addStretch(1);
    connect(cancel_, &KeloButton::tapped, this, [this] { cancelAndClose(); });
    // One button serves three cases by stage: install after a download, start from idle, retry
    // after a failure. In the other stages a tap does nothing.
    connect(action_, &KeloButton::tapped, this, [this] {
        if (stage_ == Stage::downloaded) install();
        else if (stage_ == Stage::idle || stage_ == Stage::failed) startDownload();
    });
    column->addWidget(buttons_);
    setChild(content);
    // Must come last, since it writes to the title, pages, ring and buttons built above; it also
    // gives title and action button their first texts.
    refresh();
}

// Stops a download that still runs when the dialog goes away by another path than cancelAndClose.
// A finished one was already released in startDownload.
KeloAppUpdater::~KeloAppUpdater() {
    if (download_) download_->cancel();
}

bool KeloAppUpdater::showsCloseIcon() const { return !immediately_ && stage_ != Stage::installing; }

QString KeloAppUpdater::title() const { return title_->text(); }

void KeloAppUpdater::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // The title is in no layout, so it gets the header's size by hand here, when the dialog is
    // shown.
    title_->setGeometry(0, 0, header_->width(), header_->height());
    // The download starts here and not in the constructor because startDownload looks up the scope
    // from this widget, which newVersionGet creates without a parent. started_ keeps a second show
    // event from starting it again.
    if (immediately_ && !started_) {
        started_ = true;
        startDownload();
    }
}

// The widgets are brought up to date before the signal, so a listener that reads title() or the
// buttons sees the new stage.
void KeloAppUpdater::setStage(Stage stage) {
    stage_ = stage;
    refresh();
    emit stageChanged(stage);
}

void KeloAppUpdater::refresh() {
    const auto& tr = t().widgets.updater;
    switch (stage_) {
    case Stage::downloaded:
    case Stage::installing: title_->setText(tr.downloadComplete); break;
    case Stage::downloading: title_->setText(tr.downloading); break;
    case Stage::failed: title_->setText(tr.downloadFailed); break;
    case Stage::idle: title_->setText(tr.confirmDownload); break;
    }
    // The ring shows only while downloading; the other stages share the picture.
    middle_->setCurrentIndex(stage_ == Stage::downloading ? 1 : 0);
    // percent_ is a bare "0" at the start of a download but "37%" once onProgress has set it, so
    // the sign is added only where it is absent.
    ring_->setProgress(progress_, percent_ + (percent_.endsWith(u'%') ? QString() : QStringLiteral("%")));
    // A failed download always offers a way on, also in a forced update; an
    // installation under way offers none: the installer runs on regardless.
    buttons_->setVisible((!immediately_ || stage_ == Stage::failed) && stage_ != Stage::installing);
    if (KeloGlyphButton* close = header_->closeButton()) close->setVisible(showsCloseIcon());
    cancel_->setText(stage_ == Stage::failed ? t().common.close : t().common.cancel);
    action_->setVisible(stage_ != Stage::downloading);
    // While installing the whole row is hidden, so the text chosen for that stage isn't seen.
    action_->setText(stage_ == Stage::failed         ? tr.retry
                     : stage_ == Stage::downloaded || stage_ == Stage::installing ? tr.installNow
                                                                                   : tr.updateNow);
}

// Equal or lower values are dropped, so the ring can't run backwards within a download;
// startDownload sets progress_ back to 0 for the next one.
void KeloAppUpdater::onProgress(double value) {
    if (value <= progress_) return;
    progress_ = value;
    // Rounds down, so 100% appears only at the end. The small addend makes up for binary
    // fractions: 0.29 * 100 comes out just below 29 and would read 28% without it.
    percent_ = QString::number(int(std::floor(value * 100 + 1e-9))) + u'%';
    refresh();
}

void KeloAppUpdater::startDownload() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // The callbacks below keep this number and compare it with attempt_. If download 1 is
    // cancelled, attempt_ becomes 2 and anything that 1 still reports is ignored.
    const quint64 attempt = ++attempt_;
    progress_ = 0;
    percent_ = QStringLiteral("0");
    installerPath_.clear();
    setStage(Stage::downloading);
    // The progress callback is a plain function not tied to the dialog's lifetime, so it checks
    // through a QPointer that the dialog still exists.
    QPointer<KeloAppUpdater> self(this);
    download_ = scope->read(appUpdateCheckProvider)->download(url_, [self, attempt](double p) {
        if (self && self->attempt_ == attempt && self->stage_ == Stage::downloading) self->onProgress(p);
    });
    download_->finished().then(this, [this, attempt](const Result<QString>& path) {
        if (attempt != attempt_ || stage_ != Stage::downloading) return;
        // Released once it has ended, so neither the destructor nor cancelAndClose cancels a
        // finished download.
        download_.reset();
        // An empty path counts as a failure like an error does, because install would refuse to
        // run without a file.
        if (!path || path->isEmpty()) return setStage(Stage::failed);
        installerPath_ = *path;
        // Fills the ring to 100% even if the last report was lower; if it was already 1.0 this
        // changes nothing.
        onProgress(1.0);
        setStage(Stage::downloaded);
        if (immediately_) install();
    });
}

// Does nothing while installing. Otherwise attempt_ is raised before the cancel, so that a result
// arriving because of it already counts as outdated.
void KeloAppUpdater::cancelAndClose() {
    if (stage_ == Stage::installing) return;
    // A download still running is dropped and never installed.
    ++attempt_;
    if (download_) download_->cancel();
    download_.reset();
    // Set without setStage: the dialog is about to close, so there is no repaint and no
    // stageChanged.
    stage_ = Stage::idle;
    KeloNavigator::pop(this);
}

void KeloAppUpdater::install() {
    ProviderScope* scope = ProviderScope::of(this);
    // The stage check keeps a second call from verifying and starting the package twice while the
    // first is under way.
    if (!scope || installerPath_.isEmpty() || stage_ == Stage::installing) return;
    setStage(Stage::installing);
    // The file gets its execute permission in launch, so verification has to succeed first. On an
    // error the stage goes back to downloaded, the file stays known, and a toast gives the reason.
    scope->read(appUpdateCheckProvider)->verify(installerPath_).then(this, [this](const Result<void>& ok) {
        if (!ok) {
            setStage(Stage::downloaded);
            KeloNavigator::showToast(this, t().widgets.updater.installerLaunchFailed(ok.error().message));
            return;
        }
        launch();
    });
}

void KeloAppUpdater::launch() {
    // Sets the complete permissions rather than adding one: the owner may read, write and execute.
    // Without the execute right, systems that demand it refuse to start the file.
    QFile::setPermissions(installerPath_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    KeloWindowService* win = KeloWindowService::of(this);
    // Read before prevention is turned off, so that a failed start restores it only if it was on
    // before.
    const bool prevented = win && win->isPreventClose();
    // The installer may close the application from now on.
    if (win) win->setPreventClose(false);
    // A process of its own, not this dialog's child: closing the dialog, or
    // the application as the installer asks, must not end the installation.
    Result<DetachedProcess*> started = DetachedProcess::start(installerPath_, {}, this);
    if (!started) {
        if (win && prevented) win->setPreventClose(true);
        setStage(Stage::downloaded);
        KeloNavigator::showToast(this, t().widgets.updater.installerLaunchFailed(started.error().message));
        return;
    }
    installer_ = *started;
    // The end of the installer closes the dialog whatever its outcome; installerFinished goes out
    // first, while the dialog is still open.
    connect(installer_, &DetachedProcess::ended, this, [this] {
        emit installerFinished();
        KeloNavigator::pop(this);
    });
}

// Without a context or an address nothing opens. A tap outside can't close the updater, so a
// running download isn't lost by accident.
void newVersionGet(const QWidget* context, const QString& version, const QString& downloadUrl, bool updateImmediately) {
    if (!context || downloadUrl.isEmpty()) return;
    KeloNavigator::showDialog(context, new KeloAppUpdater(version, downloadUrl, updateImmediately),
                              {.barrierDismissible = false});
}

}  // namespace kelo

#include "moc_kelo_app_updater.cpp"
