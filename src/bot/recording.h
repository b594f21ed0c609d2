// Recording: the inputs of one simulated run, frame by frame, and the text file that keeps them.
//
// The file, one item a line ("#" starts a comment line):
//   ironshift-recording 1
//   run mode M level L vehicle V seed S from menu|battle
//   store KEY VALUE          (the saved progress the run started from, one line a key)
//   FRAME press X Y [LABEL]  (a tap; LABEL names the button meant)
//   FRAME stick X Y | FRAME release | FRAME look X Y | FRAME drive THROTTLE STEERING BRAKE
//   end FRAMES               (the run's length; always the last line)
// Frames count from the run's first frame, 0, and never go back. Numbers are written so that
// reading them gives back the very same floats, so a replay does exactly what the run did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bot/bot_action.h"
#include "platform/prefs/prefs.h"

namespace iron {

struct RecordedAction {
    int frame = 0;
    BotAction action;
};

struct Recording {
    int32_t mode = 1, level = 1, vehicle = 0;
    uint64_t seed = 1;
    /// The run started at the menu (a bot's run), or straight in the battle.
    bool fromMenu = true;
    /// The stored progress at the start of the run, ordered by key.
    std::vector<PrefsEntry> store;
    std::vector<RecordedAction> actions;
    /// Frames the run took.
    int frames = 0;

    void write(std::ostream& to) const;
    /// Reads a recording; on a problem returns nothing and sets `error` to "LINE: message"
    /// (line numbers from 1). Never throws for anything in the text, and stops at the limits
    /// below however much text the stream holds.
    static std::optional<Recording> read(std::istream& from, std::string& error);
    /// Reads the recording file at `path`: only a regular file no larger than
    /// `kLargestRecording` (a device, a FIFO or a folder is refused without waiting on it).
    /// On a problem `error` is "LINE: message", "cannot be opened", "not a regular file" or
    /// that it is too large.
    static std::optional<Recording> readFile(const std::string& path, std::string& error);
};

/// Longest run a recording may describe (a day at 60 frames a second).
inline constexpr int kMaxRecordedFrames = 60 * 60 * 60 * 24;
/// Largest recording read, in bytes: some 40 times a 20-minute battle's with an action in
/// every frame.
inline constexpr size_t kLargestRecording = size_t(64) << 20;

}  // namespace iron
