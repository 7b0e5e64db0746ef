#include "ArranquePrueba.h"
#include "company/Permisos.h"
#include "schema/Contrasenas.h"
#include "schema/CreaBaseDatos.h"
#include "schema/EsquemaInicial.h"
#include "shell/MantenimientoInicio.h"

namespace {

class MantenimientoTest : public SesionSobreBase {
protected:
  RegistroModulos registro;
  QStringList llamados, formas;
  QList<int> avisosAlAbrir;  // the notices shown when each form opened

  void SetUp() override {
    sesion.sUsuario = QStringLiteral("ADMIN");
    sesion.sRFCContribuyente = QStringLiteral("EKU9003173C9");
    registro.cargaPermisos = CargaPermisos;
    // Every step of the later areas, recorded in the order it runs.
    for (const QString& n : PasosMantenimiento())
      registro.pasos[n] = [this, n](Sesion&) { llamados << n; return true; };
    registro.pasos[QStringLiteral("DescargaUsuariosPacs")] = [this](Sesion&) {
      llamados << QStringLiteral("DescargaUsuariosPacs");
      return true;
    };
  }
  void Varsis() {
    con->Inserta(QStringLiteral("VARSIS"), {QStringLiteral("CONTRIBUYENTE"), QStringLiteral("RFC")},
                 {QStringLiteral("ESCUELA KEMPER URGATE"), QStringLiteral("EKU9003173C9")});
  }
  QStringList Corre() {
    return EjecutaMantenimientoInicio(sesion, registro, [this](const QString& f) {
      formas << f;
      avisosAlAbrir << int(mensajes.mensajes.size());
    });
  }
};

const QString kPlantilla = QStringLiteral(
    "Para el uso del Sistema CFDI Versión 4.0, es necesario realizar la Importación Completa de la Plantilla de "
    "Importación CFDI 4.0 con los Catálogos que el SAT está indicando, ¿Desea descargar e Importar la Plantilla?");
const QString kDenominacion =
    QStringLiteral("Para el uso del Sistema CFDI Versión 4.0, es necesario Ingresar El Nombre sin Régimen Societario.");
// Without a template server the question names the SAT's workbook itself.
const QString kPlantillaLocal =
    QStringLiteral("Para el uso del Sistema CFDI Versión 4.0, es necesario importar los Catálogos que el SAT está "
                   "indicando. ") +
    GuiaLibroCatalogosSat(kLibroSatCfdi) + QStringLiteral(" ¿Desea abrir ahora la importación de catálogos?");
const QString kDespuesDenominacion = QStringLiteral(
    "\n\nDespués ingrese el Nombre sin Régimen Societario en la forma de la empresa, que también se abre.");

}  // namespace

