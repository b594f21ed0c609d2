// Text: a line or block of interface text with its colour, size and alignment.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class Text : public Component {
  public:
    std::string text;
    Color color = Color::white();
    /// Height of a line in canvas units.
    float fontSize = 24;
    TextAlignment alignment = TextAlignment::Center;

    void setText(std::string value) { text = std::move(value); }
};

}  // namespace iron
