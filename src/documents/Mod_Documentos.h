#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "capture/emision/GanchosEmision.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;
struct TipoDocumento;

// The neighbours the document actions call through; each has a working default
// and tests replace them.
struct GanchosDocumentos {
  // Stamps a sealed file; true when the PAC stamped it. Default: the PAC rotation.
  std::function<bool(Sesion&, const QString& archivo, const QString& serie, int folio)> timbra;
  // Opens a printout (write the PDF, or a viewer). Default: the issue pipeline's launcher.
  std::function<void(Sesion&, const PeticionImpresion&)> imprime;
  // The save dialog of "Duplicar XML": the file chosen, none when cancelled.
  std::function<std::optional<QString>(const QString& sugerido)> pideArchivo;
  // Re-runs the browser's search (cmdbuscar_Click).
  std::function<void()> buscar;
};

// What the documents browser asks of one document (the module of its actions):
// view it on its layout, offering first to stamp it late when it has no stamp,
// and write a duplicate of its stamped XML.
class Mod_Documentos {
public:
  Mod_Documentos(Sesion& sesion, GanchosDocumentos ganchos = {});
  // Replaces the hooks (an empty one takes its default); the state is kept.
  void FijaGanchos(GanchosDocumentos ganchos);

  // mode "PDF" or "XML" for the document of `tabla` (the browser's sTablaDocumento).
  void MuestraDocumento(const QString& modo, const QString& tabla, const QString& serie, int folio);

  // The export of a stamped document: its stamped XML, written by the writer of
  // its version and kind, as `archivo`, and its PDF into the folder of
  // sRutaRegeneracion. Empty on success, else why it was not exported.
  struct OpcionesImpresion {
    int impuestoPartida = 0, desglose = 1, addendaPdf = 0;
  };
  QString ExportaDocumento(const QString& tabla, const QString& serie, int folio, const QString& archivo,
                           const OpcionesImpresion& opciones);

  // For the batch regenerator: the state of a document (nullopt without one),
  // the late stamping of an unstamped 4.0 document (its XML written into the
  // folder of sRutaRegeneracion when set, stamped, its stamped file rewritten)
  // and its PDF into that folder.
  struct EstadoDocumento {
    QString version, uuid;
    bool cancelado = false;
  };
  std::optional<EstadoDocumento> Estado(const QString& tabla, const QString& serie, int folio);
  ResultadoXML TimbraDocumento(const QString& tabla, const QString& serie, int folio);
  void ImprimePdf(const QString& tabla, const QString& serie, int folio, const OpcionesImpresion& opciones);
  // Before a document is mailed: one whose issue stopped after its stamp was
  // stored is finished (its stamped file from the stored stamp, its printout's
  // file), as "Visualizar PDF" finishes it. Empty when its XML and PDF are in its
  // series' folder; else why it cannot be mailed.
  QString PreparaCorreo(const QString& tabla, const QString& serie, int folio);

  // Module state, kept between actions.
  bool bDocumentoTimbrado = false;
  QString sIntentoTimbrado = QStringLiteral("NO");
  QString sComplementoDocumento;
  QString sArchivoDuplicado;

private:
  struct Documento {
    const TipoDocumento* tipo;
    QString serie;
    int folio;
    QString version, uuid;
    bool cancelado;
    QString consulta;
    QVariantList parametros;
    QString complemento;  // the header's complement kind
  };
  // The launcher the document was issued with, and the note kind it takes.
  void LanzadorDeEmision(const Documento& d, PeticionImpresion& p) const;
  std::optional<Documento> LeeDocumento(const TipoDocumento& tipo, const QString& serie, int folio);
  void RetimbraDocumento(const Documento& d);
  // A stamped, live 4.0 document whose issue stopped after its stamp was stored
  // (still marked "S", for issue): rebuilds the stamped file in the series' folder
  // from the stored stamp and marks it generated. True when it mended the document.
  bool CompletaTimbrado(const Documento& d);
  // Whether the document has its seal; SellaDocumento makes its original string
  // and seal, and says so when it cannot.
  bool Sellado(const Documento& d);
  bool SellaDocumento(const Documento& d);
  void ImprimeDocumentoBrowser(const Documento& d);
  void RegeneraTimbradoBrowser(const Documento& d, const QString& archivo, bool conDialogo);
  ResultadoXML RegeneraXMLBrowser(const Documento& d);
  void Imprime(const Documento& d, int opcion, bool mantenAbierto);
  void ImprimePdf(const Documento& d, const OpcionesImpresion& opciones);
  // Withholding documents: late stamping (2.0), printout on the layout of their
  // version, duplicate of their XML.
  void TimbraRetencionBrowser(const Documento& d);
  void ImprimeRetencionBrowser(const Documento& d);
  void DuplicaXmlRetencion(const Documento& d, const QString& archivo);
  void NoDisponible(const QString& modulo);
  void Busca();

  Sesion& s_;
  GanchosDocumentos g_;
};

// What the browser says of a document that a run still working holds (an
// import's issue loop, another workstation's browser): `estacion` holds it.
QString TextoDocumentoOcupado(const QString& serie, int folio, const QString& estacion);

// The question of a late stamping by the document's age in local days.
QString PreguntaTimbradoTardio(qint64 dias);
