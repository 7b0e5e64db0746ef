// The small complements through the issue commands: each capture's scratch rows
// (login and its keys) go under the document's key inside the save, the checks
// refuse an incomplete complement before anything is saved, and a preview then
// an issue leave each complement's rows once.
#include "capture/EmisionPrueba.h"
#include "capture/complementos/ComplementosCaptura.h"
#include "capture/emision/ChequeosDocumento.h"
#include "capture/emision/ComandosEmision.h"
#include "capture/emision/GuardaDocumento.h"
#include "platform/sesion/Sesion.h"

namespace {

// The keys of one user's capture.
struct Claves {
  int captura, ine, notarios;
};

// One complete capture of every small complement for `quien`; texts carry the
// login so that a copied row tells whose it was.
void Siembra(Conexion& c, const QString& quien, const Claves& k) {
  auto f = [&](const char* tabla, Columnas columnas, int clave) {
    columnas.push_back({"QUIEN", quien});
    columnas.push_back({"FOLIO_TEMP", clave});
    Fila(c, tabla, columnas);
  };
  f("TEMP_IMPLOCALES",
    {{"SERIE", ""}, {"FOLIO", 0}, {"VERSION", "1.0"}, {"TOTALTRASLADADOS", D("3")}, {"IMPORTETRASLADADOS", D("3")},
     {"TASATRASLADADOS", D("3")}, {"DESCTRASLADADOS", quien}, {"TOTALRETENCIONES", D("0")},
     {"IMPORTERETENCIONES", D("0")}, {"TASARETENCIONES", D("0")}, {"DESCRETENCIONES", ""}},
    k.captura);
  f("TEMP_REGINE",
    {{"SERIE", ""}, {"FOLIO", 0}, {"PARTIDA", 0}, {"TIPOPROCESO", "Ordinario"}, {"TIPOCOMITE", "Ejecutivo Nacional"},
     {"CONTABILIDAD", "123456"}, {"CLAVEENTIDAD", ""}, {"AMBITO", quien}, {"IDCONTABILIDAD", ""}},
    k.ine);
  f("TEMP_NOTARIOSPUBLICOS",
    {{"VERSION", "1.0"}, {"NUMINSTRUMENTONOTARIAL", 12}, {"FECHAINSTNOTARIAL", F("2026-02-27T00:00:00")},
     {"MONTOOPERACION", D("100")}, {"SUBTOTAL", D("100")}, {"IVA", D("0")}, {"CURP", "GOMA800101HDFRRL09"},
     {"NUMNOTARIA", 3}, {"ENTIDADFEDERATIVA", "JALISCO"}, {"ADSCRIPCION", quien}, {"COPROPIEDADENAJENANTE", "0"},
     {"COPROPIEDADADQUIRIENTE", "0"}},
    k.notarios);
  f("TEMP_DESCINMUEBLES",
    {{"PARTIDA", 1}, {"TIPOINMUEBLE", "Terreno"}, {"CALLE", quien}, {"NOEXTERIOR", ""}, {"NOINTERIOR", ""},
     {"COLONIA", ""}, {"LOCALIDAD", ""}, {"REFERENCIA", ""}, {"MUNICIPIO", "Zapopan"}, {"ESTADO", "JALISCO"},
     {"PAIS", QString::fromUtf8("México")}, {"CODIGOPOSTAL", "45000"}},
    k.notarios);
  for (const char* lado : {"Enajenante", "Adquiriente"})
    f("TEMP_ENAJENANTESYADQUIRIENTES",
      {{"PARTIDA", 1}, {"ENAJENANTEOADQUIRIENTE", lado}, {"NOMBRE", quien}, {"APELLIDOPATERNO", "Ruiz"},
       {"APELLIDOMATERNO", ""}, {"RFC", "RUJA800101AB1"}, {"CURP", "RUJA800101HJCZNN01"}, {"PORCENTAJE", D("0")}},
      k.notarios);
  f("TEMP_REGSPCONSTRUCCION",
    {{"SERIE", ""}, {"FOLIO", 0}, {"VERSION", "1.0"}, {"NUMPERLICOAUT", "LIC-1"}, {"IMBCALLE", quien},
     {"IMBNUMEXTERIOR", ""}, {"IMBNUMINTERIOR", ""}, {"IMBCOLONIA", ""}, {"IMBLOCALIDAD", ""}, {"IMBREFERENCIA", ""},
     {"IMBMUNICIPIO", "Zapopan"}, {"IMBESTADO", "JALISCO"}, {"IMBCODIGOPOSTAL", "45000"}},
    k.captura);
  f("TEMP_REGIEDU",
    {{"SERIE", ""}, {"FOLIO", 0}, {"VERSION", "1.0"}, {"NOMBREALUMNO", quien}, {"CURP", "GORM100101MDFRRR01"},
     {"NIVELEDUCATIVO", "Primaria"}, {"AUTRVOE", "RVOE-1"}, {"RFCPAGO", ""}},
    k.captura);
  f("TEMP_VEHICULOS_USADOS",
    {{"SERIE", ""}, {"FOLIO", 0}, {"VERSION", "1.0"}, {"MONTOADQUISICION", D("100")}, {"MONTOENAJENACION", D("90")},
     {"CLAVEVEHICULAR", "0040105"}, {"MARCA", quien}, {"TIPO", "Sedan"}, {"MODELO", "2019"}, {"NUMEROMOTOR", ""},
     {"NUMEROSERIE", ""}, {"NIV", ""}, {"VALOR", D("80")}},
    k.captura);
  f("TEMP_VEHICULOS_ADUANEROS",
    {{"SERIE", ""}, {"FOLIO", 0}, {"NUMERO", "19 47 3807 9000"}, {"FECHA", F("2019-01-02T00:00:00")}, {"ADUANA", quien}},
    k.captura);
}

// A final table with the column that carries the login in Siembra.
struct Final {
  const char* tabla;
  const char* columna;
  int filas;  // rows of one capture
};
const Final kImpLocales{"IMPLOCALES", "DESCTRASLADADOS", 1};
const Final kIne{"REGINE", "AMBITO", 1};
const Final kNotarios[] = {{"NOTARIOSPUBLICOS", "ADSCRIPCION", 1}, {"DESCINMUEBLES", "CALLE", 1},
                           {"ENAJENANTESYADQUIRIENTES", "NOMBRE", 2}};
const Final kConstruccion{"REGSPCONSTRUCCION", "IMBCALLE", 1};
const Final kIedu{"REGIEDU", "NOMBREALUMNO", 1};
const Final kVehiculo[] = {{"VEHICULOS_USADOS", "MARCA", 1}, {"VEHICULOS_ADUANEROS", "ADUANA", 1}};

std::vector<Final> Todas() {
  std::vector<Final> r = {kImpLocales, kIne, kConstruccion, kIedu};
  for (const Final& f : kNotarios) r.push_back(f);
  for (const Final& f : kVehiculo) r.push_back(f);
  return r;
}

// The complement list's entry and the final tables that its document gets: local
// taxes and notaries always, the others with their kind.
struct CasoLista {
  const char* lista;
  std::vector<Final> tablas;
};
std::vector<CasoLista> CasosLista() {
  std::vector<Final> siempre = {kImpLocales, kNotarios[0], kNotarios[1], kNotarios[2]};
  auto mas = [&](std::vector<Final> otras) {
    std::vector<Final> r = siempre;
    r.insert(r.end(), otras.begin(), otras.end());
    return r;
  };
  return {{"IMPLOCALES", siempre},
          {"INE", mas({kIne})},
          {"NOTARIOS PUBLICOS", siempre},
          {"SER. PAR. CONSTRUCCION", mas({kConstruccion})},
          {"IEDU", mas({kIedu})},
          {"VEHICULOS USADOS", mas({kVehiculo[0], kVehiculo[1]})}};
}

class ComplementosCaptura_ : public EntornoEmision {
protected:
  ComplementosCaptura_() {
    CargaCatalogosNotarios(e.con());
    Siembra(e.con(), "USUARIO_A", a);
    Siembra(e.con(), "ADMIN", b);
    TemporalesDe("ADMIN");
  }
  CapturaDocumento De(const char* lista) {
    CapturaDocumento c = Captura();
    c.textos["txtComplementos"] = QString::fromLatin1(lista);
    // The local taxes every capture here carries (3.00 transferred) add to the document's total.
    c.valores["tdbTotal"] = Decimal::De(QStringLiteral("119"));
    c.folioTempCaptura = b.captura;
    c.folioTempINE = b.ine;
    c.folioTempNotarios = b.notarios;
    return c;
  }
  int Filas(const QString& tabla, const QString& condicion, const QVariantList& p = {}) {
    return e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, condicion), p).toInt();
  }
  // ADMIN's capture seeded afresh, and no final complement rows.
  void Resiembra() {
    for (const Final& f : Todas()) {
      e.con().Ejecuta(QStringLiteral("DELETE FROM TEMP_%1 WHERE QUIEN = 'ADMIN'").arg(QLatin1String(f.tabla)));
      e.con().Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(f.tabla)));
    }
    Siembra(e.con(), "ADMIN", b);
  }
  // Scratch rows of user A, in every complement table.
  int FilasDeA() {
    int n = 0;
    for (const Final& f : Todas()) n += Filas(QStringLiteral("TEMP_") + f.tabla, "QUIEN = 'USUARIO_A'");
    return n;
  }
  const Claves a{5, 6, 7};
  const Claves b{5, 9, 2};  // the same capture key number, another login
};

