// The page side of the web backend, written in JavaScript (web_page.js) and
// called from C++: the canvas, the input queue, the wait and the storage.
#pragma once

#include <cstdint>

extern "C" {

// The page's size in device pixels.
int gourdlight_page_width();
int gourdlight_page_height();
// Sizes the canvas to width x height pixels, shown `scale` device pixels each.
void gourdlight_canvas_size(int width, int height, int scale);
// Copies the box (x, y, w, h) of an RGBA screen of width x height pixels at
// `rgba` into the canvas.
void gourdlight_canvas_put(const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h);
void gourdlight_cursor_visible(int visible);
void gourdlight_set_title(const char* title);
// Milliseconds since the page started, from the browser's monotonic clock.
double gourdlight_now_ms();
// Fills seven numbers (kind, vk, modifier bits, character, button, x, y)
// with the oldest input and returns 1, or returns 0 when there is none.
int gourdlight_next_input(std::int32_t* fields);
// Gives the page back to the browser until input arrives or `ms` pass
// (`ms` < 0: until input).  Returns at once when input is waiting.
void gourdlight_wait(int ms);
// The bytes stored under `key` (malloc'ed, for the caller to free, their
// count in `length`), or null when there are none.
char* gourdlight_storage_get(const char* key, int* length);
// Stores `length` bytes under `key`; 0 when the browser refused (storage full
// or turned off).
int gourdlight_storage_set(const char* key, const char* bytes, int length);
// The still moment is reached: the page marks itself (data-still="reached" on
// its root element) so that whoever looks knows the frame is final.
void gourdlight_still_reached();
// The program ended with `code`: the page offers to start it again.
void gourdlight_finished(int code);

}
