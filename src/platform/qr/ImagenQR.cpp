#include "platform/qr/ImagenQR.h"

#include <QBuffer>
#include <qrencode.h>

namespace {
constexpr int kPixelesPorModulo = 4;
constexpr int kMargen = 4;

QByteArray Escribe(const QImage& imagen, const char* formato) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (imagen.isNull() || !imagen.save(&buffer, formato)) return {};
  return bytes;
}
}  // namespace

std::optional<QImage> ImagenQR::Genera(const QByteArray& datos) {
  if (datos.isEmpty()) return std::nullopt;
  QRcode* qr = QRcode_encodeData(static_cast<int>(datos.size()), reinterpret_cast<const unsigned char*>(datos.constData()),
                                 0, QR_ECLEVEL_M);
  if (!qr) return std::nullopt;
  const int lado = (qr->width + 2 * kMargen) * kPixelesPorModulo;
  QImage imagen(lado, lado, QImage::Format_Mono);
  imagen.setColor(0, qRgb(255, 255, 255));
  imagen.setColor(1, qRgb(0, 0, 0));
  imagen.fill(0);
  for (int y = 0; y < qr->width; ++y)
    for (int x = 0; x < qr->width; ++x) {
      if (!(qr->data[y * qr->width + x] & 1)) continue;
      for (int dy = 0; dy < kPixelesPorModulo; ++dy)
        for (int dx = 0; dx < kPixelesPorModulo; ++dx)
          imagen.setPixel((x + kMargen) * kPixelesPorModulo + dx, (y + kMargen) * kPixelesPorModulo + dy, 1);
    }
  QRcode_free(qr);
  return imagen;
}

QByteArray ImagenQR::Bmp(const QImage& imagen) { return Escribe(imagen, "BMP"); }
QByteArray ImagenQR::Png(const QImage& imagen) { return Escribe(imagen, "PNG"); }
