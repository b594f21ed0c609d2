// Which button the bot finds by a word: the first shown, interactable one of that name in scene
// order, else the first that passes the word to its handler.
#include "bot/screen.h"

#include <gtest/gtest.h>

#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "testkit/harness.h"

namespace iron {
namespace {

class ScreenButton : public testing::Test {
  protected:
    ScreenButton() {
        // Menu: a "play" that cannot be pressed, one inside a switched-off panel, and a
        // "next" whose handler is given "go".
        SceneObject& menu = h.make("Menu");
        button("play", &menu).interactable = false;
        SceneObject& panel = h.make("Panel", &menu);
        button("play", &panel);
        panel.setActive(false);
        button("next", &menu).onPress.push_back(Binding{{}, "Menu", "Open", std::string("go")});
        // Hud: the "play" and "go" that count, and "quit" only as a handler's word; Later: a
        // second "play".
        SceneObject& hud = h.make("Hud");
        button("play", &hud);
        button("go", &hud);
        button("menu", &hud).onPress.push_back(Binding{{}, "Menu", "Open", std::string("quit")});
        button("play", &h.make("Later"));
    }
    Button& button(const char* name, SceneObject* parent) {
        return h.make(name, parent).add<Button>();
    }
    std::string found(std::string_view word) {
        Button* b = screen::button(h.scene(), word);
        return b ? b->object().path() : "none";
    }
    test::Harness h;
};

TEST_F(ScreenButton, FindsTheFirstShownPressableButtonByNameThenByWhatItsHandlerIsGiven) {
    struct Case {
        const char* word;
        const char* expected;
    };
    for (const Case& c : {
             Case{"play", "/Hud/play"},  // past the one that cannot be pressed and the hidden one
             Case{"go", "/Hud/go"},      // a name beats a handler's word met earlier
             Case{"quit", "/Hud/menu"},  // a handler's word when no button has the name
             Case{"missing", "none"},
         })
        EXPECT_EQ(found(c.word), c.expected) << c.word;
}

TEST_F(ScreenButton, FindsWhatIsShownNow) {
    h.scene().findPath("/Hud")->setActive(false);
    EXPECT_EQ(found("play"), "/Later/play");
    EXPECT_EQ(found("go"), "/Menu/next");
    h.scene().findPath("/Menu/Panel")->setActive(true);
    EXPECT_EQ(found("play"), "/Menu/Panel/play");
}

}  // namespace
}  // namespace iron
