/*
 * Writes a picture's 768 attribute bytes as text, either an assembler include or a C header. The
 * save functions derive a label from the file's name with sourceLabel, build the whole text in
 * memory and hand it to writeFileSafely in one call. Both languages share one row writer and
 * differ there only by a RowStyle. The label given to assemblerSource or cHeaderSource goes into
 * the text unchecked, so it must already be a valid name.
 */
#include "forms/SourceCode.h"

#include <algorithm>
#include <cstdio>

#include "model/Picture.h"

namespace {

constexpr int RowBytes = zx::Columns;  // 32 cells a row
constexpr int RowCount = zx::Rows;     // 24 rows

// Words an assembler or a C compiler would not take as a label.
constexpr std::string_view ReservedWords[] = {
    // Z80 registers and conditions
    "a", "b", "c", "d", "e", "h", "l", "i", "r", "af", "bc", "de", "hl", "ix", "iy", "sp",
    "ixh", "ixl", "iyh", "iyl", "nz", "z", "nc", "po", "pe", "p", "m",
    // Z80 instructions
    "adc", "add", "and", "bit", "call", "ccf", "cp", "cpd", "cpdr", "cpi", "cpir", "cpl", "daa", "dec",
    "di", "djnz", "ei", "ex", "exx", "halt", "im", "in", "inc", "ind", "indr", "ini", "inir", "jp", "jr",
    "ld", "ldd", "lddr", "ldi", "ldir", "neg", "nop", "or", "otdr", "otir", "out", "outd", "outi", "pop",
    "push", "res", "ret", "reti", "retn", "rl", "rla", "rlc", "rlca", "rld", "rr", "rra", "rrc", "rrca",
    "rrd", "rst", "sbc", "scf", "set", "sla", "sll", "sra", "srl", "sub", "xor",
    // directives
    "org", "equ", "defb", "defw", "defs", "db", "dw", "ds", "end",
    // pasmo's other directives and its operators, which it will not take as labels
    "defm", "defl", "incbin", "public", "local", "proc", "endp", "irp", "exitm", "else", "endif", "rept",
    "endm", "macro", "include", "high", "low", "not", "mod", "shl", "shr", "eq", "ne", "lt", "le", "gt", "ge",
    "nul", "defined",
};
constexpr std::string_view CKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return",
    "short", "signed", "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void",
    "volatile", "while", "bool", "true", "false", "asm", "include", "define", "macro", "endm", "rept", "endif",
};

// Both lists are searched whichever language is being written, so a file name gives the same label
// in either. The lists hold lower case only, so the word is lowered first and "LD" is caught as
// "ld".
bool reserved(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(), [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; });
    const std::string& lower = word;
    const auto in = [&](const auto& words) { return std::find(std::begin(words), std::end(words), lower) != std::end(words); };
    return in(ReservedWords) || in(CKeywords);
}

// The longest text the two formats in use give, such as 0xFF, takes five of the eight chars with
// its terminator.
std::string hexByte(std::uint8_t value, const char* format) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// How one language writes a row of 32 bytes.
struct RowStyle {
    const char* prefix;
    const char* byteFormat;
    // Concerns the last byte of a row only; the commas between bytes are written in either style.
    bool commaAfterRow;
    // The row number is written between the two comment parts. An assembler comment ends with its
    // line, so its closing part is empty.
    const char* commentOpen;
    const char* commentClose;
};
constexpr RowStyle AssemblerRows = {"        defb ", "$%02X", false, "  ; row ", ""};
constexpr RowStyle CRows = {"    ", "0x%02X", true, " /* row ", " */"};

std::string rows(const Picture& picture, const RowStyle& style) {
    std::string text;
    const std::uint8_t* bytes = picture.attributes();
    for (int row = 0; row < RowCount; ++row) {
        text += style.prefix;
        for (int k = 0; k < RowBytes; ++k) {
            // Cells lie row after row: row 2, column 5 is byte 2 * 32 + 5 = 69.
            text += hexByte(bytes[row * RowBytes + k], style.byteFormat);
            // A defb list must not end in a comma, while the C array needs one between rows. The
            // one it leaves after the last row is legal in an initializer.
            if (k + 1 < RowBytes || style.commaAfterRow) text += ',';
        }
        text += style.commentOpen + std::to_string(row) + style.commentClose + "\n";
    }
    return text;
}

}  // namespace

std::string sourceLabel(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    // Cuts at the first dot, not the last: "night.v2.asm" gives "night", and ".asm" gives an empty
    // base. Without a dot, find returns npos and the whole base stays.
    base = base.substr(0, base.find('.'));
    std::string label;
    for (const char ch : base) {
        // Works byte by byte with plain ASCII ranges, whatever the locale, so a two-byte UTF-8
        // letter becomes two underscores.
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        label += keep ? ch : '_';
    }
    // "2nd.asm" becomes "picture_2nd" and ".asm" becomes "picture_".
    if (label.empty() || label[0] == '_' || (label[0] >= '0' && label[0] <= '9')) label = "picture_" + label;
    // "ld.asm" becomes "ld_". One underscore is enough, since no listed word ends in one.
    if (reserved(label)) label += '_';
    return label;
}

std::string assemblerSource(const Picture& picture, std::string_view label) {
    return "; " + std::string(label) + ": 768 ZX Spectrum attribute bytes, 24 rows of 32, for address 22528 on\n" +
           std::string(label) + ":\n" + rows(picture, AssemblerRows);
}

std::string cHeaderSource(const Picture& picture, std::string_view name) {
    // Only the guard is raised to upper case; the array keeps the label's own case.
    std::string guard = "MURAVA_" + std::string(name) + "_H";
    std::transform(guard.begin(), guard.end(), guard.begin(), [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; });
    return "/* " + std::string(name) + ": 768 ZX Spectrum attribute bytes, 24 rows of 32, for address 22528 on */\n" +
           "#ifndef " + guard + "\n#define " + guard + "\n\n" +
           "static const unsigned char " + std::string(name) + "[768] = {\n" +
           rows(picture, CRows) + "};\n\n#endif\n";
}

namespace {

WriteResult writeText(const std::string& name, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return writeFileSafely(name, {bytes, text.size()});
}

}  // namespace

WriteResult saveAssemblerFile(const SaveSource& source, const std::string& name) {
    return writeText(name, assemblerSource(source.picture, sourceLabel(name)));
}

WriteResult saveCHeaderFile(const SaveSource& source, const std::string& name) {
    return writeText(name, cHeaderSource(source.picture, sourceLabel(name)));
}
