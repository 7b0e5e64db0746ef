/*
 * Builds the company window from tables and moves its data between the controls and the company
 * and branch functions. Controles() describes the boxes, Gobernados() says which of them each
 * option enables, and the rest of the code finds controls by object name through C(), so a name
 * has to agree in all tables. Carga() fills the window and then applies the options;
 * cmdGuardar_Click() collects the same controls into an EntradaEmpresa and closes only when the
 * save succeeds. Branches are handled apart from that save: they are added, changed or deleted at
 * once, and the grid is read again afterwards.
 */
#include "company/forms/frmEmpresasuc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "company/Empresa.h"
#include "company/Sucursales.h"
#include "company/forms/FiltroTeclas.h"
#include "company/forms/frmDatosSucursales.h"
#include "company/forms/frmDatosNotario.h"
#include "company/forms/frmFormatoImagenes.h"
#include "company/forms/Rejillas.h"
#include "company/Permisos.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/BotonPredeterminado.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/CuerpoDesplazable.h"
#include "shell/forms/GuardiaCambios.h"
#include "shell/forms/UtileriasControles.h"

namespace {
// Decides which widget the constructor creates. Combo and Lista both become a QComboBox, but only
// Combo lets the user type a text outside the list; Clave is a line box that hides what is typed.
enum class Tipo { Linea, Clave, Texto, Opcion, Combo, Lista, Boton, Etiqueta };

// One control of the form: its frame (tab), kind, caption, label object name,
// key filter, upper-casing, length limit and tooltip.
struct Control {
  // The rows of Controles() fill these members by position, so a new member belongs at the end,
  // with a default, or the existing rows shift.
  const char* nombre;
  // Index into kMarcos, and so also into the constructor's list of grids.
  int marco;
  Tipo tipo;
  const char* titulo = "";
  // Object name for the caption label. It is needed only where Gobernados() must find the label to
  // enable or disable it with its box.
  const char* etiqueta = "";
  const char* filtro = "";
  bool mayusculas = false;
  // 0 sets no limit on a line box.
  int largo = 0;
  const char* ayuda = "";
};

// Object name and title of each tab, in tab order. The position is what Control::marco refers to,
// and the constructor places the branch grid at index 3, so inserting a tab in the middle means
// renumbering both.
const char* const kMarcos[][2] = {
    {"FrameContribuyente", "Datos Fiscales de Contribuyente"},
    {"FraConfiguraciónDe", "Configuración de Correo"},
    {"FramePAC", "Configuración de Timbrado"},
    {"Frame1", "Sucursales"},
    {"FrameImagenes", "Imagenes y Leyendas para Mostrar en la Factura "},
    {"FrameAvisos", "Mensajes de Avisos y Alertas"},
    {"FrameFormatoImpresion", "Datos para Configurar el Formato de la Factura"},
};

// The order of the rows is the order on screen, since each control takes the next row of its
// frame.
const std::vector<Control>& Controles() {
  const char* img = "Ubicación de la Carpeta que contiene la imagen";
  static const std::vector<Control> c = {
      {"txtEmpresa", 0, Tipo::Linea, "Razón Comercial:", "", "SoloNumerosLetras", true, 150},
      {"txtContribuyente", 0, Tipo::Linea, "*Contribuyente:", "", "SoloNumerosLetras", true, 150},
      {"txtDenominacion", 0, Tipo::Linea, "*Denominación:", "", "", true, 300},
      {"txtDireccion", 0, Tipo::Linea, "*Dirección:", "", "SoloNumerosLetras", true, 150},
      {"txtColonia", 0, Tipo::Linea, "*Colonia:", "", "SoloNumerosLetras", true, 100},
      {"txtCiudad", 0, Tipo::Linea, "*Ciudad:", "", "SoloNumerosLetras", true, 100},
      {"txtDelegacion", 0, Tipo::Linea, "*Delegación:", "", "SoloNumerosLetras", true, 100},
      {"txtEstado", 0, Tipo::Linea, "*Estado:", "", "SoloLetras", true, 100},
      {"txtPais", 0, Tipo::Linea, "*País:", "", "SoloLetras", true, 20},
      {"txtCP", 0, Tipo::Linea, "*CP:", "", "SoloNumeros", true, 5},
      {"txtRFC", 0, Tipo::Linea, "*RFC:", "", "", true, 13},
      {"txtCurp", 0, Tipo::Linea, "CURP:", "", "", false, 25},
      {"txtReferencia", 0, Tipo::Linea, "Referencia:", "", "", false, 25},
      {"txtFacAtrAdquirente", 0, Tipo::Linea, "Fact Atr Requirente:", "", "", false, 25},
      {"txtArea", 0, Tipo::Linea, "Código de Área:", "", "SoloNumeros", false, 10},
      {"txtTelefono", 0, Tipo::Linea, "Teléfono:", "", "SoloNumeros", false, 15},
      {"txtTelefono2", 0, Tipo::Linea, "Teléfono 2:", "", "SoloNumeros", false, 15},
      {"txtFax", 0, Tipo::Linea, "Fax:", "", "SoloNumeros", false, 15},
      {"chckip", 1, Tipo::Opcion, "¿Desea Ingresar el Dominio/Servidor de correo y Una Cuenta de Correo como remitente?"},
      {"CmbProveedor", 1, Tipo::Combo, "Proveedor:", "", "", false, 0,
       "Si usa un Servidor SMTP Gmail,Live,Yahoo confirme los datos del Servidor, estos se actualizan constantemente."},
      {"txtServer", 1, Tipo::Linea, "Servidor/IP SMTP:", "lblServer", "SoloDominio", false, 100,
       "Dirección del Servidor SMTP de Correo Saliente"},
      {"txtEmail", 1, Tipo::Linea, "Correo remitente:", "lblEmail", "SoloMail", false, 100, "Correo Electrónico del Remitente"},
      {"txtPuerto", 1, Tipo::Linea, "Puerto:", "lblPuerto", "", false, 10, "Puerto de Servidor SMTP"},
      {"ChkSSL", 1, Tipo::Opcion, "Usar SSL/TLS Conexión Segura?", "", "", false, 0,
       "Algunos Servidores SMTP como: Gmail,Hotmail,Live,Yahoo, etc, requieren conexión encriptada (SSL)"},
      {"chckAutenticacion", 1, Tipo::Opcion, "¿El servidor requiere Autenticación.?", "", "", false, 0,
       "Active aquí si el Servidor SMTP requiere Autenticación."},
      {"txtUsuarioCorreo", 1, Tipo::Linea, "Usuario:", "lblUsuarioCorreo", "", false, 50, "Nombre de Usuario para Autenticarse"},
      {"txtPasswordCorreo", 1, Tipo::Clave, "Password:", "lblPasswordCorreo", "", false, 50, "Pasword de Usuario para Autenticarse"},
      {"TxtAsuntoCorreo", 1, Tipo::Linea, "Asunto:", "", "", false, 0,
       "Asunto del Mensaje del Correo (El sistema agrega el Num. de Factura al final de este texto en automático)"},
      {"txtMensajeCorreo", 1, Tipo::Texto, "Mensaje:", "", "", false, 0, "Contenido del Mensaje del Correo"},
      {"txtUserPac", 2, Tipo::Linea, "Usuario:", "", "", false, 99},
      {"txtPasswordPac", 2, Tipo::Clave, "Contraseña:", "", "", false, 99},
      {"Chcklogo", 4, Tipo::Opcion, "", "", "", false, 0, "Active para Agregar Imagen de Logotipo en su Factura"},
      {"txtlogo", 4, Tipo::Linea, "Logotipo de su Empresa:", "lblubilogo", "", false, 250, img},
      {"CmdBuscarLogo", 4, Tipo::Boton, "..."},
      {"lblErrorLogotipo", 4, Tipo::Etiqueta, "No se encuentra la imagen de Logotipo especificada..."},
      {"chckPromociones", 4, Tipo::Opcion, "", "", "", false, 0, "Active para Agregar Imagen de Promociones en su Factura"},
      {"txtPromociones", 4, Tipo::Linea, "Imagen de Promociones:", "", "", false, 250, img},
      {"CmdBuscarPromociones", 4, Tipo::Boton, "..."},
      {"lblErrorPromociones", 4, Tipo::Etiqueta, "No se encuentra la imagen de Promoción especificada..."},
      {"chckCupones", 4, Tipo::Opcion, "", "", "", false, 0, "Active para Agregar Imagen de Cupones en su Factura"},
      {"txtCupones", 4, Tipo::Linea, "Imagen de Cupones:", "", "", false, 250, img},
      {"CmdBuscarCupones", 4, Tipo::Boton, "..."},
      {"lblErrorCupones", 4, Tipo::Etiqueta, "No se encuentra la imagen de Cupon especificada..."},
      {"chckServicio", 4, Tipo::Opcion, "", "", "", false, 0, "Active para Agregar Leyenda de Servicio en su Factura"},
      {"txtServicio", 4, Tipo::Texto, "Servicio:", "", "SoloNumerosLetras", true, 2000,
       "Información de Servicio (dato opcional para agregar en la factura)"},
      {"chckGarantia", 4, Tipo::Opcion, "", "", "", false, 0, "Active para Agregar Leyenda de Garantia en su Factura"},
      {"txtGarantia", 4, Tipo::Texto, "Garantía:", "", "SoloNumerosLetras", true, 2000},
      {"Image2", 4, Tipo::Boton, "Guía de Imagenes"},
      {"txtLimiteDia", 5, Tipo::Linea, "Límite Dias de Cancelación", "", "SoloNumeros", false, 2},
      {"txtLimiteDiaFolio", 5, Tipo::Linea, "Límite de Término", "", "SoloNumeros", false, 3},
      {"txtMensajeFolio", 5, Tipo::Linea, "Mensaje Folio:", "", "SoloNumerosLetras", true, 150},
      {"txtLimiteDiaArchivo", 5, Tipo::Linea, "Límite Dias de Caducidad de Archivo Certificado:", "", "SoloNumeros", false, 2},
      {"txtMensajeCertificado", 5, Tipo::Linea, "Mensaje Certificado:", "", "SoloNumerosLetras", true, 150},
      {"chckPagare", 6, Tipo::Opcion, "Pagaré:", "", "", false, 0, "Active Si desea Agregar Pagare en su Factura"},
      {"txtPinteres", 6, Tipo::Linea, "Porcentaje de interes: %", "lblPinteres", "SoloNumerosCalculos", false, 6},
      {"cboPlazo", 6, Tipo::Lista, "Plazo:", "lblPlazo"},
      {"chckDesgloce", 6, Tipo::Opcion, "Desglose de I.V.A. para Contribuyente Genérico", "", "", false, 0,
       "Active para RFC Generico XAXX010101000"},
  };
  return c;
}

// Which controls each option box enables; unticking chckip also empties the port.
const QMap<QString, QStringList>& Gobernados() {
  // ChkSSL hangs from two options, so whichever is applied last decides whether it is enabled.
  // QMap gives its keys sorted, which puts "chckAutenticacion" before "chckip"; Carga() relies on
  // a further step after that loop to settle ChkSSL.
  static const QMap<QString, QStringList> g = {
      {"chckip", {"lblServer", "txtServer", "lblEmail", "txtEmail", "lblPuerto", "txtPuerto", "CmbProveedor", "ChkSSL",
                  "TxtAsuntoCorreo", "txtMensajeCorreo"}},
      {"chckAutenticacion", {"lblUsuarioCorreo", "txtUsuarioCorreo", "lblPasswordCorreo", "txtPasswordCorreo", "ChkSSL"}},
      {"Chcklogo", {"lblubilogo", "txtlogo", "CmdBuscarLogo"}},
      {"chckPromociones", {"txtPromociones", "CmdBuscarPromociones"}},
      {"chckCupones", {"txtCupones", "CmdBuscarCupones"}},
      {"chckServicio", {"txtServicio"}},
      {"chckGarantia", {"txtGarantia"}},
      {"chckPagare", {"lblPinteres", "txtPinteres", "lblPlazo", "cboPlazo"}},
  };
  return g;
}

// What choosing a mail provider fills in. The host is not kept here but looked up in the
// installation settings, so it can change without touching the table.
struct Preajuste {
  const char* proveedor;
  const char* ajusteServidor;  // installation setting with the SMTP host; empty empties the box
  const char* puerto;
  bool autenticacion, ssl;
};
// These names also fill the provider list, and Proveedor() compares the chosen text with them
// exactly, so list and presets cannot drift apart.
constexpr Preajuste kProveedores[] = {
    {"Windows Live Hotmail", "SmtpWindowsLiveHotmail", "25", true, true},
    {"Gmail", "SmtpGmail", "465", true, true},
    {"Yahoo", "SmtpYahoo", "465", true, true},
    {"Prodigy Telmex", "SmtpProdigyTelmex", "587", true, false},
    {"AOL", "SmtpAOL", "587", true, false},
    {"Otro", "", "25", false, false},
};

// Ties an image box to its warning label and to the form member that holds the full path, so
// loading and picking can treat the three images alike.
struct Imagen {
  const char* caja;
  const char* aviso;
  QString frmEmpresasuc::*ruta;
};
// The order is shared with the picker buttons in the constructor and with the index EligeImagen()
// takes: 0 logo, 1 promotions, 2 coupons.
const Imagen kImagenes[] = {{"txtlogo", "lblErrorLogotipo", &frmEmpresasuc::sRutaLogotipo},
                            {"txtPromociones", "lblErrorPromociones", &frmEmpresasuc::sRutaPromociones},
                            {"txtCupones", "lblErrorCupones", &frmEmpresasuc::sRutaCupones}};
const char* const kOcultos[] = {"txtLimiteDia", "txtLimiteDiaFolio", "txtMensajeFolio"};
}  // namespace

