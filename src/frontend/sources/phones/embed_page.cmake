# Writes IN as a C++ array of bytes in OUT (sources::phones::kPageHtml), so the page needs no file at run time.
file(READ ${IN} bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
file(WRITE ${OUT} "// Made from page.html by embed_page.cmake.\n#include <cstddef>\n#include <string_view>\n\nnamespace sources::phones {\nnamespace {\nconst unsigned char kBytes[] = {\n${body}\n};\n}  // namespace\nextern const std::string_view kPageHtml;\nconst std::string_view kPageHtml(reinterpret_cast<const char*>(kBytes), ${size});\n}  // namespace sources::phones\n")
