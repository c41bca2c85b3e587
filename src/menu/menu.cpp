// menu.cpp -- the menu engine: building and drawing menus, one frame of input, the slides,
// the main-menu loop and the return to it after a game.
#include "menu/menu.h"

#include "bitmap/animation.h"
#include "bitmap/font.h"
#include "display/display.h"
#include "gfx/transitions.h"
#include "modes/joystick.h"
#include "modes/play.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"

GM_MENU_TREE gm_menu_tree{};
GM_MENU gm_menu[MENU_COUNT];
int32_t current_menu = MENU_MAIN;
uint8_t menu_quit = 0;
int32_t dlet = 0;
int32_t blet = 1;

const int forward_slide[SLIDE_FRAMES] = {0,   25,  49,  72,  94,  115, 135, 154, 172, 189, 205, 220,
                                         234, 247, 259, 270, 280, 289, 297, 304, 310, 315, 319};
const int backward_slide[SLIDE_FRAMES] = {320, 295, 271, 248, 226, 205, 185, 166,
                                          148, 131, 115, 100, 86,  73,  61,  50,
                                          40,  31,  23,  16,  10,  5,   1};

namespace {

constexpr int SCREEN_W_FRONT = 320;
constexpr int SCREEN_H_FRONT = 240;
constexpr int MARKER_GAP = 22;     // the marker stands this far left of the selected label
constexpr int UNSELECTED_DROP = 2; // unselected labels sit this much lower
constexpr int LOGO_Y = 15;
constexpr int HELP_Y = 231;
constexpr int JOY_REPEAT = 16; // a held stick acts once every this many frames
constexpr int FADE_SPEED = 3;

void copy_text(char *to, int size, const char *from) { ustrzcpy(to, size, from ? from : ""); }

GM_MENU_ITEM *selected_item()
{
    GM_MENU *m = &gm_menu[current_menu];
    if (m->selected < 0 || m->selected >= m->item_count)
        return nullptr;
    return &m->items[m->selected];
}

// The volume items act on every frame a key is held, so the value runs while it is held.
bool is_volume_item()
{
    return current_menu == MENU_AUDIO &&
           (gm_menu[MENU_AUDIO].selected == 0 || gm_menu[MENU_AUDIO].selected == 1);
}

bool is_music_volume_item()
{
    return current_menu == MENU_AUDIO && gm_menu[MENU_AUDIO].selected == 1;
}

bool joy_any_direction()
{
    return zel_joy_left(0) || zel_joy_right(0) || zel_joy_up(0) || zel_joy_down(0);
}

bool joy_any_button()
{
    return zel_joy_button(0, 0) || zel_joy_button(0, 1) || zel_joy_button(0, 2);
}

// The front end draws into screen_buffer, which the logo intro creates with the first
// display mode; when no intro ran, the menus make both themselves.
void ensure_front_screen(PALETTE palette)
{
    if (screen_buffer)
        return;
    gm_gfx_mode(SCREEN_W_FRONT, SCREEN_H_FRONT, palette);
    screen_buffer = create_bitmap(SCREEN_W_FRONT, SCREEN_H_FRONT);
    clear_bitmap(screen_buffer);
}

// The backward slide out of the key-binding screen: the parent comes in from the right
// over the old screen saved in gef_screen.
void draw_back_from_keyboard(int o)
{
    draw_menu_screen(screen_buffer, o, 0);
    blit(gef_screen, screen_buffer, 0, 0, o - SCREEN_W_FRONT, 0, SCREEN_W_FRONT, SCREEN_H_FRONT);
}

void go_back()
{
    gm_play_front_sound(SOUND_BACK);
    if (current_menu == MENU_MAIN) {
        gm_menu[MENU_MAIN].selected = MAIN_MENU_EXIT_ITEM;
    } else if (current_menu == MENU_KEYBOARD) {
        current_menu = gm_menu[current_menu].parent;
        if (gm_options.transitions) {
            gm_play_front_sound(SOUND_SWOOSH);
            blit(screen_buffer, gef_screen, 0, 0, 0, 0, SCREEN_W_FRONT, SCREEN_H_FRONT);
            gm_run_slide(backward_slide, draw_back_from_keyboard);
        }
    } else {
        current_menu = gm_menu[current_menu].parent;
    }
    clear_keybuf();
    key[KEY_ESC] = 0;
    blet = 0;
}

// Up and Down: the highlight wraps at both ends. True when it moved.
bool move_highlight(int key_code, int (*joy_dir)(int), int step)
{
    if (key[key_code] || (joy_dir(0) && dlet % JOY_REPEAT == 0)) {
        GM_MENU *m = &gm_menu[current_menu];
        if (m->item_count > 0)
            m->selected = (m->selected + step + m->item_count) % m->item_count;
        gm_play_front_sound(SOUND_MOVE);
        clear_keybuf();
        key[key_code] = 0;
        dlet++;
        return true;
    }
    if (joy_dir(0))
        dlet++;
    return false;
}

// Left and Right: the selected item's handler; the music volume changes in silence. True
// when the handler ran.
bool change_value(int key_code, int (*joy_dir)(int), bool right)
{
    if (key[key_code] || (joy_dir(0) && dlet % JOY_REPEAT == 0)) {
        GM_MENU_ITEM *item = selected_item();
        void (*proc)() = item ? (right ? item->right_proc : item->left_proc) : nullptr;
        if (!proc)
            return false;
        if (!is_music_volume_item())
            gm_play_front_sound(SOUND_CHANGE);
        const bool repeats = is_volume_item();
        proc();
        if (!repeats) {
            clear_keybuf();
            key[key_code] = 0;
            dlet++;
        }
        return true;
    }
    if (joy_dir(0))
        dlet++;
    return false;
}

// True when Enter (or the stick's button) was taken, with a handler or without.
bool select_item()
{
    if (!key[KEY_ENTER] && !((zel_joy_button(0, 0) || zel_joy_button(0, 2)) && blet))
        return false;
    GM_MENU_ITEM *item = selected_item();
    if (item && item->select_proc) {
        gm_play_front_sound(SOUND_SELECT);
        item->select_proc();
    }
    clear_keybuf();
    key[KEY_ENTER] = 0;
    blet = 0;
    return true;
}

void show_menu_first()
{
    if (gm_options.transitions) {
        gm_set_palette(screen_palette);
        gm_play_front_sound(SOUND_SWOOSH);
        draw_menu_screen(screen_buffer, 0, 0);
        gef_split_in_horizontal(screen_buffer);
    } else {
        gm_set_palette(black_palette);
        draw_menu_screen(screen_buffer, 0, 0);
        gm_screen_blit(screen_buffer);
        gm_fade_in(screen_palette, FADE_SPEED);
    }
}

} // namespace

