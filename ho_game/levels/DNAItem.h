#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ho_game/levels/BaseItem.h"

namespace kq::base_game {
class MaskedControl;
}
namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

// A row of the DNA list: how many groups of one colour and one exact size
// are still to make, with the colour's picture between the two numbers.
// The name is the colour's layer name in "dna_cells".
class DNAItem : public BaseItem
{
    KQ_TYPE_ID_DECLARE()

public:
    DNAItem(const std::string& name, user_interface::UserInterfaceContext* context, int32_t length);
    ~DNAItem() override;

    void update(float dt) override;
    // The same colour with another size is another row.
    bool is_same_item(const BaseItem& other) const override;
    // The picture comes with the first call; each call pulses it.
    void update_text() override;
    void appear() override;
    // The last one found folds the row away, then the list drops it.
    void on_found(const std::shared_ptr<user_interface::BaseControl>& layer) override;

    int32_t m_length;
    std::shared_ptr<user_interface::BaseControl> m_background;
    std::shared_ptr<user_interface::TrueTypeTextControl> m_count_text;
    std::shared_ptr<user_interface::TrueTypeTextControl> m_length_text;
    // Null when "dna_items" has no picture for the name.
    std::shared_ptr<base_game::MaskedControl> m_picture;

private:
    bool m_picture_looked_up = false;
};

} // namespace kq::ho_game
