// The objective panel: one character a frame, then the game waits for OK.
#include "battle/objective_panel_controller.h"

#include "platform/engine/engine.h"

namespace iron {

void ObjectivePanelController::onActivate() {
    instance = this;
}

void ObjectivePanelController::onFirstFrame() {
    IRON_REQUIRED(OKButton).setActive(false);
}

void ObjectivePanelController::ShowObjectivePanel(std::string_view message) {
    IRON_REQUIRED(ObjPanel).setActive(true);
    startRoutine(TypeMessage(Message(message)));
}

void ObjectivePanelController::OK() {
    frameTime().setTimeScale(1);
    IRON_REQUIRED(ObjPanel).setActive(false);
    IRON_REQUIRED(OKButton).setActive(false);
}

Routine ObjectivePanelController::TypeMessage(Message message) {
    IRON_REQUIRED(ObjText).text.clear();
    const std::string_view all(message);
    size_t at = 0;
    while (at < all.size()) {
        bool blankFirst = false;
        const size_t length = pieceAt(all, at, blankFirst);
        if (blankFirst) co_await nextFrame();
        // Appends to whatever the text shows now: a second message typed at the same time
        // interleaves with this one, as the panel always did.
        IRON_REQUIRED(ObjText).text += all.substr(at, length);
        co_await nextFrame();
        at += length;
    }
    frameTime().setTimeScale(0);
    IRON_REQUIRED(OKButton).setActive(true);
}

namespace {

/// Length of the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

size_t ObjectivePanelController::pieceAt(std::string_view message, size_t at, bool& blankFirst) {
    const size_t length = sequenceLength(static_cast<unsigned char>(message[at]));
    bool whole = length > 0 && at + length <= message.size();
    for (size_t k = 1; whole && k < length; ++k)
        whole = (static_cast<unsigned char>(message[at + k]) & 0xC0) == 0x80;
    // A stray byte is shown as it is, one frame, so nothing of the message is lost.
    // Characters beyond the basic plane are two 16-bit units: a frame with nothing new, then
    // the whole character.
    blankFirst = whole && length == 4;
    return whole ? length : 1;
}

void ObjectivePanelController::describe(TypeBuilder<ObjectivePanelController>& t) {
    t.field("ObjText", &ObjectivePanelController::ObjText, FieldFlag::Required);
    t.field("ObjPanel", &ObjectivePanelController::ObjPanel, FieldFlag::Required);
    t.field("OKButton", &ObjectivePanelController::OKButton, FieldFlag::Required);
    t.method("ShowObjectivePanel", &ObjectivePanelController::ShowObjectivePanel);
    t.method("OK", &ObjectivePanelController::OK);
}

}  // namespace iron
