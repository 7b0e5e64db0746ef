/*
 * Lets accented Spanish letters through a key filter by testing their plain letter.
 */
#include "platform/ui/LetrasEspanol.h"

#include <QString>

int FiltraConLetrasEspanol(const std::function<int(int)>& filtro, int tecla) {
  if (!filtro) return tecla;
  static const QString kLetras = QStringLiteral("áéíóúüñÁÉÍÓÚÜÑ");
  static const QString kPlanas = QStringLiteral("aeiouunAEIOUUN");
  const int i = tecla > 0 && tecla <= 0xFFFF ? kLetras.indexOf(QChar(char16_t(tecla))) : -1;
  if (i < 0) return filtro(tecla);
  // The two strings pair by position: "é" is tested as "e" but returned unchanged.
  return filtro(kPlanas.at(i).unicode()) != 0 ? tecla : 0;
}