// Creates the tabs, then the table controls, then the branch grid and buttons, and connects them.
// No stored data is read into the boxes here; that is left to Carga().
frmEmpresasuc::frmEmpresasuc(Sesion& sesion, QWidget* padre) : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName("frmEmpresasuc");
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle("Datos del Contribuyente");
  // Given this window as parent from the start, so the lookups by name further down already find
  // the controls, although the tab widget only joins its scrolling body at the end.
  auto* tab = new QTabWidget(this);
  tab->setObjectName("TabContribuyente");
  std::vector<QGridLayout*> rejillas;
  for (const auto& m : kMarcos) {
    auto* marco = new QGroupBox(QString::fromUtf8(m[1]));
    marco->setObjectName(QString::fromUtf8(m[0]));
    rejillas.push_back(new QGridLayout(marco));
    tab->addTab(marco, QString::fromUtf8(m[1]).trimmed());
  }
  for (const auto& c : Controles()) {
    QGridLayout* r = rejillas[c.marco];
    const int fila = r->rowCount();
    QWidget* w = nullptr;
    const QString titulo = QString::fromUtf8(c.titulo);
    switch (c.tipo) {
      case Tipo::Opcion: {
        auto* o = new QCheckBox(titulo);
        // Check boxes are also kept by name, because they are read and written as booleans while
        // the other controls go through their text.
        opciones_.insert(QString::fromLatin1(c.nombre), o);
        w = o;
        break;
      }
      case Tipo::Boton: w = new QPushButton(titulo); break;
      // Warning labels start hidden; Carga() shows one when its image file is missing.
      case Tipo::Etiqueta: w = new QLabel(titulo); w->setVisible(false); break;
      case Tipo::Combo:
      case Tipo::Lista: {
        auto* cb = new QComboBox;
        cb->setEditable(c.tipo == Tipo::Combo);
        w = cb;
        break;
      }
      case Tipo::Texto: w = new QPlainTextEdit; break;
      default: {
        auto* l = new QLineEdit;
        if (c.largo > 0) l->setMaxLength(c.largo);
        if (c.tipo == Tipo::Clave) l->setEchoMode(QLineEdit::Password);
        w = l;
      }
    }
    w->setObjectName(QString::fromUtf8(c.nombre));
    if (*c.ayuda) w->setToolTip(QString::fromUtf8(c.ayuda));
    InstalaFiltro(w, QString::fromLatin1(c.filtro), c.mayusculas);
    // Number boxes show "0" when empty: typing replaces it.
    if (QByteArray(c.filtro).startsWith("SoloNumeros") && QByteArray(c.filtro) != "SoloNumerosLetras")
      SeleccionaAlEnfocar(*w);
    // Options, buttons and warning labels carry their caption themselves and span both columns;
    // the other kinds get a separate label in column 0.
    const bool conEtiqueta = c.tipo != Tipo::Opcion && c.tipo != Tipo::Boton && c.tipo != Tipo::Etiqueta;
    if (conEtiqueta) {
      auto* etiqueta = new QLabel(titulo);
      etiqueta->setObjectName(QString::fromLatin1(c.etiqueta));
      r->addWidget(etiqueta, fila, 0);
      r->addWidget(w, fila, 1);
      // The alerts frame keeps three boxes hidden with their labels: they are only carried through.
      if (std::find_if(std::begin(kOcultos), std::end(kOcultos), [&](const char* o) { return w->objectName() == o; }) !=
          std::end(kOcultos)) {
        etiqueta->setVisible(false);
        w->setVisible(false);
      }
    } else {
      r->addWidget(w, fila, 0, 1, 2);
    }
  }
  // Neither box appears in Gobernados(), so no option enables them again; their texts are still
  // loaded and collected like the others.
  C("txtContribuyente")->setEnabled(false);
  C("txtRFC")->setEnabled(false);
  if (sesion_.oConexion) {
    // A secret's column holds its encrypted form, longer than what is typed.
    QList<QPair<QWidget*, QString>> cajas;
    // Rows of CamposEmpresa() with no control name have no box to limit, and a control this form
    // does not have is skipped.
    for (const CampoEmpresa& campo : CamposEmpresa())
      if (*campo.control && campo.tipo != TipoCampoEmpresa::Secreto)
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(campo.control)))
          cajas.append({w, QString::fromLatin1(campo.columna)});
    LimitaCajasAColumnas(*sesion_.oConexion, QStringLiteral("VARSIS"), cajas);
  }
  // The cast is unchecked: it holds because Controles() declares this control as a Combo. The same
  // goes for the other casts on C() in this constructor, which depend on the kind in their row.
  auto* proveedor = static_cast<QComboBox*>(C("CmbProveedor"));
  for (const auto& p : kProveedores) proveedor->addItem(QString::fromUtf8(p.proveedor));
  static_cast<QComboBox*>(C("cboPlazo"))
      ->addItems({"Ninguno", "Semanal", "Quincenal", "Mensual", "Bimestral", "Trimestral", "Anual"});

  DataGridSucursales = NuevaRejilla("DataGridSucursales", "S U C U R S A L E S", {"Sucursal", "Descripción", "Ciudad", "Estado"});
  rejillas[3]->addWidget(DataGridSucursales, 0, 0, 1, 3);
  const char* botonesSucursal[][2] = {{"Command1", "Agregar Sucursal"}, {"Command2", "Actualizar Sucursal"}, {"Command3", "Eliminar Sucursal"}};
  // The position picks the action: 0 adds, 1 changes and 2 deletes, so reordering the captions
  // above changes what the buttons do.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(botonesSucursal[i][1]);
    b->setObjectName(botonesSucursal[i][0]);
    rejillas[3]->addWidget(b, 1, i);
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (i == 0) AbreSucursal("NUEVO");
      else if (i == 1) AbreSucursal("ACTUALIZAR");
      else EliminaSucursal_Click();
    });
  }
  connect(DataGridSucursales, &QTableWidget::cellDoubleClicked, this, [this] { AbreSucursal("ACTUALIZAR"); });

  // clicked is sent for the user's clicks and not for setChecked(), so code that ticks a box must
  // call AplicaOpcion() itself, as Carga() and Proveedor() do. ChkSSL and chckDesgloce govern
  // nothing and get no connection.
  for (auto it = opciones_.begin(); it != opciones_.end(); ++it)
    if (Gobernados().contains(it.key()))
      connect(it.value(), &QCheckBox::clicked, this, [this, nombre = it.key()] { AplicaOpcion(nombre); });
  connect(proveedor, &QComboBox::activated, this, [this, proveedor] { Proveedor(proveedor->currentText()); });
  const char* pickers[] = {"CmdBuscarLogo", "CmdBuscarPromociones", "CmdBuscarCupones"};
  // The button's index is passed on as the image's index in kImagenes, so both lists need the same
  // order.
  for (int i = 0; i < 3; ++i)
    connect(static_cast<QPushButton*>(C(pickers[i])), &QPushButton::clicked, this, [this, i] {
      const QString ruta = QFileDialog::getOpenFileName(this, {}, {}, "Archivos de Imagenes (*.jpg *.png *.gif *.bmp)");
      if (!ruta.isEmpty()) EligeImagen(i, ruta);  // a cancelled dialog changes nothing
    });
  connect(static_cast<QPushButton*>(C("Image2")), &QPushButton::clicked, this, [this] { frmFormatoImagenes::Muestra(this); });

  auto* CmdGuardar = new QPushButton("&Guardar");
  auto* CmdCancelar = new QPushButton("&Cancelar");
  auto* cmdNotariosPublicos = new QPushButton("Datos Notario");
  CmdGuardar->setObjectName("CmdGuardar");
  CmdCancelar->setObjectName("CmdCancelar");
  cmdNotariosPublicos->setObjectName("cmdNotariosPublicos");
  connect(CmdGuardar, &QPushButton::clicked, this, &frmEmpresasuc::cmdGuardar_Click);
  // Enter saves; Esc and the close button ask before dropping what was typed.
  BotonPredeterminado(*this, *CmdGuardar);
  GuardiaCambios::ProtegeSalida(*this, sesion_.mensajes, [this] { close(); });
  connect(CmdCancelar, &QPushButton::clicked, this, &QWidget::close);
  connect(cmdNotariosPublicos, &QPushButton::clicked, this, [this] {
    // show() returns at once, so the window has to live on the heap and delete itself when closed;
    // a local object would vanish at the end of this handler.
    auto* notario = new frmDatosNotario(sesion_, this);
    notario->setAttribute(Qt::WA_DeleteOnClose);
    notario->show();
  });
  auto* botones = new QHBoxLayout;
  botones->addWidget(new QLabel("Ingresa la Información Correspondiente de tu Empresa."));
  botones->addWidget(new QLabel("* Campos Obligatorios"));
  botones->addStretch();
  botones->addWidget(cmdNotariosPublicos);
  botones->addWidget(CmdGuardar);
  botones->addWidget(CmdCancelar);
  // The tabs scroll where the main window's area is short; the buttons stay in view.
  auto* desplazable = new CuerpoDesplazable(this, "desplazableContribuyente");
  auto* cuerpo = new QVBoxLayout(desplazable->widget());
  cuerpo->setContentsMargins(0, 0, 0, 0);
  // Moves the tab widget into the scrolling body. It is still a descendant of this window, so C()
  // keeps finding its controls.
  cuerpo->addWidget(tab);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(desplazable, 1);
  todo->addLayout(botones);
}

