/*
 * Builds the help screen from "help_file" and wires its close and next buttons plus one button per
 * topic. For each of the seven table entries it makes a looping demonstration inside the
 * "animation" area and a full-screen text page. All of these start hidden, with every layer out of
 * input. select_topic hides every topic's pair, shows and restarts the chosen one, and marks it
 * seen in m_topic_list. "next" stays visible while a listed topic is unseen. show_topic appends to
 * that list, and next_topic goes to its first unseen entry.
 */
#include "ho_game/menus/HelpScreen.h"

#include <algorithm>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

namespace kq::ho_game {

namespace {

using base_game::AnimatedControl;
using base_game::MaskedControl;

const char* const help_layout_name = "help_file";
const char* const area_name = "animation";
const char* const default_topic = "scrolling";
// Suffix of a text layer that attach_texts moves under the layer named by the rest of its name.
const char* const attachment_mark = " -t";

// One help topic: the name used for its button ("<name> -n") and as its key, the name used both as
// the demonstration's layout and as its animation, and the layout of its text page.
struct Topic
{
    const char* name;
    const char* demonstration;
    const char* text;
};

// Topics are added in this order, but m_topics is a std::map, so it iterates them by name ("diff"
// first, "visibility" last).
const Topic topic_table[] = {
    {"scrolling", "scrollable_help_screen_0", "scrollable_help_screen_text_0"},
    {"visibility", "scrollable_help_screen_1", "scrollable_help_screen_text_1"},
    {"tickets", "scrollable_help_screen_2", "scrollable_help_screen_text_2"},
    {"puzzles", "puzzles_help_screen_0", "puzzles_help_screen_text_0"},
    {"photos", "puzzles_help_screen_1", "puzzles_help_screen_text_1"},
    {"diff", "diff_help_screen_0", "diff_help_screen_text_0"},
    {"dna", "dna_help_screen_0", "dna_help_screen_text_0"},
};

bool ends_with(const std::string& name, const std::string& suffix)
{
    // Strictly longer: a layer named just " -t" does not match, so no owner with an empty name is
    // looked for.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "<name> -t" becomes the last child of "<name>", staying where it was on
// screen; "<name>" itself then draws nothing and carries it.
void attach_texts(const base_game::LayeredControls& layers)
{
    for (const std::shared_ptr<MaskedControl>& layer : layers.items()) {
        if (!ends_with(layer->m_name, attachment_mark)) {
            continue;
        }
        // For "hint -t", 7 characters minus the 3 of the mark leave the owner name "hint".
        const size_t owner_length = layer->m_name.size() - std::string(attachment_mark).size();
        const std::string owner_name = layer->m_name.substr(0, owner_length);
        const std::shared_ptr<MaskedControl> owner = layers.find(owner_name);
        // Without an owner, the text layer stays where the layout put it.
        if (!owner || owner == layer) {
            continue;
        }
        // The difference of the two translations. For example, a layer at x 300 under an owner at
        // x 250 gets x 50, relative to its new parent.
        const float x = layer->local_transform().e41 - owner->local_transform().e41;
        const float y = layer->local_transform().e42 - owner->local_transform().e42;
        layer->remove_from_parent();
        layer->set_position(x, y);
        owner->add_child(layer);
        owner->set_renderable(nullptr);
    }
}

} // namespace

HelpScreen::HelpScreen(GameScreen* game_screen)
    : BaseScreenControl("Help Screen", game_screen->context())
    , m_game_screen(game_screen)
{
    // Same size as the game screen, set before the layout is built into it.
    MenuFrame::take_size(*this, *game_screen);
    m_layers = MenuFrame::build_layout(*this, help_layout_name);
    MenuFrame::wire_menu_buttons(*m_layers, MenuFrame::marks_n_spaced, true);
    // Each handler plays its own click.
    if (const std::shared_ptr<MaskedControl> close_button = m_layers->find("close -n")) {
        close_button->m_click = [this] { close(); };
    }
    if (const std::shared_ptr<MaskedControl> next_button = m_layers->find("next -n")) {
        next_button->m_click = [this] { next_topic(); };
    }
    // Each add_topic also wires that topic's button, if the layout has one.
    for (const Topic& topic : topic_table) {
        add_topic(topic.name, topic.demonstration, topic.text);
    }
    // The list is still empty here, so select_topic hides "next". The two calls below then hide
    // every layer whose name contains "next" or "prev", buttons included.
    select_topic(default_topic);
    set_layers_visible("next", false);
    set_layers_visible("prev", false);
}

HelpScreen::~HelpScreen()
{
    // The demonstrations' loops call back into this screen.
    for (auto& [name, controls] : m_topics) {
        // A topic without an "animation" area has no demonstration, hence the check.
        if (controls.first && controls.first->m_animation) {
            controls.first->m_animation->m_on_finished = nullptr;
        }
    }
}

void HelpScreen::add_topic(const std::string& topic, const std::string& demonstration, const std::string& text)
{
    if (const std::shared_ptr<MaskedControl> button = m_layers->find(topic + " -n")) {
        // The topic is captured by value, because the reference parameter does not outlive this
        // call.
        button->m_click = [this, topic] { on_topic_clicked(topic); };
    }
    // A topic name added twice keeps only the later pair in m_topics.
    m_topics[topic] = TopicControls(make_demonstration(demonstration), make_text(text));
}

std::shared_ptr<AnimatedControl> HelpScreen::make_demonstration(const std::string& name)
{
    const std::shared_ptr<MaskedControl> area = m_layers->find(area_name);
    if (!area) {
        return nullptr;
    }
    auto demonstration = std::make_shared<AnimatedControl>(name, context());
    // Fills the "animation" area and is its child, so it moves with the area.
    demonstration->m_width = area->m_width;
    demonstration->m_height = area->m_height;
    demonstration->notify_size_changed();
    demonstration->disable();
    area->add_child(demonstration);
    // The same name serves as the layout built here and as the animation loaded below.
    const auto layers = build_part(*demonstration, name);

    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(name));
    // Both delays are zero.
    MenuFrame::loop_after_random_delay(*this, instance, 0.0f, 0.0f);
    // Tracks are bound by layer name, so each track drives the layer with its name.
    for (const std::shared_ptr<MaskedControl>& layer : layers->items()) {
        instance->bind(layer->m_name, layer);
    }
    // Applied at time 0 so the first frame is in place. select_topic later stops every
    // demonstration except the one shown.
    instance->apply(0.0f);
    instance->m_stop_time = -1.0f;
    instance->m_is_playing = true;
    demonstration->m_animation = instance;
    return demonstration;
}

std::shared_ptr<AnimatedControl> HelpScreen::make_text(const std::string& name)
{
    auto text = std::make_shared<AnimatedControl>(name, context());
    // The text page covers the whole screen and is the screen's child, not the area's.
    text->m_width = m_width;
    text->m_height = m_height;
    text->notify_size_changed();
    text->disable();
    add_child(text);
    build_part(*text, name);
    return text;
}

std::shared_ptr<base_game::LayeredControls> HelpScreen::build_part(AnimatedControl& holder, const std::string& layout)
{
    const auto layers = MenuFrame::build_layout(holder, layout);
    for (const std::shared_ptr<MaskedControl>& layer : layers->items()) {
        layer->disable();
    }
    attach_texts(*layers);
    return layers;
}

void HelpScreen::show_topic(const std::vector<std::string>& topics)
{
    for (const std::string& topic : topics) {
        // Appended unseen, with duplicates kept. Entries already in the list keep their seen mark.
        m_topic_list.emplace_back(topic, false);
    }
    if (!m_topic_list.empty()) {
        select_topic(m_topic_list.front().first);
    }
}

void HelpScreen::select_topic(const std::string& topic)
{
    // Every topic is hidden and every demonstration is stopped before one is shown.
    for (auto& [name, controls] : m_topics) {
        if (controls.first) {
            controls.first->m_visible = false;
            if (controls.first->m_animation) {
                controls.first->m_animation->m_is_playing = false;
            }
        }
        controls.second->m_visible = false;
    }
    const auto shown = m_topics.find(topic);
    if (shown != m_topics.end()) {
        if (const std::shared_ptr<AnimatedControl>& demonstration = shown->second.first) {
            demonstration->m_visible = true;
            if (demonstration->m_animation) {
                // The time is reset, so the demonstration restarts from its beginning on each
                // selection.
                demonstration->m_animation->m_time = 0.0f;
                demonstration->m_animation->m_is_playing = true;
            }
        }
        shown->second.second->m_visible = true;
    }
    // Marks every entry with that name, duplicates included. A topic that is not listed marks
    // nothing.
    for (ListedTopic& listed : m_topic_list) {
        if (listed.first == topic) {
            listed.second = true;
        }
    }
    // With the list {puzzles, photos}: after puzzles, photos is still unseen, so "next" shows;
    // after photos, it hides.
    const bool unseen = std::any_of(m_topic_list.begin(), m_topic_list.end(),
                                    [](const ListedTopic& listed) { return !listed.second; });
    set_layers_visible("next", unseen);
}

void HelpScreen::on_topic_clicked(const std::string& topic)
{
    MenuFrame::play_click_sound();
    select_topic(topic);
}

void HelpScreen::next_topic()
{
    MenuFrame::play_click_sound();
    const auto unseen = std::find_if(m_topic_list.begin(), m_topic_list.end(),
                                     [](const ListedTopic& listed) { return !listed.second; });
    if (unseen != m_topic_list.end()) {
        // A copy: the selection marks the entry.
        select_topic(std::string(unseen->first));
    }
}

void HelpScreen::close()
{
    MenuFrame::play_click_sound();
    MenuFrame::close_screen(*this);
}

void HelpScreen::set_layers_visible(const std::string& text, bool visible)
{
    for (const std::shared_ptr<MaskedControl>& layer : m_layers->items()) {
        // Substring match: "next" also matches "next -n" and any other layer whose name contains
        // it.
        if (layer->m_name.find(text) != std::string::npos) {
            layer->m_visible = visible;
        }
    }
}

} // namespace kq::ho_game
