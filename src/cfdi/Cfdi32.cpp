#include "cfdi/Cfdi32.h"

#include <QDate>
#include <QDateTime>

#include "cfdi/TextoCfdi.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"
#include "shell/LimpiezaTexto.h"

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX (cadena original)");

struct FallaNota {
  QString texto;
};

QString Limpio(const QString& t) { return RecortaBlancos(LimpiaTexto(t)); }

// Two decimals, half away from zero, no grouping.
QString Importe(const Decimal& d) { return cfdi::Numero(d, 2); }

// Two to four decimals: the value at four decimals without the zeros after the second.
QString Cantidad(const Decimal& d) {
  QString t = cfdi::Numero(d, 4);
  while (t.endsWith(u'0') && t.size() - t.indexOf(u'.') > 3) t.chop(1);
  return t;
}

// A customs date as year-month-day: a stored ISO or day/month/year text.
std::optional<QString> FechaAduana(const QString& texto) {
  const QString t = texto.trimmed();
  for (const char* formato : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
    const QDateTime f = QDateTime::fromString(t, QString::fromLatin1(formato));
    if (f.isValid()) return f.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
    if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd"));
  }
  return std::nullopt;
}

const TablasNota32 kTablas[] = {
    {"NOTASCRED", "DETNCRED", "SERIENOTACREDITO", "egreso"},
    {"NOTASCARGO", "DETNCARGO", "SERIENOTACARGO", "ingreso"},
    {"NOTASDESC", "DETNDESC", "SERIENOTADESCUENTO", "egreso"},
};

// The address attributes of an element, in the transform's order. `requeridos`
// are always written (the transform gives their piece even when absent); the
// others only when the stored value, trimmed of blanks, is not empty.
void Domicilio(NodoCfdi& n, const Registros& r, std::initializer_list<const char*> requeridos) {
  static const std::pair<const char*, const char*> kPartes[] = {
      {"calle", "DIRECCION"}, {"colonia", "COLONIA"}, {"localidad", "CIUDAD"}, {"municipio", "DELEGACION"},
      {"estado", "ESTADO"},   {"pais", "PAIS"},       {"codigoPostal", "CP"}};
  for (const auto& [atributo, columna] : kPartes) {
    const QString valor = r.Texto(QLatin1String(columna));
    bool requerido = false;
    for (const char* q : requeridos) requerido = requerido || qstrcmp(q, atributo) == 0;
    if (requerido || !RecortaBlancos(valor).isEmpty()) n.Atributo(QLatin1String(atributo), Limpio(valor));
  }
}

class Lector {
public:
  Lector(Conexion& c, TipoNota32 t, const QString& serie, int folio) : c_(c), t_(TablasDeNota32(t)), serie_(serie), folio_(folio) {}

