/*
 * Takes an addenda from a typed series and folio to stored rows and a rewritten stamped file.
 * Busca turns the two texts into a DocumentoAddenda, whose table names then fill the placeholders
 * of the statements here, since a table name cannot be a bound parameter. Almacena takes that
 * document and the finished lines, checks them with RevisaLineas, replaces the rows in one
 * transaction and then calls a writer, which gets only the series and folio. Busca, Almacena and
 * ImprimeDocumento catch database errors, while Existe, Uuid and RevisaLineas leave them to their
 * caller.
 */
#include "addenda/MarcoAddenda.h"

#include "cfdi/XmlTimbrado33.h"
#include "cfdi/XmlTimbrado40.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/Reporte.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"
#include "reports/GeneraReporte.h"

namespace {

// The document kinds an addenda form works on: CLAFIEL's TIPO_DOCUMENTO (exact),
// header and detail tables. The table names below come only from this list.
const struct {
  const char* tipo;
  const char* encabezado;
  const char* detalle;
} kTipos[] = {
    {"Facturas", "FACTURAS", "DETFAC"},
    {"NotasCred", "NOTASCRED", "DETNCRED"},
    {"Pagos", "PAGOS", "DETPAGOS"},
    {"Traslados", "TRASLADOS", "DETTRASLADOS"},
};

const QString kSerie = QStringLiteral("SELECT SUCURSAL, SERIE, TIPO_DOCUMENTO FROM CLAFIEL WHERE SERIE = ?");
const QString kTimbrado = QStringLiteral(
    "SELECT COUNT(*) FROM DATOSELECTRONICA D WHERE D.SERIE = ? AND D.FOLIO = ? AND D.UUID IS NOT NULL AND D.UUID <> '' "
    "AND EXISTS (SELECT 1 FROM %1 H WHERE H.SERIE = D.SERIE AND H.FOLIO = D.FOLIO) "
    "AND EXISTS (SELECT 1 FROM %2 L WHERE L.SERIE = D.SERIE AND L.FOLIO = D.FOLIO)");
// Does not look at the detail table, so %1 is its only placeholder. A header whose CANCELADA is
// null fails the test, since null = 0 is not true in SQL.
const QString kTimbradoVigente = QStringLiteral(
    "SELECT COUNT(*) FROM DATOSELECTRONICA D WHERE D.SERIE = ? AND D.FOLIO = ? AND D.UUID IS NOT NULL AND D.UUID <> '' "
    "AND EXISTS (SELECT 1 FROM %1 H WHERE H.SERIE = D.SERIE AND H.FOLIO = D.FOLIO AND H.CANCELADA = 0)");
const QString kUuid = QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
const QString kVersion = QStringLiteral("SELECT VersionCFDI FROM %1 WHERE SERIE = ? AND FOLIO = ?");
// Locks the document's header row for the rest of the transaction.
const QString kBloquea = QStringLiteral("UPDATE %1 SET SERIE = SERIE WHERE SERIE = ? AND FOLIO = ?");
// Binds FOLIO before SERIE, unlike the statements above that take both. NOMBREADDENDA limits the
// delete to one company, so another company's rows for the same document stay.
const QString kBorra = QStringLiteral("DELETE FROM ADDENDA WHERE FOLIO = ? AND SERIE = ? AND NOMBREADDENDA = ?");
const QStringList kColumnas = {"FOLIO", "SERIE", "PARTIDA", "NOMBREADDENDA", "NOMCAMPO", "VALORCAMPO"};

// Prefixes declared on the wrapping element; a line that uses any other prefix has to bring its
// own declaration.
const QString kEspacios = QStringLiteral(
    " xmlns:cfdi=\"http://www.sat.gob.mx/cfd/4\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");

// Why the lines, as they will stand in cfdi:Addenda, are not well-formed XML with
// their prefixes declared; empty when they are. No DTD, network or entity is read.
QString ErrorLineasAddenda(const QStringList& lineas) {
  // Both texts go in through a single arg call, so a "%1" inside a line stays as text instead of
  // being replaced.
  return ErrorXmlBienFormado(QStringLiteral("<cfdi:Addenda%1>%2</cfdi:Addenda>").arg(kEspacios, lineas.join(u'\n')));
}

void Aviso(Sesion& s, const QString& texto) { s.mensajes->Muestra(texto, kTituloAplicacion, Icono::Exclamacion); }

}  // namespace

