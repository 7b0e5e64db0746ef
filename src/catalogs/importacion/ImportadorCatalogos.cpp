#include "catalogs/importacion/ImportadorCatalogos.h"

#include <QFileInfo>

#include <algorithm>

#include "catalogs/importacion/AlmacenCatalogosSat.h"
#include "catalogs/importacion/ClavesQueFaltan.h"
#include "catalogs/importacion/FilasCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/db/LecturaFilas.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/workbook/LibroTrabajo.h"

using importacion_detalle::kRenglonesTitulo;
using importacion_detalle::PliegaEncabezado;

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX");
const QString kSinRegistros = QStringLiteral("No Existen registros ");
const QString kLibroIlegible = QStringLiteral("el archivo está dañado o no es un libro de Excel");

struct Cancelada {};

bool ExisteArchivo(const QString& ruta) {
  const QFileInfo f(ruta);
  return !ruta.isEmpty() && f.exists() && !f.isDir();
}

}  // namespace

QString EdicionCatalogo::Texto() const {
  QStringList partes;
  if (!version.isEmpty()) partes << QStringLiteral("versión ") + version;
  if (!revision.isEmpty()) partes << QStringLiteral("revisión ") + revision;
  if (fecha.isValid()) partes << QStringLiteral("del ") + fecha.toString(QStringLiteral("dd/MM/yyyy"));
  return partes.isEmpty() ? QStringLiteral("edición sin datos") : partes.join(QStringLiteral(", "));
}
namespace {

// Reads the first rows of a sheet to tell whether one of its cells folds to
// a text that contains a mark.
class BuscaMarca : public ReceptorFilas {
public:
  explicit BuscaMarca(QString marca) : marca_(std::move(marca)) {}
  void Fila(const FilaHoja& fila) override {
    if (renglon_++ > kRenglonesTitulo + 1 || hallada_) return;
    for (const auto& [c, celda] : fila)
      if (celda.tipo == Celda::Tipo::Texto && PliegaEncabezado(celda.texto).contains(marca_)) hallada_ = true;
  }
  void Reinicia() override { renglon_ = 0; hallada_ = false; }
  bool Hallada() const { return hallada_; }

private:
  const QString marca_;
  size_t renglon_ = 0;
  bool hallada_ = false;
};

}  // namespace

ImportadorCatalogos::ImportadorCatalogos(Sesion& sesion) : s_(sesion), corte_(QDate::currentDate()) {}
ImportadorCatalogos::~ImportadorCatalogos() = default;

QString ImportadorCatalogos::MotivoHojaNoValida() {
  return QStringLiteral("No se pudo cargar el catálogo, no existe o la estructura no es correcta");
}

void ImportadorCatalogos::Muestra(const QString& texto, const QString& titulo) {
  if (silencio_) {
    if (resultado_.motivo.isEmpty()) resultado_.motivo = texto;
    return;
  }
  if (s_.mensajes) s_.mensajes->Muestra(texto, titulo, Icono::Informacion);
}

void ImportadorCatalogos::Falla(ResultadoCatalogo::Estado estado, const QString& motivo) {
  resultado_.estado = estado;
  if (resultado_.motivo.isEmpty()) resultado_.motivo = motivo;
}

bool ImportadorCatalogos::CompruebaLibro(const QString& ruta, QString* error) {
  if (!ExisteArchivo(ruta)) {
    *error = QStringLiteral("No existe el archivo %1.").arg(ruta);
    return false;
  }
  const bool silencio = silencio_;
  silencio_ = true;
  resultado_ = {};
  ediciones_.reset();  // a run starts here: the stored editions are read again
  const bool abierto = AbreLibro(ruta) != nullptr;
  silencio_ = silencio;
  if (!abierto) *error = errorLibro_;
  return abierto;
}

LibroTrabajo* ImportadorCatalogos::AbreLibro(const QString& ruta) {
  const QFileInfo f(ruta);
  if (libro_ && rutaLibro_ == ruta && f.lastModified() == modificacionLibro_ && f.size() == tamanoLibro_)
    return libro_.get();
  libro_.reset();
  hayEncabezados_ = false;
  hayClase_ = false;
  errorLibro_.clear();
  libro_ = LibroTrabajo::Abre(ruta, &errorLibro_);
  if (!libro_) {
    // One message that blames the file, with the reader's reason.
    if (errorLibro_.isEmpty()) errorLibro_ = QStringLiteral("No se pudo abrir el libro %1.").arg(ruta);
    Falla(ResultadoCatalogo::Estado::NoEsLibro, errorLibro_);
    Muestra(errorLibro_, kTitulo);
    return nullptr;
  }
  rutaLibro_ = ruta;
  modificacionLibro_ = f.lastModified();
  tamanoLibro_ = f.size();
  return libro_.get();
}