// Searches all descendants by object name and gives null when none matches; callers that take
// names from outside the form's own tables have to test for that.
QWidget* frmEmpresasuc::C(const QString& nombre) const { return findChild<QWidget*>(nombre); }

// Dereferences the control without a test, so the name must be one that exists.
QString frmEmpresasuc::Texto(const QString& nombre) const { return TextoDeControl(*C(nombre)); }

// Writes a text in whatever way the control's kind needs. Check boxes, labels and a null control
// match none of the branches and are left alone.
void frmEmpresasuc::FijaTexto(const QString& nombre, const QString& texto) {
  QWidget* w = C(nombre);
  if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(texto);
  else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(texto);
  else if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // An editable combo shows any text, listed or not. A fixed list such as cboPlazo only moves to
    // an item it has; an unknown text leaves its current selection.
    const int i = cb->findText(texto);
    if (cb->isEditable()) cb->setEditText(texto);
    else if (i >= 0) cb->setCurrentIndex(i);
  }
}

// Brings the controls an option governs in line with its tick. It reads the check box rather than
// taking the state as a parameter, so the tick must be set before the call.
void frmEmpresasuc::AplicaOpcion(const QString& opcion) {
  const bool activa = opciones_.value(opcion)->isChecked();
  for (const QString& nombre : Gobernados().value(opcion)) {
    QWidget* w = C(nombre);
    // A governed name without a control is passed over.
    if (!w) continue;
    w->setEnabled(activa);
    // Enabling a control also gives it the valid colour, which takes away a warning left by a
    // failed save. The promissory note controls keep the colour they have.
    if (activa && opcion != QLatin1String("chckPagare")) ColoreaControl(*w, kColorValido);
  }
  if (opcion == QLatin1String("chckip") && !activa) FijaTexto("txtPuerto", {});
}

