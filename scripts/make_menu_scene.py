#!/usr/bin/env python3
"""Writes the menu scene "MainMenuNew" and what it needs: the scene, the level pages' animation
graph and the house-ad pictures. The garage shows the battle's vehicle models
(assets/templates/models/, written by make_gameplay_scene.py from the same vehicle table).

    python3 scripts/make_menu_scene.py          # writes under assets/

The outputs are committed with this script; change the tables below and run it again rather
than editing assets/scenes/MainMenuNew.json by hand. `build/bin/ironshift check` must pass
afterwards.
"""
import json
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "scripts", "gameplay"))
import vehicles  # noqa: E402  (the vehicle table both scenes are made from)
import levels  # noqa: E402  (the level table)

# ---- designer tables --------------------------------------------------------------------

# Levels per environment on the level screen: the battle scene's levels, four to a page on
# the two pages the arrows slide between.
LEVELS = len(levels.LEVELS)
LEVELS_PER_PAGE = 4
PAGES = 2
assert LEVELS <= LEVELS_PER_PAGE * PAGES, "the level screen's two pages hold %d levels" % (LEVELS_PER_PAGE * PAGES)

# The garage's vehicles in vehicle-index order: exactly the battle's vehicles (GameManager.Trucks
# and the transformer's lists), shown by the battle's own tank models.
# name, stats (weight, speed, range, firepower; 0-100), cash, coins
VEHICLES = [(v.name.upper(), vehicles.garage_stats(i), v.price[0], v.price[1])
            for i, v in enumerate(vehicles.VEHICLES)]
SHOWROOM_SCALE = 0.55  # the battle's models, brought down to the turntable
ENVIRONMENT_NAMES = ("DESERT", "INDUSTRIAL", "SNOW")  # "Mode" 1, 2, 3

PRIVACY_PAGE = "https://ironshift.example.com/privacy"
RATE_PAGE = "https://ironshift.example.com/rate"
MORE_APPS_PAGE = "https://ironshift.example.com/games"
HOUSE_ADS = [
    ("ui/house_ad_convoy.png", "https://ironshift.example.com/games/convoy", (0.85, 0.45, 0.10)),
    ("ui/house_ad_skyguard.png", "https://ironshift.example.com/games/skyguard", (0.15, 0.45, 0.80)),
    ("ui/house_ad_harbor.png", "https://ironshift.example.com/games/harbor", (0.20, 0.60, 0.35)),
]

# ---- colours ----------------------------------------------------------------------------

BACKDROP = [0.05, 0.07, 0.10, 0.80]
PANEL = [0.10, 0.13, 0.17, 0.96]
BUTTON = [0.16, 0.42, 0.78, 1]
PLAY = [0.93, 0.52, 0.10, 1]
# The game's name: a lighter orange than PLAY, so the button is the one thing of its colour.
TITLE = [1.0, 0.62, 0.12, 1]
DANGER = [0.72, 0.18, 0.16, 1]
MUTED = [0.28, 0.32, 0.38, 1]
GOLD = [1.0, 0.82, 0.25, 1]
WHITE = [1, 1, 1, 1]

# Layout: the top row (titles, BACK, wallets) hangs from the top edge and the bottom row from
# the bottom edge, so a phone's wide, low screen (844 x 390 points, about 1560 x 720 canvas
# units less its notch and home bar) keeps both rows in view; the rest is centred.
TOP_ROW = -44
BACK_AT = (100, TOP_ROW)

MENU = "/Managers/MainMenu"
GARAGE = "/Canvas/VehicleSelectionPanel"
LEVEL_SCREEN = "/Canvas/LevelSelectionPanel"


# ---- building blocks --------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "UiRect", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}
    return {"type": "UiRect", "anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor[0], anchor[1], 0],
            "pivot": [pivot[0], pivot[1], 0], "size": [size[0], size[1], 0]}


def obj(name, components=None, children=None, position=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [position[0], position[1], 0] if len(position) == 2 else list(position)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


def text(name, words, at=(0, 0), anchor=(0.5, 0.5), size=(400, 40), font=24, color=WHITE, align="Center",
         active=True):
    return obj(name, [rect(anchor, size), {"type": "Text", "text": words, "fontSize": font, "color": color,
                                            "alignment": align}], position=at, active=active)


def label(words, font=26, color=WHITE):
    return obj("Label", [rect(stretch=True), {"type": "Text", "text": words, "fontSize": font, "color": color}])


def binding(target, call, arg=None):
    b = {"target": target, "call": call}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, words, at, size=(240, 64), anchor=(0.5, 0.5), color=BUTTON, press=None, font=26,
           active=True, interactable=True, children=None):
    """A button whose object carries its name, so that the handlers it calls get that name."""
    comps = [rect(anchor, size), {"type": "Image", "color": color},
             {"type": "Button", "onPress": press or [], **({} if interactable else {"interactable": False})}]
    kids = [label(words, font)] if words else []
    return obj(name, comps, kids + (children or []), position=at, active=active)


