#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/reports/Reporte.h"

struct Sesion;

// The frame shared by the invoice layouts of documents with a complement
// (ArFactura40INE, ArFacturaSPC40, ArFactura40VU, ArFacturaCe33): the public
// members a creator sets, the viewer's keys and tools, the line band and its
// column titles, the page footer ("n / N"), the footer routine (euro amounts,
// local taxes, the rules of the last page) and the end of the run.
//
// Creation contract: create the layout; give it the document query
// (FijaConsulta: one row per line, ordered by PARTIDA); set sSerie and lFolio,
// write lblLetra, set DRelacionados and DAduanales; fill the issuer block
// (Label15, Label39, Label16, Label17, Label33, Image2) and set DESGLOCE; set
// registros and RUTA; remove the watermark (marcaAgua) unless the document is
// cancelled; fill or hide the promissory note and the optional blocks and set
// mostrarimg, IsPreview, MustStateOpen and last opcion; then run it (Ejecuta,
// or MuestraReporte to keep a viewer).
//
// At report end a previewed document (IsPreview) has its rows removed; with
// opcion 1 and the viewer not kept open (MustStateOpen false) the PDF
// RUTA + series + folio + ".PDF" is written and the viewer closed. A PDF that
// cannot be written ends the run with an ErrorReporte for the creator.
class ArFacturaComplemento : public Reporte {
public:
  QString sSerie;
  qint32 lFolio = 0;
  double registros = 0;  // lines of the document
  double paginas = 0;    // pages the line count gives, 16 lines a page (line band)
  QString RUTA;          // folder of the PDF; the file name is appended as it stands
  int opcion = 0;        // 1: write the PDF and close at report end
  int mostrarimg = 0;
  int DESGLOCE = 0;      // 0: a generic receiver's last page shows no subtotal, discount or tax total
  int DRelacionados = 0; // 1: the related documents print
  int DAduanales = 0;    // 1: the lines may carry customs data
  int DComplementoVU = 0;  // used-vehicle layout: raised by the line band
  bool IsPreview = false;
  bool MustStateOpen = false;
  // The foreign-trade values of this printout, read from its own rows (empty
  // when the document has none).
  QString sTipoOperacionCE, sMotivoTrasladoCE, sTipoComprobanteCE;

  // The document's header table ("FACTURAS", or the note kind's "NOTASCRED",
  // "NOTASCARGO", "NOTASDESC"), where its currency and type are read.
  void FijaTablaEncabezado(const QString& tabla) { tablaEncabezado_ = tabla; }

  // Writes the pages as RUTA + series + folio + ".PDF"; throws ErrorReporte
  // when the name would leave the folder or the file cannot be written.
  void esporto();

protected:
  // What the line band does on top of the common steps.
  enum class VarianteBanda {
    Claves40,      // 4.0: unit and product keys with their descriptions, object of tax
    VehiculoUsado, // 4.0 used vehicle: keys as they come, the used-vehicle flag
    Cfdi33,        // 3.3: keys as they come, no object of tax
    Plano40        // 4.0 plain note: keys as they come; customs whatever the tax-detail option, no tax detail
  };
  ArFacturaComplemento(Sesion& sesion, const QString& layout, VarianteBanda banda, QString complemento);

  Sesion& sesion_;
  const QString& Complemento() const { return complemento_; }
  // A sub-report instance by name, created once per layout and reused.
  std::shared_ptr<Reporte> Subreporte(const QString& nombre);
  // Gives a sub-report its statement and places it in a sub-report control.
  void Alimenta(const QString& control, const QString& subreporte, const QString& sql, const QVariantList& parametros);
  QVariantList Clave() const;  // {lFolio, sSerie}, the parameters of " WHERE FOLIO = ? AND SERIE = ?"

  // Group footer: the related documents when DRelacionados is 1.
  void Relacionados();
  // Header steps several layouts share. Every header's first: the place of
  // issue as its branch names it, and no receiver's residence where the XML
  // carries none.
  void EncabezadoComun();
  void FacAtrAdquirente();
  void InformacionGlobal(int altoConBloque);
  // The 4.0 header's keys as key, " - " and description: the issuer's regime,
  // the receiver's regime, the use and the residence.
  void TextosCatalogoEncabezado();
  // The receiver's regime alone (layouts that leave the other keys bare).
  void TextoRegimenReceptor();
  // The 4.0 footer's payment form and payment method likewise.
  void TextosCatalogoPago();

  // Footer routine: the page header hidden after the addenda break, the amounts
  // re-formatted in euros when the document's currency is spelt one of `euros`,
  // and every local tax of the document listed.
  void PieComun(const QStringList& euros, const QStringList& camposEuro, bool locales = true);