// Fills the server, port and security options for a listed provider. A text typed into the combo
// that matches no row changes nothing.
void frmEmpresasuc::Proveedor(const QString& proveedor) {
  for (const auto& p : kProveedores) {
    if (proveedor != QLatin1String(p.proveedor)) continue;
    // "Gmail" takes the host from the setting SmtpGmail, port 465, and ticks both options. "Otro"
    // has no setting name, so the server box is emptied, the port becomes 25 and both options are
    // unticked.
    FijaTexto("txtServer", *p.ajusteServidor ? sesion_.instalacion->Valor(QString::fromLatin1(p.ajusteServidor)) : QString());
    FijaTexto("txtPuerto", QString::fromLatin1(p.puerto));
    opciones_.value("chckAutenticacion")->setChecked(p.autenticacion);
    // Needed because setChecked() does not send clicked. With "Prodigy Telmex" the user and
    // password boxes and ChkSSL become enabled and ChkSSL is then left unticked; with "Otro" all
    // of them are disabled.
    AplicaOpcion("chckAutenticacion");
    opciones_.value("ChkSSL")->setChecked(p.ssl);
    return;
  }
}

// Fills the window in an order that matters: texts first, then the ticks derived from them, then
// the enabling that depends on the ticks, and last the image warnings, which need both the texts
// and the paths.
void frmEmpresasuc::Carga() {
  const EntradaEmpresa e = LeeEntradaEmpresa(sesion_);
  opcion = e.opcion;
  // The branch list shows from the start, not only once the window is
  // activated again.
  VisualizarGridSucursales();
  // With no company row there is nothing to fill in. The options are still unticked from
  // construction, so applying them disables the controls they govern.
  if (opcion == 1) {
    for (const auto& o : Gobernados().keys()) AplicaOpcion(o);
    return;
  }
  // A text whose name has no control here is skipped.
  for (auto it = e.textos.begin(); it != e.textos.end(); ++it)
    if (C(it.key())) FijaTexto(it.key(), it.value());
  // An option with no entry is read as false and so unticked.
  for (auto it = opciones_.begin(); it != opciones_.end(); ++it) it.value()->setChecked(e.opciones.value(it.key()));
  sRutaLogotipo = e.sRutaLogotipo;
  sRutaPromociones = e.sRutaPromociones;
  sRutaCupones = e.sRutaCupones;
  // An image or legend that is stored ticks its option.
  const std::pair<const char*, const char*> conTexto[] = {{"Chcklogo", "txtlogo"}, {"chckPromociones", "txtPromociones"},
                                                          {"chckCupones", "txtCupones"}, {"chckServicio", "txtServicio"},
                                                          {"chckGarantia", "txtGarantia"}};
  // Replaces the tick set just above for these five options: it follows whether the box has text.
  // It must therefore run after the texts are in place and before the options are applied.
  for (const auto& [o, caja] : conTexto) opciones_.value(o)->setChecked(!Texto(caja).isEmpty());
  for (const auto& o : Gobernados().keys()) AplicaOpcion(o);
  // The loop ends on chckip, which enables ChkSSL whenever mail is on. With chckip ticked and
  // chckAutenticacion unticked, ChkSSL would stay enabled without this line; after it, both
  // options must be ticked.
  if (!opciones_.value("chckAutenticacion")->isChecked()) C("ChkSSL")->setEnabled(false);
  // The warning tests the full path, not the box, which may hold just a file name. An empty box
  // shows no warning, since no image was asked for.
  for (const auto& img : kImagenes)
    C(img.aviso)->setVisible(!Texto(img.caja).isEmpty() && !QFileInfo(this->*img.ruta).isFile());
}

