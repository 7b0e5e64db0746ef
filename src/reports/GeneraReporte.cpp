#include "reports/GeneraReporte.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include "cfdi/EstadoDocumento.h"
#include "cfdi/cartaporte/CartaPorte31.h"
#include "platform/db/Conexion.h"
#include "platform/db/LecturaFilas.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Formato.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "reports/ArCartaPorte.h"
#include "reports/ArClientes.h"
#include "reports/ArFactura.h"
#include "reports/ArPago.h"
#include "reports/CatalogosPDF.h"
#include "reports/CierreComplemento.h"
#include "reports/ConsultasReporte.h"
#include "reports/EmisorTimbrado.h"
#include "reports/ImportesTraslado.h"
#include "shell/ImporteLetra.h"

namespace {

[[noreturn]] void Falla(const QString& texto) { throw ErrorReporte{texto}; }

// The issuer's printed lines, from the company row as of the document (EmpresaDelDocumento).
struct LineasEmisor {
  QString nombre, denominacion, direccion, ciudad, rfc, logotipo, rfcEmisor;
  QString facAtrAdquirente;  // shown in the header of a 4.0 layout
};

// The stored currency as its SAT key, for the amount in words: a key or a
// catalog description ("Peso Mexicano", "Euro") found in CAT_MONEDA gives the
// catalog's key; any other value stays as stored, trimmed and in capitals.
struct MonedaLetra {
  QString guardada;
  QString clave;  // set by LeeEmisor
};

// The company row's columns as the issuer's lines read them (EMISOR_<column>).
constexpr const char* kColumnasEmpresa[] = {"EMPRESA", "DENOMINACION", "DIRECCION", "LOGOTIPO", "COLONIA", "CIUDAD", "ESTADO",
                                            "DELEGACION", "RFC", "CP", "LADA", "TELEFONO", "FacAtrAdquirente"};

// The company row of the document's series and folio as a derived table V of
// one row at most (HAY_EMPRESA 1).
OrigenEmisor TablaEmpresa(Conexion& con, const QString& serie, qint32 folio) {
  QStringList columnas{QStringLiteral("1 AS HAY_EMPRESA")};
  for (const char* c : kColumnasEmpresa) columnas << QStringLiteral("%1 AS EMISOR_%1").arg(QLatin1String(c));
  OrigenEmisor e = EmpresaDelDocumento(con, serie, folio);
  e.sql = QStringLiteral("(SELECT %1 FROM %2 E) V").arg(columnas.join(QStringLiteral(", ")), e.sql);
  return e;
}

// The catalog key of a currency: its key or a catalog description ("Peso
// Mexicano", "Euro") found in CAT_MONEDA, from `guardada` (an SQL expression
// or "?"), as MONEDA_CATALOGO.
QString ColumnaMonedaCatalogo(Conexion& con, const QString& guardada) {
  return QStringLiteral("(SELECT MIN(C_MONEDA) FROM CAT_MONEDA WHERE C_MONEDA = %1 OR %2 = %3) AS MONEDA_CATALOGO")
      .arg(guardada == QLatin1String("?") ? guardada : QStringLiteral("UPPER(%1)").arg(guardada),
           con.Pliega(QStringLiteral("DESCRIPCION")), con.Pliega(guardada));
}

// The issuer's lines from a row that holds the company's columns (HAY_EMPRESA,
// EMISOR_*) and the branch's (SUCURSAL_HALLADA, SUCURSAL_CIUDAD, SUCURSAL_ESTADO):
// no company row fails first, then a branch that does not exist. `ciudad` is the
// branch's "CIUDAD, ESTADO".
LineasEmisor LineasEmisorDe(const Registros& v, const QString& sucursal, QString& ciudad) {
  if (v.EsNulo(QStringLiteral("HAY_EMPRESA"))) Falla(QStringLiteral("No están capturados los datos de la empresa."));
  if (v.EsNulo(QStringLiteral("SUCURSAL_HALLADA"))) Falla(QStringLiteral("No existe la sucursal %1 del documento.").arg(sucursal));
  ciudad = JuntaPartes({v.Texto(QStringLiteral("SUCURSAL_CIUDAD")), v.Texto(QStringLiteral("SUCURSAL_ESTADO"))}, QStringLiteral(", "));
  auto t = [&](const char* c) { return v.Texto(QStringLiteral("EMISOR_") + QLatin1String(c)); };
  LineasEmisor e;
  e.nombre = t("EMPRESA");
  e.denominacion = t("DENOMINACION") == e.nombre ? QString() : t("DENOMINACION");
  e.direccion = LineaDireccionEmisor(t("DIRECCION"), t("COLONIA"));
  const bool delegacion = !t("DELEGACION").isEmpty() && t("DELEGACION") != t("CIUDAD");
  e.ciudad = JuntaPartes({JuntaPartes({t("CIUDAD"), t("ESTADO")}, QStringLiteral(",")),
                          delegacion ? QStringLiteral("MPO. / ALCALD. ") + t("DELEGACION") : QString()},
                         QStringLiteral(" "));
  e.rfcEmisor = t("RFC");
  e.rfc = LineaRfcEmisor(e.rfcEmisor.left(13), t("CP"), t("LADA"), t("TELEFONO"));
  e.logotipo = t("LOGOTIPO");
  e.facAtrAdquirente = t("FacAtrAdquirente");
  return e;
}

// The branch whose SUCURSAL as text is `sucursal` (an SQL expression or "?"),
// among the branches of the document's series and folio, as a derived table S
// joined to the statement's rows: SUCURSAL_HALLADA, SUCURSAL_CIUDAD and
// SUCURSAL_ESTADO, NULL when there is none.
OrigenEmisor UnionSucursal(Conexion& con, const QString& serie, qint32 folio, const QString& sucursal) {
  OrigenEmisor s = SucursalesDelDocumento(con, serie, folio);
  s.sql = QStringLiteral(" LEFT JOIN (SELECT SUCURSAL AS SUCURSAL_HALLADA, CIUDAD AS SUCURSAL_CIUDAD, ESTADO AS SUCURSAL_ESTADO "
                         "FROM %2 B) S ON CAST(S.SUCURSAL_HALLADA AS VARCHAR(50)) = %1")
              .arg(sucursal, s.sql);
  return s;
}

// The company row and the document's branch (SUCURSAL as text) as of the
// document's series and folio in one statement, with the catalog key of `moneda`
// when it is given. See LineasEmisorDe.
LineasEmisor LeeEmisor(Conexion& con, const QString& serie, qint32 folio, const QString& sucursal, QString& ciudad,
                       MonedaLetra* moneda = nullptr) {
  QString columnaMoneda;
  QVariantList parametros;
  if (moneda) {
    moneda->clave = moneda->guardada.trimmed().toUpper();
    if (!moneda->clave.isEmpty() && con.ExisteTabla(QStringLiteral("CAT_MONEDA"))) {
      columnaMoneda = QStringLiteral(", ") + ColumnaMonedaCatalogo(con, QStringLiteral("?"));
      parametros << moneda->clave << moneda->guardada.trimmed();
    }
  }
  const OrigenEmisor empresa = TablaEmpresa(con, serie, folio), sucursales = UnionSucursal(con, serie, folio, QStringLiteral("?"));
  Registros v = con.Consulta(QStringLiteral("SELECT V.*, S.*%1 FROM (SELECT 1 AS UNO) U LEFT JOIN %2 ON 1 = 1%3 LIMIT 1")
                                 .arg(columnaMoneda, empresa.sql, sucursales.sql),
                             parametros + empresa.parametros + sucursales.parametros + QVariantList{sucursal});
  v.Siguiente();
  if (!columnaMoneda.isEmpty() && !v.EsNulo(QStringLiteral("HAY_EMPRESA"))) {
    const QString clave = v.Texto(QStringLiteral("MONEDA_CATALOGO"));
    if (!clave.isEmpty()) moneda->clave = clave.trimmed().toUpper();
  }
  return LineasEmisorDe(v, sucursal, ciudad);
}

// Columns and joins that the statement reading a document's header from `F`
// takes besides its own, so that printing waits for fewer statements.
struct ParteEncabezado {
  QString columnas, uniones;
  bool monedaCatalogo = false;  // the statement looks the currency up (CAT_MONEDA exists)
  QVariantList parametros;      // those of `uniones`
};

// The company row, the branch and the currency's catalog key, from the header's
// SUCURSAL and MONEDA. The currency is looked up by the header's value trimmed
// of spaces and in capitals (MONEDA_BUSCADA and MONEDA_RECORTADA say which);
// EmisorDeEncabezado reads them.
ParteEncabezado ColumnasEmisor(Conexion& con, const QString& serie, qint32 folio) {
  // Branch codes are text in some document tables and numbers in others.
  const OrigenEmisor empresa = TablaEmpresa(con, serie, folio),
                     sucursal = UnionSucursal(con, serie, folio, QStringLiteral("COALESCE(CAST(F.SUCURSAL AS VARCHAR(50)), '')"));
  ParteEncabezado r{QStringLiteral(", V.*, S.*"), QStringLiteral(" LEFT JOIN %1 ON 1 = 1").arg(empresa.sql) + sucursal.sql,
                    con.ExisteTabla(QStringLiteral("CAT_MONEDA")), empresa.parametros + sucursal.parametros};
  if (r.monedaCatalogo)
    r.columnas += QStringLiteral(", UPPER(TRIM(F.MONEDA)) AS MONEDA_BUSCADA, TRIM(F.MONEDA) AS MONEDA_RECORTADA, ") +
                  ColumnaMonedaCatalogo(con, QStringLiteral("TRIM(F.MONEDA)"));
  return r;
}

// The issuer's lines of a header row read with ColumnasEmisor, and the key of
// `moneda` (the header's MONEDA): the key found with the header when it was
// looked up by the same text as LeeEmisor looks it up, or else looked up again.
LineasEmisor EmisorDeEncabezado(Conexion& con, const QString& serie, qint32 folio, const Registros& f, const ParteEncabezado& leido,
                                QString& ciudad, MonedaLetra& moneda) {
  const QString sucursal = f.Texto(QStringLiteral("SUCURSAL"));
  moneda.clave = moneda.guardada.trimmed().toUpper();
  const bool busca = leido.monedaCatalogo && !moneda.clave.isEmpty();
  if (busca && (f.Texto(QStringLiteral("MONEDA_BUSCADA")) != moneda.clave ||
                f.Texto(QStringLiteral("MONEDA_RECORTADA")) != moneda.guardada.trimmed()))
    return LeeEmisor(con, serie, folio, sucursal, ciudad, &moneda);
  const LineasEmisor e = LineasEmisorDe(f, sucursal, ciudad);
  const QString clave = busca ? f.Texto(QStringLiteral("MONEDA_CATALOGO")) : QString();
  if (!clave.isEmpty()) moneda.clave = clave.trimmed().toUpper();
  return e;
}

// The branch at the place of issue of a 4.0 header read from `F` (its
// LUGAREXPEDICION trimmed of spaces, LUGAR_CP), among the branches as of the
// document, and the global invoice's period, as columns and joins of the
// header's statement; LugarDeEncabezado gives them to the layout as its report
// header reads them itself.
ParteEncabezado ColumnasLugar(Conexion& con, const QString& serie, qint32 folio) {
  const OrigenEmisor sucursales = SucursalesDelDocumento(con, serie, folio);
  return {QStringLiteral(", TRIM(F.LUGAREXPEDICION) AS LUGAR_CP, SL.*, G.*"),
          QStringLiteral(" LEFT JOIN (SELECT CP AS LUGAR_CODIGO, CIUDAD AS LUGAR_CIUDAD, ESTADO AS LUGAR_ESTADO, DESCRIPCION AS "
                         "LUGAR_DESCRIPCION, 1 AS LUGAR_HAY FROM %1 B) SL ON SL.LUGAR_CODIGO = TRIM(F.LUGAREXPEDICION) "
                         "LEFT JOIN (SELECT SERIE AS GLOBAL_SERIE, FOLIO AS GLOBAL_FOLIO, PERIODICIDAD AS GLOBAL_PERIODICIDAD, "
                         "MESES AS GLOBAL_MESES, AÑO AS GLOBAL_ANIO, 1 AS GLOBAL_HAY FROM INFORMACIONGLOBAL) G "
                         "ON G.GLOBAL_SERIE = F.SERIE AND G.GLOBAL_FOLIO = F.FOLIO")
              .arg(sucursales.sql),
          false,
          sucursales.parametros};
}

ArFactura::LugarLeido LugarDeEncabezado(const Registros& f) {
  const char* const columnas[][2] = {{"CIUDAD", "LUGAR_CIUDAD"},       {"ESTADO", "LUGAR_ESTADO"},
                                     {"DESCRIPCION", "LUGAR_DESCRIPCION"}, {"HAY_SUCURSAL", "LUGAR_HAY"},
                                     {"PERIODICIDAD", "GLOBAL_PERIODICIDAD"}, {"MESES", "GLOBAL_MESES"},
                                     {"AÑO", "GLOBAL_ANIO"},              {"HAY_GLOBAL", "GLOBAL_HAY"}};
  ArFactura::LugarLeido l{f.Texto(QStringLiteral("LUGAR_CP")), {}};
  QVariantList fila;
  for (const auto& [nombre, leida] : columnas) {
    l.fila.columnas << QString::fromUtf8(nombre);
    fila << f.Valor(QLatin1String(leida));
  }
  l.fila.filas.push_back(fila);
  return l;
}

// The tax sums of a header read with them (SUMA_*), from its current row on:
// each sum once, in the order read (the header's rows repeat them for each
// branch at its place of issue and each global period row it matches). Moves
// the header past its last row.
std::vector<ArFactura::FilaSumaImpuesto> SumasDeEncabezado(Registros& f) {
  std::vector<ArFactura::FilaSumaImpuesto> filas;
  QSet<QString> vistas;
  do {
    if (f.EsNulo(QStringLiteral("SUMA_CLASE"))) continue;
    ArFactura::FilaSumaImpuesto s = ArFactura::FilaSumaDe(f, QStringLiteral("SUMA_"));
    const QString clave = s.clase + QChar(0x1f) + s.impuesto + QChar(0x1f) + (s.sinTipoFactor ? QStringLiteral("-") : QStringLiteral("+") + s.tipoFactor);
    if (vistas.contains(clave)) continue;
    vistas.insert(clave);
    filas.push_back(std::move(s));
  } while (f.Siguiente());
  return filas;
}

[[noreturn]] void FallaSerieSinAlta(const QString& serie) {
  Falla(QStringLiteral("La serie %1 no está dada de alta.").arg(serie));
}

QString RutaSalida(Sesion& s, const QString& serie) {
  if (!s.sRutaRegeneracion.isEmpty()) return s.sRutaRegeneracion;
  Registros r = s.oConexion->Consulta(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ?"), {ConsultasReporte::Serie(serie.trimmed())});
  if (!r.Siguiente()) FallaSerieSinAlta(serie);
  return r.Texto(QStringLiteral("RUTA"));
}

// A document without its total cannot print its amounts nor the amount in words.
void FallaSinTotal(const Registros& encabezado, const QString& serie, qint32 folio) {
  if (encabezado.EsNulo(QStringLiteral("TOTAL")))
    Falla(QStringLiteral("El documento %1 %2 no tiene total: no se puede imprimir.").arg(serie).arg(folio));
}

// The amount in words of the currencies that have a word; "" for the others.
QString ImporteEnLetra(const Decimal& total, const MonedaLetra& moneda) {
  static const std::pair<const char*, const char*> palabras[] = {{"MXN", "PESOS"}, {"USD", "DOLARES"}, {"EUR", "EUROS"}};
  for (const auto& [clave, palabra] : palabras)
    if (moneda.clave == QLatin1String(clave)) return ConvierteImporteALetra(total, QLatin1String(palabra));
  return {};
}

// The promissory note: its rate and period (TasaYPlazoDelPagare), dates from the
// issue date and the days of term (none counts as 0: due on the issue date).
std::vector<std::pair<QString, QString>> TextosPagare(const QString& pagare, const QDate& fecha, qint64 plazo, const Decimal& importe) {
  const TasaYPlazoPagare tp = TasaYPlazoDelPagare(pagare);
  const QLocale es(QLocale::Spanish, QLocale::Mexico);
  const QString monto = FormatoMascara(importe, QStringLiteral("$ ###,##0.00"));
  return {{"LBLPORINT", tp.tasa},
          {"LBLPPLAZO", tp.plazo},
          {"ANIPAGA", QString::number(fecha.year())},
          {"FECHAPAGA", fecha.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + es.toString(fecha, QStringLiteral("MMM"))},
          {"DIAPAGARE", fecha.addDays(plazo).toString(QStringLiteral("dd/MM/yyyy"))},
          {"IMPAGARE", monto},
          {"IMPPAGARE", monto}};
}

// Controls of the promissory note hidden when there is none.
const char* const kPagare[] = {"ANIPAGA", "DIAPAGARE", "FECHAPAGA", "IMPPAGARE", "LBLPPLAZO", "IMPAGARE", "LBLPORINT",
                               "Label46", "Label49", "Label42", "Label43", "Label44", "Label45", "Label47", "Label73",
                               "Label72", "Label48", "Label50", "Label52", "Label53", "Label54", "Label55", "Label56",
                               "Label57", "Label58", "Label59", "Shape4", "Shape5", "Line3", "Line4", "Label60",
                               "Label61", "Label62", "Label51", "Label63"};

// A document's line count and whether other tables hold rows of it, read as
// columns of its header's statement instead of a statement each: LINEAS_DOCUMENTO
// (the rows of `detalle`) and HAY_<table>, NULL when the table has none or does
// not exist; with `ruta`, the series' folder (RUTA_SERIE, and HAY_CLAFIEL when
// the series exists); with `timbre`, the stored stamp (TIMBRADO_DOCUMENTO).
// `parametros` go ahead of the header's own.
struct ConteosDocumento {
  QString columnas;
  QVariantList parametros;
};
ConteosDocumento ConteosDe(Conexion& con, const char* detalle, std::initializer_list<const char*> tablas, const QString& clave,
                           qint32 folio, bool ruta, bool timbre) {
  ConteosDocumento c{QStringLiteral(", (SELECT COUNT(FOLIO) FROM %1 WHERE SERIE = ? AND FOLIO = ?) AS LINEAS_DOCUMENTO")
                         .arg(QLatin1String(detalle)),
                     {clave, folio}};
  for (const char* t : tablas) {
    const QString tabla = QLatin1String(t);
    if (!con.ExisteTabla(tabla)) {
      c.columnas += QStringLiteral(", NULL AS HAY_%1").arg(tabla);
      continue;
    }
    c.columnas += QStringLiteral(", (SELECT 1 FROM %1 WHERE SERIE = ? AND FOLIO = ? LIMIT 1) AS HAY_%1").arg(tabla);
    c.parametros << clave << folio;
  }
  if (ruta) {
    c.columnas += QStringLiteral(", (SELECT RUTA FROM CLAFIEL WHERE SERIE = ? LIMIT 1) AS RUTA_SERIE, "
                                 "(SELECT 1 FROM CLAFIEL WHERE SERIE = ? LIMIT 1) AS HAY_CLAFIEL");
    c.parametros << clave << clave;
  }
  if (timbre) {
    c.columnas += QStringLiteral(", (SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? LIMIT 1) AS TIMBRADO_DOCUMENTO");
    c.parametros << clave << folio;
  }
  return c;
}

bool Hay(const Registros& r, const char* tabla) { return !r.EsNulo(QStringLiteral("HAY_") + QLatin1String(tabla)); }

// The stamp's certification provider (ObtenRfcProvCertif) of a document whose
// header row `f` was read with ConteosDe (`timbre` as given there).
QString RfcDeEncabezado(Conexion& con, const QString& serie, qint32 folio, const Registros& f, bool timbre) {
  return timbre ? RfcProvCertifDe(f.Texto(QStringLiteral("TIMBRADO_DOCUMENTO"))) : ObtenRfcProvCertif(con, serie, folio);
}

// The output folder of a document whose header row `f` was read with ConteosDe
// (`ruta` as given there): RutaSalida's, from that row. A missing document
// (`hay` false) still reports a missing series first, as RutaSalida does.
QString RutaDeEncabezado(Sesion& s, const QString& serie, const Registros& f, bool hay, bool ruta) {
  if (!hay || !ruta) return RutaSalida(s, serie);
  if (!Hay(f, "CLAFIEL")) FallaSerieSinAlta(serie);
  return f.Texto(QStringLiteral("RUTA_SERIE"));
}

// What both launchers set the same way on the layout, in their order.
void ComunALayout(Sesion& s, ArFactura& a, const LineasEmisor& e, const QString& serie, qint32 folio) {
  a.caption = serie + QStringLiteral("  ") + QString::number(folio);
  a.sSerie = serie;
  a.lFolio = folio;
  Control& logo = a.ControlDe(QStringLiteral("Image2"));
  logo.imagen = ImagenDeCarpeta(s, e.logotipo);
  logo.ajuste = AjusteImagen::Estira;
  logo.visible = !logo.imagen.isNull();
  a.ControlDe(QStringLiteral("Label15")).texto = e.nombre;
  a.ControlDe(QStringLiteral("Label16")).texto = e.direccion;
  a.ControlDe(QStringLiteral("Label17")).texto = e.ciudad;
  a.ControlDe(QStringLiteral("Label39")).texto = e.denominacion;
  a.ControlDe(QStringLiteral("Label33")).texto = e.rfc;
  a.facAtrAdquirente = e.facAtrAdquirente;
}

// The layout of a document's version and kind; its query is set by FijaConsulta.
std::shared_ptr<ArFactura> CreaLayout(Sesion& s, const QString& version, const char* encabezado, FormaFactura forma = {}) {
  const bool v33 = version.isEmpty();
  // Transfers print on their own layouts, variants of the invoice design.
  const QString variante = QLatin1String(encabezado) == QLatin1String("TRASLADOS")
                               ? (v33 ? QStringLiteral("ArTraslado33") : QStringLiteral("ArTraslado40"))
                               : QString();
  auto a = std::make_shared<ArFactura>(s, v33 ? ArFactura::Version::V33 : ArFactura::Version::V40, variante, std::move(forma));
  a->tablaEncabezado = QLatin1String(encabezado);
  return a;
}

// The most lines of a document whose rows are sent ahead of its run.
constexpr double kLineasAnticipadas = 50;

// The printout query of the document; `rfcProvCertif` is its stamp's provider (ObtenRfcProvCertif).
// A long document's rows are read in two parts, its header's columns once (ConsultaEncabezadoYLineas);
// a short one's as one statement, which a print may send ahead.
ConsultaReporte FijaConsulta(ArFactura& a, Conexion& con, const QString& version, const QString& serie, qint32 folio,
                             const char* encabezado, const char* detalle, const QString& rfcProvCertif, bool larga) {
  ConsultaReporte q = version.isEmpty()
                          ? ConsultasReporte::Consulta33(con, rfcProvCertif, serie, folio, QLatin1String(encabezado), QLatin1String(detalle))
                          : ArmaConsultaReporte40(con, serie, folio, QLatin1String(encabezado), QLatin1String(detalle), rfcProvCertif);
  if (larga && q.enDosPartes) a.FijaConsulta(con, *q.enDosPartes);
  else a.FijaConsulta(con, q.sql, q.parametros);
  return q;
}

double CuentaLineas(Conexion& con, const char* tabla, const QString& serie, qint32 folio) {
  return con.Escalar(QStringLiteral("SELECT COUNT(FOLIO) FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(tabla)), {ConsultasReporte::Serie(serie.trimmed()), folio})
      .toDouble();
}

// `pdf`: the file a run that is not kept open must write ("" when the layout
// names its file otherwise).
void Muestra(Sesion& s, std::shared_ptr<Reporte> a, bool MustStateOpen, const QString& pdf) {
  static MensajesQt enPantalla;
  Mensajes& mensajes = s.mensajes ? *s.mensajes : enPantalla;
  if (MustStateOpen) {
    MuestraReporte(std::move(a), mensajes);
    return;
  }
  // Issuing writes the PDF and keeps nothing open: no viewer is built for it.
  EjecutaImpresionPdf(*a, pdf);
}
void Muestra(Sesion& s, std::shared_ptr<ArFactura> a) {
  const bool abierto = a->MustStateOpen;
  const QString pdf = RutaPdfDocumento(a->RUTA, a->sSerie, a->lFolio);
  // The file report end writes: drawn page by page as the layout runs.
  if (!abierto) a->EscribePdfAlEjecutar(pdf);
  Muestra(s, std::shared_ptr<Reporte>(std::move(a)), abierto, pdf);
}

}  // namespace

QString RutaPdfImpresion(Sesion& sesion, const QString& serie, qint32 folio) {
  return RutaPdfDocumento(RutaSalida(sesion, ConsultasReporte::Serie(serie)), serie, folio);
}

void EjecutaImpresionPdf(Reporte& a, const QString& pdf) {
  const QDateTime inicio = QDateTime::currentDateTime().addSecs(-2);
  try {
    a.Ejecuta();
  } catch (const ErrorReporte&) {
    throw;
  } catch (const ErrorBD&) {
    throw;
  } catch (const std::exception& e) {
    Falla(QString::fromLocal8Bit(e.what()));
  }
  if (a.NumeroPaginas() == 0) Falla(QStringLiteral("el reporte no generó páginas"));
  if (pdf.isEmpty()) return;
  const QFileInfo escrito(pdf);
  if (!escrito.exists() || escrito.lastModified() < inicio) Falla(QStringLiteral("no se escribió el archivo %1").arg(pdf));
}

namespace {
// The invoice and the transfer launchers: the same values from the document's
// own header and lines tables.
std::shared_ptr<ArFactura> PreparaFacturaOTraslado(Sesion& s, const QString& version, const QString& serieDada, qint32 folio,
                                                   int opcion, int desglose, int addendaPdf, bool IsPreview, bool MustStateOpen,
                                                   bool traslado) {
  Conexion& con = *s.oConexion;
  const QString serie = ConsultasReporte::Serie(serieDada);
  const char* encabezado = traslado ? "TRASLADOS" : "FACTURAS";
  const char* detalle = traslado ? "DETTRASLADOS" : "DETFAC";
  const QString clave = ConsultasReporte::Serie(serie.trimmed());
  // The series' folder and the stamp come with the header (the stamp is read
  // by the series as given, the header by the trimmed one).
  const bool conRuta = s.sRutaRegeneracion.isEmpty(), conTimbre = serie == clave;
  const ConteosDocumento conteos =
      ConteosDe(con, detalle, {"CP2_CartaPorte", "DATOSADUANALES", "IMPLOCALES"}, clave, folio, conRuta, conTimbre);
  const ParteEncabezado emisor = ColumnasEmisor(con, clave, folio);
  // A 4.0 layout's report header takes its place of issue from here too (by the
  // series as given, as the bands read it).
  const bool conLugar = !version.isEmpty() && serie == clave;
  const ParteEncabezado lugar = conLugar ? ColumnasLugar(con, clave, folio) : ParteEncabezado{};
  // And its totals band the tax sums, a row of the header each (SUMA_*); where
  // reads are sent ahead, beside the document's rows instead: there the server
  // reads them while the header is used, and the header waits for less.
  const bool seEnvian = LoteLecturas::SeEnvian(con);
  const bool sumasAparte = conLugar && seEnvian, sumasEnEncabezado = conLugar && !seEnvian;
  const ParteEncabezado sumas =
      sumasEnEncabezado ? ParteEncabezado{QStringLiteral(", T.*"),
                                          QStringLiteral(" LEFT JOIN (SELECT CLASE AS SUMA_CLASE, IMPUESTO AS SUMA_IMPUESTO, TIPOFACTOR AS "
                                                         "SUMA_TIPOFACTOR, IMPORTE AS SUMA_IMPORTE FROM (%1) X) T ON 1 = 1")
                                              .arg(ArFactura::SumasImpuestosSql(true)),
                                          false,
                                          {clave, folio, clave, folio}}
                        : ParteEncabezado{};
  // The header is sent ahead: the server reads it while the layout is made.
  LoteLecturas lecturaEncabezado(
      con, {{QStringLiteral("SELECT CANCELADA, SUCURSAL, COMPLEMENTO, PAGARE, PROMOCION, SERVICIO, CUPON, GARANTIA, "
                            "DIRECCION, NOMBRE, COLONIA, COMP_RELACIONADOS, FECHA, PLAZO, TOTAL, MONEDA, TIPODECOMPROBANTE%2%3%4%5 "
                            "FROM %1 F%6%7%8 WHERE F.SERIE = ? AND F.FOLIO = ?")
                 .arg(QLatin1String(encabezado), conteos.columnas, emisor.columnas, lugar.columnas, sumas.columnas,
                      emisor.uniones, lugar.uniones, sumas.uniones),
             conteos.parametros + emisor.parametros + lugar.parametros + sumas.parametros + QVariantList{clave, folio}}});
  // A 3.3 invoice prints on the layout of the customer set the installation names, when it has one.
  auto a = CreaLayout(s, version, encabezado, !traslado && version.isEmpty() ? FormaFactura33Cliente(s) : FormaFactura{});
  // The catalog texts of the document's keys go with its rows, where reads are sent.
  const std::optional<LoteLecturas::Lectura> catalogos =
      !version.isEmpty() && seEnvian ? LecturaCatalogosDocumento(con, QLatin1String(encabezado), QLatin1String(detalle), serie, folio)
                                     : std::nullopt;
  Registros f = lecturaEncabezado.Lee(0);
  const bool hay = f.Siguiente();
  const QString ruta = RutaDeEncabezado(s, serie, f, hay, conRuta);
  if (!hay)
    Falla((traslado ? QStringLiteral("No existe el traslado %1 %2.") : QStringLiteral("No existe la factura %1 %2.")).arg(serie).arg(folio));
  a->registros = f.Valor(QStringLiteral("LINEAS_DOCUMENTO")).toDouble();
  const bool larga = a->registros > kLineasAnticipadas;
  const ConsultaReporte consulta =
      FijaConsulta(*a, con, version, serie, folio, encabezado, detalle, RfcDeEncabezado(con, serie, folio, f, conTimbre), larga);
  // A short document's rows and line taxes are sent ahead too; a long one's
  // are read as they come, never held whole.
  std::vector<LoteLecturas::Lectura> lecturas;
  if (!larga) {
    lecturas.push_back({consulta.sql, consulta.parametros});
    if (!traslado) lecturas.push_back({ArFactura::kImpuestosLinea, {folio, serie}});
  }
  if (sumasAparte) {
    a->lecturaSumas = LoteLecturas::Lectura{ArFactura::SumasImpuestosSql(true), {serie, folio, serie, folio}};
    lecturas.push_back(*a->lecturaSumas);
  }
  // The catalog texts last, so that their failure leaves the others read.
  if (!larga && catalogos) {
    a->lecturaCatalogos = catalogos;
    lecturas.push_back(*catalogos);
  }
  // The Carta Porte block's reads after them: a table that an older database
  // lacks fails only these. Its row is read by the kind of document the
  // printout names: a transfer's, an income or expense invoice's on 4.0.
  if (!larga && seEnvian && Hay(f, "CP2_CartaPorte") && LlevaCartaPorte(f.Texto(QStringLiteral("COMPLEMENTO")))) {
    const QString tipo = f.Texto(QStringLiteral("TIPODECOMPROBANTE"));
    const bool conTipo = traslado || (!version.isEmpty() && (tipo == QLatin1String("I") || tipo == QLatin1String("E")));
    for (LoteLecturas::Lectura& l : LecturasCartaPorte(serie, folio, conTipo ? tipo : QString())) lecturas.push_back(std::move(l));
  }
  if (!lecturas.empty()) a->Anticipa(con, std::make_unique<LoteLecturas>(con, std::move(lecturas)));
  a->VCartaPorte = Hay(f, "CP2_CartaPorte") ? 1 : 0;
  auto t = [&](const char* c) { return f.Texto(QLatin1String(c)); };
  FallaSinTotal(f, serie, folio);
  const bool cancelada = EstaCancelada(f);
  // A transfer promises no payment: it prints no note, whatever its row kept.
  const QString pagare = EsTraslado(QLatin1String(encabezado), t("TIPODECOMPROBANTE")) ? QString() : t("PAGARE");
  const QString garantia = t("GARANTIA"), cupon = t("CUPON"), servicio = t("SERVICIO"), promocion = t("PROMOCION");
  a->DAduanales = Hay(f, "DATOSADUANALES") ? 1 : 0;
  // The bands take the currency read here (their own read is by the same series only when it has no surrounding blanks).
  if (serie == clave) a->monedaLeida = ArFactura::MonedaLeida{QLatin1String(encabezado), t("MONEDA")};
  if (serie == clave) a->hayImpuestosLocales = Hay(f, "IMPLOCALES");
  if (conLugar) a->lugarLeido = LugarDeEncabezado(f);
  QString ciudad;
  MonedaLetra moneda{t("MONEDA"), {}};
  const LineasEmisor e = EmisorDeEncabezado(con, clave, folio, f, emisor, ciudad, moneda);

  ComunALayout(s, *a, e, serie, folio);
  // A transfer's amount in words is that of its XML's Total, 0.
  const QString letraTotal = ImporteEnLetra(f.DecimalDe(QStringLiteral("TOTAL")), moneda);
  a->ControlDe(QStringLiteral("lblLetra")).texto = traslado ? ImporteEnLetra(Decimal(), moneda) : letraTotal;
  a->DRelacionados = static_cast<int>(f.Entero(QStringLiteral("COMP_RELACIONADOS")));
  a->Complemento = t("COMPLEMENTO");
  a->IsPreview = IsPreview;
  a->MustStateOpen = MustStateOpen;
  a->DESGLOCE = desglose;
  a->INCLUIRADDENDA = addendaPdf;
  a->RUTA = ruta;
  // The watermark is drawn only for a cancelled document.
  if (cancelada) a->marcaAgua = ImagenMarcaAgua(QStringLiteral("CANCELADA"));

  // Promissory note.
  if (!pagare.isEmpty()) {
    auto textos = TextosPagare(pagare, f.FechaHora(QStringLiteral("FECHA")).date(), f.Entero(QStringLiteral("PLAZO")),
                               f.DecimalDe(QStringLiteral("TOTAL")));
    textos.insert(textos.end(), {{"Label46", e.nombre}, {"Label54", t("NOMBRE")}, {"Label43", ciudad}, {"Label73", ciudad},
                                 {"Label55", serie + QStringLiteral("   ") + QString::number(folio)},
                                 {"Label57", t("DIRECCION")}, {"Label59", t("COLONIA")},
                                 // the words of the note's own figure
                                 {"Label49", letraTotal}});
    for (const auto& [c, v] : textos) a->ControlDe(c).texto = v;
    // A layout whose closing texts stand in its report footer has no band of their own.
    if (a->TieneSeccion(QStringLiteral("GroupFooter4"))) a->SeccionDe(QStringLiteral("GroupFooter4")).visible = true;
  } else {
    for (const char* c : kPagare) a->ControlDe(QLatin1String(c)).visible = false;
  }
  // Guarantee, coupon, service and promotion bands. A picture that is not a bare
  // name of the images folder, or cannot be read, leaves its band out.
  struct Opcional {
    const char *banda, *control;
    QString valor;
    bool imagen;
  };
  const Opcional opcionales[] = {{"GroupFooter5", "LBLGARANTIA", garantia, false},
                                 {"GroupFooter6", "IMGCUPON", cupon, true},
                                 {"GroupFooter7", "LBLSERVICIO", servicio, false},
                                 {"GroupFooter8", "ImgPromocion", promocion, true}};
  for (const Opcional& o : opcionales) {
    Control& c = a->ControlDe(QLatin1String(o.control));
    if (o.imagen) c.imagen = o.valor.isEmpty() ? QImage() : ImagenDeCarpeta(s, o.valor);
    else c.texto = o.valor;
    const bool muestra = o.imagen ? !c.imagen.isNull() : !o.valor.isEmpty();
    c.visible = muestra;
    if (!muestra) c.alto = 0;
    if (a->TieneSeccion(QLatin1String(o.banda))) a->SeccionDe(QLatin1String(o.banda)).visible = muestra;
  }
  a->mostrarimg = (!promocion.isEmpty() || !pagare.isEmpty() || !garantia.isEmpty() || !cupon.isEmpty() || !servicio.isEmpty()) ? 1 : 0;
  // The transfer's own type goes to the Carta Porte sub-report.
  if (traslado) a->TipoDeComprobante = t("TIPODECOMPROBANTE");
  else a->TipoDeComprobante.clear();
  a->opcion = opcion;
  if (sumasEnEncabezado) a->sumasLeidas = SumasDeEncabezado(f);
  return a;
}
}  // namespace

std::shared_ptr<ArFactura> PreparaReporteFactura(Sesion& s, const QString& version, const QString& serie, qint32 folio, int opcion,
                                                 int desglose, int addendaPdf, bool IsPreview, bool MustStateOpen) {
  return PreparaFacturaOTraslado(s, version, serie, folio, opcion, desglose, addendaPdf, IsPreview, MustStateOpen, false);
}

std::shared_ptr<ArFactura> PreparaReporteTraslado(Sesion& s, const QString& version, const QString& serie, qint32 folio, int opcion,
                                                  int desglose, int addendaPdf, bool IsPreview, bool MustStateOpen) {
  return PreparaFacturaOTraslado(s, version, serie, folio, opcion, desglose, addendaPdf, IsPreview, MustStateOpen, true);
}

std::shared_ptr<ArFactura> PreparaReporteNota(Sesion& s, const QString& version, const QString& serieDada, qint32 folio, int opcion,
                                              bool IsPreview, bool MustStateOpen) {
  Conexion& con = *s.oConexion;
  const QString serie = ConsultasReporte::Serie(serieDada);
  const QString clave = ConsultasReporte::Serie(serie.trimmed());
  const bool conRuta = s.sRutaRegeneracion.isEmpty(), conTimbre = serie == clave;
  const ConteosDocumento conteos = ConteosDe(con, "DETNCRED", {"DATOSADUANALES"}, clave, folio, conRuta, conTimbre);
  auto a = CreaLayout(s, version, "NOTASCRED", version.isEmpty() ? FormaNota33Cliente(s) : FormaFactura{});
  const ParteEncabezado emisor = ColumnasEmisor(con, clave, folio);
  Registros n = con.Consulta(QStringLiteral("SELECT CANCELADA, SUCURSAL, COMPLEMENTO, TOTAL, MONEDA, COMP_RELACIONADOS%1%2 "
                                            "FROM NOTASCRED F%3 WHERE SERIE = ? AND FOLIO = ?")
                                 .arg(conteos.columnas, emisor.columnas, emisor.uniones),
                             conteos.parametros + emisor.parametros + QVariantList{clave, folio});
  const bool hay = n.Siguiente();
  const QString ruta = RutaDeEncabezado(s, serie, n, hay, conRuta);
  if (!hay) Falla(QStringLiteral("No existe la nota de crédito %1 %2.").arg(serie).arg(folio));
  const double registros = n.Valor(QStringLiteral("LINEAS_DOCUMENTO")).toDouble();
  FijaConsulta(*a, con, version, serie, folio, "NOTASCRED", "DETNCRED", RfcDeEncabezado(con, serie, folio, n, conTimbre),
               registros > kLineasAnticipadas);
  FallaSinTotal(n, serie, folio);
  const bool cancelada = EstaCancelada(n);
  const int daduanales = Hay(n, "DATOSADUANALES") ? 1 : 0;
  if (serie == clave) a->monedaLeida = ArFactura::MonedaLeida{QStringLiteral("NOTASCRED"), n.Texto(QStringLiteral("MONEDA"))};
  QString ciudad;
  MonedaLetra moneda{n.Texto(QStringLiteral("MONEDA")), {}};
  const LineasEmisor e = EmisorDeEncabezado(con, clave, folio, n, emisor, ciudad, moneda);
  const QStringList recibos = s.instalacion ? s.instalacion->Valor(QStringLiteral("RfcTituloReciboInversion")).split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                            : QStringList();
  const QString titulo = recibos.contains(e.rfcEmisor) ? QStringLiteral("Recibo de Inversión") : QString();

  ComunALayout(s, *a, e, serie, folio);
  // A layout with the firm's e-mail band (Marvisa's page footer): the sender address.
  if (a->TieneControl(QStringLiteral("lblCorreoEmisor")))
    a->ControlDe(QStringLiteral("lblCorreoEmisor")).texto = con.Escalar(QStringLiteral("SELECT REMITENTE FROM VARSIS LIMIT 1")).toString();
  a->ControlDe(QStringLiteral("lblLetra")).texto = ImporteEnLetra(n.DecimalDe(QStringLiteral("TOTAL")), moneda);
  a->DRelacionados = static_cast<int>(n.Entero(QStringLiteral("COMP_RELACIONADOS")));
  a->DAduanales = daduanales;
  a->Complemento = n.Texto(QStringLiteral("COMPLEMENTO"));
  a->IsPreview = IsPreview;
  a->MustStateOpen = MustStateOpen;
  a->registros = registros;
  a->RUTA = ruta;
  if (cancelada) a->marcaAgua = ImagenMarcaAgua(QStringLiteral("CANCELADA"));
  else a->ControlDe(QStringLiteral("lblFactura")).texto = titulo;
  a->opcion = opcion;
  return a;
}

void GeneraReporteFactura(Sesion& sesion, const QString& /*sql*/, const QString& version, const QString& serie, qint32 folio,
                          int opcion, int /*impuestoPartida*/, int desglose, int addendaPdf, bool IsPreview, bool MustStateOpen) {
  Muestra(sesion, PreparaReporteFactura(sesion, version, serie, folio, opcion, desglose, addendaPdf, IsPreview, MustStateOpen));
}

void GeneraReporteTraslado(Sesion& sesion, const QString& /*sql*/, const QString& version, const QString& serie, qint32 folio,
                           int opcion, int /*ninguno*/, int desglose, int addendaPdf, bool IsPreview, bool MustStateOpen) {
  Muestra(sesion, PreparaReporteTraslado(sesion, version, serie, folio, opcion, desglose, addendaPdf, IsPreview, MustStateOpen));
}

void GeneraReporteNota(Sesion& sesion, const QString& /*sql*/, const QString& version, const QString& serie, qint32 folio,
                       int opcion, int /*tipoNota*/, int /*impuestoPartida*/, int /*desglose*/, bool IsPreview, bool MustStateOpen) {
  Muestra(sesion, PreparaReporteNota(sesion, version, serie, folio, opcion, IsPreview, MustStateOpen));
}

ImpresionPago PreparaImpresionPago(Sesion& s, const QString& sql, const QString& version, const QString& serieDada, qint32 folio,
                                   int opcion, int desglose, bool IsPreview, bool MustStateOpen) {
  Conexion& con = *s.oConexion;
  const QString serie = ConsultasReporte::Serie(serieDada);
  const QString clave = ConsultasReporte::Serie(serie.trimmed());
  ImpresionPago p;
  p.version40 = !version.isEmpty();
  p.consulta = p.version40 ? ArmaConsultaReporte40(con, serie, folio, QStringLiteral("PAGOS"), QStringLiteral("DETPAGOS"))
                           : ConsultaReporte{sql, {}};
  p.registros = CuentaLineas(con, "PAGOS_DETDR", serie, folio);
  p.RUTA = RutaSalida(s, serie);
  Registros r = con.Consulta(QStringLiteral("SELECT SUCURSAL, CANCELADA, PAGARE, PLAZO, PROMOCION, CUPON, SERVICIO, GARANTIA, "
                                            "DIRECCION, NOMBRE, COLONIA, FECHA FROM PAGOS WHERE SERIE = ? AND FOLIO = ?"),
                             {clave, folio});
  const bool hay = r.Siguiente();
  auto t = [&](const char* c) { return hay ? r.Texto(QLatin1String(c)) : QString(); };
  p.cancelada = hay && EstaCancelada(r);
  const QString pagare = t("PAGARE"), garantia = t("GARANTIA"), cupon = t("CUPON"), servicio = t("SERVICIO"), promocion = t("PROMOCION");
  QString ciudad;
  const LineasEmisor e = LeeEmisor(con, clave, folio, t("SUCURSAL"), ciudad);
  p.caption = serie + QStringLiteral("  ") + QString::number(folio);
  p.sSerie = serie;
  p.lFolio = folio;
  p.IsPreview = IsPreview;
  p.MustStateOpen = MustStateOpen;
  p.logo = ImagenDeCarpeta(s, e.logotipo);
  p.DESGLOCE = desglose;
  p.textos = {{"Label15", e.nombre}, {"Label16", e.direccion}, {"Label17", e.ciudad}, {"Label39", e.denominacion}, {"Label33", e.rfc}};
  const bool n = !pagare.isEmpty();
  if (n) {
    // The note is for what the receipt's payments add up to.
    const Decimal pagado = Decimal::DeVariant(con.Escalar(QStringLiteral("SELECT COALESCE(SUM(MONTO), 0) FROM RECEPCION_PAGOS WHERE SERIE = ? AND FOLIO = ?"), {clave, folio}));
    for (const auto& [c, v] : TextosPagare(pagare, r.FechaHora(QStringLiteral("FECHA")).date(), r.Entero(QStringLiteral("PLAZO")), pagado))
      p.textos[c] = v;
    p.textos[QStringLiteral("Label49")] = ConvierteImporteALetra(pagado, QStringLiteral("PESOS"));
    const std::pair<const char*, QString> otros[] = {{"Label46", e.nombre}, {"Label54", t("NOMBRE")}, {"Label43", ciudad}, {"Label73", ciudad},
                                                     {"Label55", serie + QStringLiteral("   ") + QString::number(folio)},
                                                     {"Label57", t("DIRECCION")}, {"Label59", t("COLONIA")}};
    for (const auto& [c, v] : otros) p.textos[QLatin1String(c)] = v;
  } else {
    for (const char* c : kPagare) p.ocultos << QLatin1String(c);
  }
  const bool g = !garantia.isEmpty(), c = !cupon.isEmpty(), sv = !servicio.isEmpty(), pr = !promocion.isEmpty();
  for (const auto& [control, muestra] : {std::pair{"LBLGARANTIA", g}, std::pair{"IMGCUPON", c}, std::pair{"LBLSERVICIO", sv}, std::pair{"ImgPromocion", pr}})
    if (!muestra) p.ocultos << QLatin1String(control);
  if (g) p.textos[QStringLiteral("LBLGARANTIA")] = garantia;
  if (sv) p.textos[QStringLiteral("LBLSERVICIO")] = servicio;
  if (g && !n) p.arribaGarantia = 5670;
  p.cupon = c ? ImagenDeCarpeta(s, cupon) : QImage();
  p.promocion = pr ? ImagenDeCarpeta(s, promocion) : QImage();
  // Footer height: just below the lowest item shown.
  const int items = g + c + sv + pr;
  if (n) p.altoPie = pr ? 10895 : sv ? 9450 : c ? 8925 : g ? 7500 : 6855;
  else if (items == 0) p.altoPie = 3570;
  else if (items == 1) p.altoPie = g ? 7500 : c ? 8925 : sv ? 9450 : 10895;
  else if (items == 4) p.altoPie = 10895;
  p.mostrarimg = n || items > 0 ? 1 : 0;
  p.opcion = opcion;
  return p;
}

namespace {
// What the payment launcher sets on either receipt layout.
template <typename Layout>
std::shared_ptr<Reporte> PreparaLayoutPago(Conexion& con, std::shared_ptr<Layout> a, const ImpresionPago& p, const ConsultaReporte& q) {
  a->FijaConsulta(con, q.sql, q.parametros);
  a->caption = p.caption;
  a->sSerie = p.sSerie;
  a->lFolio = p.lFolio;
  a->IsPreview = p.IsPreview;
  a->MustStateOpen = p.MustStateOpen;
  Control& logo = a->ControlDe(QStringLiteral("Image2"));
  logo.imagen = p.logo;
  logo.ajuste = AjusteImagen::Estira;
  logo.visible = !p.logo.isNull();
  a->DESGLOCE = p.DESGLOCE;
  for (auto it = p.textos.begin(); it != p.textos.end(); ++it) a->ControlDe(it.key()).texto = it.value();
  for (const QString& c : p.ocultos) a->ControlDe(c).visible = false;
  a->ControlDe(QStringLiteral("IMGCUPON")).imagen = p.cupon;
  a->ControlDe(QStringLiteral("ImgPromocion")).imagen = p.promocion;
  a->registros = p.registros;
  a->RUTA = p.RUTA;
  if (p.cancelada) a->marcaAgua = ImagenMarcaAgua(QStringLiteral("CANCELADA"));
  a->mostrarimg = p.mostrarimg;
  a->opcion = p.opcion;
  return a;
}
}  // namespace

std::shared_ptr<Reporte> PreparaReportePago(Sesion& sesion, const QString& sql, const QString& version, const QString& serie,
                                            qint32 folio, int opcion, int desglose, bool IsPreview, bool MustStateOpen) {
  const ImpresionPago p = PreparaImpresionPago(sesion, sql, version, serie, folio, opcion, desglose, IsPreview, MustStateOpen);
  if (p.version40) return PreparaLayoutPago(*sesion.oConexion, std::make_shared<ArPago40>(sesion), p, p.consulta);
  // A 3.3 receipt prints every one of its payments, one row each.
  ConsultaReporte q = ArmaConsultaReporte40(*sesion.oConexion, p.sSerie, folio, QStringLiteral("PAGOS"), QStringLiteral("DETPAGOS"));
  q.sql.replace(QStringLiteral(" LIMIT 1"), QString());
  // The customer set the installation names prints the receipt on its own
  // layout, which writes its PDF for opcion 1 only.
  if (auto cliente = CreaPago33Cliente(sesion)) {
    auto a = PreparaLayoutPago(*sesion.oConexion, cliente, p, q);
    cliente->opcion = MustStateOpen ? 0 : 1;
    return a;
  }
  return PreparaLayoutPago(*sesion.oConexion, std::make_shared<ArPago33>(sesion), p, q);
}

void GeneraReportePago(Sesion& sesion, const QString& sql, const QString& version, const QString& serie, qint32 folio,
                       int opcion, int /*impuestoPartida*/, int desglose, bool IsPreview, bool MustStateOpen) {
  auto a = PreparaReportePago(sesion, sql, version, serie, folio, opcion, desglose, IsPreview, MustStateOpen);
  Muestra(sesion, std::move(a), MustStateOpen, MustStateOpen ? QString() : RutaPdfImpresion(sesion, serie, folio));
}

QString JuntaPartes(const QStringList& partes, const QString& separador) {
  QStringList con;
  for (const QString& p : partes)
    if (!p.trimmed().isEmpty()) con << p.trimmed();
  return con.join(separador);
}

QString LineaDireccionEmisor(const QString& direccion, const QString& colonia) {
  const QString c = colonia.trimmed();
  return JuntaPartes({direccion, c.isEmpty() || c.startsWith(QLatin1String("COL.")) ? c : QStringLiteral("COL. ") + c},
                     QStringLiteral(" "));
}

QString TextoLugarExpedicion(const QString& cp, const QString& ciudad, const QString& estado, bool conCodigo) {
  const QString ciudadEstado = JuntaPartes({ciudad, estado}, QStringLiteral(", "));
  if (ciudadEstado.isEmpty()) return cp.trimmed();
  return conCodigo ? JuntaPartes({cp, ciudadEstado}, QStringLiteral(" - ")) : ciudadEstado;
}

QString LineaRfcEmisor(const QString& rfc, const QString& cp, const QString& lada, const QString& telefono) {
  QString r = QStringLiteral("RFC: ") + rfc;
  if (!cp.trimmed().isEmpty()) r += QStringLiteral(" C.P. ") + cp.trimmed();
  if (!telefono.trimmed().isEmpty())
    r += QStringLiteral(" TEL:") + (lada.trimmed().isEmpty() ? QString() : QStringLiteral("(%1) ").arg(lada.trimmed())) + telefono.trimmed();
  return r;
}
