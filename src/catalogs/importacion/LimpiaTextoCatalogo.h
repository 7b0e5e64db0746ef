#pragma once
#include <QString>

// Cell cleaners of the catalog imports.

// Descriptions of the CFDI, payment-chain and notaries' catalogs: trims, drops
// control characters and quote marks, writes accented vowels plainly, collapses
// runs of blanks. Also used by the spreadsheet import of documents.
QString LimpiaTextoCatalogo(const QString& texto);

// Descriptions of the foreign-trade catalogs: as above, but accented capitals
// become small accented vowels, ´ and ’ become one apostrophe and “ ” a plain
// double quote.
QString LimpiaTextoCatalogoCE(const QString& texto);

// Values of the Carta Porte catalog sheets: leading and trailing blanks (U+0020)
// removed, nothing else.
QString LimpiaValorCP(const QString& texto);
