/*
 * Tests ShaderFile::parse, which reads a four-line text: a kq_shader 1 header, a stage line, a
 * program line and a registers line. It throws kq::Exception unless the stage matches the one the
 * caller expects. Extra spacing, CRLF endings, trailing blank lines and a missing final newline
 * are accepted, and anything else out of shape is refused.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kq/Exception.h"
#include "kq/graphics/ShaderFile.h"

using kq::graphics::ShaderFile;

namespace {

// Wraps text in a stream so each case is one expression; stage is the stage the caller expects,
// not one read from the text.
ShaderFile parse(const std::string& text, kq::graphics::ShaderStage stage)
{
    std::istringstream stream(text);
    return ShaderFile::parse(stream, stage);
}

} // namespace

TEST(ShaderFile, ReadsTheFourLines)
{
    const ShaderFile vertex = parse("kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 8\n",
                                    kq::graphics::shs_vertex);
    EXPECT_EQ(vertex.m_stage, kq::graphics::shs_vertex);
    EXPECT_EQ(vertex.m_program, "transform_2d");
    EXPECT_EQ(vertex.m_registers, 8u);

    // Blanks, CRLF line ends and trailing blank lines are fine.
    const ShaderFile pixel =
        parse("kq_shader  1\r\n\tstage pixel \r\nprogram Textured_Color2\r\nregisters 256\r\n\r\n  \n",
              kq::graphics::shs_pixel);
    EXPECT_EQ(pixel.m_stage, kq::graphics::shs_pixel);
    EXPECT_EQ(pixel.m_program, "Textured_Color2");
    EXPECT_EQ(pixel.m_registers, 256u);

    // A missing newline after the last line still parses, and 0 is an accepted register count.
    EXPECT_EQ(parse("kq_shader 1\nstage pixel\nprogram p\nregisters 0", kq::graphics::shs_pixel).m_registers, 0u);
}

TEST(ShaderFile, MalformedFilesThrow)
{
    const std::string head = "kq_shader 1\nstage pixel\n";
    // Each case breaks one rule: keyword case and line order are fixed, no blank line may come
    // between the lines, the program is a single name with no dots or slashes and is too long at
    // 65 characters, and registers is a decimal number from 0 to 256 with nothing after it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other magic", "shader 1\nstage pixel\nprogram p\nregisters 1\n"},
        {"version 2", "kq_shader 2\nstage pixel\nprogram p\nregisters 1\n"},
        {"no version", "kq_shader\nstage pixel\nprogram p\nregisters 1\n"},
        {"unknown stage", "kq_shader 1\nstage geometry\nprogram p\nregisters 1\n"},
        {"stage of the other kind", "kq_shader 1\nstage vertex\nprogram p\nregisters 1\n"},
        {"upper-case keyword", "kq_shader 1\nStage pixel\nprogram p\nregisters 1\n"},
        {"lines swapped", "kq_shader 1\nprogram p\nstage pixel\nregisters 1\n"},
        {"blank line inside", "kq_shader 1\n\nstage pixel\nprogram p\nregisters 1\n"},
        {"no program", head + "registers 1\n"},
        {"empty program", head + "program\nregisters 1\n"},
        {"program with a path", head + "program ../lib/evil\nregisters 1\n"},
        {"program with a dot", head + "program a.so\nregisters 1\n"},
        {"two program names", head + "program a b\nregisters 1\n"},
        {"program name too long", head + "program " + std::string(65, 'a') + "\nregisters 1\n"},
        {"no registers", head + "program p\n"},
        {"negative registers", head + "program p\nregisters -1\n"},
        {"registers in hex", head + "program p\nregisters 0x10\n"},
        {"too many registers", head + "program p\nregisters 257\n"},
        {"far too many registers", head + "program p\nregisters 99999999999999999999\n"},
        {"text after", head + "program p\nregisters 1\nextra line\n"},
        {"nul byte", head + std::string("program p\0q\nregisters 1\n", 24)},
        {"huge file", head + "program p\nregisters 1\n" + std::string(5000, '\n')},
    };
    // The nul case builds its string with an explicit length of 24 so the embedded zero byte
    // survives, and the huge case adds 5000 blank lines, which are refused even though a few
    // trailing blank lines are accepted.
    for (const auto& [label, text] : cases) {
        // Every case is parsed as a pixel shader, so a vertex stage line fails because it does not
        // match.
        EXPECT_THROW(parse(text, kq::graphics::shs_pixel), kq::Exception) << label;
    }
}
