#pragma once
#include "pac/EsperaPac.h"

// The application's EsperaPac: shows FrmTimbrarStatus and runs the post on a
// worker thread, keeping the window painted (user input is held back) until the
// answer or the time-out.
class EsperaTimbrado : public EsperaPac {
public:
  RespuestaHttp Envia(const QString& titulo, const std::function<RespuestaHttp()>& envio) override;
};
