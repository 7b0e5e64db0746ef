// Tables that came after the first layout: client and article masters (filled
// from the documents issued so far), withholding documents, addenda scratch
// rows, and the tax, customs and scratch tables that no other step creates.
#include "platform/sesion/Sesion.h"
#include "schema/ConsultasEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"

namespace {

const QString kCreacionFallida = QStringLiteral("Ha ocurrido un Error al procesar el Create Table");

struct Grupo {
  QStringList tablas;  // each created when missing
  QString tituloProbe;
};

const std::vector<Grupo>& Grupos() {
  static const std::vector<Grupo> g = {
      {{"RETENCIONES", "DETRETENCIONES"}, "YOQ"},
      {{"DIVIDENDOS"}, "YOQ"},
      {{"COMP_INTERESES"}, "YOQ"},
      {{"COMP_PAGOS_EXTRANJERO"}, "YOQ"},
      {{"TEMP_ADDENDA"}, "YOQ"},
      {{"RECLAMOS_EMISION"}, "YOQ"},
      {{"CANCELACION"}, "YOQ"},
      {{"EMISOR_TIMBRADO"}, "YOQ"},
      {{"IMPUESTOS", "IMPUESTOS_ARTICULOS", "PAGOS_IMPUESTOS"}, "YOQ"},
      {{"TEMP_IMPUESTOS", "TEMP_DATOSADUANALES", "TEMP_PAGOS_DETDR", "FOLIOS_TEMP"}, "YOQ"},
      {{"CAT_ADUANA", "CAT_CODIGOPOSTAL", "CAT_NUMPEDIMENTOADUANA", "CAT_PATENTEADUANAL"}, "YOQ"},
      {{"CAT_CVERETENC", "CAT_TIPOPAGORET"}, "YOQ"},
  };
  return g;
}

// The master lists: each created when missing and, only then, filled from the
// invoices (receivers) and invoice lines (articles) already issued.
void Maestros(PasoEsquema& paso) {
  for (const auto& [tabla, llenado] : {std::pair{QStringLiteral("ARTICULOS"), ConsultasEsquema::kLlenaArticulos},
                                       std::pair{QStringLiteral("CLIENTES"), ConsultasEsquema::kLlenaClientes}}) {
    if (!paso.CreaSiFalta(tabla)) continue;
    // A copy: clang before 16 captures no structured binding in a lambda.
    const QString sql = llenado;
    paso.Intenta([&] {
      Transaccion t(paso.Con());
      paso.Con().Ejecuta(sql);
      t.Confirma();
    });
  }
  paso.Revisa(kCreacionFallida, QStringLiteral("TRAMELOX"));
}

}  // namespace

bool CreaTablasFaltantes(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return paso.Termina();
  Maestros(paso);
  for (const Grupo& g : Grupos()) {
    for (const QString& t : g.tablas) paso.CreaSiFalta(t);
    paso.Revisa(kCreacionFallida, QStringLiteral("TRAMELOX"));
  }
  // Scratch addenda rows belong to one user's document in progress, and the
  // final table takes every value of its scratch twin.
  for (const char* c : {"QUIEN", "FOLIO_TEMP"}) paso.AgregaSiFalta("TEMP_ADDENDA", c);
  for (const char* c : {"NOMBREADDENDA", "NOMCAMPO", "VALORCAMPO"}) paso.AmpliaSiAngosta("ADDENDA", c);
  // The cancellation acknowledgement is a long text, like the others.
  paso.AmpliaSiAngosta("CANCELACION", "ACUSECANCELACION");
  paso.Revisa(kCreacionFallida, QStringLiteral("TRAMELOX"));
  return paso.Termina();
}

bool CreaTablasCatalogos33(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const char* t : {"CAT_CLAVEPRODSERV", "CAT_CLAVEUNIDAD", "CAT_FORMAPAGO", "CAT_IMPUESTO", "CAT_METODOPAGO",
                        "CAT_MONEDA", "CAT_PAIS", "CAT_REGIMENFISCAL", "CAT_TASAOCUOTA", "CAT_TIPODECOMPROBANTE",
                        "CAT_TIPOFACTOR", "CAT_TIPORELACION", "CAT_USOCFDI", "COMP_RELACIONADOS", "DATOS_RESPONSE",
                        "CAT_TIPOCADENAPAGO", "RECEPCION_PAGOS", "PAGOS_DETDR", "CAT_ESTADOS", "PAGOS", "DETPAGOS", "PACS",
                        "USUARIOSPACS"})
    paso.CreaSiFalta(t);
  return paso.Termina();
}

bool CreaCatalogos40(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const char* t : {"CAT_EXPORTACION", "CAT_PERIODICIDAD", "CAT_MESES", "CAT_OBJETOIMP"}) {
    paso.CreaSiFalta(t);
    paso.Revisa(kCreacionFallida, QStringLiteral("TRAMELOX"));
  }
  return paso.Termina();
}

bool CreaTablasPagos20(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const char* t : {"INFORMACIONGLOBAL", "Totales_pagos", "Impuestos_pagos_dr", "Temp_Impuestos_pagos_dr",
                        "Impuestos_retencionesp", "Impuestos_trasladosp"}) {
    paso.CreaSiFalta(t);
    paso.Revisa(kCreacionFallida, QStringLiteral("TRAMELOX"));
  }
  // The receipt tables hold every column that the receipt save writes, and their
  // series are as wide as a series of CLAFIEL.
  for (const char* t : {"PAGOS", "DETPAGOS", "PAGOS_DETDR", "TEMP_PAGOS_DETDR", "Temp_Impuestos_pagos_dr"}) paso.CompletaTabla(t);
  paso.Revisa(QStringLiteral("Ha ocurrido un Error al procesar el Alter Table"), QStringLiteral("TRAMELOX"));
  return paso.Termina();
}

bool CreaTablasTraslados(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const char* t : {"TRASLADOS", "DETTRASLADOS"}) {
    paso.CreaSiFalta(t);
    paso.Revisa(kCreacionFallida, QStringLiteral("TRAMELOX"));
  }
  return paso.Termina();
}
