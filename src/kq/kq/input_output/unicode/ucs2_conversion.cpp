#include "kq/input_output/unicode/ucs2_conversion.h"

#include <algorithm>

namespace kq::input_output::unicode {

ucs2_conversion::result ucs2_conversion::do_out(state_type& /*state*/, const intern_type* from,
                                                const intern_type* from_end, const intern_type*& from_next,
                                                extern_type* to, extern_type* to_end, extern_type*& to_next) const
{
    const std::ptrdiff_t count = std::min<std::ptrdiff_t>(from_end - from, (to_end - to) / 2);
    from_next = from;
    to_next = to;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const unsigned value = static_cast<unsigned>(*from_next++) & 0xFFFFu;
        *to_next++ = static_cast<extern_type>(value & 0xFFu);
        *to_next++ = static_cast<extern_type>(value >> 8);
    }
    // Partial tells the stream buffer to flush and call again; "ok" here
    // would make it drop the characters that did not fit.
    return from_next == from_end ? ok : partial;
}

ucs2_conversion::result ucs2_conversion::do_in(state_type& /*state*/, const extern_type* from,
                                               const extern_type* from_end, const extern_type*& from_next,
                                               intern_type* to, intern_type* to_end, intern_type*& to_next) const
{
    const std::ptrdiff_t count = std::min<std::ptrdiff_t>((from_end - from) / 2, to_end - to);
    from_next = from;
    to_next = to;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const unsigned low = static_cast<unsigned char>(from_next[0]);
        const unsigned high = static_cast<unsigned char>(from_next[1]);
        *to_next++ = static_cast<intern_type>(low + 256u * high);
        from_next += 2;
    }
    if (count > 0) {
        return ok;
    }
    // A lone trailing byte waits for its partner.
    return from_end - from_next == 1 ? partial : ok;
}

ucs2_conversion::result ucs2_conversion::do_unshift(state_type& /*state*/, extern_type* to,
                                                    extern_type* /*to_end*/, extern_type*& to_next) const
{
    to_next = to;
    return noconv;
}

int ucs2_conversion::do_encoding() const noexcept
{
    return 2;
}

bool ucs2_conversion::do_always_noconv() const noexcept
{
    return false;
}

int ucs2_conversion::do_length(state_type& /*state*/, const extern_type* from, const extern_type* from_end,
                               std::size_t max) const
{
    return static_cast<int>(std::min<std::size_t>(max, static_cast<std::size_t>(from_end - from)));
}

int ucs2_conversion::do_max_length() const noexcept
{
    // Bytes per character: the stream buffer sizes its output buffer by it.
    return 2;
}

} // namespace kq::input_output::unicode
