// The workbook stream of an .xls file: the OLE2 compound file is opened by
// libgsf from the file's bytes, and the stream read whole.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <memory>

#include "platform/workbook/LibroXls.h"

namespace libro_detalle {
namespace {

struct SueltaObjeto {
  void operator()(void* o) const { g_object_unref(o); }
};
using Entrada = std::unique_ptr<GsfInput, SueltaObjeto>;
using Contenedor = std::unique_ptr<GsfInfile, SueltaObjeto>;

// The index of the root's stream named `nombre`, without regard to letter case
// (as OLE2 compares names); -1 when there is none.
int Hijo(GsfInfile* raiz, const char* nombre) {
  const int n = gsf_infile_num_children(raiz);
  for (int i = 0; i < n; ++i) {
    const char* h = gsf_infile_name_by_index(raiz, i);
    if (h && QString::fromUtf8(h).compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

}  // namespace

ResultadoXls FlujoLibroOle(const QByteArray& archivo, QByteArray* flujo) {
  const Entrada bytes(gsf_input_memory_new(reinterpret_cast<const guint8*>(archivo.constData()),
                                           gsf_off_t(archivo.size()), FALSE));
  if (!bytes) return ResultadoXls::Danado;
  GError* error = nullptr;
  const Contenedor raiz(gsf_infile_msole_new(bytes.get(), &error));
  if (error) g_error_free(error);
  if (!raiz) return ResultadoXls::Danado;
  const int libro = Hijo(raiz.get(), "Workbook");
  if (libro < 0) return Hijo(raiz.get(), "Book") >= 0 ? ResultadoXls::VersionAntigua : ResultadoXls::SinLibro;
  const Entrada flujoOle(gsf_infile_child_by_index(raiz.get(), libro));
  if (!flujoOle) return ResultadoXls::Danado;
  // A stream's bytes lie in the file: one that claims more is damaged.
  const gsf_off_t tamano = gsf_input_size(flujoOle.get());
  if (tamano <= 0 || tamano > gsf_off_t(archivo.size())) return ResultadoXls::Danado;
  flujo->resize(qsizetype(tamano));
  if (!gsf_input_read(flujoOle.get(), size_t(tamano), reinterpret_cast<guint8*>(flujo->data()))) {
    flujo->clear();
    return ResultadoXls::Danado;
  }
  return ResultadoXls::Leido;
}

}  // namespace libro_detalle