  // The total's place by the withholding and IEPS columns of the current row:
  // 1270 twips with the second withholding and IEPS rows hidden when neither
  // has an amount, 1620 when only IEPS has one.
  void ReglaLineaTotal();

  // The INE block of the report header from the document's REGINE rows.
  void BloqueINE();
  // Foreign-trade header (complement, owner and addressee sub-reports) and group
  // footer (goods and specific descriptions), from the document's own rows.
  void EncabezadoComercioExterior();
  void PieGrupoComercioExterior();

  // Header table of the document ("FACTURAS", "NOTASCRED", ...): its currency
  // and document type are read there.
  QString tablaEncabezado_ = QStringLiteral("FACTURAS");
  int lineasFormateadas_ = 0;  // lines the run has formatted so far
  // A 4.0 document: the layout's name says so until the footer reads the document's version.
  bool v40_;
  // A note's layout: the line band copies only the amount in words and the first
  // withholding caption, and the closing section keeps the note's own amounts
  // whoever the receiver is.
  bool nota_ = false;
  // An older invoice layout (ArFactura32, ARFACTURAMODBDR): the line band keeps
  // the total where designed and has no property-account rows.
  bool anterior_ = false;
  // What the layout's closing section does before the rules of the last page.
  std::function<void()> pieLayout_;

private:
  void Detalle();
  void PieReporte();
  void ReglasUltimaPagina();
  void AcomodaImpuestosLocales();
  void AcomodaSellos();
  void AlTerminar();

  VarianteBanda banda_;
  QString complemento_;
  int arribaLocales_ = 960, pasoLocales_ = 135;
  QMap<QString, std::shared_ptr<Reporte>> subreportes_;
  friend class ArFactura40INE;
  friend class ArFacturaSPC40;
  friend class ArFactura40VU;
  friend class ArFacturaCe33;
  friend class ArFacturaSPC33;
  friend class ArFactura33INE;
  friend class ArFactura33VU;
  friend class ArFacturaCe40;
  friend class ArFacturaIEDU33;
};

// CFDI 4.0 invoice or transfer with the INE complement.
class ArFactura40INE : public ArFacturaComplemento {
public:
  explicit ArFactura40INE(Sesion& sesion);

protected:
  ArFactura40INE(Sesion& sesion, const QString& layout, VarianteBanda banda);

private:
  void EncabezadoReporte();
};

// CFDI 4.0 invoice or transfer with partial construction services.
class ArFacturaSPC40 : public ArFacturaComplemento {
public:
  explicit ArFacturaSPC40(Sesion& sesion);

protected:
  ArFacturaSPC40(Sesion& sesion, const QString& layout, VarianteBanda banda);
};

// CFDI 4.0 invoice or transfer with the used-vehicle complement.
class ArFactura40VU : public ArFacturaComplemento {
public:
  explicit ArFactura40VU(Sesion& sesion);

protected:
  ArFactura40VU(Sesion& sesion, const QString& layout);
};

// CFDI 3.3 layout of an invoice with the foreign-trade complement (also used
// for 4.0 foreign-trade invoices).
class ArFacturaCe33 : public ArFacturaComplemento {
public:
  explicit ArFacturaCe33(Sesion& sesion);

protected:
  ArFacturaCe33(Sesion& sesion, const QString& layout, VarianteBanda banda);
};

// The layouts below are described as the differences from their base layouts
// (disenos/FacturaComplemento.json, "base" and "variante"); no launcher opens them.

// CFDI 3.3 invoice with partial construction services: the 4.0 layout without
// the 4.0 receiver data, on the 3.3 line band.
class ArFacturaSPC33 : public ArFacturaSPC40 {
public:
  explicit ArFacturaSPC33(Sesion& sesion);
};

// CFDI 3.3 invoice with the INE complement.
class ArFactura33INE : public ArFactura40INE {
public:
  explicit ArFactura33INE(Sesion& sesion);
};

// CFDI 3.3 invoice with the used-vehicle complement.
class ArFactura33VU : public ArFactura40VU {
public:
  explicit ArFactura33VU(Sesion& sesion);
};

// CFDI 4.0 invoice with the foreign-trade complement: the 3.3 layout with the
// acquirer attribute, the receiver's regime, the global information, the 4.0
// line band and catalog descriptions.
class ArFacturaCe40 : public ArFacturaCe33 {
public:
  explicit ArFacturaCe40(Sesion& sesion);
};

// CFDI 3.3 invoice with the IEDU complement: the 3.3 construction-services
// layout with the students' data in the group footer and the tax summary in
// the report footer.
class ArFacturaIEDU33 : public ArFacturaComplemento {
public:
  explicit ArFacturaIEDU33(Sesion& sesion);
};
