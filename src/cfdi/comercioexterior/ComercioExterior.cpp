#include "cfdi/comercioexterior/ComercioExterior.h"

#include <array>

#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"

using namespace cfdi;

namespace {

const QString kComplemento = QStringLiteral("CExterior");
const QString kVersion20 = QStringLiteral("2.0");

const QString kGeneral = QStringLiteral("SELECT * FROM COMERCIOEXTERIOR WHERE SERIE = ? AND FOLIO = ?");
const QString kMercancias =
    QStringLiteral("SELECT * FROM COMERCIOEXTERIORMERCANCIA WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");
const QString kDescripciones =
    QStringLiteral("SELECT * FROM DESCRIPCIONESESPECIFICAS WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");
const QString kRfcEmisor = QStringLiteral("SELECT RFC FROM VARSIS");

// The catalog look-ups; %1 and %2 are the folded column and the folded parameter.
const QString kPaisPorClave = QStringLiteral("SELECT C_PAIS FROM CAT_PAIS WHERE C_PAIS = ?");
const QString kPaisPorNombre = QStringLiteral("SELECT C_PAIS FROM CAT_PAIS WHERE %1 = %2 ORDER BY C_PAIS");
const QString kEstado =
    QStringLiteral("SELECT C_ESTADO FROM CAT_ESTADOS WHERE C_PAIS = ? AND %1 = %2 ORDER BY C_ESTADO");
// A foreign state: by its key, else by its whole name; the country's count of
// states tells a catalogued country from one whose state is free text.
// A state's key as typed in any case ("ks" is Kansas's "KS").
const QString kEstadoPorClave =
    QStringLiteral("SELECT C_ESTADO FROM CAT_ESTADOS WHERE C_PAIS = ? AND UPPER(C_ESTADO) = UPPER(?)");
const QString kEstadosDelPais = QStringLiteral("SELECT COUNT(*) FROM CAT_ESTADOS WHERE C_PAIS = ?");
const QString kMunicipio =
    QStringLiteral("SELECT C_MUNICIPIO FROM CAT_MUNICIPIO WHERE C_ESTADO = ? AND %1 = %2 ORDER BY C_MUNICIPIO");
const QString kLocalidad =
    QStringLiteral("SELECT C_LOCALIDAD FROM CAT_LOCALIDAD WHERE C_ESTADO = ? AND %1 = %2 ORDER BY C_DESCRIPCION, C_LOCALIDAD");
const QString kLocalidadDelCodigo =
    QStringLiteral("SELECT C_LOCALIDAD FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ? AND C_ESTADO = ?");
// The colony of that name within the postal code, or of that key.
const QString kColonia = QStringLiteral(
    "SELECT CLAVECOLONIA FROM CAT_COLONIA WHERE CLAVECP = ? AND %1 = %2 ORDER BY CLAVECOLONIA");
const QString kColoniaPorClave = QStringLiteral("SELECT CLAVECOLONIA FROM CAT_COLONIA WHERE CLAVECP = ? AND CLAVECOLONIA = ?");

const char* const kColumnasNulas[] = {"VERSION", "TIPOOPERACION", "TIPOCAMBIOUSD", "TOTALUSD"};

// The first key a look-up returns, "" when none.
QString Primero(Conexion& con, const QString& sql, const QVariantList& p) {
  Registros r = con.Consulta(sql, p);
  return r.Siguiente() ? r.Valor(0).toString().trimmed() : QString();
}

QString PorNombre(Conexion& con, const QString& plantilla, const QString& columna, QVariantList p,
                  const QString& nombre) {
  p << nombre.trimmed();
  return Primero(con, plantilla.arg(con.Pliega(columna), con.Pliega(QStringLiteral("?"))), p);
}

QString PaisPorNombre(Conexion& con, const QString& nombre) {
  return nombre.trimmed().isEmpty() ? QString() : PorNombre(con, kPaisPorNombre, QStringLiteral("DESCRIPCION"), {}, nombre);
}

// "#########0.00####": two to six decimals.
QString DosASeis(const Decimal& d) {
  QString t = Numero(d, 6);
  while (t.endsWith(u'0') && t.size() - t.indexOf(u'.') > 3) t.chop(1);
  return t;
}

// The state of a country other than Mexico: where the SAT lists that country's
// states, its key, or the one state of exactly that name; elsewhere the text as
// typed. An unknown or ambiguous name sets *falta.
QString EstadoExtranjero(Conexion& con, const QString& pais, const QString& estado, const char* quien, QString* falta) {
  if (con.Escalar(kEstadosDelPais, {pais}).toLongLong() == 0) return estado;
  const QString clave = Primero(con, kEstadoPorClave, {pais, estado});
  if (!clave.isEmpty()) return clave;
  Registros r = con.Consulta(kEstado.arg(con.Pliega(QStringLiteral("C_DESCRIPCION")), con.Pliega(QStringLiteral("?"))),
                             {pais, estado});
  QStringList claves;
  while (r.Siguiente()) claves << r.Valor(0).toString().trimmed();
  if (claves.size() == 1) return claves.front();
  *falta = claves.isEmpty()
               ? QStringLiteral("El estado \"%1\" %2 no está en el catálogo de estados del SAT para el país %3")
                     .arg(estado, QLatin1String(quien), pais)
               : QStringLiteral("El estado \"%1\" %2 corresponde a varias claves del catálogo de estados del SAT (%3); "
                                "escriba su clave")
                     .arg(estado, QLatin1String(quien), claves.join(QStringLiteral(", ")));
  return QString();
}

// An address with its keys worked out.
struct Domicilio {
  QString calle, numExt, numInt, colonia, localidad, referencia, municipio, estado, pais, cp;
};

enum class Parte { Emisor, Receptor, Destinatario };

// Each party as a message names it, and the box in which its colonia is chosen.
struct DichoParte {
  const char* nombre;
  const char* cajaColonia;
};
const DichoParte& Dicho(Parte p) {
  static const DichoParte dichos[] = {
      {"del emisor", "la lista Colonia de los Datos Emisor del Complemento de Comercio Exterior"},
      {"del receptor", "la lista Colonia de los datos del cliente"},
      {"del destinatario", "la lista Colonia de los Datos Destinatario del Complemento de Comercio Exterior"},
  };
  return dichos[static_cast<int>(p)];
}

// A Mexican colonia as the element carries it: its c_Colonia key within the
// postal code, from the key as stored (or a list item "KEY - Name") or from its
// name. Empty text when it is none of the code's colonias.
QString ClaveColoniaMexicana(Conexion& con, const QString& cp, const QString& colonia) {
  const QString t = colonia.trimmed();
  const qsizetype guion = t.indexOf(QLatin1String(" - "));
  const QString clave = Primero(con, kColoniaPorClave, {cp, guion > 0 ? t.left(guion).trimmed() : t});
  return clave.isEmpty() ? PorNombre(con, kColonia, QStringLiteral("DESCOLONIA"), {cp}, t) : clave;
}

// How an element is built: for a new document, or as a stamped document was
// sealed. A stamped one was sealed by the writer of its day, which left out a
// Mexican colonia its postal code lacks; it is written again as it was sealed
// (the stored original string then decides whether the rows still give it).
enum class Armado { Nuevo, ComoSellado };

// The address of a party from its columns (prefix E, R or D); *falta names a
// required value that is missing.
Domicilio ResuelveDomicilio(Conexion& con, const GeneralComercioExterior& g, Parte parte, Armado armado,
                            QString* falta) {
  const QString p = parte == Parte::Emisor ? QStringLiteral("E") : parte == Parte::Receptor ? QStringLiteral("R")
                                                                                            : QStringLiteral("D");
  auto c = [&](const char* sufijo) { return g.texto.value(p + QLatin1String(sufijo)); };
  const bool emisor = parte == Parte::Emisor;
  Domicilio d;
  d.calle = c("CALLE");
  d.numExt = emisor ? c("NUMEXTERIOR") : c("NUMEROEXTERIOR");
  d.numInt = emisor ? c("NUMINTERIOR") : c("NUMEROINTERIOR");
  d.referencia = c("REFERENCIA");
  d.cp = c("CODIGOPOSTAL").trimmed();
  const QString nombrePais = c("PAIS");
  const char* quien = Dicho(parte).nombre;
  // The country: the receiver's is stored as its key, the others by name.
  if (parte == Parte::Receptor)
    d.pais = nombrePais.trimmed().isEmpty() ? QString() : Primero(con, kPaisPorClave, {nombrePais.trimmed()});
  else
    d.pais = PaisPorNombre(con, nombrePais);
  if (d.pais.isEmpty()) {
    *falta = QStringLiteral("El país \"%1\" %2 no está en el catálogo de países del SAT").arg(nombrePais.trimmed(), QLatin1String(quien));
    return d;
  }
  const QString estado = c("ESTADO").trimmed();
  if (d.pais == QLatin1String("MEX")) {
    if (!estado.isEmpty()) d.estado = PorNombre(con, kEstado, QStringLiteral("C_DESCRIPCION"), {d.pais}, estado);
    if (d.estado.isEmpty()) {
      *falta = QStringLiteral("El estado \"%1\" %2 no está en el catálogo de estados del SAT").arg(estado, QLatin1String(quien));
      return d;
    }
    if (!c("MUNICIPIO").trimmed().isEmpty())
      d.municipio = PorNombre(con, kMunicipio, QStringLiteral("C_DESCRIPCION"), {d.estado}, c("MUNICIPIO"));
    if (!c("LOCALIDAD").trimmed().isEmpty())
      d.localidad = emisor ? Primero(con, kLocalidadDelCodigo, {d.cp, d.estado})
                           : PorNombre(con, kLocalidad, QStringLiteral("C_DESCRIPCION"), {d.estado}, c("LOCALIDAD"));
    // A colonia typed is never left out of a new document: one its code lacks is
    // refused, naming its box.
    if (!c("COLONIA").trimmed().isEmpty()) {
      d.colonia = ClaveColoniaMexicana(con, d.cp, c("COLONIA"));
      if (d.colonia.isEmpty() && armado == Armado::Nuevo) {
        *falta = QStringLiteral("La colonia \"%1\" %2 no es una colonia del código postal %3 en el catálogo de colonias "
                                "del SAT: elija en %4 una de las de ese código postal, o déjela vacía.")
                     .arg(c("COLONIA").trimmed(), QLatin1String(quien), d.cp, QLatin1String(Dicho(parte).cajaColonia));
        return d;
      }
    }
  } else {
    d.colonia = c("COLONIA");
    d.localidad = c("LOCALIDAD");
    d.municipio = c("MUNICIPIO");
    if (estado.isEmpty()) {
      *falta = QStringLiteral("El estado %1 es requerido").arg(QLatin1String(quien));
      return d;
    }
    d.estado = EstadoExtranjero(con, d.pais, estado, quien, falta);
  }
  return d;
}

void AgregaDomicilio(NodoCfdi& padre, const QString& prefijo, const Domicilio& d) {
  padre.Hijo(prefijo + QStringLiteral(":Domicilio"))
      .Atributo(QStringLiteral("Calle"), d.calle)
      .AtributoSi(!d.numExt.isEmpty(), QStringLiteral("NumeroExterior"), d.numExt)
      .AtributoSi(!d.numInt.isEmpty(), QStringLiteral("NumeroInterior"), d.numInt)
      .AtributoSi(!d.colonia.isEmpty(), QStringLiteral("Colonia"), d.colonia)
      .AtributoSi(!d.localidad.isEmpty(), QStringLiteral("Localidad"), d.localidad)
      .AtributoSi(!d.referencia.isEmpty(), QStringLiteral("Referencia"), d.referencia)
      .AtributoSi(!d.municipio.isEmpty(), QStringLiteral("Municipio"), d.municipio)
      .Atributo(QStringLiteral("Estado"), d.estado)
      .Atributo(QStringLiteral("Pais"), d.pais)
      .Atributo(QStringLiteral("CodigoPostal"), d.cp);
}

QString TipoOperacion(const GeneralComercioExterior& g) {
  return g.nulo.value(QStringLiteral("TIPOOPERACION")) ? QStringLiteral("2") : g.T("TIPOOPERACION");
}

// The version the row was captured in: "2.0" for every capture since that
// version; a row without one is a stored 1.1 document.
QString VersionDe(const GeneralComercioExterior& g) {
  return g.nulo.value(QStringLiteral("VERSION")) || g.T("VERSION").trimmed().isEmpty() ? QStringLiteral("1.1")
                                                                                     : g.T("VERSION").trimmed();
}

bool EsVersion20(const GeneralComercioExterior& g) { return VersionDe(g) == kVersion20; }

// 2.0 has no operation type: every element carries its goods.
bool ConMercancias(const GeneralComercioExterior& g, bool version20) {
  return version20 || TipoOperacion(g) != QLatin1String("A");
}

bool ConPropietario(const GeneralComercioExterior& g, const QString& tipoComprobante) {
  return g.T("MOTIVOTRASLADO") == QLatin1String("05") && tipoComprobante == QLatin1String("T") &&
         !g.T("PNUMREGIDTRIB").isEmpty() && !g.T("PRESIDENCIAFISCAL").isEmpty();
}

// Everything the element needs from its general row, resolved once.
struct Resuelto {
  Domicilio emisor, receptor, destinatario;
  QString residencia;
};

QString Resuelve(Conexion& con, const GeneralComercioExterior& g, const QString& tipoComprobante, bool version20,
                 Armado armado, Resuelto* r) {
  QString falta;
  if (version20) {
    // The values 2.0 requires of every element.
    if (g.T("CLAVEDEPEDIMENTO").trimmed().isEmpty())
      return QStringLiteral("La Clave de Pedimento del Complemento de Comercio Exterior es requerida");
    if (g.T("CERTIFICADOORIGEN").trimmed().isEmpty())
      return QStringLiteral("El Certificado de Origen del Complemento de Comercio Exterior es requerido");
    if (g.tipoCambioUsd <= Decimal(0))
      return QStringLiteral("El Tipo de Cambio USD del Complemento de Comercio Exterior es requerido");
    if (g.totalUsd <= Decimal(0)) return QStringLiteral("El Total USD del Complemento de Comercio Exterior es requerido");
  } else if (TipoOperacion(g) != QLatin1String("A") && g.totalUsd <= Decimal(0)) {
    return QStringLiteral("El Total USD del Complemento de Comercio Exterior es requerido para el tipo de operación %1")
        .arg(TipoOperacion(g));
  }
  r->emisor = ResuelveDomicilio(con, g, Parte::Emisor, armado, &falta);
  if (!falta.isEmpty()) return falta;
  if (ConPropietario(g, tipoComprobante)) {
    r->residencia = PaisPorNombre(con, g.T("PRESIDENCIAFISCAL"));
    if (r->residencia.isEmpty())
      return QStringLiteral("La residencia fiscal \"%1\" del propietario no está en el catálogo de países del SAT")
          .arg(g.T("PRESIDENCIAFISCAL").trimmed());
  }
  if (!g.T("RCALLE").isEmpty()) {
    r->receptor = ResuelveDomicilio(con, g, Parte::Receptor, armado, &falta);
    if (!falta.isEmpty()) return falta;
  }
  if (!g.T("DCALLE").isEmpty()) {
    r->destinatario = ResuelveDomicilio(con, g, Parte::Destinatario, armado, &falta);
    if (!falta.isEmpty()) return falta;
  }
  return {};
}

void AgregaMercancias(Conexion& con, const QString& serie, int folio, const QString& prefijo, bool version20,
                      NodoCfdi& ce) {
  // Every description of the document, by the identification of its goods.
  QHash<QString, std::vector<std::array<QString, 4>>> descripciones;
  Registros d = con.Consulta(kDescripciones, {serie, folio});
  while (d.Siguiente())
    descripciones[d.Texto("NOIDENTIFICACION")].push_back(
        {d.Texto("MARCA"), d.Texto("MODELO"), d.Texto("SUBMODELO"), d.Texto("NUMEROSERIE")});
  NodoCfdi& mercancias = ce.Hijo(prefijo + QStringLiteral(":Mercancias"));
  Registros m = con.Consulta(kMercancias, {serie, folio});
  while (m.Siguiente()) {
    const QString unidad = m.Texto("UNIDADADUANA");
    const bool noventaYNueve = unidad == QLatin1String("99");
    NodoCfdi& n = mercancias.Hijo(prefijo + QStringLiteral(":Mercancia"));
    n.Atributo(QStringLiteral("NoIdentificacion"), m.Texto("NOIDENTIFICACION"))
        .AtributoSi(!noventaYNueve && !m.Texto("FRACCIONARANCELARIA").isEmpty(), QStringLiteral("FraccionArancelaria"),
                    m.Texto("FRACCIONARANCELARIA"))
        .AtributoSi(!m.EsNulo("CANTIDADADUANA"), QStringLiteral("CantidadAduana"), Numero(m.DecimalDe("CANTIDADADUANA"), kDecimalesCantidadAduana))
        .AtributoSi(!unidad.isEmpty(), QStringLiteral("UnidadAduana"), unidad)
        .AtributoSi(noventaYNueve || !m.EsNulo("VALORUNITARIOADUANA"), QStringLiteral("ValorUnitarioAduana"),
                    noventaYNueve ? QStringLiteral("0.00")
                    : version20   ? TextoValorUnitarioAduana(m.DecimalDe("VALORUNITARIOADUANA"))
                                  : Numero(m.DecimalDe("VALORUNITARIOADUANA"), kDecimalesValorUnitarioAduana))
        .Atributo(QStringLiteral("ValorDolares"), Numero(m.DecimalDe("VALORDOLARES"), 2));
    for (const auto& v : descripciones.value(m.Texto("NOIDENTIFICACION")))
      n.Hijo(prefijo + QStringLiteral(":DescripcionesEspecificas"))
          .Atributo(QStringLiteral("Marca"), v[0])
          .AtributoSi(!v[1].isEmpty(), QStringLiteral("Modelo"), v[1])
          .AtributoSi(!v[2].isEmpty(), QStringLiteral("SubModelo"), v[2])
          .AtributoSi(!v[3].isEmpty(), QStringLiteral("NumeroSerie"), v[3]);
  }
}

}  // namespace

