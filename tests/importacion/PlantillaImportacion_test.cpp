// A new installation, which names no template server, gets the import template
// from "Descargar Plantilla", fills one invoice in it with a spreadsheet program
// (openpyxl) and issues it through "Buscar" and "Generar": the stamped file
// passes the SAT's schemas, string and seal, and carries what was typed.
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "ImportacionPrueba.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/PacFalso.h"
#include "importacion/PlantillaImportacion.h"
#include "importacion/forms/frmImportacionDatos.h"
#include "pac/RotacionPacs.h"

namespace {

// Runs the template tool of tests/data/importacion with `argumentos`; its output.
QByteArray Herramienta(const QStringList& argumentos) {
  // The Debian interpreter carries python3-openpyxl.
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  QProcess p;
  p.start(python, QStringList{DatoPrueba("importacion/llena_plantilla.py")} + argumentos);
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// One invoice as a person types it under the template's headings: a line of a
// service with IVA 16 %, to a client of Mexico City.
const char* const kFactura = R"({
  "FACTURA": [{"SERIE": "W", "FOLIO": 1, "NOMBRE": "Comercializadora del Centro", "RFC": "EKU9003173C9",
               "CP": "01000", "REGIMENFISCALRECEPTOR": "601", "USOCFDI": "G03", "PAIS": "MEX",
               "LUGAREXPEDICION": "01000", "REGIMEN": "601", "TIPODECOMPROBANTE": "I", "EXPORTACION": "01",
               "METODOPAGO": "PUE", "FORMAPAGO": "03", "MONEDA": "MXN", "SUBTOTAL": 1250.5, "TOTAL": 1450.58,
               "TOTALIMPUESTOSTRASLADADOS": 200.08, "TOTALIMPUESTOSRETENIDOS": 0, "PARTIDA": 1, "CONTROL": 1,
               "ARTICULO": "SERV-01", "DESCRIPCION": "Mantenimiento preventivo de equipo", "CANTIDAD": 1,
               "UNIDAD": "SERVICIO", "PRECIO": 1250.5, "IMPORTE": 1250.5, "CLAVEPRODSERV": "01010101",
               "CLAVEUNIDAD": "E48", "OBJETOIMP": "02"}],
  "IMPUESTOS": [{"SERIE": "W", "FOLIO": 1, "CONTROL": 1, "ARTICULO": "SERV-01", "RETENCIONOTRASLADO": "TRASLADO",
                 "BASE": 1250.5, "IMPUESTO": "IVA", "TIPOFACTOR": "Tasa", "TASAOCUOTA": 0.16, "IMPORTE": 200.08}]
})";

class PlantillaImportacion : public ::testing::Test {
protected:
  PlantillaImportacion() {
    for (const char* t : kCatalogosImportacion) CargaCatalogoMaestro(e.con(), QString::fromLatin1(t));
    Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}});
    Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "01000"}, {"REGIMEN", "601"}});
    e.AgregaSerie("A", "Facturas", "30001000000500003416");
    pac.ConfiguraDfacture(e.sesion);
    PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
  }
  EntornoCfdi e;
  PacFalso pac;
};

}  // namespace

