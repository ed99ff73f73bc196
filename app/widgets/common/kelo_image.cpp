#include "widgets/common/kelo_image.h"

#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "utils/background_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QEasingCurve>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QImageReader>
#include <QPixmapCache>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <vector>

Q_LOGGING_CATEGORY(lcImage, "kelo.widgets.image")

namespace kelo {

namespace {

KeloImageBackend& installedBackend() {
    static KeloImageBackend backend;
    return backend;
}

QString localFile(const QString& path, KeloImageSource source) {
    return source == KeloImageSource::asset ? QStringLiteral(":/") + path : path;
}

// Decoded pictures of assets and files, shared by every image that shows them.
std::optional<QImage> readLocal(const QString& path, KeloImageSource source) {
    const QString key = QStringLiteral("kelo-image:") + path;
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached.toImage();
    QImage image(localFile(path, source));
    if (image.isNull()) return std::nullopt;
    QPixmapCache::insert(key, QPixmap::fromImage(image));
    return image;
}

// The box of an image showing `picture` (empty while there is none).
QSize boxFor(const KeloImageSpec& spec, QSizeF picture) {
    const qreal own = 60;
    const qreal w = spec.width.value_or(spec.exactSize ? picture.width() : own);
    const qreal h = spec.height.value_or(spec.exactSize ? picture.height() : own);
    return {std::max(0, qCeil(w)), std::max(0, qCeil(h))};
}

// The device pixels `picture` is scaled to for drawing into `box`.
QSize scaledPixels(KeloBoxFit fit, QSizeF picture, QSize box, qreal ratio) {
    return (KeloImage::fitRect(fit, picture, QRectF(QPointF(), QSizeF(box))).size() * ratio).toSize();
}

QString scaledKey(QSize pixels, qreal ratio, const QString& imageKey) {
    return QStringLiteral("kelo-image-scaled:%1x%2@%3:").arg(pixels.width()).arg(pixels.height()).arg(ratio) + imageKey;
}

struct Decoded {
    QImage image;
    QImage scaled;  // for the box; null when the box is empty
};

// The decodes under way by source and size, with the images waiting for each.
QHash<QString, std::vector<Promise<Decoded>>>& decodesWaiting() {
    static QHash<QString, std::vector<Promise<Decoded>>> waiting;
    return waiting;
}

// Decodes and scales a picture (downloaded `bytes`, else the `file`) on a
// worker: a goods tile's first picture took 15-21 ms of the UI thread while a
// big menu loaded. An image asking for what is already under way waits for
// the same answer.
Future<Decoded> decodeOffThread(const QByteArray& bytes, const QString& file, const KeloImageSpec& spec, qreal ratio,
                                const QString& path) {
    const QString key = QStringLiteral("%1x%2/%3/%4@%5:")
                            .arg(spec.width.value_or(-1))
                            .arg(spec.height.value_or(-1))
                            .arg(int(spec.exactSize))
                            .arg(int(spec.fit))
                            .arg(ratio) +
                        path;
    Promise<Decoded> answer;
    auto& waiting = decodesWaiting();
    const bool underWay = waiting.contains(key);
    waiting[key].push_back(answer);
    if (underWay) return answer.future();
    runInBackground([bytes, file, spec, ratio, key] {
        Decoded d;
        if (file.isEmpty()) d.image.loadFromData(bytes);
        else d.image.load(file);
        if (!d.image.isNull()) {
            const QSizeF picture(d.image.size());
            const QSize pixels = scaledPixels(spec.fit, picture, boxFor(spec, picture), ratio);
            if (!pixels.isEmpty()) {
                d.scaled = d.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                // The format a pixmap keeps, so taking it on the UI thread copies nothing.
                d.scaled.convertTo(d.scaled.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
            }
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [key, d = std::move(d)] {
            for (const Promise<Decoded>& p : decodesWaiting().take(key)) p.resolve(d);
        }, Qt::QueuedConnection);
    });
    return answer.future();
}

// The scaled picture of `d`, kept for the images that show `path` at its size.
QPixmap keepScaled(const Decoded& d, qreal ratio, const QString& path) {
    if (d.scaled.isNull()) return {};
    QPixmap scaled = QPixmap::fromImage(d.scaled);
    scaled.setDevicePixelRatio(ratio);
    QPixmapCache::insert(scaledKey(d.scaled.size(), ratio, path), scaled);
    return scaled;
}

}  // namespace

int KeloImage::decodesInFlight() { return int(decodesWaiting().size()); }

namespace {
QString preparedPath(const KeloImageSpec& spec) {
    const QString fallback = spec.defaultImg.value_or(QString::fromLatin1(KeloImage::defaultImage));
    return KeloImage::getOssImgPath(spec.thumb && !spec.thumb->isEmpty() ? *spec.thumb : fallback);
}
}  // namespace

QPixmap KeloImage::readyPicture(const KeloImageSpec& spec) {
    const QString path = preparedPath(spec);
    if (sourceOf(path) == KeloImageSource::network) return {};
    QPixmap cached;
    if (!QPixmapCache::find(QStringLiteral("kelo-image:") + path, &cached)) return {};
    // Read before, maybe for another box: only its copy scaled for this box
    // spares the first image's paint (the goods tiles' fallback, shown
    // smaller elsewhere first, was scaled on the UI thread then).
    const qreal ratio = qGuiApp->devicePixelRatio();
    const QSizeF picture(cached.size());
    QPixmap scaled;
    QPixmapCache::find(scaledKey(scaledPixels(spec.fit, picture, boxFor(spec, picture), ratio), ratio, path), &scaled);
    return scaled;
}

void KeloImage::prepare(const KeloImageSpec& spec) { prepared(spec); }

Future<QPixmap> KeloImage::prepared(const KeloImageSpec& spec) {
    const QString path = preparedPath(spec);
    const KeloImageSource source = sourceOf(path);
    if (source == KeloImageSource::network) return Future<QPixmap>::ready({});
    if (QPixmap ready = readyPicture(spec); !ready.isNull()) return Future<QPixmap>::ready(ready);
    const QString key = QStringLiteral("kelo-image:") + path;
    const qreal ratio = qGuiApp->devicePixelRatio();
    return decodeOffThread({}, localFile(path, source), spec, ratio, path).map([key, ratio, path](const Decoded& d) {
        if (d.image.isNull()) return QPixmap();
        QPixmap kept;
        if (!QPixmapCache::find(key, &kept)) QPixmapCache::insert(key, QPixmap::fromImage(d.image));
        return keepScaled(d, ratio, path);
    });
}

void KeloImage::setBackend(KeloImageBackend backend) { installedBackend() = std::move(backend); }

const KeloImageBackend& KeloImage::backend() { return installedBackend(); }

QString KeloImage::getOssImgPath(const QString& path) {
    if (path.startsWith(u"http")) return path;
    if (path.startsWith(u"assets/")) return path;
    // A picture the user just picked lies on the local disk. Only a file that
    // is there stays local: the back-end's attachment paths may begin with
    // "/" too ("/upload/x.png"), and a folder named "tmp" inside one does not
    // make it local either.
    if (QDir::isAbsolutePath(path) && !path.startsWith(u"//") && QFileInfo(path).isFile()) return path;
    qsizetype from = 0;
    while (from < path.size() && path.at(from) == u'/') ++from;
    return installedBackend().attachBase + u'/' + QStringView(path).mid(from);
}

KeloImageSource KeloImage::sourceOf(const QString& resolved) {
    if (resolved.startsWith(u"http")) return KeloImageSource::network;
    if (resolved.startsWith(u"assets/images")) return KeloImageSource::asset;
    return KeloImageSource::file;
}

QRectF KeloImage::fitRect(KeloBoxFit fit, QSizeF picture, const QRectF& box) {
    if (picture.isEmpty()) return box;
    QSizeF s = picture;
    const qreal sx = box.width() / picture.width(), sy = box.height() / picture.height();
    switch (fit) {
        case KeloBoxFit::cover: s = picture * std::max(sx, sy); break;
        case KeloBoxFit::contain: s = picture * std::min(sx, sy); break;
        case KeloBoxFit::fill: s = box.size(); break;
        case KeloBoxFit::fitWidth: s = picture * sx; break;
        case KeloBoxFit::fitHeight: s = picture * sy; break;
        case KeloBoxFit::none: break;
        case KeloBoxFit::scaleDown: s = picture * std::min<qreal>(1, std::min(sx, sy)); break;
    }
    return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height());
}

KeloImage::KeloImage(const KeloImageSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), fadeIn_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fadeIn_->setDuration(500);
    fadeIn_->setStartValue(0.0);
    fadeIn_->setEndValue(1.0);
    fadeIn_->setEasingCurve(QEasingCurve::InCubic);
    connect(fadeIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fade_ = v.toReal();
        update();
    });
    load();
}