def menu_button(name, words, at, **kw):
    return button(name, words, at, press=[binding(MENU, "MainMenuController.BtnAction", name)], **kw)


def garage_button(name, words, at, **kw):
    return button(name, words, at, press=[binding(GARAGE, "VehicleSelectionController.BtnActions", name)], **kw)


def panel(name, children, components=None, active=False, color=PANEL, blocks=True):
    comps = [rect(stretch=True), {"type": "Image", "color": color, "blocksPresses": blocks}]
    return obj(name, comps + (components or []), children, active=active)


def box(name, anchor, size, color, at=(0, 0), children=None, blocks=False, active=True):
    return obj(name, [rect(anchor, size), {"type": "Image", "color": color, "blocksPresses": blocks}],
               children, position=at, active=active)


def wallets(prefix, anchor=(1, 1)):
    """Cash and coins in the top-right corner; returns the two text paths' names and the block."""
    return box(prefix + "Wallets", anchor, (360, 56), [0, 0, 0, 0.45], at=(-200, TOP_ROW), children=[
        box("CashIcon", (0, 0.5), (30, 30), [0.35, 0.78, 0.35, 1], at=(24, 0)),
        text("Cash", "200", at=(95, 0), anchor=(0, 0.5), size=(110, 40), font=26, align="Left"),
        box("CoinIcon", (0, 0.5), (30, 30), GOLD, at=(190, 0)),
        text("Coins", "0", at=(265, 0), anchor=(0, 0.5), size=(110, 40), font=26, align="Left"),
    ])


# ---- screens ----------------------------------------------------------------------------

def splash():
    return panel("Splash", [
        text("Title", "IRONSHIFT", at=(0, 40), size=(900, 120), font=96, color=PLAY),
        text("Tagline", "TANK  //  ROBOT  //  WAR", at=(0, -50), size=(900, 50), font=30),
        text("Studio", "loading the hangar...", at=(0, -260), size=(900, 40), font=20, color=[0.7, 0.7, 0.7, 1]),
    ], active=True, color=[0.03, 0.04, 0.06, 1])


def main_panel():
    return panel("MainMenuPanel", [
        text("Title", "IRONSHIFT", at=(0, -96), anchor=(0.5, 1), size=(900, 110), font=84, color=TITLE),
        text("Tagline", "Transform. Fight. Survive.", at=(0, -166), anchor=(0.5, 1), size=(900, 40), font=26),
        wallets("Main"),
        menu_button("play", "PLAY", (0, 10), size=(320, 90), color=PLAY, font=40),
        menu_button("setting", "SETTINGS", (-170, -95), size=(300, 70)),
        menu_button("exit", "EXIT", (170, -95), size=(300, 70), color=DANGER),
        menu_button("privacy", "Privacy policy", (120, 34), anchor=(0, 0), size=(210, 48), color=MUTED, font=20),
        button("rateus", "Rate us", (345, 34), anchor=(0, 0), size=(210, 48), color=MUTED, font=20,
               press=[binding("/Managers/AdsManager", "AdsManager.RateUs")]),
        button("moregames", "More games", (-345, 34), anchor=(1, 0), size=(210, 48), color=MUTED, font=20,
               press=[binding("/Managers/HouseAds", "CustomAdsController.ShowCustomAds")]),
        button("offers", "Offers", (-120, 34), anchor=(1, 0), size=(210, 48), color=MUTED, font=20,
               press=[binding("/Managers/HouseAds", "ShowAds.ShowcharBoost")]),
        button("freecash", "FREE +500 CASH (video)", (0, -185), size=(360, 54), color=[0.20, 0.55, 0.30, 1],
               font=20, press=[binding("/Managers/AdsManager", "AdsManager.ShowRewardedVideo_Vidnet_Callback",
                                       "cash")]),
    ], color=BACKDROP)


