// `ironshift check [--assets DIR] [FILE|FOLDER...]`: validates scene and template files (the data module does the work).
#include "app/commands.h"
#include "app/game_setup.h"
#include "platform/data/data.h"

namespace iron::app {

int checkCommand(CommandContext& ctx) {
    // The files use every module's component types, and the modules' game checks come with them.
    registerAllComponents();
    return runCheckCommand(ctx.args, ctx.out, ctx.err, ctx.argv0);
}

}  // namespace iron::app
