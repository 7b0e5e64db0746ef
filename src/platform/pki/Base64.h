#pragma once
#include <QByteArray>
#include <QString>

// The program's two base64 codecs (standard alphabet, no line breaks).
//
// Text codec: no padding, lenient decoding that never fails; characters are
// Windows-1252 bytes. It is the outer form of the key passwords kept with the
// series, so stored values must keep decoding with it.
QString CodificaBase64(const QString& texto);
QString DecodificaBase64(const QString& texto);
QString CaracterBase64(int indice);        // "" outside 0..63
int IndiceBase64(const QString& caracter);  // -1 for "" or a character outside the alphabet

// Byte codec: padded output, strict decoding that throws ErrorBase64.
// Characters 0..255 stand for the byte of the same value, any other for "?".
struct ErrorBase64 {
  long numero;  // -2147221504 (0x80040000)
  QString texto;
};
QByteArray TextoABytes(const QString& texto);
QString BytesATexto(const QByteArray& bytes);
QString TextoABase64(const QString& texto);
QString BytesABase64(const QByteArray& bytes);
QString CodificaBytesBase64(const QByteArray& bytes, qsizetype cuenta);
QString Base64ATexto(const QString& base64);
QByteArray DecodificaBytesBase64(const QString& base64);
