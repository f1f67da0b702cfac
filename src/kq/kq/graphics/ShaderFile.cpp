/*
 * Parses the four-line shader description. It reads at most max_file_size + 1 bytes, splits them
 * into lines, then checks the keyword lines in order with value_of and accepts only blank lines
 * after them. Every error goes through malformed with a 1-based line number, or 0 when the file is
 * too long.
 */
#include "kq/graphics/ShaderFile.h"

#include <vector>

#include "kq/Exception.h"

namespace kq::graphics {

namespace {

[[noreturn]] void malformed(size_t line, const std::string& reason)
{
    KQ_THROW_UNREACHABLE("malformed shader file, line " + std::to_string(line) + ": " + reason);
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits on spaces and tabs only, so runs of blanks give no empty words: " stage\t pixel " gives
// "stage" and "pixel".
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && !is_blank(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The value of "keyword value" on the given line.
std::string value_of(const std::vector<std::string>& lines, size_t index, const char* keyword)
{
    // The 1-based line number used in messages; an index past the last line reports the keyword as
    // missing.
    const size_t line = index + 1;
    if (index >= lines.size()) {
        malformed(line, std::string("\"") + keyword + "\" missing");
    }
    const std::vector<std::string> words = words_of(lines[index]);
    if (words.empty() || words[0] != keyword) {
        malformed(line, std::string("\"") + keyword + "\" expected");
    }
    if (words.size() != 2) {
        malformed(line, std::string("\"") + keyword + "\" takes one value");
    }
    return words[1];
}

bool is_name_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

ShaderFile ShaderFile::parse(std::istream& stream, ShaderStage expected_stage)
{
    // One byte more than allowed is requested so that an over-long file shows: gcount 4097 means
    // longer than 4096 bytes, while a short stream just gives shorter text.
    std::string text(max_file_size + 1, '\0');
    stream.read(&text[0], std::streamsize(text.size()));
    text.resize(size_t(stream.gcount()));
    if (text.size() > max_file_size) {
        malformed(0, "longer than " + std::to_string(max_file_size) + " bytes");
    }

    std::vector<std::string> lines;
    size_t start = 0;
    // The `<=` makes a trailing newline yield a final empty line, and empty text yields one empty
    // line, which value_of then reports as "kq_shader" expected.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Strips the carriage return of "\r\n" endings so it is not read as part of the last word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }

    ShaderFile file;
    if (value_of(lines, 0, "kq_shader") != "1") {
        malformed(1, "unknown version");
    }

    const std::string stage = value_of(lines, 1, "stage");
    if (stage == "vertex") {
        file.m_stage = shs_vertex;
    } else if (stage == "pixel") {
        file.m_stage = shs_pixel;
    } else {
        malformed(2, "unknown stage \"" + stage + "\"");
    }
    if (file.m_stage != expected_stage) {
        malformed(2, "a " + stage + " shader where a " + (expected_stage == shs_vertex ? "vertex" : "pixel")
                         + " shader was created");
    }

    file.m_program = value_of(lines, 2, "program");
    if (file.m_program.size() > max_program_length) {
        malformed(3, "program name too long");
    }
    for (const char c : file.m_program) {
        if (!is_name_character(c)) {
            malformed(3, "program name with a character other than letters, digits and '_'");
        }
    }

    const std::string registers = value_of(lines, 3, "registers");
    // Values longer than three digits are refused before the digits are summed, so the count
    // cannot overflow. "999" passes this check and is then refused by the comparison with
    // max_registers (256).
    if (registers.size() > 3) {
        malformed(4, "more than " + std::to_string(max_registers) + " registers");
    }
    uint32_t count = 0;
    for (const char c : registers) {
        if (c < '0' || c > '9') {
            malformed(4, "register count is not a decimal number");
        }
        count = count * 10 + uint32_t(c - '0');
    }
    if (count > max_registers) {
        malformed(4, "more than " + std::to_string(max_registers) + " registers");
    }
    file.m_registers = count;

    // Lines from the fifth on may hold only blanks; any word there is refused with its 1-based
    // line number.
    for (size_t i = 4; i < lines.size(); ++i) {
        if (!words_of(lines[i]).empty()) {
            malformed(i + 1, "text after the register count");
        }
    }
    return file;
}

} // namespace kq::graphics
