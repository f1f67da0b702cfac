/*
 * Maps the game's face names to font files. A fixed table of DejaVu files is tried first,
 * case-insensitively, and used when the file is on disk. Otherwise fontconfig is queried, under a
 * mutex, for the table's family or the name as given. The result carries the path, the face index
 * within the file and whether italic must be synthesised.
 */
#include "kq/base_game_pc/FontFileTable.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace kq::base_game_pc {

namespace {

// Table file names are appended to this folder.
const char* const dejavu_folder = "/usr/share/fonts/truetype/dejavu/";

// face is the lower-case key; family is what fontconfig is asked for when the table file is
// missing.
struct TableEntry
{
    const char* face;
    const char* family;
    const char* regular;
    const char* bold;
};

// Debian's fonts-dejavu-core holds exactly these six files; italics are slanted.
const TableEntry table[] = {
    {"arial", "DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"courier", "DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
    {"book antiqua", "DejaVu Serif", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"},
    {"impact", "DejaVu Sans", "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
};

// Passing unsigned char to tolower keeps negative char values out of its range.
std::string lower(const std::string& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

// Linear search, so "Arial" and "ARIAL" both find the "arial" entry.
const TableEntry* table_entry(const std::string& face)
{
    const std::string key = lower(face);
    for (const TableEntry& entry : table) {
        if (key == entry.face) {
            return &entry;
        }
    }
    return nullptr;
}

bool is_file(const std::string& path)
{
    // A missing path or a directory is not a file.
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

FontFile match_with_fontconfig(const std::string& family, bool bold, bool italic)
{
    // Fontconfig's default configuration is built once; one query at a time.
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    FontFile result;
    // A failed allocation returns an empty path.
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return result;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only scalable fonts are asked for, since they are rendered at a pixel size.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The substitutions fill the pattern's unset values before matching, as FcFontMatch expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        // A match without a file leaves the path empty.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            result.path = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
                result.index = index;
            }
            // A match without a slant counts as upright, so an italic request then gets a
            // synthetic slant; an italic or oblique match gets none.
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            result.synthetic_italic = italic && slant == FC_SLANT_ROMAN;
        }
        // Both patterns are destroyed on every path once the first was created.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

} // namespace

std::string table_font_file(const std::string& face, bool bold)
{
    const TableEntry* entry = table_entry(face);
    if (entry == nullptr) {
        return std::string();
    }
    // For example, "Courier" with bold gives the folder followed by DejaVuSansMono-Bold.ttf.
    return std::string(dejavu_folder) + (bold ? entry->bold : entry->regular);
}

FontFile resolve_font_file(const std::string& face, bool bold, bool italic)
{
    if (const TableEntry* entry = table_entry(face)) {
        FontFile file;
        file.path = table_font_file(face, bold);
        // The table's files are all upright, so a requested italic is always slanted when drawing.
        file.synthetic_italic = italic;
        if (is_file(file.path)) {
            return file;
        }
        // When the table's file is missing, fontconfig's match decides the synthetic italic.
        return match_with_fontconfig(entry->family, bold, italic);
    }
    // Names outside the table go to fontconfig unchanged.
    return match_with_fontconfig(face, bold, italic);
}

} // namespace kq::base_game_pc