def mode_selection():
    cards = [("desert", "DESERT", [0.80, 0.60, 0.30, 1], -400), ("industrial", "INDUSTRIAL", [0.45, 0.48, 0.52, 1], 0),
             ("snow", "SNOW", [0.36, 0.56, 0.74, 1], 400)]
    kids = [text("Title", "CHOOSE YOUR BATTLEFIELD", at=(0, TOP_ROW), anchor=(0.5, 1), size=(1000, 60), font=44)]
    for name, words, color, x in cards:
        kids.append(menu_button(name, words, (x, 0), size=(340, 260), color=color, font=36))
    kids.append(menu_button("back", "BACK", BACK_AT, anchor=(0, 1), size=(160, 56), color=MUTED))
    return panel("ModeSelection", kids, color=BACKDROP)


def vehicle_models():
    """The battle's own tank models (one template each), so the garage shows what the battle
    drives; their sizes keep to one another."""
    models = []
    size = SHOWROOM_SCALE
    for i in range(len(VEHICLES)):
        models.append({
            "name": "Tank%d" % i, "template": "models/Tank%d.json" % i, "active": i == 0,
            "scale": [size, size, size], "rotation": [0, 35, 0],
        })
    return obj("Showroom", None, [
        obj("Turntable", [{"type": "HeliFanRotation", "Speed": 24, "HeliAxisToRotate": "Y"}], models),
        obj("Plinth", [{"type": "MeshRenderer", "shape": "Cylinder", "size": [5.2, 0.3, 5.2],
                        "color": [0.30, 0.32, 0.36, 1]}], position=[0, -0.15, 0]),
    ], position=[-1.6, 0, 0])


def stat_bar(name, slider, words, y):
    return box(name, (0.5, 0.5), (380, 34), [0, 0, 0, 0], at=(0, y), children=[
        text("Caption", words, at=(-120, 0), size=(130, 30), font=22, align="Left"),
        box("Track", (0.5, 0.5), (220, 16), [0.2, 0.22, 0.25, 1], at=(70, 0)),
        obj(slider, [rect((0.5, 0.5), (220, 16)), {"type": "Slider", "interactable": False, "minValue": 0,
                                                    "maxValue": 100, "value": 50},
                     {"type": "Image", "color": PLAY}], position=(70, 0)),
    ])


