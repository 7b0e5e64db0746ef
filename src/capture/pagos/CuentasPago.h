#pragma once
#include <QString>

class Conexion;

// A payment's ordering account (or its beneficiary account) against the pattern
// that c_FormaPago, as imported, publishes for its form of payment ("02 - Cheque
// nominativo"), matched whole as the SAT's rules CRP20225 and CRP20226 match it:
// "" when it matches, when the form sets no pattern, or when the catalog was
// imported before its patterns (the check of the SAT's rules then names
// the catalog to import); otherwise what follows "La cuenta Ordenante" in the
// refusal: " no cumple con el patrón ... (CRP20225)."
QString RevisaCuentaPago(Conexion& con, const QString& formaPago, const QString& cuenta, bool ordenante);