QString TextoValorUnitarioAduana(const Decimal& valor) { return DosASeis(valor); }

LimitesValorDolares LimitesDeValorDolares(const Decimal& cantidadAduana, const Decimal& valorUnitarioAduana) {
  // Half a unit of the last decimal, 5 x 10^-(d+1), written exactly (a division
  // would carry its twenty decimals into the products).
  auto mediaUnidad = [](int decimales) { return Decimal::De(QStringLiteral("5e-%1").arg(decimales + 1)); };
  const Decimal cantidad = cantidadAduana.Redondea(kDecimalesCantidadAduana);
  const QString escrito = TextoValorUnitarioAduana(valorUnitarioAduana);
  const Decimal unitario = Decimal::De(escrito);
  const int decimalesUnitario = int(escrito.size() - escrito.indexOf(u'.') - 1);
  const Decimal dc = mediaUnidad(kDecimalesCantidadAduana), dv = mediaUnidad(decimalesUnitario);
  const Decimal epsilon = Decimal::De(QStringLiteral("0.000000000001"));
  const Decimal inferior = ((cantidad - dc) * (unitario - dv)).Redondea(2, Redondeo::Trunca);
  const Decimal alto = (cantidad + dc - epsilon) * (unitario + dv - epsilon);
  Decimal superior = alto.Redondea(2, Redondeo::Trunca);
  if (superior < alto) superior += Decimal::De(QStringLiteral("0.01"));
  return {inferior, superior};
}

