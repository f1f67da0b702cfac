#pragma once

namespace kq::ho_game {

// The short tune of the two completion dialogs, "win_theme.ogg", played once
// over the music while the dialog is shown. Without its file the tune is a
// silent theme: the music below still fades out and comes back.
class WinTune
{
public:
    // Loads the tune into the segment being recorded; safe on a loading thread.
    static void prefetch();
    // Rewound and pushed as a theme that plays once, fading in from silence
    // while the theme below fades out. Main thread.
    static void push();
    // The tune fades out and the theme below comes back. Main thread.
    static void pop();
};

} // namespace kq::ho_game
