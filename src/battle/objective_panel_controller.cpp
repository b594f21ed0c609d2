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

void ObjectivePanelController::ShowObjectivePanel(std::string message) {
    IRON_REQUIRED(ObjPanel).setActive(true);
    startRoutine(TypeMessage(std::move(message)));
}

void ObjectivePanelController::OK() {
    frameTime().setTimeScale(1);
    IRON_REQUIRED(ObjPanel).setActive(false);
    IRON_REQUIRED(OKButton).setActive(false);
}

Routine ObjectivePanelController::TypeMessage(std::string message) {
    IRON_REQUIRED(ObjText).text.clear();
    const std::vector<std::string> characters = splitCharacters(message);
    size_t next = 0;
    while (next < characters.size()) {
        // Appends to whatever the text shows now: a second message typed at the same time
        // interleaves with this one, as the panel always did.
        IRON_REQUIRED(ObjText).text += characters[next];
        co_await nextFrame();
        ++next;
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

std::vector<std::string> ObjectivePanelController::splitCharacters(const std::string& message) {
    std::vector<std::string> pieces;
    pieces.reserve(message.size());
    size_t i = 0;
    while (i < message.size()) {
        size_t length = sequenceLength(static_cast<unsigned char>(message[i]));
        bool whole = length > 0 && i + length <= message.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(message[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            // A stray byte is shown as it is, one frame, so nothing of the message is lost.
            pieces.emplace_back(1, message[i]);
            ++i;
            continue;
        }
        // Characters beyond the basic plane are two 16-bit units: a frame with nothing new,
        // then the whole character.
        if (length == 4) pieces.emplace_back();
        pieces.push_back(message.substr(i, length));
        i += length;
    }
    return pieces;
}

void ObjectivePanelController::describe(TypeBuilder<ObjectivePanelController>& t) {
    t.field("ObjText", &ObjectivePanelController::ObjText, FieldFlag::Required);
    t.field("ObjPanel", &ObjectivePanelController::ObjPanel, FieldFlag::Required);
    t.field("OKButton", &ObjectivePanelController::OKButton, FieldFlag::Required);
    t.method("ShowObjectivePanel", &ObjectivePanelController::ShowObjectivePanel);
    t.method("OK", &ObjectivePanelController::OK);
}

}  // namespace iron
