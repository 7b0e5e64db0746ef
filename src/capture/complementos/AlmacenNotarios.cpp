#include "capture/complementos/AlmacenNotarios.h"

#include <QDateTime>

#include "capture/complementos/ComplementosCaptura.h"
#include "catalogs/CatalogosSat.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace AlmacenNotarios {

namespace {

const char* const kTablas[] = {"TEMP_NOTARIOSPUBLICOS", "TEMP_DESCINMUEBLES", "TEMP_ENAJENANTESYADQUIRIENTES"};
const QString kEnajenante = QStringLiteral("Enajenante");
const QString kAdquiriente = QStringLiteral("Adquiriente");

std::optional<QString> Descripcion(Conexion& con, const char* tabla, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return std::nullopt;
  const QVariant v = con.Escalar(QStringLiteral("SELECT MIN(DESCRIPCION) FROM %1 WHERE %2 = %3")
                                     .arg(QLatin1String(tabla), con.Pliega(QStringLiteral("DESCRIPCION")),
                                          con.Pliega(QStringLiteral("?"))),
                                 {t});
  if (v.isNull() || v.toString().isEmpty()) return std::nullopt;
  return v.toString();
}

QVariant Dec(const Decimal& d) { return QVariant::fromValue(d); }

std::vector<Persona> Personas(Conexion& con, const QString& quien, int folio, const QString& lado) {
  std::vector<Persona> r;
  Registros f = con.Consulta(QStringLiteral("SELECT NOMBRE, APELLIDOPATERNO, APELLIDOMATERNO, RFC, CURP, PORCENTAJE "
                                            "FROM TEMP_ENAJENANTESYADQUIRIENTES WHERE QUIEN = ? AND FOLIO_TEMP = ? "
                                            "AND ENAJENANTEOADQUIRIENTE = ? ORDER BY PARTIDA"),
                             {quien, folio, lado});
  while (f.Siguiente())
    r.push_back({f.Texto(QStringLiteral("NOMBRE")).trimmed(), f.Texto(QStringLiteral("APELLIDOPATERNO")).trimmed(),
                 f.Texto(QStringLiteral("APELLIDOMATERNO")).trimmed(), f.Texto(QStringLiteral("RFC")).trimmed(),
                 f.Texto(QStringLiteral("CURP")).trimmed(), f.DecimalDe(QStringLiteral("PORCENTAJE"))});
  return r;
}

}  // namespace

QStringList TiposInmueble(Conexion& con) {
  QStringList r;
  Registros f = con.Consulta(QStringLiteral("SELECT DESCRIPCION FROM CAT_TIPOINMUEBLE ORDER BY CLAVE"));
  while (f.Siguiente()) r << f.Texto(QStringLiteral("DESCRIPCION"));
  return r;
}

QStringList Paises(Conexion& con, int* mexico) {
  const ListaCatalogo l = CargaLista(con, Lista::Pais);
  if (mexico) *mexico = l.defecto;
  return l.items;
}

std::optional<QString> TipoInmueble(Conexion& con, const QString& texto) {
  return Descripcion(con, "CAT_TIPOINMUEBLE", texto);
}

std::optional<QString> Pais(Conexion& con, const QString& texto) { return Descripcion(con, "CAT_PAIS", texto); }