LimitesValorDolares LimitesDolaresDeImporte(const QString& importe, const QString& tipoCambio,
                                            const Decimal& tipoCambioUsd) {
  if (tipoCambioUsd <= Decimal(0)) return {};
  // Half a unit of the last written decimal of a value.
  auto mediaUnidad = [](const QString& escrito) {
    const qsizetype punto = escrito.indexOf(u'.');
    return Decimal::De(QStringLiteral("5e-%1").arg((punto < 0 ? 0 : escrito.size() - punto - 1) + 1));
  };
  const Decimal epsilon = Decimal::De(QStringLiteral("0.000000000001"));
  const bool pesos = tipoCambio.trimmed().isEmpty();
  const Decimal s = Decimal::De(importe.trimmed()), es = mediaUnidad(importe.trimmed());
  const Decimal t = pesos ? Decimal(1) : Decimal::De(tipoCambio.trimmed());
  const Decimal et = pesos ? Decimal(0) : mediaUnidad(tipoCambio.trimmed());
  const Decimal u = tipoCambioUsd;
  const Decimal inferior = ((s - es) * (t - et) / (u + et - epsilon)).Redondea(2, Redondeo::Trunca);
  const Decimal alto = (s + es - epsilon) * (t + et - epsilon) / (u - et);
  Decimal superior = alto.Redondea(2, Redondeo::Trunca);
  if (superior < alto) superior += Decimal::De(QStringLiteral("0.01"));
  return {inferior, superior};
}

