// MIDI music: a short tune of the demo's own played from the sample bank through the media
// control interface and repeated once by the end-of-playback handler, with what reached the
// MIDI driver printed after it.
#pragma once

namespace demo {

// Writes the tune into the folder `out` (tune.mid), plays it twice, and prints the MIDI
// driver's log when the driver keeps one (the null MIDI driver of the tests, which `./dev demo`
// puts in place of Wine's, writes it to out\midi_log.txt). False (having said why) when the
// music cannot be played or its end never comes.
bool RunMusicDemo(const char* out);

}  // namespace demo
