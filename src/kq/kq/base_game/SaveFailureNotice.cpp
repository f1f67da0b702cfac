/*
 * A success clears both flags and a failure sets only m_failed, so take answers true once per run
 * until a success or tell_again.
 */
#include "kq/base_game/SaveFailureNotice.h"

namespace kq::base_game {

void SaveFailureNotice::record(bool saved)
{
    if (saved) {
        m_failed = false;
        m_told = false;
    } else {
        m_failed = true;
    }
}

bool SaveFailureNotice::take()
{
    if (!is_due()) {
        return false;
    }
    m_told = true;
    return true;
}

void SaveFailureNotice::tell_again()
{
    m_told = false;
}

} // namespace kq::base_game
