// Feeds arbitrary bytes, scrambled as the game scrambles its profiles, to the
// profile load with the game screen as its owner, so the play-through and the
// level-state trees are read in the game's own shape. Nothing may escape a
// load: a profile that does not read resets the screen. What reads saves, and
// reads back into another screen to the same bytes.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <boost/iostreams/filtering_stream.hpp>

#include "RoundTrip.h"
#include "ho_game/flow/GameScreen.h"
#include "kq/base_game/Profile.h"
#include "kq/input_output/ProfileKey.h"
#include "kq/input_output/XORWriteStreamFilter.h"
#include "kq/system_tools/Locale.h"
#include "kq/user_interface/BaseCursorSystem.h"
#include "kq/user_interface/UserInterfaceContext.h"

using kq::base_game::Profile;
using kq::ho_game::GameScreen;

namespace {

class NoCursors : public kq::user_interface::BaseCursorSystem
{
public:
    Handle system_cursor(SystemCursor) override { return this; }
    Handle load_cursor_file(const std::wstring&) override { return nullptr; }
    void destroy_cursor(Handle) override {}
    void set_cursor(Handle) override {}
    void show_cursor(bool) override {}
};

std::string scrambled(const std::string& plain)
{
    std::ostringstream out;
    {
        boost::iostreams::filtering_ostream filter;
        filter.push(kq::input_output::XORWriteStreamFilter(out, kq::input_output::profile_key()));
        filter.write(plain.data(), std::streamsize(plain.size()));
        filter.reset();
    }
    return out.str();
}

struct Screens
{
    NoCursors cursors;
    kq::user_interface::UserInterfaceContext context{nullptr, cursors};
    std::shared_ptr<GameScreen> first = std::make_shared<GameScreen>(&context, 1024.0f, 768.0f);
    std::shared_ptr<GameScreen> second = std::make_shared<GameScreen>(&context, 1024.0f, 768.0f);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool locale_set = (kq::system_tools::set_up_locale(), true);
    (void)locale_set;
    // Kept for the whole run: the screens own worker threads.
    static Screens* screens = new Screens;
    Profile profile(L"player", screens->first.get());
    std::istringstream in(scrambled(std::string(reinterpret_cast<const char*>(data), size)));
    profile.load(in);
    if (profile.is_unreadable()) {
        return 0;
    }
    fuzz::check(profile.m_name.size() <= Profile::max_name_length);
    std::ostringstream out;
    profile.save(out);
    Profile again(L"", screens->second.get());
    std::istringstream back(out.str());
    again.load(back);
    fuzz::check(!again.is_unreadable());
    std::ostringstream out_again;
    again.save(out_again);
    fuzz::check(out_again.str() == out.str());
    return 0;
}
