"""The "GamePlay" scene: managers, the player's vehicles, cameras, interface, environments, levels."""

from common import (r as r_, audio, binding, box_collider, button, clip, comp, grey, image, inst, label, obj,
                    part, rect, text, track_colliders, ui, ui_stretch, vec)
import levels
import models
from vehicles import SHELL_LIFETIME, VEHICLES as VEHICLE_TABLE
import world

VEHICLES = len(VEHICLE_TABLE)
PLAYER_HEALTH = 1000
GM = "/Managers/GameManager"
TRANSFORMER = "/Managers/Transformer"
DASHBOARD = "/HUD/TankControls"
HEALTH_BAR = "/HUD/TopBar/HealthPanel/HealthBar"

PANEL_BLUE = [0.07, 0.1, 0.15, 0.94]
BUTTON = [0.18, 0.24, 0.3, 0.95]
GO_GREEN = [0.2, 0.55, 0.3, 0.95]
WARN_RED = [0.62, 0.18, 0.14, 0.95]
GOLD = [1, 0.82, 0.25, 1]


# ---- the player's vehicles

def tank(v):
    p = "/Player/Tank%d" % v
    veh = VEHICLE_TABLE[v]
    top_speed, acceleration, turn_rate, mass = veh.drive
    hull_top = 0.8 + veh.hull[1] + 0.5
    return obj("Tank%d" % v, tag="Player", active=False, comps=[
        comp("Body", mass=mass, angularDrag=2, centerOfMass=[0, 0.7, 0]),
        *track_colliders(veh.width, veh.length, veh.track_x, 0.5, hull_top),
        comp("TrackDrive", topSpeed=top_speed, reverseSpeed=6, acceleration=acceleration, turnRate=turn_rate),
        comp("TankAmmunition", shell="projectiles/PlayerShell.json", speed=veh.shell_speed, reloadTime=3, count=-1,
             shellLifetime=SHELL_LIFETIME),
        comp("TankGun", mainGun=p + "/Model/Turret", muzzle=p + "/Model/Turret/Muzzle"),
        comp("TankAudio", engineClip=clip("engine_loop.wav"), trackClip=clip("track_loop.wav"),
             engineVolume=0.35, trackVolumeScale=0.3),
        comp("DamageController", ExplosionEffect="effects/Explosion.json", DamageClip=clip("hit_impact.wav"),
             HealthSilder=HEALTH_BAR),
        audio(),
    ], children=[
        inst("Model", "models/Tank%d.json" % v, (0, 0, 0)),
        # The aimed-enemy panel looks along the gun, from just ahead of the hull.
        obj("GunSight", (0, 0.8, veh.length / 2 + 0.4), comps=[
            comp("EnemyStatsEnabler", PowerSlider="/HUD/TopBar/EnemyStats/EnemyHealthBar",
                 EnemyNameText="/HUD/TopBar/EnemyStats/EnemyHealthBar/EnemyName")]),
    ])


def robot(v):
    p = "/Player/Robot%d" % v
    veh = VEHICLE_TABLE[v]
    s = veh.robot[0]
    return obj("Robot%d" % v, tag="Player", active=False, comps=[
        comp("Body", mass=8, freezeRotation=True),
        comp("CapsuleCollider", center=vec((0, 2.15 * s, 0)), radius=r_(0.9 * s), height=r_(4.3 * s)),
        comp("LeftJoystickPlayerController", Bullet="projectiles/RobotShell.json",
             groundSmoke="effects/GroundDust.json", fireSmoke="effects/MuzzleSmoke.json",
             barrelOut=p + "/Barrel/BarrelOut", leftJoystick="/HUD/RobotControls/Joystick",
             rotationTarget=p + "/RobotPOV", moveSpeed=veh.walk, animator=p,
             FireClip=clip("robot_gun_shot.wav"), AwaitingInsClip=clip("idle_reminder.wav"),
             FireButton="/HUD/RobotControls/RoboFireBtn"),
        comp("DamageController", ExplosionEffect="effects/Explosion.json", DamageClip=clip("hit_impact.wav"),
             HealthSilder=HEALTH_BAR),
        audio(volume=1),                                            # [0] shots and the reminder
        audio("mech_footsteps.wav", loop=True, play=True, volume=0.5),  # [1] the walking loop
        comp("AnimationController", graph="animations/robot.animgraph"),
    ], children=[
        inst("Model", "models/Robot%d.json" % v, (0, 0, 0), scale=models.robot_scale(v)),   # 0
        obj("RobotPOV", (3.2 * s, 3.9 * s, 0)),                  # 1: the orbit point, over the shoulder
        models.robot_barrel(v),                                  # 2
        models.robot_glow(v),                                    # 3: dark from the swap to the fade's end
    ])


