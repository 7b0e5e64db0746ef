#include "catalogs/importacion/ImportadorCatalogos.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <string>
#include <string_view>

#include <cfenv>
#include <cmath>

#include "catalogs/importacion/AlmacenCatalogosSat.h"
#include "catalogs/importacion/LimpiaTextoCatalogo.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"
#include "platform/sesion/Sesion.h"
#include "platform/workbook/LibroTrabajo.h"

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX");
const QString kTituloProveedor = QStringLiteral("Importaciòn de Documentos");
const QString kSinProveedor = QStringLiteral("Ocurrio un error, no cuenta con el proveedor especificado");
const QString kSinRegistros = QStringLiteral("No Existen registros ");
const QString kErrorLectura = QStringLiteral("Ocurrio un error intentelo mas tarde");

struct Cancelada {};

bool ExisteArchivo(const QString& ruta) {
  const QFileInfo f(ruta);
  return !ruta.isEmpty() && f.exists() && !f.isDir();
}

// Sheets that the sheet check asks for: the catalog's own, or its parts.
QStringList HojasEsperadas(FamiliaCatalogo familia, const QString& catalogo) {
  const QString base = QStringLiteral("c_") + catalogo;
  if (familia == FamiliaCatalogo::TipoCadenaPago) return {QStringLiteral("c_TipoCadenaPago")};
  if (familia == FamiliaCatalogo::Cfdi && catalogo.toUpper() == QLatin1String("CODIGOPOSTAL"))
    return {base + "_Parte_1", base + "_Parte_2"};
  if (familia == FamiliaCatalogo::ComercioExterior && catalogo.toUpper() == QLatin1String("COLONIA"))
    return {base + "_Parte_1", base + "_Parte_2", base + "_Parte_3"};
  return {base};
}

QString Limpia(FamiliaCatalogo familia, const QString& texto) {
  switch (familia) {
    case FamiliaCatalogo::ComercioExterior: return LimpiaTextoCatalogoCE(texto);
    case FamiliaCatalogo::CartaPorte: return LimpiaValorCP(texto);
    default: return LimpiaTextoCatalogo(texto).trimmed();
  }
}

// A cell that reads as a number: a number cell, or a text that parses as one.
bool ComoNumero(const Celda& c, double* n) {
  if (c.EsNumero()) { *n = c.numero; return true; }
  if (c.tipo != Celda::Tipo::Texto) return false;
  bool ok = false;
  *n = c.texto.trimmed().toDouble(&ok);
  return ok && std::isfinite(*n);
}

// Half to even, whatever the rounding mode of the moment.
double RedondeaPar(double v) {
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(modo);
  return r;
}

// The two ways a value can fail: the reader's own failure (shown with the
// reader's message) or a value that its column cannot hold.
enum class Falla { Ninguna, Lectura, Valor };

struct Conversion {
  QVariant valor;
  Falla falla = Falla::Ninguna;
  QString detalle;
};

// Header comparison of the sheet layouts: letter case, accents and blanks do not matter.
QString PliegaEncabezado(const QString& texto) {
  QString r;
  for (const QChar c : texto.normalized(QString::NormalizationForm_D))
    if (!c.isMark() && !c.isSpace()) r += c.toUpper();
  return r;
}

// Rows above the headers that a sheet may have: the SAT publishes its catalogs
// with title rows above each sheet's column names.
constexpr size_t kRenglonesTitulo = 10;

// Finds the sheet's header row: the first row, or the first of the rows below it
// (up to kRenglonesTitulo) that names every column in `encabezados`. The rows
// above it are dropped and the matching names take the catalog's spelling. The
// number of rows dropped; -1 when no row names them all, with the names missing
// from the row that came closest.
int UbicaEncabezados(Hoja* hoja, const QStringList& encabezados, QStringList* faltan) {
  auto faltantes = [&](const QStringList& nombres) {
    QSet<QString> presentes;
    for (const QString& n : nombres) presentes.insert(PliegaEncabezado(n));
    QStringList r;
    for (const QString& e : encabezados)
      if (!presentes.contains(PliegaEncabezado(e))) r << e;
    return r;
  };
  auto canoniza = [&](QStringList nombres) {
    for (QString& n : nombres)
      for (const QString& e : encabezados)
        if (PliegaEncabezado(n) == PliegaEncabezado(e)) n = e;
    return nombres;
  };
  *faltan = faltantes(hoja->columnas);
  if (faltan->isEmpty()) {
    hoja->columnas = canoniza(hoja->columnas);
    return 0;
  }
  for (size_t i = 0; i < std::min(kRenglonesTitulo, hoja->filas.size()); ++i) {
    const QStringList nombres = hoja->Textos(i);
    const QStringList aqui = faltantes(nombres);
    if (aqui.size() < faltan->size()) *faltan = aqui;
    if (!aqui.isEmpty()) continue;
    hoja->columnas = canoniza(nombres);
    hoja->filas.erase(hoja->filas.begin(), hoja->filas.begin() + qsizetype(i) + 1);
    return int(i) + 1;
  }
  return -1;
}

