#pragma once
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "capture/EmisionPrueba.h"

// The foreign-trade catalogs of tests/data/comercioexterior in place of the
// environment's rows of those tables.
inline void CargaCatalogosCE(Conexion& con) {
  for (const QString& a : QDir(DatoPrueba(QStringLiteral("comercioexterior"))).entryList({QStringLiteral("*.tsv")})) {
    const QString tabla = a.chopped(4);
    QFile f(DatoPrueba(QStringLiteral("comercioexterior/") + a));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    const QStringList columnas = s.readLine().split(QLatin1Char('\t'));
    Transaccion t(con);
    con.Ejecuta(QStringLiteral("DELETE FROM %1").arg(tabla));
    while (!s.atEnd()) {
      const QStringList valores = s.readLine().split(QLatin1Char('\t'));
      QVariantList v;
      for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
      con.Inserta(tabla, columnas, v);
    }
    t.Confirma();
  }
}

// A foreign-trade capture as the form's "Guardar" leaves it: the general row, the
// goods and their descriptions of one login and capture key, under the unsaved key.
struct CapturaCE {
  Columnas general;
  std::vector<Columnas> mercancias;
  std::vector<Columnas> descripciones;
};

inline void GuardaCapturaCE(Conexion& con, const CapturaCE& c, const QString& quien, int clave) {
  auto fila = [&](const char* tabla, Columnas columnas, int partida) {
    columnas.insert(columnas.begin(), {{"SERIE", ""}, {"FOLIO", 0}, {"QUIEN", quien}, {"FOLIO_TEMP", clave}});
    if (partida > 0) columnas.push_back({"PARTIDA", partida});
    Fila(con, tabla, columnas);
  };
  fila("TEMP_COMERCIOEXTERIOR", c.general, 0);
  int n = 0;
  for (const Columnas& m : c.mercancias) fila("TEMP_CE_MERCANCIA", m, ++n);
  n = 0;
  for (const Columnas& d : c.descripciones) fila("TEMP_CE_DESCESPECIFICAS", d, ++n);
}

// The general row of an export as the form stores it (version 2.0, which has no
// operation type and no subdivision): issuer in Monterrey (a colony other
// than its code's first by name), a recipient in the USA, texts with &, ",
// accents and double blanks.
inline Columnas GeneralExportacion() {
  return {{"VERSION", "2.0"},          {"MOTIVOTRASLADO", ""},         {"TIPOOPERACION", QVariant()},
          {"CLAVEDEPEDIMENTO", "A1"},  {"CERTIFICADOORIGEN", "1"},     {"NUMEROCERTIFICADOORIGEN", "CO-778899"},
          {"NUMEROEXPORTADORCONFIABLE", ""}, {"INCOTERM", "FOB"},     {"SUBDIVISION", QVariant()},
          {"OBSERVACIONES", "Entrega \"urgente\" & frágil  en muelle"}, {"TIPOCAMBIOUSD", D("20.5")},
          {"TOTALUSD", D("1050")},     {"ECURP", "XOJI740919HJCRRN08"}, {"ECALLE", "Av. Patria  1 & 2"},
          {"ENUMEXTERIOR", "100"},     {"ENUMINTERIOR", ""},           {"ECOLONIA", "Periodistas"},
          {"ELOCALIDAD", "Monterrey"}, {"EREFERENCIA", "Frente al jardín"}, {"EMUNICIPIO", "Monterrey"},
          {"EESTADO", "Nuevo León"},   {"EPAIS", "México"},            {"ECODIGOPOSTAL", "64103"},
          {"PNUMREGIDTRIB", ""},       {"PRESIDENCIAFISCAL", ""},      {"DNUMREGIDTRIB", "987654321"},
          {"DNOMBRE", "José Pérez & Hijos"}, {"DCALLE", "Elm  Street 5"}, {"DNUMEROEXTERIOR", "5"},
          {"DNUMEROINTERIOR", ""},     {"DCOLONIA", "Uptown"},          {"DLOCALIDAD", "Dallas"},
          {"DREFERENCIA", ""},         {"DMUNICIPIO", "Dallas County"}, {"DESTADO", "Texas"},
          {"DPAIS", "Estados Unidos (los)"}, {"DCODIGOPOSTAL", "75001"}};
}

inline CapturaCE CapturaExportacion() {
  CapturaCE c;
  c.general = GeneralExportacion();
  c.mercancias = {{{"NOIDENTIFICACION", "LAP-01"}, {"FRACCIONARANCELARIA", "8471300199"}, {"CANTIDADADUANA", D("2")},
                   {"UNIDADADUANA", "06"}, {"VALORUNITARIOADUANA", D("500")}, {"VALORDOLARES", D("1000")}},
                  {{"NOIDENTIFICACION", "JUG-02"}, {"FRACCIONARANCELARIA", "9503009999"}, {"CANTIDADADUANA", D("1")},
                   {"UNIDADADUANA", "99"}, {"VALORUNITARIOADUANA", D("50")}, {"VALORDOLARES", D("50")}}};
  c.descripciones = {{{"NOIDENTIFICACION", "LAP-01"}, {"MARCA", "Acme & \"Pro\""}, {"MODELO", "X1"},
                      {"SUBMODELO", ""}, {"NUMEROSERIE", "SN  001"}},
                     {{"NOIDENTIFICACION", "LAP-01"}, {"MARCA", "Dell"}, {"MODELO", ""}, {"SUBMODELO", "Latitude"},
                      {"NUMEROSERIE", ""}}};
  return c;
}

// The same export as a document stamped before 2.0 stored it: version 1.1, its
// operation type and subdivision, the 1.1 catalog's fraction.
inline CapturaCE CapturaExportacion11() {
  CapturaCE c = CapturaExportacion();
  for (auto& [columna, valor] : c.general) {
    if (columna == QLatin1String("VERSION")) valor = "1.1";
    if (columna == QLatin1String("TIPOOPERACION")) valor = "2";
    if (columna == QLatin1String("SUBDIVISION")) valor = "0";
  }
  c.mercancias[0][1].second = "84713001";
  return c;
}