TEST_F(MantenimientoTest, BaseNuevaSinErroresYConLosAvisos) {
  CreaEsquema();
  Varsis();
  const QStringList corridos = Corre();
  // A new database, no template server: one box says what to do first, the
  // SAT's catalog workbook to import and then the company's name; no other box.
  ASSERT_EQ(mensajes.preguntas.size(), 1u);
  EXPECT_EQ(mensajes.preguntas[0].texto, kPlantillaLocal + kDespuesDenominacion);
  EXPECT_EQ(mensajes.preguntas[0].titulo, "Descargar Plantilla");
  EXPECT_EQ(mensajes.Textos(), QStringList());
  // The workbook named is the SAT's CFDI 4.0 one, not its 3.3 catCFDI.xls.
  EXPECT_TRUE(mensajes.preguntas[0].texto.contains(QStringLiteral(
      "(catCFDI_V_4_ con la fecha de su edición, el de CFDI 4.0, en la página de catálogos del Anexo 20 del SAT)")));
  EXPECT_FALSE(mensajes.preguntas[0].texto.contains(QStringLiteral("catCFDI.xls")));
  EXPECT_EQ(formas, (QStringList{"frmImportaCatalogos40", "frmEmpresasuc"}));
  // Both forms open once the box was answered: none comes over the import form.
  EXPECT_EQ(avisosAlAbrir, (QList<int>{0, 0}));
  EXPECT_EQ(sesion.sRFCEmisor, "EKU9003173C9");
  EXPECT_EQ(sesion.sNombreEmisor, "ESCUELA KEMPER URGATE");
  // The fixed order: the later areas' steps between the schema's own, and the PAC
  // accounts fetched because none is stored for the RFC. The Carta Porte catalog
  // upgrade is the schema's own step; the notice of catalogs to import again follows every upgrade.
  const QStringList esperado = {"RegistraVersionInstalada", "CreaTablasMultiPac", "ActualizaConfiguracionPacs",
                                 "CreaTablasCancelacionReceptor", "DepuraTablasCancelacionReceptor",
                                 "CreaTablasCancelacionReceptor", "DescargaUsuariosPacs", "CreaTablaCancelacion",
                                 "ActualizaTablaRetenciones"};
  // The notice of the other catalogs waits for a later start: the question says what to do first.
  EXPECT_EQ(llamados, esperado);
  EXPECT_EQ(corridos.first(), "CreaTablasFaltantes");
  EXPECT_TRUE(corridos.contains("RecreaTablaUsuarios"));
  // The complement table steps are the schema's own, in the order of the sequence.
  const QStringList complementos = {
      "CreaTablasComercioExterior", "CreaTablasImpLocales", "CreaTablasINE", "CreaTablasTempCE", "CreaTablasNotarios",
      "CreaTablasSPConstruccion", "CreaTablasIEDU", "CreaTablasVehiculosUsados", "RegistraVersionInstalada"};
  EXPECT_EQ(corridos.mid(corridos.indexOf("CreaTablasComercioExterior"), complementos.size()), complementos);
  const QStringList cartaPorte = {"CreaCatalogosCartaPorte", "CreaTablasCartaPorte10", "ActualizaCatalogosCartaPorte20",
                                  "CreaTablasCartaPorte20", "CreaTablasTempCartaPorte20", "ActualizaTablasCartaPorte31",
                                  "CreaTablaCancelacion"};
  EXPECT_EQ(corridos.mid(corridos.indexOf("CreaCatalogosCartaPorte"), cartaPorte.size()), cartaPorte);
  // Accounts stored, catalogs imported and the name saved: no download, no prompt.
  con->Inserta(QStringLiteral("USUARIOSPACS"), {QStringLiteral("RFC"), QStringLiteral("PAC")}, {"EKU9003173C9", "ATEB"});
  con->Inserta(QStringLiteral("CAT_EXPORTACION"), {QStringLiteral("C_EXPORTACION"), QStringLiteral("DESCRIPCION")},
               {"01", "No aplica"});
  con->Ejecuta(QStringLiteral("UPDATE VARSIS SET DENOMINACION = ?"), {QStringLiteral("   ")});
  llamados.clear();
  mensajes.mensajes.clear();
  Corre();
  EXPECT_FALSE(llamados.contains("DescargaUsuariosPacs"));
  EXPECT_TRUE(mensajes.mensajes.empty()) << mensajes.Textos().join('|').toStdString();
  // The catalogs imported and the name still missing: the notice that matters
  // now, its box alone, and the company form; the other catalogs are told again.
  con->Ejecuta(QStringLiteral("UPDATE VARSIS SET DENOMINACION = NULL"));
  llamados.clear();
  formas.clear();
  Corre();
  EXPECT_EQ(mensajes.Textos(), QStringList{kDenominacion});
  EXPECT_EQ(formas, QStringList{"frmEmpresasuc"});
  EXPECT_TRUE(llamados.contains("AvisaCatalogosPorImportar"));
  base->GuardaArtefacto(QStringLiteral("KESTRALIM.db"));
}

