#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The options, players and new-player screens and their notices, on the
// 1024 x 768 design area unless named otherwise, layers at opacity 255
// without masks:
//   "options"               a "frame", "title", a caption left of each of
//                           the five controls the screen adds (the effects
//                           and music sliders at (364, 220) and (364, 305),
//                           the full-screen, help and cursor boxes at
//                           (660, 335), (660, 386) and (660, 437)), and
//                           "close -b" with its highlight "close" over it.
//   "profiles"              a "frame", "title" and "create -n" with its
//                           "create -r"; nothing lies where the five rows
//                           go, (283, 267 + 48 i), 458 x 44.
//   "profile_cell"          458 x 44: "plate", "name" under the name label's
//                           box (90, 2) 268 x 32, "delete -r" and over it
//                           "delete -n" (its text on a clear ground).
//   "empty_profile_cell"    458 x 44: "plate" and "free" ("Free slot").
//   "enter_name"            a "frame", "title", "prompt", "edit_frame" round
//                           the edit box (360, 374) 322 x 40, "ok -n" and "ok -r".
//   "delete_profile_dialog" a "frame", "title", "subtitle", "yes -n"/"-r", "no -n"/"-r".
//   "same_profile_dialog"   a "frame", "title", "subtitle", "ok -n"/"-r".
//   "unsaved_progress_dialog" a "frame", the bare text grounds "title",
//                           "reason" and "goes_on", "ok -n"/"-r".
//   "notice_dialog"         a "frame", a blank "message", "ok -n"/"-r".
void add_options_and_profiles(DataSet& data);

} // namespace kq::data_generator
