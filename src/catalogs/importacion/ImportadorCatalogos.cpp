#include "catalogs/importacion/ImportadorCatalogos.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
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

// Key columns: a catalog's key, a masked column or a SAT key column (C_...).
// Their blanks around are dropped, leading ones as trailing ones.
bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col) {
  return def.clave.contains(col.columna) || col.mascara > 0 || col.columna.startsWith(QLatin1String("C_"));
}

// A whole number under a mask: its text is written from the number alone.
bool EnteroEnmascarado(const ColumnaCatalogo& col, const Celda& celda) {
  return col.mascara > 0 && celda.EsNumero() && celda.numero >= 0 && celda.numero == std::floor(celda.numero) &&
         celda.numero < 1e18;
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
  if (EnteroEnmascarado(col, celda)) {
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
      const uint64_t e = tabla_[i];
      if (e == 0) {
        tabla_[i] = Entrada(inicios_.size(), hash);
        inicios_.push_back(textos_.size());
        hashes_.push_back(hash);
        textos_.append(clave_);
        return true;
      }
      // The slot's own hash bits first: the key's text is read only when they agree.
      if (e == Entrada(uint32_t(e) - 1, hash) && Texto(uint32_t(e) - 1) == clave_) return false;
    }
  }

  size_t Cuantas() const { return inicios_.size(); }
  // Room for `n` more keys.
  void Reserva(size_t n) {
    inicios_.reserve(inicios_.size() + n);
    hashes_.reserve(hashes_.size() + n);
    while ((inicios_.size() + n + 1) * 2 > tabla_.size()) Crece();
  }
  // Forgets the keys added after the first `n`, the latest first (which leaves
  // the table as it was when it held `n`).
  void Recorta(size_t n) {
    while (inicios_.size() > n) {
      const size_t k = inicios_.size() - 1;
      size_t i = hashes_[k] & (tabla_.size() - 1);
      while (uint32_t(tabla_[i]) != uint32_t(k + 1)) i = (i + 1) & (tabla_.size() - 1);
      tabla_[i] = 0;
      textos_.resize(inicios_[k]);
      inicios_.pop_back();
      hashes_.pop_back();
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
      tabla_[i] = Entrada(n, hashes_[n]);
    }
  }
  // A slot: the key's number + 1 below, the high bits of its hash above.
  static uint64_t Entrada(size_t n, size_t hash) { return (uint64_t(hash >> 32) << 32) | uint64_t(n + 1); }

  std::vector<int> indices_;
  std::u16string clave_;          // the key under way
  std::u16string textos_;         // every key kept, one after another
  std::vector<size_t> inicios_;   // where each kept key starts in textos_
  std::vector<size_t> hashes_;    // each kept key's hash
  std::vector<uint64_t> tabla_;   // open addressing (Entrada); 0 free
};

// Takes one sheet's rows as the reader gives them: finds the header row among
// the first ones (the SAT publishes its catalogs with title rows above each
// sheet's column names), then converts each later row into the catalog's
// columns, leaving out a row whose key an earlier row had. After the first
// failure the rest of the sheet is only read: a sheet that cannot be read
// tells that first.
class FilasCatalogo : public ReceptorFilas {
public:
  enum class Fin { Bien, SinColumna, Lectura, Valor };

  FilasCatalogo(const DefCatalogo& def, const QString& hoja, const std::vector<int>& longitudes,
                const std::vector<bool>& claves, ClavesVistas& vistas, std::vector<QVariant>& valores)
      : def_(def), hoja_(hoja), longitudes_(longitudes), claves_(claves), vistas_(vistas), valores_(valores),
        inicioValores_(valores.size()), inicioClaves_(vistas.Cuantas()) {
    for (const ColumnaCatalogo& c : def.columnas) plegados_ << PliegaEncabezado(c.encabezado);
    Reinicia();
  }

  void Reinicia() override {
    valores_.resize(inicioValores_);
    vistas_.Recorta(inicioClaves_);
    indices_.clear();
    faltan_.clear();
    for (const ColumnaCatalogo& c : def_.columnas) faltan_ << c.encabezado;
    renglon_ = 0;
    registros_ = 0;
    fin_ = Fin::Bien;
    detalle_.clear();
  }

  void Previstas(int filas) override {
    valores_.reserve(valores_.size() + size_t(filas) * def_.columnas.size());
    vistas_.Reserva(size_t(filas));
  }

  void Fila(const FilaHoja& fila) override {
    const size_t renglon = renglon_++;
    if (fin_ != Fin::Bien) return;
    if (indices_.empty()) return BuscaEncabezados(fila, renglon);
    ++registros_;
    const size_t ancho = def_.columnas.size(), inicio = valores_.size();
    for (size_t j = 0; j < ancho; ++j) {
      const ColumnaCatalogo& col = def_.columnas[j];
      const Celda& celda = CeldaDe(fila, indices_[j]);
      Enmascarado* previo = nullptr;
      if (col.forma == FormaValor::Texto && EnteroEnmascarado(col, celda)) {
        const qint64 n = qint64(celda.numero);
        previo = &enmascarados_[j][size_t(n) % kEnmascarados];
        if (previo->numero == n) {
          valores_.emplace_back(previo->texto);
          continue;
        }
      }
      Conversion c = Convierte(col, def_.familia, celda, longitudes_[j], claves_[j]);
      if (c.falla != Falla::Ninguna) {
        valores_.resize(inicio);
        fin_ = c.falla == Falla::Lectura ? Fin::Lectura : Fin::Valor;
        detalle_ = QStringLiteral("el valor \"%1\" de la columna %2 (renglón %3 de la hoja %4) %5")
                       .arg(celda.Texto(), col.encabezado)
                       .arg(renglon + 1)
                       .arg(hoja_, c.detalle);
        return;
      }
      if (previo) {
        previo->numero = qint64(celda.numero);
        previo->texto = *static_cast<const QString*>(c.valor.constData());
      }
      valores_.push_back(std::move(c.valor));
    }
    if (!vistas_.Agrega(valores_.data() + inicio)) valores_.resize(inicio);
  }

