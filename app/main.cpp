#include <cstdio>

#include "kq/system_tools/Locale.h"

int main()
{
    kq::system_tools::set_up_locale();
    std::printf("Tova Merel: Quorin Vault %s\n", KQ_VERSION);
    return 0;
}
