// psf_to_table: turns an 8x16 Linux console font (PSF version 1, plain or gzipped, as in
// Debian's console-data) into the table of code page 437 glyphs that platform/drawing/console_font.h
// includes; with --code-order, an 8x8 or 8x16 font into the table of its own 256 glyphs in code
// order (the default graphics font's).
//
//   psf_to_table [--code-order] INPUT.psf[.gz] OUTPUT.inc
//
// Each code's glyph is the one that the font's Unicode table gives for the code's character, so
// the result is code page 437 whatever order the font keeps its glyphs in. A font without a
// Unicode table, of another size, or lacking a character is rejected rather than turned into a
// table with holes. Fonts in code order need no Unicode table; they keep the code page they were
// drawn for.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/hosting/output_file.h"

namespace {

// PSF version 1 glyphs are 8 pixels wide, one byte a row.
constexpr std::size_t console_glyph_height = 16;
constexpr std::size_t code_order_heights[] = {8, 16};
constexpr std::uint8_t psf1_magic[] = {0x36, 0x04};
constexpr std::uint8_t psf1_512_glyphs = 0x01;
constexpr std::uint8_t psf1_has_table = 0x02;
constexpr std::uint16_t table_separator = 0xFFFF;
constexpr std::uint16_t table_sequence_start = 0xFFFE;

// The character each code of code page 437 shows. Code 0 shows nothing, like the space.
constexpr std::array<std::uint16_t, 256> cp437_characters = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Font {
    std::size_t height = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;
    std::map<std::uint16_t, std::size_t> glyph_of_character;
};

std::vector<std::uint8_t> read_all(const char* path) {
    gzFile file = gzopen(path, "rb");  // also reads a file that is not compressed
    if (!file) throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> chunk{};
    int got = 0;
    while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    gzclose(file);
    if (got < 0) throw std::runtime_error(std::string("cannot read ") + path);
    return bytes;
}

Font parse_psf1(const std::vector<std::uint8_t>& bytes, bool code_order) {
    if (bytes.size() < 4 || bytes[0] != psf1_magic[0] || bytes[1] != psf1_magic[1]) {
        throw std::runtime_error("not a PSF version 1 font");
    }
    const std::uint8_t mode = bytes[2];
    const std::size_t height = bytes[3];
    if (code_order) {
        if (std::ranges::find(code_order_heights, height) == std::end(code_order_heights)) {
            throw std::runtime_error("the glyphs are not 8 or 16 rows high");
        }
    } else {
        if (height != console_glyph_height) throw std::runtime_error("the glyphs are not 16 rows high");
        if (!(mode & psf1_has_table)) throw std::runtime_error("the font has no Unicode table");
    }
    const std::size_t count = (mode & psf1_512_glyphs) ? 512 : 256;
    const std::size_t table_start = 4 + count * height;
    if (bytes.size() < table_start) throw std::runtime_error("the font is cut short");

    Font font;
    font.height = height;
    font.glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(4 + g * height);
        font.glyphs[g].assign(first, first + static_cast<std::ptrdiff_t>(height));
    }
    if (code_order) return font;
    std::size_t glyph = 0;
    bool in_sequence = false;
    for (std::size_t at = table_start; at + 1 < bytes.size() && glyph < count; at += 2) {
        const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        if (value == table_separator) {
            ++glyph;
            in_sequence = false;
        } else if (value == table_sequence_start) {
            in_sequence = true;  // combining sequences stand for no single character
        } else if (!in_sequence) {
            font.glyph_of_character.emplace(value, glyph);
        }
    }
    return font;
}

// The glyph that shows `code`: the code's own in a font in code order, else its code page 437
// character's.
std::size_t glyph_of_code(const Font& font, std::size_t code, bool code_order) {
    if (code_order) return code;
    const auto found = font.glyph_of_character.find(cp437_characters[code]);
    if (found == font.glyph_of_character.end()) {
        char name[8];
        std::snprintf(name, sizeof name, "U+%04X", cp437_characters[code]);
        throw std::runtime_error(std::string("the font has no glyph for ") + name);
    }
    return found->second;
}

void write_table(const Font& font, bool code_order, const char* source, const char* path) {
    std::ostringstream out;
    out << "// Generated by tools/psf_to_table from " << source << "\n"
        << "// (Debian's console-data; origin and licence in platform/drawing/fonts/README.md).\n"
        << "// " << (code_order ? "The font's own glyphs in code order" : "Code page 437")
        << ", one glyph per code: " << font.height
        << " rows from the top, the leftmost pixel in the top bit.\n";
    for (std::size_t code = 0; code < cp437_characters.size(); ++code) {
        const std::vector<std::uint8_t>& glyph = font.glyphs[glyph_of_code(font, code, code_order)];
        out << "{";
        for (std::size_t row = 0; row < font.height; ++row) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", glyph[row]);
            out << hex << (row + 1 < font.height ? ", " : "");
        }
        char comment[16];
        std::snprintf(comment, sizeof comment, "0x%02zX", code);
        out << "},  // " << comment << "\n";
    }
    // Whole or not at all: a table cut short would still compile into a font with glyphs missing.
    platform::OutputFile file(path, "table");
    file.write(out.str());
    file.finish();
}

}  // namespace

int main(int argc, char** argv) {
    const bool code_order = argc == 4 && std::string(argv[1]) == "--code-order";
    if (argc != 3 && !code_order) {
        std::cerr << "usage: psf_to_table [--code-order] INPUT.psf[.gz] OUTPUT.inc\n";
        return 2;
    }
    const char* input = argv[argc - 2];
    try {
        const Font font = parse_psf1(read_all(input), code_order);
        std::string source = input;
        source = source.substr(source.find_last_of('/') + 1);
        write_table(font, code_order, source.c_str(), argv[argc - 1]);
    } catch (const std::exception& error) {
        std::cerr << "psf_to_table: " << input << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
