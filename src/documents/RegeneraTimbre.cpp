#include "documents/RegeneraTimbre.h"

#include <QRegularExpression>

#include "cfdi/Cfdi32.h"
#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/ImagenQRTimbre.h"
#include "pac/TimbradoAteb.h"
#include "pac/TimbradoDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/qr/ImagenQR.h"
#include "platform/sesion/Sesion.h"

namespace {

const QString kErrorDatosTimbre = QStringLiteral("Error al obtener los datos del timbre");
const QString kErrorImagen = QStringLiteral("Error al generar imagen CBB");
const QString kErrorCodificador = QStringLiteral("No se pudo iniciar el codificador de la imagen QR");

// Attribute names of UUID, FechaTimbrado, SelloCFD, NoCertificadoSAT and SelloSAT
// in each layout, plus the names that must be present without being stored.
struct NombresTimbre {
  const char* valores[5];
  const char* marca;
};
const NombresTimbre& Nombres(VersionTimbre v) {
  static const NombresTimbre v10{{"UUID", "FechaTimbrado", "selloCFD", "noCertificadoSAT", "selloSAT"}, nullptr};
  static const NombresTimbre v11{{"UUID", "FechaTimbrado", "SelloCFD", "NoCertificadoSAT", "SelloSAT"},
                                 "RfcProvCertif"};
  return v == VersionTimbre::V10 ? v10 : v11;
}

// Branch series columns and the header table each names, in the order they are compared.
const std::pair<const char*, const char*> kSeriesSucursal[] = {{"SERIEFACTURA", "FACTURAS"},
                                                               {"SERIENOTACREDITO", "NOTASCRED"},
                                                               {"SERIENOTACARGO", "NOTASCARGO"},
                                                               {"SERIENOTADESCUENTO", "NOTASDESC"},
                                                               {"SERIEPAGO", "PAGOS"}};

QString SinBlancos(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

QString Documento(const QString& serie, int folio) { return serie + QString::number(folio); }

// The text of a PAC's error reply, for the log of the failure.
QString TextoRespuestaError(const QString& timbre, const QString& serie, int folio) {
  const QString cuerpo = QStringLiteral("\r\nDocumento: ") + Documento(serie, folio) + DescripcionesAteb(timbre);
  const QString texto = QStringLiteral("Problema: ") + cuerpo;
  if (texto.contains(QLatin1String("El documento ya fue timbrado."))) return QStringLiteral("ProblemaRec: ") + cuerpo;
  return texto;
}

}  // namespace

std::optional<ValoresTimbre> LeeTimbre(const QString& timbre, VersionTimbre version) {
  const NombresTimbre& n = Nombres(version);
  QString v[5];
  for (int i = 0; i < 5; ++i) {
    v[i] = AtributoDeTexto(timbre, QString::fromLatin1(n.valores[i])).trimmed();
    if (v[i].isEmpty()) return std::nullopt;
  }
  if (n.marca && AtributoDeTexto(timbre, QString::fromLatin1(n.marca)).trimmed().isEmpty()) return std::nullopt;
  return ValoresTimbre{v[0], v[1], v[2], v[3], v[4]};
}

bool EscribeTimbre(Sesion& s, const QString& timbre, VersionTimbre version, const QString& serie, int folio) {
  const auto t = LeeTimbre(timbre, version);
  if (!t) {
    s.sErrorPAC = kErrorDatosTimbre;
    return false;
  }
  Conexion& con = *s.oConexion;
  try {
    // The read is closed before the write: an open read would keep SQLite from
    // waiting for another workstation's write lock.
    QString uuidGuardado, selloGuardado;
    {
      Registros f = con.Consulta("SELECT UUID, SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio});
      if (!f.Siguiente()) {
        s.sErrorPAC = kErrorDatosTimbre;
        return false;
      }
      uuidGuardado = f.Texto("UUID").trimmed();
      selloGuardado = f.Texto("SELLO");
    }
    if (!uuidGuardado.isEmpty() && uuidGuardado.compare(t->uuid, Qt::CaseInsensitive) != 0) {
      s.sErrorPAC = QStringLiteral("El timbre no corresponde al documento %1: el documento ya está timbrado con el "
                                   "UUID %2 y el timbre trae el UUID %3")
                        .arg(Documento(serie, folio), uuidGuardado, t->uuid);
      return false;
    }
    if (SinBlancos(selloGuardado) != SinBlancos(t->selloCFD)) {
      s.sErrorPAC = QStringLiteral("El timbre no corresponde al documento %1: el sello del timbre no es el sello "
                                   "guardado del documento")
                        .arg(Documento(serie, folio));
      return false;
    }
    // A stamp the PAC gave: another workstation holding the database delays its
    // storing, never drops it.
    bool guardado = false;
    con.EnTransaccionReintentada([&] {
      guardado = con.Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ?, SELLOSAT = ?, CERTIFICADOSAT = ?, "
                             "FECHATIMBRADO = ?, UUID = ? WHERE SERIE = ? AND FOLIO = ?",
                             {timbre, t->selloSAT, t->certificadoSAT, t->fechaTimbrado, t->uuid, serie, folio}) > 0;
      // The document's first stamp keeps its issuer's lines, as a PAC's stamp does.
      if (guardado && uuidGuardado.isEmpty()) AlmacenPac::GuardaEmisorTimbrado(con, serie, folio);
    });
    if (guardado) return true;
  } catch (const ErrorBD&) {
  }
  s.sErrorPAC = kErrorDatosTimbre;
  return false;
}

QString TablaDeSerieEnSucursal(Sesion& s, const QString& serie, const QString& sucursal, bool conPagos) {
  QString tabla;
  if (serie.isEmpty()) return tabla;
  Registros f = s.oConexion->Consulta("SELECT * FROM SUCURSALES WHERE SUCURSAL = ?", {sucursal});
  while (f.Siguiente())
    for (const auto& [columna, encabezado] : kSeriesSucursal)
      if ((conPagos || QLatin1String(encabezado) != QLatin1String("PAGOS")) &&
          f.Texto(QString::fromLatin1(columna)) == serie)
        tabla = QString::fromLatin1(encabezado);
  return tabla;
}

namespace {
// The QR data of the document in the header table of its series; nullopt when
// the series is none of the branch's or the document is missing.
std::optional<AlmacenPac::DatosQR> DatosQR(Sesion& s, const QString& serie, int folio, const QString& sucursal,
                                           bool conPagos) {
  try {
    const QString tabla = TablaDeSerieEnSucursal(s, serie, sucursal, conPagos);
    if (!tabla.isEmpty()) return AlmacenPac::DatosQRDocumento(*s.oConexion, tabla, serie, folio);
  } catch (const ErrorBD&) {
  }
  return std::nullopt;
}
}  // namespace

bool RegeneraTimbre(Sesion& s, const QString& timbre, const QString& serie, int folio, const QString& sucursal) {
  if (timbre.contains(QLatin1String("Error"))) {
    static const QString kInicio = QStringLiteral("<DescripcionError>");
    const qsizetype inicio = timbre.indexOf(kInicio);
    const qsizetype fin = timbre.indexOf(QLatin1String("</DescripcionError>"));
    s.sErrorPAC = QStringLiteral("Problema: ") +
                  (inicio >= 0 && fin > inicio ? timbre.mid(inicio + kInicio.size(), fin - inicio - kInicio.size())
                                               : QStringLiteral("el texto del timbre es una respuesta de error del PAC"));
    return false;
  }
  if (!EscribeTimbre(s, timbre, VersionTimbre::V10, serie, folio)) return false;
  const auto q = DatosQR(s, serie, folio, sucursal, false);
  if (!q) {
    s.sErrorPAC = QStringLiteral("No se encontró el documento %1%2 en la serie de la sucursal %3 para generar su "
                                 "imagen QR")
                      .arg(serie)
                      .arg(folio)
                      .arg(sucursal);
    return false;
  }
  const QString textoQR = TextoQR(ClaseQR::Cfdi32, ValoresQR{q->uuid, q->emisor, q->receptor, q->sello, q->total});
  if (!GeneraCBB(s, textoQR, serie, QString::number(folio))) {
    s.sErrorPAC = QStringLiteral("No se pudo generar la imagen QR del documento (%1)").arg(s.sErrorPAC);
    return false;
  }
  // A 1.0 stamp belongs to a 3.0 or 3.2 document: a credit note's stamped file is
  // rewritten by its own writer; the system writes no other kind of that age.
  QString tabla;
  try {
    tabla = TablaDeSerieEnSucursal(s, serie, sucursal, false);
  } catch (const ErrorBD&) {
  }
  if (tabla != QLatin1String("NOTASCRED")) return true;
  const ResultadoXML r = GeneraXMLTimbrado32(s, serie, folio);
  if (r.escrito) return true;
  s.sErrorPAC = QStringLiteral("No se reescribió el XML timbrado de la nota %1%2: %3").arg(serie).arg(folio).arg(r.error);
  return false;
}

bool ActualizaTimbreCBB(Sesion& s, const QString& timbre, const QString& serie, int folio, const QString& sucursal) {
  if (timbre.contains(QLatin1String("Error"))) {
    s.sErrorPAC = TextoRespuestaError(timbre, serie, folio);
    return false;
  }
  if (!EscribeTimbre(s, timbre, VersionTimbre::V11, serie, folio)) return false;

  const auto q = DatosQR(s, serie, folio, sucursal, true);
  if (!q) return false;
  const QString texto = TextoQRCFDI(AjustesPac::Valor(s, AjustesPac::kVerificacionSAT), q->uuid, q->emisor,
                                    q->receptor, q->total, q->sello);
  if (GeneraCBB(s, texto, serie, QString::number(folio))) return true;
  s.sErrorPAC = kErrorCodificador;
  return false;
}

bool GeneraCBB(Sesion& s, const QString& textoQR, const QString& serie, const QString& folio) {
  // The text goes to the encoder as single-byte characters.
  const auto imagen = ImagenQR::Genera(textoQR.toLatin1());
  if (!imagen) {
    s.sErrorPAC = QStringLiteral("Encode Error");
    return false;
  }
  const QByteArray bmp = ImagenQR::Bmp(*imagen);
  if (bmp.isEmpty()) {
    s.sErrorPAC = QStringLiteral("save file  Error");
    return false;
  }
  return GuardaCBBPAC(s, serie, folio, bmp);
}

bool GuardaCBBPAC(Sesion& s, const QString& serie, const QString& folio, const QByteArray& imagen) {
  bool numero = false;
  const int f = folio.trimmed().toInt(&numero);
  bool ok = false;
  if (numero) {
    try {
      if (imagen.isEmpty())
        ok = s.oConexion->Consulta("SELECT FOLIO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, f})
                 .Siguiente();
      else
        ok = AlmacenPac::GuardaImagenCBB(*s.oConexion, serie, f, imagen);
    } catch (const ErrorBD&) {
    }
  }
  if (!ok) s.sErrorPAC = kErrorImagen;
  return ok;
}
