// The start-up check of the speech library.
#pragma once

namespace ui {

// Tells the user when speech cannot work at all; start-up goes on either way.
void probeSpeechPlayback();

}  // namespace ui
