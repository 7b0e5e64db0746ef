#pragma once
#include <QString>
#include <QMetaType>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

enum class Redondeo {
  MitadLejosDeCero,  // half away from zero (the default for amounts)
  MitadPar,          // half to even (banker's rounding)
  Trunca             // towards zero
};

// Exact decimal number: an integer mantissa and a scale (digits after the point).
// Amounts travel as Decimal from capture to XML, never as float.
class Decimal {
public:
  Decimal() = default;
  Decimal(int v) : m_(v) {}
  Decimal(long v) : m_(v) {}
  Decimal(long long v) : m_(v) {}

  // "123", "-0.50", "+1.2345", "1e-3" style text without thousands separators.
  static std::optional<Decimal> Analiza(const QString& texto);
  // Like Analiza but 0 for text that is not a number.
  static Decimal De(const QString& texto);
  // A double taken at its 15 significant digits (how databases without an exact
  // type give decimals back).
  static Decimal DeDouble(double v);
  // A double that stands for a stored decimal: its 16 significant digits when
  // those give back exactly the same double (a stored 123456789012.3456), else
  // its 15 (so 0.1 + 0.2 summed in binary reads 0.3).
  static Decimal DeDoubleGuardado(double v);
  // From a database value: numbers, numeric text (exact), NULL as 0.
  static Decimal DeVariant(const QVariant& v);

  Decimal Redondea(int decimales, Redondeo modo = Redondeo::MitadLejosDeCero) const;
  // Plain text with exactly `decimales` digits after the point, rounded half away
  // from zero; with -1 the number's own scale.
  QString Texto(int decimales = -1) const;
  // Text with trailing zeros of the fraction removed ("1.50" -> "1.5", "2.00" -> "2").
  QString TextoMinimo() const;
  double ADouble() const;
  QVariant AVariant() const { return Texto(); }

  int Escala() const { return escala_; }
  bool EsCero() const { return m_ == 0; }
  bool EsNegativo() const { return m_ < 0; }
  Decimal Abs() const { return m_ < 0 ? -*this : *this; }
  // Whole part towards zero.
  long long ParteEntera() const;

  Decimal operator-() const { Decimal r = *this; r.m_ = -r.m_; return r; }
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Division carried to 20 decimals, rounded half away from zero.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }
  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
  using Mantisa = __int128;
  Decimal(Mantisa m, int escala) : m_(m), escala_(escala) {}
  static Mantisa Potencia10(int n);
  Decimal AEscala(int escala) const;  // only to a larger scale (exact)
  Decimal Normaliza() const;          // caps the scale at kEscalaMaxima

  static constexpr int kEscalaMaxima = 24;
  Mantisa m_ = 0;
  int escala_ = 0;
};

Q_DECLARE_METATYPE(Decimal)