QString ImportadorCatalogos::HojaDelLibro(const QString& nombre) const {
  for (const QString& h : libro_->Hojas())
    if (h.trimmed().compare(nombre, Qt::CaseInsensitive) == 0) return h;
  return {};
}

QStringList ImportadorCatalogos::HojasDe(const DefCatalogo& def) const {
  for (const QStringList* nombres : {&def.hojas, &def.hojasSat}) {
    if (nombres->isEmpty()) continue;
    QStringList r;
    for (const QString& n : *nombres) {
      const QString h = HojaDelLibro(n);
      if (h.isEmpty()) break;
      r << h;
    }
    if (r.size() == nombres->size()) return r;
  }
  return {};
}

QStringList ImportadorCatalogos::HojasFaltantes(const DefCatalogo& def) const {
  // The names of whichever set of names the workbook follows more closely.
  QStringList mejor;
  for (const QStringList* nombres : {&def.hojas, &def.hojasSat}) {
    if (nombres->isEmpty()) continue;
    QStringList faltan;
    for (const QString& n : *nombres)
      if (HojaDelLibro(n).isEmpty()) faltan << n;
    if (mejor.isEmpty() || faltan.size() < mejor.size()) mejor = faltan;
  }
  return mejor;
}

bool ImportadorCatalogos::HojaTieneEncabezado(const QString& hoja, const QString& marca) {
  BuscaMarca b(marca);
  return libro_->RecorreFilas(hoja, b) && b.Hallada();
}

ClaseLibro ImportadorCatalogos::Clase() {
  if (!libro_) return ClaseLibro::Otro;
  if (hayClase_) return clase_;
  hayClase_ = true;
  const QString uso = HojaDelLibro(QStringLiteral("c_UsoCFDI"));
  if (!HojaDelLibro(QStringLiteral("c_ObjetoImp")).isEmpty() || !HojaDelLibro(QStringLiteral("c_Exportacion")).isEmpty() ||
      (!uso.isEmpty() && HojaTieneEncabezado(uso, QStringLiteral("REGIMENFISCALRECEPTOR"))))
    clase_ = ClaseLibro::Cfdi40;
  else if (!HojaDelLibro(QStringLiteral("c_CveRetenc")).isEmpty())
    clase_ = ClaseLibro::Retenciones;
  else if (!uso.isEmpty())
    clase_ = ClaseLibro::Cfdi33;
  else if (!HojaDelLibro(QStringLiteral("c_TipoCadenaPago")).isEmpty())
    clase_ = ClaseLibro::Pagos;
  else
    clase_ = ClaseLibro::Otro;
  return clase_;
}

bool ImportadorCatalogos::AdmiteLibro(const QString& version, QString* error) {
  const ClaseLibro clase = Clase();
  const ClaseLibro otra = version == QLatin1String("4.0") ? ClaseLibro::Cfdi33
                          : version == QLatin1String("3.3") ? ClaseLibro::Cfdi40
                                                            : ClaseLibro::Otro;
  if (otra == ClaseLibro::Otro || clase != otra) return true;
  *error = QStringLiteral("El libro %1 es el %2 (%3); este formulario importa los catálogos de CFDI %4. No se importó nada.")
               .arg(rutaLibro_, DefinicionClase(clase).nombre,
                    clase == ClaseLibro::Cfdi33 ? QStringLiteral("no tiene c_ObjetoImp, c_Exportacion ni los regímenes "
                                                                 "fiscales del receptor en c_UsoCFDI")
                                                : QStringLiteral("tiene c_ObjetoImp, c_Exportacion o los regímenes "
                                                                 "fiscales del receptor en c_UsoCFDI"),
                    version);
  return false;
}

bool ImportadorCatalogos::Ajena(const DefCatalogo& def, const QString& ruta) {
  const DefClaseLibro& clase = DefinicionClase(Clase());
  if (clase.reemplaza.isEmpty() || clase.reemplaza.contains(def.nombre)) return false;
  resultado_.estado = ResultadoCatalogo::Estado::Ajena;
  resultado_.motivo = QStringLiteral("la hoja %1 del libro %2 no se importó: el libro es el %3, que solo reemplaza %4")
                          .arg(resultado_.hojas.join(", ").trimmed(), QFileInfo(ruta).fileName(), clase.nombre,
                               clase.reemplaza.join(", "));
  Muestra(resultado_.motivo.left(1).toUpper() + resultado_.motivo.mid(1) + ".", kTitulo);
  resultado_.avisado = !silencio_;
  return true;
}