void KeloImage::setThumb(const std::optional<QString>& thumb) {
    spec_.thumb = thumb;
    load();
}

void KeloImage::applySize() { setFixedSize(boxFor(spec_, image_.isNull() ? QSizeF() : QSizeF(image_.size()))); }

void KeloImage::load() {
    ++generation_;
    const QString fallback = spec_.defaultImg.value_or(QString::fromLatin1(defaultImage));
    const QString chosen = spec_.thumb && !spec_.thumb->isEmpty() ? *spec_.thumb : fallback;
    path_ = getOssImgPath(chosen);
    image_ = QImage();
    imageKey_.clear();
    scaled_ = QPixmap();
    applySize();
    const KeloImageSource source = sourceOf(path_);
    if (source != KeloImageSource::network) return loadLocal(source, chosen == fallback);
    const KeloImageBackend& b = installedBackend();
    if (!b.fetch) {
        qCInfo(lcImage) << "no image backend; showing the fallback for a network picture";
        return showFallback();
    }
    // An empty box while the picture comes.
    state_ = State::loading;
    emit stateChanged(state_);
    update();
    const int generation = generation_;
    b.fetch(QUrl(path_)).then(this, [this, generation](const Result<QByteArray>& r) {
        if (generation != generation_) return;
        if (!r.ok()) return showFallback();
        const qreal ratio = devicePixelRatioF();
        // An answer for a path this image no longer shows is dropped.
        decodeOffThread(r.value(), {}, spec_, ratio, path_).then(this, [this, generation, ratio](const Decoded& d) {
            if (generation != generation_) return;
            if (d.image.isNull()) return showFallback();
            showImage(d.image, State::shown, path_, keepScaled(d, ratio, path_));
            fade_ = 0;
            fadeIn_->start();
        });
    });
}