TEST_F(PlantillaImportacion, LaPlantillaDelProgramaEmiteUnaFacturaCapturadaEnElla) {
  frmImportacionDatos f(e.sesion);
  const QString carpeta = CarpetaTemporal();
  QString sugerido;
  // The save dialog, answered with a name typed without its extension.
  f.eligeDestino = [&](const QString& s) {
    sugerido = s;
    return QDir(carpeta).filePath("mi plantilla");
  };
  const QString plantilla = QDir(carpeta).filePath("mi plantilla.xlsx");
  Control<QPushButton>(f, "cmdDescargarPlantilla")->click();
  EXPECT_TRUE(sugerido.endsWith("/" + kNombrePlantillaImportacion)) << sugerido.toStdString();
  ASSERT_TRUE(QFile::exists(plantilla)) << e.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().front().startsWith("Se guardó la plantilla de importación en " + plantilla))
      << e.mensajes.Textos().front().toStdString();
  GuardaArtefacto(plantilla, kNombrePlantillaImportacion);

  // The template as a spreadsheet program reads it: every sheet the import reads,
  // its headings the columns the import reads there, in their order.
  const QJsonArray hojas = QJsonDocument::fromJson(Herramienta({plantilla})).object().value("hojas").toArray();
  const auto& esperadas = ImportacionDatos::HojasPlantilla();
  ASSERT_EQ(hojas.size(), qsizetype(esperadas.size()));
  for (size_t i = 0; i < esperadas.size(); ++i) {
    const QJsonObject h = hojas[qsizetype(i)].toObject();
    EXPECT_EQ(h.value("nombre").toString(), esperadas[i].nombre);
    QStringList encabezados;
    for (const QJsonValue& v : h.value("encabezados").toArray()) encabezados << v.toString();
    EXPECT_EQ(encabezados, esperadas[i].columnas) << esperadas[i].nombre.toStdString();
  }

  // One invoice typed in, then "Buscar" and "Generar" on branch 1, series A.
  const QString datos = QDir(carpeta).filePath("factura.json");
  QFile j(datos);
  ASSERT_TRUE(j.open(QIODevice::WriteOnly));
  j.write(kFactura);
  j.close();
  const QString llena = QDir(carpeta).filePath("facturas de enero.xlsx");
  Herramienta({plantilla, llena, datos});
  ASSERT_TRUE(QFile::exists(llena));
  GuardaArtefacto(llena, "plantilla-llena.xlsx");
  std::vector<PeticionImpresion> impresiones;
  f.Datos().ganchosEmision.imprime = [&](Sesion&, const PeticionImpresion& p) { impresiones.push_back(p); };
  f.eligeArchivo = [&](const QString&) { return llena; };
  Control<QComboBox>(f, "txtSerie")->setEditText("A");
  e.mensajes.mensajes.clear();
  Control<QPushButton>(f, "cmdArchivo")->click();
  EXPECT_EQ(Control<QLineEdit>(f, "txtNomArchivo")->text(), llena);
  Control<QPushButton>(f, "cmdGenerar")->click();
  const QString resumen = e.mensajes.Textos().value(e.mensajes.Textos().size() - 1);
  EXPECT_TRUE(resumen.contains("Total Documentos Registrados: 1")) << e.mensajes.Textos().join("\n").toStdString();
  EXPECT_TRUE(resumen.contains("No se encontraron errores")) << resumen.toStdString();
  ASSERT_EQ(pac.Timbres().size(), 1u);

  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "plantilla-A1.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* p : {"Total=\"1450.58\"", "SubTotal=\"1250.50\"", "FormaPago=\"03\"",
                        "Descripcion=\"Mantenimiento preventivo de equipo\"",
                        "Rfc=\"EKU9003173C9\" Nombre=\"COMERCIALIZADORA DEL CENTRO\" DomicilioFiscalReceptor=\"01000\"",
                        "TasaOCuota=\"0.160000\" Importe=\"200.08\""})
    EXPECT_TRUE(xml.contains(p)) << p << "\n" << xml.toStdString();
  ASSERT_EQ(impresiones.size(), 1u);
  EXPECT_EQ(impresiones.front().serie + QString::number(impresiones.front().folio), "A1");
}

// Writing where it cannot (a folder that does not exist) is told with the path,
// and the save dialog cancelled writes nothing and says nothing.
TEST_F(PlantillaImportacion, SinDondeEscribirSeDiceYCancelarNoEscribe) {
  frmImportacionDatos f(e.sesion);
  const QString destino = QDir(CarpetaTemporal()).filePath("no-existe/plantilla.xlsx");
  f.eligeDestino = [&](const QString&) { return destino; };
  Control<QPushButton>(f, "cmdDescargarPlantilla")->click();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_EQ(e.mensajes.Textos().front(), "No se pudo escribir el archivo " + destino +
                                            ": no se pudo crear el archivo; revise que su carpeta exista y que se "
                                            "pueda escribir en ella")
      << e.mensajes.Textos().front().toStdString();
  EXPECT_FALSE(QFile::exists(destino));
  e.mensajes.mensajes.clear();
  f.eligeDestino = [](const QString&) { return QString(); };
  Control<QPushButton>(f, "cmdDescargarPlantilla")->click();
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
}
