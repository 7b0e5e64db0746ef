/*
 * Converts a wall clock time into that of a postal code's zone. The catalog row is parsed into a
 * winter offset and, when both changes can be read, a summer period; the offset in force at the
 * instant is then applied. Text that cannot be parsed travels up as nullopt, and the time is then
 * returned as it came.
 */
#include "cfdi/HoraExpedicion.h"

#include <QStringList>
#include <QTimeZone>

#include "platform/db/Conexion.h"

namespace {

// The position plus one is the month number; an unknown name gives 0, which Cambio rejects.
const QStringList kMeses = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                            "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

// Hours from UTC as the catalog writes them ("-6", "-5.0"), in seconds.
std::optional<int> Diferencia(const QString& texto) {
  bool ok = false;
  const double horas = texto.trimmed().toDouble(&ok);
  if (!ok || horas < -14 || horas > 14) return std::nullopt;
  // Fractions of an hour survive: "-5.5" gives -19800.
  return int(horas * 3600);
}

// "Segundo domingo" is the week 2; "Último domingo" the last (-1).
int Semana(const QString& dia) {
  const QString d = dia.trimmed().toUpper();
  if (!d.endsWith(QLatin1String("DOMINGO"))) return 0;
  static const QStringList kOrdinales = {"PRIMER", "SEGUNDO", "TERCER", "CUARTO"};
  for (int i = 0; i < kOrdinales.size(); ++i)
    if (d.startsWith(kOrdinales[i])) return i + 1;
  if (d.startsWith(QStringLiteral("ÚLTIMO")) || d.startsWith(QLatin1String("ULTIMO"))) return -1;
  return 0;
}

// A change of time from its columns (MESVERANO, DIAVERANO, HORAVERANO, DIFERENCIAVERANO ...).
std::optional<CambioHorario> Cambio(const FilaCatalogo& fila, const QString& estacion) {
  const int mes = int(kMeses.indexOf(fila.value(QStringLiteral("MES") + estacion).trimmed().toUpper())) + 1;
  const int semana = Semana(fila.value(QStringLiteral("DIA") + estacion));
  const QTime hora =
      QTime::fromString(fila.value(QStringLiteral("HORA") + estacion).trimmed(), QStringLiteral("HH:mm"));
  const auto diferencia = Diferencia(fila.value(QStringLiteral("DIFERENCIA") + estacion));
  if (mes < 1 || semana == 0 || !hora.isValid() || !diferencia) return std::nullopt;
  return CambioHorario{mes, semana, hora.msecsSinceStartOfDay() / 60000, *diferencia};
}

// The day of the change in `anio`.
QDate Dia(const CambioHorario& c, int anio) {
  if (c.semana > 0) {
    const QDate primero(anio, c.mes, 1);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). If the 1st is a Wednesday, (7 - 3) % 7 = 4
    // leads to Sunday the 5th, and week 2 to the 12th.
    return primero.addDays((7 - primero.dayOfWeek()) % 7 + 7 * (c.semana - 1));
  }
  const QDate ultimo = QDate(anio, c.mes, 1).addMonths(1).addDays(-1);
  // A Sunday gives 7 % 7 = 0 and stays; a Wednesday goes back 3 days.
  return ultimo.addDays(-(ultimo.dayOfWeek() % 7));
}

// The instant of the change in `anio`, its hour read in the time in force before it (`antes`, seconds from UTC).
QDateTime Instante(const CambioHorario& c, int anio, int antes) {
  // Subtracting the offset turns local time into UTC: 02:00 at -6 hours is 7200 + 21600 seconds,
  // 08:00 UTC.
  return QDateTime(Dia(c, anio), QTime(0, 0), Qt::UTC).addSecs(qint64(c.minutos) * 60 - antes);
}

}  // namespace

std::optional<HusoHorario> HusoDeCodigoPostal(const FilaCatalogo& fila) {
  const auto invierno = Diferencia(fila.value(QStringLiteral("DIFERENCIAINVIERNO")));
  if (!invierno) return std::nullopt;
  HusoHorario h{*invierno, Cambio(fila, QStringLiteral("VERANO")), Cambio(fila, QStringLiteral("INVIERNO"))};
  // Summer time needs both of its ends.
  if (!h.verano || !h.invierno) h.verano = h.invierno = std::nullopt;
  return h;
}

QDateTime HoraLocal(const HusoHorario& huso, const QDateTime& instante) {
  int diferencia = huso.diferencia;
  if (huso.verano && huso.invierno) {
    // The year is taken in the zone's winter time, since around New Year the UTC year can differ.
    const int anio = instante.toOffsetFromUtc(huso.diferencia).date().year();
    // Each change is read with the other season's offset, the one in force until it happens.
    const QDateTime inicio = Instante(*huso.verano, anio, huso.invierno->diferencia);
    const QDateTime fin = Instante(*huso.invierno, anio, huso.verano->diferencia);
    // The start belongs to summer and the end does not. When summer starts later in the year than
    // it ends, it is everything outside the span from end to start.
    const bool verano = inicio < fin ? instante >= inicio && instante < fin : !(instante >= fin && instante < inicio);
    diferencia = verano ? huso.verano->diferencia : huso.invierno->diferencia;
  }
  return instante.toOffsetFromUtc(diferencia);
}

QDateTime HoraDeExpedicion(Conexion& con, const QString& codigoPostal, const QDateTime& ahora) {
  static constexpr CatalogoRegla kCodigoPostal{"c_CodigoPostal", "CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL"};
  CatalogosEnBase catalogos(con);
  const auto fila = catalogos.Fila(kCodigoPostal, codigoPostal.trimmed());
  const auto huso = fila ? HusoDeCodigoPostal(*fila) : std::nullopt;
  if (!huso) return ahora;
  const QDateTime local = HoraLocal(*huso, con.EnSuZona(ahora));
  // Rebuilding from date and time drops the zone's offset and keeps the clock reading.
  return QDateTime(local.date(), local.time());
}
