// The "Sound" preferences key as the combat effects read it: a clip plays only when it is
// exactly 1.
#pragma once

#include "platform/prefs/prefs.h"

namespace iron {

/// Read from the store at every call, never kept.
inline bool soundIsOn() {
    return PrefsStore::shared().read("Sound", 1) == 1;
}

}  // namespace iron