// Only adds the refill; the event still goes on to QWidget, which does the normal handling.
bool frmEmpresasuc::event(QEvent* evento) {
  // Filled when shown as well: inside the main window's area a form is not
  // activated while the main window already is.
  if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) VisualizarGridSucursales();
  return QWidget::event(evento);
}

// Reads the branches from the database on each call, so the grid shows changes made in the editor
// or by a deletion.
void frmEmpresasuc::VisualizarGridSucursales() {
  LlenaRejilla(*DataGridSucursales, ListaSucursales(sesion_));
}

void frmEmpresasuc::AbreSucursal(const QString& modo) {
  const bool nueva = modo == QLatin1String("NUEVO");
  // Permission is tested before anything else, so a user without it gets the refusal even when the
  // grid is empty.
  if (!PermiteOMuestraNegativa(sesion_, nueva ? "p_agregar_sucursales" : "p_modificar_sucursales")) return;
  if (!nueva && DataGridSucursales->rowCount() == 0) {
    sesion_.mensajes->Muestra("No existen Registros que Modificar", "Actualización de Registros de Sucursales",
                              Icono::Exclamacion);
    return;
  }
  // A local object is enough because exec() returns only when the dialog is finished. The mode and
  // key are set before Carga(), which reads them to decide what to load.
  frmDatosSucursales editor(sesion_, this);
  editor.opcion = modo;
  // Column 0 of the grid holds the branch key that the editor loads and saves by.
  if (!nueva) editor.IDSUCURSAL = DataGridSucursales->item(DataGridSucursales->currentRow(), 0)->text();
  editor.Carga();
  editor.exec();
  // Runs however the editor ended, because several branches may have been added before the user
  // left it.
  VisualizarGridSucursales();
}

