#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq::test_support {

// Each key has its entry in the dictionary text: the key's line and its three count forms.
inline void expect_dictionary_entries(const std::wstring& text, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        const std::wstring entry = L"-" + std::wstring(key.begin(), key.end()) + L"-\r\n";
        const size_t at = text.find(entry);
        ASSERT_NE(at, std::wstring::npos) << key;
        size_t lines = 0;
        for (size_t i = at; i < text.size() && lines < 4; ++i) {
            lines += text[i] == L'\n' ? 1 : 0;
        }
        EXPECT_EQ(lines, 4u) << key;
    }
}

} // namespace kq::test_support
