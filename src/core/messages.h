// messages.h -- each player's queue of short texts shown one after another in a
// twelve-character window: one blinks in place, another scrolls through from the right.
#pragma once

#include <cstdint>

constexpr int MESSAGE_SLOTS = 20;
constexpr int MESSAGE_LENGTH = 128; // bytes of a text, terminator included
constexpr int MESSAGE_WINDOW = 12;  // characters of the window the head is shown in

// How a message is shown while it is the head of the queue.
enum {
    MESSAGE_STEADY = 0, // shown steadily until something else removes it (so is any other)
    MESSAGE_BLINK = 1,  // blinks in place for a while
    MESSAGE_SCROLL = 2, // scrolls through the window from the right
};

struct MESSAGE_LIST {
    char text[MESSAGE_SLOTS][MESSAGE_LENGTH]; // entry 0 is the head, the one shown
    uint8_t style[MESSAGE_SLOTS];             // MESSAGE_BLINK, MESSAGE_SCROLL, other: steady
    int count;                                // entries queued
    int visible;                              // whether the head is drawn this frame
    int timer;                                // game steps the head has been handled
};

void initialize_message_list(MESSAGE_LIST *list);
void queue_message(MESSAGE_LIST *list, int style, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
void next_message(MESSAGE_LIST *list);
void handle_message_list(MESSAGE_LIST *list);
