#include "capture/complementos/ComplementosCaptura.h"

#include <vector>

#include "capture/FoliosTemp.h"
#include "cfdi/complementos/NodosComplementos.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace ComplementosCaptura {

namespace {

// One complement of the capture: the kind of document it goes with (nullptr:
// every document whose capture holds its rows), the key its rows carry and its
// tables, copied in this order.
struct Complemento {
  const char* tipo;
  Clave clave;
  std::vector<TablaComplemento> tablas;
};

const std::vector<Complemento>& Complementos() {
  static const std::vector<Complemento> k = {
      {nullptr, Clave::Captura,
       {{"TEMP_IMPLOCALES", "IMPLOCALES",
         "VERSION, TOTALTRASLADADOS, IMPORTETRASLADADOS, TASATRASLADADOS, DESCTRASLADADOS, TOTALRETENCIONES, "
         "IMPORTERETENCIONES, TASARETENCIONES, DESCRETENCIONES",
         ""}}},
      {"INE", Clave::INE,
       {{"TEMP_REGINE", "REGINE", "PARTIDA, TIPOPROCESO, TIPOCOMITE, CONTABILIDAD, CLAVEENTIDAD, AMBITO, IDCONTABILIDAD",
         "ORDER BY PARTIDA"}}},
      {nullptr, Clave::Notarios,
       {{"TEMP_NOTARIOSPUBLICOS", "NOTARIOSPUBLICOS",
         "VERSION, NUMINSTRUMENTONOTARIAL, FECHAINSTNOTARIAL, MONTOOPERACION, SUBTOTAL, IVA, CURP, NUMNOTARIA, "
         "ENTIDADFEDERATIVA, ADSCRIPCION, COPROPIEDADENAJENANTE, COPROPIEDADADQUIRIENTE",
         ""},
        {"TEMP_DESCINMUEBLES", "DESCINMUEBLES",
         "PARTIDA, TIPOINMUEBLE, CALLE, NOEXTERIOR, NOINTERIOR, COLONIA, LOCALIDAD, REFERENCIA, MUNICIPIO, ESTADO, PAIS, "
         "CODIGOPOSTAL",
         "ORDER BY PARTIDA"},
        {"TEMP_ENAJENANTESYADQUIRIENTES", "ENAJENANTESYADQUIRIENTES",
         "PARTIDA, ENAJENANTEOADQUIRIENTE, NOMBRE, APELLIDOPATERNO, APELLIDOMATERNO, RFC, CURP, PORCENTAJE",
         "ORDER BY ENAJENANTEOADQUIRIENTE, PARTIDA"}}},
      {"SPCONSTRUCCION", Clave::Captura,
       {{"TEMP_REGSPCONSTRUCCION", "REGSPCONSTRUCCION",
         "VERSION, NUMPERLICOAUT, IMBCALLE, IMBNUMEXTERIOR, IMBNUMINTERIOR, IMBCOLONIA, IMBLOCALIDAD, IMBREFERENCIA, "
         "IMBMUNICIPIO, IMBESTADO, IMBCODIGOPOSTAL",
         ""}}},
      {"IEDU", Clave::Captura,
       {{"TEMP_REGIEDU", "REGIEDU", "VERSION, NOMBREALUMNO, CURP, NIVELEDUCATIVO, AUTRVOE, RFCPAGO", ""}}},
      {"VEHICULOSUSADOS", Clave::Captura,
       {{"TEMP_VEHICULOS_USADOS", "VEHICULOS_USADOS",
         "VERSION, MONTOADQUISICION, MONTOENAJENACION, CLAVEVEHICULAR, MARCA, TIPO, MODELO, NUMEROMOTOR, NUMEROSERIE, "
         "NIV, VALOR, QUE, QUIEN, CUANDO, DONDE",
         ""},
        {"TEMP_VEHICULOS_ADUANEROS", "VEHICULOS_ADUANEROS", "NUMERO, FECHA, ADUANA, QUE, QUIEN, CUANDO, DONDE",
         ""}}},
  };
  return k;
}

QStringList Columnas(const char* lista) {
  QStringList r;
  for (const QString& c : QString::fromLatin1(lista).split(u',')) r << c.trimmed();
  return r;
}

}  // namespace

int ClaveDe(const CapturaDocumento& c, Clave clave) {
  switch (clave) {
    case Clave::Captura: return c.folioTempCaptura;
    case Clave::INE: return c.folioTempINE;
    case Clave::Notarios: return c.folioTempNotarios;
  }
  return 0;
}

int CopiaFilas(Conexion& con, const TablaComplemento& t, const QString& quien, int clave, const QString& serie,
               int folio) {
  const QStringList columnas = Columnas(t.columnas);
  Registros r = con.Consulta(QStringLiteral("SELECT %1 FROM %2 WHERE QUIEN = ? AND FOLIO_TEMP = ? %3")
                                 .arg(QLatin1String(t.columnas), QLatin1String(t.temporal), QLatin1String(t.orden)),
                             {quien, clave});
  const QStringList destino = QStringList{QStringLiteral("SERIE"), QStringLiteral("FOLIO")} + columnas;
  int n = 0;
  while (r.Siguiente()) {
    QVariantList valores = {serie, folio};
    for (const QString& c : columnas) valores << r.Exacto(c);
    con.Inserta(QLatin1String(t.final), destino, valores);
    ++n;
  }
  return n;
}

QString Revisa(Sesion& s, const CapturaDocumento& c, const QString& tipoComplemento) {
  return complementos_cfdi::RevisaCaptura(*s.oConexion, tipoComplemento, s.sUsuario, c.folioTempCaptura,
                                          c.folioTempINE, c.folioTempNotarios);
}

void Guarda(Sesion& s, const CapturaDocumento& c, const QString& tipoComplemento, const QString& serie, int folio) {
  Conexion& con = *s.oConexion;
  const QString tipo = tipoComplemento.trimmed();
  for (const Complemento& k : Complementos()) {
    if (k.tipo && tipo != QLatin1String(k.tipo)) continue;
    const int clave = ClaveDe(c, k.clave);
    if (clave == 0) continue;
    for (const TablaComplemento& t : k.tablas) CopiaFilas(con, t, s.sUsuario, clave, serie, folio);
  }
}

void BorraTemporales(Sesion& s, const CapturaDocumento& c) {
  Conexion& con = *s.oConexion;
  Transaccion t(con);
  for (const Complemento& k : Complementos()) {
    const int clave = ClaveDe(c, k.clave);
    if (clave == 0) continue;
    for (const TablaComplemento& tabla : k.tablas)
      con.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = ?").arg(QLatin1String(tabla.temporal)),
                  {s.sUsuario, clave});
  }
  const std::pair<const char*, int> reservas[] = {{kReservaINE, c.folioTempINE}, {kReservaNotarios, c.folioTempNotarios}};
  for (const auto& [reserva, folio] : reservas)
    if (folio != 0) FoliosTemp::Libera(con, s.sUsuario, QLatin1String(reserva), folio);
  t.Confirma();
}

int TomaFolio(Sesion& s, const char* reserva) {
  // The reservation is named after its scratch table.
  return FoliosTemp::Reserva(*s.oConexion, s.sUsuario, QLatin1String(reserva),
                             QStringLiteral("SELECT MAX(FOLIO_TEMP) FROM %1 WHERE QUIEN = ?").arg(QLatin1String(reserva)));
}

}  // namespace ComplementosCaptura
