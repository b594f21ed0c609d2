// ObjectivePanelController: types a mission message into its panel, then freezes the game until OK.
//
// One in the "GamePlay" scene, reached through `ObjectivePanelController::instance`. The battle
// manager calls `ShowObjectivePanel` with the opening objective on its first frame and with the
// call to the save zone once the level is cleared; the OK button is bound to `OK()`.
// The typing waits frame by frame, not by game time, so it goes on while the game is frozen.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/block_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/ui/text.h"

namespace iron {

class ObjectivePanelController : public Component {
  public:
    // ---- designer fields
    /// The message text.
    Ref<Text> ObjText;
    /// The panel that holds the message; shown by `ShowObjectivePanel`, hidden by `OK`.
    ObjectRef ObjPanel;
    /// The OK button; shown once the message is complete. Its press calls `OK()`.
    ObjectRef OKButton;
    /// Set on activation; reads empty once the panel is removed.
    static inline Ref<ObjectivePanelController> instance;

    void onActivate() override;
    /// Hides the OK button until a message is complete.
    void onFirstFrame() override;

    /// Shows the panel and types `message` into it, one character a frame; when the last
    /// character has been shown for a frame, the game freezes (time scale 0) and OK appears.
    /// A second call while one types starts a second typist on the same text.
    void ShowObjectivePanel(std::string_view message);
    /// Unfreezes the game (time scale 1, whatever else is on screen) and hides the panel and OK.
    void OK();

    /// The typing routine; its message lives in the block pool, so a battle that shows one
    /// allocates nothing from the heap.
    using Message = std::basic_string<char, std::char_traits<char>, BlockAllocator<char>>;
    Routine TypeMessage(Message message);

    /// The piece of `message` that starts at byte `at` (at least one byte): the characters
    /// appear one a frame, one piece per 16-bit text unit, so a character outside the basic
    /// plane takes two frames (`blankFirst` is set: the first adds nothing, the second the
    /// whole character), and text is never shown half-encoded.
    static size_t pieceAt(std::string_view message, size_t at, bool& blankFirst);

    static void describe(TypeBuilder<ObjectivePanelController>& t);
};

}  // namespace iron
