#pragma once

#include <string>

namespace kq::application {

// The link file "rd.url" beside the executable names a web page that the game
// opens after a crash and at exit. Only the first "URL=" line counts, and only
// an http or https address is accepted; the result is empty otherwise.
std::string link_url(const std::string& file_text);

// Opens the address of the link file in the user's browser when the file
// exists and is acceptable; does nothing when KQ_NO_LINK is set.
void open_link_file();

extern const char* const link_file_name;

} // namespace kq::application
