#pragma once
#include <QRect>

// Layout sizes are given in twips: 15 twips are one pixel at 96 dpi.
constexpr int kTwipsPorPixel = 15;

constexpr int TwipsAPixeles(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / kTwipsPorPixel; }
constexpr int PixelesATwips(int pixeles) { return pixeles * kTwipsPorPixel; }

inline QRect RectTwips(int izquierda, int arriba, int ancho, int alto) {
  return QRect(TwipsAPixeles(izquierda), TwipsAPixeles(arriba), TwipsAPixeles(ancho), TwipsAPixeles(alto));
}
