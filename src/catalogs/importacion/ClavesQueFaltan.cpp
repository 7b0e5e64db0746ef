#include "catalogs/importacion/ClavesQueFaltan.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include "catalogs/importacion/FilasCatalogo.h"
#include "platform/db/LecturaFilas.h"
#include "platform/numeros/Decimal.h"

namespace {
// Whether a text and UTF-8 bytes hold the same characters. Keys are nearly
// always ASCII: while the bytes are, they are compared one by one with the
// text's characters; anything else is left to Qt's comparison.
bool MismoTexto(QStringView texto, std::string_view bytes) {
  if (qsizetype(bytes.size()) == texto.size()) {
    qsizetype k = 0;
    for (; k < texto.size(); ++k) {
      const auto b = static_cast<unsigned char>(bytes[size_t(k)]);
      if (b >= 0x80) break;
      if (texto[k].unicode() != b) return false;
    }
    if (k == texto.size()) return true;
  }
  return QAnyStringView::equal(texto, QUtf8StringView(bytes.data(), qsizetype(bytes.size())));
}

void AgregaTexto(std::u16string& destino, QStringView texto) {
  destino.append(reinterpret_cast<const char16_t*>(texto.data()), size_t(texto.size()));
}

// Appends a stored text given as UTF-8, its blanks around dropped as
// QString::trimmed drops them. An ASCII text is widened character by
// character; any other goes through Qt's conversion.
void AgregaBytes(std::u16string& destino, std::string_view bytes) {
  const auto blanco = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0, n = bytes.size();
  while (i < n && blanco(static_cast<unsigned char>(bytes[i]))) ++i;
  while (n > i && blanco(static_cast<unsigned char>(bytes[n - 1]))) --n;
  const size_t inicio = destino.size();
  destino.resize(inicio + (n - i));
  char16_t* d = destino.data() + inicio;
  for (size_t k = i; k < n; ++k) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    if (c >= 0x80) {
      destino.resize(inicio);
      AgregaTexto(destino, QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).trimmed());
      return;
    }
    *d++ = char16_t(c);
  }
}

void Separa(std::u16string& t, size_t n) {
  if (n > 0) t.append(u" / ");
}
}  // namespace

ClavesQueFaltan::ClavesQueFaltan(const DefCatalogo& def, const std::vector<QVariant>& valores)
    : def_(def), valores_(valores), ancho_(std::max<size_t>(1, def.columnas.size())) {
  for (size_t i = 0; i < def.columnas.size(); ++i)
    if (importacion_detalle::EsClave(def, def.columnas[i])) {
      columnas_ << def.columnas[i].columna;
      indices_.push_back(i);
    }
}

// The stored rows most often come back in the order they were written, the
// sheet's own: a stored key that is the same text as the key of the read row
// in its place is there. From the first one that is not, each stored key is
// looked up among all the read ones, whatever order the rest come in.
inline bool ClavesQueFaltan::EnSuLugar(const LecturaFilas& r) const {
  if ((enOrden_ + 1) * ancho_ > valores_.size()) return false;
  for (size_t n = 0; n < indices_.size(); ++n) {
    const QVariant& v = valores_[enOrden_ * ancho_ + indices_[n]];
    const int i = int(n);
    if (def_.columnas[indices_[n]].forma == FormaValor::Decimal || v.typeId() != QMetaType::QString ||
        r.TipoDe(i) != LecturaFilas::Tipo::Texto)
      return false;
    if (!MismoTexto(*static_cast<const QString*>(v.constData()), r.Bytes(i))) return false;
  }
  return true;
}

void ClavesQueFaltan::LlenaLeidas() {
  hayLeidas_ = true;
  std::vector<std::pair<size_t, size_t>> tramos;  // each key's start and length in texto_
  tramos.reserve(valores_.size() / ancho_);
  for (size_t f = 0; f + ancho_ <= valores_.size(); f += ancho_) {
    const size_t inicio = texto_.size();
    for (size_t n = 0; n < indices_.size(); ++n) {
      Separa(texto_, n);
      const ColumnaCatalogo& col = def_.columnas[indices_[n]];
      const QVariant& v = valores_[f + indices_[n]];
      if (col.forma == FormaValor::Decimal) AgregaTexto(texto_, Decimal::DeVariant(v).TextoMinimo());
      else if (v.typeId() == QMetaType::QString)
        AgregaTexto(texto_, QStringView(*static_cast<const QString*>(v.constData())).trimmed());
      else AgregaTexto(texto_, v.toString().trimmed());
    }
    tramos.emplace_back(inicio, texto_.size() - inicio);
  }
  const std::u16string_view todo(texto_);
  leidas_.reserve(tramos.size());
  for (const auto& [inicio, largo] : tramos) leidas_.insert(todo.substr(inicio, largo));
}

void ClavesQueFaltan::Guardadas(LecturaFilas& r) {
  if (indices_.empty()) return;
  while (r.Siguiente()) {
    if (!hayLeidas_ && EnSuLugar(r)) {
      ++enOrden_;
      continue;
    }
    if (!hayLeidas_) LlenaLeidas();
    clave_.clear();
    for (size_t n = 0; n < indices_.size(); ++n) {
      Separa(clave_, n);
      const int i = int(n);
      const LecturaFilas::Tipo tipo = r.TipoDe(i);
      if (def_.columnas[indices_[n]].forma == FormaValor::Decimal)
        AgregaTexto(clave_, Decimal::DeVariant(tipo == LecturaFilas::Tipo::Real ? QVariant(r.Real(i)) : QVariant(r.Texto(i)))
                                .TextoMinimo());
      else if (tipo == LecturaFilas::Tipo::Texto) AgregaBytes(clave_, r.Bytes(i));
      else if (tipo == LecturaFilas::Tipo::Real) AgregaTexto(clave_, QVariant(r.Real(i)).toString().trimmed());
      else AgregaTexto(clave_, r.Texto(i).trimmed());
    }
    if (!leidas_.contains(clave_)) faltan_ << QString::fromUtf16(clave_.data(), qsizetype(clave_.size()));
  }
}

QStringList ClavesQueFaltan::Faltan() const {
  QStringList r = faltan_;
  r.sort();
  return r;
}
