#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseDNALevelScreen.h"
#include "ho_game/levels/DNALevelContent.h"

namespace kq::ho_game {

// A DNA level of the content table: its rows and stage pictures are the
// class's row, so the four level classes differ only in data.
class DNALevelScreen : public BaseDNALevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    DNALevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                   const DNALevelContent& content, GameScreen* game_screen);
    ~DNALevelScreen() override;

    // The registry's factory of the table's row.
    template <size_t Row>
    static std::shared_ptr<SimpleGameLevelScreen> create(user_interface::UserInterfaceContext* context,
                                                         const std::string& level_name, GameScreen* game_screen)
    {
        return std::make_shared<DNALevelScreen>(context, level_name, dna_level_contents().at(Row), game_screen);
    }

    // A fresh story visit of the first level offers its help.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    void build_stage() override;
    // The help screen on the DNA topic, pushed once the level is active.
    void show_help() override;

    const std::string& class_name() const { return m_class_name; }

    const DNALevelContent& m_content;

private:
    std::string m_class_name;
};

} // namespace kq::ho_game
