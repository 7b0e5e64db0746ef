#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page of the texts that the certificate
// checks, the text base64 codec and the hexadecimal helpers handle.
// A character the code page lacks becomes "?".
QByteArray ACodigoPagina(const QString& texto);
QString DeCodigoPagina(const QByteArray& bytes);
// The code-page character of one byte value.
QChar CaracterCodigoPagina(unsigned char byte);
