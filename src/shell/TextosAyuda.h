#pragma once
#include <QString>
#include <optional>

// The help text of a control, by its key: the form's name, "_" and the control's
// name, in capitals ("FRMFACTURAR_TXTRFC"). Exact comparison; nullopt when the
// table has no such key.
std::optional<QString> TextoAyuda(const QString& clave);
// The panel's first text, also the text of "FRMFACTURAR_FORM".
inline const QString kTextoAyudaInicial =
    QStringLiteral("Seleccione un componente del formulario para obtener información acerca de él.");
// Number of keys of the table.
int ClavesAyuda();
