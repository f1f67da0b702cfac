/*
 * Checks three things: the SelectionMask binary format, LevelDesc's text archive, and the resource
 * getters built on them. A mask file is five header bytes (an all-set flag, then width and height
 * as low byte then high byte), followed unless all set by the pixel bits, packed row-major with
 * the lowest bit first. The mask tests cover that layout, clamping of points outside the mask,
 * all-set and empty sizes, and exceptions for short files. The LevelDesc tests round-trip every
 * field, including awkward characters, and check that load survives a huge count and long end
 * tags. The GameResources fixture installs contexts over a fake file store as the current manager,
 * so get_level_desc, get_selection_mask and append_sound_3d can be tested for caching and for
 * missing names.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/base_game/GameResourceGetters.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound3D.h"

using namespace kq::base_game;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;

namespace {

// Builds a mask file by hand: for example, width 300 (0x12C) becomes the bytes 0x2C, 0x01. The
// bits string is appended unchanged, so tests can give too few or extra bytes.
std::string mask_file(bool all_set, int width, int height, const std::string& bits = std::string())
{
    std::string file = {static_cast<char>(all_set ? 1 : 0), static_cast<char>(width & 0xff),
                        static_cast<char>(width >> 8), static_cast<char>(height & 0xff),
                        static_cast<char>(height >> 8)};
    return file + bits;
}

SelectionMask load_mask(const std::string& bytes)
{
    SelectionMask mask;
    std::istringstream in(bytes);
    mask.load(in);
    return mask;
}

// Takes a non-const reference because save is called on it; const masks are copied first.
std::string saved(SelectionMask& mask)
{
    std::ostringstream out;
    mask.save(out);
    return out.str();
}

// A 3D sound that is only ever held in a list.
class SilentSound3D : public kq::sound_system::BaseSound3D
{
public:
    // A stub sound whose overrides all do nothing and whose duration is zero, so the list can hold
    // it.
    SilentSound3D() : BaseSound3D(nullptr) {}

    void pause() override {}
    void apply_position() override {}
    void apply_volume() override {}
    void apply_velocity() override {}
    void apply_max_distance() override {}
    void apply_min_distance() override {}
    void apply_cone() override {}
    void apply_reverb_mix() override {}
    void apply_reverb_properties() override {}

private:
    void do_create(const std::shared_ptr<std::istream>&) override {}
    void do_play() override {}
    void do_stop() override {}
    void do_update() override {}
    float do_duration() override { return 0.0f; }
};

// Like the sound context: a name without a file is an unreachable point.
class Sound3DContext : public kq::resource_manager::BaseResourceContext
{
public:
    using BaseResourceContext::BaseResourceContext;

    // Opening the input only checks that the file exists; the stream is not handed to the sound. A
    // missing name raises, and append_sound_3d is expected to skip it.
    std::shared_ptr<kq::resource_manager::BaseResource> on_create_resource(const ResourceID& id) override
    {
        if (!stream_manager()->open_input(id)) {
            KQ_THROW_UNREACHABLE("Sound resource not found");
        }
        return std::make_shared<SilentSound3D>();
    }
};

class GameResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager->contexts()["rt_selection_mask"] = std::make_shared<SelectionMaskResourceContext>(m_files);
        const auto level_descs = std::make_shared<LevelDescResourceContext>(m_files);
        // One context serves both level-description types.
        m_manager->contexts()["rt_level_desc"] = level_descs;
        m_manager->contexts()["rt_png_level_desc"] = level_descs;
        m_manager->contexts()["rt_sound_3d"] = std::make_shared<Sound3DContext>(m_files);
        // Installing the manager as current is what lets the free getter functions find these
        // contexts.
        ResourceContextManager::set_current(m_manager);
    }

    // Clears the current manager so later tests do not reach this fixture's contexts.
    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    std::shared_ptr<FakeResourceStreamManager> m_files = std::make_shared<FakeResourceStreamManager>();
    // The manager reads from the same fake store the tests fill with put.
    std::shared_ptr<ResourceContextManager> m_manager = std::make_shared<ResourceContextManager>(m_files);
};

LevelDesc sample_level_desc()
{
    LevelDesc desc;
    desc.m_original_width = 1024;
    desc.m_original_height = 768;
    LevelDescItem back;
    back.m_bounds = {{0, 0}, {1024, 768}};
    back.m_texture_bounds = {{0, 0}, {1024, 768}};
    back.m_name = "back";
    back.m_opacity = 255.0f;
    back.m_texture_resource = ResourceID("rt_texture", "back.png", 0);
    LevelDescItem door;
    // The minimum x of -10 checks that negative coordinates survive the round trip.
    door.m_bounds = {{-10, 20}, {90, 220}};
    door.m_texture_bounds = {{0, 0}, {100, 200}};
    // The name holds <, &, " and > so the round trip must escape and restore them.
    door.m_name = "old door <n> & \"more\"";
    door.m_opacity = 127.5f;
    door.m_hidden = true;
    door.m_texture_resource = ResourceID("rt_texture", "door.png", 0);
    // Only the door names a mask, so the back's mask name must load as empty.
    door.m_mask_resource = ResourceID("rt_selection_mask", "door.mask", 0);
    desc.m_items = {back, door};
    return desc;
}

} // namespace

TEST(SelectionMask, ByteLayoutOfTheBits)
{
    struct Case
    {
        int width, height, x, y;
        uint32_t bytes, byte;
        uint8_t value;
    };
    // The byte count is width times height over 8, rounded down, plus one: 3 x 3 is 9 bits, giving
    // 1 + 1 = 2 bytes. Pixel (x, y) is bit y * width + x: for 10 x 3, (5, 2) is bit 25, which is
    // byte 3, value 2.
    const Case cases[] = {
        {3, 3, 2, 2, 2, 1, 1},   // 9 bits: bit 8 opens the second byte
        {8, 1, 7, 0, 2, 0, 128}, // a whole byte still gets one more
        {10, 3, 5, 2, 4, 3, 2},  // bit 25
        {1, 1, 0, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(SelectionMask::bit_bytes(c.width, c.height), c.bytes);
        SelectionMask mask(c.width, c.height, false);
        mask.set(c.x, c.y, true);
        // Every byte is zero except the one holding the pixel, so saving must match exactly and
        // loading must show only that pixel.
        std::string bits(c.bytes, '\0');
        bits[c.byte] = static_cast<char>(c.value);
        EXPECT_EQ(saved(mask), mask_file(false, c.width, c.height, bits));

        const SelectionMask read = load_mask(mask_file(false, c.width, c.height, bits));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(read.is_set(x, y), x == c.x && y == c.y) << x << "," << y;
            }
        }
    }
}

TEST(SelectionMask, PointsOutsideAreClampedToTheEdge)
{
    SelectionMask mask(4, 3, false);
    // Points are clamped to the nearest edge: (50, -7) reads (3, 0) and (-1, 9) reads (0, 2),
    // which are set, while (50, 9) and (-3, -3) read clear corners.
    mask.set(3, 0, true);
    mask.set(0, 2, true);
    EXPECT_TRUE(mask.is_set(50, -7));
    EXPECT_TRUE(mask.is_set(-1, 9));
    EXPECT_FALSE(mask.is_set(50, 9));
    EXPECT_FALSE(mask.is_set(-3, -3));
}

TEST(SelectionMask, AllSetFilesAreTheHeaderAlone)
{
    const SelectionMask mask = load_mask(mask_file(true, 100, 50));
    EXPECT_TRUE(mask.all_set());
    EXPECT_EQ(mask.width(), 100);
    EXPECT_TRUE(mask.is_set(0, 0));
    EXPECT_TRUE(mask.is_set(99, 49));
    // An all-set mask answers true even far outside its size.
    EXPECT_TRUE(mask.is_set(-5, 500));
    SelectionMask copy = mask;
    EXPECT_EQ(saved(copy), mask_file(true, 100, 50));

    // The largest size claims no memory when every pixel is set.
    EXPECT_TRUE(load_mask(mask_file(true, 65535, 65535)).is_set(65534, 65534));
    // Even a 0 x 0 all-set mask reports (0, 0) as set.
    EXPECT_TRUE(load_mask(mask_file(true, 0, 0)).is_set(0, 0));
}

TEST(SelectionMask, AnEmptySizeHasNoPixelSet)
{
    for (const auto& size : {std::pair<int, int>(0, 0), {0, 5}, {7, 0}}) {
        // With the flag clear, an empty size reports no pixel set anywhere, and the extra 0xff
        // byte is ignored rather than clamped into.
        const SelectionMask mask = load_mask(mask_file(false, size.first, size.second, std::string(1, '\xff')));
        EXPECT_FALSE(mask.is_set(0, 0));
        EXPECT_FALSE(mask.is_set(-1, -1));
        EXPECT_FALSE(mask.is_set(3, 3));
    }
}

TEST(SelectionMask, ShortFilesRaiseTheEngineException)
{
    // The cases are: no header at all, a one-byte header, a header cut at four bytes, a full 3 x 3
    // header with none of its two bit bytes, one of those two bytes, and a 65535 x 65535 header
    // with two bytes. Each must raise kq::Exception.
    const std::string cases[] = {
        "",
        std::string(1, '\0'),
        mask_file(false, 3, 3).substr(0, 4),
        mask_file(false, 3, 3),
        mask_file(false, 3, 3, "\x01"),
        mask_file(false, 65535, 65535, "\x01\x02"),
    };
    for (const std::string& bytes : cases) {
        SelectionMask mask;
        std::istringstream in(bytes);
        EXPECT_THROW(mask.load(in), kq::Exception) << bytes.size() << " bytes";
    }
}

TEST(LevelDesc, RoundTripKeepsEveryField)
{
    LevelDesc desc = sample_level_desc();
    std::ostringstream out;
    desc.save(out);
    // The archive is text with one element per field, so the width appears as a tagged value.
    EXPECT_NE(out.str().find("<m_original_width>1024</m_original_width>"), std::string::npos);

    LevelDesc read;
    std::istringstream in(out.str());
    read.load(in);
    EXPECT_EQ(read.m_original_width, 1024);
    EXPECT_EQ(read.m_original_height, 768);
    ASSERT_EQ(read.m_items.size(), 2u);
    const LevelDescItem& door = read.m_items[1];
    EXPECT_EQ(door.m_bounds.min.x, -10);
    EXPECT_EQ(door.m_bounds.max.y, 220);
    EXPECT_EQ(door.m_texture_bounds.max.x, 100);
    EXPECT_EQ(door.m_name, "old door <n> & \"more\"");
    EXPECT_FLOAT_EQ(door.m_opacity, 127.5f);
    EXPECT_TRUE(door.m_hidden);
    EXPECT_FALSE(read.m_items[0].m_hidden);
    EXPECT_EQ(door.m_texture_resource.m_name, "door.png");
    EXPECT_EQ(door.m_texture_resource.type(), kq::low_level_logic::NamedId("rt_texture"));
    EXPECT_EQ(door.m_mask_resource.m_name, "door.mask");
    EXPECT_TRUE(read.m_items[0].m_mask_resource.m_name.empty());
}

TEST(LevelDesc, AHugeItemCountFailsWhenTheItemsRunOut)
{
    LevelDesc desc = sample_level_desc();
    std::ostringstream out;
    desc.save(out);
    std::string text = out.str();
    const std::string count = "<count>2</count>";
    // The archive still holds only two items, so reading a third must fail with an exception.
    text.replace(text.find(count), count.size(), "<count>4000000000</count>");
    LevelDesc read;
    std::istringstream in(text);
    EXPECT_ANY_THROW(read.load(in));
}

// The archive library would check an end tag longer than the name it expects
// by reading past that name; values are read by position instead.
TEST(LevelDesc, EndTagsOtherThanTheNamesReadByPosition)
{
    LevelDesc desc = sample_level_desc();
    std::ostringstream out;
    desc.save(out);
    std::string text = out.str();
    const std::string end = "</m_original_width>";
    // Only the closing tag is longer; the width is still read from its position.
    text.replace(text.find(end), end.size(), "</m_original_width_and_then_a_good_deal_more>");
    LevelDesc read;
    std::istringstream in(text);
    read.load(in);
    EXPECT_EQ(read.m_original_width, 1024);
    EXPECT_EQ(read.m_items.size(), 2u);
}

TEST_F(GameResources, GettersCacheAndAMissingFileGivesNothing)
{
    LevelDesc desc = sample_level_desc();
    std::ostringstream out;
    desc.save(out);
    m_files->put("rt_level_desc", "menu", out.str());
    m_files->put("rt_selection_mask", "door.mask", mask_file(true, 4, 4));

    const auto first = get_level_desc("menu");
    ASSERT_TRUE(first);
    // Asking twice returns the same pointer, so the level description is cached.
    EXPECT_EQ(first, get_level_desc("menu"));
    EXPECT_EQ(first->m_items.size(), 2u);
    // The resource size is the byte length of the file it was loaded from.
    EXPECT_EQ(first->size(), out.str().size());
    EXPECT_EQ(first->id(), ResourceID("rt_level_desc", "menu", 0));

    const auto mask = get_selection_mask("door.mask");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask, get_selection_mask("door.mask"));
    // An all-set 4 x 4 mask file is the five-byte header alone.
    EXPECT_EQ(mask->size(), 5u);

    EXPECT_FALSE(get_level_desc("missing"));
    EXPECT_FALSE(get_selection_mask("missing.mask"));
    // A missing file gives a null pointer and leaves nothing in the cache.
    EXPECT_FALSE(m_manager->contexts().find("rt_level_desc")->is_cached(ResourceID("rt_level_desc", "missing", 0)));
    EXPECT_FALSE(
        m_manager->contexts().find("rt_selection_mask")->is_cached(ResourceID("rt_selection_mask", "missing.mask", 0)));

    // A layer without a mask names none: nothing is asked for.
    const int opens = m_files->m_input_opens;
    // An empty mask name returns nothing without opening any stream, as the unchanged open count
    // shows.
    EXPECT_FALSE(get_selection_mask(""));
    EXPECT_EQ(m_files->m_input_opens, opens);
}

TEST_F(GameResources, AppendSound3DSkipsANameWithoutAFile)
{
    m_files->put("rt_sound_3d", "wind.ogg", "x");
    std::vector<std::shared_ptr<kq::sound_system::BaseSound3D>> sounds;
    append_sound_3d(sounds, "wind.ogg");
    append_sound_3d(sounds, "missing.ogg");
    append_sound_3d(sounds, "wind.ogg");
    // The missing name is skipped, and the second "wind.ogg" is the cached sound appended again,
    // so both entries are one pointer.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[0]);
    EXPECT_EQ(sounds[0], sounds[1]);
}
