/*
 * Exposes the build-supplied profile key as a string, after a compile-time check of its form.
 */
#include "kq/input_output/ProfileKey.h"

#ifndef KQ_PROFILE_KEY
#error "KQ_PROFILE_KEY is set by the build"
#endif

namespace kq::input_output {

namespace {

constexpr bool is_ascii_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool is_seven_letters(const char* text)
{
    for (int i = 0; i < 7; ++i) {
        if (!is_ascii_letter(text[i])) {
            return false;
        }
    }
    // The eighth character must end the string, so longer keys fail the check.
    return text[7] == '\0';
}

static_assert(is_seven_letters(KQ_PROFILE_KEY), "the profile key is exactly 7 ASCII letters");

} // namespace

const std::string& profile_key()
{
    // Built once, on the first call.
    static const std::string key(KQ_PROFILE_KEY);
    return key;
}

} // namespace kq::input_output
