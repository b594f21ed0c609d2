// `ironshift play`: the game in a window. Its scenes are not built yet, so it says so.
#include "app/commands.h"

namespace iron::app {

int playCommand(CommandContext& ctx) {
    return failure(ctx, "play: the game's scenes are not there yet; nothing to play");
}

}  // namespace iron::app