void KeloImage::loadLocal(KeloImageSource source, bool isFallback) {
    const State shownState = isFallback ? State::fallback : State::shown;
    QPixmap cached;
    if (QPixmapCache::find(QStringLiteral("kelo-image:") + path_, &cached))
        return showImage(cached.toImage(), shownState, path_);
    const QString file = localFile(path_, source);
    // The fallbacks are a few small assets shared by every image (the goods
    // tiles' one is readied on a worker while the menu comes): read at once.
    if (isFallback || !QFileInfo::exists(file)) {
        if (const std::optional<QImage> local = isFallback ? readLocal(path_, source) : std::nullopt)
            return showImage(*local, shownState, path_);
        return showFallback();
    }
    // Any other local picture is read the first time on a worker, like a
    // download: its decode held the UI thread for milliseconds while a big
    // menu loaded. The box takes the picture's size from its header at once,
    // so nothing moves when it comes.
    if (spec_.exactSize) {
        const QSize size = QImageReader(file).size();
        if (size.isValid()) setFixedSize(boxFor(spec_, QSizeF(size)));
    }
    state_ = State::loading;
    emit stateChanged(state_);
    update();
    const int generation = generation_;
    const qreal ratio = devicePixelRatioF();
    decodeOffThread({}, file, spec_, ratio, path_).then(this, [this, generation, ratio, shownState](const Decoded& d) {
        if (generation != generation_) return;
        if (d.image.isNull()) return showFallback();
        const QString key = QStringLiteral("kelo-image:") + path_;
        QPixmap kept;
        if (!QPixmapCache::find(key, &kept)) QPixmapCache::insert(key, QPixmap::fromImage(d.image));
        showImage(d.image, shownState, path_, keepScaled(d, ratio, path_));
    });
}

void KeloImage::showImage(const QImage& image, State state, const QString& key, const QPixmap& scaled) {
    image_ = image;
    imageKey_ = key;
    scaled_ = scaled;
    fade_ = 1;
    applySize();
    state_ = state;
    update();
    emit stateChanged(state_);
}

