// Feeds arbitrary bytes, decoded as UCS-2, to the dictionary parser. Parsing
// ends, and every stored key answers each count with one of its forms.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "kq/base_game/Dictionary.h"

using kq::base_game::Dictionary;

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    // Each pair of bytes becomes one character, low byte first; for example, 0x41 0x00 gives L'A'.
    // An odd last byte is dropped.
    for (size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    }
    Dictionary& dictionary = Dictionary::instance();
    dictionary.clear();
    std::wistringstream stream(text);
    dictionary.parse(stream);
    // A stream that failed without reaching its end aborts the run.
    check(stream.eof() || stream.good());
    // A key the dictionary lacks comes back as the key's own text.
    check(dictionary.lookup("no such key", 3) == L"no such key");
    for (const auto& entry : dictionary.entries()) {
        const std::string& key = entry.first;
        const auto& forms = entry.second;
        check(key.size() + 2 <= Dictionary::max_line_length);
        check(forms.m_form1.size() <= Dictionary::max_line_length && forms.m_form2.size() <= Dictionary::max_line_length
              && forms.m_form3.size() <= Dictionary::max_line_length);
        // Kind 0 requires all three forms equal, and kind 2 requires forms 2 and 3 equal.
        check(forms.m_kind != 0 || (forms.m_form2 == forms.m_form1 && forms.m_form3 == forms.m_form1));
        check(forms.m_kind != 2 || forms.m_form2 == forms.m_form3);
        bool lower = true;
        for (char c : key) {
            lower = lower && !(c >= 'A' && c <= 'Z');
        }
        // Lookups are checked only for keys without uppercase letters. Counts 1, 3 and 9 must give
        // form 1, form 2 and form 3 respectively.
        if (lower) {
            check(dictionary.lookup(key, 1) == forms.m_form1);
            check(dictionary.lookup(key, 3) == forms.m_form2);
            check(dictionary.lookup(key, 9) == forms.m_form3);
        }
    }
    return 0;
}
