#include "pac/ImagenQRTimbre.h"

#include "pac/AlmacenPac.h"
#include <QUrl>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/qr/ImagenQR.h"
#include "platform/sesion/Sesion.h"

bool GeneraImagenQR(Sesion& s, const QString& textoQR, const QString& serie, int folio, QString* error) {
  // The text goes to the encoder as single-byte characters.
  const auto imagen = ImagenQR::Genera(textoQR.toLatin1());
  if (!imagen) {
    *error = QStringLiteral("Encode Error");
    return false;
  }
  const QByteArray bmp = ImagenQR::Bmp(*imagen);
  if (bmp.isEmpty()) {
    *error = QStringLiteral("save file  Error");
    return false;
  }
  return GuardaImagenCBBPAC(s, serie, folio, bmp, error);
}

bool GuardaImagenCBBPAC(Sesion& s, const QString& serie, int folio, const QByteArray& bmp, QString* error) {
  bool ok = false;
  try {
    ok = AlmacenPac::GuardaImagenCBB(*s.oConexion, serie, folio, bmp);
  } catch (const ErrorBD&) {
    ok = false;
  }
  if (!ok) *error = QStringLiteral("Error al generar imagen CBB");
  return ok;
}

void ImagenQRDelTimbre(Sesion& s, const std::optional<QString>& textoQR, const QString& serie, int folio,
                       QString* error) {
  const QString documento = serie + QString::number(folio);
  if (!textoQR)
    *error = QStringLiteral("No se encontró el documento %1 para generar su imagen QR").arg(documento);
  else if (GeneraImagenQR(s, *textoQR, serie, folio, error))
    return;
  if (s.mensajes)
    s.mensajes->Muestra(QStringLiteral("El documento %1 quedó timbrado y su timbre está guardado, pero no se pudo "
                                       "generar su imagen QR (%2). El documento impreso saldrá sin código QR.")
                            .arg(documento, *error),
                        kTituloAplicacion, Icono::Exclamacion);
}

namespace {
// A value of the QR's query, encoded so that it stays one field.
QString ValorQR(const QString& valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor, "/=")); }
}  // namespace

QString TextoQRCFDI(const QString& paginaVerificacion, const QString& uuid, const QString& emisor,
                    const QString& receptor, const Decimal& total, const QString& sello) {
  QString tt = total.Redondea(6, Redondeo::MitadLejosDeCero).Texto(6);
  while (tt.endsWith(QLatin1Char('0')) && tt.indexOf(QLatin1Char('.')) < tt.size() - 3) tt.chop(1);
  return paginaVerificacion + QStringLiteral("?id=") + ValorQR(uuid) + QStringLiteral("&re=") + ValorQR(emisor) +
         QStringLiteral("&rr=") + ValorQR(receptor) + QStringLiteral("&tt=") + tt + QStringLiteral("&fe=") +
         ValorQR(sello.right(8));
}

QString TextoQRRetencion(const QString& emisor, const QString& receptor, const Decimal& total, const QString& uuid) {
  const QString texto = total.Redondea(6, Redondeo::MitadLejosDeCero).Texto(6);
  const bool negativo = texto.startsWith(QLatin1Char('-'));
  const QString sinSigno = negativo ? texto.mid(1) : texto;
  const QString tt = (negativo ? QStringLiteral("-") : QString()) + sinSigno.rightJustified(17, QLatin1Char('0'));
  return QStringLiteral("?re=") + ValorQR(emisor) + QStringLiteral("&rr=") + ValorQR(receptor) +
         QStringLiteral("&tt=") + tt + QStringLiteral("&id=") + ValorQR(uuid);
}
