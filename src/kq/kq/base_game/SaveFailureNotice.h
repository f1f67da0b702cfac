#pragma once

namespace kq::base_game {

// Whether the player still has to hear that saving fails: once for a run of
// failed saves, again only after a save has worked in between or when the
// game's last save asks for it.
class SaveFailureNotice
{
public:
    // A save that worked ends the run of failures; a failed one starts one.
    void record(bool saved);
    // The last save recorded failed, whether told or not.
    bool has_failed() const { return m_failed; }
    // A failure the player has not been told of.
    bool is_due() const { return m_failed && !m_told; }
    // True once per run of failures: the caller tells the player then.
    bool take();
    // The failure is due again although this run's was told: the game's
    // last save is the player's last chance to learn of it.
    void tell_again();

private:
    bool m_failed = false;
    bool m_told = false;
};

} // namespace kq::base_game