void gm_run_slide(const int *offsets, void (*draw_frame)(int offset))
{
    for (int i = 0; i < SLIDE_FRAMES; i++) {
        draw_frame(offsets[i]);
        gm_vsync();
        gm_screen_blit(screen_buffer);
    }
}

void initialize_menu(GM_MENU *menu, int parent)
{
    menu->item_count = 0;
    menu->selected = 0;
    menu->parent = parent;
}

void add_menu_item(GM_MENU *menu, const char *label, const char *help, int x, int y,
                   void (*left_proc)(), void (*right_proc)(), void (*select_proc)())
{
    if (menu->item_count < 0 || menu->item_count >= MENU_ITEMS)
        return;
    GM_MENU_ITEM *item = &menu->items[menu->item_count];
    copy_text(item->label, MENU_LABEL_SIZE, label);
    copy_text(item->help, MENU_HELP_SIZE, help);
    item->x = x;
    item->y = y;
    item->left_proc = left_proc;
    item->right_proc = right_proc;
    item->select_proc = select_proc;
    menu->item_count++;
}

void draw_menu(GM_MENU *menu, BITMAP *bp, int x, int y)
{
    const bool has_selection = menu->selected >= 0 && menu->selected < menu->item_count;
    if (has_selection) {
        gm_select_sprite.x = menu->items[menu->selected].x - MARKER_GAP;
        gm_select_sprite.y = menu->items[menu->selected].y;
    }
    blit(gm_menu_bg_image, bp, 0, 0, x, y, SCREEN_W_FRONT, SCREEN_H_FRONT);
    if (current_menu != MENU_KEYBOARD && gm_logo_image)
        draw_sprite(bp, gm_logo_image, x, y + LOGO_Y);
    if (gm_menu_tree.draw_panel)
        gm_menu_tree.draw_panel(current_menu, bp, x, y);
    for (int i = 0; i < menu->item_count && i < MENU_ITEMS; i++) {
        const GM_MENU_ITEM &item = menu->items[i];
        if (i == menu->selected)
            zel_textout(bp, &gm_big_menu_font, x + item.x, y + item.y, item.label);
        else
            zel_textout(bp, &gm_big_menu_font_un, x + item.x, y + item.y + UNSELECTED_DROP,
                        item.label);
    }
    gm_select_sprite.frame++;
    draw_animation(gm_select_sprite.animation, gm_select_sprite.frame, bp, x + gm_select_sprite.x,
                   y + gm_select_sprite.y);
    if (has_selection)
        zel_textout_center(bp, &gm_menu_font, x, y + HELP_Y, menu->items[menu->selected].help);
}

