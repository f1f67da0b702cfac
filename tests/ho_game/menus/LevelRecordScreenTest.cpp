/*
 * Tests the dialog LevelRecordScreen builds from the "freeplay_info" layout. The new-record flag
 * picks which record and time layers are shown and where the time label sits, and record layers
 * missing from a layout are skipped. The fixture installs level-desc and selection-mask resource
 * contexts over a chosen stream manager. It also makes a FixedFontsManager the current fonts
 * manager for the test's life, so each font request can be read back. A test can call use_layouts
 * again to swap the generated layouts for ones held in memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ho_game/menus/LevelRecordScreen.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/TrueTypeTextFixture.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

using kq::ho_game::LevelRecordScreen;
using kq::user_interface::TrueTypeTextControl;

namespace {

// The generated "freeplay_info" (or one held in memory) with a fonts
// manager that hands out one empty font and records what was asked for.
class LevelRecordScreenTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    LevelRecordScreenTest()
    {
        // Starts on the generated layouts; a test that wants its own calls use_layouts again.
        use_layouts(m_data.manager()->stream_manager());
        kq::render_system::BaseFontsManager::set_current(m_fonts);
    }

    // Resets the current fonts manager to null, so it does not go on pointing at this fixture's
    // manager after the test.
    ~LevelRecordScreenTest() override { kq::render_system::BaseFontsManager::set_current(nullptr); }

    // Replaces both contexts, so any later load of rt_level_desc or rt_selection_mask reads from
    // the given streams.
    void use_layouts(const std::shared_ptr<kq::resource_manager::BaseResourceStreamManager>& streams)
    {
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(streams);
        contexts["rt_selection_mask"] = std::make_shared<kq::base_game::SelectionMaskResourceContext>(streams);
    }

    // The layer must exist in the dialog's layout, since the result of find is used without a null
    // check.
    static bool shown(const LevelRecordScreen& dialog, const char* layer)
    {
        return dialog.layered_controls()->find(layer)->m_visible;
    }

    std::shared_ptr<kq::user_interface::testing::FixedFontsManager> m_fonts =
        std::make_shared<kq::user_interface::testing::FixedFontsManager>();
    kq::user_interface::testing::FakeCursorSystem m_cursors;
    kq::user_interface::UserInterfaceContext m_context{m_render_context, m_cursors};
};

} // namespace

// 3725.4 s is shown as "01:02:05" (3725 = 1 h 2 min 5 s). With a new record the label sits at y
// 342 and the record layers show; without one it sits at y 330 and time_text shows instead. Both
// cases use x 590 and a 100 x 45 box.
TEST_F(LevelRecordScreenTest, TheRecordFlagChoosesTheWordingAndTheLabelsPlace)
{
    const struct {
        bool new_record;
        float y;
    } cases[] = {{true, 342.0f}, {false, 330.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.new_record ? "new record" : "no record");
        // The requests are cleared for each case, so front() is the font this dialog asked for.
        m_fonts->m_requests.clear();
        LevelRecordScreen dialog(&m_context, 1024.0f, 768.0f, 3725.4f, c.new_record);
        EXPECT_EQ(dialog.m_name, "Click Dialog");
        EXPECT_EQ(dialog.children().front()->m_name, "background");
        EXPECT_EQ(dialog.children().front()->m_width, 1024.0f);
        EXPECT_EQ(shown(dialog, "record_text"), c.new_record);
        EXPECT_EQ(shown(dialog, "record1"), c.new_record);
        EXPECT_EQ(shown(dialog, "time_text"), !c.new_record);

        // The label lies above the layout.
        const auto label = std::dynamic_pointer_cast<TrueTypeTextControl>(dialog.children().back());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->m_name, "label");
        EXPECT_EQ(label->text, L"01:02:05");
        EXPECT_EQ(label->local_transform().e41, 590.0f);
        EXPECT_EQ(label->local_transform().e42, c.y);
        EXPECT_EQ(label->m_width, 100.0f);
        EXPECT_EQ(label->m_height, 45.0f);
        EXPECT_EQ(label->alignment, 17u);
        const auto& colour = label->world_color();
        EXPECT_EQ(std::vector<float>({colour.r, colour.g, colour.b, colour.a}), std::vector<float>({0, 0, 0, 1}));
        EXPECT_EQ(m_fonts->m_requests.front(), "book antiqua 30 2");
    }
}

// A layout in memory with only a "record1" layer: the dialog still builds without the other record
// layers, shows record1 only with a new record, and shows 59.99 s as "00:59", dropping the
// fraction and leaving out the hour field.
TEST_F(LevelRecordScreenTest, RecordLayersTheLayoutLacksAreSkipped)
{
    const auto files = std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>();
    kq::base_game::LevelDesc desc;
    kq::base_game::LevelDescItem item;
    item.m_name = "record1";
    item.m_bounds = {{0, 0}, {20, 20}};
    item.m_texture_bounds = {{0, 0}, {20, 20}};
    item.m_opacity = 255.0f;
    item.m_texture_resource =
        kq::resource_manager::ResourceID("rt_texture", kq::user_interface::ui_atlas_name, 0);
    desc.m_items.push_back(item);
    std::ostringstream out;
    desc.save(out);
    files->put("rt_level_desc", "freeplay_info", out.str());
    // From here the dialog loads "freeplay_info" from files instead of from the generated data.
    use_layouts(files);

    for (const bool new_record : {true, false}) {
        LevelRecordScreen dialog(&m_context, 1024.0f, 768.0f, 59.99f, new_record);
        EXPECT_EQ(shown(dialog, "record1"), new_record);
        EXPECT_EQ(std::static_pointer_cast<TrueTypeTextControl>(dialog.children().back())->text, L"00:59");
    }
}