  NotaCfdi32 Lee() {
    NotaCfdi32 n;
    n.serie = serie_;
    n.folio = folio_;
    Registros h = c_.Consulta(QStringLiteral("SELECT * FROM %1 WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(t_.encabezado)),
                              {serie_, folio_});
    if (!h.Siguiente()) Falla(QStringLiteral("no está guardada"));
    for (const char* c : {"FECHA", "SUBTOTAL", "DESCUENTO", "TOTAL", "RFC", "TOTALIMPUESTO", "SUCURSAL"})
      if (h.Exacto(QLatin1String(c)).isNull()) Falla(QStringLiteral("no tiene %1").arg(QLatin1String(c)));
    const QDateTime fecha = h.FechaHora(QStringLiteral("FECHA"));
    n.version = VersionNota32(fecha);
    const bool v32 = n.version == QLatin1String("3.2");
    n.espacios = {{QStringLiteral("cfdi"), QStringLiteral("http://www.sat.gob.mx/cfd/3"),
                   v32 ? QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv32.xsd")
                       : QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv3.xsd")}};

    NodoCfdi& raiz = n.comprobante;
    raiz.nombre = QStringLiteral("cfdi:Comprobante");
    raiz.Atributo(QStringLiteral("version"), n.version);
    raiz.Atributo(QStringLiteral("fecha"), fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    raiz.Atributo(QStringLiteral("tipoDeComprobante"), QLatin1String(t_.tipoComprobante));
    raiz.Atributo(QStringLiteral("formaDePago"), QStringLiteral("Pago en una sola exhibicion"));
    const bool contado = !h.Exacto(QStringLiteral("PLAZO")).isNull() && h.Entero(QStringLiteral("PLAZO")) == 0;
    raiz.Atributo(QStringLiteral("condicionesDePago"), contado ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"));
    raiz.Atributo(QStringLiteral("subTotal"), Importe(h.DecimalDe(QStringLiteral("SUBTOTAL"))));
    raiz.Atributo(QStringLiteral("descuento"), Importe(h.DecimalDe(QStringLiteral("DESCUENTO"))));
    // Currency: the stored letter or word.
    const QString moneda = h.Texto(QStringLiteral("MONEDA")).trimmed();
    const QString tipoCambio = Importe(h.DecimalDe(QStringLiteral("TIPOCAMBIO")));
    struct Moneda {
      QStringList claves;
      const char* sat;
      bool pesos;
    };
    static const Moneda kMonedas[] = {{{"P", "PESOS"}, "MXN", true},
                                      {{"D", "U", "DOLARES"}, "USD", false},
                                      {{"E", "EUROS"}, "EUR", false}};
    QString cambio = tipoCambio, codigo = moneda;
    for (const Moneda& m : kMonedas)
      if (m.claves.contains(moneda)) {
        cambio = m.pesos ? QStringLiteral("1.00") : tipoCambio;
        codigo = QLatin1String(m.sat);
        break;
      }
    raiz.Atributo(QStringLiteral("TipoCambio"), cambio);
    raiz.Atributo(QStringLiteral("Moneda"), codigo);
    raiz.Atributo(QStringLiteral("total"), Importe(h.DecimalDe(QStringLiteral("TOTAL"))));
    if (v32) {
      raiz.Atributo(QStringLiteral("metodoDePago"), Limpio(DejaSoloNumeros(h.Texto(QStringLiteral("METODOPAGO")))));
      raiz.Atributo(QStringLiteral("LugarExpedicion"), Limpio(h.Texto(QStringLiteral("LUGAREXPEDICION"))));
      const QString cuenta = h.Texto(QStringLiteral("NUMCTAPAG"));
      raiz.AtributoSi(RecortaBlancos(cuenta).size() >= 4, QStringLiteral("NumCtaPago"), Limpio(cuenta));
    }

    // Issuer: the company and the note's branch.
    NodoCfdi& emisor = raiz.Hijo(QStringLiteral("cfdi:Emisor"));
    Registros v = c_.Consulta(QStringLiteral("SELECT * FROM VARSIS LIMIT 1"));
    if (!v.Siguiente()) Falla(QStringLiteral("no tiene los datos de la empresa (VARSIS)"));
    emisor.Atributo(QStringLiteral("rfc"), RecortaBlancos(v.Texto(QStringLiteral("RFC"))));
    emisor.Atributo(QStringLiteral("nombre"), Limpio(v.Texto(QStringLiteral("CONTRIBUYENTE"))));
    Domicilio(emisor.Hijo(QStringLiteral("cfdi:DomicilioFiscal")), v,
              {"calle", "municipio", "estado", "pais", "codigoPostal"});
    Registros s = c_.Consulta(QStringLiteral("SELECT * FROM SUCURSALES WHERE SUCURSAL = ?"), {h.Texto(QStringLiteral("SUCURSAL"))});
    if (!s.Siguiente()) Falla(QStringLiteral("es de la sucursal %1, que no existe").arg(h.Texto(QStringLiteral("SUCURSAL"))));
    Domicilio(emisor.Hijo(QStringLiteral("cfdi:ExpedidoEn")), s, {"pais"});
    const QString regimen = h.Texto(QStringLiteral("REGIMEN"));
    // The 3.2 schema requires the regime: an empty one is left out and the schema check names it.
    if (v32 && !RecortaBlancos(regimen).isEmpty())
      emisor.Hijo(QStringLiteral("cfdi:RegimenFiscal")).Atributo(QStringLiteral("Regimen"), Limpio(regimen));

    // Receiver.
    NodoCfdi& receptor = raiz.Hijo(QStringLiteral("cfdi:Receptor"));
    receptor.Atributo(QStringLiteral("rfc"), Limpio(h.Texto(QStringLiteral("RFC"))));
    receptor.Atributo(QStringLiteral("nombre"), Limpio(h.Texto(QStringLiteral("NOMBRE"))));
    Domicilio(receptor.Hijo(QStringLiteral("cfdi:Domicilio")), h, {"pais"});

    // Lines and their customs data (the first row of the line's article).
    NodoCfdi& conceptos = raiz.Hijo(QStringLiteral("cfdi:Conceptos"));
    Registros l = c_.Consulta(
        QStringLiteral("SELECT * FROM %1 WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA").arg(QLatin1String(t_.detalle)),
        {serie_, folio_});
    while (l.Siguiente()) {
      const QString partida = QString::number(l.Entero(QStringLiteral("PARTIDA")));
      for (const char* c : {"CANTIDAD", "DESCRIPCION", "PRECIO", "IMPORTE", "UNIDAD"})
        if (l.Exacto(QLatin1String(c)).isNull()) Falla(QStringLiteral("tiene la partida %1 sin %2").arg(partida, QLatin1String(c)));
      NodoCfdi& concepto = conceptos.Hijo(QStringLiteral("cfdi:Concepto"));
      concepto.Atributo(QStringLiteral("cantidad"), Cantidad(l.DecimalDe(QStringLiteral("CANTIDAD"))));
      concepto.Atributo(QStringLiteral("unidad"), Limpio(l.Texto(QStringLiteral("UNIDAD"))));
      const QString articulo = l.Texto(QStringLiteral("ARTICULO"));
      concepto.AtributoSi(!RecortaBlancos(articulo).isEmpty(), QStringLiteral("noIdentificacion"), Limpio(articulo));
      concepto.Atributo(QStringLiteral("descripcion"), Limpio(l.Texto(QStringLiteral("DESCRIPCION"))));
      concepto.Atributo(QStringLiteral("valorUnitario"), Cantidad(l.DecimalDe(QStringLiteral("PRECIO"))));
      concepto.Atributo(QStringLiteral("importe"), Importe(l.DecimalDe(QStringLiteral("IMPORTE"))));
      Registros a = c_.Consulta(
          QStringLiteral("SELECT NOPEDIMENTO, FECHAPEDIMENTO, ADUANA FROM DATOSADUANALES WHERE SERIE = ? AND FOLIO = ? "
                         "AND COALESCE(ARTICULO, '') = ? LIMIT 1"),
          {RecortaBlancos(serie_), folio_, articulo});
      if (a.Siguiente()) {
        const auto fechaAduana = FechaAduana(a.Texto(QStringLiteral("FECHAPEDIMENTO")));
        if (!fechaAduana)
          Falla(QStringLiteral("tiene en la partida %1 la fecha de pedimento \"%2\", que no es una fecha")
                    .arg(partida, a.Texto(QStringLiteral("FECHAPEDIMENTO"))));
        NodoCfdi& aduana = concepto.Hijo(QStringLiteral("cfdi:InformacionAduanera"));
        aduana.Atributo(QStringLiteral("numero"), RecortaBlancos(a.Texto(QStringLiteral("NOPEDIMENTO"))));
        aduana.Atributo(QStringLiteral("fecha"), *fechaAduana);
        const QString nombreAduana = RecortaBlancos(a.Texto(QStringLiteral("ADUANA")));
        aduana.AtributoSi(!nombreAduana.isEmpty(), QStringLiteral("aduana"), nombreAduana);
      }
    }

    // Taxes: retained IVA and ISR, transferred IVA and IEPS; totals rounded once.
    const Decimal retIva = h.DecimalDe(QStringLiteral("RETIVA")), retIsr = h.DecimalDe(QStringLiteral("RETISR"));
    const Decimal iva = h.DecimalDe(QStringLiteral("TOTALIMPUESTO")), ieps = h.DecimalDe(QStringLiteral("IEPS"));
    NodoCfdi& impuestos = raiz.Hijo(QStringLiteral("cfdi:Impuestos"));
    impuestos.Atributo(QStringLiteral("totalImpuestosRetenidos"), Importe(retIva + retIsr));
    impuestos.Atributo(QStringLiteral("totalImpuestosTrasladados"), Importe(iva + ieps));
    NodoCfdi& retenciones = impuestos.Hijo(QStringLiteral("cfdi:Retenciones"));
    retenciones.Hijo(QStringLiteral("cfdi:Retencion")).Atributo(QStringLiteral("impuesto"), QStringLiteral("IVA")).Atributo(QStringLiteral("importe"), Importe(retIva));
    retenciones.Hijo(QStringLiteral("cfdi:Retencion")).Atributo(QStringLiteral("impuesto"), QStringLiteral("ISR")).Atributo(QStringLiteral("importe"), Importe(retIsr));
    NodoCfdi& traslados = impuestos.Hijo(QStringLiteral("cfdi:Traslados"));
    traslados.Hijo(QStringLiteral("cfdi:Traslado"))
        .Atributo(QStringLiteral("impuesto"), QStringLiteral("IVA"))
        .Atributo(QStringLiteral("tasa"), Importe(Decimal(h.Entero(QStringLiteral("PORCENTAJEIVA")))))
        .Atributo(QStringLiteral("importe"), Importe(iva));
    traslados.Hijo(QStringLiteral("cfdi:Traslado"))
        .Atributo(QStringLiteral("impuesto"), QStringLiteral("IEPS"))
        .Atributo(QStringLiteral("tasa"), Importe(h.DecimalDe(QStringLiteral("PORCENTAJEIEPS"))))
        .Atributo(QStringLiteral("importe"), Importe(ieps));
    return n;
  }

private:
  [[noreturn]] void Falla(const QString& razon) {
    throw FallaNota{QStringLiteral("La nota %1 %2 %3").arg(serie_.trimmed()).arg(folio_).arg(razon)};
  }
  Conexion& c_;
  const TablasNota32& t_;
  QString serie_;
  int folio_;
};

}  // namespace

const TablasNota32& TablasDeNota32(TipoNota32 tipo) { return kTablas[int(tipo) - 1]; }

QString VersionNota32(const QDateTime& fecha) {
  return fecha.isValid() && fecha.date().year() > 2011 ? QStringLiteral("3.2") : QStringLiteral("3.0");
}

std::optional<NotaCfdi32> LeeNota32(Conexion& con, TipoNota32 tipo, const QString& serie, int folio, QString* error) {
  try {
    return Lector(con, tipo, serie, folio).Lee();
  } catch (const FallaNota& f) {
    *error = f.texto;
    return std::nullopt;
  }
}

QString CadenaOriginal32(const NotaCfdi32& nota) { return CadenaDeNodo(nota.comprobante); }

bool GeneraCadenaNota32(Sesion& sesion, TipoNota32 tipo, const QString& serie, int folio) {
  Conexion& con = *sesion.oConexion;
  auto falla = [&](const QString& texto) {
    sesion.sErrorPAC = texto;
    sesion.mensajes->Muestra(texto, kTitulo, Icono::Exclamacion);
    return false;
  };
  Transaccion t(con);
  if (con.Escalar(QStringLiteral("SELECT 1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {serie, folio}).isValid())
    return true;
  // The number stored with the string is the approval's; the seal is made with
  // the series' certificate, so both must be the same certificate.
  Registros ap = con.Consulta(QStringLiteral("SELECT CERTIFICADO FROM APROBACION WHERE SERIE = ? AND ACTIVO = 1 LIMIT 1"), {serie});
  if (!ap.Siguiente() || ap.Exacto(QStringLiteral("CERTIFICADO")).isNull())
    return falla(QStringLiteral("La serie %1 no tiene una aprobación activa con número de certificado; no se generó la "
                                "cadena original de la nota %1 %2")
                     .arg(serie.trimmed())
                     .arg(folio));
  const QString deAprobacion = ap.Texto(QStringLiteral("CERTIFICADO")).trimmed();
  Registros cf = con.Consulta(QStringLiteral("SELECT ARCHIVOCER FROM CLAFIEL WHERE SERIE = ? LIMIT 1"), {serie.trimmed()});
  const QString archivoCer = cf.Siguiente() ? cf.Texto(QStringLiteral("ARCHIVOCER")).trimmed() : QString();
  const auto certificado = archivoCer.isEmpty() ? nullptr : Certificado::DeArchivo(RutaEnCarpeta(sesion.sCarpetaDatos, archivoCer));
  if (!certificado)
    return falla(QStringLiteral("No se pudo leer el certificado de la serie %1 (%2); no se generó la cadena original")
                     .arg(serie.trimmed(), archivoCer));
  const QString deSerie = certificado->NumeroCertificado().trimmed();
  if (deAprobacion != deSerie)
    return falla(QStringLiteral("El número de certificado de la aprobación de la serie %1 (%2) no es el del certificado "
                                "de la serie (%3); no se generó la cadena original de la nota %1 %4")
                     .arg(serie.trimmed(), deAprobacion, deSerie)
                     .arg(folio));
  QString error;
  const auto nota = LeeNota32(con, tipo, serie, folio, &error);
  if (!nota) return falla(error + QStringLiteral("; no se generó su cadena original"));
  con.Inserta(QStringLiteral("DATOSELECTRONICA"),
              {"FOLIO", "SERIE", "ANIOAPROB", "NOAPROB", "CADENAORIG", "SELLO", "CERTIFICADO", "SERIECERTIFICADO", "QUE",
               "QUIEN", "CUANDO", "DONDE", "POLIZA", "NOCERTIFICADO", "DARUZAR", "NOFOLIOS", "GENERADOS", "TIMBRADO",
               "SELLOSAT", "CERTIFICADOSAT", "FECHATIMBRADO", "UUID", "IMGCBBPAC", "ACUSECANCELACION",
               "CODIGOCANCELACION"},
              {folio, serie, 0, QString(), CadenaOriginal32(*nota), QString(), QString(), QString(), QStringLiteral("A"),
               sesion.sUsuario, con.Ahora(), sesion.sNombrePC, 0, deAprobacion, 0, 0, 0, QString(), QString(), QString(),
               QString(), QString(), QVariant(QMetaType(QMetaType::QByteArray)), QString(), QString()});
  t.Confirma();
  return true;
}

bool GeneraCadenaNotaCredito32(Sesion& s, const QString& serie, int folio) {
  return GeneraCadenaNota32(s, TipoNota32::Credito, serie, folio);
}
bool GeneraCadenaNotaCargo32(Sesion& s, const QString& serie, int folio) {
  return GeneraCadenaNota32(s, TipoNota32::Cargo, serie, folio);
}
bool GeneraCadenaNotaDescuento32(Sesion& s, const QString& serie, int folio) {
  return GeneraCadenaNota32(s, TipoNota32::Descuento, serie, folio);
}