void draw_menu_screen(BITMAP *bp, int x, int y) { draw_menu(&gm_menu[current_menu], bp, x, y); }

void update_menu_screen()
{
    draw_menu_screen(screen_buffer, 0, 0);
    gm_vsync();
    gm_screen_blit(screen_buffer);
}

bool do_menu_controls()
{
    zel_joy_poll();
    if (!joy_any_direction())
        dlet = 0;
    if (!joy_any_button())
        blet = 1;
    bool acted = false;
    if (key[KEY_ESC] || (zel_joy_button(0, 1) && blet)) {
        go_back();
        acted = true;
    }
    acted |= move_highlight(KEY_UP, zel_joy_up, -1);
    acted |= move_highlight(KEY_DOWN, zel_joy_down, 1);
    acted |= change_value(KEY_LEFT, zel_joy_left, false);
    acted |= change_value(KEY_RIGHT, zel_joy_right, true);
    acted |= select_item();
    return acted;
}

void main_menu_quit_proc() { menu_quit = 1; }

namespace {

// Thirty seconds of the menu's frames without a key on the main menu start the demo.
constexpr int DEMO_IDLE_FRAMES = 30 * 60;

// The menus read the key array, so the key buffer only fills: a key in it is a key pressed
// since the last frame, and it is emptied here.
bool any_key_down()
{
    bool pressed = keypressed();
    clear_keybuf();
    for (int k = 1; k < KEY_MAX && !pressed; k++)
        pressed = key[k] != 0;
    return pressed;
}

// The picture of the marker as the next menu frame would draw it.
BITMAP *marker_at_next_frame()
{
    return animation_frame_for_tick(gm_select_sprite.animation,
                                    static_cast<uint32_t>(gm_select_sprite.frame + 1));
}

// One frame of the main menu: redrawn only when an input acted or the marker's picture moved
// on since the last one drawn, otherwise the marker's tick moves on as a drawing would move
// it; presented only when the picture changed. Either way the frame waits for its moment.
void menu_frame(bool redraw, BITMAP **marker_drawn)
{
    BITMAP *marker = marker_at_next_frame();
    if (redraw || marker != *marker_drawn) {
        draw_menu_screen(screen_buffer, 0, 0);
        *marker_drawn = marker;
    } else {
        gm_select_sprite.frame++;
    }
    gm_wait_retrace();
    gm_present_changed(screen_buffer);
}

// The demo leaves as a game does, and the key that ended it does nothing on the menu.
void run_demo()
{
    gm_fade_out(FADE_SPEED);
    k7ss_stop_mod();
    gm_play_demo();
    clear_keybuf();
    while (any_key_down())
        rest(1);
    clear_keybuf();
}

} // namespace

void gm_main_menu()
{
    if (gm_menu_tree.build)
        gm_menu_tree.build();
    ensure_front_screen(gm_options.transitions ? screen_palette : black_palette);
    k7ss_play_mod(GM_MENU_MUSIC);
    show_menu_first();
    // The loop is paced whatever the vsync setting: unpaced it would spin a core on an idle
    // menu, and the frame-counted repeats (held volumes, the joystick) would race.
    int idle = 0;
    bool redraw = true;
    BITMAP *marker_drawn = nullptr;
    while (!menu_quit) {
        // The window's close button leaves as Exit does; the settings are saved on the way out.
        if (gm_close_requested()) {
            main_menu_quit_proc();
            break;
        }
        idle = current_menu == MENU_MAIN && !any_key_down() ? idle + 1 : 0;
        if (idle >= DEMO_IDLE_FRAMES) {
            run_demo();
            idle = 0;
            redraw = true;
            continue;
        }
        redraw |= do_menu_controls();
        menu_frame(redraw, &marker_drawn);
        redraw = false;
    }
    gm_wake_library_timer(); // the program ends after the menus have left
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gef_split_out_horizontal_b(screen_buffer);
    } else {
        gm_fade_out(FADE_SPEED);
    }
}

void reset_menus() { return_to_menu(MENU_MAIN); }

void return_to_menu(int menu)
{
    gm_gfx_mode(SCREEN_W_FRONT, SCREEN_H_FRONT,
                gm_options.transitions ? screen_palette : black_palette);
    current_menu = menu >= 0 && menu < MENU_COUNT ? menu : MENU_MAIN;
    if (gm_place <= 9)
        k7ss_play_mod(GM_MENU_MUSIC);
    draw_menu_screen(screen_buffer, 0, 0);
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gef_split_in_horizontal(screen_buffer);
    } else {
        gm_screen_blit(screen_buffer);
        gm_fade_in(screen_palette, FADE_SPEED);
    }
}
