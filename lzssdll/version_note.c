/* The library's version record, kept in a section of its own so that
 * `readelf -p .lzss.version LZSS.DLL` shows it. */
__attribute__((used, section(".lzss.version")))
static const char version_record[] =
    "FileVersion=1.0\0"
    "FileDescription=Vorn's fast LZSS CODEC\0"
    "InternalName=LZSS_CODEC\0"
    "OriginalFilename=LZSS.DLL\0"
    "ProductName=LZSS CODEC\0"
    "ProductVersion=1.2.1.15\0"
    "CompanyName=Tessel developers\0";
