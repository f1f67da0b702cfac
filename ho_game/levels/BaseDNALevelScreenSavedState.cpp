/*
 * Saves the DNA board and its rows into the parameter tree and rebuilds them from it. save_state
 * adds to the base tree one "cells" child holding every slot's value in column-major order, then
 * one "items" child with an "index" entry per listed row giving its name, length and remaining
 * count. load_state empties the board, lets restore rebuild cells and rows, and falls back to a
 * fresh stage when nothing is left to collect. A restored empty board gets refilled, and a
 * restored full board flags the try-or-skip question for when the screen is shown.
 */
#include "ho_game/levels/BaseDNALevelScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/DNAPathFinder.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "kq/base_game/YesNoDialogScreen.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

namespace {

// What a saved row may hold: a group is at least six cells, the board a hundred.
constexpr int32_t min_saved_length = 6;
constexpr int32_t max_saved_length = 100;
// Restored remaining counts are clamped to 0 through this value.
constexpr int32_t max_saved_count = 99;

// A missing node reads as 0, and so does text that atoi cannot parse.
int32_t read_int(const std::shared_ptr<base_game::Parameter>& node)
{
    return node ? std::atoi(node->m_value.c_str()) : 0;
}

} // namespace

std::shared_ptr<base_game::Parameter> BaseDNALevelScreen::save_state()
{
    const std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // On the 10 x 10 board this writes 100 "c" children.
    const int32_t size = m_cells->m_columns * m_cells->m_rows;
    cursor.open_int_child("cells", size);
    // Column-major order: slot (2, 3) is child 2 * 10 + 3 = 23, the same index restore computes.
    for (int32_t c = 0; c < m_cells->m_columns; ++c) {
        for (int32_t r = 0; r < m_cells->m_rows; ++r) {
            cursor.add_int_child("c", m_cells->value({c, r}));
        }
    }
    cursor.close();
    const std::vector<std::shared_ptr<BaseItem>>& items = m_items_container->m_items;
    cursor.open_int_child("items", int32_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        // A row that is not a DNAItem saves length 0, which restore rejects as below six.
        const auto* dna = dynamic_cast<const DNAItem*>(items[i].get());
        cursor.open_int_child("index", int32_t(i));
        cursor.add_string_child("name", items[i]->m_name);
        cursor.add_int_child("length", dna ? dna->m_length : 0);
        cursor.add_int_child("reference_count", items[i]->m_remaining_count);
        cursor.close();
    }
    cursor.close();
    return root;
}

void BaseDNALevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    SimpleGameLevelScreen::load_state(state);
    clear_board();
    if (!restore(state)) {
        reset_stage();
        return;
    }
    // With four or fewer rows listed, the photo animation goes to its "photo_1" marker.
    if (m_items_container->m_items.size() <= 4) {
        if (const auto photos = find_animation("dna_photos")) {
            photos->play_to_marker("photo_1");
        }
    }
    // An empty board gets the five random cells it would get after a move without a group.
    if (cell_count() == 0) {
        refill();
    }
    // No free slot left means the board was saved full.
    m_ask_when_shown = m_cells->random_free_cell().first < 0;
}

// Returns false without touching the board when either the "cells" or the "items" child is
// missing.
bool BaseDNALevelScreen::restore(const std::shared_ptr<base_game::Parameter>& state)
{
    const std::shared_ptr<base_game::Parameter> cells = state ? state->find_child("cells") : nullptr;
    const std::shared_ptr<base_game::Parameter> rows = state ? state->find_child("items") : nullptr;
    if (!cells || !rows) {
        return false;
    }
    for (int32_t c = 0; c < m_cells->m_columns; ++c) {
        for (int32_t r = 0; r < m_cells->m_rows; ++r) {
            const size_t n = size_t(c * m_cells->m_rows + r);
            // A shorter saved list leaves the remaining slots empty.
            if (n >= cells->m_parameters.size()) {
                continue;
            }
            const int32_t value = read_int(cells->m_parameters[n]);
            // Above the colours there is no picture: empty, as 0 and below.
            if (value > 0 && value <= m_colors_count) {
                create_cell(value, {c, r});
            }
        }
    }
    for (const std::shared_ptr<base_game::Parameter>& row : rows->m_parameters) {
        if (!row) {
            continue;
        }
        const std::shared_ptr<base_game::Parameter> name = row->find_child("name");
        const int32_t length = read_int(row->find_child("length"));
        // The name must match a layer in the cell templates and the length must lie in 6 through
        // 100, or the row is dropped.
        if (!name || !m_cell_templates->find(name->m_value) || length < min_saved_length || length > max_saved_length) {
            continue;
        }
        auto item = std::make_shared<DNAItem>(name->m_value, context(), length);
        // A row that repeats an already listed one is skipped, so the first entry wins.
        const bool listed = std::any_of(m_items_container->m_items.begin(), m_items_container->m_items.end(),
                                        [&](const std::shared_ptr<BaseItem>& other) { return other->is_same_item(*item); });
        if (listed) {
            continue;
        }
        m_items_container->add_item(item);
        const int32_t count = std::clamp(read_int(row->find_child("reference_count")), 0, max_saved_count);
        item->update_text();
        // The count is built one step at a time, each adding an empty layer and refreshing the row
        // text and count label; a saved 3 runs three steps.
        for (int32_t n = 0; n < count; ++n) {
            ++item->m_remaining_count;
            item->add_layer(nullptr);
            item->update_text();
            m_items_container->update_count_label();
        }
    }
    // A tree whose rows all have nothing left returns false, and load_state then resets the stage.
    return m_items_container->total_count() > 0;
}

} // namespace kq::ho_game