def transform_model(v, robot_to_tank):
    """The model that plays the change; its own camera watches it (both forms' cameras are off)."""
    name = ("RobotToTank%d" if robot_to_tank else "TankToRobot%d") % v
    kids = models.transform_rig(v, robot_to_tank)
    kids.append(obj("TransformCamera", (3, 6, -12), (16, -12, 0), comps=[
        comp("Camera", isMain=True, farClip=900)]))
    kids.append(obj("Whirr", comps=[audio("engine_loop.wav", loop=True, play=True, volume=0.5, pitch=1.6)]))
    return obj(name, active=False, children=kids)


def player():
    kids = []
    for v in range(VEHICLES):
        kids += [tank(v), robot(v), transform_model(v, False), transform_model(v, True)]
    return obj("Player", children=kids)


def cameras():
    return obj("Cameras", children=[
        obj("TankCamera", (-118, 6, -128), comps=[
            comp("Camera", isMain=True, fieldOfView=60, farClip=900),
            comp("ChaseCamera", distance=13, height=5.6, lookHeight=2.8, smoothing=5),
        ]),
        obj("RobotCamera", active=False, comps=[
            comp("Camera", isMain=True, fieldOfView=60, farClip=900),
            comp("MouseOrbitImproved", CrossHair="/HUD/RobotControls/Crosshair", target="/Player/Robot0/RobotPOV",
                 distance=11, xSpeed=11, ySpeed=60, yMinLimit=4, yMaxLimit=30,
                 dragTurn=0.25, defaultSensitivity=100, defaultInvertY=False),
            comp("EnemyStatsEnabler", PowerSlider="/HUD/TopBar/EnemyStats/EnemyHealthBar",
                 EnemyNameText="/HUD/TopBar/EnemyStats/EnemyHealthBar/EnemyName"),
        ]),
    ])


# ---- the battle screen

