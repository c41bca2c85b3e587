// well_overlays.h -- what is drawn over a player's well: the last combo's passes and points
// rising from it, the rows a battle combo sends flying towards the other well, and the result
// card of a finished game.
#pragma once

struct GM_GAME;
struct GM_THEME;

constexpr int CARD_LINES = 6;
constexpr int CARD_LINE_LENGTH = 12; // characters, the width of a well of the shipped themes

// The lines of one player's result card, top to bottom; the modes fill it, the drawing
// centres each line over the well.
struct GM_RESULT_CARD {
    char line[CARD_LINES][CARD_LINE_LENGTH + 1];
    int count;
};

// The player's last combo while it is shown ("x3" above "+540"), and in battle the solid
// rows it sent, moving from this well towards the other. Nothing when none is shown.
void draw_combo_shown(GM_GAME *game, GM_THEME *theme);
// The card on a framed panel over the middle of the player's well.
void draw_result_card(GM_GAME *game, GM_THEME *theme, const GM_RESULT_CARD *card);
// Adds a line to the card, formatted like printf and cut to the card's width; a card that
// is full keeps its lines.
void draw_card_line(GM_RESULT_CARD *card, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
