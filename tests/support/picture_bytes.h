#pragma once
// A picture of one colour as the bytes of a PNG file, for tests that serve or
// fetch pictures.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace kelo::test {

inline QByteArray pngBytes(QColor color, QSize size = {8, 8}) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

}  // namespace kelo::test