// Key columns: a catalog's key, a masked column or a SAT key column (C_...).
// Their blanks around are dropped, leading ones as trailing ones.
bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col) {
  return def.clave.contains(col.columna) || col.mascara > 0 || col.columna.startsWith(QLatin1String("C_"));
}

Conversion Convierte(const ColumnaCatalogo& col, FamiliaCatalogo familia, const Celda& celda, int longitud,
                     bool clave) {
  Conversion r;
  double n = 0;
  switch (col.forma) {
    case FormaValor::Porcentaje: {
      if (celda.EsVacia()) { r.valor = 0; return r; }
      if (!ComoNumero(celda, &n)) { r.falla = Falla::Lectura; return r; }
      const double p = RedondeaPar(n >= 1 ? n : n * 100);
      if (p < -32768 || p > 32767) { r.falla = Falla::Lectura; return r; }
      r.valor = int(p);
      return r;
    }
    case FormaValor::EnteroONulo:
      if (celda.EsVacia()) { r.valor = QVariant(QMetaType(QMetaType::Int)); return r; }
      [[fallthrough]];
    case FormaValor::Entero:
      if (!ComoNumero(celda, &n) || n != std::floor(n) || n < -2147483648.0 || n > 2147483647.0) {
        r.falla = Falla::Valor;
        r.detalle = QStringLiteral("no es un número entero");
        return r;
      }
      r.valor = int(n);
      return r;
    case FormaValor::Decimal: {
      const auto d = celda.EsNumero() ? Decimal::Analiza(TextoNumero(celda.numero))
                                      : Decimal::Analiza(celda.Texto().trimmed());
      if (!d || celda.EsVacia()) {
        r.falla = Falla::Valor;
        r.detalle = QStringLiteral("no es un número");
        return r;
      }
      r.valor = QVariant::fromValue(*d);
      return r;
    }
    case FormaValor::Texto: break;
  }
  // Text values are never NULL: an empty cell is the empty text.
  QString t;
  if (col.mascara > 0 && celda.EsNumero() && celda.numero >= 0 && celda.numero == std::floor(celda.numero) &&
      celda.numero < 1e18) {
    // A whole number under a mask is written from the number alone.
    t = AplicaMascara({}, true, celda.numero, col.mascara);
  } else {
    t = col.limpia ? Limpia(familia, celda.Texto()) : celda.Texto();
    if (clave) t = t.trimmed();
    if (t.isNull()) t = QLatin1String("");
    if (col.mascara > 0) {
      const bool numero = celda.EsNumero();
      t = AplicaMascara(t, numero, numero ? celda.numero : 0, col.mascara);
    }
  }
  if (longitud > 0 && t.size() > longitud) {
    r.falla = Falla::Valor;
    r.detalle = QStringLiteral("excede los %1 caracteres de la columna").arg(longitud);
  }
  r.valor = t;
  return r;
}

// The keys of the rows kept so far, for the repeat test: each row's key columns
// compared as the catalogs' server compared them (letter case and trailing
// blanks ignored). The keys' texts share one store and the table holds their
// numbers, so a row costs no allocation of its own.
class ClavesVistas {
public:
  explicit ClavesVistas(std::vector<int> indices) : indices_(std::move(indices)) {}

