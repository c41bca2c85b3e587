// screen_key_test.cpp -- the full-screen key's hooks fed the keyboard's events as the library
// feeds them: which Enters still reach the screens, and whether the display is to switch.
#include <allegro.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "display/screen_key.h"

namespace {

int scancode_of(const std::string &name)
{
    if (name == "alt")
        return KEY_ALT;
    if (name == "altgr")
        return KEY_ALTGR;
    if (name == "pad")
        return KEY_ENTER_PAD;
    return KEY_ENTER;
}

// What the library does with one key: the key array first, then the hook; a press then
// goes into the buffer through the character hook. Gives for an Enter pressed 'E' when it
// reached both the key array and the buffer, '-' when it reached neither.
std::string feed(const std::string &step)
{
    const bool up = step[0] == '~';
    const int code = scancode_of(up ? step.substr(1) : step);
    key[code] = up ? 0 : -1;
    gm_screen_key_event(up ? code | 0x80 : code);
    if (up || (code != KEY_ENTER && code != KEY_ENTER_PAD))
        return "";
    int scancode = code;
    const bool buffered = gm_screen_key_char(13, &scancode) != 0 || scancode != 0;
    const bool in_array = key[code] != 0;
    return in_array == buffered ? (in_array ? "E" : "-") : "?";
}

// Plays the steps: key names, "~" before a release; "note" remembers the hold in
// progress, "end" ends the one noted, as the display does on finding Enter up.
std::string play(const std::string &steps)
{
    std::istringstream in(steps);
    std::string step, reached;
    unsigned noted = 0;
    while (in >> step) {
        if (step == "note")
            noted = gm_screen_key_hold();
        else if (step == "end")
            gm_screen_key_end_hold(noted);
        else
            reached += feed(step);
    }
    return reached;
}

void let_everything_go()
{
    play("~enter ~pad ~alt ~altgr");
    gm_screen_key_pressed();
}

TEST(ScreenKey, AltEnterSwitchesAndItsEnterReachesNoScreen)
{
    struct CASE {
        const char *name;
        const char *steps;
        const char *reached; // per Enter pressed: E reached the screens, - did not
        bool switches;
    };
    const CASE cases[] = {
        {"a plain Enter", "enter ~enter", "E", false},
        {"Alt+Enter", "alt enter ~enter ~alt", "-", true},
        {"its repeats while held", "alt enter enter enter ~enter ~alt", "---", true},
        {"Alt let go first, then a plain Enter", "alt enter ~alt enter enter ~enter enter ~enter",
         "---E", true},
        {"Alt pressed while a menu's Enter is held", "enter alt enter ~enter ~alt", "EE", false},
        {"twice: the second undoes the first", "alt enter ~enter enter ~enter ~alt", "--", false},
        {"keypad Enter with AltGr", "altgr pad ~pad ~altgr", "-", true},
        {"the release went to another window", "alt enter note ~alt end enter ~enter", "-E", true},
        {"a hold begun since is not ended", "alt enter note ~enter enter end enter ~enter ~alt",
         "---", false},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        let_everything_go();
        EXPECT_EQ(play(c.steps), c.reached);
        EXPECT_EQ(gm_screen_key_pressed(), c.switches);
        EXPECT_FALSE(gm_screen_key_pressed()) << "the presses are taken";
    }
    let_everything_go();
}

} // namespace
