#include "shell/MantenimientoInicio.h"

#include "platform/settings/ConfiguracionInstalacion.h"

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "schema/PasosArranque.h"

namespace {

// Marks in the step list for the shell's own steps.
const QString kMensajeAlterTable = QStringLiteral("<mensaje AlterTable>");
const QString kCuentasPac = QStringLiteral("<cuentas PAC>");
const QString kEmisor = QStringLiteral("<emisor>");
const QString kPreparacion40 = QStringLiteral("<preparacion 4.0>");
constexpr int kPasosReportados = 13;

const QStringList& Secuencia() {
  static const QStringList pasos = {
      QStringLiteral("CreaTablasFaltantes"),        QStringLiteral("CreaTablasCatalogos33"),
      QStringLiteral("ActualizaEsquemaBase"),       QStringLiteral("ActualizaColumnas33"),
      QStringLiteral("AmpliaColumnas33"),           QStringLiteral("CreaTablasComercioExterior"),
      QStringLiteral("CreaTablasImpLocales"),       QStringLiteral("CreaTablasINE"),
      QStringLiteral("CreaTablasTempCE"),           QStringLiteral("CreaTablasNotarios"),
      QStringLiteral("CreaTablasSPConstruccion"),   QStringLiteral("CreaTablasIEDU"),
      QStringLiteral("CreaTablasVehiculosUsados"),  kMensajeAlterTable,
      QStringLiteral("RegistraVersionInstalada"),   QStringLiteral("CreaTablasMultiPac"),
      QStringLiteral("ActualizaConfiguracionPacs"), QStringLiteral("CreaTablasCancelacionReceptor"),
      QStringLiteral("DepuraTablasCancelacionReceptor"), QStringLiteral("CreaTablasCancelacionReceptor"),
      kCuentasPac,                                  kEmisor,
      QStringLiteral("CreaCatalogosCartaPorte"),    QStringLiteral("CreaTablasCartaPorte10"),
      QStringLiteral("ActualizaCatalogosCartaPorte20"), QStringLiteral("CreaTablasCartaPorte20"),
      QStringLiteral("CreaTablasTempCartaPorte20"), QStringLiteral("ActualizaTablasCartaPorte31"),
      QStringLiteral("CreaTablaCancelacion"),
      QStringLiteral("CreaCatalogos40"),            QStringLiteral("CreaTablasPagos20"),
      QStringLiteral("RecreaTablaUsuarios"),        QStringLiteral("ActualizaColumnas40"),
      QStringLiteral("CompletaTipoDocumentoClafiel"), QStringLiteral("CompletaCertificadoClafiel"),
      QStringLiteral("NormalizaRegimenSucursales"), QStringLiteral("ActualizaTablaRetenciones"),
      QStringLiteral("CreaIndicesFaltantes"),       QStringLiteral("CifraPasswordsPacAnteriores"),
      QStringLiteral("ClaveUnicaLogins"),           QStringLiteral("AvisaCatalogosPorImportar"),
      kPreparacion40,
  };
  return pasos;
}

// The step of that name: the schema's own, else the registry's.
RegistroModulos::Paso BuscaPaso(const QString& nombre, const RegistroModulos& registro) {
  for (const PasoArranque& p : PasosEsquema())
    if (p.nombre == nombre) return p.ejecuta;
  const auto f = registro.pasos.find(nombre);
  return f == registro.pasos.end() ? RegistroModulos::Paso() : f->second;
}

const QString kPasoAvisoCatalogos = QStringLiteral("AvisaCatalogosPorImportar");

// Whether the CFDI 4.0 catalogs were never imported (a new database).
bool Catalogos40Pendientes(Sesion& s) {
  return s.oConexion && !s.oConexion->Consulta(QStringLiteral("SELECT * FROM CAT_EXPORTACION LIMIT 1")).Siguiente();
}

// Whether the company's name without its corporate regime is still empty.
bool FaltaDenominacion(Sesion& s) {
  if (!s.oConexion) return false;
  Registros r = s.oConexion->Consulta(QStringLiteral("SELECT COALESCE(DENOMINACION, '') AS DENOMINACION FROM VARSIS"));
  return r.Siguiente() && r.Texto(QStringLiteral("DENOMINACION")).isEmpty();
}

const QString kAvisoDenominacion =
    QStringLiteral("Para el uso del Sistema CFDI Versión 4.0, es necesario Ingresar El Nombre sin Régimen Societario.");

// Step 21: the taxpayer's PAC accounts, fetched when none is stored.
void CuentasPac(Sesion& s, const RegistroModulos& registro) {
  const auto descarga = registro.pasos.find(QStringLiteral("DescargaUsuariosPacs"));
  if (descarga == registro.pasos.end() || !s.oConexion) return;
  bool hay = true;
  try {
    hay = s.oConexion->Consulta(QStringLiteral("SELECT RFC FROM USUARIOSPACS WHERE RFC = ?"), {s.sRFCContribuyente})
              .Siguiente();
  } catch (const ErrorBD&) {
    return;
  }
  if (!hay) descarga->second(s);
}

// Steps 22 and 23: the issuer from the company record.
void Emisor(Sesion& s) {
  if (!s.oConexion) return;
  Registros r = s.oConexion->Consulta(QStringLiteral("SELECT RFC, CONTRIBUYENTE FROM VARSIS"));
  if (!r.Siguiente()) return;
  if (!r.EsNulo(QStringLiteral("RFC"))) s.sRFCEmisor = r.Texto(QStringLiteral("RFC"));
  if (!r.EsNulo(QStringLiteral("CONTRIBUYENTE"))) s.sNombreEmisor = r.Texto(QStringLiteral("CONTRIBUYENTE"));
}

}  // namespace

