// messages.cpp -- each player's queue of short texts: blinking ones stay 120 steps,
// scrolling ones lose a character every 7 steps until they are gone.
#include "core/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr int BLINK_STEPS = 10;
constexpr int BLINK_LIFE = 120;
constexpr int SCROLL_STEPS = 7;
} // namespace

void initialize_message_list(MESSAGE_LIST *list)
{
    std::memset(list->text, 0, sizeof list->text);
    std::memset(list->style, 0, sizeof list->style);
    list->count = 0;
    list->timer = 0;
    list->visible = 0;
}

// A text queued while all slots wait is dropped; a longer one is cut to 127 characters.
void queue_message(MESSAGE_LIST *list, int style, const char *format, ...)
{
    if (list->count < 0 || list->count >= MESSAGE_SLOTS)
        return;
    char buffer[MESSAGE_LENGTH];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::memcpy(list->text[list->count], buffer, sizeof buffer);
    list->style[list->count] = static_cast<uint8_t>(style);
    list->visible = 1;
    list->count++;
}

void next_message(MESSAGE_LIST *list)
{
    if (list->count > MESSAGE_SLOTS)
        list->count = MESSAGE_SLOTS;
    for (int i = 1; i < list->count; i++) {
        std::memcpy(list->text[i - 1], list->text[i], MESSAGE_LENGTH);
        list->style[i - 1] = list->style[i];
    }
    if (list->count > 0) {
        list->count--;
        list->visible = list->count > 0 ? 1 : 0;
    }
}

void handle_message_list(MESSAGE_LIST *list)
{
    if (list->count <= 0)
        return;
    char *head = list->text[0];
    switch (list->style[0]) {
    case MESSAGE_BLINK:
        list->timer++;
        if (list->timer % BLINK_STEPS == 0)
            list->visible = !list->visible;
        if (list->timer >= BLINK_LIFE) {
            next_message(list);
            list->timer = 0;
        }
        break;
    case MESSAGE_SCROLL:
        list->timer++;
        if (list->timer % SCROLL_STEPS == 0) {
            head[MESSAGE_LENGTH - 1] = '\0';
            const size_t length = std::strlen(head);
            if (length > 0)
                std::memmove(head, head + 1, length); // the terminator moves too
            if (head[0] == '\0') {
                next_message(list);
                list->timer = 0;
            }
        }
        break;
    default: break; // shown steadily until something else removes it
    }
}