// Passes three gates before deleting: the permission, a selected row and the user's confirmation.
// Failing one of them leaves the branch and the grid as they are.
void frmEmpresasuc::EliminaSucursal_Click() {
  if (!PermiteOMuestraNegativa(sesion_, "p_eliminar_sucursales")) return;
  const int fila = DataGridSucursales->currentRow();
  // currentRow() is -1 when no cell is current, which would leave no item to read the key from.
  if (DataGridSucursales->rowCount() == 0 || fila < 0) {
    sesion_.mensajes->Muestra("No existen registros que eliminar", "Eliminando Registros de Sucursales", Icono::Exclamacion);
    return;
  }
  // Kept as a copy, since the question, the deletion and its refresh all come after the cell is
  // read.
  const QString clave = DataGridSucursales->item(fila, 0)->text();
  if (!sesion_.mensajes->Pregunta("¿Está seguro de Eliminar la Sucursal: -- " + clave + " --", kTituloAplicacion,
                                  Icono::Critico))
    return;
  EliminaSucursal(sesion_, clave);
  VisualizarGridSucursales();
}

// The box shows just the file name while the member keeps the whole path: "/img/logo.png" puts
// "logo.png" in the box and "/img/logo.png" in sRutaLogotipo. The index is not checked and must be
// 0 to 2.
void frmEmpresasuc::EligeImagen(int imagen, const QString& ruta) {
  FijaTexto(kImagenes[imagen].caja, QFileInfo(ruta).fileName());
  this->*kImagenes[imagen].ruta = ruta;
}

