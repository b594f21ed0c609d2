// `ironshift prefs`: lists, reads and writes the preferences store, and says where it is.
#include <memory>

#include "app/commands.h"

namespace iron::app {
namespace {

// Runs the four forms of `prefs`, each a function that checks its arguments first and only then
// looks for the store. prefsCommand picks the form by the first word; list, get and set then go
// through openStore, while path asks only for the location. Argument mistakes end in usageError
// and store trouble in failure, and get and set parse their numbers as 32-bit integers.
constexpr std::string_view kNoPlace =
    "no place for the preferences store: HOME is not set; pass --prefs PATH or set "
    "IRONSHIFT_PREFS";

std::string notANumber(std::string_view what, const std::string& text) {
    return std::string(what) + " must be a whole number from -2147483648 to 2147483647, not '" +
           text + "'";
}

/// Opens the store the command line names; null after printing why when it cannot be used.
std::unique_ptr<PrefsStore> openStore(CommandContext& ctx) {
    std::filesystem::path path = prefsPathFor(ctx);
    if (path.empty()) {
        failure(ctx, kNoPlace);
        return nullptr;
    }
    std::string error;
    auto store = PrefsStore::open(path, error);
    // The reason is printed here, so callers that see null just return kExitFailure and must not
    // report it again.
    if (!store) failure(ctx, error);
    return store;
}

int listEntries(CommandContext& ctx) {
    // args[0] is the form's own name, so a size of 1 means nothing followed it.
    if (ctx.args.size() != 1) return usageError(ctx, "prefs list takes no arguments");
    auto store = openStore(ctx);
    if (!store) return kExitFailure;
    for (const PrefsEntry& entry : store->entries())
        ctx.out << entry.key << '\t' << entry.value << '\n';
    return kExitOk;
}

int getValue(CommandContext& ctx) {
    if (ctx.args.size() < 2 || ctx.args.size() > 3)
        return usageError(ctx, "prefs get takes KEY and an optional DEFAULT");
    if (ctx.args[1].empty()) return usageError(ctx, "KEY must not be empty");
    // Without DEFAULT, read gets 0 as its fallback; `get lives 5` has three args and passes 5.
    int32_t fallback = 0;
    if (ctx.args.size() == 3) {
        auto parsed = parseInt32(ctx.args[2]);
        if (!parsed) return usageError(ctx, notANumber("DEFAULT", ctx.args[2]));
        fallback = *parsed;
    }
    auto store = openStore(ctx);
    if (!store) return kExitFailure;
    ctx.out << store->read(ctx.args[1], fallback) << '\n';
    return kExitOk;
}

int setValue(CommandContext& ctx) {
    if (ctx.args.size() != 3) return usageError(ctx, "prefs set takes KEY and VALUE");
    if (ctx.args[1].empty()) return usageError(ctx, "KEY must not be empty");
    auto value = parseInt32(ctx.args[2]);
    // Refused before the store is opened: 2147483648, one past the limit, never reaches write.
    if (!value) return usageError(ctx, notANumber("VALUE", ctx.args[2]));
    auto store = openStore(ctx);
    if (!store) return kExitFailure;
    store->write(ctx.args[1], *value);
    return kExitOk;
}

int showPath(CommandContext& ctx) {
    if (ctx.args.size() != 1) return usageError(ctx, "prefs path takes no arguments");
    // The store is not opened, so the path is printed even when the store there could not be used.
    std::filesystem::path where = prefsPathFor(ctx);
    if (where.empty()) return failure(ctx, kNoPlace);
    ctx.out << where.string() << '\n';
    return kExitOk;
}

}  // namespace

int prefsCommand(CommandContext& ctx) {
    constexpr std::pair<std::string_view, CommandFunction> kForms[] = {
        {"list", listEntries}, {"get", getValue}, {"set", setValue}, {"path", showPath}};
    if (ctx.args.empty()) return usageError(ctx, "prefs needs one of list, get, set, path");
    // Only the whole word matches: `li` or `List` falls through to the usage error below.
    for (auto [name, run] : kForms)
        if (ctx.args.front() == name) return run(ctx);
    return usageError(ctx, "prefs has no '" + ctx.args.front() + "'; use list, get, set or path");
}

}  // namespace iron::app
