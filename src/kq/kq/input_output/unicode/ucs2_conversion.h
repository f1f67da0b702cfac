#pragma once

#include <cstddef>
#include <cwchar>
#include <locale>

namespace kq::input_output::unicode {

// Conversion facet for UCS-2 text files: two bytes per character, low byte
// first, no byte-order mark handling and no surrogates. Characters above
// U+FFFF lose their upper bits when written. Imbue a wide file stream with
// std::locale(std::locale::classic(), new ucs2_conversion); the locale owns it.
class ucs2_conversion : public std::codecvt<wchar_t, char, std::mbstate_t>
{
public:
    explicit ucs2_conversion(std::size_t references = 0)
        : std::codecvt<wchar_t, char, std::mbstate_t>(references)
    {
    }

protected:
    result do_out(state_type& state, const intern_type* from, const intern_type* from_end,
                  const intern_type*& from_next, extern_type* to, extern_type* to_end,
                  extern_type*& to_next) const override;
    result do_in(state_type& state, const extern_type* from, const extern_type* from_end,
                 const extern_type*& from_next, intern_type* to, intern_type* to_end,
                 intern_type*& to_next) const override;
    result do_unshift(state_type& state, extern_type* to, extern_type* to_end,
                      extern_type*& to_next) const override;
    int do_encoding() const noexcept override;
    bool do_always_noconv() const noexcept override;
    int do_length(state_type& state, const extern_type* from, const extern_type* from_end,
                  std::size_t max) const override;
    int do_max_length() const noexcept override;
};

} // namespace kq::input_output::unicode
