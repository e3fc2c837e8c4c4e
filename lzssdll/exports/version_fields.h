/* The fields of the library's version record, for the version note of the
 * Linux build (version_note.c) and the version resource of the Windows
 * build (LZSS.rc). Plain #defines, so that the resource compiler reads
 * them too. */
#ifndef LZSS_VERSION_FIELDS_H
#define LZSS_VERSION_FIELDS_H

#define LZSS_FILE_VERSION_TEXT "1.0"
#define LZSS_FILE_DESCRIPTION "Vorn's fast LZSS CODEC"
#define LZSS_INTERNAL_NAME "LZSS_CODEC"
#define LZSS_ORIGINAL_FILENAME "LZSS.DLL"
#define LZSS_PRODUCT_NAME "LZSS CODEC"
#define LZSS_PRODUCT_VERSION_TEXT LZSS_FIXED_VERSION_TEXT
#define LZSS_COMPANY_NAME "Tessel developers"
#define LZSS_LEGAL_COPYRIGHT "Tessel developers"
#define LZSS_LEGAL_TRADEMARKS ""
/* The fixed file and product version, 1.2.1.15, as four numbers and as text. */
#define LZSS_FIXED_VERSION 1, 2, 1, 15
#define LZSS_FIXED_VERSION_TEXT "1.2.1.15"
/* U.S. English, code page 1252. */
#define LZSS_LANGUAGE 0x0409
#define LZSS_CODE_PAGE 0x04E4
#define LZSS_TRANSLATION_TEXT "0x0409 0x04E4"

#endif