namespace MarcoAddenda {

bool LeeFolio(Sesion& s, const QString& caja, qint32* folio) {
  if (caja.isEmpty()) {
    s.mensajes->Muestra(QStringLiteral("Ingrese el Folio."), kTituloAplicacion, Icono::Ninguno);
    return false;
  }
  bool ok = false;
  const qint32 f = caja.trimmed().toInt(&ok);
  // A text such as "12a" or "3000000000" fails toInt, the latter because it exceeds 32 bits; " 15
  // " gives 15, and 0 passes. A box with only spaces is not empty for the test above and ends here
  // too.
  if (!ok || f < 0) {
    s.mensajes->Muestra(QStringLiteral("El Folio debe ser un número entero."), kTituloAplicacion, Icono::Ninguno);
    return false;
  }
  *folio = f;
  return true;
}

DocumentoAddenda Busca(Sesion& s, const QString& serieCaja, const QString& folioCaja, ExistenciaAddenda existencia) {
  qint32 folio = 0;
  if (!LeeFolio(s, folioCaja, &folio)) return {};
  Conexion& con = *s.oConexion;
  DocumentoAddenda d;
  try {
    Registros r = con.Consulta(kSerie, {serieCaja});
    if (r.Siguiente()) {
      // A kind outside kTipos leaves sTablaDoc empty, which Encontrado reports as not found. The
      // series is taken from this row and not from the box, so later lookups use the key as the
      // table holds it.
      const QString tipo = r.Texto("TIPO_DOCUMENTO");
      for (const auto& t : kTipos)
        if (tipo == QLatin1String(t.tipo)) {
          d.sTablaDoc = QLatin1String(t.encabezado);
          d.sTablaDetalle = QLatin1String(t.detalle);
          d.sSerieDoc = r.Texto("SERIE");
        }
    }
    d.lFolioDoc = folio;
    // Must come before Existe, which would otherwise build its SQL with an empty table name.
    if (!d.Encontrado()) {
      s.mensajes->Muestra(QStringLiteral("No Existe un Tipo de Documento."), kTituloAplicacion, Icono::Ninguno);
      return {};
    }
    if (!Existe(s, d, existencia)) {
      AvisaNoExiste(s, d);
      return {};
    }
  } catch (const ErrorBD& e) {
    Aviso(s, e.texto);
    return {};
  }
  return d;
}

bool Existe(Sesion& s, const DocumentoAddenda& d, ExistenciaAddenda existencia) {
  Conexion& con = *s.oConexion;
  if (existencia == ExistenciaAddenda::Timbrado)
    return con.Escalar(kTimbrado.arg(d.sTablaDoc, d.sTablaDetalle), {d.sSerieDoc, d.lFolioDoc}).toInt() > 0;
  if (existencia == ExistenciaAddenda::TimbradoVigente)
    return con.Escalar(kTimbradoVigente.arg(d.sTablaDoc), {d.sSerieDoc, d.lFolioDoc}).toInt() > 0;
  return true;
}

void AvisaNoExiste(Sesion& s, const DocumentoAddenda& d) {
  s.mensajes->Muestra(QStringLiteral("No Existe un Documento con Serie ") + d.sSerieDoc + QStringLiteral(" y con Folio ") +
                          QString::number(d.lFolioDoc) + u'.',
                      kTituloAplicacion, Icono::Ninguno);
}

QString Uuid(Sesion& s, const DocumentoAddenda& d) {
  return s.oConexion->Escalar(kUuid, {d.sSerieDoc, d.lFolioDoc}).toString().trimmed();
}

bool RevisaLineas(Sesion& s, const QString& nombreAddenda, const QStringList& lineas) {
  // A width of zero or less turns the length check off. Sizes count UTF-16 units, so a character
  // outside the basic plane counts as two.
  const int ancho = s.oConexion->Columna(QStringLiteral("ADDENDA"), QStringLiteral("VALORCAMPO")).longitud;
  for (int i = 0; i < lineas.size(); ++i)
    if (ancho > 0 && lineas[i].size() > ancho) {
      Aviso(s, QStringLiteral("La línea %1 de la addenda tiene %2 caracteres y no caben más de %3; "
                              "no se guardó nada.")
                   .arg(i + 1)
                   .arg(lineas[i].size())
                   .arg(ancho));
      return false;
    }
  // The lines are tested joined because an element may open in one line and close in another; no
  // single line has to be well-formed.
  if (const QString e = ErrorLineasAddenda(lineas); !e.isEmpty()) {
    Aviso(s, QStringLiteral("La addenda %1 no es XML bien formado (%2); no se guardó nada.").arg(nombreAddenda, e));
    return false;
  }
  return true;
}

bool Almacena(Sesion& s, const DocumentoAddenda& d, const QString& nombreAddenda, const QStringList& lineas,
              const std::function<void()>& trasBorrar) {
  Conexion& con = *s.oConexion;
  // Each version's stamped file has its own writer: 4.0, or 3.3, which also
  // writes the documents saved before the 4.0 columns, that carry no version.
  bool version33 = false;
  try {
    const QVariant version = con.Escalar(kVersion.arg(d.sTablaDoc), {d.sSerieDoc, d.lFolioDoc});
    const QString v = version.isNull() ? QString() : version.toString().trimmed();
    version33 = v.isEmpty() || v == QLatin1String("3.3");
    if (!version33 && v != QLatin1String("4.0")) {
      Aviso(s, QStringLiteral("Aún no es Posible Regenerar Documentos Versión ") + v);
      return false;
    }
    if (!RevisaLineas(s, nombreAddenda, lineas)) return false;
    Transaccion t(con);
    // Taken before the delete so that two stores of one document run one after the other;
    // otherwise their deletes and inserts could mix and leave both sets of rows.
    con.Ejecuta(kBloquea.arg(d.sTablaDoc), {d.sSerieDoc, d.lFolioDoc});
    con.Ejecuta(kBorra, {d.lFolioDoc, d.sSerieDoc, nombreAddenda});
    if (trasBorrar) trasBorrar();
    // Three lines get PARTIDA 1, 2 and 3. An empty list also passes RevisaLineas, so it just
    // removes the company's rows.
    int partida = 0;
    for (const QString& l : lineas)
      con.Inserta(QStringLiteral("ADDENDA"), kColumnas, {d.lFolioDoc, d.sSerieDoc, ++partida, nombreAddenda, QString(), l});
    t.Confirma();
  } catch (const ErrorBD& e) {
    Aviso(s, e.texto);
    return false;
  }
  // Runs after the commit, so false from here on means that the rows are already stored and only
  // the file was not written.
  const bool pago = d.sTablaDoc == QLatin1String("PAGOS");
  const ResultadoXML r = version33 ? (pago ? GeneraXMLTimbradoPago33(s, d.sSerieDoc, d.lFolioDoc)
                                          : GeneraXMLTimbrado33(s, d.sSerieDoc, d.lFolioDoc))
                                   : (pago ? GeneraXMLTimbradoPago40(s, d.sSerieDoc, d.lFolioDoc)
                                           : GeneraXMLTimbrado40(s, d.sSerieDoc, d.lFolioDoc));
  if (r.escrito) return true;
  // The writer tells the user itself about a stamped document it could not write.
  if (!r.timbrado) Aviso(s, r.error);
  return false;
}

// A kind added to kTipos needs a branch here as well; a table that matches none prints nothing and
// still gives true.
bool ImprimeDocumento(Sesion& s, const DocumentoAddenda& d) {
  const QString version = QStringLiteral("4.0");
  try {
    const QString sql = ArmaConsultaReporte40(*s.oConexion, d.sSerieDoc, d.lFolioDoc, d.sTablaDoc, d.sTablaDetalle).sql;
    if (d.sTablaDoc == QLatin1String("FACTURAS"))
      GeneraReporteFactura(s, sql, version, d.sSerieDoc, d.lFolioDoc, 1, 0, 1, 1, false, false);
    else if (d.sTablaDoc == QLatin1String("NOTASCRED"))
      GeneraReporteNota(s, sql, version, d.sSerieDoc, d.lFolioDoc, 1, 1, 0, 1, false, false);
    else if (d.sTablaDoc == QLatin1String("TRASLADOS"))
      GeneraReporteTraslado(s, sql, version, d.sSerieDoc, d.lFolioDoc, 1, 0, 1, 1, false, false);
    else if (d.sTablaDoc == QLatin1String("PAGOS"))
      GeneraReportePago(s, sql, version, d.sSerieDoc, d.lFolioDoc, 1, 0, 1, false, false);
    return true;
  } catch (const ErrorBD& e) {
    Aviso(s, e.texto);
  } catch (const ErrorReporte& e) {
    Aviso(s, e.texto);
  }
  return false;
}

}  // namespace MarcoAddenda
