// alsa_quiet.h -- holds back what the ALSA library prints while the sound driver probes for
// a card: a machine without one is normal, and its complaints are not the player's business.
#pragma once

void k7ss_quiet_probe_begin();
// Ends the quiet spell: the messages are dropped when no card was found, and printed as
// usual when the probe found one (then they tell of a real fault).
void k7ss_quiet_probe_end(bool card_found);