def hud():
    gm_press = lambda name: binding(GM, "GameManager.BtnAction", name)
    dash = lambda method, value: binding(DASHBOARD, "MobileDashboard." + method, value)
    top = ui_stretch("TopBar", children=[
        button("pause", "II", gm_press("pause"), (0, 1), (56, -46), (84, 72), font=30),
        ui("HealthPanel", (0, 1), (262, -46), (300, 54), [image([0, 0, 0, 0.5])], children=[
            label("ArmorLabel", "ARMOR", (0, 0.5), (46, 0), (84, 30), 22, [0.8, 0.9, 0.8, 1]),
            ui("HealthBar", (0, 0.5), (186, 0), (196, 20), [
                comp("Slider", interactable=False, minValue=0, maxValue=PLAYER_HEALTH, value=PLAYER_HEALTH),
                image([0.35, 0.85, 0.35, 1])]),
        ]),
        ui("CoinCounter", (0, 1), (172, -106), (120, 40), [image([0, 0, 0, 0.45])], children=[
            ui("CoinIcon", (0, 0.5), (22, 0), (18, 18), [image(GOLD)]),
            label("CoinsText", "0", (1, 0.5), (-44, 0), (76, 32), 26, GOLD),
        ]),
        ui("TimerObject", (0.5, 1), (0, -40), (170, 58), [image([0, 0, 0, 0.55])], children=[
            ui_stretch("TimerText", [text("00:00", 42),
                                     comp("AnimationController", enabled=False,
                                          graph="animations/timer_warning.animgraph")]),
        ]),
        ui("KillCounter", (0.5, 1), (0, -100), (230, 44), [image([0, 0, 0, 0.45])], children=[
            label("KillsLabel", "TARGETS", (0, 0.5), (64, 0), (116, 30), 22, [1, 0.75, 0.7, 1]),
            label("TargetsRemaining", "0 / 0", (1, 0.5), (-62, 0), (110, 36), 28),
        ]),
        ui("EnemyStats", (0.5, 1), (0, -160), (320, 50), children=[
            ui("EnemyHealthBar", (0.5, 0), (0, 8), (300, 14), [
                comp("Slider", interactable=False, minValue=0, maxValue=150, value=150),
                image([0.95, 0.25, 0.2, 1])], active=False, children=[
                label("EnemyName", "", (0.5, 1), (0, 16), (300, 26), 22, [1, 0.85, 0.8, 1]),
            ]),
        ]),
        ui("Minimap", (1, 1), (-116, -116), (200, 200), [comp("MinimapView", range=110)]),
    ])
    transform = ui_stretch("TransformBtns", children=[
        button("TankToRobotBtn", "ROBOT", binding(TRANSFORMER, "Transformer.TankToRobotCR"), (1, 0), (-128, 262),
               (170, 64), [0.15, 0.35, 0.5, 0.95], 26),
        button("RobotToTankBtn", "TANK", binding(TRANSFORMER, "Transformer.RobotToTankCR"), (1, 0), (-128, 262),
               (170, 64), [0.35, 0.4, 0.2, 0.95], 26, active=False),
    ])
    fire_fill = {"fillMode": "Radial360", "fillOrigin": "Top"}
    # Where the tank's gun points: corner ticks round a dot, red over an enemy.
    aim_ticks = [ui("Tick%d" % i, (0.5, 0.5), (sx * 16, sy * 16), (14, 4), [image([1, 1, 1, 0.9])])
                 for i, (sx, sy) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
    aim_mark = ui("AimMark", (0.5, 0.5), (0, 0), (8, 8), [image([1, 1, 1, 0.95]), comp("GunAimMark")],
                  children=aim_ticks)
    tank_controls = ui_stretch("TankControls", [comp("MobileDashboard")], children=[
        aim_mark,
        # The drive pad is held: each control acts while a finger stays on it.
        button("SteerLeftBtn", "<", dash("SetSteering", -1.0), (0, 0), (86, 96), (118, 100), font=44,
               on_release=dash("SetSteering", 0.0)),
        button("SteerRightBtn", ">", dash("SetSteering", 1.0), (0, 0), (226, 96), (118, 100), font=44,
               on_release=dash("SetSteering", 0.0)),
        button("BrakeBtn", "STOP", [dash("SetThrottle", 0.0), dash("SetBrake", 1.0)], (1, 0), (-452, 96), (120, 90),
               WARN_RED, 24, on_release=dash("SetBrake", 0.0)),
        button("GasBtn", "GO", [dash("SetBrake", 0.0), dash("SetThrottle", 1.0)], (1, 0), (-316, 150), (126, 90),
               GO_GREEN, 28, on_release=dash("SetThrottle", 0.0)),
        button("ReverseBtn", "REV", [dash("SetBrake", 0.0), dash("SetThrottle", -1.0)], (1, 0), (-316, 52),
               (126, 72), BUTTON, 22, on_release=dash("SetThrottle", 0.0)),
        ui("TankFireBack", (1, 0), (-128, 128), (170, 170), [image([0.1, 0.06, 0.04, 0.75])]),
        button("TankFireButton", "FIRE", binding(DASHBOARD, "MobileDashboard.Fire"), (1, 0), (-128, 128), (170, 170),
               [0.92, 0.45, 0.12, 0.95], 32, image_extra=fire_fill),
    ])
    cross_ticks = [ui("Tick%d" % i, (0.5, 0.5), p, s, [image([1, 1, 1, 0.85])])
                   for i, (p, s) in enumerate([((0, 22), (4, 18)), ((0, -22), (4, 18)), ((22, 0), (18, 4)),
                                               ((-22, 0), (18, 4))])]
    robot_controls = ui_stretch("RobotControls", active=False, children=[
        ui("Joystick", (0, 0), (170, 170), (250, 250), [comp("Joystick", radius=100, deadZone=0.1)]),
        ui("RoboFireBack", (1, 0), (-128, 128), (170, 170), [image([0.04, 0.08, 0.1, 0.75])]),
        button("RoboFireBtn", "FIRE", binding(TRANSFORMER, "Transformer.RoboFireBtn", 1), (1, 0), (-128, 128),
               (170, 170), [0.2, 0.7, 0.9, 0.95], 32, image_extra=fire_fill),
        ui("Crosshair", (0.5, 0.5), (0, 0), (12, 12), [image([1, 1, 1, 0.95])], children=cross_ticks),
    ])
    # The whole HUD stays on screen from 4:3 to 21:9 (spare room at the sides or above); its
    # controls take no keyboard focus: their keys steer and fire.
    return obj("HUD", comps=[comp("Canvas", referenceWidth=1280, referenceHeight=720, fitInside=True, sortOrder=0,
                                  focusable=False)],
               children=[top, transform, tank_controls, robot_controls])


def hit_feedback():
    """The red screen edge of a hit and of low armour, and the marker toward the shooter."""
    red = [0.9, 0.05, 0.02, 0]
    edges = []
    # (name, anchor min, anchor max, pivot, size): bars along the four sides of the screen.
    for name, amin, amax, pivot, size in [("Top", (0, 1), (1, 1), (0.5, 1), (0, 40)),
                                          ("Bottom", (0, 0), (1, 0), (0.5, 0), (0, 40)),
                                          ("Left", (0, 0), (0, 1), (0, 0.5), (40, 0)),
                                          ("Right", (1, 0), (1, 1), (1, 0.5), (40, 0))]:
        edges.append(obj(name, comps=[rect(amin, size, pivot, amax), image(red)]))
    marker = ui("HitMarker", (0.5, 0.5), (0, 0), (34, 34), [image([1, 0.15, 0.05, 0.9])], active=False, children=[
        ui("Core", (0.5, 0.5), (0, 0), (14, 14), [image([1, 0.85, 0.6, 0.95])]),
    ])
    # A canvas of its own that spans the whole screen, whatever room the HUD's leaves at the sides.
    return obj("HitFeedback", comps=[comp("Canvas", referenceWidth=1280, referenceHeight=720, matchHeight=0.5,
                                          sortOrder=1),
                                     comp("PlayerHitFeedback", EdgeFlash="/HitFeedback/EdgeFlash",
                                          HitMarker="/HitFeedback/HitMarker", WarningClip=clip("warning_beep.wav")),
                                     audio()],
               children=[ui_stretch("EdgeFlash", children=edges), marker])


def pop_up_canvas():
    """Copied for each damage or coin pop-up; the copy carries the label's text and colour."""
    return obj("PopUpCanvas", active=False, comps=[comp("Canvas", fitInside=True, sortOrder=5)], children=[
        label("EnemyDamage", "", (0.5, 0.5), (0, 150), (420, 64), 44, [1, 0, 0, 1]),
    ])


def dimmer(name, children, active=False, extra=None, color=(0, 0, 0, 0.55)):
    return ui_stretch(name, [image(list(color), blocksPresses=True)] + (extra or []), children, active)


def panel_box(title, subtitle, buttons, height=440, title_color=(1, 1, 1, 1)):
    kids = [label("Title", title, (0.5, 1), (0, -46), (600, 60), 44, title_color)]
    if subtitle:
        kids.append(label("Subtitle", subtitle, (0.5, 1), (0, -96), (600, 34), 22, [0.8, 0.85, 0.9, 1]))
    xs = [-200, 0, 200][:len(buttons)] if len(buttons) == 3 else ([-110, 110] if len(buttons) == 2 else [0])
    for x, (name, caption, arg, color) in zip(xs, buttons):
        kids.append(button(name, caption, binding(GM, "GameManager.BtnAction", arg), (0.5, 0), (x, 56), (180, 64),
                           color, 26))
    return ui("Box", (0.5, 0.5), (0, 0), (640, height), [image(PANEL_BLUE)], children=kids)


def panels():
    # Each button is named after the word it passes to GameManager.BtnAction.
    home = ("home", "HOME", "home", BUTTON)
    restart = ("restart", "RESTART", "restart", BUTTON)
    nxt = ("next", "NEXT", "next", GO_GREEN)
    reward_rows = []
    for i, (name, caption) in enumerate([("Time", "TIME"), ("Cash", "CASH"), ("Coins", "COINS")]):
        y = 36 - i * 38
        reward_rows.append(label(name + "Label", caption, (0.5, 0.5), (-90, y), (160, 34), 24, [0.75, 0.8, 0.9, 1]))
        reward_rows.append(label(name + "RewardText", "0", (0.5, 0.5), (90, y), (200, 34), 30, GOLD))
    # Shown by GameManager only when the store refused the payout.
    reward_rows.append(label("ProgressNotSavedText", "", (0.5, 0.5), (0, -88), (520, 32), 22,
                             [1, 0.45, 0.4, 1], active=False))
    objective = dimmer("ObjectivePanel", [
        ui("Box", (0.5, 0.5), (0, 90), (1040, 200), [image(PANEL_BLUE)], children=[
            label("Heading", "MISSION", (0.5, 1), (0, -26), (400, 30), 22, [1, 0.8, 0.3, 1]),
            label("ObjText", "", (0.5, 0.5), (0, 14), (1000, 50), 30),
            button("OKButton", "OK", binding("/Managers/Objective", "ObjectivePanelController.OK"), (0.5, 0),
                   (0, 40), (160, 54), GO_GREEN, 26, active=False),
        ]),
    ], extra=[comp("PanelSoundCheck"), audio("objective_typing.wav", music=True)])
    # The objective panel dims less: the battle behind it is the point.
    objective["components"][1]["color"] = [0, 0, 0, 0.25]
    return obj("Panels", comps=[comp("Canvas", fitInside=True, sortOrder=10)], children=[
        objective,
        pause_panel(),
        settings_panel(),
        dimmer("GameCompletePanel", [panel_box("MISSION COMPLETE", "Reward", [nxt, restart, home],
                                               title_color=(0.55, 1, 0.6, 1))]),
        dimmer("GameOverPanel", [panel_box("MISSION FAILED", "Your vehicle was destroyed", [restart, nxt, home],
                                           title_color=(1, 0.45, 0.4, 1))],
               # The player's vehicle explodes first: the panel waits until it has been seen.
               extra=[comp("PanelSoundCheck"), audio("game_over.wav", music=True),
                      comp("PanelReveal", together=["/Panels/RewardBlock"])]),
        dimmer("TimeUpPanel", [panel_box("TIME UP", "The enemy holds the field", [restart, nxt, home],
                                         title_color=(1, 0.8, 0.3, 1))],
               extra=[comp("PanelSoundCheck"), audio("warning_beep.wav", music=True)]),
        ui("RewardBlock", (0.5, 0.5), (0, 10), (420, 130), [image([0, 0, 0, 0.35])], reward_rows, active=False),
        dimmer("RateNowPanel", [panel_box("ENJOYING IRONSHIFT?", "Tell other commanders: rate the game", [
            ("now", "RATE NOW", "now", GO_GREEN), ("later", "LATER", "later", BUTTON)], 300)]),
    ])


def pause_panel():
    box = panel_box("PAUSED", "The battle waits for you", [("resume", "RESUME", "resume", GO_GREEN),
                                                            ("restart", "RESTART", "restart", BUTTON),
                                                            ("home", "HOME", "home", BUTTON)])
    box["children"].append(button("settings", "SETTINGS", binding(SETTINGS, "SettingsPanelController.Open"),
                                  (0.5, 0.5), (0, 10), (240, 60), BUTTON, 26))
    # Dark enough that a panel under it (the mission text) does not show through.
    return dimmer("GamePausePanel", [box], extra=None, color=[0, 0, 0, 0.88])


# The player's settings, the menu's template (written by make_menu_scene.py), reached from the
# pause panel and back to it.
SETTINGS = "/Panels/SettingsPanel/Box/SettingsControls"


def settings_switch(name, caption, y, handler):
    """The sound and music switches, where the menu has its own (the same stored keys)."""
    path = "/Panels/SettingsPanel/Box/" + name
    return ui(name, (0.5, 0.5), (-280, y), (470, 52), [
        image([0, 0, 0, 0.35]),
        comp("Toggle", isOn=True, checkmark=path + "/Box/Check",
             onValueChanged=[binding(SETTINGS, "SettingsPanelController." + handler)])], children=[
        label("Caption", caption, (0.5, 0.5), (-60, 0), (300, 44), 26, align="Left"),
        ui("Box", (0.5, 0.5), (185, 0), (42, 42), [image([0.9, 0.9, 0.9, 1])], children=[
            ui("Check", (0.5, 0.5), (0, 0), (28, 28), [image([0.2, 0.6, 0.3, 1])])]),
    ])


def settings_panel():
    box_path = "/Panels/SettingsPanel/Box/"
    controls = inst("SettingsControls", "ui/SettingsControls.json", overrides={
        ".": {"components": {"SettingsPanelController": {
            "Panel": "/Panels/SettingsPanel", "ReturnTo": "/Panels/GamePausePanel",
            "SoundToggle": box_path + "SoundToggle", "MusicToggle": box_path + "MusicToggle",
            "MusicSource": GM}}}})
    box = ui("Box", (0.5, 0.5), (0, 0), (1240, 700), [image(PANEL_BLUE[:3] + [0.98])], children=[
        label("Title", "SETTINGS", (0.5, 1), (0, -40), (600, 60), 44),
        settings_switch("SoundToggle", "Sound effects", 190, "SoundChanged"),
        settings_switch("MusicToggle", "Music", 132, "MusicChanged"),
        controls,
        button("back", "BACK", binding(SETTINGS, "SettingsPanelController.Close"), (0, 1), (100, -40), (160, 56),
               BUTTON, 26),
    ])
    return dimmer("SettingsPanel", [box], color=[0, 0, 0, 0.88])


def fade():
    return obj("Fade", comps=[comp("Canvas", sortOrder=30)], children=[
        ui_stretch("FadeImage", [image([0.02, 0.03, 0.05, 0])], active=False),
    ])


# ---- managers

def managers():
    lv = lambda lst: ["/Levels/%s/Level%d" % (lst, i + 1) for i in range(len(levels.LEVELS))]
    gm = comp(
        "GameManager",
        GameCompletePanel="/Panels/GameCompletePanel", GameOverPanel="/Panels/GameOverPanel",
        GamePausePanel="/Panels/GamePausePanel", RateNowPanel="/Panels/RateNowPanel",
        TimeUpPanel="/Panels/TimeUpPanel",
        Trucks=["/Player/Tank%d" % v for v in range(VEHICLES)],
        DesertLevels=lv("Desert"), IndustrialLevels=lv("Industrial"),
        Environments=["/Environments/Desert", "/Environments/Industrial", "/Environments/Snow"],
        SnowModeObject=["/SnowExtras"] + [p + "/SnowCaps" for p in lv("Desert")],
        Skyboxes=["materials/desert_sky.material", "materials/overcast_sky.material"],
        PlayerPositions=[p + "/StartPoint" for p in lv("Desert")],
        PlayerPositonsIndustrial=[p + "/StartPoint" for p in lv("Industrial")],
        CoinsPositions="/CoinsPositions", Coin="Coin.json",
        EndPoint=[p + "/SaveZone" for p in lv("Desert")],
        EndPointIndustrial=[p + "/SaveZone" for p in lv("Industrial")],
        # One array for every environment: level n asks the same of each.
        TotalKillrsArray=[entry["kills"] for entry in levels.LEVELS],
        GameTime=[entry["time"] for entry in levels.LEVELS],
        ClickSound=clip("button_click.wav"), DoneItClip=clip("zone_reached.wav"),
        LevelEndClip=clip("level_complete.wav"),
        TimeRewardText="/Panels/RewardBlock/TimeRewardText", CashRewardText="/Panels/RewardBlock/CashRewardText",
        CoinsRewardText="/Panels/RewardBlock/CoinsRewardText",
        ProgressNotSavedText="/Panels/RewardBlock/ProgressNotSavedText",
        TargetsRemaining="/HUD/TopBar/KillCounter/TargetsRemaining",
        CoinsText="/HUD/TopBar/CoinCounter/CoinsText", CoinPickUpClip=clip("coin_pickup.wav"),
        TankFireButton="/HUD/TankControls/TankFireButton",
        EnemyDamage="/PopUpCanvas/EnemyDamage", OtherCanvas="/PopUpCanvas",
        DeadReplacement="Wreck.json",
    )
    transformer = comp(
        "Transformer",
        AnimatedTank=["/Player/TankToRobot%d" % v for v in range(VEHICLES)],
        AnimatedRobot=["/Player/RobotToTank%d" % v for v in range(VEHICLES)],
        TankObject=["/Player/Tank%d" % v for v in range(VEHICLES)],
        RobotObject=["/Player/Robot%d" % v for v in range(VEHICLES)],
        # The camera rig comes last: it takes the tank's heading at the swap.
        RobotComponents=["/HUD/RobotControls", "/Cameras/RobotCamera"],
        TankComponents=["/HUD/TankControls", "/Cameras/TankCamera"],
        TransformBtns=["/HUD/TransformBtns/TankToRobotBtn", "/HUD/TransformBtns/RobotToTankBtn"],
        FadeInFadeOutImage="/Fade/FadeImage",
        TransformClip=clip("transform.wav"), OyeahClip=clip("robot_ready.wav"),
    )
    ads = comp(
        "AdsManager", AppAndroidId="sim-admob-app-ironshift", BannerAndroidId="sim-admob-banner",
        InterstitialAndroidId="sim-admob-interstitial", VidnetAd_AndroidId="sim-video-game",
        applovinAndroidKey="SIMULATEDAPPLOVINKEY000000",
        rateUsLink="https://ironshift.example/rate", moreAppsLink="https://ironshift.example/games",
        privacyPolicyLink="https://ironshift.example/privacy",
    )
    return obj("Managers", children=[
        obj("GameManager", comps=[gm, audio("battle_music.wav", loop=True, volume=0.45, music=True), audio()]),
        obj("Timer", comps=[comp("TimerController", TimerText="/HUD/TopBar/TimerObject/TimerText",
                                 TimerObject="/HUD/TopBar/TimerObject")]),
        obj("PlayerHealth", comps=[comp("PlayerHealthController", Health=PLAYER_HEALTH)]),
        obj("Objective", comps=[comp("ObjectivePanelController", ObjText="/Panels/ObjectivePanel/Box/ObjText",
                                     ObjPanel="/Panels/ObjectivePanel",
                                     OKButton="/Panels/ObjectivePanel/Box/OKButton")]),
        obj("Transformer", comps=[transformer, audio()]),
        obj("AdsManager", comps=[ads]),
    ])


def coins():
    return obj("CoinsPositions", children=[
        obj("CoinPoint%d" % (i + 1), (x, 0, z)) for i, (x, z) in enumerate(world.coin_points())])


def level_content(clear_a, clear_b):
    count = len(levels.LEVELS)
    return obj("Levels", children=[
        obj("Desert", children=[world.level("Desert", i, clear_a, True) for i in range(count)]),
        obj("Industrial", children=[world.level("Industrial", i, clear_b, False) for i in range(count)]),
    ])


def gameplay():
    clear_a = world.coin_clearance("desert and snow")
    clear_b = world.coin_clearance("industrial")
    level_tree = level_content(clear_a, clear_b)
    environments = obj("Environments", children=[
        world.desert_or_snow("desert", clear_a),
        world.industrial(clear_b),
        world.desert_or_snow("snow", clear_a),
    ])
    problems = clear_a.problems + clear_b.problems + world.avenue_problems("A") + world.avenue_problems("B")
    scene = {"objects": [
        managers(),
        environments,
        world.snow_extras(),
        level_tree,
        coins(),
        player(),
        cameras(),
        hud(),
        hit_feedback(),
        pop_up_canvas(),
        panels(),
        fade(),
    ]}
    return scene, problems