  // Adds the key of `fila` (one value per catalog column); false when an
  // earlier row had it.
  bool Agrega(const QVariant* fila) {
    clave_.clear();
    for (int i : indices_) {
      Pon(fila[i]);
      clave_.push_back(u'\x1F');
    }
    const size_t hash = qHash(QStringView(clave_.data(), qsizetype(clave_.size())));
    if ((inicios_.size() + 1) * 2 > tabla_.size()) Crece();
    for (size_t i = hash & (tabla_.size() - 1);; i = (i + 1) & (tabla_.size() - 1)) {
      const uint32_t n = tabla_[i];
      if (n == 0) {
        tabla_[i] = uint32_t(inicios_.size() + 1);
        inicios_.push_back(textos_.size());
        hashes_.push_back(hash);
        textos_.append(clave_);
        return true;
      }
      if (hashes_[n - 1] == hash && Texto(n - 1) == clave_) return false;
    }
  }

private:
  // A value's key text: without trailing blanks, in capitals.
  void Pon(const QVariant& x) {
    if (x.userType() == QMetaType::QString) {
      const QString& t = *static_cast<const QString*>(x.constData());
      qsizetype n = t.size();
      while (n > 0 && t.at(n - 1) == QChar(' ')) --n;
      const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
      // Plain ASCII (keys nearly always are) goes to capitals here.
      if (std::all_of(p, p + n, [](char16_t c) { return c < 0x80; })) {
        for (qsizetype k = 0; k < n; ++k) clave_.push_back(p[k] >= u'a' && p[k] <= u'z' ? char16_t(p[k] - 32) : p[k]);
        return;
      }
      const QString mayusculas = t.left(n).toUpper();
      clave_.append(reinterpret_cast<const char16_t*>(mayusculas.constData()), size_t(mayusculas.size()));
      return;
    }
    QString v = x.userType() == qMetaTypeId<Decimal>() ? x.value<Decimal>().TextoMinimo() : x.toString();
    qsizetype n = v.size();
    while (n > 0 && v.at(n - 1) == QChar(' ')) --n;
    v.truncate(n);
    v = std::move(v).toUpper();
    clave_.append(reinterpret_cast<const char16_t*>(v.constData()), size_t(v.size()));
  }
  std::u16string_view Texto(size_t n) const {
    const size_t fin = n + 1 < inicios_.size() ? inicios_[n + 1] : textos_.size();
    return std::u16string_view(textos_).substr(inicios_[n], fin - inicios_[n]);
  }
  void Crece() {
    tabla_.assign(std::max<size_t>(64, tabla_.size() * 2), 0);
    for (size_t n = 0; n < hashes_.size(); ++n) {
      size_t i = hashes_[n] & (tabla_.size() - 1);
      while (tabla_[i] != 0) i = (i + 1) & (tabla_.size() - 1);
      tabla_[i] = uint32_t(n + 1);
    }
  }

  std::vector<int> indices_;
  std::u16string clave_;          // the key under way
  std::u16string textos_;         // every key kept, one after another
  std::vector<size_t> inicios_;   // where each kept key starts in textos_
  std::vector<size_t> hashes_;    // each kept key's hash
  std::vector<uint32_t> tabla_;   // open addressing: key number + 1, 0 free
};

}  // namespace

QString AplicaMascara(const QString& valor, bool esNumero, double numero, int ceros) {
  static const QRegularExpression kDigitos(QStringLiteral("^\\s*(\\d+)\\s*$"));
  QString digitos;
  if (esNumero) {
    if (numero < 0 || numero != std::floor(numero) || numero >= 1e18) return valor;
    // The digits written once, padded in place (every numeric key of a catalog
    // comes through here).
    char16_t buffer[24];
    char16_t* fin = buffer + 24;
    char16_t* p = fin;
    qulonglong v = qulonglong(numero);
    do { *--p = char16_t(u'0' + v % 10); v /= 10; } while (v);
    const qsizetype n = fin - p;
    QString r(std::max<qsizetype>(ceros, n), QChar(u'0'));
    std::copy(p, fin, reinterpret_cast<char16_t*>(r.data()) + (r.size() - n));
    return r;
  } else {
    const auto m = kDigitos.match(valor);
    if (!m.hasMatch()) return valor;
    bool ok = false;
    const qulonglong v = m.captured(1).toULongLong(&ok);
    if (!ok) return valor;
    digitos = QString::number(v);
  }
  return digitos.rightJustified(ceros, QChar('0'));
}

// What a reader leaves for its writer, or why it stopped.
struct ImportadorCatalogos::Lectura {
  // The rows' values one after another, one per catalog column.
  std::vector<QVariant> valores;
  enum class Estado { Bien, ErrorLectura, SinRegistros, SinHoja, SinColumna, Valor } estado = Estado::Bien;
  QString detalle;
};

ImportadorCatalogos::ImportadorCatalogos(Sesion& sesion) : s_(sesion) {}
ImportadorCatalogos::~ImportadorCatalogos() = default;