TEST_F(ComplementosCaptura_, CadaDocumentoLlevaSoloLaCapturaDeSuUsuario) {
  const int deA = FilasDeA();
  for (const CasoLista& caso : CasosLista()) {
    CapturaDocumento c = De(caso.lista);
    const ResultadoGuardado r = GuardaDocumento(e.sesion, c, "A", ganchos);
    ASSERT_TRUE(r.guardado) << caso.lista << e.mensajes.Textos().join("|").toStdString();
    for (const Final& f : Todas()) {
      int esperadas = 0;
      for (const Final& t : caso.tablas)
        if (QLatin1String(t.tabla) == QLatin1String(f.tabla)) esperadas = t.filas;
      const QString tabla = QString::fromLatin1(f.tabla);
      EXPECT_EQ(Filas(tabla, "SERIE = 'A' AND FOLIO = ?", {r.folio}), esperadas) << caso.lista << " " << f.tabla;
      EXPECT_EQ(Filas(tabla, QStringLiteral("SERIE = 'A' AND FOLIO = ? AND %1 = 'ADMIN'").arg(QLatin1String(f.columna)),
                      {r.folio}),
                esperadas)
          << caso.lista << " " << f.tabla;
    }
  }
  EXPECT_EQ(FilasDeA(), deA);
}