// The prompt of the catalogs names the SAT's workbook only when there is no
// template server to download from.
TEST_F(MantenimientoTest, AvisoDeCatalogosSegunElServidorDePlantillas) {
  CreaEsquema();
  const QString guia = GuiaLibroCatalogosSat(QStringLiteral("catCFDI.xls"));
  EXPECT_TRUE(guia.contains(QStringLiteral("catCFDI_V_4_")));
  EXPECT_TRUE(guia.contains(QStringLiteral("Anexo 20")));
  // The question, answered yes, opens the import form (with the guide when no
  // template server is set); answered no, opens nothing and says nothing more.
  struct CasoPregunta { const char* nombre; QString servidor; bool si; QString pregunta; };
  const CasoPregunta casos[] = {
      {"sin servidor", QString(), true, kPlantillaLocal},
      {"con servidor", QStringLiteral("https://plantillas.ejemplo.mx"), true, kPlantilla},
      {"no por ahora", QString(), false, kPlantillaLocal},
  };
  for (const auto& c : casos) {
    QTemporaryDir carpeta;
    ConfiguracionInstalacion instalacion(carpeta.filePath(QStringLiteral("instalacion.ini")));
    instalacion.FijaValor(QStringLiteral("ServidorPlantillas"), c.servidor);
    sesion.instalacion = &instalacion;
    mensajes.mensajes.clear();
    mensajes.preguntas.clear();
    mensajes.Responde({c.si});
    formas.clear();
    VerificaPlantillaCatalogos40(sesion, [this](const QString& f) { formas << f; });
    ASSERT_EQ(mensajes.preguntas.size(), 1u) << c.nombre;
    EXPECT_EQ(mensajes.preguntas[0].texto, c.pregunta) << c.nombre;
    // The question is the one box: the guide is in it, not after it.
    EXPECT_EQ(mensajes.Textos(), QStringList()) << c.nombre;
    EXPECT_EQ(formas, c.si ? QStringList{"frmImportaCatalogos40"} : QStringList{}) << c.nombre;
    sesion.instalacion = nullptr;
  }
}

TEST_F(MantenimientoTest, BaseAntiguaSeActualizaSinErrores) {
  for (const DefTabla& t : EsquemaInicial()) ASSERT_TRUE(con->CreaTabla(t)) << t.nombre.toStdString();
  con->Inserta(QStringLiteral("USUARIOS"), {"LOGIN", "PASSWORD", "NOMBRE", "PDOCUMENTOS", "PTODOS", "ACTIVADO"},
               {"ADMIN", HashContrasena("ADMIN"), "Administrador", 0, 1, 1});
  Varsis();
  Corre();
  EXPECT_FALSE(mensajes.Textos().contains(kErrorAlterTable));
  EXPECT_TRUE(con->Columna(QStringLiteral("USUARIOS"), QStringLiteral("p_visualizar_documentos")).existe);
  EXPECT_EQ(sesion.sRFCEmisor, "EKU9003173C9");
  // A second start finds everything in place.
  mensajes.mensajes.clear();
  Corre();
  EXPECT_FALSE(mensajes.Textos().contains(kErrorAlterTable));
}

TEST_F(MantenimientoTest, UnPasoFallidoSeReportaUnaVezYSigue) {
  CreaEsquema();
  Varsis();
  // A table of the first steps that cannot be created (a failure its step does
  // not report), and later steps that fail (not reported).
  ASSERT_TRUE(con->BorraTabla(QStringLiteral("PACS")));
  con->FijaObservador([](const QString& sql) {
    if (sql.startsWith(QStringLiteral("CREATE TABLE PACS "))) throw ErrorBD{QStringLiteral("sin espacio")};
  });
  registro.pasos[QStringLiteral("RegistraVersionInstalada")] = [](Sesion&) -> bool {
    throw ErrorBD{QStringLiteral("sin espacio")};
  };
  registro.pasos[QStringLiteral("CreaTablaCancelacion")] = [](Sesion&) { return false; };
  Corre();
  EXPECT_EQ(mensajes.Textos().count(kErrorAlterTable), 1);
  const auto it = std::find_if(mensajes.mensajes.begin(), mensajes.mensajes.end(),
                               [](const auto& m) { return m.texto == kErrorAlterTable; });
  EXPECT_EQ(it->titulo, "YOQFACM");
  EXPECT_EQ(it->icono, Icono::Critico);
  EXPECT_TRUE(llamados.contains("CreaTablasMultiPac"));
  EXPECT_TRUE(llamados.contains("ActualizaTablaRetenciones"));
  EXPECT_EQ(sesion.sNombreEmisor, "ESCUELA KEMPER URGATE");
}

TEST_F(MantenimientoTest, SinConexionNoSeCae) {
  sesion.oConexion = nullptr;
  registro.pasos.clear();
  Corre();
  EXPECT_TRUE(sesion.sRFCEmisor.isEmpty());
}