const QStringList& PasosMantenimiento() { return Secuencia(); }

QStringList EjecutaMantenimientoInicio(Sesion& s, const RegistroModulos& registro, const AbreFormaPorNombre& abreForma) {
  QStringList ejecutados;
  bool fallaSinReportar = false;
  const QStringList& pasos = Secuencia();
  for (int i = 0; i < pasos.size(); ++i) {
    const QString& paso = pasos.at(i);
    bool bien = true;
    try {
      if (paso == kMensajeAlterTable) {
        if (fallaSinReportar) s.mensajes->Muestra(kErrorAlterTable, QStringLiteral("YOQFACM"), Icono::Critico);
      } else if (paso == kCuentasPac) {
        CuentasPac(s, registro);
      } else if (paso == kEmisor) {
        Emisor(s);
      } else if (paso == kPasoAvisoCatalogos && Catalogos40Pendientes(s)) {
        // A new database: the CFDI 4.0 question that follows says what to do
        // first; the other workbooks are told at a later start, once it is done.
      } else if (paso == kPreparacion40) {
        // Every notice shows before the forms they name open: a notice never
        // comes over a form the user is already clicking in. On a new database
        // one box says what to do: import the catalogs, then the name.
        QStringList formas;
        const AbreFormaPorNombre despues = [&formas](const QString& forma) { formas << forma; };
        bool preguntado = false;
        try {
          preguntado = Catalogos40Pendientes(s);
          if (preguntado) {
            if (registro.cargaPermisos) registro.cargaPermisos(s);
            const bool sinNombre = FaltaDenominacion(s);
            VerificaPlantillaCatalogos40(s, despues, sinNombre);
            if (sinNombre) despues(QStringLiteral("frmEmpresasuc"));
          }
        } catch (...) {
        }
        try {
          if (!preguntado) VerificaDenominacionEmpresa(s, registro, despues);
        } catch (...) {
          for (const QString& forma : formas) abreForma(forma);
          throw;
        }
        for (const QString& forma : formas) abreForma(forma);
      } else if (const auto f = BuscaPaso(paso, registro)) {
        ejecutados << paso;
        bien = f(s);
      }
    } catch (...) {
      bien = false;
    }
    // A failed step is passed over; only the first thirteen are reported, once.
    if (!bien && i < kPasosReportados) fallaSinReportar = true;
  }
  return ejecutados;
}

void VerificaPlantillaCatalogos40(Sesion& s, const AbreFormaPorNombre& abreForma, bool tambienDenominacion) {
  if (!Catalogos40Pendientes(s)) return;
  // A question with its answers: "No" leaves the import for later (the toolbar's
  // "Importación Catálogos 4.0"). Without a template server the question itself
  // says which workbook of the SAT to import, and how; the company's name, when
  // it is missing too, is the step after it.
  QString pregunta = HayServidorPlantillas(s)
                         ? QStringLiteral("Para el uso del Sistema CFDI Versión 4.0, es necesario realizar la Importación "
                                          "Completa de la Plantilla de Importación CFDI 4.0 con los Catálogos que el SAT "
                                          "está indicando, ¿Desea descargar e Importar la Plantilla?")
                         : QStringLiteral("Para el uso del Sistema CFDI Versión 4.0, es necesario importar los Catálogos "
                                          "que el SAT está indicando. ") +
                               GuiaLibroCatalogosSat(kLibroSatCfdi) +
                               QStringLiteral(" ¿Desea abrir ahora la importación de catálogos?");
  if (tambienDenominacion)
    pregunta += QStringLiteral("\n\nDespués ingrese el Nombre sin Régimen Societario en la forma de la empresa, que "
                               "también se abre.");
  if (!s.mensajes->Pregunta(pregunta, QStringLiteral("Descargar Plantilla"), Icono::Pregunta)) return;
  abreForma(QStringLiteral("frmImportaCatalogos40"));
}

bool HayServidorPlantillas(const Sesion& s) {
  return s.instalacion && !s.instalacion->Valor(QStringLiteral("ServidorPlantillas")).trimmed().isEmpty();
}

QString GuiaLibroCatalogosSat(const QString& libro) {
  const QString pagina = libro == kLibroSatCartaPorte ? QStringLiteral("en la página del complemento Carta Porte del SAT")
                                                      : QStringLiteral("en la página de catálogos del Anexo 20 del SAT");
  // The SAT names its CFDI 4.0 workbook with the version and the date of its
  // edition; a plain catCFDI.xls is the older CFDI 3.3 one.
  const QString nombre = libro == kLibroSatCfdi ? QStringLiteral("catCFDI_V_4_ con la fecha de su edición, el de CFDI 4.0")
                                                : libro;
  return QStringLiteral("No está configurado un servidor de plantillas. Importe el libro de catálogos del SAT tal como "
                        "el SAT lo publica (") +
         nombre + QStringLiteral(", ") + pagina +
         QStringLiteral("): elija el archivo con \"Buscar\", marque \"Importar Todos\" y pulse \"Importar\".");
}

bool VerificaDenominacionEmpresa(Sesion& s, const RegistroModulos& registro, const AbreFormaPorNombre& abreForma) {
  if (!s.oConexion) return true;
  // The company form's save reads the flags.
  if (registro.cargaPermisos) registro.cargaPermisos(s);
  if (!FaltaDenominacion(s)) return true;
  s.mensajes->Muestra(kAvisoDenominacion, QStringLiteral("Denominación sin Régimen Societario"), Icono::Exclamacion);
  abreForma(QStringLiteral("frmEmpresasuc"));
  return false;
}
