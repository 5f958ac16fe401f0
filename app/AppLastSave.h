// The last save when the program ends without the user's say.
#pragma once

class TWayfenApp;

// Writes the recorded tracks, the changed waypoints and routes and the
// settings, each failure logged; nothing is shown, since nobody would see
// it. For the ends that give no time to ask (a page that cannot load).
void SaveBeforeForcedEnd(TWayfenApp& app);
