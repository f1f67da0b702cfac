/*
 * Checks that sniff_sound_format picks a format from a stream's leading bytes alone and puts the
 * stream back at its start.
 */
#include <gtest/gtest.h>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system_dx8_pc/SoundStreamFormat.h"

using namespace kq::sound_system_dx8_pc;
using kq::test::generated_sound;

TEST(SoundStreamFormat, SniffsByContent)
{
    // A RIFF header counts only when its form, WAVE or XWMA, is followed by a whole "fmt " tag;
    // bare Ogg magic is not enough, while a whole generated Ogg Vorbis file is.
    const struct
    {
        const char* what;
        std::string bytes;
        SoundStreamFormat expected;
    } cases[] = {
        {"empty", "", ssf_unknown},
        {"RIFF only", "RIFF", ssf_unknown},
        {"RIFF WAVE, nothing after", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), ssf_riff_wave},
        {"RIFF WAVE, whatever follows", std::string("RIFF\0\0\0\0WAVEfmt garbage", 23), ssf_riff_wave},
        {"RIFF xWMA", std::string("RIFF\0\0\0\0XWMAfmt ", 16), ssf_riff_xwma},
        {"RIFF with another form", std::string("RIFF\0\0\0\0WAVEdata", 16), ssf_unknown},
        {"RIFF cut short", std::string("RIFF\0\0\0\0WAVEfm", 14), ssf_unknown},
        {"other magic", std::string("RIFXxxxxWAVEfmt ", 16), ssf_unknown},
        {"Ogg magic alone", "OggS", ssf_unknown},
        {"generated WAVE", generated_sound("tone_22050_mono.wav"), ssf_riff_wave},
        {"generated Ogg Vorbis", generated_sound("tone_22050_mono.ogg"), ssf_ogg_vorbis},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.bytes);
        EXPECT_EQ(sniff_sound_format(stream), c.expected) << c.what;
    }
}

TEST(SoundStreamFormat, LeavesAnOggStreamAtItsStart)
{
    std::istringstream stream(generated_sound("music_22050_stereo.ogg"));
    // Starting 100 bytes in shows that the sniffer seeks to 0 itself rather than returning to
    // where it found the stream.
    stream.seekg(100);
    ASSERT_EQ(sniff_sound_format(stream), ssf_ogg_vorbis);
    EXPECT_TRUE(stream.good());
    EXPECT_EQ(stream.tellg(), 0);
}
