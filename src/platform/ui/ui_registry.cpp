// Registration of the interface components and the picture loader.
#include "platform/engine/registry.h"
#include "platform/ui/ui.h"

namespace iron {

// Binds each interface component type to a string name in the shared registry, with the members
// that can be reached by name. Image, Slider and Toggle pass their own `describe` function, while
// the other types list their members inline, so a new field must be added in whichever place its
// type uses. The picture loader goes into the same registry under Picture's media kind.
// `resetUiState` is separate: it puts back the layout values and leaves the registrations as they
// are.
void registerUiComponents() {
    registry().add<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
        t.field("referenceWidth", &Canvas::referenceWidth);
        t.field("referenceHeight", &Canvas::referenceHeight);
        t.field("matchHeight", &Canvas::matchHeight);
        t.field("fitInside", &Canvas::fitInside);
        t.field("sortOrder", &Canvas::sortOrder);
        t.field("focusable", &Canvas::focusable);
    });
    registry().add<UiRect>("UiRect", [](TypeBuilder<UiRect>& t) {
        t.field("anchorMin", &UiRect::anchorMin);
        t.field("anchorMax", &UiRect::anchorMax);
        t.field("pivot", &UiRect::pivot);
        t.field("size", &UiRect::size);
    });
    registry().add<Text>("Text", [](TypeBuilder<Text>& t) {
        t.field("text", &Text::text);
        t.field("color", &Text::color);
        t.field("fontSize", &Text::fontSize);
        t.enumField("alignment", &Text::alignment,
                    {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
                     "Bottom", "BottomRight"});
        t.method("setText", &Text::setText);
    });
    registry().add<Image>("Image", &Image::describe);
    registry().add<Button>("Button", [](TypeBuilder<Button>& t) {
        t.field("interactable", &Button::interactable);
        t.field("onPress", &Button::onPress);
        t.field("onRelease", &Button::onRelease);
        t.field("normalColor", &Button::normalColor);
        t.field("pressedColor", &Button::pressedColor);
        t.field("disabledColor", &Button::disabledColor);
        t.field("highlightedColor", &Button::highlightedColor);
    });
    registry().add<Slider>("Slider", &Slider::describe);
    registry().add<Toggle>("Toggle", &Toggle::describe);
    // The cast hides the picture's type but shares ownership with the pointer `loadPicture`
    // returned, so the picture is still destroyed correctly when its last owner lets go. A null
    // result stays null, and `error` goes straight through.
    registry().setMediaLoader(Picture::kMediaKind, [](const std::string& path, std::string* error) {
        return std::static_pointer_cast<const void>(loadPicture(path, error));
    });
}

void resetUiState() {
    setUiScreenSize(kDefaultUiScreenSize);
    setUiSafeArea({});
    setUiScale(1);
}

}  // namespace iron
