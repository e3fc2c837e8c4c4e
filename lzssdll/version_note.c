/* The library's version record, kept in a section of its own so that
 * `readelf -p .lzss.version LZSS.DLL` shows it: the string fields, the fixed
 * file and product versions, and the language (U.S. English) and code page
 * (1252) the strings are written in. */
__attribute__((used, section(".lzss.version")))
static const char version_record[] =
    "FileVersion=1.0\0"
    "FileDescription=Vorn's fast LZSS CODEC\0"
    "InternalName=LZSS_CODEC\0"
    "OriginalFilename=LZSS.DLL\0"
    "ProductName=LZSS CODEC\0"
    "ProductVersion=1.2.1.15\0"
    "CompanyName=Tessel developers\0"
    "LegalCopyright=Tessel developers\0"
    "LegalTrademarks=\0"
    "FixedFileVersion=1.2.1.15\0"
    "FixedProductVersion=1.2.1.15\0"
    "Translation=0x0409 0x04E4\0";
