#include "kq/resource_manager/ResourceNameValidation.h"

namespace kq::resource_manager {

bool is_valid_resource_name(const std::string& name)
{
    if (name.empty() || name.find_first_of(std::string("\0\\:", 3)) != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace kq::resource_manager
