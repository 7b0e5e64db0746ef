#include "platform/ui/LecturaFecha.h"

#include <algorithm>
#include <array>

namespace {

// A run of digits or of letters; anything else between them only separates.
struct Pieza {
  QString texto;
  bool letras;
};

std::vector<Pieza> Piezas(const QString& tecleo) {
  std::vector<Pieza> piezas;
  bool separado = true;
  for (const QChar c : tecleo) {
    const bool digito = c >= u'0' && c <= u'9';
    const bool letra = !digito && c.isLetterOrNumber();
    if (!digito && !letra) {
      separado = true;
      continue;
    }
    if (separado || piezas.back().letras != letra)
      piezas.push_back({QString(c), letra});
    else
      piezas.back().texto += c;
    separado = false;
  }
  return piezas;
}

// Lower case, without accents or periods: "Sept." and "sept" are one name.
QString Llano(const QString& texto) {
  QString llano;
  for (const QChar c : texto.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing && c != u'.') llano += c.toLower();
  return llano;
}

// The program speaks Spanish whatever the system's language.
const QLocale kEspanol(QLocale::Spanish, QLocale::Mexico);

// A month by its name in Spanish or in the box's language, whole or short.
int MesPorNombre(const QString& nombre, const QLocale& idioma) {
  const QString buscado = Llano(nombre);
  for (int m = 1; m <= 12; ++m)
    for (const QLocale& l : {kEspanol, idioma})
      for (const QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat})
        if (buscado == Llano(l.monthName(m, f)) || buscado == Llano(l.standaloneMonthName(m, f))) return m;
  return 0;
}

struct Intento {
  LecturaFecha lectura;
  bool incompleta = false;  // it only lacked parts
};

Intento Falla(const QString& motivo, bool incompleta = false) { return {{std::nullopt, motivo}, incompleta}; }

// The parts read into the sections from `desde` on; with `entera`, every
// section of the box must get one.
Intento Lee(const std::vector<Pieza>& piezas, const FormaFecha& forma, int desde, bool entera, QDate antes) {
  std::array<int, 3> valores{0, 0, 0};  // day, month, year; 0 not typed
  const int n = static_cast<int>(forma.secciones.size());
  int s = desde;
  for (const Pieza& p : piezas) {
    if (p.letras) {
      if (s >= n || forma.secciones[s] != SeccionFecha::Mes)
        return Falla(QStringLiteral("una fecha se escribe con números"));
      const int mes = MesPorNombre(p.texto, forma.idioma);
      if (mes == 0) return Falla(QStringLiteral("\"%1\" no es un mes").arg(p.texto));
      valores[1] = mes;
      ++s;
      continue;
    }
    QStringView resto(p.texto);
    while (!resto.isEmpty()) {
      if (s >= n) return Falla(QStringLiteral("sobran cifras"));
      const SeccionFecha seccion = forma.secciones[s];
      qsizetype toma = 2;
      if (seccion == SeccionFecha::Anio)
        toma = std::min<qsizetype>(4, resto.size());
      else if (resto.size() == 1 || resto[0] > (seccion == SeccionFecha::Dia ? u'3' : u'1'))
        toma = 1;  // "5" is day 5: no day 5x exists
      const int valor = resto.left(toma).toInt();
      resto = resto.mid(toma);
      switch (seccion) {
        case SeccionFecha::Dia:
          if (valor < 1 || valor > 31) return Falla(QStringLiteral("el día va de 1 a 31"));
          valores[0] = valor;
          break;
        case SeccionFecha::Mes:
          if (valor < 1 || valor > 12) return Falla(QStringLiteral("el mes va de 1 a 12"));
          valores[1] = valor;
          break;
        case SeccionFecha::Anio:
          if (toma == 2)
            valores[2] = 2000 + valor;
          else if (toma == 4 && valor > 0)
            valores[2] = valor;
          else
            return Falla(QStringLiteral("el año lleva cuatro cifras"));
          break;
      }
      ++s;
    }
  }
  if (s == desde) return Falla(QStringLiteral("no lleva ninguna cifra"), true);
  if (entera) {
    static const char* const kFalta[] = {"le falta el día", "le falta el mes", "le falta el año"};
    for (const SeccionFecha seccion : forma.secciones)
      if (valores[static_cast<int>(seccion)] == 0) return Falla(QString::fromUtf8(kFalta[static_cast<int>(seccion)]), true);
  }
  const int anio = valores[2] ? valores[2] : antes.year();
  const int mes = valores[1] ? valores[1] : antes.month();
  int dia = valores[0] ? valores[0] : antes.day();
  // A box that shows no day keeps the day it held as far as the month has one.
  const bool conDia = std::find(forma.secciones.begin(), forma.secciones.end(), SeccionFecha::Dia) != forma.secciones.end();
  if (!conDia) dia = std::min(dia, QDate(anio, mes, 1).daysInMonth());
  const QDate fecha(anio, mes, dia);
  if (!fecha.isValid())
    return Falla(QStringLiteral("%1 de %2 no tiene día %3").arg(kEspanol.monthName(mes)).arg(anio).arg(dia));
  return {{fecha, {}}};
}

}  // namespace

LecturaFecha LeeFecha(const QString& tecleo, const FormaFecha& forma, int desde, QDate antes) {
  const std::vector<Pieza> piezas = Piezas(tecleo);
  desde = std::clamp(desde, 0, std::max(0, static_cast<int>(forma.secciones.size()) - 1));
  const Intento entera = Lee(piezas, forma, 0, true, antes);
  if (entera.lectura.fecha) return entera.lectura;
  const Intento donde = Lee(piezas, forma, desde, false, antes);
  if (donde.lectura.fecha) return donde.lectura;
  const Intento primera = desde > 0 ? Lee(piezas, forma, 0, false, antes) : donde;
  if (primera.lectura.fecha) return primera.lectura;
  // Why: a whole date's fault, or else that of the typing where it began.
  return {std::nullopt, entera.incompleta ? donde.lectura.motivo : entera.lectura.motivo};
}
