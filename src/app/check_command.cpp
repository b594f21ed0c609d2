// `ironshift check [--assets DIR] [FILE|FOLDER...]`: validates scene and template files (the data module does the work).
#include "app/commands.h"
#include "platform/data/data.h"

namespace iron::app {

int checkCommand(CommandContext& ctx) { return runCheckCommand(ctx.args, ctx.out, ctx.err); }

}  // namespace iron::app
