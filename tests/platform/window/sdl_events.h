// SDL-shaped events for feeding the desktop input source without a display.
#pragma once

#include <SDL.h>

namespace iron::test {

inline SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

/// A left-button mouse event at window point (x, y), from the top-left; a motion holds the button.
inline SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

/// A finger event at window point (x, y) of a 1280 x 720 window (SDL gives fractions).
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x / 1280;
    e.tfinger.y = y / 720;
    return e;
}

inline SDL_Event padButtonEvent(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

inline SDL_Event padAxisEvent(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

inline SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace iron::test
