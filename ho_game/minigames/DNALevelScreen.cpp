/*
 * A DNA level driven by one row of the content table. The constructor keeps a reference to the
 * row. build_stage turns the row's chains into DNA items with counts and copies its stages.
 * build_scene may offer help, and show_help pushes the DNA help screen through MenuFrame::defer.
 */
#include "ho_game/minigames/DNALevelScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/ScreenAnimationType.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(DNALevelScreen)

DNALevelScreen::DNALevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                               const DNALevelContent& content, GameScreen* game_screen)
    : BaseDNALevelScreen(context, level_name, content.level_key, game_screen)
    , m_content(content)
    , m_class_name(content.class_name)
{
}

DNALevelScreen::~DNALevelScreen() = default;

void DNALevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    BaseDNALevelScreen::build_scene(state);
    // Help is offered only when the row allows it, the build is fresh (no saved state), a game
    // screen exists, and the game is not in freeplay.
    if (m_content.offers_help && !state && m_game_screen && !m_game_screen->m_is_freeplay_mode) {
        offer_help();
    }
}

void DNALevelScreen::build_stage()
{
    for (const DNAChainRow& row : m_content.rows) {
        // The colour index is shifted by one before naming: row colour 0 gives color_name(1).
        const std::string name = color_name(row.color + 1);
        auto item = std::make_shared<DNAItem>(name, context(), row.length);
        m_items_container->add_item(item);
        // Each of count adds one remaining piece and one empty layer, and refreshes both the
        // item's text and the container's label every time. A count of 0 still adds the item, with
        // no pieces.
        for (int32_t n = 0; n < row.count; ++n) {
            ++item->m_remaining_count;
            item->add_layer(nullptr);
            item->update_text();
            m_items_container->update_count_label();
        }
    }
    // Each stage key overwrites any entry m_stages already has; other entries stay.
    for (const auto& stage : m_content.stages) {
        m_stages[stage.first] = stage.second;
    }
}

void DNALevelScreen::show_help()
{
    // The help screen is made now, but its push waits for the deferred call.
    auto help = std::make_shared<HelpScreen>(m_game_screen);
    help->show_topic({"dna"});
    MenuFrame::defer(*this, [this, help] {
        // Checked when the deferred call runs: with no manager by then, the help is dropped.
        if (m_manager) {
            m_manager->push_screen(help, base_game::sat_fade, false);
        }
    });
}

} // namespace kq::ho_game
