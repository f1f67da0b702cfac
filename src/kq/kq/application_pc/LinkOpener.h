#pragma once

#include <string>

#include "kq/application_pc/BaseProcessSpawner.h"

namespace kq::application_pc {

// Opens the address of the link file in a folder with "xdg-open".
class LinkOpener
{
public:
    // `folder` ends with "/"; an empty folder means there is no link file.
    LinkOpener(const std::string& folder, BaseProcessSpawner& spawner, bool enabled);

    // The accepted address of the link file, empty when there is none.
    std::string read_url() const;
    // True when the opener was started.
    bool open() const;

    // The opener of the executable's folder, off when KQ_NO_LINK is set.
    static bool link_enabled();

private:
    std::string m_folder;
    BaseProcessSpawner& m_spawner;
    bool m_enabled;
};

} // namespace kq::application_pc
