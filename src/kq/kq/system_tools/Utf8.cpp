/*
 * Converts by hand between one wchar_t per code point and UTF-8, without the C library's locale.
 * Encoding replaces surrogates and values above U+10FFFF before it picks one to four bytes.
 * Decoding reads a lead byte, gathers its continuation bytes and emits one U+FFFD for each
 * malformed sequence.
 */
#include "kq/system_tools/Utf8.h"

#include <cstdint>

namespace kq::system_tools {

namespace {

constexpr uint32_t replacement = 0xFFFD;

bool valid_code_point(uint32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::string to_utf8(const std::wstring& text)
{
    std::string out;
    // Each character yields at least one byte, so this size is a lower bound.
    out.reserve(text.size());
    for (const wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (!valid_code_point(c)) {
            c = replacement;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring from_utf8(const std::string& text)
{
    std::wstring out;
    // Each output character consumes at least one byte, so the output never outgrows this size.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        uint32_t c = 0;
        uint32_t minimum = 0;
        if (b0 < 0x80) {
            out += static_cast<wchar_t>(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2, c = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, c = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, c = b0 & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or a lead byte from 0xF8 up, becomes a replacement on its
            // own.
            out += static_cast<wchar_t>(replacement);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that is not a continuation byte, so a cut-short sequence
        // consumes only its own bytes and the next lead byte starts afresh.
        while (taken < length && i + taken < text.size()
               && (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Overlong forms fail the minimum: 0xC0 0x80 decodes to 0, which is below 0x80, and
        // becomes U+FFFD. A truncated sequence also gives a single U+FFFD.
        if (taken < length || c < minimum || !valid_code_point(c)) {
            out += static_cast<wchar_t>(replacement);
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += taken;
    }
    return out;
}

} // namespace kq::system_tools
