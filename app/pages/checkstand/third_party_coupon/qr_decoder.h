#pragma once
// Reads the QR codes in a picture with zbar: the camera view hands it each
// frame it reads. Only QR symbols are looked for (the coupon, points-mall and
// member codes customers show are all QR codes), so a barcode on a box in
// the picture reads as nothing.
//
//   for (const QString& code : decodeQrCodes(frame.toImage())) route(code);
#include <QImage>
#include <QStringList>

namespace kelo {

// The texts of the QR codes found, in zbar's order; none for a null picture.
QStringList decodeQrCodes(const QImage& picture);

}  // namespace kelo
