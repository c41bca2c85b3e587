// messages.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "modes/messages.h"

void initialize_message_list(MESSAGE_LIST *list) { }
void queue_message(MESSAGE_LIST *list, int style, const char *format, ...) { }
void next_message(MESSAGE_LIST *list) { }
void handle_message_list(MESSAGE_LIST *list) { }
void draw_messages(MESSAGE_LIST *list, GM_GAME *game, GM_THEME *theme) { }