  // How the sheet ended once all its rows came.
  Fin Termina() {
    if (fin_ == Fin::Bien && indices_.empty()) {
      fin_ = Fin::SinColumna;
      detalle_ = QStringLiteral("la hoja %1 no tiene la columna %2").arg(hoja_, faltan_.value(0));
      if (def_.familia != FamiliaCatalogo::CartaPorte)
        detalle_ += QStringLiteral(" en su renglón de encabezados (se buscó en sus primeros %1 renglones)")
                        .arg(kRenglonesTitulo + 1);
    }
    return fin_;
  }
  bool SinRegistros() const { return registros_ == 0; }
  const QString& Detalle() const { return detalle_; }

private:
  // The header row is the first row, or one of the kRenglonesTitulo below it,
  // that names every column of the catalog (letter case, accents and blanks do
  // not matter); the rows above it are left out.
  void BuscaEncabezados(const FilaHoja& fila, size_t renglon) {
    if (renglon > kRenglonesTitulo) return;
    QStringList aqui;
    std::vector<int> indices;
    for (const QString& plegado : plegados_) {
      int columna = -1;
      for (const auto& [c, celda] : fila)
        if (PliegaEncabezado(celda.Texto()) == plegado) {
          columna = c;
          break;
        }
      indices.push_back(columna);
      if (columna < 0) aqui << def_.columnas[size_t(indices.size() - 1)].encabezado;
    }
    if (renglon == 0 || aqui.size() < faltan_.size()) faltan_ = aqui;
    if (aqui.isEmpty()) indices_ = std::move(indices);
  }

  // Masked whole numbers repeat (a state's municipalities, a town's
  // localities): each column keeps the texts it wrote for the latest ones, and
  // a repeat shares that text instead of writing another.
  static constexpr size_t kEnmascarados = 256;
  struct Enmascarado {
    qint64 numero = -1;
    QString texto;
  };

  const DefCatalogo& def_;
  const QString hoja_;
  const std::vector<int>& longitudes_;
  const std::vector<bool>& claves_;
  ClavesVistas& vistas_;
  std::vector<QVariant>& valores_;
  const size_t inicioValores_, inicioClaves_;
  QStringList plegados_;     // the catalog's headers as compared
  std::vector<int> indices_; // the sheet column of each catalog column, once the header row is found
  QStringList faltan_;       // headers missing from the row that came closest
  size_t renglon_ = 0, registros_ = 0;
  Fin fin_ = Fin::Bien;
  QString detalle_;
  std::vector<std::array<Enmascarado, kEnmascarados>> enmascarados_{def_.columnas.size()};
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
    return Escribe(*def, std::move(l.valores));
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
  l->valores.clear();

  for (const QString& nombreHoja : def.hojas) {
    QString hoja = nombreHoja;  // as the workbook spells it
    for (const QString& h : libro_->Hojas())
      if (h.compare(nombreHoja, Qt::CaseInsensitive) == 0) hoja = h;
    FilasCatalogo filas(def, hoja, longitudes, claves, vistas, l->valores);
    if (!libro_->RecorreFilas(nombreHoja, filas, &l->detalle)) {
      l->estado = libro_->ExisteHoja(nombreHoja) ? Estado::ErrorLectura : Estado::SinHoja;
      return false;
    }
    switch (filas.Termina()) {
      case FilasCatalogo::Fin::Bien:
        if (!filas.SinRegistros()) continue;
        l->estado = Estado::SinRegistros;
        return false;
      case FilasCatalogo::Fin::SinColumna: l->estado = Estado::SinColumna; break;
      case FilasCatalogo::Fin::Lectura: l->estado = Estado::ErrorLectura; break;
      case FilasCatalogo::Fin::Valor: l->estado = Estado::Valor; break;
    }
    l->detalle = filas.Detalle();
    return false;
  }
  return true;
}

bool ImportadorCatalogos::Escribe(const DefCatalogo& def, std::vector<QVariant>&& valores) {
  QStringList columnas;
  for (const ColumnaCatalogo& c : def.columnas) columnas << c.columna;
  Conexion& con = *s_.oConexion;
  AlmacenCatalogosSat almacen(con);
  Transaccion t(con);
  almacen.Vacia(def.tabla);
  if (progreso_ && !progreso_(0, qint64(valores.size() / def.columnas.size()))) throw Cancelada{};
  if (!almacen.Inserta(def.tabla, columnas, std::move(valores), progreso_)) throw Cancelada{};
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
    return Escribe(*def, std::move(l.valores));
  } catch (const ErrorBD& e) {
    *motivo = e.texto;
  } catch (const Cancelada&) {
    *motivo = QStringLiteral("Importación cancelada");
  }
  return false;
}
