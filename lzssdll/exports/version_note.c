/* The library's version record, kept in a section of its own so that
 * `readelf -p .lzss.version LZSS.DLL` shows it: the string fields, the fixed
 * file and product versions, and the language (U.S. English) and code page
 * (1252) the strings are written in. */
#include "exports/version_fields.h"

__attribute__((used, section(".lzss.version")))
static const char version_record[] =
    "FileVersion=" LZSS_FILE_VERSION_TEXT "\0"
    "FileDescription=" LZSS_FILE_DESCRIPTION "\0"
    "InternalName=" LZSS_INTERNAL_NAME "\0"
    "OriginalFilename=" LZSS_ORIGINAL_FILENAME "\0"
    "ProductName=" LZSS_PRODUCT_NAME "\0"
    "ProductVersion=" LZSS_PRODUCT_VERSION_TEXT "\0"
    "CompanyName=" LZSS_COMPANY_NAME "\0"
    "LegalCopyright=" LZSS_LEGAL_COPYRIGHT "\0"
    "LegalTrademarks=" LZSS_LEGAL_TRADEMARKS "\0"
    "FixedFileVersion=" LZSS_FIXED_VERSION_TEXT "\0"
    "FixedProductVersion=" LZSS_FIXED_VERSION_TEXT "\0"
    "Translation=" LZSS_TRANSLATION_TEXT "\0";
