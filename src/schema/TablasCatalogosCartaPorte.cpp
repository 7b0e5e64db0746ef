// The Carta Porte catalog tables in their 2.0 layout: every column a nullable
// varchar, no key. CONTENEDOR of CAT_TIPOSERVICIOS_CP is filled by no import.
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"
#include "schema/Tablas.h"

namespace {

DefColumna V(const char* nombre, int ancho) { return {nombre, QStringLiteral("varchar(%1)").arg(ancho)}; }

}  // namespace

std::vector<DefTabla> TablasCatalogosCartaPorte() {
  return {
      {"CAT_TRANSPORTE_CP", {V("C_TRANSPORTE", 10), V("DESCRIPCION", 200)}},
      {"CAT_TIPOESTACION_CP", {V("C_ESTACION", 10), V("DESCRIPCION", 200), V("C_TRANSPORTE", 50)}},
      {"CAT_ESTACIONES_CP",
       {V("C_TRANSPORTE", 50), V("C_IDENTIFICACION", 50), V("DESCRIPCION", 200), V("NACIONALIDAD", 100), V("IATA", 100),
        V("LINEA_FERREA", 50)}},
      {"CAT_CLAVEUNIDADPESO_CP",
       {V("C_UNIDAD", 50), V("NOMBRE", 1000), V("DESCRIPCION", 2000), V("NOTA", 1000), V("SIMBOLO", 100), V("BANDERA", 50)}},
      {"CAT_CLAVEPRODSERVCP_CP", {V("C_PRODUCTO", 50), V("DESCRIPCION", 2000), V("P_SIMILARES", 2000), V("M_PELIGROSO", 100)}},
      {"CAT_MATERIALPELIGROSO_CP",
       {V("C_MATERIALPELIGROSO", 50), V("DESCRIPCION", 2500), V("CLASE_DIV", 100), V("P_SECUNDARIO", 100),
        V("NOMBRE_TECNICO", 2000)}},
      {"CAT_TIPOEMBALAJE_CP", {V("C_DESIGNACION", 50), V("DESCRIPCION", 2000)}},
      {"CAT_TIPOPERMISO_CP", {V("CLAVE", 50), V("DESCRIPCION", 2000), V("C_TRANSPORTE", 50)}},
      {"CAT_CONFIGAUTOTRANSPORTE_CP",
       {V("C_NOMENCLATURA", 50), V("DESCRIPCION", 2000), V("NUM_EJES", 50), V("NUM_LLANTAS", 50), V("REMOLQUE", 50)}},
      {"CAT_TIPOREMOLQUE_CP", {V("C_TIPOREMOLQUE", 50), V("DESCRIPCION", 1000)}},
      {"CAT_CONFMARITIMA_CP", {V("C_CONFIGMARITIMA", 50), V("DESCRIPCION", 1000)}},
      {"CAT_TIPOCARGA_CP", {V("C_TIPOCARGA", 50), V("DESCRIPCION", 1000)}},
      {"CAT_CONTENEDORMARITIMO_CP", {V("C_CONTENEDORMARITIMO", 50), V("DESCRIPCION", 1000)}},
      {"CAT_NUMAUTORIZACIONNAVIERO_CP", {V("C_NUMAUTORIZACIONNAVIERO", 50)}},
      {"CAT_CODIGOTRANSPORTEAEREO_CP",
       {V("C_IDENTIFICACION", 50), V("NACIONALIDAD", 1000), V("NOMBRE_AEROLINEA", 1000), V("D_OACI", 1000)}},
      {"CAT_CLAVEPRODSTCC_CP", {V("C_STCC", 50), V("DESCRIPCION", 1000)}},
      {"CAT_TIPOSERVICIOS_CP", {V("CLAVE", 50), V("DESCRIPCION", 1000), V("CONTENEDOR", 10)}},
      {"CAT_DERECHOSDEPASO_CP",
       {V("C_DERECHOSDEPASO", 50), V("DERECHO_PASO", 1000), V("ENTRE", 2000), V("HASTA", 2000), V("OTORGA_RECIBE", 100),
        V("CONSECIONARIO", 2000)}},
      {"CAT_TIPOCARRO_CP", {V("CLAVE", 50), V("TIPO_CARRO", 2000), V("CONTENEDOR", 1000)}},
      {"CAT_CONTENEDOR_CP", {V("CLAVE", 50), V("TIPO_CONTENEDOR", 1000), V("DESCRIPCION", 2000)}},
      {"CAT_PARTETRANSPORTE_CP", {V("CLAVE", 50), V("DESCRIPCION", 2000)}},
      {"CAT_FIGURATRANSPORTE_CP", {V("CLAVE", 50), V("DESCRIPCION", 2000)}},
      {"CAT_TIPODETRAFICO_CP", {V("CLAVE", 50), V("DESCRIPCION", 2000)}},
  };
}

// Start-up step: each Carta Porte catalog table created, in the layout above,
// when the database lacks it.
bool ActualizaCatalogosCartaPorte20(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return paso.Termina();
  for (const DefTabla& t : TablasCatalogosCartaPorte()) paso.CreaSiFalta(t.nombre);
  paso.Revisa(QStringLiteral("Ha ocurrio un Error al procesar el Create Table"), QStringLiteral("TRAMELOX"));
  return paso.Termina();
}
