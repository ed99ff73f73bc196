#pragma once
// KeloImage: one picture from a web address, an attachment path of the
// back-end's storage, an asset of the application or a file on the local
// disk, with a fallback picture, clipped corners, a fit and an opacity.
// KeloImagePreviewer: a tap area (with a full-screen hint) that opens the
// picture large in a dialog.
//
//   auto* avatar = new KeloImage({.thumb = member.avatar,
//                                 .defaultImg = QStringLiteral("assets/images/common/default.usr.png"),
//                                 .width = 48, .height = 48, .radius = 24}, this);
//
// Network pictures come through the backend that start-up installs (the
// image loader with its disk cache, and the attachment base address); the
// kit itself holds no network code. Without a backend, or when a download
// fails, the fallback shows in the same box. A downloaded picture, and a local
// one the first time any image reads it, is decoded and scaled for its box on
// a worker thread; the box stays empty until then.
#include "utils/future.h"
#include "utils/result.h"
#include "utils/seam.h"
#include "widgets/common/kelo_tap_area.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kelo {

// How a picture fills its box.
enum class KeloBoxFit { cover, contain, fill, fitWidth, fitHeight, none, scaleDown };

// Where a resolved path is read from.
enum class KeloImageSource { network, asset, file };

struct KeloImageBackend {
    Seam<Future<Result<QByteArray>>(const QUrl&), "KeloImageBackend.fetch", "widgets/common"> fetch;
    QString attachBase;  // put in front of attachment paths
};

struct KeloImageSpec {
    std::optional<QString> thumb;
    std::optional<QString> defaultImg;  // none: "assets/images/common/default.image.png"
    std::optional<qreal> width;         // none: 60 (unless exactSize)
    std::optional<qreal> height;
    qreal radius = 0;                   // all four corners, when above 0
    qreal topLeftRadius = 0;            // when radius is 0; the right corners stay square
    qreal bottomLeftRadius = 0;
    KeloBoxFit fit = KeloBoxFit::cover;
    bool exactSize = false;             // width and height as given: absent means the picture's own
    qreal opacity = 1;
};

class KeloImage : public QWidget {
    Q_OBJECT
public:
    static constexpr auto defaultImage = "assets/images/common/default.image.png";
    enum class State { loading, shown, fallback };

    explicit KeloImage(const KeloImageSpec& spec, QWidget* parent = nullptr);

    // Installs how network pictures are fetched and where attachments live.
    static void setBackend(KeloImageBackend backend);
    static const KeloImageBackend& backend();

    // The path to load: web addresses, asset paths and existing local files
    // unchanged, any other path as an attachment (attachBase + "/" + path,
    // without the path's own leading slashes).
    static QString getOssImgPath(const QString& path);
    static KeloImageSource sourceOf(const QString& resolvedPath);
    // Pictures (downloaded, or local ones read the first time) being decoded
    // and scaled off the UI thread, one per source and size however many
    // images wait for it.
    static int decodesInFlight();
    // Decodes and scales the local picture (an asset, a file, or the fallback
    // of an absent thumb) that an image of `spec` shows, on a worker, so the
    // first such image paints from the caches. A network thumb waits for its
    // download instead.
    static void prepare(const KeloImageSpec& spec);
    // The same, with the picture scaled for the box of `spec` (null when it
    // cannot be read); at once when the caches hold it.
    static Future<QPixmap> prepared(const KeloImageSpec& spec);
    // The picture scaled for the box of `spec` when the caches hold it, else null.
    static QPixmap readyPicture(const KeloImageSpec& spec);
    // The box of `picture` drawn with `fit` into `box`.
    static QRectF fitRect(KeloBoxFit fit, QSizeF picture, const QRectF& box);

    State state() const { return state_; }
    // The path being shown or loaded (after getOssImgPath).
    QString resolvedPath() const { return path_; }
    const QImage& image() const { return image_; }
    // The picture as last painted: scaled once for its box and kept, shared
    // by the images that show the same picture at the same size.
    const QPixmap& scaledPicture() const { return scaled_; }
    const KeloImageSpec& spec() const { return spec_; }
    void setThumb(const std::optional<QString>& thumb);

signals:
    void stateChanged(kelo::KeloImage::State state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void loadLocal(KeloImageSource source, bool isFallback);
    void showImage(const QImage& image, State state, const QString& key, const QPixmap& scaled = {});
    void showFallback();
    void applySize();

    KeloImageSpec spec_;
    QString path_;
    QImage image_;
    QString imageKey_;  // where image_ came from, naming its scaled copies
    QPixmap scaled_;
    State state_ = State::loading;
    QVariantAnimation* fadeIn_;
    qreal fade_ = 1;
    int generation_ = 0;  // answers of an older path are ignored
};

struct KeloImagePreviewerSpec {
    QString image;
    QSize size;
    QSize iconSize{12, 12};
    std::optional<QPoint> position;  // placed at this offset in its parent
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignHCenter;
    bool hideIcon = false;
};

class KeloImagePreviewer : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr auto hintIcon = "assets/images/common/full_screen.png";

    explicit KeloImagePreviewer(const KeloImagePreviewerSpec& spec, QWidget* parent = nullptr);
    KeloImage* hint() const { return hint_; }
    // Opens the picture large; a tap outside closes it.
    Future<QVariant> openPreview();

protected:
    void onTap() override { openPreview(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    KeloImagePreviewerSpec spec_;
    KeloImage* hint_ = nullptr;
};

}  // namespace kelo
