/*
 * Checks cursor files end to end from disk. A program folder is laid out in a temporary folder,
 * resource lookup is pointed at it, and a cursor manager on a NativeCursorSystem is asked for
 * cursors by name. The native layer records only which cursor was last shown, as an integer tag,
 * and whether it was made visible. A second test reads the cursor files that sit beside the test
 * executable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/DummyResourceContext.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/CursorFileReader.h"
#include "kq/user_interface_pc/CursorFileWriter.h"
#include "kq/user_interface_pc/NativeCursorSystem.h"

using namespace kq::resource_manager;
using namespace kq::user_interface_pc;
using kq::user_interface::CursorManager;
using kq::user_interface::UserInterfaceContext;

namespace {

// Native cursors tagged with the width of their picture; 1000 is the arrow.
class TaggedNativeCursors : public BaseNativeCursors
{
public:
    // A shown 24 therefore means the 24-wide file was used.
    NativeCursor create_cursor(const CursorImage& image) override { return tag(image.width); }
    NativeCursor create_system_cursor(kq::user_interface::BaseCursorSystem::SystemCursor which) override
    {
        // sc_wait gets 1001, and every other system cursor gets 1000.
        return tag(which == kq::user_interface::BaseCursorSystem::sc_wait ? 1001 : 1000);
    }
    void free_cursor(NativeCursor) override {}
    // A null cursor records 0.
    void set_cursor(NativeCursor cursor) override { m_shown = cursor ? *static_cast<int*>(cursor) : 0; }
    void show_cursor(bool show) override { m_visible = show; }

    int m_shown = 0;
    bool m_visible = true;

private:
    // Each tag is a heap int owned by m_tags, so the returned pointer stays valid while this
    // object lives, even when the vector grows.
    NativeCursor tag(int value)
    {
        m_tags.push_back(std::make_unique<int>(value));
        return m_tags.back().get();
    }

    std::vector<std::unique_ptr<int>> m_tags;
};

// A path that cannot be opened gives an empty string.
std::string read(const std::wstring& path)
{
    std::ifstream in(kq::system_tools::to_utf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The cursor folder of a program installed in a temporary folder, through
// the real path of a cursor name, the file reader and the cursor manager.
TEST(CursorFilesOnDisk, CustomCursorsComeFromTheCursorFolderOrFallBackToTheArrow)
{
    kq::test::TemporaryFolder install;
    boost::filesystem::create_directories(kq::system_tools::to_utf8(install.path(L"data/cursors")));
    // All bytes are 255, and the picture is 24 wide.
    install.write(L"data/cursors/default.cur",
                  CursorFileWriter::write_cursor(CursorImage{24, 24, 0, 0, std::vector<uint8_t>(24 * 24 * 4, 255)}));
    install.write(L"data/cursors/broken.cur", "no cursor here");
    ResourcePathManager paths;
    paths.add_default_folders(install.path(), install.path(L"user"));
    auto streams = std::make_shared<GameResourceStreamManager>(paths);
    auto resources = std::make_shared<ResourceContextManager>(streams);
    // Cursor resources are looked up through rt_cursor. set_current makes this manager global
    // until the reset at the end.
    resources->contexts()["rt_cursor"] = std::make_shared<DummyResourceContext>(streams);
    ResourceContextManager::set_current(resources);

    TaggedNativeCursors natives;
    {
        // The block ends the cursor system and context before the global manager is cleared.
        NativeCursorSystem system(natives);
        UserInterfaceContext context(nullptr, system);
        context.set_custom_cursors(true);
        const std::map<std::string, int> expected = {
            {"default.cur", 24}, {"broken.cur", 1000}, {"missing.cur", 1000}, {"../cursors/default.cur", 1000}};
        for (const auto& entry : expected) {
            // The cursor is hidden first, so each set_cursor must show it again.
            natives.m_visible = false;
            context.cursor_manager()->set_cursor(entry.first);
            EXPECT_EQ(natives.m_shown, entry.second) << entry.first;
            EXPECT_TRUE(natives.m_visible) << entry.first;
        }
    }
    ResourceContextManager::set_current(nullptr);
}

TEST(CursorFilesOnDisk, TheSampleDataCursorsRead)
{
    // Each shipped sample must give a first frame 32 wide, and only wait.ani must report itself
    // animated.
    const std::wstring folder = kq::file_system_pc::executable_folder() + L"data/cursors/";
    for (const wchar_t* name : {L"default.cur", L"pointer.cur", L"wait.ani"}) {
        SCOPED_TRACE(kq::system_tools::to_utf8(name));
        const CursorAnimation cursor = CursorFileReader::read(read(folder + name));
        ASSERT_FALSE(cursor.m_frames.empty());
        EXPECT_EQ(cursor.m_frames[0].width, 32);
        EXPECT_EQ(cursor.animated(), std::wstring(name) == L"wait.ani");
    }
}