TEST_F(ComplementosCaptura_, LaGuardaMueveDentroDeSuTransaccion) {
  e.con().FijaObservador([](const QString& sql) {
    if (sql.startsWith(QLatin1String("INSERT INTO ENAJENANTESYADQUIRIENTES"))) throw ErrorBD{"falla inyectada", "99"};
  });
  CapturaDocumento c = De("IEDU");
  EXPECT_FALSE(GuardaDocumento(e.sesion, c, "A", ganchos).guardado);
  e.con().FijaObservador({});
  for (const char* t : {"FACTURAS", "IMPLOCALES", "REGIEDU", "NOTARIOSPUBLICOS", "DESCINMUEBLES"})
    EXPECT_EQ(Cuenta(t), 0) << t;
}

// A complement missing a required value or a catalog key is refused with its
// message before the save: no document, no folio, the scratch rows untouched.
TEST_F(ComplementosCaptura_, RechazosNoGuardanNada) {
  const struct {
    const char* nombre;
    const char* lista;
    const char* cambio;
    const char* mensaje;
  } casos[] = {
      {"iedu_sin_registro", "IEDU", "DELETE FROM TEMP_REGIEDU WHERE QUIEN = 'ADMIN'",
       "Falta el registro del alumno del Complemento IEDU; captúrelo antes de sellar el documento."},
      {"permiso_nulo", "SER. PAR. CONSTRUCCION", "UPDATE TEMP_REGSPCONSTRUCCION SET NUMPERLICOAUT = NULL",
       "Falta el Num. de Permiso, Licencia o Autorización del Complemento de Servicios Parciales de Construcción; "
       "captúrelo antes de sellar el documento."},
      {"estado_sin_clave", "SER. PAR. CONSTRUCCION", "UPDATE TEMP_REGSPCONSTRUCCION SET IMBESTADO = 'Xalisco'",
       "El estado \"Xalisco\" del Complemento de Servicios Parciales de Construcción no está en el catálogo del SAT; "
       "corríjalo antes de sellar el documento."},
      {"sin_vehiculo", "VEHICULOS USADOS", "DELETE FROM TEMP_VEHICULOS_USADOS",
       "Falta el registro del Complemento de Vehículo Usado; captúrelo antes de sellar el documento."},
      {"monto_nulo", "VEHICULOS USADOS", "UPDATE TEMP_VEHICULOS_USADOS SET MONTOENAJENACION = NULL",
       "Falta el monto de enajenación del vehículo del Complemento de Vehículo Usado; captúrelo antes de sellar el "
       "documento."},
      {"fecha_nula", "VEHICULOS USADOS", "UPDATE TEMP_VEHICULOS_ADUANEROS SET FECHA = NULL",
       "Falta la fecha del documento aduanero \"19 47 3807 9000\" del Complemento de Vehículo Usado; captúrelo antes "
       "de sellar el documento."},
      {"tipo_inmueble", "NOTARIOS PUBLICOS", "UPDATE TEMP_DESCINMUEBLES SET TIPOINMUEBLE = 'Palacio'",
       "El tipo de inmueble \"Palacio\" del Complemento de Notarios Públicos no está en el catálogo del SAT; corríjalo "
       "antes de sellar el documento."},
      {"estado_inmueble", "IMPLOCALES", "UPDATE TEMP_DESCINMUEBLES SET ESTADO = 'Xalisco'",
       "El estado del inmueble \"Xalisco\" del Complemento de Notarios Públicos no está en el catálogo del SAT; "
       "corríjalo antes de sellar el documento."},
      {"pais", "INE", "UPDATE TEMP_DESCINMUEBLES SET PAIS = 'Narnia'",
       "El país del inmueble \"Narnia\" del Complemento de Notarios Públicos no está en el catálogo del SAT; corríjalo "
       "antes de sellar el documento."},
      {"entidad_notario", "NOTARIOS PUBLICOS", "UPDATE TEMP_NOTARIOSPUBLICOS SET ENTIDADFEDERATIVA = 'Xalisco'",
       "La entidad federativa del notario \"Xalisco\" del Complemento de Notarios Públicos no está en el catálogo del "
       "SAT; corríjalo antes de sellar el documento."},
  };
  for (const auto& caso : casos) {
    Resiembra();
    e.con().Ejecuta(QString::fromLatin1(caso.cambio));
    const int antes = Filas("FOLIOS_TEMP", "1 = 1");
    CapturaDocumento c = De(caso.lista);
    EstadoCampos estado;
    e.mensajes.mensajes.clear();
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    EXPECT_FALSE(r.guardado.guardado) << caso.nombre;
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(caso.mensaje)}) << caso.nombre;
    EXPECT_EQ(Cuenta("FACTURAS"), 0) << caso.nombre;
    EXPECT_EQ(Filas("FOLIOS_TEMP", "1 = 1"), antes) << caso.nombre;
    EXPECT_GT(Filas("TEMP_IMPLOCALES", "QUIEN = 'ADMIN'"), 0) << caso.nombre;
  }
}

