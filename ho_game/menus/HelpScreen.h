#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class AnimatedControl;
class LayeredControls;
} // namespace kq::base_game

namespace kq::ho_game {

class GameScreen;

// The game's help over the layout "help_file": seven topics, each a
// demonstration looping in the "animation" area and a page of text above
// the layout; one topic is shown at a time. The main menu opens it on
// "scrolling"; a level gives its own topics, and "next" leads through those
// not yet seen. "close" pops it.
class HelpScreen : public base_game::BaseScreenControl
{
public:
    // The topic's demonstration (empty without an "animation" area) and its text.
    using TopicControls =
        std::pair<std::shared_ptr<base_game::AnimatedControl>, std::shared_ptr<base_game::AnimatedControl>>;
    // A topic to go through and whether it was seen.
    using ListedTopic = std::pair<std::string, bool>;

    // At the game screen's size, on its user-interface context. A missing
    // layout raises the engine exception; a topic without its button or an
    // area without "animation" leaves that part out.
    explicit HelpScreen(GameScreen* game_screen);
    ~HelpScreen() override;

    // Adds the topics, unseen, and shows the first of the whole list; an
    // empty list on an empty list shows nothing new.
    void show_topic(const std::vector<std::string>& topics);
    // Only that topic shown, its demonstration from its start; "next" shown
    // while a listed topic is unseen. An unknown topic hides them all.
    void select_topic(const std::string& topic);
    void on_topic_clicked(const std::string& topic);
    // The first listed topic not yet seen; nothing when all were.
    void next_topic();
    void close();
    // Every layer of "help_file" whose name holds the text.
    void set_layers_visible(const std::string& text, bool visible);

    const std::map<std::string, TopicControls>& topics() const { return m_topics; }
    const std::vector<ListedTopic>& topic_list() const { return m_topic_list; }

private:
    void add_topic(const std::string& topic, const std::string& demonstration, const std::string& text);
    std::shared_ptr<base_game::AnimatedControl> make_demonstration(const std::string& name);
    std::shared_ptr<base_game::AnimatedControl> make_text(const std::string& name);
    // The layout under the holder, its layers out of input, each " -t"
    // layer carried by its owner.
    std::shared_ptr<base_game::LayeredControls> build_part(base_game::AnimatedControl& holder,
                                                           const std::string& layout);

    GameScreen* m_game_screen;
    std::shared_ptr<base_game::LayeredControls> m_layers;
    std::map<std::string, TopicControls> m_topics;
    std::vector<ListedTopic> m_topic_list;
};

} // namespace kq::ho_game
