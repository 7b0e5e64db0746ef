// A .key file from outside, opened with the SAT test password.
#include <QByteArray>
#include <QString>

#include "platform/pki/Pki.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const auto l = LlavePrivada::DeDER(QByteArray(reinterpret_cast<const char*>(datos), qsizetype(n)),
                                     QStringLiteral("12345678a"));
  if (l) (void)l->Firma(QByteArrayLiteral("||4.0|A|1||"));
  return 0;
}