// A preview saves, builds and removes the document; the issue that follows moves
// the capture again: each complement's rows are once in its final table, under
// the issued key, and the capture's scratch rows are gone (user A's stay).
TEST_F(ComplementosCaptura_, VistaPreviaYEmisionDejanUnaVez) {
  const int deA = FilasDeA();
  for (const CasoLista& caso : CasosLista()) {
    Resiembra();
    // The line's VAT once in the scratch rows (the fixture sowed it already before the first case).
    for (const char* t : {"TEMP_IMPUESTOS", "TEMP_DATOSADUANALES"})
      e.con().Ejecuta(QStringLiteral("DELETE FROM %1 WHERE QUIEN = 'ADMIN'").arg(QLatin1String(t)));
    TemporalesDe("ADMIN");
    CapturaDocumento p = De(caso.lista);
    EstadoCampos estado;
    const ResultadoComando vista = VistaPreviaDocumento(e.sesion, p, ganchos, estado);
    ASSERT_TRUE(vista.guardado.guardado) << caso.lista << e.mensajes.Textos().join("|").toStdString();
    CapturaDocumento c = De(caso.lista);
    const ResultadoComando r = GeneraDocumento(e.sesion, c, ganchos, estado);
    ASSERT_TRUE(r.guardado.guardado) << caso.lista;
    for (const Final& f : caso.tablas) {
      const QString tabla = QString::fromLatin1(f.tabla);
      EXPECT_EQ(Filas(tabla, "1 = 1"), f.filas) << caso.lista << " " << f.tabla;
      EXPECT_EQ(Filas(tabla, "SERIE = 'A' AND FOLIO = ?", {r.guardado.folio}), f.filas) << caso.lista << " " << f.tabla;
      EXPECT_EQ(Filas(QStringLiteral("TEMP_") + tabla, "QUIEN = 'ADMIN'"), 0) << caso.lista << " " << f.tabla;
    }
    EXPECT_EQ(FilasDeA(), deA) << caso.lista;
  }
}

}  // namespace
