// The seat: its keyboard through xkbcommon with the keymap the compositor
// sends (sent again when the layout changes: the new one replaces the old),
// and its pointer, whose position on any output's surface is a position on
// the platform's screen.  The seat's capabilities may change at any time; a
// keyboard or pointer is taken up when it appears and let go of when it
// goes.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "platform/backend/wayland/wayland_backend_impl.h"

namespace platform::wayland {
namespace {

WaylandBackend* BackendOf(void* data) { return static_cast<WaylandBackend*>(data); }

void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  BackendOf(data)->OnKeymap(fd, size, format);
}

void OnKeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}

void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
  BackendOf(data)->OnKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                 std::uint32_t locked, std::uint32_t group) {
  BackendOf(data)->OnKeyboardModifiers(depressed, latched, locked, group);
}

void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {
    .keymap = OnKeymap,
    .enter = OnKeyboardEnter,
    .leave = OnKeyboardLeave,
    .key = OnKey,
    .modifiers = OnModifiers,
    .repeat_info = OnRepeatInfo,
};

void OnPointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  BackendOf(data)->OnPointerEnter(surface, serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) { BackendOf(data)->OnPointerLeave(); }

void OnPointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  BackendOf(data)->OnPointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void OnPointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                     std::uint32_t state) {
  BackendOf(data)->OnPointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

void OnPointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t value) {
  if (value != 0) BackendOf(data)->OnPointerWheel();
}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

const wl_pointer_listener kPointerListener = {
    .enter = OnPointerEnter,
    .leave = OnPointerLeave,
    .motion = OnPointerMotion,
    .button = OnPointerButton,
    .axis = OnPointerAxis,
    .frame = OnPointerFrame,
    .axis_source = OnPointerAxisSource,
    .axis_stop = OnPointerAxisStop,
    .axis_discrete = OnPointerAxisDiscrete,
};

void OnSeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  BackendOf(data)->OnSeatCapabilities(capabilities);
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {
    .capabilities = OnSeatCapabilities,
    .name = OnSeatName,
};

}  // namespace

void ListenToSeat(WlSeat& seat, WaylandBackend* backend) { wl_seat_add_listener(seat.seat, &kSeatListener, backend); }

void WaylandBackend::OnSeatCapabilities(std::uint32_t capabilities) {
  if (seat_ == nullptr) return;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && seat_->keyboard == nullptr) {
    seat_->keyboard = std::make_unique<WlKeyboard>();
    seat_->keyboard->keyboard = wl_seat_get_keyboard(seat_->seat);
    wl_keyboard_add_listener(seat_->keyboard->keyboard, &kKeyboardListener, this);
  } else if (!keyboard && seat_->keyboard != nullptr) {
    wl_keyboard_release(seat_->keyboard->keyboard);
    seat_->keyboard.reset();
  }
  if (pointer && seat_->pointer == nullptr) {
    seat_->pointer = std::make_unique<WlPointer>();
    seat_->pointer->pointer = wl_seat_get_pointer(seat_->seat);
    wl_pointer_add_listener(seat_->pointer->pointer, &kPointerListener, this);
  } else if (!pointer && seat_->pointer != nullptr) {
    wl_pointer_release(seat_->pointer->pointer);
    seat_->pointer.reset();
  }
}

// The keymap comes as a file to map; one that cannot be read leaves the
// keyboard without keys rather than with a wrong layout.
void WaylandBackend::OnKeymap(int fd, std::uint32_t size, std::uint32_t format) {
  if (seat_ == nullptr || seat_->keyboard == nullptr || format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
    close(fd);
    return;
  }
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) {
    seat_->keyboard->translator.SetKeymap({});
    return;
  }
  // The text ends with a NUL byte that is no part of it.
  const char* text = static_cast<const char*>(mapped);
  std::size_t length = size;
  while (length > 0 && text[length - 1] == '\0') --length;
  seat_->keyboard->translator.SetKeymap(std::string(text, length));
  munmap(mapped, size);
}

void WaylandBackend::OnKey(std::uint32_t key, bool down) {
  if (seat_ == nullptr || seat_->keyboard == nullptr) return;
  keyEvents_.clear();
  seat_->keyboard->translator.Key(key, down, false, keyEvents_);
  for (InputEvent& event : keyEvents_) {
    event.window = saverWindow_;
    Push(event);
  }
}

void WaylandBackend::OnKeyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                         std::uint32_t group) {
  if (seat_ != nullptr && seat_->keyboard != nullptr) {
    seat_->keyboard->translator.SetModifiers(depressed, latched, locked, group);
  }
}

// The cursor is hidden on our surfaces while the saver hides it: a null
// cursor image is the protocol's way.
void WaylandBackend::OnPointerEnter(wl_surface* surface, std::uint32_t serial, double x, double y) {
  if (seat_ == nullptr || seat_->pointer == nullptr) return;
  seat_->pointer->enterSerial = serial;
  seat_->pointer->over = SurfaceOf(surface);
  if (!cursorVisible_) wl_pointer_set_cursor(seat_->pointer->pointer, serial, nullptr, 0, 0);
  OnPointerMotion(x, y);
}

void WaylandBackend::OnPointerLeave() {
  if (seat_ != nullptr && seat_->pointer != nullptr) seat_->pointer->over = nullptr;
}

void WaylandBackend::OnPointerMotion(double x, double y) {
  if (seat_ == nullptr || seat_->pointer == nullptr) return;
  int screenX = 0;
  int screenY = 0;
  ToScreen(seat_->pointer->over, x, y, screenX, screenY);
  if (screenX == pointerX_ && screenY == pointerY_) return;
  pointerX_ = screenX;
  pointerY_ = screenY;
  InputEvent moved;
  moved.kind = InputEvent::Kind::MouseMove;
  moved.window = saverWindow_;
  moved.x = screenX;
  moved.y = screenY;
  Push(moved);
}

// The old platform knew no wheel; a turn of it is a click of the middle
// button, as on X11, so that turning the wheel ends the saver.
void WaylandBackend::OnPointerWheel() {
  OnPointerButton(BTN_MIDDLE, true);
  OnPointerButton(BTN_MIDDLE, false);
}

// Left, right and middle; every other button counts as the middle one, so
// that pressing it still ends the saver.
void WaylandBackend::OnPointerButton(std::uint32_t button, bool down) {
  InputEvent event;
  event.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  event.window = saverWindow_;
  event.button = button == BTN_LEFT ? 0 : button == BTN_RIGHT ? 1 : 2;
  event.x = pointerX_;
  event.y = pointerY_;
  Push(event);
}

}  // namespace platform::wayland
