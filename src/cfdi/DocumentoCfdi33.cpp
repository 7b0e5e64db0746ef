/*
 * Builds the tree of a CFDI 3.3 document from its stored rows. CargaDocumentoCfdi33 finds the
 * tables of the series, checks its certificate number, reads the header row and hands it to
 * ArmaComprobante, which adds attributes and children in the order the original string takes them,
 * so moving a step changes that string. The tax rows are read once and serve both the concepts and
 * the summary, and the complements come last, each declaring its namespace on the document. A step
 * that cannot go on throws a Falla, which CargaDocumentoCfdi33 turns into *error and an empty
 * result.
 */
#include "cfdi/DocumentoCfdi33.h"

#include <algorithm>
#include <map>

#include "cfdi/ConsultasCfdi33.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/Detallista.h"
#include "cfdi/cartaporte/CartaPorte10.h"
#include "cfdi/cartaporte/CartaPorte20.h"
#include "cfdi/comercioexterior/ComercioExterior.h"
#include "cfdi/complementos/NodosComplementos.h"
#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"
#include "shell/LimpiezaTexto.h"

using namespace cfdi;
namespace q = consultas_cfdi33;

namespace {

// Compared exactly with INGRESOPOR. A global sale is written without CondicionesDePago, the
// receiver's Nombre and foreign residence, and the Unidad of its concepts.
const QString kVentaGlobal = QStringLiteral("VENTA GLOBAL");
const QString kTraslado = QStringLiteral("Traslado");
const QString kRetencion = QStringLiteral("Retencion");

// Prefix, namespace and schema location; they join d.espacios only when the matching node is
// written, so the root does not declare a complement that the document lacks.
const EspacioCfdi kEspacioImpLocal{QStringLiteral("implocal"), QStringLiteral("http://www.sat.gob.mx/implocal"),
                                   QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/implocal/implocal.xsd")};
const EspacioCfdi kEspacioIne{QStringLiteral("ine"), QStringLiteral("http://www.sat.gob.mx/ine"),
                              QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/ine/ine11.xsd")};

// The branch columns of a series, in the order they are tested, and their tables.
const struct {
  // Each column must be one that the query of TablasSerie3x returns. The order does not change the
  // outcome, because a series is accepted only when exactly one column of one branch matches.
  const char* columna;
  const char* encabezado;
  const char* detalle;
} kColumnasSerie[] = {
    {"SERIEFACTURA", "FACTURAS", "DETFAC"},          {"SERIENOTACREDITO", "NOTASCRED", "DETNCRED"},
    {"SERIENOTACARGO", "NOTASCARGO", "DETNCARGO"},   {"SERIENOTADESCUENTO", "NOTASDESC", "DETNDESC"},
    {"SERIEPAGO", "PAGOS", "DETPAGOS"},
};

// Why a document cannot be built; carried out of the builder to the caller.
using Falla = FallaCfdi33;

// Names the document in error messages only: series "A " and folio 12 give "A 12".
QString Clave(const QString& serie, int folio) { return QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio); }

// A header value's catalog key: the key of the one catalog row whose description
// is the value, `nulo` when that key is Null, "" for a blank value. A value that
// names no key or more than one stops the document.
QString ClaveDe(Conexion& con, const char* tabla, const char* columna, const char* descripcion, const QString& valor,
                const QString& nulo, const QString& que) {
  // A blank value returns before the query, so `nulo` does not apply to it: a blank FORMAPAGO
  // gives "" and its attribute is left out, while a catalog row with a null CLAVE gives "99".
  if (valor.trimmed().isEmpty()) return {};
  Registros r = con.Consulta(q::ClavesPorDescripcion(con, tabla, columna, descripcion), {valor.trimmed()});
  if (!r.Siguiente())
    throw Falla{QStringLiteral("%1 \"%2\" no está en el catálogo del SAT (%3)").arg(que, valor.trimmed(), QLatin1String(tabla))};
  // The key is taken before the next Siguiente, which moves the cursor off this row and tells
  // whether a second one matches.
  const QString clave = r.EsNulo("CLAVE") ? nulo : r.Texto("CLAVE");
  if (r.Siguiente())
    throw Falla{QStringLiteral("%1 \"%2\" corresponde a más de una clave del catálogo del SAT (%3)")
                    .arg(que, valor.trimmed(), QLatin1String(tabla))};
  return clave;
}

// `decimales` sets how the header amounts and the tax summary are written; the concepts keep six
// decimals whatever the currency.
struct Moneda {
  QString clave;
  int decimales = 2;
};

// Unlike ClaveDe, a blank value is refused here, since no amount of the header can be written
// without the currency's decimals.
Moneda MonedaDe(Conexion& con, const QString& valor) {
  if (valor.trimmed().isEmpty()) throw Falla{QStringLiteral("El documento no tiene moneda")};
  Registros r = con.Consulta(q::DecimalesMoneda(con), {valor.trimmed()});
  if (!r.Siguiente())
    throw Falla{QStringLiteral("La moneda \"%1\" no está en el catálogo del SAT (CAT_MONEDA)").arg(valor.trimmed())};
  Moneda m;
  // A catalog row without a key stands for pesos and keeps the default of 2 decimals; DECIMALES is
  // required only of a row that has its key.
  if (r.EsNulo("CLAVE")) {
    m.clave = QStringLiteral("MXN");
  } else {
    if (r.EsNulo("DECIMALES"))
      throw Falla{QStringLiteral("La moneda \"%1\" no tiene decimales en el catálogo del SAT").arg(valor.trimmed())};
    m.clave = r.Texto("CLAVE");
    m.decimales = int(r.Entero("DECIMALES"));
  }
  if (r.Siguiente())
    throw Falla{QStringLiteral("La moneda \"%1\" corresponde a más de una clave del catálogo del SAT (CAT_MONEDA)")
                    .arg(valor.trimmed())};
  return m;
}

// One tax row of the document with its catalog key.
struct FilaImpuesto {
  // Joins the row to the detail line with the same CONTROL.
  qint64 control = 0;
  bool traslado = true;
  QString clave, factor;
  Decimal base, tasa, importe;
  // Kept apart from the amount because the summary's totals depend on it: a stored zero still
  // makes the total appear, a null does not.
  bool importeNulo = false;
};

// Reads the tax rows of the whole document in one query and keeps their order, so that
// AgregaImpuestosConcepto can pick those of each line and AgregaResumenImpuestos can group them
// all.
std::vector<FilaImpuesto> LeeImpuestos(Conexion& con, const QString& serie, int folio) {
  std::vector<FilaImpuesto> filas;
  Registros r = con.Consulta(q::Impuestos(con), {serie, folio});
  while (r.Siguiente()) {
    const QString tipo = r.Texto("RETENCIONOTRASLADO");
    // Rows of another type are dropped before the catalog check, so an unknown tax on one of them
    // does not stop the document.
    if (tipo != kTraslado && tipo != kRetencion) continue;
    // The number of catalog keys that the tax name matches. Only 1 is usable: 0 means that the
    // name is missing and 2 or more that it is ambiguous, and both stop the document.
    const qint64 cuantas = r.Entero("CUANTAS");
    if (cuantas != 1)
      throw Falla{QStringLiteral("El impuesto \"%1\" de la partida con control %2 %3")
                      .arg(r.Texto("IMPUESTO").trimmed(), r.Texto("CONTROL"),
                           cuantas == 0 ? QStringLiteral("no está en el catálogo del SAT (CAT_IMPUESTO)")
                                        : QStringLiteral("corresponde a más de una clave del catálogo del SAT "
                                                         "(CAT_IMPUESTO)"))};
    FilaImpuesto f;
    f.control = r.Entero("CONTROL");
    f.traslado = tipo == kTraslado;
    f.clave = r.Texto("C_IMPUESTO");
    f.factor = r.Texto("TIPOFACTOR");
    f.base = r.DecimalDe("BASE");
    f.tasa = r.DecimalDe("TASAOCUOTA");
    f.importe = r.DecimalDe("IMPORTE");
    f.importeNulo = r.EsNulo("IMPORTE");
    filas.push_back(f);
  }
  return filas;
}

// Adds the taxes of one line to its concept, transfers before retentions. Groups are built apart
// and attached only when they have rows, so a line with just a retention gets cfdi:Impuestos with
// cfdi:Retenciones alone, and a line without taxes gets no element.
void AgregaImpuestosConcepto(const std::vector<FilaImpuesto>& impuestos, qint64 control, NodoCfdi& concepto) {
  NodoCfdi nodo{QStringLiteral("cfdi:Impuestos"), {}, {}, {}};
  for (const bool traslado : {true, false}) {
    NodoCfdi grupo{traslado ? QStringLiteral("cfdi:Traslados") : QStringLiteral("cfdi:Retenciones"), {}, {}, {}};
    for (const FilaImpuesto& f : impuestos) {
      if (f.control != control || f.traslado != traslado) continue;
      // A retention carries its rate and amount whatever its factor. A transfer does so only when
      // its factor is a rate or quota, so an exempt one ends at TipoFactor.
      const bool completo = !traslado || EsTasaOCuota(f.factor);
      grupo.Hijo(traslado ? QStringLiteral("cfdi:Traslado") : QStringLiteral("cfdi:Retencion"))
          .Atributo(QStringLiteral("Base"), Numero(f.base, 6))
          .Atributo(QStringLiteral("Impuesto"), ClaveImpuesto(f.clave))
          .Atributo(QStringLiteral("TipoFactor"), Limpia(f.factor))
          .AtributoSi(completo, QStringLiteral("TasaOCuota"), Numero(f.tasa, 6))
          .AtributoSi(completo, QStringLiteral("Importe"), Numero(f.importe, 6));
    }
    if (!grupo.hijos.empty()) nodo.hijos.push_back(std::move(grupo));
  }
  if (!nodo.hijos.empty()) concepto.hijos.push_back(std::move(nodo));
}

// Header values resolved once by ArmaComprobante and passed down, so that concepts, summary and
// complements branch on the same keys.
struct Encabezado {
  QString tipo;          // voucher type key
  QString complemento;   // TipoComplemento
  QString ingresoPor;    // "VENTA GLOBAL" marks a global sale
  Moneda moneda;
  // For these two types SubTotal and Total are written as zero, and FormaPago, CondicionesDePago,
  // Descuento, MetodoPago and the tax summary are left out.
  bool trasladoOPago() const { return tipo == QLatin1String("T") || tipo == QLatin1String("P"); }
};

// Writes one cfdi:Concepto for each detail row. The children of a concept go in a fixed order:
// taxes, customs numbers, property tax account, and then whatever the caller's complement adds.
void AgregaConceptos(Conexion& con, const DocumentoCfdi& d, const QString& detalle, const Encabezado& e,
                     const std::vector<FilaImpuesto>& impuestos, NodoCfdi& raiz, const ComplementosCfdi* complementos) {
  // Customs numbers of every line, read once.
  std::multimap<qint64, QString> aduanas;
  // With this complement the map stays empty, so no concept gets a cfdi:InformacionAduanera from
  // these rows.
  if (e.complemento != QLatin1String("COMERCIO_EXTERIOR")) {
    Registros a = con.Consulta(q::kAduanas, {d.serie.trimmed(), d.folio});
    while (a.Siguiente()) aduanas.emplace(a.Entero("CONTROL"), a.Texto("NOPEDIMENTOCONCATENADO").trimmed());
  }
  NodoCfdi& conceptos = raiz.Hijo(QStringLiteral("cfdi:Conceptos"));
  // A table name cannot be a bound value, so it is put into the query text; it comes from
  // kColumnasSerie, while series and folio are bound.
  Registros l = con.Consulta(q::Partidas(con).arg(detalle), {d.serie, d.folio});
  while (l.Siguiente()) {
    const QString partida = l.Texto("PARTIDA");
    // Both keys get the same test, product first, so a line that fails in both reports only its
    // product key. The check runs before the concept is added.
    for (const auto& [cuantas, valor, que] :
         {std::tuple{l.Entero("NPRODSERV"), l.Texto("CLAVEPRODSERV"), "La clave de producto o servicio"},
          std::tuple{l.Entero("NUNIDAD"), l.Texto("CLAVEUNIDAD"), "La clave de unidad"}}) {
      if (cuantas == 1) continue;
      throw Falla{QStringLiteral("%1 \"%2\" de la partida %3 %4")
                      .arg(QLatin1String(que), valor.trimmed(), partida,
                           cuantas == 0 ? QStringLiteral("no está en el catálogo del SAT")
                                        : QStringLiteral("corresponde a más de una clave del catálogo del SAT"))};
    }
    const QString articulo = l.Texto("ARTICULO").trimmed();
    const QString unidad = l.Texto("UNIDAD").trimmed();
    // Read even when the column is null. The EsNulo test further down keeps such a line from
    // picking up rows by this number, while the concept callback still receives it.
    const qint64 control = l.Entero("CONTROL");
    NodoCfdi& c = conceptos.Hijo(QStringLiteral("cfdi:Concepto"));
    // The order of these attributes is the order in which the original string takes them. The
    // value given to AtributoSi is computed even when its condition is false; the condition only
    // decides whether it is written.
    c.Atributo(QStringLiteral("ClaveProdServ"), l.Texto("C_CLAVEPRODSERV").trimmed())
        .AtributoSi(!articulo.isEmpty(), QStringLiteral("NoIdentificacion"), Limpia(articulo))
        .Atributo(QStringLiteral("Cantidad"), Numero(l.DecimalDe("CANTIDAD"), 6))
        .Atributo(QStringLiteral("ClaveUnidad"), Limpia(l.Texto("C_CLAVEUNIDAD")))
        .AtributoSi(!unidad.isEmpty() && e.ingresoPor != kVentaGlobal, QStringLiteral("Unidad"), Limpia(unidad))
        .Atributo(QStringLiteral("Descripcion"), Limpia(l.Texto("DESCRIPCION")))
        .Atributo(QStringLiteral("ValorUnitario"), Numero(l.DecimalDe("PRECIO"), 6))
        .Atributo(QStringLiteral("Importe"), Numero(l.DecimalDe("IMPORTE"), 6))
        .AtributoSi(l.DecimalDe("DESCUENTOART") > Decimal(0), QStringLiteral("Descuento"),
                    Numero(l.DecimalDe("DESCUENTOART"), 6));
    // A line without CONTROL has no taxes or customs rows of its own.
    if (!l.EsNulo("CONTROL")) {
      AgregaImpuestosConcepto(impuestos, control, c);
      // A multimap keeps equal keys in the order they were inserted, so a line with two customs
      // rows gets two elements in the order of the query.
      const auto [desde, hasta] = aduanas.equal_range(control);
      for (auto it = desde; it != hasta; ++it)
        c.Hijo(QStringLiteral("cfdi:InformacionAduanera")).Atributo(QStringLiteral("NumeroPedimento"), it->second);
    }
    const QString predial = l.Texto("CLAVEPREDIAL").trimmed();
    if (!predial.isEmpty()) c.Hijo(QStringLiteral("cfdi:CuentaPredial")).Atributo(QStringLiteral("Numero"), predial);
    // The function inside may be unset even when `complementos` is given, and calling an empty
    // std::function throws, hence both tests.
    if (complementos && complementos->concepto) complementos->concepto(con, d, int(control), c);
  }
}

// The document's tax summary from the same rows as its concepts: retentions by
// tax, transfers of a rate or quota by tax, factor and rate; the totals as the
// header stores them, each when the document has rows of its kind.
void AgregaResumenImpuestos(const Registros& h, const Encabezado& e, const std::vector<FilaImpuesto>& impuestos,
                            NodoCfdi& raiz) {
  // Without this return a transfer or payment voucher with tax rows would carry a summary next to
  // its zero totals.
  if (e.trasladoOPago() || impuestos.empty()) return;
  const int dec = e.moneda.decimales;
  // The map adds up the amounts of equal keys and also fixes the order of the retentions: two rows
  // of one key with 10.00 and 5.50 become a single entry of 15.50, and entries go by ascending
  // key.
  std::map<QString, Decimal> retenciones;
  struct Grupo {
    QString clave, factor;
    Decimal tasa, importe;
  };
  std::vector<Grupo> traslados;
  bool hayRetenido = false, hayTrasladado = false;
  for (const FilaImpuesto& f : impuestos) {
    if (!f.traslado) {
      hayRetenido = hayRetenido || !f.importeNulo;
      retenciones[ClaveImpuesto(f.clave)] += f.importe;
      continue;
    }
    // An exempt transfer never makes the transferred total appear, and the next line also keeps it
    // out of the groups, so a document with only exempt transfers gets no summary.
    hayTrasladado = hayTrasladado || (f.factor != QLatin1String("Exento") && !f.importeNulo);
    if (!EsTasaOCuota(f.factor)) continue;
    const QString clave = ClaveImpuesto(f.clave);
    // Key, factor and rate must all match. With the same key and factor, amounts of 16.00 and 8.00
    // at 0.160000 join into 24.00, while a row at 0.080000 starts a group of its own.
    auto it = std::find_if(traslados.begin(), traslados.end(), [&](const Grupo& g) {
      return g.clave == clave && g.factor == f.factor.trimmed() && g.tasa == f.tasa;
    });
    if (it == traslados.end()) traslados.push_back({clave, f.factor.trimmed(), f.tasa, f.importe});
    else it->importe += f.importe;
  }
  // Makes the order independent of that of the lines. No two groups share key, factor and rate, so
  // the result is fully determined although std::sort is not stable.
  std::sort(traslados.begin(), traslados.end(), [](const Grupo& a, const Grupo& b) {
    if (a.clave != b.clave) return a.clave < b.clave;
    if (a.factor != b.factor) return a.factor < b.factor;
    return a.tasa < b.tasa;
  });
  NodoCfdi nodo{QStringLiteral("cfdi:Impuestos"), {}, {}, {}};
  // The totals come from the header row and are not recomputed from the groups below; nothing here
  // compares the two.
  nodo.AtributoSi(hayRetenido, QStringLiteral("TotalImpuestosRetenidos"),
                  Numero(h.DecimalDe("TOTALIMPUESTOSRETENIDOS"), dec))
      .AtributoSi(hayTrasladado, QStringLiteral("TotalImpuestosTrasladados"),
                  Numero(h.DecimalDe("TOTALIMPUESTOSTRASLADADOS"), dec));
  // Amounts are added with their stored decimals and brought to the currency's only here, once per
  // group instead of once per row.
  if (!retenciones.empty()) {
    NodoCfdi& r = nodo.Hijo(QStringLiteral("cfdi:Retenciones"));
    for (const auto& [clave, importe] : retenciones)
      r.Hijo(QStringLiteral("cfdi:Retencion"))
          .Atributo(QStringLiteral("Impuesto"), clave)
          .Atributo(QStringLiteral("Importe"), Numero(importe, dec));
  }
  if (!traslados.empty()) {
    // The rate keeps six decimals in every currency; only the amount follows the currency.
    NodoCfdi& t = nodo.Hijo(QStringLiteral("cfdi:Traslados"));
    for (const Grupo& g : traslados)
      t.Hijo(QStringLiteral("cfdi:Traslado"))
          .Atributo(QStringLiteral("Impuesto"), g.clave)
          .Atributo(QStringLiteral("TipoFactor"), g.factor)
          .Atributo(QStringLiteral("TasaOCuota"), Numero(g.tasa, 6))
          .Atributo(QStringLiteral("Importe"), Numero(g.importe, dec));
  }
  // An element with neither totals nor groups (exempt transfers only) says nothing.
  if (!nodo.Vacio()) raiz.hijos.push_back(std::move(nodo));
}

// Local taxes: every row counts in the totals; a retention or transfer is listed
// when its total and amount are not zero, all retentions before all transfers.
void AgregaImpuestosLocales(Conexion& con, DocumentoCfdi& d, NodoCfdi& complemento) {
  // The table is optional in a database, so its existence is tested before a query that names it.
  if (!con.ExisteTabla(QStringLiteral("IMPLOCALES"))) return;
  Registros r = con.Consulta(q::kImpuestosLocales, {d.serie, d.folio});
  struct Local {
    QString descripcion;
    Decimal tasa, importe;
  };
  std::vector<Local> retenciones, traslados;
  QString version;
  Decimal totalRetenido, totalTrasladado;
  bool hay = false;
  while (r.Siguiente()) {
    // The version of the first row stands for the whole element, and a null there is written as
    // "1.0"; later rows do not change it.
    if (!hay) version = r.EsNulo("VERSION") ? QStringLiteral("1.0") : r.Texto("VERSION");
    hay = true;
    totalRetenido += r.DecimalDe("IMPORTERETENCIONES");
    totalTrasladado += r.DecimalDe("IMPORTETRASLADADOS");
    // One row can hold both a retention and a transfer, so it is tested once for each. A row with
    // 50 in TOTALRETENCIONES and IMPORTERETENCIONES and 0 in TOTALTRASLADADOS adds one retention
    // and no transfer.
    auto lista = [&](const char* total, const char* importe, const char* tasa, const char* descripcion,
                     std::vector<Local>& destino) {
      if (r.EsNulo(total) || r.EsNulo(importe) || r.DecimalDe(total).EsCero() || r.DecimalDe(importe).EsCero()) return;
      destino.push_back({r.Texto(descripcion), r.DecimalDe(tasa), r.DecimalDe(importe)});
    };
    lista("TOTALRETENCIONES", "IMPORTERETENCIONES", "TASARETENCIONES", "DESCRETENCIONES", retenciones);
    lista("TOTALTRASLADADOS", "IMPORTETRASLADADOS", "TASATRASLADADOS", "DESCTRASLADADOS", traslados);
  }
  // Without rows neither the element nor its namespace is added. Rows that are all zero still give
  // the element, with its totals and no list.
  if (!hay) return;
  NodoCfdi& n = complemento.Hijo(QStringLiteral("implocal:ImpuestosLocales"));
  n.Atributo(QStringLiteral("version"), version)
      .Atributo(QStringLiteral("TotaldeRetenciones"), Numero(totalRetenido, 2))
      .Atributo(QStringLiteral("TotaldeTraslados"), Numero(totalTrasladado, 2));
  for (const Local& l : retenciones)
    n.Hijo(QStringLiteral("implocal:RetencionesLocales"))
        .Atributo(QStringLiteral("ImpLocRetenido"), l.descripcion)
        .Atributo(QStringLiteral("TasadeRetencion"), Numero(l.tasa, 2))
        .Atributo(QStringLiteral("Importe"), Numero(l.importe, 2));
  for (const Local& l : traslados)
    n.Hijo(QStringLiteral("implocal:TrasladosLocales"))
        .Atributo(QStringLiteral("ImpLocTrasladado"), l.descripcion)
        .Atributo(QStringLiteral("TasadeTraslado"), Numero(l.tasa, 2))
        .Atributo(QStringLiteral("Importe"), Numero(l.importe, 2));
  d.espacios.push_back(kEspacioImpLocal);
}

// INE 1.1 from the document's REGINE rows, values as stored: the first row gives
// the process, committee and accounting; every row an entity, unless the first
// row's committee is the national executive one.
void AgregaIne(Conexion& con, DocumentoCfdi& d, NodoCfdi& complemento) {
  // The kind is tested first, so a document of another kind does not even ask for the table.
  if (d.complemento.trimmed() != QLatin1String("INE") || !con.ExisteTabla(QStringLiteral("REGINE"))) return;
  Registros r = con.Consulta(q::kRegistrosIne, {d.serie, d.folio});
  if (!r.Siguiente()) return;
  const QString proceso = r.Texto("TIPOPROCESO"), comite = r.Texto("TIPOCOMITE");
  // TipoComite is written only for an ordinary process, and the root's IdContabilidad only when
  // its committee is also the national one.
  const bool ordinario = proceso == QLatin1String("Ordinario");
  const bool nacional = comite == QLatin1String("Ejecutivo Nacional");
  NodoCfdi& ine = complemento.Hijo(QStringLiteral("ine:INE"));
  ine.Atributo(QStringLiteral("Version"), QStringLiteral("1.1"))
      .Atributo(QStringLiteral("TipoProceso"), proceso)
      .AtributoSi(ordinario && !comite.isEmpty(), QStringLiteral("TipoComite"), comite)
      .AtributoSi(ordinario && nacional && !r.Texto("CONTABILIDAD").isEmpty(), QStringLiteral("IdContabilidad"),
                  r.Texto("CONTABILIDAD"));
  d.espacios.push_back(kEspacioIne);
  // The element stands without entities here, which is why its namespace is declared before this
  // return.
  if (nacional || r.EsNulo("TIPOCOMITE")) return;
  // The first row was already fetched above and is an entity too; a plain while loop on Siguiente
  // would lose it.
  do {
    NodoCfdi& entidad = ine.Hijo(QStringLiteral("ine:Entidad"));
    // Ambito depends on the process of each row, not on that of the first one.
    entidad.Atributo(QStringLiteral("ClaveEntidad"), r.Texto("CLAVEENTIDAD"))
        .AtributoSi(r.Texto("TIPOPROCESO") != QLatin1String("Ordinario") && !r.Texto("AMBITO").isEmpty(),
                    QStringLiteral("Ambito"), r.Texto("AMBITO"));
    if (!r.Texto("IDCONTABILIDAD").isEmpty())
      entidad.Hijo(QStringLiteral("ine:Contabilidad")).Atributo(QStringLiteral("IdContabilidad"), r.Texto("IDCONTABILIDAD"));
  } while (r.Siguiente());
}

// Header columns without which the document cannot be written.
const struct {
  // `falta` completes the message "El documento no tiene ...". The order decides what is reported:
  // with both FECHA and TOTAL missing, only the date is named.
  const char* columna;
  const char* falta;
} kObligatorios[] = {
    {"FECHA", "fecha"},         {"SUBTOTAL", "subtotal"}, {"TOTAL", "total"},
    {"RFC", "RFC del receptor"}, {"LUGAREXPEDICION", "lugar de expedición"},
};

// A complement read from the document's own tables (foreign trade, Carta Porte
// 1.0 or 2.0), with its namespace; a document of its kind that lacks the rows its
// element cannot stand without is refused.
struct NodoDeTablas {
  // As AgregaNodo takes the result: a text in the last argument refuses the document, nothing
  // without a text means that there is no element to add, and a node is added together with what
  // `espacio` returns.
  std::optional<NodoCfdi> (*nodo)(Conexion&, const QString&, int, const QString&, const QString&, QString*);
  EspacioCfdi (*espacio)();
};

// CargaDocumentoCfdi33 ends its message with a period, so the one that a complement's text brings
// is removed first. Only one is taken off.
QString SinPunto(const QString& texto) { return texto.endsWith(u'.') ? texto.chopped(1) : texto; }

// The error is looked at before the node, so a node returned along with an error is not added.
void AgregaNodo(Conexion& con, DocumentoCfdi& d, const QString& tipo, const NodoDeTablas& v, NodoCfdi& complemento) {
  QString error;
  auto n = v.nodo(con, d.serie, d.folio, d.complemento, tipo, &error);
  if (!error.isEmpty()) throw Falla{SinPunto(error)};
  if (!n) return;
  complemento.hijos.push_back(std::move(*n));
  d.espacios.push_back(v.espacio());
}

// Fills d.comprobante from the header row `h`, which must already stand on its row. A Falla can
// leave the tree half built; CargaDocumentoCfdi33 then discards it.
void ArmaComprobante(Conexion& con, DocumentoCfdi& d, const QString& detalle, Registros& h,
                     const ComplementosCfdi* complementos) {
  // Null and blank count alike as missing. This runs before any catalog lookup, so a missing date
  // is reported ahead of an unknown payment form.
  for (const auto& o : kObligatorios)
    if (h.EsNulo(QLatin1String(o.columna)) || h.Texto(QLatin1String(o.columna)).trimmed().isEmpty())
      throw Falla{QStringLiteral("El documento no tiene %1").arg(QLatin1String(o.falta))};
  Encabezado e;
  e.complemento = d.complemento;
  e.ingresoPor = h.Texto("INGRESOPOR");
  const QString formaPago = ClaveDe(con, "CAT_FORMAPAGO", "C_FORMAPAGO", "DESCRIPCION", h.Texto("FORMAPAGO"),
                                    QStringLiteral("99"), QStringLiteral("La forma de pago")).trimmed();
  e.moneda = MonedaDe(con, h.Texto("MONEDA"));
  const QString tipoPorTabla = d.tablaEncabezado == QLatin1String("FACTURAS") ||
                                       d.tablaEncabezado == QLatin1String("NOTASCARGO")
                                   ? QStringLiteral("I")
                               : d.tablaEncabezado == QLatin1String("NOTASCRED") ||
                                       d.tablaEncabezado == QLatin1String("NOTASDESC")
                                   ? QStringLiteral("E")
                                   : QString();
  e.tipo = ClaveDe(con, "CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", "DESCRIPCION", h.Texto("TIPODECOMPROBANTE"),
                   tipoPorTabla, QStringLiteral("El tipo de comprobante")).trimmed();
  // ClaveDe uses its fallback only for a catalog row without a key; a blank TIPODECOMPROBANTE
  // comes back empty and takes the table's type here.
  if (e.tipo.isEmpty()) e.tipo = tipoPorTabla;
  // This key also decides CondicionesDePago: PUE writes CONTADO, and anything else, blank
  // included, writes CREDITO.
  const QString metodoPago = ClaveDe(con, "CAT_METODOPAGO", "C_METODOPAGO", "DESCRIPCION", h.Texto("METODOPAGO"),
                                     QStringLiteral("PUE"), QStringLiteral("El método de pago")).trimmed();
  const QString regimen = ClaveDe(con, "CAT_REGIMENFISCAL", "C_REGIMENFISCAL", "DESCRIPCION", h.Texto("REGIMEN"),
                                  QStringLiteral("601"), QStringLiteral("El régimen fiscal"));
  const QString usoCfdi = ClaveDe(con, "CAT_USOCFDI", "C_USOCFDI", "DESCRIPCION", h.Texto("USOCFDI"),
                                  QStringLiteral("P01"), QStringLiteral("El uso del CFDI"));
  const bool global = e.ingresoPor == kVentaGlobal;
  // The second argument is false because this is a 3.3 document, where the residence alone is not
  // enough and the tax registration is needed too.
  const bool extranjero = LlevaResidenciaFiscal(e.complemento == QLatin1String("CExterior") && !global, false, h.Texto("RFC"),
                                                h.Texto("RESIDENCIAFISCAL"), h.Texto("NUMREGIDTRIB"));
  // The country is looked up only when it will be written, so a country that the catalog lacks
  // does not stop a document that leaves it out.
  const QString residencia = extranjero ? ClaveDe(con, "CAT_PAIS", "C_PAIS", "DESCRIPCION", h.Texto("RESIDENCIAFISCAL"),
                                                  QString(), QStringLiteral("El país de residencia fiscal"))
                                        : QString();
  const bool tp = e.trasladoOPago();
  const int dec = e.moneda.decimales;
  const QString confirmacion = h.Texto("CONFIRMACION").trimmed();
  NodoCfdi& c = d.comprobante;
  // These follow the attribute order of the 3.3 original string. Reordering them changes the
  // string, and with it what the seal is computed over.
  c.Atributo(QStringLiteral("Version"), QStringLiteral("3.3"))
      .AtributoSi(!d.serie.trimmed().isEmpty(), QStringLiteral("Serie"), d.serie.trimmed())
      .Atributo(QStringLiteral("Folio"), QString::number(d.folio))
      .Atributo(QStringLiteral("Fecha"), h.FechaHora("FECHA").toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
      .AtributoSi(!tp && e.complemento != QLatin1String("RECEPCION_DE_PAGOS") && !formaPago.isEmpty(),
                  QStringLiteral("FormaPago"), formaPago)
      .Atributo(QStringLiteral("NoCertificado"), d.noCertificado.trimmed())
      .AtributoSi(!tp && !global, QStringLiteral("CondicionesDePago"),
                  metodoPago == QLatin1String("PUE") ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"))
      .Atributo(QStringLiteral("SubTotal"), Numero(tp ? Decimal(0) : h.DecimalDe("SUBTOTAL"), dec))
      .AtributoSi(!tp && h.DecimalDe("DESCUENTO") > Decimal(0), QStringLiteral("Descuento"),
                  Numero(h.DecimalDe("DESCUENTO"), dec))
      .Atributo(QStringLiteral("Moneda"), e.moneda.clave)
      .AtributoSi(e.moneda.clave != QLatin1String("MXN") && e.moneda.clave != QLatin1String("XXX"),
                  QStringLiteral("TipoCambio"), Numero(h.DecimalDe("TIPOCAMBIO"), 6))
      .Atributo(QStringLiteral("Total"), Numero(tp ? Decimal(0) : h.DecimalDe("TOTAL"), dec))
      .Atributo(QStringLiteral("TipoDeComprobante"), e.tipo)
      .AtributoSi(!tp && !metodoPago.isEmpty(), QStringLiteral("MetodoPago"), metodoPago)
      .Atributo(QStringLiteral("LugarExpedicion"), h.Texto("LUGAREXPEDICION").trimmed())
      .AtributoSi(!confirmacion.isEmpty(), QStringLiteral("Confirmacion"), confirmacion);
  // The related documents go in before cfdi:Emisor because children are written in the order they
  // are added.
  if (h.Entero("COMP_RELACIONADOS") == 1) AgregaRelacionados33(con, d, c);
  Registros v = con.Consulta(q::kEmisor);
  if (!v.Siguiente()) throw Falla{QStringLiteral("No están registrados los datos de la empresa")};
  c.Hijo(QStringLiteral("cfdi:Emisor"))
      .Atributo(QStringLiteral("Rfc"), v.Texto("RFC").trimmed())
      .Atributo(QStringLiteral("Nombre"), Limpia(v.Texto("CONTRIBUYENTE")))
      .Atributo(QStringLiteral("RegimenFiscal"), regimen.trimmed());
  // An empty name leaves the attribute out instead of writing it blank.
  const QString nombre = DepuraTexto(h.Texto("NOMBRE")).trimmed();
  c.Hijo(QStringLiteral("cfdi:Receptor"))
      .Atributo(QStringLiteral("Rfc"), DepuraTexto(h.Texto("RFC")).trimmed())
      .AtributoSi(!global && !nombre.isEmpty(), QStringLiteral("Nombre"), nombre)
      .AtributoSi(extranjero, QStringLiteral("ResidenciaFiscal"), Limpia(residencia))
      .AtributoSi(extranjero, QStringLiteral("NumRegIdTrib"), Limpia(h.Texto("NUMREGIDTRIB")))
      .Atributo(QStringLiteral("UsoCFDI"), Limpia(usoCfdi));
  // Read before the concepts because both calls below use it: the lines pick their rows by CONTROL
  // and the summary groups all of them.
  const std::vector<FilaImpuesto> impuestos = LeeImpuestos(con, d.serie, d.folio);
  AgregaConceptos(con, d, detalle, e, impuestos, c, complementos);
  AgregaResumenImpuestos(h, e, impuestos, c);

  // One cfdi:Complemento holds every complement: local taxes, INE, foreign trade,
  // notaries, construction services, used vehicle, detallista, Carta Porte. The
  // IEDU element goes into every concept. The complements whose element 3.3 and
  // 4.0 share come from the same writers.
  NodoCfdi complemento{QStringLiteral("cfdi:Complemento"), {}, {}, {}};
  AgregaImpuestosLocales(con, d, complemento);
  AgregaIne(con, d, complemento);
  AgregaNodo(con, d, e.tipo, {NodoComercioExterior11, EspacioComercioExterior11}, complemento);
  // It receives the root as well, so it has to run after AgregaConceptos: an element that goes
  // into the concepts needs them in place.
  if (const QString error = complementos_cfdi::AgregaComplementosComunes(con, d, d.complemento, c, complemento);
      !error.isEmpty())
    throw Falla{SinPunto(error)};
  if (complementos && complementos->documento) complementos->documento(con, d, complemento);
  // This `e` is the error text and hides the header values only within this statement; the calls
  // below use the header's `e` again.
  if (const QString e = AgregaDetallista(con, d, complemento); !e.isEmpty()) throw Falla{e};
  AgregaNodo(con, d, e.tipo, {NodoCartaPorte10, EspacioCartaPorte10}, complemento);
  AgregaNodo(con, d, e.tipo, {NodoCartaPorte20, EspacioCartaPorte20}, complemento);
  // Attached at the end and only when something was added, so a document without complements gets
  // no empty cfdi:Complemento.
  if (!complemento.hijos.empty()) c.hijos.push_back(std::move(complemento));
}

}  // namespace

// Adds the related CFDIs to `raiz`, or nothing when there are no rows. The relation type of each
// row must match exactly one catalog key although only the first row's is written, so a bad type
// in a later row still stops the document. It throws FallaCfdi33, which the caller has to catch.
void AgregaRelacionados33(Conexion& con, const DocumentoCfdi& d, NodoCfdi& raiz) {
  Registros r = con.Consulta(q::Relacionados(con), {d.serie, d.folio});
  NodoCfdi grupo{QStringLiteral("cfdi:CfdiRelacionados"), {}, {}, {}};
  while (r.Siguiente()) {
    const qint64 cuantas = r.Entero("CUANTAS");
    if (cuantas != 1)
      throw FallaCfdi33{QStringLiteral("El tipo de relación \"%1\" del CFDI relacionado %2 %3")
                            .arg(r.Texto("TIPORELACION").trimmed(), r.Texto("UUID").trimmed(),
                                 cuantas == 0 ? QStringLiteral("no está en el catálogo del SAT (CAT_TIPORELACION)")
                                              : QStringLiteral("corresponde a más de una clave del catálogo del SAT "
                                                               "(CAT_TIPORELACION)"))};
    // One group, of the first row's relation type, holds every related UUID.
    if (grupo.atributos.empty()) grupo.Atributo(QStringLiteral("TipoRelacion"), r.Texto("CLAVE").trimmed());
    grupo.Hijo(QStringLiteral("cfdi:CfdiRelacionado")).Atributo(QStringLiteral("UUID"), r.Texto("UUID").trimmed());
  }
  if (!grupo.hijos.empty()) raiz.hijos.push_back(std::move(grupo));
}

// Sets d.noCertificado, which ArmaComprobante later writes as NoCertificado, so it must run first.
// It throws FallaCfdi33 when the approval has no number or when the two numbers differ.
void LeeCertificadoAprobacion33(Conexion& con, const QString& serie, DocumentoCfdi& d) {
  // The number that the string carries is the approval's, which must be that of
  // the certificate the series seals with.
  Registros cf = con.Consulta(q::kClafielSerie, {serie.trimmed()});
  // A series without a row here gives an empty number and does not fail yet; the comparison below
  // judges it.
  const QString deSerie = cf.Siguiente() ? cf.Texto("CERTIFICADO").trimmed() : QString();
  Registros ap = con.Consulta(q::kCertificadoAprobacion, {serie});
  if (!ap.Siguiente() || ap.EsNulo("CERTIFICADO"))
    throw FallaCfdi33{QStringLiteral("La serie %1 no tiene aprobación con número de certificado").arg(serie.trimmed())};
  // Kept as stored, padding included. The comparison trims both sides, so trailing blanks alone do
  // not make the numbers differ.
  d.noCertificado = ap.Texto("CERTIFICADO");
  if (d.noCertificado.trimmed() != deSerie)
    throw FallaCfdi33{QStringLiteral("El número de certificado de la aprobación de la serie %1 (%2) no es el del "
                                     "certificado de la serie (%3)")
                          .arg(serie.trimmed(), d.noCertificado.trimmed(), deSerie)};
}

EspacioCfdi EspacioCfdi33() {
  return {QStringLiteral("cfdi"), QStringLiteral("http://www.sat.gob.mx/cfd/3"),
          QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv33.xsd")};
}

// Finds the header and detail tables of a series by looking for it in the branch columns, and
// counts every match. The outputs are meaningful only when it returns true: with several matches
// they hold the last one found.
bool TablasSerie3x(Conexion& con, const QString& serie, QString* encabezado, QString* detalle, QString* error) {
  // The series is bound five times, as many as kColumnasSerie has columns, so a new column there
  // has to be matched in the query and in this list.
  Registros r = con.Consulta(q::kSeriesSucursal, {serie, serie, serie, serie, serie});
  int hallados = 0;
  while (r.Siguiente()) {
    for (const auto& c : kColumnasSerie) {
      // A returned row can match in one column and hold other series in the rest, so each column
      // is compared again. The comparison is exact, padding and case included.
      if (r.EsNulo(QLatin1String(c.columna)) || r.Texto(QLatin1String(c.columna)) != serie) continue;
      ++hallados;
      *encabezado = QLatin1String(c.encabezado);
      *detalle = QLatin1String(c.detalle);
    }
  }
  // The same series in two branches, or in two columns of one branch, counts 2 and is refused,
  // because the document's table would be ambiguous.
  if (hallados == 1) return true;
  *error = hallados == 0
               ? QStringLiteral("La serie %1 no está asignada a ninguna sucursal").arg(serie.trimmed())
               : QStringLiteral("La serie %1 está asignada a más de una sucursal o tipo de documento; una serie "
                                "pertenece a una sola sucursal y a un solo tipo de documento")
                     .arg(serie.trimmed());
  return false;
}

// Returns the whole document with *error empty, or nothing with *error set. `error` must not be
// null and the session needs its connection, as both are used without a test.
std::optional<DocumentoCfdi> CargaDocumentoCfdi33(Sesion& sesion, const QString& serie, int folio, QString* error,
                                                  const ComplementosCfdi* complementos) {
  error->clear();
  Conexion& con = *sesion.oConexion;
  DocumentoCfdi d;
  QString detalle;
  if (!TablasSerie3x(con, serie, &d.tablaEncabezado, &detalle, error)) return std::nullopt;
  d.serie = serie;
  d.folio = folio;
  d.esPago = d.tablaEncabezado == QLatin1String("PAGOS");
  // The base namespace goes in first, so those of the complements follow it in d.espacios.
  d.espacios.push_back(EspacioCfdi33());
  d.comprobante.nombre = QStringLiteral("cfdi:Comprobante");
  const QString clave = Clave(serie, folio);
  // Only a Falla is caught, so a database error passes through to the caller. The message joins
  // document and cause, as in "Factura A 12: El documento no tiene fecha."; tables other than
  // FACTURAS begin with "Documento".
  try {
    LeeCertificadoAprobacion33(con, serie, d);
    Registros h = con.Consulta(q::kEncabezado.arg(d.tablaEncabezado), {serie, folio});
    if (!h.Siguiente()) throw Falla{QStringLiteral("No se encontró el documento")};
    // Must be set before ArmaComprobante, which copies it into its header values and whose
    // complement steps read it from `d`.
    d.complemento = h.Texto("COMPLEMENTO");
    ArmaComprobante(con, d, detalle, h, complementos);
  } catch (const Falla& f) {
    *error = QStringLiteral("%1 %2: %3.").arg(d.tablaEncabezado == QLatin1String("FACTURAS") ? QStringLiteral("Factura")
                                                                                            : QStringLiteral("Documento"),
                                               clave, f.texto);
    return std::nullopt;
  }
  return d;
}
