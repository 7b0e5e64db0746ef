// Company record, branches, users, series certificates, approvals and the two
// small catalogs of withholding documents.
#include "schema/Tablas.h"

namespace {

// The audit columns as most tables declare them.
void Auditoria(DefTabla& t, const char* que = "char(1)", const char* quien = "varchar(15)", const char* donde = "varchar(20)") {
  t.columnas.push_back(Col("QUE", que));
  t.columnas.push_back(Col("QUIEN", quien));
  t.columnas.push_back(Col("CUANDO", "datetime"));
  t.columnas.push_back(Col("DONDE", donde));
}

DefTabla Varsis() {
  DefTabla t{QStringLiteral("VARSIS"),
             {Col("EMPRESA", "varchar(150)"), Col("CONTRIBUYENTE", "varchar(150)"), Col("DIRECCION", "varchar(150)"),
              Col("COLONIA", "varchar(150)"), Col("CIUDAD", "varchar(100)"), Col("DELEGACION", "varchar(150)"),
              Col("ESTADO", "varchar(100)"), Col("PAIS", "varchar(150)"), Col("CP", "varchar(10)"),
              Col("LADA", "varchar(10)"), Col("TELEFONO", "varchar(15)"), Col("TELEFONO2", "varchar(15)"),
              Col("FAX", "varchar(15)"), Col("RFC", "varchar(30)"), Col("LOGOTIPO", "varchar(250)"),
              Col("DOMINIO", "varchar(100)"), Col("REMITENTE", "varchar(100)"), Col("USUARIOCORREO", "varchar(50)"),
              // Secrets are stored encrypted: the columns hold the encrypted text.
              Col("PASSWORDCORREO", "varchar(500)"), Col("PUERTOCORREO", "varchar(10)"),
              Col("USUARIOPAC", "varchar(100)"), Col("PASSWORDPAC", "varchar(500)"), Col("SERVICIO", "bit"),
              Col("PAGARE", "bit"), Col("GARANTIA", "bit"), Col("PROMOCIONES", "bit"), Col("CUPONES", "bit"),
              Col("TSERVICIO", "varchar(2500)"), Col("TGARANTIA", "varchar(2500)"), Col("TPROMOCIONES", "varchar(2500)"),
              Col("TCUPONES", "varchar(2500)"), Col("LIMITEDIA", "int"), Col("LIMITEDIAFOLIO", "int"),
              Col("MENSAJEFOLIO", "varchar(200)"), Col("LIMITEDIAARCHIVO", "int"), Col("MENSAJECERTIFICADO", "varchar(200)"),
              Col("REQUIEREAUTENTICACION", "bit"), Col("PINTERES", "money"), Col("PPLAZO", "varchar(50)"),
              Col("DESGLOCE", "int")}};
  Auditoria(t);
  for (auto c : {Col("SSL", "bit"), Col("PROVEEDORCORREO", "varchar(500)"), Col("ASUNTOCORREO", "varchar(3000)"),
                 Col("MENSAJECORREO", "varchar(8000)"), Col("CURP", "varchar(20)"), Col("REFERENCIA", "varchar(50)"),
                 Col("Denominacion", "varchar(300)"), Col("FacAtrAdquirente", "varchar(10)")})
    t.columnas.push_back(c);
  return t;
}

DefTabla Sucursales() {
  DefTabla t{QStringLiteral("SUCURSALES"),
             {ColNoNula("SUCURSAL", "varchar(10)"), Col("DESCRIPCION", "varchar(250)"), Col("DIRECCION", "varchar(250)"),
              Col("COLONIA", "varchar(100)"), Col("CIUDAD", "varchar(100)"), Col("DELEGACION", "varchar(100)"),
              Col("ESTADO", "varchar(100)"), Col("PAIS", "varchar(25)"), Col("CP", "varchar(10)"), Col("LADA", "varchar(10)"),
              Col("TELEFONO", "varchar(15)"), Col("TELEFONO2", "varchar(15)"), Col("FAX", "varchar(15)"),
              Col("SERIEFACTURA", "varchar(10)"), Col("SERIENOTACREDITO", "varchar(10)"), Col("SERIENOTACARGO", "varchar(10)"),
              Col("SERIENOTADESCUENTO", "varchar(10)"), Col("SERIETRASLADO", "varchar(10)"), Col("IVA", "int"),
              Col("RETIVA", "int"), Col("RETISR", "int")},
             {QStringLiteral("SUCURSAL")}};
  Auditoria(t);
  for (auto c : {Col("REGIMEN", "varchar(100)"), Col("SERIERET", "varchar(10)"), Col("SERIEPAGO", "varchar(10)")})
    t.columnas.push_back(c);
  return t;
}

// The permission flags of the users table, in column order.
const char* const kBanderas[] = {
    "p_agregar_contribuyente", "p_modificar_contribuyente", "p_eliminar_contribuyente", "p_visualizar_contribuyente",
    "p_agregar_sucursales", "p_modificar_sucursales", "p_eliminar_sucursales", "p_visualizar_sucursales",
    "p_agregar_series", "p_modificar_series", "p_eliminar_series", "p_visualizar_series",
    "p_generar_documentos", "p_visualizar_documentos", "p_regenerar_documentos",
    "p_agregar_clientes", "p_modificar_clientes", "p_eliminar_clientes", "p_visualizar_clientes",
    "p_agregar_articulos", "p_modificar_articulos", "p_eliminar_articulos", "p_visualizar_articulos",
    "p_agregar_usuarios", "p_modificar_usuarios", "p_eliminar_usuarios", "p_visualizar_usuarios",
    "p_visualizarpdf_documentos", "p_duplicadoxml_documentos", "p_enviar_documentos", "p_cancelar_documentos",
    "p_statussat_documentos", "p_importar_documentos", "p_importar_catalogos", "p_respaldo_info", "p_reportes"};

DefTabla Usuarios() {
  // The password column holds the salted hash ("pbkdf2$iter$salt$hash").
  // LOGINCLAVE holds the login under the rule of logins (ClaveLogin), filled by
  // the program: its unique key keeps two workstations from adding one login
  // at once. Case folding may triple a letter, hence its width.
  DefTabla t{QStringLiteral("USUARIOS"),
             {ColIdentidad("id"), ColNoNula("login", "varchar(20)"), ColNoNula("password", "varchar(200)"),
              Col("nombre", "varchar(200)"), ColNoNula("sucursal", "int", "1"), ColNoNula("Activado", "int", "0"),
              ColNoNula("p_todo", "int", "0")},
             {},
             {{QStringLiteral("LOGINCLAVE")}}};
  for (const char* b : kBanderas) t.columnas.push_back(ColNoNula(b, "int", "0"));
  t.columnas.push_back(Col("LOGINCLAVE", "varchar(60)"));
  return t;
}

DefTabla Clafiel() {
  return DefTabla{QStringLiteral("CLAFIEL"),
                  {Col("archivo", "varchar(100)"), Col("archivocer", "varchar(100)"),
                   // The key password, encrypted.
                   Col("clave", "varchar(500)"), Col("ruta", "varchar(200)"), Col("serie", "varchar(10)"),
                   Col("servidor", "varchar(200)"), Col("TIPO_DOCUMENTO", "varchar(20)"), Col("SUCURSAL", "varchar(20)"),
                   Col("CERTIFICADO", "varchar(20)")}};
}

DefTabla Aprobacion() {
  return DefTabla{QStringLiteral("APROBACION"),
                  {ColNoNula("SERIE", "varchar(10)"), ColNoNula("ANIOAPROB", "int"), ColNoNula("NOAPROB", "varchar(50)"),
                   Col("SELLO", "varchar(500)"), Col("CERTIFICADO", "varchar(150)"), Col("ARCHCERTIFCADO", "varchar(300)"),
                   Col("CONTRAS", "varchar(500)"), Col("FECHA", "datetime"), Col("INICIAL", "int"), Col("FINAL", "int"),
                   Col("ACTIVO", "bit"), Col("FOLIOS", "int"), Col("FOLIOSGENERADOS", "int"), Col("QUIEN", "varchar(20)"),
                   Col("DONDE", "varchar(15)"), Col("CUANDO", "datetime")},
                  {QStringLiteral("SERIE"), QStringLiteral("ANIOAPROB"), QStringLiteral("NOAPROB")}};
}

DefTabla CatalogoRetenciones(const char* nombre) {
  return DefTabla{QString::fromUtf8(nombre), {ColIdentidad("ID"), Col("CLAVE", "varchar(25)"), Col("DESCRIPCION", "varchar(1500)")}};
}

}  // namespace

const QStringList& BanderasPermiso() {
  static const QStringList r = [] {
    QStringList l;
    for (const char* b : kBanderas) l << QString::fromUtf8(b);
    return l;
  }();
  return r;
}

std::vector<DefTabla> TablasBase() {
  return {
      Varsis(),
      DefTabla{QStringLiteral("REGISTROADDENDA"),
               {Col("TIPO", "int"), Col("EMPRESA", "varchar(150)"), Col("PARTIDA", "int"), Col("NOMBREADDENDA", "varchar(150)"),
                Col("NOMBRESECCION", "varchar(50)"), Col("NOMBRECOLUMNA", "varchar(50)"), Col("GRUPO", "int"),
                Col("DATO", "varchar(150)")}},
      DefTabla{QStringLiteral("OPCIONESENTREGA"), {Col("TIENDA", "int"), Col("NUMERO", "int"), Col("NOMBRE", "varchar(250)")}},
      Aprobacion(),
      Sucursales(),
      Clafiel(),
      Usuarios(),
      CatalogoRetenciones("CAT_PAISES"),
      CatalogoRetenciones("CAT_TIPOCONTRIBUYENTE"),
  };
}
