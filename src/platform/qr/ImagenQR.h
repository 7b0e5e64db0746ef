#pragma once
#include <QByteArray>
#include <QImage>
#include <optional>

// QR symbol of a text, drawn as a black-on-white image (libqrencode, 8-bit mode,
// error correction level M, 4 pixels per module and a quiet zone of 4 modules).
namespace ImagenQR {
// The symbol of `datos` (the bytes as given); nullopt when they cannot be encoded.
std::optional<QImage> Genera(const QByteArray& datos);
// The image as the bytes of a Windows bitmap file (what the report layouts print)
// or of a PNG file; empty on failure.
QByteArray Bmp(const QImage& imagen);
QByteArray Png(const QImage& imagen);
}  // namespace ImagenQR