QString ImportadorCatalogos::MotivoHojaNoValida() {
  return QStringLiteral("No se pudo cargar el catálogo, no existe o la estructura no es correcta");
}

void ImportadorCatalogos::Muestra(const QString& texto, const QString& titulo) {
  if (s_.mensajes) s_.mensajes->Muestra(texto, titulo, Icono::Informacion);
}

LibroTrabajo* ImportadorCatalogos::AbreLibro(const QString& ruta) {
  const QFileInfo f(ruta);
  if (libro_ && rutaLibro_ == ruta && f.lastModified() == modificacionLibro_ && f.size() == tamanoLibro_)
    return libro_.get();
  libro_.reset();
  hayEncabezados_ = false;
  QString error;
  libro_ = LibroTrabajo::Abre(ruta, &error);
  if (!libro_) {
    Muestra(kSinProveedor, kTituloProveedor);
    return nullptr;
  }
  rutaLibro_ = ruta;
  modificacionLibro_ = f.lastModified();
  tamanoLibro_ = f.size();
  return libro_.get();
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
  if (!ExisteArchivo(ruta)) return false;
  if (!AbreLibro(ruta)) {
    Muestra(QStringLiteral("No se encontro el proveedor de servicios"), kTitulo);
    return false;
  }
  for (const QString& hoja : HojasEsperadas(familia, catalogo))
    if (!libro_->ExisteHoja(hoja)) {
      Muestra(QStringLiteral("No se encontró el Catalogo en el archivo Excel."), kTitulo);
      return false;
    }
  // The payment-chain table is named after its own catalog whatever name came.
  const QString tabla = familia == FamiliaCatalogo::TipoCadenaPago ? QStringLiteral("CAT_TIPOCADENAPAGO")
                                                                   : QStringLiteral("CAT_") + catalogo.toUpper();
  try {
    AlmacenCatalogosSat almacen(*s_.oConexion);
    const QStringList columnas = almacen.ColumnasTabla(tabla);
    if (columnas.isEmpty()) {
      Muestra(QStringLiteral("No se encontró el Catálogo en la Base de Datos."), kTitulo);
      return false;
    }
    // Every column of the table has a header in the workbook's first rows, or the
    // catalog's sheets have title rows above their headers (the SAT's layout), which
    // the reader finds or refuses, saying why.
    const QStringList encabezados = EncabezadosLibro();
    bool enPrimerRenglon = true;
    for (const QString& c : columnas)
      if (!encabezados.contains(c)) enPrimerRenglon = false;
    const DefCatalogo* def = BuscaCatalogo(familia, catalogo);
    if (!def) return false;

    Lectura l;
    if (!Lee(*def, &l)) {
      switch (l.estado) {
        case Lectura::Estado::SinRegistros: Muestra(kSinRegistros, kTitulo); break;
        case Lectura::Estado::SinColumna:
          if (enPrimerRenglon) Muestra(kErrorLectura, def->tituloError);
          else Muestra(QStringLiteral("No se pudo importar el Catálogo %1: %2").arg(catalogo, l.detalle), kTitulo);
          break;
        case Lectura::Estado::Valor:
          Muestra(QStringLiteral("No se pudo importar el Catálogo %1: %2").arg(catalogo, l.detalle), kTitulo);
          break;
        default: Muestra(kErrorLectura, def->tituloError); break;
      }
      return false;
    }
    return Escribe(*def, l.valores);
  } catch (const ErrorBD& e) {
    Muestra(QStringLiteral("No se pudo importar el Catálogo %1: %2").arg(catalogo, e.texto), kTitulo);
  } catch (const Cancelada&) {
  }
  return false;
}

