#include "capture/ReceptorTraslado.h"

#include <QStringList>

#include "capture/AlmacenCaptura.h"
#include "capture/CapturaFactura.h"
#include "catalogs/CatalogosSat.h"

namespace receptor_traslado {

const QString kCartaPorte = QStringLiteral("CARTA PORTE");

// What the receiver takes from the company record, and the box of the company
// form ("Datos del Contribuyente", tab "Datos Fiscales de Contribuyente") that
// gives it when the record lacks it (empty: not required here).
struct DatoEmpresa {
  const char* caja;
  QString EmpresaCaptura::*dato;
  const char* requerido;  // the words of the refusal when it is blank
  const char* casilla;    // the company form's box
};
const DatoEmpresa kDatos[] = {
    {"txtRFC", &EmpresaCaptura::rfc, "el RFC", "RFC"},
    {"txtNombreCliente", &EmpresaCaptura::denominacion, "la denominación", "Denominación"},
    {"txtCodigoPostal", &EmpresaCaptura::cp, "el código postal fiscal", "CP"},
    {"txtDireccion", &EmpresaCaptura::direccion, nullptr, nullptr},
    {"txtColonia", &EmpresaCaptura::colonia, nullptr, nullptr},
    {"txtCiudad", &EmpresaCaptura::ciudad, nullptr, nullptr},
    {"txtEstado", &EmpresaCaptura::estado, nullptr, nullptr},
    {"txtDelegacion", &EmpresaCaptura::delegacion, nullptr, nullptr},
    {"txtPais", &EmpresaCaptura::pais, nullptr, nullptr},
};

QString Falta(const QStringList& datos, const QStringList& casillas) {
  const bool uno = datos.size() == 1;
  return QStringLiteral("En un traslado con Carta Porte el receptor es la propia empresa emisora (regla CP107 del "
                        "SAT), y a los datos de la empresa les falta %1. %2 en «Contribuyente» (ventana «Datos del "
                        "Contribuyente», pestaña «Datos Fiscales de Contribuyente», %3 %4) y genere el documento de "
                        "nuevo.")
      .arg(datos.join(QStringLiteral(" y ")), uno ? QStringLiteral("Captúrelo") : QStringLiteral("Captúrelos"),
           uno ? QStringLiteral("casilla") : QStringLiteral("casillas"),
           QStringLiteral("«") + casillas.join(QStringLiteral("» y «")) + QStringLiteral("»"));
}

}  // namespace receptor_traslado

bool ReceptorEsElEmisor(const QString& documento, const QString& tipoComprobante, const QString& complemento) {
  const bool traslado =
      documento == QLatin1String("Traslado") || CapturaFactura::Clave(tipoComprobante) == QLatin1String("T");
  return traslado && complemento.trimmed() == receptor_traslado::kCartaPorte;
}

ReceptorDelEmisor ReceptorDeTraslado(Conexion& con, const QString& regimenEmisor) {
  using namespace receptor_traslado;
  const std::optional<EmpresaCaptura> empresa = AlmacenCaptura(con).Empresa();
  const EmpresaCaptura e = empresa.value_or(EmpresaCaptura{});
  ReceptorDelEmisor r;
  QStringList datos, casillas;
  for (const DatoEmpresa& d : kDatos) {
    const QString valor = (e.*d.dato).trimmed();
    if (d.requerido && valor.isEmpty()) {
      datos << QString::fromUtf8(d.requerido);
      casillas << QString::fromUtf8(d.casilla);
    }
    r.cajas.push_back({QString::fromLatin1(d.caja), valor});
  }
  if (!datos.isEmpty()) {
    r.cajas.clear();
    r.falta = Falta(datos, casillas);
    return r;
  }
  // The issuer's regime as the regime list shows it; its bare key where the
  // catalog lacks its text.
  const QString clave = regimenEmisor.trimmed();
  const QString regimen = clave.isEmpty() ? QString() : TraeTextoRegimenFiscal(con, clave);
  r.cajas.push_back({QStringLiteral("txtRegimenFiscalReceptor"), regimen.isEmpty() ? clave : regimen});
  // A national receiver: no foreign residence or tax id.
  r.cajas.push_back({QStringLiteral("txtResidenciaFiscal"), QString()});
  r.cajas.push_back({QStringLiteral("txtNumIdentificadorReceptor"), QString()});
  return r;
}

QString ClienteNoTomadoEnTraslado() {
  return QStringLiteral("En un traslado con Carta Porte el receptor es la propia empresa emisora (regla CP107 del "
                        "SAT): el cliente elegido no se toma como receptor.");
}