std::optional<CapturaNotarios> CargaTempNotarios(Sesion& s, int folio) {
  Conexion& con = *s.oConexion;
  Registros h = con.Consulta(
      QStringLiteral("SELECT VERSION, NUMINSTRUMENTONOTARIAL, FECHAINSTNOTARIAL, MONTOOPERACION, SUBTOTAL, IVA, CURP, "
                     "NUMNOTARIA, ENTIDADFEDERATIVA, ADSCRIPCION, COPROPIEDADENAJENANTE, COPROPIEDADADQUIRIENTE "
                     "FROM TEMP_NOTARIOSPUBLICOS WHERE QUIEN = ? AND FOLIO_TEMP = ?"),
      {s.sUsuario, folio});
  if (!h.Siguiente()) return std::nullopt;
  CapturaNotarios c;
  c.version = h.Texto(QStringLiteral("VERSION")).trimmed();
  c.numInstrumentoNotarial = h.Texto(QStringLiteral("NUMINSTRUMENTONOTARIAL")).trimmed();
  c.fechaInstNotarial = h.FechaHora(QStringLiteral("FECHAINSTNOTARIAL")).date();
  c.montoOperacion = h.DecimalDe(QStringLiteral("MONTOOPERACION"));
  c.subtotal = h.DecimalDe(QStringLiteral("SUBTOTAL"));
  c.iva = h.DecimalDe(QStringLiteral("IVA"));
  c.curp = h.Texto(QStringLiteral("CURP")).trimmed();
  c.numNotaria = h.Texto(QStringLiteral("NUMNOTARIA")).trimmed();
  c.entidadFederativa = h.Texto(QStringLiteral("ENTIDADFEDERATIVA")).trimmed();
  c.adscripcion = h.Texto(QStringLiteral("ADSCRIPCION")).trimmed();
  c.copropiedadEnajenante = h.Texto(QStringLiteral("COPROPIEDADENAJENANTE")).trimmed().toInt() != 0;
  c.copropiedadAdquiriente = h.Texto(QStringLiteral("COPROPIEDADADQUIRIENTE")).trimmed().toInt() != 0;
  Registros i = con.Consulta(
      QStringLiteral("SELECT TIPOINMUEBLE, CALLE, NOEXTERIOR, NOINTERIOR, COLONIA, LOCALIDAD, REFERENCIA, MUNICIPIO, "
                     "CODIGOPOSTAL, ESTADO, PAIS FROM TEMP_DESCINMUEBLES WHERE QUIEN = ? AND FOLIO_TEMP = ? "
                     "ORDER BY PARTIDA"),
      {s.sUsuario, folio});
  while (i.Siguiente()) {
    auto t = [&i](const char* columna) { return i.Texto(QLatin1String(columna)).trimmed(); };
    c.inmuebles.push_back({t("TIPOINMUEBLE"), t("CALLE"), t("NOEXTERIOR"), t("NOINTERIOR"), t("COLONIA"),
                           t("LOCALIDAD"), t("REFERENCIA"), t("MUNICIPIO"), t("CODIGOPOSTAL"), t("ESTADO"), t("PAIS")});
  }
  c.enajenantes = Personas(con, s.sUsuario, folio, kEnajenante);
  c.adquirientes = Personas(con, s.sUsuario, folio, kAdquiriente);
  return c;
}

int GuardaTempNotarios(Sesion& s, int folio, const CapturaNotarios& c) {
  Conexion& con = *s.oConexion;
  if (folio == 0) folio = ComplementosCaptura::TomaFolio(s, ComplementosCaptura::kReservaNotarios);
  const QString quien = s.sUsuario;
  Transaccion t(con);
  for (const char* tabla : kTablas)
    con.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE QUIEN = ? AND FOLIO_TEMP = ?").arg(QLatin1String(tabla)),
                {quien, folio});
  con.Inserta(QStringLiteral("TEMP_NOTARIOSPUBLICOS"),
              {"VERSION", "NUMINSTRUMENTONOTARIAL", "FECHAINSTNOTARIAL", "MONTOOPERACION", "SUBTOTAL", "IVA", "CURP",
               "NUMNOTARIA", "ENTIDADFEDERATIVA", "ADSCRIPCION", "COPROPIEDADENAJENANTE", "COPROPIEDADADQUIRIENTE",
               "FOLIO_TEMP", "QUIEN"},
              {c.version, c.numInstrumentoNotarial.toInt(), QDateTime(c.fechaInstNotarial, QTime(0, 0)),
               Dec(c.montoOperacion), Dec(c.subtotal), Dec(c.iva), c.curp, c.numNotaria.toInt(), c.entidadFederativa,
               c.adscripcion, c.copropiedadEnajenante ? QStringLiteral("1") : QStringLiteral("0"),
               c.copropiedadAdquiriente ? QStringLiteral("1") : QStringLiteral("0"), folio, quien});
  int partida = 0;
  for (const Inmueble& i : c.inmuebles)
    con.Inserta(QStringLiteral("TEMP_DESCINMUEBLES"),
                {"PARTIDA", "TIPOINMUEBLE", "CALLE", "NOEXTERIOR", "NOINTERIOR", "COLONIA", "LOCALIDAD", "REFERENCIA",
                 "MUNICIPIO", "CODIGOPOSTAL", "ESTADO", "PAIS", "FOLIO_TEMP", "QUIEN"},
                {++partida, i.tipo, i.calle, i.noExterior, i.noInterior, i.colonia, i.localidad, i.referencia,
                 i.municipio, i.codigoPostal, i.estado, i.pais, folio, quien});
  const std::pair<const QString*, const std::vector<Persona>*> lados[] = {{&kEnajenante, &c.enajenantes},
                                                                          {&kAdquiriente, &c.adquirientes}};
  for (const auto& [lado, personas] : lados) {
    partida = 0;
    for (const Persona& p : *personas)
      con.Inserta(QStringLiteral("TEMP_ENAJENANTESYADQUIRIENTES"),
                  {"PARTIDA", "ENAJENANTEOADQUIRIENTE", "NOMBRE", "APELLIDOPATERNO", "APELLIDOMATERNO", "RFC", "CURP",
                   "PORCENTAJE", "FOLIO_TEMP", "QUIEN"},
                  {++partida, *lado, p.nombre, p.apellidoPaterno, p.apellidoMaterno, p.rfc, p.curp, Dec(p.porcentaje),
                   folio, quien});
  }
  t.Confirma();
  return folio;
}

}  // namespace AlmacenNotarios