// Collects the window into one EntradaEmpresa and saves it. The window closes on success; on
// failure it stays open with the box at fault marked.
void frmEmpresasuc::cmdGuardar_Click() {
  // A text no database stores is named by its box's caption before the save.
  if (AvisaCampoNoGuardable(*sesion_.mensajes, *this)) return;
  EntradaEmpresa e;
  // Tells the save whether the company row already existed when the form was loaded.
  e.opcion = opcion;
  // Takes only fields that have a control in this form. Check boxes are left out because the next
  // loop stores them as booleans.
  for (const auto& c : CamposEmpresa())
    if (*c.control && C(c.control) && !opciones_.contains(c.control)) e.textos.insert(c.control, Texto(c.control));
  for (auto it = opciones_.begin(); it != opciones_.end(); ++it) e.opciones.insert(it.key(), it.value()->isChecked());
  // The full paths go along separately, because the image boxes may hold only file names.
  e.sRutaLogotipo = sRutaLogotipo;
  e.sRutaPromociones = sRutaPromociones;
  e.sRutaCupones = sRutaCupones;
  const ResultadoCaptura r = GuardaEmpresa(sesion_, e);
  // Shows the texts as they stand in e after the save, before the result is looked at, so a failed
  // save displays them too.
  for (auto it = e.textos.begin(); it != e.textos.end(); ++it) FijaTexto(it.key(), it.value());
  if (r.ok) {
    close();
    return;
  }
  // If the result names no control of this form, the window simply stays open.
  if (QWidget* caja = C(r.control)) {
    ColoreaControl(*caja, kColorAviso);
    caja->setFocus();
  }
}
