// The bot module: a player made of code, its recordings and repeatable ads for headless runs.
//
// What it offers: `PlayerBot` (an input source that plays from the menu through a battle and
// back, deciding from what the screen shows), `BotAction` (what it does in a frame, through the
// input layers only), `Recording` and its text file (the actions of a run, read back with every
// line checked), `ReplayInput` (plays a recording back) and `FrameClockAds` (ad doubles that are
// ready after a number of frames, not seconds, so a run repeats exactly).
//
// Who calls it, when: `ironshift sim` and the headless `ironshift play`, which add the bot or a
// replay to the engine's InputSystem before the first frame and tick the ads after each frame.
// The bot reads scene objects and components on the main thread, in the input step.
//
// What it keeps process-wide: nothing.
#pragma once

#include "bot/bot_action.h"
#include "bot/frame_clock_ads.h"
#include "bot/player_bot.h"
#include "bot/recording.h"
#include "bot/replay_input.h"
#include "bot/run_pacer.h"
