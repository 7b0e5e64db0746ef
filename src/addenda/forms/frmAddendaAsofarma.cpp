#include "addenda/forms/frmAddendaAsofarma.h"

#include <QLineEdit>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"

namespace {

const QString kSucursal = QStringLiteral(
    "SELECT SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO FROM SUCURSALES WHERE SUCURSAL = '1'");

// The branch's series columns in the order they are compared (a later match wins),
// with the tables of their kind; charge and discount notes have none here.
const struct {
  const char* columna;
  const char* encabezado;
  const char* detalle;
} kSeries[] = {
    {"SERIEFACTURA", "FACTURAS", "DETFAC"},
    {"SERIENOTACREDITO", "NOTASCRED", "DETNCRED"},
    {"SERIENOTACARGO", nullptr, nullptr},
    {"SERIENOTADESCUENTO", nullptr, nullptr},
};

}  // namespace

frmAddendaAsofarma::frmAddendaAsofarma(Sesion& sesion, QWidget* padre) : FormaCampos(sesion, DefinicionAsofarma(), padre) {}

DocumentoAddenda frmAddendaAsofarma::BuscaDocumento() {
  auto muestra = [&](const QString& texto) { sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Ninguno); };
  const QString serie = txtSerie->text().trimmed();
  DocumentoAddenda d;
  bool reconocida = false;
  try {
    Registros r = sesion_.oConexion->Consulta(kSucursal);
    if (r.Siguiente())
      for (const auto& s : kSeries)
        if (r.Texto(QLatin1String(s.columna)).trimmed() == serie && !r.EsNulo(QLatin1String(s.columna))) {
          reconocida = true;
          d.sTablaDoc = QLatin1String(s.encabezado);
          d.sTablaDetalle = QLatin1String(s.detalle);
        }
    if (!reconocida) {
      muestra(QStringLiteral("No existe esa serie"));
      return {};
    }
    if (!d.Encontrado()) {
      muestra(QStringLiteral("La Addenda ASOFARMA solo se agrega a Facturas y Notas de Crédito."));
      return {};
    }
    if (!MarcoAddenda::LeeFolio(sesion_, txtFolio->text(), &d.lFolioDoc)) return {};
    d.sSerieDoc = serie;
    if (!MarcoAddenda::Existe(sesion_, d, ExistenciaAddenda::TimbradoVigente)) {
      MarcoAddenda::AvisaNoExiste(sesion_, d);
      return {};
    }
  } catch (const ErrorBD& e) {
    Avisa(e.texto);
    return {};
  }
  return d;
}
