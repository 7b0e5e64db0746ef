// Tables of the small complements: local taxes, INE, foreign-trade scratch rows,
// notaries, construction services, IEDU and used vehicles. A final table holds
// the rows of saved documents by SERIE and FOLIO; its scratch twin (TEMP_) holds
// the document in capture, kept apart per user (QUIEN) and per capture
// (FOLIO_TEMP).
#include "schema/Tablas.h"

namespace {

DefTabla T(const char* nombre, const char* columnas) { return DefTabla{QString::fromUtf8(nombre), ListaColumnas(columnas)}; }

// The twin of a final table of this file: its columns, then QUIEN and FOLIO_TEMP.
DefTabla Temporal(const DefTabla& final) { return GemelaTemporal(final, QStringLiteral("TEMP_") + final.nombre); }

}  // namespace

std::vector<DefTabla> TablasComplementos() {
  const DefTabla implocales = T("IMPLOCALES",
                                "SERIE varchar(20), FOLIO int, VERSION varchar(50), TOTALTRASLADADOS decimal(19,2), "
                                "IMPORTETRASLADADOS decimal(19,2), TASATRASLADADOS decimal(19,2), DESCTRASLADADOS varchar(100), "
                                "TOTALRETENCIONES decimal(19,2), IMPORTERETENCIONES decimal(19,2), "
                                "TASARETENCIONES decimal(19,6), DESCRETENCIONES varchar(100)");
  const DefTabla regine = T("REGINE",
                            "SERIE varchar(10), FOLIO int, PARTIDA int, TIPOPROCESO varchar(50), TIPOCOMITE varchar(50), "
                            "CONTABILIDAD varchar(50), CLAVEENTIDAD varchar(50), AMBITO varchar(50), "
                            "IDCONTABILIDAD varchar(50)");
  // The INE capture keeps its rows under its own folio, first column.
  DefTabla tempRegine = regine;
  tempRegine.nombre = QStringLiteral("TEMP_REGINE");
  tempRegine.columnas.insert(tempRegine.columnas.begin(), Col("FOLIO_TEMP", "int"));
  tempRegine = GemelaTemporal(tempRegine, tempRegine.nombre);
  const DefTabla spc = T("REGSPCONSTRUCCION",
                         "SERIE varchar(10), FOLIO int, VERSION varchar(5), NUMPERLICOAUT varchar(50), IMBCALLE varchar(150), "
                         "IMBNUMEXTERIOR varchar(55), IMBNUMINTERIOR varchar(30), IMBCOLONIA varchar(100), "
                         "IMBLOCALIDAD varchar(100), IMBREFERENCIA varchar(100), IMBMUNICIPIO varchar(100), "
                         "IMBESTADO varchar(100), IMBCODIGOPOSTAL varchar(50)");
  const DefTabla iedu = T("REGIEDU",
                          "SERIE varchar(10), FOLIO int, VERSION varchar(5), NOMBREALUMNO varchar(500), CURP varchar(20), "
                          "NIVELEDUCATIVO varchar(200), AUTRVOE varchar(100), RFCPAGO varchar(20)");

  // Notaries: the twins lack SERIE and FOLIO and end with the capture's folio and user.
  const char* const notarios =
      "VERSION varchar(50), NUMINSTRUMENTONOTARIAL int, FECHAINSTNOTARIAL datetime, MONTOOPERACION decimal(19,6), "
      "SUBTOTAL decimal(19,6), IVA decimal(19,6), CURP varchar(50), NUMNOTARIA int, ENTIDADFEDERATIVA varchar(200), "
      "ADSCRIPCION varchar(300), COPROPIEDADENAJENANTE varchar(10), COPROPIEDADADQUIRIENTE varchar(10)";
  const char* const inmuebles =
      "PARTIDA int, TIPOINMUEBLE varchar(200), CALLE varchar(200), NOEXTERIOR varchar(100), NOINTERIOR varchar(50), "
      "COLONIA varchar(200), LOCALIDAD varchar(200), REFERENCIA varchar(200), MUNICIPIO varchar(200), ESTADO varchar(200), "
      "PAIS varchar(200), CODIGOPOSTAL varchar(20)";
  const char* const personas =
      "PARTIDA int, ENAJENANTEOADQUIRIENTE varchar(20), NOMBRE varchar(300), APELLIDOPATERNO varchar(300), "
      "APELLIDOMATERNO varchar(300), RFC varchar(50), CURP varchar(50), PORCENTAJE decimal(19,6)";
  auto final = [](const char* nombre, const char* columnas) {
    DefTabla t = T(nombre, columnas);
    const auto clave = ListaColumnas("SERIE varchar(10), FOLIO int");
    t.columnas.insert(t.columnas.begin(), clave.begin(), clave.end());
    return t;
  };
  auto temporalNotarios = [](const char* nombre, const char* columnas) {
    DefTabla t = T(nombre, columnas);
    for (const DefColumna& c : ListaColumnas("FOLIO_Temp int, QUIEN varchar(20)")) t.columnas.push_back(c);
    return t;
  };

  const DefTabla usados = T("VEHICULOS_USADOS",
                            "SERIE varchar(20), FOLIO int, VERSION varchar(50), MONTOADQUISICION decimal(19,6), "
                            "MONTOENAJENACION decimal(19,6), CLAVEVEHICULAR varchar(100), MARCA varchar(100), "
                            "TIPO varchar(100), MODELO varchar(100), NUMEROMOTOR varchar(100), NUMEROSERIE varchar(100), "
                            "NIV varchar(100), VALOR decimal(19,6), QUE varchar(1), QUIEN varchar(20), CUANDO datetime, "
                            "DONDE varchar(20)");
  const DefTabla aduaneros = T("VEHICULOS_ADUANEROS",
                               "SERIE varchar(20), FOLIO int, NUMERO varchar(100), FECHA datetime, ADUANA varchar(100), "
                               "QUE varchar(1), QUIEN varchar(20), CUANDO datetime, DONDE varchar(20)");

  // The foreign-trade final tables, in their declaration order (header, goods, descriptions).
  const std::vector<DefTabla> comercio = TablasComercioExterior();
  std::vector<DefTabla> r = {
      Temporal(implocales), implocales, regine, tempRegine,
      GemelaTemporal(comercio[0], QStringLiteral("TEMP_COMERCIOEXTERIOR")),
      GemelaTemporal(comercio[1], QStringLiteral("TEMP_CE_MERCANCIA")),
      GemelaTemporal(comercio[2], QStringLiteral("TEMP_CE_DESCESPECIFICAS")),
      T("CAT_TIPOINMUEBLE", "CLAVE varchar(10), DESCRIPCION varchar(200)"),
      T("CAT_ENTIDADESFEDERATIVAS", "CLAVE varchar(10), DESCRIPCION varchar(200)"),
      T("DATOSNOTARIO", "CURP varchar(50), NUMNOTARIA int, ENTIDADFEDERATIVA varchar(200), ADSCRIPCION varchar(300)"),
      final("NOTARIOSPUBLICOS", notarios), temporalNotarios("TEMP_NOTARIOSPUBLICOS", notarios),
      final("DESCINMUEBLES", inmuebles), temporalNotarios("TEMP_DESCINMUEBLES", inmuebles),
      final("ENAJENANTESYADQUIRIENTES", personas), temporalNotarios("TEMP_ENAJENANTESYADQUIRIENTES", personas),
      spc, Temporal(spc), iedu, Temporal(iedu),
      Temporal(usados), usados, Temporal(aduaneros), aduaneros,
  };
  return r;
}