bool ImportadorCatalogos::Lee(const DefCatalogo& def, Lectura* l) {
  using Estado = Lectura::Estado;
  std::vector<int> longitudes;
  {
    AlmacenCatalogosSat almacen(*s_.oConexion);
    for (const ColumnaCatalogo& c : def.columnas) longitudes.push_back(almacen.LongitudTexto(def.tabla, c.columna));
  }
  std::vector<int> indicesClave;
  std::vector<bool> claves;
  for (int i = 0; i < int(def.columnas.size()); ++i) {
    if (def.clave.isEmpty() || def.clave.contains(def.columnas[size_t(i)].columna)) indicesClave.push_back(i);
    claves.push_back(EsClave(def, def.columnas[size_t(i)]));
  }
  ClavesVistas vistas(std::move(indicesClave));
  const size_t ancho = def.columnas.size();
  l->valores.clear();

  for (const QString& nombreHoja : def.hojas) {
    Hoja hoja;
    if (!libro_->LeeHoja(nombreHoja, &hoja, &l->detalle)) {
      l->estado = libro_->ExisteHoja(nombreHoja) ? Estado::ErrorLectura : Estado::SinHoja;
      return false;
    }
    QStringList nombres, faltan;
    for (const ColumnaCatalogo& c : def.columnas) nombres << c.encabezado;
    const int desplazamiento = UbicaEncabezados(&hoja, nombres, &faltan);
    if (desplazamiento < 0) {
      l->estado = Estado::SinColumna;
      l->detalle = QStringLiteral("la hoja %1 no tiene la columna %2").arg(hoja.nombre, faltan.value(0));
      if (def.familia != FamiliaCatalogo::CartaPorte)
        l->detalle += QStringLiteral(" en su renglón de encabezados (se buscó en sus primeros %1 renglones)")
                          .arg(kRenglonesTitulo + 1);
      return false;
    }
    std::vector<int> indices;
    for (const ColumnaCatalogo& c : def.columnas) indices.push_back(hoja.Columna(c.encabezado));
    if (hoja.filas.empty()) {
      l->estado = Estado::SinRegistros;
      return false;
    }
    l->valores.reserve(l->valores.size() + hoja.filas.size() * ancho);
    for (size_t f = 0; f < hoja.filas.size(); ++f) {
      const size_t inicio = l->valores.size();
      for (size_t j = 0; j < ancho; ++j) {
        const ColumnaCatalogo& col = def.columnas[j];
        const Celda& celda = hoja.Valor(f, indices[j]);
        Conversion c = Convierte(col, def.familia, celda, longitudes[j], claves[j]);
        if (c.falla != Falla::Ninguna) {
          l->estado = c.falla == Falla::Lectura ? Estado::ErrorLectura : Estado::Valor;
          l->detalle = QStringLiteral("el valor \"%1\" de la columna %2 (renglón %3 de la hoja %4) %5")
                           .arg(celda.Texto(), col.encabezado)
                           .arg(f + 2 + size_t(desplazamiento))
                           .arg(hoja.nombre, c.detalle);
          return false;
        }
        l->valores.push_back(std::move(c.valor));
      }
      if (!vistas.Agrega(l->valores.data() + inicio)) l->valores.resize(inicio);
    }
  }
  return true;
}

bool ImportadorCatalogos::Escribe(const DefCatalogo& def, const std::vector<QVariant>& valores) {
  QStringList columnas;
  for (const ColumnaCatalogo& c : def.columnas) columnas << c.columna;
  Conexion& con = *s_.oConexion;
  AlmacenCatalogosSat almacen(con);
  Transaccion t(con);
  almacen.Vacia(def.tabla);
  if (progreso_ && !progreso_(0, qint64(valores.size() / def.columnas.size()))) throw Cancelada{};
  if (!almacen.Inserta(def.tabla, columnas, valores, progreso_)) throw Cancelada{};
  t.Confirma();
  return true;
}

bool ImportadorCatalogos::AbreLibroCP(const QString& ruta) {
  if (AbreLibro(ruta)) return true;
  Muestra(QStringLiteral("No se encontró el proveedor de servicios"), kTitulo);
  return false;
}

bool ImportadorCatalogos::CargaHojaCatalogoCP(const QString& catalogo, QString* motivo) {
  const DefCatalogo* def = BuscaCatalogo(FamiliaCatalogo::CartaPorte, catalogo);
  if (!def) return true;
  if (!libro_) {
    *motivo = MotivoHojaNoValida();
    return false;
  }
  try {
    Lectura l;
    if (!Lee(*def, &l)) {
      switch (l.estado) {
        case Lectura::Estado::SinHoja:
        case Lectura::Estado::SinRegistros: *motivo = MotivoHojaNoValida(); break;
        case Lectura::Estado::ErrorLectura:
        case Lectura::Estado::Bien: *motivo = kErrorLectura; break;
        default: *motivo = l.detalle; break;
      }
      return false;
    }
    return Escribe(*def, l.valores);
  } catch (const ErrorBD& e) {
    *motivo = e.texto;
  } catch (const Cancelada&) {
    *motivo = QStringLiteral("Importación cancelada");
  }
  return false;
}