def garage():
    names = [text("Name%d" % i, v[0], size=(500, 60), font=44, active=i == 0) for i, v in enumerate(VEHICLES)]
    controller = {
        "type": "VehicleSelectionController",
        "Tanks": ["%s/Showroom/Turntable/Tank%d" % (GARAGE, i) for i in range(len(VEHICLES))],
        "TanksName": ["%s/Names/Name%d" % (GARAGE, i) for i in range(len(VEHICLES))],
        "LockedImage": GARAGE + "/LockedImage",
        "BuyBtn": GARAGE + "/buy",
        "SelectBtn": GARAGE + "/select",
        "AreSurePanel": GARAGE + "/AreSurePanel",
        "NotEnoughCashPanel": GARAGE + "/NotEnoughCashPanel",
        "WeightSlider": GARAGE + "/Stats/WeightBar/WeightSlider",
        "SpeedSlider": GARAGE + "/Stats/SpeedBar/SpeedSlider",
        "ShootRangeSlider": GARAGE + "/Stats/RangeBar/ShootRangeSlider",
        "ArmorSlider": GARAGE + "/Stats/ArmorBar/ArmorSlider",
        "Fuel": [v[1][0] for v in VEHICLES], "Speed": [v[1][1] for v in VEHICLES],
        "Tires": [v[1][2] for v in VEHICLES], "Brakes": [v[1][3] for v in VEHICLES],
        "CashToBuy": [v[2] for v in VEHICLES], "CoinsToBuy": [v[3] for v in VEHICLES],
        "TruckCashText": GARAGE + "/Price/CashPrice",
        "TruckCoinsText": GARAGE + "/Price/CoinPrice",
        "TotalCash": GARAGE + "/GarageWallets/Cash",
        "TotalCoins": GARAGE + "/GarageWallets/Coins",
        "NewTag": GARAGE + "/NewTag",
        "OwnedTag": GARAGE + "/OwnedTag",
        "EquippedTag": GARAGE + "/EquippedTag",
        "PriceBlock": GARAGE + "/Price",
        "BuyQuestion": GARAGE + "/AreSurePanel/Dialog/Question",
        "ClickOtherClip": "audio/button_click.wav",
    }
    kids = [
        vehicle_models(),
        text("Title", "GARAGE", at=(0, TOP_ROW), anchor=(0.5, 1), size=(600, 60), font=44),
        wallets("Garage"),
        garage_button("backmm", "BACK", BACK_AT, anchor=(0, 1), size=(160, 56), color=MUTED),
        obj("Names", [rect((0.5, 0), (500, 60))], names, position=(-200, 110)),
        garage_button("previous", "<", (-540, 0), size=(80, 120), color=MUTED, font=48),
        garage_button("next", ">", (130, 0), size=(80, 120), color=MUTED, font=48),
        box("Stats", (1, 0.5), (420, 230), [0, 0, 0, 0.45], at=(-230, 80), children=[
            text("Heading", "STATS", at=(0, 90), size=(380, 36), font=24, color=GOLD),
            stat_bar("WeightBar", "WeightSlider", "Weight", 40),
            stat_bar("SpeedBar", "SpeedSlider", "Speed", 0),
            stat_bar("RangeBar", "ShootRangeSlider", "Range", -40),
            # Every vehicle has the same health; what grows is the damage of its shots.
            stat_bar("ArmorBar", "ArmorSlider", "Firepower", -80),
        ]),
    ]
    kids += [
        box("Price", (1, 0.5), (420, 70), [0, 0, 0, 0.45], at=(-230, -90), children=[
            box("CashIcon", (0, 0.5), (30, 30), [0.35, 0.78, 0.35, 1], at=(30, 0)),
            text("CashPrice", "0", at=(120, 0), anchor=(0, 0.5), size=(140, 40), font=28, align="Left"),
            box("CoinIcon", (0, 0.5), (30, 30), GOLD, at=(220, 0)),
            text("CoinPrice", "0", at=(310, 0), anchor=(0, 0.5), size=(140, 40), font=28, align="Left"),
        ]),
        box("LockedImage", (0.5, 0), (170, 50), [0.10, 0.10, 0.12, 0.9], at=(-200, 170), active=False,
            children=[label("LOCKED", 24, GOLD)]),
        box("NewTag", (0.5, 0.5), (110, 44), DANGER, at=(-420, 150), active=False, children=[label("NEW!", 24)]),
        # Where the lock shows for a vehicle not owned: owned, or the one that goes to battle.
        box("OwnedTag", (0.5, 0), (170, 50), [0.16, 0.36, 0.22, 0.95], at=(-200, 170), active=False,
            children=[label("OWNED", 24)]),
        box("EquippedTag", (0.5, 0), (170, 50), [0.20, 0.60, 0.30, 1], at=(-200, 170), active=False,
            children=[label("EQUIPPED", 24)]),
        garage_button("buy", "BUY", (-230, 130), anchor=(1, 0), size=(260, 70), color=PLAY, active=False),
        garage_button("select", "SELECT", (-230, 130), anchor=(1, 0), size=(260, 70), color=[0.20, 0.60, 0.30, 1]),
        panel("AreSurePanel", [
            box("Dialog", (0.5, 0.5), (640, 260), PANEL, children=[
                text("Question", "Buy this vehicle?", at=(0, 60), size=(600, 50), font=28),
                garage_button("yes", "YES", (-120, -50), size=(200, 64), color=[0.20, 0.60, 0.30, 1]),
                garage_button("no", "NO", (120, -50), size=(200, 64), color=DANGER),
            ]),
        ], color=[0, 0, 0, 0.6]),
        panel("NotEnoughCashPanel", [
            box("Dialog", (0.5, 0.5), (600, 260), PANEL, children=[
                text("Message", "Not enough cash or coins", at=(0, 60), size=(560, 50), font=30),
                text("Hint", "Win battles to fill your wallets.", at=(0, 10), size=(560, 40), font=20),
                garage_button("back", "BACK", (0, -60), size=(200, 64), color=MUTED),
            ]),
        ], color=[0, 0, 0, 0.6]),
    ]
    # The garage's own source plays the arrows' clip.
    comps = [controller, {"type": "AudioSource", "volume": 0.8}]
    return panel("VehicleSelectionPanel", kids, components=comps, color=[0, 0, 0, 0], blocks=True)


