// A stamped document from outside: loaded and its stamp and seal read as the
// printouts and the documents browser read them.
#include <QByteArray>

#include "platform/xml/DocumentoXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  DocumentoXml d;
  if (!d.CargaBytes(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(n)))) return 0;
  for (const char* ruta : {"//tfd:TimbreFiscalDigital/@UUID", "//tfd:TimbreFiscalDigital/@SelloSAT",
                           "/cfdi:Comprobante/@Sello", "/cfdi:Comprobante/@Total", "//cfdi:Emisor/@Rfc"})
    (void)d.TextoDe(QString::fromLatin1(ruta));
  (void)d.Raiz().Nombre();
  return 0;
}
