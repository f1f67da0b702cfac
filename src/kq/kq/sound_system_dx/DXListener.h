#pragma once

#include "kq/sound_system/BaseListener.h"

namespace kq::sound_system_dx {

// The layer of the platform's listeners; it adds nothing.
class DXListener : public sound_system::BaseListener
{
public:
    DXListener();
    ~DXListener() override;
};

} // namespace kq::sound_system_dx