def level_screen():
    pages = []
    for page in range(PAGES):
        buttons = []
        for k in range(LEVELS_PER_PAGE):
            n = page * LEVELS_PER_PAGE + k + 1
            if n > LEVELS:
                break
            x = (k - (LEVELS_PER_PAGE - 1) / 2) * 250
            lock = box("Lock", (0.5, 0.5), (170, 150), [0.05, 0.05, 0.07, 0.97], blocks=True, active=n > 1,
                       children=[label("LOCKED", 22, GOLD)])
            buttons.append(button("Level%d" % n, str(n), (x, 0), size=(170, 150), font=56,
                                  press=[binding(LEVEL_SCREEN, "LevelSelectionController.SelectLevel", n)],
                                  children=[lock]))
        pages.append(obj("Page%d" % (page + 1), [rect((0.5, 0.5), (1100, 200))], buttons, position=(0, 30),
                         active=page == 0))
    levels = ["%s/Pages/Page%d/Level%d" % (LEVEL_SCREEN, (n - 1) // LEVELS_PER_PAGE + 1, n) for n in range(1, LEVELS + 1)]
    controller = {
        "type": "LevelSelectionController",
        "Levels": levels,
        "LevelsLock": [p + "/Lock" for p in levels],
        "TotalCash": LEVEL_SCREEN + "/LevelWallets/Cash",
        "TotalCoins": LEVEL_SCREEN + "/LevelWallets/Coins",
        "LSAnimator": LEVEL_SCREEN,
        "LeftBtn": LEVEL_SCREEN + "/LeftBtn",
        "RightBtn": LEVEL_SCREEN + "/RightBtn",
        "EnvironmentTitles": ["%s/Environment/%s" % (LEVEL_SCREEN, n.capitalize()) for n in ENVIRONMENT_NAMES],
    }
    # The pages slide by the arrows: each page is the check mark of a switch the arrows set.
    switches = obj("PageSwitches", None, [
        obj("ShowLeftPage", [{"type": "Toggle", "isOn": True, "interactable": False,
                              "checkmark": LEVEL_SCREEN + "/Pages/Page1"}]),
        obj("ShowRightPage", [{"type": "Toggle", "isOn": False, "interactable": False,
                               "checkmark": LEVEL_SCREEN + "/Pages/Page2"}]),
    ])
    left, right = LEVEL_SCREEN + "/PageSwitches/ShowLeftPage", LEVEL_SCREEN + "/PageSwitches/ShowRightPage"
    kids = [
        text("Title", "SELECT LEVEL", at=(0, TOP_ROW), anchor=(0.5, 1), size=(600, 60), font=44),
        # The stored environment's name (LevelSelectionController shows one on each visit).
        obj("Environment", [rect((0.5, 1), (600, 50))], [
            text(n.capitalize(), n, size=(600, 50), font=34, color=GOLD, active=i == 0)
            for i, n in enumerate(ENVIRONMENT_NAMES)], position=(0, TOP_ROW - 56)),
        wallets("Level"),
        menu_button("back", "BACK", BACK_AT, anchor=(0, 1), size=(160, 56), color=MUTED),
        obj("Pages", [rect(stretch=True)], pages),
        switches,
        button("LeftBtn", "<", (60, 30), anchor=(0, 0.5), size=(70, 120), color=MUTED, font=48, interactable=False,
               press=[binding(LEVEL_SCREEN, "LevelSelectionController.Left"),
                      binding(right, "Toggle.setIsOn", False), binding(left, "Toggle.setIsOn", True)]),
        button("RightBtn", ">", (-60, 30), anchor=(1, 0.5), size=(70, 120), color=MUTED, font=48,
               press=[binding(LEVEL_SCREEN, "LevelSelectionController.Righ"),
                      binding(left, "Toggle.setIsOn", False), binding(right, "Toggle.setIsOn", True)]),
        text("Hint", "Win a level to open the next one.", at=(0, -120), size=(700, 40), font=22,
             color=[0.8, 0.8, 0.8, 1]),
        menu_button("select", "START BATTLE", (0, -230), size=(340, 84), color=PLAY, font=34),
    ]
    comps = [controller, {"type": "AnimationController", "graph": "ui/level_pages.animgraph"}]
    return panel("LevelSelectionPanel", kids, components=comps, color=BACKDROP)


def toggle(name, words, y, handler):
    return obj(name, [rect((0.5, 0.5), (470, 52)), {"type": "Image", "color": [0, 0, 0, 0.35]},
                      {"type": "Toggle", "isOn": True, "checkmark": "/Canvas/SettingPanel/%s/Box/Check" % name,
                       "onValueChanged": [binding(MENU, "MainMenuController." + handler)]}], [
        text("Caption", words, at=(-60, 0), size=(300, 44), font=26, align="Left"),
        box("Box", (0.5, 0.5), (42, 42), [0.9, 0.9, 0.9, 1], at=(185, 0), children=[
            box("Check", (0.5, 0.5), (28, 28), [0.20, 0.60, 0.30, 1])]),
    ], position=(-280, y))


def settings():
    # The two switches the menu has always had, above the player's other settings (a template
    # the battle's settings panel shows too).
    return panel("SettingPanel", [
        text("Title", "SETTINGS", at=(0, TOP_ROW), anchor=(0.5, 1), size=(600, 60), font=44),
        toggle("SoundToggle", "Sound effects", SETTINGS_TOP, "SoundToggler"),
        toggle("MusicToggle", "Music", SETTINGS_TOP - 58, "MusicToggler"),
        obj("SettingsControls", template=SETTINGS_TEMPLATE),
        menu_button("back", "BACK", BACK_AT, anchor=(0, 1), size=(160, 56), color=MUTED),
    ], color=BACKDROP)


# ---- the player's settings (a template both scenes show) ------------------------------------

SETTINGS_TEMPLATE = "ui/SettingsControls.json"
SETTINGS_ROOT = "/SettingsControls"
SETTINGS = SETTINGS_ROOT + "/General"
SETTINGS_TOP = 190  # the first row's height above the middle, in both columns
ROW = 50
KEY_ROW = 33
# name, caption, shown on the desktop only
GENERAL_ROWS = [
    ("MasterVolume", "Master volume", False),
    ("MusicVolume", "Music volume", False),
    ("EffectsVolume", "Effects volume", False),
    ("MouseSensitivity", "Mouse sensitivity", False),
    ("MouseInvertY", "Invert mouse Y", False),
    ("InterfaceScale", "Interface size", False),
    ("Fullscreen", "Fullscreen", True),
    ("WindowSize", "Window size", True),
]
# The actions in the key map's order (platform/input/key_map.cpp): name, caption.
KEY_ACTIONS = [
    ("Forward", "Forward"), ("Backward", "Backward"), ("Left", "Left"), ("Right", "Right"),
    ("LookLeft", "Look left"), ("LookRight", "Look right"), ("LookUp", "Look up"), ("LookDown", "Look down"),
    ("Brake", "Brake"), ("Fire", "Fire"), ("Transform", "Transform"), ("Pause", "Pause / back"),
    ("Help", "Help"), ("Fullscreen", "Fullscreen"),
]


def settings_call(call, arg=None):
    return binding(SETTINGS_ROOT, "SettingsPanelController." + call, arg)


def setting_row(name, caption, y):
    return box(name + "Row", (0.5, 0.5), (470, 44), [0, 0, 0, 0.35], at=(0, y), children=[
        text("Caption", caption, at=(-120, 0), size=(220, 40), font=22, align="Left"),
        button("Lower", "<", (60, 0), size=(44, 40), color=MUTED, font=24,
               press=[settings_call("Lower", name)]),
        text("Value", "", at=(135, 0), size=(100, 40), font=22),
        button("Raise", ">", (210, 0), size=(44, 40), color=MUTED, font=24,
               press=[settings_call("Raise", name)]),
    ])


def key_row(i, name, caption):
    return box(name + "Key", (0.5, 0.5), (470, KEY_ROW - 3), [0, 0, 0, 0.35], at=(0, -i * KEY_ROW), children=[
        text("Caption", caption, at=(-120, 0), size=(220, 30), font=20, align="Left"),
        button("Rebind", "", (115, 0), size=(220, KEY_ROW - 5), color=BUTTON, font=20,
               press=[settings_call("Rebind", name)], children=[
                   text("Keys", "", size=(216, 28), font=20)]),
    ])


def settings_template():
    general = [setting_row(n, c, -i * ROW) for i, (n, c, _d) in enumerate(GENERAL_ROWS)]
    keys = [key_row(i, n, c) for i, (n, c) in enumerate(KEY_ACTIONS)]
    controller = {"type": "SettingsPanelController",
                  "DisplayRows": ["%s/%sRow" % (SETTINGS, n) for n, _c, desktop in GENERAL_ROWS if desktop],
                  "KeyTexts": ["%s/Keys/%sKey/Rebind/Keys" % (SETTINGS_ROOT, n) for n, _c in KEY_ACTIONS]}
    for n, _c, _d in GENERAL_ROWS:
        controller[n + "Text"] = "%s/%sRow/Value" % (SETTINGS, n)
    # The general column starts below the menu's two switches; the keys fill the right column.
    return obj("SettingsControls", [rect(stretch=True), controller], [
        obj("General", [rect((0.5, 0.5), (470, 10))], general, position=(-280, SETTINGS_TOP - 2 * 58)),
        obj("Keys", [rect((0.5, 0.5), (470, 10))], [
            text("Heading", "KEYS (press one, then the new key)", at=(0, KEY_ROW), size=(470, 30), font=20,
                 color=GOLD)] + keys + [
            button("ResetKeys", "Reset keys", (0, -len(KEY_ACTIONS) * KEY_ROW - 8), size=(200, 44), color=MUTED,
                   font=20, press=[settings_call("ResetKeys")])], position=(280, SETTINGS_TOP - KEY_ROW)),
    ])


def exit_panel():
    return panel("ExitPanel", [
        box("Dialog", (0.5, 0.5), (620, 280), PANEL, children=[
            text("Question", "Leave the battlefield?", at=(0, 70), size=(560, 50), font=34),
            menu_button("yes", "YES", (-130, -50), size=(220, 70), color=DANGER),
            menu_button("no", "NO", (130, -50), size=(220, 70)),
        ]),
    ], color=[0, 0, 0, 0.7])


def loading_screen():
    return panel("LoadingImage", [
        text("Title", "PREPARING THE BATTLE", at=(0, 120), size=(900, 60), font=44, color=PLAY),
        text("Tip", "Tip: turn into the robot to hit targets above or below you.", at=(0, 50),
             size=(1000, 40), font=22),
        box("BarTrack", (0.5, 0.5), (700, 30), [0.2, 0.22, 0.25, 1], at=(0, -40)),
        obj("ProgressSlider", [rect((0.5, 0.5), (700, 30)), {"type": "Slider", "interactable": False,
                                                             "minValue": 0, "maxValue": 100, "value": 0},
                               {"type": "Image", "color": PLAY}], position=(0, -40)),
        button("StartToContinueBtn", "TAP TO CONTINUE", (0, -160), size=(380, 80), color=[0.20, 0.60, 0.30, 1],
               font=30, press=[binding("/Managers/Loading", "LoadingController.LoadNext")]),
    ], color=[0.03, 0.04, 0.06, 1])


def house_ads():
    return obj("HouseAdScreens", [rect(stretch=True)], [
        # ShowAds puts each showing's picture into the image of its `Ads` object itself, so that
        # object is the picture that shows and the control that opens the shown picture's link.
        obj("HouseAd", [rect((0.5, 0.5), (900, 520)),
                        {"type": "Image", "picture": HOUSE_ADS[0][0], "blocksPresses": True},
                        {"type": "Button", "onPress": [binding("/Managers/HouseAds", "ShowAds.Close_Show_Ads",
                                                               "showads")]}], active=False),
        button("CloseBtn", "X", (430, 240), size=(60, 60), color=DANGER, active=False,
               press=[binding("/Managers/HouseAds", "ShowAds.Close_Show_Ads", "close")]),
        panel("CustomAdsPanel", [
            obj("Banner", [rect((0.5, 0.5), (900, 520)), {"type": "Image", "picture": HOUSE_ADS[1][0]},
                           {"type": "Button", "onPress": [binding("/Managers/HouseAds", "CustomAdsController.OpenUrl")]}]),
            button("CrossBtn", "X", (430, 240), size=(60, 60), color=DANGER, active=False,
                   press=[binding("/Managers/HouseAds", "CustomAdsController.Cross")]),
        ], color=[0, 0, 0, 0.75]),
    ])


def managers():
    return obj("Managers", None, [
        obj("MainMenu", [
            {"type": "MainMenuController",
             "MainMenuPanel": "/Canvas/MainMenuPanel", "ModeSelection": "/Canvas/ModeSelection",
             "LevelSelectionPanel": LEVEL_SCREEN, "VehicleSelectionPanel": GARAGE,
             "ExitPanel": "/Canvas/ExitPanel", "SettingPanel": "/Canvas/SettingPanel", "Splash": "/Canvas/Splash",
             "clickSound": "audio/button_click.wav", "MMClip": "audio/menu_music.wav",
             "SelectionClip": "audio/battle_music.wav",
             "CashText": "/Canvas/MainMenuPanel/MainWallets/Cash",
             "CoinText": "/Canvas/MainMenuPanel/MainWallets/Coins",
             "SoundToggle": "/Canvas/SettingPanel/SoundToggle", "MusicToggle": "/Canvas/SettingPanel/MusicToggle"},
            # Music first, clicks second: the menu takes its sources in this order.
            {"type": "AudioSource", "clip": "audio/menu_music.wav", "loop": True, "volume": 0.6, "music": True},
            {"type": "AudioSource", "volume": 1.0},
        ]),
        obj("AdsManager", [{"type": "AdsManager", "AppAndroidId": "ca-app-pub-ironshift~menu",
                            "BannerAndroidId": "ca-app-pub-ironshift/banner",
                            "InterstitialAndroidId": "ca-app-pub-ironshift/interstitial",
                            "VidnetAd_AndroidId": "ironshift-video", "rateUsLink": RATE_PAGE,
                            "moreAppsLink": MORE_APPS_PAGE, "privacyPolicyLink": PRIVACY_PAGE}]),
        obj("Loading", [{"type": "LoadingController", "LoadingImage": "/Canvas/LoadingImage",
                         "StartToContinueBtn": "/Canvas/LoadingImage/StartToContinueBtn",
                         "ProgressSlider": "/Canvas/LoadingImage/ProgressSlider"}]),
        obj("HouseAds", [
            {"type": "ShowAds", "Ads": "/Canvas/HouseAdScreens/HouseAd",
             "CloseButton": "/Canvas/HouseAdScreens/CloseBtn",
             "AdsSprite": [HOUSE_ADS[0][0], HOUSE_ADS[1][0]], "Adsurl": [HOUSE_ADS[0][1], HOUSE_ADS[1][1]]},
            {"type": "CustomAdsController", "CustomAdsPanel": "/Canvas/HouseAdScreens/CustomAdsPanel",
             "CrossBtn": "/Canvas/HouseAdScreens/CustomAdsPanel/CrossBtn",
             "BannerAdImage": "/Canvas/HouseAdScreens/CustomAdsPanel/Banner",
             "AdSprites": [a[0] for a in HOUSE_ADS], "AdsUrl": [a[1] for a in HOUSE_ADS]},
        ]),
    ])


def scene():
    return {"objects": [
        obj("Main Camera", [{"type": "Camera", "isMain": True, "fieldOfView": 45,
                             "background": [0.10, 0.12, 0.15, 1]}],
            position=[0, 3.6, -12.5], rotation=[13, 0, 0], tag="MainCamera"),
        obj("Sun", [{"type": "Light", "directional": True, "intensity": 1.1, "color": [1, 0.96, 0.9, 1]}],
            rotation=[50, -30, 0]),
        obj("Hangar", None, [
            obj("Floor", [{"type": "MeshRenderer", "shape": "Plane", "size": [40, 1, 40],
                           "color": [0.16, 0.17, 0.19, 1]}], position=[0, -0.3, 0]),
            obj("BackWall", [{"type": "MeshRenderer", "shape": "Box", "size": [40, 12, 0.5],
                              "color": [0.20, 0.22, 0.25, 1]}], position=[0, 5, 12]),
        ]),
        managers(),
        # The whole layout stays on screen from 4:3 to 21:9: spare room goes to the sides or above.
        obj("Canvas", [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "fitInside": True}], [
            splash(), main_panel(), mode_selection(), garage(), level_screen(), settings(), exit_panel(),
            loading_screen(), house_ads(),
        ]),
    ]}


def animation_graph():
    return {
        "parameters": [{"name": "IsRight", "type": "bool", "default": False}],
        "states": [{"name": "LeftPage", "length": 0.3, "loop": False},
                   {"name": "RightPage", "length": 0.3, "loop": False}],
        "entry": "LeftPage",
        "transitions": [
            {"from": "LeftPage", "to": "RightPage", "when": [{"parameter": "IsRight", "is": True}]},
            {"from": "RightPage", "to": "LeftPage", "when": [{"parameter": "IsRight", "is": False}]},
        ],
    }


def png(path, width, height, colour, stripes):
    """A poster: a colour gradient with diagonal stripes, as an RGBA PNG."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            shade = 0.55 + 0.45 * (1 - y / height)
            stripe = ((x + y) // 24) % 2 == 0 and stripes
            r, g, b = (c * shade * (0.8 if stripe else 1) for c in colour)
            row += bytes([int(r * 255), int(g * 255), int(b * 255), 255])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def write_json(relative, value, note=True):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if note:  # scene and template files allow comments; media files are plain JSON
            f.write("// Written by scripts/make_menu_scene.py; change the script and run it again.\n")
        json.dump(value, f, indent=1)
        f.write("\n")


def main():
    write_json("scenes/MainMenuNew.json", scene())
    write_json("ui/level_pages.animgraph", animation_graph(), note=False)
    write_json("templates/" + SETTINGS_TEMPLATE, settings_template())
    for path, _url, colour in HOUSE_ADS:
        png(os.path.join(ASSETS, path), 180, 104, colour, True)
    print("wrote assets/scenes/MainMenuNew.json, assets/ui/level_pages.animgraph, assets/templates/%s and %d "
          "house-ad pictures" % (SETTINGS_TEMPLATE, len(HOUSE_ADS)))


if __name__ == "__main__":
    main()
