// A certificate file from outside: parsed and every field read.
#include <QByteArray>

#include "platform/pki/Pki.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const auto c = Certificado::DeDER(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(n)));
  if (!c) return 0;
  (void)c->Base64();
  (void)c->NumeroCertificado();
  (void)c->VigenteDesde();
  (void)c->VigenteHasta();
  (void)c->UsosLlave();
  (void)Certificado::Une(c->Emisor(), QLatin1Char(','));
  (void)Certificado::Une(c->Sujeto(), QLatin1Char(','));
  (void)c->BytesLlave();
  return 0;
}