EspacioCfdi EspacioComercioExterior11() {
  return {QStringLiteral("cce11"), QStringLiteral("http://www.sat.gob.mx/ComercioExterior11"),
          QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/ComercioExterior11/ComercioExterior11.xsd")};
}

EspacioCfdi EspacioComercioExterior20() {
  return {QStringLiteral("cce20"), QStringLiteral("http://www.sat.gob.mx/ComercioExterior20"),
          QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/ComercioExterior20/ComercioExterior20.xsd")};
}

EspacioCfdi EspacioComercioExterior(const NodoCfdi& elemento) {
  return elemento.nombre.startsWith(QLatin1String("cce20:")) ? EspacioComercioExterior20() : EspacioComercioExterior11();
}

GeneralComercioExterior GeneralComercioExterior::De(const Registros& fila) {
  GeneralComercioExterior g;
  for (int i = 0; i < fila.Columnas(); ++i) g.texto.insert(fila.NombreColumna(i).toUpper(), fila.Texto(fila.NombreColumna(i)));
  for (const char* c : kColumnasNulas) g.nulo.insert(QLatin1String(c), fila.EsNulo(QLatin1String(c)));
  g.tipoCambioUsd = fila.DecimalDe(QStringLiteral("TIPOCAMBIOUSD"));
  g.totalUsd = fila.DecimalDe(QStringLiteral("TOTALUSD"));
  return g;
}

QString FaltaEnComercioExterior(Conexion& con, const GeneralComercioExterior& g, const QString& tipoComprobante) {
  Resuelto r;
  return Resuelve(con, g, tipoComprobante, EsVersion20(g), Armado::Nuevo, &r);
}

bool ComercioExteriorVigente(const GeneralComercioExterior& g) { return EsVersion20(g); }

namespace {

std::optional<NodoCfdi> Nodo(Conexion& con, const QString& serie, int folio, const QString& complemento,
                             const QString& tipoComprobante, bool admite20, Armado armado, QString* error) {
  error->clear();
  if (complemento != kComplemento) return std::nullopt;
  Registros fila = con.Consulta(kGeneral, {serie, folio});
  // A document saved without its rows carries no element; the issue checks
  // refuse such a capture before it is saved.
  if (!fila.Siguiente()) return std::nullopt;
  const GeneralComercioExterior g = GeneralComercioExterior::De(fila);
  const bool v20 = admite20 && EsVersion20(g);
  Resuelto r;
  *error = Resuelve(con, g, tipoComprobante, v20, armado, &r);
  if (!error->isEmpty()) return std::nullopt;

  const QString prefijo = v20 ? QStringLiteral("cce20") : QStringLiteral("cce11");
  const QString version = v20 ? kVersion20 : admite20 ? VersionDe(g) : QStringLiteral("1.1");
  const QString operacion = TipoOperacion(g);
  const bool completa = ConMercancias(g, v20);
  auto e = [&](const char* local) { return prefijo + u':' + QLatin1String(local); };
  NodoCfdi ce{e("ComercioExterior"), {}, {}, {}};
  ce.Atributo(QStringLiteral("Version"), version);
  auto si = [&](const char* columna) { return completa && !g.T(columna).isEmpty(); };
  bool esUno = false;
  const int certificado = g.T("CERTIFICADOORIGEN").toInt(&esUno);
  esUno = esUno && certificado == 1;
  ce.AtributoSi(si("MOTIVOTRASLADO"), QStringLiteral("MotivoTraslado"), g.T("MOTIVOTRASLADO"))
      .AtributoSi(!v20, QStringLiteral("TipoOperacion"), operacion)
      .AtributoSi(si("CLAVEDEPEDIMENTO"), QStringLiteral("ClaveDePedimento"), g.T("CLAVEDEPEDIMENTO"))
      .AtributoSi(si("CERTIFICADOORIGEN"), QStringLiteral("CertificadoOrigen"), g.T("CERTIFICADOORIGEN"))
      .AtributoSi(si("NUMEROCERTIFICADOORIGEN") && esUno, QStringLiteral("NumCertificadoOrigen"),
                  g.T("NUMEROCERTIFICADOORIGEN"))
      .AtributoSi(si("NUMEROEXPORTADORCONFIABLE"), QStringLiteral("NumeroExportadorConfiable"),
                  g.T("NUMEROEXPORTADORCONFIABLE"))
      .AtributoSi(si("INCOTERM"), QStringLiteral("Incoterm"), g.T("INCOTERM"))
      .AtributoSi(!v20 && si("SUBDIVISION"), QStringLiteral("Subdivision"), g.T("SUBDIVISION"))
      .AtributoSi(si("OBSERVACIONES"), QStringLiteral("Observaciones"), g.T("OBSERVACIONES"))
      .AtributoSi(completa && g.tipoCambioUsd > Decimal(0), QStringLiteral("TipoCambioUSD"), DosASeis(g.tipoCambioUsd))
      .AtributoSi(completa && g.totalUsd > Decimal(0), QStringLiteral("TotalUSD"), Numero(g.totalUsd, 2));

  const QString rfcEmisor = con.Escalar(kRfcEmisor).toString().trimmed();
  const QString curp = Limpia(g.T("ECURP")).trimmed();
  NodoCfdi& emisor = ce.Hijo(e("Emisor"));
  emisor.AtributoSi(rfcEmisor.size() == 13 && curp.size() == 18, QStringLiteral("Curp"), curp);
  AgregaDomicilio(emisor, prefijo, r.emisor);
  if (ConPropietario(g, tipoComprobante))
    ce.Hijo(e("Propietario"))
        .Atributo(QStringLiteral("NumRegIdTrib"), g.T("PNUMREGIDTRIB"))
        .Atributo(QStringLiteral("ResidenciaFiscal"), r.residencia);
  // A foreign receiver's tax id, the one its cfdi:Receptor carries (2.0 only:
  // a stored 1.1 element is rewritten as it was stamped).
  const QString idReceptor = v20 ? Limpia(g.T("RNUMREGIDTRIB")).trimmed() : QString();
  if (!g.T("RCALLE").isEmpty() || !idReceptor.isEmpty()) {
    NodoCfdi& receptor = ce.Hijo(e("Receptor"));
    receptor.AtributoSi(!idReceptor.isEmpty(), QStringLiteral("NumRegIdTrib"), idReceptor);
    if (!g.T("RCALLE").isEmpty()) AgregaDomicilio(receptor, prefijo, r.receptor);
  }
  if (!g.T("DCALLE").isEmpty()) {
    NodoCfdi& dest = ce.Hijo(e("Destinatario"));
    dest.AtributoSi(!g.T("DNUMREGIDTRIB").isEmpty(), QStringLiteral("NumRegIdTrib"), g.T("DNUMREGIDTRIB"))
        .AtributoSi(!g.T("DNOMBRE").isEmpty(), QStringLiteral("Nombre"), g.T("DNOMBRE"));
    AgregaDomicilio(dest, prefijo, r.destinatario);
  }
  if (completa) AgregaMercancias(con, serie, folio, prefijo, v20, ce);
  return ce;
}

}  // namespace

std::optional<NodoCfdi> NodoComercioExterior(Conexion& con, const QString& serie, int folio,
                                             const QString& complemento, const QString& tipoComprobante,
                                             QString* error, bool comoSellado) {
  return Nodo(con, serie, folio, complemento, tipoComprobante, true, comoSellado ? Armado::ComoSellado : Armado::Nuevo,
              error);
}

std::optional<NodoCfdi> NodoComercioExterior11(Conexion& con, const QString& serie, int folio,
                                               const QString& complemento, const QString& tipoComprobante,
                                               QString* error) {
  // A CFDI 3.3 is never written anew: only as it was stamped.
  return Nodo(con, serie, folio, complemento, tipoComprobante, false, Armado::ComoSellado, error);
}

QString CadenaComercioExterior(Conexion& con, const QString& serie, int folio, const QString& complemento,
                               const QString& tipoComprobante, QString* error) {
  QString e;
  const auto n = NodoComercioExterior(con, serie, folio, complemento, tipoComprobante, &e);
  if (error) *error = e;
  return n ? ValoresDeNodo(*n) : QString();
}
