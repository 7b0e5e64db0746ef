#include "company/forms/FormasEmpresa.h"

#include "company/forms/frmEmpresasuc.h"
#include "shell/forms/FormasHijas.h"

void RegistraFormasEmpresa(RegistroModulos& registro) {
  registro.formas[QStringLiteral("frmEmpresasuc")] = FormaHija<frmEmpresasuc>(false, [](frmEmpresasuc& f) { f.Carga(); });
  registro.formas[QStringLiteral("frmEmpresasuc:1")] = FormaHija<frmEmpresasuc>(false, [](frmEmpresasuc& f) {
    f.opcion = 1;
    f.Carga();
  });
}