bool ImportadorCatalogos::Conserva(const DefCatalogo& def, const EdicionCatalogo& edicion,
                                   const std::vector<QVariant>& valores) {
  resultado_.edicion = edicion;
  const QString hojas = resultado_.hojas.join(", ").trimmed();
  // A sheet dated after today is most likely a slip in the sheet; stored, its
  // date would keep every later edition out. It is asked, not taken unseen.
  if (edicion.fecha.isValid() && edicion.fecha > corte_ && s_.mensajes &&
      !s_.mensajes->Pregunta(QStringLiteral("La hoja %1 del Catálogo %2 tiene fecha del %3, posterior a hoy (%4). "
                                            "¿Desea importarla de todos modos?")
                                 .arg(hojas, def.nombre, edicion.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                      corte_.toString(QStringLiteral("dd/MM/yyyy"))),
                             kTitulo, Icono::Pregunta)) {
    resultado_.estado = ResultadoCatalogo::Estado::Error;
    resultado_.motivo = QStringLiteral("la hoja %1 tiene fecha del %2, posterior a hoy; no se importó")
                            .arg(hojas, edicion.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    resultado_.avisado = true;
    return true;
  }
  if (reemplazaGuardadas_) return false;
  if (!ediciones_) ediciones_ = AlmacenCatalogosSat(*s_.oConexion).EdicionesGuardadas();
  const auto hallada = ediciones_->constFind(def.tabla);
  if (hallada == ediciones_->constEnd()) return false;
  const EdicionCatalogo guardada = hallada.value();
  // The SAT republishes a sheet without raising its edition: the same edition
  // that lacks stored keys would drop them unseen. They are named, and kept
  // unless the user says otherwise.
  if (edicion.legible && guardada.legible && edicion.fecha.isValid() && edicion.fecha == guardada.fecha &&
      edicion.version == guardada.version && edicion.revision == guardada.revision && s_.mensajes) {
    ClavesQueFaltan claves(def, valores);
    if (!claves.Columnas().isEmpty())
      AlmacenCatalogosSat(*s_.oConexion).LeeFilas(def.tabla, claves.Columnas(),
                                                  [&claves](LecturaFilas& guardadas) { claves.Guardadas(guardadas); });
    const QStringList faltan = claves.Faltan();
    if (faltan.isEmpty()) return false;
    constexpr int kMuestra = 15;
    const QString lista = faltan.mid(0, kMuestra).join(QStringLiteral(", ")) +
                          (faltan.size() > kMuestra ? QStringLiteral(" y %1 más").arg(faltan.size() - kMuestra) : QString());
    if (s_.mensajes->Pregunta(QStringLiteral("La hoja %1 tiene la misma edición que el catálogo %2 guardado (%3), pero no "
                                             "trae %4 de sus claves: %5. Si la importa, esas claves se pierden. ¿Desea "
                                             "reemplazar el catálogo guardado?")
                                  .arg(hojas, def.nombre, guardada.Texto())
                                  .arg(faltan.size())
                                  .arg(lista),
                              kTitulo, Icono::Pregunta))
      return false;
    resultado_.guardada = guardada;
    resultado_.estado = ResultadoCatalogo::Estado::Conservada;
    resultado_.porClaves = true;
    resultado_.motivo = QStringLiteral("la hoja %1 no trae %2 claves del catálogo %3 guardado, de la misma edición (%4); se conservó")
                            .arg(hojas)
                            .arg(faltan.size())
                            .arg(def.nombre, guardada.Texto());
    resultado_.avisado = true;
    return true;
  }
  if (!edicion.AnteriorA(guardada)) return false;
  resultado_.guardada = guardada;
  resultado_.motivo = QStringLiteral("el catálogo %1 guardado (%2) es más nuevo que el de la hoja %3 (%4)")
                          .arg(def.nombre, guardada.Texto(), hojas, edicion.Texto());
  // Imported alone, the catalog may replace the stored one once the user says so.
  if (!silencio_ && s_.mensajes &&
      s_.mensajes->Pregunta(resultado_.motivo.left(1).toUpper() + resultado_.motivo.mid(1) +
                                QStringLiteral(". ¿Desea reemplazarlo con el de la hoja?"),
                            kTitulo, Icono::Pregunta)) {
    resultado_.motivo.clear();
    return false;
  }
  resultado_.estado = ResultadoCatalogo::Estado::Conservada;
  resultado_.motivo += QStringLiteral("; se conservó");
  resultado_.avisado = !silencio_;
  return true;
}

QStringList ImportadorCatalogos::EncabezadosLibro() {
  if (!hayEncabezados_) {
    encabezados_.clear();
    for (const QString& e : libro_->Encabezados())
      if (!e.trimmed().isEmpty()) encabezados_ << e.trimmed().toUpper();
    hayEncabezados_ = true;
  }
  return encabezados_;
}

bool ImportadorCatalogos::ColumnasEnPrimerRenglon(const DefCatalogo& def) {
  // Every column of the table has a header in the workbook's first rows (a
  // template, whose refused sheet is unreadable), or the catalog's sheets have
  // title rows above their headers (the SAT's layout), which the reader finds
  // or refuses, saying why. Asked only about a refused sheet: a run reads every
  // sheet's headers only then.
  const QStringList encabezados = EncabezadosLibro();
  return std::all_of(def.columnas.begin(), def.columnas.end(),
                     [&](const ColumnaCatalogo& c) { return encabezados.contains(c.columna); });
}

bool ImportadorCatalogos::ImportaHojaCatalogo33(const QString& ruta, const QString& catalogo) {
  return Importa(FamiliaCatalogo::Cfdi, ruta, catalogo);
}
bool ImportadorCatalogos::ImportaHojaCatalogoCE(const QString& ruta, const QString& catalogo) {
  return Importa(FamiliaCatalogo::ComercioExterior, ruta, catalogo);
}
bool ImportadorCatalogos::ImportaCatalogoTipoCadenaPago(const QString& ruta, const QString& catalogo) {
  return Importa(FamiliaCatalogo::TipoCadenaPago, ruta, catalogo);
}
bool ImportadorCatalogos::ImportaCatalogoNotarios(const QString& ruta, const QString& catalogo) {
  return Importa(FamiliaCatalogo::Notarios, ruta, catalogo);
}

bool ImportadorCatalogos::Importa(FamiliaCatalogo familia, const QString& ruta, const QString& catalogo) {
  resultado_ = {};
  if (!ExisteArchivo(ruta)) {
    Falla(ResultadoCatalogo::Estado::NoEsLibro, QStringLiteral("No existe el archivo %1.").arg(ruta));
    return false;
  }
  if (!AbreLibro(ruta)) return false;
  // The payment-chain catalog goes by its own name whatever name came.
  const DefCatalogo* def =
      BuscaCatalogo(familia, familia == FamiliaCatalogo::TipoCadenaPago ? QStringLiteral("TipoCadenaPago") : catalogo);
  if (!def) {
    // A name outside the family's list has no reader: nothing is imported.
    resultado_.estado = ResultadoCatalogo::Estado::NoEnLibro;
    return false;
  }
  resultado_.hojas = HojasDe(*def);
  if (resultado_.hojas.isEmpty()) {
    // A run lists it among the catalogs the workbook lacks.
    const QStringList faltan = HojasFaltantes(*def);
    Muestra(QStringLiteral("No se encontró %1 %2 del Catálogo %3 en el archivo Excel %4.")
                .arg(faltan.size() > 1 ? QStringLiteral("las hojas") : QStringLiteral("la hoja"), faltan.join(", "),
                     catalogo, QFileInfo(ruta).fileName()),
            kTitulo);
    resultado_.estado = ResultadoCatalogo::Estado::NoEnLibro;
    resultado_.motivo.clear();  // a run names it in its list of the catalogs the workbook lacks
    resultado_.avisado = !silencio_;
    return false;
  }
  if (Ajena(*def, ruta)) return false;
  try {
    AlmacenCatalogosSat almacen(*s_.oConexion);
    if (!almacen.ExisteTabla(def->tabla)) {
      Muestra(QStringLiteral("No se encontró el Catálogo en la Base de Datos."), kTitulo);
      return false;
    }
    Lectura l;
    if (!Lee(*def, &l)) {
      // The reader's reason, with the file's name: the user reads what is wrong
      // with which workbook, in the one box of this import.
      const auto ilegible = [&] {
        QString motivo = l.detalle.isEmpty() ? kLibroIlegible : l.detalle;
        // The workbook's reader starts its reason with the path; the message names the file once.
        if (motivo.startsWith(ruta + QStringLiteral(": "))) motivo = motivo.mid(ruta.size() + 2);
        Falla(ResultadoCatalogo::Estado::Error, motivo);
        Muestra(QStringLiteral("No se pudo leer el Catálogo %1 del archivo %2: %3.")
                    .arg(catalogo, QFileInfo(ruta).fileName(), motivo),
                def->tituloError);
      };
      switch (l.estado) {
        case Lectura::Estado::SinRegistros:
          Falla(ResultadoCatalogo::Estado::Error, QStringLiteral("la hoja %1 no tiene renglones").arg(resultado_.hojas.join(", ")));
          Muestra(kSinRegistros, kTitulo);
          break;
        case Lectura::Estado::SinColumna:
          if (ColumnasEnPrimerRenglon(*def)) {
            ilegible();
            break;
          }
          Falla(ResultadoCatalogo::Estado::Error, l.detalle);
          Muestra(QStringLiteral("No se pudo importar el Catálogo %1: %2").arg(catalogo, l.detalle), kTitulo);
          break;
        case Lectura::Estado::Valor:
          Falla(ResultadoCatalogo::Estado::Error, l.detalle);
          Muestra(QStringLiteral("No se pudo importar el Catálogo %1: %2").arg(catalogo, l.detalle), kTitulo);
          break;
        default: ilegible(); break;
      }
      resultado_.avisado = !silencio_;
      return false;
    }
    resultado_.vencidas = l.vencidas;
    if (Conserva(*def, l.edicion, l.valores)) return false;
    return Escribe(*def, std::move(l.valores), l.edicion);
  } catch (const ErrorBD& e) {
    Falla(ResultadoCatalogo::Estado::Error, e.texto);
    Muestra(QStringLiteral("No se pudo importar el Catálogo %1: %2").arg(catalogo, e.texto), kTitulo);
    resultado_.avisado = !silencio_;
  } catch (const Cancelada&) {
    Falla(ResultadoCatalogo::Estado::Error, QStringLiteral("Importación cancelada"));
  }
  return false;
}

bool ImportadorCatalogos::Escribe(const DefCatalogo& def, std::vector<QVariant>&& valores,
                                  const EdicionCatalogo& edicion) {
  QStringList columnas;
  for (const ColumnaCatalogo& c : def.columnas) columnas << c.columna;
  Conexion& con = *s_.oConexion;
  AlmacenCatalogosSat almacen(con);
  almacen.PreparaEdiciones();
  Transaccion t(con);
  const EdicionCatalogo guardada = almacen.VaciaYGuardaEdicion(def.tabla, edicion, QFileInfo(rutaLibro_).fileName());
  const qint64 filas = qint64(valores.size() / def.columnas.size());
  if (progreso_ && !progreso_(0, filas)) throw Cancelada{};
  if (!almacen.Inserta(def.tabla, columnas, std::move(valores), progreso_)) throw Cancelada{};
  t.Confirma();
  if (ediciones_) ediciones_->insert(def.tabla, guardada);
  resultado_.estado = ResultadoCatalogo::Estado::Importado;
  resultado_.filas = filas;
  return true;
}

bool ImportadorCatalogos::AbreLibroCP(const QString& ruta) {
  resultado_ = {};
  ediciones_.reset();
  return AbreLibro(ruta) != nullptr;
}

bool ImportadorCatalogos::CargaHojaCatalogoCP(const QString& catalogo, QString* motivo) {
  resultado_ = {};
  const DefCatalogo* def = BuscaCatalogo(FamiliaCatalogo::CartaPorte, catalogo);
  if (!def) return true;
  if (!libro_) {
    *motivo = MotivoHojaNoValida();
    return false;
  }
  resultado_.hojas = HojasDe(*def);
  try {
    Lectura l;
    if (!Lee(*def, &l)) {
      switch (l.estado) {
        case Lectura::Estado::SinHoja:
          resultado_.estado = ResultadoCatalogo::Estado::NoEnLibro;
          *motivo = MotivoHojaNoValida();
          return false;
        case Lectura::Estado::SinRegistros: *motivo = MotivoHojaNoValida(); break;
        case Lectura::Estado::ErrorLectura:
        case Lectura::Estado::Bien: *motivo = l.detalle.isEmpty() ? kLibroIlegible : l.detalle; break;
        default: *motivo = l.detalle; break;
      }
      Falla(ResultadoCatalogo::Estado::Error, *motivo);
      return false;
    }
    resultado_.vencidas = l.vencidas;
    if (Conserva(*def, l.edicion, l.valores)) {
      *motivo = resultado_.motivo;
      return false;
    }
    return Escribe(*def, std::move(l.valores), l.edicion);
  } catch (const ErrorBD& e) {
    *motivo = e.texto;
  } catch (const Cancelada&) {
    *motivo = QStringLiteral("Importación cancelada");
  }
  Falla(ResultadoCatalogo::Estado::Error, *motivo);
  return false;
}