void KeloImage::showFallback() {
    const QString fallback = spec_.defaultImg.value_or(QString::fromLatin1(defaultImage));
    const QString resolved = getOssImgPath(fallback);
    const KeloImageSource source = sourceOf(resolved);
    std::optional<QImage> image;
    QString key = resolved;
    if (source != KeloImageSource::network) image = readLocal(resolved, source);
    if (!image) {
        key = QString::fromLatin1(defaultImage);
        image = readLocal(key, KeloImageSource::asset);
    }
    showImage(image.value_or(QImage()), State::fallback, key);
}

void KeloImage::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath clip;
    if (spec_.radius > 0) {
        clip.addRoundedRect(box, spec_.radius, spec_.radius);
    } else if (spec_.topLeftRadius > 0 || spec_.bottomLeftRadius > 0) {
        const qreal tl = spec_.topLeftRadius, bl = spec_.bottomLeftRadius;
        clip.moveTo(box.left() + tl, box.top());
        clip.lineTo(box.right(), box.top());
        clip.lineTo(box.right(), box.bottom());
        clip.lineTo(box.left() + bl, box.bottom());
        if (bl > 0) clip.arcTo(QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
        clip.lineTo(box.left(), box.top() + tl);
        if (tl > 0) clip.arcTo(QRectF(box.left(), box.top(), 2 * tl, 2 * tl), 180, -90);
        clip.closeSubpath();
    } else {
        clip.addRect(box);
    }
    p.setClipPath(clip);
    p.setOpacity(std::clamp<qreal>(spec_.opacity, 0, 1) * fade_);
    const QRectF target = fitRect(spec_.fit, QSizeF(image_.size()), box);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = scaledPixels(spec_.fit, QSizeF(image_.size()), size(), ratio);
    if (pixels.isEmpty()) return;
    // Smooth scaling costs milliseconds a tile: it is done once for the
    // box's size, not on every paint (a downloaded picture comes scaled).
    if (scaled_.isNull() || scaled_.size() != pixels || scaled_.devicePixelRatio() != ratio) {
        const QString key = scaledKey(pixels, ratio, imageKey_);
        if (imageKey_.isEmpty() || !QPixmapCache::find(key, &scaled_)) {
            scaled_ = QPixmap::fromImage(image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled_.setDevicePixelRatio(ratio);
            if (!imageKey_.isEmpty()) QPixmapCache::insert(key, scaled_);
        }
    }
    p.drawPixmap(target.topLeft(), scaled_);
}

// --- KeloImagePreviewer -----------------------------------------------------

KeloImagePreviewer::KeloImagePreviewer(const KeloImagePreviewerSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec) {
    setFixedSize(spec_.size);
    setCursor(Qt::PointingHandCursor);
    if (spec_.position) move(*spec_.position);
    if (!spec_.hideIcon) {
        hint_ = new KeloImage({.thumb = QString::fromLatin1(hintIcon),
                               .width = qreal(spec_.iconSize.width()),
                               .height = qreal(spec_.iconSize.height())},
                              this);
    }
}

void KeloImagePreviewer::resizeEvent(QResizeEvent*) {
    if (!hint_) return;
    const QSize s = hint_->size();
    int x = (width() - s.width()) / 2, y = (height() - s.height()) / 2;
    if (spec_.alignment & Qt::AlignLeft) x = 0;
    if (spec_.alignment & Qt::AlignRight) x = width() - s.width();
    if (spec_.alignment & Qt::AlignTop) y = 0;
    if (spec_.alignment & Qt::AlignBottom) y = height() - s.height();
    hint_->move(x, y);
}

Future<QVariant> KeloImagePreviewer::openPreview() {
    auto* dialog = new QWidget;
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new KeloImage({.thumb = spec_.image, .exactSize = true}, dialog);
    layout->addWidget(picture);
    // A picture larger than the window is shown whole: scaled down to fit.
    auto fitWindow = [dialog, picture, this] {
        const KeloRouteStack* stack = KeloRouteStack::of(this);
        const QSize room = stack ? stack->size() * 0.9 : QSize(1024, 700) * 0.9;
        QSize s = picture->size();
        if (s.width() > room.width() || s.height() > room.height()) {
            s.scale(room, Qt::KeepAspectRatio);
            picture->setFixedSize(s);
        }
        dialog->setFixedSize(picture->size());
    };
    connect(picture, &KeloImage::stateChanged, dialog, fitWindow);
    fitWindow();
    return KeloNavigator::showDialog(this, dialog, {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_kelo_image.cpp"
